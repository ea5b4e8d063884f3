#pragma once
// The transparent layer over the visible part of a canvas. It draws what sits on top of the
// graphics without belonging to the canvas drawing: the badges of graphics, the handle of a
// radial gradient centre, the selection's handles, the guides and the animated highlight cues (the pulsing outline of a target
// graphic, the handle where a line will glue, the magnets of a connection's target and the
// picture of a graphic flying to its new place). It never takes the mouse.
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

#include <array>
#include <memory>
#include <optional>
#include <vector>

class GraphicView;
class QAbstractScrollArea;
class QVariantAnimation;
class RadialGradientOffsetHandle;
class VTAbstractDrawingView;
class VTManualGuide;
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
    /// Target highlight mode bits: the graphic's own highlight colour, show the target's
    /// magnets, outline its text, presentation.
    static constexpr int GraphicColorBit = 0x02;
    static constexpr int ShowMagnetsBit = 0x04;
    static constexpr int TextHighlightBits = 0x20 | 0x40;
    static constexpr int PresentationHighlightBit = 0x80;
    /// Presenting: a glow instead of the outline, and the action's badge on the target.
    static constexpr int PresentationGlowBit = 0x100;
    static constexpr int PresentationBadgeBit = 0x08;
    /// How far from the pointer a point along a line may be to take a connection's handle.
    static constexpr double ConnectionReach = 15.0;
    /// Radius and border of the panel behind a graphic's badges (screen points).
    static constexpr double BadgePanelInset = 3.0;
    static constexpr double BadgePanelRadius = 5.0;

    OverlayView(GraphicView *view, QAbstractScrollArea *scrollArea);
    ~OverlayView() override;

    GraphicView *graphicView() const { return m_view.data(); }
    /// Canvas points to the overlay's coordinates.
    QTransform canvasToOverlay() const { return toOverlay(); }

    // Badges -----------------------------------------------------------------------------------
    /// The graphics in sight that show at least one badge; groups stand for their members.
    GraphicList badgedGraphics() const;
    /// Those of them whose badges may reach into `area` (canvas points).
    GraphicList badgedGraphicsIn(const QRectF &area) const;
    /// Canvas points per screen point at the current zoom.
    double drawingScale() const;
    static std::vector<BadgeLayoutInfo> badgeLayout(const Graphic &graphic, double drawingScale);
    /// Draws the graphic's badges on their panel (painter in canvas coordinates).
    static void drawBadges(QPainter &painter, const Graphic &graphic, double drawingScale);
    /// Draws the badge of what a click on the graphic's link does, on its panel, in the first
    /// place of its badges, whether or not the document shows links.
    static void drawActionBadge(QPainter &painter, const Graphic &graphic, double drawingScale);
    /// The graphic whose link, reference or instance badge lies at `point` (canvas), or null.
    GraphicPtr graphicWithBadgeAt(const QPointF &point) const;
    /// A click at `point` (canvas): a link badge performs its action in the canvas's window,
    /// a reference or instance badge opens the symbol menu of its graphic. Answers whether a
    /// badge took the click; a notes badge only shows and takes none.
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
    /// The colour of the handles that pull a curve out of its points, and of their stalks.
    static QColor bezierControlHandlesColor();
    /// The canvas's guides across the visible area (painter in canvas coordinates); a selected
    /// guide is first drawn five pixels wide in the selection colour.
    void drawManualGuides(QPainter &painter) const;

    // Highlight cues ---------------------------------------------------------------------------
    /// How long a flying graphic takes to reach its place (and to fade).
    static constexpr int FlightMilliseconds = 250;

    /// Outlines `graphic` and pulses the outline (fades out and back every two seconds). With
    /// `highlightMode` bit 0x80 the outline stays steady and wider; with bit 0x04 on a canvas
    /// that hides magnets the graphic's magnets show beside it.
    void animateTargetGraphic(const GraphicPtr &graphic, const QColor &color, int highlightMode = 0);
    /// Outlines `graphic` and pulses a large ring on its magnet `magnetIndex` (from 0), the
    /// magnet a line is about to glue to; with bit 0x04 on a canvas that hides magnets, its
    /// other magnets show too.
    void animateTargetWithMagnet(int magnetIndex, const GraphicPtr &graphic);
    /// The cue of the line the tools aim at: its outline and a pulsing handle where the
    /// connection lands, from the target information (0 the first point, -1 a point along the
    /// line near the pointer, else the point with that index). Nothing while the line's cue
    /// for the same place shows already.
    void animateTargetConnection();
    /// Asks for animateTargetConnection() once the current paint is over (the canvas drawing asks
    /// while it paints).
    void requestTargetConnectionCue();
    /// Flies a picture of `graphic` from `start` to `end` (overlay coordinates: the picture's
    /// frame, and where its top left ends), fading it out; the canvas view hears when it ends.
    void animate(const GraphicPtr &graphic, const QRectF &start, const QPointF &end);
    /// Removes every cue; a flight cut short still ends for the canvas view.
    void clearAnimations();
    /// The outline colour for a target, by the first that applies: the master colour on a
    /// shared canvas, the selection colour on an artboard layer, the graphic's highlight colour
    /// (GraphicColorBit), the presentation colour for a presentation highlight or glow, the
    /// graphic's highlight colour for a text highlight, and else the magnet highlight colour.
    static QColor highlightColorForGraphic(const Graphic &graphic, int highlightMode, const VTAbstractDrawingView &view);
    /// The colours graphics are highlighted in as targets: orange, and blue for magnets.
    static QColor graphicHighlightColor();
    static QColor magnetHighlightColor();
    /// Pulses the outline of the target the tools aim at on `view`'s overlay (none: the cue
    /// goes). Answers whether `view` has an overlay that shows targets.
    static bool showTargetHighlight(QWidget *view, Graphic *target, int highlightMode);
    static bool showsTargetHighlights(const QWidget *view);
    /// The target highlighted now (of a tool or of a drag over the canvas), or null; its
    /// selection handles give way to the highlight.
    GraphicPtr highlightedTarget() const { return m_highlightedTarget.lock(); }
    bool hasAnimations() const { return !m_cues.empty(); }
    /// The opacity of the pulsing cue (the first cue without a pulse).
    double cueOpacity() const;
    /// What the cues show: outlines and glows (canvas coordinates), pictures and badges
    /// (overlay coordinates).
    enum class CueKind { Outline, Picture, Glow, Badge };
    struct CueInfo
    {
        CueKind kind;
        QRectF area; // canvas coordinates for outlines, overlay coordinates for pictures
        QColor color;
        double width; // outlines: canvas points
        double opacity;
        bool pulses;
    };
    std::vector<CueInfo> cues() const;

    /// Whether the canvas frame under the cues is kept (on unless switched off for measuring).
    bool keepsCanvasFrame() const { return m_keepsFrame; }
    void setKeepsCanvasFrame(bool keep);
    /// The canvas changes under the cues (a graphic takes off or lands): the kept frame is stale.
    void canvasFrameChanged() { dropKeptFrame(); }

    /// Marks what the overlay shows of `graphic` (its badges) for repainting.
    void invalidateWithGraphic(const Graphic &graphic);
    /// Those of `graphics` the overlay shows badges of.
    static GraphicList graphicsShowingBadges(const GraphicList &graphics);
    /// Marks a canvas area (canvas points) of the overlay for repainting.
    void invalidateCanvasRect(const QRectF &rect);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Cue
    {
        CueKind kind = CueKind::Outline;
        QPainterPath path; // canvas coordinates
        QColor color;
        double width = 1.0; // canvas points
        QImage picture;
        QRectF rect; // overlay coordinates
        double opacity = TargetStartingOpacity;
        QVariantAnimation *animation = nullptr; // the opacity's
        QVariantAnimation *motion = nullptr;
        GraphicPtr flyingGraphic; // told to the canvas view when the flight ends
        GraphicPtr badged; // whose action badge a badge cue shows
        int id = 0;
    };

    /// The badge of a link, reference or instance at `point`, and its graphic.
    std::pair<GraphicPtr, Graphic::GraphicBadge> badgeAt(const QPointF &point) const;
    QTransform toOverlay() const;
    QRect cueArea(const Cue &cue) const;
    void cueFrame(const Cue &cue);
    /// Adds an outline of `graphic` (none without a path); answers whether it did.
    bool addOutlineCue(const Graphic &graphic, const QColor &color, int highlightMode);
    /// Adds the badge of the action of `graphic` in front of it (none without an action).
    void addActionBadgeCue(const GraphicPtr &graphic);
    /// Adds `picture` centred on `center` (canvas coordinates); answers its id.
    int addPictureCue(const QImage &picture, const QPointF &center);
    /// Adds the marks of the magnets of `graphic` but `except`, when the canvas hides them.
    void addMagnetCues(const Graphic &graphic, int highlightMode, int except);
    void pulse(int cueId);
    Cue *cueWithId(int id);
    void finishFlight(int cueId);
    void followViewport();
    void observePortfolio();
    /// The graphics in sight within `area` (canvas points) that may show badges.
    GraphicList badgeCandidatesIn(const QRectF &area) const;
    void dropKeptFrame();
    void keepFrameOf(const QRect &overlayArea);
    /// Marks the guides whose selection changed since the last selection change for repainting.
    void invalidateChangedGuideSelection();

    QPointer<GraphicView> m_view;
    QPointer<QAbstractScrollArea> m_scrollArea;
    std::unique_ptr<RadialGradientOffsetHandle> m_gradientHandle;
    std::vector<Cue> m_cues;
    int m_nextCueId = 1;
    // What the line cue shows, so that a repeated request leaves it pulsing.
    std::weak_ptr<Graphic> m_connectionTarget;
    std::weak_ptr<Graphic> m_highlightedTarget;
    int m_connectionInfo = 0;
    bool m_connectionCueRequested = false;
    std::vector<QLineF> m_activeGuides;
    /// The selected guides as the overlay last drew them.
    std::vector<std::shared_ptr<VTManualGuide>> m_shownSelectedGuides;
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
    std::vector<NotificationToken> m_canvasChanges;
    /// The canvas's graphics on shown layers that show badges, themselves or through their
    /// members, while a run of nudges goes on: found at the run's first paint and kept, since a
    /// nudge moves graphics and changes nothing else of them; any other change of the canvas
    /// forgets them, and so does the run's end.
    struct RunBadges
    {
        std::array<bool, 3> shownKinds {};
        GraphicList graphics;
    };
    mutable std::optional<RunBadges> m_runBadges;
};
