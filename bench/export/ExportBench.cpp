// Times one export of a generated document through the export driver, run to its end:
//   vantatavlo-export-bench png SCALE OUT.png     a canvas of 10,000 shapes and 10,000 lines
//   vantatavlo-export-bench svg OUT.svg           the same canvas as SVG (for the peers)
//   vantatavlo-export-bench pdf OUT.pdf           50 canvases of 400 shapes, one page each
//   vantatavlo-export-bench psd SIDE OUT.psd      20 layers of shapes on a SIDE x SIDE canvas
//   vantatavlo-export-bench layers SIDE DIR       the same 20 layers as PNG files (for the peers)
//   vantatavlo-export-bench vdx [SHAPES] OUT.vdx  10,000 (or SHAPES) shapes and as many glued connectors
// Prints "seconds S peak-kib K": the export alone (the document is built first) and the
// process's peak resident memory.
#include "bench/render/BenchCanvas.h"

#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Export/ExportHelper.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>

namespace {

void layeredCanvas(VTModel &canvas, double side)
{
    canvas.setCanvasSize(QSizeF(side, side));
    for (int layer = 0; layer < 20; ++layer) {
        VTLayer *target = layer == 0 ? canvas.layers().front().get() : canvas.addLayerAtIndex(0);
        target->setName(QStringLiteral("Layer %1").arg(layer + 1));
        GraphicList graphics;
        for (int i = 0; i < 50; ++i) {
            const double x = std::fmod(i * 157.0 + layer * 401.0, side - 200);
            const double y = std::fmod(i * 263.0 + layer * 97.0, side - 200);
            auto shape = ShapedGraphic::make(QRectF(x, y, 180, 120), i % 2 ? QStringLiteral("Circle") : QStringLiteral("Rectangle"));
            styleBenchShape(*shape, i + layer * 50);
            graphics.push_back(shape);
        }
        canvas.addGraphics(graphics, target);
    }
}

void gluedCanvas(VTModel &canvas, int shapes)
{
    const int columns = int(std::ceil(std::sqrt(double(shapes))));
    const double cell = 40;
    canvas.setCanvasSize(QSizeF(columns * cell, columns * cell));
    std::vector<GraphicPtr> nodes;
    GraphicList graphics;
    for (int i = 0; i < shapes; ++i) {
        auto shape = ShapedGraphic::make(QRectF((i % columns) * cell + 5, (i / columns) * cell + 5, cell - 10, cell - 10));
        styleBenchShape(*shape, i);
        if (i % 10 == 0)
            shape->setTextContents(AttributedString(QString::number(i)));
        nodes.push_back(shape);
        graphics.push_back(shape);
    }
    canvas.addGraphics(graphics);
    GraphicList lines;
    std::vector<std::pair<int, int>> ends;
    for (int i = 0; i < shapes; ++i) {
        const int to = (i + 1) % shapes;
        auto line = makeBenchLine(nodes[size_t(i)]->bounds().center(), nodes[size_t(to)]->bounds().center());
        lines.push_back(line);
        ends.emplace_back(i, to);
    }
    canvas.addGraphics(lines);
    for (size_t i = 0; i < lines.size(); ++i) {
        auto *line = static_cast<LineGraphic *>(lines[i].get());
        line->setTail(VTConnection(nodes[size_t(ends[i].first)]));
        line->setHead(VTConnection(nodes[size_t(ends[i].second)]));
    }
}

long peakKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: %s png|svg|pdf|psd|layers|vdx [SCALE|SIDE] OUT\n", argv[0]);
        return 2;
    }
    const QString mode = arguments.at(1);
    const QString out = arguments.last();
    VTTavloDocument document;
    ExportType type = ExportType::PNG;
    ExportSizes sizes {ScaledExport {}};
    VTExportSettings settings = document.exportSettings();
    settings.exportAreaType = VTExportAreaType::CurrentCanvas;
    VFWithoutUndo(document.undoManager(), [&] {
        if (mode == u"png" || mode == u"svg") {
            fillBenchCanvas(*document.portfolio()->addModel(), 10000, 10000);
            type = mode == u"png" ? ExportType::PNG : ExportType::SVG;
            if (mode == u"png")
                sizes = {ScaledExport {arguments.at(2).toFloat(), QString()}};
        } else if (mode == u"pdf") {
            for (int n = 0; n < 50; ++n) {
                VTModel *canvas = document.portfolio()->addModel();
                canvas->setSheetTitle(QStringLiteral("Canvas %1").arg(n + 1));
                fillBenchCanvas(*canvas, 400, 400);
            }
            type = ExportType::PDF;
            settings.exportAreaType = VTExportAreaType::EntireDocument;
            settings.multiPageExport = true;
        } else if (mode == u"psd" || mode == u"layers") {
            layeredCanvas(*document.portfolio()->addModel(), arguments.at(2).toDouble());
            type = ExportType::PSD;
            settings.drawTIFFBackground = false;
        } else {
            gluedCanvas(*document.portfolio()->addModel(), arguments.size() > 3 ? arguments.at(2).toInt() : 10000);
            type = ExportType::VisioXML;
        }
    });
    if (mode == u"layers") {
        // One PNG per layer, top first, for a peer to stack.
        VTModel &canvas = *document.portfolio()->models().front();
        const std::vector<VTLayerPtr> layers = canvas.combinedLayers();
        settings.drawTIFFBackground = false;
        for (size_t index = 0; index < layers.size(); ++index) {
            VFWithoutUndo(document.undoManager(), [&] {
                for (size_t other = 0; other < layers.size(); ++other)
                    layers[other]->setVisible(other == index);
            });
            ExportHelper driver(document);
            settings.forceMainThread = true;
            driver.setExportSettings(settings);
            ExportHelper::Request request;
            request.path = QDir(out).filePath(QStringLiteral("layer%1.png").arg(index, 2, 10, QLatin1Char('0')));
            request.type = ExportType::PNG;
            Error error;
            if (!driver.enqueueExport(request, {}, &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
                return 1;
            }
        }
        return 0;
    }
    settings.forceMainThread = true;
    ExportHelper driver(document);
    driver.setExportSettings(settings);
    ExportHelper::Request request;
    request.path = out;
    request.type = type;
    request.sizes = sizes;
    Error error;
    QElapsedTimer timer;
    timer.start();
    const bool written = driver.enqueueExport(request, {}, &error);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (!written) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(error.toString()));
        return 1;
    }
    std::printf("seconds %.3f peak-kib %ld\n", seconds, peakKiB());
    return 0;
}
