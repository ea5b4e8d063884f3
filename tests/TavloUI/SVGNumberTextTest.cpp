// The numbers of an SVG document: nine significant digits, the shorter of fixed and exponent
// form, rounded from the exact value of the coordinate (a tie rounds away from zero).

#include "support/ViewTestSupport.h"

#include <TavloUI/Rendering/SVGPaintEngine.h>

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// The number the device writes for x in a move to (x, 0).
QByteArray pathDataFor(double x)
{
    ensureApplication();
    SVGPaintDevice device(QRectF(0, 0, 10, 10), QSizeF(10, 10));
    QPainter painter(&device);
    QPainterPath path(QPointF(x, 0));
    path.lineTo(5, 5);
    painter.drawPath(path);
    painter.end();
    const QByteArray svg = device.data();
    const qsizetype start = svg.indexOf("d=\"M") + 4;
    return svg.mid(start, svg.indexOf(' ', start) - start);
}

TEST(SVGNumberText, CoordinatesKeepNineSignificantDigitsRoundedFromTheExactValue)
{
    const struct
    {
        double value;
        const char *text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {-7006.5, "-7006.5"},
        {100000000.0, "100000000"},
        {0.0001, "0.0001"},
        {0.00012345678912, "0.000123456789"},
        {1064.868819, "1064.86882"},
        {1.0 / 3.0, "0.333333333"},
        // The tenth digit is a 5 in the nearest double: the value's exact digits decide.
        {1982.1048250000001, "1982.10483"},
        {std::nextafter(1982.104825, 0.0), "1982.10482"},
        // Exact ties round away from zero.
        {12345678.25, "12345678.3"},
        {-12345678.25, "-12345678.3"},
        {1234567.125, "1234567.13"},
        {999999999.5, "1e+09"},
        {999999999.4, "999999999"},
        // Outside 1e-4 .. 1e9 the exponent form is shorter.
        {0.00001, "1e-05"},
        {1234567890123.0, "1.23456789e+12"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pathDataFor(c.value), QByteArray(c.text)) << c.value;
}

} // namespace
