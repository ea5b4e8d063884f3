/*
 * Turns input on the canvas view into the calls by which the clipboard's paste cascade learns
 * where and how far to step. As an event filter it watches presses, releases, context menus and
 * focus loss, while signals of the view bring nudges, moves and saved click points. Whether a
 * press was a click is known only at the release, so the press leaves its position and a flag in
 * members for the release to judge.
 */
#include "CascadeWatcher.h"

#include "CanvasClipboard.h"
#include "EditingHost.h"

#include "Canvas/GraphicView.h"

#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>

#include <QtGui/QContextMenuEvent>
#include <QtGui/QFocusEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QWidget>

#include <cmath>

CascadeWatcher::CascadeWatcher(EditingHost &host, CanvasClipboard &clipboard, QWidget *view, NotificationCenter &center)
    : QObject(view), m_host(host), m_clipboard(clipboard)
{
    // Without a view the watcher has no parent and sees no input; the selection observer below
    // still works.
    if (view)
        view->installEventFilter(this);
    // A nudge of the selected graphics, or a drag of them, carries the cascades along.
    if (auto *canvas = qobject_cast<GraphicView *>(view)) {
        connect(canvas, &GraphicView::selectionNudged, this, [this](const QPointF &move) { m_clipboard.cascade().nudged(move); });
        connect(canvas, &GraphicView::selectionMoved, this,
                [this](const QPointF &totalMove) { m_clipboard.cascade().nudged(totalMove); });
        connect(canvas, &GraphicView::mouseClickPointSaved, this,
                [this](const QPointF &point) { m_clipboard.cascade().recordClick(point); });
    }
    m_selectionToken = center.addObserver(
        QString::fromLatin1(ModelNotifications::GraphicsSelectionDidChangeNotification), nullptr, [this](const Notification &notification) {
            // The observer is registered for no particular sender, so selections of other canvases
            // arrive here and are dropped. A change made while duplicating is skipped too, or the
            // cascade would restart in the middle of its run.
            if (notification.sender != m_host.selection() || m_clipboard.isDuplicating()
                || !VTSelection::notificationIncludesActualChange(notification))
                return;
            VTModel *model = m_host.graphModel();
            const auto grid = model ? model->gridInfo() : nullptr;
            m_clipboard.cascade().resetDuplicate(grid ? grid->minorGridSpacing() : PasteCascade::DefaultDelta);
        });
}

bool CascadeWatcher::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_pressed = mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier;
        m_pressAt = mouse->position();
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A click, or a band smaller than the slop both ways.
        const QPointF travel = mouse->position() - m_pressAt;
        // Each axis is judged alone: a travel of (4, 4) is a click, one of (5, 0) is not. The
        // press position is what gets recorded.
        if (m_pressed && std::abs(travel.x()) < ClickSlop && std::abs(travel.y()) < ClickSlop)
            m_clipboard.cascade().recordClick(m_host.viewToCanvas(m_pressAt));
        m_pressed = false;
        break;
    }
    case QEvent::ContextMenu:
        m_clipboard.cascade().recordClick(m_host.viewToCanvas(static_cast<QContextMenuEvent *>(event)->pos()));
        break;
    case QEvent::FocusOut:
        // The context menu taking the focus for a moment keeps the click for its Paste.
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            m_clipboard.cascade().clearClick();
        break;
    default:
        break;
    }
    // The base filter answers false, so the view still receives what was watched here.
    return QObject::eventFilter(watched, event);
}
