#pragma once
// The common base of every widget that draws a canvas's graphics: the drawing of layer runs
// through the model's painter, the highlight colours, the drawing settings handed to the
// graphics, the presentation highlight settings, and the turning of changed graphics into
// repaints of just the areas that changed.
//
// Spaces: "document" points are canvas points; "window units" are the widget's own
// (device-independent) pixels. A document point maps to window units by documentToView();
// the base maps by pixelsPerPoint() alone, subclasses may add an offset.
// Repaint requests are merged into one dirty region and handed to Qt once per event-loop turn.
// Text drawn before its language's hyphenation dictionary loaded is drawn again once it has.
// Main thread only.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Drawing/GraphicsPainter.h>
#include <TavloShapes/Drawing/VTDrawingViewProperties.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/NotificationToken.h>

#include <QtGui/QRegion>
#include <QtWidgets/QWidget>

struct Notification;

class TAVLOUI_EXPORT VTAbstractDrawingView : public QWidget
{
    Q_OBJECT

public:
    /// Bits of targetHighlightMode() that widen invalidation by the presentation highlight width.
    static constexpr quint64 PresentationHighlightOutline = 0x80;
    static constexpr quint64 PresentationHighlightFill = 0x100;
    /// Padding of invalidation rectangles, in window units.
    static constexpr double InvalidationPadding = 7.0;

    explicit VTAbstractDrawingView(QWidget *parent = nullptr);
    ~VTAbstractDrawingView() override;

    bool useChitImages() const { return m_useChitImages; }
    void setUseChitImages(bool use) { m_useChitImages = use; }
    bool useDownscaledImages() const { return m_useDownscaledImages; }
    void setUseDownscaledImages(bool use) { m_useDownscaledImages = use; }
    /// Kept for the renderer; the views themselves do not read it.
    bool useOldGradients() const { return m_useOldGradients; }
    void setUseOldGradients(bool use) { m_useOldGradients = use; }
    bool isExporting() const { return m_exporting; }
    void setIsExporting(bool exporting) { m_exporting = exporting; }
    quint64 targetHighlightMode() const { return m_targetHighlightMode; }
    void setTargetHighlightMode(quint64 mode) { m_targetHighlightMode = mode; }

    // Answers subclasses refine --------------------------------------------------------------
    virtual bool shouldDrawSelectionHighlights() const { return false; }
    /// The colour behind the canvas; invalid for none.
    virtual QColor canvasColor() const { return {}; }
    virtual double thinnestPossibleLine() const { return 0.0; }
    /// Window units per document point (the zoom factor).
    virtual double pixelsPerPoint() const { return 1.0; }
    virtual double zoomLevel() const { return pixelsPerPoint(); }
    virtual Graphic *targetGraphic() const { return nullptr; }
    virtual int targetInfo() const { return 0; }
    virtual bool isEPS() const { return false; }
    virtual bool isRenderingVectorGraphics() const { return false; }
    virtual bool isPrinting() const { return false; }
    /// The graphic whose text is being edited, or null.
    virtual Graphic *editingGraphic() const { return nullptr; }
    /// The width of selection highlights, in window units: 4 × the primary screen's pixel ratio.
    virtual double selectionHighlightThickness() const;
    QColor selectionHighlightColor() const;
    QColor selectionMasterHighlightColor() const;
    static QColor lockedHighlightColor();
    QColor artboardsHighlightColor() const;
    /// The graphics the view shows, front-most first.
    virtual GraphicList graphics() const { return {}; }
    virtual bool areLinksVisible() const { return false; }
    /// Whether the selection highlight of `graphic` is drawn (under its body).
    virtual bool graphicHasSelectionHighlight(const Graphic &graphic) const;

    // Coordinates ------------------------------------------------------------------------------
    virtual QPointF documentToView(const QPointF &point) const;
    virtual QPointF viewToDocument(const QPointF &point) const;
    QRectF documentToView(const QRectF &rect) const;
    QRectF viewToDocument(const QRectF &rect) const;

    // Drawing ----------------------------------------------------------------------------------
    /// New settings for one drawing pass.
    virtual VTDrawingViewProperties drawingProperties() const;
    /// Where the view keeps pictures of unchanged graphics between repaints; none by default.
    virtual GraphicPictureCache *drawingCache() const { return nullptr; }
    /// Draws one layer's run (given front-most first): every shadow that falls only on lower
    /// layers, then each graphic back to front with its own shadow, its highlight and its body.
    /// `painter` is set up in document coordinates.
    void drawGraphics(QPainter &painter, const GraphicList &frontMostFirst, const VTDrawingViewProperties &settings,
                      GraphicsPainter::LayerKind layer = GraphicsPainter::LayerKind::Ordinary) const;

    // Invalidation (rectangles in document coordinates) ------------------------------------------
    /// Marks the rectangle, widened to whole window units, for repainting.
    void invalidateRect(const QRectF &rect);
    virtual QRectF rawInvalidationRectForGraphic(const Graphic &graphic) const;
    /// Pads by 7 window units, or by the presentation highlight width when a presentation
    /// highlight is shown and is wider.
    QRectF invalidationRectForGraphicRect(const QRectF &rect) const;
    virtual QRectF invalidationRectForGraphic(const Graphic &graphic) const;
    /// The union of the graphics' raw rectangles padded by 7 window units.
    QRectF invalidationRectForGraphics(const GraphicList &graphics) const;
    /// Handler of GraphicsInvalidationNotification: "graphic", "graphics", "drawingBounds".
    virtual void invalidateGraphicsNotification(const Notification &notification);
    virtual void invalidateGraphic(const Graphic *graphic);
    /// Ignored off the main thread.
    virtual void invalidateGraphics(const GraphicList &graphics);
    /// Marks the whole widget.
    void invalidateAll();
    /// While a key typed into `graphic`'s text here is handled (null once it is): the view
    /// leaves that text to its editor, which repaints what the key changed, so a notice of the
    /// graphic alone that leaves it drawing where it drew repaints nothing here.
    void setTypedGraphic(const Graphic *graphic) { m_typedGraphic = graphic; }
    /// The area marked since the last hand-over to Qt, in window units.
    QRegion pendingDirtyRegion() const { return m_dirty; }
    /// How often the view was marked for repainting (in sight or not), and how often the whole
    /// of it: a picture kept of what it shows is true while neither count moves.
    quint64 dirtyMarks() const { return m_dirtyMarks; }
    quint64 wholeMarks() const { return m_wholeMarks; }

    // Presentation highlight (read from the user defaults at every call) -------------------------
    static QColor presentationHighlightColor();
    static double presentationHighlightWidth();
    static quint64 presentationHighlightMode();

protected:
    /// A hyphenation dictionary loaded: text may break its lines elsewhere now. Forgets the
    /// pictures kept of graphics and marks the whole view.
    virtual void hyphenationDictionaryLoaded();
    /// Adds a rectangle in window units to the dirty region.
    void markDirty(const QRect &rect);
    /// Whether the view's window is active and the view has the focus.
    bool isEmphasised() const;
    /// `emphasised` while the view is emphasised, else the inactive highlight; alpha 0.6.
    QColor emphasisedOr(const QColor &emphasised) const;

private:
    void flushDirtyRegion();

    bool m_useChitImages = false;
    bool m_useDownscaledImages = false;
    bool m_useOldGradients = false;
    bool m_exporting = false;
    quint64 m_targetHighlightMode = 0;
    QRegion m_dirty;
    quint64 m_dirtyMarks = 0;
    quint64 m_wholeMarks = 0;
    bool m_flushScheduled = false;
    const Graphic *m_typedGraphic = nullptr;
    NotificationToken m_dictionaryLoaded;
};
