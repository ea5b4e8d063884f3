/*
 * Writes a factor as a rounded number followed by the times sign, and reads it back by removing
 * the sign before the base class parses the rest.
 */
#include "RelativeScaleFormatter.h"

#include <cmath>

RelativeScaleFormatter::RelativeScaleFormatter()
{
    setMinimumFractionDigits(1);
    setMaximumFractionDigits(1);
}

QString RelativeScaleFormatter::timesSign() { return QStringLiteral("\u2A09"); }

QString RelativeScaleFormatter::stringFromNumber(double value) const
{
    if (!std::isfinite(value))
        return QString();
    // Halves go to the even tenth, as decimal formatting does (1.25 gives 1.2).
    const double tenths = value * 10;
    // std::round takes halves away from zero, so an exact half is redone at half size: 12.5 gives
    // 2 * round(6.25) = 12.
    double rounded = std::round(tenths);
    if (std::abs(tenths - std::trunc(tenths)) == 0.5)
        rounded = 2 * std::round(tenths / 2);
    const QString number = NumberFormatter::stringFromNumber(rounded / 10);
    return number.isEmpty() ? number : number + timesSign();
}

std::optional<double> RelativeScaleFormatter::numberFromString(const QString &text, QString *errorDescription) const
{
    QString cleaned = text;
    cleaned.remove(timesSign());
    return NumberFormatter::numberFromString(cleaned, errorDescription);
}
