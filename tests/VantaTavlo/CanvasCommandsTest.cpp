// What the canvas view answers for its commands in typical states, and the context menu it
// builds for a click.

#include "support/CanvasTestSupport.h"

#include <VantaTavlo/Canvas/CanvasCommandIds.h>
#include <VantaTavlo/Canvas/GraphicViewController.h>
#include <TavloUI/Inspectors/Themes/ThemeEditorView.h>
#include <VantaTavlo/Editing/EditingCommandIds.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>

#include <TavloUI/Controls/NamePanelController.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Images/ImageReference.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Styles/StylesManager.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QBuffer>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace CommandIds;
namespace Ids = EditingCommandIds;

// Flattens a menu to the texts of its direct items, in order, and marks an item that opens a
// submenu with " >". One comparison with a list such as {"Delete", "Lock", "Format >"} then pins
// presence, order and nesting together. Disabled items are listed like enabled ones, and what is
// inside a submenu is left out; tests fetch that through submenu().
QStringList titles(const QMenu &menu)
{
    QStringList list;
    for (const QAction *action : menu.actions()) {
        // A separator is a QAction as well, so without this each expected list would need an entry
        // for it.
        if (action->isSeparator())
            continue;
        list << (action->menu() ? action->text() + QStringLiteral(" >") : action->text());
    }
    return list;
}

// Looks through the direct items only and compares the exact text, without the " >" that titles()
// adds. An item of that title with no submenu does not match. The result is null when nothing
// matches, so callers test it before they dereference it.
const QMenu *submenu(const QMenu &menu, const QString &title)
{
    for (const QAction *action : menu.actions()) {
        if (action->menu() && action->text() == title)
            return action->menu();
    }
    return nullptr;
}

// Google Test builds a new fixture for each TEST_F, so harness, canvas and selection start afresh
// every time. The three graphics stay null until a test calls addGraphics(); tests that bring
// their own shapes leave them unused.
struct CanvasCommands : ::testing::Test
{
    // The clipboard belongs to the whole process, so graphics copied by an earlier test would
    // still be there and could enable Paste. The clipboard takes ownership of the empty QMimeData.
    void SetUp() override { QApplication::clipboard()->setMimeData(new QMimeData); }
    // Places three 50-point squares with wide gaps, so that a point picks out one of them: (125,
    // 125) is inside locked, (325, 125) inside plain and (125, 325) inside other, while (600, 600)
    // hits none. The click positions in the tests depend on these rectangles.
    void addGraphics()
    {
        locked = h.addShape(QRectF(100, 100, 50, 50));
        plain = h.addShape(QRectF(300, 100, 50, 50));
        other = h.addShape(QRectF(100, 300, 50, 50));
        // Setup edits go through withoutUndo(), so that an undo() in a test takes back the command
        // being tested and not the preparation.
        h.withoutUndo([&] { locked->setIsLocked(true); });
    }
    VTSelection &selection() { return *h.viewModel->currentSelection(); }

    // Declared before the graphics because members are destroyed in reverse order: the handles
    // below are released while the harness still exists.
    CanvasHarness h;
    GraphicPtr locked, plain, other;
};

// Reads the title a command gives itself at this moment, for items whose wording depends on the
// document or the selection. The title comes back through the state that validate() fills in;
// whether the command is enabled plays no part here.
QString titleOf(CanvasHarness &h, const QString &command)
{
    CommandState state;
    h.view->commands().validate(command, state, {});
    return state.title;
}

// The order matches the four number columns of the table below, and a failure message prints the
// value as a number: 0 is the empty canvas, 3 the mixed selection.
enum class State { EmptyCanvas, LockedGraphic, ReadOnly, MixedSelection };

} // namespace

// Checks each command of one table in four states. The numbers are CommandAnswer values: 0
// disabled, 1 enabled, 2 undecided. Lock, for example, reads 0, 0, 0, 1: a locked graphic alone
// leaves nothing to lock, but a mixed selection still holds an unlocked one. Unlock reads 0, 1, 0,
// 1, since both the locked graphic alone and the mixed selection contain something to unlock.
TEST(CanvasCommandAnswers, ForTypicalStates)
{
    constexpr unsigned X = 2; // left to the caller
    const struct
    {
        QString command;
        unsigned empty, lockedGraphic, readOnly, mixed;
    } rows[] = {
        {Cut, 0, 0, 0, 1},          {Copy, 0, 1, 0, 1},           {Delete, 0, 0, 0, 1},
        {Paste, 0, 0, 0, 0},        {Duplicate, X, X, 0, X},      {SelectAll, 0, 1, 0, 1},
        {BringToFront, 0, 0, 0, 1}, {SendToBack, 0, 0, 0, 1},     {GroupSelection, 0, 0, 0, 0},
        {UngroupSelection, 0, 0, 0, 0},      {Lock, 0, 0, 0, 1},           {Unlock, 0, 1, 0, 1},
        {FlipHorizontally, 1, 1, 1, 1}, {MakeSameWidth, 0, 0, 0, 1}, {ZoomToSelection, 0, 1, 1, 1},
        {SelectSimilar, 0, 1, 0, 1}, {SelectRelated, 0, 0, 0, 0}, {CopyGraphicStyle, 0, 1, 1, 0},
        {PasteGraphicStyle, 0, 0, 0, 0}, {AlignLeftEdges, 0, 0, 0, 0}, {ZoomIn, X, X, X, X},
        {Ids::GroupAsSubgraph, 0, 0, 0, 0}, {Ids::MakeTable, 0, 0, 0, 1}, {Ids::HideGraphics, 0, 1, 1, 1},
        {Ids::MakeArtboard, 0, 1, 0, 1},      {Ids::CopyAsPDF, 0, 1, 0, 1},  {Ids::PasteInPlace, 0, 0, 0, 0},
        {Ids::DuplicateAsReference, 1, 1, 0, 1}, {Ids::CopyInstanceStyleToReference, 0, 0, 0, 0},
        {Ids::ExpandSubgraph, 0, 0, 0, 0},    {Ids::ClearTheme, X, X, 0, X},
        {Ids::SelectGraphicAbove, 0, 1, 0, 1}, {Ids::NewHorizontalGuide, 1, 1, 0, 1}, {Ids::ClearGuides, 0, 0, 0, 0},
        {Ids::ResetGuideColor, 0, 0, 0, 0},     {Ids::EditCropping, 0, 0, 0, 0}, {Ids::EndCropEditing, 0, 0, 0, 0},
        {Ids::NewLayerFromSelection, 0, 1, 0, 1}, {Ids::NewCanvasFromSelection, 0, 1, 0, 1},
        {Ids::AlignTextLeft, 0, 0, 0, 0},    {Ids::PlaceTextTop, 0, 0, 0, 1}, {Ids::AlignTextMiddleCenter, 0, 0, 0, 0},
        {Ids::SizeToFitImage, 0, 0, 0, 0},   {Ids::SpreadRow, 0, 0, 0, 1}, {Ids::OffsetHorizontally, X, X, 0, X},
        {CanvasCommandIds::AutoLayout, 0, 1, 0, 1}, {CanvasCommandIds::AutoLayoutSelection, 0, 0, 0, 1},
        {CanvasCommandIds::InsertTableRow, 0, 0, 0, 0}, {Ids::ConvertTextToShapes, 0, 0, 0, 0},
    };
    for (State state : {State::EmptyCanvas, State::LockedGraphic, State::ReadOnly, State::MixedSelection}) {
        // Each state gets its own harness, because locks, selection and the read-only flag would
        // otherwise carry over into the next one.
        CanvasHarness h;
        // This test has no fixture to clear the clipboard, and the zeros in the Paste rows hold
        // only while there is nothing to paste.
        QApplication::clipboard()->setMimeData(new QMimeData);
        VTSelection &selection = *h.viewModel->currentSelection();
        if (state != State::EmptyCanvas) {
            const GraphicPtr locked = h.addShape(QRectF(100, 100, 50, 50));
            const GraphicPtr plain = h.addShape(QRectF(300, 100, 50, 50));
            h.addShape(QRectF(100, 300, 50, 50));
            h.withoutUndo([&] { locked->setIsLocked(true); });
            // The read-only state falls to the last branch and selects the unlocked square. A 0
            // for Delete in that column therefore comes from the document, not from a lock or an
            // empty selection.
            if (state == State::LockedGraphic)
                selection.selectGraphic(locked);
            else if (state == State::MixedSelection)
                selection.selectGraphics({locked, plain});
            else
                selection.selectGraphic(plain);
        }
        // Switched on last, so that adding, locking and selecting the shapes still happens in a
        // writable document.
        if (state == State::ReadOnly)
            h.document.setReadOnly(true);
        for (const auto &row : rows) {
            // Picks the column for the state. The last branch takes whatever the others do not
            // name, so a further State needs a branch of its own or it would be compared with the
            // mixed column.
            const unsigned expected = state == State::EmptyCanvas     ? row.empty
                                      : state == State::LockedGraphic ? row.lockedGraphic
                                      : state == State::ReadOnly      ? row.readOnly
                                                                      : row.mixed;
            // EXPECT rather than ASSERT, so one wrong answer does not hide the rows after it; the
            // message names the command and the state.
            EXPECT_EQ(unsigned(h.view->validateCommand(row.command)), expected)
                << row.command.toStdString() << " in state " << int(state);
        }
    }
}

// Locked graphics do not count in this rule: a bent line with an unlocked shape is refused, but
// with a locked shape it is accepted. Among the lines that do count, one with a point between its
// ends is enough, so a straight and a bent line together are accepted.
TEST_F(CanvasCommands, RemovePointsWantsOnlyLinesAndOneWithPointsBetweenItsEnds)
{
    // Three points, hence one between the ends; the straight line below has only its two ends and
    // nothing to remove.
    const auto bent = LineGraphic::make({QPointF(0, 0), QPointF(50, 50), QPointF(100, 0)});
    const auto straight = LineGraphic::make({QPointF(0, 200), QPointF(100, 200)});
    const GraphicPtr shape = h.addShape(QRectF(300, 300, 50, 50));
    const GraphicPtr lockedShape = h.addShape(QRectF(400, 300, 50, 50));
    h.withoutUndo([&] {
        h.canvas->addGraphics({bent, straight});
        lockedShape->setIsLocked(true);
    });
    const struct
    {
        const char *name;
        GraphicList graphics;
        CommandAnswer expected;
    } rows[] = {
        {"a bent line", {bent}, CommandAnswer::Enabled},
        {"a straight line", {straight}, CommandAnswer::Disabled},
        {"two lines", {straight, bent}, CommandAnswer::Enabled},
        {"a line and a shape", {bent, shape}, CommandAnswer::Disabled},
        {"a line and a locked shape", {bent, lockedShape}, CommandAnswer::Enabled},
        {"nothing", {}, CommandAnswer::Disabled},
    };
    for (const auto &row : rows) {
        selection().clearAndSelectGraphics(row.graphics);
        EXPECT_EQ(h.view->validateCommand(Ids::RemovePoints), row.expected) << row.name;
    }
    // Repeats the selection of the first row, which was enabled, so the document's read-only flag
    // is the only thing that can change the answer.
    h.document.setReadOnly(true);
    selection().clearAndSelectGraphics({bent});
    EXPECT_EQ(h.view->validateCommand(Ids::RemovePoints), CommandAnswer::Disabled) << "read-only";
}

TEST_F(CanvasCommands, StackingCommandsAreOffWhenNothingWouldMove)
{
    addGraphics();
    // The list runs from front to back, as the answers below show: its first graphic cannot come
    // further forward and its last cannot go further back.
    const GraphicList front = h.canvas->layerAtIndex(0)->graphics();
    selection().clearAndSelectGraphic(front.front());
    EXPECT_EQ(h.view->validateCommand(BringToFront), CommandAnswer::Disabled) << "already in front";
    EXPECT_EQ(h.view->validateCommand(SendToBack), CommandAnswer::Enabled);
    selection().clearAndSelectGraphic(front.back());
    EXPECT_EQ(h.view->validateCommand(SendToBack), CommandAnswer::Disabled) << "at the back, or locked";
    // Two unlocked graphics can be grouped. Grouping leaves the new group as the whole selection,
    // which turns the two answers round: one graphic is too few to group, but it is a group and
    // can be taken apart.
    selection().clearAndSelectGraphics({plain, other});
    EXPECT_EQ(h.view->validateCommand(GroupSelection), CommandAnswer::Enabled);
    ASSERT_TRUE(h.view->performCommand(GroupSelection));
    EXPECT_EQ(h.view->validateCommand(GroupSelection), CommandAnswer::Disabled) << "the group is selected alone now";
    EXPECT_EQ(h.view->validateCommand(UngroupSelection), CommandAnswer::Enabled);
}

// Follows one graphic through the clipboard: Paste is off while the clipboard is empty, Copy turns
// it on, and each Paste adds a copy, selects it and moves it one step further than the last.
TEST_F(CanvasCommands, PasteFollowsTheClipboardAndCopyPasteRoundTrips)
{
    addGraphics();
    // A major spacing of 100 split into 10 steps gives the 10-point minor step that the offsets
    // below are measured against. Another grid here would need another value for s.
    auto grid = GridInfo::make();
    grid->setMajorGridSpacing(100);
    grid->setMinorGridSteps(10);
    h.withoutUndo([&] { h.canvas->setGridInfo(grid); });
    // Asked before Copy, so that the Enabled answer further down can only come from what Copy put
    // on the clipboard.
    EXPECT_EQ(h.view->validateCommand(Paste), CommandAnswer::Disabled);
    selection().clearAndSelectGraphic(plain);
    ASSERT_TRUE(h.view->performCommand(Copy));
    ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(PasteboardTypes::GraphicsPasteboardType));
    EXPECT_EQ(h.view->validateCommand(Paste), CommandAnswer::Enabled);
    ASSERT_TRUE(h.view->performCommand(Paste));
    // The three squares and the pasted copy.
    EXPECT_EQ(h.canvas->graphics().size(), 4u);
    ASSERT_EQ(selection().count(), 1);
    const GraphicPtr pasted = selection().selectedGraphics().front();
    EXPECT_NE(pasted, plain) << "the pasted copy is selected";
    // The undo stack is looked at only after settle() or processEvents(), here and in the other
    // tests; keep that order when adding checks.
    h.settle();
    EXPECT_EQ(h.undo().undoActionName(), QStringLiteral("Paste"));
    // The copy steps one minor grid step (ten points here) down and to the right of the
    // original, and the next paste one more.
    const double s = 10;
    // With plain at (300, 100) the first copy lands at (310, 110).
    EXPECT_EQ(pasted->geometricBounds().topLeft() - plain->geometricBounds().topLeft(), QPointF(s, s));
    // The variable pasted still holds the first copy, so the next difference is measured from that
    // copy and not from the original: the second one lands at (320, 120).
    ASSERT_TRUE(h.view->performCommand(Paste));
    ASSERT_EQ(selection().count(), 1);
    EXPECT_EQ(selection().selectedGraphics().front()->geometricBounds().topLeft() - pasted->geometricBounds().topLeft(),
              QPointF(s, s));
}

// Text alignment asks for text to align, text placement for an unlocked shape to place it in
// (inside groups too), and Size to Fit Image for a shown image: a line alone takes none of them.
TEST(CanvasCommandAnswers, TextAndImageCommandsFollowWhatTheSelectionHolds)
{
    CanvasHarness h;
    QApplication::clipboard()->setMimeData(new QMimeData);
    // Adds a shape and fills its text area. The cast is to a reference, so a graphic of another
    // kind would throw std::bad_cast at this point instead of leading to a null pointer later.
    const auto withText = [&](const QRectF &bounds) {
        const GraphicPtr shape = h.addShape(bounds);
        h.withoutUndo([&] { dynamic_cast<SolidGraphic &>(*shape).textArea()->setContents(AttributedString(u"Text"_qs)); });
        return shape;
    };
    const GraphicPtr line = LineGraphic::make({QPointF(10, 500), QPointF(200, 520)});
    h.withoutUndo([&] { h.canvas->addGraphic(line, h.canvas->layerAtIndex(0)); });
    const GraphicPtr text = withText(QRectF(100, 100, 80, 40));
    const GraphicPtr lockedText = withText(QRectF(300, 100, 80, 40));
    // Locked after its text is in place, so the lock cannot get in the way of the setup.
    h.withoutUndo([&] { lockedText->setIsLocked(true); });
    // The selected graphic will be the group itself, while the text sits in its two members. The
    // row for it passes only if the commands look inside.
    const GraphicPtr group = h.addGroup({withText(QRectF(100, 300, 80, 40)), withText(QRectF(300, 300, 80, 40))});
    const GraphicPtr pictured = h.addShape(QRectF(500, 100, 60, 60));
    // The picture is drawn and encoded to PNG in memory, so the test needs no image file. A
    // failure to encode it stops the test here, before the Size to Fit Image row could give a
    // misleading answer.
    QImage picture(QSize(40, 20), QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
    const ImageReferencePtr image = ImageReference::imageWithData(png, u"png"_qs, nullptr);
    ASSERT_TRUE(image);
    h.withoutUndo([&] { dynamic_cast<SolidGraphic &>(*pictured).setImageReference(image); });

    // Alignment and placement are independent: the locked shape has text to align but takes no
    // placement, and the shape with the image takes placement but has no text to align. Align
    // Middle Center needs both, so its column is 1 exactly where the two columns before it are 1.
    const struct
    {
        const char *what;
        GraphicPtr selected;
        unsigned alignLeft, placeTop, middleCenter, fitImage;
    } rows[] = {
        {"a line alone", line, 0, 0, 0, 0},
        {"a shape with text", text, 1, 1, 1, 0},
        {"a locked shape", lockedText, 1, 0, 0, 0},
        {"a group of shapes with text", group, 1, 1, 1, 0},
        {"a shape showing an image", pictured, 0, 1, 0, 1},
    };
    VTSelection &selection = *h.viewModel->currentSelection();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        selection.clearAndSelectGraphic(row.selected);
        EXPECT_EQ(unsigned(h.view->validateCommand(Ids::AlignTextLeft)), row.alignLeft);
        // The three placement commands share one column, so they have to answer alike for every
        // row.
        for (const QString &command : {Ids::PlaceTextTop, Ids::PlaceTextMiddle, Ids::PlaceTextBottom})
            EXPECT_EQ(unsigned(h.view->validateCommand(command)), row.placeTop) << command.toStdString();
        EXPECT_EQ(unsigned(h.view->validateCommand(Ids::AlignTextMiddleCenter)), row.middleCenter);
        EXPECT_EQ(unsigned(h.view->validateCommand(Ids::SizeToFitImage)), row.fitImage);
    }
}

// performCommand() applies the command's own rule before it acts. With only the locked square
// selected, Delete is disabled, so the call returns false, beeps once and leaves all three squares
// on the canvas.
TEST_F(CanvasCommands, DisabledCommandsBeepAndDoNothing)
{
    addGraphics();
    selection().clearAndSelectGraphic(locked);
    EXPECT_FALSE(h.view->performCommand(Delete));
    EXPECT_EQ(h.view->beepCount(), 1);
    EXPECT_EQ(h.canvas->graphics().size(), 3u);
}

// A canvas view outside a document window deletes and selects all by the window's rule: a
// delete the canvas refuses beeps, and Select All leaves out locked and hidden graphics.
TEST_F(CanvasCommands, DeleteAndSelectAllFollowTheWindowsRuleOutsideAWindow)
{
    addGraphics();
    VTLayer *stuckLayer = nullptr;
    GraphicPtr stuck;
    // The graphic goes onto the new layer first and the layer is locked afterwards. The graphic
    // itself stays unlocked, which is what separates this case from the locked square. Hiding
    // other gives Select All a third kind of graphic to leave out.
    h.withoutUndo([&] {
        stuckLayer = h.canvas->addLayerAtIndex(0);
        stuck = ShapedGraphic::make(QRectF(400, 300, 50, 50));
        h.canvas->addGraphic(stuck, stuckLayer);
        stuckLayer->setLocked(true);
        other->setIsVisible(false);
    });
    // The refusal below is only meaningful if the graphic really is on the layer that was locked.
    ASSERT_EQ(stuck->layer(), stuckLayer);
    h.view->setFocus();

    // Chosen on its locked layer, as the window chooses an artboard there.
    selection().clearAndSelectGraphicIgnoringLockedLayer(stuck);
    // Validation lets this through, and the refusal comes only when the delete is carried out.
    // That differs from a locked graphic, for which the command is already disabled.
    ASSERT_EQ(h.view->validateCommand(Delete), CommandAnswer::Enabled);
    h.key(Qt::Key_Backspace);
    EXPECT_EQ(h.view->beepCount(), 1) << "the canvas refused: its layer is locked";
    // Still the three squares and the graphic on the locked layer.
    EXPECT_EQ(h.canvas->graphics().size(), 4u);

    // Of the four graphics one is locked, one is hidden and one is on a locked layer, which leaves
    // plain.
    ASSERT_TRUE(h.view->performCommand(SelectAll));
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {plain.get()})) << "nothing locked, hidden or on a locked layer";
}

// A click on a graphic outside the selection replaces the selection before the menu is built, so
// the items describe the graphic under the pointer. Starting with other selected makes that change
// visible.
TEST_F(CanvasCommands, ContextMenuOfAGraphicSelectsItFirst)
{
    addGraphics();
    selection().clearAndSelectGraphic(other);
    // The menu is built but not shown, and it belongs to the caller, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(h.view->contextMenuForPoint({325, 125}));
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {plain.get()}));
    EXPECT_EQ(titles(*menu), (QStringList {"Cut", "Copy", "Duplicate", "Delete", "Lock", "Format >", "Select >", "Order >",
                                           "Transform >", "Move to Layer >", "Move to Canvas >", "Zoom to Selection"}));
    ASSERT_TRUE(submenu(*menu, "Order"));
    EXPECT_TRUE(titles(*submenu(*menu, "Order")).contains("Bring To Front"));

    // For a locked graphic Cut, Duplicate, Delete, Lock and Order are absent rather than greyed
    // out, and Unlock stands where Lock was.
    std::unique_ptr<QMenu> onLocked(h.view->contextMenuForPoint({125, 125}));
    EXPECT_EQ(titles(*onLocked), (QStringList {"Copy", "Unlock", "Format >", "Select >", "Transform >", "Move to Layer >",
                                               "Move to Canvas >", "Zoom to Selection"}))
        << "items added if valid drop out";
    ASSERT_TRUE(submenu(*onLocked, "Move to Layer"));
    // The squares' layer is the last entry of the submenu. constLast() must not be called on an
    // empty list, so this counts on the submenu having items.
    const QAction *layerItem = submenu(*onLocked, "Move to Layer")->actions().constLast();
    EXPECT_TRUE(layerItem->isChecked()) << "the selection is on that layer already";
}

TEST_F(CanvasCommands, ContextMenusOfCanvasAndGuide)
{
    addGraphics();
    // No square covers (600, 600), so this is the menu of the canvas itself. Only its first five
    // titles are pinned, and the Guides submenu is looked for separately wherever it stands.
    std::unique_ptr<QMenu> canvasMenu(h.view->contextMenuForPoint({600, 600}));
    EXPECT_EQ(titles(*canvasMenu).mid(0, 5), (QStringList {"Paste", "Select All", "Lay Out Diagram", "Edit Canvas Styles", "View >"}));
    EXPECT_TRUE(titles(*canvasMenu).contains("Guides >"));
    // The canvas menu keeps Paste in its place when there is nothing to paste, unlike the
    // graphic's menu, where items that do not apply are left out.
    EXPECT_FALSE(canvasMenu->actions().front()->isEnabled()) << "Paste is shown, disabled, with an empty clipboard";

    std::shared_ptr<VTManualGuide> guide;
    h.withoutUndo([&] {
        // Guides are switched on first because the test needs one that can be hit. The guide at
        // height 125 runs through the locked square, so the click at (120, 125) is on both.
        h.document.portfolio()->setShowGuides(true);
        guide = h.canvas->addHorizontalGuide(125);
    });
    std::unique_ptr<QMenu> guideMenu(h.view->contextMenuForPoint({120, 125}));
    EXPECT_EQ(titles(*guideMenu), (QStringList {"Delete", "Hide Guides", "Select Guides with This Color"}))
        << "a guide wins over the graphic under it; its colour is the only one";
    // Opening the menu also selected the guide, and Delete, triggered as the first item below,
    // removes it from the canvas.
    ASSERT_EQ(selection().selectedGuides().size(), 1u);
    guideMenu->actions().front()->trigger();
    EXPECT_TRUE(h.canvas->horizontalGuides().empty());
}

TEST_F(CanvasCommands, RightClickOpensTheMenuExceptInPresentationMode)
{
    addGraphics();
    h.rightClick({325, 125});
    // The menu is looked for only after pending events have run.
    QCoreApplication::processEvents();
    ASSERT_TRUE(h.view->openContextMenu());
    h.view->openContextMenu()->close();
    // Qt carries out deleteLater() through a DeferredDelete event, which processEvents() does not
    // normally deliver. Sending it by hand makes the deletion happen now, so the next line can
    // check that the view has let go of the menu.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(h.view->openContextMenu()) << "the menu goes when it closes";

    // Cleared so that an empty selection afterwards shows the click selected nothing either;
    // outside presentation mode the same click would select plain.
    selection().clearSelection();
    h.view->setPresentationMode(true);
    h.rightClick({325, 125});
    EXPECT_FALSE(h.view->openContextMenu());
    EXPECT_TRUE(h.selected().empty());
}

TEST_F(CanvasCommands, WindowMenusReachTheCanvasThroughTheRouter)
{
    addGraphics();
    CommandRouter router;
    // Ties the view's commands to its widget. The calls below pass only a command name, so the
    // router has to find the view through the keyboard focus.
    router.setContextForWidget(h.view, &h.view->commands());
    h.view->setFocus();
    selection().clearAndSelectGraphic(plain);
    // Without the focus the router would have no reason to ask this view, and the failures after
    // it would point at the wrong cause.
    ASSERT_EQ(h.view, QApplication::focusWidget());
    EXPECT_TRUE(router.validate(Delete).enabled);
    EXPECT_TRUE(router.perform(Delete));
    EXPECT_EQ(h.canvas->graphics().size(), 2u);
    EXPECT_FALSE(router.validate(Delete).enabled) << "nothing selected now";
}

TEST_F(CanvasCommands, ObjectStyleCopiesOntoOtherGraphicsAsOneUndoEntry)
{
    addGraphics();
    h.withoutUndo([&] { plain->setRotation(0); });
    PlistDictionary before;
    // The same mask is used for all four readings of a style in this test, so the dictionaries
    // cover the same part of it and can be compared.
    other->addStyle(0xFFFFFF, before);
    selection().clearAndSelectGraphic(plain);
    // Gives plain a style that differs from the others. Without this the comparison with the
    // earlier style would fail even when the paste worked.
    h.withoutUndo([&] { plain->setFillStyleDraws(false); });
    ASSERT_TRUE(h.view->performCommand(CopyGraphicStyle));
    // One locked graphic in the selection does not disable the paste, because other can still take
    // the style.
    selection().clearAndSelectGraphics({other, locked});
    EXPECT_EQ(h.view->validateCommand(PasteGraphicStyle), CommandAnswer::Enabled);
    ASSERT_TRUE(h.view->performCommand(PasteGraphicStyle));
    PlistDictionary copied, source;
    other->addStyle(0xFFFFFF, copied);
    plain->addStyle(0xFFFFFF, source);
    // The two checks belong together: the first shows the style arrived, the second that it was
    // not already there.
    EXPECT_EQ(copied, source);
    EXPECT_NE(copied, before);
    h.settle();
    // A single undo has to bring back the complete earlier style.
    ASSERT_TRUE(h.undo().undo());
    PlistDictionary undone;
    other->addStyle(0xFFFFFF, undone);
    EXPECT_EQ(undone, before);
}

TEST_F(CanvasCommands, SelectSimilarTakesEveryGraphicOfTheKind)
{
    addGraphics();
    selection().clearAndSelectGraphic(plain);
    ASSERT_TRUE(h.view->performCommand(SelectSimilar));
    // The locked square is among the three, so Select Similar does not pass over locked graphics
    // as Select All does.
    EXPECT_EQ(h.selected().size(), 3u) << "three rectangles";
}

TEST_F(CanvasCommands, ToTargetCommandsActOnTheGraphicTheMenuWasOpenedOn)
{
    addGraphics();
    LineGraphicPtr line = LineGraphic::make({QPointF(350, 125), QPointF(400, 125)});
    // The line starts at plain and ends at other, while locked stays unconnected. The related,
    // neighbour and descendant answers below all follow from these two connections.
    h.withoutUndo([&] {
        h.canvas->addGraphic(line);
        line->setTail(VTConnection(plain, 0));
        line->setHead(VTConnection(other, 0));
    });
    EXPECT_EQ(h.view->validateCommand(Ids::SelectRelatedToTarget), CommandAnswer::Disabled) << "no menu, no target";
    // Held as a raw pointer and deleted by hand, because the moment of deletion is part of the
    // test: the view has a target only as long as its menu exists.
    QMenu *menu = h.view->contextMenuForPoint({325, 125});
    ASSERT_EQ(h.view->contextMenuTarget(), plain);
    EXPECT_EQ(h.view->validateCommand(Ids::SelectAncestorsToTarget), CommandAnswer::Enabled);
    ASSERT_TRUE(h.view->performCommand(Ids::SelectRelatedToTarget));
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {plain.get(), line.get(), other.get()}));
    delete menu;
    EXPECT_FALSE(h.view->contextMenuTarget()) << "the target goes with the menu";

    menu = h.view->contextMenuForPoint({325, 125});
    ASSERT_TRUE(h.view->performCommand(CanvasCommandIds::SelectNeighborsToTarget));
    // Neighbours are the graphics at the far end of the connections; neither the target nor the
    // line between them is included.
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {other.get()})) << "the target's neighbours below it";
    ASSERT_TRUE(h.view->performCommand(CanvasCommandIds::SelectSimilarToTarget));
    // Only plain, other and the line are pinned here; the locked square is also a rectangle, and
    // the check leaves open whether it is taken.
    EXPECT_TRUE(h.selected().count(plain.get()) && h.selected().count(other.get()) && !h.selected().count(line.get()))
        << "the rectangles, not the line";
    delete menu;
    EXPECT_FALSE(h.view->performCommand(CanvasCommandIds::SelectSimilarToTarget)) << "no menu, no target";

    menu = h.view->contextMenuForPoint({125, 325});
    EXPECT_EQ(h.view->validateCommand(Ids::SelectRelatedToTarget), CommandAnswer::Enabled) << "the line's other end";
    delete menu;
    menu = h.view->contextMenuForPoint({125, 125});
    EXPECT_EQ(h.view->validateCommand(Ids::SelectDescendantsToTarget), CommandAnswer::Disabled) << "nothing connected";
    delete menu;
}

// A 2 x 2 table of 50-point cells: Insert Table Row adds a row under the selected cell and
// moves the selection to the new cell below it; Insert Table Column does the same to the
// right; one undo each. Select Table Row and Column add the cell's row or column to the
// selection. A graphic outside a table offers none of them.
TEST_F(CanvasCommands, TableRowsAndColumns)
{
    // The cells are listed row by row, so graphicAtRow(0, 1) is the cell at (150, 100) and
    // graphicAtRow(1, 0) the one at (100, 150).
    GraphicList cells;
    for (const QPointF &origin : {QPointF(100, 100), QPointF(150, 100), QPointF(100, 150), QPointF(150, 150)})
        cells.push_back(h.addShape(QRectF(origin, QSizeF(50, 50))));
    const std::shared_ptr<TableGroup> table = h.addTable(cells);
    ASSERT_TRUE(table);
    const GraphicPtr outside = h.addShape(QRectF(400, 400, 50, 50));
    // A picture of the whole canvas, so that comparing it after an undo also catches leftovers
    // outside the selected cell, such as other cells that stayed moved.
    const PlistDictionary before = h.canvasPlist();

    using namespace CanvasCommandIds;
    selection().clearAndSelectGraphic(outside);
    for (const QString &command : {InsertTableRow, InsertTableColumn, SelectTableRow, SelectTableColumn})
        EXPECT_EQ(h.view->validateCommand(command), CommandAnswer::Disabled) << command.toStdString();

    // From row 0 the new row gets index 1, so the new cell lies at (150, 150), and the old row 1
    // becomes row 2 at height 200. Column 1 stays the column throughout.
    selection().clearAndSelectGraphic(table->graphicAtRow(0, 1));
    ASSERT_TRUE(h.view->performCommand(InsertTableRow));
    QCoreApplication::processEvents();
    EXPECT_EQ(table->numberOfRows(), 3);
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {table->graphicAtRow(1, 1).get()})) << "the new cell below";
    EXPECT_EQ(table->graphicAtRow(1, 1)->bounds(), QRectF(150, 150, 50, 50));
    EXPECT_EQ(table->graphicAtRow(2, 1)->bounds(), QRectF(150, 200, 50, 50)) << "the row below moved down";
    EXPECT_EQ(h.undo().undoActionName(), QStringLiteral("Insert Row"));
    ASSERT_TRUE(h.undo().undo());
    EXPECT_EQ(h.canvasPlist(), before);

    // Cells are asked for again after each undo instead of being kept from before. From column 0
    // the new column gets index 1, so the new cell is at row 1, column 1.
    selection().clearAndSelectGraphic(table->graphicAtRow(1, 0));
    ASSERT_TRUE(h.view->performCommand(InsertTableColumn));
    QCoreApplication::processEvents();
    EXPECT_EQ(table->numberOfColumns(), 3);
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {table->graphicAtRow(1, 1).get()})) << "the new cell to the right";
    ASSERT_TRUE(h.undo().undo());
    EXPECT_EQ(h.canvasPlist(), before);

    selection().clearAndSelectGraphic(table->graphicAtRow(1, 0));
    ASSERT_TRUE(h.view->performCommand(SelectTableRow));
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {table->graphicAtRow(1, 0).get(), table->graphicAtRow(1, 1).get()}));
    selection().selectGraphic(outside);
    ASSERT_FALSE(h.view->performCommand(SelectTableColumn)) << "two graphics selected: no one cell";
    // Back to a single cell, which the command needs to know which column is meant; it then adds
    // the cell below.
    selection().clearAndSelectGraphic(table->graphicAtRow(0, 1));
    ASSERT_TRUE(h.view->performCommand(SelectTableColumn));
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {table->graphicAtRow(0, 1).get(), table->graphicAtRow(1, 1).get()}));

    h.document.setReadOnly(true);
    EXPECT_EQ(h.view->validateCommand(InsertTableRow), CommandAnswer::Disabled) << "a read-only document";
}

// The names the window forwards to the canvas run the canvas's commands: its toolbar's
// Front and Group buttons among them.
TEST_F(CanvasCommands, ForwardedNamesRunTheCanvasCommands)
{
    addGraphics();
    selection().clearAndSelectGraphics({plain, other});
    CommandState state;
    // Goes to the view's command context directly with the forwarded name, in place of the
    // constants and performCommand() used elsewhere.
    h.view->commands().validate(QStringLiteral("canvas.group"), state, {});
    EXPECT_TRUE(state.enabled);
    h.view->commands().run(QStringLiteral("canvas.group"), {});
    // What remains is the locked square and the new group.
    EXPECT_EQ(h.canvas->graphics().size(), 2u) << "two graphics grouped";
    h.view->commands().validate(QStringLiteral("canvas.bringToFront"), state, {});
    // Compares the two ways of asking and not a fixed answer, so the check holds wherever the new
    // group stands in the stacking order.
    EXPECT_EQ(state.enabled, h.view->validateCommand(BringToFront) == CommandAnswer::Enabled);
}

// Edit Canvas Styles puts the styles editor above the canvas and the inspectors on its chosen
// style; the second time it takes both back. The editor's model is set up once.
TEST_F(CanvasCommands, TheCanvasStylesEditorTogglesAboveTheCanvas)
{
    using CanvasCommandIds::EditCanvasTheme;
    QLayout *column = h.area.view()->layout();
    // Counted before the editor is opened, so the checks are relative and do not depend on what
    // else the column holds.
    const int widgets = column->count();
    CommandState state;
    h.view->commands().validate(EditCanvasTheme, state, {});
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.title, QStringLiteral("Edit Canvas Styles"));

    ASSERT_TRUE(h.view->performCommand(EditCanvasTheme));
    EXPECT_TRUE(h.area.isThemeEditorVisible());
    EXPECT_EQ(column->indexOf(h.area.themeEditor()), 0) << "the editor on top, then its separator";
    EXPECT_EQ(column->count(), widgets + 2);
    EXPECT_EQ(h.viewModel->inspectorSource(), GraphicInspectorSource::ThemeEditor);
    // Kept only to compare addresses after the editor has been closed and opened again; a model
    // built anew would show as a different pointer.
    const auto editorModel = h.viewModel->themeViewModel.get();
    h.view->commands().validate(EditCanvasTheme, state, {});
    EXPECT_EQ(state.title, QStringLiteral("Close Canvas Styles Editor"));

    ASSERT_TRUE(h.view->performCommand(EditCanvasTheme));
    EXPECT_FALSE(h.area.isThemeEditorVisible());
    // The separator has to leave the layout together with the editor, or each round would add one
    // more widget.
    EXPECT_EQ(column->count(), widgets);
    EXPECT_EQ(h.viewModel->inspectorSource(), GraphicInspectorSource::CanvasSelection);
    ASSERT_TRUE(h.view->performCommand(EditCanvasTheme));
    EXPECT_EQ(h.viewModel->themeViewModel.get(), editorModel) << "set up on the first showing only";
}

// The graphic menu's Move to Layer and Move to Canvas items: one per layer or canvas, checked
// where the whole selection is, mixed where part of it is; choosing one moves the selection
// there (on another canvas, to its first visible unlocked layer) in one undo step. A graphic
// inside a group keeps every item disabled.
TEST_F(CanvasCommands, MovingTheSelectionToALayerOrCanvas)
{
    addGraphics();
    VTLayer *second = nullptr;
    VTModel *otherCanvas = nullptr;
    h.withoutUndo([&] {
        second = h.canvas->newLayer();
        otherCanvas = h.document.portfolio()->addModel();
        // A locked layer on the target canvas gives the move something to skip. Without it the
        // canvas's first layer would do, and the rule of the first visible unlocked layer would go
        // untested.
        otherCanvas->newLayer()->setLocked(true);
        // Puts the two graphics on different layers of the same canvas, which is what produces the
        // mixed mark below.
        h.canvas->moveGraphic(other, 0, second);
    });
    ASSERT_TRUE(second && otherCanvas);
    selection().clearAndSelectGraphics({plain, other});
    const PlistDictionary before = h.canvasPlist();

    // Finds an item by its exact text in the named submenu and gives null if the submenu or the
    // item is absent. The return type is written out because the lambda returns both nullptr and a
    // QAction pointer, from which no single type could be deduced.
    auto item = [&](const QMenu &menu, const char *submenuTitle, const QString &title) -> QAction * {
        const QMenu *sub = submenu(menu, QString::fromUtf8(submenuTitle));
        if (!sub)
            return nullptr;
        for (QAction *action : sub->actions())
            if (action->text() == title)
                return action;
        return nullptr;
    };
    // The click is on plain, which is already selected, so the selection of two stays as it is and
    // is not narrowed to the graphic under the pointer.
    std::unique_ptr<QMenu> menu(h.view->contextMenuForPoint({325, 125}));
    const auto layers = h.canvas->combinedLayers();
    QAction *toSecond = item(*menu, "Move to Layer", second->displayName());
    ASSERT_TRUE(toSecond);
    EXPECT_TRUE(toSecond->isCheckable());
    EXPECT_EQ(h.view->commands().handles(CanvasCommandIds::MoveSelectionToLayer), true);
    CommandState state;
    // The command takes its layer as a position in combinedLayers(), so the layer's place in that
    // list is worked out here. A layer not in the list would give the list's size, one past the
    // last valid index.
    const auto index = std::find_if(layers.begin(), layers.end(), [&](const VTLayerPtr &l) { return l.get() == second; }) - layers.begin();
    h.view->commands().validate(CanvasCommandIds::MoveSelectionToLayer, state, int(index));
    EXPECT_EQ(state.state, CommandState::Check::Mixed) << "one of the two is there";
    toSecond->trigger();
    EXPECT_EQ(plain->layer(), second);
    EXPECT_EQ(other->layer(), second);
    h.settle();
    ASSERT_TRUE(h.undo().undo());
    EXPECT_EQ(h.canvasPlist(), before);

    menu.reset(h.view->contextMenuForPoint({325, 125}));
    QAction *toCanvas = item(*menu, "Move to Canvas", otherCanvas->sheetTitle());
    ASSERT_TRUE(toCanvas);
    toCanvas->trigger();
    EXPECT_EQ(plain->model(), otherCanvas);
    EXPECT_EQ(plain->layer(), otherCanvas->firstVisibleUnlockedLayer()) << "not the locked layer on top";
    // Both selected graphics have gone and only the locked square is left.
    EXPECT_EQ(h.canvas->graphics().size(), 1u);
    h.settle();
    EXPECT_EQ(h.undo().undoActionName(), QStringLiteral("Move to Canvas"));
    ASSERT_TRUE(h.undo().undo());
    EXPECT_EQ(h.canvasPlist(), before);

    // Onto a shared layer: the graphics go to its master layer, on the shared layer's canvas.
    VTLayerClone *shared = nullptr;
    h.withoutUndo([&] { shared = h.canvas->newSharedLayers({}); });
    ASSERT_TRUE(shared);
    // The shared layer on this canvas stands for a master layer that belongs to another model. The
    // graphic must end up on the master, so both its layer and its model change.
    const VTLayerPtr master = shared->masterLayer();
    ASSERT_TRUE(master && master->model() != h.canvas);
    selection().clearAndSelectGraphic(plain);
    menu.reset(h.view->contextMenuForPoint({325, 125}));
    QAction *toShared = item(*menu, "Move to Layer", shared->displayName());
    ASSERT_TRUE(toShared);
    toShared->trigger();
    EXPECT_EQ(plain->layer(), master.get());
    h.settle();
    ASSERT_TRUE(h.undo().undo());
    EXPECT_EQ(plain->model(), h.canvas);

    // Selects plain itself and not the group around it. Index 0 is simply a layer that exists,
    // since a graphic inside a group may not move to one at all.
    h.addGroup({plain, other});
    selection().clearAndSelectGraphic(plain);
    h.view->commands().validate(CanvasCommandIds::MoveSelectionToLayer, state, 0);
    EXPECT_FALSE(state.enabled) << "a graphic inside a group stays where it is";
}

// Menu items of commands the canvas leaves undecided: the Boolean shape operations want two
// unlocked shapes and nothing else on a visible, unlocked layer; in presentation mode every
// undecided item is disabled, and while a sheet is shown every item.
TEST_F(CanvasCommands, MenuItemRulesForUndecidedCommands)
{
    addGraphics();
    const LineGraphicPtr line = LineGraphic::make({{0, 0}, {50, 50}});
    h.withoutUndo([&] { h.canvas->addGraphic(line, h.canvas->layerAtIndex(0)); });
    // A locked graphic counts as an extra one here: two good shapes with a locked one are refused,
    // whereas Remove Points ignores locked graphics. The line is refused because it is not a
    // shape, even beside two that are.
    const struct
    {
        GraphicList selected;
        CommandAnswer union_;
    } rows[] = {
        {{plain, other}, CommandAnswer::Enabled},
        {{plain}, CommandAnswer::Disabled},
        {{plain, other, locked}, CommandAnswer::Disabled},
        {{plain, other, line}, CommandAnswer::Disabled},
    };
    for (const auto &row : rows) {
        selection().clearAndSelectGraphics(row.selected);
        EXPECT_EQ(h.view->validateCommand(Ids::UnionShapes), row.union_) << row.selected.size();
        EXPECT_EQ(h.view->validateCommand(Ids::SubtractShapes), row.union_) << row.selected.size();
    }
    EXPECT_EQ(h.view->validateCommand(ZoomIn), CommandAnswer::Undecided);
    // Zero stands for no earlier zoom level, so Previous Zoom is disabled for 0.0 and enabled for
    // 2.0.
    for (const double last : {0.0, 2.0}) {
        h.viewModel->setLastZoomLevel(last);
        CommandState previous;
        h.view->commands().validate(PreviousZoom, previous, {});
        EXPECT_EQ(previous.enabled, last != 0.0) << "Previous Zoom wants a zoom to go back to";
    }
    {
        // While a sheet is up every item is disabled, whatever the command's own rule.
        QDialog sheet(h.view->window());
        // The modality is set before the dialog is shown, as Qt requires for it to take effect.
        // show() returns at once, where exec() would hold the test until the dialog closed.
        sheet.setWindowModality(Qt::WindowModal);
        sheet.show();
        EXPECT_EQ(h.view->validateCommand(ZoomToSelection), CommandAnswer::Disabled);
        EXPECT_EQ(h.view->validateCommand(ZoomIn), CommandAnswer::Disabled);
    }
    // The dialog was destroyed at the end of its block, so the command's own rule applies again,
    // and the graphics of the last table row are still selected.
    EXPECT_EQ(h.view->validateCommand(ZoomToSelection), CommandAnswer::Enabled);
    h.view->setPresentationMode(true);
    EXPECT_EQ(h.view->validateCommand(ZoomIn), CommandAnswer::Disabled);
    EXPECT_EQ(h.view->validateCommand(ZoomToSelection), CommandAnswer::Enabled) << "decided commands keep their rule";
}

// Copy and Cut of the graphic the menu was opened on: the four clipboard types, and a cut
// that takes only that graphic, under its own undo name, leaving the rest selected.
TEST_F(CanvasCommands, CutTargetTakesOnlyTheMenusGraphic)
{
    addGraphics();
    selection().clearAndSelectGraphics({plain, other});
    // Tried while two graphics are selected, which shows that the command goes by the menu's
    // target and does not fall back on the selection.
    EXPECT_FALSE(h.view->performCommand(CanvasCommandIds::CutTarget)) << "no menu, no target";
    std::unique_ptr<QMenu> menu(h.view->contextMenuForPoint({325, 125}));
    ASSERT_EQ(h.view->contextMenuTarget(), plain);
    ASSERT_TRUE(h.view->performCommand(CanvasCommandIds::CutTarget));
    // Fetched after the cut, since a new copy replaces the object the clipboard holds. The
    // clipboard owns it.
    const QMimeData *data = QApplication::clipboard()->mimeData();
    for (const QString &type : {PasteboardTypes::GraphicsPasteboardType, PasteboardTypes::PDF, PasteboardTypes::PNG,
                                PasteboardTypes::TIFF})
        EXPECT_TRUE(data && data->hasFormat(type)) << type.toStdString();
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {other.get()}));
    EXPECT_EQ(h.canvas->graphics().size(), 2u);
    h.settle();
    EXPECT_EQ(h.undo().undoActionName(), QStringLiteral("Cut"));
    h.undo().undo();
    EXPECT_EQ(h.canvas->graphics().size(), 3u) << "one undo brings it back";

    // The new menu is built before reset() destroys the old one, so for a moment both exist. The
    // target has to be the new menu's even after the old one is gone, which the successful
    // CopyTarget below confirms.
    menu.reset(h.view->contextMenuForPoint({125, 125}));
    EXPECT_FALSE(h.view->performCommand(CanvasCommandIds::CutTarget)) << "a locked graphic is not cut";
    EXPECT_TRUE(h.view->performCommand(CanvasCommandIds::CopyTarget)) << "but may be copied";
    EXPECT_EQ(h.canvas->graphics().size(), 3u);
}

// Saving a favourite style asks for a name in a sheet; only Save with one graphic saves.
TEST_F(CanvasCommands, SaveStyleAsksForANameAndCancelSavesNothing)
{
    addGraphics();
    // Looks up an item of the Format submenu by exact text; when the submenu is absent it searches
    // an empty list and returns null.
    auto formatItem = [&](QMenu &menu, const QString &title) -> QAction * {
        const QMenu *format = submenu(menu, "Format");
        for (QAction *action : format ? format->actions() : QList<QAction *>())
            if (action->text() == title)
                return action;
        return nullptr;
    };
    // Searched for anew on each call because every panel is deleted once it closes; null means
    // that none is open.
    auto panel = [&] { return h.view->window()->findChild<NamePanelController *>(); };

    std::unique_ptr<QMenu> menu(h.view->contextMenuForPoint({325, 125}));
    QAction *save = formatItem(*menu, "Save to Favorite Shape Styles");
    ASSERT_TRUE(save);
    EXPECT_FALSE(formatItem(*menu, "Save to Favorite Text Styles")) << "the shape holds no text";
    save->trigger();
    ASSERT_TRUE(panel());
    EXPECT_EQ(panel()->label(), QStringLiteral("Style Name:"));
    EXPECT_TRUE(panel()->saveButton()->isEnabled()) << "the name is not checked";
    panel()->nameField()->setText(QStringLiteral("Cancelled Style"));
    panel()->reject();
    // Delivers the pending deletion, so that the next search finds the second panel and not the
    // cancelled one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(StylesManager::shared().styleNamed(StylesManager::Kind::Shape, QStringLiteral("Cancelled Style")));

    save->trigger();
    ASSERT_TRUE(panel());
    // The leading blank is deliberate: the style must be found under exactly this text, which
    // shows the name is not trimmed.
    panel()->nameField()->setText(QStringLiteral(" Plain Box"));
    if (const QByteArray folder = qgetenv("VT_SCREENSHOT_DIR"); !folder.isEmpty())
        panel()->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/canvas-name-panel.png"));
    panel()->saveButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(StylesManager::shared().styleNamed(StylesManager::Kind::Shape, QStringLiteral(" Plain Box"))) << "saved as typed";
    EXPECT_FALSE(panel());

    // The item's title names the kind of style to be saved, so a selected line changes it from
    // shape to line styles.
    LineGraphicPtr line = LineGraphic::make({QPointF(400, 400), QPointF(500, 400)});
    h.withoutUndo([&] { h.canvas->addGraphic(line); });
    selection().clearAndSelectGraphic(line);
    EXPECT_EQ(titleOf(h, CanvasCommandIds::SaveStyle), QStringLiteral("Save to Favorite Line Styles"));
    // The command refuses before it asks for a name, so no panel may appear.
    selection().clearAndSelectGraphics({plain, other});
    EXPECT_FALSE(h.view->performCommand(CanvasCommandIds::SaveStyle)) << "two graphics: nothing to save";
    EXPECT_FALSE(panel());
}

// Hide Guides says which way it goes, and hiding lets go of the selected guides.
TEST_F(CanvasCommands, HideGuidesTitleFollowsTheDocument)
{
    std::shared_ptr<VTManualGuide> guide;
    h.withoutUndo([&] {
        h.document.portfolio()->setShowGuides(true);
        guide = h.canvas->addHorizontalGuide(125);
    });
    // With a guide selected before hiding, the empty guide selection further down shows that
    // hiding released it.
    selection().clearAndSelectGuide(guide);
    EXPECT_EQ(titleOf(h, CanvasCommandIds::ToggleManualGuides), QStringLiteral("Hide Guides"));
    std::unique_ptr<QMenu> menu(h.view->contextMenuForPoint({120, 125}));
    EXPECT_TRUE(titles(*menu).contains("Hide Guides"));
    // One command serves both directions: it turns the document's setting over, and the title then
    // offers the way back.
    ASSERT_TRUE(h.view->performCommand(CanvasCommandIds::ToggleManualGuides));
    EXPECT_FALSE(h.document.portfolio()->showGuides());
    EXPECT_TRUE(selection().selectedGuides().empty());
    EXPECT_EQ(titleOf(h, CanvasCommandIds::ToggleManualGuides), QStringLiteral("Show Guides"));
}

// Remove Points straightens bent lines, keeping their ends, as one undo step. It is offered
// only while every unlocked selected graphic is a line and one of them bends. A context
// menu's graphic that is no longer selected is straightened alone.
TEST_F(CanvasCommands, RemovePointsStraightensTheChosenLines)
{
    const GraphicPtr shape = h.addShape(QRectF(600, 100, 50, 50));
    const LineGraphicPtr bent = LineGraphic::make({{100, 400}, {200, 450}, {300, 400}});
    // Two points between the ends, against one in bent, so the test also covers removing several
    // points from one line.
    const LineGraphicPtr zigzag = LineGraphic::make({{100, 500}, {150, 550}, {200, 500}, {300, 550}});
    const LineGraphicPtr straight = LineGraphic::make({{100, 600}, {300, 600}});
    h.withoutUndo([&] {
        for (const LineGraphicPtr &line : {bent, zigzag, straight})
            h.canvas->addGraphic(line);
    });
    const struct
    {
        GraphicList selected;
        CommandAnswer answer;
    } cases[] = {
        {{}, CommandAnswer::Disabled},
        {{straight}, CommandAnswer::Disabled},
        {{bent, shape}, CommandAnswer::Disabled},
        {{straight, zigzag}, CommandAnswer::Enabled},
    };
    for (const auto &c : cases) {
        selection().clearAndSelectGraphics(c.selected);
        EXPECT_EQ(h.view->validateCommand(RemovePoints), c.answer) << c.selected.size();
    }

    selection().clearAndSelectGraphics({bent, zigzag});
    ASSERT_TRUE(h.view->performCommand(RemovePoints));
    // Only the first and last points remain: (200, 450) is dropped from bent, and (150, 550) and
    // (200, 500) from zigzag.
    EXPECT_EQ(bent->points(), (std::vector<QPointF> {{100, 400}, {300, 400}}));
    EXPECT_EQ(zigzag->points(), (std::vector<QPointF> {{100, 500}, {300, 550}}));
    h.settle();
    EXPECT_EQ(h.undo().undoActionName(), QStringLiteral("Remove Points"));
    h.undo().undo();
    EXPECT_EQ(bent->pointCount(), 3);
    EXPECT_EQ(zigzag->pointCount(), 4) << "one undo step brings both back";

    // The point (125, 525) lies halfway along the zigzag's first segment, from (100, 500) to (150,
    // 550), so the menu takes that line as its target.
    std::unique_ptr<QMenu> menu(h.view->contextMenuForPoint({125, 525}));
    ASSERT_EQ(h.view->contextMenuTarget(), zigzag);
    // Changed while the menu still exists, so target and selection now disagree. The command then
    // follows the target: zigzag drops to two points and bent keeps its three.
    selection().clearAndSelectGraphic(bent);
    ASSERT_TRUE(h.view->performCommand(RemovePoints));
    EXPECT_EQ(zigzag->pointCount(), 2) << "the menu's graphic alone";
    EXPECT_EQ(bent->pointCount(), 3);
}

// Select Similar on a guide selects the guides of a colour that looks the same, not only of
// exactly the same colour, and never graphics.
TEST_F(CanvasCommands, SelectSimilarTakesTheGuidesOfALikeColour)
{
    addGraphics();
    std::shared_ptr<VTManualGuide> blue, nearlyBlue, red;
    h.withoutUndo([&] {
        h.document.portfolio()->setShowGuides(true);
        blue = h.canvas->addHorizontalGuide(50);
        nearlyBlue = h.canvas->addVerticalGuide(60);
        red = h.canvas->addHorizontalGuide(70);
        blue->setStoredGuideColor(QColor(0, 0, 255));
        // One step away from blue in both its red and its blue part, so a test for equal colours
        // would miss it. It is also a vertical guide, so the direction must not matter, while the
        // red guide shares blue's direction and must stay out.
        nearlyBlue->setStoredGuideColor(QColor(1, 0, 254));
        red->setStoredGuideColor(QColor(255, 0, 0));
    });
    selection().clearAndSelectGuide(blue);
    ASSERT_TRUE(h.view->performCommand(SelectSimilar));
    // Collected into a set, so the comparison does not depend on the order in which the guides
    // were selected.
    std::set<VTManualGuide *> chosen;
    for (const auto &guide : selection().selectedGuides())
        chosen.insert(guide.get());
    EXPECT_EQ(chosen, (std::set<VTManualGuide *> {blue.get(), nearlyBlue.get()}));
    EXPECT_TRUE(h.selected().empty());
}
