/*
 * Checks graphics that arrange other graphics: a table that keeps its cells in rows and columns,
 * and a subgraph that fits a background round its members. Most tests put the graphic on the
 * canvas without undo, make each change as one undo step, and compare the geometry before, after
 * undo and after redo. The last test writes both kinds to property lists and reads them back,
 * first intact and then with the table size spoiled or the background removed. Positions are
 * chosen so that every expected rectangle can be worked out by hand.
 */
#include "support/DocumentTestSupport.h"
#include "support/ModelFixture.h"
#include "support/TestGraphic.h"

#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Graphics/TableGroup.h>

#include <Vanta/Error.h>

#include <gtest/gtest.h>

namespace {

// A 2 x 3 table of 10 x 10 cells, 20 points from one to the next.
struct TableFixture : ModelFixture
{
    GraphicList cells;
    std::shared_ptr<TableGroup> table;

    TableFixture()
    {
        // Cells are listed row by row, so the cell at row r and column c has index r * 3 + c: row
        // 1, column 2 is cells[5], at (40, 20).
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                cells.push_back(TestGraphic::make(QRectF(c * 20, r * 20, 10, 10)));
        table = TableGroup::tableWithGraphics(cells, 2, 3);
        // Added outside the undo history, so the first undo in a test reverts the test's own step
        // and does not take the table off the canvas.
        VFWithoutUndo(&undo, [&] { canvas->addGraphic(table); });
    }

    std::vector<QPointF> origins() const
    {
        std::vector<QPointF> result;
        for (const GraphicPtr &g : table->graphics())
            result.push_back(g->bounds().topLeft());
        return result;
    }
};

} // namespace

TEST(TableGroup, ShapeLookupsAndStyle)
{
    TableFixture f;
    // Rows times columns must equal the number of cells: 4 x 2 wants 8 and there are 6.
    EXPECT_EQ(TableGroup::tableWithGraphics(f.cells, 4, 2), nullptr);
    EXPECT_EQ(TableGroup::tableWithGraphics({}, 0, 0), nullptr);
    // The product of -2 and -3 is 6 and matches the cell count, so the signs have to be checked as
    // well as the product.
    EXPECT_EQ(TableGroup::tableWithGraphics(f.cells, -2, -3), nullptr);
    EXPECT_EQ(f.table->numberOfRows(), 2);
    EXPECT_EQ(f.table->numberOfColumns(), 3);
    EXPECT_EQ(f.table->graphicAtRow(1, 2), f.cells[5]);
    EXPECT_EQ(f.table->graphicAtRow(2, 0), nullptr);
    EXPECT_EQ(f.table->graphicAtRow(0, -1), nullptr);
    // Cell 4 is 1 * 3 + 1, that is row 1, column 1. A graphic that is not a cell, here the table
    // itself, gives -1 in all four places.
    EXPECT_EQ(f.table->tableBoundsOfGraphic(f.cells[4].get()), (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(f.table->tableBoundsOfGraphic(f.table.get()), (std::array<int, 4>{-1, -1, -1, -1}));
    PlistDictionary style;
    f.table->addStyleToDictionary(style);
    EXPECT_EQ(style.dictionaryValue(u"TableStyle"),
              (PlistDictionary{{QStringLiteral("RowCount"), 2}, {QStringLiteral("ColumnCount"), 3}}));
    // The last cell starts at (40, 20) and is 10 x 10, so the cells together reach to (50, 30).
    EXPECT_EQ(f.table->bounds(), QRectF(0, 0, 50, 30));
}

TEST(TableGroup, DuplicatesUndoAndRedoAsOneStep)
{
    struct Case
    {
        const char *name;
        std::function<bool(TableGroup &)> edit;
        int rows, columns;
        QPointF lastCell;
    };
    // A duplicate pushes the later cells on by one 20 point step. Three rows start at 0, 20 and
    // 40, which puts the last cell at (40, 40); four columns end at 60, whichever column was
    // duplicated.
    const std::vector<Case> cases = {
        {"first row", [](TableGroup &t) { return t.duplicateRow(0); }, 3, 3, QPointF(40, 40)},
        {"last column", [](TableGroup &t) { return t.duplicateColumn(2); }, 2, 4, QPointF(60, 20)},
        {"middle column", [](TableGroup &t) { return t.duplicateColumn(1); }, 2, 4, QPointF(60, 20)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TableFixture f;
        const auto before = f.origins();
        // The list holds pointers, so comparing it after undo shows that the very same cells are
        // back, not equal copies.
        const GraphicList beforeCells = f.table->graphics();
        bool done = false;
        f.step([&] { done = c.edit(*f.table); });
        ASSERT_TRUE(done);
        EXPECT_EQ(f.table->numberOfRows(), c.rows);
        EXPECT_EQ(f.table->numberOfColumns(), c.columns);
        EXPECT_EQ(f.table->graphicAtRow(c.rows - 1, c.columns - 1)->bounds().topLeft(), c.lastCell);
        // Duplicated cells need an ID of their own kind of validity too: none may be left at zero.
        for (const GraphicPtr &cell : f.table->graphics())
            EXPECT_NE(cell->uniqueID(), 0);
        const auto after = f.origins();
        ASSERT_TRUE(f.undo.undo());
        EXPECT_EQ(f.table->graphics(), beforeCells);
        EXPECT_EQ(f.origins(), before);
        EXPECT_EQ(f.table->numberOfRows(), 2);
        ASSERT_TRUE(f.undo.redo());
        EXPECT_EQ(f.origins(), after);
        EXPECT_EQ(f.table->numberOfColumns(), c.columns);
    }
    TableFixture f;
    // Two rows have the indexes 0 and 1, so 2 is just past the end. A refused edit reports false.
    EXPECT_FALSE(f.table->duplicateRow(2));
    EXPECT_FALSE(f.table->duplicateColumn(-1));
}

TEST(TableGroup, OrderTopToBottomSortsCellsByPosition)
{
    ModelFixture f;
    auto a = TestGraphic::make(QRectF(20, 20, 10, 10)), b = TestGraphic::make(QRectF(0, 20, 10, 10));
    auto c = TestGraphic::make(QRectF(20, 0, 10, 10)), d = TestGraphic::make(QRectF(0, 0, 10, 10));
    auto table = TableGroup::tableWithGraphics({a, b, c, d}, 2, 2);
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphic(table); });
    f.step([&] { table->orderGraphicsTopToBottom(); });
    // Rows come first and left to right decides within a row: (0, 0), (20, 0), (0, 20), (20, 20),
    // the exact reverse of the order given.
    EXPECT_EQ(table->graphics(), (GraphicList{d, c, b, a}));
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(table->graphics(), (GraphicList{a, b, c, d}));
}

TEST(Subgraph, BackgroundFollowsMembersAndCollapseUndoes)
{
    ModelFixture f;
    auto a = TestGraphic::make(QRectF(100, 100, 20, 20)), b = TestGraphic::make(QRectF(200, 150, 20, 20));
    auto background = TestGraphic::make();
    // The background may not also be one of the members.
    EXPECT_EQ(Subgraph::groupGraphics({a, background}, background), nullptr);
    auto subgraph = Subgraph::groupGraphics({a, b}, background);
    ASSERT_TRUE(subgraph);
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphic(subgraph); });
    EXPECT_EQ(subgraph->subGraphics(), (GraphicList{a, b}));
    EXPECT_EQ(subgraph->graphics().back(), background);
    // The members span (100, 100) to (220, 170). A margin of 18 on each side gives the origin (82,
    // 82) and the size 120 + 36 by 70 + 36.
    EXPECT_EQ(background->bounds(), QRectF(82, 82, 156, 106));
    EXPECT_EQ(subgraph->bounds(), background->bounds());

    f.step([&] { b->moveBy(QPointF(10, 0)); });
    // Moving b by 10 takes the right edge of the members to 230, so the width grows to 130 + 36
    // while the origin stays.
    EXPECT_EQ(background->bounds(), QRectF(82, 82, 166, 106));
    f.step([&] { subgraph->collapse(); });
    EXPECT_TRUE(subgraph->isCollapsed());
    EXPECT_EQ(background->bounds(), QRectF(82, 82, 72, 36));
    EXPECT_EQ(subgraph->bounds(), QRectF(82, 82, 72, 36));
    // The point lies within the expanded bounds, on the member b, but far outside the collapsed
    // box, so hidden members must not catch it.
    EXPECT_FALSE(subgraph->isHitByPoint(QPointF(210, 160), 0, false));

    // The undos run backwards through two steps: first the collapse, then the move. The background
    // was resized within those steps and needs no undo of its own.
    ASSERT_TRUE(f.undo.undo());
    EXPECT_FALSE(subgraph->isCollapsed());
    EXPECT_EQ(background->bounds(), QRectF(82, 82, 166, 106));
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(b->bounds(), QRectF(200, 150, 20, 20));
    EXPECT_EQ(background->bounds(), QRectF(82, 82, 156, 106));
    ASSERT_TRUE(f.undo.redo());
    ASSERT_TRUE(f.undo.redo());
    EXPECT_TRUE(subgraph->isCollapsed());

    auto copy = std::static_pointer_cast<Subgraph>(subgraph->copy());
    EXPECT_TRUE(copy->isCollapsed());
    EXPECT_EQ(copy->backgroundGraphic()->bounds(), background->bounds());
    // A copy gets its own background; sharing one would let a change to either subgraph resize the
    // other's.
    EXPECT_NE(copy->backgroundGraphic(), background);
    EXPECT_EQ(Subgraph::subgraphWithName(QStringLiteral("cluster_0"), TestGraphic::make())->graphicName(),
              QStringLiteral("cluster_0"));
}

namespace {

PlistDictionary encode(const Graphic &graphic)
{
    PropertyListExportContext context;
    return GraphicCoding::propertyListRepresentation(graphic, context);
}

// A failed read shows as a null result, which the callers check; the error text is not passed on.
// The context is the caller's, so that its warnings can be counted afterwards.
GraphicPtr decode(const PlistDictionary &plist, PropertyListImportContext &context)
{
    Error error;
    return GraphicCoding::graphicWithPropertyListRepresentation(plist, context, true, &error);
}

} // namespace

TEST(TableGroup, CodersRoundTripAndRepairDamagedShapes)
{
    // The cells and members are test graphics, so their coder has to be known before the property
    // lists are read.
    DocumentTestSupport::registerTestGraphicCoder();
    TableFixture f;
    auto a = TestGraphic::make(QRectF(100, 100, 20, 20));
    auto subgraph = Subgraph::groupGraphics({a, TestGraphic::make(QRectF(150, 90, 5, 5))}, TestGraphic::make());
    // Four different margins and the collapsed state are set so that the round trip has more than
    // default values to keep.
    VFWithoutUndo(&f.undo, [&] {
        f.canvas->addGraphic(subgraph);
        subgraph->setMargins(QMarginsF(1, 2, 3, 4));
        subgraph->collapse();
    });
    for (const GraphicPtr &graphic : GraphicList{f.table, subgraph}) {
        SCOPED_TRACE(graphic->className().toStdString());
        const PlistDictionary first = encode(*graphic);
        PropertyListImportContext context;
        GraphicPtr read = decode(first, context);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->className(), graphic->className());
        // Writing the read graphic again and comparing the two lists covers every value that is
        // written, without naming each one.
        EXPECT_EQ(encode(*read), first);
        EXPECT_EQ(read->bounds(), graphic->bounds());
        EXPECT_TRUE(context.warnings().isEmpty());
    }

    PlistDictionary damaged = encode(*f.table);
    // The product of these counts is 2 to the power of 60, too large for a 32-bit int, so a plain
    // int multiplication could not be relied on to reject it. The reader keeps all 6 cells as 6
    // rows of one column and adds one warning.
    damaged.insert(QStringLiteral("TableStyle"),
                   PlistDictionary{{QStringLiteral("RowCount"), 1 << 30}, {QStringLiteral("ColumnCount"), 1 << 30}});
    PropertyListImportContext context;
    auto table = std::dynamic_pointer_cast<TableGroup>(decode(damaged, context));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->numberOfRows(), 6);
    EXPECT_EQ(table->numberOfColumns(), 1);
    EXPECT_EQ(context.warnings().size(), 1);

    PlistDictionary lost = encode(*subgraph);
    lost.remove(u"Background");
    PropertyListImportContext lostContext;
    auto kept = std::dynamic_pointer_cast<Subgraph>(decode(lost, lostContext));
    ASSERT_TRUE(kept);
    // Losing the background costs neither the subgraph nor its two members; it is reported as a
    // single warning.
    EXPECT_EQ(kept->subGraphics().size(), 2u);
    EXPECT_EQ(lostContext.warnings().size(), 1);
}
