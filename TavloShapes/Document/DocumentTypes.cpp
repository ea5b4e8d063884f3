/*
 * Classifies the type identifiers of native documents and converts between format numbers and the
 * pairs of file type and compression that documents keep. The type questions share one helper that
 * drops a trailing "-package", so the flat and package forms of a kind compare equal.
 */
#include "DocumentTypes.h"

namespace {
QString flatForm(const QString &type)
{
    static const QString suffix = QStringLiteral("-package");
    return type.endsWith(suffix) ? type.chopped(suffix.size()) : type;
}
} // namespace

namespace DocumentTypes {

bool isNativeType(const QString &type)
{
    const QString flat = flatForm(type);
    return flat == Tavlo || flat == Stencil || flat == Template || flat == DiagramStyle;
}

bool isNativeDocumentType(const QString &type)
{
    return flatForm(type) == Tavlo;
}

bool isStencilType(const QString &type)
{
    return flatForm(type) == Stencil;
}

bool isTemplateType(const QString &type)
{
    return flatForm(type) == Template;
}

bool isDiagramStyleType(const QString &type)
{
    return flatForm(type) == DiagramStyle;
}

} // namespace DocumentTypes

namespace DocumentFormats {

std::optional<Format> formatForNumber(int format)
{
    switch (format) {
    case 0: return Format {PreferredFileType::Flat, false};
    case 1: return Format {PreferredFileType::Flat, true};
    case 2: return Format {PreferredFileType::Package, false};
    case 3: return Format {PreferredFileType::Automatic, false};
    case 4: return Format {PreferredFileType::Package, true};
    default: return std::nullopt;
    }
}

// Not a full inverse of formatForNumber: (Automatic, true) gives 3, and 3 reads back as
// (Automatic, false), so compression is lost on that round trip.
int numberForFormat(PreferredFileType fileType, bool compressed)
{
    switch (fileType) {
    case PreferredFileType::Flat: return compressed ? 1 : 0;
    case PreferredFileType::Package: return compressed ? 4 : 2;
    case PreferredFileType::Automatic: return 3;
    }
    // Reached only by a value that is none of the enumerators, such as one made by a cast.
    return 3;
}

} // namespace DocumentFormats
