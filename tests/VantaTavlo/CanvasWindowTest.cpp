// The canvas of a document window as a person uses it: select, move, resize, rotate and
// delete with the mouse and keys, undo and redo from the Edit menu, and find the edits again
// after saving and reopening.

#include "support/AppTestSupport.h"

#include <VantaTavlo/Canvas/CanvasCommandIds.h>
#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Canvas/SelectionKnobs.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Editing/EditingCommandIds.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Shell/NotesToolTips.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>
#include <VantaTavlo/Window/WindowCommandIds.h>

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Images/ImageFiles.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

namespace {

// Drives a real document window through synthetic mouse and key events and through the command
// router, then checks the resulting canvas geometry, selection and command titles. A test first
// writes a small document to disk, then open() loads it, remembers it in the fixture and hands
// back its focused canvas view. The event helpers send to that view in document coordinates, while
// rectangle() and boundsOnCanvas() read the first canvas of the remembered document, so neither
// may be called before open() has succeeded.
struct CanvasWindow : ::testing::Test
{
    CanvasWindow() : windows(documents, delegate.router()) {}

    /// Saves a document whose one canvas holds a wide and a square rectangle; answers its path.
    QString savedTwoShapes(const QString &name)
    {
        const QString path = sandbox.path(name);
        auto made = std::make_shared<VTTavloDocument>();
        // The shapes go in outside undo, and the tests work on the file read back by open(), not
        // on this object.
        VFWithoutUndo(made->undoManager(), [&] {
            VTModel *canvas = made->portfolio()->addModel();
            canvas->addGraphic(ShapedGraphic::make(QRectF(100, 100, 100, 50)), canvas->layerAtIndex(0));
            canvas->addGraphic(ShapedGraphic::make(QRectF(300, 100, 50, 50)), canvas->layerAtIndex(0));
        });
        Error error;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
        // cannot be used in a function that returns one.
        EXPECT_TRUE(documents.saveDocumentAs(*made, path, DocumentTypes::Tavlo, &error)) << error.toString().toStdString();
        return path;
    }
    // Loads the file, activates its first window and gives the canvas the keyboard. Answers null
    // when the document does not open, has no window controller or its view is not a GraphicView,
    // so callers assert the result before using it.
    GraphicView *open(const QString &path)
    {
        Error error;
        document = documents.openDocument(path, true, &error);
        EXPECT_TRUE(document) << error.toString().toStdString();
        if (!document)
            return nullptr;
        const auto controllers = windows.controllersFor(document.get());
        if (controllers.isEmpty())
            return nullptr;
        controllers.front()->window()->activateWindow();
        auto *view = qobject_cast<GraphicView *>(controllers.front()->tavloView());
        if (view)
            view->setFocus();
        // Lets pending activation and focus events run, so that a test can rely on the focus as
        // soon as this returns.
        QCoreApplication::processEvents();
        return view;
    }

    // Sends one left-button event at a point given in document coordinates. The event reaches the
    // view before this returns, so its direct effects can be checked on the next line.
    void mouse(GraphicView *view, QEvent::Type type, const QPointF &point, Qt::KeyboardModifiers modifiers = {})
    {
        const QPointF at = view->documentToView(point);
        // Qt wants the buttons still held after the event here, hence none on release. The next
        // value is the button that caused the event, hence none for a move.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view->mapToGlobal(at), button, buttons, modifiers);
        // Each event is stamped 1000 later than the one before, so time moves forward and no two
        // events of a test share a moment.
        event.setTimestamp(m_time += 1000);
        QApplication::sendEvent(view, &event);
    }
    void dragFromTo(GraphicView *view, const QPointF &from, const QPointF &to)
    {
        // The three moves land at one third, two thirds and the whole way: from x 150 to 170 they
        // pass 156.7 and 163.3. The last one is already at the release point, so letting go adds
        // no further distance.
        mouse(view, QEvent::MouseButtonPress, from);
        for (int i = 1; i <= 3; ++i)
            mouse(view, QEvent::MouseMove, from + (to - from) * (i / 3.0));
        mouse(view, QEvent::MouseButtonRelease, to);
    }
    void key(GraphicView *view, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(view, &press);
    }
    // Finds the wide shape by size, not by order: it is 100 wide when made and 120 after the
    // resize, while the square stays at 50. A test that changes widths must keep the two on either
    // side of 60. Answers null when no graphic is wide enough.
    GraphicPtr rectangle() const
    {
        for (const GraphicPtr &g : document->portfolio()->models().front()->graphics()) {
            if (g->bounds().width() > 60)
                return g;
        }
        return nullptr;
    }
    std::vector<QRectF> boundsOnCanvas() const
    {
        std::vector<QRectF> list;
        for (const GraphicPtr &g : document->portfolio()->models().front()->graphics())
            list.push_back(g->bounds());
        return list;
    }

    // The order of these members matters. The delegate is built on the document controller, the
    // router belongs to the delegate and the windows use both, so each must be declared after what
    // it needs. They are destroyed in reverse, the sandbox last.
    AppTestSupport::CanvasSandbox sandbox;
    VTDocumentController documents;
    TavloAppDelegate delegate {documents};
    CommandRouter &router = delegate.router();
    DocumentWindows windows;
    // The document open() loaded last, and the one the lookups above read.
    std::shared_ptr<VTAbstractDocument> document;
    quint64 m_time = 0;
};

} // namespace

TEST_F(CanvasWindow, EditsByMouseAndKeysUndoFromTheMenuAndSurviveSaving)
{
    const QString path = savedTwoShapes(QStringLiteral("Shapes.tavlo"));
    GraphicView *view = open(path);
    ASSERT_TRUE(view);
    ASSERT_EQ(QApplication::focusWidget(), view);

    // All points below follow from the shape starting at (100, 100), 100 by 50. Dragging its
    // centre by (20, 20) puts its bottom-right corner at (220, 170), where the next drag takes
    // hold.
    dragFromTo(view, {150, 125}, {170, 145});         // move the rectangle
    // Pulling the corner by another (20, 20) leaves the top left at (120, 120) and makes the size
    // 120 by 70.
    dragFromTo(view, {220, 170}, {240, 190});         // its bottom-right knob
    // One press moves it by one unit, to x 121, so its centre is now (181, 155).
    key(view, Qt::Key_Right);                         // nudge
    // Asked for only now, since the knob's place depends on the bounds the earlier steps left and
    // on the view's knob scale.
    const QPointF knob = rectangle()->pointForRotationKnob(view->knobScale());
    // The target is level with the centre and 100 to its right, which gives exactly 90 degrees.
    dragFromTo(view, knob, {281, 155});               // turn it a quarter round
    EXPECT_DOUBLE_EQ(rectangle()->rotation(), 90.0);
    // The square has not moved, so its centre is still (325, 125). The click also replaces the
    // rectangle's selection, so Delete takes the square alone.
    mouse(view, QEvent::MouseButtonPress, {325, 125}); // select the square and delete it
    mouse(view, QEvent::MouseButtonRelease, {325, 125});
    key(view, Qt::Key_Delete);
    ASSERT_EQ(boundsOnCanvas().size(), 1u);
    // Bounds are kept unrotated: the quarter turn leaves 120 by 70 and is stored apart as the
    // rotation.
    EXPECT_EQ(boundsOnCanvas().front(), QRectF(121, 120, 120, 70));
    // Pictures are taken only when the variable names a folder. The click here must add no undo
    // step, since the Undo title checked next still has to name the deletion.
    if (const QByteArray folder = qgetenv("VT_SCREENSHOT_DIR"); !folder.isEmpty()) {
        mouse(view, QEvent::MouseButtonPress, {181, 155});
        mouse(view, QEvent::MouseButtonRelease, {181, 155});
        view->window()->resize(1400, 800);
        QCoreApplication::processEvents();
        view->window()->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/canvas-window.png"));
    }

    EXPECT_EQ(router.validate(CommandIds::Undo).title, QStringLiteral("Undo Delete"));
    ASSERT_TRUE(router.perform(CommandIds::Undo));
    EXPECT_EQ(boundsOnCanvas().size(), 2u);
    // Redo removes the square again, so the file saved below holds just the rectangle.
    ASSERT_TRUE(router.perform(CommandIds::Redo));
    EXPECT_EQ(boundsOnCanvas().size(), 1u);

    Error error;
    ASSERT_TRUE(documents.saveDocument(*document, &error)) << error.toString().toStdString();
    // A separate controller reads the file afresh, so the checks see what was written and not the
    // document still open in the first one.
    VTDocumentController later;
    auto reread = later.openDocument(path, false, &error);
    ASSERT_TRUE(reread) << error.toString().toStdString();
    const GraphicList graphics = reread->portfolio()->models().front()->graphics();
    ASSERT_EQ(graphics.size(), 1u);
    EXPECT_EQ(graphics.front()->bounds(), QRectF(121, 120, 120, 70));
    EXPECT_DOUBLE_EQ(graphics.front()->rotation(), 90.0);
}

// The window's Select All, its toolbar's Group button and the Arrange menu's table items go
// by the names the window forwards to the canvas; the canvas answers each of them.
TEST_F(CanvasWindow, ForwardedCommandsReachTheCanvas)
{
    const QString path = savedTwoShapes(QStringLiteral("Forwarded.tavlo"));
    GraphicView *view = open(path);
    ASSERT_TRUE(view);
    ASSERT_TRUE(router.perform(QStringLiteral("canvas.selectAll")));
    EXPECT_EQ(view->selection()->count(), 2);
    EXPECT_FALSE(router.validate(CanvasCommandIds::InsertTableRow).enabled) << "no table cell selected";
    bool inMenu = false;
    // The search covers actions at any depth below the window, so the item is found wherever its
    // submenu sits.
    for (const QAction *action : view->window()->findChildren<QAction *>())
        inMenu = inMenu || action->objectName() == CanvasCommandIds::InsertTableRow;
    EXPECT_TRUE(inMenu) << "Arrange > Structure offers Insert Table Row";

    // The graphic menu with the window's commands behind it.
    std::unique_ptr<QMenu> menu(view->contextMenuForPoint({150, 125}));
    QStringList titles;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            titles << action->text();
    // Only the presence of these titles matters; their order and further items are left open.
    for (const char *title : {"Copy As", "Paste Above", "Format", "Arrange", "Move to Layer", "Move to Canvas"})
        EXPECT_TRUE(titles.contains(QString::fromUtf8(title))) << title;
    if (const QByteArray folder = qgetenv("VT_SCREENSHOT_DIR"); !folder.isEmpty())
        menu->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/canvas-context-menu.png"));

    // The styles editor opens above the canvas from the canvas menu's Edit Canvas Styles.
    ASSERT_TRUE(router.perform(CanvasCommandIds::EditCanvasTheme));
    // The same command opens and closes the editor, and its title tells which comes next. It is
    // performed once more below to close the editor before grouping.
    EXPECT_EQ(router.validate(CanvasCommandIds::EditCanvasTheme).title, QStringLiteral("Close Canvas Styles Editor"));
    if (const QByteArray folder = qgetenv("VT_SCREENSHOT_DIR"); !folder.isEmpty()) {
        view->window()->resize(1200, 700);
        QCoreApplication::processEvents();
        view->window()->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/canvas-styles-editor.png"));
    }
    ASSERT_TRUE(router.perform(CanvasCommandIds::EditCanvasTheme));

    // Selected afresh, since the steps in between may have changed the selection that Group works
    // on.
    ASSERT_TRUE(router.perform(QStringLiteral("canvas.selectAll")));
    ASSERT_TRUE(router.perform(QStringLiteral("canvas.group")));
    // The canvas lists only its top-level graphics, so two shapes in a group count as one.
    EXPECT_EQ(boundsOnCanvas().size(), 1u) << "the two shapes grouped";
    EXPECT_EQ(router.validate(CommandIds::Undo).title, QStringLiteral("Undo Group"));
}

// Presenting, Down and Up go to the next and previous canvas; Up with a selection only lets
// go of the selection.
TEST_F(CanvasWindow, UpAndDownGoThroughTheCanvasesWhilePresenting)
{
    const QString path = sandbox.path(QStringLiteral("Presenting.tavlo"));
    {
        auto made = std::make_shared<VTTavloDocument>();
        VFWithoutUndo(made->undoManager(), [&] {
            for (int i = 0; i < 2; ++i) {
                VTModel *canvas = made->portfolio()->addModel();
                canvas->addGraphic(ShapedGraphic::make(QRectF(100, 100, 100, 50)), canvas->layerAtIndex(0));
            }
        });
        Error error;
        ASSERT_TRUE(documents.saveDocumentAs(*made, path, DocumentTypes::Tavlo, &error)) << error.toString().toStdString();
    }
    GraphicView *view = open(path);
    ASSERT_TRUE(view);
    const auto &canvases = document->portfolio()->models();
    ASSERT_EQ(view->graphModel(), canvases[0].get());
    // The arrow keys change canvas only in presentation mode, so this has to come before them.
    ASSERT_TRUE(router.perform(WindowCommandIds::ShowPresentation));
    ASSERT_TRUE(view->presentationMode());

    key(view, Qt::Key_Down);
    EXPECT_EQ(view->graphModel(), canvases[1].get());
    // With a graphic selected, the first Up clears the selection and stays on the second canvas;
    // the second Up goes back to the first.
    view->selection()->clearAndSelectGraphic(canvases[1]->graphics().front());
    key(view, Qt::Key_Up);
    EXPECT_EQ(view->graphModel(), canvases[1].get()) << "the first Up lets go of the selection";
    EXPECT_EQ(view->selection()->count(), 0);
    key(view, Qt::Key_Up);
    EXPECT_EQ(view->graphModel(), canvases[0].get());
}

// Lock Guides and the offset commands of the window's menus say what they will do: the
// guides' lock the other way, the canvas's current spacing in its units.
TEST_F(CanvasWindow, GuideAndOffsetTitlesFollowTheDocument)
{
    const QString path = savedTwoShapes(QStringLiteral("Titles.tavlo"));
    GraphicView *view = open(path);
    ASSERT_TRUE(view);
    const QString lockGuides = EditingCommandIds::LockGuides;
    EXPECT_EQ(router.validate(lockGuides).title, QStringLiteral("Lock Guides"));
    ASSERT_TRUE(router.perform(lockGuides));
    EXPECT_EQ(router.validate(lockGuides).title, QStringLiteral("Unlock Guides"));

    VTModel *canvas = view->graphModel();
    // At 72 units to the inch, 18 reads as 1/4 in and 36 as 1/2 in. Column spacing feeds the
    // vertical offset and row spacing the horizontal one.
    VFWithoutUndo(document->undoManager(), [&] {
        canvas->setSpaceBetweenObjectsInColumn(18);
        canvas->setSpaceBetweenObjectsInRow(36);
    });
    ASSERT_TRUE(router.perform(QStringLiteral("canvas.selectAll")));
    const CommandState vertical = router.validate(QStringLiteral("arrange.offsetVertically"));
    EXPECT_TRUE(vertical.enabled);
    EXPECT_EQ(vertical.title, QStringLiteral("Offset Vertically by 1/4 in"));
    EXPECT_EQ(router.validate(QStringLiteral("arrange.offsetHorizontally")).title, QStringLiteral("Offset Horizontally by 1/2 in"));
}

// The Arrange menu's object alignment in a window: a column lines up horizontal centres, a row
// vertical ones, and distributing a column stacks it one canvas spacing apart.
TEST_F(CanvasWindow, ArrangeMenuAlignmentLinesUpColumnsAndRows)
{
    const QString path = savedTwoShapes(QStringLiteral("Aligned.tavlo"));
    GraphicView *view = open(path);
    ASSERT_TRUE(view);
    VTModel *canvas = document->portfolio()->models().front().get();
    const GraphicList graphics = canvas->graphics();
    ASSERT_EQ(graphics.size(), 2u);
    view->selection()->clearAndSelectGraphics(graphics);
    const GraphicPtr wide = rectangle();
    // Told apart by identity, so the checks hold whichever order the file gives them in.
    const GraphicPtr square = graphics.front() == wide ? graphics.back() : graphics.front();

    // The centres start at (150, 125) and (325, 125). Making a column brings the x values together
    // and leaves both y values at 125.
    ASSERT_TRUE(router.perform(CommandIds::AlignVerticalCenters));
    EXPECT_DOUBLE_EQ(wide->frame().center().x(), square->frame().center().x()) << "a column";
    EXPECT_DOUBLE_EQ(wide->frame().center().y(), square->frame().center().y()) << "rows unchanged";
    // Puts the shapes side by side again, so the distribution starts from the original layout.
    ASSERT_TRUE(router.perform(CommandIds::Undo));

    ASSERT_TRUE(router.perform(CommandIds::DistributeColumn));
    // Both tops start at 100, so which shape ends up above is read from the result, not assumed.
    const GraphicPtr upper = wide->frame().top() < square->frame().top() ? wide : square;
    const GraphicPtr lower = upper == wide ? square : wide;
    EXPECT_DOUBLE_EQ(lower->frame().top() - upper->frame().bottom(), canvas->spaceBetweenObjectsInColumn())
        << "one canvas spacing apart";
    EXPECT_DOUBLE_EQ(wide->frame().center().x(), square->frame().center().x());
}

namespace {

// Looks at the menu's own items only, not deeper, and needs the exact text. Answers null when
// there is no such submenu.
const QMenu *submenuTitled(const QMenu &menu, const char *title)
{
    for (const QAction *action : menu.actions())
        if (action->menu() && action->text() == QString::fromUtf8(title))
            return action->menu();
    return nullptr;
}

// Takes null and answers an empty list, so the result of submenuTitled() can be passed straight
// in.
QStringList itemTitles(const QMenu *menu)
{
    QStringList list;
    if (menu)
        for (const QAction *action : menu->actions())
            if (!action->isSeparator())
                list << action->text();
    return list;
}

} // namespace

// The graphic menu offers what the graphic under the pointer takes: Size to Fit Image only for a
// shape that shows an image, every Copy As format of the Edit menu; and the notes' tips keep
// away while the menu is open.
TEST_F(CanvasWindow, TheGraphicMenuOffersWhatTheGraphicTakes)
{
    GraphicView *view = open(savedTwoShapes(QStringLiteral("Menus.tavlo")));
    ASSERT_TRUE(view);
    std::unique_ptr<QMenu> plain(view->contextMenuForPoint({150, 125}));
    EXPECT_FALSE(itemTitles(submenuTitled(*plain, "Transform")).contains(QStringLiteral("Size to Fit Image")))
        << "a shape without an image has no image size to fit";
    EXPECT_TRUE(itemTitles(submenuTitled(*plain, "Copy As")).contains(QStringLiteral("JavaScript")));

    QImage picture(QSize(40, 20), QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString picturePath = sandbox.path(QStringLiteral("wide.png"));
    ASSERT_TRUE(picture.save(picturePath));
    Error error;
    const ImageReferencePtr reference = ImageFiles::addImageFile(*document->portfolio(), picturePath, false, &error);
    ASSERT_TRUE(reference) << error.toString().toStdString();
    GraphicPtr square;
    for (const GraphicPtr &g : document->portfolio()->models().front()->graphics())
        if (g != rectangle())
            square = g;
    VFWithoutUndo(document->undoManager(), [&] { std::dynamic_pointer_cast<SolidGraphic>(square)->setImageReference(reference); });
    // A new menu is needed, since the first was built before the square had an image. The point
    // (325, 125) is the square's centre.
    std::unique_ptr<QMenu> pictured(view->contextMenuForPoint({325, 125}));
    EXPECT_TRUE(itemTitles(submenuTitled(*pictured, "Transform")).contains(QStringLiteral("Size to Fit Image")));

    // Opened by a right click, as a person does.
    NotesToolTips &tips = delegate.toolTips();
    // Switched on first, so that the switched-off state checked below can be put down to the open
    // menu.
    tips.enableToolTips();
    const QPointF at = view->documentToView(QPointF(150, 125));
    // Built by hand because mouse() sends only the left button.
    QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::RightButton, Qt::RightButton, {});
    QApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::RightButton, Qt::NoButton, {});
    QApplication::sendEvent(view, &release);
    // The menu may appear some time after the click, so this waits up to five seconds, testing for
    // null before asking whether it is visible.
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return view->openContextMenu() && view->openContextMenu()->isVisible(); }, 5000));
    EXPECT_EQ(tips.toolTipState(), NotesToolTips::SwitchedOff) << "no tip shows over the menu";
    view->openContextMenu()->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(tips.isTimerRunning()) << "the tips come back once the menu closes";
    // Idle with the timer running: tips are ready again, but none is showing yet.
    EXPECT_EQ(tips.toolTipState(), NotesToolTips::Idle);
}
