#pragma once
// One image the export code is to render and write: which canvas, which of its graphics, which
// rectangle of it, at which scale, under which file name. Made whole and never changed.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTModel.h>

#include <QtCore/QRectF>
#include <QtCore/QString>

#include <memory>
#include <optional>

class ShapedGraphic;

class TAVLOUI_EXPORT ExportImageSpecifier
{
public:
    ExportImageSpecifier(QString filename, VTModelPtr model, std::optional<GraphicList> graphics, const QRectF &clippingBounds,
                         std::shared_ptr<ShapedGraphic> clippingGraphic, float scale)
        : m_filename(std::move(filename))
        , m_scale(scale)
        , m_model(std::move(model))
        , m_graphics(std::move(graphics))
        , m_clippingBounds(clippingBounds)
        , m_clippingGraphic(std::move(clippingGraphic))
    {
    }

    const QString &filename() const { return m_filename; }
    float scale() const { return m_scale; }
    const VTModelPtr &model() const { return m_model; }
    /// The graphics to render; none: the whole canvas area.
    const std::optional<GraphicList> &graphics() const { return m_graphics; }
    /// The rectangle of the canvas the image covers, in canvas points.
    const QRectF &clippingBounds() const { return m_clippingBounds; }
    /// A shaped graphic the image is clipped to, or null.
    const std::shared_ptr<ShapedGraphic> &clippingGraphic() const { return m_clippingGraphic; }

private:
    QString m_filename;
    float m_scale;
    VTModelPtr m_model;
    std::optional<GraphicList> m_graphics;
    QRectF m_clippingBounds;
    std::shared_ptr<ShapedGraphic> m_clippingGraphic;
};
