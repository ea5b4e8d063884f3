#include "PaletteTabButton.h"

#include <TavloUI/Palettes/PaletteDragData.h>

#include <QtCore/QMimeData>
#include <QtGui/QCursor>
#include <QtGui/QDrag>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

namespace {
std::function<Qt::DropAction(QDrag &)> &dragRunner()
{
    static std::function<Qt::DropAction(QDrag &)> runner;
    return runner;
}
} // namespace

PaletteTabButton::PaletteTabButton(const QString &title, TapHandler onTap, std::function<void()> onDoubleTap,
                                   DragHandler onDrag, std::function<void()> onDragStart, PeelOffHandler onPeelOff,
                                   QWidget *owner)
    : QWidget(owner)
    , m_title(title)
    , m_onTap(std::move(onTap))
    , m_onDoubleTap(std::move(onDoubleTap))
    , m_onDrag(std::move(onDrag))
    , m_onDragStart(std::move(onDragStart))
    , m_onPeelOff(std::move(onPeelOff))
{
    setObjectName(QStringLiteral("paletteTabButton"));
    setAttribute(Qt::WA_NoSystemBackground);
    if (owner) {
        owner->installEventFilter(this);
        setGeometry(owner->rect());
    }
    raise();
}

void PaletteTabButton::setDragRunner(std::function<Qt::DropAction(QDrag &)> runner)
{
    dragRunner() = std::move(runner);
}

bool PaletteTabButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    return QWidget::eventFilter(watched, event);
}

QPixmap PaletteTabButton::dragImage(const QString &title, int minimumWidth, const QFont &font, const QColor &color)
{
    const QFontMetrics metrics(font);
    const QSize natural(metrics.horizontalAdvance(title) + 8, metrics.height() + 4);
    QPixmap image(std::max(natural.width(), minimumWidth), natural.height());
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(image.rect(), Qt::AlignCenter, title);
    return image;
}

void PaletteTabButton::mousePressEvent(QMouseEvent *event)
{
    // A press soon after the last one, close to it, continues a series of clicks.
    const bool series = m_lastPress.isValid() && m_lastPress.elapsed() < QApplication::doubleClickInterval()
                        && (event->position().toPoint() - m_lastPressPoint).manhattanLength() <= hysteresis;
    press(event, series);
    m_seriesHandled = series;
}

void PaletteTabButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The press just before it has told the double click already.
    if (m_seriesHandled) {
        m_seriesHandled = false;
        event->accept();
        return;
    }
    press(event, true);
}

void PaletteTabButton::press(QMouseEvent *event, bool doubleClick)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    m_lastPress.start();
    m_lastPressPoint = event->position().toPoint();
    if (doubleClick) {
        m_tracking = false;
        if (m_onDoubleTap)
            m_onDoubleTap();
        return;
    }
    m_tracking = true;
    m_pressPoint = event->position().toPoint();
}

bool PaletteTabButton::insideHysteresis(const QPoint &point) const
{
    return std::abs(point.x() - m_pressPoint.x()) <= hysteresis && std::abs(point.y() - m_pressPoint.y()) <= hysteresis;
}

void PaletteTabButton::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_tracking || !(event->buttons() & Qt::LeftButton))
        return;
    if (insideHysteresis(event->position().toPoint()))
        return;
    m_tracking = false;
    if (m_onDragStart)
        m_onDragStart();
    startDrag();
}

void PaletteTabButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    const QPoint at = event->position().toPoint();
    if (rect().contains(at) && insideHysteresis(at) && m_onTap)
        m_onTap(this);
}

void PaletteTabButton::startDrag()
{
    // The payload is asked for when the drag begins; without one the drag carries nothing.
    auto *mime = new QMimeData;
    if (const std::optional<QByteArray> data = m_onDrag ? m_onDrag() : std::nullopt)
        mime->setData(QString::fromLatin1(PaletteDragData::mimeType), *data);
    QDrag drag(this);
    drag.setMimeData(mime);
    drag.setPixmap(dragImage(m_title, width(), font(), palette().color(QPalette::WindowText)));
    const Qt::DropAction action = dragRunner() ? dragRunner()(drag) : drag.exec(Qt::MoveAction);
    // Taken nowhere (another application, empty space, or cancelled): a peel-off.
    if (action == Qt::IgnoreAction && m_onPeelOff)
        m_onPeelOff(QCursor::pos());
}
