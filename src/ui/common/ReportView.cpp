#include "ReportView.h"

#include "platform/richtext/RichTextWindow.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>

ReportView::ReportView(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The scroll bar stays, so that a report is laid out once at the view's
    // width: one that appears once the text is long would lay it out again.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

namespace {

// The keys that scroll a report view, and how.
constexpr struct {
    int key;
    QAbstractSlider::SliderAction action;
} kScrollKeys[] = {
    {Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd},
    {Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub},
    {Qt::Key_Down, QAbstractSlider::SliderSingleStepAdd},
    {Qt::Key_Up, QAbstractSlider::SliderSingleStepSub},
};

}  // namespace

void ReportView::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        for (const auto& scroll : kScrollKeys) {
            if (event->key() != scroll.key) continue;
            verticalScrollBar()->triggerAction(scroll.action);
            event->accept();
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

QMimeData* ReportView::createMimeDataFromSelection() const {
    if (!m_window) return QTextEdit::createMimeDataFromSelection();
    const QTextCursor cursor = textCursor();
    auto* mime = new QMimeData;
    mime->setText(m_window->PlainText(cursor.selectionStart(), cursor.selectionEnd()));
    return mime;
}
