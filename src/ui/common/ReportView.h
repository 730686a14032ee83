#pragma once

#include <QTextEdit>

namespace RichText {
class RichTextWindow;
}

// The text view of a report window: read-only, selectable by mouse and
// keyboard, its vertical scroll bar always shown; what it copies is the selected text with the cells of every
// compact table it takes, one a line.
class ReportView final : public QTextEdit {
public:
    explicit ReportView(QWidget* parent = nullptr);
    void SetWindow(const RichText::RichTextWindow* window) { m_window = window; }

protected:
    QMimeData* createMimeDataFromSelection() const override;

private:
    const RichText::RichTextWindow* m_window = nullptr;
};
