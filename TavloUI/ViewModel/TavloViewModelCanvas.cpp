// The window view model's current canvas, the selection kept for each canvas, the selected
// canvases, and going back to the previous canvas.

#include "TavloViewModel.h"

#include "InspectorViewModels.h"
#include <TavloUI/Inspectors/Themes/ThemeViewModel.h>
#include "StencilViewDataSourceProtocol.h"
#include "WindowControllerInterface.h"

#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <algorithm>

namespace {

// These keys are passed to announce in pairs, Will before the store and Did after it.
const QString CurrentModelKey = QStringLiteral("currentModel");
const QString CurrentSelectionKey = QStringLiteral("currentSelection");

bool contains(const std::vector<VTModelPtr> &models, const VTModel *model)
{
    return std::any_of(models.begin(), models.end(), [model](const VTModelPtr &m) { return m.get() == model; });
}

// Recovers an owning pointer from a raw one. The result is null for a null canvas, and also for
// one that no shared pointer owns any longer.
VTModelPtr sharedModel(VTModel *model)
{
    return model ? model->weak_from_this().lock() : nullptr;
}

} // namespace

// The value is stored weakly, so the observer receives null when the canvas was cleared or has
// gone. The lock lasts only for the call, so an observer that needs the canvas later must take its
// own reference.
NotificationToken TavloViewModel::observeCurrentModel(std::function<void(VTModel *)> observer)
{
    return m_currentModel.observe([observer = std::move(observer)](const std::weak_ptr<VTModel> &model) {
        observer(model.lock().get());
    });
}

// Switches the canvas in a fixed order: the will-change notice, the record of the canvas being
// left, the store, then everything that reads the new canvas. Setting the canvas that is already
// current does nothing.
void TavloViewModel::setCurrentModel(VTModel *model)
{
    VTModel *current = currentModel();
    if (model == current)
        return;
    if (!disableNotifications.get())
        m_center->post(CurrentModelWillChangeNotification, this);
    if (current)
        m_modelTokens.clear();
    // Has to happen before the store, which replaces the value that `current` was read from. The
    // theme test further down and resetCurrentModel both read this record.
    m_previousModel = current ? current->weak_from_this() : std::weak_ptr<VTModel>();

    announce(CurrentModelKey, KeyValueChange::Will);
    m_currentModel.set(model ? model->weak_from_this() : std::weak_ptr<VTModel>());
    announce(CurrentModelKey, KeyValueChange::Did);
    // Clearing the canvas ends here. The steps below need a canvas, so the selection and the
    // stencil sources are left as they were.
    if (!model)
        return;

    observeCurrentModelNotices(model);
    // With A and B selected, switching from A to B keeps both, while switching to C leaves only C
    // selected. The store above must come first: setSelectedCanvases then finds the canvas current
    // and returns instead of calling back into this method.
    if (!contains(selectedCanvases(), model))
        setSelectedCanvases({sharedModel(model)});
    // Runs after the store because setCurrentSelection posts its notice with currentModel(), which
    // must already be the new canvas.
    setCurrentSelection(selectionForModelWithoutMakingCurrent(model));
    setInspectorSource(GraphicInspectorSource::CanvasSelection);
    themeViewModel.get()->clearThemeStyleSelection();

    if (!disableNotifications.get())
        m_center->post(CurrentModelDidChangeNotification, this);
    updateCanvasPalettes();
    delayedUpdateGraphicPalettes();

    VTPortfolio *documentPortfolio = portfolio.get();
    VTModel *previous = previousModel();
    // Moving from a themed canvas to the reference graphics canvas keeps the focused graphics and
    // shows them with the theme of the canvas just left. A switch of another kind ends focus mode
    // and closes the open group.
    if (documentPortfolio && documentPortfolio->referenceGraphicsModel().get() == model && previous && previous->theme()) {
        displayTheme.set(previous->theme());
    } else {
        setFocusedGraphics(GraphicList());
        focusedGraphicsStack.set(std::vector<GraphicList>());
        if (tavloWindowController())
            tavloWindowController()->clearOpenGroup();
    }

    const VTModelPtr theme = model->theme();
    if (!theme)
        return;
    VFWithoutUndo(model->undoManager(), [&] {
        if (const auto &source = stencilViewDataSource.get()) {
            source->setTheme(theme.get());
            source->setCanvasAppearanceSettings(model->appearanceSettings());
        }
    });
    for (const auto &[url, source] : stencilViewDataSources.get()) {
        source->setTheme(theme.get());
        source->setCanvasAppearanceSettings(model->appearanceSettings());
    }
}

// Registers for notices sent by this canvas alone. The tokens gather in m_modelTokens, which
// setCurrentModel clears before it registers for the next canvas; without that the handlers would
// pile up.
void TavloViewModel::observeCurrentModelNotices(VTModel *model)
{
    auto observe = [&](const char *name, void (TavloViewModel::*handler)(const Notification &)) {
        m_modelTokens.push_back(m_center->addObserver(QString::fromLatin1(name), model,
                                                      [this, handler](const Notification &n) { (this->*handler)(n); }));
    };
    observe(ModelNotifications::ModelRemovedGraphicsNotification, &TavloViewModel::modelRemovedGraphic);
    observe(ModelNotifications::ModelDidChangeNotification, &TavloViewModel::modelDidChange);
    observe(ModelNotifications::StructuralChangeNotification, &TavloViewModel::modelStructuralChange);
    observe(ModelNotifications::LayerDidChangeInModelNotification, &TavloViewModel::layerInModelChanged);
    observe(ModelNotifications::ThemeDidChangeNotification, &TavloViewModel::themeDidChange);
}

void TavloViewModel::setCurrentSelection(const VTSelectionPtr &selection)
{
    if (selection == m_currentSelection.get())
        return;
    // The old selection's observer goes before the store, so its later changes no longer reach
    // selectionDidChange. A null selection leaves no observer, yet the notice below is still
    // posted.
    m_selectionToken.remove();
    announce(CurrentSelectionKey, KeyValueChange::Will);
    m_currentSelection.set(selection);
    announce(CurrentSelectionKey, KeyValueChange::Did);
    if (selection) {
        m_selectionToken =
            m_center->addObserver(QString::fromLatin1(ModelNotifications::GraphicsSelectionDidChangeNotification),
                                  selection.get(), [this](const Notification &n) { selectionDidChange(n); });
    }
    if (!disableNotifications.get())
        m_center->post(SelectionDidChange, currentModel());
}

// Keeps the current canvas among the selected ones. If A is current and the new list is B, C, then
// B becomes current, and the nested setCurrentModel leaves the list alone because B is in it. An
// empty list clears the current canvas.
void TavloViewModel::setSelectedCanvases(const std::vector<VTModelPtr> &canvases)
{
    m_selectedCanvases.set(canvases);
    VTModel *current = currentModel();
    if (current && contains(m_selectedCanvases.get(), current)) {
        updateCanvasPalettes();
        return;
    }
    const std::vector<VTModelPtr> &stored = m_selectedCanvases.get();
    setCurrentModel(stored.empty() ? nullptr : stored.front().get());
}

// The current canvas cannot be toggled off. Others are added at the end or removed, and while the
// current canvas is in the list the switch in setSelectedCanvases is not reached.
void TavloViewModel::toggleCanvasSelection(VTModel *model)
{
    if (!model || model == currentModel())
        return;
    std::vector<VTModelPtr> canvases = selectedCanvases();
    const auto found = std::find_if(canvases.begin(), canvases.end(), [model](const VTModelPtr &m) { return m.get() == model; });
    if (found == canvases.end())
        canvases.push_back(sharedModel(model));
    else
        canvases.erase(found);
    setSelectedCanvases(canvases);
}

// Goes back only if the previous canvas is alive and still in the portfolio. The switch records
// the canvas being left as the new previous one, so a second call returns to it.
void TavloViewModel::resetCurrentModel()
{
    VTModel *previous = previousModel();
    VTPortfolio *documentPortfolio = portfolio.get();
    if (!previous || !documentPortfolio || !contains(documentPortfolio->models(), previous))
        return;
    // Holds the canvas through both calls, since the switch overwrites the weak record it came
    // from.
    const VTModelPtr keep = sharedModel(previous);
    setSelectedCanvases({keep});
    setCurrentModel(keep.get());
}

// Finds the kept selection by its canvas, or makes one on first request. The list is copied and
// stored whole, so the addition goes through modelSelections' own set.
VTSelectionPtr TavloViewModel::selectionForModelWithoutMakingCurrent(VTModel *model)
{
    for (const VTSelectionPtr &selection : modelSelections.get())
        if (selection->graphModel() == model)
            return selection;
    auto selection = std::make_shared<VTSelection>(m_center);
    selection->setGraphModel(model);
    std::vector<VTSelectionPtr> selections = modelSelections.get();
    selections.push_back(selection);
    modelSelections.set(std::move(selections));
    return selection;
}

VTSelectionPtr TavloViewModel::selectionForModel(VTModel *model)
{
    const std::size_t before = modelSelections.get().size();
    VTSelectionPtr selection = selectionForModelWithoutMakingCurrent(model);
    // A longer list means the selection was just made, as happens after deselectAllGraphics
    // emptied the list. Only then does it replace the current selection, which would otherwise
    // remain an object the list no longer holds.
    if (modelSelections.get().size() != before && model && model == currentModel())
        setCurrentSelection(selection);
    return selection;
}

GraphicList TavloViewModel::inspectableGraphics() const
{
    return currentSelection() ? currentSelection()->selectedGraphics() : GraphicList();
}

// Clears the current selection, then drops the kept ones, so each canvas gets a new selection when
// next asked for.
void TavloViewModel::deselectAllGraphics()
{
    if (VTSelection *selection = currentSelection())
        selection->clearSelection();
    modelSelections.setAlways({});
}
