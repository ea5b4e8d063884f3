#include "GeometryCoding.h"

#include <QtCore/QLocale>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr double largestCoordinate = 1e15;
constexpr qsizetype longestGeometryString = 256;

// Reads a whole decimal number of digits, '.', signs and exponents ("+1", "-2.5", "1e-3"), as
// the C locale writes it. Geometry strings come by the hundred thousand in large documents, so
// this reads the characters directly rather than through a locale.
bool parseNumber(QStringView text, double *value)
{
    if (text.size() > longestGeometryString)
        return false;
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

std::optional<double> GeometryCoding::numberFromString(QStringView text)
{
    double value = 0;
    if (!parseNumber(text, &value))
        return std::nullopt;
    return value;
}

namespace {

// "{a, b}" or "{{a, b}, {c, d}}" made in one buffer: geometry strings are written by the
// hundred thousand when a large document is saved.
template<size_t N>
QString stringFromNumbers(const std::array<double, N> &numbers)
{
    static_assert(N == 2 || N == 4);
    char text[N * (GeometryCoding::longestNumber + 4) + 4];
    char *out = text;
    *out++ = '{';
    for (size_t i = 0; i < N; ++i) {
        if (N == 4 && i % 2 == 0)
            *out++ = '{';
        out = GeometryCoding::writeNumber(out, numbers[i]);
        if (N == 4 && i % 2 == 1)
            *out++ = '}';
        if (i + 1 < N) {
            *out++ = ',';
            *out++ = ' ';
        }
    }
    *out++ = '}';
    return QString::fromLatin1(text, out - text);
}

} // namespace

namespace GeometryCoding {

char *writeNumber(char *out, double value)
{
    // Below 1e15 the standard shortest form is the one Qt writes, and far quicker to make;
    // larger numbers (where the two differ in the digits past the 17th) go through Qt.
    if (value == 0.0) {
        *out = '0'; // no "-0"
        return out + 1;
    }
    if (std::abs(value) < largestCoordinate)
        return std::to_chars(out, out + longestNumber, value).ptr;
    const QByteArray text = QString::number(value, 'g', QLocale::FloatingPointShortest).toLatin1();
    const qsizetype length = std::min<qsizetype>(text.size(), longestNumber);
    std::memcpy(out, text.constData(), size_t(length));
    return out + length;
}

QString stringFromNumber(double value)
{
    char text[longestNumber];
    return QString::fromLatin1(text, writeNumber(text, value) - text);
}

QString stringFromPoint(const QPointF &point)
{
    return stringFromNumbers<2>({point.x(), point.y()});
}

QString stringFromSize(const QSizeF &size)
{
    return stringFromNumbers<2>({size.width(), size.height()});
}

QString stringFromRect(const QRectF &rect)
{
    return stringFromNumbers<4>({rect.x(), rect.y(), rect.width(), rect.height()});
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
