/*
 * Ties a clone to its master layer by a weak pointer, sharing the identifier, and reads the
 * graphics from the master at each call. Once the master is gone the clone shows an empty list.
 */
#include "VTLayerClone.h"

#include <QtGui/QColor>

VTLayerClone::VTLayerClone(VTModel *model, const VTLayerPtr &masterLayer)
    : VTLayer(model)
    , m_master(masterLayer)
{
    if (masterLayer)
        setIdentifier(masterLayer->identifier());
}

VTLayerClone::~VTLayerClone() = default;

GraphicList VTLayerClone::masterGraphics() const
{
    VTLayerPtr master = masterLayer();
    return master ? master->graphics() : GraphicList{};
}

QColor VTLayerClone::masterLayerColor()
{
    return QColor::fromRgbF(0.55f, 0.35f, 0.85f, 1.0f);
}

GraphicList shownGraphics(const VTLayer &layer)
{
    const auto *clone = dynamic_cast<const VTLayerClone *>(&layer);
    return clone ? clone->masterGraphics() : layer.graphics();
}
