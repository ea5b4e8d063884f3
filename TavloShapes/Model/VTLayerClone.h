#pragma once
// A shared layer as it appears on another canvas. The graphics belong to the master canvas's
// layer; the clone keeps the appearance on this canvas (visibility, printing, locking).

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Model/VTLayer.h>

#include <QtGui/QColor>

#include <memory>

class VTLayerClone;
using VTLayerClonePtr = std::shared_ptr<VTLayerClone>;

class TAVLOSHAPES_EXPORT VTLayerClone : public VTLayer
{
public:
    VTLayerClone(VTModel *model, const VTLayerPtr &masterLayer);
    ~VTLayerClone() override;

    bool isClone() const override { return true; }
    /// The master canvas's layer, or null once it went away.
    VTLayerPtr masterLayer() const { return m_master.lock(); }
    /// The master layer's graphics (the clone holds none of its own).
    GraphicList masterGraphics() const;
    static QColor masterLayerColor();

private:
    std::weak_ptr<VTLayer> m_master;
};

/// The graphics a layer shows on its canvas: its own, or for a shared layer's clone the master
/// layer's.
TAVLOSHAPES_EXPORT GraphicList shownGraphics(const VTLayer &layer);
