#pragma once

#include <QPageLayout>

#include <filesystem>

class QPrinter;
class QTextDocument;

namespace RichText {

// The print seam: report windows print through the installed printer. The
// program prints through QPrinter; tests install one that prints to a PDF
// file and records the orientation.
class IReportPrinter {
public:
    virtual ~IReportPrinter() = default;
    // Prints the whole document on paper of the given layout; fails with
    // RunTimeError.
    virtual void PrintDocument(const QTextDocument& document, const QPageLayout& layout) = 0;
};

// Prints through QPrinter: to the system's default printer, or to a PDF file
// when one is given. The PDF is written beside that file and replaces it
// only when whole: a failed print leaves the previous file as it was.
class QPrinterReportPrinter final : public IReportPrinter {
public:
    QPrinterReportPrinter() = default;
    explicit QPrinterReportPrinter(std::filesystem::path pdfFile) : m_pdfFile(std::move(pdfFile)) {}
    void PrintDocument(const QTextDocument& document, const QPageLayout& layout) override;

private:
    std::filesystem::path m_pdfFile;
};

// Prints the whole document on a printer set up by the caller (the print
// dialog). Printing to a PDF file writes it beside that file, which it
// replaces only when whole. Fails with RunTimeError.
void PrintOnPrinter(QPrinter& printer, const QTextDocument& document);

namespace ReportPrinting {
// Installs the printer (not owned); nullptr restores the default printer.
void Install(IReportPrinter* printer);
IReportPrinter& Current();
}  // namespace ReportPrinting

}  // namespace RichText
