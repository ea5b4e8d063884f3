// Drawing a graphic leaves the painter as it found it: pen, brush, transform, clip, render
// hints, composition and opacity, whether or not the graphic saved the painter's state to draw
// (plain shapes and plain lines draw without saving it).
#include "support/TextTestSupport.h"

#include <TavloShapes/Drawing/VTDrawingViewProperties.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Shapes/LineEnd.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Shapes and lines of several kinds are drawn with painters set up in two ways, and a snapshot of
// the painter's state taken before drawing is compared with one taken after. The helpers make a
// graphic with its stroke on, then let a callback add what the case is about. The image must also
// differ from a blank one, since a graphic that drew nothing would leave the painter unchanged as
// well.
struct PainterState
{
    QPen pen;
    QBrush brush;
    QTransform transform;
    bool clipping = false;
    QPainterPath clip;
    QPainter::RenderHints hints;
    QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
    double opacity = 1.0;

    // The values are listed in the order of the fields, so a field that is added or moved needs
    // the same change here. The clip path is read only while clipping is on and is otherwise left
    // empty.
    static PainterState of(const QPainter &painter)
    {
        return {painter.pen(), painter.brush(), painter.transform(), painter.hasClipping(),
                painter.hasClipping() ? painter.clipPath() : QPainterPath(), painter.renderHints(),
                painter.compositionMode(), painter.opacity()};
    }
    // Defaulted, so it compares every field, including any added later.
    friend bool operator==(const PainterState &, const PainterState &) = default;
};

// The callback runs last, so a case can override the fill and the stroke set here.
GraphicPtr shape(const std::function<void(ShapedGraphic &)> &style, const char *kind = "Rectangle")
{
    const auto made = ShapedGraphic::make(QRectF(20, 20, 80, 50), QString::fromLatin1(kind));
    made->setFillStyle(made->fillStyle()->styleWithDraws(true));
    made->setStrokeStyle(made->strokeStyle()->styleWithDraws(true)->styleWithLineWidth(2));
    style(*made);
    return made;
}

// The middle point lies off the straight way between the ends, so the line has a corner to draw.
GraphicPtr line(const std::function<void(LineGraphic &)> &style)
{
    const auto made = LineGraphic::make({QPointF(10, 10), QPointF(120, 60), QPointF(150, 20)});
    made->setStrokeStyle(made->strokeStyle()->styleWithDraws(true)->styleWithLineWidth(2));
    style(*made);
    return made;
}

TEST(DrawingState, AGraphicLeavesThePainterAsItFoundIt)
{
    ensureGuiApplication(); // text is laid out
    // Each graphic is made once and drawn under both set-ups, so its second drawing may use what
    // it kept from the first.
    const struct
    {
        const char *name;
        GraphicPtr graphic;
    } cases[] = {
        {"plain rectangle", shape([](ShapedGraphic &) {})},
        {"circle", shape([](ShapedGraphic &) {}, "Circle")},
        {"turned", shape([](ShapedGraphic &s) { s.setRotation(30); })},
        {"flipped", shape([](ShapedGraphic &s) { s.flipHorizontally(); })},
        {"with text", shape([](ShapedGraphic &s) { s.setTextContents(AttributedString(QStringLiteral("one two"))); })},
        {"inside stroke", shape([](ShapedGraphic &s) { s.setStrokeStyle(s.strokeStyle()->styleWithStrokeType(VTStrokeType::Inside)); })},
        {"double stroke", shape([](ShapedGraphic &s) { s.setStrokeStyle(s.strokeStyle()->styleWithStrokeType(VTStrokeType::Double)); })},
        {"plain line", line([](LineGraphic &) {})},
        {"kept line", line([](LineGraphic &l) { l.keepDrawValues(); })},
        {"dashed double line",
         line([](LineGraphic &l) {
             l.setStrokeStyle(l.strokeStyle()->styleWithLinePattern(VTStrokeDashType::Dash)->styleWithStrokeType(VTStrokeType::Double));
         })},
        {"line with ends", line([](LineGraphic &l) {
             l.setLineStyle(l.lineStyle()->styleWithHeadArrow(LineEnd::lineEndForType(1))->styleWithTailArrow(LineEnd::lineEndForType(2)));
         })},
    };
    // Painters as the export sets them up and as a plain one starts, each with state of its own.
    const std::function<void(QPainter &)> setups[] = {
        [](QPainter &p) {
            p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            // A transform other than the identity catches drawing that resets it instead of
            // putting it back.
            p.scale(1.5, 1.5);
        },
        [](QPainter &p) {
            p.setPen(QPen(Qt::red, 3));
            p.setBrush(Qt::green);
            p.translate(5, 7);
            // Set after the translation, so on the image the clip runs from (5, 7) to (155, 97).
            p.setClipRect(QRectF(0, 0, 150, 90));
            p.setOpacity(0.5);
        },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto &setup : setups) {
            QImage blank(240, 160, QImage::Format_ARGB32_Premultiplied);
            blank.fill(Qt::white);
            // Shares its pixels with blank until the painter writes to it; Qt then gives it its
            // own, and blank stays white for the comparison.
            QImage image = blank;
            QPainter painter(&image);
            setup(painter);
            const PainterState before = PainterState::of(painter);
            c.graphic->draw(painter, VTDrawingViewProperties());
            // Has to come before end(), because the state can be read only from an active painter.
            EXPECT_TRUE(PainterState::of(painter) == before);
            // Finishes the painting before the image is read.
            painter.end();
            EXPECT_NE(image, blank) << "it drew";
        }
    }
}

} // namespace
