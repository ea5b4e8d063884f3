#pragma once
// A font as text styles name it: the stored family and face names, size, weight and slant.
// A value; the names stay as a document stores them, and font() gives the installed substitute.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Text/TextAttributes.h>

#include <QtGui/QFont>

/// The text-attribute name under which pasted or converted text may carry a font descriptor.
inline constexpr const char *VAFontDescriptorAttributeName = "VAFontDescriptor";

/// The weight bold faces get.
constexpr int VAFontDescriptorBoldFontWeight() { return FontWeight::Bold; }

class TAVLOSHAPES_EXPORT VAFontDescriptor
{
public:
    VAFontDescriptor() = default;
    VAFontDescriptor(QString family, QString faceName, qreal size, int weight = FontWeight::Normal, bool italic = false);
    /// The font of a run of text.
    static VAFontDescriptor withAttributes(const CharacterAttributes &attributes);
    /// From an installed font (its family is both the stored and the drawn one).
    explicit VAFontDescriptor(const QFont &font);

    const QString &family() const { return m_family; }
    const QString &faceName() const { return m_faceName; }
    qreal size() const { return m_size; }
    int weight() const { return m_weight; }
    bool italic() const { return m_italic; }
    bool bold() const { return m_weight >= FontWeight::BoldThreshold; }

    VAFontDescriptor newFontDescriptorWithBold(bool bold) const;
    VAFontDescriptor newFontDescriptorWithItalic(bool italic) const;
    VAFontDescriptor newFontDescriptorWithSize(qreal size) const;

    /// Writes the descriptor's family, face, size, weight and slant into run attributes.
    void applyTo(CharacterAttributes &attributes) const;
    /// The installed font that draws it (the family substituted where it is not installed).
    QFont font() const;

    friend bool operator==(const VAFontDescriptor &, const VAFontDescriptor &) = default;

private:
    QString m_family;
    QString m_faceName;
    qreal m_size = 12.0;
    int m_weight = FontWeight::Normal;
    bool m_italic = false;
};
