// A canvas view whose window is focused on some graphics (the reference-graphics editor shows
// one master that way): its canvas is as large as those graphics, centred in the visible area
// when they are smaller, with its origin following them; a rubber band finds the members of a
// focused group, and deselecting all or clicking on empty canvas leave the focus selected
// rather than nothing. New graphics go into the focused group, opened first;
// while a table is the open group nothing is created.

#include "Canvas/GraphicView.h"

#include "ZoomScrollView.h"

#include "Editing/OpenGroupPlacement.h"
#include "Editing/WindowEditingHost.h"
#include "Window/TavloWindowController.h"

#include <TavloUI/DrawingViews/TavloViewModelInterface.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>

#include <cmath>

void GraphicView::followFocus()
{
    // The canvas is sized anew whenever the window's focus changes.
    const auto windowModel = std::dynamic_pointer_cast<TavloViewModel>(viewModel());
    if (windowModel.get() == m_focusViewModel)
        return;
    m_focusViewModel = windowModel.get();
    m_focusToken = windowModel ? windowModel->observeFocusedGraphics([this](const std::optional<GraphicList> &) {
        checkCanvasSize();
    })
                               : NotificationToken();
}

GraphicList GraphicView::focusedGraphics() const
{
    const auto model = viewModel();
    return model ? model->focusedGraphics() : GraphicList();
}

bool GraphicView::fitCanvasToFocus()
{
    const GraphicList focus = focusedGraphics();
    ZoomScrollView *scroll = zoomScrollView();
    if (focus.empty() || !scroll)
        return false;
    QRectF content;
    for (const GraphicPtr &graphic : focus)
        if (graphic)
            content = content.isNull() ? graphic->geometricBounds() : content.united(graphic->geometricBounds());
    const double ppp = pixelsPerPoint() > 0 ? pixelsPerPoint() : 1.0;
    const QSizeF available = scroll->contentSizeWithoutRulers() / ppp;
    // Smaller graphics sit in the middle of the visible area.
    QPointF origin = content.topLeft();
    if (content.width() < available.width())
        origin.rx() -= std::floor((available.width() - content.width()) * 0.5);
    if (content.height() < available.height())
        origin.ry() -= std::floor((available.height() - content.height()) * 0.5);
    const QSizeF size(std::max(available.width(), content.width()), std::max(available.height(), content.height()));
    const QSize frame(pixelExtent(size.width(), ppp), pixelExtent(size.height(), ppp));
    if (frame != this->size())
        resize(frame);
    setDocumentOrigin(origin);
    scroll->updateRulers();
    setCanvasSize(size);
    return true;
}

GraphicList GraphicView::graphicsIntersectingRect(const QRectF &rect, unsigned options)
{
    const GraphicList focus = focusedGraphics();
    if (focus.empty())
        return TavloView::graphicsIntersectingRect(rect, options);
    // The members of the focused groups, each on its own; other focused graphics give nothing.
    GraphicList found;
    for (const GraphicPtr &graphic : focus)
        if (const auto *group = dynamic_cast<const Group *>(graphic.get()))
            for (const GraphicPtr &member : group->graphics())
                if (member->isVisible() && member->intersectsRect(rect))
                    found.push_back(member);
    return found;
}

bool GraphicView::selectFocusInsteadOfNothing()
{
    const GraphicList focus = focusedGraphics();
    VTSelection *sel = selection();
    if (focus.empty() || !sel)
        return false;
    sel->selectGraphics(focus);
    return true;
}

void GraphicView::selectFocusIfNothingSelected()
{
    if (const VTSelection *sel = selection(); sel && sel->count() == 0)
        selectFocusInsteadOfNothing();
}

bool GraphicView::prepareToCreateGraphic()
{
    TavloWindowController *window = focusedGraphics().empty() ? nullptr : windowController();
    if (!window)
        return focusedGraphics().empty();
    WindowEditingHost(*window).prepareToAddGraphics();
    return !dynamic_cast<const TableGroup *>(innermostOpenGroup());
}

void GraphicView::placeCreatedGraphic(const GraphicPtr &graphic, const QPointF &pressPoint)
{
    // Into the open group, else the edited symbol; never into a table's cells.
    const Group *open = innermostOpenGroup();
    if (!graphic || (focusedGraphics().empty() && (!open || dynamic_cast<const TableGroup *>(open))))
        return;
    TavloWindowController *window = windowController();
    if (!window)
        return;
    // A focused window's group takes whatever is drawn in it, wherever.
    WindowEditingHost host(*window);
    OpenGroupPlacement::place(host, {graphic}, focusedGraphics().empty() ? &pressPoint : nullptr);
}
