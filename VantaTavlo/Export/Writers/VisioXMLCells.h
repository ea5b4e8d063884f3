#pragma once
// Numbers and cells of a Visio XML drawing: lengths in points are written in inches.

#include <QtCore/QString>
#include <QtCore/QXmlStreamWriter>

#include <charconv>
#include <cmath>

namespace VisioXMLCells {

/// The shortest decimal text that reads back as `value`; 0 for values that are not numbers.
inline QString numberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

/// The same for a value narrowed to single precision.
inline QString realText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, float(value));
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

inline void integerElement(QXmlStreamWriter &xml, const char *name, qint64 value)
{
    xml.writeTextElement(QLatin1String(name), QString::number(value));
}

inline void realElement(QXmlStreamWriter &xml, const char *name, double value)
{
    xml.writeTextElement(QLatin1String(name), realText(value));
}

inline void doubleElement(QXmlStreamWriter &xml, const char *name, double value)
{
    xml.writeTextElement(QLatin1String(name), numberText(value));
}

/// A length in points, written in inches, with an optional formula.
inline void cell(QXmlStreamWriter &xml, const char *name, double points, const QString &formula = {})
{
    xml.writeStartElement(QLatin1String(name));
    if (!formula.isEmpty())
        xml.writeAttribute(QStringLiteral("F"), formula);
    xml.writeCharacters(numberText(points / 72.0));
    xml.writeEndElement();
}

/// "Width*0.250000" for a coordinate as a share of a size (0 when the size is 0).
inline QString fraction(const char *size, double value, double extent)
{
    return QString::asprintf("%s*%f", size, extent == 0.0 ? 0.0 : value / extent);
}

} // namespace VisioXMLCells
