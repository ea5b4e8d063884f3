// The stencil browser of a document window as a person uses it: choosing a stencil shows its
// objects (grid, list or canvas, the choice shared by every window), a double-click copies an
// object onto the canvas as one step to undo, the divider between the stencil list and the
// contents stays where it was left, a search shows "Matching Objects" and clearing it returns,
// the document's symbols show and are found though it had none when its window opened, and the
// information of a stencil is edited, undone from the window's Edit menu and saved.
#include "TavloUI/support/LightAndDarkShots.h"
#include "support/AppTestSupport.h"
#include "support/PaintCounter.h"

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Documents/ResourceFolders.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Editing/EditingCommandIds.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Stencils/Library/StencilGraphicSearch.h>
#include <VantaTavlo/Stencils/Library/StencilResourceManager.h>
#include <VantaTavlo/Stencils/Library/StencilSearchManager.h>
#include <VantaTavlo/Stencils/Library/StencilViewData.h>
#include <VantaTavlo/Stencils/StencilViewDataSource.h>
#include <VantaTavlo/Stencils/Outline/StencilOutlineView.h>
#include <VantaTavlo/Stencils/StencilViews.h>
#include <VantaTavlo/Stencils/Views/StencilCanvasView.h>
#include <VantaTavlo/Stencils/Views/StencilCollectionView.h>
#include <VantaTavlo/Stencils/Views/StencilDataView.h>
#include <VantaTavlo/Stencils/Views/StencilDisclosureView.h>
#include <VantaTavlo/Stencils/Views/StencilEditingState.h>
#include <VantaTavlo/Stencils/Views/StencilGridView.h>
#include <VantaTavlo/Stencils/Views/StencilInfoPopover.h>
#include <VantaTavlo/Stencils/Views/StencilListView.h>
#include <VantaTavlo/Stencils/Views/StencilPaletteToolbar.h>
#include <VantaTavlo/Stencils/Views/StencilView.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>

#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/Pasteboard/PasteboardHelper.h>
#include <TavloUI/Sidebar/PaletteNSOutlineView.h>
#include <TavloUI/Sidebar/SidebarDragPayload.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Themes/ThemeStyle.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/Error.h>
#include <Vanta/Plist.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QContextMenuEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using AppTestSupport::Sandbox;

namespace {

// Handling one round of events can post more, hence several rounds. Deferred deletes are sent by
// hand because processEvents() called outside an event loop leaves them waiting, and a closed
// popover or a replaced view would still be found as a child. Timers that are not yet due are not
// waited for; use waitUntil for those.
void settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Each test gets a sandbox, a document controller and a window collection of its own, but the
// preferences, the resource manager and the installed roots are shared by the whole process. What
// a test changes there has to be set back, by the constructor, the destructor or the test itself.
class StencilBrowserViewsTest : public ::testing::Test
{
protected:
    StencilBrowserViewsTest() : windows(documents, router)
    {
        // Closing a window with an edited document would ask what to do, and an error would be
        // presented; both are answered here so that no dialog waits for a person during the run.
        windows.hooks().askToSave = [](VTAbstractDocument &, QWidget *) { return DocumentWindows::SaveAnswer::DontSave; };
        windows.hooks().presentError = [](const Error &, QWidget *) {};
        // The installed root is a folder in the sandbox with one template in it, filled before it
        // is made known. The test of built-in stencils later puts a stencil of its own under the
        // same root.
        const QString templates = sandbox.path(QStringLiteral("installed/Templates/UX and UI"));
        QDir().mkpath(templates);
        AppTestSupport::writeDocument(QDir(templates).filePath(QStringLiteral("Blank.ttemplate")), 1);
        ResourceFolders::setInstalledRootsForTesting({sandbox.path(QStringLiteral("installed"))});
        // The preference outlives a test, and the tests address tiles by index (cellRect(1),
        // displayedGraphics()[1]), so each starts from the same order.
        VFPreference::preferenceForKey(StencilCollectionView::ReversedOrderKey, true)->setBoolValue(false);
    }
    // The roots are static and point into this test's sandbox, so they are emptied before the
    // sandbox goes.
    ~StencilBrowserViewsTest() override { ResourceFolders::setInstalledRootsForTesting({}); }

    /// A stencil in the user's stencils folder with `count` shapes of 80 x 60 named "Box 1"...
    /// on each of its `canvases` ("Part 1"...).
    static QString writeBoxStencil(const QString &name, int count = 3, int canvases = 1)
    {
        // Each canvas gets the same list of names, so "Box 1" occurs once on every canvas; tests
        // that need to tell canvases apart go by section or by count.
        QStringList boxes;
        for (int i = 0; i < count; ++i)
            boxes << QStringLiteral("Box %1").arg(i + 1);
        return writeStencil(name, std::vector<QStringList>(size_t(canvases), boxes));
    }

    /// A stencil in the user's stencils folder with a canvas ("Part 1"...) for each list of
    /// names, holding a shape of 80 x 60 of each name, in a row.
    static QString writeStencil(const QString &name, const std::vector<QStringList> &canvasShapes)
    {
        const QString folder = ResourceFolders::stencilsURL();
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name + QStringLiteral(".tstencil"));
        VTTavloDocument stencil;
        // Built without undo, so that making the stencil records no steps in its history.
        VFWithoutUndo(stencil.undoManager(), [&] {
            for (size_t c = 0; c < canvasShapes.size(); ++c) {
                VTModel *canvas = stencil.portfolio()->addModel();
                canvas->setSheetTitle(QStringLiteral("Part %1").arg(c + 1));
                for (qsizetype i = 0; i < canvasShapes[c].size(); ++i) {
                    // Shapes 80 wide start 100 apart, at 10, 110 and 210, which leaves 20 between
                    // neighbours.
                    GraphicPtr box = ShapedGraphic::make(QRectF(10 + 100 * i, 10, 80, 60));
                    box->setGraphicName(canvasShapes[c][i]);
                    canvas->addGraphic(box);
                }
            }
        });
        Error error;
        // A failed write fails the test but does not stop it; the empty path returned then makes
        // the caller's own assertions fail.
        if (!stencil.writeSafelyToURL(path, {}, SaveOperation::Save, &error)) {
            ADD_FAILURE() << error.toString().toStdString();
            return {};
        }
        // The manager has to read the folder again after the file is written, or a window opened
        // next would not list the stencil.
        StencilResourceManager::shared().reload();
        return path;
    }

    // The new document replaces the one held in `document`, so a test that opens two windows and
    // still needs the first document keeps its own pointer to it. The fixed size gives the browser
    // the same room in each test.
    TavloWindowController *showNew()
    {
        TavloWindowController *controller = AppTestSupport::showNewDocument(documents, windows, document, 1);
        controller->window()->resize(1100, 760);
        settle();
        return controller;
    }

    static StencilBrowser *browserOf(TavloWindowController &controller)
    {
        return controller.window()->findChild<StencilBrowser *>();
    }

    // The cast to a reference throws if the view model holds another kind of source. The source
    // can be replaced while the window lives, as Revert to Saved does, so fetch it again after
    // such a step instead of keeping the reference.
    static StencilViewDataSource &sourceOf(TavloWindowController &controller)
    {
        return dynamic_cast<StencilViewDataSource &>(*controller.viewModel()->stencilViewDataSource.get());
    }

    /// The presentation of the first canvas the browser shows, once it shows one.
    static GraphicCollectionModeView *shownCollection(StencilBrowser &browser)
    {
        // Views are looked up anew at each turn, because loading a stencil or changing the mode
        // can replace them. If five seconds pass, the last view seen is returned, null if there
        // was none, so callers also check its collectionView() or presentation().
        GraphicCollectionModeView *found = nullptr;
        AppTestSupport::waitUntil([&] {
            const auto views = browser.dataView()->findChildren<GraphicCollectionModeView *>();
            found = views.isEmpty() ? nullptr : views.front();
            return found && found->presentation();
        }, 5000);
        return found;
    }

    /// A picture of the browser with room for the objects: the stencil list gets a third of it.
    static QImage browserShot(StencilBrowser &browser)
    {
        // The second size is what the first leaves, so nothing is lost to the integer division: a
        // height of 500 is split into 166 and 334. The divider stays there after the picture is
        // taken.
        QSplitter *split = browser.splitView();
        const int height = split->height();
        split->setSizes({height / 3, height - height / 3});
        settle();
        return browser.grab().toImage();
    }

    /// Chooses the stencils at `paths` of the user's stencils together in the browser of
    /// `controller`'s window, as clicks on their rows do; the browser once it shows their objects.
    static StencilBrowser *showStencils(TavloWindowController &controller, const QStringList &paths)
    {
        // Sets the selection in the data source directly instead of clicking rows. The result is
        // null when the window has no browser or when no collection turns up in time, so one
        // ASSERT_TRUE in the test covers both.
        StencilBrowser *browser = browserOf(controller);
        if (!browser)
            return nullptr;
        std::vector<StencilSelection> chosen;
        for (const QString &path : paths)
            chosen.emplace_back(StencilDomain::local, path);
        sourceOf(controller).setSelectedStencils(chosen);
        return shownCollection(*browser) ? browser : nullptr;
    }

    /// A new window whose browser shows the stencil at `path`, once it shows its objects.
    StencilBrowser *showStencil(const QString &path, TavloWindowController *&controller)
    {
        // `controller` is set even when null is returned, since the window opens before the
        // stencil is chosen.
        controller = showNew();
        return showStencils(*controller, {path});
    }

    /// The first section the browser shows whose full title `matches`, once it shows one.
    static StencilDisclosureView *shownSection(StencilBrowser &browser, const std::function<bool(const QString &)> &matches)
    {
        // The title is compared through the label's tool tip, which holds it in full; the text of
        // the label may be shortened to fit. Once one section matches, later ones do not replace
        // it, so the first in child order is returned.
        StencilDisclosureView *found = nullptr;
        AppTestSupport::waitUntil([&] {
            for (StencilDisclosureView *section : browser.dataView()->findChildren<StencilDisclosureView *>())
                if (!found && matches(section->titleLabel()->toolTip()))
                    found = section;
            return found != nullptr;
        }, 5000);
        return found;
    }

    /// Moves the keyboard focus from `from` to `to` (the offscreen platform does not tell a
    /// popover's field that it lost the focus by itself).
    static void moveFocus(QWidget *from, QWidget *to)
    {
        // The order is that of a real change of focus as the fields see it: the new field has the
        // focus when the old one is told it lost it. An information field writes its value on that
        // event, so without it the typed text would stay unwritten.
        to->setFocus();
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(from, &out);
        settle();
    }

    /// Draws a shape named `name` on the window's canvas and makes it a symbol of the document, as
    /// Duplicate as Symbol does.
    bool makeSymbol(TavloWindowController &controller, const QString &name, qreal x)
    {
        // False means that the window shows no GraphicView or no canvas, or that the command was
        // refused.
        auto *view = dynamic_cast<GraphicView *>(controller.tavloView());
        VTModel *canvas = controller.viewModel()->currentModel();
        if (!view || !canvas)
            return false;
        GraphicPtr graphic = ShapedGraphic::make(QRectF(x, 40, 80, 60));
        graphic->setGraphicName(name);
        // The shape itself is drawn without undo, so it adds no step beside what the command may
        // record.
        VFWithoutUndo(document->undoManager(), [&] { canvas->addGraphic(graphic); });
        // The command works on the selection; clearing it first makes the new shape the one
        // graphic it takes.
        view->selection()->clearSelection();
        view->selection()->selectGraphic(graphic);
        return view->performCommand(EditingCommandIds::DuplicateAsReference);
    }

    // The order of these members matters. `windows` is built from `documents` and `router`, so it
    // follows them and is destroyed before them; the sandbox comes first so that its folders
    // outlast everything that may still write to them.
    Sandbox sandbox;
    VTDocumentController documents;
    CommandRouter router;
    DocumentWindows windows;
    std::shared_ptr<VTTavloDocument> document;
};

TEST_F(StencilBrowserViewsTest, AChosenStencilShowsAsAGridAndADoubleClickCopiesAnObjectAsOneStep)
{
    const QString path = writeBoxStencil(QStringLiteral("Boxes"));
    TavloWindowController *controller = nullptr;
    StencilBrowser *browser = showStencil(path, controller);
    ASSERT_TRUE(browser);
    GraphicCollectionModeView *collection = shownCollection(*browser);
    ASSERT_TRUE(collection);
    auto *grid = qobject_cast<StencilGridView *>(collection->collectionView());
    ASSERT_TRUE(grid) << "a stencil shows as a grid unless chosen otherwise";
    ASSERT_EQ(grid->displayedGraphics().size(), 3u);
    saveLightAndDarkShots(QStringLiteral("stencil-browser-grid"), [&] { return browserShot(*browser); });

    // The count is taken before the double-click, so the test does not depend on what the new
    // document holds.
    VTModel *canvas = controller->viewModel()->currentModel();
    const size_t before = canvas->graphics().size();
    const GraphicPtr stencilGraphic = grid->displayedGraphics()[1];
    QTest::mouseDClick(grid, Qt::LeftButton, Qt::NoModifier, grid->cellRect(1).center());
    ASSERT_EQ(canvas->graphics().size(), before + 1);
    const GraphicPtr copy = canvas->graphics().back();
    // The same object, wherever it was placed.
    const auto withoutPlace = [](const GraphicPtr &graphic) {
        // Two graphics are compared through the property lists the pasteboard would write for
        // them. "Bounds" and "ID" are taken out because a copy has its own place and its own
        // number; the size, lost along with the bounds, is compared separately below.
        PlistDictionary plist = PasteboardHelper().propertyListForGraphics({graphic}, graphic->model(), false, false);
        PlistArray list = plist.arrayValue(QStringLiteral("GraphicsList"));
        PlistDictionary first = list.empty() ? PlistDictionary() : list.front().toDictionary();
        for (const QString &key : {QStringLiteral("Bounds"), QStringLiteral("ID")})
            first.remove(key);
        return first;
    };
    EXPECT_EQ(withoutPlace(copy), withoutPlace(stencilGraphic));
    EXPECT_EQ(copy->graphicName(), stencilGraphic->graphicName());
    EXPECT_EQ(copy->bounds().size(), stencilGraphic->bounds().size());
    EXPECT_EQ(copy->fillStyle(), stencilGraphic->fillStyle());
    // The new document had nothing to undo, so a history that is empty after one undo() proves
    // that the copy was a single step.
    UndoManager *undo = canvas->undoManager();
    ASSERT_TRUE(undo->canUndo());
    undo->undo();
    EXPECT_EQ(canvas->graphics().size(), before) << "one step takes it away";
    EXPECT_FALSE(undo->canUndo());

    // A document that may not change takes nothing in.
    document->setReadOnly(true);
    // The same double-click as before, now refused: neither the canvas nor its history may change.
    QTest::mouseDClick(grid, Qt::LeftButton, Qt::NoModifier, grid->cellRect(1).center());
    EXPECT_EQ(canvas->graphics().size(), before);
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(StencilBrowserViewsTest, ShownStencilsAreDrawnAgainInTheThemeOfTheCanvasChosen)
{
    const QString path = writeBoxStencil(QStringLiteral("Themed"), 1);
    TavloWindowController *controller = nullptr;
    StencilBrowser *browser = showStencil(path, controller);
    ASSERT_TRUE(browser);
    GraphicCollectionModeView *collection = shownCollection(*browser);
    ASSERT_TRUE(collection && collection->collectionView());
    StencilCollectionView *grid = collection->collectionView();
    ASSERT_EQ(grid->displayedGraphics().size(), 1u);
    // Events are served first so that a pending redraw is done, then the middle pixel of the first
    // tile is read. The shape lies across the middle of its tile, so that pixel shows its fill.
    const auto tileCentre = [&] {
        settle();
        return grid->grab().toImage().pixelColor(grid->cellRect(0).center());
    };
    const QColor before = tileCentre();

    // A theme whose shapes are filled red, in a document of its own.
    GraphDocument themes;
    // The theme belongs to `themes`, a document separate from the window's and alive to the end of
    // the test, so the same theme can be edited further down while the canvas uses it.
    VTModel *theme = nullptr;
    VFWithoutUndo(themes.undoManager(), [&] {
        theme = themes.portfolio()->addModel();
        theme->setIsTheme(true);
        GraphicPtr shape = ShapedGraphic::make(QRectF(0, 0, 72, 36));
        // A style is not changed in place: styleWithDraws and styleWithColor each give a new
        // style, and the shape changes when setFillStyle receives the last one. Drawing is
        // switched on first, as a colour would not show in a fill that is not drawn.
        shape->setFillStyle(shape->fillStyle()->styleWithDraws(true)->styleWithColor(VTColor::srgb(1, 0, 0)));
        theme->addThemeGraphic(shape, ThemeStyle::shape());
    });
    VTModel *canvas = controller->viewModel()->currentModel();
    VFWithoutUndo(canvas->undoManager(), [&] { canvas->setTheme(theme->shared_from_this()); });
    // Red is checked by bounds, not by an exact value, which leaves room for colour conversion;
    // the exact pixel is kept in `themed` for the later comparisons.
    const QColor themed = tileCentre();
    EXPECT_NE(themed, before) << "the tile is drawn again";
    EXPECT_GT(themed.red(), 200);
    EXPECT_LT(themed.green(), 80) << "in the canvas's theme";

    // The theme edited: the stencil's tiles take its new look, drawn again at once.
    PaintCounter paints(*grid);
    // The counter is already watching, so a repaint caused by this edit is counted.
    VFWithoutUndo(themes.undoManager(), [&] {
        const GraphicPtr shape = theme->styleGraphic(ThemeStyle::shape());
        ASSERT_TRUE(shape);
        shape->setFillStyle(shape->fillStyle()->styleWithColor(VTColor::srgb(0, 0, 1)));
    });
    settle();
    // Read before tileCentre() is called again: grabbing the widget paints it too and would raise
    // the count by itself.
    EXPECT_GT(paints.paints, 0);
    const QColor edited = tileCentre();
    EXPECT_GT(edited.blue(), 200) << "no picture of before";
    EXPECT_LT(edited.red(), 80);
    // The theme turns red again, and the assertion after it fixes the starting point for the last
    // step, in which the canvas loses its theme and the tile has to stay red.
    VFWithoutUndo(themes.undoManager(), [&] {
        const GraphicPtr shape = theme->styleGraphic(ThemeStyle::shape());
        shape->setFillStyle(shape->fillStyle()->styleWithColor(VTColor::srgb(1, 0, 0)));
    });
    ASSERT_EQ(tileCentre(), themed);

    // A canvas of no theme of its own leaves the stencil as it was last drawn.
    VFWithoutUndo(canvas->undoManager(), [&] { canvas->setTheme(nullptr); });
    EXPECT_EQ(tileCentre(), themed);
}

TEST_F(StencilBrowserViewsTest, AShownStencilIsReadOnceForItsViewsAndItsCommands)
{
    const QString shownFirst = writeBoxStencil(QStringLiteral("Shown"));
    const QString askedFirst = writeBoxStencil(QStringLiteral("Asked"));
    TavloWindowController *controller = showNew();
    StencilViewDataSource &source = sourceOf(*controller);
    // A command asks for a stencil before the palette shows it, and the other way round.
    ASSERT_TRUE(source.stencilDocument(askedFirst, nullptr));
    // In the first round the palette loads the stencil and the command asks afterwards; in the
    // second the command had already read it above. Both orders have to end with one document in
    // memory.
    for (const QString &path : {shownFirst, askedFirst}) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(showStencils(*controller, {path}));
        // showStencils may return on a view left from the stencil shown before, so the data for
        // this very path is waited for as well.
        AppTestSupport::waitUntil([&] { return source.data(path) != nullptr; }, 5000);
        StencilViewData *shown = source.data(path);
        ASSERT_TRUE(shown && shown->document());
        // Pointers are compared, not contents: a file read twice would give equal contents in two
        // documents, and an edit made through one would be missing from the other.
        EXPECT_EQ(source.stencilDocument(path, nullptr), shown->document());
        EXPECT_EQ(source.presenter(path), shown->stencilPresenter());
    }
}

TEST_F(StencilBrowserViewsTest, ARightClickBesideTheObjectsOrOnASectionHeaderShowsTheSectionsCommands)
{
    const QString first = writeBoxStencil(QStringLiteral("Left"));
    const QString second = writeBoxStencil(QStringLiteral("Right"));
    TavloWindowController *controller = showNew();
    // Two stencils together: each shows its canvas as a titled section.
    StencilBrowser *browser = showStencils(*controller, {first, second});
    ASSERT_TRUE(browser);
    // A stencil with a single canvas is titled by its name alone; one with two would read "Left :
    // Part 1".
    StencilDisclosureView *section = shownSection(*browser, [](const QString &title) { return title == QStringLiteral("Left"); });
    ASSERT_TRUE(section && section->content());
    auto *grid = section->content()->findChild<StencilGridView *>();
    ASSERT_TRUE(grid);
    ASSERT_GE(grid->displayedGraphics().size(), 2u);
    // Gives the object names of the items in the menu a right click opens. Separators and items
    // without a name are left out, here and for the section's own menu, so that the two lists can
    // be compared.
    const auto menuAt = [](QWidget *widget, const QPoint &at) {
        QStringList items;
        // Set up before the event is sent: a menu that runs its own event loop keeps sendEvent
        // from returning. The timer fires inside that loop, reads the items and closes the menu,
        // which lets the call return.
        QTimer::singleShot(50, [&items] {
            if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *action : popup->actions())
                    if (!action->isSeparator() && !action->objectName().isEmpty())
                        items << action->objectName();
                popup->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        settle();
        return items;
    };
    // The section's own "…" menu, as a click on it fills it.
    QMenu *more = section->menuButton()->menu();
    ASSERT_TRUE(more);
    // The menu is filled when it is about to show, so emitting the signal is enough to read its
    // items without opening it.
    emit more->aboutToShow();
    QStringList sectionItems;
    for (QAction *action : more->actions())
        if (!action->isSeparator() && !action->objectName().isEmpty())
            sectionItems << action->objectName();
    ASSERT_FALSE(sectionItems.isEmpty());
    const QRect tile = grid->cellRect(0);
    const QStringList onObject = menuAt(grid, tile.center());
    EXPECT_TRUE(onObject.contains(QStringLiteral("getInfo"))) << onObject.join(u' ').toStdString();
    // (The right click picked the object; the section's menus offer commands for what is picked.)
    sourceOf(*controller).setSelectedGraphics({});
    settle();
    // The click is to land strictly between two tiles. With one ending at 99 and the next starting
    // at 110 it lands at (99 + 110) / 2 = 104; a distance of two is the least that has a pixel
    // between, which is why more than one is required.
    const QRect next = grid->cellRect(1);
    ASSERT_EQ(next.top(), tile.top()) << "two objects side by side";
    ASSERT_GT(next.left() - tile.right(), 1) << "with room between them";
    EXPECT_EQ(menuAt(grid, QPoint((tile.right() + next.left()) / 2, tile.center().y())), sectionItems) << "between two objects";
    EXPECT_EQ(menuAt(section->titleLabel(), section->titleLabel()->rect().center()), sectionItems) << "on the header";
}

TEST_F(StencilBrowserViewsTest, ASectionRenamedInPlaceIsSavedAndShowsItsNewTitle)
{
    // Two canvases: each shows as a section titled with its name.
    const QString first = writeBoxStencil(QStringLiteral("Named"), 2, 2);
    TavloWindowController *controller = nullptr;
    StencilBrowser *browser = showStencil(first, controller);
    ASSERT_TRUE(browser);
    // With two canvases the title joins the name of the stencil and that of the canvas, so the
    // first section is found by both.
    StencilDisclosureView *section = shownSection(*browser, [](const QString &title) { return title == QStringLiteral("Named : Part 1"); });
    ASSERT_TRUE(section);
    // As Rename Section does: the title opens for editing; Return ends it.
    browser->editingState().setModel(&section->canvas());
    settle();
    QLineEdit *field = section->renameField();
    ASSERT_TRUE(field);
    // The old title is selected so that the typing replaces it; otherwise the result could read
    // "Part 1Crates".
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Crates"));
    QTest::keyClick(field, Qt::Key_Return);
    settle();

    // The file is read into a fresh document, so the check sees what reached the disk and not what
    // the window holds in memory.
    VTTavloDocument saved;
    Error error;
    ASSERT_TRUE(saved.readFromURL(first, {}, &error)) << error.toString().toStdString();
    EXPECT_EQ(saved.portfolio()->models().front()->sheetTitle(), QStringLiteral("Crates")) << "the stencil file holds the new title";
    // The section is looked up again and waited for, because a rename may build the section views
    // anew; the old `section` pointer is not used after it.
    EXPECT_TRUE(shownSection(*browser, [](const QString &title) { return title == QStringLiteral("Named : Crates"); }))
        << "and the section shows it";
}

TEST_F(StencilBrowserViewsTest, ObjectsDroppedBetweenTilesOrRowsLandThereAndAreSavedButNotInABuiltInStencil)
{
    // Box 1, then a graphic on a hidden layer the grid does not show, then Box 2 and Box 3.
    const QString folder = ResourceFolders::stencilsURL();
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("Bin.tstencil"));
    {
        // A block of its own, so the document that wrote the file is gone before the browser opens
        // it.
        VTTavloDocument stencil;
        VFWithoutUndo(stencil.undoManager(), [&] {
            VTModel *canvas = stencil.portfolio()->addModel();
            const auto box = [&](const QString &name, VTLayer *layer) {
                GraphicPtr shape = ShapedGraphic::make(QRectF(10, 10, 80, 60));
                shape->setGraphicName(name);
                canvas->addGraphic(shape, layer);
            };
            box(QStringLiteral("Box 1"), nullptr);
            // Adding the layers at 1 and 2 fixes the order in the file as Box 1, Hidden, Box 2,
            // Box 3, while the grid shows Box 1, Box 2, Box 3. The second place shown is therefore
            // the third in the file, and a drop that confused the two counts would land wrongly.
            VTLayer *hidden = canvas->addLayerAtIndex(1);
            box(QStringLiteral("Hidden"), hidden);
            hidden->setVisible(false);
            VTLayer *top = canvas->addLayerAtIndex(2);
            box(QStringLiteral("Box 2"), top);
            box(QStringLiteral("Box 3"), top);
        });
        Error error;
        ASSERT_TRUE(stencil.writeSafelyToURL(path, {}, SaveOperation::Save, &error)) << error.toString().toStdString();
    }
    // What makes this stencil a built-in one is its place under the installed root. It is copied
    // from an ordinary stencil, and since writeBoxStencil reloads before the copy exists, the
    // manager has to reload once more below.
    const QString builtIn = sandbox.path(QStringLiteral("installed/InternalStencils/Fixed.tstencil"));
    QDir().mkpath(QFileInfo(builtIn).absolutePath());
    ASSERT_TRUE(QFile::copy(writeBoxStencil(QStringLiteral("Fixed")), builtIn));
    StencilResourceManager::shared().reload();

    TavloWindowController *controller = nullptr;
    StencilBrowser *browser = showStencil(path, controller);
    ASSERT_TRUE(browser);
    StencilViewDataSource &source = sourceOf(*controller);
    // The dragged graphic needs a document and a canvas of its own; this one outlives every drop
    // made from it.
    VTTavloDocument drawing;
    GraphicPtr dropped = ShapedGraphic::make(QRectF(0, 0, 40, 40));
    VFWithoutUndo(drawing.undoManager(), [&] {
        dropped->setGraphicName(QStringLiteral("Dropped"));
        drawing.portfolio()->addModel()->addGraphic(dropped);
    });
    // The provider hands over ownership of the data. The drag events hold a bare pointer to it, so
    // it has to live until the last drop, and one payload serves them all.
    std::unique_ptr<QMimeData> payload(SidebarDragPayload::graphicsItemProvider({dropped}));
    // Sends what a real drag would: enter, move, then drop. The drop follows only if the move was
    // accepted, as the system does it, so the result tells whether the view was willing to take
    // the objects there.
    const auto dropOn = [&](StencilCollectionView *view, const QPoint &at) {
        QDragEnterEvent enter(at, Qt::CopyAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        const bool taken = move.isAccepted();
        if (taken) {
            QDropEvent drop(QPointF(at), Qt::CopyAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view, &drop);
        }
        settle();
        return taken;
    };
    // Names in file order on the first canvas, hidden ones included. If the file cannot be read,
    // the error's text takes the place of the names, so a failing comparison prints the reason.
    const auto savedNames = [&](const QString &file) {
        VTTavloDocument saved;
        Error error;
        QStringList names;
        if (!saved.readFromURL(file, {}, &error))
            return QStringList{error.toString()};
        for (const GraphicPtr &graphic : saved.portfolio()->models().front()->graphics())
            names << graphic->graphicName();
        return names;
    };
    // Asked for afresh each time, since changing the mode or the stencil replaces the view.
    const auto shownView = [&] {
        GraphicCollectionModeView *shown = shownCollection(*browser);
        return shown ? shown->collectionView() : nullptr;
    };

    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return source.data(path) && shownView(); }, 5000));
    const QStringList before = savedNames(path);
    // Makes sure of the starting order: "Hidden" directly after "Box 1", which is what the next
    // two drops are measured against.
    ASSERT_EQ(before.indexOf(QStringLiteral("Hidden")), before.indexOf(QStringLiteral("Box 1")) + 1) << before.join(u',').toStdString();
    StencilCollectionView *grid = shownView();
    ASSERT_EQ(grid->displayedGraphics().size(), 3u);
    // Two pixels past the right edge of the first tile is the gap before the second. The object
    // has to go directly after Box 1 in the file, ahead of the hidden graphic, and not merely
    // somewhere before Box 2.
    const QRect first = grid->cellRect(0);
    ASSERT_TRUE(dropOn(grid, QPoint(first.right() + 2, first.center().y())));
    QStringList after = savedNames(path);
    EXPECT_EQ(after.indexOf(QStringLiteral("Dropped")), after.indexOf(QStringLiteral("Box 1")) + 1)
        << "right after the first object shown, saved: " << after.join(u',').toStdString();

    // The same in the list, below its second row (the object dropped before).
    browser->toolbar()->chooseMode(1);
    StencilCollectionView *list = nullptr;
    // The pointer is set inside the condition: until the list has taken the grid's place the cast
    // gives null and the wait goes on.
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return (list = qobject_cast<StencilListView *>(shownView())) != nullptr; }, 5000));
    ASSERT_EQ(list->displayedGraphics().size(), 4u) << "the dropped object shows";
    // The second row is the object dropped before, and one pixel below it lies the border to Box
    // 2. The new object follows its neighbour above, so both dropped ones stand before "Hidden".
    const QRect row = list->cellRect(1);
    ASSERT_TRUE(dropOn(list, QPoint(row.center().x(), row.bottom() + 1)));
    after = savedNames(path);
    EXPECT_EQ(after.mid(0, 4), (QStringList{QStringLiteral("Box 1"), QStringLiteral("Dropped"), QStringLiteral("Dropped"), QStringLiteral("Hidden")}))
        << after.join(u',').toStdString();
    // Back to the grid, because the built-in stencil is tested with a point between tiles.
    browser->toolbar()->chooseMode(0);

    // A stencil that comes with the application takes nothing in.
    source.setSelectedStencils({StencilSelection(StencilDomain::builtIn, builtIn)});
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return source.data(builtIn) && shownView(); }, 5000));
    StencilCollectionView *fixed = shownView();
    const QRect tile = fixed->cellRect(0);
    // The refusal shows at the move, so no drop is sent at all; the file is read as well to make
    // sure that it holds nothing new.
    EXPECT_FALSE(dropOn(fixed, QPoint(tile.right() + 2, tile.center().y())));
    EXPECT_EQ(savedNames(builtIn).count(QStringLiteral("Dropped")), 0);
}

TEST_F(StencilBrowserViewsTest, DeleteInTheGridTakesThePickedObjectOutAndUndoBringsItBack)
{
    // Two sections: the object is picked in the second, which shares the stencil's one file.
    const QString path = writeBoxStencil(QStringLiteral("Trimmed"), 3, 2);
    TavloWindowController *controller = nullptr;
    StencilBrowser *browser = showStencil(path, controller);
    ASSERT_TRUE(browser);
    QList<GraphicCollectionModeView *> sections;
    // The second section has to be ready too, not just the first that shownCollection would settle
    // for, because the object is picked there.
    ASSERT_TRUE(AppTestSupport::waitUntil([&] {
        sections = browser->dataView()->findChildren<GraphicCollectionModeView *>();
        return sections.size() == 2 && sections.back()->presentation() && sections.back()->collectionView();
    }, 5000));
    StencilCollectionView *grid = sections.back()->collectionView();
    ASSERT_EQ(grid->displayedGraphics().size(), 3u);
    // The selection belongs to the data source and the keyboard focus to the grid; Delete needs
    // both, the one to know what to remove and the other for the router to find who handles the
    // command.
    sourceOf(*controller).select(*grid->displayedGraphics()[1]);
    grid->setFocus();
    settle();
    ASSERT_TRUE(router.validate(CommandIds::Delete).enabled);
    ASSERT_TRUE(router.perform(CommandIds::Delete));
    settle();
    // One count for each canvas, read from the disk. An unreadable file gives an empty list, which
    // equals none of the expected ones.
    const auto savedCounts = [&] {
        VTTavloDocument saved;
        Error error;
        std::vector<size_t> counts;
        if (saved.readFromURL(path, {}, &error))
            for (const auto &canvas : saved.portfolio()->models())
                counts.push_back(canvas->graphics().size());
        return counts;
    };
    // {3, 2} says two things at once: the file was saved, and the first canvas, which has a "Box
    // 2" of its own, was left alone.
    EXPECT_EQ(savedCounts(), (std::vector<size_t>{3, 2})) << "taken out of its own section and saved";
    // The views are fetched again, since saving the change may have replaced them; the focus is
    // then checked on the grid that shows now.
    sections = browser->dataView()->findChildren<GraphicCollectionModeView *>();
    ASSERT_EQ(sections.size(), 2);
    grid = sections.back()->collectionView();
    EXPECT_EQ(grid->displayedGraphics().size(), 2u) << "the grid follows";
    EXPECT_TRUE(grid->hasFocus()) << "and keeps the keyboard";
    ASSERT_TRUE(router.validate(CommandIds::Undo).enabled);
    // Goes through the router like the menu item, so it also shows that Undo reaches the stencil's
    // history while the grid has the focus, and not that of the drawing.
    ASSERT_TRUE(router.perform(CommandIds::Undo));
    settle();
    EXPECT_EQ(savedCounts(), (std::vector<size_t>{3, 3})) << "Undo brings it back into the file";
    EXPECT_EQ(sections.back()->collectionView()->displayedGraphics().size(), 3u);
}

TEST_F(StencilBrowserViewsTest, AnObjectDraggedOntoTheCanvasArrivesAsOneStep)
{
    const QString path = writeBoxStencil(QStringLiteral("Dragged"));
    TavloWindowController *controller = nullptr;
    StencilBrowser *browser = showStencil(path, controller);
    ASSERT_TRUE(browser);
    GraphicCollectionModeView *collection = shownCollection(*browser);
    ASSERT_TRUE(collection && collection->collectionView());
    const GraphicPtr stencilGraphic = collection->collectionView()->displayedGraphics().front();
    // The caller owns the data made for a drag, and the events below only point to it, so it is
    // kept for the whole test.
    std::unique_ptr<QMimeData> dragged(StencilCollectionView::dragData(stencilGraphic));
    EXPECT_TRUE(dragged->hasFormat(QStringLiteral("application/x-vantatavlo-graphic")));
    EXPECT_TRUE(dragged->hasImage() || dragged->hasFormat(QStringLiteral("image/png"))) << "a picture for other programs";

    VTModel *canvas = controller->viewModel()->currentModel();
    const size_t before = canvas->graphics().size();
    QWidget *view = controller->tavloView();
    const QPoint at = view->rect().center();
    // The events are sent to the canvas view directly, as no real drag can be run here; the point
    // is the middle of the view, well inside the canvas.
    QDragEnterEvent enter(at, Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drop);
    settle();
    ASSERT_EQ(canvas->graphics().size(), before + 1) << "the dropped object lands on the canvas";
    const GraphicPtr copy = canvas->graphics().front();
    EXPECT_EQ(copy->graphicName(), stencilGraphic->graphicName());
    EXPECT_EQ(copy->bounds().size(), stencilGraphic->bounds().size());
    // As with the double-click, one undo() has to take the whole drop back.
    UndoManager *undo = canvas->undoManager();
    ASSERT_TRUE(undo->canUndo());
    undo->undo();
    EXPECT_EQ(canvas->graphics().size(), before) << "one step takes it away";
}

TEST_F(StencilBrowserViewsTest, AModeChosenInOneWindowShowsInASecondAndTheListFollowsIt)
{
    const QString path = writeBoxStencil(QStringLiteral("Shared"));
    TavloWindowController *first = nullptr;
    StencilBrowser *browser = showStencil(path, first);
    ASSERT_TRUE(browser);
    // showStencil puts the next document into `document`; this copy keeps the first window's
    // document held while the second window is used.
    std::shared_ptr<VTTavloDocument> firstDocument = document;
    TavloWindowController *second = nullptr;
    StencilBrowser *other = showStencil(path, second);
    ASSERT_TRUE(other);

    StencilPaletteToolbar *toolbar = browser->toolbar();
    EXPECT_FALSE(toolbar->isModeControlDisabled());
    EXPECT_EQ(toolbar->segments(), (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(toolbar->segmentButtons().size(), 3u);
    EXPECT_TRUE(toolbar->segmentButtons()[0]->isChecked()) << "a grid at first";
    // The click is made in the first window and its effect is looked for in the second, so the
    // choice has to travel through what the windows share.
    toolbar->segmentButtons()[1]->click();
    EXPECT_TRUE(toolbar->segmentButtons()[1]->isChecked());
    EXPECT_FALSE(toolbar->segmentButtons()[0]->isChecked());
    ASSERT_TRUE(AppTestSupport::waitUntil([&] {
        // shownCollection returns as soon as any presentation is there, which may still be the
        // grid; the outer wait repeats until the cast to a list succeeds.
        GraphicCollectionModeView *shown = shownCollection(*other);
        return shown && qobject_cast<StencilListView *>(shown->collectionView());
    }, 5000)) << "the other window's view of the stencil turns into a list";
    saveLightAndDarkShots(QStringLiteral("stencil-browser-list"), [&] { return browserShot(*other); });

    toolbar->chooseMode(2);
    ASSERT_TRUE(AppTestSupport::waitUntil([&] {
        GraphicCollectionModeView *shown = shownCollection(*browser);
        // The canvas is looked for through presentation(), whereas the grid and the list are found
        // through collectionView().
        return shown && qobject_cast<StencilCanvasView *>(shown->presentation());
    }, 5000));
    saveLightAndDarkShots(QStringLiteral("stencil-browser-canvas"), [&] { return browserShot(*browser); });
    // The mode is shared beyond this window, so it is put back to the grid, which other tests
    // expect at first.
    toolbar->chooseMode(0);
}

TEST_F(StencilBrowserViewsTest, TheModeControlIsDisabledWithoutOneStencilAndSearchResultsOfferNoCanvas)
{
    const QString path = writeBoxStencil(QStringLiteral("Moded"));
    const QString other = writeBoxStencil(QStringLiteral("Other"));
    TavloWindowController *controller = showNew();
    StencilBrowser *browser = browserOf(*controller);
    ASSERT_TRUE(browser);
    StencilPaletteToolbar *toolbar = browser->toolbar();
    StencilViewDataSource &source = sourceOf(*controller);
    // A button counts as chosen only if it is checked and enabled, so a disabled control reads as
    // "none chosen" whatever its buttons hold.
    const auto checked = [&] {
        settle();
        std::vector<bool> states;
        for (QToolButton *button : toolbar->segmentButtons())
            states.push_back(button->isChecked() && button->isEnabled());
        return states;
    };
    // With nothing chosen there is no stencil to take the mode from: shownMode() is -1, and
    // choosing a mode has to leave it so.
    source.setSelectedStencils({});
    EXPECT_TRUE(toolbar->isModeControlDisabled());
    EXPECT_EQ(toolbar->shownMode(), -1);
    EXPECT_EQ(checked(), (std::vector<bool>{false, false, false})) << "all three offered, none chosen";
    toolbar->chooseMode(1);
    EXPECT_EQ(toolbar->shownMode(), -1) << "choosing does nothing";
    EXPECT_EQ(toolbar->newSectionTitle(), QStringLiteral("New Section in Stencil"));

    source.setSelectedStencils({StencilSelection(StencilDomain::local, path), StencilSelection(StencilDomain::local, other)});
    EXPECT_TRUE(toolbar->isModeControlDisabled()) << "two stencils";

    source.setSelectedStencils({StencilSelection(StencilDomain::local, path)});
    // The check waits until the stencil is loaded, so that the control and the title "New Section
    // in ..." describe the stencil and not a state on the way to it.
    AppTestSupport::waitUntil([&] { return !source.isLoading(); }, 5000);
    EXPECT_FALSE(toolbar->isModeControlDisabled());
    EXPECT_EQ(toolbar->newSectionTitle(), QStringLiteral("New Section in \"Moded\""));
    EXPECT_EQ(checked(), (std::vector<bool>{true, false, false}));

    // Search results keep their mode under a key of their own, apart from that of the stencils. It
    // is set to the grid first, so that the refused canvas below leaves a known 0, and set back at
    // the end.
    VFPreference *matching = VFPreference::preferenceForKey(StencilPaletteToolbar::MatchingObjectsModeKey, 0);
    matching->setIntegerValue(0);
    // Search results come from no single file, hence the selection without a path.
    source.setSelectedStencils({StencilSelection(StencilDomain::search, std::nullopt)});
    AppTestSupport::waitUntil([&] { return !source.isLoading(); }, 5000);
    EXPECT_EQ(toolbar->segments(), (std::vector<int>{0, 1}));
    // 2 is the canvas, which is not among the segments {0, 1}, so the preference has to stay as it
    // is; 1 is offered and is stored.
    toolbar->chooseMode(2);
    EXPECT_EQ(matching->integerValue(), 0) << "search results are never shown as a canvas";
    toolbar->chooseMode(1);
    EXPECT_EQ(matching->integerValue(), 1);
    EXPECT_EQ(int(source.stencilViewMode()), 1);
    EXPECT_EQ(checked(), (std::vector<bool>{false, true}));
    matching->setIntegerValue(0);
}

TEST_F(StencilBrowserViewsTest, TheDividerKeepsBothPanesAtLeastFiftyHighAndStaysWhereItWasLeft)
{
    writeBoxStencil(QStringLiteral("Divided"));
    TavloWindowController *first = showNew();
    StencilBrowser *browser = browserOf(*first);
    ASSERT_TRUE(browser);
    QSplitter *split = browser->splitView();
    ASSERT_EQ(split->count(), 2);
    EXPECT_EQ(split->widget(0)->minimumHeight(), StencilBrowser::MinimumPaneHeight);
    EXPECT_EQ(split->widget(1)->minimumHeight(), StencilBrowser::MinimumPaneHeight);
    EXPECT_FALSE(split->childrenCollapsible());
    // The sizes leave out the divider itself. With a minimum of 50 the total must be above 120, so
    // the 70 given to the list below leaves more than 50 for the other pane and neither is pushed
    // to its limit.
    const int total = split->sizes()[0] + split->sizes()[1];
    ASSERT_GT(total, 2 * StencilBrowser::MinimumPaneHeight + 20);
    split->setSizes({70, total - 70});
    // setSizes() does not emit splitterMoved, which comes from a drag by the user. It is emitted
    // by hand because the place is remembered on that signal.
    emit split->splitterMoved(70, 1);
    TavloWindowController *second = showNew();
    StencilBrowser *other = browserOf(*second);
    ASSERT_TRUE(other);
    // A pixel or two may go to rounding when the other window lays out its panes.
    EXPECT_NEAR(other->splitView()->sizes()[0], 70, 2) << "a new browser takes the divider where it was left";
    // Ten is less than the pane's minimum, and as the panes cannot collapse the splitter raises it
    // to that minimum.
    split->setSizes({10, total - 10});
    EXPECT_GE(split->sizes()[0], StencilBrowser::MinimumPaneHeight) << "the list keeps fifty points";
}

// Before the divider was ever moved, the outline of the stencil sources takes the room its rows
// ask, at most half, and the stencils shown below take the rest: a taller window gives its height
// to them, a section opened in the outline takes what it needs of the half. A divider the user
// placed stays where it was put.
TEST_F(StencilBrowserViewsTest, TheStencilsShownTakeTheHeightTheOutlineDoesNotAsk)
{
    // An empty value stands for a divider that was never moved. It has to be set before the window
    // opens, since a place kept from an earlier test would switch the automatic layout off.
    VFPreference::preferenceForKey(StencilBrowser::SplitViewAutosaveName, QString())->setStringValue(QString());
    writeBoxStencil(QStringLiteral("Listed"));
    TavloWindowController *controller = showNew();
    controller->window()->resize(1100, 1000);
    settle();
    StencilBrowser *browser = browserOf(*controller);
    ASSERT_TRUE(browser);
    QSplitter *split = browser->splitView();
    const auto panes = [split] { return std::pair {split->sizes()[0], split->sizes()[1]}; };
    const auto [outline, shown] = panes();
    ASSERT_GT(outline + shown, 4 * StencilBrowser::MinimumPaneHeight);
    EXPECT_GE(shown, outline) << "the stencils shown get at least half";
    // The smaller of two heights: of 900 in all, rows asking for 180 get 180, while rows asking
    // for 600 get 450, the half.
    EXPECT_EQ(outline, std::min(browser->outline()->rowsHeight(), (outline + shown) / 2)) << "the outline shows its rows";

    controller->window()->resize(1100, 1300);
    settle();
    const auto [tallOutline, tallShown] = panes();
    // The outline keeps its height because its rows are the same. This relies on their asking for
    // less than half of the window; an outline held at the half would have grown with it.
    EXPECT_EQ(tallOutline, outline);
    EXPECT_GT(tallShown, shown) << "the added height goes to the stencils shown";

    // Opening "On This Device" lists the stencil: the outline grows by its row.
    PaletteNSOutlineView *tree = browser->outline()->outlineView();
    // Walks down the rows as they show. Expanding a row during the walk puts its children directly
    // below it, so the walk goes through them too and ends at the invalid index after the last
    // row.
    for (QModelIndex index = tree->model()->index(0, 0); index.isValid(); index = tree->indexBelow(index))
        if (index.data().toString() == QLatin1String("On This Device"))
            tree->expand(index);
    settle();
    const auto [openOutline, openShown] = panes();
    EXPECT_GT(openOutline, tallOutline);
    // The rule is the same after the outline grew: what the rows ask, limited to half of the
    // total.
    EXPECT_EQ(openOutline, std::min(browser->outline()->rowsHeight(), (openOutline + openShown) / 2));

    // What one pane gains the other gives up, so the total stays. The signal is emitted by hand
    // again, as it is what marks the divider as placed by the user.
    split->setSizes({tallOutline + 40, tallShown - 40});
    emit split->splitterMoved(tallOutline + 40, 1);
    controller->window()->resize(1100, 1500);
    settle();
    // From now on the added height is shared between the two panes by the splitter, so the outline
    // grows beyond the place it was given. The automatic layout would have set it by its rows
    // again.
    EXPECT_GT(panes().first, tallOutline + 40) << "a divider the user moved is not placed again";
}

TEST_F(StencilBrowserViewsTest, ASearchShowsMatchingObjectsAndClearingItReturnsToTheStencils)
{
    const QString path = writeBoxStencil(QStringLiteral("Searchable"));
    TavloWindowController *controller = nullptr;
    StencilBrowser *browser = showStencil(path, controller);
    ASSERT_TRUE(browser);
    StencilViewDataSource *source = dynamic_cast<StencilViewDataSource *>(controller->viewModel()->stencilViewDataSource.get().get());
    ASSERT_TRUE(source);

    // The source turns to the search as soon as there is text, before any answer has come: the
    // selection is replaced by one of the search domain, and the results are waited for
    // separately.
    QTest::keyClicks(browser->searchField(), QStringLiteral("box"));
    EXPECT_TRUE(source->displaySearchResults());
    ASSERT_EQ(source->selectedStencils().size(), 1u);
    EXPECT_EQ(source->selectedStencils().front().stencilDomain(), StencilDomain::search);
    EXPECT_EQ(browser->toolbar()->segments(), (std::vector<int>{0, 1})) << "search results offer no canvas";
    AppTestSupport::waitUntil([&] { return !browser->dataView()->stencilViews().empty(); }, 5000);
    saveLightAndDarkShots(QStringLiteral("stencil-browser-search"), [&] { return browserShot(*browser); });

    // The same words again find the same stencils: the outline is not told of them again.
    QSignalSpy stencilsTold(&source->stencilGraphicSearch(), &StencilGraphicSearch::stencilsDidChange);
    QSignalSpy resultsTold(&source->stencilGraphicSearch(), &StencilGraphicSearch::resultsDidChange);
    // A space changes the text but not the words, so the search runs again with the same outcome.
    // Waiting for its results before reading the other spy makes the count of zero mean something:
    // the search did finish, and told of no change in the stencils.
    QTest::keyClicks(browser->searchField(), QStringLiteral(" "));
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return resultsTold.count() > 0 && !source->stencilGraphicSearch().isActiveSearch(); }, 5000));
    EXPECT_EQ(stencilsTold.count(), 0);

    // A found object is copied from the Edit menu; no stencil file holds it, so it is not cut.
    StencilCollectionView *found = nullptr;
    ASSERT_TRUE(AppTestSupport::waitUntil([&] {
        // The right view is known by its graphics: those found belong to the canvas of search
        // results, whereas views left from the stencil show graphics of the stencil's own canvas.
        for (StencilCollectionView *view : browser->dataView()->findChildren<StencilCollectionView *>())
            if (!view->displayedGraphics().empty() && view->displayedGraphics().front()->model() == source->stencilGraphicSearch().searchResultModel())
                found = view;
        return found != nullptr;
    }, 5000));
    source->select(*found->displayedGraphics().front());
    found->setFocus();
    settle();
    // Emptied first, so that whatever is there afterwards was put there by Copy.
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(router.validate(CommandIds::Copy).enabled);
    EXPECT_FALSE(router.validate(CommandIds::Cut).enabled);
    EXPECT_FALSE(router.validate(CommandIds::Delete).enabled);
    ASSERT_TRUE(router.perform(CommandIds::Copy));
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_FALSE(copied->formats().isEmpty()) << "the found object is on the clipboard";

    // The text is cleared as a whole, which ends the search at once; the stencil chosen before
    // then loads by itself, so its data is waited for below.
    browser->searchField()->clear();
    EXPECT_FALSE(source->displaySearchResults());
    EXPECT_TRUE(browser->outline()->isVisible());
    // Clearing returns to the stencil chosen before the search, without the found objects.
    ASSERT_EQ(source->selectedStencils().size(), 1u);
    EXPECT_EQ(source->selectedStencils().front().url(), std::optional<QString>(path));
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return source->data(path) != nullptr; }, 5000));
    // Data without a path would be that of the search, which has to be gone.
    for (const auto &data : source->stencilData())
        EXPECT_TRUE(data->url()) << "stencil files only";
    GraphicCollectionModeView *shown = shownCollection(*browser);
    ASSERT_TRUE(shown && shown->collectionView());
    EXPECT_EQ(shown->collectionView()->displayedGraphics().size(), 3u) << "the stencil's own objects show";
}

// Each letter typed starts a search; the results of a search typed over are never shown, even
// when they arrive (or their canvas is being made) as the next letter is typed.
TEST_F(StencilBrowserViewsTest, TypingLetterByLetterShowsOnlyTheResultsOfTheTextTypedSoFar)
{
    // Both kinds of name contain "ca", but "cab" is found in the cables alone. So "ca" matches
    // 1200 graphics and "cab" 600, and a single cart among the results gives away an answer to the
    // older text.
    QStringList cables;
    QStringList carts;
    for (int i = 1; i <= 600; ++i) {
        cables << QStringLiteral("Cable %1").arg(i);
        carts << QStringLiteral("Cart %1").arg(i);
    }
    writeStencil(QStringLiteral("Wiring"), {cables, carts});
    TavloWindowController *controller = showNew();
    StencilBrowser *browser = browserOf(*controller);
    ASSERT_TRUE(browser);
    // The stencil indexed first: an answer from the index before it holds the stencil is empty.
    StencilSearchManager::shared().waitUntilIdle();
    StencilViewDataSource &source = sourceOf(*controller);
    StencilGraphicSearch &search = source.stencilGraphicSearch();
    // Pages long enough that a canvas takes many turns to make.
    search.setResultPageSize(1000);
    // There is no result canvas before the first answer, so a null canvas counts as one without
    // names.
    const auto names = [](const VTModel *canvas) {
        QStringList shown;
        if (canvas)
            for (const GraphicPtr &graphic : canvas->graphics())
                shown << graphic->graphicName();
        return shown;
    };
    // Every canvas published holds graphics of the text typed by then only.
    QStringList stale;
    // Runs at the moment results are published and compares them with the text as it stands then,
    // so a stale canvas is caught even if the right one replaces it a moment later. The text is
    // trimmed because a space is not part of the names.
    QObject::connect(&search, &StencilGraphicSearch::resultsDidChange, browser, [&] {
        const QString typed = search.searchString().trimmed();
        for (const QString &name : names(search.searchResultModel()))
            if (!name.contains(typed, Qt::CaseInsensitive))
                stale << typed + QStringLiteral(": ") + name;
    });

    // The pause serves events instead of sleeping, so answers arrive and canvases are made during
    // it, as they would between two keys. With a pause of 0 the loop is not entered and the next
    // letter follows at once.
    const auto typeAndServe = [&](const QString &letters, qint64 pause) {
        QTest::keyClicks(browser->searchField(), letters);
        QElapsedTimer paused;
        paused.start();
        while (paused.elapsed() < pause)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    };
    const auto shownWhenDone = [&] {
        // Finished means that no search is running and a canvas is there; either alone can hold
        // between two answers. The names are sorted because their order is not what is tested.
        EXPECT_TRUE(AppTestSupport::waitUntil([&] { return !search.isActiveSearch() && search.searchResultModel(); }, 10000));
        QStringList shown = names(search.searchResultModel());
        shown.sort();
        return shown;
    };
    // How long "ca" takes to show here.
    QElapsedTimer answered;
    answered.start();
    typeAndServe(QStringLiteral("ca"), 0);
    // 1200 graphics match, but the page holds 1000, so 1000 are shown.
    ASSERT_EQ(shownWhenDone().size(), 1000);
    const qint64 answer = answered.elapsed();

    // "b" after pauses from none to longer than the answer takes: before the answer to "ca",
    // as it arrives, while its canvas is made a part a turn, after it is shown.
    QStringList wanted = cables;
    // Sorted as text like the names shown, so "Cable 10" comes before "Cable 2" in both lists.
    wanted.sort();
    for (int step = 0; step <= 12; ++step) {
        // The pauses run from 0 to 1.2 times the measured answer: for one of 200 ms they are 0,
        // 20, 40 and so on up to 240. Measuring first lets the same steps fit a fast and a slow
        // machine, and multiplying before dividing keeps short times from rounding down to 0.
        const qint64 pause = answer * step / 10;
        SCOPED_TRACE(pause);
        // Each round starts with an empty field and the events served, so nothing of the round
        // before is shown or under way.
        browser->searchField()->clear();
        AppTestSupport::settleEvents();
        typeAndServe(QStringLiteral("ca"), pause);
        typeAndServe(QStringLiteral("b"), 0);
        const QStringList shown = shownWhenDone();
        EXPECT_TRUE(shown == wanted) << "exactly the graphics whose text holds the last text, not "
                                     << shown.size() << ": " << shown.mid(0, 3).join(QStringLiteral(", ")).toStdString() << "...";
        EXPECT_EQ(search.searchString(), QStringLiteral("cab"));
    }
    // Looked at after all the rounds; the first five entries give the text typed and the name that
    // did not belong to it.
    EXPECT_TRUE(stale.isEmpty()) << stale.mid(0, 5).join(QLatin1Char('\n')).toStdString();

    // The grid shows the last results.
    StencilCollectionView *grid = nullptr;
    ASSERT_TRUE(AppTestSupport::waitUntil([&] {
        for (StencilCollectionView *view : browser->dataView()->findChildren<StencilCollectionView *>())
            if (!view->displayedGraphics().empty() && view->displayedGraphics().front()->model() == search.searchResultModel())
                grid = view;
        return grid != nullptr;
    }, 5000));
    // 600 fit in one page of 1000, so the grid shows all of them.
    EXPECT_EQ(grid->displayedGraphics().size(), cables.size());
}

TEST_F(StencilBrowserViewsTest, AnInfoEditWritesItsKeyOnceUndoesFromTheEditMenuAndIsSavedOnClose)
{
    const QString path = writeBoxStencil(QStringLiteral("Described"));
    TavloWindowController *controller = nullptr;
    StencilBrowser *browser = showStencil(path, controller);
    ASSERT_TRUE(browser);
    // The popover is made some time after the request, so it is looked for repeatedly and
    // `popover` is set inside the condition.
    browser->showInfo(sourceOf(*controller).selectedStencils().front());
    StencilInfoPopover *popover = nullptr;
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return (popover = browser->findChild<StencilInfoPopover *>()) != nullptr; }, 5000));
    StencilMetaField *subject = popover->field(StencilInfoPopover::SubjectKey);
    ASSERT_TRUE(subject);
    EXPECT_EQ(subject->shownText(), QStringLiteral("Described")) << "the file's name stands in for a subject";
    EXPECT_TRUE(subject->showsDefault());
    EXPECT_EQ(popover->field(StencilInfoPopover::VersionKey)->shownText(), QStringLiteral("None specified"));
    EXPECT_EQ(popover->field(StencilInfoPopover::CopyrightKey)->shownText(), QStringLiteral("No copyright specified"));
    ASSERT_TRUE(popover->editButton()) << "the user's own stencil may be written";
    saveLightAndDarkShots(QStringLiteral("stencil-info-popover"), [&] { return popover->grab().toImage(); });

    GraphDocument *stencil = nullptr;
    // The document is taken from what the palette has loaded, not read from the file again,
    // because the popover's edits go into the history of the loaded one.
    for (const auto &data : dynamic_cast<StencilViewDataSource &>(*controller->viewModel()->stencilViewDataSource.get()).stencilData())
        if (data->url() == path)
            stencil = data->document();
    ASSERT_TRUE(stencil);
    UndoManager *history = stencil->undoManager();
    // A widget reports the focus only in the active window, and the popover does not become active
    // by itself here.
    QApplication::setActiveWindow(popover);
    popover->editButton()->click();
    ASSERT_TRUE(popover->isEditing());
    auto *field = qobject_cast<QLineEdit *>(subject->editor());
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->hasFocus()) << "the first field takes the typing as soon as Edit is pressed";
    // The year is worked out when the test runs, so the expected text does not go out of date.
    EXPECT_EQ(popover->field(StencilInfoPopover::CopyrightKey)->placeholder(),
              QStringLiteral("example: © %1 Company Name").arg(QDate::currentDate().year()));
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Crates"));
    // The value goes into the document when the field is left. Writing at each key would make a
    // step to undo of every letter.
    EXPECT_EQ(popover->metadata(StencilInfoPopover::SubjectKey), QString()) << "nothing is written while typing";
    EXPECT_FALSE(history->canUndo());
    QWidget *version = popover->field(StencilInfoPopover::VersionKey)->editor();
    moveFocus(field, version);
    EXPECT_EQ(popover->metadata(StencilInfoPopover::SubjectKey), QStringLiteral("Crates"));
    ASSERT_TRUE(history->canUndo());
    // One undo() empties the history, which it could not do if leaving the field had written the
    // value twice. The redo() below puts "Crates" back, where the steps with the keyboard begin.
    history->undo();
    EXPECT_FALSE(history->canUndo()) << "the edit was written once, as one step";
    history->redo();

    // The Edit menu's keys, typed in a field with no typing of its own, reach the stencil; typing
    // in a field is undone in the field first.
    auto *versionField = qobject_cast<QLineEdit *>(version);
    ASSERT_TRUE(versionField);
    // The version field has nothing of its own to undo, so the key passes on to the stencil's
    // history, and the subject changes although another field has the focus.
    QTest::keyClick(versionField, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(popover->metadata(StencilInfoPopover::SubjectKey), QString()) << "the written subject is undone";
    EXPECT_EQ(field->text(), QString());
    QTest::keyClick(versionField, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(popover->metadata(StencilInfoPopover::SubjectKey), QStringLiteral("Crates")) << "and redone";
    EXPECT_EQ(field->text(), QStringLiteral("Crates")) << "the redone value shows, so leaving the field keeps it";
    // Now the field has typing of its own. The first Ctrl+Z has to take back the "3" and leave the
    // stencil as it is; the written subject would be next.
    QTest::keyClicks(versionField, QStringLiteral("3"));
    QTest::keyClick(versionField, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(versionField->text(), QString()) << "the field's typing is undone";
    EXPECT_EQ(popover->metadata(StencilInfoPopover::SubjectKey), QStringLiteral("Crates"));

    // The window's Edit menu undoes it while the popover shows.
    version->setFocus();
    settle();
    ASSERT_TRUE(router.validate(CommandIds::Undo).enabled);
    // The title names the step at the top of the stencil's history, which shows whose history the
    // window's menu is offering.
    EXPECT_EQ(router.validate(CommandIds::Undo).title, QStringLiteral("Undo Change Document Data"));
    ASSERT_TRUE(router.perform(CommandIds::Undo));
    EXPECT_EQ(popover->metadata(StencilInfoPopover::SubjectKey), QString());
    EXPECT_EQ(field->text(), QString()) << "the field not being typed in shows the undone value";

    // Return ends the editing without a move of the focus: it writes the value, closes the popover
    // and saves the stencil, so the file can be read directly after.
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Pallets"));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_FALSE(browser->findChild<StencilInfoPopover *>()) << "Return presses Done";
    VTTavloDocument saved;
    Error error;
    ASSERT_TRUE(saved.readFromURL(path, {}, &error)) << error.toString().toStdString();
    EXPECT_EQ(saved.portfolio()->userData().stringValue(StencilInfoPopover::SubjectKey), QStringLiteral("Pallets"));
}

TEST_F(StencilBrowserViewsTest, GetStencilInfoFromTheMoreMenuOpensTheInformationPopover)
{
    const QString path = writeBoxStencil(QStringLiteral("Asked About"));
    TavloWindowController *controller = nullptr;
    StencilBrowser *browser = showStencil(path, controller);
    ASSERT_TRUE(browser);
    QMenu *more = browser->toolbar()->moreButton()->menu();
    ASSERT_TRUE(more);
    // The menu's items are made when it is about to show, so the signal comes before the search
    // for the action.
    emit more->aboutToShow();
    QAction *info = nullptr;
    // findChildren goes through submenus too if their actions belong to them, so the item is found
    // wherever in the menu it stands.
    for (QAction *action : more->findChildren<QAction *>())
        if (action->objectName() == QStringLiteral("getStencilInfo"))
            info = action;
    ASSERT_TRUE(info) << "the More menu offers Get Stencil Info for the one stencil shown";
    info->trigger();
    StencilInfoPopover *popover = nullptr;
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return (popover = browser->findChild<StencilInfoPopover *>()) != nullptr; }, 3000));
    EXPECT_EQ(popover->field(StencilInfoPopover::SubjectKey)->shownText(), QStringLiteral("Asked About"));
    EXPECT_EQ(browser->findChildren<StencilInfoPopover *>().size(), 1) << "one popover, however it was asked for";
    popover->close();
    settle();
    // Closing has to take the request back as well, or the source would still name a stencil whose
    // information is to be shown.
    EXPECT_FALSE(sourceOf(*controller).stencilInfoToDisplay());
}

TEST_F(StencilBrowserViewsTest, TheInformationOfAReadOnlyStencilCannotBeEditedAndAnEmptiedValueGoesAway)
{
    const QString path = writeBoxStencil(QStringLiteral("Locked"));
    VTTavloDocument stencil;
    Error error;
    ASSERT_TRUE(stencil.readFromURL(path, {}, &error)) << error.toString().toStdString();
    // The popover is handed a function to call for saving; counting the calls shows when it saves
    // without any file being written.
    int saves = 0;
    {
        // No window and no palette are involved: the popover works on the document it is given.
        StencilInfoPopover popover(stencil, [&] { ++saves; }, nullptr);
        ASSERT_TRUE(popover.editButton());
        popover.setMetadata(StencilInfoPopover::VersionKey, QStringLiteral("2"));
        EXPECT_EQ(popover.metadata(StencilInfoPopover::VersionKey), QStringLiteral("2"));
        EXPECT_FALSE(popover.field(StencilInfoPopover::VersionKey)->showsDefault());
        // The value is set and then emptied, so the data ends as it began, yet the stencil was
        // edited and one save is expected. The empty value removes the key instead of storing an
        // empty text.
        popover.setMetadata(StencilInfoPopover::VersionKey, QString());
        EXPECT_FALSE(stencil.portfolio()->userData().contains(StencilInfoPopover::VersionKey)) << "an emptied value removes its key";
        EXPECT_EQ(popover.field(StencilInfoPopover::DescriptionKey)->shownText(), QStringLiteral("None specified"));
        popover.show();
        popover.close();
    }
    EXPECT_EQ(saves, 1) << "an edited stencil is saved when the popover closes";
    {
        // Read anew, because `stencil` has been edited. Opening and closing alone must not save,
        // so the counter stays at 1.
        VTTavloDocument untouched;
        ASSERT_TRUE(untouched.readFromURL(path, {}, &error));
        StencilInfoPopover popover(untouched, [&] { ++saves; }, nullptr);
        popover.show();
        popover.close();
        EXPECT_EQ(saves, 1) << "an unchanged one is not";
    }

    VTTavloDocument readOnly;
    ASSERT_TRUE(readOnly.readFromURL(path, {}, &error));
    readOnly.setReadOnly(true);
    // No save function is given, as nothing can be edited through this popover.
    StencilInfoPopover locked(readOnly, {}, nullptr);
    EXPECT_FALSE(locked.editButton()) << "a read-only stencil offers no Edit button";
    EXPECT_FALSE(locked.dateLines().isEmpty()) << "its dates still show";
    // Asked for directly, past the missing button: the refusal lies in setEditing() itself and not
    // merely in leaving out the button.
    locked.setEditing(true);
    EXPECT_FALSE(locked.isEditing()) << "and never enters edit mode";

    EXPECT_TRUE(StencilInfoPopover::formatDate(QDateTime::currentDateTime()).startsWith(QStringLiteral("Today")));
    EXPECT_FALSE(StencilInfoPopover::formatDate(QDateTime(QDate(2020, 3, 4), QTime(10, 0))).startsWith(QStringLiteral("Today")));
    // Other days: the medium date, month abbreviated, no weekday and no time.
    const QDate day(2020, 3, 4);
    // The locale is passed in explicitly, so the result does not depend on the language of the
    // machine.
    EXPECT_EQ(QLocale(QLocale::English, QLocale::UnitedStates).toString(day, StencilInfoPopover::mediumDateFormat(QLocale(QLocale::English, QLocale::UnitedStates))),
              QStringLiteral("Mar 4, 2020"));
    const QLocale german(QLocale::German, QLocale::Germany);
    // The German form puts the day first, so 4 March 2020 is compared with the pattern "d. MMM
    // yyyy". Both sides go through the same locale, whatever short name it has for the month.
    EXPECT_EQ(german.toString(day, StencilInfoPopover::mediumDateFormat(german)), german.toString(day, QStringLiteral("d. MMM yyyy")));

    // A long value shows at most its field's lines.
    for (const auto &[key, lines] : {std::pair {StencilInfoPopover::SubjectKey, 3}, std::pair {StencilInfoPopover::DescriptionKey, 50}}) {
        auto *shown = locked.field(key)->findChild<QLabel *>();
        ASSERT_TRUE(shown);
        // The height is the number of lines times the line spacing, plus 5: with a spacing of 15 a
        // subject of 3 lines gets 50 and a description of 50 lines gets 755.
        EXPECT_EQ(shown->maximumHeight(), shown->fontMetrics().lineSpacing() * lines + 5) << key.toStdString();
    }

    // A stored value that is not text shows as none.
    PlistDictionary data = readOnly.portfolio()->userData();
    // userData() is copied, changed and set back as a whole. The number 7 stands where a text is
    // expected, as a file could hold it.
    data.insert(StencilInfoPopover::SubjectKey, qint64(7));
    VFWithoutUndo(readOnly.undoManager(), [&] { readOnly.portfolio()->setUserData(data); });
    StencilInfoPopover numbered(readOnly, {}, nullptr);
    EXPECT_EQ(numbered.metadata(StencilInfoPopover::SubjectKey), QString());
    // As the value reads as none, the field falls back to the file's name, the same default an
    // absent subject gets.
    EXPECT_EQ(numbered.field(StencilInfoPopover::SubjectKey)->shownText(), QStringLiteral("Locked"));
}

/// Makes a window's document the application's front one too while it lives (the stencil palette
/// lends a stencil's history to that one), with the application's commands (Undo, Redo) behind
/// the window's.
struct ApplicationFront
{
    // The delegate is built on the test's own controller, while the document is added to the
    // shared one, which is where the application's front document is looked up.
    ApplicationFront(VTDocumentController &documents, CommandRouter &router, const std::shared_ptr<VTTavloDocument> &document)
        : delegate(documents), router(router), document(document)
    {
        router.addApplicationContext(&delegate.commands());
        VTDocumentController::shared().addDocument(document);
    }
    // Undoes both steps of the constructor. The router holds a pointer to the delegate's commands,
    // so that context is removed here, before the delegate is destroyed as a member.
    ~ApplicationFront()
    {
        VTDocumentController::shared().closeDocument(document);
        router.removeContext(&delegate.commands());
    }

    TavloAppDelegate delegate;
    CommandRouter &router;
    std::shared_ptr<VTTavloDocument> document;
};

TEST_F(StencilBrowserViewsTest, ASymbolMadeInANewDocumentShowsUnderSymbolsAndASearchFindsItFirst)
{
    writeBoxStencil(QStringLiteral("Crates"));
    TavloWindowController *controller = showNew();
    ASSERT_TRUE(document->portfolio()->referenceGraphicsModel()) << "the window's palette has the symbols canvas from the start";
    EXPECT_FALSE(document->isDocumentEdited()) << "making it changed nothing of the document";
    EXPECT_FALSE(document->undoManager()->canUndo());
    StencilBrowser *browser = browserOf(*controller);
    ASSERT_TRUE(browser);
    StencilViewDataSource &source = sourceOf(*controller);
    ASSERT_TRUE(makeSymbol(*controller, QStringLiteral("Box Symbol"), 40));
    // A reference to the portfolio's own pointer, so it names whichever canvas the document has
    // for its symbols at that time.
    const VTModelPtr &symbols = document->portfolio()->referenceGraphicsModel();
    ASSERT_TRUE(symbols);
    ASSERT_EQ(symbols->graphics().size(), 1u);

    // The symbols live in the document itself, so the selection has a domain but no path.
    source.setSelectedStencils({StencilSelection(StencilDomain::referenceObjects, std::nullopt)});
    GraphicCollectionModeView *collection = shownCollection(*browser);
    ASSERT_TRUE(collection) << "the document's symbols show, though it had none when its window opened";
    auto *grid = qobject_cast<StencilGridView *>(collection->collectionView());
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->displayedGraphics().size(), 1u);
    // The tile shows the very graphic on the symbols canvas and no copy, which is how a symbol
    // made later can show without a file being read.
    EXPECT_EQ(grid->displayedGraphics().front()->model(), symbols.get());

    QTest::keyClicks(browser->searchField(), QStringLiteral("box"));
    // The count has to be met exactly: 1 symbol and 3 boxes give 4, and the second symbol makes 5.
    // "Crates" itself does not count, because objects are found and not stencils.
    const auto found = [&](size_t count) {
        return AppTestSupport::waitUntil([&] {
            const VTModel *results = source.stencilGraphicSearch().searchResultModel();
            return results && results->graphics().size() == count;
        }, 5000);
    };
    ASSERT_TRUE(found(4)) << "the symbol and the three boxes of the stencil";
    // A source lists where an object was found; a symbol of the document comes from no stencil, so
    // its list is empty.
    EXPECT_EQ(source.stencilGraphicSearch().resultSources().front(), QStringList()) << "the symbol comes first";
    // One more while the search shows: it is found once the symbols are read again.
    ASSERT_TRUE(makeSymbol(*controller, QStringLiteral("Box Spare"), 200));
    // Nothing is typed for this one: the running search has to take in the new symbol by itself.
    EXPECT_TRUE(found(5));
}

// Revert to Saved reads the document anew, its symbols canvas too: the palette shows the one read,
// and the stencils loaded for the document of before (its symbols canvas among them) are let go.
TEST_F(StencilBrowserViewsTest, AfterRevertToSavedTheSymbolsShownAreThoseOfTheSavedDocument)
{
    TavloWindowController *controller = showNew();
    ASSERT_TRUE(makeSymbol(*controller, QStringLiteral("Saved Symbol"), 40));
    Error error;
    // Saved between the two symbols, so the file holds the first while the document in memory
    // holds both.
    ASSERT_TRUE(documents.saveDocumentAs(*document, sandbox.path(QStringLiteral("Symbols.tavlo")), DocumentTypes::Tavlo, &error))
        << error.toString().toStdString();
    ASSERT_TRUE(makeSymbol(*controller, QStringLiteral("Unsaved Symbol"), 200));
    // The names of the symbols shown, in name order.
    const auto shownSymbols = [&] {
        // Everything is looked up again at each call, because reverting replaces the palette's
        // source and its views.
        QStringList names;
        StencilBrowser *browser = browserOf(*controller);
        GraphicCollectionModeView *shown = browser ? shownCollection(*browser) : nullptr;
        if (!shown || !shown->collectionView())
            return QStringLiteral("<nothing shown>");
        for (const GraphicPtr &graphic : shown->collectionView()->displayedGraphics()) {
            // A tile from any other canvas, such as one from before the revert, is answered with a
            // text that equals none of the expected ones, so the right names on the wrong canvas
            // do not pass.
            if (graphic->model() != document->portfolio()->referenceGraphicsModel().get())
                return QStringLiteral("<another canvas>");
            names << graphic->graphicName();
        }
        names.sort();
        return names.join(QStringLiteral(", "));
    };
    sourceOf(*controller).setSelectedStencils({StencilSelection(StencilDomain::referenceObjects, std::nullopt)});
    ASSERT_EQ(shownSymbols(), QStringLiteral("Saved Symbol, Unsaved Symbol"));

    // File > Revert to Saved. A palette still being taken down holds the window's former source.
    const std::shared_ptr<StencilViewDataSourceProtocol> former = controller->viewModel()->stencilViewDataSource.get();
    // RevertDocument is a command of the application and acts on its front document, so the
    // window's document is made that one for the rest of the test.
    const ApplicationFront front(documents, router, document);
    ASSERT_TRUE(router.validate(CommandIds::RevertDocument).enabled);
    ASSERT_TRUE(router.perform(CommandIds::RevertDocument));
    settle();
    ASSERT_TRUE(document->portfolio()->referenceGraphicsModel());
    // sourceOf() is called again on purpose: the window has a new source after the revert, and a
    // reference taken earlier would name the former one.
    EXPECT_EQ(sourceOf(*controller).referenceGraphicModel(), document->portfolio()->referenceGraphicsModel().get())
        << "the palette reads the reverted document's symbols";
    EXPECT_EQ(shownSymbols(), QStringLiteral("Saved Symbol")) << "and shows them";
    ASSERT_NE(former.get(), controller->viewModel()->stencilViewDataSource.get().get());
    // `former` keeps the replaced source alive so that it can be examined. A canvas still held
    // there would keep the symbols of the document before the revert in memory along with it.
    for (const auto &data : dynamic_cast<StencilViewDataSource &>(*former).stencilData())
        EXPECT_FALSE(data->referenceGraphicModel()) << "the former source keeps no symbols canvas of before";
}

TEST_F(StencilBrowserViewsTest, TheWindowsEditMenuUndoesTheInfoPopoversEditsUntilItClosesThenTheCanvasAgain)
{
    const QString path = writeBoxStencil(QStringLiteral("Shelves"));
    TavloWindowController *controller = nullptr;
    StencilBrowser *browser = showStencil(path, controller);
    ASSERT_TRUE(browser);
    // Made after the window is open and destroyed before the fixture's router and document, both
    // of which its destructor still uses.
    const ApplicationFront front(documents, router, document);
    StencilViewDataSource &source = sourceOf(*controller);
    const StencilSelection row = source.selectedStencils().front();
    VTModel *canvas = controller->viewModel()->currentModel();
    // Added with undo, unlike the shapes of other tests: this is the canvas step that must wait
    // behind the popover's edits and still be there at the end.
    canvas->addGraphic(ShapedGraphic::make(QRectF(20, 20, 40, 40)));
    const size_t drawn = canvas->graphics().size();
    // The Edit menu as the canvas has it (the popover's own answers are not asked).
    QWidget *canvasView = controller->tavloView();
    const auto editMenu = [&](const QString &command) { return router.validate(command, {}, canvasView); };
    ASSERT_TRUE(editMenu(CommandIds::Undo).enabled) << "the canvas change";
    EXPECT_FALSE(source.pushedUndoManager());

    browser->showInfo(row);
    StencilInfoPopover *popover = nullptr;
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return (popover = browser->findChild<StencilInfoPopover *>()) != nullptr; }, 5000));
    ASSERT_TRUE(source.displayInfoDocument());
    EXPECT_EQ(source.displayInfoDocument()->fileURL(), path);
    EXPECT_TRUE(source.pushedUndoManager());
    // While the popover is open the document answers with the stencil's history in place of its
    // own. That history is still empty, so Undo is disabled below although the canvas has a step
    // of its own.
    EXPECT_EQ(document->currentUndoManager(), source.displayInfoDocument()->undoManager());
    EXPECT_FALSE(editMenu(CommandIds::Undo).enabled) << "nothing edited in the popover yet";

    popover->setMetadata(StencilInfoPopover::SubjectKey, QStringLiteral("Shelving"));
    EXPECT_EQ(editMenu(CommandIds::Undo).title, QStringLiteral("Undo Change Document Data"));
    // Sent with the canvas view as the place the command comes from, so it takes effect through
    // the lent history and not through the popover's own handling of keys.
    ASSERT_TRUE(router.perform(CommandIds::Undo, {}, canvasView));
    EXPECT_EQ(popover->metadata(StencilInfoPopover::SubjectKey), QString()) << "the window's Undo undid the popover's edit";
    EXPECT_EQ(canvas->graphics().size(), drawn);
    // The edit is redone so that there is something to save when the popover closes.
    ASSERT_TRUE(router.perform(CommandIds::Redo, {}, canvasView));
    EXPECT_EQ(popover->metadata(StencilInfoPopover::SubjectKey), QStringLiteral("Shelving"));

    // Closing saves the stencil and gives the document its own history back; the checks below
    // cover each part, and the canvas step made at the start can be undone again.
    popover->close();
    settle();
    EXPECT_FALSE(browser->findChild<StencilInfoPopover *>());
    EXPECT_FALSE(source.pushedUndoManager());
    EXPECT_FALSE(source.displayInfoDocument());
    EXPECT_EQ(document->currentUndoManager(), document->undoManager());
    ASSERT_TRUE(router.perform(CommandIds::Undo, {}, canvasView));
    // The one shape added at the start is gone, so the step was neither used up nor lost while the
    // stencil's history was in front.
    EXPECT_EQ(canvas->graphics().size(), drawn - 1) << "Undo acts on the canvas again";
    VTTavloDocument saved;
    Error error;
    ASSERT_TRUE(saved.readFromURL(path, {}, &error)) << error.toString().toStdString();
    EXPECT_EQ(saved.portfolio()->userData().stringValue(StencilInfoPopover::SubjectKey), QStringLiteral("Shelving"))
        << "the popover saved its edit when it closed";
}

} // namespace
