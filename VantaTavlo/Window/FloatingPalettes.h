#pragma once
// The floating palette windows as a document window shows and hides them: hiding the palettes
// hides every floating palette window (each is recorded hidden), showing them again opens
// every window that is not closed; and the floating tool window, opened from the palette
// model's tool-window record (made the first time) or closed.

#include <QtCore/QLoggingCategory>

class PaletteModel;
class TavloViewModelInterface;

/// What goes wrong in opening, showing and hiding palette windows (warnings only show).
Q_DECLARE_LOGGING_CATEGORY(lcFloatingPalettes)

namespace FloatingPalettes {

void setPalettesShown(PaletteModel &model, TavloViewModelInterface *viewModel, bool shown);

/// Whether the floating window holding the tool palette is open and visible.
bool toolWindowShown();
/// Opens the tool palette in its floating window (the tools float from then on), or closes it.
void setToolWindowShown(PaletteModel &model, TavloViewModelInterface *viewModel, bool shown);

} // namespace FloatingPalettes
