// The Arrange ▸ Tree commands of a document window, chosen from the menu as a person does:
// new topics related to the selected shape, indenting and outdenting, each one undo step.

#include "support/AppTestSupport.h"
#include "support/OutlineTestSupport.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Editing/EditingCommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>

#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Text/AttributedString.h>

#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/Sidebar/SidebarDragPayload.h>
#include <TavloUI/ViewModel/OutliningSidebarLogicProvider.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>
#include <QtCore/QStringList>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

namespace Ids = EditingCommandIds;

namespace {

// The lines logged while it lives, the debug lines of sidebar drops among them (which the
// application otherwise leaves out).
class LogLines
{
public:
    LogLines() : m_previous(qInstallMessageHandler(&LogLines::collect))
    {
        s_lines = &m_lines;
        QLoggingCategory::setFilterRules(QStringLiteral("vantatavlo.sidebar-drag.debug=true"));
    }
    ~LogLines()
    {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    bool contains(const QString &text) const
    {
        return std::any_of(m_lines.begin(), m_lines.end(), [&](const QString &line) { return line.contains(text); });
    }

private:
    static void collect(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (s_lines)
            s_lines->push_back(message);
    }
    static inline QStringList *s_lines = nullptr;
    QtMessageHandler m_previous;
    QStringList m_lines;
};

// A tree on the canvas: a with the children b, c and d, and z standing alone.
class OutlineCommandsTest : public ::testing::Test
{
protected:
    OutlineCommandsTest() : windows(documents, router)
    {
        document = std::make_shared<VTTavloDocument>();
        VFWithoutUndo(document->undoManager(), [&] {
            canvas = document->portfolio()->addModel();
            a = shape(QRectF(300, 40, 80, 40));
            b = shape(QRectF(100, 200, 80, 40));
            c = shape(QRectF(300, 200, 80, 40));
            d = shape(QRectF(500, 200, 80, 40));
            z = shape(QRectF(700, 40, 80, 40));
            for (const GraphicPtr &child : {b, c, d})
                canvas->addNewLineFromTail(a, child, nullptr);
        });
        documents.addDocument(document);
        windows.showDocument(*document);
        controller = windows.controllersFor(document.get()).front();
        controller->tavloView()->setFocus();
        QCoreApplication::processEvents();
    }

    GraphicPtr shape(const QRectF &bounds)
    {
        GraphicPtr graphic = ShapedGraphic::make(bounds);
        canvas->addGraphic(graphic);
        return graphic;
    }

    QAction *menuItem(const QString &identifier) const
    {
        for (QAction *top : controller->window()->menuBar()->actions()) {
            QList<QMenu *> menus;
            if (top->menu())
                menus.append(top->menu());
            while (!menus.isEmpty())
                for (QAction *action : menus.takeFirst()->actions()) {
                    if (action->menu())
                        menus.append(action->menu());
                    else if (action->objectName() == identifier)
                        return action;
                }
        }
        return nullptr;
    }

    void select(const GraphicList &graphics)
    {
        controller->tavloView()->selection()->clearSelection();
        for (const GraphicPtr &graphic : graphics)
            controller->tavloView()->selection()->selectGraphic(graphic);
    }

    bool enabled(const QString &identifier)
    {
        QAction *action = menuItem(identifier);
        router.validateAllActions();
        return action && action->isEnabled();
    }

    // What a person does: the menu is opened (validation), then the item is chosen.
    bool choose(const QString &identifier)
    {
        if (!enabled(identifier))
            return false;
        menuItem(identifier)->trigger();
        document->undoManager()->closeAutomaticGroup();
        return true;
    }

    PlistDictionary snapshot() const
    {
        PropertyListExportContext context(document->portfolio());
        return ModelCoding::propertyListRepresentation(*canvas, context);
    }

    GraphicList selected() const { return controller->tavloView()->selection()->selectedGraphics(); }

    OutliningSidebarLogicProvider &outlining() const { return *controller->viewModel()->outliningData.get(); }
    VTOutlineNodePtr node(const GraphicPtr &graphic) const
    {
        const VTOutlineNodeList nodes = outlining().nodesForGraphics({graphic});
        return nodes.empty() ? nullptr : nodes.front();
    }
    // The document's canvases as saved, for comparing before and after.
    std::vector<PlistDictionary> everyCanvas() const
    {
        std::vector<PlistDictionary> canvases;
        PropertyListExportContext context(document->portfolio());
        for (const VTModelPtr &model : document->portfolio()->models())
            canvases.push_back(ModelCoding::propertyListRepresentation(*model, context));
        return canvases;
    }
    // A drop as one step of its own, as the outline makes it.
    bool dropped(const VTOutlineNodeList &nodes, OutlinePlace target, qsizetype index, bool preferMove = true)
    {
        bool accepted = false;
        document->undoManager()->beginUndoGrouping();
        accepted = outlining().drop(nodes, target, index, preferMove);
        document->undoManager()->endUndoGrouping();
        return accepted;
    }
    static GraphicList parentsOf(const GraphicPtr &graphic) { return OutlineTestSupport::parentsOf(graphic); }

public:
    AppTestSupport::CanvasSandbox sandbox;
    VTDocumentController documents;
    CommandRouter router;
    DocumentWindows windows;
    std::shared_ptr<VTTavloDocument> document;
    VTModel *canvas = nullptr;
    TavloWindowController *controller = nullptr;
    GraphicPtr a, b, c, d, z;
};

TEST_F(OutlineCommandsTest, TheTreeCommandsMakeTopicsRelatedToTheSelection)
{
    struct Case
    {
        const char *what;
        const QString &command;
        GraphicPtr OutlineCommandsTest::*selectedShape;
        GraphicPtr OutlineCommandsTest::*newParent;   // null: the new topic stands at the top
        GraphicPtr OutlineCommandsTest::*newChild;    // joined from the new topic
        int linesMade;
    };
    using T = OutlineCommandsTest;
    const Case cases[] = {
        {"a fourth child", Ids::AddChild, &T::a, &T::a, nullptr, 1},
        {"a sibling of a child, from the same parent", Ids::AddSibling, &T::c, &T::a, nullptr, 1},
        {"a sibling of a top-level shape stands alone", Ids::AddSibling, &T::z, nullptr, nullptr, 0},
        {"a parent joined to the shape", Ids::AddParent, &T::b, nullptr, &T::b, 1},
        {"a partner joined from the shape", Ids::AddSpouse, &T::b, &T::b, nullptr, 1},
        {"an aunt of a child stands at the top after its parent", Ids::AddAunt, &T::c, nullptr, nullptr, 0},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        select({this->*test.selectedShape});
        const PlistDictionary before = snapshot();
        const int count = int(canvas->graphicCount());
        ASSERT_TRUE(choose(test.command));
        ASSERT_EQ(selected().size(), 1u);
        const GraphicPtr topic = selected().front();
        EXPECT_EQ(canvas->graphicCount(), count + 1 + test.linesMade);
        EXPECT_EQ(topic->geometricBounds().size(), QSizeF(100, 50));
        auto *solid = dynamic_cast<SolidGraphic *>(topic.get());
        ASSERT_TRUE(solid);
        EXPECT_EQ(solid->textContents().text(), QStringLiteral("Topic"));
        EXPECT_EQ(parentsOf(topic), test.newParent ? GraphicList {this->*test.newParent} : GraphicList {});
        if (test.newChild) {
            EXPECT_EQ(parentsOf(this->*test.newChild).back(), topic);
        }
        document->undoManager()->undo();
        EXPECT_EQ(snapshot(), before) << "one undo step takes the topic and its line away";
    }
}

TEST_F(OutlineCommandsTest, APartnerSharesTheShapesRankInTheLayout)
{
    canvas->setLayoutInfo(LayoutInfo::make());
    select({c});
    ASSERT_TRUE(choose(Ids::AddSpouse));
    const GraphicPtr partner = selected().front();
    const auto &groups = canvas->layoutInfo()->rankGroups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups.front().uniqueIDs, (std::vector<int> {partner->uniqueID(), c->uniqueID()}));
}

TEST_F(OutlineCommandsTest, AddSiblingWithNothingSelectedStartsANewTree)
{
    select({});
    EXPECT_FALSE(enabled(Ids::AddChild));
    ASSERT_TRUE(choose(Ids::AddSibling));
    ASSERT_EQ(selected().size(), 1u);
    EXPECT_TRUE(parentsOf(selected().front()).empty());
}

TEST_F(OutlineCommandsTest, TheTreeCommandsAreEnabledOnlyWhereTheyApply)
{
    const GraphicPtr line = a->connectedLinelikeGraphics().front();
    struct Case
    {
        const char *what;
        GraphicList selection;
        const QString &command;
        bool enabled;
    };
    const Case cases[] = {
        {"an aunt of a top-level shape", {a}, Ids::AddAunt, false},
        {"an aunt of a child", {b}, Ids::AddAunt, true},
        {"an aunt of a locked child, which it leaves as it is", {d}, Ids::AddAunt, true},
        {"indent of a first child", {b}, Ids::IndentItem, false},
        {"indent of a later child", {c}, Ids::IndentItem, true},
        {"indent of a first top-level shape", {a}, Ids::IndentItem, false},
        {"outdent of a top-level shape", {a}, Ids::OutdentItem, false},
        {"outdent of a child", {b}, Ids::OutdentItem, true},
        {"a partner of a line", {line}, Ids::AddSpouse, false},
        {"a child of a line", {line}, Ids::AddChild, false},
        {"a child of a locked shape", {z}, Ids::AddChild, false},
    };
    z->setIsLocked(true);
    d->setIsLocked(true);
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        select(test.selection);
        EXPECT_EQ(enabled(test.command), test.enabled);
    }
    document->setReadOnly(true);
    select({c});
    EXPECT_FALSE(enabled(Ids::IndentItem)) << "a read-only document is not restructured";
}

TEST_F(OutlineCommandsTest, IndentAndOutdentMoveTheLinesWithTheShape)
{
    // Indenting c under b takes its line from a along: the same line now leaves b.
    select({c});
    const GraphicPtr line = parentsOf(c).empty() ? nullptr : c->connectedLinelikeGraphics().front();
    const PlistDictionary before = snapshot();
    ASSERT_TRUE(choose(Ids::IndentItem));
    EXPECT_EQ(parentsOf(c), GraphicList {b});
    EXPECT_EQ(c->connectedLinelikeGraphics().front(), line) << "re-attached, not replaced";
    document->undoManager()->undo();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(parentsOf(c), GraphicList {a});

    // Outdenting b makes it a top-level shape without any line in.
    select({b});
    ASSERT_TRUE(choose(Ids::OutdentItem));
    EXPECT_TRUE(parentsOf(b).empty());
    EXPECT_EQ(canvas->graphicCount(), 7) << "five shapes and the two lines left";

    // Indenting a later top-level shape joins it to the one before with a new line.
    select({z});
    ASSERT_TRUE(choose(Ids::IndentItem));
    ASSERT_EQ(parentsOf(z).size(), 1u);
    EXPECT_NE(parentsOf(z).front(), nullptr);
    EXPECT_EQ(canvas->graphicCount(), 8);
}

TEST_F(OutlineCommandsTest, AChildOfASubgraphGoesIntoIt)
{
    VFWithoutUndo(document->undoManager(), [&] {
        canvas->removeGraphic(z);
        select({});
    });
    const auto subgraph = canvas->groupAsSubgraph({d}, *controller->tavloView()->selection());
    ASSERT_TRUE(subgraph);
    select({subgraph});
    ASSERT_TRUE(choose(Ids::AddChild));
    const GraphicPtr topic = selected().front();
    EXPECT_EQ(topic->group(), subgraph.get()) << "the new topic is a member of the subgraph";
    EXPECT_EQ(parentsOf(topic), GraphicList {subgraph});

    // The members are items under the subgraph's own.
    select({d});
    ASSERT_TRUE(choose(Ids::AddChild));
    const GraphicPtr child = selected().front();
    EXPECT_EQ(child->group(), subgraph.get());
    EXPECT_EQ(parentsOf(child), GraphicList {d});
    const GraphicPtr joining = child->connectedLinelikeGraphics().front();
    EXPECT_EQ(joining->group(), subgraph.get()) << "the line between members is a member too";
    select({d});
    ASSERT_TRUE(choose(Ids::AddSibling));
    const GraphicPtr member = selected().front();
    EXPECT_EQ(member->group(), subgraph.get()) << "a sibling of a member is a new member";
    EXPECT_TRUE(parentsOf(member).empty()) << "members are joined to their subgraph without a line";
}

TEST_F(OutlineCommandsTest, AnItemIsNeverDroppedIntoItselfOrItsOwnDescendants)
{
    VFWithoutUndo(document->undoManager(), [&] { canvas->addNewLineFromTail(c, z, nullptr); });
    const std::vector<PlistDictionary> before = everyCanvas();
    struct Case
    {
        const char *what;
        GraphicPtr OutlineCommandsTest::*dragged;
        GraphicPtr OutlineCommandsTest::*onto;
    };
    using T = OutlineCommandsTest;
    const Case cases[] = {
        {"onto itself", &T::a, &T::a},
        {"onto its child", &T::a, &T::c},
        {"onto its grandchild", &T::a, &T::z},
        {"a child onto its own child", &T::c, &T::z},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        const VTOutlineNodePtr onto = node(this->*test.onto);
        ASSERT_TRUE(onto);
        EXPECT_FALSE(dropped({node(this->*test.dragged)}, onto.get(), -1));
        EXPECT_FALSE(outlining().drop({node(this->*test.dragged)}, onto.get(), 0, false)) << "nor copied there";
        EXPECT_EQ(everyCanvas(), before);
    }
    EXPECT_FALSE(dropped({node(b)}, OutlinePlace(), 0)) << "nowhere";
    EXPECT_EQ(everyCanvas(), before);
}

TEST_F(OutlineCommandsTest, DroppingAnItemRestacksAndRewiresIt)
{
    // Dropped on the canvas, b stands at the top level without its line from a.
    const PlistDictionary before = snapshot();
    ASSERT_TRUE(dropped({node(b)}, canvas, -1));
    EXPECT_TRUE(parentsOf(b).empty());
    EXPECT_EQ(canvas->graphicCount(), 7) << "five shapes and the lines to c and d";
    ASSERT_TRUE(outlining().hasSelectionToApplyAfterReload());
    EXPECT_EQ(outlining().itemsToSelectOnNextReload()->back()->graphic(), b);
    document->undoManager()->undo();
    EXPECT_EQ(snapshot(), before) << "one undo step";

    // Onto a node: the line from the old parent is re-attached; the stacking follows the index.
    const auto position = [&](const GraphicPtr &graphic) {
        const GraphicList graphics = canvas->graphics();
        return std::find(graphics.begin(), graphics.end(), graphic) - graphics.begin();
    };
    const GraphicPtr line = b->connectedLinelikeGraphics().front();
    ASSERT_TRUE(dropped({node(z)}, node(a).get(), 1));
    EXPECT_EQ(parentsOf(z), GraphicList {a});
    EXPECT_EQ(position(z), position(c) + 1) << "one past the graphic of the child at the index";
    ASSERT_TRUE(dropped({node(d)}, node(b).get(), -1));
    EXPECT_EQ(parentsOf(d), GraphicList {b});
    ASSERT_TRUE(dropped({node(b)}, node(c).get(), -1));
    EXPECT_EQ(parentsOf(b), GraphicList {c});
    EXPECT_EQ(b->connectedLinelikeGraphics().front(), line) << "the line from a now leaves c";
    EXPECT_EQ(parentsOf(d), GraphicList {b}) << "the subtree came along";
    for (int step = 0; step < 3; ++step)
        document->undoManager()->undo();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(OutlineCommandsTest, AnItemWithSeveralLinesInKeepsOnlyTheOneFromItsNewParent)
{
    VFWithoutUndo(document->undoManager(), [&] { canvas->addNewLineFromTail(z, c, nullptr); });
    ASSERT_EQ(parentsOf(c).size(), 2u);
    ASSERT_TRUE(dropped({node(c)}, node(b).get(), -1));
    EXPECT_EQ(parentsOf(c), GraphicList {b}) << "both lines from outside went; a new one joins b";
}

TEST_F(OutlineCommandsTest, ADropOnAnotherCanvasCarriesTheSubtreeOver)
{
    VTModel *other = nullptr;
    GraphicPtr host;
    VFWithoutUndo(document->undoManager(), [&] {
        other = document->portfolio()->addModel();
        host = ShapedGraphic::make(QRectF(100, 100, 80, 40));
        other->addGraphic(host);
        canvas->addNewLineFromTail(c, z, nullptr); // c has a child of its own
    });
    const std::vector<PlistDictionary> before = everyCanvas();
    const int count = int(canvas->graphicCount());
    ASSERT_TRUE(dropped({node(c)}, node(host).get(), -1));

    EXPECT_EQ(canvas->graphicCount(), count - 4) << "c, z, the line between them and the one from a left";
    EXPECT_EQ(c->model(), nullptr);
    const GraphicList children = [&] {
        GraphicList found;
        for (const GraphicPtr &line : host->connectedLinelikeGraphics())
            if (auto *asLine = dynamic_cast<LineGraphic *>(line.get()); asLine && asLine->tailGraphic() == host)
                found.push_back(asLine->headGraphic());
        return found;
    }();
    ASSERT_EQ(children.size(), 1u) << "the copy of c hangs from the target";
    const GraphicPtr copyOfC = children.front();
    EXPECT_EQ(copyOfC->model(), other);
    const VTOutlineNodePtr copied = node(copyOfC);
    ASSERT_TRUE(copied);
    ASSERT_EQ(copied->children().size(), 1u) << "its child came along, still joined by a line";
    EXPECT_EQ(copied->children().front()->graphic()->model(), other);
    EXPECT_EQ(other->graphicCount(), 5) << "the target, two shapes and two lines";

    document->undoManager()->undo();
    EXPECT_EQ(everyCanvas(), before) << "one undo step puts both canvases back";

    // A copying drop leaves the originals and selects every copy after the reload.
    ASSERT_TRUE(dropped({node(c)}, other, -1, false));
    EXPECT_EQ(c->model(), canvas);
    ASSERT_TRUE(outlining().itemsToSelectOnNextReload());
    EXPECT_EQ(outlining().itemsToSelectOnNextReload()->size(), 2u);
    for (const VTOutlineNodePtr &item : *outlining().itemsToSelectOnNextReload())
        EXPECT_EQ(item->graphic()->model(), other);
    document->undoManager()->undo();
    EXPECT_EQ(everyCanvas(), before);
}

TEST_F(OutlineCommandsTest, MovesAcrossCanvasesCopyTheSubtreeThere)
{
    VTModel *other = nullptr;
    VFWithoutUndo(document->undoManager(), [&] { other = document->portfolio()->addModel(); });
    const VTOutlineNodePtr moving = node(a);
    document->undoManager()->beginUndoGrouping();
    outlining().move({moving}, canvas, other, -1);
    document->undoManager()->endUndoGrouping();
    EXPECT_EQ(canvas->graphicCount(), 1) << "only z stays";
    EXPECT_EQ(other->graphicCount(), 7) << "a, its three children and their lines";
    EXPECT_EQ(moving->graphic()->model(), other) << "the node shows the copy";
    ASSERT_EQ(node(moving->graphic())->children().size(), 3u);
}

TEST_F(OutlineCommandsTest, ItemsMoveIntoAndOutOfASubgraph)
{
    const auto subgraph = canvas->groupAsSubgraph({z}, *controller->tavloView()->selection());
    ASSERT_TRUE(subgraph);
    const PlistDictionary before = snapshot();
    ASSERT_TRUE(dropped({node(b)}, node(subgraph).get(), -1));
    EXPECT_EQ(b->group(), subgraph.get()) << "a member now";
    EXPECT_TRUE(parentsOf(b).empty()) << "members hang from their subgraph without a line";
    ASSERT_TRUE(dropped({node(b)}, canvas, -1));
    EXPECT_EQ(b->group(), nullptr);
    EXPECT_EQ(b->model(), canvas) << "back on the canvas";
    document->undoManager()->undo();
    document->undoManager()->undo();
    EXPECT_EQ(snapshot(), before);
}

// A line re-attached to a new parent that is a group goes to the member that carries the
// group's lines, else to the first member, unless the group connects only as a whole.
TEST_F(OutlineCommandsTest, ALineReattachedToAGroupGoesWhereTheGroupConnects)
{
    enum class Kind { noMemberCarriesLines, secondMemberCarriesLines, onlyTheGroupConnects };
    for (const Kind kind : {Kind::noMemberCarriesLines, Kind::secondMemberCarriesLines, Kind::onlyTheGroupConnects}) {
        SCOPED_TRACE(int(kind));
        std::shared_ptr<Group> group;
        GraphicPtr first, second;
        VFWithoutUndo(document->undoManager(), [&] {
            first = ShapedGraphic::make(QRectF(100, 400, 40, 40));
            second = ShapedGraphic::make(QRectF(160, 400, 40, 40));
            group = std::make_shared<Group>(GraphicList {first, second});
            group->setOnlyConnectToTheGroup(kind == Kind::onlyTheGroupConnects);
            canvas->addGraphic(group);
            if (kind == Kind::secondMemberCarriesLines)
                canvas->addNewLineFromTail(second, z, nullptr);
        });
        const GraphicPtr line = c->connectedLinelikeGraphics().front();
        ASSERT_TRUE(dropped({node(c)}, node(group).get(), -1));
        const auto *asLine = dynamic_cast<LineGraphic *>(line.get());
        ASSERT_TRUE(asLine && line->model()) << "the line from a stays and is re-attached";
        const GraphicPtr expected = kind == Kind::onlyTheGroupConnects ? GraphicPtr(group)
                                    : kind == Kind::secondMemberCarriesLines ? second
                                                                             : group->graphics().front();
        EXPECT_EQ(asLine->tailGraphic(), expected);
        EXPECT_EQ(asLine->headGraphic(), c);
        document->undoManager()->undo();
    }
}

// Among the members of a subgraph, a line re-attached from one member to another becomes a
// member too when it was not one.
TEST_F(OutlineCommandsTest, ALineReattachedBetweenMembersOfASubgraphJoinsIt)
{
    GraphicPtr q, member;
    VFWithoutUndo(document->undoManager(), [&] {
        q = shape(QRectF(100, 400, 80, 40));
        member = shape(QRectF(100, 500, 80, 40));
    });
    const auto subgraph = canvas->groupAsSubgraph({d, q, member}, *controller->tavloView()->selection());
    ASSERT_TRUE(subgraph);
    GraphicPtr line;
    VFWithoutUndo(document->undoManager(), [&] { line = canvas->addNewLineFromTail(q, member, nullptr); });
    document->undoManager()->closeAutomaticGroup();
    ASSERT_TRUE(line);
    ASSERT_EQ(line->group(), nullptr) << "the case: a line between members that is no member";

    // The outline shows members under their subgraph: the line's old parent is given here.
    const VTOutlineNodePtr from = VTOutlineNode::withGraphic(q);
    const VTOutlineNodePtr moving = VTOutlineNode::withGraphic(member);
    from->addChild(moving);
    const VTOutlineNodePtr to = node(d);
    ASSERT_TRUE(to && to->parentNode());
    document->undoManager()->beginUndoGrouping();
    outlining().move({moving}, from.get(), canvas, to.get(), canvas, -1);
    document->undoManager()->endUndoGrouping();
    const auto *asLine = dynamic_cast<LineGraphic *>(line.get());
    ASSERT_TRUE(asLine && line->model());
    EXPECT_EQ(asLine->tailGraphic(), d) << "re-attached to the new parent";
    EXPECT_EQ(asLine->headGraphic(), member);
    EXPECT_EQ(line->group(), subgraph.get()) << "a member beside the two shapes it joins";
}

// Dragged graphics dropped on the outline are items: a graphic without an item (a line) or a
// payload whose list of graphics does not read stops the drop, which changes nothing.
TEST_F(OutlineCommandsTest, ANodeDropOfGraphicsThatAreNoItemsChangesNothing)
{
    const GraphicPtr line = b->connectedLinelikeGraphics().front();
    const std::vector<PlistDictionary> before = everyCanvas();
    PlistDictionary withLine = *SidebarDragPayload::graphicsDragPropertyList({b, line});
    PlistDictionary unreadable = *SidebarDragPayload::graphicsDragPropertyList({b});
    unreadable.insert(QStringLiteral("GraphicsList"), QStringLiteral("not a list"));
    const struct
    {
        const char *what;
        PlistDictionary payload;
        QString logged;
    } cases[] = {
        {"a line among the graphics", withLine,
         QStringLiteral("node drop: source model does not contain graphic node with id %1").arg(line->uniqueID())},
        {"an unreadable list", unreadable, QStringLiteral("node drop: graphic drop plist setup not recognized")},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.what);
        const QByteArray data = SidebarDragPayload::encode(test.payload);
        EXPECT_FALSE(outlining().acceptsDrop(data, node(z).get()));
        LogLines log;
        EXPECT_FALSE(outlining().drop(data, node(z).get(), -1));
        EXPECT_TRUE(log.contains(test.logged));
        EXPECT_EQ(everyCanvas(), before);
    }
}

} // namespace
