#include "PaletteCanvasOutlineViewCoordinator.h"

#include "PaletteCanvasOutlineRow.h"
#include "PaletteNSOutlineView.h"

#include <TavloUI/CanvasPalette/CanvasDocumentObserver.h>
#include <TavloUI/CanvasPalette/CanvasIcon.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Pasteboard/PasteboardHelper.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>
#include <TavloUI/Sidebar/SidebarDragPayload.h>
#include <TavloUI/ViewModel/CanvasDragPayload.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QDebug>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>

PaletteCanvasOutlineViewCoordinator::PaletteCanvasOutlineViewCoordinator(TavloViewModel &viewModel, DisplayMode displaySize,
                                                                         DisplaySizeAction displaySizeAction, QObject *parent)
    : QAbstractListModel(parent), m_viewModel(viewModel), m_viewModelLifetime(viewModel.lifetime()),
      m_displaySize(displaySize), m_displaySizeAction(displaySizeAction ? std::move(displaySizeAction) : [](DisplayMode) {})
{
    VFPreference::preferenceForKey(RenameUponCreationKey, true);
    NotificationCenter &center = m_viewModel.notificationCenter();
    m_tokens.push_back(center.addObserver(TavloViewModel::CurrentModelDidChangeNotification, &m_viewModel,
                                          [this](const Notification &) { refreshSelection(); }));
    m_tokens.push_back(NotificationCenter::defaultCenter().addObserver(
        PaletteNSOutlineView::SelectAndEditCanvasNotification, &m_viewModel, [this](const Notification &notification) {
            auto *canvas = static_cast<VTModel *>(
                notification.userInfo.value(PaletteNSOutlineView::SelectAndEditCanvasKey).value<void *>());
            selectAndEdit(canvas);
        }));
    m_tokens.push_back(m_viewModel.observeSelectedCanvases([this](const std::vector<VTModelPtr> &) { refreshSelection(); }));
    m_tokens.push_back(m_viewModel.observeReadOnly([this](bool) { reload(); }));
    m_document = std::make_unique<CanvasDocumentObserver>(
        m_viewModel,
        [this] {
            reload();
            // After an undo the restored canvas is shown by then.
            QTimer::singleShot(0, this, [this] { refreshSelection(); });
        },
        [this](const VTModel *model) { canvasChanged(model); },
        // A canvas an undo puts back is shown.
        [this](VTModel *restored) { m_viewModel.setCurrentModel(restored); });
    reload();
}

PaletteCanvasOutlineViewCoordinator::~PaletteCanvasOutlineViewCoordinator()
{
    disconnect(m_selectionConnection);
}

bool PaletteCanvasOutlineViewCoordinator::alive() const { return TavloViewModel::isAlive(m_viewModelLifetime); }

QAbstractItemModel *PaletteCanvasOutlineViewCoordinator::outlineModel() const
{
    return const_cast<PaletteCanvasOutlineViewCoordinator *>(this);
}

TavloViewModel *PaletteCanvasOutlineViewCoordinator::viewModel() const { return alive() ? &m_viewModel : nullptr; }

QString PaletteCanvasOutlineViewCoordinator::autosaveName() const
{
    VTModel *current = alive() ? m_viewModel.currentModel() : nullptr;
    return current ? QStringLiteral("com.vantaworks.vantatavlo.palette.canvas.") + QString::number(current->uniqueID())
                   : QString();
}

void PaletteCanvasOutlineViewCoordinator::setOutlineView(PaletteNSOutlineView *view)
{
    disconnect(m_selectionConnection);
    PaletteOutlineViewCoordinatorProtocol::setOutlineView(view);
    if (view && view->selectionModel())
        m_selectionConnection = connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                                        [this] { listSelectionChanged(); });
}

// Rows ---------------------------------------------------------------------------------------

std::vector<VTModelPtr> PaletteCanvasOutlineViewCoordinator::canvases() const
{
    if (!alive())
        return {};
    VTPortfolio *portfolio = m_viewModel.portfolio.get();
    return portfolio ? portfolio->models() : std::vector<VTModelPtr>();
}

VTModelPtr PaletteCanvasOutlineViewCoordinator::canvasAt(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[std::size_t(row)].lock() : nullptr;
}

int PaletteCanvasOutlineViewCoordinator::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PaletteCanvasOutlineViewCoordinator::data(const QModelIndex &index, int role) const
{
    const VTModelPtr canvas = canvasAt(index.row());
    if (!canvas)
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return canvas->sheetTitle();
    return QVariant();
}

Qt::ItemFlags PaletteCanvasOutlineViewCoordinator::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled | Qt::ItemNeverHasChildren;
}

QModelIndex PaletteCanvasOutlineViewCoordinator::indexOfItem(const void *item) const
{
    for (int row = 0; row < int(m_rows.size()); ++row)
        if (canvasAt(row).get() == item)
            return index(row);
    return QModelIndex();
}

CanvasIcon &PaletteCanvasOutlineViewCoordinator::iconFor(const VTModelPtr &model)
{
    std::unique_ptr<CanvasIcon> &icon = m_icons[model.get()];
    if (!icon) {
        const qreal side = PaletteCanvasOutlineRow::canvasThumbnailSize();
        icon = std::make_unique<CanvasIcon>(model, QSizeF(side, side));
    }
    return *icon;
}

CanvasIcon *PaletteCanvasOutlineViewCoordinator::iconOf(const VTModel &model) const
{
    const auto found = m_icons.find(&model);
    return found != m_icons.end() ? found->second.get() : nullptr;
}

QWidget *PaletteCanvasOutlineViewCoordinator::makeRowView(const QModelIndex &index, QWidget *parent)
{
    const VTModelPtr canvas = canvasAt(index.row());
    if (!canvas || !alive())
        return nullptr;
    const bool selected = canvas.get() == m_viewModel.currentModel();
    return new PaletteCanvasOutlineRow(m_viewModel, canvas, selected, iconFor(canvas), parent);
}

int PaletteCanvasOutlineViewCoordinator::rowHeight(const QModelIndex &index) const
{
    return canvasAt(index.row()) ? PaletteCanvasOutlineRow::rowHeight() + 2 * int(SpacingConstants::small) : 16;
}

void PaletteCanvasOutlineViewCoordinator::drawRowDecoration(QPainter &painter, const QRect &rect, const QModelIndex &index,
                                                            bool selected) const
{
    // With several canvases selected, the one the window shows is framed.
    if (!selected || !alive())
        return;
    const VTModelPtr canvas = canvasAt(index.row());
    if (!canvas || canvas.get() != m_viewModel.currentModel() || m_viewModel.selectedCanvases().size() < 2)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    // The stroke lies inside the inset rectangle.
    painter.drawRoundedRect(QRectF(rect).adjusted(11 + 1, 1 + 1, -11 - 1, -1 - 1), 4, 4);
}

void PaletteCanvasOutlineViewCoordinator::reload()
{
    if (!alive())
        return;
    const std::vector<VTModelPtr> models = canvases();
    const bool same = models.size() == m_rows.size()
                      && std::equal(models.begin(), models.end(), m_rows.begin(),
                                    [](const VTModelPtr &a, const std::weak_ptr<VTModel> &b) { return a == b.lock(); });
    if (same) {
        // Only what the rows show changed.
        for (const VTModelPtr &model : models)
            canvasChanged(model.get());
        refreshSelection();
        return;
    }
    // Pictures of canvases no longer shown go.
    std::unordered_map<const VTModel *, std::unique_ptr<CanvasIcon>> kept;
    for (const VTModelPtr &model : models)
        if (auto found = m_icons.find(model.get()); found != m_icons.end() && found->second->canvasModel() == model.get())
            kept.emplace(model.get(), std::move(found->second));
    m_icons.swap(kept);
    const bool ignoring = m_ignoreSelectionChange;
    m_ignoreSelectionChange = true;
    beginResetModel();
    m_rows.assign(models.begin(), models.end());
    endResetModel();
    m_ignoreSelectionChange = ignoring;
    refreshSelection();
}

void PaletteCanvasOutlineViewCoordinator::canvasChanged(const VTModel *model)
{
    PaletteNSOutlineView *view = outlineView();
    const QModelIndex row = indexOfItem(model);
    if (!row.isValid())
        return;
    emit dataChanged(row, row);
    if (auto *canvasRow = view ? qobject_cast<PaletteCanvasOutlineRow *>(view->rowView(row)) : nullptr)
        canvasRow->refresh();
}

// Selection ----------------------------------------------------------------------------------

std::vector<VTModelPtr> PaletteCanvasOutlineViewCoordinator::selectedRowCanvases() const
{
    PaletteNSOutlineView *view = outlineView();
    if (!view || !view->selectionModel())
        return {};
    QModelIndexList rows = view->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    std::vector<VTModelPtr> models;
    for (const QModelIndex &row : rows)
        if (VTModelPtr model = canvasAt(row.row()))
            models.push_back(model);
    return models;
}

std::vector<VTModelPtr> PaletteCanvasOutlineViewCoordinator::clickedCanvases() const
{
    PaletteNSOutlineView *view = outlineView();
    if (!view || !view->clickedIndex().isValid())
        return {};
    const QModelIndex clicked = view->clickedIndex();
    if (view->selectionModel()->isRowSelected(clicked.row(), clicked.parent()))
        return selectedRowCanvases();
    if (VTModelPtr model = canvasAt(clicked.row()))
        return {model};
    return {};
}

void PaletteCanvasOutlineViewCoordinator::refreshSelection()
{
    PaletteNSOutlineView *view = outlineView();
    if (!alive() || !view || !view->selectionModel() || !m_viewModel.portfolio.get())
        return;
    const std::vector<VTModelPtr> &selected = m_viewModel.selectedCanvases();
    QItemSelection selection;
    QModelIndex current;
    for (int row = 0; row < int(m_rows.size()); ++row) {
        VTModel *model = canvasAt(row).get();
        if (!std::any_of(selected.begin(), selected.end(), [model](const VTModelPtr &m) { return m.get() == model; }))
            continue;
        selection.select(index(row), index(row));
        if (model == m_viewModel.currentModel())
            current = index(row);
    }
    m_ignoreSelectionChange = true;
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (current.isValid()) {
        view->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        view->scrollTo(current);
    }
    m_ignoreSelectionChange = false;
    view->viewport()->update();
}

void PaletteCanvasOutlineViewCoordinator::listSelectionChanged()
{
    if (!alive() || m_ignoreSelectionChange || !outlineView())
        return;
    std::vector<VTModelPtr> models = selectedRowCanvases();
    if (models.empty()) {
        // The list never goes empty while a canvas is shown.
        refreshSelection();
        return;
    }
    m_viewModel.setSelectedCanvases(models);
    outlineView()->viewport()->update();
}

void PaletteCanvasOutlineViewCoordinator::selectAndEdit(VTModel *canvas)
{
    if (!canvas || !VFPreference::preferenceForKey(RenameUponCreationKey, true)->boolValue())
        return;
    // Once the list has the new canvas's row.
    QTimer::singleShot(0, this, [this, canvas] {
        if (!alive() || !outlineView() || !indexOfItem(canvas).isValid())
            return;
        outlineView()->delayedEdit(canvas);
    });
}

// Drag and drop ------------------------------------------------------------------------------

QStringList PaletteCanvasOutlineViewCoordinator::mimeTypes() const
{
    return {CanvasDragPayload::CanvasMimeType,     PasteboardTypes::ModelPasteboardType, PasteboardTypes::GraphicUTType,
            PasteboardTypes::GraphicsPasteboardType, SidebarDragPayload::LayerMimeType,  PasteboardTypes::LayerPasteboardType};
}

QMimeData *PaletteCanvasOutlineViewCoordinator::mimeData(const QModelIndexList &indexes) const
{
    std::vector<VTModelPtr> models;
    for (const QModelIndex &index : indexes)
        if (VTModelPtr model = canvasAt(index.row()); model && std::find(models.begin(), models.end(), model) == models.end())
            models.push_back(model);
    if (models.empty())
        return nullptr;
    QMimeData *data = CanvasDragPayload::itemProvider(models);
    if (!data)
        qCDebug(sidebarDrag) << "problem encoding model data";
    return data;
}

namespace {

bool offersCanvases(const QMimeData &data)
{
    return data.hasFormat(CanvasDragPayload::CanvasMimeType) || data.hasFormat(PasteboardTypes::ModelPasteboardType);
}

} // namespace

bool PaletteCanvasOutlineViewCoordinator::acceptsCanvasDrop(const QMimeData &data) const
{
    return alive() && !m_viewModel.readOnly() && m_viewModel.portfolio.get() && offersCanvases(data);
}

bool PaletteCanvasOutlineViewCoordinator::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int,
                                                          const QModelIndex &parent) const
{
    if (!data || !alive() || m_viewModel.readOnly() || !m_viewModel.portfolio.get())
        return false;
    if (offersCanvases(*data))
        return true;
    // Graphics and layers go onto the canvas under the pointer, or the canvas shown.
    VTModel *canvas = parent.isValid() ? canvasAt(parent.row()).get() : m_viewModel.currentModel();
    if (!canvas)
        return false;
    auto &logic = const_cast<LayersSidebarLogicProvider &>(m_logicProvider);
    const QByteArray graphics = LayersSidebarLogicProvider::graphicPayload(*data);
    if (!graphics.isEmpty())
        return logic.canDropGraphics(graphics, SidebarDropTarget(canvas));
    return !LayersSidebarLogicProvider::layerPayload(*data).isEmpty();
}

bool PaletteCanvasOutlineViewCoordinator::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                                       const QModelIndex &parent)
{
    if (!data || !canDropMimeData(data, action, row, 0, parent))
        return false;
    bool dropped = false;
    if (offersCanvases(*data)) {
        // Canvases land between rows: on a row means after it, below the rows at the end.
        dropped = dropCanvases(*data, parent.isValid() ? parent.row() + 1 : row);
    } else {
        VTModel *canvas = parent.isValid() ? canvasAt(parent.row()).get() : nullptr;
        dropped = dropOntoCanvas(*data, canvas, action == Qt::CopyAction);
    }
    QTimer::singleShot(0, this, [this] { reload(); });
    return dropped;
}

bool PaletteCanvasOutlineViewCoordinator::dropCanvases(const QMimeData &data, int row)
{
    if (!acceptsCanvasDrop(data))
        return false;
    VTPortfolio *portfolio = m_viewModel.portfolio.get();
    const std::vector<VTModelPtr> before = portfolio->models();
    const int count = int(before.size());
    const int index = row < 0 || row > count ? count : row;
    if (!m_logicProvider.canvasDrop(data, index, *portfolio))
        return false;
    // The first canvas copied in is shown, else the first one moved.
    for (const VTModelPtr &model : portfolio->models())
        if (std::find(before.begin(), before.end(), model) == before.end()) {
            m_viewModel.setCurrentModel(model.get());
            return true;
        }
    if (const std::optional<Plist> read = PasteboardHelper::readPropertyList(data, {CanvasDragPayload::CanvasMimeType}, nullptr);
        read && read->isDictionary()) {
        const PlistArray ids = read->toDictionary().arrayValue(CanvasDragPayload::DragIDKey);
        if (!ids.empty())
            for (const VTModelPtr &model : portfolio->models())
                if (model && model->uniqueID() == ids.front().toInteger(-1))
                    m_viewModel.setCurrentModel(model.get());
    }
    return true;
}

bool PaletteCanvasOutlineViewCoordinator::dropOntoCanvas(const QMimeData &data, VTModel *canvas, bool copy)
{
    if (!alive() || m_viewModel.readOnly())
        return false;
    if (!canvas)
        canvas = m_viewModel.currentModel();
    if (!canvas)
        return false;
    if (!LayersSidebarLogicProvider::graphicPayload(data).isEmpty())
        return m_logicProvider.graphicDrop(data, SidebarDropTarget(canvas), copy);
    return m_logicProvider.layerDrop(data, SidebarDropTarget(canvas), copy);
}
