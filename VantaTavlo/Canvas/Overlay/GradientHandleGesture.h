#pragma once
// A drag of the radial gradient handle: every step moves the gradient centre of the handle's
// graphics, shows the quarter lines it snapped to and a tip with the new centre; the whole
// drag is one undoable change.

#include "Canvas/CanvasGestures.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QPointer>

#include <memory>
#include <utility>
#include <vector>

class FillStyleElement;
class OverlayView;
class RadialGradientOffsetHandle;
class VTModel;

class VANTATAVLOAPP_EXPORT GradientHandleGesture : public CanvasGesture
{
public:
    GradientHandleGesture(RadialGradientOffsetHandle &handle, VTModel &model, OverlayView *overlay,
                          const QPointF &pressPoint);
    ~GradientHandleGesture() override;
    void move(const QPointF &point, Qt::KeyboardModifiers modifiers) override;
    bool release(const QPointF &point, Qt::KeyboardModifiers modifiers) override;
    void cancel() override;

    /// Whether smart guides are in force: the document's setting, inverted while Ctrl is held.
    static bool smartGuidesInForce(bool documentSetting, Qt::KeyboardModifiers modifiers);

private:
    void restoreFills();

    RadialGradientOffsetHandle &m_handle;
    VTModel &m_model;
    QPointer<OverlayView> m_overlay;
    std::vector<std::pair<GraphicPtr, std::shared_ptr<const FillStyleElement>>> m_startFills;
    QPointF m_center;
    SilentEdit m_edit;
};
