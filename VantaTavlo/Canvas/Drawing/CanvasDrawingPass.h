#pragma once
// One frame of the document window's canvas: the sheet and what surrounds it, the grid
// behind, the layers (ordinary ones first, artboards above them), the grid in front, the
// rubber band, the ruler origin's cross-hair and the border of the canvas sheet. Each layer
// draws only the graphics whose bounds - grown by half a magnet when magnets show, or by the
// text that spills out of a shape - meet the area being repainted; a hidden graphic that is
// selected shows only its selection highlight. A window focused on some graphics draws only
// those, on the canvas colour.
//
// The painter is set up in canvas points; rectangles are in canvas points.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Drawing/VTDrawingViewProperties.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtGui/QPainterPath>
#include <QtGui/QRegion>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class GraphicView;
class QPainter;
class SolidGraphic;
class VTLayer;
class VTModel;

class VANTATAVLOAPP_EXPORT CanvasDrawingPass
{
public:
    /// Width of the magnet marks drawn on graphics, in window units.
    static constexpr double MagnetImageWidth = 9.0;
    /// The target highlight mode the magnet tool sets: the target shows its magnets even when
    /// the canvas hides them.
    static constexpr int MagnetToolHighlightMode = 4;
    /// How strongly the part of an image its shape masks away shows while the crop is edited.
    static constexpr double CroppedAwayOpacity = 0.35;

    explicit CanvasDrawingPass(const GraphicView &view) : m_view(view) {}

    /// Paints the area `dirty` (canvas points) of the view's current canvas.
    void drawFrame(QPainter &painter, const QRectF &dirty);

    /// A run of graphics, adjacent in one layer's order, that a frame can be split around:
    /// what lies behind them, the run itself, and what lies in front (upper layers and the
    /// marks drawn over every layer included). Drawn one over the other, the three parts make
    /// the whole frame.
    struct Split
    {
        enum class Part { Behind, Run, InFront };
        const VTLayer *layer = nullptr;
        /// The layer's graphics by their place in its order (0 front-most).
        std::unordered_map<const Graphic *, std::size_t> places;
        std::size_t front = 0; // place of the run's front-most graphic
        std::size_t back = 0;  // and of its back-most one
    };
    /// The split around `graphics`, when they are visible top-level graphics of one ordinary
    /// layer of the view's canvas, adjacent in its order, and nothing the frame draws over a
    /// whole layer (magnets, shadows on lower layers, a graphic being created or cropped, a
    /// presentation or a focus) depends on them.
    std::optional<Split> splitAround(const GraphicList &graphics) const;
    /// Paints one part of the frame split by `split`; the run is drawn over transparency.
    void drawFramePart(QPainter &painter, const QRectF &dirty, const Split &split, Split::Part part);
    /// What a frame put together from parts asks of the overlay: the cue of the line the tools
    /// aim at, when that line lies in `dirty`.
    void requestConnectionCue(const QRectF &dirty) const;

    /// What one layer draws for `dirty`: the graphics to paint, front-most first, and the
    /// hidden selected graphics that show only their highlight.
    struct LayerPlan
    {
        GraphicList drawn;
        GraphicList hiddenSelected;
        /// The graphic a tool is creating, drawn last, when the layer is the active one.
        GraphicPtr creating;
    };
    LayerPlan planLayer(const VTLayer &layer, const QRectF &dirty) const;

    /// How many graphics the last frame painted (top-level graphics, highlights not counted).
    int graphicsDrawn() const { return m_drawn; }
    /// How many graphics all frames painted together, since the pass was made.
    std::uint64_t graphicsDrawnInAll() const { return m_drawnBefore + std::uint64_t(m_drawn); }
    /// Whether a frame paints every pixel of its area: with a canvas in an opaque colour.
    bool coversArea() const;

    /// The rectangles a repaint of `region` (a widget's pixels) draws one frame each in: its parts,
    /// those that lie close together joined, so that parts far apart are not drawn as the
    /// rectangle around them all; that rectangle alone for a region of many parts.
    static std::vector<QRect> areasToDraw(const QRegion &region);
    /// Whether `rect` reaches beyond the canvas sheet; never on an infinite canvas.
    static bool isRectOutsideCanvas(const VTModel *model, const QRectF &rect);
    /// `value` snapped to the nearest multiple of `unit` (a device pixel in canvas points),
    /// halves going up.
    static double snappedToDevicePixel(double value, double unit);
    /// The colour the area around the canvas sheet is filled with.
    static QColor documentBackgroundColor();
    /// The colour of the drop-target rectangle and the group-editing outline.
    static QColor graphBorderColor();
    /// The frame of `group` as the user sees it, rotation included (empty for null).
    static QPainterPath groupOutlinePath(const Graphic *group);

private:
    void drawBackground(QPainter &painter, const QRectF &dirty, const VTModel &model) const;
    void drawLayer(QPainter &painter, const VTLayer &layer, const QRectF &dirty, const VTDrawingViewProperties &settings);
    /// Keeps of `plan` what the part being drawn shows of the split layer.
    void keepSplitPart(LayerPlan &plan) const;
    /// The magnets of the drawn graphics that belong to no group, or with magnets hidden those
    /// of the magnet tool's target inside them.
    void drawMagnetsOf(QPainter &painter, const GraphicList &drawn, bool magnetsShown) const;
    void drawCroppedAway(QPainter &painter, const SolidGraphic &graphic) const;
    void requestConnectionCue(const GraphicList &drawn) const;
    void drawCrossHair(QPainter &painter, const QPointF &point, const QRectF &dirty, const QColor &color) const;
    void drawCanvasBorder(QPainter &painter, const VTModel &model) const;
    void drawGroupEditingMask(QPainter &painter, const QRectF &dirty) const;
    void drawGroupEditingOutlines(QPainter &painter, const VTLayer &layer, const QRectF &dirty) const;
    double devicePixel() const;
    bool isFocused() const;
    /// While presenting with a selection: the selected artboards and the graphics on them.
    std::optional<std::unordered_set<const Graphic *>> presentedArtboardGraphics() const;

    const GraphicView &m_view;
    int m_drawn = 0;
    std::uint64_t m_drawnBefore = 0; // by the frames before the last
    std::optional<std::unordered_set<const Graphic *>> m_presentedArtboards; // for the frame being drawn
    const Split *m_split = nullptr; // with the part being drawn, while drawing one
    Split::Part m_part = Split::Part::Behind;
};
