/*
 * Presents the current canvas's outline as a one-column Qt item model and turns the view's clicks,
 * commands and drops into changes of the canvas's shapes. Indexes carry raw node pointers into a
 * cached tree, which reload() drops inside a model reset when the canvas changes or the outline
 * cache is invalidated. A node held across an edit is therefore looked up again by its graphic
 * before its row is used. Edits go through step(), which refuses when the document can't be
 * changed. Selection travels both ways between rows and canvas, with m_ignoreSelectionChange
 * stopping one direction from echoing into the other.
 */
#include "PaletteNodesOutlineViewCoordinator.h"

#include "PaletteNSOutlineView.h"
#include "PaletteOutlineRows.h"

#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>
#include <TavloUI/Sidebar/SidebarDragPayload.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Model/CommandSupport.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include <algorithm>

namespace {

QString key(const char *name) { return QString::fromLatin1(name); }

// The preference is looked up on first use and the pointer kept from then on, so reading and
// toggling work on the same object.
VFPreference *endEditingPreference()
{
    static VFPreference *preference = VFPreference::preferenceForKey(PaletteNodesOutlineViewCoordinator::CreateSiblingAfterEndEditingKey);
    return preference;
}

} // namespace

// Expansion state ----------------------------------------------------------------------------------

QByteArray PaletteNodesOutlineViewCoordinator::PaletteOutlineViewNodeExpansionState::encoded() const
{
    // QJsonObject keeps its keys sorted, so the bytes don't depend on the order of these inserts:
    // model 3 and group 42 give {"groupID":42,"modelID":3}. That matters because
    // persistentIdentifier() uses the text as an identity, where equal states must give equal
    // strings.
    QJsonObject object;
    object.insert(QStringLiteral("modelID"), modelID);
    object.insert(QStringLiteral("groupID"), groupID);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Reads back what encoded() wrote. Only groupID is required; input that is not a JSON object, or
// has no whole-number groupID, gives nullopt.
std::optional<PaletteNodesOutlineViewCoordinator::PaletteOutlineViewNodeExpansionState>
PaletteNodesOutlineViewCoordinator::PaletteOutlineViewNodeExpansionState::decode(const QByteArray &data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const auto integer = [](const QJsonValue &value) -> std::optional<qint64> {
        if (!value.isDouble())
            return std::nullopt;
        const double number = value.toDouble();
        // JSON numbers arrive as doubles, so a fraction is caught by the round trip: 42.0 becomes
        // 42 and matches, while 42.5 is cut to 42 and is refused.
        if (number != double(qint64(number)))
            return std::nullopt;
        return qint64(number);
    };
    const std::optional<qint64> group = integer(object.value(QStringLiteral("groupID")));
    if (!group)
        return std::nullopt;
    PaletteOutlineViewNodeExpansionState state;
    // A missing or fractional modelID becomes -1, the same value persistentIdentifier() writes for
    // a graphic that has no canvas.
    state.modelID = integer(object.value(QStringLiteral("modelID"))).value_or(-1);
    state.groupID = *group;
    return state;
}

// Setting up ------------------------------------------------------------------------------------------

PaletteNodesOutlineViewCoordinator::PaletteNodesOutlineViewCoordinator(TavloViewModel *viewModel, QObject *parent)
    : QAbstractItemModel(parent), m_viewModel(viewModel)
{
    // The lifetime mark is taken while the view model surely exists; outlining() and
    // autosaveName() test it later, before they follow the raw pointer.
    if (m_viewModel)
        m_viewModelLifetime = m_viewModel->lifetime();
    observe();
}

PaletteNodesOutlineViewCoordinator::~PaletteNodesOutlineViewCoordinator()
{
    // These are cut here because the QObject base, which would otherwise cut them, is destroyed
    // only after this class's members are gone.
    for (const QMetaObject::Connection &connection : m_viewConnections)
        disconnect(connection);
}

// Subscribes to what can make the rows or their selection out of date. Without a view model
// nothing is observed, and the item model stays empty.
void PaletteNodesOutlineViewCoordinator::observe()
{
    if (!m_viewModel)
        return;
    NotificationCenter &center = m_viewModel->notificationCenter();
    TavloViewModel *model = m_viewModel;
    // A change of canvas and an invalidated outline cache both replace the whole tree, so they
    // share the full reload instead of row-by-row updates.
    m_tokens.push_back(center.addObserver(TavloViewModel::CurrentModelDidChangeNotification, model, [this](const Notification &) { reload(); }));
    m_tokens.push_back(center.addObserver(OutliningSidebarLogicProvider::CacheInvalidated, outlining(),
                                          [this](const Notification &) { reload(); }));
    // Requests to select and edit come through the default centre, not the view model's own; add()
    // and newTopic() post them with the view model as sender, which is what this observer is tied
    // to.
    m_tokens.push_back(NotificationCenter::defaultCenter().addObserver(
        PaletteNSOutlineView::SelectAndEditNodesNotification, model, [this](const Notification &notification) {
            const QVariant nodes = notification.userInfo.value(PaletteNSOutlineView::SelectAndEditNodesKey);
            // A payload of another type is ignored instead of being read as an empty node list.
            if (nodes.canConvert<VTOutlineNodeList>())
                selectAndEdit(nodes.value<VTOutlineNodeList>());
        }));
    // No fixed sender is given, because the current selection object can differ from one canvas to
    // the next; the sender is compared with it when the notification arrives.
    m_tokens.push_back(center.addObserver(key(ModelNotifications::GraphicsSelectionDidChangeNotification), nullptr,
                                          [this, model](const Notification &notification) {
                                              // A repeat marked as having no actual change needs
                                              // no new row selection.
                                              if (notification.userInfo.value(key(ModelNotifications::SelectionHadNoActualChangeKey)).toBool())
                                                  return;
                                              if (notification.sender && notification.sender == model->currentSelection())
                                                  refreshSelection();
                                          }));
}

// Answers null once the view model is gone. Other methods lean on this: a non-null result is their
// proof that m_viewModel may be followed, so the call has to come before any use of that pointer.
OutliningSidebarLogicProvider *PaletteNodesOutlineViewCoordinator::outlining() const
{
    if (!m_viewModel || !TavloViewModel::isAlive(m_viewModelLifetime))
        return nullptr;
    return m_viewModel->outliningData.get().get();
}

// Gives the tree the rows are made from, building it on first need. It is cached because the
// view's indexes point straight at its nodes: the tree must stay alive and the same between two
// reloads.
std::shared_ptr<VTOutlineTree> PaletteNodesOutlineViewCoordinator::currentOutline() const
{
    OutliningSidebarLogicProvider *logic = outlining();
    VTModel *canvas = logic ? m_viewModel->currentModel() : nullptr;
    if (!canvas) {
        // Without a canvas the cache is emptied too, so that rows of an earlier canvas are not
        // served.
        m_outline.reset();
        m_outlineCanvas = nullptr;
        return nullptr;
    }
    // The rows keep the tree they were made from until the next reload.
    if (!m_outline || m_outlineCanvas != canvas) {
        // The canvas is remembered beside the tree, so a query that comes after a canvas switch
        // but before the reload doesn't get the former canvas's rows.
        m_outline = logic->outlineForModel(canvas);
        m_outlineCanvas = canvas;
    }
    return m_outline;
}

// The coordinator is itself the item model; the cast is needed only because this method is const
// while the view takes a non-const model.
QAbstractItemModel *PaletteNodesOutlineViewCoordinator::outlineModel() const
{
    return const_cast<PaletteNodesOutlineViewCoordinator *>(this);
}

// Attaches a view, or detaches with null. The old connections go first, so that calling this again
// with the same view doesn't run each handler twice.
void PaletteNodesOutlineViewCoordinator::setOutlineView(PaletteNSOutlineView *view)
{
    for (const QMetaObject::Connection &connection : m_viewConnections)
        disconnect(connection);
    m_viewConnections.clear();
    PaletteOutlineViewCoordinatorProtocol::setOutlineView(view);
    if (!view)
        return;
    // The model has to be set before the selection model is fetched below, since
    // QTreeView::setModel() installs a new selection model. A view that already shows this model
    // is spared the reset.
    if (view->model() != this)
        view->setModel(this);
    if (QItemSelectionModel *selection = view->selectionModel())
        m_viewConnections.push_back(connect(selection, &QItemSelectionModel::selectionChanged, this,
                                            [this] { outlineSelectionChanged(); }));
    m_viewConnections.push_back(connect(view, &QTreeView::expanded, this, [this](const QModelIndex &index) { itemExpanded(index); }));
    m_viewConnections.push_back(connect(view, &QTreeView::collapsed, this, [this](const QModelIndex &index) { itemCollapsed(index); }));
}

// The canvas's ID is part of the name, so each canvas keeps its own list of expanded rows: canvas
// 7 gives the prefix followed by ".7". Without a canvas the name is empty.
QString PaletteNodesOutlineViewCoordinator::autosaveName() const
{
    VTModel *canvas = m_viewModel && TavloViewModel::isAlive(m_viewModelLifetime) ? m_viewModel->currentModel() : nullptr;
    return canvas ? AutosavePrefix + QLatin1Char('.') + QString::number(canvas->uniqueID()) : QString();
}

// Drops the cached tree and has the view read the rows anew. The reset clears the view's expansion
// and selection, so both are put back, expansion first: refreshSelection() skips rows whose parent
// is collapsed.
void PaletteNodesOutlineViewCoordinator::reload()
{
    beginResetModel();
    // The tree is let go between the begin and end calls, so the view has been told to forget its
    // indexes before the nodes they point to may be destroyed.
    m_outline.reset();
    m_outlineCanvas = nullptr;
    endResetModel();
    if (PaletteNSOutlineView *view = outlineView())
        view->restoreExpandedItems();
    refreshSelection();
    applySelectionAfterReload();
}

// What moves and drops made is selected once the tree shows it, after the whole change.
void PaletteNodesOutlineViewCoordinator::applySelectionAfterReload()
{
    // Tested once here, to avoid a needless timer, and again when the timer runs, because the
    // pending selection or the view model may have gone in between.
    OutliningSidebarLogicProvider *logic = outlining();
    if (!logic || !logic->hasSelectionToApplyAfterReload() || m_reselectQueued)
        return;
    // Several reloads in one turn share a single timer.
    m_reselectQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_reselectQueued = false;
        OutliningSidebarLogicProvider *logic = outlining();
        if (!logic || !logic->hasSelectionToApplyAfterReload())
            return;
        // The list is copied before the pending value is cleared. Clearing comes ahead of the
        // canvas check, so a request is used up even if nothing can be selected.
        const VTOutlineNodeList items = *logic->itemsToSelectOnNextReload();
        logic->setItemsToSelectOnNextReload(std::nullopt);
        VTModel *canvas = m_viewModel->currentModel();
        VTSelection *selection = m_viewModel->currentSelection();
        if (!canvas || !selection)
            return;
        // Keeps the shapes that lie on the current canvas, in order and once each: A, B, A becomes
        // A, B.
        GraphicList graphics;
        for (const GraphicPtr &graphic : OutliningSidebarLogicProvider::existingGraphicsForNodes(items))
            if (graphic->model() == canvas && std::find(graphics.begin(), graphics.end(), graphic) == graphics.end())
                graphics.push_back(graphic);
        // If no shape is left, the canvas keeps the selection it has.
        if (!graphics.empty())
            selection->clearAndSelectGraphics(graphics);
    });
}

// The item model -------------------------------------------------------------------------------------

VTOutlineNode *PaletteNodesOutlineViewCoordinator::nodeAt(const QModelIndex &index)
{
    // The pointer is the one given to createIndex(); the index doesn't own the node, which lives
    // as long as its tree does.
    return index.isValid() ? static_cast<VTOutlineNode *>(index.internalPointer()) : nullptr;
}

// The tree's root node is not shown: an invalid parent stands for it, so its children are the
// top-level rows. A row with no child behind it gives an invalid index.
QModelIndex PaletteNodesOutlineViewCoordinator::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return QModelIndex();
    const std::shared_ptr<VTOutlineTree> outline = currentOutline();
    if (!outline)
        return QModelIndex();
    VTOutlineNode *holder = parent.isValid() ? nodeAt(parent) : outline->rootNode().get();
    VTOutlineNode *child = holder ? holder->childAt(row) : nullptr;
    return child ? createIndex(row, 0, child) : QModelIndex();
}

// The row of an index is its place in its own parent, so the grandparent is needed too. With root
// R, topic A and its child B, parent(B) is A at its row within R; parent(A) finds no grandparent
// above R and is invalid, which marks A as top-level.
QModelIndex PaletteNodesOutlineViewCoordinator::parent(const QModelIndex &child) const
{
    VTOutlineNode *node = nodeAt(child);
    VTOutlineNode *parentNode = node ? node->parentNode() : nullptr;
    VTOutlineNode *grandparent = parentNode ? parentNode->parentNode() : nullptr;
    if (!grandparent)
        return QModelIndex();
    return createIndex(int(grandparent->indexOfChild(parentNode)), 0, parentNode);
}

int PaletteNodesOutlineViewCoordinator::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention only column 0 has children. An invalid index has column -1 and passes on
    // to the root's count.
    if (parent.column() > 0)
        return 0;
    if (parent.isValid())
        return int(nodeAt(parent)->children().size());
    const std::shared_ptr<VTOutlineTree> outline = currentOutline();
    return outline ? int(outline->rootNode()->children().size()) : 0;
}

int PaletteNodesOutlineViewCoordinator::columnCount(const QModelIndex &) const { return 1; }

QVariant PaletteNodesOutlineViewCoordinator::data(const QModelIndex &index, int role) const
{
    const VTOutlineNode *node = nodeAt(index);
    if (!node)
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole)
        return node->text();
    return QVariant();
}

Qt::ItemFlags PaletteNodesOutlineViewCoordinator::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The invalid index stands for the empty area, where a drop goes to the canvas itself; see
    // dropTarget().
    if (!index.isValid())
        return editable() ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    // Matches mimeData(), which has nothing to pack for a node without a graphic.
    if (nodeAt(index)->graphic())
        flags |= Qt::ItemIsDragEnabled;
    if (editable())
        flags |= Qt::ItemIsDropEnabled;
    return flags;
}

// Gives the row of a node of the shown tree; null and the root node have none.
QModelIndex PaletteNodesOutlineViewCoordinator::indexOfNode(const VTOutlineNode *node) const
{
    const VTOutlineNode *parentNode = node ? node->parentNode() : nullptr;
    if (!parentNode)
        return QModelIndex();
    const std::shared_ptr<VTOutlineTree> outline = currentOutline();
    // A node of another tree is refused by comparing roots. Its index would put a foreign pointer
    // into the model, with a row number counted in the wrong tree.
    if (!outline || const_cast<VTOutlineNode *>(node)->rootNode() != outline->rootNode().get())
        return QModelIndex();
    return createIndex(int(parentNode->indexOfChild(node)), 0, const_cast<VTOutlineNode *>(node));
}

// Searches the shown tree for an address. Unlike indexOfNode(), it only compares the pointer and
// never follows it, at the price of walking the whole tree.
QModelIndex PaletteNodesOutlineViewCoordinator::indexOfItem(const void *item) const
{
    const std::shared_ptr<VTOutlineTree> outline = currentOutline();
    if (!outline || !item)
        return QModelIndex();
    for (const VTOutlineNodePtr &node : outline->rootNode()->subtreeNodes())
        if (node.get() == item)
            return indexOfNode(node.get());
    // A node of an older tree stands for its shape.
    return QModelIndex();
}

// Makes the widget for one row, or null when the index has no node or the view model is gone.
QWidget *PaletteNodesOutlineViewCoordinator::makeRowView(const QModelIndex &index, QWidget *parent)
{
    VTOutlineNode *node = nodeAt(index);
    PaletteNSOutlineView *view = outlineView();
    if (!node || !outlining())
        return nullptr;
    // True only for a row that is the sole selection: with two rows selected, both get false.
    const bool selected = view && view->selectionModel() && view->selectionModel()->isSelected(index)
                          && view->selectionModel()->selectedRows().size() == 1;
    return new PaletteNodeOutlineRow(m_viewModel, selected, node->shared_from_this(),
                                     [this](VTOutlineNode *ended) { newLineAfter(ended); }, parent);
}

// Return at the end of an item's text: a sibling after it when the preference asks for one.
void PaletteNodesOutlineViewCoordinator::newLineAfter(VTOutlineNode *node)
{
    // The preference and the document are asked at the moment the text ends, since either may have
    // changed since the row was made.
    if (!node || !addNewSiblingAfterEndingEditing() || !editable())
        return;
    VTModel *canvas = m_viewModel->currentModel();
    VTOutlineNodeList made;
    step(tr("Add Sibling"), [&] { made = outlining()->create(Relationship::Sibling, {node->shared_from_this()}, canvas); });
    // The edit may have rebuilt the tree, so the new sibling is found again through its graphic;
    // delayedEdit() needs the node the rows now show. If the step was refused, made is empty and
    // nothing is edited.
    const VTOutlineNodeList now = made.empty() ? made : outlining()->nodesForGraphics({made.front()->graphic()});
    if (PaletteNSOutlineView *view = outlineView(); view && !now.empty())
        view->delayedEdit(now.front().get());
}

int PaletteNodesOutlineViewCoordinator::rowHeight(const QModelIndex &index) const
{
    // The row height plus twice the small spacing, cut to whole pixels; an index without a node
    // gets 16.
    return nodeAt(index) ? int(PaletteOutlineRowMetrics::graphicRowHeight + 2 * SpacingConstants::small) : 16;
}

// Names a row by its canvas and graphic IDs, because node pointers and row numbers can differ
// after a reload. A node without a graphic has no such identity and gets an empty string.
QString PaletteNodesOutlineViewCoordinator::persistentIdentifier(const QModelIndex &index) const
{
    const VTOutlineNode *node = nodeAt(index);
    if (!node || !node->graphic())
        return QString();
    PaletteOutlineViewNodeExpansionState state;
    const VTModel *canvas = node->graphic()->model();
    state.modelID = canvas ? canvas->uniqueID() : -1;
    state.groupID = node->graphic()->uniqueID();
    return QString::fromUtf8(state.encoded());
}

// Selection both ways ------------------------------------------------------------------------------

void PaletteNodesOutlineViewCoordinator::refreshSelection()
{
    // Carries the canvas's selection to the rows, replacing what the view had selected.
    PaletteNSOutlineView *view = outlineView();
    OutliningSidebarLogicProvider *logic = outlining();
    VTSelection *selection = logic ? m_viewModel->currentSelection() : nullptr;
    if (!view || !selection || !view->selectionModel())
        return;
    QItemSelection rows;
    for (const GraphicPtr &graphic : selection->selectedGraphics()) {
        // A graphic can lack a node in the outline; it is passed over here and stays selected on
        // the canvas.
        const VTOutlineNodeList nodes = logic->nodesForGraphics({graphic});
        if (nodes.empty())
            continue;
        // A row under a collapsed item is not shown, so not selected.
        const QModelIndex index = indexOfItem(nodes.front().get());
        if (index.isValid() && (!index.parent().isValid() || view->isExpanded(index.parent())))
            rows.select(index, index);
    }
    // select() signals at once and would reach outlineSelectionChanged(), which sets the canvas's
    // selection from the rows. With three shapes selected and one under a collapsed item, only two
    // rows are selected; without this flag the third shape would be deselected on the canvas.
    m_ignoreSelectionChange = true;
    // An empty set of rows still clears the view, as it should when nothing on the canvas is
    // selected.
    view->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_ignoreSelectionChange = false;
}

// Carries the user's choice of rows to the canvas, replacing its selection. Changes made by
// refreshSelection() or by a collapse are ignored here.
void PaletteNodesOutlineViewCoordinator::outlineSelectionChanged()
{
    if (m_ignoreSelectionChange || !outlineView())
        return;
    VTSelection *selection = outlining() ? m_viewModel->currentSelection() : nullptr;
    if (!selection)
        return;
    selection->clearAndSelectGraphics(OutliningSidebarLogicProvider::existingGraphicsForNodes(selectedNodes()));
}

// The click leaves the selection as it was, so no ordinary change would be announced; this posts
// one marked as such for those who listen. A click that takes the keyboard posts nothing.
void PaletteNodesOutlineViewCoordinator::didClickSelectedRow(PaletteNSOutlineView &, const QModelIndex &, bool grabbingFocus)
{
    if (grabbingFocus || !outlining())
        return;
    if (VTSelection *selection = m_viewModel->currentSelection())
        selection->postSelectionChangeWithoutActualChange();
}

void PaletteNodesOutlineViewCoordinator::itemExpanded(const QModelIndex &index)
{
    PaletteNSOutlineView *view = outlineView();
    const VTOutlineNode *node = nodeAt(index);
    VTSelection *selection = outlining() ? m_viewModel->currentSelection() : nullptr;
    if (!view || !node || !selection)
        return;
    // The selected shapes among the children come into sight selected.
    QItemSelection rows;
    // refreshSelection() left these children out while their parent was collapsed, so they are
    // looked up now, among the direct children only.
    for (const GraphicPtr &graphic : selection->selectedGraphics())
        for (const VTOutlineNodePtr &child : node->children())
            if (child->graphic() == graphic) {
                const QModelIndex childIndex = indexOfNode(child.get());
                rows.select(childIndex, childIndex);
                break;
            }
    // Select without a clear adds to the rows already selected.
    if (!rows.isEmpty())
        view->selectionModel()->select(rows, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void PaletteNodesOutlineViewCoordinator::itemCollapsed(const QModelIndex &)
{
    // The rows the collapse hides leave the outline's selection, not the canvas's.
    m_ignoreSelectionChange = true;
    // The flag is held until the next turn of the event loop, so selection changes that follow
    // later in the same turn are ignored as well.
    QTimer::singleShot(0, this, [this] { m_ignoreSelectionChange = false; });
}

// Opens everything above a node so that its row can be shown; the node itself is not expanded. In
// root R > A > B > C, a call for C expands A and then B.
void PaletteNodesOutlineViewCoordinator::expandNodeAndAncestors(const VTOutlineNode *node)
{
    PaletteNSOutlineView *view = outlineView();
    if (!view || !node || !node->parentNode())
        return;
    // Going up first makes the expansion run from the top down. It ends at the root, which has no
    // parent and whose index is invalid, so it is not expanded.
    expandNodeAndAncestors(node->parentNode());
    if (const QModelIndex parentIndex = indexOfNode(node->parentNode()); parentIndex.isValid())
        view->expand(parentIndex);
}

void PaletteNodesOutlineViewCoordinator::selectAndEdit(const VTOutlineNodeList &nodes)
{
    PaletteNSOutlineView *view = outlineView();
    // Answers only while the view has the keyboard, so new items don't pull the user into the list
    // from elsewhere.
    if (!view || nodes.empty() || !view->hasFocus())
        return;
    // The new items are in the tree the change rebuilt; find the first by its shape.
    OutliningSidebarLogicProvider *logic = outlining();
    const GraphicPtr graphic = nodes.front() ? nodes.front()->graphic() : nullptr;
    const VTOutlineNodeList current = logic && graphic ? logic->nodesForGraphics({graphic}) : VTOutlineNodeList();
    VTOutlineNode *node = current.empty() ? nodes.front().get() : current.front().get();
    // The ancestors are opened before the edit is asked for, because the name field belongs to a
    // row that must be in sight.
    expandNodeAndAncestors(node);
    view->delayedEdit(node);
}

// Commands -------------------------------------------------------------------------------------------

bool PaletteNodesOutlineViewCoordinator::editable() const
{
    // The order counts: outlining() shows that the view model is alive before the other two calls
    // use it.
    return outlining() && m_viewModel->currentModel() && !m_viewModel->readOnly();
}

// Runs an edit as one named command on the current canvas. When the document can't be changed it
// returns false without running the body, so results the body would have filled stay empty.
bool PaletteNodesOutlineViewCoordinator::step(const QString &name, const std::function<void()> &body)
{
    VTModel *canvas = editable() ? m_viewModel->currentModel() : nullptr;
    if (!canvas)
        return false;
    return CommandSupport::runCommand(*canvas, name, body);
}

VTOutlineNodeList PaletteNodesOutlineViewCoordinator::selectedNodes() const
{
    PaletteNSOutlineView *view = outlineView();
    if (!view || !view->selectionModel())
        return {};
    QModelIndexList rows = view->selectionModel()->selectedRows();
    // The selection model lists rows in no useful order, so they are sorted by their place on
    // screen. Callers that use only the first node, such as paste(), thus get the topmost one.
    std::sort(rows.begin(), rows.end(), [view](const QModelIndex &a, const QModelIndex &b) {
        return view->visualRect(a).top() < view->visualRect(b).top();
    });
    VTOutlineNodeList nodes;
    for (const QModelIndex &index : rows)
        if (VTOutlineNode *node = nodeAt(index))
            nodes.push_back(node->shared_from_this());
    // The shared pointers keep the nodes alive when a command rebuilds the tree.
    return nodes;
}

// The nodes a command works on. With rows 1 and 2 selected, a context click on row 2 means both
// and a click on row 5 means row 5 alone; with no clicked row, the selection counts.
VTOutlineNodeList PaletteNodesOutlineViewCoordinator::targetNodes() const
{
    PaletteNSOutlineView *view = outlineView();
    if (!view)
        return {};
    const QModelIndex clicked = view->clickedIndex();
    if (!clicked.isValid() || (view->selectionModel() && view->selectionModel()->isRowSelected(clicked.row(), clicked.parent())))
        return selectedNodes();
    if (VTOutlineNode *node = nodeAt(clicked))
        return {node->shared_from_this()};
    return {};
}

bool PaletteNodesOutlineViewCoordinator::validAuntAction() const
{
    // Adding an aunt is allowed just where outdenting is.
    return OutliningSidebarLogicProvider::canOutdent(targetNodes());
}

// Answers whether an action is enabled, going by its object name; for the preference toggle it
// also sets the check mark.
bool PaletteNodesOutlineViewCoordinator::validate(QAction &action) const
{
    const QString name = action.objectName();
    if (name == ToggleEndEditingAction) {
        action.setCheckable(true);
        action.setChecked(addNewSiblingAfterEndingEditing());
        return true;
    }
    // Decided before the test for a changeable document; newTopic() makes that test itself.
    if (name == NewTopicAction)
        return true;
    // Nothing that writes in a document that cannot be changed.
    if (!editable())
        return false;
    if (name == AddChildAction || name == AddSiblingAction || name == AddParentAction || name == AddSpouseAction)
        return !targetNodes().empty();
    if (name == IndentAction)
        return OutliningSidebarLogicProvider::canIndent(targetNodes());
    if (name == OutdentAction || name == AddAuntAction)
        return OutliningSidebarLogicProvider::canOutdent(targetNodes());
    return true;
}

void PaletteNodesOutlineViewCoordinator::menuNeedsUpdate(QMenu &menu, const QModelIndex &)
{
    menu.clear();
    struct Item
    {
        // A reference, so the name it refers to must outlive the Item; the lambda below takes its
        // own copy because it runs long after the Item is gone.
        const QString &action;
        const char *title;
        const char *comment;
    };
    const auto addItem = [&](const Item &item) {
        QAction *action = menu.addAction(tr(item.title, item.comment));
        // The name has to be set before validate(), which tells actions apart by it.
        action->setObjectName(item.action);
        action->setEnabled(validate(*action));
        const QString name = item.action;
        // The targets are worked out when the action is triggered, not when the menu is built, so
        // this relies on the view keeping its clicked row until then.
        connect(action, &QAction::triggered, this, [this, name] {
            if (name == AddChildAction)
                add(Relationship::Child, targetNodes());
            else if (name == AddSiblingAction)
                add(Relationship::Sibling, targetNodes());
            else if (name == AddAuntAction)
                add(Relationship::Aunt, targetNodes());
            else if (name == AddParentAction)
                add(Relationship::Parent, targetNodes());
            else if (name == AddSpouseAction)
                add(Relationship::Spouse, targetNodes());
            else if (name == IndentAction)
                indent(targetNodes());
            else if (name == OutdentAction)
                outdent(targetNodes());
            else if (name == NewTopicAction)
                newTopic();
            else if (name == ToggleEndEditingAction)
                toggleEndEditingPreference();
        });
    };
    // The titles are only marked for translation here, as tr() is given a variable later and the
    // text would otherwise not be collected.
    const Item toggle {ToggleEndEditingAction, QT_TRANSLATE_NOOP("PaletteNodesOutlineViewCoordinator", "Return Ends Editing and Creates a Sibling"),
                       "end editing preference toggle action"};
    // With nothing clicked or selected there is no node to relate a new one to, so only a new
    // topic and the toggle are offered.
    if (targetNodes().empty()) {
        addItem({NewTopicAction, QT_TRANSLATE_NOOP("PaletteNodesOutlineViewCoordinator", "New Topic"), "new topic action"});
        menu.addSeparator();
        addItem(toggle);
        return;
    }
    addItem({AddChildAction, QT_TRANSLATE_NOOP("PaletteNodesOutlineViewCoordinator", "Add Child"), "add child action"});
    addItem({AddSiblingAction, QT_TRANSLATE_NOOP("PaletteNodesOutlineViewCoordinator", "Add Sibling"), "add sibling action"});
    // Left out of the menu when it can't apply, whereas Indent and Outdent stay in it disabled.
    if (validAuntAction())
        addItem({AddAuntAction, QT_TRANSLATE_NOOP("PaletteNodesOutlineViewCoordinator", "Add Aunt"), "add aunt action"});
    addItem({AddParentAction, QT_TRANSLATE_NOOP("PaletteNodesOutlineViewCoordinator", "Add Parent"), "add parent action"});
    addItem({AddSpouseAction, QT_TRANSLATE_NOOP("PaletteNodesOutlineViewCoordinator", "Add Spouse"), "add spouse action"});
    menu.addSeparator();
    addItem({IndentAction, QT_TRANSLATE_NOOP("PaletteNodesOutlineViewCoordinator", "Indent"), "indent action"});
    addItem({OutdentAction, QT_TRANSLATE_NOOP("PaletteNodesOutlineViewCoordinator", "Outdent"), "outdent action"});
    menu.addSeparator();
    addItem(toggle);
}

void PaletteNodesOutlineViewCoordinator::add(Relationship relationship, const VTOutlineNodeList &nodes)
{
    // Indexed by the value of Relationship, so the order must follow that enum; a new relationship
    // needs its title at the matching place.
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("PaletteNodesOutlineViewCoordinator", "Add Child"),
        QT_TRANSLATE_NOOP("PaletteNodesOutlineViewCoordinator", "Add Sibling"),
        QT_TRANSLATE_NOOP("PaletteNodesOutlineViewCoordinator", "Add Parent"),
        QT_TRANSLATE_NOOP("PaletteNodesOutlineViewCoordinator", "Add Spouse"),
        QT_TRANSLATE_NOOP("PaletteNodesOutlineViewCoordinator", "Add Aunt"),
    };
    if (nodes.empty() || !editable())
        return;
    VTModel *canvas = m_viewModel->currentModel();
    VTOutlineNodeList made;
    step(tr(names[int(relationship)]), [&] { made = outlining()->create(relationship, nodes, canvas); });
    // Posted after the step, when the change is complete. The list may be empty if nothing was
    // made, and selectAndEdit() then does nothing.
    NotificationCenter::defaultCenter().post(PaletteNSOutlineView::SelectAndEditNodesNotification, m_viewModel,
                                             {{PaletteNSOutlineView::SelectAndEditNodesKey, QVariant::fromValue(made)}});
}

void PaletteNodesOutlineViewCoordinator::newTopic()
{
    if (!editable())
        return;
    VTModel *canvas = m_viewModel->currentModel();
    VTOutlineNodePtr made;
    step(tr("New Topic"), [&] {
        // Getting a usable layer is part of the same command as making the topic, and comes first
        // because the topic needs somewhere to go.
        if (WindowControllerInterface *window = m_viewModel->tavloWindowController())
            window->ensureActiveLayerIsAvailableForOutliningIn(canvas);
        made = outlining()->createNewItemAsChild(0, nullptr, canvas, false);
    });
    if (made)
        NotificationCenter::defaultCenter().post(PaletteNSOutlineView::SelectAndEditNodesNotification, m_viewModel,
                                                 {{PaletteNSOutlineView::SelectAndEditNodesKey, QVariant::fromValue(VTOutlineNodeList {made})}});
}

// Returns the parents the nodes were put under, for indentSelectedNodes(); the list is empty when
// nothing could be done.
VTOutlineNodeList PaletteNodesOutlineViewCoordinator::indent(const VTOutlineNodeList &nodes)
{
    if (nodes.empty() || !editable())
        return {};
    VTOutlineNodeList parents;
    VTModel *canvas = m_viewModel->currentModel();
    step(tr("Indent"), [&] { parents = outlining()->indent(nodes, canvas); });
    return parents;
}

void PaletteNodesOutlineViewCoordinator::outdent(const VTOutlineNodeList &nodes)
{
    if (nodes.empty() || !editable())
        return;
    VTModel *canvas = m_viewModel->currentModel();
    step(tr("Outdent"), [&] { outlining()->outdent(nodes, canvas); });
}

QModelIndexList PaletteNodesOutlineViewCoordinator::indentSelectedNodes()
{
    QModelIndexList rows;
    for (const VTOutlineNodePtr &parent : indent(selectedNodes())) {
        // The parents as the rebuilt tree shows them.
        const GraphicPtr graphic = parent->graphic();
        // A parent without a graphic, or no longer found in the tree, is left out, so the result
        // can be shorter than the list of parents.
        const VTOutlineNodeList now = graphic && outlining() ? outlining()->nodesForGraphics({graphic}) : VTOutlineNodeList();
        if (!now.empty())
            if (const QModelIndex index = indexOfItem(now.front().get()); index.isValid())
                rows.append(index);
    }
    return rows;
}

void PaletteNodesOutlineViewCoordinator::outdentSelectedNodes()
{
    outdent(selectedNodes());
}

// Removes the shapes behind the rows, not the nodes themselves; rows without a shape add nothing,
// and with no shape at all no command is run.
void PaletteNodesOutlineViewCoordinator::deleteSelectedNodes()
{
    const GraphicList graphics = OutliningSidebarLogicProvider::existingGraphicsForNodes(selectedNodes());
    if (graphics.empty() || !editable())
        return;
    VTModel *canvas = m_viewModel->currentModel();
    step(tr("Delete"), [&] { canvas->removeGraphics(graphics); });
}

bool PaletteNodesOutlineViewCoordinator::addNewSiblingAfterEndingEditing()
{
    return endEditingPreference()->boolValue();
}

void PaletteNodesOutlineViewCoordinator::toggleEndEditingPreference()
{
    endEditingPreference()->setBoolValue(!addNewSiblingAfterEndingEditing());
}

// Handles Return in the list and answers whether a node was made, so the caller can do something
// else on false. Only the topmost selected node counts.
bool PaletteNodesOutlineViewCoordinator::addNodeFromReturn(bool underParent)
{
    const VTOutlineNodeList nodes = selectedNodes();
    if (nodes.empty() || !editable())
        return false;
    // The preference governs siblings only; a child is made whatever it says.
    if (!underParent && !addNewSiblingAfterEndingEditing())
        return false;
    VTModel *canvas = m_viewModel->currentModel();
    VTOutlineNodeList made;
    const Relationship relationship = underParent ? Relationship::Child : Relationship::Sibling;
    step(underParent ? tr("Add Child") : tr("Add Sibling"),
         [&] { made = outlining()->create(relationship, {nodes.front()}, canvas); });
    if (made.empty())
        return false;
    PaletteNSOutlineView *view = outlineView();
    const VTOutlineNodeList now = outlining()->nodesForGraphics({made.front()->graphic()});
    if (view && !now.empty()) {
        // A new child may lie under a collapsed parent, so the way to it is opened before its name
        // is edited.
        expandNodeAndAncestors(now.front().get());
        view->delayedEdit(now.front().get());
    }
    return true;
}

// Uses the same targets as the context menu, so a clicked row that is not selected takes
// precedence over the selection.
void PaletteNodesOutlineViewCoordinator::performOutlineCommand(OutlineCommand command, QObject *)
{
    switch (command) {
    case OutlineCommand::AddChild: add(Relationship::Child, targetNodes()); break;
    case OutlineCommand::AddSibling: add(Relationship::Sibling, targetNodes()); break;
    case OutlineCommand::AddParent: add(Relationship::Parent, targetNodes()); break;
    case OutlineCommand::AddSpouse: add(Relationship::Spouse, targetNodes()); break;
    case OutlineCommand::AddAunt: add(Relationship::Aunt, targetNodes()); break;
    case OutlineCommand::Indent: indent(targetNodes()); break;
    case OutlineCommand::Outdent: outdent(targetNodes()); break;
    }
}

void PaletteNodesOutlineViewCoordinator::paste()
{
    WindowControllerInterface *window = editable() ? m_viewModel->tavloWindowController() : nullptr;
    if (!window)
        return;
    const VTOutlineNodeList nodes = selectedNodes();
    // With no row selected the paste gets a null graphic; otherwise it goes to the topmost
    // selected row's graphic.
    window->outliningPalettePasteTo(nodes.empty() ? nullptr : nodes.front()->graphic());
}

// Works on the canvas's selection, not the rows, so selected shapes whose rows are hidden are
// duplicated too.
void PaletteNodesOutlineViewCoordinator::duplicate()
{
    VTSelection *selection = editable() ? m_viewModel->currentSelection() : nullptr;
    if (!selection)
        return;
    VTModel *canvas = m_viewModel->currentModel();
    GraphicList copies;
    step(tr("Duplicate"), [&] { copies = canvas->duplicateSelection(*selection, QPointF()); });
    // The selection is fetched anew, as the command may have changed which one is current.
    if (!copies.empty() && m_viewModel->currentSelection())
        m_viewModel->currentSelection()->clearAndSelectGraphics(copies);
}

// Drags and drops ------------------------------------------------------------------------------------

QStringList PaletteNodesOutlineViewCoordinator::mimeTypes() const
{
    return {PasteboardTypes::GraphicsPasteboardType};
}

QMimeData *PaletteNodesOutlineViewCoordinator::mimeData(const QModelIndexList &indexes) const
{
    // Rows without a shape are not dragged.
    GraphicList graphics;
    for (const QModelIndex &index : indexes)
        if (const VTOutlineNode *node = nodeAt(index); node && node->graphic())
            graphics.push_back(node->graphic());
    // Null means there is nothing to drag; otherwise the new object passes to the caller, as Qt's
    // item models do.
    return graphics.empty() ? nullptr : SidebarDragPayload::graphicsItemProvider(graphics);
}

Qt::DropActions PaletteNodesOutlineViewCoordinator::supportedDragActions() const { return Qt::CopyAction | Qt::MoveAction; }

Qt::DropActions PaletteNodesOutlineViewCoordinator::supportedDropActions() const { return Qt::CopyAction | Qt::MoveAction; }

// Translates Qt's parent index into a place: a row gives its node, the empty area gives the
// canvas, and with no canvas the place is empty.
OutlinePlace PaletteNodesOutlineViewCoordinator::dropTarget(const QModelIndex &parent) const
{
    if (VTOutlineNode *node = nodeAt(parent))
        return node;
    VTModel *canvas = outlining() ? m_viewModel->currentModel() : nullptr;
    return canvas ? OutlinePlace(canvas) : OutlinePlace();
}

// Whether a drop is accepted depends on its data and parent alone; the action, row and column are
// not looked at. editable() also ensures that outlining() is not null below.
bool PaletteNodesOutlineViewCoordinator::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int,
                                                         const QModelIndex &parent) const
{
    if (!data || !data->hasFormat(PasteboardTypes::GraphicsPasteboardType) || !editable())
        return false;
    return outlining()->acceptsDrop(data->data(PasteboardTypes::GraphicsPasteboardType), dropTarget(parent));
}

bool PaletteNodesOutlineViewCoordinator::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                                      const QModelIndex &parent)
{
    // Asked again at the drop itself, since the canvas or its being changeable may differ from
    // when the drag last moved.
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const QByteArray bytes = data->data(PasteboardTypes::GraphicsPasteboardType);
    if (bytes.isEmpty())
        return false;
    const OutlinePlace target = dropTarget(parent);
    bool dropped = false;
    // Onto a row, Qt gives no row: the items go after the row's last child.
    step(tr("Drop"), [&] { dropped = outlining()->drop(bytes, target, row); });
    // After the drag has ended.
    QTimer::singleShot(0, this, [this] { reload(); });
    return dropped;
}
