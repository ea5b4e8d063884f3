#pragma once
// The sizes palette controls take from the palette control size: slider heights, font sizes
// and the spacing of rows. The size is process-wide and follows the "PaletteControlSize"
// preference; a control reads it when it is made and when it is told the size changed.

#include <TavloUI/TavloUIExport.h>

#include <Vanta/Property.h>

class TAVLOUI_EXPORT PaletteControlStyle
{
public:
    enum class Size { Mini, Small, Regular, Large, ExtraLarge };

    static constexpr double smallSpacing = 3;
    static constexpr double normalSpacing = 8;
    static constexpr double controlCornerRadius = 8;

    /// The current size of palette controls; controls follow its changes.
    static Property<Size> &currentSize();

    /// Height of palette sliders: mini 12, small 16, regular 24, large 48; 24 otherwise.
    static double sliderHeight(Size size);
    /// Point size of the text of fields and pop-ups: the system size for regular and large
    /// controls, the small system size for small and mini ones.
    static double fontPointSize(Size size);
    static bool isSmall(Size size) { return size == Size::Mini || size == Size::Small; }
};
