#include "InspectorViewModels.h"

#include "TavloViewModel.h"
#include "WindowControllerInterface.h"

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StyleEnums.h>


namespace {

bool hasGradientFill(const Graphic &graphic)
{
    const auto fill = graphic.fillStyle();
    return fill && (fill->fillType() == VTFillType::RadialGradient || fill->fillType() == VTFillType::Gradient);
}

} // namespace

GraphicList FillStyleViewModel::gradientCenterGraphics() const
{
    GraphicList graphics;
    for (const GraphicPtr &graphic : inspectedGraphics())
        if (hasGradientFill(*graphic) && !graphic->isLocked())
            graphics.push_back(graphic);
    return graphics;
}

std::optional<bool> FillStyleViewModel::linearGradient() const
{
    std::optional<bool> linear;
    for (const GraphicPtr &graphic : inspectedGraphics()) {
        const auto fill = graphic->fillStyle();
        if (!fill || fill->fillType() != VTFillType::Gradient)
            return std::nullopt;
        if (linear && *linear != fill->linearGradientType())
            return std::nullopt;
        linear = fill->linearGradientType();
    }
    return linear;
}

void FillStyleViewModel::updatePalette()
{
    m_updatingPalette = true;
    CanvasGraphicInspectorViewModel::updatePalette();
    // Whether the canvas's handle edits these graphics, as far as the window can say.
    WindowControllerInterface *window = viewModel() ? viewModel()->tavloWindowController() : nullptr;
    if (window) {
        const GraphicList graphics = gradientCenterGraphics();
        m_centeringGradient.set(!graphics.empty() && graphics.front().get() == window->centerGradientTarget());
    }
    m_updatingPalette = false;
    didRefresh();
}

void FillStyleViewModel::setIsCenteringGradient(bool centering)
{
    m_centeringGradient.set(centering);
    WindowControllerInterface *window = viewModel() ? viewModel()->tavloWindowController() : nullptr;
    if (m_updatingPalette || !window)
        return;
    const GraphicList graphics = gradientCenterGraphics();
    if (centering && !graphics.empty())
        window->centerGradientWithTarget(graphics.front(), graphics);
    else
        window->clearCenteringGradient();
}

void FillStyleViewModel::resetGradientCenter()
{
    for (const GraphicPtr &graphic : gradientCenterGraphics())
        if (const auto fill = graphic->fillStyle())
            graphic->setFillStyle(fill->styleWithGradientCenter(QPointF(0, 0)));
}

MultipleValues<VTColor> FillStyleViewModel::solidFillColor() const
{
    return MultipleValues<VTColor>(
        inspectedGraphics(),
        [](const GraphicPtr &graphic) -> std::optional<VTColor> {
            const auto fill = graphic ? graphic->fillStyle() : nullptr;
            if (!fill)
                return std::nullopt;
            return fill->draws() ? fill->firstSwatchColor() : VTColor::srgb(0, 0, 0, 0);
        },
        MultipleValuesGathering::CollectAllValues);
}

void FillStyleViewModel::setSolidFillColor(const VTColor &color)
{
    for (const GraphicPtr &graphic : editableGraphics()) {
        if (!graphic || graphic->isLocked())
            continue;
        auto fill = graphic->fillStyle();
        if (!fill)
            continue;
        VTColor chosen = color;
        if (!fill->draws()) {
            fill = fill->styleWithDraws(true)->styleWithFillType(VTFillType::Solid);
            if (chosen.alphaComponent() == 0)
                chosen = chosen.colorWithAlphaComponent(1.0);
        }
        graphic->setFillStyle(fill->styleWithFirstSwatchColor(chosen));
    }
}

void FillStyleViewModel::clearFill()
{
    for (const GraphicPtr &graphic : editableGraphics())
        if (dynamic_cast<SolidGraphic *>(graphic.get()))
            if (const auto fill = graphic->fillStyle())
                graphic->setFillStyle(fill->styleWithDraws(false));
}
