#include "NudgeRun.h"

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Guides/VTGuideCache.h>
#include <TavloShapes/Model/VTModel.h>

#include <algorithm>
#include <unordered_set>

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

QPointF NudgeRun::moveFor(VTModel &canvas, const GraphicList &moving, QPointF step, bool repeat, Axis axis,
                          double pixelsPerPoint)
{
    if (m_guides) {
        m_timer.stop();
        if (repeat)
            step += m_leftover;
    } else {
        std::unordered_set<const Graphic *> moved;
        for (const GraphicPtr &g : moving)
            moved.insert(g.get());
        GraphicList others = canvas.graphics();
        std::erase_if(others, [&](const GraphicPtr &g) { return moved.count(g.get()) > 0; });
        m_guides = std::make_unique<VTGuideCache>(others, &canvas);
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
        const double reach = TripPixels / std::max(pixelsPerPoint, 1e-6);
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
