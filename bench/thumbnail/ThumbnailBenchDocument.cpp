// Writes a generated one-canvas document (shapes in a grid, lines between neighbours) as a
// compressed flat file, saved through the application's document class as the application
// saves it (so with its stored thumbnail), and our SVG export of the same canvas.
// Usage: tavlo-thumbnail-bench-document GRAPHICS DOCUMENT SVG

#include "../render/BenchCanvas.h"

#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <VantaTavlo/Documents/VTTavloDocument.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>

#include <QtCore/QFile>
#include <QtGui/QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s GRAPHICS DOCUMENT SVG\n", argv[0]);
        return 2;
    }
    const int graphicCount = std::clamp(std::atoi(argv[1]), 2, 1000000);
    const int shapes = graphicCount / 2;
    const int lines = graphicCount - shapes;

    VTTavloDocument document;
    VTModel *canvas = document.portfolio()->addModel();
    fillBenchCanvas(*canvas, shapes, lines);

    document.setPreferredFileType(PreferredFileType::Flat);
    document.setSaveCompressed(true);
    Error error;
    if (!document.writeSafelyToURL(QString::fromLocal8Bit(argv[2]), QString(), SaveOperation::SaveTo, &error)) {
        std::fprintf(stderr, "cannot write the document: %s\n", qPrintable(error.toString()));
        return 1;
    }
    VTGraphic2Image renderer(canvas->graphics(), canvas, true);
    renderer.setBounds(QRectF(QPointF(), canvas->canvasSize()));
    renderer.setBackgroundGraphic(canvas->canvasBackgroundGraphic());
    const QByteArray svg = renderer.svgRepresentation();
    QFile file(QString::fromLocal8Bit(argv[3]));
    if (svg.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(svg) != svg.size()) {
        std::fprintf(stderr, "cannot write the SVG\n");
        return 1;
    }
    return 0;
}
