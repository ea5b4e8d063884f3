/*
 * Reads the ten classification bytes out of a font's OS/2 table and spells them as text;
 * panose1String finds the font and fromOS2Table does the decoding.
 */
#include "FontPanose.h"

#include <QtGui/QFont>
#include <QtGui/QRawFont>

#include <QtCore/QStringList>

namespace {

/// Offset and length of the classification in an OS/2 table (every version has it).
constexpr qsizetype PanoseOffset = 32;
constexpr qsizetype PanoseLength = 10;

} // namespace

std::optional<QString> FontPanose::fromOS2Table(const QByteArray &table)
{
    if (table.size() < PanoseOffset + PanoseLength)
        return std::nullopt;
    QStringList numbers;
    bool any = false;
    for (qsizetype index = 0; index < PanoseLength; ++index) {
        const int value = quint8(table.at(PanoseOffset + index));
        any = any || value != 0;
        numbers.append(QString::number(value));
    }
    if (!any)
        return std::nullopt;
    return numbers.join(QLatin1Char(' '));
}

std::optional<QString> FontPanose::panose1String(const QString &family)
{
    if (family.isEmpty())
        return std::nullopt;
    QFont font(family);
    font.setStyleStrategy(QFont::NoFontMerging);
    const QRawFont raw = QRawFont::fromFont(font);
    // Qt may hand back a substitute for an unknown family, so the name it reports is compared with
    // the one asked for.
    if (!raw.isValid() || raw.familyName().compare(family, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // A font without this table yields an empty array, which fails the length check of 42 bytes.
    return fromOS2Table(raw.fontTable("OS/2"));
}
