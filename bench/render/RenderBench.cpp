// Renders a generated canvas (shapes in a grid, lines between neighbours) to PNG and PDF and
// writes its SVG and PNG (to compare renderings from one version to the next), and the document
// itself (canvas.tavlo, for the application to open and export). Usage: tavloui-render-bench SHAPES LINES OUTDIR
// Prints "png SECONDS pdf SECONDS svg SECONDS width HEIGHT".

#include "BenchCanvas.h"

#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Export/ExportType.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s SHAPES LINES OUTDIR\n", argv[0]);
        return 2;
    }
    const int shapes = std::clamp(std::atoi(argv[1]), 1, 1000000);
    const int lines = std::clamp(std::atoi(argv[2]), 0, 2000000);
    const QString outDir = QString::fromLocal8Bit(argv[3]);

    GraphDocument document;
    VTModel *canvas = document.portfolio()->addModel();
    fillBenchCanvas(*canvas, shapes, lines);
    document.setPreferredFileType(PreferredFileType::Flat);
    document.setSaveCompressed(true);
    Error error;
    if (!document.writeSafelyToURL(outDir + QStringLiteral("/canvas.tavlo"), QString(), SaveOperation::SaveTo, &error)) {
        std::fprintf(stderr, "cannot write the document: %s\n", qPrintable(error.toString()));
        return 1;
    }

    QElapsedTimer timer;
    VTGraphic2Image renderer(canvas->graphics(), canvas, true);
    renderer.setBounds(QRectF(QPointF(), canvas->canvasSize()));
    timer.start();
    const auto png = renderer.dataRepresentationOfType(qint64(ExportType::PNG));
    const double pngSeconds = timer.nsecsElapsed() / 1e9;
    timer.restart();
    const auto pdf = renderer.dataRepresentationOfType(qint64(ExportType::PDF));
    const double pdfSeconds = timer.nsecsElapsed() / 1e9;
    timer.restart();
    const QByteArray svg = renderer.svgRepresentation();
    const double svgSeconds = timer.nsecsElapsed() / 1e9;
    if (!png || !pdf || svg.isEmpty()) {
        std::fprintf(stderr, "rendering failed\n");
        return 1;
    }
    for (const auto &[name, data] : {std::pair {"canvas.svg", &svg}, std::pair {"canvas.png", &*png}}) {
        QFile file(outDir + QLatin1Char('/') + QLatin1String(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(*data) != data->size()) {
            std::fprintf(stderr, "cannot write %s\n", name);
            return 1;
        }
    }
    std::printf("png %.3f pdf %.3f svg %.3f %d %d\n", pngSeconds, pdfSeconds, svgSeconds, int(canvas->canvasSize().width()),
                int(canvas->canvasSize().height()));
    return 0;
}
