#pragma once
// The row above the canvas that shows the ruler bar's palettes: one icon button per visible
// palette of the place, each opening its palette in a popover below it. It follows its place:
// palettes shown, hidden, added or moved appear at once.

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
