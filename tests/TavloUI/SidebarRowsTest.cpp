// The rows of the sidebar trees: the eye and padlock of a graphic's row, the names and titles
// the rows show, and the layer row's leading square.

#include "support/ViewTestSupport.h"

#include <TavloUI/PaletteControls/PaletteTextEditors.h>
#include <TavloUI/Sidebar/GraphicRowControls.h>
#include <TavloUI/Sidebar/PaletteOutlineRows.h>
#include <TavloUI/Sidebar/RowDropViews.h>
#include <TavloUI/ViewModel/TavloViewModelTypes.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Layout/VTOutlineNode.h>
#include <TavloShapes/Model/VTLayer.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

namespace {

// Builds sidebar rows and drop targets over a live document, drives them with clicks, keys,
// preferences and drag events, and reads back what they show or write. The row widgets are made
// inside the tests because googletest constructs the fixture's members before it calls SetUp,
// where the application is ensured. Some checks build a row after the state is set, others change
// the state under a row that already exists; both paths matter, since rows must follow changes
// without being rebuilt.
class SidebarRowsTest : public ::testing::Test
{
protected:
    void SetUp() override { ensureApplication(); }
    VTLayer &layer() { return *fixture.canvas->layerAtIndex(0); }

    // Declared ahead of the document, so it is destroyed after it. The test of graphic and layer
    // names ends with its two preferences switched on and does not put them back itself.
    ScopedPreferences preferences;
    DocumentFixture fixture;
};

TEST_F(SidebarRowsTest, TheEyeAndPadlockSayWhatHidesOrLocksTheGraphic)
{
    // The five flags after the name are the input, with display standing for hover; the rest is
    // what the controls must report. An opacity of 0.4 means the state comes from the layer, 1
    // that it is the graphic's own or that nothing is hidden or locked.
    struct Case {
        const char *name;
        bool display, ownHidden, layerHidden, ownLocked, layerLocked;
        bool eyeShown;
        const char *eye;
        qreal eyeOpacity;
        bool lockShown;
        const char *lock;
        qreal lockOpacity;
        bool placeholder;
    };
    // The placeholder is expected exactly where the eye shows without the padlock: on a hidden
    // layer and for a graphic itself hidden. A locked row shows the padlock without the eye and
    // has no placeholder.
    const Case cases[] = {
        {"plain, not hovered", false, false, false, false, false, false, "eye", 1, false, "lock.open", 1, false},
        {"plain, hovered", true, false, false, false, false, true, "eye", 1, true, "lock.open", 1, false},
        {"on a hidden layer", false, false, true, false, false, true, "eye.slash.fill", 0.4, false, "lock.open", 1, true},
        {"itself hidden", false, true, false, false, false, true, "eye.slash.fill", 1, false, "lock.open", 1, true},
        {"on a locked layer", false, false, false, false, true, false, "eye", 1, true, "lock.fill", 0.4, false},
        {"itself locked", false, false, false, true, false, false, "eye", 1, true, "lock.fill", 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case keeps the visibility and lock flags of one case from
        // leaking into the next.
        DocumentFixture document;
        GraphicPtr shape = document.addShape(QRectF(0, 0, 10, 10));
        VTLayer &own = *document.canvas->layerAtIndex(0);
        // The flags are set before the controls exist, so this table checks what they read when
        // built; following a later change is checked by the click on the padlock in the next test.
        document.withoutUndo([&] {
            shape->setIsVisible(!c.ownHidden);
            shape->setIsLocked(c.ownLocked);
            own.setVisible(!c.layerHidden);
            own.setLocked(c.layerLocked);
        });
        GraphicRowControls controls(shape);
        controls.setDisplay(c.display);
        // The controls are never put on screen, so isVisible() would be false in each case.
        // isHidden() tells only whether the button itself was hidden.
        EXPECT_EQ(!controls.eyeButton()->isHidden(), c.eyeShown);
        // Symbol and opacity are compared even when the button is hidden: a plain row that is not
        // hovered still reports "eye" at 1.
        EXPECT_EQ(controls.eyeSymbol(), QLatin1String(c.eye));
        EXPECT_DOUBLE_EQ(controls.eyeOpacity(), c.eyeOpacity);
        EXPECT_EQ(!controls.lockButton()->isHidden(), c.lockShown);
        EXPECT_EQ(controls.lockSymbol(), QLatin1String(c.lock));
        EXPECT_DOUBLE_EQ(controls.lockOpacity(), c.lockOpacity);
        EXPECT_EQ(controls.placeholderShown(), c.placeholder);
    }
}

TEST_F(SidebarRowsTest, ALockedGroupFadesItsMembersPadlockUntilTheMemberIsLockedItself)
{
    GraphicPtr member = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    auto group = std::make_shared<Group>(GraphicList{member});
    // Only the group is locked. The member's own flag stays off, so its padlock is closed but
    // faded to 0.4.
    fixture.withoutUndo([&] {
        fixture.canvas->addGraphic(group, &layer());
        group->setIsLocked(true);
    });
    GraphicRowControls controls(member);
    EXPECT_EQ(controls.lockSymbol(), QStringLiteral("lock.fill"));
    EXPECT_DOUBLE_EQ(controls.lockOpacity(), 0.4);
    // click() does nothing on a disabled button, so the padlock has to stay enabled while the lock
    // is merely inherited. The click locks the member itself, and the opacity goes from 0.4 to 1
    // although the group is still locked.
    controls.lockButton()->click();
    EXPECT_TRUE(member->locked());
    EXPECT_DOUBLE_EQ(controls.lockOpacity(), 1.0);

    // A graphic on no layer has no controls at all.
    GraphicRowControls loose(ShapedGraphic::make(QRectF(0, 0, 5, 5)));
    // Hovering would bring up both buttons for a plain graphic on a layer; here they must stay
    // hidden even so.
    loose.setDisplay(true);
    EXPECT_TRUE(loose.eyeButton()->isHidden());
    EXPECT_TRUE(loose.lockButton()->isHidden());
}

TEST_F(SidebarRowsTest, TheMenuListsOfGroupsAndSubgraphs)
{
    GraphicPtr shape = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    auto group = std::make_shared<Group>(GraphicList{ShapedGraphic::make(QRectF(0, 0, 5, 5))});
    auto collapsed = Subgraph::groupGraphics(GraphicList{ShapedGraphic::make(QRectF(0, 0, 5, 5))}, ShapedGraphic::make(QRectF(0, 0, 40, 40)));
    collapsed->collapse();
    auto open = Subgraph::groupGraphics(GraphicList{ShapedGraphic::make(QRectF(0, 0, 5, 5))}, ShapedGraphic::make(QRectF(0, 0, 40, 40)));
    const GraphicList all{shape, group, collapsed, open};
    EXPECT_TRUE(GraphicRowControls::ungroupableGraphics({}).empty());
    // The shape drops out and the others keep the order of the input. The plain group can be
    // ungrouped but appears in neither of the subgraph lists below.
    EXPECT_EQ(GraphicRowControls::ungroupableGraphics(all), (GraphicList{group, collapsed, open}));
    EXPECT_EQ(GraphicRowControls::collapsedSubgraphs(all), GraphicList{collapsed});
    EXPECT_EQ(GraphicRowControls::expandedSubgraphs(all), GraphicList{open});
}

TEST_F(SidebarRowsTest, NodeTitlesFollowTheKindOfTheirGraphic)
{
    GraphicPtr blank = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    const VTOutlineNodePtr shapeNode = VTOutlineNode::withGraphic(blank);
    // An empty string and no value differ: a shape without text has text that is empty, while a
    // group, checked below, has no text at all.
    EXPECT_EQ(PaletteNodeOutlineRow::outlineNodeText(*shapeNode), std::optional<QString>(QString()));
    EXPECT_EQ(PaletteNodeOutlineRow::outlineNodeLabel(*shapeNode), QStringLiteral("<Blank>"));
    auto subgraph = Subgraph::groupGraphics(GraphicList{ShapedGraphic::make(QRectF(0, 0, 5, 5))}, ShapedGraphic::make(QRectF(0, 0, 40, 40)));
    EXPECT_EQ(PaletteNodeOutlineRow::outlineNodeLabel(*VTOutlineNode::withGraphic(subgraph)), QStringLiteral("Subgraph"));
    auto group = std::make_shared<Group>(GraphicList{ShapedGraphic::make(QRectF(0, 0, 5, 5))});
    EXPECT_EQ(PaletteNodeOutlineRow::outlineNodeLabel(*VTOutlineNode::withGraphic(group)), QStringLiteral("Group"));
    EXPECT_FALSE(PaletteNodeOutlineRow::outlineNodeText(*VTOutlineNode::withGraphic(group)));
    // A node without a graphic is labelled as blank even though it carries the text "x".
    EXPECT_EQ(PaletteNodeOutlineRow::outlineNodeLabel(*VTOutlineNode::withText(QStringLiteral("x"))), QStringLiteral("<Blank>"));

    // Return in the node's text commits it, then runs the new-line action once.
    int newLines = 0;
    // The action captures the counter by reference, so the counter has to be declared before the
    // row and outlive it.
    PaletteNodeOutlineRow row(nullptr, true, shapeNode, [&](VTOutlineNode *) { ++newLines; });
    // A shape shows its own chit; a group's symbol follows a new palette (dark after light).
    auto *chit = row.findChildren<QLabel *>().value(0);
    // value(0) gives null when the row has no label, so the assertion stops the test before the
    // pointer is used. The lookup takes the first label found, so a label added ahead of the chit
    // would break it.
    ASSERT_TRUE(chit);
    EXPECT_FALSE(chit->pixmap().isNull());
    PaletteNodeOutlineRow groupRow(nullptr, true, VTOutlineNode::withGraphic(group), {});
    auto *glyph = groupRow.findChildren<QLabel *>().value(0);
    ASSERT_TRUE(glyph);
    // The picture is taken before the palette changes, to compare pixels afterwards. Only
    // WindowText is changed, so the symbol has to be drawn in that colour, and the starting
    // palette must not already use white for it.
    const QImage light = glyph->pixmap().toImage();
    QPalette dark = groupRow.palette();
    dark.setColor(QPalette::WindowText, Qt::white);
    groupRow.setPalette(dark);
    EXPECT_NE(glyph->pixmap().toImage(), light);
    row.nameField()->setText(QStringLiteral("Topic"));
    QTest::keyClick(row.nameField(), Qt::Key_Return);
    EXPECT_EQ(newLines, 1);
    // Read from the node and not from the field, which shows that Return wrote the text through to
    // the outline.
    EXPECT_EQ(PaletteNodeOutlineRow::outlineNodeText(*shapeNode), std::optional<QString>(QStringLiteral("Topic")));
}

TEST_F(SidebarRowsTest, GraphicAndLayerRowsShowAndWriteTheirNames)
{
    GraphicPtr shape = fixture.addShape(QRectF(0, 0, 10, 10));
    PaletteGraphicOutlineRow row(nullptr, shape, nullptr);
    EXPECT_EQ(row.nameField()->text(), QStringLiteral("Rectangle")) << "the graphic's description";
    EXPECT_EQ(row.leadingPadding(), 3);
    EXPECT_TRUE(row.identifierLabel()->isHidden());
    // The preference shows and hides the ID number in rows already shown, with no rebuild.
    VFPreference::preferenceForKey(QStringLiteral("ShowGraphicIDs"))->setBoolValue(true);
    EXPECT_FALSE(row.identifierLabel()->isHidden());
    EXPECT_EQ(row.identifierLabel()->text(), QString::number(shape->uniqueID()));
    // Built while the preference is on, so this row must read it at construction; the row above
    // was built while it was off and had to follow the change. Switching it off must then reach
    // both.
    PaletteNodeOutlineRow nodeRow(nullptr, false, VTOutlineNode::withGraphic(shape), {});
    EXPECT_FALSE(nodeRow.identifierLabel()->isHidden());
    VFPreference::preferenceForKey(QStringLiteral("ShowGraphicIDs"))->setBoolValue(false);
    EXPECT_TRUE(row.identifierLabel()->isHidden());
    EXPECT_TRUE(nodeRow.identifierLabel()->isHidden());
    VFPreference::preferenceForKey(QStringLiteral("ShowGraphicIDs"))->setBoolValue(true);
    EXPECT_FALSE(row.identifierLabel()->isHidden());

    fixture.withoutUndo([&] { shape->setGraphicName(QStringLiteral("Box")); });
    EXPECT_EQ(PaletteGraphicOutlineRow::nameOf(*shape), QStringLiteral("Box"));
    EXPECT_EQ(row.nameField()->text(), QStringLiteral("Box")) << "the row follows a rename made elsewhere";

    // Switched off before the layer row is built, which gives the 16-point square. Switching it on
    // at the end must resize the same row to 28.
    VFPreference::preferenceForKey(LayerViewDisplayThumbnailsPreference)->setBoolValue(false);
    VTLayerPtr shown = fixture.canvas->layers().front();
    PaletteLayerOutlineRow layerRow(nullptr, shown, nullptr, nullptr);
    EXPECT_EQ(layerRow.leadingSquare()->size(), QSize(16, 16));
    EXPECT_EQ(PaletteLayerOutlineRow::glyphOf(*shown), QStringLiteral("layer.single"));
    layerRow.nameField()->setText(QStringLiteral("Ink"));
    QTest::keyClick(layerRow.nameField(), Qt::Key_Return);
    EXPECT_EQ(shown->displayName(), QStringLiteral("Ink"));
    VFPreference::preferenceForKey(LayerViewDisplayThumbnailsPreference)->setBoolValue(true);
    EXPECT_EQ(layerRow.leadingSquare()->size(), QSize(28, 28));
}

TEST_F(SidebarRowsTest, RowDropTargetsMarkTheRowTheDragIsOverAndHandTheDropOn)
{
    const QString type = QStringLiteral("application/x-vantatavlo-graphics");
    // Shared by the targets below, which are handed it to publish the index of the row a drop
    // would go to. A refused drag must leave it at none.
    RowDropIndex dropIndex;
    int drops = 0;
    // Starts as true so that the false expected after the drop can only have been written by the
    // action.
    bool copied = true;
    std::unique_ptr<QWidget> row(RowDrops::onRowInsertAfter(new QWidget, {type}, {2}, dropIndex, 8,
                                                            [&](const QMimeData &, bool copy) {
                                                                ++drops;
                                                                copied = copy;
                                                            }));
    auto *target = qobject_cast<RowDropView *>(row.get());
    ASSERT_TRUE(target);
    row->resize(200, 24);
    QMimeData graphics;
    // The target decides by format, so the content is a mere filler byte. Events keep a plain
    // pointer to the mime data, which must outlive them.
    graphics.setData(type, "x");
    QMimeData text;
    text.setText(QStringLiteral("x"));

    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_EQ(dropIndex.value(), RowDropIndex::none());

    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &graphics, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(target->mark()->isMarked());
    QDragLeaveEvent leave;
    QApplication::sendEvent(row.get(), &leave);
    EXPECT_FALSE(target->mark()->isMarked());
    // The leave event ended the first drag, so the drop needs an enter of its own, in the order a
    // real drag sends them.
    QDragEnterEvent again(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &graphics, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row.get(), &again);
    // Both copy and move are offered and no modifier is held, so the choice is left to the target.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &graphics, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row.get(), &drop);
    EXPECT_EQ(drops, 1);
    EXPECT_FALSE(copied) << "no Alt held: a move";
    EXPECT_EQ(dropIndex.value(), QList<int>{2});

    // A last group row without types is no drop target; an outline without an action refuses drops.
    auto *plain = new QWidget;
    // With no types the very widget passed in comes back unwrapped, so the test still owns it and
    // deletes it by hand.
    EXPECT_EQ(RowDrops::onLastGroupRowInsert(plain, {}, {0}, dropIndex, 0, {}), plain);
    delete plain;
    // The type matches this time, so it is the empty action alone that must make the target refuse
    // the drop.
    std::unique_ptr<QWidget> overlay(RowDrops::onRowDrop(new QWidget, {type}, false, 0, {}));
    QDropEvent refusedDrop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &graphics, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(overlay.get(), &refusedDrop);
    EXPECT_FALSE(refusedDrop.isAccepted());
}

} // namespace
