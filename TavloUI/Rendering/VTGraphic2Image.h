#pragma once
// Turns graphics of one canvas into pictures: bitmaps at an exact pixel size with optional
// background, grid, clip and border, and the PDF, EPS and SVG outputs. A renderer is made
// for one task and owned by its caller. It renders copies of the graphics taken when it is
// made (or given new graphics) and what it needs of their canvas, so it may render on any
// thread.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/Rendering/RenderItems.h>
#include <TavloUI/Rendering/RenderPreferences.h>
#include <TavloUI/Rendering/VTPDFFixup.h>

#include <TavloShapes/Drawing/GraphicsPainter.h>
#include <TavloShapes/Drawing/VTDrawingViewProperties.h>
#include <TavloShapes/Export/VTExportSettings.h>

#include <Vanta/Error.h>

#include <QtCore/QByteArray>
#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class GridInfo;
class QPainter;
namespace HelperThreads {
class Crew;
}
class RenderingView;
class VTModel;

class TAVLOUI_EXPORT VTGraphic2Image
{
public:
    /// Copies `graphics` (front-most first) with their layers' state; call it on the thread
    /// that owns them. Not for export: the bounds are the graphics' integral drawing bounds.
    /// For export the bounds stay empty until setBounds() and a printing grid is drawn. A
    /// renderer drawn only on this thread says so (`drawnOn`): its copies draw the texts the
    /// graphics have laid out already. A renderer made to export a bitmap next says so
    /// (`helpers`): the threads that draw many graphics in bands start as they are copied.
    enum class BandHelpers { StartedWhenDrawn, StartedNow };
    VTGraphic2Image(const GraphicList &graphics, const VTModel *model, bool forExport = false,
                    RenderSnapshot::DrawnOn drawnOn = RenderSnapshot::DrawnOn::anyThread,
                    BandHelpers helpers = BandHelpers::StartedWhenDrawn);
    /// Renders `items` as given (already a snapshot), with the default export settings.
    VTGraphic2Image(RenderItems items, const VTModel *model, bool forExport = false);
    /// Renders `items` as given, not for export, within `bounds`: thousands of graphics are not
    /// measured for bounds their caller sets anyway.
    VTGraphic2Image(RenderItems items, const VTModel *model, const QRectF &bounds);
    ~VTGraphic2Image();

    /// The integral bounds of what the graphics draw.
    static QRectF integralDrawingBoundsForGraphics(const GraphicList &graphics);
    /// The same bounds for an export of the graphics of `model`: many are measured in copies on
    /// several threads at once where they allow it (RenderSnapshot::drawsInBands()). Call it
    /// on the thread that owns them.
    static QRectF integralDrawingBoundsForExport(const GraphicList &graphics, const VTModel *model);
    /// floor(size × scale) on each side, at least 1.
    static QSize pixelSizeFor(const QRectF &bounds, double pixelScale);

    const RenderItems &items() const { return m_items; }
    GraphicList graphics() const { return RenderSnapshot::graphicsOf(m_items); }
    void setGraphics(const GraphicList &graphics) { m_items = RenderSnapshot::take(graphics); }

    std::optional<QColor> backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const std::optional<QColor> &color) { m_backgroundColor = color; }
    bool drawBackground() const { return m_drawBackground; }
    void setDrawBackground(bool draw) { m_drawBackground = draw; }
    QRectF bounds() const { return m_bounds; }
    void setBounds(const QRectF &bounds) { m_bounds = bounds; }
    double thinnestPossibleLine() const { return m_thinnestLine; }
    void setThinnestPossibleLine(double width) { m_thinnestLine = width; }
    double scale() const { return m_scale; }
    void setScale(double scale) { m_scale = scale; }
    bool forExport() const { return m_forExport; }
    void setForExport(bool forExport) { m_forExport = forExport; }
    bool ignoreVisibility() const { return m_ignoreVisibility; }
    void setIgnoreVisibility(bool ignore) { m_ignoreVisibility = ignore; }
    bool ignorePrintableSetting() const { return m_ignorePrintable; }
    void setIgnorePrintableSetting(bool ignore) { m_ignorePrintable = ignore; }
    void setUseChitImages(bool use) { m_useChitImages = use; }
    void setUseDownscaledImages(bool use) { m_useDownscaledImages = use; }
    void setUseOldGradients(bool use) { m_useOldGradients = use; }
    GraphicPtr backgroundGraphic() const { return m_backgroundGraphic; }
    void setBackgroundGraphic(const GraphicPtr &graphic) { m_backgroundGraphic = graphic; }
    std::shared_ptr<GridInfo> grid() const { return m_grid; }
    void setGrid(const std::shared_ptr<GridInfo> &grid) { m_grid = grid; }
    /// Whether a large bitmap of many graphics is drawn in bands on several threads at once
    /// (by default, where the graphics allow it: RenderSnapshot::drawsInBands()); off, this
    /// thread draws it whole. The pixels are the same either way.
    bool drawsInBands() const { return m_drawsInBands; }
    void setDrawsInBands(bool bands) { m_drawsInBands = bands; }
    bool shouldDefuzz() const { return m_shouldDefuzz; }
    void setShouldDefuzz(bool defuzz) { m_shouldDefuzz = defuzz; }
    /// A graphic whose outline clips the drawing (not the background).
    GraphicPtr clippingGraphic() const { return m_clippingGraphic; }
    void setClippingGraphic(const GraphicPtr &graphic) { m_clippingGraphic = graphic; }
    double backingScale() const { return m_backingScale; }
    void setBackingScale(double scale) { m_backingScale = scale; }
    /// 0 none, 1 a grey frame, 2 a dashed frame, 3 a double frame, 4 a dashed double frame.
    unsigned borderType() const { return m_borderType; }
    void setBorderType(unsigned type) { m_borderType = type; }
    QPointF rulerOrigin() const;
    void setRulerOrigin(const QPointF &origin);

    /// The export settings of the canvas's document, copied when the renderer is made (the
    /// defaults without a document).
    const VTExportSettings &exportSettings() const { return m_exportSettings; }
    void setExportSettings(const VTExportSettings &settings) { m_exportSettings = settings; }
    const RenderPreferences &preferences() const { return m_preferences; }
    void setPreferences(const RenderPreferences &preferences) { m_preferences = preferences; }
    /// Author, dates and title written into PDF output.
    void setDocumentInfo(const std::optional<PDFDocumentInfo> &info) { m_documentInfo = info; }

    // Bitmaps ----------------------------------------------------------------------------------
    /// The rendering at backingScale × scale pixels per point; null for empty bounds, a size
    /// that is not a number, or a bitmap too large to allocate.
    QImage newImage() const;
    QImage renderImage(double pixelScale) const;
    /// An image for a screen of `devicePixelRatio`: rendered at twice the resolution (and
    /// marked so) only on exactly double-density screens.
    QImage screenImage(double devicePixelRatio);

    VTDrawingViewProperties drawingProperties(double pixelScale) const;
    /// The indices of the items drawn within the bounds, given the graphics' drawing bounds in
    /// the order of the items (from measureDrawingBoundsToDrawHere): the visible graphics that
    /// draw there.
    std::vector<size_t> shownIndices(const std::vector<QRectF> &bounds) const;
    /// Whether shownIndices() lists the item at `index`.
    bool isShown(size_t index, const std::vector<QRectF> &bounds) const;
    /// Back to front by layer runs: each run's shadows, then its graphics, of the items whose
    /// indices `drawn` lists (in ascending order), each as `drawnGraphic` answers for its index
    /// (the item's own graphic, or a copy of it).
    void drawGraphics(QPainter &painter, const VTDrawingViewProperties &properties, const std::vector<size_t> &drawn,
                      const std::function<GraphicPtr(size_t index)> &drawnGraphic) const;
    void drawGraphic(QPainter &painter, const Graphic *graphic, const VTDrawingViewProperties &properties) const;
    void drawShadowForGraphic(QPainter &painter, const Graphic &graphic, GraphicsPainter::LayerKind layer) const;
    /// The grid over `rect`; `pixelsPerPoint` is the device pixels per canvas point.
    void drawGrid(QPainter &painter, const QRectF &rect, double pixelsPerPoint) const;
    /// Strokes the frame of borderType() into an image of `pixelSize`.
    static void drawBorder(QPainter &painter, unsigned borderType, const QSize &pixelSize);

    // Off-screen views and vector outputs ---------------------------------------------------------
    void configureRenderingView(RenderingView &view) const;
    std::unique_ptr<RenderingView> pdfRenderingView() const;
    /// One page; links and notes become annotations; document information is written.
    std::optional<QByteArray> pdfRepresentation(Error *error = nullptr) const;
    std::optional<QByteArray> epsRepresentation(Error *error = nullptr) const;
    std::optional<QByteArray> tiffRepresentation(Error *error = nullptr) const;
    QByteArray svgRepresentation() const;

    // Data of export types -----------------------------------------------------------------------
    /// The bytes of export type `type` (raw value) at `scale`; none (with the error) for types
    /// outside 0 to 4, 8, 9 and 11 and for failed renderings.
    std::optional<QByteArray> dataRepresentationOfType(qint64 type, double scale = 1.0, Error *error = nullptr);
    std::optional<QByteArray> dataRepresentationOfType(qint64 type, const GraphicList &graphics, const QRectF &bounds,
                                                       const GraphicPtr &backgroundGraphic, Error *error = nullptr);
    std::optional<QByteArray> dataRepresentationOfType(qint64 type, const GraphicList &graphics,
                                                       const ExportImageSpecifier &specifier,
                                                       const GraphicPtr &backgroundGraphic, Error *error = nullptr);

private:
    struct Snapshot
    {
    };
    /// Everything but the bounds.
    VTGraphic2Image(Snapshot, RenderItems items, const VTModel *model, bool forExport);
    /// The copies of the graphics to draw, and the helpers that will draw them in bands,
    /// started before the copies were made.
    struct Prepared
    {
        std::unique_ptr<HelperThreads::Crew> crew;
        RenderItems items;
    };
    static Prepared prepare(const VTModel *model, const GraphicList &graphics, RenderSnapshot::DrawnOn drawnOn,
                            BandHelpers helpers);
    VTGraphic2Image(Snapshot, Prepared prepared, const VTModel *model, bool forExport);

    std::optional<QByteArray> pdfData(double scale, bool forEPS, Error *error) const;
    std::optional<QByteArray> bitmapData(ExportType type, Error *error) const;
    /// Sets `painter` up to draw the area at `pixelScale` into a picture whose first row is
    /// the image's row `firstRow`, and lays the background (`background` as the graphic).
    void beginDrawing(QPainter &painter, double pixelScale, int firstRow, const VTDrawingViewProperties &properties,
                      const Graphic *background) const;
    /// Whether renderImage() draws `image` in bands (drawInBands()).
    bool shouldDrawInBands(const QImage &image) const;
    /// Measures the graphics and draws them into `image`, uncleared, band by band on several
    /// threads, this one among them; `ground` is the pixel under everything. False when there
    /// was no memory for a band.
    bool drawInBands(QImage &image, double pixelScale, const VTDrawingViewProperties &properties, quint32 ground) const;

    RenderItems m_items;
    /// Helpers started as the renderer was made, that the first drawing in bands takes.
    mutable std::unique_ptr<HelperThreads::Crew> m_crew;
    /// The canvas the graphics came from, for identity only: a renderer reads what it needs
    /// of the canvas when it is made and never goes back to it.
    const VTModel *m_model = nullptr;
    bool m_resizableCanvas = false;
    PDFDocumentInfo m_canvasDocumentInfo;
    std::optional<QColor> m_backgroundColor;
    bool m_drawBackground = true;
    QRectF m_bounds;
    double m_thinnestLine = 0.0;
    double m_scale = 1.0;
    bool m_forExport = false;
    bool m_ignoreVisibility = false;
    bool m_ignorePrintable = false;
    bool m_useChitImages = false;
    bool m_useDownscaledImages = false;
    bool m_useOldGradients = false;
    GraphicPtr m_backgroundGraphic;
    std::shared_ptr<GridInfo> m_grid;
    bool m_shouldDefuzz = true;
    bool m_drawsInBands = true;
    GraphicPtr m_clippingGraphic;
    double m_backingScale = 1.0;
    unsigned m_borderType = 0;
    mutable std::mutex m_originMutex;
    QPointF m_rulerOrigin;
    VTExportSettings m_exportSettings;
    RenderPreferences m_preferences;
    std::optional<PDFDocumentInfo> m_documentInfo;
};
