#pragma once
// The styles of an outliner document: sets of named values ("font-family", "font-size",
// "font-fill" ...) that fall back on the document's named styles they inherit, then on cascade
// styles in order (each with its own), so an item's look comes from its named styles, its
// level, its column and the document's base style. The values a style ends up with become the
// character attributes of the item's texts. The XML form is VSStyleXML's.

#include <TavloShapes/Text/TextAttributes.h>

#include <Vanta/Plist.h>

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <memory>
#include <vector>

struct OutlineXMLNode;

class OutlineStyle;
using OutlineStylePtr = std::shared_ptr<OutlineStyle>;
/// A document's named styles by identifier.
using OutlineNamedStyles = QHash<QString, OutlineStylePtr>;

class OutlineStyle
{
public:
    /// The values of a "style" element: each "value" child's "key" and its text, or for a
    /// colour its "color" child as "r g b a" (components 0...1). Null for an element that
    /// holds no value.
    /// The named styles its "inherited-style" children name are looked up in `named`
    /// (unknown ones are left out).
    static OutlineStylePtr fromElement(const OutlineXMLNode &element, std::vector<OutlineStylePtr> cascade = {},
                                       const OutlineNamedStyles *named = nullptr);
    /// The named styles of a named-style list, each inheriting the others it names.
    static OutlineNamedStyles namedStylesFromElement(const OutlineXMLNode &list);

    /// A style's own values and the cascade styles it falls back on, nearest first.
    OutlineStyle(QHash<QString, QString> values, std::vector<OutlineStylePtr> cascade);

    /// Missing (null) styles in the list are left out.
    void setCascade(std::vector<OutlineStylePtr> cascade);
    /// Every value the style has, its own or from its cascade (the nearest one wins).
    QHash<QString, QString> flattenedValues() const;
    /// A style without cascade holding the flattened values.
    OutlineStylePtr flattenedCopy() const;

    /// The values as a dictionary, the form texts carry them in the outline dictionary.
    PlistDictionary propertyList() const;

    /// `base` with the text attributes the values in `style` (a `propertyList`) name.
    static CharacterAttributes characterAttributes(const PlistDictionary &style, CharacterAttributes base);

private:
    void collect(QHash<QString, QString> &into, int depth, QSet<const OutlineStyle *> &visited) const;
    static std::vector<OutlineStylePtr> inherited(const OutlineXMLNode &element, const OutlineNamedStyles &named);

    QHash<QString, QString> m_values;
    /// The named styles inherited, nearest first: before the cascade, kept when it changes.
    std::vector<OutlineStylePtr> m_named;
    std::vector<OutlineStylePtr> m_cascade;
};
