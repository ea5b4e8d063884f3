#include "PalettePickers.h"

#include "PaletteColors.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>

void MixedRadioButton::setMixed(bool mixed)
{
    m_mixed = mixed;
    if (mixed)
        setChecked(false);
    update();
}

void MixedRadioButton::paintEvent(QPaintEvent *event)
{
    QRadioButton::paintEvent(event);
    if (!m_mixed)
        return;
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect indicator = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(PaletteColors::controlText(palette()), 2, Qt::SolidLine, Qt::RoundCap));
    const QPointF centre = QRectF(indicator).center();
    const double arm = indicator.width() * 0.22;
    painter.drawLine(QPointF(centre.x() - arm, centre.y()), QPointF(centre.x() + arm, centre.y()));
}

CapsulePickerBase::CapsulePickerBase(QStringList titles, QWidget *parent)
    : QWidget(parent), m_titles(std::move(titles)), m_slide(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_slide->setDuration(SlideMilliseconds);
    m_slide->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

QRectF CapsulePickerBase::highlightOfCell(int index) const
{
    const std::vector<QRectF> cells = cellRects();
    if (index < 0 || index >= int(cells.size()))
        return {};
    return cells[std::size_t(index)].adjusted(2, 2, -2, -2);
}

std::optional<QRectF> CapsulePickerBase::highlightRect() const
{
    if (m_selected < 0 || m_selected >= int(m_titles.size()))
        return std::nullopt;
    if (m_slide->state() == QAbstractAnimation::Running)
        return m_slide->currentValue().toRectF();
    return highlightOfCell(m_selected);
}

QSize CapsulePickerBase::sizeHint() const
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString &title : m_titles)
        widest = std::max(widest, metrics.horizontalAdvance(title));
    return QSize(int(m_titles.size()) * (widest + 10), metrics.height() + 10);
}

std::vector<QRectF> CapsulePickerBase::cellRects() const
{
    std::vector<QRectF> cells;
    const qsizetype count = m_titles.size();
    if (count == 0)
        return cells;
    const double width = double(this->width()) / double(count);
    for (qsizetype i = 0; i < count; ++i)
        cells.emplace_back(double(i) * width, 0, width, height());
    return cells;
}

bool CapsulePickerBase::hasDividerAfter(int index) const
{
    const int last = int(m_titles.size()) - 1;
    return index < last && index != m_selected && index + 1 != m_selected;
}

void CapsulePickerBase::setSelectedIndex(int index)
{
    // The capsule slides from the item chosen before, when one was; otherwise it just appears.
    const std::optional<QRectF> from = highlightRect();
    m_selected = index;
    m_slide->stop();
    const QRectF to = highlightOfCell(index);
    if (from && !to.isNull() && *from != to && isVisible()) {
        m_slide->setStartValue(*from);
        m_slide->setEndValue(to);
        m_slide->start();
    }
    update();
}

void CapsulePickerBase::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const double radius = bounds.height() / 2;
    QPainterPath track;
    track.addRoundedRect(bounds, radius, radius);
    painter.setClipPath(track);
    painter.fillPath(track, QColor(128, 128, 128, 51));
    const std::vector<QRectF> cells = cellRects();
    if (const std::optional<QRectF> pill = highlightRect()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(PaletteColors::control(palette()));
        painter.drawRoundedRect(*pill, pill->height() / 2, pill->height() / 2);
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // The selected title stays in the control text colour: the pill is light in both appearances.
        painter.setPen(PaletteColors::controlText(palette()));
        painter.drawText(cells[i].adjusted(5, 5, -5, -5), Qt::AlignCenter, m_titles[qsizetype(i)]);
        if (hasDividerAfter(int(i))) {
            painter.setPen(QPen(PaletteColors::separator(palette()), 1));
            painter.drawLine(QPointF(cells[i].right(), cells[i].top() + 3), QPointF(cells[i].right(), cells[i].bottom() - 3));
        }
    }
}

void CapsulePickerBase::mouseReleaseEvent(QMouseEvent *event)
{
    const std::vector<QRectF> cells = cellRects();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].contains(event->position()))
            tapped(int(i));
    }
}
