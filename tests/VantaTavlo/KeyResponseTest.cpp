// What one key costs in a document window: the work a key press starts and what it repaints,
// counted in the real window with the keys a person types.
#include "support/AppTestSupport.h"
#include "support/TextWindow.h"

#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/TextEditor/GraphTextView.h>

#include <TavloShapes/Text/TextAttributes.h>

#include <QtGui/QAction>
#include <QtGui/QPaintEvent>
#include <QtGui/QRegion>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

using namespace AppTestSupport;

namespace {

/// Counts the paint events a widget gets and the area they cover.
struct PaintCounter : QObject
{
    explicit PaintCounter(QWidget &widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            area += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
    int paints = 0;
    QRegion area;
};

struct KeyResponse : TextWindowTest
{
    void SetUp() override
    {
        TextWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        QWidget *top = window->view->window();
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        window->view->setFocus();
    }
};

} // namespace

TEST_F(KeyResponse, AKeyValidatesOnlyTheCommandsItsShortcutMayTrigger)
{
    // A command bound to a shortcut of its own, as the menus bind theirs, that counts how often
    // it is asked whether it may run.
    int validations = 0;
    int runs = 0;
    CommandContext context;
    context.addCommand(
        QStringLiteral("countedCommand"), [&](const QVariant &) { ++runs; },
        [&](CommandState &, const QVariant &) { ++validations; });
    router.addApplicationContext(&context);
    QAction action(QStringLiteral("Counted"));
    action.setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F9")));
    window->view->window()->addAction(&action);
    router.bindAction(&action, QStringLiteral("countedCommand"));

    QTest::keyClick(window->view, Qt::Key_Right);
    QTest::keyClick(window->view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(validations, 0) << "keys of other shortcuts";
    ASSERT_TRUE(window->startTyping());
    QTest::keyClicks(window->view, QStringLiteral("abc"));
    EXPECT_EQ(validations, 0) << "typed letters";

    QTest::keyClick(window->view, Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_GE(validations, 1);
    EXPECT_EQ(runs, 1) << "the command's own shortcut still runs it";
    router.removeContext(&context);
}

TEST_F(KeyResponse, ATypedLetterRepaintsItsGraphicAndNotTheWholeCanvas)
{
    ASSERT_TRUE(window->startTyping());
    settleEvents();
    const QRect shape = window->view->documentToView(window->shape->bounds()).toAlignedRect();
    for (const Qt::Key key : {Qt::Key_X, Qt::Key_Backspace}) {
        PaintCounter canvas(*window->view);
        QTest::keyClick(window->view, key);
        settleEvents();
        EXPECT_GE(canvas.paints, 1) << key;
        const QRect painted = canvas.area.boundingRect();
        EXPECT_TRUE(painted.contains(shape)) << key;
        EXPECT_LT(painted.width() * painted.height(), window->view->width() * window->view->height() / 4) << key;
    }
}
