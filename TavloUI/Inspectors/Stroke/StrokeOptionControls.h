#pragma once
// The stroke palette's controls, each bound to one value of the window's StrokeStyleViewModel:
// the width row, the colour wells, and pickers of the stroke type, the dash pattern and the
// position, with their pictures. The layouts decide where they go and when they are disabled.

#include <TavloUI/Inspectors/Stroke/StrokeStyleViewModel.h>
#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Styles/StyleType.h>

#include <QtGui/QIcon>

#include <memory>

class ColorWell;
class QWidget;
class TavloViewModel;
class VTScale;

namespace StrokeOptionControls {

/// The picture of a stroke type (0 to 4); none for the others.
TAVLOUI_EXPORT QIcon strokeImage(VTStrokeType type);
/// A short line drawn in the dash pattern.
TAVLOUI_EXPORT QIcon dashImage(VTStrokeDashType pattern);
/// The width field with its weight picture, in `scale`'s units.
TAVLOUI_EXPORT QWidget *widthControls(const std::shared_ptr<StrokeStyleViewModel> &viewModel, const std::shared_ptr<VTScale> &scale);
/// A 60-point well of the stroke colour, or of the guide colour while guides are inspected,
/// whose swatches popover keeps the list of `purpose` (the stroke's, or the grid's for guides).
TAVLOUI_EXPORT ColorWell *colorWell(const std::shared_ptr<StrokeStyleViewModel> &viewModel, TavloViewModel *window,
                                    const QString &helpString, StyleTypeMask purpose);
/// The stroke colour beside a second colour of the stroke (the double stroke's gap, the plastic
/// stroke's highlight), with the button that swaps them.
TAVLOUI_EXPORT QWidget *colorPair(const std::shared_ptr<StrokeStyleViewModel> &viewModel, TavloViewModel *window,
                                  ViewModelInspectedValue<Graphic, VTColor> &second, const QString &firstHelp,
                                  const QString &secondHelp);
/// None, a separator, then single, double, freehand and plastic (pictures only in the ruler).
TAVLOUI_EXPORT QWidget *typeOptions(const std::shared_ptr<StrokeStyleViewModel> &viewModel, DisplayMode mode);
TAVLOUI_EXPORT QWidget *patternOptions(const std::shared_ptr<StrokeStyleViewModel> &viewModel);
/// Inner, centre and outer.
TAVLOUI_EXPORT QWidget *positionOptions(const std::shared_ptr<StrokeStyleViewModel> &viewModel);

} // namespace StrokeOptionControls
