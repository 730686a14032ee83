/*
 * Checks the export of plans into a tracking database file. A missing file is first made as a copy
 * of the blank template. Each export then appends farm, planner, operator, client, plan, reason,
 * tract, animal and integrator rows, and reuses rows whose names match exactly. The fixture loads
 * a sample plan into the global current plan, edits it through Change, and reads the results back
 * with read-only SQL through Rows and Count. The multi-file tests drive ExportPlanFiles over saved
 * plan files and check two things: the open plan, path and narratives are left as they were, and
 * each plan's rows equal those from exporting that plan alone.
 */
#include "support/Failures.h"
#include "support/ModelFixture.h"
#include "support/RecordFiles.h"
#include "support/SqlFixture.h"

#include "core/SharedState.h"
#include "plan/CurrentPlan.h"
#include "plan/Narrative.h"
#include "plan/Plan.h"
#include "plan/PlanFile.h"
#include "platform/db/Database.h"
#include "reports/TrackingDB.h"
#include "reports/TrackingExport.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

namespace {

// Fixture plans live under a folder fixed at build time.
const std::string kFixtures = TILVAR_FIXTURES_DIR;

// The rows of a query over a tracking file, each as its fields joined by "|"
// ("NULL" for a field without a value).
std::vector<std::string> Rows(const std::string& path, const std::string& sql) {
    auto database = db::Database::Open(path, db::OpenMode::ReadOnly);
    db::Recordset rs = database->OpenSql(sql);
    std::vector<std::string> rows;
    const auto names = rs.FieldNames();
    // An empty result returns at once, so MoveFirst is never called on a recordset without rows.
    if (rs.RecordCount() == 0) return rows;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        std::string row;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const db::Value& v = rs.Field(names[i]);
            // Fields are joined in FieldNames order, with no separator before the first, e.g. a
            // row (1234, NULL) reads "1234|NULL".
            row += (i > 0 ? "|" : "") + (v.IsNull() ? std::string("NULL") : v.AsText());
        }
        rows.push_back(row);
    }
    return rows;
}

// Counts rows by fetching every one of them through Rows.
std::size_t Count(const std::string& path, const std::string& table) {
    return Rows(path, "SELECT * FROM " + table).size();
}

class TrackingExportTest : public testsupport::ModelTest {
protected:
    // Each test starts with certification code 1234, which planner rows carry as certNo, and with
    // a tracking path inside the fixture's own folder that does not exist yet.
    void SetUp() override {
        ModelTest::SetUp();
        Globals::g_certificationCode = "1234";
        m_file = m_dir.File("track.tvk");
    }
    void TearDown() override {
        // The code is global, so it is cleared to keep it from reaching later tests.
        Globals::g_certificationCode.clear();
        ModelTest::TearDown();
    }

    // The fixture plan with two tracts, fields and confined animals.
    static void OpenSamplePlan() { Globals::LoadPlanFromText(kFixtures + "/plan/every_object_v3.tv2"); }

    // Edits go to a copy of the plan data, which is written back whole the same way a user's
    // entries reach the plan.
    static void Change(const std::function<void(PlanData&)>& change) {
        PlanAndFarmData data = Globals::g_curPlan->GetPlanData();
        change(data.plan);
        Globals::g_curPlan->SetUserEnteredPlanAndFarmData(data);
    }

    // The template is copied first because DumpTrackingData appends to an existing tracking file.
    void Export() {
        TrackingExport::CopyTemplateIfMissing(m_file);
        TrackingExport::DumpTrackingData(*Globals::g_curPlan, m_file);
    }

    std::string m_file;
};

TEST_F(TrackingExportTest, AMissingFileIsCreatedFromTheTemplateAndAnExistingOneIsAppendedTo) {
    TrackingExport::CopyTemplateIfMissing(m_file);
    // A fresh file is a byte-for-byte copy of BlankTrack.tvk, and its PlanTbl is empty.
    EXPECT_EQ(testsupport::ReadFileBytes(m_file), testsupport::ReadFileBytes(Globals::DataFilePath("BlankTrack.tvk")));
    EXPECT_EQ(Count(m_file, "PlanTbl"), 0u);

    OpenSamplePlan();
    TrackingExport::DumpTrackingData(*Globals::g_curPlan, m_file);
    TrackingExport::CopyTemplateIfMissing(m_file);  // never over an existing file
    TrackingExport::DumpTrackingData(*Globals::g_curPlan, m_file);
    // Two rows show that the second copy call kept the file holding the first plan.
    EXPECT_EQ(Count(m_file, "PlanTbl"), 2u);

    const std::string folderless = (m_dir.Path() / "no such folder" / "t.tvk").string();
    // The failure message names the folder that is missing.
    EXPECT_THAT(testsupport::FailureOf([&] { TrackingExport::CopyTemplateIfMissing(folderless); }),
                testing::HasSubstr("no such folder"));
}

TEST_F(TrackingExportTest, OnePlanWritesEveryKindOfRecord) {
    OpenSamplePlan();
    Change([](PlanData& p) {
        p.clientZipCode = 2138;
        p.planType = "Voluntary-QRM-EQIP";
        // A plan that is not new is expected to come out with planCat "revised".
        p.newPlan = false;
        p.integrator = "Harlan Poultry";
    });
    Export();
    const CPlan& plan = *Globals::g_curPlan;
    EXPECT_THAT(Rows(m_file, "SELECT farmName FROM FarmTbl"), ElementsAre(plan.GetFarm().GetFarmName()));
    EXPECT_THAT(Rows(m_file, "SELECT plannerName, certNo FROM PlannerTbl"),
                ElementsAre(plan.GetPlannerName() + "|1234"));
    // The zip is stored as the number given.
    EXPECT_THAT(Rows(m_file, "SELECT zip FROM OperatorTbl"), ElementsAre("2138"));
    // The joins check that the plan row links to a client and that client to an operator.
    EXPECT_THAT(Rows(m_file,
                     "SELECT p.planCat, p.integrator, c.farmName FROM PlanTbl p JOIN ClientTbl c "
                     "ON c.clientId = p.clientId JOIN OperatorTbl o ON o.operatorId = c.operatorId"),
                ElementsAre("revised|Harlan Poultry|" + plan.GetFarm().GetFarmName()));
    // Voluntary-QRM-EQIP splits at its dashes into one reason row per part, kept in that order.
    EXPECT_THAT(Rows(m_file, "SELECT planType FROM PlanReasonTbl ORDER BY rowid"),
                ElementsAre("Voluntary", "QRM", "EQIP"));
    EXPECT_EQ(Count(m_file, "TractTbl"), 2u);
    EXPECT_EQ(Count(m_file, "PlannedTractTbl"), 2u);
    EXPECT_FALSE(Rows(m_file, "SELECT * FROM ConfinedAnimalTbl").empty());
    EXPECT_THAT(Rows(m_file, "SELECT integrator FROM IntegratorTbl"), ElementsAre("Harlan Poultry"));
}

TEST_F(TrackingExportTest, TheSamePlanTwiceAddsClientAndPlanRowsAndReusesTheOthers) {
    OpenSamplePlan();
    Export();
    // Only the address and the certification code change, so the farm, integrator and tracts can
    // all be matched.
    Change([](PlanData& p) { p.clientStreetAddress = "9 New Road"; });
    Globals::g_certificationCode = "77";
    Export();
    EXPECT_EQ(Count(m_file, "ClientTbl"), 2u);
    EXPECT_EQ(Count(m_file, "PlanTbl"), 2u);
    EXPECT_EQ(Count(m_file, "FarmTbl"), 1u);
    EXPECT_EQ(Count(m_file, "IntegratorTbl"), 1u);
    EXPECT_EQ(Count(m_file, "TractTbl"), 2u);
    // Tracts are shared, but each plan gets its own two planned-tract rows: 2 + 2 = 4.
    EXPECT_EQ(Count(m_file, "PlannedTractTbl"), 4u);
    // A single row holding the new code, so the planner row is updated rather than added.
    EXPECT_THAT(Rows(m_file, "SELECT certNo FROM PlannerTbl"), ElementsAre("77"));
    // The operator row is also updated in place with the new address.
    EXPECT_THAT(Rows(m_file, "SELECT streetAddress FROM OperatorTbl"), ElementsAre("9 New Road"));

    // Another letter case is another farm and another operator.
    Change([](PlanData& p) {
        p.farmName = "RIDGEWAY DAIRY";
        p.clientFirstName = "RUTH";
    });
    Export();
    // One new row each, since farm and operator names are matched with their letter case.
    EXPECT_EQ(Count(m_file, "FarmTbl"), 2u);
    EXPECT_EQ(Count(m_file, "OperatorTbl"), 2u);
}

TEST_F(TrackingExportTest, NamesAreStoredAsGiven) {
    OpenSamplePlan();
    // Quotes, an apostrophe and bytes beyond ASCII must reach the file unchanged.
    const std::string farm = "O'Neil \"Big\" Farm \xC3\x86r\xC3\xB8";
    Change([&](PlanData& p) {
        p.farmName = farm;
        p.clientLastName = "D'Arcy";
        p.integrator = "Tyler's";
    });
    Export();
    // The second export has to find the rows the first one wrote, so each table keeps one row per
    // name.
    Export();
    EXPECT_THAT(Rows(m_file, "SELECT farmName FROM FarmTbl"), ElementsAre(farm));
    EXPECT_THAT(Rows(m_file, "SELECT lastName FROM OperatorTbl"), ElementsAre("D'Arcy"));
    EXPECT_THAT(Rows(m_file, "SELECT integrator FROM IntegratorTbl"), ElementsAre("Tyler's"));
}

TEST_F(TrackingExportTest, PlanTypesSplitAtEveryDash) {
    struct Case {
        std::string text;
        std::vector<std::string> items;
    };
    const std::vector<Case> cases = {
        {"A-B-C", {"A", "B", "C"}},   {"", {}}, {"A--B", {"A", "", "B"}}, {"-", {""}}, {"A-", {"A"}}, {"-A", {"", "A"}},
        {"Voluntary", {"Voluntary"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> list;
        // Starting at -1 makes a call that never sets the count fail the check.
        std::int32_t count = -1;
        TrackingExport::ConvertPlanTypeStringToList(c.text, list, count);
        EXPECT_EQ(count, static_cast<std::int32_t>(c.items.size())) << c.text;
        EXPECT_EQ(list, c.items) << c.text;
    }

    OpenSamplePlan();
    Change([](PlanData& p) { p.planType = "A--B"; });
    Export();
    // The empty part between the two dashes becomes a reason row with empty text.
    EXPECT_THAT(Rows(m_file, "SELECT planType FROM PlanReasonTbl ORDER BY rowid"), ElementsAre("A", "", "B"));
    Change([](PlanData& p) { p.planType = ""; });
    Export();
    // Still three rows: an empty plan type adds no reason.
    EXPECT_EQ(Count(m_file, "PlanReasonTbl"), 3u);
}

TEST_F(TrackingExportTest, CertificationCodesBecomeNumbers) {
    // Surrounding blanks are accepted, and "2.5" keeps its whole part 2. Empty text, or text that
    // is not wholly a number, gives -1.
    const std::vector<std::pair<std::string, std::int32_t>> cases = {{"1234", 1234}, {"", -1},   {"abc", -1},
                                                                     {" 42 ", 42},   {"2.5", 2}, {"12a", -1}};
    // CertNoOf is checked on its own before the export uses it.
    for (const auto& [code, number] : cases) EXPECT_EQ(CTrackingDB::CertNoOf(code), number) << code;

    OpenSamplePlan();
    Globals::g_certificationCode = "abc";
    Export();
    // An unreadable code is written as -1 rather than failing the export.
    EXPECT_THAT(Rows(m_file, "SELECT certNo FROM PlannerTbl"), ElementsAre("-1"));
    Globals::g_certificationCode = "99999999999";
    // The code is beyond the range of a 32-bit integer, and the export fails with the
    // planner-record message.
    EXPECT_THAT(testsupport::MessageOf([&] { Export(); }), StartsWith("There was a problem setting a planner record"));
}

TEST_F(TrackingExportTest, EveryPlanRowCarriesTheSumsOfItsPlannedTracts) {
    OpenSamplePlan();
    Export();
    // A plan without tracts: totals of 0, never Null.
    Globals::g_curPlan = std::make_unique<CPlan>();
    Export();
    // TOTAL gives 0.0 rather than NULL for a plan without planned tracts, so plan 2 is compared
    // against zeros. Each plan's result is 1 only when all four sums match.
    const auto sums = Rows(m_file,
                           "SELECT p.cropAcres = TOTAL(t.acresCropLand) AND p.hayAcres = TOTAL(t.acresHayLand) AND "
                           "p.pastureAcres = TOTAL(t.acresPasture) AND p.specialtyAcres = TOTAL(t.acresSpecialty) "
                           "FROM PlanTbl p LEFT JOIN PlannedTractTbl t ON t.planId = p.planId GROUP BY p.planId");
    EXPECT_THAT(sums, ElementsAre("1", "1"));
    EXPECT_THAT(Rows(m_file, "SELECT cropAcres, hayAcres, pastureAcres, specialtyAcres FROM PlanTbl WHERE planId = 2"),
                ElementsAre("0|0|0|0"));
    // Plan 1 must have some acreage, or the sum check above would pass on zeros alone.
    EXPECT_THAT(Rows(m_file,
                     "SELECT cropAcres + hayAcres + pastureAcres + specialtyAcres > 0 FROM PlanTbl "
                     "WHERE planId = 1"),
                ElementsAre("1"));
}

TEST_F(TrackingExportTest, AFailureWhileWritingATractLeavesNoRowOfThatPlan) {
    OpenSamplePlan();
    Export();
    // The trigger aborts every insert into PlannedTractTbl, so the export fails after the plan's
    // earlier rows were written.
    testsupport::ExecSql(m_file,
                         "CREATE TRIGGER broken BEFORE INSERT ON PlannedTractTbl BEGIN "
                         "SELECT RAISE(ABORT, 'disk trouble'); END;");
    Change([](PlanData& p) { p.farmName = "Another Farm"; });
    const std::string message = testsupport::MessageOf([&] { Export(); });
    EXPECT_THAT(message, StartsWith("There was a problem setting a planned tract record: "));
    // Every count stays at the first export's value, so the failed plan's client, farm, plan and
    // reason rows were all undone with it.
    EXPECT_EQ(Count(m_file, "PlanTbl"), 1u) << "the earlier plan stays";
    EXPECT_EQ(Count(m_file, "ClientTbl"), 1u);
    EXPECT_EQ(Count(m_file, "FarmTbl"), 1u);
    EXPECT_EQ(Count(m_file, "PlanReasonTbl"), 1u);
    EXPECT_EQ(Count(m_file, "PlannedTractTbl"), 2u);
}

TEST_F(TrackingExportTest, AnIntegratorRowWithoutAValueMatchesNothing) {
    OpenSamplePlan();
    TrackingExport::CopyTemplateIfMissing(m_file);
    // A row whose integrator is NULL, added before any export.
    testsupport::ExecSql(m_file, "INSERT INTO IntegratorTbl (integrator) VALUES (NULL);");
    Export();
    Export();
    // NULL matches no name, so the sample's integrator, expected as "None", gets its own row. The
    // second export reuses that row instead of adding a third.
    EXPECT_THAT(Rows(m_file, "SELECT integrator FROM IntegratorTbl ORDER BY rowid"), ElementsAre("NULL", "None"));
}

// Saves plan files to disk for ExportPlanFiles and compares one plan's rows across tracking files.
class MultiFileExportTest : public TrackingExportTest {
protected:
    // Plan files of four farms.
    std::vector<std::string> FourPlanFiles() {
        std::vector<std::string> files;
        // Each farm starts from a fresh load of the sample, so the four files differ only in their
        // farm name.
        for (const char* farm : {"Farm A", "Farm B", "Farm C", "Farm D"}) {
            OpenSamplePlan();
            Change([&](PlanData& p) { p.farmName = farm; });
            files.push_back(m_dir.File(std::string(farm) + ".tv2"));
            Globals::SaveCurrentPlanToText(files.back());
        }
        return files;
    }

    // Three plan files that differ in their farm, span, storages and fields.
    std::vector<std::string> ThreePlanFiles() {
        std::vector<std::string> files;
        OpenSamplePlan();
        files.push_back(m_dir.File("sample.tv2"));
        Globals::SaveCurrentPlanToText(files.back());
        OpenSamplePlan();
        Change([](PlanData& p) { p.farmName = "Longer Farm"; });
        // New dates and an added group in every storage make this plan's rows differ from the
        // sample's beyond the farm name.
        Globals::g_curPlan->AdjustPlanDates(2005, "Spring", 2010, "Winter");
        for (CManureStorage* storage : Globals::g_curPlan->GetFarm().GetAllManures()) {
            storage->AddAnimalGroup({"Hens", "Layer", 5000, 100, 25, 25, 25, 25, 0, 1, 4, 0.06});
        }
        files.push_back(m_dir.File("longer.tv2"));
        Globals::SaveCurrentPlanToText(files.back());
        Globals::LoadPlanFromText(kFixtures + "/plan/full_v3.tv2");
        files.push_back(m_dir.File("full.tv2"));
        Globals::SaveCurrentPlanToText(files.back());
        return files;
    }

    // Everything a tracking file holds of one plan, without the ids the file
    // gives it.
    static std::vector<std::string> PlanRows(const std::string& path, std::int32_t planId) {
        const std::string id = std::to_string(planId);
        std::vector<std::string> rows;
        // Each row is prefixed with its kind, so rows from different tables stay apart when the
        // lists are compared.
        const auto add = [&](const std::string& what, const std::string& sql) {
            for (const std::string& row : Rows(path, sql)) rows.push_back(what + ": " + row);
        };
        // Only fields are selected, never ids, so rows from files with different numbering can be
        // compared.
        add("plan",
            "SELECT c.farmName, p.plannerName, p.planDate, p.expDate, p.planCat, p.operationType, p.integrator, "
            "p.northing, p.easting, p.zone, p.cropAcres, p.hayAcres, p.pastureAcres, p.specialtyAcres "
            "FROM PlanTbl p LEFT JOIN ClientTbl c ON c.clientId = p.clientId WHERE p.planId = " +
                id);
        add("reason", "SELECT planType FROM PlanReasonTbl WHERE planId = " + id + " ORDER BY rowid");
        add("tract",
            "SELECT t.tractName, t.fsaNo, t.countyName, t.hupCode, pt.acresCropLand, pt.acresHayLand, "
            "pt.acresPasture, pt.acresSpecialty FROM PlannedTractTbl pt LEFT JOIN TractTbl t ON t.tractId = "
            "pt.tractId WHERE pt.planId = " +
                id + " ORDER BY pt.rowid");
        add("animal", "SELECT animalType, numConfined FROM ConfinedAnimalTbl WHERE planId = " + id + " ORDER BY rowid");
        return rows;
    }
};

TEST_F(MultiFileExportTest, EachPlanOfARunHasTheRowsOfItsOwnExportAndTheCurrentPlanStaysPut) {
    const auto files = ThreePlanFiles();
    // The current plan is none of the three.
    OpenSamplePlan();
    Change([](PlanData& p) { p.farmName = "Open Farm"; });
    Globals::g_curPlan->AdjustPlanDates(2001, "Fall", 2012, "Winter");
    const CPlan* current = Globals::g_curPlan.get();
    // A record dump of the open plan, compared after the run to show none of its data changed.
    const std::vector<std::string> before = testsupport::RecordLines(*Globals::g_curPlan, m_dir.File("before.txt"));

    std::int32_t calls = 0;
    // The callback runs once per file, and the open plan must be the same object even between
    // files.
    TrackingExport::ExportPlanFiles(files, m_file, [&](std::int32_t, std::int32_t) {
        ++calls;
        EXPECT_EQ(Globals::g_curPlan.get(), current) << "after plan " << calls;
    });
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(Globals::g_curPlan.get(), current);
    EXPECT_EQ(testsupport::RecordLines(*Globals::g_curPlan, m_dir.File("after.txt")), before);

    std::vector<std::vector<std::string>> singles;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string single = m_dir.File("single" + std::to_string(i) + ".tvk");
        Globals::LoadPlanFromText(files[i]);
        TrackingExport::CopyTemplateIfMissing(single);
        TrackingExport::DumpTrackingData(*Globals::g_curPlan, single);
        // On its own the plan gets id 1. In the shared file the i-th plan is expected under id i +
        // 1, so ids follow the file order.
        singles.push_back(PlanRows(single, 1));
        // An empty list would make the comparison below pass on nothing.
        ASSERT_FALSE(singles.back().empty());
        EXPECT_EQ(PlanRows(m_file, static_cast<std::int32_t>(i) + 1), singles.back()) << files[i];
    }
    // The files really differ, so a mix-up between plans would show.
    EXPECT_NE(singles[0], singles[1]);
    EXPECT_NE(singles[0], singles[2]);
}

TEST_F(MultiFileExportTest, FourFilesMoveTheBarAndNeverTouchTheCurrentPlan) {
    const auto files = FourPlanFiles();
    Globals::g_curPlan = std::make_unique<CPlan>();
    const CPlan* before = Globals::g_curPlan.get();
    // A path and one narrative stand for the open document, and the run must leave both as they
    // were.
    Globals::g_curPathAndFileName = "open.tv2";
    Globals::g_narratives.clear();
    Globals::g_narratives.push_back(std::make_unique<CNarrative>());
    const CNarrative* narrative = Globals::g_narratives.front().get();

    std::vector<std::int32_t> bars;
    TrackingExport::ExportPlanFiles(files, m_file, [&](std::int32_t done, std::int32_t total) {
        bars.push_back(TrackingExport::ProgressBarLength(done, total));
        EXPECT_EQ(Globals::g_curPlan.get(), before);
    });
    // The expected lengths equal 42 × done / total with halves rounded to even: 10.5 → 10, 21,
    // 31.5 → 32, 42.
    EXPECT_THAT(bars, ElementsAre(10, 21, 32, 42));
    EXPECT_EQ(Globals::g_curPlan.get(), before);
    EXPECT_EQ(Globals::g_curPathAndFileName, "open.tv2");
    ASSERT_EQ(Globals::g_narratives.size(), 1u);
    EXPECT_EQ(Globals::g_narratives.front().get(), narrative);
    EXPECT_THAT(Rows(m_file, "SELECT farmName FROM FarmTbl"), ElementsAre("Farm A", "Farm B", "Farm C", "Farm D"));
    // All four files keep the sample's client names, so one operator row serves them.
    EXPECT_EQ(Count(m_file, "OperatorTbl"), 1u) << "one operator for all four plans";
    EXPECT_EQ(Count(m_file, "PlanTbl"), 4u);
    // Global state set by this test is cleared for the next one.
    Globals::g_narratives.clear();
    Globals::g_curPathAndFileName.clear();
}

TEST_F(MultiFileExportTest, AFileThatCannotBeReadEndsTheRunThere) {
    auto files = FourPlanFiles();
    // The third path points to a file that was never written.
    files[2] = m_dir.File("missing.tv2");
    Globals::g_curPlan.reset();
    std::string processing;
    std::int32_t calls = 0;
    // The last argument receives the path being read when the run fails.
    EXPECT_THAT(testsupport::FailureOf([&] {
                    TrackingExport::ExportPlanFiles(
                        files, m_file, [&](std::int32_t, std::int32_t) { ++calls; }, &processing);
                }),
                testing::Not(IsEmpty()));
    // Two callbacks: the two files before the missing one finished, and nothing after it ran.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(processing, files[2]);
    EXPECT_EQ(Globals::g_curPlan, nullptr) << "no plan was open before";
    EXPECT_EQ(Count(m_file, "PlanTbl"), 2u);
}

TEST_F(MultiFileExportTest, NoFileStillCreatesTheTrackingFile) {
    // No files and no callback.
    TrackingExport::ExportPlanFiles({}, m_file, nullptr);
    EXPECT_TRUE(std::filesystem::exists(m_file));
    // 0 of 0 gives an empty bar, and one file of one gives the full 42.
    EXPECT_EQ(TrackingExport::ProgressBarLength(0, 0), 0);
    EXPECT_EQ(TrackingExport::ProgressBarLength(1, 1), 42);
}

}  // namespace
