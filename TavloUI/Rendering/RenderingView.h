#pragma once
// An off-screen drawing of a fixed list of graphics with the layer rules of export and
// printing: optional background, clip to a graphic's outline, the grid behind or in front,
// and the graphics layer run by layer run with each layer's opacity. It needs no window: it
// draws into whatever QPainter it is given (image, PDF writer, printer, SVG generator).

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/Rendering/RenderItems.h>

#include <TavloShapes/Drawing/VTDrawingViewProperties.h>

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtGui/QColor>

#include <mutex>
#include <memory>
#include <optional>

class GridInfo;
class QPainter;
class VTModel;

class TAVLOUI_EXPORT RenderingView
{
public:
    /// `frame` is the output area (points of the device); `bounds` starts equal to it.
    RenderingView(const QRectF &frame, RenderItems items);
    virtual ~RenderingView();

    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame) { m_frame = frame; }
    /// The canvas area shown in the frame (scaled to fill it).
    QRectF bounds() const { return m_bounds; }
    void setBounds(const QRectF &bounds) { m_bounds = bounds; }

    virtual const RenderItems &graphics() const { return m_items; }

    bool drawBackground() const { return m_drawBackground; }
    void setDrawBackground(bool draw) { m_drawBackground = draw; }
    virtual std::optional<QColor> backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const std::optional<QColor> &color) { m_backgroundColor = color; }
    QColor canvasColor() const { return backgroundColor().value_or(QColor(Qt::white)); }
    virtual GraphicPtr backgroundGraphic() const { return m_backgroundGraphic; }
    void setBackgroundGraphic(const GraphicPtr &graphic) { m_backgroundGraphic = graphic; }
    bool fillVoidSpaceWithWhite() const { return m_fillVoidSpaceWithWhite; }
    void setFillVoidSpaceWithWhite(bool fill) { m_fillVoidSpaceWithWhite = fill; }
    GraphicPtr clippingGraphic() const { return m_clippingGraphic; }
    void setClippingGraphic(const GraphicPtr &graphic) { m_clippingGraphic = graphic; }
    std::shared_ptr<GridInfo> grid() const { return m_grid; }
    void setGrid(const std::shared_ptr<GridInfo> &grid) { m_grid = grid; }
    QPointF rulerOrigin() const
    {
        std::lock_guard lock(m_originMutex);
        return m_rulerOrigin;
    }
    void setRulerOrigin(const QPointF &origin)
    {
        std::lock_guard lock(m_originMutex);
        m_rulerOrigin = origin;
    }

    bool isPrinting() const { return m_printing; }
    void setIsPrinting(bool printing) { m_printing = printing; }
    bool isExporting() const { return m_exporting; }
    void setIsExporting(bool exporting) { m_exporting = exporting; }
    bool isEPS() const { return m_eps; }
    void setIsEPS(bool eps) { m_eps = eps; }
    bool isRenderingVectorGraphics() const { return m_vector; }
    void setIsRenderingVectorGraphics(bool vector) { m_vector = vector; }
    bool ignorePrintableSetting() const { return m_ignorePrintable; }
    void setIgnorePrintableSetting(bool ignore) { m_ignorePrintable = ignore; }
    bool ignoreVisibility() const { return m_ignoreVisibility; }
    void setIgnoreVisibility(bool ignore) { m_ignoreVisibility = ignore; }
    double thinnestPossibleLine() const { return m_thinnestLine; }
    void setThinnestPossibleLine(double width) { m_thinnestLine = width; }
    double backingScale() const { return m_backingScale; }
    void setBackingScale(double scale) { m_backingScale = scale; }
    double exportScale() const { return m_exportScale; }
    void setExportScale(double scale) { m_exportScale = scale; }
    bool useChitImages() const { return m_useChitImages; }
    void setUseChitImages(bool use) { m_useChitImages = use; }
    bool useDownscaledImages() const { return m_useDownscaledImages; }
    void setUseDownscaledImages(bool use) { m_useDownscaledImages = use; }
    bool useOldGradients() const { return m_useOldGradients; }
    void setUseOldGradients(bool use) { m_useOldGradients = use; }
    /// The canvas being rendered; kept for the renderer, never read by the drawing.
    const VTModel *displayModel() const { return m_displayModel; }
    void setDisplayModel(const VTModel *model) { m_displayModel = model; }

    /// Device pixels per canvas point: the export scale while exporting (when set), else
    /// the ratio of the frame to the bounds.
    double pixelsPerPoint() const;
    virtual VTDrawingViewProperties drawingProperties() const;

    /// Draws `rect` (canvas coordinates) into a painter already set up in canvas coordinates.
    virtual void drawRect(QPainter &painter, const QRectF &rect) const;
    void drawGrid(QPainter &painter, const QRectF &rect) const;
    /// Maps `bounds` onto `frame` and draws the bounds: the whole rendering.
    void render(QPainter &painter) const;

    /// Whether the graphics of a run on `layer` are drawn under the current mode.
    bool drawsLayer(const std::optional<RenderLayerState> &layer) const;

private:
    QRectF m_frame;
    QRectF m_bounds;
    RenderItems m_items;
    bool m_drawBackground = false;
    std::optional<QColor> m_backgroundColor;
    GraphicPtr m_backgroundGraphic;
    bool m_fillVoidSpaceWithWhite = false;
    GraphicPtr m_clippingGraphic;
    std::shared_ptr<GridInfo> m_grid;
    mutable std::mutex m_originMutex;
    QPointF m_rulerOrigin;
    bool m_printing = false;
    bool m_exporting = false;
    bool m_eps = false;
    bool m_vector = false;
    bool m_ignorePrintable = false;
    bool m_ignoreVisibility = false;
    double m_thinnestLine = 0.0;
    double m_backingScale = 1.0;
    double m_exportScale = 0.0;
    bool m_useChitImages = false;
    bool m_useDownscaledImages = false;
    bool m_useOldGradients = false;
    const VTModel *m_displayModel = nullptr;
};
