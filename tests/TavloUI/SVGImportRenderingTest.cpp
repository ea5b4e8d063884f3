/*
 * Checks the SVG importer by picture: inline SVG text is imported into a canvas and drawn to an
 * image, the same bytes go through rsvg-convert, and the two images are compared by their mean
 * difference. The tests build a document, hand it to one shared helper and accept a result below
 * 6.0. The helper needs a GUI application and the external tool, so the tests start the one and
 * look for the other before they call it.
 */
#include "support/RenderTestDocument.h"

#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Import/SVG/SVGImporter.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

// An imported drawing, drawn by the canvas, looks like the document drawn by another
// renderer. The white backdrop fixes the drawn area to the document's own size.
namespace {

// The mean difference between the canvas's drawing of the imported `svg` and another
// renderer's drawing of the document, both 240×160 pixels.
double differenceFromTheDocument(const QByteArray &svg, const char *name)
{
    // Owns the canvas behind the raw pointer below, so it must stay in scope until the drawing is
    // done.
    GraphDocument document;
    VTModel *canvas = nullptr;
    VFWithoutUndo(document.portfolio()->undoManager(), [&] {
        // front() is undefined on an empty list, so a model is added when the portfolio has none.
        if (document.portfolio()->models().empty())
            document.portfolio()->addModel();
        canvas = document.portfolio()->models().front().get();
    });
    SVGImporter importer(canvas, false);
    // A fatal ASSERT returns without a value and so cannot be used in a function returning double.
    // After a failed import the helper carries on, with the test already marked as failed.
    EXPECT_TRUE(importer.importSVGData(svg)) << qPrintable(importer.errorString());
    const GraphicList imported = importer.importedGraphics();
    // The importer's last graphic becomes the first here. The canvas and the renderer take the
    // same reversed list, so both agree on what covers what.
    const GraphicList frontToBack(imported.rbegin(), imported.rend());
    VFWithoutUndo(canvas->undoManager(), [&] { canvas->addGraphics(frontToBack); });

    VTGraphic2Image renderer(frontToBack, canvas);
    const QImage ours = renderer.newImage();
    // The documents have a viewBox of 120×80 and a size of 240×160, so this also checks that the
    // import applies the factor of 2.
    EXPECT_EQ(ours.size(), QSize(240, 160));

    QTemporaryDir dir;
    const QString path = writeTestFile(dir.filePath(QStringLiteral("in.svg")), svg);
    const QString png = dir.filePath(QStringLiteral("rsvg.png"));
    // If the tool fails, no picture is written and `theirs` is a null image; this check reports
    // the cause before the comparison does.
    EXPECT_TRUE(runTool("rsvg-convert", {"-w", "240", "-h", "160", "-o", png, path}));
    const QImage theirs(png);
    if (!qEnvironmentVariableIsEmpty("VT_KEEP_RENDERINGS")) {
        // The folder has to exist already, as QImage::save() creates none. `name` keeps the
        // pictures of the tests apart.
        const QString folder = qEnvironmentVariable("VT_KEEP_RENDERINGS");
        ours.save(folder + QStringLiteral("/svg-%1-ours.png").arg(QLatin1String(name)));
        theirs.save(folder + QStringLiteral("/svg-%1-theirs.png").arg(QLatin1String(name)));
    }
    return meanDifference(theirs, ours);
}

} // namespace

TEST(SVGImportRendering, ImportedGraphicsDrawLikeTheDocument)
{
    ensureGuiApplication();
    // GTEST_SKIP returns from the function it stands in, so the check belongs in the test body and
    // not in the helper.
    if (!haveTool("rsvg-convert"))
        GTEST_SKIP() << "rsvg-convert is needed for the rendering comparison";
    // The group's stroke is inherited by its three shapes, and its translation counts in viewBox
    // units: the circle's centre (50, 10) moves to (60, 20), which is pixel (120, 40).
    const QByteArray svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='240' height='160' viewBox='0 0 120 80'>"
        "<rect width='120' height='80' fill='white'/>"
        "<g transform='translate(10 10)' stroke='#203040' stroke-width='1.5'>"
        "<rect width='30' height='20' rx='4' fill='#e04020'/>"
        "<circle cx='50' cy='10' r='9' fill='#2080e0' fill-opacity='0.6'/>"
        "<ellipse cx='80' cy='10' rx='14' ry='6' fill='none'/>"
        "</g>"
        "<polygon points='10,70 25,40 40,70' fill='#40a040'/>"
        "<path d='M50 70 C55 40 75 40 80 70 A10 10 0 0 0 100 70 Z' fill='#a040a0' stroke='none'/>"
        "<line x1='105' y1='40' x2='115' y2='75' stroke='black' stroke-width='2'/>"
        "</svg>";
    EXPECT_LT(differenceFromTheDocument(svg, "import"), 6.0);
}

// Gradients (across the box, in user space, turned, radial), a symbol drawn twice through
// <use>, a style sheet and a clipping path look as the document draws them.
TEST(SVGImportRendering, GradientsUsesStyleSheetsAndClipsDrawLikeTheDocument)
{
    ensureGuiApplication();
    if (!haveTool("rsvg-convert"))
        GTEST_SKIP() << "rsvg-convert is needed for the rendering comparison";
    // References point forward to definitions at the end, through both href and xlink:href. The
    // user space gradient runs from 70 to 100 under a box from 60 to 115, so its end colours fill
    // the margins. The symbol is drawn at scale 1 and at scale 2; `dark` reaches its first
    // rectangle by inheritance, while #accent keeps its own fill. The clip starts at y = 40, the
    // circle's centre, and leaves its lower half.
    const QByteArray svg =
        "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='240' height='160'"
        " viewBox='0 0 120 80'>"
        "<style>.dark { fill: #203040 } #accent { fill: #e0a020 }</style>"
        "<rect width='120' height='80' fill='white'/>"
        "<rect x='5' y='5' width='50' height='20' fill='url(#across)'/>"
        "<rect x='60' y='5' width='55' height='20' fill='url(#user)'/>"
        "<rect x='5' y='30' width='30' height='45' fill='url(#turned)'/>"
        "<circle cx='57' cy='52' r='20' fill='url(#round)'/>"
        "<use xlink:href='#mark' x='85' y='30' width='10' height='10'/>"
        "<use href='#mark' x='85' y='55' width='20' height='20' class='dark'/>"
        "<circle cx='100' cy='40' r='12' fill='#2080e0' clip-path='url(#lower)'/>"
        "<defs>"
        "<linearGradient id='stops'><stop offset='0' stop-color='#e04020'/><stop offset='0.5' stop-color='#f0e040'/>"
        "<stop offset='1' stop-color='#2040c0'/></linearGradient>"
        "<linearGradient id='across' xlink:href='#stops'/>"
        "<linearGradient id='user' href='#stops' gradientUnits='userSpaceOnUse' x1='70' x2='100'/>"
        "<linearGradient id='turned' href='#stops' gradientTransform='rotate(90 0.5 0.5)'/>"
        "<radialGradient id='round' cx='0.5' cy='0.5' r='0.5'><stop offset='0' stop-color='white'/>"
        "<stop offset='1' stop-color='#40a040'/></radialGradient>"
        "<symbol id='mark' viewBox='0 0 10 10'><rect width='10' height='5'/><rect id='accent' y='5' width='5' height='5'/></symbol>"
        "<clipPath id='lower'><rect x='80' y='40' width='40' height='20'/></clipPath>"
        "</defs></svg>";
    EXPECT_LT(differenceFromTheDocument(svg, "paint"), 6.0);
}

// A sheet of combinators, attribute tests and structural pseudo classes colours a grid of
// cells as the other renderer colours it.
TEST(SVGImportRendering, StyleRulesOfEverySelectorColourLikeTheDocument)
{
    ensureGuiApplication();
    if (!haveTool("rsvg-convert"))
        GTEST_SKIP() << "rsvg-convert is needed for the rendering comparison";
    QByteArray rows;
    // Four rows of six cells, 20 units wide and high, cover the whole 120×80 viewBox, so no white
    // backdrop is needed here.
    for (int row = 0; row < 4; ++row) {
        rows += "<g class='row' data-row='r" + QByteArray::number(row) + "'>";
        for (int column = 0; column < 6; ++column)
            rows += "<rect x='" + QByteArray::number(column * 20) + "' y='" + QByteArray::number(row * 20)
                + "' width='20' height='20'" + (column == 1 ? " class='mark'" : "") + "/>";
        rows += "</g>";
    }
    // Several rules match one cell, so specificity decides. In row r2, columns 0, 2 and 4 take
    // #e04020 from the first rule, column 1 is excluded by :not(.mark) and stays black, column 3
    // is #2040c0 although the sibling rule comes later, and column 5 is #40a040. White would show
    // that a hover, pseudo element or print rule was wrongly applied.
    const QByteArray svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='240' height='160' viewBox='0 0 120 80'>"
        "<style>\n"
        "g.row > rect:nth-child(odd) { fill: #e04020 }\n"
        ".row:first-of-type rect { fill: #f0e040 }\n"
        "[data-row$='2'] rect:not(.mark) { fill: #2040c0 }\n"
        ".row + .row > :last-child { fill: #40a040 }\n"
        "g ~ g rect.mark ~ rect { fill: #a040a0 }\n"
        "rect:hover, rect::before { fill: white }\n"
        "@media print { rect { fill: white } }\n"
        "</style>"
        + rows + "</svg>";
    EXPECT_LT(differenceFromTheDocument(svg, "selectors"), 6.0);
}
