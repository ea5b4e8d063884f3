#pragma once
// The small square button that stands for one palette and opens it in a popover beside itself:
// at the head of each context palette row, and of the ruler forms of the inspector palettes.

#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/TavloUIExport.h>

class TAVLOUI_EXPORT SmartPaletteButton : public PalettePopoverButton
{
    Q_OBJECT

public:
    /// A button for a palette of its own of `type`, in a one-palette popover column. The context
    /// palette's rows tint it with the accent colour; the ruler rows follow the column selection.
    SmartPaletteButton(PaletteType type, const PaletteEnvironment &environment, Qt::Edge edge,
                       PaletteButtonTint tint = PaletteButtonTint::accent, QWidget *parent = nullptr);
    /// The side of the square: the palette button size of the control size, plus 6.
    static double side();

private:
    SmartPaletteButton(const PalettePtr &palette, const PaletteEnvironment &environment, Qt::Edge edge,
                       PaletteButtonTint tint, QWidget *parent);
};
