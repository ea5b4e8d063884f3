#pragma once
// The formats a canvas can be exported to. Raw values are stored in documents and
// preferences and must not change.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

enum class ExportType {
    PNG = 0,
    JPEG = 1,
    BMP = 2,
    GIF = 3,
    TIFF = 4,
    PSD = 5,
    OutlinerXML = 6,
    Native = 7,
    PDF = 8,
    EPS = 9,
    HTMLImageMap = 10,
    SVG = 11,
    VisioXML = 12,
};

namespace ExportTypes {
/// The types the export sheet offers, in its order.
TAVLOSHAPES_EXPORT const std::vector<ExportType> &exportTypes();
/// A raw value of an export type, or nothing.
TAVLOSHAPES_EXPORT std::optional<ExportType> fromRawValue(qint64 raw);
TAVLOSHAPES_EXPORT std::optional<ExportType> exportTypeForIdentifier(const QString &identifier);
TAVLOSHAPES_EXPORT QString typeIdentifier(ExportType type);
TAVLOSHAPES_EXPORT QString toolbarTitle(ExportType type);
TAVLOSHAPES_EXPORT QString imageName(ExportType type);
/// Without a dot; nothing for types written as a folder without an extension.
TAVLOSHAPES_EXPORT std::optional<QString> preferredFileExtension(ExportType type);
TAVLOSHAPES_EXPORT QStringList formatOptionTitles(ExportType type);
/// Whether the type writes a folder, which then carries the extension.
TAVLOSHAPES_EXPORT bool directoryShouldHaveFileExtension(ExportType type);
/// Bitmap formats (resolution applies).
TAVLOSHAPES_EXPORT bool isBitmap(ExportType type);
} // namespace ExportTypes

TAVLOSHAPES_EXPORT std::optional<ExportType> ExportTypeFromTypeIdentifier(const QString &identifier);
TAVLOSHAPES_EXPORT QString ExportTypeTypeIdentifier(ExportType type);
