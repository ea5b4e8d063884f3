#pragma once
// The tools that select and look: the selection tool (the canvas view's own click tracking),
// zoom, hand, the action (browse) tool, and the divider that marks where the compact tool set
// ends.

#include "VTTool.h"

#include <QtCore/QRectF>

#include <optional>

class QScrollArea;
struct VTKnob;

/// The lowest and highest zoom factors (0.05 in single precision, widened).
inline constexpr double VTMinZoom = double(0.05f);
inline constexpr double VTMaxZoom = 64.0;

class VANTATAVLOAPP_EXPORT VTSelectionTool : public VTTool
{
public:
    QString className() const override { return QStringLiteral("VTSelectionTool"); }
    QString label() const override { return QStringLiteral("Selection"); }
    QString toolTip() const override;
    ToolType type() const override { return ToolType::Selection; }
    bool alwaysSticky() const override { return true; }
    bool acceptsMouseMovedEvents() const override { return true; }
    /// The canvas view selects, moves, resizes and draws the rubber band itself.
    Press mouseDown(const ToolMouseEvent &event, TavloView &view) override;
    void mouseUp(const ToolMouseEvent &event, TavloView &view) override;
    void cancelTracking(TavloView &view) override;
    void becomeActiveTool(TavloView &view) override;
    void mouseMoved(const ToolMouseEvent &event, TavloView &view) override;
    QCursor cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers) override;
    void flagsChanged(Qt::KeyboardModifiers modifiers, TavloView &view) override;
    void mouseExited(TavloView &view) override;
    /// The distances from the selection to the graphic measured with Alt held.
    void drawOverlay(QPainter &painter, TavloView &view) override;

    /// The frame handle (1 north-west ... 8 north, counter-clockwise) a cursor shows for knob
    /// `knob` of a graphic turned by `rotation` degrees; -2 when the knob has no direction.
    static int adjustedKnob(int knobType, int knob, double rotation);
    /// The cursor image for frame handle `knob` (after the rotation adjustment): rotate
    /// cursors with Ctrl over a graphic that can turn, shear arrows with Ctrl and Alt over a
    /// side handle, resize cursors otherwise.
    static QString imageNameForKnob(int knob, const Graphic &graphic, bool command, bool option);
    /// The cursor image over `knob` of `graphic`; empty for the arrow.
    static QString cursorImageName(const VTKnob &knob, const Graphic &graphic, bool command, bool option);
    /// The cursor an image name stands for, made once for the process; none for an unknown name.
    static std::optional<QCursor> cursorForImageName(const QString &name);
    /// The graphic the distances are shown to, while Alt is held over it.
    GraphicPtr measuredGraphic() const { return m_measured.lock(); }

private:
    void setMeasured(const GraphicPtr &graphic, TavloView &view);

    bool m_mouseIsDown = false;
    std::weak_ptr<Graphic> m_measured;
};

class VANTATAVLOAPP_EXPORT VTZoomTool : public VTTool
{
public:
    QString className() const override { return QStringLiteral("VTZoomTool"); }
    QString label() const override { return QStringLiteral("Zoom"); }
    QString toolTip() const override;
    ToolType type() const override { return ToolType::Zoom; }
    bool isReadOnly() const override { return true; }
    bool isAllowedInPresentationMode() const override { return true; }
    bool performToolDoubleClickAction(TavloView &view) override;
    QCursor cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers) override;
    /// Alt shows the zoom-out cursor at once.
    void flagsChanged(Qt::KeyboardModifiers modifiers, TavloView &view) override;
    Press mouseDown(const ToolMouseEvent &event, TavloView &view) override;
    void mouseDragged(const ToolMouseEvent &event, TavloView &view) override;
    void mouseUp(const ToolMouseEvent &event, TavloView &view) override;
    void cancelTracking(TavloView &view) override;
    /// The dragged rectangle (canvas points; empty while none is dragged).
    QRectF band() const { return m_band; }
    /// The area the zoom to the dragged rectangle will fill the window with (canvas points).
    QRectF target() const { return m_target; }

    /// The zoom that fits `rect` (canvas points) into a view showing `visible` at `zoom`:
    /// two decimals rounded down after a small upward bias, within the zoom range.
    static double fittedZoom(const QRectF &rect, const QSizeF &visible, double zoom);
    /// The rounding of a raw fitted factor.
    static double roundedZoom(double raw);

private:
    QPointF m_pressViewPoint;
    QPointF m_anchor;
    QPointF m_previous;
    Qt::KeyboardModifiers m_pressModifiers;
    QRectF m_band;
    QRectF m_target;
    double m_zoom = -1;
    bool m_started = false;
    bool m_tracking = false;
};

class VANTATAVLOAPP_EXPORT VTHandTool : public VTTool
{
public:
    QString className() const override { return QStringLiteral("VTHandTool"); }
    QString label() const override { return QStringLiteral("Hand"); }
    QString toolTip() const override;
    ToolType type() const override { return ToolType::Hand; }
    bool isReadOnly() const override { return true; }
    bool isAllowedInPresentationMode() const override { return true; }
    QCursor cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers) override;
    /// The selection HUD stays out of the way while the hand is current.
    void becomeActiveTool(TavloView &view) override;
    void resignActiveTool(TavloView &view) override;
    Press mouseDown(const ToolMouseEvent &event, TavloView &view) override;
    Press otherMouseDown(const ToolMouseEvent &event, TavloView &view) override;
    void mouseDragged(const ToolMouseEvent &event, TavloView &view) override;
    void mouseUp(const ToolMouseEvent &event, TavloView &view) override;
    /// The canvas stays where the drag took it; the hand lets go.
    void cancelTracking(TavloView &view) override;
    /// The button whose release ends the drag (none while no drag runs).
    Qt::MouseButton trackingButton() const { return m_button; }

    static QScrollArea *scrollAreaOf(const TavloView &view);

private:
    QPoint m_startScroll;
    QPointF m_startGlobal;
    Qt::MouseButton m_button = Qt::NoButton;
};

/// The action tool: follows the actions of graphics (links, jumps) in browsing and presentation.
class VANTATAVLOAPP_EXPORT VTBrowseTool : public VTTool
{
public:
    QString className() const override { return QStringLiteral("VTBrowseTool"); }
    QString label() const override { return QStringLiteral("Action"); }
    QString toolTip() const override;
    ToolType type() const override { return ToolType::Browse; }
    QString baseImageName() const override { return QStringLiteral("BrowseAction"); }
    bool isReadOnly() const override { return true; }
    bool acceptsMouseMovedEvents() const override { return true; }
    bool isAllowedInPresentationMode() const override { return true; }
    QCursor cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers) override;
    /// The highlight shows at once what a click where the pointer is would act on.
    void becomeActiveTool(TavloView &view) override;
    /// The highlight follows the pointer (presenting, only when the presentation highlights
    /// on hovering).
    void mouseMoved(const ToolMouseEvent &event, TavloView &view) override;
    /// The highlight follows the pointer while the button is down; the release runs the
    /// action of the graphic under it.
    Press mouseDown(const ToolMouseEvent &event, TavloView &view) override;
    void mouseDragged(const ToolMouseEvent &event, TavloView &view) override { mouseMoved(event, view); }
    void mouseUp(const ToolMouseEvent &event, TavloView &view) override;
};

class VANTATAVLOAPP_EXPORT VTDividerTool : public VTTool
{
public:
    QString className() const override { return QStringLiteral("VTDividerTool"); }
    QString label() const override { return QStringLiteral("Show expanded tool set"); }
    QString localizedLabel() const override;
    QString toolTip() const override;
    ToolType type() const override { return ToolType::Divider; }
    QIcon image() const override;
};
