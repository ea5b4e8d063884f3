/*
 * Settles which canvases an inspector shows and which it may write. Reading starts from
 * inspectedCanvases(); writing goes through editableCanvases(), which returns the same list unless
 * the window is missing or read-only, and editableObjects() and updatePalette() build on that.
 */
#include "CanvasInspectorViewModel.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Scale/VTScale.h>

std::vector<VTModelPtr> CanvasInspectorViewModel::inspectedCanvases() const
{
    std::vector<VTModelPtr> canvases = inspectedModels();
    // A selection always wins: with two canvases selected the current one is not added. The
    // current canvas stands in only for an empty selection, and only in inspectors that ask for
    // it.
    if (canvases.empty() && m_withoutSelection == WithoutSelection::showsCurrentCanvas)
        if (VTModel *current = currentCanvas())
            canvases.push_back(current->shared_from_this());
    return canvases;
}

VTModel *CanvasInspectorViewModel::currentCanvas() const
{
    return viewModel() ? viewModel()->currentModel() : nullptr;
}

VTModel *CanvasInspectorViewModel::writableCurrentCanvas() const
{
    return viewModel() && !viewModel()->readOnly() ? viewModel()->currentModel() : nullptr;
}

std::shared_ptr<VTScale> CanvasInspectorViewModel::currentDisplayScale() const
{
    VTModel *current = currentCanvas();
    return current ? current->displayScale() : nullptr;
}

QString CanvasInspectorViewModel::currentLengthText(double points) const
{
    const std::shared_ptr<VTScale> scale = currentDisplayScale();
    return scale ? scale->unitStringForValue(points, false) : QString();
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

// The new grid goes through the canvas's setter and is then read back, so the reference is to the
// canvas's own object.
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
