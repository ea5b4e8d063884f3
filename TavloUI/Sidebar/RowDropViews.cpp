#include "RowDropViews.h"

#include <TavloUI/Palettes/PaletteConstants.h>

#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QVBoxLayout>

namespace {

const qreal StripHeight = PaletteConstants::LayerRowDropViewHeight;

bool hasAnyType(const QMimeData *data, const QStringList &types)
{
    if (!data)
        return false;
    for (const QString &type : types)
        if (data->hasFormat(type))
            return true;
    return false;
}

Qt::DropAction proposedAction() { return RowDrops::copyOperation() ? Qt::CopyAction : Qt::MoveAction; }

// Each update of the drag proposes a copy (Alt held) or a move, or refuses what the row does not take.
void answerUpdate(QDragMoveEvent &event, bool accepted)
{
    if (!accepted) {
        event.setDropAction(Qt::IgnoreAction);
        event.ignore();
        return;
    }
    event.setDropAction(proposedAction());
    event.accept();
}

// The ring and the bar, left edge at `left`, centred on `y`, up to `right`.
void drawMark(QPainter &painter, qreal left, qreal right, qreal y, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal ring = RowDrops::circleDrawingSize;
    painter.setPen(QPen(colour, StripHeight));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(left, y - ring / 2, ring, ring).adjusted(StripHeight / 2, StripHeight / 2, -StripHeight / 2,
                                                                      -StripHeight / 2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(left + ring, y - StripHeight / 2, std::max<qreal>(0, right - left - ring), StripHeight),
                            StripHeight, StripHeight);
    painter.restore();
}

} // namespace

void RowDropIndex::setValue(const QList<int> &value)
{
    if (m_value == value)
        return;
    m_value = value;
    emit changed();
}

bool RowDrops::copyOperation() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier); }

RowDropDrawingView::RowDropDrawingView(QList<int> index, RowDropIndex &dropIndex, qreal inset, QWidget *parent)
    : QWidget(parent), m_index(std::move(index)), m_dropIndex(dropIndex), m_inset(inset)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(int(RowDrops::circleDrawingSize));
    connect(&dropIndex, &RowDropIndex::changed, this, qOverload<>(&QWidget::update));
}

bool RowDropDrawingView::isMarked() const { return m_dropIndex.value() == m_index; }

QSize RowDropDrawingView::sizeHint() const { return QSize(40, int(RowDrops::circleDrawingSize)); }

void RowDropDrawingView::paintEvent(QPaintEvent *)
{
    if (!isMarked())
        return;
    QPainter painter(this);
    // Moved right by the inset, keeping its width.
    drawMark(painter, m_inset, width() + m_inset, height() / 2.0, palette().color(QPalette::Highlight));
}

RowDropView::RowDropView(QWidget *content, QStringList types, QList<int> index, RowDropIndex &dropIndex, qreal inset,
                         RowDrops::Perform perform, bool dropOnContent, QWidget *parent)
    : QWidget(parent), m_types(std::move(types)), m_index(index), m_dropIndex(dropIndex), m_perform(std::move(perform)),
      m_dropOnContent(dropOnContent)
{
    setAcceptDrops(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    // Behind the row, along its bottom edge.
    m_mark = new RowDropDrawingView(index, dropIndex, inset, this);
    m_mark->lower();
}

void RowDropView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_mark->setGeometry(0, height() - m_mark->height() / 2 - int(StripHeight / 2), width(), m_mark->height());
}

bool RowDropView::accepts(const QMimeData *data) const { return hasAnyType(data, m_types); }

void RowDropView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!accepts(event->mimeData())) {
        event->ignore();
        return;
    }
    m_dropIndex.setValue(m_index);
    event->setDropAction(proposedAction());
    event->accept();
}

void RowDropView::dragMoveEvent(QDragMoveEvent *event) { answerUpdate(*event, accepts(event->mimeData())); }

void RowDropView::dragLeaveEvent(QDragLeaveEvent *) { m_dropIndex.setValue(RowDropIndex::none()); }

void RowDropView::dropEvent(QDropEvent *event)
{
    if (!accepts(event->mimeData())) {
        event->ignore();
        return;
    }
    m_dropIndex.setValue(m_index);
    if (m_perform)
        m_perform(*event->mimeData(), RowDrops::copyOperation());
    event->setDropAction(proposedAction());
    event->accept();
}

RowDropOverlayView::RowDropOverlayView(QWidget *content, QStringList types, bool groupInsert, qreal inset,
                                       RowDrops::Perform perform, bool displayDropOverlay, QWidget *parent)
    : QWidget(parent), m_types(std::move(types)), m_groupInsert(groupInsert), m_inset(inset), m_perform(std::move(perform)),
      m_displayDropOverlay(displayDropOverlay)
{
    setAcceptDrops(true);
    auto *layout = new QVBoxLayout(this);
    // Room for the mark below the row.
    layout->setContentsMargins(0, 0, 0, groupInsert ? int(RowDrops::circleDrawingSize) : 0);
    layout->addWidget(content);
}

bool RowDropOverlayView::accepts(const QMimeData *data) const { return hasAnyType(data, m_types); }

void RowDropOverlayView::setDropTarget(bool target)
{
    if (m_dropTarget == target)
        return;
    m_dropTarget = target;
    update();
}

void RowDropOverlayView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!accepts(event->mimeData())) {
        event->ignore();
        return;
    }
    setDropTarget(true);
    event->setDropAction(proposedAction());
    event->accept();
}

void RowDropOverlayView::dragMoveEvent(QDragMoveEvent *event) { answerUpdate(*event, accepts(event->mimeData())); }

void RowDropOverlayView::dragLeaveEvent(QDragLeaveEvent *) { setDropTarget(false); }

void RowDropOverlayView::dropEvent(QDropEvent *event)
{
    setDropTarget(false);
    if (!m_perform || !accepts(event->mimeData())) {
        event->ignore();
        return;
    }
    m_perform(*event->mimeData(), RowDrops::copyOperation());
    event->setDropAction(proposedAction());
    event->accept();
}

void RowDropOverlayView::paintEvent(QPaintEvent *)
{
    if (!showsFeedback())
        return;
    QPainter painter(this);
    const QColor accent = palette().color(QPalette::Highlight);
    if (m_groupInsert) {
        const qreal rowBottom = height() - RowDrops::circleDrawingSize;
        drawMark(painter, m_inset, width() + m_inset, rowBottom + StripHeight, accent);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(accent, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
}

namespace RowDrops {

QWidget *onRowInsert(QWidget *row, const QStringList &types, const QList<int> &index, RowDropIndex &dropIndex, qreal inset,
                     Perform perform)
{
    return new RowDropView(row, types, index, dropIndex, inset, std::move(perform), true);
}

QWidget *onRowInsertAfter(QWidget *row, const QStringList &types, const QList<int> &index, RowDropIndex &dropIndex,
                          qreal inset, Perform perform)
{
    return new RowDropView(row, types, index, dropIndex, inset, std::move(perform), false);
}

QWidget *onLastGroupRowInsert(QWidget *row, const QStringList &types, const QList<int> &index, RowDropIndex &dropIndex,
                              qreal inset, Perform perform)
{
    if (types.isEmpty())
        return row;
    return onRowInsert(row, types, index, dropIndex, inset, std::move(perform));
}

QWidget *onRowDrop(QWidget *row, const QStringList &types, bool groupInsert, qreal inset, Perform perform,
                   bool displayDropOverlay)
{
    return new RowDropOverlayView(row, types, groupInsert, inset, std::move(perform), displayDropOverlay);
}

} // namespace RowDrops
