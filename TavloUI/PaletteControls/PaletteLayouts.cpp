#include "PaletteLayouts.h"

#include "PaletteColors.h"
#include "PaletteControlStyle.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QStyle>

#include <algorithm>

QSizeF EqualWidthRow::cellSize() const
{
    QSizeF cell(0, 0);
    for (const QSizeF &size : idealSizes)
        cell = cell.expandedTo(size);
    return cell;
}

QSizeF EqualWidthRow::size() const
{
    if (idealSizes.empty())
        return QSizeF(0, 0);
    const QSizeF cell = cellSize();
    double width = cell.width() * double(idealSizes.size());
    for (double gap : gaps)
        width += gap;
    return QSizeF(width, cell.height());
}

std::vector<QRectF> EqualWidthRow::place(const QRectF &bounds) const
{
    std::vector<QRectF> frames;
    const QSizeF cell = cellSize();
    double x = bounds.left() + cell.width() / 2;
    const double y = bounds.center().y();
    for (std::size_t i = 0; i < idealSizes.size(); ++i) {
        frames.emplace_back(x - cell.width() / 2, y - cell.height() / 2, cell.width(), cell.height());
        x += cell.width() + (i < gaps.size() ? gaps[i] : 0);
    }
    return frames;
}

EqualWidthHStack::EqualWidthHStack(QWidget *parent) : ItemListLayout(parent) {}

double EqualWidthHStack::spacingAfter(int index) const
{
    if (index < 0 || index + 1 >= count())
        return 0;
    QWidget *owner = parentWidget();
    const QStyle *style = owner ? owner->style() : nullptr;
    if (!style)
        return 0;
    const QLayoutItem *left = itemAt(index);
    const QLayoutItem *right = itemAt(index + 1);
    const int spacing = style->combinedLayoutSpacing(left->controlTypes(), right->controlTypes(), Qt::Horizontal, nullptr, owner);
    // A style without a distance for the pair gives its general one, as the box layouts take it.
    return std::max(0, spacing >= 0 ? spacing : style->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, owner));
}

EqualWidthRow EqualWidthHStack::measure() const
{
    EqualWidthRow row;
    for (int i = 0; i < count(); ++i) {
        row.idealSizes.push_back(QSizeF(itemAt(i)->sizeHint()));
        row.gaps.push_back(spacingAfter(i));
    }
    return row;
}

QSize EqualWidthHStack::sizeHint() const
{
    return measure().size().toSize();
}

void EqualWidthHStack::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const std::vector<QRectF> frames = measure().place(QRectF(rect));
    for (std::size_t i = 0; i < frames.size(); ++i)
        items()[i]->setGeometry(frames[i].toRect());
}

namespace {

/// The rounded strip of a toggle group, in the group's coordinates: nothing of the group is
/// drawn outside it.
QPainterPath stripShape(const QWidget &group)
{
    QPainterPath strip;
    strip.addRoundedRect(QRectF(group.rect()), PaletteControlStyle::controlCornerRadius, PaletteControlStyle::controlCornerRadius);
    return strip;
}

/// One button of the toggle group: on shows a tinted rounded plate, off a faint fill.
class ToggleGroupButton : public QAbstractButton
{
public:
    ToggleGroupButton(const ToggleButtonGroup::BindingAndLabel &item, QWidget *parent)
        : QAbstractButton(parent), m_binding(item.binding)
    {
        setText(item.label);
        setMinimumWidth(44);
        setFixedHeight(32);
        connect(this, &QAbstractButton::clicked, this, [this] {
            m_binding.setValue(!m_binding.value());
            update();
        });
        m_token = m_binding.observe([this](bool) { update(); });
    }
    QSize sizeHint() const override
    {
        return QSize(std::max(44, fontMetrics().horizontalAdvance(text()) + 16), 32);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_binding.value()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(PaletteColors::secondarySystemBackground(palette()));
            const double radius = PaletteControlStyle::controlCornerRadius;
            painter.drawRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), radius, radius);
        } else {
            // The faint fill keeps to the group's rounded strip, so the end buttons round off.
            QPainterPath fill;
            fill.addRect(QRectF(rect()));
            if (const QWidget *group = parentWidget())
                fill = fill.intersected(stripShape(*group).translated(-QPointF(pos())));
            painter.fillPath(fill, PaletteColors::tertiarySystemFill(palette()));
        }
        painter.setPen(PaletteColors::controlText(palette()));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    ControlBinding<bool> m_binding;
    NotificationToken m_token;
};

} // namespace

ToggleButtonGroup::ToggleButtonGroup(std::vector<BindingAndLabel> bindingsAndLabels, QWidget *parent)
    : QWidget(parent), m_items(std::move(bindingsAndLabels))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        auto *button = new ToggleGroupButton(m_items[i], this);
        row->addWidget(button);
        m_buttons.push_back(button);
        if (i + 1 < m_items.size()) {
            auto *divider = new QFrame(this);
            divider->setFrameShape(QFrame::VLine);
            divider->setFixedHeight(22);
            row->addWidget(divider);
            ++m_dividers;
        }
    }
}

void ToggleButtonGroup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(stripShape(*this), PaletteColors::secondarySystemBackground(palette()));
}
