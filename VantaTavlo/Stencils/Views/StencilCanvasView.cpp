#include "StencilCanvasView.h"

#include "Stencils/StencilEditCommands.h"
#include "Stencils/StencilPaletteWindowHost.h"

#include <TavloUI/Stencils/StencilPaletteView.h>
#include <TavloUI/ViewModel/GraphicCollectionViewModel.h>

#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

StencilCanvasView::StencilCanvasView(GraphicCollectionViewModel &collection, const std::weak_ptr<TavloViewModel> &viewModel,
                                     VTIStencilPresenter *presenter, CommandRouter *router, QWidget *parent)
    : QWidget(parent), m_collection(&collection), m_host(std::make_unique<StencilPaletteWindowHost>(viewModel))
{
    setObjectName(QStringLiteral("stencilCanvas"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_view = new StencilPaletteView(this);
    m_view->setGraphModel(collection.model().get());
    m_host->setView(m_view);
    m_view->setHost(m_host.get());
    if (presenter && router)
        new StencilEditCommands(*m_view, *presenter, *router);
}

StencilCanvasView::~StencilCanvasView()
{
    // The view works through the host until it goes.
    delete m_view;
}

void StencilCanvasView::setCollection(GraphicCollectionViewModel &collection)
{
    m_collection = &collection;
    if (m_view->graphModel() != collection.model().get())
        m_view->setGraphModel(collection.model().get());
    update();
}

int StencilCanvasView::heightForWidth(int width) const
{
    return std::max(1, int(std::ceil(m_view->heightForWidth(double(std::max(1, width)), 1.0))));
}

QSize StencilCanvasView::sizeHint() const
{
    return {200, heightForWidth(200)};
}

void StencilCanvasView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int height = std::min(this->height(), heightForWidth(width()));
    m_view->setFrame(QRect(0, (this->height() - height) / 2, width(), height));
}

void StencilCanvasView::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), m_collection->stencilBackgroundColor());
}
