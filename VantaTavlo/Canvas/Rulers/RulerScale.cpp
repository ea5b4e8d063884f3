/*
 * Calculates ruler marks without keeping any state. marks() takes its step from labelStep(),
 * divides it into finer ticks, keeps those inside the asked range and has labelText() write the
 * whole steps.
 */
#include "RulerScale.h"

#include <cmath>

namespace RulerScale {

double labelStep(double windowUnitsPerUnit)
{
    // The negated comparison also catches NaN, which a plain test for zero or less would let
    // through.
    if (!(windowUnitsPerUnit > 0) || !std::isfinite(windowUnitsPerUnit))
        return 1.0;
    // The smallest 1-2-5 step whose marks stay far enough apart.
    const double wanted = MinimumLabelSpacing / windowUnitsPerUnit;
    // At 3 window units per unit the wanted step is about 16.7. The decade is 10, which is too
    // small, so 20 is chosen and labels stand 60 window units apart.
    double decade = std::pow(10.0, std::floor(std::log10(wanted)));
    for (;;) {
        for (double factor : {1.0, 2.0, 5.0})
            if (factor * decade >= wanted * (1 - 1e-9))
                return factor * decade;
        // Reached when even five times the decade is too small: a wanted step of 70 fails at 50
        // and gets 100.
        decade *= 10;
    }
}

std::vector<Mark> marks(double from, double to, double origin, double pointsPerUnit, double pixelsPerPoint)
{
    std::vector<Mark> result;
    if (!(pointsPerUnit > 0) || !(pixelsPerPoint > 0) || !(to > from) || !std::isfinite(from) || !std::isfinite(to))
        return result;
    const double step = labelStep(pointsPerUnit * pixelsPerPoint);
    const double stepPoints = step * pointsPerUnit;
    const double stepPixels = stepPoints * pixelsPerPoint;
    // A step of 1 or 5 splits in halves and tenths (fifths for 5), a step of 2 in halves and quarters.
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const int finest = std::lround(mantissa) == 2 ? 4 : (std::lround(mantissa) == 5 ? 5 : 10);
    int divisions = finest;
    while (divisions > 1 && stepPixels / divisions < MinimumTickSpacing)
        divisions = divisions == 10 ? 2 : 1;
    if (divisions == 5 && stepPixels / 5 < MinimumTickSpacing)
        divisions = 1;
    const double first = std::floor((from - origin) / stepPoints);
    const double last = std::ceil((to - origin) / stepPoints);
    // A range of more than 100000 steps gives no marks at all, which bounds the loop.
    if (last - first > 100000)
        return result;
    for (double k = first; k <= last; ++k) {
        for (int d = 0; d < divisions; ++d) {
            // Each place is worked out from k and d, not added up, so rounding errors do not grow
            // along the ruler.
            const double units = (k + double(d) / divisions) * step;
            const double at = origin + units * pointsPerUnit;
            // The loop starts at the whole step at or before the range, so ticks of a partly
            // visible step are found and those outside it are dropped here.
            if (at < from || at > to)
                continue;
            Mark mark;
            mark.position = at;
            // Only an even division has a half mark, such as the fifth of ten; with five divisions
            // each tick between labels is level 2.
            mark.level = d == 0 ? 0 : (divisions % 2 == 0 && d * 2 == divisions ? 1 : 2);
            if (d == 0)
                mark.label = labelText(k * step);
            result.push_back(mark);
        }
    }
    return result;
}

QString labelText(double units)
{
    // A remainder left by rounding would otherwise be printed in exponent form.
    if (std::abs(units) < 1e-9)
        return QStringLiteral("0");
    return QString::number(units, 'g', 8);
}

} // namespace RulerScale
