/*
 * Builds the sidebar tree over one coordinator, pins a floating section header to that tree, and
 * loads the rows only once host, header and proxy are in place. The tree itself belongs to the
 * host view and is fetched from it on each use.
 */
#include "StencilOutlineView.h"

#include "StencilFloatingSectionHeader.h"

#include <TavloUI/Sidebar/PaletteNSOutlineView.h>
#include <TavloUI/Sidebar/PaletteOutlineView.h>

#include <QtWidgets/QVBoxLayout>

StencilOutlineView::StencilOutlineView(const std::shared_ptr<TavloViewModel> &viewModel,
                                       const std::shared_ptr<StencilViewDataSource> &dataSource, QWidget *parent)
    : QWidget(parent), m_coordinator(new PaletteStencilOutlineViewCoordinator(dataSource, viewModel, this))
{
    setObjectName(QStringLiteral("stencilOutlineView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_host = new PaletteOutlineView(viewModel.get(), *m_coordinator, this);
    layout->addWidget(m_host);
    m_floatingHeader = new StencilFloatingSectionHeader(*m_host->outlineView(), *m_coordinator);
    m_proxy.setTarget(m_coordinator);
    m_coordinator->reloadData();
}

StencilOutlineView::~StencilOutlineView()
{
    // The view lets go of the coordinator before the coordinator goes.
    delete m_host;
}

PaletteNSOutlineView *StencilOutlineView::outlineView() const
{
    return m_host->outlineView();
}

int StencilOutlineView::rowsHeight(int atMost) const
{
    const PaletteNSOutlineView *tree = outlineView();
    int height = 2 * tree->frameWidth();
    // Walks the rows on show from top to bottom. The limit is tested before a row is added, so the
    // result can pass `atMost` by part of a row: without a frame, rows of 20 and a limit of 50
    // give 60.
    if (const QAbstractItemModel *model = tree->model())
        for (QModelIndex index = model->index(0, 0); index.isValid() && height <= atMost; index = tree->indexBelow(index))
            height += tree->visualRect(index).height();
    return height;
}
