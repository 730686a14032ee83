#pragma once

#include "platform/richtext/ReportPrinter.h"

#include <functional>

class QPrintDialog;

// The program's printer: each print shows the desktop's print dialog, set
// to the report's paper and orientation, where the planner picks a printer
// or a PDF file. Cancel in the dialog prints nothing and is no failure.
class PrintDialogPrinter final : public RichText::IReportPrinter {
public:
    // Shows the dialog and tells whether the planner chose to print; the
    // program runs it modally, tests answer it themselves.
    using DialogRunner = std::function<bool(QPrintDialog& dialog)>;

    explicit PrintDialogPrinter(DialogRunner runner = {});
    void Print(const RichText::PrintJob& job, const QPageLayout& layout) override;

private:
    DialogRunner m_runner;
};
