#pragma once
// Which palette buttons the selection HUD shows for a selection, and in which order.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloUI/Palettes/PaletteType.h>

#include <QtCore/QList>

namespace HudPaletteChoice {

/// Every kind the HUD can offer: what it shows with nothing (or only groups) selected.
VANTATAVLOAPP_EXPORT const QList<PaletteType> &fullList();
/// The kinds offered while the text of the one selected graphic is being edited.
VANTATAVLOAPP_EXPORT const QList<PaletteType> &textEditingList();

/// The buttons for `selection` (in selection order). Groups are left out; a locked graphic
/// among the rest gives the unlock button alone; kinds keep the order in which the walk over
/// the selection first meets them.
VANTATAVLOAPP_EXPORT QList<PaletteType> paletteTypesForSelection(const GraphicList &selection);

} // namespace HudPaletteChoice
