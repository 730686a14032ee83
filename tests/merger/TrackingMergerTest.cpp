/*
 * Tests the tracking merger on small files written into a temporary folder. Each test starts from
 * a fresh copy of the blank template opened as the target. It merges files through the Merge
 * helper and then inspects the archive's tables with Rows and Count. The cases cover when two
 * source plans count as the same: same farm, texts compared without case, integrator compared with
 * case, and acreage within 0.01. They also cover repeated merges, the fill-in pass that copies
 * data into planned tracts and plans, and failures that report a message and leave the archive
 * empty.
 */
#include "merger/TrackingMerger.h"

#include "TrackingFiles.h"
#include "core/LogFile.h"
#include "support/SqlFixture.h"
#include "support/TestSupport.h"

#include <gmock/gmock.h>

#include <filesystem>

using mergertest::Count;
using mergertest::Rows;
using mergertest::SrcPlan;
using mergertest::SrcTract;
using testing::ElementsAre;
using testing::StartsWith;

namespace {

class TrackingMergerTest : public ::testing::Test {
protected:
    // The template copy must exist before OpenTargetDB, and m_archive and m_merger are already
    // built by member initialisation when this runs.
    void SetUp() override {
        m_log.OpenLogFile(m_dir.File("Corvane.log"));
        std::filesystem::copy_file(mergertest::TemplatePath(), m_archive);
        m_merger.OpenTargetDB(m_archive);
    }

    // Merges the files and fills in; the user message of a failure.
    std::string Merge(const std::vector<std::string>& files) {
        // The message is cleared first so a message from an earlier merge is not returned for this
        // one. Any exception skips the remaining files and the fill-in, and the logged user
        // message becomes the result; an empty string means success.
        m_log.ResetUserMessage();
        try {
            for (const std::string& file : files) m_merger.AddFileToArchive(file);
            m_merger.FillInExtraDataFields();
        } catch (...) {
            return m_log.UserMessage();
        }
        return {};
    }

    std::string Source(const std::string& name, const std::vector<SrcPlan>& plans) {
        const std::string path = m_dir.File(name);
        mergertest::WriteTrackingFile(path, plans);
        return path;
    }

    testsupport::TempDir m_dir;
    CLogFile m_log;
    // Declared after m_log, so the log it is given is constructed first.
    CTrackingMerger m_merger{m_log};
    // Uses m_dir, which is declared and so constructed before it.
    std::string m_archive = m_dir.File("archive.tvk");
};

// One tract and the single reason Voluntary; every other field keeps the SrcPlan default.
SrcPlan FarmPlan(const std::string& farm, const std::string& first, const SrcTract& tract) {
    SrcPlan plan;
    plan.farm = farm;
    plan.firstName = first;
    plan.tracts = {tract};
    plan.reasons = {"Voluntary"};
    return plan;
}

TEST_F(TrackingMergerTest, TwoFarmsGiveTwoPlansSharingOperatorAndTractAcrossLetterCase) {
    // Operator first name, tract name, FSA number and county differ only in case between the two
    // files. The archive therefore keeps one operator and one tract, with the first file's
    // spelling and hupCode. The farms differ, so plans and clients stay two.
    const auto a = Source("a.tvk", {FarmPlan("Farm A", "Ruth", {"Tract 1", "T-1", "Brennock", "0207", 10, 0, 0, 0})});
    const auto b = Source("b.tvk", {FarmPlan("Farm B", "RUTH", {"TRACT 1", "t-1", "BRENNOCK", "9999", 5, 0, 0, 0})});
    EXPECT_EQ(Merge({a, b}), "");
    EXPECT_EQ(Count(m_archive, "PlanTbl"), 2u) << "plans of different farms are never copies";
    EXPECT_THAT(Rows(m_archive, "SELECT firstName FROM OperatorTbl"), ElementsAre("Ruth"));
    EXPECT_THAT(Rows(m_archive, "SELECT tractName, hupCode FROM TractTbl"), ElementsAre("Tract 1|0207"));
    EXPECT_EQ(Count(m_archive, "ClientTbl"), 2u);
    EXPECT_THAT(Rows(m_archive, "SELECT farmName FROM FarmTbl"), ElementsAre("Farm A", "Farm B"));
    EXPECT_THAT(Rows(m_archive, "SELECT DISTINCT tractId FROM PlannedTractTbl"), ElementsAre("1"));
}

TEST_F(TrackingMergerTest, MergingTheSameFileAgainKeepsOnePlanPerSourcePlan) {
    SrcPlan first = FarmPlan("Farm A", "Ruth", {"Tract 1", "T-1", "Brennock", "0207", 10, 1, 0, 0});
    first.animals = {{"Dairy", 80}};
    SrcPlan second = FarmPlan("Farm B", "Ann", {"Tract 2", "T-2", "Brennock", "0207", 3, 0, 2, 0});
    second.planDate = "2027-06-01";
    const auto file = Source("a.tvk", {first, second});
    EXPECT_EQ(Merge({file}), "");
    EXPECT_EQ(Merge({file, file}), "");
    // The file is merged three times in all, and each later merge takes the place of the matching
    // plans with new ids: 1 and 2, then 3 and 4, then 5 and 6. The dependent tables still hold
    // only one set of rows.
    EXPECT_THAT(Rows(m_archive, "SELECT planId FROM PlanTbl ORDER BY planId"), ElementsAre("5", "6"))
        << "new ids of the archive's own";
    EXPECT_EQ(Count(m_archive, "PlanReasonTbl"), 2u);
    EXPECT_EQ(Count(m_archive, "PlannedTractTbl"), 2u);
    EXPECT_EQ(Count(m_archive, "ConfinedAnimalTbl"), 1u);
    EXPECT_EQ(Count(m_archive, "ClientTbl"), 2u);
    EXPECT_EQ(Count(m_archive, "TractTbl"), 2u);
    EXPECT_THAT(Rows(m_archive, "SELECT certNo FROM PlannerTbl"), ElementsAre("1234"));
}

TEST_F(TrackingMergerTest, AcreageWithinOneHundredthReplacesTheArchivePlan) {
    struct Case {
        double incoming;
        std::size_t plans;
    };
    // A second file with 10.01 or 9.99 crop acres is within 0.01 of 10 and gives one plan; 10.02
    // or 9.98 gives two. Each case closes, deletes and recopies the archive, and the file names
    // carry the value so copy_file never meets an existing file.
    for (const Case c : {Case{10.01, 1}, Case{9.99, 1}, Case{10.02, 2}, Case{9.98, 2}}) {
        m_merger.CloseTargetDB();
        std::filesystem::remove(m_archive);
        std::filesystem::copy_file(mergertest::TemplatePath(), m_archive);
        m_merger.OpenTargetDB(m_archive);
        SrcPlan plan;
        plan.crop = 10;
        SrcPlan next = plan;
        next.hay = 0;
        next.crop = c.incoming;
        const auto a = Source("a" + std::to_string(c.incoming) + ".tvk", {plan});
        const auto b = Source("b" + std::to_string(c.incoming) + ".tvk", {next});
        EXPECT_EQ(Merge({a, b}), "");
        EXPECT_EQ(Count(m_archive, "PlanTbl"), c.plans) << c.incoming;
    }
}

// Planner and farm written in upper case still match the default plan, leaving one plan. The
// integrator NONE against None adds a second plan, because the integrator is compared with its
// case.
TEST_F(TrackingMergerTest, TheDuplicateKeyIgnoresCaseOfItsTextsButNotOfTheIntegrator) {
    SrcPlan plan;
    SrcPlan planner = plan;
    planner.planner = "DANA WHITCOMBE";
    planner.farm = "RIDGEWAY DAIRY";
    EXPECT_EQ(Merge({Source("a.tvk", {plan}), Source("b.tvk", {planner})}), "");
    EXPECT_EQ(Count(m_archive, "PlanTbl"), 1u);
    SrcPlan integrator = plan;
    integrator.integrator = "NONE";
    EXPECT_EQ(Merge({Source("c.tvk", {integrator})}), "");
    EXPECT_EQ(Count(m_archive, "PlanTbl"), 2u);
}

TEST_F(TrackingMergerTest, NamesWithApostrophesMergeAndMatch) {
    SrcPlan plan = FarmPlan("O'Neil's Farm", "D'Arcy", {"Smith's", "T'1", "Prince George's", "02", 4, 0, 0, 0});
    // The repeated reason and the two animals that differ only in case test matching on text with
    // quotes. The archive keeps one reason and one animal row, with the first spelling and the
    // second row's number 5.
    plan.reasons = {"Owner's", "Owner's"};
    plan.animals = {{"Bull's", 3}, {"BULL'S", 5}};
    const auto file = Source("a.tvk", {plan});
    EXPECT_EQ(Merge({file, file}), "");
    EXPECT_THAT(Rows(m_archive, "SELECT farmName FROM FarmTbl"), ElementsAre("O'Neil's Farm"));
    EXPECT_THAT(Rows(m_archive, "SELECT firstName FROM OperatorTbl"), ElementsAre("D'Arcy"));
    EXPECT_THAT(Rows(m_archive, "SELECT tractName FROM TractTbl"), ElementsAre("Smith's"));
    EXPECT_THAT(Rows(m_archive, "SELECT planType FROM PlanReasonTbl"), ElementsAre("Owner's"));
    EXPECT_THAT(Rows(m_archive, "SELECT animalType, numConfined FROM ConfinedAnimalTbl"), ElementsAre("Bull's|5"));
    EXPECT_EQ(Count(m_archive, "PlanTbl"), 1u);
}

TEST_F(TrackingMergerTest, TheFillInPassCompletesPlansAndPlannedTracts) {
    SrcPlan plan = FarmPlan("Farm A", "Ruth", {"Tract 1", "T-1", "Brennock", "0207", 10, 0, 0, 0});
    plan.tracts.push_back({"Tract 2", "T-2", "Ashby", "0311", 0, 4, 0, 0});
    plan.animals = {{"Dairy", 80}, {"Beef", 20}, {"Swine", 300}, {"Poultry", 9000}};
    plan.reasons = {"Voluntary"};
    EXPECT_EQ(Merge({Source("a.tvk", {plan})}), "");
    // The fill-in copies each tract's name, FSA number, county and hupCode, plus the plan's
    // planner and date, into its planned tract row.
    EXPECT_THAT(Rows(m_archive,
                     "SELECT tractName, fsaNo, countyName, hupCode, plannerName, planDate "
                     "FROM PlannedTractTbl ORDER BY rowid"),
                ElementsAre("Tract 1|T-1|Brennock|0207|Dana Whitcombe|2027-03-01",
                            "Tract 2|T-2|Ashby|0311|Dana Whitcombe|2027-03-01"));
    // The plan row has three animal slots and three reason slots. Of four animals the first three
    // in order are kept, and a single reason leaves reason2 and reason3 NULL.
    EXPECT_THAT(Rows(m_archive,
                     "SELECT animalType1, numAnimalType1, animalType2, numAnimalType2, animalType3, "
                     "numAnimalType3, reason1, reason2, reason3 FROM PlanTbl"),
                ElementsAre("Dairy|80|Beef|20|Swine|300|Voluntary|NULL|NULL"));
}

TEST_F(TrackingMergerTest, APlanWithoutItsClientRowLeavesNothingOfTheFile) {
    SrcPlan good = FarmPlan("Farm A", "Ruth", {"Tract 1", "T-1", "Brennock", "0207", 10, 0, 0, 0});
    SrcPlan broken = good;
    broken.farm = "Farm B";
    broken.withClient = false;
    const auto before = testsupport::ReadFileBytes(m_archive);
    const std::string message = Merge({Source("a.tvk", {good, broken})});
    // The second plan lacks its client row, so reading it fails after the first plan was read.
    // Every table still being empty shows that the whole file is left out, not only the broken
    // plan.
    EXPECT_THAT(message, StartsWith("There was a problem reading client data from the source database file: "));
    for (const char* table : {"FarmTbl", "PlannerTbl", "OperatorTbl", "ClientTbl", "PlanTbl", "PlanReasonTbl",
                              "TractTbl", "PlannedTractTbl", "ConfinedAnimalTbl"}) {
        EXPECT_EQ(Count(m_archive, table), 0u) << table;
    }
}

TEST_F(TrackingMergerTest, TheArchiveItselfAndFilesWithoutTrackingTablesAreRefused) {
    // Merging the open archive into itself is refused with its path in the message. A SQLite file
    // without FarmTbl is refused as not a tracking file, and neither adds a plan.
    EXPECT_THAT(Merge({m_archive}), StartsWith("There was a problem opening " + m_archive +
                                               " as a source database: "
                                               "The file is the archive itself."));
    const std::string other = m_dir.File("other.tvk");
    testsupport::CreateSqliteDb(other, "CREATE TABLE Something (x);");
    EXPECT_THAT(Merge({other}), testing::HasSubstr("The file is not a tracking data file (it has no table FarmTbl)"));
    EXPECT_EQ(Count(m_archive, "PlanTbl"), 0u);
}

TEST_F(TrackingMergerTest, APlannedTractWithoutItsTractStopsTheFillIn) {
    EXPECT_EQ(Merge({Source("a.tvk", {FarmPlan("Farm A", "Ruth", {"T", "1", "C", "H", 1, 0, 0, 0})})}), "");
    // Inserts a planned tract whose tract id is absent from TractTbl. Merging no files still runs
    // the fill-in, which throws with that id in its message.
    testsupport::ExecSql(m_archive, "INSERT INTO PlannedTractTbl (planId, tractId) VALUES (1, 77);");
    EXPECT_EQ(Merge({}), "No matching tract record for tract id = 77");
}

TEST_F(TrackingMergerTest, NearlyEqualIncludesTheTolerance) {
    // A difference equal to the tolerance counts as equal in either order, while 0.02 apart with
    // tolerance 0.01 does not.
    EXPECT_TRUE(CTrackingMerger::AreNearlyEqual(1.0, 1.01, 0.01));
    EXPECT_TRUE(CTrackingMerger::AreNearlyEqual(1.01, 1.0, 0.01));
    EXPECT_FALSE(CTrackingMerger::AreNearlyEqual(1.0, 1.02, 0.01));
    // Case is folded beyond ASCII for this non-ASCII pair, and a null value never equals even the
    // empty string.
    EXPECT_TRUE(CTrackingMerger::SameIgnoringCase(db::Value("\xC3\xA6r\xC3\xB8"), "\xC3\x86R\xC3\x98"));
    EXPECT_FALSE(CTrackingMerger::SameIgnoringCase(db::Value(), ""));
}

}  // namespace
