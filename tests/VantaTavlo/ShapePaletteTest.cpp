// The shape palette in a document window as a person uses it: the picker's categories and the
// shape a click gives the selection (one undo step), the name label, combining and taking
// apart shapes, the corner radius, the connections toggle and the magnets, and the palette in
// each display mode.

#include "common/TestPictures.h"
#include "support/InspectorWindowFixture.h"

#include <TavloUI/Inspectors/Shape/ShapePalette.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/PaletteCheckBox.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/PaletteChrome/PaletteColumnSelection.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/VTMagnetSet.h>
#include <TavloShapes/Graphics/VTMagneticGraphic.h>
#include <TavloShapes/Shapes/AdjustableShapes.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

namespace {

// Adds the window's shape view model to the inspector fixture. The tests change shapes either
// through that model or through the widgets of a palette, then read the result back from the
// graphics, so a model change and a click are judged by the same outcome.
class ShapePaletteTest : public InspectorWindowFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the next line already reads the window.
        InspectorWindowFixture::SetUp();
        shapes = window->shapeViewModel.get();
    }
    // This one-argument version hides the base function of the same name, so the base has to be
    // called with its class name. The caller owns the widget returned: children found in it are
    // gone once it is destroyed.
    std::unique_ptr<QWidget> palette(DisplayMode mode) const { return InspectorWindowFixture::palette(PaletteType::shape, mode); }
    // Gives an empty string for a graphic of another class or one without a shape, so a comparison
    // with a real shape name fails instead of crashing.
    static QString shapeOf(const GraphicPtr &graphic)
    {
        const auto *shaped = dynamic_cast<const ShapedGraphic *>(graphic.get());
        return shaped && shaped->shape() ? shaped->shape()->shapeName() : QString();
    }

    // Shared with the window, so a picker built on it in a test edits the window's own selection.
    std::shared_ptr<ShapeViewModel> shapes;
};

// Clicks a cell of the picker for two selected graphics, then checks the shapes, the mark, the
// bounds and the undo step. The second part sets an arrow through the model, without the picker,
// to check how its head is fitted to a small graphic.
TEST_F(ShapePaletteTest, ThePickerGivesTheSelectionAShapeInOneUndoStep)
{
    ASSERT_FALSE(shapes->commonShapes().empty());
    ASSERT_FALSE(shapes->adjustableShapes().empty());
    select({wide, narrow});
    // Taken before the click, as the state that a single undo has to bring back.
    const PlistDictionary before = savedCanvas();
    ShapePicker picker(shapes);
    picker.show();
    settle();
    ASSERT_EQ(picker.markedCells().size(), 1u) << "both are rectangles: that cell is marked";
    // The second common shape is used as the new one. With fewer than two shapes this is null, and
    // the assertion below stops the test before the name is read.
    const ShapePtr other = shapes->commonShapes().size() > 1 ? shapes->commonShapes()[1] : nullptr;
    ASSERT_TRUE(other);
    QToolButton *cell = picker.cell(ShapeCategory::common, other->shapeName());
    ASSERT_TRUE(cell);
    cell->click();
    settle();
    EXPECT_EQ(shapeOf(wide), other->shapeName());
    EXPECT_EQ(shapeOf(narrow), other->shapeName());
    EXPECT_EQ(wide->geometricBounds(), QRectF(100, 100, 200, 100)) << "the graphic keeps its place and size";
    // Still exactly one marked cell, and it is the clicked one: the mark moved and no second one
    // was added.
    ASSERT_EQ(picker.markedCells().size(), 1u);
    EXPECT_EQ(picker.markedCells().front(), cell);
    // Undo is called once for two changed graphics. If each graphic had its own step, one of them
    // would keep the new shape and the saved canvas would differ.
    undo()->undo();
    EXPECT_EQ(savedCanvas(), before);

    // An arrow's head is at most a third of the width, and no longer than the graphic is high.
    ShapePtr arrow;
    // The loop does not stop at a match, so the last adjustable arrow in the list is taken.
    for (const ShapePtr &shape : shapes->allShapes())
        if (dynamic_cast<const VTAdjustableArrowShape *>(shape.get()))
            arrow = shape;
    ASSERT_TRUE(arrow);
    select({narrow});
    shapes->flattened()->shape().setWrappedValue(MultipleValues<InspectedShape>::one({arrow}));
    // The width is read from the shape the graphic now holds, not from the arrow that was handed
    // in, since the fitted value is what counts.
    const auto *given = dynamic_cast<const VTAdjustableArrowShape *>(dynamic_cast<ShapedGraphic *>(narrow.get())->shape().get());
    ASSERT_TRUE(given);
    // The arrow width is a fraction of the graphic's width. A third of 50 is taken as 16.665 and
    // rounded up to 17, so the stored fraction is 17 / 50 = 0.34.
    EXPECT_DOUBLE_EQ(given->arrowWidth() * 50, 17) << "50 wide: ceil(16.665)";
}

// Checks the label text for the three kinds of selection value, then keeps one palette open while
// the selection changes, so the button checks also show that an existing palette follows the
// selection.
TEST_F(ShapePaletteTest, NameLabelAndCombineButtonsFollowTheSelection)
{
    // A null label means that the expected text is the readable description of the shape and not a
    // fixed phrase.
    struct Case
    {
        const char *what;
        MultipleValues<InspectedShape> shape;
        const char *label;
    };
    const ShapePtr rectangle = Shape::shapeWithShapeName(QStringLiteral("Rectangle"));
    const Case cases[] = {
        {"none", MultipleValues<InspectedShape>::none(), "no shapes selected"},
        {"mixed", MultipleValues<InspectedShape>::multiple(), "mixed selection"},
        {"one", MultipleValues<InspectedShape>::one({rectangle}), nullptr},
    };
    for (const Case &c : cases) {
        const QString text = shapeNameLabelText(c.shape);
        if (c.label)
            EXPECT_EQ(text, QString::fromLatin1(c.label)) << c.what;
        else
            EXPECT_EQ(text, Shape::shortHumanReadableDescriptionForShapeName(QStringLiteral("Rectangle")));
    }

    // Moved outside the undo history, so that the set-up adds no undo step of its own.
    VFWithoutUndo(undo(), [&] { narrow->moveBy(QPointF(-260, 0)); }); // overlapping the wide one
    select({wide, narrow});
    auto content = palette(DisplayMode::full);
    auto *unite = content->findChild<QToolButton *>(QStringLiteral("shape.UniteTemplate"));
    auto *uncombine = content->findChild<QToolButton *>(QStringLiteral("shape.UncombineTemplate"));
    ASSERT_TRUE(unite && uncombine);
    // Two rectangles can be united, but neither can be taken apart.
    EXPECT_TRUE(unite->isEnabled());
    EXPECT_FALSE(uncombine->isEnabled());
    select({wide});
    EXPECT_FALSE(unite->isEnabled()) << "one shape cannot be united";

    // Two apart shapes united make one shape of two outlines, which uncombines again.
    VFWithoutUndo(undo(), [&] { narrow->moveBy(QPointF(260, 0)); });
    // The two moves cancel out (-260 + 260 = 0), so the narrow graphic is back in its first place
    // and clear of the wide one.
    select({wide, narrow});
    unite->click();
    settle();
    // Stops here unless uniting left a single graphic, because the next line takes the front one
    // as the result.
    ASSERT_EQ(canvas->allGraphics().size(), 1u);
    // Selected explicitly, so the label and the button below do not depend on what uniting leaves
    // selected.
    select({canvas->allGraphics().front()});
    EXPECT_EQ(content->findChild<QLabel *>(QStringLiteral("shapeName"))->text(), QStringLiteral("custom shape"));
    EXPECT_TRUE(uncombine->isEnabled());
    uncombine->click();
    settle();
    EXPECT_EQ(canvas->allGraphics().size(), 2u);
}

// Goes through the corner radius, the magnet menu, the magnets per side and the connections box
// with one palette and one selection of two graphics. The order matters: magnets are chosen while
// connections are still allowed, as turning them off disables the magnet picker.
TEST_F(ShapePaletteTest, CornerRadiusConnectionsAndMagnets)
{
    select({wide, narrow});
    auto content = palette(DisplayMode::full);
    type(*content, "shapeCornerRadiusField", QStringLiteral("12 pt"));
    EXPECT_EQ(wide->strokeStyle()->cornerRadius(), 12);
    EXPECT_EQ(narrow->strokeStyle()->cornerRadius(), 12);
    // Written straight to the model, past the field. The radius stays at 12, so the value is
    // dropped and not raised to 0.
    shapes->flattened()->radius().setWrappedValue(MultipleValues<double>::one(-3));
    EXPECT_EQ(wide->strokeStyle()->cornerRadius(), 12) << "a negative radius is refused";

    auto *magnets = content->findChild<MultipleValuesPickerExtended<int, bool> *>(QStringLiteral("shapeMagnets"));
    ASSERT_TRUE(magnets);
    EXPECT_TRUE(magnets->isEnabled());
    QAction *cardinal = nullptr;
    // Only the end of the title is compared, which leaves room for something in front of the name
    // in the item's text.
    for (QAction *item : magnets->popUpMenu()->actions())
        if (item->text().endsWith(VTMagnetSet(1).name()))
            cardinal = item;
    ASSERT_TRUE(cardinal);
    cardinal->trigger();
    settle();
    // The tag stored in each graphic is the number its magnet set was made with, here 1.
    EXPECT_EQ(dynamic_cast<VTMagneticGraphic *>(wide.get())->magnetTag(), 1);
    EXPECT_EQ(dynamic_cast<VTMagneticGraphic *>(narrow.get())->magnetTag(), 1);

    // The return value says whether the number was accepted. 4 is accepted and becomes the
    // default; 25 lies above the limit of 20, so it returns false and the default stays 4.
    EXPECT_TRUE(shapes->magnetModel()->assignMagnetsPerSide(4));
    EXPECT_EQ(MagnetViewModel::defaultNumberOfMagnets(), 4);
    EXPECT_FALSE(shapes->magnetModel()->assignMagnetsPerSide(25)) << "0 to 20 per side";
    EXPECT_EQ(MagnetViewModel::defaultNumberOfMagnets(), 4);

    auto *connections = content->findChild<PaletteCheckBox *>(QStringLiteral("shapeAllowConnections"));
    ASSERT_TRUE(connections);
    EXPECT_EQ(connections->checkState(), Qt::Checked);
    connections->click();
    settle();
    EXPECT_FALSE(dynamic_cast<VTMagneticGraphic *>(wide.get())->allowConnections());
    // Looked up again, so the check does not depend on the earlier widget having survived the
    // toggle.
    magnets = content->findChild<MultipleValuesPickerExtended<int, bool> *>(QStringLiteral("shapeMagnets"));
    ASSERT_TRUE(magnets);
    EXPECT_FALSE(magnets->isEnabled()) << "no magnets for graphics that refuse lines";
}

// Follows one flag of the group, whether lines connect to the group only, through choices in the
// magnet menu and back through undo. Afterwards a shape that refuses lines joins the selection to
// empty the menu.
TEST_F(ShapePaletteTest, GroupsTakeLinesAsAWholeOrThroughTheirMembersFromTheMagnetPicker)
{
    std::shared_ptr<Group> group;
    // The group is added outside the undo history, so the two undos later on meet only the choices
    // made in the picker.
    VFWithoutUndo(undo(), [&] {
        group = std::make_shared<Group>(
            GraphicList {ShapedGraphic::make(QRectF(500, 300, 40, 40)), ShapedGraphic::make(QRectF(560, 300, 40, 40))});
        canvas->addGraphic(group, canvas->layerAtIndex(0));
    });
    ASSERT_FALSE(group->onlyConnectToTheGroup());
    select({group});
    auto content = palette(DisplayMode::full);
    // Finds the widget anew at each call and reads the content variable by reference. It therefore
    // still works after a choice changes the palette and after the variable is given a new palette
    // below.
    const auto picker = [&] {
        return content->findChild<MultipleValuesPickerExtended<int, bool> *>(QStringLiteral("shapeMagnets"));
    };
    // Separators are left out, so neighbours in this list are neighbouring choices even where a
    // line is drawn between them.
    const auto titles = [&] {
        QStringList shown;
        for (QAction *item : picker()->popUpMenu()->actions())
            if (!item->isSeparator())
                shown << item->text();
        return shown;
    };
    // Returns as soon as an item has been triggered, because the remaining actions may no longer
    // exist once the choice has settled. False means that no title matched, which sets a missing
    // item apart from one without effect.
    const auto choose = [&](const QString &title) {
        for (QAction *item : picker()->popUpMenu()->actions())
            if (item->text().endsWith(title)) {
                item->trigger();
                settle();
                return true;
            }
        return false;
    };
    ASSERT_TRUE(picker());
    EXPECT_TRUE(picker()->isEnabled()) << "a group takes lines";
    const QStringList shown = titles();
    // An exact match is needed here and gives -1 when the title is absent. The two assertions keep
    // the index of the following item within the list.
    const qsizetype none = shown.indexOf(VTMagnetSet(0).name());
    ASSERT_GE(none, 0) << shown.join(QLatin1Char('|')).toStdString();
    ASSERT_LT(none + 1, shown.size());
    EXPECT_TRUE(shown[none + 1].endsWith(QStringLiteral("Connect to Group Members")));
    EXPECT_FALSE(std::any_of(shown.begin(), shown.end(), [](const QString &t) { return t.contains(QStringLiteral("Mixed")); }))
        << "no mixed-state item while only groups are edited";
    EXPECT_TRUE(shown.contains(VTMagnetSet(4).name()));

    // A magnet set makes lines glue to the group as a whole; the members' item turns that off.
    const PlistDictionary before = savedCanvas();
    ASSERT_TRUE(choose(VTMagnetSet(0).name()));
    EXPECT_TRUE(group->onlyConnectToTheGroup());
    ASSERT_TRUE(picker());
    ASSERT_TRUE(choose(QStringLiteral("Connect to Group Members")));
    EXPECT_FALSE(group->onlyConnectToTheGroup());
    ASSERT_TRUE(undo()->canUndo());
    // The first undo takes back only the members' item, so the flag is set again. The second takes
    // back the magnet set and restores the saved canvas.
    undo()->undo();
    settle();
    EXPECT_TRUE(group->onlyConnectToTheGroup()) << "each choice is its own undo step";
    undo()->undo();
    settle();
    EXPECT_EQ(savedCanvas(), before);

    // A group with a shape that refuses lines: mixed, so no magnets at all.
    VFWithoutUndo(undo(), [&] { dynamic_cast<VTMagneticGraphic *>(wide.get())->setAllowConnections(false); });
    select({group, wide});
    // Replaces the old palette, and the helpers above look into the new one from here on.
    content = palette(DisplayMode::full);
    ASSERT_TRUE(picker());
    EXPECT_FALSE(picker()->isEnabled());
    EXPECT_FALSE(titles().contains(VTMagnetSet(0).name())) << "an empty menu";
}

// The tint is read right after each change of the column selection, with no settling in between,
// so the button has to react to the change itself.
TEST_F(ShapePaletteTest, TheRulerButtonReadsInTheTextColourOnlyWhileItsPaletteIsTheColumnSelection)
{
    select({wide});
    auto ruler = palette(DisplayMode::ruler);
    auto *button = ruler->findChild<PalettePopoverButton *>(QStringLiteral("rulerPaletteButton"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->tintColor(), PaletteColors::disabledTextColor());
    window->columnSelection.get()->setSelection(PaletteType::shape);
    // Names the base class to get the widget's colour palette, whatever the button's own class may
    // call by that name.
    EXPECT_EQ(button->tintColor(), PaletteColors::label(button->QWidget::palette()));
    window->columnSelection.get()->setSelection(PaletteType::fill);
    EXPECT_EQ(button->tintColor(), PaletteColors::disabledTextColor());
}

// After the layouts, checks the pictures drawn from shapes: previews in light and dark, their fill
// and shadow, the HUD picture, and finally the button that opens the picker.
TEST_F(ShapePaletteTest, EachDisplayModeShowsItsLayout)
{
    select({wide});
    expectModeLayouts(
        PaletteType::shape,
        {
            {DisplayMode::full, "shapeMagnets", "shapePicker"},
            {DisplayMode::medium, "shapeButton", "shapeMagnets"},
            {DisplayMode::hud, "shapePicker", "shapeButton"},
            {DisplayMode::ruler, "rulerPaletteButton", "shapeButton"},
            {DisplayMode::smart, "smartPaletteShapeButton", "shapeMagnets"},
        },
        QStringLiteral("shape-palette"), [](QWidget &content) { ASSERT_TRUE(qobject_cast<ShapePalette *>(&content)); });
    // A failed assertion in the helper or in its lambda leaves only that function, so the test has
    // to stop itself.
    if (HasFatalFailure())
        return;
    // Previews follow a change between light and dark, also on a shape button already shown.
    const ShapePtr rectangle = Shape::shapeWithShapeName(QStringLiteral("Rectangle"));
    // Taken before the colours change. The same call with the same arguments is made again under
    // the dark palette, so a difference can come only from the appearance.
    const QImage light = shapes->largePreview(*rectangle, false);
    auto shown = palette(DisplayMode::medium);
    auto *shownButton = shown->findChild<ShapeButton *>();
    ASSERT_TRUE(shownButton);
    const QImage shownLight = shownButton->icon().pixmap(QSize(60, 60)).toImage();
    // The palette belongs to the whole application and has to be put back, or later tests would
    // draw in dark colours. No assertion that ends the test stands between the change and the
    // restoring.
    const QPalette original = QApplication::palette();
    QApplication::setPalette(PaletteColors::darkPalette());
    settle();
    const QImage dark = shapes->largePreview(*rectangle, false);
    EXPECT_NE(shownButton->icon().pixmap(QSize(60, 60)).toImage(), shownLight) << "the shown button redrew";
    TestPictures::save(palette(DisplayMode::full)->grab(), QStringLiteral("shape-palette-full-dark.png"));
    QApplication::setPalette(original);
    settle();
    EXPECT_NE(light, dark) << "the outline is drawn in the text colour of the appearance";
    // Back in the first palette, the button has to show the very picture it had before.
    EXPECT_EQ(shownButton->icon().pixmap(QSize(60, 60)).toImage(), shownLight);
    // The preview is drawn by a shape graphic: its fill inside, a soft shadow below its outline.
    const QImage large = shapes->largePreview(*rectangle, false);
    // Pixels are addressed in device pixels, so a point is multiplied by the ratio: 16 becomes
    // pixel 32 at a ratio of 2.
    const qreal ratio = large.devicePixelRatio();
    EXPECT_GT(qAlpha(large.pixel(int(16 * ratio), int(16 * ratio))), 0) << "filled";
    // The last row of the image is height - 1. Any alpha above 0 there shows that something is
    // drawn under the shape.
    EXPECT_GT(qAlpha(large.pixel(int(16 * ratio), large.height() - 1)), 0) << "the shadow below the bottom edge";

    // The selection HUD's picture: the shape, or a picture for mixed shapes and for none.
    const QImage one = shapes->hudPreview();
    // Giving one graphic a circle makes the two selected shapes differ, which is what the mixed
    // picture needs.
    VFWithoutUndo(undo(), [&] {
        std::dynamic_pointer_cast<ShapedGraphic>(narrow)->setShape(Shape::shapeWithShapeName(QStringLiteral("Circle")));
    });
    select({wide, narrow});
    const QImage mixed = shapes->hudPreview();
    select({});
    const QImage none = shapes->hudPreview();
    for (const QImage *image : {&one, &mixed, &none})
        EXPECT_FALSE(image->isNull());
    EXPECT_NE(one, mixed);
    EXPECT_NE(mixed, none);
    select({wide});

    // The shape button opens the picker, and stays down while it is open.
    auto medium = palette(DisplayMode::medium);
    auto *button = medium->findChild<ShapeButton *>();
    ASSERT_TRUE(button);
    button->click();
    settle();
    ASSERT_TRUE(button->picker());
    // An ordinary click lets the button come up again, so being down here comes from the open
    // picker.
    EXPECT_TRUE(button->isDown());
    TestPictures::save(button->picker()->window()->grab(), QStringLiteral("shape-picker.png"));
    // Closes the window around the picker. The button is checked only after the events have
    // settled.
    button->picker()->window()->close();
    settle();
    EXPECT_FALSE(button->isDown());
}

} // namespace
