/*
 * Carries out the guide commands on whatever canvas the host shows at that moment. No guide state
 * is kept here: the switches live in the model's portfolio, the guides in the model and the picked
 * guides in the selection, so each command fetches what it needs from the host again and changes
 * nothing that is missing. New guides get their place from a search over the visible area. The
 * static functions work on a model passed in, so a view can ask about snapping and hits without a
 * command object.
 */
#include "GuideCommands.h"

#include "EditingHost.h"

#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <cmath>
#include <limits>

// The switches belong to the portfolio rather than to the canvas, so models that share a portfolio
// share them too. Null when no canvas is shown, which the callers have to check.
VTPortfolio *GuideCommands::portfolio() const
{
    VTModel *model = m_host.graphModel();
    return model ? model->portfolio() : nullptr;
}

bool GuideCommands::isShowingGuides() const
{
    VTPortfolio *p = portfolio();
    return p && p->showGuides();
}

bool GuideCommands::areGuidesLocked() const
{
    VTPortfolio *p = portfolio();
    return p && p->lockGuides();
}

// Selecting an empty list is how the guide selection is emptied.
void GuideCommands::deselectGuides()
{
    if (VTSelection *selection = m_host.selection())
        selection->clearAndSelectGuides({});
}

void GuideCommands::showGuides()
{
    VTPortfolio *p = portfolio();
    if (!p)
        return;
    p->setShowGuides(!p->showGuides());
    // Read again after the switch, so this tests the new state. Guides that are hidden must not
    // stay selected, or a command such as alignGuidesToGrid would move guides the user cannot see.
    if (!p->showGuides())
        deselectGuides();
    m_host.redisplay();
}

void GuideCommands::lockGuides()
{
    VTPortfolio *p = portfolio();
    if (!p)
        return;
    p->setLockGuides(!p->lockGuides());
    // The guide selection is dropped on unlocking as well as on locking.
    deselectGuides();
    m_host.redisplay();
}

void GuideCommands::toggleSmartGuides()
{
    if (VTPortfolio *p = portfolio())
        p->setSmartGuidesEnabled(!p->smartGuidesEnabled());
}

void GuideCommands::toggleDistanceGuides()
{
    if (VTPortfolio *p = portfolio())
        p->setDistanceGuidesEnabled(!p->distanceGuidesEnabled());
}

void GuideCommands::toggleSmartAndDistanceGuides()
{
    VTPortfolio *p = portfolio();
    if (!p)
        return;
    // Both switches end up equal: when either one is on, both go off, and only when both are off
    // do they go on. Smart off with distance on therefore gives off for both.
    const bool on = p->smartGuidesEnabled() ? false : !p->distanceGuidesEnabled();
    p->setSmartGuidesEnabled(on);
    p->setDistanceGuidesEnabled(on);
}

// Takes guides of one direction, since only their position along a single axis is compared. On a
// tie the earlier guide wins because the test is strict: with guides at 10 and 20, position 15
// gives the one at 10 if it is listed first.
std::shared_ptr<VTManualGuide> GuideCommands::nearestGuide(const std::vector<std::shared_ptr<VTManualGuide>> &guides,
                                                           double position)
{
    std::shared_ptr<VTManualGuide> nearest;
    double best = std::numeric_limits<double>::infinity();
    for (const auto &guide : guides) {
        const double distance = std::abs(guide->position() - position);
        if (distance < best) {
            best = distance;
            nearest = guide;
        }
    }
    return nearest;
}

double GuideCommands::freePosition(double base, double span, const std::vector<double> &taken)
{
    // The limit is inclusive: with a guide at 401, the candidate 400 is taken.
    auto isFree = [&taken](double candidate) {
        for (double position : taken)
            if (std::abs(position - candidate) <= TakenDistance)
                return false;
        return true;
    };
    // Each pass tries the middles of `count` equal pieces of length `step`, then halves the
    // pieces. With base 0 and span 800 the passes try 400, then 200 and 600, then 100, 300, 500
    // and 700. Earlier middles are not tried twice.
    double step = span;
    qint64 count = 1;
    // The search ends once the steps are finer than a point, or after a bounded number of
    // passes: a flat area or a dense run of guides would otherwise never end it.
    for (int pass = 0; pass < MaximumPasses && step >= TakenDistance; ++pass) {
        const double half = step * 0.5;
        double candidate = base + half;
        for (qint64 i = 0; i < count; ++i, candidate += step)
            if (isFree(candidate))
                return candidate;
        count *= 2;
        step = half;
    }
    // Reached at once when the span is under one point, and otherwise when all candidates are
    // taken, so the result may coincide with an existing guide. A span of 10 allows four passes
    // (steps 10, 5, 2.5 and 1.25), 15 candidates in all.
    return base + span * 0.5;
}

std::shared_ptr<VTManualGuide> GuideCommands::newGuide(bool vertical)
{
    VTModel *model = m_host.graphModel();
    VTPortfolio *p = portfolio();
    if (!model || !p)
        return nullptr;
    const QRectF visible = m_host.visibleRect();
    // Switched on first, so that the new guide is not added unseen.
    p->setShowGuides(true);
    std::vector<double> taken;
    for (const auto &guide : vertical ? model->verticalGuides() : model->horizontalGuides())
        taken.push_back(guide->position());
    const double position = vertical ? freePosition(visible.left(), visible.width(), taken)
                                     : freePosition(visible.top(), visible.height(), taken);
    auto guide = vertical ? model->addVerticalGuide(position) : model->addHorizontalGuide(position);
    m_host.redisplay();
    // Without a new guide the old selection stays as it was.
    if (guide)
        if (VTSelection *selection = m_host.selection())
            selection->clearAndSelectGuides({guide});
    return guide;
}

void GuideCommands::clearGuides()
{
    VTModel *model = m_host.graphModel();
    if (!model)
        return;
    // `list` is a copy of the model's list, so removing guides from the model does not invalidate
    // the iterators.
    for (auto list : {model->horizontalGuides(), model->verticalGuides()})
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            model->removeGuide(*it);
    m_host.redisplay();
}

void GuideCommands::clearUnreachableGuides()
{
    VTModel *model = m_host.graphModel();
    if (!model)
        return;
    for (const auto &guide : model->unreachableGuides())
        model->removeGuide(guide);
    m_host.redisplay();
}

void GuideCommands::resetGuideColorToDefault()
{
    // Clears the colour stored with the guide instead of writing the default colour into it. Only
    // selected guides are touched.
    if (VTSelection *selection = m_host.selection())
        for (const auto &guide : selection->selectedGuides())
            guide->setStoredGuideColor(std::nullopt);
    m_host.redisplay();
}

void GuideCommands::selectGuides()
{
    VTModel *model = m_host.graphModel();
    VTSelection *selection = m_host.selection();
    if (model && selection)
        selection->clearAndSelectGuides(model->allGuides());
    m_host.redisplay();
}

void GuideCommands::alignGuidesToGrid()
{
    VTModel *model = m_host.graphModel();
    VTSelection *selection = m_host.selection();
    if (!model || !selection)
        return;
    // Held as a copy, so moving a guide cannot disturb the loop even if that changes the
    // selection.
    const auto guides = selection->selectedGuides();
    for (const auto &guide : guides) {
        const double p = guide->position();
        // The grid takes points, so the guide's position is paired with a 0 on the other axis, and
        // that coordinate is dropped again below.
        const QPointF snapped = guide->isVertical() ? model->forceGridPoint(QPointF(p, 0)) : model->forceGridPoint(QPointF(0, p));
        model->setGuidePosition(guide, guide->isVertical() ? snapped.x() : snapped.y());
    }
    m_host.redisplay();
}

// The axes snap independently. With a vertical guide at 100 and a horizontal one at 55, the point
// (103, 50) becomes (100, 50): 3 is within SnapDistance, 5 is not. Locked guides still attract
// points; hidden ones do not.
QPointF GuideCommands::guidedPoint(const VTModel *model, const QPointF &point)
{
    const VTPortfolio *p = model ? model->portfolio() : nullptr;
    if (!p || !p->showGuides())
        return point;
    QPointF result = point;
    if (auto vertical = nearestGuide(model->verticalGuides(), point.x());
        vertical && std::abs(vertical->position() - point.x()) <= SnapDistance)
        result.setX(vertical->position());
    if (auto horizontal = nearestGuide(model->horizontalGuides(), point.y());
        horizontal && std::abs(horizontal->position() - point.y()) <= SnapDistance)
        result.setY(horizontal->position());
    return result;
}

std::shared_ptr<VTManualGuide> GuideCommands::guideUnderPoint(const VTModel *model, const QPointF &point,
                                                              const QSizeF &tolerance)
{
    const VTPortfolio *p = model ? model->portfolio() : nullptr;
    if (!p || !p->showGuides() || p->lockGuides())
        return nullptr;
    // Testing the nearest guide is enough: if it is out of reach, so are the others of its
    // direction. A horizontal guide is missed vertically, hence the tolerance's height. Trying
    // this direction first decides crossings.
    if (auto horizontal = nearestGuide(model->horizontalGuides(), point.y());
        horizontal && std::abs(horizontal->position() - point.y()) <= tolerance.height())
        return horizontal;
    if (auto vertical = nearestGuide(model->verticalGuides(), point.x());
        vertical && std::abs(vertical->position() - point.x()) <= tolerance.width())
        return vertical;
    return nullptr;
}
