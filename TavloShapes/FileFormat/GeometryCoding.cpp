#include "GeometryCoding.h"

#include <QtCore/QLocale>

#include <array>
#include <charconv>
#include <cmath>

namespace {

constexpr double largestCoordinate = 1e15;
constexpr qsizetype longestGeometryString = 256;

// Reads a whole decimal number of digits, '.', signs and exponents ("+1", "-2.5", "1e-3"), as
// the C locale writes it. Geometry strings come by the hundred thousand in large documents, so
// this reads the characters directly rather than through a locale.
bool parseNumber(QStringView text, double *value)
{
    char digits[longestGeometryString];
    qsizetype length = 0;
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return false; // digits of other scripts
        digits[length++] = char(c.unicode());
    }
    const char *begin = digits;
    const char *end = digits + length;
    if (begin != end && *begin == '+' && (end - begin < 2 || begin[1] != '-'))
        ++begin; // from_chars takes no plus sign
    const auto [stop, problem] = std::from_chars(begin, end, *value);
    return problem == std::errc() && stop == end;
}

// Reads exactly N numbers separated by braces, commas and spaces, with the braces balanced.
template<size_t N>
std::optional<std::array<double, N>> numbersFromString(const QString &text)
{
    if (text.size() > longestGeometryString)
        return std::nullopt;
    std::array<double, N> numbers {};
    size_t found = 0;
    int depth = 0;
    qsizetype i = 0;
    const qsizetype length = text.size();
    while (i < length) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('{')) {
            ++depth;
            ++i;
        } else if (c == QLatin1Char('}')) {
            if (--depth < 0)
                return std::nullopt;
            ++i;
        } else if (c == QLatin1Char(',') || c.isSpace()) {
            ++i;
        } else {
            qsizetype end = i;
            while (end < length && (text.at(end).isDigit() || text.at(end) == QLatin1Char('.') ||
                                    text.at(end) == QLatin1Char('-') || text.at(end) == QLatin1Char('+') ||
                                    text.at(end) == QLatin1Char('e') || text.at(end) == QLatin1Char('E')))
                ++end;
            if (end == i || found == N)
                return std::nullopt;
            double value = 0;
            if (!parseNumber(QStringView(text).mid(i, end - i), &value) || !std::isfinite(value)
                || std::abs(value) > largestCoordinate)
                return std::nullopt;
            numbers[found++] = value;
            i = end;
        }
    }
    if (depth != 0 || found != N)
        return std::nullopt;
    return numbers;
}

} // namespace

namespace GeometryCoding {

QString stringFromNumber(double value)
{
    if (value == 0.0)
        value = 0.0; // no "-0"
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString stringFromPoint(const QPointF &point)
{
    return QLatin1Char('{') + stringFromNumber(point.x()) + QLatin1String(", ") + stringFromNumber(point.y()) +
           QLatin1Char('}');
}

QString stringFromSize(const QSizeF &size)
{
    return QLatin1Char('{') + stringFromNumber(size.width()) + QLatin1String(", ") + stringFromNumber(size.height()) +
           QLatin1Char('}');
}

QString stringFromRect(const QRectF &rect)
{
    return QLatin1Char('{') + stringFromPoint(rect.topLeft()) + QLatin1String(", ") + stringFromSize(rect.size()) +
           QLatin1Char('}');
}

std::optional<QPointF> pointFromString(const QString &text)
{
    auto n = numbersFromString<2>(text);
    if (!n)
        return std::nullopt;
    return QPointF((*n)[0], (*n)[1]);
}

std::optional<QSizeF> sizeFromString(const QString &text)
{
    auto n = numbersFromString<2>(text);
    if (!n)
        return std::nullopt;
    return QSizeF((*n)[0], (*n)[1]);
}

std::optional<QRectF> rectFromString(const QString &text)
{
    auto n = numbersFromString<4>(text);
    if (!n)
        return std::nullopt;
    return QRectF((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
}

} // namespace GeometryCoding
