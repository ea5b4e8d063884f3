#include "ReferenceViewModel.h"

#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Graphics/GraphicDescription.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/GraphicReferenceContext.h>
#include <TavloShapes/TextStyles/VSStyle.h>
#include <Vanta/CachedDowncast.h>

#include <algorithm>

namespace {

QString nameOf(const Graphic &graphic)
{
    return graphic.graphicName().isEmpty() ? GraphicDescription::shortHumanReadableDescription(graphic) : graphic.graphicName();
}

/// The attributes of `mask`, sorted by name (cases of one name in case order).
std::vector<StyleOverride> sortedByName(StyleOverrideMask mask)
{
    std::vector<StyleOverride> attributes = StyleOverrides::customStyles(mask);
    std::stable_sort(attributes.begin(), attributes.end(),
                     [](StyleOverride a, StyleOverride b) { return StyleOverrides::name(a) < StyleOverrides::name(b); });
    return attributes;
}

/// Makes `graphic` take `attribute` from its reference again, when its class has it.
void inheritAttribute(Graphic &graphic, StyleOverride attribute)
{
    switch (attribute) {
    case StyleOverride::TextStyle:
        if (cachedDowncast<SolidGraphic>(&graphic))
            if (const auto style = graphic.textStyle())
                style->removeLocallyDefinedAttributes(true);
        return;
    case StyleOverride::Image:
    case StyleOverride::TextContents:
        if (!cachedDowncast<SolidGraphic>(&graphic))
            return;
        break;
    case StyleOverride::Shape:
    case StyleOverride::Rotation:
        if (!cachedDowncast<ShapedGraphic>(&graphic))
            return;
        break;
    case StyleOverride::Magnets:
        if (!cachedDowncast<VTMagneticGraphic>(&graphic))
            return;
        break;
    case StyleOverride::Retained:
        return;
    case StyleOverride::Line:
    case StyleOverride::LineSecondary:
        // The line style stands on two bits; both go.
        graphic.setStyleOverrides(graphic.styleOverrides() & ~StyleOverrides::line);
        return;
    case StyleOverride::Fill:
    case StyleOverride::Stroke:
    case StyleOverride::Shadow:
    case StyleOverride::TextPosition:
        break;
    }
    graphic.setInherits(attribute, true);
}

} // namespace

void ReferenceViewModel::updatePalette()
{
    InspectorViewModel::updatePalette();
    const GraphicList graphics = inspectedGraphics();
    if (graphics.empty()) {
        didRefresh();
        return;
    }
    m_cachedTitle = nameOf(*graphics.front());
    m_cachedOverriddenAttributes = graphics.front()->styleOverrides() & StyleOverrides::allCasesSet;
    for (auto it = graphics.begin() + 1; it != graphics.end() && m_cachedTitle; ++it)
        if (nameOf(**it) != *m_cachedTitle)
            m_cachedTitle.reset();
    didRefresh();
}

void ReferenceViewModel::setTitle(const QString &title)
{
    performEdit([&] {
        for (const GraphicPtr &graphic : editableGraphics())
            if (graphic->isReference())
                graphic->setGraphicName(title);
    });
}

std::vector<StyleOverride> ReferenceViewModel::overriddenAttributes() const
{
    return sortedByName(current(m_cachedOverriddenAttributes).value_or(0));
}

std::vector<StyleOverride> ReferenceViewModel::inheritedAttributes() const
{
    return sortedByName(StyleOverrides::allCasesSet & ~current(m_cachedOverriddenAttributes).value_or(0));
}

void ReferenceViewModel::resetOverride(StyleOverride attribute)
{
    const GraphicList graphics = editableGraphics();
    const VTModelPtr displayTheme = viewModel() ? viewModel()->displayTheme.get().lock() : nullptr;
    auto reset = [&] {
        for (const GraphicPtr &graphic : graphics) {
            inheritAttribute(*graphic, attribute);
            VTModel *canvas = graphic->model();
            if (!canvas)
                continue;
            // Graphics of the reference canvas follow the theme the window shows.
            VTPortfolio *portfolio = canvas->portfolio();
            const bool onReferenceCanvas = portfolio && portfolio->referenceGraphicsModel().get() == canvas;
            if (const VTModelPtr theme = onReferenceCanvas ? displayTheme : canvas->theme())
                theme->applyToGraphic(*graphic);
        }
    };
    performEdit([&] { GraphicReferenceContext::performWithoutInheritanceUpdates(reset); });
}

void ReferenceViewModel::resetInheritance()
{
    performEdit([this] {
        for (const GraphicPtr &graphic : editableGraphics())
            if (graphic->isReferenceInstance())
                graphic->resetInheritance();
    });
}

void ReferenceViewModel::breakReferenceLink()
{
    performEdit([this] {
        for (const GraphicPtr &graphic : editableGraphics())
            if (graphic->isReferenceInstance())
                graphic->breakReferenceGraphicLink();
    });
}

void ReferenceViewModel::editReferenceGraphic()
{
    WindowControllerInterface *controller = viewModel() ? viewModel()->tavloWindowController() : nullptr;
    if (!controller)
        return;
    for (const GraphicPtr &graphic : inspectedGraphics()) {
        if (GraphicPtr reference = graphic->isReferenceInstance() ? graphic->referenceGraphic() : nullptr) {
            controller->editReferenceGraphic(reference);
            return;
        }
    }
}

void ReferenceViewModel::updateReferenceFromInstance()
{
    WindowControllerInterface *controller = viewModel() ? viewModel()->tavloWindowController() : nullptr;
    const GraphicList graphics = inspectedGraphics();
    if (controller && std::any_of(graphics.begin(), graphics.end(), [](const GraphicPtr &g) { return g->isReferenceInstance(); }))
        controller->updateReferenceFromSelectedInstance();
}
