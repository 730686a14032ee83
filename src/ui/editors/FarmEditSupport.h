#pragma once

#include "core/InputChecks.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QString>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Small helpers the farm editor, its tabs and its dialogs share for their
// controls and handlers.
namespace FarmEdit {

inline std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }
inline std::string Text(const QComboBox* combo) { return combo->currentText().toStdString(); }
inline std::string Text(const QPlainTextEdit* edit) { return edit->toPlainText().toStdString(); }
inline void SetText(QLineEdit* edit, const std::string& text) { edit->setText(QString::fromStdString(text)); }
inline void SetText(QLabel* label, const std::string& text) { label->setText(QString::fromStdString(text)); }

// The text of a one-line box as the plan takes it: each line break (CR LF,
// lone CR or LF, U+2028, U+2029), tab or other control character becomes a
// blank and blanks at the ends go, as the plan file writes a value, so the
// value reads back from the file as it was committed.
inline std::string LineText(const QString& text) {
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        const QChar::Category category = ch.category();
        const bool breaks = category == QChar::Other_Control || category == QChar::Separator_Line ||
                            category == QChar::Separator_Paragraph;
        line += breaks ? QChar(u' ') : ch;
    }
    return Globals::TrimBlanks(line.toStdString());
}
inline std::string LineText(const QLineEdit* edit) { return LineText(edit->text()); }

// A pH is greater than 0 and at most 14.
inline constexpr double kMaxPh = 14;
inline bool IsPh(const QLineEdit* edit) {
    return Globals::IsPositiveNumber(Text(edit)) && Globals::IsNumberInRange(0, kMaxPh, Text(edit));
}
inline std::string LineText(const QComboBox* combo) { return LineText(combo->currentText()); }

// Gives a new control its object name and hands it back.
template <class W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// A row of a form: the caption, the buddy of its control, also names the
// control for accessibility.
inline void AddRow(QFormLayout* form, const char* caption, QWidget* field) {
    auto* label = new QLabel(QString::fromUtf8(caption));
    label->setBuddy(field);
    field->setAccessibleName(QString::fromUtf8(caption));
    form->addRow(label, field);
}

// Each button's click runs its handler of the tab.
template <class Tab>
void OnClicks(Tab* tab, std::initializer_list<std::pair<QAbstractButton*, void (Tab::*)()>> buttons) {
    for (const auto& [button, handler] : buttons) {
        QObject::connect(button, &QAbstractButton::clicked, tab, [tab, handler = handler] { (tab->*handler)(); });
    }
}

// Asks the question under "Are you sure?"; true when answered Yes.
bool AskSure(const std::string& question);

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

// A tree list refilled (or emptied) lays out its rows at once. Left for
// later, the layout would run inside the repaint of a row that lost its
// selection, which paints that row only: the rows added or moved would not
// show until something else repainted the list.
inline void LayOutRows(QAbstractItemView* list) { list->doItemsLayout(); }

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
