/*
 * Drives a CanvasClipboard through a CascadeWatcher and checks what steers the place of the next
 * paste or duplicate. The fixture ties an editing host, the clipboard and a bare widget together;
 * the tests send mouse events to the widget or change the host's selection, and then read the
 * state back from clipboard.cascade(). One shape of 40 by 20 points serves as the copied graphic,
 * and it is selected before it is copied or duplicated.
 */
#include "support/AppTestSupport.h"
#include "support/EditingTestHost.h"

#include "Editing/CanvasClipboard.h"
#include "Editing/CascadeWatcher.h"

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Scale/VTScale.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>


namespace {

struct WatcherFixture : ::testing::Test, WithApplication
{
    EditingTestHost host;
    CanvasClipboard clipboard {host};
    QWidget view;
    CascadeWatcher *watcher = new CascadeWatcher(host, clipboard, &view, host.center);
    std::shared_ptr<ShapedGraphic> shape = ShapedGraphic::make(QRectF(100, 100, 40, 20));

    // Both events go through sendEvent, which delivers them before it returns, so the cascade can
    // be read right after the call. The release lists no held buttons, because the left one is
    // already up by then.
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
    // The paste is centred on the click, so the top left lies half the shape's size away: (300 -
    // 20, 200 - 10) = (280, 190).
    EXPECT_EQ(pasted.front()->geometricBounds().topLeft(), QPointF(300, 200) - QPointF(20, 10));
    // The click is used up by one paste.
    EXPECT_FALSE(clipboard.cascade().usesClick());
}

// Nudges reach the cascade from the canvas view itself (see the document window's paste tests).
TEST_F(WatcherFixture, ASelectionChangeRestartsDuplicates)
{
    VFWithoutUndo(&host.undo, [&] { host.canvas->addGraphic(shape); });
    host.canvasSelection.clearAndSelectGraphic(shape);
    host.step([&] { clipboard.duplicate(); });
    EXPECT_EQ(clipboard.cascade().duplicateCount(), 1) << "the duplicate's own selection change keeps its cascade";
    host.canvasSelection.clearAndSelectGraphic(shape);
    EXPECT_EQ(clipboard.cascade().duplicateCount(), 0);
    const auto grid = host.canvas->gridInfo();
    // Without a grid the step falls back to the default delta.
    const double s = grid ? grid->minorGridSpacing() : PasteCascade::DefaultDelta;
    EXPECT_EQ(clipboard.cascade().duplicateDelta(), QPointF(s, s));
}

} // namespace
