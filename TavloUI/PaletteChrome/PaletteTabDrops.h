#pragma once
// What a drop on a tab strip or below a group does with a palette payload: palettes dropped on
// a tab half (or on a palette button of a compact column) become tabs of that group at the
// tab's position, and palettes dropped below a group become a new group after it. Each then
// takes the palettes out of where they were dragged from. A payload without palettes, or a group
// index that is out of range, changes nothing.

#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteDragData.h>
#include <TavloUI/TavloUIExport.h>

class PaletteModel;
class PaletteDropTarget;

namespace PaletteTabDrops {
/// Inserts the payload's palettes as tabs at `tab` of group `cell`; palettes already in that
/// group only move within it, and a dragged selected tab stays selected.
TAVLOUI_EXPORT void insertTabs(PaletteModel &model, PaletteContainer &container, qsizetype cell, qsizetype tab,
                               const PaletteDragData &drag);
/// Appends the payload's palettes as tabs of group `cell` (a drop on the rest of its tab strip)
/// and selects the first of them.
TAVLOUI_EXPORT void appendTabs(PaletteModel &model, PaletteContainer &container, qsizetype cell,
                               const PaletteDragData &drag);
/// The spacer filling the rest of group `cell`'s tab strip, which takes drops as new last tabs.
TAVLOUI_EXPORT PaletteDropTarget *onCellTarget(const PaletteContainerPtr &container, qsizetype cell,
                                               PaletteModel *model);
/// Inserts a new group of the payload's palettes after group `cell`.
TAVLOUI_EXPORT void insertGroupAfter(PaletteModel &model, PaletteContainer &container, qsizetype cell,
                                     const PaletteDragData &drag);
/// The kinds of the hidden groups that lie below group `cell`, up to the next visible group:
/// a strip there pulses while the palette model highlights one of them.
TAVLOUI_EXPORT QList<PaletteType> hiddenTypesAfterCell(const PaletteContainer &container, qsizetype cell);
/// The kinds of the hidden palettes of `group` that lie just before tab position `tab`: those
/// between the visible palette at `tab` and the visible one before it. Past the last visible
/// palette, the hidden palettes after it, so that every hidden palette has a place that pulses.
TAVLOUI_EXPORT QList<PaletteType> hiddenTypesAtTab(const PaletteGroup &group, qsizetype tab);
/// Bars at the leading and trailing edges of the tab of palette `index` of `group` that pulse
/// for the hidden palettes that would come back beside it (tab positions `index` and
/// `index` + 1): left and right of a tab, above and below a compact column's palette button
/// (`horizontal`).
TAVLOUI_EXPORT void pulseAtTabEdges(QWidget *tab, const PaletteGroup &group, qsizetype index, PaletteModel *model,
                                    bool horizontal = false);
/// A thin strip below group `cell` that takes drops as a new group after it.
TAVLOUI_EXPORT PaletteDropTarget *interCellTarget(const PaletteContainerPtr &container, qsizetype cell,
                                                  PaletteModel *model);
/// Whether tab drops are refused: the tool palette's column takes none.
TAVLOUI_EXPORT bool refusesTabDrops(const PaletteContainer &container);
} // namespace PaletteTabDrops
