/*
 * Narrows lists and single graphics to the window's focus; an empty focus means no restriction, so
 * both queries then accept whatever they are given.
 */
#include "TavloViewModelInterface.h"
#include "TavloWindowCommands.h"

#include <algorithm>

TavloViewModelInterface::~TavloViewModelInterface() = default;

TavloWindowCommands::~TavloWindowCommands() = default;

GraphicList TavloViewModelInterface::filteredFocusedGraphics(const GraphicList &graphics) const
{
    const GraphicList focus = focusedGraphics();
    if (focus.empty())
        return graphics;
    GraphicList kept;
    // Walking `graphics` rather than `focus` keeps the caller's order, and focused graphics absent
    // from `graphics` are not added.
    for (const GraphicPtr &graphic : graphics)
        if (std::find(focus.begin(), focus.end(), graphic) != focus.end())
            kept.push_back(graphic);
    return kept;
}

bool TavloViewModelInterface::isInFocus(const Graphic *graphic) const
{
    const GraphicList focus = focusedGraphics();
    return focus.empty()
        || std::any_of(focus.begin(), focus.end(), [graphic](const GraphicPtr &g) { return g.get() == graphic; });
}
