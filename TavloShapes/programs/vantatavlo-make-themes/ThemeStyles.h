#pragma once
// The style elements of the shipped themes, built apart from the graphics that carry them.

#include <memory>

class FillStyleElement;
class ShadowStyleElement;
class StrokeStyleElement;
class VTColor;

namespace ThemeStyles {

std::shared_ptr<const FillStyleElement> solidFill(const VTColor &color);
std::shared_ptr<const FillStyleElement> noFill();
std::shared_ptr<const StrokeStyleElement> stroke(const VTColor &color, double width);
std::shared_ptr<const StrokeStyleElement> noStroke();
std::shared_ptr<const ShadowStyleElement> shadow(bool draws);
/// Makes sure graphics write their styles under "Style" (the library may register it already).
void registerStyleCoder();

} // namespace ThemeStyles
