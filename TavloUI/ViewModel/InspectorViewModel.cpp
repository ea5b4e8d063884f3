#include "InspectorViewModel.h"

#include "InspectedSelection.h"
#include "InspectorViewModels.h"

#include <TavloUI/Inspectors/Themes/ThemeViewModel.h>
#include "TavloViewModel.h"
#include "WindowControllerInterface.h"

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/UndoManager.h>
#include <Vanta/VBAssertions.h>

#include <algorithm>

namespace {

/// `graphics` when every one is a `T`, else none (a prototype list holds at most one).
template<typename T>
GraphicList onlyOfClass(GraphicList graphics)
{
    const bool all = std::all_of(graphics.begin(), graphics.end(),
                                 [](const GraphicPtr &graphic) { return dynamic_cast<T *>(graphic.get()); });
    return all ? graphics : GraphicList();
}

} // namespace

// InspectorViewModel -------------------------------------------------------------------------------

InspectorViewModel::InspectorViewModel(TavloViewModel *viewModel) : m_viewModel(viewModel) {}

InspectorViewModel::~InspectorViewModel() = default;

void InspectorViewModel::invalidate()
{
    setViewModel(nullptr);
}

void InspectorViewModel::viewShown()
{
    ++m_shownViews;
    refreshIfStale();
}

void InspectorViewModel::refreshIfStale() const
{
    if (!m_stale)
        return;
    m_stale = false;
    // Reading a value is not changing it: the refresh only brings the shown values up to date.
    const_cast<InspectorViewModel *>(this)->updatePalette();
}

void InspectorViewModel::updatePalette()
{
    m_stale = false;
    m_refreshedBefore = true;
    const GraphicList editable = editableGraphics();
    const bool allLocked = std::all_of(editable.begin(), editable.end(),
                                       [](const GraphicPtr &graphic) { return graphic->locked(); });
    setDisabled(editable.empty() || allLocked);
}

void InspectorViewModel::performEdit(const std::function<void()> &edit) const
{
    VTModel *canvas = viewModel() ? viewModel()->currentModel() : nullptr;
    UndoManager *undo = canvas ? canvas->undoManager() : nullptr;
    // The edit's changes gather in an automatic group of their own, closed before and after:
    // an edit that changes nothing (a refused value) leaves no step behind. Inside a group
    // someone else opened, the edit joins that group.
    auto closeTurn = [undo] {
        if (undo && undo->groupingLevel() <= 1)
            undo->closeAutomaticGroup();
    };
    closeTurn();
    edit();
    closeTurn();
}

std::vector<VTModelPtr> InspectorViewModel::inspectedModels() const
{
    return viewModel() ? viewModel()->selectedCanvases() : std::vector<VTModelPtr>();
}

GraphicList InspectorViewModel::inspectedGraphics() const
{
    VTSelection *selection = viewModel() ? viewModel()->currentSelection() : nullptr;
    if (!selection)
        return {};
    const bool openGroups = shouldSelectionRecurseIntoGroupContents();
    if (InspectedSelection *gathered = InspectedSelection::during(viewModel()))
        return gathered->graphics(*selection, openGroups);
    return InspectedSelection::gather(*selection, openGroups);
}

GraphicList InspectorViewModel::editableGraphics() const
{
    if (!viewModel() || viewModel()->readOnly())
        return {};
    // Most inspectors inspect the selection as gathered for the whole refresh: its editable
    // graphics were sorted out once too, and whether an inspector is one of them is found once.
    VTSelection *selection = viewModel()->currentSelection();
    if (InspectedSelection *gathered = selection ? InspectedSelection::during(viewModel()) : nullptr) {
        const bool openGroups = shouldSelectionRecurseIntoGroupContents();
        const GraphicList &selected = gathered->graphics(*selection, openGroups);
        if (const std::optional<bool> known = gathered->inspects(this))
            return *known ? gathered->editableGraphics(*selection, openGroups) : InspectedSelection::editableOf(inspectedGraphics());
        const GraphicList inspected = inspectedGraphics();
        const bool same = inspected == selected;
        gathered->rememberInspects(this, same);
        return same ? gathered->editableGraphics(*selection, openGroups) : InspectedSelection::editableOf(inspected);
    }
    return InspectedSelection::editableOf(inspectedGraphics());
}

std::vector<VTKnob> InspectorViewModel::inspectedKnobs() const
{
    VTSelection *selection = viewModel() ? viewModel()->currentSelection() : nullptr;
    return selection ? selection->selectedKnobs() : std::vector<VTKnob>();
}

const PrintInfo *InspectorViewModel::printInfo() const
{
    WindowControllerInterface *controller = viewModel() ? viewModel()->tavloWindowController() : nullptr;
    return controller ? controller->printInfo() : nullptr;
}

std::vector<InspectedObject> InspectorViewModel::editableObjects() const
{
    // Only inspectors that write through inspected values are asked; answering nothing keeps a
    // stray write from reaching the document.
    NOTREACHED("Intended to be subclassed");
    return {};
}

std::vector<std::shared_ptr<VTManualGuide>> InspectorViewModel::inspectedGuides() const
{
    VTSelection *selection = viewModel() ? viewModel()->currentSelection() : nullptr;
    return selection ? selection->selectedGuides() : std::vector<std::shared_ptr<VTManualGuide>>();
}

std::vector<std::shared_ptr<VTManualGuide>> InspectorViewModel::inspectedVerticalGuides() const
{
    std::vector<std::shared_ptr<VTManualGuide>> guides = inspectedGuides();
    std::erase_if(guides, [](const auto &guide) { return !guide->isVertical(); });
    return guides;
}

std::vector<std::shared_ptr<VTManualGuide>> InspectorViewModel::inspectedHorizontalGuides() const
{
    std::vector<std::shared_ptr<VTManualGuide>> guides = inspectedGuides();
    std::erase_if(guides, [](const auto &guide) { return guide->isVertical(); });
    return guides;
}

bool InspectorViewModel::isInspectingGuides() const
{
    return !inspectedGuides().empty();
}

bool InspectorViewModel::isInspectingArtboards() const
{
    if (!viewModel() || inspectedModels().size() != 1)
        return false;
    const GraphicList graphics = inspectedGraphics();
    if (graphics.empty())
        return false;
    // Canvases have no artboard prototype yet: an artboard is a graphic of an artboard layer.
    return std::all_of(graphics.begin(), graphics.end(), [](const GraphicPtr &graphic) {
        return graphic->layer() && graphic->layer()->isArtboardLayer();
    });
}

// GraphicInspectorViewModel ------------------------------------------------------------------------

GraphicInspectorSource GraphicInspectorViewModel::effectiveInspectorSource() const
{
    return viewModel() ? viewModel()->inspectorSource() : GraphicInspectorSource::CanvasSelection;
}

GraphicList GraphicInspectorViewModel::toolPrototypeGraphics() const
{
    TavloViewModel *window = viewModel();
    if (!window || !window->currentModel() || !window->tavloWindowController())
        return {};
    if (GraphicPtr prototype = window->tavloWindowController()->currentPrototypeIn(window->currentModel()))
        return {prototype};
    return {};
}

GraphicList GraphicInspectorViewModel::themeStyleGraphics() const
{
    if (effectiveInspectorSource() != GraphicInspectorSource::ThemeEditor || !viewModel())
        return {};
    const std::shared_ptr<ThemeViewModel> theme = viewModel()->themeViewModel.get();
    return theme ? theme->selectedStyleGraphics() : GraphicList();
}

GraphicList GraphicInspectorViewModel::inspectedGraphics() const
{
    if (effectiveInspectorSource() == GraphicInspectorSource::ThemeEditor)
        return themeStyleGraphics();
    GraphicList selected = InspectorViewModel::inspectedGraphics();
    if (selected.empty())
        return inspectablePrototypeGraphics();
    return selected;
}

GraphicList GraphicInspectorViewModel::editableGraphics() const
{
    if (!viewModel() || viewModel()->readOnly())
        return {};
    if (effectiveInspectorSource() == GraphicInspectorSource::ThemeEditor)
        return themeStyleGraphics();
    GraphicList editable = InspectorViewModel::editableGraphics();
    const GraphicList prototypes = inspectablePrototypeGraphics();
    editable.insert(editable.end(), prototypes.begin(), prototypes.end());
    return editable;
}

std::vector<InspectedObject> GraphicInspectorViewModel::editableObjects() const
{
    std::vector<InspectedObject> objects;
    for (const GraphicPtr &graphic : editableGraphics())
        objects.emplace_back(graphic);
    return objects;
}

GraphicList SolidGraphicInspectorViewModel::inspectablePrototypeGraphics() const
{
    return onlyOfClass<SolidGraphic>(toolPrototypeGraphics());
}

GraphicList LineGraphicInspectorViewModel::inspectablePrototypeGraphics() const
{
    return onlyOfClass<LineGraphic>(toolPrototypeGraphics());
}

// ModelInspectorViewModel --------------------------------------------------------------------------

std::vector<InspectedObject> ModelInspectorViewModel::editableObjects() const
{
    std::vector<InspectedObject> objects;
    // A read-only document is shown, never written.
    if (viewModel() && viewModel()->readOnly())
        return objects;
    for (const VTModelPtr &model : inspectedModels())
        objects.emplace_back(model);
    return objects;
}

// Palettes that inspect the canvas background ---------------------------------------------------------

GraphicList CanvasGraphicInspectorViewModel::inspectedGraphics() const
{
    if (!m_inspectingCanvasGraphic)
        return SolidGraphicInspectorViewModel::inspectedGraphics();
    VTModel *model = viewModel() ? viewModel()->currentModel() : nullptr;
    return model ? GraphicList {model->canvasBackgroundGraphic()} : GraphicList();
}

GraphicList CanvasGraphicInspectorViewModel::editableGraphics() const
{
    if (!m_inspectingCanvasGraphic)
        return SolidGraphicInspectorViewModel::editableGraphics();
    if (!viewModel() || viewModel()->readOnly())
        return {};
    return inspectedGraphics();
}
