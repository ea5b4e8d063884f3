#include "support/AppTestSupport.h"
#include "support/EditingTestHost.h"

#include "Editing/CanvasClipboard.h"
#include "Editing/CascadeWatcher.h"

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Scale/VTScale.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A view whose arrow keys move the selection by five points, as the canvas view's do by a step.
class NudgingView : public QWidget
{
public:
    explicit NudgingView(EditingTestHost &host) : m_host(host) {}

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const QPointF step = event->key() == Qt::Key_Right ? QPointF(5, 0) : QPointF(0, 5);
        for (const GraphicPtr &graphic : m_host.canvasSelection.selectedGraphics())
            graphic->moveBy(step);
    }

private:
    EditingTestHost &m_host;
};

struct WatcherFixture : ::testing::Test, WithApplication
{
    EditingTestHost host;
    CanvasClipboard clipboard {host};
    NudgingView view {host};
    CascadeWatcher *watcher = new CascadeWatcher(host, clipboard, &view, host.center);
    std::shared_ptr<ShapedGraphic> shape = ShapedGraphic::make(QRectF(100, 100, 40, 20));

    void click(const QPointF &at)
    {
        QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(&view, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(&view, &release);
    }
};

TEST_F(WatcherFixture, AClickMakesTheNextPasteLandThere)
{
    // In points the click's own whole-point place is where the paste centres.
    ASSERT_TRUE(host.canvas->displayScale()->setDisplay(1, DistanceUnit::Points, 1, DistanceUnit::Points));
    VFWithoutUndo(&host.undo, [&] { host.canvas->addGraphic(shape); });
    host.canvasSelection.clearAndSelectGraphic(shape);
    clipboard.copy();
    click(QPointF(300, 200));
    EXPECT_TRUE(clipboard.cascade().usesClick());
    GraphicList pasted;
    host.step([&] { pasted = clipboard.paste(); });
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted.front()->geometricBounds().topLeft(), QPointF(300, 200) - QPointF(20, 10));
    EXPECT_FALSE(clipboard.cascade().usesClick());
}

TEST_F(WatcherFixture, ANudgeTeachesTheCascadeAndASelectionChangeRestartsDuplicates)
{
    VFWithoutUndo(&host.undo, [&] { host.canvas->addGraphic(shape); });
    host.canvasSelection.clearAndSelectGraphic(shape);
    const QPointF before = clipboard.cascade().delta();
    host.step([&] {
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(&view, &right);
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(clipboard.cascade().delta(), before + QPointF(5, 0));
    EXPECT_EQ(clipboard.cascade().duplicateDelta(), QPointF(PasteCascade::DefaultDelta + 5, PasteCascade::DefaultDelta));

    host.step([&] { clipboard.duplicate(); });
    EXPECT_EQ(clipboard.cascade().duplicateCount(), 1) << "the duplicate's own selection change keeps its cascade";
    host.canvasSelection.clearAndSelectGraphic(shape);
    EXPECT_EQ(clipboard.cascade().duplicateCount(), 0);
    const auto grid = host.canvas->gridInfo();
    const double s = grid ? grid->minorGridSpacing() : PasteCascade::DefaultDelta;
    EXPECT_EQ(clipboard.cascade().duplicateDelta(), QPointF(s, s));
}

// Each nudge of a run teaches the cascade its own step, however the selection moved, or what
// it holds, between them.
TEST_F(WatcherFixture, EachNudgeOfARunTeachesItsStepWhateverChangedBetween)
{
    const std::shared_ptr<ShapedGraphic> other = ShapedGraphic::make(QRectF(400, 300, 40, 20));
    VFWithoutUndo(&host.undo, [&] { host.canvas->addGraphics({shape, other}); });
    host.canvasSelection.clearAndSelectGraphic(shape);
    const auto nudge = [&](Qt::Key key) {
        const QPointF before = clipboard.cascade().delta();
        host.step([&] {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(&view, &press);
        });
        QCoreApplication::processEvents();
        return clipboard.cascade().delta() - before;
    };
    struct Row
    {
        const char *name;
        std::function<void()> between;
        Qt::Key key;
        QPointF step;
    };
    const Row rows[] = {
        {"a first nudge", [] {}, Qt::Key_Right, QPointF(5, 0)},
        {"the next one", [] {}, Qt::Key_Right, QPointF(5, 0)},
        {"after the shape moved otherwise", [&] { VFWithoutUndo(&host.undo, [&] { shape->moveBy(QPointF(30, 0)); }); },
         Qt::Key_Down, QPointF(0, 5)},
        {"after another shape was selected", [&] { host.canvasSelection.clearAndSelectGraphic(other); }, Qt::Key_Right,
         QPointF(5, 0)},
        {"after both were selected", [&] { host.canvasSelection.clearAndSelectGraphics({shape, other}); }, Qt::Key_Down,
         QPointF(0, 5)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        row.between();
        EXPECT_EQ(nudge(row.key), row.step);
    }
}

} // namespace
