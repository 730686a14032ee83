#include "ReportView.h"

#include "platform/richtext/RichTextWindow.h"

#include <QMimeData>

ReportView::ReportView(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

QMimeData* ReportView::createMimeDataFromSelection() const {
    if (!m_window) return QTextEdit::createMimeDataFromSelection();
    const QTextCursor cursor = textCursor();
    auto* mime = new QMimeData;
    mime->setText(m_window->PlainText(cursor.selectionStart(), cursor.selectionEnd()));
    return mime;
}
