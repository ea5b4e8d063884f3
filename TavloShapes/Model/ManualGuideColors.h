#pragma once
// Changing the colour of a canvas's manual guide as an undoable edit of the canvas.

#include <TavloShapes/TavloShapesExport.h>

#include <QtGui/QColor>

#include <optional>

class VTManualGuide;
class VTModel;

namespace ManualGuideColors {

/// Gives `guide` its own colour (none: the default colour again), registering the undo with
/// `canvas` and announcing the change of its guides. Answers false, changing nothing, when the
/// guide is not one of the canvas's or already has that colour.
TAVLOSHAPES_EXPORT bool setGuideColor(VTModel &canvas, const VTManualGuide &guide, const std::optional<QColor> &color);

} // namespace ManualGuideColors
