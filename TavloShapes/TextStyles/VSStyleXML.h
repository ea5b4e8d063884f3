#pragma once
// The XML form of text styles in outline documents. A style is a "style" element of "value"
// elements, each naming its attribute by "key" and holding the value as text, or a colour as a
// "color" element ("r", "g", "b" and "a" from 0 to 1). A document lists its named styles once,
// in a "named-styles" element of "named-style" elements, each with its "id", its "name" and its
// values. A style, a named one too, cascades on named styles through "inherited-style"
// elements naming their "id", nearest first; what none of them sets comes from the cascade the
// reader gives the style. A "style-attribute-registry" element lists named styles the same way.

#include <QtCore/QString>

#include <algorithm>
#include <cmath>

namespace VSStyleXML {

inline const QString Style = QStringLiteral("style");
inline const QString Value = QStringLiteral("value");
inline const QString Key = QStringLiteral("key");
inline const QString Color = QStringLiteral("color");
inline const QString NamedStyleList = QStringLiteral("named-styles");
inline const QString AttributeRegistry = QStringLiteral("style-attribute-registry");
inline const QString NamedStyle = QStringLiteral("named-style");
inline const QString Identifier = QStringLiteral("id");
inline const QString Name = QStringLiteral("name");
inline const QString InheritedStyle = QStringLiteral("inherited-style");

/// A "font-weight" value runs from -10 (the lightest) through 0 (regular) and 9 (bold) to 10
/// (the heaviest); text attributes weigh from 100 through 400 (regular) and 700 (bold) to 900.
/// In between, both scales go evenly.
inline double weightValue(int weight)
{
    const double value = weight >= 700 ? 9.0 + (weight - 700) / 200.0
                         : weight >= 400 ? (weight - 400) / 300.0 * 9.0
                                         : (weight - 400) / 300.0 * 10.0;
    return std::clamp(value, -10.0, 10.0);
}
inline int textWeight(double value)
{
    if (!std::isfinite(value))
        return 400;
    const double weight = value >= 9.0 ? 700 + (value - 9.0) * 200 : value >= 0 ? 400 + value / 9.0 * 300 : 400 + value / 10.0 * 300;
    return int(std::lround(std::clamp(weight, 100.0, 900.0)));
}

} // namespace VSStyleXML
