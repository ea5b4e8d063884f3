#include "LayerArtboards.h"

#include "CommandSupport.h"
#include "VTLayer.h"
#include "VTModel.h"

#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/UndoStrings.h>

#include <QtCore/QVariantMap>

namespace {

// Sets the flag, with its own undo, and posts the change as the layer's other flags do.
void setArtboardLayer(VTModel &canvas, const std::shared_ptr<VTLayer> &layer, bool artboard)
{
    const bool before = layer->isArtboardLayer();
    if (before == artboard)
        return;
    layer->setIsArtboardLayer(artboard);
    std::weak_ptr<VTLayer> weak = layer;
    canvas.registerUndo([weak, before](VTModel &model) {
        if (const std::shared_ptr<VTLayer> back = weak.lock(); back && back->model() == &model)
            setArtboardLayer(model, back, before);
    });
    QVariantMap info;
    info.insert(QString::fromLatin1(ModelNotifications::VTNotificationUserInfoDictionaryLayerKey),
                QVariant::fromValue(layer.get()));
    info.insert(QString::fromLatin1(ModelNotifications::VTNotificationUserInfoDictionaryLayerVisibilityKey), true);
    canvas.post(ModelNotifications::LayerDidChangeInModelNotification, info);
}

} // namespace

bool LayerArtboards::convertLayerToArtboards(VTModel &canvas, VTLayer *layer)
{
    if (!layer || layer->model() != &canvas || layer->isClone())
        return false;
    const bool artboard = !layer->isArtboardLayer();
    return CommandSupport::runCommand(
        canvas.undoManager(),
        artboard ? UndoStrings::tr("Convert to Artboards") : UndoStrings::tr("Convert to Layer"),
        [&] { setArtboardLayer(canvas, layer->shared_from_this(), artboard); });
}
