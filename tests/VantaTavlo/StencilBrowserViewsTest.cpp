// The stencil browser of a document window as a person uses it: choosing a stencil shows its
// objects (grid, list or canvas, the choice shared by every window), a double-click copies an
// object onto the canvas as one step to undo, the divider between the stencil list and the
// contents stays where it was left, a search shows "Matching Objects" and clearing it returns,
// the document's symbols show and are found though it had none when its window opened, and the
// information of a stencil is edited, undone from the window's Edit menu and saved.
#include "TavloUI/support/LightAndDarkShots.h"
#include "support/AppTestSupport.h"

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
#include <VantaTavlo/Stencils/Library/StencilViewData.h>
#include <VantaTavlo/Stencils/StencilViewDataSource.h>
#include <VantaTavlo/Stencils/Outline/StencilOutlineView.h>
#include <VantaTavlo/Stencils/StencilViews.h>
#include <VantaTavlo/Stencils/Views/StencilCanvasView.h>
#include <VantaTavlo/Stencils/Views/StencilCollectionView.h>
#include <VantaTavlo/Stencils/Views/StencilDataView.h>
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
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/Error.h>
#include <Vanta/Plist.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using AppTestSupport::Sandbox;

namespace {

void settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class StencilBrowserViewsTest : public ::testing::Test
{
protected:
    StencilBrowserViewsTest() : windows(documents, router)
    {
        windows.hooks().askToSave = [](VTAbstractDocument &, QWidget *) { return DocumentWindows::SaveAnswer::DontSave; };
        windows.hooks().presentError = [](const Error &, QWidget *) {};
        const QString templates = sandbox.path(QStringLiteral("installed/Templates/UX and UI"));
        QDir().mkpath(templates);
        AppTestSupport::writeDocument(QDir(templates).filePath(QStringLiteral("Blank.ttemplate")), 1);
        ResourceFolders::setInstalledRootsForTesting({sandbox.path(QStringLiteral("installed"))});
        VFPreference::preferenceForKey(StencilCollectionView::ReversedOrderKey, true)->setBoolValue(false);
    }
    ~StencilBrowserViewsTest() override { ResourceFolders::setInstalledRootsForTesting({}); }

    /// A stencil in the user's stencils folder with `count` shapes of 80 x 60 named "Box 1"...
    static QString writeBoxStencil(const QString &name, int count = 3)
    {
        const QString folder = ResourceFolders::stencilsURL();
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name + QStringLiteral(".tstencil"));
        VTTavloDocument stencil;
        VFWithoutUndo(stencil.undoManager(), [&] {
            VTModel *canvas = stencil.portfolio()->addModel();
            for (int i = 0; i < count; ++i) {
                GraphicPtr box = ShapedGraphic::make(QRectF(10 + 100 * i, 10, 80, 60));
                box->setGraphicName(QStringLiteral("Box %1").arg(i + 1));
                canvas->addGraphic(box);
            }
        });
        Error error;
        if (!stencil.writeSafelyToURL(path, {}, SaveOperation::Save, &error)) {
            ADD_FAILURE() << error.toString().toStdString();
            return {};
        }
        StencilResourceManager::shared().reload();
        return path;
    }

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

    static StencilViewDataSource &sourceOf(TavloWindowController &controller)
    {
        return dynamic_cast<StencilViewDataSource &>(*controller.viewModel()->stencilViewDataSource.get());
    }

    /// Chooses the stencil at `path` of the user's stencils, as a click on its row does.
    static StencilSelection choose(TavloWindowController &controller, const QString &path)
    {
        const StencilSelection selection(StencilDomain::local, path);
        sourceOf(controller).setSelectedStencils({selection});
        return selection;
    }

    /// The presentation of the first canvas the browser shows, once it shows one.
    static GraphicCollectionModeView *shownCollection(StencilBrowser &browser)
    {
        GraphicCollectionModeView *found = nullptr;
        AppTestSupport::waitUntil([&] {
            const auto views = browser.dataView()->findChildren<GraphicCollectionModeView *>();
            found = views.isEmpty() ? nullptr : views.front();
            return found && found->presentation();
        }, 5000);
        return found;
    }

    /// Moves the keyboard focus from `from` to `to` (the offscreen platform does not tell a
    /// popover's field that it lost the focus by itself).
    static void moveFocus(QWidget *from, QWidget *to)
    {
        to->setFocus();
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(from, &out);
        settle();
    }

    Sandbox sandbox;
    VTDocumentController documents;
    CommandRouter router;
    DocumentWindows windows;
    std::shared_ptr<VTTavloDocument> document;
};

TEST_F(StencilBrowserViewsTest, AChosenStencilShowsAsAGridAndADoubleClickCopiesAnObjectAsOneStep)
{
    const QString path = writeBoxStencil(QStringLiteral("Boxes"));
    TavloWindowController *controller = showNew();
    StencilBrowser *browser = browserOf(*controller);
    ASSERT_TRUE(browser);
    choose(*controller, path);
    GraphicCollectionModeView *collection = shownCollection(*browser);
    ASSERT_TRUE(collection);
    auto *grid = qobject_cast<StencilGridView *>(collection->collectionView());
    ASSERT_TRUE(grid) << "a stencil shows as a grid unless chosen otherwise";
    ASSERT_EQ(grid->displayedGraphics().size(), 3u);
    saveLightAndDarkShots(QStringLiteral("stencil-browser-grid"), [&] { return controller->window()->grab().toImage(); });

    VTModel *canvas = controller->viewModel()->currentModel();
    const size_t before = canvas->graphics().size();
    const GraphicPtr stencilGraphic = grid->displayedGraphics()[1];
    QTest::mouseDClick(grid, Qt::LeftButton, Qt::NoModifier, grid->cellRect(1).center());
    ASSERT_EQ(canvas->graphics().size(), before + 1);
    const GraphicPtr copy = canvas->graphics().back();
    // The same object, wherever it was placed.
    const auto withoutPlace = [](const GraphicPtr &graphic) {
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
    UndoManager *undo = canvas->undoManager();
    ASSERT_TRUE(undo->canUndo());
    undo->undo();
    EXPECT_EQ(canvas->graphics().size(), before) << "one step takes it away";
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(StencilBrowserViewsTest, AnObjectDraggedOntoTheCanvasArrivesAsOneStep)
{
    const QString path = writeBoxStencil(QStringLiteral("Dragged"));
    TavloWindowController *controller = showNew();
    StencilBrowser *browser = browserOf(*controller);
    ASSERT_TRUE(browser);
    choose(*controller, path);
    GraphicCollectionModeView *collection = shownCollection(*browser);
    ASSERT_TRUE(collection && collection->collectionView());
    const GraphicPtr stencilGraphic = collection->collectionView()->displayedGraphics().front();
    std::unique_ptr<QMimeData> dragged(StencilCollectionView::dragData(stencilGraphic));
    EXPECT_TRUE(dragged->hasFormat(QStringLiteral("application/x-vantatavlo-graphic")));
    EXPECT_TRUE(dragged->hasImage() || dragged->hasFormat(QStringLiteral("image/png"))) << "a picture for other programs";

    VTModel *canvas = controller->viewModel()->currentModel();
    const size_t before = canvas->graphics().size();
    QWidget *view = controller->tavloView();
    const QPoint at = view->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drop);
    settle();
    ASSERT_EQ(canvas->graphics().size(), before + 1) << "the dropped object lands on the canvas";
    const GraphicPtr copy = canvas->graphics().front();
    EXPECT_EQ(copy->graphicName(), stencilGraphic->graphicName());
    EXPECT_EQ(copy->bounds().size(), stencilGraphic->bounds().size());
    UndoManager *undo = canvas->undoManager();
    ASSERT_TRUE(undo->canUndo());
    undo->undo();
    EXPECT_EQ(canvas->graphics().size(), before) << "one step takes it away";
}

TEST_F(StencilBrowserViewsTest, AModeChosenInOneWindowShowsInASecondAndTheListFollowsIt)
{
    const QString path = writeBoxStencil(QStringLiteral("Shared"));
    TavloWindowController *first = showNew();
    StencilBrowser *browser = browserOf(*first);
    ASSERT_TRUE(browser);
    choose(*first, path);
    ASSERT_TRUE(shownCollection(*browser));
    std::shared_ptr<VTTavloDocument> firstDocument = document;
    TavloWindowController *second = showNew();
    StencilBrowser *other = browserOf(*second);
    ASSERT_TRUE(other);
    choose(*second, path);
    ASSERT_TRUE(shownCollection(*other));

    StencilPaletteToolbar *toolbar = browser->toolbar();
    EXPECT_FALSE(toolbar->isModeControlDisabled());
    EXPECT_EQ(toolbar->segments(), (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(toolbar->segmentButtons().size(), 3u);
    EXPECT_TRUE(toolbar->segmentButtons()[0]->isChecked()) << "a grid at first";
    toolbar->segmentButtons()[1]->click();
    EXPECT_TRUE(toolbar->segmentButtons()[1]->isChecked());
    EXPECT_FALSE(toolbar->segmentButtons()[0]->isChecked());
    ASSERT_TRUE(AppTestSupport::waitUntil([&] {
        GraphicCollectionModeView *shown = shownCollection(*other);
        return shown && qobject_cast<StencilListView *>(shown->collectionView());
    }, 5000)) << "the other window's view of the stencil turns into a list";
    saveLightAndDarkShots(QStringLiteral("stencil-browser-list"), [&] { return second->window()->grab().toImage(); });

    toolbar->chooseMode(2);
    ASSERT_TRUE(AppTestSupport::waitUntil([&] {
        GraphicCollectionModeView *shown = shownCollection(*browser);
        return shown && qobject_cast<StencilCanvasView *>(shown->presentation());
    }, 5000));
    saveLightAndDarkShots(QStringLiteral("stencil-browser-canvas"), [&] { return first->window()->grab().toImage(); });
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
    const auto checked = [&] {
        settle();
        std::vector<bool> states;
        for (QToolButton *button : toolbar->segmentButtons())
            states.push_back(button->isChecked() && button->isEnabled());
        return states;
    };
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
    AppTestSupport::waitUntil([&] { return !source.isLoading(); }, 5000);
    EXPECT_FALSE(toolbar->isModeControlDisabled());
    EXPECT_EQ(toolbar->newSectionTitle(), QStringLiteral("New Section in \"Moded\""));
    EXPECT_EQ(checked(), (std::vector<bool>{true, false, false}));

    VFPreference *matching = VFPreference::preferenceForKey(StencilPaletteToolbar::MatchingObjectsModeKey, 0);
    matching->setIntegerValue(0);
    source.setSelectedStencils({StencilSelection(StencilDomain::search, std::nullopt)});
    AppTestSupport::waitUntil([&] { return !source.isLoading(); }, 5000);
    EXPECT_EQ(toolbar->segments(), (std::vector<int>{0, 1}));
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
    const int total = split->sizes()[0] + split->sizes()[1];
    ASSERT_GT(total, 2 * StencilBrowser::MinimumPaneHeight + 20);
    split->setSizes({70, total - 70});
    emit split->splitterMoved(70, 1);
    TavloWindowController *second = showNew();
    StencilBrowser *other = browserOf(*second);
    ASSERT_TRUE(other);
    EXPECT_NEAR(other->splitView()->sizes()[0], 70, 2) << "a new browser takes the divider where it was left";
    split->setSizes({10, total - 10});
    EXPECT_GE(split->sizes()[0], StencilBrowser::MinimumPaneHeight) << "the list keeps fifty points";
}

TEST_F(StencilBrowserViewsTest, ASearchShowsMatchingObjectsAndClearingItReturnsToTheStencils)
{
    const QString path = writeBoxStencil(QStringLiteral("Searchable"));
    TavloWindowController *controller = showNew();
    StencilBrowser *browser = browserOf(*controller);
    ASSERT_TRUE(browser);
    choose(*controller, path);
    StencilViewDataSource *source = dynamic_cast<StencilViewDataSource *>(controller->viewModel()->stencilViewDataSource.get().get());
    ASSERT_TRUE(source);

    QTest::keyClicks(browser->searchField(), QStringLiteral("box"));
    EXPECT_TRUE(source->displaySearchResults());
    ASSERT_EQ(source->selectedStencils().size(), 1u);
    EXPECT_EQ(source->selectedStencils().front().stencilDomain(), StencilDomain::search);
    EXPECT_EQ(browser->toolbar()->segments(), (std::vector<int>{0, 1})) << "search results offer no canvas";
    AppTestSupport::waitUntil([&] { return !browser->dataView()->stencilViews().empty(); }, 5000);
    saveLightAndDarkShots(QStringLiteral("stencil-browser-search"), [&] { return controller->window()->grab().toImage(); });

    browser->searchField()->clear();
    EXPECT_FALSE(source->displaySearchResults());
    EXPECT_TRUE(browser->outline()->isVisible());
}

TEST_F(StencilBrowserViewsTest, AnInfoEditWritesItsKeyOnceUndoesFromTheEditMenuAndIsSavedOnClose)
{
    const QString path = writeBoxStencil(QStringLiteral("Described"));
    TavloWindowController *controller = showNew();
    StencilBrowser *browser = browserOf(*controller);
    ASSERT_TRUE(browser);
    const StencilSelection row = choose(*controller, path);
    ASSERT_TRUE(shownCollection(*browser));
    browser->showInfo(row);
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
    for (const auto &data : dynamic_cast<StencilViewDataSource &>(*controller->viewModel()->stencilViewDataSource.get()).stencilData())
        if (data->url() == path)
            stencil = data->document();
    ASSERT_TRUE(stencil);
    UndoManager *history = stencil->undoManager();
    QApplication::setActiveWindow(popover);
    popover->editButton()->click();
    ASSERT_TRUE(popover->isEditing());
    auto *field = qobject_cast<QLineEdit *>(subject->editor());
    ASSERT_TRUE(field);
    EXPECT_EQ(popover->field(StencilInfoPopover::CopyrightKey)->placeholder(),
              QStringLiteral("example: © %1 Company Name").arg(QDate::currentDate().year()));
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Crates"));
    EXPECT_EQ(popover->metadata(StencilInfoPopover::SubjectKey), QString()) << "nothing is written while typing";
    EXPECT_FALSE(history->canUndo());
    QWidget *version = popover->field(StencilInfoPopover::VersionKey)->editor();
    moveFocus(field, version);
    EXPECT_EQ(popover->metadata(StencilInfoPopover::SubjectKey), QStringLiteral("Crates"));
    ASSERT_TRUE(history->canUndo());
    history->undo();
    EXPECT_FALSE(history->canUndo()) << "the edit was written once, as one step";
    history->redo();

    // The window's Edit menu undoes it while the popover shows.
    version->setFocus();
    settle();
    ASSERT_TRUE(router.validate(CommandIds::Undo).enabled);
    EXPECT_EQ(router.validate(CommandIds::Undo).title, QStringLiteral("Undo Change Document Data"));
    ASSERT_TRUE(router.perform(CommandIds::Undo));
    EXPECT_EQ(popover->metadata(StencilInfoPopover::SubjectKey), QString());
    EXPECT_EQ(field->text(), QString()) << "the field not being typed in shows the undone value";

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

TEST_F(StencilBrowserViewsTest, TheInformationOfAReadOnlyStencilCannotBeEditedAndAnEmptiedValueGoesAway)
{
    const QString path = writeBoxStencil(QStringLiteral("Locked"));
    VTTavloDocument stencil;
    Error error;
    ASSERT_TRUE(stencil.readFromURL(path, {}, &error)) << error.toString().toStdString();
    int saves = 0;
    {
        StencilInfoPopover popover(stencil, [&] { ++saves; }, nullptr);
        ASSERT_TRUE(popover.editButton());
        popover.setMetadata(StencilInfoPopover::VersionKey, QStringLiteral("2"));
        EXPECT_EQ(popover.metadata(StencilInfoPopover::VersionKey), QStringLiteral("2"));
        EXPECT_FALSE(popover.field(StencilInfoPopover::VersionKey)->showsDefault());
        popover.setMetadata(StencilInfoPopover::VersionKey, QString());
        EXPECT_FALSE(stencil.portfolio()->userData().contains(StencilInfoPopover::VersionKey)) << "an emptied value removes its key";
        EXPECT_EQ(popover.field(StencilInfoPopover::DescriptionKey)->shownText(), QStringLiteral("None specified"));
        popover.show();
        popover.close();
    }
    EXPECT_EQ(saves, 1) << "an edited stencil is saved when the popover closes";
    {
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
    StencilInfoPopover locked(readOnly, {}, nullptr);
    EXPECT_FALSE(locked.editButton()) << "a read-only stencil offers no Edit button";
    EXPECT_FALSE(locked.dateLines().isEmpty()) << "its dates still show";
    locked.setEditing(true);
    EXPECT_FALSE(locked.isEditing()) << "and never enters edit mode";

    EXPECT_TRUE(StencilInfoPopover::formatDate(QDateTime::currentDateTime()).startsWith(QStringLiteral("Today")));
    EXPECT_FALSE(StencilInfoPopover::formatDate(QDateTime(QDate(2020, 3, 4), QTime(10, 0))).startsWith(QStringLiteral("Today")));
}

/// Makes a window's document the application's front one too while it lives (the stencil palette
/// lends a stencil's history to that one), with the application's commands (Undo, Redo) behind
/// the window's.
struct ApplicationFront
{
    ApplicationFront(VTDocumentController &documents, CommandRouter &router, const std::shared_ptr<VTTavloDocument> &document)
        : delegate(documents), router(router), document(document)
    {
        router.addApplicationContext(&delegate.commands());
        VTDocumentController::shared().addDocument(document);
    }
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
    VTModel *canvas = controller->viewModel()->currentModel();
    auto *view = dynamic_cast<GraphicView *>(controller->tavloView());
    ASSERT_TRUE(view);
    const auto makeSymbol = [&](const QString &name, qreal x) {
        GraphicPtr graphic = ShapedGraphic::make(QRectF(x, 40, 80, 60));
        graphic->setGraphicName(name);
        VFWithoutUndo(document->undoManager(), [&] { canvas->addGraphic(graphic); });
        view->selection()->clearSelection();
        view->selection()->selectGraphic(graphic);
        return view->performCommand(EditingCommandIds::DuplicateAsReference);
    };
    ASSERT_TRUE(makeSymbol(QStringLiteral("Box Symbol"), 40));
    const VTModelPtr &symbols = document->portfolio()->referenceGraphicsModel();
    ASSERT_TRUE(symbols);
    ASSERT_EQ(symbols->graphics().size(), 1u);

    source.setSelectedStencils({StencilSelection(StencilDomain::referenceObjects, std::nullopt)});
    GraphicCollectionModeView *collection = shownCollection(*browser);
    ASSERT_TRUE(collection) << "the document's symbols show, though it had none when its window opened";
    auto *grid = qobject_cast<StencilGridView *>(collection->collectionView());
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->displayedGraphics().size(), 1u);
    EXPECT_EQ(grid->displayedGraphics().front()->model(), symbols.get());

    QTest::keyClicks(browser->searchField(), QStringLiteral("box"));
    const auto found = [&](size_t count) {
        return AppTestSupport::waitUntil([&] {
            const VTModel *results = source.stencilGraphicSearch().searchResultModel();
            return results && results->graphics().size() == count;
        }, 5000);
    };
    ASSERT_TRUE(found(4)) << "the symbol and the three boxes of the stencil";
    EXPECT_EQ(source.stencilGraphicSearch().resultSources().front(), QStringList()) << "the symbol comes first";
    // One more while the search shows: it is found once the symbols are read again.
    ASSERT_TRUE(makeSymbol(QStringLiteral("Box Spare"), 200));
    EXPECT_TRUE(found(5));
}

TEST_F(StencilBrowserViewsTest, TheWindowsEditMenuUndoesTheInfoPopoversEditsUntilItClosesThenTheCanvasAgain)
{
    const QString path = writeBoxStencil(QStringLiteral("Shelves"));
    TavloWindowController *controller = showNew();
    const ApplicationFront front(documents, router, document);
    StencilBrowser *browser = browserOf(*controller);
    ASSERT_TRUE(browser);
    StencilViewDataSource &source = sourceOf(*controller);
    const StencilSelection row = choose(*controller, path);
    ASSERT_TRUE(shownCollection(*browser));
    VTModel *canvas = controller->viewModel()->currentModel();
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
    EXPECT_EQ(document->currentUndoManager(), source.displayInfoDocument()->undoManager());
    EXPECT_FALSE(editMenu(CommandIds::Undo).enabled) << "nothing edited in the popover yet";

    popover->setMetadata(StencilInfoPopover::SubjectKey, QStringLiteral("Shelving"));
    EXPECT_EQ(editMenu(CommandIds::Undo).title, QStringLiteral("Undo Change Document Data"));
    ASSERT_TRUE(router.perform(CommandIds::Undo, {}, canvasView));
    EXPECT_EQ(popover->metadata(StencilInfoPopover::SubjectKey), QString()) << "the window's Undo undid the popover's edit";
    EXPECT_EQ(canvas->graphics().size(), drawn);
    ASSERT_TRUE(router.perform(CommandIds::Redo, {}, canvasView));
    EXPECT_EQ(popover->metadata(StencilInfoPopover::SubjectKey), QStringLiteral("Shelving"));

    popover->close();
    settle();
    EXPECT_FALSE(browser->findChild<StencilInfoPopover *>());
    EXPECT_FALSE(source.pushedUndoManager());
    EXPECT_FALSE(source.displayInfoDocument());
    EXPECT_EQ(document->currentUndoManager(), document->undoManager());
    ASSERT_TRUE(router.perform(CommandIds::Undo, {}, canvasView));
    EXPECT_EQ(canvas->graphics().size(), drawn - 1) << "Undo acts on the canvas again";
    VTTavloDocument saved;
    Error error;
    ASSERT_TRUE(saved.readFromURL(path, {}, &error)) << error.toString().toStdString();
    EXPECT_EQ(saved.portfolio()->userData().stringValue(StencilInfoPopover::SubjectKey), QStringLiteral("Shelving"))
        << "the popover saved its edit when it closed";
}

} // namespace
