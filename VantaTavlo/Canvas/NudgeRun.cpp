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
}

QPointF NudgeRun::moveFor(VTModel &canvas, const GraphicList &applicable, const GraphicList &moving, QPointF step,
                          bool repeat, Axis axis, double pixelsPerPoint)
{
    if (m_guides) {
        m_timer.stop();
        if (repeat)
            step += m_leftover;
    } else {
        m_guides = std::make_unique<VTGuideCache>(applicable, &canvas);
    }
    m_guides->setAxisConstraint(int(axis));
    QPointF move = step;
    if (repeat && m_guides->useSmartGuides() && !moving.empty()) {
        // Several graphics line up by their common frame.
        QRectF frame;
        for (const GraphicPtr &g : moving)
            frame = frame.isNull() ? g->bounds() : frame.united(g->bounds());
        const GraphicPtr standIn = moving.size() > 1 ? ShapedGraphic::make(frame) : nullptr;
        const Graphic &lining = standIn ? *standIn : *moving.front();
        // Below 100 % the reach stays that many canvas points.
        const double reach = TripPixels / std::max(pixelsPerPoint, 1.0);
        for (const VTGuidePtr &guide : m_guides->guidesWithDelta(step, lining, reach))
            move += guide->delta();
    }
    // A correction that would push the graphics backwards is dropped.
    if ((move.x() * step.x() < 0) || (move.y() * step.y() < 0))
        move = step;
    m_leftover = step - move;
    m_timer.start();
    return move;
}
