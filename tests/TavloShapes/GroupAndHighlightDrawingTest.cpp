// How groups cast shadows (a merged group as one shape, any other through its members), which
// colour a selection highlight takes, and images drawn from reduced copies.

#include "support/ShapeTestSupport.h"

#include <TavloShapes/Drawing/GraphicsPainter.h>
#include <TavloShapes/Drawing/VTDrawingViewProperties.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Images/ImageReference.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>

#include <QtCore/QBuffer>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

namespace {

// Zero fuzziness gives the shadow a hard edge, so a probed pixel is either in it or not. The
// vector moves it 12 to the right: a merged outline from x = 10 to 50 casts a shadow from 22 to
// 62, which shows alone between 50 and 62.
std::shared_ptr<const ShadowStyleElement> sharpShadow(VTShadowType type)
{
    return ShadowStyleElement::defaultElement()
        ->styleWithDraws(true)
        ->styleWithShadowType(type)
        ->styleWithFuzziness(0)
        ->styleWithShadowVector(12, 0);
}

// Two filled squares side by side, (10, 10) to (50, 30); the right one casts a shadow of its own.
std::shared_ptr<Group> twoSquares(bool merged)
{
    // The member's shadow falls downwards while the group's falls to the right, so one pixel can
    // tell them apart. The right square ends at y = 30 and its shadow at 42, leaving the strip
    // between them to the member's shadow alone.
    SolidGraphicPaint shadowed = plainPaint(true);
    shadowed.shadowType = VTShadowType::BelowEverything;
    shadowed.shadowBlur = 0;
    shadowed.shadowOffset = QPointF(0, 12);
    auto group = std::make_shared<Group>(GraphicList {std::make_shared<PaintedShape>(QRectF(30, 10, 20, 20), shadowed),
                                                      std::make_shared<PaintedShape>(QRectF(10, 10, 20, 20), plainPaint(true))});
    group->setDrawMerged(merged, 0);
    group->setShadowStyle(sharpShadow(VTShadowType::BelowEverything));
    return group;
}

// Any alpha above zero counts, so the checks for false rely on the picture being transparent
// wherever nothing was drawn.
bool shaded(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) > 0;
}

} // namespace

TEST(GroupDrawing, AMergedGroupCastsItsOwnShadowAndItsMembersNone)
{
    const auto merged = twoSquares(true);
    EXPECT_EQ(merged->shadowType(), int(VTShadowType::BelowEverything));
    EXPECT_GE(merged->drawingBounds().right(), 62) << "the merged shadow is part of what the group covers";
    const QImage picture = render({merged}, QSize(80, 60));
    EXPECT_TRUE(shaded(picture, 56, 20)) << "the group's shadow lies right of the merged outline";
    EXPECT_FALSE(shaded(picture, 40, 38)) << "a member casts no shadow of its own";

    // Same members and same group style as before; only the merge flag differs, and both probes
    // must swap their answers. The reported type drops to 0 although a style is still set.
    const auto apart = twoSquares(false);
    EXPECT_EQ(apart->shadowType(), 0);
    const QImage unmerged = render({apart}, QSize(80, 60));
    EXPECT_FALSE(shaded(unmerged, 56, 20)) << "an unmerged group's own shadow style is not drawn";
    EXPECT_TRUE(shaded(unmerged, 40, 38)) << "its members cast their shadows";
}

TEST(GroupDrawing, AMergedGroupsLowerLayerShadowLiesUnderTheWholeLayer)
{
    const auto merged = twoSquares(true);
    merged->setShadowStyle(sharpShadow(VTShadowType::LowerLayers));
    // A shape in front of the group's shadow but behind the group in the layer's order.
    SolidGraphicPaint red = plainPaint(true);
    red.fill = QBrush(Qt::red);
    // Its span from x = 52 to 62 starts clear of the group's edge at 50 yet lies inside the
    // shadow, which ends at 62. At (56, 20) only the red square and the shadow compete. A shadow
    // painted together with the group would come after the red and change the exact colour
    // compared here.
    auto behind = std::make_shared<PaintedShape>(QRectF(52, 10, 10, 20), red);
    const QImage picture = render({merged, behind}, QSize(80, 60));
    EXPECT_EQ(QColor(picture.pixel(56, 20)), QColor(Qt::red)) << "the shadow was drawn before every graphic of the layer";
}

// The conditions pile up and none is cleared, so each check also proves precedence: locked beats
// plain, artboard layer beats locked, and master model beats them all. Reordering the steps would
// lose that.
TEST(GroupDrawing, HighlightsTakeTheColourOfWhereTheGraphicLies)
{
    CanvasFixture f;
    VTDrawingViewProperties settings;
    settings.highlightColor = Qt::blue;
    settings.masterHighlightColor = Qt::magenta;
    settings.lockedHighlightColor = Qt::gray;
    settings.artboardsHighlightColor = Qt::yellow;
    auto shape = std::make_shared<PaintedShape>(QRectF(0, 0, 10, 10), plainPaint(true));
    f.step([&] { f.canvas->addGraphic(shape); });
    EXPECT_EQ(GraphicsPainter::selectionHighlightColor(*shape, settings), QColor(Qt::blue));
    f.step([&] { shape->setIsLocked(true); });
    EXPECT_EQ(GraphicsPainter::selectionHighlightColor(*shape, settings), QColor(Qt::gray));
    // The shape has a layer to ask for only because it was added to the canvas above.
    shape->layer()->setIsArtboardLayer(true);
    EXPECT_EQ(GraphicsPainter::selectionHighlightColor(*shape, settings), QColor(Qt::yellow));
    f.canvas->setIsMasterModel(true);
    EXPECT_EQ(GraphicsPainter::selectionHighlightColor(*shape, settings), QColor(Qt::magenta));
}

// The expected sizes come from repeated halving of 400 x 100. For 199 x 40 the answer is 200 x 50,
// as another halving to 100 x 25 would be narrower than asked. Asking for more than the source
// returns it at full size, never enlarged.
TEST(ImageReduction, HalvesWhileTheCopyStaysAtLeastAsLargeAsAsked)
{
    QImage source(400, 100, QImage::Format_ARGB32);
    source.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    source.save(&buffer, "PNG");
    const ImageReferencePtr image = ImageReference::imageWithData(png, QStringLiteral("png"), nullptr);
    ASSERT_TRUE(image);
    const struct
    {
        QSizeF asked;
        QSize answered;
    } cases[] = {
        {{400, 100}, {400, 100}}, {{1000, 1000}, {400, 100}}, {{199, 40}, {200, 50}}, {{100, 10}, {100, 25}},
        {{0, 0}, {6, 1}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(image->reducedImage(c.asked).size(), c.answered) << c.asked.width() << " x " << c.asked.height();
}
