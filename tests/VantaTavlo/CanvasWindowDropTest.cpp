// Drops onto a document window's canvas as a person makes them: the canvas's own graphics
// dropped back onto it, the rubber stamp, a colour onto several selected shapes, and styles
// the canvas cannot use.

#include "support/CanvasWindowFixture.h"

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Styles/FillStyleElement.h>

#include <VantaTavlo/Shell/CommandIds.h>

#include <TavloUI/ColorPicker/ColorDrag.h>
#include <TavloUI/Styles/VTStyleMatrix.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/Plist.h>

#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtWidgets/QMessageBox>

#include <algorithm>
#include <cmath>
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

// The canvas's own graphics dropped back onto it land as a copy on the layer of the
// original, though another layer is the active one.
TEST_F(CanvasWindowDrop, ItsOwnGraphicsDroppedBackLandOnTheOriginalsLayer)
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

    // The graphics as the canvas writes them out for a drag or a copy, dropped back onto it
    // with no drag source, as the platform delivers a drop of the canvas's own drag here.
    selection()->clearAndSelectGraphic(original);
    ASSERT_TRUE(router.perform(CommandIds::Copy));
    const QMimeData *written = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(written);
    const bool dropped = dropOntoCanvas(*written, QPointF(400, 300));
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

// The rubber stamp drops its copy like any drop of graphics: into the group being edited when
// the click lies within it, and Undo names it "Stamp".
TEST_F(CanvasWindowDrop, TheStampDropsItsCopyIntoTheOpenGroup)
{
    const auto first = addShape(QRectF(100, 100, 100, 100));
    const auto second = addShape(QRectF(400, 100, 100, 100));
    const std::shared_ptr<Group> grouped = group({first, second});
    ASSERT_TRUE(grouped);
    const auto stamped = addShape(QRectF(100, 400, 40, 40));
    modes->switchToTool(tool("VTStampTool"), true);
    click(QPointF(120, 420), Qt::AltModifier); // picks the small shape up
    view->resetOpenGroups(first.get());
    ASSERT_EQ(view->innermostOpenGroup(), grouped.get());

    hover(QPointF(300, 150));
    click(QPointF(300, 150));
    undo()->closeAutomaticGroup();
    ASSERT_EQ(selection()->count(), 1);
    const GraphicPtr copy = selection()->selectedGraphics().front();
    EXPECT_NE(copy, stamped);
    EXPECT_EQ(copy->group(), grouped.get()) << "the copy joins the open group";
    EXPECT_EQ(grouped->graphics().size(), 3u);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Stamp"));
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

// A style dropped on one of several selected shapes styles every one of them that is not
// locked, in one "Set Style" step, as a dropped colour does; a locked one keeps its look. A drop
// on a shape outside the selection styles that shape alone.
TEST_F(CanvasWindowDrop, AStyleDroppedOnTheSelectionLeavesItsLockedGraphicsAsTheyAre)
{
    const auto unlocked = addShape(QRectF(100, 100, 80, 60));
    const auto locked = addShape(QRectF(300, 100, 80, 60));
    const auto aside = addShape(QRectF(500, 100, 80, 60));
    VFWithoutUndo(undo(), [&] { locked->setIsLocked(true); });
    const VTColor before = unlocked->fillStyle()->color();
    const VTColor grey = VTColor::gray(0.4);
    ASSERT_NE(before, grey);
    auto donor = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    donor->setFillStyle(FillStyleElement::defaultElement()->styleWithColor(grey));
    PlistDictionary style;
    donor->addStyle(0xFFFFFF, style);
    QMimeData data;
    data.setData(VTStyleMatrix::GraphicStyleType, PlistIO::write(Plist(style), PlistIO::Format::Binary));

    selection()->clearAndSelectGraphics({unlocked, locked});
    ASSERT_EQ(selection()->count(), 2);
    ASSERT_TRUE(dropOntoCanvas(data, QPointF(140, 130)));
    settle();
    undo()->closeAutomaticGroup();
    EXPECT_EQ(unlocked->fillStyle()->color(), grey);
    EXPECT_EQ(locked->fillStyle()->color(), before) << "a locked graphic keeps its look";
    EXPECT_EQ(aside->fillStyle()->color(), before);
    EXPECT_TRUE(locked->isLocked());
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Set Style"));
    undo()->undo();
    EXPECT_EQ(unlocked->fillStyle()->color(), before);
    EXPECT_EQ(locked->fillStyle()->color(), before);

    // Outside the selection only the shape under the drop changes.
    ASSERT_TRUE(dropOntoCanvas(data, QPointF(540, 130)));
    settle();
    undo()->closeAutomaticGroup();
    EXPECT_EQ(aside->fillStyle()->color(), grey);
    EXPECT_EQ(unlocked->fillStyle()->color(), before);
    EXPECT_EQ(locked->fillStyle()->color(), before);
}

// A picture dragged in as data and dropped on one of two selected shapes becomes the image of
// that shape alone; a picture file dropped the same way becomes the image of both. Each is one
// "Dropped Image" step and adds no graphic of its own.
TEST_F(CanvasWindowDrop, APictureBecomesTheImageOfTheShapeUnderItAndAPictureFileOfTheSelection)
{
    const auto target = addShape(QRectF(100, 100, 80, 60));
    const auto other = addShape(QRectF(300, 100, 80, 60));
    // The same picture as a file and as the bytes a program drags.
    const QString path = sandbox.path(QStringLiteral("dropped.png"));
    QImage image(QSize(30, 20), QImage::Format_ARGB32);
    image.fill(Qt::darkMagenta);
    ASSERT_TRUE(image.save(path, "PNG"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray png = file.readAll();

    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "picture file" : "picture data");
        QMimeData data;
        if (fromFile)
            data.setUrls({QUrl::fromLocalFile(path)});
        else
            data.setData(QStringLiteral("image/png"), png);
        selection()->clearAndSelectGraphics({target, other});
        const size_t graphics = model()->graphics().size();
        ASSERT_TRUE(dropOntoCanvas(data, QPointF(140, 130)));
        settle();
        undo()->closeAutomaticGroup();
        EXPECT_EQ(model()->graphics().size(), graphics) << "no graphic of its own";
        ASSERT_NE(target->image(), nullptr);
        if (fromFile)
            EXPECT_EQ(other->image(), target->image()) << "the selection shares a dropped file";
        else
            EXPECT_EQ(other->image(), nullptr) << "only the shape under the drop takes a dragged picture";
        EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Dropped Image"));
        undo()->undo();
        EXPECT_EQ(target->image(), nullptr);
        EXPECT_EQ(other->image(), nullptr);
    }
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

// Each graphic dropped text makes is centred on the drop point, also each of the several an
// SVG document in the text makes; they are selected, as one "Dropped Text" step.
// Dropped text lands centred on the drop point; the shapes of an SVG document dropped as text
// land centred together, as the drawing has them.
TEST_F(CanvasWindowDrop, DroppedTextIsCentredOnTheDropPointAndADrawingKeepsItsLayout)
{
    const QPointF at(400, 300);
    const QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
                                       "<rect x=\"0\" y=\"0\" width=\"40\" height=\"20\"/>"
                                       "<rect x=\"120\" y=\"60\" width=\"60\" height=\"30\"/></svg>");
    struct Case
    {
        const char *what;
        QString text;
        size_t made;
    };
    const Case cases[] = {{"plain text", QStringLiteral("Dropped words"), 1}, {"an SVG document", svg, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QMimeData data;
        data.setText(c.text);
        const size_t before = model()->graphics().size();
        ASSERT_TRUE(dropOntoCanvas(data, at));
        settle();
        undo()->closeAutomaticGroup();
        const GraphicList made = selection()->selectedGraphics();
        ASSERT_EQ(made.size(), c.made);
        EXPECT_EQ(model()->graphics().size(), before + c.made);
        QRectF all;
        for (const GraphicPtr &graphic : made)
            all = all.united(graphic->geometricBounds());
        EXPECT_NEAR(all.center().x(), at.x(), 1e-6);
        EXPECT_NEAR(all.center().y(), at.y(), 1e-6);
        if (made.size() == 2) {
            // The drawing's two rectangles keep their distance: 120 across and 60 down.
            const QPointF a = made[0]->geometricBounds().topLeft(), b = made[1]->geometricBounds().topLeft();
            EXPECT_NEAR(std::abs(b.x() - a.x()), 120, 1e-6);
            EXPECT_NEAR(std::abs(b.y() - a.y()), 60, 1e-6);
        }
        EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Dropped Text"));
        undo()->undo();
        EXPECT_EQ(model()->graphics().size(), before);
    }
}

// Text dropped into an open group that is a symbol instance stays out of it, with the
// system beep: it lands on the canvas, selected.
TEST_F(CanvasWindowDrop, AnOpenSymbolInstanceRefusesDroppedTextWithABeep)
{
    const auto first = addShape(QRectF(100, 100, 100, 100));
    const auto instance = group({first, addShape(QRectF(300, 100, 100, 100))});
    ASSERT_TRUE(instance);
    ASSERT_NO_FATAL_FAILURE(makeSymbolInstance(*instance));
    selection()->clearAndSelectGraphic(first);
    ASSERT_EQ(view->innermostOpenGroup(), instance.get());
    const size_t members = instance->graphics().size();
    const int beeps = view->beepCount();

    QMimeData data;
    data.setText(QStringLiteral("Dropped words"));
    ASSERT_TRUE(dropOntoCanvas(data, QPointF(250, 150)));
    settle();
    EXPECT_EQ(view->beepCount(), beeps + 1);
    EXPECT_EQ(instance->graphics().size(), members);
    const GraphicList made = selection()->selectedGraphics();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made.front()->group(), nullptr);
    EXPECT_EQ(made.front()->layer(), model()->layerAtIndex(0));
}
