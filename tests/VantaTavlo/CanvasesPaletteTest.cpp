// The canvases palette of a document window, as a person uses it: the list shows the
// document's canvases, a click shows one, the bar adds one, Return renames, and with the
// keyboard in the list the Edit menu's Delete and Copy act on canvases, not on graphics.

#include "common/TestPictures.h"
#include "support/AppTestSupport.h"
#include "support/DropPicture.h"

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Canvas/NudgeRun.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Editing/EditingCommandIds.h>
#include <VantaTavlo/Editing/ReferenceGraphics.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/PaletteSidebars.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>
#include <VantaTavlo/Window/WindowCommandIds.h>

#include <TavloUI/CanvasPalette/CanvasInfo.h>
#include <TavloUI/CanvasPalette/CanvasIcon.h>
#include <TavloUI/CanvasPalette/CanvasListView.h>
#include <TavloUI/CanvasPalette/CanvasView.h>
#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/PaletteControls/PaletteFocusView.h>
#include <TavloUI/PaletteControls/PaletteTextEditors.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>
#include <TavloUI/Sidebar/PaletteCanvasOutlineRow.h>
#include <TavloUI/Sidebar/SidebarDragPayload.h>
#include <TavloUI/ViewModel/CanvasDragPayload.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/FileFormat/DuplicationContext.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Scale/VTScale.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

class CanvasesPaletteTest : public ::testing::Test
{
protected:
    CanvasesPaletteTest() : windows(documents, router)
    {
        PaletteModel::registerDefaults();
        windows.hooks().askToSave = [](VTAbstractDocument &, QWidget *) { return DocumentWindows::SaveAnswer::DontSave; };
        document = std::make_shared<VTTavloDocument>();
        VFWithoutUndo(document->undoManager(), [&] {
            for (const char *title : {"Plan", "Elevation", "Section"})
                document->portfolio()->addModel()->setSheetTitle(QString::fromLatin1(title));
            canvas(0)->addGraphic(ShapedGraphic::make(QRectF(20, 20, 40, 40)));
        });
        documents.addDocument(document);
        controller = windows.showDocument(*document);
        window = controller->window();
        window->resize(1400, 900);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        settle();
        palette = controller->paletteSidebars()->splitter()->findChild<CanvasView *>();
    }
    ~CanvasesPaletteTest() override
    {
        if (window)
            window->close();
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    VTModel *canvas(int index) const { return document->portfolio()->models()[size_t(index)].get(); }
    PaletteNSOutlineView *list() const { return palette->listView()->outlineView(); }
    int rowCount() const { return list()->model()->rowCount(); }
    QRect rowRect(int row) const { return list()->visualRect(list()->model()->index(row, 0)); }
    QWidget *rowView(int row) const
    {
        list()->installVisibleRowViews();
        return palette->listView()->rowView(row);
    }
    QStringList rowNames() const
    {
        QStringList names;
        for (int row = 0; row < rowCount(); ++row)
            names << rowView(row)->findChild<PaletteOutlineRowTextView *>()->text();
        return names;
    }
    std::vector<int> selectedRows() const
    {
        std::vector<int> rows;
        for (const QModelIndex &index : list()->selectionModel()->selectedRows())
            rows.push_back(index.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        const QRect rect = rowRect(row);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, modifiers, QPoint(rect.right() - 4, rect.center().y()));
        settle();
    }
    // A click on a selected row gives the list the keyboard.
    void clickRowTakingKeys(int row) const
    {
        clickRow(row);
        clickRow(row);
    }

    AppTestSupport::Sandbox sandbox;
    VTDocumentController documents;
    CommandRouter router;
    DocumentWindows windows;
    std::shared_ptr<VTTavloDocument> document;
    TavloWindowController *controller = nullptr;
    QPointer<VTWindow> window;
    CanvasView *palette = nullptr;
};

TEST_F(CanvasesPaletteTest, TheListShowsPicksAddsAndRenamesCanvases)
{
    ASSERT_TRUE(palette && palette->listView());
    TavloViewModel &viewModel = *controller->viewModel();
    EXPECT_EQ(rowNames(), QStringList({"Plan", "Elevation", "Section"}));
    EXPECT_EQ(selectedRows(), std::vector<int>{0});

    // A click on a row shows its canvas and leaves the keys with the canvas; the window's title follows.
    QWidget *keys = QApplication::focusWidget();
    clickRow(2);
    EXPECT_EQ(QApplication::focusWidget(), keys);
    EXPECT_FALSE(list()->hasFocus());
    EXPECT_EQ(viewModel.currentModel(), canvas(2));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Untitled: Section"));
    // The window switching canvases elsewhere moves the list's selection.
    viewModel.setCurrentModel(canvas(1));
    settle();
    EXPECT_EQ(selectedRows(), std::vector<int>{1});

    // A click on the selected row gives the list the keys: the arrows move between canvases.
    clickRow(1);
    ASSERT_TRUE(list()->hasFocus());
    QTest::keyClick(list(), Qt::Key_Down);
    settle();
    EXPECT_EQ(viewModel.currentModel(), canvas(2));
    QTest::keyClick(list(), Qt::Key_Down); // already the last
    EXPECT_EQ(viewModel.currentModel(), canvas(2));

    // Return renames the shown canvas in its row; the document takes the name, one undo step.
    QTest::keyClick(list(), Qt::Key_Return);
    settle();
    auto *field = qobject_cast<PaletteOutlineRowTextView *>(QApplication::focusWidget());
    ASSERT_TRUE(field);
    QTest::keyClicks(field, QStringLiteral("Roof"));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(canvas(2)->sheetTitle(), QStringLiteral("Roof"));
    EXPECT_TRUE(list()->hasFocus()) << "the keys go back to the list";
    document->undoManager()->undo();
    settle();
    EXPECT_EQ(canvas(2)->sheetTitle(), QStringLiteral("Section"));
    EXPECT_EQ(rowNames().last(), QStringLiteral("Section"));

    // The bar's add button adds a canvas at the end and shows it.
    palette->addCanvasButton()->click();
    settle();
    ASSERT_EQ(document->portfolio()->models().size(), 4u);
    EXPECT_EQ(viewModel.currentModel(), canvas(3));
    EXPECT_EQ(rowCount(), 4);
    EXPECT_EQ(selectedRows(), std::vector<int>{3});
    window->grab().save(sandbox.path(QStringLiteral("canvases.png")));
}

TEST_F(CanvasesPaletteTest, NewCanvasFromTheMenuIsSelectedInTheListWithItsNameBeingEdited)
{
    ASSERT_TRUE(palette && palette->listView());
    controller->tavloView()->setFocus();
    QApplication::setActiveWindow(window);
    clickRow(1);
    controller->tavloView()->setFocus();
    ASSERT_TRUE(router.perform(CommandIds::NewCanvas));
    settle();
    ASSERT_EQ(document->portfolio()->models().size(), 4u);
    EXPECT_EQ(controller->viewModel()->currentModel(), canvas(2)) << "after the canvas shown";
    EXPECT_EQ(selectedRows(), std::vector<int>{2});
    // The person types the new name straight away.
    auto *field = qobject_cast<PaletteOutlineRowTextView *>(QApplication::focusWidget());
    ASSERT_TRUE(field);
    EXPECT_EQ(field, rowView(2)->findChild<PaletteOutlineRowTextView *>());
    QTest::keyClicks(field, QStringLiteral("Roof"));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(canvas(2)->sheetTitle(), QStringLiteral("Roof"));

    // With the general page's switch off the new canvas is selected, its name left alone.
    VFPreference *rename = VFPreference::preferenceForKey(CanvasListView::RenameUponCreationKey, true);
    rename->setBoolValue(false);
    controller->tavloView()->setFocus();
    ASSERT_TRUE(router.perform(CommandIds::NewCanvas));
    settle();
    EXPECT_FALSE(qobject_cast<PaletteOutlineRowTextView *>(QApplication::focusWidget()));
    rename->restoreDefaultValue();
}

TEST_F(CanvasesPaletteTest, DeletingEveryCanvasFromTheListDeletesNone)
{
    ASSERT_TRUE(palette && palette->listView());
    const size_t count = document->portfolio()->models().size();
    ASSERT_GE(count, 3u);
    clickRow(0);
    list()->selectAll();
    settle();
    ASSERT_EQ(palette->listView()->selectedRowCanvases().size(), count);
    EXPECT_FALSE(router.validate(CommandIds::Delete).enabled);
    const int beeps = controller->beepCount();
    palette->listView()->deleteSelectedCanvases();
    EXPECT_EQ(document->portfolio()->models().size(), count) << "not even the first ones";
    EXPECT_EQ(controller->beepCount(), beeps + 1) << "the window refuses, with a beep";

    // All but one go in one undo step.
    clickRow(0);
    clickRow(int(count) - 2, Qt::ShiftModifier);
    ASSERT_EQ(palette->listView()->selectedRowCanvases().size(), count - 1);
    VTModel *kept = canvas(int(count) - 1);
    ASSERT_TRUE(router.perform(CommandIds::Delete));
    settle();
    ASSERT_EQ(document->portfolio()->models().size(), 1u);
    EXPECT_EQ(canvas(0), kept);
    ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_EQ(document->portfolio()->models().size(), count);
}

// Undoing the deletion of the canvas shown brings it back where it was, shown, its row chosen.
TEST_F(CanvasesPaletteTest, UndoingADeletionFromTheListShowsTheRestoredCanvas)
{
    ASSERT_TRUE(palette && palette->listView());
    clickRowTakingKeys(1);
    VTModel *elevation = canvas(1);
    ASSERT_EQ(controller->viewModel()->currentModel(), elevation);
    ASSERT_TRUE(router.perform(CommandIds::Delete));
    settle();
    ASSERT_EQ(rowNames(), (QStringList {QStringLiteral("Plan"), QStringLiteral("Section")}));
    ASSERT_NE(controller->viewModel()->currentModel(), elevation);

    ASSERT_TRUE(document->undoManager()->undo());
    settle();
    settle();
    EXPECT_EQ(rowNames(), (QStringList {QStringLiteral("Plan"), QStringLiteral("Elevation"), QStringLiteral("Section")}));
    EXPECT_EQ(controller->viewModel()->currentModel(), canvas(1));
    EXPECT_EQ(canvas(1)->sheetTitle(), QStringLiteral("Elevation"));
    EXPECT_EQ(selectedRows(), std::vector<int> {1});
}

TEST_F(CanvasesPaletteTest, EditCommandsWithTheKeyboardInTheListActOnCanvases)
{
    ASSERT_TRUE(palette && palette->listView());
    TavloViewModel &viewModel = *controller->viewModel();
    viewModel.currentSelection()->selectGraphics(canvas(0)->graphics());

    // In the list, Copy puts the canvas on the clipboard.
    clickRowTakingKeys(1);
    ASSERT_TRUE(list()->hasFocus());
    EXPECT_TRUE(router.validate(CommandIds::Copy).enabled);
    EXPECT_FALSE(router.validate(CommandIds::Cut).enabled);
    ASSERT_TRUE(router.perform(CommandIds::Copy));
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_TRUE(copied->hasFormat(PasteboardTypes::ModelPasteboardType));

    // Delete removes the selected canvas and leaves the graphics of the others alone.
    ASSERT_TRUE(router.perform(CommandIds::Delete));
    settle();
    ASSERT_EQ(document->portfolio()->models().size(), 2u);
    EXPECT_EQ(canvas(0)->graphics().size(), 1u);
    EXPECT_EQ(rowNames(), QStringList({"Plan", "Section"}));

    // The last canvas is never deleted.
    VTModel *last = canvas(1);
    clickRowTakingKeys(0);
    ASSERT_TRUE(router.perform(CommandIds::Delete));
    settle();
    ASSERT_EQ(document->portfolio()->models().size(), 1u);
    EXPECT_EQ(canvas(0), last);
    EXPECT_FALSE(router.validate(CommandIds::Delete).enabled);
    EXPECT_FALSE(router.perform(CommandIds::Delete));
    EXPECT_EQ(document->portfolio()->models().size(), 1u);

    // A read-only document's canvases are neither renamed nor deleted from the list.
    viewModel.setReadOnly(true);
    settle();
    EXPECT_FALSE(rowView(0)->findChild<PaletteOutlineRowTextView *>()->isEnabled());
    EXPECT_FALSE(palette->addCanvasButton()->isEnabled());
    viewModel.setReadOnly(false);
}

TEST_F(CanvasesPaletteTest, CopyInTheListCarriesTheCanvasesTheLayersAndThePictureOfTheCanvasShown)
{
    ASSERT_TRUE(palette && palette->listView());
    // The layer just made is the selected layer: Copy carries it beside the canvas.
    controller->tavloView()->setFocus();
    ASSERT_TRUE(router.perform(WindowCommandIds::NewLayer));
    clickRowTakingKeys(0);
    ASSERT_TRUE(list()->hasFocus());
    ASSERT_TRUE(router.perform(CommandIds::Copy));
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    for (const QString &type : {PasteboardTypes::ModelPasteboardType, PasteboardTypes::LayerPasteboardType,
                                PasteboardTypes::GraphicsPasteboardType, PasteboardTypes::PNG})
        EXPECT_TRUE(copied->hasFormat(type)) << type.toStdString();
    EXPECT_FALSE(QImage::fromData(copied->data(PasteboardTypes::PNG)).isNull()) << "other programs get a picture";

    // Paste on the canvas takes the canvas first.
    controller->tavloView()->setFocus();
    ASSERT_TRUE(router.perform(CommandIds::Paste));
    settle();
    ASSERT_EQ(document->portfolio()->models().size(), 4u);
    EXPECT_EQ(rowNames().size(), 4);
    EXPECT_EQ(canvas(0)->layers().size(), 2u) << "no layer pasted onto the canvas shown";
}

TEST_F(CanvasesPaletteTest, DraggedRowsCarryTheirCanvasesAndTheCompactFormPicksOne)
{
    ASSERT_TRUE(palette && palette->listView());
    TavloViewModel &viewModel = *controller->viewModel();

    // A drag of two rows names both canvases, for drops in this application only.
    clickRow(0);
    clickRow(2, Qt::ControlModifier);
    ASSERT_EQ(viewModel.selectedCanvases().size(), 2u);
    std::unique_ptr<QMimeData> drag(palette->listView()->dragData());
    ASSERT_TRUE(drag);
    EXPECT_TRUE(CanvasDragPayload::isFromThisProcess(*drag));
    const PlistArray ids = CanvasDragPayload::modelIDs({canvas(0)->weak_from_this().lock(), canvas(2)->weak_from_this().lock()});
    const auto plist = CanvasDragPayload::dragPropertyList(viewModel.selectedCanvases());
    ASSERT_TRUE(plist);
    EXPECT_EQ(plist->arrayValue(CanvasDragPayload::DragIDKey), ids);
    EXPECT_FALSE(drag->data(CanvasDragPayload::CanvasMimeType).isEmpty());

    // The compact form is a pop-up of the canvases showing the current one; choosing shows another.
    PaletteEnvironment environment;
    environment.viewModel = &viewModel;
    CanvasView compact(DisplayMode::medium, environment);
    ASSERT_TRUE(compact.picker());
    EXPECT_FALSE(compact.listView());
    ASSERT_EQ(compact.picker()->count(), 3);
    EXPECT_EQ(compact.picker()->itemText(1), QStringLiteral("Elevation"));
    EXPECT_EQ(compact.picker()->currentIndex(), 0);
    emit compact.picker()->activated(1);
    settle();
    EXPECT_EQ(viewModel.currentModel(), canvas(1));
    EXPECT_EQ(compact.picker()->currentIndex(), 1);
    canvas(1)->setSheetTitle(QStringLiteral("Front"));
    EXPECT_EQ(compact.picker()->itemText(1), QStringLiteral("Front"));
    EXPECT_EQ(rowNames()[1], QStringLiteral("Front"));
}

// Dropping dragged rows on a canvas list, as the drag ends over it: between rows of the same
// document the canvases move there; in another document's window they are copied in there,
// graphics and all, and the source keeps them. Each drop is one undo step.
TEST_F(CanvasesPaletteTest, DroppedRowsMoveWithinTheirDocumentAndAreCopiedIntoAnother)
{
    ASSERT_TRUE(palette && palette->listView());
    auto drop = [](PaletteNSOutlineView *target, const QMimeData &data, int beforeRow) {
        const int count = target->model()->rowCount();
        const QRect rect = target->visualRect(target->model()->index(std::min(beforeRow, count - 1), 0));
        const QPoint at = beforeRow < count ? QPoint(rect.center().x(), rect.top() + 2)
                                            : QPoint(rect.center().x(), rect.bottom() - 2);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target->viewport(), &enter);
        QDropEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target->viewport(), &event);
        settle();
        return event.isAccepted();
    };

    // "Section" dragged before "Plan".
    clickRow(2);
    std::unique_ptr<QMimeData> section(palette->listView()->dragData());
    ASSERT_TRUE(section);
    EXPECT_TRUE(drop(list(), *section, 0));
    EXPECT_EQ(rowNames(), (QStringList {QStringLiteral("Section"), QStringLiteral("Plan"), QStringLiteral("Elevation")}));
    document->undoManager()->undo();
    settle();
    EXPECT_EQ(rowNames(), (QStringList {QStringLiteral("Plan"), QStringLiteral("Elevation"), QStringLiteral("Section")}));

    // "Plan", with its square, dragged into another document's list between its two canvases.
    auto other = std::make_shared<VTTavloDocument>();
    VFWithoutUndo(other->undoManager(), [&] {
        for (const char *title : {"North", "South"})
            other->portfolio()->addModel()->setSheetTitle(QString::fromLatin1(title));
    });
    documents.addDocument(other);
    TavloWindowController *otherController = windows.showDocument(*other);
    QPointer<VTWindow> otherWindow = otherController->window();
    otherWindow->resize(1000, 700);
    otherWindow->show();
    settle();
    auto *otherPalette = otherController->paletteSidebars()->splitter()->findChild<CanvasView *>();
    ASSERT_TRUE(otherPalette && otherPalette->listView());
    clickRow(0);
    std::unique_ptr<QMimeData> plan(palette->listView()->dragData());
    ASSERT_TRUE(plan);
    EXPECT_TRUE(drop(otherPalette->listView()->outlineView(), *plan, 1));
    ASSERT_EQ(other->portfolio()->models().size(), 3u);
    const VTModel *copied = other->portfolio()->models()[1].get();
    EXPECT_EQ(copied->sheetTitle(), QStringLiteral("Plan"));
    EXPECT_EQ(copied->graphics().size(), 1u);
    EXPECT_EQ(otherController->viewModel()->currentModel(), copied);
    EXPECT_EQ(document->portfolio()->models().size(), 3u) << "the source keeps its canvases";
    other->undoManager()->undo();
    settle();
    EXPECT_EQ(other->portfolio()->models().size(), 2u);

    // A read-only document takes nothing.
    otherController->viewModel()->setReadOnly(true);
    EXPECT_FALSE(drop(otherPalette->listView()->outlineView(), *plan, 0));
    EXPECT_EQ(other->portfolio()->models().size(), 2u);
    otherWindow->close();
    settle();
}

// A symbol's master dragged off the symbols canvas onto another canvas's row moves there, and
// the copy put there stays the master of every instance: they follow its changes, also once the
// document is saved and read again.
TEST_F(CanvasesPaletteTest, AMasterMovedToAnotherCanvasKeepsItsInstances)
{
    ASSERT_TRUE(palette && palette->listView());
    TavloViewModel &viewModel = *controller->viewModel();
    VTSelection *selection = viewModel.currentSelection();
    selection->clearAndSelectGraphics(canvas(0)->graphics());
    const GraphicPtr first = ReferenceGraphics::duplicateSelectionAsReferenceGraphics(*canvas(0), *selection, QStringLiteral("Box"));
    ASSERT_TRUE(first);
    const GraphicPtr master = first->referenceGraphic();
    const GraphicPtr second = DuplicationContext(canvas(0), false).duplicateGraphics({first}).front();
    canvas(1)->addGraphic(second, canvas(1)->layerAtIndex(0));
    ASSERT_EQ(second->referenceGraphic(), master);
    VTModel *symbols = master->model();

    // The master's row of the layers list, dragged from the symbols canvas onto "Section".
    viewModel.setCurrentModel(symbols);
    settle();
    std::unique_ptr<QMimeData> drag(SidebarDragPayload::graphicsItemProvider({master}));
    ASSERT_TRUE(drag);
    const QPoint at = rowRect(2).center();
    QDragEnterEvent enter(at, Qt::MoveAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list()->viewport(), &enter);
    QDropEvent event(at, Qt::MoveAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list()->viewport(), &event);
    settle();
    ASSERT_TRUE(event.isAccepted());
    EXPECT_TRUE(symbols->graphics().empty()) << "the master moved";
    ASSERT_EQ(canvas(2)->graphics().size(), 1u);
    const GraphicPtr moved = canvas(2)->graphics().front();
    EXPECT_EQ(first->referenceGraphic(), moved);
    EXPECT_EQ(second->referenceGraphic(), moved);

    // One step back puts the master and its links back; the step again moves them once more.
    UndoManager &undo = *document->undoManager();
    ASSERT_TRUE(undo.canUndo());
    undo.undo();
    settle();
    EXPECT_EQ(symbols->graphics(), GraphicList({master}));
    EXPECT_TRUE(canvas(2)->graphics().empty());
    EXPECT_EQ(first->referenceGraphic(), master);
    EXPECT_EQ(second->referenceGraphic(), master);
    undo.redo();
    settle();
    EXPECT_EQ(canvas(2)->graphics(), GraphicList({moved}));
    EXPECT_EQ(first->referenceGraphic(), moved);
    EXPECT_EQ(second->referenceGraphic(), moved);

    const VTColor red = VTColor::srgb(1, 0, 0);
    moved->setFillStyle(moved->fillStyle()->styleWithFirstSwatchColor(red));
    EXPECT_EQ(first->fillStyle()->firstSwatchColor(), red);
    EXPECT_EQ(second->fillStyle()->firstSwatchColor(), red);

    const QString path = sandbox.path(QStringLiteral("Moved master.tavlo"));
    Error error;
    ASSERT_TRUE(document->writeSafelyToURL(path, {}, SaveOperation::Save, &error)) << error.toString().toStdString();
    VTTavloDocument reread;
    ASSERT_TRUE(reread.readFromURL(path, DocumentTypes::Tavlo, &error)) << error.toString().toStdString();
    const std::vector<VTModelPtr> &canvases = reread.portfolio()->models();
    ASSERT_EQ(canvases.size(), 3u);
    ASSERT_EQ(canvases[2]->graphics().size(), 1u);
    const GraphicPtr readMaster = canvases[2]->graphics().front();
    for (const VTModelPtr &holder : {canvases[0], canvases[1]}) {
        ASSERT_EQ(holder->graphics().size(), 1u);
        EXPECT_EQ(holder->graphics().front()->referenceGraphic(), readMaster) << holder->sheetTitle().toStdString();
    }
    readMaster->setFillStyle(readMaster->fillStyle()->styleWithFirstSwatchColor(VTColor::srgb(0, 0, 1)));
    EXPECT_EQ(canvases[1]->graphics().front()->fillStyle()->firstSwatchColor(), VTColor::srgb(0, 0, 1));
}

// With the keyboard in the list, Duplicate duplicates the selected canvases and Paste puts copied
// canvases after the selected one; the canvas's graphics stay as they are.
TEST_F(CanvasesPaletteTest, DuplicateAndPasteInTheListActOnTheSelectedCanvases)
{
    ASSERT_TRUE(palette && palette->listView());
    TavloViewModel &viewModel = *controller->viewModel();
    viewModel.currentSelection()->selectGraphics(canvas(0)->graphics());
    clickRowTakingKeys(0);
    ASSERT_TRUE(list()->hasFocus());
    ASSERT_TRUE(router.validate(CommandIds::Duplicate).enabled);
    ASSERT_TRUE(router.perform(CommandIds::Duplicate));
    settle();
    ASSERT_EQ(document->portfolio()->models().size(), 4u);
    EXPECT_EQ(rowNames().size(), 4);
    EXPECT_EQ(canvas(0)->graphics().size(), 1u) << "no graphic was duplicated";
    EXPECT_EQ(canvas(1)->graphics().size(), 1u) << "the duplicate stands after its canvas";
    EXPECT_EQ(viewModel.currentModel(), canvas(1)) << "the duplicate of the canvas shown is shown";
    document->undoManager()->undo();
    settle();
    ASSERT_EQ(document->portfolio()->models().size(), 3u);

    // "Section" copied, then pasted with "Plan" selected: it lands after "Plan".
    clickRowTakingKeys(2);
    ASSERT_TRUE(router.perform(CommandIds::Copy));
    clickRowTakingKeys(0);
    ASSERT_TRUE(list()->hasFocus());
    ASSERT_TRUE(router.validate(CommandIds::Paste).enabled);
    ASSERT_TRUE(router.perform(CommandIds::Paste));
    settle();
    ASSERT_EQ(document->portfolio()->models().size(), 4u);
    EXPECT_TRUE(canvas(1)->sheetTitle().startsWith(QStringLiteral("Section"))) << canvas(1)->sheetTitle().toStdString();
    EXPECT_EQ(canvas(0)->graphics().size(), 1u) << "nothing pasted onto the canvas shown";
    EXPECT_EQ(canvas(0)->layers().size(), 1u);
    document->undoManager()->undo();
    settle();
    EXPECT_EQ(document->portfolio()->models().size(), 3u) << "one step";

    // Copied graphics are no canvases: the list's Paste is off and lands nothing on the canvas.
    viewModel.currentSelection()->selectGraphics(canvas(0)->graphics());
    controller->tavloView()->setFocus();
    settle();
    ASSERT_TRUE(router.perform(CommandIds::Copy));
    ASSERT_TRUE(router.validate(CommandIds::Paste).enabled) << "the canvas takes the graphics";
    clickRowTakingKeys(0);
    ASSERT_TRUE(list()->hasFocus());
    EXPECT_FALSE(router.validate(CommandIds::Paste).enabled);
    router.perform(CommandIds::Paste);
    settle();
    EXPECT_EQ(canvas(0)->graphics().size(), 1u);
    EXPECT_EQ(document->portfolio()->models().size(), 3u);
    EXPECT_FALSE(document->undoManager()->canUndo());

    // A read-only document duplicates nothing.
    viewModel.setReadOnly(true);
    settle();
    EXPECT_FALSE(router.validate(CommandIds::Duplicate).enabled);
    viewModel.setReadOnly(false);
}

TEST_F(CanvasesPaletteTest, RowsFollowTheCanvasUnitsAndTheMenuOpensCanvasInspectors)
{
    ASSERT_TRUE(palette && palette->listView());
    auto *info = rowView(0)->findChild<CanvasInfo *>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pageSizeText(), canvas(0)->pageCountString());
    const QString inches = info->dimensionsText();
    EXPECT_TRUE(inches.contains(QStringLiteral(" x "))) << inches.toStdString();

    // The canvas's units change: its row says so at once.
    canvas(0)->displayScale()->setDisplay(1, DistanceUnit::Centimeters, 1, DistanceUnit::Centimeters);
    EXPECT_NE(info->dimensionsText(), inches);
    EXPECT_EQ(info->dimensionsText(), CanvasInfo::dimensionsText(*canvas(0), *canvas(0)->displayScale()));

    // The preferences switch either line off.
    VFPreference::preferenceForKey(QString::fromLatin1(CanvasInfo::ShowDimensionsKey), true)->setBoolValue(false);
    EXPECT_TRUE(info->dimensionsText().isEmpty());
    EXPECT_FALSE(info->pageSizeText().isEmpty());
    VFPreference::preferenceForKey(QString::fromLatin1(CanvasInfo::ShowDimensionsKey), true)->setBoolValue(true);

    // The bar's menu lists the nine canvas inspectors; choosing one opens it in a popover.
    auto *menuButton = palette->findChild<CanvasPaletteMenu *>();
    ASSERT_TRUE(menuButton && menuButton->menu());
    const QList<QAction *> items = menuButton->menu()->actions();
    ASSERT_EQ(items.size(), 9);
    EXPECT_EQ(items[3]->text(), PaletteTypes::title(PaletteType::canvasSize));
    const int before = int(PalettePopovers::openPopovers().size());
    items[3]->trigger();
    settle();
    const QList<QWidget *> popovers = PalettePopovers::openPopovers();
    ASSERT_EQ(int(popovers.size()), before + 1);
    EXPECT_EQ(popovers.last()->property("paletteType").toString(), QStringLiteral("canvasSize"));
    popovers.last()->close();
    menuButton->displayPopover(QStringLiteral("noSuchPalette"));
    EXPECT_EQ(int(PalettePopovers::openPopovers().size()), before);
}

// A right-click on a row and Inspect > Grid: the canvas's grid inspector opens beside that row,
// on its right edge, and the row becomes the one selected.
TEST_F(CanvasesPaletteTest, InspectFromARowsMenuOpensBesideTheRow)
{
    ASSERT_TRUE(palette && palette->listView());
    list()->installVisibleRowViews();
    const int before = int(PalettePopovers::openPopovers().size());
    QString missing;
    QTimer::singleShot(100, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QAction *grid = nullptr;
        for (QAction *item : menu ? menu->actions() : QList<QAction *>())
            if (item->text() == QStringLiteral("Inspect") && item->menu())
                for (QAction *inner : item->menu()->actions())
                    if (inner->text() == QStringLiteral("Grid"))
                        grid = inner;
        if (!grid) {
            missing = QStringLiteral("no Inspect > Grid");
            if (menu)
                menu->close();
            return;
        }
        menu->close();
        grid->trigger();
    });
    const QRect row = rowRect(1);
    QContextMenuEvent click(QContextMenuEvent::Mouse, row.center(), list()->viewport()->mapToGlobal(row.center()));
    QApplication::sendEvent(list()->viewport(), &click);
    settle();
    ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();

    const QList<QWidget *> popovers = PalettePopovers::openPopovers();
    ASSERT_EQ(int(popovers.size()), before + 1);
    QWidget *popover = popovers.last();
    EXPECT_EQ(popover->property("paletteType").toString(), QStringLiteral("grid"));
    EXPECT_EQ(selectedRows(), std::vector<int> {1});
    EXPECT_EQ(controller->viewModel()->currentModel(), canvas(1));
    const QPoint rowRight = list()->viewport()->mapToGlobal(QPoint(list()->viewport()->width(), row.center().y()));
    const QPoint at = popover->mapToGlobal(QPoint(0, 0));
    EXPECT_GE(at.x(), rowRight.x() - 1) << "at the right edge of the row";
    EXPECT_LE(at.x(), rowRight.x() + 4) << "at the right edge of the row";
    const QRect rowOnScreen(list()->viewport()->mapToGlobal(row.topLeft()), row.size());
    EXPECT_TRUE(at.y() >= rowOnScreen.top() && at.y() <= rowOnScreen.bottom())
        << "level with the row: " << at.y() << " for a row at " << rowOnScreen.top() << ".." << rowOnScreen.bottom();
    popover->close();
    settle();
}

TEST_F(CanvasesPaletteTest, PasteIsTheWindowsUnlessTheFocusedPaletteTakesPastes)
{
    ASSERT_TRUE(palette && palette->listView());
    // Only a picture on the clipboard: the canvas pastes it, plainly or as an outline.
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);
    PaletteFocusState state;
    auto *refuser = new PaletteFocusView(
        new QWidget, state, [](PaletteNSViewAction) {}, [](PaletteNSViewAction) { return false; });
    refuser->setParent(controller->paletteSidebars()->sidebarColumns(true).first());
    refuser->show();
    refuser->setFocus();
    settle();
    ASSERT_TRUE(refuser->hasFocus());
    const bool canvasPastes = router.validate(EditingCommandIds::Paste).enabled;
    EXPECT_TRUE(canvasPastes) << "the view takes no pastes: the window's paste answers";
    EXPECT_TRUE(router.validate(EditingCommandIds::PasteAsOutline).enabled) << "an outline paste takes a picture too";
    delete refuser;

    // The canvas list answers Paste itself and takes only canvases.
    clickRowTakingKeys(0);
    ASSERT_TRUE(list()->hasFocus());
    EXPECT_FALSE(router.validate(EditingCommandIds::Paste).enabled);

    // A palette view that takes pastes turns Paste into a paste as an outline, whatever the
    // clipboard holds: a picture, graphics (which stay where they were copied from, where a
    // plain Paste would step them down and to the right), or text (one graphic a line).
    auto *canvasView = qobject_cast<GraphicView *>(controller->tavloView());
    ASSERT_TRUE(canvasView);
    ASSERT_EQ(canvasView->graphModel(), canvas(0));
    const GraphicPtr shape = canvas(0)->graphics().front();
    auto *taker = new PaletteFocusView(
        new QWidget, state, [](PaletteNSViewAction) {}, [](PaletteNSViewAction action) {
            return action == PaletteNSViewAction::Paste;
        });
    taker->setParent(controller->paletteSidebars()->sidebarColumns(true).first());
    taker->show();
    struct Case
    {
        const char *what;
        std::function<void()> fill;
        size_t added;
        std::optional<QRectF> at;
    };
    const Case cases[] = {
        {"a picture", [&] { QGuiApplication::clipboard()->setImage(picture); }, 1, std::nullopt},
        {"graphics copied on the canvas",
         [&] {
             canvasView->setFocus();
             canvasView->selection()->clearAndSelectGraphic(shape);
             ASSERT_TRUE(router.perform(EditingCommandIds::Copy));
         },
         1, shape->geometricBounds()},
        {"two lines of text", [] { QGuiApplication::clipboard()->setText(QStringLiteral("North\nSouth")); }, 2,
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.fill();
        taker->setFocus();
        settle();
        ASSERT_TRUE(taker->hasFocus());
        const size_t before = canvas(0)->graphics().size();
        ASSERT_TRUE(router.validate(EditingCommandIds::Paste).enabled);
        ASSERT_TRUE(router.perform(EditingCommandIds::Paste));
        settle();
        EXPECT_EQ(canvas(0)->graphics().size(), before + c.added);
        const GraphicList pasted = canvasView->selection()->selectedGraphics();
        ASSERT_EQ(pasted.size(), c.added);
        if (c.at) {
            EXPECT_EQ(pasted.front()->geometricBounds(), *c.at) << "pasted in place, not cascaded";
        }
    }
    delete taker;
}

} // namespace

namespace {

TEST_F(CanvasesPaletteTest, EachRowShowsItsCanvasIconWhichFollowsTheCanvasOnceChangesSettle)
{
    ASSERT_TRUE(palette && palette->listView());
    auto iconOf = [this](int row) {
        auto *label = rowView(row)->findChild<QLabel *>(QStringLiteral("canvasIcon"));
        return label ? label->pixmap().toImage() : QImage();
    };
    // The pictures are drawn off the main thread and arrive a little later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !iconOf(0).isNull() && !iconOf(1).isNull(); }, 5000));
    const QImage drawn = iconOf(0);
    EXPECT_LE(drawn.width(), PaletteCanvasOutlineRow::canvasThumbnailSize() * drawn.devicePixelRatio());
    const QImage empty = iconOf(1);
    EXPECT_NE(drawn, empty) << "the canvas with a shape looks different from an empty one";

    // Many changes in a row: one new picture once they settle, of the changed canvas only.
    CanvasIcon *first = palette->listView()->iconOf(*canvas(0));
    CanvasIcon *second = palette->listView()->iconOf(*canvas(1));
    ASSERT_TRUE(first && second);
    const int firstRenders = first->rendersStarted();
    const int before = second->rendersStarted();
    for (int step = 0; step < 5; ++step)
        VFWithoutUndo(document->undoManager(),
                      [&] { canvas(1)->addGraphic(ShapedGraphic::make(QRectF(10 + 20 * step, 10, 15, 15))); });
    EXPECT_EQ(second->rendersStarted(), before) << "nothing is drawn while the changes go on";
    EXPECT_TRUE(QTest::qWaitFor([&] { return second->rendersStarted() > before && iconOf(1) != empty; }, 5000));
    EXPECT_EQ(second->rendersStarted(), before + 1);
    EXPECT_NE(iconOf(1), empty) << "the row shows the new picture";
    EXPECT_EQ(first->rendersStarted(), firstRenders);
    EXPECT_EQ(iconOf(0), drawn);
}

// A run of arrow-key nudges holds the moved canvas's picture back, however long it goes on,
// and once the run ends the row shows the canvas as a fresh picture of it does.
TEST_F(CanvasesPaletteTest, ARunOfNudgesHoldsTheCanvasIconBackUntilItEndsAndItThenShowsTheMovedShape)
{
    ASSERT_TRUE(palette && palette->listView());
    auto *view = qobject_cast<GraphicView *>(controller->tavloView());
    ASSERT_TRUE(view && view->graphModel() == canvas(0));
    CanvasIcon *icon = palette->listView()->iconOf(*canvas(0));
    ASSERT_TRUE(icon);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !icon->icon().isNull(); }, 5000));
    QTest::qWait(2 * CanvasIcon::BatchMilliseconds);
    const QImage before = icon->icon();
    const int renders = icon->rendersStarted();

    view->selection()->clearAndSelectGraphics(canvas(0)->graphics());
    view->setFocus();
    // Longer than a batch between presses, and the run longer than a second.
    for (int press = 0; press < 6; ++press) {
        QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
        QTest::qWait(CanvasIcon::BatchMilliseconds + 50);
    }
    ASSERT_TRUE(view->nudgeRun().isRunning());
    EXPECT_EQ(icon->rendersStarted(), renders) << "no picture while the run goes on";

    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->nudgeRun().isRunning() && icon->rendersStarted() == renders + 1; },
                                NudgeRun::RunMilliseconds + 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return icon->icon() != before; }, 5000)) << "the picture follows the moved shape";
    CanvasIcon fresh(canvas(0)->shared_from_this(), icon->size());
    fresh.requestIcon(PaletteConstants::shared().controlSize.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fresh.icon().isNull(); }, 5000));
    EXPECT_EQ(icon->icon(), fresh.icon());
    QTest::qWait(2 * CanvasIcon::BatchMilliseconds);
    EXPECT_EQ(icon->rendersStarted(), renders + 1) << "the held-back changes make one picture";
}

// The list as it reads in the light and the dark palette, with thumbnails, without them and
// in its compact form; the pictures are kept beside the tests. The selected row's texts stand
// out from the selection's colour.
TEST_F(CanvasesPaletteTest, TheListReadsInLightAndDark)
{
    ASSERT_TRUE(palette && palette->listView());
    clickRow(0);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto *label = rowView(0)->findChild<QLabel *>(QStringLiteral("canvasIcon"));
        return label && !label->pixmap().isNull();
    }, 5000));
    VFPreference *thumbnails = VFPreference::preferenceForKey(CanvasViewDisplayThumbnailsPreference, true);
    // As the list's menu switches them.
    const auto showThumbnails = [&](bool on) {
        if (thumbnails->boolValue() == on)
            return;
        QMenu menu;
        list()->buildContextMenu(menu, QModelIndex());
        for (QAction *action : menu.actions())
            if (action->text() == QLatin1String("Show Canvas Thumbnails"))
                action->trigger();
        settle();
    };
    const QPalette light = QApplication::palette();
    const auto shoot = [&](const char *name) {
        settle();
        TestPictures::save(palette->grab(), QStringLiteral("canvas-list-%1.png").arg(QLatin1String(name)));
    };
    // The lightness of the selected row's texts against its background.
    const auto selectedTextsStandOut = [&] {
        const QColor background = list()->palette().color(QPalette::Highlight);
        for (QLabel *label : rowView(0)->findChildren<QLabel *>()) {
            if (label->objectName() == QLatin1String("canvasIcon") || label->text().isEmpty())
                continue;
            const QColor text = label->palette().color(label->foregroundRole());
            EXPECT_GT(std::abs(text.lightnessF() - background.lightnessF()), 0.3) << label->text().toStdString();
        }
    };
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? PaletteColors::darkPalette() : light);
        settle();
        const char *suffix = dark ? "dark" : "light";
        showThumbnails(true);
        shoot(dark ? "thumbnails-dark" : "thumbnails-light");
        selectedTextsStandOut();
        showThumbnails(false);
        shoot(dark ? "plain-dark" : "plain-light");
        selectedTextsStandOut();
        PaletteEnvironment environment;
        environment.viewModel = controller->viewModel().get();
        CanvasView compact(DisplayMode::medium, environment);
        compact.resize(260, compact.sizeHint().height());
        compact.show();
        settle();
        TestPictures::save(compact.grab(), QStringLiteral("canvas-list-compact-%1.png").arg(QLatin1String(suffix)));
    }
    showThumbnails(true);
    EXPECT_TRUE(thumbnails->boolValue());
    QApplication::setPalette(light);
}

// While canvas rows are dragged over the list, it marks where they would go; pictures in both
// palettes are kept beside the tests.
TEST_F(CanvasesPaletteTest, TheListMarksWhereADropWouldLand)
{
    ASSERT_TRUE(palette && palette->listView());
    clickRow(2);
    std::unique_ptr<QMimeData> section(palette->listView()->dragData());
    ASSERT_TRUE(section);
    const QPalette light = QApplication::palette();
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? PaletteColors::darkPalette() : light);
        settle();
        const QRect first = list()->visualRect(list()->model()->index(0, 0));
        const QRect second = list()->visualRect(list()->model()->index(1, 0));
        const QString suffix = QLatin1String(dark ? "dark" : "light");
        pictureOfDragOver(*list(), *palette, *section, QPoint(first.center().x(), first.bottom() - 1))
            .save(QStringLiteral(VT_BINARY_DIR "/tests/canvas-list-drop-between-rows-%1.png").arg(suffix));
        pictureOfDragOver(*list(), *palette, *section, second.center())
            .save(QStringLiteral(VT_BINARY_DIR "/tests/canvas-list-drop-on-row-%1.png").arg(suffix));
    }
    QApplication::setPalette(light);
}

} // namespace
