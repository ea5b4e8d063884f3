/*
 * Turns a layer's own attributes into a property list and back. Visibility and printability are
 * always written; the other keys are left out at their plain values, which the reader assumes for
 * a missing key. Reading reports no errors: a number it cannot use is clamped or passed over.
 */
#include "LayerCoding.h"

#include "PlistKeys.h"
#include "PropertyListContexts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace LayerCoding {

PlistDictionary propertyListRepresentation(const VTLayer &layer, PropertyListExportContext &)
{
    PlistDictionary plist;
    if (!layer.name().isEmpty())
        plist.insert(PlistKeys::Name, layer.name());
    if (layer.identifier() != 0)
        plist.insert(PlistKeys::LayerID, layer.identifier());
    plist.insert(PlistKeys::Visible, layer.isVisible());
    plist.insert(PlistKeys::Printable, layer.isPrintable());
    if (layer.isLocked())
        plist.insert(PlistKeys::LayerLocked, true);
    if (layer.isArtboardLayer())
        plist.insert(PlistKeys::Artboard, true);
    if (layer.opacity() != 1.0)
        plist.insert(PlistKeys::Opacity, layer.opacity());
    return plist;
}

VTLayerPtr layerWithPropertyList(const PlistDictionary &plist, PropertyListImportContext &)
{
    auto layer = std::make_shared<VTLayer>(nullptr);
    layer->setName(plist.stringValue(PlistKeys::Name));
    const qint64 identifier = plist.integerValue(PlistKeys::LayerID);
    // A zero, negative or too large identifier is passed over, and the layer keeps the one it was
    // constructed with.
    if (identifier > 0 && identifier < std::numeric_limits<int>::max())
        layer->setIdentifier(int(identifier));
    layer->setVisible(plist.boolValue(PlistKeys::Visible, true));
    layer->setPrintable(plist.boolValue(PlistKeys::Printable, true));
    layer->setLocked(plist.boolValue(PlistKeys::LayerLocked, false));
    layer->setIsArtboardLayer(plist.boolValue(PlistKeys::Artboard, false));
    const double opacity = plist.realValue(PlistKeys::Opacity, 1.0);
    // Clamping would let NaN through, so finiteness is tested first. An opacity of 1.5 becomes
    // 1.0, while an infinite one leaves the layer's initial value.
    if (std::isfinite(opacity))
        layer->setOpacity(std::clamp(opacity, 0.0, 1.0));
    return layer;
}

} // namespace LayerCoding
