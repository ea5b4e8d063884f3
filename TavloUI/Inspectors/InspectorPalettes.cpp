#include "InspectorPalettes.h"

#include "Autoresizing/AutoresizingPalette.h"
#include "CanvasInspectorPalettes.h"
#include "Fill/FillPalette.h"
#include "Geometry/GeometryPalette.h"
#include "Label/LabelPalette.h"
#include "Line/LinePalette.h"
#include "Shadow/ShadowPalette.h"
#include "Shape/ShapePalette.h"
#include "Stroke/StrokePalette.h"
#include "Themes/StylesPalette.h"

namespace InspectorPalettes {

void registerContent()
{
    AutoresizingPalette::registerContent();
    CanvasInspectorPalettes::registerContent();
    FillPalette::registerContent();
    GeometryPalette::registerContent();
    LabelPalette::registerContent();
    LinePalette::registerContent();
    ShadowPalette::registerContent();
    ShapePalette::registerContent();
    StrokePalette::registerContent();
    StylesPalette::registerContent();
}

} // namespace InspectorPalettes
