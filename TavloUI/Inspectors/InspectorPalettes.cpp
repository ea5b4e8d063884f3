#include "InspectorPalettes.h"

#include "Autoresizing/AutoresizingPalette.h"
#include "CanvasInspectorPalettes.h"
#include "Fill/FillPalette.h"
#include "Geometry/GeometryPalette.h"
#include "Image/ImagePalette.h"
#include "Label/LabelPalette.h"
#include "Line/LinePalette.h"
#include "Metadata/DataPalette.h"
#include "Reference/ReferencePalette.h"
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
    ImagePalette::registerContent();
    LabelPalette::registerContent();
    LinePalette::registerContent();
    DataPalette::registerContent();
    ReferencePalette::registerContent();
    ShadowPalette::registerContent();
    ShapePalette::registerContent();
    StrokePalette::registerContent();
    StylesPalette::registerContent();
}

} // namespace InspectorPalettes
