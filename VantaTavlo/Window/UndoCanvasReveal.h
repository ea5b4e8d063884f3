#pragma once
// Undo and redo bring the canvas they changed into view: while the document's undo manager
// replays a step, the first canvas whose graphics or settings change is noted, and when the
// step is done the window shows it (unless it shows it already, or another window of the
// document is the one in front).

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/NotificationToken.h>

#include <functional>
#include <vector>

class VTAbstractDocument;
class VTModel;

class VANTATAVLOAPP_EXPORT UndoCanvasReveal
{
public:
    /// `show` shows a canvas in the window; `inFront` tells whether the window is the
    /// document's front one.
    UndoCanvasReveal(std::function<void(VTModel *)> show, std::function<bool()> inFront);

    /// Follows this document's undo manager and canvases (none: nothing).
    void setDocument(VTAbstractDocument *document);

private:
    void noteChange(const void *canvas);
    void replayEnded();

    std::function<void(VTModel *)> m_show;
    std::function<bool()> m_inFront;
    VTAbstractDocument *m_document = nullptr;
    std::vector<NotificationToken> m_tokens;
    bool m_replaying = false;
    const void *m_changed = nullptr;
};
