// The window's services to the sidebar's Outline tab.

#include "TavloWindowController.h"

#include "CanvasCommandForwarding.h"
#include "Editing/EditingCommandIds.h"
#include "Shell/CommandRouter.h"

void TavloWindowController::outliningPalettePasteTo(const GraphicPtr &)
{
    pasteFromOutliningPalette();
}

void TavloWindowController::pasteFromOutliningPalette()
{
    // Items copied from the outliner reach this program only as their text, which the outline
    // paste reads as one topic per line.
    CommandContext *canvas = m_forwarding ? m_forwarding->receiver(EditingCommandIds::PasteAsOutline) : nullptr;
    if (!canvas)
        return;
    CommandState state;
    canvas->validate(EditingCommandIds::PasteAsOutline, state, {});
    if (state.enabled)
        canvas->run(EditingCommandIds::PasteAsOutline, {});
}
