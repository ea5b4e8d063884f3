#include "VTSplitView.h"

#include <QtGui/QResizeEvent>

SplitView::SplitView(Qt::Orientation orientation, QWidget *parent) : QSplitter(orientation, parent)
{
    setHandleWidth(dividerThickness);
}

QSplitterHandle *SplitView::createHandle()
{
    return new SplitViewHandle(orientation(), this);
}

SplitViewHandle::SplitViewHandle(Qt::Orientation orientation, QSplitter *parent) : QSplitterHandle(orientation, parent)
{
    // The split view places a handle at its divider and adds the handle's margins to its
    // frame: a trailing margin makes the strip that lies over the next pane. The strip is
    // transparent, and the mouse is taken over all of it.
    setAttribute(Qt::WA_MouseNoMask);
    setAutoFillBackground(false);
    extendGrabArea();
}

void SplitViewHandle::extendGrabArea()
{
    const int strip = SplitView::dividerGrabWidth - SplitView::dividerThickness;
    if (orientation() == Qt::Horizontal)
        setContentsMargins(0, 0, strip, 0);
    else
        setContentsMargins(0, 0, 0, strip);
}

void SplitViewHandle::paintEvent(QPaintEvent *)
{
    // A divider draws nothing: the panes beside it show through its strip.
}

void SplitViewHandle::resizeEvent(QResizeEvent *event)
{
    // Not the base class's: that one narrows the mouse area of a thin divider to its middle.
    extendGrabArea();
    // The strip lies over the next pane, so it stands in front of it.
    raise();
    QWidget::resizeEvent(event);
}
