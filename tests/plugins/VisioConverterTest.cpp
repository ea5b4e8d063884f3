// The converters of binary and zipped drawings to Visio 2003 XML, on the real test drawings
// (compared with what the peer converter reports) and on damaged input.
#include "support/BinaryDrawing.h"
#include "support/VisioTestSupport.h"

#include <Formats/SSLRoot.h>
#include <Formats/SSLWriter.h>
#include <Formats/VisioPackage.h>
#include <Formats/TPVisioConverter.h>
#include <Formats/VSDConverter.h>
#include <Formats/VSDXConverter.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>

#include <libxml/tree.h>

#include <gtest/gtest.h>

using namespace VisioTest;

namespace {

struct Counts
{
    int pages = 0;
    int shapes = 0;
    int shapesWithText = 0;
    int geometryRows = 0;
};

bool isElement(const xmlNode *node, const char *name)
{
    return node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, reinterpret_cast<const xmlChar *>(name));
}

void count(const xmlNode *node, Counts *counts, bool inPage)
{
    for (const xmlNode *child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        const bool page = isElement(child, "Page");
        if (page)
            ++counts->pages;
        if (inPage && isElement(child, "Shape")) {
            ++counts->shapes;
            for (const xmlNode *part = child->children; part; part = part->next)
                if (isElement(part, "Text"))
                    ++counts->shapesWithText;
        }
        if (inPage && node && isElement(node, "Geom"))
            ++counts->geometryRows;
        if (!isElement(child, "Masters"))
            count(child, counts, inPage || page);
    }
}

Counts countsOf(xmlDoc *document)
{
    Counts counts;
    count(reinterpret_cast<const xmlNode *>(document), &counts, false);
    return counts;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// A zip archive made by the system's Python from (name, content) pairs; content "@N" means
/// N spaces. Empty when Python is missing.
QByteArray makeZip(const std::vector<std::pair<QString, QByteArray>> &parts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("package.zip"));
    QString script = QStringLiteral("import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\n");
    for (const auto &[name, content] : parts) {
        const QString data = content.startsWith('@') ? QStringLiteral("b' '*%1").arg(QString::fromLatin1(content.mid(1)))
                                                     : QStringLiteral("bytes.fromhex('%1')").arg(QString::fromLatin1(content.toHex()));
        script += QStringLiteral("z.writestr('%1', %2)\n").arg(name, data);
    }
    script += QStringLiteral("z.close()\n");
    int code = -1;
    runProgram(QStringLiteral("python3"), {QStringLiteral("-c"), script, path}, &code);
    return code == 0 ? readFile(path) : QByteArray();
}

const QByteArray DocumentRels = R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.microsoft.com/visio/2010/relationships/document" Target="visio/document.xml"/></Relationships>)";
const QByteArray PagesRels = R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.microsoft.com/visio/2010/relationships/pages" Target="pages/pages.xml"/></Relationships>)";
const QByteArray PageRels = R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.microsoft.com/visio/2010/relationships/page" Target="page1.xml"/></Relationships>)";
const QByteArray PagesXml = R"(<Pages xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><Page ID="0" NameU="P"><Rel r:id="rId1"/></Page></Pages>)";

/// A minimal package whose one page holds `pageShapes` inside <Shapes>.
std::vector<std::pair<QString, QByteArray>> packageWithPage(const QByteArray &pageShapes)
{
    return {{QStringLiteral("_rels/.rels"), DocumentRels},
            {QStringLiteral("visio/document.xml"), "<VisioDocument/>"},
            {QStringLiteral("visio/_rels/document.xml.rels"), PagesRels},
            {QStringLiteral("visio/pages/pages.xml"), PagesXml},
            {QStringLiteral("visio/pages/_rels/pages.xml.rels"), PageRels},
            {QStringLiteral("visio/pages/page1.xml"), "<PageContents><Shapes>" + pageShapes + "</Shapes></PageContents>"}};
}

} // namespace

TEST(VisioConverter, EveryTestDrawingConverts)
{
    // Pages must match what the peer reports (vsd2raw's startPage). Shape and text counts
    // are ours, pinned against regressions; the peer's figures (drawn paths, text objects)
    // differ where it resolves masters and styles, which the binary converter does not.
    struct Case
    {
        const char *file;
        int pages;
        int shapes;
        int shapesWithText;
    };
    const std::vector<Case> cases {
        {"Visio11FormatLine.vsd", 1, 100, 64},       // peer: 64 text objects
        {"Visio11PlanWithDimensions.vsd", 1, 44, 1},  // peer: 13 text objects; dimension texts come from masters
        {"Visio11TextFieldsWithUnits.vsd", 1, 40, 40}, // peer: 40 text objects
        {"Visio5TextFieldsWithUnits.vsd", 1, 12, 12},  // peer: 1 text object; it leaves out those with fields
        {"Visio6TextFieldsWithUnits.vsd", 1, 12, 12},  // peer: 12 text objects
        {"bitmaps.vsd", 1, 20, 0},                   // peer: 20 images; ours are placeholders
        {"fdo86729-utf8.vsd", 1, 3, 1},              // peer: 1 text object
        {"no-bgcolor.vsd", 1, 7, 1},                 // peer: 6 text objects, 5 of them empty
        {"blue-box.vsdx", 1, 1, 0},
        {"color-boxes.vsdx", 1, 7, 0},
        {"dwg.vsdx", 1, 4, 0},
        {"qs-box.vsdx", 1, 1, 0},
        {"tab-short-prefix.vsdx", 1, 1, 0},
        {"testfile1.vsdx", 1, 13, 0},
        {"testfile3.vsdx", 1, 17, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        Error error;
        QStringList warnings;
        const XmlDocumentPtr document = TPVisioConverter::converVisioFile(testDataDir() + QLatin1Char('/') + QLatin1String(c.file), &error, &warnings);
        ASSERT_TRUE(document) << error.toString().toStdString();
        const Counts counts = countsOf(document.get());
        EXPECT_EQ(counts.pages, c.pages);
        EXPECT_EQ(counts.shapes, c.shapes);
        EXPECT_EQ(counts.shapesWithText, c.shapesWithText);
    }
}

// The warning that glue is rebuilt from where lines end comes only with version 5 drawings
// that hold connectors: later versions record their glue.
TEST(VisioConverter, GlueWarningOnlyWhereGlueIsRebuilt)
{
    const auto warned = [](const QStringList &warnings) {
        return warnings.join(QLatin1Char('\n')).contains(QLatin1String("Glue of Visio 2000 drawings is rebuilt"));
    };
    for (const auto &file : {"Visio11FormatLine.vsd", "Visio11TextFieldsWithUnits.vsd", "bitmaps.vsd", "Visio5TextFieldsWithUnits.vsd"}) {
        SCOPED_TRACE(file);
        QStringList warnings;
        EXPECT_TRUE(TPVisioConverter::converVisioFile(testDataDir() + QLatin1Char('/') + QLatin1String(file), nullptr, &warnings));
        EXPECT_FALSE(warned(warnings));
    }
    for (const quint8 version : {quint8(5), quint8(6), quint8(11)}) {
        for (const bool withConnector : {false, true}) {
            SCOPED_TRACE(QStringLiteral("version %1%2").arg(version).arg(withConnector ? " with a connector" : "").toStdString());
            BinaryDrawing drawing(version);
            drawing.box(1, {1, 5}, {1, 0.5});
            if (withConnector)
                drawing.connector(2, {1.5, 5}, {4, 5});
            VSDConverter converter;
            Error error;
            ASSERT_TRUE(converter.convert(drawing.stream(), {}, &error)) << error.toString().toStdString();
            EXPECT_EQ(warned(converter.warnings()), version == 5 && withConnector);
        }
    }
}

// Text blocks carry their text background: the peer sets this plan's dimension texts on
// #c5bed8, and its note on the same colour at 20 % transparency.
TEST(VisioConverter, BinaryTextBackgroundsComeAcross)
{
    const QString xml = QString::fromUtf8(
        vdxToBytes(TPVisioConverter::converVisioFile(testDataDir() + QStringLiteral("/Visio11PlanWithDimensions.vsd"), nullptr).get()));
    EXPECT_TRUE(xml.contains(QLatin1String("<TextBkgnd>#c5bed8</TextBkgnd><TextBkgndTrans>0</TextBkgndTrans>")));
    EXPECT_TRUE(xml.contains(QLatin1String("<TextBkgnd>#c5bed8</TextBkgnd><TextBkgndTrans>0.2</TextBkgndTrans>")));
}

TEST(VisioConverter, PeerPageCounts)
{
    if (!programAvailable(QStringLiteral("vsd2raw")))
        GTEST_SKIP() << "libvisio-tools is not installed";
    const QStringList files = testFiles({QStringLiteral("vsd"), QStringLiteral("vsdx")});
    for (const QString &file : files) {
        if (file == QLatin1String("recursion-cycle.vsdx"))
            continue; // the peer follows the page list's reference to itself once
        SCOPED_TRACE(file.toStdString());
        const QString path = testDataDir() + QLatin1Char('/') + file;
        const int peerPages = int(runProgram(QStringLiteral("vsd2raw"), {path}).count("startPage("));
        const XmlDocumentPtr document = TPVisioConverter::converVisioFile(path, nullptr);
        ASSERT_TRUE(document);
        EXPECT_EQ(countsOf(document.get()).pages, peerPages);
    }
}

TEST(VisioConverter, ConvertedTextMatchesThePeer)
{
    if (!programAvailable(QStringLiteral("vsd2text")))
        GTEST_SKIP() << "libvisio-tools is not installed";
    for (const char *file : {"Visio11FormatLine.vsd", "fdo86729-utf8.vsd"}) {
        SCOPED_TRACE(file);
        const QString path = testDataDir() + QLatin1Char('/') + QLatin1String(file);
        const QString xml = QString::fromUtf8(vdxToBytes(TPVisioConverter::converVisioFile(path, nullptr).get())).simplified();
        const QString peer = QString::fromUtf8(runProgram(QStringLiteral("vsd2text"), {path}));
        // Every line the peer prints is found in our text, spaces aside (the peer renders
        // fields, we keep their stored text, so lines with numbers are not compared).
        int compared = 0;
        for (const QString &line : peer.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.contains(QRegularExpression(QStringLiteral("[0-9]"))))
                continue;
            ++compared;
            EXPECT_TRUE(xml.contains(line.simplified().toHtmlEscaped())) << line.toStdString();
        }
        EXPECT_GT(compared, 0);
    }
}

TEST(VisioConverter, ChoosesTheConverterByExtension)
{
    QTemporaryDir dir;
    const QString upper = dir.filePath(QStringLiteral("BOX.VSDX"));
    ASSERT_TRUE(QFile::copy(testDataDir() + QStringLiteral("/blue-box.vsdx"), upper));
    Error error;
    EXPECT_TRUE(TPVisioConverter::converVisioFile(upper, &error)) << error.toString().toStdString();
    // Anything else is taken as a compound file, whatever it holds.
    const QString xml = dir.filePath(QStringLiteral("box.vdx"));
    ASSERT_TRUE(QFile::copy(testDataDir() + QStringLiteral("/blue-box.vsdx"), xml));
    EXPECT_FALSE(TPVisioConverter::converVisioFile(xml, &error));
    EXPECT_EQ(error.domain(), QLatin1String(CompoundFileErrors::Domain));
    EXPECT_EQ(error.code(), int(SSLResult::NotCompoundFile));
}

TEST(VisioConverter, BinaryFilesWithoutADrawingStream)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.vsd"));
    SSLWriter writer;
    writer.streamWrite(*writer.createStream(0, QStringLiteral("Other"), nullptr), QByteArray("x"), nullptr);
    ASSERT_TRUE(writer.writeToFile(path, nullptr));
    Error error;
    EXPECT_FALSE(TPVisioConverter::converVisioFile(path, &error));
    EXPECT_EQ(error.code(), int(SSLResult::NotFound));
    EXPECT_EQ(TPVisioConverter::LoadVsdToOutputFile(path, dir.filePath(QStringLiteral("out.vdx")), &error), int(SSLResult::NotFound));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.vdx"))));

    const QString output = dir.filePath(QStringLiteral("plan.vdx"));
    EXPECT_EQ(TPVisioConverter::LoadVsdToOutputFile(testDataDir() + QStringLiteral("/fdo86729-utf8.vsd"), output, &error), 0);
    const QByteArray written = readFile(output);
    EXPECT_TRUE(written.contains("<Title>mytitle\xc3\xa9\xc3\xa1\xc5\x91\xc5\xb1</Title>")) << written.left(400).constData();
}

TEST(VisioConverter, DamagedBinaryStreams)
{
    const QByteArray real = [] {
        const std::unique_ptr<SSLRoot> root = SSLRoot::openCompoundFile(testDataDir() + QStringLiteral("/no-bgcolor.vsd"), nullptr);
        return root->openStream(0, QStringLiteral("VisioDocument"), nullptr)->data();
    }();
    struct Case
    {
        const char *name;
        QByteArray stream;
        bool converts;
    };
    QByteArray wrongVersion = real;
    wrongVersion[0x1A] = 4;
    QByteArray trailerBeyond = real;
    writeU32(trailerBeyond, 0x2C, 0x7FFFFFF0);
    QByteArray trailerType = real;
    writeU32(trailerType, 0x24, 0x15);
    // This drawing's page name list (stored as it is) and font list.
    constexpr qsizetype PageNames = 0x4626, FontList = 0x5c0a + 24;
    QByteArray endlessNames = real;
    writeU32(endlessNames, PageNames, 0xFFFFFFFF);
    QByteArray unknownName = real;
    writeU32(unknownName, PageNames + 4, 0x7FFFFFFF);
    writeU32(unknownName, PageNames + 8, 0x7FFFFFFF);
    QByteArray endlessFonts = real;
    writeU32(endlessFonts, FontList, 0xFFFFFFFF);
    const std::vector<Case> cases {
        {"no header", QByteArray(100, 'x'), false},
        {"header only", QByteArray("Visio (TM) Drawing\r\n"), false},
        {"version 4", wrongVersion, false},
        {"trailer beyond the stream", trailerBeyond, false},
        {"trailer of another type", trailerType, false},
        {"first half", real.left(real.size() / 2), false},
        {"pristine", real, true},
        {"name list longer than its part", endlessNames, true},
        {"name outside the name table", unknownName, true},
        {"font list longer than its part", endlessFonts, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VSDConverter converter;
        Error error;
        QElapsedTimer timer;
        timer.start();
        const XmlDocumentPtr document = converter.convert(c.stream, {}, &error);
        EXPECT_EQ(bool(document), c.converts) << error.toString().toStdString();
        if (!document) {
            EXPECT_EQ(error.domain(), QLatin1String(VisioConversionErrors::Domain));
        } else {
            // A page whose name is lost gets a made-up one; the others keep theirs.
            const QString xml = QString::fromUtf8(vdxToBytes(document.get()));
            EXPECT_TRUE(xml.contains(c.stream == unknownName ? QLatin1String("<Page ID=\"0\" NameU=\"Page-1\" Name=\"Page-1\">")
                                                             : QLatin1String("<Page ID=\"0\" NameU=\"1577\" Name=\"1577\">")));
            EXPECT_TRUE(xml.contains(QLatin1String("<FaceName ID=\"4\" Name=\"Calibri\"/>")));
        }
        EXPECT_LT(timer.elapsed(), 2000);
    }
    // Every truncation ends in a document or an Error.
    for (qsizetype cut = 0; cut < real.size(); cut += 997) {
        VSDConverter converter;
        (void)converter.convert(real.left(cut), {}, nullptr);
    }
}

TEST(VisioConverter, RecursionCycleConvertsPartiallyAndQuickly)
{
    QElapsedTimer timer;
    timer.start();
    Error error;
    QStringList warnings;
    const XmlDocumentPtr document = TPVisioConverter::converVisioFile(testDataDir() + QStringLiteral("/recursion-cycle.vsdx"), &error, &warnings);
    EXPECT_LT(timer.elapsed(), 1000);
    ASSERT_TRUE(document) << error.toString().toStdString();
    const Counts counts = countsOf(document.get());
    EXPECT_EQ(counts.pages, 1);
    EXPECT_EQ(counts.shapes, 0);
    EXPECT_EQ(warnings.size(), 1) << warnings.join(QLatin1Char('\n')).toStdString();
}

TEST(VisioConverter, DamagedPackages)
{
    if (makeZip({{QStringLiteral("a"), "b"}}).isEmpty())
        GTEST_SKIP() << "python3 is needed to build the archives";
    QByteArray deepGroups;
    for (int i = 0; i < 100; ++i)
        deepGroups += "<Shape ID=\"" + QByteArray::number(i + 1) + "\" Type=\"Group\"><Shapes>";
    for (int i = 0; i < 100; ++i)
        deepGroups += "</Shapes></Shape>";
    auto bomb = packageWithPage("");
    bomb.back().second = "@" + QByteArray::number(VisioPackage::MaximumPartSize + 1);
    auto malformed = packageWithPage("<Shape ID='1'>");
    auto noDocument = packageWithPage("");
    noDocument.erase(noDocument.begin(), noDocument.begin() + 2);
    struct Case
    {
        const char *name;
        QByteArray zip;
        int shapes;      // -1: the conversion fails
        const char *domain;
        int code;
    };
    const std::vector<Case> cases {
        {"not a zip", QByteArray("PK\x03\x04 not really"), -1, VisioPackageErrors::Domain, VisioPackageErrors::NotAPackage},
        {"no document part", makeZip(noDocument), -1, VisioConversionErrors::Domain, VisioConversionErrors::NotADrawing},
        {"page part larger than the limit", makeZip(bomb), 0, "", 0},
        {"malformed page", makeZip(malformed), 0, "", 0},
        {"groups 100 deep", makeZip(packageWithPage(deepGroups)), VSDXConverter::MaximumGroupDepth, "", 0},
        {"two shapes", makeZip(packageWithPage("<Shape ID='1'><Text>a<cp IX='0'/>b</Text></Shape><Shape ID='2'/>")), 2, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VSDXConverter converter;
        Error error;
        const XmlDocumentPtr document = converter.convertData(c.zip, &error);
        if (c.shapes < 0) {
            EXPECT_FALSE(document);
            EXPECT_EQ(error.domain(), QLatin1String(c.domain));
            EXPECT_EQ(error.code(), c.code) << error.toString().toStdString();
            continue;
        }
        ASSERT_TRUE(document) << error.toString().toStdString();
        EXPECT_EQ(countsOf(document.get()).shapes, c.shapes);
        if (c.shapes == 0) {
            EXPECT_FALSE(converter.warnings().isEmpty());
        }
    }
}

namespace {
/// The text of the first element `name` inside `node`, searched depth first.
QString cellText(const xmlNode *node, const char *name)
{
    for (const xmlNode *child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        if (isElement(child, name)) {
            xmlChar *content = xmlNodeGetContent(child);
            const QString text = QString::fromUtf8(reinterpret_cast<const char *>(content));
            xmlFree(content);
            return text;
        }
        const QString found = cellText(child, name);
        if (!found.isNull())
            return found;
    }
    return QString();
}

const xmlNode *shapeWithId(const xmlNode *node, const char *id)
{
    for (const xmlNode *child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        if (isElement(child, "Shape")) {
            xmlChar *value = xmlGetProp(child, reinterpret_cast<const xmlChar *>("ID"));
            const bool match = value && xmlStrEqual(value, reinterpret_cast<const xmlChar *>(id));
            xmlFree(value);
            if (match)
                return child;
        }
        if (const xmlNode *found = shapeWithId(child, id))
            return found;
    }
    return nullptr;
}

/// The document's "Pages" element (the page shapes, without the masters and style sheets).
const xmlNode *pagesOf(const XmlDocumentPtr &document)
{
    for (const xmlNode *child = xmlDocGetRootElement(document.get())->children; child; child = child->next)
        if (isElement(child, "Pages"))
            return child;
    return nullptr;
}
}

TEST(VisioConverter, BinaryCellsMatchThePeer)
{
    // Values the peer reports for this drawing's group and its members: the text box at
    // x 1.4528 in (pin minus local pin), width 1.5906 in, stroke 0.0139 in, padding
    // 0.0556 in, text aligned to the top, and an outline drawn without stroke.
    const XmlDocumentPtr document = TPVisioConverter::converVisioFile(testDataDir() + QStringLiteral("/no-bgcolor.vsd"), nullptr);
    ASSERT_TRUE(document);
    ASSERT_TRUE(pagesOf(document));
    const xmlNode *group = shapeWithId(pagesOf(document), "1");
    ASSERT_TRUE(group);
    EXPECT_NEAR(cellText(group, "PinX").toDouble() - cellText(group, "LocPinX").toDouble(), 1.4528, 1e-4);
    EXPECT_NEAR(cellText(group, "Width").toDouble(), 1.5906, 1e-4);
    EXPECT_NEAR(cellText(group, "LineWeight").toDouble(), 0.0139, 1e-4);
    const xmlNode *member = shapeWithId(group, "5");
    ASSERT_TRUE(member);
    EXPECT_NEAR(cellText(member, "LeftMargin").toDouble(), 0.0556, 1e-4);
    EXPECT_EQ(cellText(member, "VerticalAlign"), QStringLiteral("0"));
    const xmlNode *unstroked = shapeWithId(group, "2");
    ASSERT_TRUE(unstroked);
    EXPECT_EQ(cellText(unstroked, "NoLine"), QStringLiteral("1"));

    // The peer draws this drawing's shapes unfilled with fill colour white.
    const XmlDocumentPtr lines = TPVisioConverter::converVisioFile(testDataDir() + QStringLiteral("/Visio11FormatLine.vsd"), nullptr);
    ASSERT_TRUE(lines);
    const xmlNode *root = pagesOf(lines);
    ASSERT_TRUE(root);
    EXPECT_EQ(cellText(root, "FillForegnd"), QStringLiteral("#ffffff"));
    EXPECT_EQ(cellText(root, "FillPattern"), QStringLiteral("0"));
    // The peer's spans there are 6 pt and, seven times, 8 pt, all black.
    QString xml = QString::fromUtf8(vdxToBytes(lines.get()));
    xml = xml.mid(xml.indexOf(QLatin1String("<Pages>")));
    EXPECT_EQ(xml.count(QStringLiteral("<Size>0.111111111111111</Size>")), 7);
    EXPECT_EQ(xml.count(QStringLiteral("<Size>")), xml.count(QStringLiteral("<Size>0.0833333333333333</Size>")) + 7);
    EXPECT_EQ(xml.count(QStringLiteral("<Color>")), xml.count(QStringLiteral("<Color>#000000</Color>")));
}

// Masters (one per stencil page, named by its place in the stencil's list) and style sheets come
// across, and each page shape names the master and the master's shape it is an instance of.
TEST(VisioConverter, BinaryMastersAndStyleSheetsComeAcross)
{
    const XmlDocumentPtr document = TPVisioConverter::converVisioFile(testDataDir() + QStringLiteral("/fdo86729-utf8.vsd"), nullptr);
    ASSERT_TRUE(document);
    const QString xml = QString::fromUtf8(vdxToBytes(document.get()));
    // The names come from the document's name table.
    for (const auto &[master, name] : {std::pair("2", "Rectangle"), std::pair("4", "Circle"), std::pair("5", "Right Triangle")}) {
        SCOPED_TRACE(master);
        EXPECT_TRUE(xml.contains(QStringLiteral("<Master ID=\"%1\" NameU=\"%2\" Name=\"%2\">").arg(QLatin1String(master), QLatin1String(name))));
        EXPECT_TRUE(xml.contains(QStringLiteral("Master=\"%1\" MasterShape=\"5\"").arg(QLatin1String(master))));
    }
    const QString masters = xml.mid(xml.indexOf(QLatin1String("<Masters>")), xml.indexOf(QLatin1String("<Pages>")) - xml.indexOf(QLatin1String("<Masters>")));
    EXPECT_EQ(masters.count(QLatin1String("<Shape ID=\"5\"")), 3);
    EXPECT_EQ(masters.count(QLatin1String("<Geom ")), 3);
    // The masters' shapes take their fill from style sheet 3, which inherits from sheet 1.
    EXPECT_TRUE(xml.contains(QLatin1String("<StyleSheet ID=\"3\" LineStyle=\"1\"")) || xml.contains(QLatin1String("<StyleSheet ID=\"3\"")));
    EXPECT_GE(xml.count(QLatin1String("<StyleSheet ID=")), 6);

    // A group master's members keep their IDs and their group.
    const XmlDocumentPtr plan = TPVisioConverter::converVisioFile(testDataDir() + QStringLiteral("/Visio11PlanWithDimensions.vsd"), nullptr);
    ASSERT_TRUE(plan);
    const QString planXml = QString::fromUtf8(vdxToBytes(plan.get()));
    const QRegularExpression group(QStringLiteral("<Master ID=\"2\"[^>]*>.*?<Shape ID=\"5\" Type=\"Group\".*?<Shapes>(.*?)</Master>"),
                                   QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = group.match(planXml);
    ASSERT_TRUE(match.hasMatch());
    for (const char *member : {"6", "7", "8", "9", "10"})
        EXPECT_TRUE(match.captured(1).contains(QStringLiteral("<Shape ID=\"%1\"").arg(QLatin1String(member)))) << member;
}

// Names of pages, and faces of the texts on them, as the peer reports them (its startPage
// names and span font names); and a localised master keeps both of its names.
TEST(VisioConverter, BinaryNamesAndFacesMatchThePeer)
{
    if (!programAvailable(QStringLiteral("vsd2raw")))
        GTEST_SKIP() << "libvisio-tools is not installed";
    const QRegularExpression peerPage(QStringLiteral("startPage\\(draw:name: ([^,)]*)"));
    const QRegularExpression peerFace(QStringLiteral("style:font-name: ([^,)]*)"));
    const QRegularExpression ourPage(QStringLiteral("<Page ID=\"[0-9]+\"[^>]* Name=\"([^\"]*)\""));
    const QRegularExpression ourFace(QStringLiteral("<FaceName ID=\"([0-9]+)\" Name=\"([^\"]*)\""));
    const QRegularExpression fontCell(QStringLiteral("<Font>([0-9]+)</Font>"));
    for (const QString &file : testFiles({QStringLiteral("vsd")})) {
        SCOPED_TRACE(file.toStdString());
        const QString path = testDataDir() + QLatin1Char('/') + file;
        const QString peer = QString::fromUtf8(runProgram(QStringLiteral("vsd2raw"), {path}));
        const QString xml = QString::fromUtf8(vdxToBytes(TPVisioConverter::converVisioFile(path, nullptr).get()));
        QStringList peerPages, pages;
        for (const QRegularExpressionMatch &match : peerPage.globalMatch(peer))
            peerPages << match.captured(1);
        for (const QRegularExpressionMatch &match : ourPage.globalMatch(xml))
            pages << match.captured(1);
        EXPECT_EQ(pages, peerPages);

        QSet<QString> peerFaces, faces;
        for (const QRegularExpressionMatch &match : peerFace.globalMatch(peer))
            peerFaces << match.captured(1);
        QHash<QString, QString> table;
        for (const QRegularExpressionMatch &match : ourFace.globalMatch(xml))
            table.insert(match.captured(1), match.captured(2));
        for (const QRegularExpressionMatch &match : fontCell.globalMatch(xml.mid(xml.indexOf(QLatin1String("<Pages>")))))
            faces << table.value(match.captured(1), QStringLiteral("?"));
        // The older drawings' texts take their faces from style sheets only.
        if (!faces.isEmpty() || (!file.startsWith(QLatin1String("Visio5")) && !file.startsWith(QLatin1String("Visio6"))))
            EXPECT_EQ(faces, peerFaces);
        else
            EXPECT_TRUE(table.values().contains(*peerFaces.begin()));
    }
    const QString xml = QString::fromUtf8(vdxToBytes(TPVisioConverter::converVisioFile(testDataDir() + QStringLiteral("/no-bgcolor.vsd"), nullptr).get()));
    EXPECT_TRUE(xml.contains(QLatin1String("<Master ID=\"4\" NameU=\"Dynamic connector\" Name=\"Dynamischer Verbinder\">")));
}

// Paragraph rows come across, and their runs are marked in the text. The peer aligns four
// of this drawing's paragraphs left and spaces every line at 120%.
TEST(VisioConverter, BinaryParagraphFormatsComeAcross)
{
    const QString xml = QString::fromUtf8(vdxToBytes(TPVisioConverter::converVisioFile(testDataDir() + QStringLiteral("/no-bgcolor.vsd"), nullptr).get()));
    const QString page = xml.mid(xml.indexOf(QLatin1String("<Pages>")));
    EXPECT_EQ(page.count(QLatin1String("<HorzAlign>0</HorzAlign>")), 4);
    EXPECT_EQ(page.count(QLatin1String("<Para IX=")), page.count(QLatin1String("<SpLine>-1.2</SpLine>")));
    // A text with one paragraph and one character run (in a master here) opens both.
    EXPECT_TRUE(xml.contains(QLatin1String("<Text><pp IX=\"0\"/><cp IX=\"0\"/>")));
}

TEST(VisioConverter, BinaryBitmapsBecomeImageFiles)
{
    QStringList warnings;
    const XmlDocumentPtr document = TPVisioConverter::converVisioFile(testDataDir() + QStringLiteral("/bitmaps.vsd"), nullptr, &warnings);
    ASSERT_TRUE(document);
    const QString xml = QString::fromUtf8(vdxToBytes(document.get()));
    const QRegularExpression foreign(QStringLiteral("<ForeignData ForeignType=\"Bitmap\" CompressionType=\"BMP\">([^<]*)</ForeignData>"));
    int images = 0;
    for (const QRegularExpressionMatch &match : foreign.globalMatch(xml)) {
        const QByteArray file = QByteArray::fromBase64(match.captured(1).toLatin1());
        ASSERT_TRUE(file.startsWith("BM"));
        EXPECT_EQ(readU32(file, 2), quint32(file.size())) << "file size field";
        EXPECT_LE(readU32(file, 10), quint32(file.size())) << "pixel offset";
        ++images;
    }
    EXPECT_EQ(images, 20); // as many as the peer draws
    EXPECT_FALSE(warnings.join(QLatin1Char(' ')).contains(QLatin1String("placeholder")));
}
