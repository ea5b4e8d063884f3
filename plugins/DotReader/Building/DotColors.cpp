/*
 * Chooses how to read a colour from its first character: a digit or dot means three fractions, "#"
 * hexadecimal pairs, and the rest is looked up by name.
 */
#include "DotColors.h"

#include "VTColorTable.h"

#include <QtCore/QStringList>

#include <algorithm>

namespace DotColors {

double colorFromHex(QStringView digits)
{
    if (digits.size() != 2)
        return 0.0;
    const auto digit = [](QChar c) {
        const int value = QStringView(&c, 1).toInt(nullptr, 16);
        return value;
    };
    // "8f" gives (16 * 8 + 15) / 255, about 0.56.
    return (16 * digit(digits.at(0)) + digit(digits.at(1))) / 255.0;
}

std::optional<VTColor> colorForValue(const QString &value)
{
    if (value.isEmpty())
        return std::nullopt;
    const QChar first = value.at(0);
    if (first.isDigit() || first == u'.') {
        // Exactly one space must separate the numbers: a doubled space makes a fourth, empty part
        // and the value is refused.
        const QStringList parts = value.split(u' ');
        if (parts.size() != 3)
            return std::nullopt;
        double components[3];
        for (int i = 0; i < 3; ++i)
            components[i] = std::clamp(parts.at(i).toDouble(), 0.0, 1.0); // junk reads as 0
        return VTColor::srgb(components[0], components[1], components[2]);
    }
    if (first == u'#') {
        if (value.size() < 7)
            return std::nullopt;
        const QStringView text(value);
        // Alpha needs both its digits; an eight-character value stays opaque.
        const double alpha = value.size() >= 9 ? colorFromHex(text.mid(7, 2)) : 1.0;
        return VTColor::srgb(colorFromHex(text.mid(1, 2)), colorFromHex(text.mid(3, 2)), colorFromHex(text.mid(5, 2)),
                             alpha);
    }
    return VTColorTable::colorForName(value);
}

} // namespace DotColors
