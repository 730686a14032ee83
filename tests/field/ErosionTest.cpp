/*
 * Tests the erosion side of CField: soil factor look-ups, the ERA rotation and tillage types of a
 * year, the tillage factor, the soil loss assessment with its memory log, and what the erosion
 * report writes for the stored method. SetUp sets a plan from Spring to Winter 2010, loads the TC
 * and TM tables, and makes a field in Tidemoor. AddCrop and NewField build the inputs. LogLines
 * reads the field's erosion memory log without its decoration lines, so expectations list only
 * content. Some tests change the values database with SQL before adding soils.
 */
#include "FieldTestAccess.h"
#include "support/Failures.h"
#include "support/ModelFixture.h"
#include "support/SamplePlans.h"
#include "support/SqlFixture.h"

#include "core/SharedState.h"
#include "field/Field.h"
#include "refdata/ErosionTables.h"
#include "refdata/Values.h"

#include <gmock/gmock.h>

#include <filesystem>

using testing::ElementsAre;
using testsupport::MessageOf;

namespace {

class ErosionTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Tests that change reference data run their SQL against this file.
        m_values = (std::filesystem::path(Globals::g_tilvarDataPath) / "Values.mdb").string();
        SetPlanSpan(2010, "Spring", 2010, "Winter");
        // Both tables are loaded for every test before any calculation runs.
        PIndex::LoadAllTCTables();
        PIndex::LoadTMFactorTable();
        m_field = NewField("Tidemoor");
    }
    static std::unique_ptr<CField> NewField(const std::string& county) {
        auto field = std::make_unique<CField>();
        field->SetOwner(testsupport::CurrentFarm());
        // The county decides the region: Tidemoor's default K is 0.28 and Brennock's is 0.32. The
        // fourth and third arguments appear in the report heading as "T: F".
        field->InitNewFieldData("Home Farm", "2010 Plan", "F", "T", county,
                                {"Dairy/Beef", 0, "rare (0-1x)", 0, 0, 0, 0});
        return field;
    }
    void AddCrop(const std::string& name, std::int32_t plantYear, const std::string& plantSeason,
                 std::int32_t harvestYear, const std::string& harvestSeason, const std::string& tillage = "Tilled") {
        // Every crop gets yield 100, needs of 120, 40 and 60, no legume and tillageRequired false;
        // only name, dates and tillage vary.
        m_field->Rotation().AddSingleCrop(
            {{plantYear, plantSeason, harvestYear, harvestSeason, name, tillage, 100, 120, 40, 60, 0, false}, 0});
    }
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        const CMemLog* log = m_field->GetErosionMemoryLog();
        // When the field has no log, the loop adds nothing and an empty list is returned.
        for (std::int32_t i = 0; log != nullptr && i < log->GetNumLines(); ++i) {
            if (!IsDecoration(log->GetLine(i))) lines.push_back(log->GetLine(i));
        }
        return lines;
    }

    std::string m_values;
    std::unique_ptr<CField> m_field;
};

TEST_F(ErosionTest, SoilDefaultsOfTheEquationFactors) {
    testsupport::ExecSql(m_values,
                         "UPDATE LocationTbl SET kfactor = 0.3 WHERE CountyName = 'Brennock' AND MuSym = '31B';");
    auto field = NewField("Brennock");
    field->AddSoil("31B", 60);
    field->AddSoil("35D", 40);
    double r = 0, k = 0, t = 0, slope = 0;
    // K, T and slope are weighted by soil percent. K = 0.6 * 0.3 from the changed 31B plus 0.4
    // times the K of 35D, which gives 0.26. R comes from the county alone.
    field->LookupErosionFactors(r, k, t, slope);
    EXPECT_EQ(r, 190);
    EXPECT_NEAR(k, 0.26, 1e-12);
    EXPECT_NEAR(t, 3.6, 1e-12);
    EXPECT_NEAR(slope, 10.4, 1e-12);

    // A soil without K or T counts only for the slope.
    auto rocky = NewField("Kestridge");
    rocky->AddSoil("51B", 50);
    rocky->AddSoil("55E", 50);
    rocky->LookupErosionFactors(r, k, t, slope);
    // K is 0.37, the value of the one soil that has a K, not half of it, so K is averaged only
    // over soils that have one. The slope averages both soils.
    EXPECT_NEAR(k, 0.37, 1e-12);
    EXPECT_NEAR(slope, 19.5, 1e-12);

    auto bare = NewField("Kestridge");
    // With no soils, R still comes from the county, giving 150 for Kestridge, and K, T and slope
    // are all 0.
    bare->LookupErosionFactors(r, k, t, slope);
    EXPECT_EQ(r, 150);
    EXPECT_EQ(k + t + slope, 0);
}

TEST_F(ErosionTest, RotationTypeOfAYear) {
    AddCrop("Corn (silage)", 2010, "Spring", 2010, "Fall");
    AddCrop("Wheat (grain)", 2010, "Fall", 2011, "Summer");
    EXPECT_EQ(m_field->DetermineERARotationType(2010), PIndex::kRotCornSilageSmallGrain);
    // RemoveCrop picks the crop by plant year and season, so only the wheat planted in Fall 2010
    // is replaced.
    m_field->RemoveCrop(2010, "Fall");
    AddCrop("Small grain (silage)", 2010, "Fall", 2011, "Spring");
    EXPECT_EQ(m_field->DetermineERARotationType(2010), PIndex::kRotCornSilageSmallGrainSilage);
}

TEST_F(ErosionTest, NoTillAndTilledCropsMakeAMixedYear) {
    AddCrop("Corn (silage)", 2010, "Spring", 2010, "Fall", "No Till");
    AddCrop("Wheat (grain)", 2010, "Fall", 2011, "Summer", "Tilled");
    // One No Till and one Tilled crop in 2010 make the year kERAMixed; once both are No Till, the
    // year is kERANoTill.
    EXPECT_EQ(CFieldTestAccess::TillageType(*m_field, 2010), PIndex::kERAMixed);
    m_field->RemoveCrop(2010, "Fall");
    AddCrop("Wheat (grain)", 2010, "Fall", 2011, "Summer", "No Till");
    EXPECT_EQ(CFieldTestAccess::TillageType(*m_field, 2010), PIndex::kERANoTill);
}

TEST_F(ErosionTest, AYearHarvestedByFallHasNoTillageFactor) {
    AddCrop("Corn (silage)", 2010, "Spring", 2010, "Fall");
    // With only a crop harvested in Fall 2010, the rotation type is Unknown and TM for the year is
    // 0. The calculation fails but still writes its log.
    EXPECT_EQ(MessageOf([&] { m_field->CalcTillageFactor(); }), "Could not calculate tillage management factor (TM)");
    EXPECT_THAT(LogLines(), ElementsAre("", "Tillage Factor (TM)", "", "2010", "Rotation Type = Unknown",
                                        "Tillage Type = Tilled", "TM for year = 0"));
}

TEST_F(ErosionTest, DefaultErodibilityByRegion) {
    EXPECT_EQ(m_field->Indices().GetDefaultKfactor(), 0.28);
    EXPECT_EQ(NewField("Brennock")->Indices().GetDefaultKfactor(), 0.32);
}

TEST_F(ErosionTest, RiskAssessmentAndItsLog) {
    m_field->AddSoil("4B", 100);
    AddCrop("Corn (silage)", 2010, "Spring", 2010, "Fall");
    AddCrop("Wheat (grain)", 2010, "Fall", 2011, "Summer");
    const double tm = m_field->CalcTillageFactor();
    m_field->SetUserAvgTM(tm);
    const double tc = PIndex::LookupTCFactor("Coastal Plain", PIndex::kERACrop, "B");
    // Soil loss is TC * K * TM. TC comes from the crop type and slope class, K is 0.24 for 4B at
    // 100 percent, and TM is the value set through SetUserAvgTM.
    const double loss = m_field->CalcERASoilLoss();
    EXPECT_NEAR(loss, tc * 0.24 * tm, 1e-12);
    // The log formats its numbers with NumberToText, so the expected computed values use the same
    // formatting.
    const auto n = [](double v) { return TextFormat::NumberToText(v); };
    EXPECT_THAT(
        LogLines(),
        ElementsAre("Erosion Risk Assessment", "", "Soil", "MU Symbol = 4B", "Region = Coastal Plain",
                    "Slope Class = B", "", "2010", "Crop Type = Crop", "TC = " + n(tc), "", "Avg TC for Soil",
                    "Sum TC = " + n(tc), "Avg soil TC over years = " + n(tc) + "/1 = " + n(tc), "", "TC x K for soil",
                    "K factor = 0.24", "add to avg TCxSE: (TC * SE * pct) = " + n(tc) + "*0.24*1",
                    "avg. TCxK for field so far = " + n(tc * 0.24), "", "Avg. TCxK for Field",
                    "Field avg. TCxK = " + n(tc * 0.24), "", "For the whole Field", "TCxK = " + n(tc * 0.24),
                    "TM = " + n(tm), "Soil Loss = TCxSE * TM = " + n(loss)));
    // Nothing is stored but the log.
    EXPECT_EQ(m_field->Indices().GetErosion(), 0);
}

TEST_F(ErosionTest, AnUnknownSlopeClassFailsTheAssessment) {
    testsupport::ExecSql(m_values,
                         "INSERT INTO LocationTbl VALUES ('Tidemoor', '99G', 'G', 'None', 'None', 'None', 'B', "
                         "'Loam', 0, 50, 0.3, 3);"
                         "INSERT INTO LocationTextureTbl VALUES ('Tidemoor', '99G', 'Loam');");
    m_field->AddSoil("99G", 100);
    AddCrop("Corn (silage)", 2010, "Spring", 2010, "Fall");
    // The inserted row gives soil 99G the slope class G, which the soil loss calculation rejects.
    EXPECT_EQ(MessageOf([&] { m_field->CalcERASoilLoss(); }), "Unrecognized slope class: G");
}

TEST_F(ErosionTest, TheReportTabShowsTheLogOfTheStoredMethod) {
    // Method 0 is manual entry, so the dump shows only the heading and the value, with CRLF line
    // ends.
    m_field->SetErosion(2.5, 0);
    TextTarget manual;
    m_field->DumpErosionMemLog(manual);
    EXPECT_EQ(manual.written, "Erosion Calculations for  T: F\r\n\r\nErosion Manually Entered: 2.5\r\n\r\n");

    // The equation's results are computed again from the stored factors.
    auto field = NewField("Tidemoor");
    field->SetErosionFactors(testsupport::SampleEquationFactors(9, 9), 1);
    TextTarget equation;
    field->DumpErosionMemLog(equation);
    // The dump recomputes 2.73915 from the factors while the field still returns the stored 9s.
    EXPECT_THAT(equation.written, testing::HasSubstr("erosion = 200 * 0.3 * 1 * 0.456525 * 0.1 * 1 = 2.73915\r\n"));
    // Shown, not stored: the phosphorus index goes on with the stored figure
    // whether or not the tab was built.
    EXPECT_EQ(field->Indices().GetErosion(), 9);
    EXPECT_EQ(field->GetErosionFactors().cmax, 9);
}

// A field switched to another method shows that method's calculation at
// once, not the log its last calculation left.
TEST_F(ErosionTest, TheReportTabShowsTheMethodTheFieldUsesNow) {
    const ErosionFactors factors = testsupport::SampleEquationFactors(0, 2.74);
    const std::string equation = "erosion = 200 * 0.3 * 1 * 0.456525 * 0.1 * 1 = 2.73915\r\n";
    const std::string typed = "Erosion Manually Entered: 6.5\r\n";
    // shown returns the report as written now. typedIn switches the field to method 0 with a value
    // through PIndexProperties.
    const auto shown = [&] {
        TextTarget window;
        m_field->DumpErosionMemLog(window);
        return window.written;
    };
    const auto typedIn = [&](double erosion) {
        PIndexProperties p = m_field->GetPIndexProperties();
        p.erosion = erosion;
        p.erosionMethod = 0;
        m_field->SetPIndexProperties(p);
    };

    // The equation's dialog leaves its log with the factors.
    m_field->SetErosionFactors(factors, 1);
    // The log comes from CalcCmaxAndErosion with the R, K, C and P factors that the expected line
    // names, and it is attached to the field as the dialog leaves it.
    auto log = std::make_unique<CMemLog>();
    log->Init(2000);
    (void)Values::CalcCmaxAndErosion({.slopeLen = 72.6,
                                      .pctSlope = 0.05,
                                      .rFactor = 200,
                                      .kFactor = 0.3,
                                      .tFactor = 5,
                                      .cFactor = 0.1,
                                      .pFactor = 1,
                                      .maxErosionFactor = 1},
                                     *log);
    m_field->SetErosionMemLog(std::move(log));
    EXPECT_THAT(shown(), testing::HasSubstr(equation));

    typedIn(6.5);
    // After the switch to a typed value, the report shows that value and no longer shows the
    // equation line.
    EXPECT_THAT(shown(), testing::AllOf(testing::HasSubstr(typed), testing::Not(testing::HasSubstr(equation))));

    m_field->SetErosionFactors(factors, 1);
    // Setting the factors with method 1 again brings back the equation and drops the typed line.
    EXPECT_THAT(shown(), testing::AllOf(testing::HasSubstr(equation), testing::Not(testing::HasSubstr(typed))));

    m_field->SetErosion(6.5, 0);
    EXPECT_THAT(shown(), testing::HasSubstr(typed));
    // SetErosion with method 0 also stores the value, so GetErosion returns 6.5.
    EXPECT_EQ(m_field->Indices().GetErosion(), 6.5);
}

}  // namespace
