#include "GraphicTranslation.h"

#include "Group.h"
#include "LineGraphic.h"
#include "VirtualGroup.h"

#include <TavloShapes/Model/ReadOnlyRule.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Notify/HeldInvalidations.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <cmath>
#include <functional>
#include <optional>

namespace {

// Holds the portfolio in a state for as long as it lives.
template<void (VTPortfolio::*Set)(bool)>
class PortfolioState
{
public:
    explicit PortfolioState(VTPortfolio *portfolio) : m_portfolio(portfolio)
    {
        if (m_portfolio)
            (m_portfolio->*Set)(true);
    }
    ~PortfolioState()
    {
        if (m_portfolio)
            (m_portfolio->*Set)(false);
    }
    PortfolioState(const PortfolioState &) = delete;
    PortfolioState &operator=(const PortfolioState &) = delete;

private:
    VTPortfolio *m_portfolio;
};

// The graphics' changes go out as one notice of the portfolio when the translation is done.
using OneChangeNotice = PortfolioState<&VTPortfolio::setIsAccumulatingGraphicChanges>;
// The changes made meanwhile count as translations in the portfolio's held notice.
using Translating = PortfolioState<&VTPortfolio::setIsTranslatingGraphics>;

// Whether a glued end is where the move took it, but for what rounding adds to an end that
// followed its moved target.
bool stayedMoved(const QPointF &glued, const QPointF &moved)
{
    constexpr double tolerance = 1e-6;
    return std::abs(glued.x() - moved.x()) <= tolerance && std::abs(glued.y() - moved.y()) <= tolerance;
}

VTPortfolio *portfolioOf(const GraphicList &graphics)
{
    return graphics.empty() || !graphics.front() ? nullptr : graphics.front()->portfolio();
}

// The kinds are told by their own answers first: a failing cast of each of thousands of
// shapes costs more than the move itself.
bool movesMembers(const Graphic &graphic)
{
    return graphic.asGroup() || (graphic.isVirtual() && dynamic_cast<const VirtualGroup *>(&graphic));
}

bool isLine(const Graphic &graphic)
{
    return graphic.isConsideredALine() && dynamic_cast<const LineGraphic *>(&graphic);
}

LineGraphic &asLine(const GraphicPtr &graphic)
{
    return static_cast<LineGraphic &>(*graphic);
}

} // namespace

void GraphicTranslation::moveGraphicsBy(const GraphicList &graphics, const QPointF &delta)
{
    if (graphics.empty() || delta.isNull())
        return;
    auto shapes = std::make_shared<GraphicList>();
    auto lines = std::make_shared<GraphicList>();
    GraphicList groups;
    for (const GraphicPtr &graphic : graphics) {
        if (!graphic)
            continue;
        if (isLine(*graphic))
            lines->push_back(graphic);
        else if (movesMembers(*graphic))
            groups.push_back(graphic);
        else
            shapes->push_back(graphic);
    }
    VTPortfolio *portfolio = portfolioOf(graphics);
    const OneChangeNotice notice(portfolio);
    const HeldInvalidations held;
    std::optional<LineGraphic::DeferredEndUpdates> deferred(std::in_place);
    // A group's members may bend lines glued outside it, and a line with an end glued to what
    // stays bends: those changes are more than a translation.
    for (const GraphicPtr &group : groups)
        group->moveBy(delta);
    Placement before = placementOf(std::move(shapes), std::move(lines));
    {
        const Translating translating(portfolio);
        for (const GraphicPtr &shape : *before.shapes)
            shape->translateBoundsTo(shape->bounds().translated(delta), delta);
    }
    for (const GraphicPtr &line : *before.lines) {
        std::vector<QPointF> moved = asLine(line).points();
        for (QPointF &point : moved)
            point += delta;
        // Gluing places the ends alone.
        const QPointF first = moved.empty() ? QPointF() : moved.front();
        const QPointF last = moved.empty() ? QPointF() : moved.back();
        std::vector<QPointF> glued = asLine(line).gluedPoints(std::move(moved));
        std::optional<Translating> translating;
        if (glued.empty() || (stayedMoved(glued.front(), first) && stayedMoved(glued.back(), last)))
            translating.emplace(portfolio);
        asLine(line).placePoints(std::move(glued), delta, false);
        asLine(line).settleDeferredEnds();
    }
    registerRestoring(std::move(before));
    // The lines glued to what moved follow it now, registering their own undo.
    deferred.reset();
}

GraphicTranslation::Placement GraphicTranslation::placementOf(std::shared_ptr<const GraphicList> shapes,
                                                              std::shared_ptr<const GraphicList> lines)
{
    Placement placement;
    placement.frames.reserve(shapes->size());
    for (const GraphicPtr &shape : *shapes)
        placement.frames.push_back(shape->bounds());
    placement.pointsEnd.reserve(lines->size());
    for (const GraphicPtr &line : *lines) {
        const std::vector<QPointF> &points = asLine(line).points();
        placement.points.insert(placement.points.end(), points.begin(), points.end());
        placement.pointsEnd.push_back(placement.points.size());
    }
    placement.shapes = std::move(shapes);
    placement.lines = std::move(lines);
    return placement;
}

void GraphicTranslation::restore(const Placement &placement)
{
    Placement now = placementOf(placement.shapes, placement.lines);
    const OneChangeNotice notice(portfolioOf(placement.shapes->empty() ? *placement.lines : *placement.shapes));
    const HeldInvalidations held;
    std::optional<LineGraphic::DeferredEndUpdates> deferred(std::in_place);
    for (size_t i = 0; i < placement.shapes->size(); ++i) {
        Graphic &shape = *(*placement.shapes)[i];
        const QRectF &frame = placement.frames[i];
        const QRectF now = shape.bounds();
        if (frame.x() != now.x() || frame.y() != now.y() || frame.width() != now.width() || frame.height() != now.height())
            shape.translateBoundsTo(frame, frame.topLeft() - shape.bounds().topLeft());
    }
    size_t start = 0;
    for (size_t i = 0; i < placement.lines->size(); ++i) {
        LineGraphic &line = asLine((*placement.lines)[i]);
        std::vector<QPointF> points(placement.points.begin() + std::ptrdiff_t(start),
                                    placement.points.begin() + std::ptrdiff_t(placement.pointsEnd[i]));
        start = placement.pointsEnd[i];
        const QPointF delta = points.empty() || line.points().empty() ? QPointF() : points.front() - line.points().front();
        line.placePoints(std::move(points), delta, false);
        line.settleDeferredEnds();
    }
    registerRestoring(std::move(now));
    deferred.reset();
}

void GraphicTranslation::registerRestoring(Placement placement)
{
    const GraphicPtr &any = !placement.shapes->empty() ? placement.shapes->front()
                          : !placement.lines->empty()  ? placement.lines->front()
                                                       : nullptr;
    UndoManager *manager = any ? any->undoManager() : nullptr;
    if (!manager)
        return;
    const void *target = any->model() ? static_cast<const void *>(any->model()) : any.get();
    const VTPortfolio *document = any->portfolio();
    std::function<void()> undo = [placement = std::move(placement)] { restore(placement); };
    // A read-only document takes the move back at once, as it does every change, a live
    // preview's too (made while registration is off).
    if (ReadOnlyRule::takeBack(document, undo) || !manager->isUndoRegistrationEnabled())
        return;
    manager->registerUndo(target, std::move(undo));
    if (!manager->isUndoing() && !manager->isRedoing())
        manager->setActionName(UndoStrings::tr("Move"));
}
