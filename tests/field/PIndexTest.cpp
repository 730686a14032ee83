/*
 * Tests a field's phosphorus index: the fixture builds one field with a 2010-only plan span and
 * the percolation and runoff tables loaded, and each test adds soils, crops and soil tests before
 * calling the per-year risk factors, the screening, the mode choice or the report dump. Most
 * checks read the field's memory log with decoration lines filtered out, so the order of a
 * calculation's steps is pinned down line by line. Where a year's factors are checked, the
 * threshold calculation runs first so the log exists and the factors append to it. Expected
 * numbers are either traced from the logged factors or rebuilt from the same lookup tables and
 * number formatting the code uses.
 */
#include "FieldTestAccess.h"
#include "support/Failures.h"
#include "support/ModelFixture.h"
#include "support/SqlFixture.h"

#include "core/SharedState.h"
#include "field/Field.h"
#include "plan/CurrentPlan.h"
#include "plan/Farm.h"
#include "plan/Plan.h"
#include "refdata/PIndexTables.h"
#include "sources/ManureStorage.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using testing::ElementsAre;
using testing::HasSubstr;
using testsupport::MessageOf;

namespace {

// A field of the Ridge and Valley in the plan year 2010, one soil of
// hydrologic group B (its one series has the texture/drainage factor 0.3).
class PIndexTest : public testsupport::ModelTest {
protected:
    // The tables are loaded before any field is built so that every lookup a test makes finds
    // data; the plan span covers only 2010, the one year the tests compute.
    void SetUp() override {
        ModelTest::SetUp();
        // Kept for the test that inserts its own map units into the values database.
        m_values = (std::filesystem::path(Globals::g_tilvarDataPath) / "Values.mdb").string();
        SetPlanSpan(2010, "Spring", 2010, "Winter");
        PIndex::LoadPercolationTables();
        PIndex::LoadRunoffTable();
        m_field = std::make_unique<CField>();
        m_field->SetOwner(testsupport::CurrentFarm());
        // The county given here is the one the soils 51B, 59X and 60X are looked up under; the
        // last two ids, "F" and "T", come back as "T:F" and "T: F" in messages and report
        // headings.
        m_field->InitNewFieldData("Home Farm", "2010 Plan", "F", "T", "Kestridge",
                                  {"Dairy/Beef", 0, "rare (0-1x)", 0, 0, 0, 0});
    }

    // All settings other than the crop name and its planting and harvest dates are fixed, so the
    // tests differ only by crop and dates.
    void AddCrop(const std::string& name, std::int32_t plantYear, const std::string& plantSeason,
                 std::int32_t harvestYear, const std::string& harvestSeason) {
        m_field->Rotation().AddSingleCrop(
            {{plantYear, plantSeason, harvestYear, harvestSeason, name, "Tilled", 100, 120, 40, 60, 0, false}, 0});
    }
    // A Jarquell test: its reference ppm is half the P value.
    void AddSoilTest(double ppm, std::int32_t year = 2009, const std::string& season = "Fall") {
        auto test = std::make_unique<CSoilTest>();
        test->SetTestData({year, season, 6.2, ppm * 2, 100, "Jarquell", "M", "M", false, 6.6});
        m_field->AddSoilTest(std::move(test));
    }
    // Reads, edits and writes back the whole property set, so the settings a test does not pass,
    // such as the conservation practices, keep their values.
    void SetProperties(double distance, double width, double erosion, std::int32_t method = 0) {
        PIndexProperties p = m_field->GetPIndexProperties();
        p.distToStream = distance;
        p.riparianBuffWidth = width;
        p.erosion = erosion;
        p.pIndexMethod = method;
        m_field->SetPIndexProperties(p);
    }
    // Starts a log of the field's own (the threshold's), to which the
    // factors of one year append.
    void StartLog() {
        std::string mode;
        // Only the side effect of creating the log matters; the mode written into the local string
        // is discarded.
        m_field->CalcP2O5ModeFromPET(mode);
    }
    // Returns an empty list while no log exists, as on a new field; blank lines are kept as
    // content, which is why the expected lists below contain empty strings.
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        const CMemLog* log = m_field->GetPIndexMemoryLog();
        for (std::int32_t i = 0; log != nullptr && i < log->GetNumLines(); ++i) {
            if (!IsDecoration(log->GetLine(i))) lines.push_back(log->GetLine(i));
        }
        return lines;
    }
    // Matches whole lines only, not substrings.
    bool LogHas(const std::string& line) const {
        const auto lines = LogLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::string m_values;
    std::unique_ptr<CField> m_field;
};

// A new field has no log until some calculation creates it, and with distance and buffer left at
// their defaults both delivery factors are 1.
TEST_F(PIndexTest, ANewFieldHasFullDeliveryAndDefaultPractices) {
    const PIndexProperties p = m_field->GetPIndexProperties();
    EXPECT_EQ(p.cropConPracticeFlags, "None");
    EXPECT_EQ(p.pastureConPractices, 5);
    EXPECT_EQ(p.pIndexMethod, 0);
    EXPECT_EQ(m_field->GetPIndexMemoryLog(), nullptr);

    m_field->AddSoil("51B", 100);
    AddCrop("Corn (grain)", 2010, "Spring", 2010, "Fall");
    AddSoilTest(20);
    StartLog();
    // ERF and RRF each log their own delivery factor, so both calls are needed for the two lines
    // checked.
    m_field->Indices().CalcERF(2010);
    m_field->Indices().CalcRRF(2010);
    EXPECT_TRUE(LogHas("sediment delivery factor from Table 4 (SDF) = 1"));
    EXPECT_TRUE(LogHas("runoff delivery factor from Table 8 (RDF) = 1"));
    EXPECT_TRUE(LogHas("Land Use = Other"));
}

TEST_F(PIndexTest, DistanceAndBufferGiveTheSmallerDeliveryFactor) {
    m_field->AddSoil("51B", 100);
    AddCrop("Corn (grain)", 2010, "Spring", 2010, "Fall");
    AddSoilTest(20);
    // A distance of 350 ft with a 40 ft buffer brings both the sediment and the runoff delivery
    // factor down to 0.6.
    SetProperties(350, 40, 3);
    StartLog();
    m_field->Indices().CalcERF(2010);
    m_field->Indices().CalcRRF(2010);
    EXPECT_TRUE(LogHas("sediment delivery factor from Table 4 (SDF) = 0.6"));
    EXPECT_TRUE(LogHas("runoff delivery factor from Table 8 (RDF) = 0.6"));
}

// Worked number: with distance and buffer at 0 the SDF is 1, and 20 ppm in this region gives an
// STPF of 510.78, so ERF = 3 * 1 * 510.78 * 0.002 = 3.06468.
TEST_F(PIndexTest, ErosionRiskFactorOfAYearAndItsLogLines) {
    m_field->AddSoil("51B", 100);
    AddCrop("Corn (grain)", 2010, "Spring", 2010, "Fall");
    AddSoilTest(20);
    SetProperties(0, 0, 3);
    StartLog();
    // Counts the lines the threshold calculation already wrote, so only the lines this year's ERF
    // adds are compared.
    const std::size_t before = LogLines().size();
    EXPECT_NEAR(m_field->Indices().CalcERF(2010), 3.06468, 1e-9);
    const auto lines = LogLines();
    const std::vector<std::string> added(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end());
    EXPECT_THAT(added, ElementsAre("", "2010", "", "dist. to Stream (ft) = 0", "riparian buffer width (ft) = 0",
                                   "sediment delivery factor from Table 4 (SDF) = 1", "", "Soil Test P ppm = 20",
                                   "physiographic region = Ridge and Valley", "Land Use = Other",
                                   "sediment total P factor from Table 5 (STPF) = 510.78", "", "erosion = 3",
                                   "ERF = erosion * SDF * STPF * 0.002 = 3.06468"));
}

TEST_F(PIndexTest, SubsurfaceRiskFactorOfAYearAndItsLogLines) {
    m_field->AddSoil("51B", 100);
    AddCrop("Corn (grain)", 2010, "Spring", 2010, "Fall");
    AddSoilTest(20);
    StartLog();
    const std::size_t before = LogLines().size();
    // The expected SRF is rebuilt from the same percolation table (curve number 78, row crops) and
    // the SDRPF line: 0.0096 * 20 - 0.0077 = 0.1843 for 20 ppm.
    const double percolation = PIndex::LookupPercolation("Central Mountain", 78, PIndex::kPICatRowCrops);
    const double sdrpf = 0.0096 * 20 - 0.0077;
    const double srf = CFieldTestAccess::CalcSRF(*m_field, 2010);
    // The single series has an STDF of 0.3, so SRF = percolation * 0.3 * 0.1843 * 0.22651.
    EXPECT_NEAR(srf, 0.3 * percolation * sdrpf * 0.22651, 1e-12);
    // Expected log text goes through the same number formatting as the code, so the rounding in
    // the text matches.
    const auto n = [](double v) { return TextFormat::NumberToText(v); };
    const auto lines = LogLines();
    const std::vector<std::string> added(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end());
    EXPECT_THAT(added, ElementsAre("", "2010", "", "soil test JQ P ppm = 20", "physiographic region = Ridge and Valley",
                                   "subsurface DRP factor from Table 17 (SDRPF) = " + n(sdrpf), "", "MUSYM: 51B",
                                   "% of field = 100", "hydrologic group = B", "crop type = Row Crops",
                                   "runoff curve No. from Table 6 = 78", "Climatic Zone = Central Mountain",
                                   "Percolation from Tables 12-15 = " + n(percolation), "",
                                   "Avg. Percolation over all soils = " + n(percolation), "", "MUSYM: 51B", "",
                                   "Soil Series: Lachmoor(100% of MU)",
                                   "soil texture/drainage factor (STDF) for soil series from Table A.3 = 0.3", "",
                                   "Average STDF over all series in MU = 0.3", "", "Average STDF over all soils = 0.3",
                                   "SRF = percolation * STDF * SDRPF * 0.22651 = " + n(srf)));
}

// A test dated spring 2011 comes after 2010's winter and is not used for 2010, so ERF throws
// instead of computing.
TEST_F(PIndexTest, AYearNeedsASoilTestByItsWinter) {
    m_field->AddSoil("51B", 100);
    AddCrop("Corn (grain)", 2010, "Spring", 2010, "Fall");
    AddSoilTest(20, 2011, "Spring");
    StartLog();
    EXPECT_EQ(MessageOf([&] { m_field->Indices().CalcERF(2010); }),
              "There must be soil test data for year 2010 to calculate the P-Index");
}

// A winter 2010 test counts for 2010; erosion is left at its default, which makes ERF 0, yet the
// ppm is still logged.
TEST_F(PIndexTest, ATestDatedWinterCountsForItsYear) {
    m_field->AddSoil("51B", 100);
    AddCrop("Corn (grain)", 2010, "Spring", 2010, "Fall");
    AddSoilTest(20, 2010, "Winter");
    StartLog();
    EXPECT_NEAR(m_field->Indices().CalcERF(2010), 0, 1e-12);
    EXPECT_TRUE(LogHas("Soil Test P ppm = 20"));
}

// With no soils the average percolation is logged as 0 before the STDF step throws; the message
// names the field by the ids given in SetUp.
TEST_F(PIndexTest, AFieldWithoutSoilsHasNoPercolationAndFailsAtItsSTDF) {
    AddCrop("Corn (grain)", 2010, "Spring", 2010, "Fall");
    AddSoilTest(20);
    StartLog();
    EXPECT_EQ(MessageOf([&] { CFieldTestAccess::CalcSRF(*m_field, 2010); }), "No soils defined for T:F");
    EXPECT_TRUE(LogHas("Avg. Percolation over all soils = 0"));
}

// One parameter set: the crops planted in 2010 and the category expected for 2010.
struct CategoryCase {
    const char* name;
    std::vector<std::array<const char*, 3>> crops;  // name, plant season 2010, harvest season
    std::int32_t category;
};

class PICropCategoryTest : public PIndexTest, public testing::WithParamInterface<CategoryCase> {};

TEST_P(PICropCategoryTest, CategoryOfTheYear) {
    for (const auto& [name, plant, harvest] : GetParam().crops) {
        // A leading "+" marks a harvest in 2011; harvest + 1 skips that character by pointer
        // arithmetic on the C string.
        const bool nextYear = std::string(harvest).starts_with("+");
        AddCrop(name, 2010, plant, nextYear ? 2011 : 2010, nextYear ? harvest + 1 : harvest);
    }
    EXPECT_EQ(m_field->Indices().GetPICropCategory(2010), GetParam().category);
}

// Each case's name becomes the suffix of its generated test name.
INSTANTIATE_TEST_SUITE_P(
    Years, PICropCategoryTest,
    testing::Values(CategoryCase{"NoCrops", {}, PIndex::kPICatFallow},
                    // Fallow crops alone make a fallow year.
                    CategoryCase{"FallowOnly", {{"Fallow", "Spring", "+Spring"}}, PIndex::kPICatFallow},
                    CategoryCase{"CornAndSmallGrain",
                                 {{"Corn (grain)", "Spring", "Fall"}, {"Wheat (grain)", "Fall", "+Summer"}},
                                 PIndex::kPICatRowCropSmallGrainRotation},
                    CategoryCase{"SmallGrainAlone", {{"Wheat (grain)", "Fall", "+Summer"}}, PIndex::kPICatSmallGrains},
                    CategoryCase{"HayAndPasture",
                                 {{"Orchard grass (hay), maint.", "Spring", "Summer"},
                                  {"Bermudagrass pasture, maint.", "Summer", "+Spring"}},
                                 PIndex::kPICatPasture}),
    [](const auto& info) { return std::string(info.param.name); });

// Screening needs no crop: a soil test of 40 ppm is below 55 and gives N-based, and the log ends
// with that verdict.
TEST_F(PIndexTest, ScreeningBelow55EndsTheLogWithNBased) {
    m_field->AddSoil("51B", 100);
    AddSoilTest(40);
    EXPECT_EQ(m_field->PIScreen(), PIndex::kScreenNBased);
    EXPECT_THAT(LogLines(), testing::Contains("Table 5-1 Screening Criteria"));
    EXPECT_EQ(LogLines().back(), "Therefore N-based");

    // No index is computed on the way to the mode.
    SetProperties(0, 0, 3, 1);
    m_field->UpdateP2O5RemovalMode();
    EXPECT_EQ(m_field->GetP2O5RemovalMode(), "N-based");
    EXPECT_FALSE(LogHas("P-Index Calculations"));
    EXPECT_EQ(LogLines().back(), "Therefore N-based");
}

// With no soils or crops, 525 ppm at the region's threshold makes the mode Zero-P from the
// screening alone.
TEST_F(PIndexTest, ScreeningAtTheRegionalThresholdAllowsNoPhosphorus) {
    AddSoilTest(525);
    SetProperties(0, 0, 3, 1);
    m_field->UpdateP2O5RemovalMode();
    EXPECT_EQ(m_field->GetP2O5RemovalMode(), "Zero-P");
    EXPECT_EQ(LogLines().back(), "Therefore No P applications allowed");
}

// Boundaries: 30 is still N-based and anything just above it is P-based(1.5); 60 is still
// P-based(1.5), 100 is P-based(1.0), and anything above 100 is Zero-P.
TEST_F(PIndexTest, ModeOfAnIndex) {
    EXPECT_EQ(CFieldTestAccess::PIndexToMode(30), "N-based");
    EXPECT_EQ(CFieldTestAccess::PIndexToMode(30.01), "P-based(1.5)");
    EXPECT_EQ(CFieldTestAccess::PIndexToMode(60), "P-based(1.5)");
    EXPECT_EQ(CFieldTestAccess::PIndexToMode(100), "P-based(1.0)");
    EXPECT_EQ(CFieldTestAccess::PIndexToMode(100.01), "Zero-P");
}

// 200 ppm is neither below 55 nor at the region's limit, so method 1 computes the average index
// and takes the mode from it; the log starts with the index section and ends with the formula
// line.
TEST_F(PIndexTest, AFieldOnTheIndexTakesItsModeFromTheAverageIndex) {
    m_field->AddSoil("51B", 100);
    AddCrop("Corn (grain)", 2010, "Spring", 2010, "Fall");
    AddSoilTest(200);
    SetProperties(0, 0, 3, 1);
    m_field->UpdateP2O5RemovalMode();

    const double pIndex = m_field->CalcAvgPIndex();
    EXPECT_EQ(m_field->GetP2O5RemovalMode(), CFieldTestAccess::PIndexToMode(pIndex));
    const auto lines = LogLines();
    EXPECT_EQ(lines.front(), "P-Index Calculations");
    EXPECT_EQ(lines.back(), "P-Index = 8.5 * (ERF + RRF + SRF) = " + TextFormat::NumberToText(pIndex));
    EXPECT_TRUE(LogHas("Erosion Risk Factor (ERF)"));
    // With one crop year the average divides by 1 and equals that year's ERF.
    EXPECT_TRUE(LogHas("avg ERF = ERF sum / 1 = " + TextFormat::NumberToText(m_field->Indices().CalcERF(2010))));
    EXPECT_TRUE(LogHas("Runoff Risk Factor (RRF)"));
    EXPECT_TRUE(LogHas("Subsurface Risk Factor (SRF)"));
    EXPECT_TRUE(LogHas("Soil Series: Lachmoor(100% of MU)"));
    EXPECT_TRUE(LogHas("runoff curve No. from Table 6 = 78"));
    EXPECT_TRUE(LogHas("Climatic Zone = Central Mountain"));
}

// No crops means no years: the average divides by 0, and both the logged average and the returned
// index are 0 rather than a failure.
TEST_F(PIndexTest, APlanWithoutCropsAveragesToZero) {
    AddSoilTest(200);
    EXPECT_EQ(m_field->CalcAvgPIndex(), 0);
    EXPECT_TRUE(LogHas("avg ERF = ERF sum / 0 = 0"));
}

// CalcP2O5toFitPI finds the P2O5 amount at which the index built from these inputs reaches
// targetPI; the expected amounts are reference values for these inputs and grow with the target.
TEST_F(PIndexTest, P2O5ThatHoldsTheIndexAtItsTarget) {
    FieldIndices::PIFitInputs in{.avgERF = 0.5,
                                 .RRF0 = 0.3,
                                 .RRFSumOtherYears = 0.4,
                                 .AFDRPF = 0.1,
                                 .avgSRF = 0.2,
                                 .PSC = 0.2,
                                 .MAF = 0.2,
                                 .numYears = 3};
    for (const auto& [target, p2o5] : {std::pair{30.0, 439.8304}, {60.0, 1045.5647}, {100.0, 1853.2104}}) {
        in.targetPI = target;
        // Streaming the target labels any failure with the target that failed.
        EXPECT_NEAR(FieldIndices::CalcP2O5toFitPI(in), p2o5, 1e-4) << target;
    }
}

// The runoff of a map unit without a hydrologic group takes the group of the
// field's predominant soil series, as the percolation does.
TEST_F(PIndexTest, RunoffOfAMapUnitWithoutAGroupUsesThePredominantSeries) {
    // Adds two map units to the county, 59X with the series Stoneback and 60X with a rock outcrop
    // series, each covering its whole unit.
    testsupport::ExecSql(m_values,
                         "INSERT INTO LocationTbl VALUES ('Kestridge', '59X', 'B', 'None', 'None', 'None', 'None', "
                         "'Silt loam', 0, 4, 0.3, 3), ('Kestridge', '60X', 'B', 'None', 'None', 'None', 'None', "
                         "'Silt loam', 0, 4, 0.3, 3);"
                         "INSERT INTO LocationSoilSeriesTbl VALUES ('Kestridge', '59X', 'Stoneback', 1.0), "
                         "('Kestridge', '60X', 'Rock outcrop', 1.0);");
    m_field->AddSoil("59X", 100);
    AddCrop("Corn (grain)", 2010, "Spring", 2010, "Fall");
    AddSoilTest(200);
    StartLog();
    CFieldTestAccess::SoilRunoff(*m_field, 2010);
    // For 59X the runoff logs group C and curve number 85.
    EXPECT_TRUE(LogHas("hydrologic group = C"));
    EXPECT_TRUE(LogHas("curve No. = 85"));

    m_field->RemoveAllSoils();
    m_field->AddSoil("60X", 100);
    // For 60X no group can be found, and the runoff throws with "None" in the message.
    EXPECT_EQ(MessageOf([&] { CFieldTestAccess::SoilRunoff(*m_field, 2010); }), "Invalid hydro group: None");
}

// A clone keeps the delivery settings, the method and the practice flags, but starts without a log
// even though the original has one.
TEST_F(PIndexTest, ACopyKeepsTheSettingsButNotTheLog) {
    SetProperties(350, 40, 3, 1);
    PIndexProperties p = m_field->GetPIndexProperties();
    p.cropConPracticeFlags = "Contour:Strip";
    m_field->SetPIndexProperties(p);
    StartLog();
    const auto copy = m_field->Clone();
    EXPECT_EQ(copy->GetPIndexProperties().cropConPracticeFlags, "Contour:Strip");
    EXPECT_EQ(copy->GetDistToStream(), 350);
    EXPECT_EQ(copy->GetPIndexMethod(), 1);
    EXPECT_EQ(copy->GetPIndexMemoryLog(), nullptr);
}

// Crop practices are colon-separated flags, and the list follows its own order (tillage before
// terraces), not the order in the string.
TEST_F(PIndexTest, ConservationPracticesOfTheFarmReport) {
    PIndexProperties p = m_field->GetPIndexProperties();
    p.cropConPracticeFlags = "Contour:Strip:Terrace:Tillage";
    p.pastureConPractices = 4;
    m_field->SetPIndexProperties(p);
    std::vector<std::string> names;
    std::int32_t count = 0;
    m_field->BuildConservationPracticeList(names, count);
    EXPECT_THAT(names,
                ElementsAre("Contour planting", "Strip cropping", "Conservation tillage (>30% residue)", "Terraces"));
    AddCrop("Orchard grass (hay), maint.", 2010, "Spring", 2011, "Spring");
    // With a hay crop in the rotation the pasture practice is listed as a fifth entry after the
    // four crop practices.
    m_field->BuildConservationPracticeList(names, count);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(names.back(), "Pasture (50%-75% cover)");
}

// No calculation has run, so the dump writes the field id heading and the threshold log itself;
// its lines are joined with CRLF.
TEST_F(PIndexTest, TheReportTabWritesTheHeadingAndTheThresholdLog) {
    AddSoilTest(40);
    TextTarget window;
    m_field->DumpPIMemLog(window);
    EXPECT_THAT(window.written, testing::StartsWith("T: F\r\nPhosphorus Environmental Threshold Calculation\r\n"));
    EXPECT_THAT(window.written, HasSubstr("PET result = N-based\r\n"));
}

// The tab makes the field's calculation itself: a screening that decides the
// mode (soil-test P below 55 ppm, or above the region's limit) is followed by
// the index the farm summary shows, and what ran on the field before (the
// farm summary's index, a screening of the nutrient editor, the threshold of
// the other method) changes nothing.
TEST_F(PIndexTest, TheReportTabShowsTheWholeCalculationWhateverRanBefore) {
    m_field->AddSoil("51B", 100);
    AddCrop("Corn (grain)", 2010, "Spring", 2010, "Fall");
    SetProperties(0, 0, 3, 1);
    // Calculations that write to the same field's log before a dump; each must leave the dump
    // unchanged.
    const std::vector<std::pair<const char*, std::function<void()>>> before = {
        {"the farm summary's index", [&] { m_field->CalcAvgPIndex(); }},
        {"a screening", [&] { m_field->PIScreen(); }},
        {"the threshold",
         [&] {
             std::string mode;
             m_field->CalcP2O5ModeFromPET(mode);
         }},
    };
    struct Case {
        double ppm;
        bool screenedOut;
    };
    // 20 ppm (below 55) and 600 ppm (above the region's limit) are screened out; 100 ppm goes
    // straight to the index.
    for (const Case c : {Case{20, true}, Case{100, false}, Case{600, true}}) {
        SCOPED_TRACE(c.ppm);
        m_field->RemoveAllSoilTests();
        AddSoilTest(c.ppm);
        // A field that no calculation has touched yet.
        auto fresh = m_field->Clone();
        fresh->SetOwner(testsupport::CurrentFarm());
        TextTarget first;
        fresh->DumpPIMemLog(first);
        EXPECT_THAT(first.written, testing::StartsWith("T: F\r\n"));
        // When a screening is written it must come before the index line; when the field is not
        // screened out there must be no screening section.
        const std::size_t screening = first.written.find("Table 5-1 Screening Criteria\r\n");
        const std::size_t index = first.written.find("P-Index = 8.5 * (ERF + RRF + SRF) = ");
        EXPECT_NE(index, std::string::npos);
        if (c.screenedOut) {
            EXPECT_LT(screening, index);
        } else {
            EXPECT_EQ(screening, std::string::npos);
        }
        // Each earlier calculation runs on the original field, and its dump must then match the
        // fresh clone's dump exactly.
        for (const auto& [what, run] : before) {
            SCOPED_TRACE(what);
            run();
            TextTarget again;
            m_field->DumpPIMemLog(again);
            EXPECT_EQ(again.written, first.written);
        }
    }
}

TEST_F(PIndexTest, TheIndexLimitsAManureApplication) {
    auto storage = std::make_unique<CManureStorage>();
    // A manure storage with one manure test is added to the farm so the application below can name
    // "Pit" as its source.
    storage->SetData({"Pit", "Pit", "Dry", 100, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 0, 0, "Dairy", 0});
    storage->AddManureTest(2005, "Spring", 10, 4, 8, 8);
    Globals::g_curPlan->GetFarm().AddAnimalManure(std::move(storage));
    m_field->AddSoil("51B", 100);
    AddCrop("Corn (grain)", 2010, "Spring", 2010, "Fall");
    AddSoilTest(100);

    // A modest index leaves room: the target P2O5 is a whole number.
    SetProperties(0, 0, 1, 1);
    const double amount =
        m_field->CalcMaxManureOrBioAmtBasedOnPI("Pit", 2010, "Spring", "Incorporated within 24 hours");
    // Erosion 1 and 100 ppm leave a positive amount, and the index sections in the log show the
    // index was computed to reach it.
    EXPECT_GT(amount, 0);
    EXPECT_NEAR(amount * 8, std::round(amount * 8), 1e-9);
    EXPECT_TRUE(LogHas("Erosion Risk Factor (ERF)"));

    // An index far above its limits allows nothing.
    SetProperties(0, 0, 500, 1);
    // With erosion 500 nothing can be applied, and the amount is exactly 0.
    EXPECT_EQ(m_field->CalcMaxManureOrBioAmtBasedOnPI("Pit", 2010, "Spring", "Incorporated within 24 hours"), 0);
}

}  // namespace
