#pragma once
// The clear, white and black buttons over one colour, in the colour palette and at the foot of
// the swatches popover. Clear runs the clear action of the palette around the buttons (turn the
// fill off, for instance) and is left out for text colours, which cannot be cleared.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/PaletteControls/ControlBinding.h>

#include <TavloShapes/Color/VTColor.h>

#include <QtWidgets/QWidget>

#include <optional>

class QToolButton;

class TAVLOUI_EXPORT ColorQuickShotButtons : public QWidget
{
    Q_OBJECT

public:
    using OptionalColor = ControlBinding<std::optional<VTColor>>;
    /// `offersClear`: whether the clear button is there (not for text colours).
    ColorQuickShotButtons(OptionalColor color, bool offersClear, QWidget *parent = nullptr);

    QToolButton *clearButton() const { return m_clear; }
    QToolButton *whiteButton() const { return m_white; }
    QToolButton *blackButton() const { return m_black; }

private:
    OptionalColor m_color;
    QToolButton *m_clear = nullptr;
    QToolButton *m_white = nullptr;
    QToolButton *m_black = nullptr;
};
