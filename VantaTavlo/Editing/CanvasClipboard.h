#pragma once
// The clipboard commands of a canvas view: Copy (graphics with PDF, PNG and TIFF made when a
// program asks for them, or the selected guides), Cut, Copy As one picture format, Paste and
// its variants, and Duplicate. Placement follows the paste cascade (PasteCascade). Content
// from other programs goes through ClipboardReader and is refused with a message when it
// fails its checks.

#include "PasteCascade.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>

class EditingHost;
class QMimeData;
class VTLayer;

class VANTATAVLOAPP_EXPORT CanvasClipboard
{
public:
    enum class PictureType { PDF, PNG, TIFF, SVG };

    struct PasteOptions
    {
        bool preserveLocation = false;
        bool onePerLine = false;
        /// Rich text keeps its own style (Paste with Original Style).
        bool keepTextStyle = false;
        /// The pasted graphics are brought into view (Paste with Original Style leaves the view).
        bool scrollToPasted = true;
    };

    explicit CanvasClipboard(EditingHost &host) : m_host(host) {}

    /// The clipboard's change count: it grows every time any program sets the clipboard.
    static int clipboardChangeCount();

    /// The selected graphics, their labels with them, in the canvas's stacking order.
    GraphicList graphicsToCopy() const;
    bool canCopy() const;
    bool canPaste() const;
    /// `data` holds at least one layer.
    static bool holdsLayers(const QMimeData &data);

    void copy();
    void cut();
    void copyAs(PictureType type);
    /// Pastes what the clipboard holds; answers the graphics placed.
    GraphicList paste();
    GraphicList paste(PasteOptions options);
    /// Pastes `data` as the clipboard would (used by drops and tests).
    GraphicList pasteData(const QMimeData &data, bool fromClipboard, PasteOptions options);
    /// Pastes just in front of the first selected graphic: inside its group when it is in one
    /// (where the paste placed them), else on its layer centred on the selection unless a
    /// click chose the place; nothing when nothing is selected.
    GraphicList pasteAbove();
    /// Pastes onto `layer`: layers on the clipboard go in at its place among the canvas's
    /// layers, anything else is pasted as usual and then moved onto it. Answers the graphics.
    GraphicList pasteOnLayer(VTLayer *layer);
    void duplicate();
    /// Pastes picture and SVG files as Paste places new content, the pictures copied into the
    /// document or, with `link`, linked to their files. Answers the graphics.
    GraphicList placeImageFiles(const QList<QUrl> &files, bool link);

    PasteCascade &cascade() { return m_cascade; }
    const PasteCascade &cascade() const { return m_cascade; }
    /// Set while Duplicate changes the selection, so that the change does not reset its cascade.
    bool isDuplicating() const { return m_duplicating; }

private:
    double minorGridSpacing() const;
    bool snapsToGrid() const;
    bool pasteStructure(const QMimeData &data);
    /// Adds the selected guides to what the clipboard holds.
    void addSelectedGuidesToClipboard();
    /// `fromClipboard`: the graphics came from the clipboard (or `ownPasteboard`, a pasteboard
    /// of this command's own, which cascades as new content). `closeOutOfSight`: an open group
    /// the view does not show closes instead of taking them.
    void place(const GraphicList &graphics, bool fromClipboard, bool preserveLocation, bool closeOutOfSight,
               bool ownPasteboard = false);

    EditingHost &m_host;
    PasteCascade m_cascade;
    bool m_duplicating = false;
};
