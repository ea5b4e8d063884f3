#pragma once
// The canvas fill colour of the canvas styles editor: the first swatch colour of the fill of
// each inspected canvas's theme background graphic (not of the canvas itself). A background
// whose fill does not draw counts as the clear colour and takes no colour. Main thread only.

#include <TavloUI/ViewModel/InspectorViewModel.h>
#include <TavloUI/ViewModel/VTColorHash.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <TavloShapes/Color/VTColor.h>

class TAVLOUI_EXPORT ThemeBackgroundGraphicViewModel : public GraphicInspectorViewModel
{
public:
    explicit ThemeBackgroundGraphicViewModel(TavloViewModel *viewModel);

    ViewModelInspectedValue<Graphic, VTColor> &canvasFillColor() { return m_canvasFillColor; }

    /// Gathers the colour from the backgrounds (the base refresh is not run).
    void updatePalette() override;
    /// The background graphic of each inspected canvas's theme, in canvas order (a shared
    /// theme's twice); none in a read-only document when written.
    std::vector<InspectedObject> editableObjects() const override;

private:
    GraphicList backgroundGraphics() const;

    ViewModelInspectedValue<Graphic, VTColor> m_canvasFillColor;
};
