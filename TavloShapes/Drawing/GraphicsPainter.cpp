/*
 * Paints graphics back to front by walking the tree of groups with one painter. The public
 * functions build a Walk: drawModel hands layers to drawLayerGraphics, which runs a shadow pass
 * and then a pass that draws shadow, highlight and body together. Entering a group changes both
 * the painter's transform and the area to draw, and leaving it puts both back. Bodies and
 * highlights may be copied from the picture cache, which leaves its own transform on the painter,
 * so other painting has to end the copying first.
 */
#include "GraphicsPainter.h"

#include "GraphicPictureCache.h"
#include "VTDrawingViewProperties.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <utility>

namespace {

/// Deeper nesting than this is drawn as the group draws itself (a hostile file's loop guard).
constexpr int MaximumGroupDepth = 256;

bool isTableGroup(const Graphic &graphic)
{
    return graphic.asGroup() && dynamic_cast<const TableGroup *>(&graphic);
}

// A null rect stands for no limit. Without that test intersects() would answer false for it and
// nothing would be drawn.
bool meets(const Graphic &graphic, const QRectF &rect)
{
    return rect.isNull() || graphic.drawingBounds().intersects(rect);
}

/// The members a group shows: a collapsed subgraph shows only its background.
GraphicList shownMembers(const Group &group)
{
    // A collapsed subgraph without a background gives an empty list, so the callers' loops draw
    // nothing for it.
    if (const auto *subgraph = dynamic_cast<const Subgraph *>(&group); subgraph && subgraph->isCollapsed())
        return subgraph->backgroundGraphic() ? GraphicList {subgraph->backgroundGraphic()} : GraphicList {};
    return group.graphics();
}

/// The outermost graphic holding the one whose text is being edited: it casts no shadow while
/// the editor is open over it.
const Graphic *unshadowedGraphic(const VTDrawingViewProperties &properties)
{
    // Null when no text is being edited, and then no graphic matches it. The depth bound ends the
    // climb even if group links form a loop.
    const Graphic *top = properties.editingGraphic;
    for (int depth = 0; top && top->group() && depth < MaximumGroupDepth; ++depth)
        top = top->group();
    return top;
}

/// Draws with the area to draw kept in the coordinates of the group being drawn.
class Walk
{
public:
    // Keeps a reference to `options`, which must therefore outlive the walk.
    Walk(QPainter &painter, const VTDrawingViewProperties &properties, const GraphicsPainter::Options &options)
        : m_painter(painter), m_properties(properties), m_options(options), m_unshadowed(unshadowedGraphic(properties))
    {
    }
    // Ends a run of copying, so the caller gets the painter back with its own transform.
    ~Walk() { (void)painter(); }
    Walk(const Walk &) = delete;
    Walk &operator=(const Walk &) = delete;

    void shadow(const Graphic &graphic, int type, int depth)
    {
        // Stopping at the outermost graphic also skips all shadows inside it, since its members
        // are not reached from here.
        if (!graphic.isVisible() || m_insideUnshadowed || &graphic == m_unshadowed)
            return;
        const Group *group = graphic.asGroup();
        // Groups pass this test and are opened below, so shaped members are turned away one by
        // one.
        if (!group && m_options.layer == GraphicsPainter::LayerKind::Artboard && dynamic_cast<const ShapedGraphic *>(&graphic))
            return;
        if (group && !group->drawMerged() && depth < MaximumGroupDepth) {
            // Has to come before the members are tested: their bounds are compared with the area
            // in the group's coordinates.
            Inside inside(*this, *group);
            const GraphicList members = shownMembers(*group);
            for (auto it = members.rbegin(); it != members.rend(); ++it)
                if (*it && meets(**it, m_properties.drawingRect))
                    shadow(**it, type, depth + 1);
            return;
        }
        if (graphic.shadowType() == type) {
            // painter() ends any copying before save(); after that m_painter can be used directly.
            painter().save();
            graphic.drawShadow(m_painter, m_properties);
            m_painter.restore();
        }
    }

    /// `outermostIsTable`: the top-level graphic is a table; `inTable`: the direct group is one.
    void adorned(const Graphic &graphic, bool outermostIsTable, bool inTable, int depth)
    {
        if (!graphic.isVisible())
            return;
        if (m_options.willDrawGraphic)
            m_options.willDrawGraphic(graphic);
        // Set for this graphic and whatever is drawn inside it, and put back at the end so that
        // siblings still cast shadows. Once true it stays true further down.
        const bool wasInsideUnshadowed = std::exchange(m_insideUnshadowed, m_insideUnshadowed || &graphic == m_unshadowed);
        const Group *group = graphic.asGroup();
        if (!group || depth >= MaximumGroupDepth) {
            // Inside a table the shadows were already drawn by the table's own pass, which
            // descends into groups in its cells.
            if (!outermostIsTable && m_properties.drawShadows)
                shadow(graphic, GraphicsPainter::ShadowBelow, depth);
            // Drawn before the body, which then covers the part of the stroke beneath it. A
            // table's direct members wait until all cells are drawn.
            if (!inTable)
                highlight(graphic);
            GraphicPictureCache *pictures = m_properties.drawingCache;
            // The bare m_painter keeps a run of copies going. When the cache declines, the body is
            // drawn here, after painter() has put the transform back.
            if (!pictures || !pictures->draw(m_painter, graphic, m_properties)) {
                painter().save();
                graphic.draw(m_painter, m_properties);
                m_painter.restore();
            }
        } else {
            const bool isTable = isTableGroup(graphic);
            // A merged group stands for one shape: it casts its own shadow, its members none.
            if (group->drawMerged()) {
                // Must precede setting the flag below, because shadow() returns at once while it
                // is set.
                if (!outermostIsTable && m_properties.drawShadows)
                    shadow(graphic, GraphicsPainter::ShadowBelow, depth);
                m_insideUnshadowed = true;
            }
            {
                // Worked out before entering the group, while the area and the group's bounds
                // share coordinates. With an area of 0 to 100 both ways and a group spanning 10 to
                // 60, members need no test of their own.
                const bool containsAll = m_properties.drawingRect.isNull() ||
                                         m_properties.drawingRect.contains(group->drawingBounds());
                Inside inside(*this, *group);
                GraphicList kept;
                for (const GraphicPtr &member : shownMembers(*group))
                    if (member && (containsAll || meets(*member, m_properties.drawingRect)))
                        kept.push_back(member);
                if (isTable) {
                    if (m_properties.drawShadows)
                        for (auto it = kept.rbegin(); it != kept.rend(); ++it)
                            shadow(**it, GraphicsPainter::ShadowBelow, depth + 1);
                    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
                        adorned(**it, true, true, depth + 1);
                    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
                        highlight(**it);
                } else {
                    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
                        adorned(**it, outermostIsTable, false, depth + 1);
                }
            }
            // Outside the block above, so the painter is back in the coordinates that hold the
            // group, and the outline lies over the members.
            highlight(*group);
        }
        m_insideUnshadowed = wasInsideUnshadowed;
        if (m_options.didDrawGraphic)
            m_options.didDrawGraphic(graphic);
    }

private:
    /// Inside a group: its rotation and flip on the painter, the area mapped into its space.
    class Inside
    {
    public:
        // Remembers the area before mapping it, so nested groups unwind in turn.
        Inside(Walk &walk, const Group &group) : m_walk(walk), m_rect(walk.m_properties.drawingRect)
        {
            const QTransform transform = group.transform();
            // Copying must end before save(), or the copying transform would be saved and later
            // restored as if it were the walk's.
            m_walk.painter().save();
            if (!transform.isIdentity()) {
                // Combined with the current transform, so nested rotations and flips add up. The
                // mapped area is a bounding rectangle: under a 45 degree turn, 100 by 100 becomes
                // about 141 by 141, which may keep a member too many but loses none.
                m_walk.m_painter.setTransform(transform, true);
                if (!m_rect.isNull())
                    m_walk.m_properties.drawingRect = transform.inverted().mapRect(m_rect);
            }
        }
        ~Inside()
        {
            m_walk.painter().restore();
            m_walk.m_properties.drawingRect = m_rect;
        }
        Inside(const Inside &) = delete;
        Inside &operator=(const Inside &) = delete;

    private:
        Walk &m_walk;
        QRectF m_rect;
    };

    // An empty isSelected means no highlights, and calling it would throw.
    void highlight(const Graphic &graphic)
    {
        // Kept highlights are copied like kept bodies, under the same copying transform.
        if (m_options.isSelected && !m_properties.printing && m_options.isSelected(graphic))
            GraphicsPainter::drawSelectionHighlight(m_properties.drawingCache ? m_painter : painter(), graphic, m_properties);
    }

    /// The painter, as the walk left it: pictures copied one after the other share one
    /// transform for copying, which is put back before anything else is painted.
    QPainter &painter()
    {
        if (m_properties.drawingCache)
            m_properties.drawingCache->finishCopying(m_painter);
        return m_painter;
    }

    QPainter &m_painter;
    // A copy, because Inside rewrites drawingRect while the caller's properties stay as they are.
    VTDrawingViewProperties m_properties;
    const GraphicsPainter::Options &m_options;
    const Graphic *m_unshadowed;
    // True within the graphic being edited and among the members of a merged group.
    bool m_insideUnshadowed = false;
};

} // namespace

// The first match wins, so a locked graphic on an artboard layer gets the artboards colour.
QColor GraphicsPainter::selectionHighlightColor(const Graphic &graphic, const VTDrawingViewProperties &properties)
{
    if (const VTModel *model = graphic.model(); model && model->isMasterModel())
        return properties.masterHighlightColor;
    if (const VTLayer *layer = graphic.layer(); layer && layer->isArtboardLayer())
        return properties.artboardsHighlightColor;
    if (graphic.isLocked() || graphic.ancestorIsLocked())
        return properties.lockedHighlightColor;
    return properties.highlightColor;
}

void GraphicsPainter::drawSelectionHighlight(QPainter &painter, const Graphic &graphic, const VTDrawingViewProperties &properties)
{
    // Dividing by the scale keeps the width constant on screen: width 4 at scale 2 gives a pen of
    // 2 units, painted 4 wide. The lower bound prevents division by zero.
    QPen pen(selectionHighlightColor(graphic, properties), properties.selectionHighlightWidth / std::max(properties.scale, 1e-6));
    pen.setJoinStyle(Qt::RoundJoin);
    // A screen keeps the pictures of highlights: a large selection costs a copy for each.
    const QPainterPath outline = graphic.outlinePath();
    if (properties.drawingCache && !properties.printing && !properties.exporting && !properties.vector
        && properties.drawingCache->drawStroke(painter, outline, pen))
        return;
    // Earlier copies may have left their transform on the painter, and the outline is in canvas
    // coordinates.
    if (properties.drawingCache)
        properties.drawingCache->finishCopying(painter);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(outline, pen);
    painter.restore();
}

void GraphicsPainter::drawShadowForGraphic(QPainter &painter, const Graphic &graphic, int shadowType,
                                           const VTDrawingViewProperties &properties, LayerKind layer)
{
    Options options;
    options.layer = layer;
    // The temporary walk ends with this statement, while `options` is still alive.
    Walk(painter, properties, options).shadow(graphic, shadowType, 0);
}

void GraphicsPainter::drawGraphicWithAdornments(QPainter &painter, const Graphic &graphic,
                                                const VTDrawingViewProperties &properties, const Options &options)
{
    Walk(painter, properties, options).adorned(graphic, isTableGroup(graphic), false, 0);
}

void GraphicsPainter::drawLayerGraphics(QPainter &painter, const GraphicList &frontMostFirst,
                                        const VTDrawingViewProperties &properties, const SelectionTest &isSelected)
{
    Options options;
    options.isSelected = isSelected;
    drawLayerGraphics(painter, frontMostFirst, properties, options);
}

// The shadow pass admits groups whatever their own shadow type, since a member may cast the kind
// sought.
void GraphicsPainter::drawLayerGraphics(QPainter &painter, const GraphicList &frontMostFirst,
                                        const VTDrawingViewProperties &properties, const Options &options)
{
    // One walk for the layer: each graphic's walk leaves it as it found it.
    Walk walk(painter, properties, options);
    // Shadows that fall only on lower layers lie under every graphic of the layer.
    if (properties.drawShadows)
        for (auto it = frontMostFirst.rbegin(); it != frontMostFirst.rend(); ++it)
            if (*it && ((*it)->asGroup() || (*it)->shadowType() == ShadowOnLowerLayersOnly) &&
                meets(**it, properties.drawingRect))
                walk.shadow(**it, ShadowOnLowerLayersOnly, 0);
    // Runs after the whole shadow pass, so those shadows cannot fall on this layer's graphics.
    for (auto it = frontMostFirst.rbegin(); it != frontMostFirst.rend(); ++it)
        if (*it && meets(**it, properties.drawingRect))
            walk.adorned(**it, isTableGroup(**it), false, 0);
}

void GraphicsPainter::drawModel(QPainter &painter, const VTModel &model, const VTDrawingViewProperties &properties,
                                const SelectionTest &isSelected)
{
    const auto &layers = model.layers();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        const VTLayer &layer = **it;
        // Layers that are not printable are left out only when printing.
        if (!layer.isVisible() || (properties.printing && !layer.isPrintable()))
            continue;
        Options options;
        options.isSelected = isSelected;
        options.layer = layer.isArtboardLayer() ? LayerKind::Artboard : LayerKind::Ordinary;
        drawLayerGraphics(painter, layer.graphics(), properties, options);
    }
}
