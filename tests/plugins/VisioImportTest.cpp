// Imports of real and hand-made Visio drawings through the Visio import filters: pages,
// shapes, texts, images and glued connectors, and hostile input that must fail cleanly.

#include "support/ImportTestSupport.h"
#include "support/BinaryDrawing.h"
#include "support/VisioTestSupport.h"

#include <Formats/VSDConverter.h>
#include <Formats/VdxBuilder.h>
#include <XML/MetafilePicture.h>
#include <XML/TPVisioXMLImporter.h>
#include <XML/VTVisioBinaryFilter.h>
#include <XML/VisioGraphicQueries.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/ConnectedGraphic.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/VTMagneticGraphic.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/FillStyleElement.h>

#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include <iostream>

#include <libxml/parser.h>

namespace {

struct Imported
{
    std::shared_ptr<GraphDocument> document;
    Error error;
    bool ok = false;
};

Imported importFile(const QString &path)
{
    ImportTestSupport::application();
    Imported result;
    VTVisioBinaryFilter filter;
    filter.setFileType(VFTypeRegistry::shared().identifierForExtension(QFileInfo(path).suffix(), VFItemKind::File));
    result.document = filter.makeDocumentFromLocation(QUrl::fromLocalFile(path), false, &result.error);
    result.ok = result.document != nullptr;
    return result;
}

/// Every graphic at any depth (group members included, groups left out) with line labels.
GraphicList leafGraphics(const VTModel &canvas)
{
    GraphicList result;
    for (const GraphicPtr &graphic : canvas.graphics()) {
        if (auto *group = dynamic_cast<Group *>(graphic.get())) {
            GraphicList members = group->flattenedGraphics();
            result.insert(result.end(), members.begin(), members.end());
        } else {
            result.push_back(graphic);
        }
        const GraphicList labels = VisioGraphicQueries::labels(*graphic);
        result.insert(result.end(), labels.begin(), labels.end());
    }
    return result;
}

struct Counts
{
    int canvases = 0;
    int outlines = 0; // shaped graphics that draw geometry
    int lines = 0;
    int images = 0;
    int texts = 0;
    QString allText;
    QSet<QString> faces; // of the shapes with text
};

Counts countsOf(const GraphDocument &document)
{
    Counts counts;
    std::vector<VTModelPtr> canvases = document.portfolio()->models();
    const auto &masters = document.portfolio()->masterModels();
    canvases.insert(canvases.end(), masters.begin(), masters.end());
    counts.canvases = int(canvases.size());
    for (const VTModelPtr &canvas : canvases) {
        for (const GraphicPtr &graphic : leafGraphics(*canvas)) {
            const QString text = VisioGraphicQueries::text(*graphic);
            if (!text.trimmed().isEmpty()) {
                ++counts.texts;
                counts.allText += text + QLatin1Char('\n');
                for (const QString &family : VisioGraphicQueries::fontFamilies(*graphic))
                    counts.faces << family;
            }
            if (graphic->isConsideredALine())
                ++counts.lines;
            else if (VisioGraphicQueries::hasImage(*graphic))
                ++counts.images;
            else if (TPVisioXMLImporter::strokeOrFillDraws(*graphic))
                ++counts.outlines;
        }
    }
    return counts;
}

} // namespace

// What the reference tools find in each test drawing, and what the import must at least
// hold: pages; shapes with geometry (one SVG group per shape in vsd2xhtml's output); lines
// (vsd2raw's paths of one-dimensional shapes; its polylines are arrowheads); images; shapes
// with text (vsd2raw's text objects that hold text). Groups count by their members. Nothing
// is dropped: text fields come through without their values, which the conversion of binary
// drawings does not carry over.
TEST(VisioImportTest, RealDrawingsHoldThePagesShapesAndTextsOfTheReference)
{
    struct Row
    {
        const char *file;
        int pages;
        int outlines; // shapes with geometry
        int lines;
        int images;
        int texts;
    };
    const std::vector<Row> rows = {
        {"Visio11FormatLine.vsd", 1, 0, 43, 0, 64},
        {"Visio11PlanWithDimensions.vsd", 1, 20, 0, 0, 7},
        {"Visio11TextFieldsWithUnits.vsd", 1, 0, 0, 0, 39},
        {"Visio5TextFieldsWithUnits.vsd", 1, 0, 0, 0, 12},
        {"Visio6TextFieldsWithUnits.vsd", 1, 0, 0, 0, 12},
        {"bitmaps.vsd", 1, 0, 0, 20, 0},
        {"blue-box.vsdx", 1, 1, 0, 0, 0},
        {"color-boxes.vsdx", 1, 7, 0, 0, 0},
        {"dwg.vsdx", 1, 4, 0, 0, 0},
        {"fdo86729-utf8.vsd", 1, 3, 0, 0, 1},
        {"no-bgcolor.vsd", 1, 6, 0, 0, 1},
        {"qs-box.vsdx", 1, 1, 0, 0, 0},
        {"tab-short-prefix.vsdx", 1, 0, 0, 0, 0},
        {"testfile1.vsdx", 1, 2, 0, 0, 0},
        {"testfile3.vsdx", 1, 4, 0, 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.file);
        const Imported imported = importFile(VisioTest::testDataDir() + QLatin1Char('/') + QLatin1String(row.file));
        ASSERT_TRUE(imported.ok) << imported.error.toString().toStdString();
        const Counts counts = countsOf(*imported.document);
        std::cerr << row.file << ": canvases " << counts.canvases << " outlines " << counts.outlines << " lines "
                  << counts.lines << " images " << counts.images << " texts " << counts.texts << "\n";
        EXPECT_EQ(counts.canvases, row.pages);
        EXPECT_GE(counts.outlines, row.outlines);
        EXPECT_GE(counts.lines, row.lines);
        EXPECT_GE(counts.images, row.images);
        EXPECT_GE(counts.texts, row.texts);
    }
}

// Texts of binary drawings are set in the faces the peer reports for them (vsd2raw's span
// font names), which the drawings name through their font tables.
TEST(VisioImportTest, BinaryDrawingTextsUseThePeersFaces)
{
    if (!VisioTest::programAvailable(QStringLiteral("vsd2raw")))
        GTEST_SKIP() << "libvisio-tools is not installed";
    const QRegularExpression peerFace(QStringLiteral("style:font-name: ([^,)]*)"));
    for (const char *file : {"Visio11FormatLine.vsd", "Visio11PlanWithDimensions.vsd", "Visio11TextFieldsWithUnits.vsd",
                             "Visio5TextFieldsWithUnits.vsd", "Visio6TextFieldsWithUnits.vsd", "fdo86729-utf8.vsd",
                             "no-bgcolor.vsd"}) {
        SCOPED_TRACE(file);
        const QString path = VisioTest::testDataDir() + QLatin1Char('/') + QLatin1String(file);
        QSet<QString> peerFaces;
        for (const QRegularExpressionMatch &match : peerFace.globalMatch(QString::fromUtf8(VisioTest::runProgram(QStringLiteral("vsd2raw"), {path}))))
            peerFaces << match.captured(1);
        const Imported imported = importFile(path);
        ASSERT_TRUE(imported.ok) << imported.error.toString().toStdString();
        EXPECT_EQ(countsOf(*imported.document).faces, peerFaces);
    }
}

// The three shapes of this binary drawing carry no geometry of their own: a rectangle, a
// circle and a triangle come from their masters, filled and stroked as their style sheets
// say (the peer draws them at these places, in inches from the page's top left).
TEST(VisioImportTest, BinaryShapesTakeGeometryAndStylesFromMastersAndStyleSheets)
{
    const Imported imported = importFile(VisioTest::testDataDir() + QStringLiteral("/fdo86729-utf8.vsd"));
    ASSERT_TRUE(imported.ok) << imported.error.toString().toStdString();
    std::vector<QRectF> outlines;
    for (const GraphicPtr &graphic : leafGraphics(*imported.document->portfolio()->models().front())) {
        if (TPVisioXMLImporter::strokeOrFillDraws(*graphic))
            outlines.push_back(graphic->bounds());
    }
    std::sort(outlines.begin(), outlines.end(), [](const QRectF &a, const QRectF &b) { return a.x() < b.x(); });
    const QRectF expected[] = {QRectF(1, 1, 1.5, 1), QRectF(2.875, 2.375, 1.5, 1.5), QRectF(4.8704, 4, 1.5, 1)};
    ASSERT_EQ(outlines.size(), std::size(expected));
    for (size_t i = 0; i < outlines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(outlines[i].x(), expected[i].x() * 72, 0.5);
        EXPECT_NEAR(outlines[i].y(), expected[i].y() * 72, 0.5);
        EXPECT_NEAR(outlines[i].width(), expected[i].width() * 72, 0.5);
        EXPECT_NEAR(outlines[i].height(), expected[i].height() * 72, 0.5);
    }
}

namespace {

/// How often each blank-separated word occurs in a text.
QHash<QString, int> wordCounts(const QString &text)
{
    QHash<QString, int> counts;
    for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption),
                                    Qt::SkipEmptyParts))
        ++counts[word];
    return counts;
}

// The words vsd2text prints wrongly, by drawing (fixtures/visio/vsd2text-misreadings.txt).
QHash<QString, QStringList> peerMisreadings()
{
    QFile file(QStringLiteral(VT_SOURCE_DIR "/tests/plugins/fixtures/visio/vsd2text-misreadings.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << file.fileName().toStdString();
    QHash<QString, QStringList> words;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (line.startsWith(QLatin1Char('#')) || colon < 0)
            continue;
        words[line.left(colon).trimmed()] = line.mid(colon + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return words;
}

} // namespace

// The words vsd2text prints for the real drawings come in, each as often as the peer
// prints it, with text fields showing their formatted values (not markers) : at least 95 %
// of them over all the drawings. Left out are the words the peer prints wrongly, which
// tests of their own hold (VisioBinaryFieldsTest): it shows date fields in their masters'
// short date rather than in the pictures the fields name, and lengths in drawing units as
// the inches they are stored in, without a unit.
TEST(VisioImportTest, RealDrawingsBringInTheWordsThePeerPrints)
{
    if (!VisioTest::programAvailable(QStringLiteral("vsd2text")))
        GTEST_SKIP() << "vsd2text is not installed";
    const QHash<QString, QStringList> peerFaults = peerMisreadings();
    int peerWords = 0, found = 0;
    for (const QString &name : VisioTest::testFiles({QStringLiteral("vsd"), QStringLiteral("vsdx")})) {
        SCOPED_TRACE(name.toStdString());
        const QString path = VisioTest::testDataDir() + QLatin1Char('/') + name;
        const Imported imported = importFile(path);
        if (!imported.ok)
            continue; // files that must fail are covered elsewhere
        const QString ourText = countsOf(*imported.document).allText;
        EXPECT_FALSE(ourText.contains(QChar(0xFFFC))) << "a field came in as a marker";
        const QHash<QString, int> ours = wordCounts(ourText);
        QHash<QString, int> peer = wordCounts(QString::fromUtf8(VisioTest::runProgram(QStringLiteral("vsd2text"), {path})));
        for (const QString &fault : peerFaults.value(name))
            peer.remove(fault);
        int fileWords = 0, fileFound = 0;
        QStringList missing;
        for (auto word = peer.begin(); word != peer.end(); ++word) {
            fileWords += word.value();
            const int matched = std::min(word.value(), ours.value(word.key()));
            fileFound += matched;
            if (matched < word.value())
                missing << word.key();
        }
        std::cerr << name.toStdString() << ": " << fileFound << " of " << fileWords << " words";
        if (!missing.isEmpty())
            std::cerr << "; missing " << missing.join(QLatin1Char(' ')).toStdString();
        std::cerr << "\n";
        peerWords += fileWords;
        found += fileFound;
    }
    ASSERT_GT(peerWords, 0);
    std::cerr << "words: " << found << " of " << peerWords << "\n";
    EXPECT_GE(double(found) / peerWords, 0.95);
}

// The peer prints a page's texts back to front, as they stack; the graphics that show them
// stack the same way (canvases list their graphics front-most first), in the binary
// layouts of every version.
TEST(VisioImportTest, BinaryPagesStackTheirShapesAsThePeerDrawsThem)
{
    if (!VisioTest::programAvailable(QStringLiteral("vsd2text")))
        GTEST_SKIP() << "vsd2text is not installed";
    for (const char *file : {"Visio6TextFieldsWithUnits.vsd", "Visio11TextFieldsWithUnits.vsd"}) {
        SCOPED_TRACE(file);
        const QString path = VisioTest::testDataDir() + QLatin1Char('/') + QLatin1String(file);
        const Imported imported = importFile(path);
        ASSERT_TRUE(imported.ok) << imported.error.toString().toStdString();
        QStringList ours; // back to front
        for (const GraphicPtr &graphic : leafGraphics(*imported.document->portfolio()->models().front())) {
            const QString text = VisioGraphicQueries::text(*graphic).simplified();
            if (!text.isEmpty())
                ours.prepend(text);
        }
        // Each peer line's place among ours: the text that shares the longest start with it.
        int previous = -1, inOrder = 0, lines = 0;
        for (const QString &line : QString::fromUtf8(VisioTest::runProgram(QStringLiteral("vsd2text"), {path})).split(QLatin1Char('\n'))) {
            const QString wanted = line.simplified();
            if (wanted.isEmpty())
                continue;
            int best = -1;
            qsizetype bestLength = 0;
            for (int i = 0; i < ours.size(); ++i) {
                qsizetype common = 0;
                while (common < std::min(wanted.size(), ours[i].size()) && wanted[common] == ours[i][common])
                    ++common;
                if (common > bestLength) {
                    best = i;
                    bestLength = common;
                }
            }
            ++lines;
            if (best > previous)
                ++inOrder;
            previous = std::max(previous, best);
        }
        ASSERT_GT(lines, 2);
        EXPECT_GE(inOrder, lines - 1) << inOrder << " of " << lines << " texts in the peer's order";
    }
}

namespace {

/// A shape's geometry: a rectangle an inch wide and `height` high, from its bottom left.
QByteArray rectangleGeometry(const QByteArray &height)
{
    return "<Geom><MoveTo><X>0</X><Y>0</Y></MoveTo><LineTo><X>1</X><Y>0</Y></LineTo><LineTo><X>1</X><Y>" + height
        + "</Y></LineTo><LineTo><X>0</X><Y>" + height + "</Y></LineTo><LineTo><X>0</X><Y>0</Y></LineTo></Geom>";
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

} // namespace

// Files that are no drawing, or that nest and refer without end, fail with a clear error
// (or load what they can) quickly and without a crash.
TEST(VisioImportTest, HostileFilesFailCleanlyAndQuickly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray deepGroups = "<VisioDocument><Pages><Page ID='0'><Shapes>";
    for (int i = 0; i < 5000; ++i)
        deepGroups += "<Shape ID='" + QByteArray::number(i) + "' Type='Group'><Shapes>";
    deepGroups += "<Shape ID='x'><XForm><Width>1</Width><Height>1</Height></XForm></Shape>";
    const QByteArray selfMaster = "<VisioDocument><Masters><Master ID='1'><Shapes><Shape ID='5' Master='1' "
                                  "MasterShape='5'/></Shapes></Master></Masters><Pages><Page ID='0'><Shapes>"
                                  "<Shape ID='1' Master='1' MasterShape='5'><XForm><PinX>1</PinX></XForm>"
                                  "<Text>hello</Text></Shape></Shapes></Page></Pages></VisioDocument>";
    const QByteArray styleCycle = "<VisioDocument><StyleSheets><StyleSheet ID='1' LineStyle='2'/><StyleSheet ID='2' "
                                  "LineStyle='1'/></StyleSheets><Pages><Page ID='0'><Shapes><Shape ID='1' LineStyle='1'>"
                                  "<XForm><Width>1</Width><Height>1</Height></XForm><Geom><MoveTo><X>0</X><Y>0</Y></MoveTo>"
                                  "<LineTo><X>1</X><Y>1</Y></LineTo></Geom></Shape></Shapes></Page></Pages></VisioDocument>";
    const QByteArray hugeNumbers = "<VisioDocument><Pages><Page ID='0'><PageSheet><PageProps><PageWidth>1e300</PageWidth>"
                                   "<PageHeight>NaN</PageHeight><DrawingScale>0</DrawingScale></PageProps></PageSheet>"
                                   "<Shapes><Shape ID='1'><XForm><PinX>INF</PinX><Width>1e400</Width><Height>2</Height>"
                                   "</XForm><Geom><MoveTo><X>0</X><Y>0</Y></MoveTo><LineTo><X>NaN</X><Y>1</Y></LineTo>"
                                   "<SplineKnot><X>1</X><Y>1</Y></SplineKnot></Geom></Shape></Shapes></Page></Pages>"
                                   "</VisioDocument>";
    const QByteArray entities = "<?xml version='1.0'?><!DOCTYPE d [<!ENTITY a 'aaaaaaaaaaaaaaaaaaaa'>"
                                "<!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'><!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'>"
                                "<!ENTITY e SYSTEM 'file:///etc/passwd'>]><VisioDocument><Pages><Page ID='0'><Shapes>"
                                "<Shape ID='1'><Text>&c;&e;</Text></Shape></Shapes></Page></Pages></VisioDocument>";
    struct Case
    {
        const char *name;
        QString path;
        bool loads;
        int code = 2; // of the error: 2 unreadable drawing, 4 a conversion that failed
    };
    const std::vector<Case> cases = {
        {"not xml", writeFile(dir, QStringLiteral("garbage.vdx"), "this is \x01 no drawing"), false},
        {"no pages", writeFile(dir, QStringLiteral("empty.vdx"), "<VisioDocument/>"), false},
        {"other xml", writeFile(dir, QStringLiteral("other.vdx"), "<svg/>"), false},
        {"truncated before a page", writeFile(dir, QStringLiteral("cut.vdx"), "<VisioDocument><Colors><Col"), false},
        {"binary garbage", writeFile(dir, QStringLiteral("garbage.vsd"), QByteArray(4096, '\x5a')), false, 4},
        {"zip garbage", writeFile(dir, QStringLiteral("garbage.vsdx"), "PK\x03\x04 broken"), false, 4},
        {"deep groups", writeFile(dir, QStringLiteral("deep.vdx"), deepGroups), true},
        {"master naming itself", writeFile(dir, QStringLiteral("self.vdx"), selfMaster), true},
        {"style sheet cycle", writeFile(dir, QStringLiteral("styles.vdx"), styleCycle), true},
        {"non-finite cells", writeFile(dir, QStringLiteral("numbers.vdx"), hugeNumbers), true},
        {"entity expansion", writeFile(dir, QStringLiteral("entities.vdx"), entities), true},
        {"recursion cycle", VisioTest::testDataDir() + QStringLiteral("/recursion-cycle.vsdx"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer timer;
        timer.start();
        const Imported imported = importFile(c.path);
        EXPECT_LT(timer.elapsed(), 5000);
        EXPECT_EQ(imported.ok, c.loads) << imported.error.toString().toStdString();
        if (!imported.ok) {
            EXPECT_EQ(imported.error.domain(), QStringLiteral("TavloErrorDomain"));
            EXPECT_EQ(imported.error.code(), c.code);
            EXPECT_FALSE(imported.error.localizedDescription().isEmpty());
            continue;
        }
        for (const VTModelPtr &canvas : imported.document->portfolio()->models()) {
            for (const GraphicPtr &graphic : leafGraphics(*canvas)) {
                const QRectF b = graphic->bounds();
                EXPECT_TRUE(std::isfinite(b.x()) && std::isfinite(b.y()) && std::isfinite(b.width())
                            && std::isfinite(b.height()));
                EXPECT_FALSE(VisioGraphicQueries::text(*graphic).contains(QLatin1String("root:")));
            }
        }
    }
}

// A drawing that uses every kind of geometry row, a master, a group and a labelled
// connector: instances inherit the master's geometry and text, fields show their values.
TEST(VisioImportTest, MastersGroupsFieldsAndLabelsComeThrough)
{
    const Imported imported = importFile(QStringLiteral(VT_SOURCE_DIR "/fuzz/seeds/fuzz_visio_xml/connected-boxes.vdx"));
    ASSERT_TRUE(imported.ok) << imported.error.toString().toStdString();
    const VTModel &canvas = *imported.document->portfolio()->models().front();
    EXPECT_EQ(canvas.sheetTitle(), QStringLiteral("One"));
    const Counts counts = countsOf(*imported.document);
    EXPECT_EQ(counts.lines, 1);
    EXPECT_TRUE(counts.allText.contains(QLatin1String("master text")));
    EXPECT_TRUE(counts.allText.contains(QLatin1String("in x group")));
    EXPECT_TRUE(counts.allText.contains(QLatin1String("label")));
    int groups = 0;
    for (const GraphicPtr &graphic : canvas.graphics())
        groups += graphic->className() == QLatin1String("Group");
    EXPECT_EQ(groups, 1);
}

// A converted stencil's masters lie where each had them on its own page, on top of one
// another; the filter arranges them in rows on the first canvas and fits its pages to them.
TEST(VisioImportTest, ConvertedStencilMastersAreArrangedInRows)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("shapes.vss"));
    ASSERT_TRUE(QFile::copy(VisioTest::testDataDir() + QStringLiteral("/fdo86729-utf8.vsd"), path));
    const Imported imported = importFile(path);
    ASSERT_TRUE(imported.ok) << imported.error.toString().toStdString();
    const VTModel &canvas = *imported.document->portfolio()->models().front();
    ASSERT_EQ(canvas.graphics().size(), 3u);
    ASSERT_TRUE(canvas.layoutInfo());
    EXPECT_EQ(canvas.layoutInfo()->layoutType(), 0);
    QRectF covered;
    for (size_t i = 0; i < canvas.graphics().size(); ++i) {
        const QRectF bounds = canvas.graphics()[i]->bounds();
        EXPECT_GE(bounds.left(), -0.5);
        EXPECT_GE(bounds.top(), -0.5);
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(bounds.intersects(canvas.graphics()[j]->bounds())) << i << " overlaps " << j;
        covered |= canvas.graphics()[i]->drawingBounds();
    }
    EXPECT_EQ(canvas.horizontalPages(), int(std::ceil(covered.right() / 612)));
    EXPECT_EQ(canvas.verticalPages(), int(std::ceil(covered.bottom() / 792)));
}

namespace {

/// What a read made, graphic by graphic: kind, place, text and the indices of glued ends.
QStringList summaryOf(const VTPortfolio &portfolio)
{
    QStringList lines;
    for (const VTModelPtr &canvas : portfolio.models()) {
        lines << QStringLiteral("canvas %1 %2x%3").arg(canvas->sheetTitle()).arg(canvas->horizontalPages()).arg(canvas->verticalPages());
        const GraphicList &graphics = canvas->graphics();
        const auto indexOf = [&](const GraphicPtr &target) {
            return target ? int(std::find(graphics.begin(), graphics.end(), target) - graphics.begin()) : -1;
        };
        for (const GraphicPtr &graphic : graphics) {
            const QRectF b = graphic->bounds();
            QString line = QStringLiteral("%1 %2 %3 %4 %5 %6").arg(graphic->className()).arg(b.x()).arg(b.y()).arg(b.width())
                               .arg(b.height()).arg(VisioGraphicQueries::text(*graphic));
            if (const auto *connector = dynamic_cast<const LineGraphic *>(graphic.get()))
                line += QStringLiteral(" %1-%2").arg(indexOf(connector->tail().target())).arg(indexOf(connector->head().target()));
            lines << line;
        }
    }
    return lines;
}

} // namespace

// Files are read as a stream, shape by shape; converted drawings are read as a tree. Both
// must make the same canvases: a drawing with masters, groups, labels and glued connectors,
// and a page of many shapes with connectors glued between them.
TEST(VisioImportTest, StreamedAndTreeReadsAgree)
{
    ImportTestSupport::application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString generated = dir.filePath(QStringLiteral("generated.vdx"));
    int code = -1;
    VisioTest::runProgram(QStringLiteral("python3"), {QStringLiteral(VT_SOURCE_DIR "/bench/vdx/generate.py"), generated, QStringLiteral("300")}, &code);
    QStringList files {QStringLiteral(VT_SOURCE_DIR "/fuzz/seeds/fuzz_visio_xml/connected-boxes.vdx")};
    if (code == 0)
        files << generated;
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();

        VTPortfolio streamed;
        TPVisioXMLImporter streamReader(&streamed, streamed.addModel());
        Error error;
        ASSERT_TRUE(streamReader.readData(data, &error)) << error.toString().toStdString();

        VTPortfolio tree;
        TPVisioXMLImporter treeReader(&tree, tree.addModel());
        xmlDoc *document = xmlReadMemory(data.constData(), int(data.size()), nullptr, nullptr, XML_PARSE_NONET);
        ASSERT_TRUE(document);
        const bool read = treeReader.readDocument(document, &error);
        xmlFreeDoc(document);
        ASSERT_TRUE(read) << error.toString().toStdString();

        const QStringList fromStream = summaryOf(streamed), fromTree = summaryOf(tree);
        EXPECT_GT(fromStream.size(), 2);
        EXPECT_TRUE(fromStream.join(QLatin1Char('\n')).contains(QRegularExpression(QStringLiteral(" \\d+-\\d+(\n|$)"))))
            << "some connector is glued at both ends";
        EXPECT_EQ(fromStream.join(QLatin1Char('\n')).toStdString(), fromTree.join(QLatin1Char('\n')).toStdString());
    }
}

// A drawing that breaks off after its first page keeps that page and says so.
TEST(VisioImportTest, DamagedFileKeepsThePagesBeforeTheDamage)
{
    ImportTestSupport::application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = writeFile(dir, QStringLiteral("cut.vdx"),
                                   "<VisioDocument><Pages><Page ID='0' Name='kept'><Shapes><Shape ID='1'><Text>first"
                                   "</Text></Shape></Shapes></Page><Page ID='1'><Shapes><Sha");
    VTVisioXMLFilter filter;
    filter.setFileType(QLatin1String(VTVisioXMLFilter::XMLType));
    Error error;
    const std::shared_ptr<GraphDocument> document = filter.makeDocumentFromLocation(QUrl::fromLocalFile(path), false, &error);
    ASSERT_TRUE(document) << error.toString().toStdString();
    EXPECT_EQ(document->portfolio()->models().front()->sheetTitle(), QStringLiteral("kept"));
    EXPECT_TRUE(countsOf(*document).allText.contains(QLatin1String("first")));
    ASSERT_EQ(filter.warnings().size(), 1);
    EXPECT_TRUE(filter.warnings().front().contains(QLatin1String("damaged")));
}

// Where the reference places a real drawing's box (vsd2raw: 0.4331 to 0.7480 inches across,
// 0.4724 to 0.7874 inches down), the imported box lies too.
TEST(VisioImportTest, RealBoxLandsWhereTheReferenceDrawsIt)
{
    const Imported imported = importFile(VisioTest::testDataDir() + QStringLiteral("/blue-box.vsdx"));
    ASSERT_TRUE(imported.ok) << imported.error.toString().toStdString();
    const GraphicList graphics = leafGraphics(*imported.document->portfolio()->models().front());
    ASSERT_EQ(graphics.size(), 1u);
    const QRectF bounds = graphics.front()->geometricBounds();
    EXPECT_NEAR(bounds.left(), 0.4331 * 72, 0.05);
    EXPECT_NEAR(bounds.right(), 0.7480 * 72, 0.05);
    EXPECT_NEAR(bounds.top(), 0.4724 * 72, 0.05);
    EXPECT_NEAR(bounds.bottom(), 0.7874 * 72, 0.05);
}

// Drawings that lost their glue (converted binary ones) get it back where a line's end lies
// on a shape: on a connection point the end takes that magnet, on an outline the shape
// itself; ends that touch nothing stay free, and glue is never rebuilt where the page says.
TEST(VisioImportTest, LostGlueIsRebuiltWhereLineEndsMeetShapes)
{
    ImportTestSupport::application();
    const QByteArray box = "<Shape ID='%1'><XForm><PinX>%2</PinX><PinY>5</PinY><Width>1</Width><Height>1</Height>"
                           "<LocPinX>0.5</LocPinX><LocPinY>0.5</LocPinY></XForm><Geom><MoveTo><X>0</X><Y>0</Y></MoveTo>"
                           "<LineTo><X>1</X><Y>0</Y></LineTo><LineTo><X>1</X><Y>1</Y></LineTo><LineTo><X>0</X><Y>1</Y>"
                           "</LineTo><LineTo><X>0</X><Y>0</Y></LineTo></Geom><Connection IX='0'><X>1</X><Y>0.5</Y>"
                           "</Connection></Shape>";
    const auto line = [](int id, double from, double to, double y) {
        return QStringLiteral("<Shape ID='%1'><XForm><PinX>%2</PinX><PinY>%4</PinY><Width>%5</Width><Height>0</Height>"
                              "<LocPinX>%6</LocPinX><LocPinY>0</LocPinY></XForm><XForm1D><BeginX>%3</BeginX><BeginY>%4</BeginY>"
                              "<EndX>%7</EndX><EndY>%4</EndY></XForm1D><Geom><MoveTo><X>0</X><Y>0</Y></MoveTo><LineTo><X>%5</X>"
                              "<Y>0</Y></LineTo></Geom></Shape>")
            .arg(id).arg((from + to) / 2).arg(from).arg(y).arg(to - from).arg((to - from) / 2).arg(to).toUtf8();
    };
    // Box 1 spans 0.5 to 1.5 inches across with a magnet on its right side; box 2 spans 3.5
    // to 4.5. Line 3 runs from that magnet to box 2's left side, line 4 from nowhere to nowhere.
    const QByteArray shapes = QString::fromLatin1(box).arg(1).arg(1).toUtf8() + QString::fromLatin1(box).arg(2).arg(4).toUtf8()
                              + line(3, 1.5, 3.5, 5) + line(4, 1.8, 3.2, 5.3);
    for (const bool rebuild : {true, false}) {
        for (const QByteArray &connects : {QByteArray(), QByteArray("<Connects/>")}) {
            SCOPED_TRACE(std::string(rebuild ? "rebuilt" : "kept") + (connects.isEmpty() ? "" : " with connects"));
            const QByteArray data = "<VisioDocument><Pages><Page ID='0'><Shapes>" + shapes + "</Shapes>" + connects
                                    + "</Page></Pages></VisioDocument>";
            xmlDoc *xml = xmlReadMemory(data.constData(), int(data.size()), nullptr, nullptr, XML_PARSE_NONET);
            ASSERT_TRUE(xml);
            VTPortfolio portfolio;
            TPVisioXMLImporter importer(&portfolio, portfolio.addModel());
            importer.setRebuildsGlue(rebuild);
            Error error;
            const bool read = importer.readDocument(xml, &error);
            xmlFreeDoc(xml);
            ASSERT_TRUE(read) << error.toString().toStdString();
            const QStringList summary = summaryOf(portfolio);
            const QString glued = summary.filter(QStringLiteral("LineGraphic")).join(QLatin1Char('|'));
            const bool expectGlue = rebuild && connects.isEmpty();
            // Lines list front-most first: line 4, line 3, box 2, box 1.
            EXPECT_EQ(glued.count(QStringLiteral(" 3-2")), expectGlue ? 1 : 0) << glued.toStdString();
            EXPECT_EQ(glued.count(QStringLiteral(" -1--1")), expectGlue ? 1 : 2) << glued.toStdString();
            if (expectGlue) {
                const auto *connector = dynamic_cast<const LineGraphic *>(portfolio.models().front()->graphics()[1].get());
                ASSERT_TRUE(connector);
                EXPECT_EQ(connector->tail().targetInfo(), 1) << "the tail takes box 1's magnet";
                EXPECT_EQ(connector->head().targetInfo(), 2) << "the head takes a magnet made where it meets box 2";
                EXPECT_EQ(dynamic_cast<const VTMagneticGraphic *>(portfolio.models().front()->graphics()[2].get())->magnets().size(), 2u);
            }
        }
    }
}

// A connect between two shapes, neither of them a line, makes the shape it starts from a
// connected graphic in that shape's place, glued by its ends like a line; later connects
// from the same shape find the new graphic. Groups stay as they are.
TEST(VisioImportTest, ConnectsBetweenShapesMakeConnectedGraphics)
{
    ImportTestSupport::application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto box = [](int id, double x, double width) {
        return QStringLiteral("<Shape ID='%1'><XForm><PinX>%2</PinX><PinY>5</PinY><Width>%3</Width><Height>0.5</Height>"
                              "<LocPinX>%4</LocPinX><LocPinY>0.25</LocPinY></XForm><Fill><FillForegnd>#ff0000</FillForegnd>"
                              "</Fill><Geom><MoveTo><X>0</X><Y>0</Y></MoveTo><LineTo><X>%3</X><Y>0</Y></LineTo><LineTo><X>%3</X>"
                              "<Y>0.5</Y></LineTo><LineTo><X>0</X><Y>0.5</Y></LineTo><LineTo><X>0</X><Y>0</Y></LineTo></Geom></Shape>")
            .arg(id).arg(x).arg(width).arg(width / 2).toUtf8();
    };
    const QString path = writeFile(
        dir, QStringLiteral("shapes.vdx"),
        "<VisioDocument><Pages><Page ID='0'><Shapes>" + box(1, 3, 2) + box(2, 1, 1) + box(3, 5, 1)
            + "<Shape ID='4' Type='Group'><XForm><PinX>7</PinX><PinY>5</PinY><Width>1</Width><Height>1</Height></XForm>"
              "<Shapes>" + box(5, 0.5, 1) + "</Shapes></Shape></Shapes><Connects>"
              "<Connect FromSheet='1' FromCell='BeginX' ToSheet='2' ToPart='3'/>"
              "<Connect FromSheet='1' FromCell='EndX' ToSheet='3' ToPart='3'/>"
              "<Connect FromSheet='4' FromCell='BeginX' ToSheet='3' ToPart='3'/></Connects></Page></Pages></VisioDocument>");
    const Imported imported = importFile(path);
    ASSERT_TRUE(imported.ok) << imported.error.toString().toStdString();
    const GraphicList &graphics = imported.document->portfolio()->models().front()->graphics();
    ASSERT_EQ(graphics.size(), 4u);
    // Front-most first: the group, box 3, box 2, then what box 1 became, where box 1 lay.
    const auto *connected = dynamic_cast<const ConnectedGraphic *>(graphics[3].get());
    ASSERT_TRUE(connected) << graphics[3]->className().toStdString();
    EXPECT_EQ(connected->tailGraphic(), graphics[2]);
    EXPECT_EQ(connected->headGraphic(), graphics[1]);
    EXPECT_EQ(graphics[0]->className(), QStringLiteral("Group"));
    EXPECT_NEAR(connected->bounds().width(), 2 * 72, 0.5) << "it keeps the shape's form";
}

// A line's text rides on the line as a label, unless its text block lies more than 10
// points from where the label would sit: then it stays where the drawing puts it, on its own.
TEST(VisioImportTest, LineLabelsFarFromTheirTextBlockStandAlone)
{
    ImportTestSupport::application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto line = [](int id, double y, const char *txtPinY, const char *text) {
        return QStringLiteral("<Shape ID='%1'><XForm><PinX>2.5</PinX><PinY>%2</PinY><Width>3</Width><Height>0</Height>"
                              "<LocPinX>1.5</LocPinX><LocPinY>0</LocPinY></XForm><XForm1D><BeginX>1</BeginX><BeginY>%2</BeginY>"
                              "<EndX>4</EndX><EndY>%2</EndY></XForm1D><TextXForm><TxtPinX>1.5</TxtPinX><TxtPinY>%3</TxtPinY>"
                              "<TxtWidth>1</TxtWidth><TxtHeight>0.25</TxtHeight><TxtLocPinX>0.5</TxtLocPinX>"
                              "<TxtLocPinY>0.125</TxtLocPinY></TextXForm><Geom><MoveTo><X>0</X><Y>0</Y></MoveTo><LineTo>"
                              "<X>3</X><Y>0</Y></LineTo></Geom><Text>%4</Text></Shape>")
            .arg(id).arg(y).arg(QLatin1String(txtPinY), QLatin1String(text)).toUtf8();
    };
    const QString path = writeFile(dir, QStringLiteral("labels.vdx"),
                                   "<VisioDocument><Pages><Page ID='0'><PageSheet><PageProps><PageWidth>8.5</PageWidth>"
                                   "<PageHeight>11</PageHeight></PageProps></PageSheet><Shapes>"
                                       + line(1, 5, "0.05", "near") + line(2, 8, "-1", "far")
                                       + "</Shapes></Page></Pages></VisioDocument>");
    const Imported imported = importFile(path);
    ASSERT_TRUE(imported.ok) << imported.error.toString().toStdString();
    const VTModel &canvas = *imported.document->portfolio()->models().front();
    const LineGraphic *nearLine = nullptr, *farLine = nullptr;
    GraphicPtr standing;
    for (const GraphicPtr &graphic : canvas.graphics()) {
        if (const auto *l = dynamic_cast<const LineGraphic *>(graphic.get()))
            (std::abs(l->tailPoint().y() - (11 - 5) * 72) < 1 ? nearLine : farLine) = l;
        else if (VisioGraphicQueries::text(*graphic) == QLatin1String("far"))
            standing = graphic;
    }
    ASSERT_TRUE(nearLine && farLine);
    ASSERT_EQ(nearLine->labels().size(), 1u);
    EXPECT_EQ(VisioGraphicQueries::text(*nearLine->labels().front()), QStringLiteral("near"));
    EXPECT_TRUE(farLine->labels().empty());
    ASSERT_TRUE(standing) << "the far label is a graphic of the canvas";
    // One inch below the line (y grows downward on the canvas), over the line's middle.
    EXPECT_NEAR(standing->bounds().center().x(), 2.5 * 72, 0.5);
    EXPECT_NEAR(standing->bounds().center().y(), (11 - 8 + 1) * 72, 0.5);
}

// A shape's text as its own cells make it: an instance's field shows the instance's own value
// rather than its master's, a text of spaces alone is kept, a drawing of version 11 or later
// loses one line end at the end of a text, and a line inside a group whose label would land far
// from its text block leaves the label standing on its own in the group.
TEST(VisioImportTest, FieldsSpacesLineEndsAndFarLabelsInGroupsComeFromTheShapesOwnCells)
{
    ImportTestSupport::application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray rectangle = rectangleGeometry("0.5");
    const auto box = [&](int id, double x, const QByteArray &text) {
        return "<Shape ID='" + QByteArray::number(id) + "'><XForm><PinX>" + QByteArray::number(x)
            + "</PinX><PinY>5</PinY><Width>1</Width><Height>0.5</Height><LocPinX>0.5</LocPinX><LocPinY>0.25</LocPinY>"
              "</XForm>" + rectangle + "<Text>" + text + "</Text></Shape>";
    };
    const QByteArray drawing =
        "<VisioDocument version='11.0'><Masters><Master ID='1' Name='Card'><Shapes><Shape ID='5'><XForm><Width>1</Width>"
        "<Height>0.5</Height></XForm>" + rectangle + "<Text>value: <fld IX='0'>cached</fld></Text><Field IX='0'>"
        "<Value>master value</Value></Field></Shape></Shapes></Master></Masters><Pages><Page ID='0'><PageSheet><PageProps>"
        "<PageWidth>8.5</PageWidth><PageHeight>11</PageHeight></PageProps></PageSheet><Shapes>"
        "<Shape ID='1' Master='1'><XForm><PinX>1</PinX><PinY>5</PinY><Width>1</Width><Height>0.5</Height>"
        "<LocPinX>0.5</LocPinX><LocPinY>0.25</LocPinY></XForm><Field IX='0'><Value>own value</Value></Field></Shape>"
        + box(2, 3, "   ") + box(3, 5, "two lines\n\n") + box(7, 7, "\n")
        + "<Shape ID='10' Type='Group'><XForm><PinX>4</PinX><PinY>8</PinY><Width>4</Width><Height>2</Height><LocPinX>2</LocPinX>"
          "<LocPinY>1</LocPinY></XForm><Shapes>"
          "<Shape ID='11'><XForm><PinX>2</PinX><PinY>1.5</PinY><Width>1</Width><Height>0.5</Height><LocPinX>0.5</LocPinX>"
          "<LocPinY>0.25</LocPinY></XForm>" + rectangle + "</Shape>"
          "<Shape ID='12'><XForm><PinX>2</PinX><PinY>1</PinY><Width>3</Width><Height>0</Height><LocPinX>1.5</LocPinX>"
          "<LocPinY>0</LocPinY></XForm><XForm1D><BeginX>0.5</BeginX><BeginY>1</BeginY><EndX>3.5</EndX><EndY>1</EndY>"
          "</XForm1D><TextXForm><TxtPinX>1.5</TxtPinX><TxtPinY>-1</TxtPinY><TxtWidth>1</TxtWidth><TxtHeight>0.25</TxtHeight>"
          "<TxtLocPinX>0.5</TxtLocPinX><TxtLocPinY>0.125</TxtLocPinY></TextXForm><Geom><MoveTo><X>0</X><Y>0</Y></MoveTo>"
          "<LineTo><X>3</X><Y>0</Y></LineTo></Geom><Text>far in group</Text></Shape>"
          "</Shapes></Shape></Shapes></Page></Pages></VisioDocument>";
    const Imported imported = importFile(writeFile(dir, QStringLiteral("texts.vdx"), drawing));
    ASSERT_TRUE(imported.ok) << imported.error.toString().toStdString();
    const VTModel &canvas = *imported.document->portfolio()->models().front();
    QStringList texts;
    for (const GraphicPtr &graphic : leafGraphics(canvas))
        texts << VisioGraphicQueries::text(*graphic);
    EXPECT_TRUE(texts.contains(QStringLiteral("value: own value"))) << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.join(u'|').contains(QLatin1String("master value")));
    EXPECT_TRUE(texts.contains(QStringLiteral("   "))) << "spaces are text";
    EXPECT_TRUE(texts.contains(QStringLiteral("two lines\n"))) << "one line end goes, not two";
    EXPECT_FALSE(texts.contains(QStringLiteral("\n"))) << "a text of one line end is no text";

    const Group *group = nullptr;
    for (const GraphicPtr &graphic : canvas.graphics())
        if (const auto *g = dynamic_cast<const Group *>(graphic.get()); g && g->flattenedGraphics().size() >= 2)
            for (const GraphicPtr &member : g->flattenedGraphics())
                group = member->isConsideredALine() ? g : group;
    ASSERT_TRUE(group) << "the group with the line";
    const LineGraphic *line = nullptr;
    GraphicPtr standing;
    for (const GraphicPtr &member : group->graphics()) {
        if (const auto *l = dynamic_cast<const LineGraphic *>(member.get()))
            line = l;
        else if (VisioGraphicQueries::text(*member) == QLatin1String("far in group"))
            standing = member;
    }
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->labels().empty()) << "the far label is not carried by the line";
    ASSERT_TRUE(standing) << "it stands in the group beside the line";
    EXPECT_FALSE(standing->labelConnection());
    // One inch below the line, over its middle: the group lies from (2, 7) to (6, 9) inches.
    EXPECT_NEAR(standing->bounds().center().x(), 4 * 72, 1);
    EXPECT_NEAR(standing->bounds().center().y(), (11 - 7) * 72, 1);
}

// Off a sloping line the label's offset counts along the slope's rise as well: a label 5 points
// off a line at 45 degrees stays on it, one 12 points off stands on its own where its text block is.
TEST(VisioImportTest, LabelsOffASlopingLineCountTheirOffsetAlongTheRise)
{
    ImportTestSupport::application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const double half = 1.5 / std::sqrt(2.0);
    const auto line = [&](int id, double x, double off, const char *text) {
        return QStringLiteral("<Shape ID='%1'><XForm><PinX>%2</PinX><PinY>5</PinY><Width>3</Width><Height>0</Height>"
                              "<LocPinX>1.5</LocPinX><LocPinY>0</LocPinY><Angle>0.7853981634</Angle></XForm><XForm1D>"
                              "<BeginX>%3</BeginX><BeginY>%4</BeginY><EndX>%5</EndX><EndY>%6</EndY></XForm1D><TextXForm>"
                              "<TxtPinX>1.5</TxtPinX><TxtPinY>%7</TxtPinY><TxtWidth>1</TxtWidth><TxtHeight>0.25</TxtHeight>"
                              "<TxtLocPinX>0.5</TxtLocPinX><TxtLocPinY>0.125</TxtLocPinY></TextXForm><Geom><MoveTo><X>0</X>"
                              "<Y>0</Y></MoveTo><LineTo><X>3</X><Y>0</Y></LineTo></Geom><Text>%8</Text></Shape>")
            .arg(id).arg(x).arg(x - half).arg(5 - half).arg(x + half).arg(5 + half).arg(off / 72).arg(QLatin1String(text))
            .toUtf8();
    };
    const QString path = writeFile(dir, QStringLiteral("slopes.vdx"),
                                   "<VisioDocument><Pages><Page ID='0'><PageSheet><PageProps><PageWidth>8.5</PageWidth>"
                                   "<PageHeight>11</PageHeight></PageProps></PageSheet><Shapes>"
                                       + line(1, 2, 5, "close") + line(2, 6, 12, "off")
                                       + "</Shapes></Page></Pages></VisioDocument>");
    const Imported imported = importFile(path);
    ASSERT_TRUE(imported.ok) << imported.error.toString().toStdString();
    const VTModel &canvas = *imported.document->portfolio()->models().front();
    QStringList carried, standing;
    for (const GraphicPtr &graphic : canvas.graphics()) {
        if (const auto *l = dynamic_cast<const LineGraphic *>(graphic.get())) {
            for (const GraphicPtr &label : l->labels())
                carried << VisioGraphicQueries::text(*label);
        } else if (!VisioGraphicQueries::text(*graphic).isEmpty()) {
            standing << VisioGraphicQueries::text(*graphic);
        }
    }
    EXPECT_EQ(carried, QStringList {QStringLiteral("close")});
    EXPECT_EQ(standing, QStringList {QStringLiteral("off")});
}

// A text block below its shape (the text transform) moves the text down, as far as the
// model lets a text container move (its centre onto the graphic's edge).
TEST(VisioImportTest, TextBlockOutsideTheShapeMovesTheText)
{
    ImportTestSupport::application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = writeFile(
        dir, QStringLiteral("caption.vdx"),
        "<VisioDocument><Pages><Page ID='0'><Shapes><Shape ID='1'><XForm><PinX>2</PinX><PinY>2</PinY><Width>1</Width>"
        "<Height>0.5</Height><LocPinX>0.5</LocPinX><LocPinY>0.25</LocPinY></XForm><TextXForm><TxtPinX>0.5</TxtPinX>"
        "<TxtPinY>-0.25</TxtPinY><TxtWidth>1</TxtWidth><TxtHeight>0.5</TxtHeight><TxtLocPinX>0.5</TxtLocPinX>"
        "<TxtLocPinY>0.25</TxtLocPinY></TextXForm><Geom><MoveTo><X>0</X><Y>0</Y></MoveTo><LineTo><X>1</X><Y>0</Y>"
        "</LineTo><LineTo><X>1</X><Y>0.5</Y></LineTo><LineTo><X>0</X><Y>0.5</Y></LineTo><LineTo><X>0</X><Y>0</Y>"
        "</LineTo></Geom><Text>caption</Text></Shape></Shapes></Page></Pages></VisioDocument>");
    const Imported imported = importFile(path);
    ASSERT_TRUE(imported.ok) << imported.error.toString().toStdString();
    const GraphicList graphics = leafGraphics(*imported.document->portfolio()->models().front());
    ASSERT_EQ(graphics.size(), 1u);
    EXPECT_EQ(VisioGraphicQueries::text(*graphics.front()), QStringLiteral("caption"));
    const QPointF offset = VisioGraphicQueries::textOffset(*graphics.front());
    EXPECT_NEAR(offset.x(), 0, 1e-9);
    EXPECT_NEAR(offset.y(), 1, 1e-9);
}

// A binary page's shape list gives its stacking order, back to front (canvases list
// front-most first). In this plan the peer draws the yellow floor first (vsd2xhtml's first
// path), under the walls and dimension lines; every other graphic of ours must lie in front
// of it.
TEST(VisioImportTest, StackingFollowsTheReferenceDrawingOrder)
{
    const Imported imported = importFile(VisioTest::testDataDir() + QStringLiteral("/Visio11PlanWithDimensions.vsd"));
    ASSERT_TRUE(imported.ok) << imported.error.toString().toStdString();
    const GraphicList graphics = leafGraphics(*imported.document->portfolio()->models().front());
    const auto floor = std::find_if(graphics.begin(), graphics.end(), [](const GraphicPtr &graphic) {
        return !graphic->isConsideredALine() && TPVisioXMLImporter::strokeOrFillDraws(*graphic) && graphic->fillStyle()
            && graphic->fillStyle()->firstSwatchColor().toQColor() == QColor(255, 255, 0);
    });
    ASSERT_NE(floor, graphics.end());
    EXPECT_EQ(std::distance(floor, graphics.end()), 1) << "graphics behind the floor";
}

// The page's size and orientation come from its page sheet: this plan's page is 11 by 8.5
// inches, one landscape page of letter paper.
TEST(VisioImportTest, CanvasTakesThePageSizeAndOrientation)
{
    const Imported imported = importFile(VisioTest::testDataDir() + QStringLiteral("/Visio11PlanWithDimensions.vsd"));
    ASSERT_TRUE(imported.ok) << imported.error.toString().toStdString();
    const VTModel &canvas = *imported.document->portfolio()->models().front();
    EXPECT_EQ(canvas.canvasSize(), QSizeF(792, 612));
    EXPECT_EQ(canvas.horizontalPages(), 1);
    EXPECT_EQ(canvas.verticalPages(), 1);
    EXPECT_EQ(canvas.pageOrientation(), 1);
    QRectF drawn;
    for (const GraphicPtr &graphic : canvas.graphics())
        drawn |= graphic->drawingBounds();
    EXPECT_TRUE(QRectF(QPointF(), canvas.canvasSize()).contains(drawn)) << drawn.right() << " " << drawn.bottom();
}

namespace {

/// A drawing of one shape with text, and the graphic that shows the text.
struct TextShape
{
    Imported imported;
    GraphicPtr graphic;
    explicit operator bool() const { return bool(graphic); }
    Graphic *operator->() const { return graphic.get(); }
    Graphic &operator*() const { return *graphic; }
};

/// Imports a drawing of one shape that holds `text` (a Text element's content) with the
/// given character and paragraph rows, and answers the graphic that shows the text.
TextShape importTextShape(const QTemporaryDir &dir, const QByteArray &rows, const QByteArray &text)
{
    const QString path = writeFile(
        dir, QStringLiteral("text.vdx"),
        "<VisioDocument version='11.0'><FaceNames><FaceName ID='1' Name='Wingdings'/></FaceNames><Pages><Page ID='0'><Shapes><Shape ID='1'><XForm><PinX>2</PinX><PinY>2</PinY>"
        "<Width>2</Width><Height>1</Height><LocPinX>1</LocPinX><LocPinY>0.5</LocPinY></XForm><Geom><MoveTo><X>0</X>"
        "<Y>0</Y></MoveTo><LineTo><X>2</X><Y>0</Y></LineTo><LineTo><X>2</X><Y>1</Y></LineTo><LineTo><X>0</X><Y>1</Y>"
        "</LineTo><LineTo><X>0</X><Y>0</Y></LineTo></Geom>" + rows + "<Text>" + text
            + "</Text></Shape></Shapes></Page></Pages></VisioDocument>");
    TextShape result {importFile(path), nullptr};
    EXPECT_TRUE(result.imported.ok) << result.imported.error.toString().toStdString();
    if (!result.imported.ok)
        return result;
    for (const GraphicPtr &graphic : leafGraphics(*result.imported.document->portfolio()->models().front())) {
        if (!VisioGraphicQueries::text(*graphic).isEmpty()) {
            result.graphic = graphic;
            break;
        }
    }
    return result;
}

} // namespace

// Paragraph and character rows as the text shows them: alignment, line spacing, raised text,
// letter case, bullets, symbol-font characters and hidden text.
TEST(VisioImportTest, TextRowsBecomeTextAttributes)
{
    ImportTestSupport::application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        const char *name;
        QByteArray rows;
        QByteArray text;
        QString shown; // empty: no text at all
        TextAlignment alignment;
        double lineSpacing;
        double fontSize;
        int superscript;
    };
    const QByteArray para = "<Para IX='0'><HorzAlign>%1</HorzAlign><SpLine>%2</SpLine><Bullet>%3</Bullet></Para>";
    const auto paraRow = [&](int align, const char *spLine, int bullet = 0) {
        return QString::fromLatin1(para).arg(align).arg(QLatin1String(spLine)).arg(bullet).toLatin1();
    };
    const std::vector<Case> cases = {
        {"alignment 5 is left", paraRow(5, "0"), "a", "a", TextAlignment::Left, 1.0, 12, 0},
        {"alignment 4 justifies", paraRow(4, "0"), "a", "a", TextAlignment::Justified, 1.0, 12, 0},
        {"120 % is the natural height", paraRow(0, "-1.2"), "a", "a", TextAlignment::Left, 1.0, 12, 0},
        {"240 % is twice that", paraRow(0, "-2.4"), "a", "a", TextAlignment::Left, 2.0, 12, 0},
        {"absolute spacing keeps the natural height", paraRow(0, "0.25"), "a", "a", TextAlignment::Left, 1.0, 12, 0},
        {"superscript is two thirds high", "<Char IX='0'><Size>0.1666666666666667</Size><Pos>1</Pos></Char>", "a", "a",
         TextAlignment::Centered, 1.0, 8, 1},
        {"subscript", "<Char IX='0'><Size>0.1666666666666667</Size><Pos>2</Pos></Char>", "a", "a",
         TextAlignment::Centered, 1.0, 8, -1},
        {"all capitals", "<Char IX='0'><Case>1</Case></Char>", "mixed words", "MIXED WORDS", TextAlignment::Centered, 1.0, 12, 0},
        {"initial capitals", "<Char IX='0'><Case>2</Case></Char>", "mIXED words", "Mixed Words", TextAlignment::Centered, 1.0, 12, 0},
        {"bullets before each line with text", paraRow(0, "0", 1), "one\n\nthree", QStringLiteral("\u2219 one\n\n\u2219 three"),
         TextAlignment::Left, 1.0, 12, 0},
        {"symbol font", "<Char IX='0'><Font>1</Font></Char>", "Jl", QStringLiteral("\u263A\u25CF"), TextAlignment::Centered, 1.0, 12, 0},
        {"hidden text", "<Misc><HideText>1</HideText></Misc>", "secret", QString(), TextAlignment::Centered, 1.0, 12, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TextShape graphic = importTextShape(dir, c.rows, c.text);
        if (c.shown.isEmpty()) {
            EXPECT_FALSE(graphic);
            continue;
        }
        ASSERT_TRUE(graphic);
        EXPECT_EQ(VisioGraphicQueries::text(*graphic), c.shown);
        const TextAttributes attributes = VisioGraphicQueries::textAttributesAtStart(*graphic);
        EXPECT_EQ(attributes.paragraph.alignment, c.alignment);
        EXPECT_NEAR(attributes.paragraph.lineSpacing, c.lineSpacing, 1e-6);
        EXPECT_NEAR(attributes.character.fontSize, c.fontSize, 1e-4);
        EXPECT_EQ(attributes.character.superscript, c.superscript);
    }
}

// Right indents, absolute line heights and tab alignments reach the paragraph: the tail
// indent from the trailing edge, the extra leading from the height beyond the run's font.
// Labels whose runs are alike hold one list of them between them, and keep their own texts.
TEST(VisioImportTest, TextsWithEqualRunsShareThem)
{
    ImportTestSupport::application();
    const auto shape = [](int id, const char *text) {
        return "<Shape ID='" + QByteArray::number(id) + "'><XForm><PinX>" + QByteArray::number(id)
            + "</PinX><Width>1</Width><Height>1</Height></XForm><Text>" + text + "</Text></Shape>";
    };
    const QByteArray xml = "<VisioDocument><Pages><Page ID='0'><Shapes>" + shape(1, "ab") + shape(2, "cd")
        + shape(3, "efg") + "</Shapes></Page></Pages></VisioDocument>";
    VTPortfolio portfolio;
    TPVisioXMLImporter importer(&portfolio, portfolio.addModel());
    Error error;
    ASSERT_TRUE(importer.readData(xml, &error)) << error.toString().toStdString();
    std::map<QString, AttributedString> texts;
    for (const GraphicPtr &graphic : portfolio.models().front()->graphics()) {
        if (const auto *solid = dynamic_cast<const SolidGraphic *>(graphic.get()))
            texts[solid->textContents().text()] = solid->textContents();
    }
    ASSERT_EQ(texts.size(), 3u);
    const AttributedString &ab = texts[QStringLiteral("ab")], &cd = texts[QStringLiteral("cd")];
    EXPECT_EQ(ab.characterRuns().constData(), cd.characterRuns().constData());
    EXPECT_EQ(ab.paragraphRuns().constData(), cd.paragraphRuns().constData());
    EXPECT_NE(ab.characterRuns().constData(), texts[QStringLiteral("efg")].characterRuns().constData());
    EXPECT_EQ(texts[QStringLiteral("efg")].characterRuns().front().length, 3);
}

TEST(VisioImportTest, TextIndentsLineHeightsAndTabTypes)
{
    ImportTestSupport::application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        const char *name;
        QByteArray rows;
        double tailIndent;
        double extraLineSpacing;
        double lineSpacing;
    };
    const std::vector<Case> cases = {
        {"right indent and excess right margin",
         "<TextBlock><LeftMargin>0.0556</LeftMargin><RightMargin>0.1111</RightMargin></TextBlock>"
         "<Para IX='0'><IndRight>0.25</IndRight></Para>",
         -(18 + 4), 0, 1.0},
        {"18 points high with a 12-point font", "<Char IX='0'><Size>0.1666666666666667</Size></Char><Para IX='0'><SpLine>0.25</SpLine></Para>",
         0, 5, 1.0},
        {"proportional spacing adds no leading", "<Para IX='0'><SpLine>-2.4</SpLine></Para>", 0, 0, 2.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TextShape graphic = importTextShape(dir, c.rows, "a");
        ASSERT_TRUE(graphic);
        const ParagraphAttributes p = VisioGraphicQueries::textAttributesAtStart(*graphic).paragraph;
        EXPECT_NEAR(p.tailIndent, c.tailIndent, 0.01);
        EXPECT_NEAR(p.extraLineSpacing, c.extraLineSpacing, 1e-4);
        EXPECT_NEAR(p.lineSpacing, c.lineSpacing, 1e-6);
    }

    const TextShape tabbed = importTextShape(
        dir, "<Tabs IX='0'><Tab IX='0'><Position>0.5</Position><Alignment>1</Alignment></Tab>"
             "<Tab IX='1'><Position>1</Position><Alignment>3</Alignment></Tab>"
             "<Tab IX='2'><Position>1.5</Position><Alignment>9</Alignment></Tab></Tabs>", "a\tb");
    ASSERT_TRUE(tabbed);
    const ParagraphAttributes p = VisioGraphicQueries::textAttributesAtStart(*tabbed).paragraph;
    EXPECT_EQ(p.tabStops, (QList<qreal>{36, 72, 108}));
    EXPECT_EQ(p.tabStopType(0), TabStopType::Center);
    EXPECT_EQ(p.tabStopType(1), TabStopType::Decimal);
    EXPECT_EQ(p.tabStopType(2), TabStopType::Left) << "an alignment the format does not define";

    const TextShape interval = importTextShape(dir, "<TextBlock><DefaultTabStop>1</DefaultTabStop></TextBlock>", "a\tb");
    ASSERT_TRUE(interval);
    EXPECT_DOUBLE_EQ(VisioGraphicQueries::textAttributesAtStart(*interval).paragraph.defaultTabInterval, 72.0);
}

// The text block's margins pad the text area (the smaller side margin across, the one the
// text is placed against up and down) and indent by what the left one has beyond the right;
// a text background of its own puts the text on a filled shape in front of the graphic.
TEST(VisioImportTest, TextBlockMarginsAndBackground)
{
    ImportTestSupport::application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TextShape padded = importTextShape(
        dir, "<TextBlock><LeftMargin>0.25</LeftMargin><RightMargin>0.125</RightMargin><TopMargin>0.1</TopMargin>"
             "<BottomMargin>0.05</BottomMargin><VerticalAlign>0</VerticalAlign></TextBlock><Para IX='0'><IndLeft>0.5"
             "</IndLeft></Para>", "a");
    ASSERT_TRUE(padded);
    EXPECT_EQ(VisioGraphicQueries::textPadding(*padded), QSizeF(9, 7)) << "0.125 in across; 7.2 pt at the top, truncated";
    EXPECT_NEAR(VisioGraphicQueries::textAttributesAtStart(*padded).paragraph.headIndent, 9 + 36, 1e-6);
    EXPECT_FALSE(padded->group()) << "no background: the shape holds its text";
    EXPECT_EQ(VisioGraphicQueries::textRotation(*padded), 0.0);

    // A text block turned a quarter counter-clockwise turns the text so within its shape.
    const TextShape turned = importTextShape(
        dir, "<TextXForm><TxtPinX>1</TxtPinX><TxtPinY>0.5</TxtPinY><TxtWidth>2</TxtWidth><TxtHeight>1</TxtHeight>"
             "<TxtLocPinX>1</TxtLocPinX><TxtLocPinY>0.5</TxtLocPinY><TxtAngle>1.5707963267949</TxtAngle></TextXForm>", "c");
    ASSERT_TRUE(turned);
    EXPECT_NEAR(VisioGraphicQueries::textRotation(*turned), 270, 1e-4);

    const TextShape onBackground = importTextShape(
        dir, "<Fill><FillForegnd>#0000ff</FillForegnd><FillPattern>1</FillPattern></Fill><TextBlock><TextBkgnd>#ffff00"
             "</TextBkgnd></TextBlock>", "b");
    ASSERT_TRUE(onBackground);
    ASSERT_TRUE(onBackground->group()) << "a shape of its own, grouped with the graphic";
    EXPECT_EQ(onBackground->group()->graphics().front(), onBackground.graphic) << "in front";
    EXPECT_EQ(onBackground->fillStyle()->firstSwatchColor().toQColor(), QColor(255, 255, 0));
}

// A top or a bottom margin alone moves the text container from the middle of its shape by that
// margin (as a fraction of the shape's height) where the placement is against it; the text area
// keeps no vertical padding then. The shape is 2 by 1 inches (72 points high).
TEST(VisioImportTest, ATopOrBottomMarginAloneMovesTheTextContainer)
{
    ImportTestSupport::application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A text block of the shape's width and half its height, centred on it.
    const QByteArray halfHigh = "<TextXForm><TxtPinX>1</TxtPinX><TxtPinY>0.5</TxtPinY><TxtWidth>2</TxtWidth><TxtHeight>0.5"
                                "</TxtHeight><TxtLocPinX>1</TxtLocPinX><TxtLocPinY>0.25</TxtLocPinY></TextXForm>";
    struct Case
    {
        const char *name;
        QByteArray cells;
        double top; // the container's top, as a fraction of the shape's height
        double height;
    };
    const Case cases[] = {
        {"top margin, text at the top", "<TopMargin>0.1</TopMargin><VerticalAlign>0</VerticalAlign>", 0.1, 1},
        {"top margin, text in the middle", "<TopMargin>0.1</TopMargin><VerticalAlign>1</VerticalAlign>", 0.1, 1},
        {"top margin, text at the bottom", "<TopMargin>0.1</TopMargin><VerticalAlign>2</VerticalAlign>", 0, 1},
        {"bottom margin, text at the bottom", "<BottomMargin>0.05</BottomMargin><VerticalAlign>2</VerticalAlign>", 0.05, 1},
        {"bottom margin, text in the middle", "<BottomMargin>0.05</BottomMargin><VerticalAlign>1</VerticalAlign>", 0.05, 1},
        {"bottom margin, text at the top", "<BottomMargin>0.05</BottomMargin><VerticalAlign>0</VerticalAlign>", 0, 1},
        {"half-high block, top margin", "<TopMargin>0.1</TopMargin><VerticalAlign>0</VerticalAlign>", 0.25 + 0.1, 0.5},
        {"half-high block, bottom margin", "<BottomMargin>0.05</BottomMargin><VerticalAlign>2</VerticalAlign>",
         -0.25 + 0.05, 0.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const bool half = c.height != 1;
        const TextShape shape = importTextShape(dir, (half ? halfHigh : QByteArray()) + "<TextBlock>" + c.cells + "</TextBlock>", "a");
        ASSERT_TRUE(shape);
        const auto *solid = dynamic_cast<const SolidGraphic *>(shape.graphic.get());
        ASSERT_TRUE(solid);
        const QRectF encoded = solid->encodedOldStyleTextScaleAndOffset();
        EXPECT_NEAR(encoded.y(), c.top, 1e-6);
        EXPECT_NEAR(encoded.height(), c.height, 1e-6);
        EXPECT_NEAR(encoded.x(), 0, 1e-6);
        EXPECT_NEAR(encoded.width(), 1, 1e-6);
        EXPECT_EQ(VisioGraphicQueries::textPadding(*shape).height(), 0.0);
    }
}

// Of the line ends at the end of a text one goes (a CR LF or LF CR pair counts as one, and any
// line-end character counts); inside the text a CR breaks the line as a line feed does.
TEST(VisioImportTest, OneTrailingLineEndGoesAndACarriageReturnBreaksTheLine)
{
    ImportTestSupport::application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        const char *text;
        QString shown;
    };
    const Case cases[] = {
        {"two&#13;words", QStringLiteral("two\nwords")},
        {"two&#13;&#10;words", QStringLiteral("two\nwords")},
        {"line&#13;&#10;", QStringLiteral("line")},
        {"line&#10;&#13;", QStringLiteral("line")},
        {"line&#13;", QStringLiteral("line")},
        {"line&#13;&#13;", QStringLiteral("line\n")},
        {"line&#x85;", QStringLiteral("line")},
        {"line&#x2029;", QStringLiteral("line")},
        {"line&#x2028;", QStringLiteral("line")},
        {"line&#10;&#10;", QStringLiteral("line\n")},
        {"line&#x2029;&#x2029;", QStringLiteral("line\n")},
        {"&#13;&#10;", QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const TextShape shape = importTextShape(dir, {}, c.text);
        if (c.shown.isEmpty()) {
            EXPECT_FALSE(shape.graphic) << "a text of one line end is no text";
            continue;
        }
        ASSERT_TRUE(shape);
        EXPECT_EQ(VisioGraphicQueries::text(*shape), c.shown);
    }
}

// The drawing's print settings become the document's page setup: a landscape letter sheet
// with no margins.
TEST(VisioImportTest, PrintSettingsBecomeThePageSetup)
{
    ImportTestSupport::application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = writeFile(dir, QStringLiteral("print.vdx"),
                                   "<VisioDocument><DocumentSheet><PrintProps/></DocumentSheet><PrintSetup>"
                                   "<PaperWidth>8.5</PaperWidth><PaperHeight>11</PaperHeight><PrintLandscape>1"
                                   "</PrintLandscape></PrintSetup><Pages><Page ID='0'><PageSheet><PageProps><PageWidth>11"
                                   "</PageWidth><PageHeight>8.5</PageHeight></PageProps></PageSheet></Page></Pages>"
                                   "</VisioDocument>");
    const Imported imported = importFile(path);
    ASSERT_TRUE(imported.ok) << imported.error.toString().toStdString();
    const PrintInfo &info = imported.document->printInfo();
    EXPECT_EQ(info.orientation, PrintInfo::Orientation::Landscape);
    EXPECT_EQ(info.paperSize, QSizeF(612, 792));
    EXPECT_EQ(info.leftMargin + info.rightMargin + info.topMargin + info.bottomMargin, 0.0);
    const VTModel &canvas = *imported.document->portfolio()->models().front();
    EXPECT_EQ(canvas.canvasSize(), QSizeF(792, 612));
    EXPECT_EQ(canvas.pageOrientation(), 1);
}

// The page's ruler grid sets the canvas grid's minor steps; a stencil's masters make one
// canvas that grows without bounds, with the pages its masters' own pages cover.
TEST(VisioImportTest, GridAndStencilCanvas)
{
    ImportTestSupport::application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Imported gridded = importFile(writeFile(
        dir, QStringLiteral("grid.vdx"),
        "<VisioDocument><Pages><Page ID='0'><PageSheet><RulerGrid><XGridSpacing>0.25</XGridSpacing></RulerGrid>"
        "</PageSheet></Page></Pages></VisioDocument>"));
    ASSERT_TRUE(gridded.ok) << gridded.error.toString().toStdString();
    const auto grid = gridded.document->portfolio()->models().front()->gridInfo();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->minorGridSteps(), 18);

    const Imported stencil = importFile(writeFile(
        dir, QStringLiteral("shapes.vsx"),
        "<VisioDocument><Masters><Master ID='1' NameU='Box'><PageSheet><PageProps><PageWidth>17</PageWidth>"
        "<PageHeight>11</PageHeight></PageProps></PageSheet><Shapes><Shape ID='1'><XForm><PinX>1</PinX><PinY>1</PinY>"
        "<Width>1</Width><Height>1</Height><LocPinX>0.5</LocPinX><LocPinY>0.5</LocPinY></XForm><Geom><MoveTo><X>0</X>"
        "<Y>0</Y></MoveTo><LineTo><X>1</X><Y>0</Y></LineTo><LineTo><X>1</X><Y>1</Y></LineTo><LineTo><X>0</X><Y>0</Y>"
        "</LineTo></Geom></Shape></Shapes></Master></Masters></VisioDocument>"));
    ASSERT_TRUE(stencil.ok) << stencil.error.toString().toStdString();
    const VTModel &canvas = *stencil.document->portfolio()->models().front();
    EXPECT_EQ(canvas.canvasSizingMode(), VTCanvasSizingMode::Infinite);
    EXPECT_EQ(canvas.horizontalPages(), 2);
    EXPECT_EQ(canvas.verticalPages(), 1);
}

namespace {

void appendU16(QByteArray &bytes, quint16 value)
{
    bytes.append(char(value & 0xff)).append(char(value >> 8));
}

void appendU32(QByteArray &bytes, quint32 value)
{
    appendU16(bytes, quint16(value & 0xffff));
    appendU16(bytes, quint16(value >> 16));
}

/// A Windows metafile of one inch square (placeable header) filled with a red rectangle.
QByteArray redSquareWMF()
{
    QByteArray records;
    const auto record = [&records](quint16 function, std::initializer_list<quint16> parameters) {
        appendU32(records, quint32(3 + parameters.size()));
        appendU16(records, function);
        for (quint16 parameter : parameters)
            appendU16(records, parameter);
    };
    record(0x020B, {0, 0});                // window origin
    record(0x020C, {1000, 1000});          // window extent
    record(0x02FC, {0, 0x00ff, 0x0000, 0}); // a solid red brush
    record(0x012D, {0});                   // selected
    record(0x041B, {1000, 1000, 0, 0});    // the rectangle
    record(0x0000, {});                    // end
    QByteArray header;
    appendU16(header, 1);
    appendU16(header, 9);
    appendU16(header, 0x0300);
    appendU32(header, quint32((18 + records.size()) / 2));
    appendU16(header, 1);
    appendU32(header, 7);
    appendU16(header, 0);
    QByteArray placeable;
    appendU32(placeable, 0x9AC6CDD7);
    for (quint16 value : {0, 0, 0, 1000, 1000, 1000})
        appendU16(placeable, value);
    appendU32(placeable, 0);
    quint16 checksum = 0;
    for (int i = 0; i < 20; i += 2)
        checksum ^= quint16(quint8(placeable[i]) | (quint8(placeable[i + 1]) << 8));
    appendU16(placeable, checksum);
    return placeable + header + records;
}

/// An enhanced metafile of 100 by 100 pixels filled with a red rectangle.
QByteArray redSquareEMF()
{
    QByteArray records;
    const auto record = [&records](quint32 type, std::initializer_list<quint32> fields) {
        appendU32(records, type);
        appendU32(records, quint32(8 + 4 * fields.size()));
        for (quint32 field : fields)
            appendU32(records, field);
    };
    record(39, {1, 0, 0x000000ff, 0}); // a solid red brush
    record(37, {1});                   // selected
    record(43, {0, 0, 100, 100});      // the rectangle
    record(14, {0, 16, 20});           // end
    QByteArray header;
    appendU32(header, 1);
    appendU32(header, 88);
    for (quint32 value : {0u, 0u, 100u, 100u, 0u, 0u, 2646u, 2646u})
        appendU32(header, value);
    appendU32(header, 0x464D4520);
    appendU32(header, 0x10000);
    appendU32(header, quint32(88 + records.size()));
    appendU32(header, 5);
    appendU16(header, 2);
    appendU16(header, 0);
    for (quint32 value : {0u, 0u, 0u, 1024u, 768u, 320u, 240u})
        appendU32(header, value);
    return header + records;
}

} // namespace

// Metafile pictures are drawn into raster images instead of standing in as grey boxes.
TEST(VisioImportTest, MetafilePicturesAreDrawn)
{
    ImportTestSupport::application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct
    {
        const char *foreignType;
        QByteArray data;
        MetafilePicture::Kind kind;
    } cases[] = {
        {"MetaFile", redSquareWMF(), MetafilePicture::Kind::Windows},
        {"EnhMetaFile", redSquareEMF(), MetafilePicture::Kind::Enhanced},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.foreignType);
        const QImage picture = QImage::fromData(MetafilePicture::png(c.data, c.kind), "PNG");
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2).rgb(), QColor(Qt::red).rgb());
        // A cut metafile draws what it has, or nothing; it must not bring the import down.
        (void)MetafilePicture::png(c.data.left(c.data.size() / 3), c.kind);
        (void)MetafilePicture::png(c.data.left(20), c.kind);

        const QString path = writeFile(
            dir, QStringLiteral("picture.vdx"),
            "<VisioDocument><Pages><Page ID='0'><Shapes><Shape ID='1' Type='Foreign'><XForm><PinX>1</PinX><PinY>1</PinY>"
            "<Width>1</Width><Height>1</Height><LocPinX>0.5</LocPinX><LocPinY>0.5</LocPinY></XForm><ForeignData "
            "ForeignType='" + QByteArray(c.foreignType) + "'>" + c.data.toBase64() + "</ForeignData></Shape></Shapes>"
            "</Page></Pages></VisioDocument>");
        VTVisioXMLFilter filter;
        filter.setFileType(QLatin1String(VTVisioXMLFilter::XMLType));
        Error error;
        const std::shared_ptr<GraphDocument> document = filter.makeDocumentFromLocation(QUrl::fromLocalFile(path), false, &error);
        ASSERT_TRUE(document) << error.toString().toStdString();
        EXPECT_EQ(countsOf(*document).images, 1);
        EXPECT_FALSE(filter.imageReadError());
        EXPECT_TRUE(filter.warnings().isEmpty()) << filter.warnings().join(QLatin1Char('\n')).toStdString();
    }
    // A Windows metafile of 70 bytes whose header claims a 4 GB record is not handed to the
    // library, which would make room for the record before reading it.
    const QByteArray claimsTooMuch = QByteArray::fromBase64(
        "183GmgAAAAAAAOgD6APoAwAAAAD5VAEACQBaYXBmQ2hhbmNlcnktTWVkaXVtSXRhbGkABQAAAAsCAAAA6AMAABAAAwAAAAAA");
    EXPECT_FALSE(MetafilePicture::plausibleWindowsHeader(claimsTooMuch));
    EXPECT_TRUE(MetafilePicture::png(claimsTooMuch, MetafilePicture::Kind::Windows).isEmpty());
    EXPECT_TRUE(MetafilePicture::plausibleWindowsHeader(redSquareWMF()));
    EXPECT_TRUE(MetafilePicture::plausibleWindowsHeader(redSquareWMF().mid(22))) << "without the placeable header";
    EXPECT_FALSE(MetafilePicture::plausibleWindowsHeader(redSquareWMF().left(30))) << "a cut header";
}

// The header of an enhanced metafile points at its description and pixel format; the
// converter reads them where the header says, so a pointer out of the header is dropped
// before the file reaches it, and a file that is no enhanced metafile never does.
TEST(VisioImportTest, EnhancedMetafileHeadersPointOnlyInsideThemselves)
{
    const QByteArray good = redSquareEMF();
    const auto withField = [&good](qsizetype at, quint32 value) {
        QByteArray changed = good;
        for (int i = 0; i < 4; ++i)
            changed[at + i] = char((value >> (8 * i)) & 0xff);
        return changed;
    };
    const auto field = [](const QByteArray &bytes, qsizetype at) {
        quint32 value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | quint8(bytes.at(at + i));
        return value;
    };
    EXPECT_EQ(MetafilePicture::boundedEnhancedMetafile(good), good);

    // The header record grown to hold a two-letter description at its end.
    QByteArray described = withField(4, 92);
    described = described.left(88) + QByteArray("A\0B\0", 4) + described.mid(88);
    for (qsizetype at : {60, 64})
        for (int i = 0; i < 4; ++i)
            described[at + i] = char(((at == 60 ? 2u : 88u) >> (8 * i)) & 0xff);
    EXPECT_EQ(MetafilePicture::boundedEnhancedMetafile(described), described) << "a description inside the header is kept";

    const struct
    {
        const char *what;
        QByteArray data;
        bool readable;
    } cases[] = {
        {"an empty description placed past the header", withField(64, 100), true},
        {"a description running past the header", withField(60, 0x40000000), true},
        {"a description offset that wraps around", withField(64, 0xfffffffe), true},
        {"not an enhanced metafile", withField(0, 2), false},
        {"no signature", withField(40, 0), false},
        {"a header larger than the file", withField(4, 4096), false},
        {"a header smaller than its fields", withField(4, 40), false},
        {"a cut header", good.left(60), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bounded = MetafilePicture::boundedEnhancedMetafile(c.data);
        EXPECT_EQ(!bounded.isEmpty(), c.readable);
        if (bounded.isEmpty())
            continue;
        EXPECT_EQ(field(bounded, 60), 0u);
        EXPECT_EQ(field(bounded, 64), 0u);
        EXPECT_EQ(bounded.mid(68), c.data.mid(68)) << "the records themselves are untouched";
        const QImage picture = QImage::fromData(MetafilePicture::png(c.data, MetafilePicture::Kind::Enhanced), "PNG");
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2).rgb(), QColor(Qt::red).rgb());
    }
}

// Outlines that are built-in shapes become those shapes, whatever order or direction their
// segments run in; other outlines keep their geometry, their stroke apart from their fill.
TEST(VisioImportTest, OutlinesBecomeBuiltInShapesWhereTheyMatch)
{
    ImportTestSupport::application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct
    {
        const char *name;
        QByteArray geometry;
        QString shape; // empty: a shape of its own
        bool apart;
    } cases[] = {
        {"rectangle", "<Geom><MoveTo><X>0</X><Y>0</Y></MoveTo><LineTo><X>2</X><Y>0</Y></LineTo><LineTo><X>2</X><Y>1</Y>"
                      "</LineTo><LineTo><X>0</X><Y>1</Y></LineTo><LineTo><X>0</X><Y>0</Y></LineTo></Geom>", "Rectangle", false},
        {"ellipse", "<Geom><Ellipse><X>1</X><Y>0.5</Y><A>2</A><B>0.5</B><C>1</C><D>1</D></Ellipse></Geom>", "Circle", false},
        {"diamond from another corner", "<Geom><MoveTo><X>2</X><Y>0.5</Y></MoveTo><LineTo><X>1</X><Y>1</Y></LineTo>"
                                        "<LineTo><X>0</X><Y>0.5</Y></LineTo><LineTo><X>1</X><Y>0</Y></LineTo><LineTo><X>2</X>"
                                        "<Y>0.5</Y></LineTo></Geom>", "Diamond", false},
        {"triangle pointing up", "<Geom><MoveTo><X>0</X><Y>0</Y></MoveTo><LineTo><X>2</X><Y>0</Y></LineTo><LineTo><X>1</X>"
                                 "<Y>1</Y></LineTo><LineTo><X>0</X><Y>0</Y></LineTo></Geom>", "VerticalTriangle", false},
        {"a quadrilateral of its own", "<Geom><MoveTo><X>0</X><Y>0</Y></MoveTo><LineTo><X>2</X><Y>0</Y></LineTo><LineTo>"
                                       "<X>1.7</X><Y>1</Y></LineTo><LineTo><X>0.1</X><Y>0.8</Y></LineTo><LineTo><X>0</X><Y>0</Y>"
                                       "</LineTo></Geom>", QString(), false},
        {"a box with a line only stroked", "<Geom><MoveTo><X>0</X><Y>0</Y></MoveTo><LineTo><X>2</X><Y>0</Y></LineTo><LineTo>"
                                           "<X>2</X><Y>1</Y></LineTo><LineTo><X>0</X><Y>1</Y></LineTo><LineTo><X>0</X><Y>0</Y>"
                                           "</LineTo></Geom><Geom IX='1'><NoFill>1</NoFill><MoveTo><X>0</X><Y>0.5</Y></MoveTo>"
                                           "<LineTo><X>2</X><Y>0.5</Y></LineTo></Geom>", QString(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(
            dir, QStringLiteral("outline.vdx"),
            "<VisioDocument><Pages><Page ID='0'><Shapes><Shape ID='1'><XForm><PinX>2</PinX><PinY>2</PinY><Width>2</Width>"
            "<Height>1</Height><LocPinX>1</LocPinX><LocPinY>0.5</LocPinY></XForm><Fill><FillForegnd>#00ff00</FillForegnd>"
            "<FillPattern>1</FillPattern></Fill>" + c.geometry + "</Shape></Shapes></Page></Pages></VisioDocument>");
        const Imported imported = importFile(path);
        ASSERT_TRUE(imported.ok) << imported.error.toString().toStdString();
        const GraphicList graphics = leafGraphics(*imported.document->portfolio()->models().front());
        ASSERT_EQ(graphics.size(), 1u);
        const QString name = VisioGraphicQueries::shapeName(*graphics.front());
        if (c.shape.isEmpty())
            EXPECT_TRUE(name == u"Bezier" || name.startsWith(QLatin1String("Visio Shape "))) << name.toStdString();
        else
            EXPECT_EQ(name, c.shape);
        EXPECT_EQ(VisioGraphicQueries::strokesApartFromFill(*graphics.front()), c.apart);
        EXPECT_NEAR(graphics.front()->bounds().width(), 144, 0.01);
    }
}

namespace {

/// Binary cells: a unit code and a number each.
QByteArray binaryCells(const std::vector<std::pair<quint8, double>> &cells)
{
    QByteArray bytes;
    for (const auto &[unit, value] : cells) {
        bytes.append(char(unit));
        bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
    }
    return bytes;
}

/// A binary text field of `unit` (a cell unit code) holding `value`, shown by picture `format`.
QByteArray binaryField(quint8 unit, double value, quint16 format)
{
    QByteArray field = QByteArray(7, '\0') + binaryCells({{unit, value}});
    field.resize(0x36, '\0');
    // The format's formula block: its length, kind 2, the format number, then 0x80 0xc2.
    QByteArray block = QByteArray::fromHex("0c000000000200000080c200");
    block[7] = char(format & 0xff);
    block[8] = char(format >> 8);
    return field + block;
}

/// A binary text: its header, then UTF-16 with U+FFFC where each field stands.
QByteArray binaryText(const QString &text)
{
    return QByteArray(8, '\0') + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

} // namespace

// A floor plan drawn in centimetres at 2.5 cm to 100 cm: a room's size fields show its own
// values in the drawing's units, the scale label the paper's and the drawing's units, and
// dates show as their pictures say, whether written as a day number or as a date, or by the
// picture their format's number names (a short date where no picture is known, in either
// form). The binary form keeps the scales' units and an instance's fields, text or none.
TEST(VisioImportTest, FieldsShowInTheUnitsOfTheirPage)
{
    ImportTestSupport::application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray rectangle = rectangleGeometry("1");
    const auto lengthField = [](int ix, const char *unit, double inches, const char *picture) {
        return "<Field IX='" + QByteArray::number(ix) + "'><Value Unit='" + unit + "'>" + QByteArray::number(inches, 'g', 15)
            + "</Value><Format>" + picture + "</Format><Type>2</Type></Field>";
    };
    const double roomWidth = 412 / 2.54, roomHeight = 394 / 2.54, pageScale = 2.5 / 2.54, drawingScale = 100 / 2.54;
    const QByteArray drawing =
        "<VisioDocument version='11.0'><Masters><Master ID='1' Name='Space'><Shapes><Shape ID='5'><XForm><Width>100</Width>"
        "<Height>100</Height></XForm>" + rectangle + "<Text>Office\n<fld IX='0'>w</fld> x <fld IX='1'>h</fld></Text>"
        + lengthField(0, "DL", 1, "0.0 u") + lengthField(1, "DL", 1, "0.0 u")
        + "</Shape></Shapes></Master></Masters><Pages><Page ID='0'><PageSheet><PageProps><PageWidth>340</PageWidth>"
          "<PageHeight>440</PageHeight><PageScale Unit='CM'>" + QByteArray::number(pageScale, 'g', 15)
        + "</PageScale><DrawingScale Unit='CM'>" + QByteArray::number(drawingScale, 'g', 15)
        + "</DrawingScale></PageProps></PageSheet><Shapes>"
          "<Shape ID='1' Master='1'><XForm><PinX>100</PinX><PinY>300</PinY><Width>162.2</Width><Height>155.1</Height>"
          "<LocPinX>81.1</LocPinX><LocPinY>77.55</LocPinY></XForm>"
        + lengthField(0, "DL", roomWidth, "0.0 u") + lengthField(1, "DL", roomHeight, "0.0 u") + "</Shape>"
          "<Shape ID='2'><XForm><PinX>200</PinX><PinY>100</PinY><Width>100</Width><Height>20</Height><LocPinX>50</LocPinX>"
          "<LocPinY>10</LocPinY></XForm>" + rectangle
        + lengthField(0, "DP", pageScale, "0.0 u") + lengthField(1, "DL", drawingScale, "0 u")
        + "<Field IX='2'><Value Unit='DATE'>37803</Value><Format>{{d MMMM yyyy}}</Format><Type>5</Type></Field>"
          "<Field IX='3'><Value Unit='DATE'>2003-07-01T18:30:00</Value><Format>{{h:mm tt}}</Format><Type>5</Type></Field>"
          "<Field IX='4'><Value Unit='DATE'>37803</Value><Format F='FIELDPICTURE(25)'/><Type>5</Type></Field>"
          "<Field IX='5'><Value Unit='DATE'>37803.25</Value><Format F='FIELDPICTURE(999)'/><Type>5</Type></Field>"
          "<Text>Scale <fld IX='0'/>:<fld IX='1'/>, <fld IX='2'/> <fld IX='3'/>; <fld IX='4'/>; <fld IX='5'/></Text></Shape>"
          "</Shapes></Page></Pages></VisioDocument>";
    const auto textsOf = [](const Imported &imported) {
        QStringList texts;
        if (imported.ok)
            for (const GraphicPtr &graphic : leafGraphics(*imported.document->portfolio()->models().front()))
                texts << VisioGraphicQueries::text(*graphic);
        return texts;
    };
    const Imported xml = importFile(writeFile(dir, QStringLiteral("plan.vdx"), drawing));
    ASSERT_TRUE(xml.ok) << xml.error.toString().toStdString();
    const QStringList xmlTexts = textsOf(xml);
    EXPECT_TRUE(xmlTexts.contains(QStringLiteral("Office\n412.0 cm x 394.0 cm"))) << xmlTexts.join(u'|').toStdString();
    EXPECT_TRUE(xmlTexts.contains(QStringLiteral("Scale 2.5 cm:100 cm, 1 July 2003 6:30 PM; July 1, 2003; 7/1/2003"))) << xmlTexts.join(u'|').toStdString();

    // The same plan's room and label in the binary form, page units by their codes: 63 the
    // paper's, 64 the drawing's, 69 centimetres. A room without text of its own keeps its fields.
    constexpr quint8 PaperUnits = 63, DrawingUnits = 64, Centimetres = 69, Date = 40;
    constexpr quint16 OneDecimal = 5, NoDecimals = 3, UnknownFormat = 999;
    constexpr quint32 PageSheetChunk = 0x46, PagePropsChunk = 0x92, TextChunk = 0x0e, TextFieldChunk = 0xa1;
    const QString marker(QChar(0xFFFC));
    VisioTest::BinaryDrawing binary;
    binary.chunk(PageSheetChunk, 0, 1, QByteArray(4, '\0'))
        .chunk(PagePropsChunk, 0, 3, binaryCells({{65, 340}, {65, 440}, {0, 0}, {0, 0}, {Centimetres, pageScale}, {Centimetres, drawingScale}}));
    binary.box(1, {100, 300}, {162.2, 155.1})
        .chunk(TextChunk, 0, 3, binaryText(QStringLiteral("Office\n") + marker + QStringLiteral(" x ") + marker))
        .chunk(TextFieldChunk, 1, 3, binaryField(DrawingUnits, roomWidth, OneDecimal))
        .chunk(TextFieldChunk, 2, 3, binaryField(DrawingUnits, roomHeight, OneDecimal));
    binary.box(2, {200, 100}, {100, 20})
        .chunk(TextChunk, 0, 3, binaryText(QStringLiteral("Scale ") + marker + QStringLiteral(":") + marker
                                           + QStringLiteral("; ") + marker))
        .chunk(TextFieldChunk, 1, 3, binaryField(PaperUnits, pageScale, OneDecimal))
        .chunk(TextFieldChunk, 2, 3, binaryField(DrawingUnits, drawingScale, NoDecimals))
        .chunk(TextFieldChunk, 3, 3, binaryField(Date, 37803.25, UnknownFormat));
    binary.box(3, {300, 300}, {50, 50}).chunk(TextFieldChunk, 1, 3, binaryField(DrawingUnits, 1, OneDecimal));

    VSDConverter converter;
    Error error;
    const XmlDocumentPtr converted = converter.convert(binary.stream(), {}, &error);
    ASSERT_TRUE(converted) << error.toString().toStdString();
    const QString vdx = QString::fromUtf8(vdxToBytes(converted.get()));
    EXPECT_TRUE(vdx.contains(QLatin1String("<PageScale Unit=\"CM\">"))) << vdx.toStdString();
    EXPECT_TRUE(vdx.contains(QLatin1String("<DrawingScale Unit=\"CM\">")));
    const QRegularExpression textless(QStringLiteral("<Shape ID=\"3\".*<Field IX=\"0\"><Value Unit=\"DL\">1</Value>"),
                                      QRegularExpression::DotMatchesEverythingOption);
    EXPECT_TRUE(textless.match(vdx).hasMatch()) << "the fields of a shape without text";

    const Imported fromBinary = importFile(writeFile(dir, QStringLiteral("plan.vsd"), binary.file()));
    ASSERT_TRUE(fromBinary.ok) << fromBinary.error.toString().toStdString();
    const QStringList binaryTexts = textsOf(fromBinary);
    EXPECT_TRUE(binaryTexts.contains(QStringLiteral("Office\n412.0 cm x 394.0 cm"))) << binaryTexts.join(u'|').toStdString();
    EXPECT_TRUE(binaryTexts.contains(QStringLiteral("Scale 2.5 cm:100 cm; 7/1/2003"))) << binaryTexts.join(u'|').toStdString();
}
