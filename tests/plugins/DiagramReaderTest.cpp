// The Diagram2 import: symbols, vertices, lines and groups read from the drawing text, the
// colour list, stacking by layer number, and the documents it refuses.

#include "support/DiagramFixtures.h"
#include "support/ImportProbe.h"

#include <DiagramReader/Format/DiagramColorList.h>
#include <DiagramReader/Format/VTDiagramFilter.h>

#include <TavloShapes/Drawing/GraphicsPainter.h>
#include <TavloShapes/Drawing/VTDrawingViewProperties.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/VTLabelConnection.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Shapes/LineEnd.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <QtCore/QBuffer>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using namespace DiagramFixtures;
using namespace ImportTestSupport;

namespace {

ImportRun importDocument(const Document &document)
{
    // A new filter for each import, so no objects or colours carry over from an earlier document.
    VTDiagramFilter filter;
    return runImport(filter, document.path);
}

ImportRun importText(const QByteArray &text, const QByteArray &colors = standardColors())
{
    // The temporary document lives until the return expression is complete, so its folder can be
    // read during the whole import. A null colour array gives a document without a colour list.
    return importDocument(Document(text, colors));
}

std::shared_ptr<ShapedGraphic> shapedAt(const ImportRun &run, size_t index)
{
    const GraphicList graphics = run.graphics();
    // Null stands both for an index past the end and for a graphic of another type, so callers
    // assert the pointer before using it.
    return index < graphics.size() ? std::dynamic_pointer_cast<ShapedGraphic>(graphics[index]) : nullptr;
}

std::shared_ptr<LineGraphic> firstLine(const ImportRun &run)
{
    // Looks at the graphics placed directly on the canvas; a line that a group has taken is not
    // found here.
    for (const GraphicPtr &graphic : run.graphics())
        if (auto line = std::dynamic_pointer_cast<LineGraphic>(graphic))
            return line;
    return nullptr;
}

/// Draws the imported canvas and asks every graphic for its bounds, as a view would.
void drawCanvas(const ImportRun &run)
{
    // No pixel is compared. The point is that drawing and bounds get through graphics with few or
    // no points or members.
    QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    GraphicsPainter::drawModel(painter, *run.canvas(), VTDrawingViewProperties());
    for (const GraphicPtr &graphic : run.canvas()->allGraphics())
        (void)graphic->drawingBounds();
}

// An empty line ends an object. The layer number comes back as the uniqueID of the graphic, so
// tests tell these two apart as 1 and 2 wherever they end up in the list.
const QByteArray TwoSymbols = "symbol 1\n\tlocation 0 0\n\tsize 40 20\n\tlayer 1\n\n"
                              "symbol 2\n\tlocation 200 100\n\tsize 40 20\n\tlayer 2\n\n";

} // namespace

TEST(DiagramReader, SymbolAttributes)
{
    struct Case
    {
        const char *name;
        QByteArray attributes;
        std::function<void(const ShapedGraphic &)> check;
    };
    // Attributes are independent: one that cannot be used is dropped by itself, and several cases
    // put "framed" or "filled" behind it to show that reading goes on. In the text beyond ASCII
    // the literal is split before the "e", because "e" is a hex digit and would otherwise be taken
    // into the escape \x9f.
    const std::vector<Case> cases = {
        {"quoted shape name with its flip", "\tshape \"Vertical Triangle\"\n",
         [](const ShapedGraphic &g) {
             EXPECT_EQ(g.shape()->shapeName(), QStringLiteral("VerticalTriangle"));
             // The old name carries the flip: "Vertical Triangle" selects the shape
             // VerticalTriangle and turns it over.
             EXPECT_TRUE(g.isFlippedVertically());
             EXPECT_FALSE(g.isFlippedHorizontally());
         }},
        {"flip of the shape and flip attribute together", "\tshape \"Parallelogram\"\n\tflippedHorizontally\n",
         [](const ShapedGraphic &g) {
             EXPECT_EQ(g.shape()->shapeName(), QStringLiteral("Parallelogram"));
             // The flip that comes with the shape and the attribute do not cancel each other: two
             // requests to flip still leave it flipped.
             EXPECT_TRUE(g.isFlippedHorizontally());
         }},
        {"unknown shape keeps the rectangle", "\tshape \"Star\"\n",
         [](const ShapedGraphic &g) { EXPECT_EQ(g.shape()->shapeName(), QStringLiteral("Rectangle")); }},
        {"unquoted name matches nothing", "\tshape Circle\n",
         [](const ShapedGraphic &g) { EXPECT_EQ(g.shape()->shapeName(), QStringLiteral("Rectangle")); }},
        {"no flags: nothing drawn", "\tlocation 10 20\n",
         [](const ShapedGraphic &g) {
             // A missing flag counts as off, so an object without "framed", "filled" or "shadowed"
             // draws none of the three.
             EXPECT_FALSE(g.strokeStyle()->draws());
             EXPECT_FALSE(g.fillStyle()->draws());
             EXPECT_FALSE(g.shadowStyle()->draws());
             EXPECT_FALSE(g.isLocked());
         }},
        {"flags", "\tframed\n\tfilled\n\tshadowed\n\tlocked\n",
         [](const ShapedGraphic &g) {
             EXPECT_TRUE(g.strokeStyle()->draws());
             EXPECT_TRUE(g.fillStyle()->draws());
             EXPECT_TRUE(g.shadowStyle()->draws());
             EXPECT_TRUE(g.isLocked());
         }},
        {"bounds from location and size", "\tlocation 10 20\n\tsize 30 40\n\toriginalSize 1 1\n",
         [](const ShapedGraphic &g) { EXPECT_EQ(g.bounds(), QRectF(10, 20, 30, 40)); }},
        {"line width 0 reads as 0.5, rotation negated", "\tlineWidth 0\n\trotationAngle 90\n",
         [](const ShapedGraphic &g) {
             EXPECT_DOUBLE_EQ(g.strokeStyle()->lineWidth(), 0.5);
             // The sign is turned round and the angle is not brought into the range 0 to 360: 90
             // becomes -90, not 270.
             EXPECT_DOUBLE_EQ(g.rotation(), -90.0);
         }},
        {"colours by list position", "\tfillColor colorIndex 2\n\tframeColor colorIndex 1\n\tshadowColor  colorIndex  0\n",
         [](const ShapedGraphic &g) {
             // Positions count from 0: the standard list has black at 0, red at 1 and blue at 2.
             // The doubled spaces in the shadowColor line must not matter.
             EXPECT_EQ(g.fillStyle()->color(), VTColor::srgb(0, 0, 1));
             EXPECT_EQ(g.strokeStyle()->color(), VTColor::srgb(1, 0, 0));
             EXPECT_EQ(g.shadowStyle()->color(), VTColor::gray(0));
         }},
        {"colour beyond the list is left out", "\tfillColor colorIndex 99\n\tframed\n",
         [](const ShapedGraphic &g) {
             // Compared with a new ShapedGraphic, because index 99 must leave the default colour
             // as it was.
             EXPECT_EQ(g.fillStyle()->color(), ShapedGraphic().fillStyle()->color());
             EXPECT_TRUE(g.strokeStyle()->draws()); // the lines after it still read
         }},
        {"colour of another form skips its line", "\tfillColor 0.5 0.5 0.5\n\tfilled\n",
         [](const ShapedGraphic &g) { EXPECT_TRUE(g.fillStyle()->draws()); }},
        {"text placement", "\ttextPlacement bottom\n",
         [](const ShapedGraphic &g) { EXPECT_EQ(g.textPlacement(), VTTextVerticalPlacement::Bottom); }},
        {"RTF text over several lines", "\trtfText {\\rtf1\\ansi {\\fonttbl\\f0 Helvetica;}\n\\f0 Hello \\{x\\}}\n\tframed\n",
         [](const ShapedGraphic &g) {
             // The text ends where the outer brace closes, not at the line end. Escaped braces are
             // characters and do not count towards the nesting, the font table adds no text, and
             // the line break inside the RTF adds none either.
             EXPECT_EQ(g.textContents().plainText(), QStringLiteral("Hello {x}"));
             EXPECT_TRUE(g.strokeStyle()->draws());
         }},
        {"RTF text beyond ASCII", "\trtfText {\\rtf1 Gr\xc3\xbc\xc3\x9f" "e}\n",
         [](const ShapedGraphic &g) { EXPECT_EQ(g.textContents().plainText(), QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e")); }},
        {"unknown attribute skipped", "\tsparkle lots\n\tframed\n",
         [](const ShapedGraphic &g) { EXPECT_TRUE(g.strokeStyle()->draws()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The extra line break makes the empty line that ends the symbol.
        const ImportRun run = importText("# a comment\nsymbol 1\n" + c.attributes + "\n");
        // These checks must stop the test, since the code after them uses the graphic without
        // another look.
        ASSERT_TRUE(run.ok) << run.error.toString().toStdString();
        ASSERT_EQ(run.graphics().size(), 1u);
        const auto graphic = shapedAt(run, 0);
        ASSERT_TRUE(graphic);
        c.check(*graphic);
    }
}

TEST(DiagramReader, LayerNumbersOrderTheStack)
{
    const ImportRun run = importText("symbol 1\n\tlayer 5\n\nsymbol 2\n\tlayer 3\n\nsymbol 3\n\tlayer 4\n\n");
    ASSERT_TRUE(run.ok);
    // The symbols are written with layers 5, 3 and 4, so neither file order nor reverse order
    // would give 3, 4, 5. The lowest layer comes first in the list.
    std::vector<int> order;
    for (const GraphicPtr &graphic : run.graphics())
        order.push_back(graphic->uniqueID());
    EXPECT_EQ(order, (std::vector<int>{3, 4, 5}));
}

TEST(DiagramReader, LinesJoinSymbolsThroughTheirRoute)
{
    // Bare numbers inside a line object are its route, while "from" and "to" name its ends. They
    // refer to objects by the number after the keyword, so those numbers must be known when the
    // line is joined up.
    const ImportRun run = importText(TwoSymbols
                                     + "vertex 8\n\tlocation 50 60\n\nvertex 9\n\tlocation 70 80\n\nvertex 7\n\tlocation 1 1\n\n"
                                       "line 10\n\tframed\n\tfrom 1\n\tto 2\n\t7\n\t8\n\t9\n\tlineType dash\n\theadType arrow\n"
                                       "\ttailType hollowArrow\n\tcurved\n\tlineWidth 3\n\trtfText {\\rtf1 Label}\n"
                                       "\tlabelPosition 0.25\n\tlabelOffset 4\n\tlabelWidth 30\n\n");
    ASSERT_TRUE(run.ok) << run.error.toString().toStdString();
    const auto line = firstLine(run);
    ASSERT_TRUE(line);
    // The first route number is not used; the vertices after it are the bends.
    ASSERT_EQ(line->pointCount(), 3);
    // This is the location of vertex 8, the second number of the route.
    EXPECT_EQ(line->points()[1], QPointF(50, 60));
    // The tail is the "from" end. Comparing pointers shows that the line holds the graphic on the
    // canvas itself, not a look-alike, whichever of the two places symbol 1 has.
    EXPECT_EQ(line->tailGraphic(), run.graphics()[0]->uniqueID() == 1 ? run.graphics()[0] : run.graphics()[1]);
    ASSERT_TRUE(line->headGraphic());
    EXPECT_EQ(line->headGraphic()->uniqueID(), 2);
    EXPECT_EQ(line->tailGraphic()->uniqueID(), 1);
    EXPECT_TRUE(line->strokeStyle()->draws());
    EXPECT_DOUBLE_EQ(line->strokeStyle()->lineWidth(), 3.0);
    // The words select numbered styles: "dash" is pattern 1, "arrow" line end 1 and "hollowArrow"
    // line end 2.
    EXPECT_EQ(line->strokeStyle()->linePattern(), VTStrokeDashType(1));
    EXPECT_EQ(line->lineType(), VTLineType::Curved);
    ASSERT_TRUE(line->lineStyle()->headArrow());
    EXPECT_EQ(line->lineStyle()->headArrow()->lineEndName(), LineEnd::lineEndForType(1)->lineEndName());
    ASSERT_TRUE(line->lineStyle()->tailArrow());
    EXPECT_EQ(line->lineStyle()->tailArrow()->lineEndName(), LineEnd::lineEndForType(2)->lineEndName());
    // The text of a line becomes a separate label graphic. Its position and offset belong to the
    // connection between label and line, so they are read from there.
    ASSERT_EQ(line->labels().size(), 1u);
    const GraphicPtr label = line->labelAtIndex(0);
    EXPECT_EQ(std::static_pointer_cast<ShapedGraphic>(label)->textContents().plainText(), QStringLiteral("Label"));
    EXPECT_DOUBLE_EQ(label->labelConnection()->position(), 0.25);
    EXPECT_DOUBLE_EQ(label->labelConnection()->offset(), 4.0);
    // The label is filled although the text of the line has no "filled".
    EXPECT_TRUE(label->fillStyle()->draws());
}

TEST(DiagramReader, LineEndsOfOtherKinds)
{
    // From vertex to vertex without a route: one point, still placed.
    {
        // A vertex is a position and not a graphic, so naming it in "from" or "to" connects
        // nothing and both end graphics stay null.
        const ImportRun run = importText("vertex 1\n\tlocation 5 5\n\nvertex 2\n\tlocation 9 9\n\nline 3\n\tfrom 1\n\tto 2\n\n");
        ASSERT_TRUE(run.ok);
        const auto line = firstLine(run);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->pointCount(), 1);
        EXPECT_FALSE(line->tailGraphic());
        EXPECT_FALSE(line->headGraphic());
        // A single point gives no segment to stroke, yet the line must still draw and report
        // bounds.
        drawCanvas(run);
    }
    // A line may end at another line or at a group, not only at a symbol.
    {
        const ImportRun run = importText(TwoSymbols + "line 3\n\tfrom 1\n\tto 2\n\nline 4\n\tfrom 3\n\tto 2\n\n");
        ASSERT_TRUE(run.ok) << run.error.toString().toStdString();
        LineGraphicPtr second;
        for (const GraphicPtr &graphic : run.graphics())
            if (auto line = std::dynamic_pointer_cast<LineGraphic>(graphic))
                if (std::dynamic_pointer_cast<LineGraphic>(line->tailGraphic()))
                    second = line;
        ASSERT_TRUE(second);
        ASSERT_TRUE(second->headGraphic());
        EXPECT_EQ(second->headGraphic()->uniqueID(), 2);
    }
}

TEST(DiagramReader, DefaultObjectsAreNeitherPlacedNorReferable)
{
    const ImportRun run = importText("symbol 1\n\tdefault\n\tsize 10 10\n\nvertex 2\n\tdefault\n\tlocation 4 4\n\n"
                                     "line 3\n\tdefault\n\tframed\n\n"
                                     "symbol 4\n\tlayer 1\n\nline 5\n\tfrom 1\n\tto 4\n\ngroup 6\n1\n\n");
    ASSERT_TRUE(run.ok);
    const auto line = firstLine(run);
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->tailGraphic());
    // With one end missing and no route, the line has no points at all but still counts as placed.
    EXPECT_EQ(line->pointCount(), 0);
    // Symbol 4, the line and the empty group.
    EXPECT_EQ(run.graphics().size(), 3u);
    // Covers a line with no points and a group with no members, where bounds have nothing to be
    // computed from.
    drawCanvas(run);
}

TEST(DiagramReader, GroupsTakeTheirMembersOffTheCanvas)
{
    // Members are bare numbers and may stand between attributes: "layer" comes before them and
    // "locked" after. Group 5 names a vertex and the unknown 99, and group 6 asks for symbol 1
    // again.
    const ImportRun run =
        importText(TwoSymbols + "vertex 3\n\tlocation 1 1\n\nline 4\n\tfrom 1\n\tto 2\n\n"
                                "group 5\n\tlayer 7\n1\n3\n4\n99\n\tlocked\n\n"
                                "group 6\n1\n2\n\n");
    ASSERT_TRUE(run.ok) << run.error.toString().toStdString();
    // Both symbols and the line have moved into groups, so just the two groups are left on the
    // canvas.
    ASSERT_EQ(run.graphics().size(), 2u);
    std::shared_ptr<Group> first, second;
    // Group 5 has layer 7 and so the uniqueID 7; the conditional picks the variable that is
    // assigned. If a graphic is not a Group the cast stores null, which the assertions below
    // catch.
    for (const GraphicPtr &graphic : run.graphics())
        (graphic->uniqueID() == 7 ? first : second) = std::dynamic_pointer_cast<Group>(graphic);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    // The vertex and the unknown number are ignored; the line joins the group.
    ASSERT_EQ(first->graphics().size(), 2u);
    // Members keep the order in which the group names them.
    EXPECT_EQ(first->graphics()[0]->uniqueID(), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<LineGraphic>(first->graphics()[1]));
    EXPECT_TRUE(first->isLocked());
    // Symbol 1 stays in the first group that named it.
    ASSERT_EQ(second->graphics().size(), 1u);
    EXPECT_EQ(second->graphics()[0]->uniqueID(), 2);
    // The link back from the member must agree with the list: naming symbol 1 in group 6 must not
    // have moved it there.
    EXPECT_EQ(first->graphics()[0]->group(), first.get());
}

TEST(DiagramReader, CanvasSettingsAndSkippedWords)
{
    // Settings stand outside any object. The text also mixes in an unknown word, an indented line
    // before the first object and lines ending in \r\n, so a line holding just \r has to count as
    // empty and end the symbol.
    const ImportRun run = importText("snapToGrid\ngridVisible\ngridSize 12\nviewSize 400 300\nviewOrigin 0 0\n"
                                     "colorFile \"Colors.clr\"\nmystery word\n\r\n\tindented comment\nsymbol 1\n\tframed\r\n\r\n");
    ASSERT_TRUE(run.ok);
    const std::shared_ptr<GridInfo> grid = run.canvas()->gridInfo();
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->snapsToGrid());
    EXPECT_TRUE(grid->showsGrid());
    EXPECT_DOUBLE_EQ(grid->minorGridSpacing(), 12.0);
    // One graphic shows that neither the unknown word nor the indented line was taken for an
    // object.
    ASSERT_EQ(run.graphics().size(), 1u);
    EXPECT_TRUE(run.graphics()[0]->strokeStyle()->draws());
}

TEST(DiagramReader, ImagesAreReadFromInsideTheDocumentOnly)
{
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    // The buffer writes into png, which the cases below store as a file inside and outside the
    // document.
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // The length is given because the samples start with a zero byte; without it the array would
    // end there and be empty.
    const QByteArray bitmap = typedStreamBitmap({2, 2, false, 1, 8, 2, QByteArray("\x00\xff\xff\x00", 4)});

    QTemporaryDir outside;
    // A valid picture, so a missing image in the link and absolute path cases comes from where the
    // file lies and not from what it holds.
    writeFile(outside.path(), QStringLiteral("secret.png"), png);
    struct Case
    {
        const char *name;
        QByteArray operand;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"image file", "\"picture.png\"", true},
        {"archived bitmap", "\"bitmap.tiff\"", true},
        {"not an image", "\"notes.txt\"", false},
        {"missing file", "\"nothing.png\"", false},
        {"parent folder", "\"../secret.png\"", false},
        {"absolute path", "\"" + outside.filePath(QStringLiteral("secret.png")).toUtf8() + "\"", false},
        {"link out of the folder", "\"link.png\"", false},
        {"folder", "\"sub\"", false},
        {"pipe", "\"pipe.png\"", false},
        {"no quotes", "x", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, with the same files in it; just the operand of imageFile
        // differs.
        Document document("symbol 1\n\timageFile " + c.operand + "\n\tframed\n\n");
        document.add(QStringLiteral("picture.png"), png);
        document.add(QStringLiteral("bitmap.tiff"), bitmap);
        document.add(QStringLiteral("notes.txt"), "hello");
        QDir(document.path).mkdir(QStringLiteral("sub"));
        // Opening a pipe for reading normally waits until something opens it for writing, so an
        // import that tried would hang here. The assertion makes sure the pipe exists; otherwise
        // the case would merely repeat the missing file.
        ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(document.path).filePath(QStringLiteral("pipe.png"))).constData(), 0600), 0);
        // Creates link.png inside the document, pointing at the picture outside. The name looks
        // local, so the folder check has to follow the link to see where it leads.
        QFile::link(outside.filePath(QStringLiteral("secret.png")), QDir(document.path).filePath(QStringLiteral("link.png")));
        const ImportRun run = importDocument(document);
        // An image that cannot be used does not fail the import. The symbol stays, without a
        // picture, and its later attributes are read.
        ASSERT_TRUE(run.ok);
        const auto graphic = shapedAt(run, 0);
        ASSERT_TRUE(graphic);
        EXPECT_EQ(graphic->image() != nullptr, c.shown);
        EXPECT_TRUE(graphic->strokeStyle()->draws());
    }
}

TEST(DiagramReader, DocumentsItRefuses)
{
    struct Case
    {
        const char *name;
        QByteArray text;
        bool ok;
        size_t graphics;
    };
    // A bad object number ends the import, while a bad attribute is dropped: 99999999999 does not
    // fit 32 bits and refuses the document as an object number, but the equally oversized colour
    // index 9999999999 does not. What was placed before a failure stays, so symbol 1 is still
    // counted. An RTF group left open is also accepted.
    const std::vector<Case> cases = {
        {"empty drawing", "", true, 0},
        {"object number of 40 digits", "symbol 1234567890123456789012345678901234567890\n\tframed\n\n", false, 0},
        {"object without a number", "symbol\n\tframed\n\n", false, 0},
        {"failure keeps what was placed", "symbol 1\n\n vertex x\n\nsymbol 99999999999\n\n", false, 1},
        {"RTF group never closed", "symbol 1\n\trtfText {\\rtf1 {open\n\tframed\n", true, 1},
        {"colour list index at the limit", "symbol 1\n\tfillColor colorIndex 9999999999\n\n", true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ImportRun run = importText(c.text);
        EXPECT_EQ(run.ok, c.ok) << run.error.toString().toStdString();
        // Checked for failed imports too, so the canvas must remain readable after an error.
        EXPECT_EQ(run.graphics().size(), c.graphics);
        if (!c.ok) {
            EXPECT_EQ(run.error.domain(), TavloErrors::Domain);
            // All refusals share one code and one description; just the failure reason tells them
            // apart, so it must not be empty.
            EXPECT_EQ(run.error.code(), TavloErrors::ReadOrConvertFailed);
            EXPECT_EQ(run.error.localizedDescription(), QStringLiteral("Cannot convert Diagram! file"));
            EXPECT_FALSE(run.error.localizedFailureReason().isEmpty());
        }
    }
    // Too many objects: the import stops instead of stacking without end.
    QByteArray many;
    // The <= gives one object more than the limit. The numbers repeat from 0 to 49, so the limit
    // has to count objects read and not distinct numbers.
    for (qsizetype i = 0; i <= VTDiagramFilter::MaximumThings; ++i)
        many += "vertex " + QByteArray::number(i % 50) + "\n\n";
    const ImportRun crowded = importText(many);
    EXPECT_FALSE(crowded.ok);
    // The limit appears in the reason, which shows that the import stopped for this and not for
    // some other error.
    EXPECT_TRUE(crowded.error.localizedFailureReason().contains(QString::number(VTDiagramFilter::MaximumThings)));
    // Groups nested without end: refused at the limit, not followed down.
    QByteArray nested = "symbol 0\n\tsize 10 10\n\n";
    // Each group has the one before it as its single member: group 1 holds symbol 0, group 2 holds
    // group 1, and so on to ten times the permitted depth. Following such a chain by recursion
    // could exhaust the stack.
    for (int i = 1; i <= 10 * VTDiagramFilter::MaximumGroupDepth; ++i)
        nested += "group " + QByteArray::number(i) + "\n" + QByteArray::number(i - 1) + "\n\n";
    const ImportRun deep = importText(nested);
    EXPECT_FALSE(deep.ok);
    EXPECT_TRUE(deep.error.localizedFailureReason().contains(QString::number(VTDiagramFilter::MaximumGroupDepth)));
    // A folder without the drawing text is not a Diagram2 document.
    const ImportRun missing = importDocument(Document(QByteArray()));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error.code(), TavloErrors::ReadOrConvertFailed);
    // Without a colour list the drawing reads, without colours.
    const ImportRun colourless = importText("symbol 1\n\tfillColor colorIndex 0\n\tfilled\n\n", QByteArray());
    ASSERT_TRUE(colourless.ok);
    EXPECT_TRUE(colourless.graphics()[0]->fillStyle()->draws());
}

TEST(DiagramReader, ColorListArchives)
{
    struct Case
    {
        const char *name;
        std::function<PlistDictionary()> archive;
        qsizetype count; // -1: refused
    };
    // An entry is a name, a number for the colour space and the components as text. As the checks
    // at the end show, 1 reads as RGB, 4 as grey and 5 as CMYK with alpha last; 9 is a space
    // without a colour.
    auto standard = [] { return colorListArchiveObject({{"A", 1, "1 0 0"}, {"B", 4, "0.5"}, {"C", 5, "0 0 0 1 0.5"}, {"D", 9, "?"}}); };
    auto changedObjects = [&](std::function<void(PlistArray &)> change) {
        // The returned function outlives this call, so it captures both callables by value.
        return [standard, change] {
            PlistDictionary archive = standard();
            PlistArray objects = archive.arrayValue(u"$objects");
            change(objects);
            // The change was made to a local array, so it has to be put back into the archive to
            // take effect.
            archive.insert(QStringLiteral("$objects"), objects);
            return archive;
        };
    };
    // Slot 1 of $objects is the root, slot 2 the names and slot 3 the colours. References are slot
    // numbers: a 2 in slot 2 points at itself, and 500 lies past the end. Following the two cycles
    // without a guard would not end. The huge count is one above MaximumColors, and its entries
    // all refer to slot 0, so the archive itself stays small.
    const std::vector<Case> cases = {
        {"four colours", standard, 4},
        {"reference cycle", changedObjects([](PlistArray &o) { o[2] = reference(2); }), -1},
        {"two objects referring to each other", changedObjects([](PlistArray &o) { o[2] = reference(3); o[3] = reference(2); }), -1},
        {"dangling reference", changedObjects([](PlistArray &o) { o[1] = PlistDictionary{{"NSKeys", reference(500)}, {"NSColors", reference(3)}}; }), -1},
        {"more names than colours", changedObjects([](PlistArray &o) { o[3] = PlistDictionary{{"NS.objects", PlistArray{reference(5)}}}; }), -1},
        {"huge count", changedObjects([](PlistArray &o) {
             o[2] = PlistDictionary{{"NS.objects", PlistArray(size_t(DiagramColorList::MaximumColors + 1), reference(0))}};
         }), -1},
        {"not a keyed archive", [] { return PlistDictionary{{"NSKeys", PlistArray{}}}; }, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DiagramColorList list;
        Error error;
        // The archive is written out as XML first, so the reader gets bytes as it would from a
        // file.
        const bool ok = DiagramColorList::read(PlistIO::write(c.archive(), PlistIO::Format::XML), &list, &error);
        EXPECT_EQ(ok, c.count >= 0) << error.toString().toStdString();
        if (ok) {
            EXPECT_EQ(list.count(), c.count);
        } else {
            EXPECT_FALSE(error.localizedFailureReason().isEmpty());
        }
    }
    DiagramColorList list;
    // A null error pointer is accepted when the caller does not want the reason.
    ASSERT_TRUE(DiagramColorList::read(PlistIO::write(standard(), PlistIO::Format::XML), &list, nullptr));
    EXPECT_EQ(list.entries()[1].key, QStringLiteral("B"));
    EXPECT_EQ(list.colorAtIndex(0), VTColor::srgb(1, 0, 0));
    EXPECT_EQ(list.colorAtIndex(1), VTColor::gray(0.5));
    EXPECT_EQ(list.colorAtIndex(2), VTColor::cmyk(0, 0, 0, 1, 0.5));
    // The entry still counts towards the four. Dropping it would shift the positions behind it,
    // and drawings refer to colours by position.
    EXPECT_FALSE(list.colorAtIndex(3)); // a space the list cannot show
    // 4 is one past the last entry. Like -1 it gives no colour instead of reading outside the
    // list.
    EXPECT_FALSE(list.colorAtIndex(4));
    EXPECT_FALSE(list.colorAtIndex(-1));
    Error error;
    // The list still holds the four colours from above, so the count of 0 below shows that a
    // failed read empties it.
    EXPECT_FALSE(DiagramColorList::read("not a property list", &list, &error));
    EXPECT_EQ(list.count(), 0);
}

TEST(DiagramReader, ThePlugInOpensDocumentsAsTheApplicationDoes)
{
    for (const char *extension : {"diagram2", "diagram2palette"}) {
        SCOPED_TRACE(extension);
        QTemporaryDir dir;
        // The document is a folder: the two files are written into it under the fixed names
        // DiagramText and Colors.clr.
        const QString path = dir.filePath(QStringLiteral("drawing.") + QLatin1String(extension));
        writeFile(path, QStringLiteral("DiagramText"), TwoSymbols + "line 3\n\tfrom 1\n\tto 2\n\trtfText {\\rtf1 joins}\n\n");
        writeFile(path, QStringLiteral("Colors.clr"), standardColors());
        const ImportProbe::Result result = ImportProbe::run(path, 60000);
        // Stops here on failure and shows the error output, since without a result document the
        // checks below would mean nothing.
        ASSERT_EQ(result.exitCode, 0) << result.errorOutput.toStdString();
        // Shows which filter opened the document; the test itself names none and passes just the
        // path.
        EXPECT_EQ(result.document.toDictionary().stringValue(u"Filter"), QStringLiteral("com.vantaworks.VantaTavlo.DiagramReader"));
        const PlistArray graphics = ImportProbe::graphics(result.document);
        // The label is not among the three: it is listed under the line that owns it.
        ASSERT_EQ(graphics.size(), 3u); // two symbols and the line
        int lines = 0;
        for (const Plist &graphic : graphics)
            if (graphic.toDictionary().stringValue(u"Class") == u"LineGraphic") {
                ++lines;
                // The default of -1 stands for a missing key, so a line without a connected end
                // fails the check.
                EXPECT_GE(graphic.toDictionary().integerValue(u"Tail", -1), 0);
                EXPECT_GE(graphic.toDictionary().integerValue(u"Head", -1), 0);
                EXPECT_EQ(graphic.toDictionary().arrayValue(u"Labels").size(), 1u);
            }
        // Without this count the test would pass if no graphic had the class LineGraphic, because
        // the checks in the loop would not run.
        EXPECT_EQ(lines, 1);
    }
    // A broken document fails with a message, not a crash.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.diagram2"));
    // Creates an empty folder, so the extension fits but there is no drawing text to read.
    QDir().mkpath(path);
    const ImportProbe::Result broken = ImportProbe::run(path, 60000);
    // The exact code 1 marks a reported failure; a crash or a run that was cut off should not pass
    // for one.
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_FALSE(broken.timedOut);
}
