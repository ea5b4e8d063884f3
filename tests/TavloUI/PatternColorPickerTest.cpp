// The pattern page of the colour picker: swatches in the current two colours, colours read
// back as their pattern, the wheels and the swap button, and the page as a tab of the picker.

#include "support/ColorListSandbox.h"
#include "support/LightAndDarkShots.h"
#include "support/ViewModelTestSupport.h"
#include "support/ViewTestSupport.h"

#include <TavloUI/ColorPicker/ColorList.h>
#include <TavloUI/ColorPicker/ColorPanelWindow.h>
#include <TavloUI/ColorPicker/ColorPicker.h>
#include <TavloUI/ColorPicker/ColorPickerViewState.h>
#include <TavloUI/ColorPicker/PatternColorPicker.h>

#include <Vanta/Property.h>

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

namespace {

using Colors = MultipleValues<VTColor>;

using PatternColorPickerTest = ColorListSandbox;

// Reads the one colour held by the property. A mixed or empty value is recorded as a failure, and
// a default colour is returned so the caller can go on to its own checks.
VTColor written(const Property<Colors> &value)
{
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions only compile in functions
    // that return void.
    EXPECT_TRUE(value.value().singleValue());
    return value.value().singleValue().value_or(VTColor());
}

TEST_F(PatternColorPickerTest, SwatchColoursAreTheForegroundOrAPatternTile)
{
    const VTColor red = VTColor::srgb(0.8, 0.1, 0.1);
    const VTColor blue = VTColor::srgb(0.1, 0.2, 0.9, 0.5);
    EXPECT_EQ(PatternColorPicker::patternColorAtIndex(0, red, blue), red);
    // Valid indices run from 0 to 23, so -1 and 24 are the nearest ones outside and must give no
    // colour.
    EXPECT_FALSE(PatternColorPicker::patternColorAtIndex(-1, red, blue));
    EXPECT_FALSE(PatternColorPicker::patternColorAtIndex(24, red, blue));
    for (int index = 1; index <= 23; ++index) {
        const auto color = PatternColorPicker::patternColorAtIndex(index, red, blue);
        // ASSERT stops the test here, as the lines below dereference the optional.
        ASSERT_TRUE(color) << index;
        EXPECT_EQ(color->space(), VTColor::Space::Pattern);
        EXPECT_EQ(color->patternIndex(), index);
    }
}

TEST_F(PatternColorPickerTest, EveryPatternIsReadBackWithItsTwoColours)
{
    const VTColor foreground = VTColor::srgb(0.2, 0.4, 0.8);
    const VTColor background = VTColor::srgb(0.9, 0.7, 0.1, 0.5);
    for (int index = 1; index <= 23; ++index) {
        // Made on one page, read on a fresh page: the same row and the same two colours.
        Property<Colors> value(Colors::one(*VTColor::pattern(index, foreground, background)));
        // The page is built inside the loop so no colours or row carry over from the previous
        // pattern. It is declared after the property it is bound to, and so is destroyed first.
        PatternColorPicker page(ControlBinding<Colors>::to(value));
        EXPECT_EQ(page.selectedPatternIndex(), index);
        // Row and pattern index are the same number because row 0 is taken by the plain
        // foreground.
        EXPECT_EQ(page.patternList()->currentRow(), index);
        // Compared by similarity, so the trip through the page need not be exact to the last bit.
        EXPECT_TRUE(page.foregroundColor().isSimilarToColor(foreground)) << index;
        EXPECT_TRUE(page.backgroundColor().isSimilarToColor(background)) << index;
        // Choosing the row again writes the same pattern.
        page.choosePattern(index);
        const VTColor again = written(value);
        EXPECT_EQ(again.patternIndex(), index);
        EXPECT_TRUE(again.patternForeground().isSimilarToColor(foreground));
        EXPECT_TRUE(again.patternBackground().isSimilarToColor(background));
    }
}

TEST_F(PatternColorPickerTest, APlainColourSelectsTheFirstRowAndLeavesTheBackground)
{
    // Starting from pattern 5 gives the page a green background. The plain colour set below
    // carries none, so the green found afterwards can only be what the page kept.
    Property<Colors> value(Colors::one(*VTColor::pattern(5, VTColor::redColor(), VTColor::srgb(0, 0.5, 0))));
    PatternColorPicker page(ControlBinding<Colors>::to(value));
    // Set after the page exists, and no events are processed before the checks, so the page has to
    // follow the property at once.
    value.setValue(Colors::one(VTColor::srgb(0.1, 0.3, 0.9)));
    EXPECT_EQ(page.selectedPatternIndex(), 0);
    EXPECT_EQ(page.patternList()->currentRow(), 0);
    EXPECT_TRUE(page.foregroundColor().isSimilarToColor(VTColor::srgb(0.1, 0.3, 0.9)));
    EXPECT_TRUE(page.backgroundColor().isSimilarToColor(VTColor::srgb(0, 0.5, 0)));
    // Nothing was written back while reading.
    EXPECT_EQ(written(value), VTColor::srgb(0.1, 0.3, 0.9));
}

TEST_F(PatternColorPickerTest, ClickingARowSwappingAndSlidersWriteThePattern)
{
    // A plain colour supplies only the foreground. The background is then the page's own starting
    // one, which shows up as black once a pattern is chosen.
    Property<Colors> value(Colors::one(VTColor::srgb(1, 0, 0)));
    QWidget window;
    // The window owns the page and is destroyed before the property, so the binding does not
    // outlive its value.
    auto *page = new PatternColorPicker(ControlBinding<Colors>::to(value), {}, &window);
    page->resize(220, 460);
    window.resize(220, 460);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QListWidget *list = page->patternList();
    // The row must be scrolled into view first: visualItemRect gives viewport coordinates, and the
    // click is sent to the viewport at that place.
    list->scrollToItem(list->item(3));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
    VTColor color = written(value);
    ASSERT_EQ(color.patternIndex(), 3);
    EXPECT_TRUE(color.patternForeground().isSimilarToColor(VTColor::srgb(1, 0, 0)));
    EXPECT_TRUE(color.patternBackground().isSimilarToColor(VTColor::blackColor()));

    // Swapping exchanges the two colours at once in the bound value and keeps the pattern index.
    QTest::mouseClick(page->swapButton(), Qt::LeftButton);
    color = written(value);
    EXPECT_EQ(color.patternIndex(), 3);
    EXPECT_TRUE(color.patternForeground().isSimilarToColor(VTColor::blackColor()));
    EXPECT_TRUE(color.patternBackground().isSimilarToColor(VTColor::srgb(1, 0, 0)));

    // The background's opacity slider (now the red) makes it half transparent.
    page->alphaSlider(1)->setValue(500);
    color = written(value);
    EXPECT_NEAR(color.patternBackground().alphaComponent(), 0.5, 0.001);
    // The foreground brightness slider brightens the black to a grey.
    page->brightnessSlider(0)->setValue(500);
    EXPECT_NEAR(written(value).patternForeground().brightnessComponent(), 0.5, 0.001);
}

TEST_F(PatternColorPickerTest, TheWheelPicksHueAndSaturationUnderThePointer)
{
    ColorPickerWheelView wheel;
    wheel.resize(104, 104); // a wheel of 100 points around (52, 52)
    // A click position in widget coordinates with the hue expected there, as a fraction of a full
    // turn, and the saturation, as a fraction of the radius.
    struct Case
    {
        QPoint point;
        double hue;
        double saturation;
    };
    // With a radius of 50, (52, 27) lies 25 above the centre: saturation 25 / 50 = 0.5, and a
    // quarter turn anticlockwise from the right gives hue 0.25. (0, 52) is 52 away, so its
    // saturation is held at 1.0.
    const Case cases[] = {
        {{102, 52}, 0.0, 1.0},   // the rim at the right: red
        {{52, 27}, 0.25, 0.5},   // half way up
        {{52, 52}, 0.0, 0.0},    // the centre: white
        {{0, 52}, 0.5, 1.0},     // outside the circle: full saturation at the pointer's hue
    };
    int started = 0;
    int ended = 0;
    QObject::connect(&wheel, &ColorPickerWheelView::trackingStarted, [&] { ++started; });
    QObject::connect(&wheel, &ColorPickerWheelView::trackingEnded, [&] { ++ended; });
    for (const Case &c : cases) {
        QTest::mouseClick(&wheel, Qt::LeftButton, {}, c.point);
        EXPECT_NEAR(wheel.hue(), c.hue, 0.01) << c.point.x() << "," << c.point.y();
        EXPECT_NEAR(wheel.saturation(), c.saturation, 0.01) << c.point.x() << "," << c.point.y();
    }
    // Each click is one edit to undo.
    EXPECT_EQ(started, 4);
    EXPECT_EQ(ended, 4);

    const QImage image = ColorPickerWheelView::wheelImage(100, 1.0);
    EXPECT_EQ(QColor(image.pixel(50, 50)), QColor(255, 255, 255));
    // The corner is about 71 pixels from the centre, beyond the radius of 50, so it must be
    // transparent.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    // Column 97 is about 47 pixels from the centre, a saturation near 0.94, which leaves green at
    // roughly 15 of 255. Hence the limit of 20 instead of zero.
    const QColor right = image.pixelColor(97, 50);
    EXPECT_GT(right.red(), 240);
    EXPECT_LT(right.green(), 20);
    const QColor top = image.pixelColor(50, 3); // 90 degrees: between yellow and green
    EXPECT_GT(top.green(), 240);
    EXPECT_LT(top.blue(), 20);

    // A brightness change under the threshold keeps the bitmap.
    wheel.grab();
    ASSERT_FALSE(wheel.needsNewImage());
    wheel.setBrightness(1.0 - 0.00005);
    EXPECT_FALSE(wheel.needsNewImage());
    wheel.setBrightness(0.5);
    EXPECT_TRUE(wheel.needsNewImage());
}

TEST_F(PatternColorPickerTest, ThePatternPaletteIsATabOfThePicker)
{
    Property<Colors> value(Colors::one(*VTColor::pattern(7, VTColor::whiteColor(), VTColor::blackColor())));
    ColorPicker picker(ControlBinding<Colors>::to(value), true, {}, {}, nullptr);
    EXPECT_EQ(picker.tabMenuItems().back().first, QStringLiteral("Pattern Palette"));
    picker.selectTab(ColorFormat::Pattern);
    // The cast gives null if the editor is some other page, so the ASSERT guards the uses below.
    auto *page = qobject_cast<PatternColorPicker *>(picker.editor());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->selectedPatternIndex(), 7);
    EXPECT_TRUE(page->isEnabled());
    // A grey coming in stays on the pattern page, as its foreground.
    value.setValue(Colors::one(VTColor::gray(0.5)));
    // Lets queued work run, so a tab change that was merely postponed would be noticed too.
    QApplication::processEvents();
    EXPECT_EQ(picker.selectedTab(), ColorFormat::Pattern);
    EXPECT_EQ(page->selectedPatternIndex(), 0);
    EXPECT_EQ(ColorFormats::fromRawValue(QStringLiteral("Pattern")), ColorFormat::Pattern);
    // Puts the pattern back so that the pictures show a selected swatch and not the plain grey.
    value.setValue(Colors::one(*VTColor::pattern(7, VTColor::whiteColor(), VTColor::blackColor())));
    picker.show();
    saveLightAndDarkShots(QStringLiteral("PatternColorPickerTest-pattern-page"), [&picker] { return picker.grab().toImage(); });
}

TEST_F(PatternColorPickerTest, ChoosingThePageInTheColorsWindowShowsAllOfIt)
{
    ColorPanelWindow panel;
    panel.show(VTColor::redColor());
    ASSERT_TRUE(panel.picker());
    QComboBox *tabs = panel.picker()->tabChooser();
    // The tab is chosen by keyboard, as a user would, so the window's own reaction to the change
    // is tested as well.
    tabs->setFocus();
    QTest::keyClick(tabs, Qt::Key_End); // the last item, "Pattern Palette"
    QApplication::processEvents();
    auto *page = qobject_cast<PatternColorPicker *>(panel.picker()->editor());
    ASSERT_TRUE(page);
    QWidget *window = panel.window();
    QList<QWidget *> controls {page->patternList(), page->swapButton()};
    // Adds three controls for each of the two colours, making eight with the list and the swap
    // button.
    for (int which : {0, 1})
        controls << page->wheel(which) << page->brightnessSlider(which) << page->alphaSlider(which);
    for (QWidget *control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        // Positions are relative to each control's parent, so they are mapped to the window before
        // being compared with its rectangle.
        const QRect inWindow(control->mapTo(window, QPoint(0, 0)), control->size());
        EXPECT_TRUE(control->isVisible());
        // A control squeezed to no width or height can still report itself visible, so its size is
        // checked separately.
        EXPECT_FALSE(inWindow.isEmpty());
        EXPECT_TRUE(window->rect().contains(inWindow)) << "at " << inWindow.x() << "," << inWindow.y() << " "
                                                       << inWindow.width() << "x" << inWindow.height() << " in "
                                                       << window->width() << "x" << window->height();
    }
    panel.hide();
}

} // namespace
