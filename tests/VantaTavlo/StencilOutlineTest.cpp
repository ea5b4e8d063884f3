// The stencil outline of the Stencils sidebar: its rows, selection, expansion across launches,
// renaming in place, the context menu and its file commands, and file drops.

#include "TavloUI/support/LightAndDarkShots.h"
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/ResourceFolders.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Shell/InspectorsMenu.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Stencils/Actions/StencilTargets.h>
#include <VantaTavlo/Stencils/Library/StencilFavorites.h>
#include <VantaTavlo/Stencils/Library/StencilGraphicSearch.h>
#include <VantaTavlo/Stencils/Library/StencilResourceManager.h>
#include <VantaTavlo/Stencils/Library/StencilSelection.h>
#include <VantaTavlo/Stencils/Menus/StencilMenu.h>
#include <VantaTavlo/Stencils/Outline/PaletteStencilOutlineViewCoordinator.h>
#include <VantaTavlo/Stencils/Outline/StencilFloatingSectionHeader.h>
#include <VantaTavlo/Stencils/Outline/StencilLibraryRows.h>
#include <VantaTavlo/Stencils/Outline/StencilOutlineModel.h>
#include <VantaTavlo/Stencils/Outline/StencilOutlineRowViews.h>
#include <VantaTavlo/Stencils/Outline/StencilOutlineView.h>
#include <VantaTavlo/Stencils/Outline/StencilViewRowData.h>
#include <VantaTavlo/Stencils/StencilViewDataSource.h>
#include <VantaTavlo/Stencils/StencilViews.h>
#include <VantaTavlo/Stencils/Views/StencilPaletteToolbar.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>

#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/PaletteControls/PaletteTextEditors.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteContainerGroup.h>
#include <TavloUI/Palettes/PaletteGroup.h>
#include <TavloUI/Palettes/PaletteWindow.h>
#include <TavloUI/Palettes/PaletteWindowData.h>
#include <TavloUI/Sidebar/PaletteNSOutlineView.h>

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/FillStyleElement.h>

#include <Vanta/Error.h>
#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QPointer>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Runs the real sidebar of a document window against stencil files written into a sandbox folder,
// and checks both what the outline shows and what ends up on disk. The usual path is to write
// files, call showOutline(), which reads the library again and opens a window, then reach rows by
// their shown text through row(), expand() and select(), and commands through menuFor() and
// choose(). Files written after that show up once reloadLibrary() has run. Rows and their views
// are made anew by reloads, so the tests look them up by name again instead of keeping indexes.
// Texts compared on failure are printed through PrintTo, which sits in the global namespace beside
// QString so that gtest finds it.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The fixture owns one set of documents, command router and windows per test. Its lookup helpers
// are static and work on any outline passed in, while showOutline() and selectedPaths() share
// `controller` and `document`, so selectedPaths() answers for the window shown last. An ASSERT
// inside a void helper leaves that helper and not the test; a test goes on after a failed expand()
// or select().
class StencilOutlineTest : public ::testing::Test
{
protected:
    // `windows` is built from `documents` and `router`, which is possible because both are
    // declared above it. The folders and templates are laid down here, before a test reads the
    // library or asks for a new stencil.
    StencilOutlineTest() : windows(documents, router)
    {
        // Both hooks answer without a dialog. Closing a changed document would otherwise wait for
        // an answer that nobody gives, so it is told to drop the changes.
        windows.hooks().askToSave = [](VTAbstractDocument &, QWidget *) { return DocumentWindows::SaveAnswer::DontSave; };
        windows.hooks().presentError = [](const Error &, QWidget *) {};
        // The template new stencils copy.
        const QString templates = sandbox.path(QStringLiteral("installed/Templates/UX and UI"));
        QDir().mkpath(templates);
        AppTestSupport::writeDocument(QDir(templates).filePath(QStringLiteral("Blank.ttemplate")), 1);
        // The tests of New Stencil compare the bytes of what they make with this file, so it has
        // to exist before such a command runs.
        AppTestSupport::writeDocument(sandbox.path(QStringLiteral("installed/StencilTemplate.tstencil")), 2);
        // Stencils written into this folder are listed under Built-In Stencils and are read-only
        // there; tests pass `builtIn` to writeStencil() to get one.
        builtIn = sandbox.path(QStringLiteral("installed/InternalStencils"));
        QDir().mkpath(builtIn);
        QDir().mkpath(ResourceFolders::stencilsURL());
    }
    // Message boxes are top-level widgets of the whole process and would outlive the window. One
    // left open would be found by messageBox() in the next test, which searches by name and
    // visibility alone.
    ~StencilOutlineTest() override { closeMessageBoxes(); }

    /// A stencil file in `folder` (the user's stencil folder when empty).
    QString writeStencil(const QString &name, const QString &folder = {})
    {
        // The folder is made on the way, so a test can name a group that does not exist yet, such
        // as stencilsURL() + "/Shapes", and get both the group and its stencil.
        const QString where = folder.isEmpty() ? ResourceFolders::stencilsURL() : folder;
        QDir().mkpath(where);
        const QString path = QDir(where).filePath(name + QStringLiteral(".tstencil"));
        // EXPECT and not ASSERT, since gtest's ASSERT macros can return from void functions only
        // and this one returns the path. The path comes back even when writing failed, with the
        // failure already recorded.
        EXPECT_TRUE(AppTestSupport::writeDocument(path, 1));
        return path;
    }
    // Reads the stencil folders again and then lets pending events run, so that views which follow
    // the library have caught up before the caller looks. Nothing written by writeStencil() is
    // counted on to be listed before this has run.
    static void reloadLibrary()
    {
        StencilResourceManager::shared().reload();
        AppTestSupport::settleEvents();
    }

    // Opens a new document window and returns its outline, or null after a recorded failure, which
    // is why callers follow it with ASSERT_TRUE. A second call opens another window and replaces
    // `controller` and `document`; the relaunch test uses that to stand for a new start.
    StencilOutlineView *showOutline()
    {
        // Files the test has written so far must be in the library before the window is made, so
        // its first rows already include them.
        reloadLibrary();
        controller = AppTestSupport::showNewDocument(documents, windows, document, 1);
        auto *outline = controller->window()->findChild<StencilOutlineView *>();
        EXPECT_TRUE(outline) << "the Stencils sidebar shows the outline";
        if (outline) {
            outline->window()->show();
            AppTestSupport::settleEvents();
            // The divider dragged down, as a person does to see many stencils listed.
            if (auto *browser = controller->window()->findChild<StencilBrowser *>()) {
                QSplitter *split = browser->splitView();
                const QList<int> sizes = split->sizes();
                // The lower pane keeps its least height and the list takes the rest. With panes of
                // 200 and 300 and a minimum of 80, the list gets 420 and the other pane 80.
                const int listed = sizes[0] + sizes[1] - StencilBrowser::MinimumPaneHeight;
                split->setSizes({listed, StencilBrowser::MinimumPaneHeight});
                // QSplitter::setSizes() does not emit splitterMoved, which comes from a drag by
                // hand. It is emitted here so that code listening for the user's drag sees this as
                // one; 1 is the handle between the first two panes.
                emit split->splitterMoved(listed, 1);
                AppTestSupport::settleEvents();
            }
        }
        return outline;
    }

    /// The shown row whose name reads `name` (titles of sections included), or invalid.
    static QModelIndex row(StencilOutlineView &outline, const QString &name)
    {
        // indexBelow() walks the rows as the view has laid them out. Bringing the layout up to
        // date first keeps the walk from running over rows of an earlier state.
        PaletteNSOutlineView *view = outline.outlineView();
        view->doItemsLayout();
        // The walk goes from top to bottom through expanded rows and stops at the first match. A
        // stencil listed under both Favorite Stencils and On This Device, with both open,
        // therefore gives the favourite's row; a row inside a collapsed parent is not found.
        for (QModelIndex index = view->model()->index(0, 0); index.isValid(); index = view->indexBelow(index))
            if (index.data().toString() == name)
                return index;
        return QModelIndex();
    }
    // The visible rows as texts from top to bottom, which lets a test compare structure and order
    // in one go. Hidden rows and the contents of collapsed rows are left out, because indexBelow()
    // skips them.
    static QStringList shownRows(StencilOutlineView &outline)
    {
        PaletteNSOutlineView *view = outline.outlineView();
        view->doItemsLayout();
        QStringList rows;
        // The two truth values add up to the depth, two spaces for each: a section gives "On This
        // Device", a stencil in it "  Flowchart.tstencil", and one inside a group there "
        // Alpha.tstencil". Deeper rows get no more than four spaces.
        for (QModelIndex index = view->model()->index(0, 0); index.isValid(); index = view->indexBelow(index))
            rows << QString(QStringLiteral("  ")).repeated(index.parent().isValid() + index.parent().parent().isValid())
                        + index.data().toString();
        return rows;
    }
    // The row has to be visible already, so parents are expanded before their children: the
    // section first, then a group in it.
    static void expand(StencilOutlineView &outline, const QString &name)
    {
        const QModelIndex index = row(outline, name);
        ASSERT_TRUE(index.isValid()) << name.toStdString();
        outline.outlineView()->expand(index);
        AppTestSupport::settleEvents();
    }
    // Replaces the selection by the named rows, through the selection model and without mouse
    // events. The outline's coordinator hears of it as it would for a click, and selectedPaths()
    // then reads the result.
    static void select(StencilOutlineView &outline, const QStringList &names)
    {
        PaletteNSOutlineView *view = outline.outlineView();
        view->selectionModel()->clearSelection();
        for (const QString &name : names) {
            const QModelIndex index = row(outline, name);
            ASSERT_TRUE(index.isValid()) << name.toStdString();
            // Select without Clear adds each row to those before it; ClearAndSelect would leave
            // just the last name selected.
            view->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    /// The context menu's texts for a right click on the row `name` (empty: below the rows);
    /// "-" for separators.
    static QStringList menuFor(StencilOutlineView &outline, const QString &name, QMenu &menu)
    {
        // An invalid index is how the view is told that the click hit no row.
        const QModelIndex clicked = name.isEmpty() ? QModelIndex() : row(outline, name);
        // The menu is filled straight from the view without being shown, so no popup takes over
        // the event loop and the caller can read or trigger its actions at once.
        outline.outlineView()->buildContextMenu(menu, clicked);
        QStringList texts;
        for (QAction *action : menu.actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
    // For tests that compare texts alone. The menu is gone when this returns, so a caller that
    // wants to trigger an action passes its own menu to the other overload.
    static QStringList menuFor(StencilOutlineView &outline, const QString &name)
    {
        QMenu menu;
        return menuFor(outline, name, menu);
    }
    // Triggers the command whose text matches exactly, including an ellipsis where the menu has
    // one. The menu is built afresh for the row, so the choice goes through the same rules about
    // what is offered; a command not offered is a test failure and not a silent pass.
    static void choose(StencilOutlineView &outline, const QString &name, const QString &command)
    {
        QMenu menu;
        menuFor(outline, name, menu);
        for (QAction *action : menu.actions())
            if (action->text() == command) {
                // The action runs before the local menu goes out of scope, and the return that
                // follows keeps a second action of the same text from running too.
                action->trigger();
                return;
            }
        ADD_FAILURE() << "no " << command.toStdString() << " for " << name.toStdString();
    }
    // Finds an open box by its object name, or null. The outline's boxes are open while the test
    // code goes on running, so a test can issue a command first and look for its question or
    // message afterwards.
    static QMessageBox *messageBox(const QString &objectName)
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->objectName() == objectName && box->isVisible())
                return box;
        return nullptr;
    }
    // Boxes are ended with result 0, which is QDialog::Rejected, without clicking a button, so a
    // pending question counts as not agreed to. Events are settled afterwards so that what hangs
    // on the closing has run before the next step.
    static void closeMessageBoxes()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                box->done(0);
        AppTestSupport::settleEvents();
    }
    /// Types `name` into the row's name field and presses Return.
    static void typeName(StencilOutlineView &outline, const QString &row, const QString &name)
    {
        // The parameter `row` hides the static function of the same name, hence the qualified
        // call.
        const QModelIndex index = StencilOutlineTest::row(outline, row);
        ASSERT_TRUE(index.isValid()) << row.toStdString();
        // Row views exist for rows in sight, so the row is scrolled into the viewport and the
        // views are installed before rowView() is asked. In the other order a row further down
        // would have no view and no field.
        outline.outlineView()->scrollTo(index);
        outline.outlineView()->installVisibleRowViews();
        auto *view = qobject_cast<PaletteStencilRow *>(outline.outlineView()->rowView(index));
        ASSERT_TRUE(view && view->nameField()) << row.toStdString() << " has a name field";
        // Focus, text and Return follow the steps of a person renaming in place. Return is what
        // commits the name, so a refusal or a rename has happened by the time events are settled.
        view->nameField()->setFocus();
        view->nameField()->setText(name);
        QTest::keyClick(view->nameField(), Qt::Key_Return);
        AppTestSupport::settleEvents();
    }
    /// The outline with the user's stencils expanded, and the application opening single
    /// stencils for the document window in front.
    StencilOutlineView *showDeviceStencilsForTheApplication()
    {
        // Made before the window, so that the application's part in opening single stencils is in
        // place when the outline's menu asks whether the command can be offered.
        application = std::make_unique<TavloAppDelegate>(documents);
        // Commands such as Open in New Palette need to know the window in front. The hook answers
        // from this fixture's `windows` and captures `this`, which holds because `application` is
        // a member and goes before the others.
        application->hooks().frontWindowController = [this] { return InspectorsMenu::frontController(windows); };
        StencilOutlineView *outline = showOutline();
        if (outline)
            expand(*outline, QStringLiteral("On This Device"));
        return outline;
    }
    /// The floating palette window on screen that shows the stencil at `path`, or null.
    static PaletteWindow *paletteWindowShowing(const QString &path)
    {
        // Goes down from window to group, column, palette group and palette, comparing stencil
        // URLs. A closed window may still be listed among the palette windows, so visibility is
        // part of the match; a window without a group is treated as one with no columns.
        const QUrl wanted = QUrl::fromLocalFile(path);
        for (PaletteWindow *window : PaletteWindow::paletteWindows())
            for (const PaletteContainerPtr &column : window->group() ? window->group()->containers() : PaletteContainerList {})
                for (const PaletteGroupPtr &group : column->paletteGroups())
                    for (const PalettePtr &palette : group->palettes())
                        if (palette->stencilURL() == wanted && window->isVisible())
                            return window;
        return nullptr;
    }
    // The chosen stencils as "domain:path", for example "local:/…/Flow.tstencil". The domain is
    // part of the text because the same file can be chosen from several sources, and some tests
    // are about which one. The list comes from the coordinator and not from the view's rows, so it
    // can hold a stencil whose row is hidden in a collapsed section.
    QStringList selectedPaths() const
    {
        QStringList paths;
        auto *outline = controller ? controller->window()->findChild<StencilOutlineView *>() : nullptr;
        if (!outline)
            return paths;
        for (const StencilSelection &entry : outline->coordinator().selectedStencils())
            paths << StencilDomains::rawValue(entry.stencilDomain()) + QLatin1Char(':') + entry.url().value_or(QString());
        return paths;
    }

    // Members are made in this order and destroyed in reverse. The sandbox comes first so that its
    // folders exist before, and last until after, everything that reads or writes files in them.
    AppTestSupport::Sandbox sandbox;
    VTDocumentController documents;
    CommandRouter router;
    // Built from `documents` and `router` above and must stay below them.
    DocumentWindows windows;
    std::shared_ptr<VTTavloDocument> document;
    // Points to the window controller that showOutline() opened last. It is null until then, which
    // selectedPaths() allows for by returning an empty list.
    TavloWindowController *controller = nullptr;
    QString builtIn;
    // Stays null unless showDeviceStencilsForTheApplication() is used. Being the last member it is
    // destroyed first, while the documents it was given and the windows its hook reads still
    // exist.
    std::unique_ptr<TavloAppDelegate> application;
};

// The section titles in the order in which the sidebar lists them. The last one appears when a
// sharing site is set, so tests without a site compare with mid(0, 5).
const QStringList Sections = {QStringLiteral("Document Resources"), QStringLiteral("Favorite Stencils"),
                              QStringLiteral("Built-In Stencils"),  QStringLiteral("On This Device"),
                              QStringLiteral("Connected Folders"),  QStringLiteral("Get More Stencils")};

} // namespace

// ---- Rows of the library

TEST_F(StencilOutlineTest, GroupSourcesSortByPlainNameAndFlattenTheMiscellaneousFolder)
{
    // The names tell three orders apart. Plain character order gives 10, 9, Miscellaneous, Zebra,
    // arrows; ignoring case would put arrows before Miscellaneous, and counting numbers by value
    // would put 9 before 10.
    for (const char *name : {"arrows", "Zebra", "9 Lines", "10 Boxes"})
        writeStencil(QString::fromLatin1(name));
    // Inner lies two folders down, in Miscellaneous and then Nested, so the checks below see a
    // group within a group and not a list flattened to its files.
    const QString misc = ResourceFolders::stencilsURL() + QStringLiteral("/Miscellaneous");
    writeStencil(QStringLiteral("Loose"), misc);
    writeStencil(QStringLiteral("Inner"), misc + QStringLiteral("/Nested"));
    writeStencil(QStringLiteral("Flow"), builtIn);
    reloadLibrary();
    const StencilResourceManager &manager = StencilResourceManager::shared();
    // The user's folder stands for its stencils and subfolders directly under the source.
    const std::vector<StencilViewRowData> local = StencilLibraryRows::sectionRows(StencilDomain::local, manager, {});
    QStringList names;
    for (const StencilViewRowData &row : local)
        names << row.name();
    EXPECT_EQ(names, (QStringList {QStringLiteral("10 Boxes.tstencil"), QStringLiteral("9 Lines.tstencil"), QStringLiteral("Miscellaneous"),
                                   QStringLiteral("Zebra.tstencil"), QStringLiteral("arrows.tstencil")}))
        << "upper case before lower case, 10 before 9: " << names.join('|').toStdString();
    // An ASSERT, because front() and the index 2 used below need the five rows to be there.
    ASSERT_EQ(local.size(), 5u);
    EXPECT_TRUE(local.front().isRenamable());
    EXPECT_FALSE(local.front().contents()) << "a stencil row has no children, not an empty list";
    // A subfolder is a group, even one with the miscellaneous name.
    const auto contents = local[2].contents();
    // The contents are optional: absent for a stencil, present for a folder. The check comes
    // before they are dereferenced.
    ASSERT_TRUE(contents);
    ASSERT_EQ(contents->size(), 2u);
    EXPECT_EQ((*contents)[0].name(), QStringLiteral("Loose.tstencil"));
    EXPECT_EQ((*contents)[1].name(), QStringLiteral("Nested"));
    EXPECT_TRUE((*contents)[1].contents() && (*contents)[1].contents()->size() == 1);

    // Built-in stencils are read-only; the symbols row leads the document's resources.
    const auto builtInRows = StencilLibraryRows::sectionRows(StencilDomain::builtIn, manager, {});
    ASSERT_FALSE(builtInRows.empty());
    EXPECT_FALSE(builtInRows.front().isRenamable());
    // Even with empty window lists the document's source has one row, Symbols. It stands for no
    // file, so its id is a fixed word and not a path.
    const auto related = StencilLibraryRows::sectionRows(StencilDomain::related, manager, {});
    ASSERT_EQ(related.size(), 1u);
    EXPECT_EQ(related.front().name(), QStringLiteral("Symbols"));
    EXPECT_EQ(related.front().id(), QStringLiteral("referenceObjects"));
    // These domains name special rows or states and not a source with a list. Asking for their
    // rows has to give an empty list, so that callers can ask for any section without a special
    // case.
    for (const StencilDomain none : {StencilDomain::search, StencilDomain::referenceObjects, StencilDomain::single,
                                     StencilDomain::getMore, StencilDomain::none})
        EXPECT_TRUE(StencilLibraryRows::sectionRows(none, manager, {}).empty());
}

// The rows kept for a source are those read anew, until the library is read again and then the
// new ones; the favourites are never kept.
TEST_F(StencilOutlineTest, ASourcesRowsAreKeptUntilTheLibraryIsReadAgain)
{
    writeStencil(QStringLiteral("Alpha"));
    writeStencil(QStringLiteral("Flow"), builtIn);
    reloadLibrary();
    const StencilResourceManager &manager = StencilResourceManager::shared();
    // A cache of the test's own, apart from the one in an outline, so that each read from it is a
    // read made here.
    StencilLibraryRows::SectionRowsCache cache;
    // Ids are compared and not names, since two stencils in different folders can share a file
    // name while their ids differ.
    const auto names = [](const std::vector<StencilViewRowData> &rows) {
        QStringList listed;
        for (const StencilViewRowData &row : rows)
            listed << row.id();
        return listed;
    };
    // Compares the cached rows of each source with rows computed anew from the same manager and
    // lists. Calling it again with other lists also shows that the cache does not answer for
    // related or favourite stencils with those of an earlier call.
    const auto agrees = [&](const StencilLibraryRows::WindowLists &lists) {
        for (const StencilDomain domain : {StencilDomain::related, StencilDomain::favorites, StencilDomain::builtIn,
                                           StencilDomain::local, StencilDomain::icloud, StencilDomain::linked, StencilDomain::search}) {
            const QStringList read = names(StencilLibraryRows::sectionRows(domain, manager, lists));
            EXPECT_EQ(names(cache.rows(domain, manager, [&] { return lists; })), read) << StencilDomains::rawValue(domain).toStdString();
        }
    };
    agrees({});
    int asked = 0;
    // The cache takes the window's lists as a function, so that they are gathered when needed. The
    // counter shows that a source made from folders does not ask for them.
    const auto noLists = [&] {
        ++asked;
        return StencilLibraryRows::WindowLists {};
    };
    // The address of the first row is remembered, not its value. The same address on the next call
    // means that the same vector was handed out; equal rows alone would not tell a kept list from
    // one built again.
    const StencilViewRowData *kept = &cache.rows(StencilDomain::local, manager, noLists).front();
    EXPECT_EQ(&cache.rows(StencilDomain::local, manager, noLists).front(), kept) << "not read again while the groups stay";

    // A file added shows only once the library is read again, as the folder's watch does.
    const QString beta = writeStencil(QStringLiteral("Beta"));
    EXPECT_EQ(cache.rows(StencilDomain::local, manager, noLists).size(), 1u);
    reloadLibrary();
    EXPECT_EQ(cache.rows(StencilDomain::local, manager, noLists).size(), 2u);
    EXPECT_EQ(asked, 0) << "a group source asks for no favourites";
    agrees({QStringList {beta}, QStringList {beta}});
    // The file goes while one of the lists passed next still names it. Kept and fresh rows must
    // agree about such a path too.
    QFile::remove(beta);
    reloadLibrary();
    agrees({QStringList {beta}, {}});
}

// A row is stored as its domain and a bookmark of its file. Reading it back fails when the
// bookmark is absent or null or the domain is unknown, so a caller gets nothing instead of a row
// that points nowhere.
TEST_F(StencilOutlineTest, ARowsStoredFormReadsBackOnlyWithABookmarkOfAnExistingFile)
{
    const QString path = writeStencil(QStringLiteral("Flow"));
    // Made as not renamable on purpose: the stored form does not carry the flag, and the row that
    // comes back is renamable. The two still compare equal because equality looks at domain and
    // path, as the lines below check from both sides.
    const StencilViewRowData stencil(StencilDomain::favorites, path, false);
    const std::optional<StencilViewRowData> back = StencilViewRowData::fromJson(stencil.toJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, stencil);
    EXPECT_TRUE(back->isRenamable()) << "a row read back is renamable";
    EXPECT_EQ(StencilViewRowData(StencilDomain::favorites, path, true), stencil) << "renamability takes no part in equality";
    EXPECT_FALSE(StencilViewRowData(StencilDomain::local, path, false) == stencil);

    // A row without a file leaves the bookmark out of its stored form, whereas a row whose file
    // does not exist, as below, writes it as null. Neither can be read back.
    const StencilViewRowData symbols(StencilDomain::referenceObjects, nullptr);
    EXPECT_EQ(symbols.toJson(), QByteArray(R"({"domain":"referenceObjects"})"));
    EXPECT_FALSE(StencilViewRowData::fromJson(symbols.toJson())) << "no bookmark";
    const StencilViewRowData gone(StencilDomain::local, sandbox.path(QStringLiteral("Gone.tstencil")), true);
    EXPECT_EQ(gone.toJson(), QByteArray(R"({"bookmark":null,"domain":"local"})"));
    EXPECT_FALSE(StencilViewRowData::fromJson(gone.toJson()));
    EXPECT_FALSE(StencilViewRowData::fromJson(R"({"domain":"nowhere","bookmark":"AAAA"})"));
}

// Rows stand for the same stencil when their paths name the same file, however each is written;
// paths of different files never match, even where only a folder or the last name differs.
TEST_F(StencilOutlineTest, RowsOfOneStencilAreEqualHoweverItsPathIsWritten)
{
    // No file is written at this path, so the rows are compared by how the path resolves as text
    // and not by asking the file system for its identity.
    const QString folder = sandbox.path(QStringLiteral("Stencils"));
    const QString flow = folder + QStringLiteral("/Flow.tstencil");
    // The same file written from the current directory. Equality has to make it absolute before
    // comparing.
    const QString relative = QDir::current().relativeFilePath(flow);
    // In the pairs that match, dots and doubled slashes drop out: "/Flow.tstencil/Shapes/.." goes
    // down one step and up again and ends at Flow.tstencil. The near misses include
    // "/Flow.tstencil/..", which ends at the folder, and "flow" for "Flow", since case counts.
    const struct
    {
        QString a, b;
        bool same;
    } cases[] = {
        {flow, flow, true},
        {flow, folder + QStringLiteral("//Flow.tstencil"), true},
        {flow, folder + QStringLiteral("/./Flow.tstencil"), true},
        {flow, folder + QStringLiteral("/Shapes/../Flow.tstencil"), true},
        {flow, flow + QStringLiteral("/."), true},
        {flow, folder + QStringLiteral("/Flow.tstencil/Shapes/.."), true},
        {flow, relative, true},
        {flow, folder + QStringLiteral("/Flow2.tstencil"), false},
        {flow, folder + QStringLiteral("/flow.tstencil"), false},
        {flow, folder + QStringLiteral("/Shapes/Flow.tstencil"), false},
        {flow, folder + QStringLiteral("/Flow.tstencil/.."), false},
        {flow, folder + QStringLiteral("/"), false},
    };
    // Each pair is compared in both directions, because an equality that cleans just one side
    // would pass in one order and fail in the other. The renamable flags differ on purpose and
    // must not matter.
    for (const auto &[a, b, same] : cases) {
        EXPECT_EQ(StencilViewRowData(StencilDomain::local, a, true) == StencilViewRowData(StencilDomain::local, b, false), same)
            << a.toStdString() << " and " << b.toStdString();
        EXPECT_EQ(StencilViewRowData(StencilDomain::local, b, true) == StencilViewRowData(StencilDomain::local, a, false), same)
            << b.toStdString() << " and " << a.toStdString();
    }
}

// The same file can be listed by several sources, and the order of searching decides which one a
// selection belongs to. The flag tells whether the document's related stencils count: `own` gives
// local without them and related with them.
TEST_F(StencilOutlineTest, AFileIsFoundInTheFirstSourceThatListsIt)
{
    const QString flow = writeStencil(QStringLiteral("Flow"), builtIn);
    const QString own = writeStencil(QStringLiteral("Own"));
    reloadLibrary();
    const StencilResourceManager &manager = StencilResourceManager::shared();
    // The stencil `own` is in both window lists and in the user's folder, so it is a candidate in
    // three sources at once, while `flow` is in the built-in folder alone.
    const StencilLibraryRows::WindowLists lists {{own}, {own}};
    EXPECT_EQ(StencilLibraryRows::stencilSelection(own, false, manager, lists)->stencilDomain(), StencilDomain::local);
    EXPECT_EQ(StencilLibraryRows::stencilSelection(own, true, manager, lists)->stencilDomain(), StencilDomain::related);
    EXPECT_EQ(StencilLibraryRows::stencilSelection(flow, true, manager, lists)->stencilDomain(), StencilDomain::builtIn);
    // A path that no source lists gives an empty result, not a selection with a guessed domain.
    EXPECT_FALSE(StencilLibraryRows::stencilSelection(sandbox.path(QStringLiteral("x.tstencil")), true, manager, lists));
    const auto group = StencilLibraryRows::groupRowData(ResourceFolders::stencilsURL(), manager);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->domain(), StencilDomain::local);
    EXPECT_EQ(group->id(), ResourceFolders::stencilsURL()) << "a folder group is known by its folder";
}

// ---- The outline in the window

TEST_F(StencilOutlineTest, TheSidebarShowsTheSourcesThisSystemHasAndAFlatListWhileSearching)
{
    writeStencil(QStringLiteral("Flowchart"));
    writeStencil(QStringLiteral("Network"), builtIn);
    StencilOutlineView *outline = showOutline();
    ASSERT_TRUE(outline);
    QStringList top = shownRows(*outline);
    // Taken before a site is set, so five of the six titles are expected.
    EXPECT_EQ(top, Sections.mid(0, 5)) << "every source, even without rows; no cloud section; no get-more entry without a site";
    // The outline follows this setting by itself: the next comparison finds the sixth section
    // without a reload in between.
    VFPreference::preferenceForKey(PaletteStencilOutlineViewCoordinator::StencilSharingSiteKey, QString())
        ->setStringValue(QStringLiteral("https://stencils.example.org/"));
    EXPECT_EQ(shownRows(*outline), Sections);
    expand(*outline, QStringLiteral("On This Device"));
    EXPECT_TRUE(shownRows(*outline).contains(QStringLiteral("  Flowchart.tstencil"))) << shownRows(*outline).join('|').toStdString();

    // Section headers draw their own chevron and show it (with More) under the pointer only.
    outline->outlineView()->installVisibleRowViews();
    // A header's view is looked up after installVisibleRowViews(), since rows get their widgets
    // when they come into sight.
    auto *header = qobject_cast<PaletteOutlineHeader *>(outline->outlineView()->rowView(row(*outline, QStringLiteral("Built-In Stencils"))));
    ASSERT_TRUE(header);
    EXPECT_FALSE(header->chevron()->isVisible());
    // No real pointer moves in the test, so the enter event is made by hand and sent to the
    // header. Its three points are the local, window and global positions.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(header, &enter);
    EXPECT_TRUE(header->chevron()->isVisible());
    ASSERT_TRUE(header->moreButton()->isVisible()) << "the browser gives the headers the stencil menus";
    // The menu is filled when it is about to show. Emitting the signal does that without opening a
    // popup.
    emit header->moreButton()->menu()->aboutToShow();
    EXPECT_FALSE(header->moreButton()->menu()->actions().isEmpty());
    header->toggleExpansion();
    EXPECT_TRUE(outline->outlineView()->isExpanded(row(*outline, QStringLiteral("Built-In Stencils"))));
    EXPECT_TRUE(row(*outline, QStringLiteral("Network.tstencil")).isValid());

    // A word typed: the search row, the stencils found and the get-more entry, nothing expandable.
    outline->coordinator().setDisplaySearchResults(true);
    top = shownRows(*outline);
    ASSERT_GE(top.size(), 2);
    EXPECT_EQ(top.front(), QStringLiteral("Matching Objects"));
    EXPECT_EQ(top.back(), QStringLiteral("Get More Stencils"));
    outline->outlineView()->installVisibleRowViews();
    auto *searchRow = qobject_cast<StencilGraphicSearchRow *>(outline->outlineView()->rowView(row(*outline, QStringLiteral("Matching Objects"))));
    ASSERT_TRUE(searchRow);
    // The row in the outline has no spinner because no search is running. The row built by hand
    // further down, told that a search is active, shows that the spinner does exist under this
    // name.
    EXPECT_FALSE(searchRow->showsSpinner());
    EXPECT_FALSE(searchRow->findChild<QWidget *>(QStringLiteral("searchSpinner")));
    EXPECT_TRUE(StencilGraphicSearchRow(true, nullptr).findChild<QWidget *>(QStringLiteral("searchSpinner")));
    outline->coordinator().setDisplaySearchResults(false);
    EXPECT_EQ(shownRows(*outline).mid(0, 3), Sections.mid(0, 3));
}

// There is no stencil-sharing site for this system: the entry, its context-menu item and the
// palette's plus-menu item are offered only once the setting names a secure web address.
TEST_F(StencilOutlineTest, GetMoreStencilsIsOfferedOnlyForASecureWebAddress)
{
    writeStencil(QStringLiteral("Flowchart"));
    StencilOutlineView *outline = showOutline();
    ASSERT_TRUE(outline);
    auto *browser = controller->window()->findChild<StencilBrowser *>();
    ASSERT_TRUE(browser);
    QMenu *plus = browser->toolbar()->plusButton()->menu();
    ASSERT_TRUE(plus);
    // The plus menu is brought up to date by aboutToShow, so the signal has to be emitted after
    // each change of the setting and before its actions are read.
    const auto plusOffers = [&] {
        emit plus->aboutToShow();
        for (QAction *action : plus->actions())
            if (action->objectName() == QStringLiteral("getMoreStencils"))
                return true;
        return false;
    };
    struct Case
    {
        const char *site;
        bool offered;
    };
    const Case cases[] = {
        {"", false},
        {"http://stencils.example.org/", false},
        {"file:///home/someone/stencils", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://stencils.example.org/", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.site);
        VFPreference::preferenceForKey(PaletteStencilOutlineViewCoordinator::StencilSharingSiteKey, QString())
            ->setStringValue(QString::fromUtf8(c.site));
        AppTestSupport::settleEvents();
        EXPECT_EQ(shownRows(*outline).contains(QStringLiteral("Get More Stencils")), c.offered);
        EXPECT_EQ(menuFor(*outline, QString()).contains(QStringLiteral("Get More Stencils\u2026")), c.offered);
        EXPECT_EQ(plusOffers(), c.offered);
        // The address the coordinator hands out has to be empty whenever the entry is hidden, so
        // that code opening it cannot reach an address that was refused.
        EXPECT_EQ(PaletteStencilOutlineViewCoordinator::stencilSharingSite().isEmpty(), !c.offered);
    }
    VFPreference::preferenceForKey(PaletteStencilOutlineViewCoordinator::StencilSharingSiteKey, QString())->setStringValue(QString());
}

// The coordinator's list of chosen stencils and the view's selected rows are two states that have
// to follow each other. Clicks go from rows to stencils; after a reload, when the rows are new, it
// goes from stencils back to rows.
TEST_F(StencilOutlineTest, SelectingRowsSelectsTheirStencilsAndTheSelectionComesBackAfterAReload)
{
    const QString a = writeStencil(QStringLiteral("Alpha"));
    const QString b = writeStencil(QStringLiteral("Beta"));
    const QString shapes = ResourceFolders::stencilsURL() + QStringLiteral("/Shapes");
    const QString circle = writeStencil(QStringLiteral("Circle"), shapes);
    StencilOutlineView *outline = showOutline();
    ASSERT_TRUE(outline);
    expand(*outline, QStringLiteral("On This Device"));
    select(*outline, {QStringLiteral("Alpha.tstencil"), QStringLiteral("Beta.tstencil")});
    EXPECT_EQ(selectedPaths(), (QStringList {QStringLiteral("local:") + a, QStringLiteral("local:") + b})) << "in row order";

    // A section header is never selected: the whole proposal is refused.
    PaletteNSOutlineView *view = outline->outlineView();
    const QRect header = view->visualRect(row(*outline, QStringLiteral("Built-In Stencils")));
    // Control+click would add the header to the two rows already selected. The count stays at two,
    // so the header was neither added nor did it replace them. visualRect() is in viewport
    // coordinates, hence the click on the viewport.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, header.center());
    EXPECT_EQ(selectedPaths().size(), 2);
    EXPECT_EQ(view->selectionModel()->selectedRows().size(), 2);

    // The folder group row selects its folder.
    select(*outline, {QStringLiteral("Shapes")});
    EXPECT_EQ(selectedPaths(), (QStringList {QStringLiteral("local:") + QFileInfo(shapes).absoluteFilePath()}));

    // The choice is made on the coordinator and not in the view, so the row can become selected
    // only through the reload that follows.
    outline->coordinator().setSelectedStencils({StencilSelection(StencilDomain::local, b)});
    outline->coordinator().reloadData();
    AppTestSupport::settleEvents();
    ASSERT_EQ(view->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(view->selectionModel()->selectedRows().front().data().toString(), QStringLiteral("Beta.tstencil"));
    EXPECT_EQ(selectedPaths(), (QStringList {QStringLiteral("local:") + b})) << "reselecting writes nothing back";

    // A stencil of a group expanded within the section comes back selected in its group.
    expand(*outline, QStringLiteral("Shapes"));
    // Circle sits one level further down. The search for the row to select has to go into the
    // expanded group and not stop at the section's own children.
    outline->coordinator().setSelectedStencils({StencilSelection(StencilDomain::local, circle)});
    outline->coordinator().reloadData();
    AppTestSupport::settleEvents();
    ASSERT_EQ(view->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(view->selectionModel()->selectedRows().front().data().toString(), QStringLiteral("Circle.tstencil"));
    EXPECT_EQ(view->selectionModel()->selectedRows().front().parent().data().toString(), QStringLiteral("Shapes"));
}

// Expansion is written to the preferences under the outline's autosave name and read when an
// outline is made. The first outline lives in its own block so that its pointer is not used after
// the window is closed.
TEST_F(StencilOutlineTest, ExpandedSourcesAndGroupsStayExpandedAfterARelaunch)
{
    writeStencil(QStringLiteral("Alpha"), ResourceFolders::stencilsURL() + QStringLiteral("/Shapes"));
    {
        StencilOutlineView *outline = showOutline();
        ASSERT_TRUE(outline);
        expand(*outline, QStringLiteral("On This Device"));
        // Shapes can be found after its section is open, so the order of these calls matters. For
        // the same reason Alpha's row appears after the relaunch only if both levels were
        // restored.
        expand(*outline, QStringLiteral("Shapes"));
        expand(*outline, QStringLiteral("Favorite Stencils"));
        outline->coordinator().reloadData();
        AppTestSupport::settleEvents();
        EXPECT_TRUE(row(*outline, QStringLiteral("Alpha.tstencil")).isValid()) << "a reload keeps the expansion";
        controller->window()->close();
        AppTestSupport::settleEvents();
    }
    // The stored entries are the items' stored forms, so a section is kept as its domain word with
    // the quotes around it.
    const QStringList stored =
        VFPreference::preferenceForKey(PaletteNSOutlineView::expandedItemsKey(PaletteStencilOutlineViewCoordinator::AutosaveName))
            ->objectValue()
            .toStringList();
    EXPECT_TRUE(stored.contains(QStringLiteral("\"local\""))) << stored.join(' ').toStdString();
    // A new launch reads the preferences afresh.
    VFPreference::setStorageFile(sandbox.path(QStringLiteral("preferences.ini")));
    // Nothing is expanded by hand from here on; what is open in this new window comes from the
    // preferences.
    StencilOutlineView *outline = showOutline();
    ASSERT_TRUE(outline);
    EXPECT_TRUE(outline->outlineView()->isExpanded(row(*outline, QStringLiteral("Favorite Stencils"))));
    EXPECT_TRUE(row(*outline, QStringLiteral("Alpha.tstencil")).isValid()) << shownRows(*outline).join('|').toStdString();
}

// ---- The context menu

TEST_F(StencilOutlineTest, TheContextMenuListsOnlyTheCommandsThatApplyToTheRowsClicked)
{
    const QString own = writeStencil(QStringLiteral("Own"));
    writeStencil(QStringLiteral("Second"));
    writeStencil(QStringLiteral("Circle"), ResourceFolders::stencilsURL() + QStringLiteral("/Shapes"));
    writeStencil(QStringLiteral("Flow"), builtIn);
    // One of the two stencils is a favourite and the other is not, so that a selection of both
    // offers adding as well as removing.
    StencilFavorites::setFavoriteStencils({own});
    StencilOutlineView *outline = showOutline();
    ASSERT_TRUE(outline);
    // The groups of commands are divided by four separators, and these stay in the menu even when
    // a click below the rows leaves no command between them.
    const QStringList separators = {QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")};
    EXPECT_EQ(menuFor(*outline, QString()), separators) << "below the rows, while no sharing site is set";
    VFPreference::preferenceForKey(PaletteStencilOutlineViewCoordinator::StencilSharingSiteKey, QString())
        ->setStringValue(QStringLiteral("https://stencils.example.org/"));
    EXPECT_EQ(menuFor(*outline, QStringLiteral("Built-In Stencils")), separators + QStringList {QStringLiteral("Get More Stencils\u2026")});

    expand(*outline, QStringLiteral("On This Device"));
    const QStringList ownStencil = menuFor(*outline, QStringLiteral("Second.tstencil"));
    EXPECT_EQ(ownStencil,
              (QStringList {QStringLiteral("Get Stencil Info"), QStringLiteral("-"), QStringLiteral("Add to Favorites"), QStringLiteral("-"), QStringLiteral("Rename Stencil"),
                            QStringLiteral("Duplicate Stencil"), QStringLiteral("Move to Trash"), QStringLiteral("Open in New Palette"),
                            QStringLiteral("Edit as Document"), QStringLiteral("Show in File Manager"), QStringLiteral("-"),
                            QStringLiteral("New Stencil"), QStringLiteral("New Stencil Group"), QStringLiteral("-"),
                            QStringLiteral("Get More Stencils\u2026")}));

    // Several rows: the selected ones when the click is on one of them.
    select(*outline, {QStringLiteral("Own.tstencil"), QStringLiteral("Second.tstencil")});
    // Own is clicked while Own and Second are selected, so the menu is about both. Commands that
    // make sense for one file, such as duplicating or showing it in the file manager, drop out,
    // while the trash takes several.
    const QStringList several = menuFor(*outline, QStringLiteral("Own.tstencil"));
    EXPECT_TRUE(several.contains(QStringLiteral("Add to Favorites")) && several.contains(QStringLiteral("Remove from Favorites")));
    EXPECT_TRUE(several.contains(QStringLiteral("Move to Trash")));
    for (const char *single : {"Duplicate Stencil", "Edit as Document", "Open in New Palette", "Show in File Manager"})
        EXPECT_FALSE(several.contains(QString::fromLatin1(single))) << single;
    // An unselected row clicked: that row alone.
    EXPECT_FALSE(menuFor(*outline, QStringLiteral("Shapes")).contains(QStringLiteral("Move to Trash")));
    // The name of the command follows the kind of row: a folder is offered Rename Group where a
    // stencil gets Rename Stencil.
    EXPECT_TRUE(menuFor(*outline, QStringLiteral("Shapes")).contains(QStringLiteral("Rename Group")));

    // A built-in stencil: no renaming, no new stencil beside it; it can be duplicated.
    expand(*outline, QStringLiteral("Built-In Stencils"));
    const QStringList builtInStencil = menuFor(*outline, QStringLiteral("Flow.tstencil"));
    EXPECT_FALSE(builtInStencil.contains(QStringLiteral("Rename Stencil")));
    EXPECT_FALSE(builtInStencil.contains(QStringLiteral("New Stencil")));
    EXPECT_TRUE(builtInStencil.contains(QStringLiteral("Duplicate Stencil")));

    // A search result can be shown where it belongs.
    outline->coordinator().setDisplaySearchResults(true);
    // Matching Objects stands for the search and not for a stencil file, so there is no source to
    // show it in.
    EXPECT_FALSE(menuFor(*outline, QStringLiteral("Matching Objects")).contains(QStringLiteral("Show in Original Location")));
}

TEST_F(StencilOutlineTest, AFoundStencilIsShownInItsOwnSourceFromTheSearchResults)
{
    // The index of this process lives in the sandbox; stencils whose names hold the word are listed.
    const QByteArray cacheHome = qgetenv("XDG_CACHE_HOME");
    // The search index is kept in the cache folder. The variable is pointed into the sandbox
    // before the window is made, so that index files of the machine's user are neither read nor
    // written, and it is put back at the end because the environment is shared by the process.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(sandbox.path(QStringLiteral("cache"))));
    // A full stencil from the source tree is copied into the built-in folder before showOutline()
    // reads the library.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VT_SOURCE_DIR "/resources/stencils/Flowchart.tstencil"),
                            QDir(builtIn).filePath(QStringLiteral("Flowchart.tstencil"))));
    StencilOutlineView *outline = showOutline();
    ASSERT_TRUE(outline);
    // The source is opened first, so that after the search is left its rows, Flowchart among them,
    // are there to be selected.
    expand(*outline, QStringLiteral("Built-In Stencils"));
    auto *browser = controller->window()->findChild<StencilBrowser *>();
    ASSERT_TRUE(browser);
    QTest::keyClicks(browser->searchField(), QStringLiteral("flow"));
    // Flowchart is visible already in the expanded built-in section, so waiting for its row alone
    // would end at once. The first row being Matching Objects shows that the search list has
    // replaced the sources.
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return row(*outline, QStringLiteral("Flowchart.tstencil")).isValid()
                                                       && shownRows(*outline).value(0) == QStringLiteral("Matching Objects"); }))
        << shownRows(*outline).join('|').toStdString();
    EXPECT_FALSE(outline->outlineView()->model()->hasChildren(row(*outline, QStringLiteral("Flowchart.tstencil"))));
    choose(*outline, QStringLiteral("Flowchart.tstencil"), QStringLiteral("Show in Original Location"));
    EXPECT_FALSE(outline->coordinator().displaySearchResults()) << "the search results are left";
    // The parent of the selected row is what tells the source from the search list, where found
    // stencils are top-level rows without a parent.
    ASSERT_TRUE(AppTestSupport::waitUntil([&] {
        const QModelIndexList selected = outline->outlineView()->selectionModel()->selectedRows();
        return selected.size() == 1 && selected.front().parent().data().toString() == QStringLiteral("Built-In Stencils");
    }, 3000)) << "the stencil is selected under its own source";
    qputenv("XDG_CACHE_HOME", cacheHome);
}

// A long result is not handed to the view at once: the model offers a page of top-level rows, and
// the view fetches the next when it is scrolled to its end.
TEST_F(StencilOutlineTest, ManyFoundStencilsAreListedAPageAtATimeAsTheListIsScrolledToItsEnd)
{
    const QByteArray cacheHome = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(sandbox.path(QStringLiteral("cache"))));
    // Chosen so that two full pages do not hold everything and a third is needed. With a page of
    // 100 there would be 230 stencils.
    constexpr int stencils = 2 * StencilOutlineModel::TopLevelPageSize + 30;
    // The numbers are padded to three digits, so plain name order is also the order of counting:
    // "Flow 009" comes before "Flow 010".
    for (int i = 0; i < stencils; ++i)
        writeStencil(QStringLiteral("Flow %1").arg(i, 3, 10, QLatin1Char('0')));
    StencilOutlineView *outline = showOutline();
    ASSERT_TRUE(outline);
    auto *browser = controller->window()->findChild<StencilBrowser *>();
    ASSERT_TRUE(browser);
    const StencilGraphicSearch &search = outline->coordinator().dataModel()->stencilGraphicSearch();
    QTest::keyClicks(browser->searchField(), QStringLiteral("flow"));
    // The search having all its results is not enough, since the rows follow from it; the second
    // condition waits until the list shows more than its search row.
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return search.stencils().size() == stencils && shownRows(*outline).size() > 1; }, 10000))
        << search.stencils().size();
    // The expected rows are taken from the search's own result, in its order, so the comparison is
    // about paging and not about how results are ranked.
    QStringList found {QStringLiteral("Matching Objects")};
    for (const QString &path : search.stencils())
        found << QFileInfo(path).fileName();

    // The first page only: the search row and the first stencils found, in order.
    PaletteNSOutlineView *view = outline->outlineView();
    EXPECT_EQ(view->model()->rowCount(), StencilOutlineModel::TopLevelPageSize);
    EXPECT_EQ(shownRows(*outline), found.mid(0, StencilOutlineModel::TopLevelPageSize));
    // Scrolled to its end, the list grows a page at a time to every stencil found; the get-more
    // entry that ends it stays hidden without a site to go to.
    for (int page = 2; page <= 3; ++page) {
        // QAbstractItemView asks its model for more rows when its scroll bar reaches the end, so
        // scrolling is enough to fetch a page.
        view->scrollToBottom();
        AppTestSupport::settleEvents();
        // The model counts the stencils plus the search row and the get-more entry. With a page of
        // 100 and 230 stencils the counts are 100 at first, then 200, then 232 and not 300.
        EXPECT_EQ(view->model()->rowCount(), std::min(page * StencilOutlineModel::TopLevelPageSize, stencils + 2)) << page;
    }
    // The hidden get-more entry is counted by rowCount() but skipped by the walk over visible
    // rows, so `found`, which does not have it, matches exactly.
    EXPECT_EQ(shownRows(*outline), found);
    EXPECT_FALSE(view->model()->canFetchMore(QModelIndex()));
    qputenv("XDG_CACHE_HOME", cacheHome);
}

// Backspacing the search to empty returns to the library as it was left: the rows shown, what
// is expanded and selected, and where the list was scrolled; the rows in sight have their views,
// each placed on its row, and no row out of sight has one. The user's folder holds well over a
// thousand stencils, listed in its expanded section as a person keeps it open.
TEST_F(StencilOutlineTest, ClearingTheSearchShowsTheSourcesExpandedSelectedAndScrolledAsBefore)
{
    const QByteArray cacheHome = qgetenv("XDG_CACHE_HOME");
    // Set before the window is made, so that the search index of this test goes into the sandbox,
    // and restored on the last line.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(sandbox.path(QStringLiteral("cache"))));
    // Far more rows than fit on a screen, so the position of the list is not zero and a row view
    // left behind out of sight would be noticed.
    constexpr int stencils = 1500;
    for (int i = 0; i < stencils; ++i)
        writeStencil(QStringLiteral("Flow %1").arg(i, 4, 10, QLatin1Char('0')));
    writeStencil(QStringLiteral("Circle"), ResourceFolders::stencilsURL() + QStringLiteral("/Shapes"));
    StencilOutlineView *outline = showOutline();
    ASSERT_TRUE(outline);
    auto *browser = controller->window()->findChild<StencilBrowser *>();
    ASSERT_TRUE(browser);
    PaletteNSOutlineView *view = outline->outlineView();
    expand(*outline, QStringLiteral("On This Device"));
    expand(*outline, QStringLiteral("Shapes"));
    select(*outline, {QStringLiteral("Flow 1200.tstencil")});
    // Brings the selected row into sight, which gives the list a scroll position that has to come
    // back later.
    view->scrollTo(row(*outline, QStringLiteral("Flow 1200.tstencil")));
    AppTestSupport::settleEvents();

    struct Seen
    {
        QStringList rows, expanded, selected, selection;
        int scrolled = 0;
    };
    // Records the whole state through the same steps before and after, so that the two can be
    // compared field by field. shownRows() lays the tree out again, so this must not be called
    // until the checks of the views as the outline left them are done.
    const auto seen = [&] {
        Seen now {shownRows(*outline), {}, {}, selectedPaths(), view->verticalScrollBar()->value()};
        for (QModelIndex index = view->model()->index(0, 0); index.isValid(); index = view->indexBelow(index))
            if (view->isExpanded(index))
                now.expanded << index.data().toString();
        for (const QModelIndex &index : view->selectionModel()->selectedRows())
            now.selected << index.data().toString();
        return now;
    };
    const Seen before = seen();
    ASSERT_EQ(before.selected, QStringList {QStringLiteral("Flow 1200.tstencil")});
    ASSERT_GT(before.scrolled, 0) << "the selected row lies below the first screen";
    EXPECT_EQ(before.expanded, (QStringList {QStringLiteral("On This Device"), QStringLiteral("Shapes")}));

    const StencilGraphicSearch &search = outline->coordinator().dataModel()->stencilGraphicSearch();
    QTest::keyClicks(browser->searchField(), QStringLiteral("flow"));
    // All results are in and the search has stopped, so the list is at its longest when the
    // clearing starts.
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return search.stencils().size() == stencils && !search.isActiveSearch(); }, 10000));
    AppTestSupport::settleEvents();
    ASSERT_TRUE(outline->coordinator().displaySearchResults());
    // One key for each of the four letters of "flow". Events are settled after each, so the
    // shorter words "flo", "fl" and "f" get their turn as searches before the field is empty.
    for (int letter = 0; letter < 4; ++letter) {
        QTest::keyClick(browser->searchField(), Qt::Key_Backspace);
        AppTestSupport::settleEvents();
    }
    ASSERT_TRUE(browser->searchField()->text().isEmpty());
    // Leaving the results is not immediate, and a search for a shorter word may still be running;
    // both have to be over before the state is compared.
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return !outline->coordinator().displaySearchResults() && !search.isActiveSearch(); }, 10000));
    AppTestSupport::settleEvents();

    // The views in sight, before anything lays the tree out again.
    int inSight = 0;
    // Starts at the row under the top left corner and goes down until a row begins below the
    // viewport. Each row met must have a view at the very top and height the tree gives it, and
    // tall enough for what the view asks.
    for (QModelIndex index = view->indexAt(QPoint(0, 0)); index.isValid() && view->visualRect(index).top() < view->viewport()->height();
         index = view->indexBelow(index), ++inSight) {
        QWidget *rowView = view->rowView(index);
        ASSERT_TRUE(rowView) << index.data().toString().toStdString();
        EXPECT_EQ(rowView->geometry().top(), view->visualRect(index).top()) << index.data().toString().toStdString();
        EXPECT_EQ(rowView->height(), view->visualRect(index).height()) << index.data().toString().toStdString();
        EXPECT_GE(view->visualRect(index).height(), rowView->sizeHint().height()) << index.data().toString().toStdString();
    }
    // Guards the loop itself: had it met no row, its checks would have passed without testing
    // anything.
    EXPECT_GT(inSight, 3);
    // The opposite check over the whole list: a row either has no view or overlaps the viewport.
    // With 1500 rows, views kept for rows scrolled away would add up.
    for (QModelIndex index = view->model()->index(0, 0); index.isValid(); index = view->indexBelow(index))
        EXPECT_TRUE(!view->rowView(index) || view->visualRect(index).intersects(view->viewport()->rect()))
            << index.data().toString().toStdString() << " has a view out of sight";
    const Seen after = seen();
    EXPECT_EQ(after.rows, before.rows);
    EXPECT_EQ(after.expanded, before.expanded);
    EXPECT_EQ(after.selected, before.selected);
    EXPECT_EQ(after.selection, before.selection);
    EXPECT_EQ(after.scrolled, before.scrolled);
    qputenv("XDG_CACHE_HOME", cacheHome);
}

// The command of the stencil menu does not reach the outline directly; it travels as a
// notification. The outline has to act on the one that belongs to its own window and pass over
// others.
TEST_F(StencilOutlineTest, ShowInOriginalLocationFromTheStencilMenuSelectsTheStencilInItsOwnSource)
{
    const QString flow = writeStencil(QStringLiteral("Flow"));
    StencilFavorites::setFavoriteStencils({flow});
    StencilOutlineView *outline = showOutline();
    ASSERT_TRUE(outline);
    expand(*outline, QStringLiteral("Favorite Stencils"));
    expand(*outline, QStringLiteral("On This Device"));
    // The stencil has a row in two open sections. select() takes the upper one, so the starting
    // point is the favourite, as asserted below.
    select(*outline, {QStringLiteral("Flow.tstencil")});
    AppTestSupport::settleEvents();
    auto *browser = controller->window()->findChild<StencilBrowser *>();
    ASSERT_TRUE(browser);
    // Gives the title of the section that holds the selected row, or an empty text unless exactly
    // one row is selected, so a wait on it cannot end on a mixed state.
    const auto selectedSource = [&] {
        const QModelIndexList selected = outline->outlineView()->selectionModel()->selectedRows();
        return selected.size() == 1 ? selected.front().parent().data().toString() : QString();
    };
    ASSERT_EQ(selectedSource(), QStringLiteral("Favorite Stencils"));

    // Another window's notice is not this outline's business.
    NotificationCenter::defaultCenter().post(StencilMenu::ShowOriginalLocationNotification, this, {{QStringLiteral("url"), flow}});
    AppTestSupport::settleEvents();
    EXPECT_EQ(selectedSource(), QStringLiteral("Favorite Stencils"));

    QMenu menu;
    // The environment of the browser ties the menu to its window, which is what makes the
    // notification count for this outline.
    StencilMenu::addPaletteActions(menu, browser->menuEnvironment(), {flow});
    QAction *show = nullptr;
    for (QAction *action : menu.actions())
        if (action->objectName() == QStringLiteral("showInOriginalLocation"))
            show = action;
    ASSERT_TRUE(show && show->isEnabled());
    show->trigger();
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return selectedSource() == QStringLiteral("On This Device"); }, 3000))
        << selectedSource().toStdString();
    // The same file as before, but chosen from the local source: the prefix has changed from
    // favourites to local.
    EXPECT_EQ(selectedPaths(), QStringList {QStringLiteral("local:") + flow});
}

// The list belongs to the document in front, as the shared document controller sees it, and not to
// the stencil files. Adding and removing go through the context menu and the rows under Document
// Resources follow.
TEST_F(StencilOutlineTest, AStencilAddedToTheDocumentsRelatedStencilsIsListedUnderDocumentResources)
{
    writeStencil(QStringLiteral("Alpha"));
    StencilOutlineView *outline = showOutline();
    ASSERT_TRUE(outline);
    // The application's front document keeps the list.
    VTDocumentController::shared().addDocument(document);
    expand(*outline, QStringLiteral("On This Device"));
    expand(*outline, QStringLiteral("Document Resources"));
    EXPECT_FALSE(menuFor(*outline, QStringLiteral("Alpha.tstencil")).contains(QStringLiteral("Remove from Document's Related Stencils")));
    choose(*outline, QStringLiteral("Alpha.tstencil"), QStringLiteral("Add to Document's Related Stencils"));
    AppTestSupport::settleEvents();
    const QStringList rows = shownRows(*outline);
    EXPECT_EQ(rows.mid(0, 3), (QStringList {QStringLiteral("Document Resources"), QStringLiteral("  Symbols"), QStringLiteral("  Alpha.tstencil")}))
        << rows.join('|').toStdString();
    // Alpha now has two visible rows. The lookup takes the upper one, under Document Resources.
    choose(*outline, QStringLiteral("Alpha.tstencil"), QStringLiteral("Remove from Document's Related Stencils"));
    AppTestSupport::settleEvents();
    // With the stencil gone only the section title and Symbols come before the next section, so
    // that section is at position 2.
    EXPECT_EQ(shownRows(*outline).value(2), QStringLiteral("Favorite Stencils"));
    // The shared controller lasts beyond the test, so the document is taken out of it again and
    // the next test starts without it.
    VTDocumentController::shared().closeDocument(document);
}

// The stencil menus, Edit > Undo and Redo, and another document coming to the front each change
// what Document Resources lists, without the outline's own commands.
TEST_F(StencilOutlineTest, DocumentResourcesFollowsTheFrontDocumentsRelatedStencilsHoweverTheyChange)
{
    const QString alpha = writeStencil(QStringLiteral("Alpha"));
    const QString beta = writeStencil(QStringLiteral("Beta"));
    // The application's documents, whose windows tell which one is in front.
    DocumentWindows frontWindows(VTDocumentController::shared(), router);
    frontWindows.hooks().askToSave = [](VTAbstractDocument &, QWidget *) { return DocumentWindows::SaveAnswer::DontSave; };
    reloadLibrary();
    std::shared_ptr<VTTavloDocument> other;
    TavloWindowController *otherWindow = AppTestSupport::showNewDocument(VTDocumentController::shared(), frontWindows, other, 1);
    // Set without an undo step, so the history of the other document stays empty and the Undo
    // tested below can come only from the change made in the first.
    VFWithoutUndo(other->undoManager(), [&] { other->portfolio()->setDocumentStencils({beta}); });
    // Shown second and therefore in front, as the next line makes sure. The outline looked at is
    // the one in this window throughout.
    TavloWindowController *first = AppTestSupport::showNewDocument(VTDocumentController::shared(), frontWindows, document, 1);
    ASSERT_EQ(VTDocumentController::shared().topmostDocument(), document);
    auto *outline = first->window()->findChild<StencilOutlineView *>();
    ASSERT_TRUE(outline);
    auto *browser = first->window()->findChild<StencilBrowser *>();
    ASSERT_TRUE(browser);
    expand(*outline, QStringLiteral("On This Device"));
    expand(*outline, QStringLiteral("Document Resources"));
    // The rows the outline shows under Document Resources, as it laid them out itself (not laid
    // out again for the question).
    const auto related = [&] {
        // Unlike shownRows() this does not ask for a layout, as that would hide an outline that
        // failed to update. It stops at the next section and leaves out Symbols, so an empty text
        // means that no related stencil is listed.
        PaletteNSOutlineView *view = outline->outlineView();
        QStringList rows;
        for (QModelIndex index = view->model()->index(0, 0); index.isValid(); index = view->indexBelow(index)) {
            if (index.data().toString() == QStringLiteral("Favorite Stencils"))
                break;
            if (index.parent().isValid() && index.data().toString() != QStringLiteral("Symbols"))
                rows << index.data().toString();
        }
        return rows.join(QLatin1Char('|'));
    };
    ASSERT_EQ(related(), QString());

    // The stencil menu of the palette's toolbar, for the stencil chosen in the outline.
    select(*outline, {QStringLiteral("Alpha.tstencil")});
    AppTestSupport::settleEvents();
    QMenu *more = browser->toolbar()->moreButton()->menu();
    ASSERT_TRUE(more);
    // Fills the menu without opening it. The action is then searched among the menu's children and
    // not just its direct actions, which finds it in a submenu too.
    emit more->aboutToShow();
    QAction *add = nullptr;
    for (QAction *action : more->findChildren<QAction *>())
        if (action->objectName() == QStringLiteral("addToRelatedStencils"))
            add = action;
    ASSERT_TRUE(add);
    add->trigger();
    AppTestSupport::settleEvents();
    EXPECT_EQ(document->portfolio()->documentStencils(), QStringList {alpha});
    EXPECT_EQ(related(), QStringLiteral("Alpha.tstencil"));

    // Edit > Undo and Redo: a change of the document.
    TavloAppDelegate application(VTDocumentController::shared());
    // Undo and Redo reach the document through the application's commands, so these are added to
    // the router first. They are removed again below because `application` ends with this test's
    // scope while the router is a member of the fixture and lives on.
    router.addApplicationContext(&application.commands());
    // The title shows that the step on top of the history is the related stencils' change, before
    // it is undone.
    ASSERT_EQ(router.validate(CommandIds::Undo).title, QStringLiteral("Undo Change Related Stencils"));
    ASSERT_TRUE(router.perform(CommandIds::Undo));
    AppTestSupport::settleEvents();
    EXPECT_EQ(related(), QString());
    ASSERT_TRUE(router.perform(CommandIds::Redo));
    AppTestSupport::settleEvents();
    EXPECT_EQ(related(), QStringLiteral("Alpha.tstencil"));
    router.removeContext(&application.commands());

    // The other document's window comes to the front, then this one again.
    otherWindow->window()->activateWindow();
    // Activating a window is up to the window system and may take a while, so the test waits for
    // the front document to change. The outline's rows must have followed by then, without another
    // layout.
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return VTDocumentController::shared().topmostDocument() == other; }, 3000));
    EXPECT_EQ(related(), QStringLiteral("Beta.tstencil")) << "the list of the document in front";
    first->window()->activateWindow();
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return VTDocumentController::shared().topmostDocument() == document; }, 3000));
    EXPECT_EQ(related(), QStringLiteral("Alpha.tstencil"));

    // Their windows close with them.
    VTDocumentController::shared().closeDocument(document);
    VTDocumentController::shared().closeDocument(other);
}

// ---- Renaming on disk

TEST_F(StencilOutlineTest, RenamesThatAreNotNamesOrTakenAreRefusedWithAMessageAndLoseNothing)
{
    const QString flow = writeStencil(QStringLiteral("Flow"));
    const QString taken = writeStencil(QStringLiteral("Taken"));
    // The bytes of the file that holds the wanted name are kept, so that the test can tell an
    // untouched file from one that was overwritten under the same name.
    QFile file(taken);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray takenBytes = file.readAll();
    file.close();
    StencilOutlineView *outline = showOutline();
    ASSERT_TRUE(outline);
    expand(*outline, QStringLiteral("On This Device"));
    QStringList messages;
    QObject::connect(&outline->coordinator(), &PaletteStencilOutlineViewCoordinator::problemShown,
                     [&](const QString &message) { messages << message; });
    select(*outline, {QStringLiteral("Flow.tstencil")});
    AppTestSupport::settleEvents();
    // Remembered so that each refusal can be checked for leaving the same stencil chosen, since an
    // attempted rename could drop the selection on its way.
    const QStringList chosen = selectedPaths();
    ASSERT_EQ(chosen, (QStringList {QStringLiteral("local:") + flow}));
    // The four kinds of refusal: a name with a path separator, the parent folder, an empty name,
    // and the name of another stencil in the folder.
    for (const QString &bad : {QStringLiteral("A/B"), QStringLiteral(".."), QString(), QStringLiteral("Taken")}) {
        messages.clear();
        typeName(*outline, QStringLiteral("Flow.tstencil"), bad);
        EXPECT_EQ(messages.size(), 1) << "\"" << bad.toStdString() << "\" is refused with a message";
        EXPECT_TRUE(messageBox(QStringLiteral("stencilOutlineProblem"))) << bad.toStdString();
        // The box is closed before the next name is tried, or the next round would find this one
        // and pass without a message of its own.
        closeMessageBoxes();
        EXPECT_TRUE(QFileInfo::exists(flow)) << bad.toStdString();
        EXPECT_EQ(selectedPaths(), chosen) << "the stencil stays chosen after \"" << bad.toStdString() << "\"";
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), takenBytes) << "the file with the name is untouched";
    file.close();
    EXPECT_FALSE(QFileInfo::exists(sandbox.path(QStringLiteral("user/A")))) << "nothing went outside the folder";

    typeName(*outline, QStringLiteral("Flow.tstencil"), QStringLiteral("Flowcharts"));
    // The name typed has no extension, and the file keeps its own: "Flowcharts" becomes
    // Flowcharts.tstencil.
    const QString renamed = QDir(ResourceFolders::stencilsURL()).filePath(QStringLiteral("Flowcharts.tstencil"));
    EXPECT_TRUE(QFileInfo::exists(renamed));
    EXPECT_FALSE(QFileInfo::exists(flow));
    EXPECT_EQ(selectedPaths(), (QStringList {QStringLiteral("local:") + renamed})) << "the renamed stencil is selected";
    EXPECT_TRUE(AppTestSupport::waitUntil([&] { return row(*outline, QStringLiteral("Flowcharts.tstencil")).isValid(); }, 5000));
}

// A dot in a name means different things for a file and a folder. A stencil's extension is kept
// aside and added again, while a folder has none, so whatever follows its last dot is part of the
// name.
TEST_F(StencilOutlineTest, ARenamedStencilKeepsItsExtensionAndARenamedGroupTakesTheNameWhole)
{
    const QString stencils = ResourceFolders::stencilsURL();
    writeStencil(QStringLiteral("Class"), stencils + QStringLiteral("/UML 2.0"));
    writeStencil(QStringLiteral("Flow 1.5"));
    writeStencil(QStringLiteral("Box"), stencils + QStringLiteral("/Shapes"));
    StencilOutlineView *outline = showOutline();
    ASSERT_TRUE(outline);
    struct Case
    {
        const char *row;
        const char *name;
        const char *renamed;
        const char *rowAfter;
    };
    // Treating "UML 2.0" like a file would take ".0" for its extension and give "UML.0". For "Flow
    // 1.5.tstencil" just the last part is the extension, so "Flow" replaces "Flow 1.5". The third
    // case puts a dot into the new name of a folder.
    const Case cases[] = {
        {"UML 2.0", "UML", "UML", "UML"},
        {"Flow 1.5.tstencil", "Flow", "Flow.tstencil", "Flow.tstencil"},
        {"Shapes", "Shapes v1.2", "Shapes v1.2", "Shapes v1.2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        // Repeated in each round, since the rename before it has changed the folder and the rows
        // are made anew.
        expand(*outline, QStringLiteral("On This Device"));
        typeName(*outline, QString::fromUtf8(c.row), QString::fromUtf8(c.name));
        const QString renamed = QDir(stencils).filePath(QString::fromUtf8(c.renamed));
        EXPECT_TRUE(QFileInfo::exists(renamed)) << QDir(stencils).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).join('|').toStdString();
        EXPECT_FALSE(QFileInfo::exists(QDir(stencils).filePath(QString::fromUtf8(c.row))));
        EXPECT_TRUE(AppTestSupport::waitUntil([&] { return row(*outline, QString::fromUtf8(c.rowAfter)).isValid(); }, 5000))
            << shownRows(*outline).join('|').toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(QDir(stencils).filePath(QStringLiteral("UML/Class.tstencil")))) << "the folder's stencils go with it";
}

// A rename can be asked for before there is a row to edit, as when a stencil has just been made.
// The request is kept in the data model until a reload brings the row, then the row is selected
// and its field gets the focus.
TEST_F(StencilOutlineTest, ARenameAskedForStartsInTheRowsFieldOnceTheRowIsShown)
{
    writeStencil(QStringLiteral("Alpha"));
    StencilOutlineView *outline = showOutline();
    ASSERT_TRUE(outline);
    expand(*outline, QStringLiteral("On This Device"));
    // Gives the field being edited, found through the focus, or null when the focus is elsewhere.
    // That makes it a test of both whether a rename is under way and where.
    const auto editing = [] { return qobject_cast<PaletteOutlineRowTextView *>(QApplication::focusWidget()); };

    // From the context menu.
    choose(*outline, QStringLiteral("Alpha.tstencil"), QStringLiteral("Rename Stencil"));
    ASSERT_TRUE(editing());
    // The field offers the name without its extension, which is the part that can be changed.
    EXPECT_EQ(editing()->text(), QStringLiteral("Alpha"));
    // Takes the focus back to the list, which ends the editing, so that the next check does not
    // find the field of Alpha.
    outline->outlineView()->takeFocus();

    // A stencil made elsewhere: its rename waits for the row, then selects it and edits it.
    const QString later = QDir(ResourceFolders::stencilsURL()).filePath(QStringLiteral("Later.tstencil"));
    // The path is asked for while no such file exists. The reload that follows gives the request
    // its chance and must leave it waiting.
    outline->proxy().scrollToAndRenameStencil(later);
    outline->coordinator().reloadData();
    ASSERT_TRUE(outline->coordinator().dataModel()->stencilURLPendingRename()) << "no row yet: the rename waits";
    writeStencil(QStringLiteral("Later"));
    reloadLibrary();
    // Cleared in the same reload that brought the row, so a later reload does not start the rename
    // a second time.
    EXPECT_FALSE(outline->coordinator().dataModel()->stencilURLPendingRename());
    EXPECT_EQ(selectedPaths(), (QStringList {QStringLiteral("local:") + later}));
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return editing() && editing()->text() == QStringLiteral("Later"); }, 3000));

    // Two rows selected: nothing to rename.
    outline->outlineView()->takeFocus();
    select(*outline, {QStringLiteral("Alpha.tstencil"), QStringLiteral("Later.tstencil")});
    outline->proxy().renameSelectedRow();
    EXPECT_FALSE(editing());
}

// What is dragged and what is chosen both belong to the stencil and not to its row on screen: a
// row hands out the URL of its file or folder, and hiding the row by a collapse does not take the
// choice away.
TEST_F(StencilOutlineTest, RowsDragTheirFileOrFolderAndACollapseKeepsTheSelectedStencilOpen)
{
    const QString alpha = writeStencil(QStringLiteral("Alpha"));
    const QString shapes = ResourceFolders::stencilsURL() + QStringLiteral("/Shapes");
    writeStencil(QStringLiteral("Circle"), shapes);
    StencilOutlineView *outline = showOutline();
    ASSERT_TRUE(outline);
    expand(*outline, QStringLiteral("On This Device"));
    QAbstractItemModel *model = outline->outlineView()->model();
    const auto dragged = [&](const QString &name) {
        // mimeData() returns a new object that belongs to the caller, or null when nothing can be
        // dragged; the pointer frees it and the null case gives an empty list.
        std::unique_ptr<QMimeData> data(model->mimeData({row(*outline, name)}));
        return data ? data->urls() : QList<QUrl>();
    };
    EXPECT_EQ(dragged(QStringLiteral("Alpha.tstencil")), QList<QUrl> {QUrl::fromLocalFile(alpha)});
    EXPECT_EQ(dragged(QStringLiteral("Shapes")), QList<QUrl> {QUrl::fromLocalFile(QFileInfo(shapes).absoluteFilePath())});
    EXPECT_TRUE(dragged(QStringLiteral("On This Device")).isEmpty()) << "a section is not dragged";

    select(*outline, {QStringLiteral("Alpha.tstencil")});
    // Collapsing removes the selected row from sight. Had the coordinator followed the view's
    // selection here, the stencil would have been closed.
    outline->outlineView()->collapse(row(*outline, QStringLiteral("On This Device")));
    AppTestSupport::settleEvents();
    EXPECT_EQ(selectedPaths(), (QStringList {QStringLiteral("local:") + alpha})) << "the stencil stays open";
    expand(*outline, QStringLiteral("On This Device"));
    ASSERT_EQ(outline->outlineView()->selectionModel()->selectedRows().size(), 1) << "and its row is selected again";
    EXPECT_EQ(outline->outlineView()->selectionModel()->selectedRows().front().data().toString(), QStringLiteral("Alpha.tstencil"));
}

// Once a section's own header has scrolled out at the top, a second header floats over the list in
// its place. It has to stand for the right section, match the row's height, act like the original,
// and go away when it is not needed.
TEST_F(StencilOutlineTest, ASectionsHeaderStaysPinnedAtTheTopWhileItsRowsScrollUnderIt)
{
    // Enough rows to make the section much taller than the pane, so that its header can leave the
    // viewport while its rows still fill it.
    for (int i = 0; i < 40; ++i)
        writeStencil(QStringLiteral("Shape %1").arg(i, 2, 10, QLatin1Char('0')), builtIn);
    writeStencil(QStringLiteral("Own"));
    StencilOutlineView *outline = showOutline();
    ASSERT_TRUE(outline);
    expand(*outline, QStringLiteral("Built-In Stencils"));
    expand(*outline, QStringLiteral("On This Device"));
    PaletteNSOutlineView *view = outline->outlineView();
    StencilFloatingSectionHeader *floating = outline->floatingHeader();
    ASSERT_TRUE(floating);
    // Puts the row at the top edge and lets the floating header catch up with the scrolling before
    // it is looked at.
    const auto settleAt = [&](const QString &name) {
        view->scrollTo(row(*outline, name), QAbstractItemView::PositionAtTop);
        AppTestSupport::settleEvents();
    };
    EXPECT_FALSE(floating->section()) << "nothing floats while the headers are in their rows";

    settleAt(QStringLiteral("Shape 20.tstencil"));
    // Row positions are relative to the viewport, so a negative bottom means that the header's own
    // row is entirely above the visible part.
    ASSERT_LT(view->visualRect(row(*outline, QStringLiteral("Built-In Stencils"))).bottom(), 0) << "the header went up";
    ASSERT_EQ(floating->section(), StencilDomain::builtIn);
    EXPECT_EQ(floating->geometry().top(), 0);
    EXPECT_EQ(floating->geometry().height(), view->visualRect(row(*outline, QStringLiteral("Built-In Stencils"))).height());
    ASSERT_TRUE(floating->header());
    EXPECT_TRUE(floating->header()->isFloating());
    // The line under the pinned header, and none under the header in its own row.
    const QImage pinned = floating->header()->grab().toImage();
    // Compares the middle of the bottom row of pixels with the middle of the header, at the same
    // distance from the left. They differ where the line is drawn and agree where there is none.
    EXPECT_NE(pinned.pixelColor(pinned.width() / 2, pinned.height() - 1), pinned.pixelColor(pinned.width() / 2, pinned.height() / 2));
    PaletteOutlineHeader inRow(StencilDomain::builtIn, outline->coordinator(), true);
    // A grabbed image is measured in device pixels and a widget is not. At a ratio of 2, an image
    // of 400 by 48 comes from a header of 200 by 24, so the size is divided to make both headers
    // equal.
    inRow.resize(pinned.size() / pinned.devicePixelRatio());
    const QImage plain = inRow.grab().toImage();
    EXPECT_EQ(plain.pixelColor(plain.width() / 2, plain.height() - 1), plain.pixelColor(plain.width() / 2, plain.height() / 2));

    // Its chevron folds the section it stands for; then nothing floats.
    floating->header()->toggleExpansion();
    AppTestSupport::settleEvents();
    EXPECT_FALSE(view->isExpanded(row(*outline, QStringLiteral("Built-In Stencils"))));
    EXPECT_FALSE(floating->section());

    // Back at the top, the headers sit in their rows again.
    expand(*outline, QStringLiteral("Built-In Stencils"));
    settleAt(QStringLiteral("Shape 30.tstencil"));
    EXPECT_EQ(floating->section(), StencilDomain::builtIn);
    view->scrollToTop();
    AppTestSupport::settleEvents();
    EXPECT_FALSE(floating->section());
}

// A click on the heart does two things at once: it changes the favourites and it reduces a
// selection of several to the stencil whose heart was clicked. Beta is clicked while Alpha is
// selected too, so both effects show.
TEST_F(StencilOutlineTest, AHeartClickedTogglesTheFavoriteAndLeavesItsStencilTheOnlyOneSelected)
{
    const QString alpha = writeStencil(QStringLiteral("Alpha"));
    const QString beta = writeStencil(QStringLiteral("Beta"));
    StencilOutlineView *outline = showOutline();
    ASSERT_TRUE(outline);
    expand(*outline, QStringLiteral("On This Device"));
    select(*outline, {QStringLiteral("Alpha.tstencil"), QStringLiteral("Beta.tstencil")});
    AppTestSupport::settleEvents();
    ASSERT_EQ(selectedPaths().size(), 2);
    // The view is looked up anew each time, since a change of the favourites adds or removes rows
    // and may replace the widgets. It scrolls first because rows out of sight have no view.
    const auto betaRowView = [&] {
        const QModelIndex index = row(*outline, QStringLiteral("Beta.tstencil"));
        outline->outlineView()->scrollTo(index);
        outline->outlineView()->installVisibleRowViews();
        return qobject_cast<PaletteStencilRow *>(outline->outlineView()->rowView(index));
    };
    auto *betaRow = betaRowView();
    ASSERT_TRUE(betaRow && betaRow->heart());
    EXPECT_FALSE(betaRow->heart()->isVisible()) << "shown only under the pointer or for a favourite";
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // The heart of a stencil that is no favourite is shown while the pointer is over its row; the
    // enter event stands for that pointer.
    QApplication::sendEvent(betaRow, &enter);
    ASSERT_TRUE(betaRow->heart()->isVisible());
    const QPalette &colours = betaRow->palette();
    // The colour tells the two states apart: the secondary label colour while it is just an offer,
    // and the full label colour once the stencil is a favourite.
    EXPECT_EQ(betaRow->heart()->palette().color(QPalette::ButtonText), PaletteColors::secondaryLabel(colours));

    QTest::mouseClick(betaRow->heart(), Qt::LeftButton);
    AppTestSupport::settleEvents();
    EXPECT_EQ(StencilFavorites::favoriteStencils(), QStringList {beta});
    EXPECT_EQ(selectedPaths(), QStringList {QStringLiteral("local:") + beta}) << "the stencil alone is selected";
    const QModelIndexList selected = outline->outlineView()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().data().toString(), QStringLiteral("Beta.tstencil"));
    EXPECT_TRUE(row(*outline, QStringLiteral("Favorite Stencils")).isValid());

    // Clicked again it is no favourite any more; the stencil stays selected.
    betaRow = betaRowView();
    ASSERT_TRUE(betaRow && betaRow->heart());
    EXPECT_EQ(betaRow->heart()->palette().color(QPalette::ButtonText), PaletteColors::label(betaRow->palette()))
        << "a favourite's heart in the label colour";
    // Sent again because the row view may be a new one that has not had the pointer over it.
    QApplication::sendEvent(betaRow, &enter);
    QTest::mouseClick(betaRow->heart(), Qt::LeftButton);
    AppTestSupport::settleEvents();
    EXPECT_TRUE(StencilFavorites::favoriteStencils().isEmpty());
    EXPECT_EQ(selectedPaths(), QStringList {QStringLiteral("local:") + beta});
    EXPECT_TRUE(QFileInfo::exists(alpha));
}

// These commands edit the stencil's content and not its file in the folder. The change has to show
// in three places: in the loaded document, in the file read anew, and in the stencil's own undo
// history.
TEST_F(StencilOutlineTest, TheSectionAndBackgroundCommandsChangeTheLoadedStencilAsAStepOfItsUndoAndSaveIt)
{
    const QString alpha = writeStencil(QStringLiteral("Alpha"));
    StencilOutlineView *outline = showOutline();
    ASSERT_TRUE(outline);
    expand(*outline, QStringLiteral("On This Device"));
    select(*outline, {QStringLiteral("Alpha.tstencil")});
    StencilViewDataSource *source = outline->coordinator().dataModel();
    // Choosing a stencil loads it, which may take some time. The commands need the loaded
    // document, so the test waits until it can be found.
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return StencilTargets::find(source, alpha).has_value(); }, 5000));
    const std::optional<StencilTarget> target = StencilTargets::find(source, alpha);
    const size_t sections = target->document->portfolio()->models().size();
    QMenu menu;
    // Built for Alpha's row as a right click would do, before the commands are sent to the
    // coordinator by hand without a shown menu.
    outline->outlineView()->buildContextMenu(menu, row(*outline, QStringLiteral("Alpha.tstencil")));
    PaletteStencilOutlineViewCoordinator &coordinator = outline->coordinator();

    QAction newSection;
    // Validation does more than say yes or no: it also writes the title, with the name of the
    // stencil and without its extension.
    ASSERT_TRUE(coordinator.validateMenuItem(StencilOutlineCommand::newSection, &newSection));
    EXPECT_EQ(newSection.text(), QStringLiteral("New Section in Alpha"));
    coordinator.perform(StencilOutlineCommand::newSection, &newSection);
    AppTestSupport::settleEvents();
    EXPECT_EQ(target->document->portfolio()->models().size(), sections + 1);

    QAction match;
    // The choice between the background settings travels in the item's "tag" property. With the
    // value 1 the backgrounds take their fill from the style, as the checks below show.
    match.setProperty("tag", 1);
    // Without an item there is no tag to read, so the command has to leave the document alone
    // instead of falling back on some setting.
    coordinator.perform(StencilOutlineCommand::backgroundSetting, nullptr);
    EXPECT_FALSE(target->document->portfolio()->models().front()->canvasBackgroundGraphic()->fillStyle()->inheritsStyle())
        << "nothing without a menu item";
    coordinator.perform(StencilOutlineCommand::backgroundSetting, &match);
    AppTestSupport::settleEvents();
    // The setting applies to each section of the stencil, including the one added above, and not
    // just the first.
    for (const VTModelPtr &canvas : target->document->portfolio()->models())
        EXPECT_TRUE(canvas->canvasBackgroundGraphic()->fillStyle()->inheritsStyle());
    ASSERT_TRUE(coordinator.validateMenuItem(StencilOutlineCommand::backgroundSetting, &match));
    EXPECT_TRUE(match.isChecked());

    // Both were saved, and both are steps of the stencil's own undo history.
    VTTavloDocument reread;
    Error error;
    // Read into a fresh document from disk, so a change that was made in memory but not saved
    // would be noticed here.
    ASSERT_TRUE(reread.readFromURL(alpha, DocumentTypes::Stencil, &error)) << error.toString().toStdString();
    ASSERT_EQ(reread.portfolio()->models().size(), sections + 1);
    for (const VTModelPtr &canvas : reread.portfolio()->models())
        EXPECT_TRUE(canvas->canvasBackgroundGraphic()->fillStyle()->inheritsStyle());
    UndoManager *undo = StencilTargets::undoManager(*target);
    ASSERT_TRUE(undo);
    // Undo goes backwards: the first call takes back the background setting and the second the new
    // section, so the count is the original one again. If the changes had been joined into a
    // single step, or recorded elsewhere, two calls would not lead here.
    undo->undo();
    undo->undo();
    EXPECT_EQ(target->document->portfolio()->models().size(), sections);
    EXPECT_FALSE(target->document->portfolio()->models().front()->canvasBackgroundGraphic()->fillStyle()->inheritsStyle());
}

// Whether a name can be edited depends on where the file comes from and not on the source that
// lists it. A row that cannot be renamed has a label in place of the field.
TEST_F(StencilOutlineTest, ABuiltInStencilShowsItsNameWithoutAField)
{
    // Listed as a favourite too: a stencil that comes with the application is not renamed from
    // any source, even where the file system would let it be moved.
    const QString flow = writeStencil(QStringLiteral("Flow"), builtIn);
    StencilFavorites::setFavoriteStencils({flow});
    StencilOutlineView *outline = showOutline();
    ASSERT_TRUE(outline);
    for (const QString &section : {QStringLiteral("Favorite Stencils"), QStringLiteral("Built-In Stencils")}) {
        SCOPED_TRACE(section.toStdString());
        expand(*outline, section);
        const QModelIndex source = row(*outline, section);
        ASSERT_TRUE(source.isValid());
        const QAbstractItemModel *model = outline->outlineView()->model();
        QModelIndex index;
        // The row is looked up among the section's own children. In the second round both sections
        // are open, and a lookup by name from the top would return the favourite's row again.
        for (int r = 0; r < model->rowCount(source); ++r)
            if (model->index(r, 0, source).data().toString() == QStringLiteral("Flow.tstencil"))
                index = model->index(r, 0, source);
        ASSERT_TRUE(index.isValid());
        outline->outlineView()->installVisibleRowViews();
        auto *view = qobject_cast<PaletteStencilRow *>(outline->outlineView()->rowView(index));
        ASSERT_TRUE(view);
        EXPECT_FALSE(view->nameField());
        ASSERT_TRUE(view->nameLabel());
        EXPECT_EQ(view->nameLabel()->text(), QStringLiteral("Flow"));
        outline->outlineView()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Asked for directly, past the menu that does not offer it, so the refusal has to be in
        // the command itself.
        outline->coordinator().renameSelectedRow();
        EXPECT_FALSE(qobject_cast<QLineEdit *>(QApplication::focusWidget())) << "no field takes the keys";
    }
}

// ---- File commands

TEST_F(StencilOutlineTest, DuplicateTakesTheFirstFreeNumberAndSelectsTheCopy)
{
    writeStencil(QStringLiteral("Flowchart"));
    writeStencil(QStringLiteral("Flowchart-1"));
    const QString flow = writeStencil(QStringLiteral("Flow"), builtIn);
    StencilOutlineView *outline = showOutline();
    ASSERT_TRUE(outline);
    expand(*outline, QStringLiteral("On This Device"));
    choose(*outline, QStringLiteral("Flowchart.tstencil"), QStringLiteral("Duplicate Stencil"));
    const QString copy = QDir(ResourceFolders::stencilsURL()).filePath(QStringLiteral("Flowchart-2.tstencil"));
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_EQ(selectedPaths(), (QStringList {QStringLiteral("local:") + copy}));

    // A built-in stencil is copied into the user's folder under its own name.
    expand(*outline, QStringLiteral("Built-In Stencils"));
    choose(*outline, QStringLiteral("Flow.tstencil"), QStringLiteral("Duplicate Stencil"));
    EXPECT_TRUE(QFileInfo::exists(QDir(ResourceFolders::stencilsURL()).filePath(QStringLiteral("Flow.tstencil"))));
    EXPECT_TRUE(QFileInfo::exists(flow));
}

// Checks the command from a real right click to the window on screen, and then that the window's
// record is used again. Whether the item is offered depends on the window being visible, not on
// whether it was ever opened.
TEST_F(StencilOutlineTest, OpenInNewPaletteShowsTheStencilInAFloatingPaletteWindowAndBringsItBack)
{
    const QString arrows = writeStencil(QStringLiteral("Arrows"));
    StencilOutlineView *outline = showDeviceStencilsForTheApplication();
    ASSERT_TRUE(outline);
    const auto windowShowing = [&] { return paletteWindowShowing(arrows); };
    // A right click on the row, and the item chosen from the menu that comes.
    const auto rightClickAndChoose = [&](const QString &command) {
        PaletteNSOutlineView *view = outline->outlineView();
        const QRect rect = view->visualRect(row(*outline, QStringLiteral("Arrows.tstencil")));
        QStringList offered;
        // A context menu runs its own event loop, so the line that opens it does not return until
        // it is closed. The timer is set beforehand and fires inside that loop, where it reads the
        // menu and chooses from it.
        QTimer::singleShot(100, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *action : menu->actions())
                    offered << action->text();
                QAction *chosen = nullptr;
                for (QAction *action : menu->actions())
                    if (action->text() == command)
                        chosen = action;
                if (chosen)
                    menu->setActiveAction(chosen);
                // When the command is missing, Escape closes the menu instead; without a key the
                // menu's loop would go on and the test would hang.
                QTest::keyClick(menu, chosen ? Qt::Key_Return : Qt::Key_Escape);
            }
        });
        QContextMenuEvent click(QContextMenuEvent::Mouse, rect.center(), view->viewport()->mapToGlobal(rect.center()));
        QApplication::sendEvent(view->viewport(), &click);
        AppTestSupport::settleEvents();
        // Tells whether the command was in the menu, which also means that it was chosen. The same
        // helper therefore serves for checking that it is not offered.
        return offered.contains(command);
    };

    ASSERT_FALSE(windowShowing());
    // Counted beforehand, since records are kept for the whole process; the checks compare with
    // this number and not with a fixed one.
    const qsizetype records = PaletteWindowDataManager::shared().windows().size();
    ASSERT_TRUE(rightClickAndChoose(QStringLiteral("Open in New Palette")));
    // The window system shows the new window when it gets to it.
    AppTestSupport::waitUntil([&] { return windowShowing() != nullptr; }, 5000);
    PaletteWindow *floating = windowShowing();
    ASSERT_TRUE(floating) << "the stencil shows in a floating palette window";
    EXPECT_TRUE(floating->isWindow()) << "a window of its own, not a sidebar";
    EXPECT_EQ(PaletteWindowDataManager::shared().windows().size(), records + 1) << "and the window is remembered";
    // The id outlives the closing of the window. Finding the same id afterwards shows that the old
    // record was opened again, and the count of records staying at one more than before shows that
    // none was added.
    const QUuid remembered = floating->autosaveID();
    EXPECT_FALSE(rightClickAndChoose(QStringLiteral("Open in New Palette"))) << "not offered while it shows";

    // Closed, it is offered again, and the same window comes back rather than a second one.
    floating->close();
    AppTestSupport::settleEvents();
    ASSERT_FALSE(windowShowing());
    ASSERT_TRUE(rightClickAndChoose(QStringLiteral("Open in New Palette")));
    AppTestSupport::waitUntil([&] { return windowShowing() != nullptr; }, 5000);
    floating = windowShowing();
    ASSERT_TRUE(floating);
    EXPECT_EQ(floating->autosaveID(), remembered);
    EXPECT_EQ(PaletteWindowDataManager::shared().windows().size(), records + 1);
    floating->close();
    AppTestSupport::settleEvents();
}

// A file changing in a stencil folder has the library read again, and the outline's rows made
// anew, while a row's menu shows: the command chosen acts on the row that was clicked all the same.
TEST_F(StencilOutlineTest, ACommandChosenAfterTheLibraryIsReadAgainUnderItsMenuActsOnTheClickedRow)
{
    const QString arrows = writeStencil(QStringLiteral("Arrows"));
    StencilOutlineView *outline = showDeviceStencilsForTheApplication();
    ASSERT_TRUE(outline);
    // Three commands of different kinds, each with a check of its effect. They run in order on the
    // same stencil, and each is still on offer after those before it.
    const struct
    {
        const char *command;
        std::function<bool()> done;
    } cases[] = {
        {"Add to Favorites", [&] { return StencilFavorites::isFavorite(arrows); }},
        {"Duplicate Stencil",
         [&] { return QFileInfo::exists(QDir(ResourceFolders::stencilsURL()).filePath(QStringLiteral("Arrows-1.tstencil"))); }},
        {"Open in New Palette", [&] { return paletteWindowShowing(arrows) != nullptr; }},
    };
    for (const auto &each : cases) {
        const QString command = QString::fromLatin1(each.command);
        SCOPED_TRACE(each.command);
        QMenu menu;
        ASSERT_TRUE(menuFor(*outline, QStringLiteral("Arrows.tstencil"), menu).contains(command));
        // The action is taken from the menu before the reload and triggered after it, as happens
        // when the library changes while a person is still looking at the menu.
        QAction *chosen = nullptr;
        for (QAction *action : menu.actions())
            if (action->text() == command)
                chosen = action;
        reloadLibrary();
        // The index that was clicked has become invalid with the old rows. A command that went
        // back to it would act on nothing, so the clicked stencil must have been kept in another
        // form.
        ASSERT_FALSE(outline->outlineView()->clickedIndex().isValid()) << "the rows were made anew under the menu";
        chosen->trigger();
        EXPECT_TRUE(AppTestSupport::waitUntil(each.done, 5000));
    }
    // The third command leaves a palette window open on the screen; it is closed so that it does
    // not show in the tests that follow.
    if (PaletteWindow *floating = paletteWindowShowing(arrows))
        floating->close();
    AppTestSupport::settleEvents();
}

// The command moves nothing by itself: it opens a question and goes on when the button is clicked.
// Both answers are tried, the refusal first, so that the files are still there for the second
// round.
TEST_F(StencilOutlineTest, MoveToTrashAsksFirstAndMovesTheClickedStencilsToTheTrash)
{
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    // On a freedesktop system the trash is the folder Trash/files under this variable. Pointing it
    // into the sandbox keeps the test's files out of the user's own trash and lets the test look
    // inside.
    qputenv("XDG_DATA_HOME", sandbox.path(QStringLiteral("data")).toUtf8());
    const QString a = writeStencil(QStringLiteral("Alpha"));
    const QString b = writeStencil(QStringLiteral("Beta"));
    const QString shapes = ResourceFolders::stencilsURL() + QStringLiteral("/Shapes");
    const QString circle = writeStencil(QStringLiteral("Circle"), shapes);
    StencilOutlineView *outline = showOutline();
    ASSERT_TRUE(outline);
    expand(*outline, QStringLiteral("On This Device"));
    select(*outline, {QStringLiteral("Alpha.tstencil"), QStringLiteral("Beta.tstencil")});
    // Alpha is clicked and Beta is selected with it, so the question is about two items.
    choose(*outline, QStringLiteral("Alpha.tstencil"), QStringLiteral("Move to Trash"));
    QMessageBox *confirm = messageBox(QStringLiteral("stencilTrashConfirmation"));
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->informativeText(), QStringLiteral("Move 2 Items to Trash"));
    for (QAbstractButton *button : confirm->buttons())
        if (button->text() == QStringLiteral("Cancel"))
            button->click();
    AppTestSupport::settleEvents();
    EXPECT_TRUE(QFileInfo::exists(a) && QFileInfo::exists(b)) << "cancelled: nothing moves";

    choose(*outline, QStringLiteral("Alpha.tstencil"), QStringLiteral("Move to Trash"));
    confirm = messageBox(QStringLiteral("stencilTrashConfirmation"));
    ASSERT_TRUE(confirm);
    for (QAbstractButton *button : confirm->buttons())
        if (button->text() == QStringLiteral("Move to Trash"))
            button->click();
    // The files go first and the selection follows, so the two are waited for separately; stencils
    // that are gone must not stay chosen.
    EXPECT_TRUE(AppTestSupport::waitUntil([&] { return !QFileInfo::exists(a) && !QFileInfo::exists(b); }, 5000));
    EXPECT_TRUE(AppTestSupport::waitUntil([&] { return selectedPaths().empty(); }, 5000));
    QStringList trashed;
    for (QDirIterator it(sandbox.path(QStringLiteral("data/Trash/files")), QDir::Files); it.hasNext();)
        trashed << QFileInfo(it.next()).fileName();
    // A directory is listed in no certain order, so the names are sorted before they are compared.
    trashed.sort();
    EXPECT_EQ(trashed, (QStringList {QStringLiteral("Alpha.tstencil"), QStringLiteral("Beta.tstencil")}));
    qputenv("XDG_DATA_HOME", dataHome);
}

// New stencils are copies of one installed file, made in the folder of the clicked row. A taken
// name is avoided by choosing another, and a new group is a folder that already has its first
// stencil.
TEST_F(StencilOutlineTest, NewStencilAndNewGroupCopyTheTemplateUnderFreeNames)
{
    writeStencil(QStringLiteral("Alpha"));
    StencilOutlineView *outline = showOutline();
    ASSERT_TRUE(outline);
    expand(*outline, QStringLiteral("On This Device"));
    choose(*outline, QStringLiteral("Alpha.tstencil"), QStringLiteral("New Stencil"));
    // Asked for twice with the same starting name, so the second one has to find a free name
    // instead of writing over the first.
    choose(*outline, QStringLiteral("Alpha.tstencil"), QStringLiteral("New Stencil"));
    QStringList made = QDir(ResourceFolders::stencilsURL()).entryList({QStringLiteral("Empty Stencil*")});
    made.sort();
    EXPECT_EQ(made.size(), 2) << made.join(' ').toStdString();
    EXPECT_TRUE(made.contains(QStringLiteral("Empty Stencil.tstencil")));
    choose(*outline, QStringLiteral("Alpha.tstencil"), QStringLiteral("New Stencil Group"));
    // The group is made beside Alpha with the name Group, and the stencil inside it can be called
    // Empty Stencil again because its folder is new.
    const QString inGroup = QDir(ResourceFolders::stencilsURL()).filePath(QStringLiteral("Group/Empty Stencil.tstencil"));
    EXPECT_TRUE(QFileInfo::exists(inGroup));
    // Made from the installed empty stencil, as the toolbar's new stencils are.
    const auto contents = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray stencilTemplate = contents(sandbox.path(QStringLiteral("installed/StencilTemplate.tstencil")));
    // A file that cannot be read gives empty bytes here, and two empty results would compare
    // equal. This makes sure that there is something to compare with.
    ASSERT_FALSE(stencilTemplate.isEmpty());
    EXPECT_EQ(contents(QDir(ResourceFolders::stencilsURL()).filePath(QStringLiteral("Empty Stencil.tstencil"))), stencilTemplate);
    EXPECT_EQ(contents(inGroup), stencilTemplate);
}

// ---- Drops

TEST_F(StencilOutlineTest, AFileDroppedOnAStencilRowOfTheSidebarLandsBesideItAndAPlainGroupRowRefusesIt)
{
    const QString sub = ResourceFolders::stencilsURL() + QStringLiteral("/Shapes");
    writeStencil(QStringLiteral("Inside"), sub);
    writeStencil(QStringLiteral("Second"), sub);
    const QString outside = writeStencil(QStringLiteral("Outside"), sandbox.path(QStringLiteral("downloads")));
    StencilOutlineView *outline = showOutline();
    ASSERT_TRUE(outline);
    expand(*outline, QStringLiteral("On This Device"));
    expand(*outline, QStringLiteral("Shapes"));
    PaletteNSOutlineView *view = outline->outlineView();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(outside)});
    // A drag that enters the list, moves to `where` and is let go there; whether it was taken.
    const auto dropAt = [&](const QPoint &where) {
        QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent move(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        // A drop follows only when the last move was accepted, as in a real drag. A refusal at
        // this stage ends the attempt, and the files must be untouched.
        if (!move.isAccepted())
            return false;
        QDropEvent drop(QPointF(where), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &drop);
        AppTestSupport::settleEvents();
        return drop.isAccepted();
    };
    // Where the row named shows, scrolled into the short pane (scrolled again while the pane's
    // divider is still being placed).
    const auto rectOf = [&](const QString &name) {
        // Scrolling and looking are repeated until the middle of the row is inside the viewport,
        // since an event sent to a point outside it would not hit the row.
        AppTestSupport::waitUntil([&] {
            view->scrollTo(row(*outline, name));
            AppTestSupport::settleEvents();
            return view->viewport()->rect().contains(view->visualRect(row(*outline, name)).center());
        }, 2000);
        const QRect rect = view->visualRect(row(*outline, name));
        EXPECT_TRUE(view->viewport()->rect().contains(rect.center())) << name.toStdString();
        return rect;
    };
    // A plain folder's group row takes nothing, on the row or between its stencils.
    const QRect second = rectOf(QStringLiteral("Second.tstencil"));
    // One pixel below the upper edge of a row counts as the gap between two rows, while the centre
    // counts as the row itself. The gap inside a plain group must refuse the drop as the group's
    // own row does.
    EXPECT_FALSE(dropAt(QPoint(second.center().x(), second.top() + 1)));
    EXPECT_FALSE(dropAt(rectOf(QStringLiteral("Shapes")).center()));
    EXPECT_FALSE(QFileInfo::exists(sub + QStringLiteral("/Outside.tstencil")));
    // On a stencil of the group: into the folder it is in.
    EXPECT_TRUE(dropAt(rectOf(QStringLiteral("Second.tstencil")).center()));
    // The target was a stencil and the file went into its folder, which is the same group that
    // refused the drop on its own row.
    EXPECT_TRUE(QFileInfo::exists(sub + QStringLiteral("/Outside.tstencil")));
    EXPECT_TRUE(QFileInfo::exists(outside)) << "copied from outside the library";
}

// Calls the coordinator's drop functions directly, without drag events. This lets it name sections
// and rows that need not be in sight, and read the answer and the message of each drop.
TEST_F(StencilOutlineTest, DropsTakeStencilFilesOnlyCopyFromOutsideMoveWithinAndReportFailures)
{
    const QString own = writeStencil(QStringLiteral("Own"));
    const QString sub = ResourceFolders::stencilsURL() + QStringLiteral("/Shapes");
    writeStencil(QStringLiteral("Inside"), sub);
    const QString outside = writeStencil(QStringLiteral("Outside"), sandbox.path(QStringLiteral("downloads")));
    const QString text = sandbox.path(QStringLiteral("downloads/notes.txt"));
    {
        QFile notes(text);
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("notes");
    }
    StencilOutlineView *outline = showOutline();
    ASSERT_TRUE(outline);
    PaletteStencilOutlineViewCoordinator &coordinator = outline->coordinator();
    // Gives the data as an owning pointer. In the calls below it is a temporary that lasts until
    // the end of the whole expression, so the raw pointer is good for the duration of the call.
    const auto urls = [](const QStringList &paths) {
        auto *data = new QMimeData;
        QList<QUrl> list;
        for (const QString &path : paths)
            list << QUrl::fromLocalFile(path);
        data->setUrls(list);
        return std::unique_ptr<QMimeData>(data);
    };
    // A drop target is an outline item, which can be a whole section, given by its domain as here,
    // or a single row, given by its row data as further down.
    const StencilOutlineItem local = StencilDomain::local;
    EXPECT_FALSE(coordinator.validateDrop(urls({text}).get(), &local, true)) << "other types are refused";
    EXPECT_TRUE(coordinator.validateDrop(urls({outside}).get(), &local, true));

    // From outside the library: copied, the original kept.
    EXPECT_TRUE(coordinator.acceptDrop(urls({outside}).get(), &local, true));
    EXPECT_TRUE(QFileInfo::exists(QDir(ResourceFolders::stencilsURL()).filePath(QStringLiteral("Outside.tstencil"))));
    EXPECT_TRUE(QFileInfo::exists(outside));

    // Within the library: moved, into the folder of the stencil row it is dropped on.
    const StencilOutlineItem onInside = StencilViewRowData(StencilDomain::local, sub + QStringLiteral("/Inside.tstencil"), true);
    EXPECT_TRUE(coordinator.validateDrop(urls({own}).get(), &onInside, true));
    EXPECT_TRUE(coordinator.acceptDrop(urls({own}).get(), &onInside, true));
    EXPECT_TRUE(QFileInfo::exists(sub + QStringLiteral("/Own.tstencil")));
    EXPECT_FALSE(QFileInfo::exists(own));

    // Into its own folder: unchanged.
    const QString moved = sub + QStringLiteral("/Own.tstencil");
    // The file is already where it would go. This counts as a success with nothing to do; the
    // count of two, Inside and Own, shows that no numbered copy was made.
    EXPECT_TRUE(coordinator.acceptDrop(urls({moved}).get(), &onInside, true));
    EXPECT_EQ(QDir(sub).entryList({QStringLiteral("*.tstencil")}).size(), 2);

    // Nowhere to go: false and a message.
    QStringList messages;
    QObject::connect(&coordinator, &PaletteStencilOutlineViewCoordinator::problemShown, [&](const QString &m) { messages << m; });
    // Built-in stencils are read-only, so this section has no folder that could take the file.
    const StencilOutlineItem builtInSection = StencilDomain::builtIn;
    EXPECT_FALSE(coordinator.acceptDrop(urls({outside}).get(), &builtInSection, true));
    EXPECT_EQ(messages.size(), 1);
    closeMessageBoxes();

    // One of three failing: the others land, the drop answers false and says which.
    messages.clear();
    const QString missing = sandbox.path(QStringLiteral("downloads/Missing.tstencil"));
    const QString second = writeStencil(QStringLiteral("Second"), sandbox.path(QStringLiteral("downloads")));
    // The first drop of this test left a copy under this name. It is removed so that Outside can
    // land again and the one failure comes from the missing file.
    QFile::remove(QDir(ResourceFolders::stencilsURL()).filePath(QStringLiteral("Outside.tstencil")));
    // The missing file stands in the middle, so that Second landing shows that the work goes on
    // after a failure. There is one message for the whole drop, naming the file that failed, and
    // the answer is false although two files arrived.
    EXPECT_FALSE(coordinator.acceptDrop(urls({outside, missing, second}).get(), &local, true));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.value(0).contains(QStringLiteral("Missing.tstencil")));
    EXPECT_TRUE(QFileInfo::exists(QDir(ResourceFolders::stencilsURL()).filePath(QStringLiteral("Outside.tstencil"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(ResourceFolders::stencilsURL()).filePath(QStringLiteral("Second.tstencil"))));
}

// ---- Pictures

namespace {

/// The outline with `menu` (open) drawn at `at`, then the menu closed.
QImage withMenu(QWidget &outline, QMenu &menu, const QPoint &at)
{
    const QImage list = outline.grab().toImage();
    const QImage items = menu.grab().toImage();
    // Wide enough for the menu to the right of `at` and as tall as the lower of the two ends, with
    // a margin of 10. With a list 420 high, `at` at (130, 100) and a menu of 200 by 300, the
    // picture is 340 by 420.
    QImage picture(at.x() + items.width() + 10, std::max(list.height(), at.y() + items.height() + 10), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the part that neither the list nor the menu covers
    // has to be filled first.
    picture.fill(outline.palette().color(QPalette::Window));
    QPainter painter(&picture);
    painter.drawImage(0, 0, list);
    painter.drawImage(at, items);
    painter.end();
    // The menu was only needed for its picture. Closing it here keeps an open popup from catching
    // the events of the next shot.
    menu.close();
    return picture;
}

} // namespace

TEST_F(StencilOutlineTest, PicturesOfTheOutlineWithItsContextMenu)
{
    writeStencil(QStringLiteral("Flowchart"));
    writeStencil(QStringLiteral("Network Diagram"));
    writeStencil(QStringLiteral("Flow"), builtIn);
    VFPreference::preferenceForKey(PaletteStencilOutlineViewCoordinator::StencilSharingSiteKey, QString())
        ->setStringValue(QStringLiteral("https://stencils.example.org/"));
    StencilOutlineView *outline = showOutline();
    ASSERT_TRUE(outline);
    expand(*outline, QStringLiteral("Built-In Stencils"));
    expand(*outline, QStringLiteral("On This Device"));
    select(*outline, {QStringLiteral("Flowchart.tstencil")});
    outline->resize(260, 420);
    // The function passed in is called for each appearance and builds its menu anew, so that the
    // menu is drawn in the colours of the moment.
    saveLightAndDarkShots(QStringLiteral("stencil-outline-menu"), [&] {
        QMenu menu;
        menuFor(*outline, QStringLiteral("Flowchart.tstencil"), menu);
        // popup() returns at once, unlike exec(), so the menu can be grabbed while it is open.
        menu.popup(QPoint(0, 0));
        AppTestSupport::settleEvents();
        const QRect rect = outline->outlineView()->visualRect(row(*outline, QStringLiteral("Flowchart.tstencil")));
        // visualRect() is relative to the viewport and the picture shows the whole outline, so the
        // point is translated from one to the other.
        const QPoint at = outline->outlineView()->viewport()->mapTo(outline, rect.center());
        return withMenu(*outline, menu, at);
    });
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("stencil-outline-menu.png")));

    // A source's More menu, opened from its header. The header's row view is looked up for each
    // picture: changing the appearance may lay the rows out anew.
    const auto headerShown = [&]() -> PaletteOutlineHeader * {
        outline->outlineView()->installVisibleRowViews();
        auto *header = qobject_cast<PaletteOutlineHeader *>(
            outline->outlineView()->rowView(row(*outline, QStringLiteral("On This Device"))));
        if (header) {
            // The More button shows while the pointer is over the header, so the enter event is
            // needed for it to be in the picture.
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(header, &enter);
        }
        return header;
    };
    ASSERT_TRUE(headerShown());
    saveLightAndDarkShots(QStringLiteral("stencil-outline-more"), [&] {
        // The library may still be read anew while the menu opens, which makes the rows again:
        // take the picture once the header and its menu outlive the opening.
        for (int attempt = 0; attempt < 5; ++attempt) {
            // Guarded pointers turn null when their objects are destroyed. The events settled
            // below may replace the rows, and a plain pointer could not tell that it had become
            // stale.
            QPointer<PaletteOutlineHeader> header = headerShown();
            if (!header)
                return QImage();
            QPointer<QMenu> more = header->moreButton()->menu();
            // The menu is filled by this signal before it is opened.
            emit more->aboutToShow();
            more->popup(QPoint(0, 0));
            AppTestSupport::settleEvents();
            // When the header or its menu has gone in the meantime, the next attempt looks both up
            // again. After five attempts an empty image is returned instead of trying without end.
            if (!header || !more)
                continue;
            // The point under the lower left corner of the button, in the outline's coordinates,
            // which is where a button's menu opens.
            const QPoint at = header->moreButton()->mapTo(outline, QPoint(0, header->moreButton()->height()));
            return withMenu(*outline, *more, at);
        }
        return QImage();
    });
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("stencil-outline-more-dark.png")));
}
