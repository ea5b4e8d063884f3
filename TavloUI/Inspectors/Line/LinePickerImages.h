#pragma once
// The pictures of the line palette's pickers: line types (bundled pictures), hop kinds and
// line ends (drawn from the model's own hop and end geometry, in the window's text colour).

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Styles/StyleEnums.h>

#include <QtGui/QIcon>

class LineEnd;

namespace LinePickerImages {

/// The picture of a line type; a question mark for values that are no line type.
TAVLOUI_EXPORT QIcon lineTypeImage(VTLineType type);
/// The picture of a hop kind; none for the kinds that draw no hops (0, 100) and others.
TAVLOUI_EXPORT QIcon hopImage(VTHopType type);
/// A line ending in `end` (none: a plain line) pointing right, or left when `reversed`.
TAVLOUI_EXPORT QIcon lineEndImage(const LineEnd *end, bool reversed);

} // namespace LinePickerImages
