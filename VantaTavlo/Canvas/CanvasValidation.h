#pragma once
// Whether a canvas command can run now, from the state of the canvas view alone: the
// document's read-only flag, presentation mode, the canvas, the selection, the open group and
// the clipboard. Nothing is changed and nothing is cached.
//
// Answers: Disabled, Enabled, or Undecided where the canvas leaves the command to its caller
// (a command it does not know, or one whose rule lives elsewhere). In a read-only document
// and in presentation mode every command that edits, copies or selects is Disabled.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QString>

class Group;
class QMimeData;
class VTModel;
class VTSelection;

enum class CommandAnswer : unsigned { Disabled = 0, Enabled = 1, Undecided = 2 };

/// What the rules look at.
struct VANTATAVLOAPP_EXPORT CanvasCommandState
{
    VTModel *canvas = nullptr;
    VTSelection *selection = nullptr;
    bool readOnly = false;
    bool presentationMode = false;
    /// The innermost group open for editing, or null.
    Group *openGroup = nullptr;
    /// The clipboard's contents, or null.
    const QMimeData *clipboard = nullptr;
    /// The canvas shown is the document's symbols canvas.
    bool onReferenceCanvas = false;
    /// The symbols being edited there (the window's focused graphics).
    GraphicList focusedGraphics;
    /// A graphic's text is being edited on the canvas.
    bool editingText = false;
    /// The graphic whose text is being edited, or null.
    Graphic *editingGraphic = nullptr;
    /// An image crop is being edited on the canvas.
    bool cropping = false;
    /// What Mask Image would crop exists (GraphicView::canEditCrop).
    bool canEditCrop = false;
    /// The graphic a context menu is open on, or null.
    Graphic *target = nullptr;
    /// The document window shows a sheet (a window-modal dialog).
    bool sheetShown = false;
};

namespace CanvasValidation {

/// The answer for a command identifier of CommandIds.
VANTATAVLOAPP_EXPORT CommandAnswer validate(const CanvasCommandState &state, const QString &command);
/// The answer for a menu item or toolbar button of `command`: Disabled while the window shows
/// a sheet; the command's answer when it decides; else Disabled in presentation mode; else the item's own rule where the canvas has
/// one (the Boolean shape operations); else Undecided.
VANTATAVLOAPP_EXPORT CommandAnswer validateMenuItem(const CanvasCommandState &state, const QString &command);
/// The stacking-order rule: whether a front or back command would move anything.
VANTATAVLOAPP_EXPORT bool frontBackWouldMove(const CanvasCommandState &state, bool front);
/// Whether the read-only gate covers `command`.
VANTATAVLOAPP_EXPORT bool isEditingCommand(const QString &command);
/// The group being edited belongs to an instance of a symbol (never on the symbols canvas).
VANTATAVLOAPP_EXPORT bool insideInstance(const CanvasCommandState &state);
/// A selected graphic lies on a locked layer or inside a group: the selection cannot leave
/// its place for a new or another layer or canvas.
VANTATAVLOAPP_EXPORT bool selectionPinned(const CanvasCommandState &state);
/// On the symbols canvas: the symbol being edited is what is selected (a single graphic
/// symbol always counts).
VANTATAVLOAPP_EXPORT bool rootSelected(const CanvasCommandState &state);
/// On the symbols canvas: the selection takes in the symbol being edited or all its members;
/// elsewhere, as insideInstance.
VANTATAVLOAPP_EXPORT bool rootInvolved(const CanvasCommandState &state);

} // namespace CanvasValidation
