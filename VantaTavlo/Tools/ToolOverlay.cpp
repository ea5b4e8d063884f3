#include "ToolOverlay.h"

#include "VTModeController.h"
#include "VTTool.h"

#include "Canvas/GraphicView.h"
#include "Canvas/Overlay/OverlayView.h"
#include "TextEditor/CanvasTextEditing.h"

#include <TavloUI/DrawingViews/TavloView.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

ToolOverlay::ToolOverlay(TavloView &view, VTModeController &modes) : QWidget(&view), m_view(view), m_modes(modes)
{
    setObjectName(QStringLiteral("toolOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(view.rect());
    view.installEventFilter(this);
    show();
    raise();
}

bool ToolOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_view && event->type() == QEvent::Resize)
        setGeometry(m_view.rect());
    return QWidget::eventFilter(watched, event);
}

void ToolOverlay::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // What is drawn learns from the clip where it need not draw: a typed letter repaints a line
    // or two of a long text being edited.
    painter.setClipRegion(event->region());
    // The canvas's own overlay pulses the target where there is one.
    Graphic *target = OverlayView::showsTargetHighlights(&m_view) ? nullptr : m_modes.targetGraphic();
    if (target) {
        const QRectF frame = m_view.documentToView(target->drawingBounds()).adjusted(-2, -2, 2, 2);
        painter.setPen(QPen(OverlayView::highlightColorForGraphic(*target, m_modes.targetHighlightMode(), m_view), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, 3, 3);
    }
    if (VTTool *tool = m_modes.currentTool())
        tool->drawOverlay(painter, m_view);
    if (CanvasTextEditing *editing = m_modes.textEditing())
        editing->paint(painter);
}
