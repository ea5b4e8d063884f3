#pragma once
// Editing reference objects: a document window shows its document's reference-objects canvas
// in focus mode, only the graphics being edited shown and selected, zoomed to fit them (or
// scrolled to them when auto-zoom is off). Opening it again while focused remembers the level
// before; going back returns to it, and from the first level to the canvas shown before.
// Focus state lives in the window's view model.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

class TavloWindowController;

namespace ReferenceGraphicsEditor {

/// Room left around the focused graphics when they are zoomed to fit, in points.
inline constexpr double FitMargin = 10;

/// Opens the editor on `graphics` in `controller`'s window, or in a new window of the
/// document; false when the window (or document) cannot show its reference-objects canvas.
VANTATAVLOAPP_EXPORT bool open(TavloWindowController &controller, const GraphicList &graphics, bool newWindow);
/// Zooms the canvas view so the focused graphics fill it (with FitMargin), then centres them.
/// The auto-zoom setting stays as it was.
VANTATAVLOAPP_EXPORT void zoomToFocusedGraphics(TavloWindowController &controller);
/// Scrolls the focused graphics to the centre of the canvas view.
VANTATAVLOAPP_EXPORT void centreFocusedGraphics(TavloWindowController &controller);
/// Makes the one focused group the open group again; false when there is nothing to change.
VANTATAVLOAPP_EXPORT bool resetOpenGroup(TavloWindowController &controller);
/// Goes back one focus level; false when there was none.
VANTATAVLOAPP_EXPORT bool popFocusLevel(TavloWindowController &controller);
/// Goes back one focus level, or leaves the editor for the canvas shown before.
VANTATAVLOAPP_EXPORT void backNavigation(TavloWindowController &controller);

} // namespace ReferenceGraphicsEditor
