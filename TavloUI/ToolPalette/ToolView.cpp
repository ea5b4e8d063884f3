#include "ToolView.h"

#include "ToolPaletteMetrics.h"

#include <TavloUI/PaletteControls/PaletteButtons.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Model/VTSelection.h>

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace {

/// A notch of the on-canvas circle: a ring of empty space around a small dot, at `offset` from
/// the centre.
void cutNotch(QPainterPath &shape, const QRectF &circle, QPointF offset)
{
    const auto scaled = [&](double scale) {
        const QSizeF size = circle.size() * scale;
        return QRectF(circle.center() + offset - QPointF(size.width(), size.height()) / 2, size);
    };
    QPainterPath ring;
    ring.addEllipse(scaled(0.4));
    shape = shape.subtracted(ring);
    QPainterPath dot;
    dot.addEllipse(scaled(0.35));
    shape = shape.united(dot);
}

} // namespace

ToolView::ToolView(ToolType type, TavloViewModel *viewModel, bool onCanvas, QWidget *parent)
    : QToolButton(parent), m_type(type), m_viewModel(viewModel),
      m_viewModelLifetime(viewModel ? viewModel->lifetime() : std::weak_ptr<const bool>()), m_onCanvas(onCanvas)
{
    setObjectName(QStringLiteral("toolView_%1").arg(int(type)));
    setProperty("toolType", int(type));
    setAutoRaise(true);
    // Reached with Tab, so that the menu key and Shift+F10 can open the tool's options; a click
    // leaves the keyboard with the canvas.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    const int side = int(ToolPaletteMetrics::buttonSize());
    setFixedSize(side, side);
    if (WindowControllerInterface *windows = controller()) {
        setIcon(windows->imageForTool(int(type)));
        setToolTip(windows->toolTipForTool(int(type)));
    }
    setIconSize(QSize(side - 8, side - 8));
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(LongPressMilliseconds);
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        m_pressConsumed = true;
        setDown(false);
        runOptionsAction();
    });
    connect(this, &QToolButton::clicked, this, [this] {
        if (onTap)
            onTap();
    });
    onRightClick(this, [this](const QPoint &) { runOptionsAction(); });
}

WindowControllerInterface *ToolView::controller() const
{
    if (!m_viewModel || !TavloViewModel::isAlive(m_viewModelLifetime))
        return nullptr;
    return m_viewModel->tavloWindowController();
}

bool ToolView::isCurrent() const
{
    return m_viewModel && TavloViewModel::isAlive(m_viewModelLifetime) && m_viewModel->currentToolType() == int(m_type);
}

bool ToolView::isOneShot() const
{
    const WindowControllerInterface *windows = controller();
    const bool sticky = windows && windows->toolIsSticky();
    return isCurrent() && !sticky && (!windows || windows->snapBackToolType() != int(m_type));
}

bool ToolView::isSelected() const
{
    const WindowControllerInterface *windows = controller();
    if (!windows || !isCurrent())
        return false;
    return !windows->isTemporaryTool(int(m_type))
           || (!windows->toolIsSticky() && windows->snapBackToolType() != int(m_type));
}

QRect ToolView::optionsArrowRect() const
{
    if (!ToolTypes::hasOptions(m_type))
        return {};
    return QRect(width() - 11, height() - 11, 10, 10);
}

QSize ToolView::sizeHint() const
{
    const int side = int(ToolPaletteMetrics::buttonSize());
    return {side, side};
}

Qt::Edge ToolView::optionsEdge(const ToolPaletteViewModel &record, bool rightSidebar)
{
    using L = ToolPaletteViewModel::Location;
    if (!record.onCanvas)
        return rightSidebar ? Qt::LeftEdge : Qt::RightEdge;
    const bool north = record.location == L::northWest || record.location == L::northEast;
    const bool west = record.location == L::northWest || record.location == L::southWest;
    // The arrow points back at the button, from the side the popover opens on: away from the
    // edge the strip stands on.
    if (record.orientation() == ToolPaletteViewModel::Orientation::horizontal)
        return north ? Qt::BottomEdge : Qt::TopEdge;
    return west ? Qt::RightEdge : Qt::LeftEdge;
}

void ToolView::runOptionsAction()
{
    if (m_viewModel && TavloViewModel::isAlive(m_viewModelLifetime))
        if (VTSelection *selection = m_viewModel->currentSelection())
            selection->clearSelection();
    if (m_type != ToolType::Divider)
        if (WindowControllerInterface *windows = controller())
            windows->switchToolTo(int(m_type), false);
    if (onShowOptions)
        onShowOptions(*this);
}

void ToolView::cancelLongPress()
{
    m_longPress.stop();
}

void ToolView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool current = isCurrent();
    const bool oneShot = isOneShot();
    const bool options = ToolTypes::hasOptions(m_type);
    const bool hasController = controller() != nullptr;

    QColor fill = Qt::transparent;
    if (hasController && isSelected())
        fill = m_onCanvas ? PaletteColors::secondaryLabel(palette()) : PaletteColors::selectedContentBackground(palette());
    else if (m_hover || underMouse())
        fill = PaletteColors::tabBackgroundHoverColor();
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    if (m_onCanvas) {
        shape.addEllipse(bounds);
        if (options)
            cutNotch(shape, bounds, QPointF(11, 11));
        if (oneShot)
            cutNotch(shape, bounds, QPointF(12, -10));
    } else {
        shape.addRoundedRect(bounds, 3, 3);
    }
    shape.setFillRule(Qt::WindingFill);
    painter.fillPath(shape, fill);

    const QColor ink = current ? PaletteColors::opaqueBackgroundColor() : PaletteColors::secondaryLabel(palette());
    const QSize iconArea = iconSize();
    const QRect iconRect(QPoint((width() - iconArea.width()) / 2, (height() - iconArea.height()) / 2), iconArea);
    // The picture as a template: its shape in the ink colour.
    QPixmap picture = icon().pixmap(iconArea, devicePixelRatioF());
    if (!picture.isNull()) {
        QPainter tint(&picture);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(picture.rect(), ink.isValid() ? ink : palette().color(QPalette::ButtonText));
        tint.end();
        painter.drawPixmap(iconRect, picture);
    }

    if (!hasController || !(oneShot || options))
        return;
    painter.setPen(ink);
    if (current && !controller()->toolIsSticky()) {
        QFont small = font();
        small.setPixelSize(8);
        small.setWeight(QFont::Medium);
        painter.setFont(small);
        painter.drawText(QRect(width() - 10, 1, 9, 10), Qt::AlignCenter, QStringLiteral("1"));
    }
    if (options) {
        const QRectF arrow = optionsArrowRect().adjusted(1, 3, -3, -2);
        QPainterPath triangle;
        triangle.moveTo(arrow.left(), arrow.top());
        triangle.lineTo(arrow.right(), arrow.top());
        triangle.lineTo(arrow.center().x(), arrow.bottom());
        triangle.closeSubpath();
        painter.fillPath(triangle, ink);
    }
}

void ToolView::mousePressEvent(QMouseEvent *event)
{
    m_pressConsumed = false;
    if (event->button() == Qt::LeftButton) {
        if (optionsArrowRect().contains(event->position().toPoint()) && controller()) {
            m_pressConsumed = true;
            event->accept();
            runOptionsAction();
            return;
        }
        m_pressAt = event->position().toPoint();
        m_longPress.start();
    }
    QToolButton::mousePressEvent(event);
}

void ToolView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_longPress.isActive() && (event->position().toPoint() - m_pressAt).manhattanLength() > LongPressTravel)
        m_longPress.stop();
    QToolButton::mouseMoveEvent(event);
}

void ToolView::mouseReleaseEvent(QMouseEvent *event)
{
    m_longPress.stop();
    if (m_pressConsumed) {
        // The press opened the options: the release is no click.
        m_pressConsumed = false;
        setDown(false);
        event->accept();
        return;
    }
    QToolButton::mouseReleaseEvent(event);
}

void ToolView::contextMenuEvent(QContextMenuEvent *event)
{
    // The right click opened the options already; a tool has no menu of its own, and the
    // request goes no further (the list or the canvas behind would open theirs).
    event->accept();
}

void ToolView::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QToolButton::enterEvent(event);
}

void ToolView::leaveEvent(QEvent *event)
{
    m_hover = false;
    m_longPress.stop();
    update();
    QToolButton::leaveEvent(event);
}
