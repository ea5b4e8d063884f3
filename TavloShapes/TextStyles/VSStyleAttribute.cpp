#include "VSStyleAttribute.h"

#include <QtCore/QHash>

#include <cmath>

namespace {

using Kind = VSStyleAttribute::Kind;

const QStringList lineStyleNames = {QStringLiteral("none"), QStringLiteral("single")};
// In the order of ForcedCase and TextAlignment.
const QStringList forcedCaseNames = {QStringLiteral("none"), QStringLiteral("uppercase"), QStringLiteral("lowercase"),
                                     QStringLiteral("smallcaps"), QStringLiteral("capitalized")};
const QStringList alignmentNames = {QStringLiteral("natural"), QStringLiteral("left"), QStringLiteral("right"),
                                    QStringLiteral("center"), QStringLiteral("justified")};

struct Attributes
{
    const TextAttributes defaults = defaultTextAttributes();
    const CharacterAttributes &c = defaults.character;
    const ParagraphAttributes &p = defaults.paragraph;

    VSStyleAttribute family {
        QStringLiteral("fontFamilyName"), Kind::String, c.fontFamily,
        [](const TextAttributes &a) { return QVariant(a.character.fontFamily); },
        [](TextAttributes &a, const QVariant &v) { a.character.fontFamily = v.toString(); }};
    VSStyleAttribute face {
        QStringLiteral("fontStyle"), Kind::String, c.fontName,
        [](const TextAttributes &a) { return QVariant(a.character.fontName); },
        [](TextAttributes &a, const QVariant &v) { a.character.fontName = v.toString(); }};
    VSStyleAttribute size {
        QStringLiteral("fontSize"), Kind::Number, double(c.fontSize),
        [](const TextAttributes &a) { return QVariant(double(a.character.fontSize)); },
        [](TextAttributes &a, const QVariant &v) { a.character.fontSize = v.toDouble(); }};
    VSStyleAttribute weight {
        QStringLiteral("fontWeight"), Kind::Number, double(c.fontWeight),
        [](const TextAttributes &a) { return QVariant(double(a.character.fontWeight)); },
        [](TextAttributes &a, const QVariant &v) { a.character.fontWeight = int(std::lround(v.toDouble())); }};
    VSStyleAttribute italic {
        QStringLiteral("fontItalic"), Kind::Boolean, c.italic,
        [](const TextAttributes &a) { return QVariant(a.character.italic); },
        [](TextAttributes &a, const QVariant &v) { a.character.italic = v.toBool(); }};
    VSStyleAttribute colour {
        QStringLiteral("fontFillColor"), Kind::Color, c.foregroundColor,
        [](const TextAttributes &a) { return QVariant(a.character.foregroundColor); },
        [](TextAttributes &a, const QVariant &v) { a.character.foregroundColor = v.value<QColor>(); }};
    VSStyleAttribute outline {
        QStringLiteral("fontOutline"), Kind::Boolean, c.outline,
        [](const TextAttributes &a) { return QVariant(a.character.outline); },
        [](TextAttributes &a, const QVariant &v) { a.character.outline = v.toBool(); }};
    // A style says whether there is a line; a run keeps how its line is drawn.
    VSStyleAttribute underline {
        QStringLiteral("underlineStyle"), Kind::Enum, int(c.underline != 0),
        [](const TextAttributes &a) { return QVariant(int(a.character.underline != 0)); },
        [](TextAttributes &a, const QVariant &v) { a.character.underline = TextLineStyle::turned(a.character.underline, v.toInt() != 0); }, lineStyleNames};
    VSStyleAttribute strikethrough {
        QStringLiteral("strikethroughStyle"), Kind::Enum, int(c.strikethrough != 0),
        [](const TextAttributes &a) { return QVariant(int(a.character.strikethrough != 0)); },
        [](TextAttributes &a, const QVariant &v) { a.character.strikethrough = TextLineStyle::turned(a.character.strikethrough, v.toInt() != 0); },
        lineStyleNames};
    VSStyleAttribute forcedCase {
        QStringLiteral("forcedCase"), Kind::Enum, int(c.forcedCase),
        [](const TextAttributes &a) { return QVariant(int(a.character.forcedCase)); },
        [](TextAttributes &a, const QVariant &v) { a.character.forcedCase = ForcedCase(v.toInt()); }, forcedCaseNames};
    VSStyleAttribute kerning {
        QStringLiteral("kerningAdjustment"), Kind::Number, QVariant(),
        [](const TextAttributes &a) { return a.character.kerning ? QVariant(double(*a.character.kerning)) : QVariant(); },
        [](TextAttributes &a, const QVariant &v) {
            a.character.kerning = v.isValid() ? std::optional<qreal>(v.toDouble()) : std::nullopt;
        }};
    VSStyleAttribute alignment {
        QStringLiteral("paragraphAlignment"), Kind::Enum, int(p.alignment),
        [](const TextAttributes &a) { return QVariant(int(a.paragraph.alignment)); },
        [](TextAttributes &a, const QVariant &v) { a.paragraph.alignment = TextAlignment(v.toInt()); }, alignmentNames,
        true};
    VSStyleAttribute lineSpacing {
        QStringLiteral("paragraphLineSpacing"), Kind::Number, double(p.lineSpacing),
        [](const TextAttributes &a) { return QVariant(double(a.paragraph.lineSpacing)); },
        [](TextAttributes &a, const QVariant &v) { a.paragraph.lineSpacing = v.toDouble(); }, {}, true};
    VSStyleAttribute paragraphSpacing {
        QStringLiteral("paragraphSpacing"), Kind::Number, double(p.paragraphSpacingAfter),
        [](const TextAttributes &a) { return QVariant(double(a.paragraph.paragraphSpacingAfter)); },
        [](TextAttributes &a, const QVariant &v) { a.paragraph.paragraphSpacingAfter = v.toDouble(); }, {}, true};

    const QList<const VSStyleAttribute *> all = {&family, &face,      &size,     &weight,    &italic,
                                                 &colour, &outline,   &underline, &strikethrough, &forcedCase,
                                                 &kerning, &alignment, &lineSpacing, &paragraphSpacing};
    QHash<QString, const VSStyleAttribute *> byKey = [this] {
        QHash<QString, const VSStyleAttribute *> map;
        for (const VSStyleAttribute *attribute : all)
            map.insert(attribute->key(), attribute);
        return map;
    }();
};

const Attributes &table()
{
    static const Attributes attributes;
    return attributes;
}

} // namespace

VSStyleAttribute::VSStyleAttribute(QString key, Kind kind, QVariant defaultValue, Reader read, Writer write,
                                   QStringList enumNames, bool paragraph)
    : m_key(std::move(key)), m_kind(kind), m_defaultValue(std::move(defaultValue)), m_read(read), m_write(write),
      m_enumNames(std::move(enumNames)), m_paragraph(paragraph)
{
}

std::optional<int> VSStyleAttribute::enumForName(const QString &name) const
{
    const int index = int(m_enumNames.indexOf(name));
    if (index < 0)
        return std::nullopt;
    return index;
}

QString VSStyleAttribute::nameForEnum(int value) const
{
    return value >= 0 && value < m_enumNames.size() ? m_enumNames.at(value) : QString();
}

QVariant VSStyleAttribute::normalized(const QVariant &value) const
{
    switch (m_kind) {
    case Kind::String:
        return value.typeId() == QMetaType::QString ? value : QVariant();
    case Kind::Number: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok || !std::isfinite(number) || value.typeId() == QMetaType::QString || value.typeId() == QMetaType::Bool)
            return {};
        // Sizes and weights stay in what text can use.
        if (this == fontSize() && (number < 0.5 || number > 10000))
            return {};
        if (this == fontWeight() && (number < 1 || number > 1000))
            return {};
        if (this == paragraphLineSpacing() && (number <= 0 || number > 100))
            return {};
        if (std::abs(number) > 1e6)
            return {};
        return number;
    }
    case Kind::Boolean:
        return value.typeId() == QMetaType::Bool ? value : QVariant();
    case Kind::Color: {
        const QColor colour = value.value<QColor>();
        return value.typeId() == QMetaType::QColor && colour.isValid() ? QVariant(colour) : QVariant();
    }
    case Kind::Enum: {
        if (value.typeId() != QMetaType::Int && value.typeId() != QMetaType::LongLong)
            return {};
        const qlonglong number = value.toLongLong();
        return number >= 0 && number < m_enumNames.size() ? QVariant(int(number)) : QVariant();
    }
    }
    return {};
}

Plist VSStyleAttribute::encode(const QVariant &value) const
{
    const QVariant usable = normalized(value);
    if (!usable.isValid())
        return {};
    switch (m_kind) {
    case Kind::String:
        return usable.toString();
    case Kind::Number:
        return usable.toDouble();
    case Kind::Boolean:
        return usable.toBool();
    case Kind::Color:
        return usable.value<QColor>().name(QColor::HexArgb).toUpper();
    case Kind::Enum:
        return nameForEnum(usable.toInt());
    }
    return {};
}

QVariant VSStyleAttribute::decode(const Plist &value) const
{
    switch (m_kind) {
    case Kind::String:
        return value.isString() ? QVariant(value.toString()) : QVariant();
    case Kind::Number:
        return value.isNumber() ? normalized(value.toReal()) : QVariant();
    case Kind::Boolean:
        return value.isBoolean() ? QVariant(value.toBool()) : QVariant();
    case Kind::Color: {
        if (!value.isString())
            return {};
        const QString text = value.toString();
        if (!text.startsWith(QLatin1Char('#')) || text.size() != 9)
            return {};
        return normalized(QColor::fromString(text));
    }
    case Kind::Enum:
        if (const std::optional<int> number = value.isString() ? enumForName(value.toString()) : std::nullopt)
            return *number;
        return {};
    }
    return {};
}

const VSStyleAttribute *VSStyleAttribute::fontFamilyName() { return &table().family; }
const VSStyleAttribute *VSStyleAttribute::fontStyle() { return &table().face; }
const VSStyleAttribute *VSStyleAttribute::fontSize() { return &table().size; }
const VSStyleAttribute *VSStyleAttribute::fontWeight() { return &table().weight; }
const VSStyleAttribute *VSStyleAttribute::fontItalic() { return &table().italic; }
const VSStyleAttribute *VSStyleAttribute::fontFillColor() { return &table().colour; }
const VSStyleAttribute *VSStyleAttribute::fontOutline() { return &table().outline; }
const VSStyleAttribute *VSStyleAttribute::underlineStyle() { return &table().underline; }
const VSStyleAttribute *VSStyleAttribute::strikethroughStyle() { return &table().strikethrough; }
const VSStyleAttribute *VSStyleAttribute::forcedCase() { return &table().forcedCase; }
const VSStyleAttribute *VSStyleAttribute::kerningAdjustment() { return &table().kerning; }
const VSStyleAttribute *VSStyleAttribute::paragraphAlignment() { return &table().alignment; }
const VSStyleAttribute *VSStyleAttribute::paragraphLineSpacing() { return &table().lineSpacing; }
const VSStyleAttribute *VSStyleAttribute::paragraphSpacing() { return &table().paragraphSpacing; }

const QList<const VSStyleAttribute *> &VSStyleAttribute::attributes()
{
    return table().all;
}

const VSStyleAttribute *VSStyleAttributeRegistry::attributeForKey(const QString &key)
{
    return table().byKey.value(key, nullptr);
}
