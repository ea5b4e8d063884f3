#include "CanvasDropHandler.h"

#include "ClipboardReader.h"
#include "DropDecision.h"
#include "EditingHost.h"
#include "OpenGroupPlacement.h"

#include "Canvas/GraphicView.h"
#include "Canvas/Overlay/OverlayView.h"
#include <TavloUI/Pasteboard/PasteboardHelper.h>

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/Error.h>
#include <Vanta/Plist.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtGui/QColor>
#include <QtGui/QDragMoveEvent>
#include <QtGui/QDropEvent>
#include <QtWidgets/QWidget>

namespace {

QRectF boundsOf(const GraphicList &graphics)
{
    QRectF bounds;
    for (const GraphicPtr &graphic : graphics)
        bounds = bounds.isNull() ? graphic->geometricBounds() : bounds.united(graphic->geometricBounds());
    return bounds;
}

Qt::DropAction toAction(DropDecision::Operation operation)
{
    switch (operation) {
    case DropDecision::Operation::Copy:
        return Qt::CopyAction;
    case DropDecision::Operation::Link:
        return Qt::LinkAction;
    case DropDecision::Operation::None:
        break;
    }
    return Qt::IgnoreAction;
}

} // namespace

CanvasDropHandler::CanvasDropHandler(EditingHost &host, QWidget *view) : QObject(view), m_host(host)
{
    if (view) {
        view->setAcceptDrops(true);
        view->installEventFilter(this);
    }
}

Qt::DropAction CanvasDropHandler::dropAction(const QMimeData &data, const QPointF &viewPoint,
                                             Qt::KeyboardModifiers modifiers) const
{
    DropDecision::Context context;
    context.readOnly = m_host.isReadOnly() || !m_host.graphModel();
    context.graphicUnderPoint = m_host.graphicUnderPoint(m_host.viewToCanvas(viewPoint)) != nullptr;
    context.controlHeld = modifiers.testFlag(Qt::MetaModifier);
    return toAction(DropDecision::operation(data, context));
}

bool CanvasDropHandler::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        const Qt::DropAction action = dropAction(*drag->mimeData(), drag->position(), drag->modifiers());
        const GraphicPtr before = m_target;
        m_target = m_host.graphicUnderPoint(m_host.viewToCanvas(drag->position()));
        if (m_target != before) // the graphic a drop would reach pulses on the overlay
            OverlayView::showTargetHighlight(qobject_cast<QWidget *>(watched), m_target.get(), 2);
        if (action == Qt::IgnoreAction)
            clearLanding();
        else
            updateLanding(*drag->mimeData(), drag->position(), event->type() == QEvent::DragEnter);
        if (action == Qt::IgnoreAction) {
            drag->ignore();
        } else {
            drag->setDropAction(action);
            drag->accept();
        }
        return true;
    }
    case QEvent::DragLeave:
        m_target.reset();
        OverlayView::showTargetHighlight(qobject_cast<QWidget *>(watched), nullptr, 0);
        clearLanding();
        return true;
    case QEvent::Drop: {
        auto *dropEvent = static_cast<QDropEvent *>(event);
        const Qt::DropAction action = dropAction(*dropEvent->mimeData(), dropEvent->position(), dropEvent->modifiers());
        if (action == Qt::IgnoreAction) {
            dropEvent->ignore();
            return true;
        }
        dropEvent->setDropAction(action);
        if (drop(*dropEvent->mimeData(), dropEvent->position(), dropEvent->modifiers()))
            dropEvent->accept();
        else
            dropEvent->ignore();
        m_target.reset();
        OverlayView::showTargetHighlight(qobject_cast<QWidget *>(watched), nullptr, 0);
        clearLanding();
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

GraphicList CanvasDropHandler::receivers() const
{
    // The selection when the target is part of it, else the target alone; locked graphics
    // take nothing.
    GraphicList list;
    VTSelection *selection = m_host.selection();
    if (selection && m_target && selection->graphicIsSelected(m_target.get())) {
        for (const GraphicPtr &graphic : selection->selectedGraphics())
            if (!graphic->isLocked())
                list.push_back(graphic);
    } else if (m_target && !m_target->isLocked()) {
        list.push_back(m_target);
    }
    return list;
}

bool CanvasDropHandler::drop(const QMimeData &data, const QPointF &viewPoint, Qt::KeyboardModifiers modifiers)
{
    VTModel *model = m_host.graphModel();
    if (!model || m_host.isReadOnly() || dropAction(data, viewPoint, modifiers) == Qt::IgnoreAction)
        return false;
    const QPointF point = m_host.viewToCanvas(viewPoint);
    m_target = m_host.graphicUnderPoint(point);
    UndoManager *undo = model->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    bool changed = false;
    switch (DropDecision::payload(data)) {
    case DropDecision::Payload::Graphics:
        changed = dropGraphics(data, point);
        if (changed && undo)
            undo->setActionName(UndoStrings::tr("Dropped Graphic"));
        break;
    case DropDecision::Payload::Color:
        changed = dropColor(data);
        if (changed && undo)
            undo->setActionName(UndoStrings::tr("Set Fill Color"));
        break;
    case DropDecision::Payload::Link:
        changed = dropLink(data, point);
        if (changed && undo)
            undo->setActionName(UndoStrings::tr("Dropped Link"));
        break;
    case DropDecision::Payload::Files: {
        const QList<QUrl> files = DropDecision::fileURLs(data);
        if (files.size() == 1 && QFileInfo(files.first().toLocalFile()).suffix().compare(u"svg", Qt::CaseInsensitive) == 0)
            // A drawing keeps its own layout: its origin lands on the drop point.
            changed = placeRead(data, [&](const QRectF &) { return point; });
        else
            changed = dropNewGraphics(data, point, false);
        if (changed && undo)
            undo->setActionName(DropDecision::fileURLs(data).size() > 1 ? UndoStrings::tr("Dropped Images")
                                                                        : UndoStrings::tr("Dropped Image"));
        break;
    }
    case DropDecision::Payload::Image:
        changed = dropNewGraphics(data, point, true);
        if (changed && undo)
            undo->setActionName(UndoStrings::tr("Dropped Image"));
        break;
    case DropDecision::Payload::Text:
        changed = dropNewGraphics(data, point, true);
        if (changed && undo)
            undo->setActionName(UndoStrings::tr("Dropped Text"));
        break;
    case DropDecision::Payload::Style:
        changed = dropStyle(data);
        if (changed && undo)
            undo->setActionName(UndoStrings::tr("Set Style"));
        break;
    case DropDecision::Payload::Nothing:
        break;
    }
    if (undo)
        undo->endUndoGrouping();
    m_host.redisplay();
    return changed;
}

QPointF CanvasDropHandler::graphicsLandingOffset(const QRectF &bounds, const QPointF &point) const
{
    // The graphics' corner lands on the grid point nearest to where their centre would put it.
    const VTModel &model = *m_host.graphModel();
    return model.gridPoint(point - QPointF(bounds.width() / 2, bounds.height() / 2)) - bounds.topLeft();
}

bool CanvasDropHandler::dropGraphics(const QMimeData &data, const QPointF &point)
{
    return placeRead(data, [&](const QRectF &bounds) { return graphicsLandingOffset(bounds, point); });
}

void CanvasDropHandler::updateLanding(const QMimeData &data, const QPointF &viewPoint, bool entering)
{
    VTModel *model = m_host.graphModel();
    if (!model || DropDecision::payload(data) != DropDecision::Payload::Graphics) {
        clearLanding();
        return;
    }
    if (entering || m_dragged.empty())
        m_dragged = PasteboardHelper().pasteboardGraphics(data, model);
    if (m_dragged.empty()) {
        clearLanding();
        return;
    }
    const QRectF bounds = boundsOf(m_dragged);
    const QRectF landing = bounds.translated(graphicsLandingOffset(bounds, m_host.viewToCanvas(viewPoint)));
    if (landing == m_landing)
        return;
    m_landing = landing;
    m_host.setDropOutline(m_landing);
}

void CanvasDropHandler::clearLanding()
{
    m_dragged.clear();
    if (m_landing.isNull())
        return;
    m_landing = QRectF();
    m_host.setDropOutline(m_landing);
}

bool CanvasDropHandler::dropNewGraphics(const QMimeData &data, const QPointF &point, bool centred)
{
    return placeRead(data, [&](const QRectF &bounds) {
        return centred ? point - bounds.center() : point - bounds.topLeft();
    });
}

bool CanvasDropHandler::placeRead(const QMimeData &data, const std::function<QPointF(const QRectF &)> &offsetFor)
{
    VTModel &model = *m_host.graphModel();
    ClipboardReader reader(model);
    const ClipboardReader::Result result = reader.read(data);
    if (result.graphics.empty()) {
        if (!result.refusal.isEmpty())
            m_host.showMessage(result.refusal);
        return false;
    }
    const QPointF offset = offsetFor(boundsOf(result.graphics));
    VFWithoutUndo(model.undoManager(), [&] {
        for (const GraphicPtr &graphic : result.graphics)
            graphic->moveBy(offset);
    });
    OpenGroupPlacement::place(m_host, result.graphics);
    if (VTSelection *selection = m_host.selection())
        selection->clearAndSelectGraphics(result.graphics);
    return true;
}

bool CanvasDropHandler::dropColor(const QMimeData &data)
{
    const GraphicList graphics = receivers();
    const auto color = VTColor::fromQColor(qvariant_cast<QColor>(data.colorData()));
    if (graphics.empty() || !color)
        return false;
    for (const GraphicPtr &graphic : graphics) {
        auto fill = graphic->fillStyle();
        if (!fill)
            continue;
        graphic->setFillStyle(fill->styleWithDraws(true)->styleWithColor(*color));
    }
    return true;
}

bool CanvasDropHandler::dropStyle(const QMimeData &data)
{
    if (!m_target)
        return false;
    Error error;
    const Plist style = PlistIO::read(data.data(DropFormats::GraphicStyleType), &error);
    if (!style.isDictionary()) {
        qWarning("Style drag error %s", qPrintable(error.localizedDescription()));
        m_host.showMessage(tr("The dragged style could not be read."));
        return false;
    }
    bool changed = false;
    for (const GraphicPtr &graphic : receivers()) {
        if (!graphic->canApplyStyle(style.toDictionary()))
            continue;
        graphic->applyStyle(style.toDictionary());
        changed = true;
    }
    return changed;
}

bool CanvasDropHandler::dropLink(const QMimeData &data, const QPointF &point)
{
    const QList<QUrl> urls = DropDecision::remoteURLs(data);
    if (urls.isEmpty())
        return false;
    const auto link = std::make_shared<const Link>(Link::withURL(urls.first()));
    GraphicList graphics = receivers();
    if (graphics.empty()) {
        VTModel &model = *m_host.graphModel();
        ClipboardReader reader(model);
        graphics = reader.textGraphics(urls.first().toString(), false);
        for (const GraphicPtr &graphic : graphics)
            VFWithoutUndo(model.undoManager(), [&] { graphic->moveBy(point); });
        if (VTSelection *selection = m_host.selection())
            selection->clearAndSelectGraphics(graphics);
    }
    for (const GraphicPtr &graphic : graphics)
        graphic->setLink(link);
    return !graphics.empty();
}
