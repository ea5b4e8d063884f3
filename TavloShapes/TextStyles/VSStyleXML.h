#pragma once
// The XML form of text styles in outline documents. A style is a "style" element of "value"
// elements, each naming its attribute by "key" and holding the value as text, or a colour as a
// "color" element ("r", "g", "b" and "a" from 0 to 1). A document lists its named styles once,
// in a "named-styles" element of "named-style" elements, each with its "id", its "name" and its
// values. A style, a named one too, cascades on named styles through "inherited-style"
// elements naming their "id", nearest first; what none of them sets comes from the cascade the
// reader gives the style. A "style-attribute-registry" element lists named styles the same way.

#include <TavloShapes/Text/TextAttributes.h>

#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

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

/// A line's "-style" value: "double", "thick" or "single", the line the text layout draws for
/// `style`: a thick bit makes any line but a double one thick, and a line of only a pattern or
/// only by word is single (no line: empty).
inline QString lineStyleName(int style)
{
    if (style == TextLineStyle::None)
        return QString();
    if (TextLineStyle::isDouble(style))
        return QStringLiteral("double");
    if (style & TextLineStyle::Thick)
        return QStringLiteral("thick");
    return QStringLiteral("single");
}

/// A line's "-pattern" value: "dot", "dash", "dash dot", "dash dot dot" (solid: empty).
inline QString linePatternName(int style)
{
    switch (TextLineStyle::pattern(style)) {
    case TextLineStyle::PatternDot: return QStringLiteral("dot");
    case TextLineStyle::PatternDash: return QStringLiteral("dash");
    case TextLineStyle::PatternDashDot: return QStringLiteral("dash dot");
    case TextLineStyle::PatternDashDotDot: return QStringLiteral("dash dot dot");
    default: return QString();
    }
}

/// The line of a "-style", "-pattern" and "-affinity" value; a style that is "none", "no"
/// or "0" (or empty) draws none, one not named above a single line.
inline int lineStyle(const QString &style, const QString &pattern, const QString &affinity)
{
    if (style.isEmpty() || style == u"none" || style == u"no" || style == u"0")
        return TextLineStyle::None;
    int line = style == u"double" ? TextLineStyle::Double : style == u"thick" ? TextLineStyle::Thick : TextLineStyle::Single;
    if (pattern == u"dot")
        line |= TextLineStyle::PatternDot;
    else if (pattern == u"dash")
        line |= TextLineStyle::PatternDash;
    else if (pattern == u"dash dot")
        line |= TextLineStyle::PatternDashDot;
    else if (pattern == u"dash dot dot")
        line |= TextLineStyle::PatternDashDotDot;
    if (affinity == u"by word")
        line |= TextLineStyle::ByWord;
    return line;
}

/// A size as "{width, height}".
inline QString sizeText(const QSizeF &size)
{
    return QStringLiteral("{%1, %2}").arg(QString::number(size.width()), QString::number(size.height()));
}
inline std::optional<QSizeF> sizeFromText(QString text)
{
    text = text.trimmed();
    if (!text.startsWith(QLatin1Char('{')) || !text.endsWith(QLatin1Char('}')))
        return std::nullopt;
    const QStringList parts = text.mid(1, text.size() - 2).split(QLatin1Char(','));
    if (parts.size() != 2)
        return std::nullopt;
    bool okWidth = false, okHeight = false;
    const double width = parts[0].trimmed().toDouble(&okWidth);
    const double height = parts[1].trimmed().toDouble(&okHeight);
    if (!okWidth || !okHeight || !std::isfinite(width) || !std::isfinite(height))
        return std::nullopt;
    return QSizeF(width, height);
}

} // namespace VSStyleXML
