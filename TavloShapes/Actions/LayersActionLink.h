#pragma once
// A click action that shows, hides or toggles layers. One item per layer; layers are held
// weakly and persisted by their identifiers.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Model/VTLayer.h>

#include <Vanta/Plist.h>

#include <functional>
#include <memory>
#include <vector>

enum class LayerActionType { NoChange = 0, Show = 1, Hide = 2, Toggle = 3 };

class TAVLOSHAPES_EXPORT LayerActionItem
{
public:
    LayerActionItem() = default;
    LayerActionItem(const VTLayerPtr &layer, LayerActionType type) : m_layer(layer), m_type(type) {}
    VTLayerPtr layer() const { return m_layer.lock(); }
    LayerActionType type() const { return m_type; }
    void setType(LayerActionType type) { m_type = type; }
    bool operator==(const LayerActionItem &other) const
    {
        return layer() == other.layer() && m_type == other.m_type;
    }

private:
    std::weak_ptr<VTLayer> m_layer;
    LayerActionType m_type = LayerActionType::NoChange;
};

class TAVLOSHAPES_EXPORT LayersActionLink
{
public:
    LayersActionLink() = default;
    /// One item (no change) per layer.
    explicit LayersActionLink(const std::vector<VTLayerPtr> &layers);

    const std::vector<LayerActionItem> &layerActionItems() const { return m_items; }
    std::vector<LayerActionItem> &layerActionItems() { return m_items; }
    /// Keeps the items of layers still listed, adds no-change items for new layers, in the
    /// order of `layers`.
    void updateWithLayers(const std::vector<VTLayerPtr> &layers);
    /// Applies every item (layer setters: W).
    void performAction() const;

    PlistArray propertyListRepresentation() const;
    /// `layerForIdentifier` finds layers; unknown layers and bad entries are skipped.
    static LayersActionLink fromPropertyList(const PlistArray &plist,
                                             const std::function<VTLayerPtr(int identifier)> &layerForIdentifier);

    bool operator==(const LayersActionLink &) const = default;

private:
    std::vector<LayerActionItem> m_items;
};
