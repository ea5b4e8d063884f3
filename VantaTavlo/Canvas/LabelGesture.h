#pragma once
// Drags a line label along its line, or across it with Shift, while it stays attached. Along
// the line the label's centre follows the pointer to the nearest place on the line within
// 79 points (farther away it stays put); across the line its offset follows the pointer
// within 40 points either side. One "Move" undo entry. (With Meta held the canvas view takes
// the label off its line and moves it as an ordinary graphic.)

#include "CanvasGestures.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <optional>

class LineGraphic;
class VTLabelConnection;

class VANTATAVLOAPP_EXPORT LabelGesture : public CanvasGesture
{
public:
    /// Paddings tried for a hit on the line, from the first up to the last, by two.
    static constexpr double FirstPadding = 5.0;
    static constexpr double LastAlongPadding = 79.0;
    static constexpr double LastAcrossPadding = 39.0;
    /// Half the length of the segment across the line that the offset follows.
    static constexpr double AcrossReach = 40.0;

    /// Null when `label` is no label of a line.
    static std::unique_ptr<LabelGesture> make(const GraphicPtr &label, UndoManager *undo, const QPointF &start);
    ~LabelGesture() override;
    void move(const QPointF &point, Qt::KeyboardModifiers modifiers) override;
    bool release(const QPointF &point, Qt::KeyboardModifiers modifiers) override;
    void cancel() override;

    LineGraphic &line() const { return *m_line; }
    const GraphicPtr &label() const { return m_label; }
    QPointF startPoint() const { return m_start; }

    /// The position (0..1) on `line` whose point, `offset` off the line, lies nearest `wanted`;
    /// none when no point of the line lies within the last padding of `wanted`.
    static std::optional<double> positionAlong(const LineGraphic &line, const QPointF &wanted, double offset);
    /// The offset across `line` at `position` that `point` asks for; none when the point lies
    /// farther than the last padding from the segment across the line.
    static std::optional<double> offsetAcross(const LineGraphic &line, double position, const QPointF &point);

private:
    LabelGesture(const GraphicPtr &label, std::shared_ptr<LineGraphic> line, UndoManager *undo, const QPointF &start);
    void place(double position, double offset);

    GraphicPtr m_label;
    std::shared_ptr<LineGraphic> m_line;
    QPointF m_start;
    QPointF m_toStartingCentre;
    double m_startPosition;
    double m_startOffset;
    SilentEdit m_edit;
    bool m_done = false;
};
