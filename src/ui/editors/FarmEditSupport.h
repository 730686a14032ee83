#pragma once

#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

// Small helpers the farm editor, its tabs and its dialogs share for their
// controls and handlers.
namespace FarmEdit {

inline std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }
inline std::string Text(const QComboBox* combo) { return combo->currentText().toStdString(); }
inline std::string Text(const QPlainTextEdit* edit) { return edit->toPlainText().toStdString(); }
inline void SetText(QLineEdit* edit, const std::string& text) { edit->setText(QString::fromStdString(text)); }
inline void SetText(QLabel* label, const std::string& text) { label->setText(QString::fromStdString(text)); }

// Gives a new control its object name and hands it back.
template <class W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// Replaces a combo's items without running its handlers; no item is chosen
// afterwards (an editable combo's text is emptied).
inline void FillCombo(QComboBox* combo, const std::vector<std::string>& items) {
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const std::string& item : items) combo->addItem(QString::fromStdString(item));
    combo->setCurrentIndex(-1);
}

// Puts a text into an editable combo as typed.
inline void SetComboText(QComboBox* combo, const std::string& text) {
    const QSignalBlocker blocker(combo);
    combo->setEditText(QString::fromStdString(text));
}

// The list's selected row, -1 when none.
inline int SelectedRow(const QListWidget* list) {
    const int row = list->currentRow();
    if (row < 0 || row >= list->count() || !list->item(row)->isSelected()) return -1;
    return row;
}

// Logs the failure being handled and shows the pending message; inside a
// catch block.
void PopError(std::string_view procName);

// A user action of a tab: its failure is logged under the handler's
// sentence and the pending message shown.
template <class Body>
void Handle(const char* procName, const char* sentence, Body body) {
    Globals::g_logFile.BeginUserAction();
    try {
        body();
    } catch (...) {
        ReportAndPop(procName, sentence, false);
    }
}

}  // namespace FarmEdit
