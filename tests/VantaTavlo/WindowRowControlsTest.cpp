// The document window's row controls, driven with the mouse and keyboard as a person does: the
// row that lays out the status bar, the pop-up whose title is edited in place, and the grab
// handle that moves or folds a sidebar's divider.

#include "support/AppTestSupport.h"

#include <VantaTavlo/Window/EditableTitlePopUpButton.h>
#include <VantaTavlo/Window/HFillView.h>
#include <VantaTavlo/Window/VTTractionBar.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Gives the tests an application object and the two helpers. The application has to exist before
// the first widget is made, so the constructor sees to it.
class WindowRowControlsTest : public ::testing::Test
{
protected:
    WindowRowControlsTest() { AppTestSupport::ensureApplication(); }

    // Handling one event can post others, such as layout requests, so a single pass may stop
    // halfway. The fixed number of passes keeps the wait bounded.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // The fixed size also sets the minimum width, which the first row test reads to tell these
    // views from plain ones. The view has no parent yet; the caller places it in a row.
    static QWidget *fixed(int width)
    {
        auto *view = new QWidget;
        view->setFixedSize(width, 20);
        return view;
    }
};

// Row layout ------------------------------------------------------------------------------------

TEST_F(WindowRowControlsTest, FlexibleViewsShareWhatTheFixedOnesLeave)
{
    HFillView row;
    row.resize(400, 24);
    // The two fixed views take 100 of 400, which leaves 300 for three flexible views, 100 each.
    // Mixing the kinds shows that the order of adding decides the place, not the sizing.
    QWidget *views[5] = {new QWidget, fixed(50), new QWidget, fixed(50), new QWidget};
    for (QWidget *view : views)
        row.addRowView(view, view->minimumWidth() == 50 ? HFillView::Sizing::Fixed : HFillView::Sizing::Flexible);
    row.show();
    settle();
    EXPECT_EQ(views[1]->width(), 50);
    EXPECT_EQ(views[3]->width(), 50);
    // Running left edge: each view has to start where the one before it ended, so a gap or an
    // overlap fails at the view that causes it.
    int x = 0;
    for (QWidget *view : views) {
        if (view->minimumWidth() != 50) {
            EXPECT_EQ(view->width(), 100);
        }
        EXPECT_EQ(view->x(), x) << "left to right, edge to edge";
        x += view->width();
    }
    EXPECT_EQ(x, 400);

    // A width that does not divide evenly: the flexible widths still add up to what is left.
    row.resize(401, 24);
    // 401 - 100 leaves 301 for three views. Only the sum is checked, so which view gets the odd
    // point stays open. No settle() comes before the widths are read, so the row has to lay itself
    // out during the resize.
    int flexible = 0;
    for (QWidget *view : views)
        if (view->minimumWidth() != 50)
            flexible += view->width();
    EXPECT_EQ(flexible, 301);
}

TEST_F(WindowRowControlsTest, OptionalViewsGiveWayInOrderAndComeBackWhenTheRowWidens)
{
    HFillView row;
    row.resize(300, 24);
    QWidget *text = new QWidget;
    // The fixed widths add up to 280. Each row width below is chosen around that sum and around
    // 160 and 60, what remains after one or both optional views are gone.
    QWidget *first = fixed(120), *second = fixed(100), *kept = fixed(60);
    row.addRowView(first, HFillView::Sizing::Fixed);
    row.addRowView(second, HFillView::Sizing::Fixed);
    row.addRowView(text, HFillView::Sizing::Flexible);
    row.addRowView(kept, HFillView::Sizing::Fixed);
    // Parented to the row but never passed to addRowView(), so the layout must go by its own list
    // and not by the widget's children.
    auto *loose = new QWidget(&row); // a child that is not in the row
    loose->setGeometry(7, 3, 10, 10);
    // The order of this list is the order of giving way, so first goes before second.
    row.setOptionalSubviews({first, second});
    row.show();
    settle();
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    // 300 - 280 leaves 20, so everything fits and nothing is hidden yet.
    EXPECT_EQ(text->width(), 20);

    row.resize(250, 24); // 1 + 280 does not fit: the first optional view gives way
    settle();
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    // A hidden view gives up its place as well as its width, so second moves to the left edge. The
    // text then gets 250 - 100 - 60 = 90.
    EXPECT_EQ(second->x(), 0);
    EXPECT_EQ(text->width(), 90) << "the flexible view grows into the room";

    // 100 and 60 do not fit in 100, so second goes too and the text gets 100 - 60 = 40.
    row.resize(100, 24);
    settle();
    EXPECT_FALSE(second->isVisible());
    EXPECT_TRUE(kept->isVisible()) << "views that are not optional never give way";
    EXPECT_EQ(text->width(), 40);

    // Straight from both hidden to both shown: the choice is made anew from the row's width, not
    // one view for each resize.
    row.resize(300, 24);
    settle();
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(loose->geometry(), QRect(7, 3, 10, 10)) << "a child outside the row is not moved";
}

TEST_F(WindowRowControlsTest, AViewThatChangesItsWidthMovesTheOthers)
{
    HFillView row;
    row.resize(300, 24);
    QWidget *grows = new QWidget;
    // A plain resize instead of fixed(), so the width can still change later. Fixed sizing means
    // the row takes the view's own width, not that this width is constant.
    grows->resize(80, 20);
    QWidget *text = new QWidget;
    row.addRowView(grows, HFillView::Sizing::Fixed);
    row.addRowView(text, HFillView::Sizing::Flexible);
    row.show();
    settle();
    // The row itself is not resized here, so it has to notice the change in its child. The text
    // then starts at 140 and gets 300 - 140 = 160.
    grows->resize(140, 20);
    settle();
    EXPECT_EQ(text->x(), 140);
    EXPECT_EQ(text->width(), 160);
}

// In-place title editing ---------------------------------------------------------------------------

TEST_F(WindowRowControlsTest, AnAltClickEditsTheTitleInPlaceAndTheButtonTakesItsWidth)
{
    QWidget row;
    row.resize(500, 40);
    // The button needs a parent with room around it, because the editor is placed in that parent
    // and not inside the button.
    auto *button = new EditableTitlePopUpButton(&row);
    button->setTitle(QStringLiteral("Canvas 1"));
    button->move(10, 5);
    row.show();
    settle();
    // Has to listen before the first click, since a spy records only what is emitted after it is
    // made.
    QSignalSpy edited(button, &EditableTitlePopUpButton::titleEdited);

    QTest::mouseClick(button, Qt::LeftButton); // a plain click only pops up
    EXPECT_FALSE(button->titleEditor());
    QTest::mouseClick(button, Qt::LeftButton, Qt::AltModifier, QPoint(5, 5));
    QLineEdit *editor = button->titleEditor();
    // Stops the test here if no editor opened, as the lines below use the pointer.
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), QStringLiteral("Canvas 1"));
    EXPECT_EQ(editor->parentWidget(), &row);
    const int before = editor->width();
    // The committed title below is this text alone, so typing has to replace the old title and not
    // add to it.
    QTest::keyClicks(editor, QStringLiteral("The much longer overview canvas"));
    EXPECT_GT(editor->width(), before) << "the field grows with its text";
    EXPECT_LE(editor->geometry().right(), row.width()) << "but not past the row";
    QTest::keyClick(editor, Qt::Key_Return);
    // From here on the editor is asked for again through titleEditor(); the pointer taken above
    // belongs to the finished edit and should not be used.
    settle();
    // One edit, one signal. It is an assertion because first() needs an entry in the list.
    ASSERT_EQ(edited.count(), 1);
    const QString title = QStringLiteral("The much longer overview canvas");
    EXPECT_EQ(edited.first().first().toString(), title);
    EXPECT_EQ(button->text(), title);
    // Measured with the button's own font, so the expected width holds whatever font the test
    // machine has.
    EXPECT_EQ(button->width(), button->fontMetrics().horizontalAdvance(title) + EditableTitlePopUpButton::TitleAllowance);
    EXPECT_FALSE(button->titleEditor());
}

// Grab handle -------------------------------------------------------------------------------------

class TractionBarTest : public WindowRowControlsTest
{
protected:
    // Builds left pane, middle and right pane, with a strip along the bottom of the middle that
    // has a bar at each end. Each bar thus sits beside a different divider. The splitter is shown
    // and settled at once, so the tests start from real positions.
    TractionBarTest()
    {
        splitter.resize(900, 300);
        left = new QWidget;
        // The two minimum widths differ, 180 here and 150 on the right, so an opened pane shows
        // that its own minimum was used.
        left->setMinimumWidth(180);
        auto *middle = new QWidget;
        auto *layout = new QVBoxLayout(middle);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch(1);
        auto *strip = new QWidget(middle);
        auto *stripLayout = new QHBoxLayout(strip);
        stripLayout->setContentsMargins(0, 0, 0, 0);
        leftBar = new VTTractionBar(strip);
        rightBar = new VTTractionBar(strip);
        stripLayout->addWidget(leftBar);
        stripLayout->addStretch(1);
        stripLayout->addWidget(rightBar);
        layout->addWidget(strip);
        right = new QWidget;
        right->setMinimumWidth(150);
        splitter.addWidget(left);
        splitter.addWidget(middle);
        splitter.addWidget(right);
        // The sizes add up to the full 900 and leave nothing for the handles, so the real ones can
        // differ a little. The drag test therefore reads the width first.
        splitter.setSizes({200, 500, 200});
        splitter.show();
        settle();
    }

    // Sends the event straight to the target, which handles it before the call returns. The global
    // position is worked out at each call, so it follows a bar that has moved with its divider.
    // The last argument is the set of buttons still held: none for a release.
    void sendMouse(QWidget *target, QEvent::Type type, const QPoint &local, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    // Built after the base constructor has run, so the application is there before this first
    // widget. The panes and bars below are its descendants and go with it, so the plain pointers
    // need no delete.
    QSplitter splitter;
    QWidget *left = nullptr;
    QWidget *right = nullptr;
    VTTractionBar *leftBar = nullptr;
    VTTractionBar *rightBar = nullptr;
};

TEST_F(TractionBarTest, EachBarTakesTheDividerNearestToIt)
{
    EXPECT_EQ(leftBar->enclosingSplitter(), &splitter);
    // Divider 0 lies between left and middle, divider 1 between middle and right. Both bars share
    // the same splitter, so only their position tells them apart.
    EXPECT_EQ(leftBar->nearestDivider(), 0);
    EXPECT_EQ(rightBar->nearestDivider(), 1);
    VTTractionBar loose;
    EXPECT_EQ(loose.nearestDivider(), -1) << "outside a split view";
    QTest::mouseDClick(&loose, Qt::LeftButton); // ignored
}

TEST_F(TractionBarTest, DoubleClicksFoldThePaneAwayAndOpenItToItsSmallestWidth)
{
    QTest::mouseDClick(leftBar, Qt::LeftButton);
    settle();
    EXPECT_EQ(splitter.sizes().at(0), 0);
    // The same gesture does both: on an open pane it folds, on a folded one it opens. The pane
    // comes back at 180 and not at its earlier width of about 200.
    QTest::mouseDClick(leftBar, Qt::LeftButton);
    settle();
    EXPECT_EQ(splitter.sizes().at(0), 180) << "opened to the least it allows";

    // The right pane is the last one, so it has to fold towards the other side. The left pane
    // stays open meanwhile.
    QTest::mouseDClick(rightBar, Qt::LeftButton);
    settle();
    EXPECT_EQ(splitter.sizes().at(2), 0);
    QTest::mouseDClick(rightBar, Qt::LeftButton);
    settle();
    EXPECT_EQ(splitter.sizes().at(2), 150);
    // The folding and opening must only pass width between panes: the three together still fill
    // the splitter apart from its two handles.
    EXPECT_EQ(splitter.sizes().at(0) + splitter.sizes().at(1) + splitter.sizes().at(2),
              splitter.width() - 2 * splitter.handleWidth());
}

TEST_F(TractionBarTest, DraggingMovesTheDividerByWholePointsWithTheMouse)
{
    QSignalSpy moved(&splitter, &QSplitter::splitterMoved);
    const int before = splitter.sizes().at(0);
    const QPoint start(leftBar->width() / 2, leftBar->height() / 2);
    sendMouse(leftBar, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // 40 to the right and 3 down; only the horizontal part may count.
    sendMouse(leftBar, QEvent::MouseMove, start + QPoint(40, 3), Qt::LeftButton);
    settle();
    EXPECT_EQ(splitter.sizes().at(0), before + 40);
    sendMouse(leftBar, QEvent::MouseButtonRelease, start + QPoint(40, 3), Qt::NoButton);
    // Comes after the release with no button held, so the drag state must have ended; otherwise
    // the divider would follow to a new place.
    sendMouse(leftBar, QEvent::MouseMove, start + QPoint(90, 3), Qt::NoButton);
    EXPECT_EQ(splitter.sizes().at(0), before + 40) << "no button, no drag";
    // At least one, because the number of signals during a drag is not part of what is promised.
    EXPECT_GE(moved.count(), 1) << "the split view tells its owner, as a drag of its own handle does";
}

} // namespace
