#include "StencilCanvasArea.h"

#include <TavloUI/Stencils/StencilPaletteView.h>

#include <QtWidgets/QScrollBar>

#include <algorithm>

StencilCanvasArea::StencilCanvasArea(VTModel *model, QWidget *parent) : QScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    m_view = new StencilPaletteView;
    m_view->setGraphModel(model);
    setWidget(m_view);
    fitViewToWidth();
}

void StencilCanvasArea::fitViewToWidth()
{
    // Decided from the area's own size, not the viewport's: the viewport narrows when the
    // scroll bar shows, and fitting to it again would hide the bar, and so on without end.
    const QRect area = contentsRect();
    int width = std::max(1, area.width());
    if (m_view->heightForWidth(double(width), 1.0) > area.height())
        width = std::max(1, width - verticalScrollBar()->sizeHint().width());
    const int height = int(m_view->heightForWidth(double(width), 1.0));
    m_view->setFrame(QRect(0, 0, width, std::max(1, height)));
}

void StencilCanvasArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fitViewToWidth();
}
