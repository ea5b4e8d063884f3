/*
 * Wraps a view in a popup frame, places it beside a strip of the anchor in global coordinates,
 * keeps it on the screen and shows it. The frame deletes itself when closed, and its destroyed
 * signal calls the owner back, so a plain pointer to it dangles after closing.
 */
#include "ColorPopover.h"

#include <QtGui/QScreen>
#include <QtWidgets/QFrame>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

QFrame *ColorPopover::present(QWidget *content, QWidget *anchor, const QRect &anchorRect, std::optional<Qt::Edge> edge,
                              std::function<void()> didClose)
{
    auto *frame = new QFrame(anchor ? anchor->window() : nullptr, Qt::Popup);
    frame->setObjectName(QStringLiteral("colorPopover"));
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    // The size must be settled before placing, because centring and the upper position are
    // computed from it.
    frame->adjustSize();
    if (anchor) {
        const QRect a(anchor->mapToGlobal(anchorRect.topLeft()), anchorRect.size());
        const QScreen *screen = anchor->screen();
        const QRect room = screen ? screen->availableGeometry() : QRect();
        const QSize size = frame->size();
        // QRect::bottom() is the last row inside, hence the 1: a strip with top 50 and height 20
        // has bottom 69, and the frame starts at 70.
        const auto below = QPoint(a.center().x() - size.width() / 2, a.bottom() + 1);
        const auto above = QPoint(a.center().x() - size.width() / 2, a.top() - size.height());
        QPoint at = below;
        switch (edge.value_or(Qt::BottomEdge)) {
        case Qt::TopEdge:
            at = above;
            break;
        case Qt::LeftEdge:
            at = QPoint(a.left() - size.width(), a.center().y() - size.height() / 2);
            break;
        case Qt::RightEdge:
            at = QPoint(a.right() + 1, a.center().y() - size.height() / 2);
            break;
        case Qt::BottomEdge:
            // Only a caller that named no edge gets the switch to above; an explicit bottom edge
            // stays below.
            if (!edge && room.isValid() && below.y() + size.height() > room.bottom())
                at = above;
            break;
        }
        if (room.isValid()) {
            // std::clamp needs its lower bound not to exceed the upper. For a frame larger than
            // the screen, max() makes both equal, and the left and top edges stay visible.
            at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width())));
            at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - size.height())));
        }
        frame->move(at);
    }
    QObject::connect(frame, &QObject::destroyed, frame, [didClose = std::move(didClose)] {
        if (didClose)
            didClose();
    });
    frame->show();
    return frame;
}
