#pragma once
// The commands that put graphics into a canvas's or a layer's lists and take them out, by
// index among all graphics or among those of one class ("shapes", "lines"…): insert, replace
// and remove. A graphic of the same canvas moves; one of another canvas of the document moves
// here (a copy comes in, the original leaves); one of another document is copied in, that
// document unchanged.

class ScriptClass;

namespace ScriptCanvasElements {

/// Adds insertGraphic, replaceGraphic and removeGraphic to the canvas class.
void addCanvasCommands(ScriptClass &canvasClass);
/// Adds the same commands to the layer class: indexes count the layer's graphics.
void addLayerCommands(ScriptClass &layerClass);

} // namespace ScriptCanvasElements
