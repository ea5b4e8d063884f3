// What the canvas view decides around the tools: the selection tool's click rules (table
// ranges, toggling out of an open group, picking one graphic out of a multiple selection),
// the focusing click and the Meta-click that no tool sees, a layer locked or hidden under the
// text being typed, and what assistive technologies are told about the canvas.

#include "support/CanvasTestSupport.h"
#include "support/TextWindow.h"

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Canvas/Overlay/OverlayView.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/TextEditor/GraphTextView.h>
#include <VantaTavlo/Tools/VTTool.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Interaction/VTKnob.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Text/TextAttributes.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QMimeData>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtGui/QDrag>
#include <QtGui/QAccessible>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace AppTestSupport;

namespace {

// Graphics are laid out at known coordinates, a gesture is sent to the view, and the selection,
// the open group, the overlay or the accessibility tree is read back. One fixture works on a
// canvas harness, whose clicks use the same coordinates as the shapes' rectangles. The other works
// on a window with a mode controller, so that typing, tool changes and focus take part, and it
// converts points to view pixels itself. Most setup sets the selection directly, because the
// gesture under test depends on what was selected or open beforehand.
struct CanvasClickRules : ::testing::Test
{
    VTSelection &selection() { return *h.viewModel->currentSelection(); }
    CanvasHarness h;
};

} // namespace

TEST_F(CanvasClickRules, ShiftClickInAnOpenTableAddsTheCellsBetween)
{
    // The cells form a 3 by 3 grid of 50-unit squares starting at (100, 100). The centre of a cell
    // is (125 + 50 * column, 125 + 50 * row), so (225, 125) is row 0, column 2.
    GraphicList cells;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            cells.push_back(h.addShape(QRectF(100 + 50 * column, 100 + 50 * row, 50, 50)));
    const std::shared_ptr<TableGroup> table = h.addTable(cells);
    ASSERT_TRUE(table);
    selection().clearAndSelectGraphic(table->graphicAtRow(2, 1)); // opens the table
    ASSERT_EQ(h.view->innermostOpenGroup(), table.get());

    h.click({125, 125}, Qt::ShiftModifier); // row 0, column 0: back up and to the left
    // The cell selected first, (2, 1), is one corner and the clicked cell (0, 0) the other. That
    // spans rows 0 to 2 and columns 0 to 1, six cells in all. Comparing whole sets also catches a
    // cell too many.
    std::set<Graphic *> range;
    for (int row = 0; row <= 2; ++row)
        for (int column = 0; column <= 1; ++column)
            range.insert(table->graphicAtRow(row, column).get());
    EXPECT_EQ(h.selected(), range) << "both corners and everything between, nothing of column 2";

    // A range from (2, 1) to this cell would also bring in rows 1 and 2 of column 2. The exact set
    // of seven cells tells adding one cell apart from extending the range.
    h.click({225, 125}, Qt::ControlModifier);
    range.insert(table->graphicAtRow(0, 2).get());
    EXPECT_EQ(h.selected(), range) << "Ctrl adds the one cell";
}

TEST_F(CanvasClickRules, ToggleClickOutsideTheOpenGroupSelectsTheGroupBesideIt)
{
    const GraphicPtr a = h.addShape(QRectF(100, 100, 50, 50));
    const GraphicPtr b = h.addShape(QRectF(200, 100, 50, 50));
    const GraphicPtr c = h.addShape(QRectF(100, 300, 50, 50));
    const GraphicPtr group = h.addGroup({a, b});
    // The double click has to get through the group to its member, leaving the group open. The
    // toggle below is about leaving that state, so both parts are asserted before going on.
    h.doubleClick({125, 125});
    ASSERT_EQ(h.selected(), (std::set<Graphic *> {a.get()}));
    ASSERT_EQ(h.view->innermostOpenGroup(), group.get());

    // The click lands on c, outside the group. The group closes, and the selected member a gives
    // way to the whole group, so the selection holds two graphics of the same level rather than a
    // member and an outsider.
    h.click({125, 325}, Qt::ShiftModifier);
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {group.get(), c.get()}));
    EXPECT_EQ(h.view->innermostOpenGroup(), nullptr);
}

TEST_F(CanvasClickRules, APlainClickKeepsAMultipleSelectionUnlessAlwaysSubselecting)
{
    const GraphicPtr a = h.addShape(QRectF(100, 100, 50, 50));
    const GraphicPtr b = h.addShape(QRectF(200, 100, 50, 50));
    VFPreference *always = VFPreference::preferenceForKey(QStringLiteral("AlwaysSubselectIntoVirtualGroups"), false);
    // The last round of the loop leaves the preference true. The guard puts back false, the
    // default passed above, however the test is left, so that the setting doesn't leak into later
    // tests.
    const auto restore = qScopeGuard([always] { always->setBoolValue(false); });
    for (const bool subselect : {false, true}) {
        always->setBoolValue(subselect);
        // The selection is made anew in each round because the click may have reduced it to a.
        // Neither round then depends on the outcome of the other.
        selection().clearAndSelectGraphics({a, b});
        h.click({125, 125});
        const std::set<Graphic *> expected = subselect ? std::set<Graphic *> {a.get()} : std::set<Graphic *> {a.get(), b.get()};
        EXPECT_EQ(h.selected(), expected) << "subselect " << subselect;
    }
}

TEST_F(CanvasClickRules, APressHeldStillShowsTheSmartGuidesOfTheGraphicUntilItEnds)
{
    // The guides are a setting of the portfolio and have to be on before the press, or the empty
    // checks below would pass without proving anything.
    h.withoutUndo([&] { h.document.portfolio()->setSmartGuidesEnabled(true); });
    h.addShape(QRectF(100, 100, 50, 50));
    h.addShape(QRectF(100, 300, 50, 50)); // left edges in line
    const OverlayView &overlay = *h.area.overlayView();
    h.press({125, 325});
    // The waits add up: 250 ms is well short of the half second, and 400 ms more makes 650 ms,
    // comfortably past it. Keep slack on both sides when changing them, since a wait can run
    // longer than asked.
    QTest::qWait(250);
    EXPECT_TRUE(overlay.activeGuides().empty()) << "not before half a second";
    QTest::qWait(400);
    EXPECT_FALSE(overlay.activeGuides().empty());
    h.release({125, 325});
    EXPECT_TRUE(overlay.activeGuides().empty()) << "the release takes them away";

    // The same 650 ms that brought up the guides for a plain press are waited here, so the
    // modifier is what makes the difference.
    h.press({125, 325}, Qt::ShiftModifier);
    QTest::qWait(650);
    EXPECT_TRUE(overlay.activeGuides().empty()) << "never for a toggling press";
    h.release({125, 325}, Qt::ShiftModifier);
}

TEST_F(CanvasClickRules, AnAltPressDragsCopiesOutAtOnce)
{
    const GraphicPtr a = h.addShape(QRectF(100, 100, 50, 50));
    const GraphicPtr b = h.addShape(QRectF(200, 100, 50, 50));
    const GraphicPtr c = h.addShape(QRectF(100, 300, 50, 50));
    selection().clearAndSelectGraphics({a, b});
    // Drags are counted as QDrag children of the view. The second press expects before + 2, so the
    // first drag object must still exist then; anything that deletes it between the two presses
    // breaks the count.
    const auto drags = [&] { return h.view->findChildren<QDrag *>().size(); };
    // Where the platform runs its own drag loop, Escape ends it.
    QTimer::singleShot(100, h.view, [&] { QTest::keyClick(h.view, Qt::Key_Escape); });
    // The Escape timer is armed before the press because a platform drag loop would keep the press
    // from returning, and nothing after it could then end the drag.
    const auto before = drags();
    h.press({125, 125}, Qt::AltModifier);
    EXPECT_EQ(drags(), before + 1) << "a drag began without the pointer moving";
    QMimeData *data = h.view->findChildren<QDrag *>().back()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->formats().isEmpty());
    h.release({125, 125}, Qt::AltModifier);
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {a.get(), b.get()})) << "the selection stays";
    // The drag takes over the press, so no mouse tracking may be left running in the view once the
    // button is up.
    EXPECT_FALSE(h.view->isTracking());

    // c is not part of the selection {a, b}. Pressing it still starts a drag, but unlike a plain
    // click it doesn't make c the selection.
    h.press({125, 325}, Qt::AltModifier);
    EXPECT_EQ(drags(), before + 2);
    h.release({125, 325}, Qt::AltModifier);
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {a.get(), b.get()})) << "a graphic outside the selection goes alone";
}

TEST_F(CanvasClickRules, TheBackgroundOfAnUnboundedCanvasCoversWhatTheViewShows)
{
    h.withoutUndo([&] { h.canvas->setCanvasSizingMode(VTCanvasSizingMode::Infinite); });
    h.addShape(QRectF(3000, 2500, 50, 50)); // far beyond the canvas's pages
    h.view->checkCanvasSize();
    // The view's pixel rectangle is converted to document coordinates so that it can be compared
    // with the background's bounds.
    const QRectF shown = h.view->viewToDocument(QRectF(h.view->rect()));
    const QRectF background = h.canvas->canvasBackgroundGraphic()->bounds();
    // One unit is taken off each side, so rounding in the conversion can't fail the check.
    EXPECT_TRUE(background.contains(shown.adjusted(1, 1, -1, -1))) << "background " << background.width() << " x "
                                                                   << background.height();
    // Covering the visible part is not enough: the background also has to reach the far shape,
    // whether or not the view shows it.
    EXPECT_TRUE(background.contains(QRectF(3000, 2500, 50, 50)));
}

TEST_F(CanvasClickRules, CtrlOnTheRotationKnobMovesTheGraphicAndTogglesNothing)
{
    const GraphicPtr a = h.addShape(QRectF(100, 100, 50, 50));
    selection().clearAndSelectGraphic(a);
    // The knob's place depends on the view's knob scale, so it is asked of the graphic rather than
    // written as a fixed point.
    const QPointF knob = a->pointForRotationKnob(h.view->knobScale());
    h.dragFromTo(knob, knob + QPointF(30, 20), Qt::ControlModifier);
    // The drag of (30, 20) shifts the origin from (100, 100) to (130, 120) and leaves the size
    // alone. With the rotation still 0, this shows that Ctrl turned the knob into a handle for
    // moving.
    EXPECT_EQ(a->bounds(), QRectF(130, 120, 50, 50));
    EXPECT_EQ(a->rotation(), 0.0);
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {a.get()}));

    // The knob moved along with the graphic, so its point has to be worked out again; the old one
    // would miss it.
    h.click(a->pointForRotationKnob(h.view->knobScale()), Qt::ControlModifier);
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {a.get()})) << "a Ctrl-click there does not toggle it off";
}

TEST_F(CanvasClickRules, ToggleClicksKeepTheSelectedPointsOfALoneLine)
{
    const GraphicPtr a = h.addShape(QRectF(100, 100, 50, 50));
    LineGraphicPtr line = LineGraphic::make({{100, 400}, {300, 400}});
    h.withoutUndo([&] { h.canvas->addGraphic(line, h.canvas->layerAtIndex(0)); });
    selection().clearAndSelectGraphic(line);
    // A selected path point is what the rule hinges on: while the lone line has one, toggling
    // clicks elsewhere must not disturb it.
    selection().setSelectedKnob(VTKnob::knobWithNumber(1, VTKnob::PathPoint));
    // Nothing is reset between the rounds. The Ctrl round relies on the Shift round having left
    // both the line and its point selected.
    for (const Qt::KeyboardModifier toggle : {Qt::ShiftModifier, Qt::ControlModifier}) {
        h.click({125, 125}, toggle);
        EXPECT_EQ(h.selected(), (std::set<Graphic *> {line.get()})) << toggle;
        EXPECT_EQ(selection().selectedKnobs().size(), 1u) << toggle;
    }
    // This drops the selected point but keeps the line selected, so the same Shift-click on a now
    // adds it.
    selection().clearKnobSelection();
    h.click({125, 125}, Qt::ShiftModifier);
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {line.get(), a.get()})) << "without selected points the click adds";
}

TEST_F(CanvasClickRules, AssistiveTechnologiesSeeTheGraphicsOfTheCanvas)
{
    const GraphicPtr a = h.addShape(QRectF(100, 100, 50, 50));
    const GraphicPtr b = h.addShape(QRectF(200, 100, 50, 50));
    const GraphicPtr group = h.addGroup({a, b});
    const GraphicPtr c = h.addShape(QRectF(100, 300, 50, 50));
    QAccessibleInterface *canvas = QAccessible::queryAccessibleInterface(h.view);
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->role(), QAccessible::Canvas);
    ASSERT_EQ(canvas->childCount(), 2) << "the group and c";
    // In the canvas's order.
    const int groupIndex = h.view->graphics().front() == group ? 0 : 1;
    QAccessibleInterface *groupElement = canvas->child(groupIndex);
    QAccessibleInterface *cElement = canvas->child(1 - groupIndex);
    ASSERT_TRUE(groupElement && cElement);
    EXPECT_EQ(canvas->child(1 - groupIndex), cElement) << "one element per graphic";
    EXPECT_EQ(canvas->indexOfChild(cElement), 1 - groupIndex);
    EXPECT_EQ(groupElement->text(QAccessible::Name), QStringLiteral("Group"));
    ASSERT_EQ(groupElement->childCount(), 2);
    EXPECT_EQ(groupElement->child(1)->parent(), groupElement) << "a member's parent is its group";
    EXPECT_EQ(cElement->parent(), canvas);

    EXPECT_EQ(canvas->focusChild(), nullptr) << "nothing selected";
    // The focus child is a single graphic, so it is null both for an empty selection and for two
    // selected graphics. It appears below once the press action leaves c alone.
    selection().clearAndSelectGraphics({group, c});
    EXPECT_EQ(canvas->focusChild(), nullptr) << "two selected";
    QAccessibleActionInterface *actions = cElement->actionInterface();
    ASSERT_TRUE(actions);
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {c.get()})) << "pressing picks the graphic alone";
    EXPECT_EQ(canvas->focusChild(), cElement);
    EXPECT_TRUE(cElement->state().selected);
    EXPECT_FALSE(groupElement->state().selected);
}

TEST_F(CanvasClickRules, AnElementReadsTheGraphicsDescriptionAndItsTextsByRange)
{
    // Adds a shape and fills it with text in a single style. The static_cast checks nothing at run
    // time, so this relies on addShape making a SolidGraphic.
    const auto withText = [&](const QRectF &bounds, const QString &text, bool bold = false,
                              const QString &family = QStringLiteral("Helvetica")) {
        const GraphicPtr shape = h.addShape(bounds);
        CharacterAttributes character;
        character.fontFamily = family;
        character.setBold(bold);
        h.withoutUndo([&] {
            static_cast<SolidGraphic *>(shape.get())->setTextContents(AttributedString(text, TextAttributes {character, {}}));
        });
        return shape;
    };
    const GraphicPtr plain = h.addShape(QRectF(300, 300, 40, 40));
    const GraphicPtr north = withText(QRectF(100, 100, 50, 50), QStringLiteral("North"));
    const GraphicPtr south = withText(QRectF(200, 100, 50, 50), QStringLiteral("South"), true);
    const GraphicPtr group = h.addGroup({north, south});
    QAccessibleInterface *canvas = QAccessible::queryAccessibleInterface(h.view);
    ASSERT_TRUE(canvas);
    // An element's child index is the graphic's position in graphics(). A graphic missing from
    // that list would give an index one past its end, so pass only graphics the view lists itself,
    // not members of a group.
    const auto elementOf = [&](const GraphicPtr &graphic) {
        const GraphicList graphics = h.view->graphics();
        return canvas->child(int(std::find(graphics.begin(), graphics.end(), graphic) - graphics.begin()));
    };
    QAccessibleInterface *groupElement = elementOf(group);
    QAccessibleInterface *plainElement = elementOf(plain);
    ASSERT_TRUE(groupElement && plainElement);

    struct Case
    {
        const char *name;
        QAccessibleInterface *element;
        QString title, value;
    };
    const Case cases[] = {
        {"a shape without text", plainElement, QStringLiteral("Rectangle"), QString()},
        {"a shape with text", groupElement->child(0), QStringLiteral("Rectangle"), QStringLiteral("South")},
        // In the group's order: the front member first.
        {"a group reads its members' texts", groupElement, QStringLiteral("Group"), QStringLiteral("South, North")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.element);
        // The role is the same for shapes and groups; a group is told apart by its name and its
        // children.
        EXPECT_EQ(c.element->role(), QAccessible::StaticText);
        EXPECT_EQ(c.element->text(QAccessible::Name), c.title);
        EXPECT_EQ(c.element->text(QAccessible::Value), c.value);
    }

    // The text interface joins the members' texts without the ", " that the value puts between
    // them. South takes offsets 0 to 5 and North 5 to 10, which makes ten characters.
    QAccessibleTextInterface *text = groupElement->textInterface();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->characterCount(), 10);
    EXPECT_EQ(text->text(0, 10), QStringLiteral("SouthNorth")) << "the range up to the end is answered";
    EXPECT_TRUE(text->text(0, 11).isNull()) << "one character past the end gives nothing";
    EXPECT_EQ(text->text(5, 7), QStringLiteral("No"));
    // Both offsets start at -1, so the 0 expected below has to come from the call.
    int start = -1, end = -1;
    // Offset 1 falls in the bold "South". The run reported is the whole stretch of equal
    // attributes, 0 to 5, with the end exclusive.
    const QString first = text->attributes(1, &start, &end);
    EXPECT_TRUE(first.contains(QStringLiteral("font-family:Helvetica;"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("font-weight:bold;"))) << first.toStdString();
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);
    // Offset 6 is the second letter of "North", which is not bold, so a new run starts at 5
    // although both members share a font family.
    EXPECT_TRUE(text->attributes(6, &start, &end).contains(QStringLiteral("font-weight:normal;")));
    EXPECT_EQ(start, 5);
    // The list's own separators inside a family name are escaped, so the list still parses.
    const GraphicPtr odd = withText(QRectF(300, 200, 40, 40), QStringLiteral("Odd"), false,
                                    QStringLiteral("Tall; Narrow:2,a=b\\c"));
    QAccessibleInterface *oddElement = elementOf(odd);
    ASSERT_TRUE(oddElement && oddElement->textInterface());
    // A backslash goes before each of ; : , = and the backslash itself, while the space stays as
    // it is. The bare semicolon before font-size is the real separator. The literals double each
    // backslash once more for C++.
    const QString escaped = oddElement->textInterface()->attributes(0, &start, &end);
    EXPECT_TRUE(escaped.startsWith(QStringLiteral("font-family:Tall\\; Narrow\\:2\\,a\\=b\\\\c;font-size:")))
        << escaped.toStdString();
    // A shape without text still offers a text interface, one with no characters, rather than none
    // at all.
    ASSERT_TRUE(plainElement->textInterface());
    EXPECT_EQ(plainElement->textInterface()->characterCount(), 0);
    // The frame is checked while the canvas is shown, so that the empty one after hiding is known
    // to come from the hiding.
    EXPECT_FALSE(plainElement->rect().isEmpty());
    h.view->hide();
    EXPECT_EQ(plainElement->rect(), QRect()) << "a canvas not shown has no frame on the screen";
}

namespace {

struct CanvasWindowEntry : TextWindowTest
{
    void SetUp() override
    {
        TextWindowTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone. Without this check
        // the code below would go on to use a window that may not have been set up.
        if (HasFatalFailure())
            return;
        // The cast gives null if the window's view is not a GraphicView, and the assertion then
        // stops the test before its body uses canvas.
        canvas = qobject_cast<GraphicView *>(window->view);
        ASSERT_TRUE(canvas);
    }
    VTSelection &selection() { return *window->controller->viewModel()->currentSelection(); }
    QPoint inView(const QPointF &point) const { return canvas->documentToView(point).toPoint(); }
    // Returns the graphic being typed in, or null when no text editing is under way, so one
    // comparison tells both whether and where typing goes on.
    Graphic *typedIn() const
    {
        CanvasTextEditing *editing = window->controller->modeController()->textEditing();
        return editing ? editing->editingGraphic() : nullptr;
    }

    GraphicView *canvas = nullptr;
};

} // namespace

TEST_F(CanvasWindowEntry, ALayerLockedOrHiddenUnderTheTypingEndsItAndDeselectsItsGraphics)
{
    VTLayer *layer = window->shape->layer();
    ASSERT_TRUE(layer);
    using Change = std::function<void(bool)>;
    // Each change takes true to make the layer unusable and false to bring it back. That is why
    // hiding passes the negated flag to setVisible.
    const std::vector<std::pair<const char *, Change>> changes {
        {"lock", [&](bool on) { layer->setLocked(on); }},
        {"hide", [&](bool on) { layer->setVisible(!on); }},
    };
    for (const auto &[name, change] : changes) {
        // Each round selects the shape and starts typing again, because the previous round ends
        // with no typing and an empty selection.
        selection().clearAndSelectGraphic(window->shape);
        ASSERT_TRUE(window->startTyping()) << name;
        canvas->setPresentationMode(true);
        change(true);
        EXPECT_EQ(typedIn(), window->shape.get()) << name << ": presenting leaves the typing alone";
        // The layer is restored before presentation mode ends. Otherwise the mode would be left
        // with the layer still locked or hidden, and the change below would no longer be the event
        // that ends the typing.
        change(false);
        canvas->setPresentationMode(false);

        change(true);
        EXPECT_EQ(typedIn(), nullptr) << name;
        EXPECT_TRUE(selection().selectedGraphics().empty()) << name;
        // The lock is taken off before the hide round, which needs a usable layer to start typing
        // in.
        change(false);
    }
}

TEST_F(CanvasWindowEntry, AMetaClickOpensTheContextMenuWithoutEndingTheTyping)
{
    ASSERT_TRUE(window->startTyping());
    // The point (400, 300) lies outside the shape being typed in, which spans (100, 100) to (300,
    // 160).
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::MetaModifier, inView({400, 300}));
    QMenu *menu = canvas->openContextMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(typedIn(), window->shape.get());
    menu->close();
}

TEST_F(CanvasWindowEntry, TheFocusingClickOnTheSelectionNeverReachesACreatingTool)
{
    VTModeController *modes = window->controller->modeController();
    VTTool *shapeTool = modes->toolOfClass(QStringLiteral("VTShapeTool"));
    ASSERT_TRUE(shapeTool);
    const auto graphicCount = [&] { return window->document->portfolio()->models().front()->graphics().size(); };
    const size_t before = graphicCount();
    // The focus event is sent by hand, with the mouse as its reason, just before the click. The
    // view then treats the click as the one that brought the focus, without depending on how the
    // platform activates windows. The tool is chosen anew so that both calls start alike.
    const auto focusingClickAt = [&](const QPointF &point) {
        modes->setCurrentTool(shapeTool, true);
        QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(canvas, &focus);
        QTest::mouseClick(canvas, Qt::LeftButton, {}, inView(point));
    };
    // This is the centre of the shape. The click must neither create a graphic nor switch away
    // from the tool.
    focusingClickAt({200, 130}); // on the selected shape
    EXPECT_EQ(graphicCount(), before);
    EXPECT_EQ(modes->currentTool(), shapeTool);
    // The same steps beside the shape do create one graphic. This shows that the unchanged count
    // above came from where the click fell and not from a tool that had stopped working.
    focusingClickAt({500, 400}); // beside it
    EXPECT_EQ(graphicCount(), before + 1) << "the tool made a shape";
}

TEST_F(CanvasWindowEntry, BackFromThePointEditorADoubleClickOnAnOutlineFreesItsPoints)
{
    VTModeController *modes = window->controller->modeController();
    // A double click may begin typing in the shape, which takes the next double click.
    const auto doubleClickAt = [&](const QPointF &point) {
        modes->endEditing();
        QTest::mouseClick(canvas, Qt::LeftButton, {}, inView(point));
        QTest::mouseDClick(canvas, Qt::LeftButton, {}, inView(point));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, inView(point));
    };
    // The shape's left edge is at x = 100 and runs from y = 100 to 160, so this point lies on the
    // outline, 12 units below the corner.
    const auto doubleClickOnLeftEdge = [&] { doubleClickAt({100, 112}); }; // between the knobs
    // The same double click is tried first without the point editor having been used, so the later
    // success can be put down to the tool change.
    doubleClickOnLeftEdge();
    EXPECT_FALSE(window->shape->isBezierShaped()) << "not without the point editor";

    // The order matters: lastTool() names the tool that was just left, so the point editor has to
    // be chosen first and the selection tool after it.
    modes->setCurrentTool(modes->toolOfClass(QStringLiteral("VTBezierPointsTool")), true);
    modes->setCurrentTool(modes->selectionTool(), true);
    ASSERT_EQ(modes->lastTool(), modes->toolOfClass(QStringLiteral("VTBezierPointsTool")));
    // The clicks that must change nothing come before the one that converts the shape, because the
    // conversion isn't undone within the test.
    doubleClickAt({200, 130}); // inside, off the outline
    EXPECT_FALSE(window->shape->isBezierShaped());
    doubleClickOnLeftEdge();
    EXPECT_TRUE(window->shape->isBezierShaped());
    // Turning the outline into free points must not move or resize the shape.
    EXPECT_EQ(window->shape->bounds(), QRectF(100, 100, 200, 60));
}
