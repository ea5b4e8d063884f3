#include "InspectorPalettes.h"

#include "Autoresizing/AutoresizingPalette.h"
#include "CanvasInspectorPalettes.h"
#include "FillPalette.h"
#include "Geometry/GeometryPalette.h"
#include "Shape/ShapePalette.h"

namespace InspectorPalettes {

void registerContent()
{
    AutoresizingPalette::registerContent();
    CanvasInspectorPalettes::registerContent();
    FillPalette::registerContent();
    GeometryPalette::registerContent();
    ShapePalette::registerContent();
}

} // namespace InspectorPalettes
