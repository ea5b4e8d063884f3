/*
 * Answers questions about a graphic by trying to see it as a SolidGraphic and reading its text,
 * image or spacing from there. A graphic of another type gives an empty or default answer instead
 * of an error. Only the labels of a line take another way, through the importer.
 */
#include "VisioGraphicQueries.h"

#include "TPVisioXMLImporter.h"

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Text/AttributedString.h>

namespace VisioGraphicQueries {

QString text(const Graphic &graphic)
{
    const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
    return solid ? solid->textContents().plainText() : QString();
}

bool hasImage(const Graphic &graphic)
{
    const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
    return solid && solid->image();
}

QPointF textOffset(const Graphic &graphic)
{
    const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
    return solid ? solid->textOffsetProportionalToGraphicCenter() : QPointF();
}

GraphicList labels(const Graphic &graphic)
{
    return TPVisioXMLImporter::lineLabels(graphic);
}

QStringList fontFamilies(const Graphic &graphic)
{
    // The list is searched before each addition, which keeps the order of first appearance that a
    // set would lose.
    QStringList families;
    if (const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic))
        for (const CharacterRun &run : solid->textContents().characterRuns())
            if (!families.contains(run.value.fontFamily))
                families << run.value.fontFamily;
    return families;
}

QSizeF textPadding(const Graphic &graphic)
{
    const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
    return solid ? QSizeF(solid->paddingAroundTextInModelPoints(), solid->verticalPaddingInModelPoints()) : QSizeF();
}

TextAttributes textAttributesAtStart(const Graphic &graphic)
{
    const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
    // The attributes are asked for at position 0, so empty text is answered with defaults before
    // that.
    if (!solid || solid->textContents().isEmpty())
        return {};
    return {solid->textContents().characterAttributesAt(0), solid->textContents().paragraphAttributesAt(0)};
}

} // namespace VisioGraphicQueries
