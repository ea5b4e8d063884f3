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
TEST(SVGImportRendering, ImportedGraphicsDrawLikeTheDocument)
{
    ensureGuiApplication();
    if (!haveTool("rsvg-convert"))
        GTEST_SKIP() << "rsvg-convert is needed for the rendering comparison";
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

    GraphDocument document;
    VTModel *canvas = nullptr;
    VFWithoutUndo(document.portfolio()->undoManager(), [&] {
        if (document.portfolio()->models().empty())
            document.portfolio()->addModel();
        canvas = document.portfolio()->models().front().get();
    });
    SVGImporter importer(canvas, false);
    ASSERT_TRUE(importer.importSVGData(svg)) << qPrintable(importer.errorString());
    const GraphicList imported = importer.importedGraphics();
    const GraphicList frontToBack(imported.rbegin(), imported.rend());
    VFWithoutUndo(canvas->undoManager(), [&] { canvas->addGraphics(frontToBack); });

    VTGraphic2Image renderer(frontToBack, canvas);
    const QImage ours = renderer.newImage();
    ASSERT_EQ(ours.size(), QSize(240, 160));

    QTemporaryDir dir;
    const QString path = writeTestFile(dir.filePath(QStringLiteral("in.svg")), svg);
    const QString png = dir.filePath(QStringLiteral("rsvg.png"));
    ASSERT_TRUE(runTool("rsvg-convert", {"-w", "240", "-h", "160", "-o", png, path}));
    const QImage theirs(png);
    if (!qEnvironmentVariableIsEmpty("VT_KEEP_RENDERINGS")) {
        ours.save(qEnvironmentVariable("VT_KEEP_RENDERINGS") + QStringLiteral("/svg-import-ours.png"));
        theirs.save(qEnvironmentVariable("VT_KEEP_RENDERINGS") + QStringLiteral("/svg-import-theirs.png"));
    }
    EXPECT_LT(meanDifference(theirs, ours), 6.0);
}
