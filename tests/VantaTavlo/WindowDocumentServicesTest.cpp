// The document window's services reached from its menus: saving the canvas theme as a theme
// file, the page setup panel, copying graphics as a document link, and the reference-objects
// editor with its focus levels.

#include "common/TestPictures.h"
#include "TavloUI/support/LightAndDarkShots.h"
#include "support/AppTestSupport.h"

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Canvas/GraphicViewController.h>
#include <VantaTavlo/Canvas/ReferenceObjectsToolbar.h>
#include <VantaTavlo/Canvas/Overlay/GroupEditingBadge.h>
#include <VantaTavlo/Canvas/Overlay/SelectionHudPresenter.h>
#include <VantaTavlo/Documents/ResourceFolders.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Preferences/VTIStencilPresenter.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Stencils/Library/StencilBookmark.h>
#include <VantaTavlo/Stencils/Library/StencilFavorites.h>
#include <VantaTavlo/Stencils/Views/StencilCollectionView.h>
#include <VantaTavlo/Stencils/Views/StencilDataView.h>
#include <VantaTavlo/Stencils/Views/StencilView.h>
#include <VantaTavlo/Stencils/Library/StencilResourceManager.h>
#include <VantaTavlo/Stencils/Library/StencilSelection.h>
#include <VantaTavlo/Stencils/Library/StencilScriptTrust.h>
#include <VantaTavlo/Stencils/StencilWarningBar.h>
#include <VantaTavlo/Stencils/StencilViewDataSource.h>
#include <VantaTavlo/Stencils/Outline/StencilOutlineRowViews.h>
#include <VantaTavlo/Stencils/Outline/StencilOutlineView.h>
#include <VantaTavlo/Stencils/StencilViews.h>
#include <VantaTavlo/Stencils/StencilWindow.h>
#include <VantaTavlo/Tools/EditingTools.h>
#include <VantaTavlo/Tools/VTModeController.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/PaletteSidebars.h>
#include <VantaTavlo/Window/PageLayoutPanel.h>
#include <VantaTavlo/Window/PaletteWindowOpening.h>
#include <VantaTavlo/Window/SaveThemeSheet.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>
#include <VantaTavlo/Window/VantaLinkCopying.h>
#include <VantaTavlo/Window/WindowCommandIds.h>

#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloShapes/Graphics/GraphicReferenceBookmark.h>
#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Interaction/BadgeSlots.h>
#include <TavloUI/DrawingViews/PaletteView.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteContainerGroup.h>
#include <TavloUI/Palettes/PaletteGroup.h>
#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/Palettes/PaletteType.h>
#include <TavloUI/Palettes/PaletteWindow.h>
#include <TavloUI/Palettes/PaletteWindowData.h>
#include <TavloUI/Rendering/VTGraphic2Image.h>
#include <TavloUI/Sidebar/PaletteNSOutlineView.h>
#include <TavloUI/Stencils/StencilPaletteView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Themes/ThemeStyle.h>

#include <Vanta/Error.h>
#include <Vanta/VFPreference.h>
#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTranslator>
#include <QtCore/QPointer>
#include <QtCore/QUrlQuery>
#include <QtCore/QMimeData>
#include <QtCore/QRegularExpression>
#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

#include <gtest/gtest.h>

using AppTestSupport::Sandbox;
using namespace WindowCommandIds;

namespace {

// Runs the event loop until work that was put off has been done. One turn can post another event
// or a deleteLater, so four rounds follow each other; a longer chain would still be pending. Tests
// that wait for background loading use waitUntil or qWaitFor instead, because a fixed number of
// turns says nothing about a file that is still being read.
void settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        // processEvents leaves the deletions asked for with deleteLater at this loop level undone,
        // so they are sent by hand. A null receiver means the deletions of all objects, and
        // without this step closed widgets would stay among the children that later searches walk
        // through.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Finds a dialog of type T that is on screen, whether it is a top-level widget itself or sits
// inside one. Returns null when none is visible. The commands open their dialogs on a later turn,
// so callers run settle() between triggering the command and calling this.
template <typename T> T *openDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // Visibility is part of the match because a dialog closed in an earlier round of the same
        // test may still exist, hidden, and would otherwise be taken for the new one.
        if (auto *found = qobject_cast<T *>(widget); found && found->isVisible())
            return found;
        for (T *found : widget->findChildren<T *>())
            if (found->isVisible())
                return found;
    }
    return nullptr;
}

// Fixture for the tests of a document window: a sandbox with its own installed templates, a window
// manager that asks no questions, and a list of the errors shown. The setup touches process-wide
// hooks, so whatever the constructor sets there the destructor has to take back.
class WindowDocumentServicesTest : public ::testing::Test
{
protected:
    WindowDocumentServicesTest() : windows(documents, router)
    {
        // Edited documents are closed at the end of nearly every test. Answering for the user
        // keeps a save question from waiting for a click that never comes.
        windows.hooks().askToSave = [](VTAbstractDocument &, QWidget *) { return DocumentWindows::SaveAnswer::DontSave; };
        windows.hooks().presentError = [](const Error &, QWidget *) {};
        // Errors go into a list that the tests count and read, instead of into a dialog. The
        // lambda captures this, so it must not outlive the fixture; the destructor replaces it.
        VTAbstractDocument::setErrorPresenter([this](const Error &error, QWidget *) { errors << error.localizedDescription(); });
        // The fallback template: "UX and UI/Blank" among the installed templates, with two canvases.
        const QString templates = sandbox.path(QStringLiteral("installed/Templates/UX and UI"));
        QDir().mkpath(templates);
        templatePath = QDir(templates).filePath(QStringLiteral("Blank.ttemplate"));
        // Two canvases rather than one let the theme test prove that the template's own canvases
        // are removed: if they were left in, the saved file would hold three canvases instead of
        // one.
        AppTestSupport::writeDocument(templatePath, 2);
        // Resource lookup is pointed at the sandbox alone, so templates or stencils really
        // installed on the machine cannot change what a test finds. The template test relies on
        // this when it removes the only template and expects none to be left.
        ResourceFolders::setInstalledRootsForTesting({sandbox.path(QStringLiteral("installed"))});
        // The target folder for saved themes starts empty, which lets the tests count its files or
        // require it to stay empty.
        folder = sandbox.path(QStringLiteral("themes"));
        QDir().mkpath(folder);
    }
    // Both settings are shared by the whole process. The error presenter still points at this
    // fixture, so leaving it in place would let a later test write into a destroyed object.
    ~WindowDocumentServicesTest() override
    {
        ResourceFolders::setInstalledRootsForTesting({});
        VTAbstractDocument::setErrorPresenter({});
    }

    // Opens a window on a new document with the given number of canvases and stores that document
    // in the member `document`. A second call replaces the member, so a test that needs both
    // documents has to copy the shared pointer first.
    TavloWindowController *showNew(int canvases)
    {
        return AppTestSupport::showNewDocument(documents, windows, document, canvases);
    }

    /// Menu commands go to the window with the keyboard focus.
    static void focusCanvas(TavloWindowController &controller)
    {
        // The window is activated before its canvas gets the focus, as a widget holds the keyboard
        // focus only while its window is the active one. The settling lets the focus events arrive
        // before a command is sent.
        controller.window()->activateWindow();
        controller.tavloView()->setFocus();
        settle();
    }

    /// A theme canvas of its own document, titled `title`.
    VTModelPtr makeTheme(const QString &title)
    {
        // Each theme gets a document that the fixture keeps, since the theme's canvas belongs to
        // that document's portfolio. The documents are held by unique_ptr, so they stay where they
        // are when the vector grows, and pointers to earlier themes remain usable.
        auto &themes = themeDocuments.emplace_back(std::make_unique<GraphDocument>());
        VTModel *theme = nullptr;
        // The theme is built with undo switched off, so preparing it leaves no step in its
        // document's undo history.
        VFWithoutUndo(themes->undoManager(), [&] {
            theme = themes->portfolio()->addModel();
            theme->setSheetTitle(title);
            theme->setIsTheme(true);
            theme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 0, 72, 36)), ThemeStyle::shape());
        });
        return theme->shared_from_this();
    }

    // Finds a menu item by its object name, which the menus set to the command's identifier, so
    // the search does not depend on the visible title or its language. Returns null when the menu
    // bar has no such item.
    QAction *menuItem(TavloWindowController &controller, const QString &command)
    {
        for (QAction *action : controller.window()->menuBar()->findChildren<QAction *>())
            if (action->objectName() == command)
                return action;
        return nullptr;
    }

    Sandbox sandbox;
    // Declaration order matters from here: `windows` is constructed from `documents` and `router`,
    // so both must come before it. Members are destroyed in reverse order, which also takes the
    // window manager down while the two objects it was given still exist.
    VTDocumentController documents;
    CommandRouter router;
    DocumentWindows windows;
    // The document of the latest showNew call. Declared after `windows`, so the fixture lets go of
    // it before the window manager is destroyed.
    std::shared_ptr<VTTavloDocument> document;
    std::vector<std::unique_ptr<GraphDocument>> themeDocuments;
    QString templatePath;
    QString folder;
    // Localized descriptions of the errors presented, in order of arrival. The list only grows
    // during a test, so later checks count the earlier failures too.
    QStringList errors;
};

// Theme saving -------------------------------------------------------------------------------------

TEST_F(WindowDocumentServicesTest, SavingAThemeThroughTheSheetWritesOneTitledCanvas)
{
    TavloWindowController *controller = showNew(1);
    VTModel *canvas = document->portfolio()->models().front().get();
    // The theme is assigned without undo, so that the undo state noted on the next line comes from
    // the window alone. The end of the test compares against it to show that saving a theme does
    // not edit the document.
    VFWithoutUndo(document->undoManager(), [&] { canvas->setTheme(makeTheme(QStringLiteral("Ocean"))); });
    const int changes = document->undoManager()->canUndo();

    QAction *item = menuItem(*controller, SaveThemeAs);
    ASSERT_TRUE(item);
    ASSERT_TRUE(router.validate(SaveThemeAs).enabled);
    // The same name is saved twice. The first round finds an empty folder and must not ask
    // anything; the second meets the file of the first round and has to ask before writing over
    // it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "new file" : "replacing the file");
        focusCanvas(*controller);
        item->trigger();
        settle();
        auto *sheet = openDialog<SaveThemeSheet>();
        ASSERT_TRUE(sheet);
        // The sheet proposes the title of the canvas's theme, not the name of the document or of
        // the canvas.
        EXPECT_EQ(sheet->nameField()->text(), QStringLiteral("Ocean"));
        sheet->nameField()->setText(QStringLiteral("Sea / Sky"));
        EXPECT_FALSE(sheet->saveButton()->isEnabled()); // a separator would leave the folder
        sheet->nameField()->setText(QStringLiteral("Harbour"));
        sheet->folderField()->setText(folder);
        ASSERT_TRUE(sheet->saveButton()->isEnabled());
        TestPictures::save(sheet->grab(), QStringLiteral("save-theme.png"));
        // The second round is asked first: refused, the sheet stays and the file is kept.
        QStringList asked;
        // The callback below captures this flag by reference. Turning it to true later therefore
        // changes the answer of the callback already installed, and the same sheet can first be
        // refused and then allowed.
        bool replace = false;
        sheet->confirmReplace = [&](const QString &path) {
            asked << QFileInfo(path).fileName();
            return replace;
        };
        const QString written = QDir(folder).filePath(QStringLiteral("Harbour.ttheme"));
        if (round == 1) {
            // The modification time is taken before the refused click. If it is the same
            // afterwards, the file was not rewritten, which a check for its existence alone would
            // not show.
            const QDateTime before = QFileInfo(written).lastModified();
            QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
            settle();
            EXPECT_EQ(asked, QStringList {QStringLiteral("Harbour.ttheme")});
            EXPECT_TRUE(sheet->isVisible());
            EXPECT_EQ(QFileInfo(written).lastModified(), before);
            replace = true;
        }
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        settle();
        // The first round never asks. The second asks twice, once for the refused click and once
        // for the accepted one, because a refusal is not remembered as an answer.
        EXPECT_EQ(asked.size(), round == 0 ? 0 : 2);

        ASSERT_TRUE(QFileInfo::exists(written));
        // The result is read from disk into a fresh document, so the checks see what was really
        // written rather than something held in memory by the sheet or the window.
        GraphDocument saved;
        Error error;
        ASSERT_TRUE(saved.readFromURL(written, QString(), &error)) << error.toString().toStdString();
        // The template's two canvases are gone; only the theme's copy is left, named as asked.
        ASSERT_EQ(saved.portfolio()->models().size(), 1u);
        EXPECT_EQ(saved.portfolio()->models().front()->sheetTitle(), QStringLiteral("Harbour"));
    }
    // Two saves under one name leave one file, so neither a numbered copy nor a temporary file
    // stays behind in the folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
    // The window's own document is untouched.
    EXPECT_EQ(document->portfolio()->models().size(), 1u);
    EXPECT_EQ(document->undoManager()->canUndo(), changes);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(WindowDocumentServicesTest, AMixedThemeOrABadTemplateWritesNothing)
{
    TavloWindowController *controller = showNew(2);
    const auto &canvases = document->portfolio()->models();
    VFWithoutUndo(document->undoManager(), [&] {
        // Each canvas with a theme of its own rather than the document's.
        canvases[0]->setThemeScope(1);
        canvases[1]->setThemeScope(1);
        canvases[0]->setTheme(makeTheme(QStringLiteral("Ocean")));
        canvases[1]->setTheme(makeTheme(QStringLiteral("Graphite")));
    });
    // With both canvases selected there are two different themes, Ocean and Graphite, and no
    // single one to save. That is what disables the command.
    controller->viewModel()->setSelectedCanvases({canvases[0], canvases[1]});
    EXPECT_FALSE(router.validate(SaveThemeAs).enabled);
    // The controller is called directly, past the disabled menu item, to show that it refuses a
    // mixed selection by itself and does not depend on the menu having checked first.
    controller->saveThemeAs(QStringLiteral("Mixed"), folder);
    settle();
    EXPECT_TRUE(QDir(folder).isEmpty());
    EXPECT_TRUE(errors.isEmpty()); // nothing is shown either

    // One theme again, but a template that is no document: the failure is shown on the window.
    controller->viewModel()->setSelectedCanvases({canvases[0]});
    ASSERT_TRUE(router.validate(SaveThemeAs).enabled);
    // Selecting one canvas makes the theme unique again, so what fails next can only be the
    // template. The file is cut to zero length and given text that cannot be read as a document,
    // while its path stays valid.
    QFile broken(templatePath);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a document");
    broken.close();
    controller->saveThemeAs(QStringLiteral("Ocean"), folder);
    EXPECT_TRUE(errors.isEmpty()); // presented on a later turn
    settle();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(QDir(folder).isEmpty());

    // No template installed at all: that is said too, rather than nothing happening.
    ASSERT_TRUE(QFile::remove(templatePath));
    // Checks the premise of the last case: if any other template could still be found, the save
    // below would succeed or fail for a different reason.
    ASSERT_TRUE(TavloAppDelegate::fallbackTemplateURL().isEmpty());
    controller->saveThemeAs(QStringLiteral("Ocean"), folder);
    settle();
    // The count is two because the failure of the unreadable template is still in the list; the
    // new message is the last entry.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors.back().contains(QStringLiteral("no template is installed"))) << errors.back().toStdString();
    EXPECT_TRUE(QDir(folder).isEmpty());
}

// Page setup ---------------------------------------------------------------------------------------

TEST_F(WindowDocumentServicesTest, PageSetupChangesThePageSetupUndoably)
{
    TavloWindowController *controller = showNew(1);
    // A snapshot of the page setup. The lambda returns by value, so `before` keeps the old values
    // even after the panel has changed the document.
    auto pageSetup = [this] { return static_cast<const GraphDocument &>(*document).printInfo(); };
    QAction *item = menuItem(*controller, RunPageLayout);
    ASSERT_TRUE(item);
    const PrintInfo before = pageSetup();
    ASSERT_TRUE(router.validate(RunPageLayout).enabled);

    // Cancel, and an unchanged OK, change nothing.
    for (bool ok : {false, true}) {
        focusCanvas(*controller);
        item->trigger();
        settle();
        auto *panel = openDialog<PageLayoutPanel>();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->printInfo(), before);
        auto *buttons = panel->findChild<QDialogButtonBox *>();
        QTest::mouseClick(buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
        settle();
        EXPECT_EQ(pageSetup(), before);
        EXPECT_FALSE(document->undoManager()->canUndo());
    }

    focusCanvas(*controller);
    item->trigger();
    settle();
    auto *panel = openDialog<PageLayoutPanel>();
    ASSERT_TRUE(panel);
    panel->findChild<QComboBox *>(QStringLiteral("paperSize"))->setCurrentText(QStringLiteral("A4"));
    panel->findChild<QComboBox *>(QStringLiteral("orientation"))->setCurrentIndex(1);
    auto *left = panel->findChild<QDoubleSpinBox *>(QStringLiteral("leftMargin"));
    auto *buttons = panel->findChild<QDialogButtonBox *>();
    // Margins that leave no paper cannot be taken.
    left->setValue(900);
    EXPECT_FALSE(buttons->button(QDialogButtonBox::Ok)->isEnabled());
    left->setValue(36);
    ASSERT_TRUE(buttons->button(QDialogButtonBox::Ok)->isEnabled());
    TestPictures::save(panel->grab(), QStringLiteral("page-setup.png"));
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    settle();
    // The paper size keeps its upright 595 by 842 although landscape was chosen. Orientation is
    // stored as a value of its own and does not swap the two sides.
    EXPECT_EQ(pageSetup().paperSize, QSizeF(595, 842));
    EXPECT_EQ(pageSetup().orientation, PrintInfo::Orientation::Landscape);
    EXPECT_EQ(pageSetup().leftMargin, 36);
    ASSERT_TRUE(document->undoManager()->canUndo());
    EXPECT_EQ(document->undoManager()->undoActionName(), QStringLiteral("Page Setup"));
    // Paper, orientation and margin are changed by one OK and come back with one undo. Three
    // separate steps would leave two of the changes in place here.
    document->undoManager()->undo();
    EXPECT_EQ(pageSetup(), before);
}

// Links --------------------------------------------------------------------------------------------

TEST_F(WindowDocumentServicesTest, LinkQueryItemsNameTheLastGraphicsCanvas)
{
    // The fixture's document gets two graphics on its first canvas and one on its second. A link
    // can name one canvas only, so the cases check which one is chosen when the graphics come from
    // both.
    showNew(2);
    const auto &canvases = document->portfolio()->models();
    auto a = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    auto b = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    auto c = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    canvases[0]->addGraphic(a);
    canvases[0]->addGraphic(b);
    canvases[1]->addGraphic(c);
    // Asking a canvas for a graphic's ID may number it anew, so the expected IDs are asked of
    // the expected canvas after the items were made.
    struct Case
    {
        const char *name;
        // The order counts: the link takes its canvas from the last graphic, and the identifiers
        // are expected in the order given here. The pair {b, a} is therefore listed against the
        // order in which the two were added to the canvas.
        GraphicList graphics;
        VTModel *canvas; ///< null: no items
        bool ownGraphics;  ///< false: a graphic of another canvas, which that canvas numbers anew
    } cases[] = {
        {"one graphic", {a}, canvases[0].get(), true},
        {"two graphics", {b, a}, canvases[0].get(), true},
        {"several canvases", {a, c}, canvases[1].get(), false},
        {"no graphics", {}, nullptr, true},
        {"last without canvas", {a, ShapedGraphic::make(QRectF())}, nullptr, true},
    };
    // Two rows expect no items at all: an empty list, and a list whose last graphic lies on no
    // canvas. In the second of these the first graphic does have a canvas, which shows that the
    // code does not fall back to it.
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        const VantaLinkCopying::QueryItems items = VantaLinkCopying::queryItems(test.graphics);
        if (!test.canvas) {
            EXPECT_TRUE(items.isEmpty());
            continue;
        }
        QStringList identifiers;
        for (const GraphicPtr &graphic : test.graphics)
            identifiers << QString::number(test.canvas->getUniqueIDForGraphic(*graphic));
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items[0], std::pair(QStringLiteral("canvas.id"), QString::number(test.canvas->uniqueID())));
        EXPECT_EQ(items[1].first, QStringLiteral("selection"));
        // The identifiers are joined with commas in one query value, so {b, a} gives two parts and
        // {a, c} gives two as well, even though only c lies on the canvas named.
        const QStringList given = items[1].second.split(u',');
        ASSERT_EQ(given.size(), identifiers.size());
        // In the case {a, c} the canvas named is c's. It has no lasting number for a, and may hand
        // out a different one each time it is asked, so only the last identifier can be compared
        // there.
        if (test.ownGraphics)
            EXPECT_EQ(given, identifiers);
        else
            EXPECT_EQ(given.back(), identifiers.back());
    }
}

TEST_F(WindowDocumentServicesTest, CopyingALinkPutsItOnTheClipboardOrClearsIt)
{
    TavloWindowController *controller = showNew(1);
    VTModel *canvas = document->portfolio()->models().front().get();
    auto shape = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    canvas->addGraphic(shape);
    QClipboard *clipboard = QGuiApplication::clipboard();

    // Not saved yet: the failure reaches the caller and the clipboard is left empty.
    clipboard->setText(QStringLiteral("older"));
    // The optional tells three outcomes apart: no value means the callback has not run, an empty
    // string means it ran without an error, and any text is the error's description.
    std::optional<QString> failure;
    controller->copyGraphicsAsVantaLinkWithSelection(
        {shape}, [&](const Error *error) { failure = error ? error->localizedDescription() : QString(); });
    EXPECT_FALSE(failure); // later, on the main thread
    settle();
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->isEmpty());
    EXPECT_TRUE(clipboard->text().isEmpty());

    const QString path = sandbox.path(QStringLiteral("Linked.tavlo"));
    Error error;
    // Once it has been written to a file, the document has a location a link can point to. This is
    // the only difference between the failing call above and the succeeding one below.
    ASSERT_TRUE(document->writeSafelyToURL(path, QString(), SaveOperation::SaveAs, &error));
    // Emptied so that the answer of the first call cannot be mistaken for that of the second.
    failure.reset();
    controller->copyGraphicsAsVantaLinkWithSelection({shape}, [&](const Error *e) { failure = e ? e->localizedDescription() : QString(); });
    settle();
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->isEmpty());
    const QUrl link(clipboard->text());
    EXPECT_EQ(link.scheme(), QStringLiteral("vantatavlo"));
    const QUrlQuery query(link);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("canvas.id")), QString::number(canvas->uniqueID()));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("selection")), QString::number(canvas->getUniqueIDForGraphic(*shape)));
    // The path is percent-encoded inside the link, so it is decoded fully before the file name is
    // taken from it. Only the name is compared, which leaves the sandbox's own folder out of the
    // check.
    EXPECT_EQ(QFileInfo(query.queryItemValue(QStringLiteral("doc"), QUrl::FullyDecoded)).fileName(),
              QStringLiteral("Linked.tavlo"));
}

// Reference objects --------------------------------------------------------------------------------

class ReferenceEditorTest : public WindowDocumentServicesTest
{
protected:
    // Builds two masters on the document's reference canvas and one instance of each on the
    // ordinary canvas. It is done without undo, so the tests start with no edits to take back.
    void SetUp() override
    {
        controller = showNew(1);
        canvas = document->portfolio()->models().front().get();
        VFWithoutUndo(document->undoManager(), [&] {
            reference = document->portfolio()->makeReferenceGraphicsModel();
            for (int i = 0; i < 2; ++i) {
                // The masters start at x = 100 and x = 500, far enough apart that moving from one
                // to the other has to move the view. The instances are stacked, at y = 20 and y =
                // 80, so they do not overlap.
                masters[i] = ShapedGraphic::make(QRectF(100 + 400 * i, 100, 40, 20));
                reference->addGraphic(masters[i]);
                instances[i] = ShapedGraphic::make(QRectF(20, 20 + 60 * i, 40, 20));
                canvas->addGraphic(instances[i]);
                instances[i]->setReferenceGraphic(masters[i]);
            }
        });
        // A raw pointer to the view model the window starts with. A test that gives the window
        // another view model has to use its own pointer from then on.
        viewModel = controller->viewModel().get();
    }

    // Makes one instance the whole selection. The edit commands act on the selected instance and
    // open the master it refers to, so index 0 leads to masters[0].
    void selectInstance(int index) { viewModel->currentSelection()->clearAndSelectGraphics({instances[index]}); }

    TavloWindowController *controller = nullptr;
    TavloViewModel *viewModel = nullptr;
    VTModel *canvas = nullptr;
    VTModel *reference = nullptr;
    GraphicPtr masters[2];
    GraphicPtr instances[2];
};

TEST_F(ReferenceEditorTest, TheToolbarShowsAboveTheCanvasWhileAReferenceObjectIsEdited)
{
    GraphicViewController *area = controller->window()->graphicViewController();
    ASSERT_TRUE(area);
    EXPECT_FALSE(area->referenceObjectsToolbar());
    VFWithoutUndo(document->undoManager(), [&] { masters[0]->setGraphicName(QStringLiteral("Valve")); });
    selectInstance(0);
    ASSERT_TRUE(router.perform(EditReferenceObject));
    settle();
    auto *bar = qobject_cast<ReferenceObjectsToolbar *>(area->referenceObjectsToolbar());
    ASSERT_TRUE(bar);
    // Directly above the canvas, 38 points high, as wide as the canvas area.
    auto *column = static_cast<QBoxLayout *>(area->view()->layout());
    // The bar's place in the layout is checked through neighbouring indexes: the scroll area must
    // come directly after it, with nothing between them.
    EXPECT_EQ(column->indexOf(bar) + 1, column->indexOf(area->scrollArea()));
    EXPECT_EQ(bar->height(), ReferenceObjectsToolbar::Height);
    EXPECT_EQ(bar->width(), area->view()->width());
    // Showing the bar again while it is already up must not add a second one, so exactly one is
    // counted among the children.
    area->showReferenceObjectsToolbar();
    EXPECT_EQ(area->view()->findChildren<ReferenceObjectsToolbar *>().size(), 1);

    EXPECT_EQ(bar->nameField()->text(), QStringLiteral("Valve"));
    saveLightAndDarkShots(QStringLiteral("WindowDocumentServicesTest-reference-toolbar"), [&] {
        return area->view()->grab(QRect(0, 0, area->view()->width(), 3 * ReferenceObjectsToolbar::Height)).toImage();
    });
    // Off at the first level (an empty stack of outer levels), on once a level lies outside.
    EXPECT_FALSE(bar->backButton()->isEnabled());
    // A second level is opened on top of the first. The first becomes the outer level that Back
    // returns to, and the same bar object serves both levels instead of being replaced.
    controller->newReferenceGraphicsEditor({masters[1]}, false);
    EXPECT_TRUE(bar->backButton()->isEnabled());
    EXPECT_EQ(area->referenceObjectsToolbar(), bar);
    router.perform(ReferenceObjectBack);
    EXPECT_FALSE(bar->backButton()->isEnabled());
    // By now Back has returned to the first master, so the typed letter goes to masters[0] and
    // turns Valve into Valves. Were the bar still bound to the second level, the name would land
    // on masters[1].
    QTest::keyClicks(bar->nameField(), QStringLiteral("s"));
    EXPECT_EQ(masters[0]->graphicName(), QStringLiteral("Valves"));
    // The default text stands for an object without a name. Setting it must not be stored as a
    // real name, so Valves stays.
    bar->setName(ReferenceObjectsToolbar::DefaultText);
    EXPECT_EQ(masters[0]->graphicName(), QStringLiteral("Valves"));

    // Closing returns to the canvas shown before, and the bar goes.
    QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(viewModel->currentModel(), canvas);
    EXPECT_FALSE(area->referenceObjectsToolbar());
}

// A window that comes back with the symbols canvas showing gets its view model with that canvas
// already current: no change of canvas follows, and the bar is there all the same.
TEST_F(ReferenceEditorTest, AViewModelShowingTheSymbolsBringsTheToolbarWithIt)
{
    GraphicViewController *area = controller->window()->graphicViewController();
    ASSERT_FALSE(area->referenceObjectsToolbar());
    const std::shared_ptr<TavloViewModel> symbols = controller->viewModelForDocument(*document);
    symbols->setCurrentModel(reference);
    controller->setViewModel(symbols);
    settle();
    auto *bar = qobject_cast<ReferenceObjectsToolbar *>(area->referenceObjectsToolbar());
    ASSERT_TRUE(bar);
    auto *column = static_cast<QBoxLayout *>(area->view()->layout());
    EXPECT_EQ(column->indexOf(bar) + 1, column->indexOf(area->scrollArea()));

    // And one showing an ordinary canvas takes it away.
    const std::shared_ptr<TavloViewModel> ordinary = controller->viewModelForDocument(*document);
    ordinary->setCurrentModel(canvas);
    controller->setViewModel(ordinary);
    settle();
    EXPECT_FALSE(area->referenceObjectsToolbar());
}

TEST_F(ReferenceEditorTest, EditingAndGoingBackWalksTheFocusLevels)
{
    ASSERT_TRUE(menuItem(*controller, EditReferenceObject));
    // Nothing is selected and no editor is open yet, so there is neither an instance to edit nor a
    // level to go back from.
    EXPECT_FALSE(router.validate(EditReferenceObject).enabled);
    EXPECT_FALSE(router.validate(ReferenceObjectBack).enabled);
    selectInstance(0);
    ASSERT_TRUE(router.perform(EditReferenceObject));
    EXPECT_EQ(viewModel->currentModel(), reference);
    EXPECT_EQ(viewModel->focusedGraphics(), GraphicList{masters[0]});
    EXPECT_EQ(viewModel->currentSelection()->orderedSelectedGraphics(), GraphicList{masters[0]});
    // Zoomed to fit the master (40 × 20 with 10 points around): the height decides nothing here.
    const double fitted = controller->tavloView()->zoom();
    const QSize area = controller->window()->scrollArea()->viewport()->size();
    // The bounds grow by 10 points on each side. If they were exactly 40 by 20, the area to fit
    // would be 60 by 40, and a viewport of 600 by 600 would give min(600 / 60, 600 / 40) = 10. The
    // smaller ratio wins, because the larger one would cut the master off.
    const QRectF fit = VTGraphic2Image::integralDrawingBoundsForGraphics({masters[0]}).adjusted(-10, -10, 10, 10);
    EXPECT_NEAR(fitted, std::min(area.width() / fit.width(), area.height() / fit.height()), 0.01);
    EXPECT_TRUE(viewModel->autoZoomEditingReferenceObjects.get());

    // A second level, opened while focused, with auto-zoom off: centred, not zoomed.
    viewModel->autoZoomEditingReferenceObjects.set(false);
    controller->newReferenceGraphicsEditor({masters[1]}, false);
    EXPECT_EQ(viewModel->focusedGraphics(), GraphicList{masters[1]});
    ASSERT_TRUE(viewModel->focusedGraphicsStack.get());
    // The stack holds only the outer levels, not the one being edited. With two levels open its
    // size is therefore one, and after one Back it is empty although an editor is still open.
    EXPECT_EQ(viewModel->focusedGraphicsStack.get()->size(), 1u);
    EXPECT_DOUBLE_EQ(controller->tavloView()->zoom(), fitted);
    // With the zoom unchanged, the view has to be moved from the first master to the second, 400
    // points away. The tolerance of 2 leaves room for the rounding of scroll positions.
    const QRectF visible = controller->tavloView()->visibleDocumentRect();
    EXPECT_NEAR(visible.center().x(), masters[1]->drawingBounds().center().x(), 2);

    ASSERT_TRUE(router.perform(ReferenceObjectBack));
    EXPECT_EQ(viewModel->focusedGraphics(), GraphicList{masters[0]});
    EXPECT_EQ(viewModel->currentSelection()->orderedSelectedGraphics(), GraphicList{masters[0]});
    EXPECT_TRUE(viewModel->focusedGraphicsStack.get()->empty());
    // Going back restores focus and selection but leaves the auto-zoom setting as the user left
    // it.
    EXPECT_FALSE(viewModel->autoZoomEditingReferenceObjects.get());
    // There is no outer level left, so this second Back leaves the editor altogether and shows the
    // canvas the editing began on.
    ASSERT_TRUE(router.perform(ReferenceObjectBack));
    EXPECT_EQ(viewModel->currentModel(), canvas);
}

TEST_F(ReferenceEditorTest, TheSelectionHudKeepsItsVisibilityWhileTheEditorOpens)
{
    SelectionHudPresenter *hud = controller->window()->graphicViewController()->selectionHud();
    ASSERT_TRUE(hud);
    selectInstance(0);
    // The HUD must be visible before the editor opens; otherwise the later check that it is still
    // shown would say nothing about the freeze.
    hud->showSelectionHud();
    ASSERT_TRUE(hud->isShown());
    // Each step of the opening (canvas, selection, zoom) sees the HUD frozen.
    std::vector<bool> frozenDuringOpening;
    // Opening the editor changes the selection on its way. The observer notes at that very moment
    // whether the HUD is frozen, since the state can no longer be seen once the command has
    // returned.
    const NotificationToken observer = viewModel->notificationCenter().addObserver(
        QString::fromLatin1(ModelNotifications::GraphicsSelectionDidChangeNotification), nullptr,
        [&](const Notification &) { frozenDuringOpening.push_back(hud->suppressesVisibilityChanges()); });
    ASSERT_TRUE(router.perform(EditReferenceObject));
    // all_of is true for an empty list, so this line has to make sure that at least one selection
    // change was seen before its result means anything.
    ASSERT_FALSE(frozenDuringOpening.empty());
    EXPECT_TRUE(std::all_of(frozenDuringOpening.begin(), frozenDuringOpening.end(), [](bool frozen) { return frozen; }));
    EXPECT_FALSE(hud->suppressesVisibilityChanges()) << "thawed when the opening ends";
    EXPECT_TRUE(hud->isShown());

    // While frozen, neither hiding nor showing changes it.
    hud->setSuppressVisibilityChanges(true);
    hud->hideSelectionHud();
    hud->temporarilyHideSelectionHud();
    EXPECT_TRUE(hud->isShown());
    hud->setSuppressVisibilityChanges(false);
    hud->hideSelectionHud();
    EXPECT_FALSE(hud->isShown());
}

TEST_F(ReferenceEditorTest, ANewWindowAlwaysZoomsToTheGraphics)
{
    // Auto-zoom is switched off in this window on purpose. The new window has no earlier view
    // worth keeping, so it zooms to the master regardless, and the check for a zoom above 1 shows
    // that.
    viewModel->autoZoomEditingReferenceObjects.set(false);
    selectInstance(1);
    ASSERT_TRUE(router.perform(EditReferenceObjectInNewWindow));
    settle();
    // The new window belongs to the same document, so the document now has two controllers, and
    // the one just opened is the last in the list.
    const QList<TavloWindowController *> controllers = windows.controllersFor(document.get());
    ASSERT_EQ(controllers.size(), 2);
    TavloWindowController *other = controllers.back();
    EXPECT_EQ(other->viewModel()->currentModel(), reference);
    EXPECT_EQ(other->viewModel()->focusedGraphics(), GraphicList{masters[1]});
    // A missing stack and an empty one both mean that there is no outer level. The new window's
    // editor is its first level, so Back would not lead to another master there.
    EXPECT_FALSE(other->viewModel()->focusedGraphicsStack.get() && !other->viewModel()->focusedGraphicsStack.get()->empty());
    EXPECT_GT(other->tavloView()->zoom(), 1.0);
    EXPECT_TRUE(other->window()->graphicViewController()->referenceObjectsToolbar()) << "the new window has the symbols' bar";
    // This window still shows its canvas.
    EXPECT_EQ(viewModel->currentModel(), canvas);
    TestPictures::save(other->window()->grab(), QStringLiteral("reference-editor.png"));
}

TEST_F(ReferenceEditorTest, ResettingTheOpenGroupOnlyActsOnOneClosedGroup)
{
    // The reset opens a group only when exactly one graphic is focused, it is a group, and it is
    // not open already. The steps below break each of these conditions in turn and look at the
    // returned value.
    GraphicPtr group;
    VFWithoutUndo(document->undoManager(), [&] {
        auto inner = ShapedGraphic::make(QRectF(0, 0, 10, 10));
        group = std::make_shared<Group>(GraphicList{inner});
        reference->addGraphic(group);
    });
    controller->newReferenceGraphicsEditor({masters[0]}, false);
    EXPECT_FALSE(controller->resetReferenceGraphicsOpenGroup()); // not a group
    viewModel->setFocusedGraphics(GraphicList{group, masters[0]});
    EXPECT_FALSE(controller->resetReferenceGraphicsOpenGroup()); // more than one
    viewModel->setFocusedGraphics(GraphicList{group});
    EXPECT_TRUE(controller->resetReferenceGraphicsOpenGroup());
    // The controller hands out the general view type. The innermost open group is known only to
    // the canvas view derived from it, hence the cast, which is checked before use.
    auto *view = dynamic_cast<GraphicView *>(controller->tavloView());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->innermostOpenGroup(), group.get());
    const GroupEditingBadge *badge = controller->window()->graphicViewController()->groupEditingBadge();
    EXPECT_FALSE(badge->isHidden()) << "the group-editing badge names the group opened";
    EXPECT_FALSE(controller->resetReferenceGraphicsOpenGroup()); // already open
}

} // namespace

// Stencil views ------------------------------------------------------------------------------------

namespace {

// Helpers for the stencil tests. Stencil files are written into the stencils folder before a
// window shows them, and their contents load in the background, so helpers that return something
// shown wait for it, up to five seconds, instead of assuming it is there. A null or empty result
// after the wait is left for the test to judge.
class StencilViewsTest : public WindowDocumentServicesTest
{
protected:
    /// A stencil in the stencils folder with one 80 x 60 shape at (10, 10); empty on failure.
    static QString writeBoxStencil(const QString &name)
    {
        const QString folder = ResourceFolders::stencilsURL();
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name + QStringLiteral(".tstencil"));
        VTTavloDocument stencil;
        // The shape covers x from 10 to 90 and y from 10 to 70, so its centre is (50, 40). Tests
        // that click at that point rely on these numbers.
        VFWithoutUndo(stencil.undoManager(), [&] {
            stencil.portfolio()->addModel()->addGraphic(ShapedGraphic::make(QRectF(10, 10, 80, 60)));
        });
        Error error;
        if (!stencil.writeSafelyToURL(path, {}, SaveOperation::Save, &error)) {
            ADD_FAILURE() << error.toString().toStdString();
            return {};
        }
        // Shown live, as a canvas.
        StencilViewModes::saveViewMode(VTStencilViewMode::canvas, path);
        return path;
    }
    /// The window's single-stencil palette view of `path`, shown in `palette`; null on failure.
    static StencilPaletteView *showStencilPalette(TavloWindowController &controller, const QString &path,
                                                  std::unique_ptr<QWidget> &palette)
    {
        // The caller owns the palette, and the view returned lives inside it, so the palette has
        // to be kept as long as the view is used. It is filled in even when the result is null,
        // which lets a test look at the warning bar or the problem text instead.
        palette.reset(controller.paletteSidebars()->singleStencilView(QUrl::fromLocalFile(path)));
        if (!palette)
            return nullptr;
        palette->resize(240, 300);
        palette->show();
        auto &shown = static_cast<StencilPalette &>(*palette);
        // Loading ends in one of three ways: the stencil's view, a warning bar in its place, or a
        // message saying why it cannot be shown. Waiting for all three ends the wait at once when
        // the stencil cannot be shown, instead of running into the time limit.
        AppTestSupport::waitUntil([&] { return shown.paletteView() || shown.warningBar() || !shown.problem().isEmpty(); }, 5000);
        // The stencil loads in the background: let its view take its place and size before
        // anything is clicked in it.
        if (QWidget *view = shown.paletteView()) {
            AppTestSupport::waitUntil([&] { return view->isVisible() && view->width() > 0; }, 5000);
            AppTestSupport::settleEvents();
        }
        // Null when loading ended with a warning bar or a problem, and also when the stencil is
        // shown in a view of another kind.
        return qobject_cast<StencilPaletteView *>(shown.paletteView());
    }
    /// A new window and the box stencil `name` in its palette; the stencil's view, or null on
    /// failure.
    StencilPaletteView *showBoxStencil(const QString &name, TavloWindowController *&controller,
                                       std::unique_ptr<QWidget> &palette)
    {
        // The file is written before the window is opened, and the path is checked first, so a
        // failed write does not lead on to a wait for a stencil that is not there.
        const QString path = writeBoxStencil(name);
        if (path.isEmpty())
            return nullptr;
        controller = showNew(1);
        return showStencilPalette(*controller, path, palette);
    }
    /// The same with the box filled red.
    StencilPaletteView *showRedBoxStencil(const QString &name, TavloWindowController *&controller,
                                          std::unique_ptr<QWidget> &palette)
    {
        StencilPaletteView *view = showBoxStencil(name, controller, palette);
        if (!view)
            return nullptr;
        const GraphicPtr box = view->graphModel()->graphics().front();
        // The colour is set in the stencil already loaded, without undo. The style brush tests
        // depend on that: they require the stencil to have nothing to undo after a click, which
        // would fail if this setup had left a step.
        VFWithoutUndo(view->graphModel()->undoManager(), [&] {
            box->setFillStyle(FillStyleElement::defaultElement()->styleWithColor(VTColor::srgb(0.9, 0.2, 0.1)));
        });
        return view;
    }
    /// The texts of the rows the browser's outline shows, in order.
    static QStringList outlineRows(StencilBrowser &browser)
    {
        // The walk with indexBelow visits only rows that are laid out and visible, so the layout
        // is brought up to date first. Rows inside a folded section are not reported, which is how
        // the tests can tell that a section is folded.
        PaletteNSOutlineView *view = browser.outline()->outlineView();
        view->doItemsLayout();
        QStringList rows;
        for (QModelIndex index = view->model()->index(0, 0); index.isValid(); index = view->indexBelow(index))
            rows << index.data().toString();
        return rows;
    }
    // Finds the first visible row with this text, or an invalid index when there is none. The
    // section has to be expanded beforehand. When a stencil is listed twice, as under the
    // favourites and under its own source, the upper row is the one returned.
    static QModelIndex outlineRow(StencilBrowser &browser, const QString &text)
    {
        PaletteNSOutlineView *view = browser.outline()->outlineView();
        view->doItemsLayout();
        for (QModelIndex index = view->model()->index(0, 0); index.isValid(); index = view->indexBelow(index))
            if (index.data().toString() == text)
                return index;
        return QModelIndex();
    }
    // A title that is not in the list gives an invalid index, and nothing is expanded. The mistake
    // then shows up in the next check of the rows.
    static void expandSection(StencilBrowser &browser, const QString &title)
    {
        browser.outline()->outlineView()->expand(outlineRow(browser, title));
        AppTestSupport::settleEvents();
    }
    /// Selects the row alone, as a click does.
    static void chooseRow(StencilBrowser &browser, const QString &text)
    {
        const QModelIndex index = outlineRow(browser, text);
        // An ASSERT in a helper ends only the helper. The test itself goes on, so the selection
        // stays as it was and the checks that follow report the rest.
        ASSERT_TRUE(index.isValid()) << text.toStdString();
        browser.outline()->outlineView()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect
                                                                              | QItemSelectionModel::Rows);
        AppTestSupport::settleEvents();
    }
    // Unlike writeBoxStencil, this also makes the library read its folder again, so the stencil is
    // listed in a browser straight away. Opening a stencil by its path, as the single-stencil
    // palette does, needs no such reload.
    QString writeStencil(const QString &name)
    {
        const QString folder = ResourceFolders::stencilsURL();
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name + QStringLiteral(".tstencil"));
        EXPECT_TRUE(AppTestSupport::writeDocument(path, 1));
        StencilViewModes::saveViewMode(VTStencilViewMode::canvas, path);
        // The library lists it at once, as it does after its short pause.
        StencilResourceManager::shared().reload();
        return path;
    }
    /// Whether the browser shows a stencil (or why it cannot), once its stencils loaded.
    static bool waitShown(StencilBrowser &browser)
    {
        return AppTestSupport::waitUntil([&] {
            return !browser.dataView()->shownStencilURL().isEmpty() || !browser.dataView()->problem().isEmpty();
        }, 5000);
    }
    static QUrl shownURL(StencilBrowser &browser)
    {
        waitShown(browser);
        return QUrl::fromLocalFile(browser.dataView()->shownStencilURL());
    }
    static QString shownProblem(StencilBrowser &browser)
    {
        AppTestSupport::waitUntil([&] { return !browser.dataView()->problem().isEmpty(); }, 5000);
        return browser.dataView()->problem();
    }
    static StencilPaletteView *shownCanvas(StencilBrowser &browser)
    {
        AppTestSupport::waitUntil([&] { return browser.dataView()->paletteView() != nullptr; }, 5000);
        return qobject_cast<StencilPaletteView *>(browser.dataView()->paletteView());
    }
    // That nothing appears cannot be waited for as a condition. The short pause gives a stencil
    // that was wrongly started time to show up before the browser is called empty.
    static bool showsNothing(StencilBrowser &browser)
    {
        QTest::qWait(50);
        return browser.dataView()->shownStencilURL().isEmpty() && browser.dataView()->problem().isEmpty();
    }
};

TEST_F(StencilViewsTest, TheStencilsPaletteBrowsesTheStencilFolders)
{
    const QString path = writeStencil(QStringLiteral("Flowchart"));
    TavloWindowController *controller = showNew(1);
    auto *browser = controller->window()->findChild<StencilBrowser *>();
    ASSERT_TRUE(browser);
    ASSERT_TRUE(outlineRows(*browser).contains(QStringLiteral("On This Device")));
    // The title is listed while its stencil is not, since a folded section's children are left out
    // of the walk. This is why the section is expanded before the row is looked for.
    EXPECT_FALSE(outlineRows(*browser).contains(QStringLiteral("Flowchart.tstencil"))) << "the sources start folded";
    expandSection(*browser, QStringLiteral("On This Device"));
    const QStringList rows = outlineRows(*browser);
    ASSERT_EQ(rows.indexOf(QStringLiteral("Flowchart.tstencil")), rows.indexOf(QStringLiteral("On This Device")) + 1)
        << "the source's title heads its stencils";
    // Choosing the title comes first, while nothing has been shown yet. After a stencil had been
    // chosen, an empty browser would have to come from clearing it, which is a different thing.
    chooseRow(*browser, QStringLiteral("On This Device"));
    EXPECT_TRUE(showsNothing(*browser)) << "a title shows nothing";
    chooseRow(*browser, QStringLiteral("Flowchart.tstencil"));
    ASSERT_TRUE(waitShown(*browser));
    ASSERT_TRUE(shownCanvas(*browser));
    EXPECT_EQ(shownURL(*browser), QUrl::fromLocalFile(path));
    EXPECT_TRUE(shownCanvas(*browser)->graphModel());
    TestPictures::save(controller->window()->grab(), QStringLiteral("stencil-browser.png"));
}

TEST_F(StencilViewsTest, TheStencilsPaletteNamesStencilsInTheUsersLanguage)
{
    // A translation of the stencil-names table, as a language pack brings it.
    class StencilNames : public QTranslator
    {
    public:
        // A null string tells Qt that there is no translation, and the source text is used then.
        // Only the name Flowchart in this one context is translated, so Shapes can show what
        // happens to a name the table lacks.
        QString translate(const char *context, const char *source, const char *, int) const override
        {
            return QByteArray(context) == "StencilNames" && QByteArray(source) == "Flowchart" ? QStringLiteral("Organigramme")
                                                                                             : QString();
        }
    } names;
    // Installed before the window is opened, so the names are already translated when the list is
    // first filled.
    QCoreApplication::installTranslator(&names);
    writeStencil(QStringLiteral("Flowchart"));
    writeStencil(QStringLiteral("Shapes"));
    TavloWindowController *controller = showNew(1);
    auto *browser = controller->window()->findChild<StencilBrowser *>();
    ASSERT_TRUE(browser);
    expandSection(*browser, QStringLiteral("On This Device"));
    // The names are taken while the translator is still in place, because they would fall back to
    // the source text once it is removed. The comparison can wait until afterwards.
    const QStringList shown = browser->stencilNames();
    QCoreApplication::removeTranslator(&names);
    EXPECT_EQ(shown, (QStringList {QStringLiteral("Organigramme"), QStringLiteral("Shapes")})) << "untranslated names stay";
}

TEST_F(StencilViewsTest, ABrokenStencilSaysWhyAndTheOthersShowAndANewFileAppearsInTheList)
{
    const QString good = writeStencil(QStringLiteral("Good"));
    const QString broken = QDir(ResourceFolders::stencilsURL()).filePath(QStringLiteral("Broken.tstencil"));
    {
        // The inner block closes the file before the library reads the folder, so all of the text
        // is on disk by then. The text breaks off in the middle of a tag, which makes it invalid
        // XML instead of an empty stencil.
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?><plist><dict><key>Sheets</key><arr");
    }
    StencilResourceManager::shared().reload();
    TavloWindowController *controller = showNew(1);
    auto *browser = controller->window()->findChild<StencilBrowser *>();
    ASSERT_TRUE(browser);
    expandSection(*browser, QStringLiteral("On This Device"));
    // The broken file is listed like any other: reading the folder does not open the files. What
    // is wrong with it comes out only when its row is chosen.
    ASSERT_EQ(browser->stencilNames(), (QStringList {QStringLiteral("Broken"), QStringLiteral("Good")}));
    chooseRow(*browser, QStringLiteral("Broken.tstencil"));
    ASSERT_TRUE(waitShown(*browser));
    EXPECT_FALSE(browser->dataView()->paletteView());
    EXPECT_FALSE(shownProblem(*browser).isEmpty()) << "the row says why it shows nothing";
    // Choosing a sound stencil after the broken one shows that the problem text does not stick to
    // the browser.
    chooseRow(*browser, QStringLiteral("Good.tstencil"));
    ASSERT_TRUE(shownCanvas(*browser));
    EXPECT_EQ(shownURL(*browser), QUrl::fromLocalFile(good));

    // Another program adds a stencil to the folder: the list follows.
    writeStencil(QStringLiteral("Later"));
    EXPECT_TRUE(AppTestSupport::waitUntil([&] { return browser->stencilNames().contains(QStringLiteral("Later")); }, 5000));
    EXPECT_EQ(shownURL(*browser), QUrl::fromLocalFile(good)) << "the stencil shown stays";
}

TEST_F(StencilViewsTest, TwoWindowsShareTheStencilChosen)
{
    writeStencil(QStringLiteral("Flowchart"));
    const QString chosen = writeStencil(QStringLiteral("Network"));
    TavloWindowController *first = showNew(1);
    auto *browser = first->window()->findChild<StencilBrowser *>();
    ASSERT_TRUE(browser);
    // The choice is shared between windows, so it has to be empty here. A stencil left over from
    // earlier would make the last check pass for the wrong reason.
    EXPECT_TRUE(showsNothing(*browser));
    expandSection(*browser, QStringLiteral("On This Device"));
    chooseRow(*browser, QStringLiteral("Network.tstencil"));
    ASSERT_TRUE(waitShown(*browser));
    ASSERT_EQ(shownURL(*browser), QUrl::fromLocalFile(chosen));

    TavloWindowController *second = showNew(1);
    auto *other = second->window()->findChild<StencilBrowser *>();
    ASSERT_TRUE(other && other != browser);
    ASSERT_TRUE(waitShown(*other)) << "the new window shows the stencil chosen in the first";
    EXPECT_EQ(shownURL(*other), QUrl::fromLocalFile(chosen));
}

TEST_F(StencilViewsTest, AHeartClickedListsTheStencilUnderFavoritesInEveryWindowAndAMissingFavoriteStaysStored)
{
    writeStencil(QStringLiteral("Flowchart"));
    const QString network = writeStencil(QStringLiteral("Network"));
    // A favourite on a drive that is not mounted now.
    const QByteArray gone = QByteArrayLiteral("/media/away/Gone.tstencil").toBase64();
    VFPreference::preferenceForKey(StencilFavorites::FavoritesKey, QString())
        ->setStringValue(QStringLiteral("[\"%1\"]").arg(QString::fromLatin1(gone)));
    TavloWindowController *first = showNew(1);
    TavloWindowController *second = showNew(1);
    auto *browser = first->window()->findChild<StencilBrowser *>();
    auto *other = second->window()->findChild<StencilBrowser *>();
    ASSERT_TRUE(browser && other);
    first->window()->show();
    // Both windows are expanded, since the rows of a folded section would be missing and a change
    // made in one window could not be seen in the other.
    for (StencilBrowser *each : {browser, other}) {
        expandSection(*each, QStringLiteral("Favorite Stencils"));
        expandSection(*each, QStringLiteral("On This Device"));
    }
    // A distance of two leaves exactly one row between the two titles. The same distance is
    // expected again after the favourite has been removed, which shows that the list is back where
    // it began.
    const QStringList before = outlineRows(*browser);
    EXPECT_EQ(before.indexOf(QStringLiteral("On This Device")), before.indexOf(QStringLiteral("Favorite Stencils")) + 2)
        << "a favourite that cannot be found is not listed";

    // The heart of a stencil row.
    const auto heart = [](StencilBrowser &shown, const QString &row) -> QToolButton * {
        // A window tall enough, the divider dragged down: the outline shows all its rows.
        shown.window()->resize(shown.window()->width(), 1000);
        AppTestSupport::settleEvents();
        // The upper pane gets all the height except the minimum for the lower one, and the sum
        // stays the same. With panes of 300 and 500 and a minimum of 100, the split would become
        // 700 and 100.
        const QList<int> sizes = shown.splitView()->sizes();
        shown.splitView()->setSizes({sizes[0] + sizes[1] - StencilBrowser::MinimumPaneHeight, StencilBrowser::MinimumPaneHeight});
        AppTestSupport::settleEvents();
        shown.outline()->outlineView()->installVisibleRowViews();
        // The heart is a widget inside the row's own view, so that view has to exist first. A row
        // without one, or a row that is not a stencil, gives null, and callers check for it.
        auto *view = qobject_cast<PaletteStencilRow *>(shown.outline()->outlineView()->rowView(outlineRow(shown, row)));
        return view ? view->heart() : nullptr;
    };
    QToolButton *networkHeart = heart(*browser, QStringLiteral("Network.tstencil"));
    ASSERT_TRUE(networkHeart);
    EXPECT_FALSE(networkHeart->isChecked());
    networkHeart->click();
    AppTestSupport::settleEvents();
    // The heart was clicked in the first window only. Its stencil has to head the favourites in
    // both, directly under the title, because the list belongs to the user and not to one window.
    for (StencilBrowser *each : {browser, other}) {
        const QStringList rows = outlineRows(*each);
        EXPECT_EQ(rows.indexOf(QStringLiteral("Network.tstencil")), rows.indexOf(QStringLiteral("Favorite Stencils")) + 1)
            << "every window shows the same favourites";
    }
    ASSERT_TRUE(waitShown(*browser)) << "the heart leaves its stencil the one selected";
    EXPECT_EQ(shownURL(*browser), QUrl::fromLocalFile(network));
    // The heart is looked up again instead of reusing networkHeart. The stencil is now listed
    // twice, and the lookup returns the upper row, the one under the favourites, which must show
    // its heart as set too.
    ASSERT_TRUE(heart(*browser, QStringLiteral("Network.tstencil")));
    EXPECT_TRUE(heart(*browser, QStringLiteral("Network.tstencil"))->isChecked());

    // The text stands in two sections now and the upper one is selected. The domain checked below
    // therefore says favourites, although the file and its URL are the same as in the other
    // section.
    chooseRow(*browser, QStringLiteral("Network.tstencil"));
    ASSERT_TRUE(waitShown(*browser));
    EXPECT_EQ(shownURL(*browser), QUrl::fromLocalFile(network));
    EXPECT_EQ(StencilSelection::selectedStencils().front().stencilDomain(), StencilDomain::favorites);

    // Taken out again in the other window: the stencil shown stays, the favourite goes.
    QToolButton *otherHeart = heart(*other, QStringLiteral("Network.tstencil"));
    ASSERT_TRUE(otherHeart);
    otherHeart->click();
    AppTestSupport::settleEvents();
    const QStringList after = outlineRows(*browser);
    EXPECT_EQ(after.indexOf(QStringLiteral("On This Device")), after.indexOf(QStringLiteral("Favorite Stencils")) + 2);
    EXPECT_EQ(shownURL(*browser), QUrl::fromLocalFile(network));
    // The list of usable favourites is empty, yet the stored preference still holds one entry.
    // Entries that could not be resolved are kept apart, so changing a favourite does not erase
    // them.
    EXPECT_TRUE(StencilFavorites::favoriteStencils().isEmpty());
    const StencilFavorites::StoredList stored = StencilFavorites::decodeList(
        VFPreference::preferenceForKey(StencilFavorites::FavoritesKey, QString())->stringValue().toUtf8());
    ASSERT_EQ(stored.unresolved.size(), 1u) << "the favourite away is kept for when its drive is back";
    EXPECT_EQ(stored.unresolved.front().toString().toLatin1(), gone);
}

TEST_F(StencilViewsTest, StoredFavoritesAreReadEntryByEntry)
{
    const QString network = writeStencil(QStringLiteral("Network"));
    const QString flowchart = writeStencil(QStringLiteral("Flowchart"));
    const auto base64 = [](const QString &path) { return QString::fromLatin1(path.toUtf8().toBase64()); };
    // Each case gives the stored text, the paths that should be read from it, and the number of
    // entries that are kept without being understood.
    const struct
    {
        QString stored;
        QStringList favorites;
        size_t kept;
    } cases[] = {
        {QString(), {}, 0},
        {QStringLiteral("not json"), {}, 0},
        {QStringLiteral("{}"), {}, 0},
        {QStringLiteral("[\"%1\", 7, \"@@\", \"%2\", \"%1\"]").arg(base64(network), base64(flowchart)), {network, flowchart}, 2},
    };
    // In the last case the five entries are one path, the number 7, a text that is not base64, a
    // second path, and the first path again. That gives two favourites, in stored order and
    // without the duplicate, and two entries kept aside.
    for (const auto &each : cases) {
        const StencilFavorites::StoredList list = StencilFavorites::decodeList(each.stored.toUtf8());
        EXPECT_EQ(list.paths, each.favorites) << each.stored.toStdString();
        EXPECT_EQ(list.unresolved.size(), each.kept) << each.stored.toStdString();
    }
    // The stored list starts with an entry that cannot be understood. Adding a favourite writes
    // the list anew: the path already there first, the new one after it, and the odd entry moved
    // to the end but not lost.
    VFPreference::preferenceForKey(StencilFavorites::FavoritesKey, QString())
        ->setStringValue(QStringLiteral("[7, \"%1\"]").arg(base64(network)));
    StencilFavorites::setFavorite(flowchart, true);
    EXPECT_EQ(VFPreference::preferenceForKey(StencilFavorites::FavoritesKey, QString())->stringValue(),
              QStringLiteral("[\"%1\",\"%2\",7]").arg(base64(network), base64(flowchart)))
        << "the user's order first, the entries not understood kept";
}

TEST_F(StencilViewsTest, DeletingOrCuttingFromAStencilIsUndoneExactlyAndSavedAfterEachStep)
{
    TavloWindowController *controller = nullptr;
    std::unique_ptr<QWidget> palette;
    // The box stencil has one shape, so deleting it empties the canvas, and the file before and
    // after differs by that shape alone.
    StencilPaletteView *view = showBoxStencil(QStringLiteral("Boxes"), controller, palette);
    ASSERT_TRUE(view);
    const QString path = static_cast<StencilPalette &>(*palette).url().toLocalFile();
    // The saved stencil, but for the time of the save and the preview picture.
    const auto saved = [&path] {
        // Returns the file's text, or an empty string when it cannot be opened. The test checks
        // that the first reading is not empty, since two failed readings would otherwise compare
        // as equal.
        QFile file(path);
        QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        // Both entries are written anew with each save, so they differ even when the drawing does
        // not. The pattern removes the key together with its value; what is left can be compared
        // letter by letter.
        static const QRegularExpression volatileEntries(
            QStringLiteral("\\s*<key>(ModificationDate|QuickLookThumbnail)</key>\\s*<(date|data)>[^<]*</(date|data)>"));
        return text.remove(volatileEntries);
    };
    const QString original = saved();
    ASSERT_FALSE(original.isEmpty());
    CommandRouter &router = controller->router();
    const auto pickBox = [&] {
        // Commands go to the view with the keyboard focus. The palette is therefore brought to the
        // front and its view focused before the click; otherwise Delete would reach the document's
        // canvas.
        palette->activateWindow();
        view->setFocus();
        settle();
        // The point (50, 40) is the centre of the box: 10 + 80 / 2 and 10 + 60 / 2. It is turned
        // into view coordinates each time, so it still fits after the view has scrolled or zoomed.
        QTest::mouseClick(view, Qt::LeftButton, {}, view->documentToView(QPointF(50, 40)).toPoint());
        settle();
        return view->myViewModel()->currentSelection()->selectedGraphics().size() == 1;
    };

    ASSERT_TRUE(pickBox());
    ASSERT_TRUE(QApplication::focusWidget() == view) << "the stencil's canvas has focus";
    ASSERT_TRUE(router.validate(CommandIds::Delete).enabled);
    ASSERT_TRUE(router.perform(CommandIds::Delete));
    settle();
    EXPECT_TRUE(view->graphModel()->graphics().empty());
    // Kept as the second reference. Redo and Cut both have to leave exactly this file, as each of
    // them removes the same box.
    const QString deleted = saved();
    EXPECT_NE(deleted, original) << "saved at once";
    EXPECT_EQ(router.validate(CommandIds::Undo).title, QStringLiteral("Undo Delete"));
    ASSERT_TRUE(router.perform(CommandIds::Undo));
    settle();
    EXPECT_EQ(view->graphModel()->graphics().size(), 1u);
    EXPECT_EQ(saved(), original) << "undone exactly, and saved";
    ASSERT_TRUE(router.perform(CommandIds::Redo));
    settle();
    EXPECT_EQ(saved(), deleted);
    // The box is brought back so that the cut below starts from the original file again.
    ASSERT_TRUE(router.perform(CommandIds::Undo));
    settle();

    // Cut: the clipboard holds the box, the stencil is saved without it; undone, as before.
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(pickBox());
    ASSERT_TRUE(router.perform(CommandIds::Cut));
    settle();
    const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(clipboard && clipboard->hasFormat(QStringLiteral("application/x-vantatavlo-graphics")));
    EXPECT_EQ(saved(), deleted);
    ASSERT_TRUE(router.perform(CommandIds::Undo));
    settle();
    EXPECT_EQ(saved(), original);

    // A stencil the user may not change: nothing to cut or delete, the file stays.
    GraphDocument *stencil = view->graphModel()->portfolio()->document();
    ASSERT_TRUE(stencil);
    // Copying reads the stencil and stays allowed, while deleting and cutting would change it.
    // Delete is also performed, not just validated, to show that it is refused even when the menu
    // state is passed over.
    stencil->setReadOnly(true);
    ASSERT_TRUE(pickBox());
    EXPECT_TRUE(router.validate(CommandIds::Copy).enabled);
    EXPECT_FALSE(router.validate(CommandIds::Delete).enabled);
    EXPECT_FALSE(router.validate(CommandIds::Cut).enabled);
    EXPECT_FALSE(router.perform(CommandIds::Delete));
    EXPECT_EQ(view->graphModel()->graphics().size(), 1u);
    // Each earlier step has been undone, so an enabled Undo here could only come from the refused
    // delete having registered a step.
    EXPECT_FALSE(router.validate(CommandIds::Undo).enabled);
    EXPECT_EQ(saved(), original);
}

TEST_F(StencilViewsTest, ANewUsersSidebarListsTheBuiltInStencilsAndAWordTypedFindsObjects)
{
    // The index of this process lives in the sandbox.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(sandbox.path(QStringLiteral("cache"))));
    const QString builtIn = sandbox.path(QStringLiteral("installed/InternalStencils"));
    // The folder lies under the installed root set by the fixture's constructor, so the library
    // finds it as the place of the built-in stencils once it is reloaded. The project's own
    // stencil files are copied in, which keeps the test off the source folder.
    QDir().mkpath(builtIn);
    const QDir shipped(QStringLiteral(VT_SOURCE_DIR "/resources/stencils"));
    for (const QString &name : shipped.entryList({QStringLiteral("*.tstencil")}, QDir::Files)) {
        if (name != QStringLiteral("StencilTemplate.tstencil")) {
            ASSERT_TRUE(QFile::copy(shipped.filePath(name), QDir(builtIn).filePath(name)));
        }
    }
    StencilResourceManager::shared().reload();

    TavloWindowController *controller = showNew(1);
    auto *browser = controller->window()->findChild<StencilBrowser *>();
    ASSERT_TRUE(browser);
    expandSection(*browser, QStringLiteral("Built-In Stencils"));
    for (const char *name : {"Arrows", "Basic Shapes", "Callouts", "Flowchart", "Network", "Software"})
        EXPECT_TRUE(browser->stencilNames().contains(QLatin1String(name))) << name;

    QTest::keyClicks(browser->searchField(), QStringLiteral("decis"));
    // Set inside the wait below and used after it. The results view is searched for on each poll,
    // because it may not exist until the search has something to show.
    StencilCollectionView *results = nullptr;
    ASSERT_TRUE(AppTestSupport::waitUntil([&] {
        const auto shown = browser->dataView()->findChildren<StencilCollectionView *>();
        results = shown.isEmpty() ? nullptr : shown.front();
        return results && !results->displayedGraphics().empty();
    })) << "the index is built in the background, then the search finds the object";
    // While a search is on, the outline starts with the heading for the matches in place of the
    // sources. Clearing the field at the end has to bring the sources back.
    EXPECT_EQ(outlineRows(*browser).value(0), QStringLiteral("Matching Objects"));
    ASSERT_EQ(results->displayedGraphics().size(), 1u);
    const GraphicPtr found = results->displayedGraphics().front();
    EXPECT_EQ(found->graphicName(), QStringLiteral("Decision"));
    // A graphic found by searching carries a bookmark to the file it comes from. The recorded path
    // has to be the copied Flowchart stencil, which proves that the match comes from the sandbox.
    ASSERT_TRUE(found->sourceGraphicBookmark());
    EXPECT_EQ(found->sourceGraphicBookmark()->recordedPath(), QDir(builtIn).filePath(QStringLiteral("Flowchart.tstencil")));
    TestPictures::save(controller->window()->grab(), QStringLiteral("stencil-search-results.png"));

    // Copied onto the canvas as one undoable step.
    VTModel *canvas = controller->viewModel()->currentModel();
    // The number of graphics is taken before the double-click, so the check is about one graphic
    // more and then back to the same number after a single undo.
    const size_t before = canvas->graphics().size();
    QTest::mouseDClick(results, Qt::LeftButton, Qt::NoModifier, results->cellRect(0).center());
    ASSERT_EQ(canvas->graphics().size(), before + 1);
    canvas->undoManager()->undo();
    EXPECT_EQ(canvas->graphics().size(), before);

    browser->searchField()->clear();
    EXPECT_TRUE(outlineRows(*browser).contains(QStringLiteral("Built-In Stencils"))) << "an empty field lists the sources again";
    TestPictures::save(controller->window()->grab(), QStringLiteral("stencil-search.png"));
}

TEST_F(StencilViewsTest, ADoubleClickedStencilGraphicIsCopiedOntoTheWindowsCanvas)
{
    const QString path = writeBoxStencil(QStringLiteral("Boxes"));
    ASSERT_FALSE(path.isEmpty());
    TavloWindowController *controller = showNew(1);
    VTModel *canvas = controller->viewModel()->currentModel();
    ASSERT_TRUE(canvas);
    const size_t before = canvas->graphics().size();
    std::unique_ptr<QWidget> palette;
    StencilPaletteView *view = showStencilPalette(*controller, path, palette);
    ASSERT_TRUE(view);
    // The centre of the box that writeBoxStencil puts at (10, 10) with a size of 80 by 60, in the
    // coordinates of the view.
    const QPoint at = view->documentToView(QPointF(50, 40)).toPoint();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at);

    // One double-click, with the ordinary click before it, has to give exactly one copy. The
    // single click only selects in the stencil and must not add another.
    ASSERT_EQ(canvas->graphics().size(), before + 1) << "the copy lands on the window's canvas";
    const GraphicPtr copy = canvas->graphics().back();
    EXPECT_EQ(copy->bounds().size(), QSizeF(80, 60));
    // The copy is placed by what the window shows at the moment, not by where the shape lies in
    // the stencil. The tolerance of half a point allows for rounding.
    const QPointF middle = controller->visibleRect().center();
    EXPECT_NEAR(copy->geometricBounds().center().x(), middle.x(), 0.5) << "in the middle of what the window shows";
    EXPECT_NEAR(copy->geometricBounds().center().y(), middle.y(), 0.5);
    EXPECT_EQ(controller->viewModel()->currentSelection()->selectedGraphics(), GraphicList {copy});
    UndoManager *undo = canvas->undoManager();
    ASSERT_TRUE(undo && undo->canUndo());
    EXPECT_EQ(undo->undoMenuItemTitle(), QStringLiteral("Undo Copy from Stencil"));
    // Adding, placing and selecting the copy are one step for the user, so one undo takes it off
    // the canvas again.
    undo->undo();
    EXPECT_EQ(canvas->graphics().size(), before);
}

TEST_F(StencilViewsTest, AStencilGraphicThatCannotBeCopiedSaysWhyOnTheWindow)
{
    // A graphic of a kind no reader knows: its copy cannot be read back onto the canvas.
    struct UnknownKindGraphic : ShapedGraphic
    {
        using ShapedGraphic::ShapedGraphic;
        // A file names each graphic's kind, and the reader picks the type by that name. An unknown
        // name makes the reading fail, while drawing and clicking still work as for any shape.
        QString className() const override { return QStringLiteral("NoSuchGraphic"); }
    };
    TavloWindowController *controller = nullptr;
    std::unique_ptr<QWidget> palette;
    StencilPaletteView *view = showBoxStencil(QStringLiteral("Unknown"), controller, palette);
    ASSERT_TRUE(view);
    VTModel *canvas = controller->viewModel()->currentModel();
    const size_t before = canvas->graphics().size();
    // The graphic covers the same rectangle as the box, so the click point (50, 40) lies inside
    // it. It is added without undo and only to the stencil in memory.
    VFWithoutUndo(view->graphModel()->undoManager(),
                  [&] { view->graphModel()->addGraphic(std::make_shared<UnknownKindGraphic>(QRectF(10, 10, 80, 60))); });
    const QPoint at = view->documentToView(QPointF(50, 40)).toPoint();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at);
    settle();

    EXPECT_EQ(canvas->graphics().size(), before) << "nothing half-copied";
    QMessageBox *shown = nullptr;
    // The message belongs to the document window and not to the palette, so it is looked for among
    // the window's children. A hidden box left from something else does not count.
    for (QMessageBox *box : controller->window()->findChildren<QMessageBox *>())
        if (box->isVisible())
            shown = box;
    ASSERT_TRUE(shown) << "the failure is not silent";
    EXPECT_TRUE(shown->text().contains(QStringLiteral("could not be pasted"))) << shown->text().toStdString();
    shown->close();
}

TEST_F(StencilViewsTest, AFloatingStencilWindowCopiesOntoTheCanvasOfTheDocumentWindowInFront)
{
    const QString path = writeBoxStencil(QStringLiteral("Floating"));
    ASSERT_FALSE(path.isEmpty());
    TavloWindowController *first = showNew(1);
    const std::shared_ptr<VTTavloDocument> firstDocument = document; // showNew keeps only the last
    TavloWindowController *second = showNew(1);
    // Confirms that the first document still has its window after the second was opened, since the
    // copy held above is what keeps that document at hand.
    ASSERT_EQ(windows.controllersFor(firstDocument.get()).front(), first);
    Error error;
    // A guarded pointer, because the window can be deleted on its own account after closing; it
    // then turns to null instead of pointing at freed memory.
    QPointer<StencilWindow> floating = StencilWindow::openWindow(path, &error);
    ASSERT_TRUE(floating) << error.toString().toStdString();
    auto *view = qobject_cast<StencilPaletteView *>(floating->paletteView());
    ASSERT_TRUE(view);
    settle();
    const GraphicPtr stencilGraphic = view->graphModel()->graphics().front();
    const QPoint at = view->documentToView(stencilGraphic->bounds().center()).toPoint();
    // In each round a document window is brought to the front and the stencil window is then
    // activated over it. The active window is the stencil's both times, so the target has to be
    // the document window used last, and the two rounds prove that it follows.
    for (TavloWindowController *front : {first, second}) {
        SCOPED_TRACE(front == first ? "first window in front" : "second window in front");
        focusCanvas(*front);
        floating->activateWindow();
        settle();
        VTModel *canvas = front->viewModel()->currentModel();
        const size_t before = canvas->graphics().size();
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_EQ(canvas->graphics().size(), before + 1) << "the copy lands on the front window's canvas";
        EXPECT_EQ(canvas->graphics().back()->bounds().size(), stencilGraphic->bounds().size());
        EXPECT_NEAR(canvas->graphics().back()->geometricBounds().center().x(), front->visibleRect().center().x(), 0.5);
        EXPECT_EQ(front->viewModel()->currentSelection()->selectedGraphics(), GraphicList {canvas->graphics().back()});
    }
    floating->close();
    // Runs the deletions asked for by closing while the documents and the window manager still
    // exist, instead of leaving them for after the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(StencilViewsTest, TheStyleBrushPicksUpAStencilGraphicsStyleWithoutSelectingOrDragging)
{
    TavloWindowController *controller = nullptr;
    std::unique_ptr<QWidget> palette;
    StencilPaletteView *view = showRedBoxStencil(QStringLiteral("Styled"), controller, palette);
    ASSERT_TRUE(view);
    VTModel *canvas = controller->viewModel()->currentModel();
    const GraphicPtr stencilGraphic = view->graphModel()->graphics().front();

    auto *brush = dynamic_cast<VTStyleTool *>(controller->modeController()->toolOfClass(QStringLiteral("VTStyleTool")));
    ASSERT_TRUE(brush);
    // The brush is emptied first, so that whatever it holds after the click was picked up from the
    // stencil.
    brush->clearContents();
    controller->modeController()->setCurrentTool(brush, true);
    ASSERT_EQ(controller->currentToolType(), StencilPaletteHost::StyleBrushTool);

    const QPoint at = view->documentToView(stencilGraphic->bounds().center()).toPoint();
    QTest::mouseMove(view, at);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, at);
    settle();
    // The expected style is built from the graphic with the same mask of styles the brush may
    // carry. Comparing with the full style would fail on parts the brush leaves out by design.
    PlistDictionary expected;
    stencilGraphic->addStyle(StyleTypeMask(brush->allowedStyles()), expected);
    ASSERT_TRUE(brush->brushStyle()) << "the brush holds the stencil graphic's style";
    EXPECT_EQ(*brush->brushStyle(), expected);
    EXPECT_TRUE(view->selection()->selectedGraphics().empty()) << "the stencil view selects nothing";
    EXPECT_EQ(canvas->graphics().size(), 0u) << "nor does a double-click copy while the brush is on";

    // Painting the window's canvas with it gives its graphic the stencil graphic's fill.
    GraphicPtr target = ShapedGraphic::make(QRectF(100, 100, 80, 60));
    // The target is added without undo and in its default fill, which differs from the stencil's
    // red, so a matching colour afterwards must come from the brush.
    VFWithoutUndo(canvas->undoManager(), [&] { canvas->addGraphic(target); });
    focusCanvas(*controller);
    TavloView *canvasView = controller->tavloView();
    QTest::mouseClick(canvasView, Qt::LeftButton, Qt::NoModifier,
                      canvasView->documentToView(target->bounds().center()).toPoint());
    settle();
    EXPECT_EQ(target->fillStyle()->firstSwatchColor(), stencilGraphic->fillStyle()->firstSwatchColor());
    EXPECT_EQ(controller->viewModel()->currentSelection()->selectedGraphics(), GraphicList {target});
    // The brush belongs to the window's tools and stays filled until it is emptied, so it is left
    // as the test found it.
    brush->clearContents();
}

TEST_F(StencilViewsTest, AFullStyleBrushCopiesFromAStencilAndNeverPaintsIt)
{
    TavloWindowController *controller = nullptr;
    std::unique_ptr<QWidget> palette;
    StencilPaletteView *view = showRedBoxStencil(QStringLiteral("Untouched"), controller, palette);
    ASSERT_TRUE(view);
    VTModel *canvas = controller->viewModel()->currentModel();
    const GraphicPtr stencilGraphic = view->graphModel()->graphics().front();
    // The colour is copied before any click, so a change to the stencil graphic could not change
    // the value it is compared with.
    const VTColor stencilRed = stencilGraphic->fillStyle()->firstSwatchColor();
    const GraphicPtr source = ShapedGraphic::make(QRectF(100, 100, 80, 60));
    VFWithoutUndo(canvas->undoManager(), [&] {
        // Blue against the stencil's red: if the full brush painted the stencil, or failed to pick
        // up its style, the colours and styles compared below would differ.
        source->setFillStyle(FillStyleElement::defaultElement()->styleWithColor(VTColor::srgb(0.1, 0.3, 0.9)));
        canvas->addGraphic(source);
    });

    auto *brush = dynamic_cast<VTStyleTool *>(controller->modeController()->toolOfClass(QStringLiteral("VTStyleTool")));
    ASSERT_TRUE(brush);
    brush->clearContents();
    controller->modeController()->setCurrentTool(brush, true);
    // The brush is filled from the canvas (Alt-click), then clicked on the stencil graphic.
    focusCanvas(*controller);
    TavloView *canvasView = controller->tavloView();
    QTest::mouseClick(canvasView, Qt::LeftButton, Qt::AltModifier,
                      canvasView->documentToView(source->bounds().center()).toPoint());
    settle();
    ASSERT_TRUE(brush->brushStyle());
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier,
                      view->documentToView(stencilGraphic->bounds().center()).toPoint());
    settle();
    EXPECT_EQ(stencilGraphic->fillStyle()->firstSwatchColor(), stencilRed) << "the stencil keeps its style";
    // This holds because the red fill was set without undo. The only thing that could have
    // registered a step is the click, and picking up a style must not edit the stencil.
    EXPECT_FALSE(view->graphModel()->undoManager()->canUndo());
    PlistDictionary expected;
    stencilGraphic->addStyle(StyleTypeMask(brush->allowedStyles()), expected);
    ASSERT_TRUE(brush->brushStyle());
    EXPECT_EQ(*brush->brushStyle(), expected) << "the click took up the stencil graphic's style instead";
    brush->clearContents();
}

// A locked object with a link follows it when clicked: while the pointer rests on it, the
// pointing hand and the badge of what the click does say so, for a web page and a script alike.
TEST_F(StencilViewsTest, ALinkedLockedStencilObjectShowsItsLinksBadgeWhileThePointerRestsOnIt)
{
    TavloWindowController *controller = nullptr;
    std::unique_ptr<QWidget> palette;
    // Filled, so that a point inside it hits it.
    StencilPaletteView *view = showRedBoxStencil(QStringLiteral("Linked"), controller, palette);
    ASSERT_TRUE(view);
    const GraphicPtr box = view->graphModel()->graphics().front();
    const QColor accent = QApplication::palette().color(QPalette::Highlight);
    // The pixels of the badge's place that are drawn in the accent colour.
    const auto accentPixels = [&] {
        const QImage shown = view->grab().toImage();
        // The first badge slot of the object, turned from document into view coordinates, widened
        // by 4 on each side to take in soft edges, and clipped so that no pixel outside the
        // picture is read.
        const QRect place = QRectF(view->documentToView(BadgeSlots::bounds(*box, 0, 1.0 / view->pixelsPerPoint())))
                                .toAlignedRect()
                                .adjusted(-4, -4, 4, 4)
                                & shown.rect();
        int count = 0;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x) {
                // Positions are counted in the view's coordinates, while the picture may have
                // several pixels for each of them on a dense display, hence the factor.
                const QColor pixel = shown.pixelColor(QPoint(x, y) * shown.devicePixelRatio());
                // A pixel counts when its red, green and blue differ from the accent colour by
                // less than 60 in total. A pixel off by 10 in each adds up to 30 and counts; one
                // off by 20 in each reaches 60 and does not. This takes in smoothed edges without
                // matching unrelated colours.
                count += std::abs(pixel.red() - accent.red()) + std::abs(pixel.green() - accent.green())
                             + std::abs(pixel.blue() - accent.blue()) < 60;
            }
        return count;
    };
    // The pointer moving over the view with no button held.
    const auto hover = [&](const QPoint &at) {
        // The event is built by hand with no button pressed and sent straight to the view, so the
        // result does not depend on where the real pointer is.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        settle();
    };
    const QPoint onTheBox = view->documentToView(box->bounds().center()).toPoint();
    // The point (5, 5) lies outside the box, which starts at (10, 10), so hovering there counts as
    // having left the object.
    const QPoint beside = view->documentToView(QPointF(5, 5)).toPoint();
    for (const Link &link : {Link::withURLString(QStringLiteral("https://example.org")), Link::withScriptSource(QStringLiteral("beep"))}) {
        SCOPED_TRACE(link.linkType() == VTLinkType::Script ? "script" : "web page");
        VFWithoutUndo(view->graphModel()->undoManager(), [&] {
            box->setIsLocked(true);
            box->setLink(std::make_shared<const Link>(link));
        });
        hover(beside);
        // The count away from the object is the baseline for each link. Other accent-coloured
        // pixels in that place are part of it, so the check is for a clear rise of more than 10
        // and then a return to exactly this number.
        const int away = accentPixels();
        hover(onTheBox);
        EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_GT(accentPixels(), away + 10) << "the badge shows over the object";
        hover(beside);
        EXPECT_EQ(accentPixels(), away) << "and goes with the pointer";
        EXPECT_NE(view->cursor().shape(), Qt::PointingHandCursor);
    }
    // An unlocked object with a link is taken like any other: no badge.
    VFWithoutUndo(view->graphModel()->undoManager(), [&] { box->setIsLocked(false); });
    // Measured again with the object unlocked and the pointer beside it, because the drawing may
    // differ from that of the locked object.
    const int away = accentPixels();
    hover(onTheBox);
    EXPECT_EQ(accentPixels(), away);
}

TEST_F(StencilViewsTest, EachStencilURLKeepsOneDataSource)
{
    const QUrl first = QUrl::fromLocalFile(writeStencil(QStringLiteral("One")));
    const QUrl second = QUrl::fromLocalFile(writeStencil(QStringLiteral("Two")));
    TavloWindowController *controller = showNew(1);
    TavloViewModel &viewModel = *controller->viewModel();
    PaletteSidebars &palettes = *controller->paletteSidebars();
    // Emptied so that the counts below start from zero, whatever the window itself has put there
    // while opening.
    viewModel.stencilViewDataSources.set({});

    std::unique_ptr<QWidget> a(palettes.singleStencilView(first));
    std::unique_ptr<QWidget> b(palettes.singleStencilView(first));
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(AppTestSupport::waitUntil([&] { return static_cast<StencilPalette &>(*a).paletteView() != nullptr; }, 5000));
    ASSERT_EQ(viewModel.stencilViewDataSources.get().size(), 1u);
    // A copy of the shared pointer, kept to compare identity later: opening the second stencil
    // must leave this entry the same object, not an equal new one.
    const auto shared = viewModel.stencilViewDataSources.get().at(first.toString());
    std::unique_ptr<QWidget> c(palettes.singleStencilView(second));
    ASSERT_EQ(viewModel.stencilViewDataSources.get().size(), 2u);
    EXPECT_EQ(viewModel.stencilViewDataSources.get().at(first.toString()), shared);
    EXPECT_NE(viewModel.stencilViewDataSources.get().at(second.toString()), shared);

    // An entry of another kind gives way to a stencil data source.
    struct Foreign : StencilViewDataSourceProtocol
    {
        void setTheme(VTModel *) override {}
        void setCanvasAppearanceSettings(const std::shared_ptr<CanvasAppearanceSettings> &) override {}
    };
    // The map is copied, changed and set as a whole, so the window is given an entry under the
    // first stencil's key that has the right interface but the wrong class.
    auto sources = viewModel.stencilViewDataSources.get();
    sources[first.toString()] = std::make_shared<Foreign>();
    viewModel.stencilViewDataSources.set(sources);
    std::unique_ptr<QWidget> d(palettes.singleStencilView(first));
    EXPECT_TRUE(std::dynamic_pointer_cast<StencilViewDataSource>(viewModel.stencilViewDataSources.get().at(first.toString())));

    // Without the window's own stencil data source the browser has nothing to show.
    viewModel.stencilViewDataSource.set(std::make_shared<Foreign>());
    EXPECT_FALSE(palettes.stencilBrowserView());
}

TEST_F(StencilViewsTest, AStencilPaletteFollowsItsFileWhenAnotherProgramChangesMovesOrDeletesIt)
{
    const QString path = writeBoxStencil(QStringLiteral("Followed"));
    ASSERT_FALSE(path.isEmpty());
    TavloWindowController *controller = showNew(1);
    std::unique_ptr<QWidget> palette;
    ASSERT_TRUE(showStencilPalette(*controller, path, palette));
    auto &shown = static_cast<StencilPalette &>(*palette);
    // Looks up the view on every call, since loading the file again may put a new one in place of
    // the old. Without a view or a canvas it gives zero, so it can be polled during a reload.
    auto graphicsShown = [&shown]() -> size_t {
        auto *view = qobject_cast<StencilPaletteView *>(shown.paletteView());
        return view && view->graphModel() ? view->graphModel()->graphics().size() : 0;
    };
    ASSERT_EQ(graphicsShown(), 1u);

    // Another program saves two shapes over it: the palette shows them.
    {
        VTTavloDocument theirs;
        VFWithoutUndo(theirs.undoManager(), [&] {
            VTModel *canvas = theirs.portfolio()->addModel();
            canvas->addGraphic(ShapedGraphic::make(QRectF(10, 10, 80, 60)));
            canvas->addGraphic(ShapedGraphic::make(QRectF(100, 10, 80, 60)));
        });
        Error error;
        ASSERT_TRUE(theirs.writeSafelyToURL(path, {}, SaveOperation::Save, &error)) << error.toString().toStdString();
        // The file's modification time is set five seconds ahead. Two saves in quick succession
        // could otherwise carry the same time, and the change might not be noticed.
        QFile file(path);
        if (file.open(QIODevice::ReadWrite))
            file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return graphicsShown() == 2; }, 3000));

    // Renamed: the palette stays, under the new name.
    const QString renamed = QFileInfo(path).absoluteDir().filePath(QStringLiteral("Renamed.tstencil"));
    ASSERT_TRUE(QFile::rename(path, renamed));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.url() == QUrl::fromLocalFile(renamed); }, 3000));
    // The drawing still has its two shapes after the rename, so the palette kept showing its
    // content and did not treat the file as gone.
    EXPECT_EQ(graphicsShown(), 2u);

    // Deleted: it says so instead of showing a closed document.
    ASSERT_TRUE(QFile::remove(renamed));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.problem().isEmpty(); }, 3000));
    EXPECT_EQ(shown.problem(), QStringLiteral("The stencil \"Renamed\" was deleted."));
    EXPECT_EQ(shown.paletteView(), nullptr);

    // Read again after it went (a notice of the rename still on its way): the same, not the
    // read's failure.
    std::unique_ptr<QWidget> again;
    EXPECT_FALSE(showStencilPalette(*controller, renamed, again));
    ASSERT_TRUE(again);
    EXPECT_EQ(static_cast<StencilPalette &>(*again).problem(), QStringLiteral("The stencil \"Renamed\" was deleted."));
}

} // namespace

// Opening palettes -----------------------------------------------------------------------------------

namespace {

// Fixture for opening palettes. The window presenter, the remembered window records and the
// floating windows themselves are all shared by the process, so each test starts with none and has
// to leave none.
class OpenPaletteTest : public WindowDocumentServicesTest
{
protected:
    void SetUp() override
    {
        // The presenter is a member of the fixture, registered by address. It is in place before
        // the window opens and is taken out in TearDown, before the member goes away.
        PaletteModel::setWindowPresenter(&opener);
        PaletteWindowDataManager::shared().setWindows({});
        controller = showNew(1);
        model = &controller->paletteSidebars()->paletteModel();
    }
    void TearDown() override
    {
        // Floating windows are not owned by the document window, so they would stay open for the
        // next test. They go first, while the record list and the presenter are still in place,
        // and both are reset afterwards.
        for (PaletteWindow *window : PaletteWindow::paletteWindows())
            delete window;
        PaletteWindowDataManager::shared().setWindows({});
        PaletteModel::setWindowPresenter(nullptr);
    }

    /// Whether a palette of `type` shows (not hidden) in a sidebar.
    bool shownInSidebar(PaletteType type) const
    {
        // A sidebar may be missing, in which case an empty list stands in for its containers. Only
        // visible groups and palettes that are not hidden count: a palette that is placed but
        // hidden is not shown.
        for (const auto &place : {model->leftSidebar(), model->rightSidebar()})
            for (const PaletteContainerPtr &container : place ? place->containers() : PaletteContainerList())
                for (const PaletteGroupPtr &group : container->visiblePaletteGroups())
                    for (const PalettePtr &palette : group->palettes())
                        if (palette->type() == type && !palette->hidden())
                            return true;
        return false;
    }

    /// A kind that no place of the window holds.
    std::optional<PaletteType> kindNowhere() const
    {
        // Three kinds are passed over: the empty kind, and the two that are not used here as
        // ordinary palettes. For the rest every group of every place is searched, including hidden
        // ones, since a hidden palette still has a place and would be shown there instead of in a
        // new window.
        for (PaletteType type : PaletteTypes::allCases()) {
            if (type == PaletteType::none || type == PaletteType::stencilURL || type == PaletteType::smart)
                continue;
            bool held = false;
            for (const PaletteContainerGroupPtr &place : model->containerGroups())
                for (const PaletteContainerPtr &container : place->containers())
                    for (const PaletteGroupPtr &group : container->paletteGroups())
                        for (const PalettePtr &palette : group->palettes())
                            held = held || palette->type() == type;
            if (!held)
                return type;
        }
        // No value when each kind already has a place in the window; the tests assert on it, as
        // they would have nothing to open then.
        return std::nullopt;
    }

    /// A floating window's place holding one palette of `kind`.
    static PaletteContainerGroupPtr windowPlaceHolding(PaletteType kind)
    {
        return PaletteContainerGroup::make(
            {std::make_shared<PaletteContainer>(PaletteGroupList {PaletteGroup::make({Palette::make(kind)})}, false)},
            PaletteContainerGroupType::window);
    }

    PaletteWindowOpener opener;
    TavloWindowController *controller = nullptr;
    PaletteModel *model = nullptr;
};

TEST_F(OpenPaletteTest, ASidebarPaletteIsShownAndToggledThereAndHighlighted)
{
    // The first kind that happens to be shown in a sidebar is used, so the test does not depend on
    // a particular default layout.
    PaletteType kind = PaletteType::none;
    for (PaletteType type : PaletteTypes::allCases())
        if (kind == PaletteType::none && type != PaletteType::none && shownInSidebar(type))
            kind = type;
    ASSERT_NE(kind, PaletteType::none);
    const int windows = PaletteWindowDataManager::shared().windows().size();

    // The last argument asks for toggling. The palette is shown at the start, so the first call
    // hides it and the second one shows it again.
    PaletteWindowOpening::open(*controller, Palette(kind), true);
    EXPECT_FALSE(shownInSidebar(kind));
    PaletteWindowOpening::open(*controller, Palette(kind), true);
    EXPECT_TRUE(shownInSidebar(kind));
    EXPECT_EQ(model->highlightedPalette.get(), PaletteType::none); // on the next turn
    settle();
    EXPECT_EQ(model->highlightedPalette.get(), kind);
    // The highlight only draws the eye to the palette and clears itself after a while, so its end
    // is waited for without checking how long it lasts.
    EXPECT_TRUE(AppTestSupport::waitUntil([&] { return model->highlightedPalette.get() == PaletteType::none; }, 5000));

    // The menu item opens without toggling: a shown palette stays shown.
    focusCanvas(*controller);
    ASSERT_TRUE(router.perform(OpenPalette, PaletteTypes::rawValue(kind)));
    EXPECT_TRUE(shownInSidebar(kind));
    EXPECT_EQ(PaletteWindowDataManager::shared().windows().size(), windows); // no floating window
}

TEST_F(OpenPaletteTest, APaletteNoPlaceHoldsOpensInAFloatingWindowOnce)
{
    const std::optional<PaletteType> kind = kindNowhere();
    ASSERT_TRUE(kind);
    PaletteWindowOpening::open(*controller, Palette(*kind), false);
    ASSERT_EQ(PaletteWindowDataManager::shared().windows().size(), 1);
    const PaletteWindowData record = PaletteWindowDataManager::shared().windows().front();
    // A new window has no frame recorded yet: the null rectangle means that no position has been
    // chosen or remembered.
    EXPECT_EQ(record.frame, QRectF());
    EXPECT_FALSE(record.closed());
    EXPECT_EQ(PaletteWindow::paletteWindows().size(), 1);
    // Asked again, the window that holds it shows it: no second window.
    PaletteWindowOpening::open(*controller, Palette(*kind), true);
    EXPECT_EQ(PaletteWindowDataManager::shared().windows().size(), 1);
    EXPECT_EQ(PaletteWindow::paletteWindows().size(), 1);
}

TEST_F(OpenPaletteTest, ARememberedWindowForThePaletteReopensWithItsFrame)
{
    const std::optional<PaletteType> kind = kindNowhere();
    ASSERT_TRUE(kind);
    const PaletteContainerGroupPtr place = windowPlaceHolding(*kind);
    const QUuid id = QUuid::createUuid();
    const QRectF frame(40, 60, 300, 400);
    // Remembered closed, and holding another palette object of the same kind.
    PaletteWindowDataManager::shared().setWindows({PaletteWindowData(id, PaletteWindowState::closed, place, frame)});
    PaletteWindowOpening::open(*controller, Palette(*kind), false);
    ASSERT_EQ(PaletteWindowDataManager::shared().windows().size(), 1);
    const PaletteWindowData record = PaletteWindowDataManager::shared().windows().front();
    // The same identifier and frame prove that the old record was opened again. A new one would
    // come with its own identifier and without a frame.
    EXPECT_EQ(record.autosaveID, id);
    EXPECT_EQ(record.frame, frame);
    EXPECT_FALSE(record.closed());
    EXPECT_EQ(PaletteWindow::paletteWindows().size(), 1);
}

} // namespace

namespace {

TEST_F(OpenPaletteTest, TheMenuReopensAClosedWindowAsItWas)
{
    const std::optional<PaletteType> kind = kindNowhere();
    ASSERT_TRUE(kind);
    const PaletteContainerGroupPtr place = windowPlaceHolding(*kind);
    const PaletteWindowData closed(QUuid::createUuid(), PaletteWindowState::hidden, place, QRectF(10, 20, 200, 300));
    PaletteWindowDataManager::shared().setWindows({closed});
    auto *menu = controller->window()->findChild<QMenu *>(QStringLiteral("palettesMenu"));
    ASSERT_TRUE(menu);
    // The menu builds its list of closed windows when it is about to show, so the signal is sent
    // by hand, both before the item is looked for and again after the window has been opened.
    emit menu->aboutToShow();
    QAction *item = menu->actions().back();
    EXPECT_EQ(item->text(), PaletteTypes::title(*kind) + QStringLiteral(" Window"));
    item->trigger();
    ASSERT_EQ(PaletteWindowDataManager::shared().windows().size(), 1);
    const PaletteWindowData record = PaletteWindowDataManager::shared().windows().front();
    EXPECT_EQ(record.autosaveID, closed.autosaveID);
    EXPECT_FALSE(record.closed());
    EXPECT_EQ(PaletteWindow::paletteWindows().size(), 1);
    // Once open, the menu no longer offers it.
    emit menu->aboutToShow();
    // With no closed window left to offer, the separator that comes before those entries is the
    // last item.
    EXPECT_TRUE(menu->actions().back()->isSeparator());

    // A record the list no longer holds still opens; the list stays as it is.
    PaletteWindowDataManager::shared().setWindows({});
    PaletteWindowOpening::openWith(*controller, PaletteWindowData(place));
    EXPECT_TRUE(PaletteWindowDataManager::shared().windows().isEmpty());
    // Emptying the record list does not close anything, so the window opened from the menu is
    // still there and the new one makes two.
    EXPECT_EQ(PaletteWindow::paletteWindows().size(), 2);
}

} // namespace

TEST_F(StencilViewsTest, AStencilWithScriptsNobodyAcceptedShowsItsBarUntilAcceptedOrStripped)
{
    StencilScriptTrust::install();
    // Writes a stencil whose box links to a script, and sets it to be shown as a canvas. The
    // script is there only to be detected; no step of the test follows the link. Writing under the
    // same name again replaces the file, which the test uses to change its scripts.
    const auto writeScripted = [](const QString &name, const QString &script = QStringLiteral("display dialog \"hi\"")) {
        const QString path = QDir(ResourceFolders::stencilsURL()).filePath(name + QStringLiteral(".tstencil"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        VTTavloDocument stencil;
        VFWithoutUndo(stencil.undoManager(), [&] {
            auto box = ShapedGraphic::make(QRectF(10, 10, 80, 60));
            box->setLink(std::make_shared<Link>(Link::withScriptSource(script)));
            stencil.portfolio()->addModel()->addGraphic(box);
        });
        Error error;
        EXPECT_TRUE(stencil.writeSafelyToURL(path, {}, SaveOperation::Save, &error));
        StencilViewModes::saveViewMode(VTStencilViewMode::canvas, path);
        return path;
    };
    const QString accepted = writeScripted(QStringLiteral("Accept me"));
    const QString stripped = writeScripted(QStringLiteral("Strip me"));
    TavloWindowController *controller = showNew(1);
    std::unique_ptr<QWidget> palette;
    // The returned view is not used, because none is expected: loading ends with the warning bar,
    // which is one of the outcomes the helper waits for.
    showStencilPalette(*controller, accepted, palette);
    ASSERT_TRUE(palette);
    auto *shown = static_cast<StencilPalette *>(palette.get());
    ASSERT_TRUE(shown->warningBar()) << "scripts nobody accepted";
    EXPECT_FALSE(shown->paletteView()) << "the bar stands in place of the stencil's sections";
    saveLightAndDarkShots(QStringLiteral("stencil-warning-bar"), [&] { return palette->grab().toImage(); });

    // More Info…, Accept Actions..., Accept.
    std::vector<int> answers {2, 1};
    StencilWarningBar::setAnswerForTesting([&](QMessageBox &) {
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    QTest::mouseClick(shown->warningBar()->moreInfoButton(), Qt::LeftButton);
    EXPECT_TRUE(StencilScriptTrust::isAccepted(accepted));
    EXPECT_TRUE(AppTestSupport::waitUntil([&] { return !shown->warningBar() && shown->paletteView(); }));

    // The scripts change: the acceptance does not carry over.
    ASSERT_EQ(writeScripted(QStringLiteral("Accept me"), QStringLiteral("do shell script \"rm -rf ~\"")), accepted);
    EXPECT_FALSE(StencilScriptTrust::isAccepted(accepted));

    // More Info…, Remove Actions..., Remove: saved without its scripts.
    std::unique_ptr<QWidget> other;
    showStencilPalette(*controller, stripped, other);
    ASSERT_TRUE(other);
    auto *strip = static_cast<StencilPalette *>(other.get());
    ASSERT_TRUE(strip->warningBar());
    // The callback refers to this vector, so giving it new contents is enough to answer the second
    // pair of questions.
    answers = {1, 1};
    QTest::mouseClick(strip->warningBar()->moreInfoButton(), Qt::LeftButton);
    // Taken out as soon as the questions are answered, because the callback refers to local
    // variables of this test.
    StencilWarningBar::setAnswerForTesting({});
    AppTestSupport::settleEvents();
    EXPECT_FALSE(strip->warningBar());
    Error error;
    // The file is read from disk again, so the check covers what was saved and not only what the
    // palette holds in memory.
    auto reread = GraphDocument::themelessDocumentWithContentsOfURL(stripped, DocumentTypes::Stencil, &error);
    ASSERT_TRUE(reread);
    EXPECT_FALSE(StencilScriptTrust::containsScriptActions(*reread)) << "saved without its scripts";
    // The policy is set for the whole process, so it is emptied here for the tests that run
    // afterwards.
    VTIStencilPresenter::setScriptActionsPolicy({});
}
