/*
 * Translates the attributes of an edge into changes to an existing line. applyAttributes gathers
 * stroke changes in a local style, and line ends and scales in separate variables, then sets them
 * on the line together at the end; the link and the labels go onto the line at once. Later steps
 * override earlier ones, so their order decides which attribute wins.
 */
#include "DotEdgeStyle.h"

#include "DotColors.h"
#include "DotLabelText.h"
#include "DotLineEnds.h"
#include "DotNodeStyle.h"

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <cmath>

namespace DotEdgeStyle {

namespace {

// Limits a number to the range least to most; an absent attribute stays absent, so the caller
// keeps the current value.
std::optional<double> numberOf(const DotAttributes &attributes, const char *key, double least, double most)
{
    const std::optional<double> value = attributeNumber(attributes, key);
    return value ? std::optional<double>(std::clamp(*value, least, most)) : std::nullopt;
}

} // namespace

GraphicPtr addLabelToLine(LineGraphic &line, double position, const AttributedString &text)
{
    GraphicPtr label = DotNodeStyle::makeTextGraphic(text);
    line.addLabel(label, position, 0.0);
    return label;
}

void applyAttributes(const DotAttributes &attributes, LineGraphic &line)
{
    // Holds notifications back until the matching call at the end, when the line has its final
    // styles; an early return between the two would leave them off.
    line.disallowNotifications();
    std::shared_ptr<const StrokeStyleElement> stroke = line.strokeStyle();

    if (const std::optional<QString> url = attributeText(attributes, "URL"))
        line.setLink(std::make_shared<Link>(Link::withURLString(*url)));

    if (const std::optional<QString> style = attributeText(attributes, "style")) {
        // The whole value must match: "bold,dashed" fits none of the cases and leaves the stroke
        // as it was.
        if (*style == u"bold")
            stroke = stroke->styleWithLineWidth(2.0);
        else if (*style == u"dotted")
            stroke = stroke->styleWithLinePattern(VTStrokeDashType::Dot);
        else if (*style == u"dashed")
            stroke = stroke->styleWithLinePattern(VTStrokeDashType::LongDash);
    }
    // Read after the style, so an explicit width replaces the 2.0 that "bold" sets.
    if (const std::optional<double> width = numberOf(attributes, "width", 0.0, 1000.0))
        stroke = stroke->styleWithLineWidth(*width);

    const auto label = attributes.constFind(QStringLiteral("label"));
    if (label != attributes.cend() && !label->isRankGroup() && !label->text.isEmpty())
        addLabelToLine(line, LabelPosition, DotLabelText::label(*label, attributes));
    // The tail label is handled before the head label; each is added when it has text,
    // independently of the middle label.
    for (const bool isHead : {false, true}) {
        const std::optional<AttributedString> text = DotLabelText::lineLabelForAttributes(attributes, isHead);
        if (text && !text->isEmpty())
            addLabelToLine(line, isHead ? HeadLabelPosition : TailLabelPosition, *text);
    }

    if (const std::optional<QString> color = attributeText(attributes, "color")) {
        // A colour that cannot be read leaves the current stroke colour in place.
        if (const std::optional<VTColor> value = DotColors::colorForValue(*color))
            stroke = stroke->styleWithColor(*value);
    }

    // Starting from the present ends lets an arrow set before this call survive when no attribute
    // mentions it.
    std::shared_ptr<const LineEnd> head = stroke->headArrow();
    std::shared_ptr<const LineEnd> tail = stroke->tailArrow();
    if (const std::optional<QString> dir = attributeText(attributes, "dir")) {
        // Takes the head type first: "back" calls ends(0, 1), which puts type 1 at the tail and
        // type 0 at the head. An unknown direction changes neither end.
        const auto ends = [&](int headType, int tailType) {
            head = LineEnd::lineEndForType(headType);
            tail = LineEnd::lineEndForType(tailType);
        };
        if (*dir == u"forward")
            ends(1, 0);
        else if (*dir == u"back")
            ends(0, 1);
        else if (*dir == u"both")
            ends(1, 1);
        else if (*dir == u"none")
            ends(0, 0);
    }
    // Comes after "dir" so that a named arrow wins for its own end: with "back" and an
    // "arrowhead", the head takes the named shape and the tail keeps type 1.
    if (const std::optional<QString> arrow = attributeText(attributes, "arrowhead"))
        head = DotLineEnds::lineEndForArrowStyle(*arrow);
    if (const std::optional<QString> arrow = attributeText(attributes, "arrowtail"))
        tail = DotLineEnds::lineEndForArrowStyle(*arrow);
    double headScale = stroke->headScale(), tailScale = stroke->tailScale();
    // One size serves both ends; without it each end keeps its own scale.
    if (const std::optional<double> scale = numberOf(attributes, "arrowsize", 0.0, 100.0))
        headScale = tailScale = *scale;
    // The ends live in the line style; a stroke without ends would leave the old ones there.
    line.setLineStyle(line.lineStyle()
                          ->styleWithHeadArrow(head)
                          ->styleWithTailArrow(tail)
                          ->styleWithHeadScale(headScale)
                          ->styleWithTailScale(tailScale));
    line.setStrokeStyle(stroke->styleWithoutLineEnds());
    line.allowNotifications();
}

} // namespace DotEdgeStyle
