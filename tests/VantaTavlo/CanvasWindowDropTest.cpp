// Drops onto a document window's canvas as a person makes them: dragging graphics within the
// canvas, a colour onto several selected shapes, and styles the canvas cannot use.

#include "support/CanvasWindowFixture.h"

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <TavloUI/ColorPicker/ColorDrag.h>
#include <TavloUI/Styles/VTStyleMatrix.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/Plist.h>

#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QDrag>
#include <QtTest/QTest>
#include <QtWidgets/QMessageBox>

#include <algorithm>
#include <memory>

namespace {

class CanvasWindowDrop : public CanvasWindowFixture
{
protected:
    /// The texts of the editing messages the window shows, closing them.
    QStringList takeMessages() const
    {
        QStringList texts;
        for (auto *box : controller->window()->findChildren<QMessageBox *>(QStringLiteral("editingMessage")))
            if (box->isVisible()) {
                texts.append(box->text());
                box->close();
            }
        settle();
        return texts;
    }
};

} // namespace

// Dragging a graphic with Alt held and dropping it elsewhere on the same canvas drops a copy
// on the layer of the original, though another layer is the active one.
TEST_F(CanvasWindowDrop, ACopyDraggedWithinTheCanvasLandsOnTheOriginalsLayer)
{
    VTLayer *upper = nullptr;
    VFWithoutUndo(undo(), [&] { upper = model()->addLayerAtIndex(0); });
    ASSERT_TRUE(upper);
    VTLayer *lower = model()->layerAtIndex(1);
    const auto original = addShape(QRectF(100, 100, 60, 40)); // on the first layer
    VFWithoutUndo(undo(), [&] {
        model()->removeGraphics({original});
        model()->addGraphic(original, lower);
    });
    model()->setActiveLayer(upper);
    ASSERT_EQ(model()->activeLayer(), upper);
    ASSERT_EQ(original->layer(), lower);
    settle();

    // Where the platform runs its own drag loop, Escape ends it; the drag's data is then
    // dropped as the platform would drop it.
    QTimer::singleShot(50, view, [this] { QTest::keyClick(view, Qt::Key_Escape); });
    const auto drags = [this] { return view->findChildren<QDrag *>(); };
    const qsizetype before = drags().size();
    mouse(QEvent::MouseButtonPress, QPointF(130, 120), Qt::AltModifier);
    ASSERT_EQ(drags().size(), before + 1) << "Alt drags the graphic out";
    const QMimeData *dragged = drags().constLast()->mimeData();
    ASSERT_TRUE(dragged);
    const bool dropped = dropOntoCanvas(*dragged, QPointF(400, 300));
    settle();
    mouse(QEvent::MouseButtonRelease, QPointF(400, 300), Qt::AltModifier);
    settle();
    ASSERT_TRUE(dropped);
    ASSERT_EQ(selection()->count(), 1);
    const GraphicPtr copy = selection()->selectedGraphics().front();
    EXPECT_NE(copy, original) << "the drop is a copy";
    EXPECT_EQ(copy->layer(), lower);
    EXPECT_EQ(original->layer(), lower);
    EXPECT_TRUE(upper->graphics().empty()) << "nothing lands on the active layer";
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Dropped Graphic"));
}

// A colour dropped on one of several selected shapes colours them all, and the canvas hears of
// the change once, for all of them.
TEST_F(CanvasWindowDrop, AColourDropIsToldAsOneChangeOfEveryGraphicItColours)
{
    const GraphicList shapes = {addShape(QRectF(100, 100, 80, 60)), addShape(QRectF(300, 100, 80, 60)),
                                addShape(QRectF(500, 100, 80, 60))};
    selection()->clearAndSelectGraphics(shapes);
    VTPortfolio *portfolio = model()->portfolio();
    std::vector<GraphicList> notices;
    const NotificationToken token = portfolio->notificationCenter()->addObserver(
        QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification), portfolio, [&](const Notification &n) {
            notices.push_back(n.userInfo.value(QString::fromLatin1(ModelNotifications::GraphicsKey)).value<GraphicList>());
        });
    const std::unique_ptr<QMimeData> colour(ColorDrag::mimeData(VTColor::srgb(0.9, 0.1, 0.1)));
    ASSERT_TRUE(dropOntoCanvas(*colour, QPointF(340, 130)));
    settle();

    ASSERT_EQ(notices.size(), 1u);
    GraphicList named = notices.front();
    std::sort(named.begin(), named.end());
    GraphicList coloured = shapes;
    std::sort(coloured.begin(), coloured.end());
    EXPECT_EQ(named, coloured);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Set Fill Color"));
}

// A style that cannot be read shows why; data that reads as something other than a style
// changes nothing and says nothing.
TEST_F(CanvasWindowDrop, AnUnreadableStyleShowsItsErrorAndAStyleOfTheWrongKindChangesNothing)
{
    const auto shape = addShape(QRectF(100, 100, 80, 60));
    const QByteArray garbage("\x01not a property list\x02", 22);
    Error expected;
    ASSERT_FALSE(PlistIO::read(garbage, &expected).isDictionary());
    ASSERT_FALSE(expected.localizedDescription().isEmpty());

    struct Case
    {
        const char *title;
        QByteArray bytes;
        QStringList messages;
    };
    const Case cases[] = {
        {"unreadable", garbage, {expected.localizedDescription()}},
        {"a list, not a style", PlistIO::write(Plist(PlistArray {Plist(QStringLiteral("x"))}), PlistIO::Format::Binary), {}},
    };
    for (const Case &c : cases) {
        QMimeData data;
        data.setData(VTStyleMatrix::GraphicStyleType, c.bytes);
        const QRectF before = shape->frame();
        dropOntoCanvas(data, QPointF(140, 130));
        settle();
        EXPECT_EQ(takeMessages(), c.messages) << c.title;
        EXPECT_EQ(shape->frame(), before) << c.title;
    }
}
