#include "CanvasBackgrounds.h"

#include <TavloShapes/Graphics/Graphic.h>

#include <mutex>
#include <unordered_map>

namespace {

struct Owners
{
    std::mutex lock;
    std::unordered_map<const Graphic *, VTModel *> canvases;
};

Owners &owners()
{
    static Owners all;
    return all;
}

} // namespace

namespace CanvasBackgrounds {

void attach(Graphic &background, VTModel &canvas)
{
    background.markAsCanvasBackground();
    Owners &all = owners();
    const std::lock_guard guard(all.lock);
    all.canvases[&background] = &canvas;
}

void detach(const Graphic &background)
{
    Owners &all = owners();
    const std::lock_guard guard(all.lock);
    all.canvases.erase(&background);
}

VTModel *canvasOf(const Graphic &graphic)
{
    Owners &all = owners();
    const std::lock_guard guard(all.lock);
    const auto found = all.canvases.find(&graphic);
    return found == all.canvases.end() ? nullptr : found->second;
}

} // namespace CanvasBackgrounds
