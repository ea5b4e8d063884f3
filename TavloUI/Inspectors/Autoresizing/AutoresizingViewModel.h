#pragma once
// The autoresizing palette's view model: how each selected graphic moves and resizes when the
// group holding it is resized, shown as six flags (the two margins and the size of each axis),
// and the options flexible for the whole inspection, which the palette's preview animates.
// A selected group is inspected as itself. Changes of the masks made elsewhere (the canvas,
// undo) reach it through the window view model's refresh after graphics change, which comes
// once on a later turn however many changes arrive.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/InspectorViewModel.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <vector>

class TAVLOUI_EXPORT AutoresizingViewModel : public GraphicInspectorViewModel
{
public:
    explicit AutoresizingViewModel(TavloViewModel *viewModel);

    /// The flag of one option (a Graphic::AutoresizingFlag bit).
    ViewModelInspectedValue<Graphic, bool> &flexible(int option);
    ViewModelInspectedValue<Graphic, bool> &minXFlexible() { return flexible(Graphic::MinXMargin); }
    ViewModelInspectedValue<Graphic, bool> &maxXFlexible() { return flexible(Graphic::MaxXMargin); }
    ViewModelInspectedValue<Graphic, bool> &minYFlexible() { return flexible(Graphic::MinYMargin); }
    ViewModelInspectedValue<Graphic, bool> &maxYFlexible() { return flexible(Graphic::MaxYMargin); }
    ViewModelInspectedValue<Graphic, bool> &widthFlexible() { return flexible(Graphic::WidthSizable); }
    ViewModelInspectedValue<Graphic, bool> &heightFlexible() { return flexible(Graphic::HeightSizable); }

    /// The options flexible on every inspected graphic, in the order height, width, left,
    /// right, top, bottom.
    const std::vector<int> &mask() const { return current(m_mask); }
    std::vector<int> inspectedMask();
    /// The graphics of the last refresh.
    const GraphicList &inspected() const { return current(m_graphics); }
    /// Whether the strut of `option` is off: the view model is disabled, or the other two
    /// options of its axis are both fixed (the last flexible one of an axis stays flexible).
    bool isToggleDisabled(int option);

    bool shouldSelectionRecurseIntoGroupContents() const override { return false; }
    void updatePalette() override;
    bool showsTranslations() const override { return false; }

private:
    std::vector<std::pair<int, ViewModelInspectedValue<Graphic, bool>>> m_flags;
    std::vector<int> m_mask;
    GraphicList m_graphics;
};
