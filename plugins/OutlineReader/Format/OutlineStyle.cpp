/*
 * Turns style elements of the outliner XML into sets of named text values and works out which
 * value wins. Reading goes from element to values to links with other styles; flattening then
 * walks those links and yields one plain map. That map travels as a property list until
 * characterAttributes applies it to the attributes of a text. Styles are held by shared pointers,
 * so one named style can serve many others, and flattening is done anew on each call, so a changed
 * cascade takes effect at once.
 */
#include "OutlineStyle.h"

#include "OutlineXMLTree.h"

#include <TavloShapes/TextStyles/VSStyleXML.h>

#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>

namespace {

/// Cascades deeper than this are cut (a style document may make them cyclic).
constexpr int MaximumCascadeDepth = 64;

// Writes the components in the order r, g, b, a that colorFromText expects, each clamped to 0...1.
// A missing or unreadable component becomes 0, but alpha becomes 1, so a colour without alpha is
// opaque: r="1" g="0.5" gives "1 0.5 0 1".
QString colorText(const OutlineXMLNode &color)
{
    QStringList components;
    for (const char *name : {"r", "g", "b", "a"}) {
        bool ok = false;
        const double value = color.attribute(QLatin1String(name)).toDouble(&ok);
        components << QString::number(ok && std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : (name[0] == 'a' ? 1.0 : 0.0));
    }
    return components.join(QLatin1Char(' '));
}

// Accepts exactly four finite numbers and clamps them. Empty text splits into no parts and gives
// no colour, so callers may pass the text of a missing key without asking first.
std::optional<QColor> colorFromText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    double c[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        c[i] = parts[i].toDouble(&ok);
        if (!ok || !std::isfinite(c[i]))
            return std::nullopt;
        c[i] = std::clamp(c[i], 0.0, 1.0);
    }
    return QColor::fromRgbF(float(c[0]), float(c[1]), float(c[2]), float(c[3]));
}

} // namespace

OutlineStyle::OutlineStyle(QHash<QString, QString> values, std::vector<OutlineStylePtr> cascade)
    : m_values(std::move(values))
{
    setCascade(std::move(cascade));
}

void OutlineStyle::setCascade(std::vector<OutlineStylePtr> cascade)
{
    // The walk in collect dereferences each entry, so null styles must not get into the list.
    std::erase_if(cascade, [](const OutlineStylePtr &style) { return !style; });
    m_cascade = std::move(cascade);
}

// An element without usable values still gives a style, one with an empty map, because it may
// inherit named styles or have a cascade.
OutlineStylePtr OutlineStyle::fromElement(const OutlineXMLNode &element, std::vector<OutlineStylePtr> cascade,
                                          const OutlineNamedStyles *named)
{
    QHash<QString, QString> values;
    for (const auto &child : element.children) {
        if (!child->isElement() || child->name != VSStyleXML::Value || !child->hasAttribute(VSStyleXML::Key))
            continue;
        const OutlineXMLNode *color = child->firstChild(VSStyleXML::Color);
        // A colour child takes precedence over text. When a key occurs twice, the later child
        // replaces the earlier one.
        values.insert(child->attribute(VSStyleXML::Key), color ? colorText(*color) : child->firstChildText().trimmed());
    }
    auto style = std::make_shared<OutlineStyle>(std::move(values), std::move(cascade));
    // Without a list the named styles stay unlinked. namedStylesFromElement relies on this, as it
    // links its styles in a second pass.
    if (named)
        style->m_named = inherited(element, *named);
    return style;
}

// Keeps the order of the child elements, which is the order of precedence in collect. An unknown
// identifier looks up as a null pointer and is skipped.
std::vector<OutlineStylePtr> OutlineStyle::inherited(const OutlineXMLNode &element, const OutlineNamedStyles &named)
{
    std::vector<OutlineStylePtr> styles;
    for (const auto &child : element.children)
        if (child->isElement() && child->name == VSStyleXML::InheritedStyle)
            if (const OutlineStylePtr style = named.value(child->attribute(VSStyleXML::Identifier)))
                styles.push_back(style);
    return styles;
}

OutlineNamedStyles OutlineStyle::namedStylesFromElement(const OutlineXMLNode &list)
{
    OutlineNamedStyles named;
    std::vector<std::pair<const OutlineXMLNode *, OutlineStylePtr>> read;
    for (const auto &child : list.children) {
        if (!child->isElement() || child->name != VSStyleXML::NamedStyle)
            continue;
        const QString identifier = child->attribute(VSStyleXML::Identifier);
        // The first style with an identifier wins; later duplicates and styles without an
        // identifier are ignored.
        if (identifier.isEmpty() || named.contains(identifier))
            continue;
        OutlineStylePtr style = fromElement(*child);
        named.insert(identifier, style);
        read.emplace_back(child.get(), style);
    }
    // Once all are known, so that a style may inherit one listed after it.
    for (const auto &[element, style] : read) {
        style->m_named = inherited(*element, named);
        // A style that names itself would own itself through its shared pointer and not be freed.
        std::erase_if(style->m_named, [self = style](const OutlineStylePtr &other) { return other == self; });
    }
    return named;
}

// Goes depth first and inserts only keys not yet present, so the first value met wins: the style's
// own, then its named styles with all they fall back on, then the cascade. With font-size 12 here,
// 14 in a named style and 10 in the cascade, the result is 12.
void OutlineStyle::collect(QHash<QString, QString> &into, int depth, QSet<const OutlineStyle *> &visited) const
{
    // A style met again (named styles may inherit each other in a loop) adds nothing new.
    if (visited.contains(this))
        return;
    visited.insert(this);
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
        if (!into.contains(it.key()))
            into.insert(it.key(), it.value());
    // Tested after the own values are taken, so a style at the depth limit still contributes its
    // values, but not those it falls back on.
    if (depth >= MaximumCascadeDepth)
        return;
    for (const OutlineStylePtr &style : m_named)
        style->collect(into, depth + 1, visited);
    for (const OutlineStylePtr &style : m_cascade)
        style->collect(into, depth + 1, visited);
}

QHash<QString, QString> OutlineStyle::flattenedValues() const
{
    QHash<QString, QString> values;
    QSet<const OutlineStyle *> visited;
    collect(values, 0, visited);
    return values;
}

// The copy is a snapshot: later changes to this style or its cascade do not reach it.
OutlineStylePtr OutlineStyle::flattenedCopy() const
{
    return std::make_shared<OutlineStyle>(flattenedValues(), std::vector<OutlineStylePtr> {});
}

PlistDictionary OutlineStyle::propertyList() const
{
    PlistDictionary plist;
    const QHash<QString, QString> values = flattenedValues();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        plist.insert(it.key(), it.value());
    return plist;
}

// Changes only what the dictionary names in readable form; a missing key or an unreadable number
// or colour leaves the value of base.
CharacterAttributes OutlineStyle::characterAttributes(const PlistDictionary &style, CharacterAttributes base)
{
    const auto text = [&style](const char *key) { return style.stringValue(QString::fromLatin1(key)); };
    const auto has = [&style](const char *key) { return style.contains(QString::fromLatin1(key)); };
    if (has("font-family") && !text("font-family").isEmpty()) {
        base.fontFamily = text("font-family");
        // The font name in base goes with the family just replaced, so it must not stay beside the
        // new one.
        base.fontName.clear();
    }
    bool ok = false;
    if (const double size = text("font-size").toDouble(&ok); ok && std::isfinite(size) && size > 0 && size <= 4096)
        base.fontSize = size;
    if (const std::optional<QColor> color = colorFromText(text("font-fill")))
        base.foregroundColor = *color;
    if (const std::optional<QColor> color = colorFromText(text("text-background-color")))
        base.backgroundColor = *color;
    // When the key is present, anything but "yes" switches italic off, even if base is italic.
    if (has("font-italic"))
        base.italic = text("font-italic") == u"yes";
    if (const double weight = text("font-weight").toDouble(&ok); ok && std::isfinite(weight))
        base.fontWeight = VSStyleXML::textWeight(weight);
    // The key alone decides: if its text yields no line, an underline in base is removed and its
    // colour with it. Strikethrough below works the same way.
    if (has("underline-style")) {
        base.underline = VSStyleXML::lineStyle(text("underline-style"), text("underline-pattern"), text("underline-affinity"));
        base.underlineColor = base.underline ? colorFromText(text("underline-color")) : std::nullopt;
    }
    if (has("strikethrough-style")) {
        base.strikethrough = VSStyleXML::lineStyle(text("strikethrough-style"), text("strikethrough-pattern"), QString());
        base.strikethroughColor = base.strikethrough ? colorFromText(text("strikethrough-color")) : std::nullopt;
    }
    // The colour is what makes a shadow; offset and radius without one are ignored. A new shadow
    // replaces the one in base as a whole. An outline height of -2 becomes an offset of 2
    // downwards.
    if (const std::optional<QColor> color = colorFromText(text("shadow-color"))) {
        TextShadow shadow;
        shadow.color = *color;
        // The outline measures the height upwards; the text's offset goes down.
        if (const std::optional<QSizeF> offset = VSStyleXML::sizeFromText(text("shadow-offset")))
            shadow.offset = QPointF(std::clamp(offset->width(), -1000.0, 1000.0), -std::clamp(offset->height(), -1000.0, 1000.0));
        if (const double radius = text("shadow-radius").toDouble(&ok); ok && std::isfinite(radius))
            shadow.blurRadius = std::clamp(radius, 0.0, 1000.0);
        base.shadow = shadow;
    }
    if (const double kerning = text("kerning-adjust").toDouble(&ok); ok && std::isfinite(kerning) && std::abs(kerning) < 1000)
        base.kerning = kerning;
    return base;
}
