#pragma once
// The kinds of attribute a graphic can set for itself instead of taking them from the graphic
// it references (a theme style or a reference graphic). A graphic keeps them as a mask of bits,
// one per kind, in the numbering below; the numbers are stored in files and stay fixed.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <vector>

enum class StyleOverride : int {
    Fill = 0,
    Stroke = 1,
    Shadow = 2,
    TextStyle = 3,
    Image = 4,
    Shape = 5,
    Line = 6,
    /// The second bit of the line style; reset and read together with Line.
    LineSecondary = 7,
    TextPosition = 8,
    Magnets = 9,
    TextContents = 10,
    /// Kept in the mask but never dropped by a reset.
    Retained = 11,
    Rotation = 12,
};

using StyleOverrideMask = quint32;

namespace StyleOverrides {

inline constexpr int caseCount = 13;

constexpr StyleOverrideMask bit(StyleOverride kind) { return StyleOverrideMask(1) << int(kind); }

/// Every case set.
inline constexpr StyleOverrideMask allCasesSet = (StyleOverrideMask(1) << caseCount) - 1;
/// The bits a reset of inheritance drops: every case but Retained.
inline constexpr StyleOverrideMask resettable = allCasesSet & ~bit(StyleOverride::Retained);
/// The bits that stand for the line style.
inline constexpr StyleOverrideMask line = bit(StyleOverride::Line) | bit(StyleOverride::LineSecondary);

/// The case's name in English ("fill", "stroke", ...).
TAVLOSHAPES_EXPORT QString name(StyleOverride kind);
/// The cases set in `mask`, in case order.
TAVLOSHAPES_EXPORT std::vector<StyleOverride> customStyles(StyleOverrideMask mask);

} // namespace StyleOverrides
