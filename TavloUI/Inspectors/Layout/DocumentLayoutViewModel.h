#pragma once
// The diagram layout palette's view model: the automatic layout settings of the selected
// canvases, the rank the selected graphics ask for, and "Lay Out Now". Lengths show in points:
// the hierarchical spacings and the force-directed line length are kept in inches (the
// engines' unit) and converted here; the circular and radial lengths are kept in points.

#include <TavloUI/Inspectors/CanvasInspectorViewModel.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <TavloShapes/Layout/LayoutInfo.h>

#include <QtCore/QString>

#include <memory>
#include <optional>

/// The layout engines, named as the layout settings store them.
enum class LayoutType { hierarchical, forceDirected, circular, radial };
/// The direction of a hierarchical layout (the stored orientation values).
enum class LayoutOrientation { leftToRight = 0, topToBottom = 1, rightToLeft = 2, bottomToTop = 3 };

namespace LayoutTypes {
TAVLOUI_EXPORT QString rawValue(LayoutType type);
/// The type of an engine name, or none for an unknown name.
TAVLOUI_EXPORT std::optional<LayoutType> fromRawValue(const QString &engine);
} // namespace LayoutTypes

/// The rank the selected graphics ask for in a hierarchical layout.
class TAVLOUI_EXPORT LayoutObjectRankViewModel : public GraphicInspectorViewModel
{
public:
    explicit LayoutObjectRankViewModel(TavloViewModel *viewModel);
    void updatePalette() override;
    ViewModelInspectedValue<Graphic, LayoutRankSetting> objectRank;
};

class TAVLOUI_EXPORT DocumentLayoutViewModel : public CanvasInspectorViewModel
{
public:
    static constexpr double pointsPerInch = 72.0;

    explicit DocumentLayoutViewModel(TavloViewModel *viewModel);
    void setViewModel(TavloViewModel *viewModel) override;
    void invalidate() override;
    void updatePalette() override;
    bool showsTranslations() const override { return false; }

    const std::shared_ptr<LayoutObjectRankViewModel> &objectRankViewModel() const { return m_objectRank; }

    ViewModelInspectedValue<VTModel, LayoutType> layoutType;
    ViewModelInspectedValue<VTModel, LayoutOrientation> layoutOrientation;
    /// The spacing along the flow (rank separation) or across it, by the current direction.
    ViewModelInspectedValue<VTModel, double> verticalSpacing;
    ViewModelInspectedValue<VTModel, double> horizontalSpacing;
    ViewModelInspectedValue<VTModel, double> forceDirectedLineLength;
    ViewModelInspectedValue<VTModel, double> forceDirectedSeparationLength;
    ViewModelInspectedValue<VTModel, double> circularLineLength;
    ViewModelInspectedValue<VTModel, double> radialLineLength;
    ViewModelInspectedValue<VTModel, double> radialSeparationLength;
    /// Lay out after every change.
    ViewModelInspectedValue<VTModel, bool> autoLayout;
    /// Graphics without lines are laid out too.
    ViewModelInspectedValue<VTModel, bool> includeUnconnected;
    ViewModelInspectedValue<VTModel, bool> forceDirectedPreventOverlap;
    ViewModelInspectedValue<VTModel, bool> radialPreventOverlap;

    /// Lays out every selected canvas "LMGraphVizLayoutDelay" seconds from now (on the next
    /// turn without the preference); a canvas already being laid out is skipped.
    void layOutNow();
    /// Lays out `canvas` after `seconds`, as its settings say.
    static void scheduleLayout(const VTModelPtr &canvas, double seconds);
    static constexpr const char *DelayPreferenceKey = "LMGraphVizLayoutDelay";

    // The toggles the palette binds to, over the canvas's layout settings.
    static bool autolayoutToggle(const VTModel &canvas);
    static void setAutolayoutToggle(VTModel &canvas, bool on);
    static bool layoutTargetToggle(const VTModel &canvas);
    static void setLayoutTargetToggle(VTModel &canvas, bool on);

private:
    std::shared_ptr<LayoutObjectRankViewModel> m_objectRank;
};
