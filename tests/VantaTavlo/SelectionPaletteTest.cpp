// The selection palette in a real document window: its bins of look-alike shapes, clicks,
// Ctrl-clicks and Shift-clicks on them and beside them, the kind toggles, and the palette in
// each display mode.
#include "support/InspectorWindowFixture.h"

#include <TavloUI/Controls/BorderlessToggle.h>
#include <TavloUI/Inspectors/Selection/SelectionPalette.h>
#include <TavloUI/Inspectors/Selection/SelectionViewModel.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>

#include <TavloShapes/Styles/FillStyleElement.h>

#include <Vanta/VFPreference.h>

namespace {

// The fixture gives a document three rectangles with different fills, so that telling graphics
// apart by fill puts each in its own bin. The tests build a palette widget, send mouse clicks to
// its bins or toggles, let the window settle, and compare the view's selection with the labels on
// the bins. The kind filter is a preference outside the window and the palette, so it is put to
// fill both before and after each test.
class SelectionPaletteTest : public InspectorWindowFixture
{
protected:
    void SetUp() override
    {
        // Set before the base fixture runs, so whatever that builds already finds the fill filter.
        SelectionBinHelper::selectionFilterPreference()->setIntegerValue(StyleType::Fill);
        InspectorWindowFixture::SetUp();
        // A fatal failure in the base set-up returns only from that function, so without this
        // check the lines below would go on with a half-built window.
        if (HasFatalFailure())
            return;
        VFWithoutUndo(undo(), [&] {
            third = ShapedGraphic::make(QRectF(150, 300, 80, 40));
            canvas->addGraphic(third, canvas->layerAtIndex(0));
            // The wide rectangle keeps the fill it came with, narrow turns red and third blue; the
            // bin counts in the tests rest on these three staying different.
            narrow->setFillStyle(narrow->fillStyle()->styleWithFirstSwatchColor(VTColor::srgb(1, 0, 0)));
            third->setFillStyle(third->fillStyle()->styleWithFirstSwatchColor(VTColor::srgb(0, 0, 1)));
        });
        settle();
    }
    // Runs even when a test stops at a failed assertion, for instance while the toggle test has
    // the filter at 0.
    void TearDown() override { SelectionBinHelper::selectionFilterPreference()->setIntegerValue(StyleType::Fill); }

    GraphicList selected() const { return view->selection()->selectedGraphics(); }
    static SelectionPalette *selectionPalette(QWidget &content)
    {
        // The palette can be the widget itself or sit somewhere inside it, so both are tried; the
        // result is null if neither holds.
        auto *own = qobject_cast<SelectionPalette *>(&content);
        return own ? own : content.findChild<SelectionPalette *>();
    }
    /// The bin views, in order, once the palette has caught up.
    static std::vector<BinView *> binsOf(QWidget &palette)
    {
        settle();
        SelectionPalette *selection = selectionPalette(palette);
        // Without a palette the list is empty, so a caller's size check fails instead of a null
        // pointer being followed.
        return selection ? selection->binGrid()->binViews() : std::vector<BinView *>();
    }
    static const GraphicList &members(BinView *bin) { return bin->bin()->graphics(); }
    // Compares pointers, not looks, and gives null if no bin holds the graphic.
    static BinView *binHolding(const std::vector<BinView *> &bins, const GraphicPtr &graphic)
    {
        for (BinView *bin : bins)
            if (std::find(members(bin).begin(), members(bin).end(), graphic) != members(bin).end())
                return bin;
        return nullptr;
    }

    GraphicPtr third;
};

TEST_F(SelectionPaletteTest, ClicksOnBinsSelectTheirGraphics)
{
    const std::unique_ptr<QWidget> palette = this->palette(PaletteType::selection, DisplayMode::full);
    // These raw pointers are clicked throughout the test, which works only while selection changes
    // keep the same views; the comparison after the first click checks that.
    const std::vector<BinView *> bins = binsOf(*palette);
    ASSERT_EQ(bins.size(), 3u) << "three fills, three bins";
    for (BinView *bin : bins)
        EXPECT_EQ(bin->bin()->countLabel(), QStringLiteral("0/1"));
    BinView *wideBin = binHolding(bins, wide);
    BinView *narrowBin = binHolding(bins, narrow);
    BinView *thirdBin = binHolding(bins, third);
    ASSERT_TRUE(wideBin && narrowBin && thirdBin);

    QTest::mouseClick(narrowBin, Qt::LeftButton);
    settle();
    EXPECT_EQ(selected(), GraphicList({narrow}));
    EXPECT_EQ(narrowBin->bin()->countLabel(), QStringLiteral("1/1")) << "the same bin, recounted";
    EXPECT_EQ(binsOf(*palette), bins) << "a selection change keeps the bins";
    EXPECT_EQ(controller->window()->focusWidget(), view) << "the canvas has the keyboard again";

    // Ctrl-click on a wholly selected bin takes its graphics out, never selects it alone.
    QTest::mouseClick(narrowBin, Qt::LeftButton, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(selected().empty());
    // From an empty selection each Ctrl-click adds the one graphic of its bin, which makes two.
    QTest::mouseClick(wideBin, Qt::LeftButton, Qt::ControlModifier);
    QTest::mouseClick(thirdBin, Qt::LeftButton, Qt::ControlModifier);
    settle();
    EXPECT_EQ(selected().size(), 2u);

    // Shift-click runs from the earliest bin holding a selected graphic to the clicked one.
    QTest::mouseClick(bins.front(), Qt::LeftButton);
    settle();
    QTest::mouseClick(bins.back(), Qt::LeftButton, Qt::ShiftModifier);
    settle();
    EXPECT_EQ(selected().size(), 3u);

    // A click beside the bins clears the selection.
    auto *grid = palette->findChild<BinGrid *>();
    ASSERT_TRUE(grid);
    // The added height leaves empty grid below the bins, so a point two pixels in from the bottom
    // right corner hits no bin.
    grid->resize(grid->width(), grid->height() + 100);
    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(grid->width() - 2, grid->height() - 2));
    settle();
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(binsOf(*palette).size(), 3u);
    if (const QByteArray folder = qgetenv("VT_SCREENSHOT_DIR"); !folder.isEmpty())
        palette->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/selection-palette.png"));
}

TEST_F(SelectionPaletteTest, KindTogglesChooseWhatTellsBinsApart)
{
    const std::unique_ptr<QWidget> palette = this->palette(PaletteType::selection, DisplayMode::full);
    SelectionPalette *selection = selectionPalette(*palette);
    ASSERT_TRUE(selection);
    const std::vector<BorderlessToggle *> &toggles = selection->kindToggles();
    ASSERT_EQ(toggles.size(), 9u);
    // Toggles are picked by position, and the tooltips confirm that 0 is fill and 3 is shadow.
    BorderlessToggle *fill = toggles[0];
    BorderlessToggle *shadow = toggles[3];
    EXPECT_EQ(fill->toolTip(), QStringLiteral("Differentiate by fill style"));
    EXPECT_EQ(shadow->toolTip(), QStringLiteral("Differentiate by shadow style"));
    EXPECT_TRUE(fill->isChecked());
    EXPECT_FALSE(shadow->isChecked());
    EXPECT_NE(fill->ink(), shadow->ink()) << "the chosen kinds show in the accent colour";

    // Fill off: the three rectangles look alike.
    QTest::mouseClick(fill, Qt::LeftButton, {}, QPoint(1, 1));
    settle();
    EXPECT_FALSE(fill->isChecked());
    // Fill was the only kind switched on, so the filter drops to 0 and the three graphics share
    // one bin, labelled 0/3.
    EXPECT_EQ(SelectionBinHelper::selectionFilterPreference()->integerValue(), 0);
    // The bins are fetched anew after each toggle, since a changed filter groups the graphics
    // differently.
    ASSERT_EQ(binsOf(*palette).size(), 1u);
    EXPECT_EQ(binsOf(*palette).front()->bin()->countLabel(), QStringLiteral("0/3"));
    QTest::mouseClick(fill, Qt::LeftButton);
    settle();
    EXPECT_TRUE(fill->isChecked());
    EXPECT_EQ(binsOf(*palette).size(), 3u);
}

TEST_F(SelectionPaletteTest, EveryDisplayModeShowsTheSamePalette)
{
    // Selected before any palette exists, so each one must read the current selection when built,
    // not just hear of later changes.
    select({wide});
    for (DisplayMode mode : {DisplayMode::full, DisplayMode::medium, DisplayMode::ruler, DisplayMode::smart, DisplayMode::hud}) {
        const std::unique_ptr<QWidget> palette = this->palette(PaletteType::selection, mode);
        SelectionPalette *selection = selectionPalette(*palette);
        ASSERT_TRUE(selection) << qPrintable(DisplayModes::rawValue(mode));
        EXPECT_EQ(selection->kindToggles().size(), 9u);
        const std::vector<BinView *> bins = binsOf(*palette);
        ASSERT_EQ(bins.size(), 3u) << qPrintable(DisplayModes::rawValue(mode));
        EXPECT_EQ(binHolding(bins, wide)->bin()->countLabel(), QStringLiteral("1/1"));
    }
    // A narrow palette has one column; each further 69 points of width add one.
    EXPECT_EQ(BinGrid::columnsFor(66), 1);
    // One point short of the second column, which starts at 135 (66 + 69); the third starts at 204
    // (135 + 69).
    EXPECT_EQ(BinGrid::columnsFor(134), 1);
    EXPECT_EQ(BinGrid::columnsFor(135), 2);
    EXPECT_EQ(BinGrid::columnsFor(204), 3);
}

} // namespace
