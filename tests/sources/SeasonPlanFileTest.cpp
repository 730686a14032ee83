/*
 * Checks that a CSeasonPlan saves as a text record and reads back. SetUp puts a dry "Dairy" store
 * with a Spring 2006 manure test on the current plan's farm, so manure applications can be added,
 * and dates m_plan Fall 2006. Write returns the saved lines and Read writes lines to a file and
 * loads them into a plan. Apps lists each application as a kind letter plus its id, grouped
 * manure, biosolid, commercial, lime. The tests cover the empty layout, applications grouped by
 * kind with notes nested, ids and counter surviving a round trip, the counter raised above ids
 * read, and damaged records naming the record that failed.
 */
#include "support/ModelFixture.h"
#include "support/RecordFiles.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "sources/SeasonPlan.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

using Globals::g_logFile;
using testing::ElementsAre;
using testsupport::ReadCrlfLines;

namespace {

constexpr const char* k24Hours = "Incorporated within 24 hours";

class SeasonPlanFileTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Each plan in these tests is attached to the current field before applications are added
        // or a record is read into it.
        m_plan.SetOwner(testsupport::CurrentField());
        auto storage = std::make_unique<CManureStorage>();
        storage->SetData({"Dairy", "Pit", "Dry", 100, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 0, 0, "Poultry", 0});
        Globals::g_curPlan->GetFarm().AddAnimalManure(std::move(storage));
        Globals::g_curPlan->GetFarm().GetManureStorage("Dairy")->AddManureTest(2006, "Spring", 10, 4, 6, 8);
        m_plan.SetData(2006, "Fall");
    }
    std::vector<std::string> Write(const CSeasonPlan& plan) {
        return testsupport::RecordLines(plan, m_dir.File("season.txt"));
    }
    void Read(CSeasonPlan& plan, const std::vector<std::string>& lines) {
        testsupport::LoadRecordLines(plan, m_dir.File("read.txt"), lines);
    }
    // Kind and id of every application, in record order.
    static std::vector<std::string> Apps(const CSeasonPlan& plan) {
        std::vector<std::string> apps;
        // For example, a manure application with id 1 becomes "M1".
        for (const auto& app : plan.ManureApps()) apps.push_back("M" + std::to_string(app->GetAppId()));
        for (const auto& app : plan.BiosolidApps()) apps.push_back("B" + std::to_string(app->GetAppId()));
        for (const auto& app : plan.CommercialApps()) apps.push_back("C" + std::to_string(app->GetAppId()));
        for (const auto& app : plan.LimeApps()) apps.push_back("L" + std::to_string(app->GetAppId()));
        return apps;
    }

    CSeasonPlan m_plan;
};

TEST_F(SeasonPlanFileTest, AnEmptySeasonPlanIsElevenLines) {
    // With no applications the counter is written exactly as set.
    m_plan.SetNextAppId(7);
    const std::vector<std::string> lines = Write(m_plan);
    // The banner here is 34 '#' characters. After the version come the date, the counter and four
    // application counts, all zero.
    EXPECT_THAT(lines, ElementsAre(std::string(34, '#'), "# Season Plan Record", std::string(34, '#'), "version: 1",
                                   "year: 2006", "season: Fall", "NextAppId: 7", "numManureApps: 0",
                                   "numBiosolidApps: 0", "numCommercialApps: 0", "numLimeApps: 0"));
    CSeasonPlan read;
    read.SetOwner(testsupport::CurrentField());
    Read(read, lines);
    std::int32_t year = 0;
    std::string season;
    read.GetDate(year, season);
    EXPECT_EQ(year, 2006);
    EXPECT_EQ(season, "Fall");
    EXPECT_EQ(read.GetNextAppIdValue(), 7);
    EXPECT_TRUE(Apps(read).empty());
}

TEST_F(SeasonPlanFileTest, ApplicationsFollowByKindAndKeepTheirIds) {
    // One counter serves every kind: lime gets 0, manure 1, commercial 2 and manure 3. Removing
    // commercial 2 then leaves NextAppId at 4.
    m_plan.AddLimeApplication(1.5, false);
    m_plan.AddManureApp("Dairy", k24Hours, 10);
    m_plan.AddCommercialApp("Broadcast", 30, 0, 0);
    m_plan.AddManureApp("Dairy", k24Hours, 5);
    m_plan.GetManureApp(3)->AddNote("Timing", "Spread before the rain");
    m_plan.RemoveCommercialApp(2);
    const std::vector<std::string> lines = Write(m_plan);
    // Index 6 is the counter line, after three banner lines, version, year and season.
    EXPECT_EQ(lines[6], "NextAppId: 4");
    std::vector<std::string> titles;
    for (const std::string& line : lines) {
        if (line.rfind("# ", 0) == 0) titles.push_back(line);
    }
    // The removed commercial application writes nothing. The note follows the second manure
    // record, the one with id 3 that owns it, and lime comes last.
    EXPECT_THAT(titles, ElementsAre("# Season Plan Record", "# Manure application record",
                                    "# Manure application record", "# Note Record", "# Lime application record"));

    // Reading replaces whatever the season plan held.
    CSeasonPlan read;
    read.SetOwner(testsupport::CurrentField());
    // This application must be gone after Read, because reading replaces the plan's contents.
    read.AddCommercialApp("Banded", 10, 10, 10);
    Read(read, lines);
    EXPECT_THAT(Apps(read), ElementsAre("M1", "M3", "L0"));
    // Writing the plan that was read gives the very same lines.
    EXPECT_EQ(Write(read), lines);

    // New applications continue the sequence.
    read.AddCommercialApp("Banded", 10, 10, 10);
    // The new commercial application takes id 4 from the restored counter. It shows before lime
    // only because Apps lists the kinds in that order.
    EXPECT_THAT(Apps(read), ElementsAre("M1", "M3", "C4", "L0"));
}

TEST_F(SeasonPlanFileTest, TheCounterMovesAboveEveryIdRead) {
    m_plan.AddLimeApplication(1, false);
    m_plan.AddLimeApplication(2, false);
    m_plan.AddLimeApplication(3, false);
    std::vector<std::string> lines = Write(m_plan);
    // A file whose counter lags behind its ids.
    std::replace(lines.begin(), lines.end(), std::string("NextAppId: 3"), std::string("NextAppId: 1"));
    CSeasonPlan read;
    read.SetOwner(testsupport::CurrentField());
    Read(read, lines);
    // The file's 1 is overridden: the counter becomes one above the highest id read (2), so the
    // next lime gets 3.
    EXPECT_EQ(read.GetNextAppIdValue(), 3);
    read.AddLimeApplication(4, false);
    EXPECT_THAT(Apps(read), ElementsAre("L0", "L1", "L2", "L3"));
}

TEST_F(SeasonPlanFileTest, ADamagedRecordFailsWithWhatWasBeingRead) {
    m_plan.AddManureApp("Dairy", k24Hours, 10);
    m_plan.AddLimeApplication(1, false);
    const std::vector<std::string> lines = Write(m_plan);
    // Returns a copy of the saved lines with every line equal to from replaced by to.
    const auto changed = [&](const std::string& from, const std::string& to) {
        std::vector<std::string> copy = lines;
        std::replace(copy.begin(), copy.end(), from, to);
        return copy;
    };
    // Each expected message names the record being read when parsing failed. Raising numLimeApps
    // to 2 makes the reader look for a second lime record past the last line.
    const struct {
        std::vector<std::string> lines;
        std::string message;
    } cases[] = {
        {changed("NextAppId: 2", "NextAppId: two"), "Failed reading a season plan record: Type mismatch"},
        {changed("amount: 10", "amount: ten"), "Failed reading a manure application record: Type mismatch"},
        // A second lime application where the file ends.
        {changed("numLimeApps: 1", "numLimeApps: 2"), "Found no field delimeter in data line: "},
    };
    for (const auto& c : cases) {
        // The message is cleared so that each case checks only the message its own failure logged.
        g_logFile.ResetUserMessage();
        CSeasonPlan read;
        read.SetOwner(testsupport::CurrentField());
        EXPECT_THROW(Read(read, c.lines), RunTimeError);
        EXPECT_EQ(g_logFile.UserMessage(), c.message);
    }
}

}  // namespace
