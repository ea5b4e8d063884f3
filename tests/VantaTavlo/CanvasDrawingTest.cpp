// The canvas's frames as a person sees them: drawn like the bitmap export, painting only what
// lies in the area repainted, hidden selected graphics as highlights, the grid thinned out
// when zoomed out and drawn in front when asked, page breaks, and the repaint areas of
// changed graphics; the pictures it keeps of unchanged graphics, and those a drag or a run of
// nudges is put together from.

#include "common/TestPictures.h"
#include "support/CanvasTestSupport.h"

#include <VantaTavlo/Canvas/Drawing/CanvasDrawingPass.h>
#include <VantaTavlo/Canvas/Drawing/CanvasGridPass.h>
#include <VantaTavlo/Canvas/Drawing/GraphicInvalidation.h>
#include <VantaTavlo/Canvas/Drawing/MoveLayers.h>
#include <VantaTavlo/Canvas/Overlay/OverlayView.h>
#include <VantaTavlo/Canvas/ScrollView/ZoomScrollView.h>
#include <VantaTavlo/Tools/VTModeController.h>
#include <VantaTavlo/Tools/VTToolManager.h>

#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Drawing/GraphicPictureCache.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/UndoManager.h>

#include <QtGui/QImage>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The view's own painting of `area` (window units) at device pixel ratio 1.
QImage viewImage(GraphicView &view, const QRect &area)
{
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(area));
    return image;
}

// The share of pixels whose colour differs by more than `tolerance` in any channel.
double differingShare(const QImage &a, const QImage &b, int tolerance)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    if (x.size() != y.size())
        return 1.0;
    qint64 differing = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance
                || std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++differing;
        }
    return double(differing) / (x.width() * x.height());
}

// Whether a pixel of `color` lies within one pixel across of `at` (left, on, right).
bool colorNear(const QImage &image, const QPoint &at, const QColor &color)
{
    for (int dx = -1; dx <= 1; ++dx)
        if (image.pixelColor(at + QPoint(dx, 0)) == color)
            return true;
    return false;
}

bool nonWhiteNear(const QImage &image, const QPoint &at)
{
    for (int dx = -1; dx <= 1; ++dx)
        if (image.pixelColor(at + QPoint(dx, 0)) != QColor(Qt::white))
            return true;
    return false;
}

struct CanvasDrawing : ::testing::Test
{
    void withGrid(const std::function<void(GridInfo &)> &change)
    {
        auto grid = h.canvas->gridInfo() ? h.canvas->gridInfo()->copy() : GridInfo::make();
        change(*grid);
        h.withoutUndo([&] { h.canvas->setGridInfo(grid); });
    }
    // Compares the view's painting of the canvas's top-left 360 x 240 with the bitmap export
    // (both saved under `name`), which draws the canvas's background as the export commands
    // do, and answers the painting.
    QImage expectScreenAsExport(const QString &name)
    {
        const QRectF area(0, 0, 360, 240);
        VTGraphic2Image exporter(h.canvas->graphics(), h.canvas, true);
        exporter.setBounds(area);
        exporter.setBackgroundGraphic(h.canvas->canvasBackgroundGraphic());
        const QImage exported = exporter.renderImage(1.0);
        const QImage screen = viewImage(*h.view, area.toRect());
        exported.save(name + QStringLiteral("-export.png"));
        screen.save(name + QStringLiteral("-screen.png"));
        EXPECT_EQ(exported.size(), screen.size());
        // Anti-aliased edges may differ by a shade; the shapes, fills and strokes may not.
        EXPECT_LT(differingShare(screen, exported, 24), 0.005);
        return screen;
    }
    // Repaints `area` (window units) at once and answers how many graphics it drew.
    int repaintCount(const QRect &area)
    {
        h.view->repaint(area);
        return h.view->drawingPass().graphicsDrawn();
    }

    CanvasHarness h;
};

} // namespace

TEST_F(CanvasDrawing, ScreenDrawsAsTheBitmapExport)
{
    h.addShape(QRectF(20, 20, 120, 60));
    h.addShape(QRectF(90, 50, 80, 80));
    GraphicPtr hidden = h.addShape(QRectF(200, 40, 60, 60));
    h.withoutUndo([&] { hidden->setIsVisible(false); });
    GraphicPtr turned = h.addShape(QRectF(230, 150, 100, 40));
    h.withoutUndo([&] { turned->setRotation(30); });
    QCoreApplication::processEvents();

    expectScreenAsExport(QStringLiteral("canvas"));
}

TEST_F(CanvasDrawing, SmallRepaintDrawsOnlyTheGraphicsInIt)
{
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column)
            h.addShape(QRectF(column * 90 + 10, row * 70 + 10, 40, 30));
    h.area.view()->resize(1100, 920);
    QCoreApplication::processEvents();
    EXPECT_EQ(repaintCount(QRect(0, 0, 1000, 800)), 100);
    // 50 × 50 at the top-left meets the first shape only; between shapes nothing is drawn.
    EXPECT_EQ(repaintCount(QRect(0, 0, 50, 50)), 1);
    EXPECT_EQ(repaintCount(QRect(55, 45, 40, 20)), 0);
    EXPECT_EQ(repaintCount(QRect(40, 30, 70, 60)), 4) << "an area across four shapes' corners";

    // With magnets shown, half a magnet mark beyond a graphic still counts as on it.
    EXPECT_EQ(repaintCount(QRect(52, 10, 2, 10)), 0);
    h.withoutUndo([&] { h.canvas->portfolio()->setMagnetsVisible(true); });
    const int half = int(std::ceil(CanvasDrawingPass::MagnetImageWidth / 2)); // beyond the drawing bounds' 51
    EXPECT_EQ(repaintCount(QRect(52, 10, 2, 10)), 1);
    EXPECT_EQ(repaintCount(QRect(52 + half, 10, 2, 10)), 0);
    h.view->setZoom(4.0);
    QCoreApplication::processEvents();
    EXPECT_EQ(repaintCount(QRect(4 * 53, 40, 4, 4)), 0) << "the margin is half a mark in window units";
}

TEST_F(CanvasDrawing, HiddenGraphicsShowOnlyTheirSelectionHighlight)
{
    GraphicPtr shown = h.addShape(QRectF(10, 10, 50, 50));
    GraphicPtr hiddenSelected = h.addShape(QRectF(100, 10, 50, 50));
    GraphicPtr hidden = h.addShape(QRectF(200, 10, 50, 50));
    h.withoutUndo([&] {
        hiddenSelected->setIsVisible(false);
        hidden->setIsVisible(false);
    });
    h.viewModel->currentSelection()->selectGraphic(hiddenSelected);
    const CanvasDrawingPass::LayerPlan plan =
        h.view->drawingPass().planLayer(*h.canvas->layerAtIndex(0), QRectF(0, 0, 400, 100));
    EXPECT_EQ(plan.drawn, GraphicList {shown});
    EXPECT_EQ(plan.hiddenSelected, GraphicList {hiddenSelected});
    const QImage image = viewImage(*h.view, QRect(0, 0, 300, 80));
    TestPictures::save(image, QStringLiteral("canvas-hidden-selected.png"));
    EXPECT_NE(image.pixelColor(112, 10), QColor(Qt::white)) << "the highlight of the hidden selected graphic";
    EXPECT_EQ(image.pixelColor(225, 35), QColor(Qt::white)) << "a hidden graphic draws nothing";
}

TEST_F(CanvasDrawing, RectanglesOutsideTheCanvasAndCrossHairSnapping)
{
    EXPECT_FALSE(CanvasDrawingPass::isRectOutsideCanvas(h.canvas, QRectF(0, 0, 1000, 800)));
    EXPECT_TRUE(CanvasDrawingPass::isRectOutsideCanvas(h.canvas, QRectF(900, 700, 200, 50)));
    EXPECT_TRUE(CanvasDrawingPass::isRectOutsideCanvas(h.canvas, QRectF(-1, 10, 5, 5)));
    h.withoutUndo([&] { h.canvas->setCanvasSizingMode(VTCanvasSizingMode::Infinite); });
    EXPECT_FALSE(CanvasDrawingPass::isRectOutsideCanvas(h.canvas, QRectF(-5000, -5000, 100, 100)))
        << "nothing lies outside an infinite canvas";
    EXPECT_FALSE(CanvasDrawingPass::isRectOutsideCanvas(nullptr, QRectF(0, 0, 1, 1)));

    struct Row
    {
        double value, unit, expected;
    };
    for (const Row &row : std::vector<Row> {{10.3, 0.5, 10.5}, {20.8, 0.5, 21.0}, {10.3, 1.0, 10.0}, {20.8, 1.0, 21.0},
                                            {-0.2, 1.0, 0.0}, {-0.7, 1.0, -1.0}, {-10.3, 0.5, -10.5},
                                            {7.0, 0.0, 7.0}}) {
        SCOPED_TRACE(row.value);
        EXPECT_DOUBLE_EQ(CanvasDrawingPass::snappedToDevicePixel(row.value, row.unit), row.expected);
    }
}

TEST_F(CanvasDrawing, GridThinsOutWhenZoomedOut)
{
    auto grid = GridInfo::make();
    grid->setMajorGridSpacing(40);
    grid->setMinorGridSteps(4); // minor lines 10 points apart
    grid->setDrawMajorGrid(true);
    struct Row
    {
        double devicePixelsPerPoint;
        bool minor, major;
        double lineWidth;
    };
    for (const Row &row : std::vector<Row> {{0.25, false, true, 1.0},
                                            {0.5, true, true, 1.0},
                                            {1.0, true, true, 1.0},
                                            {2.0, true, true, 0.5},
                                            {0.09, false, false, 1.0}}) {
        SCOPED_TRACE(row.devicePixelsPerPoint);
        const CanvasGridPass::Layout layout = CanvasGridPass::layoutFor(*grid, row.devicePixelsPerPoint);
        EXPECT_EQ(layout.minor, row.minor);
        EXPECT_EQ(layout.major, row.major);
        EXPECT_DOUBLE_EQ(layout.lineWidth, row.lineWidth);
    }
    grid->setDrawMajorGrid(false);
    EXPECT_FALSE(CanvasGridPass::layoutFor(*grid, 1.0).major);
    // With one step the minor lines lie under the major ones, and show without them.
    grid->setMinorGridSteps(1);
    EXPECT_TRUE(CanvasGridPass::layoutFor(*grid, 1.0).minor);
    grid->setDrawMajorGrid(true);
    EXPECT_TRUE(CanvasGridPass::layoutFor(*grid, 1.0).minor);
    EXPECT_TRUE(CanvasGridPass::layoutFor(*grid, 1.0).major);
}

// A grid of one step with the major grid off shows on the canvas as in an export.
TEST_F(CanvasDrawing, AOneStepGridWithoutMajorLinesShows)
{
    withGrid([](GridInfo &grid) {
        grid.setShowsGrid(true);
        grid.setMajorGridSpacing(50);
        grid.setMinorGridSteps(1);
        grid.setDrawMajorGrid(false);
        grid.setGridColor(QColor(0, 0, 255));
    });
    const QImage image = viewImage(*h.view, QRect(0, 0, 200, 200));
    EXPECT_TRUE(colorNear(image, QPoint(50, 125), QColor(0, 0, 255)));
    EXPECT_FALSE(colorNear(image, QPoint(75, 125), QColor(0, 0, 255)));
}

TEST_F(CanvasDrawing, GridInFrontIsDrawnOverGraphics)
{
    GraphicPtr shape = h.addShape(QRectF(0, 0, 400, 300));
    withGrid([](GridInfo &grid) {
        grid.setShowsGrid(true);
        grid.setMajorGridSpacing(50);
        grid.setMinorGridSteps(1);
        grid.setMajorGridColor(QColor(255, 0, 0));
    });
    const QPoint onLine(50, 125), offLine(75, 125);
    const QImage behind = viewImage(*h.view, QRect(0, 0, 200, 200));
    const QColor red(255, 0, 0);
    EXPECT_FALSE(colorNear(behind, onLine, red)) << "the shape covers a grid behind it";
    withGrid([](GridInfo &grid) { grid.setGridInFront(true); });
    const QImage front = viewImage(*h.view, QRect(0, 0, 200, 200));
    TestPictures::save(front, QStringLiteral("canvas-grid-in-front.png"));
    EXPECT_TRUE(colorNear(front, onLine, red));
    EXPECT_EQ(front.pixelColor(offLine), behind.pixelColor(offLine));
    h.view->setPresentationMode(true);
    EXPECT_FALSE(colorNear(viewImage(*h.view, QRect(0, 0, 200, 200)), onLine, red)) << "no grid in presentation mode";
}

TEST_F(CanvasDrawing, PageBreaksFallAtWholePagesAndOnlyInTheArea)
{
    const QSizeF page = h.canvas->pageSize();
    ASSERT_GT(page.width(), 0);
    h.withoutUndo([&] { h.canvas->setCanvasSize(QSizeF(page.width() * 2.5, page.height() * 2)); });
    const QRectF canvas = h.canvas->finiteCanvasRect();
    const auto all = CanvasGridPass::pageBreakLines(*h.canvas, canvas);
    ASSERT_EQ(all.size(), 3u) << "two breaks across, one down";
    EXPECT_DOUBLE_EQ(all[0].x1(), canvas.left() + page.width());
    EXPECT_DOUBLE_EQ(all[1].x1(), canvas.left() + 2 * page.width());
    EXPECT_DOUBLE_EQ(all[2].y1(), canvas.top() + page.height());
    const QRectF corner(canvas.left(), canvas.top(), 20, 20);
    EXPECT_TRUE(CanvasGridPass::pageBreakLines(*h.canvas, corner).empty());
    const QRectF across(canvas.left() + page.width() - 5, canvas.top() + 10, 10, 10);
    const auto clipped = CanvasGridPass::pageBreakLines(*h.canvas, across);
    ASSERT_EQ(clipped.size(), 1u);
    EXPECT_EQ(clipped[0], QLineF(across.left() + 5, across.top(), across.left() + 5, across.bottom()));

    // Shown with the grid hidden, in the view.
    h.withoutUndo([&] { h.canvas->portfolio()->setPageBreaksVisible(true); });
    h.view->setZoom(0.25);
    QCoreApplication::processEvents();
    const QPoint at = h.view->documentToView(QPointF(canvas.left() + page.width(), canvas.top() + 20)).toPoint();
    const QImage image = viewImage(*h.view, QRect(0, 0, h.view->width(), h.view->height()));
    TestPictures::save(image, QStringLiteral("canvas-page-breaks.png"));
    EXPECT_TRUE(nonWhiteNear(image, at));
    EXPECT_FALSE(nonWhiteNear(image, at + QPoint(6, 0)));
}

TEST_F(CanvasDrawing, RepaintAreasOfChangedGraphics)
{
    GraphicPtr a = h.addShape(QRectF(100, 100, 100, 50));
    GraphicPtr b = h.addShape(QRectF(300, 100, 50, 50));
    const QRectF base = a->invalidationBounds();
    struct Row
    {
        const char *name;
        bool alone;
        double zoom;
        double left; // of the rectangle answered
    };
    for (const Row &row : std::vector<Row> {{"selected with others", false, 1.0, base.left()},
                                            {"alone at 100 %", true, 1.0, std::min(base.left(), 94.0)},
                                            {"alone at 400 %: 3 × 3 points", true, 4.0, std::min(base.left(), 98.5)}}) {
        SCOPED_TRACE(row.name);
        const QRectF r = GraphicInvalidation::rectForGraphic(*a, base, row.alone, row.zoom);
        EXPECT_DOUBLE_EQ(r.left(), row.left);
        EXPECT_TRUE(r.contains(base));
    }
    // Through the view: alone the knobs count, with another graphic selected they do not.
    VTSelection &selection = *h.viewModel->currentSelection();
    selection.selectGraphic(a);
    EXPECT_LE(h.view->rawInvalidationRectForGraphic(*a).left(), 94.0);
    selection.selectGraphic(b);
    EXPECT_DOUBLE_EQ(h.view->rawInvalidationRectForGraphic(*a).left(), base.left());

    const QRectF turning = GraphicInvalidation::rotatingRect(QRectF(0, 0, 30, 40));
    EXPECT_EQ(turning, QRectF(-58, -53, 146, 146)) << "the diagonal square with 48 points to spare";
}

TEST_F(CanvasDrawing, RemovedGraphicsLeaveTheSelectionAndTheOpenGroups)
{
    GraphicPtr a = h.addShape(QRectF(100, 100, 50, 50));
    GraphicPtr b = h.addShape(QRectF(200, 100, 50, 50));
    GraphicPtr c = h.addShape(QRectF(300, 100, 50, 50));
    GraphicPtr inner = h.addGroup({a, b});
    GraphicPtr outer = h.addGroup({inner, c});
    h.view->resetOpenGroups(a.get());
    ASSERT_EQ(h.view->innermostOpenGroup(), inner.get());

    // Deleting the inner open group leaves the outer one open, now the innermost.
    h.withoutUndo([&] { dynamic_cast<Group *>(outer.get())->setGraphics({c}); });
    ASSERT_EQ(inner->layer(), nullptr);
    h.view->invalidateGraphic(inner.get());
    EXPECT_EQ(h.view->innermostOpenGroup(), outer.get());
    EXPECT_EQ(h.view->openGroups().size(), 1u);

    // A deleted graphic that is still selected leaves the selection; the others stay.
    VTSelection &selection = *h.viewModel->currentSelection();
    GraphicPtr d = h.addShape(QRectF(400, 100, 50, 50));
    GraphicPtr e = h.addShape(QRectF(500, 100, 50, 50));
    selection.clearAndSelectGraphics({d, e});
    h.withoutUndo([&] { h.canvas->removeGraphic(d); });
    h.view->invalidateGraphics({d, e});
    EXPECT_FALSE(selection.graphicIsSelected(d.get()));
    EXPECT_TRUE(selection.graphicIsSelected(e.get()));
}

TEST_F(CanvasDrawing, CanvasColourAndBackgroundShowAsInTheExport)
{
    h.addShape(QRectF(20, 20, 120, 60));
    const GraphicPtr background = h.canvas->canvasBackgroundGraphic();
    const VTColor blue = VTColor::srgb(0.2, 0.4, 0.8);
    h.withoutUndo([&] { background->setFillStyle(background->fillStyle()->styleWithColor(blue)); });
    EXPECT_EQ(h.view->canvasColor(), blue.toQColor());
    QCoreApplication::processEvents();

    const QImage screen = expectScreenAsExport(QStringLiteral("canvas-colour"));
    EXPECT_EQ(screen.pixelColor(300, 200), blue.toQColor()) << "an empty part of the canvas shows its colour";
    EXPECT_EQ(screen.pixelColor(0, 0), blue.toQColor()) << "the background has no outline";
}

TEST_F(CanvasDrawing, TheGraphicWhoseTextIsEditedCastsNoShadowNorDoesItsOutermostGroup)
{
    const auto shadow = ShadowStyleElement::defaultElement()
                            ->styleWithDraws(true)
                            ->styleWithFuzziness(0)
                            ->styleWithShadowVector(0, 10)
                            ->styleWithColor(VTColor::srgb(0, 0, 0));
    GraphicPtr edited = h.addShape(QRectF(20, 20, 60, 40));
    GraphicPtr partner = h.addShape(QRectF(100, 20, 60, 40));
    GraphicPtr inner = h.addGroup({edited, partner});
    GraphicPtr outside = h.addShape(QRectF(20, 120, 60, 40));
    GraphicPtr other = h.addShape(QRectF(200, 20, 60, 40));
    h.addGroup({inner, outside});
    h.withoutUndo([&] {
        for (const GraphicPtr &g : {edited, partner, outside, other})
            g->setShadowStyle(shadow);
    });
    const std::vector<std::pair<const char *, GraphicPtr>> probes {
        {"edited", edited}, {"beside it in its group", partner}, {"in the outer group", outside}, {"ungrouped", other}};
    auto shadowed = [&](const QImage &image, const GraphicPtr &g) {
        return image.pixelColor(int(g->bounds().center().x()), int(g->bounds().bottom()) + 5) != QColor(Qt::white);
    };

    QImage image = viewImage(*h.view, QRect(0, 0, 300, 200));
    for (const auto &[name, g] : probes)
        EXPECT_TRUE(shadowed(image, g)) << name;

    // The text editor comes with the window's tool modes.
    VTToolManager tools;
    VTModeController modes(tools, VTModeController::Host());
    modes.setGraphicView(h.view);
    ASSERT_TRUE(h.view->editText(edited));
    QCoreApplication::processEvents();
    image = viewImage(*h.view, QRect(0, 0, 300, 200));
    TestPictures::save(image, QStringLiteral("canvas-editing-unshadowed.png"));
    for (const auto &[name, g] : probes)
        EXPECT_EQ(shadowed(image, g), g == other) << name;
    modes.endEditing();
    modes.setGraphicView(nullptr);
}

TEST_F(CanvasDrawing, DraggedGraphicsLookTheSameDrawnInLayers)
{
    // Three stacked shapes with shadows, back to front, and one apart; the drag puts the moved
    // shapes under the ones in front of them and over the ones behind.
    const auto shadow = ShadowStyleElement::defaultElement()
                            ->styleWithDraws(true)
                            ->styleWithFuzziness(2)
                            ->styleWithShadowVector(3, 4)
                            ->styleWithColor(VTColor::srgb(0, 0, 0, 0.5));
    const std::vector<QColor> colours {QColor(200, 60, 60), QColor(60, 160, 60), QColor(60, 60, 200), QColor(200, 200, 60)};
    GraphicList shapes;
    for (const QRectF &bounds : {QRectF(20, 20, 80, 60), QRectF(70, 50, 80, 60), QRectF(120, 80, 80, 60), QRectF(260, 40, 60, 60)})
        shapes.push_back(h.addShape(bounds));
    h.withoutUndo([&] {
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            shapes[i]->setFillStyle(shapes[i]->fillStyle()->styleWithDraws(true)->styleWithColor(
                VTColor::srgb(colours[i].redF(), colours[i].greenF(), colours[i].blueF())));
            shapes[i]->setShadowStyle(shadow);
        }
    });
    const GraphicPtr back = shapes[0], middle = shapes[1], front = shapes[2], apart = shapes[3];
    struct Case
    {
        const char *name;
        GraphicList moved;
        bool inLayers;
        std::shared_ptr<const ShadowStyleElement> movedShadow;
    };
    const std::vector<Case> cases {
        {"the middle shape", {middle}, true, nullptr},
        {"the back two", {back, middle}, true, nullptr},
        {"the front two, one of them apart", {front, apart}, true, nullptr},
        {"two with one between them", {back, front}, false, nullptr},
        {"a shape whose shadow falls on lower layers only", {middle}, false,
         shadow->styleWithShadowType(VTShadowType::LowerLayers)},
    };
    const QRect area(0, 0, 400, 260);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.movedShadow)
            h.withoutUndo([&] { c.moved.front()->setShadowStyle(c.movedShadow); });
        h.viewModel->currentSelection()->clearAndSelectGraphics(c.moved);
        const QPointF from = c.moved.front()->bounds().center();
        h.press(from);
        for (int step = 1; step <= 3; ++step)
            h.drag(from + step * QPointF(15, 9));
        const QImage dragging = viewImage(*h.view, area);
        EXPECT_EQ(h.view->moveLayers().isActive(), c.inLayers);
        h.release(from + QPointF(45, 27));
        h.settle();
        EXPECT_FALSE(h.view->moveLayers().isActive());
        const QImage dropped = viewImage(*h.view, area);
        if (&c == &cases.front())
            TestPictures::save(dragging, QStringLiteral("canvas-dragging-in-layers.png"));
        // Put together from the layers, a frame differs from the whole one by a shade at most.
        EXPECT_EQ(differingShare(dragging, dropped, 2), 0.0);
        EXPECT_NE(dragging.pixelColor(QPointF(from + QPointF(45, 27)).toPoint()), QColor(Qt::white));
        h.undo().undo();
        if (c.movedShadow)
            h.withoutUndo([&] { c.moved.front()->setShadowStyle(shadow); });
    }
}

namespace {

// What `draw` takes of a view of the canvas that never painted it: every graphic drawn afresh.
QImage freshImage(CanvasHarness &h, double zoom, const std::function<QImage(GraphicViewController &)> &draw)
{
    GraphicViewController other;
    other.view()->resize(h.area.view()->size());
    other.graphicView()->setViewModel(h.viewModel);
    qobject_cast<ZoomScrollView *>(other.scrollArea())->setZoom(zoom, QPointF(0, 0));
    const QImage image = draw(other);
    other.graphicView()->setViewModel(nullptr);
    return image;
}

// The canvas as a view that never painted it paints it.
QImage freshViewImage(CanvasHarness &h, const QRect &area, double zoom)
{
    return freshImage(h, zoom, [&](GraphicViewController &other) { return viewImage(*other.graphicView(), area); });
}

// The canvas view's painting with the overlay's own painting (the selection's handles) over it.
QImage handlesImage(GraphicViewController &area)
{
    GraphicView &view = *area.graphicView();
    QImage image = viewImage(view, view.rect());
    OverlayView &overlay = *area.overlayView();
    const QPoint at = overlay.mapTo(overlay.window(), QPoint()) - view.mapTo(view.window(), QPoint());
    overlay.render(&image, at, QRegion(), {});
    return image;
}

} // namespace

TEST_F(CanvasDrawing, KeptPicturesLookAsTheGraphicsDrawnAfreshAndFollowEveryChange)
{
    GraphicPtr plain = h.addShape(QRectF(20.3, 20.7, 70, 40));
    GraphicPtr round = h.addShape(QRectF(110, 20, 50, 50));
    GraphicPtr turned = h.addShape(QRectF(190, 30, 80, 30));
    GraphicPtr token = h.addShape(QRectF(20, 110, 120, 40));
    GraphicPtr thick = h.addShape(QRectF(170, 110, 60, 40));
    auto *roundShape = dynamic_cast<SolidGraphic *>(round.get());
    auto *turnedShape = dynamic_cast<SolidGraphic *>(turned.get());
    auto *tokenShape = dynamic_cast<SolidGraphic *>(token.get());
    h.withoutUndo([&] {
        dynamic_cast<ShapedGraphic &>(*round).setShape(Shape::shapeWithShapeName(QStringLiteral("Circle")));
        roundShape->setFillStyle(roundShape->fillStyle()->styleWithDraws(true)->styleWithColor(VTColor::srgb(0.2, 0.5, 0.9)));
        turnedShape->setTextContents(AttributedString(QStringLiteral("turned text")));
        turned->setRotation(25);
        tokenShape->setTextContents(AttributedString(QStringLiteral("on <%Canvas%>")));
        h.canvas->setSheetTitle(QStringLiteral("First"));
        thick->setStrokeStyle(thick->strokeStyle()->styleWithLineWidth(7)->styleWithColor(VTColor::srgb(0.8, 0.2, 0.1)));
    });
    const QRect area(0, 0, 300, 180);
    ZoomScrollView &scroll = *qobject_cast<ZoomScrollView *>(h.area.scrollArea());

    struct Change
    {
        const char *name;
        std::function<void()> apply;
    };
    const std::vector<Change> changes {
        {"nothing", [] {}},
        {"a fill colour", [&] { roundShape->setFillStyle(roundShape->fillStyle()->styleWithColor(VTColor::srgb(0.9, 0.8, 0.1))); }},
        {"a text", [&] { turnedShape->setTextContents(AttributedString(QStringLiteral("other words"))); }},
        {"a move by a fraction of a pixel", [&] { plain->moveBy(QPointF(0.4, 0.25)); }},
        {"a turn", [&] { turned->setRotation(60); }},
        {"what a token shows", [&] { h.canvas->setSheetTitle(QStringLiteral("Second")); }},
        {"the zoom", [&] { scroll.setZoom(1.5, QPointF(0, 0)); }},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        h.withoutUndo(change.apply);
        QCoreApplication::processEvents();
        // Drawn alike three times: the second keeps pictures, the third shows them.
        for (int i = 0; i < 3; ++i)
            (void)viewImage(*h.view, area);
        const qint64 reuses = h.view->drawingCache()->reuses();
        const QImage kept = viewImage(*h.view, area);
        EXPECT_GT(h.view->drawingCache()->reuses(), reuses);
        const QImage fresh = freshViewImage(h, area, scroll.currentZoom());
        if (&change == &changes.front())
            TestPictures::save(kept, QStringLiteral("canvas-kept-pictures.png"));
        // A picture blended at once differs from its parts blended one by one by a shade at most.
        EXPECT_EQ(differingShare(kept, fresh, 2), 0.0);
    }
    // Another canvas shown: what was kept of this one goes.
    EXPECT_GT(h.view->drawingCache()->pictureCount(), 0);
    VTModel *other = nullptr;
    h.withoutUndo([&] { other = h.document.portfolio()->addModel(); });
    h.viewModel->setCurrentModel(other);
    EXPECT_EQ(h.view->drawingCache()->pictureCount(), 0);
    EXPECT_EQ(h.view->drawingCache()->bytes(), 0);
}

TEST_F(CanvasDrawing, NudgedGraphicsLookAsDrawnAfreshWhateverChangedBeforeOrDuringTheNudge)
{
    // Three shapes with shadows and text nudged together, between a shape behind them and one
    // in front; a line glued from a moved shape to one that stays follows only when glued.
    const auto shadow = ShadowStyleElement::defaultElement()->styleWithDraws(true)->styleWithFuzziness(2)->styleWithShadowVector(3, 4);
    const auto fill = [](GraphicPtr g, double r, double gr, double b) {
        g->setFillStyle(g->fillStyle()->styleWithDraws(true)->styleWithColor(VTColor::srgb(r, gr, b)));
    };
    GraphicPtr behind = h.addShape(QRectF(10, 10, 280, 150));
    GraphicPtr apart = h.addShape(QRectF(240, 120, 40, 40));
    GraphicPtr first = h.addShape(QRectF(30, 30, 60, 40));
    GraphicPtr second = h.addShape(QRectF(110, 40, 70, 50));
    GraphicPtr third = h.addShape(QRectF(60, 100, 50, 40));
    GraphicPtr inFront = h.addShape(QRectF(150, 70, 50, 50));
    h.withoutUndo([&] {
        fill(behind, 0.9, 0.9, 0.7);
        fill(first, 0.8, 0.3, 0.3);
        fill(second, 0.3, 0.7, 0.3);
        fill(inFront, 0.3, 0.3, 0.8);
        for (const GraphicPtr &g : {first, second, third})
            g->setShadowStyle(shadow);
        dynamic_cast<SolidGraphic &>(*second).setTextContents(AttributedString(QStringLiteral("nudged")));
    });
    const GraphicList moved {first, second, third};
    const QRect area(0, 0, 320, 200);
    ZoomScrollView &scroll = *qobject_cast<ZoomScrollView *>(h.area.scrollArea());
    GraphicPtr line;

    struct Step
    {
        const char *name;
        std::function<void()> before;
        bool fromPicture; // the frame after the nudge is put together from the run's images
    };
    const std::vector<Step> steps {
        {"a first nudge", [] {}, true},
        {"a second", [] {}, true},
        {"a moved shape's fill changed", [&] { h.withoutUndo([&] { fill(first, 0.9, 0.6, 0.1); }); }, true},
        {"the fill of the shape in front changed", [&] { h.withoutUndo([&] { fill(inFront, 0.6, 0.1, 0.6); }); }, true},
        {"the shape behind hidden", [&] { h.withoutUndo([&] { behind->setIsVisible(false); }); }, true},
        {"the last nudge undone", [&] { h.undo().undo(); }, true},
        {"a line glued to a moved shape", [&] {
             h.withoutUndo([&] { line = h.canvas->addNewLineFromTail(second, apart, nullptr); });
             // The line lies in front of the shapes, so they are still one run.
             h.withoutUndo([&] { h.canvas->moveGraphic(line, 0, h.canvas->layerAtIndex(0)); });
         }, true},
        {"the glued line following again", [] {}, true},
        {"the line gone", [&] { h.withoutUndo([&] { h.canvas->removeGraphic(line); }); }, true},
        {"the zoom", [&] { scroll.setZoom(1.5, QPointF(0, 0)); }, true},
        // A step of a point on the grid is a pixel and a half: the first frame is the start of
        // the images, the next ones are drawn in full.
        {"a grid to nudge along", [&] { h.snapToGrid(1); }, true},
        {"a nudge by a pixel and a half", [] {}, false},
        {"and another", [] {}, false},
    };
    h.viewModel->currentSelection()->clearAndSelectGraphics(moved);
    h.settle();
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        QCoreApplication::processEvents();
        const QPointF was = first->bounds().topLeft();
        h.key(Qt::Key_Right);
        h.settle();
        ASSERT_GT(first->bounds().left(), was.x());
        const QImage nudged = viewImage(*h.view, area);
        EXPECT_EQ(h.view->moveLayers().isActive(), step.fromPicture);
        const QImage fresh = freshViewImage(h, area, scroll.currentZoom());
        if (&step == &steps[1])
            TestPictures::save(nudged, QStringLiteral("canvas-nudged-from-picture.png"));
        // Put together from the layers, a frame differs from the whole one by a shade at most.
        EXPECT_EQ(differingShare(nudged, fresh, 2), 0.0);
    }
    // A click elsewhere ends the run: the canvas is drawn in full again.
    h.click(QPointF(500, 400));
    h.settle();
    (void)viewImage(*h.view, area);
    EXPECT_FALSE(h.view->moveLayers().isActive());
}

// A selected line glued to a shape that is not nudged keeps that end on it: the run's picture
// of the moved graphics, which would carry the whole line along, is not used for it.
TEST_F(CanvasDrawing, ANudgedLineGluedToAShapeThatStaysIsDrawnWhereItIs)
{
    const struct
    {
        const char *name;
        bool glued;
    } cases[] = {{"a free line", false}, {"a line glued to a shape that stays", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CanvasHarness h;
        GraphicPtr stays = h.addShape(QRectF(200, 120, 40, 40));
        GraphicPtr moved = h.addShape(QRectF(30, 30, 60, 40));
        GraphicPtr other = h.addShape(QRectF(60, 120, 40, 40));
        GraphicPtr line;
        h.withoutUndo([&] {
            if (c.glued) {
                line = h.canvas->addNewLineFromTail(moved, stays, nullptr);
            } else {
                line = LineGraphic::make({{90, 50}, {200, 140}});
                h.canvas->addGraphic(line, h.canvas->layerAtIndex(0));
            }
        });
        // The moved graphics lie together in front of the one that stays.
        h.viewModel->currentSelection()->clearAndSelectGraphics({moved, line, other});
        h.settle();
        const QRect area(0, 0, 320, 200);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            h.key(Qt::Key_Right);
            h.settle();
            const QImage nudged = viewImage(*h.view, area);
            EXPECT_EQ(h.view->moveLayers().isActive(), !c.glued);
            EXPECT_EQ(differingShare(nudged, freshViewImage(h, area, 1.0), 2), 0.0);
        }
    }
}

// The frame and knobs of several nudged graphics move with the run's pictures, and whatever
// changes the frame otherwise (a graphic locked, the zoom, a turn, another selection) shows at
// once and on the nudges after it.
TEST_F(CanvasDrawing, TheKnobsOfARunOfNudgesLookAsDrawnAfresh)
{
    GraphicPtr behind = h.addShape(QRectF(10, 10, 280, 170));
    GraphicPtr first = h.addShape(QRectF(30.5, 30, 60, 40));
    GraphicPtr second = h.addShape(QRectF(110, 40, 70, 50));
    GraphicPtr third = h.addShape(QRectF(60, 100, 50, 40.25));
    ZoomScrollView &scroll = *qobject_cast<ZoomScrollView *>(h.area.scrollArea());
    struct Step
    {
        const char *name;
        std::function<void()> before;
    };
    const std::vector<Step> steps {
        {"a first nudge", [] {}},
        {"a second", [] {}},
        {"a third", [] {}},
        {"a shape locked", [&] { h.withoutUndo([&] { third->setIsLocked(true); }); }},
        {"and nudged again", [] {}},
        {"unlocked", [&] { h.withoutUndo([&] { third->setIsLocked(false); }); }},
        {"the zoom", [&] { scroll.setZoom(1.5, QPointF(0, 0)); }},
        {"and nudged again at that zoom", [] {}},
        {"every shape turned alike", [&] {
             h.withoutUndo([&] {
                 for (const GraphicPtr &g : {first, second, third})
                     g->setRotation(20);
             });
         }},
        {"and nudged again turned", [] {}},
        {"two of them selected", [&] { h.viewModel->currentSelection()->clearAndSelectGraphics({first, second}); }},
        {"and nudged again", [] {}},
    };
    h.viewModel->currentSelection()->clearAndSelectGraphics({first, second, third});
    h.settle();
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        h.settle();
        EXPECT_EQ(differingShare(handlesImage(h.area), freshImage(h, scroll.currentZoom(), handlesImage), 2), 0.0)
            << "before the nudge";
        const QPointF was = first->bounds().topLeft();
        h.key(Qt::Key_Right);
        h.settle();
        ASSERT_GT(first->bounds().left(), was.x());
        const QImage nudged = handlesImage(h.area);
        EXPECT_TRUE(h.view->moveLayers().isActive());
        if (&step == &steps[2])
            TestPictures::save(nudged, QStringLiteral("canvas-nudged-knobs.png"));
        EXPECT_EQ(differingShare(nudged, freshImage(h, scroll.currentZoom(), handlesImage), 2), 0.0);
    }
}
