/*
 * Tests the farm summary that Reports::ShowFarmSummary writes from the fixture plan, matching its
 * plain text section by section. SetOptions turns the farm's five display options on or off
 * together through its user-entered data. AddFullField builds one field with soil, a test, lime,
 * two crops and site answers, so the same field can be compared with every option off and with
 * every option on. TearDown clears the global narratives some tests set before the base fixture
 * tears down.
 */
#include "ReportPlanTest.h"
#include "support/Failures.h"

#include "core/TextFormat.h"
#include "field/ValuesYields.h"
#include "plan/Narrative.h"
#include "reports/FarmReport.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::Not;

namespace {

class FarmReportTest : public ReportPlanTest {
protected:
    void TearDown() override {
        // Narratives are global, so they are emptied here; otherwise a field story set in one test
        // could appear in the next.
        Globals::g_narratives.clear();
        ReportPlanTest::TearDown();
    }

    void SetOptions(bool on) {
        // The options are changed on a copy of the farm data and written back whole; all five
        // flags always get the same value.
        FarmData data = Farm().GetData();
        data.showSoils = data.showCrops = data.showWarnings = data.showNarratives = data.showSoilLoss = on;
        Farm().SetUserEnteredData(data);
    }

    // A field on map unit 4B with a test, lime and two crops: corn at its
    // standard yield, and no-till wheat whose yield was changed.
    CField& AddFullField() {
        AddTract("North", "T-77");
        CField& field = AddField("North", "F1", 12.5, "F-9");
        field.AddSoil("4B", 100);
        AddTest(field, 2005, "Fall", "Jarquell", 6.25, 45, 150);
        field.AddLimeApplication(2006, "Winter", 1.5, false);
        CCrop corn;
        corn.SetData({2005, "Spring", 2005, "Fall", "Corn (grain)", "Tilled", 0, 0, 0, 0, 0, false});
        // The standard yield is computed from a throwaway crop before the rotation holds any crop.
        // The corn below can then be added at exactly that yield, and its row carries no mark.
        const double standard = Globals::CalcStandardYield(field, corn);
        field.Rotation().AddSingleCrop(
            {{2005, "Spring", 2005, "Fall", "Corn (grain)", "Tilled", standard, 150, 0, 60, 0, false}, 0});
        // The wheat's yield of 1 differs from its standard yield. In the option-on test this row
        // shows "1.0 *" and "no till required".
        field.Rotation().AddSingleCrop(
            {{2006, "Fall", 2007, "Summer", "Wheat (grain)", "No Till", 1, 90, 0, 40, 0, true}, 0});
        // The fixture's site map, keyed by field name, supplies the practices, buffer width,
        // stream distance, warnings and erosion values that the report prints for this field.
        site["F1"].practices = {"Contour planting", "Terraces"};
        site["F1"].riparianWidth = 35.4;
        site["F1"].distToStream = 300;
        site["F1"].warnings = {"Environmentally Sensitive Soils due to: ", "High leaching."};
        // With soil loss shown, these values print as %slope 2.5, Slope Len 72.6, R factor 200.0,
        // K factor 0.3, T factor 3.0, P factor 1.0, Cmax 0.123 and Erosion 2.74. So 0.12345 is cut
        // to three decimals and 2.73915 to two.
        site["F1"].erosion = {2.5, 72.6, 1, 0.1, 200, 0.3, 3, 1, 0.12345, 2.73915};
        return field;
    }
};

}  // namespace

TEST_F(FarmReportTest, HeaderBlockTitleAt14PointThenPlanAndFarm) {
    AddTract("North");
    AddField("North", "F1");
    Reports::ShowFarmSummary(Plan(), window);
    const auto snapshot = window.Snapshot();
    // std::get throws if the first block is a table rather than a paragraph, which fails the test
    // before any run is read.
    const auto& title = std::get<RichText::Paragraph>(snapshot.blocks.at(0));
    ASSERT_FALSE(title.runs.empty());
    EXPECT_EQ(title.runs[0].text, "Farm Summary Report");
    EXPECT_EQ(title.runs[0].format.pointSize, 14);
    EXPECT_TRUE(title.runs[0].format.bold);
    EXPECT_EQ(title.alignment, RichText::Alignment::Center);
    // The text of the header block is in the golden file of the fixture plan.
    EXPECT_EQ(window.CursorPosition(), 0);
}

TEST_F(FarmReportTest, WithEveryOptionOffAFieldHasItsSummaryAndSoilTestsOnly) {
    CField& field = AddFullField();
    Globals::SetNarrativeText(4, "{\\rtf1\\ansi Field story\\par}");
    field.SetNarrativeId(4);
    SetOptions(false);
    Reports::ShowFarmSummary(Plan(), window);
    const std::string text = Text();
    // Every option is off, yet this block still shows. The riparian width of 35.4 prints as a
    // whole 35 ft, and total acres (13.50) differ from the 12.5 usable acres passed in.
    EXPECT_THAT(text, HasSubstr("Field Name: \t          F1\n"
                                "Total Acres: \t13.50\tUsable Acres: \t12.50\n"
                                "FSA Number: \tF-9\nTract: \t\tNorth       \nLocation: \t\tTidemoor    \n"
                                "Slope Class: \tB\tHydrologic Group: \tB\n\n\n"
                                "Riparian buffer width: 35 ft\nDistance to stream: 300 ft\n\n"
                                "Conservation Practices:\nContour planting\nTerraces\n\n"
                                "P-Index Summary\nN-based\n"
                                "Phosphorus Limit method: Phosphorus Environmental Threshold (PET) method\n"));
    EXPECT_THAT(text, HasSubstr("\nSoil Test Results: \nDATE\t\tPH\tP\t\t\t\tK\t\t\t\tLab\n"
                                "Fa-2005 \t6.3\tM(45 P lbs/acre)\t\tH(150 K lbs/acre)\t\tJarquell\n\n"
                                "MOST RECENT LIME:\tWinter-2006 1.5 tons/acre\n\n\n"));
    // Each of these headings belongs to an option that is now off. Streaming the string names
    // whichever one still appeared.
    for (const char* absent :
         {"Soils: ", "Field Warnings", "Crop Rotation", "%slope", "Field Narrative", "P-Index value"}) {
        EXPECT_THAT(text, Not(HasSubstr(absent))) << absent;
    }
    EXPECT_EQ(stub.pIndexCalls, 0);  // the threshold method computes no index
}

TEST_F(FarmReportTest, EveryOptionOnAddsSoilLossSoilsWarningsAndRotation) {
    CField& field = AddFullField();
    Globals::SetNarrativeText(4, "{\\rtf1\\ansi Field story\\par}");
    field.SetNarrativeId(4);
    SetOptions(true);
    Reports::ShowFarmSummary(Plan(), window);
    const std::string text = Text();
    EXPECT_THAT(text, HasSubstr("Field Narrative: \nField story\n"));
    EXPECT_THAT(text, Not(HasSubstr("Tract Narrative")));  // the tract's narrative is empty
    // The soil loss lines come right before the soil test results, so this one match also checks
    // their order.
    EXPECT_THAT(text, HasSubstr("\n%slope: 2.5\tSlope Len: 72.6\tR factor: 200.0\tK factor: 0.3\n"
                                "T factor: 3.0\tP factor: 1.0\tCmax: 0.123\tErosion: 2.74 tons/acre\n\n\n"
                                "Soil Test Results: "));
    EXPECT_THAT(text, HasSubstr("Soils: \n\tPERCENT\tSYMBOL\tSOIL SERIES\n\t100\t\t4B\tTullamer Brackwell \n\n"));
    EXPECT_THAT(text, HasSubstr("Field Warnings: \nEnvironmentally Sensitive Soils due to: \n\nHigh leaching.\n\n\n"));
    EXPECT_THAT(text, HasSubstr("Crop Rotation: \nPLANTED\tYIELD\t\t\tCROP NAME\n2005-Sp\t"));
    EXPECT_THAT(text, HasSubstr("  bu\t\tCorn (grain) - Tilled\t\n"));  // no mark at the standard yield
    EXPECT_THAT(text, HasSubstr("2006-Fa\t1.0 * bu\t\tWheat (grain) - No Till\tno till required\n"));
}

// The crop dialog keeps a calculated yield to two decimals: a crop at its
// standard yield so kept, or at the standard yield itself, carries no mark;
// a yield the planner typed does.
TEST_F(FarmReportTest, OnlyAYieldThePlannerChangedIsMarked) {
    AddTract("North");
    CField& field = AddField("North", "F1");
    field.AddSoil("4B", 37.17);
    SetOptions(true);
    CCrop corn;
    corn.SetData({2005, "Spring", 2005, "Fall", "Corn (grain)", "Tilled", 0, 0, 0, 0, 0, false});
    const double standard = Globals::CalcStandardYield(field, corn);
    // "##0.##" keeps at most two decimals, the precision the comment above gives for the crop
    // dialog.
    const std::string kept = TextFormat::Format(standard, "##0.##");
    ASSERT_NE(TextFormat::NumberToText(standard), kept) << "a standard yield of more than two decimals";
    // One hundredth above the kept value, so this yield differs from the standard even after
    // rounding to two decimals.
    const double typed = TextFormat::TextToDouble(kept) + 0.01;
    struct Case {
        std::int32_t year;
        double yield;
        const char* mark;
    };
    // Each case gets its own year, so its row can be found by the "year-Sp" prefix.
    const Case cases[] = {{2005, TextFormat::TextToDouble(kept), ""}, {2006, standard, ""}, {2007, typed, "*"}};
    for (const Case& c : cases) {
        field.Rotation().AddSingleCrop(
            {{c.year, "Spring", c.year, "Fall", "Corn (grain)", "Tilled", c.yield, 150, 0, 60, 0, false}, 0});
    }
    Reports::ShowFarmSummary(Plan(), window);
    const std::string text = Text();
    for (const Case& c : cases) {
        // The expected yield prints with one decimal, so the kept case and the standard case show
        // the same number; only the mark separates a typed yield. An empty mark leaves two spaces
        // before "bu".
        EXPECT_THAT(text, HasSubstr(std::to_string(c.year) + "-Sp\t" + TextFormat::Format(c.yield, "###0.0") + " " +
                                    c.mark + " bu\t\tCorn (grain) - Tilled\t\n"))
            << c.year;
    }
}

TEST_F(FarmReportTest, FieldWithoutTestsAndAnUnknownLaboratory) {
    AddTract("North");
    // A field with no tests gets a "[NO TEST]" row; with no lime and no practices, those sections
    // are left out.
    AddField("North", "Bare");
    CField& odd = AddField("North", "Odd");
    AddTest(odd, 2005, "Spring", "Jarquell", 6, 45, 150);
    // A lab name the report does not know.
    AddTest(odd, 2006, "Spring", "Mystery Lab", 6, 12, 80);
    Reports::ShowFarmSummary(Plan(), window);
    const std::string text = Text();
    EXPECT_THAT(text, HasSubstr("Lab\n\t[NO TEST]\t\t\t\n\n\n"));
    EXPECT_THAT(text, Not(HasSubstr("MOST RECENT LIME")));
    EXPECT_THAT(text, Not(HasSubstr("Conservation Practices")));
    // The unknown laboratory's values carry no units, not the previous test's.
    EXPECT_THAT(text, HasSubstr("Sp-2006 \t6.0\tM(12 )  \t\tH(80 )  \t\tMystery Lab\n"));
}

TEST_F(FarmReportTest, TractWithoutFieldsAndLongFieldName) {
    AddTract("Empty");
    AddTract("North");
    AddField("North", "A very long field name");
    Reports::ShowFarmSummary(Plan(), window);
    const std::string text = Text();
    // An empty tract still prints its name, FSA number and location, then a blank line before the
    // next tract.
    EXPECT_THAT(text, HasSubstr("Tract Name: \tEmpty\nFSA Number: \tFSA Empty\nLocation: \t\tTidemoor\n\n"
                                "Tract Name: \tNorth"));
    EXPECT_THAT(text, HasSubstr("Field Name: \tA very long field name\n"));
}

TEST_F(FarmReportTest, FieldModelAnswersTheSiteQuestions) {
    Reports::InstallFieldSiteQueries(nullptr);  // the field model's own answers
    SetOptions(true);
    AddTract("North");
    AddField("North", "F1").AddSoil("4B", 100);
    Reports::ShowFarmSummary(Plan(), window);
    // Hydrologic Group is matched only up to its tab, because here its value comes from the field
    // model rather than from fixed site answers.
    EXPECT_THAT(Text(), HasSubstr("Slope Class: \tB\tHydrologic Group: \t"));
    EXPECT_THAT(Text(), HasSubstr("Soils: \n\tPERCENT\tSYMBOL\tSOIL SERIES\n\t100\t\t4B\tTullamer Brackwell \n"));
}
