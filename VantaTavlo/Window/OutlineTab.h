#pragma once
// The sidebar's Outline tab in a document window: the tab's view for the palettes, and the Edit
// menu's Paste, Duplicate and Delete while the tab's tree has the keyboard (pasting as an
// outline, duplicating the canvas selection, removing the selected topics).

#include <VantaTavloApp/VantaTavloAppExport.h>

namespace OutlineTab {

/// Makes the palettes show the Outline tab for the outlining palette.
VANTATAVLOAPP_EXPORT void registerContent();

} // namespace OutlineTab
