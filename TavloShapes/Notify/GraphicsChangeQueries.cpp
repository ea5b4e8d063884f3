#include "GraphicsChangeQueries.h"

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>

#include <algorithm>
#include <unordered_set>

namespace {

// The graphics a notice names, under "graphic" or "graphics".
std::vector<const Graphic *> changedGraphics(const Notification &notification)
{
    std::vector<const Graphic *> changed;
    const QVariant one = notification.userInfo.value(QString::fromLatin1(ModelNotifications::GraphicKey));
    if (one.canConvert<Graphic *>())
        if (const Graphic *graphic = one.value<Graphic *>())
            changed.push_back(graphic);
    const QVariant many = notification.userInfo.value(QString::fromLatin1(ModelNotifications::GraphicsKey));
    if (many.canConvert<GraphicList>())
        for (const GraphicPtr &graphic : many.value<GraphicList>())
            if (graphic)
                changed.push_back(graphic.get());
    return changed;
}

bool isWithin(const Graphic *inner, const Graphic *outer)
{
    for (const Graphic *g = inner; g; g = g->group())
        if (g == outer)
            return true;
    return false;
}

} // namespace

bool GraphicsDidChangeNotificationAffectsGraphic(const Notification &notification, const Graphic &graphic)
{
    const std::vector<const Graphic *> changed = changedGraphics(notification);
    return std::any_of(changed.begin(), changed.end(), [&](const Graphic *g) {
        return isWithin(&graphic, g) || isWithin(g, &graphic);
    });
}

bool GraphicsDidChangeNotificationAffectsAnyGraphic(const Notification &notification, const GraphicList &graphics)
{
    const std::vector<const Graphic *> changed = changedGraphics(notification);
    if (changed.empty() || graphics.empty())
        return false;
    // A graphic is affected when it or one of its groups changed, or when it is a group of a
    // changed graphic: the changed graphics with their groups answer both.
    std::unordered_set<const Graphic *> changedSet(changed.begin(), changed.end());
    std::unordered_set<const Graphic *> changedOrAround;
    for (const Graphic *g : changed)
        for (const Graphic *outer = g; outer; outer = outer->group())
            if (!changedOrAround.insert(outer).second)
                break;
    for (const GraphicPtr &graphic : graphics) {
        if (!graphic)
            continue;
        if (changedOrAround.count(graphic.get()))
            return true;
        for (const Graphic *outer = graphic->group(); outer; outer = outer->group())
            if (changedSet.count(outer))
                return true;
    }
    return false;
}

bool GraphicsDidChangeNotificationAffectsModel(const Notification &notification, const VTModel &canvas)
{
    const std::vector<const Graphic *> changed = changedGraphics(notification);
    return std::any_of(changed.begin(), changed.end(), [&](const Graphic *g) { return g->model() == &canvas; });
}

bool GraphicsDidChangeShouldUpdatePalettes(const Notification &notification)
{
    const QVariant kind = notification.userInfo.value(QString::fromLatin1(ModelNotifications::ChangeKindKey));
    return !kind.isValid() || kind.toUInt() != unsigned(GraphicChangeKind::RedrawOnly);
}
