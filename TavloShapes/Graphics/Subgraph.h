#pragma once
// A collapsible group drawn on a background graphic. Expanded, the background frames the
// members with the margins around them; collapsed, the members are hidden and the background
// shrinks to `collapsedSize` at the top-left of the expanded frame. The member list is the
// sub-graphics (front-most first) followed by the background (back-most).

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Group.h>

#include <QtCore/QMarginsF>
#include <QtCore/QSizeF>

#include <memory>

class TAVLOSHAPES_EXPORT Subgraph : public Group
{
public:
    static constexpr double DefaultMargin = 18.0;

    /// A subgraph of `graphics` on `background` (a new one made by `makeBackground` when null).
    static std::shared_ptr<Subgraph> groupGraphics(const GraphicList &graphics, const GraphicPtr &background);
    /// An empty named subgraph (readers of other formats fill it).
    static std::shared_ptr<Subgraph> subgraphWithName(const QString &name, const GraphicPtr &background);

    QString className() const override { return QStringLiteral("Subgraph"); }
    GraphicPtr copy() const override;

    GraphicList subGraphics() const;
    GraphicPtr backgroundGraphic() const { return m_background; }
    QMarginsF margins() const { return m_margins; }
    void setMargins(const QMarginsF &margins); // W
    QSizeF collapsedSize() const { return m_collapsedSize; }
    bool isCollapsed() const { return m_collapsed; }
    void collapse(); // W
    void expand(); // W
    /// Replaces the sub-graphics, keeping the background. W
    void setSubGraphics(const GraphicList &graphics);

    /// Fits the background to the members (expanded) or to the collapsed box. W on the background.
    void fitBackground();

    void resetBoundsIfNeeded() override;
    void childDidChange(Graphic *child, GraphicChangeKind kind) override;
    bool isHitByPoint(const QPointF &point, double padding, bool clickThrough) const override;
    void draw(QPainter &painter, const VTDrawingViewProperties &properties) const override;

protected:
    Subgraph() = default;
    Subgraph(const Subgraph &other);
    void setCollapsed(bool collapsed);
    friend struct SubgraphCoding;

private:
    GraphicPtr m_background;
    QMarginsF m_margins {DefaultMargin, DefaultMargin, DefaultMargin, DefaultMargin};
    QSizeF m_collapsedSize {72, 36};
    QPointF m_collapsedOrigin;
    bool m_collapsed = false;
    bool m_fitting = false;
};
