/*
 * Builds a report window (TxtWindow, backed by m_report) next to two columns of buttons, each of
 * which writes a report, prints, moves RTF or exercises a reference table. Each button's action
 * runs through RunButton, whose Failure value picks one of three ways to report an error: logged
 * through EditorControls::Act, shown in a message box, or left to the action. Every action asks
 * the Bench for the plan at the moment of the click. The plan-only constructor wraps a single plan
 * in a Bench. The print-role methods pass an optional writer to the Reports printing routines and
 * then close the window.
 */
#include "frmTestWindow.h"

#include "EditorControls.h"
#include "core/InterpTable.h"
#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"
#include "core/UserDialogs.h"
#include "field/Field.h"
#include "plan/Plan.h"
#include "platform/richtext/RichTextWindow.h"
#include "refdata/PIndexTables.h"
#include "refdata/ValuesDb.h"
#include "reports/AppReport.h"
#include "reports/AppSummaryReport.h"
#include "reports/CoverSheet.h"
#include "reports/FarmReport.h"
#include "reports/JobSheet.h"
#include "reports/ManureReport.h"
#include "reports/PrintDispatch.h"
#include "reports/ProdReport.h"
#include "reports/RichTextRoutines.h"
#include "reports/SoilTestReport.h"
#include "reports/SpreadReport.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/ReportView.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include <cstdint>
#include <utility>
#include <vector>

using Globals::g_logFile;

namespace {

// The title of every message box unless a Failure names another.
constexpr const char* kTitle = "Tilvar";
// The text that Lime Message writes into the report window.
constexpr const char* kLimeMessage =
    "* For established hay, pastures or no-till cropping systems where incorporation of lime is not possible, "
    "single applications should be limited to no more than 2 tons/acre. If incorporation is not feasible, apply "
    "one-half the total amount one year and the other half the next year.";

// The buttons stand in two columns of this many.
constexpr int kButtonRows = 13;
// The window's size at start, within the screen.
constexpr int kStartWidth = 1100;
// The start size is clipped to the screen's free area in BuildControls.
constexpr int kStartHeight = 700;
constexpr int kReportMinimumWidth = 400;

// How a button shows its failure: logged under its handler's name (with its
// sentence, when it has one) and then the pending message; or shown at once,
// the error text after a prefix, in a box of that title and icon; or handled
// by the button itself.
struct Failure {
    // Logged, Shown and Own match the three ways described in the comment above.
    enum class Kind { Logged, Shown, Own };
    Kind kind = Kind::Shown;
    const char* procName = nullptr;
    const char* sentence = nullptr;
    // An empty prefix makes the box show the error description alone.
    const char* prefix = "";
    const char* title = kTitle;
    MsgIcon icon = MsgIcon::None;
};

// Only the handler's name and its sentence matter here; RunButton passes both to
// EditorControls::Act.
Failure Logged(const char* procName, const char* sentence = nullptr) {
    return {.kind = Failure::Kind::Logged, .procName = procName, .sentence = sentence};
}
// Example: Shown("Error building cover sheet: ", kTitle, exclamation) shows the description after
// that prefix, under the default title, with an exclamation icon.
Failure Shown(const char* prefix, const char* title = kTitle, MsgIcon icon = MsgIcon::None) {
    return {.kind = Failure::Kind::Shown, .prefix = prefix, .title = title, .icon = icon};
}
// No prefix and the default title, so only the icon differs between these buttons.
Failure Shown(MsgIcon icon) { return Shown("", kTitle, icon); }
// Used by cmdHupCodes, which catches, logs and pops its own message.
Failure Own() { return {.kind = Failure::Kind::Own}; }

// Runs a button's action; the window stays open whatever happens.
void RunButton(const std::string& procName, const Failure& failure, const std::function<void()>& action) {
    // Act gets the Failure's own handler name, not the procName that BuildControls builds from the
    // button name, and this path skips the BeginUserAction below.
    if (failure.kind == Failure::Kind::Logged) {
        EditorControls::Act(failure.procName, failure.sentence, action);
        return;
    }
    g_logFile.BeginUserAction();
    // No catch on this path, so the action must handle its own errors.
    if (failure.kind == Failure::Kind::Own) {
        action();
        return;
    }
    try {
        action();
    } catch (...) {
        // Read inside the catch, while the exception is still current.
        const std::string description = CurrentErrorDescription();
        g_logFile.LogRunTimeError(procName, description);
        // Cleared because the box below shows the text itself. Example: Soil Test failing with "x"
        // shows "Failed building soil test report. Err = x" under the title "Error".
        g_logFile.ResetUserMessage();
        UserDialogs::Current().ShowMessage(failure.prefix + description, failure.title, failure.icon);
    }
}

// The print form the writer writes of the plan; none without a writer.
Reports::PrintForm PrintFormOf(CPlan& plan, const frmTestWindow::ReportWriter& write) {
    // An empty PrintForm lets the Reports routine fall back on its own writer.
    if (!write) return {};
    // Holds plan and write by reference, so the form must not outlive the BuildAndPrint call that
    // uses it. It always writes in print mode (true).
    return [&plan, &write](RichText::RichTextWindow& window) { write(plan, window, true); };
}

}  // namespace

// The Bench has only plan set: programFolder is empty and savePlan, readPlan and openFile are
// empty. The plan must outlive the window because the lambda holds a reference to it.
frmTestWindow::frmTestWindow(CPlan& plan, QWidget* parent)
    : frmTestWindow(Bench{.plan = [&plan]() -> CPlan& { return plan; }}, parent) {}

frmTestWindow::frmTestWindow(Bench bench, QWidget* parent) : QDialog(parent), m_bench(std::move(bench)) {
    setObjectName("frmTestWindow");
    setWindowTitle("Test Window");
    // Non-modal, so the test bench can stay open beside the main window.
    setModal(false);
    BuildControls();
}

// Defined here, where CInterpTable and RichTextWindow are complete types, which their unique_ptr
// members need in order to be destroyed.
frmTestWindow::~frmTestWindow() = default;

void frmTestWindow::BuildControls() {
    using EditorControls::NewButton;
    TxtWindow = new ReportView(this);
    TxtWindow->setObjectName("TxtWindow");
    TxtWindow->setAccessibleName("Report");
    // Wide enough to read a report beside the buttons.
    TxtWindow->setMinimumWidth(kReportMinimumWidth);
    // m_report is created before any button action exists, because every action dereferences it.
    // The window owns it, and it writes into TxtWindow's document.
    m_report = std::make_unique<RichText::RichTextWindow>(TxtWindow->document(), RichText::TableStore::Compact);
    TxtWindow->SetWindow(m_report.get());

    // Turns a Reports::Show function into a button action that fetches the plan only when clicked.
    auto write = [this](void (*show)(const CPlan&, RichText::RichTextWindow&)) {
        return [this, show] { show(Plan(), *m_report); };
    };
    // The manure report takes a print-mode flag, so it cannot go through `write`; this helper
    // binds the flag instead.
    auto manureReport = [this](bool printMode) {
        return [this, printMode] { Reports::ShowManureProductionReport(Plan(), *m_report, printMode); };
    };
    const MsgIcon exclamation = MsgIcon::Exclamation;
    struct Button {
        const char* name;
        const char* caption;
        Failure failure;
        std::function<void()> action;
    };
    // The order of this list is the grid order. With 26 entries, each of the two columns holds
    // exactly kButtonRows.
    const std::vector<Button> buttons = {
        {"cmdJobSheet", "Job Sheet (Normal)", Logged("frmTestWindow.cmdJobSheet_Click", "Error: "),
         [this] { cmdJobSheet_Click(false); }},
        {"cmdJobSheetPrintMode", "Job Sheet (Print Mode)",
         Logged("frmTestWindow.cmdJobSheetPrintMode_Click", "Error: "), [this] { cmdJobSheet_Click(true); }},
        {"cmdPrintLandscape", "Print (Landscape)", Shown("Failed printing err = ", "Error", exclamation),
         [this] { Globals::PrintTETextWindowLandScape(*m_report); }},
        {"cmdPrintPortrait", "Print (Portrait)", Shown("Failed printing err = ", "Error", exclamation),
         [this] { Globals::PrintTETextWindowPortrait(*m_report); }},
        {"cmdPrintHidden", "Print from Hidden window", Shown("cmdPrintHidden_Click: error = ", kTitle, exclamation),
         [this] { cmdPrintHidden_Click(); }},
        {"cmdCoverSheet", "Cover Sheet", Shown("Error building cover sheet: ", kTitle, exclamation),
         write(Reports::ShowCoverSheet)},
        {"cmdAppSummary", "App Summary Report", Shown("Error building App summary: ", kTitle, exclamation),
         write(Reports::ShowAppSummary)},
        {"cmdNewAppSummary", "New App Summary", Shown("Error building App summary: ", kTitle, exclamation),
         [this] { cmdNewAppSummary_Click(); }},
        {"cmdSpreadSum", "Spread. Sum.", Shown(exclamation), write(Reports::ShowSpreadingSummary)},
        {"cmdFarmSummary", "Farm Summary", Shown(MsgIcon::None), write(Reports::ShowFarmSummary)},
        {"cmdSoilTest", "Soil Test", Shown("Failed building soil test report. Err = ", "Error", exclamation),
         write(Reports::ShowSoilTestReport)},
        {"cmdManureReport", "Manure Report", Shown("", "Error", exclamation), manureReport(false)},
        {"cmdManureReportPrintMode", "Manure Report (print mode)", Shown("", "Error", exclamation), manureReport(true)},
        {"cmdProdRep", "Prod Rep", Shown(exclamation), write(Reports::ShowProductivityReport)},
        {"cmdErosionCalcs", "Erosion Calcs", Shown(MsgIcon::None), [this] { WriteFieldLogs(false); }},
        {"cmdPICalcs", "PI Calcs", Shown(MsgIcon::None), [this] { WriteFieldLogs(true); }},
        {"cmdLimeMessage", "Lime Message", Shown(MsgIcon::None), [this] { cmdLimeMessage_Click(); }},
        {"cmdGetText", "Get Text", Shown(MsgIcon::None), [this] { cmdGetText_Click(); }},
        {"cmdImportRtf", "Import RTF", Shown(MsgIcon::None), [this] { cmdImportRtf_Click(); }},
        {"cmdHupCodes", "Hup code functions", Own(), [this] { cmdHupCodes_Click(); }},
        {"cmdLoadPIndexTables", "Load P-Index Tables", Shown(MsgIcon::None), [this] { cmdLoadPIndexTables_Click(); }},
        {"cmdLoadTable", "Load Table", Shown(MsgIcon::Information), [this] { cmdLoadTable_Click(); }},
        {"cmdQryTable", "Qry Table", Shown(MsgIcon::None), [this] { cmdQryTable_Click(); }},
        {"cmdReadFromText", "Read from Text", Logged("frmTestWindow.cmdReadFromText_Click"),
         [this] { cmdReadFromText_Click(); }},
        {"cmdSaveToText", "Save To Text", Logged("frmTestWindow.cmdSaveToText_Click"),
         [this] { cmdSaveToText_Click(); }},
        {"cmdSelectionSort", "Selection Sort", Shown(MsgIcon::None), [this] { cmdSelectionSort_Click(); }},
    };

    // Down the first column, then the second: the tab order reads the same.
    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Button& button = buttons[i];
        QPushButton* control = NewButton(this, button.name, button.caption);
        control->setAccessibleName(control->text());
        const int index = static_cast<int>(i);
        // Example: index 14 (Soil Test) goes to row 14 % 13 = 1, column 14 / 13 = 1.
        grid->addWidget(control, index % kButtonRows, index / kButtonRows);
        // For example "frmTestWindow.cmdSoilTest_Click". RunButton uses it when logging for the
        // Shown and Own kinds.
        const std::string procName = std::string("frmTestWindow.") + button.name + "_Click";
        connect(control, &QPushButton::clicked, this,
                [procName, failure = button.failure, action = button.action] { RunButton(procName, failure, action); });
    }

    // The two edits here supply buffer pH and target pH to Qry Table.
    auto* frame = EditorControls::Named(new QGroupBox("Interp Tables", this), "fraInterpTables");
    auto* form = new QFormLayout(frame);
    edtX = EditorControls::NewEdit(frame, "edtX", "000.000");
    edtY = EditorControls::NewEdit(frame, "edtY", "000.000");
    form->addRow(EditorControls::Caption(frame, "&buffer pH", edtX), edtX);
    form->addRow(EditorControls::Caption(frame, "&target pH", edtY), edtY);

    auto* side = new QVBoxLayout;
    side->addLayout(grid);
    side->addWidget(frame);
    side->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(side);
    layout->addWidget(TxtWindow, 1);

    QSize size(kStartWidth, kStartHeight);
    // screen() can be null before the window is placed, and then the full start size is kept.
    // Example: with 1366x668 free, the window starts at 1100x668.
    if (const QScreen* shown = screen()) size = size.boundedTo(shown->availableGeometry().size());
    resize(size);
}

// Calls the Bench each time, so the plan open at the moment of the click is used.
CPlan& frmTestWindow::Plan() const { return m_bench.plan(); }

// In the print role programFolder is empty, so the bare file name is returned.
std::string frmTestWindow::ProgramFile(const char* name) const { return (m_bench.programFolder / name).string(); }

// Print role ---------------------------------------------------------------

void frmTestWindow::BuildAndPrintJobSheet(const ReportWriter& write) {
    CPlan& plan = Plan();
    Reports::BuildAndPrintJobSheet(plan, *m_report, PrintFormOf(plan, write));
    // Reached only when printing succeeded. A failure propagates and leaves the window open.
    close();
}

void frmTestWindow::BuildAndPrintManureProdReport(const ReportWriter& write) {
    CPlan& plan = Plan();
    Reports::BuildAndPrintManureProdReport(plan, *m_report, PrintFormOf(plan, write));
    close();
}

// Report window routines -----------------------------------------------------

void frmTestWindow::TEWriteRTF(RichText::RichTextWindow& h, std::string_view rtf) {
    try {
        h.InsertRtf(rtf);
    } catch (...) {
        Rethrow("frmTestWindow.TEWriteRTF", "Failed writing RTF text to window");
    }
}

std::string frmTestWindow::TEReadRTF() {
    try {
        return m_report->ReadRtf();
    } catch (...) {
        Rethrow("frmTestWindow.TEReadRTF", "Failed reading text from window");
    }
}

void frmTestWindow::TEInsertRtfFile(RichText::RichTextWindow& h, const std::string& path) {
    try {
        h.InsertRtfFile(path, true);
    } catch (...) {
        Rethrow("frmTestWindow.TEInsertRtfFile", "Failed inserting RTF file into text window",
                {"filePathAndName", path});
    }
}

// Buttons ----------------------------------------------------------------

void frmTestWindow::cmdJobSheet_Click(bool printMode) { Reports::ShowBalanceSheet(Plan(), *m_report, printMode); }

// A second, never-shown window over the current plan prints the job sheet with its default writer.
// It closes itself and is destroyed at the end of this scope.
void frmTestWindow::cmdPrintHidden_Click() {
    frmTestWindow hidden(Plan());
    hidden.BuildAndPrintJobSheet();
}

void frmTestWindow::cmdNewAppSummary_Click() {
    CPlan& plan = Plan();
    // The dump is written under programFolder before the summary is shown.
    const std::filesystem::path dump = Reports::DumpAppSummaryByDate(plan, m_bench.programFolder);
    // Without a viewer the dump is still there to read.
    if (m_bench.openFile) m_bench.openFile(dump);
    Reports::ShowAppSummaryByDate(plan, *m_report);
}

void frmTestWindow::WriteFieldLogs(bool pIndex) {
    CPlan& plan = Plan();
    // Groups the clearing and all the writing into one edit of the report window.
    RichText::EditBlock edit(*m_report);
    Globals::TEClear(*m_report);
    std::vector<std::string> tracts;
    std::int32_t tractCount = 0;
    // The loops use the counts returned here, not the vector sizes.
    plan.GetTractNames(tracts, tractCount);
    for (std::int32_t t = 0; t < tractCount; ++t) {
        const std::string& tract = tracts[static_cast<std::size_t>(t)];
        std::vector<std::string> fields;
        std::int32_t fieldCount = 0;
        plan.GetFieldsInTract(tract, fields, fieldCount);
        for (std::int32_t f = 0; f < fieldCount; ++f) {
            CField* field = plan.GetField(tract, fields[static_cast<std::size_t>(f)]);
            // A field name that no longer resolves to a field is skipped.
            if (field == nullptr) continue;
            // A fresh target for each field; pIndex chooses between the P-index log and the
            // erosion log.
            RichText::RichTextWindowTarget log(*m_report);
            if (pIndex) {
                field->DumpPIMemLog(log);
            } else {
                field->DumpErosionMemLog(log);
            }
        }
    }
    Globals::tocWinHandle(*m_report);
}

void frmTestWindow::cmdLimeMessage_Click() {
    Globals::TEWriteText(*m_report, kLimeMessage);
    Globals::TERepaint(*m_report);
}

// Reads the whole window as RTF and inserts that copy back at the cursor, so the content appears
// twice.
void frmTestWindow::cmdGetText_Click() { TEWriteRTF(*m_report, TEReadRTF()); }

void frmTestWindow::cmdImportRtf_Click() {
    Globals::FileDialogBox CommonDialog1;
    // Leaves the window unchanged if the user cancels the dialog.
    if (!Globals::ShowFileDialog(CommonDialog1, "Select the file to import:", "Rich Text files (*.rtf)|*.rtf", false)) {
        return;
    }
    TEInsertRtfFile(*m_report, CommonDialog1.FileName);
}

void frmTestWindow::cmdHupCodes_Click() {
    constexpr const char* kProc = "frmTestWindow.cmdHupCodes";
    // Declared outside the try so the catch can log which county failed.
    std::int32_t countyNo = 0;
    try {
        CValuesDb& values = Globals::OpenValuesDb(kProc);
        values.LoadHupCodes();
        std::vector<std::string> counties;
        std::int32_t countyCount = 0;
        // Raised with the pending message that GetCountyNames left.
        if (!values.GetCountyNames(counties, countyCount)) g_logFile.RaiseRunTimeError(kProc, g_logFile.UserMessage());
        Globals::COutputTextFile file(ProgramFile("huptest.txt"));
        // Writes each county as a "*** name ***" line, followed by its codes one per line.
        for (countyNo = 0; countyNo < countyCount; ++countyNo) {
            const std::string& county = counties[static_cast<std::size_t>(countyNo)];
            Globals::WriteLine(file.Number(), "*** " + county + " ***");
            std::vector<std::string> codes;
            std::int32_t codeCount = 0;
            values.GetHupCodesForCounty(county, codes, codeCount);
            for (std::int32_t c = 0; c < codeCount; ++c) {
                Globals::WriteLine(file.Number(), codes[static_cast<std::size_t>(c)]);
            }
        }
        // Reached only when every county was written.
        file.Commit();
    } catch (...) {
        g_logFile.LogRunTimeError(kProc, CurrentErrorDescription(), {"countyNo", countyNo});
        g_logFile.PopUserMessage(kProc, false);
    }
}

void frmTestWindow::cmdLoadPIndexTables_Click() {
    PIndex::LoadPercolationTables();
    PIndex::LoadRunoffTable();
    // Shown only after both tables loaded, since either load failing skips it.
    UserDialogs::Current().ShowMessage("OK", kTitle, MsgIcon::None);
}

void frmTestWindow::cmdLoadTable_Click() {
    Globals::FileDialogBox CommonDialog1;
    if (!Globals::ShowFileDialog(CommonDialog1, "select file", "*.txt |*.txt", false)) return;
    // Loads into a new table and swaps it in only on success, so a failed load keeps the previous
    // table.
    auto table = std::make_unique<CInterpTable>();
    table->LoadTable(CommonDialog1.FileName);
    m_interpTable = std::move(table);
}

void frmTestWindow::cmdQryTable_Click() {
    const double bufferPh = EditorControls::Number(edtX);
    const double targetPh = EditorControls::Number(edtY);
    CValuesDb& values = Globals::OpenValuesDb("frmTestWindow.cmdQryTable_Click");
    // Runs the lime lookup for each of these three labs with the same two pH values.
    for (const char* lab : {"Jarquell", "Waters", "Brookside"}) {
        static_cast<void>(values.LookupLimeRecommendation(lab, bufferPh, targetPh));
    }
}

void frmTestWindow::cmdReadFromText_Click() {
    // Reads "TestOutput.tv2" in programFolder; the message appears only if reading succeeded.
    m_bench.readPlan(ProgramFile("TestOutput.tv2"));
    UserDialogs::Current().ShowMessage("Finished Reading the text file!", "Finished", MsgIcon::None);
}

void frmTestWindow::cmdSaveToText_Click() {
    // Writes "TestOutput.tv2" in programFolder; the message appears only if saving succeeded.
    m_bench.savePlan(ProgramFile("TestOutput.tv2"));
    UserDialogs::Current().ShowMessage("Finished saving file!", "Success", MsgIcon::None);
}

void frmTestWindow::cmdSelectionSort_Click() {
    // Sorts positions 0 to 4 of this descending list.
    std::vector<std::int32_t> numbers = {4, 3, 2, 1, 0};
    Globals::SortLongArray(numbers, 0, 4);
}
