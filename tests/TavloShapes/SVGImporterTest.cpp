#include "support/ModelFixture.h"
#include "support/TextTestSupport.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Import/SVG/AsynchronousGraphicsAccumulator.h>
#include <TavloShapes/Import/SVG/SVGImporter.h>
#include <TavloShapes/Import/SVG/SVGPathData.h>
#include <TavloShapes/Import/SVG/SVGSelector.h>
#include <TavloShapes/Shapes/Shape.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>

#include <QtCore/QBuffer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QRegularExpression>
#include <QtCore/QThread>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

QByteArray svg(const QByteArray &body, const QByteArray &rootAttributes = "width=\"200\" height=\"100\"")
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + rootAttributes + ">" + body + "</svg>";
}

struct Imported
{
    ModelFixture fixture;
    SVGImporter importer{fixture.canvas, false};
    bool ok = false;
    explicit Imported(const QByteArray &data) { ok = importer.importSVGData(data); }
    GraphicPtr only() const
    {
        EXPECT_EQ(importer.importedGraphics().size(), 1u);
        return importer.importedGraphics().empty() ? nullptr : importer.importedGraphics().front();
    }
};

void expectRect(const QRectF &actual, const QRectF &expected, double tolerance = 0.01)
{
    EXPECT_NEAR(actual.left(), expected.left(), tolerance);
    EXPECT_NEAR(actual.top(), expected.top(), tolerance);
    EXPECT_NEAR(actual.width(), expected.width(), tolerance);
    EXPECT_NEAR(actual.height(), expected.height(), tolerance);
}

class SVGImporterTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ensureGuiApplication(); }
};

} // namespace

TEST_F(SVGImporterTest, ShapesLandWhereTheDocumentDrawsThem)
{
    struct Case
    {
        const char *body;
        QRectF bounds;
        const char *kind;
    } cases[] = {
        {"<rect x='10' y='20' width='30' height='40'/>", {10, 20, 30, 40}, "Rectangle"},
        {"<rect x='10' y='20' width='30' height='40' rx='5'/>", {10, 20, 30, 40}, "Bezier"},
        {"<circle cx='50' cy='50' r='10'/>", {40, 40, 20, 20}, "Circle"},
        {"<ellipse cx='50' cy='50' rx='20' ry='10'/>", {30, 40, 40, 20}, "Circle"},
        {"<polygon points='0,0 10,0 10,10'/>", {0, 0, 10, 10}, "Bezier"},
        {"<path d='M10 10 h20 v20 h-20 z'/>", {10, 10, 20, 20}, "Bezier"},
        {"<path d='m10 10 l20 0 0 20 -20 0z'/>", {10, 10, 20, 20}, "Bezier"},
        // Arcs become curves through the same end points: a half circle of radius 10.
        {"<path d='M0 10 A10 10 0 0 1 20 10 Z'/>", {0, 0, 20, 10}, "Bezier"},
        {"<path d='M0 0 C0 20 20 20 20 0 S40 -20 40 0 Z'/>", {0, -15, 40, 30}, "Bezier"},
        {"<path d='M0 0 Q10 20 20 0 T40 0 Z'/>", {0, -10, 40, 20}, "Bezier"},
        {"<g transform='translate(100 10) scale(2)'><rect width='10' height='5'/></g>", {100, 10, 20, 10},
         "Rectangle"},
        {"<rect width='10' height='10' transform='rotate(90 5 5)'/>", {0, 0, 10, 10}, "Bezier"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        Imported imported(svg(c.body));
        ASSERT_TRUE(imported.ok) << qPrintable(imported.importer.errorString());
        const GraphicPtr graphic = imported.only();
        ASSERT_TRUE(graphic);
        auto shaped = std::dynamic_pointer_cast<ShapedGraphic>(graphic);
        ASSERT_TRUE(shaped);
        EXPECT_EQ(shaped->shape()->shapeName(), QString::fromLatin1(c.kind));
        expectRect(graphic->geometricBounds(), c.bounds, 0.6);
    }
}

TEST_F(SVGImporterTest, OpenUnfilledRunsBecomeLines)
{
    Imported imported(svg("<line x1='0' y1='0' x2='30' y2='40' stroke='red'/>"
                          "<polyline points='0,0 10,10 20,0' fill='none' stroke='blue'/>"
                          "<path d='M0 50 L10 60 L20 50' fill='none' stroke='#0f0'/>"));
    ASSERT_TRUE(imported.ok);
    const GraphicList &graphics = imported.importer.importedGraphics();
    ASSERT_EQ(graphics.size(), 3u);
    const std::vector<size_t> pointCounts = {2, 3, 3};
    for (size_t i = 0; i < graphics.size(); ++i) {
        auto line = std::dynamic_pointer_cast<LineGraphic>(graphics[i]);
        ASSERT_TRUE(line) << i;
        EXPECT_EQ(line->points().size(), pointCounts[i]);
        EXPECT_TRUE(line->strokeStyle()->draws());
    }
    EXPECT_EQ(std::dynamic_pointer_cast<LineGraphic>(graphics[0])->points().back(), QPointF(30, 40));
    EXPECT_EQ(graphics[0]->strokeStyle()->color().toQColor(), QColor(Qt::red));
}

TEST_F(SVGImporterTest, PaintInheritsAndOpacityMultiplies)
{
    Imported imported(svg("<g fill='#336699' stroke='black' stroke-width='2' opacity='0.5'>"
                          "<rect width='10' height='10' fill-opacity='0.5'/>"
                          "<rect x='20' width='10' height='10' stroke-linejoin='round' "
                          "style='fill:none;stroke:rgb(255,0,0);stroke-dasharray:4 4;stroke-linecap:square'/>"
                          "</g>"
                          "<rect x='40' width='10' height='10' transform='scale(3)' stroke='blue'/>"));
    ASSERT_TRUE(imported.ok);
    const GraphicList &graphics = imported.importer.importedGraphics();
    ASSERT_EQ(graphics.size(), 2u);
    auto group = std::dynamic_pointer_cast<Group>(graphics[0]);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->graphics().size(), 2u);
    // Groups list their members front-most first: the document's second rect comes first.
    const GraphicPtr first = group->graphics()[1], second = group->graphics()[0];
    EXPECT_TRUE(first->fillStyle()->draws());
    const QColor fill = first->fillStyle()->color().toQColor();
    EXPECT_EQ(fill.rgb(), QColor(0x33, 0x66, 0x99).rgb());
    EXPECT_NEAR(fill.alphaF(), 0.25, 0.01);
    EXPECT_DOUBLE_EQ(first->strokeStyle()->lineWidth(), 2.0);
    EXPECT_FALSE(second->fillStyle()->draws());
    EXPECT_EQ(second->strokeStyle()->color().toQColor().rgb(), QColor(Qt::red).rgb());
    EXPECT_NE(second->strokeStyle()->linePattern(), VTStrokeDashType::Solid);
    EXPECT_EQ(first->strokeStyle()->linePattern(), VTStrokeDashType::Solid);
    EXPECT_EQ(second->strokeStyle()->lineJoin(), VTLineJoinStyle::Round);
    EXPECT_EQ(second->strokeStyle()->lineCap(), VTLineCapStyle::Square);
    EXPECT_EQ(first->strokeStyle()->lineJoin(), VTLineJoinStyle::Miter);
    // The stroke scales with its transform.
    EXPECT_DOUBLE_EQ(graphics[1]->strokeStyle()->lineWidth(), 3.0);
    EXPECT_FALSE(graphics[1]->shadowStyle()->draws());
}

TEST_F(SVGImporterTest, ViewBoxMapsIntoTheViewport)
{
    struct Case
    {
        const char *root;
        QRectF viewBox;
        QRectF rect;
    } cases[] = {
        {"viewBox='0 0 100 50' width='200' height='100'", {0, 0, 200, 100}, {20, 20, 40, 40}},
        {"viewBox='10 10 100 50'", {0, 0, 100, 50}, {0, 0, 20, 20}},
        // Kept proportions centre the content: 100×50 into 100×100 scales by 1, shifted down 25.
        {"viewBox='0 0 100 50' width='100' height='100'", {0, 0, 100, 100}, {10, 35, 20, 20}},
        {"viewBox='0 0 100 50' width='100' height='100' preserveAspectRatio='none'", {0, 0, 100, 100},
         {10, 20, 20, 40}},
        {"width='2in' height='1in'", {0, 0, 192, 96}, {10, 10, 20, 20}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.root);
        Imported imported(svg("<rect x='10' y='10' width='20' height='20'/>", c.root));
        ASSERT_TRUE(imported.ok);
        expectRect(imported.importer.viewBox(), c.viewBox);
        expectRect(imported.only()->geometricBounds(), c.rect);
    }

    ModelFixture fixture;
    SVGImporter forwarding(fixture.canvas, true);
    ASSERT_TRUE(forwarding.importSVGData(svg("<rect width='1' height='1'/>", "viewBox='0 0 640 480'")));
    EXPECT_EQ(fixture.canvas->canvasSize(), QSizeF(640, 480));
}

TEST_F(SVGImporterTest, TextBecomesTextGraphics)
{
    Imported imported(svg("<text x='10' y='40' font-size='20' fill='#ff0000'>Hello <tspan>there</tspan></text>"
                          "<text x='10' y='80'><tspan x='10' y='80'>one</tspan><tspan x='10' y='100'>two</tspan></text>"));
    ASSERT_TRUE(imported.ok);
    const GraphicList &graphics = imported.importer.importedGraphics();
    ASSERT_EQ(graphics.size(), 2u);
    auto hello = std::dynamic_pointer_cast<ShapedGraphic>(graphics[0]);
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->textContents().text(), QStringLiteral("Hello there"));
    EXPECT_EQ(hello->textContents().attributesAt(0).character.foregroundColor.rgb(), QColor(Qt::red).rgb());
    EXPECT_NEAR(hello->geometricBounds().left(), 10, 0.01);
    EXPECT_LT(hello->geometricBounds().top(), 40); // the baseline is below the top
    EXPECT_GT(hello->geometricBounds().bottom(), 30);
    auto lines = std::dynamic_pointer_cast<Group>(graphics[1]);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->graphics().size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<ShapedGraphic>(lines->graphics()[0])->textContents().text(), u"two");
}

TEST_F(SVGImporterTest, EmbeddedPicturesOnlyFromDataAddresses)
{
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    Imported imported(svg("<image x='5' y='6' width='40' height='30' href='data:image/png;base64," + png.toBase64()
                          + "'/><image href='file:///etc/passwd' width='10' height='10'/>"
                            "<image href='https://example.com/a.png' width='10' height='10'/>"));
    ASSERT_TRUE(imported.ok);
    auto image = std::dynamic_pointer_cast<ShapedGraphic>(imported.only());
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->image());
    expectRect(image->geometricBounds(), {5, 6, 40, 30});
    EXPECT_TRUE(imported.importer.warnings().join(u'\n').contains(u"outside the document"));
}

TEST_F(SVGImporterTest, HostileOrBrokenDataIsRefusedWithAReason)
{
    QByteArray deep = "<svg xmlns='http://www.w3.org/2000/svg'>";
    for (int i = 0; i < 300; ++i)
        deep += "<g>";
    const QByteArray cases[] = {
        "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a 'aaaa'>]><svg xmlns='http://www.w3.org/2000/svg'>&a;</svg>",
        "<svg xmlns='http://www.w3.org/2000/svg'><rect width='10' height='10'/>",
        "<html><body/></html>",
        "not xml at all",
        "",
        deep,
    };
    for (const QByteArray &data : cases) {
        SCOPED_TRACE(data.left(60).constData());
        Imported imported(data);
        EXPECT_FALSE(imported.ok);
        EXPECT_FALSE(imported.importer.errorString().isEmpty());
        EXPECT_TRUE(imported.importer.importedGraphics().empty());
        EXPECT_TRUE(imported.fixture.portfolio.imageReferences().empty());
    }
}

TEST_F(SVGImporterTest, ShapesBeyondTheCanvasRangeAreLeftOut)
{
    Imported imported(svg("<rect width='1e300' height='10'/><circle r='1e9'/><line x2='1e200' y2='1' stroke='red'/>"
                          "<g transform='scale(1e305)'><rect width='10' height='10'/></g>"
                          "<rect width='10' height='10'/>"));
    ASSERT_TRUE(imported.ok);
    expectRect(imported.only()->geometricBounds(), {0, 0, 10, 10});
}

TEST_F(SVGImporterTest, UnknownElementsAreSkippedWithAWarning)
{
    Imported imported(svg("<foreignObject><div xmlns='http://www.w3.org/1999/xhtml'>x</div></foreignObject>"
                          "<use href='#nothing'/><defs><rect id='a' width='5' height='5'/></defs>"
                          "<mask id='m'><rect width='5' height='5' fill='white'/></mask>"
                          "<rect width='10' height='10' fill='url(#missing) #00ff00' mask='url(#m)'/>"
                          "<rect width='10' height='10' display='none'/>"));
    ASSERT_TRUE(imported.ok);
    EXPECT_EQ(imported.only()->fillStyle()->color().toQColor().rgb(), QColor(0, 255, 0).rgb());
    const QString warnings = imported.importer.warnings().join(u'\n');
    EXPECT_TRUE(warnings.contains(u"<foreignObject>"));
    EXPECT_TRUE(warnings.contains(u"<use> of an element that is not in the document"));
    EXPECT_TRUE(warnings.contains(u"Masks and filters"));
}

TEST_F(SVGImporterTest, MalformedPathDataKeepsWhatCameBefore)
{
    const struct
    {
        const char *d;
        int elements;
    } cases[] = {
        {"M0 0 L10 10 L20 0 Z", 4},
        {"M0 0 L10 10 L20", 2},
        {"M0 0 L10 10 X 30 30", 2},
        {"L10 10", 0},
        {"M0,0l10-10.5.5e1 1", 3},
        {"M0 0 a5 5 0 1010 0", 7}, // two quarter-turn curves
        {"M1e400 0 L 1 1", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(SVGPathData::parsePath(QString::fromLatin1(c.d)).elementCount(), c.elements);
    }
    bool ok = true;
    EXPECT_EQ(SVGPathData::parseTransform(u"translate(10", &ok), QTransform());
    EXPECT_FALSE(ok);
    EXPECT_EQ(SVGPathData::parseTransform(u"matrix(1 0 0 1 5 6) translate(1,2)", &ok).map(QPointF(0, 0)),
              QPointF(6, 8));
    EXPECT_TRUE(ok);
}

TEST_F(SVGImporterTest, ParseCompletesLaterOnTheCallingThread)
{
    ModelFixture fixture;
    SVGImporter importer(fixture.canvas, false);
    bool called = false;
    GraphicList received;
    importer.parseSVGData(svg("<rect width='1' height='1'/><circle r='3'/>"), [&](const GraphicList &graphics) {
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        called = true;
        received = graphics;
    });
    EXPECT_FALSE(called);
    QCoreApplication::processEvents();
    ASSERT_TRUE(called);
    EXPECT_EQ(received.size(), 2u);
}

TEST_F(SVGImporterTest, AccumulatorCompletesOnceWhenAllReportOrTimeRunsOut)
{
    int calls = 0;
    GraphicList gathered;
    auto *accumulator = AsynchronousGraphicsAccumulator::make(6.0, 2, [&](const GraphicList &graphics) {
        ++calls;
        gathered = graphics;
    });
    accumulator->accumulateGraphics({ShapedGraphic::make(QRectF(0, 0, 1, 1))});
    EXPECT_EQ(calls, 0);
    std::thread worker([&] { accumulator->accumulateGraphics({ShapedGraphic::make(QRectF(0, 0, 2, 2))}); });
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(gathered.size(), 2u);

    // One operation never reports: the time-out hands over what came.
    calls = 0;
    auto *waiting = AsynchronousGraphicsAccumulator::make(0.05, 2, [&](const GraphicList &graphics) {
        ++calls;
        gathered = graphics;
    });
    waiting->accumulateGraphics({ShapedGraphic::make(QRectF(0, 0, 1, 1))});
    QElapsedTimer clock;
    clock.start();
    while (calls == 0 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(gathered.size(), 1u);
}

namespace {

struct ExpectedStop
{
    double location;
    QColor colour;
};

void expectGradient(const FillStyleElement &fill, bool linear, double angle, const std::vector<ExpectedStop> &stops,
                    QPointF centre = {})
{
    EXPECT_TRUE(fill.draws());
    ASSERT_EQ(fill.fillType(), VTFillType::Gradient);
    EXPECT_EQ(fill.linearGradientType(), linear);
    if (linear)
        EXPECT_NEAR(std::remainder(fill.gradientAngle() - angle, 360.0), 0.0, 0.01);
    else
        EXPECT_NEAR(QLineF(fill.gradientCenter(), centre).length(), 0.0, 0.01);
    const ColorStopList &actual = fill.gradientColorStops();
    ASSERT_EQ(actual.size(), stops.size());
    for (size_t i = 0; i < stops.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i]->location(), stops[i].location, 0.01);
        const QColor c = actual[i]->color().toQColor();
        EXPECT_NEAR(c.redF(), stops[i].colour.redF(), 0.02);
        EXPECT_NEAR(c.greenF(), stops[i].colour.greenF(), 0.02);
        EXPECT_NEAR(c.blueF(), stops[i].colour.blueF(), 0.02);
        EXPECT_NEAR(c.alphaF(), stops[i].colour.alphaF(), 0.02);
    }
}

const QColor red(255, 0, 0), blue(0, 0, 255);

} // namespace

TEST_F(SVGImporterTest, GradientFillsKeepTheirStopsAndDirection)
{
    const QByteArray redToBlue = "<stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/>";
    struct Case
    {
        const char *name;
        QByteArray body;
        bool linear;
        double angle;
        std::vector<ExpectedStop> stops;
        QPointF centre;
    } cases[] = {
        {"left to right across the box", "<linearGradient id='g'>" + redToBlue + "</linearGradient>"
                                         "<rect width='100' height='50' fill='url(#g)'/>",
         true, 0, {{0, red}, {1, blue}}, {}},
        {"top to bottom, defined after its use", "<rect width='100' height='50' fill='url(#g)'/>"
                                                 "<defs><linearGradient id='g' x2='0' y2='1'>" + redToBlue
             + "</linearGradient></defs>",
         true, 90, {{0, red}, {1, blue}}, {}},
        {"turned by its transform", "<linearGradient id='g' gradientTransform='rotate(90)'>" + redToBlue
                                        + "</linearGradient><rect width='50' height='50' fill='url(#g)'/>",
         true, 90, {{0, red}, {1, blue}}, {}},
        // In user space the gradient ends halfway across: the rest is padded with its last colour.
        {"user space, half the width", "<linearGradient id='g' gradientUnits='userSpaceOnUse' x1='0' x2='50'>"
                                           + redToBlue + "</linearGradient><rect width='100' height='50' fill='url(#g)'/>",
         true, 0, {{0, red}, {0.5, blue}, {1, blue}}, {}},
        {"stops, units and direction taken from the gradient it refers to",
         "<linearGradient id='base' x1='1' x2='0'><stop offset='20%' stop-color='red' stop-opacity='0.5'/>"
         "<stop offset='0.1' style='stop-color:blue'/></linearGradient>"
         "<linearGradient id='g' xlink:href='#base' xmlns:xlink='http://www.w3.org/1999/xlink'/>"
         "<rect width='100' height='50' fill='url(#g)' fill-opacity='0.5'/>",
         // The second stop's offset is raised to the first's.
         true, 180,
         {{0, QColor(255, 0, 0, 64)}, {0.2, QColor(255, 0, 0, 64)}, {0.2, QColor(0, 0, 255, 128)}, {1, QColor(0, 0, 255, 128)}},
         {}},
        // A radial gradient out to half the circle's width reaches 1/√2 of the way to the corners.
        {"radial around the centre", "<radialGradient id='g'>" + redToBlue
                                         + "</radialGradient><circle cx='50' cy='50' r='50' fill='url(#g)'/>",
         false, 0, {{0, red}, {0.707, blue}, {1, blue}}, {0, 0}},
        {"radial off centre in user space", "<radialGradient id='g' gradientUnits='userSpaceOnUse' cx='0' cy='0' r='100'>"
                                                + redToBlue + "</radialGradient><rect width='100' height='100' fill='url(#g)'/>",
         false, 0, {{0, red}, {0.707, blue}, {1, blue}}, {-1, -1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Imported imported(svg(c.body));
        ASSERT_TRUE(imported.ok) << qPrintable(imported.importer.errorString());
        const GraphicPtr graphic = imported.only();
        ASSERT_TRUE(graphic);
        expectGradient(*graphic->fillStyle(), c.linear, c.angle, c.stops, c.centre);
    }
}

TEST_F(SVGImporterTest, GradientsThatPaintOneColourOrNothingStaySolid)
{
    Imported imported(svg("<linearGradient id='one'><stop offset='0' stop-color='#00ff00'/></linearGradient>"
                          "<linearGradient id='none'/>"
                          "<linearGradient id='flat' x2='0'><stop stop-color='red'/><stop offset='1' stop-color='blue'/>"
                          "</linearGradient>"
                          "<linearGradient id='loop' href='#loop2'/><linearGradient id='loop2' href='#loop'/>"
                          "<rect width='10' height='10' fill='url(#one)'/>"
                          "<rect width='10' height='10' fill='url(#none)'/>"
                          "<rect width='10' height='10' fill='url(#flat)'/>"
                          "<rect width='10' height='10' fill='url(#loop)' stroke='url(#flat)'/>"));
    ASSERT_TRUE(imported.ok);
    const GraphicList &graphics = imported.importer.importedGraphics();
    ASSERT_EQ(graphics.size(), 4u);
    EXPECT_EQ(graphics[0]->fillStyle()->fillType(), VTFillType::Solid);
    EXPECT_EQ(graphics[0]->fillStyle()->color().toQColor().rgb(), QColor(0, 255, 0).rgb());
    EXPECT_FALSE(graphics[1]->fillStyle()->draws());
    // A gradient of no length paints its last colour.
    EXPECT_EQ(graphics[2]->fillStyle()->fillType(), VTFillType::Solid);
    EXPECT_EQ(graphics[2]->fillStyle()->color().toQColor().rgb(), blue.rgb());
    // Gradients referring to each other in a ring have no stops; a stroke keeps the first colour.
    EXPECT_FALSE(graphics[3]->fillStyle()->draws());
    EXPECT_EQ(graphics[3]->strokeStyle()->color().toQColor().rgb(), red.rgb());
    EXPECT_TRUE(imported.importer.warnings().join(u'\n').contains(u"Gradient strokes"));
}

TEST_F(SVGImporterTest, UseDrawsTheElementItNamesWhereItIsPlaced)
{
    struct Case
    {
        const char *name;
        const char *body;
        QRectF bounds;
        size_t members; // 0: not a group
    } cases[] = {
        {"a rect moved by x and y", "<use href='#r' x='20' y='5'/><defs><rect id='r' width='10' height='10'/></defs>",
         {20, 5, 10, 10}, 0},
        {"transformed, then moved", "<defs><rect id='r' width='10' height='10'/></defs>"
                                    "<use xlink:href='#r' xmlns:xlink='http://www.w3.org/1999/xlink' x='5' transform='scale(2)'/>",
         {10, 0, 20, 20}, 0},
        {"a group", "<g id='g'><rect width='10' height='10'/><circle cx='30' cy='5' r='5'/></g>"
                    "<use href='#g' y='50'/>",
         {0, 50, 35, 10}, 2},
        // A 10×10 symbol drawn into 40×40.
        {"a symbol by its view box", "<symbol id='s' viewBox='0 0 10 10'><rect width='10' height='5'/></symbol>"
                                     "<use href='#s' x='100' width='40' height='40'/>",
         {100, 0, 40, 20}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Imported imported(svg(c.body));
        ASSERT_TRUE(imported.ok);
        const GraphicList &graphics = imported.importer.importedGraphics();
        ASSERT_FALSE(graphics.empty());
        const GraphicPtr used = graphics.back();
        expectRect(used->geometricBounds(), c.bounds, 0.01);
        auto group = std::dynamic_pointer_cast<Group>(used);
        EXPECT_EQ(group ? group->graphics().size() : 0u, c.members);
    }

    // The element used takes its paint from the use when it has none of its own.
    Imported painted(svg("<defs><rect id='r' width='10' height='10'/></defs><use href='#r' fill='#00ff00'/>"));
    ASSERT_TRUE(painted.ok);
    EXPECT_EQ(painted.only()->fillStyle()->color().toQColor().rgb(), QColor(0, 255, 0).rgb());
}

TEST_F(SVGImporterTest, UsesInRingsOrTooManyEndWithWhatCameBefore)
{
    // A group using itself, two uses naming each other and a use naming itself.
    Imported rings(svg("<g id='a'><rect width='10' height='10'/><use href='#a' x='20'/></g>"
                       "<use id='b' href='#c'/><use id='c' href='#b'/><use id='d' href='#d'/>"));
    ASSERT_TRUE(rings.ok);
    EXPECT_TRUE(rings.importer.warnings().join(u'\n').contains(u"contains itself"));
    ASSERT_EQ(rings.importer.importedGraphics().size(), 1u);
    expectRect(rings.only()->geometricBounds(), {0, 0, 10, 10});

    // Each level draws the one below ten times: 10^8 rects if nothing stopped it.
    QByteArray layers = "<defs><rect id='l0' width='1' height='1'/>";
    for (int level = 1; level <= 8; ++level) {
        layers += "<g id='l" + QByteArray::number(level) + "'>";
        for (int i = 0; i < 10; ++i)
            layers += "<use href='#l" + QByteArray::number(level - 1) + "'/>";
        layers += "</g>";
    }
    layers += "</defs><use href='#l8'/>";
    Imported many(svg(layers));
    ASSERT_TRUE(many.ok);
    EXPECT_TRUE(many.importer.warnings().join(u'\n').contains(u"the rest was left out"));
}

TEST_F(SVGImporterTest, StyleSheetsRankAbovePresentationAttributesAndBelowInlineStyle)
{
    // The sheet comes after the shapes it styles, in character data as editors write it.
    const QByteArray sheet = "<style type='text/css'><![CDATA[\n"
                             "/* a comment { fill: black } */\n"
                             "rect { fill: red }\n"
                             ".a { fill: #00ff00 }\n"
                             "#b, circle { fill: blue }\n"
                             "rect.c.d { fill: yellow }\n"
                             ".e { fill: red !important }\n"
                             "g rect, rect:hover { fill: black }\n"
                             "@media print { rect { fill: black } }\n"
                             "]]></style>";
    struct Case
    {
        const char *element;
        QColor fill;
    } cases[] = {
        {"<rect width='10' height='10' fill='white'/>", red},
        {"<rect width='10' height='10' class='a'/>", QColor(0, 255, 0)},
        {"<rect width='10' height='10' class='a' id='b'/>", blue},
        {"<circle r='5' class='x'/>", blue},
        {"<rect width='10' height='10' class='d c a'/>", QColor(255, 255, 0)},
        {"<rect width='10' height='10' class='a' style='fill:#ffffff'/>", QColor(255, 255, 255)},
        {"<rect width='10' height='10' class='e' style='fill:#ffffff'/>", red},
        {"<g><rect width='10' height='10' class='a'/></g>", QColor(0, 255, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.element);
        Imported imported(svg(c.element + sheet));
        ASSERT_TRUE(imported.ok);
        const GraphicPtr graphic = imported.only();
        ASSERT_TRUE(graphic);
        EXPECT_EQ(graphic->fillStyle()->color().toQColor().rgb(), c.fill.rgb());
        EXPECT_FALSE(imported.importer.warnings().join(u'\n').contains(u"could not be read"));
    }

    // Sheets reach stops and inherited properties too.
    Imported inherited(svg("<style>.paint { fill: url(#g) } stop.first { stop-color: red }</style>"
                           "<linearGradient id='g'><stop class='first'/><stop offset='1' stop-color='blue'/></linearGradient>"
                           "<g class='paint'><rect width='10' height='10'/></g>"));
    ASSERT_TRUE(inherited.ok);
    expectGradient(*inherited.only()->fillStyle(), true, 0, {{0, red}, {1, blue}});
}

namespace {

// The fills of the shapes an SVG body draws under `sheet`, in document order, a letter each:
// G for green (what the rules under test give), K for black (the initial fill), R for red,
// "-" for none and "?" for any other. In the body "<r" stands for a small rectangle and "<c"
// for a small circle.
QString fillsUnder(const QByteArray &sheet, const QByteArray &body, QStringList *warnings = nullptr)
{
    QString expanded = QString::fromUtf8(body);
    expanded.replace(QRegularExpression(QStringLiteral("<r([ />])")), QStringLiteral("<rect width='1' height='1'\\1"));
    expanded.replace(QStringLiteral("</r>"), QStringLiteral("</rect>"));
    expanded.replace(QRegularExpression(QStringLiteral("<c([ />])")), QStringLiteral("<circle r='1'\\1"));
    Imported imported(svg("<style><![CDATA[" + sheet + "]]></style>" + expanded.toUtf8()));
    EXPECT_TRUE(imported.ok) << imported.importer.errorString().toStdString();
    if (warnings)
        *warnings = imported.importer.warnings();
    QString fills;
    std::function<void(const GraphicPtr &)> visit = [&](const GraphicPtr &graphic) {
        if (const auto group = std::dynamic_pointer_cast<Group>(graphic)) {
            // Groups list their members front-most first.
            for (auto it = group->graphics().rbegin(); it != group->graphics().rend(); ++it)
                visit(*it);
            return;
        }
        const auto fill = graphic->fillStyle();
        const QRgb rgb = fill->color().toQColor().rgb();
        fills += !fill->draws()                 ? u'-'
            : rgb == QColor(0, 255, 0).rgb()    ? u'G'
            : rgb == QColor(Qt::black).rgb()    ? u'K'
            : rgb == QColor(Qt::red).rgb()      ? u'R'
                                                : u'?';
    };
    for (const GraphicPtr &graphic : imported.importer.importedGraphics())
        visit(graphic);
    return fills;
}

struct SheetCase
{
    const char *sheet;
    const char *body;
    const char *fills;
};

void expectFills(const std::vector<SheetCase> &cases, bool expectUnread = false)
{
    for (const SheetCase &c : cases) {
        SCOPED_TRACE(std::string(c.sheet) + " | " + c.body);
        QStringList warnings;
        EXPECT_EQ(fillsUnder(c.sheet, c.body, &warnings), QString::fromUtf8(c.fills));
        EXPECT_EQ(warnings.join(u'\n').contains(u"could not be read"), expectUnread) << warnings.join(u'\n').toStdString();
    }
}

} // namespace

TEST_F(SVGImporterTest, StyleRulesMatchEverySelectorOfAStaticDocument)
{
    // Each selector paints what it matches green; what it does not match stays black.
    // Each case: the selector, the body and its fills.
    const SheetCase selectors[] = {
        // combinators
        {"g rect", "<r/><g><r/><g><r/></g></g>", "KGG"},
        {"svg > g > rect", "<r/><g><r/><g><r/></g></g>", "KGK"},
        {"g>rect", "<r/><g><r/></g>", "KG"},
        {"rect + rect", "<r/><r/><c/><r/>", "KGKK"},
        {"rect ~ rect", "<r/><c/><r/><r/>", "KKGG"},
        {".a ~ rect", "<r/><g class='a'/><r/><g><r/></g>", "KGK"},
        {".a > .b rect", "<g class='a'><g class='b'><g><r/></g></g></g><g class='b'><r/></g>", "GK"},
        // the nearest .b fails its sibling, a farther one has it
        {".a + .b rect", "<g class='a'/><g class='b'><g class='b'><r/></g></g><g class='b'><r/></g>", "GK"},
        {".a ~ .b > rect", "<g class='a'/><g/><g class='b'><r/></g><g class='b'><c/><r/></g>", "GKG"},
        {"g g g rect", "<g><g><r/><g><r/></g></g></g>", "KG"},
        // attributes
        {"[data-k]", "<r data-k=''/><r/>", "GK"},
        {"[data-k=v]", "<r data-k='v'/><r data-k='vv'/><r data-k='V'/>", "GKK"},
        {"[data-k='a b']", "<r data-k='a b'/><r data-k='a'/>", "GK"},
        {"[data-k~=b]", "<r data-k='a b c'/><r data-k='abc'/><r data-k='b'/>", "GKG"},
        {"[data-k|=en]", "<r data-k='en'/><r data-k='en-GB'/><r data-k='eng'/>", "GGK"},
        {"[data-k^=ab]", "<r data-k='abc'/><r data-k='cab'/>", "GK"},
        {"[data-k$=\"yz\"]", "<r data-k='xyz'/><r data-k='yzx'/>", "GK"},
        {"[data-k*=mid]", "<r data-k='amidb'/><r data-k='mi d'/>", "GK"},
        {"[data-k^='']", "<r data-k='a'/>", "K"},
        {"[data-k=AbC i]", "<r data-k='abc'/><r data-k='ABC'/><r data-k='abd'/>", "GGK"},
        {"[ data-k = \"v\" s ]", "<r data-k='v'/><r data-k='V'/>", "GK"},
        {"[data-k=\"}{,\"]", "<r data-k='}{,'/><r/>", "GK"},
        // universal, lists, escapes
        {"*", "<r/><g><c/></g>", "GG"},
        {"g *", "<r/><g><c/></g>", "KG"},
        {"*|rect", "<r/><c/>", "GK"},
        {"circle, .a, #b", "<r/><c/><r class='a'/><r id='b'/>", "KGGG"},
        {".a.b", "<r class='a'/><r class='b  a'/>", "KG"},
        {".a\\:b, #\\31 23", "<r class='a:b'/><r id='123'/><r class='a'/>", "GGK"},
        // structure
        {"rect:first-child", "<g><r/><r/><r/></g>", "GKK"},
        {"rect:last-child", "<g><r/><r/><r/></g>", "KKG"},
        {"rect:only-child", "<g><r/></g><g><r/><r/></g>", "GKK"},
        {"rect:nth-child(2n+1)", "<g><r/><r/><r/><r/></g>", "GKGK"},
        {"rect:nth-child(odd)", "<g><r/><r/><r/><r/></g>", "GKGK"},
        {"rect:nth-child(EVEN)", "<g><r/><r/><r/><r/></g>", "KGKG"},
        {"rect:nth-child( +2N - 1 )", "<g><r/><r/><r/><r/></g>", "GKGK"},
        {"rect:nth-child(-n+2)", "<g><r/><r/><r/><r/></g>", "GGKK"},
        {"rect:nth-child(3)", "<g><r/><r/><r/><r/></g>", "KKGK"},
        {"rect:nth-last-child(2)", "<g><r/><r/><r/></g>", "KGK"},
        {"rect:nth-child(2 of .a)", "<g><r class='a'/><r/><r class='a'/><r class='a'/></g>", "KKGK"},
        {"rect:nth-last-child(odd of .a, #b)", "<g><r class='a'/><r id='b'/><r/><r class='a'/></g>", "GKKG"},
        {"rect:first-of-type", "<g><c/><r/><r/></g>", "KGK"},
        {"rect:last-of-type", "<g><r/><r/><c/></g>", "KGK"},
        {"rect:nth-of-type(2)", "<g><r/><c/><r/><r/></g>", "KKGK"},
        {"rect:nth-last-of-type(2)", "<g><r/><c/><r/><r/></g>", "KKGK"},
        {"rect:only-of-type", "<g><c/><r/><c/></g><g><r/><r/></g>", "KGKKK"},
        {":root > rect", "<r/><g><r/></g>", "GK"},
        {"rect:empty", "<r/><r><title>t</title></r><r> </r>", "GKK"},
        {"a:link rect", "<a href='#x'><r/></a><a><r/></a>", "GK"},
        {"rect:lang(en)", "<g xml:lang='en-GB'><r/><r lang='fr'/></g><g lang='EN'><r/></g><r/>", "GKGK"},
        {"rect:lang(fr, \"de\")", "<g lang='de-CH'><r/></g><r xml:lang='fr'/><r xml:lang='fry'/>", "GGK"},
        // logic
        {"rect:not(.a)", "<r/><r class='a'/>", "GK"},
        {"rect:not(.a, [data-k])", "<r/><r class='a'/><r data-k=''/>", "GKK"},
        {"rect:is(.a, .b)", "<r class='a'/><r class='b'/><r/>", "GGK"},
        {"rect:where(g > *)", "<r/><g><r/></g>", "KG"},
        {"rect:is(.a, :no-such-thing, ..b, ::before)", "<r class='a'/><r/>", "GK"},
        {":is(g) > rect:not(:first-child)", "<g><r/><r/></g>", "KG"},
        {"g:has(> .a) > rect", "<g><r class='a'/><r/></g><g><g><r class='a'/></g><r/></g>", "GGGK"},
        {"g:has(.a) > rect", "<g><r class='a'/><r/></g><g><g><r class='a'/></g><r/></g>", "GGGG"},
        {"rect:has(+ .a)", "<r/><r class='a'/><r/><c/><r class='a'/>", "GKKKK"},
        {"rect:has(~ circle)", "<r/><c/><r/>", "GKK"},
        {"g:has(+ g .a) > rect", "<g><r/></g><g><g><r class='a'/></g></g>", "GK"},
        // a picture is never hovered, focused or visited, and has no pseudo elements
        {"rect:hover, rect:focus, rect:visited, rect:active", "<r/>", "K"},
        {"rect:not(:hover)", "<r/>", "G"},
        {"rect::before, rect:after, .a", "<r/><r class='a'/>", "KG"},
    };
    std::vector<std::string> sheets;
    for (const SheetCase &c : selectors)
        sheets.push_back(std::string(c.sheet) + " { fill: #00ff00 }");
    std::vector<SheetCase> cases;
    for (size_t i = 0; i < sheets.size(); ++i)
        cases.push_back({sheets[i].c_str(), selectors[i].body, selectors[i].fills});
    expectFills(cases);
}

TEST_F(SVGImporterTest, StyleRulesRankBySpecificityOrderAndImportance)
{
    expectFills({
        {"#t { fill: lime } .a.b.c.d.e.f.g.h.i.j.k { fill: red }", "<r id='t' class='a b c d e f g h i j k'/>", "G"},
        {".a { fill: lime } svg g rect { fill: red }", "<g><r class='a'/></g>", "G"},
        // :is() counts its strongest argument, whichever matched; :where() counts nothing
        {":is(#t, .x) { fill: lime } .a.b { fill: red }", "<r class='x a b'/>", "G"},
        {":where(#t) { fill: red } rect { fill: lime }", "<r id='t'/>", "G"},
        {"rect:not(#u) { fill: lime } .a.b { fill: red }", "<r class='a b'/>", "G"},
        {"g:has(#t) > rect { fill: lime } g.a > rect.b { fill: red }", "<g class='a'><r id='t' class='b'/></g>", "G"},
        {"rect:nth-child(1 of #t) { fill: lime } .a.b { fill: red }", "<r id='t' class='a b'/>", "G"},
        {".a { fill: red } .b { fill: lime }", "<r class='a b'/>", "G"},
        {".b { fill: lime } .a { fill: red }", "<r class='a b'/>", "R"},
        {"rect { fill: lime; fill: red }", "<r/>", "R"},
        {"#t { fill: red } rect { fill: lime !important }", "<r id='t'/>", "G"},
        {"rect { fill: lime !IMPORTANT } rect { fill: red }", "<r/>", "G"},
        // presentation attributes rank below any rule, the style attribute above all but important ones
        {"* { fill: lime }", "<r fill='red'/>", "G"},
        {"#t { fill: red }", "<r id='t' style='fill: lime'/>", "G"},
        {"#t { fill: lime !important }", "<r id='t' style='fill: red'/>", "G"},
        {"#t { fill: red !important }", "<r id='t' style='fill: lime ! important'/>", "G"},
        {"", "<r style='fill: red; fill: lime'/>", "G"},
        {"", "<r style='fill: lime !important; fill: red'/>", "G"},
        // inherited through a group the sheet styles
        {"g.a { fill: lime }", "<g class='a'><r/><r fill='red'/></g>", "GR"},
    });
}

TEST_F(SVGImporterTest, MediaBlocksForTheScreenApplyAndOtherAtRulesAreSkipped)
{
    expectFills({
        {"@media screen { .a { fill: lime } }", "<r class='a'/>", "G"},
        {"@media all { .a { fill: lime } }", "<r class='a'/>", "G"},
        {"@media { .a { fill: lime } }", "<r class='a'/>", "G"},
        {"@media only\n\tscreen { .a { fill: lime } }", "<r class='a'/>", "G"},
        {"@media NOT print { .a { fill: lime } }", "<r class='a'/>", "G"},
        {"@media print, screen { .a { fill: lime } }", "<r class='a'/>", "G"},
        {"@media screen { @media all { .a { fill: lime } } }", "<r class='a'/>", "G"},
        {".a { fill: red } @media screen { .a { fill: lime } }", "<r class='a'/>", "G"},
        {"@media print { .a { fill: red } }", "<r class='a'/>", "K"},
        {"@media not screen { .a { fill: red } }", "<r class='a'/>", "K"},
        {"@media screen and (min-width: 100px) { .a { fill: red } }", "<r class='a'/>", "K"},
        {"@media (prefers-color-scheme: dark) { .a { fill: red } }", "<r class='a'/>", "K"},
        // statements and blocks that hold no rules for elements
        {"@charset \"utf-8\"; .a { fill: lime }", "<r class='a'/>", "G"},
        {"@namespace svg url(http://www.w3.org/2000/svg); .a { fill: lime }", "<r class='a'/>", "G"},
        {"@font-face { font-family: x; src: url(x.woff) } .a { fill: lime }", "<r class='a'/>", "G"},
        {"@keyframes k { from { fill: red } to { fill: red } } .a { fill: lime }", "<r class='a'/>", "G"},
        // the way an old sheet hides itself, a block left open at the end, a stray brace
        {"<!-- .a { fill: lime } -->", "<r class='a'/>", "G"},
        {"} .a { fill: lime", "<r class='a'/>", "G"},
        {"/* .a { fill: red } */ .a { fill: lime } /* unclosed", "<r class='a'/>", "G"},
    });
    // An @import names a sheet outside the document, which is never read; the rules after it
    // still apply. Conditional blocks other than @media are left out, said so.
    expectFills({{"@import url(other.css); .a { fill: lime }", "<r class='a'/>", "G"},
                 {"@supports (fill: red) { .a { fill: red } } .b { fill: lime }", "<r class='a'/><r class='b'/>", "KG"}},
                true);
}

TEST_F(SVGImporterTest, MalformedStyleRulesAreDroppedAloneWithAWarning)
{
    const char *malformed[] = {
        "rect:bogus",         "rect, ..a",          "rect >",           "> rect",
        "rect:nth-child(2n+)", "#1a",     "[data-k=]",
        "[data-k=v x]",       "rect:not()",         "rect:not(::before)", "rect::before rect",
        "svg|rect",           "rect)",              "",
        "rect!",              "rect:nth-child(n n)", ":not(:not(:not(:not(:not(:not(:not(:not(:not(.z)))))))))",
        "g:has()",            "g:has(:has(.a))",    "g:has(::before)",  "rect:lang()",
        "rect:nth-of-type(1 of .a)", "rect:nth-child(1 of)",
    };
    std::vector<std::string> sheets;
    for (const char *selector : malformed)
        sheets.push_back(std::string(selector) + " { fill: red }\n.ok { fill: lime }");
    std::vector<SheetCase> cases;
    for (const std::string &sheet : sheets)
        cases.push_back({sheet.c_str(), "<r/><r class='ok'/>", "KG"});
    expectFills(cases, true);
}

TEST_F(SVGImporterTest, HostileStyleSheetsEndWithAnImportNotAHang)
{
    // Too long, nested too deeply, too many blocks inside one another: refused or cut short.
    const QByteArray longSelector = QByteArray(".a", 2).repeated(200000);
    const QByteArray deepNot = QByteArray(":not(").repeated(50000) + "rect" + QByteArray(")").repeated(50000);
    const QByteArray deepMedia = QByteArray("@media screen { ").repeated(50000) + "rect { fill: red }";
    const QByteArray braces = QByteArray("{[(").repeated(100000);
    for (const QByteArray &sheet : {longSelector + " { fill: red } .ok { fill: lime }",
                                    deepNot + " { fill: red } .ok { fill: lime }",
                                    ".ok { fill: lime } " + deepMedia, ".ok { fill: lime } " + braces}) {
        QStringList warnings;
        EXPECT_EQ(fillsUnder(sheet, "<r/><r class='ok'/>", &warnings), u"KG");
        EXPECT_TRUE(warnings.join(u'\n').contains(u"could not be read"));
    }

    // Matching that would take the square of a long row of siblings stops at the document's
    // budget; what it reached is styled, the rest drawn without the sheet.
    QByteArray row;
    for (int i = 0; i < 20000; ++i)
        row += "<r/>";
    QStringList warnings;
    for (const char *quadratic : {".x ~ rect", "rect:has(~ .x)", "g:nth-child(1 of .x) ~ rect"}) {
        SCOPED_TRACE(quadratic);
        const QString fills =
            fillsUnder("rect { fill: lime } " + QByteArray(quadratic) + " { fill: red }", "<g>" + row + "</g>", &warnings);
        ASSERT_EQ(fills.size(), 20000);
        EXPECT_FALSE(fills.contains(u'R'));
        EXPECT_TRUE(fills.startsWith(u'G'));
        EXPECT_TRUE(fills.endsWith(u'K'));
        EXPECT_TRUE(warnings.join(u'\n').contains(u"take too long"));
    }

    // Rules of long descendant chains over a deep document stay well within the budget: the
    // shallow shapes they fail for, met first, are not tried again from every ancestor.
    QByteArray chain = "rect";
    for (int i = 0; i < SVGSelector::MaximumCompounds - 2; ++i)
        chain = "g " + chain;
    QByteArray deep = "<r/>";
    for (int i = 0; i < 200; ++i)
        deep = "<g><r/>" + deep + "</g>";
    QByteArray rules;
    for (int i = 0; i < 200; ++i)
        rules += chain + " { fill: #00ff00 }\n";
    const QString chained = fillsUnder(rules, deep, &warnings);
    EXPECT_EQ(chained.count(u'G'), 201 - (SVGSelector::MaximumCompounds - 2) + 1);
    EXPECT_TRUE(chained.endsWith(u'G'));
    EXPECT_FALSE(warnings.join(u'\n').contains(u"take too long"));
}

TEST_F(SVGImporterTest, ClipPathsCutTheShapesTheyApplyTo)
{
    const QByteArray clips = "<defs><clipPath id='left'><rect width='50' height='100'/></clipPath>"
                             "<clipPath id='moved' transform='translate(10 0)'><rect width='20' height='100'/></clipPath>"
                             "<clipPath id='big'><rect x='-10' y='-10' width='500' height='500'/></clipPath>"
                             "<clipPath id='box' clipPathUnits='objectBoundingBox'><rect width='0.5' height='1'/></clipPath>"
                             "<clipPath id='words'><text>a</text></clipPath></defs>";
    struct Case
    {
        const char *element;
        QRectF bounds;
        const char *shapeName;
        const char *warning;
    } cases[] = {
        {"<rect width='100' height='40' clip-path='url(#left)'/>", {0, 0, 50, 40}, "Bezier", nullptr},
        {"<circle cx='50' cy='50' r='50' style='clip-path:url(#left)'/>", {0, 0, 50, 100}, "Bezier", nullptr},
        {"<rect width='100' height='40' clip-path='url(#moved)'/>", {10, 0, 20, 40}, "Bezier", nullptr},
        // The clip is in the coordinates of the element, its transform included.
        {"<rect width='100' height='40' transform='translate(100 0)' clip-path='url(#left)'/>", {100, 0, 50, 40},
         "Bezier", nullptr},
        {"<g clip-path='url(#left)'><rect x='20' width='60' height='10'/></g>", {20, 0, 30, 10}, "Bezier", nullptr},
        {"<rect width='100' height='40' clip-path='url(#big)'/>", {0, 0, 100, 40}, "Rectangle", nullptr},
        {"<rect width='100' height='40' clip-path='url(#box)'/>", {0, 0, 50, 40}, "Bezier", nullptr},
        {"<g clip-path='url(#box)'><rect width='100' height='40'/></g>", {0, 0, 100, 40}, "Rectangle",
         "sized by their object"},
        {"<rect width='100' height='40' clip-path='url(#words)'/>", {0, 0, 100, 40}, "Rectangle", "holding text"},
        {"<rect width='100' height='40' clip-path='url(#nowhere)'/>", {0, 0, 100, 40}, "Rectangle", "not in the document"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.element);
        Imported imported(svg(clips + c.element));
        ASSERT_TRUE(imported.ok);
        auto shaped = std::dynamic_pointer_cast<ShapedGraphic>(imported.only());
        ASSERT_TRUE(shaped);
        expectRect(shaped->geometricBounds(), c.bounds, 0.5);
        EXPECT_EQ(shaped->shape()->shapeName(), QString::fromLatin1(c.shapeName));
        if (c.warning) {
            EXPECT_TRUE(imported.importer.warnings().join(u'\n').contains(QLatin1String(c.warning)));
        }
    }

    // A clip outside everything leaves nothing; a line is drawn whole, with a warning.
    Imported cut(svg(clips + "<rect x='60' width='10' height='10' clip-path='url(#left)'/>"
                             "<line x2='100' y2='0' stroke='black' clip-path='url(#left)'/>"));
    ASSERT_TRUE(cut.ok);
    ASSERT_TRUE(std::dynamic_pointer_cast<LineGraphic>(cut.only()));
    EXPECT_TRUE(cut.importer.warnings().join(u'\n').contains(u"lines, text and pictures are drawn whole"));
}
