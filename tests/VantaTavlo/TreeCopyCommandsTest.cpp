// The Arrange ▸ Tree copy commands of a document window: a copy of one shape as its sibling,
// parent or child, joined to the tree by lines, where the canvas's layout puts it, in one undo
// step; on the shape a context menu is open on, else the last selected one; typing goes along.

#include "support/CanvasWindowFixture.h"

#include <VantaTavlo/Editing/EditingCommandIds.h>
#include <VantaTavlo/Editing/EditingCommands.h>

#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/VirtualGroup.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Model/PrototypeManager.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <QtTest/QTest>

#include <optional>

namespace Ids = EditingCommandIds;

namespace {

// One line glued to a graphic, as the test tells it apart: its ends and its width.
struct Joint
{
    GraphicPtr tail;
    GraphicPtr head;
    double width = 0;
    int headMagnet = 0;
    bool operator==(const Joint &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Joint &joint)
{
    return out << joint.tail.get() << " -> " << joint.head.get() << " width " << joint.width << " magnet "
               << joint.headMagnet;
}

// The width the line tool draws with here, unlike any line of the trees below.
constexpr double lineToolWidth = 7;

class TreeCopyCommands : public CanvasWindowFixture
{
protected:
    TreeCopyCommands()
    {
        auto prototype = LineGraphic::make({QPointF(0, 0), QPointF(10, 0)});
        prototype->setStrokeStyle(prototype->strokeStyle()->styleWithLineWidth(lineToolWidth));
        model()->prototypeManager().setPrototype(PrototypeManager::Kind::Line, prototype);
        useLayout(std::nullopt);
    }

    /// A hierarchical layout of `orientation`, or none (rows and columns) without one.
    void useLayout(std::optional<int> orientation)
    {
        auto layout = LayoutInfo::make();
        VFWithoutUndo(undo(), [&] {
            layout->setLayoutType(orientation ? 1 : 0);
            layout->setHierarchicalOrientation(orientation.value_or(0));
            model()->setLayoutInfo(layout);
        });
    }

    /// A line of `width` from `tail` to `head`, its head on magnet `headMagnet` (0: the whole
    /// graphic), added without undo.
    void join(const GraphicPtr &tail, const GraphicPtr &head, double width, int headMagnet = 0)
    {
        auto line = LineGraphic::make({tail->geometricBounds().center(), head->geometricBounds().center()});
        VFWithoutUndo(undo(), [&] {
            line->setStrokeStyle(line->strokeStyle()->styleWithLineWidth(width));
            model()->addGraphic(line, model()->layerAtIndex(0));
            line->setTail(VTConnection(tail));
            line->setHead(VTConnection(head, headMagnet));
        });
    }

    /// The lines glued to `graphic`, in the order they were glued.
    static std::vector<Joint> jointsOf(const GraphicPtr &graphic)
    {
        std::vector<Joint> joints;
        for (const GraphicPtr &g : graphic->connectedLinelikeGraphics())
            if (const auto *line = dynamic_cast<const LineGraphic *>(g.get()))
                joints.push_back({line->tailGraphic(), line->headGraphic(), line->strokeStyle()->lineWidth(),
                                  line->head().targetInfo()});
        return joints;
    }

    PlistDictionary snapshot() const
    {
        PropertyListExportContext context(document->portfolio());
        return ModelCoding::propertyListRepresentation(*model(), context);
    }

    /// The one selected graphic, or null.
    GraphicPtr selectedAlone() const
    {
        const GraphicList selected = selection()->selectedGraphics();
        return selected.size() == 1 ? selected.front() : nullptr;
    }

    bool enabled(const QString &identifier) { return router.validate(identifier, {}, view).enabled; }
    bool run(const QString &identifier)
    {
        const bool done = router.perform(identifier, {}, view);
        undo()->closeAutomaticGroup();
        return done;
    }

    double row() const { return model()->spaceBetweenObjectsInRow(); }
    double column() const { return model()->spaceBetweenObjectsInColumn(); }
};

} // namespace

// A small tree: p1 and p2 are the parents of g (p1's line glued to g's second magnet), c is g's
// child. Each copy lands where the canvas puts that relative, is joined as the command says, and
// one undo takes the copy and its lines away.
TEST_F(TreeCopyCommands, EachCopyLandsBesideItsRelativeJoinedToTheTree)
{
    const auto p1 = addShape(QRectF(100, 100, 80, 40));
    const auto p2 = addShape(QRectF(100, 220, 80, 40));
    const auto g = addShape(QRectF(300, 160, 60, 60));
    const auto c = addShape(QRectF(500, 160, 50, 30));
    VFWithoutUndo(undo(), [&] { g->setSpacedMagnets(1); });
    join(p1, g, 3, 2);
    join(p2, g, 5);
    join(g, c, 2);
    const GraphicPtr copy; // stands for the new graphic in the expected joints

    struct Case
    {
        const char *what;
        const QString &command;
        GraphicPtr growing;
        GraphicPtr copied;
        QPointF origin;
        std::vector<Joint> joints;
    };
    const Case cases[] = {
        {"a sibling gets a copy of each line in, one from every parent, in order", Ids::AddSiblingToGraphic, g, g,
         {300, 160 + 60 + column()}, {{p1, copy, 3, 2}, {p2, copy, 5, 0}}},
        {"a sibling of a shape without parents stands alone below it", Ids::AddSiblingToGraphic, p1, p1,
         {100, 100 + 40 + column()}, {}},
        {"a second parent: a copy of the last parent, below it", Ids::AddParentToGraphic, g, p2,
         {100, 220 + 40 + column()}, {{copy, g, lineToolWidth, 0}}},
        {"a parent of a shape without lines in goes to the left, away from its children", Ids::AddParentToGraphic, p1,
         p1, {100 - 80 - row(), 100}, {{copy, p1, lineToolWidth, 0}}},
        {"a child beside the existing child, below it", Ids::AddChildToGraphic, g, g, {500, 160 + 30 + column()},
         {{g, copy, lineToolWidth, 0}}},
        {"a first child to the right", Ids::AddChildToGraphic, c, c, {500 + 50 + row(), 160},
         {{c, copy, lineToolWidth, 0}}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        selection()->clearAndSelectGraphic(test.growing);
        const PlistDictionary before = snapshot();
        const qsizetype count = model()->graphicCount();
        ASSERT_TRUE(chooseMenuItem(QStringLiteral("Arrange"), test.command));
        const GraphicPtr made = selectedAlone();
        ASSERT_TRUE(made) << "the copy alone is selected";
        ASSERT_FALSE(made->isConsideredALine());
        EXPECT_EQ(made->geometricBounds().size(), test.copied->geometricBounds().size()) << "a copy of the right shape";
        EXPECT_EQ(made->frame().topLeft(), test.origin);
        std::vector<Joint> expected = test.joints;
        for (Joint &joint : expected) {
            joint.tail = joint.tail ? joint.tail : made;
            joint.head = joint.head ? joint.head : made;
        }
        EXPECT_EQ(jointsOf(made), expected);
        EXPECT_EQ(model()->graphicCount(), count + 1 + qsizetype(expected.size())) << "no other line was made";
        undo()->undo();
        EXPECT_EQ(snapshot(), before) << "one undo step takes the copy and its lines away";
    }
}

// A shape without lines in gets its parent on the side opposite to where its children go, in
// every orientation of a hierarchical layout as without one.
TEST_F(TreeCopyCommands, AParentOfAShapeWithoutLinesInFacesItsChildren)
{
    const auto shape = addShape(QRectF(400, 400, 80, 40));
    struct Case
    {
        const char *what;
        std::optional<int> orientation;
        QPointF parentOrigin;
    };
    const Case cases[] = {
        {"rows and columns: children to the right", std::nullopt, {400 - 80 - row(), 400}},
        {"left to right", 0, {400 - 80 - row(), 400}},
        {"top to bottom", 1, {400, 400 - 40 - column()}},
        {"right to left", 2, {400 + 80 + row(), 400}},
        {"bottom to top", 3, {400, 400 + 40 + column()}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        useLayout(test.orientation);
        const PlistDictionary before = snapshot();
        selection()->clearAndSelectGraphic(shape);
        ASSERT_TRUE(run(Ids::AddParentToGraphic));
        const GraphicPtr parent = selectedAlone();
        ASSERT_TRUE(parent);
        EXPECT_EQ(parent->frame().topLeft(), test.parentOrigin);
        EXPECT_EQ(jointsOf(shape), (std::vector<Joint> {{parent, shape, lineToolWidth, 0}}));
        const QPointF towardsParent = parent->geometricBounds().center() - shape->geometricBounds().center();
        undo()->undo();
        selection()->clearAndSelectGraphic(shape);
        ASSERT_TRUE(run(Ids::AddChildToGraphic));
        const GraphicPtr child = selectedAlone();
        ASSERT_TRUE(child);
        const QPointF towardsChild = child->geometricBounds().center() - shape->geometricBounds().center();
        EXPECT_LT(QPointF::dotProduct(towardsParent, towardsChild), 0) << "the child goes the other way";
        undo()->undo();
        EXPECT_EQ(snapshot(), before);
    }
}

// Run while a context menu is open, a copy command grows the tree from the shape the menu was
// opened on, not from the last selected one; closed, from the last selected one.
TEST_F(TreeCopyCommands, TheCopyCommandsGrowFromTheMenusShapeElseTheLastSelected)
{
    const auto a = addShape(QRectF(100, 100, 80, 40));
    const auto b = addShape(QRectF(400, 100, 80, 40));
    selection()->clearAndSelectGraphics({a, b});
    mouse(QEvent::MouseButtonPress, {140, 120}, {}, Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, {140, 120}, {}, Qt::RightButton);
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return view->openContextMenu() && view->openContextMenu()->isVisible(); }, 5000));
    ASSERT_EQ(view->contextMenuTarget(), a);
    ASSERT_TRUE(run(Ids::AddChildToGraphic));
    ASSERT_EQ(jointsOf(a).size(), 1u);
    EXPECT_EQ(jointsOf(a).front().tail, a) << "a child of the menu's shape";
    EXPECT_TRUE(jointsOf(b).empty());
    view->openContextMenu()->close();
    QCoreApplication::processEvents();
    ASSERT_FALSE(view->contextMenuTarget());

    selection()->clearAndSelectGraphics({a, b});
    ASSERT_TRUE(run(Ids::AddChildToGraphic));
    ASSERT_EQ(jointsOf(b).size(), 1u) << "a child of the last selected shape";
    EXPECT_EQ(jointsOf(a).size(), 1u);

    // Nothing to grow from, or a document that may not change: not offered, nothing happens.
    selection()->clearSelection();
    const qsizetype count = model()->graphicCount();
    for (const QString &id : {Ids::AddSiblingToGraphic, Ids::AddParentToGraphic, Ids::AddChildToGraphic}) {
        EXPECT_FALSE(enabled(id)) << id.toStdString();
        EXPECT_FALSE(run(id)) << id.toStdString();
    }
    selection()->clearAndSelectGraphic(a);
    ASSERT_TRUE(enabled(Ids::AddSiblingToGraphic));
    document->portfolio()->setReadOnly(true);
    for (const QString &id : {Ids::AddSiblingToGraphic, Ids::AddParentToGraphic, Ids::AddChildToGraphic})
        EXPECT_FALSE(enabled(id)) << id.toStdString() << " in a read-only document";
    document->portfolio()->setReadOnly(false);
    EXPECT_EQ(model()->graphicCount(), count);
}

// Typing in a shape, its copy as a sibling takes over the typing, with the text typed so far.
TEST_F(TreeCopyCommands, ACopyOfTheShapeTypedInTakesOverTheTyping)
{
    const auto shape = addShape(QRectF(100, 100, 120, 60));
    selection()->clearAndSelectGraphic(shape);
    view->setFocus();
    ASSERT_TRUE(view->editText(shape));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Hi"));
    ASSERT_TRUE(run(Ids::AddSiblingToGraphic));
    const GraphicPtr sibling = selectedAlone();
    ASSERT_TRUE(sibling);
    ASSERT_NE(sibling, shape);
    EXPECT_EQ(view->editingGraphic(), sibling.get()) << "the typing goes on in the copy";
    const auto *copied = dynamic_cast<const SolidGraphic *>(sibling.get());
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->textContents().text(), QStringLiteral("Hi"));
}

// A graphic that cannot be copied gets no copy and no line.
TEST_F(TreeCopyCommands, AGraphicThatCannotBeCopiedGetsNothing)
{
    const auto parent = addShape(QRectF(100, 100, 80, 40));
    const auto shape = addShape(QRectF(300, 100, 80, 40));
    join(parent, shape, 3);
    auto *editing = controller->findChild<EditingCommands *>();
    ASSERT_TRUE(editing);
    TreeCommands &tree = editing->tree();
    const auto standIn = VirtualGroup::make({shape});
    const PlistDictionary before = snapshot();
    EXPECT_FALSE(tree.addSiblingToGraphic(standIn));
    EXPECT_FALSE(tree.addParentToGraphic(standIn));
    EXPECT_FALSE(tree.addChildToGraphic(standIn));
    EXPECT_FALSE(tree.addParentToGraphic(nullptr));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(jointsOf(shape).size(), 1u);
}
