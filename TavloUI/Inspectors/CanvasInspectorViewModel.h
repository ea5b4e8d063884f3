#pragma once
// The base of the canvas and document inspectors' view models: they inspect the canvases
// selected in the window's canvas list and write to them. Some (units, margins) show the
// window's current canvas while no canvas is selected, and then write to it too. A read-only
// document is shown but never written.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/InspectorViewModel.h>

#include <TavloShapes/Model/VTModel.h>

#include <QtCore/QString>

#include <memory>
#include <vector>

class GridInfo;
class LayoutInfo;
class VTScale;

class TAVLOUI_EXPORT CanvasInspectorViewModel : public ModelInspectorViewModel
{
public:
    /// What the inspector shows while no canvas is selected.
    enum class WithoutSelection { showsNothing, showsCurrentCanvas };

    CanvasInspectorViewModel(TavloViewModel *viewModel, WithoutSelection withoutSelection)
        : ModelInspectorViewModel(viewModel), m_withoutSelection(withoutSelection)
    {
    }

    /// The canvases shown: the selected ones, or the current one standing in for none.
    std::vector<VTModelPtr> inspectedCanvases() const;
    /// The shown canvases; none in a read-only document or without a window.
    std::vector<InspectedObject> editableObjects() const override;
    std::vector<VTModelPtr> editableCanvases() const;
    /// Disabled while nothing can be written.
    void updatePalette() override;

    /// The window's current canvas; null without a window or canvas.
    VTModel *currentCanvas() const;
    /// The current canvas when it may be written (not in a read-only document).
    VTModel *writableCurrentCanvas() const;
    /// The current canvas's display scale, which the palettes' length fields count in.
    std::shared_ptr<VTScale> currentDisplayScale() const;
    /// `points` as the current canvas's units write it; empty without a current canvas.
    QString currentLengthText(double points) const;

    /// The canvas's grid, given one first when it has none (with undo).
    static GridInfo &ensureGridInfo(VTModel &canvas);
    /// The canvas's layout settings, given them first when it has none (with undo).
    static LayoutInfo &ensureLayoutInfo(VTModel &canvas);

private:
    WithoutSelection m_withoutSelection;
};
