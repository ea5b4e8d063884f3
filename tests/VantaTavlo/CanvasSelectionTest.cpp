// Selecting, moving, resizing, turning and nudging graphics on the canvas view, driven by
// synthesised mouse and key events, with one undo entry per gesture.

#include "support/CanvasTestSupport.h"

#include <VantaTavlo/Canvas/Overlay/OverlayView.h>
#include <VantaTavlo/Canvas/Overlay/SelectionHudPresenter.h>

#include <VantaTavlo/Canvas/CanvasGestures.h>
#include <VantaTavlo/Canvas/NudgeRun.h>
#include <VantaTavlo/Canvas/SelectionKnobs.h>
#include <VantaTavlo/Tools/VTModeController.h>
#include <VantaTavlo/Tools/VTToolManager.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/VTLabelConnection.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/GraphicsChangeQueries.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Scale/VTScale.h>
#include <TavloShapes/Shapes/VTSubpathPoints.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QScopeGuard>

#include <QtCore/QtMath>
#include <QtGui/QKeyEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainterPathStroker>
#include <QtGui/QNativeGestureEvent>
#include <QtGui/QPointingDevice>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// The areas of a widget painted while it is installed.
struct PaintedRegion : QObject
{
    QRegion region;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

struct CanvasSelection : ::testing::Test
{
    void SetUp() override
    {
        a = h.addShape(QRectF(100, 100, 100, 50));
        b = h.addShape(QRectF(300, 100, 80, 80));
        c = h.addShape(QRectF(100, 300, 60, 60));
    }
    VTSelection &selection() { return *h.viewModel->currentSelection(); }
    /// A 20×10 label `offset` points off the middle of a line from (100, 500) to (500, 500).
    GraphicPtr addLabelledLine(double offset, LineGraphicPtr *lineOut = nullptr)
    {
        LineGraphicPtr line = LineGraphic::make({{100, 500}, {500, 500}});
        GraphicPtr label = ShapedGraphic::make(QRectF(0, 0, 20, 10));
        h.withoutUndo([&] {
            h.canvas->addGraphic(line, h.canvas->layerAtIndex(0));
            line->addLabel(label, 0.5, offset);
        });
        if (lineOut)
            *lineOut = line;
        return label;
    }

    CanvasHarness h;
    GraphicPtr a, b, c;
};

} // namespace

TEST_F(CanvasSelection, ClicksSelectAndShiftOrCtrlClicksToggle)
{
    h.click({150, 125});
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {a.get()}));
    h.click({340, 140}, Qt::ShiftModifier);
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {a.get(), b.get()}));
    h.click({130, 330}, Qt::ControlModifier);
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {a.get(), b.get(), c.get()}));
    h.click({150, 125}, Qt::ShiftModifier);
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {b.get(), c.get()})) << "a toggled off";
    // A plain click on one graphic of a multiple selection keeps the selection.
    h.click({340, 140});
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {b.get(), c.get()}));
    h.click({600, 600});
    EXPECT_TRUE(h.selected().empty()) << "a click on empty canvas clears";
    EXPECT_FALSE(h.view->isTracking());
}

// A click on a line's label selects the label, as far off its line as it lies: where it was
// first put, once it slid along the line, and a label added to a line the canvas has shown.
TEST_F(CanvasSelection, AClickOnALineLabelSelectsItWhereverItLies)
{
    LineGraphicPtr line;
    const GraphicPtr label = addLabelledLine(39.5, &line);
    const auto clickOn = [&](const GraphicPtr &graphic) {
        h.click({600, 600});
        ASSERT_TRUE(h.selected().empty());
        h.click(graphic->geometricBounds().center());
    };
    clickOn(label);
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {label.get()})) << "off the middle of the line";
    h.withoutUndo([&] { label->labelConnection()->setPosition(0.1); });
    ASSERT_LT(label->geometricBounds().center().x(), 200);
    clickOn(label);
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {label.get()})) << "slid along the line";
    const GraphicPtr other = ShapedGraphic::make(QRectF(0, 0, 20, 10));
    h.withoutUndo([&] { line->addLabel(other, 0.9, -39.5); });
    clickOn(other);
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {other.get()})) << "added after the canvas was shown";
}

TEST_F(CanvasSelection, RubberBandSelectsWhatItTouches)
{
    h.dragFromTo({50, 50}, {250, 200});
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {a.get()}));
    h.dragFromTo({50, 250}, {400, 400}, Qt::ShiftModifier);
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {a.get(), c.get()})) << "Shift adds the band's graphics";
}

TEST_F(CanvasSelection, DragMovesWithOneUndoEntryThatRestoresExactly)
{
    const PlistDictionary before = h.canvasPlist();
    h.dragFromTo({150, 125}, {180, 165});
    h.settle();
    EXPECT_EQ(a->bounds(), QRectF(130, 140, 100, 50));
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {a.get()})) << "the dragged graphic becomes the selection";
    EXPECT_EQ(h.undo().undoActionName(), QStringLiteral("Move"));
    EXPECT_EQ(h.view->graphicUnderPoint(QPointF(220, 180)), a) << "the canvas's index learnt of the move";
    EXPECT_EQ(h.view->graphicUnderPoint(QPointF(105, 105)), nullptr);
    const PlistDictionary after = h.canvasPlist();

    ASSERT_TRUE(h.undo().undo());
    EXPECT_EQ(h.canvasPlist(), before);
    EXPECT_FALSE(h.undo().canUndo()) << "one gesture, one undo entry";
    ASSERT_TRUE(h.undo().redo());
    EXPECT_EQ(h.canvasPlist(), after);
}

TEST_F(CanvasSelection, MovingSelectionMovesEveryUnlockedSelectedGraphic)
{
    h.withoutUndo([&] { c->setIsLocked(true); });
    selection().selectGraphics({a, b, c});
    h.dragFromTo({340, 140}, {350, 130});
    EXPECT_EQ(a->bounds().topLeft(), QPointF(110, 90));
    EXPECT_EQ(b->bounds().topLeft(), QPointF(310, 90));
    EXPECT_EQ(c->bounds().topLeft(), QPointF(100, 300)) << "locked graphics stay";
}

// The steps of a drag of several graphics are drawn without a word to the palettes, as those of
// one graphic are: the palettes catch up once, when the drag ends. Control held hides the
// selection highlights while it is held, pressed at a step or at the keyboard.
TEST_F(CanvasSelection, ADragOfSeveralRefreshesThePalettesOnceItEnds)
{
    h.withoutUndo([&] { h.document.portfolio()->setSmartGuidesEnabled(true); });
    selection().selectGraphics({a, b});
    int refreshes = 0;
    const NotificationToken counting = h.viewModel->observeGraphicPalettesUpdated([&] { ++refreshes; });
    h.press({150, 125});
    h.settle();
    refreshes = 0;
    h.drag({160, 135});
    h.settle();
    EXPECT_TRUE(h.view->graphicHasSelectionHighlight(*a));
    h.drag({170, 145}, Qt::ControlModifier);
    h.settle();
    EXPECT_FALSE(h.view->graphicHasSelectionHighlight(*a)) << "Control held at a step";
    h.drag({180, 155});
    h.settle();
    EXPECT_TRUE(h.view->graphicHasSelectionHighlight(*b));
    QKeyEvent controlDown(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QApplication::sendEvent(h.view, &controlDown);
    EXPECT_FALSE(h.view->graphicHasSelectionHighlight(*b)) << "Control pressed mid-drag";
    QKeyEvent controlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(h.view, &controlUp);
    h.settle();
    EXPECT_EQ(refreshes, 0) << "no palette refresh at the steps";
    h.release({180, 155});
    h.settle();
    EXPECT_EQ(b->bounds().topLeft(), QPointF(330, 130));
    EXPECT_GE(refreshes, 1) << "the palettes show where the drag left the graphics";
    EXPECT_TRUE(h.view->graphicHasSelectionHighlight(*a));
}

TEST_F(CanvasSelection, OneWindowUnitOfTravelIsNoDrag)
{
    h.press({150, 125});
    h.drag({151, 126});
    h.release({151, 126});
    EXPECT_EQ(a->bounds(), QRectF(100, 100, 100, 50));
    EXPECT_FALSE(h.undo().canUndo());
    h.dragFromTo({150, 125}, {152, 125}, {}, 1);
    EXPECT_EQ(a->bounds().topLeft(), QPointF(102, 100)) << "two units start the drag";
}

TEST_F(CanvasSelection, MovesSnapToTheGridAndShiftHoldsAnAxis)
{
    h.snapToGrid(25);
    // b is 80 wide: its far edge reaches a grid line first.
    h.dragFromTo({340, 140}, {352, 140});
    EXPECT_EQ(b->bounds().topLeft(), QPointF(320, 100)) << "the edge nearest a grid line lands on it";
    // Shift at the press would toggle; held once the drag runs, it holds an axis.
    h.press({360, 140});
    h.drag({380, 145});
    for (double x : {400, 420, 440})
        h.drag({x, 140 + (x - 360) / 4}, Qt::ShiftModifier);
    h.release({440, 160}, Qt::ShiftModifier);
    EXPECT_EQ(b->bounds().topLeft(), QPointF(400, 100)) << "horizontal: the vertical travel is undone";
    h.dragFromTo({420, 140}, {430, 160}, Qt::ShiftModifier);
    EXPECT_EQ(b->bounds().topLeft(), QPointF(400, 100)) << "a drag that starts with Shift bands instead";
}

TEST_F(CanvasSelection, EscapeCancelsADragAndLeavesNothingChanged)
{
    const PlistDictionary before = h.canvasPlist();
    h.press({150, 125});
    h.drag({200, 200});
    EXPECT_NE(a->bounds().topLeft(), QPointF(100, 100)) << "the graphic follows the pointer while dragging";
    h.key(Qt::Key_Escape);
    EXPECT_FALSE(h.view->isTracking());
    h.release({200, 200});
    h.settle();
    EXPECT_EQ(h.canvasPlist(), before);
    EXPECT_FALSE(h.undo().canUndo());
}

TEST_F(CanvasSelection, EachKnobResizesItsSideAndKeepsTheOppositeOne)
{
    // Knobs are numbered counter-clockwise from the top-left; each is dragged by (+10, +20).
    const struct
    {
        int knob;
        QRectF expected;
    } cases[] = {
        {1, QRectF(110, 120, 90, 30)}, {2, QRectF(110, 100, 90, 50)},  {3, QRectF(110, 100, 90, 70)},
        {4, QRectF(100, 100, 100, 70)}, {5, QRectF(100, 100, 110, 70)}, {6, QRectF(100, 100, 110, 50)},
        {7, QRectF(100, 120, 110, 30)}, {8, QRectF(100, 120, 100, 30)},
    };
    for (const auto &test : cases) {
        h.withoutUndo([&] { a->setBounds(QRectF(100, 100, 100, 50)); });
        selection().clearAndSelectGraphic(a);
        const QPointF knob = a->pointForSelectedKnob(VTKnob::knobWithNumber(test.knob, VTKnob::Frame));
        h.dragFromTo(knob, knob + QPointF(10, 20));
        EXPECT_EQ(a->bounds(), test.expected) << "knob " << test.knob;
        h.settle();
        EXPECT_EQ(h.undo().undoActionName(), QStringLiteral("Resize")) << "knob " << test.knob;
    }
}

TEST_F(CanvasSelection, ResizeUndoRestoresAndShiftKeepsProportions)
{
    selection().clearAndSelectGraphic(a);
    const PlistDictionary before = h.canvasPlist();
    h.dragFromTo({200, 150}, {300, 160}, Qt::ShiftModifier);
    EXPECT_EQ(a->bounds(), QRectF(100, 100, 200, 100));
    h.settle();
    ASSERT_TRUE(h.undo().undo());
    EXPECT_EQ(h.canvasPlist(), before);
}

TEST_F(CanvasSelection, KnobsOfAMultipleSelectionScaleEveryMember)
{
    selection().selectGraphics({a, b});
    EXPECT_EQ(h.view->virtualGroupBounds(), QRectF(100, 100, 280, 80));
    h.dragFromTo({380, 180}, {660, 260}); // bottom-right knob: twice as wide and high
    EXPECT_EQ(a->bounds(), QRectF(100, 100, 200, 100));
    EXPECT_EQ(b->bounds(), QRectF(500, 100, 160, 160));
    h.settle();
    EXPECT_EQ(h.undo().undoActionName(), QStringLiteral("Resize"));
}

TEST_F(CanvasSelection, RotationKnobTurnsAboutTheCentre)
{
    selection().clearAndSelectGraphic(a);
    const QPointF knob = a->pointForRotationKnob(h.view->knobScale());
    h.dragFromTo(knob, {400, 125}); // straight right of the centre
    EXPECT_NEAR(a->rotation(), 90.0, 1e-9);
    h.settle();
    EXPECT_EQ(h.undo().undoActionName(), QStringLiteral("Rotate"));
    ASSERT_TRUE(h.undo().undo());
    EXPECT_DOUBLE_EQ(a->rotation(), 0.0);
    EXPECT_FALSE(h.undo().canUndo());

    h.press(knob, Qt::ControlModifier);
    EXPECT_EQ(h.view->gesture(), nullptr) << "Ctrl on the rotation knob does not turn";
    h.release(knob, Qt::ControlModifier);
}

// A line grouped with A and glued to B outside the group follows B as the group is turned by
// its knob, and undo puts everything back.
TEST_F(CanvasSelection, TurningAGroupKeepsItsLineGluedToAShapeOutside)
{
    auto line = LineGraphic::make({QPointF(300, 125), QPointF(200, 125)});
    h.withoutUndo([&] {
        h.canvas->addGraphic(line, h.canvas->layerAtIndex(0));
        line->setTail(VTConnection(b, 0));
        line->setHead(VTConnection(a, 0));
    });
    const GraphicPtr group = h.addGroup({line, a});
    ASSERT_TRUE(group);
    const auto onOutline = [](const Graphic &shape, const QPointF &canvasPoint) {
        QPainterPathStroker edge;
        edge.setWidth(0.05);
        return edge.createStroke(shape.enclosingTransform().map(shape.outlinePath())).contains(canvasPoint);
    };
    const auto expectGlued = [&] {
        const QTransform lineToCanvas = line->enclosingTransform();
        EXPECT_TRUE(onOutline(*b, lineToCanvas.map(line->tailPoint()))) << "the line left B";
        EXPECT_TRUE(onOutline(*a, lineToCanvas.map(line->headPoint()))) << "the line left A";
    };

    selection().clearAndSelectGraphic(group);
    h.dragFromTo(group->pointForRotationKnob(h.view->knobScale()), group->center() + QPointF(200, 0));
    // The knob measures its angle about the centre, which the line's end moves.
    EXPECT_NEAR(group->rotation(), 90.0, 10.0);
    EXPECT_EQ(a->bounds().size(), QSizeF(100, 50));
    expectGlued();

    h.settle();
    ASSERT_TRUE(h.undo().undo());
    EXPECT_DOUBLE_EQ(group->rotation(), 0.0);
    EXPECT_EQ(a->bounds(), QRectF(100, 100, 100, 50));
    expectGlued();
}

TEST_F(CanvasSelection, ArrowKeysNudgeByScreenPointOrGridStep)
{
    selection().clearAndSelectGraphic(a);
    h.key(Qt::Key_Right);
    EXPECT_EQ(a->bounds().topLeft(), QPointF(101, 100));
    h.view->setZoom(2.0);
    h.key(Qt::Key_Down);
    EXPECT_EQ(a->bounds().topLeft(), QPointF(101, 100.5)) << "one screen point at 200 %";
    h.view->setZoom(1.0);
    h.snapToGrid(8);
    h.key(Qt::Key_Left);
    EXPECT_EQ(a->bounds().topLeft(), QPointF(93, 100.5)) << "the grid step with snapping";
    h.key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(a->bounds().topLeft(), QPointF(93, 99.5)) << "Shift swaps the steps";
    h.settle();
    EXPECT_EQ(h.undo().undoActionName(), QStringLiteral("Nudge"));
    int undone = 0;
    while (h.undo().undo())
        ++undone;
    EXPECT_EQ(undone, 4) << "each nudge undoes on its own";
    EXPECT_EQ(a->bounds().topLeft(), QPointF(100, 100));
}

// However many graphics a nudge moves, their change goes out as one notice naming them all, so
// observers look at the selection once.
TEST_F(CanvasSelection, ANudgeOfManyGraphicsPostsOneChangeNotice)
{
    VTPortfolio *portfolio = h.canvas->portfolio();
    std::vector<GraphicList> notices;
    const NotificationToken token = portfolio->notificationCenter()->addObserver(
        QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification), portfolio, [&](const Notification &n) {
            notices.push_back(n.userInfo.value(QString::fromLatin1(ModelNotifications::GraphicsKey)).value<GraphicList>());
        });
    selection().clearAndSelectGraphics({a, b, c});
    h.key(Qt::Key_Right);
    EXPECT_EQ(c->bounds().topLeft(), QPointF(101, 300));
    ASSERT_EQ(notices.size(), 1u);
    GraphicList named = notices.front();
    std::sort(named.begin(), named.end());
    GraphicList moved {a, b, c};
    std::sort(moved.begin(), moved.end());
    EXPECT_EQ(named, moved);
}

// A nudge's notice says the graphics were only translated when each moved as a whole by the
// step: not when a selected line bent to stay glued to a shape left behind, a line that was not
// selected followed its moved shape, or a group moved its members.
TEST_F(CanvasSelection, ANudgeSaysItOnlyTranslatedWhenNothingElseChanged)
{
    const auto glued = [&](const GraphicPtr &tail, const GraphicPtr &head) {
        LineGraphicPtr line = LineGraphic::make({tail->center(), head->center()});
        h.withoutUndo([&] {
            h.canvas->addGraphic(line, h.canvas->layerAtIndex(0));
            line->setTail(VTConnection(tail));
            line->setHead(VTConnection(head));
        });
        return line;
    };
    const GraphicPtr ab = glued(a, b);
    const GraphicPtr d = h.addShape(QRectF(500, 300, 40, 40));
    const GraphicPtr e = h.addShape(QRectF(600, 300, 40, 40));
    const GraphicPtr de = glued(d, e);
    const GraphicPtr group = h.addGroup({d, e, de});
    ASSERT_TRUE(group);
    VTPortfolio *portfolio = h.canvas->portfolio();
    std::vector<bool> translated;
    const NotificationToken token = portfolio->notificationCenter()->addObserver(
        QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification), portfolio, [&](const Notification &n) {
            translated.push_back(GraphicsDidChangeOnlyByTranslation(n));
        });
    struct Row
    {
        const char *name;
        GraphicList selected;
        bool translated;
    };
    const Row rows[] = {
        {"a shape", {c}, true},
        {"shapes and the line between them", {a, b, ab}, true},
        {"a line glued to a shape that stays", {a, ab}, false},
        {"shapes whose line follows them", {a, b}, false},
        {"a group", {group}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        selection().clearAndSelectGraphics(row.selected);
        translated.clear();
        h.key(Qt::Key_Right);
        EXPECT_EQ(translated, std::vector<bool> {row.translated});
    }
}

// The canvas hears of the nudge's repaint once too: one notice naming the moved graphics and the
// line that follows them, covering where they were and where they are.
TEST_F(CanvasSelection, ANudgeOfManyGraphicsPostsOneRepaintNotice)
{
    LineGraphicPtr line = LineGraphic::make({{200, 125}, {300, 140}});
    h.withoutUndo([&] {
        h.canvas->addGraphic(line, h.canvas->layerAtIndex(0));
        line->setTail(VTConnection(a));
        line->setHead(VTConnection(b));
    });
    struct Notice
    {
        GraphicList graphics;
        std::vector<QRectF> areas;
    };
    std::vector<Notice> notices;
    const NotificationToken token = h.canvas->portfolio()->notificationCenter()->addObserver(
        QString::fromLatin1(ModelNotifications::GraphicsInvalidationNotification), h.canvas, [&](const Notification &n) {
            Notice notice {n.userInfo.value(QString::fromLatin1(ModelNotifications::GraphicsKey)).value<GraphicList>(), {}};
            for (const QVariant &area : n.userInfo.value(QString::fromLatin1(ModelNotifications::DrawingBoundsKey)).toList())
                notice.areas.push_back(area.toRectF());
            notices.push_back(notice);
        });
    const QRectF before = a->drawingBounds().united(b->drawingBounds()).united(c->drawingBounds());
    selection().clearAndSelectGraphics({a, b, c});
    notices.clear();
    h.key(Qt::Key_Right);
    ASSERT_EQ(c->bounds().topLeft(), QPointF(101, 300));
    ASSERT_EQ(notices.size(), 1u);
    GraphicList named = notices.front().graphics;
    std::sort(named.begin(), named.end());
    GraphicList moved {a, b, c, line};
    std::sort(moved.begin(), moved.end());
    EXPECT_EQ(named, moved);
    ASSERT_EQ(notices.front().areas.size(), 1u);
    EXPECT_TRUE(notices.front().areas.front().contains(before));
    EXPECT_TRUE(notices.front().areas.front().contains(c->drawingBounds()));

    // The held notice is let go with the nudge: the next change is heard at once.
    notices.clear();
    h.withoutUndo([&] { c->moveBy(QPointF(5, 0)); });
    EXPECT_EQ(notices.size(), 1u);
}

// A nudge marks the knobs and frame of the whole selection for repaint, where they were and
// where they are: when the frame holds every selected graphic unturned it stands for their
// bounds, and a locked graphic outside the frame or a turned frame still has its own knobs marked.
TEST_F(CanvasSelection, ANudgeMarksTheKnobsOfEverySelectedGraphicWhereTheyWereAndAre)
{
    GraphicPtr locked = h.addShape(QRectF(420, 330, 30, 30));
    h.withoutUndo([&] { locked->setIsLocked(true); });
    struct Row
    {
        const char *name;
        GraphicList selected;
        double rotation; // of a and b
    };
    const std::vector<Row> rows {
        {"every graphic in the frame", {a, b, c}, 0.0},
        {"a locked graphic outside the frame", {a, b, locked}, 0.0},
        {"a frame turned with its graphics", {a, b}, 30.0},
    };
    const double reach = SelectionKnobs::RotationKnobDistance + SelectionKnobs::knobSize();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        h.withoutUndo([&] {
            for (const GraphicPtr &g : {a, b})
                g->setRotation(row.rotation);
        });
        selection().clearAndSelectGraphics(row.selected);
        h.settle();
        ASSERT_EQ(selection().count(), qsizetype(row.selected.size()));
        const auto boundsOf = [&] {
            QRectF bounds;
            for (const GraphicPtr &g : row.selected)
                bounds = bounds.united(g->geometricBounds());
            return bounds.adjusted(-reach, -reach, reach, reach);
        };
        const QRectF was = boundsOf();
        // The nudge paints what it marked before it returns; the rest is painted soon after.
        PaintedRegion painted;
        h.view->installEventFilter(&painted);
        h.key(Qt::Key_Right);
        QCoreApplication::processEvents();
        h.view->removeEventFilter(&painted);
        const QRectF now = boundsOf();
        ASSERT_NE(now, was);
        const QRegion dirty = painted.region + h.view->pendingDirtyRegion();
        for (const auto &[area, when] : {std::pair {was, "where they were"}, std::pair {now, "where they are"}}) {
            // Only what is in sight is painted.
            const QRect inView = h.view->documentToView(area).toAlignedRect().adjusted(1, 1, -1, -1);
            ASSERT_TRUE(h.view->visibleRegion().boundingRect().contains(inView));
            EXPECT_TRUE(QRegion(inView).subtracted(dirty).isEmpty()) << when;
        }
    }
}

// A lone line label nudges on its line: Up and Down change its offset across the line
// (never past 40 points), Left and Right slide it along by the step's share of the line's
// length (never past an end). The selected points of a lone line move alone.
TEST_F(CanvasSelection, ArrowKeysNudgeALabelOnItsLineAndALinesSelectedPoints)
{
    LineGraphicPtr line;
    GraphicPtr label = addLabelledLine(39.5, &line);
    selection().clearAndSelectGraphic(label);
    const struct
    {
        int key;
        double position, offset;
    } steps[] = {
        {Qt::Key_Up, 0.5, 40.0},      // 40.5 is held at the limit
        {Qt::Key_Down, 0.5, 39.0},
        {Qt::Key_Right, 0.5025, 39.0}, // one point of a 400-point line
        {Qt::Key_Left, 0.5, 39.0},
    };
    for (const auto &step : steps) {
        h.key(step.key);
        EXPECT_NEAR(label->labelConnection()->position(), step.position, 1e-9) << step.key;
        EXPECT_NEAR(label->labelConnection()->offset(), step.offset, 1e-9) << step.key;
    }
    h.withoutUndo([&] { label->labelConnection()->setPosition(1.0); });
    h.key(Qt::Key_Right);
    EXPECT_EQ(label->labelConnection()->position(), 1.0) << "never past the head";

    selection().clearAndSelectGraphic(line);
    selection().setSelectedKnob(VTKnob::knobWithNumber(1, VTKnob::PathPoint));
    h.key(Qt::Key_Down);
    EXPECT_EQ(line->pointAtIndex(0), QPointF(100, 500)) << "the tail stays";
    EXPECT_EQ(line->pointAtIndex(1), QPointF(500, 501));
    h.settle();
    EXPECT_EQ(h.undo().undoActionName(), QStringLiteral("Nudge"));
}

// Held arrow keys meet the smart guides: a first press moves by the plain step, repeats are
// pulled onto a guide within two pixels and rest there, and what the guide held back carries
// into the next repeat until the graphic jumps past. A selection change ends the run.
TEST_F(CanvasSelection, HeldArrowKeysRestOnSmartGuides)
{
    h.withoutUndo([&] { h.document.portfolio()->setSmartGuidesEnabled(true); });
    selection().clearAndSelectGraphic(c); // left edge at 100, like a's
    h.key(Qt::Key_Right);
    EXPECT_EQ(c->bounds().left(), 101.0) << "a first press takes the plain step";
    EXPECT_TRUE(h.view->nudgeRun().shownGuides().empty()) << "at 101 it touches no edge";
    std::vector<double> lefts;
    std::vector<bool> shown;
    for (int i = 0; i < 4; ++i) {
        h.key(Qt::Key_Left, {}, true);
        lefts.push_back(c->bounds().left());
        shown.push_back(!h.view->nudgeRun().shownGuides().empty());
    }
    EXPECT_EQ(lefts, (std::vector<double> {100, 100, 100, 97})) << "onto the guide, held there, then past it";
    EXPECT_EQ(shown, (std::vector<bool> {true, true, true, false})) << "the guide shows while the graphic rests on it";
    EXPECT_TRUE(h.view->nudgeRun().isRunning());
    selection().clearAndSelectGraphic(a);
    EXPECT_FALSE(h.view->nudgeRun().isRunning()) << "a selection change ends the run";
    EXPECT_TRUE(h.view->nudgeRun().shownGuides().empty());
}

namespace {

/// Every frame on the canvas (group members too) and every line's points, as exact numbers.
std::vector<double> geometryOf(const GraphicList &graphics)
{
    std::vector<double> values;
    for (const GraphicPtr &g : graphics) {
        const QRectF r = g->bounds();
        values.insert(values.end(), {r.x(), r.y(), r.width(), r.height()});
        if (const auto *line = dynamic_cast<const LineGraphic *>(g.get()))
            for (const QPointF &p : line->points())
                values.insert(values.end(), {p.x(), p.y()});
        if (const auto *group = dynamic_cast<const Group *>(g.get())) {
            const std::vector<double> members = geometryOf(group->graphics());
            values.insert(values.end(), members.begin(), members.end());
        }
    }
    return values;
}

LineGraphicPtr addGluedLine(CanvasHarness &h, const GraphicPtr &from, const GraphicPtr &to, VTLineType type)
{
    LineGraphicPtr line = LineGraphic::make({from->bounds().center(), to->bounds().center()});
    h.withoutUndo([&] {
        h.canvas->addGraphic(line, h.canvas->layerAtIndex(0));
        line->setLineType(type);
        line->setTail(VTConnection(from));
        line->setHead(VTConnection(to));
    });
    return line;
}

} // namespace

// A nudge moves the selected shapes and lines in one undo entry; lines glued to them follow,
// selected or not. Undo and redo put every frame and every point back exactly, at steps that
// are no whole number of points too, and the kept paths and drawn areas of the moved lines are
// those worked out afresh.
TEST_F(CanvasSelection, UndoAndRedoOfANudgePutEveryFrameAndLinePointBackExactly)
{
    // Places where moving by a third of a point and back again rounds off elsewhere.
    h.withoutUndo([&] { c->setBounds(QRectF(127.75, 300.7, 60.1, 60.9)); });
    const GraphicPtr d = h.addShape(QRectF(500, 300, 40, 40));
    const GraphicPtr e = h.addShape(QRectF(560, 300, 40, 40));
    const GraphicPtr free = h.addShape(QRectF(255.733, 100.2, 30, 30));
    const LineGraphicPtr ab = addGluedLine(h, a, b, VTLineType::Straight);
    const LineGraphicPtr bc = addGluedLine(h, b, c, VTLineType::Orthogonal);
    const LineGraphicPtr ca = addGluedLine(h, c, a, VTLineType::Curved);
    const LineGraphicPtr ad = addGluedLine(h, a, d, VTLineType::Straight);
    const LineGraphicPtr loose = LineGraphic::make({{600.25, 500.5}, {650.75, 520.125}, {700, 560}});
    h.withoutUndo([&] { h.canvas->addGraphic(loose, h.canvas->layerAtIndex(0)); });
    const GraphicPtr group = h.addGroup({d, e});
    const std::vector<LineGraphicPtr> lines {ab, bc, ca, ad, loose};

    struct Case
    {
        const char *name;
        GraphicList selected;
        double zoom;
        int key;
    };
    const std::vector<Case> cases {
        {"shapes and the line between them", {a, b, ab}, 1.0, Qt::Key_Right},
        {"a line whose other end stays", {a, ab, bc}, 1.0, Qt::Key_Down},
        {"odd places, a third of a point", {c, a, b, ab, bc, ca, loose, free}, 3.0, Qt::Key_Right},
        {"a group and a shape glued into it", {group, a}, 1.5, Qt::Key_Up},
        {"lines alone", {loose, ca}, 1.5, Qt::Key_Right},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        h.view->setZoom(test.zoom);
        selection().clearAndSelectGraphics(test.selected);
        h.settle();
        const std::vector<double> before = geometryOf(h.canvas->allGraphics());
        const QPointF start = test.selected.front()->bounds().topLeft();
        h.key(test.key);
        h.settle();
        const std::vector<double> after = geometryOf(h.canvas->allGraphics());
        const double step = 1.0 / test.zoom;
        const QPointF offset = test.key == Qt::Key_Right ? QPointF(step, 0)
                             : test.key == Qt::Key_Left  ? QPointF(-step, 0)
                             : test.key == Qt::Key_Down  ? QPointF(0, step)
                                                          : QPointF(0, -step);
        EXPECT_NEAR(QLineF(test.selected.front()->bounds().topLeft(), start + offset).length(), 0.0, 1e-9);
        EXPECT_EQ(h.undo().undoActionName(), QStringLiteral("Nudge"));
        for (const LineGraphicPtr &line : lines) {
            // What the line keeps is what it works out again.
            const QRectF kept = line->drawingBounds();
            const QPainterPath keptPath = line->bezierPath();
            line->resetPath();
            const QRectF fresh = line->drawingBounds();
            const QPainterPath freshPath = line->bezierPath();
            EXPECT_NEAR(QLineF(kept.topLeft(), fresh.topLeft()).length() + QLineF(kept.bottomRight(), fresh.bottomRight()).length(), 0.0, 1e-9);
            ASSERT_EQ(keptPath.elementCount(), freshPath.elementCount());
            for (int i = 0; i < keptPath.elementCount(); ++i)
                EXPECT_NEAR(QLineF(keptPath.elementAt(i), freshPath.elementAt(i)).length(), 0.0, 1e-9);
            const std::vector<QPointF> points = line->points();
            line->updateConnectedEnds();
            EXPECT_EQ(line->points(), points) << "the glued ends are on their shapes";
        }

        ASSERT_TRUE(h.undo().undo());
        EXPECT_EQ(geometryOf(h.canvas->allGraphics()), before);
        ASSERT_TRUE(h.undo().redo());
        EXPECT_EQ(geometryOf(h.canvas->allGraphics()), after);
        ASSERT_TRUE(h.undo().undo());
        EXPECT_EQ(geometryOf(h.canvas->allGraphics()), before) << "undone after a redo";
        ASSERT_TRUE(h.undo().redo());
        h.settle();
    }
    int entries = 0;
    while (h.undo().undo())
        ++entries;
    EXPECT_EQ(entries, int(cases.size())) << "one entry a nudge";
}

TEST_F(CanvasSelection, ReadOnlyDocumentsRefuseNudgesDeletesAndKnobs)
{
    selection().clearAndSelectGraphic(a);
    h.document.setReadOnly(true);
    const PlistDictionary before = h.canvasPlist();
    h.key(Qt::Key_Right);
    h.key(Qt::Key_Delete);
    h.dragFromTo({200, 150}, {260, 190}); // bottom-right knob
    h.dragFromTo({150, 125}, {190, 135});
    EXPECT_EQ(h.canvasPlist(), before);
    EXPECT_EQ(h.view->beepCount(), 2) << "the refused nudge and delete beep";
    EXPECT_FALSE(h.undo().canUndo());
}

TEST_F(CanvasSelection, DeleteKeyDeletesAndUndoBringsBack)
{
    selection().selectGraphics({a, c});
    const PlistDictionary before = h.canvasPlist();
    h.key(Qt::Key_Backspace);
    EXPECT_EQ(h.canvas->graphics().size(), 1u);
    h.settle();
    ASSERT_TRUE(h.undo().undo());
    EXPECT_EQ(h.canvasPlist(), before);
}

TEST_F(CanvasSelection, DoubleClickOpensAGroupAndEscapeStepsOut)
{
    const GraphicPtr group = h.addGroup({a, b});
    h.click({150, 125});
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {group.get()}));
    h.doubleClick({150, 125});
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {a.get()}));
    EXPECT_EQ(h.view->innermostOpenGroup(), group.get());
    h.click({340, 140});
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {b.get()})) << "clicks inside the open group reach its members";
    h.key(Qt::Key_Escape);
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {group.get()}));
    EXPECT_EQ(h.view->innermostOpenGroup(), nullptr);
}

TEST_F(CanvasSelection, GuidesDragAndLeaveWhenDraggedOutOfSight)
{
    std::shared_ptr<VTManualGuide> guide;
    h.withoutUndo([&] {
        h.document.portfolio()->setShowGuides(true);
        guide = h.canvas->addVerticalGuide(250);
    });
    h.dragFromTo({250, 220}, {270, 220});
    EXPECT_DOUBLE_EQ(guide->position(), 270.0);
    EXPECT_TRUE(selection().selectedGraphics().empty()) << "a guide drag selects no graphic";
    h.settle();
    ASSERT_TRUE(h.undo().undo());
    EXPECT_DOUBLE_EQ(guide->position(), 250.0);

    h.click({250, 220});
    ASSERT_EQ(selection().selectedGuides().size(), 1u) << "a click selects the guide";
    h.dragFromTo({250, 220}, {-40, 220});
    EXPECT_TRUE(h.canvas->verticalGuides().empty()) << "dragged out of the visible band, the guide goes";
    h.settle();
    ASSERT_TRUE(h.undo().undo());
    ASSERT_EQ(h.canvas->verticalGuides().size(), 1u);
    EXPECT_DOUBLE_EQ(h.canvas->verticalGuides().front()->position(), 250.0);
}

// Alt held from the start of a guide drag leaves a copy where the guide began; Shift pressed
// later with Alt still down leaves another where the guide is then. One undo takes back the
// drag and its copies.
TEST_F(CanvasSelection, AltLeavesCopiesOfADraggedGuide)
{
    std::shared_ptr<VTManualGuide> guide;
    h.withoutUndo([&] {
        h.document.portfolio()->setShowGuides(true);
        guide = h.canvas->addVerticalGuide(250);
    });
    auto positions = [&] {
        std::vector<double> list;
        for (const auto &g : h.canvas->verticalGuides())
            list.push_back(g->position());
        std::sort(list.begin(), list.end());
        return list;
    };
    h.press({250, 220}, Qt::AltModifier);
    h.drag({260, 220}, Qt::AltModifier);
    h.drag({270, 220}, Qt::AltModifier);
    QKeyEvent shiftDown(QEvent::KeyPress, Qt::Key_Shift, Qt::AltModifier | Qt::ShiftModifier);
    QApplication::sendEvent(h.view, &shiftDown);
    h.drag({290, 220}, Qt::AltModifier | Qt::ShiftModifier);
    h.release({290, 220}, Qt::AltModifier | Qt::ShiftModifier);
    h.settle();
    ASSERT_EQ(positions().size(), 3u);
    EXPECT_DOUBLE_EQ(positions()[0], 250.0) << "the copy left at the start";
    EXPECT_DOUBLE_EQ(positions()[1], 270.0) << "the copy left when Shift went down";
    EXPECT_DOUBLE_EQ(guide->position(), positions()[2]);
    ASSERT_TRUE(h.undo().undo());
    EXPECT_EQ(positions(), std::vector<double> {250.0});
    EXPECT_FALSE(h.undo().canUndo());

    // Escape takes the copies away with the drag.
    h.press({250, 220}, Qt::AltModifier);
    h.drag({280, 220}, Qt::AltModifier);
    h.key(Qt::Key_Escape);
    h.release({280, 220});
    EXPECT_EQ(positions(), std::vector<double> {250.0});
}

// Pressing Shift mid-drag holds the move to one axis at once, without a mouse move, and
// letting it go frees it again (Qt reports a modifier key's own event with the state before).
TEST_F(CanvasSelection, ShiftPressedMidDragConstrainsAtOnce)
{
    h.press({150, 125});
    h.drag({160, 135});
    h.drag({230, 145});
    ASSERT_EQ(a->bounds().topLeft(), QPointF(180, 120));
    QKeyEvent shiftDown(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(h.view, &shiftDown);
    EXPECT_EQ(a->bounds().topLeft(), QPointF(180, 100)) << "held to the horizontal";
    QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(h.view, &shiftUp);
    EXPECT_EQ(a->bounds().topLeft(), QPointF(180, 120));
    h.release({230, 145});
}

TEST(MoveOffset, ShiftAxisHasFiftyPointsOfHysteresis)
{
    MoveOffset offset({0, 0}, QRectF(0, 0, 10, 10), false, {});
    const struct
    {
        QPointF pointer;
        MoveOffset::Axis axis;
        QPointF total;
    } steps[] = {
        {{20, 20}, MoveOffset::Axis::Vertical, {0, 20}},    // equal travel chooses vertical
        {{60, 20}, MoveOffset::Axis::Vertical, {0, 20}},    // 60 is not above 20 + 50
        {{71, 20}, MoveOffset::Axis::Horizontal, {71, 0}},  // now it is
        {{71, 110}, MoveOffset::Axis::Horizontal, {71, 0}}, // 110 is not 71 + 50
        {{71, 121}, MoveOffset::Axis::Vertical, {0, 121}},
    };
    for (const auto &step : steps) {
        offset.step(step.pointer, true);
        EXPECT_EQ(offset.axis(), step.axis) << step.pointer.x() << "," << step.pointer.y();
        EXPECT_EQ(offset.totalMove(), step.total) << step.pointer.x() << "," << step.pointer.y();
    }
    offset.step({71, 121}, false);
    EXPECT_EQ(offset.totalMove(), QPointF(71, 121)) << "releasing Shift frees both axes at once";
}

TEST(MoveOffset, AOnePointWideShapeSnapsItsOrigin)
{
    auto grid = [](const QPointF &p) { return QPointF(std::round(p.x() / 10) * 10, std::round(p.y() / 10) * 10); };
    MoveOffset thin({0, 0}, QRectF(0, 0, 1.0, 40), false, grid);
    thin.step({8.4, 0}, false);
    EXPECT_EQ(thin.movedBounds().left(), 10.0);
    MoveOffset wide({0, 0}, QRectF(0, 0, 7.0, 40), false, grid);
    wide.step({4.5, 0}, false);
    EXPECT_EQ(wide.movedBounds().right(), 10.0) << "the far edge is nearer its grid line";
}

TEST_F(CanvasSelection, UndoAndRedoPutTheSelectionBack)
{
    selection().selectGraphics({a, b});
    h.key(Qt::Key_Right); // nudge a and b
    h.click({130, 330});
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {c.get()}));
    ASSERT_TRUE(h.undo().undo());
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {a.get(), b.get()}));
    h.click({600, 600});
    ASSERT_TRUE(h.undo().redo());
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {a.get(), b.get()}));
    EXPECT_EQ(a->bounds().topLeft(), QPointF(101, 100));
}

// Each nudge of a run puts back, undone or redone, the selection it moved, though the run's
// nudges share what they put back while the selection stays.
TEST_F(CanvasSelection, UndoOfARunOfNudgesPutsBackTheSelectionOfEachNudge)
{
    using Selected = std::set<Graphic *>;
    const struct
    {
        Selected selected;
        std::function<void()> select;
    } nudges[] = {
        {{a.get(), b.get()}, [&] { selection().clearAndSelectGraphics({a, b}); }},
        {{a.get(), b.get()}, [] {}},
        {{c.get()}, [&] { selection().clearAndSelectGraphic(c); }},
        {{a.get(), c.get()}, [&] { selection().selectGraphic(a); }},
        {{a.get(), c.get()}, [] {}},
    };
    for (const auto &nudge : nudges) {
        nudge.select();
        h.key(Qt::Key_Right);
    }
    h.settle();
    selection().clearSelection();
    for (auto undone = std::rbegin(nudges); undone != std::rend(nudges); ++undone) {
        ASSERT_TRUE(h.undo().undo());
        EXPECT_EQ(h.selected(), undone->selected) << "undoing nudge " << std::rend(nudges) - undone;
    }
    selection().clearSelection();
    for (const auto &nudge : nudges) {
        ASSERT_TRUE(h.undo().redo());
        EXPECT_EQ(h.selected(), nudge.selected) << "redoing nudge " << &nudge - nudges + 1;
    }
}

// A run of nudges moves what is movable at each nudge: a graphic locked or unlocked between
// two nudges stays or moves again, and an artboard nudged over a graphic takes it along.
TEST_F(CanvasSelection, EachNudgeOfARunMovesWhatIsMovableThen)
{
    selection().clearAndSelectGraphics({a, b, c});
    const auto nudgeRight = [&](std::vector<double> lefts) {
        h.key(Qt::Key_Right);
        EXPECT_TRUE(h.view->nudgeRun().isRunning());
        EXPECT_EQ((std::vector<double> {a->bounds().left(), b->bounds().left(), c->bounds().left()}), lefts);
    };
    nudgeRight({101, 301, 101});
    h.withoutUndo([&] { b->setIsLocked(true); });
    nudgeRight({102, 301, 102});
    h.withoutUndo([&] { b->setIsLocked(false); });
    nudgeRight({103, 302, 103});

    GraphicPtr board, beside;
    h.withoutUndo([&] {
        VTLayer *boards = h.canvas->addLayerAtIndex(1);
        boards->setIsArtboardLayer(true);
        board = ShapedGraphic::make(QRectF(500, 100, 200, 200));
        h.canvas->addGraphic(board, boards);
        beside = h.addShape(QRectF(700, 150, 5, 10)); // its middle 2.5 points past the board
    });
    selection().clearAndSelectGraphic(board);
    std::vector<double> besideLefts;
    for (int i = 0; i < 5; ++i) {
        h.key(Qt::Key_Right);
        besideLefts.push_back(beside->bounds().left());
    }
    EXPECT_TRUE(h.view->nudgeRun().isRunning());
    EXPECT_EQ(besideLefts, (std::vector<double> {700, 700, 700, 701, 702})) << "inside once the board reaches its middle";
}

TEST(PinchZoom, LinearBelowOneProportionalAboveAndKeptInRange)
{
    const struct
    {
        double zoom, delta, expected;
    } cases[] = {
        {0.5, 0.25, 0.75}, {2.0, 0.25, 2.5}, {1.0, 0.123, 1.12}, {1.0, 0.125, 1.13},
        {0.06, -0.5, 0.05000000074505806}, {60.0, 0.5, 64.0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(GraphicView::pinchedZoom(c.zoom, c.delta), c.expected) << c.zoom << " + " << c.delta;
}

TEST_F(CanvasSelection, TouchpadGesturesZoomAndTurnTheSelection)
{
    const QPointingDevice *touchpad = QPointingDevice::primaryPointingDevice();
    auto gesture = [&](Qt::NativeGestureType type, double value) {
        QNativeGestureEvent event(type, touchpad, 2, QPointF(50, 50), QPointF(50, 50), QPointF(50, 50), value, {});
        QApplication::sendEvent(h.view, &event);
    };
    gesture(Qt::BeginNativeGesture, 0);
    gesture(Qt::ZoomNativeGesture, 0.25);
    gesture(Qt::ZoomNativeGesture, 0.25);
    gesture(Qt::EndNativeGesture, 0);
    EXPECT_DOUBLE_EQ(h.view->zoom(), 1.56) << "1.25, then 1.25 × 1.25 rounded";
    h.view->setZoom(1.0);

    selection().clearAndSelectGraphic(a);
    gesture(Qt::BeginNativeGesture, 0);
    gesture(Qt::RotateNativeGesture, 20);
    gesture(Qt::RotateNativeGesture, 10);
    gesture(Qt::EndNativeGesture, 0);
    EXPECT_DOUBLE_EQ(a->rotation(), 330.0) << "the gesture's turn is taken from the start";
    h.settle();
    EXPECT_EQ(h.undo().undoActionName(), QStringLiteral("Rotation"));
    ASSERT_TRUE(h.undo().undo());
    EXPECT_DOUBLE_EQ(a->rotation(), 0.0);
    EXPECT_FALSE(h.undo().canUndo()) << "one entry for the whole gesture";
}

namespace {

void sendTouchpad(GraphicView *view, Qt::NativeGestureType type, double value, Qt::KeyboardModifiers modifiers = {})
{
    const QPointingDevice *touchpad = QPointingDevice::primaryPointingDevice();
    QNativeGestureEvent event(type, touchpad, 2, QPointF(50, 50), QPointF(50, 50), QPointF(50, 50), value, {});
    event.setModifiers(modifiers);
    QApplication::sendEvent(view, &event);
}

// One touchpad turn of `degrees` in two steps, with `modifiers` held; left running unless `end`.
void touchpadTurn(GraphicView *view, double degrees, Qt::KeyboardModifiers modifiers = {}, bool end = true)
{
    sendTouchpad(view, Qt::BeginNativeGesture, 0);
    sendTouchpad(view, Qt::RotateNativeGesture, degrees / 2, modifiers);
    sendTouchpad(view, Qt::RotateNativeGesture, degrees / 2, modifiers);
    if (end)
        sendTouchpad(view, Qt::EndNativeGesture, 0);
}

} // namespace

// a (100,100 100×50), b (300,100 80×80) and c (100,300 60×60, turned by `cRotation`): the
// gesture turns the unlocked selection, several graphics about their common centre; Shift
// steps down to 15 degrees, smart guides snap within a degree to another graphic's rotation
// or to 0. Undo puts every graphic back exactly, in one "Rotation" entry.
TEST_F(CanvasSelection, TouchpadTurnsTheUnlockedSelection)
{
    const struct
    {
        const char *name;
        bool twoSelected, aLocked, smartGuides;
        Qt::KeyboardModifiers modifiers;
        double cRotation, turn;
        double aRotation, bRotation; // afterwards
        int guideLines;              // the turning graphic's and each partner's
    } cases[] = {
        {"one graphic", false, false, false, {}, 0, 20, 340, 0, 1},
        {"two graphics together", true, false, false, {}, 0, 90, 270, 270, 1},
        {"a locked graphic stays", true, true, false, {}, 0, 20, 0, 340, 1},
        {"Shift steps down", false, false, false, Qt::ShiftModifier, 0, -29.9, 15, 0, 1},
        {"Shift below a full turn", false, false, false, Qt::ShiftModifier, 0, 0.1, 345, 0, 1},
        {"snaps to c's rotation", false, false, true, {}, 30, -29.4, 30, 0, 2},
        {"c too far to snap to", false, false, true, {}, 30, -28.8, 28.8, 0, 1},
        {"snaps to 0", false, false, true, {}, 30, -0.6, 0, 0, 1},
        {"359.5 is not 0", false, false, true, {}, 0, 0.5, 359.5, 0, 1},
    };
    const QRectF aStart = a->bounds(), bStart = b->bounds();
    for (const auto &c0 : cases) {
        SCOPED_TRACE(c0.name);
        h.withoutUndo([&] {
            a->setIsLocked(c0.aLocked);
            c->setRotation(c0.cRotation);
            h.canvas->portfolio()->setSmartGuidesEnabled(c0.smartGuides);
        });
        selection().clearAndSelectGraphic(a);
        if (c0.twoSelected)
            selection().selectGraphics({a, b});
        touchpadTurn(h.view, c0.turn, c0.modifiers, false);
        ASSERT_NE(h.view->overlayView(), nullptr);
        EXPECT_EQ(int(h.view->overlayView()->activeGuides().size()), c0.guideLines);
        EXPECT_TRUE(h.view->mouseTipText().endsWith(QStringLiteral("°")));
        if (const QByteArray folder = qgetenv("VT_SCREENSHOT_DIR"); !folder.isEmpty() && c0.guideLines > 1) {
            QWidget *shown = h.view->overlayView()->parentWidget();
            shown->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/canvas-rotation-guide.png"));
        }
        sendTouchpad(h.view, Qt::EndNativeGesture, 0);
        EXPECT_NEAR(a->rotation(), c0.aRotation, 1e-9);
        EXPECT_NEAR(b->rotation(), c0.bRotation, 1e-9);
        EXPECT_TRUE(h.view->overlayView()->activeGuides().empty());
        if (c0.twoSelected && !c0.aLocked) {
            // A quarter turn about (240, 140), the middle of a and b together.
            EXPECT_NEAR(a->center().x(), 225.0, 1e-6);
            EXPECT_NEAR(a->center().y(), 230.0, 1e-6);
        }
        h.settle();
        EXPECT_EQ(h.undo().undoActionName(), QStringLiteral("Rotation"));
        ASSERT_TRUE(h.undo().undo());
        EXPECT_FALSE(h.undo().canUndo()) << "one entry for the whole gesture";
        EXPECT_EQ(a->rotation(), 0.0);
        EXPECT_EQ(b->rotation(), 0.0);
        EXPECT_EQ(a->bounds(), aStart);
        EXPECT_EQ(b->bounds(), bStart);
        h.undo().removeAllActions();
    }
}

TEST_F(CanvasSelection, TouchpadTurnsFollowTheGestureDefaultsAndMarkTurnedLabels)
{
    // Neither pinching nor turning acts with the gestures switched off, or while text is edited.
    VTToolManager tools; // the text editor comes with the window's tool modes
    VTModeController modes(tools, VTModeController::Host());
    modes.setGraphicView(h.view);
    for (const char *key : {"EnableMultiTouchGestures", "EnableMultiTouchZoomGesture",
                            "EnableMultiTouchRotationGesture", "(editing)"}) {
        SCOPED_TRACE(key);
        const bool editing = QByteArray(key) == "(editing)";
        VFPreference *gesture = editing ? nullptr : VFPreference::preferenceForKey(QString::fromLatin1(key), true);
        selection().clearAndSelectGraphic(a);
        if (gesture)
            gesture->setBoolValue(false);
        else
            ASSERT_TRUE(h.view->editText(a));
        ASSERT_EQ(h.view->editingGraphic() != nullptr, editing);
        SelectionHudPresenter *hud = h.area.selectionHud();
        hud->showSelectionHud();
        sendTouchpad(h.view, Qt::BeginNativeGesture, 0);
        EXPECT_TRUE(hud->isTemporarilyHiding()) << "the HUD steps aside even for a gesture that does nothing";
        sendTouchpad(h.view, Qt::ZoomNativeGesture, 0.5);
        sendTouchpad(h.view, Qt::EndNativeGesture, 0);
        EXPECT_FALSE(hud->isTemporarilyHiding());
        EXPECT_TRUE(hud->isShown());
        touchpadTurn(h.view, 20);
        const bool zooms = QByteArray(key) == "EnableMultiTouchRotationGesture";
        const bool turns = QByteArray(key) == "EnableMultiTouchZoomGesture";
        EXPECT_EQ(h.view->zoom(), zooms ? 1.5 : 1.0);
        EXPECT_EQ(a->rotation(), turns ? 340.0 : 0.0);
        if (gesture)
            gesture->restoreDefaultValue();
        else
            h.click({600, 600}); // ends the editing
        h.withoutUndo([&] { a->setRotation(0); });
        h.view->setZoom(1.0);
        h.settle();
        h.undo().removeAllActions();
    }
    selection().clearAndSelectGraphic(a);

    // A change of selection ends the turn: the rest of the gesture leaves the new selection be.
    touchpadTurn(h.view, 20, {}, false);
    selection().clearAndSelectGraphic(b);
    sendTouchpad(h.view, Qt::RotateNativeGesture, 10);
    sendTouchpad(h.view, Qt::EndNativeGesture, 0);
    EXPECT_DOUBLE_EQ(a->rotation(), 340.0);
    EXPECT_EQ(b->rotation(), 0.0);
    h.settle();
    EXPECT_EQ(h.undo().undoActionName(), QStringLiteral("Rotation"));
    h.undo().removeAllActions();

    GraphicPtr label = addLabelledLine(0.0);
    selection().clearAndSelectGraphic(label);
    touchpadTurn(h.view, 20);
    EXPECT_DOUBLE_EQ(label->rotation(), 340.0);
    EXPECT_EQ(label->labelConnection()->rotationType(), VTRotationType::Custom);
    h.settle();
    ASSERT_TRUE(h.undo().undo());
    EXPECT_EQ(label->labelConnection()->rotationType(), VTRotationType::Horizontal);
}

TEST_F(CanvasSelection, KnobsAndTheMultipleSelectionFrameAreDrawn)
{
    // The handles are drawn by the overlay above the canvas: look at both together.
    QWidget *shown = h.view->overlayView() ? h.view->overlayView()->parentWidget() : h.view;
    const auto at = [&](const QPointF &viewPoint) { return h.view->mapTo(shown, viewPoint.toPoint()); };
    selection().clearAndSelectGraphic(a);
    QImage single = shown->grab().toImage();
    const QPointF corner = h.view->documentToView(a->bounds().bottomRight());
    EXPECT_EQ(single.pixelColor(at(corner) + QPoint(2, 2)), QColor(Qt::white)) << "the knob's white inside";
    const QPointF rotation = h.view->documentToView(a->pointForRotationKnob(h.view->knobScale()));
    EXPECT_NE(single.pixelColor(at(rotation) + QPoint(0, 5)), single.pixelColor(at(QPointF(590, 10))))
        << "the rotation knob stands above the graphic";

    selection().selectGraphics({a, c});
    QImage several = shown->grab().toImage();
    const QPointF frameCorner = h.view->documentToView(h.view->virtualGroupBounds().bottomRight());
    EXPECT_EQ(several.pixelColor(at(frameCorner) + QPoint(2, 2)), QColor(Qt::white));
    if (const QByteArray folder = qgetenv("VT_SCREENSHOT_DIR"); !folder.isEmpty()) {
        single.save(QString::fromLocal8Bit(folder) + QStringLiteral("/canvas-single.png"));
        several.save(QString::fromLocal8Bit(folder) + QStringLiteral("/canvas-several.png"));
    }
}

TEST_F(CanvasSelection, RedoNeverPutsAnotherCanvassGraphicsIntoTheSelection)
{
    selection().clearAndSelectGraphic(a);
    h.key(Qt::Key_Right);
    ASSERT_TRUE(h.undo().undo());
    VTModel *second = nullptr;
    h.withoutUndo([&] { second = h.document.portfolio()->addModel(); });
    h.viewModel->setCurrentModel(second);
    ASSERT_EQ(h.view->graphModel(), second);
    ASSERT_TRUE(h.undo().redo());
    EXPECT_TRUE(h.viewModel->currentSelection()->selectedGraphics().empty());
    EXPECT_EQ(a->bounds().topLeft(), QPointF(101, 100)) << "the nudge itself is redone";
}

TEST_F(CanvasSelection, SmartGuidesPullAMovedGraphicIntoLine)
{
    h.withoutUndo([&] { h.document.portfolio()->setSmartGuidesEnabled(true); });
    // c's left edge at 100 comes within 3 points of a's left edge at 100.
    h.dragFromTo({130, 330}, {133, 250});
    EXPECT_EQ(c->bounds().left(), 100.0) << "pulled back onto a's left edge";
    // Ctrl at the press would toggle; held while dragging, it turns the guides off.
    h.press({120, 250});
    h.drag({121, 230}, Qt::ControlModifier);
    h.drag({121, 200}, Qt::ControlModifier);
    h.release({121, 200}, Qt::ControlModifier);
    EXPECT_EQ(c->bounds().left(), 101.0);
}

TEST_F(CanvasSelection, TheClickThatFocusesTheCanvasOnTheSelectionChangesNothing)
{
    selection().clearAndSelectGraphic(a);
    auto focusByClick = [&] {
        QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(h.view, &focus);
    };
    focusByClick();
    h.dragFromTo({150, 125}, {190, 165});
    EXPECT_EQ(a->bounds().topLeft(), QPointF(100, 100)) << "the focusing click is swallowed";
    h.dragFromTo({150, 125}, {190, 165});
    EXPECT_EQ(a->bounds().topLeft(), QPointF(140, 140)) << "the next one moves";

    focusByClick();
    h.click({340, 140});
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {b.get()})) << "outside the selection it reaches the canvas";
}

// An artboard carries the unlocked graphics inside it; Meta held mid-drag sends them back to
// their places, and letting go catches them up with the artboard. One undo entry restores all.
TEST_F(CanvasSelection, ArtboardsCarryTheirContentsUnlessMetaIsHeld)
{
    GraphicPtr board, inside, pinned;
    h.withoutUndo([&] {
        VTLayer *boards = h.canvas->addLayerAtIndex(1);
        boards->setIsArtboardLayer(true);
        board = ShapedGraphic::make(QRectF(500, 100, 200, 200));
        h.canvas->addGraphic(board, boards);
        inside = h.addShape(QRectF(550, 150, 20, 20));
        pinned = h.addShape(QRectF(600, 200, 20, 20));
        pinned->setIsLocked(true);
    });
    const PlistDictionary before = h.canvasPlist();
    selection().clearAndSelectGraphic(board);
    h.press({510, 110});
    h.drag({520, 120});
    h.drag({530, 130});
    EXPECT_EQ(inside->bounds().topLeft(), QPointF(570, 170)) << "the contents follow";
    h.drag({540, 140}, Qt::MetaModifier);
    EXPECT_EQ(board->bounds().topLeft(), QPointF(530, 130));
    EXPECT_EQ(inside->bounds().topLeft(), QPointF(550, 150)) << "back where it began while Meta is held";
    h.drag({550, 150});
    EXPECT_EQ(inside->bounds().topLeft(), QPointF(590, 190)) << "caught up by the artboard's whole travel";
    h.release({550, 150});
    h.settle();
    EXPECT_EQ(board->bounds().topLeft(), QPointF(540, 140));
    EXPECT_EQ(pinned->bounds().topLeft(), QPointF(600, 200)) << "locked contents never move";
    EXPECT_EQ(h.undo().undoActionName(), QStringLiteral("Move"));
    const PlistDictionary after = h.canvasPlist();
    ASSERT_TRUE(h.undo().undo());
    EXPECT_EQ(h.canvasPlist(), before);
    EXPECT_FALSE(h.undo().canUndo()) << "one drag, one undo entry";
    ASSERT_TRUE(h.undo().redo());
    EXPECT_EQ(h.canvasPlist(), after);

    // Held from the start, the first step already moves the artboard alone.
    selection().clearAndSelectGraphic(board);
    const QPointF contentStart = inside->bounds().topLeft();
    h.dragFromTo({550, 150}, {560, 160}, Qt::MetaModifier);
    EXPECT_EQ(inside->bounds().topLeft(), contentStart);
}

// Meta during the slide takes the label off its line: it moves on as an ordinary graphic of
// the line's layer, and one undo puts it back on the line where it was.
TEST_F(CanvasSelection, MetaDetachesADraggedLineLabel)
{
    LineGraphicPtr line;
    GraphicPtr label = addLabelledLine(0.0, &line);
    selection().clearAndSelectGraphic(label);
    h.press({300, 500});
    h.drag({320, 500});
    h.drag({340, 560}, Qt::MetaModifier);
    h.drag({350, 580}, Qt::MetaModifier);
    h.release({350, 580}, Qt::MetaModifier);
    h.settle();
    EXPECT_FALSE(label->labelConnection());
    EXPECT_TRUE(line->labels().empty());
    EXPECT_EQ(label->layer(), h.canvas->layerAtIndex(0));
    EXPECT_EQ(label->geometricBounds().center(), QPointF(350, 580)) << "it follows the pointer from the press";
    EXPECT_EQ(h.undo().undoActionName(), QStringLiteral("Move"));
    ASSERT_TRUE(h.undo().undo());
    EXPECT_EQ(label->labelConnection() ? label->labelConnection()->target() : nullptr, line);
    EXPECT_EQ(line->labels(), GraphicList {label});
    EXPECT_EQ(label->geometricBounds().center(), QPointF(300, 500));
    EXPECT_FALSE(h.undo().canUndo()) << "one drag, one undo entry";
    // The label keeps the identifier it was given on the layer; all else is as before.
    const PlistDictionary restored = h.canvasPlist();

    // Escape after detaching leaves everything as it was.
    selection().clearAndSelectGraphic(label);
    h.press({300, 500});
    h.drag({320, 500});
    h.drag({340, 560}, Qt::MetaModifier);
    h.key(Qt::Key_Escape);
    h.release({340, 560});
    h.settle();
    EXPECT_EQ(h.canvasPlist(), restored);
    EXPECT_EQ(line->labels(), GraphicList {label});
}

// A single graphic dropped onto a line becomes its label: a label-role graphic looks for a
// line unless Meta is held, any other only with Meta. Over the line its centre snaps onto it;
// the drop and the move are one undo entry.
TEST_F(CanvasSelection, AGraphicDroppedOntoALineBecomesItsLabel)
{
    LineGraphicPtr line = LineGraphic::make({{100, 500}, {500, 500}});
    h.withoutUndo([&] { h.canvas->addGraphic(line, h.canvas->layerAtIndex(0)); });
    const struct
    {
        bool labelRole;
        Qt::KeyboardModifiers modifiers;
        bool attaches;
    } cases[] = {
        {false, Qt::MetaModifier, true},
        {false, {}, false},
        {true, {}, true},
        {true, Qt::MetaModifier, false},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(testing::Message() << "label role " << row.labelRole << ", Meta " << bool(row.modifiers));
        if (row.labelRole)
            h.withoutUndo([&] { c->setRole(GraphicRole::Label); });
        const PlistDictionary before = h.canvasPlist();
        selection().clearAndSelectGraphic(c);
        // c's centre (130, 330) goes to (252, 501): a point off the line, within reach of it.
        h.press({130, 330});
        h.drag({140, 340}, row.modifiers);
        h.drag({252, 501}, row.modifiers);
        h.release({252, 501}, row.modifiers);
        h.settle();
        if (row.attaches) {
            EXPECT_EQ(line->labels(), GraphicList {c});
            const GraphicList top = h.canvas->graphics();
            EXPECT_EQ(std::count(top.begin(), top.end(), c), 0) << "a label belongs to its line";
            EXPECT_NEAR(c->labelConnection()->position(), 0.38, 0.01);
            EXPECT_NEAR(c->center().y(), 500, 0.5) << "snapped onto the line";
        } else {
            EXPECT_TRUE(line->labels().empty());
            EXPECT_NEAR(c->center().x(), 252, 0.5) << "moved freely";
        }
        EXPECT_EQ(h.undo().undoActionName(), QStringLiteral("Move"));
        ASSERT_TRUE(h.undo().undo());
        EXPECT_EQ(h.canvasPlist(), before) << "one undo takes back the drop and the move";
        h.withoutUndo([&] { c->setRole(GraphicRole::Shape); });
    }

    // A line glued to the graphic is no target.
    LineGraphicPtr glued = LineGraphic::make({{130, 330}, {130, 600}});
    h.withoutUndo([&] {
        h.canvas->addGraphic(glued, h.canvas->layerAtIndex(0));
        glued->setTail(VTConnection(c));
    });
    selection().clearAndSelectGraphic(c);
    h.dragFromTo({130, 330}, {131, 400}, Qt::MetaModifier);
    h.settle();
    EXPECT_TRUE(glued->labels().empty());
}

// A label slides along its line; with Shift it moves across it, at most 40 points either
// side; dragged far from the line it stays. One drag is one undo entry.
TEST_F(CanvasSelection, ALineLabelSlidesAlongOrAcrossItsLine)
{
    LineGraphicPtr line = LineGraphic::make({{100, 500}, {500, 500}});
    GraphicPtr label = ShapedGraphic::make(QRectF(0, 0, 20, 10));
    h.withoutUndo([&] {
        h.canvas->addGraphic(line, h.canvas->layerAtIndex(0));
        line->addLabel(label, 0.5, 0.0); // labels belong to their line, not to a layer
    });
    ASSERT_EQ(label->geometricBounds().center(), QPointF(300, 500));
    const PlistDictionary before = h.canvasPlist();
    selection().clearAndSelectGraphic(label);
    h.dragFromTo({300, 500}, {400, 520});
    h.settle();
    EXPECT_NEAR(label->labelConnection()->position(), 0.75, 0.002) << "along the line, whatever the pointer's height";
    EXPECT_EQ(label->labelConnection()->offset(), 0.0);
    EXPECT_NEAR(label->geometricBounds().center().x(), 400, 1);
    EXPECT_EQ(h.undo().undoActionName(), QStringLiteral("Move"));
    ASSERT_TRUE(h.undo().undo());
    EXPECT_EQ(h.canvasPlist(), before);

    struct Case
    {
        QPointF to;
        Qt::KeyboardModifiers modifiers;
        double position, offset;
    } cases[] = {
        {{300, 700}, {}, 0.5, 0.0},                    // beyond reach of the line: stays
        {{300, 520}, Qt::ShiftModifier, 0.5, 20.0},    // across, to one side
        {{300, 470}, Qt::ShiftModifier, 0.5, -30.0},   // and to the other
        {{300, 600}, Qt::ShiftModifier, 0.5, 0.0},     // too far across: unchanged
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.to.y());
        // Pressed plainly (Shift on the press would toggle the selection), held during the drag.
        h.press({300, 500});
        h.drag({300, 503});
        h.drag(c.to, c.modifiers);
        h.release(c.to, c.modifiers);
        h.settle();
        EXPECT_NEAR(label->labelConnection()->position(), c.position, 0.002);
        EXPECT_NEAR(std::abs(label->labelConnection()->offset()), std::abs(c.offset), 0.5);
        if (h.undo().canUndo()) {
            ASSERT_TRUE(h.undo().undo());
        }
        EXPECT_EQ(h.canvasPlist(), before);
    }
}

// Several selected graphics line up by their common frame.
TEST_F(CanvasSelection, SmartGuidesPullASelectionOfSeveralByItsFrame)
{
    h.withoutUndo([&] { h.document.portfolio()->setSmartGuidesEnabled(true); });
    // b and c together span 100...380; moved 3 points right their left edge lands near a's at 100.
    selection().selectGraphics({b, c});
    h.dragFromTo({130, 330}, {133, 320});
    EXPECT_EQ(c->bounds().left(), 100.0) << "pulled back onto a's left edge";
    EXPECT_EQ(b->bounds().left(), 300.0) << "and b with it";
}

TEST_F(CanvasSelection, AMoveOutOfSightScrollsBackOnlyWhenTheDefaultAsks)
{
    VFPreference *scrollAfterMove = VFPreference::preferenceForKey(MoveGesture::ScrollToVisibleAfterMoveKey);
    const auto restore = qScopeGuard([&] { scrollAfterMove->restoreDefaultValue(); });
    auto shown = [&] {
        const QRect area = h.view->visibleRegion().boundingRect();
        return QRectF(h.view->viewToDocument(QPointF(area.topLeft())),
                      h.view->viewToDocument(QPointF(area.bottomRight())));
    };
    ASSERT_FALSE(MoveGesture::scrollsToVisibleAfterMove()) << "off unless the user turns it on";
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        scrollAfterMove->setBoolValue(on);
        const QRectF before = shown();
        // Grabbed 50 points in from its left edge, the shape's right half ends up past the
        // visible area while the pointer stays inside it.
        const QPointF grab = a->bounds().center();
        h.dragFromTo(grab, QPointF(before.right() - 20, grab.y()));
        QCoreApplication::processEvents();
        ASSERT_GT(a->bounds().right(), before.right());
        if (on) {
            EXPECT_TRUE(shown().contains(a->bounds())) << "the moved graphic is brought into view";
        } else {
            EXPECT_EQ(shown().topLeft(), before.topLeft()) << "the view stays where it was";
        }
        h.settle();
        h.undo().undo();
    }
}

// The selected point of a lone free-form shape nudges alone, its neighbours staying, as one
// "Nudge" that undo takes back.
TEST_F(CanvasSelection, ArrowKeysNudgeTheSelectedPointOfAFreeFormShape)
{
    auto shaped = std::dynamic_pointer_cast<ShapedGraphic>(a);
    h.withoutUndo([&] { shaped->convertToBezierShape(); });
    const VTSubpathPoints before = VTSubpathPoints::fromPath(shaped->bezierPath());
    ASSERT_GE(before.count(), 3);
    selection().clearAndSelectGraphic(a);
    selection().setSelectedKnob(VTKnob::knobWithNumber(1, VTKnob::PathPoint));
    h.key(Qt::Key_Right);
    const VTSubpathPoints after = VTSubpathPoints::fromPath(shaped->bezierPath());
    ASSERT_EQ(after.count(), before.count());
    for (int i = 0; i < before.count(); ++i) {
        const QPointF moved = after.pointAtIndex(i).anchor - before.pointAtIndex(i).anchor;
        EXPECT_LT(QLineF(moved, i == 1 ? QPointF(1, 0) : QPointF()).length(), 1e-6) << i;
    }
    h.settle();
    EXPECT_EQ(h.undo().undoActionName(), QStringLiteral("Nudge"));
    h.undo().undo();
    EXPECT_LT(QLineF(VTSubpathPoints::fromPath(shaped->bezierPath()).pointAtIndex(1).anchor, before.pointAtIndex(1).anchor).length(), 1e-6);
}

// While presenting, plain arrows leave the graphics alone (they page through the artboards
// and canvases); Shift or Alt arrows still nudge.
TEST_F(CanvasSelection, PresentingOnlyShiftOrAltArrowsNudge)
{
    selection().clearAndSelectGraphic(a);
    h.view->setPresentationMode(true);
    h.snapToGrid(8);
    h.key(Qt::Key_Right);
    EXPECT_EQ(a->bounds().topLeft(), QPointF(100, 100));
    h.key(Qt::Key_Right, Qt::ShiftModifier);
    h.key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(a->bounds().topLeft(), QPointF(101, 101));
}

// What a move takes along: locked and geometry-locked graphics stay; a line label moves only
// alone; the unlocked contents of a selected artboard come first, each once.
TEST_F(CanvasSelection, MovableGraphicsLeaveOutLockedOnesAndLabelsInCompany)
{
    LineGraphicPtr line = LineGraphic::make({{100, 500}, {500, 500}});
    GraphicPtr label = ShapedGraphic::make(QRectF(0, 0, 20, 10));
    GraphicPtr other = ShapedGraphic::make(QRectF(0, 0, 20, 10));
    h.withoutUndo([&] {
        h.canvas->addGraphic(line, h.canvas->layerAtIndex(0));
        line->addLabel(label, 0.5, 0);
        line->addLabel(other, 0.25, 0);
        c->setIsLocked(true);
    });
    const struct
    {
        const char *what;
        GraphicList selected;
        GraphicList moved;
    } cases[] = {
        {"a lone label", {label}, {label}},
        {"a label and a shape", {label, a}, {a}},
        {"two labels", {label, other}, {}},
        {"two labels and a shape", {label, b, other}, {b}},
        {"a locked shape", {c, a}, {a}},
    };
    for (const auto &x : cases) {
        selection().clearSelection();
        for (const GraphicPtr &g : x.selected)
            selection().selectGraphic(g);
        EXPECT_EQ(h.view->movableGraphics(true), x.moved) << x.what;
    }
}

// A guide dragged while another guide is selected moves alone and becomes the selected one;
// the pointer tip reads its place from the ruler origin until it is let go.
TEST_F(CanvasSelection, ADraggedGuideShowsItsPlaceAndTakesTheSelection)
{
    std::shared_ptr<VTManualGuide> dragged, other;
    h.withoutUndo([&] {
        h.document.portfolio()->setShowGuides(true);
        dragged = h.canvas->addVerticalGuide(250);
        other = h.canvas->addVerticalGuide(400);
        h.canvas->setRulerOrigin(QPointF(50, 0));
    });
    selection().clearAndSelectGuide(other);
    h.press({250, 220});
    h.drag({262, 220});
    EXPECT_NEAR(dragged->position(), 262.0, 0.5);
    EXPECT_DOUBLE_EQ(other->position(), 400.0);
    ASSERT_EQ(selection().selectedGuides().size(), 1u);
    EXPECT_EQ(selection().selectedGuides().front(), dragged);
    const QString fromOrigin = h.canvas->displayScale()->unitStringForValue(dragged->position() - 50.0, 1.0, false);
    EXPECT_EQ(h.view->mouseTipText(), QStringLiteral("x: ") + fromOrigin);
    h.drag({-40, 220});
    EXPECT_TRUE(h.view->mouseTipText().isEmpty()) << "no tip out of sight";
    h.drag({270, 220});
    h.release({270, 220});
    EXPECT_TRUE(h.view->mouseTipText().isEmpty());
}

// A drag shows where the graphic under the pointer lies from the ruler origin, in the canvas's
// units, until it is let go.
TEST_F(CanvasSelection, AMoveShowsThePlaceOfTheGraphicInATip)
{
    h.withoutUndo([&] { h.canvas->setRulerOrigin(QPointF(20, 10)); });
    h.press({150, 125});
    h.drag({160, 135});
    h.drag({180, 145});
    const auto scale = h.canvas->displayScale();
    const QPointF place = a->bounds().topLeft() - QPointF(20, 10);
    EXPECT_EQ(h.view->mouseTipText(), QStringLiteral("x: %1\ny: %2")
                                          .arg(scale->unitStringForValue(place.x(), 1.0, false),
                                               scale->unitStringForValue(place.y(), 1.0, false)));
    h.release({180, 145});
    EXPECT_TRUE(h.view->mouseTipText().isEmpty());
}
// A line turned with a shape changes its points, not only its frame: undo and redo give the
// exact points back.
TEST_F(CanvasSelection, ATouchpadTurnOfALineWithAShapeUndoesAndRedoesItsPoints)
{
    LineGraphicPtr line = LineGraphic::make({{100, 400}, {300, 450}});
    h.withoutUndo([&] { h.canvas->addGraphic(line, h.canvas->layerAtIndex(0)); });
    const auto start = line->points();
    selection().clearAndSelectGraphic(a);
    selection().selectGraphics({a, line});
    touchpadTurn(h.view, 90);
    const auto turned = line->points();
    EXPECT_NE(turned, start);
    h.settle();
    ASSERT_TRUE(h.undo().undo());
    EXPECT_EQ(line->points(), start);
    ASSERT_TRUE(h.undo().redo());
    EXPECT_EQ(line->points(), turned);
}
