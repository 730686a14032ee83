#pragma once

#include <QPageLayout>
#include <QString>

#include <filesystem>

class QPagedPaintDevice;
class QPrinter;

namespace RichText {

// What a report window prints: its pages, drawn onto a paged device.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    // The text that is printed, as the window's PlainText gives it.
    virtual QString PlainText() const = 0;
    // Draws every page on the device, whose page layout is already set;
    // fails with RunTimeError.
    virtual void Paint(QPagedPaintDevice& device) const = 0;
};

// The print seam: report windows print through the installed printer. The
// program prints through QPrinter; tests install one that prints to a PDF
// file and records the orientation.
class IReportPrinter {
public:
    virtual ~IReportPrinter() = default;
    // Prints the job on paper of the given layout; fails with RunTimeError.
    virtual void Print(const PrintJob& job, const QPageLayout& layout) = 0;
};

// Prints through QPrinter: to the system's default printer, or to a PDF file
// when one is given. The PDF is written beside that file and replaces it
// only when whole: a failed print leaves the previous file as it was.
class QPrinterReportPrinter final : public IReportPrinter {
public:
    QPrinterReportPrinter() = default;
    explicit QPrinterReportPrinter(std::filesystem::path pdfFile) : m_pdfFile(std::move(pdfFile)) {}
    void Print(const PrintJob& job, const QPageLayout& layout) override;

private:
    std::filesystem::path m_pdfFile;
};

// Prints the job on a printer set up by the caller (the print dialog).
// Printing to a PDF file writes it beside that file, which it replaces only
// when whole. Fails with RunTimeError.
void PrintOnPrinter(QPrinter& printer, const PrintJob& job);

namespace ReportPrinting {
// Installs the printer (not owned); nullptr restores the default printer.
void Install(IReportPrinter* printer);
IReportPrinter& Current();
}  // namespace ReportPrinting

}  // namespace RichText
