// What the canvas view does when the rest of the application changes under it: the canvas it
// shows is about to change, a layer of that canvas changed, the canvas's units changed, the
// outline palettes ask for a graphic's text to be edited or take the focus, and a preference
// the canvas is drawn with changed.

#include "GraphicView.h"

#include "ScrollView/ZoomScrollView.h"
#include "Tools/VTModeController.h"

#include <TavloUI/DrawingViews/TavloViewModelInterface.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Scale/VTScale.h>
#include <TavloShapes/TextStyles/TextTag.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QScopeGuard>

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

} // namespace

// The outline palettes' notices and the keys of their user information.
const char *const GraphicView::SelectAndEditNodesNotification =
    "com.vantaworks.vantatavlo.PaletteNSOutlineView.SelectAndEditNodes";
const char *const GraphicView::SelectAndEditNodesKey = "Nodes";
const char *const GraphicView::OutlineViewBecomeFirstResponder =
    "com.vantaworks.vantatavlo.PaletteNSOutlineView.OutlineViewBecomeFirstResponder";
const char *const GraphicView::OutlineViewBecomeFirstResponderViewModelKey = "ViewModel";

void GraphicView::observeUnitsAndOutlines()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    m_unitsAndOutlineTokens.push_back(center.addObserver(key(UnitChangeNotification), nullptr,
                                                         [this](const Notification &n) { unitsChanged(n); }));
    m_unitsAndOutlineTokens.push_back(center.addObserver(key(SelectAndEditNodesNotification), nullptr, [this](const Notification &n) {
        const auto own = viewModel();
        if (own && n.sender == own.get() && n.userInfo.contains(key(SelectAndEditNodesKey)))
            selectAndEditNodes(n.userInfo.value(key(SelectAndEditNodesKey)).toList());
    }));
    m_unitsAndOutlineTokens.push_back(center.addObserver(key(OutlineViewBecomeFirstResponder), nullptr, [this](const Notification &n) {
        // An outline of this window taking the focus ends the typing on the canvas.
        const auto own = viewModel();
        const void *model = n.userInfo.value(key(OutlineViewBecomeFirstResponderViewModelKey)).value<void *>();
        if (own && model == own.get())
            endTextEditing();
    }));
    for (const char *drawnWith : {"ControlPointSize", "GuidesColor", "BezierControlHandlesColor", "GroupEditingMask",
                                   "DisplayRotationControl"})
        m_unitsAndOutlineTokens.push_back(VFPreference::addObserverForPreference(
            VFPreference::preferenceForKey(QString::fromLatin1(drawnWith)), [this](VFPreference *) { invalidateAll(); }));
}

void GraphicView::endTextEditing()
{
    if (VTModeController *modes = VTModeController::forView(this))
        modes->endEditing();
}

void GraphicView::currentModelWillChange(const Notification &notification)
{
    // What the tools follow on the canvas that goes ends with it, the text being edited too.
    const auto own = viewModel();
    if (VTModeController *modes = VTModeController::forView(this); modes && own && notification.sender == own.get())
        modes->endGestures();
    TavloView::currentModelWillChange(notification);
}

void GraphicView::layerInModelChanged(const Notification &notification)
{
    // Ending the editing or deselecting may change the layer again: that notice is dropped.
    if (m_respondingToLayerChange)
        return;
    if (presentationMode()) {
        TavloView::layerInModelChanged(notification);
        return;
    }
    m_respondingToLayerChange = true;
    const auto done = qScopeGuard([this] { m_respondingToLayerChange = false; });
    auto *layer = notification.userInfo.value(key(ModelNotifications::VTNotificationUserInfoDictionaryLayerKey)).value<VTLayer *>();
    Graphic *edited = editingGraphic();
    if (layer && !layer->isVisibleAndUnlocked()) {
        if (edited && edited->layer() == layer)
            endTextEditing();
        if (VTSelection *sel = selection())
            sel->deselectGraphics(layer->graphics());
    }
    if (notification.userInfo.value(key(ModelNotifications::VTNotificationUserInfoDictionaryLayerVisibilityKey)).toBool())
        checkCanvasSize();
    TavloView::layerInModelChanged(notification);
}

void GraphicView::unitsChanged(const Notification &notification)
{
    VTModel *model = graphModel();
    if (!model || notification.sender != model->displayScale().get())
        return;
    // The rulers count in the scale's units when they next draw; 100 % follows the new scale.
    const auto windowModel = std::dynamic_pointer_cast<TavloViewModel>(viewModel());
    const double level = windowModel ? windowModel->zoomLevel() : zoomLevel();
    setZoomLevel(level > 0 ? level : zoomLevelToFit());
    if (ZoomScrollView *scroll = zoomScrollView())
        scroll->updateRulers();
    TextTag::notifyOfChangeToTagTypes(TextTagType::Units, model);
    invalidateAll();
}

void GraphicView::selectAndEditNodes(const QVariantList &nodes)
{
    // Only a canvas that has the focus answers; the first node's graphic is selected, and a
    // solid graphic's text is edited.
    VTSelection *sel = selection();
    if (!hasFocus() || nodes.isEmpty() || !sel)
        return;
    const GraphicPtr graphic = nodes.front().value<GraphicPtr>();
    if (!graphic)
        return;
    sel->clearAndSelectGraphic(graphic);
    if (std::dynamic_pointer_cast<SolidGraphic>(graphic))
        editText(graphic);
}
