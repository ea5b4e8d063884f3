/*
 * Finds a notice's graphic by the exact type of the stored value, and knows a canvas background by
 * its theme role or else its identity.
 */
#include "ModelCalls.h"

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>

namespace ViewModelModelCalls {

Graphic *graphicInUserInfo(const Notification &notification)
{
    const QVariant value = notification.userInfo.value(QString::fromLatin1(ModelNotifications::GraphicKey));
    if (value.metaType() == QMetaType::fromType<Graphic *>())
        return value.value<Graphic *>();
    // The raw pointer handed back owns nothing, so the graphic must be kept alive elsewhere.
    if (value.metaType() == QMetaType::fromType<GraphicPtr>())
        return value.value<GraphicPtr>().get();
    return nullptr;
}

bool isCanvasBackgroundGraphic(const Graphic &graphic, VTModel *model)
{
    if (graphic.userData().stringValue(VTModel::themeMetadataKey()) == QLatin1String("background"))
        return true;
    // With a null model, only the role tested above can answer true.
    return model && model->canvasBackgroundGraphic().get() == &graphic;
}

} // namespace ViewModelModelCalls
