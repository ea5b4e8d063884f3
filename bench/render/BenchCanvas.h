#pragma once
// The canvas the render and thumbnail benchmarks draw: a square grid of styled shapes (every
// tenth with a number) and lines between neighbours.

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QPointF>

class VTModel;

GraphicPtr makeBenchLine(const QPointF &from, const QPointF &to);
void styleBenchShape(Graphic &graphic, int index);
/// Sizes `canvas` to the grid and adds `shapes` shapes and `lines` lines to it.
void fillBenchCanvas(VTModel &canvas, int shapes, int lines);
