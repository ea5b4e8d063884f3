#pragma once
// Colour values of DOT attributes: "r g b" fractions, "#rrggbb[aa]" and colour names.

#include <TavloShapes/Color/VTColor.h>

#include <QtCore/QString>

#include <optional>

namespace DotColors {

/// One colour component from two hexadecimal digits, 0 to 1; a character that is no hex
/// digit counts as 0, and a string that is not two characters long gives 0.
double colorFromHex(QStringView digits);

/// The colour `value` names, or nothing (empty, unreadable or unknown values).
std::optional<VTColor> colorForValue(const QString &value);

} // namespace DotColors
