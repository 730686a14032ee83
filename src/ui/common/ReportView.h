#pragma once

#include <QTextEdit>

namespace RichText {
class RichTextWindow;
}

// The text view of a report window: read-only, selectable by mouse and
// keyboard, its vertical scroll bar always shown. Page Up and Down and the
// arrow keys up and down scroll the report, as a compact table is one
// character that the text cursor would jump over whole. What it copies is the selected text with the cells of every
// compact table it takes, one a line.
class ReportView final : public QTextEdit {
public:
    explicit ReportView(QWidget* parent = nullptr);
    void SetWindow(const RichText::RichTextWindow* window) { m_window = window; }

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const RichText::RichTextWindow* m_window = nullptr;
};
