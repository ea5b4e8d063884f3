#pragma once
// Style set-up for test graphics (kept apart from the graphic class headers).

#include <TavloShapes/Graphics/Graphic.h>

class VTColor;

void giveFillAndStroke(Graphic &graphic, const VTColor &fill, double lineWidth);
void giveGradient(Graphic &graphic, const VTColor &first, const VTColor &last);
void giveShadow(Graphic &graphic, bool draws);
void giveLineStroke(Graphic &graphic, double lineWidth);

/// A black line through `points` (made apart from the shape headers).
GraphicPtr makeTestLine(const std::vector<QPointF> &points, double lineWidth);
