/*
 * Takes a strong pointer from the weak references for each question asked, so a graphic or clone
 * that has gone gives null or a fixed text.
 */
#include "SharedLayerGraphic.h"

#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTModel.h>

namespace {

QString describe(const VTModel *model)
{
    if (!model)
        return QStringLiteral("(nil)");
    // The title goes in last, so a "%1" inside it is not taken for a placeholder.
    return QStringLiteral("<VTModel %1 \"%2\">").arg(model->uniqueID()).arg(model->sheetTitle());
}

} // namespace

SharedLayerGraphic::SharedLayerGraphic(const GraphicPtr &graphic, const std::shared_ptr<VTLayerClone> &layer)
    : m_graphic(graphic), m_layer(layer)
{
}

VTModel *SharedLayerGraphic::displayModel() const
{
    // Keeps the clone alive during the call to model().
    const std::shared_ptr<VTLayerClone> clone = layer();
    return clone ? clone->model() : nullptr;
}

QString SharedLayerGraphic::debugDescription() const
{
    const GraphicPtr shown = graphic();
    if (!shown)
        return QStringLiteral("SharedLayerGraphic has no graphic");
    return QStringLiteral("<%1 %2>").arg(shown->className()).arg(shown->uniqueID()) + QStringLiteral(" from ")
           + describe(shown->model()) + QStringLiteral(" displayed on ") + describe(displayModel());
}
