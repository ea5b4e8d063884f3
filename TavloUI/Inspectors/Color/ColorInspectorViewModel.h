#pragma once
// The colour of the selection as the colour palette, the HUD's colour button and the colour
// picker edit it: the fill, the stroke or the text colour (displayMode), gathered from the
// editable graphics' fill and stroke elements. A picked colour is written to every editable
// graphic as one undo step, turning a fill or stroke that does not draw on.
//
// Which colour the selection itself is about (colorDisplaySettingFromSelection): the text while
// a text editor is open on the canvas, the stroke when every graphic is a line (or none is
// selected), the fill otherwise.

#include <TavloUI/ViewModel/InspectorViewModel.h>
#include <TavloUI/ViewModel/ObservableValue.h>
#include <TavloUI/ViewModel/VTColorHash.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Styles/StyleType.h>

#include <memory>

class FillStyleElement;
class StrokeStyleElement;
class TextStyleViewModel;

/// Which colour of the selection a colour control shows and edits.
enum class ColorDisplaySetting { fill, stroke, text, custom };

/// The per-purpose swatch list of a setting: fill, stroke, font, or every kind.
TAVLOUI_EXPORT StyleTypeMask colorListPurpose(ColorDisplaySetting setting);

class TAVLOUI_EXPORT ColorInspectorViewModel : public GraphicInspectorViewModel
{
public:
    using Colors = MultipleValues<VTColor>;
    using FillElement = std::shared_ptr<const FillStyleElement>;
    using StrokeElement = std::shared_ptr<const StrokeStyleElement>;

    ColorInspectorViewModel(TavloViewModel *viewModel, std::shared_ptr<TextStyleViewModel> textStyleViewModel);

    const std::shared_ptr<TextStyleViewModel> &textStyleViewModel() const { return m_textStyleViewModel; }

    void updatePalette() override;

    ColorDisplaySetting displayMode() const { return m_displayMode.get(); }
    /// Stores the mode and refreshes, also when it stays the same.
    void setDisplayMode(ColorDisplaySetting mode);
    [[nodiscard]] NotificationToken observeDisplayMode(std::function<void(ColorDisplaySetting)> observer)
    {
        return m_displayMode.observe(std::move(observer));
    }
    ColorDisplaySetting colorDisplaySettingFromSelection() const { return m_settingFromSelection.get(); }
    /// The editable graphics of the last refresh without groups.
    const GraphicList &nonGroupGraphics() const { return m_nonGroupGraphics; }

    /// The fill elements of the editable solid graphics that are not on artboards. Writing one
    /// element writes its colour (the pattern colour of stipple, squiggle and marker fills).
    ViewModelInspectedValue<Graphic, FillElement> &fillColor() { return m_fillColor; }
    /// The stroke elements of the editable solid graphics and lines.
    ViewModelInspectedValue<Graphic, StrokeElement> &strokeColor() { return m_strokeColor; }

    /// One colour of the mode for controls that show a single colour (an arbitrary one of a
    /// mixed selection); none for a style that does not draw.
    Colors displayColor() const;
    /// The colour of the mode: one, several (with their set) or none.
    Colors color() const;
    /// Writes one colour for the mode to every editable graphic; several or none write nothing.
    void setColor(const Colors &color);
    /// Writes one colour for `setting`, whatever the mode (the HUD's colour button).
    void setColorFor(ColorDisplaySetting setting, const Colors &color);
    /// The text colour; none until text styles can be inspected.
    Colors textColor() const;
    /// The colour of `setting`, whatever the mode.
    Colors colorFor(ColorDisplaySetting setting) const;

    /// Turns off the fill or stroke of the mode.
    void turnOffColor();
    /// Turns on the fill or stroke of the mode with `color`, artboards included.
    void forceDisplay(const VTColor &color);
    /// Turns off the fill or stroke the selection is about.
    void clearColor();

private:
    std::shared_ptr<TextStyleViewModel> m_textStyleViewModel;
    ObservableValue<ColorDisplaySetting> m_displayMode {ColorDisplaySetting::fill};
    ObservableValue<ColorDisplaySetting> m_settingFromSelection {ColorDisplaySetting::fill};
    GraphicList m_nonGroupGraphics;
    ViewModelInspectedValue<Graphic, FillElement> m_fillColor;
    ViewModelInspectedValue<Graphic, StrokeElement> m_strokeColor;
};
