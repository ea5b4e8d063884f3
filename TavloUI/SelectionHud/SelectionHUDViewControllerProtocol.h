#pragma once
// What the selection HUD's bar asks of the application's HUD controller, which chooses the
// palette kinds for the selection and hosts the bar over the canvas.

#include <TavloUI/Palettes/PaletteType.h>
#include <TavloUI/TavloUIExport.h>

#include <QtCore/QList>

class TAVLOUI_EXPORT SelectionHUDViewControllerProtocol
{
public:
    virtual ~SelectionHUDViewControllerProtocol();
    /// The kinds the bar shows a control for, in order; empty: no bar.
    virtual const QList<PaletteType> &hudPaletteTypes() const = 0;
    /// Recomputes the kinds from the current selection.
    virtual void setPaletteTypes() = 0;
    virtual bool showingPopover() const = 0;
    /// Told of every popover of the bar that opens (true) or closes (false).
    virtual void setShowingPopover(bool showing) = 0;
};
