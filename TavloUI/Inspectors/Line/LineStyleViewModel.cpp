/*
 * Gives the line palette cells and switches that read the inspected lines and write to the
 * editable ones. A cell pairs a reader of the line style with a builder that returns a changed
 * style, which changeLineStyle() stores back on the graphic. updatePalette() must run to bring the
 * kept lists and the cells up to date, and it tells observers last. The options that are not cells
 * wrap their writes in performEdit().
 */
#include "LineStyleViewModel.h"

#include <TavloUI/Inspectors/InspectedNumbers.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/VTMagneticGraphic.h>
#include <TavloShapes/Shapes/LineEnd.h>
#include <TavloShapes/Styles/LineStyleElement.h>

#include <Vanta/CachedDowncast.h>

#include <algorithm>

namespace {

/// Stores the line style `change` makes of the graphic's current one.
template<typename Change>
void changeLineStyle(Graphic &graphic, Change change)
{
    // The current style is only read; `change` returns another one to store. The graphic must have
    // a line style, since it is dereferenced untested.
    graphic.setLineStyle(change(*graphic.lineStyle()));
}

/// Whether `index` names no end or an entry of the current end list.
bool isArrowIndex(int index)
{
    // The upper bound is inclusive because 0 is taken by "no end": with three ends in the list, 0
    // to 3 pass and 4 is refused.
    return index >= 0 && size_t(index) <= LineEnd::allLineEnds().size();
}

/// The end an arrow index stands for; writes of indexes past the list are dropped before.
std::shared_ptr<const LineEnd> lineEndAt(int index)
{
    // The index goes in unshifted, matching what arrowIndex() gets from indexOfLineEnd().
    return index == 0 ? nullptr : LineEnd::lineEndAtIndex(index);
}

using ArrowBuilder = std::shared_ptr<const LineStyleElement> (LineStyleElement::*)(const std::shared_ptr<const LineEnd> &) const;

ViewModelInspectedValue<Graphic, int> arrowValue(const std::shared_ptr<const LineEnd> &(LineStyleElement::*reader)() const,
                                                 ArrowBuilder builder)
{
    // The head and tail cells differ only in the two member pointers. The getter turns the style's
    // end into an index and the setter turns it back, so pickers deal only in numbers.
    return ViewModelInspectedValue<Graphic, int>::withValueGetter(
        [reader](Graphic &g) { return LineStyleViewModel::arrowIndex(((*g.lineStyle()).*reader)().get()); },
        [builder](Graphic &g, const int &index) {
            if (isArrowIndex(index))
                changeLineStyle(g, [&](const LineStyleElement &s) { return (s.*builder)(lineEndAt(index)); });
        });
}

/// A cell over one attribute of the line style; `accepts` refuses values before they are written.
template<typename Value>
ViewModelInspectedValue<Graphic, Value> lineStyleValue(Value (LineStyleElement::*reader)() const,
                                                       std::shared_ptr<const LineStyleElement> (LineStyleElement::*builder)(Value) const,
                                                       bool (*accepts)(Value) = nullptr)
{
    return ViewModelInspectedValue<Graphic, Value>::withValueGetter(
        [reader](Graphic &g) { return ((*g.lineStyle()).*reader)(); },
        [builder, accepts](Graphic &g, const Value &value) {
            // Without `accepts` every value is written. A refused value leaves the graphic's style
            // untouched, with no error to the caller.
            if (!accepts || accepts(value))
                changeLineStyle(g, [&](const LineStyleElement &s) { return (s.*builder)(value); });
        });
}

} // namespace

// Each reader must be paired with the builder of the same attribute, or a control would show one
// attribute and change another. Only the two scales and the radius have a check here; the arrow
// cells check the index in their own setter.
LineStyleViewModel::LineStyleViewModel(TavloViewModel *viewModel)
    : LineGraphicInspectorViewModel(viewModel),
      m_lineType(lineStyleValue(&LineStyleElement::lineType, &LineStyleElement::styleWithLineType)),
      m_headArrow(arrowValue(&LineStyleElement::headArrow, &LineStyleElement::styleWithHeadArrow)),
      m_tailArrow(arrowValue(&LineStyleElement::tailArrow, &LineStyleElement::styleWithTailArrow)),
      m_headScale(lineStyleValue(&LineStyleElement::headScale, &LineStyleElement::styleWithHeadScale, &InspectedNumbers::isFactor)),
      m_tailScale(lineStyleValue(&LineStyleElement::tailScale, &LineStyleElement::styleWithTailScale, &InspectedNumbers::isFactor)),
      m_linkEndScales(lineStyleValue(&LineStyleElement::linkEndScales, &LineStyleElement::styleWithLinkEndScales)),
      m_cornerRadius(lineStyleValue(&LineStyleElement::cornerRadius, &LineStyleElement::styleWithCornerRadius, &InspectedNumbers::isLength)),
      m_hopType(lineStyleValue(&LineStyleElement::hopType, &LineStyleElement::styleWithHopType))
{
}

int LineStyleViewModel::arrowIndex(const LineEnd *lineEnd)
{
    return lineEnd ? LineEnd::indexOfLineEnd(lineEnd) : 0;
}

GraphicList LineStyleViewModel::inspectedGraphics() const
{
    GraphicList graphics = LineGraphicInspectorViewModel::inspectedGraphics();
    // Filters this function's own list. The cells read the line style of what remains.
    std::erase_if(graphics, [](const GraphicPtr &g) { return !cachedDowncast<const LineGraphic>(g.get()); });
    return graphics;
}

void LineStyleViewModel::updatePalette()
{
    LineGraphicInspectorViewModel::updatePalette();
    GraphicList graphics = inspectedGraphics();
    // Both lists are replaced together, and only when the graphics themselves differ. A changed
    // style on the same graphics keeps the lists, so the cells below are updated either way.
    if (graphics != m_graphics) {
        m_graphics = std::move(graphics);
        m_lineGraphics.clear();
        for (const GraphicPtr &graphic : m_graphics)
            if (auto line = cachedPointerCast<LineGraphic>(graphic))
                m_lineGraphics.push_back(std::move(line));
    }
    m_lineType.update(m_graphics, *this);
    m_headArrow.update(m_graphics, *this);
    m_tailArrow.update(m_graphics, *this);
    m_headScale.update(m_graphics, *this);
    m_tailScale.update(m_graphics, *this);
    m_linkEndScales.update(m_graphics, *this);
    m_cornerRadius.update(m_graphics, *this);
    m_hopType.update(m_graphics, *this);
    // Last, so that observers read cells and lists that are already up to date.
    didRefresh();
}

void LineStyleViewModel::reverseLines()
{
    const GraphicList editable = editableGraphics();
    // All or nothing: two lines and one other graphic reverse nothing. The test also makes the
    // static_cast below valid. An empty list passes and the loop then does nothing.
    if (!std::all_of(editable.begin(), editable.end(), [](const GraphicPtr &g) { return cachedDowncast<LineGraphic>(g.get()); }))
        return;
    // The closure borrows the local list, so it has to run before this function returns.
    performEdit([&editable] {
        for (const GraphicPtr &graphic : editable)
            static_cast<LineGraphic &>(*graphic).reverseLine();
    });
}

std::vector<std::shared_ptr<LineGraphic>> LineStyleViewModel::editableLines() const
{
    // Unlike reverseLines(), this skips graphics that are not lines and keeps the rest. It asks
    // for the editable graphics on each call rather than using the lists kept by updatePalette().
    std::vector<std::shared_ptr<LineGraphic>> lines;
    for (const GraphicPtr &graphic : editableGraphics())
        if (auto line = cachedPointerCast<LineGraphic>(graphic))
            lines.push_back(std::move(line));
    return lines;
}

MultipleValues<bool> LineStyleViewModel::allowConnections() const
{
    // Reads from the wider graphic list, not m_lineGraphics, as the setter also serves magnetic
    // graphics.
    return MultipleValues<bool>(current(m_graphics), [](const GraphicPtr &graphic) { return std::optional(graphic->allowConnections()); });
}

void LineStyleViewModel::setAllowConnections(bool allow)
{
    performEdit([this, allow] {
        for (const GraphicPtr &graphic : editableGraphics()) {
            // The setter is called on the concrete type, hence the two casts. A graphic of neither
            // kind is passed over.
            if (auto *line = cachedDowncast<LineGraphic>(graphic.get()))
                line->setAllowConnections(allow);
            else if (auto *magnetic = cachedDowncast<VTMagneticGraphic>(graphic.get()))
                magnetic->setAllowConnections(allow);
        }
    });
}

MultipleValues<bool> LineStyleViewModel::labelsClipDrawing() const
{
    return MultipleValues<bool>(current(m_lineGraphics), [](const auto &line) { return std::optional(line->labelsClipDrawing()); });
}

void LineStyleViewModel::setLabelsClipDrawing(bool clip)
{
    // One performEdit() spans the loop, so the lines change within a single edit.
    performEdit([this, clip] {
        for (const auto &line : editableLines())
            line->setLabelsClipDrawing(clip);
    });
}

MultipleValues<bool> LineStyleViewModel::useLegacyRouting() const
{
    return MultipleValues<bool>(current(m_lineGraphics), [](const auto &line) { return std::optional(line->lineStyle()->legacyStyle()); });
}

void LineStyleViewModel::setUseLegacyRouting(bool legacy)
{
    performEdit([this, legacy] {
        // Legacy routing is part of the line style, so it is changed by building a new style,
        // whereas label clipping is set on the line itself.
        for (const auto &line : editableLines())
            changeLineStyle(*line, [legacy](const LineStyleElement &s) { return s.styleWithLegacyStyle(legacy); });
    });
}
