/*
 * Turns two size preferences into observable values and maps each size to the measures that
 * controls are drawn with. The constructor observes both preferences and then reads each once; a
 * later change reads the preference again and sets the matching observable. The static functions
 * answer for a size passed in, and the member functions of the same name apply them to the current
 * size. Stencil images follow their own preference, so they can differ from the control size.
 */
#include "PaletteConstants.h"

#include "PaletteStrings.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/VFPreference.h>

// The threshold leaves debug and info messages off unless logging rules enable them, so the
// qCDebug output in this category is silent by default.
Q_LOGGING_CATEGORY(lcPalettesCategory, "vantatavlo.palettes", QtWarningMsg)

const QLoggingCategory &lcPalettes()
{
    return lcPalettesCategory();
}

namespace {

// The preferences read "mini", "small", "regular" and "large" as 0 to 3 (Regular when unset);
// any other value is regular.
PaletteControlSize sizeForValue(int value)
{
    // No value leads to extraLarge, so the preferences cannot select it; that size takes effect
    // only where a caller passes it.
    switch (value) {
    case 0:
        return PaletteControlSize::mini;
    case 1:
        return PaletteControlSize::small;
    case 3:
        return PaletteControlSize::large;
    default:
        return PaletteControlSize::regular;
    }
}

// Chooses one column of a size table. `other` serves extraLarge and any number outside the enum,
// and it need not continue the series: controlHeight gives 48 for large but 24 for extraLarge.
template<typename T>
T pick(PaletteControlSize size, T mini, T small, T regular, T large, T other)
{
    switch (size) {
    case PaletteControlSize::mini:
        return mini;
    case PaletteControlSize::small:
        return small;
    case PaletteControlSize::regular:
        return regular;
    case PaletteControlSize::large:
        return large;
    case PaletteControlSize::extraLarge:
        break;
    }
    return other;
}

} // namespace

PaletteConstants &PaletteConstants::shared()
{
    // Held by a pointer that is not deleted, so the destructor does not run at exit and the `this`
    // captured by the preference observers stays valid.
    static PaletteConstants *object = new PaletteConstants; // lives for the whole process
    return *object;
}

PaletteConstants::PaletteConstants()
{
    m_controlSizeToken = VFPreference::addObserverForPreference(TavloViewModel::paletteControlSizePreference(),
                                                                [this](VFPreference *) { updateControlSize(); });
    m_imageSizeToken = VFPreference::addObserverForPreference(TavloViewModel::stencilPaletteImageSizePreference(),
                                                              [this](VFPreference *) { updateStencilImageSize(); });
    // Read once by hand, so that both observables match the preferences as soon as shared()
    // returns.
    updateControlSize();
    updateStencilImageSize();
}

void PaletteConstants::updateControlSize()
{
    controlSize.set(sizeForValue(TavloViewModel::paletteControlSizePreference()->enumeratedValue()));
}

void PaletteConstants::updateStencilImageSize()
{
    stencilImageSizeFromPreferences.set(sizeForValue(TavloViewModel::stencilPaletteImageSizePreference()->enumeratedValue()));
}

double PaletteConstants::iconFontSize(PaletteControlSize s) { return pick(s, 8.0, 10.0, 12.0, 14.0, 14.0); }
double PaletteConstants::controlHeight(PaletteControlSize s) { return pick(s, 12.0, 16.0, 24.0, 48.0, 24.0); }
double PaletteConstants::colorWellSize(PaletteControlSize s) { return pick(s, 12.0, 20.0, 24.0, 48.0, 24.0); }
double PaletteConstants::colorSliderHeight(PaletteControlSize s) { return pick(s, 12.0, 13.0, 16.0, 24.0, 24.0); }
// The last column equals the small one here and in the width below, so extraLarge gives an 18 by
// 26 button, smaller than the 24 by 30 of large.
double PaletteConstants::groupButtonHeight(PaletteControlSize s) { return pick(s, 16.0, 18.0, 22.0, 24.0, 18.0); }
double PaletteConstants::groupButtonWidth(PaletteControlSize s) { return pick(s, 24.0, 26.0, 28.0, 30.0, 26.0); }
double PaletteConstants::colorStopSize(PaletteControlSize s) { return pick(s, 8.0, 11.0, 13.0, 24.0, 24.0); }

NativeControlSize PaletteConstants::nsControlSize(PaletteControlSize s)
{
    return pick(s, NativeControlSize::mini, NativeControlSize::small, NativeControlSize::regular,
                NativeControlSize::large, NativeControlSize::large);
}

PaletteImageScale PaletteConstants::imageScale(PaletteControlSize s)
{
    // There are only three image scales for five sizes: mini shares small, and extraLarge shares
    // large.
    return pick(s, PaletteImageScale::small, PaletteImageScale::small, PaletteImageScale::medium,
                PaletteImageScale::large, PaletteImageScale::large);
}

QSizeF PaletteConstants::stencilImageSize(PaletteControlSize s)
{
    // Images are square; regular and extraLarge both give 72 by 72.
    const double side = pick(s, 24.0, 48.0, 72.0, 96.0, 72.0);
    return {side, side};
}

NativeControlSize PaletteConstants::nsControlSize() const { return nsControlSize(controlSize.get()); }
PaletteImageScale PaletteConstants::imageScale() const { return imageScale(controlSize.get()); }
// Reads the stencil image preference's observable, unlike its neighbours, which read controlSize.
QSizeF PaletteConstants::stencilImageSize() const { return stencilImageSize(stencilImageSizeFromPreferences.get()); }
double PaletteConstants::iconFontSize() const { return iconFontSize(controlSize.get()); }
double PaletteConstants::controlHeight() const { return controlHeight(controlSize.get()); }
double PaletteConstants::colorWellSize() const { return colorWellSize(controlSize.get()); }
double PaletteConstants::colorSliderHeight() const { return colorSliderHeight(controlSize.get()); }
double PaletteConstants::groupButtonHeight() const { return groupButtonHeight(controlSize.get()); }
double PaletteConstants::groupButtonWidth() const { return groupButtonWidth(controlSize.get()); }
double PaletteConstants::colorStopSize() const { return colorStopSize(controlSize.get()); }
