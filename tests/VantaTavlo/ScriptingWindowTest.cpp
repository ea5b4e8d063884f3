// Scripts beside a real document window: the application's clicked graphic (the graphic whose
// action a click in a window ran last, so that a script the action starts finds the graphic
// that started it), and the window's zoom value; graphics' JavaScript actions clicked with the
// browse tool; and the window's redisplay held while script commands come.
// The syntax check of a graphic's script reads it as a run reads it, and runs none of it.
#include "support/ScriptWindowFixture.h"
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Scripting/ScriptActions.h>
#include <VantaTavlo/Scripting/ScriptContexts.h>
#include <VantaTavlo/Tools/VTModeController.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>

#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/Controls/ControlHelpers.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <TavloShapes/Actions/LayersActionLink.h>
#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Actions/ScriptActionTrust.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtQml/QJSEngine>
#include <QtTest/QTest>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

namespace {

// Adds nothing to the shared fixture. GoogleTest builds a fresh fixture object for each test, so
// no document or window made by one test is seen by the next.
class ScriptingWindowTest : public ScriptWindowFixture
{
};

// Follows the clicked graphic through its life: null before a click, the button after its action
// ran, another graphic once a script assigns it, and null again when that graphic is removed.
TEST_F(ScriptingWindowTest, TheGraphicWhoseActionRanLastIsTheClickedGraphic)
{
    std::shared_ptr<VTTavloDocument> document;
    // The button covers x 100 to 180 and y 100 to 140, so the point (140, 120) clicked below is
    // its centre. "other" starts at x 300, well clear of that point.
    TavloWindowController *controller = showMaking(document, QStringLiteral(R"(
        var c = document.canvases[0];
        app.make("shape", {at: c, properties: {name: "button", origin: [100, 100], size: [80, 40]}});
        app.make("shape", {at: c, properties: {name: "other", origin: [300, 100], size: [80, 40]}});)"));
    ASSERT_TRUE(controller);
    EXPECT_EQ(run(document, QStringLiteral("app.clickedGraphic")).json, QStringLiteral("null"));

    VTModel *canvas = document->portfolio()->models().front().get();
    GraphicPtr button;
    for (const GraphicPtr &graphic : canvas->graphics())
        if (graphic->graphicName() == QLatin1String("button"))
            button = graphic;
    ASSERT_TRUE(button);
    // A layers action, not a script: the clicked graphic has to be recorded for an action that
    // runs no JavaScript too.
    button->setLink(std::make_shared<const Link>(Link::withLayersActionLink(LayersActionLink())));
    // A click on the graphic runs its action, as presentation mode's clicks do.
    ASSERT_TRUE(controller->followLinkAtPoint(QPointF(140, 120)));
    // The order of steps matters. The assignment moves the clicked graphic from the button to
    // "other", and the refused assignment of a document reports error 6. Removing "other", not the
    // button, then shows that the null comes from removing the graphic that was current.
    const ScriptResult clicked = run(document, QStringLiteral(R"(
        var first = app.clickedGraphic.name;
        app.clickedGraphic = document.canvases[0].graphics.byName("other");
        var set = app.clickedGraphic.name;
        var refused = 0;
        try { app.clickedGraphic = document; } catch (e) { refused = e.number; }
        document.canvases[0].graphics.byName("other").remove();
        [first, set, refused, app.clickedGraphic])"));
    ASSERT_TRUE(clicked.ok) << clicked.errorText().toStdString();
    EXPECT_EQ(clicked.json, QStringLiteral("[\"button\",\"other\",6,null]")) << "a graphic removed is clicked no more";
}

TEST_F(ScriptingWindowTest, ZoomValueOutOfRangeIsRefusedAndTheSelectionTakesListsOfGraphics)
{
    std::shared_ptr<VTTavloDocument> document;
    ASSERT_TRUE(showMaking(document));
    // Zoom values outside the range meet two fates. 0, -1 and 2e9 throw and leave the earlier 2 in
    // place, while 100 is accepted and reads back as 64. Assigning null puts the zoom back to 1.
    const ScriptResult result = run(document, QStringLiteral(R"(
        var w = document.windows[0];
        w.zoomValue = 2;
        var two = w.zoomValue;
        var errors = [];
        [0, -1, 2e9].forEach(function (z) { try { w.zoomValue = z; } catch (e) { errors.push(e.number); } });
        var kept = w.zoomValue;
        w.zoomValue = 100;
        var clamped = w.zoomValue;
        w.zoomValue = null;
        var c = document.canvases[0];
        var line = app.make("line", {at: c, properties: {name: "l"}});
        app.make("shape", {at: c, properties: {name: "s1"}});
        app.make("shape", {at: c, properties: {name: "s2"}});
        w.selection = [c.shapes, "no graphic", line];
        var selected = w.selection.graphics.map(function (g) { return g.name; }).join();
        w.selection = [c.shapes[1], line, c.shapes[0]];
        var reordered = w.selection.graphics.map(function (g) { return g.name; }).join();
        [two, errors, kept, clamped, w.zoomValue, selected, reordered])"));
    ASSERT_TRUE(result.ok) << result.errorText().toStdString();
    // The first selection is [shapes, text, line]: the line comes first, then the two shapes from
    // the nested list, and the text is dropped, giving "l,s1,s2". The second is a flat list of s2,
    // l, s1 and keeps just that order.
    EXPECT_EQ(result.json, QStringLiteral("[2,[-15279,-15279,-15279],2,64,1,\"l,s1,s2\",\"s2,l,s1\"]"))
        << "a list in the selection's list counts as its graphics, after the others; other items are skipped; "
           "the selection reads in the order it was selected";
}

// What a script did to the objects behind a context's globals stays its own: the next run in
// the same context finds `app` and `document` whole again.
TEST_F(ScriptingWindowTest, EachRunOfAContextStartsWithWholeGlobals)
{
    std::shared_ptr<VTTavloDocument> document;
    ASSERT_TRUE(showMaking(document));
    // One engine serves both runs, because the rule concerns a context that is used again.
    ScriptEngine context(host, document);
    // The closing 1 gives the run a plain result. Overwriting the globals is no error in itself,
    // so this run must succeed.
    const ScriptResult broken = context.run(QStringLiteral("document = null; app = 5; portfolio = undefined; 1"));
    ASSERT_TRUE(broken.ok) << broken.errorText().toStdString();
    AppTestSupport::settleEvents();
    // Reads through both `document` and `app`, so either global left overwritten would make this
    // run fail.
    const ScriptResult next = context.run(QStringLiteral("[document.canvases.length, app.documents.length]"));
    ASSERT_TRUE(next.ok) << next.errorText().toStdString();
    EXPECT_EQ(next.json, QStringLiteral("[1,1]"));
}

// Makes whose properties fail, on the canvas `c` of a document whose line is `l`.
const struct
{
    // Shown by SCOPED_TRACE, so that a failure inside the loops tells which make it came from.
    const char *row;
    // Script text that relies on `c` and `l`, so it runs only with onTheLine put before it. Each
    // one names a valid place and fails on a property's value, such as a number for a name.
    const char *make;
} failedMakes[] = {
    {"shape", R"(app.make("shape", {at: c, properties: {fillColor: "nope"}}))"},
    {"line", R"(app.make("line", {at: c, properties: {name: 5}}))"},
    {"label", R"(app.make("label", {at: l, properties: {fillColor: "nope"}}))"},
    {"layer", R"(app.make("layer", {at: c, properties: {visible: "x"}}))"},
    {"shared layer", R"(app.make("shared layer", {at: c, properties: {name: 5}}))"},
    {"canvas", R"(app.make("canvas", {at: document, properties: {canvasSize: "x"}}))"},
};
// Ends in a semicolon and a space so that another script can be appended directly. It takes the
// first line of the first canvas, so madeLine must have run in the document before.
const QString onTheLine = QStringLiteral("var c = document.canvases[0]; var l = c.lines[0]; ");
// Spells out the canvas because it runs on its own, without the variables of onTheLine.
const QString madeLine = QStringLiteral(R"(app.make("line", {at: document.canvases[0], properties: {name: "l"}}))");
// The counts a failed make must leave as they were: edited, canvases, graphics, layers, shared
// canvases, labels of the line.
const QString counts = QStringLiteral(
    "[document.edited, document.canvases.length, c.graphics.length, c.layers.length,"
    " document.masterModels.length, l.labels.length]");

// A make whose properties fail takes back what it made: in a shown window too, nothing is left
// to undo, what was undone before can still be redone, and the document is not marked changed.
TEST_F(ScriptingWindowTest, AFailedMakeInAShownWindowLeavesNoUndoStepAndNoChange)
{
    std::shared_ptr<VTTavloDocument> document;
    ASSERT_TRUE(showMaking(document, madeLine));
    AppTestSupport::settleEvents();
    UndoManager *undo = document->undoManager();
    ASSERT_TRUE(undo);
    // Making the line is itself an undoable change. It is cleared here so that canUndo() is false
    // from the start and a step found later can only come from a failed make.
    undo->removeAllActions();
    // Sets the document back to unedited, the state that the checks in the loop compare with.
    document->updateChangeCount(false);
    // This shape is made only to be undone below, which leaves one step to redo. A failed make
    // that registered an undo action of its own would wipe that step out.
    ASSERT_TRUE(run(document, QStringLiteral(R"(app.make("shape", {at: document.canvases[0]}))")).ok);
    AppTestSupport::settleEvents();
    ASSERT_TRUE(undo->undo());
    AppTestSupport::settleEvents();
    ASSERT_FALSE(document->isDocumentEdited());
    // The rows run one after another in the same document, so something left behind by one make
    // would also upset the counts of those after it.
    for (const auto &row : failedMakes) {
        SCOPED_TRACE(row.row);
        const ScriptResult failed = run(document, onTheLine + QString::fromUtf8(row.make));
        EXPECT_FALSE(failed.ok);
        AppTestSupport::settleEvents();
        const ScriptResult after = run(document, onTheLine + counts);
        ASSERT_TRUE(after.ok) << after.errorText().toStdString();
        // Not edited, one canvas, one graphic (the line), one layer, no shared canvases and no
        // labels on the line.
        EXPECT_EQ(after.json.toStdString(), "[false,1,1,1,0,0]");
        EXPECT_FALSE(undo->canUndo()) << undo->undoActionName().toStdString();
        EXPECT_TRUE(undo->canRedo());
        EXPECT_FALSE(document->isDocumentEdited());
    }
    // The redo step outlived all the failed makes. It brings the shape back beside the line, hence
    // two graphics.
    ASSERT_TRUE(undo->redo());
    EXPECT_EQ(document->portfolio()->models().front()->graphics().size(), 2u) << "the shape undone before";
}

// A script run while a command of the application holds an undo group open: a failed make
// leaves nothing in that group, and what the group holds besides stays one step.
TEST_F(ScriptingWindowTest, AFailedMakeInsideAnOpenUndoGroupLeavesOnlyTheGroupsOtherChanges)
{
    // This document is built directly and gets no window from the test, so the undo groups here
    // are those the test opens itself.
    const auto document = AppTestSupport::newDocument(AppTestSupport::titledCanvases(1));
    documents.addDocument(document);
    ASSERT_TRUE(run(document, madeLine).ok);
    UndoManager *undo = document->undoManager();
    undo->removeAllActions();
    document->updateChangeCount(false);
    // Runs the whole table of failing makes; it is called both in an otherwise empty group and
    // between two makes that succeed.
    const auto failAll = [&] {
        for (const auto &row : failedMakes) {
            SCOPED_TRACE(row.row);
            EXPECT_FALSE(run(document, onTheLine + QString::fromUtf8(row.make)).ok);
        }
    };
    const auto countsNow = [&] {
        AppTestSupport::settleEvents();
        const ScriptResult now = run(document, onTheLine + counts);
        // EXPECT rather than ASSERT, because the lambda returns a value and ASSERT would need a
        // plain return.
        EXPECT_TRUE(now.ok) << now.errorText().toStdString();
        return now.json.toStdString();
    };

    // First case: the group holds nothing but failed makes, so closing it must leave no step to
    // undo.
    undo->beginUndoGrouping();
    failAll();
    undo->endUndoGrouping();
    EXPECT_EQ(countsNow(), "[false,1,1,1,0,0]");
    EXPECT_FALSE(undo->canUndo()) << undo->undoActionName().toStdString();

    // Second case: the failed makes stand between two good ones. Taking them back must neither
    // remove the first shape nor keep the second out of the group.
    undo->beginUndoGrouping();
    ASSERT_TRUE(run(document, QStringLiteral(R"(app.make("shape", {at: document.canvases[0]}))")).ok);
    failAll();
    ASSERT_TRUE(run(document, QStringLiteral(R"(app.make("shape", {at: document.canvases[0]}))")).ok);
    undo->endUndoGrouping();
    // The line and the two shapes make three graphics. The document counts as edited because the
    // group now holds real changes.
    EXPECT_EQ(countsNow(), "[true,1,3,1,0,0]");
    // A single undo must take both shapes away and return the document to unedited. The canUndo()
    // check after it shows that the group did not split into several steps.
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(countsNow(), "[false,1,1,1,0,0]") << "one step takes back both shapes";
    EXPECT_FALSE(undo->canUndo()) << undo->undoActionName().toStdString();
    ASSERT_TRUE(undo->redo());
    EXPECT_EQ(countsNow(), "[true,1,3,1,0,0]") << "and brings back only them";
}

} // namespace

namespace {

/// The application's script actions over the test's documents, as the running application has them.
class ScriptActionClickTest : public ScriptWindowFixture
{
protected:
    // The trust settings are static and outlive the fixture. Without this reset, a later test in
    // the same process would start with scripts allowed or already trusted.
    void TearDown() override
    {
        ScriptActionTrust::setAllowRunningActionsOnObjects(false);
        ScriptActionTrust::resetTrustedScripts();
    }

    /// A click with the browse tool at `canvasPoint`, as a person makes one.
    static void click(TavloWindowController &controller, const QPointF &canvasPoint)
    {
        // Set before each click, so callers need not care which tool the window was left in.
        controller.modeController()->switchToActionMode();
        TavloView *view = controller.tavloView();
        // The mouse event needs whole pixels in the view's own coordinates, so the canvas point is
        // converted by the view first and then rounded.
        QTest::mouseClick(view, Qt::LeftButton, {}, view->documentToView(canvasPoint).toPoint());
        AppTestSupport::settleEvents();
    }
    /// The texts of the error alerts on the window, closing them.
    static QStringList takeAlerts(TavloWindowController &controller)
    {
        QStringList texts;
        // Finds the alerts by object name at whatever depth under the window, so the name must
        // stay the same as the one given where the alert is made.
        for (QMessageBox *box : controller.window()->findChildren<QMessageBox *>(QStringLiteral("actionError"))) {
            // A closed box can remain a child of the window until it is deleted. Only boxes still
            // showing are counted, so an alert already taken is not reported twice.
            if (box->isVisible())
                texts << box->text() + QStringLiteral(" ") + box->informativeText();
            box->close();
        }
        AppTestSupport::settleEvents();
        return texts;
    }

    // Must stay declared before `actions`, which is built from it. Members are constructed in
    // order of declaration and destroyed in reverse.
    ScriptContexts contexts {host};
    // The tests never name this object; it only has to exist while the clicks come.
    ScriptActions actions {contexts, nullptr};
};

} // namespace

TEST_F(ScriptActionClickTest, AJavaScriptActionChangesAShapeWhenClickedAndNothingWhileTurnedOff)
{
    std::shared_ptr<VTTavloDocument> document;
    // The button's script makes two changes that can be told apart: it turns the target red, and
    // it renames the graphic it finds as app.clickedGraphic. The rename reaches the button only if
    // the click was recorded before the script started.
    TavloWindowController *controller = showMaking(document, QStringLiteral(R"(
        var c = document.canvases[0];
        app.make("shape", {at: c, properties: {name: "button", origin: [100, 100], size: [80, 40]}});
        app.make("shape", {at: c, properties: {name: "target", origin: [300, 100], size: [80, 40], fillColor: [0, 0, 1]}});
        c.graphics.byName("button").script =
            'document.canvases[0].graphics.byName("target").fillColor = [1, 0, 0]; app.clickedGraphic.name = "ran";';)"));
    ASSERT_TRUE(controller);
    // Gives the target's fill and whether a graphic named "ran" exists, so a single comparison
    // covers both effects of the script.
    const QString state = QStringLiteral("var c = document.canvases[0]; [c.graphics.byName('target').fillColor, "
                                         "c.graphics.byName('ran') !== null]");
    const QString before = run(document, state).json;
    ASSERT_EQ(before, QStringLiteral("[[0,0,1],false]"));

    ScriptActionTrust::setAllowRunningActionsOnObjects(false);
    click(*controller, QPointF(140, 120));
    EXPECT_EQ(run(document, state).json, before) << "nothing runs while the preference is off";
    const QStringList refused = takeAlerts(*controller);
    // Exactly one alert: the refusal is told to the person, and told once. Taking it also clears
    // the window for the second click.
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused.front().contains(QStringLiteral("Allow invoking JavaScript object actions"))) << refused.front().toStdString();

    // Only the preference changes between the two clicks; the point and the script are the same.
    ScriptActionTrust::setAllowRunningActionsOnObjects(true);
    click(*controller, QPointF(140, 120));
    EXPECT_EQ(takeAlerts(*controller), QStringList());
    EXPECT_EQ(run(document, state).json, QStringLiteral("[[1,0,0],true]"))
        << "the script ran in the document, with the clicked shape as the clicked graphic";
}

TEST_F(ScriptActionClickTest, AFailingScriptOrOneOfAnotherLanguageSaysWhyAndChangesNothing)
{
    std::shared_ptr<VTTavloDocument> document;
    TavloWindowController *controller = showMaking(document, QStringLiteral(R"(
        app.make("shape", {at: document.canvases[0], properties: {name: "button", origin: [100, 100], size: [80, 40]}});)"));
    ASSERT_TRUE(controller);
    ScriptActionTrust::setAllowRunningActionsOnObjects(true);
    const GraphicPtr button = document->portfolio()->models().front()->graphics().front();
    struct Row
    {
        // Compared with the button's link after the click, so a row also holds the expected final
        // state.
        Link link;
        const char *says;
    };
    // The first row begins with a valid rename before its syntax error, so the name would become
    // "x" if a script ran up to its faulty part. The second parses and fails while running. The
    // third is given no language, unlike the other two.
    const Row rows[] = {
        {Link::withScriptSource(QStringLiteral("document.canvases[0].graphics[0].name = 'x'; this is not"),
                                Link::JavaScriptLanguage),
         "SyntaxError"},
        {Link::withScriptSource(QStringLiteral("throw new Error('no luck')"), Link::JavaScriptLanguage), "no luck"},
        {Link::withScriptSource(QStringLiteral("tell application \"Finder\" to beep")), "another scripting language"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.says);
        // The link is set on the model directly, not through a script or the inspector, so its
        // source has to be noted separately on the next line.
        button->setLink(std::make_shared<const Link>(row.link));
        ScriptActionTrust::noteWrittenHere(row.link.scriptSource()); // as if typed into the inspector
        click(*controller, QPointF(140, 120));
        const QStringList alerts = takeAlerts(*controller);
        // takeAlerts closes what it reads, so each row starts without alerts and the count belongs
        // to this click alone.
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_TRUE(alerts.front().contains(QString::fromLatin1(row.says))) << alerts.front().toStdString();
        EXPECT_EQ(button->graphicName(), QStringLiteral("button"));
        // Compares the links by value, not by pointer: language and source must both come through
        // the failed run.
        EXPECT_EQ(*button->link(), row.link) << "the script is kept as it is";
    }
}

TEST(ScriptActionSyntaxTest, TheCheckReadsTheScriptAsARunReadsItAndRunsNoneOfIt)
{
    struct Row
    {
        const char *source;
        const char *says; // empty: sound
    };
    const Row rows[] = {
        {"document.canvases.length;", ""},
        {"var a = 1;\n\nthis is not", "Line 3: SyntaxError"},
        {"return 1", "Line 1: SyntaxError"}, // a script is no function body
        {"with (Math) {}", ""},
        {"'use strict';\nwith (Math) {}", "Line 2: SyntaxError"},
        {"// strict\n/* from here */ \"use strict\"\nwith (Math) {}", "Line 3: SyntaxError"},
        {"#!/usr/bin/env vantatavlo\nvar b = 2;", ""},
        {"#!/usr/bin/env vantatavlo\nvar b = 2;\n)", "Line 3: SyntaxError"},
    };
    for (const Row &row : rows) {
        const QString source = QString::fromUtf8(row.source);
        SCOPED_TRACE(row.source);
        Error error;
        const bool sound = ScriptActions::checkSyntax(source, &error);
        // `!*row.says` is true for an empty text, so a row without an expected message must pass
        // the check.
        EXPECT_EQ(sound, !*row.says);
        if (*row.says) {
            EXPECT_TRUE(error.localizedFailureReason().startsWith(QString::fromUtf8(row.says)))
                << error.localizedFailureReason().toStdString();
        }
        // A bare engine has no `document`, so the first row ends in a ReferenceError here though
        // its syntax is sound. That is why only SyntaxError is compared, not whether the run
        // succeeded.
        QJSEngine run;
        EXPECT_EQ(sound, run.evaluate(source).errorType() != QJSValue::SyntaxError) << "the check agrees with a run";
    }
    // A sound script, however long it would run, is only read.
    QElapsedTimer checking;
    // The loop in the script would spin for 10 seconds if it ran. The limit of 9 seconds lies
    // below that and still leaves a slow machine ample time to parse.
    checking.start();
    EXPECT_TRUE(ScriptActions::checkSyntax(
        QStringLiteral("#!/usr/bin/env vantatavlo\nvar t = Date.now(); while (Date.now() - t < 10000) {}"), nullptr));
    EXPECT_LT(checking.elapsed(), 9000) << "the script ran";
}

TEST_F(ScriptingWindowTest, TheWindowHoldsItsRedisplayWhileScriptCommandsCome)
{
    std::shared_ptr<VTTavloDocument> document;
    TavloWindowController *controller = showMaking(document);
    ASSERT_TRUE(controller);
    // Lets the paints of the newly shown window finish before the counter is installed, so they
    // are not counted.
    AppTestSupport::settleEvents();
    // Counts the canvas's paints.
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // The comparison adds 1 for a paint event and 0 for others. Returning false afterwards
            // lets the event go on to the view, which still paints as usual.
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    TavloView *view = controller->tavloView();
    view->installEventFilter(&counter);
    QWidget *window = controller->window();
    // Marks the view as needing paint, then sends the window its update request directly.
    // sendEvent returns only after delivery, so a paint that is not held has been counted by the
    // next line, with no event loop in between.
    auto redisplay = [&] {
        view->update();
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(window, &request);
    };
    // The timer is looked up by object name, which must match the one the window gives it. No such
    // timer counts as not held.
    auto held = [&] {
        auto *deferred = window->findChild<QTimer *>(QStringLiteral("deferredDisplay"));
        return deferred && deferred->isActive();
    };
    // A script's command starts the clock.
    ASSERT_TRUE(run(document, QStringLiteral("document.canvases.length")).ok);
    // The time is in seconds. A value below 1 shows that an ordinary run restarted the clock.
    EXPECT_LT(ControlHelpers::timeSinceLastScriptCommand(), 1.0);
    // A request that comes as a command starts, with no event between them, is held.
    ControlHelpers::noteScriptCommandStarted();
    redisplay();
    EXPECT_EQ(counter.paints, 0) << "held within 0.2 seconds of the last command";
    EXPECT_TRUE(held());
    redisplay();
    EXPECT_EQ(counter.paints, 0) << "a request while one is held joins it";
    // qWaitFor keeps processing events, which the timer needs in order to fire. It stops at the
    // first paint, or after 5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints >= 1; }, 5000)) << "the held requests show once the commands stop";
    EXPECT_FALSE(held());
    // The wait may have let more than one paint through, so the last check compares with this
    // count instead of a fixed number.
    const int shown = counter.paints;
    redisplay();
    EXPECT_GT(counter.paints, shown) << "with no command since, a redisplay is not held";
    view->removeEventFilter(&counter);
}

// A shape's JavaScript action clicked with the browse tool on a real X server, and turned off.
TEST(ScriptActionClickOnAnXServer, AJavaScriptActionChangesAShapeWhenClicked)
{
    // This test has no fixture to set up the application, so it does that itself first.
    AppTestSupport::ensureApplication();
    // Names the test as text, suite and test joined by a dot. The compiler does not check it, so
    // renaming that test means changing this string too.
    AppTestSupport::expectPassesOnAnXServer(
        QStringLiteral("ScriptActionClickTest.AJavaScriptActionChangesAShapeWhenClickedAndNothingWhileTurnedOff"));
}
