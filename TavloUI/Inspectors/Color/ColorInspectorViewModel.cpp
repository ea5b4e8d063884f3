/*
 * Gathers the fill, stroke and text colours of the editable graphics, merges them into one,
 * several or no colour, and writes a chosen colour back. The helpers at the top decide which
 * graphics take part and which colour of a fill counts, and the reading and writing halves of the
 * two inspected values are built on them. updatePalette collects the elements and works out what
 * the selection is about, and the getters then answer from that. Text goes through the text style
 * view model, which may be null. Two settings exist side by side: the display mode, set from
 * outside, and the one derived from the selection, which clearColor follows.
 */
#include "ColorInspectorViewModel.h"

#include <TavloUI/Inspectors/Fill/FillStyleViewModel.h>
#include <TavloUI/Inspectors/Stroke/StrokeStyleViewModel.h>
#include <TavloUI/Inspectors/TextStyle/TextStyleViewModel.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <Vanta/CachedDowncast.h>

#include <QtCore/QDebug>
#include <QtCore/QLoggingCategory>

#include <algorithm>

namespace {

// The threshold is warning, so the debug message of unknownBehavior shows only when debug output
// is enabled for this category.
Q_LOGGING_CATEGORY(colorInspectorLog, "vantatavlo.inspectors.color", QtWarningMsg)

using Colors = MultipleValues<VTColor>;

/// Stipple, squiggle and marker fills show their pattern colour.
bool usesPatternColor(VTFillType type)
{
    return type == VTFillType::Stipple || type == VTFillType::Squiggle || type == VTFillType::Marker;
}

VTColor colorOfFill(const FillStyleElement &fill)
{
    return usesPatternColor(fill.fillType()) ? fill.firstSwatchColor() : fill.color();
}

// Must branch on the same test as colorOfFill. Otherwise a colour written to a stipple fill would
// land in one place and be read back from another.
std::shared_ptr<const FillStyleElement> fillWithColor(const FillStyleElement &fill, const VTColor &color)
{
    return usesPatternColor(fill.fillType()) ? fill.styleWithFirstSwatchColor(color) : fill.styleWithColor(color);
}

bool onArtboard(const Graphic &graphic)
{
    // A graphic without a layer counts as off the artboard, so inspectedFill tests for the layer
    // separately.
    return graphic.layer() && graphic.layer()->isArtboardLayer();
}

bool isStroked(const Graphic &graphic)
{
    return cachedDowncast<const SolidGraphic>(&graphic) || cachedDowncast<const LineGraphic>(&graphic);
}

/// The fill the colour inspector reads of `g`: solid graphics off the artboard.
std::optional<ColorInspectorViewModel::FillElement> inspectedFill(Graphic &g)
{
    // An empty optional means the graphic takes no part. That differs from a null element, which
    // is a graphic that takes part but has no fill style.
    if (!g.layer() || onArtboard(g) || !cachedDowncast<SolidGraphic>(&g))
        return std::nullopt;
    return g.fillStyle();
}

std::optional<ColorInspectorViewModel::StrokeElement> inspectedStroke(Graphic &g)
{
    // Strokes on artboard layers are included, unlike fills.
    if (!g.layer() || !isStroked(g))
        return std::nullopt;
    return g.strokeStyle();
}

/// The element of the first graphic, in selection order, that has one.
template<typename Element, typename Read>
std::optional<Element> firstInOrder(const GraphicList &graphics, Read read)
{
    // Null entries and groups are skipped. An optional that holds a null element still ends the
    // search, which is why displayColor checks both the optional and the pointer inside it.
    for (const GraphicPtr &graphic : graphics)
        if (graphic && !cachedDowncast<const Group>(graphic.get()))
            if (std::optional<Element> element = read(*graphic))
                return element;
    return std::nullopt;
}

/// The drawing fill turned on with `color`.
void fillGraphic(Graphic &graphic, const VTColor &color)
{
    // Starts from the graphic's own fill, so a picked colour is applied to the style it already
    // has. A graphic with no fill style is left alone.
    auto fill = graphic.fillStyle();
    if (!fill)
        return;
    // Draw flag and colour are both put into the new element before the one call that sets it, so
    // the graphic receives a single style change.
    if (!fill->draws())
        fill = fill->styleWithDraws(true);
    graphic.setFillStyle(fillWithColor(*fill, color));
}

void strokeGraphic(Graphic &graphic, const VTColor &color)
{
    auto stroke = graphic.strokeStyle();
    if (!stroke)
        return;
    if (!stroke->draws())
        stroke = stroke->styleWithDraws(true);
    graphic.setStrokeStyle(stroke->styleWithColor(color));
}

/// The colours of the elements that draw, each as `colorOf` reads it, as one value.
template<typename Elements, typename ColorOf>
Colors drawnColors(const std::optional<Elements> &elements, ColorOf colorOf)
{
    // A set, so equal colours count once: fills of red, red and a blue that does not draw leave
    // just red. With nothing drawn the set stays empty.
    Colors::Set colors;
    if (elements)
        for (const auto &element : *elements)
            if (element && element->draws())
                colors.insert(colorOf(*element));
    return Colors(std::move(colors));
}

/// A colour mode that an operation does not handle.
void unknownBehavior()
{
    qCDebug(colorInspectorLog).noquote() << "unknown behavior";
}

/// Whether `mode` names a style to turn on or off (fill or stroke); says so when it does not.
bool namesStyle(ColorDisplaySetting mode)
{
    if (mode == ColorDisplaySetting::fill || mode == ColorDisplaySetting::stroke)
        return true;
    unknownBehavior();
    return false;
}

} // namespace

StyleTypeMask colorListPurpose(ColorDisplaySetting setting)
{
    switch (setting) {
    case ColorDisplaySetting::fill:
        return StyleType::Fill;
    case ColorDisplaySetting::stroke:
        return StyleType::Stroke;
    case ColorDisplaySetting::text:
        return StyleType::Font;
    case ColorDisplaySetting::custom:
        // Custom has no list of its own and falls through to every kind.
        break;
    }
    return StyleType::All;
}

// Each inspected value gets a reader, used when gathering, and a writer, called with a graphic and
// the element to apply. The writers repeat the type tests of the readers, because they can be
// handed graphics that do not qualify.
ColorInspectorViewModel::ColorInspectorViewModel(TavloViewModel *viewModel, std::shared_ptr<TextStyleViewModel> textStyleViewModel)
    : GraphicInspectorViewModel(viewModel), m_textStyleViewModel(std::move(textStyleViewModel)),
      m_fillColor(
          inspectedFill,
          [](Graphic &g, const FillElement &element) {
              // The element only carries a colour here; its type and draw flag are ignored.
              // setColorFor relies on this when it sends a default element in the picked colour.
              if (element && cachedDowncast<SolidGraphic>(&g) && !onArtboard(g))
                  fillGraphic(g, element->color());
          }),
      m_strokeColor(
          inspectedStroke,
          [](Graphic &g, const StrokeElement &element) {
              if (element && isStroked(g))
                  strokeGraphic(g, element->color());
          })
{
}

void ColorInspectorViewModel::setDisplayMode(ColorDisplaySetting mode)
{
    m_displayMode.set(mode);
    // The mode is stored first, so whoever is told of the refresh already reads the colour of the
    // new mode.
    updatePalette();
}

void ColorInspectorViewModel::updatePalette()
{
    GraphicInspectorViewModel::updatePalette();
    // One list of editable graphics serves the group filter and both gatherings below, so they
    // agree on what is selected.
    const GraphicList editable = editableGraphics();
    m_nonGroupGraphics.clear();
    for (const GraphicPtr &graphic : editable)
        if (!cachedDowncast<const Group>(graphic.get()))
            m_nonGroupGraphics.push_back(graphic);
    // Fill stands when there is no view model. An open text editor is tested first and wins over
    // the graphics. std::all_of is true for an empty list, which is how an empty selection comes
    // out as stroke; a line together with a rectangle gives fill.
    ColorDisplaySetting setting = ColorDisplaySetting::fill;
    if (viewModel()) {
        WindowControllerInterface *window = viewModel()->tavloWindowController();
        if (window && window->isCanvasEditingText())
            setting = ColorDisplaySetting::text;
        else if (std::all_of(m_nonGroupGraphics.begin(), m_nonGroupGraphics.end(),
                             [](const GraphicPtr &g) { return cachedDowncast<const LineGraphic>(g.get()) != nullptr; }))
            setting = ColorDisplaySetting::stroke;
    }
    m_settingFromSelection.set(setting);
    m_fillColor.update(editable, *this, MultipleValuesGathering::CollectAllValues);
    m_strokeColor.update(editable, *this, MultipleValuesGathering::CollectAllValues);
    // Comes last, so observers find the setting, the graphics and both inspected values already up
    // to date.
    didRefresh();
}

Colors ColorInspectorViewModel::displayColor() const
{
    switch (displayMode()) {
    // A mixed selection shows the colour of its first graphic in selection order, of the
    // graphics the last refresh found (each control of the palette asks for it).
    case ColorDisplaySetting::fill: {
        // Only the first graphic that takes part decides. If its fill is off and the next one is
        // red, this shows none, while color() and colorFor() give red.
        const auto first = firstInOrder<FillElement>(nonGroupGraphics(), inspectedFill);
        return first && *first && (*first)->draws() ? Colors::one(colorOfFill(**first)) : Colors::none();
    }
    case ColorDisplaySetting::stroke: {
        const auto first = firstInOrder<StrokeElement>(nonGroupGraphics(), inspectedStroke);
        return first && *first && (*first)->draws() ? Colors::one((*first)->color()) : Colors::none();
    }
    case ColorDisplaySetting::text: {
        if (!m_textStyleViewModel)
            return Colors::none();
        const std::optional<VTColor> first = m_textStyleViewModel->firstFontColor();
        return first ? Colors::one(*first) : Colors::none();
    }
    case ColorDisplaySetting::custom:
        break;
    }
    return Colors::none();
}

Colors ColorInspectorViewModel::color() const
{
    switch (displayMode()) {
    case ColorDisplaySetting::fill: {
        // Three states are told apart: no single value at all, a single null element, and a single
        // element that may or may not draw. Only one that draws is answered directly.
        const std::optional<FillElement> single = m_fillColor.wrappedValue().singleValue();
        if (single && *single && (*single)->draws())
            return Colors::one(colorOfFill(**single));
        // A single value that does not draw shows none, as an empty set does.
        return drawnColors(m_fillColor.wrappedValue().multipleSet(), [](const FillStyleElement &f) { return f.color(); });
    }
    case ColorDisplaySetting::stroke: {
        const std::optional<StrokeElement> single = m_strokeColor.wrappedValue().singleValue();
        if (single && *single && (*single)->draws())
            return Colors::one((*single)->color());
        return drawnColors(m_strokeColor.wrappedValue().multipleSet(), [](const StrokeStyleElement &s) { return s.color(); });
    }
    case ColorDisplaySetting::text:
        return textColor();
    case ColorDisplaySetting::custom:
        break;
    }
    return Colors::none();
}

void ColorInspectorViewModel::setColor(const Colors &color)
{
    setColorFor(displayMode(), color);
}

void ColorInspectorViewModel::setColorFor(ColorDisplaySetting setting, const Colors &color)
{
    switch (setting) {
    case ColorDisplaySetting::fill:
        // The inspected value deals in elements, so the colour is wrapped in a default one. A
        // mixed or empty colour has no single value and writes nothing.
        if (color.singleValue())
            m_fillColor.setWrappedValue(MultipleValues<FillElement>::one(FillStyleElement::defaultElement()->styleWithColor(*color.singleValue())));
        return;
    case ColorDisplaySetting::stroke:
        if (color.singleValue())
            m_strokeColor.setWrappedValue(
                MultipleValues<StrokeElement>::one(StrokeStyleElement::defaultElement()->styleWithColor(*color.singleValue())));
        return;
    case ColorDisplaySetting::text:
        // The text colour receives the whole value, mixed or empty included, without the
        // single-value test of the other two cases.
        if (m_textStyleViewModel)
            m_textStyleViewModel->fontColor().setWrappedValue(color);
        return;
    case ColorDisplaySetting::custom:
        unknownBehavior();
        return;
    }
}

Colors ColorInspectorViewModel::textColor() const
{
    if (!m_textStyleViewModel)
        return Colors::none();
    const Colors &font = m_textStyleViewModel->fontColor().wrappedValue();
    if (font.isOne())
        return font;
    // The values can be absent or an empty set; both are answered as none.
    const auto all = font.allValues();
    return all && !all->empty() ? Colors(*all) : Colors::none();
}

Colors ColorInspectorViewModel::colorFor(ColorDisplaySetting setting) const
{
    switch (setting) {
    case ColorDisplaySetting::fill:
        // Using all values lets a single fill and a mixed selection take the same path, with
        // pattern fills read by their pattern colour.
        return drawnColors(m_fillColor.wrappedValue().allValues(), colorOfFill);
    case ColorDisplaySetting::stroke:
        return drawnColors(m_strokeColor.wrappedValue().allValues(), [](const StrokeStyleElement &s) { return s.color(); });
    case ColorDisplaySetting::text:
        return textColor();
    case ColorDisplaySetting::custom:
        break;
    }
    return Colors::none();
}

void ColorInspectorViewModel::turnOffColor()
{
    // Read once, so every graphic in the edit below is treated for the same mode.
    const ColorDisplaySetting mode = displayMode();
    if (!namesStyle(mode))
        return;
    // Only the draw flag is cleared. The element is otherwise kept, so the style can be turned on
    // again later.
    performEdit([this, mode] {
        for (const GraphicPtr &graphic : editableGraphics()) {
            if (mode == ColorDisplaySetting::fill && cachedDowncast<SolidGraphic>(graphic.get())) {
                if (const auto fill = graphic->fillStyle())
                    graphic->setFillStyle(fill->styleWithDraws(false));
            } else if (mode == ColorDisplaySetting::stroke && isStroked(*graphic)) {
                if (const auto stroke = graphic->strokeStyle())
                    graphic->setStrokeStyle(stroke->styleWithDraws(false));
            }
        }
    });
}

void ColorInspectorViewModel::forceDisplay(const VTColor &color)
{
    const ColorDisplaySetting mode = displayMode();
    if (!namesStyle(mode))
        return;
    // Calls the helpers directly because the writer of m_fillColor leaves out artboards. The
    // colour is captured by reference, so the callable has to run before this method returns.
    performEdit([this, mode, &color] {
        for (const GraphicPtr &graphic : editableGraphics()) {
            if (mode == ColorDisplaySetting::fill && cachedDowncast<SolidGraphic>(graphic.get()))
                fillGraphic(*graphic, color);
            else if (mode == ColorDisplaySetting::stroke && isStroked(*graphic))
                strokeGraphic(*graphic, color);
        }
    });
}

void ColorInspectorViewModel::clearColor()
{
    TavloViewModel *window = viewModel();
    if (!window)
        return;
    // Follows the selection and not the display mode. With only lines selected and the palette set
    // to fill, this clears the stroke, whereas turnOffColor would find no solid to change. Text
    // has nothing to turn off.
    switch (colorDisplaySettingFromSelection()) {
    case ColorDisplaySetting::fill:
        if (const auto fill = window->fillStyleViewModel.get())
            fill->clearFill();
        break;
    case ColorDisplaySetting::stroke:
        if (const auto stroke = window->strokeStyleViewModel.get())
            stroke->clearStroke();
        break;
    case ColorDisplaySetting::text:
    case ColorDisplaySetting::custom:
        break;
    }
}
