// Times saving and opening documents of real graphics: shapes that carry the styles of the
// sample document's shapes (in turn) and a text each, and lines glued between neighbouring
// shapes, all on one canvas. Each step runs in its own process so that its peak memory is its own.
//
//   bench-document-io make SAMPLE SHAPES LINES OUT plain|gzip
//       builds the document from the sample's shapes and saves it as a flat file; prints
//       "save SECONDS peak MIB"
//   bench-document-io open PATH
//       opens the document to a built model; prints "open SECONDS peak MIB graphics COUNT"
//   bench-document-io resave PATH OUT
//       opens the document, then saves a copy in the same form; prints "save SECONDS peak MIB"
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double peakMemoryMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

double seconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

int failed(const char *what, const Error &error)
{
    std::fprintf(stderr, "bench-document-io: %s: %s\n", what, qPrintable(error.toString()));
    return 1;
}

/// The shapes of the sample's first canvas, whose styles the generated shapes take in turn.
GraphicList sampleShapes(const GraphDocument &sample)
{
    GraphicList shapes;
    for (const VTModelPtr &canvas : sample.portfolio()->models()) {
        for (const GraphicPtr &graphic : canvas->allGraphics())
            if (std::dynamic_pointer_cast<ShapedGraphic>(graphic))
                shapes.push_back(graphic);
    }
    return shapes;
}

/// A grid of `shapes` copies of the sample's shapes, each with its own text, and `lines`
/// lines glued from a shape to its right or lower neighbour.
void fillCanvas(VTModel &canvas, const GraphicList &samples, int shapes, int lines)
{
    const int columns = int(std::ceil(std::sqrt(double(shapes))));
    const double cell = 120;
    canvas.setCanvasSize(QSizeF(columns * cell, columns * cell));
    GraphicList graphics;
    graphics.reserve(size_t(shapes + lines));
    for (int i = 0; i < shapes; ++i) {
        GraphicPtr shape = samples[size_t(i) % samples.size()]->copy();
        shape->setBounds(QRectF((i % columns) * cell + 10, (i / columns) * cell + 10, cell - 20, cell - 40));
        static_cast<ShapedGraphic &>(*shape).setTextContents(AttributedString(QStringLiteral("Step %1").arg(i + 1)));
        graphics.push_back(std::move(shape));
    }
    for (int i = 0; i < lines; ++i) {
        const int from = i % shapes;
        const int to = std::min(i % 2 == 0 ? from + 1 : from + columns, shapes - 1);
        auto line = LineGraphic::make({graphics[size_t(from)]->bounds().center(), graphics[size_t(to)]->bounds().center()});
        line->setHeadArrow(QStringLiteral("FilledArrow"));
        line->setTail(VTConnection(graphics[size_t(from)]));
        line->setHead(VTConnection(graphics[size_t(to)]));
        graphics.push_back(std::move(line));
    }
    canvas.addGraphics(graphics);
}

bool save(GraphDocument &document, const QString &path, double *elapsed, Error *error)
{
    QElapsedTimer timer;
    timer.start();
    const bool written = document.writeSafelyToURL(path, {}, SaveOperation::SaveTo, error);
    *elapsed = seconds(timer);
    return written;
}

int make(const QString &samplePath, int shapes, int lines, const QString &out, bool compressed)
{
    Error error;
    const std::unique_ptr<GraphDocument> sample = GraphDocument::documentWithContentsOfURL(samplePath, {}, &error);
    if (!sample)
        return failed("the sample document", error);
    const GraphicList samples = sampleShapes(*sample);
    if (samples.empty()) {
        std::fprintf(stderr, "bench-document-io: the sample document holds no shape\n");
        return 1;
    }
    GraphDocument document;
    VFWithoutUndo(document.undoManager(), [&] {
        fillCanvas(*document.portfolio()->addModel(), samples, shapes, lines);
        document.setDocumentFormat(compressed ? 1 : 0);
    });
    double elapsed = 0;
    if (!save(document, out, &elapsed, &error))
        return failed("saving", error);
    std::printf("save %.3f peak %.1f\n", elapsed, peakMemoryMiB());
    return 0;
}

int open(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    Error error;
    const std::unique_ptr<GraphDocument> document = GraphDocument::documentWithContentsOfURL(path, {}, &error);
    const double elapsed = seconds(timer);
    if (!document)
        return failed("opening", error);
    size_t graphics = 0;
    for (const VTModelPtr &canvas : document->portfolio()->models())
        graphics += canvas->allGraphics().size();
    std::printf("open %.3f peak %.1f graphics %zu\n", elapsed, peakMemoryMiB(), graphics);
    return 0;
}

int resave(const QString &path, const QString &out)
{
    Error error;
    const std::unique_ptr<GraphDocument> document = GraphDocument::documentWithContentsOfURL(path, {}, &error);
    if (!document)
        return failed("opening", error);
    double elapsed = 0;
    if (!save(*document, out, &elapsed, &error))
        return failed("saving", error);
    std::printf("save %.3f peak %.1f\n", elapsed, peakMemoryMiB());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const auto argument = [&](int i) { return QString::fromLocal8Bit(argv[i]); };
    if (argc == 7 && std::strcmp(argv[1], "make") == 0)
        return make(argument(2), std::clamp(std::atoi(argv[3]), 1, 10000000), std::clamp(std::atoi(argv[4]), 0, 10000000),
                    argument(5), std::strcmp(argv[6], "gzip") == 0);
    if (argc == 3 && std::strcmp(argv[1], "open") == 0)
        return open(argument(2));
    if (argc == 4 && std::strcmp(argv[1], "resave") == 0)
        return resave(argument(2), argument(3));
    std::fprintf(stderr, "usage: %s make SAMPLE SHAPES LINES OUT plain|gzip | open PATH | resave PATH OUT\n", argv[0]);
    return 2;
}
