#pragma once
// What the line, stroke, shadow and label inspectors accept as a typed or dragged number. A
// value outside these ranges is refused whole: nothing is written and the field shows the
// graphics' values again.

#include <cmath>

namespace InspectedNumbers {

/// The longest length an inspector writes (stroke widths, radii, offsets), in points.
inline constexpr double largestLength = 10000.0;
/// The largest factor (arrow scales) either way.
inline constexpr double largestFactor = 100.0;

/// A width or radius: finite, not negative, not huge.
inline bool isLength(double value)
{
    return std::isfinite(value) && value >= 0.0 && value <= largestLength;
}

/// An offset either way: finite and not huge.
inline bool isOffset(double value)
{
    return std::isfinite(value) && std::fabs(value) <= largestLength;
}

/// A scale factor either way: finite and not huge.
inline bool isFactor(double value)
{
    return std::isfinite(value) && std::fabs(value) <= largestFactor;
}

/// A fraction from 0 to 1.
inline bool isFraction(double value)
{
    return std::isfinite(value) && value >= 0.0 && value <= 1.0;
}

/// An angle in degrees: any finite value.
inline bool isAngle(double value)
{
    return std::isfinite(value);
}

} // namespace InspectedNumbers
