// The sidebar's Outline tab of a document window, as a person uses it: the tree shows the
// canvas's topics, a click on a row selects the shape, a shape selected on the canvas selects
// its row, the bar's buttons and the context menu add topics, and Tab, Shift-Tab and Delete
// restructure the tree; each change is one undo step.

#include "common/TestPictures.h"
#include "support/CanvasWindowFixture.h"
#include "support/OutlineTestSupport.h"

#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Window/PaletteSidebars.h>

#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Palettes/PaletteContainerGroup.h>
#include <TavloUI/Palettes/PaletteGroup.h>
#include <TavloUI/Sidebar/OutliningView.h>
#include <TavloUI/Sidebar/PaletteNSOutlineView.h>
#include <TavloUI/Sidebar/PaletteNodesOutlineViewCoordinator.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Import/OutlinerPasteboard.h>
#include <TavloShapes/Graphics/LineGraphic.h>

#include <Vanta/VFBundleRegistry.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QDropEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

namespace {

using Coordinator = PaletteNodesOutlineViewCoordinator;

// a with the children b and c; z alone.
class OutlineTabTest : public CanvasWindowFixture
{
protected:
    // Every test starts from this canvas of four shapes and two lines, with the tab already open.
    // The shapes are laid out first, so the tree has its rows by the time a test looks at it.
    OutlineTabTest()
    {
        canvas = model();
        a = addShape(QRectF(300, 40, 80, 40));
        b = addShape(QRectF(200, 200, 80, 40));
        c = addShape(QRectF(400, 200, 80, 40));
        z = addShape(QRectF(700, 40, 80, 40));
        // The lines are made outside the undo history, so a test that undoes its own change cannot
        // go one step too far and take them away.
        VFWithoutUndo(undo(), [&] {
            for (const GraphicPtr &child : {b, c})
                canvas->addNewLineFromTail(a, child, nullptr);
        });
        showOutlineTab();
    }

    // The tab as a person picks it in the sidebar's group of Canvases, Layers and Outline.
    void showOutlineTab()
    {
        // Events are settled on both sides of the pick: the window must be up before the tab can
        // be chosen, and the view is looked up only once the pick has taken effect. If the lookup
        // finds nothing, `tab` is null.
        settle();
        OutlineTestSupport::pickOutlineTab(*controller);
        settle();
        tab = controller->window()->findChild<OutliningView *>();
    }
    // This and coordinator() go through `tab` unchecked, so they may be called only once
    // showOutlineTab() has found the view.
    PaletteNSOutlineView *tree() const { return tab->outlineView(); }
    Coordinator *coordinator() const { return tab->coordinator(); }
    // Looks the row up afresh on each call, since an index kept from before a change to the tree
    // may no longer hold. A graphic without a node gives an invalid index, which the model reads
    // as the root: rowCount() of it counts the top-level rows instead of failing.
    QModelIndex row(const GraphicPtr &graphic) const
    {
        const VTOutlineNodeList nodes = controller->viewModel()->outliningData.get()->nodesForGraphics({graphic});
        return nodes.empty() ? QModelIndex() : coordinator()->indexOfItem(nodes.front().get());
    }
    QStringList topLevelRows() const
    {
        QStringList graphics;
        for (int i = 0; i < coordinator()->rowCount(); ++i)
            graphics << QString::number(Coordinator::nodeAt(coordinator()->index(i, 0))->graphic()->uniqueID());
        return graphics;
    }
    GraphicList selected() const { return controller->viewModel()->currentSelection()->selectedGraphics(); }
    // Selects from the canvas side, through the view model, and settles so that the tree can
    // follow. clickRow() goes the other way, from the tree to the canvas.
    void select(const GraphicList &graphics)
    {
        controller->viewModel()->currentSelection()->clearAndSelectGraphics(graphics);
        settle();
    }
    void clickRow(const QModelIndex &index)
    {
        OutlineTestSupport::clickRow(*tree(), index);
        settle();
    }
    // Sends one key to the tree, which must have the focus first. Closing the automatic undo group
    // afterwards keeps two keys in a row as two undo steps; a test that counts its undos relies on
    // this.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        tree()->takeFocus();
        QTest::keyClick(tree(), Qt::Key(key), modifiers);
        undo()->closeAutomaticGroup();
        settle();
    }
    // The canvas in the form it is exported in. Comparing two of these shows whether an undo put
    // back everything that the export writes, not just the shape a test happens to look at.
    PlistDictionary snapshot() const
    {
        PropertyListExportContext context(document->portfolio());
        return ModelCoding::propertyListRepresentation(*canvas, context);
    }
    static GraphicList parentsOf(const GraphicPtr &graphic) { return OutlineTestSupport::parentsOf(graphic); }
    // The context menu as it opens on `clicked` (invalid: empty space): titles and enabling.
    QList<std::pair<QString, bool>> menuOn(const QModelIndex &clicked)
    {
        // The menu is filled but never shown, so no popup waits for input. The titles are copied
        // out because the actions go away with the menu.
        QMenu menu;
        coordinator()->menuNeedsUpdate(menu, clicked);
        QList<std::pair<QString, bool>> items;
        for (QAction *action : menu.actions())
            if (!action->isSeparator())
                items.append({action->text(), action->isEnabled()});
        return items;
    }

    // Borrowed from the fixture's document, not owned here.
    VTModel *canvas = nullptr;
    // Turns null by itself if the window destroys the view.
    QPointer<OutliningView> tab;
    // These handles stay usable after a shape has left the canvas: the Delete test still asks z
    // for its model.
    GraphicPtr a, b, c, z;
};

TEST_F(OutlineTabTest, TheTreeAndTheCanvasSelectTogether)
{
    ASSERT_TRUE(tab && tree());
    ASSERT_EQ(coordinator()->rowCount(), 2) << "a and z at the top";
    // Counts a's children b and c; the lines that join them get no rows of their own.
    EXPECT_EQ(coordinator()->rowCount(row(a)), 2);

    clickRow(row(z));
    EXPECT_EQ(selected(), GraphicList {z}) << "a click selects the shape";

    tree()->expand(row(a));
    select({c});
    ASSERT_EQ(tree()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(tree()->selectionModel()->selectedRows().front(), row(c)) << "the canvas selection selects the row";

    // Hidden under a collapsed row, a selected shape has no row selected; the canvas keeps it.
    tree()->collapse(row(a));
    // Collapsing takes the row's selection away in the tree. Settling gives that change the time
    // to reach the canvas, where it must not clear the selection.
    settle();
    EXPECT_EQ(selected(), GraphicList {c});
    tree()->expand(row(a));
    settle();
    EXPECT_TRUE(tree()->selectionModel()->isSelected(row(c))) << "expanding shows it selected again";
}

TEST_F(OutlineTabTest, TheBarsButtonsAddTopicsToTheSelection)
{
    ASSERT_TRUE(tab);
    select({});
    for (const char *name : {"Indent", "Outdent", "Add Child", "Add Parent", "Add Spouse"})
        EXPECT_FALSE(tab->button(QString::fromLatin1(name))->isEnabled()) << name;
    QToolButton *newTopic = tab->button(QStringLiteral("New Topic"));
    ASSERT_TRUE(newTopic->isEnabled());

    const PlistDictionary before = snapshot();
    const int count = int(canvas->graphicCount());
    newTopic->click();
    settle();
    // One more graphic only: a top-level topic has no parent and so brings no line.
    EXPECT_EQ(canvas->graphicCount(), count + 1);
    EXPECT_EQ(coordinator()->rowCount(), 3) << "a new top-level topic";
    undo()->undo();
    EXPECT_EQ(snapshot(), before) << "one undo step";

    select({b});
    // Indent is enabled here for b, a first child, while the context menu shows it disabled for
    // the same row; the bar and the menu do not judge it alike.
    for (const char *name : {"Indent", "Outdent", "Add Child", "Add Parent", "Add Spouse"})
        EXPECT_TRUE(tab->button(QString::fromLatin1(name))->isEnabled()) << name;
    tab->button(QStringLiteral("Add Child"))->click();
    settle();
    EXPECT_EQ(coordinator()->rowCount(row(b)), 1) << "b has a child topic";
    undo()->undo();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(OutlineTabTest, TabShiftTabAndDeleteRestructureTheTree)
{
    tree()->expand(row(a));
    select({c});
    const PlistDictionary before = snapshot();
    // c comes right after b under a, so indenting hangs it from b, the sibling before it.
    key(Qt::Key_Tab);
    EXPECT_EQ(parentsOf(c), GraphicList {b}) << "c is now b's child";
    // Qt reports Shift-Tab as a key of its own, Key_Backtab.
    key(Qt::Key_Backtab);
    EXPECT_EQ(parentsOf(c), GraphicList {a}) << "and back";
    // One undo for each of the two keys.
    undo()->undo();
    undo()->undo();
    EXPECT_EQ(snapshot(), before);

    select({z});
    clickRow(row(z));
    key(Qt::Key_Delete);
    EXPECT_EQ(z->model(), nullptr) << "Delete removes the selected topic's shape";
    undo()->undo();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(OutlineTabTest, ReturnMakesASiblingOnlyWhenAskedTo)
{
    // The preference is shared by the whole process, so the test sets it before relying on it and
    // switches it off again at the end. The checks between are EXPECTs, which let a failing test
    // still reach that last line.
    VFPreference *preference = VFPreference::preferenceForKey(Coordinator::CreateSiblingAfterEndEditingKey);
    preference->setBoolValue(false);
    tree()->expand(row(a));
    select({b});
    const int count = int(canvas->graphicCount());
    key(Qt::Key_Return);
    EXPECT_EQ(canvas->graphicCount(), count) << "Return alone makes nothing";
    preference->setBoolValue(true);
    select({b});
    key(Qt::Key_Return);
    EXPECT_EQ(canvas->graphicCount(), count + 2) << "a sibling of b and its line from a";
    preference->setBoolValue(false);
}

TEST_F(OutlineTabTest, TheContextMenuOffersWhatApplies)
{
    using Items = QList<std::pair<QString, bool>>;
    const QString toggle = QStringLiteral("Return Ends Editing and Creates a Sibling");
    select({});
    // Whole lists are compared, so the order of the items counts as well as their titles and
    // enabling.
    EXPECT_EQ(menuOn(QModelIndex()), (Items {{QStringLiteral("New Topic"), true}, {toggle, true}}));

    tree()->expand(row(a));
    select({b});
    // b: a first child; the aunt is offered below the top level.
    EXPECT_EQ(menuOn(row(b)), (Items {{QStringLiteral("Add Child"), true},
                                      {QStringLiteral("Add Sibling"), true},
                                      {QStringLiteral("Add Aunt"), true},
                                      {QStringLiteral("Add Parent"), true},
                                      {QStringLiteral("Add Spouse"), true},
                                      {QStringLiteral("Indent"), false},
                                      {QStringLiteral("Outdent"), true},
                                      {toggle, true}}));
    select({a});
    const Items onTop = menuOn(row(a));
    // Passes whether the item is missing or merely disabled; the check on Outdent below needs it
    // present and disabled.
    EXPECT_FALSE(onTop.contains(std::make_pair(QStringLiteral("Add Aunt"), true))) << "no aunt at the top";
    EXPECT_TRUE(onTop.contains(std::make_pair(QStringLiteral("Outdent"), false)));

    controller->viewModel()->setReadOnly(true);
    settle();
    select({b});
    // The toggle is left out because it changes a preference and not the document, so it may stay
    // enabled.
    for (const auto &[title, enabled] : menuOn(row(b)))
        if (title != toggle) {
            EXPECT_FALSE(enabled) << title.toStdString() << ": nothing that writes in a read-only document";
        }
    // Holds when either the tab or the tree inside it is disabled.
    EXPECT_FALSE(tab->isEnabled() && tab->findChild<QWidget *>(QStringLiteral("outliningTree"))->isEnabled());
}

TEST_F(OutlineTabTest, TheTabReadsInLightAndDark)
{
    tree()->expand(row(a));
    select({b});
    // Asks the button for its icon anew each time, so the second call sees what the palette change
    // did to it.
    const auto icon = [&] { return tab->button(QStringLiteral("Add Child"))->icon().pixmap(16).toImage(); };
    const QImage light = icon();
    TestPictures::save(tab->grab(), QStringLiteral("outline-tab-light.png"));
    // The palette belongs to the whole application and has to be put back, or later tests would
    // run in the dark one.
    const QPalette before = QApplication::palette();
    QApplication::setPalette(PaletteColors::darkPalette());
    settle();
    TestPictures::save(tab->grab(), QStringLiteral("outline-tab-dark.png"));
    // Checks only that the picture differs, not which colour it has.
    EXPECT_NE(icon(), light) << "the buttons are inked in the dark text colour";
    QApplication::setPalette(before);
}

TEST_F(OutlineTabTest, DraggedRowsMoveUnderTheRowTheyAreDroppedOn)
{
    tree()->expand(row(a));
    const PlistDictionary before = snapshot();
    // mimeData() hands its result to the caller, who must delete it.
    const std::unique_ptr<QMimeData> dragged(coordinator()->mimeData({row(b)}));
    ASSERT_TRUE(dragged);
    // Row -1 with z as the parent means on z itself, not between two of its children.
    ASSERT_TRUE(coordinator()->canDropMimeData(dragged.get(), Qt::MoveAction, -1, 0, row(z)));
    ASSERT_TRUE(coordinator()->dropMimeData(dragged.get(), Qt::MoveAction, -1, 0, row(z)));
    settle();
    EXPECT_EQ(parentsOf(b), GraphicList {z}) << "b hangs from z now";
    undo()->undo();
    EXPECT_EQ(snapshot(), before) << "one undo step";

    // A row dropped into its own subtree, and data that is no drag of shapes, change nothing.
    tree()->expand(row(a));
    const std::unique_ptr<QMimeData> top(coordinator()->mimeData({row(a)}));
    // c is a's own child, so this move would make a loop.
    EXPECT_FALSE(coordinator()->canDropMimeData(top.get(), Qt::MoveAction, -1, 0, row(c)));
    // The drop is tried even though it was just refused, as dropMimeData() must hold the rule by
    // itself.
    EXPECT_FALSE(coordinator()->dropMimeData(top.get(), Qt::MoveAction, -1, 0, row(c)));
    // Carries the type the tree accepts, with bytes that do not decode, so the refusal has to come
    // from reading the data.
    QMimeData hostile;
    hostile.setData(coordinator()->mimeTypes().front(), QByteArray("bplist00 not a payload"));
    EXPECT_FALSE(coordinator()->dropMimeData(&hostile, Qt::MoveAction, -1, 0, row(z)));
    settle();
    EXPECT_EQ(snapshot(), before);

    controller->viewModel()->setReadOnly(true);
    // The same data was accepted on z earlier and the canvas is back as it was, so only the
    // read-only state can cause the refusal.
    EXPECT_FALSE(coordinator()->canDropMimeData(dragged.get(), Qt::MoveAction, -1, 0, row(z))) << "read-only";
}

// Two sibling rows picked with a click and a Ctrl-click, dragged together and dropped on a third
// row: both hang from it, each by one line, and one undo puts the canvas back.
TEST_F(OutlineTabTest, TwoRowsDroppedOntoARowBothMoveUnderIt)
{
    tree()->expand(row(a));
    settle();
    const PlistDictionary before = snapshot();
    clickRow(row(b));
    // Read after the expand has settled, since rows below move when a row opens. The rectangle is
    // in viewport coordinates, which is why the click goes to the viewport.
    const QRect second = tree()->visualRect(row(c));
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(second.right() - 4, second.center().y()));
    settle();
    const QModelIndexList rows = tree()->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 2);
    const std::unique_ptr<QMimeData> dragged(coordinator()->mimeData(rows));
    ASSERT_TRUE(dragged);

    // The drag ends in the middle of z's row.
    const QPoint at = tree()->visualRect(row(z)).center();
    // Enter, move and drop are sent by hand in the order a real drag gives them. The events only
    // point at `dragged`, which must outlive them.
    QDragEnterEvent enter(at, Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree()->viewport(), &enter);
    QDragMoveEvent over(at, Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree()->viewport(), &over);
    QDropEvent drop(at, Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree()->viewport(), &drop);
    settle();
    EXPECT_TRUE(drop.isAccepted());

    EXPECT_EQ(parentsOf(b), GraphicList {z});
    EXPECT_EQ(parentsOf(c), GraphicList {z});
    // Shows that the rows were moved and not copied: no line from a is left behind.
    EXPECT_EQ(coordinator()->rowCount(row(a)), 0) << "a keeps no children";
    ASSERT_EQ(coordinator()->rowCount(row(z)), 2);
    QStringList underZ;
    for (int i = 0; i < 2; ++i)
        underZ << QString::number(Coordinator::nodeAt(coordinator()->index(i, 0, row(z)))->graphic()->uniqueID());
    // The two keep the order they had under a.
    EXPECT_EQ(underZ, (QStringList {QString::number(b->uniqueID()), QString::number(c->uniqueID())}));

    undo()->undo();
    settle();
    EXPECT_EQ(snapshot(), before) << "one undo step";
    EXPECT_EQ(parentsOf(b), GraphicList {a});
    EXPECT_EQ(parentsOf(c), GraphicList {a});
}

// Edit > Paste with the keys in the tree: items copied from the outliner become shapes joined
// by lines, in one step; items that do not read add nothing (not even the clipboard's text),
// and data under the items' type that is no outliner document pastes the text as topics.
TEST_F(OutlineTabTest, EditPasteInTheTreeBuildsItemsCopiedFromTheOutliner)
{
    // A static initialiser runs once per process, so the plug-ins are scanned a single time
    // however often the test is repeated.
    static const bool scanned = [] {
        VFBundleRegistry::shared().addSearchPath(QStringLiteral(VT_BINARY_DIR "/lib/vantatavlo/plugins"));
        VFBundleRegistry::shared().scan();
        return true;
    }();
    ASSERT_TRUE(scanned && VFBundleRegistry::shared().bundleWithIdentifier(OutlinerPasteboard::PluginIdentifier));
    // Puts both the items and a plain text on the clipboard, so the result tells which of the two
    // was pasted. The clipboard takes ownership of `data`. The click and the focus come before the
    // command, which has to find the tree holding the keys.
    const auto paste = [&](const QByteArray &items) {
        auto *data = new QMimeData;
        data->setData(OutlinerPasteboard::ItemsType, items);
        data->setText(QStringLiteral("first\nsecond"));
        QGuiApplication::clipboard()->setMimeData(data);
        clickRow(row(z));
        tree()->takeFocus();
        settle();
        EXPECT_TRUE(router.perform(CommandIds::Paste));
        undo()->closeAutomaticGroup();
        settle();
    };
    // Builds one item, with its children nested inside, so calls can be put within each other to
    // make a tree.
    const auto item = [](const char *text, const QByteArray &children = {}) {
        return "<item><values><text><p><run><lit>" + QByteArray(text) + "</lit></run></p></text></values>"
               + (children.isEmpty() ? QByteArray() : "<children>" + children + "</children>") + "</item>";
    };
    const QByteArray outline = "<?xml version=\"1.0\"?><outline><root>"
                               + item("Project", item("Design") + item("Build")) + "</root></outline>";
    const int count = canvas->graphicCount();
    // Compares the graphics alone, leaving the canvas's other exported values out.
    const auto graphics = [&] { return snapshot().value(QStringLiteral("GraphicsList")); };
    const Plist before = graphics();

    paste(outline);
    // Project, Design and Build make three shapes, and Project's lines to the other two bring the
    // total to five.
    EXPECT_EQ(canvas->graphicCount(), count + 5) << "three shapes and their two lines";
    undo()->undo();
    settle();
    EXPECT_EQ(graphics(), before) << "one step";
    undo()->redo();
    EXPECT_EQ(canvas->graphicCount(), count + 5) << "and again";
    // Takes the redone paste back, so `before` and `count` hold again for the cases below.
    undo()->undo();

    // Begins as an outline but breaks off, so it counts as damaged items and the text beside it is
    // not used instead.
    paste("<outline><root><item>");
    EXPECT_EQ(graphics(), before) << "unreadable items add nothing";

    paste("first\nsecond");
    // Asks only for more graphics than before, without fixing how many the two lines of text give.
    EXPECT_GT(canvas->graphicCount(), count) << "no outliner document: the text pastes as topics";
}

} // namespace
