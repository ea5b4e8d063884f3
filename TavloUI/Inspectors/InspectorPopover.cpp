/*
 * Shows a widget in a frame below its anchor, or closes the frame already open; the caller's
 * guarded pointer carries that state between calls.
 */
#include "InspectorPopover.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QVBoxLayout>

namespace InspectorPopover {

void toggle(QPointer<QWidget> &open, QWidget *anchor, QWidget *content, const QString &name, int padding, int minimumWidth)
{
    if (open) {
        open->close();
        open = nullptr;
        // No layout has adopted the content on this path, so it is deleted here.
        delete content;
        return;
    }
    auto *popover = new QFrame(anchor, Qt::Popup);
    popover->setObjectName(name);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setAttribute(Qt::WA_NoMouseReplay);
    popover->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(popover);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->addWidget(content);
    popover->setMinimumWidth(minimumWidth);
    // The size must be settled before the centring below reads the width.
    popover->adjustSize();
    const QPoint below = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height()));
    popover->move(below.x() - popover->width() / 2, below.y());
    open = popover;
    popover->show();
}

} // namespace InspectorPopover
