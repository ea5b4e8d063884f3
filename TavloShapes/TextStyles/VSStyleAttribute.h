#pragma once
// The attributes a text style can set, each with a key, a kind of value and a default, and how
// it reads from and writes to the character and paragraph attributes of styled text. The
// registry holds every attribute by key; the set is fixed when the library loads.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Text/TextAttributes.h>

#include <Vanta/Plist.h>

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <optional>

class TAVLOSHAPES_EXPORT VSStyleAttribute
{
public:
    enum class Kind { String, Number, Boolean, Color, Enum };

    using Reader = QVariant (*)(const TextAttributes &);
    using Writer = void (*)(TextAttributes &, const QVariant &);

    VSStyleAttribute(QString key, Kind kind, QVariant defaultValue, Reader read, Writer write,
                     QStringList enumNames = {}, bool paragraph = false);

    const QString &key() const { return m_key; }
    Kind kind() const { return m_kind; }
    /// The value a style answers when neither it nor a style it cascades on sets one. An
    /// invalid value stands for "none" (kerning: the font's standard).
    const QVariant &defaultValue() const { return m_defaultValue; }
    bool isParagraphAttribute() const { return m_paragraph; }

    /// Enumerated attributes: the value of a name, and the name of a value.
    std::optional<int> enumForName(const QString &name) const;
    QString nameForEnum(int value) const;
    const QStringList &enumNames() const { return m_enumNames; }

    /// `value` as this attribute holds it (numbers as double, enums as int, ...), or an invalid
    /// value when it does not fit (wrong type, not finite, an unknown enum).
    QVariant normalized(const QVariant &value) const;

    /// The attribute's value in text attributes, and the attributes with the value set.
    QVariant valueIn(const TextAttributes &attributes) const { return m_read(attributes); }
    void applyTo(TextAttributes &attributes, const QVariant &value) const { m_write(attributes, value); }

    /// Property-list form of a value (enums by name, colours as "#AARRGGBB"), and back; a value
    /// that does not fit reads as invalid.
    Plist encode(const QVariant &value) const;
    QVariant decode(const Plist &value) const;

    // The attributes (pointers stay valid for the life of the program).
    static const VSStyleAttribute *fontFamilyName();
    /// The face within the family, as a stored font name (e.g. "HelveticaNeue-Bold").
    static const VSStyleAttribute *fontStyle();
    static const VSStyleAttribute *fontSize();
    static const VSStyleAttribute *fontWeight();
    static const VSStyleAttribute *fontItalic();
    static const VSStyleAttribute *fontFillColor();
    static const VSStyleAttribute *fontOutline();
    static const VSStyleAttribute *underlineStyle();
    static const VSStyleAttribute *strikethroughStyle();
    static const VSStyleAttribute *forcedCase();
    static const VSStyleAttribute *kerningAdjustment();
    static const VSStyleAttribute *paragraphAlignment();
    static const VSStyleAttribute *paragraphLineSpacing();
    static const VSStyleAttribute *paragraphSpacing();

    /// Every attribute, in a fixed order (the order styles are written in).
    static const QList<const VSStyleAttribute *> &attributes();

private:
    QString m_key;
    Kind m_kind;
    QVariant m_defaultValue;
    Reader m_read;
    Writer m_write;
    QStringList m_enumNames;
    bool m_paragraph;
};

/// Finds attributes by key.
class TAVLOSHAPES_EXPORT VSStyleAttributeRegistry
{
public:
    static const VSStyleAttribute *attributeForKey(const QString &key);
};
