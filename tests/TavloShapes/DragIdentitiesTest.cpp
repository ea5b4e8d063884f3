// Where drags of layers, canvases and graphics say they come from, read back from hostile
// payloads as well as our own; and the browse-mode action selection.
#include "support/ModelFixture.h"

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/FileFormat/DragIdentities.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTActionSelection.h>
#include <TavloShapes/Model/VTLayerClone.h>

#include <gtest/gtest.h>

using namespace DragIdentities;

namespace {

// Checks what a drag says about its origin, and which graphics an action selection finds. Property
// lists are built for layers, canvases and graphics, and dragSource reads them back into canvas
// IDs, a document path and a shared flag. A second test hands dragSource values of the wrong type
// or range, which must count as absent without spoiling the good ones. The last test fills a
// selection set and asks VTActionSelection for the graphics that carry a link.
TEST(DragIdentities, PayloadsNameTheirCanvasDocumentAndSharing)
{
    GraphDocument document;
    document.setFileURL(QStringLiteral("/tmp/plans/house.tavlo"));
    VTModel *canvas = document.portfolio()->addModel();
    auto master = std::make_shared<VTModel>();
    // The master canvas needs a layer of its own first, since the clone on the ordinary canvas is
    // made from it.
    document.portfolio()->insertMasterModel(master, 0);
    master->addLayerAtIndex(0);
    auto clone = canvas->addLayerClone(master->layers().front());
    ASSERT_TRUE(clone);

    const DragSource layer = dragSource(layerDragPropertyList(*canvas->layers().front()));
    EXPECT_EQ(layer.canvasIDs, std::vector<int> {canvas->uniqueID()});
    EXPECT_EQ(layer.documentPath, QStringLiteral("/tmp/plans/house.tavlo"));
    EXPECT_FALSE(layer.shared);
    // The clone sits on the same ordinary canvas as the layer above, so the shared flag comes from
    // its being a clone and not from the canvas.
    EXPECT_TRUE(dragSource(layerDragPropertyList(*clone)).shared);
    EXPECT_FALSE(layerDragPropertyList(*canvas->layers().front()).contains(DragSharedKey)) << "never written false";

    PlistDictionary canvases;
    VTModel *second = document.portfolio()->addModel();
    // The second canvas is passed first on purpose: the IDs must keep the order given, not the
    // order in the document.
    addCanvasDragIdentity(canvases, {second, canvas});
    EXPECT_EQ(dragSource(canvases).canvasIDs, (std::vector<int> {second->uniqueID(), canvas->uniqueID()}));

    auto shape = ShapedGraphic::make(QRectF(0, 0, 5, 5));
    master->addGraphic(shape);
    PlistDictionary graphics;
    addGraphicsDragIdentity(graphics, {shape});
    // The shape lies directly on the master canvas, which is enough to make the drag shared; no
    // clone is involved.
    EXPECT_TRUE(dragSource(graphics).shared);
    EXPECT_EQ(dragSource(graphics).canvasIDs, std::vector<int> {master->uniqueID()});
}

TEST(DragIdentities, WrongTypedValuesCountAsAbsent)
{
    PlistDictionary hostile;
    // Only 12 is usable: the first entry is text, -3 is negative, and 1 shifted by 40 is
    // 1099511627776, too large for an int. The bad entries are dropped one by one and the list is
    // still read.
    hostile.insert(DragIDKey, PlistArray {Plist(QStringLiteral("7")), Plist(-3), Plist(qint64(1) << 40), Plist(12)});
    hostile.insert(DragBookmarkKey, QStringLiteral("file:///etc/passwd"));
    // A number is not taken for a boolean, so 1 does not count as true.
    hostile.insert(DragSharedKey, 1);
    const DragSource source = dragSource(hostile);
    EXPECT_EQ(source.canvasIDs, std::vector<int> {12});
    EXPECT_TRUE(source.documentPath.isEmpty()) << "a bookmark is data, not text";
    EXPECT_FALSE(source.shared);
    // Now the type is right, but the address is not a local file, so the path stays empty.
    hostile.insert(DragBookmarkKey, QByteArray("https://example.org/x.tavlo"));
    EXPECT_TRUE(dragSource(hostile).documentPath.isEmpty()) << "only local files";
}

TEST(ActionSelection, KeepsPickingOrderAndFindsTheGraphicsThatAct)
{
    auto plain = ShapedGraphic::make(QRectF(0, 0, 5, 5));
    auto acting = ShapedGraphic::make(QRectF(0, 0, 5, 5));
    acting->setLink(std::make_shared<const Link>(Link::withURLString(QStringLiteral("https://example.org"))));
    auto member = ShapedGraphic::make(QRectF(0, 0, 5, 5));
    // The member carries the same link as acting, but the group around it gets none, so only
    // looking inside the group can find it.
    member->setLink(acting->link());
    auto group = std::make_shared<Group>(GraphicList {member});
    VFSelectionSet<Graphic> set {acting, plain, group};
    EXPECT_FALSE(set.add(plain)) << "once only";
    {
        // The set does not keep its graphics alive: this one is counted while the block holds it,
        // taking the count from 3 to 4, and drops out when the block ends.
        auto passing = ShapedGraphic::make(QRectF());
        set.add(passing);
        EXPECT_EQ(set.count(), 4);
    }
    EXPECT_EQ(set.count(), 3) << "graphics that went away drop out";
    VTActionSelection selection(set);
    EXPECT_EQ(selection.graphics(), (GraphicList {acting, plain, group}));
    // The plain graphic is left out and the group is replaced by its linked member, at the group's
    // place in the picking order.
    EXPECT_EQ(selection.graphicsWithActions(), (GraphicList {acting, member}));
    EXPECT_TRUE(selection.containsGraphic(plain.get()));
}

} // namespace
