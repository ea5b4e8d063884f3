#pragma once
// One undo step per continuous colour edit: a slider or spectrum drag writes a colour on every
// move, and each write changes the selection; the gesture holds the window's document undo
// group open from the press to the release, so the whole drag undoes at once. (The group is
// the portfolio's: the one its document registers changes with.)

#include "ComponentPickers.h"

#include <TavloUI/TavloUIExport.h>

class TavloViewModel;

namespace ColorUndoGesture {
/// The gesture for edits of the window of `viewModel` (none without a view model or document).
TAVLOUI_EXPORT ColorEditGesture forViewModel(TavloViewModel *viewModel);
} // namespace ColorUndoGesture
