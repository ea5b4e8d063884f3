// The colour palette and its view model in a document window: which colour the selection is
// about, what each kind of selection shows, the quick buttons, the mode picker and the picker
// (one undo step per pick that puts the saved document back exactly), turning colours off and
// on, artboards, and a read-only document.

#include "support/InspectorWindowFixture.h"

#include <VantaTavlo/Shell/InspectorsMenu.h>

#include <TavloUI/ColorPicker/ColorEnvironment.h>
#include <TavloUI/ColorPicker/ColorPicker.h>
#include <TavloUI/ColorPicker/ColorSwatchesPopover.h>
#include <TavloUI/Inspectors/Color/ColorPalette.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/PaletteControls/PalettePickers.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>

namespace {

using Colors = MultipleValues<VTColor>;

class ColorPaletteTest : public InspectorWindowFixture
{
protected:
    void SetUp() override
    {
        InspectorWindowFixture::SetUp();
        colors = window->selectionColorViewModel.get();
        VFWithoutUndo(undo(), [&] {
            line = LineGraphic::make({QPointF(10, 300), QPointF(110, 300)});
            canvas->addGraphic(line, canvas->layerAtIndex(0));
        });
    }
    void fillWith(const GraphicPtr &graphic, const VTColor &color, VTFillType type = VTFillType::Solid)
    {
        VFWithoutUndo(undo(), [&] {
            auto fill = graphic->fillStyle()->styleWithDraws(true)->styleWithFillType(type);
            graphic->setFillStyle(type == VTFillType::Squiggle ? fill->styleWithFirstSwatchColor(color) : fill->styleWithColor(color));
        });
    }
    std::unique_ptr<QWidget> palette(DisplayMode mode) const { return InspectorWindowFixture::palette(PaletteType::color, mode); }

    std::shared_ptr<ColorInspectorViewModel> colors;
    GraphicPtr line;
};

TEST_F(ColorPaletteTest, TheSelectionSaysWhichColourItIsAbout)
{
    struct Case
    {
        const char *what;
        std::function<GraphicList()> selected;
        ColorDisplaySetting setting;
    };
    const Case cases[] = {
        {"a line", [&] { return GraphicList {line}; }, ColorDisplaySetting::stroke},
        {"nothing", [] { return GraphicList(); }, ColorDisplaySetting::stroke},
        {"a shape among lines", [&] { return GraphicList {line, wide}; }, ColorDisplaySetting::fill},
        {"a shape", [&] { return GraphicList {wide}; }, ColorDisplaySetting::fill},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        select(c.selected());
        EXPECT_EQ(colors->colorDisplaySettingFromSelection(), c.setting);
    }
}

TEST_F(ColorPaletteTest, EachSelectionShowsItsColours)
{
    const VTColor red = VTColor::srgb(1, 0, 0, 1), blue = VTColor::srgb(0, 0, 1, 1), green = VTColor::srgb(0, 1, 0, 1);
    fillWith(wide, red);
    fillWith(narrow, blue);
    select({wide, narrow});
    ASSERT_EQ(colors->displayMode(), ColorDisplaySetting::fill);
    EXPECT_EQ(colors->color(), Colors::multiple(Colors::Set {red, blue}));
    ASSERT_TRUE(colors->displayColor().isOne());
    EXPECT_TRUE(*colors->displayColor().singleValue() == red || *colors->displayColor().singleValue() == blue);
    EXPECT_TRUE(colors->colorFor(ColorDisplaySetting::fill).isMultiple());

    // A squiggle shows its pattern colour; several colours written at once change nothing.
    fillWith(wide, green, VTFillType::Squiggle);
    select({wide});
    EXPECT_EQ(colors->displayColor(), Colors::one(green));
    EXPECT_EQ(colors->color(), Colors::one(green));
    const PlistDictionary before = savedCanvas();
    colors->setColor(Colors::multiple(Colors::Set {red, blue}));
    EXPECT_EQ(savedCanvas(), before);

    // A fill that does not draw shows no colour; a pick turns it on, as one undo step.
    VFWithoutUndo(undo(), [&] { narrow->setFillStyle(narrow->fillStyle()->styleWithDraws(false)); });
    select({narrow});
    EXPECT_TRUE(colors->displayColor().isNone());
    EXPECT_TRUE(colors->color().isNone());
    const PlistDictionary off = savedCanvas();
    colors->setColor(Colors::one(red));
    EXPECT_TRUE(narrow->fillStyle()->draws());
    EXPECT_EQ(narrow->fillStyle()->color(), red);
    undo()->undo();
    EXPECT_EQ(savedCanvas(), off);
    EXPECT_FALSE(undo()->canUndo());

    // Strokes in the stroke mode; a line's too.
    colors->setDisplayMode(ColorDisplaySetting::stroke);
    select({line});
    colors->setColor(Colors::one(blue));
    EXPECT_EQ(line->strokeStyle()->color(), blue);
    colors->setDisplayMode(ColorDisplaySetting::fill);

    // A shape on an artboard is neither shown nor written by a pick, but turned off and on.
    VFWithoutUndo(undo(), [&] { canvas->layerAtIndex(0)->setIsArtboardLayer(true); });
    fillWith(wide, red);
    select({wide});
    EXPECT_TRUE(colors->color().isNone());
    colors->setColor(Colors::one(blue));
    EXPECT_EQ(wide->fillStyle()->color(), red);
    colors->turnOffColor();
    EXPECT_FALSE(wide->fillStyle()->draws());
    colors->forceDisplay(green);
    EXPECT_TRUE(wide->fillStyle()->draws());
    EXPECT_EQ(wide->fillStyle()->color(), green);
}

TEST_F(ColorPaletteTest, QuickButtonsModesAndThePickerEditTheSelection)
{
    select({wide, narrow});
    auto content = palette(DisplayMode::full);
    ASSERT_TRUE(qobject_cast<ColorPalette *>(content.get())) << "Window > Inspectors > Color shows the colour palette";
    const PlistDictionary before = savedCanvas();

    content->findChild<QToolButton *>(QStringLiteral("colorBlackButton"))->click();
    settle();
    for (const GraphicPtr &g : {wide, narrow})
        EXPECT_EQ(g->fillStyle()->color(), VTColor::srgb(0, 0, 0, 1));
    undo()->undo();
    settle();
    EXPECT_EQ(savedCanvas(), before);
    EXPECT_FALSE(undo()->canUndo()) << "one pick over two shapes is one step";

    content->findChild<QToolButton *>(QStringLiteral("colorClearButton"))->click();
    settle();
    EXPECT_FALSE(wide->fillStyle()->draws());
    EXPECT_FALSE(narrow->fillStyle()->draws());
    undo()->undo();
    settle();

    // The stroke segment: the white button recolours the strokes, the picker offers the
    // stroke list.
    auto *modes = content->findChild<MultiValueSegmentedControl<ColorDisplaySetting> *>(QStringLiteral("colorPaletteModePicker"));
    ASSERT_TRUE(modes);
    modes->buttons()[1]->click();
    settle();
    EXPECT_EQ(colors->displayMode(), ColorDisplaySetting::stroke);
    auto *picker = content->findChild<ColorPicker *>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(ColorEnvironment::customColorList(picker), StyleType::Stroke);
    content->findChild<QToolButton *>(QStringLiteral("colorWhiteButton"))->click();
    settle();
    EXPECT_EQ(wide->strokeStyle()->color(), VTColor::srgb(1, 1, 1, 1));
    EXPECT_TRUE(wide->fillStyle()->draws()) << "the fill is left alone";
    colors->setDisplayMode(ColorDisplaySetting::fill);

    content->grab().save(QStringLiteral("color-palette.png"));
    const QPalette original = QApplication::palette();
    QApplication::setPalette(PaletteColors::darkPalette());
    palette(DisplayMode::full)->grab().save(QStringLiteral("color-palette-dark.png"));
    QApplication::setPalette(original);
}

TEST_F(ColorPaletteTest, AReadOnlyDocumentAndLockedShapesKeepTheirColours)
{
    select({wide});
    VFWithoutUndo(undo(), [&] { wide->setIsLocked(true); });
    colors->updatePalette();
    const PlistDictionary before = savedCanvas();
    colors->setColor(Colors::one(VTColor::srgb(1, 0, 0, 1)));
    colors->turnOffColor();
    EXPECT_EQ(savedCanvas(), before);
    VFWithoutUndo(undo(), [&] { wide->setIsLocked(false); });

    window->setReadOnly(true);
    colors->updatePalette();
    EXPECT_TRUE(colors->disabled());
    auto content = palette(DisplayMode::full);
    EXPECT_FALSE(content->findChild<QWidget *>(QStringLiteral("colorQuickShotButtons"))->isEnabled());
    const PlistDictionary shown = savedCanvas();
    colors->setColor(Colors::one(VTColor::srgb(1, 0, 0, 1)));
    colors->forceDisplay(VTColor::srgb(1, 0, 0, 1));
    EXPECT_EQ(savedCanvas(), shown);
    window->setReadOnly(false);
}

TEST_F(ColorPaletteTest, InTheHudThePaletteIsTheSwatchesOfTheSelectionsColour)
{
    select({line});
    auto content = palette(DisplayMode::hud);
    auto *swatches = content->findChild<ColorSwatchesPopoverContent *>();
    ASSERT_TRUE(swatches);
    EXPECT_FALSE(content->findChild<ColorPicker *>());
    const PlistDictionary before = savedCanvas();
    swatches->applySampledColor(VTColor::srgb(0, 0.5, 1, 1));
    settle();
    EXPECT_EQ(line->strokeStyle()->color(), VTColor::srgb(0, 0.5, 1, 1)) << "a line is about its stroke";
    EXPECT_EQ(colors->displayMode(), ColorDisplaySetting::fill) << "the palette's own mode is left alone";
    undo()->undo();
    EXPECT_EQ(savedCanvas(), before);
}

TEST_F(ColorPaletteTest, OpeningTheColourPaletteShowsItInTheRightSidebar)
{
    select({wide});
    InspectorsMenu::openPalette(*controller, PaletteType::color);
    settle();
    bool shown = false;
    for (ColorPalette *candidate : controller->window()->findChildren<ColorPalette *>())
        shown = shown || candidate->isVisible();
    EXPECT_TRUE(shown);
}

} // namespace
