// Outline trees: walking subtrees, and where the insertions put new nodes and which
// neighbour they report (the placement of the new item's shape follows that neighbour).

#include <TavloShapes/Layout/VTOutlineTree.h>

#include <gtest/gtest.h>

namespace {

using VTOutlineNodeList = std::vector<VTOutlineNodePtr>;

// root -> a (a1, a2), b
struct Outline
{
    // The root carries no graphic and no text; it only holds the top-level nodes.
    VTOutlineNodePtr root = VTOutlineNode::withGraphic(nullptr);
    VTOutlineNodePtr a = VTOutlineNode::withText(QStringLiteral("a"));
    VTOutlineNodePtr a1 = VTOutlineNode::withText(QStringLiteral("a1"));
    VTOutlineNodePtr a2 = VTOutlineNode::withText(QStringLiteral("a2"));
    VTOutlineNodePtr b = VTOutlineNode::withText(QStringLiteral("b"));
    // Declared after root because members are initialised in this order and the tree is built from
    // it.
    VTOutlineTree tree {root};

    Outline()
    {
        root->setChildren({a, b});
        a->setChildren({a1, a2});
    }
};

TEST(VTOutlineTreeTest, SubtreesAreWalkedDepthFirstAndNestedNodesDropOut)
{
    Outline o;
    // A subtree includes the node it starts from, unlike visitNodes below, which leaves out the
    // root.
    EXPECT_EQ(o.root->subtreeNodes(), (VTOutlineNodeList {o.root, o.a, o.a1, o.a2, o.b}));
    // a2 comes first in the argument but drops out because its parent a is listed too. The result
    // is a and b.
    EXPECT_EQ(VTOutlineNode::subtreeRoots({o.a2, o.a, o.b, o.a1}), (VTOutlineNodeList {o.a, o.b}))
        << "nodes below another listed node go with it";
    std::vector<QString> visited;
    o.tree.visitNodes([&](const VTOutlineNodePtr &node) { visited.push_back(node->text()); });
    EXPECT_EQ(visited, (std::vector<QString> {QStringLiteral("a"), QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("b")})) << "the root is not visited";
}

TEST(VTOutlineTreeTest, InsertionsReportTheNeighbourTheNewNodeStandsBy)
{
    struct Case
    {
        const char *what;
        bool subgraphMember;
        qsizetype index;
        qsizetype expectedIndex;
        const char *neighbour; // null: none
    };
    // An ordinary child reports the sibling before it and falls back to the one after it at index
    // 0. A subgraph member reports only the one after it: at index 1 it goes between a1 and a2 and
    // names a2, while at index 2 nothing follows. Index 9 becomes 2 because a has two children.
    const Case cases[] = {
        {"a last child follows the one before", false, 2, 2, "a2"},
        {"a first child stands before the next", false, 0, 0, "a1"},
        {"an index past the end is the end", false, 9, 2, "a2"},
        {"a subgraph member stands before its neighbour", true, 1, 1, "a2"},
        {"a last subgraph member has none", true, 2, 2, nullptr},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        Outline o;
        const VTOutlineTree::Insertion made =
            test.subgraphMember ? o.tree.insertSubgraphMember(*o.a, test.index) : o.tree.insertChild(*o.a, test.index);
        EXPECT_EQ(o.a->indexOfChild(made.node.get()), test.expectedIndex);
        EXPECT_EQ(made.node->graphic(), nullptr);
        // A null neighbour name turns into a null string, which equals the empty one used when no
        // neighbour is reported.
        EXPECT_EQ(made.neighbour ? made.neighbour->text() : QString(), QString::fromLatin1(test.neighbour));
    }
}

TEST(VTOutlineTreeTest, ParentsAndPartnersFollowTheLinesTheyGet)
{
    Outline o;
    const VTOutlineNodePtr top = o.tree.insertParent(*o.b);
    EXPECT_EQ(o.root->children().back(), top) << "a new parent is the last top-level node";
    EXPECT_EQ(o.b->parentNode(), top.get()) << "a top-level node moves under its new parent";
    // a1 already has a real parent and a node holds only one, so the new parent is placed at top
    // level and a1 stays where it is.
    const VTOutlineNodePtr other = o.tree.insertParent(*o.a1);
    EXPECT_EQ(o.a1->parentNode(), o.a.get()) << "a child keeps its place under its first parent";
    EXPECT_EQ(other->parentNode(), o.root.get());

    const VTOutlineNodePtr spouse = o.tree.insertSpouse(*o.a2);
    EXPECT_EQ(spouse->parentNode(), o.a2.get()) << "the partner's line leaves the node";

    // a1 lies below a, so this would close a loop, and a walk through the children would have no
    // end. The call leaves the tree as it was.
    o.a1->insertChild(o.a, 0);
    EXPECT_EQ(o.a->parentNode(), o.root.get()) << "a node never goes below itself";
}

} // namespace
