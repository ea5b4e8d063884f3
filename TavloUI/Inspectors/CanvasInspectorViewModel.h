#pragma once
// The base of the canvas and document inspectors' view models: they inspect the canvases
// selected in the window's canvas list and write to them; those that show the current canvas
// when no canvas is selected write to it too. A read-only document is shown but never written.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/InspectorViewModel.h>

#include <TavloShapes/Model/VTModel.h>

#include <vector>

class GridInfo;
class LayoutInfo;

class TAVLOUI_EXPORT CanvasInspectorViewModel : public ModelInspectorViewModel
{
public:
    /// With `fallBackToCurrentCanvas` the current canvas stands in for an empty selection.
    CanvasInspectorViewModel(TavloViewModel *viewModel, bool fallBackToCurrentCanvas)
        : ModelInspectorViewModel(viewModel), m_fallBack(fallBackToCurrentCanvas)
    {
    }

    /// The canvases shown: the selected ones, or the current one standing in for none.
    std::vector<VTModelPtr> inspectedCanvases() const;
    /// The shown canvases; none in a read-only document or without a window.
    std::vector<InspectedObject> editableObjects() const override;
    std::vector<VTModelPtr> editableCanvases() const;
    /// Disabled while nothing can be written.
    void updatePalette() override;

    /// The canvas's grid, given one first when it has none (with undo).
    static GridInfo &ensureGridInfo(VTModel &canvas);
    /// The canvas's layout settings, given them first when it has none (with undo).
    static LayoutInfo &ensureLayoutInfo(VTModel &canvas);

private:
    bool m_fallBack;
};
