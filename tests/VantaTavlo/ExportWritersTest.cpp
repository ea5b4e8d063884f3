// The writers' files checked by outside tools and read back by our own importers: the HTML
// image map (tidy), the outliner package (xmllint, our outline import), the layered PSD
// (ImageMagick), the Visio drawing (xmllint, libvisio, our Visio import) and the PDF with its
// outline (qpdf).
#include "support/AppTestSupport.h"
#include "support/ExportFixture.h"

#include <VantaTavlo/Documents/ImportFilterRegistry.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Export/ExportPaginationView.h>
#include <VantaTavlo/Export/Writers/VTImageMapFilter.h>
#include <VantaTavlo/Export/Writers/VTTreelaneExportFilter.h>

#include <OutlineReader/Format/OutlineKeys.h>
#include <OutlineReader/Format/OutlineStyle.h>
#include <OutlineReader/Format/OutlineXMLTree.h>
#include <OutlineReader/Format/VTOutlinerXMLConverter.h>
#include <XML/VTVisioBinaryFilter.h>

#include <TavloShapes/Actions/DocumentJump.h>
#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Export/ExportType.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Layout/VTOutlineNode.h>
#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Text/RTFReader.h>
#include <TavloShapes/Text/TextAttributes.h>
#include <TavloShapes/TextStyles/VSNamedStyle.h>
#include <TavloShapes/TextStyles/VSStyleAttribute.h>
#include <TavloShapes/TextStyles/VSStyleContext.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFBundleRegistry.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QFont>
#include <QtGui/QFontInfo>
#include <QtGui/QImage>

#include <gtest/gtest.h>

using namespace AppTestSupport;
using ExportFixture::readAll;
using ExportFixture::run;

namespace {

// Looks the program up on the PATH by its bare name. Tests call this directly where an outside
// check is optional, and through REQUIRE_TOOL where the whole test depends on the tool.
bool have(const char *program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

// GTEST_SKIP returns from the function it stands in, so this has to be written straight into a
// test body that returns void. In a helper it would leave just the helper. Put it before any work
// that needs the tool, as nothing after it runs when the tool is absent.
#define REQUIRE_TOOL(program)                                                                                          \
    if (!have(program))                                                                                                \
    GTEST_SKIP() << program << " is not installed"

// Gathers the export and read-back helpers that the tests on the shared drawing use. The helpers
// report a failed export or import through EXPECT and then still return, because ASSERT cannot be
// used in a function that returns a value. Callers therefore check what they get before they go
// into it.
class ExportWritersTest : public ExportFixture::DrawingTest
{
protected:
    // Writes the fixture's document to the sandbox in the type's own format and returns the path
    // asked for, even when the write failed. For some types that path is a folder: the HTML image
    // map and the outline package are opened as folders by their tests.
    QString exportAs(ExportType type, const QString &name, VTExportAreaType area = VTExportAreaType::CurrentCanvas)
    {
        // Starts from the document's present settings and changes the area alone, so whatever a
        // test has set beforehand, such as artboards or the background switch, still holds for
        // this export. The area stays in the document afterwards, but each call sets it anew.
        VTExportSettings settings = document().exportSettings();
        settings.exportAreaType = area;
        document().setExportSettings(settings);
        const QString path = sandbox.path(name);
        Error error;
        EXPECT_TRUE(document().writeSafelyToURL(path, ExportTypes::typeIdentifier(type), SaveOperation::SaveTo, &error))
            << error.toString().toStdString();
        return path;
    }

    /// The top-level items (one a canvas) our outline import reads from an exported package.
    static PlistArray outlineCanvases(const QString &package)
    {
        // A failed conversion is reported here and gives an empty array, so callers assert the
        // size, or that it is not empty, before they index into it.
        Error error;
        const std::optional<PlistDictionary> outline = VTOutlinerXMLConverter::convertFile(package, &error);
        EXPECT_TRUE(outline) << error.toString().toStdString();
        if (!outline)
            return {};
        using namespace OutlineKeys;
        // The outline has one root item that stands for no canvas. Its children are the canvases,
        // in the order they were written.
        return (*outline)[QString::fromLatin1(TLOutlineRootItemKey)].toDictionary()[QString::fromLatin1(TLItemChildrenKey)].toArray();
    }
    // Column 0 of an item holds its title; the note is in column 1, which the outline test reads
    // with a lambda of its own.
    static QString itemTitle(const Plist &item) { return item[QString::fromLatin1(OutlineKeys::TLItemColumnsKey)].at(0).toString(); }
    static PlistArray itemChildren(const Plist &item) { return item[QString::fromLatin1(OutlineKeys::TLItemChildrenKey)].toArray(); }

    /// The document our Visio import makes of the drawing at `path`; null (with a failure) when it fails.
    static std::shared_ptr<GraphDocument> importVisio(const QString &path)
    {
        // The filter is told its file type before it reads. The type is looked up from the vdx
        // extension rather than from the path, so a drawing is read as Visio XML whatever its file
        // is called.
        VTVisioBinaryFilter filter;
        filter.setFileType(VFTypeRegistry::shared().identifierForExtension(QStringLiteral("vdx"), VFItemKind::File));
        Error error;
        std::shared_ptr<GraphDocument> imported = filter.makeDocumentFromLocation(QUrl::fromLocalFile(path), false, &error);
        EXPECT_TRUE(imported) << error.toString().toStdString();
        return imported;
    }
};

// HTML image map ---------------------------------------------------------------------------------

struct MapCanvas
{
    // A small document with two titled canvases for the image map tests, which need no file on
    // disk. The two canvas pointers do not own anything: they point into the portfolio of the
    // document beside them, so they are of use for as long as this object lives.
    VTTavloDocument document;
    VTModel *canvas = nullptr;
    VTModel *last = nullptr;

    // The order of the two canvases matters: a jump to the next canvas has a target from First and
    // none from Last, and the title Last is what the linked page's file name is made from.
    MapCanvas()
    {
        VFWithoutUndo(document.undoManager(), [&] {
            canvas = document.portfolio()->addModel();
            canvas->setSheetTitle(QStringLiteral("First"));
            last = document.portfolio()->addModel();
            last->setSheetTitle(QStringLiteral("Last"));
        });
    }

    // Puts the graphic on the first canvas unless another one is given, with the link set before
    // it is added. Without a link the graphic is added as it is, which is how the tests get one
    // that must yield no area. The graphic comes back so that a test can go on changing it.
    GraphicPtr add(const GraphicPtr &graphic, const std::optional<Link> &link, VTModel *on = nullptr)
    {
        VFWithoutUndo(document.undoManager(), [&] {
            if (link)
                graphic->setLink(std::make_shared<const Link>(*link));
            (on ? on : canvas)->addGraphic(graphic);
        });
        return graphic;
    }

    // Runs the image map filter over the graphics and returns just its area lines. The region is
    // the part of the canvas the image shows, and pixelsPerPoint turns canvas points into image
    // pixels.
    QStringList areas(const GraphicList &graphics, VTModel *on, const QRectF &region, double pixelsPerPoint,
                      double scale = 1.0) const
    {
        VTImageMapFilter filter;
        filter.setHTMLExtension(QStringLiteral("html"));
        filter.setImageArea(region, pixelsPerPoint);
        // The map's text opens with one line and closes with another, and these two are cut off.
        // Both must be there even for a map with no areas, since removeFirst and removeLast may
        // not be called on an empty list. Skipping empty parts keeps a final line break from
        // counting as the last line.
        QStringList lines = filter.imageMapString(graphics, *on, scale).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.removeFirst();
        lines.removeLast();
        return lines;
    }
};

const Link Web = Link::withURLString(QStringLiteral("https://example.com/"));

// Checks one graphic of each kind of area: a straight rectangle, a true circle, an oval and a
// turned rectangle. The last two cannot be said as rect or circle and have to come out as
// polygons.
TEST(ImageMapTest, AreasLieWhereTheImageShowsTheirGraphics)
{
    ensureApplication();
    MapCanvas map;
    // With the region starting at (10, 20) and 2 pixels a point, the left edge is (15 - 10) * 2 =
    // 10 and the top (25 - 20) * 2 = 10. The right edge is (45.7 - 10) * 2 = 71.4, written as 71,
    // and the bottom (35 - 20) * 2 = 30. The odd width is there to bring the rounding into play.
    const auto rectangle = map.add(ShapedGraphic::make(QRectF(15, 25, 30.7, 10)), Web);
    // A frame of 40 by 40 at (100, 100) gives the centre (120, 120) and the radius 20, which are
    // the three numbers expected below.
    const auto circle = map.add(ShapedGraphic::make(QRectF(100, 100, 40, 40), QStringLiteral("Circle")), Web);
    // One point taller than wide is enough to stop this being a circle, though it has the same
    // shape name as the one above. The filter must look at the frame and not at the name alone.
    const auto oval = map.add(ShapedGraphic::make(QRectF(100, 100, 40, 41), QStringLiteral("Circle")), Web);
    const auto turned = map.add(ShapedGraphic::make(QRectF(0, 0, 20, 10)), Web);
    VFWithoutUndo(map.document.undoManager(), [&] { turned->setRotation(90); });
    const auto unlinked = map.add(ShapedGraphic::make(QRectF(0, 0, 5, 5)), std::nullopt);

    // Each case is run by itself, so exactly one area line must come back. For the polygons the
    // expected text stops after the opening quote, which leaves their points open here.
    struct Case
    {
        GraphicPtr graphic;
        QRectF region;
        double pixelsPerPoint;
        QString expected; // the area line up to its href
    };
    const Case cases[] = {
        {rectangle, QRectF(10, 20, 500, 500), 2.0, QStringLiteral("\t<area shape=rect coords=\"10,10,71,30\"")},
        {circle, QRectF(0, 0, 500, 500), 1.0, QStringLiteral("\t<area shape=circle coords=\"120,120,20\"")},
        {oval, QRectF(0, 0, 500, 500), 1.0, QStringLiteral("\t<area shape=poly coords=\"")},
        {turned, QRectF(0, 0, 500, 500), 1.0, QStringLiteral("\t<area shape=poly coords=\"")},
    };
    for (const Case &c : cases) {
        const QStringList lines = map.areas({c.graphic}, map.canvas, c.region, c.pixelsPerPoint);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines.front().startsWith(c.expected)) << lines.front().toStdString();
        EXPECT_TRUE(lines.front().endsWith(QStringLiteral(" href=\"https://example.com/\">")));
    }
    // A turned rectangle is its four corners; the closing corner is not repeated.
    const QString turnedLine = map.areas({turned}, map.canvas, QRectF(0, 0, 500, 500), 1.0).front();
    EXPECT_EQ(turnedLine.section(QLatin1Char('"'), 1, 1).split(QLatin1Char(',')).size(), 10);
    EXPECT_TRUE(map.areas({unlinked}, map.canvas, QRectF(0, 0, 500, 500), 1.0).isEmpty());
    // No graphics at all must still give a complete, empty map, or the trimming in areas() would
    // have no lines to remove.
    EXPECT_TRUE(map.areas({}, map.canvas, QRectF(0, 0, 500, 500), 1.0).isEmpty());
}

// Covers what decides whether a graphic gets an area and where it leads: a group's link, a
// member's own link, a jump to another canvas, and the visibility of the layer.
TEST(ImageMapTest, GroupsLabelsLayersAndJumpsDecideTheLinks)
{
    ensureApplication();
    MapCanvas map;
    auto member = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    auto own = ShapedGraphic::make(QRectF(20, 0, 10, 10));
    own->setLink(std::make_shared<const Link>(Link::withURLString(QStringLiteral("https://own.example/"))));
    // The group carries a link, one member has none and the other has its own. The group becomes
    // one area for each member: the first takes the group's link, and the second keeps its own
    // instead of having it replaced.
    const auto group = map.add(std::make_shared<Group>(GraphicList {member, own}), Web);
    const QStringList groupAreas = map.areas({group}, map.canvas, QRectF(0, 0, 100, 100), 1.0);
    ASSERT_EQ(groupAreas.size(), 2);
    EXPECT_TRUE(groupAreas[0].contains(QStringLiteral("https://example.com/")));
    EXPECT_TRUE(groupAreas[1].contains(QStringLiteral("https://own.example/")));

    // The jump names no page, just the next canvas. From First that is Last, and its title with
    // the extension given to the filter makes Last.html.
    const auto next = map.add(ShapedGraphic::make(QRectF(0, 0, 10, 10)),
                              Link::withDocumentJump(DocumentJump::nextModelJumpWithRegion(CanvasJumpRegion::AsIs)));
    EXPECT_EQ(map.areas({next}, map.canvas, QRectF(0, 0, 100, 100), 1.0).size(), 1);
    EXPECT_TRUE(map.areas({next}, map.canvas, QRectF(0, 0, 100, 100), 1.0).front().contains(QStringLiteral("href=\"Last.html\"")));
    // The same jump on the last canvas leads nowhere, so the graphic gets no area rather than one
    // with an empty link.
    const auto nextOnLast = map.add(ShapedGraphic::make(QRectF(0, 0, 10, 10)),
                                    Link::withDocumentJump(DocumentJump::nextModelJumpWithRegion(CanvasJumpRegion::AsIs)),
                                    map.last);
    EXPECT_TRUE(map.areas({nextOnLast}, map.last, QRectF(0, 0, 100, 100), 1.0).isEmpty());

    // Hiding works on the whole layer, and any other graphic on it would lose its area too. That
    // is why this check comes after those that need their graphics to be seen.
    const auto hidden = map.add(ShapedGraphic::make(QRectF(0, 0, 10, 10)), Web);
    VFWithoutUndo(map.document.undoManager(), [&] { hidden->layer()->setVisible(false); });
    EXPECT_TRUE(map.areas({hidden}, map.canvas, QRectF(0, 0, 100, 100), 1.0).isEmpty());
}

TEST_F(ExportWritersTest, TheHTMLPageParsesAndHostileLinksStayInsideTheirAttribute)
{
    REQUIRE_TOOL("tidy");
    // This export makes a folder of the given name, with a page for each canvas inside. The canvas
    // is titled Plan A/B, and as a slash cannot stand in a file name, its page is called Plan
    // A:B.html.
    const QString folder = exportAs(ExportType::HTMLImageMap, QStringLiteral("map.html"));
    const QString page = folder + QStringLiteral("/Plan A:B.html");
    const QByteArray html = readAll(page);
    ASSERT_FALSE(html.isEmpty());
    // A whole document around the map, as a page would hold it.
    const QString wrapped = sandbox.path(QStringLiteral("page.html"));
    QFile file(wrapped);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The exported page is a fragment, the image and its map, without a head or body. On its own
    // tidy would complain about the missing parts, so it is set into a minimal page with a doctype
    // and a title first.
    file.write("<!DOCTYPE html>\n<html><head><title>Map</title></head><body>\n" + html + "</body></html>\n");
    file.close();
    const ExportFixture::Run check = run(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-e"), wrapped});
    EXPECT_LT(check.exitCode, 2) << check.errors.toStdString(); // 0 clean, 1 warnings only, 2 errors

    // The second run turns the page into XHTML so that an XML reader can go through it. Numeric
    // entities are asked for because the reader knows just XML's own five named ones, and an HTML
    // name such as nbsp would stop it with an error. Warnings are off here, as the first run has
    // judged the page already.
    const ExportFixture::Run xhtml = run(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-asxml"),
                                                                  QStringLiteral("--show-warnings"), QStringLiteral("no"),
                                                                  QStringLiteral("--numeric-entities"), QStringLiteral("yes"),
                                                                  wrapped});
    QXmlStreamReader reader(xhtml.output);
    // The reader gives attribute values with their entities resolved, so the hrefs collected here
    // are compared with a plain ampersand even though the page has to write it escaped.
    QStringList hrefs;
    int images = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"area")
            hrefs << reader.attributes().value(QStringLiteral("href")).toString();
        if (reader.isStartElement() && reader.name() == u"img")
            ++images;
    }
    // A stray quote or angle bracket that got out of its attribute would break the markup or shift
    // the counts below. The reader's error is looked at first, since after an error the lists hold
    // just what came before it.
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(images, 1);
    // The rectangle, the circle (to the other canvas's page) and the group's two members.
    EXPECT_EQ(hrefs.size(), 4) << hrefs.join(u' ').toStdString();
    // The space, the quotes and the angle brackets of the link arrive percent-encoded, so none of
    // them can close the attribute or open a tag. The ampersand between the query's parts keeps
    // its meaning and is not encoded.
    EXPECT_TRUE(hrefs.contains(QStringLiteral("https://example.com/a%20b?x=1&y=%222%22%3Cscript%3E")))
        << hrefs.join(u' ').toStdString();
    EXPECT_TRUE(hrefs.contains(QStringLiteral("Site.html")));
    // The group's link is written once for each of its two members, so it must be found twice.
    EXPECT_EQ(hrefs.count(QStringLiteral("https://example.com/group")), 2);
}

// Outliner XML -------------------------------------------------------------------------------

TEST_F(ExportWritersTest, TheOutlinePackageIsWellFormedAndOurImportReadsItBack)
{
    REQUIRE_TOOL("xmllint");
    // The whole document is exported, as the test needs both canvases as top-level items. The
    // package is a folder, and the outline itself is its contents.xml.
    const QString package = exportAs(ExportType::OutlinerXML, QStringLiteral("outline.xmlvoutline"), VTExportAreaType::EntireDocument);
    const QString contents = package + QStringLiteral("/contents.xml");
    const ExportFixture::Run lint = run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), contents});
    EXPECT_EQ(lint.exitCode, 0) << lint.errors.toStdString();

    const PlistArray canvases = outlineCanvases(package);
    ASSERT_EQ(canvases.size(), 2);
    using namespace OutlineKeys;
    auto title = itemTitle;
    // The title and the note are the first two columns of the same item.
    auto note = [](const Plist &item) { return item[QString::fromLatin1(TLItemColumnsKey)].at(1).toString(); };
    auto children = itemChildren;
    EXPECT_EQ(title(canvases.at(0)), QStringLiteral("Plan A/B"));
    EXPECT_EQ(title(canvases.at(1)), QStringLiteral("Site"));
    // The line leads from Start to End: End sits under Start, which keeps its note.
    const PlistArray plan = children(canvases.at(0));
    // The items of a canvas are searched by title instead of by position, so the test does not
    // depend on the order of the drawing's other graphics.
    const auto start = std::find_if(plan.begin(), plan.end(), [&](const Plist &item) { return title(item) == u"Start"; });
    ASSERT_NE(start, plan.end());
    EXPECT_EQ(note(*start), QStringLiteral("Note of start"));
    ASSERT_EQ(children(*start).size(), 1);
    EXPECT_EQ(title(children(*start).at(0)), QStringLiteral("End"));
    // The hostile text arrives without its control character, everything else kept.
    QString hostile = ExportFixture::hostileText();
    // XML 1.0 allows no control characters below the space except tab, line feed and carriage
    // return. Character 7 therefore cannot be written in any form, not even as an entity, and the
    // writer has to drop it.
    hostile.remove(QChar(7));
    EXPECT_TRUE(std::any_of(plan.begin(), plan.end(), [&](const Plist &item) { return title(item) == hostile; }));
}

// The document's named styles go out as the outline's named-style list, and an item's style
// inherits those its graphic's text cascades on: read back, the item's text looks as they say,
// through a named style inheriting another.
TEST_F(ExportWritersTest, TheOutlineCarriesTheNamedStylesItsTextsInherit)
{
    // Builds a chain of two steps: the text of Start cascades on Loud, and Loud on Heading. Loud
    // gives the colour, Heading the size and weight. If the export or import followed just the
    // first step, the colour would be right, but the size would not come back as 24.
    VFWithoutUndo(document().undoManager(), [&] {
        VSStyleContext &styles = document().portfolio()->styleContext();
        const VSNamedStylePtr heading = styles.addNamedStyle(QStringLiteral("Heading"));
        heading->setValue(24.0, VSStyleAttribute::fontSize(), false);
        heading->setValue(double(FontWeight::Bold), VSStyleAttribute::fontWeight(), false);
        const VSNamedStylePtr loud = styles.addNamedStyle(QStringLiteral("Loud"));
        loud->setValue(QColor(255, 0, 0), VSStyleAttribute::fontFillColor(), false);
        // An ASSERT inside this lambda leaves the lambda and not the test. The exported file would
        // then lack the style, and the checks further down would fail as well.
        ASSERT_TRUE(loud->setCascadeStyles({heading}));
        auto *start = dynamic_cast<SolidGraphic *>(drawing.linkedRectangle.get());
        ASSERT_TRUE(start);
        ASSERT_TRUE(start->textStyle()->setCascadeStyles({loud}));
        // A light run keeps its weight too.
        TextAttributes light;
        light.character.fontFamily = QStringLiteral("Helvetica");
        // Weight 300 is set on the run itself, so it must be written in the run's own style and
        // not be covered by the bold weight the text inherits.
        light.character.fontWeight = 300;
        AttributedString text(QStringLiteral("Start"), light);
        start->setTextContents(text);
    });
    const QString package = exportAs(ExportType::OutlinerXML, QStringLiteral("styled.xmlvoutline"), VTExportAreaType::EntireDocument);
    const QByteArray xml = readAll(package + QStringLiteral("/contents.xml"));
    // Both weights are looked for in the raw file, since the item's style read back below tells
    // about the inherited look and not about the single run. The two texts differ, which shows
    // that the named style and the run are each written with their own weight.
    EXPECT_TRUE(xml.contains("<value key=\"font-weight\">9.000000</value>")) << "the bold named style";
    EXPECT_TRUE(xml.contains("<value key=\"font-weight\">-3.333333</value>")) << "the light run";
    const PlistArray canvases = outlineCanvases(package);
    ASSERT_FALSE(canvases.empty());
    const PlistArray plan = itemChildren(canvases.at(0));
    const auto start = std::find_if(plan.begin(), plan.end(), [&](const Plist &item) { return itemTitle(item) == u"Start"; });
    ASSERT_NE(start, plan.end());
    // The first entry of the column styles belongs to the title column. It is the style after
    // inheritance, so it should show the size and weight of Heading together with the colour of
    // Loud.
    const PlistDictionary look = start->toDictionary().arrayValue(u"ColStyles").at(0).toDictionary();
    EXPECT_DOUBLE_EQ(look.stringValue(u"font-size").toDouble(), 24.0);
    // The weight was written as 9; the limit of 8.5 leaves room for a small loss when it is
    // converted on the way in.
    EXPECT_GT(look.stringValue(u"font-weight").toDouble(), 8.5);
    EXPECT_EQ(look.stringValue(u"font-fill"), QStringLiteral("1 0 0 1"));
}

// Goes the way a user would: from the exported package to an open document, with the import filter
// found by extension. The extension, the type registry and the plug-in must agree for this to
// work, and the first checks test the extension and the registry separately, so a failure shows
// where the chain breaks.
TEST_F(ExportWritersTest, AnExportedOutlineReopensThroughOpenByItsExtension)
{
    const QString package = exportAs(ExportType::OutlinerXML, QStringLiteral("Plans.xmlvoutline"), VTExportAreaType::EntireDocument);
    ASSERT_TRUE(QFileInfo(package).isDir());
    EXPECT_EQ(QFileInfo(package).suffix(), ExportTypes::preferredFileExtension(ExportType::OutlinerXML));
    // The package is a directory, so the type is looked up as a folder. The same extension asked
    // for as a file is another question to the registry.
    EXPECT_EQ(VFTypeRegistry::shared().identifierForExtension(QStringLiteral("xmlvoutline"), VFItemKind::Folder),
              ExportTypes::typeIdentifier(ExportType::OutlinerXML))
        << "the type registry names what the export writes";

    // Open, as the File menu does: the outline plug-in found by the package's extension.
    VFBundleRegistry bundles(VFTypeRegistry::shared());
    // VT_PLUGIN_DIR is a string fixed when the test is built. The order of these steps matters:
    // the path is added before the scan, and the scan comes before the filters are registered from
    // what it found.
    bundles.addSearchPath(QStringLiteral(VT_PLUGIN_DIR));
    bundles.scan();
    ImportFilterRegistry filters;
    filters.registerBundles(bundles);
    VTDocumentController controller;
    // The controller is given a pointer to the registry, so the registry must outlive it. Declared
    // earlier in this body, it is destroyed later.
    controller.setImportFilterRegistry(&filters);
    // Autosaving is sent into the sandbox, so opening the package leaves nothing behind in the
    // user's own folders.
    controller.setAutosaveFolder(sandbox.path(QStringLiteral("autosave")));
    Error error;
    const auto reopened = controller.openDocument(package, false, &error);
    ASSERT_TRUE(reopened) << error.toString().toStdString();
    QStringList texts;
    // The titles of the canvases were written as outline items, so after the import they are texts
    // of graphics like the others. All canvases are searched, and the test does not mind on which
    // one a text ends up.
    for (const VTModelPtr &canvas : reopened->portfolio()->models())
        for (const GraphicPtr &graphic : canvas->allGraphics())
            if (const auto *solid = dynamic_cast<const SolidGraphic *>(graphic.get()); solid && solid->textArea())
                texts << solid->textArea()->contents().text();
    for (const char *expected : {"Plan A/B", "Site", "Start", "End"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << " in " << texts.join(u'|').toStdString();
}

namespace {

/// The `p` of the text of the outline's first item, for a graphic of `text`.
std::unique_ptr<OutlineXMLNode> outlineOfText(const AttributedString &text, const OutlineXMLNode **paragraph)
{
    // The whole way from text to XML tree, without a file: a shape with the text is exported as a
    // single outline node and the bytes are parsed at once. The paragraph handed back points into
    // the tree that the result owns, so the caller has to keep the result for as long as it uses
    // the paragraph. If parsing fails, the paragraph is null.
    auto shape = std::make_shared<ShapedGraphic>(QRectF(0, 0, 100, 50));
    shape->setTextContents(text);
    const std::optional<QByteArray> xml = VTTreelaneExportFilter().dataForNodes({VTOutlineNode::withGraphic(shape)});
    EXPECT_TRUE(xml);
    Error error;
    std::unique_ptr<OutlineXMLNode> root = OutlineXMLTree::parse(xml.value_or(QByteArray()), {QStringLiteral("lit")}, &error);
    EXPECT_TRUE(root) << error.toString().toStdString();
    *paragraph = root ? root->firstChild(QStringLiteral("root"))
                            ->firstChild(QStringLiteral("item"))
                            ->firstChild(QStringLiteral("values"))
                            ->firstChild(QStringLiteral("text"))
                            ->firstChild(QStringLiteral("p"))
                      : nullptr;
    return root;
}

/// A plain white Helvetica run.
TextAttributes plainRun()
{
    // The tests depend on these very values: a run that looks like this must be written without a
    // style element. With another family or colour it would get a style, and the plain part of
    // each text would no longer be a proof that just real differences are written.
    TextAttributes plain;
    plain.character.fontFamily = QStringLiteral("Helvetica");
    plain.character.foregroundColor = QColor(255, 255, 255);
    return plain;
}

} // namespace

// A run's lines and shadow go into its style as the outline names them, and our outline
// import reads them back where it reads the run's font.
TEST(OutlineWriterTest, RunStylesCarryTheirLinesAndShadow)
{
    using namespace TextLineStyle;
    // One change to a run and the style values it must bring about. Just the listed keys are
    // compared, so a case may leave out values that another case already covers. An empty text
    // stands for a key that must not be there, as for the colour of an underline that is not
    // drawn.
    struct Case
    {
        const char *name;
        std::function<void(CharacterAttributes &)> edit;
        std::vector<std::pair<QString, QString>> values; // key, text (colours: "r g b a")
        bool readsBack;
    };
    // Colours are written as fractions of one: the shadow's alpha of 51 out of 255 becomes 0.2.
    // The shadow's offset of (2, 3) is expected as {2, -3}, because the outline counts y the other
    // way round. Where readsBack is false, the lines and the shadow are not compared after
    // reading.
    const std::vector<Case> cases = {
        {"double", [](CharacterAttributes &a) { a.underline = Double; }, {{"underline-style", "double"}}, true},
        {"single by word",
         [](CharacterAttributes &a) { a.underline = Single | ByWord; },
         {{"underline-style", "single"}, {"underline-affinity", "by word"}},
         true},
        {"thick dotted in a colour",
         [](CharacterAttributes &a) {
             a.underline = Thick | PatternDot;
             a.underlineColor = QColor(255, 0, 0);
         },
         {{"underline-style", "thick"}, {"underline-color", "1 0 0 1"}, {"underline-pattern", "dot"}},
         true},
        // Each pattern its own name: dash-dot is not written as a dot.
        {"dash dot",
         [](CharacterAttributes &a) { a.underline = Single | PatternDashDot; },
         {{"underline-style", "single"}, {"underline-pattern", "dash dot"}},
         true},
        {"dash dot dot",
         [](CharacterAttributes &a) { a.underline = Single | PatternDashDotDot; },
         {{"underline-pattern", "dash dot dot"}},
         true},
        {"strikethrough dashed in a colour, never by word",
         [](CharacterAttributes &a) {
             // The word-by-word bit is set here although the values expected for the strikethrough
             // have no entry for it. What is read back cannot equal what was set, which is why
             // this case does not ask for it.
             a.strikethrough = Double | PatternDash | ByWord;
             a.strikethroughColor = QColor(0, 0, 255);
         },
         {{"strikethrough-style", "double"}, {"strikethrough-color", "0 0 1 1"}, {"strikethrough-pattern", "dash"}},
         false},
        {"shadow",
         [](CharacterAttributes &a) { a.shadow = TextShadow {QColor(0, 0, 0, 51), QPointF(2, 3), 1.5}; },
         {{"shadow-color", "0 0 0 0.2"}, {"shadow-offset", "{2, -3}"}, {"shadow-radius", "1.500000"}},
         true},
        // Helvetica italic is another face than Helvetica: the run is not plain.
        {"italic", [](CharacterAttributes &a) { a.italic = true; }, {{"font-italic", "yes"}}, false},
        {"an underline colour alone keeps the style", [](CharacterAttributes &a) { a.underlineColor = QColor(0, 255, 0); },
         {{"font-family", "Helvetica"}, {"underline-color", ""}}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TextAttributes plain = plainRun();
        TextAttributes styled = plain;
        c.edit(styled.character);
        // A plain run stands before the changed one in the same paragraph. They must come out as
        // two children, so the style of the second can be told apart from anything the whole text
        // shares.
        AttributedString text(QStringLiteral("plain "), plain);
        text.append(QStringLiteral("styled"), styled);
        const OutlineXMLNode *paragraph = nullptr;
        const std::unique_ptr<OutlineXMLNode> root = outlineOfText(text, &paragraph);
        ASSERT_TRUE(paragraph);
        ASSERT_EQ(paragraph->children.size(), 2u);
        EXPECT_FALSE(paragraph->children[0]->firstChild(QStringLiteral("style"))) << "a plain run writes no style";
        const OutlineXMLNode *style = paragraph->children[1]->firstChild(QStringLiteral("style"));
        ASSERT_TRUE(style);
        // The style is read with the import's own code, so the writer's key names are checked
        // against the names that the import looks for.
        const PlistDictionary values = OutlineStyle::fromElement(*style)->propertyList();
        for (const auto &[key, value] : c.values)
            EXPECT_EQ(values.stringValue(key), value) << key.toStdString();

        const CharacterAttributes read = OutlineStyle::characterAttributes(values, plain.character);
        // Italic is compared in each case, also where the lines are not. It must come back for the
        // italic run and must not appear in any of the others.
        EXPECT_EQ(read.italic, styled.character.italic);
        if (c.readsBack) {
            EXPECT_EQ(read.underline, styled.character.underline);
            EXPECT_EQ(read.underlineColor, styled.character.underlineColor);
            EXPECT_EQ(read.strikethrough, styled.character.strikethrough);
            EXPECT_EQ(read.shadow, styled.character.shadow);
        }
    }
}

// A line of only a pattern, or only by word, is drawn single, and one with both the single and
// the thick bit thick: the outline names the line drawn, and reads back as that line, not none.
TEST(OutlineWriterTest, ALineReadsBackAsTheLineDrawn)
{
    using namespace TextLineStyle;
    // The line set on the run, the style name the file must carry, and the line that reading it
    // gives. The last differs from the first where several settings draw alike: Single with Thick
    // is drawn thick and comes back as Thick alone.
    struct Case
    {
        int underline;
        int strikethrough;
        const char *styleName;
        int underlineRead;
        int strikethroughRead;
    };
    // Each case sets either an underline or a strikethrough and leaves the other at zero. The loop
    // relies on this when it picks the key to look at.
    const Case cases[] = {
        {PatternDot, 0, "single", Single | PatternDot, 0},
        {ByWord, 0, "single", Single | ByWord, 0},
        {Single | Thick, 0, "thick", Thick, 0},
        {DoubleBits, 0, "single", Single, 0},
        {0, PatternDashDotDot, "single", 0, Single | PatternDashDotDot},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.underline ? c.underline : c.strikethrough);
        const TextAttributes plain = plainRun();
        TextAttributes styled = plain;
        styled.character.underline = c.underline;
        styled.character.strikethrough = c.strikethrough;
        const OutlineXMLNode *paragraph = nullptr;
        // The text is one run, so the paragraph's first child is the one with the style.
        const std::unique_ptr<OutlineXMLNode> root = outlineOfText(AttributedString(QStringLiteral("lined"), styled), &paragraph);
        ASSERT_TRUE(paragraph);
        const OutlineXMLNode *style = paragraph->children.at(0)->firstChild(QStringLiteral("style"));
        ASSERT_TRUE(style);
        const PlistDictionary values = OutlineStyle::fromElement(*style)->propertyList();
        EXPECT_EQ(values.stringValue(c.underline ? u"underline-style" : u"strikethrough-style"),
                  QString::fromLatin1(c.styleName));
        const CharacterAttributes read = OutlineStyle::characterAttributes(values, plain.character);
        // Both lines are compared, not just the one that was set. A strikethrough written under
        // the underline's key would show up here as a line where zero is expected.
        EXPECT_EQ(read.underline, c.underlineRead);
        EXPECT_EQ(read.strikethrough, c.strikethroughRead);
    }
}

// Text pasted from a table: the outline writes each row as one line, its cells separated by
// tabs; a cell's own runs and line breaks inside it stay as they are.
TEST(OutlineWriterTest, ATableRowIsOneLineOfTabSeparatedCells)
{
    AttributedString text;
    // Three rows, each for one difficulty: a bold part that ends inside a word, a line break
    // inside a cell, and an empty cell in the middle.
    ASSERT_TRUE(RTFReader::read(QByteArray("{\\rtf1 \\trowd\\cellx1000\\cellx2000\\intbl {\\b Na}me\\cell Value\\cell\\row"
                                           "\\trowd\\cellx1000\\cellx2000\\intbl A\\cell B\\line b\\cell\\row"
                                           "\\trowd\\cellx1\\cellx2\\cellx3\\intbl x\\cell \\cell z\\cell\\row}"),
                                &text));
    const OutlineXMLNode *paragraph = nullptr;
    const std::unique_ptr<OutlineXMLNode> root = outlineOfText(text, &paragraph);
    ASSERT_TRUE(paragraph);
    QStringList runs;
    for (const auto &run : paragraph->children)
        runs << run->firstChild(QStringLiteral("lit"))->firstChildText();
    // The bold start of the first cell makes the first run, and all the rest has one look and
    // makes the second. The empty cell still counts, so x and z are two tabs apart. The break
    // inside the cell stays a line break, which puts b on a line of its own.
    EXPECT_EQ(runs, QStringList({QStringLiteral("Na"), QStringLiteral("me\tValue\nA\tB\nb\nx\t\tz\n")}));
}

// SVG ----------------------------------------------------------------------------------------

TEST_F(ExportWritersTest, EachArtboardBecomesAnSVGOfItsOwnArea)
{
    VFWithoutUndo(document().undoManager(), [&] {
        // The two rectangles go onto an artboard layer, where each marks an area to export instead
        // of being a graphic to draw. Their graphic names become the names of the files.
        VTLayer *boards = drawing.plan->newArtboardLayer();
        auto wide = ShapedGraphic::make(QRectF(10, 10, 150, 80), QStringLiteral("Rectangle"));
        wide->setGraphicName(QStringLiteral("Wide"));
        auto tall = ShapedGraphic::make(QRectF(190, 20, 60, 120), QStringLiteral("Rectangle"));
        tall->setGraphicName(QStringLiteral("Tall"));
        drawing.plan->addGraphic(wide, boards);
        drawing.plan->addGraphic(tall, boards);
    });
    // Artboards are switched on in the document itself. The export helper copies these settings
    // and changes just the area, so the switch is still on when it writes.
    VTExportSettings settings = document().exportSettings();
    settings.setUseArtboards(true);
    document().setExportSettings(settings);
    const QString folder = exportAs(ExportType::SVG, QStringLiteral("boards.svg"));
    // Several files cannot go to the one path given. They are looked for in a folder of that very
    // name, or else in one without the extension.
    const QDir written(QFileInfo(folder).isDir() ? folder : sandbox.path(QStringLiteral("boards")));
    // The listing is sorted by name, which puts Tall before Wide whatever order they were written
    // in. It also shows that no further file, such as one for the whole canvas, was made.
    EXPECT_EQ(written.entryList(QDir::Files, QDir::Name), (QStringList {QStringLiteral("Tall.svg"), QStringLiteral("Wide.svg")}));
    for (const auto &[name, size] : {std::pair {"Wide.svg", QSizeF(150, 80)}, std::pair {"Tall.svg", QSizeF(60, 120)}}) {
        QXmlStreamReader xml(ExportFixture::readAll(written.filePath(QString::fromLatin1(name))));
        ASSERT_TRUE(xml.readNextStartElement()) << name;
        // A viewBox is four numbers, left, top, width and height, so the size is at 2 and 3. The
        // wide board of 150 by 80 must give just that, not the canvas's 400 by 300.
        const QStringList box = xml.attributes().value(QStringLiteral("viewBox")).toString().split(u' ');
        ASSERT_EQ(box.size(), 4) << name;
        EXPECT_NEAR(box[2].toDouble(), size.width(), 0.5) << name;
        EXPECT_NEAR(box[3].toDouble(), size.height(), 0.5) << name;
    }
}

// Layered PSD --------------------------------------------------------------------------------

TEST_F(ExportWritersTest, ThePhotoshopFileHasOneLayerPerVisibleLayerWithItsPixels)
{
    // The file is checked in three ways: its list of layers as ImageMagick sees it, the Unicode
    // name read from the bytes, and the pixels of each layer against a PNG of that layer alone.
    REQUIRE_TOOL("identify");
    const QString psd = exportAs(ExportType::PSD, QStringLiteral("layers.psd"));
    const ExportFixture::Run listed =
        run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%[label]|%w|%h\\n"), psd});
    ASSERT_EQ(listed.exitCode, 0) << listed.errors.toStdString();
    const QStringList lines = listed.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The composite, then the layers bottom-up as the format stores them.
    ASSERT_EQ(lines.size(), 4) << listed.output.toStdString();
    // The first image in the list is the flattened picture and has no label, so the line starts
    // with the separator.
    EXPECT_EQ(lines[0], QStringLiteral("|400|300"));
    EXPECT_EQ(lines[1], QStringLiteral("Background|400|300"));
    EXPECT_EQ(lines[2].section(QLatin1Char('|'), 1), QStringLiteral("400|300"));
    // The short name is Latin-1; the full name is the Unicode name of the layer record.
    EXPECT_EQ(lines[3], QStringLiteral("Top & \"Layer\" ??|400|300"));
    const QByteArray bytes = readAll(psd);
    // Each layer record has its Unicode name in a block that starts with 8BIM and luni. The layers
    // are stored bottom-up, so the last such block is the top layer's. The two marks take 8 bytes
    // and the block's length another 4, hence the 12 to skip.
    const qsizetype luni = bytes.lastIndexOf("8BIMluni");
    ASSERT_GT(luni, 0);
    const QByteArray unicode = bytes.mid(luni + 12);
    // The name starts with a four-byte count, highest byte first, followed by that many UTF-16
    // units of two bytes each. The count is of units and not of characters: the emoji at the end
    // takes two, which is also why the short name shows two question marks for it.
    const quint32 length = quint32(uchar(unicode[0])) << 24 | quint32(uchar(unicode[1])) << 16
                           | quint32(uchar(unicode[2])) << 8 | quint32(uchar(unicode[3]));
    QString name;
    for (quint32 i = 0; i < length; ++i)
        name.append(QChar(char16_t(uchar(unicode[4 + 2 * i]) << 8 | uchar(unicode[5 + 2 * i]))));
    EXPECT_EQ(name, QStringLiteral("Top & \"Layer\" \U0001F600"));

    // Each layer's pixels are those of a PNG of that layer alone.
    VTModel &plan = *drawing.plan;
    // The list runs from the top layer down, while the file runs from the bottom up, so index 0
    // here is the last image there.
    const std::vector<VTLayerPtr> layers = plan.combinedLayers();
    ASSERT_EQ(layers.size(), 2u);
    VTExportSettings settings = document().exportSettings();
    // The canvas background would lie beneath the layer in the PNG, whereas the PSD keeps it in a
    // layer of its own. Without it both pictures show the layer alone on a clear ground. The PSD
    // itself was written before this change.
    settings.drawTIFFBackground = false;
    document().setExportSettings(settings);
    for (size_t index = 0; index < layers.size(); ++index) {
        SCOPED_TRACE(index);
        // Shows one layer and hides the other, so the PNG holds just the layer that is compared in
        // this turn.
        VFWithoutUndo(document().undoManager(), [&] {
            for (size_t other = 0; other < layers.size(); ++other)
                layers[other]->setVisible(other == index);
        });
        const QString png = exportAs(ExportType::PNG, QStringLiteral("layer%1.png").arg(index));
        const QString fromPSD = sandbox.path(QStringLiteral("psd%1.png").arg(index));
        // The top layer is the last one in the file.
        const int position = 3 - int(index);
        // The number in brackets picks one image out of the file. With 0 for the composite and 1
        // for the background, layer index 0 is image 3 and layer index 1 is image 2.
        ASSERT_EQ(run(QStringLiteral("convert"), {psd + QStringLiteral("[%1]").arg(position), fromPSD}).exitCode, 0);
        const QImage ours = QImage(png).convertToFormat(QImage::Format_ARGB32);
        const QImage theirs = QImage(fromPSD).convertToFormat(QImage::Format_ARGB32);
        // The loop below reads both images at the same places, so a difference in size has to end
        // the test first.
        ASSERT_EQ(ours.size(), theirs.size());
        int differing = 0;
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x) {
                const QRgb a = ours.pixel(x, y);
                const QRgb b = theirs.pixel(x, y);
                // Up to 3 levels of difference are let through, as both ways of drawing and
                // storing round a little. Colours count just where alpha is above 16: in a nearly
                // clear pixel, rounding makes them meaningless. At alpha 10, for example, one step
                // of a premultiplied colour is about 25 levels of the plain one.
                if (std::abs(qAlpha(a) - qAlpha(b)) > 3
                    || (qAlpha(a) > 16 && (std::abs(qRed(a) - qRed(b)) > 3 || std::abs(qGreen(a) - qGreen(b)) > 3
                                           || std::abs(qBlue(a) - qBlue(b)) > 3)))
                    ++differing;
            }
        EXPECT_EQ(differing, 0);
    }
    // A clear canvas without a background image has no background layer to show.
    settings.drawTIFFBackground = true;
    // The background is allowed again and all layers are shown, so nothing but the clear fill can
    // be the reason for a missing background layer.
    document().setExportSettings(settings);
    VFWithoutUndo(document().undoManager(), [&] {
        for (const VTLayerPtr &layer : layers)
            layer->setVisible(true);
        const GraphicPtr background = drawing.plan->canvasBackgroundGraphic();
        // The fill is still set to draw, but its colour has an alpha of 0. The writer must look at
        // the colour too and not just at whether a fill is there.
        background->setFillStyle(background->fillStyle()->styleWithDraws(true)->styleWithColor(VTColor::srgb(1, 1, 1, 0)));
    });
    const ExportFixture::Run clear = run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%[label]|"),
                                                                      exportAs(ExportType::PSD, QStringLiteral("clear.psd"))});
    // The format prints one bar for each image, so three bars are the composite and the two
    // layers.
    EXPECT_EQ(clear.output.count(QLatin1Char('|')), 3) << clear.output.toStdString();
    EXPECT_FALSE(clear.output.contains(QLatin1String("Background"))) << clear.output.toStdString();
}

// Visio XML ----------------------------------------------------------------------------------

TEST_F(ExportWritersTest, TheVisioDrawingIsReadByLibvisioAndByOurImportWithItsConnectors)
{
    REQUIRE_TOOL("xmllint");
    const QString vdx = exportAs(ExportType::VisioXML, QStringLiteral("drawing.vdx"));
    const ExportFixture::Run lint = run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), vdx});
    EXPECT_EQ(lint.exitCode, 0) << lint.errors.toStdString();

    // The libvisio tools are optional here: without them the check by our own import still runs.
    // They matter as a reader that shares no code with the writer.
    if (have("vsd2text")) {
        const ExportFixture::Run text = run(QStringLiteral("vsd2text"), {vdx});
        EXPECT_EQ(text.exitCode, 0) << text.errors.toStdString();
        for (const QString &expected : {QStringLiteral("Start"), QStringLiteral("End"), QStringLiteral("goes to"),
                                        QStringLiteral("Plain text")})
            EXPECT_TRUE(text.output.contains(expected)) << expected.toStdString();
    }
    if (have("vsd2raw")) {
        const ExportFixture::Run raw = run(QStringLiteral("vsd2raw"), {vdx});
        EXPECT_EQ(raw.exitCode, 0) << raw.errors.toStdString();
        // vsd2raw prints the drawing calls libvisio makes, so the number of startPage calls is the
        // number of pages it found. The counts of paths and texts are lower bounds, since one
        // graphic may be drawn with several calls.
        EXPECT_EQ(raw.output.count(QStringLiteral("startPage")), 2);
        // Every shape of both pages and the line are drawn.
        const int shapes = int(drawing.plan->allGraphics().size() + drawing.site->allGraphics().size());
        EXPECT_GE(raw.output.count(QStringLiteral("drawPath")), shapes) << raw.output.left(2000).toStdString();
        EXPECT_GE(raw.output.count(QStringLiteral("startTextObject")), 5);
    }


    const std::shared_ptr<GraphDocument> imported = importVisio(vdx);
    ASSERT_TRUE(imported);
    ASSERT_EQ(imported->portfolio()->models().size(), 2u);
    EXPECT_EQ(imported->portfolio()->models().at(0)->sheetTitle(), QStringLiteral("Plan A/B"));
    EXPECT_EQ(imported->portfolio()->models().at(1)->sheetTitle(), QStringLiteral("Site"));
    struct Counts
    {
        int shapes = 0;
        int images = 0;
        int groups = 0;
        QStringList texts;
    };
    // Sums up a canvas so that the original and the import can be compared without matching their
    // graphics one by one.
    auto count = [](const VTModel &canvas) {
        Counts counts;
        for (const GraphicPtr &graphic : canvas.allGraphics()) {
            if (dynamic_cast<const Group *>(graphic.get()))
                ++counts.groups;
            if (const auto *shape = dynamic_cast<const ShapedGraphic *>(graphic.get())) {
                // A line's label is a shaped graphic as well. It is left out of the shapes and
                // texts here, and the loop over the lines checks for it instead.
                if (shape->isLineLabel())
                    continue;
                ++counts.shapes;
                if (shape->image())
                    ++counts.images;
                if (!shape->textContents().isEmpty())
                    counts.texts << shape->textContents().plainText();
            }
        }
        // Sorted, because the import may bring the graphics in another order.
        counts.texts.sort();
        return counts;
    };
    const Counts before = count(*drawing.plan);
    const Counts after = count(*imported->portfolio()->models().at(0));
    EXPECT_EQ(after.shapes, before.shapes);
    EXPECT_EQ(after.images, 1);
    EXPECT_EQ(after.groups, 1);
    QString hostile = ExportFixture::hostileText();
    hostile.remove(QChar(7));
    QStringList expected = before.texts;
    // The import can give back just what the file could hold, so the text with the control
    // character is expected without it, and every other text unchanged.
    expected.replaceInStrings(ExportFixture::hostileText(), hostile);
    EXPECT_EQ(after.texts, expected);
    int glued = 0;
    int lines = 0;
    for (const GraphicPtr &graphic : imported->portfolio()->models().at(0)->allGraphics())
        if (const auto *line = dynamic_cast<const LineGraphic *>(graphic.get())) {
            ++lines;
            // Each end that is still connected adds one, so the single line with both ends glued
            // makes two.
            glued += (line->head().isConnected() ? 1 : 0) + (line->tail().isConnected() ? 1 : 0);
            ASSERT_EQ(line->labels().size(), 1u);
        }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(glued, 2);
}

TEST_F(ExportWritersTest, ALineGluedToAShapeWrittenWithItsTextApartStaysGlued)
{
    // A filled shape whose text does not wrap becomes the shape and a text shape after it.
    auto *start = dynamic_cast<SolidGraphic *>(drawing.linkedRectangle.get());
    ASSERT_TRUE(start);
    // Turning wrapping off is what makes the writer split this shape in two. The line's end must
    // then find the right one of the two.
    VFWithoutUndo(document().undoManager(), [&] { start->setAutoWrap(false); });
    const QString vdx = exportAs(ExportType::VisioXML, QStringLiteral("split.vdx"));
    const std::shared_ptr<GraphDocument> imported = importVisio(vdx);
    ASSERT_TRUE(imported);
    const GraphicList graphics = imported->portfolio()->models().at(0)->allGraphics();
    const auto line = std::find_if(graphics.begin(), graphics.end(),
                                   [](const GraphicPtr &g) { return dynamic_cast<const LineGraphic *>(g.get()); });
    ASSERT_NE(line, graphics.end());
    // The search has already shown this to be a line, so the cast needs no check of its own.
    const auto *glued = static_cast<const LineGraphic *>(line->get());
    ASSERT_TRUE(glued->tail().isConnected());
    ASSERT_TRUE(glued->head().isConnected());
    // The tail is on the shape, not on its text.
    const auto *tail = dynamic_cast<const ShapedGraphic *>(glued->tail().target().get());
    ASSERT_TRUE(tail);
    EXPECT_TRUE(tail->textContents().isEmpty());
    EXPECT_TRUE(tail->fillStyle()->draws());
    // The text must not be lost on the way: it has to turn up in some shape of the canvas.
    EXPECT_TRUE(std::any_of(graphics.begin(), graphics.end(), [](const GraphicPtr &g) {
        const auto *shape = dynamic_cast<const ShapedGraphic *>(g.get());
        return shape && shape->textContents().plainText() == u"Start";
    }));
}

TEST_F(ExportWritersTest, LibvisioReadsLinesWithoutLabels)
{
    REQUIRE_TOOL("vsd2raw");
    VFWithoutUndo(document().undoManager(), [&] {
        // A line with no label and one end glued to the text graphic, so the file has a connector
        // without any text of its own. The end is set once the line is on the canvas beside its
        // target.
        auto bare = LineGraphic::make({QPointF(10, 280), QPointF(390, 280)});
        drawing.plan->addGraphic(bare);
        bare->setTail(VTConnection(drawing.text));
    });
    const QString vdx = exportAs(ExportType::VisioXML, QStringLiteral("bare.vdx"));
    const ExportFixture::Run raw = run(QStringLiteral("vsd2raw"), {vdx});
    EXPECT_EQ(raw.exitCode, 0);
    EXPECT_EQ(raw.output.count(QStringLiteral("startPage")), 2);
    // The count asks for at least one path for each graphic of this canvas, the new line included,
    // so a reader that stopped at the line would fall short.
    EXPECT_GE(raw.output.count(QStringLiteral("drawPath")), int(drawing.plan->allGraphics().size()));
}

// Pattern fills keep their pattern and both colours; texts are measured in the canvas's scale,
// default tab stops are left to the reader, and fonts carry their classification.
TEST_F(ExportWritersTest, TheVisioDrawingKeepsPatternsTabsScaleAndFontClasses)
{
    VFWithoutUndo(document().undoManager(), [&] {
        // With a scale of 2 every length in the file has to be twice the canvas's own. The checks
        // below carry that factor.
        drawing.plan->setScale(2.0);
        auto hatched = ShapedGraphic::make(QRectF(20, 200, 60, 40));
        hatched->setFillStyle(FillStyleElement::defaultElement()->styleWithColor(
            *VTColor::pattern(8, VTColor::redColor(), VTColor::srgb(0, 0, 1))));
        drawing.plan->addGraphic(hatched);
        auto tabbed = ShapedGraphic::make(QRectF(120, 200, 120, 40));
        TextAttributes attributes;
        attributes.character.fontFamily = QStringLiteral("DejaVu Sans");
        attributes.character.fontSize = 12;
        // The first paragraph is the four characters up to and including the line break, the
        // second the remaining three. These are the ranges given to setParagraphAttributes below.
        AttributedString text(QStringLiteral("a\tb\nc\td"), attributes);
        ParagraphAttributes custom = attributes.paragraph, usual = attributes.paragraph;
        // A stop at 100 is not on the default grid, while 28, 56 and 84 are just the multiples of
        // 28 that a reader puts in by itself. Just the first paragraph should therefore need stops
        // in the file.
        custom.tabStops = {100};
        usual.tabStops = {28, 56, 84};
        text.setParagraphAttributes(0, 4, custom);
        text.setParagraphAttributes(4, 3, usual);
        tabbed->setTextContents(text);
        drawing.plan->addGraphic(tabbed);
    });
    const QString vdx = exportAs(ExportType::VisioXML, QStringLiteral("cells.vdx"));
    QFile file(vdx);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    QStringList fillCells, tabPositions, defaultStops, sizes, panoses;
    QString element;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // The name is kept from the start tag so that the text that follows can be put down to
            // its cell. It stays set after the end tag, but what stands between cells is white
            // space, which is passed over.
            element = reader.name().toString();
            if (element == u"FaceName" && reader.attributes().value(QStringLiteral("Name")) == u"DejaVu Sans")
                panoses << reader.attributes().value(QStringLiteral("Panos")).toString();
        } else if (reader.isCharacters() && !reader.isWhitespace()) {
            const QString text = reader.text().toString();
            // The fill cells are kept in the order of the file, so that pattern, foreground and
            // background can be looked for as one run of neighbours. The two transparency cells
            // are left out, as they would stand between them.
            if (element.startsWith(QLatin1String("Fill")) && element != u"FillForegndTrans" && element != u"FillBkgndTrans")
                fillCells << element + QLatin1Char('=') + text;
            else if (element == u"Position")
                tabPositions << text;
            else if (element == u"DefaultTabStop")
                defaultStops << text;
            else if (element == u"Size")
                sizes << text;
        }
    }
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    // Pattern 8 of the model is the file's 9; red and blue are the colour table's 2 and 4.
    EXPECT_TRUE(fillCells.join(QLatin1Char(' ')).contains(QLatin1String("FillPattern=9 FillForegnd=2 FillBkgnd=4")))
        << fillCells.join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(tabPositions.size(), 1) << "only the stops that differ from the default ones";
    // The file counts in inches: 100 points at scale 2 are 200 / 72, about 2.778. The default
    // stops are 2 * 28 / 72, about 0.778, and the font size of 12 becomes 2 * 12 / 72, about
    // 0.333.
    EXPECT_NEAR(tabPositions.front().toDouble(), 2 * 100 / 72.0, 1e-4);
    ASSERT_FALSE(defaultStops.isEmpty());
    for (const QString &stop : defaultStops)
        EXPECT_NEAR(stop.toDouble(), 2 * 28 / 72.0, 1e-4);
    EXPECT_TRUE(std::any_of(sizes.begin(), sizes.end(), [](const QString &size) { return std::abs(size.toDouble() - 2 * 12 / 72.0) < 1e-4; }))
        << sizes.join(QLatin1Char(' ')).toStdString();
    // If the font is not installed, Qt silently takes another, and the classification in the file
    // says nothing about this one. A PANOSE classification has ten numbers.
    if (QFontInfo(QFont(QStringLiteral("DejaVu Sans"))).family() == u"DejaVu Sans") {
        ASSERT_EQ(panoses.size(), 1);
        EXPECT_EQ(panoses.front().split(QLatin1Char(' ')).size(), 10) << panoses.front().toStdString();
    }
}

namespace {

/// The frame corners of every graphic that is not a group, as drawn on the canvas.
std::vector<QPolygonF> drawnFrames(const GraphicList &graphics, const QTransform &outer = QTransform())
{
    std::vector<QPolygonF> frames;
    for (const GraphicPtr &graphic : graphics) {
        // Qt applies the left matrix first: the graphic's own transform, then that of the groups
        // around it. The other way round, members of a turned group would land in the wrong place.
        // For a group the product is handed down, so its members' frames come out in canvas
        // coordinates at any depth.
        const QTransform drawn = graphic->transform() * outer;
        if (const auto *group = dynamic_cast<const Group *>(graphic.get())) {
            const std::vector<QPolygonF> inner = drawnFrames(group->graphics(), drawn);
            frames.insert(frames.end(), inner.begin(), inner.end());
        } else {
            // A polygon made from a rectangle has five points, the first corner being repeated at
            // the end. That holds for all frames here, so their sizes can be compared.
            frames.push_back(drawn.map(QPolygonF(graphic->bounds())));
        }
    }
    return frames;
}

// Matches the corners in any order. The file may bring a frame back starting at another corner,
// and this is still the same frame on the canvas.
bool sameCorners(const QPolygonF &a, const QPolygonF &b, double tolerance)
{
    return a.size() == b.size() && std::all_of(a.begin(), a.end(), [&](const QPointF &p) {
        return std::any_of(b.begin(), b.end(), [&](const QPointF &q) { return QLineF(p, q).length() < tolerance; });
    });
}

} // namespace

// A turned group's members lie unturned in its frame; the file places them in that frame and
// turns the group once, so they come back where they were drawn.
TEST_F(ExportWritersTest, TurnedGroupsComeBackWhereTheyWereDrawn)
{
    auto plain = ShapedGraphic::make(QRectF(400, 40, 60, 30));
    auto turned = ShapedGraphic::make(QRectF(480, 60, 40, 40));
    // The group is made from unturned members, and the turns follow. The second member is drawn at
    // 15 + 30 = 45 degrees, the first at 30, so a turn that was applied twice or left out would
    // move them by far more than the tolerance.
    auto group = std::make_shared<Group>(GraphicList {plain, turned});
    VFWithoutUndo(document().undoManager(), [&] {
        turned->setRotation(15);
        group->setRotation(30);
        drawing.plan->addGraphic(group);
    });
    const std::vector<QPolygonF> before = drawnFrames({group});
    const QString vdx = exportAs(ExportType::VisioXML, QStringLiteral("turned.vdx"));

    const std::shared_ptr<GraphDocument> imported = importVisio(vdx);
    ASSERT_TRUE(imported);
    // Takes the top-level graphics, not all of them. The frames are found by walking down through
    // the groups, and a member taken by itself would lack its group's turn.
    const GraphicList graphics = imported->portfolio()->models().at(0)->graphics();
    const std::vector<QPolygonF> after = drawnFrames(graphics);
    for (const QPolygonF &frame : before)
        EXPECT_TRUE(std::any_of(after.begin(), after.end(), [&](const QPolygonF &p) { return sameCorners(frame, p, 0.05); }))
            << "a member of the turned group moved";
    EXPECT_TRUE(std::any_of(graphics.begin(), graphics.end(), [](const GraphicPtr &g) {
        // The positions alone could also be right if the group came back unturned with each member
        // turned. This makes sure that the turn is still the group's own.
        return dynamic_cast<const Group *>(g.get()) && std::abs(g->rotation() - 30) < 1e-3;
    })) << "the group keeps its turn";
}

// Typed tab stops and right indents reach the file, libvisio reads it, and our import gives
// back the same stops and line ends. A tail indent above zero ends lines that far from the
// leading edge, which the file says as an indent from the right.
TEST_F(ExportWritersTest, TheVisioDrawingKeepsTabTypesAndRightIndents)
{
    REQUIRE_TOOL("xmllint");
    // The line break at the end belongs to its paragraph, so the lengths of these texts are also
    // the paragraph ranges used below.
    const QString texts[] = {QStringLiteral("typed\tstops\tand\tindent\n"), QStringLiteral("typed\tdefault\n"),
                             QStringLiteral("from the leading edge")};
    ParagraphAttributes typed, defaultPlaces, leading;
    typed.appendTabStop(100, TabStopType::Right);
    typed.appendTabStop(150, TabStopType::Center);
    typed.appendTabStop(200, TabStopType::Decimal);
    // A tail indent below zero is measured back from the trailing edge, so lines end 18 points
    // before it. The third paragraph has the other kind: 80 points on from the leading edge.
    typed.tailIndent = -18;
    defaultPlaces.appendTabStop(28);
    // Both stops lie on default places, but this one is a right stop. The place alone would let
    // the writer leave it out, and then its type would be lost.
    defaultPlaces.appendTabStop(56, TabStopType::Right);
    leading.tailIndent = 80;
    const ParagraphAttributes paragraphs[] = {typed, defaultPlaces, leading};
    ShapedGraphicPtr tabbed = ShapedGraphic::make(QRectF(20, 300, 300, 120));
    VFWithoutUndo(document().undoManager(), [&] {
        TextAttributes attributes;
        attributes.character.fontSize = 12;
        AttributedString text(texts[0] + texts[1] + texts[2], attributes);
        int start = 0;
        for (int k = 0; k < 3; ++k) {
            ParagraphAttributes p = paragraphs[k];
            p.alignment = TextAlignment::Left;
            text.setParagraphAttributes(start, int(texts[k].size()), p);
            start += int(texts[k].size());
        }
        tabbed->setTextContents(text);
        drawing.plan->addGraphic(tabbed);
    });
    // The width the lines have to run in, taken once the text is set. It turns an indent from the
    // leading edge into one from the right, and back again.
    const double width = tabbed->textContainerRect().width();
    const QString vdx = exportAs(ExportType::VisioXML, QStringLiteral("tabs.vdx"));
    const ExportFixture::Run lint = run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), vdx});
    EXPECT_EQ(lint.exitCode, 0) << lint.errors.toStdString();
    if (have("vsd2text")) {
        const ExportFixture::Run text = run(QStringLiteral("vsd2text"), {vdx});
        EXPECT_TRUE(text.output.contains(QLatin1String("from the leading edge"))) << text.output.toStdString();
    }

    QFile file(vdx);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    // The cells of the shape whose text starts with "typed".
    QStringList alignments, rightIndents, shapeAlignments, shapeIndents;
    QString element;
    bool inText = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            element = reader.name().toString();
            // Marks that the reader is inside a shape's text, so that its words are not mistaken
            // for the value of a cell.
            inText = inText || element == u"Text";
            // Each shape starts with empty lists, so these hold the cells of the shape being read.
            // Once its text turns out to start with typed, they are copied, which works because
            // the cells come before the text.
            if (element == u"Shape")
                shapeAlignments.clear(), shapeIndents.clear();
        } else if (reader.isEndElement() && reader.name() == u"Text") {
            inText = false;
        } else if (reader.isCharacters() && !reader.isWhitespace()) {
            if (inText && reader.text().startsWith(QLatin1String("typed")))
                alignments = shapeAlignments, rightIndents = shapeIndents;
            else if (element == u"Alignment")
                shapeAlignments << reader.text().toString();
            else if (element == u"IndRight")
                shapeIndents << reader.text().toString();
        }
    }
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    // The numbers stand for the kind of stop: 0 left, 1 centre, 2 right and 3 decimal. The first
    // paragraph gives right, centre and decimal, the second left and right. The third has no stops
    // and adds nothing.
    EXPECT_EQ(alignments, (QStringList {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("0"),
                                        QStringLiteral("2")}))
        << "a right stop at a default place still needs its tab section";
    std::vector<double> indents;
    for (const QString &value : rightIndents)
        indents.push_back(value.toDouble() * 72);
    // Both lists are sorted, so the order in which the file gives the paragraphs' indents does not
    // matter.
    std::sort(indents.begin(), indents.end());
    const std::vector<double> expected = [&] {
        // -18 becomes an indent of 18 from the right, no indent stays 0, and 80 from the leading
        // edge becomes the rest of the width, width - 80.
        std::vector<double> v {18, 0, width - 80};
        std::sort(v.begin(), v.end());
        return v;
    }();
    // Checked before the loop, which reads three values from both lists.
    ASSERT_EQ(indents.size(), 3u);
    for (size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(indents[k], expected[k], 1e-3);

    const std::shared_ptr<GraphDocument> imported = importVisio(vdx);
    ASSERT_TRUE(imported);
    const ShapedGraphic *back = nullptr;
    for (const GraphicPtr &graphic : imported->portfolio()->models().at(0)->allGraphics())
        if (const auto *shape = dynamic_cast<const ShapedGraphic *>(graphic.get()))
            if (shape->textContents().plainText().startsWith(QLatin1String("typed")))
                back = shape;
    ASSERT_TRUE(back);
    const AttributedString &text = back->textContents();
    // Steps through the paragraphs by the lengths of the texts sent, so start is the first
    // character of paragraph k.
    for (int k = 0, start = 0; k < 3; start += int(texts[k].size()), ++k) {
        SCOPED_TRACE(k);
        const ParagraphAttributes p = text.paragraphAttributesAt(start);
        ASSERT_EQ(p.tabStops.size(), paragraphs[k].tabStops.size()) << "a paragraph without stops takes none from the one before";
        for (qsizetype stop = 0; stop < p.tabStops.size(); ++stop) {
            EXPECT_NEAR(p.tabStops[stop], paragraphs[k].tabStops[stop], 1e-3);
            EXPECT_EQ(p.tabStopType(stop), paragraphs[k].tabStopType(stop));
        }
        // The file knows just an indent from the right, so the 80 comes back as 80 - width. The
        // two are not equal as numbers but mean the same line end, width + (80 - width) = 80, and
        // that end is what is compared. A tail indent of 0 ends lines at the full width.
        const double lineEnd = p.tailIndent > 0 ? p.tailIndent : width + p.tailIndent;
        const double sent = paragraphs[k].tailIndent > 0 ? paragraphs[k].tailIndent : width + paragraphs[k].tailIndent;
        EXPECT_NEAR(lineEnd, sent, 0.01);
    }
}

TEST_F(ExportWritersTest, HostileNamesKeepTheVisioDrawingWellFormed)
{
    REQUIRE_TOOL("xmllint");
    VFWithoutUndo(document().undoManager(), [&] {
        drawing.plan->setSheetTitle(ExportFixture::hostileText());
        // A title of nothing but spaces is well-formed in XML but empty as a name, so it is tried
        // beside the hostile one.
        drawing.site->setSheetTitle(QStringLiteral("  "));
    });
    const QString vdx = exportAs(ExportType::VisioXML, QStringLiteral("hostile.vdx"));
    const ExportFixture::Run lint = run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), vdx});
    EXPECT_EQ(lint.exitCode, 0) << lint.errors.toStdString();
    QXmlStreamReader reader(readAll(vdx));
    QStringList names;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"Page")
            names << reader.attributes().value(QStringLiteral("NameU")).toString();
    }
    ASSERT_FALSE(reader.hasError());
    QString expected = ExportFixture::hostileText();
    expected.remove(QChar(7));
    // The hostile title loses just its control character. The blank one comes out as two
    // characters of Unicode's private range, one for each space, so the page still has a name of
    // the same length.
    EXPECT_EQ(names, QStringList({expected, QString(2, QChar(0xE020))}));
}

// PDF ----------------------------------------------------------------------------------------

TEST_F(ExportWritersTest, ThePDFOfEveryCanvasHasAnOutlineItemPerPageAndItsLinks)
{
    // qpdf is used in two ways: its check judges the file's structure, and its JSON gives the
    // outline and the pages as data.
    REQUIRE_TOOL("qpdf");
    const QString pdf = exportAs(ExportType::PDF, QStringLiteral("all.pdf"), VTExportAreaType::EntireDocument);
    // An exit code of 0 means neither errors nor warnings, as qpdf has a code of its own for
    // warnings. This is stricter than the check of the HTML page, which lets warnings pass.
    const ExportFixture::Run check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString() << check.errors.toStdString();
    const ExportFixture::Run json = run(QStringLiteral("qpdf"), {QStringLiteral("--json"), pdf});
    ASSERT_EQ(json.exitCode, 0);
    const QJsonObject root = QJsonDocument::fromJson(json.output.toUtf8()).object();
    const QJsonArray outlines = root.value(QStringLiteral("outlines")).toArray();
    ASSERT_EQ(outlines.size(), 2);
    EXPECT_EQ(outlines.at(0).toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Plan A/B"));
    EXPECT_EQ(outlines.at(1).toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Site"));
    const QJsonArray pages = root.value(QStringLiteral("pages")).toArray();
    ASSERT_EQ(pages.size(), 2);
    // The page number counts from 1, so the item for Site must lead to the second page.
    EXPECT_EQ(outlines.at(1).toObject().value(QStringLiteral("destpageposfrom1")).toInt(), 2);
    // The rectangle, the circle's jump and the group link; the page boxes are the canvases.
    const ExportFixture::Run info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-box"), QStringLiteral("-f"),
                                                                    QStringLiteral("1"), QStringLiteral("-l"),
                                                                    QStringLiteral("2"), pdf});
    // The boxes are in points, with no margin added: page 1 has the 400 by 300 of the first canvas
    // and page 2 the 300 by 200 of the second.
    EXPECT_TRUE(info.output.contains(QRegularExpression(QStringLiteral("Page +1 MediaBox: +0\\.00 +0\\.00 +400\\.00 +300\\.00"))))
        << info.output.toStdString();
    EXPECT_TRUE(info.output.contains(QRegularExpression(QStringLiteral("Page +2 MediaBox: +0\\.00 +0\\.00 +300\\.00 +200\\.00"))));
    const QByteArray bytes = readAll(pdf);
    // Counts the links in the raw bytes. This works as long as the annotations are written as
    // plain objects, not inside compressed streams, where the text could not be found.
    EXPECT_EQ(bytes.count("/Subtype /Link"), 3);
}

// Pages laid side by side print one per sheet, each at the sheet's origin and clipped to it.
TEST_F(ExportWritersTest, PaginatedViewsPrintAPagePerViewIntoAFile)
{
    REQUIRE_TOOL("pdfinfo");
    REQUIRE_TOOL("pdftoppm");
    // The test first checks the layout as numbers, then prints it and looks at single pixels of
    // the two sheets.
    ExportPaginationView pages;
    for (const auto &[size, color] : {std::pair {QSizeF(100, 40), QColor(Qt::red)}, std::pair {QSizeF(50.5, 60.2), QColor(Qt::blue)}}) {
        // The view's own rectangle starts at (7, 9) and not at zero. Neither the layout nor the
        // print may carry that offset along.
        auto page = std::make_shared<RenderingView>(QRectF(QPointF(7, 9), size), RenderItems {});
        page->setBackgroundColor(color);
        page->setDrawBackground(true);
        pages.addSubview(page);
    }
    // Sets the pages side by side; the rectangles and the frame are asked for after this.
    pages.tile();
    // The height is that of the tallest page, 60.2 rounded up to 61. The first page is 40 high and
    // starts at 61 - 40 = 21. The second starts at 101, one point after the 100 of the first.
    EXPECT_EQ(pages.rectForPage(1), QRectF(0, 61 - 40, 100, 40));
    EXPECT_EQ(pages.rectForPage(2).left(), 101.0);
    EXPECT_EQ(pages.frame(), QRectF(0, 0, 153, 61)); // ceil(101 + 50.5) + 1 wide
    // The largest width and height are taken separately, here from two different pages, and are
    // not rounded.
    EXPECT_EQ(pages.largestViewSize(), QSizeF(100, 60.2));
    // Pages count from 1, and a number outside the range gives a null rectangle.
    EXPECT_TRUE(pages.rectForPage(0).isNull());
    EXPECT_TRUE(pages.rectForPage(3).isNull());
    EXPECT_EQ(pages.knowsPageRange(), std::make_pair(1, 2));

    // Two ways to fail without a file: no path at all, and a path whose folder does not exist.
    // Printing reports this by returning false and does not make the folder.
    EXPECT_FALSE(ExportPrinting::printViewToFile(pages, std::nullopt, QSizeF(120, 80)));
    EXPECT_FALSE(ExportPrinting::printViewToFile(pages, sandbox.path(QStringLiteral("missing/folder/p.pdf")), QSizeF(120, 80)));
    const QString pdf = sandbox.path(QStringLiteral("pages.pdf"));
    ASSERT_TRUE(ExportPrinting::printViewToFile(pages, pdf, QSizeF(120, 80)));
    const ExportFixture::Run info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.output.contains(QRegularExpression(QStringLiteral("Pages: +2")))) << info.output.toStdString();
    EXPECT_TRUE(info.output.contains(QRegularExpression(QStringLiteral("Page size: +120 x 80 pts"))));
    const auto sheet = [&](int number) {
        const QString n = QString::number(number);
        const QString out = sandbox.path(QStringLiteral("sheet-%1").arg(n));
        // At 72 dots an inch one pixel is one point, so the places checked below can be read as
        // points on the sheet. With singlefile the tool adds no page number, and the picture's
        // name is just the given one with .png.
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), n, QStringLiteral("-l"), n,
                                        QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, out});
        return QImage(out + QStringLiteral(".png"));
    };
    const QImage first = sheet(1), second = sheet(2);
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(first.pixelColor(50, 20).rgb(), QColor(Qt::red).rgb());
    // The sheet is wider than the page, and in the layout the blue page starts at 101. If the
    // print were not clipped to its own page, blue would show at 110.
    EXPECT_EQ(first.pixelColor(110, 20).rgb(), QColor(Qt::white).rgb());
    // Below the 40 points of the first page the sheet must be bare. Together with the red point
    // above, this shows that the page sits at the top of the sheet and is not moved down as it is
    // in the layout.
    EXPECT_EQ(first.pixelColor(50, 60).rgb(), QColor(Qt::white).rgb());
    // The second page has to start at the left edge of its own sheet. Had it kept its place at
    // 101, this point would be white and the blue would begin near the right edge.
    EXPECT_EQ(second.pixelColor(25, 30).rgb(), QColor(Qt::blue).rgb());
    EXPECT_EQ(second.pixelColor(80, 30).rgb(), QColor(Qt::white).rgb());
}

} // namespace
