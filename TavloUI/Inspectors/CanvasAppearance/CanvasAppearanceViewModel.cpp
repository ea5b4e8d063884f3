/*
 * Gathers the default look of the selected canvases for display and writes edits back to the
 * canvases, their styles and their shapes. Display reads inspectedModels(), while the palette's
 * commands check for a read-only document before they write. updatePalette() sets the disabled
 * state, refreshes the two line view models and the magnet set, and announces the refresh last, so
 * observers read finished values. The commands work out their targets inside performEdit().
 */
#include "CanvasAppearanceViewModel.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/VTMagneticGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Styles/CanvasAppearanceSettings.h>
#include <TavloShapes/Styles/FillStyleElement.h>

#include <Vanta/NotificationCenter.h>

#include <algorithm>
#include <iterator>

namespace {

/// Whether `graphic` takes magnets and may be given them: unlocked, on a visible, unlocked layer.
bool takesMagnets(const GraphicPtr &graphic)
{
    // The null test comes first because the later tests dereference the graphic; a graphic without
    // a layer is refused too.
    return graphic && dynamic_cast<VTMagneticGraphic *>(graphic.get()) && !graphic->isLocked() && graphic->layer()
           && graphic->layer()->isVisibleAndUnlocked();
}

GraphicList magneticAmong(const GraphicList &graphics)
{
    GraphicList result;
    std::copy_if(graphics.begin(), graphics.end(), std::back_inserter(result), takesMagnets);
    return result;
}

} // namespace

// The canvas styles' lines ---------------------------------------------------------------------

GraphicList CanvasThemeLineViewModel::inspectedGraphics() const
{
    // Canvases without canvas styles, or whose styles have no such line, add nothing, so the list
    // can be shorter than the list of canvases, or empty.
    GraphicList lines;
    for (const VTModelPtr &canvas : inspectedModels())
        if (const VTModelPtr theme = canvas ? canvas->theme() : nullptr)
            if (GraphicPtr line = themeLine(*theme))
                lines.push_back(std::move(line));
    return lines;
}

GraphicList CanvasThemeLineViewModel::editableGraphics() const
{
    // The styles' lines are edited here whatever the graphic inspectors look at.
    if (!viewModel() || viewModel()->readOnly())
        return {};
    return inspectedGraphics();
}

// CanvasAppearanceViewModel ----------------------------------------------------------------------

CanvasAppearanceViewModel::CanvasAppearanceViewModel(TavloViewModel *viewModel)
    : InspectorViewModel(viewModel),
      m_magnetSet(ViewModelInspectedValue<CanvasAppearanceSettings, int>::withAccessors(&CanvasAppearanceSettings::defaultMagnetSet,
                                                                                         &CanvasAppearanceSettings::setDefaultMagnetSet)),
      m_lineViewModel(std::make_shared<CanvasAppearanceLineViewModel>(viewModel)),
      m_connectionViewModel(std::make_shared<CanvasAppearanceConnectionViewModel>(viewModel))
{
}

std::vector<InspectedObject> CanvasAppearanceViewModel::editableObjects() const
{
    std::vector<InspectedObject> objects;
    if (!viewModel() || viewModel()->readOnly())
        return objects;
    for (const VTModelPtr &canvas : inspectedModels())
        if (std::shared_ptr<CanvasAppearanceSettings> settings = canvas ? canvas->appearanceSettings() : nullptr)
            objects.emplace_back(std::move(settings));
    return objects;
}

void CanvasAppearanceViewModel::updatePalette()
{
    // Disabled when nothing can be written: no canvas selected, or a read-only document.
    setDisabled(editableObjects().empty());
    m_lineViewModel->updatePalette();
    m_connectionViewModel->updatePalette();
    // Collected from the inspected canvases and not from editableObjects(), which is empty for a
    // read-only document and would leave the magnet set without values to show.
    std::vector<std::shared_ptr<CanvasAppearanceSettings>> settings;
    for (const VTModelPtr &canvas : inspectedModels())
        if (std::shared_ptr<CanvasAppearanceSettings> shown = canvas ? canvas->appearanceSettings() : nullptr)
            settings.push_back(std::move(shown));
    m_magnetSet.update(settings, *this);
    didRefresh();
}

// The line view models are separate objects held by this class, so the base class cannot reach
// them; the call is passed on to both, here and in setViewModel().
void CanvasAppearanceViewModel::invalidate()
{
    InspectorViewModel::invalidate();
    m_lineViewModel->invalidate();
    m_connectionViewModel->invalidate();
}

void CanvasAppearanceViewModel::setViewModel(TavloViewModel *viewModel)
{
    InspectorViewModel::setViewModel(viewModel);
    m_lineViewModel->setViewModel(viewModel);
    m_connectionViewModel->setViewModel(viewModel);
}

bool CanvasAppearanceViewModel::canvasFillDiffersFromTheme() const
{
    for (const VTModelPtr &canvas : inspectedModels()) {
        const VTModelPtr theme = canvas ? canvas->theme() : nullptr;
        const GraphicPtr themed = theme ? theme->canvasBackgroundGraphic() : nullptr;
        const GraphicPtr own = canvas ? canvas->canvasBackgroundGraphic() : nullptr;
        if (!themed || !own)
            continue;
        const auto ownFill = own->fillStyle();
        const auto themeFill = themed->fillStyle();
        // With two fills, likeness decides and not identity. If either is null the pointers are
        // compared: a fill against none counts as different, none against none does not.
        if (ownFill && themeFill ? !ownFill->isSimilarToStyleElement(*themeFill, true) : ownFill != themeFill)
            return true;
    }
    return false;
}

void CanvasAppearanceViewModel::resetCanvasFillToTheme()
{
    if (!viewModel() || viewModel()->readOnly())
        return;
    performEdit([this] {
        for (const VTModelPtr &canvas : inspectedModels()) {
            const VTModelPtr theme = canvas ? canvas->theme() : nullptr;
            if (!theme)
                continue;
            canvas->copyCanvasBackgroundGraphicFromModel(*theme);
            NotificationCenter::defaultCenter().post(QString::fromLatin1(ModelNotifications::CanvasAppearanceSettingsDidChange),
                                                     theme->appearanceSettings().get());
        }
    });
    // Refreshes at once, so the palette's observer compares the fills again and hides the reset
    // button if they now match.
    updatePalette();
}

// Each graphic takes the set of its own canvas, so one list may span canvases: with set 2 on one
// canvas and 4 on another, a graphic gets 2 or 4 by where it lies. The graphic itself turns the
// code into magnets, through magnetsWithTag().
void CanvasAppearanceViewModel::applyDefaultMagnets(const GraphicList &graphics)
{
    for (const GraphicPtr &graphic : graphics) {
        // A dynamic_cast of a null pointer yields null, so a null entry in the list is skipped
        // like a graphic that takes no magnets.
        auto *magnetic = dynamic_cast<VTMagneticGraphic *>(graphic.get());
        VTModel *canvas = graphic ? graphic->model() : nullptr;
        if (!magnetic || !canvas)
            continue;
        const std::shared_ptr<CanvasAppearanceSettings> settings = canvas->appearanceSettings();
        if (settings)
            magnetic->setMagnets(magnetic->magnetsWithTag(settings->defaultMagnetSet()));
    }
}

GraphicList CanvasAppearanceViewModel::selectedMagneticGraphics() const
{
    // Without a window or a selection the result is an empty list, which also disables the
    // palette's command for the selected shapes.
    VTSelection *selection = viewModel() ? viewModel()->currentSelection() : nullptr;
    return selection ? magneticAmong(selection->selectedGraphics()) : GraphicList();
}

GraphicList CanvasAppearanceViewModel::magneticGraphics(const VTModel &canvas)
{
    return magneticAmong(canvas.graphics());
}

void CanvasAppearanceViewModel::applyDefaultMagnetsToSelectedCanvases()
{
    if (!viewModel() || viewModel()->readOnly())
        return;
    // Locked graphics and those on hidden or locked layers are left out by magneticGraphics(),
    // since applyDefaultMagnets() does not test for them.
    performEdit([this] {
        for (const VTModelPtr &canvas : inspectedModels())
            if (canvas)
                applyDefaultMagnets(magneticGraphics(*canvas));
    });
}

void CanvasAppearanceViewModel::applyDefaultMagnetsToSelection()
{
    if (!viewModel() || viewModel()->readOnly())
        return;
    performEdit([this] { applyDefaultMagnets(selectedMagneticGraphics()); });
}
