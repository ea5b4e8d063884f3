#pragma once
// A small popover of an inspector palette (a note, a palette inside another one): it hangs
// below its anchor, closes on a click elsewhere, and that click does not open it again.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QPointer>
#include <QtCore/QString>

class QWidget;

namespace InspectorPopover {

/// Opens a popover holding `content` below `anchor` (it deletes itself when it closes), or,
/// when `open` holds one still shown, closes that one instead. `open` then holds what shows.
TAVLOUI_EXPORT void toggle(QPointer<QWidget> &open, QWidget *anchor, QWidget *content, const QString &name, int padding,
                           int minimumWidth = 0);

} // namespace InspectorPopover
