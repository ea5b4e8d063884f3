#pragma once
// The transparent layer over the visible part of a canvas. It draws what sits on top of the
// graphics without belonging to the canvas drawing: the badges of graphics, the handle of a
// radial gradient centre, the selection's handles, the guides and the animated highlight cues (the pulsing outline of a target
// graphic). It never takes the mouse.
//
// A repaint of a see-through widget repaints the canvas under it, so a pulse would redraw the
// canvas on every animation frame. The overlay therefore keeps the last canvas frame of the
// area its cues cover: while only the overlay changes, the canvas's paint of that area is
// served from the kept frame. Any change of the canvas (its model, selection, size or a paint
// the overlay did not ask for) drops the kept frame.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtGui/QPainterPath>
#include <QtGui/QRegion>
#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class GraphicView;
class QAbstractScrollArea;
class QVariantAnimation;
class RadialGradientOffsetHandle;
class VTModel;

/// One laid-out badge: the area its image fills (canvas coordinates) and its kind.
struct BadgeLayoutInfo
{
    QRectF rect;
    Graphic::GraphicBadge type = Graphic::NoBadge;
};

class VANTATAVLOAPP_EXPORT OverlayView : public QWidget
{
    Q_OBJECT

public:
    /// Opacity every highlight starts at.
    static constexpr double TargetStartingOpacity = 0.6;
    /// Radius and border of the panel behind a graphic's badges (screen points).
    static constexpr double BadgePanelInset = 3.0;
    static constexpr double BadgePanelRadius = 5.0;

    OverlayView(GraphicView *view, QAbstractScrollArea *scrollArea);
    ~OverlayView() override;

    GraphicView *graphicView() const { return m_view.data(); }

    // Badges -----------------------------------------------------------------------------------
    /// The graphics in sight that show at least one badge; groups stand for their members.
    GraphicList badgedGraphics() const;
    /// Canvas points per screen point at the current zoom.
    double drawingScale() const;
    static std::vector<BadgeLayoutInfo> badgeLayout(const Graphic &graphic, double drawingScale);
    /// Draws the graphic's badges on their panel (painter in canvas coordinates).
    static void drawBadges(QPainter &painter, const Graphic &graphic, double drawingScale);
    /// The graphic whose link, reference or instance badge lies at `point` (canvas), or null.
    GraphicPtr graphicWithBadgeAt(const QPointF &point) const;
    /// A click at `point` (canvas): a link badge follows its link, a reference or instance
    /// badge takes the click (the model offers no menu for them). Answers whether a badge
    /// took the click; a notes badge only shows and takes none.
    bool graphicBadgeActionAt(const QPointF &point);

    // Gradient handle --------------------------------------------------------------------------
    RadialGradientOffsetHandle *gradientOffsetHandle() const { return m_gradientHandle.get(); }
    void setGradientOffsetHandle(std::unique_ptr<RadialGradientOffsetHandle> handle);
    /// The handle's area in canvas points (its screen size at the current zoom), empty without one.
    QRectF gradientHandleRect() const;
    /// Whether a press at `point` (canvas) lands on the handle: within half its size of its centre.
    bool gradientHandleContains(const QPointF &point) const;
    void invalidateGradientHandle();

    // Guides -----------------------------------------------------------------------------------
    /// The smart guides shown while the user drags (canvas coordinates).
    const std::vector<QLineF> &activeGuides() const { return m_activeGuides; }
    void setActiveGuides(std::vector<QLineF> guides);
    /// The colours of smart guides and of guides without a colour of their own, as chosen in
    /// the preferences (magenta and the guides' own default until a colour is chosen).
    static QColor smartGuidesColor();
    static QColor guidesColor();
    /// The canvas's guides across the visible area (painter in canvas coordinates); a selected
    /// guide is first drawn five pixels wide in the selection colour.
    void drawManualGuides(QPainter &painter) const;

    // Highlight cues ---------------------------------------------------------------------------
    /// Outlines `graphic` and pulses the outline (fades out and back every two seconds).
    void animateTargetGraphic(const GraphicPtr &graphic, const QColor &color);
    /// Removes every cue.
    void clearAnimations();
    /// The outline colour for a target: the master colour on a shared canvas, the selection
    /// colour on an artboard layer, the presentation colour for a presentation highlight
    /// (mode bit 0x80), blue for a magnet target (mode 4) and orange otherwise.
    static QColor highlightColorForGraphic(const Graphic &graphic, int highlightMode, const GraphicView &view);
    /// Pulses the outline of the target the tools aim at on `view`'s overlay (none: the cue
    /// goes). Answers whether `view` has an overlay that shows targets.
    static bool showTargetHighlight(QWidget *view, Graphic *target, int highlightMode);
    static bool showsTargetHighlights(const QWidget *view);
    bool hasAnimations() const { return !m_cues.empty(); }
    double cueOpacity() const;

    /// Whether the canvas frame under the cues is kept (on unless switched off for measuring).
    bool keepsCanvasFrame() const { return m_keepsFrame; }
    void setKeepsCanvasFrame(bool keep);

    /// Marks what the overlay shows of `graphic` (its badges) for repainting.
    void invalidateWithGraphic(const Graphic &graphic);
    /// Marks a canvas area (canvas points) of the overlay for repainting.
    void invalidateCanvasRect(const QRectF &rect);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Cue
    {
        QPainterPath path; // canvas coordinates
        QColor color;
        double width = 1.0; // canvas points
        double opacity = TargetStartingOpacity;
        QVariantAnimation *animation = nullptr;
    };

    /// The badge of a link, reference or instance at `point`, and its graphic.
    std::pair<GraphicPtr, Graphic::GraphicBadge> badgeAt(const QPointF &point) const;
    QTransform toOverlay() const;
    QRect cueArea(const Cue &cue) const;
    void cueFrame(const Cue &cue);
    void followViewport();
    void observePortfolio();
    void dropKeptFrame();
    void keepFrameOf(const QRect &overlayArea);

    QPointer<GraphicView> m_view;
    QPointer<QAbstractScrollArea> m_scrollArea;
    std::unique_ptr<RadialGradientOffsetHandle> m_gradientHandle;
    std::vector<Cue> m_cues;
    std::vector<QLineF> m_activeGuides;
    // The kept canvas frame, in the canvas view's widget coordinates.
    QImage m_keptFrame;
    QPoint m_keptOrigin;
    QRegion m_keptRegion;
    QRegion m_ownDirty;
    bool m_renderingCanvas = false;
    bool m_keepsFrame = true;
    VTModel *m_observedCanvas = nullptr;
    NotificationToken m_graphicsChanged;
    NotificationToken m_invalidated;
};
