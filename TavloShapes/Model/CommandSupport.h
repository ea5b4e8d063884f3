#pragma once
// What the canvas's editing commands share: running a command as one named undo step, the
// editable graphics a command may touch, stacking order, and copies that keep their glue.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <functional>

class VTModel;
class VTPortfolio;

namespace CommandSupport {

/// Runs `body` as one undo group named `actionName` in the undo manager of `canvas`'s
/// document. A read-only document refuses: `body` does not run and the answer is false
/// (ReadOnlyRule); otherwise the answer is true, for the callers' convenience.
TAVLOSHAPES_EXPORT bool runCommand(const VTModel &canvas, const QString &actionName, const std::function<void()> &body);
/// The same for a change of the document as a whole.
TAVLOSHAPES_EXPORT bool runCommand(const VTPortfolio &portfolio, const QString &actionName,
                                   const std::function<void()> &body);
/// The editable graphics of `graphics` that sit on `canvas`, none twice.
TAVLOSHAPES_EXPORT GraphicList editableGraphics(const VTModel &canvas, const GraphicList &graphics, bool topLevelOnly);
/// What a command changes of `graphics`: their editable graphics on `canvas`; none, with the
/// refusal announced, when `canvas`'s document is read-only (ReadOnlyRule).
TAVLOSHAPES_EXPORT GraphicList graphicsToChange(const VTModel &canvas, const GraphicList &graphics, bool topLevelOnly);
/// Top-level graphics in stacking order of the canvas: layer by layer from the top, front-most first.
TAVLOSHAPES_EXPORT void sortByStackingOrder(GraphicList &graphics);

} // namespace CommandSupport
