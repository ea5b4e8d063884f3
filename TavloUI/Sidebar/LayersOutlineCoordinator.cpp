#include "LayersOutlineCoordinator.h"

#include "SidebarDragPayload.h"

#include <TavloUI/Pasteboard/PasteboardTypes.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/GraphicDescription.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>

#include <QtCore/QMimeData>
#include <QtCore/QTimer>

#include <algorithm>

struct PaletteOutlineViewCoordinator::Node
{
    VTLayerPtr layer;
    GraphicPtr graphic;
    Node *parent = nullptr;
    int row = 0;
    std::vector<std::unique_ptr<Node>> children;

    Node *add(VTLayerPtr l, GraphicPtr g)
    {
        auto node = std::make_unique<Node>();
        node->layer = std::move(l);
        node->graphic = std::move(g);
        node->parent = this;
        node->row = int(children.size());
        children.push_back(std::move(node));
        return children.back().get();
    }
    void addGraphics(const GraphicList &graphics)
    {
        for (const GraphicPtr &graphic : graphics) {
            Node *child = add(nullptr, graphic);
            if (const Group *group = graphic->asGroup())
                child->addGraphics(group->graphics());
        }
    }
    bool expandable() const { return layer || (graphic && graphic->asGroup()); }
};

PaletteOutlineViewCoordinator::PaletteOutlineViewCoordinator(TavloViewModel *viewModel,
                                                             std::function<void(bool)> layerSelection, QObject *parent)
    : QAbstractItemModel(parent), m_viewModel(viewModel), m_layerSelection(std::move(layerSelection)),
      m_root(std::make_unique<Node>())
{
    if (m_viewModel) {
        m_currentModelToken = m_viewModel->observeCurrentModel([this](VTModel *) {
            observeCanvas();
            scheduleReload();
        });
        m_focusToken = m_viewModel->observeFocusedGraphics([this](const auto &) { scheduleReload(); });
    }
    observeCanvas();
    build();
}

PaletteOutlineViewCoordinator::~PaletteOutlineViewCoordinator() = default;

VTModel *PaletteOutlineViewCoordinator::canvas() const
{
    return m_viewModel ? m_viewModel->currentModel() : nullptr;
}

bool PaletteOutlineViewCoordinator::isWritable() const
{
    const VTModel *model = canvas();
    return model && !(model->portfolio() && model->portfolio()->readOnly())
           && !(m_viewModel && (m_viewModel->readOnly() || m_viewModel->isEditingReferenceGraphics()));
}

void PaletteOutlineViewCoordinator::observeCanvas()
{
    VTModel *model = canvas();
    m_canvasToken = {};
    m_portfolioToken = {};
    if (!model)
        return;
    // Every change of the canvas's structure, layers or groups reads the tree again.
    m_canvasToken = NotificationCenter::defaultCenter().addObserver({}, model, [this](const Notification &n) {
        if (n.name != QLatin1String(ModelNotifications::GraphicsInvalidationNotification))
            scheduleReload();
    });
    if (model->portfolio())
        m_portfolioToken = NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(ModelNotifications::DocumentDidChangeNotification), model->portfolio(),
            [this](const Notification &) { scheduleReload(); });
}

void PaletteOutlineViewCoordinator::scheduleReload()
{
    if (m_reloadPending)
        return;
    m_reloadPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_reloadPending)
            reload();
    });
}

void PaletteOutlineViewCoordinator::reload()
{
    m_reloadPending = false;
    beginResetModel();
    build();
    endResetModel();
    emit reloaded();
}

void PaletteOutlineViewCoordinator::build()
{
    m_root = std::make_unique<Node>();
    VTModel *model = canvas();
    if (!model)
        return;
    if (model->isReferenceModel()) {
        if (m_viewModel)
            m_root->addGraphics(m_viewModel->focusedGraphics());
        return;
    }
    for (const VTLayerPtr &layer : model->combinedLayers()) {
        Node *row = m_root->add(layer, nullptr);
        if (auto *clone = dynamic_cast<VTLayerClone *>(layer.get()))
            row->addGraphics(clone->masterGraphics());
        else
            row->addGraphics(layer->graphics());
    }
}

PaletteOutlineViewCoordinator::Node *PaletteOutlineViewCoordinator::nodeAt(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : m_root.get();
}

QModelIndex PaletteOutlineViewCoordinator::indexOfNode(const Node *node, int column) const
{
    if (!node || node == m_root.get())
        return {};
    return createIndex(node->row, column, const_cast<Node *>(node));
}

VTLayerPtr PaletteOutlineViewCoordinator::layerAt(const QModelIndex &index) const
{
    return index.isValid() ? nodeAt(index)->layer : nullptr;
}

GraphicPtr PaletteOutlineViewCoordinator::graphicAt(const QModelIndex &index) const
{
    return index.isValid() ? nodeAt(index)->graphic : nullptr;
}

QModelIndex PaletteOutlineViewCoordinator::indexOfLayer(const VTLayer *layer, int column) const
{
    for (const auto &child : m_root->children)
        if (child->layer.get() == layer)
            return indexOfNode(child.get(), column);
    return {};
}

QModelIndex PaletteOutlineViewCoordinator::indexOfGraphic(const Graphic *graphic, int column) const
{
    std::function<const Node *(const Node &)> find = [&](const Node &node) -> const Node * {
        for (const auto &child : node.children) {
            if (child->graphic.get() == graphic)
                return child.get();
            if (const Node *inner = find(*child))
                return inner;
        }
        return nullptr;
    };
    return indexOfNode(find(*m_root), column);
}

QModelIndex PaletteOutlineViewCoordinator::index(int row, int column, const QModelIndex &parent) const
{
    const Node *node = nodeAt(parent);
    if (row < 0 || row >= int(node->children.size()) || column < 0 || column > TogglesColumn)
        return {};
    return createIndex(row, column, node->children[size_t(row)].get());
}

QModelIndex PaletteOutlineViewCoordinator::parent(const QModelIndex &child) const
{
    return child.isValid() ? indexOfNode(nodeAt(child)->parent, 0) : QModelIndex();
}

int PaletteOutlineViewCoordinator::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0 && parent.column() != NameColumn)
        return 0;
    return int(nodeAt(parent)->children.size());
}

int PaletteOutlineViewCoordinator::columnCount(const QModelIndex &) const
{
    return 3;
}

bool PaletteOutlineViewCoordinator::hasChildren(const QModelIndex &parent) const
{
    const Node *node = nodeAt(parent);
    return node == m_root.get() ? !node->children.empty() : node->expandable();
}

QVariant PaletteOutlineViewCoordinator::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() != NameColumn)
        return {};
    const Node *node = nodeAt(index);
    if (role == Qt::DisplayRole)
        return node->layer ? node->layer->displayName() : GraphicDescription::shortHumanReadableDescription(*node->graphic);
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
    const QString name = value.toString().trimmed();
    if (name.isEmpty() || name == layer->name())
        return false;
    layer->setName(name);
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags PaletteOutlineViewCoordinator::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return isWritable() ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    const Node *node = nodeAt(index);
    if (isWritable()) {
        flags |= Qt::ItemIsDropEnabled;
        if (node->layer && index.column() == NameColumn)
            flags |= Qt::ItemIsEditable;
    }
    return flags;
}

QStringList PaletteOutlineViewCoordinator::mimeTypes() const
{
    return {SidebarDragPayload::LayerMimeType, PasteboardTypes::GraphicUTType, PasteboardTypes::GraphicsPasteboardType};
}

QMimeData *PaletteOutlineViewCoordinator::mimeData(const QModelIndexList &indexes) const
{
    GraphicList graphics;
    VTLayerPtr layer;
    for (const QModelIndex &index : indexes) {
        if (index.column() != NameColumn)
            continue;
        const Node *node = nodeAt(index);
        if (node->layer && !layer)
            layer = node->layer;
        else if (node->graphic && std::find(graphics.begin(), graphics.end(), node->graphic) == graphics.end())
            graphics.push_back(node->graphic);
    }
    if (!graphics.empty())
        return SidebarDragPayload::graphicsItemProvider(graphics);
    return layer ? SidebarDragPayload::layerItemProvider(layer) : nullptr;
}

Qt::DropActions PaletteOutlineViewCoordinator::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

Qt::DropActions PaletteOutlineViewCoordinator::supportedDragActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

SidebarDropTarget PaletteOutlineViewCoordinator::dropTarget(const QModelIndex &parent, int row, bool *below,
                                                            Graphic **belowGraphic) const
{
    *below = false;
    *belowGraphic = nullptr;
    const Node *node = nodeAt(parent);
    if (node == m_root.get()) {
        // Between layers: just below the layer above the gap; at the top, the canvas.
        if (row > 0 && row <= int(node->children.size()))
            return SidebarDropTarget(node->children[size_t(row - 1)]->layer.get());
        return SidebarDropTarget(canvas());
    }
    if (row > 0 && row <= int(node->children.size())) {
        *below = true;
        *belowGraphic = node->children[size_t(row - 1)]->graphic.get();
        return SidebarDropTarget(*belowGraphic);
    }
    if (node->layer)
        return SidebarDropTarget(node->layer.get());
    return SidebarDropTarget(node->graphic.get());
}

bool PaletteOutlineViewCoordinator::canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                                    const QModelIndex &parent) const
{
    if (!data || !isWritable() || (action != Qt::MoveAction && action != Qt::CopyAction))
        return false;
    const QModelIndex name = parent.isValid() ? parent.siblingAtColumn(NameColumn) : parent;
    bool below = false;
    Graphic *belowGraphic = nullptr;
    const SidebarDropTarget target = dropTarget(name, row, &below, &belowGraphic);
    auto &logic = const_cast<LayersSidebarLogicProvider &>(m_logic);
    if (const QByteArray graphics = LayersSidebarLogicProvider::graphicPayload(*data); !graphics.isEmpty())
        return logic.canDropGraphics(graphics, target);
    if (!LayersSidebarLogicProvider::layerPayload(*data).isEmpty())
        return !name.isValid() || (layerAt(name) && row < 0);
    return false;
}

bool PaletteOutlineViewCoordinator::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                                 const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const bool copy = action == Qt::CopyAction;
    const QModelIndex name = parent.isValid() ? parent.siblingAtColumn(NameColumn) : parent;
    bool below = false;
    Graphic *belowGraphic = nullptr;
    const SidebarDropTarget target = dropTarget(name, row, &below, &belowGraphic);
    bool done = false;
    if (const QByteArray graphics = LayersSidebarLogicProvider::graphicPayload(*data); !graphics.isEmpty())
        done = below ? m_logic.graphicDropBelow(graphics, belowGraphic, copy) : m_logic.graphicDrop(graphics, target, copy);
    else
        done = m_logic.layerDrop(*data, target, copy);
    scheduleReload();
    // The logic moved what had to move; the view's own removal of moved rows does nothing here.
    return done;
}

void PaletteOutlineViewCoordinator::selectionChanged(const QModelIndexList &selected)
{
    VTLayerPtr layer;
    for (const QModelIndex &index : selected)
        if ((layer = layerAt(index)))
            break;
    if (layer && canvas() && canvas()->activeLayer() != layer.get())
        canvas()->setActiveLayer(layer.get());
    if (m_layerSelection)
        m_layerSelection(bool(layer));
}
