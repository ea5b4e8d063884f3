/*
 * Runs a drag of a radial gradient's centre handle and previews it on the graphics. The
 * constructor records the fills before tracking starts; each move has the handle turn the pointer
 * into a centre, applies it, and refreshes the overlay's guides and the tip. release closes the
 * edit with one function that restores the recorded fills and one that reapplies the final centre,
 * while cancel restores the fills. Both take down guides and tip. The overlay may be null, and the
 * fills still follow the drag.
 */
#include "GradientHandleGesture.h"

#include "Canvas/GraphicView.h"
#include "OverlayView.h"
#include "RadialGradientOffsetHandle.h"

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/FillStyleElement.h>

#include <QtGui/QCursor>
#include <QtWidgets/QToolTip>

GradientHandleGesture::GradientHandleGesture(RadialGradientOffsetHandle &handle, VTModel &model, OverlayView *overlay,
                                             const QPointF &pressPoint)
    : m_handle(handle), m_model(model), m_overlay(overlay), m_edit(model.undoManager())
{
    for (const GraphicPtr &graphic : handle.graphics())
        if (graphic)
            m_startFills.emplace_back(graphic, graphic->fillStyle());
    m_handle.beginTracking(pressPoint, true);
    // Tracking the press point itself, with guides and modifiers off, gives m_center a value
    // before the first move.
    m_center = m_handle.track(pressPoint, false, false, false).center;
}

GradientHandleGesture::~GradientHandleGesture() = default;

bool GradientHandleGesture::smartGuidesInForce(bool documentSetting, Qt::KeyboardModifiers modifiers)
{
    // Control inverts the document's setting: guides go off where they are on, and on where they
    // are off.
    return documentSetting != bool(modifiers & Qt::ControlModifier);
}

void GradientHandleGesture::move(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    m_last = point;
    const bool documentGuides = m_model.portfolio() && m_model.portfolio()->smartGuidesEnabled();
    const RadialGradientOffsetHandle::Step step =
        m_handle.track(point, smartGuidesInForce(documentGuides, modifiers), modifiers & Qt::AltModifier,
                       modifiers & Qt::ShiftModifier);
    if (m_overlay) {
        std::vector<QLineF> guides;
        if (step.guideX)
            guides.push_back(step.verticalGuide);
        if (step.guideY)
            guides.push_back(step.horizontalGuide);
        m_overlay->setActiveGuides(std::move(guides));
        // Marks the handle at its old place; the call after applyCenter marks the new one, so both
        // get repainted.
        m_overlay->invalidateGradientHandle();
    }
    m_center = step.center;
    m_handle.applyCenter(m_center);
    if (m_overlay) {
        m_overlay->invalidateGradientHandle();
        QToolTip::showText(QCursor::pos(), RadialGradientOffsetHandle::tipText(m_center), m_overlay);
    }
}

void GradientHandleGesture::restoreFills()
{
    for (const auto &[graphic, fill] : m_startFills)
        graphic->setFillStyle(fill);
}

bool GradientHandleGesture::release(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    move(point, modifiers);
    // The function below captures this local by value, so later changes of m_center cannot reach
    // it.
    const QPointF center = m_center;
    m_edit.commit([this] { restoreFills(); }, [this, center] { m_handle.applyCenter(center); }, {});
    if (m_overlay) {
        m_overlay->setActiveGuides({});
        m_overlay->invalidateGradientHandle();
    }
    QToolTip::hideText();
    return true;
}

void GradientHandleGesture::cancel()
{
    m_edit.cancel([this] { restoreFills(); });
    if (m_overlay) {
        m_overlay->setActiveGuides({});
        m_overlay->invalidateGradientHandle();
    }
    QToolTip::hideText();
}
