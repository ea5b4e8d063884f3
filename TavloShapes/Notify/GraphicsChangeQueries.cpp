/*
 * Answers questions about a graphics change notice by reading its user info. Callers' questions
 * about graphics first collect the notice's graphics as plain pointers, then compare them by
 * identity along the group tree, upwards through the groups and downwards through the members.
 * Questions about the kind of change read a bit mask instead, and a notice that names no kind
 * counts as every kind, so observers refresh rather than miss a change. Nothing is kept between
 * calls.
 */
#include "GraphicsChangeQueries.h"

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>

#include <algorithm>
#include <unordered_set>

// The answer refers either into the notice or to `converted`, so both must outlive its use.
// Without the key, `converted` comes back as the caller passed it.
const GraphicList &NotifiedGraphicList(const Notification &notification, GraphicList &converted)
{
    const auto many = notification.userInfo.constFind(QString::fromLatin1(ModelNotifications::GraphicsKey));
    if (many == notification.userInfo.cend())
        return converted;
    // Only an exact type match makes the cast of the raw storage valid; other types take the
    // converting path below.
    if (many->metaType() == QMetaType::fromType<GraphicList>())
        return *static_cast<const GraphicList *>(many->constData());
    if (many->canConvert<GraphicList>())
        converted = many->value<GraphicList>();
    return converted;
}

QVariant NamedGraphicList(GraphicList &&graphics)
{
    // The variant is built holding an empty list, which then trades contents with `graphics`; the
    // caller's list is left empty.
    QVariant named(QMetaType::fromType<GraphicList>());
    static_cast<GraphicList *>(named.data())->swap(graphics);
    return named;
}

namespace {

// The graphics a notice names, under "graphic" or "graphics".
std::vector<const Graphic *> changedGraphics(const Notification &notification)
{
    // These pointers own nothing, so they are for use only while the notice is being handled. A
    // graphic named under both keys appears twice, which does not alter a yes-or-no answer.
    std::vector<const Graphic *> changed;
    const QVariant one = notification.userInfo.value(QString::fromLatin1(ModelNotifications::GraphicKey));
    if (one.canConvert<Graphic *>())
        if (const Graphic *graphic = one.value<Graphic *>())
            changed.push_back(graphic);
    GraphicList converted;
    const GraphicList &graphics = NotifiedGraphicList(notification, converted);
    changed.reserve(changed.size() + graphics.size());
    for (const GraphicPtr &graphic : graphics)
        if (graphic)
            changed.push_back(graphic.get());
    return changed;
}

// Deeper groups than drawing opens are not searched either (nor can they blow the stack).
constexpr int MaximumGroupDepth = 256;

/// Whether `isAsked` accepts one of the members of `group`, at any depth.
bool anyMemberWhere(const Group &group, const std::function<bool(const Graphic &)> &isAsked, int depth)
{
    for (const GraphicPtr &member : group.graphics()) {
        if (!member)
            continue;
        if (isAsked(*member))
            return true;
        // Each member is asked before its own members. Calls run from depth 0 to 256; groups met
        // at depth 256 are still asked themselves but not opened.
        if (const Group *inner = member->asGroup(); inner && depth < MaximumGroupDepth && anyMemberWhere(*inner, isAsked, depth + 1))
            return true;
    }
    return false;
}

// Climbs from `inner` through its groups. A graphic counts as within itself, and a null on either
// side gives false.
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
    // Both directions are needed: with A and B in group G, a change to A affects A and G but not
    // B, while a change to G affects all three.
    return std::any_of(changed.begin(), changed.end(), [&](const Graphic *g) {
        return isWithin(&graphic, g) || isWithin(g, &graphic);
    });
}

bool GraphicsDidChangeNotificationAffectsAnyGraphic(const Notification &notification, const GraphicList &graphics)
{
    if (graphics.empty())
        return false;
    // One set lookup per visited graphic replaces comparing every changed graphic with every asked
    // one.
    std::unordered_set<const Graphic *> asked;
    asked.reserve(graphics.size());
    for (const GraphicPtr &graphic : graphics)
        if (graphic)
            asked.insert(graphic.get());
    return GraphicsDidChangeNotificationAffectsAnyGraphicWhere(notification,
                                                               [&](const Graphic &graphic) { return asked.count(&graphic) > 0; });
}

bool GraphicsDidChangeNotificationAffectsAnyGraphicWhere(const Notification &notification,
                                                         const std::function<bool(const Graphic &)> &isAsked)
{
    // A changed graphic concerns itself, its groups and its members.
    for (const Graphic *changed : changedGraphics(notification)) {
        // This climb starts at the changed graphic itself, which is why the search below asks only
        // about members.
        for (const Graphic *outer = changed; outer; outer = outer->group())
            if (isAsked(*outer))
                return true;
        if (const Group *group = changed->asGroup(); group && anyMemberWhere(*group, isAsked, 0))
            return true;
    }
    return false;
}

bool GraphicsDidChangeNotificationAffectsModel(const Notification &notification, const VTModel &canvas)
{
    const std::vector<const Graphic *> changed = changedGraphics(notification);
    return std::any_of(changed.begin(), changed.end(), [&](const Graphic *g) { return g->model() == &canvas; });
}

GraphicChangeKind GraphicsDidChangeNotificationKinds(const Notification &notification)
{
    const QVariant kind = notification.userInfo.value(QString::fromLatin1(ModelNotifications::ChangeKindKey));
    // With no kind given every bit is set, so the filters below treat the change as more than
    // geometry and more than a redraw.
    return kind.isValid() ? GraphicChangeKind(kind.toUInt()) : GraphicChangeKind(~0u);
}

bool GraphicsDidChangeOnlyGeometry(const Notification &notification)
{
    // Clears the geometry bit and requires nothing else: Geometry (1) and RedrawOnly (0) pass,
    // Geometry with Style (3) leaves 2 and fails.
    return (unsigned(GraphicsDidChangeNotificationKinds(notification)) & ~unsigned(GraphicChangeKind::Geometry)) == 0;
}

bool GraphicsDidChangeOnlyByTranslation(const Notification &notification)
{
    // The mark alone is not enough: a notice that also tells of a style change fails the first
    // test. A missing mark reads as false.
    return GraphicsDidChangeOnlyGeometry(notification)
        && notification.userInfo.value(QString::fromLatin1(ModelNotifications::TranslatedKey)).toBool();
}

bool GraphicsDidChangeShouldUpdatePalettes(const Notification &notification)
{
    return GraphicsDidChangeNotificationKinds(notification) != GraphicChangeKind::RedrawOnly;
}
