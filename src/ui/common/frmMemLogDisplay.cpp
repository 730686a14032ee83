/*
 * Builds the log window in code: a read-only, non-wrapping text box and a Close button under it,
 * then fills the box with a memory log.
 */
#include "frmMemLogDisplay.h"

#include "core/LogFile.h"
#include "core/MemLog.h"

#include <QFont>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmMemLogDisplay::frmMemLogDisplay(QWidget* parent) : QDialog(parent) {
    setObjectName("frmMemLogDisplay");
    setWindowTitle("Log Display");

    edtDisplay = new QPlainTextEdit(this);
    edtDisplay->setObjectName("edtDisplay");
    edtDisplay->setReadOnly(true);
    // No wrapping keeps each log line on one screen line, so columns stay aligned.
    edtDisplay->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font("Courier");
    // If the Courier family is missing, the TypeWriter hint lets Qt fall back to another
    // fixed-pitch font.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    edtDisplay->setFont(font);

    cmdClose = new QPushButton("Close", this);
    cmdClose->setObjectName("cmdClose");
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edtDisplay);
    layout->addLayout(buttons);
    resize(640, 480);
}

void frmMemLogDisplay::Display(const CMemLog* memLog) {
    try {
        edtDisplay->clear();
        if (!memLog) {
            edtDisplay->setPlainText("No Calculations Logged");
            return;
        }
        // The whole text is built first and set once. Each log line ends with a newline, and a log
        // with no lines leaves the box empty.
        QString text;
        for (std::int32_t i = 0; i < memLog->GetNumLines(); ++i) {
            text += QString::fromStdString(memLog->GetLine(i));
            text += u'\n';
        }
        edtDisplay->setPlainText(text);
    } catch (...) {
        Rethrow("frmMemLogDisplay.Display", "Failed displaying a memory log");
    }
}

void frmMemLogDisplay::cmdClose_Click() { close(); }
