#pragma once
// The clipboard and drag formats of model objects: each a MIME type whose data is a binary
// property list. The image formats are the standard ones.

#include <QtCore/QString>

namespace PasteboardTypes {
/// The graphic type's own identifier; the first choice of readers.
inline const QString GraphicUTType = QStringLiteral("application/x-vantatavlo-graphic");
inline const QString GraphicsPasteboardType = QStringLiteral("application/x-vantatavlo-graphics");
inline const QString v7GraphicsPasteboardType = QStringLiteral("application/x-vantatavlo-graphics-v7");
/// Graphics lists of older writers (read only).
inline const QString PreUTIGraphicType = QStringLiteral("application/x-vantatavlo-graphics-legacy");
inline const QString ModelPasteboardType = QStringLiteral("application/x-vantatavlo-canvases");
inline const QString PreUTIModelPasteboardType = QStringLiteral("application/x-vantatavlo-canvases-legacy");
inline const QString LayerPasteboardType = QStringLiteral("application/x-vantatavlo-layers");
inline const QString PreUTILayerPasteboardType = QStringLiteral("application/x-vantatavlo-layers-legacy");
inline const QString GuidesPasteboardType = QStringLiteral("application/x-vantatavlo-guides");

inline const QString PDF = QStringLiteral("application/pdf");
inline const QString PNG = QStringLiteral("image/png");
inline const QString TIFF = QStringLiteral("image/tiff");
inline const QString SVG = QStringLiteral("image/svg+xml");
} // namespace PasteboardTypes

/// Keys of the envelopes around the model's own property lists.
namespace PasteboardKeys {
inline const QString Scale = QStringLiteral("Scale");
inline const QString Origin = QStringLiteral("Origin");
inline const QString Color = QStringLiteral("Color");
inline const QString ZoomLevel = QStringLiteral("ZoomLevel");
inline const QString DocumentSettings = QStringLiteral("DocumentSettings");
inline const QString FileName = QStringLiteral("FileName");
inline const QString ModelCount = QStringLiteral("ModelCount");
inline const QString ModelIndex = QStringLiteral("ModelIndex");
inline const QString DocumentBookmark = QStringLiteral("DocumentBookmark");
// The masters of symbols the copied instances show (graphic property lists).
inline const QString ReferenceGraphics = QStringLiteral("ReferenceGraphics");
inline const QString DocumentUUIDKey = QStringLiteral("DocumentUUIDKey");
inline const QString SharedCanvasTheme = QStringLiteral("SharedCanvasTheme");
inline const QString Sheets = QStringLiteral("Sheets");
inline const QString MasterSheets = QStringLiteral("MasterSheets");
inline const QString UniqueID = QStringLiteral("UniqueID");
} // namespace PasteboardKeys

/// The error domain of clipboard reading, and its codes.
namespace PasteboardErrors {
inline const QString Domain = QStringLiteral("com.vantaworks.tavloui.pasteboard");
enum Code {
    NoData = 1,        ///< the clipboard holds none of the formats asked for
    Unreadable = 2,    ///< the data is not a property list of the expected shape
    TooLarge = 3,      ///< sizes or counts beyond what a paste may hold
    UnknownContent = 4, ///< entries that make no object (unknown classes, bad references)
    WrongDocument = 5, ///< the canvas given does not belong to the document given
};
} // namespace PasteboardErrors
