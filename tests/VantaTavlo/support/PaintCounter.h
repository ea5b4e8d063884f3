#pragma once
// Counts the paint events of the widgets it is installed on as an event filter, and gathers
// the area they cover.

#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtGui/QPaintEvent>
#include <QtGui/QRegion>
#include <QtWidgets/QWidget>

struct PaintCounter : QObject
{
    PaintCounter() = default;
    /// Counts the paints of `widget` from now on.
    explicit PaintCounter(QWidget &widget) { widget.installEventFilter(this); }

    int paints = 0;
    QRegion area;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            area += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};
