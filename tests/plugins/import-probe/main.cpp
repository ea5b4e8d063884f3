// import-probe FILE [--plugins DIR] [--svg OUT.svg]: imports FILE through the import filter the plug-ins
// offer for its type, as the application does, and prints what the new document holds as an
// XML property list: per canvas its title, its graphic counts by class, and every graphic
// (groups' members after their group, depth first) with its class, bounds, text, depth and
// group (indexes into the list, -1 for none), a subgraph's background, and for lines the
// graphics their ends are glued to and their labels' texts. With --svg the first canvas is
// also written as SVG; "--svg -" writes only the SVG, to stdout, as `dot -Tsvg` does.
// Exit status: 0 imported, 1 the import failed or its output could not be written, 2 no filter
// or bad arguments.

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Import/VTImportFilter.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <TavloUI/Rendering/RenderItems.h>
#include <TavloUI/Rendering/SVGWriter.h>

#include <Vanta/Error.h>
#include <Vanta/Plist.h>
#include <Vanta/VFBundle.h>
#include <Vanta/VFBundleRegistry.h>
#include <Vanta/VFBundledClass.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QCommandLineParser>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QSaveFile>
#include <QtGui/QGuiApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

/// The plain text a graphic shows; empty for graphics without text (ProbeText.cpp).
QString textOf(const Graphic &graphic);

namespace {

constexpr const char *ImportFilterKind = "ImportFilter";

QString boundsText(const QRectF &r)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(r.x(), 0, 'g', 10).arg(r.y(), 0, 'g', 10).arg(r.width(), 0, 'g', 10).arg(r.height(), 0, 'g', 10);
}


PlistDictionary describeCanvas(const VTModel &canvas)
{
    const GraphicList graphics = canvas.allGraphics();
    QHash<const Graphic *, int> indexes;
    for (qsizetype i = 0; i < qsizetype(graphics.size()); ++i)
        indexes.insert(graphics[size_t(i)].get(), int(i));
    std::map<QString, int> counts;
    PlistArray described;
    for (const GraphicPtr &graphic : graphics) {
        ++counts[graphic->className()];
        int level = 0;
        for (const Graphic *g = graphic.get(); g->group(); g = g->group())
            ++level;
        PlistDictionary entry{{QStringLiteral("Class"), graphic->className()},
                              {QStringLiteral("Bounds"), boundsText(graphic->bounds())},
                              {QStringLiteral("Level"), level},
                              {QStringLiteral("Parent"), indexes.value(graphic->group(), -1)}};
        if (const auto *subgraph = dynamic_cast<const Subgraph *>(graphic.get()))
            entry.insert(QStringLiteral("Background"), indexes.value(subgraph->backgroundGraphic().get(), -1));
        if (const QString text = textOf(*graphic); !text.isEmpty())
            entry.insert(QStringLiteral("Text"), text);
        if (!graphic->graphicName().isEmpty())
            entry.insert(QStringLiteral("Name"), graphic->graphicName());
        if (graphic->isLocked())
            entry.insert(QStringLiteral("Locked"), true);
        if (const auto *line = dynamic_cast<const LineGraphic *>(graphic.get())) {
            entry.insert(QStringLiteral("Tail"), indexes.value(line->tailGraphic().get(), -1));
            entry.insert(QStringLiteral("Head"), indexes.value(line->headGraphic().get(), -1));
            PlistArray labels;
            for (const GraphicPtr &label : line->labels())
                labels.push_back(textOf(*label));
            if (!labels.empty())
                entry.insert(QStringLiteral("Labels"), labels);
        }
        described.push_back(entry);
    }
    PlistDictionary countsByClass;
    for (const auto &[name, count] : counts)
        countsByClass.insert(name, count);
    return {{QStringLiteral("Title"), canvas.sheetTitle()},
            {QStringLiteral("GraphicCounts"), countsByClass},
            {QStringLiteral("Graphics"), described}};
}

/// The SVG of a canvas's graphics over their drawing bounds, widened to whole points. Nothing
/// else changes the document while it is written, so the graphics draw as they are, without
/// the copies a snapshot makes for other threads.
QByteArray svgOf(const VTModel &canvas)
{
    const GraphicList graphics = canvas.graphics();
    QRectF united;
    for (const GraphicPtr &graphic : graphics)
        united = united.united(graphic->drawingBounds());
    const QRectF area(QPointF(std::floor(united.left()), std::floor(united.top())),
                      QPointF(std::ceil(united.right()), std::ceil(united.bottom())));
    return SVGWriter::svgDataFor(RenderSnapshot::wrap(graphics), &canvas, area);
}

/// Ends the probe once what it wrote is out (0, or 1 when stdout could not take it all). The
/// document and the application are left to the system, which takes a process's memory back
/// at once, far sooner than taking a large document apart graphic by graphic; nothing else is
/// open by then (an SVG file has been committed, the layout program has ended).
[[noreturn]] void finish(bool written)
{
    const bool flushed = std::fflush(stdout) == 0;
    std::fflush(stderr);
    std::_Exit(written && flushed ? 0 : 1);
}

int fail(int status, const QString &message)
{
    std::fprintf(stderr, "import-probe: %s\n", qPrintable(message));
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The file to import."));
    parser.addOption({QStringLiteral("plugins"), QStringLiteral("The folder of plug-ins to scan."), QStringLiteral("dir"),
                      QString::fromUtf8(VT_PLUGIN_DIR)});
    parser.addOption({QStringLiteral("svg"),
                      QStringLiteral("Also export the first canvas as SVG to this file (\"-\": only the SVG, to stdout)."),
                      QStringLiteral("file")});
    parser.process(application);
    if (parser.positionalArguments().size() != 1)
        return fail(2, QStringLiteral("usage: import-probe FILE [--plugins DIR] [--svg OUT.svg]"));
    const QString path = QFileInfo(parser.positionalArguments().constFirst()).absoluteFilePath();

    VFBundleRegistry &registry = VFBundleRegistry::shared();
    registry.addSearchPath(parser.value(QStringLiteral("plugins")));
    registry.scan();
    Error error;
    const QString type = VFUTIForFileURLPreferringNative(path, &error);
    if (type.isEmpty())
        return fail(2, error.toString());
    const std::shared_ptr<VFBundle> bundle = registry.bundleForType(QString::fromLatin1(ImportFilterKind), type);
    if (!bundle)
        return fail(2, QStringLiteral("no import filter reads %1").arg(type));
    VFBundledClass filterClass(bundle, bundle->metadata().className);
    std::unique_ptr<QObject> object = filterClass.create(&error);
    auto *filter = dynamic_cast<VTImportFilter *>(object.get());
    if (!filter)
        return fail(2, error.isNull() ? QStringLiteral("%1 makes no import filter").arg(bundle->identifier()) : error.toString());

    filter->setFileType(type);
    const std::shared_ptr<GraphDocument> document = filter->makeDocumentFromLocation(QUrl::fromLocalFile(path), false, &error);
    if (!document)
        return fail(1, error.toString());

    const QString svgPath = parser.value(QStringLiteral("svg"));
    if (svgPath == QLatin1String("-")) {
        const QByteArray svg = document->portfolio()->models().empty() ? QByteArray()
                                                                       : svgOf(*document->portfolio()->models().front());
        finish(std::fwrite(svg.constData(), 1, size_t(svg.size()), stdout) == size_t(svg.size()));
    }
    if (!svgPath.isEmpty() && !document->portfolio()->models().empty()) {
        VTModel &first = *document->portfolio()->models().front();
        QSaveFile out(svgPath);
        if (!out.open(QIODevice::WriteOnly) || out.write(svgOf(first)) < 0
            || !out.commit())
            return fail(1, QStringLiteral("cannot write %1: %2").arg(out.fileName(), out.errorString()));
    }

    PlistArray canvases;
    for (const VTModelPtr &canvas : document->portfolio()->models())
        canvases.push_back(describeCanvas(*canvas));
    const PlistDictionary result{{QStringLiteral("File"), QFileInfo(path).fileName()},
                                 {QStringLiteral("Type"), type},
                                 {QStringLiteral("Filter"), bundle->identifier()},
                                 {QStringLiteral("Canvases"), canvases}};
    const QByteArray xml = PlistIO::write(result, PlistIO::Format::XML);
    finish(std::fwrite(xml.constData(), 1, size_t(xml.size()), stdout) == size_t(xml.size()));
}
