// The model as a whole: a document holding every kind of graphic, styled, glued, linked and
// shared between canvases, saved in every format and read back; glued lines following their
// shapes after reopening; automatic layout of the reopened canvas with every engine.
#include "support/DocumentTestSupport.h"
#include "support/TextTestSupport.h"

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Graphics/VTLabelConnection.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Layout/LayoutManager.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Shapes/LineEnd.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/Error.h>
#include <Vanta/Plist.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

using namespace DocumentTestSupport;

namespace {

// Encodes a solid 8 by 6 image as a real PNG in memory, so the sample can store an image without
// reading one from disk.
QByteArray pngBytes()
{
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(QColor(20, 120, 220));
    QByteArray bytes;
    // The buffer writes straight into bytes and must be open for writing before the image is saved
    // into it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Builds a shape from its kind and bounds. The kind and the left edge also form the graphic's own
// name, so a Rectangle at x 200 is called Rectangle 200. Two shapes of one kind at the same x
// share that name, so the tests find shapes by notes or link instead. Empty text leaves the text
// contents unset.
std::shared_ptr<ShapedGraphic> shape(const QString &name, const QRectF &bounds, const QString &text = {})
{
    auto graphic = ShapedGraphic::make(bounds, name);
    graphic->setGraphicName(name + QStringLiteral(" ") + QString::number(bounds.x()));
    if (!text.isEmpty())
        graphic->setTextContents(AttributedString(text));
    // Magnets at the middle of each side.
    graphic->setMagnets({ConnectionMagnet(QPointF(0, -0.5)), ConnectionMagnet(QPointF(0.5, 0)),
                         ConnectionMagnet(QPointF(0, 0.5)), ConnectionMagnet(QPointF(-0.5, 0))});
    return graphic;
}

// A line of `type` from `tail` (glued to its right magnet) to `head` (glued as a whole).
LineGraphicPtr gluedLine(VTLineType type, const GraphicPtr &tail, const GraphicPtr &head)
{
    const QPointF a = tail->center(), b = head->center();
    // The number of points depends on the type: two for straight and orthogonal, three for curved,
    // four for Bezier, whose control points lie at one and two thirds of the way, pushed 40 down
    // and 40 up. From the star's centre (40, 240) to the picture's (230, 222.5) they are about
    // (103.3, 274.2) and (166.7, 188.3).
    std::vector<QPointF> points {a, b};
    if (type == VTLineType::Bezier)
        points = {a, a + (b - a) / 3 + QPointF(0, 40), a + 2 * (b - a) / 3 - QPointF(0, 40), b};
    else if (type == VTLineType::Curved)
        points = {a, (a + b) / 2 + QPointF(0, 30), b};
    auto line = LineGraphic::make(points);
    line->setLineStyle(LineStyleElement::defaultElement()
                           ->styleWithLineType(type)
                           ->styleWithHeadArrow(LineEnd::lineEndWithName(QStringLiteral("FilledArrow")))
                           ->styleWithHeadScale(1.5));
    // The lines share width 2, so the reread test can check one value for each of them. The
    // orthogonal line alone is dashed, which puts both dash types into the saved file.
    line->setStrokeStyle(StrokeStyleElement::defaultElement()->styleWithLineWidth(2)->styleWithLinePattern(
        type == VTLineType::Orthogonal ? VTStrokeDashType::Dash : VTStrokeDashType::Solid));
    // Connection targets count magnets from 1, and 0 means the whole shape. Magnet 2 is the second
    // one set in shape(), at (0.5, 0) on the right side, so reordering that list would move the
    // tail and break the checks that expect it on the right edge.
    line->setTail(VTConnection(tail, 2));
    line->setHead(VTConnection(head, 0));
    return line;
}

// Keeps the export settings beside the document, so that a reread copy can be compared with the
// values that were set.
struct Sample
{
    std::unique_ptr<GraphDocument> document;
    VTExportSettings exportSettings;
};

// Two canvases and a master canvas shared on the first; the first holds every graphic class.
Sample makeDocument()
{
    ensureGuiApplication();
    Sample sample;
    sample.document = std::make_unique<GraphDocument>();
    GraphDocument &document = *sample.document;
    VTPortfolio &portfolio = *document.portfolio();
    portfolio.setUserData({{QStringLiteral("project"), QStringLiteral("End to end")}});

    // The order of the two addModel calls matters: tests reach this canvas through
    // models().front() and the details canvas through models()[1].
    VTModel *plan = portfolio.addModel();
    plan->setSheetTitle(QStringLiteral("Plan"));
    VTModel *details = portfolio.addModel();
    details->setSheetTitle(QStringLiteral("Details"));
    details->addGraphic(shape(QStringLiteral("Hexagon"), QRectF(10, 10, 80, 60), QStringLiteral("Detail")));

    // The master is registered with the portfolio before the plan shares it. Its first layer is
    // the one the reread test expects to find behind the clone.
    auto master = std::make_shared<VTModel>();
    master->internalSetSheetTitle(QStringLiteral("Frame"));
    portfolio.insertMasterModel(master, 0);
    master->addLayerAtIndex(0)->setName(QStringLiteral("Title block"));
    master->addGraphic(shape(QStringLiteral("Rectangle"), QRectF(0, 700, 576, 40), QStringLiteral("Title")));
    // Index 1 is the clone's place among the plan's combined layers, and the reread test expects
    // the same index back.
    plan->addMasterModel(*master, 1);
    // Turning printing off gives the round trip a value to keep that belongs to the clone itself.
    plan->layerClones().front()->setPrintable(false);

    // Shapes of several kinds with styles, text and notes.
    auto start = shape(QStringLiteral("Rectangle"), QRectF(0, 0, 100, 60), QStringLiteral("Start"));
    // This shape carries values that the reread test looks up: fill, shadow, user data and the
    // notes, whose text is how the test finds the shape again.
    start->setFillStyle(FillStyleElement::defaultElement()->styleWithColor(VTColor::srgb(1, 0.9, 0.6)));
    start->setShadowStyle(ShadowStyleElement::defaultElement()->styleWithDraws(true)->styleWithShadowVector(3, 4));
    start->setNotes(AttributedString(QStringLiteral("Where it begins")));
    start->setUserData({{QStringLiteral("step"), 1}});
    start->setLink(std::make_shared<const Link>(Link::withURL(QUrl(QStringLiteral("https://example.org/start")))));
    auto decision = shape(QStringLiteral("Diamond"), QRectF(200, 0, 90, 70), QStringLiteral("Choose"));
    decision->setStrokeStyle(StrokeStyleElement::defaultElement()->styleWithStrokeType(VTStrokeType::Inside)->styleWithLineWidth(3));
    // The jump is given the shared pointer held by the portfolio. After reopening, the link has to
    // lead to the second canvas of the new document, not to this one.
    const VTModelPtr detailsCanvas = portfolio.models()[1];
    decision->setLink(std::make_shared<const Link>(
        Link::withDocumentJump(DocumentJump(detailsCanvas, CanvasJumpRegion::EntireCanvas))));
    auto end = shape(QStringLiteral("Circle"), QRectF(400, 0, 70, 70), QStringLiteral("End"));
    auto star = shape(QStringLiteral("Star"), QRectF(0, 200, 80, 80));
    star->convertToBezierShape();
    auto picture = shape(QStringLiteral("Rectangle"), QRectF(200, 200, 60, 45));
    picture->setImageReference(portfolio.addImage(pngBytes(), QStringLiteral("png")));
    plan->addGraphics({start, decision, end, star, picture});

    // A line of every type glued to the shapes, one with a label.
    const std::vector<std::pair<GraphicPtr, GraphicPtr>> ends {{start, decision}, {decision, end}, {start, star},
                                                                {star, picture}};
    // Types pair with ends by index, so both lists need the same length: straight runs from start
    // to decision, curved from decision to end, orthogonal from start to star, Bezier from star to
    // picture. Start is thus the tail of two lines, which the test that moves it depends on.
    const std::vector<VTLineType> types {VTLineType::Straight, VTLineType::Curved, VTLineType::Orthogonal,
                                         VTLineType::Bezier};
    GraphicList lines;
    for (size_t i = 0; i < types.size(); ++i)
        lines.push_back(gluedLine(types[i], ends[i].first, ends[i].second));
    plan->addGraphics(lines);
    // The label goes to the first line alone and is attached through createLabel instead of being
    // added to the canvas here. The reread test expects one label on lines.front().
    auto label = shape(QStringLiteral("Rectangle"), QRectF(0, 0, 30, 14), QStringLiteral("yes"));
    static_cast<LineGraphic &>(*lines.front()).createLabel(label);

    // Containers: a group, a table and a subgraph.
    plan->addGraphic(std::make_shared<Group>(GraphicList {shape(QStringLiteral("Triangle"), QRectF(0, 400, 40, 40)),
                                                          shape(QStringLiteral("Pentagon"), QRectF(50, 400, 40, 40))}));
    GraphicList cells;
    // Cells run row by row: i % 2 picks the column and i / 2 the row, so cell 3 sits at (250,
    // 420). At 50 by 20 each they meet edge to edge.
    for (int i = 0; i < 4; ++i)
        cells.push_back(shape(QStringLiteral("Rectangle"), QRectF(200 + i % 2 * 50, 400 + i / 2 * 20, 50, 20),
                              QString::number(i)));
    plan->addGraphic(TableGroup::tableWithGraphics(cells, 2, 2));
    plan->addGraphic(Subgraph::groupGraphics({shape(QStringLiteral("Octagon"), QRectF(400, 400, 40, 40)),
                                              shape(QStringLiteral("Cylinder"), QRectF(460, 400, 40, 50))},
                                             nullptr));

    // The same settings go into the sample and into the document, so the later comparison does not
    // depend on what this document hands back.
    sample.exportSettings.exportAreaType = VTExportAreaType::EntireDocument;
    sample.exportSettings.setUseArtboards(true);
    document.setExportSettings(sample.exportSettings);
    // Drops the steps recorded while building, so that undo on the sample cannot take its content
    // apart.
    document.undoManager()->removeAllActions();
    return sample;
}

// Opens a saved file and expects neither an error nor load warnings. A failed load is recorded and
// null is returned, so callers assert on the result before using it. A test that expects a warning
// has to open the file itself.
std::unique_ptr<GraphDocument> reopen(const QString &path)
{
    Error error;
    auto document = GraphDocument::documentWithContentsOfURL(path, {}, &error);
    EXPECT_TRUE(document) << error.toString().toStdString();
    if (document) {
        EXPECT_TRUE(document->loadWarnings().isEmpty()) << document->loadWarnings().join(u'\n').toStdString();
    }
    return document;
}

// Picks the graphics of one class and keeps their canvas order, so for lines front() is the one
// added first, which has the label. The dynamic cast accepts subclasses of T too.
template<typename T>
std::vector<std::shared_ptr<T>> graphicsOf(const VTModel &canvas)
{
    std::vector<std::shared_ptr<T>> found;
    for (const GraphicPtr &graphic : canvas.graphics())
        if (auto typed = std::dynamic_pointer_cast<T>(graphic))
            found.push_back(typed);
    return found;
}

// Gives each test its own temporary folder, which QTemporaryDir removes with its contents when the
// fixture is destroyed.
class ModelEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    // Sets the document's format, writes it under the given name in the temporary folder and
    // returns the full path. A failed write is recorded as a test failure, but the path still
    // comes back.
    QString save(GraphDocument &document, int format, const QString &name)
    {
        document.setDocumentFormat(format);
        const QString file = folder.filePath(name);
        Error error;
        EXPECT_TRUE(document.writeSafelyToURL(file, {}, SaveOperation::Save, &error)) << error.toString().toStdString();
        return file;
    }
    // A save can yield a folder instead of a single file; the property list to compare is then
    // data.plist inside it.
    static QString dataFile(const QString &file)
    {
        return QFileInfo(file).isDir() ? QDir(file).filePath(QStringLiteral("data.plist")) : file;
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(ModelEndToEnd, EveryFormatReopensEqualAndResavesTheSameBytes)
{
    // Each format starts from a newly built sample, so nothing that a save changes in a document
    // carries over into the next round.
    for (int format = 0; format <= 4; ++format) {
        SCOPED_TRACE(format);
        Sample sample = makeDocument();
        const QString file = save(*sample.document, format, QStringLiteral("whole%1.tavlo").arg(format));
        // Read now, because the second save below goes to the same path and replaces these bytes.
        const QByteArray written = readAll(dataFile(file));

        auto reread = reopen(file);
        ASSERT_TRUE(reread);
        EXPECT_EQ(comparableContent(*reread), comparableContent(*sample.document));
        EXPECT_EQ(reread->exportSettings(), sample.exportSettings);

        // What the property lists say is also what the objects do.
        const VTPortfolio &portfolio = *reread->portfolio();
        // The counts are asserted, not just expected, because the lines below index into these
        // lists.
        ASSERT_EQ(portfolio.models().size(), 2u);
        ASSERT_EQ(portfolio.masterModels().size(), 1u);
        const VTModel &plan = *portfolio.models().front();
        ASSERT_EQ(plan.layerClones().size(), 1u);
        // This compares pointers: the clone has to refer to the layer object of the reopened
        // master canvas, not to an equal copy.
        EXPECT_EQ(plan.layerClones().front()->masterLayer(), portfolio.masterModels().front()->layers().front());
        EXPECT_FALSE(plan.layerClones().front()->isPrintable());
        EXPECT_EQ(plan.layerIndexInCombinedLayers(plan.layerClones().front().get()), 1);

        const auto shapes = graphicsOf<ShapedGraphic>(plan);
        // Only the decision shape jumps to a canvas; the start shape's link is a URL, and the
        // other shapes have none.
        auto linked = std::find_if(shapes.begin(), shapes.end(), [](const auto &s) {
            return s->link() && s->link()->linkType() == VTLinkType::Jump;
        });
        ASSERT_NE(linked, shapes.end());
        ASSERT_TRUE((*linked)->link()->documentJump());
        EXPECT_EQ((*linked)->link()->documentJump()->model(), portfolio.models()[1]);

        auto first = std::find_if(shapes.begin(), shapes.end(),
                                  [](const auto &s) { return s->notes().plainText() == QStringLiteral("Where it begins"); });
        ASSERT_NE(first, shapes.end());
        EXPECT_EQ((*first)->fillStyle()->color(), VTColor::srgb(1, 0.9, 0.6));
        EXPECT_TRUE((*first)->shadowStyle()->drawsShadow());
        EXPECT_EQ((*first)->magnets().size(), 4u);
        EXPECT_EQ((*first)->userData().integerValue(QStringLiteral("step")), 1);

        const auto lines = graphicsOf<LineGraphic>(plan);
        ASSERT_EQ(lines.size(), 4u);
        for (const auto &line : lines) {
            EXPECT_TRUE(line->tail().isConnected());
            EXPECT_EQ(line->tail().targetInfo(), 2);
            EXPECT_TRUE(line->head().isConnected());
            EXPECT_EQ(line->headArrow(), QStringLiteral("FilledArrow"));
            EXPECT_EQ(line->lineWidth(), 2.0);
        }
        EXPECT_EQ(lines.front()->labels().size(), 1u);

        // Saving the unchanged document again gives the same bytes.
        Error error;
        // The format is not set again, so the reopened document has to remember it from the file.
        // Equal bytes also need the keys and graphics to be written in a stable order.
        ASSERT_TRUE(reread->writeSafelyToURL(file, {}, SaveOperation::Save, &error)) << error.toString().toStdString();
        EXPECT_EQ(readAll(dataFile(file)), written);
    }
}

TEST_F(ModelEndToEnd, ReopenedLinesFollowTheirShapesAndUndoRestoresThem)
{
    Sample sample = makeDocument();
    auto reread = reopen(save(*sample.document, 0, QStringLiteral("follow.tavlo")));
    ASSERT_TRUE(reread);
    VTModel &plan = *reread->portfolio()->models().front();
    const auto lines = graphicsOf<LineGraphic>(plan);
    ASSERT_FALSE(lines.empty());
    // This is the start shape, the tail of the straight line and of the orthogonal one, so at
    // least two lines have to change.
    const GraphicPtr moved = lines.front()->tailGraphic();
    ASSERT_TRUE(moved);

    std::vector<std::vector<QPointF>> before;
    for (const auto &line : lines)
        before.push_back(line->points());
    const QRectF bounds = moved->bounds();
    // The start shape is 100 by 60 and goes from (0, 0) to (-50, 120), so the middle of its right
    // side, where the tail is expected, becomes (50, 150).
    moved->moveBy(QPointF(-50, 120));
    int followed = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Either end counts. A line with neither end on the moved shape must keep exactly the
        // points it had.
        const bool glued = lines[i]->tailGraphic() == moved || lines[i]->headGraphic() == moved;
        if (glued) {
            ++followed;
            EXPECT_NE(lines[i]->points(), before[i]);
        } else {
            EXPECT_EQ(lines[i]->points(), before[i]);
        }
    }
    EXPECT_GE(followed, 2);
    // The tail sits on its magnet, on the right side's middle.
    const QPointF tail = lines.front()->tailPoint();
    EXPECT_NEAR(tail.x(), moved->bounds().right(), 1e-6);
    EXPECT_NEAR(tail.y(), moved->bounds().center().y(), 1e-6);

    // One undo has to bring back both the shape and the lines that followed it, so the line
    // changes may not need steps of their own.
    ASSERT_TRUE(reread->undoManager()->undo());
    EXPECT_EQ(moved->bounds(), bounds);
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i]->points(), before[i]);
}

TEST_F(ModelEndToEnd, EveryLayoutEngineArrangesTheReopenedCanvasAndUndoRestoresIt)
{
    Sample sample = makeDocument();
    // Saved once and reopened for each engine, so that each starts from the same positions.
    const QString file = save(*sample.document, 2, QStringLiteral("layout.tavlo"));
    for (const char *engine : {"dot", "neato", "circo", "twopi", "fdp"}) {
        SCOPED_TRACE(engine);
        auto reread = reopen(file);
        ASSERT_TRUE(reread);
        VTModel &plan = *reread->portfolio()->models().front();
        // The choice of engine is kept off the undo stack, so that the single undo below takes
        // back the layout itself.
        VFWithoutUndo(reread->undoManager(), [&] {
            auto info = LayoutInfo::make();
            info->setLayoutType(1);
            info->setLayoutEngine(QString::fromLatin1(engine));
            plan.setLayoutInfo(info);
        });
        std::vector<QRectF> before;
        for (const GraphicPtr &graphic : plan.graphics())
            before.push_back(graphic->bounds());

        LayoutManager *manager = LayoutManager::layoutManagerForModel(&plan);
        ASSERT_NE(manager, nullptr);
        // The lines the layout sees are the real ones.
        EXPECT_EQ(LayoutManager::layoutGraphForGraphics(plan.graphics(), *plan.layoutInfo()).edges.size(), 4);
        Error error;
        ASSERT_TRUE(manager->layoutGraphicsNow(plan.graphics(), true, &error)) << error.toString().toStdString();
        std::vector<QRectF> after;
        for (const GraphicPtr &graphic : plan.graphics())
            after.push_back(graphic->bounds());
        // Unequal lists mean that at least one graphic moved or changed size; where an engine puts
        // things is left open.
        EXPECT_NE(after, before);

        ASSERT_TRUE(reread->undoManager()->undo());
        std::vector<QRectF> undone;
        for (const GraphicPtr &graphic : plan.graphics())
            undone.push_back(graphic->bounds());
        // Checked first because the loop uses one index for both lists.
        ASSERT_EQ(undone.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            // Positions are compared within 1e-9, since moving there and back in floating point
            // can leave a rounding error. Sizes are not compared.
            EXPECT_NEAR(undone[i].x(), before[i].x(), 1e-9);
            EXPECT_NEAR(undone[i].y(), before[i].y(), 1e-9);
        }
    }
}

// Five entries replace the one good clone. Four name no master layer: an unknown canvas ID, a
// string in place of a dictionary, the plan's own ID, and a layer ID of the wrong type. The fifth
// differs from the good one in its index alone, so it stays. The four refusals give one warning
// between them.
TEST_F(ModelEndToEnd, SharedLayersThatNameNoMasterLayerAreLeftOutWithAWarning)
{
    Sample sample = makeDocument();
    PlistDictionary plist = propertyList(*sample.document);
    PlistArray sheets = plist.arrayValue(QStringLiteral("Sheets"));
    PlistDictionary plan = sheets.front().toDictionary();
    const PlistArray clones = plan.arrayValue(QStringLiteral("LayerClones"));
    ASSERT_EQ(clones.size(), 1u);
    const PlistDictionary good = clones.front().toDictionary();
    PlistDictionary missing = good;
    missing.insert(QStringLiteral("MasterSheetID"), 999);
    PlistDictionary ownCanvas = good;
    ownCanvas.insert(QStringLiteral("MasterSheetID"), plan.integerValue(QStringLiteral("UniqueID")));
    PlistDictionary wrongType = good;
    wrongType.insert(QStringLiteral("LayerID"), QStringLiteral("1"));
    PlistDictionary farIndex = good;
    // The cast comes before the shift because 1 shifted by 40 does not fit a 32-bit int. The
    // result, 1099511627776, has to be brought into range by the loader.
    farIndex.insert(QStringLiteral("CombinedIndex"), qint64(1) << 40);
    plan.insert(QStringLiteral("LayerClones"), PlistArray {Plist(missing), Plist(QStringLiteral("junk")), Plist(ownCanvas),
                                                           Plist(wrongType), Plist(farIndex)});
    // The plan and the sheets are local values, so the changed plan goes back into the array and
    // the array into the whole list before writing.
    sheets[0] = Plist(plan);
    plist.insert(QStringLiteral("Sheets"), sheets);
    const QString file = folder.filePath(QStringLiteral("damaged.tavlo"));
    ASSERT_TRUE(writeAll(file, PlistIO::write(plist, PlistIO::Format::XML)));

    Error error;
    // Opened directly, since reopen() counts a load warning as a failure.
    auto reread = GraphDocument::documentWithContentsOfURL(file, {}, &error);
    ASSERT_TRUE(reread) << error.toString().toStdString();
    const VTModel &canvas = *reread->portfolio()->models().front();
    ASSERT_EQ(canvas.layerClones().size(), 1u); // the one with an absurd index, placed last
    // An index past the end puts the clone after the canvas's own layers, so its combined index
    // equals their count.
    EXPECT_EQ(canvas.layerIndexInCombinedLayers(canvas.layerClones().front().get()), int(canvas.layers().size()));
    ASSERT_EQ(reread->loadWarnings().size(), 1);
    EXPECT_TRUE(reread->loadWarnings().front().contains(QStringLiteral("shared layers")));
}
