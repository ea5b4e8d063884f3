#include <TavloShapes/Shapes/LineEnd.h>

#include <gtest/gtest.h>

#include <QtCore/QSet>

#include <cmath>

namespace {
std::shared_ptr<LineEnd> named(const char *name) { return LineEnd::lineEndWithName(QString::fromLatin1(name)); }
} // namespace

TEST(LineEnd, RegistryHoldsTheNamedEndsOnceEach)
{
    // Every name other formats map to must resolve.
    const char *const names[] = {"Arrow",      "Ball",        "Bar",         "BarBall",           "Box",
                                 "CrowBall",   "CrowBar",     "CrowsFeet",   "Diamond",           "DoubleArrow",
                                 "DoubleBar",  "DoubleStickArrow", "FilledArrow", "FilledBall",   "FilledBox",
                                 "FilledDoubleArrow", "HalfStickArrow", "SharpArrow", "StickArrow", "UMLInheritance"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        const auto end = named(name);
        ASSERT_TRUE(end);
        EXPECT_EQ(end->lineEndName(), QString::fromLatin1(name));
        EXPECT_FALSE(end->unitPath().isEmpty());
        EXPECT_FALSE(end->localizedLineEndName().isEmpty());
        // The unit path lies behind the tip (the line arrives along negative x).
        EXPECT_LE(end->unitPath().boundingRect().right(), 0.5);
    }
    QSet<QString> seen;
    for (const auto &end : LineEnd::allLineEnds()) {
        EXPECT_FALSE(seen.contains(end->lineEndName())) << end->lineEndName().toStdString();
        seen.insert(end->lineEndName());
    }
    EXPECT_FALSE(named("NoSuchEnd"));
    EXPECT_FALSE(LineEnd::lineEndWithName(QString()));
}

TEST(LineEnd, MenuIndexesAreOneBasedWithZeroForNone)
{
    const auto &ends = LineEnd::allLineEnds();
    ASSERT_FALSE(ends.empty());
    EXPECT_FALSE(LineEnd::lineEndAtIndex(0));
    EXPECT_FALSE(LineEnd::lineEndAtIndex(int(ends.size()) + 1));
    EXPECT_FALSE(LineEnd::lineEndAtIndex(-1));
    EXPECT_EQ(LineEnd::indexOfLineEnd(nullptr), 0);
    for (int index = 1; index <= int(ends.size()); ++index) {
        SCOPED_TRACE(index);
        const auto end = LineEnd::lineEndAtIndex(index);
        ASSERT_TRUE(end);
        // A copy found by name has the same index as the registered end.
        EXPECT_EQ(LineEnd::indexOfLineEnd(LineEnd::lineEndWithName(end->lineEndName()).get()), index);
    }
    const LineEnd stranger(QStringLiteral("Stranger"), QPainterPath(), LineEnd::Filling::Filled, 0);
    EXPECT_EQ(LineEnd::indexOfLineEnd(&stranger), 0);
}

TEST(LineEnd, LookupsAnswerCopiesThatCannotChangeTheRegistry)
{
    const auto copy = named("FilledArrow");
    copy->setLineWidth(5, 1);
    copy->setArrowScale(3);
    const auto again = named("FilledArrow");
    EXPECT_DOUBLE_EQ(again->lineWidth(), 1.0);
    EXPECT_DOUBLE_EQ(again->arrowScale(), 1.0);
    EXPECT_NE(copy.get(), LineEnd::lineEndAtIndex(LineEnd::indexOfLineEnd(copy.get())).get());

    EXPECT_FALSE(LineEnd::registerLineEnd(again)); // the name is taken
    EXPECT_FALSE(LineEnd::registerLineEnd(nullptr));
    EXPECT_FALSE(LineEnd::registerLineEnd(std::make_shared<LineEnd>(QString(), QPainterPath(), LineEnd::Filling::Filled, 0)));
}

TEST(LineEnd, TypeCodesOfImports)
{
    struct Row
    {
        int type;
        const char *name; // nullptr: no end
    };
    const std::vector<Row> rows{{0, nullptr},          {1, "FilledArrow"}, {2, "Arrow"},  {3, "FilledBall"},
                                {4, "Ball"},           {5, "CrowsFeet"},   {6, nullptr},  {7, "FilledBox"},
                                {8, "Box"},            {9, "FilledDiamond"}, {10, "Diamond"}, {11, "CrowsFeet"},
                                {16, "Bar"},           {-1, nullptr},      {1000, nullptr}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.type);
        const auto end = LineEnd::lineEndForType(row.type);
        if (!row.name) {
            EXPECT_FALSE(end);
            continue;
        }
        ASSERT_TRUE(end);
        EXPECT_EQ(end->lineEndName(), QString::fromLatin1(row.name));
    }
}

TEST(LineEnd, ScaleGrowsWithTheWholeWidthOfTheLine)
{
    // Other formats convert arrow sizes through the scale of a fresh end set to a line width,
    // so the scale must be positive for every width and follow width, gap and arrow scale.
    LineEnd fresh = *named("FilledArrow");
    EXPECT_DOUBLE_EQ(fresh.scale(), 1.0);
    fresh.setLineWidth(3, 1);
    fresh.setArrowScale(2);
    EXPECT_DOUBLE_EQ(fresh.scale(), 8.0);
    fresh.setLineWidth(0, 0);
    EXPECT_DOUBLE_EQ(fresh.scale(), 2.0);
    fresh.setArrowScale(std::nan(""));
    fresh.setLineWidth(-4, std::nan(""));
    EXPECT_DOUBLE_EQ(fresh.scale(), 1.0);
}

TEST(LineEnd, PlacementFollowsTheLineAndItsWidth)
{
    const auto arrow = named("FilledArrow");
    // A line arriving from the left at (100, 50): the head lies left of the tip.
    const QRectF right = arrow->pathAt(QPointF(100, 50), QPointF(0, 50), 1, 0, 1).boundingRect();
    EXPECT_NEAR(right.right(), 100, 1e-9);
    EXPECT_LT(right.left(), 100);
    EXPECT_NEAR(right.center().y(), 50, 1e-9);
    // Arriving from above (y down): the head lies above the tip.
    const QRectF down = arrow->pathAt(QPointF(10, 100), QPointF(10, 0), 1, 0, 1).boundingRect();
    EXPECT_NEAR(down.bottom(), 100, 1e-9);
    EXPECT_NEAR(down.center().x(), 10, 1e-9);
    // Twice the width or twice the scale doubles the size; widths below one point do not shrink it.
    const double length = right.width();
    EXPECT_NEAR(arrow->pathAt(QPointF(100, 50), QPointF(0, 50), 2, 0, 1).boundingRect().width(), 2 * length, 1e-9);
    EXPECT_NEAR(arrow->pathAt(QPointF(100, 50), QPointF(0, 50), 1, 0, 2).boundingRect().width(), 2 * length, 1e-9);
    EXPECT_NEAR(arrow->pathAt(QPointF(100, 50), QPointF(0, 50), 0.1, 0, 1).boundingRect().width(), length, 1e-9);
    // A zero-length line still gets an end (pointing along +x).
    EXPECT_FALSE(arrow->pathAt(QPointF(5, 5), QPointF(5, 5), 1, 0, 1).isEmpty());

    // Filled and outlined ends hide the line's end; stick ends let it run to the tip.
    EXPECT_GT(arrow->lineInset(1, 0, 1), 0.0);
    EXPECT_LT(arrow->lineInset(1, 0, 1), length);
    EXPECT_DOUBLE_EQ(named("StickArrow")->lineInset(3, 0, 2), 0.0);
    EXPECT_DOUBLE_EQ(named("Box")->lineInset(2, 0, 1), 2 * named("Box")->lineInset(1, 0, 1));
    // Bad numbers count as width 1 and scale 1.
    EXPECT_DOUBLE_EQ(LineEnd::scaleFor(std::nan(""), -3, -1), 1.0);
}
