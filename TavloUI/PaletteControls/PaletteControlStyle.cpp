#include "PaletteControlStyle.h"

Property<PaletteControlStyle::Size> &PaletteControlStyle::currentSize()
{
    static Property<Size> size(Size::Regular);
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
