#pragma once
// The tools that draw: shapes, standalone lines, connections glued to the shapes at their ends,
// artboards on the artboard layer, and text shapes (or the text of a shape clicked).

#include "VTGraphicTool.h"

#include <TavloShapes/Interaction/VTKnob.h>

#include <optional>

class LineGraphic;

class VANTATAVLOAPP_EXPORT VTShapeTool : public VTGraphicTool
{
public:
    QString className() const override { return QStringLiteral("VTShapeTool"); }
    QString label() const override { return QStringLiteral("Shape"); }
    QString toolTip() const override;
    ToolType type() const override { return ToolType::Shape; }
    GraphicPtr prototypeInModel(VTModel *model) const override;

protected:
    /// A new shape gets the magnets the canvas's appearance settings prescribe.
    void editCreatedGraphic(const GraphicPtr &graphic, TavloView &view) override;
};

class VANTATAVLOAPP_EXPORT VTArtboardTool : public VTShapeTool
{
public:
    QString className() const override { return QStringLiteral("VTArtboardTool"); }
    QString label() const override { return QStringLiteral("Artboard"); }
    QString toolTip() const override;
    ToolType type() const override { return ToolType::Artboard; }
    GraphicPtr prototypeInModel(VTModel *model) const override;
    /// A press selects the artboard under it: a frame handle resizes it, its border moves it;
    /// elsewhere a new artboard is drawn.
    Press mouseDown(const ToolMouseEvent &event, TavloView &view) override;
    QCursor cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers) override;

    /// The artboard under `point` (graphics of artboard layers only), or null.
    static GraphicPtr artboardUnderPoint(TavloView &view, const QPointF &point);

protected:
    VTLayer *layerToAddGraphics(TavloView &view) const override;

private:
    /// What a press on `artboard` at `point` reaches: a frame handle, the border, or neither.
    enum class Part { None, Handle, Border };
    static Part partUnderPoint(const Graphic &artboard, const QPointF &point, TavloView &view,
                               std::optional<VTKnob> *knob = nullptr);
};

/// Lines: a drag draws a line from the press to the release; a click starts a line through
/// the points clicked next, which a double click (or Return) ends and Escape abandons.
class VANTATAVLOAPP_EXPORT VTLineTool : public VTGraphicTool
{
public:
    Press mouseDown(const ToolMouseEvent &event, TavloView &view) override;
    bool keyPressed(QKeyEvent &event, TavloView &view) override;
    void cancelTracking(TavloView &view) override;
    void resignActiveTool(TavloView &view) override { cancelTracking(view); }
    bool isConstructing() const override { return !m_points.empty(); }
    const std::vector<QPointF> &constructionPoints() const { return m_points; }
    QString className() const override { return QStringLiteral("VTLineTool"); }
    QString label() const override { return QStringLiteral("Line"); }
    QString toolTip() const override;
    ToolType type() const override { return ToolType::Line; }
    bool allowSelectionAndKnobs() const override { return false; }
    bool acceptsMouseMovedEvents() const override { return true; }
    GraphicPtr prototypeInModel(VTModel *model) const override;
    /// Standalone lines show no connection target.
    void mouseMoved(const ToolMouseEvent &event, TavloView &view) override;
    void flagsChanged(Qt::KeyboardModifiers modifiers, TavloView &view) override;

protected:
    void beginShaping(Graphic &graphic, const ToolMouseEvent &event, TavloView &view) override;
    void continueShaping(Graphic &graphic, const ToolMouseEvent &event, TavloView &view) override;
    bool finishShaping(Graphic &graphic, const ToolMouseEvent &event, TavloView &view) override;
    /// Glues the ends of a finished line (connections only).
    virtual void glueEnds(LineGraphic &line, TavloView &view) { (void)line, (void)view; }

private:
    void finishConstruction(TavloView &view);

    std::vector<QPointF> m_points;
};

/// Connection lines: the line's tail glues to what the press was on, its head to what the
/// release is on (a magnet within reach, else the graphic as a whole).
class VANTATAVLOAPP_EXPORT VTConnectionTool : public VTLineTool
{
public:
    QString className() const override { return QStringLiteral("VTConnectionTool"); }
    QString label() const override { return QStringLiteral("Connection"); }
    QString localizedLabel() const override;
    QString toolTip() const override;
    ToolType type() const override { return ToolType::Connection; }
    GraphicPtr prototypeInModel(VTModel *model) const override;
    /// Highlights the graphic a line end would glue to.
    void mouseMoved(const ToolMouseEvent &event, TavloView &view) override;
    void flagsChanged(Qt::KeyboardModifiers modifiers, TavloView &view) override { (void)modifiers, (void)view; }

    /// What an end dropped at `point` glues to on the view's active layer (null: nothing).
    static GraphicPtr connectionTarget(const LineGraphic &line, const QPointF &point, TavloView &view, int *targetInfo);

protected:
    void glueEnds(LineGraphic &line, TavloView &view) override;
};

/// Text shapes: a press on a graphic whose text can be edited edits it; elsewhere a new text
/// shape that grows with its text is made and edited at once.
class VANTATAVLOAPP_EXPORT VTTextTool : public VTGraphicTool
{
public:
    QString className() const override { return QStringLiteral("VTTextTool"); }
    QString label() const override { return QStringLiteral("Text"); }
    QString toolTip() const override;
    ToolType type() const override { return ToolType::Text; }
    bool allowsGraphicSelectionChanges() const override { return true; }
    bool acceptsMouseMovedEvents() const override { return true; }
    GraphicPtr prototypeInModel(VTModel *model) const override;
    QCursor cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers) override;
    void mouseMoved(const ToolMouseEvent &event, TavloView &view) override;
    Press mouseDown(const ToolMouseEvent &event, TavloView &view) override;

    /// The graphic whose text a press at `point` edits (a line's label), or the line a press
    /// adds a label to, or null; `wouldCreate` says whether the press makes new text.
    static GraphicPtr editableTextGraphicAt(const QPointF &point, TavloView &view, bool *wouldCreate = nullptr);
    /// A new label from the text prototype on `line` where `point` lies, as one undoable
    /// change; null when the line takes none.
    GraphicPtr addLabel(LineGraphic &line, const QPointF &point, TavloView &view);

protected:
    void postProcessCreatedGraphic(Graphic &graphic) override;
    void editCreatedGraphic(const GraphicPtr &graphic, TavloView &view) override;
};
