#include "SmartPaletteDisplays.h"

#include <TavloUI/Inspectors/Themes/ThemeViewModel.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/CachedDowncast.h>

#include <algorithm>

using Kind = SmartPaletteDisplay::Kind;

SmartPaletteGraphic SmartPaletteGraphic::of(const Graphic &graphic)
{
    return {graphic.layer() && graphic.layer()->isArtboardLayer(), graphic.isLineLabel(),
            cachedDowncast<const LineGraphic>(&graphic) != nullptr, cachedDowncast<const ShapedGraphic>(&graphic) != nullptr};
}

bool SmartPalettes::contains(const SmartPaletteDisplays &displays, const SmartPaletteDisplay &display)
{
    return std::find(displays.begin(), displays.end(), display) != displays.end();
}

SmartPaletteDisplays SmartPalettes::displays(const SmartPaletteState &state)
{
    if (!state.themeStyleGraphics.empty()) {
        const SmartPaletteGraphic &style = state.themeStyleGraphics.front();
        return {{style.isLineLabel ? Kind::label : style.isLine ? Kind::line : Kind::shape}};
    }
    const auto &graphics = state.selectedGraphics;
    if (state.hasSelection && state.hasSelectedKnobs) {
        if (std::all_of(graphics.begin(), graphics.end(), [](const SmartPaletteGraphic &g) { return g.isLine; }))
            return {{Kind::line}, {Kind::point}};
        if (std::all_of(graphics.begin(), graphics.end(), [](const SmartPaletteGraphic &g) { return g.isShaped; }))
            return {{Kind::shape}, {Kind::point}};
        return {{Kind::point}};
    }
    if (state.editingText)
        return {{Kind::text}};
    if (state.hasSelection && !graphics.empty()) {
        SmartPaletteDisplays found;
        for (const SmartPaletteGraphic &graphic : graphics) {
            const SmartPaletteDisplay display{graphic.onArtboardLayer ? Kind::artboard
                                              : graphic.isLineLabel   ? Kind::label
                                              : graphic.isLine        ? Kind::line
                                                                      : Kind::shape};
            if (!contains(found, display))
                found.push_back(display);
        }
        return found;
    }
    if (state.hasSelection && state.hasSelectedGuides)
        return {{Kind::guide}};
    return {SmartPaletteDisplay::tool(state.currentToolType)};
}

SmartPaletteState SmartPalettes::stateOf(const TavloViewModel &viewModel)
{
    SmartPaletteState state;
    // While the inspectors show the theme editor's style graphics, its selected style decides.
    if (viewModel.inspectorSource() == GraphicInspectorSource::ThemeEditor)
        if (const std::shared_ptr<ThemeViewModel> theme = viewModel.themeViewModel.get())
            for (const GraphicPtr &graphic : theme->selectedStyleGraphics())
                if (graphic)
                    state.themeStyleGraphics.push_back(SmartPaletteGraphic::of(*graphic));
    if (const VTSelection *selection = viewModel.currentSelection()) {
        state.hasSelection = true;
        for (const GraphicPtr &graphic : selection->selectedGraphics())
            if (graphic)
                state.selectedGraphics.push_back(SmartPaletteGraphic::of(*graphic));
        state.hasSelectedKnobs = !selection->selectedKnobs().empty();
        state.hasSelectedGuides = !selection->selectedGuides().empty();
    }
    if (const WindowControllerInterface *controller = viewModel.tavloWindowController())
        state.editingText = controller->editingGraphic() != nullptr;
    state.currentToolType = viewModel.currentToolType();
    return state;
}

SmartPaletteDisplays smartPaletteDisplays(const TavloViewModel &viewModel)
{
    return SmartPalettes::displays(SmartPalettes::stateOf(viewModel));
}
