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
#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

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
    LayerView::registerContent();
}

std::vector<std::shared_ptr<InspectorViewModel>> shownViewModels(PaletteType type, TavloViewModelInterface *window)
{
    auto *model = dynamic_cast<TavloViewModel *>(window);
    if (!model)
        return {};
    TavloViewModel &w = *model;
    switch (type) {
    case PaletteType::align:
        return {w.alignmentViewModel.get()};
    case PaletteType::color:
        return {w.selectionColorViewModel.get(), w.textStyleViewModel.get(), w.fillStyleViewModel.get(),
                w.strokeStyleViewModel.get()};
    case PaletteType::fill:
        return {w.fillStyleViewModel.get()};
    case PaletteType::font:
        return {w.textStyleViewModel.get(), w.textPositionViewModel.get()};
    case PaletteType::fontOnly:
    case PaletteType::fontSize:
        return {w.textStyleViewModel.get()};
    case PaletteType::image:
        return {w.imageViewModel.get()};
    case PaletteType::line:
        return {w.lineStyleViewModel.get()};
    case PaletteType::metadata:
        return {w.metadataViewModel.get(), w.canvasMetadataViewModel.get()};
    case PaletteType::canvasMetadata:
        return {w.canvasMetadataViewModel.get()};
    case PaletteType::stroke:
        return {w.strokeStyleViewModel.get()};
    case PaletteType::lineStroke:
        return {w.strokeStyleViewModel.get(), w.lineStyleViewModel.get()};
    case PaletteType::position:
        return {w.textPositionViewModel.get()};
    case PaletteType::layout:
    case PaletteType::canvasAppearance:
        return {w.layoutViewModel.get()};
    case PaletteType::geometry:
        return {w.geometryViewModel.get()};
    case PaletteType::shape:
        return {w.shapeViewModel.get()};
    case PaletteType::action:
        return {w.actionViewModel.get()};
    case PaletteType::shadow:
        return {w.shadowViewModel.get()};
    case PaletteType::label:
        return {w.labelViewModel.get()};
    case PaletteType::selection:
        return {w.selectionViewModel.get()};
    case PaletteType::styles:
        return {w.graphicThemeViewModel.get()};
    case PaletteType::references:
        return {w.referenceViewModel.get()};
    case PaletteType::autoresizing:
        return {w.autoresizingViewModel.get()};
    case PaletteType::smart:
    case PaletteType::shapeAndFill:
        // The context palettes show a part of several inspectors.
        return {w.geometryViewModel.get(),      w.shapeViewModel.get(),       w.labelViewModel.get(),
                w.lineStyleViewModel.get(),     w.strokeStyleViewModel.get(), w.textStyleViewModel.get(),
                w.textPositionViewModel.get(),  w.fillStyleViewModel.get(),   w.selectionColorViewModel.get()};
    default:
        return {};
    }
}

} // namespace InspectorPalettes
