// The selection palette's bins over a window view model: how graphics are sorted into bins of
// look-alikes under the style filter, when the bins are regrouped and when only recounted,
// and the bin commands on the canvas selection.

#include "support/ViewModelTestSupport.h"

#include <TavloUI/Inspectors/Fill/FillStyleViewModel.h>
#include <TavloUI/Inspectors/Selection/SelectionViewModel.h>
#include <TavloUI/PaletteChrome/StyleTray.h>
#include <TavloUI/Styles/StyleKinds.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/MasterCanvases.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/GraphicSimilarity.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <Vanta/VFPreference.h>

#include <gtest/gtest.h>

#include <unordered_set>

namespace {

// Runs the selection palette's view model against a window fixture and checks how canvas graphics
// are grouped into bins, counted and selected. Tests put graphics on a canvas without undo, queue
// a palette update or a model change, advance the scheduler so the queued work runs, then compare
// bins, labels and the number of published lists. The filter lives in a preference reached through
// a static accessor, so it outlasts one view model and is put back to fill around the tests. Plain
// tests at the end of the flow exercise bins, looks and style kinds without a window.
class SelectionBinsTest : public ::testing::Test, protected WindowFixture
{
protected:
    SelectionBinsTest()
    {
        // The filter has to be in place before the canvas becomes current, since grouping reads it
        // and an earlier test may have stored another one.
        SelectionBinHelper::selectionFilterPreference()->setIntegerValue(StyleType::Fill);
        viewModel->setCurrentModel(canvases[0]);
        viewModel->setSelectedCanvases({shared(canvases[0])});
        // Runs the work queued by choosing the canvas, so that it does not land in the middle of a
        // test that counts changes.
        scheduler.advance(1);
    }
    ~SelectionBinsTest() override { SelectionBinHelper::selectionFilterPreference()->setIntegerValue(StyleType::Fill); }

    SelectionViewModel &selection() const { return *viewModel->selectionViewModel.get(); }
    // Shapes made here differ in the red of their fill, so under the fill filter the red decides
    // the bin. Without a canvas the shape goes on the first one, which is the one the palette
    // shows.
    GraphicPtr filled(double red, VTModel *canvas = nullptr)
    {
        GraphicPtr shape = addShape(canvas ? canvas : canvases[0]);
        VFWithoutUndo(&undo, [&] { shape->setFillStyle(shape->fillStyle()->styleWithFirstSwatchColor(VTColor::srgb(red, 0, 0))); });
        return shape;
    }
    GraphicPtr line()
    {
        GraphicPtr made = LineGraphic::make({QPointF(0, 0), QPointF(50, 50)});
        VFWithoutUndo(&undo, [&] { canvases[0]->addGraphic(made, canvases[0]->layers().front().get()); });
        return made;
    }
    /// Lets the queued update run.
    void update()
    {
        selection().updatePalette();
        scheduler.advance(0.1);
    }
    /// The bins as lists of members and counts, e.g. "A,C 1/2".
    QStringList bins(const std::map<const Graphic *, QString> &names) const
    {
        QStringList out;
        for (const SelectionBinPtr &bin : selection().selectionBins()) {
            // The lookup throws for a graphic missing from the map, so a stray member in a bin
            // fails the test instead of being skipped.
            QStringList members;
            for (const GraphicPtr &graphic : bin->graphics())
                members << names.at(graphic.get());
            out << members.join(QLatin1Char(',')) + QLatin1Char(' ') + bin->countLabel();
        }
        return out;
    }
};

// Walking A, L, B, C: A opens a bin, L opens one among the lines, B differs in red and opens a
// second shape bin, and C matches A and joins it. Only C is selected, hence 1/2 for the first bin.
// L comes last although it lies before B on the canvas.
TEST_F(SelectionBinsTest, GraphicsJoinTheFirstLookAlikeBinAndShapesComeBeforeLines)
{
    // New graphics go in front: added C, B, L, A, the canvas lists A, L, B, C.
    const GraphicPtr c = filled(1);
    const GraphicPtr b = filled(0);
    const GraphicPtr l = line();
    const GraphicPtr a = filled(1);
    const std::map<const Graphic *, QString> names {{a.get(), "A"}, {b.get(), "B"}, {c.get(), "C"}, {l.get(), "L"}};
    viewModel->currentSelection()->selectGraphic(c);
    update();
    const GraphicList all = canvases[0]->allGraphics();
    ASSERT_EQ(all.size(), 4u);
    // Bin order follows canvas order, so the order is pinned down first; a failure here means the
    // canvas changed, not the grouping.
    ASSERT_EQ(all, GraphicList({a, l, b, c}));
    EXPECT_EQ(bins(names), QStringList({"A,C 1/2", "B 0/1", "L 0/1"}));
    // Without fill among the kinds, the three shapes look alike.
    selection().applyFilter(StyleType::Stroke);
    scheduler.advance(0.1);
    // The shapes A, B and C share one bin and the line keeps its own, since shapes and lines are
    // not mixed whatever the filter.
    EXPECT_EQ(selection().selectionBins().size(), 2u);
    EXPECT_EQ(selection().selectionBins().front()->graphics().size(), 3u);
}

// Groups a large scrambled canvas and compares the result with a plain pairwise grouping worked
// out in the test. Similarity is not transitive here, so any shortcut for repeated looks must
// still give the bins that comparing with first members gives.
TEST_F(SelectionBinsTest, RepeatedLooksGoWhereComparingEachWouldPutThem)
{
    // Reds a fraction of a step apart: each is like its neighbours but not like the next but
    // one, so which graphic comes first decides the bins. Every look comes back several times,
    // in scrambled order, as circles and rectangles, beside lines.
    SelectionBinHelper::selectionFilterPreference()->setIntegerValue(StyleType::Fill | StyleType::Shape);
    // A fixed seed gives the same canvas on each run. The arithmetic is unsigned, so overflow
    // wraps instead of being undefined.
    unsigned seed = 7;
    VFWithoutUndo(&undo, [&] {
        for (int i = 0; i < 240; ++i) {
            seed = seed * 1103515245u + 12345u;
            // Drops the low bits, which repeat with short periods in a generator of this kind, and
            // leaves a shade from 0 to 39. With 240 draws over 40 shades, looks are bound to
            // repeat.
            const int shade = int((seed >> 16) % 40);
            // The shade settles both shape and colour, so equal shades give equal looks. Shade 6
            // is a circle with red 0.424, shade 7 a rectangle with red 0.428.
            GraphicPtr shape = ShapedGraphic::make(QRectF(i, 0, 10, 10), shade % 3 ? QStringLiteral("Rectangle") : QStringLiteral("Circle"));
            shape->setFillStyle(shape->fillStyle()->styleWithColor(VTColor::srgb(0.4 + shade * 0.004, 0.1, 0.1)));
            canvases[0]->addGraphic(shape, canvases[0]->layers().front().get());
            // Adds a line at i = 0, 30 and so on up to 210, eight in all, scattered among the
            // shapes so that the two sections have to be pulled apart.
            if (i % 30 == 0)
                canvases[0]->addGraphic(LineGraphic::make({QPointF(i, 0), QPointF(i, 9)}), canvases[0]->layers().front().get());
        }
    });
    update();
    // Each graphic compared with the first member of every bin of its kind, in order.
    const StyleTypeMask filter = StyleType::Fill | StyleType::Shape;
    std::vector<GraphicList> shapes;
    std::vector<GraphicList> lines;
    for (const GraphicPtr &graphic : canvases[0]->allGraphics()) {
        std::vector<GraphicList> &section = dynamic_cast<const LineGraphic *>(graphic.get()) ? lines : shapes;
        // Only the first member stands for a bin. Two later members may each be like it without
        // being like each other, so comparing with any other member could give different bins.
        const auto bin = std::find_if(section.begin(), section.end(), [&](const GraphicList &members) {
            return GraphicSimilarity::isSimilarToGraphic(*members.front(), *graphic, filter);
        });
        if (bin == section.end())
            section.push_back({graphic});
        else
            bin->push_back(graphic);
    }
    // Appends the line bins after the shape bins, the order the palette uses. From here on the
    // list holds both sections.
    shapes.insert(shapes.end(), lines.begin(), lines.end());
    std::vector<GraphicList> binned;
    for (const SelectionBinPtr &bin : selection().selectionBins())
        binned.push_back(bin->graphics());
    // Guards against a canvas that falls into a handful of bins, where the comparison below would
    // prove little.
    EXPECT_GT(shapes.size(), 6u);
    // Compares the order of the bins and the order of members within each, not just which graphics
    // belong together.
    EXPECT_EQ(binned, shapes);
}

// A look is an exact key for the values the filter covers, with a hash to match. It is stricter
// than similarity: equal looks can share a bin without a comparison, while unequal ones may still
// be similar.
TEST(GraphicSimilarityTest, LooksAreEqualForEqualValuesOfTheFilteredKindsOnly)
{
    const auto make = [](double red, double width, const QString &shape = QStringLiteral("Rectangle")) {
        GraphicPtr graphic = ShapedGraphic::make(QRectF(0, 0, 10, 10), shape);
        graphic->setFillStyle(graphic->fillStyle()->styleWithColor(VTColor::srgb(red, 0, 0)));
        graphic->setStrokeStyle(graphic->strokeStyle()->styleWithLineWidth(width));
        return graphic;
    };
    using GraphicSimilarity::Look;
    const GraphicPtr a = make(1, 1);
    const StyleTypeMask fill = StyleType::Fill;
    // Elements of their own with the same values.
    EXPECT_EQ(Look(*a, fill), Look(*make(1, 1), fill));
    // Equal looks must hash alike, or a hashed lookup would miss a look it already holds.
    EXPECT_EQ(Look(*a, fill).hash(), Look(*make(1, 1), fill).hash());
    EXPECT_EQ(Look(*a, fill), Look(*make(1, 4), fill)) << "the stroke is not in the filter";
    EXPECT_FALSE(Look(*a, fill | StyleType::Stroke) == Look(*make(1, 4), fill | StyleType::Stroke));
    // A similar colour is not the same colour.
    EXPECT_FALSE(Look(*a, fill) == Look(*make(0.999, 1), fill));
    EXPECT_FALSE(Look(*a, fill | StyleType::Shape) == Look(*make(1, 1, QStringLiteral("Circle")), fill | StyleType::Shape));
    EXPECT_FALSE(Look(*a, fill) == Look(*a, fill | StyleType::Stroke)) << "looks of two filters";
    // Even with no kinds to compare, a shape's look differs from a line's, which keeps the two
    // sections apart.
    EXPECT_FALSE(Look(*a, 0) == Look(*LineGraphic::make({QPointF(0, 0), QPointF(1, 1)}), 0));
}

// Three shapes on three layers, of which one is hidden and one locked; the bins may hold only the
// shape whose layer is visible and unlocked.
TEST_F(SelectionBinsTest, GraphicsOnHiddenOrLockedLayersAreInNoBin)
{
    const GraphicPtr shown = filled(1);
    VTLayer *hiddenLayer = nullptr;
    VTLayer *lockedLayer = nullptr;
    VFWithoutUndo(&undo, [&] {
        hiddenLayer = canvases[0]->addLayerAtIndex(1);
        lockedLayer = canvases[0]->addLayerAtIndex(2);
        canvases[0]->addGraphic(ShapedGraphic::make(QRectF(0, 0, 5, 5)), hiddenLayer);
        canvases[0]->addGraphic(ShapedGraphic::make(QRectF(0, 0, 5, 5)), lockedLayer);
        hiddenLayer->setVisible(false);
        lockedLayer->setLocked(true);
    });
    update();
    ASSERT_EQ(selection().selectionBins().size(), 1u);
    EXPECT_EQ(selection().selectionBins().front()->graphics(), GraphicList({shown}));
    // Showing the layer again is a layer change: the bins regroup by themselves.
    VFWithoutUndo(&undo, [&] { hiddenLayer->setVisible(true); });
    scheduler.advance(0.1);
    // Counts members over all bins, because whether the default fill of the reappearing shape
    // resembles the red one is not the point. The expected two are the shown shape and the one on
    // the layer made visible; the locked layer's shape stays out.
    std::size_t binned = 0;
    for (const SelectionBinPtr &bin : selection().selectionBins())
        binned += bin->graphics().size();
    EXPECT_EQ(binned, 2u);
}

// Separates the cheap path from the costly one: a changed selection updates counts inside the
// existing bins, while a changed look of a binned graphic publishes new bins. The counter of
// published lists tells the two apart.
TEST_F(SelectionBinsTest, ASelectionChangeOnlyRecountsTheSameBins)
{
    const GraphicPtr a = filled(1);
    const GraphicPtr b = filled(0);
    update();
    // Keeps the bin pointers themselves, so the later comparison is one of identity, and the new
    // counts can be read through this older list.
    const SelectionBinList before = selection().selectionBins();
    ASSERT_EQ(before.size(), 2u);
    int listChanges = 0;
    const NotificationToken token = selection().observeSelectionBins([&](const SelectionBinList &) { ++listChanges; });
    viewModel->currentSelection()->selectGraphics({a, b});
    scheduler.advance(0.1);
    EXPECT_EQ(listChanges, 0);
    ASSERT_EQ(selection().selectionBins(), before) << "the same bin objects";
    EXPECT_EQ(before[0]->countLabel(), QStringLiteral("1/1"));
    EXPECT_EQ(before[1]->countLabel(), QStringLiteral("1/1"));

    // A change to a graphic in no bin costs nothing; a change to a binned one regroups.
    const GraphicPtr elsewhere = filled(0.5, canvases[1]);
    // This shape lies on the second canvas, which the palette does not show, so neither adding nor
    // recolouring it may publish a list.
    VFWithoutUndo(&undo, [&] { elsewhere->setFillStyle(elsewhere->fillStyle()->styleWithFirstSwatchColor(VTColor::srgb(0, 1, 0))); });
    scheduler.advance(0.1);
    EXPECT_EQ(listChanges, 0);
    // Gives b the same red as a, so the two bins merge into one with both members selected, 2/2.
    VFWithoutUndo(&undo, [&] { b->setFillStyle(b->fillStyle()->styleWithFirstSwatchColor(VTColor::srgb(1, 0, 0))); });
    scheduler.advance(0.1);
    // One regrouping may publish more than one list, an empty one and then the filled one, so the
    // exact number is left open.
    EXPECT_GT(listChanges, 0);
    ASSERT_EQ(selection().selectionBins().size(), 1u);
    EXPECT_EQ(selection().selectionBins().front()->countLabel(), QStringLiteral("2/2"));

    // Changes gathered into one notice that lists their graphics: the same rule.
    const auto gathered = [&](const GraphicList &changed, double red) {
        VTPortfolio *portfolio = canvases[0]->portfolio();
        portfolio->setIsAccumulatingGraphicChanges(true);
        for (const GraphicPtr &graphic : changed)
            VFWithoutUndo(&undo, [&] { graphic->setFillStyle(graphic->fillStyle()->styleWithFirstSwatchColor(VTColor::srgb(red, 0, 0))); });
        portfolio->setIsAccumulatingGraphicChanges(false);
        scheduler.advance(0.1);
    };
    listChanges = 0;
    gathered({elsewhere}, 0.2);
    EXPECT_EQ(listChanges, 0);
    // One binned graphic in the notice is enough to regroup, even beside one that is in no bin.
    // Then a has red 0.3 and b still 1, which makes two bins.
    gathered({elsewhere, a}, 0.3);
    EXPECT_GT(listChanges, 0);
    EXPECT_EQ(selection().selectionBins().size(), 2u);
}

// During a stops drag the canvas follows the pointer while bins and the other palettes hold still;
// the end of the drag brings them up to date with a single regrouping.
TEST_F(SelectionBinsTest, AGradientStopDragRegroupsOnceAsItEndsIntoWhatAFreshGroupingMakes)
{
    // Two gradients alike and a third whose middle stop stands further right; the two are
    // selected and their middle stop dragged over to the third's, as the fill palette does it.
    const auto stopsAt = [](double middle) {
        return FillColorStops {ColorStop::create(VTColorStorage(VTColor::srgb(1, 0, 0)), 0.0),
                               ColorStop::create(VTColorStorage(VTColor::srgb(0, 1, 0)), middle),
                               ColorStop::create(VTColorStorage(VTColor::srgb(0, 0, 1)), 1.0)};
    };
    const auto gradient = [&](double middle) {
        GraphicPtr shape = addShape(canvases[0]);
        VFWithoutUndo(&undo, [&] {
            shape->setFillStyle(
                shape->fillStyle()->styleWithDraws(true)->styleWithFillType(VTFillType::Gradient)->styleWithGradientColorStops(stopsAt(middle)));
        });
        return shape;
    };
    const GraphicPtr c = gradient(0.8);
    const GraphicPtr b = gradient(0.5);
    const GraphicPtr a = gradient(0.5);
    const std::map<const Graphic *, QString> names {{a.get(), "A"}, {b.get(), "B"}, {c.get(), "C"}};
    viewModel->currentSelection()->selectGraphics({a, b});
    update();
    // C was added first and so lies behind the others. Its middle stop at 0.8 is too far from 0.5
    // to count as similar, which gives it a bin of its own.
    ASSERT_EQ(bins(names), QStringList({"A,B 2/2", "C 0/1"}));

    FillStyleViewModel &fill = *viewModel->fillStyleViewModel.get();
    fill.updatePalette();
    int regroups = 0;
    int strokeRefreshes = 0;
    int notices = 0;
    // A regrouping publishes an empty list before the new bins, so counting empty lists counts
    // regroupings and ignores the filled lists.
    const NotificationToken binsToken = selection().observeSelectionBins([&](const SelectionBinList &list) { regroups += list.empty(); });
    const NotificationToken strokeToken = viewModel->strokeStyleViewModel.get()->observeRefresh([&](int) { ++strokeRefreshes; });
    const NotificationToken noticeToken = center.addObserver(QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification), nullptr,
                                                             [&](const Notification &) { ++notices; });
    // One call stands for one pointer move: it writes the stops to the selection and then gives
    // queued updates a chance to run, so a regrouping that was not held back would show up in the
    // counters.
    const auto write = [&](double middle) {
        fill.gradientColorStops().setWrappedValue(MultipleValues<FillColorStops>::one(stopsAt(middle)));
        scheduler.advance(0.1);
    };

    fill.beginStopsDrag();
    for (double middle : {0.6, 0.7, 0.8}) {
        SCOPED_TRACE(middle);
        // Reset for each step, so the check is one notice per move and not one for the whole drag.
        notices = 0;
        write(middle);
        EXPECT_EQ(notices, 1) << "one notice tells of both shapes";
    }
    EXPECT_NEAR(a->fillStyle()->gradientColorStops()[1]->location(), 0.8, 1e-12) << "the canvas shows the drag";
    EXPECT_EQ(regroups, 0);
    EXPECT_EQ(strokeRefreshes, 0);
    // At 0.8 the stops of A and B already equal those of C, so a regrouping would have merged the
    // bins; the old labels show that none took place.
    EXPECT_EQ(bins(names), QStringList({"A,B 2/2", "C 0/1"})) << "the bins wait for the end";
    // The end puts the fills back, then the editor writes where the drag ended.
    fill.endStopsDrag();
    write(0.8);
    // The scheduler does not advance between the end of the drag and the final write, so putting
    // the fills back and writing the new ones share one regrouping.
    EXPECT_EQ(regroups, 1);
    EXPECT_EQ(strokeRefreshes, 1) << "the other palettes catch up once";
    const QStringList dragged = bins(names);
    EXPECT_EQ(dragged, QStringList({"A,B,C 2/3"}));
    // Applying the unchanged filter forces a full regrouping, which must agree with the bins the
    // drag left behind.
    selection().applyFilter(selection().filter());
    scheduler.advance(0.1);
    EXPECT_EQ(bins(names), dragged) << "a fresh grouping";

    // A drag that ends without writing (Escape) leaves the bins as the fills are again.
    regroups = 0;
    fill.beginStopsDrag();
    write(0.3);
    EXPECT_EQ(regroups, 0);
    fill.endStopsDrag();
    scheduler.advance(0.1);
    EXPECT_EQ(regroups, 1);
    // The fills went back from 0.3 to 0.8, where all three shapes are alike, so the bins match
    // those from before the cancelled drag.
    EXPECT_EQ(bins(names), dragged);
}

// Toggling adds a missing kind and removes a present one, and writes the resulting mask to the
// preference. The two toggles and the repeated filter make three regroupings, each seen as one
// empty list.
TEST_F(SelectionBinsTest, TheFilterIsStoredAndEveryApplicationRegroups)
{
    filled(1);
    update();
    int regroups = 0;
    const NotificationToken token = selection().observeSelectionBins([&](const SelectionBinList &bins) { regroups += bins.empty(); });
    selection().toggleFilter(StyleType::Shadow);
    scheduler.advance(0.1);
    EXPECT_TRUE(selection().filterContains(StyleType::Shadow));
    EXPECT_EQ(SelectionBinHelper::selectionFilterPreference()->integerValue(), qint64(StyleType::Fill | StyleType::Shadow));
    selection().toggleFilter(StyleType::Shadow);
    scheduler.advance(0.1);
    EXPECT_EQ(selection().filter(), StyleType::Fill);
    EXPECT_EQ(SelectionBinHelper::selectionFilterPreference()->integerValue(), qint64(StyleType::Fill));
    selection().applyFilter(StyleType::Fill);
    scheduler.advance(0.1);
    EXPECT_EQ(regroups, 3) << "each application regroups, the unchanged one too";
    // An empty mask counts as not contained, although a bare test of (filter & kind) == kind would
    // be true for 0.
    EXPECT_FALSE(selection().filterContains(0));
}

// Walks the three click commands over five bins. The scheduler advances between commands so that
// the bins' counts reflect the selection before the next command looks at it.
TEST_F(SelectionBinsTest, BinCommandsSelectOnlyToggleAndExtend)
{
    // Four bins of one shape each (different reds), and a fifth with two.
    for (double red : {0.0, 0.25, 0.5, 0.75})
        filled(red);
    const GraphicPtr twin1 = filled(1);
    const GraphicPtr twin2 = filled(1);
    update();
    const SelectionBinList bins = selection().selectionBins();
    ASSERT_EQ(bins.size(), 5u);
    // Finds the pair by its size rather than by position, since bin order depends on where new
    // graphics land on the canvas.
    const auto twins = std::find_if(bins.begin(), bins.end(), [](const SelectionBinPtr &bin) { return bin->graphics().size() == 2; });
    ASSERT_NE(twins, bins.end());
    // A reference into the local copy of the list, which keeps the bin alive even if the palette
    // replaces its own list.
    const SelectionBin &pair = **twins;
    VTSelection &current = *viewModel->currentSelection();
    auto selected = [&] { return current.selectedGraphicsSet(); };
    auto setOf = [](std::initializer_list<GraphicList> lists) {
        std::unordered_set<const Graphic *> out;
        for (const GraphicList &list : lists)
            for (const GraphicPtr &graphic : list)
                out.insert(graphic.get());
        return out;
    };

    selection().selectOnly(pair);
    EXPECT_EQ(selected(), setOf({{twin1, twin2}}));
    scheduler.advance(0.1);
    // All of the bin selected: Ctrl-click takes them out; some or none: adds all.
    selection().toggleBinSelection(pair);
    EXPECT_TRUE(selected().empty());
    // With one of the two twins selected, the toggle has to add the missing one instead of
    // removing the selected one.
    current.selectGraphic(twin1);
    scheduler.advance(0.1);
    selection().toggleBinSelection(pair);
    EXPECT_EQ(selected(), setOf({{twin1, twin2}}));

    // Shift-click with nothing selected elsewhere changes nothing.
    selection().selectOnly(*bins[0]);
    scheduler.advance(0.1);
    selection().extendSelection(*bins[0]);
    EXPECT_EQ(selected(), setOf({bins[0]->graphics()}));
    // Selected graphics in the first and fourth bins, a shift-click on the second: the first two.
    current.selectGraphics(bins[3]->graphics());
    scheduler.advance(0.1);
    selection().extendSelection(*bins[1]);
    EXPECT_EQ(selected(), setOf({bins[0]->graphics(), bins[1]->graphics()}));
    // Only later bins hold a selection: the run goes to the nearest of them.
    selection().selectOnly(*bins[3]);
    scheduler.advance(0.1);
    selection().extendSelection(*bins[1]);
    // With nothing selected before bin 1 the run goes forward to bin 3 and takes in bin 2 on the
    // way, though it was neither clicked nor selected.
    EXPECT_EQ(selected(), setOf({bins[1]->graphics(), bins[2]->graphics(), bins[3]->graphics()}));
    selection().clear();
    EXPECT_TRUE(selected().empty());
}

// A graphic on a master canvas belongs to neither canvas that shows it, so whether it counts as
// selected is looked up through the canvases depending on the master.
TEST_F(SelectionBinsTest, MasterCanvasGraphicsCountThroughTheCanvasesShowingThem)
{
    VTLayerClone *clone = nullptr;
    VFWithoutUndo(&undo, [&] { clone = canvases[1]->newSharedLayers({canvases[0]}); });
    ASSERT_TRUE(clone && clone->masterLayer());
    VTModel *master = clone->masterLayer()->model();
    ASSERT_TRUE(master && master->isMasterModel());
    // The order matters: the first dependent canvas decides below, and it is canvases[0] although
    // the shared layer was requested on canvases[1].
    EXPECT_EQ(MasterCanvases::dependentModels(*master), std::vector<VTModel *>({canvases[0], canvases[1]}));
    EXPECT_TRUE(MasterCanvases::dependentModels(*canvases[0]).empty());

    const GraphicPtr shared = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    VFWithoutUndo(&undo, [&] { master->addGraphic(shared, clone->masterLayer().get()); });
    const GraphicPtr own = filled(0, canvases[1]);
    // The selection of the second canvas is known, and so is the first's: the first canvas
    // showing the master decides.
    SelectionBinHelper helper;
    auto first = std::make_shared<VTSelection>(&center);
    first->setGraphModel(canvases[0]);
    auto second = std::make_shared<VTSelection>(&center);
    second->setGraphModel(canvases[1]);
    // Only the second selection holds the two graphics; the first knows its canvas but selects
    // nothing.
    second->selectGraphics({shared, own});
    helper.rebuildBins({shared, own}, {first, second});
    EXPECT_FALSE(helper.isGraphicSelected(*shared)) << "the first canvas showing it does not select it";
    // This graphic lies on the second canvas itself, so that canvas's selection answers for it
    // directly.
    EXPECT_TRUE(helper.isGraphicSelected(*own));
}

// Splits a mask into single kinds in display order, which is not bit order: 0x14 yields 0x10
// before 0x4. Bits beyond the nine kinds, such as 0x200, yield nothing, and a mask of two kinds
// such as 0x3 has neither help text nor image.
TEST(StyleKindsTest, KindsInDisplayOrderWithTheirHelpTexts)
{
    EXPECT_TRUE(StyleCollector::kindsOf(0).empty());
    EXPECT_EQ(StyleCollector::kindsOf(0x1FF), std::vector<StyleTypeMask>({0x1, 0x2, 0x10, 0x4, 0x20, 0x8, 0x100, 0x40, 0x80}));
    EXPECT_EQ(StyleCollector::kindsOf(0x14), std::vector<StyleTypeMask>({0x10, 0x4}));
    EXPECT_TRUE(StyleCollector::kindsOf(0x200).empty());
    EXPECT_EQ(StyleKinds::helpText(StyleType::LineEnds), QStringLiteral("Differentiate by line ending"));
    EXPECT_TRUE(StyleKinds::helpText(0x3).isEmpty());
    EXPECT_FALSE(StyleKinds::platformImage(0x3, Qt::black));
    for (StyleTypeMask kind : StyleCollector::allCases())
        EXPECT_TRUE(StyleKinds::platformImage(kind, Qt::black)) << kind;
}

// Bins are equal when members and selected count agree. The hash stays the same when just the
// count differs, which is allowed, since unequal bins may collide but equal ones must not differ.
TEST(SelectionBinTest, EqualityCountLabelAndAddingMembers)
{
    const GraphicPtr a = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    const GraphicPtr b = ShapedGraphic::make(QRectF(0, 0, 20, 10));
    SelectionBin empty({}, 0);
    EXPECT_EQ(empty.countLabel(), QStringLiteral("0/0"));
    EXPECT_TRUE(empty.image().isNull());
    SelectionBin one({a, b}, 1);
    SelectionBin two({a, b}, 1);
    SelectionBin other({a, b}, 2);
    EXPECT_TRUE(one == two);
    EXPECT_EQ(one.hash(), two.hash());
    EXPECT_FALSE(one == other);
    EXPECT_EQ(one.hash(), other.hash());
    // Adding does not look for duplicates: a is now in the bin twice, giving three members, and
    // the false flag leaves the selected count at 1.
    one.addGraphic(a, false);
    EXPECT_EQ(one.countLabel(), QStringLiteral("1/3"));
    one.addGraphic(b, true);
    EXPECT_EQ(one.countLabel(), QStringLiteral("2/4"));
    // Removing drops both entries of a, so the total falls from 4 to 2, while the flag lowers the
    // selected count by just one, from 2 to 1.
    one.removeGraphic(a.get(), true);
    EXPECT_EQ(one.countLabel(), QStringLiteral("1/2"));
}

// The two shapes differ in width and fill. Width is not a style kind, so they are alike as soon as
// fill is left out of the filter, and also when the filter is empty.
TEST(GraphicSimilarityTest, AlikeInTheFilteredKindsOnly)
{
    const GraphicPtr red = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    const GraphicPtr blue = ShapedGraphic::make(QRectF(0, 0, 30, 10));
    blue->setFillStyle(blue->fillStyle()->styleWithFirstSwatchColor(VTColor::srgb(0, 0, 1)));
    red->setFillStyle(red->fillStyle()->styleWithFirstSwatchColor(VTColor::srgb(1, 0, 0)));
    const GraphicPtr line = LineGraphic::make({QPointF(0, 0), QPointF(1, 1)});
    EXPECT_FALSE(GraphicSimilarity::isSimilarToGraphic(*red, *blue, StyleType::Fill));
    EXPECT_TRUE(GraphicSimilarity::isSimilarToGraphic(*red, *blue, StyleType::Stroke | StyleType::Shape));
    EXPECT_TRUE(GraphicSimilarity::isSimilarToGraphic(*red, *blue, 0));
    EXPECT_FALSE(GraphicSimilarity::isSimilarToGraphic(*red, *line, 0)) << "a shape and a line never look alike";
}

} // namespace
