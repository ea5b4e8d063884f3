#include "HeldInvalidations.h"

#include "ModelNotifications.h"

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/NotificationCenter.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

struct HeldCanvas
{
    std::weak_ptr<VTModel> canvas;
    const VTModel *identity = nullptr;
    GraphicList graphics; // each once: its repaint notice mark says whether it is here
    QRectF area;
};

struct Holds
{
    int depth = 0;
    quint64 round = 0; // of the outermost hold, for the graphics' marks
    std::vector<HeldCanvas> canvases;
    // The canvases found followed while the holds live: each changed graphic asks, twice, and
    // a notice held for a follower gone meanwhile reaches nobody, at no harm.
    std::vector<const VTModel *> heard;
};

Holds &holds()
{
    static Holds state;
    return state;
}

HeldCanvas &entryFor(VTModel &canvas)
{
    for (HeldCanvas &entry : holds().canvases)
        if (entry.identity == &canvas && !entry.canvas.expired())
            return entry;
    return holds().canvases.emplace_back(HeldCanvas {canvas.weak_from_this(), &canvas, {}, {}});
}

void name(HeldCanvas &entry, const Graphic &graphic)
{
    if (graphic.repaintNoticeMark().note(entry.identity, holds().round))
        entry.graphics.push_back(std::const_pointer_cast<Graphic>(graphic.shared_from_this()));
}

void cover(HeldCanvas &entry, const QRectF &area)
{
    if (!area.isNull())
        entry.area = entry.area.isNull() ? area : entry.area.united(area);
}

} // namespace

HeldInvalidations::HeldInvalidations()
{
    if (holds().depth++ == 0)
        ++holds().round;
}

HeldInvalidations::~HeldInvalidations()
{
    if (--holds().depth > 0)
        return;
    holds().heard.clear();
    // Posting may invalidate again (an observer moving a graphic): those notices go out at once.
    std::vector<HeldCanvas> held = std::exchange(holds().canvases, {});
    for (HeldCanvas &entry : held) {
        if (const std::shared_ptr<VTModel> canvas = entry.canvas.lock())
            canvas->invalidateGraphics(std::move(entry.graphics), entry.area.isNull() ? std::vector<QRectF>() : std::vector {entry.area});
    }
}

bool HeldInvalidations::hold(VTModel &canvas, const GraphicList &graphics, const std::vector<QRectF> &areas)
{
    if (holds().depth == 0 || canvas.weak_from_this().expired())
        return false;
    HeldCanvas &entry = entryFor(canvas);
    for (const GraphicPtr &graphic : graphics)
        if (graphic)
            name(entry, *graphic);
    for (const QRectF &area : areas)
        cover(entry, area);
    return true;
}

bool HeldInvalidations::hold(VTModel &canvas, const Graphic &graphic, std::span<const QRectF> areas)
{
    if (holds().depth == 0 || graphic.weak_from_this().expired() || canvas.weak_from_this().expired())
        return false;
    HeldCanvas &entry = entryFor(canvas);
    name(entry, graphic);
    for (const QRectF &area : areas)
        cover(entry, area);
    return true;
}

bool HeldInvalidations::isHeard(const VTModel &canvas)
{
    Holds &state = holds();
    if (state.depth > 0 && std::find(state.heard.begin(), state.heard.end(), &canvas) != state.heard.end())
        return true;
    // A canvas posts its notices through its document, and only there.
    const VTPortfolio *document = canvas.portfolio();
    // Never destroyed: canvases held by other statics change as the process ends.
    static const QString *name = new QString(QString::fromLatin1(ModelNotifications::GraphicsInvalidationNotification));
    const bool heard = document && document->notificationCenter()->hasObservers(*name);
    if (heard && state.depth > 0)
        state.heard.push_back(&canvas);
    return heard;
}
