/*
 * Moves the selection to a neighbouring shape, or copies the selected graphics to one side and
 * ties the copies to their originals with lines when asked. The search walks the model's graphics
 * and measures from centre to centre, while a copy is made through PasteboardHelper, shifted
 * against its original and, where needed, moved to the original's layer. Typing held by the host
 * ends before the selection changes and is then taken up in the graphic found or copied. Copying
 * and the new selection share one undo group.
 */
#include "DirectionalCommands.h"

#include "EditingHost.h"

#include "Canvas/TypableTexts.h"

#include <TavloUI/Pasteboard/PasteboardHelper.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/PrototypeManager.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <algorithm>
#include <cmath>

GraphicPtr DirectionalCommands::graphicInDirection(unsigned direction) const
{
    VTModel *model = m_host.graphModel();
    VTSelection *selection = m_host.selection();
    if (!model || !selection)
        return nullptr;
    const GraphicList selected = selection->selectedGraphics();
    const GraphicPtr reference = selected.empty() ? m_host.editingGraphic() : selected.back();
    if (!reference)
        return nullptr;
    const QPointF from = reference->geometricBounds().center();
    // Nothing farther away than the diagonal of the canvas the view lays out is found.
    const QSizeF size = m_host.canvasSize();
    // Kept squared, like the distances compared with it, so no roots are needed: a canvas of 300
    // by 400 gives 250000, a reach of 500. Each hit then lowers the limit to its own distance.
    double best = size.width() * size.width() + size.height() * size.height();
    GraphicPtr found;
    for (const GraphicPtr &candidate : model->graphics()) {
        if (!dynamic_cast<SolidGraphic *>(candidate.get()) || candidate == reference)
            continue;
        // A graphic without a layer is passed over too, and testing for that first keeps the layer
        // call off a null pointer.
        if (!candidate->layer() || !candidate->layer()->isVisibleAndUnlocked() || candidate->isLocked()
            || !candidate->isVisible())
            continue;
        const QPointF to = candidate->geometricBounds().center();
        const double dx = from.x() - to.x();
        const double dy = from.y() - to.y();
        bool qualifies = false;
        // Each direction covers a quarter of the plane, bounded by the diagonals. From (100, 100)
        // a centre at (200, 150) gives dx -100 and dy -50, so it lies to the right; one at (200,
        // 200) lies exactly on a diagonal and qualifies for no direction.
        switch (direction) {
        case Left:
            qualifies = dx > 0 && dx > std::abs(dy);
            break;
        case Up:
            qualifies = dy > 0 && dy > std::abs(dx);
            break;
        case Right:
            qualifies = dx < 0 && -dx > std::abs(dy);
            break;
        case Down:
            qualifies = dy < 0 && -dy > std::abs(dx);
            break;
        default:
            break;
        }
        const double distance = dx * dx + dy * dy;
        if (qualifies && distance <= best) {
            best = distance;
            found = candidate;
        }
    }
    return found;
}

void DirectionalCommands::selectGraphicInDirection(unsigned direction)
{
    // Nothing while the canvas is presented.
    if (m_host.isPresenting())
        return;
    const GraphicPtr found = graphicInDirection(direction);
    if (!found) {
        m_host.beep();
        return;
    }
    // Noted before the editing ends, because it decides below whether typing goes on in the found
    // graphic. The selection needs no null test here: graphicInDirection() finds nothing without
    // one.
    const bool typing = m_host.editingGraphic() != nullptr;
    if (typing)
        m_host.endTextEditing();
    m_host.selection()->clearAndSelectGraphic(found);
    if (!typing || !m_host.editText(found))
        m_host.scrollSelectionToVisible();
}

GraphicPtr DirectionalCommands::addLineBetween(const GraphicPtr &tail, const GraphicPtr &head)
{
    // Either end may be null or off any canvas. When neither gives a model, no line is made and
    // the answer is null.
    VTModel *model = tail && tail->model() ? tail->model() : head ? head->model() : nullptr;
    return model ? model->addNewLineFromTail(tail, head, model->prototypeManager().linePrototype()) : nullptr;
}

void DirectionalCommands::offsetGraphic(Graphic &graphic, const Graphic &reference, unsigned direction,
                                        double rowSpacing, double columnSpacing)
{
    // This first lays the two top left corners on each other; the switch then steps by the
    // reference's size plus the gap. With a reference at (100, 50), 80 wide, and a row spacing of
    // 20, going right puts the graphic at (200, 50), 20 past the edge at 180. Left and up also
    // step by the reference's size, so the gap is exact there for a graphic of equal size. An
    // unknown direction leaves the corners together.
    QPointF delta = reference.frame().topLeft() - graphic.frame().topLeft();
    const QRectF bounds = reference.geometricBounds();
    switch (direction) {
    case Left:
        delta.rx() -= bounds.width() + rowSpacing;
        break;
    case Right:
        delta.rx() += bounds.width() + rowSpacing;
        break;
    case Up:
        delta.ry() -= bounds.height() + columnSpacing;
        break;
    case Down:
        delta.ry() += bounds.height() + columnSpacing;
        break;
    default:
        break;
    }
    graphic.moveBy(delta);
}

// A null graphic fails all three casts and answers false, which addGraphicInDirection() relies on
// for a null original.
bool DirectionalCommands::canCopy(const Graphic *graphic)
{
    return dynamic_cast<const SolidGraphic *>(graphic) || dynamic_cast<const Group *>(graphic)
           || dynamic_cast<const LineGraphic *>(graphic);
}

GraphicPtr DirectionalCommands::addGraphicInDirection(unsigned direction, const GraphicPtr &old, bool connected)
{
    VTModel *model = m_host.graphModel();
    if (!model || !canCopy(old.get()))
        return nullptr;
    PasteboardHelper helper;
    if (!helper.copyGraphics({old}, model) || helper.graphics().empty())
        return nullptr;
    const GraphicPtr copy = helper.graphics().front();
    copy->setNotes(AttributedString());
    offsetGraphic(*copy, *old, direction, model->spaceBetweenObjectsInRow(), model->spaceBetweenObjectsInColumn());
    // Beside a graphic of a shared layer the copy joins that layer.
    const auto *shared = dynamic_cast<const VTLayerClone *>(model->activeLayer());
    VTLayer *home = old->layer();
    const bool elsewhere = old->model() && old->model() != model;
    // Two cases move the copy: its original belongs to another model, or the active layer stands
    // for a master layer other than the original's. With an ordinary active layer in the same
    // model the copy stays where the helper put it.
    if (home && home->model() && copy->layer() != home
        && (elsewhere || (shared && shared->masterLayer().get() != home))) {
        // The copy leaves the model that holds it before it joins the other layer, so that it is
        // not listed in two places.
        if (VTModel *holder = copy->layer() ? copy->layer()->model() : nullptr)
            holder->removeGraphics({copy});
        home->model()->addGraphic(copy, home);
    }
    // Joined last, when the copy already has its final position and layer.
    if (connected)
        addLineBetween(old, copy);
    return copy;
}

// Matches by position: the third text of the original leads to the third text of the copy, so both
// lists must come in the same order. A copy with fewer texts gives null.
GraphicPtr DirectionalCommands::textAtTheSamePlace(const GraphicPtr &old, const GraphicPtr &copy, const GraphicPtr &text)
{
    const GraphicList before = typableTextsOf(old);
    const auto found = std::find(before.begin(), before.end(), text);
    if (found == before.end())
        return nullptr;
    const GraphicList after = typableTextsOf(copy);
    const auto index = size_t(found - before.begin());
    return index < after.size() ? after[index] : nullptr;
}

GraphicList DirectionalCommands::addGraphicsInDirection(unsigned direction, bool connected)
{
    VTModel *model = m_host.graphModel();
    VTSelection *selection = m_host.selection();
    if (!model || !selection || m_host.isReadOnly())
        return {};
    GraphicList copies;
    // The copy of the graphic being typed in takes over the typing, in its text at the same
    // place (the same cell of a table); typed text is kept first, so that the copy has it too.
    const GraphicPtr typedIn = m_host.editingGraphic();
    if (typedIn)
        m_host.endTextEditing();
    UndoManager *undo = model->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    GraphicPtr typingGoesTo;
    for (const GraphicPtr &old : selection->orderedSelectedGraphics())
        if (GraphicPtr copy = addGraphicInDirection(direction, old, connected)) {
            copies.push_back(copy);
            // The first copy with a matching text wins; later copies leave it alone.
            if (typedIn && !typingGoesTo)
                typingGoesTo = textAtTheSamePlace(old, copy, typedIn);
        }
    // Inside the step, so that redo brings this selection back.
    if (!copies.empty())
        selection->clearAndSelectGraphics(copies);
    // Closed before the empty case returns, so that every group begun is also ended.
    if (undo) {
        undo->setActionName(connected ? UndoStrings::tr("Add Connected Shape") : UndoStrings::tr("Add Shape"));
        undo->endUndoGrouping();
    }
    if (copies.empty()) {
        m_host.beep();
        return {};
    }
    // Without earlier typing, a single copy starts it in its first text. Several copies, or one
    // without texts, are only scrolled into view.
    if (!typingGoesTo && !typedIn && copies.size() == 1) {
        const GraphicList texts = typableTextsOf(copies.front());
        if (!texts.empty())
            typingGoesTo = texts.front();
    }
    if (!typingGoesTo || !m_host.editText(typingGoesTo))
        m_host.scrollSelectionToVisible();
    return copies;
}
