#include "PaletteStencilOutlineViewCoordinator.h"

#include "StencilItemRenaming.h"
#include "StencilLibraryRows.h"
#include "StencilOutlineRowViews.h"

#include "Stencils/Actions/DocumentStencils.h"
#include "Stencils/Library/StencilFavorites.h"
#include "Stencils/Library/StencilGraphicSearch.h"
#include "Stencils/Library/StencilResourceManager.h"
#include "Stencils/Menus/StencilMenu.h"
#include "Stencils/StencilViewDataSource.h"

#include <TavloUI/Sidebar/PaletteNSOutlineView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/Error.h>
#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QFileInfo>
#include <QtCore/QItemSelectionModel>
#include <QtCore/QTimer>

#include <utility>

namespace {

/// Between selecting the row of a new stencil or group and starting to rename it.
constexpr int PendingRenameDelay = 100;

} // namespace

const std::vector<StencilDomain> &PaletteStencilOutlineViewCoordinator::outlineDomains()
{
    // There is no cloud stencil folder on this system, so its section is not shown at all; the
    // domain stays for the selections and index entries that name it.
    static const std::vector<StencilDomain> domains = {StencilDomain::related, StencilDomain::favorites,
                                                       StencilDomain::builtIn, StencilDomain::local,
                                                       StencilDomain::linked,  StencilDomain::getMore};
    return domains;
}

PaletteStencilOutlineViewCoordinator::PaletteStencilOutlineViewCoordinator(std::shared_ptr<StencilViewDataSource> dataModel,
                                                                           std::shared_ptr<TavloViewModel> viewModel,
                                                                           QObject *parent)
    : QObject(parent), m_dataModel(std::move(dataModel)), m_viewModel(std::move(viewModel))
{
    StencilOutlineModel::Source source;
    source.numberOfChildren = [this](const StencilOutlineItem *item) { return numberOfChildren(item); };
    source.child = [this](const StencilOutlineItem *item, int index) { return child(item, index); };
    source.isExpandable = [this](const StencilOutlineItem &item) { return isItemExpandable(item); };
    source.validateDrop = [this](const QMimeData *data, const StencilOutlineItem *target, bool onItem) {
        return validateDrop(data, target, onItem);
    };
    source.acceptDrop = [this](const QMimeData *data, const StencilOutlineItem *target, bool onItem) {
        return acceptDrop(data, target, onItem);
    };
    source.draggedPath = [](const StencilOutlineItem &item) {
        const StencilViewRowData *row = StencilOutlineItems::row(item);
        if (!row)
            return QString();
        return row->url() ? *row->url() : row->folder().value_or(QString());
    };
    m_model = new StencilOutlineModel(std::move(source), this);
    // The get-more entry ends a long list: it is listed with the list's last page.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent) {
        if (!parent.isValid())
            showGetMoreEntry();
    });
    m_listMore.setSingleShot(true);
    m_listMore.setInterval(0);
    connect(&m_listMore, &QTimer::timeout, m_model, &StencilOutlineModel::listMore);
    m_sharingSite = VFPreference::addObserverForPreference(VFPreference::preferenceForKey(StencilSharingSiteKey, QString()),
                                                           [this](VFPreference *) { showGetMoreEntry(); });
    connect(&resourceManager(), &StencilResourceManager::stencilsDidUpdate, this, &PaletteStencilOutlineViewCoordinator::reloadData);
    if (!m_dataModel)
        return;
    connect(m_dataModel.get(), &StencilViewDataSource::favoriteStencilsChanged, this,
            [this] { reloadSection(StencilDomain::favorites); });
    // Document Resources lists the front document's related stencils, however they change.
    m_relatedStencils = DocumentStencils::observeFrontDocumentStencils([this] { reloadSection(StencilDomain::related); });
    connect(m_dataModel.get(), &StencilViewDataSource::selectedStencilsChanged, this, [this] {
        if (!m_ignoreSelectionChange)
            refreshSelection(false);
        emit selectedStencilsChanged();
    });
    // The stencil menus' "Show in Original Location" of this window.
    m_showOriginalLocation = NotificationCenter::defaultCenter().addObserver(
        StencilMenu::ShowOriginalLocationNotification, m_dataModel.get(), [this](const Notification &notice) {
            const QString path = notice.userInfo.value(QStringLiteral("url")).toString();
            if (!path.isEmpty())
                revealInOriginalLocation(path);
        });
    connect(m_dataModel.get(), &StencilViewDataSource::displaySearchResultsChanged, this,
            &PaletteStencilOutlineViewCoordinator::reloadData);
    // The stencils found change while they are listed (found again as they were: nothing to do).
    // Listing thousands of them takes a while, so the main thread serves input and paints the
    // results between the two.
    m_listFoundStencils.setSingleShot(true);
    m_listFoundStencils.setInterval(0);
    connect(&m_listFoundStencils, &QTimer::timeout, this, [this] {
        if (displaySearchResults())
            reloadData();
    });
    connect(&m_dataModel->stencilGraphicSearch(), &StencilGraphicSearch::stencilsDidChange, &m_listFoundStencils,
            qOverload<>(&QTimer::start));
}

PaletteStencilOutlineViewCoordinator::~PaletteStencilOutlineViewCoordinator() = default;

StencilResourceManager &PaletteStencilOutlineViewCoordinator::resourceManager() const
{
    return StencilResourceManager::shared();
}

QAbstractItemModel *PaletteStencilOutlineViewCoordinator::outlineModel() const
{
    return m_model;
}

void PaletteStencilOutlineViewCoordinator::setOutlineView(PaletteNSOutlineView *view)
{
    for (const QMetaObject::Connection &connection : std::as_const(m_viewConnections))
        disconnect(connection);
    m_viewConnections.clear();
    PaletteOutlineViewCoordinatorProtocol::setOutlineView(view);
    if (!view)
        return;
    view->setObjectName(QStringLiteral("stencilOutline"));
    view->setDragDropMode(QAbstractItemView::DragDrop);
    view->setDefaultDropAction(Qt::MoveAction);
    m_viewConnections << connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                                 &PaletteStencilOutlineViewCoordinator::outlineSelectionDidChange)
                      << connect(view, &QTreeView::expanded, this, &PaletteStencilOutlineViewCoordinator::itemDidExpand)
                      << connect(view, &QTreeView::collapsed, this, &PaletteStencilOutlineViewCoordinator::itemDidCollapse);
}

// ---- The tree

std::vector<StencilSelection> PaletteStencilOutlineViewCoordinator::selectedStencils() const
{
    return m_dataModel ? m_dataModel->selectedStencils() : std::vector<StencilSelection>();
}

void PaletteStencilOutlineViewCoordinator::setSelectedStencils(const std::vector<StencilSelection> &selection)
{
    if (m_dataModel)
        m_dataModel->setSelectedStencils(selection);
}

QStringList PaletteStencilOutlineViewCoordinator::favoriteStencils() const
{
    return m_dataModel ? m_dataModel->favoriteStencils() : StencilFavorites::favoriteStencils();
}

QStringList PaletteStencilOutlineViewCoordinator::documentStencils() const
{
    return m_dataModel ? m_dataModel->documentStencils() : QStringList();
}

bool PaletteStencilOutlineViewCoordinator::displaySearchResults() const
{
    return m_dataModel && m_dataModel->displaySearchResults();
}

void PaletteStencilOutlineViewCoordinator::setDisplaySearchResults(bool display)
{
    // The data source tells the outline, which reads the tree again.
    if (m_dataModel)
        m_dataModel->setDisplaySearchResults(display);
}

bool PaletteStencilOutlineViewCoordinator::documentStencilsAvailable() const
{
    return DocumentStencils::frontPortfolio() != nullptr;
}

void PaletteStencilOutlineViewCoordinator::setDocumentStencils(const QStringList &paths)
{
    DocumentStencils::write(paths);
}

int PaletteStencilOutlineViewCoordinator::numberOfChildren(const StencilOutlineItem *item) const
{
    if (displaySearchResults())
        return item ? 0 : int(m_dataModel->stencilGraphicSearch().stencils().size()) + 2;
    if (!item)
        return int(outlineDomains().size());
    if (const StencilDomain *domain = StencilOutlineItems::section(*item))
        return int(sectionRows(*domain).size());
    const auto contents = std::get<StencilViewRowData>(*item).contents();
    return contents ? int(contents->size()) : 0;
}

StencilOutlineItem PaletteStencilOutlineViewCoordinator::child(const StencilOutlineItem *item, int index) const
{
    if (displaySearchResults()) {
        const QStringList &found = m_dataModel->stencilGraphicSearch().stencils();
        if (index == 0)
            return StencilDomain::search;
        if (index == found.size() + 1)
            return StencilDomain::getMore;
        return StencilViewRowData(StencilDomain::search, found.at(index - 1), false);
    }
    if (!item)
        return outlineDomains().at(size_t(index));
    if (const StencilDomain *domain = StencilOutlineItems::section(*item))
        return sectionRows(*domain).at(size_t(index));
    return std::get<StencilViewRowData>(*item).contents()->at(size_t(index));
}

const std::vector<StencilViewRowData> &PaletteStencilOutlineViewCoordinator::sectionRows(StencilDomain domain) const
{
    // The favourites are read from the preferences: only for the sources that list them.
    return m_sectionRows.rows(domain, resourceManager(), [this] {
        return StencilLibraryRows::WindowLists {favoriteStencils(), documentStencils()};
    });
}

bool PaletteStencilOutlineViewCoordinator::isItemExpandable(const StencilOutlineItem &item) const
{
    if (displaySearchResults())
        return false;
    if (StencilOutlineItems::section(item))
        return StencilOutlineItems::isPlainSection(item);
    return std::get<StencilViewRowData>(item).hasContents();
}

void PaletteStencilOutlineViewCoordinator::reloadData()
{
    PaletteNSOutlineView *view = outlineView();
    if (!view)
        return;
    // The view expands the rows kept expanded again as the tree is read anew.
    m_listMore.stop();
    m_restoringExpandedItems = true;
    m_model->reload();
    m_restoringExpandedItems = false;
    showGetMoreEntry();
    if (!m_dataModel || (!m_dataModel->groupURLPendingRename() && !m_dataModel->stencilURLPendingRename()))
        refreshSelection(true);
    processPendingRename();
}

void PaletteStencilOutlineViewCoordinator::reloadSection(StencilDomain domain)
{
    if (!outlineView())
        return;
    // The rows taken away as the section is read anew leave the stencils they showed open, as a
    // collapse does; the rows read are selected again as the selection stands.
    const bool ignoring = std::exchange(m_ignoreSelectionChange, true);
    m_model->reloadChildren(domain);
    m_ignoreSelectionChange = ignoring;
}

QModelIndex PaletteStencilOutlineViewCoordinator::indexOfItem(const StencilOutlineItem &wanted) const
{
    PaletteNSOutlineView *view = outlineView();
    if (!view)
        return QModelIndex();
    // Through the rows shown: the top level and the children of expanded rows.
    const StencilViewRowData *wantedRow = StencilOutlineItems::row(wanted);
    std::vector<QModelIndex> parents {QModelIndex()};
    while (!parents.empty()) {
        const QModelIndex parent = parents.back();
        parents.pop_back();
        const int rows = m_model->rowCount(parent);
        // A section's rows are compared in the section's list: a row of the tree is made only for
        // the row found and the rows that may hold others, not for each of thousands of stencils.
        const StencilOutlineItem *parentItem = m_model->itemAt(parent);
        const StencilDomain *section = parentItem && !displaySearchResults() ? StencilOutlineItems::section(*parentItem) : nullptr;
        if (const std::vector<StencilViewRowData> *listed = section ? &sectionRows(*section) : nullptr;
            listed && int(listed->size()) == rows) {
            for (int row = 0; row < rows; ++row) {
                const StencilViewRowData &data = (*listed)[size_t(row)];
                const bool same = wantedRow && data == *wantedRow;
                if (!same && !data.hasContents())
                    continue;
                const QModelIndex index = m_model->index(row, 0, parent);
                const StencilOutlineItem *shown = m_model->itemAt(index);
                if (same && shown && *shown == wanted)
                    return index;
                if (view->isExpanded(index))
                    parents.push_back(index);
            }
            continue;
        }
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = m_model->index(row, 0, parent);
            const StencilOutlineItem *shown = m_model->itemAt(index);
            if (shown && *shown == wanted)
                return index;
            if (view->isExpanded(index))
                parents.push_back(index);
        }
    }
    return QModelIndex();
}

// ---- Rows

QWidget *PaletteStencilOutlineViewCoordinator::makeRowView(const QModelIndex &index, QWidget *parent)
{
    const std::optional<StencilOutlineItem> shown = item(index);
    if (!shown)
        return nullptr;
    // Rows come into sight as they are made: the last one listed asks for the next page.
    if (!index.parent().isValid() && index.row() == m_model->rowCount() - 1 && m_model->hasMoreToList())
        m_listMore.start();
    if (const StencilDomain *domain = StencilOutlineItems::section(*shown)) {
        switch (*domain) {
        case StencilDomain::search:
            return new StencilGraphicSearchRow(false, m_dataModel.get(), parent);
        case StencilDomain::getMore:
            return new GetMoreStencilsRow([this] { getMoreStencils(); }, parent);
        default:
            return new PaletteOutlineHeader(*domain, *this, outlineView()->isExpanded(index), parent);
        }
    }
    return new PaletteStencilRow(std::get<StencilViewRowData>(*shown), *this, parent);
}

void PaletteStencilOutlineViewCoordinator::showGetMoreEntry()
{
    // The get-more entry is there only while there is a site to go to.
    PaletteNSOutlineView *view = outlineView();
    if (!view)
        return;
    const QModelIndex entry = indexOfItem(StencilDomain::getMore);
    if (entry.isValid())
        view->setRowHidden(entry.row(), entry.parent(), stencilSharingSite().isEmpty());
}

QString PaletteStencilOutlineViewCoordinator::persistentIdentifier(const QModelIndex &index) const
{
    const std::optional<StencilOutlineItem> shown = item(index);
    return shown ? QString::fromUtf8(StencilOutlineItems::persistentObject(*shown)) : QString();
}

bool PaletteStencilOutlineViewCoordinator::selfManagesExpansion(PaletteNSOutlineView &, const QModelIndex &index)
{
    const std::optional<StencilOutlineItem> shown = item(index);
    return shown && StencilOutlineItems::section(*shown);
}

bool PaletteStencilOutlineViewCoordinator::shouldEdit(PaletteNSOutlineView &, const QModelIndex &index)
{
    const std::optional<StencilOutlineItem> shown = item(index);
    const StencilViewRowData *row = shown ? StencilOutlineItems::row(*shown) : nullptr;
    return row && row->isRenamable();
}

// ---- Selection

QModelIndexList PaletteStencilOutlineViewCoordinator::selectionIndexesForProposedSelection(const QModelIndexList &proposed,
                                                                                           const QModelIndexList &selected) const
{
    // Sections (the get-more entry among them) are not selected; the search results and the
    // symbols are.
    for (const QModelIndex &index : proposed) {
        const std::optional<StencilOutlineItem> shown = item(index);
        const StencilDomain *domain = shown ? StencilOutlineItems::section(*shown) : nullptr;
        if (domain && *domain != StencilDomain::search && *domain != StencilDomain::referenceObjects)
            return selected;
    }
    return proposed;
}

namespace {

/// The rows of `view` in the order they are shown.
QModelIndexList shownOrder(const PaletteNSOutlineView &view, QModelIndexList rows)
{
    std::sort(rows.begin(), rows.end(), [&view](const QModelIndex &a, const QModelIndex &b) {
        return view.visualRect(a).top() < view.visualRect(b).top();
    });
    return rows;
}

} // namespace

void PaletteStencilOutlineViewCoordinator::outlineSelectionDidChange()
{
    PaletteNSOutlineView *view = outlineView();
    if (!view || m_ignoreSelectionChange)
        return;
    std::vector<StencilSelection> selection;
    for (const QModelIndex &index : shownOrder(*view, view->selectionModel()->selectedRows())) {
        const std::optional<StencilOutlineItem> shown = item(index);
        if (!shown)
            continue;
        if (const StencilDomain *domain = StencilOutlineItems::section(*shown)) {
            if (*domain == StencilDomain::referenceObjects || *domain == StencilDomain::search)
                selection.emplace_back(*domain, std::nullopt);
            continue;
        }
        const StencilViewRowData &row = std::get<StencilViewRowData>(*shown);
        selection.emplace_back(row.domain(), row.folder() ? row.folder() : row.url());
    }
    m_ignoreSelectionChange = true;
    setSelectedStencils(selection);
    m_ignoreSelectionChange = false;
}

void PaletteStencilOutlineViewCoordinator::refreshSelection(bool scrollToVisible)
{
    PaletteNSOutlineView *view = outlineView();
    // A rename on its way selects its own row.
    if (!view || m_renameScheduled)
        return;
    QItemSelection rows;
    for (const StencilSelection &entry : selectedStencils()) {
        QModelIndex found;
        if (entry.url())
            found = indexOfItem(StencilViewRowData(entry.stencilDomain(), *entry.url(), false));
        else if (entry.stencilDomain() == StencilDomain::referenceObjects)
            found = indexOfItem(StencilViewRowData(StencilDomain::referenceObjects, nullptr));
        else if (entry.stencilDomain() == StencilDomain::search)
            found = indexOfItem(StencilDomain::search);
        if (found.isValid())
            rows.select(found, found);
    }
    m_ignoreSelectionChange = true;
    view->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (scrollToVisible && !rows.isEmpty())
        view->scrollTo(rows.indexes().front());
    m_ignoreSelectionChange = false;
}

// ---- Expansion

void PaletteStencilOutlineViewCoordinator::itemDidExpand(const QModelIndex &index)
{
    if (m_restoringExpandedItems || !index.isValid())
        return;
    // Selected stencils inside the row show as selected.
    refreshSelection(false);
}

void PaletteStencilOutlineViewCoordinator::itemDidCollapse(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // Rows hidden by the collapse keep their stencils open.
    m_ignoreSelectionChange = true;
    QTimer::singleShot(0, this, [this] { m_ignoreSelectionChange = false; });
}

// ---- Renaming

void PaletteStencilOutlineViewCoordinator::renameSelectedRow()
{
    PaletteNSOutlineView *view = outlineView();
    if (!view)
        return;
    const QModelIndexList selected = view->selectionModel()->selectedRows();
    if (selected.size() != 1)
        return;
    const std::optional<StencilOutlineItem> shown = item(selected.front());
    if (!shown || !StencilOutlineItems::row(*shown))
        return;
    if (QWidget *rowView = view->rowView(selected.front()))
        view->beginEditing(rowView);
}

void PaletteStencilOutlineViewCoordinator::scrollToAndRenameStencil(const QString &path)
{
    if (m_dataModel)
        m_dataModel->setStencilURLPendingRename(path);
}

void PaletteStencilOutlineViewCoordinator::scrollToAndRenameGroup(const QString &folder)
{
    if (m_dataModel)
        m_dataModel->setGroupURLPendingRename(folder);
}

void PaletteStencilOutlineViewCoordinator::processPendingRename()
{
    PaletteNSOutlineView *view = outlineView();
    if (!view || !m_dataModel)
        return;
    const std::optional<QString> group = m_dataModel->groupURLPendingRename();
    const std::optional<QString> stencil = m_dataModel->stencilURLPendingRename();
    const auto scheduleRename = [this](const StencilViewRowData &target) {
        m_dataModel->setStencilURLPendingRename(std::nullopt);
        m_dataModel->setGroupURLPendingRename(std::nullopt);
        m_renameScheduled = true;
        QTimer::singleShot(PendingRenameDelay, this, [this, target] {
            m_renameScheduled = false;
            PaletteNSOutlineView *shown = outlineView();
            if (!shown)
                return;
            // The tree may have been read anew meanwhile (the library changing again, or the
            // selected stencil loading), which drops the row's selection: select it again.
            const QModelIndex index = indexOfItem(target);
            if (!index.isValid())
                return;
            if (shown->selectionModel()->selectedRows() != QModelIndexList {index})
                shown->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            // The pane may have been resized since (the stencil's contents showing below it).
            shown->scrollTo(index);
            shown->doItemsLayout();
            shown->installVisibleRowViews();
            renameSelectedRow();
        });
    };
    if (group) {
        if (const std::optional<StencilViewRowData> row = StencilLibraryRows::groupRowData(*group, resourceManager())) {
            const QModelIndex index = indexOfItem(*row);
            if (!index.isValid())
                return;
            // Selected as a person would: the folder becomes the selected entry.
            view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            view->scrollTo(index);
            scheduleRename(*row);
            return;
        }
    }
    if (stencil) {
        const std::optional<StencilSelection> entry =
            StencilLibraryRows::stencilSelection(*stencil, false, resourceManager(), {favoriteStencils(), documentStencils()});
        if (!entry)
            return;
        m_ignoreSelectionChange = true;
        setSelectedStencils({*entry});
        m_ignoreSelectionChange = false;
        refreshSelection(true);
        scheduleRename(StencilViewRowData(entry->stencilDomain(), entry->url().value_or(*stencil), false));
    }
}

void PaletteStencilOutlineViewCoordinator::renameItem(const StencilViewRowData &row, const QString &name)
{
    const QString current = row.url() ? QFileInfo(*row.url()).completeBaseName() : row.name();
    if (name == current)
        return;
    const auto refuse = [this, &row](const QString &why) {
        showProblem(why);
        // The field shows the name the item kept.
        if (PaletteNSOutlineView *view = outlineView())
            if (auto *rowView = qobject_cast<PaletteStencilRow *>(view->rowView(indexOfItem(row))))
                rowView->resetRowText();
    };
    if (const QString problem = StencilItemRenaming::nameProblem(name); !problem.isEmpty())
        return refuse(problem);
    const std::optional<QString> source = row.url() ? row.url() : row.folder();
    if (!source)
        return;
    const StencilItemRenaming::Item item = row.url() ? StencilItemRenaming::Item::stencil : StencilItemRenaming::Item::folder;
    // The stencil is let go while its file moves; a refused rename gives the selection back.
    const std::vector<StencilSelection> selected = selectedStencils();
    setSelectedStencils({});
    Error error;
    const QString renamed = StencilItemRenaming::rename(*source, name, item, &error);
    if (renamed.isEmpty()) {
        setSelectedStencils(selected);
        qInfo().noquote() << QStringLiteral("stencil rename problem: problem moving doc at %1 to %2: %3")
                                 .arg(*source, StencilItemRenaming::destination(*source, name, item), error.localizedDescription());
        return refuse(error.localizedDescription());
    }
    setSelectedStencils({StencilSelection(row.domain(), renamed)});
    resourceManager().reload();
}

// ---- The proxy

void PaletteStencilOutlineViewCoordinatorProxy::renameSelectedRow()
{
    if (m_target)
        m_target->renameSelectedRow();
}

void PaletteStencilOutlineViewCoordinatorProxy::scrollToAndRenameStencil(const QString &path)
{
    if (m_target)
        m_target->scrollToAndRenameStencil(path);
}

void PaletteStencilOutlineViewCoordinatorProxy::scrollToAndRenameGroup(const QString &folder)
{
    if (m_target)
        m_target->scrollToAndRenameGroup(folder);
}
