// The canvas list's context menu and the commands it carries.

#include "PaletteCanvasOutlineViewCoordinator.h"

#include "PaletteNSOutlineView.h"

#include <TavloUI/Palettes/PaletteType.h>
#include <TavloUI/Pasteboard/PasteboardHelper.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/TavloViewModelTypes.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QMenu>

namespace {

// The display options' check marks say what the rows show: a missing value reads as its default.
bool preferenceOn(const QString &key) { return VFPreference::preferenceForKey(key)->boolValue(); }

template <typename Change> void asOneUndoStep(VTPortfolio &portfolio, const QString &name, Change change)
{
    UndoManager *undo = portfolio.undoManager();
    if (undo)
        undo->beginUndoGrouping();
    change();
    if (undo) {
        undo->setActionName(name);
        undo->endUndoGrouping();
    }
}

} // namespace

QAction *PaletteCanvasOutlineViewCoordinator::addCommand(QMenu &menu, const QString &title, std::function<void()> run)
{
    QAction *action = menu.addAction(title);
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return action;
}

void PaletteCanvasOutlineViewCoordinator::menuNeedsUpdate(QMenu &menu, const QModelIndex &)
{
    menu.clear();
    if (!alive())
        return;
    if (clickedCanvases().empty())
        addEmptyAreaMenu(menu);
    else
        addCanvasMenu(menu);
}

void PaletteCanvasOutlineViewCoordinator::addCanvasMenu(QMenu &menu)
{
    const std::vector<VTModelPtr> clicked = clickedCanvases();
    const bool several = clicked.size() >= 2;
    const bool editable = !m_viewModel.readOnly();
    addCommand(menu, tr("New Canvas"), [this] { newCanvas(); })->setEnabled(editable);
    addCommand(menu, several ? tr("Copy Canvases") : tr("Copy Canvas"), [this, clicked] { copyCanvases(clicked); });
    int pasted = 0;
    const bool canPaste = canPasteCanvases(&pasted);
    addCommand(menu, pasted >= 2 ? tr("Paste Canvases") : tr("Paste Canvas"), [this] { pasteCanvases(); })
        ->setEnabled(canPaste && editable);
    addCommand(menu, several ? tr("Duplicate Canvases") : tr("Duplicate Canvas"), [this, clicked] { duplicateCanvases(clicked); })
        ->setEnabled(editable);
    addCommand(menu, several ? tr("Delete Canvases") : tr("Delete Canvas"), [this, clicked] { deleteCanvases(clicked); })
        ->setEnabled(editable && clicked.size() < canvases().size());
    menu.addSeparator();
    VTModel *first = clicked.front().get();
    if (outlineView() && outlineView()->selectionModel()->selectedRows().size() == 1)
        addCommand(menu, tr("Rename Canvas"), [this, first] { renameCanvas(first); })->setEnabled(editable);
    addCommand(menu, tr("Configure Diagram Layout"), [this, first] { inspectCanvas(first, QStringLiteral("layout")); });
    WindowControllerInterface *window = m_viewModel.tavloWindowController();
    addCommand(menu, tr("Edit Canvas Styles"), [this, first] { editCanvasTheme(first); })
        ->setEnabled(window && !window->isThemeEditorVisible());
    QMenu *inspect = menu.addMenu(tr("Inspect"));
    const std::pair<const char *, const char *> inspectors[] = {
        {QT_TR_NOOP("Canvas Appearance"), "canvasAppearance"}, {QT_TR_NOOP("Canvas Data"), "canvasMetadata"},
        {QT_TR_NOOP("Canvas Image"), "canvasImage"},           {QT_TR_NOOP("Canvas Size"), "canvasSize"},
        {QT_TR_NOOP("Document"), "documentData"},              {QT_TR_NOOP("Grid"), "grid"},
        {QT_TR_NOOP("Margins"), "margins"},                    {QT_TR_NOOP("Units"), "unit"}};
    for (const auto &[title, type] : inspectors) {
        const QString paletteType = QString::fromLatin1(type);
        addCommand(*inspect, tr(title), [this, first, paletteType] { inspectCanvas(first, paletteType); });
    }
    menu.addSeparator();
    addDisplayOptions(menu);
    menu.addSeparator();
}

void PaletteCanvasOutlineViewCoordinator::addEmptyAreaMenu(QMenu &menu)
{
    addCommand(menu, tr("New Canvas"), [this] { newCanvas(); })->setEnabled(!m_viewModel.readOnly());
    menu.addSeparator();
    WindowControllerInterface *window = m_viewModel.tavloWindowController();
    // With no canvas clicked the styles of the canvas shown are edited.
    addCommand(menu, tr("Edit Canvas Styles"), [this] { editCanvasTheme(m_viewModel.currentModel()); })
        ->setEnabled(window && !window->isThemeEditorVisible());
    menu.addSeparator();
    addDisplayOptions(menu);
}

void PaletteCanvasOutlineViewCoordinator::addDisplayOptions(QMenu &menu)
{
    const auto toggle = [&](const QString &title, const QString &key, std::function<void()> run) {
        QAction *action = addCommand(menu, title, std::move(run));
        action->setCheckable(true);
        action->setChecked(preferenceOn(key));
    };
    toggle(tr("Show Canvas Page Count"), ShowCanvasPageSizePreferenceKey,
           [] { togglePreference(ShowCanvasPageSizePreferenceKey); });
    if (preferenceOn(CanvasViewDisplayThumbnailsPreference))
        toggle(tr("Show Canvas Dimensions"), ShowCanvasDimensionsPreferenceKey,
               [] { togglePreference(ShowCanvasDimensionsPreferenceKey); });
    toggle(tr("Show Canvas Thumbnails"), CanvasViewDisplayThumbnailsPreference, [this] { toggleThumbnails(); });
    QAction *compact = addCommand(menu, tr("Compact Mode"), [this] { toggleDisplaySize(); });
    compact->setCheckable(true);
    compact->setChecked(m_displaySize == DisplayMode::medium);
}

void PaletteCanvasOutlineViewCoordinator::newCanvas()
{
    VTModel *current = alive() ? m_viewModel.currentModel() : nullptr;
    VTPortfolio *portfolio = current ? current->portfolio() : nullptr;
    if (!portfolio || m_viewModel.readOnly())
        return;
    VTModel *added = nullptr;
    asOneUndoStep(*portfolio, tr("New Canvas"),
                  [&] { added = portfolio->addModelAtIndex(portfolio->indexOfModel(current) + 1); });
    if (!added)
        return;
    m_viewModel.setCurrentModel(added);
    NotificationCenter::defaultCenter().post(PaletteNSOutlineView::SelectAndEditCanvasNotification, &m_viewModel,
                                             {{PaletteNSOutlineView::SelectAndEditCanvasKey,
                                               QVariant::fromValue(static_cast<void *>(added))}});
}

void PaletteCanvasOutlineViewCoordinator::copyCanvases(const std::vector<VTModelPtr> &canvases) const
{
    if (canvases.empty())
        return;
    std::vector<const VTModel *> models;
    for (const VTModelPtr &canvas : canvases)
        models.push_back(canvas.get());
    auto *data = new QMimeData;
    PasteboardHelper().loadModels(models, *data);
    QGuiApplication::clipboard()->setMimeData(data);
}

bool PaletteCanvasOutlineViewCoordinator::canPasteCanvases(int *count) const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(PasteboardTypes::ModelPasteboardType))
        return false;
    const std::optional<Plist> plist = PasteboardHelper::readPropertyList(*data, {PasteboardTypes::ModelPasteboardType}, nullptr);
    if (!plist || !plist->isDictionary())
        return false;
    const Plist &sheets = plist->toDictionary().value(PasteboardKeys::Sheets);
    if (!sheets.isArray())
        return false;
    if (count)
        *count = int(sheets.toArray().size());
    return true;
}

void PaletteCanvasOutlineViewCoordinator::pasteCanvases()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    VTPortfolio *portfolio = alive() ? m_viewModel.portfolio.get() : nullptr;
    GraphDocument *document = portfolio ? portfolio->document() : nullptr;
    if (!data || !document || m_viewModel.readOnly()
        || !(data->hasFormat(PasteboardTypes::ModelPasteboardType) || data->hasFormat(PasteboardTypes::PreUTIModelPasteboardType)))
        return;
    std::vector<VTModelPtr> anchors = clickedCanvases();
    if (anchors.empty())
        anchors = selectedRowCanvases();
    if (anchors.empty())
        return;
    const VTModelPtr anchor = anchors.front();
    asOneUndoStep(*portfolio, tr("Paste Canvases"), [&] {
        PasteboardHelper helper;
        if (!helper.unloadModelsFromPasteboard(*data, *document) || helper.copiedModels().empty())
            return;
        const int at = portfolio->indexOfModel(anchor.get());
        if (at < 0)
            return;
        for (VTModel *model : helper.copiedModels())
            portfolio->moveModel(model, at + 1);
    });
}

void PaletteCanvasOutlineViewCoordinator::duplicateCanvases(const std::vector<VTModelPtr> &canvases)
{
    VTPortfolio *portfolio = alive() ? m_viewModel.portfolio.get() : nullptr;
    if (!portfolio || canvases.empty() || m_viewModel.readOnly())
        return;
    VTModel *const current = m_viewModel.currentModel();
    VTModel *shown = nullptr;
    asOneUndoStep(*portfolio, canvases.size() > 1 ? tr("Duplicate Canvases") : tr("Duplicate Canvas"), [&] {
        for (const VTModelPtr &canvas : canvases) {
            VTModel *copy = portfolio->duplicateModel(*canvas, portfolio->indexOfModel(canvas.get()) + 1, false);
            if (canvas.get() == current)
                shown = copy;
        }
    });
    if (shown)
        m_viewModel.setCurrentModel(shown);
}

void PaletteCanvasOutlineViewCoordinator::deleteCanvases(const std::vector<VTModelPtr> &canvases)
{
    if (!alive() || m_viewModel.readOnly() || canvases.empty())
        return;
    // The window's rule: never the last canvas (it refuses with a beep).
    if (WindowControllerInterface *window = m_viewModel.tavloWindowController())
        window->removeCanvasesAction(canvases);
}

void PaletteCanvasOutlineViewCoordinator::renameCanvas(VTModel *canvas)
{
    PaletteNSOutlineView *view = outlineView();
    const QModelIndex row = indexOfItem(canvas);
    QWidget *rowView = view ? view->rowView(row) : nullptr;
    if (!rowView)
        return;
    m_viewModel.setCurrentModel(canvas);
    view->takeFocus();
    view->beginEditing(rowView);
}

void PaletteCanvasOutlineViewCoordinator::editCanvasTheme(VTModel *canvas)
{
    if (!canvas || !alive())
        return;
    if (m_viewModel.currentModel() != canvas)
        m_viewModel.setCurrentModel(canvas);
    if (WindowControllerInterface *window = m_viewModel.tavloWindowController())
        window->toggleThemeEditor();
}

void PaletteCanvasOutlineViewCoordinator::inspectCanvas(VTModel *canvas, const QString &paletteType)
{
    PaletteNSOutlineView *view = outlineView();
    WindowControllerInterface *window = m_viewModel.tavloWindowController();
    const QModelIndex row = indexOfItem(canvas);
    if (!view || !window || !row.isValid() || !PaletteTypes::fromRawValue(paletteType))
        return;
    // Beside the row, on its right edge; a row out of sight has nothing to open beside.
    const QRect shown = view->visualRect(row);
    if (!shown.isValid() || !view->viewport()->rect().intersects(shown))
        return;
    view->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QRect whole(0, shown.y(), view->viewport()->width(), shown.height());
    window->presentPalettePopoverBeside(paletteType, QRect(view->viewport()->mapToGlobal(whole.topLeft()), whole.size()));
}

void PaletteCanvasOutlineViewCoordinator::togglePreference(const QString &key)
{
    VFPreference::preferenceForKey(key)->setBoolValue(!preferenceOn(key));
}

void PaletteCanvasOutlineViewCoordinator::toggleThumbnails()
{
    togglePreference(CanvasViewDisplayThumbnailsPreference);
    // The rows' heights follow the preference.
    if (PaletteNSOutlineView *view = outlineView())
        view->doItemsLayout();
}

void PaletteCanvasOutlineViewCoordinator::toggleDisplaySize()
{
    m_displaySizeAction(m_displaySize == DisplayMode::full ? DisplayMode::medium : DisplayMode::full);
}
