// The Arrange ▸ Tree commands of a document window, chosen from the menu as a person does:
// new topics related to the selected shape, indenting and outdenting, each one undo step.

#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Editing/EditingCommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>

#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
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

#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

namespace Ids = EditingCommandIds;

namespace {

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

    // The shapes that lines on the canvas lead from to `graphic`.
    static GraphicList parentsOf(const GraphicPtr &graphic)
    {
        GraphicList parents;
        for (const GraphicPtr &g : graphic->connectedLinelikeGraphics())
            if (auto *line = dynamic_cast<LineGraphic *>(g.get()); line && line->model() && line->headGraphic() == graphic)
                parents.push_back(line->tailGraphic());
        return parents;
    }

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
        {"an aunt of a child: not offered yet", {b}, Ids::AddAunt, false},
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

} // namespace
