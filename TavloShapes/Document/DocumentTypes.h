#pragma once
// Type identifiers of the native documents and the mapping between document formats and
// the (preferred-file-type code, compressed) pairs documents keep.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QString>

#include <optional>

namespace DocumentTypes {

inline const QString Tavlo = QStringLiteral("com.vantaworks.vantatavlo.tavlo");
inline const QString TavloPackage = QStringLiteral("com.vantaworks.vantatavlo.tavlo-package");
inline const QString Stencil = QStringLiteral("com.vantaworks.vantatavlo.tstencil");
inline const QString StencilPackage = QStringLiteral("com.vantaworks.vantatavlo.tstencil-package");
inline const QString Template = QStringLiteral("com.vantaworks.vantatavlo.template");
inline const QString TemplatePackage = QStringLiteral("com.vantaworks.vantatavlo.template-package");
inline const QString DiagramStyle = QStringLiteral("com.vantaworks.vantatavlo.diagramstyle");
inline const QString DiagramStylePackage = QStringLiteral("com.vantaworks.vantatavlo.diagramstyle-package");

/// One of the eight native kinds above (flat or package).
TAVLOSHAPES_EXPORT bool isNativeType(const QString &type);
/// The native document types (flat or package), not stencils, templates or styles.
TAVLOSHAPES_EXPORT bool isNativeDocumentType(const QString &type);
TAVLOSHAPES_EXPORT bool isStencilType(const QString &type);
TAVLOSHAPES_EXPORT bool isTemplateType(const QString &type);
TAVLOSHAPES_EXPORT bool isDiagramStyleType(const QString &type);

} // namespace DocumentTypes

/// Preferred-file-type codes: how a document is written.
enum class PreferredFileType {
    Flat = 0,      ///< one property-list file, compressed or not
    Package = 2,   ///< a folder holding "data.plist", images and previews
    Automatic = 4, ///< flat, unless the document holds images: then a package
};

namespace DocumentFormats {

/// The five document formats: 0 (flat), 1 (flat, compressed), 2 (package), 3 (automatic),
/// 4 (package, compressed data). 0 to 2 are the older formats, 3 and 4 the current ones.
struct Format
{
    PreferredFileType fileType;
    bool compressed;
};

inline constexpr int formatCount = 5;
/// The format's code and compression; none for numbers outside 0 to 4.
TAVLOSHAPES_EXPORT std::optional<Format> formatForNumber(int format);
/// The format number of a code and compression. Automatic documents are format 3 whether or
/// not they compress.
TAVLOSHAPES_EXPORT int numberForFormat(PreferredFileType fileType, bool compressed);

} // namespace DocumentFormats
