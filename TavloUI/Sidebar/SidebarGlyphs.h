#pragma once
// The small glyphs of the sidebar rows (eye, padlock, layer kinds, canvas), drawn in the
// palette's text colour so that they follow light and dark appearances.

#include <TavloUI/TavloUIExport.h>

#include <QtGui/QIcon>
#include <QtGui/QPalette>

namespace SidebarGlyphs {

/// "eye", "eye.slash.fill", "lock.fill", "lock.open", "layer.single", "layer.shared",
/// "layer.artboard", "layer.artboard.shared", "Canvas", "rectangle.3.group",
/// "squareshape.controlhandles.on.squareshape.controlhandles", "reference.object.parent",
/// "graphic" (any other graphic);
/// a null icon for any other name.
TAVLOUI_EXPORT QIcon icon(const QString &name, const QPalette &palette, const QSize &size);

} // namespace SidebarGlyphs
