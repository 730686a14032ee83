/*
 * Tests the developer test bench window. It builds each report into its own rich-text window,
 * prints through the installed report printer, saves the plan to text and reads it back, and tries
 * lookup tables. The fixture installs a printer that writes a PDF into the test folder. It opens
 * the window with a Bench of callbacks for the plan, saving, reading and opening files; opened
 * files are recorded in m_opened and no viewer starts. Report output is compared with golden text
 * files made from the worked-out fixture plan, so report tests call LoadEveryObjectPlan before
 * Open. A window built from a plan alone writes a report in print mode, prints it landscape and
 * stays hidden.
 */
#include "EditorDialogTest.h"

#include "core/InterpTable.h"
#include "core/SharedState.h"
#include "field/Field.h"
#include "plan/CurrentPlan.h"
#include "plan/Farm.h"
#include "plan/Plan.h"
#include "plan/PlanFile.h"
#include "platform/richtext/ReportPrinter.h"
#include "platform/richtext/RichTextWindow.h"
#include "refdata/ValuesDb.h"
#include "reports/AppSummaryReport.h"
#include "reports/JobSheet.h"
#include "reports/ManureReport.h"
#include "sources/BiosolidData.h"
#include "support/Failures.h"
#include "support/SamplePlans.h"
#include "support/TestSupport.h"
#include "ui/editors/frmTestWindow.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QTextBlock>
#include <QTextDocument>

#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

// Fixture root fixed at build time; the golden reports and the plan file live under it.
const std::filesystem::path kFixtures = TILVAR_FIXTURES_DIR;

// The exact text the lime-message button writes, compared whole.
constexpr const char* kLimeMessage =
    "* For established hay, pastures or no-till cropping systems where incorporation of lime is not possible, "
    "single applications should be limited to no more than 2 tons/acre. If incorporation is not feasible, apply "
    "one-half the total amount one year and the other half the next year.";

// The page breaks of what a report window prints.
int PageBreaks(const RichText::RichTextWindow& window) {
    // Counts the blocks of the printed document whose format forces a page break before them; a
    // sheet whose three tracts are each preceded by a break except the first gives 2.
    const std::unique_ptr<QTextDocument> printed = window.RealDocument();
    int breaks = 0;
    for (QTextBlock block = printed->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) ++breaks;
    }
    return breaks;
}

std::string Golden(const char* name) {
    // Reads the expected text of one report tab from the every_object golden folder.
    return testsupport::ReadFileBytes(kFixtures / "reports" / "every_object" / name);
}

// The test bench over the current plan, its program folder the test's
// folder; the tests print to a PDF file there.
class TestWindowTest : public EditorDialogTest<frmTestWindow> {
protected:
    void SetUp() override {
        EditorDialogTest::SetUp();
        // Every print in these tests goes to the PDF printer; TearDown uninstalls it again.
        RichText::ReportPrinting::Install(&m_printer);
    }
    void TearDown() override {
        RichText::ReportPrinting::Install(nullptr);
        EditorDialogTest::TearDown();
    }

    std::filesystem::path ProgramFolder() const { return m_dir.Path(); }
    std::filesystem::path Pdf() const { return m_dir.Path() / "printed.pdf"; }

    // The plan the golden files of the report tabs were written from: the
    // fixture plan with the sample child field added (unless `childField`
    // is false), worked out.
    static void LoadEveryObjectPlan(bool childField = true) {
        // The reference tables are loaded before the plan is read.
        Globals::g_valuesDb->LoadHupCodes();
        Globals::g_valuesDb->LoadLimeTables();
        Globals::LoadPlanFromText((kFixtures / "plan" / "every_object_v3.tv2").string());
        CPlan& plan = *Globals::g_curPlan;
        std::vector<CField*> fields;
        plan.GetFarm().GetAllFields(fields);
        ASSERT_FALSE(fields.empty());
        // The child field is added under the first field; the list is then rebuilt so that the
        // loop below also works out the new field.
        if (childField) testsupport::AddSampleChildField(*fields.front(), "Tract 10", 2006);
        fields.clear();
        plan.GetFarm().GetAllFields(fields);
        // Each field's yields, needs, balances and removal mode are worked out before the
        // plan-wide totals.
        for (CField* field : fields) {
            field->CalcCropYieldsNeedsAndBalances();
            field->UpdateP2O5RemovalMode();
        }
        plan.CalcAllNutrientsAndBalances();
    }

    frmTestWindow& Open() {
        frmTestWindow::Bench bench;
        bench.programFolder = ProgramFolder();
        // The plan is looked up on each call, so a plan read back from text is the one later
        // reports use.
        bench.plan = []() -> CPlan& { return CurrentPlan("frmTestWindow.Plan"); };
        bench.savePlan = [](const std::string& path) { Globals::SaveCurrentPlanToText(path); };
        bench.readPlan = [](const std::string& path) { Globals::LoadPlanFromText(path); };
        // Records the path and reports that no viewer took it, so no program starts during the
        // tests.
        bench.openFile = [this](const std::filesystem::path& file) {
            m_opened.push_back(file);
            return false;  // no viewer
        };
        m_window = std::make_unique<frmTestWindow>(std::move(bench));
        return *m_window;
    }

    // What TxtWindow shows, each paragraph a line.
    std::string Shown() const { return RichText::PlainText(m_window->ReportWindow().Snapshot()); }

    // Built as a member before SetUp installs it; it writes printed.pdf in the test folder.
    RichText::QPrinterReportPrinter m_printer{Pdf()};
    std::vector<std::filesystem::path> m_opened;
};

TEST_F(TestWindowTest, EachReportButtonWritesWhatItsTabShows) {
    LoadEveryObjectPlan();
    Open();
    const struct {
        const char* button;
        const char* golden;
    } cases[] = {
        {"cmdCoverSheet", "cover_sheet.txt"},
        {"cmdJobSheet", "balance_sheet.txt"},
        {"cmdJobSheetPrintMode", "balance_sheet_print.txt"},
        {"cmdAppSummary", "application_summary.txt"},
        {"cmdSpreadSum", "spreading_summary.txt"},
        {"cmdFarmSummary", "farm_summary.txt"},
        {"cmdSoilTest", "soil_tests.txt"},
        {"cmdManureReport", "manure_production.txt"},
        {"cmdManureReportPrintMode", "manure_production_print.txt"},
        {"cmdProdRep", "productivity_report.txt"},
        {"cmdErosionCalcs", "erosion_calculations.txt"},
        {"cmdPICalcs", "p_index_calculations.txt"},
    };
    // One window shows every report, so each is compared right after its own click.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Click(c.button);
        EXPECT_EQ(Shown(), Golden(c.golden));
    }
    // The streamed text is evaluated only when the check fails, so front() is reached only when
    // the vector is not empty.
    EXPECT_TRUE(m_dialogs.shown.empty()) << m_dialogs.shown.front().text;
}

TEST_F(TestWindowTest, ThePrintModeBalanceSheetBreaksThePageBetweenTracts) {
    LoadEveryObjectPlan();
    // At least two tracts are needed for a break between tracts to appear.
    const std::size_t tracts = Globals::g_curPlan->GetFarm().GetTracts().size();
    ASSERT_GE(tracts, 2u);
    Open();
    Click("cmdJobSheetPrintMode");
    // Print mode breaks before every tract but the first, so 3 tracts give 2 breaks; the screen
    // form gives none.
    EXPECT_EQ(PageBreaks(m_window->ReportWindow()), static_cast<int>(tracts) - 1);
    Click("cmdJobSheet");
    EXPECT_EQ(PageBreaks(m_window->ReportWindow()), 0);
}

TEST_F(TestWindowTest, LimeMessageWritesTheOneSentenceAndGetTextWritesTheWindowAgain) {
    Open();
    Click("cmdLimeMessage");
    EXPECT_EQ(m_window->ReportWindow().PlainText().toStdString(), kLimeMessage);
    // GetText writes the window's text again, so the message appears at the start and once more
    // later.
    Click("cmdGetText");
    const std::string twice = m_window->ReportWindow().PlainText().toStdString();
    EXPECT_EQ(twice.find(kLimeMessage), 0u);
    // Searching from position 1 skips the first copy.
    EXPECT_NE(twice.find(kLimeMessage, 1), std::string::npos);
    EXPECT_TRUE(m_dialogs.shown.empty());
}

// The three laboratories' look-ups show nothing; a look-up that fails shows
// its error and leaves the window open.
TEST_F(TestWindowTest, QryTableLooksTheBufferAndTargetPhUp) {
    const struct {
        const char* bufferPh;
        const char* targetPh;
        bool tablesLoaded;
        const char* message;  // "": none
    } cases[] = {
        {"6.0", "6.5", true, ""},
        {"6.0", "6.5", false, "The lime tables are not loaded."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bufferPh) + " " + c.targetPh);
        // A fresh database each round, so the second case runs without the lime tables loaded.
        Globals::g_valuesDb = std::make_unique<CValuesDb>();
        ASSERT_TRUE(Globals::g_valuesDb->Connect(Globals::DataFilePath("Values.mdb")));
        if (c.tablesLoaded) Globals::g_valuesDb->LoadLimeTables();
        Open();
        ShowActive();
        m_dialogs.shown.clear();
        // edtX takes the buffer pH and edtY the target pH.
        Type("edtX", c.bufferPh);
        Type("edtY", c.targetPh);
        ClickButton("cmdQryTable");
        if (*c.message == '\0') {
            EXPECT_TRUE(m_dialogs.shown.empty()) << m_dialogs.shown.front().text;
        } else {
            ASSERT_EQ(m_dialogs.shown.size(), 1u);
            EXPECT_EQ(m_dialogs.shown[0].text, c.message);
            EXPECT_EQ(m_dialogs.shown[0].title, "Tilvar");
        }
        // A failed look-up leaves the window open.
        EXPECT_TRUE(m_window->isVisible());
    }
}

TEST_F(TestWindowTest, LoadTableKeepsAGoodTableAndShowsTheErrorOfADamagedOne) {
    const std::string good = Globals::DataFilePath("Lime_Table_3-1.txt");
    const std::string damaged = m_dir.File("damaged.txt");
    // A column count of 0 on the first line makes this table fail to load.
    testsupport::WriteCrlfLines(damaged, {"0", "1", "6.0"});
    Open();
    ShowActive();
    // Queues the path that the next file dialog returns.
    m_dialogs.AnswerFile(good);
    ClickButton("cmdLoadTable");
    ASSERT_EQ(m_dialogs.fileDialogs.size(), 1u);
    EXPECT_EQ(m_dialogs.fileDialogs[0].title, "select file");
    EXPECT_EQ(m_dialogs.fileDialogs[0].filter, "*.txt |*.txt");
    EXPECT_FALSE(m_dialogs.fileDialogs[0].isSave);
    // The good table becomes the window's table.
    const CInterpTable* loaded = m_window->InterpTable();
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsLoaded());
    EXPECT_TRUE(m_dialogs.shown.empty());

    m_dialogs.AnswerFile(damaged);
    ClickButton("cmdLoadTable");
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].text, "The column count 0 in " + damaged + " is not a valid table size.");
    EXPECT_EQ(m_dialogs.shown[0].icon, MsgIcon::Information);
    // The failed load keeps the earlier table object rather than replacing it.
    EXPECT_EQ(m_window->InterpTable(), loaded);
    EXPECT_TRUE(m_window->isVisible());

    // A cancelled file dialog changes nothing and shows no message.
    m_dialogs.CancelFile();
    ClickButton("cmdLoadTable");
    EXPECT_EQ(m_window->InterpTable(), loaded);
    EXPECT_EQ(m_dialogs.shown.size(), 1u);
}

// The plan written to TestOutput.tv2 of the program folder and read back
// gives the same reports.
TEST_F(TestWindowTest, ReadFromTextAfterSaveToTextLeavesThePlansReportsUnchanged) {
    // Worked out without the sample child field.
    LoadEveryObjectPlan(false);
    Open();
    const char* reports[] = {"cmdJobSheet",    "cmdCoverSheet", "cmdAppSummary",   "cmdSpreadSum",
                             "cmdFarmSummary", "cmdSoilTest",   "cmdManureReport", "cmdProdRep"};
    std::vector<std::string> before;
    // The reports are captured before the round trip and compared afterwards.
    for (const char* report : reports) {
        Click(report);
        before.push_back(Shown());
    }
    // The pointer is kept only to show that reading replaces the current plan object.
    const CPlan* saved = Globals::g_curPlan.get();
    const std::filesystem::path file = ProgramFolder() / "TestOutput.tv2";

    // Writes TestOutput.tv2 in the program folder and shows one success message.
    Click("cmdSaveToText");
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].text, "Finished saving file!");
    EXPECT_EQ(m_dialogs.shown[0].title, "Success");
    EXPECT_TRUE(std::filesystem::exists(file));
    Click("cmdReadFromText");
    ASSERT_EQ(m_dialogs.shown.size(), 2u);
    EXPECT_EQ(m_dialogs.shown[1].text, "Finished Reading the text file!");
    EXPECT_EQ(m_dialogs.shown[1].title, "Finished");
    // Reading builds a new plan object, which the bench's plan callback then returns.
    EXPECT_NE(Globals::g_curPlan.get(), saved);

    for (std::size_t i = 0; i < std::size(reports); ++i) {
        SCOPED_TRACE(reports[i]);
        Click(reports[i]);
        EXPECT_EQ(Shown(), before[i]);
    }
    // The reports after reading add no further messages.
    EXPECT_EQ(m_dialogs.shown.size(), 2u);
}

TEST_F(TestWindowTest, PrintFromHiddenWindowPrintsThePrintModeBalanceSheetOnLandscapePaper) {
    LoadEveryObjectPlan();
    Open();
    ShowActive();
    // Print Hidden prints through a separate hidden window, which leaves this window empty.
    ClickButton("cmdPrintHidden");
    EXPECT_TRUE(m_dialogs.shown.empty()) << m_dialogs.shown.front().text;
    const auto pages = testsupport::PdfPages(Pdf());
    // A page for each tract at least: the print layout.
    ASSERT_GE(pages.size(), Globals::g_curPlan->GetFarm().GetTracts().size());
    // Every page is wider than it is tall, that is, landscape.
    for (const auto& [width, height] : pages) EXPECT_GT(width, height);
    // Printed by a window of its own: this one shows nothing.
    EXPECT_EQ(m_window->ReportWindow().PlainText().toStdString(), "");

    // The same sheet as the print window prints it.
    frmTestWindow printWindow(*Globals::g_curPlan);
    // Removed so that the page count comes from this print alone.
    std::filesystem::remove(Pdf());
    printWindow.BuildAndPrintJobSheet();
    EXPECT_EQ(testsupport::PdfPages(Pdf()).size(), pages.size());
}

// The print role: a window never shown writes the report in print mode,
// prints it on landscape paper and closes.
TEST_F(TestWindowTest, ThePrintWindowPrintsTheRebuiltReportsOnLandscapePaper) {
    LoadEveryObjectPlan();
    CPlan& plan = *Globals::g_curPlan;
    const struct {
        // A print member paired with the report function whose print-mode output it should match.
        void (frmTestWindow::*print)(const frmTestWindow::ReportWriter&);
        void (*printForm)(const CPlan&, RichText::RichTextWindow&, bool);
    } cases[] = {
        {&frmTestWindow::BuildAndPrintJobSheet, Reports::ShowBalanceSheet},
        {&frmTestWindow::BuildAndPrintManureProdReport, Reports::ShowManureProductionReport},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(Pdf());
        frmTestWindow printWindow(plan);
        (printWindow.*c.print)({});
        EXPECT_FALSE(printWindow.isVisible());
        RichText::RichTextWindow expected;
        c.printForm(plan, expected, true);
        EXPECT_EQ(printWindow.ReportWindow().PlainText(), expected.PlainText());
        // Print mode inserts at least one page break.
        EXPECT_GT(PageBreaks(printWindow.ReportWindow()), 0);
        const auto pages = testsupport::PdfPages(Pdf());
        ASSERT_FALSE(pages.empty());
        for (const auto& [width, height] : pages) EXPECT_GT(width, height);
    }
    // A writer handed by the caller writes the report in print mode.
    frmTestWindow printWindow(*Globals::g_curPlan);
    // The writer is called with printMode true, so only "print form" appears.
    printWindow.BuildAndPrintJobSheet([](CPlan&, RichText::RichTextWindow& window, bool printMode) {
        window.InsertText(printMode ? "print form" : "screen form");
    });
    EXPECT_EQ(printWindow.ReportWindow().PlainText().toStdString(), "print form");
}

TEST_F(TestWindowTest, APrintWindowThatFailsPrintsNothingAndRaisesItsSentence) {
    // An unknown biosolid type has no mineralization coefficient, so building the manure report
    // fails.
    BiosolidData biosolid;
    biosolid.name = "Odd";
    biosolid.biosolidType = "No such type";
    Globals::g_curPlan->GetFarm().AddBiosolid(biosolid);
    frmTestWindow printWindow(*Globals::g_curPlan);
    // MessageOf captures the message the call raises; here it is the failure's own sentence,
    // unchanged.
    EXPECT_EQ(testsupport::MessageOf([&] { printWindow.BuildAndPrintManureProdReport(); }),
              "There is no mineralization coefficient in the manures database for No such type year 0");
    // Nothing reaches the printer when building fails.
    EXPECT_FALSE(std::filesystem::exists(Pdf()));
    // The failure is also logged under the method's name.
    EXPECT_THAT(LogLines(), Contains(HasSubstr("frmTestWindow.BuildAndPrintManureProdReport error = ")));

    // A failure that left no message pending gets the print window's sentence.
    EXPECT_EQ(testsupport::MessageOf([&] {
                  // A plain exception leaves no pending message, so the window puts its own
                  // sentence before what().
                  printWindow.BuildAndPrintJobSheet(
                      [](CPlan&, RichText::RichTextWindow&, bool) { throw std::runtime_error("out of paper"); });
              }),
              "There was a problem printing the job sheet: out of paper");
    EXPECT_FALSE(std::filesystem::exists(Pdf()));
}

TEST_F(TestWindowTest, NewAppSummaryWritesItsDumpToTheProgramFolderAndOpensIt) {
    LoadEveryObjectPlan();
    Open();
    Click("cmdNewAppSummary");
    // The dump is named by the reports code and sits in the program folder.
    const std::filesystem::path dump = ProgramFolder() / Reports::kAppReportDumpName;
    // No viewer took it, which is no failure.
    EXPECT_TRUE(m_dialogs.shown.empty()) << m_dialogs.shown.front().text;
    // openFile was given exactly the dump path, once.
    EXPECT_EQ(m_opened, std::vector<std::filesystem::path>{dump});
    // rfind at position 0 checks only that the dump starts with "DATE: ".
    EXPECT_EQ(testsupport::ReadFileBytes(dump).rfind("DATE: ", 0), 0u);
    RichText::RichTextWindow expected;
    // The window also shows the by-date application summary.
    Reports::ShowAppSummaryByDate(*Globals::g_curPlan, expected);
    EXPECT_EQ(Shown(), RichText::PlainText(expected.Snapshot()));
    EXPECT_FALSE(Shown().empty());
}

// The counties in the values database's order, each with the codes its line
// of the shipped county_hupcodes.txt gives.
TEST_F(TestWindowTest, HupCodeFunctionsWritesEveryCountysCodesToTheProgramFolder) {
    Open();
    Click("cmdHupCodes");
    EXPECT_TRUE(m_dialogs.shown.empty()) << m_dialogs.shown.front().text;
    // A header for each county, then its codes, in the database's county order.
    const std::vector<std::string> expected = {
        "*** Tidemoor ***",    "TM11", "TM12", "TM15", "TM16",  //
        "*** Quarrystone ***", "QS21", "QS22", "QS24",          //
        "*** Brennock ***",    "BK31", "BK32", "BK33",          //
        "*** Ashvale ***",     "AV41", "AV43",                  //
        "*** Kestridge ***",   "KR51", "KR52", "KR55",          //
        "*** Wrenhollow ***",  "WH61", "WH63", "WH64", "WH67",  //
    };
    // Read as CRLF lines from huptest.txt in the program folder.
    EXPECT_EQ(testsupport::ReadCrlfLines(ProgramFolder() / "huptest.txt"), expected);
}

TEST_F(TestWindowTest, ImportRtfInsertsTheChosenFile) {
    const std::string rtf = m_dir.File("note.rtf");
    // A minimal RTF document with one paragraph.
    testsupport::WriteFileBytes(rtf, "{\\rtf1\\ansi Wet in spring.\\par}");
    Open();
    m_dialogs.AnswerFile(rtf);
    Click("cmdImportRtf");
    ASSERT_EQ(m_dialogs.fileDialogs.size(), 1u);
    EXPECT_EQ(m_dialogs.fileDialogs[0].title, "Select the file to import:");
    EXPECT_EQ(m_dialogs.fileDialogs[0].filter, "Rich Text files (*.rtf)|*.rtf");
    EXPECT_THAT(Shown(), HasSubstr("Wet in spring."));
    EXPECT_TRUE(m_dialogs.shown.empty());
}

TEST_F(TestWindowTest, SelectionSortShowsNothingAndLoadPIndexTablesSaysOk) {
    Open();
    Click("cmdSelectionSort");
    EXPECT_TRUE(m_dialogs.shown.empty());
    Click("cmdLoadPIndexTables");
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].text, "OK");
}

// Without a plan every report button fails; each shows its failure its own
// way and the window stays open.
TEST_F(TestWindowTest, EachButtonShowsItsFailureAndTheWindowStaysOpen) {
    // With no current plan, every report button fails.
    Globals::g_curPlan.reset();
    Open();
    ShowActive();
    // The message raised when no plan is open; the buttons differ in prefix, title and icon.
    const std::string none = "No plan is open.";
    const struct {
        const char* button;
        std::string text;
        const char* title;
        MsgIcon icon;
    } cases[] = {
        {"cmdJobSheet", none, "Error", MsgIcon::Exclamation},
        {"cmdJobSheetPrintMode", none, "Error", MsgIcon::Exclamation},
        {"cmdPrintHidden", "cmdPrintHidden_Click: error = " + none, "Tilvar", MsgIcon::Exclamation},
        {"cmdCoverSheet", "Error building cover sheet: " + none, "Tilvar", MsgIcon::Exclamation},
        {"cmdAppSummary", "Error building App summary: " + none, "Tilvar", MsgIcon::Exclamation},
        {"cmdNewAppSummary", "Error building App summary: " + none, "Tilvar", MsgIcon::Exclamation},
        {"cmdSpreadSum", none, "Tilvar", MsgIcon::Exclamation},
        {"cmdFarmSummary", none, "Tilvar", MsgIcon::None},
        {"cmdSoilTest", "Failed building soil test report. Err = " + none, "Error", MsgIcon::Exclamation},
        {"cmdManureReport", none, "Error", MsgIcon::Exclamation},
        {"cmdManureReportPrintMode", none, "Error", MsgIcon::Exclamation},
        {"cmdProdRep", none, "Tilvar", MsgIcon::Exclamation},
        {"cmdErosionCalcs", none, "Tilvar", MsgIcon::None},
        {"cmdPICalcs", none, "Tilvar", MsgIcon::None},
        {"cmdSaveToText", none, "Error", MsgIcon::Exclamation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        m_dialogs.shown.clear();
        ClickButton(c.button);
        ASSERT_EQ(m_dialogs.shown.size(), 1u);
        EXPECT_EQ(m_dialogs.shown[0].text, c.text);
        EXPECT_EQ(m_dialogs.shown[0].title, c.title);
        EXPECT_EQ(m_dialogs.shown[0].icon, c.icon);
        EXPECT_TRUE(m_window->isVisible());
    }
    // Save to text failed, so no file was written.
    EXPECT_FALSE(std::filesystem::exists(ProgramFolder() / "TestOutput.tv2"));
    // Some handlers also log their error under the form and handler names.
    EXPECT_THAT(LogLines(), Contains("frmTestWindow.cmdJobSheet_Click error = " + none));
    EXPECT_THAT(LogLines(), Contains("frmTestWindow.cmdSaveToText_Click error = " + none));
}

TEST_F(TestWindowTest, APrintThatFailsShowsItsErrorAfterItsPrefix) {
    // A folder that does not exist, so the printer cannot write its file.
    const std::filesystem::path folder = m_dir.Path() / "no such folder";
    RichText::QPrinterReportPrinter unwritable(folder / "printed.pdf");
    RichText::ReportPrinting::Install(&unwritable);
    Open();
    // Writes some text first so there is something to print.
    Click("cmdLimeMessage");
    for (const char* button : {"cmdPrintLandscape", "cmdPrintPortrait"}) {
        SCOPED_TRACE(button);
        m_dialogs.shown.clear();
        Click(button);
        ASSERT_EQ(m_dialogs.shown.size(), 1u);
        // Only the prefix is fixed; the printer's own error text follows it.
        EXPECT_EQ(m_dialogs.shown[0].text.rfind("Failed printing err = ", 0), 0u) << m_dialogs.shown[0].text;
        EXPECT_EQ(m_dialogs.shown[0].title, "Error");
        EXPECT_EQ(m_dialogs.shown[0].icon, MsgIcon::Exclamation);
    }
    // The failed prints do not create the folder.
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// The window fits a 1366x768 screen with every button's caption whole.
TEST_F(TestWindowTest, TheWindowFitsALaptopScreenWithEveryCaptionWhole) {
    Open();
    EXPECT_EQ(m_window->windowTitle().toStdString(), "Test Window");
    EXPECT_FALSE(m_window->isModal());
    // Sized to its minimum before it is shown, so the widths are checked at the tightest layout.
    m_window->resize(m_window->minimumSizeHint());
    ShowActive();
    EXPECT_LE(m_window->minimumSizeHint().width(), 1366);
    // The height must leave 60 of the 768 pixels spare.
    EXPECT_LE(m_window->minimumSizeHint().height(), 768 - 60);
    const QList<QPushButton*> buttons = m_window->findChildren<QPushButton*>();
    // 26 buttons in all.
    EXPECT_EQ(buttons.size(), 26);
    for (const QPushButton* button : buttons) {
        SCOPED_TRACE(button->text().toStdString());
        // Each button must be at least its caption's text width plus 8 pixels, so no caption is
        // cut at the minimum size.
        EXPECT_GE(button->width(), QFontMetrics(button->font()).horizontalAdvance(button->text()) + 8);
    }
    EXPECT_EQ(Find<QGroupBox>("fraInterpTables")->title(), "Interp Tables");
}

}  // namespace
