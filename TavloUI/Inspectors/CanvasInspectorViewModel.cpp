#include "CanvasInspectorViewModel.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Model/GridInfo.h>

std::vector<VTModelPtr> CanvasInspectorViewModel::inspectedCanvases() const
{
    std::vector<VTModelPtr> canvases = inspectedModels();
    if (canvases.empty() && m_fallBack && viewModel())
        if (VTModel *current = viewModel()->currentModel())
            canvases.push_back(current->shared_from_this());
    return canvases;
}

std::vector<VTModelPtr> CanvasInspectorViewModel::editableCanvases() const
{
    if (!viewModel() || viewModel()->readOnly())
        return {};
    return inspectedCanvases();
}

std::vector<InspectedObject> CanvasInspectorViewModel::editableObjects() const
{
    std::vector<InspectedObject> objects;
    for (const VTModelPtr &canvas : editableCanvases())
        objects.emplace_back(canvas);
    return objects;
}

void CanvasInspectorViewModel::updatePalette()
{
    setDisabled(editableCanvases().empty());
}

GridInfo &CanvasInspectorViewModel::ensureGridInfo(VTModel &canvas)
{
    if (!canvas.gridInfo())
        canvas.setGridInfo(GridInfo::make());
    return *canvas.gridInfo();
}

LayoutInfo &CanvasInspectorViewModel::ensureLayoutInfo(VTModel &canvas)
{
    if (!canvas.layoutInfo())
        canvas.setLayoutInfo(LayoutInfo::make());
    return *canvas.layoutInfo();
}
