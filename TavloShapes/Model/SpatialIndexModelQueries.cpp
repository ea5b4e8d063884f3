// Hit testing of a canvas, answered by its spatial index.
#include "VTModel.h"

#include "SpatialIndex.h"

namespace {
// A graphic on no layer counts as shown when it is visible itself.
bool isShown(const Graphic &graphic)
{
    return graphic.isVisible() && (!graphic.layer() || graphic.layer()->isVisible());
}
} // namespace

SpatialIndex &VTModel::spatialIndex()
{
    if (!m_spatialIndex)
        m_spatialIndex = std::make_shared<SpatialIndex>(this);
    return *m_spatialIndex;
}

GraphicPtr VTModel::graphicAtPoint(const QPointF &point, double padding, bool clickThrough)
{
    // The filter goes into the search, so a hidden graphic on top doesn't keep the one beneath
    // from being hit.
    return spatialIndex().topmostGraphicAtPoint(point, padding, clickThrough, isShown);
}

GraphicList VTModel::graphicsInRect(const QRectF &rect)
{
    GraphicList result = spatialIndex().graphicsIntersecting(rect);
    // The index lists graphics by bounds alone, so hidden ones are dropped here, keeping
    // front-most first.
    result.erase(std::remove_if(result.begin(), result.end(), [](const GraphicPtr &g) { return !isShown(*g); }), result.end());
    return result;
}
