// The layer over the canvas: badges laid out and drawn, the gradient centre handle's
// arithmetic, and a pulsing highlight that leaves the canvas under it undrawn.

#include "support/CanvasTestSupport.h"
#include "support/PaintCounter.h"

#include <VantaTavlo/Canvas/NudgeRun.h>
#include <VantaTavlo/Canvas/Overlay/GroupEditingBadge.h>
#include <VantaTavlo/Canvas/Overlay/OverlayView.h>
#include <VantaTavlo/Canvas/Overlay/RadialGradientOffsetHandle.h>

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Graphics/GraphicDescription.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <set>

namespace {

/// Gives `shape` a link and notes, and shows both badges.
void giveLinkAndNotes(CanvasHarness &h, const GraphicPtr &shape)
{
    h.withoutUndo([&] {
        shape->setLink(std::make_shared<const Link>(Link::withURLString(QStringLiteral("https://example.org"))));
        shape->setNotes(AttributedString(QStringLiteral("remember")));
        h.document.portfolio()->setLinksVisible(true);
        h.document.portfolio()->setNotesVisible(true);
    });
}

/// A canvas with a shape that has a link and notes, both badges shown, and a plain shape.
struct BadgedCanvas
{
    BadgedCanvas(const QRectF &badged, const QRectF &other) : shape(h.addShape(badged)), plain(h.addShape(other))
    {
        giveLinkAndNotes(h, shape);
    }
    CanvasHarness h;
    GraphicPtr shape;
    GraphicPtr plain;
    OverlayView *overlay = h.area.overlayView();
};

} // namespace

TEST(Overlay, BadgesStandInARowAtScreenSize)
{
    BadgedCanvas canvas(QRectF(200, 200, 100, 60), QRectF(400, 200, 100, 60));
    CanvasHarness &h = canvas.h;
    const GraphicPtr &shape = canvas.shape, &plain = canvas.plain;
    OverlayView *overlay = canvas.overlay;
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->badgedGraphics(), GraphicList {shape});

    for (double zoom : {1.0, 4.0}) {
        const auto layout = OverlayView::badgeLayout(*shape, 1.0 / zoom);
        ASSERT_EQ(layout.size(), 2u) << zoom;
        EXPECT_EQ(layout[0].type, Graphic::LinkBadge);
        EXPECT_EQ(layout[1].type, Graphic::NotesBadge);
        // Same size on screen at every zoom, 3 screen points apart, the link nearest.
        EXPECT_DOUBLE_EQ(layout[0].rect.width() * zoom, Graphic::badgeSize);
        EXPECT_NEAR((layout[0].rect.left() - layout[1].rect.right()) * zoom, Graphic::badgeGap, 1e-9);
        EXPECT_LT(layout[0].rect.right(), shape->linkDrawingCenter().x());
    }

    // A notes badge only shows; the link badge answers its graphic.
    const auto layout = OverlayView::badgeLayout(*shape, overlay->drawingScale());
    EXPECT_EQ(overlay->graphicWithBadgeAt(layout[0].rect.center()), shape);
    EXPECT_EQ(overlay->graphicWithBadgeAt(layout[1].rect.center()), nullptr);

    // Drawn: a white panel with accent-tinted symbols, nothing beside it.
    QImage image(120, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        const QPointF c = shape->linkDrawingCenter();
        painter.translate(-(c.x() - 100), -(c.y() - 30));
        OverlayView::drawBadges(painter, *shape, 1.0);
    }
    const QPointF c = shape->linkDrawingCenter();
    auto pixel = [&](const QPointF &canvas) { return image.pixelColor((canvas - c + QPointF(100, 30)).toPoint()); };
    EXPECT_EQ(pixel(QPointF(layout[0].rect.left() + 1, layout[0].rect.top() + 1)), QColor(Qt::white));
    EXPECT_EQ(pixel(QPointF(layout[0].rect.right() + 20, layout[0].rect.top())).alpha(), 0);
    int tinted = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            tinted += image.pixelColor(x, y).alpha() > 0 && image.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
    EXPECT_GT(tinted, 20);

    if (const QByteArray folder = qgetenv("VT_SCREENSHOT_DIR"); !folder.isEmpty()) {
        QCoreApplication::processEvents();
        h.area.view()->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/badges.png"));
    }

    // Clicked in the window: the link badge follows the link and leaves the selection alone;
    // a click on the notes badge, which sits on the shape's top edge, selects the shape.
    QList<QUrl> opened;
    Link::setURLOpener([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    h.withoutUndo([&] { h.view->selection()->selectGraphics({plain}); });
    h.click(layout[0].rect.center());
    EXPECT_EQ(opened, QList<QUrl> {QUrl(QStringLiteral("https://example.org"))});
    EXPECT_EQ(h.selected(), std::set<Graphic *> {plain.get()});
    h.click(layout[1].rect.center());
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(h.selected(), std::set<Graphic *> {shape.get()});
    Link::setURLOpener([](const QUrl &) { return false; });

    h.withoutUndo([&] {
        h.document.portfolio()->setLinksVisible(false);
        h.document.portfolio()->setNotesVisible(false);
    });
    EXPECT_TRUE(overlay->badgedGraphics().empty());
    EXPECT_EQ(overlay->graphicWithBadgeAt(layout[0].rect.center()), nullptr);
}

TEST(Overlay, ALinkBadgeShowsWhatAClickOnItDoes)
{
    // Each kind of action has its own picture; the two kinds of script share one, and a link
    // that does nothing has no badge at all.
    CanvasHarness h;
    GraphicPtr shape = h.addShape(QRectF(200, 200, 100, 60));
    h.withoutUndo([&] { h.document.portfolio()->setLinksVisible(true); });
    OverlayView *overlay = h.area.overlayView();
    ASSERT_NE(overlay, nullptr);
    QWidget *surface = overlay->parentWidget();
    ASSERT_NE(surface, nullptr);
    auto pictureFor = [&](VTLinkType type) {
        h.withoutUndo([&] { shape->setLink(std::make_shared<const Link>(Link::withPlaceholderType(type))); });
        const auto layout = OverlayView::badgeLayout(*shape, overlay->drawingScale());
        if (layout.empty())
            return QImage();
        overlay->update();
        QCoreApplication::processEvents();
        const QRect onScreen = overlay->canvasToOverlay().mapRect(layout.front().rect).toAlignedRect();
        return surface->grab(onScreen).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const VTLinkType kinds[] = {VTLinkType::URL,  VTLinkType::Script, VTLinkType::Jump,
                                VTLinkType::File, VTLinkType::Layers, VTLinkType::AutomationAction};
    std::vector<QImage> pictures;
    for (VTLinkType kind : kinds) {
        pictures.push_back(pictureFor(kind));
        ASSERT_FALSE(pictures.back().isNull()) << int(kind);
        // Something is drawn in the badge beside the white panel.
        int marked = 0;
        for (int y = 0; y < pictures.back().height(); ++y)
            for (int x = 0; x < pictures.back().width(); ++x)
                marked += pictures.back().pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
        EXPECT_GT(marked, 10) << int(kind);
    }
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << int(kinds[i]) << " and " << int(kinds[j]) << " look alike";
    EXPECT_EQ(pictureFor(VTLinkType::ScriptSource), pictures[1]);
    EXPECT_TRUE(pictureFor(VTLinkType::None).isNull());
    EXPECT_TRUE(overlay->badgedGraphics().empty());
}

TEST(Overlay, APaintedAreaFindsTheBadgesThatReachIntoIt)
{
    // Badges run leftwards from the middle of the top edge: those of a small shape lie well
    // outside it, and a repaint of where they are must still find them.
    CanvasHarness h;
    GraphicPtr shape = h.addShape(QRectF(300, 300, 10, 10));
    giveLinkAndNotes(h, shape);
    OverlayView *overlay = h.area.overlayView();
    const auto layout = OverlayView::badgeLayout(*shape, overlay->drawingScale());
    ASSERT_EQ(layout.size(), 2u);
    const QRectF farthest = layout.back().rect;
    ASSERT_FALSE(farthest.intersects(shape->drawingBounds()));
    EXPECT_EQ(overlay->badgedGraphicsIn(farthest), GraphicList {shape});
    EXPECT_TRUE(overlay->badgedGraphicsIn(farthest.translated(-200, 0)).empty());
    EXPECT_TRUE(overlay->badgedGraphicsIn(farthest.translated(0, 200)).empty());
}

// While a run of nudges goes on the badges move with their graphics, and any other change of a
// graphic (notes given or taken, a badge kind shown or hidden) shows at once.
TEST(Overlay, BadgesFollowARunOfNudgesAndWhatElseChangesMeanwhile)
{
    BadgedCanvas canvas(QRectF(100, 300, 10, 10), QRectF(150, 400, 10, 10));
    CanvasHarness &h = canvas.h;
    const GraphicPtr &shape = canvas.shape, &plain = canvas.plain;
    OverlayView *overlay = canvas.overlay;
    const auto farthest = [&](const GraphicPtr &graphic) {
        const auto layout = OverlayView::badgeLayout(*graphic, overlay->drawingScale());
        return layout.empty() ? QRectF() : layout.back().rect;
    };
    const QRectF before = farthest(shape);
    h.withoutUndo([&] { h.view->selection()->selectGraphics({shape, plain}); });
    // Far enough that a repaint where the badges were reaches none of them.
    for (int i = 0; i < 100 && farthest(shape).left() - before.left() < 250; ++i) {
        h.key(Qt::Key_Right, Qt::ShiftModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(overlay->badgedGraphicsIn(farthest(shape)), GraphicList {shape}) << i;
    }
    ASSERT_TRUE(h.view->nudgeRun().isRunning());
    ASSERT_GE(farthest(shape).left() - before.left(), 250);
    EXPECT_TRUE(overlay->badgedGraphicsIn(before).empty()) << "nothing left where the badges were";

    h.withoutUndo([&] { plain->setNotes(AttributedString(QStringLiteral("later"))); });
    const GraphicList both = overlay->badgedGraphics();
    EXPECT_EQ(std::set<GraphicPtr>(both.begin(), both.end()), (std::set<GraphicPtr> {shape, plain}));
    h.withoutUndo([&] { h.document.portfolio()->setNotesVisible(false); });
    EXPECT_EQ(overlay->badgedGraphics(), GraphicList {shape}) << "the link alone";
    h.withoutUndo([&] { shape->setLink(nullptr); });
    EXPECT_TRUE(overlay->badgedGraphics().empty());
    EXPECT_TRUE(h.view->nudgeRun().isRunning());
}

namespace {

GraphicPtr radialShape(const QRectF &frame, double rotation, QPointF center = {})
{
    auto shape = ShapedGraphic::make(frame);
    auto fill = shape->fillStyle() ? shape->fillStyle() : std::make_shared<const FillStyleElement>();
    shape->setFillStyle(fill->styleWithFillType(VTFillType::RadialGradient)->styleWithGradientCenter(center));
    shape->setRotation(rotation);
    return shape;
}

} // namespace

TEST(Overlay, GradientHandleFollowsTheTargetsFrame)
{
    // Frame 200 x 100 around (200, 150).
    const QRectF frame(100, 100, 200, 100);
    const struct
    {
        const char *name;
        double rotation;
        QPointF center;
        QPointF handle;
    } cases[] = {
        {"middle", 0, {0, 0}, {200, 150}},
        {"right edge", 0, {1, 0}, {300, 150}},
        {"corner", 0, {-1, 1}, {100, 200}},
        {"beyond the frame", 0, {1.5, 0}, {350, 150}},
        {"turned 90", 90, {1, 0}, {200, 250}},
        {"turned 180", 180, {0.5, 0.5}, {150, 125}},
    };
    for (const auto &c : cases) {
        RadialGradientOffsetHandle handle(radialShape(frame, c.rotation, c.center), {});
        const QPointF at = handle.geometricHandleCenter();
        EXPECT_NEAR(at.x(), c.handle.x(), 1e-9) << c.name;
        EXPECT_NEAR(at.y(), c.handle.y(), 1e-9) << c.name;
        // Tracking back from the handle's place gives the centre again.
        const auto step = handle.stepForPoint(at, c.center, false, false, false);
        EXPECT_NEAR(step.center.x(), c.center.x(), 1e-9) << c.name;
        EXPECT_NEAR(step.center.y(), c.center.y(), 1e-9) << c.name;
    }

    // A flipped shape keeps its centre in the unflipped frame.
    GraphicPtr flipped = radialShape(frame, 0, {0.5, 0});
    flipped->flipHorizontally();
    EXPECT_EQ(RadialGradientOffsetHandle(flipped, {}).geometricHandleCenter(), QPointF(250, 150));

    // Turned by 90 degrees, a drag to the right moves the centre along the shape's own y axis.
    RadialGradientOffsetHandle turned(radialShape(frame, 90), {});
    const auto right = turned.stepForPoint(QPointF(230, 150), {}, false, false, false);
    EXPECT_NEAR(right.center.x(), 0.0, 1e-9);
    EXPECT_NEAR(right.center.y(), -0.6, 1e-9);
}

TEST(Overlay, GradientHandleRoundsSnapsAndConstrains)
{
    GraphicPtr target = radialShape(QRectF(100, 100, 200, 100), 0);
    GraphicPtr follower = radialShape(QRectF(0, 0, 50, 50), 0);
    RadialGradientOffsetHandle handle(target, {target, follower});
    const QPointF none;
    // Thousandths, twentieths with Alt, halves away from zero.
    EXPECT_EQ(handle.stepForPoint(QPointF(200.1234, 150), none, false, false, false).center, QPointF(0.001, 0));
    EXPECT_EQ(handle.stepForPoint(QPointF(207, 150), none, false, true, false).center, QPointF(0.05, 0));
    EXPECT_EQ(handle.stepForPoint(QPointF(192.5, 150), none, false, true, false).center, QPointF(-0.1, 0));

    // Quarter lines catch within 4 points and show a guide; the frame's edge is the last line.
    auto snapped = handle.stepForPoint(QPointF(202, 197), none, true, false, false);
    EXPECT_EQ(snapped.center, QPointF(0, 1));
    ASSERT_TRUE(snapped.guideX && snapped.guideY);
    EXPECT_EQ(snapped.verticalGuide, QLineF(200, 100, 200, 200));
    auto outside = handle.stepForPoint(QPointF(330, 150), none, true, false, false);
    EXPECT_FALSE(outside.guideX);
    EXPECT_EQ(outside.center, QPointF(1.3, 0));
    EXPECT_FALSE(handle.stepForPoint(QPointF(210, 160), none, true, false, false).guideX);

    // Shift keeps the axis that changed less.
    EXPECT_EQ(handle.stepForPoint(QPointF(260, 160), QPointF(0.1, 0.1), false, false, true).center, QPointF(0.6, 0.1));
    EXPECT_EQ(handle.stepForPoint(QPointF(210, 190), QPointF(0.1, 0.1), false, false, true).center, QPointF(0.1, 0.8));

    // Grabbed off its middle, the handle does not jump; the centre reaches every graphic.
    handle.beginTracking(QPointF(205, 152), true);
    EXPECT_EQ(handle.track(QPointF(205, 152), false, false, false).center, QPointF(0, 0));
    handle.applyCenter(QPointF(0.25, -0.5));
    EXPECT_EQ(target->fillStyle()->gradientCenter(), QPointF(0.25, -0.5));
    EXPECT_EQ(follower->fillStyle()->gradientCenter(), QPointF(0.25, -0.5));
    EXPECT_EQ(RadialGradientOffsetHandle::tipText(QPointF(0.5, -0.125)), QStringLiteral("x: 50 %\ny: -12.5 %"));
}

TEST(Overlay, GradientHandleDrawsOnlyOverRadialFills)
{
    auto drawn = [](const GraphicPtr &shape) {
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        RadialGradientOffsetHandle(shape, {}).draw(painter, 1.0);
        painter.end();
        int marked = 0;
        for (int y = 130; y < 170; ++y)
            for (int x = 180; x < 220; ++x)
                marked += image.pixelColor(x, y).alpha() > 0 ? 1 : 0;
        return marked;
    };
    GraphicPtr radial = radialShape(QRectF(100, 100, 200, 100), 0);
    EXPECT_GT(drawn(radial), 30);
    radial->setFillStyle(radial->fillStyle()->styleWithFillType(VTFillType::Solid));
    EXPECT_EQ(drawn(radial), 0);
}

TEST(Overlay, PulseLeavesTheCanvasUndrawn)
{
    CanvasHarness h;
    GraphicPtr target;
    h.withoutUndo([&] {
        GraphicList many;
        for (int i = 0; i < 10000; ++i)
            many.push_back(ShapedGraphic::make(QRectF((i % 100) * 10, (i / 100) * 8, 8, 6)));
        h.canvas->addGraphics(many, h.canvas->layerAtIndex(0));
        target = many[505];
    });
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    OverlayView *overlay = h.area.overlayView();
    PaintCounter counter;
    // The counter sees only the paints the overlay lets through to the canvas.
    h.view->installEventFilter(&counter);
    h.view->removeEventFilter(overlay);
    h.view->installEventFilter(overlay);

    overlay->animateTargetGraphic(target, QColor(Qt::red));
    ASSERT_TRUE(overlay->hasAnimations());
    QElapsedTimer clock;
    clock.start();
    int frames = 0;
    double lastOpacity = overlay->cueOpacity();
    while (clock.elapsed() < 600) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (overlay->cueOpacity() != lastOpacity) {
            ++frames;
            lastOpacity = overlay->cueOpacity();
        }
    }
    EXPECT_GT(frames, 5) << "the pulse runs";
    EXPECT_LE(counter.paints, 1) << "the canvas is drawn at most once, when its frame is first kept";
    EXPECT_LT(overlay->cueOpacity(), OverlayView::TargetStartingOpacity);

    // A change of the canvas under the cue is drawn, not hidden behind the kept frame.
    const int before = counter.paints;
    h.withoutUndo([&] { target->setBounds(target->frame().translated(2, 0)); });
    settle.restart();
    while (settle.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_GT(counter.paints, before);

    // Scrolling takes the cue away.
    h.area.scrollArea()->verticalScrollBar()->setValue(h.area.scrollArea()->verticalScrollBar()->value() + 40);
    EXPECT_FALSE(overlay->hasAnimations());
}

TEST(Overlay, TheTargetsColourFollowsTheBitsOfItsHighlightMode)
{
    CanvasHarness h;
    const GraphicPtr shape = h.addShape(QRectF(10, 10, 40, 30));
    GraphicPtr onArtboard;
    h.withoutUndo([&] {
        VTLayer *artboards = h.canvas->newArtboardLayer();
        onArtboard = ShapedGraphic::make(QRectF(100, 10, 40, 30));
        h.canvas->addGraphic(onArtboard, artboards);
    });
    const QColor own = OverlayView::graphicHighlightColor();
    const QColor magnet = OverlayView::magnetHighlightColor();
    const QColor presenting = VTAbstractDrawingView::presentationHighlightColor();
    ASSERT_NE(own, magnet);
    struct Case
    {
        const char *name;
        int mode;
        QColor color;
    };
    const Case cases[] = {
        {"a plain target", 0x02, own},
        {"the magnet tool's target", 0x04, magnet},
        {"the action tool's target", 0x08, magnet},
        {"the text tool's create target", 0x10, magnet},
        {"the text tool's edit target", 0x40, own},
        {"a text highlight with magnets", 0x20 | 0x04, own},
        {"a plain target with magnets", 0x02 | 0x04, own},
        {"a hovering presentation highlight", 0x81, presenting},
        {"a presentation highlight with a badge", 0x89, presenting},
        {"a presentation glow", 0x101, presenting},
        {"the graphic's own colour before the presentation's", 0x82, own},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OverlayView::highlightColorForGraphic(*shape, c.mode, *h.view), c.color);
    }
    EXPECT_EQ(OverlayView::highlightColorForGraphic(*onArtboard, 0x02, *h.view), h.view->artboardsHighlightColor())
        << "an artboard's graphics take the artboards' colour whatever the mode";
}

TEST(Overlay, GroupEditingBadgeNamesTheOpenGroupPath)
{
    CanvasHarness h;
    GraphicPtr a = h.addShape(QRectF(100, 100, 50, 50));
    GraphicPtr b = h.addShape(QRectF(200, 100, 50, 50));
    GraphicPtr c = h.addShape(QRectF(300, 300, 50, 50));
    GraphicPtr inner = h.addGroup({a, b});
    GraphicPtr outer = h.addGroup({inner, c});
    h.withoutUndo([&] { outer->setGraphicName(QStringLiteral("Outer <1>")); });
    auto *innerGroup = dynamic_cast<Group *>(inner.get());
    ASSERT_NE(innerGroup, nullptr);

    // Outer levels are links naming their group; the open group itself is plain.
    const QString path = GroupEditingBadge::pathText(*innerGroup);
    const QString outerLink = GroupEditingBadge::linkForGroup(*dynamic_cast<Group *>(outer.get()));
    EXPECT_EQ(outerLink, QStringLiteral("com.vantaworks.vantatavlo:///set-mask?groupID=%1").arg(outer->uniqueID()));
    EXPECT_TRUE(path.contains(QStringLiteral("href=\"%1\"").arg(outerLink))) << path.toStdString();
    EXPECT_TRUE(path.contains(QStringLiteral("Outer &lt;1&gt;</a> \u2192 Group"))) << path.toStdString();
    EXPECT_EQ(GroupEditingBadge::pathText(*dynamic_cast<Group *>(outer.get())), QStringLiteral("Outer &lt;1&gt;"));

    GroupEditingBadge *badge = h.area.groupEditingBadge();
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->isVisible());
    h.view->resetOpenGroups(a.get());
    h.withoutUndo([&] { h.view->selection()->selectGraphics({a}); });
    QCoreApplication::processEvents();
    ASSERT_TRUE(badge->isVisible());
    // Lower left, clear of the edges.
    const QRect area = h.area.scrollArea()->viewport()->geometry();
    EXPECT_EQ(badge->x(), area.left() + GroupEditingBadge::Margin);
    EXPECT_LE(badge->geometry().bottom(), area.bottom() - GroupEditingBadge::Margin + 1);

    // The badge follows the open groups themselves, the selection unchanged: one level up
    // (where a link of the path leads in a window), then closing ends group editing.
    h.view->resetOpenGroups(inner.get());
    EXPECT_EQ(h.view->innermostOpenGroup(), outer.get());
    EXPECT_EQ(badge->textLabel()->text(), QStringLiteral("Outer &lt;1&gt;"));
    badge->closeButton()->click();
    EXPECT_EQ(h.view->innermostOpenGroup(), nullptr);
    EXPECT_FALSE(badge->isVisible());
}

// A path too long for the canvas area loses its outer levels first, so the open group's own name
// stays in sight; a group without a name of its own reads as the kind of graphic it is.
TEST(Overlay, GroupEditingBadgeKeepsTheOpenGroupInSight)
{
    CanvasHarness h;
    GraphicPtr a = h.addShape(QRectF(100, 100, 50, 50));
    GraphicPtr b = h.addShape(QRectF(200, 100, 50, 50));
    GraphicPtr c = h.addShape(QRectF(300, 300, 50, 50));
    GraphicPtr d = h.addShape(QRectF(400, 300, 50, 50));
    GraphicPtr inner = h.addGroup({a, b});
    GraphicPtr middle = h.addGroup({inner, c});
    GraphicPtr outer = h.addGroup({middle, d});
    h.withoutUndo([&] {
        inner->setGraphicName(QStringLiteral("Open group"));
        middle->setGraphicName(QStringLiteral("A middle group whose name is rather long"));
        outer->setGraphicName(QStringLiteral("The outermost group of all the groups here"));
    });
    h.area.view()->resize(360, 400);
    QCoreApplication::processEvents();
    h.view->resetOpenGroups(a.get());
    h.withoutUndo([&] { h.view->selection()->selectGraphics({a}); });
    QCoreApplication::processEvents();
    GroupEditingBadge *badge = h.area.groupEditingBadge();
    ASSERT_TRUE(badge->isVisible());
    const QString shown = badge->textLabel()->text();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(" \u2192 Open group"))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("The outermost"))) << shown.toStdString();
    const QRect area = h.area.scrollArea()->viewport()->geometry();
    EXPECT_LE(badge->geometry().right(), area.right() - GroupEditingBadge::Margin + 1) << "the badge fits the area";
    // The levels left in sight still link to their groups.
    EXPECT_TRUE(shown.contains(GroupEditingBadge::linkForGroup(*dynamic_cast<Group *>(middle.get()))))
        << shown.toStdString();

    // Given room, the whole path shows; nothing but the area's new size tells the badge.
    h.area.view()->resize(1400, 400);
    QCoreApplication::processEvents();
    EXPECT_TRUE(badge->textLabel()->text().startsWith(QStringLiteral("<a"))) << badge->textLabel()->text().toStdString();
    EXPECT_TRUE(badge->textLabel()->text().contains(QStringLiteral("The outermost group of all the groups here")));

    // A table has no name of its own: its path reads as the model's description of it.
    std::shared_ptr<TableGroup> table = h.addTable({h.addShape(QRectF(600, 600, 40, 40)), h.addShape(QRectF(640, 600, 40, 40))});
    const GraphicPtr cell = table->graphics().front();
    h.view->resetOpenGroups(cell.get());
    h.withoutUndo([&] { h.view->selection()->selectGraphics({cell}); });
    QCoreApplication::processEvents();
    ASSERT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->textLabel()->text(), GraphicDescription::shortHumanReadableDescription(*table));
    EXPECT_EQ(badge->textLabel()->text(), QStringLiteral("Table"));
}
