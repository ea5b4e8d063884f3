/*
 * Names a graphic by testing its runtime type, where the first match wins and "Graphic" is the
 * fallback.
 */
#include "GraphicDescription.h"

#include "Group.h"
#include "LineGraphic.h"
#include "ShapedGraphic.h"
#include "TableGroup.h"

#include <TavloShapes/Shapes/Shape.h>

#include <QtCore/QCoreApplication>

namespace GraphicDescription {

QString shortHumanReadableDescription(const Graphic &graphic)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("GraphicDescription", text); };
    // A ShapedGraphic whose shape is null falls through to the tests below.
    if (const auto *shaped = dynamic_cast<const ShapedGraphic *>(&graphic); shaped && shaped->shape())
        return shaped->shape()->shortHumanReadableDescription();
    if (dynamic_cast<const LineGraphic *>(&graphic))
        return tr("Line");
    // Tested ahead of Group, so a table that is also a Group still reads "Table".
    if (dynamic_cast<const TableGroup *>(&graphic))
        return tr("Table");
    if (dynamic_cast<const Group *>(&graphic))
        return tr("Group");
    return tr("Graphic");
}

} // namespace GraphicDescription
