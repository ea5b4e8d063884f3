#pragma once
// Counts the paint events of the widgets it is installed on as an event filter.

#include <QtCore/QEvent>
#include <QtCore/QObject>

struct PaintCounter : QObject
{
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
