// The stencil palette's menus in the Stencils sidebar: the items each place shows (a stencil
// row, a section, an object, a stencil that comes with the application, several stencils),
// the one confirmation a palette area asks at a time, and the commands that change a stencil:
// each one a step of the stencil's own history, saved at once and undone exactly.
#include "TavloUI/support/LightAndDarkShots.h"
#include "support/AppTestSupport.h"

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Documents/ResourceFolders.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Preferences/VTIStencilPresenter.h>
#include <VantaTavlo/Editing/EditingCommandIds.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Shell/InspectorsMenu.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Stencils/Actions/DocumentStencils.h>
#include <VantaTavlo/Stencils/Actions/StencilFileActions.h>
#include <VantaTavlo/Stencils/Actions/StencilGraphicDrop.h>
#include <VantaTavlo/Stencils/Actions/StencilTargets.h>
#include <VantaTavlo/Stencils/Actions/StencilUndoActions.h>
#include <VantaTavlo/Stencils/Actions/StencilPasteboardActions.h>
#include <VantaTavlo/Stencils/Library/StencilResourceManager.h>
#include <VantaTavlo/Stencils/Library/StencilSelection.h>
#include <VantaTavlo/Stencils/Menus/StencilAlert.h>
#include <VantaTavlo/Stencils/Menus/StencilDisplayControls.h>
#include <VantaTavlo/Stencils/Menus/StencilMenu.h>
#include <VantaTavlo/Stencils/StencilViewDataSource.h>
#include <VantaTavlo/Stencils/StencilViews.h>
#include <VantaTavlo/Stencils/Views/StencilCanvasView.h>
#include <VantaTavlo/Stencils/Views/StencilDataView.h>
#include <VantaTavlo/Stencils/Views/StencilEditingState.h>
#include <VantaTavlo/Stencils/Views/StencilGraphicPopovers.h>
#include <VantaTavlo/Stencils/Views/StencilGridView.h>
#include <VantaTavlo/Stencils/Views/StencilPaletteToolbar.h>
#include <VantaTavlo/Stencils/Views/StencilViewMenus.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/PaletteWindowOpening.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>

#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Sidebar/SidebarDragPayload.h>
#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/Stencils/StencilPaletteView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Themes/ThemeStyle.h>

#include <Vanta/Error.h>
#include <Vanta/ObservablePreference.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <algorithm>

#include <gtest/gtest.h>

using AppTestSupport::Sandbox;

namespace {

// Lets pending events run by way of the shared test support. Menu commands and alerts in these
// tests often take effect in later events, so the code calls this between triggering something and
// looking at the result. An assertion made without it may see the state from before the change.
void settle()
{
    AppTestSupport::settleEvents();
}

/// The menu as a person reads it: each item's name (its text when it has none), "(off)" after a
/// disabled one, "[x]" after a marked one, "|" for a separator Qt shows (none leading,
/// trailing or doubled), a submenu as "name{...}".
QString itemsOf(const QMenu &menu)
{
    QStringList items;
    for (QAction *action : menu.actions()) {
        // Hidden actions are skipped before separators are looked at, so a separator on each side
        // of a hidden group still comes out as one: "a | (hidden) | b" reads "a | b".
        if (!action->isVisible())
            continue;
        if (action->isSeparator()) {
            // An empty list means this separator would lead the menu, and a "|" at the end of the
            // list means it would double the previous one. Both are dropped, so the text depends
            // on the visible groups and not on how many separators the menu holds.
            if (!items.isEmpty() && items.back() != QLatin1String("|"))
                items << QStringLiteral("|");
            continue;
        }
        // Object names do not change with the stencil's name, whereas a text such as the title of
        // the move to the Trash does. Headings and choices without an object name, such as
        // "Small", fall back on their text.
        QString item = action->objectName().isEmpty() ? action->text() : action->objectName();
        // The suffixes have a fixed order: the submenu in braces, then "(off)", then "[x]". A
        // disabled submenu therefore reads "name{...}(off)", which the expected texts must follow.
        // The recursion applies the same separator rules inside the braces.
        if (action->menu())
            item += QLatin1Char('{') + itemsOf(*action->menu()) + QLatin1Char('}');
        if (!action->isEnabled())
            item += QStringLiteral("(off)");
        if (action->isChecked())
            item += QStringLiteral("[x]");
        items << item;
    }
    // A trailing separator is recognised only once all the actions are behind it, so it is taken
    // off at the end. This covers a last group whose items are all hidden.
    while (!items.isEmpty() && items.back() == QLatin1String("|"))
        items.removeLast();
    return items.join(QLatin1Char(' '));
}

// Finds an item by object name or by visible text, depth first in menu order, and answers the
// first match or null. Unlike itemsOf it also finds hidden and disabled actions, so a null answer
// means the menu does not hold the item at all. The action belongs to its menu, so the pointer
// must not be used after the menu is gone.
QAction *findItem(const QMenu &menu, const QString &name)
{
    for (QAction *action : menu.actions()) {
        if (action->objectName() == name || action->text() == name)
            return action;
        // The submenu is searched before the next sibling, so an item in an earlier submenu wins
        // over one of the same name further down the outer menu.
        if (action->menu())
            if (QAction *inner = findItem(*action->menu(), name))
                return inner;
    }
    return nullptr;
}

/// The saved stencil, but for the time of the save and the preview picture.
QString savedText(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty text. Two missing files would therefore compare
    // as equal, so a test that relies on the comparison should first make sure that its starting
    // text is not empty.
    QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    // The pattern takes the white space before the key, the key and its value together, so a file
    // with the entry and one without it come out the same. The value runs up to the next "<",
    // which lets it span several lines. Being static, the expression is compiled once.
    static const QRegularExpression volatileEntries(
        QStringLiteral("\\s*<key>(ModificationDate|QuickLookThumbnail)</key>\\s*<(date|data)>[^<]*</(date|data)>"));
    return text.remove(volatileEntries);
}

/// The confirmation on screen; answers it with the button titled `button`.
bool answerConfirmation(const QString &button)
{
    // The question may still be waiting for an event to show it, so events run before the search
    // for its box.
    settle();
    // A button is matched by its exact text in a visible message box. The result is false when no
    // such box has the button, so a test that expects true also checks the button's title.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible())
            for (QAbstractButton *candidate : box->buttons())
                if (candidate->text() == button) {
                    // The click can close or delete the box, so neither the box nor its buttons
                    // are touched afterwards: events run, and the function returns from inside the
                    // loops instead of going on through them.
                    candidate->click();
                    settle();
                    return true;
                }
    return false;
}

// Answers the first visible message box, or null. No events run here, so a question that appears
// later must be given time by the caller first. Error messages are found too, as they are message
// boxes as well. The pointer is for reading the texts before the box is answered.
QMessageBox *shownConfirmation()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible())
            return box;
    return nullptr;
}

// Gives each test its own sandbox, document controller, command router and windows, with an
// installation holding one stencil and the stencil template. A test writes its stencils, shows one
// in a new window's sidebar, fills a menu for some place in it and triggers the items. It then
// compares the model in memory with the text of the file on disk.
class StencilMenusTest : public ::testing::Test
{
protected:
    // The windows are built from the document controller and the router, which works because both
    // are declared before them and so exist already.
    StencilMenusTest() : windows(documents, router)
    {
        // Closing a window with unsaved changes gets a fixed answer here, and reported errors are
        // dropped in the next line. Either would otherwise put up a dialog that waits for a person
        // and holds up the test run.
        windows.hooks().askToSave = [](VTAbstractDocument &, QWidget *) { return DocumentWindows::SaveAnswer::DontSave; };
        windows.hooks().presentError = [](const Error &, QWidget *) {};
        // The installation: one stencil that comes with the application, and the template.
        installed = sandbox.path(QStringLiteral("installed"));
        QDir().mkpath(installed + QStringLiteral("/InternalStencils"));
        // The path is kept because choose() recognises the stencil that comes with the application
        // by comparing against it.
        builtIn = writeBoxStencil(installed + QStringLiteral("/InternalStencils"), QStringLiteral("Shipped"), 1);
        VTTavloDocument empty;
        // The template is one canvas with nothing on it. Tests of new stencil documents count on
        // exactly that: one model and no graphics.
        VFWithoutUndo(empty.undoManager(), [&] { empty.portfolio()->addModel(); });
        Error error;
        empty.writeSafelyToURL(installed + QStringLiteral("/StencilTemplate.tstencil"), {}, SaveOperation::Save, &error);
        // The roots are replaced before the library reloads, so that the reload lists the
        // installation just written and not the one used before.
        ResourceFolders::setInstalledRootsForTesting({installed});
        StencilResourceManager::shared().reload();
    }
    // The installed roots are set through a static function and outlast the fixture. Putting back
    // the empty list keeps the next test from looking for stencils in this test's sandbox.
    ~StencilMenusTest() override { ResourceFolders::setInstalledRootsForTesting({}); }

    /// A stencil with one 80 x 60 shape at (10, 10) on each of `canvases` canvases.
    static QString writeBoxStencil(const QString &folder, const QString &name, int canvases)
    {
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name + QStringLiteral(".tstencil"));
        VTTavloDocument stencil;
        // The content is made without undo registration, so the document is written with an empty
        // history instead of one step for each canvas and graphic.
        VFWithoutUndo(stencil.undoManager(), [&] {
            for (int i = 0; i < canvases; ++i) {
                VTModel *canvas = stencil.portfolio()->addModel();
                // The titles count from one, so three canvases are "Section 1", "Section 2" and
                // "Section 3". Tests check these titles in the deletion question and in the order
                // of the sections after an insertion.
                canvas->setSheetTitle(QStringLiteral("Section %1").arg(i + 1));
                canvas->addGraphic(ShapedGraphic::make(QRectF(10, 10, 80, 60)));
            }
        });
        Error error;
        // A failed write is reported as a test failure here, yet the path is still returned, so
        // the caller goes on and may fail again further down.
        EXPECT_TRUE(stencil.writeSafelyToURL(path, {}, SaveOperation::Save, &error)) << error.toString().toStdString();
        return path;
    }
    QString writeOwnStencil(const QString &name, int canvases = 1)
    {
        // The file goes into the user's stencils folder, which is why choose() selects it in the
        // local domain and why the menus offer the commands that change it.
        return writeBoxStencil(ResourceFolders::stencilsURL(), name, canvases);
    }

    /// A new window's stencils sidebar, with the stencil at `path` chosen in it.
    StencilBrowser *showBrowserWith(const QString &path)
    {
        // The library lists the files written, as it does after its short pause.
        StencilResourceManager::shared().reload();
        // The call also sets the fixture's document, so after this both members stand for the
        // newest window. A test that opens a second window loses the first one's pointers and must
        // close that window beforehand.
        controller = AppTestSupport::showNewDocument(documents, windows, document, 1);
        auto *browser = controller->window()->findChild<StencilBrowser *>();
        if (!browser)
            return nullptr;
        choose(*browser, path);
        // The browser is answered only if it really shows the stencil. A wait that ran out in
        // choose() thus becomes a null that the test's assertion catches, instead of menus filled
        // for some other stencil.
        return browser->dataView()->shownStencilURL() == path ? browser : nullptr;
    }
    void choose(StencilBrowser &browser, const QString &path)
    {
        // Each path other than the installed stencil's counts as one of the user's. A stencil in
        // another domain, such as the document's reference objects, has to be selected through the
        // data source directly.
        const StencilDomain domain = path == builtIn ? StencilDomain::builtIn : StencilDomain::local;
        browser.menuEnvironment().dataSource->setSelectedStencils({StencilSelection(domain, path)});
        // The wait gives up after five seconds without reporting it, so a caller that depends on
        // the stencil must compare the shown path itself. The events run afterwards because views
        // may still be made once the path has changed.
        AppTestSupport::waitUntil([&] { return browser.dataView()->shownStencilURL() == path; }, 5000);
        settle();
    }
    /// The menu of the chosen stencils as a whole (the More button's with no object picked).
    static void fillStencilMenu(QMenu &menu, StencilBrowser &browser, const QString &path)
    {
        // The menu is filled straight from the browser's environment, without opening any button.
        // Its content is the state at this moment, so a test that changes something fills a new
        // menu to see the effect.
        StencilMenu::addPaletteActions(menu, browser.menuEnvironment(), {path});
    }
    /// The document of the stencil at `path` as the window loaded it, or null.
    static GraphDocument *loadedStencil(StencilViewDataSource &source, const QString &path)
    {
        // The document is the copy held by the window, not one read afresh, so edits made through
        // the pointer are edits of what the palette shows. It is null when no target is found for
        // the path. The caller does not own it.
        const std::optional<StencilTarget> target = StencilTargets::find(&source, path);
        return target ? target->document : nullptr;
    }
    /// The live view of the chosen stencil's first section, shown as a canvas.
    static StencilPaletteView *shownView(StencilBrowser &browser)
    {
        // A missing palette view means the stencil is shown as a grid or list. Mode 2 is the
        // canvas, after 0 for the grid and 1 for the list. The switch stays in force after the
        // call, so later menus are those of a stencil shown as a canvas.
        if (!browser.dataView()->paletteView())
            browser.toolbar()->chooseMode(2);
        AppTestSupport::waitUntil([&] { return browser.dataView()->paletteView() != nullptr; }, 5000);
        return browser.dataView()->paletteView();
    }
    /// A new window's stencils sidebar showing the stencil at `path` as a canvas: its live view.
    StencilPaletteView *showCanvasOf(const QString &path)
    {
        StencilBrowser *browser = showBrowserWith(path);
        StencilPaletteView *view = browser ? shownView(*browser) : nullptr;
        // A browser that could not be shown carries through as a null view, so the caller needs
        // one assertion for both failures.
        settle();
        return view;
    }
    /// The menu of a right click on the stencil's canvas, on `graphic` (null: beside the graphics).
    static void fillCanvasMenu(QMenu &menu, StencilBrowser &browser, const QString &path, const GraphicPtr &graphic)
    {
        // Asking for the view can switch the stencil to the canvas mode as a side effect. The
        // graphic passed in decides between the object's menu and the section's; the selection in
        // the view is left alone, so a test that needs a selected object must select it itself.
        StencilPaletteView *view = shownView(browser);
        StencilViewMenus::fillObjectActions(menu, {browser.menuEnvironment().dataSource.get(), {path},
                                                   view ? view->graphModel() : nullptr, graphic, false});
    }
    /// A right click at `at` of `target`: answers the items of the menu it shows, and chooses
    /// "Get Info" in it when it is there.
    static QString rightClickForInfo(QWidget &target, const QPoint &at)
    {
        return rightClickChoosing(target, at, QStringLiteral("getInfo"));
    }
    /// A right click at `at` of `target`: answers the items of the menu it shows, and chooses
    /// the item named `item` in it when it is there.
    static QString rightClickChoosing(QWidget &target, const QPoint &at, const QString &item)
    {
        // Stays empty when no menu is up at the moment of the look. Callers can take an empty
        // answer as a click that opened nothing.
        QString shown;
        // The look goes with this call: a menu closed before it leaves no timer behind.
        QObject looking;
        // The look is planned before the click is sent, because an open menu holds sendEvent until
        // it closes. Code placed after that call would run when the menu has already gone.
        QTimer::singleShot(50, &looking, [&shown, item] {
            if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                // The items are read while the menu is up, since it may be emptied or deleted once
                // it closes.
                shown = itemsOf(*popup);
                QAction *chosen = findItem(*popup, item);
                // The menu is closed before the item is triggered, so that a dialog or window
                // opened by the command does not come up under a popup that still takes the input.
                // The action was looked up beforehand and is still valid here, as the call that
                // showed the menu has not returned.
                popup->close();
                if (chosen)
                    chosen->trigger();
            }
        });
        // The event carries the position twice, in the widget's coordinates and on the screen,
        // because a handler may use the first to find what was hit and the second to place the
        // menu.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target.mapToGlobal(at));
        QApplication::sendEvent(&target, &event);
        return shown;
    }
    /// The toolbar's More menu, filled as it is shown.
    static QMenu *moreMenu(StencilBrowser &browser)
    {
        // The menu's items are those of the last time it was filled. A test that reads them
        // without showing the menu emits aboutToShow first, and does so again after each change of
        // the selection.
        auto *more = browser.toolbar()->findChild<QToolButton *>(QStringLiteral("stencilMoreMenu"));
        return more ? more->menu() : nullptr;
    }

    // Declared first and therefore destroyed last: the folders outlive the windows and documents
    // that use files in them.
    Sandbox sandbox;
    VTDocumentController documents;
    CommandRouter router;
    // Holds on to the two members above it, so it must stay below them: members are destroyed in
    // reverse order, and the windows have to go first.
    DocumentWindows windows;
    // The drawing shown in the window that showBrowserWith opened last; null until then. It is the
    // user's drawing, not the stencil, and has an undo history of its own.
    std::shared_ptr<VTTavloDocument> document;
    // Not owned by the fixture. It is null until a window is shown, and it is set again each time
    // showBrowserWith opens another.
    TavloWindowController *controller = nullptr;
    QString installed;
    // Full path of the installed stencil, whose canvas holds one box.
    QString builtIn;
};

TEST(StencilAlertTest, OneQuestionAtATimeWithDefaultsAndACleanRecordAfterEitherButton)
{
    // This test has no fixture, so it makes sure of the application object itself before it
    // creates any widget.
    AppTestSupport::ensureApplication();
    QWidget first;
    QWidget second;
    first.show();
    second.show();
    // Two separate windows each get an alert, to show that a question belongs to its own area. The
    // second alert is installed further down, after the check that a window without one answers
    // null.
    StencilAlert *alert = StencilAlert::install(&first);
    ASSERT_TRUE(alert);
    EXPECT_EQ(StencilAlert::install(&first), alert) << "an area has one alert";
    auto *inner = new QWidget(&first);
    // The child has no alert of its own, so the lookup has to go up through its parents. The same
    // address is expected and not merely equal content, because whoever arms the record must reach
    // the one the alert watches.
    EXPECT_EQ(StencilAlert::dataForWidget(inner), &alert->data()) << "found from inside the area";
    EXPECT_EQ(StencilAlert::dataForWidget(&second), nullptr);
    StencilAlert *other = StencilAlert::install(&second);

    // Armed with no texts: an empty title, "Confirm" and "Cancel"; confirming runs the action.
    int ran = 0;
    // The action is set and the display switched on by hand, without arm(), to leave the title and
    // both button titles unset and see what stands in for them.
    alert->data().action = [&ran] { ++ran; };
    alert->data().display.set(true);
    settle();
    ASSERT_TRUE(alert->dialog());
    EXPECT_EQ(alert->dialog()->text(), QString());
    EXPECT_FALSE(other->dialog()) << "the other area shows nothing";
    EXPECT_TRUE(answerConfirmation(QStringLiteral("Confirm")));
    EXPECT_EQ(ran, 1);
    // Answering switches the display off and empties the record. Texts or an action left behind
    // would turn up in the next question that sets only some of them.
    EXPECT_FALSE(alert->data().display.get());
    EXPECT_FALSE(alert->data().title);

    // Cancelling never runs the action; the next question starts from a clean record.
    alert->data().arm(QStringLiteral("Delete?"), QStringLiteral("Sure?"), QStringLiteral("Delete"), QStringLiteral("Keep"),
                      [&ran] { ++ran; });
    settle();
    ASSERT_TRUE(alert->dialog());
    EXPECT_EQ(alert->dialog()->text(), QStringLiteral("Delete?"));
    EXPECT_EQ(alert->dialog()->informativeText(), QStringLiteral("Sure?"));
    EXPECT_TRUE(answerConfirmation(QStringLiteral("Keep")));
    // The count was 1 after the confirmation and is still 1: neither this answer nor the "Cancel"
    // further down may run the action, although the armed one would add to the same counter.
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(alert->data().confirmButtonTitle);
    // The display is switched on with no texts once more. The dialog must fall back on its
    // defaults, which also proves that the cancelled question left nothing behind.
    alert->data().display.set(true);
    settle();
    ASSERT_TRUE(alert->dialog());
    EXPECT_EQ(alert->dialog()->text(), QString()) << "not the earlier texts";
    EXPECT_TRUE(answerConfirmation(QStringLiteral("Cancel")));
    EXPECT_EQ(ran, 1);

    // A second question while one is up takes its place: one dialog, the new texts, and
    // confirming runs only the new action.
    int firstRan = 0;
    int secondRan = 0;
    alert->data().arm(QStringLiteral("Delete A?"), QStringLiteral("First"), QStringLiteral("Delete A"), QStringLiteral("Keep"),
                      [&firstRan] { ++firstRan; });
    settle();
    // A guarded pointer, because the first dialog may be deleted when the second takes its place.
    // It then turns null, and the check that the first is no longer visible can still be made
    // without touching freed memory.
    QPointer<QMessageBox> earlier = alert->dialog();
    ASSERT_TRUE(earlier);
    alert->data().arm(QStringLiteral("Delete B?"), QStringLiteral("Second"), QStringLiteral("Delete B"), QStringLiteral("Keep"),
                      [&secondRan] { ++secondRan; });
    settle();
    ASSERT_TRUE(alert->dialog());
    EXPECT_NE(alert->dialog(), earlier.data());
    EXPECT_TRUE(!earlier || !earlier->isVisible()) << "the first question is no longer up";
    // Counts the visible message boxes of the whole application, so a first question left open
    // behind the second would be noticed even though the alert no longer points at it.
    int shown = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox *>(widget) && widget->isVisible())
            ++shown;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(alert->dialog()->text(), QStringLiteral("Delete B?"));
    EXPECT_EQ(alert->dialog()->informativeText(), QStringLiteral("Second"));
    // Closing a dialog by an answer switches the display off. Taking one down for its successor
    // must not do the same, or the new question would vanish as soon as it appeared.
    EXPECT_TRUE(alert->data().display.get()) << "replacing the question did not dismiss it";
    EXPECT_TRUE(answerConfirmation(QStringLiteral("Delete B")));
    EXPECT_EQ(firstRan, 0);
    EXPECT_EQ(secondRan, 1);
    EXPECT_FALSE(alert->data().display.get());
    EXPECT_FALSE(alert->dialog());
}

TEST_F(StencilMenusTest, EachPlaceShowsOnlyTheItemsThatApply)
{
    const QString boxes = writeOwnStencil(QStringLiteral("Boxes"));
    StencilBrowser *browser = showBrowserWith(boxes);
    ASSERT_TRUE(browser);
    // The new section's title has curly quotation marks around the stencil's name, while the title
    // for moving it to the Trash has straight ones. The expected texts keep that difference.
    const QString newSection = QStringLiteral("New Section in \u201cBoxes\u201d");
    {
        // The row of one of the user's stencils, the only one selected.
        QMenu menu;
        fillStencilMenu(menu, *browser, boxes);
        const QString items = itemsOf(menu);
        // The whole menu is compared as one text, so order, grouping and marks are all pinned.
        // Undo and redo are off because nothing has been changed yet. The marks show the starting
        // settings: default background, grid mode, medium previews and reversed order.
        EXPECT_EQ(items,
                  QStringLiteral("getStencilInfo | addObjectFromPasteboard | stencilUndo(off) stencilRedo(off) | newSection "
                                 "stencilBackground{backgroundDefault[x] backgroundMatchesCanvas} | Stencil Display Mode(off) "
                                 "viewModeGrid[x] viewModeList viewModeCanvas | addToFavorites addToRelatedStencils | renameStencil "
                                 "duplicateStencil moveToTrash openInNewPalette editAsDocument showInFileManager | viewOptions{"
                                 "Preview Size(off) Small Medium[x] Large | Search Results(off) Hide Duplicate Matching Objects[x] | "
                                 "reverseOrder[x] showNonPrinting}"))
            << items.toStdString();
        EXPECT_EQ(findItem(menu, QStringLiteral("newSection"))->text(), newSection);
        EXPECT_EQ(findItem(menu, QStringLiteral("moveToTrash"))->text(), QStringLiteral("Move \"Boxes\" to Trash"));
    }
    {
        // A section of it: renaming and deleting the section; the view options at the end.
        QMenu menu(browser);
        fillCanvasMenu(menu, *browser, boxes, nullptr);
        // Cutting at the first brace leaves the commands up to the name of the background submenu,
        // so the check does not depend on the submenu's choices.
        EXPECT_EQ(itemsOf(menu).section(QLatin1Char('{'), 0, 0),
                  QStringLiteral("addObjectFromPasteboard | stencilUndo(off) stencilRedo(off) | newSection renameSection "
                                 "deleteSection stencilBackground"));
    }
    {
        // One of its objects: the object commands, the stencil's in a submenu.
        StencilPaletteView *view = shownView(*browser);
        const GraphicPtr box = view->graphModel()->graphics().front();
        // The box is selected as well as passed to the filling. The passed graphic drives this
        // menu, whereas the More button has only the view's selection to go by.
        view->myViewModel()->currentSelection()->clearAndSelectGraphic(box);
        QMenu menu(browser);
        fillCanvasMenu(menu, *browser, boxes, box);
        const QString items = itemsOf(menu);
        EXPECT_TRUE(items.startsWith(QStringLiteral("getInfo | copyStencilObject addObjectFromPasteboard insertFromPasteboard "
                                                    "replaceWithPasteboard deleteStencilObject | stencilSubmenu{")))
            << items.toStdString();
        EXPECT_TRUE(items.contains(QStringLiteral("renameSection deleteSection")));
        // The More button offers the same while the object is selected.
        QMenu *more = moreMenu(*browser);
        ASSERT_TRUE(more);
        // Emitting the signal fills the menu without putting it on screen. It is emitted a second
        // time after the selection is cleared, which shows that the menu is filled anew and does
        // not keep the object's commands.
        emit more->aboutToShow();
        EXPECT_TRUE(itemsOf(*more).startsWith(QStringLiteral("getInfo | copyStencilObject"))) << itemsOf(*more).toStdString();
        view->myViewModel()->currentSelection()->clearSelection();
        emit more->aboutToShow();
        EXPECT_TRUE(itemsOf(*more).startsWith(QStringLiteral("getStencilInfo |"))) << "else the palette's commands";
    }

    // A stencil that comes with the application: nothing that would change it.
    {
        choose(*browser, builtIn);
        ASSERT_EQ(browser->dataView()->shownStencilURL(), builtIn);
        QMenu menu;
        fillStencilMenu(menu, *browser, builtIn);
        const QString items = itemsOf(menu);
        // Pasting, undo and redo are missing here, while adding a section is shown disabled. The
        // title below also drops the stencil's name in favour of a general one.
        EXPECT_TRUE(items.startsWith(QStringLiteral("getStencilInfo | newSection(off) stencilBackground{")))
            << items.toStdString();
        EXPECT_EQ(findItem(menu, QStringLiteral("newSection"))->text(), QStringLiteral("New Section in Stencil"));
        EXPECT_TRUE(items.contains(QStringLiteral("addToFavorites addToRelatedStencils | duplicateStencil openInNewPalette showInFileManager |")))
            << items.toStdString();
        // findItem sees hidden and disabled actions too, so these checks mean that the items were
        // not added at all.
        EXPECT_FALSE(findItem(menu, QStringLiteral("stencilUndo")));
        EXPECT_FALSE(findItem(menu, QStringLiteral("moveToTrash")));
        EXPECT_FALSE(findItem(menu, QStringLiteral("stencilBackground"))->isEnabled());
    }

    // Two stencils selected: no information and no section commands; the move counts them.
    const QString other = writeOwnStencil(QStringLiteral("Others"));
    // The second stencil is written after the window opened, so the library has to read the folder
    // again before the file can be selected as one of its stencils.
    StencilResourceManager::shared().reload();
    const std::shared_ptr<StencilViewDataSource> dataSource = browser->menuEnvironment().dataSource;
    dataSource->setSelectedStencils({StencilSelection(StencilDomain::local, boxes), StencilSelection(StencilDomain::local, other)});
    // With one of the two stencils among the favorites, adding applies to the other and removing
    // to this one. The menu is therefore expected to offer both.
    dataSource->setFavoriteStencils({boxes});
    {
        QMenu menu;
        StencilMenu::addPaletteActions(menu, browser->menuEnvironment(), {boxes, other});
        const QString items = itemsOf(menu);
        // None of the three display modes is marked, in contrast to the menu of a single stencil,
        // and the commands that need one stencil, such as duplicating, are left out.
        EXPECT_TRUE(items.startsWith(QStringLiteral("Stencil Display Mode(off) viewModeGrid viewModeList viewModeCanvas | "
                                                    "addToFavorites removeFromFavorites addToRelatedStencils | moveToTrash | viewOptions")))
            << items.toStdString();
        QAction *grid = findItem(menu, QStringLiteral("viewModeList"));
        grid->trigger();
        EXPECT_EQ(VFPreference::preferenceForKey(StencilMenu::StencilViewModeKey)->integerValue(), 0)
            << "without one stencil chosen there is no mode to change";
        findItem(menu, QStringLiteral("addToFavorites"))->trigger();
        // The favorites go from Boxes alone to Boxes and Others in that order: the missing one is
        // appended, and the one already there keeps its place.
        EXPECT_EQ(dataSource->favoriteStencils(), (QStringList{boxes, other})) << "the first is not doubled";
    }
}

// A stencil that comes with the application is never written: a right click on one of its
// sections offers renaming and deleting it disabled, like adding a section.
TEST_F(StencilMenusTest, TheSectionsOfAStencilThatCannotBeWrittenCannotBeRenamedOrDeleted)
{
    // Read before the window opens, so the last comparison also covers showing the stencil as a
    // canvas: that choice must not reach the installed file either.
    const QString original = savedText(builtIn);
    StencilBrowser *browser = showBrowserWith(builtIn);
    ASSERT_TRUE(browser);
    QMenu menu(browser);
    fillCanvasMenu(menu, *browser, builtIn, nullptr);
    EXPECT_EQ(itemsOf(menu).section(QLatin1Char('{'), 0, 0),
              QStringLiteral("newSection(off) renameSection(off) deleteSection(off) stencilBackground"));
    // Chosen anyway, neither asks nor opens the title for editing.
    for (const char *name : {"deleteSection", "renameSection"}) {
        QAction *item = findItem(menu, QString::fromLatin1(name));
        ASSERT_TRUE(item) << name;
        item->trigger();
    }
    settle();
    EXPECT_FALSE(shownConfirmation());
    // The editing state holds the canvas whose title is being edited. Null means no title field
    // was opened.
    EXPECT_FALSE(browser->editingState().model());
    EXPECT_EQ(savedText(builtIn), original);
}

// Deleting a symbol from the palette's symbols detaches its instances, which keep their look, and
// Edit > Undo brings back the symbol and its instances' link to it, as one step.
TEST_F(StencilMenusTest, DeletingASymbolDetachesItsInstancesAndOneUndoBringsBothBack)
{
    const QString boxes = writeOwnStencil(QStringLiteral("Boxes"));
    StencilBrowser *browser = showBrowserWith(boxes);
    ASSERT_TRUE(browser);
    auto *view = dynamic_cast<GraphicView *>(controller->tavloView());
    VTModel *canvas = controller->viewModel()->currentModel();
    ASSERT_TRUE(view && canvas);
    const VTColor red = VTColor::srgb(0.9, 0.1, 0.1);
    const GraphicPtr shape = ShapedGraphic::make(QRectF(40, 40, 80, 60));
    shape->setGraphicName(QStringLiteral("Badge"));
    shape->setFillStyle(FillStyleElement::defaultElement()->styleWithColor(red));
    // Added outside the undo history, since the test later counts the steps left after a single
    // undo.
    VFWithoutUndo(document->undoManager(), [&] { canvas->addGraphic(shape); });
    // The command works on the selection, so the shape has to be selected before it is performed.
    view->selection()->clearAndSelectGraphic(shape);
    ASSERT_TRUE(view->performCommand(EditingCommandIds::DuplicateAsReference));
    // Symbols live on a canvas of their own in the portfolio. After the command it holds the
    // master, and the drawing's canvas holds one instance that refers to it. The test keeps hold
    // of both objects to follow them through the deletion and back.
    VTModel *symbols = document->portfolio()->referenceGraphicsModel().get();
    ASSERT_TRUE(symbols);
    ASSERT_EQ(symbols->graphics().size(), 1u);
    const GraphicPtr master = symbols->graphics().front();
    ASSERT_EQ(master->referenceInstances().size(), 1u);
    const GraphicPtr instance = master->referenceInstances().front();
    ASSERT_EQ(instance->model(), canvas);
    // Noted while the instance is still linked to its symbol, to compare with after it has been
    // detached.
    const QRectF bounds = instance->geometricBounds();
    // The open group is closed first and the history emptied after that, so the duplication leaves
    // nothing behind. From here on, whatever can be undone comes from the deletion.
    document->undoManager()->closeAutomaticGroup();
    document->undoManager()->removeAllActions();

    // The symbols belong to the document and have no stencil file, so the selection is made with
    // the domain and no path.
    browser->menuEnvironment().dataSource->setSelectedStencils(
        {StencilSelection(StencilDomain::referenceObjects, std::nullopt)});
    // The grid is looked for again at each use: the palette may make its views anew meanwhile.
    const auto symbolGrid = [&]() -> StencilGridView * {
        // A grid counts only if it is visible and shows exactly the master. This passes over grids
        // that belong to other content or to views about to be replaced.
        for (StencilGridView *each : browser->dataView()->findChildren<StencilGridView *>())
            if (each->isVisible() && each->displayedGraphics() == GraphicList {master})
                return each;
        return nullptr;
    };
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return symbolGrid() != nullptr; }, 5000)) << "the palette shows the document's symbol";
    // The menu is shown in the palette's window once it is the active one: an activation still
    // on its way closes a menu as it opens, and the right click is then made again.
    symbolGrid()->window()->activateWindow();
    // The outcome of this wait is not asserted. If the window does not become active within two
    // seconds, the repeated clicks below still get their chance.
    AppTestSupport::waitUntil([&] {
        StencilGridView *grid = symbolGrid();
        return grid && QApplication::activeWindow() == grid->window();
    }, 2000);
    QString shown;
    // An empty text means that no menu was up when it was looked for, and the click is tried
    // again, at most five times. Once a menu has been read the loop ends, so the deletion is not
    // chosen twice.
    for (int attempt = 0; attempt < 5 && shown.isEmpty(); ++attempt) {
        settle();
        // Looked up anew in each round, because the events just run may have replaced the grid. A
        // pointer from the round before could be stale.
        StencilGridView *grid = symbolGrid();
        ASSERT_TRUE(grid) << "the palette shows the document's symbol";
        shown = rightClickChoosing(*grid, grid->cellRect(0).center(), QStringLiteral("deleteStencilObject"));
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("deleteStencilObject"))) << shown.toStdString();
    settle();
    QMessageBox *question = shownConfirmation();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text(), QStringLiteral("Delete \"Badge\"?"));
    EXPECT_EQ(question->informativeText(),
              QStringLiteral("Any instances of this symbol will be detached first. You can undo this with Edit > Undo."));
    ASSERT_TRUE(answerConfirmation(QStringLiteral("Delete Symbol")));
    // Closing the group makes the deletion a finished step of the history, so that it has its name
    // and can be undone as a whole.
    document->undoManager()->closeAutomaticGroup();

    EXPECT_TRUE(symbols->graphics().empty());
    // The same instance object is expected and not a copy in its place. Undo has to link this
    // object to the symbol again, and other parts of the drawing may refer to it.
    EXPECT_EQ(canvas->graphics(), GraphicList {instance}) << "the instance stays on its canvas";
    EXPECT_FALSE(instance->isReferenceInstance());
    EXPECT_FALSE(instance->referenceGraphic());
    EXPECT_EQ(instance->fillStyle()->color(), red) << "it keeps the look it had from the symbol";
    EXPECT_EQ(instance->geometricBounds(), bounds);

    // Undo, once: the step Edit > Undo names and takes back.
    UndoManager *undo = document->undoManager();
    ASSERT_TRUE(undo->canUndo());
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Delete Symbol"));
    ASSERT_TRUE(undo->undo());
    settle();
    EXPECT_EQ(symbols->graphics(), GraphicList {master});
    EXPECT_EQ(instance->referenceGraphic(), master);
    EXPECT_EQ(canvas->graphics(), GraphicList {instance});
    // The history was emptied just before the deletion, so nothing may be left after one undo. A
    // second step would mean that detaching the instance and removing the symbol were recorded
    // separately.
    EXPECT_FALSE(document->undoManager()->canUndo()) << "deleting was one step";
}

TEST_F(StencilMenusTest, SectionDeletePasteAndBackgroundAreUndoneExactlyAndSavedAfterEachStep)
{
    // Two sections, so that the stencil still has one to show after the first is deleted.
    const QString boxes = writeOwnStencil(QStringLiteral("Boxes"), 2);
    StencilBrowser *browser = showBrowserWith(boxes);
    ASSERT_TRUE(browser);
    ASSERT_TRUE(shownView(*browser));
    // Read after the canvas mode has been chosen, because the stencil keeps its display mode. A
    // text taken earlier could differ from the later ones for that reason alone.
    const QString original = savedText(boxes);
    ASSERT_FALSE(original.isEmpty());
    GraphDocument *stencil = loadedStencil(*browser->menuEnvironment().dataSource, boxes);
    ASSERT_TRUE(stencil);
    // Runs one command of the section's menu as a person would. The menu is filled anew each time,
    // because undo and redo depend on the history at that moment. A missing or disabled item gives
    // false, so asserting the result also proves that the command was on offer.
    const auto sectionMenuDo = [&](const QString &item) {
        QMenu menu(browser);
        fillCanvasMenu(menu, *browser, boxes, nullptr);
        QAction *action = findItem(menu, item);
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        settle();
        return true;
    };

    // Delete the section: asked first; cancelling leaves the stencil as it was.
    ASSERT_TRUE(sectionMenuDo(QStringLiteral("deleteSection")));
    QMessageBox *question = shownConfirmation();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text(), QStringLiteral("Delete Section \"Section 1\""));
    // The deletion is an undo step of the stencil, and the question says so.
    EXPECT_EQ(question->informativeText(),
              QStringLiteral("The stencil is saved at once. Undo in the stencil\u2019s menu brings the section back."));
    // A cancelled question must leave both the loaded stencil and the file as they were, so the
    // two are checked separately.
    EXPECT_TRUE(answerConfirmation(QStringLiteral("Cancel")));
    EXPECT_EQ(stencil->portfolio()->models().size(), 2u);
    EXPECT_EQ(savedText(boxes), original);
    ASSERT_TRUE(sectionMenuDo(QStringLiteral("deleteSection")));
    EXPECT_TRUE(answerConfirmation(QStringLiteral("Delete Section")));
    EXPECT_EQ(stencil->portfolio()->models().size(), 1u);
    const QString deleted = savedText(boxes);
    EXPECT_NE(deleted, original) << "saved at once";
    // The canvas that was on screen is gone, and the next menu needs a view. This makes sure that
    // the palette has moved on to the remaining section.
    ASSERT_TRUE(shownView(*browser));
    ASSERT_TRUE(sectionMenuDo(QStringLiteral("stencilUndo")));
    EXPECT_EQ(stencil->portfolio()->models().size(), 2u);
    EXPECT_EQ(savedText(boxes), original) << "undone exactly, and saved";
    // Undo, redo and undo again: the file goes original, deleted, original. Redo must give the
    // same text as the first deletion, and the last undo leaves the starting state for the steps
    // that follow.
    ASSERT_TRUE(sectionMenuDo(QStringLiteral("stencilRedo")));
    EXPECT_EQ(savedText(boxes), deleted);
    ASSERT_TRUE(sectionMenuDo(QStringLiteral("stencilUndo")));
    EXPECT_EQ(savedText(boxes), original);

    // Paste: the clipboard's box goes behind the others, saved; undone exactly.
    VTModel *canvas = shownView(*browser)->graphModel();
    // The box is copied from the section it is then pasted into, so the section goes from one
    // graphic to two and the undo brings it back to one.
    StencilPasteboardActions::copyStencilObject(canvas->graphics().front(), canvas);
    ASSERT_TRUE(sectionMenuDo(QStringLiteral("addObjectFromPasteboard")));
    EXPECT_EQ(canvas->graphics().size(), 2u);
    const QString pasted = savedText(boxes);
    EXPECT_NE(pasted, original);
    ASSERT_TRUE(sectionMenuDo(QStringLiteral("stencilUndo")));
    EXPECT_EQ(canvas->graphics().size(), 1u);
    EXPECT_EQ(savedText(boxes), original);

    // Background: the section takes the background of the canvas it is shown over; undone.
    ASSERT_TRUE(sectionMenuDo(QStringLiteral("backgroundMatchesCanvas")));
    // Matching the canvas shows in the model as a background fill that inherits its style. The
    // default background has a fill that does not, as the check after the undo confirms.
    EXPECT_TRUE(canvas->canvasBackgroundGraphic()->fillStyle()->inheritsStyle());
    {
        // The mark is set when a menu is filled, so a menu made before the command would still
        // show the old choice.
        QMenu menu(browser);
        fillCanvasMenu(menu, *browser, boxes, nullptr);
        EXPECT_TRUE(findItem(menu, QStringLiteral("backgroundMatchesCanvas"))->isChecked());
    }
    ASSERT_TRUE(sectionMenuDo(QStringLiteral("stencilUndo")));
    EXPECT_FALSE(canvas->canvasBackgroundGraphic()->fillStyle()->inheritsStyle());
    EXPECT_EQ(savedText(boxes), original);

    // A new section, saved; the text from the clipboard changes nothing.
    ASSERT_TRUE(sectionMenuDo(QStringLiteral("newSection")));
    // Two sections and the new one make three. The undo afterwards has to restore the file
    // exactly, not just the number of sections.
    EXPECT_EQ(stencil->portfolio()->models().size(), 3u);
    ASSERT_TRUE(sectionMenuDo(QStringLiteral("stencilUndo")));
    EXPECT_EQ(savedText(boxes), original);
    // Plain text replaces the copied graphic on the clipboard. The paste item is still on offer,
    // as the next line shows, but choosing it adds nothing and leaves the file unchanged.
    QGuiApplication::clipboard()->setText(QStringLiteral("words"));
    ASSERT_TRUE(sectionMenuDo(QStringLiteral("addObjectFromPasteboard")));
    EXPECT_EQ(canvas->graphics().size(), 1u);
    EXPECT_EQ(savedText(boxes), original);
}

TEST_F(StencilMenusTest, TheBackgroundChosenForAStencilIsKeptInItsFileAndShownAgainInANewWindow)
{
    const QString boxes = writeOwnStencil(QStringLiteral("Boxes"));
    StencilBrowser *browser = showBrowserWith(boxes);
    ASSERT_TRUE(browser);
    // The caller passes in the menu, because the action returned belongs to it and would be gone
    // if the menu were local to this function.
    const auto backgroundItem = [&](StencilBrowser &shown, const QString &name, QMenu &menu) {
        fillStencilMenu(menu, shown, boxes);
        return findItem(menu, name);
    };
    {
        QMenu menu(browser);
        QAction *match = backgroundItem(*browser, QStringLiteral("backgroundMatchesCanvas"), menu);
        ASSERT_TRUE(match && match->isEnabled());
        EXPECT_FALSE(match->isChecked());
        match->trigger();
        settle();
    }

    // The file read afresh has it.
    VTTavloDocument reread;
    Error error;
    ASSERT_TRUE(reread.readFromURL(boxes, DocumentTypes::Stencil, &error)) << error.toString().toStdString();
    ASSERT_FALSE(reread.portfolio()->models().empty());
    EXPECT_TRUE(reread.portfolio()->models().front()->canvasBackgroundGraphic()->fillStyle()->inheritsStyle());

    // So does a new window, which reads the stencil again.
    controller->window()->close();
    settle();
    StencilBrowser *again = showBrowserWith(boxes);
    ASSERT_TRUE(again);
    {
        QMenu menu(again);
        QAction *match = backgroundItem(*again, QStringLiteral("backgroundMatchesCanvas"), menu);
        ASSERT_TRUE(match);
        EXPECT_TRUE(match->isChecked());
        // Back to the default: the file goes back to what it was without the choice.
        backgroundItem(*again, QStringLiteral("backgroundDefault"), menu)->trigger();
        settle();
    }
    VTTavloDocument third;
    ASSERT_TRUE(third.readFromURL(boxes, DocumentTypes::Stencil, &error));
    EXPECT_FALSE(third.portfolio()->models().front()->canvasBackgroundGraphic()->fillStyle()->inheritsStyle());
    // Going back to the default takes the entry out of the file instead of writing a default
    // value, so a stencil with no choice of its own does not carry one.
    EXPECT_FALSE(savedText(boxes).contains(QStringLiteral("CanvasBackground")));
}

// "Match the Current Canvas" draws the stencil on the background of the canvas it is shown
// over; "Default" on its own again.
TEST_F(StencilMenusTest, AStencilThatMatchesTheCanvasIsDrawnOnTheCanvassBackground)
{
    const QString boxes = writeOwnStencil(QStringLiteral("Boxes"));
    StencilBrowser *browser = showBrowserWith(boxes);
    ASSERT_TRUE(browser);
    // The document's canvas takes a teal background from its theme.
    const VTColor teal = VTColor::srgb(0.0, 0.5, 0.5);
    // Builds a theme with a shape and a graphic for the background, and gives it to the document
    // outside its undo history. What makes the second graphic the background is the role in its
    // user data, so the entry has to be there before the theme is handed over.
    VFWithoutUndo(document->undoManager(), [&] {
        auto theme = std::make_shared<VTModel>();
        theme->addLayerAtIndex(0);
        theme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 0, 40, 20)), ThemeStyle::shape());
        const auto background = ShapedGraphic::make(QRectF(0, 60, 40, 20));
        PlistDictionary role;
        role.insert(VTModel::themeMetadataKey(), Plist(QStringLiteral("background")));
        background->setUserData(role);
        // The fill is made solid before it is coloured, so the canvas gets one even colour that a
        // single pixel can be compared with.
        background->setFillStyle(FillStyleElement::defaultElement()->styleWithFillType(VTFillType::Solid)->styleWithColor(teal));
        theme->addGraphic(background);
        document->portfolio()->setSharedTheme(theme);
    });
    settle();
    // Checks the setup first: if the canvas had not taken the theme's colour, the comparisons of
    // the stencil's tiles would mean nothing.
    ASSERT_EQ(document->portfolio()->models().front()->canvasColor().rgb(), teal.toQColor().rgb());
    // The corner of the first tile, clear of its thumbnail.
    const auto tileCorner = [&]() -> QColor {
        AppTestSupport::waitUntil([&] { return browser->dataView()->findChild<StencilGridView *>() != nullptr; }, 5000);
        settle();
        // Found after the events settle: the palette may make its views anew meanwhile.
        StencilGridView *grid = browser->dataView()->findChild<StencilGridView *>();
        // An invalid colour stands for a grid that is missing or empty. The test asserts that the
        // first reading is valid before it compares others with it.
        if (!grid || grid->displayedGraphics().empty())
            return {};
        // Four pixels in from the top left of the first cell. The grid is drawn into a picture at
        // each call, so the reading shows the current background and not an earlier one.
        return grid->grab().toImage().pixelColor(grid->cellRect(0).topLeft() + QPoint(4, 4));
    };
    // Inside this test the name stands for choosing a menu item; the fixture's function of the
    // same name selects a stencil. A failed assertion in here leaves this function alone, and the
    // test goes on to its next line.
    const auto choose = [&](const QString &item) {
        QMenu menu(browser);
        fillStencilMenu(menu, *browser, boxes);
        QAction *action = findItem(menu, item);
        ASSERT_TRUE(action && action->isEnabled()) << item.toStdString();
        action->trigger();
        settle();
    };
    const QColor own = tileCorner();
    ASSERT_TRUE(own.isValid());
    // The stencil's own background must differ from teal, or the later match could not be told
    // from no change at all.
    ASSERT_NE(own.rgb(), teal.toQColor().rgb());

    choose(QStringLiteral("backgroundMatchesCanvas"));
    const QColor matched = tileCorner();
    // Teal is (0.0, 0.5, 0.5), and 0.5 x 255 = 127.5, so green and blue are expected near 128 and
    // red near 0. The margin of 2 allows for rounding while drawing.
    EXPECT_NEAR(matched.red(), 0, 2) << qPrintable(matched.name());
    EXPECT_NEAR(matched.green(), 128, 2) << qPrintable(matched.name());
    EXPECT_NEAR(matched.blue(), 128, 2) << qPrintable(matched.name());

    choose(QStringLiteral("backgroundDefault"));
    EXPECT_EQ(tileCorner().rgb(), own.rgb());
}

TEST_F(StencilMenusTest, TheToolbarsNewSectionGoesInAtThePlaceOfTheSectionShown)
{
    const QString boxes = writeOwnStencil(QStringLiteral("Boxes"), 3);
    StencilBrowser *browser = showBrowserWith(boxes);
    ASSERT_TRUE(browser);
    GraphDocument *stencil = loadedStencil(*browser->menuEnvironment().dataSource, boxes);
    ASSERT_TRUE(stencil);
    // Index 1 makes "Section 2" the current section. The new one is expected at that index, with
    // "Section 2" and "Section 3" moving to 2 and 3.
    stencil->setCurrentModelIndex(1);
    QMenu *plus = browser->toolbar()->plusButton()->menu();
    ASSERT_TRUE(plus);
    // The signal is emitted by hand because the menu is not put on screen here, and its items and
    // their enabled state are settled as it is about to show.
    emit plus->aboutToShow();
    QAction *section = findItem(*plus, QStringLiteral("newStencilSection"));
    ASSERT_TRUE(section && section->isEnabled());
    section->trigger();
    settle();
    // Looked up again after the command, since the loaded document may have been replaced while
    // the events ran.
    stencil = loadedStencil(*browser->menuEnvironment().dataSource, boxes);
    ASSERT_TRUE(stencil);
    QStringList titles;
    for (const VTModelPtr &canvas : stencil->portfolio()->models())
        titles << canvas->sheetTitle();
    ASSERT_EQ(titles.size(), 4) << titles.join('|').toStdString();
    EXPECT_EQ(titles[0], QStringLiteral("Section 1"));
    // The new section stands at index 1 and its title is left open here. Checking the neighbours
    // on both sides fixes its place all the same.
    EXPECT_EQ(titles.mid(2), (QStringList{QStringLiteral("Section 2"), QStringLiteral("Section 3")})) << titles.join('|').toStdString();
    VTTavloDocument reread;
    Error error;
    ASSERT_TRUE(reread.readFromURL(boxes, DocumentTypes::Stencil, &error));
    EXPECT_EQ(reread.portfolio()->models().size(), 4u) << "saved at once";
}

TEST_F(StencilMenusTest, AStencilOpensInANewPaletteAndAsADocumentFromItsMenu)
{
    // The application opens single stencils for the document window in front.
    TavloAppDelegate application(documents);
    application.hooks().frontWindowController = [this] { return InspectorsMenu::frontController(windows); };
    const QString boxes = writeOwnStencil(QStringLiteral("Boxes"));
    StencilBrowser *browser = showBrowserWith(boxes);
    ASSERT_TRUE(browser);
    // Built from the file's address and the full display mode. The same value is used before and
    // after the command, so both questions are about the same palette window.
    const Palette palette(QUrl::fromLocalFile(boxes), DisplayMode::full);
    // The palette must not be up yet, or the later check would pass without the command having
    // done anything.
    EXPECT_NE(PaletteWindowOpening::displayState(*controller, palette), PaletteWindowOpening::PaletteDisplayState::shown);
    {
        QMenu menu(browser);
        fillStencilMenu(menu, *browser, boxes);
        QAction *open = findItem(menu, QStringLiteral("openInNewPalette"));
        ASSERT_TRUE(open);
        open->trigger();
        settle();
    }
    EXPECT_EQ(PaletteWindowOpening::displayState(*controller, palette), PaletteWindowOpening::PaletteDisplayState::shown);
    {
        QMenu menu(browser);
        fillStencilMenu(menu, *browser, boxes);
        EXPECT_FALSE(findItem(menu, QStringLiteral("openInNewPalette"))) << "not offered while its palette shows";
        QAction *edit = findItem(menu, QStringLiteral("editAsDocument"));
        ASSERT_TRUE(edit);
        edit->trigger();
        settle();
    }
    // The stencil is expected in the shared document controller, not in the fixture's. That one
    // outlives the test, so the document is closed again below to keep it out of the tests that
    // follow.
    VTDocumentController &shared = VTDocumentController::shared();
    const VTDocumentController::DocumentPtr opened = shared.documentForURL(boxes);
    ASSERT_TRUE(opened) << "the stencil file is open as a document";
    shared.closeDocument(opened);
}

TEST_F(StencilMenusTest, DisplayOptionsWriteTheirSettingsAtOnce)
{
    const QString boxes = writeOwnStencil(QStringLiteral("Boxes"));
    StencilBrowser *browser = showBrowserWith(boxes);
    ASSERT_TRUE(browser);
    // Sizes: what is chosen is stored as the palette's sizes; mini marks none.
    const std::pair<PaletteControlSize, int> stored[] = {{PaletteControlSize::mini, 1},
                                                         {PaletteControlSize::small, 1},
                                                         {PaletteControlSize::regular, 2},
                                                         {PaletteControlSize::large, 3}};
    // Mini and small are stored as the same number, 1, so the stored value alone cannot tell them
    // apart.
    for (const auto &[size, value] : stored)
        EXPECT_EQ(StencilDisplayControls::storedImageSize(size), value);
    // Gives the view options out of a freshly filled menu. The caller owns the outer menu and must
    // keep it while using the submenu.
    const auto viewOptions = [&](QMenu &menu) {
        fillStencilMenu(menu, *browser, boxes);
        return findItem(menu, QStringLiteral("viewOptions"))->menu();
    };
    {
        QMenu menu;
        findItem(*viewOptions(menu), QStringLiteral("Large"))->trigger();
        settle();
        // The size is read from the shared palette constants and not from the menu, which shows
        // that the choice has reached the place where palettes look for it.
        EXPECT_EQ(PaletteConstants::shared().stencilImageSizeFromPreferences.get(), PaletteControlSize::large);
    }
    // The list view's lines appear with the list mode; turning one off writes it alone.
    {
        QMenu menu;
        fillStencilMenu(menu, *browser, boxes);
        findItem(menu, QStringLiteral("viewModeList"))->trigger();
        EXPECT_EQ(browser->menuEnvironment().dataSource->stencilViewMode(), VTStencilViewMode::list);
    }
    {
        QMenu menu;
        QMenu *options = viewOptions(menu);
        EXPECT_TRUE(itemsOf(*options).startsWith(QStringLiteral("Metadata(off) Object Name[x] Dimensions[x] Notes[x] Custom Data[x] |")))
            << itemsOf(*options).toStdString();
        EXPECT_TRUE(findItem(menu, QStringLiteral("viewModeList"))->isChecked());
        findItem(*options, QStringLiteral("Notes"))->trigger();
        // Both settings are read with true as the default. The false for the notes therefore comes
        // from the menu, and the true for the name shows that it was left alone.
        EXPECT_FALSE(ObservablePreference<bool>::observable(StencilDisplayControls::ShowNotesKey, true)->value());
        EXPECT_TRUE(ObservablePreference<bool>::observable(StencilDisplayControls::ShowNameKey, true)->value());
        QAction *hide = findItem(*options, QStringLiteral("Hide Duplicate Matching Objects"));
        hide->trigger();
        EXPECT_TRUE(hide->isChecked()) << "always on";
    }
    // The document's reference objects have no canvas mode and no non-printing layers.
    browser->menuEnvironment().dataSource->setSelectedStencils({StencilSelection(StencilDomain::referenceObjects, std::nullopt)});
    {
        QMenu menu;
        // Reference objects have no file, so the list of paths is empty and the menu depends on
        // the selected domain.
        StencilMenu::addPaletteActions(menu, browser->menuEnvironment(), {});
        EXPECT_FALSE(findItem(menu, QStringLiteral("viewModeCanvas")));
        EXPECT_FALSE(findItem(menu, QStringLiteral("showNonPrinting")));
        EXPECT_TRUE(findItem(menu, QStringLiteral("viewModeGrid"))->isChecked());
        findItem(menu, QStringLiteral("viewModeList"))->trigger();
        // The mode of the reference objects has a preference key of its own, and the list is
        // stored there as 1. Choosing it must not be confused with the mode of a stencil file,
        // which is read from the data source above.
        EXPECT_EQ(VFPreference::preferenceForKey(StencilMenu::ReferenceObjectsViewModeKey)->integerValue(), 1);
    }
}

TEST_F(StencilMenusTest, DuplicatingTrashingAndMakingStencilsAndGroups)
{
    const QString boxes = writeOwnStencil(QStringLiteral("Shapes"));
    // Free names: the base is never read again.
    EXPECT_EQ(QFileInfo(StencilFileActions::duplicateDestination(boxes)).fileName(), QStringLiteral("Shapes-1.tstencil"));
    // Takes the name "Shapes-1", so the next free name for a copy of "Shapes" is "Shapes-2". A
    // copy of "Shapes-1" becomes "Shapes-1-1": the number at the end is treated as part of the
    // name and is not counted up.
    QFile(boxes).copy(QFileInfo(boxes).dir().filePath(QStringLiteral("Shapes-1.tstencil")));
    EXPECT_EQ(QFileInfo(StencilFileActions::duplicateDestination(boxes)).fileName(), QStringLiteral("Shapes-2.tstencil"));
    EXPECT_EQ(QFileInfo(StencilFileActions::duplicateDestination(QFileInfo(boxes).dir().filePath(QStringLiteral("Shapes-1.tstencil"))))
                  .fileName(),
              QStringLiteral("Shapes-1-1.tstencil"));
    // A stencil that comes with the application is duplicated into the user's folder.
    EXPECT_EQ(StencilFileActions::duplicateDestination(builtIn),
              QDir(ResourceFolders::stencilsURL()).filePath(QStringLiteral("Shipped.tstencil")));

    StencilBrowser *browser = showBrowserWith(boxes);
    ASSERT_TRUE(browser);
    {
        QMenu menu;
        fillStencilMenu(menu, *browser, boxes);
        findItem(menu, QStringLiteral("duplicateStencil"))->trigger();
        settle();
    }
    // "Shapes-1" was made by hand above, so the menu's copy has to be "Shapes-2".
    const QString copy = QFileInfo(boxes).dir().filePath(QStringLiteral("Shapes-2.tstencil"));
    EXPECT_TRUE(QFileInfo::exists(copy));
    const std::shared_ptr<StencilViewDataSource> dataSource = browser->menuEnvironment().dataSource;
    ASSERT_EQ(dataSource->selectedStencils().size(), 1u);
    EXPECT_EQ(dataSource->selectedStencils().front().url(), copy) << "the copy is the stencil chosen";

    // The move to the Trash asks first, then takes the selected stencils and clears the choice.
    {
        QMenu menu;
        fillStencilMenu(menu, *browser, copy);
        findItem(menu, QStringLiteral("moveToTrash"))->trigger();
    }
    QMessageBox *question = shownConfirmation();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text(), QStringLiteral("Move \"Shapes-2\" to Trash?"));
    // The first question is cancelled to show that the file stays. The menu is then filled and
    // triggered a second time for the real move.
    EXPECT_TRUE(answerConfirmation(QStringLiteral("Cancel")));
    EXPECT_TRUE(QFileInfo::exists(copy));
    {
        QMenu menu;
        fillStencilMenu(menu, *browser, copy);
        findItem(menu, QStringLiteral("moveToTrash"))->trigger();
    }
    // Both outcomes are accepted, because whether a file can go to the Trash depends on the
    // machine. Where the move succeeds the selection must be empty, as it would otherwise name a
    // stencil that is gone.
    if (answerConfirmation(QStringLiteral("Move to Trash")) && !QFileInfo::exists(copy)) {
        settle();
        EXPECT_TRUE(dataSource->selectedStencils().empty());
    } else {
        // No trash on this machine: the file stays and the problem is shown.
        EXPECT_TRUE(QFileInfo::exists(copy));
    }

    // A group's menu moves the group, not the stencils selected elsewhere.
    const QString group = QDir(ResourceFolders::stencilsURL()).filePath(QStringLiteral("Basics"));
    QDir().mkpath(group);
    writeBoxStencil(group, QStringLiteral("Inside"), 1);
    const QString more = writeOwnStencil(QStringLiteral("More"));
    // Two stencils are selected while the command is used on the group. A move that went by the
    // selection would take these two, which the checks after the answer would notice.
    dataSource->setSelectedStencils({StencilSelection(StencilDomain::local, boxes), StencilSelection(StencilDomain::local, more)});
    {
        QMenu menu;
        StencilMenu::addFileCommands(menu, browser->menuEnvironment(), group);
        // A group gets fewer commands than a stencil: duplicating it and editing it as a document
        // are not offered.
        EXPECT_EQ(itemsOf(menu), QStringLiteral("renameStencil moveToTrash openInNewPalette showInFileManager"))
            << itemsOf(menu).toStdString();
        EXPECT_EQ(findItem(menu, QStringLiteral("renameStencil"))->text(), QStringLiteral("Rename Group"));
        EXPECT_EQ(findItem(menu, QStringLiteral("moveToTrash"))->text(), QStringLiteral("Move \"Basics\" to Trash"));
        findItem(menu, QStringLiteral("moveToTrash"))->trigger();
    }
    if (answerConfirmation(QStringLiteral("Move to Trash")) && !QFileInfo::exists(group))
        EXPECT_TRUE(QFileInfo::exists(boxes) && QFileInfo::exists(more)) << "the stencils selected stay";
    else
        EXPECT_TRUE(QFileInfo::exists(boxes) && QFileInfo::exists(more));

    // New stencils come from the installed template under free names; a group holds one.
    QString asked;
    // A copy of the browser's environment, in which the two requests to rename a new item are
    // replaced by functions that note the path. The prefix "group:" tells which of the two was
    // asked for.
    StencilMenuEnvironment env = browser->menuEnvironment();
    env.scrollToAndRenameStencil = [&asked](const QString &path) { asked = path; };
    env.scrollToAndRenameGroup = [&asked](const QString &path) { asked = QStringLiteral("group:") + path; };
    QMenu menu;
    StencilMenu::addGroupActions(menu, env, std::nullopt, false);
    EXPECT_EQ(itemsOf(menu), QStringLiteral("newStencil newStencilGroup"));
    findItem(menu, QStringLiteral("newStencil"))->trigger();
    // Chosen twice from the same menu, to make the second stencil find the name of the first
    // already taken.
    findItem(menu, QStringLiteral("newStencil"))->trigger();
    const QDir stencils(ResourceFolders::stencilsURL());
    EXPECT_TRUE(stencils.exists(QStringLiteral("Empty Stencil.tstencil")));
    EXPECT_TRUE(stencils.exists(QStringLiteral("Empty Stencil 2.tstencil"))) << "never over the first";
    // The note holds the latest request, so it must be the second stencil's path and not the
    // first's.
    EXPECT_EQ(asked, stencils.filePath(QStringLiteral("Empty Stencil 2.tstencil")));
    findItem(menu, QStringLiteral("newStencilGroup"))->trigger();
    EXPECT_EQ(asked, QStringLiteral("group:") + stencils.filePath(QStringLiteral("Group"))) << "the group is named, not its stencil";
    // The new group is not left empty: it holds a stencil made from the template under the same
    // default name. The name is free inside the new folder although it is taken outside.
    EXPECT_TRUE(QFileInfo::exists(stencils.filePath(QStringLiteral("Group/Empty Stencil.tstencil"))));
    QMenu disabled;
    StencilMenu::addGroupActions(disabled, env, boxes, true);
    EXPECT_EQ(itemsOf(disabled), QStringLiteral("newStencil newStencilGroup(off)"));
    // Chosen beside a stencil that comes with the application, the new one goes among the user's.
    QMenu besideBuiltIn;
    StencilMenu::addGroupActions(besideBuiltIn, env, builtIn, false);
    // Emptied first, so that a path noted by the earlier commands cannot pass for this one.
    asked.clear();
    findItem(besideBuiltIn, QStringLiteral("newStencil"))->trigger();
    EXPECT_EQ(QFileInfo(asked).absolutePath(), QFileInfo(ResourceFolders::stencilsURL()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo::exists(asked));
}

TEST_F(StencilMenusTest, MovingStencilsToTheTrashTriesEachAndNamesTheOnesThatStayed)
{
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    // On desktops that follow the freedesktop rules the Trash lies under this folder. Pointing it
    // into the sandbox keeps the test away from the person's own Trash; the value from before is
    // put back at the end.
    qputenv("XDG_DATA_HOME", sandbox.path(QStringLiteral("data")).toUtf8());
    // This file is never written, so moving it has to fail. It comes first in the list to show
    // that a failure does not stop the stencils after it.
    const QString gone = QDir(ResourceFolders::stencilsURL()).filePath(QStringLiteral("Gone.tstencil"));
    const QString kept = writeOwnStencil(QStringLiteral("Kept"));
    Error error;
    // The result is false as soon as one stencil stayed, although the other was moved. The caller
    // has to read the error to learn which, and it names just the missing one.
    EXPECT_FALSE(StencilFileActions::moveToTrash({gone, kept}, &error));
    EXPECT_FALSE(QFileInfo::exists(kept)) << "the later stencil still went";
    EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("Gone"))) << error.localizedDescription().toStdString();
    EXPECT_FALSE(error.localizedDescription().contains(QStringLiteral("Kept")));
    qputenv("XDG_DATA_HOME", dataHome);
}

// A stencil kept as a folder is duplicated with everything in it; one that went away meanwhile
// is not, the problem is named and no half copy stays.
TEST_F(StencilMenusTest, AStencilFolderIsDuplicatedWholeAndAVanishedOneLeavesNothingBehind)
{
    const QDir stencils(ResourceFolders::stencilsURL());
    const QString package = stencils.filePath(QStringLiteral("Crate.tstencil"));
    ASSERT_TRUE(QDir().mkpath(package + QStringLiteral("/images")));
    // Each file's content is its own relative name, so the copied picture can be recognised by
    // what it holds. One file lies at the top and one in a subfolder, to cover the nested part.
    for (const QString &name : {QStringLiteral("data.plist"), QStringLiteral("images/image1.png")}) {
        QFile file(QDir(package).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name.toUtf8());
    }
    Error error;
    const QString copy = StencilFileActions::duplicateStencil(package, &error);
    EXPECT_EQ(copy, stencils.filePath(QStringLiteral("Crate-1.tstencil")));
    QFile image(QDir(copy).filePath(QStringLiteral("images/image1.png")));
    ASSERT_TRUE(image.open(QIODevice::ReadOnly));
    EXPECT_EQ(image.readAll(), QByteArray("images/image1.png"));

    ASSERT_TRUE(QDir(package).removeRecursively());
    // Failure is an empty path together with the error. The same error object served the
    // successful call before, so the text checked next comes from this attempt.
    EXPECT_TRUE(StencilFileActions::duplicateStencil(package, &error).isEmpty());
    EXPECT_EQ(error.localizedDescription(), QStringLiteral("The stencil \"Crate\" could not be duplicated."));
    // Hidden entries are listed as well, so a partial copy under a temporary hidden name starting
    // with "Crate" would show up too. The one entry left is the copy made while the stencil still
    // existed.
    EXPECT_EQ(stencils.entryList({QStringLiteral("Crate*")}, QDir::AllEntries | QDir::Hidden), QStringList {QStringLiteral("Crate-1.tstencil")});
    EXPECT_TRUE(QFileInfo::exists(copy)) << "the first copy is left alone";
}

TEST_F(StencilMenusTest, GraphicsDroppedOnAStencilAreReorderedMovedOrCopiedInAndUndoneExactly)
{
    const QString boxes = writeOwnStencil(QStringLiteral("Boxes"), 2);
    StencilBrowser *browser = showBrowserWith(boxes);
    ASSERT_TRUE(browser);
    const std::shared_ptr<StencilViewDataSource> dataSource = browser->menuEnvironment().dataSource;
    GraphDocument *stencil = loadedStencil(*dataSource, boxes);
    VTModel *first = stencil->portfolio()->models()[0].get();
    VTModel *second = stencil->portfolio()->models()[1].get();
    // The first section now has two graphics and the second has one. The box is added outside the
    // history, so that each undo below takes back a drop and not this preparation.
    VFWithoutUndo(stencil->undoManager(), [&] { first->addGraphic(ShapedGraphic::make(QRectF(100, 10, 40, 40))); });
    // The added box is so far in memory alone. It is saved before the reference text is read, or
    // the first undo would write it too and the file would seem changed.
    ASSERT_TRUE(StencilTargets::save(*StencilTargets::find(dataSource.get(), boxes), nullptr));
    const QString original = savedText(boxes);
    // Packs the graphics the way a drag from the sidebar does and drops them at the given index of
    // a section. No place is given for an error, so the result is all that a caller learns.
    const auto drop = [&](const GraphicList &graphics, VTModel &onto, int index) {
        std::unique_ptr<QMimeData> data(SidebarDragPayload::graphicsItemProvider(graphics));
        return StencilGraphicDrop::dropGraphic(dataSource.get(), boxes, *data, onto, index, nullptr);
    };
    // True asks for undo, as opposed to redo. It runs on the stencil's own history, not on that of
    // the drawing in the window.
    const auto undo = [&] { return StencilUndoActions::perform(dataSource.get(), boxes, true, nullptr); };

    // Within its section: to exactly the place dropped on.
    const GraphicPtr front = first->graphics().front();
    const GraphicPtr back = first->graphics().back();
    ASSERT_TRUE(drop({back}, *first, 0));
    // The order goes from front, back to back, front. The undo has to restore both the order in
    // memory and the text of the file.
    EXPECT_EQ(first->graphics().front(), back);
    EXPECT_NE(savedText(boxes), original) << "saved at once";
    ASSERT_TRUE(undo());
    EXPECT_EQ(first->graphics().front(), front);
    EXPECT_EQ(savedText(boxes), original) << "undone exactly, and saved";

    // From another section: moved, so it is there once.
    ASSERT_TRUE(drop({front}, *second, 0));
    // The first section goes from two graphics to one and the second from one to two, so the total
    // stays at three. A copy would have left the first section at two.
    EXPECT_EQ(first->graphics().size(), 1u);
    EXPECT_EQ(second->graphics().size(), 2u);
    ASSERT_TRUE(undo());
    EXPECT_EQ(savedText(boxes), original);

    // From a document: copied in, the document keeps its own.
    VTTavloDocument drawing;
    VTModel *page = nullptr;
    VFWithoutUndo(drawing.undoManager(), [&] {
        page = drawing.portfolio()->addModel();
        page->addGraphic(ShapedGraphic::make(QRectF(0, 0, 20, 20)));
    });
    ASSERT_TRUE(drop(page->graphics(), *second, 0));
    // The second section goes from one to two while the page keeps its one, in contrast to the
    // drop between two sections of the same stencil.
    EXPECT_EQ(second->graphics().size(), 2u);
    EXPECT_EQ(page->graphics().size(), 1u);
    ASSERT_TRUE(undo());
    EXPECT_EQ(savedText(boxes), original);

    // What is no graphics, and a stencil that comes with the application, take nothing.
    QMimeData text;
    text.setText(QStringLiteral("words"));
    EXPECT_FALSE(StencilGraphicDrop::dropGraphic(dataSource.get(), boxes, text, *second, 0, nullptr));
    choose(*browser, builtIn);
    std::unique_ptr<QMimeData> data(SidebarDragPayload::graphicsItemProvider(page->graphics()));
    // Asking beforehand and dropping are tested apart: the drop has to refuse by itself, even when
    // nobody has asked whether it may happen.
    EXPECT_FALSE(StencilGraphicDrop::canDrop(dataSource.get(), builtIn, *data));
    const std::optional<StencilTarget> shipped = StencilTargets::find(dataSource.get(), builtIn);
    ASSERT_TRUE(shipped);
    const QString shippedText = savedText(builtIn);
    EXPECT_FALSE(StencilGraphicDrop::dropGraphic(dataSource.get(), builtIn, *data, *shipped->canvas, 0, nullptr));
    EXPECT_EQ(shipped->canvas->graphics().size(), 1u);
    EXPECT_EQ(savedText(builtIn), shippedText);
    EXPECT_EQ(savedText(boxes), original);
}

TEST_F(StencilMenusTest, ADocumentsRelatedStencilsAreFoundByPathOrNameAndKeptInTheDocument)
{
    const QString boxes = writeOwnStencil(QStringLiteral("Boxes"));
    const QString lines = writeOwnStencil(QStringLiteral("Lines"));
    StencilResourceManager::shared().reload();
    DocumentStencils::LibraryNames names;
    // Four entries give two results. Boxes is found at its path. Lines is not at the given path,
    // but the library has a file of that name. The entry in lower case matches no name, and Gone
    // is nowhere.
    const QStringList resolved = DocumentStencils::resolve(
        {boxes, QStringLiteral("/elsewhere/Lines.tstencil"), QStringLiteral("/elsewhere/lines.tstencil"),
         QStringLiteral("/elsewhere/Gone.tstencil")},
        names, StencilResourceManager::shared());
    EXPECT_EQ(resolved, (QStringList{boxes, lines})) << "a moved file by its name; letter case counts; the lost left out";

    // Kept in the document file, as a change that can be undone.
    const QString path = sandbox.path(QStringLiteral("Drawing.tavlo"));
    {
        VTTavloDocument drawing;
        VFWithoutUndo(drawing.undoManager(), [&] { drawing.portfolio()->addModel(); });
        // Set outside VFWithoutUndo on purpose, since the next line expects it to be a step that
        // can be undone.
        drawing.portfolio()->setDocumentStencils({boxes, lines});
        EXPECT_TRUE(drawing.undoManager()->canUndo());
        Error error;
        ASSERT_TRUE(drawing.writeSafelyToURL(path, {}, SaveOperation::Save, &error)) << error.toString().toStdString();
    }
    Error error;
    // Read by way of the general document type, with the type taken from the file itself, so the
    // list has to be stored in the file and not just kept by the object that wrote it. That one
    // has already gone out of scope.
    auto read = GraphDocument::documentWithContentsOfURL(path, VFUTIForFileURLPreferringNative(path), &error);
    ASSERT_TRUE(read) << error.toString().toStdString();
    EXPECT_EQ(read->portfolio()->documentStencils(), (QStringList{boxes, lines}));
    EXPECT_EQ(DocumentStencils::read(*read->portfolio()), (QStringList{boxes, lines}));

    // The menu files stencils into the front document's list, and out again.
    auto front = std::make_shared<VTTavloDocument>();
    VFWithoutUndo(front->undoManager(), [&] { front->portfolio()->addModel(); });
    // The related stencils are those of the front document of the shared controller, so the
    // document is added there before the menu is filled. It is closed at the end, as the
    // controller outlives the test.
    VTDocumentController::shared().addDocument(front);
    StencilMenuEnvironment env;
    // There is no window behind this data source. The membership commands must manage with the
    // paths they are given and the front document.
    env.dataSource = std::make_shared<StencilViewDataSource>(nullptr, nullptr, nullptr);
    {
        QMenu menu;
        StencilMenu::addMembershipSection(menu, env, {boxes}, nullptr);
        EXPECT_EQ(itemsOf(menu), QStringLiteral("addToFavorites addToRelatedStencils"));
        findItem(menu, QStringLiteral("addToRelatedStencils"))->trigger();
    }
    EXPECT_EQ(front->portfolio()->documentStencils(), QStringList{boxes});
    {
        QMenu menu;
        // A new menu for the same stencil, now that it is in the list: the item for adding has
        // given way to the one for removing, next to the command that shows where the stencil
        // lies.
        StencilMenu::addMembershipSection(menu, env, {boxes}, nullptr);
        EXPECT_EQ(itemsOf(menu), QStringLiteral("addToFavorites removeFromRelatedStencils showInOriginalLocation"))
            << "a related stencil's place can be shown";
        findItem(menu, QStringLiteral("removeFromRelatedStencils"))->trigger();
    }
    EXPECT_TRUE(front->portfolio()->documentStencils().isEmpty());
    // The data source is invalidated while the document it could refer to is still open.
    env.dataSource->invalidate();
    VTDocumentController::shared().closeDocument(front);
}

TEST_F(StencilMenusTest, ARightClickOnTheStencilShowsItsMenuAndGraphicsDropOnIt)
{
    const QString boxes = writeOwnStencil(QStringLiteral("Boxes"));
    StencilPaletteView *view = showCanvasOf(boxes);
    ASSERT_TRUE(view);
    // Takes a point of the document and answers the items of the menu without choosing any. As in
    // the fixture's version, the look is planned first, because the menu holds up the event that
    // opens it.
    const auto rightClick = [&](const QPointF &documentPoint) {
        QString shown;
        QTimer::singleShot(50, [&shown] {
            if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                shown = itemsOf(*popup);
                popup->close();
            }
        });
        const QPoint at = view->documentToView(documentPoint).toPoint();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
        QApplication::sendEvent(view, &event);
        return shown;
    };
    // The box reaches from (10, 10) to (90, 70), so (50, 40) is its centre and (5, 5) lies outside
    // it.
    EXPECT_TRUE(rightClick(QPointF(50, 40)).startsWith(QStringLiteral("getInfo | copyStencilObject"))) << "on the box";
    // The right click itself has selected the box. That selection is cleared before the second
    // click, so that the menu beside the box is not influenced by it.
    EXPECT_EQ(view->myViewModel()->currentSelection()->selectedGraphics().size(), 1u) << "the box is picked";
    view->myViewModel()->currentSelection()->clearSelection();
    EXPECT_TRUE(rightClick(QPointF(5, 5)).startsWith(QStringLiteral("addObjectFromPasteboard |"))) << "beside it: the section";

    // Dropped on the view: taken into the stencil; words are not.
    VTTavloDocument drawing;
    VTModel *page = nullptr;
    VFWithoutUndo(drawing.undoManager(), [&] {
        page = drawing.portfolio()->addModel();
        page->addGraphic(ShapedGraphic::make(QRectF(0, 0, 20, 20)));
    });
    QMimeData words;
    words.setText(QStringLiteral("words"));
    // The drag is played by sending its events by hand, once with text and once with graphics. The
    // text has to be refused at the start, before any drop.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &words, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    EXPECT_FALSE(enter.isAccepted());
    std::unique_ptr<QMimeData> data(SidebarDragPayload::graphicsItemProvider(page->graphics()));
    EXPECT_TRUE(view->acceptDrops());
    QDragEnterEvent graphics(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &graphics);
    EXPECT_TRUE(graphics.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The box that was there and the dropped one. The drop went straight into the canvas that the
    // palette shows.
    EXPECT_EQ(view->graphModel()->graphics().size(), 2u);
}

// Beside the objects of a stencil shown as a canvas, the menu ends with the view's own two
// commands: an untitled, editable copy of the stencil, and a new stencil from the template,
// each in a document window of its own.
TEST_F(StencilMenusTest, TheCanvasMenuBesideTheObjectsOpensAnEditableCopyOfTheStencilOrANewOne)
{
    // The stencil documents are the application's.
    TavloAppDelegate application(documents);
    const QString boxes = writeOwnStencil(QStringLiteral("Boxes"));
    StencilPaletteView *view = showCanvasOf(boxes);
    ASSERT_TRUE(view);
    // As shown: the stencil keeps its display mode.
    const QString original = savedText(boxes);
    // The one document that a right click beside the box opened, with the window that holds it.
    const auto madeBy = [&](const QString &item) -> std::pair<VTDocumentController::DocumentPtr, QString> {
        // The list from before the click is the basis for finding what the command opened, so
        // documents that were already open do not count.
        const std::vector<VTDocumentController::DocumentPtr> before = documents.documents();
        const QPoint beside = view->documentToView(QPointF(5, 5)).toPoint();
        // Makes sure that the point is really beside the graphics after the conversion to whole
        // pixels; on the box a different menu would come up.
        EXPECT_FALSE(view->graphicUnderPoint(view->viewToDocument(QPointF(beside))));
        const QString shown = rightClickChoosing(*view, beside, item);
        settle();
        std::vector<VTDocumentController::DocumentPtr> made;
        for (const VTDocumentController::DocumentPtr &each : documents.documents())
            if (std::find(before.begin(), before.end(), each) == before.end())
                made.push_back(each);
        // The document is null both when nothing was opened and when more than one was, so the
        // caller's assertion covers both cases.
        return {made.size() == 1 ? made.front() : nullptr, shown};
    };
    const auto heldInAWindow = [&](const VTDocumentController::DocumentPtr &made) {
        const QList<TavloWindowController *> shown = windows.controllersFor(made.get());
        return shown.size() == 1 && shown.front()->window() && shown.front()->window()->isVisible();
    };

    const auto [copy, menu] = madeBy(QStringLiteral("copyStencil"));
    // The menu has to end with these two, behind a separator of their own.
    EXPECT_TRUE(menu.endsWith(QStringLiteral("| copyStencil newStencilDocument"))) << menu.toStdString();
    ASSERT_TRUE(copy) << "one new document";
    EXPECT_TRUE(heldInAWindow(copy));
    EXPECT_EQ(copy->fileType(), DocumentTypes::Stencil);
    EXPECT_TRUE(copy->shouldEditPalette());
    EXPECT_FALSE(copy->readOnly());
    // An empty address makes it a document that has not been saved anywhere. Saving it cannot go
    // over the stencil it was copied from.
    EXPECT_TRUE(copy->fileURL().isEmpty()) << "a copy, untitled";
    ASSERT_EQ(copy->portfolio()->models().size(), 1u);
    ASSERT_EQ(copy->portfolio()->models().front()->graphics().size(), 1u) << "the box";
    EXPECT_EQ(copy->portfolio()->models().front()->graphics().front()->bounds(), QRectF(10, 10, 80, 60));
    // Edited and saved, the copy is a file of its own; the stencil stays as it was.
    VTModel *copied = copy->portfolio()->models().front().get();
    // The box is added to the copy alone. If the copy shared its canvas with the palette, the
    // check further down would count two graphics there.
    copied->addGraphic(ShapedGraphic::make(QRectF(100, 10, 20, 20)));
    const QString saved = sandbox.path(QStringLiteral("Copy of Boxes.tstencil"));
    Error error;
    ASSERT_TRUE(documents.saveDocumentAs(*copy, saved, DocumentTypes::Stencil, &error)) << error.toString().toStdString();
    EXPECT_TRUE(QFileInfo::exists(saved));
    EXPECT_NE(savedText(saved), original);
    // Saving the copy must not touch the file of the stencil, and the palette's loaded version is
    // checked after it for the same reason.
    EXPECT_EQ(savedText(boxes), original);
    EXPECT_EQ(view->graphModel()->graphics().size(), 1u) << "the palette's stencil did not take the new box";

    const auto [fresh, again] = madeBy(QStringLiteral("newStencilDocument"));
    ASSERT_TRUE(fresh) << "one new document";
    EXPECT_TRUE(heldInAWindow(fresh));
    EXPECT_EQ(fresh->fileType(), DocumentTypes::Stencil);
    EXPECT_TRUE(fresh->shouldEditPalette());
    EXPECT_TRUE(fresh->fileURL().isEmpty());
    ASSERT_EQ(fresh->portfolio()->models().size(), 1u) << "the template's one canvas";
    EXPECT_TRUE(fresh->portfolio()->models().front()->graphics().empty());
    EXPECT_FALSE(shownConfirmation());

    // On an object the menu is the object's, without them.
    const QStringList onTheBox = rightClickChoosing(*view, view->documentToView(QPointF(50, 40)).toPoint(), QStringLiteral("none"))
                                     .split(QLatin1Char(' '));
    EXPECT_TRUE(onTheBox.contains(QStringLiteral("copyStencilObject")));
    EXPECT_FALSE(onTheBox.contains(QStringLiteral("copyStencil")));
    EXPECT_FALSE(onTheBox.contains(QStringLiteral("newStencilDocument")));
    // Both documents were opened by commands and belong to the controller, so they are closed here
    // before it goes away.
    for (const VTDocumentController::DocumentPtr &made : {copy, fresh})
        documents.closeDocument(made);
}

// A stencil document that cannot be made says why, over the palette, and opens nothing.
TEST_F(StencilMenusTest, ANewStencilDocumentThatCannotBeReadIsReportedOverThePalette)
{
    TavloAppDelegate application(documents);
    StencilPaletteView *view = showCanvasOf(writeOwnStencil(QStringLiteral("Boxes")));
    ASSERT_TRUE(view);
    // The installed template is damaged.
    QFile damaged(installed + QStringLiteral("/StencilTemplate.tstencil"));
    // The template that the fixture wrote is overwritten with text that is no stencil. The window
    // is open by now, so the damage concerns the command and not the setup.
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a stencil");
    damaged.close();
    const std::size_t open = documents.documents().size();
    rightClickChoosing(*view, view->documentToView(QPointF(5, 5)).toPoint(), QStringLiteral("newStencilDocument"));
    settle();
    // The count is the same as before the click: a document that was begun and could not be read
    // must not stay open.
    EXPECT_EQ(documents.documents().size(), open) << "no document";
    QMessageBox *problem = shownConfirmation();
    ASSERT_TRUE(problem) << "the person is told";
    // The object name tells this message from a question, as shownConfirmation answers whichever
    // message box is visible.
    EXPECT_EQ(problem->objectName(), QStringLiteral("stencilCommandError"));
    EXPECT_FALSE(problem->text().isEmpty());
    // The message belongs to the window that holds the palette, so it comes up over the place
    // where the command was chosen.
    EXPECT_EQ(problem->parentWidget(), view->window());
    problem->close();
    settle();
}

TEST_F(StencilMenusTest, TheSidebarsStencilSectionAndObjectMenusOfferTheirCommands)
{
    const QString boxes = writeOwnStencil(QStringLiteral("Boxes"), 2);
    StencilBrowser *browser = showBrowserWith(boxes);
    ASSERT_TRUE(browser);
    StencilDataView *data = browser->dataView();
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return data->findChild<StencilGridView *>() != nullptr; }, 5000));
    // Finds a button of the sidebar by name and gives its menu, filled by the signal that would
    // come before it is shown. Null stands for a missing button as well as for a button without a
    // menu.
    const auto shownMenu = [&](const QString &button) -> QMenu * {
        auto *found = data->findChild<QToolButton *>(button);
        if (!found || !found->menu())
            return nullptr;
        emit found->menu()->aboutToShow();
        return found->menu();
    };

    // The stencil's "…" holds its display choices, a section's "…" the section's commands.
    QMenu *stencilMenu = shownMenu(QStringLiteral("stencilMenu"));
    ASSERT_TRUE(stencilMenu);
    EXPECT_TRUE(findItem(*stencilMenu, QStringLiteral("viewModeGrid"))) << itemsOf(*stencilMenu).toStdString();
    EXPECT_TRUE(findItem(*stencilMenu, QStringLiteral("viewOptions")));
    QMenu *sectionMenu = shownMenu(QStringLiteral("stencilSectionMenu"));
    ASSERT_TRUE(sectionMenu);
    QAction *rename = findItem(*sectionMenu, QStringLiteral("renameSection"));
    ASSERT_TRUE(rename) << itemsOf(*sectionMenu).toStdString();
    // Triggering starts the edit in place. The state is set back to null a few lines below, so
    // that no open title field gets in the way of the right click on the grid.
    rename->trigger();
    settle();
    EXPECT_TRUE(browser->editingState().model()) << "the section's title opens for editing in place";
    browser->editingState().setModel(nullptr);
    settle();

    // A right click on an object of the grid: its commands; Get Info opens its popover.
    auto *grid = data->findChild<StencilGridView *>();
    ASSERT_TRUE(grid && !grid->displayedGraphics().empty());
    // The middle of the first cell is sure to be on its object. The helper reads the menu and also
    // chooses its information item, so the popover is already on its way when the items are
    // compared.
    const QString shown = rightClickForInfo(*grid, grid->cellRect(0).center());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("getInfo | copyStencilObject"))) << shown.toStdString();
    // The popover opens in a later event, so it is waited for instead of being expected at once.
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return grid->graphicPopover() && grid->graphicPopover()->isVisible(); }, 3000))
        << "Get Info shows the object's popover at its cell";
    grid->graphicPopover()->close();
    settle();
    // The data source remembers which graphic's information is shown. If that stayed set after the
    // popover closed, the palette would still take the information as being shown.
    EXPECT_FALSE(browser->menuEnvironment().dataSource->displayInfoGraphic()) << "closing it leaves nothing to show";
}

// Shown as a canvas, an object's Get Info opens its popover over the object, as the grid does.
TEST_F(StencilMenusTest, GetInfoOnAnObjectOfTheCanvasShowsItsPopoverThere)
{
    const QString boxes = writeOwnStencil(QStringLiteral("Boxes"));
    StencilBrowser *browser = showBrowserWith(boxes);
    ASSERT_TRUE(browser);
    StencilPaletteView *view = shownView(*browser);
    ASSERT_TRUE(view);
    auto *canvasView = browser->dataView()->findChild<StencilCanvasView *>();
    ASSERT_TRUE(canvasView);
    const GraphicPtr box = view->graphModel()->graphics().front();
    GraphDocument *stencil = loadedStencil(*browser->menuEnvironment().dataSource, boxes);
    ASSERT_TRUE(stencil);
    // The name gives the popover a text that can be recognised. It is set outside the stencil's
    // history, as it is preparation and not a step to undo.
    VFWithoutUndo(stencil->undoManager(), [&] { box->setGraphicName(QStringLiteral("Crate")); });
    const QString shown = rightClickForInfo(*view, view->documentToView(QPointF(50, 40)).toPoint());
    ASSERT_TRUE(shown.startsWith(QStringLiteral("getInfo"))) << shown.toStdString();
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return canvasView->graphicPopover() && canvasView->graphicPopover()->isVisible(); }, 3000))
        << "Get Info shows nothing on the canvas";
    StencilPopoverWindow *popover = canvasView->graphicPopover();
    auto *content = qobject_cast<StencilGraphicPopover *>(popover->content());
    ASSERT_TRUE(content);
    EXPECT_EQ(content->text(), QStringLiteral("Crate"));
    // It points at the box: centred over it, just above it (or below, without room above).
    const QRect boxOnScreen(view->mapToGlobal(view->documentToView(QRectF(10, 10, 80, 60)).toAlignedRect().topLeft()),
                            view->documentToView(QRectF(10, 10, 80, 60)).toAlignedRect().size());
    EXPECT_NEAR(popover->geometry().center().x(), boxOnScreen.center().x(), 2);
    // QRect::bottom() is the last row inside the rectangle, so bottom() + 1 is where the next one
    // begins. The first line asks whether the popover ends where the box starts, the second
    // whether it starts where the box ends, each within 2 pixels.
    EXPECT_TRUE(std::abs(popover->geometry().bottom() + 1 - boxOnScreen.top()) <= 2 ||
                std::abs(popover->geometry().top() - boxOnScreen.bottom() - 1) <= 2)
        << popover->geometry().top() << " " << popover->geometry().bottom() << " box " << boxOnScreen.top();
    popover->close();
    settle();
    EXPECT_FALSE(browser->menuEnvironment().dataSource->displayInfoGraphic()) << "closing it leaves nothing to show";
}

// Shown as a canvas, the stencil keeps a picture of its objects; the highlight of a click's
// selection is on screen at once, and gone at once when a click elsewhere clears it.
TEST_F(StencilMenusTest, AClickOnTheCanvasShowsAndClearsTheSelectionHighlightAtOnce)
{
    const QString boxes = writeOwnStencil(QStringLiteral("Boxes"));
    StencilPaletteView *view = showCanvasOf(boxes);
    ASSERT_TRUE(view);
    // Around the box's left edge (the box is 80 x 60 at (10, 10)): where its highlight shows.
    const QRect edge = view->documentToView(QRectF(4, 20, 12, 40)).toAlignedRect();
    const auto shown = [&] { return view->grab().toImage().copy(edge); };
    // Counts the pixels that differ within the part both pictures cover, so a difference in size
    // of a pixel does not lead outside either of them.
    const auto differing = [](const QImage &a, const QImage &b) {
        int count = 0;
        for (int y = 0; y < std::min(a.height(), b.height()); ++y)
            for (int x = 0; x < std::min(a.width(), b.width()); ++x)
                count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        return count;
    };
    // Taking this picture also draws the view once, which fills the kept drawing checked next. A
    // later change must therefore show despite that drawing.
    const QImage unselected = shown();
    ASSERT_FALSE(view->paletteDrawingCache().isEmpty()) << "the picture is kept once drawn";

    QTest::mouseClick(view, Qt::LeftButton, {}, view->documentToView(QPointF(50, 40)).toPoint());
    settle();
    ASSERT_EQ(view->myViewModel()->currentSelection()->count(), 1);
    // More differing pixels than the strip has rows means more than one in a row on average. A few
    // stray pixels would not be enough to count as a highlight along the edge.
    EXPECT_GT(differing(shown(), unselected), edge.height()) << "the highlight runs down the box's edge";

    const QPoint empty = view->rect().bottomRight() - QPoint(2, 2);
    // The corner of the view must really be free of graphics, or the click would select something
    // instead of clearing the selection.
    ASSERT_FALSE(view->graphicUnderPoint(view->viewToDocument(QPointF(empty))));
    QTest::mouseClick(view, Qt::LeftButton, {}, empty);
    settle();
    EXPECT_EQ(view->myViewModel()->currentSelection()->count(), 0);
    // Exactly none may differ. Even a thin remainder of the highlight kept in the drawing would be
    // counted here.
    EXPECT_EQ(differing(shown(), unselected), 0) << "no highlight stays behind";
}

TEST_F(StencilMenusTest, PastedObjectsLandBehindNextToOrInPlaceOfTheirTargetAndDeletingAsksFirst)
{
    const QString boxes = writeOwnStencil(QStringLiteral("Boxes"));
    StencilBrowser *browser = showBrowserWith(boxes);
    ASSERT_TRUE(browser);
    const std::shared_ptr<StencilViewDataSource> dataSource = browser->menuEnvironment().dataSource;
    GraphDocument *stencil = loadedStencil(*dataSource, boxes);
    VTModel *canvas = stencil->portfolio()->models().front().get();
    VFWithoutUndo(stencil->undoManager(), [&] {
        canvas->addGraphic(ShapedGraphic::make(QRectF(100, 10, 40, 40)));
        canvas->addGraphic(ShapedGraphic::make(QRectF(200, 10, 40, 40)));
    });
    // The three graphics in their order serve both to recognise a newcomer and to check that each
    // undo brings back the same objects in the same order.
    const GraphicList before = canvas->graphics();
    ASSERT_EQ(before.size(), 3u);
    const GraphicPtr middle = before[1];
    VTTavloDocument drawing;
    VTModel *page = nullptr;
    VFWithoutUndo(drawing.undoManager(), [&] {
        page = drawing.portfolio()->addModel();
        page->addGraphic(ShapedGraphic::make(QRectF(0, 0, 15, 15)));
    });
    StencilPasteboardActions::copyStencilObject(page->graphics().front(), page);
    // Gives the index of the first graphic that was not there before, or -1 when there is none.
    // Going by identity works for a replacement too, where the number of graphics stays at three.
    const auto pastedAt = [&]() -> qsizetype {
        const GraphicList now = canvas->graphics();
        for (qsizetype i = 0; i < qsizetype(now.size()); ++i)
            if (std::find(before.begin(), before.end(), now[size_t(i)]) == before.end())
                return i;
        return -1;
    };
    const auto undo = [&] { return StencilUndoActions::perform(dataSource.get(), boxes, true, nullptr); };

    ASSERT_TRUE(StencilPasteboardActions::addObjectFromPasteboard(dataSource.get(), canvas, boxes, nullptr));
    // With three graphics at 0, 1 and 2, the pasted one lands at 3, the end of the list. The
    // target is at 1, so inserting behind it gives 2 and replacing it gives 1. An undo between the
    // steps restores the list each time.
    EXPECT_EQ(pastedAt(), 3) << "behind every other";
    ASSERT_TRUE(undo());
    ASSERT_TRUE(StencilPasteboardActions::insertFromPasteboard(dataSource.get(), canvas, middle, boxes, nullptr));
    EXPECT_EQ(pastedAt(), 2) << "right behind its target";
    ASSERT_TRUE(undo());
    ASSERT_TRUE(StencilPasteboardActions::replaceWithPasteboard(dataSource.get(), boxes, canvas, middle, nullptr));
    EXPECT_EQ(pastedAt(), 1) << "where its target was";
    EXPECT_EQ(canvas->graphics().size(), 3u) << "the target went";
    ASSERT_TRUE(undo());
    EXPECT_EQ(canvas->graphics(), before);

    // Deleting an object asks; cancelling keeps it, confirming takes it out (undoably).
    int cleared = 0;
    StencilPasteboardActions::deleteStencilObject(dataSource.get(), canvas, middle, boxes, browser, [&cleared] { ++cleared; });
    QMessageBox *question = shownConfirmation();
    ASSERT_TRUE(question);
    EXPECT_TRUE(question->text().startsWith(QStringLiteral("Delete \""))) << question->text().toStdString();
    EXPECT_EQ(question->informativeText(),
              QStringLiteral("The stencil is saved at once. Undo in the stencil\u2019s menu brings the object back."));
    EXPECT_TRUE(answerConfirmation(QStringLiteral("Cancel")));
    // Still three after cancelling. The second attempt asks again and takes the middle graphic
    // out, which leaves two.
    EXPECT_EQ(canvas->graphics().size(), 3u);
    StencilPasteboardActions::deleteStencilObject(dataSource.get(), canvas, middle, boxes, browser, [&cleared] { ++cleared; });
    EXPECT_TRUE(answerConfirmation(QStringLiteral("Delete Object")));
    EXPECT_EQ(canvas->graphics().size(), 2u);
    EXPECT_EQ(cleared, 1) << "no stencil object stays picked";
    ASSERT_TRUE(undo());
    EXPECT_EQ(canvas->graphics(), before);
}

TEST_F(StencilMenusTest, TheMoreMenuInLightAndDark)
{
    const QString boxes = writeOwnStencil(QStringLiteral("Boxes"));
    StencilBrowser *browser = showBrowserWith(boxes);
    ASSERT_TRUE(browser);
    auto *more = browser->toolbar()->findChild<QToolButton *>(QStringLiteral("stencilMoreMenu"));
    ASSERT_TRUE(more);
    QMenu *menu = more->menu();
    // The function passed in is called to take the pictures, so it has to leave things as it found
    // them: it shows the menu, draws it into an image and hides it again before returning.
    saveLightAndDarkShots(QStringLiteral(VT_BINARY_DIR "/tests/stencil-more-menu"), [&] {
        menu->popup(more->mapToGlobal(QPoint(0, more->height())));
        // Events run between showing and drawing, so that the menu has its final size and look in
        // the picture.
        settle();
        const QImage shot = menu->grab().toImage();
        menu->hide();
        return shot;
    });
    EXPECT_FALSE(menu->actions().isEmpty());
}

} // namespace
