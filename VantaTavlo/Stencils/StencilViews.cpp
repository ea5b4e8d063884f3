#include "StencilViews.h"

#include "StencilViewDataSource.h"

#include "StencilCanvasArea.h"
#include "StencilPaletteWindowHost.h"

#include <TavloUI/Stencils/StencilPaletteView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>

#include <QtCore/QFileInfo>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

StencilPalette::StencilPalette(const QUrl &url, const std::shared_ptr<TavloViewModel> &viewModel,
                               const std::shared_ptr<StencilViewDataSource> &stencilDataSource, QWidget *parent)
    : QWidget(parent), m_url(url), m_dataSource(stencilDataSource)
{
    setObjectName(QStringLiteral("stencilPalette"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Error error;
    GraphDocument *document = m_dataSource ? m_dataSource->stencilDocument(url.toLocalFile(), &error) : nullptr;
    const std::vector<VTModelPtr> *canvases = document ? &document->portfolio()->models() : nullptr;
    if (!canvases || canvases->empty()) {
        m_problem = new QLabel(document ? tr("The stencil is empty.") : error.localizedDescription(), this);
        m_problem->setWordWrap(true);
        m_problem->setAlignment(Qt::AlignCenter);
        layout->addWidget(m_problem);
        return;
    }
    auto *scroll = new StencilCanvasArea(canvases->front().get(), this);
    m_view = scroll->view();
    m_host = std::make_unique<StencilPaletteWindowHost>(viewModel);
    m_host->setView(scroll->view());
    scroll->view()->setHost(m_host.get());
    layout->addWidget(scroll);
}

StencilPalette::~StencilPalette()
{
    // The view goes before the data source that keeps its canvas could.
    delete m_view;
    m_view = nullptr;
}

QString StencilPalette::problem() const
{
    return m_problem ? m_problem->text() : QString();
}

StencilBrowser::StencilBrowser(const std::shared_ptr<TavloViewModel> &viewModel,
                               const std::shared_ptr<StencilViewDataSource> &stencilDataSource, DisplayMode displaySize,
                               QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel), m_dataSource(stencilDataSource)
{
    setObjectName(QStringLiteral("stencilBrowser"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *split = new QSplitter(Qt::Vertical, this);
    m_list = new QListWidget(split);
    m_list->setObjectName(QStringLiteral("stencilList"));
    for (const QString &path : StencilViewDataSource::stencilFiles()) {
        auto *item = new QListWidgetItem(QFileInfo(path).completeBaseName(), m_list);
        item->setData(Qt::UserRole, path);
        item->setToolTip(path);
    }
    if (m_list->count() == 0)
        new QListWidgetItem(tr("No stencils"), m_list);
    split->addWidget(m_list);
    if (displaySize == DisplayMode::Compact)
        m_list->setMaximumHeight(120);
    layout->addWidget(split);
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item && !item->data(Qt::UserRole).toString().isEmpty())
            showStencil(item->data(Qt::UserRole).toString());
    });
}

void StencilBrowser::showStencil(const QString &path)
{
    auto *split = findChild<QSplitter *>();
    delete m_shown.data();
    m_shown = new StencilPalette(QUrl::fromLocalFile(path), m_viewModel, m_dataSource, split);
    split->addWidget(m_shown);
}
