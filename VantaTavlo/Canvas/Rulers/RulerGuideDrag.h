#pragma once
// A new guide pulled out of a ruler: the vertical ruler gives a vertical guide, the horizontal
// ruler a horizontal one. The guide follows the pointer (onto grid lines when Shift is held,
// else onto the view's nearest interesting points when the canvas view gives them) and stays
// where it is let go inside the visible canvas; let go outside it (back over the ruler) it
// goes again. The addition is one undoable change. A click on the ruler that never leaves the
// hysteresis square leaves no guide: it shows or hides the document's guides.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "Canvas/CanvasGestures.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>

#include <memory>

class VTManualGuide;
class VTModel;

class VANTATAVLOAPP_EXPORT RulerGuideDrag
{
public:
    /// Adds the guide at `point` (canvas points); `visibleBand` is the canvas area in sight.
    RulerGuideDrag(VTModel &model, bool vertical, const QPointF &point, const QRectF &visibleBand);
    ~RulerGuideDrag();
    RulerGuideDrag(const RulerGuideDrag &) = delete;
    RulerGuideDrag &operator=(const RulerGuideDrag &) = delete;

    /// Whether a ruler press may pull a guide into `model` (not in a read-only document).
    static bool canPullGuide(const VTModel *model);

    const std::shared_ptr<VTManualGuide> &guide() const { return m_guide; }
    void move(const QPointF &point, Qt::KeyboardModifiers modifiers);
    /// Answers whether the guide was kept.
    bool release(const QPointF &point, Qt::KeyboardModifiers modifiers);
    void cancel();
    void setHooks(GuideGesture::Hooks hooks) { m_hooks = std::move(hooks); }

private:
    bool isOutside() const;

    VTModel &m_model;
    bool m_vertical;
    QRectF m_band;
    std::shared_ptr<VTManualGuide> m_guide;
    SilentEdit m_edit;
    bool m_finished = false;
    QPointF m_start;
    bool m_dragged = false;
    GuideGesture::Hooks m_hooks;
};
