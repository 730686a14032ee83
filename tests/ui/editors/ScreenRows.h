#pragma once

#include <QAbstractItemView>
#include <QImage>
#include <QModelIndex>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWidget>

// What a list's window shows, read from the screen: a fresh redraw of the
// list would pass even when the window was never repainted.
namespace ScreenRows {

// A rectangle of the list's viewport as the window shows it.
inline QImage OnScreen(QAbstractItemView* view, const QRect& rect) {
    QWidget* window = view->window();
    const QImage screen = window->screen()->grabWindow(window->winId()).toImage();
    const QRect shown = rect.translated(view->viewport()->mapTo(window, QPoint(0, 0)));
    const qreal ratio = screen.devicePixelRatio();
    return screen.copy(QRect(shown.topLeft() * ratio, shown.size() * ratio));
}

inline QImage RowOnScreen(QAbstractItemView* view, const QModelIndex& row) {
    return OnScreen(view, view->visualRect(row));
}

// Whether anything but the background is painted.
inline bool Inked(const QImage& shot) {
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixel(x, y) != shot.pixel(0, 0)) return true;
        }
    }
    return false;
}

}  // namespace ScreenRows
