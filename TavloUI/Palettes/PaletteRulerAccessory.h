#pragma once
// The minibar: the row above the canvas that shows the ruler bar's palettes (those of its first
// group) side by side in their compact form, followed by a gear that opens the popover in which
// they are switched on and off and put in order. It follows its place: palettes shown, hidden,
// added or moved appear at once.

#include "PaletteRecordView.h"

#include <TavloUI/TavloUIExport.h>

class TAVLOUI_EXPORT PaletteRulerAccessoryView : public PaletteRecordView
{
    Q_OBJECT

public:
    /// The height the window gives the row.
    static constexpr int height = 30;
    explicit PaletteRulerAccessoryView(const PaletteEnvironment &environment, QWidget *parent = nullptr);

protected:
    void build() override;
};
