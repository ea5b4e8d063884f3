// A read-only document in its real window, driven as a person would change it: the layers
// list's eye, padlock and names, an inspector field, a drop, the canvas, the selection bar,
// paste, the page setup and a script. Nothing changes: the file on disk keeps its bytes, the
// document what it had, and every refusal shows (the control is inert and says why, or the
// window says it). The same runs again on an X server (Xvfb), and on a writable copy, where each
// path changes the document.

#include "support/InspectorWindowFixture.h"
#include "support/ScriptWindowFixture.h"

#include <VantaTavlo/Editing/EditingCommandIds.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Scripting/ScriptEngine.h>
#include <VantaTavlo/Window/PageLayoutPanel.h>
#include <VantaTavlo/Window/PaletteSidebars.h>
#include <VantaTavlo/Window/ReadOnlyRefusalNotice.h>
#include <VantaTavlo/Window/WindowCommandIds.h>

#include <TavloUI/CanvasPalette/CanvasListView.h>
#include <TavloUI/CanvasPalette/CanvasView.h>
#include <TavloUI/SelectionHud/HUDControls.h>
#include <TavloUI/SelectionHud/SelectionHUDView.h>
#include <TavloUI/Sidebar/GraphicRowControls.h>
#include <TavloUI/Sidebar/LayerView.h>
#include <TavloUI/Sidebar/LayersOutlineCoordinator.h>
#include <TavloUI/Sidebar/PaletteNSOutlineView.h>
#include <TavloUI/Sidebar/PaletteOutlineRows.h>

#include <TavloShapes/Model/ReadOnlyRule.h>
#include <TavloShapes/Model/VTLayer.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QStandardPaths>
#include <QtGui/QDropEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <cstdlib>
#include <functional>

namespace {

// Set in the run of this program under Xvfb.
constexpr const char *XvfbChild = "VT_READ_ONLY_WINDOW_XVFB_CHILD";

// An unreadable file gives the same empty result as an empty one. SetUp therefore asserts that the
// first reading is not empty, or two failed readings would later compare as equal.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The inspector window's document, saved read-only: the wide shape is hidden, the narrow one
// locked, and a second layer "Paper" lies under "Ink".
class ReadOnlyDocumentWindowTest : public InspectorWindowFixture
{
protected:
    // SetUp calls this while it makes the document to be saved, so everything set here reaches the
    // test through the file.
    void fillCanvas(VTModel &canvas) override
    {
        InspectorWindowFixture::fillCanvas(canvas);
        canvas.layerAtIndex(0)->setName(QStringLiteral("Ink"));
        canvas.addLayerAtIndex(1)->setName(QStringLiteral("Paper"));
        // The width tells the shapes apart: the one 200 wide is hidden and any other is locked.
        // This has to run before the 120 wide shape is added, which would otherwise be locked as
        // well.
        for (const GraphicPtr &graphic : canvas.layerAtIndex(0)->graphics())
            (graphic->geometricBounds().width() == 200 ? graphic->setIsVisible(false) : graphic->setIsLocked(true));
        // One shape neither hidden nor locked: only the document's rule keeps it.
        canvas.addGraphic(ShapedGraphic::make(QRectF(120, 320, 120, 60)), canvas.layerAtIndex(0));
    }

    // Does not call the base class's SetUp. It saves a document, opens it again from the file and
    // shows it in a window, because the read-only state has to come from the file as it would for
    // a person. The shapes, the layers list and the snapshot are gathered last, once the window
    // has settled.
    void SetUp() override
    {
        ColorList::resetRegistryForTesting(colorLists.path());
        ColorInspectorViewModel::forgetFavoritesForTesting();
        path = sandbox.path(QStringLiteral("ReadOnly.tavlo"));
        {
            auto made = AppTestSupport::newDocument([this](VTPortfolio &portfolio) { fillCanvas(*portfolio.addModel()); });
            // The flag is set before saving so that it is written with the document. The check
            // after opening confirms that it came back. Saving under a path works for a read-only
            // document, whereas saving in place is refused.
            made->setReadOnly(readOnly);
            Error error;
            ASSERT_TRUE(documents.saveDocumentAs(*made, path, DocumentTypes::Tavlo, &error));
        }
        // The file's bytes are kept from before it is opened, so a write made by merely opening or
        // showing the document would be noticed too.
        saved = bytesOf(path);
        ASSERT_FALSE(saved.isEmpty());
        Error error;
        document = documents.openDocument(path, true, &error);
        ASSERT_TRUE(document) << error.toString().toStdString();
        ASSERT_EQ(document->readOnly(), readOnly);
        controller = AppTestSupport::showWindowOf(windows, *document, windowSize());
        view = qobject_cast<GraphicView *>(controller->tavloView());
        ASSERT_TRUE(view);
        settle();
        canvas = view->graphModel();
        window = controller->viewModel();
        ASSERT_EQ(window->readOnly(), readOnly);
        // The shapes are looked up by width in the opened document, since those made in fillCanvas
        // belong to the one that was saved: 200 is the hidden shape, 50 the locked one and 120 the
        // free one.
        wide = findShape(200);
        narrow = findShape(50);
        open = findShape(120);
        ASSERT_TRUE(wide && narrow && open);
        content = palette(PaletteType::layers, DisplayMode::full);
        content->resize(360, 600);
        layers = qobject_cast<LayerView *>(content.get());
        ASSERT_TRUE(layers);
        // Row widgets are looked up by controlsOf and rename, so the rows have to be expanded and
        // their views installed first.
        layers->outline()->expandAll();
        layers->outline()->installVisibleRowViews();
        settle();
        // Taken after the window and the layers list are up, this is the state the read-only tests
        // compare with.
        opened = held();
        // Expecting zero also proves that the window has a notice at all, since noticesShown gives
        // -1 without one.
        EXPECT_EQ(noticesShown(), 0) << "opening the window changes nothing";
    }

    void TearDown() override
    {
        // The layers list is owned by the test and shows the document's layers, so it goes before
        // the base class takes down the rest. `layers` points into it and must not be used
        // afterwards.
        content.reset();
        InspectorWindowFixture::TearDown();
    }

    PaletteOutlineViewCoordinator *tree() const { return layers->coordinator(); }
    // Indexes are asked for anew on each call, because a QModelIndex is good only until the model
    // changes, and the editing paths change it.
    QModelIndex ink() const { return tree()->indexOfLayer(canvas->layerAtIndex(0)); }
    QModelIndex paper() const { return tree()->indexOfLayer(canvas->layerAtIndex(1)); }
    // Searches only the rows under "Ink". A graphic that has moved to "Paper" or was deleted gives
    // an invalid index.
    QModelIndex rowOf(const GraphicPtr &graphic) const
    {
        for (int row = 0; row < tree()->rowCount(ink()); ++row)
            if (tree()->graphicAt(tree()->index(row, 0, ink())) == graphic)
                return tree()->index(row, 0, ink());
        return {};
    }
    // Gives null when the row has no widget at the moment, so callers assert on the result before
    // using it.
    GraphicRowControls *controlsOf(const GraphicPtr &graphic) const
    {
        QWidget *row = layers->outline()->rowView(rowOf(graphic));
        return row ? row->findChild<GraphicRowControls *>() : nullptr;
    }
    /// Double-clicks the name of the row at `index` through the list's window, types and presses Return.
    void rename(const QModelIndex &index, const QString &text)
    {
        // The row is selected and its view installed before the name field is looked up.
        layers->outline()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        layers->outline()->installVisibleRowViews();
        settle();
        QWidget *row = layers->outline()->rowView(index);
        ASSERT_TRUE(row);
        auto *name = row->findChild<QLineEdit *>();
        ASSERT_TRUE(name);
        if (readOnly) {
            EXPECT_FALSE(name->isEnabled()) << "the name shows it takes no edit";
            EXPECT_TRUE(name->isReadOnly());
        }
        // The clicks go to the list's window at the field's position, not to the field itself, so
        // Qt finds the receiver as it does for a real mouse. An inert field is thus tested where a
        // person would click.
        const QPoint onName = name->mapTo(content.get(), name->rect().center());
        QTest::mouseDClick(content->windowHandle(), Qt::LeftButton, {}, onName);
        QTest::mouseClick(content->windowHandle(), Qt::LeftButton, Qt::AltModifier, onName);
        settle();
        // The keys go straight to the field whether or not the clicks began an edit, so a
        // read-only name has to withstand the typing as well.
        QTest::keyClicks(name, text);
        QTest::keyClick(name, Qt::Key_Return);
        settle();
    }
    /// What the document holds: its saved form, less the layer chosen as the active one (a
    /// click on a layer row chooses it; choosing is no edit, and the file is not saved again).
    PlistDictionary held() const
    {
        // Works on a copy of the snapshot: each sheet loses its active layer, and the new list
        // replaces the old one under the same key. Anything else removed here would go unnoticed
        // by every test that compares states.
        PlistDictionary all = document->contentSnapshot();
        PlistArray sheets;
        for (const Plist &sheet : all.arrayValue(QStringLiteral("Sheets"))) {
            PlistDictionary kept = sheet.toDictionary();
            kept.remove(QStringLiteral("ActiveLayerIndex"));
            sheets.push_back(kept);
        }
        all.insert(QStringLiteral("Sheets"), sheets);
        return all;
    }
    /// A mouse event of the left button at `canvasPoint` on the canvas view, the button held
    /// while it moves.
    void mouse(QEvent::Type type, const QPointF &canvasPoint)
    {
        const QPointF local = view->documentToView(canvasPoint);
        // Follows Qt's convention for mouse events: a release no longer lists its button among
        // those held, and a move names no button of its own but still lists the left one as held.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, view->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          held, {});
        QApplication::sendEvent(view, &event);
    }
    // Gives -1 when the window has no notice, so that a missing notice is not taken for one that
    // was never shown.
    int noticesShown() const
    {
        const ReadOnlyRefusalNotice *notice = ReadOnlyRefusalNotice::of(controller->window());
        return notice ? notice->timesShown() : -1;
    }

    QString path;
    QByteArray saved;
    PlistDictionary opened;
    struct EditingPath
    {
        const char *name;
        // Returns nothing, so a path can use fatal assertions. Such a failure ends that path only,
        // and the loop in the test goes on with the next one.
        std::function<void()> drive;
    };
    /// Every way a person edits the document here; in the read-only document each checks too
    /// that its refusal shows.
    std::vector<EditingPath> editingPaths();

    /// Whether the document is saved and opened read-only (a writable copy shows that each
    /// path edits something).
    bool readOnly = true;
    // Owned here and not by the document's window, which is why TearDown has to release it.
    std::unique_ptr<QWidget> content;
    LayerView *layers = nullptr;
    GraphicPtr open;
};

// The functions run after this method has returned. They capture by reference, which is sound
// because they use only the fixture's members; a local variable of this method used in one of them
// would be gone by then. Each looks up its widgets when it runs, as rows may have been rebuilt
// since the list was made.
std::vector<ReadOnlyDocumentWindowTest::EditingPath> ReadOnlyDocumentWindowTest::editingPaths()
{
    return {
        {"eye of the hidden graphic's row", [&] {
             GraphicRowControls *controls = controlsOf(wide);
             ASSERT_TRUE(controls);
             ASSERT_TRUE(controls->eyeButton()->isVisible()) << "a hidden graphic's row shows its eye";
             if (readOnly) {
                 EXPECT_FALSE(controls->eyeButton()->isEnabled());
                 EXPECT_EQ(controls->eyeButton()->toolTip(), ReadOnlyRule::refusalMessage());
             }
             // The click is sent even when the button is disabled, so the test covers the attempt
             // and not just the look of the button.
             QTest::mouseClick(controls->eyeButton(), Qt::LeftButton);
         }},
        {"padlock of the locked graphic's row", [&] {
             GraphicRowControls *controls = controlsOf(narrow);
             ASSERT_TRUE(controls);
             ASSERT_TRUE(controls->lockButton()->isVisible()) << "a locked graphic's row shows its padlock";
             if (readOnly) {
                 EXPECT_FALSE(controls->lockButton()->isEnabled());
                 EXPECT_EQ(controls->lockButton()->toolTip(), ReadOnlyRule::refusalMessage());
             }
             QTest::mouseClick(controls->lockButton(), Qt::LeftButton);
         }},
        {"graphic renamed in its row", [&] { rename(rowOf(narrow), QStringLiteral("Renamed")); }},
        {"layer renamed in its row", [&] { rename(paper(), QStringLiteral("Renamed")); }},
        {"graphic row dropped on the other layer", [&] {
             // The data comes from the tree itself, as in a real drag of that row, and has to
             // outlive both events, which only point to it.
             std::unique_ptr<QMimeData> data(tree()->mimeData({rowOf(narrow)}));
             ASSERT_TRUE(data);
             QWidget *viewport = layers->outline()->viewport();
             const QPoint point = layers->outline()->visualRect(paper()).center();
             QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(viewport, &enter);
             QDropEvent drop(point, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
             // The drop offers both copy and move, so the move is chosen explicitly: the row is to
             // change its layer, not to be doubled.
             drop.setDropAction(Qt::MoveAction);
             QApplication::sendEvent(viewport, &drop);
             // A QDropEvent starts out ignored, so it counts as accepted only when the list took
             // it. That has to be the case exactly when the document is writable.
             EXPECT_NE(drop.isAccepted(), readOnly);
         }},
        {"geometry inspector's width", [&] {
             // The inspector shows the selection, so the shape is selected first. It is 120 wide,
             // so typing 150 is a real change in the writable copy.
             select({open});
             auto geometry = palette(PaletteType::geometry, DisplayMode::full);
             auto *width = geometry->findChild<QWidget *>(QStringLiteral("geometryWidthField"));
             ASSERT_TRUE(width);
             EXPECT_NE(width->isEnabled(), readOnly) << "the inspector shows whether it takes an edit";
             type(*geometry, "geometryWidthField", QStringLiteral("150 pt"));
         }},
        {"shape dragged on the canvas", [&] {
             select({});
             const QPointF from = open->geometricBounds().center();
             // The first point is the press and the others are moves. From the centre of the shape
             // at (180, 350) the pointer goes to (200, 365) and (220, 380), where the button is
             // released.
             for (const QPointF &at : {from, from + QPointF(20, 15), from + QPointF(40, 30)})
                 mouse(at == from ? QEvent::MouseButtonPress : QEvent::MouseMove, at);
             mouse(QEvent::MouseButtonRelease, from + QPointF(40, 30));
         }},
        {"text typed into a shape on the canvas", [&] {
             select({});
             controller->window()->activateWindow();
             view->setFocus();
             settle();
             const QPointF at = open->geometricBounds().center();
             mouse(QEvent::MouseButtonPress, at);
             mouse(QEvent::MouseButtonRelease, at);
             // Qt reports a double click as press, release, double click, release, and the four
             // events are sent in that order.
             mouse(QEvent::MouseButtonDblClick, at);
             mouse(QEvent::MouseButtonRelease, at);
             settle();
             // If the double click opened a text editor, it has the focus and gets the keys.
             // Otherwise they go to the canvas view, which has to leave the document alone too.
             QWidget *typing = QApplication::focusWidget() ? QApplication::focusWidget() : view;
             QTest::keyClicks(typing, QStringLiteral("typed"));
             if (readOnly) {
                 EXPECT_EQ(held(), opened) << "not even while the typing lasts";
             }
             // The writable run compares the document after this key, so the typed text has to
             // outlast the end of the typing.
             QTest::keyClick(typing, Qt::Key_Escape);
         }},
        {"arrow key and Delete on the canvas", [&] {
             select({open});
             controller->window()->activateWindow();
             view->setFocus();
             settle();
             QTest::keyClick(view, Qt::Key_Right);
             QTest::keyClick(view, Qt::Key_Delete);
             // A deleted shape no longer has a model. In the writable copy the test then undoes
             // the deletion, and later paths need the same shape object back in its layer.
             EXPECT_EQ(bool(open->model()), readOnly) << "the shape is still there only in the read-only document";
         }},
        {"canvas renamed in the canvas list", [&] {
             auto *canvases = controller->paletteSidebars()->splitter()->findChild<CanvasView *>();
             ASSERT_TRUE(canvases && canvases->listView());
             PaletteNSOutlineView *list = canvases->listView()->outlineView();
             list->installVisibleRowViews();
             QWidget *row = canvases->listView()->rowView(0);
             ASSERT_TRUE(row);
             auto *name = row->findChild<QLineEdit *>();
             ASSERT_TRUE(name);
             const QPoint onName = name->mapTo(list->viewport(), name->rect().center());
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onName);
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, onName);
             settle();
             // The focus is asked for again before each key, since the edit may take place in
             // another widget than the row's own field. The field is used when nothing has the
             // focus.
             QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : name, QStringLiteral("Renamed"));
             QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : name, Qt::Key_Return);
         }},
        {"graphic row dropped on the canvas row", [&] {
             auto *canvases = controller->paletteSidebars()->splitter()->findChild<CanvasView *>();
             ASSERT_TRUE(canvases && canvases->listView());
             PaletteNSOutlineView *list = canvases->listView()->outlineView();
             std::unique_ptr<QMimeData> data(tree()->mimeData({rowOf(open)}));
             ASSERT_TRUE(data);
             const QPoint point = list->visualRect(list->model()->index(0, 0)).center();
             QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(list->viewport(), &enter);
             QDropEvent drop(point, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
             // Here the copy is chosen, so a writable canvas gains a graphic and the dragged one
             // stays where it was.
             drop.setDropAction(Qt::CopyAction);
             QApplication::sendEvent(list->viewport(), &drop);
             EXPECT_NE(drop.isAccepted(), readOnly);
         }},
        {"selection bar's unlock button", [&] {
             // The locked shape is selected because the bar's unlock button is what this path
             // needs.
             select({narrow});
             auto *hud = controller->window()->findChild<SelectionHUDView *>();
             ASSERT_TRUE(hud);
             auto *unlock = qobject_cast<HUDButton *>(hud->control(PaletteType::unlock));
             ASSERT_TRUE(unlock);
             if (readOnly) {
                 EXPECT_FALSE(unlock->isEnabled());
                 EXPECT_EQ(unlock->toolTip(), ReadOnlyRule::refusalMessage());
             }
             QTest::mouseClick(unlock, Qt::LeftButton);
         }},
        {"paste of a copied shape", [&] {
             select({wide});
             view->setFocus();
             // Copying comes first so that there is something to paste. Paste being disabled is
             // then due to the document's rule and not to an empty clipboard.
             delegate.router().perform(EditingCommandIds::Copy);
             EXPECT_NE(delegate.router().validate(EditingCommandIds::Paste).enabled, readOnly) << "Paste shows whether it takes the shape";
             // Performed even where validation has just said no, so that the command itself has to
             // refuse and not only its menu item.
             delegate.router().perform(EditingCommandIds::Paste);
         }},
        {"page setup", [&] {
             const int before = noticesShown();
             controller->window()->activateWindow();
             view->setFocus();
             settle();
             // The panel opens for a read-only document as well. The refusal comes when OK is
             // pressed, which is why the notices are counted from before.
             ASSERT_TRUE(delegate.router().validate(WindowCommandIds::RunPageLayout).enabled) << "the page setup can be read";
             delegate.router().perform(WindowCommandIds::RunPageLayout);
             settle();
             auto *panel = controller->window()->findChild<PageLayoutPanel *>();
             ASSERT_TRUE(panel && panel->isVisible());
             auto *left = panel->findChild<QDoubleSpinBox *>(QStringLiteral("leftMargin"));
             ASSERT_TRUE(left);
             // The margin has to differ from its present value, or OK would have nothing to change
             // in the writable copy.
             left->setValue(left->value() + 20);
             QTest::mouseClick(panel->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
             settle();
             if (readOnly) {
                 EXPECT_GT(noticesShown(), before) << "the window says why the page setup stayed";
             }
         }},
        {"script setting a name", [&] {
             ScriptWindowHost host(documents, windows);
             ScriptEngine engine(host, document);
             const int before = noticesShown();
             // A script passes by the window's controls, so nothing inert stands in its way. The
             // refusal has to reach both the script's result and the window.
             const ScriptResult result = engine.run(QStringLiteral("document.canvases[0].graphics[0].name = 'changed'"));
             EXPECT_NE(result.ok, readOnly) << "the script hears of a refusal";
             settle();
             if (readOnly) {
                 EXPECT_TRUE(result.message.contains(ReadOnlyRule::refusalMessage())) << result.errorText().toStdString();
                 EXPECT_GT(noticesShown(), before) << "the window says why nothing changed";
             }
         }},
        {"script adding localizations", [&] {
             ScriptWindowHost host(documents, windows);
             ScriptEngine engine(host, document);
             const int before = noticesShown();
             // This edit belongs to the document as a whole and not to a graphic or canvas, so it
             // tests the rule at a different place from the script above.
             const ScriptResult result = engine.run(QStringLiteral("document.addLocalizations('{\"de\": {\"Hello\": \"Hallo\"}}')"));
             EXPECT_NE(result.ok, readOnly) << "the script hears of a refusal";
             settle();
             if (readOnly) {
                 EXPECT_TRUE(result.message.contains(ReadOnlyRule::refusalMessage())) << result.errorText().toStdString();
                 EXPECT_GT(noticesShown(), before) << "the window says why nothing changed";
                 EXPECT_FALSE(document->isDocumentEdited()) << "quitting asks nothing";
             }
         }},
    };
}

TEST_F(ReadOnlyDocumentWindowTest, NoEditingPathChangesTheDocumentAndEachRefusalShows)
{
    if (std::getenv(XvfbChild)) {
        // Without this check the run meant for the X server could pass on another platform plugin
        // and prove nothing about real windows.
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "this run is the one on the X server";
    }
    for (const EditingPath &editing : editingPaths()) {
        SCOPED_TRACE(editing.name);
        editing.drive();
        settle();
        // Rows are expanded and their views installed again so that the next path finds its
        // widgets.
        layers->outline()->expandAll();
        layers->outline()->installVisibleRowViews();
        settle();
        // Compares with the state taken in SetUp and not with that before this path, so a change,
        // once made, would also fail the paths after it.
        EXPECT_EQ(held(), opened);
        EXPECT_FALSE(undo()->canUndo()) << "nothing to undo";
        EXPECT_FALSE(document->isDocumentEdited());
    }
    Error error;
    // The refused save is tried last, and the bytes are compared after it, so they cover both the
    // editing paths and the save.
    EXPECT_FALSE(documents.saveDocument(*document, &error)) << "a read-only document is not saved over";
    EXPECT_EQ(bytesOf(path), saved);
}

// The same paths in a writable copy of the document each change it, so that their refusals
// above show the rule at work and not a path that edits nothing.
class WritableCopyWindowTest : public ReadOnlyDocumentWindowTest
{
protected:
    // The constructor runs before SetUp, which reads the flag when it makes and saves the
    // document. Setting it in a test body would come too late for the file.
    WritableCopyWindowTest() { readOnly = false; }
};

TEST_F(WritableCopyWindowTest, EachEditingPathChangesTheDocument)
{
    for (const EditingPath &editing : editingPaths()) {
        SCOPED_TRACE(editing.name);
        const PlistDictionary before = held();
        editing.drive();
        settle();
        EXPECT_NE(held(), before) << "the path edits the document";
        EXPECT_TRUE(undo()->canUndo());
        // A path may leave several undo steps, as the arrow key and Delete can, so all are undone.
        // Later paths count on the starting state: without this, the shape deleted in one path
        // would be missing when another drags its row to the canvas list.
        while (undo()->canUndo())
            undo()->undo();
        settle();
        layers->outline()->expandAll();
        layers->outline()->installVisibleRowViews();
        settle();
    }
}

// The model keeps the rule for a control that would not: the row's own toggles, run as its
// buttons run them, change nothing and the window says why.
TEST_F(ReadOnlyDocumentWindowTest, TheModelRefusesWhatAControlStillAsksFor)
{
    GraphicRowControls *controls = controlsOf(wide);
    ASSERT_TRUE(controls);
    // Clearing the reason makes the row's buttons work again while the document stays read-only,
    // so the click gets through to the model.
    controls->setInertReason({});
    const int before = noticesShown();
    QTest::mouseClick(controls->eyeButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(controls->eyeButton()->isEnabled());
    EXPECT_FALSE(wide->isVisible());
    EXPECT_EQ(controls->eyeSymbol(), QStringLiteral("eye.slash.fill")) << "the row shows the graphic as it is";
    EXPECT_EQ(held(), opened);
    EXPECT_FALSE(undo()->canUndo());
    // Exactly one more notice: a single click must neither go unanswered nor be answered twice.
    EXPECT_EQ(noticesShown(), before + 1);
    EXPECT_EQ(ReadOnlyRefusalNotice::of(controller->window())->lastShown(), ReadOnlyRule::refusalMessage());
}

// Saved under a new name with File > Save As, the document becomes writable, and so does its
// window: the rows and controls that were inert take edits at once, with no rebuild.
TEST_F(ReadOnlyDocumentWindowTest, SavedUnderANewNameTheDocumentAndItsWindowTakeEdits)
{
    const QString copy = sandbox.path(QStringLiteral("Copy.tavlo"));
    QString proposed;
    // The hook stands in for the save panel and refers to this test's local variables, so it must
    // not be called once the test has returned. Its parameter `path` hides the fixture's member of
    // that name.
    documents.hooks().chooseSavePath = [&](VTAbstractDocument &, QWidget *, const QString &path, const QString &) {
        proposed = path;
        return copy;
    };
    // Looked up before the save and used again after it, to show that the same widget changes its
    // state in place.
    GraphicRowControls *controls = controlsOf(wide);
    ASSERT_TRUE(controls);
    ASSERT_FALSE(controls->eyeButton()->isEnabled());
    ASSERT_TRUE(delegate.router().validate(CommandIds::SaveDocumentAs).enabled);
    ASSERT_TRUE(delegate.router().perform(CommandIds::SaveDocumentAs));
    settle();
    EXPECT_EQ(QFileInfo(proposed).absolutePath(), QFileInfo(path).absolutePath()) << "the panel starts in the document's folder";
    EXPECT_EQ(document->fileURL(), copy);
    EXPECT_FALSE(document->readOnly());
    EXPECT_FALSE(window->readOnly()) << "the window follows its document";
    EXPECT_EQ(bytesOf(path), saved) << "the read-only file keeps its bytes";

    // The eye of the same row, never rebuilt, now shows the hidden graphic.
    EXPECT_TRUE(controls->eyeButton()->isEnabled());
    EXPECT_NE(controls->eyeButton()->toolTip(), ReadOnlyRule::refusalMessage());
    QTest::mouseClick(controls->eyeButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(wide->isVisible());
    EXPECT_TRUE(undo()->canUndo());
    EXPECT_EQ(noticesShown(), 0) << "nothing was refused";
    // A layer's name takes an edit too.
    readOnly = false;
    rename(paper(), QStringLiteral("Renamed"));
    EXPECT_EQ(canvas->layerAtIndex(1)->name(), QStringLiteral("Renamed"));
}

// The editing paths again, in a run of this program on an X server, where the window, its
// palettes and the panel are real windows of the display.
TEST(ReadOnlyDocumentOnAnXServer, NoEditingPathChangesTheDocument)
{
    // The child process has this variable set, so this test does not start a further run from
    // within it.
    if (std::getenv(XvfbChild))
        GTEST_SKIP() << "the run on the X server drives the window itself";
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        GTEST_SKIP() << "xvfb-run is needed (package xvfb)";
    AppTestSupport::ensureApplication();
    // The test is named by a string, so renaming it or its fixture means changing the name here as
    // well.
    const AppTestSupport::ChildRun child = AppTestSupport::runUnderXvfb(
        XvfbChild, QStringLiteral("ReadOnlyDocumentWindowTest.NoEditingPathChangesTheDocumentAndEachRefusalShows"));
    ASSERT_NE(child.exitCode, -1) << "the run under Xvfb did not finish";
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
    // The exit code alone is not enough: GoogleTest also ends with zero when the name matches no
    // test or the test is skipped. The line about one passed test proves that it ran.
    EXPECT_TRUE(child.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << child.output.toStdString();
}

} // namespace
