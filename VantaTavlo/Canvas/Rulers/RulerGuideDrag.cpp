#include "RulerGuideDrag.h"

#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

RulerGuideDrag::RulerGuideDrag(VTModel &model, bool vertical, const QPointF &point, const QRectF &visibleBand)
    : m_model(model), m_vertical(vertical), m_band(visibleBand), m_edit(model.undoManager())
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
    return model && !(model->portfolio() && model->portfolio()->readOnly());
}

void RulerGuideDrag::move(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    if (!m_guide)
        return;
    const bool snap = (modifiers & Qt::ShiftModifier) || (m_model.gridInfo() && m_model.gridInfo()->snapsToGrid());
    const QPointF snapped = snap ? m_model.forceGridPoint(point) : point;
    m_model.setGuidePosition(m_guide, m_vertical ? snapped.x() : snapped.y());
}

bool RulerGuideDrag::isOutside() const
{
    const double p = m_guide->position();
    return m_vertical ? (p < m_band.left() || p > m_band.right()) : (p < m_band.top() || p > m_band.bottom());
}

bool RulerGuideDrag::release(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    if (m_finished || !m_guide)
        return false;
    move(point, modifiers);
    m_finished = true;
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
    if (m_guide)
        m_edit.cancel([this] { m_model.removeGuide(m_guide); });
    else
        m_edit.cancel([] {});
}
