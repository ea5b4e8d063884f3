// The document window: attaching documents, titles, the window information saved in the
// document and read back, window restoration state, and closing (with the save question).

#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Shell/MainWindow.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/PaletteSidebars.h>
#include <VantaTavlo/Window/WindowCommandIds.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>
#include <VantaTavlo/Window/WindowFrames.h>
#include <VantaTavlo/Window/WindowZoomValues.h>
#include <VantaTavlo/Canvas/GraphicView.h>

#include <TavloUI/Palettes/PaletteJson.h>
#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <TavloUI/DrawingViews/TavloView.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <gtest/gtest.h>

using AppTestSupport::Sandbox;

namespace {

// Every test runs on a fresh set of these members. The three hooks set in the constructor replace
// the question, the save panel and the error alert, so a close runs to its end without user input.
// A test steers it through `answer` and `savePath` and reads the outcome from `questions` and
// `errors`.
class WindowControllerTest : public ::testing::Test
{
protected:
    WindowControllerTest() : windows(documents, router)
    {
        // The hook reads `answer` when it is called, so a test can change the reply between two
        // closes of the same window.
        windows.hooks().askToSave = [this](VTAbstractDocument &, QWidget *) {
            ++questions;
            return answer;
        };
        // An empty path counts as a cancelled save panel, which is what a test gets until it sets
        // `savePath`.
        windows.hooks().chooseSavePath = [this](VTAbstractDocument &, QWidget *) { return savePath; };
        windows.hooks().presentError = [this](const Error &error, QWidget *) { errors << error.localizedDescription(); };
    }

    /// A document kept by the controller, with `canvases` titled canvases, shown in a window.
    std::shared_ptr<VTAbstractDocument> showNew(int canvases, const QString &type = DocumentTypes::Tavlo)
    {
        auto document = std::make_shared<VTTavloDocument>();
        // The canvases are added inside VFWithoutUndo so that the setup does not count as an edit.
        // Some tests close such a document with the default Cancel answer, which would stop the
        // close if a question came up.
        VFWithoutUndo(document->undoManager(), [&] {
            for (int i = 0; i < canvases; ++i)
                document->portfolio()->addModel()->setSheetTitle(QStringLiteral("Canvas %1").arg(i + 1));
        });
        // The type is set before the window exists, because the title and the saved window record
        // depend on it.
        document->setFileType(type);
        documents.addDocument(document);
        windows.showDocument(*document);
        return document;
    }

    // Returns the first of the document's controllers, or null when it has none. After addWindow
    // this is still the older window, so tests keep the pointer addWindow returns when they need
    // the newer one.
    TavloWindowController *controllerOf(const std::shared_ptr<VTAbstractDocument> &document)
    {
        const QList<TavloWindowController *> controllers = windows.controllersFor(document.get());
        return controllers.isEmpty() ? nullptr : controllers.front();
    }

    // Callers expect a window to exist afterwards and look it up with controllerOf. A failure is
    // recorded here with the error text but does not stop the test, so callers still have to check
    // for null before using the result.
    std::shared_ptr<VTAbstractDocument> open(const QString &path)
    {
        Error error;
        auto document = documents.openDocument(path, true, &error);
        EXPECT_TRUE(document) << error.toString().toStdString();
        return document;
    }

    /// Writes a document of `canvases` canvases under `name` in the sandbox and opens it.
    std::shared_ptr<VTAbstractDocument> openWritten(const QString &name, int canvases)
    {
        const QString path = sandbox.path(name);
        EXPECT_TRUE(AppTestSupport::writeDocument(path, canvases));
        return open(path);
    }

    /// Saves `document`, closes its window (nothing left to ask) and opens the file again.
    std::shared_ptr<VTAbstractDocument> saveCloseAndReopen(VTAbstractDocument &document,
                                                           TavloWindowController &controller)
    {
        const QString path = document.fileURL();
        Error error;
        EXPECT_TRUE(documents.saveDocument(document, &error)) << error.toString().toStdString();
        // With the default Cancel, a question would stop the close. The file would then still be
        // open, and opening its path would give back the same document instead of reading the
        // file.
        answer = DocumentWindows::SaveAnswer::DontSave;
        EXPECT_TRUE(controller.window()->close());
        settle();
        // An empty list shows that the document really went, so what open returns comes from the
        // file and not from memory.
        EXPECT_TRUE(documents.documents().empty());
        return open(path);
    }

    // Some results arrive only when the event loop runs: windows are deleted, titles are
    // renumbered and load dialogs appear. Tests call this before checking those.
    static void settle() { AppTestSupport::settleEvents(); }

    // Declaration order matters. `windows` is built from `documents` and `router`, so both come
    // before it, and members are destroyed in reverse, so the sandbox outlives the objects that
    // work with files in it.
    Sandbox sandbox;
    VTDocumentController documents;
    CommandRouter router;
    DocumentWindows windows;
    // Cancel is the strict default: a question the test did not expect stops the close, and the
    // checks that follow fail.
    DocumentWindows::SaveAnswer answer = DocumentWindows::SaveAnswer::Cancel;
    QString savePath;
    int questions = 0;
    QStringList errors;
};

// The window is found through the document, then checked from both sides: view, view model and
// controller must all refer to each other and to the first canvas.
TEST_F(WindowControllerTest, OpeningADocumentShowsItsCanvasInAWindow)
{
    auto document = openWritten(QStringLiteral("Plan.tavlo"), 2);
    ASSERT_TRUE(document);
    TavloWindowController *controller = controllerOf(document);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->window());
    EXPECT_TRUE(controller->window()->isVisible());
    // The title takes the file name without its extension, and adds the canvas title because the
    // file has two canvases.
    EXPECT_EQ(controller->window()->windowTitle(), QStringLiteral("Plan: Canvas 1"));
    EXPECT_EQ(controller->tavloView()->graphModel(), document->portfolio()->models().front().get());
    EXPECT_EQ(controller->tavloView()->viewModel(), controller->viewModel());
    EXPECT_EQ(controller->viewModel()->tavloWindowController(), controller);
    // Opening it again brings the same window forward instead of making another.
    open(document->fileURL());
    EXPECT_EQ(windows.controllersFor(document.get()).size(), 1);
}

// An undo action registered before the window is attached must be gone afterwards, and the
// controller must hand out the document's own undo manager, not a second one.
TEST_F(WindowControllerTest, AttachingClearsTheUndoHistory)
{
    auto document = std::make_shared<VTTavloDocument>();
    VFWithoutUndo(document->undoManager(), [&] { document->portfolio()->addModel(); });
    // The action does nothing; it is there to make canUndo true. Without it the checks after
    // showDocument would pass on a history that was empty all along.
    document->undoManager()->registerUndo(this, [] {});
    ASSERT_TRUE(document->undoManager()->canUndo());
    documents.addDocument(document);
    windows.showDocument(*document);
    EXPECT_FALSE(document->undoManager()->canUndo());
    EXPECT_FALSE(document->undoManager()->canRedo());
    EXPECT_EQ(controllerOf(document)->undoManager(), document->undoManager());
}

// Works through the parts of a title in turn: the canvas title, the prefix for the kind of
// document, the read-only suffix, and the separate rules that apply while reference graphics are
// edited.
TEST_F(WindowControllerTest, TitlesFollowDocumentKindCanvasesAndWindows)
{
    auto one = showNew(1);
    // With a single canvas the title leaves the canvas out, although the canvas does have a title,
    // "Canvas 1".
    EXPECT_EQ(controllerOf(one)->window()->windowTitle(), QStringLiteral("Untitled"));

    auto two = showNew(2);
    TavloWindowController *controller = controllerOf(two);
    EXPECT_EQ(controller->windowTitleForDocumentDisplayName(QStringLiteral("Doc")), QStringLiteral("Doc: Canvas 1"));
    controller->displayModel(two->portfolio()->models()[1].get());
    EXPECT_EQ(controller->window()->windowTitle(), QStringLiteral("Untitled: Canvas 2"));
    // An empty canvas title does not remove the separator: with two canvases "Doc" becomes "Doc: "
    // with nothing after the colon.
    VFWithoutUndo(two->undoManager(), [&] { two->portfolio()->models()[1]->setSheetTitle(QString()); });
    EXPECT_EQ(controller->windowTitleForDocumentDisplayName(QStringLiteral("Doc")), QStringLiteral("Doc: "));

    struct Row
    {
        QString type;
        bool readOnly;
        QString expected;
    } rows[] = {
        {DocumentTypes::Stencil, true, QStringLiteral("Stencil: Doc [READ ONLY]")},
        {DocumentTypes::Template, false, QStringLiteral("Template: Doc")},
        {DocumentTypes::DiagramStyle, false, QStringLiteral("Diagram Style: Doc")},
        {DocumentTypes::Tavlo, true, QStringLiteral("Doc: Canvas 1 [READ ONLY]")},
    };
    for (const Row &row : rows) {
        // All rows get two canvases, so where the expected title has no canvas part, the document
        // type is the reason and not the canvas count.
        auto document = showNew(2, row.type);
        // Read-only is switched on after the window is shown, so the suffix has to come from the
        // document's state at the moment the title is asked for.
        document->setReadOnly(row.readOnly);
        EXPECT_EQ(controllerOf(document)->windowTitleForDocumentDisplayName(QStringLiteral("Doc")), row.expected)
            << row.type.toStdString();
    }

    // Editing the reference graphics with nothing focused: neither number nor suffix.
    auto reference = showNew(1);
    // The document is read-only on purpose: while its reference graphics are edited, the "[READ
    // ONLY]" suffix must stay away.
    reference->setReadOnly(true);
    TavloViewModel &referenceViewModel = *controllerOf(reference)->viewModel();
    referenceViewModel.setCurrentModel(reference->portfolio()->makeReferenceGraphicsModel());
    ASSERT_TRUE(referenceViewModel.isEditingReferenceGraphics());
    EXPECT_EQ(controllerOf(reference)->windowTitleForDocumentDisplayName(QStringLiteral("Doc")),
              QStringLiteral("Symbols: Doc"));
    // With a graphic focused: its name, or what it is when it has none.
    GraphicPtr named = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    // Same shape and size as the first row below, so "Valve" instead of "Rectangle" can only come
    // from the name.
    named->setGraphicName(QStringLiteral("Valve"));
    struct Focus
    {
        GraphicPtr graphic;
        QString expected;
    } focusRows[] = {
        {ShapedGraphic::make(QRectF(0, 0, 10, 10)), QStringLiteral("Doc: Rectangle")},
        {LineGraphic::make({QPointF(0, 0), QPointF(10, 10)}), QStringLiteral("Doc: Line")},
        {named, QStringLiteral("Doc: Valve")},
    };
    for (const Focus &row : focusRows) {
        // Each row replaces the focused graphic of the row before. The document is the same
        // throughout, which shows the title follows the focus.
        referenceViewModel.setFocusedGraphics(GraphicList {row.graphic});
        EXPECT_EQ(controllerOf(reference)->windowTitleForDocumentDisplayName(QStringLiteral("Doc")), row.expected);
    }
}

// Numbers appear on both windows as soon as there are two, and disappear from the remaining one
// only after the event loop has run.
TEST_F(WindowControllerTest, SecondWindowNumbersTitlesUntilItCloses)
{
    auto document = showNew(1);
    TavloWindowController *first = controllerOf(document);
    // controllerOf was called before this, so `first` is certainly the older window and should
    // carry number 1.
    TavloWindowController *second = windows.addWindow(*document);
    second->window()->show();
    EXPECT_EQ(first->window()->windowTitle(), QStringLiteral("Untitled (1)"));
    EXPECT_EQ(second->window()->windowTitle(), QStringLiteral("Untitled (2)"));
    // Closing one window of two closes neither the document nor asks anything.
    EXPECT_TRUE(second->window()->close());
    // The document still has a window, so the close skips the save question. If one were asked,
    // the default Cancel would also have made the close fail.
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(windows.controllersFor(document.get()).size(), 1);
    EXPECT_EQ(first->window()->windowTitle(), QStringLiteral("Untitled (1)")); // renumbered on the next turn
    settle();
    EXPECT_EQ(first->window()->windowTitle(), QStringLiteral("Untitled"));
    EXPECT_EQ(documents.documents().size(), 1u);
}

TEST_F(WindowControllerTest, ActiveSelectionIsTheSelectionOrEveryGraphic)
{
    auto document = showNew(1);
    VTModel *canvas = document->portfolio()->models().front().get();
    const GraphicPtr a = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    const GraphicPtr b = ShapedGraphic::make(QRectF(20, 0, 10, 10));
    VFWithoutUndo(document->undoManager(), [&] { canvas->addGraphics({a, b}); });
    TavloWindowController *controller = controllerOf(document);
    // Nothing is selected yet, so the result is the whole canvas, in the order the graphics were
    // added.
    EXPECT_EQ(controller->currentlyActiveSelection(), (GraphicList {a, b}));
    controller->viewModel()->currentSelection()->selectGraphic(b);
    EXPECT_EQ(controller->currentlyActiveSelection(), (GraphicList {b}));
}

// Sets frame, zoom and rulers on one window, saves, and compares twice: first the raw record read
// from the file, then the state of the new window built from it.
TEST_F(WindowControllerTest, WindowInformationRoundTripsThroughTheFile)
{
    auto document = openWritten(QStringLiteral("Round.tavlo"), 2);
    ASSERT_TRUE(document);
    TavloWindowController *controller = controllerOf(document);
    const QRectF frame(80, 120, 700, 500); // desktop coordinates
    // setGeometry needs Qt screen coordinates, so the desktop frame is converted using the primary
    // screen's height. The numbers are whole, so rounding to a QRect loses nothing and the frame
    // can be compared exactly.
    controller->window()->setGeometry(
        WindowFrames::fromDesktop(frame, WindowFrames::primaryScreenHeight()).toAlignedRect());
    EXPECT_EQ(controller->currentWindowFrame(), frame);
    VTModel *first = document->portfolio()->models()[0].get();
    VTModel *second = document->portfolio()->models()[1].get();
    controller->viewModel()->setZoomLevelForModel(2.0, first);
    controller->viewModel()->setCustomZoomLevelForModel(1.5, first);
    // Fit in window has no key of its own in the record. It is stored as a zoom of 0.0, which is
    // why the second canvas is expected as "Canvas 2", 0.0, 0.75.
    controller->viewModel()->setFitInWindowForModel(true, second);
    controller->viewModel()->setCustomZoomLevelForModel(0.75, second);
    controller->viewModel()->rulersVisible.set(true);
    auto reopened = saveCloseAndReopen(*document, *controller);
    ASSERT_TRUE(reopened);
    const PlistDictionary &info = reopened->windowInfo();
    // Comparing lists checks the order of the keys as well as their presence, so adding or moving
    // a key in the record means changing this list.
    EXPECT_EQ(info.keys(), (QStringList {QStringLiteral("ZoomValues"), QStringLiteral("Frame"),
                                         QStringLiteral("VisibleRegion"), QStringLiteral("ShowRuler"),
                                         QStringLiteral("ShowInfo")}));
    // Each entry holds the canvas title, the zoom and the custom zoom: 2.0 and 1.5 for the first
    // canvas. Canvases are matched by title, as the reading test below shows with an entry for an
    // unknown one.
    EXPECT_EQ(Plist(info.arrayValue(u"ZoomValues")),
              Plist(PlistArray {PlistArray {QStringLiteral("Canvas 1"), 2.0, 1.5},
                                PlistArray {QStringLiteral("Canvas 2"), 0.0, 0.75}}));
    TavloWindowController *again = controllerOf(reopened);
    EXPECT_EQ(again->currentWindowFrame(), frame);
    EXPECT_TRUE(again->viewModel()->rulersVisible.get());
    EXPECT_EQ(again->viewModel()->zoomLevelForModel(reopened->portfolio()->models()[0].get()), 2.0);
    EXPECT_TRUE(again->viewModel()->fitInWindowForModel(reopened->portfolio()->models()[1].get()));
    // The first canvas is on show after opening, so the view itself, and not just the view model,
    // must have taken its zoom of 2.0.
    EXPECT_EQ(again->tavloView()->zoom(), 2.0);
}

// Feeds a record with wrong types, short entries and extreme numbers to a new window. Bad entries
// must be passed over one by one without spoiling the good ones beside them.
TEST_F(WindowControllerTest, RecordsFromFilesAreReadWithCare)
{
    auto document = std::make_shared<VTTavloDocument>();
    VFWithoutUndo(document->undoManager(), [&] {
        document->portfolio()->addModel()->setSheetTitle(QStringLiteral("Canvas 1"));
        document->portfolio()->addModel()->setSheetTitle(QStringLiteral("Canvas 2"));
    });
    // The record has to be in place before showDocument, since it is read when the window is
    // attached. The first entry has text for a zoom, the second is too short, the third is no
    // array and the fourth names no canvas here. The last is well formed but out of range.
    document->setWindowInfo(PlistDictionary {
        {QStringLiteral("ZoomValues"),
         PlistArray {PlistArray {QStringLiteral("Canvas 1"), QStringLiteral("big"), 1.0},
                     PlistArray {QStringLiteral("Canvas 1")}, QStringLiteral("not an entry"),
                     PlistArray {QStringLiteral("Elsewhere"), 3.0, 1.0},
                     PlistArray {QStringLiteral("Canvas 2"), 100.0, 0.001}}},
        {QStringLiteral("Frame"), QStringLiteral("{{10, 10}, {640, 480}}")},
        {QStringLiteral("ShowInfo"), true},
        {QStringLiteral("CascadeFrame"), true},
        {QStringLiteral("ShowRuler"), QStringLiteral("YES")}, // not a bool: absent
    });
    documents.addDocument(document);
    TavloWindowController *controller = windows.showDocument(*document);
    TavloViewModel &viewModel = *controller->viewModel();
    // Neither entry for "Canvas 1" is usable, so this canvas stays at 1.0.
    EXPECT_EQ(viewModel.zoomLevelForModel(document->portfolio()->models()[0].get()), 1.0);
    // Out-of-range numbers are clamped, not dropped: 100.0 becomes the maximum zoom, and the
    // custom value 0.001 becomes the minimum.
    EXPECT_EQ(viewModel.zoomLevelForModel(document->portfolio()->models()[1].get()), WindowZoomValues::MaximumZoom);
    EXPECT_EQ(viewModel.customZoomLevelForModel(document->portfolio()->models()[1].get()), WindowZoomValues::MinimumZoom);
    EXPECT_FALSE(viewModel.rulersVisible.get());
    // "CascadeFrame" is used once and dropped from the controller's copy.
    EXPECT_FALSE(controller->initialPropertyListRepresentation().contains(u"CascadeFrame"));
    // Dropping the key touches the controller's copy alone; the document's record is left as it
    // was.
    EXPECT_TRUE(document->windowInfo().contains(u"CascadeFrame"));
}

// The record is taken straight from the open window, without saving. For a stencil the ruler entry
// is left out too, while the frame stays.
TEST_F(WindowControllerTest, StencilRecordsHaveNoVisibleRegion)
{
    auto stencil = showNew(1, DocumentTypes::Stencil);
    const std::optional<PlistDictionary> info = controllerOf(stencil)->propertyListRepresentation();
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->contains(u"VisibleRegion"));
    EXPECT_FALSE(info->contains(u"ShowRuler"));
    EXPECT_TRUE(info->contains(u"Frame"));
}

// The first document window, with no frame of its own, takes the screen's available area; the
// windows opened while it is open take the standard frame and cascade past the open ones.
TEST_F(WindowControllerTest, TheFirstWindowFillsTheScreenAndNewWindowsCascadePastOpenOnes)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The window is given the area; the frame the platform adds goes round it.
    const auto fillsTheScreen = [&](TavloWindowController &controller) {
        // Size and position are measured on different rectangles: the size without the platform's
        // frame, the position with it. A title bar would otherwise make one of the two checks
        // fail.
        EXPECT_EQ(controller.currentWindowFrame().size(), QSizeF(available.size()));
        EXPECT_EQ(controller.window()->frameGeometry().topLeft(), available.topLeft());
    };
    auto first = showNew(1);
    fillsTheScreen(*controllerOf(first));
    auto second = showNew(1);
    auto third = showNew(1);
    const QRectF a = controllerOf(first)->currentWindowFrame();
    const QRectF b = controllerOf(second)->currentWindowFrame();
    const QRectF c = controllerOf(third)->currentWindowFrame();
    // The second and third windows share the standard size. The first is left out of this
    // comparison because it took the screen's area.
    EXPECT_EQ(c.size(), b.size());
    EXPECT_NE(b.topLeft(), a.topLeft());
    EXPECT_NE(c.topLeft(), b.topLeft());

    // Once no window is open, the next one fills the screen again.
    answer = DocumentWindows::SaveAnswer::DontSave;
    // The state under test is that no window is open, so each close is asserted: one window left
    // open would make the next one cascade instead.
    for (const auto &document : {first, second, third})
        ASSERT_TRUE(controllerOf(document)->window()->close());
    settle();
    auto again = showNew(1);
    fillsTheScreen(*controllerOf(again));
}

// Encodes the palette state of one window, restores it into the window of another document and
// encodes again. Afterwards a damaged state is restored over it, to see what survives.
TEST_F(WindowControllerTest, RestorableStateKeepsWhatHasTheRightType)
{
    auto document = showNew(1);
    TavloWindowController *controller = controllerOf(document);
    PaletteModel &palettes = controller->paletteSidebars()->paletteModel();
    // New random ids cannot match a palette group that exists already, so finding them in the
    // second window proves they came with the restored state.
    const QUuid group = QUuid::createUuid();
    const QUuid container = QUuid::createUuid();
    const QUuid collapsedGroup = QUuid::createUuid();
    palettes.setGroupSelectedPaletteType({{group, QStringLiteral("Fill")}});
    palettes.setContainerCompactState({{container, true}});
    palettes.setGroupsCollapsed({collapsedGroup});
    const PlistDictionary saved = controller->encodeRestorableState();
    EXPECT_EQ(Plist(saved.arrayValue(u"GroupsCollapsed")), Plist(PlistArray {PaletteJson::uuidText(collapsedGroup)}));

    auto other = showNew(1);
    TavloWindowController *restored = controllerOf(other);
    restored->restoreState(saved);
    // Comparing the two encoded states as a whole covers each entry that is written, including
    // those this test never sets.
    EXPECT_EQ(Plist(restored->encodeRestorableState()), Plist(saved));
    PaletteModel &restoredPalettes = restored->paletteSidebars()->paletteModel();
    EXPECT_EQ(restoredPalettes.groupsCollapsed(), QList<QUuid> {collapsedGroup});
    EXPECT_TRUE(restoredPalettes.viewRestorationFinished());

    // Entries of other types leave the properties as they are; an absent flag reads NO.
    restored->restoreState(PlistDictionary {{QStringLiteral("groupSelectedPaletteType"), QStringLiteral("x")},
                                            {QStringLiteral("containerCompactState"), PlistArray {}},
                                            {QStringLiteral("GroupsCollapsed"), 3}});
    EXPECT_EQ(restoredPalettes.groupSelectedPaletteType().value(group), QStringLiteral("Fill"));
    EXPECT_TRUE(restoredPalettes.containerCompactState().value(container));
    EXPECT_EQ(restoredPalettes.groupsCollapsed(), QList<QUuid> {collapsedGroup});
    // The flag is not in the dictionary just restored, so it has to read false and not keep an
    // older value.
    EXPECT_FALSE(restored->paletteRestoration().themeEditorVisible);
}

// Guards against saving the list that was once restored. What is encoded must come from the
// palettes as they are now, so expanding a group removes it from the saved state.
TEST_F(WindowControllerTest, AGroupExpandedSinceItWasRestoredIsSavedExpanded)
{
    auto document = showNew(1);
    TavloWindowController *controller = controllerOf(document);
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    controller->restoreState(PlistDictionary {
        {QStringLiteral("GroupsCollapsed"), PlistArray {PaletteJson::uuidText(first), PaletteJson::uuidText(second)}}});
    PaletteModel &palettes = controller->paletteSidebars()->paletteModel();
    ASSERT_EQ(palettes.groupsCollapsed().size(), 2);
    // The person opens the first group again, then every group.
    palettes.setGroupsCollapsed({second});
    EXPECT_EQ(Plist(controller->encodeRestorableState().arrayValue(u"GroupsCollapsed")),
              Plist(PlistArray {PaletteJson::uuidText(second)}));
    palettes.setGroupsCollapsed({});
    const PlistDictionary state = controller->encodeRestorableState();
    EXPECT_TRUE(state.arrayValue(u"GroupsCollapsed").empty());
    // Read back into a new window, nothing is collapsed.
    auto other = showNew(1);
    // A group is collapsed first so that the empty list has something to undo. An empty list means
    // nothing is collapsed; treating it like a missing entry would leave `first` collapsed.
    controllerOf(other)->paletteSidebars()->paletteModel().setGroupsCollapsed({first});
    controllerOf(other)->restoreState(state);
    EXPECT_TRUE(controllerOf(other)->paletteSidebars()->paletteModel().groupsCollapsed().isEmpty());
}

TEST_F(WindowControllerTest, TheFileOpensOnTheCanvasShownLast)
{
    auto document = openWritten(QStringLiteral("Canvases.tavlo"), 3);
    ASSERT_TRUE(document);
    TavloWindowController *controller = controllerOf(document);
    // The canvas commands reach a window by way of the router, which has to see this window as the
    // focused one. The window is therefore activated, given focus and set as the active window
    // before perform.
    controller->window()->activateWindow();
    controller->tavloView()->setFocus();
    QApplication::setActiveWindow(controller->window());
    // The person steps on to the last canvas and back one, then saves.
    ASSERT_TRUE(router.perform(WindowCommandIds::LastCanvas));
    ASSERT_TRUE(router.perform(WindowCommandIds::PreviousCanvas));
    ASSERT_EQ(controller->currentModel(), document->portfolio()->models()[1].get());
    auto reopened = saveCloseAndReopen(*document, *controller);
    ASSERT_TRUE(reopened);
    TavloWindowController *again = controllerOf(reopened);
    EXPECT_EQ(again->currentModel(), reopened->portfolio()->models()[1].get());
    EXPECT_EQ(again->window()->windowTitle(), QStringLiteral("Canvases: Canvas 2"));
}

// One window is closed twice with different answers. Cancel must leave everything as it was; Save
// must write the file, then close the window and the document.
TEST_F(WindowControllerTest, ClosingAnEditedDocumentAsksFirst)
{
    auto document = openWritten(QStringLiteral("Edited.tavlo"), 1);
    ASSERT_TRUE(document);
    const QString path = document->fileURL();
    VTWindow *window = controllerOf(document)->window();
    document->updateChangeCount(true);

    answer = DocumentWindows::SaveAnswer::Cancel;
    EXPECT_FALSE(window->close());
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(documents.documents().size(), 1u);
    EXPECT_TRUE(window->isVisible());

    answer = DocumentWindows::SaveAnswer::Save;
    const qint64 before = QFileInfo(path).size();
    // Adds a canvas so that the saved file differs from the one on disk. Its size before and after
    // then shows whether anything was written.
    VFWithoutUndo(document->undoManager(), [&] { document->portfolio()->addModel()->setSheetTitle(QStringLiteral("More")); });
    // `savePath` is still empty here. The close works because the document already has a file, so
    // the save panel is not needed.
    EXPECT_TRUE(window->close());
    settle();
    EXPECT_TRUE(documents.documents().empty());
    EXPECT_TRUE(windows.allControllers().isEmpty());
    EXPECT_NE(QFileInfo(path).size(), before);
    // The document list was empty, so this reads the file again and the canvas titles are those
    // that were saved.
    auto saved = open(path);
    ASSERT_TRUE(saved);
    EXPECT_EQ(AppTestSupport::canvasTitles(*saved), (QStringList {QStringLiteral("Canvas 1"), QStringLiteral("More")}));
}

// Three ways through the question for a document without a file: the save fails, the save panel is
// cancelled, and the changes are given up. Only the last may close the window.
TEST_F(WindowControllerTest, AFailedSaveKeepsTheWindowAndTheChanges)
{
    auto document = showNew(1);
    document->updateChangeCount(true);
    answer = DocumentWindows::SaveAnswer::Save;
    // The folder is never created, so the path is well formed but writing to it fails.
    savePath = sandbox.path(QStringLiteral("missing-folder/Untitled.tavlo"));
    VTWindow *window = controllerOf(document)->window();
    EXPECT_FALSE(window->close());
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(documents.documents().size(), 1u);

    savePath.clear(); // the user cancels the save panel
    EXPECT_FALSE(window->close());
    EXPECT_EQ(documents.documents().size(), 1u);

    answer = DocumentWindows::SaveAnswer::DontSave;
    EXPECT_TRUE(window->close());
    // There is no settle here: the document leaves the list during the close itself, not on a
    // later turn of the event loop.
    EXPECT_TRUE(documents.documents().empty());
}

TEST_F(WindowControllerTest, ClosingTheDocumentClosesItsWindows)
{
    auto document = showNew(1);
    windows.addWindow(*document);
    ASSERT_EQ(windows.controllersFor(document.get()).size(), 2);
    // The QPointer turns null when the window is deleted, so the test can check for that without
    // touching a dead object.
    QPointer<VTWindow> window = controllerOf(document)->window();
    // Closing goes from the document to its windows here, the reverse of the other tests. The
    // controllers are gone at once, while the window is checked only after settle; no question is
    // asked on this path.
    documents.closeDocument(document);
    EXPECT_TRUE(windows.controllersFor(document.get()).isEmpty());
    settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(questions, 0);
}

TEST_F(WindowControllerTest, CloseCommandOfTheFocusedWindowClosesIt)
{
    auto document = showNew(1);
    TavloWindowController *controller = controllerOf(document);
    controller->window()->activateWindow();
    controller->tavloView()->setFocus();
    QApplication::setActiveWindow(controller->window());
    // Checked first so that a failure tells its cause: if the window's commands are not in the
    // chain, the close command cannot reach them.
    ASSERT_TRUE(router.chain().contains(&controller->commands()));
    EXPECT_TRUE(router.perform(CommandIds::CloseDocument));
    settle();
    EXPECT_TRUE(documents.documents().empty());
}

TEST_F(WindowControllerTest, AfterCloseTheWindowIsGoneAndHasNoRecord)
{
    auto document = showNew(1);
    TavloWindowController *controller = controllerOf(document);
    // The QPointer shows whether the controller outlives its window; the raw pointer alone could
    // not tell.
    QPointer<TavloWindowController> guard(controller);
    controller->close();
    settle();
    ASSERT_FALSE(guard.isNull()); // the registry still owns it until the document goes
    EXPECT_EQ(controller->window(), nullptr);
    // Without a window there is nothing to describe, so the result is an empty optional. Callers
    // must check it before reading the record.
    EXPECT_FALSE(controller->propertyListRepresentation());
    EXPECT_FALSE(document->windowInfo().contains(u"Frame"));
}

} // namespace

namespace {

TEST_F(WindowControllerTest, NewAndRecentDocumentsGetWindows)
{
    Error error;
    // The test never calls showDocument. The window has to appear because DocumentWindows follows
    // the document controller it was built with.
    auto untitled = documents.newDocument(&error);
    ASSERT_TRUE(untitled) << error.toString().toStdString();
    ASSERT_TRUE(controllerOf(untitled));
    EXPECT_TRUE(controllerOf(untitled)->window()->isVisible());

    const QString path = sandbox.path(QStringLiteral("Recent.tavlo"));
    ASSERT_TRUE(AppTestSupport::writeDocument(path, 1));
    documents.noteNewRecentDocumentURL(path);
    // The File menu lists it under Open Recent; choosing it opens the document in a window.
    MainWindow bare(router);
    QMenu *recent = nullptr;
    for (QMenu *menu : bare.findChildren<QMenu *>()) {
        if (menu->title() == QStringLiteral("Open Recent"))
            recent = menu;
    }
    ASSERT_TRUE(recent);
    // Sends the signal a menu gives just before it opens, so that its entries are filled in
    // without a popup on screen.
    emit recent->aboutToShow();
    ASSERT_GE(recent->actions().size(), 3); // the document, a separator, Clear Menu
    QAction *item = recent->actions().constFirst();
    EXPECT_EQ(item->text(), QStringLiteral("Recent.tavlo"));
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    // Looks the document up by its path, since triggering a menu item returns nothing to check.
    auto opened = documents.documentForURL(path);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(controllerOf(opened));
}

TEST_F(WindowControllerTest, RevertingGivesTheWindowAFreshViewModel)
{
    auto document = openWritten(QStringLiteral("Revert.tavlo"), 1);
    ASSERT_TRUE(document);
    TavloWindowController *controller = controllerOf(document);
    // Held as a shared pointer so the old view model stays alive. If it were freed, the new one
    // could be given the same address and the comparison would mean nothing.
    const std::shared_ptr<TavloViewModel> before = controller->viewModel();
    VFWithoutUndo(document->undoManager(), [&] { document->portfolio()->addModel()->setSheetTitle(QStringLiteral("Extra")); });
    document->updateChangeCount(true);
    Error error;
    ASSERT_TRUE(documents.revertDocumentToSaved(*document, &error)) << error.toString().toStdString();
    EXPECT_NE(controller->viewModel(), before);
    EXPECT_EQ(controller->tavloView()->graphModel(), document->portfolio()->models().front().get());
    // The added canvas is gone, so one canvas remains and the title drops its canvas part again.
    EXPECT_EQ(controller->window()->windowTitle(), QStringLiteral("Revert"));
}

} // namespace

namespace {

// The hook keeps the completion callback instead of calling it, which holds the dialog open. The
// test can then look at the state before, during and after it is shown.
TEST_F(WindowControllerTest, LoadWarningsShowOnTheWindowOnceItIsUp)
{
    QList<VTDocumentLoadDialog> shown;
    QList<QWidget *> parents;
    std::function<void()> finish;
    windows.hooks().presentLoadDialog = [&](const VTDocumentLoadDialog &dialog, QWidget *window,
                                            std::function<void()> done) {
        shown.append(dialog);
        parents.append(window);
        finish = std::move(done);
    };
    auto document = std::make_shared<VTTavloDocument>();
    VFWithoutUndo(document->undoManager(), [&] { document->portfolio()->addModel(); });
    // The warning is created before the window, as it would be by loading a file, and has to wait
    // in the document until a window can show it.
    document->possiblyCreateLoadWarning({Error(QStringLiteral("Test"), 1, QStringLiteral("A font is missing."))});
    documents.addDocument(document);
    TavloWindowController *controller = windows.showDocument(*document);
    EXPECT_TRUE(shown.isEmpty()); // not before the window is up
    settle();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(parents.front(), controller->window());
    EXPECT_TRUE(shown.front().messages.join(QLatin1Char(' ')).contains(QStringLiteral("A font is missing.")));
    EXPECT_TRUE(controller->isPresentingLoadDialogs());
    // Calling the stored callback ends the dialog. The count staying at one afterwards shows the
    // same warning is not presented again.
    finish();
    settle();
    EXPECT_EQ(shown.size(), 1);
    EXPECT_FALSE(controller->isPresentingLoadDialogs());
}

} // namespace

namespace {

// Covers which window answers, how the three forms of selection differ, and the requests that must
// be refused without changing anything.
TEST_F(WindowControllerTest, ALinkShowsItsCanvasAndSelectionInTheDocumentsFrontWindow)
{
    auto document = showNew(2);
    VTModel *second = document->portfolio()->models().at(1).get();
    const GraphicPtr a = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    const GraphicPtr b = ShapedGraphic::make(QRectF(20, 0, 10, 10));
    const GraphicPtr c = ShapedGraphic::make(QRectF(40, 0, 10, 10));
    VFWithoutUndo(document->undoManager(), [&] { second->addGraphics({a, b, c}); });
    TavloWindowController *first = controllerOf(document);
    TavloWindowController *other = windows.addWindow(*document);
    // Called directly in place of a real activation, which depends on the platform. It makes the
    // second window the front one, so a lookup that just takes the first window would be caught.
    other->windowDidBecomeKey();
    ASSERT_EQ(windows.frontControllerFor(document.get()), other);

    ASSERT_TRUE(windows.showCanvas(*document, second, GraphicList {c, a}));
    EXPECT_EQ(other->currentModel(), second) << "the document's front window shows the canvas";
    EXPECT_NE(first->currentModel(), second);
    EXPECT_TRUE(other->window()->isVisible());
    // Compared as sets, because the link names the graphics as c, a and the selection need not
    // keep that order.
    EXPECT_EQ(other->viewModel()->currentSelection()->selectedGraphicsSet(),
              (std::unordered_set<const Graphic *> {a.get(), c.get()}));

    // No selection item keeps the selection; an empty one clears it.
    ASSERT_TRUE(windows.showCanvas(*document, second, std::nullopt));
    EXPECT_EQ(other->viewModel()->currentSelection()->count(), 2);
    ASSERT_TRUE(windows.showCanvas(*document, second, GraphicList {}));
    EXPECT_EQ(other->viewModel()->currentSelection()->count(), 0);

    EXPECT_FALSE(windows.showCanvas(*document, nullptr, GraphicList {a})) << "no canvas: nothing is shown";
    EXPECT_EQ(other->viewModel()->currentSelection()->count(), 0) << "and nothing is selected";
    VTTavloDocument windowless;
    EXPECT_FALSE(windows.showCanvas(windowless, second, std::nullopt));

    // A canvas of another document is never shown in this one's window.
    auto stranger = showNew(1);
    VTModel *foreign = stranger->portfolio()->models().front().get();
    // The other document's window was opened last, so this window is made the front one again.
    // Otherwise the last check could not tell whether the refused request had changed the order.
    other->windowDidBecomeKey();
    EXPECT_FALSE(windows.showCanvas(*document, foreign, GraphicList {}));
    EXPECT_EQ(other->currentModel(), second);
    EXPECT_EQ(windows.frontController(), other) << "and nothing came forward";
}

} // namespace

namespace {

// Each Qt window remembers its own focus widget, so editors in two windows can both hold focus at
// once. When a window becomes key, just the other windows of the same document must give theirs
// up.
TEST_F(WindowControllerTest, WorkingInOneWindowEndsTextEditingInTheDocumentsOtherWindows)
{
    auto document = showNew(1);
    auto unrelated = showNew(1);
    TavloWindowController *first = controllerOf(document);
    TavloWindowController *second = windows.addWindow(*document);
    TavloWindowController *elsewhere = controllerOf(unrelated);
    // A plain line edit is enough, as only the focus is examined. The window is its parent and
    // deletes it, so the test does not.
    auto *editor = new QLineEdit(first->window());
    auto *otherEditor = new QLineEdit(elsewhere->window());
    editor->show();
    otherEditor->show();
    editor->setFocus();
    otherEditor->setFocus();
    ASSERT_EQ(first->window()->focusWidget(), editor);

    second->windowDidBecomeKey();
    EXPECT_EQ(first->window()->focusWidget(), first->tavloView()) << "the canvas took the focus back";
    EXPECT_EQ(elsewhere->window()->focusWidget(), otherEditor) << "another document's window keeps its editor";
}

// Calls go through the interface and the results are read back from the concrete view and view
// model, to show that both sides work on the same state.
TEST_F(WindowControllerTest, PalettesReachTheCanvasThroughTheWindowsServices)
{
    auto document = showNew(1);
    VTModel *canvas = document->portfolio()->models().front().get();
    const GraphicPtr a = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    const GraphicPtr b = ShapedGraphic::make(QRectF(40, 20, 10, 10));
    VFWithoutUndo(document->undoManager(), [&] { canvas->addGraphics({a, b}); });
    TavloWindowController *controller = controllerOf(document);
    WindowControllerInterface &services = *controller;
    settle();

    EXPECT_TRUE(services.documentExists());
    services.clearAndSelectGraphics({b});
    EXPECT_EQ(services.selectedGraphics(), (GraphicList {b}));
    EXPECT_EQ(controller->viewModel()->currentSelection()->selectedGraphics(), (GraphicList {b}))
        << "the sidebars see the same selection";
    // The expected area is built from the graphics' own drawing bounds and not from fixed numbers,
    // because drawing bounds may be larger than the 10 by 10 shapes.
    EXPECT_EQ(services.drawingBounds(), a->drawingBounds().united(b->drawingBounds()));
    EXPECT_FALSE(services.visibleRect().isEmpty());
    EXPECT_EQ(services.openGroup(), nullptr);

    services.setZoom(2.0);
    EXPECT_DOUBLE_EQ(services.zoomLevel(), 2.0);
    EXPECT_DOUBLE_EQ(controller->tavloView()->zoom(), 2.0);

    // Text editing is started on GraphicView, which tavloView does not return as such, hence the
    // cast and the check on it.
    auto *view = qobject_cast<GraphicView *>(controller->tavloView());
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->editText(a));
    EXPECT_TRUE(services.isCanvasEditingText());
    EXPECT_EQ(services.editingGraphic(), a.get());
    services.endEditing();
    EXPECT_FALSE(services.isCanvasEditingText());
    EXPECT_EQ(services.editingGraphic(), nullptr);

    services.makeCanvasFirstResponderOrClear();
    EXPECT_EQ(controller->window()->focusWidget(), controller->tavloView());
}

TEST_F(WindowControllerTest, NewWindowOpensAnotherWindowOnTheDocumentNamedInItsTitle)
{
    auto document = showNew(1);
    TavloWindowController *controller = controllerOf(document);
    // validate fills this in and does not run the command, so the title is checked while there is
    // still one window.
    CommandState state;
    controller->commands().validate(CommandIds::NewEditorWindow, state, {});
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.title, QStringLiteral("New Window on \"%1\"").arg(document->displayName()));

    controller->commands().run(CommandIds::NewEditorWindow, {});
    const QList<TavloWindowController *> controllers = windows.controllersFor(document.get());
    ASSERT_EQ(controllers.size(), 2);
    EXPECT_TRUE(controllers.back()->window()->isVisible());
    // It cascades from the first window: one step down and to the right, the same size.
    const int step = int(WindowFrames::WindowCascade::Step);
    EXPECT_EQ(controllers.back()->window()->pos(), controller->window()->pos() + QPoint(step, step));
    EXPECT_EQ(controllers.back()->window()->size(), controller->window()->size());
}

// A controller made with just a router has no document. The queries must give empty answers, and
// the last three calls return nothing to check: they pass by coming back without a crash.
TEST_F(WindowControllerTest, AWindowWithoutADocumentAnswersEmpty)
{
    TavloWindowController bare(router);
    WindowControllerInterface &services = bare;
    EXPECT_FALSE(services.documentExists());
    EXPECT_TRUE(services.selectedGraphics().empty());
    EXPECT_FALSE(services.isCanvasEditingText());
    services.endEditing();
    services.scrollToGraphics({});
    services.zoomToGraphics({});
}

} // namespace
