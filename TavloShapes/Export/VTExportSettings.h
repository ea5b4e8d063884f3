#pragma once
// A document's export settings: what to export, how, and the resolution per format.
// A plain value owned by the document and saved with it; the export sheet edits a copy.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Export/ExportType.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/Plist.h>

#include <QtCore/QMap>
#include <QtCore/QRectF>

#include <utility>
#include <vector>

class VTModel;

enum class VTExportAreaType { Selection = 0, AllObjects = 1, CanvasRange = 2, CurrentCanvas = 3, EntireDocument = 4 };
/// Units the resolution is shown in.
enum class ResolutionUnits { PixelsPerInch = 0, PixelsPerCentimeter = 1 };
enum class HTMLImageMapImageType { JPEG = 0, PNG = 1, TIFF = 2 };
/// Kinds of native document written by an export (see the document format codes).
enum class VTDocumentFormat { Format0 = 0, Format1 = 1, Format2 = 2, Format3 = 3, Format4 = 4 };
enum class TavloFileExtension { Document = 0, Stencil = 1, Template = 2 };

namespace ExportEnums {
TAVLOSHAPES_EXPORT double pointsPerUnit(ResolutionUnits units);
TAVLOSHAPES_EXPORT ExportType exportType(HTMLImageMapImageType type);
TAVLOSHAPES_EXPORT QString preferredFileExtension(HTMLImageMapImageType type);
/// "tavlo", "tstencil", "ttemplate".
TAVLOSHAPES_EXPORT QString stringValue(TavloFileExtension extension);
TAVLOSHAPES_EXPORT std::optional<TavloFileExtension> extensionFor(const QString &string);
/// The scripting code of an area type: 'VTe0' + raw value.
TAVLOSHAPES_EXPORT quint32 scriptExportAreaType(VTExportAreaType type);
} // namespace ExportEnums

class TAVLOSHAPES_EXPORT VTExportSettings
{
public:
    static constexpr double MinimumPixelsPerPoint = 0.01;
    static constexpr double MaximumPixelsPerPoint = 100.0;
    static constexpr int MaximumExportSizes = 64;

    static VTExportSettings defaultExportSettings() { return {}; }

    VTExportAreaType exportAreaType = VTExportAreaType::CurrentCanvas;
    ExportType lastExportType = ExportType::PNG;
    bool exportNonPrintingLayers = false;
    bool exportNotes = false;
    bool multiPageExport = true;
    bool drawTIFFBackground = true;
    bool borderSpace = false;
    float borderAmount = 0.0f;
    bool exportTavloCompress = false;
    bool exportTavloReadOnly = false;
    bool exportTavloCopyLinkedImages = false;
    bool forceMainThread = false;
    ResolutionUnits resolutionUnits = ResolutionUnits::PixelsPerInch;
    HTMLImageMapImageType HTMLImageType = HTMLImageMapImageType::PNG;
    VTDocumentFormat tavloDocumentFormat = VTDocumentFormat::Format4;
    TavloFileExtension fileFormat = TavloFileExtension::Document;
    /// (scale, file-name suffix) pairs; one file per pair.
    std::vector<std::pair<double, QString>> exportSizes {{1.0, QString()}};
    /// The rectangle of each canvas an export shows (canvas points) in place of what its area
    /// covers; empty for none. Only scripted exports set it; it is not saved.
    QRectF exportRegion;

    /// Artboards are used for save-to operations only when asked for.
    bool useArtboardsForSaveOperation(int operation) const;
    void setUseArtboards(bool use) { m_useArtboards = use; }
    /// Scripted exports ignore what the document remembers (the flag is not saved).
    void setIgnoreDocumentSettings(bool ignore) { m_ignoreDocumentSettings = ignore; }
    bool ignoresDocumentSettings() const { return m_ignoreDocumentSettings; }

    /// 1.0 (72 pixels per inch) unless set; clamped to the limits above.
    double pixelsPerPointForFileType(ExportType type) const;
    void setPixelsPerPoint(double pixelsPerPoint, ExportType type);

    /// The area an export of `graphics` covers on `model`: their drawing bounds (the whole
    /// canvas when none), with the border when `borderSpace` is on.
    QRectF exportRegionForGraphics(const GraphicList &graphics, const VTModel &model) const;

    PlistDictionary propertyListRepresentation() const;
    /// Missing, wrong-typed or out-of-range values keep their defaults.
    static VTExportSettings fromPropertyList(const PlistDictionary &plist);

    bool operator==(const VTExportSettings &) const = default;

private:
    bool m_useArtboards = false;
    bool m_ignoreDocumentSettings = false;
    QMap<int, double> m_pixelsPerPoint;
};
