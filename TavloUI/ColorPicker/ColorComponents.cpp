#include "ColorComponents.h"

#include "ColorComponentFormatter.h"

#include <QtCore/QCoreApplication>


int ColorComponents::count(ColorComponentSpace space)
{
    switch (space) {
    case ColorComponentSpace::Rgb:
    case ColorComponentSpace::Hsb:
        return 3;
    case ColorComponentSpace::Cmyk:
        return 4;
    case ColorComponentSpace::Grayscale:
        break;
    }
    return 1;
}

std::array<double, 3> ColorComponents::hsb(const VTColor &color)
{
    const VTColor rgb = color.colorUsingSRGB();
    const double saturation = rgb.saturationComponent();
    double hue = rgb.hueComponent();
    if (saturation > 0 && hue == 0)
        hue = 1; // red: the hue wraps to the right end of its track
    return {saturation > 0 ? hue : 0.0, saturation, rgb.brightnessComponent()};
}

std::optional<std::vector<double>> ColorComponents::read(ColorComponentSpace space, const std::optional<VTColor> &color)
{
    if (!color)
        return std::nullopt;
    switch (space) {
    case ColorComponentSpace::Rgb: {
        const VTColor c = color->colorUsingSRGB();
        return std::vector<double>{c.component(0), c.component(1), c.component(2)};
    }
    case ColorComponentSpace::Cmyk: {
        const VTColor c = color->colorUsingCMYK();
        return std::vector<double>{c.component(0), c.component(1), c.component(2), c.component(3)};
    }
    case ColorComponentSpace::Hsb: {
        const auto h = hsb(*color);
        return std::vector<double>{h[0], h[1], h[2]};
    }
    case ColorComponentSpace::Grayscale:
        break;
    }
    return std::vector<double>{color->whiteComponent()};
}

VTColor ColorComponents::make(ColorComponentSpace space, const std::vector<double> &v, double alpha)
{
    const auto at = [&](size_t i) { return i < v.size() ? v[i] : 0.0; };
    switch (space) {
    case ColorComponentSpace::Rgb:
        return VTColor::srgb(at(0), at(1), at(2), alpha);
    case ColorComponentSpace::Cmyk:
        return VTColor::cmyk(at(0), at(1), at(2), at(3), alpha);
    case ColorComponentSpace::Hsb:
        return VTColor::fromHSB(at(0), at(1), at(2), alpha);
    case ColorComponentSpace::Grayscale:
        break;
    }
    return VTColor::gray(at(0), alpha).colorUsingSRGB();
}

std::vector<VTColor> ColorComponents::trackColors(ColorComponentSpace space, const std::vector<double> &values, int index)
{
    if (space == ColorComponentSpace::Grayscale)
        return {VTColor::blackColor(), VTColor::whiteColor()};
    if (space == ColorComponentSpace::Hsb && index == 0) {
        std::vector<VTColor> hues;
        for (int degrees = 0; degrees < 360; degrees += 10)
            hues.push_back(VTColor::fromHSB(degrees / 360.0, values.at(1), values.at(2), 1));
        return hues;
    }
    std::vector<double> low = values, high = values;
    low[size_t(index)] = 0;
    high[size_t(index)] = 1;
    return {make(space, low, 1), make(space, high, 1)};
}

QString ColorComponents::label(ColorComponentSpace space, int index)
{
    static const char *const rgb[] = {QT_TRANSLATE_NOOP("ColorComponents", "R"), QT_TRANSLATE_NOOP("ColorComponents", "G"),
                                      QT_TRANSLATE_NOOP("ColorComponents", "B")};
    static const char *const cmyk[] = {QT_TRANSLATE_NOOP("ColorComponents", "C"), QT_TRANSLATE_NOOP("ColorComponents", "M"),
                                       QT_TRANSLATE_NOOP("ColorComponents", "Y"), QT_TRANSLATE_NOOP("ColorComponents", "K")};
    static const char *const hsbLabels[] = {QT_TRANSLATE_NOOP("ColorComponents", "H"),
                                            QT_TRANSLATE_NOOP("ColorComponents", "S"),
                                            QT_TRANSLATE_NOOP("ColorComponents", "B")};
    const char *key = nullptr;
    switch (space) {
    case ColorComponentSpace::Rgb:
        key = rgb[index];
        break;
    case ColorComponentSpace::Cmyk:
        key = cmyk[index];
        break;
    case ColorComponentSpace::Hsb:
        key = hsbLabels[index];
        break;
    case ColorComponentSpace::Grayscale:
        return {};
    }
    return QCoreApplication::translate("ColorComponents", key);
}

std::shared_ptr<NumberFormatter> ColorComponents::formatter(ColorComponentSpace space, int index)
{
    if (space == ColorComponentSpace::Rgb)
        return ColorComponentFormatter::rgb();
    if (space == ColorComponentSpace::Hsb && index == 0)
        return ColorComponentFormatter::hue();
    return ColorComponentFormatter::percentage();
}

double ColorComponents::delta(ColorComponentSpace space, int index)
{
    if (space == ColorComponentSpace::Rgb)
        return 1.0 / 255;
    if (space == ColorComponentSpace::Hsb && index == 0)
        return 1.0 / 360;
    return 0.01;
}

QString ColorComponents::hexString(const VTColor &color)
{
    return color.colorWithAlphaComponent(1.0).hexString().mid(1);
}

std::optional<VTColor> ColorComponents::colorFromHexText(const QString &text, double alpha)
{
    const auto trimmed = [](QChar c) {
        return c == QLatin1Char('#') || c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
    };
    qsizetype first = 0, last = text.size();
    while (first < last && trimmed(text[first]))
        ++first;
    while (last > first && trimmed(text[last - 1]))
        --last;
    const QString code = text.mid(first, last - first);
    if (code.size() != 6)
        return std::nullopt;
    for (QChar c : code)
        if (!QStringLiteral("0123456789aAbBcCdDeEfF").contains(c))
            return std::nullopt;
    const std::optional<VTColor> color = VTColor::fromHexString(code);
    return color ? std::optional<VTColor>(color->colorWithAlphaComponent(alpha)) : std::nullopt;
}
