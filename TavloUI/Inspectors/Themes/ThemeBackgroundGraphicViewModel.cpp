/*
 * Reads and writes one colour across the background graphics of the inspected canvases' themes.
 * The two lambdas given to the inspected value each work on a single graphic. updatePalette()
 * feeds them the gathered list, and editableObjects() offers the same graphics for writing.
 */
#include "ThemeBackgroundGraphicViewModel.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Styles/FillStyleElement.h>

ThemeBackgroundGraphicViewModel::ThemeBackgroundGraphicViewModel(TavloViewModel *viewModel)
    : GraphicInspectorViewModel(viewModel),
      m_canvasFillColor(
          [](Graphic &graphic) -> std::optional<VTColor> {
              const auto fill = graphic.fillStyle();
              if (!fill || !fill->draws())
                  return VTColor::clearColor();
              return fill->firstSwatchColor();
          },
          [](Graphic &graphic, const VTColor &color) {
              const auto fill = graphic.fillStyle();
              if (!fill || !fill->draws())
                  return;
              // styleWithFirstSwatchColor() can give a null result, and the graphic then keeps the
              // fill it has.
              if (auto changed = fill->styleWithFirstSwatchColor(color))
                  graphic.setFillStyle(std::move(changed));
          })
{
}

GraphicList ThemeBackgroundGraphicViewModel::backgroundGraphics() const
{
    GraphicList backgrounds;
    // A null canvas, a canvas without a theme and a theme without a background graphic are passed
    // over, so the result can be shorter than the list of inspected canvases.
    for (const VTModelPtr &canvas : inspectedModels())
        if (const VTModelPtr theme = canvas ? canvas->theme() : nullptr)
            if (GraphicPtr background = theme->canvasBackgroundGraphic())
                backgrounds.push_back(std::move(background));
    return backgrounds;
}

void ThemeBackgroundGraphicViewModel::updatePalette()
{
    m_canvasFillColor.update(backgroundGraphics(), *this);
    didRefresh();
}

std::vector<InspectedObject> ThemeBackgroundGraphicViewModel::editableObjects() const
{
    std::vector<InspectedObject> objects;
    if (!viewModel() || viewModel()->readOnly())
        return objects;
    for (const GraphicPtr &graphic : backgroundGraphics())
        objects.emplace_back(graphic);
    return objects;
}
