#include "InspectorPalettes.h"

#include "CanvasInspectorPalettes.h"
#include "FillPalette.h"
#include "Geometry/GeometryPalette.h"

namespace InspectorPalettes {

void registerContent()
{
    CanvasInspectorPalettes::registerContent();
    FillPalette::registerContent();
    GeometryPalette::registerContent();
}

} // namespace InspectorPalettes
