#include "GraphicDisplayModel.h"

#include "Group.h"

#include <TavloShapes/Model/VTModel.h>

#include <unordered_set>

namespace GraphicDisplay {

namespace {

struct Shown
{
    const VTModel *model = nullptr;
    std::unordered_set<const Graphic *> graphics;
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
    Restore restore {current()};
    Shown shown;
    shown.model = model;
    for (const GraphicPtr &graphic : graphics)
        if (graphic)
            shown.graphics.insert(graphic.get());
    current() = std::move(shown);
    if (perform)
        perform();
}

const VTModel *displayModel(const Graphic &graphic)
{
    const Shown &shown = current();
    if (shown.model) {
        // A member of a shown group, or a label of a shown line, shows with it.
        for (const Graphic *g = &graphic; g; g = g->group() ? static_cast<const Graphic *>(g->group()) : g->labelConnectionLine())
            if (shown.graphics.count(g))
                return shown.model;
    }
    return graphic.model();
}

} // namespace GraphicDisplay
