#pragma once
// The PANOSE-1 classification of an installed font family, as Windows drawing formats store
// it: ten decimal numbers separated by spaces.

#include <QtCore/QString>

#include <optional>

namespace FontPanose {

/// The classification of the family's regular face; none when the family is not installed
/// (a substitute's numbers would describe another font) or its font has no OS/2 table.
std::optional<QString> panose1String(const QString &family);

/// The classification held in an OS/2 table; none when the table is too short or all zero.
std::optional<QString> fromOS2Table(const QByteArray &table);

} // namespace FontPanose
