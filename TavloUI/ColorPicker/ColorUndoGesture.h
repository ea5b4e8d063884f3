#pragma once
// One undo step per continuous colour edit: a slider or spectrum drag writes a colour on every
// move, and each write changes the selection; the gesture holds the window's document undo
// group open from the press to the release, so the whole drag undoes at once. (The group is
// the portfolio's: the one its document registers changes with.)

#include "ComponentPickers.h"

#include <TavloUI/TavloUIExport.h>

class SharedColorPanel;
class TavloViewModel;

namespace ColorUndoGesture {
/// The gesture for edits of the window of `viewModel` (none without a view model or document).
TAVLOUI_EXPORT ColorEditGesture forViewModel(TavloViewModel *viewModel);
/// The gesture for edits made in `panel`: of the window that holds the panel when the drag
/// starts; none while no window holds it.
TAVLOUI_EXPORT ColorEditGesture forColorPanel(const SharedColorPanel &panel);
} // namespace ColorUndoGesture
