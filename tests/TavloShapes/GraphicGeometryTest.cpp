// Graphic geometry beyond bounds: turning and skewing about an anchor, the inverse transform,
// scaling options, autoresizing and natural size.
#include "support/ModelFixture.h"
#include "support/TestGraphic.h"

#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Images/ImageReference.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <Vanta/Error.h>

#include <QtCore/QBuffer>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Compares each coordinate with an absolute tolerance of 1e-9, since points that went through a
// turn or skew carry rounding errors and rarely match exactly.
void expectNear(const QPointF &a, const QPointF &b)
{
    EXPECT_NEAR(a.x(), b.x(), 1e-9);
    EXPECT_NEAR(a.y(), b.y(), 1e-9);
}

// Writes the graphic with a fresh export context on each call, so two results can be compared
// without one export influencing the next. Comparing these covers everything the graphic writes,
// not just its bounds.
PlistDictionary plistOf(const Graphic &graphic)
{
    PropertyListExportContext context;
    return GraphicCoding::propertyListRepresentation(graphic, context);
}

TEST(GraphicGeometry, TurningAndSkewingKeepTheAnchorInPlace)
{
    using Anchor = Graphic::AnchorPoint;
    for (Anchor anchor : {Anchor::Center, Anchor::TopLeft, Anchor::BottomRight, Anchor::LeftMid, Anchor::BottomMid}) {
        SCOPED_TRACE(int(anchor));
        auto graphic = ShapedGraphic::make(QRectF(10, 20, 60, 30));
        // Starting from 10 degrees shows that rotate() adds to the present angle: 10 + 35 gives
        // the 45 expected below.
        graphic->setRotation(10);
        // Taken after the first turn, because knob points follow the rotation. The same point must
        // then survive both the turn and the skew.
        const QPointF pinned = graphic->knobPoint(anchor);
        graphic->rotate(35, anchor);
        EXPECT_DOUBLE_EQ(graphic->rotation(), 45);
        expectNear(graphic->knobPoint(anchor), pinned);
        graphic->skew(20, anchor);
        EXPECT_DOUBLE_EQ(graphic->skewX(), 20);
        expectNear(graphic->knobPoint(anchor), pinned);
        // The top right corner is none of the anchors tried. Mapping it back through the inverse
        // transform must give the corner of the plain, unturned bounds.
        const QPointF corner = graphic->knobPoint(Anchor::TopRight);
        expectNear(graphic->inverseTransform().map(corner), graphic->bounds().topRight());
    }
    auto graphic = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    // An angle beyond the limit is held at maximumSkew rather than refused or wrapped round.
    graphic->setSkewX(400);
    EXPECT_EQ(graphic->skewX(), Graphic::maximumSkew);
}

TEST(GraphicGeometry, OneTurnUndoesAsTheGraphicWas)
{
    ModelFixture f;
    auto graphic = ShapedGraphic::make(QRectF(10, 20, 60, 30));
    // Added outside undo, so the undo stack holds just the two steps below and two undos lead back
    // to `before`.
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphic(graphic); });
    const PlistDictionary before = plistOf(*graphic);
    f.step([&] { graphic->rotate(90, Graphic::AnchorPoint::TopLeft); });
    // The centre stays at 100,100 while the width of -5 becomes 0. That puts x at 100 and y at 100
    // - 8 / 2 = 96.
    f.step([&] { graphic->setCenterSize(QPointF(100, 100), QSizeF(-5, 8)); });
    EXPECT_EQ(graphic->bounds(), QRectF(100, 96, 0, 8)) << "a negative size becomes zero";
    ASSERT_TRUE(f.undo.undo());
    // The first undo takes back the resize, the second the turn about the corner. Anything the
    // turn left behind would show in the property list.
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(plistOf(*graphic), before);
}

TEST(GraphicGeometry, ScalingByAFactorFollowsTheOptions)
{
    struct Row
    {
        const char *name;
        int options;
        double factor;
        // Scaling keeps the centre: 20 x 10 at the origin is centred on 10,5, so a factor of 2
        // gives 40 x 20 starting at 10 - 20, 5 - 10.
        QRectF bounds;
        // The width starts at 1 and follows the factor only with ScaleStroke, so 0.5 halves it
        // while the "size only" row leaves it alone.
        double lineWidth;
    };
    const std::vector<Row> rows {
        {"size only", 0, 2.0, QRectF(-10, -5, 40, 20), 1.0},
        {"stroke too", Graphic::ScaleStroke, 0.5, QRectF(5, 2.5, 10, 5), 0.5},
        {"not positive", Graphic::ScaleStroke, -1.0, QRectF(0, 0, 20, 10), 1.0},
        {"one", Graphic::ScaleStroke, 1.0, QRectF(0, 0, 20, 10), 1.0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto graphic = ShapedGraphic::make(QRectF(0, 0, 20, 10));
        graphic->setScalingOptions(row.options | 64); // unknown bits are dropped
        EXPECT_EQ(graphic->scalingOptions(), row.options);
        // The call answers whether it scaled anything. Factors of -1 and 1 must answer false and
        // leave both bounds and stroke as they were.
        EXPECT_EQ(graphic->possiblyScaleGraphicByScalingFactor(row.factor), row.bounds != QRectF(0, 0, 20, 10));
        EXPECT_EQ(graphic->bounds(), row.bounds);
        EXPECT_DOUBLE_EQ(graphic->strokeStyle()->lineWidth(), row.lineWidth);
    }
}

TEST(GraphicGeometry, AutoresizingSharesTheContainersGrowthAmongTheFlexibleParts)
{
    struct Row
    {
        const char *name;
        int mask;
        // The container grows by 100 across and 50 down, and its origin moves by 10. Flexible
        // parts share the growth by their present sizes: with all three horizontal parts flexible,
        // 20, 40 and 40 double, so x is 10 + 40 = 50 and the width 80. Height 20 and bottom margin
        // 50 share the 50, so the height gains 50 * 20 / 70.
        QRectF expected;
    };
    // Container 0,0 100 x 100 grows to 200 x 150 at (10, 10); the graphic is at 20,30 40 x 20.
    const std::vector<Row> rows {
        {"fixed", 0, QRectF(30, 40, 40, 20)},
        {"width", Graphic::WidthSizable, QRectF(30, 40, 140, 20)},
        {"left margin", Graphic::MinXMargin, QRectF(130, 40, 40, 20)},
        {"width and both margins", Graphic::MinXMargin | Graphic::WidthSizable | Graphic::MaxXMargin,
         QRectF(50, 40, 80, 20)},
        {"height and bottom margin", Graphic::HeightSizable | Graphic::MaxYMargin, QRectF(30, 40, 40, 20 + 50 * 20 / 70.0)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto graphic = TestGraphic::make(QRectF(20, 30, 40, 20));
        graphic->setAutoresizingMask(row.mask);
        const QRectF frame = graphic->autoresizedFrame(QRectF(0, 0, 100, 100), QRectF(10, 10, 200, 150));
        EXPECT_NEAR(frame.x(), row.expected.x(), 1e-9);
        EXPECT_NEAR(frame.y(), row.expected.y(), 1e-9);
        EXPECT_NEAR(frame.width(), row.expected.width(), 1e-9);
        EXPECT_NEAR(frame.height(), row.expected.height(), 1e-9);
    }
}

TEST(GraphicGeometry, ResizingAGroupFollowsEachMembersAutoresizingAndUndoesAsOne)
{
    ModelFixture f;
    // Group 0,0 100 x 100 (its members span it); the group grows to 200 x 150 at (10, 10).
    auto corner = TestGraphic::make(QRectF(0, 0, 10, 10));
    // Together with `corner` this makes the group's bounds exactly 100 x 100, which the expected
    // frames rely on.
    auto far = TestGraphic::make(QRectF(90, 90, 10, 10));
    auto banner = TestGraphic::make(QRectF(20, 30, 40, 20));
    auto pinned = TestGraphic::make(QRectF(20, 30, 40, 20));
    auto group = std::make_shared<Group>(GraphicList {corner, far, banner, pinned});
    // Masks and insertion stay out of undo, so the resize is the only step to take back.
    VFWithoutUndo(&f.undo, [&] {
        banner->setAutoresizingMask(Graphic::WidthSizable | Graphic::MaxYMargin);
        pinned->setAutoresizingMask(Graphic::MaxXMargin | Graphic::MaxYMargin);
        f.canvas->addGraphic(group);
    });
    ASSERT_EQ(group->bounds(), QRectF(0, 0, 100, 100));
    const PlistDictionary before = f.canvasSnapshot();

    f.step([&] { group->setBounds(QRectF(10, 10, 200, 150)); });
    struct Row
    {
        const char *name;
        GraphicPtr member;
        // Without a mask a member scales by 2 across and 1.5 down: `far` goes to 90 * 2 + 10 = 190
        // and 90 * 1.5 + 10 = 145. This differs from autoresizedFrame() with a mask of 0, which
        // keeps the size.
        QRectF expected;
    };
    const std::vector<Row> rows {
        {"no mask scales with the group", corner, QRectF(10, 10, 20, 15)},
        {"no mask, far corner", far, QRectF(190, 145, 20, 15)},
        {"flexible width, bottom margin", banner, QRectF(30, 40, 140, 20)},
        {"flexible right and bottom margins", pinned, QRectF(30, 40, 40, 20)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.member->bounds(), row.expected);
    }
    const PlistDictionary after = f.canvasSnapshot();
    // Guards the undo check below, which would pass without proving anything if the resize had
    // changed nothing.
    EXPECT_NE(after, before);

    // A single undo must restore the group and its four members together, and a single redo must
    // bring all of them back.
    f.undo.undo();
    EXPECT_EQ(f.canvasSnapshot(), before);
    f.undo.redo();
    EXPECT_EQ(f.canvasSnapshot(), after);
}

TEST(GraphicGeometry, OnlyImagesHaveANaturalSize)
{
    auto plain = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    EXPECT_FALSE(plain->hasNaturalSize());
    EXPECT_FALSE(plain->makeNaturalSize());

    QImage pixels(30, 20, QImage::Format_ARGB32);
    pixels.fill(Qt::red);
    QByteArray png;
    // The buffer writes the encoded PNG into `png`, because the image reference is made from file
    // bytes rather than from a QImage.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(pixels.save(&buffer, "PNG"));
    Error error;
    auto image = ImageReference::imageWithData(png, QStringLiteral("png"), &error);
    ASSERT_TRUE(image);
    auto pictured = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    pictured->setImageFill(ImageFill(image));
    ASSERT_TRUE(pictured->hasNaturalSize());
    EXPECT_TRUE(pictured->makeNaturalSize());
    // The size becomes the picture's 30 x 20 pixels around the old centre 5,5, hence the origin at
    // 5 - 15, 5 - 10.
    EXPECT_EQ(pictured->bounds(), QRectF(-10, -5, 30, 20));
    EXPECT_FALSE(pictured->makeNaturalSize()) << "already at its natural size";
}

TEST(GraphicGeometry, VisibleAndUnlockedLooksAtTheLayerToo)
{
    ModelFixture f;
    auto graphic = TestGraphic::make();
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphic(graphic); });
    EXPECT_TRUE(graphic->isVisibleAndUnlocked());
    EXPECT_FALSE(graphic->geometryLocked());
    // Only the layer is locked and the graphic itself is left untouched, so both answers below can
    // change only through its layer.
    VFWithoutUndo(&f.undo, [&] { f.canvas->layers().front()->setLocked(true); });
    EXPECT_FALSE(graphic->isVisibleAndUnlocked());
    EXPECT_TRUE(graphic->geometryLocked());
}

} // namespace

TEST(GraphicGeometryTest, SkewingByBendingTheOutlineKeepsEveryPointWhereItShows)
{
    struct Case
    {
        double rotation;
        double skew;
        bool flipped;
    };
    for (const Case &c : {Case {0, 20, false}, Case {30, 20, false}, Case {-75, -35, true}, Case {90, 10, true}}) {
        SCOPED_TRACE(testing::Message() << c.rotation << "° turned, " << c.skew << "° skewed");
        auto kept = ShapedGraphic::make(QRectF(10, 20, 80, 40), QStringLiteral("Circle"));
        kept->setRotation(c.rotation);
        if (c.flipped)
            kept->flipHorizontally();
        // Copied after the turn and flip but before the skew, so both graphics start alike and
        // differ only in how they take the skew.
        auto bent = std::static_pointer_cast<ShapedGraphic>(kept->copy());
        bent->setSkewByConvertingToBezierShape(true);
        kept->skew(c.skew, Graphic::AnchorPoint::TopLeft);
        bent->skew(c.skew, Graphic::AnchorPoint::TopLeft);

        // The new outline takes in the skew and the flip, so neither remains as a property of the
        // graphic. The rotation is not bent in and keeps its angle.
        EXPECT_EQ(bent->skewX(), 0.0);
        EXPECT_FALSE(bent->isFlippedHorizontally());
        EXPECT_DOUBLE_EQ(bent->rotation(), c.rotation);
        EXPECT_TRUE(bent->isBezierShaped());
        const QPainterPath expected = kept->bezierPath();
        const QPainterPath actual = bent->bezierPath();
        ASSERT_EQ(actual.elementCount(), expected.elementCount());
        // Elements are compared index by index, control points included, so the conversion must
        // keep their number and order as well as the shape.
        for (int i = 0; i < expected.elementCount(); ++i)
            EXPECT_NEAR(QLineF(QPointF(actual.elementAt(i)), QPointF(expected.elementAt(i))).length(), 0.0, 1e-6);
    }
    // Without the switch the skew stays an angle of the graphic.
    auto plain = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    plain->skew(15, Graphic::AnchorPoint::Center);
    EXPECT_EQ(plain->skewX(), 15.0);
    EXPECT_FALSE(plain->isBezierShaped());
}
