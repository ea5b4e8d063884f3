/*
 * Keeps an ordered list of layers with an action for each, applies it, and stores it as a property
 * list. Updating it with a new set of layers carries over the actions already chosen. Layers are
 * held weakly, so applying and saving lock each one first and pass over those that are gone.
 */
#include "LayersActionLink.h"

#include <algorithm>

namespace {
constexpr qsizetype MaxItems = 10000;
}

LayersActionLink::LayersActionLink(const std::vector<VTLayerPtr> &layers)
{
    updateWithLayers(layers);
}

// The new list is built beside the old one because m_items is still searched meanwhile. With the
// items A Hide and B Show, the layers B, C give B Show and C NoChange, and A is dropped.
void LayersActionLink::updateWithLayers(const std::vector<VTLayerPtr> &layers)
{
    std::vector<LayerActionItem> items;
    for (const VTLayerPtr &layer : layers) {
        // A null layer would also match an item whose layer has been destroyed, as both compare as
        // null.
        if (!layer)
            continue;
        auto it = std::find_if(m_items.begin(), m_items.end(), [&](const LayerActionItem &i) { return i.layer() == layer; });
        items.push_back(it == m_items.end() ? LayerActionItem(layer, LayerActionType::NoChange) : *it);
    }
    m_items = std::move(items);
}

void LayersActionLink::performAction() const
{
    for (const LayerActionItem &item : m_items) {
        VTLayerPtr layer = item.layer();
        if (!layer)
            continue;
        switch (item.type()) {
        case LayerActionType::NoChange:
            break;
        case LayerActionType::Show:
            layer->setVisible(true);
            break;
        case LayerActionType::Hide:
            layer->setVisible(false);
            break;
        case LayerActionType::Toggle:
            layer->setVisible(!layer->isVisible());
            break;
        }
    }
}

PlistArray LayersActionLink::propertyListRepresentation() const
{
    PlistArray list;
    for (const LayerActionItem &item : m_items)
        if (VTLayerPtr layer = item.layer())
            list.push_back(PlistDictionary{{QStringLiteral("LayerID"), layer->identifier()},
                                           {QStringLiteral("Action"), int(item.type())}});
    return list;
}

LayersActionLink LayersActionLink::fromPropertyList(const PlistArray &plist,
                                                    const std::function<VTLayerPtr(int)> &layerForIdentifier)
{
    LayersActionLink link;
    for (const Plist &entry : plist) {
        // The limit counts accepted items, so skipped entries do not use it up.
        if (qsizetype(link.m_items.size()) >= MaxItems)
            break;
        // A missing action reads as -1 and fails the range test below, so it is not mistaken for
        // 0, NoChange.
        const qint64 type = entry[u"Action"].toInteger(-1);
        const Plist &id = entry[u"LayerID"];
        if (type < 0 || type > 3 || !id.isInteger() || !layerForIdentifier)
            continue;
        if (VTLayerPtr layer = layerForIdentifier(int(id.toInteger())))
            link.m_items.emplace_back(layer, LayerActionType(type));
    }
    return link;
}
