#pragma once

#include <QDialog>

class CMemLog;
class QPlainTextEdit;
class QPushButton;

// Shows a calculation's memory log as plain text in a fixed-pitch font, so
// that column-aligned steps stay aligned.
class frmMemLogDisplay : public QDialog {
public:
    explicit frmMemLogDisplay(QWidget* parent = nullptr);

    // Fills the text box with every line of the log, decoration included;
    // without a log it says so.
    void Display(const CMemLog* memLog);
    void cmdClose_Click();

    QPlainTextEdit* edtDisplay = nullptr;
    QPushButton* cmdClose = nullptr;
};
