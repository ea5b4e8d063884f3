#pragma once
// Where a ruler puts its hash marks and what its labels say: labelled marks at a round step
// of the canvas's display unit (1, 2 or 5 times a power of ten) at least 50 window units
// apart, counted from the ruler origin, with finer unlabelled marks between them while those
// stay at least 4 window units apart.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>

#include <vector>

namespace RulerScale {

/// Labelled marks are at least this many window units apart.
inline constexpr double MinimumLabelSpacing = 50.0;
/// Finer marks closer than this are left out.
inline constexpr double MinimumTickSpacing = 4.0;

struct Mark
{
    /// Canvas points along the ruler.
    double position = 0.0;
    /// 0 labelled, 1 half step, 2 finest.
    int level = 0;
    /// Only on labelled marks.
    QString label;
};

/// The step between labelled marks, in display units, at `windowUnitsPerUnit`.
VANTATAVLOAPP_EXPORT double labelStep(double windowUnitsPerUnit);

/// The marks between `from` and `to` (canvas points): `origin` is the ruler's zero,
/// `pointsPerUnit` canvas points make one display unit, `pixelsPerPoint` is the zoom.
VANTATAVLOAPP_EXPORT std::vector<Mark> marks(double from, double to, double origin, double pointsPerUnit,
                                            double pixelsPerPoint);

/// A label's text: the number of units without trailing zeros ("0", "2.5", "-10").
VANTATAVLOAPP_EXPORT QString labelText(double units);

} // namespace RulerScale
