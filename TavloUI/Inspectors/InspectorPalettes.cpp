#include "InspectorPalettes.h"

#include "FillPalette.h"
#include "Geometry/GeometryPalette.h"
#include "Label/LabelPalette.h"
#include "Line/LinePalette.h"
#include "Shadow/ShadowPalette.h"
#include "Stroke/StrokePalette.h"

namespace InspectorPalettes {

void registerContent()
{
    FillPalette::registerContent();
    GeometryPalette::registerContent();
    LabelPalette::registerContent();
    LinePalette::registerContent();
    ShadowPalette::registerContent();
    StrokePalette::registerContent();
}

} // namespace InspectorPalettes
