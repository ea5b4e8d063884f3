#pragma once
// The tools that change what is there: the pen (a shape through clicked points), the point
// editor (dragging the points of lines and free-form shapes), the style brush (copies one
// graphic's styles onto others), the rubber stamp (repeats a graphic), magnets, and the
// diagramming tool (adds a connected child, sibling or parent of the selected shape).

#include "VTGraphicTool.h"

#include <Vanta/Plist.h>

#include <optional>
#include <vector>

class LineGraphic;
class ShapedGraphic;

/// One undoable change on a canvas, named once at its end.
VANTATAVLOAPP_EXPORT void performUndoableChange(VTModel &model, const QString &actionName,
                                                const std::function<void()> &change);

class VANTATAVLOAPP_EXPORT VTPenTool : public VTGraphicTool
{
public:
    QString className() const override { return QStringLiteral("VTPenTool"); }
    QString label() const override { return QStringLiteral("Pen"); }
    QString toolTip() const override;
    ToolType type() const override { return ToolType::Pen; }
    GraphicPtr prototypeInModel(VTModel *model) const override;
    /// Each click adds a point; a double click, a click on the first point or Return ends the
    /// shape (closed), Escape abandons it.
    Press mouseDown(const ToolMouseEvent &event, TavloView &view) override;
    void mouseMoved(const ToolMouseEvent &event, TavloView &view) override;
    bool keyPressed(QKeyEvent &event, TavloView &view) override;
    void cancelTracking(TavloView &view) override;
    void resignActiveTool(TavloView &view) override { cancelTracking(view); }
    bool isConstructing() const override { return !m_points.empty(); }
    const std::vector<QPointF> &constructionPoints() const { return m_points; }
    std::optional<QPointF> rubberPoint() const { return m_rubber; }

private:
    void finish(TavloView &view);

    std::vector<QPointF> m_points;
    std::optional<QPointF> m_rubber;
};

class VANTATAVLOAPP_EXPORT VTBezierPointsTool : public VTTool
{
public:
    QString className() const override { return QStringLiteral("VTBezierPointsTool"); }
    QString label() const override { return QStringLiteral("Point Editor"); }
    QString baseImageName() const override { return QStringLiteral("BezierPoints"); }
    QString toolTip() const override;
    ToolType type() const override { return ToolType::PointEditor; }
    bool alwaysSticky() const override { return true; }
    bool allowsGraphicSelectionChanges() const override { return true; }
    bool acceptsMouseMovedEvents() const override { return true; }
    Press mouseDown(const ToolMouseEvent &event, TavloView &view) override;
    void mouseDragged(const ToolMouseEvent &event, TavloView &view) override;
    void mouseUp(const ToolMouseEvent &event, TavloView &view) override;
    void cancelTracking(TavloView &view) override;
    QCursor cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers) override;

    /// The editable points of a line or free-form shape (canvas points).
    static std::vector<QPointF> editablePoints(const Graphic &graphic);
    /// Puts the points back (same count as editablePoints answered).
    static void setEditablePoints(Graphic &graphic, const std::vector<QPointF> &points);

private:
    int pointUnder(const Graphic &graphic, const QPointF &point, const TavloView &view) const;

    GraphicPtr m_graphic;
    std::vector<QPointF> m_startPoints;
    int m_index = -1;
    QPointF m_press;
    bool m_moved = false;
};

class VANTATAVLOAPP_EXPORT VTStyleTool : public VTTool
{
public:
    QString className() const override { return QStringLiteral("VTStyleTool"); }
    QString label() const override { return QStringLiteral("Style Brush"); }
    QString baseImageName() const override { return QStringLiteral("StyleBrush"); }
    QString toolTip() const override;
    ToolType type() const override { return ToolType::StyleBrush; }
    bool allowsGraphicSelectionChanges() const override { return true; }
    bool hasPopup() const override { return true; }
    /// Alt-click copies the styles of the graphic under the mouse; a click paints them on it.
    Press mouseDown(const ToolMouseEvent &event, TavloView &view) override;
    void mouseMoved(const ToolMouseEvent &event, TavloView &view) override;
    QCursor cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers) override;
    void resetDefaults() override;
    const std::optional<PlistDictionary> &copiedStyle() const { return m_style; }

private:
    std::optional<PlistDictionary> m_style;
};

class VANTATAVLOAPP_EXPORT VTStampTool : public VTTool
{
public:
    QString className() const override { return QStringLiteral("VTStampTool"); }
    QString label() const override { return QStringLiteral("Rubber Stamp"); }
    QString baseImageName() const override { return QStringLiteral("Stamp"); }
    QString toolTip() const override;
    ToolType type() const override { return ToolType::RubberStamp; }
    bool allowsGraphicSelectionChanges() const override { return true; }
    bool acceptsMouseMovedEvents() const override { return true; }
    bool hasPopup() const override { return true; }
    /// Alt-click picks up the graphic under the mouse; a click stamps a copy centred there.
    Press mouseDown(const ToolMouseEvent &event, TavloView &view) override;
    void mouseMoved(const ToolMouseEvent &event, TavloView &view) override;
    QCursor cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers) override;
    void resetDefaults() override { m_stamp.reset(); }
    GraphicPtr stampGraphic() const { return m_stamp; }

private:
    GraphicPtr m_stamp;
};

class VANTATAVLOAPP_EXPORT VTMagnetTool : public VTTool
{
public:
    QString className() const override { return QStringLiteral("VTMagnetTool"); }
    QString label() const override { return QStringLiteral("Magnet"); }
    QString toolTip() const override;
    ToolType type() const override { return ToolType::Magnet; }
    bool acceptsMouseMovedEvents() const override { return true; }
    /// A click on a shape adds a magnet; a drag on a magnet moves it; Alt-click deletes it.
    Press mouseDown(const ToolMouseEvent &event, TavloView &view) override;
    void mouseDragged(const ToolMouseEvent &event, TavloView &view) override;
    void mouseUp(const ToolMouseEvent &event, TavloView &view) override;
    void cancelTracking(TavloView &view) override;
    void mouseMoved(const ToolMouseEvent &event, TavloView &view) override;

private:
    GraphicPtr m_graphic;
    int m_index = -1;
    QPointF m_startUnit;
    bool m_moved = false;
};

class VANTATAVLOAPP_EXPORT VTDiagramTool : public VTTool
{
public:
    QString className() const override { return QStringLiteral("VTDiagramTool"); }
    QString label() const override { return QStringLiteral("Diagramming"); }
    QString baseImageName() const override { return QStringLiteral("Diagram"); }
    QString toolTip() const override;
    ToolType type() const override { return ToolType::Diagramming; }
    bool allowsGraphicSelectionChanges() const override { return true; }
    bool acceptsMouseMovedEvents() const override { return true; }
    /// A click adds a shape at the click connected from the selected shape (a child); Alt
    /// adds a sibling (connected from the selected shape's parent), Shift a parent, Ctrl an
    /// unconnected shape.
    Press mouseDown(const ToolMouseEvent &event, TavloView &view) override;
    QCursor cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers) override;
};
