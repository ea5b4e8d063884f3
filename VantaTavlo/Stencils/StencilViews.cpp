#include "StencilViews.h"

#include "StencilViewDataSource.h"

#include "Library/StencilDomain.h"
#include "Library/StencilGraphicSearch.h"
#include "Library/StencilSearchManager.h"
#include "Library/StencilSelection.h"
#include "Shell/ResourceNames.h"

#include "Actions/StencilGraphicDrop.h"
#include "Menus/StencilAlert.h"
#include "Menus/StencilGroupControls.h"
#include "Menus/StencilMenu.h"

#include "StencilCanvasArea.h"
#include "StencilEditCommands.h"
#include "StencilPaletteWindowHost.h"
#include "StencilWarningBar.h"

#include "Outline/StencilOutlineView.h"

#include "Preferences/VTIStencilPresenter.h"
#include "Window/TavloWindowController.h"

#include <TavloUI/Sidebar/PaletteNSOutlineView.h>
#include <TavloUI/Stencils/StencilPaletteView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QFileInfo>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace {

/// A canvas area of `owner` showing `canvas`, its view working for the window of `viewModel`
/// through `host` (made anew).
StencilCanvasArea *addCanvasArea(VTModel *canvas, QWidget *owner, const std::weak_ptr<TavloViewModel> &viewModel,
                                 std::unique_ptr<StencilPaletteWindowHost> &host)
{
    auto *area = new StencilCanvasArea(canvas, owner);
    host = std::make_unique<StencilPaletteWindowHost>(viewModel);
    host->setView(area->view());
    area->view()->setHost(host.get());
    return area;
}

/// Deletes the canvas areas of `owner` (each owns its view), then the host they worked through.
void removeCanvasAreas(QWidget *owner, std::unique_ptr<StencilPaletteWindowHost> &host)
{
    for (StencilCanvasArea *area : owner->findChildren<StencilCanvasArea *>(Qt::FindDirectChildrenOnly))
        delete area;
    host.reset();
}

/// The menus' environment over `anchor`, the selected stencil objects those of `selection`.
StencilMenuEnvironment stencilMenuEnvironment(const std::shared_ptr<StencilViewDataSource> &dataSource,
                                              const std::weak_ptr<TavloViewModel> &viewModel, QWidget *anchor,
                                              const std::function<VTSelection *()> &selection)
{
    StencilMenuEnvironment env;
    env.dataSource = dataSource;
    env.viewModel = viewModel;
    env.anchor = anchor;
    env.selectedStencilGraphics = [selection] {
        VTSelection *current = selection();
        return current ? current->selectedGraphics() : GraphicList();
    };
    env.setSelectedStencilGraphics = [selection](const GraphicList &graphics) {
        if (VTSelection *current = selection())
            current->clearAndSelectGraphics(graphics);
    };
    return env;
}

} // namespace

StencilPalette::StencilPalette(const QUrl &url, const std::shared_ptr<TavloViewModel> &viewModel,
                               const std::shared_ptr<StencilViewDataSource> &stencilDataSource, QWidget *parent)
    : QWidget(parent), m_url(url), m_viewModel(viewModel), m_dataSource(stencilDataSource)
{
    setObjectName(QStringLiteral("stencilPalette"));
    // A palette of its own asks its confirmations itself; in the browser, the browser asks.
    if (!StencilAlert::forWidget(this))
        StencilAlert::install(this);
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
    if (VTIStencilPresenter *presenter = m_dataSource->presenter(m_url.toLocalFile()); presenter && presenter->warning()) {
        m_warningBar = new StencilWarningBar(*presenter, this);
        layout()->addWidget(m_warningBar);
    }
    StencilCanvasArea *scroll = addCanvasArea(canvases->front().get(), this, m_viewModel, m_host);
    m_view = scroll->view();
    layout()->addWidget(scroll);
    // The Edit menu works on the stencil while its canvas has focus.
    const std::shared_ptr<TavloViewModel> viewModel = m_viewModel.lock();
    auto *window = viewModel ? dynamic_cast<TavloWindowController *>(viewModel->tavloWindowController()) : nullptr;
    VTIStencilPresenter *presenter = m_dataSource->presenter(m_url.toLocalFile());
    if (window && presenter)
        new StencilEditCommands(*scroll->view(), *presenter, window->router());
    // A right click shows the commands on the object under the pointer, else on the section.
    if (auto *stencilView = qobject_cast<StencilPaletteView *>(m_view))
        stencilView->setContextMenuHandler([this](StencilPaletteView &view, const GraphicPtr &graphic, const QPoint &at) {
            QMenu menu(&view);
            fillCanvasMenu(menu, graphic);
            menu.exec(at);
        });
    // Graphics dropped on the stencil's canvas: reordered, moved in from another section, or
    // copied in from a document, into a stencil the user may change.
    if (auto *stencilView = qobject_cast<StencilPaletteView *>(m_view)) {
        QPointer<StencilPaletteView> target = stencilView;
        stencilView->setDropHandler(
            {[this](const QMimeData &data) {
                 return StencilGraphicDrop::canDrop(m_dataSource.get(), m_url.toLocalFile(), data);
             },
             [this, target](const QMimeData &data) {
                 VTModel *canvas = target ? target->graphModel() : nullptr;
                 return canvas && StencilGraphicDrop::dropGraphic(m_dataSource.get(), m_url.toLocalFile(), data, *canvas, 0, this);
             }});
    }
}

VTSelection *StencilPalette::selection() const
{
    auto *view = qobject_cast<StencilPaletteView *>(m_view);
    return view && view->myViewModel() ? view->myViewModel()->currentSelection() : nullptr;
}

StencilMenuEnvironment StencilPalette::menuEnvironment()
{
    StencilMenuEnvironment env = stencilMenuEnvironment(m_dataSource, m_viewModel, this, [self = QPointer<StencilPalette>(this)] {
        return self ? self->selection() : nullptr;
    });
    // In the browser, renaming goes through its outline.
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget())
        if (auto *browser = qobject_cast<StencilBrowser *>(ancestor)) {
            browser->addOutlineHooks(env);
            break;
        }
    return env;
}

void StencilPalette::fillCanvasMenu(QMenu &menu, const GraphicPtr &graphic)
{
    VTModel *canvas = m_view ? m_view->graphModel() : nullptr;
    const QStringList stencils{m_url.toLocalFile()};
    if (graphic)
        StencilMenu::addObjectActions(menu, menuEnvironment(), stencils, canvas, graphic);
    else
        StencilMenu::addModelActions(menu, menuEnvironment(), stencils, canvas, true);
}

void StencilPalette::clear()
{
    delete m_problem;
    m_problem = nullptr;
    delete m_warningBar.data();
    removeCanvasAreas(this, m_host);
    m_view = nullptr;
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

MatchingObjectsView::MatchingObjectsView(const std::shared_ptr<TavloViewModel> &viewModel, StencilGraphicSearch &search,
                                         QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel), m_search(search)
{
    setObjectName(QStringLiteral("matchingObjects"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_more = new QPushButton(tr("more…"), this);
    m_more->setObjectName(QStringLiteral("moreMatchingObjects"));
    m_more->setFlat(true);
    layout->addWidget(m_more);
    connect(m_more, &QPushButton::clicked, this, [this] { m_search.showMoreResults(); });
    connect(&m_search, &StencilGraphicSearch::resultsDidChange, this, &MatchingObjectsView::showResults);
    showResults();
}

MatchingObjectsView::~MatchingObjectsView()
{
    clear();
}

void MatchingObjectsView::clear()
{
    delete m_empty;
    m_empty = nullptr;
    removeCanvasAreas(this, m_host);
    m_view = nullptr;
}

void MatchingObjectsView::showResults()
{
    clear();
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    VTModel *canvas = m_search.searchResultModel();
    if (!canvas || canvas->graphics().empty()) {
        m_empty = new QLabel(m_search.isSearching() ? tr("No matching objects") : QString(), this);
        m_empty->setAlignment(Qt::AlignCenter);
        layout->insertWidget(0, m_empty);
    } else {
        StencilCanvasArea *area = addCanvasArea(canvas, this, m_viewModel, m_host);
        m_view = area->view();
        layout->insertWidget(0, area, 1);
    }
    m_more->setVisible(m_search.hasMoreResults());
}

StencilBrowser::StencilBrowser(const std::shared_ptr<TavloViewModel> &viewModel,
                               const std::shared_ptr<StencilViewDataSource> &stencilDataSource, DisplayMode displaySize,
                               QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel), m_dataSource(stencilDataSource)
{
    setObjectName(QStringLiteral("stencilBrowser"));
    // The browser's menus ask their confirmations here, one at a time.
    StencilAlert::install(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_searchField = new QLineEdit(this);
    m_searchField->setObjectName(QStringLiteral("stencilSearchField"));
    m_searchField->setPlaceholderText(tr("Search"));
    m_searchField->setClearButtonEnabled(true);
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(0, 0, 0, 0);
    searchRow->addWidget(m_searchField, 1);
    m_more = new StencilGroupControls(menuEnvironment(), this);
    searchRow->addWidget(m_more);
    layout->addLayout(searchRow);
    auto *split = new QSplitter(Qt::Vertical, this);
    m_outline = new StencilOutlineView(viewModel, stencilDataSource, split);
    split->addWidget(m_outline);
    // A section header's More button offers the stencil menus' commands.
    m_outline->coordinator().setSectionMenuBuilder([self = QPointer<StencilBrowser>(this)](QMenu &menu, StencilDomain) {
        if (self)
            StencilMenu::fillMoreMenu(menu, self->menuEnvironment());
    });
    if (displaySize == DisplayMode::Compact)
        m_outline->setMaximumHeight(120);
    layout->addWidget(split);
    // The stencil chosen, in this window or another, is shown.
    connect(&m_outline->coordinator(), &PaletteStencilOutlineViewCoordinator::selectedStencilsChanged, this,
            &StencilBrowser::showSelection);
    showSelection();
    if (!m_dataSource)
        return;
    StencilGraphicSearch &search = m_dataSource->graphicSearch();
    connect(m_searchField, &QLineEdit::textChanged, this, [this, &search](const QString &text) {
        search.search(text);
        m_dataSource->setDisplaySearchResults(search.isSearching());
        showSelection();
        // A search typed before the index was complete finds what it holds once it is.
        if (!m_followsIndex)
            m_followsIndex = connect(&StencilSearchManager::shared(), &StencilSearchManager::indexDidUpdate, this, [&search] {
                if (search.isSearching())
                    search.search(search.searchString());
            });
    });
    connect(&search, &StencilGraphicSearch::resultsDidChange, this, &StencilBrowser::showSelection);
    connect(m_dataSource.get(), &StencilViewDataSource::displaySearchResultsChanged, this, &StencilBrowser::showSelection);
}

void StencilBrowser::showSelection()
{
    if (!m_dataSource)
        return;
    const bool searching = m_dataSource->displaySearchResults();
    for (const StencilSelection &selected : m_dataSource->selectedStencils()) {
        // While found stencils are listed, only one of them is shown instead of the objects found.
        if (searching && selected.stencilDomain() != StencilDomain::search)
            continue;
        // A folder selected shows nothing.
        if (!selected.url() || !DocumentTypes::isStencilType(VFUTIForFileURLPreferringNative(*selected.url())))
            continue;
        if (!m_shown || m_shown->url() != QUrl::fromLocalFile(*selected.url()))
            showStencil(*selected.url());
        return;
    }
    if (searching) {
        if (!m_results)
            showMatchingObjects();
    } else if (m_results) {
        clearShown();
    }
}

StencilMenuEnvironment StencilBrowser::menuEnvironment()
{
    StencilMenuEnvironment env = stencilMenuEnvironment(m_dataSource, m_viewModel, this, [self = QPointer<StencilBrowser>(this)] {
        return self && self->m_shown ? self->m_shown->selection() : nullptr;
    });
    addOutlineHooks(env);
    return env;
}

void StencilBrowser::addOutlineHooks(StencilMenuEnvironment &env)
{
    // The outline is looked up when a hook runs: the More button's environment is made first.
    const QPointer<StencilBrowser> self(this);
    env.renameSelectedRow = [self] {
        if (self && self->m_outline)
            self->m_outline->proxy().renameSelectedRow();
    };
    env.scrollToAndRenameStencil = [self](const QString &path) {
        if (self && self->m_outline)
            self->m_outline->proxy().scrollToAndRenameStencil(path);
    };
    env.scrollToAndRenameGroup = [self](const QString &path) {
        if (self && self->m_outline)
            self->m_outline->proxy().scrollToAndRenameGroup(path);
    };
}

QSize StencilBrowser::sizeHint() const
{
    return m_outline->sizeHint();
}

QStringList StencilBrowser::stencilNames() const
{
    QStringList names;
    PaletteNSOutlineView *view = m_outline->outlineView();
    for (QModelIndex index = view->model()->index(0, 0); index.isValid(); index = view->indexBelow(index)) {
        const std::optional<StencilOutlineItem> item = m_outline->coordinator().item(index);
        const StencilViewRowData *row = item ? StencilOutlineItems::row(*item) : nullptr;
        if (row && row->url())
            names << ResourceNames::localizedNameForResource(QFileInfo(*row->url()).completeBaseName(),
                                                             int(ResourceNames::ResourceType::Stencil));
    }
    return names;
}

void StencilBrowser::clearShown()
{
    delete m_shown.data();
    delete m_results.data();
}

void StencilBrowser::showStencil(const QString &path)
{
    clearShown();
    auto *split = findChild<QSplitter *>();
    m_shown = new StencilPalette(QUrl::fromLocalFile(path), m_viewModel, m_dataSource, split);
    split->addWidget(m_shown);
}

void StencilBrowser::showMatchingObjects()
{
    if (!m_dataSource)
        return;
    clearShown();
    auto *split = findChild<QSplitter *>();
    m_results = new MatchingObjectsView(m_viewModel, m_dataSource->graphicSearch(), split);
    split->addWidget(m_results);
}
