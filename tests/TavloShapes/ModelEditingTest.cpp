/*
 * Checks that commands editing a canvas either make one named undo entry or refuse, and that page
 * settings survive undo, saving and loading. Most commands are rows of a table: each row prepares
 * a fixture, runs one command on it and checks the result, and a shared helper runs the whole
 * table. Grouping order and page geometry have tests of their own. States are compared as property
 * lists, so a difference in any written value shows up. Preparation that changes the canvas is
 * kept out of the undo history, as it would otherwise be mixed up with the command's own entry.
 */
#include "support/CommandTable.h"
#include "support/ModelFixture.h"
#include "support/PlistPrinting.h"

#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Model/GraphicDuplication.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/Error.h>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// Four shapes in a 2 x 2 arrangement (a b / c d), a line glued from a to b, all selectable.
struct EditingFixture : ModelFixture
{
    VTSelection selection {&center};
    // The sizes differ on purpose of the checks: a and b are 40 x 20, c and d 30 x 30, so resizing
    // has something to change. The line spans the gap from a's right side to b's left side.
    std::shared_ptr<ShapedGraphic> a = ShapedGraphic::make(QRectF(0, 0, 40, 20));
    std::shared_ptr<ShapedGraphic> b = ShapedGraphic::make(QRectF(100, 0, 40, 20));
    std::shared_ptr<ShapedGraphic> c = ShapedGraphic::make(QRectF(0, 100, 30, 30));
    std::shared_ptr<ShapedGraphic> d = ShapedGraphic::make(QRectF(100, 100, 30, 30));
    LineGraphicPtr line = LineGraphic::make({QPointF(40, 10), QPointF(100, 10)});

    EditingFixture()
    {
        // The graphics join the canvas before the line is glued, and none of it is recorded, so
        // the first undo entry belongs to the command. Connection 0 glues to the shape as a whole,
        // not to one magnet.
        VFWithoutUndo(&undo, [&] {
            canvas->addGraphics({a, b, c, d, line});
            line->setTail(VTConnection(a, 0));
            line->setHead(VTConnection(b, 0));
        });
        selection.setGraphModel(canvas);
    }

    PlistDictionary snapshot() { return canvasSnapshot(); }

    void select(const GraphicList &graphics) { selection.clearAndSelectGraphics(graphics); }
};

// One row of the command table. A row that edits the canvas in prepare wraps the edit in
// VFWithoutUndo; plain selection changes are made without it. The functions get the fixture as an
// argument and capture nothing, so a row can run on a fresh fixture, independent of the others.
struct CommandCase
{
    const char *name;
    std::function<void(EditingFixture &)> prepare; // selection and state before the command
    // True means the command did something. Commands that return a graphic or a list are turned
    // into a bool here, with null or an empty list counting as a refusal.
    std::function<bool(EditingFixture &)> run;
    QString actionName; // empty: the command must refuse
    // Optional: left empty by refusing rows and by "hide". An empty std::function throws when
    // called, so it has to be tested first.
    std::function<void(EditingFixture &)> check = {};
};

// Leaves out the line, so that commands such as "table" see just the 2 x 2 arrangement.
GraphicList shapes(EditingFixture &f) { return {f.a, f.b, f.c, f.d}; }

// graphics() lists a canvas from front to back, which the ordering rows rely on. Moved graphics
// keep their canvas order whatever the order of the argument: bringing {d, c} to the front gives
// c, d, a, b, line. Forward takes {c, d} past b alone, as one block. In "same size" the first
// selected graphic sets the measure, so a takes c's 30 x 30. A command that would change nothing
// refuses, as with graphics already in front or already unlocked.
std::vector<CommandCase> commandCases()
{
    // Serves commands that are handed their graphics directly, and those that must refuse an empty
    // selection.
    auto nothing = [](EditingFixture &) {};
    auto allShapes = [](EditingFixture &f) { f.select(shapes(f)); };
    return {
        {"group", [](EditingFixture &f) { f.select({f.a, f.b}); }, [](EditingFixture &f) { return f.canvas->groupSelection(f.selection); },
         QStringLiteral("Group"),
         [](EditingFixture &f) {
             // The new group replaces its members in the selection. A failed ASSERT_ returns from
             // this lambda, so the pointer is not used below unless the cast worked.
             ASSERT_EQ(f.selection.count(), 1);
             auto group = std::dynamic_pointer_cast<Group>(f.selection.selectedGraphics().front());
             ASSERT_TRUE(group);
             EXPECT_EQ(group->graphics(), (GraphicList {f.a, f.b}));
             EXPECT_EQ(f.a->layer(), group->layer());
             EXPECT_EQ(f.line->tailGraphic(), f.a) << "grouping keeps glued lines";
         }},
        {"group one graphic", [](EditingFixture &f) { f.select({f.a}); }, [](EditingFixture &f) { return f.canvas->groupSelection(f.selection); }, {}},
        {"group locked", [](EditingFixture &f) { VFWithoutUndo(&f.undo, [&] { f.b->setIsLocked(true); }); f.select({f.a, f.b}); },
         [](EditingFixture &f) { return f.canvas->groupGraphics({f.a, f.b}, f.selection) != nullptr; }, {}},
        {"ungroup",
         [](EditingFixture &f) { VFWithoutUndo(&f.undo, [&] { f.select({f.c, f.d}); f.canvas->groupSelection(f.selection); }); },
         [](EditingFixture &f) { return f.canvas->ungroupSelection(f.selection); }, QStringLiteral("Ungroup"),
         [](EditingFixture &f) {
             // Both members are back on the canvas itself and selected: four shapes and the line
             // make 5, with no group left over.
             EXPECT_EQ(f.c->group(), nullptr);
             EXPECT_EQ(f.selection.count(), 2);
             EXPECT_EQ(f.canvas->graphicCount(), 5);
         }},
        {"ungroup no group", allShapes, [](EditingFixture &f) { return f.canvas->ungroupSelection(f.selection); }, {}},
        {"subgraph", [](EditingFixture &f) { f.select({f.c, f.d}); },
         [](EditingFixture &f) { return f.canvas->groupSelectionAsSubgraph(f.selection) != nullptr; }, QStringLiteral("Group as Subgraph"),
         [](EditingFixture &f) { EXPECT_TRUE(dynamic_cast<Subgraph *>(f.c->group())); }},
        {"collapse",
         [](EditingFixture &f) { VFWithoutUndo(&f.undo, [&] { f.select({f.c, f.d}); f.canvas->groupSelectionAsSubgraph(f.selection); }); },
         [](EditingFixture &f) { return f.canvas->collapseSubgraphsInSelection(f.selection); }, QStringLiteral("Collapse"),
         [](EditingFixture &f) { EXPECT_TRUE(static_cast<Subgraph *>(f.c->group())->isCollapsed()); }},
        {"expand expanded",
         [](EditingFixture &f) { VFWithoutUndo(&f.undo, [&] { f.select({f.c, f.d}); f.canvas->groupSelectionAsSubgraph(f.selection); }); },
         [](EditingFixture &f) { return f.canvas->expandSubgraphsInSelection(f.selection); }, {}},
        {"table", allShapes, [](EditingFixture &f) { return f.canvas->makeTableWithSelection(f.selection) != nullptr; },
         QStringLiteral("Make Table"),
         [](EditingFixture &f) {
             // Rows and columns come from the positions: a and b form row 0, c and d row 1.
             // Checking (1, 0) and (0, 1) would catch swapped arguments. Without d the second row
             // is one short, and the next case refuses.
             auto *table = dynamic_cast<TableGroup *>(f.a->group());
             ASSERT_TRUE(table);
             EXPECT_EQ(table->numberOfRows(), 2);
             EXPECT_EQ(table->numberOfColumns(), 2);
             EXPECT_EQ(table->graphicAtRow(1, 0), f.c);
             EXPECT_EQ(table->graphicAtRow(0, 1), f.b);
         }},
        {"table of uneven rows", [](EditingFixture &f) { f.select({f.a, f.b, f.c}); },
         [](EditingFixture &f) { return f.canvas->makeTableWithSelection(f.selection) != nullptr; }, {}},
        {"lock", allShapes, [](EditingFixture &f) { return f.canvas->lockSelection(f.selection); }, QStringLiteral("Lock"),
         [](EditingFixture &f) { EXPECT_TRUE(f.d->isLocked()); }},
        {"unlock unlocked", nothing, [](EditingFixture &f) { return f.canvas->unlockGraphics(shapes(f)); }, {}},
        {"unlock", [](EditingFixture &f) { VFWithoutUndo(&f.undo, [&] { f.a->setIsLocked(true); }); },
         [](EditingFixture &f) { return f.canvas->unlockGraphics({f.a, f.b}); }, QStringLiteral("Unlock"),
         [](EditingFixture &f) { EXPECT_FALSE(f.a->isLocked()); }},
        {"hide", nothing, [](EditingFixture &f) { return f.canvas->hideGraphics({f.a}); }, QStringLiteral("Hide")},
        {"show visible", nothing, [](EditingFixture &f) { return f.canvas->showGraphics({f.a}); }, {}},
        {"to front", nothing, [](EditingFixture &f) { return f.canvas->bringGraphicsToFront({f.d, f.c}, f.selection); },
         QStringLiteral("Bring to Front"),
         [](EditingFixture &f) { EXPECT_EQ(f.canvas->graphics(), (GraphicList {f.c, f.d, f.a, f.b, f.line})); }},
        {"to front already", nothing, [](EditingFixture &f) { return f.canvas->bringGraphicsToFront({f.a, f.b}, f.selection); }, {}},
        {"forward", nothing, [](EditingFixture &f) { return f.canvas->bringGraphicsForward({f.c, f.d}, f.selection); },
         QStringLiteral("Bring Forward"),
         [](EditingFixture &f) { EXPECT_EQ(f.canvas->graphics(), (GraphicList {f.a, f.c, f.d, f.b, f.line})); }},
        {"backward", nothing, [](EditingFixture &f) { return f.canvas->sendGraphicsBackward({f.a}, f.selection); },
         QStringLiteral("Send Backward"),
         [](EditingFixture &f) { EXPECT_EQ(f.canvas->graphics(), (GraphicList {f.b, f.a, f.c, f.d, f.line})); }},
        {"to back", nothing, [](EditingFixture &f) { return f.canvas->sendGraphicsToBack({f.a}, f.selection); },
         QStringLiteral("Send to Back"),
         [](EditingFixture &f) { EXPECT_EQ(f.canvas->graphics().back(), f.a); }},
        {"to back locked", [](EditingFixture &f) { VFWithoutUndo(&f.undo, [&] { f.a->setIsLocked(true); }); },
         [](EditingFixture &f) { return f.canvas->sendGraphicsToBack({f.a}, f.selection); }, {}},
        {"same size", [](EditingFixture &f) { f.select({f.c, f.a}); },
         [](EditingFixture &f) { return f.canvas->makeSameWidth(true, true, f.selection); }, QStringLiteral("Make Same Size"),
         [](EditingFixture &f) { EXPECT_EQ(f.a->frame(), QRectF(0, 0, 30, 30)); }},
        {"same width already", [](EditingFixture &f) { f.select({f.c, f.d}); },
         [](EditingFixture &f) { return f.canvas->makeSameWidth(true, false, f.selection); }, {}},
        {"flip", [](EditingFixture &f) { f.select({f.a, f.b}); },
         [](EditingFixture &f) { return f.canvas->flipSelectionHorizontally(f.selection); }, QStringLiteral("Flip Horizontally"),
         [](EditingFixture &f) {
             // The selection is mirrored as a whole about its middle. Together a and b span x 0 to
             // 140, so a moves from 0..40 to 100..140, and it is also marked as flipped itself.
             EXPECT_EQ(f.a->frame(), QRectF(100, 0, 40, 20));
             EXPECT_TRUE(f.a->isFlippedHorizontally());
         }},
        {"flip nothing", nothing, [](EditingFixture &f) { return f.canvas->flipSelectionVertically(f.selection); }, {}},
        {"center on grid", [](EditingFixture &f) { f.select({f.c}); },
         [](EditingFixture &f) { return f.canvas->centerSelectionOnGrid(f.selection); }, QStringLiteral("Center on Grid"),
         [](EditingFixture &f) { EXPECT_EQ(f.c->center(), f.canvas->forceGridPoint(f.c->center())); }},
        {"size to grid", [](EditingFixture &f) { f.select({f.c}); },
         [](EditingFixture &f) { return f.canvas->sizeSelectionToGrid(f.selection); }, QStringLiteral("Size to Grid"),
         [](EditingFixture &f) {
             // The top left corner stays and the bottom right one snaps. A point on the grid snaps
             // to itself, so comparing the corner with its own snapped value shows that it is on
             // the grid.
             EXPECT_EQ(f.c->frame().topLeft(), QPointF(0, 100));
             EXPECT_EQ(f.c->frame().bottomRight(), f.canvas->forceGridPoint(f.c->frame().bottomRight()));
         }},
        {"move graphics to grid", nothing,
         [](EditingFixture &f) { return f.canvas->adjustGraphicsToGrid({f.d, f.line}, true, false); }, QStringLiteral("Move to Grid"),
         [](EditingFixture &f) {
             // The two flags ask for moving without resizing, so the position changes and the size
             // must not.
             EXPECT_EQ(f.d->frame().topLeft(), f.canvas->forceGridPoint(QPointF(100, 100)));
             EXPECT_EQ(f.d->frame().size(), QSizeF(30, 30)) << "the size stays";
         }},
        {"adjust to grid on grid", [](EditingFixture &f) {
             // Both corners are put on the grid beforehand, which leaves the command nothing to
             // adjust. This QRectF constructor takes two corners, not a corner and a size.
             VFWithoutUndo(&f.undo, [&] { f.a->setBounds(QRectF(f.canvas->forceGridPoint({0, 0}), f.canvas->forceGridPoint({60, 60}))); });
             f.select({f.a});
         },
         [](EditingFixture &f) { return f.canvas->adjustSelectionToGrid(f.selection); }, {}},
        {"delete", [](EditingFixture &f) { f.select({f.a, f.line}); }, [](EditingFixture &f) { return f.canvas->deleteSelection(f.selection); },
         QStringLiteral("Delete"),
         [](EditingFixture &f) {
             // Five graphics less a and the line leave 3, and the deleted ones must not stay
             // selected.
             EXPECT_EQ(f.canvas->graphicCount(), 3);
             EXPECT_EQ(f.selection.count(), 0);
         }},
        {"delete group member",
         [](EditingFixture &f) { VFWithoutUndo(&f.undo, [&] { f.select({f.c, f.d}); f.canvas->groupSelection(f.selection); }); f.select({f.c}); },
         [](EditingFixture &f) { return f.canvas->deleteSelection(f.selection); }, QStringLiteral("Delete"),
         [](EditingFixture &f) { EXPECT_EQ(f.d->group()->graphics(), (GraphicList {f.d})); }},
        {"delete nothing", nothing, [](EditingFixture &f) { return f.canvas->deleteSelection(f.selection); }, {}},
        {"duplicate", [](EditingFixture &f) { f.select({f.a, f.b, f.line}); },
         [](EditingFixture &f) { return !f.canvas->duplicateSelection(f.selection, QPointF(10, 200)).empty(); }, QStringLiteral("Duplicate"),
         [](EditingFixture &f) {
             // Three copies join the five originals, and the selection moves from the originals to
             // the copies.
             EXPECT_EQ(f.canvas->graphicCount(), 8);
             ASSERT_EQ(f.selection.count(), 3);
             std::shared_ptr<LineGraphic> copy;
             for (const GraphicPtr &g : f.selection.selectedGraphics())
                 if (auto l = std::dynamic_pointer_cast<LineGraphic>(g))
                     copy = l;
             ASSERT_TRUE(copy);
             ASSERT_TRUE(copy->tailGraphic());
             // Since a is copied along with the line, the copied line is glued to the copy of a,
             // found by its offset of (10, 200). The original line keeps its own end.
             EXPECT_NE(copy->tailGraphic(), f.a);
             EXPECT_EQ(copy->tailGraphic()->frame(), f.a->frame().translated(10, 200));
             EXPECT_EQ(f.line->tailGraphic(), f.a);
         }},
        {"duplicate locked graphics in place on their layers",
         [](EditingFixture &f) {
             // Puts b and c on different layers, with b locked, so the check can tell the copies
             // apart by layer.
             VFWithoutUndo(&f.undo, [&] {
                 f.b->setIsLocked(true);
                 f.canvas->moveGraphic(f.c, 0, f.canvas->addLayerAtIndex(0));
             });
         },
         [](EditingFixture &f) {
             // b is listed twice but must be copied once. A locked graphic can be duplicated here,
             // unlike on a locked layer, which the next row refuses.
             return !GraphicDuplication::duplicateGraphicsAndPreserveLayer(*f.canvas, {f.b, f.c, f.b}, &f.selection).empty();
         },
         QStringLiteral("Duplicate"),
         [](EditingFixture &f) {
             ASSERT_EQ(f.selection.count(), 2) << "the copies, each once";
             for (const GraphicPtr &copy : f.selection.orderedSelectedGraphics()) {
                 // The layer tells which original a copy belongs to, as b and c no longer share
                 // one.
                 const GraphicPtr &original = copy->layer() == f.c->layer() ? f.c : f.b;
                 EXPECT_EQ(copy->frame(), original->frame());
                 EXPECT_EQ(copy->isLocked(), original->isLocked());
                 EXPECT_EQ(copy->layer()->indexOfGraphic(copy.get()), 0) << "in front on the original's layer";
             }
         }},
        {"duplicate on a locked layer",
         [](EditingFixture &f) { VFWithoutUndo(&f.undo, [&] { f.a->layer()->setLocked(true); }); },
         [](EditingFixture &f) {
             return !GraphicDuplication::duplicateGraphicsAndPreserveLayer(*f.canvas, {f.a}, &f.selection).empty();
         },
         {}},
        {"move to layer",
         [](EditingFixture &f) { VFWithoutUndo(&f.undo, [&] { f.canvas->addLayerAtIndex(0); }); f.select({f.a, f.b}); },
         [](EditingFixture &f) { return f.canvas->moveSelection(f.selection, f.canvas->layerAtIndex(0)); }, QStringLiteral("Move to Layer"),
         [](EditingFixture &f) { EXPECT_EQ(f.canvas->layerAtIndex(0)->graphics(), (GraphicList {f.a, f.b})); }},
        {"move to own layer", allShapes, [](EditingFixture &f) { return f.canvas->moveSelection(f.selection, f.a->layer()); }, {}},
    };
}

} // namespace

TEST(ModelEditing, CommandsMakeOneNamedUndoEntryThatRestoresTheCanvasExactly)
{
    expectEachCommandIsOneUndoStep<EditingFixture>(commandCases());
}

TEST(ModelEditing, GroupingKeepsTheGroupWhereTheFrontMostMemberWas)
{
    EditingFixture f;
    // Selected back to front on purpose of the check: b, at index 1, is the front-most of the two,
    // so the group takes that place between a and c. Its members follow canvas order, b then d,
    // not the order of selection.
    f.select({f.d, f.b});
    auto group = f.canvas->groupGraphics(f.selection.selectedGraphics(), f.selection);
    ASSERT_TRUE(group);
    EXPECT_EQ(f.canvas->graphics(), (GraphicList {f.a, group, f.c, f.line}));
    EXPECT_EQ(group->graphics(), (GraphicList {f.b, f.d}));
    // Lookup by ID has to find members inside a group as well as the group, both before and after
    // the undo.
    EXPECT_EQ(f.canvas->getGraphicForUniqueID(f.b->uniqueID()), f.b.get());
    EXPECT_EQ(f.canvas->getGraphicForUniqueID(group->uniqueID()), group.get());
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(f.b->group(), nullptr);
    EXPECT_EQ(f.canvas->getGraphicForUniqueID(f.b->uniqueID()), f.b.get());
    // The shared pointer still keeps the group alive after the undo, but the canvas must no longer
    // find it.
    EXPECT_EQ(f.canvas->getGraphicForUniqueID(group->uniqueID()), nullptr);
}

TEST(CanvasPageGeometry, SettersUndoAndRoundTripThroughTheCanvasPropertyList)
{
    ModelFixture f;
    const auto snapshot = [](ModelFixture &g) {
        PropertyListExportContext context(&g.portfolio);
        return ModelCoding::propertyListRepresentation(*g.canvas, context);
    };
    const PlistDictionary before = snapshot(f);
    // One step holds all the setters, so a single undo() at the end has to take back every change.
    f.step([&] {
        f.canvas->setPageOrientation(1);
        f.canvas->setCustomMargins(true);
        f.canvas->setLeftMargin(12.5);
        f.canvas->setRightMargin(-4); // not below zero
        f.canvas->setTopMargin(30);
        f.canvas->setBottomMargin(std::numeric_limits<double>::quiet_NaN()); // refused
        // 16 is not a known edge bit and is masked off: 16 + 6 = 22 goes in, 6 is kept and later
        // written.
        f.canvas->setAutosizingBehavior(16 | VTModel::AutosizeRight | VTModel::AutosizeBottom);
        // Unlike the page margins, this one may be negative and is stored as -8.
        f.canvas->setAutosizingMargin(-8);
        f.canvas->setCanvasSizeIsMeasuredInPages(true);
        f.canvas->setPageOrientation(7); // refused
    });
    EXPECT_EQ(f.canvas->pageOrientation(), 1);
    EXPECT_EQ(f.canvas->rightMargin(), 0.0);
    EXPECT_EQ(f.canvas->bottomMargin(), 0.0);
    EXPECT_EQ(f.canvas->autosizingBehavior(), VTModel::AutosizeRight | VTModel::AutosizeBottom);
    EXPECT_TRUE(f.canvas->usesAutosizingMargin());
    // The seven are orientation, custom margins, left, top, autosizing behaviour, autosizing
    // margin and size in pages. The right margin is held at the 0 it already had, and the NaN
    // margin and orientation 7 are refused, so these three do not notify.
    EXPECT_EQ(f.counts.value(ModelNotifications::ModelDidChangeNotification), 7) << "one per actual change";

    const PlistDictionary written = snapshot(f);
    EXPECT_EQ(written.integerValue(QStringLiteral("AutosizingBehavior")), 6);
    // The copy lives in a second fixture with its own undo history, so loading it leaves f's
    // single entry on top.
    ModelFixture g;
    auto copy = std::make_shared<VTModel>();
    VFWithoutUndo(&g.undo, [&] { g.portfolio.insertModel(copy, 0); });
    PropertyListImportContext in(written);
    Error error;
    VFWithoutUndo(&g.undo, [&] { ASSERT_TRUE(ModelCoding::loadPropertyListRepresentation(*copy, written, in, &error)); });
    EXPECT_EQ(copy->leftMargin(), 12.5);
    EXPECT_EQ(copy->autosizingMargin(), -8);
    EXPECT_TRUE(copy->canvasSizeIsMeasuredInPages());
    PropertyListExportContext again(&g.portfolio);
    PlistDictionary rewritten = ModelCoding::propertyListRepresentation(*copy, again);
    // Compares only the page settings changed above; the right and bottom margins stayed at 0 and
    // are not in the list.
    for (const QString &key : {QStringLiteral("PageOrientation"), QStringLiteral("CustomMargins"), QStringLiteral("LeftMargin"),
                               QStringLiteral("TopMargin"), QStringLiteral("AutosizingBehavior"),
                               QStringLiteral("AutosizingMargin"), QStringLiteral("SizeInPages")}) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(rewritten.value(key), written.value(key));
    }

    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(snapshot(f), before);
}

TEST(CanvasPageGeometry, UnusableStoredValuesKeepTheDefaults)
{
    ModelFixture f;
    // Each entry fails in its own way: 3 is no known orientation, "yes" and "12" are strings that
    // are not converted, -5 is a negative margin, and 1e300 is finite but too large.
    PlistDictionary plist;
    plist.insert(QStringLiteral("PageOrientation"), 3);
    plist.insert(QStringLiteral("CustomMargins"), QStringLiteral("yes"));
    plist.insert(QStringLiteral("LeftMargin"), QStringLiteral("12"));
    plist.insert(QStringLiteral("TopMargin"), -5.0);
    plist.insert(QStringLiteral("AutosizingBehavior"), 99);
    plist.insert(QStringLiteral("AutosizingMargin"), 1e300);
    auto canvas = std::make_shared<VTModel>();
    VFWithoutUndo(&f.undo, [&] { f.portfolio.insertModel(canvas, 0); });
    PropertyListImportContext in(plist);
    Error error;
    VFWithoutUndo(&f.undo, [&] { ModelCoding::loadPropertyListRepresentation(*canvas, plist, in, &error); });
    EXPECT_EQ(canvas->pageOrientation(), 0);
    EXPECT_FALSE(canvas->customMargins());
    EXPECT_EQ(canvas->leftMargin(), 0.0);
    EXPECT_EQ(canvas->topMargin(), 0.0);
    // Loading drops 99 as a whole, where the setter would mask unknown bits. 99 is 64 + 32 + 2 + 1
    // and lacks the 4 contained in 6, so masking could not give AutosizeAll.
    EXPECT_EQ(canvas->autosizingBehavior(), VTModel::AutosizeAll);
    EXPECT_EQ(canvas->autosizingMargin(), 0);
}
