#include "StencilViews.h"

#include "StencilViewDataSource.h"

#include "Shell/ResourceNames.h"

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
    : QWidget(parent), m_url(url), m_viewModel(viewModel), m_dataSource(stencilDataSource)
{
    setObjectName(QStringLiteral("stencilPalette"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    load();
    if (!m_dataSource)
        return;
    m_stencilChanges = m_dataSource->observeStencils([this](const StencilViewDataSource::StencilChange &change) {
        if (change.oldPath != m_url.toLocalFile())
            return;
        if (change.before) {
            clear();
        } else if (change.newPath.isEmpty()) {
            clear();
            showProblem(tr("The stencil \"%1\" was deleted.").arg(QFileInfo(change.oldPath).completeBaseName()));
        } else {
            m_url = QUrl::fromLocalFile(change.newPath);
            clear();
            load();
        }
    });
}

StencilPalette::~StencilPalette()
{
    // The view goes before the data source that keeps its canvas could.
    clear();
}

void StencilPalette::load()
{
    Error error;
    GraphDocument *document = m_dataSource ? m_dataSource->stencilDocument(m_url.toLocalFile(), &error) : nullptr;
    const std::vector<VTModelPtr> *canvases = document ? &document->portfolio()->models() : nullptr;
    if (!canvases || canvases->empty()) {
        showProblem(document ? tr("The stencil is empty.") : error.localizedDescription());
        return;
    }
    auto *scroll = new StencilCanvasArea(canvases->front().get(), this);
    m_view = scroll->view();
    m_host = std::make_unique<StencilPaletteWindowHost>(m_viewModel);
    m_host->setView(scroll->view());
    scroll->view()->setHost(m_host.get());
    layout()->addWidget(scroll);
}

void StencilPalette::clear()
{
    delete m_problem;
    m_problem = nullptr;
    // The canvas area owns the view.
    for (StencilCanvasArea *area : findChildren<StencilCanvasArea *>(Qt::FindDirectChildrenOnly))
        delete area;
    m_view = nullptr;
    m_host.reset();
}

void StencilPalette::showProblem(const QString &problem)
{
    m_problem = new QLabel(problem, this);
    m_problem->setWordWrap(true);
    m_problem->setAlignment(Qt::AlignCenter);
    layout()->addWidget(m_problem);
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
        // Stencils show their names in the user's language.
        auto *item = new QListWidgetItem(
            ResourceNames::localizedNameForResource(QFileInfo(path).completeBaseName(), int(ResourceNames::ResourceType::Stencil)),
            m_list);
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
