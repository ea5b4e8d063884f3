// Renders a generated canvas (shapes in a grid, lines between neighbours) to PNG and PDF and
// writes its SVG. Usage: tavloui-render-bench SHAPES LINES OUTDIR
// Prints "png SECONDS pdf SECONDS svg SECONDS width HEIGHT".

#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Export/ExportType.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Text/AttributedString.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>

#include <cmath>
#include <cstdio>

GraphicPtr makeBenchLine(const QPointF &from, const QPointF &to);
void styleBenchShape(Graphic &graphic, int index);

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
    const int columns = int(std::ceil(std::sqrt(double(shapes))));
    const double cell = 20;
    canvas->setCanvasSize(QSizeF(columns * cell, columns * cell));
    GraphicList graphics;
    graphics.reserve(size_t(shapes + lines));
    for (int i = 0; i < shapes; ++i) {
        const QRectF rect((i % columns) * cell + 3, (i / columns) * cell + 3, cell - 6, cell - 6);
        auto shape = ShapedGraphic::make(rect, i % 3 == 0 ? QStringLiteral("Circle") : QStringLiteral("Rectangle"));
        styleBenchShape(*shape, i);
        if (i % 10 == 0)
            shape->setTextContents(AttributedString(QString::number(i)));
        graphics.push_back(shape);
    }
    for (int i = 0; i < lines; ++i) {
        const int from = i % shapes;
        const int to = (i % 2 == 0) ? std::min(from + 1, shapes - 1) : std::min(from + columns, shapes - 1);
        auto centre = [&](int index) {
            return QPointF((index % columns) * cell + cell / 2, (index / columns) * cell + cell / 2);
        };
        graphics.push_back(makeBenchLine(centre(from), centre(to)));
    }
    canvas->addGraphics(graphics);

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
    QFile file(outDir + QStringLiteral("/canvas.svg"));
    if (!file.open(QIODevice::WriteOnly) || file.write(svg) != svg.size()) {
        std::fprintf(stderr, "cannot write the SVG\n");
        return 1;
    }
    std::printf("png %.3f pdf %.3f svg %.3f %d %d\n", pngSeconds, pdfSeconds, svgSeconds, int(canvas->canvasSize().width()),
                int(canvas->canvasSize().height()));
    return 0;
}
