#include "InspectorPalettes.h"

#include "FillPalette.h"
#include "Geometry/GeometryPalette.h"

namespace InspectorPalettes {

void registerContent()
{
    FillPalette::registerContent();
    GeometryPalette::registerContent();
}

} // namespace InspectorPalettes
