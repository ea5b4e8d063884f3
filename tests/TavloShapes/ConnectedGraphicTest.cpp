// Shapes that behave as lines: made from a shaped graphic, glued at both ends with undo,
// freed when a glued graphic leaves, and kept with their ends through the document file.
#include "support/ModelFixture.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/ConnectedGraphic.h>
#include <TavloShapes/Graphics/ConnectionMagnet.h>
#include <TavloShapes/Styles/FillStyleElement.h>

#include <Vanta/Error.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// This asks the target for the lines it knows about and compares addresses, so it checks the
// target's side of the glue. The connector's own head and tail are checked separately, because the
// two sides can disagree.
bool gluedTo(const Graphic &target, const Graphic &line)
{
    const GraphicList lines = target.connectedLinelikeGraphics();
    return std::any_of(lines.begin(), lines.end(), [&](const GraphicPtr &g) { return g.get() == &line; });
}

TEST(ConnectedGraphic, IsMadeFromAShapeWithItsLookButNotItsPlace)
{
    ModelFixture f;
    auto shape = ShapedGraphic::make(QRectF(10, 20, 100, 4), QStringLiteral("Diamond"));
    VFWithoutUndo(&f.undo, [&] {
        f.canvas->addGraphic(shape);
        shape->setFillStyle(shape->fillStyle()->styleWithColor(*VTColor::fromQColor(QColor(Qt::red))));
        shape->setMagnets({ConnectionMagnet(QPointF(-0.5, 0)), ConnectionMagnet(QPointF(0.5, 0))});
        shape->setGraphicName(QStringLiteral("connector"));
    });

    const ConnectedGraphicPtr connector = ConnectedGraphic::connectedGraphicFromShapedGraphic(*shape);
    EXPECT_EQ(connector->className(), QStringLiteral("ConnectedGraphic"));
    EXPECT_EQ(connector->shape()->shapeName(), QStringLiteral("Diamond"));
    EXPECT_EQ(connector->bounds(), shape->bounds());
    EXPECT_EQ(*connector->fillStyle(), *shape->fillStyle());
    EXPECT_EQ(connector->magnets().size(), 2u);
    EXPECT_EQ(connector->graphicName(), QStringLiteral("connector"));
    // The new connector belongs to no model until someone adds it to a canvas, while the source
    // shape keeps its own model.
    EXPECT_EQ(connector->model(), nullptr);
    EXPECT_EQ(shape->model(), f.canvas) << "the shape stays where it was";
    EXPECT_FALSE(connector->head().isConnected());

    // Its points run along the outline: a diamond's four corners, closed back to the first.
    const std::vector<QPointF> points = connector->pathPoints();
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points.front(), points.back());
    for (const QPointF &p : points)
        EXPECT_TRUE(QRectF(10, 20, 100, 4).adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(p));
}

TEST(ConnectedGraphic, EndsGlueWithUndoAndComeFreeWhenTheirGraphicLeaves)
{
    ModelFixture f;
    auto from = ShapedGraphic::make(QRectF(0, 0, 20, 20));
    auto to = ShapedGraphic::make(QRectF(200, 0, 20, 20));
    // The connector's box runs from x = 20 to x = 200, exactly the gap between the right side of
    // `from` and the left side of `to`. The source shape is a temporary that the test does not
    // keep, so the connector has to stand on its own afterwards.
    auto connector = ConnectedGraphic::connectedGraphicFromShapedGraphic(*ShapedGraphic::make(QRectF(20, 8, 180, 4)));
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphics({from, to, connector}); });

    // Each end is glued in its own step, so the single undo further down takes back the head and
    // leaves the tail glued.
    f.step([&] { connector->setTail(VTConnection(from)); });
    EXPECT_EQ(f.undo.undoActionName(), QStringLiteral("Connect"));
    f.step([&] { connector->setHead(VTConnection(to, 1)); });
    EXPECT_EQ(connector->tailGraphic(), from);
    EXPECT_EQ(connector->headGraphic(), to);
    EXPECT_EQ(connector->head().targetInfo(), 1);
    EXPECT_TRUE(gluedTo(*from, *connector));
    EXPECT_TRUE(gluedTo(*to, *connector));

    // This call is made outside a step and must change nothing. The undo that follows is expected
    // to free the head from `to`, so a refused connection must not leave an undo action of its own
    // in front of it.
    connector->setHead(VTConnection(connector));
    EXPECT_EQ(connector->headGraphic(), to) << "an end never glues to its own graphic";

    ASSERT_TRUE(f.undo.undo());
    EXPECT_FALSE(connector->head().isConnected());
    EXPECT_FALSE(gluedTo(*to, *connector));
    ASSERT_TRUE(f.undo.redo());
    EXPECT_TRUE(gluedTo(*to, *connector));

    // Removing the target and freeing the head form one step. One undo therefore has to bring back
    // the graphic, the glue and the target info of 1, while the tail on `from` is never touched.
    f.step([&] { f.canvas->removeGraphic(to); });
    EXPECT_FALSE(connector->head().isConnected());
    EXPECT_EQ(connector->tailGraphic(), from);
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(connector->headGraphic(), to) << "undoing the removal glues the end again";
    EXPECT_EQ(connector->head().targetInfo(), 1);
}

TEST(ConnectedGraphic, KeepsItsEndsThroughTheDocumentFile)
{
    GraphDocument document;
    auto from = ShapedGraphic::make(QRectF(0, 0, 20, 20));
    auto to = ShapedGraphic::make(QRectF(200, 0, 20, 20));
    auto connector = ConnectedGraphic::connectedGraphicFromShapedGraphic(*ShapedGraphic::make(QRectF(20, 8, 180, 4)));
    VFWithoutUndo(document.undoManager(), [&] {
        VTModel *canvas = document.portfolio()->addModel();
        // With one magnet on `to`, the target info 1 used for the head names a magnet that exists
        // when the document is read back.
        to->setMagnets({ConnectionMagnet(QPointF(-0.5, 0))});
        canvas->addGraphics({from, to, connector});
        connector->setTail(VTConnection(from));
        connector->setHead(VTConnection(to, 1));
    });
    Error error;
    const std::optional<QByteArray> data = document.dataOfType({}, &error);
    ASSERT_TRUE(data) << error.toString().toStdString();

    // A second document builds new objects, so the ends are compared by unique identifier and not
    // by pointer.
    GraphDocument reread;
    ASSERT_TRUE(reread.readFromData(*data, {}, &error)) << error.toString().toStdString();
    EXPECT_TRUE(reread.loadWarnings().isEmpty()) << reread.loadWarnings().join(QLatin1Char('\n')).toStdString();
    VTModel *canvas = reread.portfolio()->models().front().get();
    // The cast gives null if the identifier is lost or if the graphic comes back as another class,
    // so the assertion below covers both.
    auto *readConnector = dynamic_cast<ConnectedGraphic *>(canvas->getGraphicForUniqueID(connector->uniqueID()));
    ASSERT_TRUE(readConnector);
    EXPECT_EQ(readConnector->bounds(), connector->bounds());
    ASSERT_TRUE(readConnector->tailGraphic());
    ASSERT_TRUE(readConnector->headGraphic());
    EXPECT_EQ(readConnector->tailGraphic()->uniqueID(), from->uniqueID());
    EXPECT_EQ(readConnector->headGraphic()->uniqueID(), to->uniqueID());
    EXPECT_EQ(readConnector->head().targetInfo(), 1);
    EXPECT_TRUE(gluedTo(*readConnector->headGraphic(), *readConnector));

    // A copy starts with free ends.
    const GraphicPtr copy = readConnector->copy();
    // The copy is taken from a connector whose head is glued, so a free head here shows that
    // copying drops the connection. The cast relies on the copy having the same class as its
    // source.
    EXPECT_FALSE(static_cast<ConnectedGraphic &>(*copy).head().isConnected());
}

} // namespace
