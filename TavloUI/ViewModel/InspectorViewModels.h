#pragma once
// The inspector view models of a document window's palettes, one class per palette, as the
// window's view model makes them. Each refreshes through its base here; the palettes' own
// values and refreshes are added with the palettes themselves.

#include <TavloUI/Inspectors/Action/ActionViewModel.h>
#include <TavloUI/Inspectors/Alignment/AlignmentViewModel.h>
#include <TavloUI/Inspectors/Autoresizing/AutoresizingViewModel.h>
#include <TavloUI/Inspectors/CanvasAppearance/CanvasAppearanceViewModel.h>
#include <TavloUI/Inspectors/CanvasSize/CanvasSizeViewModel.h>
#include <TavloUI/Inspectors/Color/ColorInspectorViewModel.h>
#include <TavloUI/Inspectors/Fill/FillStyleViewModel.h>
#include <TavloUI/Inspectors/Geometry/GeometryViewModel.h>
#include <TavloUI/Inspectors/Grid/GridViewModel.h>
#include <TavloUI/Inspectors/Image/ImageViewModel.h>
#include <TavloUI/Inspectors/Label/LabelViewModel.h>
#include <TavloUI/Inspectors/Layout/DocumentLayoutViewModel.h>
#include <TavloUI/Inspectors/Line/LineStyleViewModel.h>
#include <TavloUI/Inspectors/Margins/MarginsViewModel.h>
#include <TavloUI/Inspectors/Metadata/MetadataViewModel.h>
#include <TavloUI/Inspectors/Reference/ReferenceViewModel.h>
#include <TavloUI/Inspectors/Selection/SelectionViewModel.h>
#include <TavloUI/Inspectors/Shadow/ShadowViewModel.h>
#include <TavloUI/Inspectors/Shape/ShapeViewModel.h>
#include <TavloUI/Inspectors/Stroke/StrokeStyleViewModel.h>
#include <TavloUI/Inspectors/Themes/GraphicThemeViewModel.h>
#include <TavloUI/Inspectors/TextPosition/TextPositionViewModel.h>
#include <TavloUI/Inspectors/TextStyle/TextStyleViewModel.h>
#include <TavloUI/Inspectors/Units/UnitsViewModel.h>
#include <TavloUI/ViewModel/InspectorViewModel.h>
#include <TavloUI/ViewModel/MultipleValues.h>
#include <TavloUI/ViewModel/VTColorHash.h>

#include <TavloShapes/Color/VTColor.h>

#include <QtCore/QHashFunctions>
#include <QtGui/QColor>

#include <functional>
#include <memory>
#include <optional>

class TextStyleViewModel;

/// Inspects the selection, or with `inspectingCanvasGraphic` the current canvas's background.
class TAVLOUI_EXPORT CanvasGraphicInspectorViewModel : public SolidGraphicInspectorViewModel
{
public:
    CanvasGraphicInspectorViewModel(TavloViewModel *viewModel, bool inspectingCanvasGraphic)
        : SolidGraphicInspectorViewModel(viewModel), m_inspectingCanvasGraphic(inspectingCanvasGraphic)
    {
    }
    bool inspectingCanvasGraphic() const { return m_inspectingCanvasGraphic; }
    GraphicList inspectedGraphics() const override;
    GraphicList editableGraphics() const override;

private:
    bool m_inspectingCanvasGraphic;
};
