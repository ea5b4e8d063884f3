// The selection status text, and focus mode while the document's reference objects are edited.

#include "TavloViewModel.h"
#include "SelectionStatusText.h"
#include "WindowControllerInterface.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <algorithm>

namespace {

// Order counts: the same two graphics listed the other way round are taken as a different focus.
bool sameGraphics(const GraphicList &a, const GraphicList &b)
{
    return a == b;
}

} // namespace

QString TavloViewModel::selectionStatusText() const
{
    const WindowControllerInterface *window = tavloWindowController();
    // After a switch the current selection is the current canvas's.
    return SelectionStatusText::text(currentModel(), currentSelection(), window ? window->openGroup() : nullptr,
                                     focusedGraphics());
}

// True when the current canvas is itself its portfolio's reference graphics canvas. No canvas, or
// a canvas without a portfolio, gives false.
bool TavloViewModel::isEditingReferenceGraphics() const
{
    VTModel *model = currentModel();
    VTPortfolio *modelPortfolio = model ? model->portfolio() : nullptr;
    return modelPortfolio && modelPortfolio->referenceGraphicsModel().get() == model;
}

// Derives the focus from the selection on the reference graphics canvas. An empty selection
// returns early, so the last focus stays.
void TavloViewModel::updateReferenceObjectGraphicVisibility()
{
    VTModel *model = currentModel();
    if (!isEditingReferenceGraphics() || !model || !model->portfolio())
        return;
    const GraphicList selected = selectionForModelWithoutMakingCurrent(model)->selectedGraphics();
    if (selected.empty())
        return;
    // A single reference graphic that is its own outermost ancestor becomes the focus itself,
    // whether or not it is a group.
    if (selected.size() == 1 && selected.front()->greatestAncestor() == selected.front().get() &&
        selected.front()->isReference()) {
        if (focusedGraphicsValue() && sameGraphics(*focusedGraphicsValue(), selected))
            return;
        setFocusedGraphics(selected);
        return;
    }
    // Otherwise the focus is the set of outermost reference groups around the selected graphics,
    // each listed once. Two graphics inside group G and a loose one give just G; loose graphics
    // alone give an empty focus.
    GraphicList groups;
    for (const GraphicPtr &graphic : selected) {
        Graphic *ancestor = graphic->greatestAncestor();
        if (!dynamic_cast<Group *>(ancestor) || !ancestor->isReference() || ancestor->group())
            continue;
        GraphicPtr shared = ancestor->weak_from_this().lock();
        if (shared && std::find(groups.begin(), groups.end(), shared) == groups.end())
            groups.push_back(shared);
    }
    // An unchanged focus is not stored again, so selecting another member of the same group has no
    // further effect.
    if (focusedGraphicsValue() && sameGraphics(*focusedGraphicsValue(), groups))
        return;
    setFocusedGraphics(groups);
}

void TavloViewModel::applyDisplayThemeToFocusedGraphics()
{
    const VTModelPtr theme = displayTheme.get().lock();
    if (!focusedGraphicsValue() || !theme)
        return;
    // Groups are replaced by their flattened members, because the theme is applied graphic by
    // graphic. The full list is gathered first, so the focused list is not being walked while
    // graphics are restyled.
    GraphicList expanded;
    for (const GraphicPtr &graphic : *focusedGraphicsValue()) {
        if (const auto *group = dynamic_cast<const Group *>(graphic.get())) {
            const GraphicList members = group->flattenedGraphics();
            expanded.insert(expanded.end(), members.begin(), members.end());
        } else {
            expanded.push_back(graphic);
        }
    }
    for (const GraphicPtr &graphic : expanded)
        theme->applyToGraphic(*graphic);
}
