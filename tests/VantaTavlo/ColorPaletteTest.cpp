// The colour palette and its view model in a document window: which colour the selection is
// about, what each kind of selection shows, the quick buttons, the mode picker and the picker
// (one undo step per pick that puts the saved document back exactly), turning colours off and
// on, artboards, and a read-only document.

#include "common/TestPictures.h"
#include "support/InspectorWindowFixture.h"

#include <VantaTavlo/Shell/InspectorsMenu.h>

#include <TavloUI/ColorPicker/ColorDrag.h>
#include <TavloUI/ColorPicker/ColorEnvironment.h>
#include <TavloUI/ColorPicker/ColorList.h>
#include <TavloUI/ColorPicker/ColorListPreferences.h>
#include <QtWidgets/QListWidget>
#include <TavloUI/ColorPicker/ColorListServices.h>
#include <TavloUI/ColorPicker/ColorPicker.h>
#include <TavloUI/ColorPicker/ColorQuickShotButtons.h>
#include <TavloUI/ColorPicker/ColorSwatchLists.h>
#include <TavloUI/ColorPicker/ColorPickerViewState.h>
#include <TavloUI/ColorPicker/ColorSwatchesPopover.h>
#include <TavloUI/ColorSwatches/ColorGrid.h>
#include <TavloUI/ColorSwatches/ColorGridList.h>
#include <TavloUI/ColorSwatches/ColorListSheets.h>
#include <TavloUI/Inspectors/Color/ColorPalette.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/PaletteControls/PalettePickers.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <Vanta/Error.h>

#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QDrag>
#include <QtWidgets/QApplication>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QLabel>
#include <QtCore/QDir>

namespace {

using Colors = MultipleValues<VTColor>;

// Adds a horizontal line and the window's selection colour view model to the inspector window
// fixture, whose shapes `wide` and `narrow` the tests use. Tests set up their graphics inside
// VFWithoutUndo, so that the undo stack holds only the step under test and canUndo() is false
// again after one undo.
class ColorPaletteTest : public InspectorWindowFixture
{
protected:
    void SetUp() override
    {
        // The base class goes first: the window, the canvas and its first layer, all used below,
        // have to exist by then.
        InspectorWindowFixture::SetUp();
        colors = window->selectionColorViewModel.get();
        VFWithoutUndo(undo(), [&] {
            line = LineGraphic::make({QPointF(10, 300), QPointF(110, 300)});
            canvas->addGraphic(line, canvas->layerAtIndex(0));
        });
    }
    // Gives the graphic a drawing fill of the given type, outside undo. A squiggle keeps its
    // visible colour in its first swatch, so the colour goes there, and for the other types into
    // the style's plain colour. The styleWith calls return a changed style, so nothing happens to
    // the graphic until the result is set on it.
    void fillWith(const GraphicPtr &graphic, const VTColor &color, VTFillType type = VTFillType::Solid)
    {
        VFWithoutUndo(undo(), [&] {
            auto fill = graphic->fillStyle()->styleWithDraws(true)->styleWithFillType(type);
            graphic->setFillStyle(type == VTFillType::Squiggle ? fill->styleWithFirstSwatchColor(color) : fill->styleWithColor(color));
        });
    }
    std::unique_ptr<QWidget> palette(DisplayMode mode) const { return InspectorWindowFixture::palette(PaletteType::color, mode); }
    /// Turns the palette's picker to its swatches tab.
    static ColorSwatchLists *showSwatchLists(QWidget &content)
    {
        auto *picker = content.findChild<ColorPicker *>();
        if (!picker)
            return nullptr;
        picker->selectTab(ColorFormat::Swatches);
        settle();
        return content.findChild<ColorSwatchLists *>();
    }

    std::shared_ptr<ColorInspectorViewModel> colors;
    GraphicPtr line;
};

TEST_F(ColorPaletteTest, TheSelectionSaysWhichColourItIsAbout)
{
    struct Case
    {
        const char *what;
        // A function rather than a list, so that the selection is built only when its case runs.
        std::function<GraphicList()> selected;
        ColorDisplaySetting setting;
    };
    // One shape is enough to make the selection about the fill, even when a line was selected
    // first. A line alone and an empty selection are about the stroke.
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
    // color() gathers the colours of the whole selection, here red and blue, whereas
    // displayColor(), checked below, settles on the colour of one graphic.
    EXPECT_EQ(colors->color(), Colors::multiple(Colors::Set {red, blue}));
    EXPECT_TRUE(colors->colorFor(ColorDisplaySetting::fill).isMultiple());

    // A mixed selection shows the colour of the graphic selected first, fill and stroke alike.
    VFWithoutUndo(undo(), [&] {
        // After this, `wide` has a red fill and a green stroke, and `narrow` a blue fill and a red
        // stroke. Fill and stroke thus differ within each shape and between the two, so a mix-up
        // of shape or mode gives a wrong colour.
        wide->setStrokeStyle(wide->strokeStyle()->styleWithDraws(true)->styleWithColor(green));
        narrow->setStrokeStyle(narrow->strokeStyle()->styleWithDraws(true)->styleWithColor(red));
    });
    struct Order
    {
        const char *what;
        GraphicList selected;
        VTColor fill, stroke;
    };
    // The last case repeats the first: coming back from the other order must give red and green
    // again, so an answer kept from an earlier selection would show.
    const Order orders[] = {
        {"wide first", {wide, narrow}, red, green},
        {"narrow first", {narrow, wide}, blue, red},
        {"wide first again", {wide, narrow}, red, green},
    };
    for (const Order &order : orders) {
        SCOPED_TRACE(order.what);
        select(order.selected);
        EXPECT_EQ(colors->displayColor(), Colors::one(order.fill));
        colors->setDisplayMode(ColorDisplaySetting::stroke);
        EXPECT_EQ(colors->displayColor(), Colors::one(order.stroke));
        // Each round starts by reading the fill, so the mode is put back before the next one.
        colors->setDisplayMode(ColorDisplaySetting::fill);
    }

    // A squiggle shows its pattern colour; several colours written at once change nothing.
    fillWith(wide, green, VTFillType::Squiggle);
    select({wide});
    EXPECT_EQ(colors->displayColor(), Colors::one(green));
    EXPECT_EQ(colors->color(), Colors::one(green));
    // Comparing the whole saved canvas also catches a change to something other than the colour.
    const PlistDictionary before = savedCanvas();
    colors->setColor(Colors::multiple(Colors::Set {red, blue}));
    EXPECT_EQ(savedCanvas(), before);

    // A fill that does not draw shows no colour; a pick turns it on, as one undo step.
    VFWithoutUndo(undo(), [&] { narrow->setFillStyle(narrow->fillStyle()->styleWithDraws(false)); });
    select({narrow});
    EXPECT_TRUE(colors->displayColor().isNone());
    EXPECT_TRUE(colors->color().isNone());
    // Taken after the fill was turned off, so the undo below has to bring back the fill that does
    // not draw, and not merely the old colour.
    const PlistDictionary off = savedCanvas();
    colors->setColor(Colors::one(red));
    EXPECT_TRUE(narrow->fillStyle()->draws());
    EXPECT_EQ(narrow->fillStyle()->color(), red);
    undo()->undo();
    EXPECT_EQ(savedCanvas(), off);
    // The pick both turned the fill on and set its colour. One undo empties the stack, so the two
    // went in as one step, and the refused write of several colours above left no step behind.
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
    // The pick leaves the red fill as it was. turnOffColor() and forceDisplay() do reach the
    // shape: the first stops the fill from drawing, the second makes it draw again, in green.
    colors->setColor(Colors::one(blue));
    EXPECT_EQ(wide->fillStyle()->color(), red);
    colors->turnOffColor();
    EXPECT_FALSE(wide->fillStyle()->draws());
    colors->forceDisplay(green);
    EXPECT_TRUE(wide->fillStyle()->draws());
    EXPECT_EQ(wide->fillStyle()->color(), green);
}

TEST_F(ColorPaletteTest, TheShownPickerFollowsTheFirstShapesFillTheSelectionAndALock)
{
    // The picker of the shown palette hears each refresh of the window: a fill changed under
    // an unchanged selection, another order, another selection, a shape locked meanwhile.
    const VTColor red = VTColor::srgb(1, 0, 0, 1), blue = VTColor::srgb(0, 0, 1, 1), green = VTColor::srgb(0, 1, 0, 1);
    fillWith(wide, red);
    fillWith(narrow, blue);
    const auto content = palette(DisplayMode::full);
    auto *picker = content->findChild<ColorPicker *>();
    ASSERT_NE(picker, nullptr);
    const OptionalColorBinding shown = picker->pickerColor();
    // Collects what observers are told. The test reads both this and shown.value(), because a
    // binding could return the right colour when asked and still fail to announce the change to
    // the picker.
    std::vector<std::optional<VTColor>> heard;
    const NotificationToken token = shown.observe([&heard](const std::optional<VTColor> &color) { heard.push_back(color); });

    select({wide, narrow});
    EXPECT_EQ(shown.value(), red);
    // The selection stays the same here, so the new colour can only arrive through the window's
    // refresh, which settle() lets run.
    wide->setFillStyle(wide->fillStyle()->styleWithColor(green));
    settle();
    EXPECT_EQ(shown.value(), green);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), green);
    // The same two shapes in another order: `narrow` now comes first, so its blue replaces the
    // green of `wide`.
    select({narrow, wide});
    EXPECT_EQ(shown.value(), blue);
    select({wide});
    EXPECT_EQ(shown.value(), green);
    // Locking leaves the shape selected and green, yet the palette then shows no colour for it, in
    // the picker and in the view model alike.
    VFWithoutUndo(undo(), [&] { wide->setIsLocked(true); });
    settle();
    EXPECT_FALSE(shown.value().has_value());
    EXPECT_TRUE(colors->displayColor().isNone());
}

TEST_F(ColorPaletteTest, QuickButtonsModesAndThePickerEditTheSelection)
{
    select({wide, narrow});
    auto content = palette(DisplayMode::full);
    ASSERT_TRUE(qobject_cast<ColorPalette *>(content.get())) << "Window > Inspectors > Color shows the colour palette";
    const PlistDictionary before = savedCanvas();

    // The buttons are found by object name, so these names are part of what the test relies on.
    // findChild returns null for a name that is gone, and the click would then crash instead of
    // failing an expectation.
    content->findChild<QToolButton *>(QStringLiteral("colorBlackButton"))->click();
    settle();
    for (const GraphicPtr &g : {wide, narrow})
        EXPECT_EQ(g->fillStyle()->color(), VTColor::srgb(0, 0, 0, 1));
    // A single undo has to bring back both shapes; with one step per shape the canvas would still
    // differ from `before`.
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
    // Segment 1 is the stroke, as the check of the display mode two lines below confirms. The
    // index depends on the order of the segments.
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
    // Back to the fill, so that the picture saved next shows the palette in its first mode.
    colors->setDisplayMode(ColorDisplaySetting::fill);

    TestPictures::save(content->grab(), QStringLiteral("color-palette.png"));
    // The palette belongs to the whole application and would carry over into later tests in the
    // same process, so the original is kept and put back after the dark picture. A second palette
    // is built meanwhile, under the dark colours.
    const QPalette original = QApplication::palette();
    QApplication::setPalette(PaletteColors::darkPalette());
    TestPictures::save(palette(DisplayMode::full)->grab(), QStringLiteral("color-palette-dark.png"));
    QApplication::setPalette(original);
}

TEST_F(ColorPaletteTest, TheFavouritesStripPicksAndItsGridMovesAddsAndRemovesColours)
{
    const VTColor red = VTColor::srgb(1, 0, 0, 1), blue = VTColor::srgb(0, 0, 1, 1), green = VTColor::srgb(0, 1, 0, 1);
    fillWith(wide, red);
    select({wide});
    auto content = palette(DisplayMode::full);
    auto *colorPalette = qobject_cast<ColorPalette *>(content.get());
    ASSERT_TRUE(colorPalette && colorPalette->favoritesGrid());
    const ColorListPtr favorites = colors->favoritesColorList();
    // The steps below count on an empty list: they expect red at index 0, blue at index 1 and a
    // count of 2.
    ASSERT_TRUE(favorites && favorites->count() == 0);

    // The picker's options menu adds the shown colour, then offers to remove it.
    const auto optionsItem = [&](const char *name) -> QAction * {
        QMenu *menu = colorPalette->picker()->optionsButton()->menu();
        QMetaObject::invokeMethod(menu, "aboutToShow");
        return menu->findChild<QAction *>(QString::fromLatin1(name));
    };
    QAction *add = optionsItem("favoriteColorItem");
    ASSERT_TRUE(add);
    EXPECT_EQ(add->text(), QStringLiteral("Add to Favorite Colors"));
    add->trigger();
    // Red came in through the menu item, so blue becomes the second colour, at index 1.
    ASSERT_TRUE(colors->addToFavorites(blue));
    EXPECT_EQ(favorites->count(), 2);
    EXPECT_EQ(optionsItem("favoriteColorItem")->text(), QStringLiteral("Remove from Favorite Colors"));
    TestPictures::save(content->grab(), QStringLiteral("color-palette-favorites.png"));
    EXPECT_FALSE(undo()->canUndo()) << "favourites are no document edit";

    // A click on a chit fills the selection with it: one step.
    ColorGrid *grid = colorPalette->favoritesGrid();
    // The grid gets a fixed width and the height that goes with it before its cells are asked for,
    // so that cellRect() describes the layout the click will meet.
    grid->resize(200, grid->heightForWidth(200));
    const PlistDictionary saved = savedCanvas();
    // Cell 1 is blue, while the shape is still red, so the click has a visible effect.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(1).center());
    settle();
    EXPECT_EQ(wide->fillStyle()->color(), blue);
    expectOneStepBackTo(saved);

    // A chit dragged past its neighbour moves there under its own name.
    const QString first = favorites->allKeys().front();
    // The drag is played by calling the grid's own steps in order: begin, move, drop, end. That
    // avoids a real QDrag, which would run its own event loop.
    grid->beginDrag(0);
    // A point 2 pixels short of one whole pitch from blue's left edge, so in the right-hand part
    // of its cell: the drop goes behind blue, not in front of it.
    const QPoint pastBlue = grid->cellRect(1).topLeft() + QPoint(grid->cellPitch() - 2, 2);
    ASSERT_TRUE(grid->dragMoved(pastBlue));
    // The destination is a gap counted in the list as it still stands: 0 before red, 1 between the
    // two, 2 behind blue. Red therefore ends up last, and the count stays 2 because it was moved
    // and not copied.
    EXPECT_EQ(grid->dragState().destinationIndex, 2);
    // Held here by a unique_ptr, since drop() only gets a reference to the data.
    std::unique_ptr<QMimeData> dragged(ColorDrag::mimeData(red));
    ASSERT_TRUE(grid->drop(pastBlue, *dragged));
    grid->endDrag();
    EXPECT_EQ(favorites->allKeys().back(), first);
    EXPECT_EQ(favorites->count(), 2);

    // A drag that ended elsewhere leaves no record: a later colour from outside is refused
    // while hovering, and dropped it is a new colour, not a move of the old one.
    grid->beginDrag(0);
    grid->endDrag();
    // endDrag() has to clear the source list even when no drop took place. A leftover record would
    // make the next colour from outside look like a move of the chit at index 0.
    EXPECT_FALSE(grid->dragState().sourceList);
    EXPECT_FALSE(grid->dragMoved(grid->cellRect(0).center()));
    std::unique_ptr<QMimeData> outside(ColorDrag::mimeData(green));
    ASSERT_TRUE(grid->drop(grid->cellRect(0).center(), *outside));
    EXPECT_EQ(favorites->count(), 3);
    // The key of the red chit still gives red, so green came in under a key of its own and
    // overwrote nothing.
    EXPECT_EQ(favorites->colorWithKey(first), red);

    // The favourites' menu has the colour items but cannot rename or delete the list.
    std::unique_ptr<QMenu> menu(grid->contextMenu(favorites->allKeys().front()));
    QStringList items;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            items << action->text();
    EXPECT_TRUE(items.contains(QStringLiteral("Rename Color…")));
    EXPECT_TRUE(items.contains(QStringLiteral("Remove Color")));
    for (const QString &item : items)
        EXPECT_FALSE(item.startsWith(QStringLiteral("Rename List")) || item.startsWith(QStringLiteral("Delete List")));
    // Removes the colour the menu was opened for, the front one, which takes the count from 3 to
    // 2.
    for (QAction *action : menu->actions())
        if (action->text() == QStringLiteral("Remove Color"))
            action->trigger();
    EXPECT_EQ(favorites->count(), 2);
    // Drops the favourites held in memory, so the count on the next line comes from what was saved
    // and not from the list the test has been changing.
    ColorInspectorViewModel::forgetFavoritesForTesting();
    EXPECT_EQ(colors->favoritesColorList()->count(), 2) << "every change is saved";
}

// The list can change while the button is down on a chit (a list edited in another window, a
// colour removed from a menu): a drag that starts then takes a colour that is still there.
TEST_F(ColorPaletteTest, AChitWhoseColourWentWhileTheButtonWasDownDragsNothing)
{
    const VTColor red = VTColor::srgb(1, 0, 0, 1), blue = VTColor::srgb(0, 0, 1, 1), green = VTColor::srgb(0, 1, 0, 1);
    select({wide});
    auto content = palette(DisplayMode::full);
    auto *colorPalette = qobject_cast<ColorPalette *>(content.get());
    ASSERT_TRUE(colorPalette && colorPalette->favoritesGrid());
    const ColorListPtr favorites = colors->favoritesColorList();
    ColorGrid *grid = colorPalette->favoritesGrid();
    struct Case
    {
        // The name goes into SCOPED_TRACE, so a failing expectation inside the loop says which
        // case it belongs to.
        const char *name;
        int pressed;
        std::vector<int> removed; // indexes into the three colours, removed after the press
        bool drags;
    };
    // The colours start as red 0, blue 1, green 2. In the first case green is pressed and only red
    // is left, so index 2 no longer exists. In the second red is pressed and blue moves to index
    // 0, where it must not be taken for red. In the third red goes, and the pressed green moves
    // from 2 to 1.
    const Case cases[] = {
        {"the pressed colour and the ones before the end went", 2, {1, 2}, false},
        {"the pressed colour went and the next one took its place", 0, {0}, false},
        {"a colour before it went: the pressed one is dragged from its new place", 2, {0}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The favourites outlast one round of the loop, so each case empties them and adds the
        // three colours anew to get the same starting indexes.
        for (const QString &key : favorites->allKeys())
            favorites->removeColorWithKey(key);
        for (const VTColor &color : {red, blue, green})
            ASSERT_TRUE(colors->addToFavorites(color));
        grid->resize(200, grid->heightForWidth(200));
        settle();
        // A copy from before the removals, so the indexes in `removed` keep their first meaning.
        // In the first case blue goes before green; asked again at that point, the list would have
        // green at 1 and nothing at 2.
        const QStringList keys = favorites->allKeys();
        ASSERT_EQ(keys.size(), 3);
        const QPoint at = grid->cellRect(c.pressed).center();
        QTest::mousePress(grid, Qt::LeftButton, {}, at);
        for (int index : c.removed)
            favorites->removeColorWithKey(keys[index]);
        settle();

        // A drag, should one start, is seen and cancelled from inside its own event loop.
        std::optional<VTColor> dragged;
        // Has to be queued before the move: a drag blocks in its own event loop until it ends, so
        // code after mouseMove() would come too late to cancel it. If no drag starts, the timer
        // finds no QDrag and `dragged` stays empty.
        QTimer::singleShot(0, grid, [&] {
            if (auto *drag = grid->findChild<QDrag *>()) {
                dragged = ColorDrag::color(*drag->mimeData());
                QTest::keyClick(grid, Qt::Key_Escape);
            }
        });
        // Goes 10 pixels beyond Qt's start distance, so the move counts as a drag and not as an
        // unsteady click.
        QTest::mouseMove(grid, at + QPoint(QApplication::startDragDistance() + 10, 0));
        QTest::mouseRelease(grid, Qt::LeftButton, {}, at + QPoint(QApplication::startDragDistance() + 10, 0));
        settle();
        EXPECT_EQ(dragged.has_value(), c.drags);
        // A failed expectation above does not stop the test, so the optional is checked again
        // before it is read.
        if (c.drags && dragged) {
            EXPECT_EQ(*dragged, green);
        }
        // Holds for a cancelled drag as well as for one that did not start: neither leaves a
        // source list behind.
        EXPECT_FALSE(grid->dragState().sourceList);
    }
    // Lets go of the favourites in memory, which this test has filled and emptied several times,
    // so they are not carried into the next test.
    ColorInspectorViewModel::forgetFavoritesForTesting();
}

TEST_F(ColorPaletteTest, TheSwatchesPopoverOffersFavouritesThenThePurposesListThenEveryList)
{
    select({wide});
    QWidget anchor;
    anchor.resize(40, 20);
    anchor.show();
    // Reads as no colour and ignores what is written to it: this test is about which lists the
    // popover offers, not about a pick.
    const ControlBinding<std::optional<VTColor>> color([] { return std::optional<VTColor>(); }, [](const std::optional<VTColor> &) {});
    const auto open = [&](StyleTypeMask purpose) {
        QFrame *popover = ColorSwatchesPopover::open(&anchor, color, purpose, window.get());
        settle();
        return popover;
    };
    QFrame *fill = open(StyleType::Fill);
    auto *content = fill->findChild<ColorSwatchesPopoverContent *>();
    ASSERT_TRUE(content);
    QStringList offered;
    for (const ColorListPtr &list : content->chooserLists())
        offered << list->name();
    // The first two names are fixed, and the lists after them are open; a third has to exist for
    // "every list" to mean something.
    ASSERT_GE(offered.size(), 3);
    EXPECT_EQ(offered.mid(0, 2), QStringList({"Favorites", "Fill"}));
    EXPECT_EQ(content->shownList()->name(), QStringLiteral("Fill")) << "nothing remembered: the purpose's own list";
    EXPECT_TRUE(content->quickShotButtons()->clearButton());
    // Choosing a list here is what the popover must remember. The stroke popover opened next still
    // starts with "Stroke", and the fill popover opened after it starts with "Favorites", so the
    // choice is kept for each purpose by itself.
    content->chooseList(colors->favoritesColorList());
    fill->close();
    settle();

    QFrame *stroke = open(StyleType::Stroke);
    EXPECT_EQ(stroke->findChild<ColorSwatchesPopoverContent *>()->shownList()->name(), QStringLiteral("Stroke"));
    stroke->close();
    QFrame *again = open(StyleType::Fill);
    EXPECT_EQ(again->findChild<ColorSwatchesPopoverContent *>()->shownList()->name(), QStringLiteral("Favorites"));
    again->close();
    QFrame *text = open(StyleType::Font);
    EXPECT_FALSE(text->findChild<ColorSwatchesPopoverContent *>()->quickShotButtons()->clearButton()) << "text has no clear";
    text->close();
    settle();
}

TEST_F(ColorPaletteTest, SwapsExchangeTheFillAndStrokeColoursInOneStep)
{
    const VTColor red = VTColor::srgb(1, 0, 0, 1), blue = VTColor::srgb(0, 0, 1, 1);
    fillWith(wide, red);
    VFWithoutUndo(undo(), [&] { wide->setStrokeStyle(wide->strokeStyle()->styleWithDraws(true)->styleWithColor(blue)); });
    select({wide});
    auto content = palette(DisplayMode::full);
    auto *picker = content->findChild<ColorPicker *>();
    ASSERT_TRUE(picker);
    // Returns null when the menu has no such item, which is how the test sees that a swap is not
    // offered. The menu is brought up to date on each call, because its items depend on the mode
    // and on the selection's colours.
    const auto item = [&](const char *name) -> QAction * {
        QMenu *menu = picker->optionsButton()->menu();
        QMetaObject::invokeMethod(menu, "aboutToShow");
        return menu->findChild<QAction *>(QString::fromLatin1(name));
    };
    const PlistDictionary saved = savedCanvas();
    // The text is black, unlike the stroke: the stroke and the font swaps are apart.
    EXPECT_FALSE(item("swapColorsItem"));
    ASSERT_TRUE(item("swapWithStrokeItem"));
    EXPECT_TRUE(item("swapWithFontItem"));
    // Red fill and blue stroke change places. Two styles are written, yet expectOneStepBackTo()
    // expects a single step back to the saved canvas.
    item("swapWithStrokeItem")->trigger();
    settle();
    EXPECT_EQ(wide->fillStyle()->color(), blue);
    EXPECT_EQ(wide->strokeStyle()->color(), red);
    expectOneStepBackTo(saved);

    // A fill that does not draw gives the stroke nothing: the stroke is turned off, the fill
    // takes the stroke's colour.
    VFWithoutUndo(undo(), [&] { wide->setFillStyle(wide->fillStyle()->styleWithDraws(false)); });
    // Brings the view model up to date with the fill that was just changed directly on the shape,
    // before the swap relies on it.
    colors->updatePalette();
    const PlistDictionary off = savedCanvas();
    colors->swapFillAndStroke();
    settle();
    EXPECT_TRUE(wide->fillStyle()->draws());
    // The stroke's blue arrives and turns the fill on. The red that the undrawn fill still carried
    // is not handed over: the stroke stops drawing instead.
    EXPECT_EQ(wide->fillStyle()->color(), blue);
    EXPECT_FALSE(wide->strokeStyle()->draws());
    expectOneStepBackTo(off);

    // In the stroke mode the fill and font swaps are offered.
    colors->setDisplayMode(ColorDisplaySetting::stroke);
    EXPECT_TRUE(item("swapWithFillItem"));
    EXPECT_TRUE(item("swapWithFontItem"));
    colors->setDisplayMode(ColorDisplaySetting::fill);
}

TEST_F(ColorPaletteTest, TheListPreferencesHeadTheirRowsWithTheFavouritesWhichCannotBeSwitchedOff)
{
    select({wide});
    auto content = palette(DisplayMode::full);
    auto *picker = content->findChild<ColorPicker *>();
    ASSERT_TRUE(picker);
    picker->selectTab(ColorFormat::Swatches);
    settle();
    // The popover opens from the button, and settle() comes before it is asked for, so that the
    // click has been dealt with.
    picker->listPreferencesButton()->click();
    settle();
    QFrame *popover = picker->openListPreferences();
    ASSERT_TRUE(popover);
    auto *preferences = popover->findChild<ColorListPreferences *>();
    ASSERT_TRUE(preferences);
    QListWidgetItem *favorites = preferences->favoritesRow();
    ASSERT_TRUE(favorites);
    EXPECT_EQ(preferences->list()->item(0), favorites);
    EXPECT_EQ(favorites->text(), QStringLiteral("Favorites"));
    EXPECT_EQ(favorites->checkState(), Qt::Checked);
    EXPECT_FALSE(favorites->flags() & Qt::ItemIsEnabled) << "shown, and not to be switched here";
    // The favourites are not among the available lists, so the rows number one more than those.
    // With two lists, for example, there would be three rows.
    EXPECT_EQ(preferences->list()->count(), int(ColorList::sortedAvailableColorLists().size()) + 1);
    // A click on it selects nothing; the other rows follow.
    const QRect rect = preferences->list()->visualItemRect(favorites);
    // The clicks go to the viewport, because visualItemRect() gives its rectangle in the
    // viewport's coordinates and not in those of the list widget.
    QTest::mouseClick(preferences->list()->viewport(), Qt::LeftButton, {}, rect.center());
    settle();
    EXPECT_FALSE(preferences->selectedListName());
    ASSERT_GE(preferences->list()->count(), 2);
    const QString firstList = ColorList::sortedAvailableColorLists().front()->name();
    EXPECT_EQ(preferences->list()->item(1)->text(), firstList);
    // Row 1 is the first available list, as row 0 belongs to the favourites. The click shows that
    // the refusal above is about that one row and not about clicks in general.
    QTest::mouseClick(preferences->list()->viewport(), Qt::LeftButton, {},
                      preferences->list()->visualItemRect(preferences->list()->item(1)).center());
    settle();
    EXPECT_EQ(preferences->selectedListName(), firstList);
    EXPECT_TRUE(preferences->favoritesRow()) << "still heads the rows";
    popover->close();
    settle();
}

TEST_F(ColorPaletteTest, TheSwatchListsTabAndTheListSheets)
{
    select({wide});
    auto content = palette(DisplayMode::full);
    ColorSwatchLists *tab = showSwatchLists(*content);
    ASSERT_TRUE(tab);
    QStringList shown;
    for (const ColorListPtr &list : tab->shownLists())
        shown << list->name();
    ASSERT_GE(shown.size(), 3);
    EXPECT_EQ(shown.mid(0, 2), QStringList({"Favorites", "Fill"})) << "the favourites, then the fill's own list";
    EXPECT_TRUE(content->findChild<ColorGrid *>(QStringLiteral("colorGrid")));
    tab->toggleExpanded(QStringLiteral("Fill"));
    settle();
    // Looked up again instead of reusing `tab`, since opening a list may have rebuilt the tab's
    // contents.
    tab = content->findChild<ColorSwatchLists *>();
    EXPECT_TRUE(tab->findChild<ColorGridList *>()) << "an open list shows rows of chit and name";
    tab->toggleExpanded(QString()); // a list without a name cannot open

    // "New List…": an empty name cancels, a taken one is refused with a message and the sheet
    // stays; a new name makes the list, and the tab shows it.
    const auto typeAndConfirm = [&](QDialog *sheet, const QString &text) {
        auto *field = sheet->findChild<QLineEdit *>(QStringLiteral("colorSheetField"));
        field->setText(text);
        sheet->findChild<QPushButton *>(QStringLiteral("colorSheetAction"))->click();
        settle();
    };
    // A QPointer turns null if the sheet is deleted. The later checks read `sheet &&
    // sheet->isVisible()`, so a closed sheet may be hidden or already gone.
    QPointer<QDialog> sheet = ColorListSheets::newList(tab, colors);
    typeAndConfirm(sheet, QStringLiteral("Basic"));
    ASSERT_TRUE(sheet && sheet->isVisible()) << "a taken name keeps the sheet open";
    EXPECT_TRUE(sheet->findChild<QMessageBox *>(QStringLiteral("colorSheetWarning")));
    // The same sheet is used again after the refusal, so a warning must not keep a second try from
    // going through.
    typeAndConfirm(sheet, QStringLiteral("Greens"));
    EXPECT_FALSE(sheet && sheet->isVisible());
    const ColorListPtr greens = ColorList::named(QStringLiteral("Greens"));
    ASSERT_TRUE(greens && greens->isEditable());
    tab = content->findChild<ColorSwatchLists *>();
    QStringList headers;
    for (const QToolButton *header : tab->headers())
        headers << header->text();
    EXPECT_TRUE(headers.contains(QStringLiteral("Greens")));

    // "Rename Color…" keeps the colour's place and refuses the name of another colour.
    ASSERT_TRUE(colors->add(VTColor::srgb(0, 0.5, 0, 1), greens));
    ASSERT_TRUE(colors->add(VTColor::srgb(0, 0.8, 0, 1), greens));
    const QStringList keys = greens->allKeys();
    ASSERT_EQ(keys.size(), 2);
    // Tries to give the first colour the name of the second. If that went through, one of the two
    // entries would be lost, since a list holds one colour under each key.
    QPointer<QDialog> rename = ColorListSheets::renameColor(tab, greens, keys[0], colors);
    typeAndConfirm(rename, keys[1]);
    ASSERT_TRUE(rename && rename->isVisible());
    EXPECT_EQ(greens->allKeys(), keys) << "no colour is replaced";
    typeAndConfirm(rename, QStringLiteral("Forest"));
    // "Forest" stands where keys[0] stood, in front of keys[1]: the key changes and the order does
    // not.
    EXPECT_EQ(greens->allKeys(), QStringList({"Forest", keys[1]}));
    EXPECT_EQ(greens->colorWithKey(QStringLiteral("Forest")), VTColor::srgb(0, 0.5, 0, 1));

    // "Rename List…" moves the colours under the new name, its file with them.
    const QString oldFile = greens->filePath();
    QPointer<QDialog> renameList = ColorListSheets::renameList(tab, greens, colors);
    typeAndConfirm(renameList, QStringLiteral("Forest Greens"));
    EXPECT_FALSE(ColorList::named(QStringLiteral("Greens")));
    ASSERT_TRUE(ColorList::named(QStringLiteral("Forest Greens")));
    // Both colours are found under the new name, so the rename did not make an empty list beside
    // the old one.
    EXPECT_EQ(ColorList::named(QStringLiteral("Forest Greens"))->count(), 2);
    EXPECT_FALSE(QFile::exists(oldFile));
}

TEST_F(ColorPaletteTest, ListNamesOfTheShippedListsAndBlankNamesAreRefusedAndADeletedListStaysGone)
{
    select({wide});
    auto content = palette(DisplayMode::full);
    ColorSwatchLists *tab = showSwatchLists(*content);
    ASSERT_TRUE(tab);
    // Finds the tab anew on each call, so the names come from the headers shown now, even after
    // lists were added or deleted.
    const auto headerNames = [&] {
        QStringList names;
        for (const QToolButton *header : content->findChild<ColorSwatchLists *>()->headers())
            names << header->text();
        return names;
    };
    const auto typeAndConfirm = [&](QDialog *sheet, const QString &text) {
        sheet->findChild<QLineEdit *>(QStringLiteral("colorSheetField"))->setText(text);
        sheet->findChild<QPushButton *>(QStringLiteral("colorSheetAction"))->click();
        settle();
    };
    // Returns the text of the sheet's warning, or an empty string if there is none. The box is
    // deleted once read, so the next call cannot find an old warning and take it for the answer to
    // a newer name.
    const auto warning = [](QDialog *sheet) {
        auto *box = sheet->findChild<QMessageBox *>(QStringLiteral("colorSheetWarning"));
        const QString text = box ? box->text() : QString();
        delete box;
        return text;
    };

    // Lists are told apart by name: the favourites' and the shipped lists' names are taken, and a
    // name of only spaces is refused with a message, in both sheets.
    QPointer<QDialog> sheet = ColorListSheets::newList(tab, colors);
    // One sheet takes the refused names one after another; it must still be open each time, with a
    // warning that names the rejected list.
    for (const QString &name : {QStringLiteral("Favorites"), QStringLiteral("Fill"), QStringLiteral("Grid")}) {
        typeAndConfirm(sheet, name);
        ASSERT_TRUE(sheet && sheet->isVisible()) << name.toStdString();
        EXPECT_TRUE(warning(sheet).contains(name)) << name.toStdString();
        // No list of that name was made on the way to the refusal.
        EXPECT_FALSE(ColorList::named(name)) << name.toStdString();
    }
    typeAndConfirm(sheet, QStringLiteral("   "));
    ASSERT_TRUE(sheet && sheet->isVisible());
    EXPECT_FALSE(warning(sheet).isEmpty());
    EXPECT_FALSE(ColorList::named(QStringLiteral("   ")));
    typeAndConfirm(sheet, QStringLiteral("Greens"));
    const ColorListPtr greens = ColorList::named(QStringLiteral("Greens"));
    ASSERT_TRUE(greens);
    QPointer<QDialog> rename = ColorListSheets::renameList(tab, greens, colors);
    for (const QString &name : {QStringLiteral("Favorites"), QStringLiteral("Stroke"), QStringLiteral("  ")}) {
        typeAndConfirm(rename, name);
        ASSERT_TRUE(rename && rename->isVisible()) << name.toStdString();
        EXPECT_FALSE(warning(rename).isEmpty()) << name.toStdString();
        // The list keeps its name after each refused try, the blank one included.
        EXPECT_EQ(greens->name(), QStringLiteral("Greens"));
    }
    rename->reject();
    settle();
    // The refusal holds in the service itself and not only in the sheet, so callers that show no
    // sheet are held to it too.
    EXPECT_FALSE(ColorListServices::rename(greens, QStringLiteral("Fill")));

    // The header row: the list's icon and name, the chevron at the far end.
    auto *row = content->findChild<ColorSwatchLists *>()->headers().constFirst()->parentWidget();
    ASSERT_TRUE(row);
    auto *icon = row->findChild<QLabel *>(QStringLiteral("colorListIcon"));
    auto *name = row->findChild<QLabel *>(QStringLiteral("colorListName"));
    ASSERT_TRUE(icon && name);
    EXPECT_EQ(icon->text(), QStringLiteral("\u2665")) << "the favourites have the heart";
    EXPECT_EQ(name->text(), QStringLiteral("Favorites"));
    // The button starts to the right of where the name label ends.
    EXPECT_GT(content->findChild<ColorSwatchLists *>()->headers().constFirst()->x(), name->geometry().right());

    // Deleting a list through its alert takes it out of the tab, and nothing writes it back.
    ASSERT_TRUE(headerNames().contains(QStringLiteral("Greens")));
    // The path is kept and the file is seen to exist before the deletion; otherwise the later
    // check that it is gone would prove nothing.
    const QString file = greens->filePath();
    ASSERT_TRUE(QFile::exists(file));
    QPointer<QDialog> alert = ColorListSheets::confirmDeleteList(tab, greens);
    alert->findChild<QPushButton *>(QStringLiteral("colorSheetAction"))->click();
    settle();
    EXPECT_FALSE(headerNames().contains(QStringLiteral("Greens")));
    // The test still holds the deleted list through its shared pointer. Such a leftover must
    // refuse edits, because a write would put the file, and with it the list, back.
    EXPECT_FALSE(greens->isEditable());
    Error error;
    // The refusal has to carry a reason, and the two checks after it show that the attempt brought
    // back neither the file nor the list.
    EXPECT_FALSE(colors->add(VTColor::srgb(0, 1, 0, 1), greens, &error));
    EXPECT_FALSE(error.localizedFailureReason().isEmpty());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(ColorList::named(QStringLiteral("Greens")));
    // Looks at the grids in the palette too, since one of them could go on showing the deleted
    // list after its header has gone.
    for (ColorGrid *grid : content->findChildren<ColorGrid *>())
        EXPECT_FALSE(grid->list()->sameListAs(*greens));

    // Deleting by name, as the preferences do, tells the tab as well.
    sheet = ColorListSheets::newList(tab, colors);
    typeAndConfirm(sheet, QStringLiteral("Blues"));
    ASSERT_TRUE(headerNames().contains(QStringLiteral("Blues")));
    // Deleted without the alert, so the tab has to learn of it from the service and not from its
    // own sheet.
    EXPECT_TRUE(ColorListServices::deleteList(QStringLiteral("Blues")));
    settle();
    EXPECT_FALSE(headerNames().contains(QStringLiteral("Blues")));
    EXPECT_FALSE(ColorList::named(QStringLiteral("Blues")));
}

TEST_F(ColorPaletteTest, SaveFailuresOfTheGridMenuAreShown)
{
    // A list whose file cannot be written (a folder stands in its place).
    auto reds = std::make_shared<ColorList>(QStringLiteral("Reds"));
    reds->setColor(VTColor::srgb(1, 0, 0, 1), QStringLiteral("Red"));
    // The first write has to work, so that the file exists and can then be swapped for a folder. A
    // folder at that path makes the later writes fail even for a user whom file permissions would
    // not stop.
    ASSERT_TRUE(reds->write());
    const QString file = reds->filePath();
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));
    QWidget owner;
    owner.show();
    // Builds a fresh menu for the colour "Red", triggers the item with this title and returns the
    // tool tip's text at that moment. A title that is not in the menu is recorded as a failure and
    // gives an empty string.
    const auto run = [&](const QString &title) {
        QToolTip::hideText();
        std::unique_ptr<QMenu> menu(ColorGridMenuItems::menu(&owner, reds, QStringLiteral("Red"),
                                                            ControlBinding<Colors>::constant(Colors::one(VTColor::srgb(0, 0, 1, 1))),
                                                            colors, false));
        for (QAction *action : menu->actions())
            if (action->text() == title) {
                // The report shows at once (a tool tip goes away by itself).
                action->trigger();
                return QToolTip::text();
            }
        ADD_FAILURE() << "no item " << title.toStdString();
        return QString();
    };
    const QString added = run(QStringLiteral("Add Color"));
    EXPECT_TRUE(added.contains(QStringLiteral("could not be saved"))) << added.toStdString();
    const QString removed = run(QStringLiteral("Remove Color"));
    EXPECT_TRUE(removed.contains(QStringLiteral("could not be saved"))) << removed.toStdString();

    // A rename that cannot be saved is reported and leaves the colour its old name.
    const QStringList keys = reds->allKeys();
    QPointer<QDialog> rename = ColorListSheets::renameColor(&owner, reds, keys.constFirst(), colors);
    rename->findChild<QLineEdit *>(QStringLiteral("colorSheetField"))->setText(QStringLiteral("Crimson"));
    rename->findChild<QPushButton *>(QStringLiteral("colorSheetAction"))->click();
    settle();
    ASSERT_TRUE(rename && rename->isVisible());
    EXPECT_TRUE(rename->findChild<QMessageBox *>(QStringLiteral("colorSheetWarning")));
    // The new name must not linger in memory when the file could not be written, or the list on
    // screen and the saved one would differ.
    EXPECT_EQ(reds->allKeys(), keys);
    EXPECT_FALSE(reds->colorWithKey(QStringLiteral("Crimson")));
    // The refused sheet is still open at this point, so the test closes it by deleting it.
    delete rename;
    // Clears the folder from the list's path, so it does not block the file there for tests that
    // run later.
    QDir(file).removeRecursively();
}

TEST_F(ColorPaletteTest, TheClearButtonOfTheCurrentColourSwatchTurnsTheColourOff)
{
    fillWith(wide, VTColor::srgb(1, 0, 0, 1));
    select({wide});
    // Saved before the popover opens, so that the single step checked at the end has to cover the
    // whole way from the click on the swatch to the fill that is off.
    const PlistDictionary saved = savedCanvas();
    auto content = palette(DisplayMode::full);
    auto *swatch = content->findChild<QWidget *>(QStringLiteral("colorPaletteCurrentColor"));
    ASSERT_TRUE(swatch);
    QTest::mouseClick(swatch, Qt::LeftButton, {}, swatch->rect().center());
    settle();
    ColorSwatchesPopoverContent *popover = nullptr;
    // The popover is a window of its own and so not found among the palette's children. The loop
    // takes the first visible top-level widget that holds the popover's content.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && !popover)
            popover = top->findChild<ColorSwatchesPopoverContent *>();
    ASSERT_TRUE(popover);
    ASSERT_TRUE(popover->quickShotButtons()->clearButton());
    popover->quickShotButtons()->clearButton()->click();
    settle();
    EXPECT_FALSE(wide->fillStyle()->draws());
    expectOneStepBackTo(saved);
    // Picking the clear button is not relied on to close the popover; it is closed here so that it
    // does not stay open over later tests.
    popover->window()->close();
    settle();
}

TEST_F(ColorPaletteTest, EqualStylesOfTwoShapesAreOneColourAndTheTextModeEditsTheTextColour)
{
    // Two squiggle fills made apart but alike are one fill: the pattern colour shows.
    const VTColor red = VTColor::srgb(1, 0, 0, 1), blue = VTColor::srgb(0, 0, 1, 1), green = VTColor::srgb(0, 1, 0, 1);
    // Two calls make two separate style objects with equal values, which is the point: comparing
    // them by identity would report several fills.
    fillWith(wide, red, VTFillType::Squiggle);
    fillWith(narrow, red, VTFillType::Squiggle);
    select({wide, narrow});
    EXPECT_TRUE(colors->fillColor().wrappedValue().isOne());
    EXPECT_EQ(colors->color(), Colors::one(red));
    // Writes the pattern colour of both squiggles. Afterwards the two still count as one colour,
    // blue, which would fail if only the first shape had been changed.
    colors->setColor(Colors::one(blue));
    colors->updatePalette();
    EXPECT_EQ(colors->color(), Colors::one(blue)) << "one pick over two shapes leaves them alike";
    // Back to red, so the text part below starts with no step on the undo stack.
    undo()->undo();
    settle();

    // The text mode reads and writes the text style's colour, in one step.
    colors->setDisplayMode(ColorDisplaySetting::text);
    const PlistDictionary saved = savedCanvas();
    colors->setColor(Colors::one(green));
    settle();
    // The colour was set through one view model and is read through two. Both are refreshed first,
    // so that the checks compare current values.
    window->textStyleViewModel.get()->updatePalette();
    colors->updatePalette();
    EXPECT_EQ(colors->textColor(), Colors::one(green));
    EXPECT_EQ(colors->displayColor(), Colors::one(green));
    EXPECT_EQ(window->textStyleViewModel.get()->fontColor().wrappedValue(), Colors::one(green));
    expectOneStepBackTo(saved);
    // The display mode is put back to the fill, as in the other tests that change it.
    colors->setDisplayMode(ColorDisplaySetting::fill);
}

TEST_F(ColorPaletteTest, AReadOnlyDocumentAndLockedShapesKeepTheirColours)
{
    select({wide});
    VFWithoutUndo(undo(), [&] { wide->setIsLocked(true); });
    colors->updatePalette();
    // Taken with the lock already on, so that only the refused pick and the refused turning off
    // could make a difference.
    const PlistDictionary before = savedCanvas();
    colors->setColor(Colors::one(VTColor::srgb(1, 0, 0, 1)));
    colors->turnOffColor();
    EXPECT_EQ(savedCanvas(), before);
    // Unlocked again, so that from here on only the read-only state can be what stops an edit.
    VFWithoutUndo(undo(), [&] { wide->setIsLocked(false); });

    window->setReadOnly(true);
    colors->updatePalette();
    EXPECT_TRUE(colors->disabled());
    auto content = palette(DisplayMode::full);
    EXPECT_FALSE(content->findChild<QWidget *>(QStringLiteral("colorQuickShotButtons"))->isEnabled());
    // A second snapshot is needed, because unlocking the shape has changed the canvas since
    // `before`.
    const PlistDictionary shown = savedCanvas();
    colors->setColor(Colors::one(VTColor::srgb(1, 0, 0, 1)));
    // forceDisplay() is tried as well, since it turns a colour on by a way of its own, and it too
    // has to respect the read-only state.
    colors->forceDisplay(VTColor::srgb(1, 0, 0, 1));
    EXPECT_EQ(savedCanvas(), shown);
    window->setReadOnly(false);
}

TEST_F(ColorPaletteTest, InTheHudThePaletteIsTheSwatchesOfTheSelectionsColour)
{
    // A line is selected while the palette's mode is still the fill, so the HUD has to go by the
    // selection and not by that mode.
    select({line});
    auto content = palette(DisplayMode::hud);
    auto *swatches = content->findChild<ColorSwatchesPopoverContent *>();
    ASSERT_TRUE(swatches);
    EXPECT_FALSE(content->findChild<ColorPicker *>());
    const PlistDictionary before = savedCanvas();
    // Hands over the colour as if it had been picked from the screen, without needing a real pick.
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
    // The window may hold more than one colour palette, so it is enough that one of them is
    // visible.
    bool shown = false;
    for (ColorPalette *candidate : controller->window()->findChildren<ColorPalette *>())
        shown = shown || candidate->isVisible();
    EXPECT_TRUE(shown);
}

// Docked in the window (an expanded sidebar holds the palette's content inside the document
// window), the picker changes its page inside the window: neither another tab nor another
// selection resizes the document window.
TEST_F(ColorPaletteTest, ThePickerDockedInTheWindowLeavesTheWindowItsSize)
{
    select({wide});
    auto content = palette(DisplayMode::full);
    QWidget *sidebarHost = controller->window()->centralWidget();
    ASSERT_TRUE(sidebarHost);
    // From here on the palette is a child inside the window and no longer a window of its own. Qt
    // hides a widget when it gets a new parent, so it has to be shown again.
    content->setParent(sidebarHost);
    content->show();
    settle();
    auto *picker = content->findChild<ColorPicker *>();
    ASSERT_TRUE(picker);
    // Makes sure the picker really sits in the document window; otherwise the size checks below
    // would pass without testing anything.
    ASSERT_EQ(picker->window(), controller->window());
    // Measured after the docking has settled, so the comparison is about the tabs and the
    // selections and not about adding the palette.
    const QSize size = controller->window()->size();
    for (const auto &[text, tab] : picker->tabMenuItems()) {
        picker->selectTab(tab);
        settle();
        EXPECT_EQ(controller->window()->size(), size) << text.toStdString();
    }
    // One shape, nothing, then two shapes: the picker goes through a single colour, an empty
    // selection and a mixed one while the window has to keep its size.
    for (const GraphicList &selection : {GraphicList {narrow}, GraphicList {}, GraphicList {wide, narrow}}) {
        select(selection);
        EXPECT_EQ(controller->window()->size(), size) << selection.size() << " selected";
    }
    // Taken out of the window again, because `content` is owned by its unique_ptr and not by the
    // window it was lent to.
    content->setParent(nullptr);
}

} // namespace
