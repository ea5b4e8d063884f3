// Commands of a document window's canvas as a person reaches them: a drop onto the canvas while
// a palette's field has the keys, the Arrange menu from a palette field, Add Child from the
// canvas and from a palette field, the Edit menu's directional selection while presenting,
// and the Arrange commands the canvas refuses.

#include "support/CanvasWindowFixture.h"

#include <VantaTavlo/Editing/EditingCommandIds.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Window/PaletteSidebars.h>
#include <VantaTavlo/Window/WindowCommandIds.h>

#include <TavloShapes/Model/VTSelection.h>

#include <QtCore/QMimeData>
#include <QtGui/QAction>
#include <QtGui/QDropEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <algorithm>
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
// refusal: two members of an open group do not group on their own, and shapes of one size
// stay as they are. An accepted command does not beep.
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
        {"Group", {first, second}, 1},           {"Make Same Width", {alike, twin}, 1},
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
