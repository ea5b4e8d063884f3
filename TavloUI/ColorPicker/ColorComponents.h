#pragma once
// The colour maths of the component pickers: which components each picker shows, how they are
// read from a colour (the colour converted into the picker's space: sRGB for RGB and HSB,
// generic CMYK, grey), how a colour is made from them (with the alpha of the colour it
// replaces), and the colours each slider's track runs through. CMYK edits make CMYK colours;
// the grey picker writes sRGB greys. The HSB reading puts pure red's hue at 1, the right end.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Color/VTColor.h>

#include <QtCore/QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class NumberFormatter;

enum class ColorComponentSpace { Rgb, Cmyk, Hsb, Grayscale };

namespace ColorComponents {
TAVLOUI_EXPORT int count(ColorComponentSpace space);
/// The component values of `color` in `space`; nothing without a colour.
TAVLOUI_EXPORT std::optional<std::vector<double>> read(ColorComponentSpace space, const std::optional<VTColor> &color);
/// The colour of `values` with `alpha`.
TAVLOUI_EXPORT VTColor make(ColorComponentSpace space, const std::vector<double> &values, double alpha);
/// Hue, saturation and brightness of an sRGB colour; a grey has hue and saturation 0, and a
/// red with green equal to blue has hue 1.
TAVLOUI_EXPORT std::array<double, 3> hsb(const VTColor &color);
/// The track of component `index`: the component at 0 and at 1 with the others held (the hue
/// track: 36 stops, 0 to 350 degrees), all opaque.
TAVLOUI_EXPORT std::vector<VTColor> trackColors(ColorComponentSpace space, const std::vector<double> &values, int index);
/// The slider's one-letter label ("R", "G", ...).
TAVLOUI_EXPORT QString label(ColorComponentSpace space, int index);
TAVLOUI_EXPORT std::shared_ptr<NumberFormatter> formatter(ColorComponentSpace space, int index);
/// The number field's step.
TAVLOUI_EXPORT double delta(ColorComponentSpace space, int index);
/// "FF8000": the sRGB red, green and blue in 255ths, rounded, without alpha.
TAVLOUI_EXPORT QString hexString(const VTColor &color);
/// Reads a typed hex code: six hex digits, after trimming spaces, tabs and "#" at both ends.
/// The colour is sRGB with `alpha`; nothing for any other text.
TAVLOUI_EXPORT std::optional<VTColor> colorFromHexText(const QString &text, double alpha);
} // namespace ColorComponents
