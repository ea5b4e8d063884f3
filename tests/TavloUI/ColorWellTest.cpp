// The colour well as a person uses it: what its swatch shows, its colour drags and drops, the
// swatches popover, and the hand-off of the shared colour panel between wells, under the
// offscreen platform with a real window view model.

#include "support/FakeColorPanel.h"
#include "support/ViewModelTestSupport.h"
#include "support/ViewTestSupport.h"

#include <TavloUI/ColorPicker/ColorDrag.h>
#include <TavloUI/ColorPicker/ColorList.h>
#include <TavloUI/ColorPicker/ColorPanelWindow.h>
#include <TavloUI/ColorPicker/ColorPicker.h>
#include <TavloUI/ColorPicker/ColorPickerPopover.h>
#include <TavloUI/ColorPicker/ColorSlider.h>
#include <TavloUI/ColorPicker/ColorSmear.h>
#include <TavloUI/ColorPicker/ColorSwatch.h>
#include <TavloUI/ColorPicker/ColorSwatchesPopover.h>
#include <TavloUI/ColorPicker/ColorWell.h>
#include <TavloUI/ColorPicker/SwitchableSwatches.h>
#include <TavloUI/PaletteControls/PaletteColors.h>

#include <Vanta/Property.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Colors = MultipleValues<VTColor>;

// Fixture for wells living in one window. The view model comes from WindowFixture, a base class,
// so it outlives all the members below. Each test gets a fresh window, panel and list directory,
// and the wells it places are children of the window and die with it.
class ColorWellTest : public ::testing::Test, protected WindowFixture
{
protected:
    void SetUp() override
    {
        ensureApplication();
        // Lists written during a test go to this temporary directory, so they do not mix with the
        // lists of a real user or of another test.
        ColorList::resetRegistryForTesting(lists.path());
        viewModel->setColorPanel(&panel);
        window.resize(300, 100);
        // The layout installs itself on the window; place() reaches it through window.layout() and
        // would find null without this line.
        new QVBoxLayout(&window);
    }
    void TearDown() override
    {
        // The listener goes first, then the panel. The panel is a member of this fixture and is
        // destroyed before the view model in the base class, so the view model must hold no
        // pointer to it by then. The registry is reset here too, while the temporary directory
        // still exists.
        viewModel->setColorPanelListener(nullptr);
        viewModel->setColorPanel(nullptr);
        ColorList::resetRegistryForTesting({});
    }
    // Builds a well bound to the caller's property and shows it at its fixed width, which is what
    // the true argument selects. Calling it twice stacks two wells in the same window and view
    // model. The exposure check is an EXPECT because the ASSERT macros cannot be used in a
    // function that returns a value.
    ColorWell *place(Property<Colors> &value)
    {
        auto *well = new ColorWell(ControlBinding<Colors>::to(value), viewModel.get(), true, &window);
        window.layout()->addWidget(well);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return well;
    }
    // Draws the widget into an image of its own size, so widget coordinates such as swatchRect()
    // can be used as pixel coordinates. A new QImage holds undefined pixels, hence the fill before
    // drawing.
    static QImage render(QWidget *widget)
    {
        QImage image(widget->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        widget->render(&image);
        return image;
    }

    // Members are destroyed from the bottom up: the window takes its wells along while the panel,
    // the list directory and the preferences are still there. Keep the window last.
    ScopedPreferences preferences;
    QTemporaryDir lists;
    FakeColorPanel panel;
    QWidget window;
};

TEST(ColorSwatchTest, DrawsNoColourTranslucentAndMixedValues)
{
    ensureApplication();
    const auto paint = [](const Colors &value) {
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        ColorSwatchControl::paint(painter, QRectF(0, 0, 40, 20), value);
        return image;
    };
    // No colour: white with a red slash from the bottom-left to the top-right corner.
    const QImage none = paint(Colors::none());
    // On white, red ink shows as a drop in the green channel, from 255 towards 0. The slash
    // crosses column 20 near the middle row, 10, so the lowest green of rows 8 to 12 finds it even
    // when smoothing spreads it over several pixels. With no slash the value stays 255 and the
    // check fails.
    int reddest = 255;
    for (int y = 8; y <= 12; ++y)
        reddest = std::min(reddest, none.pixelColor(20, y).green());
    EXPECT_LT(reddest, 120);
    // These two points lie in the upper-left and lower-right corners, the ones the slash does not
    // touch.
    EXPECT_EQ(none.pixelColor(3, 3).rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(none.pixelColor(36, 17).rgb(), QColor(Qt::white).rgb());
    // Half-transparent red: darker over the black upper-left half, lighter over the lower-right.
    const QImage half = paint(Colors::one(VTColor::srgb(1, 0, 0, 0.5)));
    // Half of red over black gives 0.5 * 255, about 128, with no green. Over white the red stays
    // 255 and the green of the white shows through at about 128. The tolerance of 2 absorbs
    // rounding.
    EXPECT_NEAR(half.pixelColor(3, 3).red(), 128, 2);
    EXPECT_EQ(half.pixelColor(3, 3).green(), 0);
    EXPECT_EQ(half.pixelColor(36, 17).red(), 255);
    EXPECT_NEAR(half.pixelColor(36, 17).green(), 128, 2);
    // Opaque: the colour alone.
    EXPECT_EQ(paint(Colors::one(VTColor::blueColor())).pixelColor(3, 3).rgb(), QColor(0, 0, 255).rgb());
    // Mixed: white with a grey ellipsis in the middle.
    const QImage mixed = paint(Colors::multiple());
    EXPECT_EQ(mixed.pixelColor(2, 2).rgb(), QColor(Qt::white).rgb());
    // Looks for one clearly darker pixel anywhere in the central block, x 10 to 29 and y 4 to 15,
    // so the test does not depend on the exact place or size of the dots.
    bool grey = false;
    for (int x = 10; x < 30; ++x)
        for (int y = 4; y < 16; ++y)
            grey = grey || mixed.pixelColor(x, y).red() < 240;
    EXPECT_TRUE(grey);
}

TEST(ColorDragTest, CarriesTheWholeColourAndAPlainOne)
{
    ensureApplication();
    const VTColor cmyk = VTColor::cmyk(0.1, 0.6, 0.2, 0.05, 0.7);
    // No drag takes over the data here, so the test owns it.
    std::unique_ptr<QMimeData> data(ColorDrag::mimeData(cmyk));
    EXPECT_TRUE(data->hasColor()); // what other applications read
    EXPECT_EQ(ColorDrag::color(*data), cmyk); // ours keeps CMYK and alpha
    // A plain colour from elsewhere still reads; a broken own form falls back to it.
    QMimeData plain;
    plain.setColorData(QColor(10, 20, 30));
    EXPECT_EQ(ColorDrag::color(plain)->hexString(), QStringLiteral("#0A141E"));
    // The broken own form is added beside the plain colour already set, so both are present and
    // the reader has to give up on the first before it uses the second. 10, 20, 30 is 0A, 14, 1E
    // in hex.
    plain.setData(QString::fromLatin1(ColorDrag::MimeType), "{not json");
    EXPECT_EQ(ColorDrag::color(plain)->hexString(), QStringLiteral("#0A141E"));
    // Data without a colour in either form gives an empty result, not a default colour.
    EXPECT_FALSE(ColorDrag::color(QMimeData()));
}

TEST_F(ColorWellTest, SwatchColourReadsAndWritesAsThePopoverNeeds)
{
    Property<Colors> value(Colors::none());
    ColorWell *well = place(value);
    struct Case
    {
        Colors shown;
        std::optional<VTColor> popover;
    };
    // Mixed and no colour are told apart: a mix gives the popover nothing to mark, while no colour
    // is a choice of its own and reads as the clear colour. The no-colour case stands last because
    // the check after the loop expects the value to be none still.
    for (const Case &c : {Case{Colors::multiple(), std::nullopt}, Case{Colors::one(VTColor::redColor()), VTColor::redColor()},
                          Case{Colors::none(), VTColor::clearColor()}}) {
        value.setValue(c.shown);
        EXPECT_EQ(well->swatchColor(), c.popover);
    }
    well->setSwatchColor(std::nullopt);
    EXPECT_TRUE(value.value().isNone()); // no colour writes nothing
    // Starting from a mix shows that picking a swatch replaces all the differing values with the
    // one colour.
    value.setValue(Colors::multiple());
    well->setSwatchColor(VTColor::greenColor());
    EXPECT_EQ(value.value(), Colors::one(VTColor::greenColor()));
}

TEST_F(ColorWellTest, ShowsTheValueAndTheButtonAndStaysWithinItsWidths)
{
    Property<Colors> value(Colors::one(VTColor::srgb(0, 0.5, 0)));
    ColorWell *well = place(value);
    EXPECT_EQ(well->width(), ColorWell::idealWidth);
    EXPECT_EQ(well->buttonRect().width(), ColorWell::buttonWidth);
    // QRect::right() is left + width - 1, so this places the button flush with the well's right
    // edge.
    EXPECT_EQ(well->buttonRect().right(), well->width() - 1);
    const QImage shown = render(well);
    const QPoint middle = well->swatchRect().center();
    // The green component 0.5 becomes 0.5 * 255, rounded to 128.
    EXPECT_EQ(shown.pixelColor(middle).rgb(), QColor(0, 128, 0).rgb());
    // With false as the third argument the well is not held at its ideal width: it may shrink to
    // the minimum and grows with its layout.
    ColorWell loose(ControlBinding<Colors>::to(value), viewModel.get(), false);
    EXPECT_EQ(loose.minimumSizeHint().width(), ColorWell::minimumWidth);
    EXPECT_EQ(loose.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    // Disabled: covered by the dimmed control background.
    well->setEnabled(false);
    EXPECT_NE(render(well).pixelColor(middle).rgb(), QColor(0, 128, 0).rgb());
}

TEST_F(ColorWellTest, AColourDroppedOnTheWellBecomesItsColour)
{
    Property<Colors> value(Colors::multiple());
    ColorWell *well = place(value);
    std::unique_ptr<QMimeData> data(ColorDrag::mimeData(VTColor::gray(0.25)));
    // Drag events are sent to the well directly, enter before drop as in a real drag. The events
    // only point at the mime data, which has to outlive both of them.
    QDragEnterEvent enter(well->rect().center(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(well, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(well->rect().center()), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(well, &drop);
    EXPECT_EQ(value.value(), Colors::one(VTColor::gray(0.25)));
    QMimeData text;
    // The text happens to be a colour name, yet it is not colour data, so the well must turn the
    // drag away when it enters.
    text.setText(QStringLiteral("red"));
    QDragEnterEvent refused(well->rect().center(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(well, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(ColorWellTest, ClickingTheSwatchPicksFromAListAndTheChitClosesThePopover)
{
    // Twenty hues, 0 to 0.95 in steps of 0.05, are all different, so a chosen colour matches one
    // chit of the list. The list has to be written before it can be looked up by name below.
    auto list = std::make_shared<ColorList>(QStringLiteral("Brights"));
    for (int i = 0; i < 20; ++i)
        list->setColor(VTColor::fromHSB(i / 20.0, 1, 1), QStringLiteral("Hue %1").arg(i));
    ASSERT_TRUE(list->write());
    Property<Colors> value(Colors::multiple());
    ColorWell *well = place(value);
    QTest::mouseClick(well, Qt::LeftButton, {}, well->swatchRect().center());
    ASSERT_TRUE(well->isSwatchesPopoverShown());
    auto *content = well->swatchesPopover()->findChild<ColorSwatchesPopoverContent *>();
    ASSERT_TRUE(content);
    // The lists come by name, the shipped ones among them; the chooser picks ours.
    ASSERT_TRUE(content->grid());
    content->chooseList(ColorList::named(QStringLiteral("Brights")));
    ColorSwatchesPopoverGrid *grid = content->grid();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->list()->name(), QStringLiteral("Brights"));
    // 20 colours: rows of 8, 8 and 4 chits, 40 by 20 points, 1 point apart; no ring for a mix.
    EXPECT_EQ(grid->height(), 3 * 20 + 2);
    // Index 9 is row 1, column 1 in rows of eight, so its corner is one chit and one gap in from
    // each side: x = 40 + 1, y = 20 + 1.
    EXPECT_EQ(grid->chitRect(9), QRect(41, 21, 40, 20));
    EXPECT_FALSE(grid->isChitSelected(3));
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->chitRect(3).center());
    EXPECT_EQ(value.value(), Colors::one(VTColor::fromHSB(3 / 20.0, 1, 1)));
    // Lets the event loop run before the popover is asked about, so a close that is posted by the
    // click has happened too.
    QApplication::processEvents();
    EXPECT_FALSE(well->isSwatchesPopoverShown());
    // Opened again, the chosen colour's chit wears the ring.
    well->openSwatchesPopover();
    // The content is looked up again because the earlier pointer belongs to the popover that was
    // closed. The list is not chosen a second time: a ring on chit 3 expects the reopened popover
    // to come back to the same list.
    content = well->swatchesPopover()->findChild<ColorSwatchesPopoverContent *>();
    EXPECT_TRUE(content->grid()->isChitSelected(3));
    EXPECT_FALSE(content->grid()->isChitSelected(4));
}

// Walks two wells through one shared panel in a single sequence; each block starts from the state
// the previous one left, so the order of the steps matters. A well's button acts differently when
// the well holds the panel, and opening a picker hands the panel over only while the panel is on
// screen.
TEST_F(ColorWellTest, ThePanelFollowsTheWellThatTookItUntilReleased)
{
    Property<Colors> first(Colors::one(VTColor::redColor()));
    Property<Colors> second(Colors::multiple());
    ColorWell *a = place(first);
    ColorWell *b = place(second);

    // Idle, click: the picker opens; with the panel hidden nothing is handed over.
    QTest::mouseClick(a, Qt::LeftButton, {}, a->buttonRect().center());
    ASSERT_TRUE(a->isPickerPopoverShown());
    ASSERT_TRUE(a->pickerPopover()->popoverWindow());
    EXPECT_FALSE(a->isSystemColorPanelTarget());
    // The picker's colour-panel command: popover closes, panel shows red, A holds it.
    auto *picker = a->pickerPopover()->popoverWindow()->findChild<ColorPicker *>();
    ASSERT_TRUE(picker);
    // The clicked button sits inside the popover that its command closes, so the event loop runs
    // before the result is checked.
    picker->colorPanelButton()->click();
    QApplication::processEvents();
    EXPECT_FALSE(a->isPickerPopoverShown());
    EXPECT_TRUE(panel.shown);
    EXPECT_EQ(panel.current, VTColor::redColor());
    EXPECT_TRUE(a->isSystemColorPanelTarget());
    // pick() plays a user's choice in the panel. The colour reaches the property through the well
    // that holds the panel at that moment.
    panel.pick(VTColor::blueColor());
    EXPECT_EQ(first.value(), Colors::one(VTColor::blueColor()));

    // B opens its picker while the panel is on screen: the panel moves to B, its mix untouched.
    b->clickButton();
    EXPECT_TRUE(b->isSystemColorPanelTarget());
    EXPECT_FALSE(a->isSystemColorPanelTarget());
    // Taking the panel over writes nothing; the mix ends with the first colour picked afterwards,
    // which goes to B and leaves A's value alone.
    EXPECT_TRUE(second.value().isMultiple());
    panel.pick(VTColor::greenColor());
    EXPECT_EQ(second.value(), Colors::one(VTColor::greenColor()));
    EXPECT_EQ(first.value(), Colors::one(VTColor::blueColor()));
    // Closes the picker but keeps the hold on the panel, which is the state the next click needs
    // in order to release it.
    b->pickerPopover()->popover.setValue(false);

    // A click on the holder releases the panel, which stays open; a second click opens the picker.
    b->clickButton();
    EXPECT_FALSE(b->isSystemColorPanelTarget());
    EXPECT_FALSE(b->isPickerPopoverShown());
    EXPECT_TRUE(panel.shown);
    panel.pick(VTColor::yellowColor());
    // With no holder the yellow goes to neither well, so B keeps its green.
    EXPECT_EQ(second.value(), Colors::one(VTColor::greenColor()));
    b->clickButton();
    EXPECT_TRUE(b->isPickerPopoverShown());
    // The panel was still on screen when the picker opened, so B holds it again at once, with no
    // use of the colour-panel command.
    EXPECT_TRUE(b->isSystemColorPanelTarget());
    b->pickerPopover()->popover.setValue(false);

    // Closing the panel ends it; so does any well of the window going away.
    panel.close();
    EXPECT_FALSE(b->isSystemColorPanelTarget());
    // Puts the panel back on screen by its flag alone, leaving it without a holder until A asks
    // for it.
    panel.shown = true;
    a->pickerPopover()->openSystemColorPanel();
    EXPECT_TRUE(a->isSystemColorPanelTarget());
    // B does not hold the panel here, A does; deleting B nevertheless ends A's hold and clears the
    // view model's listener.
    delete b;
    EXPECT_FALSE(a->isSystemColorPanelTarget());
    EXPECT_EQ(viewModel->colorPanelListener(), nullptr);
}

TEST_F(ColorWellTest, AMixedValueLeavesThePanelsColourAndTheFirstChangeWritesOneColour)
{
    Property<Colors> value(Colors::multiple());
    ColorWell *well = place(value);
    // A mix has no single colour to show, so the panel must keep the one it had. Cyan is set
    // beforehand to make any overwrite visible.
    panel.current = VTColor::cyanColor();
    well->clickButton();
    well->pickerPopover()->openSystemColorPanel();
    EXPECT_EQ(panel.current, VTColor::cyanColor());
    const VTColor cmyk = VTColor::cmyk(0, 1, 0, 0.2);
    panel.pick(cmyk);
    EXPECT_EQ(value.value(), Colors::one(cmyk)); // the panel's colour as it is, CMYK kept
}

TEST_F(ColorWellTest, ADragInTheSharedPanelIsOneUndoStepOfTheWindowHoldingIt)
{
    // This test uses the real panel window, because the grouping of a drag is the subject. It is a
    // local, so the last two lines hand the view model back to the fixture's panel before this one
    // is destroyed.
    ColorPanelWindow shared;
    viewModel->setColorPanel(&shared);
    UndoManager *manager = viewModel->portfolio.get()->undoManager();
    ASSERT_TRUE(manager);
    Property<Colors> value(Colors::one(VTColor::redColor()));
    // Each colour the panel sends is one change to undo, as the inspectors' writes are.
    auto listener = std::make_shared<ColorPanelListener>([&](const VTColor &color) {
        // The old value is read before the write and copied into the undo step; each colour sent
        // during the drag therefore registers a step of its own unless something groups them.
        const Colors before = value.value();
        manager->registerUndo(&value, [&value, before] { value.setValue(before); });
        value.setValue(Colors::one(color));
    });
    // Shown before the listener is set, so nothing the panel does while opening can reach the
    // property.
    shared.show(VTColor::redColor());
    viewModel->setColorPanelListener(listener);
    // Either control will do for a drag; which one exists depends on the picker the panel is
    // showing.
    QWidget *track = shared.window()->findChild<ColorSliderTrack *>();
    if (!track)
        track = shared.window()->findChild<ColorSmear *>();
    ASSERT_TRUE(track);
    const int y = track->height() / 2;
    QTest::mousePress(track, Qt::LeftButton, {}, QPoint(2, y));
    QApplication::processEvents();
    // The moves go 10, 25, 40 and so on, with the event loop run after each. The drag thus spans
    // several turns of the loop, and a single undo step cannot come from everything having
    // happened in one turn.
    for (int x = 10; x < track->width() - 10; x += 15) {
        QTest::mouseMove(track, QPoint(x, y));
        QApplication::processEvents();
    }
    QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(track->width() - 10, y));
    QApplication::processEvents();
    // Guards the checks below: had the drag changed nothing, the value would be red without any
    // undo.
    ASSERT_NE(value.value(), Colors::one(VTColor::redColor()));
    ASSERT_TRUE(manager->canUndo());
    manager->undo();
    // Every change in the group restores the value that stood before it, so arriving at red means
    // the oldest change was undone last.
    EXPECT_EQ(value.value(), Colors::one(VTColor::redColor()));
    EXPECT_FALSE(manager->canUndo()) << "the whole drag is one step";
    viewModel->setColorPanelListener(nullptr);
    viewModel->setColorPanel(&panel);
}

TEST(ColorPanelWindowTest, SendsTheUsersColoursToItsHolderElseToItsDefault)
{
    ensureApplication();
    ScopedPreferences preferences;
    ColorPanelWindow panel;
    QList<VTColor> toText;
    int toHolder = 0;
    panel.setDefaultAction([&](const VTColor &color) { toText << color; });
    panel.show(VTColor::redColor()); // showing with a colour sends nothing
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.color(), VTColor::redColor());
    EXPECT_TRUE(toText.isEmpty());
    ASSERT_TRUE(panel.picker());
    EXPECT_TRUE(panel.picker()->colorPanelButton()->isHidden()); // it is the panel
    // Stands for a colour chosen by the user, which is sent on, unlike the one passed to show().
    panel.picker()->applySampledColor(VTColor::blueColor());
    EXPECT_EQ(toText, QList<VTColor>({VTColor::blueColor()}));
    // The action gets no colour as an argument. While it is set it replaces the default action, so
    // the list of default colours stays at one entry.
    panel.setAction([&] { ++toHolder; });
    panel.picker()->applySampledColor(VTColor::greenColor());
    EXPECT_EQ(toHolder, 1);
    EXPECT_EQ(toText.size(), 1);
    // Without opacity the colours arrive opaque; closing is told.
    panel.setShowsAlpha(false);
    EXPECT_FALSE(panel.picker()->alphaPicker());
    // Removing the action brings the default one back, which then receives the next colour, its
    // alpha of 0.5 raised to 1.
    panel.setAction(nullptr);
    panel.picker()->applySampledColor(VTColor::srgb(1, 0, 0, 0.5));
    EXPECT_DOUBLE_EQ(toText.last().alphaComponent(), 1.0);
    int closings = 0;
    auto token = panel.observeWillClose([&] { ++closings; });
    panel.window()->close();
    EXPECT_EQ(closings, 1);
}

TEST_F(ColorWellTest, ASwapExchangesWholeValuesAsOneUndoStepAndWaitsWhileASideIsMixed)
{
    // Each write registers its own change, as the inspectors' bindings do.
    Property<Colors> first(Colors::one(VTColor::redColor()));
    Property<Colors> second(Colors::one(VTColor::blueColor()));
    // Builds a binding from three functions: read, write and observe. The write opens an undo
    // group of its own, so a single write is one step, and two writes made inside an outer group
    // still count as one.
    const auto undoable = [this](Property<Colors> &value) {
        return ControlBinding<Colors>([&value] { return value.value(); },
                                      [this, &value](const Colors &now) {
                                          undo.beginUndoGrouping();
                                          const Colors before = value.value();
                                          undo.registerUndo(&value, [&value, before] { value.setValue(before); });
                                          value.setValue(now);
                                          undo.endUndoGrouping();
                                      },
                                      [&value](auto observer) { return value.observe(observer); });
    };
    TwoColorSwitchableSwatches swatches(undoable(first), undoable(second), {}, viewModel.get());
    swatches.show();
    QApplication::processEvents();
    EXPECT_EQ(swatches.swapButton()->toolTip(), QStringLiteral("Swap colors"));
    EXPECT_EQ(swatches.firstWell()->width(), ColorWell::idealWidth);
    swatches.swapButton()->click();
    // Both old values have to be read before either is written; writing blue first and then
    // reading that side again would leave blue on both.
    EXPECT_EQ(first.value(), Colors::one(VTColor::blueColor()));
    EXPECT_EQ(second.value(), Colors::one(VTColor::redColor()));
    undo.undo();
    EXPECT_EQ(first.value(), Colors::one(VTColor::redColor()));
    EXPECT_EQ(second.value(), Colors::one(VTColor::blueColor()));
    // One undo restored both sides and nothing is left to undo, so the two writes shared one step.
    EXPECT_FALSE(undo.canUndo());
    // A mixed side cannot be written back: no half swap.
    first.setValue(Colors::multiple());
    EXPECT_FALSE(swatches.swapButton()->isEnabled());
    // Calls the swap directly, past the disabled button: the method itself must also refuse while
    // a side is mixed.
    swatches.swapColors();
    EXPECT_EQ(second.value(), Colors::one(VTColor::blueColor()));
    // The mini form is returned as a widget without a parent, so the test owns it. The two strings
    // become the tooltips of the wells.
    std::unique_ptr<TwoColorSwitchableSwatches> mini(
        TwoColorSwitchableSwatches::mini(undoable(first), undoable(second), "a", "b", viewModel.get()));
    EXPECT_EQ(mini->firstWell()->width(), 50);
    EXPECT_EQ(mini->secondWell()->toolTip(), QStringLiteral("b"));
}

} // namespace
