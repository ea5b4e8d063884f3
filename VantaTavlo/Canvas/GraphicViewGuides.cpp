// Which selected graphics a move takes along, and which graphics smart guides are taken from.

#include "GraphicView.h"

#include "GuideDragHooks.h"
#include "Rulers/VTRulerView.h"
#include "ScrollView/CanvasSizing.h"
#include "ScrollView/ZoomScrollView.h"

#include <TavloUI/DrawingViews/TavloViewModelInterface.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Scale/VTScale.h>

#include <QtGui/QCursor>
#include <QtWidgets/QToolTip>

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <Vanta/VFPreference.h>

namespace {

// Works out what moves with the selection and what smart guides may align to, and supplies the
// feedback for dragging a manual guide. A selected graphic on an artboard layer stands for its
// contents too: movableGraphics() can add them, and applicableGraphicsForGuides() can leave them
// out. guideDragHooks() builds the callbacks for a GuideGesture, which report through
// showMouseTip() and hideMouseTip() and move a marker in the ruler. The hooks hold the view by
// reference, so they must not run after it is gone.
bool liesOnArtboard(const Graphic &graphic)
{
    return graphic.layer() && graphic.layer()->isArtboardLayer();
}

} // namespace

// Follows the order of the selection, with an artboard's contents placed just before the artboard.
// A graphic that is locked, has a locked ancestor or has locked geometry is passed over, and such
// an artboard brings no contents. With artboardContents set, a selection of A and an artboard B
// that holds A and C gives A, C, B.
GraphicList GraphicView::movableGraphics(bool artboardContents, bool *broughtContents) const
{
    GraphicList result;
    const VTModel *model = graphModel();
    // The selection lists each graphic once: what is listed is looked up only once an
    // artboard's contents come in.
    std::optional<std::unordered_set<const Graphic *>> listed;
    const auto append = [&](const GraphicPtr &g) {
        if (!listed || listed->insert(g.get()).second)
            result.push_back(g);
    };
    // A line label moves only alone: a second label stops every label from moving.
    GraphicPtr onlyLabel;
    bool labelsStopped = false;
    for (const GraphicPtr &g : selectedGraphics()) {
        if (g->isLineLabel()) {
            if (labelsStopped)
                continue;
            if (onlyLabel) {
                std::erase(result, onlyLabel);
                // Once the set exists it has to match the result, or append() would take the
                // removed label for one still listed.
                if (listed)
                    listed->erase(onlyLabel.get());
                onlyLabel.reset();
                labelsStopped = true;
                continue;
            }
            // Noted before the lock tests, so a locked label also counts as the first, and a
            // second label then stops both.
            onlyLabel = g;
        }
        if (g->isLocked() || g->ancestorIsLocked() || g->geometryLocked())
            continue;
        if (artboardContents && model && liesOnArtboard(*g)) {
            if (!listed) {
                listed.emplace();
                // Starts the set from what is already in the result, so a graphic selected before
                // its artboard is not added again with the contents.
                for (const GraphicPtr &before : result)
                    listed->insert(before.get());
            }
            for (const GraphicPtr &inside : model->graphicsInArtboard(*g, false))
                append(inside);
        }
        append(g);
    }
    // Can be judged only after the loop, since graphics that come later in the selection also make
    // the label give way.
    if (onlyLabel && result.size() > 1)
        std::erase(result, onlyLabel);
    // True once a movable artboard was met, even if it turned out to be empty.
    if (broughtContents)
        *broughtContents = listed.has_value();
    return result;
}

// Candidates are the view model's focused graphics or, if there are none, those in the visible
// rect. Without includingSelection, whatever moves along with the selection is then removed: a
// guide taken from it would follow the drag instead of staying put.
GraphicList GraphicView::applicableGraphicsForGuides(bool includingSelection, bool includingGroup) const
{
    VTModel *model = graphModel();
    if (!model)
        return {};
    const auto shared = viewModel();
    GraphicList list = shared ? shared->focusedGraphics() : GraphicList();
    if (list.empty())
        list = model->graphicsInRect(visibleDocumentRect());
    const GraphicList selected = selectedGraphics();
    if (includingGroup && !selected.empty()) {
        // The first selected graphic alone decides the group. The group's members include that
        // graphic itself, which the exclusion below removes again unless includingSelection is
        // set.
        const Group *group = selected.front()->group();
        if (group && !dynamic_cast<const TableGroup *>(group))
            list.insert(list.end(), group->graphics().begin(), group->graphics().end());
    }
    std::unordered_set<const Graphic *> excluded;
    if (!includingSelection) {
        for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
            const Graphic &g = **it;
            excluded.insert(&g);
            // Connections change as the graphic they are attached to moves, so neither they nor
            // the labels on connected lines give a fixed reference.
            for (const GraphicPtr &connection : g.connections()) {
                if (const auto *line = dynamic_cast<const LineGraphic *>(connection.get())) {
                    for (const GraphicPtr &label : line->labels())
                        excluded.insert(label.get());
                }
                excluded.insert(connection.get());
            }
            if (const auto *line = dynamic_cast<const LineGraphic *>(&g)) {
                for (const GraphicPtr &label : line->labels())
                    excluded.insert(label.get());
            }
            if (liesOnArtboard(g)) {
                for (const GraphicPtr &inside : model->graphicsInArtboard(g, false))
                    excluded.insert(inside.get());
            }
        }
    }
    std::erase_if(list, [&](const GraphicPtr &g) { return !g->canBeInvolvedInGuides() || excluded.count(g.get()) > 0; });
    return list;
}

void GraphicView::showMouseTip(std::optional<double> x, std::optional<double> y, bool editingX, bool editingY)
{
    // "Display position and size tags during object manipulation" on the general page.
    if (!VFPreference::preferenceForKey(QStringLiteral("VADisplayMouseTips"), true)->boolValue())
        return;
    VTModel *model = graphModel();
    const auto scale = model ? model->displayScale() : nullptr;
    if (!scale)
        return;
    // The size of one screen pixel in points, for example 0.5 at 2 pixels per point. The lower
    // bound of 1e-6 prevents a division by zero.
    const double smallest = 1.0 / std::max(pixelsPerPoint(), 1e-6);
    QStringList lines;
    if (x)
        lines << tr("x: %1").arg(scale->unitStringForValue(*x, smallest, editingX));
    if (y)
        lines << tr("y: %1").arg(scale->unitStringForValue(*y, smallest, editingY));
    m_mouseTip = lines.join(QLatin1Char('\n'));
    QToolTip::showText(QCursor::pos() + QPoint(12, 12), m_mouseTip, this);
}

void GraphicView::hideMouseTip()
{
    // An empty text means the canvas has no tip showing, so a tooltip put up by something else is
    // left alone.
    if (m_mouseTip.isEmpty())
        return;
    m_mouseTip.clear();
    QToolTip::hideText();
}

GuideGesture::Hooks guideDragHooks(GraphicView &view, const std::shared_ptr<VTManualGuide> &guide)
{
    VTModel *model = view.graphModel();
    const bool vertical = guide->isVertical();
    // Shared because placed and ended each hold their own copy of moveRulerLine, and both must
    // know where the marker last stood. -1.0 stands for no marker.
    auto rulerLine = std::make_shared<double>(-1.0);
    // The marker line in the ruler across the guide: the horizontal ruler for a vertical guide.
    const auto ruler = [&view, vertical]() -> VTRulerView * {
        ZoomScrollView *scroll = view.zoomScrollView();
        if (!scroll || !scroll->rulersVisible())
            return nullptr;
        return vertical ? scroll->horizontalRuler() : scroll->verticalRuler();
    };
    const auto moveRulerLine = [ruler, rulerLine](double to) {
        // The remembered position changes only together with the ruler, so while the rulers are
        // hidden it keeps the last place that was drawn.
        if (VTRulerView *view = ruler(); view && to != *rulerLine) {
            view->moveRulerline(*rulerLine, to);
            *rulerLine = to;
        }
    };
    GuideGesture::Hooks hooks;
    hooks.snap = [&view](const QPointF &point) {
        return CanvasSizing::nearestInterestingPoint(view.graphModel(), point, view.pixelsPerPoint());
    };
    hooks.dragStarted = [&view, guide, model] {
        VTSelection *sel = view.selection();
        if (!sel)
            return;
        // Dragging an unselected guide while others are selected makes it the selection; when no
        // guide is selected, the selection stays as it is.
        const auto &selected = sel->selectedGuides();
        if (!selected.empty() && std::find(selected.begin(), selected.end(), guide) == selected.end())
            sel->clearAndSelectGuide(guide);
        if (VTPortfolio *portfolio = model->portfolio())
            portfolio->setShowGuides(true);
    };
    hooks.placed = [&view, model, vertical, ruler, moveRulerLine](double position, bool outside, bool settled) {
        if (outside) {
            view.hideMouseTip();
            moveRulerLine(-1.0);
            return;
        }
        // The tip counts from the ruler origin: a vertical guide at 120 with the origin at x 100
        // shows the value 20. The marker below gets the position itself, which rulerCoordinateOf()
        // converts for the ruler.
        const QPointF origin = model->rulerOrigin();
        const double value = position - (vertical ? origin.x() : origin.y());
        if (vertical)
            view.showMouseTip(value, std::nullopt, settled, false);
        else
            view.showMouseTip(std::nullopt, value, false, settled);
        if (VTRulerView *view = ruler())
            moveRulerLine(view->rulerCoordinateOf(position));
    };
    // Clears the tip and the marker at the end of the drag, which may come while the guide is
    // still inside the canvas, where placed leaves both showing.
    hooks.ended = [&view, moveRulerLine] {
        view.hideMouseTip();
        moveRulerLine(-1.0);
    };
    return hooks;
}

void GraphicView::installGuideDragHooks(GuideGesture &gesture, const std::shared_ptr<VTManualGuide> &guide)
{
    gesture.setHooks(guideDragHooks(*this, guide));
}
