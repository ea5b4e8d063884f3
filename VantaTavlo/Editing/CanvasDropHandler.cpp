/*
 * Watches a canvas view for drags and drops, shows what a drop would do while the drag moves, and
 * then carries it out in the model. Drag moves settle the action, the graphic to highlight
 * (m_target) and, for dragged graphics, the outline where they would land (m_landing). drop()
 * reads that last outline, so the landing state is cleared only after it returns. It wraps the
 * change in one undo group and branches on the payload. New content mostly goes through placeRead
 * (read, position, place, select), while content for existing graphics goes to m_target or to the
 * selection it belongs to.
 */
#include "CanvasDropHandler.h"

#include "ClipboardReader.h"
#include "DirectionalCommands.h"
#include "DropDecision.h"
#include "EditingHost.h"
#include "OpenGroupPlacement.h"
#include "PasteCascade.h"

#include "Canvas/GraphicView.h"
#include "Canvas/ScrollView/CanvasSizing.h"
#include "Canvas/Overlay/OverlayView.h"
#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/Pasteboard/PasteboardHelper.h>
#include <TavloUI/ColorPicker/ColorDrag.h>
#include <TavloUI/Styles/VTStyleMatrix.h>
#include <TavloUI/ViewModel/ColorPanelRelay.h>

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Graphics/VTMagneticGraphic.h>
#include <TavloShapes/Images/ImageReference.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/TextStyles/TextCommands.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/Error.h>
#include <Vanta/Plist.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtGui/QColor>
#include <QtGui/QDrag>
#include <QtGui/QDragMoveEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QPainterPathStroker>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace {

// None leaves the switch and becomes IgnoreAction, the value that eventFilter() and drop() both
// test for as a refusal.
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

// The view becomes the QObject parent, so the handler is destroyed with it. drop() also compares a
// drag's source with parent() to recognise drags that began in this same view.
CanvasDropHandler::CanvasDropHandler(EditingHost &host, QWidget *view) : QObject(view), m_host(host)
{
    if (view) {
        view->setAcceptDrops(true);
        view->installEventFilter(this);
    }
}

// Asked on each drag move, again at the drop, and once more inside drop(), so the cursor shown
// during the drag and the drop itself follow the same rules. It depends only on its arguments and
// the host's state, not on m_target.
Qt::DropAction CanvasDropHandler::dropAction(const QMimeData &data, const QPointF &viewPoint,
                                             Qt::KeyboardModifiers modifiers) const
{
    DropDecision::Context context;
    // A host without a model counts as read-only.
    context.readOnly = m_host.isReadOnly() || !m_host.graphModel();
    context.graphicUnderPoint = m_host.graphicUnderPoint(m_host.viewToCanvas(viewPoint)) != nullptr;
    // By default Qt on macOS reports the Control key as MetaModifier and Command as
    // ControlModifier, hence the field's name beside this flag.
    context.controlHeld = modifiers.testFlag(Qt::MetaModifier);
    context.editingReferenceObjects = OpenGroupPlacement::isEditingSymbols(m_host);
    context.focusIsOneUnlockedGroup = OpenGroupPlacement::focusedSymbolGroup(m_host) != nullptr;
    return toAction(DropDecision::operation(data, context));
}

// Answers true for the drag and drop events it handles, also when the drop is refused, so the
// view's own handlers do not see them. The refusal travels in the event's accepted flag. Other
// events go on to the base class.
bool CanvasDropHandler::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so this one cast serves both event types.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (event->type() == QEvent::DragEnter)
            m_host.holdSelectionHud(true);
        const Qt::DropAction action = dropAction(*drag->mimeData(), drag->position(), drag->modifiers());
        // The old target is held by a shared pointer until the comparison below, so it cannot be
        // freed and its address reused by another graphic in between.
        const GraphicPtr before = m_target;
        m_target = dragTarget(*drag->mimeData(), m_host.viewToCanvas(drag->position()));
        // The graphic a drop would reach pulses on the overlay; for a colour, the part of it
        // the colour would go to.
        const bool colour = DropDecision::payload(*drag->mimeData()) == DropDecision::Payload::Color;
        // The pointer can stay on one graphic and still pass from its text to its outline, which
        // changes what a colour drop would do. That is why the mode is remembered and compared
        // along with the target, and the highlight is shown anew only when one of them differs.
        const int mode = colour && m_target ? int(colorPartAt(*m_target, m_host.viewToCanvas(drag->position()))) : 2;
        if (m_target != before || mode != m_targetMode)
            OverlayView::showTargetHighlight(qobject_cast<QWidget *>(watched), m_target.get(), mode);
        m_targetMode = mode;
        if (action == Qt::IgnoreAction)
            clearLanding();
        else
            updateLanding(*drag, event->type() == QEvent::DragEnter);
        if (action == Qt::IgnoreAction) {
            drag->ignore();
        } else {
            // accept() keeps the action set here, whereas acceptProposedAction() would put the
            // proposed one back.
            drag->setDropAction(action);
            drag->accept();
        }
        return true;
    }
    case QEvent::DragLeave:
        m_host.holdSelectionHud(false);
        m_target.reset();
        OverlayView::showTargetHighlight(qobject_cast<QWidget *>(watched), nullptr, 0);
        clearLanding();
        return true;
    case QEvent::Drop: {
        auto *dropEvent = static_cast<QDropEvent *>(event);
        const Qt::DropAction action = dropAction(*dropEvent->mimeData(), dropEvent->position(), dropEvent->modifiers());
        if (action == Qt::IgnoreAction) {
            dropEvent->ignore();
            m_host.holdSelectionHud(false);
            return true;
        }
        dropEvent->setDropAction(action);
        // drop() takes the offset for dragged graphics from m_landing, so the target, highlight
        // and outline are cleared after this call and not before it.
        if (drop(*dropEvent->mimeData(), dropEvent->position(), dropEvent->modifiers(), dropEvent->source()))
            dropEvent->accept();
        else
            dropEvent->ignore();
        m_target.reset();
        OverlayView::showTargetHighlight(qobject_cast<QWidget *>(watched), nullptr, 0);
        clearLanding();
        // The keys go to the canvas after a drop, whatever had the focus before.
        m_host.focusCanvas();
        m_host.holdSelectionHud(false);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// Finds the graphic to highlight during a drag. Null means that there is nothing to highlight, not
// that the drop is refused: graphics dropped on the bare canvas are still taken.
GraphicPtr CanvasDropHandler::dragTarget(const QMimeData &data, const QPointF &point) const
{
    // Graphics go into the open group (or onto the canvas), never into the graphic under them.
    if (DropDecision::payload(data) == DropDecision::Payload::Graphics) {
        Group *group = OpenGroupPlacement::dropTarget(m_host, point);
        // The group comes as a plain pointer; shared_from_this() turns it into a shared one
        // because m_target keeps it alive between events.
        return group ? group->shared_from_this() : nullptr;
    }
    return receivingGraphic(point);
}

// Tests the lock of the outermost ancestor, so a shape two groups deep in a locked group gives
// null. The graphic's own lock is tested later, in receivers() and imageTarget().
GraphicPtr CanvasDropHandler::receivingGraphic(const QPointF &point) const
{
    // Nothing inside a locked group takes a drop.
    GraphicPtr graphic = m_host.graphicUnderPoint(point);
    Graphic *outermost = graphic ? graphic->greatestAncestor() : nullptr;
    return outermost && outermost->isLocked() ? nullptr : graphic;
}

// Reads m_target, so the target must be set first. With a target among three selected graphics of
// which one is locked, the list holds the other two, even if the locked one is the target itself.
// An empty list means different things to the callers: dropColor() and dropFileLink() change
// nothing, while dropLink() makes a new graphic.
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

// Answers whether anything changed, which decides if the event is accepted. Once the undo group is
// open, each branch must reach the end of the function: an early return would leave both the group
// and the gathering of graphic changes open.
bool CanvasDropHandler::drop(const QMimeData &data, const QPointF &viewPoint, Qt::KeyboardModifiers modifiers,
                             QObject *source)
{
    VTModel *model = m_host.graphModel();
    if (!model || m_host.isReadOnly() || dropAction(data, viewPoint, modifiers) == Qt::IgnoreAction)
        return false;
    const QPointF point = m_host.viewToCanvas(viewPoint);
    // Found afresh with receivingGraphic(), not dragTarget(): the branches below need the graphic
    // under the point. For dragged graphics the open group does not come from m_target, as
    // placeRead hands the point to OpenGroupPlacement::place.
    m_target = receivingGraphic(point);
    UndoManager *undo = model->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    // The drop's graphic changes are told once, together, when it is complete.
    VTPortfolio *portfolio = model->portfolio();
    if (portfolio)
        portfolio->setIsAccumulatingGraphicChanges(true);
    bool changed = false;
    switch (DropDecision::payload(data)) {
    case DropDecision::Payload::Graphics: {
        // Copied now because placeRead selects the dropped graphics in place of the earlier ones.
        // The list stays empty without the modifier, and then no lines are drawn.
        const GraphicList before = modifiers.testFlag(Qt::ControlModifier) && m_host.selection()
                                       ? m_host.selection()->selectedGraphics()
                                       : GraphicList();
        // A drag within this canvas view (a copy of what was dragged) and one with no source
        // (the rubber stamp) keep the layers the graphics were on.
        ClipboardReader::Options reading;
        reading.keepLayers = !source || source == parent();
        // On the outline the drag showed, else where the drag's picture would put them.
        changed = placeRead(
            data, point,
            [&](const GraphicList &graphics) {
                // m_landing is the outline's bounds already moved by the offset, so subtracting
                // the unmoved bounds gives the offset back: bounds at (10, 20) and a landing at
                // (110, 70) give (100, 50). An outline with neither width nor height counts as
                // null and its offset is worked out below.
                if (!m_landing.isNull())
                    return m_landing.topLeft() - DropLanding::outlineBounds(graphics).topLeft();
                return landing(graphics, viewPoint, modifiers, source).offset;
            },
            reading);
        // placeRead has just selected what it placed, so the selection now stands for the dropped
        // graphics. An earlier list that is not empty also shows that the host has a selection
        // object.
        if (changed && !before.empty())
            joinToEarlierSelection(before, m_host.selection()->selectedGraphics(), modifiers);
        if (changed && undo)
            undo->setActionName(UndoStrings::tr("Dropped Graphic"));
        break;
    }
    case DropDecision::Payload::Color: {
        // Without a target the part makes no difference: dropColor() then finds no receivers and
        // answers false.
        const ColorPart part = m_target ? colorPartAt(*m_target, point) : ColorPart::Fill;
        changed = dropColor(data, part);
        if (changed && undo)
            undo->setActionName(part == ColorPart::Text     ? UndoStrings::tr("Set Text Color")
                                : part == ColorPart::Stroke ? UndoStrings::tr("Set Stroke Color")
                                                            : UndoStrings::tr("Set Fill Color"));
        break;
    }
    case DropDecision::Payload::Link:
        changed = dropLink(data, point);
        if (changed && undo)
            undo->setActionName(UndoStrings::tr("Dropped Link"));
        break;
    case DropDecision::Payload::Files: {
        const QList<QUrl> files = DropDecision::fileURLs(data);
        // Without grid settings the pictures are spaced by the paste cascade's default step.
        const double step = model->gridInfo() ? model->gridInfo()->minorGridSpacing() : PasteCascade::DefaultDelta;
        // With Meta the document links to picture files instead of taking in a copy.
        ClipboardReader::Options reading;
        reading.linkImages = modifiers.testFlag(Qt::MetaModifier);
        // The order of these tests decides the outcome. One SVG file is placed as a drawing even
        // over a graphic that could take a picture. One picture file goes into an unlocked solid
        // graphic under it, or else becomes a new graphic. One file of another kind becomes a
        // link, and several files are placed together whatever lies under them.
        if (files.size() == 1 && QFileInfo(files.first().toLocalFile()).suffix().compare(u"svg", Qt::CaseInsensitive) == 0)
            // A drawing keeps its own layout: its origin lands on the drop point.
            changed = placeRead(data, point, [&](const GraphicList &) { return point; });
        else if (files.size() == 1 && DropDecision::isAcceptedImageFile(files.first().toLocalFile()) && imageTarget())
            changed = dropImageOntoTarget(data, reading, true);
        else if (files.size() == 1 && !DropDecision::isAcceptedImageFile(files.first().toLocalFile())) {
            // Any other file becomes a link of the graphic it is dropped on.
            changed = dropFileLink(files.first());
            // This branch names its own undo action and leaves the switch here, since the code
            // after the chain would name it as a dropped image.
            if (changed && undo)
                undo->setActionName(UndoStrings::tr("Dropped Link"));
            break;
        } else if (files.size() > 1) {
            // From the drop point, each picture a minor grid step right of and below the one
            // before; drawings keep their layout about the drop point.
            reading.pictureStep = QPointF(step, step);
            changed = placeRead(data, point, [&](const GraphicList &) { return point; }, reading);
        } else
            changed = dropNewGraphics(data, point, false, reading, true);
        if (changed && undo)
            undo->setActionName(DropDecision::fileURLs(data).size() > 1 ? UndoStrings::tr("Dropped Images")
                                                                        : UndoStrings::tr("Dropped Image"));
        break;
    }
    case DropDecision::Payload::Image:
        // Picture data is centred on the drop point, while a single picture file, handled above,
        // has its top left corner put there.
        changed = imageTarget() ? dropImageOntoTarget(data) : dropNewGraphics(data, point, true, {}, true);
        if (changed && undo)
            undo->setActionName(UndoStrings::tr("Dropped Image"));
        break;
    case DropDecision::Payload::Text:
        changed = dropText(data, point);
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
    // Closed in the reverse order of opening, so the gathered changes are told while the undo
    // group is still open and anything undoable that follows from them belongs to the same drop.
    if (portfolio)
        portfolio->setIsAccumulatingGraphicChanges(false);
    if (undo)
        undo->endUndoGrouping();
    m_host.redisplay();
    return changed;
}

// Describes where the drag's picture lies on the canvas and lets DropLanding::offset work out how
// far the graphics move. Used for the outline during the drag and, when there is no outline, for
// the drop. The model is dereferenced, so callers check for it first.
DropLanding::Result CanvasDropHandler::landing(const GraphicList &graphics, const QPointF &viewPoint,
                                               Qt::KeyboardModifiers modifiers, QObject *source) const
{
    const VTModel &model = *m_host.graphModel();
    // The floor keeps the divisions below from dividing by zero.
    const double ppp = std::max(m_host.pixelsPerPoint(), 1e-6);
    DropLanding::Input input;
    input.pixelsPerPoint = ppp;
    input.guideGraphics = m_host.dropGuideGraphics();
    // Our own drags draw the graphics' picture under the pointer at their hot spot; other
    // drags are taken to show it centred on the pointer.
    const QList<QDrag *> drags = source ? source->findChildren<QDrag *>(Qt::FindDirectChildrenOnly) : QList<QDrag *>();
    // A QDrag is a child of its source object, so a drag begun in this program can be found there,
    // the newest one last. A drag from another program has no source, which leaves the list empty.
    if (!drags.isEmpty() && !drags.constLast()->pixmap().isNull()) {
        const QDrag &drag = *drags.constLast();
        const QSizeF size = drag.pixmap().deviceIndependentSize();
        // The pointer less the hot spot is the picture's top left corner in the view: a pointer at
        // (200, 100) with a hot spot of (30, 20) gives (170, 80). The size is divided by the
        // scale, so 120 wide at 2 pixels per point is 60 on the canvas.
        input.pictureFrame = QRectF(m_host.viewToCanvas(viewPoint - QPointF(drag.hotSpot())), size / ppp);
    } else {
        // Before a preview exists the size is empty and the frame shrinks to the pointer's own
        // position.
        const QSizeF size = m_preview.isNull() ? QSizeF() : m_preview.deviceIndependentSize() / ppp;
        const QPointF at = m_host.viewToCanvas(viewPoint);
        input.pictureFrame = QRectF(at - QPointF(size.width() / 2, size.height() / 2), size);
    }
    input.keepSelectionLine = modifiers.testFlag(Qt::ShiftModifier);
    if (VTSelection *selection = m_host.selection())
        input.selectionBounds = DropLanding::geometricBounds(selection->selectedGraphics());
    return DropLanding::offset(graphics, model, input);
}

// Works on its own copies of the dragged graphics, which serve only to show the outline. The drop
// reads the data again through ClipboardReader.
void CanvasDropHandler::updateLanding(const QDragMoveEvent &drag, bool entering)
{
    VTModel *model = m_host.graphModel();
    const QMimeData &data = *drag.mimeData();
    if (!model || DropDecision::payload(data) != DropDecision::Payload::Graphics) {
        clearLanding();
        return;
    }
    // The graphics are read and drawn once when the drag enters and kept for later moves. They are
    // read again after clearLanding() has emptied the list, as when the pointer crossed a place
    // that refuses the drop.
    if (entering || m_dragged.empty()) {
        m_dragged = PasteboardHelper().pasteboardGraphics(data, model);
        m_preview = TavloView::dragImageWithGraphics(m_dragged, m_host.pixelsPerPoint(), model);
    }
    if (m_dragged.empty()) {
        clearLanding();
        return;
    }
    // The preview must be made before this call, since landing() takes the picture's size from
    // m_preview when the drag has no picture of its own to offer.
    const DropLanding::Result result = landing(m_dragged, drag.position(), drag.modifiers(), drag.source());
    m_host.showDropGuides(result.guides, result.measuring);
    const QRectF landing = DropLanding::outlineBounds(m_dragged).translated(result.offset);
    // The guides are renewed on each move, but the outline is sent to the host only when its place
    // or size changes.
    if (landing == m_landing)
        return;
    m_landing = landing;
    m_host.setDropOutline(m_landing, m_preview);
}

// Runs on each refused move as well as at the end of a drag, so it stops early when no outline is
// up and spares the host a needless update. Emptying m_dragged also makes updateLanding() read the
// data anew next time.
void CanvasDropHandler::clearLanding()
{
    m_dragged.clear();
    m_host.showDropGuides({}, false);
    if (m_landing.isNull())
        return;
    m_landing = QRectF();
    m_preview = QImage();
    m_host.setDropOutline(m_landing, m_preview);
}

// Places what was read by the top left corner of its common bounds. For content of 100 by 50
// dropped at (200, 100), the corner goes to (150, 75) when centred and to (200, 100) when not.
bool CanvasDropHandler::dropNewGraphics(const QMimeData &data, const QPointF &point, bool centred,
                                        const ClipboardReader::Options &options, bool snapCorner)
{
    return placeRead(
        data, point,
        [&](const GraphicList &graphics) {
            const QRectF bounds = DropLanding::geometricBounds(graphics);
            QPointF corner = centred ? point - QPointF(bounds.width() / 2, bounds.height() / 2) : point;
            // It is the corner that is adjusted, after any centring, so centred content may end up
            // with its middle slightly off the drop point.
            if (snapCorner)
                corner = CanvasSizing::nearestInterestingPoint(m_host.graphModel(), corner, m_host.devicePixelsPerPoint(), true);
            return corner - bounds.topLeft();
        },
        options);
}

// The fifth argument selects the placeRead overload whose function moves the graphics itself
// instead of answering an offset.
bool CanvasDropHandler::dropText(const QMimeData &data, const QPointF &point)
{
    // The text's graphic is centred on the drop point. Several graphics (the shapes of an SVG
    // document dropped as text) are centred together, keeping their places to one another:
    // each centred on the point, a drawing would land as a pile.
    return placeRead(
        data, point,
        [&](const GraphicList &graphics) {
            // Worked out once, before anything moves. If the common centre is (50, 50) and the
            // drop is at (200, 100), each graphic moves by (150, 50).
            const QPointF offset = point - DropLanding::geometricBounds(graphics).center();
            for (const GraphicPtr &graphic : graphics)
                graphic->moveBy(offset);
        },
        {}, OpenGroupPlacement::Instances::Refuse);
}

// Turns an offset into a positioning function for the overload below. The offset is asked for
// once, from the unmoved graphics, and applied to all of them, so their layout is kept.
bool CanvasDropHandler::placeRead(const QMimeData &data, const QPointF &point,
                                  const std::function<QPointF(const GraphicList &)> &offsetFor,
                                  const ClipboardReader::Options &options)
{
    return placeRead(
        data, point,
        [&](const GraphicList &graphics) {
            const QPointF offset = offsetFor(graphics);
            for (const GraphicPtr &graphic : graphics)
                graphic->moveBy(offset);
        },
        options, OpenGroupPlacement::Instances::PassOn);
}

// The common path for new content: read the data, position the graphics, place them at the drop
// point, then select them. Answers false when nothing could be read, in which case position is not
// called and the selection stays as it was. The host must have a model.
bool CanvasDropHandler::placeRead(const QMimeData &data, const QPointF &point,
                                  const std::function<void(const GraphicList &)> &position,
                                  const ClipboardReader::Options &options, OpenGroupPlacement::Instances instances)
{
    VTModel &model = *m_host.graphModel();
    ClipboardReader reader(model);
    const ClipboardReader::Result result = reader.read(data, options);
    if (result.graphics.empty()) {
        // A refusal is shown only when no graphics came out of the data. If some did, they are
        // placed without a message.
        if (!result.refusal.isEmpty())
            m_host.showMessage(result.refusal);
        return false;
    }
    // These moves are kept out of undo because the graphics are new: they have no earlier place in
    // the document that undo should return them to.
    VFWithoutUndo(model.undoManager(), [&] { position(result.graphics); });
    OpenGroupPlacement::place(m_host, result.graphics, &point, result.closesOpenGroupOutOfSight(), instances);
    // Besides showing the user what arrived, this is how drop() gets hold of the new graphics when
    // it joins them to the earlier selection.
    if (VTSelection *selection = m_host.selection())
        selection->clearAndSelectGraphics(result.graphics);
    return true;
}

// Draws a line for each pair of an earlier and a dropped magnetic graphic, so two earlier shapes
// and three dropped ones give six lines. Shift turns the lines round, but only without Alt, where
// the lines run from the parents.
void CanvasDropHandler::joinToEarlierSelection(const GraphicList &earlier, const GraphicList &dropped,
                                               Qt::KeyboardModifiers modifiers)
{
    const auto magnetic = [](const GraphicPtr &graphic) { return dynamic_cast<const VTMagneticGraphic *>(graphic.get()) != nullptr; };
    // With Alt the dropped shape becomes a sibling: it is joined from the earlier shapes' parents.
    GraphicList parents;
    if (modifiers.testFlag(Qt::AltModifier)) {
        for (const GraphicPtr &shape : earlier) {
            if (!magnetic(shape))
                continue;
            for (const GraphicPtr &connected : shape->connectedLinelikeGraphics()) {
                const auto *line = dynamic_cast<const LineGraphic *>(connected.get());
                // A parent is the tail of a line whose head is the earlier shape. For a line from
                // A to B, B yields A as its parent, while A gets nothing from that line.
                const GraphicPtr parent = line && line->headGraphic() == shape ? line->tailGraphic() : nullptr;
                // Two earlier siblings share a parent. Listing it once gives each dropped shape
                // one line from it instead of two.
                if (parent && magnetic(parent) && std::find(parents.begin(), parents.end(), parent) == parents.end())
                    parents.push_back(parent);
            }
        }
    }
    const bool reversed = modifiers.testFlag(Qt::ShiftModifier);
    for (const GraphicPtr &graphic : dropped) {
        if (!magnetic(graphic))
            continue;
        // Earlier shapes without a parent leave the list empty, and then Alt draws no lines at
        // all.
        if (modifiers.testFlag(Qt::AltModifier)) {
            for (const GraphicPtr &parent : parents)
                join(parent, graphic);
            continue;
        }
        for (const GraphicPtr &shape : earlier)
            if (magnetic(shape))
                reversed ? join(graphic, shape) : join(shape, graphic);
    }
}

void CanvasDropHandler::join(const GraphicPtr &tail, const GraphicPtr &head)
{
    DirectionalCommands::addLineBetween(tail, head);
}

// The order of the tests settles overlaps: where text runs over the outline, the text wins over
// the stroke. Used for the highlight during the drag and for the drop, so both name the same part.
CanvasDropHandler::ColorPart CanvasDropHandler::colorPartAt(const Graphic &graphic, const QPointF &point) const
{
    // Over the graphic's text its text colour, within a few window units of its outline the
    // stroke, elsewhere the fill.
    if (const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
        solid && !solid->textArea()->isEmpty() && solid->textDrawingBounds().contains(point))
        return ColorPart::Text;
    QPainterPathStroker edge;
    // The stroker spreads its width evenly over both sides of the path, so the reach is doubled.
    // Dividing by the scale keeps the band equally wide on screen at any zoom: a reach of 4 at 2
    // pixels per point would make a width of 4, which is 2 canvas units on each side.
    edge.setWidth(2 * ColorEdgeReach / std::max(m_host.pixelsPerPoint(), 1e-6));
    if (edge.createStroke(graphic.outlinePath()).contains(point))
        return ColorPart::Stroke;
    return ColorPart::Fill;
}

// The part is chosen once, from the graphic under the pointer, and then applied to all receivers,
// whatever part of them would lie under a pointer.
bool CanvasDropHandler::dropColor(const QMimeData &data, ColorPart part)
{
    const GraphicList graphics = receivers();
    // Our own drags carry the whole colour (CMYK, grey); others a plain RGB one.
    std::optional<VTColor> color = ColorDrag::color(data);
    // While the colour panel hides opacity the user cannot see or undo it: the colour lands opaque.
    if (color && !SharedColorPanel::shared().showsAlpha())
        color = color->colorWithAlphaComponent(1.0);
    if (graphics.empty() || !color)
        return false;
    // Text takes this QColor, while stroke and fill below are given the VTColor itself.
    const QColor qcolor = color->toQColor();
    bool changed = false;
    for (const GraphicPtr &graphic : graphics) {
        if (part == ColorPart::Text) {
            if (!dynamic_cast<SolidGraphic *>(graphic.get()))
                continue; // only solid graphics hold text
            TextCommands::changeTextColor(*graphic, qcolor);
        } else if (part == ColorPart::Stroke) {
            // Drawing is switched on together with the colour, here and for the fill. Otherwise a
            // colour dropped on a graphic whose stroke or fill is turned off would not show.
            if (const auto stroke = graphic->strokeStyle())
                graphic->setStrokeStyle(stroke->styleWithDraws(true)->styleWithColor(*color));
        } else if (const auto fill = graphic->fillStyle()) {
            graphic->setFillStyle(fill->styleWithDraws(true)->styleWithColor(*color));
        }
        changed = true;
    }
    return changed;
}

bool CanvasDropHandler::dropFileLink(const QUrl &file)
{
    const GraphicList graphics = receivers();
    if (graphics.empty())
        return false;
    const VTModel &model = *m_host.graphModel();
    const GraphDocument *document = model.portfolio() ? model.portfolio()->document() : nullptr;
    // A document that has not been saved has no file path, and the reference is then made with an
    // empty document URL.
    const QUrl documentURL = document && !document->fileURL().isEmpty() ? QUrl::fromLocalFile(document->fileURL()) : QUrl();
    Error error;
    const VTFileReference reference = VTFileReference::withURL(file, &error, documentURL);
    // Failure is judged by the null reference, not by the error, which may come without a
    // description; the general message covers that case.
    if (reference.isNull()) {
        m_host.showMessage(error.localizedDescription().isEmpty() ? tr("The file could not be linked.")
                                                                  : error.localizedDescription());
        return false;
    }
    // One constant Link object is shared by all the receivers.
    const auto link = std::make_shared<const Link>(Link::withFileReference(reference));
    for (const GraphicPtr &graphic : graphics)
        graphic->setLink(link);
    return true;
}

// The pointer does not own the graphic and is good only while m_target holds it. drop() uses null
// to mean that a picture becomes a new graphic instead.
SolidGraphic *CanvasDropHandler::imageTarget() const
{
    auto *solid = dynamic_cast<SolidGraphic *>(m_target.get());
    return solid && !solid->isLocked() ? solid : nullptr;
}

// Call this only after imageTarget() has found a graphic, since m_target is used without a check.
bool CanvasDropHandler::dropImageOntoTarget(const QMimeData &data, const ClipboardReader::Options &options,
                                             bool toSelection)
{
    // The picture is read as for a new graphic, which gives its image to the target (and, for
    // a picture file, to the selection when the target is part of it) and goes again.
    VTModel &model = *m_host.graphModel();
    ClipboardReader reader(model);
    const ClipboardReader::Result result = reader.read(data, options);
    if (!result.refusal.isEmpty() && result.graphics.empty())
        m_host.showMessage(result.refusal);
    // Only a result of exactly one solid graphic can give its image. Anything else ends with no
    // image and changes nothing.
    const auto *made = result.graphics.size() == 1 ? dynamic_cast<const SolidGraphic *>(result.graphics.front().get()) : nullptr;
    // The image is taken before the graphic that carries it is removed. The removal comes before
    // the test for a missing image, so the temporary graphics go in that case too.
    const ImageReferencePtr image = made ? made->image() : nullptr;
    model.removeGraphics(result.graphics);
    if (!image)
        return false;
    const VTSelection *selection = m_host.selection();
    GraphicList receiving = {m_target};
    if (toSelection && selection && selection->graphicIsSelected(m_target.get()))
        receiving = selection->selectedGraphics();
    bool changed = false;
    for (const GraphicPtr &graphic : receiving) {
        auto *solid = dynamic_cast<SolidGraphic *>(graphic.get());
        if (!solid || solid->isLocked())
            continue;
        const ImageReferencePtr before = solid->image();
        solid->setImageReference(image);
        // The old image is offered for removal only after the graphic has the new one, as until
        // then the graphic itself still uses it. Dropping the picture a graphic already has must
        // not remove it, hence the comparison.
        if (before && before != image && model.portfolio())
            model.portfolio()->removeImageReferenceIfUnused(before);
        changed = true;
    }
    return changed;
}

bool CanvasDropHandler::dropStyle(const QMimeData &data)
{
    if (!m_target)
        return false;
    Error error;
    const Plist style = PlistIO::read(data.data(VTStyleMatrix::GraphicStyleType), &error);
    if (!style.isDictionary()) {
        // Data that reads as something other than a style changes nothing, silently.
        if (!error.isNull()) {
            qWarning("Style drag error %s", qPrintable(error.localizedDescription()));
            m_host.showMessage(error.localizedDescription());
        }
        return false;
    }
    // Dropped on the selection, the style goes to every selected graphic that is not locked, as
    // a colour does and as Paste Style does: a lock keeps a graphic's look as well as its place.
    // A table's style dropped on one of its cells styles the whole table.
    const VTSelection *selection = m_host.selection();
    const bool onSelection = selection && selection->graphicIsSelected(m_target.get());
    GraphicList styled = receivers();
    // The table replaces the list of receivers, so its style goes to the table alone and not to
    // the cell as well. A graphic outside any group fails the cast on its group, which keeps the
    // lock test after it from using a null pointer.
    if (!onSelection && style.toDictionary().contains(u"TableStyle")
        && !dynamic_cast<TableGroup *>(m_target.get()) && dynamic_cast<TableGroup *>(m_target->group())
        && !m_target->group()->isLocked())
        styled = {m_target->group()->shared_from_this()};
    bool changed = false;
    for (const GraphicPtr &graphic : styled) {
        // Receivers that cannot take the style are passed over. If that is true of them all, the
        // drop counts as no change and gets no undo name.
        if (!graphic->canApplyStyle(style.toDictionary()))
            continue;
        graphic->applyStyle(style.toDictionary());
        changed = true;
    }
    return changed;
}

// Uses the first address when the drag carries several. With no graphic to take the link, also
// when the one under the pointer is locked, a text graphic is made at the drop point to carry it.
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
        // The address's title when the drag gives one, else the address itself.
        const QString title = DropDecision::linkTitle(data);
        // The reader makes this graphic directly, without placeRead, so it has to be selected
        // here.
        graphics = {reader.textGraphicAt(title.isEmpty() ? urls.first().toString() : title, point)};
        if (VTSelection *selection = m_host.selection())
            selection->clearAndSelectGraphics(graphics);
    }
    for (const GraphicPtr &graphic : graphics)
        graphic->setLink(link);
    return !graphics.empty();
}
