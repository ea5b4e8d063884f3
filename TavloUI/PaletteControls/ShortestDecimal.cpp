#include "ShortestDecimal.h"

#include <charconv>
#include <cmath>

namespace {

template<typename Number>
QString shortestText(Number value)
{
    // Without a format the text is the shortest that reads back, in fixed notation unless
    // the exponent form is shorter (very large and very small numbers).
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

QString shortestDecimal(double value) { return shortestText(value); }
QString shortestDecimal(float value) { return shortestText(value); }
