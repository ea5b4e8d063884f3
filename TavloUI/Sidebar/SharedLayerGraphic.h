#pragma once
// A graphic of a shared layer as one canvas shows it: the graphic together with the clone of
// its layer on that canvas. The sidebar holds these where it would hold a graphic; neither
// reference keeps its object alive.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QString>

#include <memory>

class VTLayerClone;
class VTModel;

class TAVLOUI_EXPORT SharedLayerGraphic
{
public:
    SharedLayerGraphic(const GraphicPtr &graphic, const std::shared_ptr<VTLayerClone> &layer);

    GraphicPtr graphic() const { return m_graphic.lock(); }
    void setGraphic(const GraphicPtr &graphic) { m_graphic = graphic; }
    std::shared_ptr<VTLayerClone> layer() const { return m_layer.lock(); }
    void setLayer(const std::shared_ptr<VTLayerClone> &layer) { m_layer = layer; }
    /// The canvas the graphic is seen on: the clone's; null once the clone is gone.
    VTModel *displayModel() const;
    /// "<graphic> from <its canvas> displayed on <the clone's canvas>" ("(nil)" for a missing
    /// canvas), or "SharedLayerGraphic has no graphic".
    QString debugDescription() const;

private:
    std::weak_ptr<Graphic> m_graphic;
    std::weak_ptr<VTLayerClone> m_layer;
};
