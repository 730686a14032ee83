/*
 * Tests a field's environmental sensitivity checks and the crop warnings drawn from its soils,
 * slopes, site flags and fertilizer applications. SetUp inserts two map units of one series each
 * into the values database under one county, one prone to leaching and one not, and builds a field
 * there; other tests build fields in other counties through NewField. Results are checked as
 * reason lists, risk codes and warning texts fetched by key from the values database.
 */
#include "FieldTestAccess.h"
#include "support/Failures.h"
#include "support/ModelFixture.h"
#include "support/SqlFixture.h"

#include "core/SharedState.h"
#include "field/Field.h"
#include "refdata/Values.h"
#include "refdata/ValuesDb.h"

#include <gmock/gmock.h>

#include <filesystem>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Leads any non-empty reason list, followed by each reason in turn.
constexpr const char* kHeading = "Environmentally Sensitive Soils due to: ";
constexpr const char* kLeaching = "Soils with potential for leaching based on soil texture or excessive drainage";

class SensitivityTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Map units of one series each: a leaching-prone one and an
        // unremarkable one (management group AA).
        testsupport::ExecSql((std::filesystem::path(Globals::g_tilvarDataPath) / "Values.mdb").string(),
                             "INSERT INTO LocationTbl VALUES "
                             "('Tidemoor', '98L', 'A', 'None', 'None', 'None', 'A', 'Sand', 0, 1, 0.15, 5), "
                             "('Tidemoor', '97T', 'A', 'None', 'None', 'None', 'B', 'Loam', 0, 1, 0.24, 5);"
                             "INSERT INTO LocationTextureTbl VALUES ('Tidemoor', '98L', 'Sand'), "
                             "('Tidemoor', '97T', 'Loam');"
                             "INSERT INTO LocationSoilSeriesTbl VALUES ('Tidemoor', '98L', 'Sandhove', 1.0), "
                             "('Tidemoor', '97T', 'Tullamer', 1.0);");
        SetPlanSpan(2010, "Spring", 2011, "Winter");
        m_field = NewField("Tidemoor");
    }
    // Static so that a test can build extra fields in other counties next to the fixture's own.
    static std::unique_ptr<CField> NewField(const std::string& county) {
        auto field = std::make_unique<CField>();
        field->SetOwner(testsupport::CurrentFarm());
        field->InitNewFieldData("Home Farm", "2010 Plan", "F", "T", county,
                                {"Dairy/Beef", 0, "rare (0-1x)", 0, 0, 0, 0});
        return field;
    }
    // Changes only the four site flags and writes the data back, leaving every other value as it
    // was.
    void SetFlags(bool drained, bool sinkHoles, bool floodPlain, bool irrigated = false) {
        FieldData data = m_field->GetData();
        data.artificiallyDrained = drained;
        data.sinkHoles = sinkHoles;
        data.floodPlain = floodPlain;
        data.irrigated = irrigated;
        m_field->SetData(data);
    }
    void AddCrop(const std::string& name, std::int32_t plantYear, const std::string& plantSeason,
                 std::int32_t harvestYear, const std::string& harvestSeason) {
        m_field->Rotation().AddSingleCrop(
            {{plantYear, plantSeason, harvestYear, harvestSeason, name, "Tilled", 100, 120, 40, 60, 0, false}, 0});
    }
    // Expected warnings come from the same table the code reads, so the tests do not depend on
    // their wording.
    static std::string Warning(const std::string& key) { return Globals::g_valuesDb->GetWarningText(key); }

    std::unique_ptr<CField> m_field;
};

// 33 % of the leaching soil is not enough and 34 % is: the share must exceed a third.
TEST_F(SensitivityTest, ALeachingShareAboveAThirdMakesTheFieldSensitive) {
    m_field->AddSoil("98L", 33);
    m_field->AddSoil("97T", 67);
    FieldSensitivity s;
    std::vector<std::string> reasons;
    std::int32_t count = 0;
    m_field->GetSensitivity(s, reasons, count);
    EXPECT_FALSE(s.sensitive);
    EXPECT_FALSE(s.leaching);
    EXPECT_THAT(reasons, IsEmpty());

    m_field->RemoveAllSoils();
    m_field->AddSoil("98L", 34);
    m_field->AddSoil("97T", 66);
    m_field->GetSensitivity(s, reasons, count);
    EXPECT_TRUE(s.sensitive);
    EXPECT_TRUE(s.leaching);
    EXPECT_FALSE(s.lateralFlow);
    EXPECT_THAT(reasons, ElementsAre(kHeading, kLeaching));
    // The count covers the heading and the one reason.
    EXPECT_EQ(count, 2);
}

// Reasons and risk codes follow the same order: leaching, sink holes, floodplain.
TEST_F(SensitivityTest, SiteFlagsAddTheirReasonsAndRiskCodesInOrder) {
    m_field->AddSoil("98L", 100);
    SetFlags(false, true, true);
    std::vector<std::string> reasons;
    std::int32_t count = 0;
    m_field->CheckWarnings(reasons, count);
    EXPECT_THAT(reasons,
                ElementsAre(kHeading, kLeaching, "Sink holes",
                            "Floodplains as identified by soils prone to frequent flooding in county soil surveys"));
    std::vector<std::int32_t> codes;
    m_field->BuildProdReportRisks(codes, count);
    EXPECT_THAT(codes, ElementsAre(kRiskHighLeaching, kRiskSinkHoles, kRiskFloodPlain));

    // Drains alone are enough.
    m_field->RemoveAllSoils();
    m_field->AddSoil("97T", 100);
    SetFlags(true, false, false);
    // The same vectors are reused, and the shorter results show that each call replaces the
    // earlier ones instead of appending.
    m_field->CheckWarnings(reasons, count);
    EXPECT_THAT(reasons, ElementsAre(kHeading, "Subsurface tile drains"));
    m_field->BuildProdReportRisks(codes, count);
    EXPECT_THAT(codes, ElementsAre(kRiskTileDrains));
}

// 60 % of 21B and 40 % of 24D3 give slope class C, and the 40 % of 24D3 is the share counted above
// 15; a field without soils gets class A and a leaching index of 0.
TEST_F(SensitivityTest, SlopeClassLeachingIndexAndPredominantSeries) {
    auto field = NewField("Quarrystone");
    field->AddSoil("21B", 60);
    field->AddSoil("24D3", 40);
    EXPECT_EQ(field->CalcFieldSlopeInfo(), "C");
    EXPECT_NEAR(field->Indices().GetPctHiSlope(15), 0.4, 1e-12);
    EXPECT_EQ(NewField("Quarrystone")->CalcFieldSlopeInfo(), "A");
    EXPECT_EQ(NewField("Quarrystone")->CalcAvgLeachingIndex(), 0);

    // Wickmarsh covers 7.5 % through 1A and 50 % through 12A.
    m_field->AddSoil("1A", 50);
    m_field->AddSoil("12A", 50);
    // Wickmarsh's 7.5 + 50 = 57.5 % makes it the predominant series; a field without soils gives
    // an empty name.
    EXPECT_EQ(m_field->GetPredominantSoilSeries(), "Wickmarsh");
    EXPECT_EQ(NewField("Tidemoor")->GetPredominantSoilSeries(), "");
}

// The group with the nearest value is chosen: at 15.5 and at 10.5 the distances tie at 2.5, and
// the group with the higher value (A, then B) wins.
TEST_F(SensitivityTest, HydrologicGroupNearestTheLeachingIndex) {
    // Tidemoor: A 18, B 13, C 8, D 4.
    EXPECT_EQ(Values::ConvertLIToHydroGroup(15.5, "Tidemoor"), "A");
    EXPECT_EQ(Values::ConvertLIToHydroGroup(10.5, "Tidemoor"), "B");
    EXPECT_EQ(Values::ConvertLIToHydroGroup(1, "Tidemoor"), "D");
}

// Two applications of 10 in 2010 raise no warning; adding 1 more in 2010 and 30 in 2011 raises the
// split-application warning, listed once.
TEST_F(SensitivityTest, BermudagrassHayWarnsAboveTwentyPoundsOfCommercialN) {
    AddCrop("Bermudagrass (hay), maint.", 2010, "Spring", 2011, "Spring");
    AddCrop("Bermudagrass (hay), maint.", 2011, "Spring", 2012, "Spring");
    m_field->AddCommercialApp(2010, "Spring", "Broadcast", 10, 0, 0);
    m_field->AddCommercialApp(2010, "Summer", "Broadcast", 10, 0, 0);
    EXPECT_THAT(CFieldTestAccess::BGWarnings(*m_field), IsEmpty());

    m_field->AddCommercialApp(2010, "Fall", "Broadcast", 1, 0, 0);
    m_field->AddCommercialApp(2011, "Spring", "Broadcast", 30, 0, 0);
    EXPECT_THAT(CFieldTestAccess::BGWarnings(*m_field), ElementsAre(Warning("BGHaySplitApp")));
}

TEST_F(SensitivityTest, SmallGrainAndCornSoilWarnings) {
    // 7A is Brackwell (group C) at 80 % and Wickmarsh (P) at 20 %.
    AddCrop("Wheat (grain)", 2010, "Fall", 2011, "Summer");
    AddCrop("Corn (grain)", 2011, "Summer", 2011, "Fall");
    m_field->AddSoil("7A", 32.9);
    m_field->AddSoil("97T", 67.1);
    SetFlags(false, true, false, true);
    // The sink hole and irrigation flags each add a corn warning, in that order.
    EXPECT_THAT(CFieldTestAccess::SmallGrainAndCornWarnings(*m_field),
                ElementsAre(Warning("CornSinkHoles"), Warning("CornIrrigated")));

    m_field->RemoveSoil("97T");
    m_field->RemoveSoil("7A");
    m_field->AddSoil("7A", 33);
    m_field->AddSoil("97T", 67);
    // Raising 7A from 32.9 % to 33 % adds the small-grain wet-soil warning, ahead of the corn
    // warnings.
    EXPECT_THAT(CFieldTestAccess::SmallGrainAndCornWarnings(*m_field),
                ElementsAre(Warning("SGWet"), Warning("CornSinkHoles"), Warning("CornIrrigated")));
}

TEST_F(SensitivityTest, SlopeLeachingAndRowCropWarnings) {
    auto field = NewField("Kestridge");
    field->Rotation().AddSingleCrop(
        {{2010, "Spring", 2010, "Fall", "Corn (grain)", "Tilled", 100, 120, 40, 60, 0, false}, 0});
    field->AddSoil("55E", 20);
    field->AddSoil("58D", 15);
    field->AddSoil("51B", 65);
    // Soil-specific warnings are prefixed with the map unit symbol and a colon; the slope D
    // warning appears and the slope C one does not.
    const auto warnings = CFieldTestAccess::SlopeAndLeachingWarnings(*field);
    EXPECT_THAT(warnings, testing::Contains(Warning("CornSlopeD")));
    EXPECT_THAT(warnings, testing::Not(testing::Contains(Warning("CornSlopeC"))));
    // The rock outcrop and the very channery soil each add one line.
    EXPECT_THAT(warnings, testing::Contains("55E: " + Warning("NoRowCrops")));
    EXPECT_THAT(warnings, testing::Contains("58D: " + Warning("NoRowCrops")));
    EXPECT_THAT(warnings, testing::Not(testing::Contains("51B: " + Warning("NoRowCrops"))));
}

}  // namespace
