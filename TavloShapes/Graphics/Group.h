#pragma once
// A graphic made of other graphics (front-most first). Its bounds are the union of its
// members' geometric bounds; moving or flipping the group moves its members. A rotation
// turns the members as they are drawn (and as lines glued to them find them).

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <optional>

class TAVLOSHAPES_EXPORT Group : public Graphic
{
public:
    Group();
    explicit Group(const GraphicList &graphics);
    ~Group() override;

    QString className() const override { return QStringLiteral("Group"); }
    GraphicPtr copy() const override;
    const Group *asGroup() const override { return this; }

    /// A member's change of a turned group's bounds moves the centre the group turns about;
    /// the group then moves all members so that the others stay where they are drawn. While
    /// one of these lives, it does not: for builders that lay out members themselves.
    class TAVLOSHAPES_EXPORT MembersLaidOutByCaller
    {
    public:
        MembersLaidOutByCaller();
        ~MembersLaidOutByCaller();
        MembersLaidOutByCaller(const MembersLaidOutByCaller &) = delete;
        MembersLaidOutByCaller &operator=(const MembersLaidOutByCaller &) = delete;
    };

    /// Members, front-most first.
    const GraphicList &graphics() const { return m_graphics; }
    /// Replaces the members. W; posts GroupDidSetGraphicsNotification.
    void setGraphics(const GraphicList &graphics);
    /// Members with nested groups expanded (groups themselves left out).
    GraphicList flattenedGraphics() const;
    /// Every member at any depth, nested groups included, depth first.
    GraphicList allGraphics() const;
    /// Recomputes bounds from the members (no undo: bounds follow the members).
    virtual void resetBoundsIfNeeded();

    /// Whether lines glue to the group as a whole (true) or to the member under the pointer
    /// (false, the default).
    bool onlyConnectToTheGroup() const { return m_onlyConnectToTheGroup; }
    void setOnlyConnectToTheGroup(bool only); // W
    bool allowConnections() const override { return m_onlyConnectToTheGroup; }
    /// A merged group stands for one outline combined from its members' (how: the
    /// VTModel::CombineType value), which taking it apart and combining again turns into a
    /// single free-form shape.
    bool drawMerged() const { return m_drawMerged; }
    int drawMergedType() const { return m_drawMergedType; }
    /// Readers only (no undo): the flag comes with the group.
    void setDrawMerged(bool merged, int type = 0);
    /// The outline a merged group stands for: the back-most member's outline combined with
    /// each other member's, front-most first (canvas coordinates). Empty when not merged.
    QPainterPath mergedOutline() const;
    /// A merged group casts its own shadow (of its merged outline); any other group none of
    /// its own: its members cast theirs.
    int shadowType() const override;
    void drawShadow(QPainter &painter, const VTDrawingViewProperties &properties) const override;

    void setLayer(VTLayer *layer) override;
    void childDidChange(Graphic *child, GraphicChangeKind kind) override;
    /// Resizes the members with the group: a member with an autoresizing mask keeps its fixed
    /// margins and size and shares the change among its flexible parts; a member without one
    /// scales with the group.
    void setBounds(const QRectF &bounds) override;
    void moveBy(const QPointF &delta) override;
    void setRotation(double degrees) override;
    QRectF geometricBounds() const override;
    QRectF drawingBounds() const override;
    QPainterPath outlinePath() const override;
    bool isHitByPoint(const QPointF &point, double padding, bool clickThrough) const override;
    void draw(QPainter &painter, const VTDrawingViewProperties &properties) const override;

protected:
    Group(const Group &other);
    /// Adopts members without undo or notices (readers and copies use it).
    void setGraphicsRaw(const GraphicList &graphics);

private:
    /// Lines from outside glued to members find them through this group's transform: while
    /// the group is turned (or was until this change) they follow any change of its frame.
    void frameDidChange();
    /// Whether member changes keep the others where they are drawn (on a canvas, outside
    /// undo and redo, unless the caller lays out the members).
    bool keepsMembersInPlace() const;
    /// Moves every member by `delta` inside the group, lines after the graphics they glue to.
    void shiftMembers(const QPointF &delta);
    /// After a member changed the bounds, moves all members so that the turn about the new
    /// centre leaves them where they were on the canvas.
    void keepMembersInPlace(const QPointF &oldCentre);
    /// Lines inside glued to graphics outside find their targets anew through the turn.
    void followOutsideTargets();

    GraphicList m_graphics;
    bool m_settingMembers = false;
    bool m_onlyConnectToTheGroup = false;
    bool m_drawMerged = false;
    int m_drawMergedType = 0;
    bool m_wasTurned = false;
    bool m_turning = false;
    /// Where the last turns went about, until the group or a member changes otherwise.
    std::optional<QPointF> m_turnPivot;
};
