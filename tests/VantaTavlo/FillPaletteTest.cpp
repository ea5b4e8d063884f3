// The fill palette in a document window as a person uses it: what the view model gathers for
// each kind of selection, choosing a fill type, colours and a gradient (one undo step each
// that puts the saved document back exactly), the gradient commands and the gradient editor's
// drags, refused input, locks and read-only documents, the canvas background, and the palette
// in each display mode and fill type, light and dark (screenshots in the build folder).

#include "common/TestPictures.h"
#include "support/InspectorWindowFixture.h"

#include <VantaTavlo/Shell/InspectorsMenu.h>

#include <TavloUI/ColorPicker/ColorEnvironment.h>
#include <TavloUI/ColorPicker/ColorWell.h>
#include <TavloUI/Inspectors/Fill/FillControls.h>
#include <TavloUI/Inspectors/Fill/FillPalette.h>
#include <TavloUI/Inspectors/Fill/GradientColorPicker.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/PaletteControls/PaletteTextField.h>
#include <TavloUI/PaletteControls/TextFieldWithSteppers.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Model/ReadOnlyRule.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Styles/CanvasAppearanceSettings.h>
#include <TavloShapes/Styles/FillStyleElement.h>

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <cmath>
#include <limits>

namespace {

using Stops = MultipleValues<FillColorStops>;

// Shared ground for the fill tests. Shapes are prepared outside the undo history, so the undo
// checks that follow count just the edit under test. Expected results are mostly read from the
// shapes' fill styles, and `savedCanvas()` snapshots compare the whole saved canvas, which also
// catches a change nobody looked for.
class FillPaletteTest : public InspectorWindowFixture
{
protected:
    // The base set-up has to run first, because `window` is read right after it to fetch the view
    // model.
    void SetUp() override
    {
        InspectorWindowFixture::SetUp();
        fill = window->fillStyleViewModel.get();
    }
    // Hides the base's two-argument `palette`, so the base has to be named in the call. The caller
    // owns the returned widget, and pointers found inside it with `findChild` are good just as
    // long as it lives.
    std::unique_ptr<QWidget> palette(DisplayMode mode) const { return InspectorWindowFixture::palette(PaletteType::fill, mode); }
    /// Gives `graphic` a fill without undo.
    template<typename Change>
    void setFill(const GraphicPtr &graphic, Change change)
    {
        // `change` gets the current style as const and returns the style to use in its place, so
        // an edit is a whole new style and not a change to the old one. Being outside undo, it
        // leaves `canUndo()` as it was.
        VFWithoutUndo(undo(), [&] { graphic->setFillStyle(change(*graphic->fillStyle())); });
    }
    /// A gradient of the given stops (location, red) on `graphic`.
    void giveGradient(const GraphicPtr &graphic, std::vector<std::pair<double, double>> stops, bool linear = true)
    {
        // Green is 0 and blue 1 throughout, so the red value alone identifies a stop, even where
        // two share a location. The stops are created anew in each call, so two graphics given the
        // same numbers still hold separate stop objects.
        FillColorStops list;
        for (const auto &[location, red] : stops)
            list.push_back(ColorStop::create(VTColorStorage(VTColor::srgb(red, 0, 1, 1)), location));
        setFill(graphic, [&](const FillStyleElement &f) {
            // Drawing is turned on first, so this also works on a shape whose fill an earlier step
            // switched off.
            return f.styleWithDraws(true)->styleWithFillType(VTFillType::Gradient)->styleWithGradientColorStops(list)->styleWithLinearGradientType(linear);
        });
    }
    // Keeps the stored order and does not sort, so comparing the result checks the order of the
    // stops as well as their places.
    static std::vector<double> locations(const GraphicPtr &graphic)
    {
        std::vector<double> result;
        for (const auto &stop : graphic->fillStyle()->gradientColorStops())
            result.push_back(stop->location());
        return result;
    }
    /// Chooses the item titled `title` of the picker `name`.
    static void pick(QWidget &content, const char *name, const QString &title)
    {
        // Triggers the menu's action directly, without opening the pop-up. A failed assertion here
        // marks the test as failed but leaves just this helper; the calling test runs on.
        auto *picker = content.findChild<MultipleValuesPopUpButton *>(QString::fromLatin1(name));
        ASSERT_TRUE(picker) << name;
        for (QAction *action : picker->popUpMenu()->actions())
            if (action->text() == title) {
                // The helper returns straight after the trigger, so it does not go on through
                // actions that the edit may have replaced.
                action->trigger();
                settle();
                return;
            }
        FAIL() << "no item " << title.toStdString();
    }
    // Separators are listed as "-", so they count towards the size. A missing picker gives an
    // empty list and no failure. The strings are copies, so the palette may be a temporary that
    // dies with the calling expression.
    static QStringList titles(QWidget &content, const char *name)
    {
        QStringList result;
        auto *picker = content.findChild<MultipleValuesPopUpButton *>(QString::fromLatin1(name));
        if (picker)
            for (QAction *action : picker->popUpMenu()->actions())
                result << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return result;
    }

    // The view model for the selected shapes; the canvas background has another one,
    // `canvasFillStyleViewModel`.
    std::shared_ptr<FillStyleViewModel> fill;
};

TEST_F(FillPaletteTest, TheViewModelGathersWhatTheFillTypeShows)
{
    // One solid shape: its colour, blend and effect; nothing of the other fill types.
    select({wide});
    // A gathered value is in one of three states: none (nothing to show), one (the shapes agree)
    // or multiple (they differ). Here the stipple and gradient values have to be none, not some
    // default left in the style.
    EXPECT_EQ(fill->fillType().wrappedValue(), MultipleValues<VTFillType>::one(VTFillType::Solid));
    EXPECT_TRUE(fill->solidFillColor().wrappedValue().isOne());
    EXPECT_TRUE(fill->stippleFrequency().wrappedValue().isNone());
    EXPECT_TRUE(fill->gradientColorStops().wrappedValue().isNone());
    EXPECT_TRUE(fill->blendMode().wrappedValue().isOne());
    EXPECT_FALSE(fill->disabled());

    // Mixed types: no type-specific values; blend, effect and amount still gathered.
    setFill(narrow, [](const FillStyleElement &f) { return f.styleWithFillType(VTFillType::Stipple); });
    // One of the two shapes does have a stipple fill, yet its frequency is none and not one: a
    // type's own values are gathered when the whole selection shares that type.
    select({wide, narrow});
    EXPECT_TRUE(fill->fillType().wrappedValue().isMultiple());
    EXPECT_TRUE(fill->stippleFrequency().wrappedValue().isNone());
    EXPECT_TRUE(fill->backgroundColor().wrappedValue().isNone());
    EXPECT_TRUE(fill->blendMode().wrappedValue().isOne());
    EXPECT_TRUE(fill->effectValue().wrappedValue().isOne());

    // No fill anywhere: the effect shows none without being written; blend and amount none.
    for (const GraphicPtr &g : {wide, narrow})
        setFill(g, [](const FillStyleElement &f) { return f.styleWithDraws(false); });
    // Taken before the selection is made, so the comparison below would also catch a write caused
    // by merely gathering the values.
    const PlistDictionary unfilled = savedCanvas();
    select({wide, narrow});
    EXPECT_EQ(fill->effect().wrappedValue(), MultipleValues<VTFillFilterType>::one(VTFillFilterType::None));
    EXPECT_TRUE(fill->blendMode().wrappedValue().isNone());
    EXPECT_TRUE(fill->effectValue().wrappedValue().isNone());
    EXPECT_EQ(savedCanvas(), unfilled);
    EXPECT_FALSE(undo()->canUndo());

    // Lines and shapes on an artboard layer are neither shown nor changed.
    GraphicPtr line;
    VFWithoutUndo(undo(), [&] {
        line = LineGraphic::make({QPointF(10, 300), QPointF(110, 300)});
        canvas->addGraphic(line, canvas->layerAtIndex(0));
    });
    // The line comes first in the selection, so the check also shows that a skipped graphic does
    // not keep the ones after it from being inspected.
    select({line, wide});
    EXPECT_EQ(fill->inspectedGraphics(), GraphicList {wide});
    VFWithoutUndo(undo(), [&] { canvas->layerAtIndex(0)->setIsArtboardLayer(true); });
    select({wide});
    EXPECT_TRUE(fill->inspectedGraphics().empty());
    // `wide` had its fill switched off above, so a write of Solid that got through would turn
    // drawing on and be seen in the next check.
    fill->fillType().setWrappedValue(MultipleValues<VTFillType>::one(VTFillType::Solid));
    EXPECT_FALSE(wide->fillStyle()->draws());
    VFWithoutUndo(undo(), [&] { canvas->layerAtIndex(0)->setIsArtboardLayer(false); });

    // Stop lists that only look alike show as one gradient, the first shape's; a shape
    // without a gradient makes them several.
    giveGradient(wide, {{0, 1}, {1, 0}});
    // The last stop lies at 1.0004 against 1, a difference of 0.0004, so the two lists are not
    // equal number for number but are still to be shown as one gradient.
    giveGradient(narrow, {{0, 1}, {1.0004, 0}});
    select({wide, narrow});
    ASSERT_TRUE(fill->gradientColorStops().wrappedValue().isOne());
    EXPECT_EQ(*fill->gradientColorStops().wrappedValue().singleValue(), wide->fillStyle()->gradientColorStops());
    setFill(narrow, [](const FillStyleElement &f) { return f.styleWithGradientColorStops(FillColorStops {}); });
    // The style was changed behind the view model's back while the selection stayed the same, so
    // the values have to be gathered again by hand before they are read.
    fill->updatePalette();
    EXPECT_TRUE(fill->gradientColorStops().wrappedValue().isMultiple());
}

// Goes through the real controls: the type picker first, then a mouse drag in the gradient editor.
// The snapshots taken around the first edit let the end of the test tell the two undo steps apart.
TEST_F(FillPaletteTest, APersonFillsTwoShapesWithAGradientOneUndoStepPerEdit)
{
    select({wide, narrow});
    auto content = palette(DisplayMode::full);
    const PlistDictionary before = savedCanvas();
    pick(*content, "fillTypePicker", fillName(VTFillType::Gradient));
    for (const GraphicPtr &g : {wide, narrow})
        EXPECT_EQ(g->fillStyle()->fillType(), VTFillType::Gradient);
    // The state between the two edits. The first undo at the end has to land exactly here, which
    // it could not do if the drag had left a step for each mouse move.
    const PlistDictionary gradient = savedCanvas();

    // The editor shows the two colours the gradient is drawn with until it has stops.
    auto *editor = content->findChild<GradientColorPicker *>();
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->stops().size(), 2u);

    // Dragging the right stop to the middle moves both shapes' stops as it goes, so that the
    // canvas shows them while the button is down; the whole drag is one undo step.
    const QPoint from(int(editor->stopX(1)), editor->height() / 2);
    const QPoint to(editor->width() / 2, editor->height() / 2);
    QTest::mousePress(editor, Qt::LeftButton, {}, from);
    // A quarter of the way from the right end to the middle. The right end is location 1 and the
    // middle 0.5, so the stop should be at 1 - 0.5 / 4 = 0.875 here.
    const QPoint quarter((from.x() * 3 + to.x()) / 4, to.y());
    for (int x = from.x(); x >= quarter.x(); x -= 10)
        QTest::mouseMove(editor, QPoint(x, to.y()));
    // The loop moves in steps of 10 pixels and can end up to 9 short of the target: from 200 to
    // 175 it stops at 180. This last move reaches the exact point.
    QTest::mouseMove(editor, quarter);
    settle();
    for (const GraphicPtr &g : {wide, narrow}) {
        ASSERT_EQ(locations(g).size(), 2u);
        EXPECT_NEAR(locations(g)[1], 0.875, 0.05) << "shown on the canvas during the drag";
    }
    // The same drag goes on: the button has been down since the press, so the checks above were
    // made in mid-drag.
    for (int x = quarter.x(); x >= to.x(); x -= 10)
        QTest::mouseMove(editor, QPoint(x, to.y()));
    QTest::mouseMove(editor, to);
    settle();
    EXPECT_NEAR(locations(wide)[1], 0.5, 0.05);
    QTest::mouseRelease(editor, Qt::LeftButton, {}, to);
    settle();
    for (const GraphicPtr &g : {wide, narrow}) {
        ASSERT_EQ(locations(g).size(), 2u);
        EXPECT_NEAR(locations(g)[1], 0.5, 0.05);
    }
    EXPECT_NE(wide->fillStyle()->gradientColorStops().front(), narrow->fillStyle()->gradientColorStops().front())
        << "each shape has stops of its own";

    // Two steps: the drag, then the type.
    undo()->undo();
    settle();
    EXPECT_EQ(savedCanvas(), gradient);
    expectOneStepBackTo(before);
}

TEST_F(FillPaletteTest, TheGradientEditorEditsCopiesAndEscapeCancels)
{
    giveGradient(wide, {{0, 1}, {0.5, 0.5}, {1, 0}});
    select({wide});
    auto content = palette(DisplayMode::full);
    auto *editor = content->findChild<GradientColorPicker *>();
    ASSERT_TRUE(editor);
    const PlistDictionary before = savedCanvas();
    // A copy of the list, but its entries still refer to the document's own stops. If the editor
    // moved a stop in place, `documentStops[1]` would move along with it.
    const auto documentStops = wide->fillStyle()->gradientColorStops();

    // Escape during a drag puts the stop back and writes nothing.
    const QPoint middle(int(editor->stopX(1)), editor->height() / 2);
    QTest::mousePress(editor, Qt::LeftButton, {}, middle);
    QTest::mouseMove(editor, middle + QPoint(30, 0));
    EXPECT_NEAR(documentStops[1]->location(), 0.5, 1e-12) << "the document's stop is not edited in place";
    EXPECT_GT(locations(wide)[1], 0.5) << "the drag shows on the canvas";
    // The button is still down when Escape is pressed. The move and the release after it must be
    // ignored too; a drag that was merely reset would pick the stop up again at the next move.
    QTest::keyClick(editor, Qt::Key_Escape);
    QTest::mouseMove(editor, middle + QPoint(40, 0));
    QTest::mouseRelease(editor, Qt::LeftButton, {}, middle + QPoint(40, 0));
    settle();
    EXPECT_NEAR(editor->stops()[1]->location(), 0.5, 1e-12);
    EXPECT_EQ(savedCanvas(), before);
    EXPECT_FALSE(undo()->canUndo());

    // A double click on the bar adds a red stop in order; one undo step.
    const QPoint between(int(editor->stopX(1) + (editor->stopX(2) - editor->stopX(1)) / 5), 2);
    QTest::mouseDClick(editor, Qt::LeftButton, {}, between);
    settle();
    ASSERT_EQ(locations(wide).size(), 4u);
    EXPECT_NEAR(locations(wide)[2], 0.6, 0.05);
    EXPECT_EQ(wide->fillStyle()->gradientColorStops()[2]->color(), VTColor::srgb(1, 0, 0, 1));
    expectOneStepBackTo(before);

    // Delete is offered while more than two stops remain.
    editor = content->findChild<GradientColorPicker *>();
    QMenu menu;
    // Fills a menu that the test owns, so the action can be found and triggered without a menu
    // being opened on screen.
    editor->stopMenu(menu, 1);
    QAction *remove = menu.findChild<QAction *>(QStringLiteral("deleteColorStop"));
    ASSERT_TRUE(remove && remove->isEnabled());
    remove->trigger();
    settle();
    EXPECT_EQ(locations(wide), (std::vector<double> {0, 1}));
    expectOneStepBackTo(before);
    giveGradient(narrow, {{0, 1}, {1, 0}});
    select({narrow});
    editor = content->findChild<GradientColorPicker *>();
    ASSERT_TRUE(editor);
    QMenu two;
    // With two stops the action is still in the menu, but disabled; the lookup relies on it being
    // there.
    editor->stopMenu(two, 0);
    EXPECT_FALSE(two.findChild<QAction *>(QStringLiteral("deleteColorStop"))->isEnabled());

    // A midpoint dragged past the next stop stays between the two; two stops at one place
    // have their tick under the stop, which is what a press there takes.
    giveGradient(wide, {{0, 1}, {0.5, 0}, {0.5, 0.5}, {1, 0.5}});
    select({wide});
    settle();
    editor = content->findChild<GradientColorPicker *>();
    ASSERT_TRUE(editor);
    // The tick between the first stop at 0 and the second at 0.5. The drag of 300 pixels is meant
    // to carry it well past the second stop.
    const QPoint tick(int(editor->midpointX(0)), editor->height() / 2);
    QTest::mousePress(editor, Qt::LeftButton, {}, tick);
    QTest::mouseMove(editor, tick + QPoint(300, 0));
    QTest::mouseRelease(editor, Qt::LeftButton, {}, tick + QPoint(300, 0));
    settle();
    const auto &dragged = wide->fillStyle()->gradientColorStops();
    ASSERT_EQ(dragged.size(), 4u);
    // A midpoint is a fraction of the gap between its stop and the next, not a location on the
    // bar: 1.0 means the tick has come to rest on the second stop, at location 0.5.
    EXPECT_EQ(dragged[0]->midpoint(), 1.0);
    EXPECT_EQ(locations(wide), (std::vector<double> {0, 0.5, 0.5, 1})) << "a tick moves no stop";
    // The stops at 0.5 have a gap of zero between them, and a fraction worked out over that gap
    // would divide by zero. Infinity or NaN would show up here.
    for (const auto &stop : dragged)
        EXPECT_TRUE(std::isfinite(stop->midpoint()) && std::isfinite(stop->location()));
}

TEST_F(FillPaletteTest, GradientCommandsWriteNewStopsAsOneStep)
{
    giveGradient(wide, {{0, 1}, {0.3, 0.5}, {1, 0}});
    VFWithoutUndo(undo(), [&] {
        FillColorStops stops = wide->fillStyle()->gradientColorStops();
        FillColorStops shifted;
        // The stops are rebuilt with a midpoint of 0.2, since `giveGradient` passes none. A value
        // off the centre is needed to see what the commands below do with midpoints.
        for (const auto &stop : stops)
            shifted.push_back(ColorStop::create(stop->colorStorage(), stop->location(), 0.2));
        wide->setFillStyle(wide->fillStyle()->styleWithGradientColorStops(shifted));
    });
    select({wide});
    const PlistDictionary before = savedCanvas();

    // Reversing turns each location into 1 minus itself and the order round: 0, 0.3, 1 becomes 0,
    // 0.7, 1.
    fill->reverseGradient();
    settle();
    ASSERT_EQ(locations(wide).size(), 3u);
    EXPECT_NEAR(locations(wide)[0], 0.0, 1e-12);
    EXPECT_NEAR(locations(wide)[1], 0.7, 1e-12);
    EXPECT_NEAR(locations(wide)[2], 1.0, 1e-12);
    EXPECT_EQ(wide->fillStyle()->gradientColorStops()[0]->color(), VTColor::srgb(0, 0, 1, 1)) << "the former last stop";
    // The midpoint goes along with its stop unchanged; it is not mirrored to 0.8.
    EXPECT_NEAR(wide->fillStyle()->gradientColorStops()[1]->midpoint(), 0.2, 1e-12);
    expectOneStepBackTo(before);

    // The undo just now replaced the stops in the document, so the view model gathers them again
    // before the next command works on them.
    fill->updatePalette();
    fill->distributeColorsEvenly();
    settle();
    // With three stops the places are 0/2, 1/2 and 2/2, so the comparison can be exact. The
    // midpoints go back to the centre as well, from 0.2 to 0.5.
    EXPECT_EQ(locations(wide), (std::vector<double> {0, 0.5, 1}));
    EXPECT_EQ(wide->fillStyle()->gradientColorStops()[0]->midpoint(), 0.5);
    expectOneStepBackTo(before);

    // A single stop has nowhere to spread: nothing changes, no step.
    giveGradient(narrow, {{0.4, 1}});
    select({narrow});
    const PlistDictionary single = savedCanvas();
    // Spreading n stops divides by n - 1, which is 0 for one stop, so this case has to be left
    // alone and the stop stays at 0.4.
    fill->distributeColorsEvenly();
    EXPECT_EQ(savedCanvas(), single);
    EXPECT_FALSE(undo()->canUndo());

    // Recolouring finds the stop itself, not the first at its location.
    giveGradient(wide, {{0, 1}, {0.5, 0.5}, {0.5, 0.25}, {1, 0}});
    select({wide});
    const FillColorStops shown = *fill->gradientColorStops().wrappedValue().singleValue();
    // Stops 1 and 2 both lie at 0.5 and differ just in red, 0.5 against 0.25. A search by location
    // would recolour stop 1, so the checks below look at both.
    fill->setColor(*shown[2], VTColor::srgb(0, 1, 0, 1));
    settle();
    const auto &stops = wide->fillStyle()->gradientColorStops();
    EXPECT_EQ(stops[2]->color(), VTColor::srgb(0, 1, 0, 1));
    EXPECT_EQ(stops[1]->color(), VTColor::srgb(0.5, 0, 1, 1));
    // Has the same location as two of the shown stops but is not one of them, so matching by place
    // would wrongly find a stop to recolour.
    const auto stranger = ColorStop::create(VTColorStorage(VTColor::srgb(1, 1, 1, 1)), 0.5);
    const PlistDictionary recoloured = savedCanvas();
    fill->updatePalette();
    fill->setColor(*stranger, VTColor::srgb(0, 0, 0, 1));
    EXPECT_EQ(savedCanvas(), recoloured) << "a stop that is not shown changes nothing";

    // The palette's direction presets and the swap button.
    auto content = palette(DisplayMode::full);
    QMenu menu;
    qobject_cast<FillPalette *>(content.get())->fillOptionsMenu(menu);
    for (QAction *action : menu.actions())
        if (action->text().endsWith(QStringLiteral("Bottom Left to Top Right")))
            action->trigger();
    // The stored angle for up and to the right is 315 here, not the 45 one might expect from a
    // counter-clockwise angle.
    EXPECT_EQ(wide->fillStyle()->gradientAngle(), 315);
    const VTColor firstColor = wide->fillStyle()->gradientColorStops().front()->color();
    content->findChild<QToolButton *>(QStringLiteral("gradientSwapButton"))->click();
    settle();
    EXPECT_EQ(wide->fillStyle()->gradientColorStops().back()->color(), firstColor) << "the swap reverses the stops";
}

TEST_F(FillPaletteTest, ColoursTypesAndPatternValuesAreOneStepEach)
{
    select({wide, narrow});
    const PlistDictionary before = savedCanvas();
    struct Case
    {
        const char *what;
        std::function<void()> edit;
        std::function<bool()> done;
    };
    // The edits are functions so that they run inside the loop, after the values have been
    // gathered again, and not while the table is built. Some checks look at `narrow`, which shows
    // that the write reached more than the first shape.
    const Case cases[] = {
        {"colour", [&] { fill->solidFillColor().setWrappedValue(MultipleValues<VTColor>::one(VTColor::srgb(1, 0, 0, 0.5))); },
         [&] { return narrow->fillStyle()->color() == VTColor::srgb(1, 0, 0, 0.5); }},
        {"blend", [&] { fill->blendMode().setWrappedValue(MultipleValues<VTBlendMode>::one(VTBlendMode::Multiply)); },
         [&] { return wide->fillStyle()->blendMode() == VTBlendMode::Multiply; }},
        {"effect", [&] { fill->effect().setWrappedValue(MultipleValues<VTFillFilterType>::one(VTFillFilterType::Pixelate)); },
         [&] { return wide->fillStyle()->filterMode() == VTFillFilterType::Pixelate; }},
        {"none", [&] { fill->fillType().setWrappedValue(MultipleValues<VTFillType>::one(VTFillType::None)); },
         [&] { return !wide->fillStyle()->draws() && !narrow->fillStyle()->draws(); }},
        {"clear", [&] { fill->clearFill(); }, [&] { return !wide->fillStyle()->draws(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case ended with an undo, so the view model is brought up to date with the
        // restored shapes before the next edit.
        fill->updatePalette();
        c.edit();
        settle();
        EXPECT_TRUE(c.done());
        expectOneStepBackTo(before);
    }

    // A clear colour picked for a shape without fill is made opaque; on a filled one it stays.
    setFill(narrow, [](const FillStyleElement &f) { return f.styleWithDraws(false); });
    select({narrow});
    // The colour has alpha 0. On a shape without a fill it would leave the shape looking as empty
    // as before, so the alpha becomes 1 and the fill Solid.
    fill->solidFillColor().setWrappedValue(MultipleValues<VTColor>::one(VTColor::srgb(0, 1, 0, 0)));
    EXPECT_EQ(narrow->fillStyle()->fillType(), VTFillType::Solid);
    EXPECT_EQ(narrow->fillStyle()->color().alphaComponent(), 1.0);
    select({wide});
    fill->solidFillColor().setWrappedValue(MultipleValues<VTColor>::one(VTColor::srgb(0, 1, 0, 0)));
    EXPECT_EQ(wide->fillStyle()->color().alphaComponent(), 0.0);

    // Plastic curve inverted; blur truncated; magnification kept.
    setFill(wide, [](const FillStyleElement &f) { return f.styleWithFillType(VTFillType::Plastic); });
    fill->updatePalette();
    fill->plasticCurve().setWrappedValue(MultipleValues<double>::one(0.25));
    // The palette's value is the complement of the stored one: 1 - 0.25 = 0.75.
    EXPECT_DOUBLE_EQ(wide->fillStyle()->plasticCurve(), 0.75);
    setFill(wide, [](const FillStyleElement &f) { return f.styleWithFilterMode(VTFillFilterType::Blur); });
    fill->updatePalette();
    fill->effectValue().setWrappedValue(MultipleValues<double>::one(3.9));
    // The one amount cell writes a different property for each effect, here the blur radius and
    // below the magnification. For the blur, 3.9 becomes 3 and is not rounded to 4.
    EXPECT_EQ(wide->fillStyle()->blurRadius(), 3);
    setFill(wide, [](const FillStyleElement &f) { return f.styleWithFilterMode(VTFillFilterType::Magnify); });
    fill->updatePalette();
    fill->effectValue().setWrappedValue(MultipleValues<double>::one(1.5));
    EXPECT_DOUBLE_EQ(wide->fillStyle()->magnificationLevel(), 1.5);
    auto content = palette(DisplayMode::full);
    auto *amount = content->findChild<ValuesTextFieldWithSteppers *>(QStringLiteral("fillEffectAmountField"));
    ASSERT_TRUE(amount);
    // The stored level 1.5 is shown as a percentage, 1.5 × 100 = 150. Only the start of the text
    // is compared, which leaves decimals and unit open.
    EXPECT_TRUE(amount->textField()->text().startsWith(QStringLiteral("150"))) << amount->textField()->text().toStdString();
}

TEST_F(FillPaletteTest, RefusedValuesLockedAndReadOnlyShapesChangeNothing)
{
    // Stipple and Blur make the stipple values and the effect amount current for this shape, so
    // writes to those have a real target and must be refused for their value.
    setFill(wide, [](const FillStyleElement &f) { return f.styleWithFillType(VTFillType::Stipple)->styleWithFilterMode(VTFillFilterType::Blur); });
    select({wide});
    const PlistDictionary before = savedCanvas();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    using MV = MultipleValues<double>;
    struct Case
    {
        // Points to a cell inside the view model, which stays alive through the loop because the
        // fixture holds `fill`.
        ViewModelInspectedValue<Graphic, double> *cell;
        double value;
    };
    // The values are NaN, infinity, negative numbers, zero for a width and a frequency, and
    // numbers that are too large, such as 2 for the stipple frequency and 1.5 for the plastic
    // curve.
    const Case cases[] = {
        {&fill->effectValue(), nan},       {&fill->effectValue(), -2},       {&fill->effectValue(), 1e9},
        {&fill->gradientAngle(), inf},     {&fill->stippleFrequency(), 2},   {&fill->stippleFrequency(), nan},
        {&fill->stippleWidth(), -0.5},     {&fill->squiggleWidth(), 0},      {&fill->markerWidth(), nan},
        {&fill->squiggleFrequency(), 0},   {&fill->plasticCurve(), 1.5},     {&fill->markerPattern(), -1},
    };
    for (const Case &c : cases) {
        fill->updatePalette();
        c.cell->setWrappedValue(MV::one(c.value));
    }
    EXPECT_EQ(savedCanvas(), before);
    EXPECT_FALSE(undo()->canUndo()) << "a refused value leaves no undo step";

    VFWithoutUndo(undo(), [&] { wide->setIsLocked(true); });
    fill->updatePalette();
    EXPECT_TRUE(fill->disabled());
    // Written straight to the view model, past any greyed-out control: the lock has to hold in the
    // model and not just in the palette's look.
    fill->fillType().setWrappedValue(MultipleValues<VTFillType>::one(VTFillType::Solid));
    fill->clearFill();
    EXPECT_EQ(wide->fillStyle()->fillType(), VTFillType::Stipple);
    // Unlocked again, so that `disabled()` below can come just from the read-only window and the
    // canvas can match `before`.
    VFWithoutUndo(undo(), [&] { wide->setIsLocked(false); });

    window->setReadOnly(true);
    fill->updatePalette();
    EXPECT_TRUE(fill->disabled());
    auto content = palette(DisplayMode::full);
    EXPECT_FALSE(content->findChild<QWidget *>(QStringLiteral("fillTypePicker"))->isEnabled());
    EXPECT_TRUE(content->findChild<QWidget *>(QStringLiteral("stippleDensitySlider"))->isEnabled())
        << "a pattern's own controls have no disabled rule";
    // A value in range this time, so the refusal comes from the read-only state. It matters here
    // because the slider for it stays enabled.
    fill->stippleFrequency().setWrappedValue(MV::one(0.9));
    fill->solidFillColor().setWrappedValue(MultipleValues<VTColor>::one(VTColor::srgb(1, 0, 0, 1)));
    EXPECT_EQ(savedCanvas(), before);
    window->setReadOnly(false);
}

// The document refuses the stops dragged in the editor even where the palette still offers
// them (the document became read-only, and the window has not caught up yet).
TEST_F(FillPaletteTest, AReadOnlyDocumentRefusesTheGradientEditorsDrag)
{
    giveGradient(wide, {{0, 1}, {0.5, 0.5}, {1, 0}});
    select({wide});
    auto content = palette(DisplayMode::full);
    auto *editor = content->findChild<GradientColorPicker *>();
    ASSERT_TRUE(editor);
    const PlistDictionary before = savedCanvas();
    // Set on the portfolio and not through `window->setReadOnly`, and without gathering the values
    // again, so the editor still accepts the mouse.
    document->portfolio()->setReadOnly(true);

    // Created just before the drag, so that a refusal it reports belongs to the drag and not to
    // the preparation.
    const ReadOnlyRule::RefusalWatch watch;
    const QPoint middle(int(editor->stopX(1)), editor->height() / 2);
    QTest::mousePress(editor, Qt::LeftButton, {}, middle);
    for (int step = 10; step <= 40; step += 10)
        QTest::mouseMove(editor, middle + QPoint(step, 0));
    settle();
    // Checked while the button is still down: the moves themselves must be refused, not just the
    // write at the release.
    EXPECT_NEAR(locations(wide)[1], 0.5, 1e-12) << "the canvas shows no refused move";
    EXPECT_TRUE(watch.refused());
    QTest::mouseRelease(editor, Qt::LeftButton, {}, middle + QPoint(40, 0));
    settle();
    EXPECT_EQ(savedCanvas(), before);
    EXPECT_FALSE(undo()->canUndo());
    document->portfolio()->setReadOnly(false);
}

TEST_F(FillPaletteTest, TheCanvasBackgroundKeepsItsFillAndTellsTheCanvas)
{
    const std::shared_ptr<FillStyleViewModel> background = window->canvasFillStyleViewModel.get();
    // Nothing is selected for this one: the background graphic is inspected without being part of
    // a selection.
    background->updatePalette();
    const GraphicPtr graphic = canvas->canvasBackgroundGraphic();
    ASSERT_EQ(background->inspectedGraphics(), GraphicList {graphic});
    // Made Solid first, so that the fill is known to draw before None is tried on it.
    background->fillType().setWrappedValue(MultipleValues<VTFillType>::one(VTFillType::Solid));
    ASSERT_TRUE(graphic->fillStyle()->draws());
    background->fillType().setWrappedValue(MultipleValues<VTFillType>::one(VTFillType::None));
    EXPECT_TRUE(graphic->fillStyle()->draws()) << "the canvas background is never turned off";
    // Goes round the view model, which refuses to switch this fill off, to get a background
    // without a fill for the colour to turn on again.
    VFWithoutUndo(undo(), [&] { graphic->setFillStyle(graphic->fillStyle()->styleWithDraws(false)); });
    background->updatePalette();

    background->solidFillColor().setWrappedValue(MultipleValues<VTColor>::one(VTColor::srgb(0, 0, 1, 1)));
    EXPECT_TRUE(graphic->fillStyle()->draws());
    EXPECT_EQ(graphic->fillStyle()->fillType(), VTFillType::Solid);
    // Read from the canvas settings and not from the graphic: the colour has to arrive in both
    // places.
    EXPECT_EQ(canvas->appearanceSettings()->canvasFillStyle()->color(), VTColor::srgb(0, 0, 1, 1));

    // Embedded for the canvas: no None item, no blend or effect rows, no transparency.
    FillPaletteContents contents(window.get(), background, DisplayMode::full, true);
    contents.show();
    settle();
    const QStringList items = titles(contents, "fillTypePicker");
    EXPECT_FALSE(items.contains(fillName(VTFillType::None)));
    EXPECT_FALSE(contents.findChild<QWidget *>(QStringLiteral("fillEffectsBlock")));
    EXPECT_FALSE(contents.findChild<QWidget *>(QStringLiteral("fillTransparency"))->isEnabled());
    EXPECT_EQ(ColorEnvironment::customColorList(contents.findChild<ColorWell *>()), ColorEnvironment::CanvasBackgroundPurpose);
}

TEST_F(FillPaletteTest, EachFillTypeAndDisplayModeShowsItsRows)
{
    struct Case
    {
        VTFillType type;
        const char *section;
    };
    // Each type is paired with the name of one widget that stands for its rows. None and Solid
    // share the colour row.
    const Case cases[] = {
        {VTFillType::None, "fillColorRow"},        {VTFillType::Solid, "fillColorRow"},
        {VTFillType::Gradient, "fillGradientSection"}, {VTFillType::Stipple, "stippleDensitySlider"},
        {VTFillType::Squiggle, "squiggleAngleRow"}, {VTFillType::Plastic, "plasticAngleControl"},
        {VTFillType::Marker, "markerAngleRow"},
    };
    // The application's palette is global and would carry over into later tests, so it is kept
    // here and put back after each pass. The loop uses EXPECT checks, which do not leave the test
    // early and skip that.
    const QPalette original = QApplication::palette();
    for (const Case &c : cases) {
        SCOPED_TRACE(fillName(c.type).toStdString());
        setFill(wide, [&c](const FillStyleElement &f) {
            return c.type == VTFillType::None ? f.styleWithDraws(false) : f.styleWithDraws(true)->styleWithFillType(c.type);
        });
        select({wide});
        for (bool dark : {false, true}) {
            if (dark)
                QApplication::setPalette(PaletteColors::darkPalette());
            // Built after the switch of colours, so the controls are made under the palette they
            // are drawn with. The picture's name carries the type's number and the mode, so the
            // pictures do not overwrite one another.
            auto content = palette(DisplayMode::full);
            EXPECT_TRUE(content->findChild<QWidget *>(QString::fromLatin1(c.section)));
            EXPECT_TRUE(content->findChild<QWidget *>(QStringLiteral("fillEffectsBlock")));
            TestPictures::save(content->grab(), QStringLiteral("fill-palette-%1%2.png").arg(int(c.type)).arg(dark ? "-dark" : ""));
            QApplication::setPalette(original);
        }
        auto medium = palette(DisplayMode::medium);
        EXPECT_TRUE(medium->findChild<QWidget *>(QString::fromLatin1(c.section)));
        // The medium form keeps the rows of the fill type but leaves out the blend and effect
        // block.
        EXPECT_FALSE(medium->findChild<QWidget *>(QStringLiteral("fillEffectsBlock")));
    }

    // None disables the transparency and the effects, not the colour well.
    setFill(wide, [](const FillStyleElement &f) { return f.styleWithDraws(false); });
    select({wide});
    auto content = palette(DisplayMode::full);
    EXPECT_FALSE(content->findChild<QWidget *>(QStringLiteral("fillTransparency"))->isEnabled());
    EXPECT_FALSE(content->findChild<QWidget *>(QStringLiteral("fillEffectsBlock"))->isEnabled());
    EXPECT_TRUE(content->findChild<QWidget *>(QStringLiteral("fillColorWell"))->isEnabled());

    // Type 9 is offered only while it is the one type; mixed types show the colour row.
    setFill(wide, [](const FillStyleElement &f) { return f.styleWithDraws(true)->styleWithFillType(VTFillType::SolidLike); });
    select({wide});
    // Kept as a count to compare with, so the check below needs no fixed number of items and holds
    // when types are added to the picker.
    const qsizetype withSolidLike = titles(*palette(DisplayMode::full), "fillTypePicker").size();
    setFill(narrow, [](const FillStyleElement &f) { return f.styleWithFillType(VTFillType::Marker); });
    select({wide, narrow});
    auto mixed = palette(DisplayMode::full);
    EXPECT_TRUE(mixed->findChild<QWidget *>(QStringLiteral("fillColorRow")));
    select({narrow});
    EXPECT_EQ(titles(*palette(DisplayMode::full), "fillTypePicker").size(), withSolidLike - 1)
        << "type 9 is offered only while it is the one type";

    // The ruler form: the palette's button and the colour well.
    auto ruler = palette(DisplayMode::ruler);
    EXPECT_TRUE(ruler->findChild<QWidget *>(QStringLiteral("rulerPaletteButton")));
    EXPECT_TRUE(ruler->findChild<ColorWell *>(QStringLiteral("fillRulerColorWell")));
    TestPictures::save(ruler->grab(), QStringLiteral("fill-palette-ruler.png"));
}

TEST_F(FillPaletteTest, TheEffectWarningShowsWhenTheFillHidesTheEffect)
{
    struct Case
    {
        const char *what;
        VTFillType type;
        double alpha;
        VTBlendMode blend;
        bool warned;
    };
    // The warning belongs to a fill that covers what is behind it completely: opaque throughout
    // and blended normally. Alpha 0.5 or Multiply lets the background through, and with it the
    // effect.
    const Case cases[] = {
        {"opaque solid", VTFillType::Solid, 1.0, VTBlendMode::Normal, true},
        {"half clear solid", VTFillType::Solid, 0.5, VTBlendMode::Normal, false},
        {"multiply", VTFillType::Solid, 1.0, VTBlendMode::Multiply, false},
        {"opaque gradient", VTFillType::Gradient, 1.0, VTBlendMode::Normal, true},
        {"clear gradient stop", VTFillType::Gradient, 0.5, VTBlendMode::Normal, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.type == VTFillType::Gradient)
            giveGradient(wide, {{0, 1}, {1, 0}});
        setFill(wide, [&c](const FillStyleElement &f) {
            auto changed = f.styleWithFillType(c.type)->styleWithBlendMode(c.blend)->styleWithFilterMode(VTFillFilterType::Blur);
            // For the clear gradient just the last colour gets alpha 0.5 while the first stays
            // opaque, which shows that one translucent stop is enough to drop the warning.
            return c.type == VTFillType::Gradient && c.alpha < 1
                       ? changed->styleWithLastSwatchColor(VTColor::srgb(0, 0, 0, c.alpha))
                       : changed->styleWithFirstSwatchColor(VTColor::srgb(1, 0, 0, c.alpha));
        });
        select({wide});
        auto content = palette(DisplayMode::full);
        auto *contents = content->findChild<FillPaletteContents *>();
        ASSERT_TRUE(contents);
        EXPECT_EQ(contents->effectWarningShown(), c.warned);
        // `isVisibleTo` asks whether the label would show if the palette did, so the result does
        // not depend on the palette being on screen.
        EXPECT_EQ(content->findChild<QWidget *>(QStringLiteral("fillEffectWarning"))->isVisibleTo(content.get()), c.warned);
    }
}

TEST_F(FillPaletteTest, ChoosingAnEffectRemakesTheAmountFieldForIt)
{
    // The amount field's format and help belong to the effect: choosing one in the picker
    // must give the field of that effect, not keep the one made for the previous effect.
    setFill(wide, [](const FillStyleElement &f) {
        return f.styleWithDraws(true)->styleWithFillType(VTFillType::Solid)->styleWithFilterMode(VTFillFilterType::None);
    });
    select({wide});
    auto content = palette(DisplayMode::full);
    // Looks the field up at each call. Choosing an effect is meant to replace the field, so a
    // pointer kept from before could refer to a deleted widget.
    const auto amount = [&] { return content->findChild<ValuesTextFieldWithSteppers *>(QStringLiteral("fillEffectAmountField")); };
    ASSERT_TRUE(amount());
    EXPECT_EQ(amount()->toolTip(), QStringLiteral("Amount of distortion"));

    pick(*content, "fillEffectPicker", filterName(VTFillFilterType::Magnify));
    ASSERT_EQ(wide->fillStyle()->filterMode(), VTFillFilterType::Magnify);
    ASSERT_TRUE(amount());
    EXPECT_EQ(amount()->toolTip(), QStringLiteral("Magnify the background"));
    // The percent sign tells the formats apart: magnification is shown as a percentage, while the
    // blur radius below is a plain number.
    EXPECT_TRUE(amount()->textField()->text().endsWith(QLatin1Char('%'))) << amount()->textField()->text().toStdString();

    pick(*content, "fillEffectPicker", filterName(VTFillFilterType::Blur));
    ASSERT_TRUE(amount());
    EXPECT_EQ(amount()->toolTip(), QStringLiteral("Blur the background"));
    EXPECT_FALSE(amount()->textField()->text().endsWith(QLatin1Char('%')));
}

TEST_F(FillPaletteTest, OpeningTheFillPaletteShowsItInTheRightSidebar)
{
    select({wide});
    InspectorsMenu::openPalette(*controller, PaletteType::fill);
    settle();
    FillPalette *shownPalette = nullptr;
    // The window may hold more than one fill palette, for instance hidden ones, so finding one is
    // not enough; it has to be visible.
    for (FillPalette *candidate : controller->window()->findChildren<FillPalette *>())
        if (candidate->isVisible())
            shownPalette = candidate;
    ASSERT_TRUE(shownPalette) << "the right sidebar's fill palette";
    EXPECT_TRUE(shownPalette->findChild<ColorWell *>(QStringLiteral("fillColorWell")));
    TestPictures::save(controller->window()->grab(), QStringLiteral("fill-window.png"));
}

} // namespace
