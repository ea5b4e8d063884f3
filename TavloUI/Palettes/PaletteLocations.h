#pragma once
// Searches over a palette layout: the kinds a list of columns holds, where the first palette of
// a kind (or the first palette matching a given one) sits, which floating window record holds a
// palette, and the kinds the open floating windows show. Every walk goes through the columns in
// order, each column's tab groups in order and each group's palettes (hidden ones included) in
// tab order. The searches read the layout and change nothing.

#include "PaletteContainer.h"
#include "PaletteGroup.h"
#include "PaletteWindowData.h"

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QList>

#include <optional>

/// A found palette with the tab group and the column that hold it.
struct PaletteLocation
{
    PalettePtr palette;
    PaletteGroupPtr group;
    PaletteContainerPtr container;
};

/// A found palette and a copy of the floating window record whose group holds it.
struct PaletteWindowLocation
{
    PaletteLocation location;
    PaletteWindowData window;
};

namespace PaletteLocations {

/// The kind of every palette, in walk order, duplicates kept.
TAVLOUI_EXPORT QList<PaletteType> allPaletteTypes(const PaletteContainerList &containers);
/// The same over each group's visible (not hidden) palettes.
TAVLOUI_EXPORT QList<PaletteType> allVisiblePaletteTypes(const PaletteContainerList &containers);
/// The first palette of `type`, hidden ones found like visible ones.
TAVLOUI_EXPORT std::optional<PaletteLocation> paletteLocation(const PaletteContainerList &containers, PaletteType type);
/// The first palette matching `palette`: a single-stencil palette with a stencil file matches
/// only palettes of the same file; every other palette matches by kind alone.
TAVLOUI_EXPORT std::optional<PaletteLocation> paletteLocation(const PaletteContainerList &containers,
                                                              const Palette &palette);
/// The first window record (closed and hidden ones included) whose group holds a palette
/// matching `palette`.
TAVLOUI_EXPORT std::optional<PaletteWindowLocation> paletteLocation(const QList<PaletteWindowData> &windows,
                                                                    const Palette &palette);
/// The kinds of the visible palettes of the records that are not closed, in order.
TAVLOUI_EXPORT QList<PaletteType> visiblePaletteTypes(const QList<PaletteWindowData> &windows);

} // namespace PaletteLocations
