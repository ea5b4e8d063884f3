/*
 * Keeps one shared count of live holds per canvas. A canvas has an entry only while its count is
 * above zero, so isHeld() needs just a lookup, and moving a hold leaves the count alone.
 */
#include "CanvasIconHold.h"

#include "CanvasIcon.h"

#include <unordered_map>
#include <utility>

namespace {

std::unordered_map<const VTModel *, int> &holdCounts()
{
    static std::unordered_map<const VTModel *, int> counts;
    return counts;
}

} // namespace

CanvasIconHold::CanvasIconHold(const VTModel &canvas) : m_canvas(&canvas)
{
    ++holdCounts()[m_canvas];
}

CanvasIconHold::~CanvasIconHold()
{
    release();
}

CanvasIconHold::CanvasIconHold(CanvasIconHold &&other) noexcept : m_canvas(std::exchange(other.m_canvas, nullptr)) {}

CanvasIconHold &CanvasIconHold::operator=(CanvasIconHold &&other) noexcept
{
    if (this != &other) {
        release();
        m_canvas = std::exchange(other.m_canvas, nullptr);
    }
    return *this;
}

void CanvasIconHold::release()
{
    const VTModel *canvas = std::exchange(m_canvas, nullptr);
    if (!canvas)
        return;
    const auto held = holdCounts().find(canvas);
    // With two holds on a canvas, the first release leaves 1 and stops here; the second reaches 0
    // and goes on to tell the icons.
    if (held == holdCounts().end() || --held->second > 0)
        return;
    holdCounts().erase(held);
    CanvasIcon::holdsReleased(canvas);
}

bool CanvasIconHold::isHeld(const VTModel *canvas)
{
    return canvas && holdCounts().contains(canvas);
}
