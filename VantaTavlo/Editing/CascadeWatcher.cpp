#include "CascadeWatcher.h"

#include "CanvasClipboard.h"
#include "EditingHost.h"

#include "Canvas/GraphicView.h"

#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QWidget>

#include <cmath>

CascadeWatcher::CascadeWatcher(EditingHost &host, CanvasClipboard &clipboard, QWidget *view, NotificationCenter &center)
    : QObject(view), m_host(host), m_clipboard(clipboard), m_center(center)
{
    if (view)
        view->installEventFilter(this);
    // A drag of the selection carries the cascades along, as a nudge does.
    if (auto *canvas = qobject_cast<GraphicView *>(view)) {
        connect(canvas, &GraphicView::selectionMoved, this,
                [this](const QPointF &totalMove) { m_clipboard.cascade().nudged(totalMove); });
        connect(canvas, &GraphicView::mouseClickPointSaved, this,
                [this](const QPointF &point) { m_clipboard.cascade().recordClick(point); });
    }
    m_selectionToken = center.addObserver(
        QString::fromLatin1(ModelNotifications::GraphicsSelectionDidChangeNotification), nullptr, [this](const Notification &notification) {
            if (notification.sender == m_host.selection())
                m_kept.reset();
            if (notification.sender != m_host.selection() || m_clipboard.isDuplicating()
                || !VTSelection::notificationIncludesActualChange(notification))
                return;
            VTModel *model = m_host.graphModel();
            const auto grid = model ? model->gridInfo() : nullptr;
            m_clipboard.cascade().resetDuplicate(grid ? grid->minorGridSpacing() : PasteCascade::DefaultDelta);
        });
    // Any graphic's change may move the selection's bounds.
    m_graphicsToken = center.addObserver(QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification), nullptr,
                                         [this](const Notification &) { m_kept.reset(); });
}

QRectF CascadeWatcher::selectionBounds()
{
    VTSelection *selection = m_host.selection();
    if (m_kept && m_kept->selection == selection)
        return m_kept->bounds;
    QRectF bounds;
    if (selection)
        for (const GraphicPtr &graphic : selection->selectedGraphics())
            bounds = bounds.isNull() ? graphic->geometricBounds() : bounds.united(graphic->geometricBounds());
    // Kept only where the changes that drop them are heard.
    const VTModel *canvas = selection ? selection->graphModel() : nullptr;
    if (canvas && canvas->portfolio() && canvas->portfolio()->notificationCenter() == &m_center)
        m_kept = KeptBounds {selection, bounds};
    return bounds;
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
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down)
            break;
        // The view moves the selection when it handles the key; the step is read afterwards.
        const QRectF before = selectionBounds();
        QPointer<CascadeWatcher> self(this);
        QTimer::singleShot(0, this, [self, before] {
            if (!self)
                return;
            const QRectF after = self->selectionBounds();
            if (!before.isNull() && !after.isNull() && after.topLeft() != before.topLeft())
                self->m_clipboard.cascade().nudged(after.topLeft() - before.topLeft());
        });
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
