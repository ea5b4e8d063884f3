// How graphics follow their text: autosizing, the old-style text placement, labels whose text
// moves along their line, and the style switches imports use.
#include "support/ShapeTestSupport.h"
#include "support/TextTestSupport.h"

#include <TavloShapes/FileFormat/ShapedGraphicCoding.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/VTLabelConnection.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <gtest/gtest.h>

namespace {

class TextFittingTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ensureGuiApplication(); }

    std::shared_ptr<ShapedGraphic> shape(const QRectF &bounds)
    {
        auto g = std::make_shared<ShapedGraphic>(bounds);
        fixture.step([&] { fixture.canvas->addGraphic(g); });
        return g;
    }
    static AttributedString text(const QString &characters)
    {
        return AttributedString(characters, defaultTextAttributes());
    }

    CanvasFixture fixture;
};

TEST_F(TextFittingTest, AutosizingGraphicsFollowTheirTextAndKeepTheirSizeWhenRead)
{
    auto both = shape(QRectF(0, 0, 300, 200));
    auto height = shape(QRectF(0, 0, 300, 200));
    fixture.step([&] {
        both->setAutoWrap(false);
        both->setAutosizing(1);
        height->setAutosizing(2);
        both->setTextContents(text(QStringLiteral("Short")));
        height->setTextContents(text(QStringLiteral("Short")));
    });
    EXPECT_LT(both->bounds().width(), 100);
    EXPECT_LT(both->bounds().height(), 60);
    EXPECT_EQ(height->bounds().width(), 300);
    EXPECT_LT(height->bounds().height(), 60);

    const QRectF shortBounds = both->bounds();
    fixture.step([&] { both->setTextContents(text(QStringLiteral("A good deal longer\nand taller"))); });
    EXPECT_GT(both->bounds().width(), shortBounds.width());
    EXPECT_GT(both->bounds().height(), shortBounds.height());
    EXPECT_EQ(both->bounds().center(), shortBounds.center());
    ASSERT_TRUE(fixture.undo.undo());
    EXPECT_EQ(both->bounds(), shortBounds);

    // Invalid codes are refused; the stored code comes back without moving the graphic.
    fixture.step([&] { both->setAutosizing(7); });
    EXPECT_EQ(both->autosizing(), 1);
    PlistDictionary plist;
    ShapedGraphicCoding::encodeShapedGraphic(*both, plist, {});
    auto read = std::make_shared<ShapedGraphic>(QRectF(5, 5, 400, 400));
    ShapedGraphicCoding::decodeShapedGraphic(*read, plist, {});
    EXPECT_EQ(read->autosizing(), 1);
    EXPECT_EQ(read->bounds(), QRectF(5, 5, 400, 400));
}

TEST_F(TextFittingTest, OldStyleTextPlacementConvertsBothWays)
{
    auto g = shape(QRectF(0, 0, 100, 50));
    const QRectF cases[] = {
        QRectF(0, 0, 1, 1),         // the whole graphic (the default)
        QRectF(0.25, 0, 0.5, 0.5),  // the top half, centred
        QRectF(0, 0.5, 1, 0.5),     // the bottom half
    };
    for (const QRectF &encoded : cases) {
        fixture.step([&] { g->setAlreadyEncodedOldStyleTextScaleAndOffset(encoded); });
        EXPECT_FALSE(g->textUseDefaultTextScaleAndOffset());
        const QRectF back = g->encodedOldStyleTextScaleAndOffset();
        EXPECT_NEAR(back.x(), encoded.x(), 1e-9);
        EXPECT_NEAR(back.y(), encoded.y(), 1e-9);
        EXPECT_EQ(back.size(), encoded.size());
    }
    // The container of the bottom half is where the encoding puts it, less the padding.
    const QRectF container = g->textContainerRect();
    EXPECT_NEAR(container.center().y(), 37.5, 1e-9);
    // Unusable encodings change nothing.
    fixture.step([&] { g->setAlreadyEncodedOldStyleTextScaleAndOffset(QRectF(0, 0, 0, 1)); });
    EXPECT_EQ(g->encodedOldStyleTextScaleAndOffset().size(), QSizeF(1, 0.5));
}

TEST_F(TextFittingTest, ALabelsTextMovesAlongItsLine)
{
    auto line = std::make_shared<LineGraphic>(std::vector<QPointF> {QPointF(0, 0), QPointF(200, 0)});
    auto label = std::make_shared<ShapedGraphic>(QRectF(0, 0, 40, 20));
    fixture.step([&] {
        fixture.canvas->addGraphic(line);
        line->addLabel(label, 0.5);
    });
    ASSERT_TRUE(label->isLineLabel());
    EXPECT_EQ(label->constrainedLocationForPossibleTextOnCurveLocation(QPointF(50, 30)), QPointF(50, 0));

    // The location comes in the label's own coordinates, as its inverse transform gives them.
    fixture.step([&] { label->setTextOnCurveLocation(label->transform().inverted().map(QPointF(150, 12))); });
    EXPECT_NEAR(label->labelConnection()->position(), 0.75, 1e-6);
    ASSERT_TRUE(fixture.undo.undo());
    EXPECT_NEAR(label->labelConnection()->position(), 0.5, 1e-6);

    auto loose = shape(QRectF(0, 0, 10, 10));
    EXPECT_EQ(loose->constrainedLocationForPossibleTextOnCurveLocation(QPointF(3, 4)), QPointF(3, 4));
}

TEST_F(TextFittingTest, StyleSwitchesKeepTheOtherSettings)
{
    auto g = shape(QRectF(0, 0, 10, 10));
    const auto fill = g->fillStyle();
    fixture.step([&] {
        g->setFillStyleDraws(false);
        g->setStrokeStyleDraws(false);
        g->setShadowStyleDraws(false);
    });
    EXPECT_FALSE(g->fillStyle()->draws());
    EXPECT_TRUE(*g->fillStyle() == *fill->styleWithDraws(false));
    EXPECT_FALSE(g->strokeStyle()->draws());
    EXPECT_FALSE(g->shadowStyle()->draws());
    fixture.step([&] { g->setFillStyleDraws(true); });
    EXPECT_TRUE(g->fillStyle()->draws());
}

} // namespace
