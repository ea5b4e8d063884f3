// Long graphics lists are built on several threads; what they build, warn of and connect is
// what one thread builds, and documents of several canvases and layers reopen as they were saved.
// Long lists are written on several threads too, into what one thread writes.
// A canvas read a few graphics at a time (between looks at a deadline) is the canvas read at once.
#include "support/DocumentTestSupport.h"
#include "support/PlistPrinting.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/FileFormat/GraphicListBuilding.h>
#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/ModelLoading.h>
#include <TavloShapes/FileFormat/PlistKeys.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/FileFormat/StyleCoding.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Images/ImageReference.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/Error.h>
#include <Vanta/PlistPieces.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFCompression.h>

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int shapeCount = 3000;
constexpr int lineCount = 1500;

/// Shapes with text and one of three fills, lines glued between shapes that lie runs apart,
/// and a group, spread over the canvas's layers.
void fillCanvas(VTModel &canvas)
{
    const std::vector<QColor> fills {Qt::red, Qt::darkGreen, Qt::blue};
    GraphicList shapes;
    for (int i = 0; i < shapeCount; ++i) {
        auto shape = ShapedGraphic::make(QRectF((i % 60) * 30, (i / 60) * 30, 20, 20),
                                         i % 7 == 0 ? QStringLiteral("Circle") : QStringLiteral("Rectangle"));
        shape->setFillStyle(shape->fillStyle()->styleWithColor(*VTColor::fromQColor(fills[size_t(i) % fills.size()])));
        shape->setTextContents(AttributedString(QStringLiteral("Step %1").arg(i + 1)));
        canvas.addGraphic(shape, canvas.layers()[size_t(i) % canvas.layers().size()].get());
        shapes.push_back(shape);
    }
    for (int i = 0; i < lineCount; ++i) {
        const GraphicPtr &from = shapes[size_t(i)];
        const GraphicPtr &to = shapes[size_t(i + 1500) % shapes.size()];
        auto line = LineGraphic::make({from->bounds().center(), to->bounds().center()});
        line->setTail(VTConnection(from));
        line->setHead(VTConnection(to));
        canvas.addGraphic(line, canvas.layers().front().get());
    }
    auto group = std::make_shared<Group>(GraphicList {ShapedGraphic::make(QRectF(0, 0, 5, 5)),
                                                      ShapedGraphic::make(QRectF(10, 0, 5, 5))});
    canvas.addGraphic(group, canvas.layers().back().get());
}

/// The property list of a canvas of three layers (the middle one active) filled by fillCanvas().
PlistDictionary filledCanvasPropertyList()
{
    GraphDocument source;
    VTModel &canvas = *source.portfolio()->addModel();
    canvas.addLayerAtIndex(1);
    canvas.addLayerAtIndex(2);
    canvas.setActiveLayer(canvas.layers()[1].get());
    VFWithoutUndo(source.undoManager(), [&] { fillCanvas(canvas); });
    PropertyListExportContext writing(source.portfolio());
    return ModelCoding::propertyListRepresentation(canvas, writing);
}

struct Built
{
    PlistArray graphics;
    QStringList warnings;
};

/// Builds `list` for a canvas on `threads` threads, as a canvas is read, resolves the line ends
/// and answers each graphic's property list as written again.
Built build(const PlistDictionary &canvasPlist, const PlistArray &list, int threads)
{
    GraphDocument document;
    VTModel &canvas = *document.portfolio()->addModel();
    PropertyListImportContext context;
    context.beginModelImport(canvasPlist, &canvas);
    std::vector<GraphicPtr> graphics;
    VFWithoutUndo(document.undoManager(), [&] {
        graphics = GraphicListBuilding::build(list, context, threads);
        auto layer = std::make_shared<VTLayer>(nullptr);
        for (const GraphicPtr &graphic : graphics)
            if (graphic)
                layer->insertGraphicRaw(graphic, layer->graphicCount());
        canvas.insertLayer(layer, 1);
        context.finishModelImport();
    });
    Built built;
    PropertyListExportContext writing(document.portfolio());
    for (const GraphicPtr &graphic : graphics)
        built.graphics.emplace_back(graphic ? Plist(GraphicCoding::propertyListRepresentation(*graphic, writing)) : Plist());
    built.warnings = context.warnings();
    return built;
}

TEST(GraphicListBuilding, ThreadsBuildWarnAndConnectAsOneThreadDoes)
{
    const PlistDictionary canvasPlist = filledCanvasPropertyList();
    PlistArray list = canvasPlist.arrayValue(PlistKeys::GraphicsList);
    ASSERT_EQ(list.size(), size_t(shapeCount + lineCount + 1));

    // Faults in several runs: entries that are no graphic, an unknown class, unreadable bounds
    // and a line glued to a graphic that does not exist (and the lines glued to the shapes
    // these faults drop).
    const auto firstOfClass = [&](const QString &className, size_t from) {
        while (from < list.size()
               && !(list[from].isDictionary() && list[from].toDictionary().stringValue(PlistKeys::Class) == className))
            ++from;
        return from;
    };
    const auto changed = [&](size_t at, const QString &key, const Plist &value) {
        PlistDictionary entry = list[at].toDictionary();
        entry.insert(key, value);
        list[at] = entry;
    };
    list[10] = Plist(QStringLiteral("not a graphic"));
    list[size_t(3 * GraphicListBuilding::runLength + 5)] = Plist(qint64(7));
    changed(2050, PlistKeys::Class, QStringLiteral("NoSuchGraphic"));
    changed(1100, PlistKeys::Bounds, QStringLiteral("{{x, y}, {1, 1}}"));
    const size_t lostLine = firstOfClass(QStringLiteral("LineGraphic"), 0);
    PlistDictionary head = list[lostLine].toDictionary().dictionaryValue(QStringLiteral("Head"));
    head.insert(QStringLiteral("ID"), qint64(999999));
    changed(lostLine, QStringLiteral("Head"), head);
    const size_t keptLine = firstOfClass(QStringLiteral("LineGraphic"), lostLine + 1);
    const size_t keptGroup = firstOfClass(QStringLiteral("Group"), 0);
    ASSERT_LT(keptLine, list.size());
    ASSERT_LT(keptGroup, list.size());

    const Built serial = build(canvasPlist, list, 1);
    const QString warnings = serial.warnings.join(QLatin1Char('\n'));
    for (const char *expected : {"not a graphic", "unreadable bounds", "NoSuchGraphic", "graphic 999999"})
        EXPECT_TRUE(warnings.contains(QLatin1String(expected))) << expected;
    // Building on several threads changes nothing that is built.
    for (const int threads : {2, 4}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const Built other = build(canvasPlist, list, threads);
        EXPECT_EQ(other.warnings, serial.warnings);
        ASSERT_EQ(other.graphics.size(), serial.graphics.size());
        for (size_t i = 0; i < serial.graphics.size(); ++i)
            EXPECT_EQ(other.graphics[i], serial.graphics[i]) << i;
    }
    const Built threaded = build(canvasPlist, list, 4);
    // What no fault touched comes back as it was written, glued ends included.
    for (const size_t kept : {keptLine, keptGroup}) {
        PlistDictionary written = list[kept].toDictionary();
        written.remove(PlistKeys::LayerIndex);
        EXPECT_EQ(threaded.graphics[kept], Plist(written));
    }
}

ImageReferencePtr imageOfColour(QRgb colour)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return ImageReference::imageWithData(bytes, QStringLiteral("png"), nullptr);
}

struct Written
{
    PlistArray list;
    std::vector<const ImageReference *> images;
};

Written writeList(const std::vector<GraphicListBuilding::PlacedGraphic> &placed, VTPortfolio *portfolio, int threads,
                  bool sharingStyles)
{
    PropertyListExportContext context(portfolio);
    std::optional<StyleCodingMemo> memo;
    if (sharingStyles)
        memo.emplace();
    const StyleCodingMemo::Scope scope(memo ? &*memo : nullptr);
    Written written;
    written.list = GraphicListBuilding::encode(placed, context, threads);
    for (const auto &image : context.imageReferences())
        written.images.push_back(image.get());
    return written;
}

/// The graphics of a filled canvas of two layers, as the canvas's writer places them.
std::vector<GraphicListBuilding::PlacedGraphic> placedGraphics(GraphDocument &document)
{
    VTModel &canvas = *document.portfolio()->addModel();
    canvas.addLayerAtIndex(1);
    VFWithoutUndo(document.undoManager(), [&] { fillCanvas(canvas); });
    std::vector<GraphicListBuilding::PlacedGraphic> placed;
    for (size_t layer = 0; layer < canvas.layers().size(); ++layer)
        for (const GraphicPtr &graphic : canvas.layers()[layer]->graphics())
            placed.push_back({graphic.get(), int(layer)});
    return placed;
}

/// Puts a picture of `colour` at `at` of the list (the picture joins the document's canvas).
void placePicture(GraphDocument &document, std::vector<GraphicListBuilding::PlacedGraphic> &placed, size_t at,
                  QRgb colour)
{
    auto picture = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    picture->setImageReference(imageOfColour(colour));
    VFWithoutUndo(document.undoManager(), [&] { document.portfolio()->models().front()->addGraphic(picture); });
    placed[at].graphic = picture.get();
}

TEST(GraphicListBuilding, ThreadsWriteAsOneThreadDoes)
{
    // Pictures in a late run and in the first: their identifiers follow the list, as one
    // thread numbers them.
    const struct
    {
        const char *name;
        bool pictures;
        bool sharingStyles;
    } cases[] = {
        {"plain", false, false},
        {"styles shared", false, true},
        {"pictures", true, true},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        GraphDocument document;
        std::vector<GraphicListBuilding::PlacedGraphic> placed = placedGraphics(document);
        ASSERT_GT(placed.size(), size_t(4 * GraphicListBuilding::runLength));
        if (row.pictures) {
            placePicture(document, placed, 4000, qRgb(200, 0, 0));
            placePicture(document, placed, 100, qRgb(0, 0, 200));
        }
        const Written serial = writeList(placed, document.portfolio(), 1, row.sharingStyles);
        const Written threaded = writeList(placed, document.portfolio(), 4, row.sharingStyles);
        EXPECT_EQ(serial.images.size(), row.pictures ? size_t(2) : size_t(0));
        EXPECT_EQ(threaded.images, serial.images);
        ASSERT_EQ(threaded.list.size(), placed.size());
        EXPECT_EQ(Plist(threaded.list), Plist(serial.list));
        EXPECT_EQ(threaded.list[1].toDictionary().integerValue(PlistKeys::LayerIndex), placed[1].layerIndex);
    }
}

TEST(GraphicListBuilding, ListsWrittenAsTheFileIsMadeAreTheTextOfTheirTree)
{
    // The text of a list split into runs (the last one short) is the writer's text of the
    // whole list at each depth; a list with a picture cannot be written so, and says so.
    const struct
    {
        const char *name;
        bool picture;
        bool sharingStyles;
        int depth;
        int threads;
    } cases[] = {
        {"in a canvas of the sheets", false, false, 4, 4},
        {"styles shared, shallower", false, true, 2, 3},
        {"one thread", false, true, 4, 1},
        {"a picture in a late run", true, true, 4, 4},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        GraphDocument document;
        std::vector<GraphicListBuilding::PlacedGraphic> placed = placedGraphics(document);
        ASSERT_GT(placed.size() % size_t(GraphicListBuilding::runLength), size_t(0));
        if (row.picture)
            placePicture(document, placed, 4000, qRgb(200, 0, 0));
        const Written tree = writeList(placed, document.portfolio(), 1, row.sharingStyles);
        std::string expected;
        PlistIO::appendXMLElements(expected, tree.list, row.depth);

        PropertyListExportContext context(document.portfolio());
        std::optional<StyleCodingMemo> memo;
        if (row.sharingStyles)
            memo.emplace();
        const StyleCodingMemo::Scope scope(memo ? &*memo : nullptr);
        const PlistIO::XMLElementsWriter writer = GraphicListBuilding::entriesWriter(placed, context, row.threads);
        std::string text;
        int pieces = 0;
        const bool written = writer(row.depth, [&](const char *bytes, qsizetype length) {
            text.append(bytes, size_t(length));
            ++pieces;
        });
        EXPECT_TRUE(context.imageReferences().empty());
        if (row.picture) {
            EXPECT_FALSE(written);
            EXPECT_LT(text.size(), expected.size());
            continue;
        }
        ASSERT_TRUE(written);
        EXPECT_GT(pieces, 4);
        ASSERT_EQ(text.size(), expected.size());
        EXPECT_TRUE(text == expected);
    }
}

TEST(GraphicListBuilding, ASaveWritesLongListsAsTheirTreeAndFallsBackForPictures)
{
    // A document saved to a file writes its long lists as the file is made; the file is the one
    // the whole tree gives (the document's data), also where a picture in a late run makes the
    // save start again with the lists in the tree, and in gzip form.
    const struct
    {
        const char *name;
        bool picture;
        bool compressed;
    } cases[] = {
        {"plain", false, false},
        {"gzip", false, true},
        {"a picture, plain", true, false},
        {"a picture, gzip", true, true},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        GraphDocument document;
        document.setSaveQuickLookFiles(false);
        document.setPreferredFileType(PreferredFileType::Flat);
        document.setDocumentFormat(DocumentFormats::numberForFormat(PreferredFileType::Flat, row.compressed));
        VFWithoutUndo(document.undoManager(), [&] {
            for (int i = 0; i < 2; ++i) {
                VTModel &canvas = *document.portfolio()->addModel();
                canvas.addLayerAtIndex(1);
                fillCanvas(canvas);
            }
            if (row.picture) {
                VTModel &canvas = *document.portfolio()->models().back();
                auto picture = ShapedGraphic::make(QRectF(0, 0, 10, 10));
                picture->setImageReference(imageOfColour(qRgb(0, 0, 200)));
                canvas.insertGraphics({picture}, 4000, canvas.layers().front().get());
            }
        });
        const QString path = folder.filePath(QStringLiteral("long.tavlo"));
        Error error;
        ASSERT_TRUE(document.writeSafelyToURL(path, {}, SaveOperation::Save, &error)) << error.toString().toStdString();
        const std::optional<QByteArray> data = document.dataOfType({}, &error);
        ASSERT_TRUE(data);
        QByteArray saved = DocumentTestSupport::readAll(path);
        QByteArray expected = *data;
        if (row.compressed) {
            ASSERT_TRUE(VFDataIsGzipCompressed(saved));
            saved = VFDataCreateUncompressedGzipData(saved, &error).value_or(QByteArray());
            expected = VFDataCreateUncompressedGzipData(expected, &error).value_or(QByteArray());
        }
        ASSERT_GT(saved.size(), 1000000);
        EXPECT_TRUE(saved == expected);
        EXPECT_EQ(saved.contains("<key>ImageList</key>"), row.picture);
    }
}

TEST(GraphicListBuilding, ADocumentSavedInTheFormItsPicturesAskIsAPackageWhenALongListHoldsOne)
{
    // The picture is found only as the long list is written: the save starts again, as a package.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    GraphDocument document;
    std::vector<GraphicListBuilding::PlacedGraphic> placed = placedGraphics(document);
    VFWithoutUndo(document.undoManager(), [&] {
        VTModel &canvas = *document.portfolio()->models().front();
        auto picture = ShapedGraphic::make(QRectF(0, 0, 10, 10));
        picture->setImageReference(imageOfColour(qRgb(0, 120, 0)));
        canvas.insertGraphics({picture}, 4000, canvas.layers().front().get());
    });
    ASSERT_EQ(document.preferredFileType(), PreferredFileType::Automatic);
    const QString path = folder.filePath(QStringLiteral("pictured.tavlo"));
    Error error;
    ASSERT_TRUE(document.writeSafelyToURL(path, {}, SaveOperation::Save, &error)) << error.toString().toStdString();
    ASSERT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(DocumentTestSupport::listTree(path).filter(QStringLiteral("image")).size(), 1);
    const auto reopened = GraphDocument::documentWithContentsOfURL(path, {}, &error);
    ASSERT_TRUE(reopened) << error.toString().toStdString();
    EXPECT_EQ(DocumentTestSupport::comparableContent(*reopened), DocumentTestSupport::comparableContent(document));
}

TEST(GraphicListBuilding, ADocumentOfManyCanvasesAndLayersReopensAsItWasSaved)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto document = DocumentTestSupport::makeSampleDocument(20);
    VFWithoutUndo(document->undoManager(), [&] {
        for (const VTModelPtr &canvas : document->portfolio()->models()) {
            while (canvas->layers().size() < 3)
                canvas->addLayerAtIndex(int(canvas->layers().size()));
            fillCanvas(*canvas);
        }
    });
    const QString path = folder.filePath(QStringLiteral("large.tavlo"));
    Error error;
    ASSERT_TRUE(document->writeSafelyToURL(path, {}, SaveOperation::Save, &error)) << error.toString().toStdString();

    const auto reopened = GraphDocument::documentWithContentsOfURL(path, {}, &error);
    ASSERT_TRUE(reopened) << error.toString().toStdString();
    EXPECT_TRUE(reopened->loadWarnings().isEmpty()) << reopened->loadWarnings().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(DocumentTestSupport::comparableContent(*reopened), DocumentTestSupport::comparableContent(*document));
}

// The reader may hand the same tree to two canvases written alike (it shares equal containers);
// an opened file lets each canvas's graphics list go as its graphics are made, and the other
// canvas must still find its own.
TEST(GraphicListBuilding, CanvasesWrittenAlikeEachKeepTheirGraphics)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    GraphDocument source;
    VTModel &canvas = *source.portfolio()->addModel();
    VFWithoutUndo(source.undoManager(), [&] {
        for (int i = 0; i < 12; ++i)
            canvas.addGraphic(ShapedGraphic::make(QRectF(i * 30, 0, 20, 20)), canvas.layers().front().get());
    });
    PropertyListExportContext writing(source.portfolio());
    PlistDictionary plist = source.documentPropertyListRepresentation(writing);
    const Plist canvasPlist = plist.arrayValue(PlistKeys::Sheets).front();
    plist.insert(PlistKeys::Sheets, PlistArray {canvasPlist, canvasPlist, canvasPlist});
    for (const PlistIO::Format format : {PlistIO::Format::XML, PlistIO::Format::Binary}) {
        SCOPED_TRACE(format == PlistIO::Format::XML ? "XML" : "binary");
        const QString path = folder.filePath(QStringLiteral("alike.tavlo"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(PlistIO::write(plist, format));
        file.close();
        Error error;
        const auto opened = GraphDocument::documentWithContentsOfURL(path, {}, &error);
        ASSERT_TRUE(opened) << error.toString().toStdString();
        ASSERT_EQ(opened->portfolio()->models().size(), size_t(3));
        for (const VTModelPtr &model : opened->portfolio()->models())
            EXPECT_EQ(model->allGraphics().size(), size_t(12)) << model->sheetTitle().toStdString();
    }
}

/// A canvas read from `plist` into a portfolio of its own, `slices` graphics at most at a time
/// before the rest is read at once (all of them in slices with `slices` at its largest); its
/// property list as written again, the warnings and how many turns it took.
struct Loaded
{
    PlistDictionary written;
    QStringList warnings;
    int turns = 0;
    bool succeeded = false;
    QString error;
};

Loaded loadCanvas(const PlistDictionary &plist, int slices)
{
    VTPortfolio portfolio;
    portfolio.disallowNotifications();
    auto canvas = std::make_shared<VTModel>();
    canvas->setPortfolio(&portfolio);
    PropertyListImportContext context(plist);
    Loaded loaded;
    Error error;
    if (slices == 0) {
        loaded.succeeded = ModelCoding::loadPropertyListRepresentation(*canvas, plist, context, &error);
        loaded.turns = 1;
    } else {
        ModelLoading loading(*canvas, plist, context);
        // A deadline already passed: one graphic a turn.
        while (!loading.advance(loaded.turns < slices ? QDeadlineTimer(0) : QDeadlineTimer(QDeadlineTimer::Forever)))
            ++loaded.turns;
        ++loaded.turns;
        EXPECT_TRUE(loading.isDone());
        loaded.succeeded = loading.succeeded(&error);
    }
    loaded.error = error.localizedDescription();
    portfolio.insertModel(canvas, 0);
    PropertyListExportContext writing(&portfolio);
    loaded.written = ModelCoding::propertyListRepresentation(*canvas, writing);
    loaded.warnings = context.warnings();
    portfolio.invalidate();
    return loaded;
}

TEST(ModelLoading, ACanvasReadAFewGraphicsAtATimeIsTheCanvasReadAtOnce)
{
    PlistDictionary plist = filledCanvasPropertyList();
    // An entry that is no graphic (a shape a line is glued to) and one that names a layer the
    // canvas lacks: warned of alike, however the canvas is read.
    PlistArray list = plist.arrayValue(PlistKeys::GraphicsList);
    list[7] = Plist(QStringLiteral("not a graphic"));
    PlistDictionary misplaced = list[8].toDictionary();
    misplaced.insert(PlistKeys::LayerIndex, qint64(12));
    list[8] = misplaced;
    plist.insert(PlistKeys::GraphicsList, list);
    const size_t entries = list.size();
    ASSERT_GT(entries, size_t(4 * GraphicListBuilding::runLength)) << "read at once on several threads";

    const Loaded atOnce = loadCanvas(plist, 0);
    ASSERT_TRUE(atOnce.succeeded) << atOnce.error.toStdString();
    const QString warnings = atOnce.warnings.join(QLatin1Char('\n'));
    EXPECT_TRUE(warnings.contains(QLatin1String("not a graphic"))) << warnings.toStdString();
    EXPECT_TRUE(warnings.contains(QLatin1String("layer that does not exist"))) << warnings.toStdString();
    EXPECT_EQ(atOnce.written.arrayValue(PlistKeys::GraphicsList).size(), entries - 1);

    for (const int slices : {int(entries) + 10, 25}) {
        SCOPED_TRACE(slices);
        const Loaded sliced = loadCanvas(plist, slices);
        ASSERT_TRUE(sliced.succeeded) << sliced.error.toStdString();
        EXPECT_EQ(sliced.turns, std::min(slices, int(entries)) + (slices > int(entries) ? 0 : 1))
            << "one graphic a turn once the deadline has passed";
        EXPECT_EQ(sliced.warnings, atOnce.warnings);
        EXPECT_EQ(Plist(sliced.written), Plist(atOnce.written));
    }

    // A canvas that cannot be read fails alike.
    PlistArray layers;
    for (qsizetype i = 0; i <= ModelCoding::maximumLayers; ++i)
        layers.emplace_back(PlistDictionary());
    plist.insert(PlistKeys::Layers, layers);
    const Loaded refusedAtOnce = loadCanvas(plist, 0);
    const Loaded refusedSliced = loadCanvas(plist, 3);
    EXPECT_FALSE(refusedAtOnce.succeeded);
    EXPECT_FALSE(refusedSliced.succeeded);
    EXPECT_EQ(refusedSliced.error, refusedAtOnce.error);
    EXPECT_EQ(refusedSliced.turns, 1);
}

TEST(GraphicListBuilding, ShortListsAndWatchingContextsBuildOnOneThread)
{
    struct WatchingContext : PropertyListImportContext
    {
        void loadedGraphic(Graphic &, const PlistDictionary &) override { ++seen; }
        int seen = 0;
    };
    const PropertyListImportContext plain;
    const WatchingContext watching;
    EXPECT_EQ(GraphicListBuilding::threadsFor(100, plain), 1);
    EXPECT_EQ(GraphicListBuilding::threadsFor(100000, watching), 1);
    EXPECT_FALSE(plain.observesLoadedGraphics());
    EXPECT_TRUE(watching.observesLoadedGraphics());
}

} // namespace
