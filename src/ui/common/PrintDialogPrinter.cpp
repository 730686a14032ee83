/*
 * Prints a report job through the print dialog. The page layout is set on the printer first, and
 * one it refuses throws. The injected runner answers the dialog when given, otherwise exec runs it
 * modally, and only an accepted dialog prints.
 */
#include "PrintDialogPrinter.h"

#include "core/RunTimeError.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

#include <utility>

PrintDialogPrinter::PrintDialogPrinter(DialogRunner runner) : m_runner(std::move(runner)) {}

void PrintDialogPrinter::Print(const RichText::PrintJob& job, const QPageLayout& layout) {
    QPrinter printer(QPrinter::HighResolution);
    if (!printer.setPageLayout(layout)) {
        throw RunTimeError(ErrorNumber::kProgramError, "PrintDialogPrinter.Print",
                           "The printer does not take this paper layout");
    }
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle("Print");
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    const bool chosen = m_runner ? m_runner(dialog) : dialog.exec() == QDialog::Accepted;
    if (!chosen) return;
    RichText::PrintOnPrinter(printer, job);
}
