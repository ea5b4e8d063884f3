#pragma once
// The ruler origin dragged out of the corner where the rulers meet. The origin follows the
// pointer once it is over the visible canvas, snapping to the document's guides and the
// canvas's edges and centre, to the edges of graphics it comes near (smart guides), else to
// the nearest interesting point; with Shift it moves along one axis only. The canvas scrolls
// while the origin is held near or past the visible edge. Let go, the origin stays there and
// its marker shows; a click in the corner shows the marker, a second click resets the origin.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QTimer>

#include <memory>
#include <optional>

class GraphicView;
class VTGuideCache;
class VTModel;

class VANTATAVLOAPP_EXPORT OriginDrag : public QObject
{
    Q_OBJECT

public:
    static constexpr int PeriodMilliseconds = 100;
    /// Canvas points within which a guide pulls the origin.
    static constexpr double GuideDistance = 4.0;
    /// Window units kept visible around the origin.
    static constexpr double AutoScrollMargin = 5.0;

    /// Starts a drag on `view`'s canvas; none in a read-only document or without a canvas.
    static std::unique_ptr<OriginDrag> begin(GraphicView &view);
    ~OriginDrag() override;

    /// The pointer at `viewPoint` (the view's own coordinates).
    void track(const QPointF &viewPoint, Qt::KeyboardModifiers modifiers);
    /// Ends the drag; `clickInCorner` when it began in the corner view and ended there.
    void finish(bool clickInCorner);
    QPointF temporaryOrigin() const { return m_origin; }
    bool isActive() const { return m_active; }

private:
    OriginDrag(GraphicView &view, VTModel &model);
    /// The origin for the pointer at `point` (canvas points), pulled onto guides.
    QPointF snapped(const QPointF &point, Qt::KeyboardModifiers modifiers) const;
    /// The marker lines in the rulers at `to` (canvas points), or none.
    void moveRulerLines(const std::optional<QPointF> &to);
    void end();

    GraphicView &m_view;
    VTModel &m_model;
    QPointF m_start;
    QPointF m_origin;
    QPointF m_rulerLines {-1.0, -1.0};
    bool m_active = false;
    bool m_ended = false;
    std::unique_ptr<VTGuideCache> m_guides;
    QTimer m_periodic;
};
