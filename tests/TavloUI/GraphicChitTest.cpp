// The pictures of graphics in outline lists: the letter sample styled after a solid graphic
// (a stroke of 3, 2 or 1 point, a corner radius of at most 5, the first character's font at 10
// points), a line's style chit, and the double-density picture when asked for.

#include "common/TestPictures.h"
#include "TavloShapes/support/ModelFixture.h"
#include "support/ViewTestSupport.h"

#include <TavloUI/Styles/GraphicChit.h>
#include <TavloUI/Styles/StyleChit.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Shapes/Shape.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Text/TextAttributes.h>
#include <TavloShapes/TextStyles/VSStyleAttribute.h>
#include <TavloShapes/TextStyles/VSStyleContext.h>

#include <QtGui/QPainter>

#include <gtest/gtest.h>

namespace {

std::shared_ptr<ShapedGraphic> shapeWithStroke(double width)
{
    auto shape = ShapedGraphic::make(QRectF(0, 0, 100, 80), QStringLiteral("Circle"));
    shape->setStrokeStyle(shape->strokeStyle()->styleWithLineWidth(width)->styleWithCornerRadius(12));
    return shape;
}

TEST(GraphicChit, TheSolidSampleTakesTheGraphicsShapeAndAThinnerStroke)
{
    ensureApplication();
    const auto letter = StyleChit::letterShape();
    EXPECT_EQ(letter->bounds(), QRectF(8, 8, 56, 56));
    EXPECT_EQ(letter->textContents().plainText(), QStringLiteral("A"));
    EXPECT_EQ(letter->textContents().characterAttributesAt(0).fontSize, 36);

    struct Case
    {
        double width;
        double shown;
        bool draws;
    };
    const Case cases[] = {{20, 3, true}, {15, 3, true}, {10, 2, true}, {8, 2, true}, {0.5, 1, true}, {0, 0, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        const auto proto = GraphicChit::solidChitPrototype(*shapeWithStroke(c.width));
        EXPECT_EQ(proto->bounds(), QRectF(1, 1, 16, 16));
        EXPECT_EQ(proto->strokeStyle()->drawsStroke(), c.draws);
        if (c.draws) {
            EXPECT_DOUBLE_EQ(proto->strokeStyle()->lineWidth(), c.shown);
        }
        EXPECT_DOUBLE_EQ(proto->strokeStyle()->cornerRadius(), 5);
        ASSERT_TRUE(proto->shape());
        EXPECT_EQ(proto->shape()->shapeName(), QStringLiteral("Circle")) << "the graphic's own shape";
        EXPECT_TRUE(proto->textContents().isEmpty()) << "no text, no letter";
    }

    auto named = shapeWithStroke(1);
    CharacterAttributes font;
    font.fontFamily = QStringLiteral("Courier");
    font.fontSize = 30;
    named->setTextContents(AttributedString(QStringLiteral("Pump"), TextAttributes {font, {}}));
    named->setRotation(30);
    const auto proto = GraphicChit::solidChitPrototype(*named);
    EXPECT_EQ(proto->textContents().plainText(), QStringLiteral("A"));
    EXPECT_EQ(proto->textContents().characterAttributesAt(0).fontFamily, QStringLiteral("Courier"));
    EXPECT_EQ(proto->textContents().characterAttributesAt(0).fontSize, 10);
    EXPECT_DOUBLE_EQ(proto->rotation(), 30);
}

TEST(GraphicChit, PicturesAreEighteenPointsAtTheScaleAskedFor)
{
    ensureApplication();
    const auto shape = shapeWithStroke(2);
    struct Case
    {
        double scale;
        int pixels;
    };
    for (const Case c : {Case {2, 36}, Case {1, 18}, Case {1.5, 18}}) {
        SCOPED_TRACE(c.scale);
        const QImage chit = GraphicChit::outlineImageChit(*shape, c.scale);
        ASSERT_FALSE(chit.isNull());
        EXPECT_EQ(chit.width(), c.pixels);
        EXPECT_EQ(chit.deviceIndependentSize(), QSizeF(18, 18));
    }
    const auto line = LineGraphic::make({QPointF(0, 0), QPointF(100, 100)});
    EXPECT_FALSE(GraphicChit::outlineImageChit(*line, 1).isNull()) << "a line shows its style chit";

    // A strip of pictures for a person to look at: a shape, a shape with text, a line.
    auto lettered = shapeWithStroke(20);
    lettered->setFillStyle(FillStyleElement::defaultElement()->styleWithColor(VTColor::srgb(0.9, 0.3, 0.2)));
    lettered->setTextContents(AttributedString(QStringLiteral("Pump")));
    QImage strip(QSize(3 * 36, 36), QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    const GraphicPtr shown[] = {shape, lettered, line};
    for (int i = 0; i < 3; ++i) {
        QImage chit = GraphicChit::outlineImageChit(*shown[i], 2);
        chit.setDevicePixelRatio(1);
        painter.drawImage(QPointF(36 * i, 0), chit);
    }
    painter.end();
    TestPictures::save(strip, QStringLiteral("GraphicChitTest-chits.png"));
}

TEST(GraphicChit, TheLetterFollowsTheGraphicsTextStyleAndLeavesNoUndo)
{
    ensureApplication();
    ModelFixture model;
    const QColor red(220, 0, 0);
    auto shape = ShapedGraphic::make(QRectF(0, 0, 100, 80), QStringLiteral("Rectangle"));
    VFWithoutUndo(&model.undo, [&] {
        VSNamedStylePtr warning = model.portfolio.styleContext().addNamedStyle(QStringLiteral("Warning"));
        warning->setValue(red, VSStyleAttribute::fontFillColor(), false);
        shape->setFillStyleDraws(false);
        shape->setTextContents(AttributedString(QStringLiteral("Pump")));
        model.canvas->addGraphic(shape);
        shape->textStyle()->setCascadeStyles({warning});
    });
    ASSERT_FALSE(model.undo.canUndo());

    const auto proto = GraphicChit::solidChitPrototype(*shape);
    EXPECT_TRUE(proto->textStyle()->cascadesOn(shape->textStyle().get()));
    EXPECT_EQ(proto->textStyle()->valueForAttribute(VSStyleAttribute::fontFillColor()).value<QColor>(), red);

    const QImage chit = GraphicChit::outlineImageChit(*shape, 2).convertToFormat(QImage::Format_ARGB32);
    bool redLetter = false;
    for (int y = 0; y < chit.height() && !redLetter; ++y) {
        for (int x = 0; x < chit.width() && !redLetter; ++x) {
            const QColor pixel = chit.pixelColor(x, y);
            redLetter = pixel.alpha() > 128 && pixel.red() > 150 && pixel.green() < 80 && pixel.blue() < 80;
        }
    }
    EXPECT_TRUE(redLetter) << "the letter is drawn in the style's colour";
    EXPECT_FALSE(model.undo.canUndo()) << "drawing chits is no edit";
    EXPECT_TRUE(model.undo.isUndoRegistrationEnabled());
}

} // namespace
