#include "ColorGridList.h"

#include "ColorGrid.h"

#include <TavloUI/ColorPicker/ColorDrag.h>
#include <TavloUI/ColorPicker/ColorList.h>
#include <TavloUI/Inspectors/Color/ColorInspectorViewModel.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Palettes/PaletteConstants.h>

#include <QtGui/QContextMenuEvent>
#include <QtGui/QDrag>
#include <QtGui/QHelpEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolTip>

ColorGridList::ColorGridList(std::shared_ptr<ColorList> list, ColorBinding color,
                             std::shared_ptr<ColorInspectorViewModel> colorViewModel, QWidget *parent)
    : QWidget(parent), m_list(std::move(list)), m_color(std::move(color)), m_colorViewModel(colorViewModel)
{
    setObjectName(QStringLiteral("colorGridList"));
    if (m_list) {
        m_keys = m_list->allKeys();
        m_listToken = m_list->observeChanges([this] {
            m_keys = m_list->allKeys();
            updateGeometry();
            update();
        });
    }
}

int ColorGridList::rowHeight() const
{
    // A chit, then a 3-point gap.
    return ColorGrid::chitSide() + int(SpacingConstants::small);
}

QRect ColorGridList::rowRect(int index) const
{
    return QRect(0, index * rowHeight(), width(), rowHeight());
}

int ColorGridList::rowAt(const QPoint &point) const
{
    const int index = point.y() / rowHeight();
    return point.y() >= 0 && index < int(m_keys.size()) ? index : -1;
}

QSize ColorGridList::sizeHint() const
{
    return QSize(8 * ColorGrid::cellPitch(), std::max(1, int(m_keys.size())) * rowHeight());
}

void ColorGridList::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = ColorGrid::chitSide();
    for (int index = 0; index < int(m_keys.size()); ++index) {
        const QRect row = rowRect(index);
        const QRectF chit(row.left(), row.top(), side, side);
        ColorGrid::paintChit(painter, chit, m_list->colorWithKey(m_keys[index]), isEnabled(), palette());
        painter.setPen(isEnabled() ? PaletteColors::label(palette()) : PaletteColors::tertiaryLabel(palette()));
        painter.drawText(QRectF(chit.right() + SpacingConstants::normal, row.top(), row.width() - side - SpacingConstants::normal, side),
                         Qt::AlignVCenter | Qt::AlignLeft, m_keys[index]);
    }
}

void ColorGridList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressAt = event->position().toPoint();
    m_pressRow = rowAt(*m_pressAt);
}

void ColorGridList::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressAt || m_pressRow < 0 || m_pressAt->x() > ColorGrid::chitSide()
        || (event->position().toPoint() - *m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    m_pressAt.reset();
    // A chit dragged out carries its colour, to a well or another palette.
    if (const std::optional<VTColor> color = m_list->colorWithKey(m_keys[m_pressRow])) {
        auto *drag = new QDrag(this);
        drag->setMimeData(ColorDrag::mimeData(*color));
        drag->exec(Qt::CopyAction, Qt::CopyAction);
    }
}

void ColorGridList::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressAt)
        return QWidget::mouseReleaseEvent(event);
    m_pressAt.reset();
    if (m_pressRow >= 0 && rowAt(event->position().toPoint()) == m_pressRow)
        if (const std::optional<VTColor> color = m_list->colorWithKey(m_keys[m_pressRow]))
            m_color.setValue(MultipleValues<VTColor>::one(*color));
}

void ColorGridList::contextMenuEvent(QContextMenuEvent *event)
{
    const int row = rowAt(event->pos());
    QMenu *menu = ColorGridMenuItems::menu(this, m_list, row >= 0 ? m_keys[row] : QString(), m_color, m_colorViewModel.lock(), true);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

bool ColorGridList::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int row = rowAt(help->pos());
        const std::optional<VTColor> color = row >= 0 ? m_list->colorWithKey(m_keys[row]) : std::nullopt;
        const QString space = color ? ColorGridMenuItems::spaceName(*color) : QString();
        if (space.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), space, this, rowRect(row));
        return true;
    }
    return QWidget::event(event);
}
