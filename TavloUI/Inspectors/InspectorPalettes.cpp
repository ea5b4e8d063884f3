#include "InspectorPalettes.h"

#include "FillPalette.h"
#include "Geometry/GeometryPalette.h"
#include "Shape/ShapePalette.h"

namespace InspectorPalettes {

void registerContent()
{
    FillPalette::registerContent();
    GeometryPalette::registerContent();
    ShapePalette::registerContent();
}

} // namespace InspectorPalettes
