#pragma once
// The popovers of the colour controls: a frameless popup holding one view, attached to a strip
// of the control that opens it, which closes on a click outside (or on Escape) and then tells
// its owner.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QRect>

#include <functional>
#include <optional>

class QFrame;
class QWidget;

namespace ColorPopover {
/// Shows `content` in a popover beside `anchorRect` (in `anchor`'s coordinates): below it for
/// the bottom edge, above for the top, beside it for the leading and trailing edges; without an
/// edge below when there is room on the screen, else above. `didClose` runs once when the
/// popover goes away, whichever way.
TAVLOUI_EXPORT QFrame *present(QWidget *content, QWidget *anchor, const QRect &anchorRect,
                               std::optional<Qt::Edge> edge, std::function<void()> didClose);
} // namespace ColorPopover
