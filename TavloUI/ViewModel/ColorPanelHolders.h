#pragma once
// Which window's view model a colour panel sends its colours to at the moment: the one whose
// listener it serves, or none (the panel's default action then takes the colours).

#include <TavloUI/TavloUIExport.h>

class SharedColorPanel;
class TavloViewModel;

namespace ColorPanelHolders {
TAVLOUI_EXPORT TavloViewModel *holder(const SharedColorPanel &panel);
} // namespace ColorPanelHolders
