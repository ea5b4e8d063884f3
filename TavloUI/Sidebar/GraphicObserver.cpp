/*
 * Turns change notifications from one portfolio into a changed() signal for a single graphic. The
 * constructor stores the ids of the graphic and its model and registers with the portfolio, and
 * graphicsDidChange() compares each reported graphic with those ids. No pointer to the watched
 * graphic is kept.
 */
#include "GraphicObserver.h"

#include <TavloShapes/Layout/VTOutlineNode.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>

GraphicObserver::GraphicObserver(const Graphic *graphic, QObject *parent) : QObject(parent)
{
    if (!graphic)
        return;
    m_graphicID = graphic->uniqueID();
    const VTModel *model = graphic->model();
    if (!model || !model->portfolio())
        return;
    m_modelID = model->uniqueID();
    m_token = NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification), model->portfolio(),
        [this](const Notification &notification) { graphicsDidChange(notification.userInfo); });
}

GraphicObserver::GraphicObserver(const VTOutlineNode *node, QObject *parent)
    : GraphicObserver(node ? node->graphic().get() : nullptr, parent)
{
}

bool GraphicObserver::isObserved(const Graphic *graphic) const
{
    // Both ids must match. m_modelID is fixed at construction, so a graphic reported from another
    // model does not count.
    return graphic && graphic->uniqueID() == m_graphicID && graphic->model()
           && graphic->model()->uniqueID() == m_modelID;
}

void GraphicObserver::graphicsDidChange(const QVariantMap &userInfo)
{
    if (userInfo.isEmpty())
        return;
    const QVariant many = userInfo.value(QString::fromLatin1(ModelNotifications::GraphicsKey));
    if (many.canConvert<GraphicList>()) {
        for (const GraphicPtr &graphic : many.value<GraphicList>())
            if (isObserved(graphic.get())) {
                // One match is enough: a list naming the graphic twice still emits once.
                emit changed();
                break;
            }
        // A list settles the matter; GraphicKey is read only when there is none.
        return;
    }
    const QVariant one = userInfo.value(QString::fromLatin1(ModelNotifications::GraphicKey));
    if (one.canConvert<Graphic *>() && isObserved(one.value<Graphic *>()))
        emit changed();
}
