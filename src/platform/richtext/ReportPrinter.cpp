#include "ReportPrinter.h"

#include "core/RunTimeError.h"

#include <QPrinter>
#include <QTextDocument>

namespace RichText {

namespace {

[[noreturn]] void Fail(const std::string& description) {
    throw RunTimeError(ErrorNumber::kProgramError, "QPrinterReportPrinter.PrintDocument", description);
}

}  // namespace

void QPrinterReportPrinter::PrintDocument(const QTextDocument& document, const QPageLayout& layout) {
    QPrinter printer(QPrinter::HighResolution);
    if (!m_pdfFile.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(m_pdfFile.string()));
        std::error_code ec;
        std::filesystem::remove(m_pdfFile, ec);
    } else if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty()) {
        Fail("No printer is available");
    }
    if (!printer.setPageLayout(layout)) Fail("The printer does not take this paper layout");
    document.print(&printer);
    if (printer.printerState() == QPrinter::Error) Fail("The printer reported an error");
    if (!m_pdfFile.empty()) {
        std::error_code ec;
        if (!std::filesystem::exists(m_pdfFile, ec)) Fail("The file " + m_pdfFile.string() + " could not be written");
    }
}

namespace ReportPrinting {

namespace {
QPrinterReportPrinter g_defaultPrinter;
IReportPrinter* g_installed = nullptr;
}  // namespace

void Install(IReportPrinter* printer) { g_installed = printer; }

IReportPrinter& Current() { return g_installed ? *g_installed : g_defaultPrinter; }

}  // namespace ReportPrinting

}  // namespace RichText
