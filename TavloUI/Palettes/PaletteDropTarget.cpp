#include "PaletteDropTarget.h"

#include "PaletteHighlight.h"
#include "PaletteModel.h"

#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>

PaletteDropTarget::PaletteDropTarget(QWidget *parent) : QWidget(parent)
{
    setAcceptDrops(true);
}

bool PaletteDropTarget::takes(const QMimeData *mime) const
{
    if (!mime || !mime->hasFormat(QString::fromLatin1(PaletteDragData::mimeType)))
        return false;
    return !acceptsDrops || acceptsDrops();
}

void PaletteDropTarget::setTargeted(bool targeted)
{
    if (m_targeted == targeted)
        return;
    m_targeted = targeted;
    update();
    if (onTargetedChanged)
        onTargetedChanged(targeted);
}

void PaletteDropTarget::dragEnterEvent(QDragEnterEvent *event)
{
    if (!takes(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    setTargeted(true);
}

void PaletteDropTarget::dragMoveEvent(QDragMoveEvent *event)
{
    if (!takes(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void PaletteDropTarget::dragLeaveEvent(QDragLeaveEvent *)
{
    setTargeted(false);
}

void PaletteDropTarget::dropEvent(QDropEvent *event)
{
    setTargeted(false);
    if (!takes(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    const std::optional<PaletteDragData> drag = PaletteDragData::fromMimeData(event->mimeData());
    // A payload without palettes would only leave an empty group or column behind.
    if (drag && !drag->palettes.isEmpty() && onDrop)
        onDrop(*drag);
}

void PaletteDropTarget::paintEvent(QPaintEvent *)
{
    if (!m_targeted || m_indicator == Indicator::none)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = palette().color(QPalette::Highlight);
    switch (m_indicator) {
    case Indicator::outline:
        painter.setPen(QPen(accent, 4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 3, 3);
        break;
    case Indicator::bottomBar: {
        QPainterPath bar;
        bar.addRoundedRect(QRectF(0, height() - 4, width(), 4), 2, 2);
        painter.fillPath(bar, accent);
        break;
    }
    case Indicator::fill: {
        QPainterPath area;
        area.addRoundedRect(QRectF(rect()), 2, 2);
        painter.fillPath(area, accent);
        break;
    }
    case Indicator::none:
        break;
    }
}

namespace PaletteDrops {

void addGroup(PaletteModel &model, PaletteContainer &container, const PaletteDragData &drag, bool append)
{
    container.insert(PaletteGroup::make(drag.palettes), append ? container.paletteGroups().size() : 0);
    model.remove(drag);
}

void addColumnBeside(PaletteModel &model, PaletteContainer &container, const PaletteDragData &drag, bool left)
{
    if (left)
        model.addContainerLeft(container, PaletteGroup::make(drag.palettes));
    else
        model.addContainerRight(container, PaletteGroup::make(drag.palettes));
    model.remove(drag);
}

void addColumn(PaletteModel &model, const PaletteContainerGroupPtr &group, const PaletteDragData &drag)
{
    model.addContainer(group, PaletteGroup::make(drag.palettes));
    model.remove(drag);
}

namespace {
void appendTypes(QList<PaletteType> &types, const PaletteGroup &group)
{
    for (const PalettePtr &palette : group.palettes())
        types.append(palette->type());
}
} // namespace

QList<PaletteType> hiddenTypesAbove(const PaletteContainer &container)
{
    const PaletteGroupList &groups = container.paletteGroups();
    qsizetype first = -1;
    for (qsizetype index = 0; index < groups.size() && first < 0; ++index)
        if (!groups.at(index)->hidden())
            first = index;
    QList<PaletteType> types;
    for (qsizetype index = 0; index < first; ++index)
        appendTypes(types, *groups.at(index));
    return types;
}

QList<PaletteType> hiddenTypesBeside(const PaletteModel &model, const PaletteContainer &container, bool left)
{
    for (const PaletteContainerGroupPtr &place : model.containerGroups()) {
        const PaletteContainerList &columns = place->containers();
        const qsizetype at = place->indexOf(container);
        if (at < 0)
            continue;
        if (container.hidden())
            return {};
        // The columns from the visible neighbour on that side (exclusive) up to this one.
        qsizetype from = 0, to = at;
        if (left) {
            for (qsizetype index = at - 1; index >= 0; --index)
                if (!columns.at(index)->hidden()) {
                    from = index + 1;
                    break;
                }
        } else {
            from = at + 1;
            to = columns.size();
        }
        QList<PaletteType> types;
        for (qsizetype index = from; index < to; ++index)
            if (columns.at(index)->hidden())
                for (const PaletteGroupPtr &group : columns.at(index)->paletteGroups())
                    appendTypes(types, *group);
        return types;
    }
    return {};
}

void pulseForHidden(QWidget *target, const QList<PaletteType> &types, PaletteModel *model)
{
    if (target && !types.isEmpty())
        PaletteHighlight::install(target, types, model, PaletteHighlight::Shape::bar);
}

} // namespace PaletteDrops
