/*
 * Converts a colour to and from its text of numbers. Writing uses the shortest digits that read
 * back exactly; reading checks the length, the number of components and then each component, so a
 * colour is answered only when all of them pass.
 */
#include "VFColorValue.h"

#include "PreferenceErrors.h"

#include <Vanta/Error.h>

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <cmath>

namespace {

QString formatComponent(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

Error malformed(const QString &text, const QString &reason)
{
    // Quotes at most 64 characters, so that an overlong text does not fill the message.
    return Error(VFPreferenceErrors::Domain, VFPreferenceErrors::ColorValueMalformed,
                 QStringLiteral("The colour \"%1\" cannot be read.").arg(text.left(64)), reason);
}

} // namespace

QString VFColorValue::toString() const
{
    return QStringList{formatComponent(red), formatComponent(green), formatComponent(blue), formatComponent(alpha)}
        .join(QLatin1Char(' '));
}

std::optional<VFColorValue> VFColorValue::fromString(const QString &text, Error *error)
{
    // Four short numbers never need more; refusing long texts up front keeps the split bounded.
    constexpr qsizetype maximumLength = 256;
    if (text.size() > maximumLength) {
        setError(error, malformed(text, QStringLiteral("The text is too long for a colour.")));
        return std::nullopt;
    }
    static const QRegularExpression separator(QStringLiteral("[ \\t]+"));
    const QStringList parts = text.trimmed().split(separator, Qt::SkipEmptyParts);
    if (parts.size() != 3 && parts.size() != 4) {
        setError(error, malformed(text, QStringLiteral("A colour has three or four components, not %1.").arg(parts.size())));
        return std::nullopt;
    }
    // Alpha starts at 1 and is overwritten only by a fourth part: "0.5 0 1" reads as red 0.5,
    // green 0, blue 1, alpha 1.
    double components[4] = {0, 0, 0, 1};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const double value = parts[i].toDouble(&ok);
        // The finite check is what rejects NaN, which compares false with both bounds. The bounds
        // 0 and 1 themselves pass.
        if (!ok || !std::isfinite(value) || value < 0 || value > 1) {
            setError(error, malformed(text, QStringLiteral("Component %1 (\"%2\") is not a number from 0 to 1.")
                                                .arg(i + 1)
                                                .arg(parts[i].left(32))));
            return std::nullopt;
        }
        components[i] = value;
    }
    return VFColorValue{components[0], components[1], components[2], components[3]};
}
