#pragma once
// The canvas appearance palette's view model: the default look of the canvases selected in the
// window. It gathers their default magnet set and edits it, compares each canvas's fill with
// its canvas styles' and gives it theirs back, and gives shapes the default magnets of their
// canvas (the selected shapes, or every shape of the selected canvases). Two line view models
// beside it edit the canvas styles' default line and default connection. Read-only documents
// are shown, never written.

#include <TavloUI/Inspectors/Line/LineStyleViewModel.h>
#include <TavloUI/ViewModel/InspectorViewModel.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <TavloShapes/Styles/CanvasAppearanceSettings.h>

#include <memory>
#include <vector>

/// A line view model over one line of the canvas styles of each selected canvas: never the
/// selection, the current tool's prototype or the styles editor's graphics.
class TAVLOUI_EXPORT CanvasThemeLineViewModel : public LineStyleViewModel
{
public:
    using LineStyleViewModel::LineStyleViewModel;
    GraphicList inspectedGraphics() const override;
    GraphicList inspectablePrototypeGraphics() const override { return {}; }
    /// The inspected lines, unless the document is read-only.
    GraphicList editableGraphics() const override;

protected:
    /// The line of `theme` this view model edits, or null.
    virtual GraphicPtr themeLine(const VTModel &theme) const = 0;
};

/// The canvas styles' default line.
class TAVLOUI_EXPORT CanvasAppearanceLineViewModel : public CanvasThemeLineViewModel
{
public:
    using CanvasThemeLineViewModel::CanvasThemeLineViewModel;

protected:
    GraphicPtr themeLine(const VTModel &theme) const override { return theme.lineGraphic(); }
};

/// The canvas styles' default connection.
class TAVLOUI_EXPORT CanvasAppearanceConnectionViewModel : public CanvasThemeLineViewModel
{
public:
    using CanvasThemeLineViewModel::CanvasThemeLineViewModel;

protected:
    GraphicPtr themeLine(const VTModel &theme) const override { return theme.connectionLineGraphic(); }
};

class TAVLOUI_EXPORT CanvasAppearanceViewModel : public InspectorViewModel
{
public:
    explicit CanvasAppearanceViewModel(TavloViewModel *viewModel);

    /// The selected canvases' default magnet set (a VTMagnetSet code); a value written goes to
    /// each of their appearance settings.
    ViewModelInspectedValue<CanvasAppearanceSettings, int> &magnetSet() { return m_magnetSet; }
    const std::shared_ptr<CanvasAppearanceLineViewModel> &lineViewModel() const { return m_lineViewModel; }
    const std::shared_ptr<CanvasAppearanceConnectionViewModel> &connectionViewModel() const { return m_connectionViewModel; }

    /// The appearance settings of the selected canvases; none in a read-only document.
    std::vector<InspectedObject> editableObjects() const override;
    void updatePalette() override;
    void invalidate() override;
    void setViewModel(TavloViewModel *viewModel) override;

    /// Whether a selected canvas's fill is not like its canvas styles' fill.
    bool canvasFillDiffersFromTheme() const;
    /// Gives each selected canvas with canvas styles their fill again, as one undo step.
    void resetCanvasFillToTheme();

    /// Gives each graphic that takes magnets the default magnets of its canvas (graphics off a
    /// canvas are left).
    void applyDefaultMagnets(const GraphicList &graphics);
    /// The selected graphics that take magnets: unlocked, on a visible, unlocked layer.
    GraphicList selectedMagneticGraphics() const;
    /// The graphics of `canvas` that take magnets, by the same rule.
    static GraphicList magneticGraphics(const VTModel &canvas);
    /// Each as one undo step; nothing in a read-only document.
    void applyDefaultMagnetsToSelectedCanvases();
    void applyDefaultMagnetsToSelection();

private:
    ViewModelInspectedValue<CanvasAppearanceSettings, int> m_magnetSet;
    std::shared_ptr<CanvasAppearanceLineViewModel> m_lineViewModel;
    std::shared_ptr<CanvasAppearanceConnectionViewModel> m_connectionViewModel;
};
