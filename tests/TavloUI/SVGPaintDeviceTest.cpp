// What the SVG device writes: numbers with nine significant digits, the shorter of fixed and
// exponent form, rounded from the exact value (a tie rounds away from zero); and every path's
// data in its place, in documents large enough to have it written by several threads; and
// text broken at a soft hyphen written with the hyphen it is drawn with.

#include "support/ViewTestSupport.h"

#include <TavloUI/Rendering/SVGPaintEngine.h>

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTextLayout>

#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>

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

TEST(SVGPaintDevice, CoordinatesKeepNineSignificantDigitsRoundedFromTheExactValue)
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

TEST(SVGPaintDevice, ALargeDocumentHasEachPathsDataInItsPlace)
{
    ensureApplication();
    // Five thousand paths of eleven elements, every third one clipped by a path of its own.
    constexpr int count = 5000;
    SVGPaintDevice device(QRectF(0, 0, 100, 100), QSizeF(100, 100));
    QPainter painter(&device);
    for (int i = 0; i < count; ++i) {
        if (i % 3 == 0) {
            painter.save();
            QPainterPath clip;
            clip.addRect(QRectF(i, 0.5, 2, 3));
            painter.setClipPath(clip);
        }
        QPainterPath path(QPointF(i, 0.25));
        path.cubicTo(QPointF(i, 1), QPointF(i + 0.5, 2), QPointF(i + 1, 3));
        path.cubicTo(QPointF(i + 2, 4), QPointF(i + 3, 5), QPointF(i + 4, 6));
        path.lineTo(i, 7);
        painter.setPen(QPen(i % 2 ? Qt::red : Qt::blue, 1 + i % 5));
        painter.drawPath(path);
        if (i % 3 == 0)
            painter.restore();
    }
    painter.end();
    const QString svg = QString::fromUtf8(device.data());

    const QRegularExpression clipPath(
        QStringLiteral("<clipPath id=\"clip(\\d+)\" clipPathUnits=\"userSpaceOnUse\"><path d=\"([^\"]*)\" clip-rule=\"evenodd\"/></clipPath>"));
    int clips = 0;
    for (auto match = clipPath.globalMatch(svg); match.hasNext(); ++clips) {
        const auto m = match.next();
        const int i = 3 * clips;
        EXPECT_EQ(m.captured(1).toInt(), clips + 1);
        ASSERT_EQ(m.captured(2), QStringLiteral("M%1 0.5L%2 0.5L%2 3.5L%1 3.5L%1 0.5").arg(i).arg(i + 2)) << i;
    }
    EXPECT_EQ(clips, (count + 2) / 3);

    const QRegularExpression element(QStringLiteral("(<g clip-path=\"url\\(#clip(\\d+)\\)\">)?<path d=\"([^\"]*)\" fill=\"none\" "
                                                    "fill-rule=\"evenodd\" stroke=\"(#[0-9a-f]+)\" stroke-width=\"(\\d)\""));
    int paths = 0;
    for (auto match = element.globalMatch(svg); match.hasNext(); ++paths) {
        const auto m = match.next();
        const int i = paths;
        ASSERT_EQ(m.captured(3), QStringLiteral("M%1 0.25C%1 1 %2 2 %3 3C%4 4 %5 5 %6 6L%1 7")
                                     .arg(i)
                                     .arg(i + 0.5)
                                     .arg(i + 1)
                                     .arg(i + 2)
                                     .arg(i + 3)
                                     .arg(i + 4))
            << i;
        EXPECT_EQ(m.captured(4), i % 2 ? QStringLiteral("#ff0000") : QStringLiteral("#0000ff")) << i;
        EXPECT_EQ(m.captured(5).toInt(), 1 + i % 5) << i;
        EXPECT_EQ(m.captured(2), i % 3 == 0 ? QString::number(i / 3 + 1) : QString()) << i;
    }
    EXPECT_EQ(paths, count);
}

// A hyphenated text is laid out with soft hyphens: one that ends a line is written as the
// hyphen drawn there, the others are left out, as they are not drawn.
TEST(SVGPaintDevice, SoftHyphensAreWrittenAsTheyAreDrawn)
{
    ensureApplication();
    const QString text = QStringLiteral("The hy\u00adphen\u00adation");
    const auto svgText = [&](qreal width) {
        SVGPaintDevice device(QRectF(0, 0, 200, 100), QSizeF(200, 100));
        QTextLayout layout(text, QFont(QStringLiteral("Sans"), 12), &device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        QPainter painter(&device);
        layout.draw(&painter, QPointF());
        painter.end();
        QStringList written;
        const QString svg = QString::fromUtf8(device.data());
        const QRegularExpression element(QStringLiteral("<text[^>]*>([^<]*)</text>"));
        for (auto match = element.globalMatch(svg); match.hasNext();)
            written.append(match.next().captured(1));
        return written.join(u'|');
    };
    EXPECT_EQ(svgText(1000), QStringLiteral("The hyphenation"));
    // Just wider than "The hy" and its hyphen: each line ends at a soft hyphen but the last.
    const QFontMetricsF metrics(QFont(QStringLiteral("Sans"), 12));
    const QString broken = svgText(metrics.horizontalAdvance(QStringLiteral("The hy-")) + 1);
    EXPECT_TRUE(broken.startsWith(QStringLiteral("The hy-|"))) << broken.toStdString();
    EXPECT_FALSE(broken.contains(QChar(QChar::SoftHyphen)));
    EXPECT_EQ(QString(broken).remove(u'|').remove(u'-'), QStringLiteral("The hyphenation"));
}

} // namespace
