/*
 * Carries one guide from the press on a ruler to its end. The guide is added to the model at once
 * and moved there live, so the canvas can show it throughout. release() commits the edit or
 * cancels it by removing the guide, and cancel() does the latter. Both set m_finished, which keeps
 * the destructor from cancelling a drag that is already settled.
 */
#include "RulerGuideDrag.h"

#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <cmath>
#include <utility>

RulerGuideDrag::RulerGuideDrag(VTModel &model, bool vertical, const QPointF &point, const QRectF &visibleBand)
    : m_model(model), m_vertical(vertical), m_band(visibleBand), m_edit(model.undoManager()), m_start(point)
{
    m_guide = vertical ? model.addVerticalGuide(point.x()) : model.addHorizontalGuide(point.y());
}

RulerGuideDrag::~RulerGuideDrag()
{
    if (!m_finished)
        cancel();
}

bool RulerGuideDrag::canPullGuide(const VTModel *model)
{
    // A missing model is refused, but a model without a portfolio counts as writable.
    return model && !(model->portfolio() && model->portfolio()->readOnly());
}

void RulerGuideDrag::move(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    if (!m_guide)
        return;
    const double travel = m_vertical ? point.x() - m_start.x() : point.y() - m_start.y();
    // Both axes must stay within the hysteresis to count as still. Once m_dragged is set the test
    // is skipped, so the guide can also be brought back near its start.
    if (!m_dragged && std::abs(travel) <= GuideGesture::Hysteresis
        && std::abs(m_vertical ? point.y() - m_start.y() : point.x() - m_start.x()) <= GuideGesture::Hysteresis)
        return;
    if (!std::exchange(m_dragged, true) && m_hooks.dragStarted)
        m_hooks.dragStarted();
    // Shift forces the grid. Otherwise the snap hook decides if there is one, and the model's own
    // grid setting counts only without it.
    const bool toGrid = (modifiers & Qt::ShiftModifier) || (!m_hooks.snap && m_model.gridInfo() && m_model.gridInfo()->snapsToGrid());
    const QPointF snapped = toGrid ? m_model.forceGridPoint(point) : m_hooks.snap ? m_hooks.snap(point) : point;
    m_model.setGuidePosition(m_guide, m_vertical ? snapped.x() : snapped.y());
    if (m_hooks.placed)
        m_hooks.placed(m_guide->position(), isOutside(), false);
}

bool RulerGuideDrag::isOutside() const
{
    const double p = m_guide->position();
    // The edges belong to the band: a guide exactly on one is kept.
    return m_vertical ? (p < m_band.left() || p > m_band.right()) : (p < m_band.top() || p > m_band.bottom());
}

bool RulerGuideDrag::release(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    if (m_finished || !m_guide)
        return false;
    // The release point counts as a last move, and can itself turn a click into a drag.
    move(point, modifiers);
    // Set ahead of the ended hook, so a cancel() reached from there returns at once.
    m_finished = true;
    if (m_hooks.ended)
        m_hooks.ended();
    if (!m_dragged) {
        // A click on the ruler: the document's guides show or hide, and no guide is left.
        m_edit.cancel([this] { m_model.removeGuide(m_guide); });
        if (VTPortfolio *portfolio = m_model.portfolio())
            portfolio->setShowGuides(!portfolio->showGuides());
        return false;
    }
    if (isOutside()) {
        m_edit.cancel([this] { m_model.removeGuide(m_guide); });
        return false;
    }
    const double position = m_guide->position();
    m_edit.commit([this] { m_model.removeGuide(m_guide); },
                  [this, position] {
                      m_guide = m_vertical ? m_model.addVerticalGuide(position) : m_model.addHorizontalGuide(position);
                  },
                  {});
    return true;
}

void RulerGuideDrag::cancel()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_hooks.ended)
        m_hooks.ended();
    if (m_guide)
        m_edit.cancel([this] { m_model.removeGuide(m_guide); });
    else
        m_edit.cancel([] {});
}
