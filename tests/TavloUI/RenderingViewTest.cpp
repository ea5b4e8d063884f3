// Layer rules of off-screen rendering, drawing order, printing pages and lazy image data.

#include "support/PaintedGraphic.h"
#include "support/RenderTestDocument.h"

#include <TavloUI/Rendering/LazyImageData.h>
#include <TavloUI/Rendering/PrintingView.h>
#include <TavloUI/Rendering/RenderingView.h>
#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <utility>

namespace {

// Puts one red graphic on a layer with chosen flags and renders it through a view with chosen
// modes, so that a single pixel tells whether the layer was drawn and how strongly. The
// constructor fixes the layer's side of a rule and render() the view's side; a test pairs the two.
struct LayerCase
{
    RenderTestDocument doc;
    VTLayer *layer = nullptr;
    GraphicPtr graphic;

    LayerCase(bool visible, bool printable, bool artboard, double opacity = 1.0)
    {
        layer = doc.canvas->addLayerAtIndex(0);
        layer->setVisible(visible);
        layer->setPrintable(printable);
        layer->setIsArtboardLayer(artboard);
        layer->setOpacity(opacity);
        graphic = PaintedGraphic::make(QRectF(0, 0, 10, 10), Qt::red);
        doc.canvas->addGraphic(graphic, layer);
    }

    QColor render(bool exporting, bool printing, bool ignorePrintable, bool ignoreVisibility)
    {
        // The snapshot holds this graphic alone, so nothing else in the document can colour the
        // pixel that is read.
        RenderingView view(QRectF(0, 0, 20, 20), RenderSnapshot::take({graphic}));
        view.setIsExporting(exporting);
        view.setIsPrinting(printing);
        view.setIgnorePrintableSetting(ignorePrintable);
        view.setIgnoreVisibility(ignoreVisibility);
        QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels. After the clear fill, any alpha found later comes
        // from the drawing.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        view.render(painter);
        painter.end();
        return image.pixelColor(1, 1); // inside the body, outside its shadow
    }
};

} // namespace

TEST(RenderingViewRules, LayersDrawnByMode)
{
    // Rows are filled by position: three layer flags, four view modes, then the expected result.
    // Adding or moving a field shifts the meaning of the values after it.
    struct Row
    {
        const char *name;
        bool visible, printable, artboard;
        bool exporting, printing, ignorePrintable, ignoreVisibility;
        bool drawn;
    };
    // Ignoring the printable setting brings back a non-printable layer on export, but neither a
    // hidden layer on export nor an artboard layer in print. Ignoring visibility brings a hidden
    // layer back on screen, yet not on export, as the third row sets both switches and still
    // expects nothing.
    const std::vector<Row> rows = {
        {"export, non-printable layer", true, false, false, true, false, false, false, false},
        {"export, non-printable layer, ignore printable", true, false, false, true, false, true, false, true},
        {"export, hidden layer, ignore printable", false, true, false, true, false, true, true, false},
        {"print, artboard layer", true, true, true, false, true, true, false, false},
        {"screen, hidden layer", false, true, false, false, false, false, false, false},
        {"screen, hidden layer, ignore visibility", false, true, false, false, false, false, true, true},
        {"screen, artboard layer", true, true, true, false, false, false, false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        LayerCase c(row.visible, row.printable, row.artboard);
        const QColor pixel = c.render(row.exporting, row.printing, row.ignorePrintable, row.ignoreVisibility);
        EXPECT_EQ(pixel.alpha() > 0, row.drawn);
    }
}

TEST(RenderingViewRules, LayerOpacityReachesTheDrawing)
{
    LayerCase c(true, true, false, 0.5);
    const QColor pixel = c.render(false, false, false, false);
    // Half of 255 is 127.5, and the tolerance covers rounding on the way through premultiplied
    // pixels.
    EXPECT_NEAR(pixel.alpha(), 128, 2);
}

TEST(RenderingViewRules, BackgroundGridAndWhiteFill)
{
    RenderTestDocument doc;
    // With no graphics in the snapshot, what shows is the background, the white fill and the grid.
    RenderingView view(QRectF(0, 0, 40, 40), {});
    // The lambda refers to the view itself, so each call shows the settings made up to then, on a
    // fresh clear image.
    auto render = [&] {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        view.render(painter);
        return image;
    };
    view.setFillVoidSpaceWithWhite(true);
    EXPECT_EQ(render().pixelColor(20, 20).alpha(), 0) << "white fill needs the background on";
    view.setDrawBackground(true);
    view.setBackgroundColor(QColor(0, 0, 255, 128));
    // Blue at alpha 128 over white leaves red at about 255 x (1 - 128 / 255) = 127 and full alpha.
    // Without the white below, the alpha would stay near 128.
    const QColor over = render().pixelColor(20, 21);
    EXPECT_EQ(over.alpha(), 255);
    EXPECT_GT(over.red(), 100) << "a half-transparent background shows over white";

    auto grid = GridInfo::make();
    grid->setShowsGrid(true);
    // Lines every 10 points put pixel (10, 5) on the vertical line at x 10 and midway between two
    // horizontal ones. The plain background has a red of about 127 there, so the limits 170 and
    // 140 tell a line from no line.
    grid->setMajorGridSpacing(10);
    grid->setMinorGridSteps(1);
    grid->setGridColor(Qt::red);
    view.setGrid(grid);
    EXPECT_GT(render().pixelColor(10, 5).red(), 170) << "screen renderings show the grid";
    view.setIsPrinting(true);
    EXPECT_LT(render().pixelColor(10, 5).red(), 140) << "a grid that does not print is left out of printing";
}

TEST(RendererOrder, RunsDrawShadowsThenBodiesBackToFront)
{
    RenderTestDocument doc;
    VTLayer *lower = doc.canvas->addLayerAtIndex(0);
    // Inserting at index 0 again puts this layer in front of the one made before it.
    VTLayer *upper = doc.canvas->addLayerAtIndex(0);
    // The three graphics share this log, so its entries show the order of painting across all of
    // them.
    auto log = std::make_shared<std::vector<std::string>>();
    auto a = PaintedGraphic::make(QRectF(0, 0, 10, 10), Qt::red, "A", log);
    auto b = PaintedGraphic::make(QRectF(0, 0, 10, 10), Qt::green, "B", log);
    auto c = PaintedGraphic::make(QRectF(0, 0, 10, 10), Qt::blue, "C", log);
    doc.canvas->addGraphic(a, upper);
    doc.canvas->addGraphic(c, lower);
    doc.canvas->addGraphic(b, lower);
    // Front-most first: A (upper layer), then B and C (lower layer).
    VTGraphic2Image renderer(RenderSnapshot::wrap({a, b, c}), doc.canvas);
    renderer.setBounds(QRectF(0, 0, 20, 20));
    renderer.newImage();
    // The list given to the renderer runs front to back and is drawn from its end. Graphics on one
    // layer form a run whose shadows all come before its bodies, so C's and B's shadows darken
    // neither of the two bodies, while A's shadow falls on both.
    const std::vector<std::string> expected = {"shadow C", "shadow B", "C", "B", "shadow A", "A"};
    EXPECT_EQ(*log, expected);
}

TEST(PrintingPages, PagesMapToCanvasesAndRectangles)
{
    PrintCanvas first;
    first.printingPages = 2;
    first.horizontalPages = 2;
    first.pageSize = QSizeF(100, 200);
    first.finiteCanvasRect = QRectF(0, 0, 200, 200);
    PrintCanvas unprintable = first;
    unprintable.hasPrintableLayer = false;
    // A page of 100 x 50 at scale 2 and turned covers 50 x 2 = 100 across and 100 x 2 = 200 down
    // on the canvas.
    PrintCanvas second;
    second.printingPages = 3;
    second.horizontalPages = 2;
    second.pageSize = QSizeF(100, 50);
    second.scale = 2.0;
    second.rotated = true;
    second.finiteCanvasRect = QRectF(0, 0, 400, 300);

    PrintingView view({first, unprintable, second});
    // The unprintable canvas adds no pages, so the total is 2 + 3. It still keeps its place in the
    // list, which is why the pages of the last canvas report index 2 and not 1.
    EXPECT_EQ(view.pageCount(), 5);
    struct Row
    {
        const char *name;
        int page;
        int canvas;
        QRectF rect;
    };
    // Page 5 is the third page of the last canvas. With two columns that is row 1, column 0, and
    // the turn swaps these, so the row moves the rectangle along x by 100 and y stays 0.
    const std::vector<Row> rows = {
        {"first page", 1, 0, QRectF(0, 0, 100, 200)},
        {"second column", 2, 0, QRectF(100, 0, 100, 200)},
        {"second canvas, first page", 3, 2, QRectF(0, 0, 100, 200)},
        {"second canvas, third page (row 1, rotated)", 5, 2, QRectF(100, 0, 100, 200)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Asking for a page's rectangle also makes its canvas the current one, so this call must
        // come before the index is read. The last row leaves canvas 2 current for beginPage()
        // below.
        EXPECT_EQ(view.rectForPage(row.page), row.rect);
        EXPECT_EQ(view.currentCanvasIndex(), row.canvas);
    }
    view.beginPage();
    EXPECT_TRUE(view.currentCanvasRotated());
    EXPECT_EQ(view.frame(), QRectF(0, 0, 300, 400)) << "a rotated canvas swaps width and height";

    // With the printable setting ignored the middle canvas counts too: 2 + 2 + 3. The setting
    // stays on for the next check, where one selected canvas leaves its own 3 pages.
    view.setIgnorePrintableSetting(true);
    EXPECT_EQ(view.pageCount(), 7);
    view.setSelectedCanvases({second});
    EXPECT_EQ(view.pageCount(), 3);
}

TEST(PrintingPages, OnePageFactorNeverEnlarges)
{
    PrintCanvas canvas;
    canvas.pageSize = QSizeF(100, 100);
    canvas.finiteCanvasRect = QRectF(0, 0, 200, 50);
    // The smallest of 100 / 200, 100 / 50 and 1 is 0.5. The 50 x 50 canvas would give 2 and is
    // held at 1, and an empty rectangle gives 1 where a plain division would have no result.
    EXPECT_DOUBLE_EQ(PrintingView::printingScale(canvas), 0.5);
    canvas.finiteCanvasRect = QRectF(0, 0, 50, 50);
    EXPECT_DOUBLE_EQ(PrintingView::printingScale(canvas), 1.0);
    canvas.finiteCanvasRect = QRectF();
    EXPECT_DOUBLE_EQ(PrintingView::printingScale(canvas), 1.0);
}

TEST(PrintingPages, PrintingDrawsTheCanvas)
{
    RenderTestDocument doc;
    // Without the canvas background graphic: this canvas has no theme to give it its look.
    PrintCanvas canvas = PrintCanvas::fromModel(std::as_const(*doc.canvas));
    canvas.canvasColor = Qt::white;
    PrintingView view({canvas});
    ASSERT_EQ(view.pageCount(), 1);
    // The order matters: choosing the page picks the canvas, beginPage() takes it up and sets the
    // frame, and drawPage() is then given that frame.
    view.rectForPage(1);
    view.beginPage();
    QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.drawPage(painter, view.frame());
    painter.end();
    EXPECT_EQ(image.pixelColor(199, 0), QColor(Qt::white));
    // Trying five columns around the edge keeps the check from hanging on the exact pixel where
    // the outline falls.
    bool stroked = false;
    for (int x = 8; x <= 12; ++x)
        stroked = stroked || image.pixelColor(x, 30) != QColor(Qt::white);
    EXPECT_TRUE(stroked) << "the shape's outline is drawn";
}

TEST(LazyImages, DataIsMadeOnRequestFromTheCopy)
{
    RenderTestDocument doc;
    LazyImageData data(doc.canvas->graphics(), doc.canvas, QColor(Qt::yellow), 1.0);
    // Emptying the canvas before any data is asked for shows that the images are drawn from
    // graphics the object kept for itself.
    doc.canvas->removeGraphics(doc.canvas->graphics());

    const auto png = data.dataForType(QStringLiteral("image/png"));
    ASSERT_TRUE(png);
    const QImage pngImage = QImage::fromData(*png);
    // The middle of the right edge lies outside the drawn shape, so it shows the background or its
    // absence: clear in PNG, the given yellow in TIFF.
    EXPECT_EQ(pngImage.pixelColor(pngImage.width() - 1, pngImage.height() / 2).alpha(), 0) << "PNG has no background";

    const auto tiff = data.dataForType(QStringLiteral("public.tiff"), 2.0);
    ASSERT_TRUE(tiff);
    const QImage tiffImage = QImage::fromData(*tiff);
    EXPECT_EQ(tiffImage.width(), pngImage.width() * 2) << "double-density screens get twice the pixels";
    EXPECT_EQ(tiffImage.pixelColor(tiffImage.width() - 1, tiffImage.height() / 2), QColor(Qt::yellow));

    const auto pdf = data.dataForType(QStringLiteral("application/pdf"));
    ASSERT_TRUE(pdf);
    EXPECT_TRUE(pdf->startsWith("%PDF-"));
    // An unknown type gives no value, and so does a known type when there are no graphics to draw.
    EXPECT_FALSE(data.dataForType(QStringLiteral("text/plain")));
    EXPECT_FALSE(LazyImageData({}, doc.canvas, std::nullopt, 1.0).dataForType(QStringLiteral("image/png")));
}
