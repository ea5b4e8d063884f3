#pragma once
// Undo of a canvas's first automatic layout. The first outermost undo group that opens on a
// canvas that lays itself out (its layout info's automatic layout on) and has not had its first
// layout pass records where the canvas's graphics are (bounds, rotation and flips; a line's
// points) in an undo entry of its own; when the group closes, the canvas counts as laid out.
// Undoing the group, once its own changes are undone, puts the recorded geometry back without
// undo, counts the canvas as not laid out, and for a short while (UndoingInterval) lets its
// changes ask for no new layout, so that the layout stays undone; redo registers the entry
// again. The state is kept beside each canvas for as long as the canvas lives; it is not saved
// with the document. Undo, redo and groups that record nothing take no part. Main thread only.

#include <VantaTavloApp/VantaTavloAppExport.h>

class UndoManager;
class VTModel;

namespace FirstLayoutPass {

/// Milliseconds after the undo during which the canvas asks for no automatic layout.
constexpr int UndoingInterval = 240;

VANTATAVLOAPP_EXPORT bool hasHadFirstLayoutPass(const VTModel &canvas);
VANTATAVLOAPP_EXPORT void setHasHadFirstLayoutPass(const VTModel &canvas, bool had);
VANTATAVLOAPP_EXPORT bool isUndoingFirstLayoutPass(const VTModel &canvas);
VANTATAVLOAPP_EXPORT void setIsUndoingFirstLayoutPass(const VTModel &canvas, bool undoing);

/// An outermost undo group opened on `undo` with `canvas` shown: registers the undo of the
/// first layout with the canvas's geometry when the canvas lays itself out and has not yet.
VANTATAVLOAPP_EXPORT void undoGroupDidOpen(VTModel &canvas, UndoManager &undo);
/// The outermost group is closing: when it holds the undo of the first layout, the canvas
/// counts as laid out from now on.
VANTATAVLOAPP_EXPORT void registerFirstAutoLayoutUndoIfNeeded(VTModel &canvas, UndoManager &undo);

} // namespace FirstLayoutPass
