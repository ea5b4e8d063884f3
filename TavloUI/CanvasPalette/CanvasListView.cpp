#include "CanvasListView.h"

#include "CanvasDocumentObserver.h"
#include "CanvasIcon.h"
#include "CanvasInfo.h"

#include <TavloUI/PaletteControls/PaletteTextEditors.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Pasteboard/PasteboardHelper.h>
#include <TavloUI/ViewModel/CanvasDragPayload.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QDebug>
#include <QtCore/QMimeData>
#include <QtCore/QUuid>
#include <QtGui/QDrag>
#include <QtGui/QDropEvent>
#include <QtGui/QMouseEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <Vanta/VFPreference.h>

namespace {

// The list itself: drags carry the selected canvases; a click gives the keyboard to the palette
// view around the list.
class CanvasListWidget : public QListWidget
{
public:
    CanvasListWidget(CanvasListView &owner) : m_owner(owner)
    {
        setObjectName(QStringLiteral("canvasList"));
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setDragDropMode(QAbstractItemView::DragDrop);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setUniformItemSizes(false);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        m_owner.focusState().isFocused.set(true);
        // A click below the rows keeps the current canvas's row selected.
        if (!itemAt(event->position().toPoint())) {
            event->accept();
            return;
        }
        QListWidget::mousePressEvent(event);
    }

    void startDrag(Qt::DropActions) override
    {
        QMimeData *data = m_owner.dragData();
        if (!data)
            return;
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    }

    // Canvases land between rows: before the row under the pointer's upper half, after it
    // otherwise, at the end below the rows.
    int dropRow(const QPoint &position) const
    {
        const QModelIndex index = indexAt(position);
        if (!index.isValid())
            return -1;
        const QRect rect = visualRect(index);
        return position.y() < rect.center().y() ? index.row() : index.row() + 1;
    }

    void dragEnterEvent(QDragEnterEvent *event) override { acceptIfCanvases(event); }
    void dragMoveEvent(QDragMoveEvent *event) override { acceptIfCanvases(event); }

    void dropEvent(QDropEvent *event) override
    {
        if (!event->mimeData() || !m_owner.acceptsDrop(*event->mimeData())) {
            event->ignore();
            return;
        }
        const bool dropped = m_owner.dropCanvases(*event->mimeData(), dropRow(event->position().toPoint()));
        if (dropped) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
        } else {
            event->ignore();
        }
    }

private:
    void acceptIfCanvases(QDropEvent *event)
    {
        if (event->mimeData() && m_owner.acceptsDrop(*event->mimeData())) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
        } else {
            event->ignore();
        }
    }

    CanvasListView &m_owner;
};

} // namespace

CanvasListView::CanvasListView(TavloViewModel &viewModel, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel), m_viewModelLifetime(viewModel.lifetime())
{
    setObjectName(QStringLiteral("canvasListView"));
    m_list = new CanvasListWidget(*this);
    m_focusView = new PaletteFocusView(
        m_list, m_focusState, [this](PaletteNSViewAction action) { perform(action); },
        [this](PaletteNSViewAction action) { return validate(action); },
        [this](PaletteNSViewAction action, QObject *) { perform(action); });
    m_focusView->setObjectName(QStringLiteral("canvasListFocusView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_focusView);

    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { listSelectionChanged(); });
    NotificationCenter &center = m_viewModel.notificationCenter();
    m_tokens.push_back(center.addObserver(TavloViewModel::CurrentModelDidChangeNotification, &m_viewModel,
                                          [this](const Notification &) { refreshSelection(); }));
    m_tokens.push_back(NotificationCenter::defaultCenter().addObserver(
        SelectAndEditCanvasNotification, &m_viewModel, [this](const Notification &notification) {
            const void *canvas = notification.userInfo.value(SelectAndEditCanvasKey).value<void *>();
            // Once the list has its row for the new canvas.
            QTimer::singleShot(0, this, [this, canvas] {
                if (!viewModelAlive() || !canvas || canvas != m_viewModel.currentModel())
                    return;
                refreshSelection();
                // "Edit the names of canvases and layers when created" on the general page.
                if (VFPreference::preferenceForKey(RenameUponCreationKey, true)->boolValue())
                    editCurrentRowName();
            });
        }));
    m_tokens.push_back(m_viewModel.observeReadOnly([this](bool) { reload(); }));
    m_tokens.push_back(m_viewModel.observeSelectedCanvases([this](const std::vector<VTModelPtr> &) { refreshSelection(); }));
    m_document = std::make_unique<CanvasDocumentObserver>(
        m_viewModel,
        [this] {
            reload();
            // After an undo the restored canvas is shown by then.
            QMetaObject::invokeMethod(this, [this] { refreshSelection(); }, Qt::QueuedConnection);
        },
        [this](const VTModel *model) { refreshRowsOf(model); });
    reload();
}

CanvasListView::~CanvasListView() = default;

std::vector<VTModelPtr> CanvasListView::canvases() const
{
    if (!viewModelAlive())
        return {};
    VTPortfolio *portfolio = m_viewModel.portfolio.get();
    return portfolio ? portfolio->models() : std::vector<VTModelPtr>();
}

VTModelPtr CanvasListView::canvasAt(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[std::size_t(row)].lock() : nullptr;
}

std::vector<VTModelPtr> CanvasListView::selectedRowCanvases() const
{
    std::vector<VTModelPtr> models;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->isSelected())
            if (VTModelPtr model = canvasAt(row))
                models.push_back(model);
    return models;
}

QMimeData *CanvasListView::dragData() const
{
    const std::vector<VTModelPtr> models = selectedRowCanvases();
    return models.empty() ? nullptr : CanvasDragPayload::itemProvider(models);
}

bool CanvasListView::acceptsDrop(const QMimeData &data) const
{
    return viewModelAlive() && !m_viewModel.readOnly() && m_viewModel.portfolio.get()
           && data.hasFormat(CanvasDragPayload::CanvasMimeType) && CanvasDragPayload::isFromThisProcess(data);
}

bool CanvasListView::dropCanvases(const QMimeData &data, int row)
{
    if (!acceptsDrop(data))
        return false;
    VTPortfolio *portfolio = m_viewModel.portfolio.get();
    GraphDocument *document = portfolio->document();
    const std::optional<Plist> read = PasteboardHelper::readPropertyList(data, {CanvasDragPayload::CanvasMimeType}, nullptr);
    if (!read || !read->isDictionary() || !document)
        return false;
    const PlistDictionary &plist = read->toDictionary();
    const int count = int(portfolio->models().size());
    int index = row < 0 || row > count ? count : row;

    UndoManager *undo = document->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    std::vector<VTModel *> dropped;
    bool done = false;
    if (QUuid::fromString(plist.stringValue(PasteboardKeys::DocumentUUIDKey)) == portfolio->UUID()) {
        // Canvases of this document move; those before the place shift it up as they leave.
        std::vector<VTModel *> moving;
        for (const Plist &id : plist.arrayValue(CanvasDragPayload::DragIDKey))
            for (const VTModelPtr &model : portfolio->models())
                if (model && model->uniqueID() == id.toInteger(-1))
                    moving.push_back(model.get());
        for (VTModel *model : moving)
            if (portfolio->indexOfModel(model) < index)
                --index;
        for (VTModel *model : moving)
            portfolio->moveModel(model, index++);
        dropped = moving;
        done = !moving.empty();
    } else {
        PasteboardHelper helper;
        Error error;
        done = helper.unloadModels(plist, *document, &error);
        if (done) {
            for (VTModel *model : helper.copiedModels())
                portfolio->moveModel(model, index++);
            dropped = helper.copiedModels();
        } else if (!error.localizedDescription().isEmpty()) {
            qWarning().noquote() << "The dropped canvases could not be added:" << error.localizedDescription();
        }
    }
    if (undo) {
        undo->setActionName(tr("Drop Canvases"));
        undo->endUndoGrouping();
    }
    if (!dropped.empty())
        m_viewModel.setCurrentModel(dropped.front());
    return done;
}

void CanvasListView::reload()
{
    if (!viewModelAlive())
        return;
    const bool ignoring = m_ignoreSelectionChange;
    m_ignoreSelectionChange = true;
    m_list->clear();
    m_rows.clear();
    VTModel *current = m_viewModel.currentModel();
    // Pictures of canvases no longer shown go.
    std::unordered_map<const VTModel *, std::unique_ptr<CanvasIcon>> kept;
    for (const VTModelPtr &model : canvases())
        if (auto found = m_icons.find(model.get()); found != m_icons.end() && found->second->canvasModel() == model.get())
            kept.emplace(model.get(), std::move(found->second));
    m_icons.swap(kept);
    for (const VTModelPtr &model : canvases()) {
        auto *item = new QListWidgetItem(m_list);
        m_rows.push_back(model);
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("canvasRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(int(SpacingConstants::small) * 2, int(SpacingConstants::small),
                                 int(SpacingConstants::small), int(SpacingConstants::small));
        line->setSpacing(int(SpacingConstants::small) * 2);
        {
            // The picture arrives from the canvas's icon (drawn off the main thread).
            CanvasIcon &canvasIcon = iconFor(model);
            auto *icon = new QLabel(row);
            icon->setObjectName(QStringLiteral("canvasIcon"));
            icon->setFixedSize(IconSide, IconSide);
            icon->setAlignment(Qt::AlignCenter);
            if (!canvasIcon.icon().isNull())
                icon->setPixmap(QPixmap::fromImage(canvasIcon.icon()));
            line->addWidget(icon, 0, Qt::AlignVCenter);
            canvasIcon.requestIcon(PaletteConstants::shared().controlSize.get());
        }
        auto *column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        line->addLayout(column, 1);
        column->setSpacing(0);
        auto *name = new PaletteOutlineRowTextView(
            canvasTitleBinding(*model), tr("Canvas"), model.get() == current,
            [this](PaletteNSViewAction action, PaletteTextField *field) {
                switch (action) {
                case PaletteNSViewAction::Newline:
                case PaletteNSViewAction::Tab:
                case PaletteNSViewAction::Backtab:
                    field->commitEditing();
                    [[fallthrough]];
                case PaletteNSViewAction::Cancel:
                    m_focusState.isEditing.set(false);
                    m_focusState.isFocused.set(true);
                    return true;
                default:
                    return false;
                }
            });
        name->setObjectName(QStringLiteral("canvasName"));
        name->setEnabled(!m_viewModel.readOnly()); // a read-only document keeps its names
        column->addWidget(name);
        column->addWidget(new CanvasInfo(*model));
        item->setSizeHint(row->sizeHint());
        m_list->setItemWidget(item, row);
    }
    m_ignoreSelectionChange = ignoring;
    refreshSelection();
}

void CanvasListView::refreshRowsOf(const VTModel *model)
{
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        if (canvasAt(row).get() != model)
            continue;
        QWidget *widget = m_list->itemWidget(item);
        if (auto *name = widget->findChild<PaletteOutlineRowTextView *>())
            if (!name->isEdited())
                name->refresh();
        if (auto *info = widget->findChild<CanvasInfo *>())
            info->refresh();
    }
}

CanvasIcon &CanvasListView::iconFor(const VTModelPtr &model)
{
    std::unique_ptr<CanvasIcon> &icon = m_icons[model.get()];
    if (!icon) {
        icon = std::make_unique<CanvasIcon>(model, QSizeF(IconSide, IconSide));
        const VTModel *shown = model.get();
        connect(icon.get(), &CanvasIcon::iconChanged, this, [this, shown](const QImage &picture) { showIconOf(*shown, picture); });
    }
    return *icon;
}

CanvasIcon *CanvasListView::iconOf(const VTModel &model) const
{
    const auto found = m_icons.find(&model);
    return found != m_icons.end() ? found->second.get() : nullptr;
}

void CanvasListView::showIconOf(const VTModel &model, const QImage &picture)
{
    for (int row = 0; row < m_list->count(); ++row) {
        if (canvasAt(row).get() != &model)
            continue;
        if (auto *icon = m_list->itemWidget(m_list->item(row))->findChild<QLabel *>(QStringLiteral("canvasIcon")))
            icon->setPixmap(QPixmap::fromImage(picture));
    }
}

void CanvasListView::refreshSelection()
{
    if (!viewModelAlive())
        return;
    if (!m_viewModel.portfolio.get())
        return;
    const std::vector<VTModelPtr> &selected = m_viewModel.selectedCanvases();
    m_ignoreSelectionChange = true;
    for (int row = 0; row < m_list->count(); ++row) {
        VTModel *model = canvasAt(row).get();
        const bool isSelected = std::any_of(selected.begin(), selected.end(),
                                            [model](const VTModelPtr &m) { return m.get() == model; });
        m_list->item(row)->setSelected(isSelected);
        if (isSelected && model == m_viewModel.currentModel())
            m_list->scrollToItem(m_list->item(row));
    }
    m_ignoreSelectionChange = false;
}

void CanvasListView::listSelectionChanged()
{
    if (!viewModelAlive())
        return;
    if (m_ignoreSelectionChange)
        return;
    std::vector<VTModelPtr> models = selectedRowCanvases();
    if (models.empty()) {
        // The list never goes empty while a canvas is shown.
        refreshSelection();
        return;
    }
    m_viewModel.setSelectedCanvases(models);
}

void CanvasListView::selectRowOffsetBy(int offset)
{
    if (!viewModelAlive())
        return;
    const std::vector<VTModelPtr> models = canvases();
    const auto found = std::find_if(models.begin(), models.end(),
                                    [this](const VTModelPtr &m) { return m.get() == m_viewModel.currentModel(); });
    if (found == models.end())
        return;
    const auto index = std::distance(models.begin(), found) + offset;
    if (index < 0 || index >= std::ssize(models))
        return;
    m_viewModel.setSelectedCanvases({models[std::size_t(index)]});
}

void CanvasListView::editCurrentRowName()
{
    if (!viewModelAlive())
        return;
    for (int row = 0; row < m_list->count(); ++row) {
        if (canvasAt(row).get() != m_viewModel.currentModel())
            continue;
        if (auto *name = m_list->itemWidget(m_list->item(row))->findChild<PaletteOutlineRowTextView *>()) {
            m_focusState.isEditing.set(true);
            name->setFocus(Qt::OtherFocusReason);
            name->selectAll();
        }
        return;
    }
}

bool CanvasListView::validate(PaletteNSViewAction action) const
{
    if (!viewModelAlive())
        return false;
    switch (action) {
    case PaletteNSViewAction::Delete:
        // At least one canvas stays: every row selected is nothing to delete.
        return !m_viewModel.readOnly() && !selectedRowCanvases().empty() && selectedRowCanvases().size() < canvases().size();
    case PaletteNSViewAction::Copy:
        return !selectedRowCanvases().empty();
    default:
        return false;
    }
}

void CanvasListView::perform(PaletteNSViewAction action)
{
    if (!viewModelAlive())
        return;
    switch (action) {
    case PaletteNSViewAction::MoveUp:
        selectRowOffsetBy(-1);
        break;
    case PaletteNSViewAction::MoveDown:
        selectRowOffsetBy(1);
        break;
    case PaletteNSViewAction::Newline:
        if (!m_viewModel.readOnly())
            editCurrentRowName();
        break;
    case PaletteNSViewAction::Delete:
        deleteSelectedCanvases();
        break;
    case PaletteNSViewAction::Copy:
        copySelectedCanvases();
        break;
    default:
        break;
    }
}

void CanvasListView::deleteSelectedCanvases()
{
    if (!viewModelAlive() || m_viewModel.readOnly())
        return;
    // The window's rule: never the last canvas.
    if (WindowControllerInterface *window = m_viewModel.tavloWindowController())
        window->removeCanvasesAction(selectedRowCanvases());
}

void CanvasListView::copySelectedCanvases() const
{
    if (!viewModelAlive() || selectedRowCanvases().empty())
        return;
    // The window copies the selection the list shares with it.
    if (WindowControllerInterface *window = m_viewModel.tavloWindowController())
        window->copyCanvasPaletteSelection();
}
