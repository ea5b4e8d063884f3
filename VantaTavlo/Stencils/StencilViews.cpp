#include "StencilViews.h"

#include "StencilViewDataSource.h"

#include "Library/StencilDomain.h"
#include "Library/StencilFavorites.h"
#include "Library/StencilGraphicSearch.h"
#include "Library/StencilResourceManager.h"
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

#include "Preferences/VTIStencilPresenter.h"
#include "Window/TavloWindowController.h"

#include <TavloUI/Stencils/StencilPaletteView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QFileInfo>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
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

constexpr int HeartSize = 14;

/// A heart, filled for a favourite stencil and outlined for the others.
QIcon heartIcon(bool filled, const QColor &outline)
{
    QPixmap pixmap(HeartSize * 2, HeartSize * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = HeartSize;
    QPainterPath heart;
    heart.moveTo(s / 2, s * 0.9);
    heart.cubicTo(s * 0.05, s * 0.55, s * 0.0, s * 0.2, s * 0.28, s * 0.12);
    heart.cubicTo(s * 0.42, s * 0.08, s * 0.5, s * 0.2, s / 2, s * 0.28);
    heart.cubicTo(s * 0.5, s * 0.2, s * 0.58, s * 0.08, s * 0.72, s * 0.12);
    heart.cubicTo(s * 1.0, s * 0.2, s * 0.95, s * 0.55, s / 2, s * 0.9);
    if (filled)
        painter.fillPath(heart, QColor(0xE0, 0x3A, 0x5E));
    else
        painter.strokePath(heart, QPen(outline, 1.2));
    painter.end();
    return QIcon(pixmap);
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
    return stencilMenuEnvironment(m_dataSource, m_viewModel, this, [self = QPointer<StencilPalette>(this)] {
        return self ? self->selection() : nullptr;
    });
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
    m_list = new QListWidget(split);
    m_list->setObjectName(QStringLiteral("stencilList"));
    m_list->setIconSize(QSize(HeartSize, HeartSize));
    m_list->viewport()->installEventFilter(this);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QListWidget::customContextMenuRequested, this, &StencilBrowser::showRowMenu);
    split->addWidget(m_list);
    if (displaySize == DisplayMode::Compact)
        m_list->setMaximumHeight(120);
    layout->addWidget(split);
    populate();
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) { rowChosen(item); });
    // The stencil chosen last, in this window or another, is shown again.
    for (const StencilSelection &selected : StencilSelection::selectedStencils())
        for (int row = 0; selected.url() && row < m_list->count(); ++row)
            if (m_list->item(row)->data(Qt::UserRole).toString() == *selected.url()
                && m_list->item(row)->data(DomainRole).toInt() == int(selected.stencilDomain()) && !m_shown)
                m_list->setCurrentRow(row);
    // A heart changed in this window or another.
    m_followsFavorites = VFPreference::addObserverForPreference(
        VFPreference::preferenceForKey(StencilFavorites::FavoritesKey, QString()), [this](VFPreference *) {
            if (m_searchField->text().isEmpty())
                populate();
        });
    connect(&StencilResourceManager::shared(), &StencilResourceManager::stencilsDidUpdate, this, [this] {
        if (!m_searchField->text().isEmpty())
            return;
        populate();
    });
    if (!m_dataSource)
        return;
    StencilGraphicSearch &search = m_dataSource->graphicSearch();
    connect(m_searchField, &QLineEdit::textChanged, this, [this, &search](const QString &text) {
        search.search(text);
        if (!search.isSearching())
            populate();
        // A search typed before the index was complete finds what it holds once it is.
        if (!m_followsIndex)
            m_followsIndex = connect(&StencilSearchManager::shared(), &StencilSearchManager::indexDidUpdate, this, [&search] {
                if (search.isSearching())
                    search.search(search.searchString());
            });
    });
    connect(&search, &StencilGraphicSearch::resultsDidChange, this, [this, &search] {
        if (search.isSearching())
            populate();
    });
}

void StencilBrowser::populate()
{
    const QString shownPath = m_shown ? m_shown->url().toLocalFile() : QString();
    const QVariant shownDomain = m_list->currentItem() ? m_list->currentItem()->data(DomainRole) : QVariant();
    const bool showingResults = m_results;
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    const bool searching = m_dataSource && m_dataSource->graphicSearch().isSearching();
    if (searching) {
        auto *results = new QListWidgetItem(StencilGraphicSearch::ResultTitle, m_list);
        results->setData(RowKindRole, int(RowKind::MatchingObjects));
        for (const QString &path : m_dataSource->graphicSearch().stencils())
            addStencil(path);
        m_list->setCurrentItem(results);
        if (!showingResults)
            showMatchingObjects();
        return;
    }
    if (showingResults)
        clearShown();
    const QStringList favorites = StencilFavorites::favoriteStencils();
    const QColor outline = palette().color(QPalette::PlaceholderText);
    const auto addHearted = [&](const QString &path, StencilDomain domain) {
        QListWidgetItem *item = addStencil(path);
        item->setData(DomainRole, int(domain));
        item->setData(FavoriteRole, favorites.contains(path));
        item->setIcon(heartIcon(favorites.contains(path), outline));
    };
    if (!favorites.isEmpty()) {
        addSection(StencilDomains::title(StencilDomain::favorites));
        for (const QString &path : favorites)
            addHearted(path, StencilDomain::favorites);
    }
    const StencilResourceManager::Snapshot groups = StencilResourceManager::readSnapshot();
    const std::pair<StencilDomain, const std::vector<ResourceGroupPtr> *> sections[] = {
        {StencilDomain::local, &groups.local}, {StencilDomain::builtIn, &groups.builtIn}, {StencilDomain::linked, &groups.linked}};
    QStringList listed;
    for (const auto &[domain, list] : sections) {
        QStringList paths;
        for (const ResourceGroupPtr &group : *list)
            for (const QString &path : group->allStencilURLs())
                if (!listed.contains(path) && !paths.contains(path))
                    paths << path;
        if (paths.isEmpty())
            continue;
        addSection(StencilDomains::title(domain));
        for (const QString &path : std::as_const(paths))
            addHearted(path, domain);
        listed << paths;
    }
    if (listed.isEmpty() && favorites.isEmpty())
        new QListWidgetItem(tr("No stencils"), m_list);
    // The row shown stays current: under the same source when it is still there.
    QListWidgetItem *current = nullptr;
    for (int row = 0; !shownPath.isEmpty() && row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        if (item->data(Qt::UserRole).toString() == shownPath && (!current || item->data(DomainRole) == shownDomain))
            current = item;
    }
    if (current)
        m_list->setCurrentItem(current);
}

void StencilBrowser::addSection(const QString &title)
{
    auto *item = new QListWidgetItem(title, m_list);
    item->setData(RowKindRole, int(RowKind::Section));
    item->setFlags(Qt::ItemIsEnabled);
    QFont font = item->font();
    font.setBold(true);
    item->setFont(font);
}

QListWidgetItem *StencilBrowser::addStencil(const QString &path)
{
    // Stencils show their names in the user's language.
    auto *item = new QListWidgetItem(
        ResourceNames::localizedNameForResource(QFileInfo(path).completeBaseName(), int(ResourceNames::ResourceType::Stencil)),
        m_list);
    item->setData(Qt::UserRole, path);
    item->setData(RowKindRole, int(RowKind::Stencil));
    item->setToolTip(path);
    return item;
}

QRect StencilBrowser::heartRect(QListWidgetItem *item) const
{
    const QRect row = m_list->visualItemRect(item);
    return {row.left(), row.top(), m_list->iconSize().width() + 8, row.height()};
}

bool StencilBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        QListWidgetItem *item = m_list->itemAt(press->position().toPoint());
        if (press->button() == Qt::LeftButton && item && item->data(FavoriteRole).isValid()
            && heartRect(item).contains(press->position().toPoint())) {
            toggleFavorite(item);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StencilBrowser::toggleFavorite(QListWidgetItem *item)
{
    const QString path = item->data(Qt::UserRole).toString();
    StencilFavorites::setFavorite(path, !item->data(FavoriteRole).toBool());
}

StencilMenuEnvironment StencilBrowser::menuEnvironment()
{
    return stencilMenuEnvironment(m_dataSource, m_viewModel, this, [self = QPointer<StencilBrowser>(this)] {
        return self && self->m_shown ? self->m_shown->selection() : nullptr;
    });
}

void StencilBrowser::fillRowMenu(QMenu &menu, QListWidgetItem *item)
{
    if (!item || RowKind(item->data(RowKindRole).toInt()) != RowKind::Stencil)
        return;
    StencilMenu::addPaletteActions(menu, menuEnvironment(), {item->data(Qt::UserRole).toString()});
}

void StencilBrowser::showRowMenu(const QPoint &position)
{
    QListWidgetItem *item = m_list->itemAt(position);
    if (!item || RowKind(item->data(RowKindRole).toInt()) != RowKind::Stencil)
        return;
    // The menu is about the row clicked: it becomes the chosen stencil.
    m_list->setCurrentItem(item);
    QMenu menu(this);
    fillRowMenu(menu, item);
    menu.exec(m_list->viewport()->mapToGlobal(position));
}

QSize StencilBrowser::sizeHint() const
{
    return m_list->sizeHint();
}

QStringList StencilBrowser::stencilNames() const
{
    QStringList names;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->data(RowKindRole).toInt() == int(RowKind::Stencil))
            names << m_list->item(row)->text();
    return names;
}

void StencilBrowser::rowChosen(QListWidgetItem *item)
{
    if (!item)
        return;
    switch (RowKind(item->data(RowKindRole).toInt())) {
    case RowKind::Stencil:
        showStencil(item->data(Qt::UserRole).toString());
        if (item->data(DomainRole).isValid())
            StencilSelection::setSelectedStencils(
                {StencilSelection(StencilDomain(item->data(DomainRole).toInt()), item->data(Qt::UserRole).toString())});
        break;
    case RowKind::MatchingObjects:
        showMatchingObjects();
        break;
    case RowKind::Section:
        break;
    }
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
