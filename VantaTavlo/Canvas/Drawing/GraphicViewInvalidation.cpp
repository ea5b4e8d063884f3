// The canvas view's repaint of changed graphics, with the bookkeeping on the way (nothing
// while graphics fly to new places, the whole view while a crop is edited): a graphic
// that has left its layer (deleted, or taken away by undo) leaves the selection, open groups
// that were deleted close (the deepest survivor becomes the innermost open group), the frame
// of a multiple selection follows its members, and the overlay redraws what it shows of them.

#include "Canvas/GraphicView.h"

#include "Canvas/Overlay/OverlayView.h"
#include "GraphicInvalidation.h"
#include "MoveLayers.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTSelection.h>

#include <QtCore/QThread>

#include <algorithm>
#include <utility>

void GraphicView::invalidateGraphic(const Graphic *graphic)
{
    // Flying graphics are drawn by the overlay until they land (the set form repaints them).
    if (hasAnimatingGraphics())
        return;
    // While a crop is edited the image reaches beyond the graphic: the whole view repaints.
    if (isCropping()) {
        invalidateAll();
        if (OverlayView *overlay = overlayView())
            overlay->invalidateWithGraphic(*m_cropEditingGraphic);
        return;
    }
    if (!graphic)
        return;
    VTSelection *sel = selection();
    if (!graphic->layer()) {
        if (sel && sel->graphicIsSelected(graphic))
            sel->deselectGraphic(graphic);
        if (std::find(m_openGroups.begin(), m_openGroups.end(), graphic) != m_openGroups.end())
            setOpenGroups(GraphicInvalidation::survivingOpenGroups(m_openGroups));
    }
    if (!m_selectionFrameQueued && sel && !sel->doingSelectionChange() && sel->countUpTo(2) >= 2
        && sel->graphicIsSelected(graphic))
        invalidateSelectionFrameSoon();
    m_moveLayers->graphicMarked(graphic);
    TavloView::invalidateGraphic(graphic);
    if (OverlayView *overlay = overlayView())
        overlay->invalidateWithGraphic(*graphic);
}

void GraphicView::invalidateGraphics(const GraphicList &graphics)
{
    if (isCropping()) {
        invalidateAll();
        if (OverlayView *overlay = overlayView())
            for (const GraphicPtr &graphic : graphics)
                if (graphic)
                    overlay->invalidateWithGraphic(*graphic);
        return;
    }
    if (graphics.empty())
        return;
    if (VTSelection *sel = selection()) {
        GraphicList gone;
        for (const GraphicPtr &graphic : graphics)
            if (graphic && !graphic->layer() && sel->graphicIsSelected(graphic.get()))
                gone.push_back(graphic);
        if (!gone.empty())
            sel->deselectGraphics(gone);
        if (sel->countUpTo(2) >= 2)
            invalidateSelectionFrameSoon();
    }
    m_moveLayers->graphicsMarked(graphics);
    if (QThread::currentThread() != thread())
        return;
    OverlayView *overlay = overlayView();
    // A nudge of thousands marks the same graphics as the run's last one, moved: their area
    // and their badges are not looked for again.
    const MoveLayers::Marked marked = m_moveLayers->runMarked(graphics, [&] {
        MoveLayers::Marked found {invalidationRectForGraphics(graphics), {}};
        if (overlay)
            found.badged = overlay->graphicsShowingBadges(graphics);
        return found;
    });
    invalidateRect(marked.area);
    if (overlay)
        for (const GraphicPtr &graphic : marked.badged)
            overlay->invalidateWithGraphic(*graphic);
}

void GraphicView::invalidateSelectionFrameSoon()
{
    if (std::exchange(m_selectionFrameQueued, true))
        return;
    // Repaints are posted at a lower priority than this call, so the frame is marked before
    // the changed graphics are painted.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Marked meanwhile (invalidateSelectionFrame()), there is nothing to check.
            if (!std::exchange(m_selectionFrameQueued, false))
                return;
            // The frame is drawn from the members' bounds alone: a member that changed within
            // them (a letter typed into one) leaves it where it is, and it is not repainted.
            const SelectionKnobs::Frame frame = virtualGroupFrame();
            if (selectionFrameArea(frame) != m_knobArea || frame.rect != m_knobFrame.rect
                || frame.rotation != m_knobFrame.rotation)
                invalidateSelectionFrame();
        },
        Qt::QueuedConnection);
}

void GraphicView::invalidateRotatingGraphic(const Graphic &graphic)
{
    // A member turns inside its group's area; the square holds it at any angle.
    const Graphic &area = graphic.group() ? *graphic.group() : graphic;
    invalidateRect(GraphicInvalidation::rotatingRect(invalidationRectForGraphic(area)));
}
