// Commands of a document window's canvas as a person reaches them: a drop onto the canvas while
// a palette's field has the keys, the Arrange menu from a palette field, Add Child from the
// canvas and from a palette field, the Edit menu's directional selection (how far it reaches,
// its ties, while typing and while presenting), and the Arrange commands the canvas refuses.

#include "support/CanvasWindowFixture.h"

#include <VantaTavlo/Editing/EditingCommandIds.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/TextEditor/CanvasTextEditing.h>
#include <VantaTavlo/Window/PaletteSidebars.h>
#include <VantaTavlo/Window/WindowCommandIds.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Model/VTSelection.h>

#include <QtCore/QMimeData>
#include <QtGui/QAction>
#include <QtGui/QDropEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Ids = EditingCommandIds;

namespace {

class CanvasWindowCommands : public CanvasWindowFixture
{
protected:
    /// The menu bar's item named `identifier`, or titled so, in any menu or submenu.
    QAction *menuItem(const QString &identifier) const
    {
        QList<QMenu *> menus;
        for (QAction *top : controller->window()->menuBar()->actions())
            if (top->menu())
                menus.append(top->menu());
        while (!menus.isEmpty()) {
            QMenu *menu = menus.takeFirst();
            for (QAction *action : menu->actions()) {
                if (action->menu())
                    menus.append(action->menu());
                else if (action->objectName() == identifier || action->text().remove(u'&') == identifier)
                    return action;
            }
        }
        return nullptr;
    }

    /// Whether the item is offered once the menus are validated, as when a menu opens.
    bool offered(QAction *item)
    {
        router.validateAllActions();
        return item->isEnabled();
    }

    /// The menu bar's item titled `title` chosen, when offered; false when it is not.
    bool choose(const char *title)
    {
        QAction *item = menuItem(QString::fromLatin1(title));
        if (!item || !offered(item))
            return false;
        item->trigger();
        undo()->closeAutomaticGroup();
        return true;
    }

    /// A key pressed and released, delivered to whatever has the keyboard focus.
    static void typeKey(int code, const QString &text = {})
    {
        QWidget *target = QApplication::focusWidget();
        ASSERT_TRUE(target);
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }

    /// A visible text field of a palette in one of the window's sidebars.
    QLineEdit *paletteField() const
    {
        PaletteSidebars *sidebars = controller->paletteSidebars();
        for (const bool left : {true, false})
            for (QWidget *column : sidebars->sidebarColumns(left))
                for (QLineEdit *field : column->findChildren<QLineEdit *>())
                    if (field->isVisible() && field->isEnabled() && !field->isReadOnly())
                        return field;
        return nullptr;
    }
};

} // namespace

// Dropping ------------------------------------------------------------------------------------

// After a drop the canvas has the keys: the arrow keys nudge what was dropped and typing no
// longer reaches the palette field that had the focus before.
TEST_F(CanvasWindowCommands, ADropGivesTheCanvasTheKeysFromAPaletteField)
{
    controller->window()->activateWindow();
    QLineEdit *field = paletteField();
    ASSERT_TRUE(field) << "a palette shows a text field in the sidebars";
    field->setFocus();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), field);
    const QString fieldText = field->text();

    QMimeData data;
    data.setText(QStringLiteral("Dropped"));
    const QPointF at = view->documentToView(QPointF(300, 200));
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view, &drop);
    settle();
    ASSERT_TRUE(drop.isAccepted());
    ASSERT_EQ(selection()->count(), 1) << "the dropped text is selected";
    const GraphicPtr dropped = selection()->selectedGraphics().front();

    EXPECT_EQ(QApplication::focusWidget(), view);
    const QPointF before = dropped->geometricBounds().topLeft();
    typeKey(Qt::Key_Right);
    typeKey(Qt::Key_Down);
    const QPointF after = dropped->geometricBounds().topLeft();
    EXPECT_GT(after.x(), before.x()) << "the arrow keys nudge the dropped graphic";
    EXPECT_GT(after.y(), before.y());
    typeKey(Qt::Key_Q, QStringLiteral("q"));
    EXPECT_EQ(field->text(), fieldText) << "typing stays out of the palette field";
}

// Arrange menu from a palette field --------------------------------------------------------------

// With the keys in a palette's field, the Arrange menu's items still act on the canvas's
// selection: each is offered and does what it says.
TEST_F(CanvasWindowCommands, ArrangeMenuActsOnTheCanvasFromAPaletteField)
{
    const auto back = addShape(QRectF(100, 100, 60, 40));
    const auto front = addShape(QRectF(200, 100, 90, 70));
    controller->window()->activateWindow();
    QLineEdit *field = paletteField();
    ASSERT_TRUE(field) << "a palette shows a text field in the sidebars";
    const auto indexOf = [this](const GraphicPtr &graphic) {
        const GraphicList &graphics = model()->layerAtIndex(0)->graphics();
        return std::find(graphics.begin(), graphics.end(), graphic) - graphics.begin();
    };

    struct Case
    {
        const char *title;
        GraphicList selected;
        std::function<bool()> done;
    };
    const qsizetype backIndex = indexOf(back);
    const Case cases[] = {
        {"Bring to Front", {back}, [&] { return indexOf(back) != backIndex; }},
        {"Send to Back", {back}, [&] { return indexOf(back) == backIndex; }},
        {"Flip Horizontally", {front}, [&] { return front->isFlippedHorizontally(); }},
        {"Flip Vertically", {front}, [&] { return front->isFlippedVertically(); }},
        {"Make Same Width", {back, front}, [&] { return back->frame().width() == front->frame().width(); }},
        {"Lock", {back}, [&] { return back->isLocked(); }},
        {"Unlock", {back}, [&] { return !back->isLocked(); }},
        {"Group", {back, front}, [&] { return back->group() && back->group() == front->group(); }},
        {"Ungroup", {}, [&] { return !back->group() && !front->group(); }},
    };
    for (const Case &c : cases) {
        if (!c.selected.empty())
            selection()->clearAndSelectGraphics(c.selected);
        field->setFocus();
        settle();
        ASSERT_EQ(QApplication::focusWidget(), field) << c.title;
        QAction *item = menuItem(QString::fromLatin1(c.title));
        ASSERT_TRUE(item) << c.title;
        ASSERT_TRUE(offered(item)) << c.title;
        item->trigger();
        undo()->closeAutomaticGroup();
        EXPECT_TRUE(c.done()) << c.title;
    }
}

// Outline-style creation ----------------------------------------------------------------------

// Add Child from the canvas selects the new shape and starts typing in it; from a palette
// field it still adds the child, but the selection and the keys stay where they were.
TEST_F(CanvasWindowCommands, AddChildSelectsAndEditsTheNewShapeOnlyFromTheCanvas)
{
    const auto parent = addShape(QRectF(100, 100, 80, 50));
    controller->window()->activateWindow();
    QLineEdit *field = paletteField();
    ASSERT_TRUE(field) << "a palette shows a text field in the sidebars";
    struct Case
    {
        const char *title;
        QWidget *keys;
        bool takesTheNewShape;
    };
    const Case cases[] = {{"from a palette field", field, false}, {"from the canvas", view, true}};
    for (const Case &c : cases) {
        selection()->clearAndSelectGraphic(parent);
        c.keys->setFocus();
        settle();
        ASSERT_EQ(QApplication::focusWidget(), c.keys) << c.title;
        const qsizetype before = model()->graphicCount();
        ASSERT_TRUE(chooseMenuItem(QStringLiteral("Arrange"), Ids::AddChild)) << c.title;
        settle();
        EXPECT_EQ(model()->graphicCount(), before + 2) << c.title << ": a child and its line";
        const GraphicList selected = selection()->selectedGraphics();
        ASSERT_EQ(selected.size(), 1u) << c.title;
        if (c.takesTheNewShape) {
            EXPECT_NE(selected.front(), parent) << c.title;
            EXPECT_EQ(view->editingGraphic(), selected.front().get()) << c.title << ": typing in the child";
        } else {
            EXPECT_EQ(selected.front(), parent) << c.title;
            EXPECT_FALSE(view->editingGraphic()) << c.title;
            EXPECT_EQ(QApplication::focusWidget(), field) << c.title << ": the keys stay in the field";
        }
    }
}

// Directional selection --------------------------------------------------------------------

namespace {

/// A 20-point square centred on `centre`.
QRectF squareAround(const QPointF &centre)
{
    return QRectF(centre - QPointF(10, 10), QSizeF(20, 20));
}

} // namespace

// Select Right and Select Below reach as far as the diagonal of the canvas the view lays out
// (the paper divided by the canvas's scale), not that of the paper: a shape a little inside
// that diagonal is found, one a little beyond it is not, whether the scale makes the canvas
// smaller or larger than its paper.
TEST_F(CanvasWindowCommands, DirectionalSelectionReachesTheDiagonalOfTheCanvasAtItsScale)
{
    const double scales[] = {2.0, 0.5};
    const QPointF origin(40, 40);
    for (const double scale : scales) {
        SCOPED_TRACE(scale);
        VFWithoutUndo(undo(), [&] {
            model()->removeGraphics(model()->graphics());
            model()->setCanvasSizingMode(VTCanvasSizingMode::Fixed);
            model()->setScale(scale);
        });
        settle();
        const QSizeF laidOut = view->canvasSize();
        const QSizeF expected = model()->finiteCanvasRect().size();
        ASSERT_NEAR(laidOut.width(), expected.width(), 1.0) << "the view lays out the canvas at its scale";
        ASSERT_NEAR(laidOut.height(), expected.height(), 1.0);
        const double diagonal = std::hypot(laidOut.width(), laidOut.height());
        const QSizeF paper = model()->canvasSize();
        ASSERT_GT(std::abs(std::hypot(paper.width(), paper.height()) - diagonal), 100.0)
            << "the paper's diagonal is another";

        const auto start = addShape(squareAround(origin));
        const auto inside = addShape(squareAround(origin + QPointF(diagonal - 3, 0)));
        addShape(squareAround(origin + QPointF(0, diagonal + 3)));
        selection()->clearAndSelectGraphic(start);
        ASSERT_TRUE(chooseMenuItem(u"Edit"_qs, Ids::SelectGraphicRight));
        EXPECT_EQ(selection()->selectedGraphics(), GraphicList {inside}) << "just inside the diagonal";

        selection()->clearAndSelectGraphic(start);
        const int beeps = view->beepCount();
        ASSERT_TRUE(chooseMenuItem(u"Edit"_qs, Ids::SelectGraphicBelow));
        EXPECT_EQ(selection()->selectedGraphics(), GraphicList {start}) << "just beyond the diagonal";
        EXPECT_EQ(view->beepCount(), beeps + 1);
    }
}

// Of two shapes equally far to one side the one later in the canvas's list (front-most first)
// is selected, on either side and whichever of the two is higher; a shape exactly on the
// diagonal between two directions is in neither, even when it is the nearest.
TEST_F(CanvasWindowCommands, DirectionalSelectionTakesTheLaterOfEqualsAndNothingOnADiagonal)
{
    const QPointF centre(300, 300);
    const auto middle = addShape(squareAround(centre));
    const auto laterRight = addShape(squareAround(centre + QPointF(100, -20)));
    const auto earlierRight = addShape(squareAround(centre + QPointF(100, 20)));
    const auto laterLeft = addShape(squareAround(centre + QPointF(-100, 20)));
    const auto earlierLeft = addShape(squareAround(centre + QPointF(-100, -20)));
    addShape(squareAround(centre + QPointF(60, 60)));
    const GraphicList list = model()->graphics();
    const auto place = [&](const GraphicPtr &graphic) { return std::find(list.begin(), list.end(), graphic); };
    ASSERT_GT(place(laterRight), place(earlierRight)) << "a shape added later goes in front";
    ASSERT_GT(place(laterLeft), place(earlierLeft));
    struct Case
    {
        QString item;
        GraphicPtr found; // null: nothing, a beep
    };
    const Case cases[] = {
        {Ids::SelectGraphicRight, laterRight},
        {Ids::SelectGraphicLeft, laterLeft},
        {Ids::SelectGraphicBelow, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item.toStdString());
        selection()->clearAndSelectGraphic(middle);
        const int beeps = view->beepCount();
        ASSERT_TRUE(chooseMenuItem(u"Edit"_qs, c.item));
        EXPECT_EQ(selection()->selectedGraphics(), GraphicList {c.found ? c.found : middle});
        EXPECT_EQ(view->beepCount(), beeps + (c.found ? 0 : 1));
    }
}

// Typing in a shape, Select Left keeps what was typed there, selects the shape to the left and
// goes on typing in it.
TEST_F(CanvasWindowCommands, SelectLeftWhileTypingMovesTheTypingIntoTheShapeToTheLeft)
{
    const auto typedIn = addShape(QRectF(300, 300, 80, 50));
    const auto left = addShape(QRectF(100, 310, 80, 50));
    controller->window()->activateWindow();
    view->setFocus();
    selection()->clearAndSelectGraphic(typedIn);
    settle();
    typeKey(Qt::Key_Return);
    CanvasTextEditing *editing = modes->textEditing();
    ASSERT_TRUE(editing);
    ASSERT_EQ(editing->editingGraphic(), typedIn.get());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("East"));

    ASSERT_TRUE(chooseMenuItem(u"Edit"_qs, Ids::SelectGraphicLeft));
    settle();
    EXPECT_EQ(selection()->selectedGraphics(), GraphicList {left});
    EXPECT_EQ(typedIn->textContents().plainText(), QStringLiteral("East"));
    ASSERT_EQ(editing->editingGraphic(), left.get()) << "the typing moved along";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("West"));
    editing->endEditing();
    EXPECT_EQ(left->textContents().plainText(), QStringLiteral("West"));
    EXPECT_EQ(typedIn->textContents().plainText(), QStringLiteral("East"));
}

// Directional selection while presenting -------------------------------------------------------

// Presenting, Select Left, Right, Above and Below are not offered and change nothing, even with
// a graphic selected and a neighbour in every direction.
TEST_F(CanvasWindowCommands, DirectionalSelectionDoesNothingWhilePresenting)
{
    const auto middle = addShape(QRectF(300, 300, 60, 40));
    addShape(QRectF(100, 300, 60, 40));
    addShape(QRectF(500, 300, 60, 40));
    addShape(QRectF(300, 100, 60, 40));
    addShape(QRectF(300, 500, 60, 40));
    const QString directions[] = {Ids::SelectGraphicLeft, Ids::SelectGraphicRight, Ids::SelectGraphicAbove,
                                  Ids::SelectGraphicBelow};
    selection()->clearAndSelectGraphic(middle);
    for (const QString &identifier : directions) {
        QAction *item = menuItem(identifier);
        ASSERT_TRUE(item) << identifier.toStdString();
        EXPECT_TRUE(offered(item)) << "offered while editing: " << identifier.toStdString();
    }

    ASSERT_TRUE(router.perform(WindowCommandIds::ShowPresentation));
    settle();
    ASSERT_TRUE(view->presentationMode());
    selection()->clearAndSelectGraphic(middle);
    const int beeps = view->beepCount();
    for (const QString &identifier : directions) {
        QAction *item = menuItem(identifier);
        EXPECT_FALSE(offered(item)) << identifier.toStdString();
        item->trigger();
        router.perform(identifier);
        EXPECT_EQ(selection()->selectedGraphics(), GraphicList {middle}) << identifier.toStdString();
    }
    EXPECT_EQ(view->beepCount(), beeps) << "nothing to refuse";
    ASSERT_TRUE(router.perform(WindowCommandIds::ShowPresentation));
}

// Refusals ------------------------------------------------------------------------------------

// Group and Make Same Width, Height and Size beep when the canvas refuses them, once per
// refusal: a member of an open group does not group with a graphic outside it, and shapes of
// one size stay as they are. An accepted command does not beep.
TEST_F(CanvasWindowCommands, GroupAndMakeSameSizeBeepWhenTheCanvasRefuses)
{
    const auto first = addShape(QRectF(100, 100, 60, 40));
    const auto second = addShape(QRectF(200, 100, 60, 40));
    const auto third = addShape(QRectF(300, 100, 60, 40));
    const std::shared_ptr<Group> grouped = group({first, second, third});
    ASSERT_TRUE(grouped);
    const auto alike = addShape(QRectF(100, 300, 60, 40));
    const auto twin = addShape(QRectF(200, 300, 60, 40));
    const auto wider = addShape(QRectF(300, 300, 90, 70));

    struct Case
    {
        const char *title;
        GraphicList selected;
        int beeps;
    };
    const Case cases[] = {
        {"Group", {first, alike}, 1},            {"Make Same Width", {alike, twin}, 1},
        {"Make Same Height", {alike, twin}, 1},  {"Make Same Size", {alike, twin}, 1},
        {"Make Same Width", {alike, wider}, 0},
    };
    for (const Case &c : cases) {
        if (c.selected.front() == first)
            view->resetOpenGroups(first.get());
        else
            view->resetOpenGroups(nullptr);
        selection()->clearAndSelectGraphics(c.selected);
        QAction *item = menuItem(QString::fromLatin1(c.title));
        ASSERT_TRUE(item) << c.title;
        ASSERT_TRUE(offered(item)) << c.title;
        const int before = view->beepCount();
        item->trigger();
        undo()->closeAutomaticGroup();
        EXPECT_EQ(view->beepCount() - before, c.beeps) << c.title;
    }
    EXPECT_EQ(grouped->graphics().size(), 3u) << "the refused group changed nothing";
    EXPECT_EQ(twin->frame(), QRectF(200, 300, 60, 40));
    EXPECT_EQ(wider->frame().width(), 60.0) << "the accepted command ran";
}

// Grouping inside an open group ---------------------------------------------------------------

namespace {

GraphicList withoutThese(const GraphicList &graphics, const GraphicList &left)
{
    GraphicList result;
    for (const GraphicPtr &g : graphics)
        if (std::find(left.begin(), left.end(), g) == left.end())
            result.push_back(g);
    return result;
}

} // namespace

// With a group open, Arrange > Group makes the selected members a group inside it, at the place
// of the front-most of them, in their order, with the line between them still glued; the new
// group is selected and the group around it stays open. Undo and redo are one step named as
// the canvas's Group; Ungroup of the inner group gives its members back to the group around it,
// at the inner group's place.
TEST_F(CanvasWindowCommands, GroupInsideAnOpenGroupMakesAGroupInItThatUndoesAndUngroups)
{
    const auto a = addShape(QRectF(100, 100, 60, 40));
    const auto b = addShape(QRectF(200, 100, 60, 40));
    const auto c = addShape(QRectF(300, 100, 60, 40));
    const auto d = addShape(QRectF(400, 100, 60, 40));
    GraphicPtr line;
    VFWithoutUndo(undo(), [&] { line = model()->addNewLineFromTail(b, c, nullptr); });
    const auto glued = std::dynamic_pointer_cast<LineGraphic>(line);
    ASSERT_TRUE(glued);
    const std::shared_ptr<Group> outer = group({a, b, c, d, line});
    ASSERT_TRUE(outer);
    const GraphicList before = outer->graphics();
    ASSERT_EQ(before.size(), 5u);
    undo()->removeAllActions();

    // Opened by selecting a member; the others join with Shift-clicks.
    selection()->clearAndSelectGraphic(b);
    ASSERT_EQ(view->innermostOpenGroup(), outer.get());
    click(QPointF(330, 120), Qt::ShiftModifier);
    selection()->selectGraphic(line);
    ASSERT_EQ(selection()->count(), 3) << "b, c and the line between them";
    const GraphicList chosen {b, c, line};
    GraphicList inOrder; // the chosen members in the group's order
    for (const GraphicPtr &g : before)
        if (std::find(chosen.begin(), chosen.end(), g) != chosen.end())
            inOrder.push_back(g);
    const auto front = std::find_first_of(before.begin(), before.end(), chosen.begin(), chosen.end());
    const qsizetype place = front - before.begin();

    const int beeps = view->beepCount();
    ASSERT_TRUE(choose("Group")) << "offered";
    EXPECT_EQ(view->beepCount(), beeps);
    ASSERT_EQ(selection()->count(), 1);
    const auto inner = std::dynamic_pointer_cast<Group>(selection()->selectedGraphics().front());
    ASSERT_TRUE(inner && inner != outer);

    auto expectGrouped = [&](const char *when) {
        SCOPED_TRACE(when);
        GraphicList expected = withoutThese(before, chosen);
        expected.insert(expected.begin() + place, inner);
        EXPECT_EQ(outer->graphics(), expected) << "in place of the front-most chosen member";
        EXPECT_EQ(inner->graphics(), inOrder) << "the members keep their order";
        EXPECT_EQ(inner->group(), outer.get());
        for (const GraphicPtr &member : inOrder) {
            EXPECT_EQ(member->group(), inner.get());
            EXPECT_EQ(member->layer(), outer->layer());
        }
        EXPECT_EQ(inner->geometricBounds(), b->geometricBounds().united(c->geometricBounds()).united(line->geometricBounds()));
        EXPECT_EQ(model()->graphics(), GraphicList {outer}) << "nothing left the group";
        EXPECT_EQ(glued->tailGraphic(), b);
        EXPECT_EQ(glued->headGraphic(), c);
    };
    // Taken apart, the inner group leaves its members together at its place.
    GraphicList ungrouped = withoutThese(before, chosen);
    ungrouped.insert(ungrouped.begin() + place, inOrder.begin(), inOrder.end());
    auto expectAsBefore = [&](const char *when, const GraphicList &order) {
        SCOPED_TRACE(when);
        EXPECT_EQ(outer->graphics(), order);
        for (const GraphicPtr &member : order)
            EXPECT_EQ(member->group(), outer.get());
        EXPECT_EQ(model()->graphics(), GraphicList {outer});
        EXPECT_EQ(glued->tailGraphic(), b);
        EXPECT_EQ(glued->headGraphic(), c);
    };

    expectGrouped("grouped");
    EXPECT_EQ(view->innermostOpenGroup(), outer.get()) << "the group around it stays open";
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Group"));
    undo()->undo();
    expectAsBefore("undone", before);
    EXPECT_FALSE(undo()->canUndo()) << "one step";
    undo()->redo();
    expectGrouped("redone");

    selection()->clearAndSelectGraphic(inner);
    ASSERT_TRUE(choose("Ungroup")) << "offered";
    expectAsBefore("ungrouped", ungrouped);
    EXPECT_EQ(inner->graphics(), GraphicList {});
    EXPECT_EQ(selection()->selectedGraphicsSet(), (std::unordered_set<const Graphic *> {b.get(), c.get(), line.get()}));
    EXPECT_EQ(view->innermostOpenGroup(), outer.get());
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Ungroup"));
    undo()->undo();
    expectGrouped("ungroup undone");
    undo()->redo();
    expectAsBefore("ungroup redone", ungrouped);
}

// Arrange > Group is offered inside an open group but beeps and changes nothing when the
// selection mixes members of two groups, or a member with a graphic outside any group, and
// when the group is locked, a symbol's instance, or inside a locked group. The same members
// of the group as it is otherwise do group, without a beep. A group inside an instance does
// not come apart either.
TEST_F(CanvasWindowCommands, GroupInsideAGroupThatKeepsItsMembersBeeps)
{
    const auto a = addShape(QRectF(100, 100, 60, 40));
    const auto b = addShape(QRectF(200, 100, 60, 40));
    const auto third = addShape(QRectF(300, 100, 60, 40));
    const auto nested = group({addShape(QRectF(100, 200, 60, 40)), addShape(QRectF(200, 200, 60, 40)),
                               addShape(QRectF(300, 200, 60, 40))});
    const std::shared_ptr<Group> outer = group({a, b, third, nested});
    const auto loose = addShape(QRectF(500, 500, 60, 40));
    ASSERT_TRUE(nested && outer);
    const GraphicPtr nestedMember = nested->graphics().front();

    struct Case
    {
        const char *what;
        GraphicList selected;
        std::function<void()> setUp, tearDown;
        bool grouped = false;
    };
    const Case cases[] = {
        {"two members of the open group", {a, b}, {}, {}, true},
        {"members of two groups", {a, nestedMember}, {}, {}},
        {"a member and a graphic outside", {a, loose}, {}, {}},
        {"a locked group", {a, b}, [&] { VFWithoutUndo(undo(), [&] { outer->setIsLocked(true); }); },
         [&] { VFWithoutUndo(undo(), [&] { outer->setIsLocked(false); }); }},
        {"inside a locked group", {nested->graphics()[0], nested->graphics()[1]}, [&] { VFWithoutUndo(undo(), [&] { outer->setIsLocked(true); }); },
         [&] { VFWithoutUndo(undo(), [&] { outer->setIsLocked(false); }); }},
        {"a symbol instance", {a, b}, [&] { makeSymbolInstance(*outer); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.setUp)
            c.setUp();
        view->resetOpenGroups(c.selected.front().get());
        selection()->clearAndSelectGraphics(c.selected);
        ASSERT_EQ(selection()->count(), qsizetype(c.selected.size()));
        undo()->closeAutomaticGroup();
        undo()->removeAllActions();
        const GraphicList outerBefore = outer->graphics(), nestedBefore = nested->graphics();
        const GraphicList onCanvas = model()->graphics();
        const int beeps = view->beepCount();

        ASSERT_TRUE(choose("Group")) << "offered";
        if (c.grouped) {
            EXPECT_EQ(view->beepCount(), beeps);
            EXPECT_EQ(outer->graphics().size(), outerBefore.size() - 1);
            EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Group"));
            undo()->undo();
            EXPECT_EQ(outer->graphics(), outerBefore);
            continue;
        }
        EXPECT_EQ(view->beepCount(), beeps + 1);
        EXPECT_EQ(outer->graphics(), outerBefore);
        EXPECT_EQ(nested->graphics(), nestedBefore);
        EXPECT_EQ(model()->graphics(), onCanvas);
        EXPECT_FALSE(undo()->canUndo()) << "nothing to undo";
        if (c.tearDown)
            c.tearDown();
    }

    // Nor does a group inside the symbol's instance come apart.
    ASSERT_TRUE(outer->isReferenceInstance());
    const GraphicList nestedBefore = nested->graphics();
    selection()->clearAndSelectGraphic(nested);
    choose("Ungroup");
    EXPECT_EQ(nested->graphics(), nestedBefore);
    EXPECT_EQ(nested->group(), outer.get());
}
