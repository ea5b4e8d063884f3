#pragma once
// The tool state of one document window: which tool is current, whether it stays chosen after
// use (sticky) or gives way to the selection tool after one use (one-shot, as "Sticky
// Behavior" says), which tool a key chooses and which a held key chooses only while it is down
// (spring-loaded), which tools a read-only document or presentation mode allows. It sits in
// front of the canvas view as an event filter: key presses ask it first, and mouse events go
// to the current tool, which either follows the gesture itself or leaves it to the view's own
// selection tracking.

#include "VTTool.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CanvasTextEditing;
class LinkWindowController;
class QKeyEvent;
class ToolOverlay;
class TavloView;
class VTSelection;
class VTToolManager;

class VANTATAVLOAPP_EXPORT VTModeController : public QObject
{
    Q_OBJECT

public:
    /// What the controller asks of its window; every member may be left empty.
    struct Host
    {
        std::function<bool()> documentReadOnly;
        /// The selection the window shows (the view model's current selection).
        std::function<VTSelection *()> currentSelection;
        std::function<void()> stopFittingInWindow;
        std::function<LinkWindowController *()> linkController;
        /// Whether the canvas view controller runs presentation mode.
        std::function<bool()> presentationMode;
        /// Shows the selection HUD of the window's canvas.
        std::function<void()> showSelectionHUD;
    };

    explicit VTModeController(VTToolManager &manager, Host host = {}, QObject *parent = nullptr);
    ~VTModeController() override;

    /// The controller in front of `view`, or null.
    static VTModeController *forView(const TavloView *view);

    /// Puts the controller in front of `view` (null: none).
    void setGraphicView(TavloView *view);
    TavloView *graphicView() const;
    /// Stops listening and lets go of the view (the document went away).
    void invalidate();
    /// Ends, as Escape would, what the tools follow in the view: the gesture in progress, a
    /// construction over several clicks begun there, the text being edited; the pointer
    /// leaves the view. Done whenever the view lets go of what it shows (its window closes,
    /// another canvas comes into it).
    void endGestures();

    bool readOnly() const { return m_readOnly; }
    /// Shows the window's selection HUD (after a click began editing text).
    void showSelectionHUD()
    {
        if (m_host.showSelectionHUD)
            m_host.showSelectionHUD();
    }
    /// Whether the window's document is read-only (only tools usable there are offered).
    bool documentReadOnly() const;
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // Tool queries -------------------------------------------------------------------------
    /// The tools offered in the window: every tool, or in a read-only document the read-only
    /// tools with the browse tool first.
    std::vector<VTTool *> tools() const;
    /// The tool of exactly that class, or null (also for an editing tool of a read-only document).
    VTTool *toolOfClass(const QString &className) const;
    VTTool *selectionTool() const;
    VTTool *browseTool() const;
    VTTool *toolForGraphic(const Graphic &graphic) const;
    VTTool *toolForChar(char16_t character) const;
    VTTool *toolWithEvent(const QKeyEvent &event) const;
    VTTool *snapBackTool() const;
    VTTool *currentTool() const { return m_currentTool; }
    VTTool *lastTool() const { return m_lastTool; }
    bool isSticky() const { return m_isSticky; }
    bool activeTextEditor() const;

    // Tool changes -------------------------------------------------------------------------
    void switchToSelectionMode();
    void switchToActionMode();
    /// The guarded change: refused in read-only documents and presentation mode, stickiness
    /// from "Sticky Behavior" unless `overrideSticky`.
    void switchToTool(VTTool *tool, bool overrideSticky);
    void setCurrentTool(VTTool *tool, bool makeSticky);
    void switchToTemporaryTool(VTTool *tool);
    void switchFromTemporaryTool(VTTool *tool);
    void selectedToolDidChange();
    /// A tool chooser's action; `modifiers` of the click (Shift or Ctrl runs the tool's
    /// double-click action when it has one).
    void selectToolAction(Qt::KeyboardModifiers modifiers);
    void toolDefaultsWereReset();

    // Events -------------------------------------------------------------------------------
    bool handleKeyDown(const QKeyEvent &event);
    bool handleKeyUp(const QKeyEvent &event);
    void graphicViewPerformedMouseDown();
    /// The current tool's cursor for the pointer where it is (or at `canvasPoint`).
    void setCurrentCursor();
    void setCurrentCursor(const QPointF &canvasPoint, Qt::KeyboardModifiers modifiers);
    void graphicViewDidCreateGraphic(const GraphicPtr &graphic);
    const GraphicList &graphicsToBeSelected() const { return m_graphicsToBeSelected; }

    // The view's target graphic (what a click would act on) -----------------------------------
    Graphic *targetGraphic() const;
    int targetInfo() const { return m_targetInfo; }
    int targetHighlightMode() const { return m_targetHighlight; }
    void setTargetGraphic(Graphic *graphic, int targetInfo = 0, int highlightMode = 2);
    /// The action tool's highlight for the pointer at `point` (canvas points).
    void updateActionTarget(const QPointF &point);
    void stopFittingInWindow();
    LinkWindowController *linkController() const;

    // Text editing ---------------------------------------------------------------------------
    /// Starts editing `graphic`'s text with the caret nearest `point` (or at the end).
    bool editText(const GraphicPtr &graphic, const QPointF *point);
    void endEditing();
    CanvasTextEditing *textEditing() const { return m_textEditing.get(); }

    /// Whether a tool follows a gesture now.
    bool isTracking() const { return m_tracking != nullptr; }

signals:
    void currentToolChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool mousePress(QMouseEvent &event, int clickCount);
    bool mouseMove(QMouseEvent &event);
    bool mouseRelease(QMouseEvent &event);
    /// Abandons the gesture in progress: the tool's, or the canvas view's own when the tool
    /// passed the press on; what the gesture moved goes back. The rest of the press is ignored.
    void cancelGesture();
    /// Once a construction over several clicks has ended, the release of a tool's hot key that
    /// came meanwhile is handled as if it came now (a held tool gives way at last).
    void replayDeferredKeyUp();
    /// Whether the current tool has a construction under way in this view (a tool is shared
    /// by every window, but what it constructs belongs to the view it began in).
    bool constructingHere() const;
    /// Notes whether the current tool's construction is this view's, after an event reached it.
    void noteConstruction();
    /// A press about to reach `tool`: a construction it has under way in another view ends
    /// there first.
    void takeOverConstruction(VTTool *tool);
    void graphicSelectionChanged(const void *sender);
    bool presentationMode() const;
    VTSelection *currentSelection() const;

    VTToolManager &m_manager;
    Host m_host;
    QPointer<TavloView> m_view;
    VTTool *m_currentTool = nullptr;
    bool m_isSticky = false;
    VTTool *m_lastTool = nullptr;
    VTTool *m_snapBackTool = nullptr;
    bool m_lastToolWasSticky = false;
    bool m_readOnly = false;
    GraphicList m_graphicsToBeSelected;

    std::weak_ptr<Graphic> m_target;
    Graphic *m_targetRaw = nullptr;
    int m_targetInfo = 0;
    int m_targetHighlight = 0;

    // The gesture in progress: the tool that follows it, or the view's own tracking.
    VTTool *m_tracking = nullptr;
    Qt::MouseButton m_trackingButton = Qt::NoButton;
    bool m_passedToView = false;
    bool m_sampleAtPress = false;
    bool m_swallowRelease = false;
    // The release of the current tool's hot key during a construction: key and text.
    std::optional<std::pair<int, QString>> m_deferredKeyUp;

    std::unique_ptr<CanvasTextEditing> m_textEditing;
    QPointer<ToolOverlay> m_overlay;
    NotificationToken m_selectionToken;
};
