#include "ReportView.h"

#include "platform/richtext/RichTextWindow.h"

#include <QMimeData>

ReportView::ReportView(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The scroll bar stays, so that a report is laid out once at the view's
    // width: one that appears once the text is long would lay it out again.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QMimeData* ReportView::createMimeDataFromSelection() const {
    if (!m_window) return QTextEdit::createMimeDataFromSelection();
    const QTextCursor cursor = textCursor();
    auto* mime = new QMimeData;
    mime->setText(m_window->PlainText(cursor.selectionStart(), cursor.selectionEnd()));
    return mime;
}
