// The colour picker as a person uses it: the component conversions its sliders show, the hex
// field, tab switching by colour space, slider, swatch and spectrum edits, and one undo step
// per drag on a real selection.

#include "support/ColorListSandbox.h"
#include "support/ViewModelTestSupport.h"
#include "support/ViewTestSupport.h"

#include <TavloUI/ColorPicker/ColorComponents.h>
#include <TavloUI/ColorPicker/ColorList.h>
#include <TavloUI/ColorPicker/ColorPicker.h>
#include <TavloUI/ColorPicker/ColorPickerViewState.h>
#include <TavloUI/ColorPicker/ColorSlider.h>
#include <TavloUI/ColorPicker/ColorSmear.h>
#include <TavloUI/ColorPicker/ComponentPickers.h>
#include <TavloUI/ColorPicker/ScreenColorSampler.h>
#include <TavloUI/PaletteChrome/ShapeAndFillPalette.h>
#include <TavloUI/PaletteControls/NumberFormatter.h>
#include <TavloUI/PaletteControls/PaletteTextField.h>
#include <TavloUI/PaletteControls/TextFieldWithSteppers.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>

#include <TavloShapes/Styles/FillStyleElement.h>

#include <Vanta/Property.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

namespace {

using Colors = MultipleValues<VTColor>;

// Reads what the sliders' fields display, in component order. The count comes from the picker's
// space, so the same helper gives four texts for CMYK and one for greyscale.
QStringList fieldTexts(ColorComponentPicker &picker)
{
    QStringList texts;
    for (int i = 0; i < ColorComponents::count(picker.space()); ++i)
        texts << picker.slider(i)->field()->textField()->text();
    return texts;
}

using ColorPickerTest = ColorListSandbox;

TEST_F(ColorPickerTest, SlidersShowTheComponentsOfTheirSpace)
{
    struct Case
    {
        ColorComponentSpace space;
        VTColor color;
        // One text for each slider, in the units of the field: 0 to 255 for RGB, degrees for hue,
        // percent for the rest. A component is scaled first, so 0.2 of sRGB green reads 0.2 * 255
        // = 51 and a hue of 1/3 reads 120.
        QStringList fields;
    };
    const Case cases[] = {
        {ColorComponentSpace::Rgb, VTColor::srgb(1, 0.2, 0), {"255", "51", "0"}},
        {ColorComponentSpace::Hsb, VTColor::srgb(1, 0, 0), {"360", "100%", "100%"}}, // red's hue is 1
        {ColorComponentSpace::Hsb, VTColor::srgb(0, 1, 0), {"120", "100%", "100%"}},
        {ColorComponentSpace::Hsb, VTColor::gray(0.5), {"0", "0%", "50%"}},
        {ColorComponentSpace::Cmyk, VTColor::cmyk(0.1, 0.25, 0.5, 0.75), {"10%", "25%", "50%", "75%"}},
        {ColorComponentSpace::Cmyk, VTColor::srgb(1, 0, 0), {"0%", "100%", "100%", "0%"}},
        {ColorComponentSpace::Grayscale, VTColor::gray(0.25), {"25%"}},
    };
    for (const Case &c : cases) {
        // The property is declared before the picker bound to it, so it is destroyed after it.
        // Each case gets a new pair and starts without traces of the one before.
        Property<std::optional<VTColor>> value(c.color);
        ColorComponentPicker picker(c.space, ControlBinding<std::optional<VTColor>>::to(value));
        EXPECT_EQ(fieldTexts(picker), c.fields) << c.color.description().toStdString();
    }
    // Pure red has hue 1, not 0, which is why its field reads 360 above. Blue lies at 2/3 of the
    // circle, or 240 degrees.
    EXPECT_DOUBLE_EQ(ColorComponents::hsb(VTColor::redColor())[0], 1.0);
    EXPECT_NEAR(ColorComponents::hsb(VTColor::blueColor())[0], 2.0 / 3, 1e-12);
    // The red track runs with the other components held.
    const auto track = ColorComponents::trackColors(ColorComponentSpace::Rgb, {1, 0.2, 0}, 0);
    // Two stops are enough here: component 0 is replaced by 0 and then by 1, while 0.2 and 0 stay
    // as they are.
    EXPECT_EQ(track, (std::vector<VTColor>{VTColor::srgb(0, 0.2, 0), VTColor::srgb(1, 0.2, 0)}));
    // Hue needs many stops, because both ends of the hue circle are red and a gradient between
    // those two alone would show none of the hues between them.
    EXPECT_EQ(ColorComponents::trackColors(ColorComponentSpace::Hsb, {0, 1, 1}, 0).size(), 36u);
}

TEST_F(ColorPickerTest, EditsKeepTheSpaceOfTheirTabAndTheAlphaOfTheColour)
{
    // The alpha of 0.4 is there to be followed: it has to come through the CMYK edit and then the
    // grey swatch, although neither picker shows it.
    Property<std::optional<VTColor>> value(VTColor::srgb(0.2, 0.4, 0.6, 0.4));
    const auto binding = ControlBinding<std::optional<VTColor>>::to(value);
    ColorComponentPicker cmyk(ColorComponentSpace::Cmyk, binding);
    // Component 1 is magenta. The edit starts from an sRGB colour, so the picker converts it to
    // CMYK, replaces that one component and writes the result in CMYK.
    cmyk.setComponent(1, 0.9);
    ASSERT_TRUE(value.value());
    EXPECT_EQ(value.value()->space(), VTColor::Space::CMYK); // CMYK stays CMYK
    EXPECT_NEAR(value.value()->component(1), 0.9, 1e-12);
    EXPECT_DOUBLE_EQ(value.value()->alphaComponent(), 0.4);
    ColorComponentPicker grey(ColorComponentSpace::Grayscale, binding);
    ASSERT_EQ(grey.graySwatches().size(), 5u);
    EXPECT_EQ(grey.graySwatches()[2]->toolTip(), QStringLiteral("50%"));
    QTest::mouseClick(grey.graySwatches()[2], Qt::LeftButton);
    EXPECT_EQ(value.value(), VTColor::gray(0.5, 0.4).colorUsingSRGB()); // the grey picker writes sRGB
    // With no colour a slider edit makes an opaque colour; the opacity slider writes nothing.
    value.setValue(std::nullopt);
    // The property is empty at this point, so there is no alpha to carry over and the new colour
    // has to come out with alpha 1.
    ColorComponentPicker rgb(ColorComponentSpace::Rgb, binding);
    rgb.setComponent(0, 0.5);
    EXPECT_DOUBLE_EQ(value.value()->alphaComponent(), 1.0);
    value.setValue(std::nullopt);
    AlphaPicker alpha(binding, QString(), false);
    alpha.setAlpha(0.3);
    EXPECT_FALSE(value.value());
}

TEST_F(ColorPickerTest, HexTextSetsTheColourOnlyForSixDigits)
{
    struct Case
    {
        QString typed;
        std::optional<QString> accepted; // the colour's hex afterwards
    };
    // Spaces, tabs and # marks are dropped at the two ends only, so "##123456#" passes while "12
    // 34 56" does not. What remains must be exactly six hex digits: the three-digit short form and
    // an eight-digit form are both refused.
    const Case cases[] = {
        {"  #12ab34  ", "12AB34"}, {"##123456#", "123456"}, {"\t00ff80", "00FF80"},
        {"12 34 56", std::nullopt}, {"#fff", std::nullopt}, {"1234567", std::nullopt},
        {"12345G", std::nullopt},   {"", std::nullopt},      {"#12345678", std::nullopt},
    };
    for (const Case &c : cases) {
        Property<std::optional<VTColor>> value(VTColor::srgb(1, 0.5, 0, 0.25));
        HexField field(ControlBinding<std::optional<VTColor>>::to(value));
        // 0.5 * 255 is 127.5, which rounds up to 128, or 80 in hex. The alpha of 0.25 has no place
        // in the text.
        EXPECT_EQ(field.text(), QStringLiteral("FF8000"));
        field.setText(c.typed);
        if (c.accepted) {
            EXPECT_EQ(ColorComponents::hexString(*value.value()), *c.accepted) << c.typed.toStdString();
            // Six digits say nothing about opacity, so an accepted text replaces red, green and
            // blue and leaves the alpha the colour had.
            EXPECT_DOUBLE_EQ(value.value()->alphaComponent(), 0.25);
            EXPECT_EQ(field.text(), *c.accepted); // shown again in its canonical form
        } else {
            EXPECT_EQ(value.value(), VTColor::srgb(1, 0.5, 0, 0.25)) << c.typed.toStdString();
            EXPECT_EQ(field.text(), c.typed); // left as typed
        }
    }
    // 0.8 * 255 = 204 is CC, 0.2 * 255 = 51 is 33 and 1.0 is FF. The half alpha leaves no mark on
    // the string.
    EXPECT_EQ(ColorComponents::hexString(VTColor::srgb(0.8, 0.2, 1.0, 0.5)), QStringLiteral("CC33FF"));
    EXPECT_EQ(ColorComponents::hexString(VTColor::srgb(0.5, 0.5, 0.5)), QStringLiteral("808080"));
    Property<std::optional<VTColor>> none(std::nullopt);
    // Without a colour the field is blank, yet it still accepts text. With no earlier alpha to
    // keep, the colour it makes is opaque.
    HexField empty(ControlBinding<std::optional<VTColor>>::to(none));
    EXPECT_EQ(empty.text(), QString());
    empty.setText(QStringLiteral("102030"));
    EXPECT_DOUBLE_EQ(none.value()->alphaComponent(), 1.0);
}

TEST_F(ColorPickerTest, WhatTheEditorsSeeOfMixedNoneAndPatternValues)
{
    Property<Colors> value;
    ColorPicker picker(ControlBinding<Colors>::to(value), false, {}, {}, nullptr);
    struct Case
    {
        Colors value;
        std::optional<VTColor> seen;
        // This is not simply the absence of a seen colour. A pattern gives the editors nothing to
        // show, but it is still a colour, so the flag stays false for it.
        bool noColor;
    };
    const VTColor tile = *VTColor::pattern(2, VTColor::redColor(), VTColor::whiteColor());
    // A mix counts as having a colour only when its set names one: the set holding blue is seen as
    // blue, while an empty set, or a mix without a set, is seen as no colour.
    const Case cases[] = {
        {Colors::none(), std::nullopt, true},
        {Colors::multiple(), std::nullopt, true},
        {Colors::multiple(Colors::Set{}), std::nullopt, true},
        {Colors::multiple(Colors::Set{VTColor::blueColor()}), VTColor::blueColor(), false},
        {Colors::one(tile), std::nullopt, false},
        {Colors::one(VTColor::greenColor()), VTColor::greenColor(), false},
    };
    for (const Case &c : cases) {
        value.setValue(Colors::one(VTColor::blackColor())); // mixed values compare equal: pass by a colour
        value.setValue(c.value);
        EXPECT_EQ(picker.pickerColor().value(), c.seen);
        EXPECT_EQ(picker.hasNoColor(), c.noColor);
    }
    // A written colour ends a mix; writing no colour changes nothing.
    value.setValue(Colors::multiple());
    picker.pickerColor().setValue(std::nullopt);
    EXPECT_TRUE(value.value().isMultiple());
    // The sampled colour replaces the whole mix with a single value. The empty sample further down
    // must then leave that red in place.
    picker.applySampledColor(VTColor::redColor());
    EXPECT_EQ(value.value(), Colors::one(VTColor::redColor()));
    picker.applySampledColor(std::nullopt); // the eyedropper cancelled
    EXPECT_EQ(value.value(), Colors::one(VTColor::redColor()));
}

TEST_F(ColorPickerTest, IncomingColoursMoveTheSliderTabsToTheirSpace)
{
    Property<Colors> value(Colors::one(VTColor::redColor()));
    ColorPicker picker(ControlBinding<Colors>::to(value), false, {}, {}, nullptr);
    struct Step
    {
        ColorFormat from;
        VTColor incoming;
        ColorFormat to;
    };
    // Only a slider tab follows the colour, and only when needed. HSB stays for an sRGB colour,
    // and the greyscale tab stays even for a strong green. Swatches and spectrum never move in
    // these steps, and a pattern leaves the RGB tab alone.
    const Step steps[] = {
        {ColorFormat::Rgb, VTColor::cmyk(0, 1, 1, 0), ColorFormat::Cmyk},
        {ColorFormat::Cmyk, VTColor::srgb(0.1, 0.2, 0.3), ColorFormat::Rgb},
        {ColorFormat::Hsb, VTColor::srgb(0.3, 0.2, 0.3), ColorFormat::Hsb},
        {ColorFormat::Grayscale, VTColor::srgb(0.3, 0.9, 0.3), ColorFormat::Grayscale},
        {ColorFormat::Rgb, VTColor::gray(0.4), ColorFormat::Grayscale},
        {ColorFormat::Swatches, VTColor::cmyk(0, 0, 1, 0), ColorFormat::Swatches},
        {ColorFormat::Spectrum, VTColor::gray(0.1), ColorFormat::Spectrum},
        {ColorFormat::Rgb, *VTColor::pattern(4, VTColor::blackColor(), VTColor::whiteColor()), ColorFormat::Rgb},
    };
    for (const Step &s : steps) {
        // The tab is chosen while the previous step's colour is still in the value, so a move seen
        // afterwards comes from the incoming colour.
        picker.selectTab(s.from);
        value.setValue(Colors::one(s.incoming));
        // The event loop gets a turn before the check, so a tab change that is posted rather than
        // made at once has also taken place.
        QApplication::processEvents();
        EXPECT_EQ(picker.selectedTab(), s.to) << s.incoming.description().toStdString();
    }
    // The tab is remembered for the next picker.
    picker.selectTab(ColorFormat::Hsb);
    // The value still holds the pattern from the last step, which points to no slider tab, so HSB
    // can only come from the remembered choice.
    ColorPicker next(ControlBinding<Colors>::to(value), false, {}, {}, nullptr);
    EXPECT_EQ(next.selectedTab(), ColorFormat::Hsb);
}

TEST_F(ColorPickerTest, TheSpectrumStripTakesTheSpectrumOutOfTheTabChooser)
{
    // A CMYK colour makes the later move off the spectrum tab recognisable: it has to end on the
    // CMYK tab, not on a fixed one.
    Property<Colors> value(Colors::one(VTColor::cmyk(0.2, 0, 0, 0)));
    ColorPicker picker(ControlBinding<Colors>::to(value), false, {}, {}, nullptr);
    EXPECT_TRUE(picker.showsColorSpectrumInPalette()); // the default
    EXPECT_TRUE(picker.spectrumStrip());
    // findText gives -1 when no entry matches. While the strip is shown, the chooser must not
    // offer the spectrum a second time.
    EXPECT_EQ(picker.tabChooser()->findText(QStringLiteral("Color Spectrum")), -1);
    picker.setShowsColorSpectrumInPalette(false);
    EXPECT_FALSE(picker.spectrumStrip());
    picker.selectTab(ColorFormat::Spectrum);
    EXPECT_EQ(picker.tabChooser()->currentText(), QStringLiteral("Color Spectrum"));
    // The toggle keeps the tab: no editor, no opacity slider, the strip at the bottom.
    picker.setShowsColorSpectrumInPalette(true);
    EXPECT_EQ(picker.selectedTab(), ColorFormat::Spectrum);
    EXPECT_FALSE(picker.editor());
    EXPECT_FALSE(picker.alphaPicker());
    EXPECT_EQ(picker.tabChooser()->currentIndex(), -1);
    // The preference turning on from the spectrum tab moves to the colour's slider tab first.
    picker.setShowsColorSpectrumInPalette(false);
    VFPreference *preference = VFPreference::preferenceForKey(QStringLiteral("ShowColorSpectrumInPalette"));
    // Writing false first makes the following true a real change, whatever the preference held
    // before.
    preference->setBoolValue(false);
    preference->setBoolValue(true);
    EXPECT_EQ(picker.selectedTab(), ColorFormat::Cmyk);
    EXPECT_TRUE(picker.showsColorSpectrumInPalette());
    // The list preferences' button only on the swatches tab.
    EXPECT_TRUE(picker.listPreferencesButton()->isHidden());
    picker.selectTab(ColorFormat::Swatches);
    EXPECT_FALSE(picker.listPreferencesButton()->isHidden());
}

TEST_F(ColorPickerTest, NoColourLocksTheEditorsButNotTheSwatches)
{
    Property<Colors> value(Colors::none());
    ColorPicker picker(ControlBinding<Colors>::to(value), false, {}, {}, nullptr);
    for (const ColorFormat tab : ColorFormats::allCases) {
        // With the strip on, the spectrum tab has no editor and the assertion below would fail, so
        // the strip is switched off for that one tab.
        picker.setShowsColorSpectrumInPalette(tab != ColorFormat::Spectrum);
        picker.selectTab(tab);
        ASSERT_TRUE(picker.editor());
        // The lock sits on the widget around the editor, so the check goes to the parent. Swatches
        // stay usable because choosing one is a way to get from no colour to a colour.
        EXPECT_EQ(picker.editor()->parentWidget()->isEnabled(), tab == ColorFormat::Swatches)
            << ColorFormats::rawValue(tab).toStdString();
        EXPECT_FALSE(picker.alphaPicker()->isEnabled());
        EXPECT_FALSE(picker.eyedropperButton()->isEnabled());
    }
    EXPECT_TRUE(picker.colorPanelButton()->isEnabled());
    value.setValue(Colors::one(VTColor::redColor()));
    QApplication::processEvents();
    EXPECT_TRUE(picker.eyedropperButton()->isEnabled());
}

TEST_F(ColorPickerTest, ASliderDragWritesEveryMoveAndClampsAtTheEnds)
{
    Property<std::optional<VTColor>> value(VTColor::srgb(0.5, 0.5, 0.5, 0.4));
    QWidget window;
    window.resize(300, 120);
    auto *picker = new ColorComponentPicker(ColorComponentSpace::Rgb, ControlBinding<std::optional<VTColor>>::to(value),
                                            {}, &window);
    picker->resize(300, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ColorSliderTrack *green = picker->slider(1)->track();
    // Counts changes to the value, not mouse events: 0.5 to 0 on the press, to about 0.25 on the
    // first move and to 1 on the second make three.
    int writes = 0;
    auto token = value.observe([&](const std::optional<VTColor> &) { ++writes; });
    const int y = green->height() / 2;
    QTest::mousePress(green, Qt::LeftButton, {}, QPoint(0, y));
    EXPECT_DOUBLE_EQ(value.value()->greenComponent(), 0.0);
    // The travel is taken as the width less 8, so a quarter of it should give 0.25. The tolerance
    // covers the position being cut to a whole pixel.
    QTest::mouseMove(green, QPoint(int((green->width() - 8) * 0.25), y));
    EXPECT_NEAR(value.value()->greenComponent(), 0.25, 0.01);
    // The pointer is 40 pixels past the end with the button still down. The drag goes on and the
    // component stops at 1.
    QTest::mouseMove(green, QPoint(green->width() + 40, y));
    EXPECT_DOUBLE_EQ(value.value()->greenComponent(), 1.0);
    QTest::mouseRelease(green, Qt::LeftButton, {}, QPoint(green->width() + 40, y));
    EXPECT_EQ(writes, 3); // the release repeats the last value, which changes nothing
    EXPECT_DOUBLE_EQ(value.value()->alphaComponent(), 0.4);
    EXPECT_DOUBLE_EQ(value.value()->redComponent(), 0.5);
    EXPECT_EQ(green->knobRect().right(), green->width());
    // Typing in the field writes too; the formatter keeps to 0...255.
    PaletteTextField *field = picker->slider(0)->field()->textField();
    field->setFocus();
    // Selecting the old text lets the typed digits replace it instead of joining it. Return then
    // commits 300, which is held to 255 and stored as 1.0.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("300"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(value.value()->redComponent(), 1.0);
}

TEST_F(ColorPickerTest, ASliderTrackDrawsLikeANewOneAfterItsSizeOrStateChanges)
{
    // The track keeps its edge between repaints: after a resize or a change of state it must
    // look exactly like a track made in that size and state.
    Property<double> value(0.3);
    QWidget window;
    window.resize(320, 80);
    const std::vector<VTColor> colors {VTColor::srgb(1, 0, 0, 1), VTColor::srgb(0, 0, 1, 1)};
    auto *track = new ColorSliderTrack(ControlBinding<double>::to(value), {}, &window);
    track->setColors(colors);
    track->setGeometry(0, 0, 200, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Builds the reference image: a track given its final state and size before its first paint,
    // with the same value, colours and parent window. It can therefore hold nothing kept from an
    // earlier size or state.
    const auto fresh = [&](const QSize &size, bool enabled) {
        ColorSliderTrack other(ControlBinding<double>::to(value), {}, &window);
        other.setColors(colors);
        other.setEnabled(enabled);
        other.setGeometry(QRect(QPoint(0, 30), size));
        return other.grab().toImage();
    };
    struct Case
    {
        const char *name;
        QSize size;
        bool enabled;
    };
    // The order matters, since one track goes through all the cases. First the state changes
    // alone, then the size alone while disabled, and last both together.
    for (const Case &c : {Case {"as made", QSize(200, 24), true}, Case {"disabled", QSize(200, 24), false},
                          Case {"wider while disabled", QSize(260, 24), false}, Case {"taller and enabled", QSize(260, 30), true}}) {
        SCOPED_TRACE(c.name);
        track->setEnabled(c.enabled);
        track->resize(c.size);
        EXPECT_EQ(track->grab().toImage(), fresh(c.size, c.enabled));
    }
}

TEST_F(ColorPickerTest, TheSpectrumPicksThePixelUnderThePointerAndKeepsItsMarker)
{
    Property<std::optional<VTColor>> value(VTColor::srgb(0, 0, 0, 0.3));
    QWidget window;
    auto *smear = new ColorSmear(ControlBinding<std::optional<VTColor>>::to(value), 40, false, {}, &window);
    smear->resize(200, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(smear, Qt::LeftButton, {}, QPoint(2, 39));
    // The spectrum is rendered at the widget's own size, so pixel (2, 39) of the image is the one
    // under the click. Another size would put a different colour there.
    const QRgb pixel = ColorSmear::spectrum(smear->size()).pixel(2, 39);
    ASSERT_TRUE(value.value());
    // The expected colour is rebuilt from the pixel's 8-bit channels, each divided by 255, with
    // the alpha of 0.3 carried over from the old colour.
    EXPECT_EQ(value.value(), VTColor::deviceRGB(qRed(pixel) / 255.0, qGreen(pixel) / 255.0, qBlue(pixel) / 255.0, 0.3));
    EXPECT_EQ(smear->targetLocation(), QPointF(2, 39));
    // Beyond the right edge: the last column; the marker follows the held point.
    QTest::mousePress(smear, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(smear, QPoint(260, 10));
    QTest::mouseRelease(smear, Qt::LeftButton, {}, QPoint(260, 10));
    // The widget is 200 wide, so its columns run from 0 to 199 and x = 260 is held to 199. The row
    // stays at 10.
    EXPECT_EQ(smear->targetLocation(), QPointF(199, 10));
    // A colour from elsewhere takes the marker away.
    value.setValue(VTColor::blueColor());
    EXPECT_FALSE(smear->targetLocation());
    // The longer side is limited to 450 and the shape is kept: 900 by 300 is halved, 500 by 1000
    // is scaled by 0.45 to 225 by 450, and 200 by 100 already fits and is not enlarged.
    EXPECT_EQ(ColorSmear::popoverSize(QSize(900, 300)), QSize(450, 150));
    EXPECT_EQ(ColorSmear::popoverSize(QSize(500, 1000)), QSize(225, 450));
    EXPECT_EQ(ColorSmear::popoverSize(QSize(200, 100)), QSize(200, 100));
}

TEST_F(ColorPickerTest, TheDesktopPortalsAnswerGivesAColourOnlyWhenTheUserPicked)
{
    const QVariantMap picked{{QStringLiteral("color"), QVariantList{1.0, 0.5, 0.0}}};
    // Both parts must be right: a response code of 0 and a list of three components. The checks
    // below take away one at a time, first the code, then the whole entry, then two of the three
    // numbers.
    EXPECT_EQ(ScreenColorSampler::colorFromPortalResponse(0, picked), VTColor::srgb(1, 0.5, 0));
    EXPECT_FALSE(ScreenColorSampler::colorFromPortalResponse(1, picked)); // cancelled
    EXPECT_FALSE(ScreenColorSampler::colorFromPortalResponse(0, {}));
    EXPECT_FALSE(ScreenColorSampler::colorFromPortalResponse(0, {{QStringLiteral("color"), QVariantList{1.0}}}));
}

// Runs the picker against a real view model, canvas and undo stack instead of a bare property,
// because grouping a drag into one step cannot be seen on a property alone.
class ColorPickerUndoTest : public ::testing::Test, protected WindowFixture
{
protected:
    ScopedPreferences preferences;
};

TEST_F(ColorPickerUndoTest, OneDragOnTheSelectionIsOneUndoStep)
{
    ensureApplication();
    viewModel->setCurrentModel(canvases[0]);
    const GraphicPtr shape = addShape(canvases[0]);
    // The red fill is set without recording it, so the drag is the only thing to undo. Otherwise
    // the final check for an empty undo stack would fail.
    VFWithoutUndo(&undo, [&] { shape->setFillStyle(shape->fillStyle()->styleWithDraws(true)->styleWithColor(VTColor::redColor())); });
    // The whole style is kept, not just its colour, so the end of the test can tell that undo also
    // restored the rest of the fill.
    const auto before = shape->fillStyle();
    viewModel->currentSelection()->selectGraphic(shape);
    viewModel->updateGraphicPalettes();
    // The well is created after the palettes have been updated and the scheduler has moved on, so
    // it reads the selected shape. The assertion on red confirms this before any dragging starts.
    scheduler.advance(1);
    SmartFillColorWell well(viewModel.get());
    ASSERT_EQ(well.color().value(), Colors::one(VTColor::redColor()));

    QWidget window;
    auto *picker = new ColorPicker(well.color(), false, {}, {}, viewModel.get(), &window);
    picker->selectTab(ColorFormat::Rgb);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The editor is fetched after the tab is selected, since it depends on the tab. The cast gives
    // null if it is not a component picker, and the assertion then stops the test before the
    // slider is used.
    auto *rgb = qobject_cast<ColorComponentPicker *>(picker->editor());
    ASSERT_TRUE(rgb);
    ColorSliderTrack *blue = rgb->slider(2)->track();
    const int y = blue->height() / 2;
    QTest::mousePress(blue, Qt::LeftButton, {}, QPoint(5, y));
    for (int x : {20, 40, 60}) {
        QTest::mouseMove(blue, QPoint(x, y));
        // The palettes are refreshed between moves, while the button is still down. A refresh that
        // ended the drag's undo group would split it into several steps, and the single undo below
        // would not bring red back.
        viewModel->updateGraphicPalettes();
        scheduler.advance(1);
    }
    QTest::mouseRelease(blue, Qt::LeftButton, {}, QPoint(60, y));
    // Makes sure the drag did reach the shape. Without this, a drag that changed nothing could
    // look like a successful return to red.
    ASSERT_GT(shape->fillStyle()->color().blueComponent(), 0.1);
    ASSERT_TRUE(undo.canUndo());
    undo.undo();
    EXPECT_EQ(shape->fillStyle()->color(), VTColor::redColor());
    EXPECT_TRUE(*shape->fillStyle() == *before);
    // One undo has to use up the whole drag, the press and all three moves. A step left over here
    // means the drag was recorded in pieces.
    EXPECT_FALSE(undo.canUndo());
}

} // namespace
