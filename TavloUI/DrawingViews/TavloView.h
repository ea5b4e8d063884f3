#pragma once
// The interactive canvas view: shows the current canvas of one window's view model at a zoom,
// answers what is selected and what lies under a point or in a rectangle, runs the rubber
// band, follows the view model and the canvas through their notices, and copies or drags
// graphics out. The application's canvas view (`GraphicView`), the stencil view and the
// canvas-jump picker derive from it.
//
// Spaces: document (canvas) points; view coordinates are (document point − document origin) ×
// zoom, where the document origin is the canvas point at the widget's top-left corner (the
// widget covers the canvas and any room around it, scrolled by an enclosing QScrollArea).
// Hit tests take document points.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/DrawingViews/CanvasInterface.h>
#include <TavloUI/DrawingViews/VTAbstractDrawingView.h>
#include <TavloUI/Styles/VTStyleToolDelegate.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QStringList>
#include <QtGui/QTransform>

#include <memory>
#include <vector>

class ConnectionMagnet;
class QMimeData;
class RubberBandTracker;
class TavloViewModelInterface;
class VTLayer;
class VTModel;

class TAVLOUI_EXPORT TavloView : public VTAbstractDrawingView, public CanvasInterface, public VTStyleWidgetDataSource
{
    Q_OBJECT

public:
    static constexpr double MinimumZoom = 0.01;
    static constexpr double MaximumZoom = 64.0;
    /// A length in points times a scale as whole pixels, rounded up and kept within what a
    /// widget or image can be (0 for what is not a number): documents may hold any coordinate.
    static int pixelExtent(double length, double scale);

    explicit TavloView(QWidget *parent = nullptr);
    ~TavloView() override;

    // View model and canvas --------------------------------------------------------------------
    /// Held weakly; setting the one already set does nothing.
    void setViewModel(const std::shared_ptr<TavloViewModelInterface> &viewModel);
    std::shared_ptr<TavloViewModelInterface> viewModel() const { return m_viewModel.lock(); }
    virtual VTModel *graphModel() const;
    virtual void setGraphModel(VTModel *model);
    GraphicList graphics() const override;
    bool presentationMode() const { return m_presentationMode; }
    void setPresentationMode(bool on) { m_presentationMode = on; }

    // Zoom -------------------------------------------------------------------------------------
    double zoom() const { return m_zoom; }
    /// Clamped to MinimumZoom...MaximumZoom; resizes the widget to the canvas at that zoom.
    void setZoom(double zoom);
    double pixelsPerPoint() const override { return m_zoom; }
    /// The zoom level shown (1 is 100 %) for a scaling in pixels per point, and back: the
    /// same numbers unless a subclass gives 100 % another meaning.
    virtual double zoomLevelForPixelsPerPoint(double pixelsPerPoint) const { return pixelsPerPoint; }
    virtual double pixelsPerPointForZoomLevel(double zoomLevel) const { return zoomLevel; }
    double zoomLevel() const override { return zoomLevelForPixelsPerPoint(pixelsPerPoint()); }
    /// Zooms to a zoom level shown.
    void setZoomLevel(double zoomLevel) { setZoom(pixelsPerPointForZoomLevel(zoomLevel)); }
    /// 1 / pixelsPerPoint.
    double knobScale() const;
    /// 5 window units at zoom 1 and above, 5 document points when zoomed out.
    double hitPadding() const;
    /// The visible part of the canvas, in document points.
    QRectF visibleDocumentRect() const;
    /// The canvas point at the widget's top-left corner ((0, 0) unless a subclass moves it).
    QPointF documentOrigin() const { return m_documentOrigin; }
    /// Document points to window units, for a painter: scaled by the zoom and moved by the origin.
    QTransform documentTransform() const;

    // Canvas questions -------------------------------------------------------------------------
    QColor canvasColor() const override;
    /// Draws the canvas's background graphic over `documentRect`, as exports draw it.
    void drawCanvasBackdrop(QPainter &painter, const QRectF &documentRect) const;
    bool shouldDrawSelectionHighlights() const override { return true; }
    bool graphicHasSelectionHighlight(const Graphic &graphic) const override;
    bool shouldDrawMagnets() const { return true; }
    /// The document's view flags (of the shown canvas's portfolio); false without a canvas.
    bool areMagnetsVisible() const;
    bool areLinksVisible() const override;
    bool areNotesVisible() const;
    static bool clickThroughUnfilled();

    // Selection --------------------------------------------------------------------------------
    VTSelection *selection() const override;
    /// The selection's graphics; also what the style widget shows while the view has the focus.
    GraphicList selectedGraphics() const override;
    QRectF selectedDrawingBounds() const override;
    virtual void selectionWillChange(const Notification &notification);
    virtual void selectionDidChange(const Notification &notification);

    // Hit testing (document points) -------------------------------------------------------------
    GraphicPtr hitGraphic(const QPointF &point, const GraphicList &graphics, bool includeLockedLayers);
    GraphicPtr hitGraphic(const QPointF &point);
    /// The hook through which subclasses change the hit rules.
    virtual bool isGraphicHitByPoint(const Graphic &graphic, const QPointF &point, double padding,
                                     bool clickThrough) const;
    GraphicPtr firstLevelHitGraphic(const QPointF &point, const GraphicList &graphics, double padding) const;
    GraphicPtr deepestHitGraphic(const QPointF &point, const GraphicList &graphics, double padding) const;
    GraphicPtr graphicUnderPoint(const QPointF &point, unsigned options) override;
    GraphicPtr graphicUnderPoint(const QPointF &point) { return graphicUnderPoint(point, CanvasQuery::AllowLockedGraphics); }
    GraphicList graphicsEnclosedByRect(const QRectF &rect, unsigned options) override;
    GraphicList graphicsEnclosedByRect(const QRectF &rect) { return graphicsEnclosedByRect(rect, 0x83); }
    GraphicList graphicsIntersectingRect(const QRectF &rect, unsigned options) override;
    GraphicList graphicsIntersectingRect(const QRectF &rect) { return graphicsIntersectingRect(rect, 3); }
    /// The shown canvas's graphics in the visible rectangle, restricted to the focus.
    GraphicList visibleGraphics();
    /// Those of them that meet `area` (canvas points).
    GraphicList visibleGraphicsIn(const QRectF &area);

    // Rubber band ------------------------------------------------------------------------------
    void setRubberbandRect(const QRectF &band, const QRectF &highlight) override;
    QRectF rubberbandRect() const { return m_rubberband; }
    QRectF highlightRect() const { return m_highlight; }
    /// The band answered by the last finished rubber-band gesture (empty: a click).
    QRectF lastRubberband() const { return m_lastRubberband; }
    bool isTrackingRubberband() const;
    /// Draws the band and the highlight rectangle (painter in document coordinates).
    bool drawRubberBand(QPainter &painter) const;

    // Copying ----------------------------------------------------------------------------------
    /// Writes the graphics in the requested MIME types; nothing for an empty list.
    void copyGraphics(const GraphicList &graphics, const QStringList &types, double pixelsPerPoint, QMimeData &data,
                      bool replaceBookmark) const;
    /// The graphics a drag of `graphics` carries: labels added, canvas order, locked ones left out.
    GraphicList graphicsToDrag(const GraphicList &graphics) const;
    /// The data a drag carries: the graphics, and PDF, PNG and TIFF pictures made on demand.
    QMimeData *dragData(const GraphicList &graphics, bool replaceBookmark) const;
    /// The rendering of the graphics at `scale` view units per point, at half opacity.
    static QImage dragImageWithGraphics(const GraphicList &graphics, double scale, const VTModel *model);
    /// A drag starts only when the mouse moves within this time after the button went down.
    static constexpr int DragStartWindowMilliseconds = 1000;
    /// Posted (no sender) when a drag out of a view ended: displays that depend on the modifier
    /// keys look at them again.
    static inline const QString FlagsChangedNotification = QStringLiteral("VAFlagsChangedNotification");
    /// Drags the graphics out of the view (copy only); answers whether anything was dropped.
    /// Call it from a press-and-move gesture; it returns when the drag ends. No drag starts
    /// once the button is up, or later than DragStartWindowMilliseconds after it went down.
    bool dragGraphics(const GraphicList &graphics, const QPoint &hotSpot, bool replaceBookmark = false);
    /// The graphics of the drag under way, or empty.
    const GraphicList &draggingGraphics() const { return m_draggingGraphics; }

    // Commands forwarded to the window's controller ---------------------------------------------
    /// Shows `magnet` of `graphic` as the place a connection will glue to (through the window).
    virtual void animateTargetWithMagnet(const ConnectionMagnet *magnet, Graphic *graphic);
    /// Opens the reference-graphics editor on `graphic` in this window; null does nothing.
    void editReferenceGraphic(const GraphicPtr &graphic);
    /// The same in a new window.
    void editReferenceGraphicInNewWindow(const GraphicPtr &graphic);
    /// Asks over the window whether the first selected graphic should become the new form of
    /// its reference graphic; "Update" replaces the reference and selects what replaced it.
    void updateReferenceFromSelectedInstance();

    // CanvasInterface ----------------------------------------------------------------------------
    QPointF documentToView(const QPointF &point) const override;
    QPointF viewToDocument(const QPointF &point) const override;
    using VTAbstractDrawingView::documentToView;
    using VTAbstractDrawingView::viewToDocument;
    void repaintDocumentRect(const QRectF &rect) override { invalidateRect(rect); }
    void ensureDocumentRectVisible(const QRectF &rect) override;
    SpatialIndex *spatialIndex() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

    /// Draws the canvas background, the grid and the graphics of the visible layers.
    void drawCanvas(QPainter &painter, const QRectF &documentRect);
    virtual void drawGrid(QPainter &painter, const QRectF &documentRect);

    // Notice handlers.
    virtual void currentModelWillChange(const Notification &notification);
    virtual void currentModelChanged(const Notification &notification);
    virtual void modelChanged(const Notification &notification);
    virtual void layerInModelChanged(const Notification &notification);
    virtual void modelDidAddClone(const Notification &notification);

    void startObservingModel(VTModel *model);
    void stopObservingModel();
    /// Sizes the widget to the canvas at the zoom.
    virtual void updateSize();
    /// Moves the document origin and repaints everything when it changed.
    void setDocumentOrigin(const QPointF &origin);

private:
    void startObservingViewModel(TavloViewModelInterface *viewModel);
    void stopObservingViewModel();
    void observeInvalidationsOf(VTModel *model);
    bool layerIsSearched(const VTLayer &layer, unsigned options) const;
    GraphicList graphicsInRect(const QRectF &rect, unsigned options);
    /// Candidates of a layer near `rect`, front-most first, from the index of the layer's canvas.
    GraphicList layerCandidates(const VTLayer &layer, const QRectF &rect) const;

    std::weak_ptr<TavloViewModelInterface> m_viewModel;
    VTModel *m_observedModel = nullptr;
    std::vector<NotificationToken> m_viewModelTokens;
    std::vector<NotificationToken> m_modelTokens;
    double m_zoom = 1.0;
    QPointF m_documentOrigin;
    bool m_presentationMode = false;
    QRectF m_rubberband;
    QRectF m_highlight;
    QRectF m_lastRubberband;
    std::unique_ptr<RubberBandTracker> m_tracker;
    GraphicList m_draggingGraphics;
    QElapsedTimer m_pressTime; // since the left button went down; invalid while it is up
};
