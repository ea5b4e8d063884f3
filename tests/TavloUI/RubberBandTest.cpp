// Rubber-band selection on a canvas view, driven by synthesised mouse and key events.

#include "support/ViewTestSupport.h"

#include <TavloUI/DrawingViews/TavloView.h>

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <set>

namespace {

// Replays mouse and key events into a canvas view and checks which shapes end up selected and
// which band the view reports. The fixture lays out three 30-unit squares in one row, with a wide
// gap before the last, so a band's right edge decides how many it reaches. Tests give positions in
// document units, `at` scales them by the current zoom, and the press, drag and release helpers
// deliver them synchronously, so expectations can follow each call directly. A gesture needs a
// press first, then drags, then a release or Escape.
struct RubberBand : ::testing::Test
{
    void SetUp() override
    {
        ensureApplication();
        left = doc.addShape(QRectF(10, 10, 30, 30));
        middle = doc.addShape(QRectF(60, 10, 30, 30));
        right = doc.addShape(QRectF(200, 10, 30, 30));
        viewModel = std::make_shared<TestViewModel>(doc.canvas);
        view.setViewModel(viewModel);
        view.show();
    }

    // View points are document points × zoom.
    QPoint at(double x, double y) const { return (QPointF(x, y) * view.zoom()).toPoint(); }

    // `buttons` is the state after the event, as Qt defines it: the left button is still held
    // during a move but already gone on release. A move is caused by no button, hence NoButton for
    // `button` there.
    void send(QEvent::Type type, QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {})
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(pos), view.mapToGlobal(QPointF(pos)), button, buttons, modifiers);
        QApplication::sendEvent(&view, &event);
    }
    void press(QPoint pos, Qt::KeyboardModifiers modifiers = {}) { send(QEvent::MouseButtonPress, pos, Qt::LeftButton, modifiers); }
    void drag(QPoint pos, Qt::KeyboardModifiers modifiers = {}) { send(QEvent::MouseMove, pos, Qt::LeftButton, modifiers); }
    void release(QPoint pos, Qt::KeyboardModifiers modifiers = {}) { send(QEvent::MouseButtonRelease, pos, Qt::NoButton, modifiers); }

    void key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent event(type, key, modifiers);
        QApplication::sendEvent(&view, &event);
    }

    // Collects raw pointers into a set so comparisons ignore selection order. The fixture's own
    // GraphicPtr members keep the three shapes alive for the pointers' use.
    std::set<Graphic *> selected() const
    {
        std::set<Graphic *> set;
        for (const GraphicPtr &g : viewModel->currentSelection()->selectedGraphics())
            set.insert(g.get());
        return set;
    }

    DocumentFixture doc;
    std::shared_ptr<TestViewModel> viewModel;
    TavloView view;
    GraphicPtr left, middle, right;
};

} // namespace

TEST_F(RubberBand, DraggingSelectsWhatTheBandTouchesAndBackingOffDeselects)
{
    // The origin lies outside every shape, so the press starts a band instead of hitting a
    // graphic.
    press(at(0, 0));
    EXPECT_TRUE(view.isTrackingRubberband());
    drag(at(70, 50));
    EXPECT_EQ(selected(), (std::set<Graphic *> {left.get(), middle.get()}));
    EXPECT_EQ(view.rubberbandRect(), QRectF(0, 0, 70, 50));
    // Middle starts at x = 60, so pulling the edge back from 70 to 30 drops it, while left,
    // starting at 10, is still touched.
    drag(at(30, 50));
    EXPECT_EQ(selected(), (std::set<Graphic *> {left.get()}));
    release(at(30, 50));
    EXPECT_FALSE(view.isTrackingRubberband());
    EXPECT_EQ(view.lastRubberband(), QRectF(0, 0, 30, 50));
    EXPECT_TRUE(view.rubberbandRect().isNull()) << "the band is cleared at the end";
    EXPECT_EQ(selected(), (std::set<Graphic *> {left.get()}));
}

TEST_F(RubberBand, AClickSelectsTheGraphicUnderThePointAndAnswersNoBand)
{
    // Points are in document units; `before` is the selection set up ahead of the click, `after`
    // the one expected once the button is released.
    struct Row
    {
        const char *name;
        QPointF point;
        Qt::KeyboardModifiers modifiers;
        std::set<Graphic *> before;
        std::set<Graphic *> after;
    };
    const std::vector<Row> rows = {
        {"click on a shape", {20, 20}, {}, {}, {left.get()}},
        {"click on empty canvas", {150, 150}, {}, {left.get()}, {}},
        {"shift-click adds", {70, 20}, Qt::ShiftModifier, {left.get()}, {left.get(), middle.get()}},
        {"shift-click on a selected one removes it", {20, 20}, Qt::ShiftModifier, {left.get(), middle.get()},
         {middle.get()}},
        {"control-click toggles as shift does", {210, 20}, Qt::ControlModifier, {}, {right.get()}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        GraphicList before;
        for (Graphic *g : row.before)
            before.push_back(g->shared_from_this());
        // Replaces whatever the previous row left selected, so the rows don't depend on their
        // order.
        viewModel->currentSelection()->clearAndSelectGraphics(before);
        press(at(row.point.x(), row.point.y()), row.modifiers);
        release(at(row.point.x(), row.point.y()), row.modifiers);
        EXPECT_TRUE(view.lastRubberband().isNull());
        EXPECT_EQ(selected(), row.after);
    }
}

TEST_F(RubberBand, ShiftDragTogglesAgainstTheInitialSelection)
{
    viewModel->currentSelection()->clearAndSelectGraphics({left});
    press(at(0, 0), Qt::ShiftModifier);
    // The band touches left and middle. Left was selected at the start and is toggled off, middle
    // is toggled on.
    drag(at(100, 50), Qt::ShiftModifier);
    EXPECT_EQ(selected(), (std::set<Graphic *> {middle.get()}));
    release(at(100, 50), Qt::ShiftModifier);
}

TEST_F(RubberBand, OptionPicksEnclosedGraphicsAndAModifierChangeReRunsTheBand)
{
    press(at(0, 0));
    drag(at(70, 50)); // touches left and middle, encloses only left
    EXPECT_EQ(selected(), (std::set<Graphic *> {left.get(), middle.get()}));
    // Platforms report the modifiers as they were before the key; Qt answers those after it.
    key(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    EXPECT_EQ(selected(), (std::set<Graphic *> {left.get()})) << "the band is re-run as soon as Alt goes down";
    // The pointer hasn't moved since the drag, so middle can only return through the key release
    // itself, although the event still carries AltModifier.
    key(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(selected(), (std::set<Graphic *> {left.get(), middle.get()}));
    release(at(70, 50));
}

TEST_F(RubberBand, EscapePutsTheInitialSelectionBack)
{
    // Right lies beyond the band that follows, so a plain drag drops it and its return after
    // Escape shows a real restore.
    viewModel->currentSelection()->clearAndSelectGraphics({right});
    press(at(0, 0));
    drag(at(100, 50));
    EXPECT_EQ(selected(), (std::set<Graphic *> {left.get(), middle.get()}));
    key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(view.isTrackingRubberband());
    EXPECT_EQ(selected(), (std::set<Graphic *> {right.get()}));
    EXPECT_TRUE(view.rubberbandRect().isNull());
}

TEST_F(RubberBand, OneGesturePostsOneSelectionChange)
{
    int didChange = 0;
    // Registered before the press so that changes made at any stage of the gesture are counted.
    NotificationToken token = NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(ModelNotifications::GraphicsSelectionDidChangeNotification), viewModel->currentSelection(),
        [&](const Notification &) { ++didChange; });
    press(at(0, 0));
    // The three drags take the selection from two shapes to one and back to two, yet only one
    // notification may result.
    drag(at(70, 50));
    drag(at(30, 50));
    drag(at(100, 50));
    release(at(100, 50));
    EXPECT_EQ(didChange, 1);
}

TEST_F(RubberBand, TheBandWorksAtAnyZoom)
{
    view.setZoom(2.0);
    press(at(0, 0));
    // At zoom 2 this is view point (90, 90). Taken as document units it would reach middle at x =
    // 60; divided by the zoom, the band ends at 45 and touches only left.
    drag(at(45, 45));
    release(at(45, 45));
    EXPECT_EQ(selected(), (std::set<Graphic *> {left.get()}));
    EXPECT_EQ(view.lastRubberband(), QRectF(0, 0, 45, 45));
}
