#pragma once
// Style elements for theme tests, kept apart from the graphics headers those tests include.

#include <memory>

class FillStyleElement;
class Graphic;
class StrokeStyleElement;

namespace ThemeTestStyles {

/// A fill of the grey `white` (0 black to 1 white).
std::shared_ptr<const FillStyleElement> grayFill(double white);
/// Whether the graphic shows a fill of that grey.
bool showsGrayFill(const Graphic &graphic, double white);
std::shared_ptr<const StrokeStyleElement> strokeOfWidth(double width);
double strokeWidth(const Graphic &graphic);

} // namespace ThemeTestStyles
