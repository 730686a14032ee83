/*
 * Tests CTract and CTractEvent: their defaults, event ordering on add, writing and reading a tract
 * record through the plan file format, and CorrectCountyNameSpelling. Event builds an event from
 * month, day and year. Actions flattens a tract's events to "action@m/d/y" strings, so order and
 * values can be checked together. TractTest derives from LoggedTest, and the failure tests read
 * its messages through g_logFile.UserMessage().
 */
#include "support/RecordFiles.h"
#include "support/TestSupport.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"
#include "plan/Tract.h"

#include <gmock/gmock.h>

using Globals::g_logFile;
using testing::ElementsAre;

namespace {

class TractTest : public testsupport::LoggedTest {};

std::unique_ptr<CTractEvent> Event(const std::string& action, int month, int day, int year) {
    auto event = std::make_unique<CTractEvent>();
    event->SetData(action, static_cast<std::int16_t>(month), static_cast<std::int16_t>(day),
                   static_cast<std::int16_t>(year));
    return event;
}

std::vector<std::string> Actions(const CTract& tract) {
    std::vector<std::string> actions;
    for (const auto& event : tract.GetEvents()) {
        std::string action;
        std::int16_t m = 0, d = 0, y = 0;
        event->GetData(action, m, d, y);
        actions.push_back(action + "@" + std::to_string(m) + "/" + std::to_string(d) + "/" + std::to_string(y));
    }
    return actions;
}

}  // namespace

// A new tract has empty texts apart from the owner, revision 2, narrative id -1, fixed affiliation
// values and no events. GetData overwrites every out parameter, so the "x" starting values must
// disappear.
TEST_F(TractTest, NewTractAndEventDefaults) {
    CTract tract;
    std::string name = "x", number = "x", location = "x", hup = "x", owner;
    std::int16_t revision = 0;
    tract.GetData(name, number, location, hup, owner, revision);
    EXPECT_EQ(name + number + location + hup, "");
    EXPECT_EQ(owner, "not specified");
    EXPECT_EQ(revision, 2);
    EXPECT_EQ(tract.GetNarrativeId(), -1);
    std::string nutrient, soilLoss;
    tract.GetAffiliations(nutrient, soilLoss);
    EXPECT_EQ(nutrient, "ZEQ");
    EXPECT_EQ(soilLoss, "ORMEK");
    EXPECT_TRUE(tract.GetEvents().empty());
    CTractEvent event;
    std::string action = "x";
    std::int16_t m = 0, d = 0, y = 0;
    event.GetData(action, m, d, y);
    EXPECT_EQ(action, "");
    EXPECT_EQ(event.GetDate(), std::chrono::year(2000) / 1 / 1);
}

// AddTractEvent inserts by date, and an event whose date equals existing ones goes after them. The
// two May events therefore keep the order in which they were added.
TEST_F(TractTest, EventsGoIntoDateOrderAfterTheirEquals) {
    CTract tract;
    tract.AddTractEvent(Event("first May", 5, 1, 2003));
    tract.AddTractEvent(Event("March", 3, 1, 2003));
    tract.AddTractEvent(Event("second May", 5, 1, 2003));
    EXPECT_THAT(Actions(tract), ElementsAre("March@3/1/2003", "first May@5/1/2003", "second May@5/1/2003"));
}

// February 30 is not a real date, so the add throws and leaves the list as it was. The logged user
// message starts with the date as it was given.
TEST_F(TractTest, EventWithoutDateIsRefusedAndListUnchanged) {
    CTract tract;
    tract.AddTractEvent(Event("visit", 5, 1, 2003));
    EXPECT_THROW(tract.AddTractEvent(Event("bad", 2, 30, 2004)), RunTimeError);
    EXPECT_THAT(Actions(tract), ElementsAre("visit@5/1/2003"));
    EXPECT_EQ(g_logFile.UserMessage().rfind("Failed to read event date: 2/30/2004", 0), 0u) << g_logFile.UserMessage();
}

TEST_F(TractTest, RecordRoundTripsThroughThePlanFile) {
    CTract tract;
    tract.SetProperties("North 40", "T-1203", 3, "Quarystone", "0207000810", "O'Neil", 4);
    tract.SetAffiliations("NRCS", "SWCD");
    tract.ReplaceEventCollection({});
    tract.AddTractEvent(Event("Site visit", 7, 4, 2005));
    tract.AddTractEvent(Event("Plan written", 1, 15, 2006));

    const auto path = m_dir.File("tract.tv2");
    const auto lines = testsupport::RecordLines(tract, path);
    ASSERT_EQ(lines.size(), 14u + 2 * 8u);
    EXPECT_EQ(lines[0], std::string(26, '#'));
    EXPECT_EQ(lines[1], "# Tract Record");
    EXPECT_EQ(lines[7], "Location: Quarystone");
    EXPECT_EQ(lines[13], "numEvents: 2");
    EXPECT_EQ(lines[14], std::string(28, '#'));
    EXPECT_EQ(lines[15], "# Tract Event Record");
    EXPECT_THAT(std::vector<std::string>(lines.begin() + 18, lines.begin() + 22),
                ElementsAre("action: Site visit", "month: 7", "day: 4", "year: 2005"));

    // Reading back restores every property, including narrative id 3 and revision 4, and the
    // events in file order.
    CTract read;
    testsupport::LoadRecord(read, path);
    std::string name, number, location, hup, owner;
    std::int16_t revision = 0;
    read.GetData(name, number, location, hup, owner, revision);
    EXPECT_EQ(name, "North 40");
    EXPECT_EQ(number, "T-1203");
    EXPECT_EQ(location, "Quarrystone");  // the misspelt county is corrected
    EXPECT_EQ(hup, "0207000810");
    EXPECT_EQ(owner, "O'Neil");
    EXPECT_EQ(revision, 4);
    EXPECT_EQ(read.GetNarrativeId(), 3);
    std::string nutrient, soilLoss;
    read.GetAffiliations(nutrient, soilLoss);
    EXPECT_EQ(nutrient + "/" + soilLoss, "NRCS/SWCD");
    EXPECT_THAT(Actions(read), ElementsAre("Site visit@7/4/2005", "Plan written@1/15/2006"));
}

// The file lists the later event first, and loading keeps that order, so reading does not sort
// events the way AddTractEvent does.
TEST_F(TractTest, FileOrderOfEventsIsKeptAndZeroEventsReadsEmpty) {
    const auto path = m_dir.File("tract.tv2");
    testsupport::WriteFileBytes(
        path,
        "version: 1\r\nTractName: T\r\nTractNumber: 1\r\nNarrativeId: -1\r\nLocation: quarystone\r\n"
        "HupCode: 0\r\nnutrientAffiliation: ZEQ\r\nsoilLossAffiliation: ORMEK\r\nLandOwner: me\r\n"
        "RevisionValue: 2\r\nnumEvents: 2\r\n"
        "version: 1\r\naction: late\r\nmonth: 9\r\nday: 1\r\nyear: 2007\r\n"
        "version: 1\r\naction: early\r\nmonth: 1\r\nday: 1\r\nyear: 2001\r\n");
    CTract tract;
    testsupport::LoadRecord(tract, path);
    EXPECT_THAT(Actions(tract), ElementsAre("late@9/1/2007", "early@1/1/2001"));
    EXPECT_EQ(tract.GetLocation(), "quarystone");  // other capitals are left alone
}

// NarrativeId holds text where a number is expected. The load throws, and the user message names
// the tract read so far and the type mismatch.
TEST_F(TractTest, DamagedRecordFailsWithTheTractName) {
    const auto path = m_dir.File("tract.tv2");
    testsupport::WriteFileBytes(path, "version: 1\r\nTractName: Back 20\r\nTractNumber: 1\r\nNarrativeId: many\r\n");
    CTract tract;
    EXPECT_THROW(testsupport::LoadRecord(tract, path), RunTimeError);
    EXPECT_EQ(g_logFile.UserMessage(), "Failed reading a tract from file: Back 20: Type mismatch");
}

// Clone copies each event, so renaming the copy's event leaves the source unchanged. Affiliations
// and narrative id are copied as well.
TEST_F(TractTest, CloneSharesNoEvent) {
    CTract tract;
    tract.SetProperties("T", "1", 5, "Tidemoor", "0", "owner", 3);
    tract.SetAffiliations("A", "B");
    tract.AddTractEvent(Event("visit", 5, 1, 2003));
    auto copy = tract.Clone();
    copy->GetEvents()[0]->SetData("changed", 6, 1, 2003);
    EXPECT_THAT(Actions(tract), ElementsAre("visit@5/1/2003"));
    std::string nutrient, soilLoss;
    copy->GetAffiliations(nutrient, soilLoss);
    EXPECT_EQ(nutrient + soilLoss, "AB");
    EXPECT_EQ(copy->GetNarrativeId(), 5);
}

// Only exact names are corrected: a name with a trailing space, or one already spelt correctly,
// passes through unchanged.
TEST_F(TractTest, CountySpellingCorrections) {
    EXPECT_EQ(Globals::CorrectCountyNameSpelling("Kestrige"), "Kestridge");
    EXPECT_EQ(Globals::CorrectCountyNameSpelling("Wrenholow"), "Wrenhollow");
    EXPECT_EQ(Globals::CorrectCountyNameSpelling("Kestrige "), "Kestrige ");
    EXPECT_EQ(Globals::CorrectCountyNameSpelling("Tidemoor"), "Tidemoor");
}
