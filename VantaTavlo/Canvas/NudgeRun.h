#pragma once
// A run of arrow-key nudges: from the first nudge of graphics until a second passes without
// one, or the selection is about to change. A first press moves by the plain step; a held
// key's repeats are pulled onto the smart guides within two pixels, and whatever a guide held
// back is added to the next repeat, so the graphics rest on a guide and then jump past it.
// The guides a nudge rests on (after a first press: those the moved graphics touch) show
// until the run ends. The canvas's thumbnails wait for the run to end.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloUI/CanvasPalette/CanvasIconHold.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QLineF>
#include <QtCore/QPointF>
#include <QtCore/QTimer>

#include <functional>
#include <memory>
#include <vector>

class VTGuideCache;
class VTModel;

class VANTATAVLOAPP_EXPORT NudgeRun
{
public:
    static constexpr int RunMilliseconds = 1000;
    /// Window units within which a guide pulls a repeat.
    static constexpr double TripPixels = 2.0;
    /// Axis constraints of the guide cache.
    enum class Axis { Free = 0, Vertical = 1, Horizontal = 2 };

    NudgeRun();
    ~NudgeRun();

    /// The move to apply to `moving` (the selection's movable graphics on `canvas`) for the
    /// requested `step`; `repeat` for a held key's repeats. A run's first nudge takes its
    /// guides from `applicable`.
    QPointF moveFor(VTModel &canvas, const GraphicList &applicable, const GraphicList &moving, QPointF step,
                    bool repeat, Axis axis, double pixelsPerPoint);
    /// Ends the run: the guides and the held-back part go.
    void clear();
    bool isRunning() const { return m_guides != nullptr; }
    QPointF leftover() const { return m_leftover; }
    /// The guides to show, as segments in canvas points; told at each change.
    const std::vector<QLineF> &shownGuides() const { return m_shown; }
    /// Whether a distance guide is among them.
    bool showsMeasurement() const { return m_measuring; }
    void setShownGuidesObserver(std::function<void(const std::vector<QLineF> &)> observer)
    {
        m_observer = std::move(observer);
    }
    /// Told when the run ends.
    void setEndObserver(std::function<void()> observer) { m_endObserver = std::move(observer); }
    /// After a first press has moved the graphics: shows the guides `moved` now touches.
    void showTouchedGuides(const GraphicList &moved, double pixelsPerPoint);

private:
    void show(std::vector<QLineF> guides, bool measuring = false);
    /// What the guides line up with: the one graphic, or a stand-in for the frame of several.
    static GraphicPtr liningGraphic(const GraphicList &moving);

    std::unique_ptr<VTGuideCache> m_guides;
    std::vector<QLineF> m_shown;
    bool m_measuring = false;
    std::function<void(const std::vector<QLineF> &)> m_observer;
    std::function<void()> m_endObserver;
    QTimer m_timer;
    QPointF m_leftover;
    CanvasIconHold m_iconHold;
};
