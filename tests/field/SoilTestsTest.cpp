/*
 * Exercises a field's soil tests: adding them in date order and refusing a date already taken,
 * removing and changing them through the field's delete list, and finding the test in force at a
 * date or the last test with its units. It also covers cloning, writing and reading records,
 * converting older record versions and import lines, and deleting farm-file rows. The fixture
 * builds one field owned by the current farm. Helpers turn the test list and the delete list into
 * "year season lab" texts so whole lists can be compared. Failures are checked by their message
 * and, where the code logs, by the log's user message.
 */
#include "support/Failures.h"
#include "support/ModelFixture.h"
#include "support/RecordFiles.h"
#include "support/SqlFixture.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"
#include "field/Field.h"
#include "field/SoilTest.h"
#include "plan/CurrentPlan.h"
#include "plan/Farm.h"
#include "plan/Version1Import.h"
#include "refdata/FarmDbState.h"

#include <gmock/gmock.h>

#include <functional>

using Globals::g_logFile;
using testing::ElementsAre;
using testsupport::FailureOf;

namespace {

class SoilTestsTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Ties the field to the current farm before its data is set; the other fields built in
        // these tests follow the same order.
        m_field.SetOwner(testsupport::CurrentFarm());
        m_field.InitNewFieldData("Home Farm", "2006 Plan", "F1", "T1", "Tidemoor",
                                 {"Dairy/Beef", 10, "rare (0-1x)", 9, 4, 5, 10});
    }
    void TearDown() override {
        // RemoveFromFarmFileDeletesTheFirstMatchingRow opens the global farm database. Dropping it
        // here lets every later test begin with no farm file open, which that test's own first
        // check needs.
        Globals::g_farmDb.reset();
        ModelTest::TearDown();
    }

    // Builds a test with pH 6.2, K level M-, not estimated and buffer pH 6.6. SoilTestData's
    // positional fields run year, season, pH, P value, K value, lab, P level, K level, estimated,
    // buffer pH, as the list-view test confirms.
    static std::unique_ptr<CSoilTest> MakeTest(std::int32_t year, const std::string& season,
                                               const std::string& lab = "Jarquell", double pVal = 40, double kVal = 100,
                                               const std::string& pLevel = "H-") {
        auto test = std::make_unique<CSoilTest>();
        test->SetTestData({year, season, 6.2, pVal, kVal, lab, pLevel, "M-", false, 6.6});
        return test;
    }

    // The field's tests as "year season lab" texts, in list order.
    std::vector<std::string> Tests(const CField& field) const {
        std::vector<std::string> texts;
        for (const SoilTestData& test : field.GetSoilTests()) {
            texts.push_back(std::to_string(test.year) + " " + test.season + " " + test.labName);
        }
        return texts;
    }
    std::vector<std::string> Tests() const { return Tests(m_field); }

    // The soil tests of a delete list as "year season" texts.
    static std::vector<std::string> DeletedTests(const CField& field) {
        std::vector<std::string> texts;
        for (const auto& entry : field.DeleteList()) {
            // The delete list holds entries of more than one kind; only soil tests are listed, so
            // other deletions cannot change these texts.
            if (const auto* test = std::get_if<std::unique_ptr<CSoilTest>>(&entry)) {
                std::int32_t year = 0;
                std::string season;
                (*test)->GetTestDate(year, season);
                texts.push_back(std::to_string(year) + " " + season);
            }
        }
        return texts;
    }

    // A soil test read from record lines.
    CSoilTest Load(const std::vector<std::string>& lines) {
        CSoilTest test;
        // Writes the given lines to a file in the test's directory and loads them, so each record
        // version can be fed in as plain text.
        testsupport::LoadRecordLines(test, m_dir.File("record.txt"), lines);
        return test;
    }

    CField m_field;
};

}  // namespace

TEST_F(SoilTestsTest, TestsStandInDateOrderAndADateTakenIsRefused) {
    m_field.AddSoilTest(MakeTest(2004, "Fall"));
    m_field.AddSoilTest(MakeTest(2003, "Spring"));
    m_field.AddSoilTest(MakeTest(2004, "Summer", "Waters"));
    // The 2004 Summer test is added last yet stands between 2003 Spring and 2004 Fall: tests are
    // ordered by year, then by season, with Spring before Summer before Fall.
    EXPECT_THAT(Tests(), ElementsAre("2003 Spring Jarquell", "2004 Summer Waters", "2004 Fall Jarquell"));

    // A second test for a taken date is refused even when it comes from another lab, and the list
    // stays as it was.
    EXPECT_EQ(FailureOf([&] { m_field.AddSoilTest(MakeTest(2003, "Spring", "Brookside")); }),
              "There is already a soil test defined for 2003/Spring.");
    EXPECT_EQ(g_logFile.UserMessage(), "There is already a soil test defined for 2003/Spring.");
    EXPECT_THAT(Tests(), ElementsAre("2003 Spring Jarquell", "2004 Summer Waters", "2004 Fall Jarquell"));

    // Season texts are compared exactly.
    EXPECT_NE(m_field.FindSoilTest(2003, "Spring"), nullptr);
    EXPECT_EQ(m_field.FindSoilTest(2003, "spring"), nullptr);
    // A null test is refused with its own message.
    EXPECT_EQ(FailureOf([&] { m_field.AddSoilTest(nullptr); }), "The soil test to add was not defined.");
}

TEST_F(SoilTestsTest, ListViewGivesEveryValueAndLeavesArraysWithoutTests) {
    // With no tests the view is an empty vector.
    EXPECT_THAT(m_field.GetSoilTests(), ElementsAre());

    // Every value passed to MakeTest comes back in the view, and the lab name keeps its ampersand.
    m_field.AddSoilTest(MakeTest(2005, "Spring", "A&L MIII", 100, 120, "H"));
    const std::vector<SoilTestData> tests = m_field.GetSoilTests();
    ASSERT_EQ(tests.size(), 1u);
    EXPECT_EQ(tests[0].year, 2005);
    EXPECT_EQ(tests[0].pLevel, "H");
    EXPECT_EQ(tests[0].kLevel, "M-");
    EXPECT_EQ(tests[0].pH, 6.2);
    EXPECT_EQ(tests[0].pVal, 100);
    EXPECT_EQ(tests[0].kVal, 120);
    EXPECT_EQ(tests[0].labName, "A&L MIII");
    EXPECT_EQ(tests[0].bufferpH, 6.6);
}

TEST_F(SoilTestsTest, RemovedTestsGoToTheDeleteList) {
    m_field.AddSoilTest(MakeTest(2003, "Spring"));
    m_field.AddSoilTest(MakeTest(2004, "Summer"));
    m_field.AddSoilTest(MakeTest(2005, "Fall"));
    // Removing the middle test keeps the others in order and moves the removed one to the delete
    // list.
    m_field.RemoveSoilTest(2004, "Summer");
    EXPECT_THAT(Tests(), ElementsAre("2003 Spring Jarquell", "2005 Fall Jarquell"));
    EXPECT_THAT(DeletedTests(m_field), ElementsAre("2004 Summer"));

    // Removing the same date again fails, because the test is no longer in the list.
    EXPECT_EQ(FailureOf([&] { m_field.RemoveSoilTest(2004, "Summer"); }),
              "There is no soil test to remove from the field at 2004/Summer");
    // RemoveAllSoilTests appends the remaining tests in list order after the earlier deletion, so
    // the delete list reads 2004 Summer, 2003 Spring, 2005 Fall.
    m_field.RemoveAllSoilTests();
    EXPECT_THAT(Tests(), ElementsAre());
    EXPECT_THAT(DeletedTests(m_field), ElementsAre("2004 Summer", "2003 Spring", "2005 Fall"));
}

TEST_F(SoilTestsTest, LookUpATestByDate) {
    m_field.AddSoilTest(MakeTest(2003, "Spring", "Spectrum", 30, 80));
    // The test is returned by value; checking 30 + 80 = 110 shows that both values came from this
    // test.
    const SoilTestData test = m_field.GetSoilTestData(2003, "Spring");
    EXPECT_EQ(test.labName, "Spectrum");
    EXPECT_EQ(test.pVal + test.kVal, 110);
    EXPECT_FALSE(test.estimated);
    // A date without a test fails with a message that names field F1.
    EXPECT_EQ(FailureOf([&] { m_field.GetSoilTestData(2003, "Fall"); }),
              "There is no soil test defined for field F1 at 2003/Fall");
}

TEST_F(SoilTestsTest, ChangeInPlaceOrToAnotherDate) {
    m_field.AddSoilTest(MakeTest(2003, "Spring"));
    m_field.AddSoilTest(MakeTest(2004, "Spring"));
    // Same date: changed in place.
    m_field.ChangeSoilTest(2003, "Spring", {2003, "Spring", 5.9, 8, 30, "Waters", "L", "L", true, 0});
    EXPECT_THAT(Tests(), ElementsAre("2003 Spring Waters", "2004 Spring Jarquell"));
    EXPECT_THAT(DeletedTests(m_field), ElementsAre());
    // An old date with no test fails before anything changes. When the date stays the same, the
    // wording differs from the one used when the date changes, below.
    EXPECT_EQ(FailureOf([&] {
                  m_field.ChangeSoilTest(2002, "Fall", {2002, "Fall", 5.9, 8, 30, "Waters", "L", "L", true, 0});
              }),
              "There is no soil test defined for this field at 2002/Fall");

    // Another date: the old test is removed and the new one takes its place
    // in date order.
    m_field.ChangeSoilTest(2003, "Spring", {2005, "Summer", 6.1, 50, 90, "Brookside", "M", "M", false, 6.8});
    EXPECT_THAT(Tests(), ElementsAre("2004 Spring Jarquell", "2005 Summer Brookside"));
    EXPECT_THAT(DeletedTests(m_field), ElementsAre("2003 Spring"));
    // The new data is taken whole, buffer pH included, not just the date.
    EXPECT_EQ(m_field.FindSoilTest(2005, "Summer")->GetBufferpH(), 6.8);
}

TEST_F(SoilTestsTest, RefusedChangeOfDateLeavesTheTestsAsTheyWere) {
    m_field.AddSoilTest(MakeTest(2003, "Spring"));
    m_field.AddSoilTest(MakeTest(2003, "Fall", "Waters"));
    m_field.AddSoilTest(MakeTest(2004, "Spring", "Spectrum"));
    // Moving 2003 Spring onto the taken 2003 Fall date is refused with the same message
    // AddSoilTest gives, and the message is logged.
    EXPECT_EQ(FailureOf([&] {
                  m_field.ChangeSoilTest(2003, "Spring", {2003, "Fall", 6, 1, 1, "Jarquell", "M", "M", false, 0});
              }),
              "There is already a soil test defined for 2003/Fall.");
    EXPECT_EQ(g_logFile.UserMessage(), "There is already a soil test defined for 2003/Fall.");
    // A new date that cannot be placed puts the old test back where it was.
    EXPECT_THROW(m_field.ChangeSoilTest(2003, "Fall", {2006, "Autumn", 6, 1, 1, "Jarquell", "M", "M", false, 0}),
                 RunTimeError);
    // When the date changes, an absent old test surfaces as the removal message, so the old test
    // is taken out before the new one is placed.
    EXPECT_EQ(FailureOf([&] {
                  m_field.ChangeSoilTest(2002, "Fall", {2006, "Fall", 6, 1, 1, "Jarquell", "M", "M", false, 0});
              }),
              "There is no soil test to remove from the field at 2002/Fall");
    // After three refused changes, the list and the empty delete list are as they were before any
    // of them.
    EXPECT_THAT(Tests(), ElementsAre("2003 Spring Jarquell", "2003 Fall Waters", "2004 Spring Spectrum"));
    EXPECT_THAT(DeletedTests(m_field), ElementsAre());
}

TEST_F(SoilTestsTest, MostRecentTestAtOrBeforeADate) {
    // The two tests differ only in P level, so pLevel shows which one each lookup picked.
    m_field.AddSoilTest(MakeTest(2004, "Spring", "Jarquell", 40, 100, "H-"));
    m_field.AddSoilTest(MakeTest(2004, "Fall", "Jarquell", 40, 100, "VH"));
    const struct {
        std::int32_t year;
        const char* season;
        bool found;
        const char* pLevel;
    } cases[] = {{2004, "Summer", true, "H-"},
                 {2004, "Spring", true, "H-"},
                 {2004, "Fall", true, "VH"},
                 {2010, "Winter", true, "VH"},
                 {2002, "Winter", false, "untouched"}};
    // 2004 Summer lies between the two tests and takes Spring's H-. A date equal to a test's date
    // takes that test. 2010 Winter is after both and takes Fall's VH. 2002 Winter is before both
    // and finds nothing.
    for (const auto& c : cases) {
        double pH = -1, bufferpH = -1;
        std::string pLevel = "untouched", kLevel = "untouched";
        // found starts as the opposite of the expected answer, so the check proves that the call
        // sets it. When nothing matches, the other outputs keep their starting values.
        bool estimated = true, found = !c.found;
        m_field.GetMostRecentSoilTestInfo(c.year, c.season, pH, pLevel, kLevel, estimated, bufferpH, found);
        EXPECT_EQ(found, c.found) << c.year << c.season;
        EXPECT_EQ(pLevel, c.pLevel) << c.year << c.season;
        EXPECT_EQ(pH, c.found ? 6.2 : -1) << c.year << c.season;
    }
}

TEST_F(SoilTestsTest, LastTestWithItsUnits) {
    // With no tests, noTest is set, the year is 0 and both unit texts are empty.
    LastSoilTestData last = m_field.GetLastSoilTestData();
    EXPECT_TRUE(last.noTest);
    EXPECT_EQ(last.test.year, 0);
    EXPECT_EQ(last.pUnits, "");

    m_field.AddSoilTest(MakeTest(2004, "Spring", "Brookside", 90, 120));
    // The 2003 test is added after the 2004 one, yet the last test is still 2004: last means
    // latest date, not latest added.
    m_field.AddSoilTest(MakeTest(2003, "Spring", "Waters"));
    last = m_field.GetLastSoilTestData();
    EXPECT_FALSE(last.noTest);
    EXPECT_EQ(std::to_string(last.test.year) + " " + last.test.season + " " + last.test.labName,
              "2004 Spring Brookside");
    // This laboratory's values come in P2O5 and K pounds per acre; 90 + 120 = 210 shows that both
    // values come from the latest test.
    EXPECT_EQ(last.pUnits + " / " + last.kUnits, "P2O5 lbs/acre / K lbs/acre");
    EXPECT_EQ(last.test.pVal + last.test.kVal, 210);

    // A test without a known laboratory has no units.
    m_field.AddSoilTest(MakeTest(2005, "Spring", ""));
    // Sets a marker year so the check below shows that last was not assigned when the call threw.
    last.test.year = -1;
    // The lab name is empty, so the message ends right after its colon.
    EXPECT_EQ(FailureOf([&] { last = m_field.GetLastSoilTestData(); }), "Unrecognized soil test lab name: ");
    EXPECT_EQ(last.test.year, -1);
}

TEST_F(SoilTestsTest, LastHarvestDate) {
    std::int32_t year = -1;
    std::string season = "u";
    bool found = true;
    // With no crops, found is false and season keeps its marker.
    m_field.GetLastHarvestDate(year, season, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(season, "u");
    m_field.Rotation().AddSingleCrop(
        {{2006, "Spring", 2006, "Fall", "Corn (grain)", "Tilled", 10, 1, 1, 1, 0, false}, 0});
    m_field.Rotation().AddSingleCrop(
        {{2007, "Spring", 2007, "Summer", "Soybeans (FS)", "Tilled", 10, 1, 1, 1, 0, false}, 0});
    // Of the two crops, the result is the end date of the later one, 2007 Summer.
    m_field.GetLastHarvestDate(year, season, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(std::to_string(year) + " " + season, "2007 Summer");
}

TEST_F(SoilTestsTest, WeakBrayTestsOfFieldsAndFarm) {
    CFarm farm;
    farm.SetOwner(Globals::g_curPlan.get());
    auto first = std::make_unique<CField>();
    first->SetOwner(testsupport::CurrentFarm());
    auto second = std::make_unique<CField>();
    second->SetOwner(testsupport::CurrentFarm());
    first->AddSoilTest(MakeTest(2004, "Spring", "A&L MIII"));
    second->AddSoilTest(MakeTest(2004, "Spring", "Jarquell"));
    // The raw pointer is taken before the field is moved into the farm, which owns it from then
    // on.
    CField* secondField = second.get();
    farm.AddFieldObject(std::move(first));
    farm.AddFieldObject(std::move(second));
    // Neither the Mehlich-III nor the reference laboratory counts as weak Bray, so the farm
    // reports none.
    EXPECT_FALSE(farm.HasWeakBraySoilTests());
    // One weak-Bray test on one field is enough for both that field and the farm to report it.
    secondField->AddSoilTest(MakeTest(2005, "Spring", "A&L (Weak Bray)"));
    EXPECT_TRUE(secondField->HasWeakBraySoilTest());
    EXPECT_TRUE(farm.HasWeakBraySoilTests());
}

TEST_F(SoilTestsTest, CloneCopiesTestsAndDeletedTestsIndependently) {
    m_field.AddSoilTest(MakeTest(2003, "Spring"));
    m_field.AddSoilTest(MakeTest(2004, "Spring", "Waters"));
    m_field.RemoveSoilTest(2003, "Spring");
    // The clone carries both the test list and the delete list.
    auto copy = m_field.Clone();
    EXPECT_THAT(Tests(*copy), ElementsAre("2004 Spring Waters"));
    EXPECT_THAT(DeletedTests(*copy), ElementsAre("2003 Spring"));
    // Changing and adding tests on the copy leaves the original's list as it was, and the copy's
    // test is a separate object.
    copy->ChangeSoilTest(2004, "Spring", {2004, "Spring", 5, 1, 1, "Spectrum", "L", "L", false, 0});
    copy->AddSoilTest(MakeTest(2005, "Fall"));
    EXPECT_THAT(Tests(), ElementsAre("2004 Spring Waters"));
    EXPECT_NE(copy->FindSoilTest(2004, "Spring"), m_field.FindSoilTest(2004, "Spring"));
}

TEST_F(SoilTestsTest, RecordIsWrittenAndReadBack) {
    CSoilTest test;
    test.SetTestData({2004, "Fall", 6.25, 42.5, 130, "A&L (Weak Bray)", "H", "M+", true, 6.7});
    const auto path = m_dir.File("soiltest.txt");
    // A version 4 record puts a rule of '#' above and below the title, then each value on its own
    // line, with estimated written as True.
    EXPECT_THAT(testsupport::RecordLines(test, path),
                ElementsAre(std::string(29, '#'), "# Soil Test Record", std::string(29, '#'), "version: 4",
                            "Year: 2004", "Season: Fall", "Estimated: True", "pH: 6.25", "Pval: 42.5", "Kval: 130",
                            "LabName: A&L (Weak Bray)", "Plvl: H", "Klvl: M+", "Buffer pH: 6.7"));

    CSoilTest read;
    testsupport::LoadRecord(read, path);
    // All ten values survive the round trip.
    const SoilTestData data = read.GetTestData();
    EXPECT_EQ(std::to_string(data.year) + data.season + data.pLevel + data.kLevel + data.labName,
              "2004FallHM+A&L (Weak Bray)");
    EXPECT_TRUE(data.estimated);
    EXPECT_EQ(data.pH, 6.25);
    EXPECT_EQ(data.pVal, 42.5);
    EXPECT_EQ(data.kVal, 130);
    EXPECT_EQ(data.bufferpH, 6.7);
}

TEST_F(SoilTestsTest, OlderRecordVersionsAreConverted) {
    // Version 1 records hold no lab or values: their x and y lines do not become values; the lab
    // becomes the reference laboratory and levels M and H give 58 and 295. In version 2, only
    // reference-laboratory values are divided: 22.9 / 2.29 = 10 and 120 / 1.2 = 100. From version
    // 3 on, values are kept. The old weak-Bray lab name is renamed, while the Mehlich-III name is
    // kept. Buffer pH is 0 when the record has none.
    const struct {
        const char* name;
        std::vector<std::string> lines;
        const char* lab;
        double pVal;
        double kVal;
        double bufferpH;
    } cases[] = {
        {"version 1 takes the level defaults",
         {"version: 1", "Year: 2003", "Season: Spring", "Estimated: False", "pH: 6.1", "x: 12", "y: 34", "Plvl: M",
          "Klvl: H"},
         "Jarquell",
         58,
         295,
         0},
        {"version 2 reference laboratory values are divided",
         {"version: 2", "Year: 2003", "Season: Spring", "Estimated: False", "pH: 6.1", "Pval: 22.9", "Kval: 120",
          "LabName: Jarquell", "Plvl: M", "Klvl: H"},
         "Jarquell",
         10,
         100,
         0},
        {"version 2 other laboratories are kept",
         {"version: 2", "Year: 2003", "Season: Spring", "Estimated: False", "pH: 6.1", "Pval: 22.9", "Kval: 120",
          "LabName: Waters", "Plvl: M", "Klvl: H"},
         "Waters",
         22.9,
         120,
         0},
        {"version 3 keeps the values",
         {"version: 3", "Year: 2003", "Season: Spring", "Estimated: False", "pH: 6.1", "Pval: 22.9", "Kval: 120",
          "LabName: Jarquell", "Plvl: M", "Klvl: H"},
         "Jarquell",
         22.9,
         120,
         0},
        {"the old weak-Bray name is renamed",
         {"version: 4", "Year: 2003", "Season: Spring", "Estimated: False", "pH: 6.1", "Pval: 30", "Kval: 120",
          "LabName: A&L", "Plvl: M", "Klvl: H", "Buffer pH: 6.4"},
         "A&L (Weak Bray)",
         30,
         120,
         6.4},
        {"the Mehlich-III laboratory keeps its name",
         {"version: 3", "Year: 2003", "Season: Spring", "Estimated: False", "pH: 6.1", "Pval: 30", "Kval: 120",
          "LabName: A&L MIII", "Plvl: M", "Klvl: H"},
         "A&L MIII",
         30,
         120,
         0},
    };
    // Every case has P level M, K level H and is not estimated, so the loop checks these for all
    // of them.
    for (const auto& c : cases) {
        const CSoilTest test = Load(c.lines);
        const SoilTestData data = test.GetTestData();
        EXPECT_EQ(data.labName, c.lab) << c.name;
        EXPECT_DOUBLE_EQ(data.pVal, c.pVal) << c.name;
        EXPECT_DOUBLE_EQ(data.kVal, c.kVal) << c.name;
        EXPECT_EQ(data.bufferpH, c.bufferpH) << c.name;
        EXPECT_EQ(data.pLevel + data.kLevel, "MH") << c.name;
        EXPECT_FALSE(data.estimated) << c.name;
    }
    // A level text that is not known fails the load with a message that names it.
    EXPECT_EQ(FailureOf([&] {
                  Load({"version: 1", "Year: 2003", "Season: Spring", "Estimated: False", "pH: 6.1", "x: 1", "y: 2",
                        "Plvl: MM", "Klvl: H"});
              }),
              "Unrecognized soil test level: MM");
}

TEST_F(SoilTestsTest, VersionOneImportRecordTakesReferenceLaboratoryDefaults) {
    const auto path = m_dir.File("farm.tvx");
    // Version 1 import lines are pipe-separated with numeric codes. After the header and a blank
    // line, the first record is valid and the second has level code 12.
    testsupport::WriteFileBytes(path,
                                "# soil tests\r\n\r\npH: 6.3|P level: 4|K level: 7|Year: 2003|Season: 2|Est: True\r\n"
                                "pH: 6.3|P level: 12|K level: 7|Year: 2003|Season: 2|Est: True\r\n");
    const Globals::CInputTextFile in(path);
    CSoilTest test;
    // Each read takes the next record from the same file, so the second CSoilTest meets the line
    // with code 12.
    test.ReadSoilTestImportRecord(in.Number());
    EXPECT_EQ(FailureOf([&] { CSoilTest().ReadSoilTestImportRecord(in.Number()); }),
              "Invalid version 1 soil test level code: 12");

    const SoilTestData data = test.GetTestData();
    // Season code 2 becomes Fall, and level codes 4 and 7 become M and H. These then take the
    // reference-laboratory defaults 58 and 295, as a version 1 record does.
    EXPECT_EQ(std::to_string(data.year) + " " + data.season, "2003 Fall");
    EXPECT_EQ(data.pLevel + " " + data.kLevel, "M H");
    EXPECT_EQ(data.labName, "Jarquell");
    EXPECT_EQ(data.pVal, 58);
    EXPECT_EQ(data.kVal, 295);
    EXPECT_EQ(data.bufferpH, 0);
    EXPECT_EQ(data.pH, 6.3);
    EXPECT_TRUE(data.estimated);
    // The imported test converts and names its units like any other.
    EXPECT_DOUBLE_EQ(test.GetJQPppm(), 29);
    std::string pUnits, kUnits;
    test.GetUnits(pUnits, kUnits);
    // The reference laboratory reports P in P lbs/acre, while the other labs tested for units here
    // report P2O5 lbs/acre.
    EXPECT_EQ(pUnits, "P lbs/acre");
}

TEST_F(SoilTestsTest, ImportLineFraming) {
    // Values are taken after the first colon of each pipe-separated field. A comma inside a value
    // is expected to become a space, keeping the space that followed it.
    EXPECT_THAT(Globals::ExtractValsFromImportFileLine("Farm: Smith, John|County: X|Planner: Y", 3),
                ElementsAre("Smith  John", "X", "Y"));
    // The empty field between the pipes yields no value, and the third value that is not there is
    // filled with none.
    EXPECT_THAT(Globals::ExtractValsFromImportFileLine("a:1||b:2", 3), ElementsAre("1", "2", "none"));
    // An empty value and a field without a colon both give none. An apostrophe is dropped, and a
    // value stops at its next colon, so 10:30 gives 10.
    EXPECT_THAT(Globals::ExtractValsFromImportFileLine("Name:|Name|Name: O'Neil|Time: 10:30", 4),
                ElementsAre("none", "none", "ONeil", "10"));
    // Season code 4 and level code -1 are refused, while level code 9 is VH.
    EXPECT_EQ(FailureOf([&] { Globals::ConvertVersion1Season(4); }), "Invalid version 1 season code: 4");
    EXPECT_EQ(FailureOf([&] { Globals::ConvertVersion1SoilTestLevel(-1); }),
              "Invalid version 1 soil test level code: -1");
    EXPECT_EQ(Globals::ConvertVersion1SoilTestLevel(9), "VH");
}

TEST_F(SoilTestsTest, ConversionsAndUnitsOfATest) {
    // The Mehlich-III laboratory with P value 100 gives 42.54 ppm.
    EXPECT_NEAR(MakeTest(2004, "Spring", "A&L MIII", 100)->GetJQPppm(), 42.54, 1e-9);
    // A test without a laboratory goes the Mehlich-III way but has no units.
    CSoilTest empty;
    // A default-constructed test converts to -3.26 without failing, though asking for its units
    // fails below.
    EXPECT_DOUBLE_EQ(empty.GetJQPppm(), -3.26);
    std::string pUnits, kUnits;
    EXPECT_EQ(FailureOf([&] { empty.GetUnits(pUnits, kUnits); }), "Unrecognized soil test lab name: ");
    const auto test = MakeTest(2004, "Spring", "Logan Labs");
    test->GetUnits(pUnits, kUnits);
    EXPECT_EQ(pUnits + " / " + kUnits, "P2O5 lbs/acre / K lbs/acre");
    EXPECT_EQ(Values::DefaultP2O5ForTestValue("VH"), 999);
    EXPECT_EQ(Values::DefaultK2OForTestValue("L-"), 9);
}

TEST_F(SoilTestsTest, RemoveFromFarmFileDeletesTheFirstMatchingRow) {
    const auto path = m_dir.File("farm.tvf");
    // Two Home Farm rows share T1+F1, 2004 Spring and differ only in pH, and a row of another farm
    // has the same field and date.
    testsupport::CreateSqliteDb(path,
                                "CREATE TABLE SoilTestTbl (farmName TEXT, fieldName TEXT, year INTEGER, season TEXT, "
                                "pH REAL);"
                                "INSERT INTO SoilTestTbl VALUES ('Home Farm', 'T1+F1', 2004, 'Spring', 6.0);"
                                "INSERT INTO SoilTestTbl VALUES ('Home Farm', 'T1+F1', 2004, 'Spring', 6.1);"
                                "INSERT INTO SoilTestTbl VALUES ('Home Farm', 'T1+F1', 2004, 'Fall', 6.2);"
                                "INSERT INTO SoilTestTbl VALUES ('Other', 'T1+F1', 2004, 'Spring', 6.3);");
    const auto test = MakeTest(2004, "Spring");
    // With no farm database open, the removal fails before touching any file.
    EXPECT_EQ(FailureOf([&] { test->RemoveFromFile("Home Farm", "T1+F1"); }),
              "Cannot remove a soil test while no farm file is open.");
    Globals::g_farmDb = db::Database::Open(path, db::OpenMode::ReadWrite);
    // Only the pH 6.0 row goes; the duplicate at 6.1, the Fall row and the other farm's row stay.
    test->RemoveFromFile("Home Farm", "T1+F1");
    MakeTest(2001, "Winter")->RemoveFromFile("Home Farm", "T1+F1");  // none is no error
    auto rs = Globals::g_farmDb->OpenSql("SELECT pH FROM SoilTestTbl ORDER BY pH");
    std::vector<double> left;
    // Rows are read back in pH order, so the expected list is independent of row order in the
    // table.
    for (; !rs.IsEOF(); rs.MoveNext()) left.push_back(rs.Field("pH").AsDouble());
    EXPECT_THAT(left, ElementsAre(6.1, 6.2, 6.3));
}
