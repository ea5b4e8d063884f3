/*
 * Gathers the registration functions of the single palettes behind one call, so that a caller can
 * fill the palette content without knowing which palettes there are. The work is a flat run of
 * calls that pass no arguments, return nothing and keep no state here; what a palette registers is
 * settled in its own source. A new palette joins by its include and its call in the list.
 */
#include "InspectorPalettes.h"

#include "Action/ActionPalette.h"
#include "Alignment/AlignmentPalette.h"
#include "Autoresizing/AutoresizingPalette.h"
#include "CanvasAppearance/CanvasAppearancePalette.h"
#include "CanvasInspectorPalettes.h"
#include "Color/ColorPalette.h"
#include "Fill/FillPalette.h"
#include "Geometry/GeometryPalette.h"
#include "Image/ImagePalette.h"
#include "Label/LabelPalette.h"
#include "Line/LinePalette.h"
#include "Metadata/DataPalette.h"
#include "Reference/ReferencePalette.h"
#include "Selection/SelectionPalette.h"
#include "Shadow/ShadowPalette.h"
#include "Shape/ShapePalette.h"
#include "Stroke/StrokePalette.h"
#include "TextPosition/TextPositionPalette.h"
#include "TextStyle/FontPalette.h"
#include "Themes/StylesPalette.h"

#include <TavloUI/Sidebar/LayerView.h>

namespace InspectorPalettes {

void registerContent()
{
    ActionPalette::registerContent();
    AlignmentPalette::registerContent();
    AutoresizingPalette::registerContent();
    CanvasAppearancePalette::registerContent();
    CanvasInspectorPalettes::registerContent();
    ColorPalette::registerContent();
    FillPalette::registerContent();
    GeometryPalette::registerContent();
    ImagePalette::registerContent();
    LabelPalette::registerContent();
    LinePalette::registerContent();
    DataPalette::registerContent();
    ReferencePalette::registerContent();
    SelectionPalette::registerContent();
    ShadowPalette::registerContent();
    ShapePalette::registerContent();
    StrokePalette::registerContent();
    FontPalette::registerContent();
    TextPositionPalette::registerContent();
    StylesPalette::registerContent();
    // The layer view belongs to the sidebar, not to the inspectors, but its content is registered
    // by this call too.
    LayerView::registerContent();
}

} // namespace InspectorPalettes
