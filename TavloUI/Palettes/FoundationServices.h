#pragma once
// Small foundation helpers the palettes and their controls share: the set of rectangle corners
// the corner-rounding helpers take, and bounds-checked element access.

#include <QtCore/QFlags>

#include <optional>

enum class VFRectCornerBit { topLeft = 0x1, topRight = 0x2, bottomLeft = 0x4, bottomRight = 0x8 };
Q_DECLARE_FLAGS(VFRectCorner, VFRectCornerBit)
Q_DECLARE_OPERATORS_FOR_FLAGS(VFRectCorner)

inline constexpr VFRectCorner VFRectCornerAll = VFRectCorner(0xF);

/// The element at `index`, or none when the index lies outside the collection.
template<typename Collection>
auto safeAt(const Collection &collection, qsizetype index) -> std::optional<typename Collection::value_type>
{
    if (index < 0 || index >= qsizetype(collection.size()))
        return std::nullopt;
    return collection[index];
}
