// A graphic row's observer hears changes of its own graphic only: not of other graphics, not
// of a graphic with the same identifier on another canvas.

#include "support/ViewTestSupport.h"

#include <TavloUI/Sidebar/GraphicObserver.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Resizes three shapes in turn and counts the changed signals of an observer bound to the first.
// The spy is never cleared, so the order matters: the two foreign edits must leave the count at 0
// before the watched shape's own edit brings it to 1. An observer of a null graphic answers -1 for
// both identifiers.
TEST(GraphicObserverTest, HearsItsOwnGraphicOnly)
{
    ensureApplication();
    DocumentFixture doc;
    GraphicPtr watched = doc.addShape(QRectF(0, 0, 10, 10));
    GraphicPtr other = doc.addShape(QRectF(20, 0, 10, 10));
    VTModel *second = nullptr;
    doc.withoutUndo([&] { second = doc.portfolio().addModel(); });
    GraphicPtr twin = makeShape(QRectF(0, 0, 5, 5));
    doc.withoutUndo([&] {
        second->addGraphic(twin);
        // The clash of identifiers is made by hand. Without it the twin's edit below would prove
        // no more than the edit of the other shape does.
        twin->setUniqueID(watched->uniqueID());
    });

    GraphicObserver observer(watched.get());
    EXPECT_EQ(observer.graphicID(), watched->uniqueID());
    EXPECT_EQ(observer.modelID(), doc.canvas->uniqueID());
    QSignalSpy changed(&observer, &GraphicObserver::changed);
    doc.withoutUndo([&] { other->setBounds(QRectF(30, 0, 10, 10)); });
    doc.withoutUndo([&] { twin->setBounds(QRectF(0, 0, 6, 6)); });
    EXPECT_EQ(changed.count(), 0) << "another graphic, or the same identifier on another canvas";
    doc.withoutUndo([&] { watched->setBounds(QRectF(0, 0, 12, 12)); });
    EXPECT_EQ(changed.count(), 1);

    GraphicObserver nothing(static_cast<const Graphic *>(nullptr));
    EXPECT_EQ(nothing.graphicID(), -1);
    EXPECT_EQ(nothing.modelID(), -1);
}

} // namespace
