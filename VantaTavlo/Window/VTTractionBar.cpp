#include "VTTractionBar.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSplitter>

#include <algorithm>
#include <cmath>

namespace {

/// Where divider `index` stands: the right edge of the pane before it, from the panes' sizes
/// (a folded pane keeps a stale frame off to the side).
int dividerPosition(const QSplitter &splitter, int index)
{
    const QList<int> sizes = splitter.sizes();
    int position = 0;
    for (int i = 0; i <= index && i < sizes.size(); ++i) {
        if (i > 0 && splitter.handle(i) && !splitter.handle(i)->isHidden())
            position += splitter.handleWidth();
        position += sizes[i];
    }
    return position;
}

bool isFolded(const QSplitter &splitter, int pane)
{
    return splitter.widget(pane)->isHidden() || splitter.sizes().value(pane) <= 1;
}

/// The narrowest a folded pane opens to: what its content needs at least.
int openingWidth(const QWidget &pane)
{
    int width = pane.minimumSizeHint().width();
    if (const auto *scroll = qobject_cast<const QScrollArea *>(&pane); scroll && scroll->widget())
        width = std::max(width, scroll->widget()->minimumSizeHint().width() + 2 * scroll->frameWidth());
    return std::max({width, pane.minimumWidth(), 2});
}

/// Puts divider `index` at `position` (split view coordinates), taking the room from or giving
/// it to the pane after it.
void moveDivider(QSplitter &splitter, int index, int position)
{
    QList<int> sizes = splitter.sizes();
    if (index < 0 || index + 1 >= sizes.size())
        return;
    if (QWidget *before = splitter.widget(index); before && before->isHidden() && position > 0)
        before->show();
    if (QWidget *after = splitter.widget(index + 1); after && after->isHidden() && position < splitter.width())
        after->show();
    const int delta = std::clamp(position - dividerPosition(splitter, index), -sizes[index], sizes[index + 1]);
    sizes[index] += delta;
    sizes[index + 1] -= delta;
    splitter.setSizes(sizes);
    Q_EMIT splitter.splitterMoved(dividerPosition(splitter, index), index + 1);
}

} // namespace

VTTractionBar::VTTractionBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tractionBar"));
    setCursor(Qt::SplitHCursor);
    setToolTip(tr("Drag to resize the sidebar; double-click to fold it away or open it"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

QSize VTTractionBar::sizeHint() const
{
    return {12, 20};
}

QSplitter *VTTractionBar::enclosingSplitter() const
{
    for (QWidget *parent = parentWidget(); parent; parent = parent->parentWidget())
        if (auto *splitter = qobject_cast<QSplitter *>(parent))
            return splitter;
    return nullptr;
}

int VTTractionBar::nearestDivider() const
{
    QSplitter *splitter = enclosingSplitter();
    if (!splitter || splitter->count() < 2)
        return -1;
    const double centre = mapTo(splitter, QPointF(width() / 2.0, 0)).x();
    int nearest = -1;
    double best = 100000.0;
    for (int i = 0; i + 1 < splitter->count(); ++i) {
        const double distance = std::abs(dividerPosition(*splitter, i) - centre);
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

void VTTractionBar::togglePaneAt(int divider)
{
    QSplitter *splitter = enclosingSplitter();
    if (!splitter || divider < 0 || divider + 1 >= splitter->count())
        return;
    if (divider == 0) {
        moveDivider(*splitter, 0, isFolded(*splitter, 0) ? openingWidth(*splitter->widget(0)) : 0);
        return;
    }
    if (isFolded(*splitter, divider + 1))
        moveDivider(*splitter, divider, dividerPosition(*splitter, divider) - openingWidth(*splitter->widget(divider + 1)));
    else
        moveDivider(*splitter, divider, splitter->width());
}

void VTTractionBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor grip = palette().color(QPalette::WindowText);
    grip.setAlphaF(0.45);
    painter.setPen(QPen(grip, 1.0));
    const double middle = height() / 2.0;
    for (double x : {width() / 2.0 - 2, width() / 2.0 + 1})
        painter.drawLine(QPointF(x + 0.5, middle - 5), QPointF(x + 0.5, middle + 5));
}

void VTTractionBar::mousePressEvent(QMouseEvent *event)
{
    QSplitter *splitter = enclosingSplitter();
    const int divider = nearestDivider();
    if (event->button() != Qt::LeftButton || !splitter || divider < 0) {
        event->ignore();
        return;
    }
    m_tracking = splitter;
    m_trackedDivider = divider;
    m_startPosition = dividerPosition(*splitter, divider);
    m_startX = splitter->mapFromGlobal(event->globalPosition()).x();
    event->accept();
}

void VTTractionBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_tracking || !(event->buttons() & Qt::LeftButton))
        return;
    const double offset = m_tracking->mapFromGlobal(event->globalPosition()).x() - m_startX;
    moveDivider(*m_tracking, m_trackedDivider, int(std::floor(m_startPosition + offset)));
}

void VTTractionBar::mouseReleaseEvent(QMouseEvent *)
{
    m_tracking = nullptr;
    m_trackedDivider = -1;
}

void VTTractionBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_tracking = nullptr;
    const int divider = nearestDivider();
    if (divider < 0) {
        event->ignore();
        return;
    }
    togglePaneAt(divider);
    event->accept();
}
