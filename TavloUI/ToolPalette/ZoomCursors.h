#pragma once
// The magnifier cursors of zooming: with a plus (zoom in), a minus (zoom out) or plain (no
// zoom possible). The zoom tool and the zoom palette's navigator show the same ones.

#include <TavloUI/TavloUIExport.h>

#include <QtGui/QCursor>

namespace ZoomCursors {

/// The magnifier with `sign` ("+", "-", or empty for none).
TAVLOUI_EXPORT QCursor magnifier(const QString &sign);

} // namespace ZoomCursors
