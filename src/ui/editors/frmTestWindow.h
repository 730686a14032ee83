#pragma once

#include <QDialog>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CInterpTable;
class CPlan;
class QLineEdit;
class ReportView;

namespace RichText {
class RichTextWindow;
}

// "Test Window": a report window (TxtWindow) with a column of buttons that
// write each report into it, print it, exchange RTF and try the reference
// tables. It has two roles:
// - the print window of the Balance Sheet and Manure Production tabs: an
//   instance over one plan, never shown, writes the report in print mode,
//   prints it on landscape paper and closes itself (BuildAndPrintJobSheet,
//   BuildAndPrintManureProdReport);
// - the developer's test bench of the hidden Test menu: one instance, shown
//   without being modal, that stays open while plans are opened and closed.
class frmTestWindow : public QDialog {
public:
    // Writes a report of the plan into a report window, in print mode or
    // screen mode; fails with the pending message set.
    using ReportWriter = std::function<void(CPlan& plan, RichText::RichTextWindow& window, bool printMode)>;

    // What the test bench works on, handed by its launcher.
    struct Bench {
        // The folder of the program: the files the buttons write and read
        // ("app_report_dump.txt", "huptest.txt", "TestOutput.tv2").
        std::filesystem::path programFolder{};
        // The plan the buttons report on, asked again at every click; fails
        // when no plan is open.
        std::function<CPlan&()> plan{};
        // "Save To Text": the plan written to the plan file at the path.
        std::function<void(const std::string& path)> savePlan{};
        // "Read from Text": the plan file at the path read to become the plan
        // the buttons report on.
        std::function<void(const std::string& path)> readPlan{};
        // Opens a written file in the desktop's viewer for its kind; False
        // when none took it, which is no failure. None: nothing is opened.
        std::function<bool(const std::filesystem::path& file)> openFile{};
    };

    // The print window over one plan.
    explicit frmTestWindow(CPlan& plan, QWidget* parent = nullptr);
    // The test bench.
    explicit frmTestWindow(Bench bench, QWidget* parent = nullptr);
    ~frmTestWindow() override;

    // The print role: the balance sheet (the manure production report) is
    // written in print mode into TxtWindow and printed on landscape paper,
    // then the window closes. `write` writes the report in place of its own
    // writer (the main window hands the one its tab shows). Failures are
    // raised with the pending message set.
    void BuildAndPrintJobSheet(const ReportWriter& write = {});
    void BuildAndPrintManureProdReport(const ReportWriter& write = {});

    // The report window routines of the window itself: RTF inserted at the
    // cursor of `h`, the whole of TxtWindow as RTF, and an RTF file the user
    // chose inserted at the cursor of `h`. Failures are raised.
    void TEWriteRTF(RichText::RichTextWindow& h, std::string_view rtf);
    std::string TEReadRTF();
    void TEInsertRtfFile(RichText::RichTextWindow& h, const std::string& path);

    // The report window shown in TxtWindow.
    RichText::RichTextWindow& ReportWindow() { return *m_report; }
    // The table "Load Table" read last; none before.
    const CInterpTable* InterpTable() const { return m_interpTable.get(); }

    ReportView* TxtWindow = nullptr;
    QLineEdit* edtX = nullptr;  // "buffer pH"
    QLineEdit* edtY = nullptr;  // "target pH"

private:
    void BuildControls();

    // The buttons, each writing into TxtWindow.
    void cmdJobSheet_Click(bool printMode);
    void cmdPrintHidden_Click();
    void cmdNewAppSummary_Click();
    void WriteFieldLogs(bool pIndex);
    void cmdLimeMessage_Click();
    void cmdGetText_Click();
    void cmdImportRtf_Click();
    void cmdHupCodes_Click();
    void cmdLoadPIndexTables_Click();
    void cmdLoadTable_Click();
    void cmdQryTable_Click();
    void cmdReadFromText_Click();
    void cmdSaveToText_Click();
    void cmdSelectionSort_Click();

    CPlan& Plan() const;
    std::string ProgramFile(const char* name) const;

    Bench m_bench;
    std::unique_ptr<RichText::RichTextWindow> m_report;
    std::unique_ptr<CInterpTable> m_interpTable;
};
