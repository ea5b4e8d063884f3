#include "InspectedSelection.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTSelection.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

/// The gatherings open now, one per window whose refresh is running.
std::vector<std::pair<const TavloViewModel *, std::unique_ptr<InspectedSelection>>> &openGatherings()
{
    static std::vector<std::pair<const TavloViewModel *, std::unique_ptr<InspectedSelection>>> open;
    return open;
}

auto findGathering(const TavloViewModel *window)
{
    auto &open = openGatherings();
    return std::find_if(open.begin(), open.end(), [window](const auto &entry) { return entry.first == window; });
}

} // namespace

InspectedSelection::Scope::Scope(const TavloViewModel *window) : m_window(window)
{
    if (!window || findGathering(window) != openGatherings().end())
        return;
    openGatherings().emplace_back(window, std::make_unique<InspectedSelection>());
    m_opened = true;
}

InspectedSelection::Scope::~Scope()
{
    if (!m_opened)
        return;
    const auto entry = findGathering(m_window);
    if (entry != openGatherings().end())
        openGatherings().erase(entry);
}

InspectedSelection *InspectedSelection::during(const TavloViewModel *window)
{
    const auto entry = findGathering(window);
    return entry != openGatherings().end() ? entry->second.get() : nullptr;
}

void InspectedSelection::forget(const TavloViewModel *window)
{
    if (InspectedSelection *gathering = during(window))
        *gathering = InspectedSelection();
}

InspectedSelection::Lists &InspectedSelection::lists(const VTSelection &selection, bool openGroups)
{
    if (m_selection != &selection) {
        *this = InspectedSelection();
        m_selection = &selection;
    }
    return openGroups ? m_opened : m_kept;
}

const GraphicList &InspectedSelection::graphics(const VTSelection &selection, bool openGroups)
{
    Lists &kept = lists(selection, openGroups);
    if (!kept.graphics)
        kept.graphics = gather(selection, openGroups);
    return *kept.graphics;
}

const GraphicList &InspectedSelection::editableGraphics(const VTSelection &selection, bool openGroups)
{
    Lists &kept = lists(selection, openGroups);
    if (!kept.editable)
        kept.editable = editableOf(graphics(selection, openGroups));
    return *kept.editable;
}

std::optional<bool> InspectedSelection::inspects(const void *inspector) const
{
    for (const auto &[known, answer] : m_inspectors)
        if (known == inspector)
            return answer;
    return std::nullopt;
}

void InspectedSelection::rememberInspects(const void *inspector, bool inspects)
{
    m_inspectors.emplace_back(inspector, inspects);
}

GraphicList InspectedSelection::gather(const VTSelection &selection, bool openGroups)
{
    GraphicList selected = selection.selectedGraphics();
    if (!openGroups)
        return selected;
    GraphicList result;
    result.reserve(selected.size());
    for (const GraphicPtr &graphic : selected) {
        if (const Group *group = graphic->asGroup()) {
            const GraphicList members = group->flattenedGraphics();
            result.insert(result.end(), members.begin(), members.end());
        } else {
            result.push_back(graphic);
        }
    }
    return result;
}

GraphicList InspectedSelection::editableOf(const GraphicList &graphics)
{
    GraphicList editable;
    editable.reserve(graphics.size());
    for (const GraphicPtr &graphic : graphics) {
        const VTLayer *layer = graphic->layer();
        if (!graphic->isLocked() && layer && !layer->isLocked())
            editable.push_back(graphic);
    }
    return editable;
}
