/*
 * Prints a report's job through QPrinter, either on the system printer or into a PDF file, and
 * turns each failure it checks for into a RunTimeError. For a PDF, the job is painted into a new
 * temporary file made beside the target by TempBeside. That file replaces the target by rename
 * only once printing has ended without error and the file is not empty; otherwise TempBeside
 * removes it when it goes out of scope. ReportPrinting keeps one process-wide printer: the last
 * one passed to Install, or a default QPrinterReportPrinter with no PDF file.
 */
#include "ReportPrinter.h"

#include "core/RunTimeError.h"

#include <QPrinter>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace RichText {

namespace {

// Every failure here carries kProgramError and the same source name, whichever step failed; only
// the description tells them apart.
[[noreturn]] void Fail(const std::string& description) {
    throw RunTimeError(ErrorNumber::kProgramError, "QPrinterReportPrinter.Print", description);
}

// The layout is set before painting because PrintJob::Paint expects the device's page layout to be
// set already, so a printer that refuses it fails before any page is drawn. QPrinter records
// errors in its state instead of throwing, so the state is checked after painting.
void PrintWith(QPrinter& printer, const PrintJob& job, const QPageLayout& layout) {
    if (!printer.setPageLayout(layout)) Fail("The printer does not take this paper layout");
    job.Paint(printer);
    if (printer.printerState() == QPrinter::Error) Fail("The printer reported an error");
}

// A new empty file beside the target, with a new file's mode; removed when
// it goes unless it was renamed over the target.
class TempBeside {
public:
    // mkstemp replaces the XXXXXX in place, so afterwards pattern holds the created file's name.
    // Keeping the file in the target's folder keeps the later rename on one file system.
    explicit TempBeside(const std::filesystem::path& target) {
        std::filesystem::path folder = target.parent_path();
        // A bare file name has an empty parent path; "." keeps the pattern in the current folder
        // instead of the root.
        if (folder.empty()) folder = ".";
        std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) Fail("The file " + target.string() + " could not be written");
        // The umask can only be read by setting it, so it is set to 0 and restored at once.
        // mkstemp creates the file with mode 0600; fchmod gives it 0666 less the mask, e.g. 0644
        // under a mask of 022.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        ::close(fd);
        m_path = pattern;
    }
    // An empty path means the file was renamed over the target. Errors are swallowed because this
    // can run while a Fail exception unwinds the stack.
    ~TempBeside() {
        if (m_path.empty()) return;
        std::error_code ec;
        std::filesystem::remove(m_path, ec);
    }
    TempBeside(const TempBeside&) = delete;
    TempBeside& operator=(const TempBeside&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The path is cleared only after a successful rename, so the destructor never removes the
    // renamed target; after a failed rename it still removes the temporary file.
    void RenameOver(const std::filesystem::path& target) {
        std::error_code ec;
        std::filesystem::rename(m_path, target, ec);
        if (ec) Fail("The file " + target.string() + " could not be written");
        m_path.clear();
    }

private:
    std::filesystem::path m_path;
};

}  // namespace

void QPrinterReportPrinter::Print(const PrintJob& job, const QPageLayout& layout) {
    if (m_pdfFile.empty()) {
        QPrinter printer(QPrinter::HighResolution);
        // A printer that is not in native format or has no name means no system printer is
        // available, so the job fails instead of printing nowhere.
        if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty()) {
            Fail("No printer is available");
        }
        PrintWith(printer, job, layout);
        return;
    }

    // The PDF is written beside the target and replaces it only when whole,
    // so a failed print leaves the previous file as it was.
    TempBeside temp(m_pdfFile);
    {
        // The inner scope destroys the QPrinter before the file's size is checked, so the PDF is
        // finished and closed by then.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(temp.Path().string()));
        PrintWith(printer, job, layout);
    }
    std::error_code ec;
    // file_size reports errors through ec, so ec is tested as well as the size; a size of 0 means
    // nothing was written.
    if (std::filesystem::file_size(temp.Path(), ec) == 0 || ec) {
        Fail("The file " + m_pdfFile.string() + " could not be written");
    }
    temp.RenameOver(m_pdfFile);
}

// A PDF chosen in the dialog is written beside its target and renamed over it, as in
// QPrinterReportPrinter::Print; output to a real printer is painted directly.
void PrintOnPrinter(QPrinter& printer, const PrintJob& job) {
    // Only PDF output with a file name takes the temporary-file path; an empty name, or a non-PDF
    // format, is painted straight on the printer.
    const QString pdf = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    if (pdf.isEmpty()) {
        job.Paint(printer);
        if (printer.printerState() == QPrinter::Error) Fail("The printer reported an error");
        return;
    }
    const std::filesystem::path target = pdf.toStdString();
    TempBeside temp(target);
    printer.setOutputFileName(QString::fromStdString(temp.Path().string()));
    job.Paint(printer);
    // The error state is read before the output name is set back, so the check covers the painting
    // alone.
    const bool failed = printer.printerState() == QPrinter::Error;
    // The document is written and the file closed; the printer names the
    // planner's file again.
    printer.setOutputFileName(pdf);
    std::error_code ec;
    if (failed || std::filesystem::file_size(temp.Path(), ec) == 0 || ec) {
        Fail("The file " + target.string() + " could not be written");
    }
    temp.RenameOver(target);
}

namespace ReportPrinting {

namespace {
// The fallback printer lives for the whole run; Current returns it whenever nothing is installed.
QPrinterReportPrinter g_defaultPrinter;
IReportPrinter* g_installed = nullptr;
}  // namespace

// The pointer is not owned, so the caller keeps the printer alive until it installs another or
// nullptr.
void Install(IReportPrinter* printer) { g_installed = printer; }

IReportPrinter& Current() { return g_installed ? *g_installed : g_defaultPrinter; }

}  // namespace ReportPrinting

}  // namespace RichText
