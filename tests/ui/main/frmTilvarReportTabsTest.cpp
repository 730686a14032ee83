/*
 * Tests the main window's report tabs. They cover which tabs rebuild when shown, how a failed
 * build is shown and logged, how special-condition templates fill their tab, the order of field
 * logs, and what File > Print sends to the printer. The fixture starts the window and swaps every
 * tab's builder for a stub that counts its calls and writes "screen N" or "print N", so a test can
 * see how often and in which mode each tab was built. Tests that need a real report put back that
 * tab's default builder, and tests that print install a recording printer.
 */
#include "MainWindowFixture.h"
#include "field/Field.h"
#include "plan/CurrentPlan.h"
#include "platform/richtext/ReportPrinter.h"
#include "platform/richtext/RtfReader.h"
#include "reports/RichTextRoutines.h"
#include "support/ModelFixture.h"
#include "support/SamplePlans.h"

#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

// The window started, each tab's report replaced by one that counts its
// builds and writes the count and the mode.
class frmTilvarReportTabsTest : public frmTilvarTest {
protected:
    void SetUp() override {
        frmTilvarTest::SetUp();
        // ASSERT stops the test if start-up fails, so no builder is ever installed on a window
        // that did not start.
        ASSERT_TRUE(Window().StartUp());
        Window().show();
        for (int tab = 0; tab < frmTilvar::kNumReportTabs; ++tab) {
            // The lambda captures the tab index by value, so each tab's stub counts only its own
            // builds.
            Window().SetReportBuilder(tab, [this, tab](CPlan&, RichText::RichTextWindow& window, bool printMode) {
                ++m_builds[static_cast<std::size_t>(tab)];
                // Clearing first keeps only the latest count in the window, so the second screen
                // build leaves exactly "screen 2".
                Globals::ClearTEWindow(window);
                Globals::TEWriteText(window, std::string(printMode ? "print " : "screen ") +
                                                 std::to_string(m_builds[static_cast<std::size_t>(tab)]));
            });
        }
    }

    void TearDown() override {
        // The recording printers are locals of the test bodies and are gone by TearDown, so the
        // hook is reset before the next test can print through it.
        RichText::ReportPrinting::Install(nullptr);
        frmTilvarTest::TearDown();
    }

    // The main tab widget is looked up by its object name, and the result is dereferenced
    // directly.
    QTabWidget& Tabs() { return *Find<QTabWidget>("SSTabMain"); }
    // Selects the tab, passing through another one when it is selected now.
    void Show(int tab) {
        // QTabWidget emits currentChanged only when the index actually changes, so reselecting the
        // current tab would not count as showing it. Moving to tab 1 first (or to tab 0 when 0 is
        // wanted) forces a real change.
        if (Tabs().currentIndex() == tab) Tabs().setCurrentIndex(tab == 0 ? 1 : 0);
        Tabs().setCurrentIndex(tab);
    }
    int Builds(int tab) const { return m_builds[static_cast<std::size_t>(tab)]; }

    // Value-initialized to zero, one count per report tab, indexed by tab number.
    std::array<int, frmTilvar::kNumReportTabs> m_builds{};
};

TEST_F(frmTilvarReportTabsTest, WithNoPlanSelectingATabChangesNothing) {
    // With no current plan, selecting tabs must leave this preset text alone, run no builder and
    // open no dialog.
    for (int tab = 0; tab < frmTilvar::kNumReportTabs; ++tab) Window().ReportWindow(tab).InsertText("as it was");
    for (int tab = 0; tab < frmTilvar::kNumReportTabs; ++tab) {
        Show(tab);
        EXPECT_EQ(Window().CurrentTab(), tab);
    }
    for (int tab = 0; tab < frmTilvar::kNumReportTabs; ++tab) {
        EXPECT_EQ(Builds(tab), 0) << tab;
        EXPECT_EQ(ReportText(tab), "as it was") << tab;
    }
    EXPECT_TRUE(m_dialogs.shown.empty());
}

// Some tabs rebuild every time they are shown, the others only while their
// report is out of date.
TEST_F(frmTilvarReportTabsTest, ATabRebuildsEveryTimeOrOnlyAfterAChange) {
    // A current plan is required for any builder to run.
    Globals::SetNewCurrentPlan(std::make_unique<CPlan>());
    const std::vector<int> everyTime = {ReportTabs::kSoilTests,          ReportTabs::kManureProduction,
                                        ReportTabs::kFarmSummary,        ReportTabs::kSpreadingSummary,
                                        ReportTabs::kPIndexCalculations, ReportTabs::kErosionCalculations};
    // Two passes over every tab. The tabs in everyTime build on each pass, giving 2. The rest
    // build only on the first pass, giving 1, because a build clears their out-of-date mark.
    for (int round = 0; round < 2; ++round) {
        for (int tab = 0; tab < frmTilvar::kNumReportTabs; ++tab) Show(tab);
    }
    for (int tab = 0; tab < frmTilvar::kNumReportTabs; ++tab) {
        // The special conditions tab is filled from the combo box's templates, not from its
        // builder; the check after the loop confirms its builder never ran.
        if (tab == ReportTabs::kSpecialConditions) continue;
        const bool always = std::find(everyTime.begin(), everyTime.end(), tab) != everyTime.end();
        EXPECT_EQ(Builds(tab), always ? 2 : 1) << ReportTabs::Info(tab).caption;
        EXPECT_EQ(ReportText(tab), "screen " + std::to_string(Builds(tab))) << tab;
    }
    // After a change (every report out of date) the cover sheet is written again.
    Globals::MarkAllReportsOutOfDate();
    // Marking every report out of date makes the cover sheet, already built once, build a second
    // time.
    Show(ReportTabs::kCoverSheet);
    EXPECT_EQ(Builds(ReportTabs::kCoverSheet), 2);
    EXPECT_EQ(Builds(ReportTabs::kSpecialConditions), 0);
    EXPECT_TRUE(m_dialogs.shown.empty());
}

TEST_F(frmTilvarReportTabsTest, AFailedRebuildIsShownAndTriedAgainNextTime) {
    Globals::SetNewCurrentPlan(std::make_unique<CPlan>());
    // The builder captures the flag by reference, so the same builder fails on the first show and
    // succeeds on the second.
    bool fail = true;
    Window().SetReportBuilder(ReportTabs::kProductivityReport, [&](CPlan&, RichText::RichTextWindow& window, bool) {
        // The error's message reaches the dialog unchanged, with title "Error" and an exclamation
        // icon. The log line names the window's update procedure instead of the procedure that
        // raised it.
        if (fail) Globals::g_logFile.RaiseRunTimeError("ProdReport.BuildReportData", "A field has no crops.");
        window.InsertText("productivity");
    });
    Show(ReportTabs::kProductivityReport);
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].text, "A field has no crops.");
    EXPECT_EQ(m_dialogs.shown[0].title, "Error");
    EXPECT_EQ(m_dialogs.shown[0].icon, MsgIcon::Exclamation);
    // After a failure the tab stays selected and its report stays out of date, so showing it again
    // retries the build.
    EXPECT_EQ(Tabs().currentIndex(), ReportTabs::kProductivityReport);
    EXPECT_TRUE(Globals::g_reportOutOfDate[Globals::kProductivity]);
    EXPECT_THAT(LogLines(), ::testing::Contains("frmTilvar.UpdateProductivityReport error = A field has no crops."));

    // Once the build succeeds, the report text is written, the out-of-date mark is cleared and no
    // new dialog appears.
    fail = false;
    Show(ReportTabs::kProductivityReport);
    EXPECT_EQ(ReportText(ReportTabs::kProductivityReport), "productivity");
    EXPECT_FALSE(Globals::g_reportOutOfDate[Globals::kProductivity]);
    EXPECT_EQ(m_dialogs.shown.size(), 1u);
}

TEST_F(frmTilvarReportTabsTest, EachSpecialConditionInsertsItsTemplateUnchanged) {
    QComboBox* combo = Find<QComboBox>("cboSpecialCondReport");
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 9);
    // Walking down from the last item means each selection after the first differs from the one
    // before it. The check after the loop shows that none of this needs a plan.
    for (int item = combo->count() - 1; item >= 0; --item) {
        const auto& condition = ReportTabs::SpecialConditions()[static_cast<std::size_t>(item)];
        SCOPED_TRACE(condition.item);
        EXPECT_EQ(combo->itemText(item).toStdString(), condition.item);
        combo->setCurrentIndex(item);
        // The expected text comes from the template file in the data folder, reduced to plain text
        // so that formatting is not compared. The non-empty check stops two empty strings from
        // passing.
        const std::string rtf = testsupport::ReadFileBytes(DataFolder() / condition.templateFile);
        const std::string expected = RichText::PlainText(RichText::ReadRtf(rtf));
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(RichText::PlainText(Window().ReportWindow(ReportTabs::kSpecialConditions).Snapshot()), expected);
    }
    EXPECT_EQ(Globals::g_curPlan, nullptr);
    EXPECT_TRUE(m_dialogs.shown.empty());
}

TEST_F(frmTilvarReportTabsTest, AMissingTemplateIsReportedAndLeavesTheTabEmpty) {
    std::filesystem::remove(DataFolder() / "biosolid_spec_cond.rtf");
    // Item 8 is the entry whose template was just removed; the failure opens one error dialog and
    // leaves the tab empty.
    Find<QComboBox>("cboSpecialCondReport")->setCurrentIndex(8);
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].title, "Error");
    EXPECT_EQ(ReportText(ReportTabs::kSpecialConditions), "");
}

TEST_F(frmTilvarReportTabsTest, TheFarmNarrativeHeadsTheFarmsNarrativeWithItsName) {
    auto plan = std::make_unique<CPlan>();
    // Narrative id 3 links the farm to the RTF stored under that id. The report heads it with the
    // farm's name and then gives the narrative's plain text.
    plan->GetFarm().SetNarrativeId(3);
    Globals::g_curPlan = std::move(plan);
    Globals::SetNarrativeText(3, "{\\rtf1\\ansi The farm lies along the creek.\\par}");
    Globals::MarkAllReportsOutOfDate();
    RichText::RichTextWindow window;
    ReportTabs::BuildFarmNarrativeReport(*Globals::g_curPlan, window, false);
    const RichText::Document document = window.Snapshot();
    EXPECT_EQ(RichText::PlainText(document), "New Farm Narrative\nThe farm lies along the creek.\n");

    // The window's own tab shows it once until the next change.
    Window().SetReportBuilder(ReportTabs::kFarmNarrative, ReportTabs::DefaultBuilder(ReportTabs::kFarmNarrative));
    Show(ReportTabs::kFarmNarrative);
    EXPECT_EQ(ReportText(ReportTabs::kFarmNarrative), "New Farm Narrative\nThe farm lies along the creek.\n");
    // Showing the tab clears the narrative's out-of-date mark, so it is not built again until the
    // next change.
    EXPECT_FALSE(Globals::g_reportOutOfDate[Globals::kFarmNarrative]);
}

TEST_F(frmTilvarReportTabsTest, TheFieldLogsAreWrittenByTractAndTopLevelField) {
    Globals::g_curPlan = std::make_unique<CPlan>();
    CPlan& plan = *Globals::g_curPlan;
    const auto addField = [&](const char* tract, const char* name) {
        return testsupport::SampleField({.farmName = "New Farm",
                                         .planName = "New Plan",
                                         .fieldName = name,
                                         .tractName = tract,
                                         .county = "Brennock"});
    };
    // Tracts are added out of order (T2 before T1), and sorting puts T1 first.
    plan.AddTract("T2", "2", "Brennock", "", "", 0);
    plan.AddTract("T1", "1", "Brennock", "", "", 0);
    plan.SortTractsAndFields();
    auto parent = addField("T1", "F2");
    // "Strip" is a child of F2. The expected visit list has no entry for it, so only top-level
    // fields are written.
    testsupport::AddChildField(*parent, addField("T1", "Strip"));
    plan.AddField(std::move(parent));
    plan.AddField(addField("T1", "F10"));
    plan.AddField(addField("T2", "A"));
    plan.SortTractsAndFields();

    RichText::RichTextWindow window;
    // This earlier text must not survive: the window ends up holding only the field lines.
    window.InsertText("previous plan");
    std::vector<std::string> visited;
    ReportTabs::WriteFieldLogs(plan, window, [&](CField& field, RichText::RichTextWindow& target) {
        visited.push_back(field.GetTractName() + ":" + field.GetFieldName());
        Globals::TEWriteText(target, field.GetFieldName() + "\r\n");
    });
    EXPECT_THAT(visited, ElementsAre("T1:F2", "T1:F10", "T2:A"));
    EXPECT_EQ(RichText::PlainText(window.Snapshot()), "F2\nF10\nA\n");
    // After writing, the cursor is left at position 0, the top of the report.
    EXPECT_EQ(window.CursorPosition(), 0);
}

TEST_F(frmTilvarReportTabsTest, TheErosionAndPIndexTabsShowEachFieldsCalculationLog) {
    Globals::g_curPlan = std::make_unique<CPlan>();
    CPlan& plan = *Globals::g_curPlan;
    plan.AddTract("T1", "1", "Brennock", "", "", 0);
    auto field = testsupport::SampleField(
        {.farmName = "New Farm", .planName = "New Plan", .fieldName = "F1", .tractName = "T1", .county = "Brennock"});
    // A manually entered erosion of 2.5 is expected to appear verbatim in the erosion log.
    field->SetErosion(2.5, 0);
    plan.AddField(std::move(field));
    plan.SortTractsAndFields();

    // The real builders are installed one tab at a time, just before each tab is shown.
    Window().SetReportBuilder(ReportTabs::kErosionCalculations,
                              ReportTabs::DefaultBuilder(ReportTabs::kErosionCalculations));
    Show(ReportTabs::kErosionCalculations);
    EXPECT_THAT(ReportText(ReportTabs::kErosionCalculations),
                testing::AllOf(testing::HasSubstr("Erosion Calculations for  T1: F1"),
                               testing::HasSubstr("Erosion Manually Entered: 2.5")));

    Window().SetReportBuilder(ReportTabs::kPIndexCalculations,
                              ReportTabs::DefaultBuilder(ReportTabs::kPIndexCalculations));
    Show(ReportTabs::kPIndexCalculations);
    // The P index log starts with the tract and field name, then the threshold calculation title.
    EXPECT_THAT(ReportText(ReportTabs::kPIndexCalculations),
                testing::AllOf(testing::StartsWith("T1: F1\nPhosphorus Environmental Threshold Calculation"),
                               testing::HasSubstr("PET result = N-based")));
}

TEST_F(frmTilvarReportTabsTest, PrintUsesEachTabsPaperAndRebuildsTheBalanceSheetInPrintMode) {
    const auto pdf = m_dir.Path() / "printed.pdf";
    RecordingPdfPrinter printer(pdf);
    RichText::ReportPrinting::Install(&printer);
    Globals::SetNewCurrentPlan(std::make_unique<CPlan>());

    // The balance sheet is shown once in screen mode, so its count is 1 before printing.
    Show(ReportTabs::kBalanceSheet);
    ASSERT_EQ(ReportText(ReportTabs::kBalanceSheet), "screen 1");
    // Printing the balance sheet rebuilds it in print mode. That second build gives "print 2" on
    // landscape paper, while the tab keeps "screen 1", so the print build goes to a separate
    // window.
    Trigger("mnuFilePrint");
    ASSERT_EQ(printer.texts.size(), 1u);
    EXPECT_EQ(printer.texts[0], "print 2");
    EXPECT_EQ(printer.orientations[0], QPageLayout::Landscape);
    EXPECT_TRUE(std::filesystem::exists(pdf));
    // The tab keeps its screen-mode text.
    EXPECT_EQ(ReportText(ReportTabs::kBalanceSheet), "screen 1");

    struct Case {
        int tab;
        QPageLayout::Orientation orientation;
    };
    const Case cases[] = {
        {ReportTabs::kFarmSummary, QPageLayout::Landscape},
        {ReportTabs::kPIndexCalculations, QPageLayout::Portrait},
        {ReportTabs::kCoverSheet, QPageLayout::Portrait},
        {ReportTabs::kSoilTests, QPageLayout::Landscape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ReportTabs::Info(c.tab).caption);
        Show(c.tab);
        // The counts are recorded before printing to prove there is exactly one new print job and
        // no new build.
        const std::size_t before = printer.texts.size();
        const int builds = Builds(c.tab);
        Trigger("mnuFilePrint");
        ASSERT_EQ(printer.texts.size(), before + 1);
        EXPECT_EQ(printer.orientations.back(), c.orientation);
        // Printed as the window stands.
        EXPECT_EQ(printer.texts.back(), ReportText(c.tab));
        EXPECT_EQ(Builds(c.tab), builds);
    }
    EXPECT_TRUE(m_dialogs.shown.empty());
}

// File > Print of the two rebuilt tabs goes through the print window: a
// report that fails there is logged under the window's name, with its
// sentence, and nothing prints.
TEST_F(frmTilvarReportTabsTest, PrintOfARebuiltTabGoesThroughThePrintWindow) {
    RecordingPdfPrinter printer(m_dir.Path() / "printed.pdf");
    RichText::ReportPrinting::Install(&printer);
    Globals::SetNewCurrentPlan(std::make_unique<CPlan>());
    const struct {
        int tab;
        std::string procName;
        std::string sentence;
    } cases[] = {
        {ReportTabs::kBalanceSheet, "frmTestWindow.BuildAndPrintJobSheet",
         "There was a problem printing the job sheet"},
        {ReportTabs::kManureProduction, "frmTestWindow.BuildAndPrintManureProdReport",
         "There was a problem printing the manure production report"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.procName);
        // The stub throws only in print mode, so showing the tab succeeds and only printing fails.
        Window().SetReportBuilder(c.tab, [](CPlan&, RichText::RichTextWindow&, bool printMode) {
            if (printMode) throw std::runtime_error("out of paper");
        });
        Show(c.tab);
        // Dialogs from showing the tab are cleared, so only the print error is counted.
        m_dialogs.shown.clear();
        Trigger("mnuFilePrint");
        ASSERT_EQ(m_dialogs.shown.size(), 1u);
        // The dialog joins the report's sentence and the exception text with ": ". The log line
        // uses the print window's procedure name.
        EXPECT_EQ(m_dialogs.shown[0].text, c.sentence + ": out of paper");
        EXPECT_EQ(m_dialogs.shown[0].title, "Error");
        EXPECT_THAT(LogLines(), ::testing::Contains(c.procName + " error = out of paper"));
    }
    EXPECT_TRUE(printer.texts.empty());
}

TEST_F(frmTilvarReportTabsTest, PrintingARebuiltReportWithoutAPlanFails) {
    RecordingPdfPrinter printer(m_dir.Path() / "printed.pdf");
    RichText::ReportPrinting::Install(&printer);
    // With no plan loaded, the print is refused with an error dialog and nothing reaches the
    // printer. The log records which tab was being printed.
    Tabs().setCurrentIndex(ReportTabs::kManureProduction);
    Trigger("mnuFilePrint");
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].title, "Error");
    EXPECT_TRUE(printer.texts.empty());
    EXPECT_THAT(LogLines(), ::testing::Contains("tab = 5"));
}

TEST_F(frmTilvarReportTabsTest, TheWindowFitsALaptopScreenAndItsTabBarScrolls) {
    // Both the current size and the minimum size hint must fit a 1366 by 768 screen.
    EXPECT_LE(Window().width(), 1366);
    EXPECT_LE(Window().height(), 768);
    EXPECT_LE(Window().minimumSizeHint().width(), 1366);
    EXPECT_LE(Window().minimumSizeHint().height(), 768);
    EXPECT_TRUE(Tabs().usesScrollButtons());
    // A tab bar whose preferred width exceeds its minimum can shrink below what its tabs want and
    // scroll with its buttons.
    EXPECT_GT(Tabs().tabBar()->sizeHint().width(), Tabs().tabBar()->minimumSizeHint().width());
}

}  // namespace

TEST_F(frmTilvarReportTabsTest, TheSummaryTabsShowTheirReports) {
    const struct {
        int tab;
        const char* text;
    } cases[] = {
        {ReportTabs::kApplicationSummary, "Application Summary Report\n"},
        {ReportTabs::kSpreadingSummary, "Manure Spreading Summary\n"},
    };
    // The default builders are installed before the plan is set, and the check on dialogs confirms
    // that neither summary report fails on an empty plan.
    for (const auto& c : cases) Window().SetReportBuilder(c.tab, ReportTabs::DefaultBuilder(c.tab));
    Globals::SetNewCurrentPlan(std::make_unique<CPlan>());
    for (const auto& c : cases) {
        SCOPED_TRACE(ReportTabs::Info(c.tab).caption);
        Show(c.tab);
        // Each summary report opens with its title on the first line.
        EXPECT_THAT(ReportText(c.tab), testing::StartsWith(c.text));
    }
    EXPECT_TRUE(m_dialogs.shown.empty());
}
