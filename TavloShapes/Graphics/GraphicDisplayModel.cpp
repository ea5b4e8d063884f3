#include "GraphicDisplayModel.h"

#include "Group.h"

#include <TavloShapes/Model/VTModel.h>

#include <optional>
#include <unordered_set>
#include <utility>

namespace GraphicDisplay {

namespace {

struct Shown
{
    const VTModel *model = nullptr;
    const GraphicList *graphics = nullptr; // the caller's, while it performs
    // Made from `graphics` when first asked: most drawings of many graphics show no text tag,
    // the only thing that asks.
    std::optional<std::unordered_set<const Graphic *>> members;

    bool shows(const Graphic *graphic)
    {
        if (!members) {
            members.emplace();
            if (graphics)
                for (const GraphicPtr &member : *graphics)
                    if (member)
                        members->insert(member.get());
        }
        return members->count(graphic) != 0;
    }
};

// Each thread its own: a rendering on another thread never sees what the main thread shows.
Shown &current()
{
    thread_local Shown shown;
    return shown;
}

// Puts the previous state back even when drawing throws.
struct Restore
{
    Shown saved;
    ~Restore() { current() = std::move(saved); }
};

} // namespace

void withTemporaryDisplayModel(const VTModel *model, const GraphicList &graphics, const std::function<void()> &perform)
{
    Restore restore {std::exchange(current(), Shown())};
    Shown shown;
    shown.model = model;
    shown.graphics = &graphics;
    current() = std::move(shown);
    if (perform)
        perform();
}

const VTModel *displayModel(const Graphic &graphic)
{
    Shown &shown = current();
    if (shown.model) {
        // A member of a shown group, or a label of a shown line, shows with it.
        for (const Graphic *g = &graphic; g; g = g->group() ? static_cast<const Graphic *>(g->group()) : g->labelConnectionLine())
            if (shown.shows(g))
                return shown.model;
    }
    return graphic.model();
}

} // namespace GraphicDisplay
