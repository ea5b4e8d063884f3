#pragma once
// What the canvas's editing commands share: running a command as one named undo step, the
// editable graphics a command may touch, stacking order, and copies that keep their glue.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <functional>

class UndoManager;
class VTModel;

namespace CommandSupport {

/// Runs `body` as one undo group named `actionName`; answers true for the callers' convenience.
TAVLOSHAPES_EXPORT bool runCommand(UndoManager *manager, const QString &actionName, const std::function<void()> &body);
/// The editable graphics of `graphics` that sit on `canvas`, none twice.
TAVLOSHAPES_EXPORT GraphicList editableGraphics(const VTModel &canvas, const GraphicList &graphics, bool topLevelOnly);
/// Top-level graphics in stacking order of the canvas: layer by layer from the top, front-most first.
TAVLOSHAPES_EXPORT void sortByStackingOrder(GraphicList &graphics);

} // namespace CommandSupport
