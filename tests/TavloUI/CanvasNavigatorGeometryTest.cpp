// The canvas navigator's arithmetic: the frame of the visible area, the region drawn with the
// pointer and the zoom it asks for, and finite answers where a size is zero.

#include <TavloUI/ToolPalette/CanvasNavigatorGeometry.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace CanvasNavigatorGeometry;

TEST(CanvasNavigatorGeometryTest, TheFrameShowsWhereTheVisibleAreaLies)
{
    const QRectF canvas(0, 0, 1000, 500);
    EXPECT_EQ(visibleFrame(QSizeF(200, 100), canvas, QRectF(0, 0, 500, 500), canvas), QRectF(0, 0, 100, 100));
    EXPECT_EQ(visibleFrame(QSizeF(200, 100), canvas, QRectF(250, 0, 500, 500), canvas), QRectF(50, 0, 100, 100));
}

TEST(CanvasNavigatorGeometryTest, RegionsKeepTheFramesProportionsAndZoomToFit)
{
    const QSizeF frame(100, 50);
    EXPECT_EQ(region(QPointF(10, 10), QPointF(50, 20), frame), QRectF(10, 10, 40, 20));
    EXPECT_EQ(region(QPointF(10, 50), QPointF(20, 10), frame), QRectF(10, 50, 80, -40));
    EXPECT_DOUBLE_EQ(zoomForRegion(QRectF(10, 10, 40, 20), frame, 1.0), 2.5);
    EXPECT_DOUBLE_EQ(zoomForRegion(QRectF(10, 10, 20, 40), frame, 1.0), 5.0);
    EXPECT_EQ(scrollTarget(QPointF(30, 20), QSizeF(200, 100), QRectF(0, 0, 100, 50), QRectF(0, 0, 1000, 500)),
              QPointF(100, 75));
}

TEST(CanvasNavigatorGeometryTest, ZeroSizesGiveFiniteFramesAndZooms)
{
    const auto finite = [](const QRectF &r) {
        return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
    };
    const QRectF canvas(0, 0, 1000, 500);
    struct Case { QSizeF preview; QRectF canvas; QRectF visible; QRectF drawing; };
    for (const Case &c : {Case{QSizeF(0, 0), canvas, QRectF(0, 0, 10, 10), canvas},
                          Case{QSizeF(200, 100), QRectF(), QRectF(0, 0, 10, 10), canvas},
                          Case{QSizeF(200, 100), canvas, QRectF(0, 0, 10, 10), QRectF()},
                          Case{QSizeF(200, 100), QRectF(0, 0, 0, 500), QRectF(), QRectF(0, 0, 1000, 0)}})
        EXPECT_TRUE(finite(visibleFrame(c.preview, c.canvas, c.visible, c.drawing)));
    EXPECT_TRUE(finite(region(QPointF(0, 0), QPointF(40, 10), QSizeF(100, 0))));
    EXPECT_TRUE(std::isfinite(scrollTarget(QPointF(5, 5), QSizeF(0, 0), QRectF(), canvas).x()));
    // A flat region asks for the largest zoom there is; the window keeps it within its limits.
    const double flat = zoomForRegion(QRectF(0, 0, 40, 0), QSizeF(100, 50), 1.0);
    EXPECT_TRUE(std::isfinite(flat));
    EXPECT_GT(flat, 64);
    EXPECT_TRUE(std::isfinite(zoomForRegion(QRectF(0, 0, 0, 0), QSizeF(0, 0), 1.0)));
}
