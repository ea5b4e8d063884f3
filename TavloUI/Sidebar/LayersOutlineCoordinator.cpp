/*
 * Presents the current canvas to Qt as a one-column tree of layers, groups and graphics, and keeps
 * the list's rows, the view model's chosen layers and the canvas's selected graphics in step.
 * Structural notifications are gathered into one delayed reload that builds new nodes and the map
 * from objects to rows. List choices go out through selectionChanged; canvas choices come in
 * through refreshSelection, with m_ignoreSelectionChange stopping the echo. Indexes hold bare node
 * pointers, so no index or node may be kept across a reload. Drops, menus and keys pass to helper
 * objects.
 */
#include "LayersOutlineCoordinator.h"

#include "LayersContextMenus.h"
#include "LayersSidebarCommands.h"
#include "SharedLayerGraphic.h"
#include "SidebarDragPayload.h"

#include <TavloUI/CanvasPalette/CanvasIcon.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>
#include <TavloUI/Sidebar/LayerRowControls.h>
#include <TavloUI/Sidebar/PaletteCanvasOutlineViewCoordinator.h>
#include <TavloUI/Sidebar/PaletteNSOutlineView.h>
#include <TavloUI/Sidebar/PaletteOutlineRows.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/GraphicDescription.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QItemSelectionModel>
#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QMenu>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>

#include <algorithm>
#include <unordered_set>

// One row of the tree. A row holds either a layer or a graphic; the root holds neither and shows
// no row. Children are owned through unique_ptr so that a node keeps its address while the vector
// grows, which the model indexes, the lookup map and the row decorations depend on.
struct PaletteOutlineViewCoordinator::Node
{
    VTLayerPtr layer;
    GraphicPtr graphic;
    /// A graphic of a shared layer as the clone on this canvas shows it (drops ask the clone).
    std::unique_ptr<SharedLayerGraphic> shared;
    Node *parent = nullptr;
    // The position among the parent's children, set once in add. It stays right because children
    // are only appended and the tree is replaced as a whole.
    int row = 0;
    std::vector<std::unique_ptr<Node>> children;

    Node *add(VTLayerPtr l, GraphicPtr g)
    {
        auto node = std::make_unique<Node>();
        node->layer = std::move(l);
        node->graphic = std::move(g);
        node->parent = this;
        // Taken before the push, so the first child gets 0.
        node->row = int(children.size());
        children.push_back(std::move(node));
        return children.back().get();
    }
    void addGraphics(const GraphicList &graphics, const std::shared_ptr<VTLayerClone> &clone = nullptr)
    {
        for (const GraphicPtr &graphic : graphics) {
            Node *child = add(nullptr, graphic);
            if (clone)
                child->shared = std::make_unique<SharedLayerGraphic>(graphic, clone);
            if (const Group *group = graphic->asGroup())
                child->addGraphics(group->graphics(), clone);
        }
    }
    /// What a drop on (or next to) this graphic's row lands on.
    SidebarDropTarget graphicTarget() const
    {
        return shared ? SidebarDropTarget(shared.get()) : SidebarDropTarget(graphic.get());
    }
    // True for empty layers and groups as well, as hasChildren reports to the view.
    bool expandable() const { return layer || (graphic && graphic->asGroup()); }
};

// Turns loose row indexes into a selection of few ranges. Rows 0, 1, 2 and 5 under one layer
// become the ranges 0 to 2 and 5 to 5. An empty list gives an empty selection, which used with
// ClearAndSelect clears the list.
QItemSelection PaletteOutlineViewCoordinator::contiguousRanges(QModelIndexList indexes)
{
    // Rows next to each other under one parent make one range: a large selection stays cheap.
    std::sort(indexes.begin(), indexes.end(), [](const QModelIndex &a, const QModelIndex &b) {
        // Sorting by parent first brings siblings together. std::less is used because the plain
        // operator gives no guaranteed order between pointers to unrelated objects.
        const void *pa = a.parent().internalPointer();
        const void *pb = b.parent().internalPointer();
        return pa != pb ? std::less<const void *>()(pa, pb) : a.row() < b.row();
    });
    QItemSelection ranges;
    for (qsizetype i = 0; i < indexes.size();) {
        qsizetype end = i + 1;
        // A range cannot cross parents. The "at most one more" test also swallows a row listed
        // twice, since its number then equals the one before it.
        while (end < indexes.size() && indexes[end].parent() == indexes[i].parent()
               && indexes[end].row() <= indexes[end - 1].row() + 1)
            ++end;
        ranges.append(QItemSelectionRange(indexes[i], indexes[end - 1]));
        i = end;
    }
    return ranges;
}

// Works without a view model, and then shows an empty tree. The root is made at once so that
// nodeAt can answer an invalid index even before the first build.
PaletteOutlineViewCoordinator::PaletteOutlineViewCoordinator(TavloViewModel *viewModel,
                                                             std::function<void(bool)> layerSelection, QObject *parent)
    : QAbstractItemModel(parent), m_viewModel(viewModel), m_layerSelection(std::move(layerSelection)),
      m_root(std::make_unique<Node>()),
      m_renameUponCreation(VFPreference::preferenceForKey(PaletteCanvasOutlineViewCoordinator::RenameUponCreationKey, true)),
      m_commands(std::make_unique<LayersSidebarCommands>(*this)), m_menus(std::make_unique<LayersContextMenus>(*this, *m_commands))
{
    if (m_viewModel) {
        m_currentModelToken = m_viewModel->observeCurrentModel([this](VTModel *) {
            // The observers move to the new canvas immediately, while the rows follow at the next
            // turn of the event loop. Changes made to the new canvas in between are therefore not
            // missed.
            observeCanvas();
            scheduleReload();
        });
        m_focusToken = m_viewModel->observeFocusedGraphics([this](const auto &) { scheduleReload(); });
        NotificationCenter &center = NotificationCenter::defaultCenter();
        m_revealToken = center.addObserver(RevealGraphicsNotification, m_viewModel, [this](const Notification &n) {
            revealCanvasSelection(n.userInfo.value(RevealTargetGraphicKey).value<Graphic *>());
        });
        // The canvas's selection, whichever selection object the window shows now.
        m_selectionToken = m_viewModel->notificationCenter().addObserver(
            QString::fromLatin1(ModelNotifications::GraphicsSelectionDidChangeNotification), nullptr,
            [this](const Notification &n) { canvasSelectionChanged(n); });
        // A new layer (the add-layer button, the window's New Layer) is selected and renamed.
        m_editToken = center.addObserver(PaletteNSOutlineView::SelectAndEditLayerNotification, m_viewModel,
                                         [this](const Notification &n) {
                                             selectAndEditLayer(
                                                 n.userInfo.value(PaletteNSOutlineView::SelectAndEditLayerKey).value<VTLayer *>());
                                         });
    }
    observeCanvas();
    // The first reading needs no model reset, since no view can hold an index yet.
    build();
}

PaletteOutlineViewCoordinator::~PaletteOutlineViewCoordinator() = default;

VTModel *PaletteOutlineViewCoordinator::canvas() const
{
    return m_viewModel ? m_viewModel->currentModel() : nullptr;
}

// The one test for changes made through the list, shared by renaming, item flags and drops. It
// needs a canvas, a writable document, a writable window and no symbol being edited. A canvas
// without a portfolio is not held back by the document test.
bool PaletteOutlineViewCoordinator::isWritable() const
{
    const VTModel *model = canvas();
    return model && !(model->portfolio() && model->portfolio()->readOnly())
           && !(m_viewModel && (m_viewModel->readOnly() || m_viewModel->isEditingReferenceGraphics()));
}

void PaletteOutlineViewCoordinator::observeCanvas()
{
    VTModel *model = canvas();
    // Dropped before the test for a canvas, so with none current nothing from the old canvas or
    // its document gets through.
    m_canvasToken = {};
    m_portfolioToken = {};
    if (!model)
        return;
    // Every change of the canvas's structure or groups reads the tree again; the rows follow
    // changes of their layers themselves.
    m_canvasToken = NotificationCenter::defaultCenter().addObserver({}, model, [this](const Notification &n) {
        // The observer is registered with an empty name and sorts the notifications itself. Those
        // that leave the tree's structure alone are handled or dropped first; whatever remains,
        // known or not, leads to a reload.
        if (n.name == QLatin1String(ModelNotifications::GraphicsInvalidationNotification))
            return;
        if (n.name == QLatin1String(ModelNotifications::ActiveLayerDidChangeNotification)) {
            activeLayerChanged();
            return;
        }
        // A new size of the canvas changes no row.
        if (n.name == QLatin1String(ModelNotifications::ModelDidChangeNotification)
            && n.userInfo.contains(QString::fromLatin1(ModelNotifications::ModelDidChangeCanvasSizeNotification)))
            return;
        if (n.name == QLatin1String(ModelNotifications::LayerDidChangeInModelNotification)) {
            refreshLayerRows();
            return;
        }
        scheduleReload();
    });
    if (model->portfolio())
        m_portfolioToken = NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(ModelNotifications::DocumentDidChangeNotification), model->portfolio(),
            [this](const Notification &) { scheduleReload(); });
    observeMasterCanvases();
}

void PaletteOutlineViewCoordinator::observeMasterCanvases()
{
    // Runs again at every reload, so the old tokens must go first or each change would be reported
    // several times.
    m_masterTokens.clear();
    const VTModel *model = canvas();
    if (!model || !model->portfolio())
        return;
    // The graphics of shared layers live on the master canvases: their changes show in the
    // rows of the layers shared here.
    for (const VTModelPtr &master : model->portfolio()->masterModels()) {
        // The canvas shown is already watched through m_canvasToken.
        if (master.get() == model)
            continue;
        // Two other master canvases give six tokens here.
        for (const char *name : {ModelNotifications::ModelAddedGraphicsNotification,
                                 ModelNotifications::ModelRemovedGraphicsNotification,
                                 ModelNotifications::ModelDidChangeNotification})
            m_masterTokens.push_back(NotificationCenter::defaultCenter().addObserver(
                QString::fromLatin1(name), master.get(), [this](const Notification &n) {
                    if (!n.userInfo.contains(QString::fromLatin1(ModelNotifications::ModelDidChangeCanvasSizeNotification)))
                        scheduleReload();
                }));
    }
}

// Joins any number of requests into one reading: ten notifications in one turn of the event loop
// set the flag once and start one timer.
void PaletteOutlineViewCoordinator::scheduleReload()
{
    if (m_reloadPending)
        return;
    m_reloadPending = true;
    // A zero timer fires after control returns to the event loop, so the change that sent the
    // notification is finished by then. With this object as context, the timer does nothing once
    // the object is destroyed.
    QTimer::singleShot(0, this, [this] {
        // Someone who could not wait, such as selectAndEditLayer, may have called reload directly
        // in the meantime; the flag is then already down.
        if (m_reloadPending)
            reload();
    });
}

void PaletteOutlineViewCoordinator::reload()
{
    // Lowered first, so that a change reported while the tree is being read asks for another
    // reading instead of being taken as covered.
    m_reloadPending = false;
    observeMasterCanvases(); // the document may have gained or lost master canvases
    // The rows chosen stay chosen across the new reading.
    std::vector<const void *> chosen;
    // The chosen rows are remembered by the address of their layer or graphic, because the indexes
    // and nodes do not survive build.
    PaletteNSOutlineView *view = outlineView();
    if (view && view->selectionModel())
        for (const QModelIndex &index : view->selectionModel()->selectedRows()) {
            const Node *node = nodeAt(index);
            chosen.push_back(node->layer ? static_cast<const void *>(node->layer.get()) : node->graphic.get());
        }
    // Rows opened again as the tree is read show what the canvas has selected; nothing goes back.
    const bool ignoring = m_ignoreSelectionChange;
    // The earlier value is put back afterwards instead of false, so a caller that already holds
    // the flag keeps it.
    m_ignoreSelectionChange = true;
    // Nodes may be replaced only between these two calls; they tell the views to let go of the
    // indexes that point into the old tree.
    beginResetModel();
    build();
    endResetModel();
    m_ignoreSelectionChange = ignoring;
    // Pictures of layers no longer shown go with their rows.
    std::erase_if(m_layerIcons, [this](const auto &entry) { return !indexOfLayer(entry.first).isValid(); });
    if (view && view->selectionModel() && !chosen.empty()) {
        // Objects that no longer have a row drop out here. If none is left, the empty selection
        // clears the list.
        QModelIndexList indexes;
        for (const void *item : chosen)
            if (const QModelIndex index = indexOfItem(item); index.isValid())
                indexes.push_back(index);
        const QItemSelection rows = contiguousRanges(indexes);
        m_ignoreSelectionChange = true;
        view->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_ignoreSelectionChange = ignoring;
    }
    // Sent last, so listeners find the new tree and the restored rows.
    emit reloaded();
}

void PaletteOutlineViewCoordinator::refreshLayerRows()
{
    PaletteNSOutlineView *view = outlineView();
    if (!view)
        return;
    // Layers sit only at the top level, so deeper rows need no visit. A row without a widget fails
    // the cast and is skipped.
    for (const auto &child : m_root->children)
        if (auto *row = qobject_cast<PaletteOutlineRow *>(view->rowView(indexOfNode(child.get()))))
            row->refresh();
}

void PaletteOutlineViewCoordinator::build()
{
    // Both maps hold pointers into the old tree and must be emptied before the root is replaced.
    // Without a canvas the method stops at a bare root, which gives an empty list.
    m_nodes.clear();
    m_tableRowViews.clear();
    m_root = std::make_unique<Node>();

    VTModel *model = canvas();
    if (!model)
        return;
    // The canvas used for editing symbols is shown without layer rows: the focused graphics stand
    // at the top level.
    if (model->isReferenceModel()) {
        if (m_viewModel)
            m_root->addGraphics(m_viewModel->focusedGraphics());
        index(*m_root);
        return;
    }
    for (const VTLayerPtr &layer : model->combinedLayers()) {
        Node *row = m_root->add(layer, nullptr);
        if (auto clone = std::dynamic_pointer_cast<VTLayerClone>(layer))
            row->addGraphics(clone->masterGraphics(), clone);
        else
            row->addGraphics(layer->graphics());
    }
    index(*m_root);
}

// Walks the tree from the top down and fills the two maps. Layers and groups get a decoration
// entry, plain graphics get none, so tableRowView answers null for those.
void PaletteOutlineViewCoordinator::index(const Node &node)
{
    const VTModel *model = canvas();
    const VTLayer *active = model ? model->activeLayer() : nullptr;
    for (const auto &child : node.children) {
        // A graphic shown twice (a shared layer on its canvas) is found at its first row.
        m_nodes.emplace(child->layer ? static_cast<const void *>(child->layer.get()) : child->graphic.get(), child.get());
        if (child->layer) {
            PaletteTableRowView &row = m_tableRowViews.emplace(child.get(), PaletteTableRowView(VTType::Layer)).first->second;
            // Set here because the entry is new after each build; between builds
            // activeLayerChanged keeps it right.
            row.isActiveLayer = child->layer.get() == active;
        } else if (child->graphic->asGroup()) {
            m_tableRowViews.emplace(child.get(), PaletteTableRowView(VTType::Group));
        }
        index(*child);
    }
}

// An invalid index means the root, as Qt's model calls expect for the top level, so the answer is
// not null. Code that means "no row" must test the index before calling.
PaletteOutlineViewCoordinator::Node *PaletteOutlineViewCoordinator::nodeAt(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : m_root.get();
}

// The reverse of nodeAt: the root turns into an invalid index, so parent works for top-level rows
// without a special case.
QModelIndex PaletteOutlineViewCoordinator::indexOfNode(const Node *node) const
{
    if (!node || node == m_root.get())
        return {};
    return createIndex(node->row, 0, const_cast<Node *>(node));
}

VTLayerPtr PaletteOutlineViewCoordinator::layerAt(const QModelIndex &index) const
{
    return index.isValid() ? nodeAt(index)->layer : nullptr;
}

GraphicPtr PaletteOutlineViewCoordinator::graphicAt(const QModelIndex &index) const
{
    return index.isValid() ? nodeAt(index)->graphic : nullptr;
}

QModelIndex PaletteOutlineViewCoordinator::indexOfLayer(const VTLayer *layer) const
{
    // Layers and graphics share one map keyed by address, hence the check of the node's kind. The
    // pointer is compared but not read, so reload can ask about a layer that is no longer shown.
    const auto found = m_nodes.find(layer);
    return found != m_nodes.end() && found->second->layer ? indexOfNode(found->second) : QModelIndex();
}

QModelIndex PaletteOutlineViewCoordinator::indexOfGraphic(const Graphic *graphic) const
{
    const auto found = m_nodes.find(graphic);
    return found != m_nodes.end() && found->second->graphic ? indexOfNode(found->second) : QModelIndex();
}

QModelIndex PaletteOutlineViewCoordinator::index(int row, int column, const QModelIndex &parent) const
{
    const Node *node = nodeAt(parent);
    // Out-of-range rows and any column but the first give an invalid index, as Qt expects of a
    // model.
    if (row < 0 || row >= int(node->children.size()) || column != 0)
        return {};
    return createIndex(row, column, node->children[size_t(row)].get());
}

QModelIndex PaletteOutlineViewCoordinator::parent(const QModelIndex &child) const
{
    return child.isValid() ? indexOfNode(nodeAt(child)->parent) : QModelIndex();
}

int PaletteOutlineViewCoordinator::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention only the first column has children.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(nodeAt(parent)->children.size());
}

int PaletteOutlineViewCoordinator::columnCount(const QModelIndex &) const
{
    return 1;
}

bool PaletteOutlineViewCoordinator::hasChildren(const QModelIndex &parent) const
{
    const Node *node = nodeAt(parent);
    // Layers and groups claim children even when empty, so they keep their disclosure triangle;
    // rowCount then answers 0.
    return node == m_root.get() ? !node->children.empty() : node->expandable();
}

QVariant PaletteOutlineViewCoordinator::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Node *node = nodeAt(index);
    if (role == Qt::DisplayRole)
        return node->layer ? node->layer->displayName() : GraphicDescription::shortHumanReadableDescription(*node->graphic);
    // Editing starts from the layer's stored name, which may differ from the display name shown in
    // the row. Graphics have no editable text.
    if (role == Qt::EditRole)
        return node->layer ? node->layer->name() : QVariant();
    if (role == Qt::ToolTipRole && node->layer && node->layer->isClone())
        return tr("A shared layer: its graphics show on every canvas that shares it.");
    return {};
}

bool PaletteOutlineViewCoordinator::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const VTLayerPtr layer = layerAt(index);
    if (role != Qt::EditRole || !layer || !isWritable())
        return false;
    // Surrounding blanks are cut: " Sky " becomes "Sky", while a name of blanks alone is refused.
    // An unchanged name is refused as well, so leaving the editor without typing does not touch
    // the document.
    const QString name = value.toString().trimmed();
    if (name.isEmpty() || name == layer->name())
        return false;
    layer->setName(name);
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags PaletteOutlineViewCoordinator::flags(const QModelIndex &index) const
{
    // The invalid index stands for the list's empty area and the gaps between layers, which must
    // accept drops for layers to be reordered.
    if (!index.isValid())
        return isWritable() ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    // Dragging stays possible in a read-only window, since rows can still be dragged out to be
    // copied elsewhere.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    const Node *node = nodeAt(index);
    if (isWritable()) {
        flags |= Qt::ItemIsDropEnabled;
        if (node->layer)
            flags |= Qt::ItemIsEditable;
    }
    return flags;
}

QStringList PaletteOutlineViewCoordinator::mimeTypes() const
{
    return {SidebarDragPayload::LayerMimeType, SidebarDragPayload::LayerListMimeType, PasteboardTypes::GraphicUTType,
            PasteboardTypes::GraphicsPasteboardType};
}

QMimeData *PaletteOutlineViewCoordinator::mimeData(const QModelIndexList &indexes) const
{
    GraphicList graphics;
    std::vector<VTLayerPtr> layers;
    QModelIndexList rows = indexes;
    // The indexes arrive in no promised order, so they are sorted to give the payload the order of
    // the list.
    std::sort(rows.begin(), rows.end(), [this](const QModelIndex &a, const QModelIndex &b) { return isAbove(a, b); });
    for (const QModelIndex &index : rows) {
        const Node *node = nodeAt(index);
        // A shared graphic can stand in two rows at once and would otherwise be carried twice.
        if (node->layer && std::find(layers.begin(), layers.end(), node->layer) == layers.end())
            layers.push_back(node->layer);
        else if (node->graphic && std::find(graphics.begin(), graphics.end(), node->graphic) == graphics.end())
            graphics.push_back(node->graphic);
    }
    // If rows of both kinds come in, the graphics win and the layers are left behind.
    if (!graphics.empty())
        return SidebarDragPayload::graphicsItemProvider(graphics);
    return SidebarDragPayload::layersItemProvider(layers);
}

Qt::DropActions PaletteOutlineViewCoordinator::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

Qt::DropActions PaletteOutlineViewCoordinator::supportedDragActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

// Translates Qt's drop position into what the drop lands on. A row of -1 means onto the parent;
// any other value is the gap above that row. The flag `below` says that the graphics go under the
// returned graphic, not into or onto the target.
SidebarDropTarget PaletteOutlineViewCoordinator::dropTarget(const QModelIndex &parent, int row, bool *below,
                                                            Graphic **belowGraphic) const
{
    *below = false;
    *belowGraphic = nullptr;
    // The redirect below turns a drop onto plain graphic 2 of a layer into gap 2, which lands
    // below graphic 1. For graphic 0 it becomes gap 0, which lands on the layer or group itself.
    const Node *node = nodeAt(parent);
    // Onto a graphic that is no group: the graphics go just in front of it, among its siblings.
    if (row < 0 && node != m_root.get() && !node->layer && node->graphic && !node->graphic->asGroup())
        return dropTarget(parent.parent(), parent.row(), below, belowGraphic);
    if (node == m_root.get()) {
        // Layers between layers: just below the layer above the gap; at the top, the canvas;
        // on the empty area of the list, below the last layer.
        if (row < 0)
            row = int(node->children.size());
        // With three layers, gap 1 gives the first layer and the empty area gives the third; gap 0
        // falls through to the canvas.
        if (row > 0 && row <= int(node->children.size()))
            return SidebarDropTarget(node->children[size_t(row - 1)]->layer.get());
        return SidebarDropTarget(canvas());
    }
    if (row > 0 && row <= int(node->children.size())) {
        *below = true;
        *belowGraphic = node->children[size_t(row - 1)]->graphic.get();
        return node->children[size_t(row - 1)]->graphicTarget();
    }
    // What is left is a drop onto the container or into its topmost gap.
    if (node->layer)
        return SidebarDropTarget(node->layer.get());
    return node->graphicTarget();
}

// Checks in the order writable, graphics, layers. A payload that offers graphics is judged as
// graphics alone. Layers are accepted at the top level or on a layer's row or gaps, but not on or
// inside a group.
bool PaletteOutlineViewCoordinator::canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                                    const QModelIndex &parent) const
{
    if (!data || !isWritable() || (action != Qt::MoveAction && action != Qt::CopyAction))
        return false;
    const QModelIndex &name = parent;
    bool below = false;
    Graphic *belowGraphic = nullptr;
    const SidebarDropTarget target = dropTarget(name, row, &below, &belowGraphic);
    // Qt fixes this method as const, while the logic's question is not a const method.
    auto &logic = const_cast<LayersSidebarLogicProvider &>(m_logic);
    if (const QByteArray graphics = LayersSidebarLogicProvider::graphicPayload(*data); !graphics.isEmpty()) {
        // Graphics belong in a layer: between layer rows, above the first one or on the empty
        // area below them, the drop is refused and nothing changes.
        if (nodeAt(name) == m_root.get())
            return false;
        return logic.canDropGraphics(graphics, target, below);
    }
    // Layers go between layers: dropped on a layer's row or among its graphics, after that layer.
    if (!LayersSidebarLogicProvider::layerPayload(*data).isEmpty())
        return !name.isValid() || layerAt(name);
    return false;
}

bool PaletteOutlineViewCoordinator::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                                 const QModelIndex &parent)
{
    // Asked again because a drop can be delivered without a test just before it.
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // Whether the graphics or layers are copied is the logic's choice (between canvases and
    // documents), never the drag's: a Ctrl-drag within the canvas moves as any drag does.
    const bool copy = false;
    const QModelIndex &name = parent;
    bool below = false;
    Graphic *belowGraphic = nullptr;
    const SidebarDropTarget target = dropTarget(name, row, &below, &belowGraphic);
    bool done = false;
    if (const QByteArray graphics = LayersSidebarLogicProvider::graphicPayload(*data); !graphics.isEmpty())
        done = below ? m_logic.graphicDropBelow(graphics, target, copy) : m_logic.graphicDrop(graphics, target, copy);
    else if (const VTLayerPtr layer = layerAt(name))
        done = m_logic.layerDrop(*data, SidebarDropTarget(layer.get()), copy);
    else
        done = m_logic.layerDrop(*data, target, copy);
    // Put off to the event loop and not done here, since the view is still handling the drop with
    // indexes that a reset would void. It is asked for even when the drop failed.
    scheduleReload();
    // The logic moved what had to move; the view's own removal of moved rows does nothing here.
    return done;
}

// Carries a choice made in the list to the model. One layer becomes the active layer, several are
// merely published, and rows without layers become the canvas's selection.
void PaletteOutlineViewCoordinator::selectionChanged(const QModelIndexList &selected)
{
    // Rows changed by this class itself must not go back out as a user's choice.
    if (m_ignoreSelectionChange || !outlineView())
        return;
    QModelIndexList rows = selected;
    std::sort(rows.begin(), rows.end(), [this](const QModelIndex &a, const QModelIndex &b) { return isAbove(a, b); });
    const std::vector<VTLayerPtr> layers = publishChosenLayers(rows);
    if (layers.size() == 1) {
        // A new layer selected to have its name edited leaves the active layer to the command
        // that made it.
        if (VTModel *model = canvas(); model && !outlineView()->isSelectingToEdit())
            model->setActiveLayer(layers.front().get());
        return;
    }
    // With several layers chosen no single one can become active, and the canvas's selection is
    // left as it is.
    if (!layers.empty())
        return;
    VTSelection *selection = m_viewModel ? m_viewModel->currentSelection() : nullptr;
    if (!selection)
        return;
    // No rows at all leads here as well, and the empty list clears the canvas's selection.
    GraphicList graphics;
    for (const QModelIndex &index : rows)
        if (GraphicPtr graphic = graphicAt(index))
            graphics.push_back(std::move(graphic));
    selection->clearAndSelectGraphics(graphics);
}

// Records the chosen layers in the view model and tells the palette whether there are any, which
// decides if its opacity slider is usable. Rows holding graphics are passed over, so a choice of
// graphics publishes an empty list.
std::vector<VTLayerPtr> PaletteOutlineViewCoordinator::publishChosenLayers(const QModelIndexList &rows)
{
    std::vector<VTLayerPtr> layers;
    for (const QModelIndex &index : rows)
        if (VTLayerPtr layer = layerAt(index))
            layers.push_back(std::move(layer));
    if (m_viewModel)
        m_viewModel->selectedLayers.set(layers);
    if (m_layerSelection)
        m_layerSelection(!layers.empty());
    return layers;
}

// The outline's coordinator -------------------------------------------------------------------------

void PaletteOutlineViewCoordinator::refreshSelection()
{
    // Goes one way, from the canvas to the list, and sends nothing back.
    PaletteNSOutlineView *view = outlineView();
    VTSelection *selection = m_viewModel ? m_viewModel->currentSelection() : nullptr;
    // A tree about to be read again selects its rows once it is read.
    if (!view || !view->selectionModel() || !selection || m_reloadPending)
        return;
    // Chosen layers are the later choice (a change of the canvas's selection forgets them): the
    // rows show them alone, or else the selected graphics; rows of one kind only.
    QModelIndexList indexes;
    for (const VTLayerPtr &layer : m_viewModel->selectedLayers.get())
        if (const QModelIndex index = indexOfLayer(layer.get()); index.isValid())
            indexes.push_back(index);
    // Rows hidden in a collapsed layer or group are not selected; their row is framed instead.
    if (indexes.isEmpty())
        for (const GraphicPtr &graphic : selection->selectedGraphics())
            if (const QModelIndex index = indexOfGraphic(graphic.get()); index.isValid() && isShown(index))
                indexes.push_back(index);
    m_ignoreSelectionChange = true;
    view->selectionModel()->select(contiguousRanges(indexes), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Cleared outright and not put back to an earlier value, so a caller that holds the flag must
    // release it first, as revealCanvasSelection does.
    m_ignoreSelectionChange = false;
    updateHiddenSelectionMarks(indexes);
}

void PaletteOutlineViewCoordinator::canvasSelectionChanged(const Notification &notification)
{
    // Nothing was really chosen anew, so the chosen layers must not be forgotten.
    if (notification.userInfo.value(QString::fromLatin1(ModelNotifications::SelectionHadNoActualChangeKey)).toBool())
        return;
    // The observer takes this notification from any sender, so those of other selection objects
    // are sorted out here.
    if (!m_viewModel || !notification.sender || notification.sender != m_viewModel->currentSelection())
        return;
    // Must come before the refresh, which prefers chosen layers to selected graphics.
    m_viewModel->selectedLayers.set({});
    refreshSelection();
}

// Marks collapsed rows that hide part of the canvas's selection. It first collects every ancestor
// of a selected graphic, then compares the result with each decoration.
void PaletteOutlineViewCoordinator::updateHiddenSelectionMarks(const QModelIndexList &selectedRows)
{
    PaletteNSOutlineView *view = outlineView();
    VTSelection *selection = m_viewModel ? m_viewModel->currentSelection() : nullptr;
    if (!view)
        return;
    // The rows that hold a selected graphic somewhere below them.
    std::unordered_set<const Node *> holders;
    if (selection)
        for (const GraphicPtr &graphic : selection->selectedGraphics()) {
            const auto found = m_nodes.find(graphic.get());
            if (found == m_nodes.end())
                continue;
            // For a graphic in group G of layer L, both G and L are noted. A second graphic in G
            // stops at G, because everything above it is already in the set.
            for (const Node *above = found->second->parent; above && above != m_root.get(); above = above->parent)
                if (!holders.insert(above).second)
                    break;
        }
    std::unordered_set<const Node *> selected;
    for (const QModelIndex &index : selectedRows)
        selected.insert(nodeAt(index));
    bool changed = false;
    for (auto &[node, row] : m_tableRowViews) {
        const QModelIndex index = indexOfNode(node);
        // The exception is for groups only: a collapsed layer row is framed even while it is
        // selected itself.
        bool outline = false;
        // An open row hides nothing; a selected group row is not framed.
        if (!view->isExpanded(index) && !(row.rowType == VTType::Group && selected.count(node)))
            outline = holders.count(node) > 0;
        if (row.outline != outline) {
            row.outline = outline;
            changed = true;
        }
    }
    // Repaints only if some frame changed, since this runs at each selection, opening and closing
    // of rows.
    if (changed)
        view->viewport()->update();
}

// Moves the active mark without reading the tree again, so open rows, selection and row widgets
// stay untouched.
void PaletteOutlineViewCoordinator::activeLayerChanged()
{
    const VTModel *model = canvas();
    const VTLayer *active = model ? model->activeLayer() : nullptr;
    bool changed = false;
    for (auto &[node, row] : m_tableRowViews)
        if (row.rowType == VTType::Layer) {
            const bool isActive = node->layer.get() == active;
            // Must compare before the assignment that follows. In the usual case two rows differ,
            // the old active layer and the new one.
            changed |= row.isActiveLayer != isActive;
            row.isActiveLayer = isActive;
        }
    if (changed && outlineView())
        outlineView()->viewport()->update();
}

void PaletteOutlineViewCoordinator::revealCanvasSelection(Graphic *targetGraphic)
{
    (void)targetGraphic; // the whole selection is shown, from its first graphic
    PaletteNSOutlineView *view = outlineView();
    VTSelection *selection = m_viewModel ? m_viewModel->currentSelection() : nullptr;
    if (!view || !selection)
        return;
    // A waiting reload would throw away the nodes used below and close the rows just opened, so it
    // is done now.
    if (m_reloadPending)
        reload();
    // Held while rows open, so that itemExpanded leaves the list's choice alone.
    m_ignoreSelectionChange = true;
    const GraphicList graphics = selection->selectedGraphics();
    if (graphics.empty()) {
        // With nothing selected on the canvas the refresh would otherwise keep showing chosen
        // layers; now it clears the rows.
        m_viewModel->selectedLayers.set({});
        m_ignoreSelectionChange = false;
        refreshSelection();
        return;
    }
    for (const GraphicPtr &graphic : graphics) {
        // The graphic's layer first, then its groups from the outermost in.
        std::vector<QModelIndex> chain;
        const QModelIndex row = indexOfGraphic(graphic.get());
        // Each ancestor is put in front of those found before, so the list ends up outermost
        // first. A graphic without a row has an invalid index and gives an empty chain.
        for (QModelIndex above = row.parent(); above.isValid(); above = above.parent())
            chain.insert(chain.begin(), above);
        for (const QModelIndex &container : chain)
            view->expand(container);
    }
    m_viewModel->selectedLayers.set({});
    // Released before the refresh, which sets and clears the flag itself.
    m_ignoreSelectionChange = false;
    // Scrolling waits until the containers are open, as a row inside a closed one has no place to
    // scroll to.
    if (const QModelIndex first = indexOfGraphic(graphics.front().get()); first.isValid())
        view->scrollTo(first);
    refreshSelection();
}

void PaletteOutlineViewCoordinator::selectAndEditLayer(VTLayer *layer)
{
    PaletteNSOutlineView *view = outlineView();
    // With the preference off, a new layer is neither opened nor put into editing here.
    if (!layer || !view || !m_renameUponCreation->boolValue())
        return;
    // The layer was made only a moment ago, so its row usually exists only in the reload still
    // waiting.
    if (m_reloadPending)
        reload();
    const QModelIndex index = indexOfLayer(layer);
    if (!index.isValid())
        return;
    view->expand(index);
    // The layer is handed over and not its index, which another reload would void before a delayed
    // edit starts.
    view->delayedEdit(layer);
}

void PaletteOutlineViewCoordinator::setOutlineView(PaletteNSOutlineView *view)
{
    // Without this, replacing the view would leave the old one's signals connected, and setting
    // the same view twice would handle each opening twice. A null view just detaches.
    for (const QMetaObject::Connection &connection : m_outlineConnections)
        disconnect(connection);
    m_outlineConnections.clear();
    PaletteOutlineViewCoordinatorProtocol::setOutlineView(view);
    if (!view)
        return;
    m_outlineConnections << connect(view, &QTreeView::expanded, this, &PaletteOutlineViewCoordinator::itemExpanded)
                         << connect(view, &QTreeView::collapsed, this, &PaletteOutlineViewCoordinator::itemCollapsed);
}

GraphicList PaletteOutlineViewCoordinator::childGraphics(const QModelIndex &index) const
{
    GraphicList graphics;
    if (!index.isValid())
        return graphics;
    // Direct children only; members of nested groups belong to their own group's row.
    for (const auto &child : nodeAt(index)->children)
        if (child->graphic)
            graphics.push_back(child->graphic);
    return graphics;
}

void PaletteOutlineViewCoordinator::itemExpanded(const QModelIndex &index)
{
    PaletteNSOutlineView *view = outlineView();
    VTSelection *selection = m_viewModel ? m_viewModel->currentSelection() : nullptr;
    // Rows opened while the tree is read again or revealed get their choice from the
    // selection's refresh that follows.
    if (!view || !selection || !index.isValid() || !view->selectionModel() || m_ignoreSelectionChange)
        return;
    const Node *node = nodeAt(index);
    QItemSelectionModel *rows = view->selectionModel();
    // The selected graphics now in sight are chosen in the list too. The canvas has them
    // selected already (and maybe others still hidden): only the list changes, and the
    // selected layers follow it.
    const std::unordered_set<const Graphic *> selected = selection->selectedGraphicsSet();
    // Looks at direct children only: graphics inside a group that is still closed stay out of the
    // selection, and the group gets a frame instead.
    QModelIndexList members;
    for (const auto &child : node->children)
        if (child->graphic && selected.count(child->graphic.get()))
            members.push_back(indexOfNode(child.get()));
    bool layerWasChosen = false;
    if (!members.isEmpty()) {
        m_ignoreSelectionChange = true;
        // Adds to the rows already chosen instead of replacing them.
        rows->select(contiguousRanges(members), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // An opened layer hands its choice to its graphics.
        layerWasChosen = node->layer && rows->isRowSelected(index.row(), index.parent());
        // Keeps rows of one kind. Say layer L is chosen and graphic A inside it is selected on the
        // canvas: opening L selects A's row and releases L's.
        if (layerWasChosen)
            rows->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        m_ignoreSelectionChange = false;
    }
    // The flag kept selectionChanged from running, so the shorter list of layers is published by
    // hand. Going through selectionChanged would instead set the canvas's selection to the visible
    // rows and lose the hidden ones.
    if (layerWasChosen) {
        QModelIndexList chosen = rows->selectedRows();
        std::sort(chosen.begin(), chosen.end(), [this](const QModelIndex &a, const QModelIndex &b) { return isAbove(a, b); });
        publishChosenLayers(chosen);
    }
    // Needed even when no row was selected, because an open row loses its frame.
    updateHiddenSelectionMarks(rows->selectedRows());
}

void PaletteOutlineViewCoordinator::itemCollapsed(const QModelIndex &index)
{
    PaletteNSOutlineView *view = outlineView();
    VTSelection *selection = m_viewModel ? m_viewModel->currentSelection() : nullptr;
    if (!view || !selection || !index.isValid() || !view->selectionModel())
        return;
    // The rows going out of sight leave the list's selection, not the canvas's.
    m_ignoreSelectionChange = true;
    // Collects selected rows at any depth below the closed one by climbing from each towards the
    // top. Deselecting them under the flag keeps the canvas's graphics selected.
    QItemSelection hidden;
    for (const QModelIndex &selected : view->selectionModel()->selectedRows())
        for (QModelIndex above = selected.parent(); above.isValid(); above = above.parent())
            if (above == index) {
                hidden.select(selected, selected);
                break;
            }
    if (!hidden.isEmpty())
        view->selectionModel()->select(hidden, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    m_ignoreSelectionChange = false;
    // Now that those rows are hidden, the closed row may need a frame.
    updateHiddenSelectionMarks(view->selectionModel()->selectedRows());
}

const PaletteTableRowView *PaletteOutlineViewCoordinator::tableRowView(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    const auto found = m_tableRowViews.find(nodeAt(index));
    return found != m_tableRowViews.end() ? &found->second : nullptr;
}

void PaletteOutlineViewCoordinator::drawRowDecoration(QPainter &painter, const QRect &rect, const QModelIndex &index,
                                                      bool selected) const
{
    const PaletteTableRowView *row = tableRowView(index);
    PaletteNSOutlineView *view = outlineView();
    if (!row || !view)
        return;
    // The frame spans the whole row, its disclosure triangle included; the mark goes where the
    // row's own content begins.
    const QRect bounds(0, rect.top(), view->viewport()->width(), rect.height());
    row->draw(painter, bounds, view->visualRect(index).left(), view->palette(), selected);
}

void PaletteOutlineViewCoordinator::didClickSelectedRow(PaletteNSOutlineView &, const QModelIndex &, bool grabbingFocus)
{
    // Clicking a row that is already selected changes nothing in Qt's selection model, so no
    // signal follows. Observers are told separately, unless the click merely brought the focus.
    if (grabbingFocus)
        return;
    if (VTSelection *selection = m_viewModel ? m_viewModel->currentSelection() : nullptr)
        selection->postSelectionChangeWithoutActualChange();
}

// True when every ancestor is open. Top-level rows always pass; without a view, deeper rows do
// not.
bool PaletteOutlineViewCoordinator::isShown(const QModelIndex &index) const
{
    const PaletteNSOutlineView *view = outlineView();
    for (QModelIndex above = index.parent(); above.isValid(); above = above.parent())
        if (!view || !view->isExpanded(above))
            return false;
    return true;
}

bool PaletteOutlineViewCoordinator::isAbove(const QModelIndex &a, const QModelIndex &b) const
{
    // Compared by their paths from the top of the list.
    const auto path = [this](const QModelIndex &index) {
        // The first graphic of the second layer has the path {1, 0}, its layer has {1} and the
        // third graphic of the first layer has {0, 2}. Compared as vectors they order as {0, 2},
        // {1}, {1, 0}: a container comes before its contents, as in the list.
        std::vector<int> rows;
        for (const Node *node = nodeAt(index); node && node != m_root.get(); node = node->parent)
            rows.insert(rows.begin(), node->row);
        return rows;
    };
    return path(a) < path(b);
}

std::optional<PaletteOutlineViewCoordinator::SelectionKind> PaletteOutlineViewCoordinator::selectionKind(const QModelIndex &index) const
{
    if (!index.isValid())
        return std::nullopt;
    const Node *node = nodeAt(index);
    if (node->layer)
        return SelectionKind::Layer;
    if (node->graphic)
        return SelectionKind::Graphic;
    return std::nullopt;
}

// Decides whether two rows may be selected at once. Layers go with any other layer, and an invalid
// index goes with nothing. Graphics need the same enclosing group; two that have none match even
// when they lie in different layers.
bool PaletteOutlineViewCoordinator::canSelectTogether(const QModelIndex &reference, const QModelIndex &other) const
{
    const std::optional<SelectionKind> kind = selectionKind(other);
    if (!kind || kind != selectionKind(reference))
        return false;
    // Graphics go together from one group, or from the top of their layers.
    return *kind != SelectionKind::Graphic || graphicAt(reference)->group() == graphicAt(other)->group();
}

// Trims a proposed selection to rows that may go together. Fewer than two rows, or a selection
// starting from nothing, pass unchanged.
QModelIndexList PaletteOutlineViewCoordinator::selectionIndexesForProposedSelection(const QModelIndexList &proposed,
                                                                                    const QModelIndexList &selected) const
{
    if (proposed.size() < 2 || selected.isEmpty())
        return proposed;
    const auto byRow = [this](const QModelIndex &a, const QModelIndex &b) { return isAbove(a, b); };
    // Judged against the topmost row already selected. If every proposed row fits it, the
    // selection simply grows.
    const QModelIndex anchor = *std::min_element(selected.begin(), selected.end(), byRow);
    if (!selectionKind(anchor))
        return proposed;
    if (std::all_of(proposed.begin(), proposed.end(), [&](const QModelIndex &row) { return canSelectTogether(anchor, row); }))
        return proposed;
    // The end the click or key reached decides: the proposal's bottom row, or its top row when
    // the bottom one was already selected.
    QModelIndex pivot = *std::max_element(proposed.begin(), proposed.end(), byRow);
    // Take the list L1, A, B, L2 with A selected. Extending down proposes A, B, L2: the pivot is
    // L2, so only L2 is kept. With B selected, extending up proposes L1, A, B: the bottom row B
    // was selected already, so the pivot becomes L1 and only L1 is kept.
    if (selected.contains(pivot))
        pivot = *std::min_element(proposed.begin(), proposed.end(), byRow);
    if (!selectionKind(pivot))
        return proposed;
    QModelIndexList kept;
    for (const QModelIndex &row : proposed)
        if (canSelectTogether(pivot, row))
            kept.push_back(row);
    return kept;
}

QString PaletteOutlineViewCoordinator::autosaveName() const
{
    const VTModel *model = canvas();
    // The name contains the canvas's identifier, so state stored under it is separate for each
    // canvas. Without a canvas it is a null string.
    return model ? QStringLiteral("com.vantaworks.vantatavlo.palette.layers.%1").arg(model->uniqueID()) : QString();
}

QWidget *PaletteOutlineViewCoordinator::makeRowView(const QModelIndex &index, QWidget *parent)
{
    const Node *node = index.isValid() ? nodeAt(index) : nullptr;
    if (!node)
        return nullptr;
    if (node->graphic) {
        // The row reads its graphic again when the graphic changes.
        return new PaletteGraphicOutlineRow(m_viewModel, node->graphic, outlineView(), parent);
    }
    // One picture per layer, kept for the list's life, follows the layer's graphics.
    std::unique_ptr<CanvasIcon> &icon = m_layerIcons[node->layer.get()];
    // The map creates an empty entry on first access, which is filled here once. Later rows of the
    // same layer borrow that picture, so rows must not delete it; reload discards it when the
    // layer has no row.
    if (!icon) {
        const double side = PaletteOutlineRowMetrics::layerThumbnailSide();
        icon = std::make_unique<CanvasIcon>(CanvasIcon::Target(node->layer), QSizeF(side, side));
        // Drawn when the rows show thumbnails (their leading square is then the larger one).
        if (side > 16)
            icon->requestIcon(PaletteConstants::shared().controlSize.get());
    }
    auto *row = new PaletteLayerOutlineRow(m_viewModel, node->layer, icon.get(), outlineView(),
                                           new LayerRowRightControls(node->layer, m_viewModel), parent);
    // The left controls go in front of everything the row has laid out. A row with another kind of
    // layout, or none, simply goes without them.
    if (auto *line = qobject_cast<QBoxLayout *>(row->layout()))
        line->insertWidget(0, new LayerRowLeftControls(node->layer, m_viewModel));
    return row;
}

int PaletteOutlineViewCoordinator::rowHeight(const QModelIndex &index) const
{
    const Node *node = index.isValid() ? nodeAt(index) : nullptr;
    // For an invalid index, -1 says there is no height to offer.
    if (!node)
        return -1;
    // The small spacing counts twice, once above and once below the content.
    const int margins = int(2 * SpacingConstants::small);
    return (node->layer ? PaletteOutlineRowMetrics::layerRowSize : PaletteOutlineRowMetrics::graphicRowHeight) + margins;
}

QString PaletteOutlineViewCoordinator::persistentIdentifier(const QModelIndex &index) const
{
    const Node *node = index.isValid() ? nodeAt(index) : nullptr;
    if (!node)
        return {};
    // The prefix keeps the two kinds apart: a layer and a graphic that both had the identifier 7
    // would give "layer.7" and "graphic.7".
    if (node->layer)
        return QStringLiteral("layer.%1").arg(node->layer->identifier());
    return QStringLiteral("graphic.%1").arg(node->graphic->uniqueID());
}

// Looks up either kind by address alone, which is what reload has left of the rows chosen before.
QModelIndex PaletteOutlineViewCoordinator::indexOfItem(const void *item) const
{
    const auto found = m_nodes.find(item);
    return found != m_nodes.end() ? indexOfNode(found->second) : QModelIndex();
}

// Commands ------------------------------------------------------------------------------------------

void PaletteOutlineViewCoordinator::menuNeedsUpdate(QMenu &menu, const QModelIndex &)
{
    // The clicked index is not passed on; the menu asks the commands object for its targets.
    m_menus->menuNeedsUpdate(menu);
}

void PaletteOutlineViewCoordinator::deleteSelectionFromKey()
{
    m_commands->deleteSelection();
}

void PaletteOutlineViewCoordinator::pasteFromKey()
{
    // Qt may answer null when the clipboard is not accessible, and the key then does nothing.
    if (const QMimeData *data = QGuiApplication::clipboard()->mimeData())
        m_commands->addItemsFromPasteboard(*data);
}
