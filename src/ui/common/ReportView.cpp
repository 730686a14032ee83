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

void ReportView::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
        switch (event->key()) {
            case Qt::Key_PageDown:
                action = QAbstractSlider::SliderPageStepAdd;
                break;
            case Qt::Key_PageUp:
                action = QAbstractSlider::SliderPageStepSub;
                break;
            case Qt::Key_Down:
                action = QAbstractSlider::SliderSingleStepAdd;
                break;
            case Qt::Key_Up:
                action = QAbstractSlider::SliderSingleStepSub;
                break;
            default:
                break;
        }
        if (action != QAbstractSlider::SliderNoAction) {
            verticalScrollBar()->triggerAction(action);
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
