/*
 * Computes how far an arrow-key nudge moves graphics and keeps the state between nudges. The guide
 * cache doubles as the running flag: the first moveFor builds it, later calls reuse it, and clear
 * drops it when the timer fires. moveFor restarts the timer as it ends, so calls less than a
 * second apart share the cache, the held-back remainder and the shown guides.
 */
#include "NudgeRun.h"

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Guides/VTGuideCache.h>
#include <TavloShapes/Model/VTModel.h>

#include <algorithm>

NudgeRun::NudgeRun()
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(RunMilliseconds);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { clear(); });
}

NudgeRun::~NudgeRun() = default;

void NudgeRun::clear()
{
    m_timer.stop();
    m_guides.reset();
    m_leftover = {};
    m_iconHold = {};
    // The guides are withdrawn before the end is announced, so the end observer finds the run's
    // state already emptied.
    show({});
    if (m_endObserver)
        m_endObserver();
}

void NudgeRun::show(std::vector<QLineF> guides, bool measuring)
{
    if (guides == m_shown && measuring == m_measuring)
        return;
    m_shown = std::move(guides);
    m_measuring = measuring;
    if (m_observer)
        m_observer(m_shown);
}

GraphicPtr NudgeRun::liningGraphic(const GraphicList &moving)
{
    if (moving.size() == 1)
        return moving.front();
    QRectF frame;
    for (const GraphicPtr &g : moving)
        frame = frame.isNull() ? g->bounds() : frame.united(g->bounds());
    return ShapedGraphic::make(frame);
}

void NudgeRun::showTouchedGuides(const GraphicList &moved, double pixelsPerPoint)
{
    if (!m_guides || moved.empty() || !m_guides->useSmartGuides())
        return;
    const GraphicPtr lining = liningGraphic(moved);
    if (!lining->canBeInvolvedInGuides())
        return;
    // Half a screen pixel: only what the graphics already touch.
    std::vector<QLineF> touched;
    bool measuring = false;
    for (const VTGuidePtr &guide : m_guides->guidesWithDelta({}, *lining, 0.5 / std::max(pixelsPerPoint, 1.0))) {
        touched.push_back(guide->segment());
        measuring |= guide->kind() == VTGuide::Kind::Measurement;
    }
    show(std::move(touched), measuring);
}

QPointF NudgeRun::moveFor(VTModel &canvas, const GraphicList &applicable, const GraphicList &moving, QPointF step,
                          bool repeat, Axis axis, double pixelsPerPoint)
{
    if (m_guides) {
        m_timer.stop();
        // A separate press moves by its own step; the old remainder is then overwritten at the end
        // of this call.
        if (repeat)
            step += m_leftover;
    } else {
        m_guides = std::make_unique<VTGuideCache>(applicable, &canvas);
        m_iconHold = CanvasIconHold(canvas);
    }
    m_guides->setAxisConstraint(int(axis));
    QPointF move = step;
    std::vector<QLineF> resting;
    bool measuring = false;
    const GraphicPtr lining = repeat && m_guides->useSmartGuides() && !moving.empty() ? liningGraphic(moving) : nullptr;
    if (lining && lining->canBeInvolvedInGuides()) {
        // Below 100 % the reach stays that many canvas points.
        const double reach = TripPixels / std::max(pixelsPerPoint, 1.0);
        for (const VTGuidePtr &guide : m_guides->guidesWithDelta(step, *lining, reach)) {
            move += guide->delta();
            resting.push_back(guide->segment());
            measuring |= guide->kind() == VTGuide::Kind::Measurement;
        }
        show(resting, measuring);
    }
    // A correction that would push the graphics backwards is dropped, and its guides go.
    if ((move.x() * step.x() < 0) || (move.y() * step.y() < 0)) {
        move = step;
        show({});
    }
    // Resting on a guide with steps of 1, a delta of -1 gives a move of 0 and leaves 1, so the
    // next repeat asks for 2. Once the sum passes the reach, that guide no longer pulls and the
    // whole sum is applied at once.
    m_leftover = step - move;
    m_timer.start();
    return move;
}
