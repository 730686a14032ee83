/*
 * Tests that a field's historical biosolid applications sit in a list the field hands out by
 * reference, that the list can be swapped for a new one, and that a clone gets copies of them.
 * Dates turns each application into 'season year' text for comparison.
 */
#include "support/ModelFixture.h"

#include "field/Field.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

std::unique_ptr<CHistBioApp> HistApp(std::int32_t year, const std::string& season, double dryTons) {
    auto app = std::make_unique<CHistBioApp>();
    // Only year, season and dry tons vary; the other values are the same for every application.
    app->SetData(year, season, dryTons, 5000, 1000, 300, "Aerobic Digestion");
    return app;
}

std::vector<std::string> Dates(const CField& field) {
    std::vector<std::string> dates;
    for (const auto& app : field.GetHistBioApps()) {
        std::int32_t year = 0;
        std::string season;
        app->GetDate(year, season);
        dates.push_back(season + " " + std::to_string(year));
    }
    return dates;
}

using FieldHistBioAppsTest = testsupport::ModelTest;

}  // namespace

TEST_F(FieldHistBioAppsTest, TheFieldsOwnListIsHandedOutAndReplaced) {
    CField field;
    field.SetOwner(testsupport::CurrentFarm());
    EXPECT_TRUE(field.GetHistBioApps().empty());
    field.GetHistBioApps().push_back(HistApp(2004, "Fall", 2));
    EXPECT_THAT(Dates(field), ElementsAre("Fall 2004"));

    CField::HistBioAppList list;
    list.push_back(HistApp(2003, "Spring", 1));
    list.push_back(HistApp(2005, "Summer", 1));
    const CHistBioApp* first = list.front().get();
    field.ReplaceHistBioApps(std::move(list));
    EXPECT_THAT(Dates(field), ElementsAre("Spring 2003", "Summer 2005"));
    // The moved-in list keeps its objects, so the field's first entry is the same object that was
    // first in the local list.
    EXPECT_EQ(field.GetHistBioApps().front().get(), first);
}

TEST_F(FieldHistBioAppsTest, ACloneCopiesTheApplications) {
    CField field;
    field.SetOwner(testsupport::CurrentFarm());
    field.GetHistBioApps().push_back(HistApp(2004, "Fall", 2));
    field.GetHistBioApps().push_back(HistApp(2005, "Spring", 3));
    auto copy = field.Clone();
    EXPECT_THAT(Dates(*copy), ElementsAre("Fall 2004", "Spring 2005"));
    copy->GetHistBioApps().front()->SetData(2001, "Winter", 9, 1, 1, 1, "Composted");
    copy->GetHistBioApps().pop_back();
    // Changing and removing entries in the copy leaves the original's two applications as they
    // were, so Clone copies each application rather than sharing it.
    EXPECT_THAT(Dates(field), ElementsAre("Fall 2004", "Spring 2005"));
}
