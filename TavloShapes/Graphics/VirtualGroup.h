#pragma once
// Several selected graphics handled as one while the user moves, resizes or turns them: the
// canvas's stand-in for a multiple selection. It holds its members without owning them (they
// stay where they are in their layers and groups), its bounds are theirs together, and each
// manipulation is passed on to every member, which registers its own undo.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

class TAVLOSHAPES_EXPORT VirtualGroup : public Graphic
{
public:
    explicit VirtualGroup(GraphicList members);
    static std::shared_ptr<VirtualGroup> make(const GraphicList &members) { return std::make_shared<VirtualGroup>(members); }

    QString className() const override { return QStringLiteral("VirtualGroup"); }
    GraphicPtr copy() const override;
    bool isVirtual() const override { return true; }
    /// Editable while every member is.
    bool geometryLocked() const override;
    const GraphicList &graphics() const { return m_members; }

    QRectF geometricBounds() const override;
    QRectF drawingBounds() const override;
    /// Moves every member.
    void moveBy(const QPointF &delta) override;
    /// Scales every member's frame from the old bounds into the new ones.
    void setBounds(const QRectF &bounds) override;
    /// Turns every member by the change from the turn given last (0 at first), about the
    /// centre of them all; the stand-in itself stays unturned.
    void setRotation(double degrees) override;
    QPainterPath outlinePath() const override;
    bool isHitByPoint(const QPointF &point, double padding, bool clickThrough) const override;
    /// The member hit at `point` (front-most first), or null: what a click on the group means.
    GraphicPtr firstLevelHitGraphic(const QPointF &point, double padding) const;
    /// Draws nothing: the members draw themselves.
    void draw(QPainter &painter, const VTDrawingViewProperties &properties) const override;

private:
    VirtualGroup(const VirtualGroup &other) = default;
    void recompute();
    GraphicList m_members;
    double m_turn = 0.0;
    QPointF m_pivot;
};
