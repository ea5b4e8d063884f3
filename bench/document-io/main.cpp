// Times saving and reopening a document of 10 000 graphics on 10 canvases (with groups,
// names, notes and user data), as a gzip-compressed flat file and as a package.
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

class BenchGraphic : public Graphic
{
public:
    QString className() const override { return QStringLiteral("BenchGraphic"); }
    GraphicPtr copy() const override { return std::make_shared<BenchGraphic>(*this); }
    void draw(QPainter &, const VTDrawingViewProperties &) const override {}
    BenchGraphic() = default;
    BenchGraphic(const BenchGraphic &other) = default;
};

const GraphicCoderRegistration benchCoder {
    {QStringLiteral("BenchGraphic"), [] { return std::make_shared<BenchGraphic>(); }, {}, {}}};

std::unique_ptr<GraphDocument> makeDocument(int graphics)
{
    auto document = std::make_unique<GraphDocument>();
    VTPortfolio &portfolio = *document->portfolio();
    const int canvases = 10;
    for (int c = 0; c < canvases; ++c) {
        VTModel *model = portfolio.addModel();
        model->addLayerAtIndex(1);
        GraphicList list;
        for (int i = 0; i < graphics / canvases; ++i) {
            auto g = std::make_shared<BenchGraphic>();
            g->setBounds(QRectF(i % 100 * 14.5, i / 100 * 14.5, 12.25, 12.25));
            if (i % 5 == 0)
                g->setGraphicName(QStringLiteral("Item %1").arg(i));
            if (i % 10 == 0)
                g->setUserData({{QStringLiteral("row"), i / 100}, {QStringLiteral("tag"), QStringLiteral("bench")}});
            if (i % 50 == 0)
                g->setNotes(AttributedString(QStringLiteral("Note for item %1").arg(i)));
            list.push_back(g);
        }
        // Every 20 graphics form a group.
        GraphicList top;
        for (size_t i = 0; i < list.size(); i += 20) {
            GraphicList members(list.begin() + qsizetype(i), list.begin() + qsizetype(std::min(i + 20, list.size())));
            top.push_back(i % 40 == 0 ? GraphicPtr(std::make_shared<Group>(members)) : members.front());
            if (i % 40 != 0)
                top.insert(top.end(), members.begin() + 1, members.end());
        }
        model->addGraphics(top, model->layers()[c % 2].get());
    }
    return document;
}

double peakMemoryMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

template<typename F>
double bestOf(int runs, F &&work)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!work())
            return -1;
        best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    auto document = makeDocument(10000);
    std::printf("graphics (groups included): %lld\n", static_cast<long long>(document->portfolio()->models().size() *
                                                           document->portfolio()->models().front()->allGraphics().size()));
    double saveTotal = 0;
    double openTotal = 0;
    for (int format : {1, 4}) {
        document->setDocumentFormat(format);
        const QString path = folder.filePath(QStringLiteral("bench%1.tavlo").arg(format));
        Error error;
        const double save = bestOf(3, [&] {
            return document->writeSafelyToURL(path, {}, SaveOperation::SaveTo, &error);
        });
        const double open = bestOf(3, [&] { return bool(GraphDocument::documentWithContentsOfURL(path, {}, &error)); });
        if (save < 0 || open < 0) {
            std::fprintf(stderr, "bench-document-io: %s\n", qPrintable(error.toString()));
            return 1;
        }
        std::printf("%s: save %.3f s, open %.3f s\n", format == 1 ? "flat gzip" : "package gzip", save, open);
        saveTotal = std::max(saveTotal, save);
        openTotal = std::max(openTotal, open);
    }
    std::printf("document-io-peak-memory: %.1f MiB\n", peakMemoryMiB());
    std::printf("document-io-save: %.3f s\n", saveTotal);
    std::printf("document-io-open: %.3f s\n", openTotal);
    return 0;
}
