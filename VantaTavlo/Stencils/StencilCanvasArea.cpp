#include "StencilCanvasArea.h"

#include <TavloUI/Stencils/StencilPaletteView.h>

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
    const int width = std::max(1, viewport()->width());
    const int height = int(m_view->heightForWidth(double(width), 1.0));
    m_view->setFrame(QRect(0, 0, width, std::max(1, height)));
}

void StencilCanvasArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fitViewToWidth();
}
