#include "PaletteControlStyle.h"

#include <TavloUI/Palettes/PaletteConstants.h>

namespace {
PaletteControlStyle::Size styleSize(PaletteControlSize size)
{
    switch (size) {
    case PaletteControlSize::mini:
        return PaletteControlStyle::Size::Mini;
    case PaletteControlSize::small:
        return PaletteControlStyle::Size::Small;
    case PaletteControlSize::regular:
        return PaletteControlStyle::Size::Regular;
    case PaletteControlSize::large:
        return PaletteControlStyle::Size::Large;
    case PaletteControlSize::extraLarge:
        break;
    }
    return PaletteControlStyle::Size::ExtraLarge;
}
} // namespace

Property<PaletteControlStyle::Size> &PaletteControlStyle::currentSize()
{
    // The palettes' control size preference decides (through the shared palette constants).
    static Property<Size> size(styleSize(PaletteConstants::shared().controlSize.get()));
    static const NotificationToken follow =
        PaletteConstants::shared().controlSize.observe([](const PaletteControlSize &value) { size.set(styleSize(value)); });
    return size;
}

double PaletteControlStyle::sliderHeight(Size size)
{
    switch (size) {
    case Size::Mini:
        return 12;
    case Size::Small:
        return 16;
    case Size::Regular:
        return 24;
    case Size::Large:
        return 48;
    case Size::ExtraLarge:
        break;
    }
    return 24;
}

double PaletteControlStyle::fontPointSize(Size size)
{
    return isSmall(size) ? 9 : 11;
}
