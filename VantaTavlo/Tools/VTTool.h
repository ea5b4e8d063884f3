#pragma once
// The canvas tools. A tool is a shared strategy object: it owns no window and no canvas. The
// window's mode controller hands it the canvas view's events one at a time (press, drag,
// release, moves, modifier changes), asks it for the cursor, and tells it when it becomes or
// stops being the current tool. One object of each tool class exists for the application (the
// tool manager makes them), so the temporary, sample-mode and inspect flags are shared by every
// window.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <TavloUI/ViewModel/TavloViewModelTypes.h>

#include <QtCore/QPointF>
#include <QtCore/QString>
#include <QtGui/QCursor>
#include <QtGui/QIcon>

class QKeyEvent;
class QMenu;
class QMouseEvent;
class QPainter;
class TavloView;
class VTModel;
class VTModeController;

/// A canvas tool's view of one mouse event: where (canvas points and view units), which button,
/// which modifiers, how many clicks.
struct VANTATAVLOAPP_EXPORT ToolMouseEvent
{
    QPointF point;     ///< canvas points
    QPointF viewPoint; ///< view units
    Qt::MouseButton button = Qt::LeftButton;
    Qt::KeyboardModifiers modifiers;
    int clickCount = 1;

    static ToolMouseEvent fromMouseEvent(const QMouseEvent &event, const TavloView &view, int clickCount = 1);
};

class VANTATAVLOAPP_EXPORT VTTool
{
public:
    /// What a press did: left it to the canvas view's own selection tracking, started a
    /// gesture the tool follows until the release, or was handled at once.
    enum class Press { PassToView, Tracking, Handled };

    VTTool();
    virtual ~VTTool();
    VTTool(const VTTool &) = delete;
    VTTool &operator=(const VTTool &) = delete;

    // Identity -------------------------------------------------------------------------------
    /// The runtime class name stored in "Tool Ordering" ("VTShapeTool", "VTConnectionTool"...).
    virtual QString className() const = 0;
    /// The fixed, untranslated label ("Shape").
    virtual QString label() const = 0;
    virtual QString localizedLabel() const;
    virtual QString localizedLongLabel() const;
    virtual QString toolTip() const;
    virtual ToolType type() const = 0;
    virtual QString baseImageName() const { return label(); }
    /// The named image `baseImageName` + "Tool" from the application's resources.
    virtual QIcon image() const;

    // Hot key --------------------------------------------------------------------------------
    char16_t hotKey() const { return m_hotKey; }
    void setHotKey(char16_t key) { m_hotKey = key; }
    /// "Space" for the space bar, the key's name for the other keys that type nothing ("F5"),
    /// else the key itself (empty without one).
    QString hotKeyString() const;
    /// The hot key a key stands for: the character it types, for a key that types a visible
    /// one; for a key that types none (function keys, arrows, Return, Tab...)
    /// a character of the private-use area made from the key code.
    static char16_t hotKeyForKey(int key, const QString &text);
    /// " (K)" after the tool's name in its tool tip; empty without a hot key.
    QString parentheticalHotKeyString() const;

    // Flags ----------------------------------------------------------------------------------
    virtual bool isInspectable() const { return false; }
    virtual bool isReadOnly() const { return false; }
    virtual bool alwaysSticky() const { return false; }
    virtual bool allowsGraphicSelectionChanges() const { return false; }
    virtual bool hasPopup() const { return false; }
    virtual bool acceptsMouseMovedEvents() const { return false; }
    virtual bool isAllowedInPresentationMode() const { return false; }

    // State ----------------------------------------------------------------------------------
    bool isTemporary() const { return m_temporary; }
    void setIsTemporary(bool temporary) { m_temporary = temporary; }
    bool sampleMode() const { return m_sampleMode; }
    /// Stores the flag and announces a change of the tool's settings (even when unchanged).
    void setSampleMode(bool on);
    bool isInspecting() const { return m_inspectTool; }
    /// Posts "ToolPreferencesChanged" (object: the tool) when the value changes.
    void setInspectTool(bool inspect);
    void inspectStyle() { setInspectTool(true); }
    /// How often the tool announced a change of its settings (the tool palette listens).
    int willChangeCount() const { return m_willChange; }
    void sendWillChange() { ++m_willChange; }
    virtual void resetDefaults() {}

    // Events ---------------------------------------------------------------------------------
    virtual Press mouseDown(const ToolMouseEvent &event, TavloView &view);
    virtual void mouseDragged(const ToolMouseEvent &event, TavloView &view) { (void)event, (void)view; }
    virtual void mouseUp(const ToolMouseEvent &event, TavloView &view) { (void)event, (void)view; }
    /// Another button's press (only the hand tool answers it).
    virtual Press otherMouseDown(const ToolMouseEvent &event, TavloView &view) { (void)event, (void)view; return Press::PassToView; }
    /// Abandons a gesture in progress (Escape, the view went away).
    virtual void cancelTracking(TavloView &view) { (void)view; }
    virtual void mouseMoved(const ToolMouseEvent &event, TavloView &view);
    virtual void mouseExited(TavloView &view) { (void)view; }
    virtual void flagsChanged(Qt::KeyboardModifiers modifiers, TavloView &view) { (void)modifiers, (void)view; }
    /// A key the tool takes while it is current (before the canvas view); false passes it on.
    virtual bool keyPressed(QKeyEvent &event, TavloView &view) { (void)event, (void)view; return false; }
    virtual void becomeActiveTool(TavloView &view) { (void)view; }
    virtual void resignActiveTool(TavloView &view) { (void)view; }
    virtual QCursor cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers);
    virtual bool performToolDoubleClickAction(TavloView &view) { (void)view; return false; }
    /// Draws what the tool shows over the canvas (view coordinates) while it is current.
    virtual void drawOverlay(QPainter &painter, TavloView &view) { (void)painter, (void)view; }
    virtual void popupMenu(QMenu &menu) { (void)menu; }
    /// Whether the tool is in the middle of a construction that spans several clicks (the
    /// window does not return to the selection tool meanwhile).
    virtual bool isConstructing() const { return false; }

    /// The tool's prototype graphic on `model` (creating tools only); the mode controller treats
    /// a tool with a prototype as a creating tool.
    virtual GraphicPtr prototypeInModel(VTModel *model) const { (void)model; return nullptr; }

    /// The eyedropper cursor every tool shows in sample mode.
    static QCursor sampleModeCursor();
    /// The modifier keys held once `event` has been handled: for the press or release of a
    /// modifier key itself, the event reports the state from before it.
    static Qt::KeyboardModifiers modifiersAfter(const QKeyEvent &event);

protected:
    /// The mode controller of the window showing `view`, or null.
    static VTModeController *modeControllerFor(const TavloView &view);
    /// For a pointer moving over the view: its mode controller while `point` (canvas points)
    /// lies in the visible area; outside it the target highlight goes and the answer is null.
    static VTModeController *modeControllerForHover(const QPointF &point, TavloView &view);

private:
    bool m_inspectTool = false;
    bool m_temporary = false;
    bool m_sampleMode = false;
    char16_t m_hotKey = 0;
    int m_willChange = 0;
};
