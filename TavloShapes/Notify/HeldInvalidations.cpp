#include "HeldInvalidations.h"

#include "ModelNotifications.h"

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/NotificationCenter.h>

#include <memory>
#include <unordered_set>
#include <utility>

namespace {

struct HeldCanvas
{
    std::weak_ptr<VTModel> canvas;
    const VTModel *identity = nullptr;
    GraphicList graphics;
    std::unordered_set<const Graphic *> named;
    QRectF area;
};

struct Holds
{
    int depth = 0;
    std::vector<HeldCanvas> canvases;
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
    return holds().canvases.emplace_back(HeldCanvas {canvas.weak_from_this(), &canvas, {}, {}, {}});
}

} // namespace

HeldInvalidations::HeldInvalidations()
{
    ++holds().depth;
}

HeldInvalidations::~HeldInvalidations()
{
    if (--holds().depth > 0)
        return;
    // Posting may invalidate again (an observer moving a graphic): those notices go out at once.
    std::vector<HeldCanvas> held = std::exchange(holds().canvases, {});
    for (HeldCanvas &entry : held) {
        if (const std::shared_ptr<VTModel> canvas = entry.canvas.lock())
            canvas->invalidateGraphics(entry.graphics, entry.area.isNull() ? std::vector<QRectF>() : std::vector {entry.area});
    }
}

bool HeldInvalidations::hold(VTModel &canvas, const GraphicList &graphics, const std::vector<QRectF> &areas)
{
    if (holds().depth == 0 || canvas.weak_from_this().expired())
        return false;
    HeldCanvas &entry = entryFor(canvas);
    for (const GraphicPtr &graphic : graphics)
        if (graphic && entry.named.insert(graphic.get()).second)
            entry.graphics.push_back(graphic);
    for (const QRectF &area : areas)
        if (!area.isNull())
            entry.area = entry.area.isNull() ? area : entry.area.united(area);
    return true;
}

bool HeldInvalidations::isHeard(const VTModel &canvas)
{
    // A canvas posts its notices through its document, and only there.
    const VTPortfolio *document = canvas.portfolio();
    // Never destroyed: canvases held by other statics change as the process ends.
    static const QString *name = new QString(QString::fromLatin1(ModelNotifications::GraphicsInvalidationNotification));
    return document && document->notificationCenter()->hasObservers(*name);
}
