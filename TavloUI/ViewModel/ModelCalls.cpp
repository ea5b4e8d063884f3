#include "ModelCalls.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>

namespace ViewModelModelCalls {

namespace {

bool containsOrIsWithin(const Graphic *changed, const Graphic *graphic)
{
    if (changed == graphic)
        return true;
    // A group changes when its members do, and a member when its group is moved or restyled.
    for (const Graphic *group = graphic->group(); group; group = group->group())
        if (group == changed)
            return true;
    for (const Graphic *group = changed->group(); group; group = group->group())
        if (group == graphic)
            return true;
    return false;
}

} // namespace

Graphic *graphicInUserInfo(const Notification &notification)
{
    const QVariant value = notification.userInfo.value(QString::fromLatin1(ModelNotifications::GraphicKey));
    if (value.metaType() == QMetaType::fromType<Graphic *>())
        return value.value<Graphic *>();
    if (value.metaType() == QMetaType::fromType<GraphicPtr>())
        return value.value<GraphicPtr>().get();
    return nullptr;
}

GraphicList changedGraphics(const Notification &notification)
{
    GraphicList graphics;
    if (Graphic *graphic = graphicInUserInfo(notification)) {
        if (GraphicPtr shared = graphic->weak_from_this().lock())
            graphics.push_back(shared);
        return graphics;
    }
    const QVariant list = notification.userInfo.value(QString::fromLatin1(ModelNotifications::GraphicsKey));
    if (list.metaType() == QMetaType::fromType<GraphicList>())
        graphics = list.value<GraphicList>();
    return graphics;
}

bool GraphicsDidChangeShouldUpdatePalettes(const Notification &notification)
{
    const QVariant kind = notification.userInfo.value(QString::fromLatin1(ModelNotifications::ChangeKindKey));
    // A notice without a kind (held changes posted together) may have changed anything.
    return !kind.isValid() || GraphicChangeKind(kind.toUInt()) != GraphicChangeKind::RedrawOnly;
}

bool GraphicsDidChangeNotificationAffectsGraphic(const Notification &notification, const Graphic *graphic)
{
    if (!graphic)
        return false;
    if (const Graphic *changed = graphicInUserInfo(notification))
        return containsOrIsWithin(changed, graphic);
    for (const GraphicPtr &changed : changedGraphics(notification))
        if (changed && containsOrIsWithin(changed.get(), graphic))
            return true;
    return false;
}

bool GraphicsDidChangeNotificationAffectsModel(const Notification &notification, const VTModel *model)
{
    if (!model)
        return false;
    if (const Graphic *changed = graphicInUserInfo(notification))
        return changed->model() == model;
    for (const GraphicPtr &changed : changedGraphics(notification))
        if (changed && changed->model() == model)
            return true;
    return false;
}

bool isToolGraphic(const Graphic &graphic)
{
    return !graphic.layer() && !graphic.group();
}

bool isReference(const Graphic &graphic)
{
    const VTModel *model = graphic.model();
    return model && model->isReferenceModel();
}

bool isCanvasBackgroundGraphic(const Graphic &graphic, VTModel *model)
{
    if (graphic.userData().stringValue(VTModel::themeMetadataKey()) == QLatin1String("background"))
        return true;
    return model && model->canvasBackgroundGraphic().get() == &graphic;
}

} // namespace ViewModelModelCalls
