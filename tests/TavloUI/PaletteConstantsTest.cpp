// The palette metrics and the shared constants object that follows the control-size and
// stencil-image-size preferences.

#include "support/ViewTestSupport.h"

#include <TavloUI/Palettes/PaletteConstants.h>

#include <Vanta/VFPreference.h>

#include <gtest/gtest.h>

namespace {

using S = PaletteControlSize;

TEST(PaletteConstantsTest, MetricsByControlSize)
{
    const struct
    {
        S size;
        double icon, control, well, slider, groupHeight, groupWidth, stop;
    } rows[] = {
        {S::mini, 8, 12, 12, 12, 16, 24, 8},
        {S::small, 10, 16, 20, 13, 18, 26, 11},
        {S::regular, 12, 24, 24, 16, 22, 28, 13},
        {S::large, 14, 48, 48, 24, 24, 30, 24},
        {S::extraLarge, 14, 24, 24, 24, 18, 26, 24}, // not the regular 22 and 28
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(int(r.size));
        EXPECT_EQ(PaletteConstants::iconFontSize(r.size), r.icon);
        EXPECT_EQ(PaletteConstants::controlHeight(r.size), r.control);
        EXPECT_EQ(PaletteConstants::colorWellSize(r.size), r.well);
        EXPECT_EQ(PaletteConstants::colorSliderHeight(r.size), r.slider);
        EXPECT_EQ(PaletteConstants::groupButtonHeight(r.size), r.groupHeight);
        EXPECT_EQ(PaletteConstants::groupButtonWidth(r.size), r.groupWidth);
        EXPECT_EQ(PaletteConstants::colorStopSize(r.size), r.stop);
    }
    EXPECT_EQ(PaletteConstants::nsControlSize(S::extraLarge), NativeControlSize::large);
    EXPECT_EQ(PaletteConstants::imageScale(S::small), PaletteImageScale::small);
    EXPECT_EQ(PaletteConstants::stencilImageSize(S::mini), QSizeF(24, 24));
    EXPECT_EQ(PaletteConstants::stencilImageSize(S::extraLarge), QSizeF(72, 72));
}

TEST(PaletteConstantsTest, TheSharedObjectFollowsThePreferences)
{
    ScopedPreferences preferences;
    PaletteConstants &constants = PaletteConstants::shared();
    VFPreference *controlSize = VFPreference::preferenceForKey(QStringLiteral("PaletteControlSize"));
    VFPreference *imageSize = VFPreference::preferenceForKey(QStringLiteral("StencilPaletteImageSize"));
    controlSize->restoreDefaultValue();
    constants.updateControlSize();
    EXPECT_EQ(constants.controlSize.get(), S::regular);
    EXPECT_EQ(constants.iconFontSize(), 12);

    int notices = 0;
    NotificationToken token = constants.controlSize.observe([&](const S &) { ++notices; });
    controlSize->setStringValue(QStringLiteral("small"));
    EXPECT_EQ(constants.controlSize.get(), S::small);
    EXPECT_EQ(constants.iconFontSize(), 10);
    EXPECT_EQ(constants.nsControlSize(), NativeControlSize::small);
    EXPECT_EQ(notices, 1);
    controlSize->setStringValue(QStringLiteral("small"));
    EXPECT_EQ(notices, 1);
    controlSize->setStringValue(QStringLiteral("gigantic"));
    EXPECT_EQ(constants.controlSize.get(), S::regular);

    imageSize->setStringValue(QStringLiteral("large"));
    EXPECT_EQ(constants.stencilImageSize(), QSizeF(96, 96));
    imageSize->setStringValue(QStringLiteral("mini"));
    EXPECT_EQ(constants.stencilImageSize(), QSizeF(24, 24));
    controlSize->restoreDefaultValue();
    imageSize->restoreDefaultValue();
}

} // namespace
