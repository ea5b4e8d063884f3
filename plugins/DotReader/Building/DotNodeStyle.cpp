/*
 * Turns merged DOT attributes into a shaped graphic. makeNode starts from a default circle and
 * hands it to applyAttributes, which can equally update a graphic that already exists. The order
 * there matters: shape and text are set before sizing, because sizing reads the bounds the text
 * produced, and the styles come last since they may call for the text to be cleared. The remaining
 * two functions build graphics straight from ready text.
 */
#include "DotNodeStyle.h"

#include "DotGraphicStyle.h"
#include "DotLabelText.h"
#include "DotShapes.h"

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>

#include <cmath>

namespace DotNodeStyle {

namespace {

/// A size attribute in inches as points, kept within what a canvas can hold.
double sideOf(const DotAttributes &attributes, const char *key, double fallback)
{
    const std::optional<double> inches = attributeNumber(attributes, key);
    // Width 0.75 gives 54 points; zero and negative sizes become 1 point. A missing or unreadable
    // number takes the fallback, which is not clamped.
    return inches ? std::clamp(*inches * 72.0, 1.0, MaximumSide) : fallback;
}

/// Gives the graphic at least the minimum size, or exactly it when the size is fixed.
void applySize(const DotAttributes &attributes, ShapedGraphic &graphic, const QSizeF &minimum)
{
    const std::optional<QString> fixed = attributeText(attributes, "fixedsize");
    if (fixed && (*fixed == u"true" || *fixed == u"1")) {
        graphic.setBounds(QRectF(graphic.bounds().topLeft(), minimum));
        return;
    }
    // Fitting to the text first makes the bounds read next those of the text. With text of 80 by
    // 20 and a minimum of 54 by 36, just the height grows, giving 80 by 36.
    graphic.setTextFlow(VTTextFlow::ResizeToFit, false);
    QRectF bounds = graphic.bounds();
    bool grown = false;
    if (bounds.width() < minimum.width()) {
        bounds.setWidth(minimum.width());
        if (bounds.height() < minimum.height())
            bounds.setHeight(minimum.height());
        grown = true;
    } else if (bounds.height() < minimum.height()) {
        bounds.setHeight(minimum.height());
        grown = true;
    }
    if (grown) {
        // The flow leaves fit-to-text before the larger bounds are set, so the text no longer
        // decides the size.
        graphic.setTextFlow(VTTextFlow::ShowOverflow);
        graphic.setBounds(bounds);
    }
}

/// As wide as high, about the same centre: the proportions of circles and squares.
void makeNaturalSize(ShapedGraphic &graphic)
{
    QRectF bounds = graphic.bounds();
    const double side = std::max(bounds.width(), bounds.height());
    // The centre is saved because setSize keeps the top left corner. Bounds of 80 by 36 at the
    // origin have centre (40, 18) and become 80 by 80 starting at (0, -22).
    const QPointF center = bounds.center();
    bounds.setSize(QSizeF(side, side));
    bounds.moveCenter(center);
    graphic.setTextFlow(VTTextFlow::ShowOverflow);
    graphic.setBounds(bounds);
}

} // namespace

GraphicPtr makeNode(const QString &name, const DotAttributeList &list)
{
    auto graphic = ShapedGraphic::make(QRectF(0, 0, DefaultMinimumWidth, DefaultMinimumHeight), QStringLiteral("Circle"));
    DotGraphicStyle::turnShadowOff(*graphic);
    applyAttributes(list, name, *graphic);
    return graphic;
}

void applyAttributes(const DotAttributeList &list, const QString &name, ShapedGraphic &graphic)
{
    const DotAttributes attributes = combineDictionaries(list);
    // Held until allowNotifications at the end, so an early return added in between would leave
    // the graphic silent.
    graphic.disallowNotifications();

    if (const std::optional<QString> url = attributeText(attributes, "URL"))
        graphic.setLink(std::make_shared<Link>(Link::withURLString(*url)));

    const QString shape = attributeText(attributes, "shape").value_or(QString());
    if (DotShapes::isPlainText(shape)) {
        graphic.setShape(Shape::shapeWithShapeName(QStringLiteral("Rectangle")));
    } else if (const QString modelShape = DotShapes::modelShapeForDotShape(shape); !modelShape.isEmpty()) {
        graphic.setShape(Shape::shapeWithShapeName(modelShape));
        // The flip is a toggle, so the test keeps a second application of the same shape from
        // turning it upright again.
        if (DotShapes::isInverted(shape) && !graphic.isFlippedVertically())
            graphic.flipVertically();
    }

    const QSizeF minimum(sideOf(attributes, "width", DefaultMinimumWidth),
                         sideOf(attributes, "height", DefaultMinimumHeight));

    if (const std::optional<double> rotation = attributeNumber(attributes, "orientation"))
        graphic.setRotation(std::fmod(*rotation, 360.0));

    // An empty label still counts as a label and hides the name; a rank group carries no text, so
    // it falls through to the name.
    const auto label = attributes.constFind(QStringLiteral("label"));
    if (label != attributes.cend() && !label->isRankGroup()) {
        graphic.setTextContents(DotLabelText::label(*label, attributes));
        graphic.setHorizontalAlignment(VTTextHorizontalAlignment::Center);
    } else if (!name.isEmpty()) {
        // A node's default label is its name, in the node's font and colour.
        graphic.setTextContents(DotLabelText::label(DotValue::fromText(name), attributes));
    }

    applySize(attributes, graphic, minimum);
    if (DotShapes::takesNaturalSize(shape))
        makeNaturalSize(graphic);

    // A true result asks for no text, so this must follow the label step, which would otherwise
    // put the text back.
    if (DotGraphicStyle::applyNodeStyles(attributes, shape, graphic))
        graphic.setTextContents(AttributedString());
    graphic.allowNotifications();
}

GraphicPtr makeTextGraphic(const AttributedString &text)
{
    auto graphic = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    DotGraphicStyle::makeFrameless(*graphic);
    graphic->setTextContents(text);
    graphic->setTextFlow(VTTextFlow::ResizeToFit, false);
    return graphic;
}

GraphicPtr makeClusterBackground(const AttributedString &text)
{
    auto graphic = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    graphic->setTextContents(text);
    return graphic;
}

} // namespace DotNodeStyle
