// Writes a generated one-canvas document (shapes in a grid, lines between neighbours) as a
// compressed flat file, saved through the application's document class as the application
// saves it (so with its stored thumbnail), and our SVG export of the same canvas.
// Usage: tavlo-thumbnail-bench-document GRAPHICS DOCUMENT SVG

#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <VantaTavlo/Documents/VTTavloDocument.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/Error.h>

#include <QtCore/QFile>
#include <QtGui/QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>

GraphicPtr makeBenchLine(const QPointF &from, const QPointF &to);
void styleBenchShape(Graphic &graphic, int index);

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
    const int columns = int(std::ceil(std::sqrt(double(shapes))));
    const double cell = 20;
    canvas->setCanvasSize(QSizeF(columns * cell, columns * cell));
    GraphicList graphics;
    graphics.reserve(size_t(graphicCount));
    const auto centre = [&](int index) {
        return QPointF((index % columns) * cell + cell / 2, (index / columns) * cell + cell / 2);
    };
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
        graphics.push_back(makeBenchLine(centre(from), centre(to)));
    }
    canvas->addGraphics(graphics);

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
