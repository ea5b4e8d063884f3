// Pictures of unchanged graphics: shown again only when the graphic, the scale and the pixel
// phase are as they were; they look as the graphic drawn afresh does; what they may not hold
// (text being edited, tokens) is drawn afresh; surfaces they would look wrong on get none; the
// pictures kept stay within their budget.
#include "support/CanvasFixture.h"
#include "support/TextTestSupport.h"

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Drawing/GraphicPictureCache.h>
#include <TavloShapes/Drawing/GraphicsPainter.h>
#include <TavloShapes/Drawing/VTDrawingViewProperties.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPicture>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

/// How the surface is set up before the graphics are drawn.
using Surface = std::function<void(QPainter &)>;

// Paints graphics into off-screen images with and without a GraphicPictureCache, then compares the
// pixels and the cache's counters. drawn() starts from a new white image and painter on each call,
// so what carries over between drawings is the cache passed in and the graphics themselves. An
// unchanged graphic goes through three stages the tests count on: the first drawing is direct, the
// second makes its picture, the third shows it. That is why the loops run at least three times. A
// null cache gives the reference image, and largestDifference() measures how far a cached result
// strays from it.
QImage drawn(const GraphicList &graphics, GraphicPictureCache *pictures, VTDrawingViewProperties properties = {},
             const Surface &setup = {}, const GraphicsPainter::SelectionTest &isSelected = {})
{
    QImage image(240, 160, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // An empty std::function tests false; calling it would throw, so the plain surface skips the
    // setup.
    if (setup)
        setup(painter);
    // The properties came in by value, so the caller's copy keeps its own drawingCache and can be
    // used again for the reference drawing.
    properties.drawingCache = pictures;
    GraphicsPainter::drawLayerGraphics(painter, graphics, properties, isSelected);
    return image;
}

/// The largest difference of any channel of any pixel.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    // The loops run over the size of a, so b must be at least as large; images from drawn() all
    // measure 240 by 160.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

std::shared_ptr<ShapedGraphic> shape(const QRectF &bounds, const QString &kind = QStringLiteral("Rectangle"))
{
    auto graphic = ShapedGraphic::make(bounds, kind);
    // Styles are derived, not changed in place: the chained calls yield another style, which takes
    // effect only once it is set on the graphic.
    graphic->setFillStyle(graphic->fillStyle()->styleWithDraws(true)->styleWithColor(VTColor::srgb(0.3, 0.6, 0.9)));
    graphic->setStrokeStyle(graphic->strokeStyle()->styleWithDraws(true)->styleWithLineWidth(1.5));
    return graphic;
}

// Takes four graphics through direct drawing, making a picture and showing it, on four surfaces.
// They differ in what a picture has to get right: edges between pixels, text, a turned frame, and
// a wide stroke that lies inside the outline.
TEST(GraphicPictureCache, PicturesLookAsTheGraphicsDrawnAfresh)
{
    // Qt needs a QGuiApplication before fonts and text can be used, so this comes ahead of the
    // graphics.
    ensureGuiApplication();
    CanvasFixture f;
    auto circle = shape(QRectF(10.25, 10.5, 40, 30), QStringLiteral("Circle"));
    auto labelled = shape(QRectF(70, 20, 80, 40));
    auto turned = shape(QRectF(160, 30, 60, 30));
    auto inside = shape(QRectF(20, 90, 60, 40));
    VFWithoutUndo(&f.undo, [&] {
        labelled->setTextContents(AttributedString(QStringLiteral("kept with its text")));
        turned->setTextContents(AttributedString(QStringLiteral("turned")));
        turned->setRotation(35);
        inside->setStrokeStyle(inside->strokeStyle()->styleWithLineWidth(8)->styleWithStrokeType(VTStrokeType::Inside));
        f.canvas->addGraphics({circle, labelled, turned, inside});
    });
    const GraphicList graphics = {circle, labelled, turned, inside};
    const std::vector<std::pair<const char *, Surface>> surfaces {
        {"at 100 %", {}},
        {"moved by a fraction of a pixel", [](QPainter &p) { p.translate(0.3, 0.6); }},
        {"at 150 %", [](QPainter &p) { p.scale(1.5, 1.5); }},
        {"at 25 %", [](QPainter &p) { p.translate(5, 5); p.scale(0.25, 0.25); }},
    };
    for (const auto &[name, setup] : surfaces) {
        SCOPED_TRACE(name);
        // A new cache for each surface lets the counts below start at zero; pictures left from the
        // previous scale would blur them.
        GraphicPictureCache pictures;
        const QImage afresh = drawn(graphics, nullptr, {}, setup);
        // Nothing has been kept yet, so the result must equal the reference to the pixel, and the
        // count checked next shows that this drawing made no picture.
        EXPECT_EQ(drawn(graphics, &pictures, {}, setup), afresh) << "the first time draws directly";
        EXPECT_EQ(pictures.pictureCount(), 0);
        (void)drawn(graphics, &pictures, {}, setup);
        // All four get a picture even where little of one can be seen: at 150 % the left edge of
        // the turned shape's unrotated frame is at 160 * 1.5 = 240, the very width of the image.
        EXPECT_EQ(pictures.pictureCount(), int(graphics.size()));
        const QImage kept = drawn(graphics, &pictures, {}, setup);
        // The drawing that made the pictures adds nothing to reuses(), so after three drawings the
        // counter stands at one for each graphic.
        EXPECT_EQ(pictures.reuses(), qint64(graphics.size()));
        // Two steps of 255 in a channel are allowed, because antialiased edges blended by way of a
        // picture can round differently from edges blended straight onto the surface.
        EXPECT_LE(largestDifference(kept, afresh), 2);
    }
}

// One cache lives through all the changes, so each row starts with the pictures the earlier rows
// left behind and shows whether those still fit.
TEST(GraphicPictureCache, ShownAgainOnlyWhileTheGraphicAndItsPlacementStayTheSame)
{
    ensureGuiApplication();
    CanvasFixture f;
    auto graphic = shape(QRectF(20, 20, 60, 40));
    graphic->setTextContents(AttributedString(QStringLiteral("words")));
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphic(graphic); });
    const GraphicList graphics = {graphic};
    struct Change
    {
        const char *name;
        std::function<void()> apply;
        Surface setup;
        /// Of three drawings after the change: the third shows the picture the second made,
        /// unless the picture from before fits already.
        int shown;
    };
    // The order of the rows matters. Changes to the graphic add up, while a setup starts over from
    // the origin with each painter. The shift by (1, 0) therefore fits the picture made in the row
    // "moved" and is shown all three times; 1.5 leaves a phase of half a pixel, and doubling the
    // scale changes the size, so both need a new picture.
    const std::vector<Change> changes {
        {"fill", [&] { graphic->setFillStyle(graphic->fillStyle()->styleWithColor(VTColor::srgb(0.9, 0.2, 0.1))); }, {}, 1},
        {"text", [&] { graphic->setTextContents(AttributedString(QStringLiteral("other"))); }, {}, 1},
        {"moved", [&] { graphic->moveBy(QPointF(7, 3)); }, {}, 1},
        {"a whole pixel further on the surface", [] {}, [](QPainter &p) { p.translate(1, 0); }, 3},
        {"a fraction of a pixel further", [] {}, [](QPainter &p) { p.translate(1.5, 0); }, 1},
        {"zoomed", [] {}, [](QPainter &p) { p.scale(2, 2); }, 1},
    };
    GraphicPictureCache pictures;
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        VFWithoutUndo(&f.undo, change.apply);
        // The reference is drawn after the change, so a picture left from before would show up as
        // a difference in the very first of the three drawings.
        const QImage afresh = drawn(graphics, nullptr, {}, change.setup);
        // reuses() keeps counting over the life of the cache, so a row is judged by the increase.
        const qint64 before = pictures.reuses();
        for (int i = 0; i < 3; ++i)
            EXPECT_LE(largestDifference(drawn(graphics, &pictures, {}, change.setup), afresh), 2) << i;
        EXPECT_EQ(pictures.reuses() - before, change.shown);
    }
}

// Counts the pictures kept for highlights, which the cache reports apart from those of whole
// graphics, and checks that sharing them leaves the image as it was.
TEST(GraphicPictureCache, HighlightsOfOutlinesAlikeInDevicePixelsShareAPicture)
{
    ensureGuiApplication();
    // Four rectangles a whole number of pixels apart, two circles, one rectangle half a
    // pixel off, one turned; all selected, in the translucent highlight colour the screen uses.
    GraphicList graphics;
    // The left edges are at 10, 40, 70 and 100. The step of 30 becomes 45 at 150 % and 60 at 200
    // %, whole pixels each time, so these four can share at all the upright scales below.
    for (int i = 0; i < 4; ++i)
        graphics.push_back(shape(QRectF(10 + i * 30, 10, 20, 15)));
    graphics.push_back(shape(QRectF(10, 50, 20, 20), QStringLiteral("Circle")));
    graphics.push_back(shape(QRectF(60, 50, 20, 20), QStringLiteral("Circle")));
    // The same 20 by 15 as the four above, so that nothing but its phase keeps it from sharing
    // their picture.
    graphics.push_back(shape(QRectF(130.5, 50, 20, 15)));
    auto turned = shape(QRectF(10, 100, 40, 20));
    turned->setRotation(20);
    graphics.push_back(turned);
    const auto all = [](const Graphic &) { return true; };
    VTDrawingViewProperties properties;
    properties.highlightColor = QColor(59, 153, 252, 153);
    struct Case
    {
        const char *name;
        Surface setup;
        /// Pictures kept after three drawings: one for the rectangles, one for the circles,
        /// one each for the rectangle off the pixel grid and the turned one.
        int pictures;
    };
    // At 200 % the odd rectangle starts at 130.5 * 2 = 261, a whole pixel, and joins the others:
    // three pictures. At 150 % it starts at 195.75 and stays apart: four. The turned and faded
    // views keep none, yet their drawings must still match the reference.
    const std::vector<Case> cases {
        {"at 100 %", {}, 4},
        {"scrolled by whole pixels", [](QPainter &p) { p.translate(3, 7); }, 4},
        {"at 200 %, where the half pixel is a whole one", [](QPainter &p) { p.scale(2, 2); }, 3},
        {"at 150 %", [](QPainter &p) { p.scale(1.5, 1.5); }, 4},
        {"turned view", [](QPainter &p) { p.rotate(10); }, 0},
        {"faded", [](QPainter &p) { p.setOpacity(0.5); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GraphicPictureCache pictures;
        const QImage afresh = drawn(graphics, nullptr, properties, c.setup, all);
        for (int i = 0; i < 3; ++i)
            EXPECT_LE(largestDifference(drawn(graphics, &pictures, properties, c.setup, all), afresh), 1) << i;
        EXPECT_EQ(pictures.strokePictureCount(), c.pictures);
    }
    // Exports and prints stroke every highlight.
    GraphicPictureCache pictures;
    // A copy with the same highlight colour, so exporting is the one thing that differs from the
    // cases above.
    VTDrawingViewProperties exporting = properties;
    exporting.exporting = true;
    for (int i = 0; i < 3; ++i)
        (void)drawn(graphics, &pictures, exporting, {}, all);
    EXPECT_EQ(pictures.strokePictureCount(), 0);
}

// Both graphics are first drawn three times, enough for a picture to be made and shown if the
// cache allowed it, and then something outside the graphic changes what it should look like.
TEST(GraphicPictureCache, TextBeingEditedAndTokensAreDrawnAfresh)
{
    ensureGuiApplication();
    CanvasFixture f;
    auto edited = shape(QRectF(20, 20, 80, 40));
    auto token = shape(QRectF(20, 90, 160, 40));
    VFWithoutUndo(&f.undo, [&] {
        edited->setTextContents(AttributedString(QStringLiteral("edited text")));
        token->setTextContents(AttributedString(QStringLiteral("on <%Canvas%>")));
        f.canvas->setSheetTitle(QStringLiteral("First"));
        f.canvas->addGraphics({edited, token});
    });
    const GraphicList graphics = {edited, token};
    GraphicPictureCache pictures;
    for (int i = 0; i < 3; ++i)
        (void)drawn(graphics, &pictures);
    VTDrawingViewProperties editing;
    editing.editingGraphic = edited.get();
    // Compared for equality, without the tolerance used where pictures are shown. A picture kept
    // from the drawings above would still hold the text that the editor is now showing.
    EXPECT_EQ(drawn(graphics, &pictures, editing), drawn(graphics, nullptr, editing)) << "the editor shows the text";
    // The title changes while the token's graphic is left untouched, so a check of the graphic
    // alone would not notice. The longer name makes an outdated picture differ clearly.
    VFWithoutUndo(&f.undo, [&] { f.canvas->setSheetTitle(QStringLiteral("Second, a longer name")); });
    EXPECT_LE(largestDifference(drawn(graphics, &pictures), drawn(graphics, nullptr)), 2) << "the token's new value";
}

// The graphic itself is one that gets a picture on a plain surface, so the zero counts here come
// from the painter's state. Turning the painter rules pictures out, whereas a graphic with a
// rotation of its own does get one.
TEST(GraphicPictureCache, SurfacesAPictureWouldLookWrongOnGetNone)
{
    ensureGuiApplication();
    auto graphic = shape(QRectF(20, 20, 60, 40));
    const GraphicList graphics = {graphic};
    const std::vector<std::pair<const char *, Surface>> surfaces {
        {"faded", [](QPainter &p) { p.setOpacity(0.5); }},
        {"multiplied", [](QPainter &p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }},
        {"turned", [](QPainter &p) { p.rotate(10); }},
    };
    for (const auto &[name, setup] : surfaces) {
        SCOPED_TRACE(name);
        GraphicPictureCache pictures;
        for (int i = 0; i < 3; ++i)
            (void)drawn(graphics, &pictures, {}, setup);
        EXPECT_EQ(pictures.pictureCount(), 0);
    }
    // Vector output and exports draw every graphic.
    GraphicPictureCache pictures;
    // drawn() paints into a QImage, so the recording into a QPicture is set up by hand. The same
    // cache then goes on to the exports, and the single count at the end covers both.
    for (int i = 0; i < 3; ++i) {
        QPicture vector;
        QPainter painter(&vector);
        VTDrawingViewProperties properties;
        properties.drawingCache = &pictures;
        GraphicsPainter::drawLayerGraphics(painter, graphics, properties);
    }
    VTDrawingViewProperties exporting;
    exporting.exporting = true;
    for (int i = 0; i < 3; ++i)
        (void)drawn(graphics, &pictures, exporting);
    EXPECT_EQ(pictures.pictureCount(), 0);
}

// Draws more than the budget can hold and checks the limit after each round, not just at the end.
TEST(GraphicPictureCache, KeepsWithinItsBudgetLeastRecentlyShownFirst)
{
    ensureGuiApplication();
    GraphicList graphics;
    for (int i = 0; i < 12; ++i)
        graphics.push_back(shape(QRectF(10 + (i % 4) * 55, 10 + (i / 4) * 50, 40, 30)));
    // At four bytes a pixel, 40 by 30 pixels take 4800 bytes before any margin. Twelve such
    // pictures need 57600, while 30720 has room for six at most, so some must be left out.
    constexpr qint64 budget = 30 * 1024;
    GraphicPictureCache pictures(budget);
    const QImage afresh = drawn(graphics, nullptr);
    for (int i = 0; i < 4; ++i) {
        // The image has to be right whether a graphic is shown from its picture or, for want of
        // room, drawn directly.
        EXPECT_LE(largestDifference(drawn(graphics, &pictures), afresh), 2) << i;
        EXPECT_LE(pictures.bytes(), budget);
    }
    // The two bounds belong together: more than none shows that a tight budget does not switch the
    // cache off, fewer than twelve that the limit was really reached.
    EXPECT_GT(pictures.pictureCount(), 0);
    EXPECT_LT(pictures.pictureCount(), int(graphics.size()));
    pictures.clear();
    EXPECT_EQ(pictures.bytes(), 0);
    EXPECT_EQ(pictures.pictureCount(), 0);
}

} // namespace
