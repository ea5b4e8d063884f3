#include "VAFontDescriptor.h"

#include <TavloShapes/Text/FontSubstitution.h>

VAFontDescriptor::VAFontDescriptor(QString family, QString faceName, qreal size, int weight, bool italic)
    : m_family(std::move(family)), m_faceName(std::move(faceName)), m_size(size), m_weight(weight), m_italic(italic)
{
}

VAFontDescriptor VAFontDescriptor::withAttributes(const CharacterAttributes &a)
{
    return VAFontDescriptor(a.fontFamily, a.fontName, a.fontSize, a.fontWeight, a.italic);
}

VAFontDescriptor::VAFontDescriptor(const QFont &font)
    : m_family(font.family()), m_size(font.pointSizeF() > 0 ? font.pointSizeF() : 12.0), m_weight(font.weight()),
      m_italic(font.italic())
{
}

VAFontDescriptor VAFontDescriptor::newFontDescriptorWithBold(bool bold) const
{
    VAFontDescriptor copy = *this;
    copy.m_weight = bold ? VAFontDescriptorBoldFontWeight() : FontWeight::Normal;
    return copy;
}

VAFontDescriptor VAFontDescriptor::newFontDescriptorWithItalic(bool italic) const
{
    VAFontDescriptor copy = *this;
    copy.m_italic = italic;
    return copy;
}

VAFontDescriptor VAFontDescriptor::newFontDescriptorWithSize(qreal size) const
{
    VAFontDescriptor copy = *this;
    if (size > 0)
        copy.m_size = size;
    return copy;
}

void VAFontDescriptor::applyTo(CharacterAttributes &a) const
{
    a.fontFamily = m_family;
    a.fontName = m_faceName;
    a.fontSize = m_size;
    a.fontWeight = m_weight;
    a.italic = m_italic;
}

QFont VAFontDescriptor::font() const
{
    CharacterAttributes attributes;
    applyTo(attributes);
    return fontForAttributes(attributes);
}
