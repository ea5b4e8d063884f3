#pragma once
// The scroll view of a document window's canvas. Besides scrolling it lays out the two
// rulers and their corner, zooms the canvas (Ctrl+wheel steps the zoom around the pointer;
// touchpad pinches reach the canvas view itself), validates the zoom commands, drops wheel
// events while scrolling is disabled, and places the floating tool view in a corner of the
// visible area clear of the rulers, the scroll bars and the status bar.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "Canvas/Rulers/RulerEcho.h"

#include <QtCore/QPointer>
#include <QtWidgets/QScrollArea>

#include <functional>

class TavloView;
class VTRulerView;
class VTZoomCornerView;

class VANTATAVLOAPP_EXPORT ZoomScrollView : public QScrollArea
{
    Q_OBJECT

public:
    /// The zoom range of the scroll view's commands (the lower bound is 0.05 in single precision).
    static constexpr double MinimumZoom = 0.05000000074505806;
    static constexpr double MaximumZoom = 64.0;
    /// Thirtieths of a doubling that one wheel notch with Ctrl zooms by.
    static constexpr double WheelZoomStep = 6.0;

    /// The corners of the visible area a floating tool view sits in.
    enum class ToolViewLocation { NorthWest = 0, SouthWest = 1, SouthEast = 2, NorthEast = 3 };
    /// Room the tool view keeps from every edge it is placed against.
    static constexpr double ToolViewInset = 10.0;

    explicit ZoomScrollView(QWidget *parent = nullptr);
    ~ZoomScrollView() override;

    TavloView *canvasView() const;

    // Zoom ---------------------------------------------------------------------------------------
    /// `zoom` within MinimumZoom...MaximumZoom.
    static double clampedZoom(double zoom);
    /// The zoom `thirtieths` thirtieths of a doubling away from `current`, rounded to two
    /// decimals (halves away from zero), or to three significant digits where two decimals
    /// would not move it.
    static double incrementedZoom(double current, double thirtieths);
    double currentZoom() const;
    /// Zooms the canvas, keeping the canvas point under `anchor` (viewport coordinates; the
    /// centre of the visible area by default) where it is. Nothing for a zoom that is not positive.
    void setZoom(double zoom);
    void setZoom(double zoom, const QPointF &anchor);
    void incrementZoom(double thirtieths);
    void zoomIn() { setZoom(currentZoom() * 2); }
    void zoomOut() { setZoom(currentZoom() / 2); }
    void zoomTo100Percent() { setZoom(1.0); }
    bool canZoomIn() const { return currentZoom() < MaximumZoom; }
    bool canZoomOut() const { return currentZoom() > MinimumZoom; }
    bool canZoomTo100Percent() const { return currentZoom() != 1.0; }
    /// Told after every zoom the scroll view makes, with the new zoom (the window keeps it).
    void setZoomObserver(std::function<void(double)> observer) { m_zoomObserver = std::move(observer); }

    // Scrolling ------------------------------------------------------------------------------------
    bool disableScrolling() const { return m_disableScrolling; }
    void setDisableScrolling(bool disable) { m_disableScrolling = disable; }

    // Rulers ---------------------------------------------------------------------------------------
    bool rulersVisible() const { return m_rulersVisible; }
    void setRulersVisible(bool visible);
    VTRulerView *horizontalRuler() const { return m_horizontalRuler; }
    VTRulerView *verticalRuler() const { return m_verticalRuler; }
    /// Made the first time the rulers show, kept while they are hidden.
    VTZoomCornerView *cornerView() const { return m_cornerView; }
    /// The square where the rulers' bands meet (zero without rulers).
    QRect cornerFrame() const;
    /// Redraws both rulers (after the zoom, the scroll position, the units or the origin changed).
    void updateRulers();
    /// Echoes the frame of graphics being moved (canvas points) on the rulers, with a dragged
    /// point and its control points when given; an empty frame and no points clear the echo.
    void echoMoveToRulers(const QRectF &frame, const std::array<QPointF, 3> &points = {}, bool hasPoints = false);
    void stopEchoingMoveToRulers();
    /// The point of the canvas view (window units) at a point of the viewport.
    QPointF viewportToCanvasView(const QPointF &point) const;

    // Floating tool view ------------------------------------------------------------------------
    bool hasToolView() const { return m_toolView; }
    /// Adds `view` as the floating tool view (replacing any), or removes it for null.
    void setToolView(QWidget *view);
    QWidget *toolView() const { return m_toolView.data(); }
    ToolViewLocation toolViewLocation() const { return m_toolLocation; }
    void setToolViewLocation(ToolViewLocation location);
    /// While set, placement and sizing leave the tool view alone.
    void setToolViewDragging(bool dragging) { m_toolDragging = dragging; }
    /// The height of the window's status bar over the canvas (0 without one).
    void setStatusBarHeight(double height) { m_statusBarHeight = height; }
    /// Puts the tool view in its corner and offers it the room it has.
    void tileToolView();
    /// The room the tool view is offered.
    QSizeF toolViewRoom() const;
    /// An origin for the tool view's frame `frame` that keeps it inside the visible area.
    QPointF adjustOrigin(const QRectF &frame) const;
    /// Stores the corner nearest to `point` (scroll view coordinates).
    void updateToolViewLocation(const QPointF &point);
    /// `rect` moved sideways off the tool view when they meet.
    QRectF rectAvoidingToolView(const QRectF &rect) const;

    /// Where a canvas narrower or shorter than the visible area sits: centred on an axis unless
    /// the canvas autosizes along it (then the room lies beyond its far edge); always centred
    /// while it fits the window.
    static Qt::Alignment canvasAlignment(int autosizing, bool fitInWindow);
    void updateCanvasAlignment();

    /// The size of the area the canvas shows in: the viewport, less the rulers when they show.
    QSizeF contentSizeWithoutRulers() const;
    /// The zoom at which the canvas's drawing rectangle fits that area (0 without a canvas).
    double zoomLevelToFit() const;
    /// Scrolls so that `rect` (canvas points) has its top-left corner at the top-left of the
    /// visible area, unless it is in sight already.
    void snapRectToVisible(const QRectF &rect);

    /// The visible area in the scroll view's coordinates: the viewport's frame.
    QRectF visibleRect() const;

protected:
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tile();
    void moveRulerline(Qt::Orientation ruler, double from, double to);

    bool m_disableScrolling = false;
    bool m_rulersVisible = false;
    VTRulerView *m_horizontalRuler = nullptr;
    VTRulerView *m_verticalRuler = nullptr;
    VTZoomCornerView *m_cornerView = nullptr;
    QPointer<QWidget> m_toolView;
    ToolViewLocation m_toolLocation = ToolViewLocation::NorthWest;
    bool m_toolDragging = false;
    double m_statusBarHeight = 0.0;
    std::function<void(double)> m_zoomObserver;
    RulerEcho m_echo;
};
