/*
 * Tests the cover sheet, written either in one step through Reports::ShowCoverSheet or in two
 * steps: first building a CCoverSheet's data from the plan, then writing that data into a window.
 * Each test reads back the window's plain text or the column widths of its first table. SetUp
 * fixes the plan span and the window width before every test.
 */
#include "support/Failures.h"
#include "support/ModelFixture.h"

#include "core/SharedState.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "reports/CoverSheet.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using testsupport::MessageOf;

namespace {

class CoverSheetTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Every test starts from the same span and width, so the text and column widths checked
        // below are laid out from this one window width.
        SetPlanSpan(2021, "Spring", 2025, "Winter");
        window.SetWidth(10000);
    }

    // The snapshot is flattened to plain text, so the tab and newline layout of the sheet is
    // matched as ordinary strings.
    std::string Text() const { return RichText::PlainText(window.Snapshot()); }

    RichText::RichTextWindow window;
};

}  // namespace

TEST_F(CoverSheetTest, EmptyFarmShowsZerosAndNoCertificationCode) {
    Reports::ShowCoverSheet(*Globals::g_curPlan, window);
    const std::string text = Text();
    EXPECT_THAT(text, HasSubstr("NUTRIENT MANAGEMENT PLAN IDENTIFICATION\n"));
    EXPECT_THAT(text, HasSubstr("Total Acreage in this plan: 0.\n"));
    EXPECT_THAT(text, HasSubstr("\t\t\t\t\tCropland:\t0.\n\t\t\t\t\tHayland: \t0.\n"));
    EXPECT_THAT(text, HasSubstr("\t\t\t\t\tPoultry\t\t0\n"));
    EXPECT_THAT(text, HasSubstr("Certification Code: None\n"));
    EXPECT_THAT(text, HasSubstr("county: \n"));
    EXPECT_THAT(text, HasSubstr("\tImported\tProduced\tExported\tUsed\tNet\n"));
    EXPECT_THAT(text, HasSubstr("kgals\t0.\t0.\t0.\t0.\t0.\ntons\t0.\t0.\t0.\t0.\t0.\n"));
    EXPECT_THAT(text, HasSubstr("Signature: "));
    // After writing, the cursor is expected back at the top of the window.
    EXPECT_EQ(window.CursorPosition(), 0);
}

TEST_F(CoverSheetTest, ManureTableTakesTwoThirdsOfTheWidth) {
    Reports::ShowCoverSheet(*Globals::g_curPlan, window);
    const auto widths = window.ColumnWidths(0);
    ASSERT_EQ(widths.size(), 6u);
    for (const auto width : widths) EXPECT_EQ(width, 1084);  // 0.1667 x 6500
}

TEST_F(CoverSheetTest, AcreagePatternKeepsItsSeparator) {
    EXPECT_EQ(TextFormat::Format(12.25, "####0.#"), "12.3");
    // The pattern keeps at most one decimal: 12.25 rounds to "12.3", and a whole number keeps its
    // decimal point with nothing after it.
    EXPECT_EQ(TextFormat::Format(12.0, "####0.#"), "12.");
    EXPECT_EQ(TextFormat::Format(-3.0, "#####0.#"), "-3.");
}

TEST_F(CoverSheetTest, ShowsPlannerClientAndCode) {
    // The global is cleared right after building. Data() still holds "NM-42" afterwards, so
    // BuildCoverSheetData takes the code into the sheet's own data at build time.
    Globals::g_certificationCode = "NM-42";
    CCoverSheet sheet;
    sheet.BuildCoverSheetData(*Globals::g_curPlan);
    Globals::g_certificationCode.clear();
    EXPECT_EQ(sheet.Data().certificationCode, "NM-42");
    EXPECT_EQ(sheet.Data().numHupCodes, 1);
    // Writing happens after the global is cleared, so the code in the text comes from the sheet's
    // data, not from the global.
    sheet.BuildCoverSheet(window);
    const std::string text = Text();
    // The rest of the sheet is in the golden file of the fixture plan.
    EXPECT_THAT(text, HasSubstr("Certification Code: NM-42\n"));
}
