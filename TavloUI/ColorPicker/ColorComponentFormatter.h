#pragma once
// Number formatters of the colour components: values are fractions 0...1 shown multiplied
// (255 for red, green and blue, 360 for hue degrees) or as whole percentages. Typed text is read
// back the same way; a percentage may be typed without its sign.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/PaletteControls/NumberFormatter.h>

#include <memory>

class TAVLOUI_EXPORT ColorComponentFormatter : public NumberFormatter
{
public:
    /// `percent` shows "25%" for 0.25; otherwise the value times `multiplier`.
    ColorComponentFormatter(double multiplier, bool percent);

    QString stringFromNumber(double value) const override;
    std::optional<double> numberFromString(const QString &text, QString *errorDescription = nullptr) const override;

    /// 0...255, bounded 0...1.
    static std::shared_ptr<ColorComponentFormatter> rgb();
    /// Whole percentages, bounded 0...1 (CMYK, saturation, brightness, grey, opacity).
    static std::shared_ptr<ColorComponentFormatter> percentage();
    /// Degrees, unbounded.
    static std::shared_ptr<ColorComponentFormatter> hue();

private:
    double m_multiplier;
    bool m_percent;
};
