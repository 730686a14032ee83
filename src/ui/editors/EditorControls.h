#pragma once

#include "core/TextFormat.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The controls of the editor windows: making, naming, filling and reading
// them, and the buttons, handler runs and questions every editor shares.
namespace EditorControls {

inline std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }
inline std::string Text(const QComboBox* combo) { return combo->currentText().toStdString(); }
inline void SetText(QLineEdit* edit, const std::string& text) { edit->setText(QString::fromStdString(text)); }
inline void SetText(QLabel* label, const std::string& text) { label->setText(QString::fromStdString(text)); }
// The value in a display pattern, as the editors write numbers.
inline void Show(QLineEdit* edit, double value, std::string_view pattern) {
    SetText(edit, TextFormat::Format(value, pattern));
}
inline void Show(QLabel* label, double value, std::string_view pattern) {
    SetText(label, TextFormat::Format(value, pattern));
}
inline double Number(const QLineEdit* edit) { return TextFormat::TextToDouble(Text(edit)); }

// Gives a new control its object name and hands it back.
template <class W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// A label, named when a name is given.
inline QLabel* NewLabel(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    if (name != nullptr) label->setObjectName(name);
    return label;
}

// A caption with a mnemonic for its input; the input's accessible name is
// the caption.
inline QLabel* Caption(QWidget* parent, const char* text, QWidget* buddy) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    if (buddy != nullptr) {
        label->setBuddy(buddy);
        buddy->setAccessibleName(label->text().remove('&'));
    }
    return label;
}

// A text box wide enough for the sample text, the largest value its check
// accepts; a number box keeps that width, a name box may grow.
inline QLineEdit* NewEdit(QWidget* parent, const char* name, const char* widest, bool grows = false) {
    auto* edit = Named(new QLineEdit(parent), name);
    const QFontMetrics metrics(edit->font());
    const int width = metrics.horizontalAdvance(QString::fromUtf8(widest)) + 18;
    if (grows) {
        edit->setMinimumWidth(width);
    } else {
        edit->setFixedWidth(width);
    }
    return edit;
}

// A label that shows a value, at least as wide as the sample text.
inline QLabel* NewValueLabel(QWidget* parent, const char* name, const char* widest) {
    QLabel* label = NewLabel(parent, name, "");
    const QFontMetrics metrics(label->font());
    label->setMinimumWidth(metrics.horizontalAdvance(QString::fromUtf8(widest)) + 4);
    label->setFrameShape(QFrame::StyledPanel);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

inline QPushButton* NewButton(QWidget* parent, const char* name, const char* text) {
    auto* button = Named(new QPushButton(QString::fromUtf8(text), parent), name);
    button->setAutoDefault(false);
    return button;
}

// Replaces a combo's items without running its handler; nothing chosen.
inline void FillCombo(QComboBox* combo, const std::vector<std::string>& items) {
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const std::string& item : items) combo->addItem(QString::fromStdString(item));
    combo->setCurrentIndex(-1);
}

// A formula shown as a row: values and operators in the grid's first row,
// each value's caption under it (the buddy of a text box).
class FormulaRow {
public:
    FormulaRow(QWidget* parent, QGridLayout* grid, int row = 0) : m_parent(parent), m_grid(grid), m_row(row) {}
    void Value(QWidget* value, const char* caption) {
        m_grid->addWidget(value, m_row, m_column);
        if (caption != nullptr) {
            QLabel* label = NewLabel(m_parent, nullptr, caption);
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            // A long caption wraps under its value, its lines all shown.
            const int captionWidth = QFontMetrics(label->font()).horizontalAdvance(label->text());
            if (captionWidth > kCaptionWidth) {
                label->setWordWrap(true);
                label->setMinimumWidth(kCaptionWidth);
                label->setMinimumHeight(label->heightForWidth(kCaptionWidth));
            }
            if (qobject_cast<QLineEdit*>(value) != nullptr) {
                label->setBuddy(value);
                value->setAccessibleName(label->text().remove('&'));
            }
            m_grid->addWidget(label, m_row + 1, m_column);
        }
        ++m_column;
    }
    void Operator(const char* text) {
        QLabel* label = NewLabel(m_parent, nullptr, text);
        label->setAlignment(Qt::AlignCenter);
        m_grid->addWidget(label, m_row, m_column++);
    }
    void End() { m_grid->setColumnStretch(m_column, 1); }
    int Columns() const { return m_column; }

private:
    static constexpr int kCaptionWidth = 150;
    QWidget* m_parent;
    QGridLayout* m_grid;
    int m_row;
    int m_column = 0;
};

// Gives each button its caption as accessible name; only OK is the default
// button, and OK and Cancel take no focus on a click.
void SetUpButtons(QWidget& window, QPushButton* ok, QPushButton* cancel);

// The Calculate, OK and Cancel buttons of a production calculator, added at
// the foot of its layout, set up as above and wired to the handlers.
struct CalculatorButtons {
    QPushButton* calculate = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};
CalculatorButtons AddCalculatorButtons(QWidget& calculator, QBoxLayout& layout,
                                       const std::function<void()>& onCalculate, const std::function<void()>& onOk,
                                       const std::function<void()>& onCancel);

// Runs a user action: a failure shows the pending message, after the
// handler's own sentence when it has one (nullptr: none).
void Act(const char* procName, const char* sentence, const std::function<void()>& body, bool critical = false);

// An information box titled "Sorry".
void Sorry(const std::string& text);

// The Yes/No question of every Cancel; True for Yes.
bool ConfirmCancel();

}  // namespace EditorControls
