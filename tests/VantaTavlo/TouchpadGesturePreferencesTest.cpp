// The Multi-Touch preferences as a person uses them: the switches of the touchpad gestures,
// clicked in the preferences window, decide whether pinching zooms and turning two fingers
// rotates the selection on every open canvas, from the next gesture on.

#include "support/AppTestSupport.h"

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Preferences/MultiTouchPreferences.h>
#include <VantaTavlo/Preferences/PreferencesController.h>
#include <VantaTavlo/Preferences/PreferencesWindow.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtGui/QMouseEvent>
#include <QtGui/QNativeGestureEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The fixture runs a document controller, an app delegate and document windows without a person at
// the screen. Its helpers open a canvas from a saved document and send it mouse and touchpad
// events directly, so a test can check the view as soon as a helper returns.
struct TouchpadGesturePreferences : ::testing::Test
{
    // `windows` is built from `documents` and the delegate's router, so both must stay declared
    // above it: members are constructed in order of declaration, not in the order of this list.
    TouchpadGesturePreferences() : windows(documents, delegate.router())
    {
        // Code answers the question about unsaved changes, so no dialog waits for a click that
        // never comes.
        windows.hooks().askToSave = [](VTAbstractDocument &, QWidget *) { return DocumentWindows::SaveAnswer::DontSave; };
    }

    /// A document window whose canvas holds one rectangle, selected with a click.
    GraphicView *openWithSelectedRectangle(const QString &name)
    {
        const QString path = sandbox.path(name);
        auto made = std::make_shared<VTTavloDocument>();
        VFWithoutUndo(made->undoManager(), [&] {
            VTModel *canvas = made->portfolio()->addModel();
            canvas->addGraphic(ShapedGraphic::make(QRectF(100, 100, 100, 50)), canvas->layerAtIndex(0));
        });
        Error error;
        // These checks are EXPECT because gtest's ASSERT returns without a value, which a function
        // returning a pointer cannot do. A failed open gives an empty controller list below, then
        // a null view, and the test stops at its own ASSERT.
        EXPECT_TRUE(documents.saveDocumentAs(*made, path, DocumentTypes::Tavlo, &error)) << error.toString().toStdString();
        auto document = documents.openDocument(path, true, &error);
        EXPECT_TRUE(document) << error.toString().toStdString();
        const auto controllers = document ? windows.controllersFor(document.get()) : QList<TavloWindowController *>();
        auto *view = controllers.isEmpty() ? nullptr : qobject_cast<GraphicView *>(controllers.front()->tavloView());
        if (!view)
            return nullptr;
        // The local pointer ends with this function; this copy keeps the document alive for as
        // long as the fixture.
        opened.push_back(document);
        // The centre of the rectangle made above: 100 + 100 / 2 = 150 across and 100 + 50 / 2 =
        // 125 down, converted from document to view coordinates.
        const QPointF at = view->documentToView(QPointF(150, 125));
        QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(view, &press);
        // A release event lists the buttons still held after it, hence NoButton here where the
        // press has LeftButton.
        QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(view, &release);
        return view;
    }
    static void touchpad(GraphicView *view, Qt::NativeGestureType type, double value)
    {
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, QPointF(50, 50), QPointF(50, 50),
                                  QPointF(50, 50), value, {});
        QApplication::sendEvent(view, &event);
    }
    // Null unless exactly one graphic is selected, so an empty or a multiple selection fails the
    // caller's check.
    static GraphicPtr selected(GraphicView *view)
    {
        const GraphicList graphics = view->selectedGraphics();
        return graphics.size() == 1 ? graphics.front() : nullptr;
    }

    AppTestSupport::CanvasSandbox sandbox;
    VTDocumentController documents;
    TavloAppDelegate delegate {documents};
    DocumentWindows windows;
    std::vector<std::shared_ptr<VTAbstractDocument>> opened;
};

} // namespace

// Both canvases are open before any switch is clicked, so each change has to reach views that
// already exist. The steps share one preferences window and run in sequence.
TEST_F(TouchpadGesturePreferences, TheSwitchesInTheMultiTouchPaneDecideWhatTheGesturesDoOnEveryOpenCanvas)
{
    GraphicView *first = openWithSelectedRectangle(QStringLiteral("First.tavlo"));
    GraphicView *second = openWithSelectedRectangle(QStringLiteral("Second.tavlo"));
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(selected(first) && selected(second));

    // Preferences..., then the Multi-Touch page in the window's list.
    ASSERT_TRUE(delegate.router().perform(CommandIds::ShowPreferences));
    PreferencesWindow *preferences = PreferencesController::sharedPreferenceController().preferencesWindow();
    ASSERT_TRUE(preferences && preferences->isVisible());
    auto *pages = preferences->findChild<QListWidget *>();
    ASSERT_TRUE(pages);
    const QList<QListWidgetItem *> found = pages->findItems(QStringLiteral("Multi-Touch"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    // The click goes to the viewport because that is the widget which receives a list's mouse
    // events, and visualItemRect() is in its coordinates.
    QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, pages->visualItemRect(found.first()).center());
    auto *pane = qobject_cast<MultiTouchPreferences *>(preferences->currentClient());
    ASSERT_TRUE(pane);
    QCheckBox *gestures = pane->checkBoxForKey(QStringLiteral("EnableMultiTouchGestures"));
    QCheckBox *zoom = pane->checkBoxForKey(QStringLiteral("EnableMultiTouchZoomGesture"));
    QCheckBox *rotation = pane->checkBoxForKey(QStringLiteral("EnableMultiTouchRotationGesture"));
    ASSERT_TRUE(gestures && zoom && rotation);
    // A click on the box itself, at the start of the row (past the title the row is empty).
    const auto click = [](QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); };

    struct Step
    {
        const char *what;
        // Clicked in this order, on top of the state the previous step left.
        std::vector<QCheckBox *> clicks;
        bool zooms;
        bool turns;
        bool gesturesOn; // the other two switches can be used only then
    };
    // Steps can't be reordered alone. In the fourth, rotation is clicked before gestures, while
    // its box is still enabled; a disabled box would ignore the click. The fifth clicks only
    // gestures, and both effects return because the other two boxes kept their ticks.
    const Step steps[] = {
        {"as they start", {}, true, true, true},
        {"zoom off", {zoom}, false, true, true},
        {"zoom on, rotation off", {zoom, rotation}, true, false, true},
        {"rotation on, gestures off", {rotation, gestures}, false, false, false},
        {"gestures on", {gestures}, true, true, true},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        for (QCheckBox *box : step.clicks)
            click(box);
        EXPECT_EQ(gestures->isChecked(), step.gesturesOn);
        EXPECT_EQ(zoom->isEnabled(), step.gesturesOn);
        EXPECT_EQ(rotation->isEnabled(), step.gesturesOn);
        for (GraphicView *view : {first, second}) {
            SCOPED_TRACE(view == first ? "first window" : "second window");
            // Zoom and rotation start afresh in each step, otherwise the results of the step
            // before would add to the expected values.
            view->setZoom(1.0);
            const GraphicPtr rectangle = selected(view);
            ASSERT_TRUE(rectangle);
            VFWithoutUndo(rectangle->undoManager(), [&] { rectangle->setRotation(0); });

            touchpad(view, Qt::BeginNativeGesture, 0);
            // The value is a relative change: 1.0 * (1 + 0.5) = 1.5.
            touchpad(view, Qt::ZoomNativeGesture, 0.5);
            touchpad(view, Qt::EndNativeGesture, 0);
            EXPECT_EQ(view->zoom(), step.zooms ? 1.5 : 1.0);
            touchpad(view, Qt::BeginNativeGesture, 0);
            touchpad(view, Qt::RotateNativeGesture, 10);
            // Two turns in one gesture show that they add up: 0 - 10 - 10 = -20, which reads as
            // 340. If only one counted, the result would be 350.
            touchpad(view, Qt::RotateNativeGesture, 10);
            touchpad(view, Qt::EndNativeGesture, 0);
            EXPECT_EQ(rectangle->rotation(), step.turns ? 340.0 : 0.0);
        }
    }

    // Restore Defaults turns every gesture back on.
    click(zoom);
    // The last step left everything on, so this click turned zoom off. Without that, the reset
    // would have nothing to restore and the checks after it would prove nothing.
    ASSERT_FALSE(PreferencesController::sharedPreferenceController().isMultiTouchGestureEnabled(
        PreferencesController::MultiTouchZoomGestureKey));
    ASSERT_TRUE(preferences->resetButton()->isEnabled());
    QTest::mouseClick(preferences->resetButton(), Qt::LeftButton);
    // The box and the stored preference are checked separately, since either could change without
    // the other.
    EXPECT_TRUE(zoom->isChecked());
    EXPECT_TRUE(PreferencesController::sharedPreferenceController().isMultiTouchGestureEnabled(
        PreferencesController::MultiTouchZoomGestureKey));
    preferences->close();
}
