// The canvas's shape commands: combining and splitting outlines, baking transforms, lines to
// shapes, artboards around graphics, and sizes from images.

#include "VTModel.h"

#include "CommandSupport.h"
#include "PrototypeManager.h"
#include "VTLayer.h"
#include "VTSelection.h"

#include <TavloShapes/Graphics/CombinedShapes.h>
#include <TavloShapes/Graphics/ImageSize.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Shapes/BezierShape.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/UndoStrings.h>

#include <QtGui/QPainterPathStroker>

using namespace CommandSupport;

namespace {

// Sorted front-most first, an order combineShapes relies on when it takes the last shape as its
// base and the first one's place in the layer.
std::vector<std::shared_ptr<ShapedGraphic>> editableShapes(const VTModel &canvas, const GraphicList &graphics)
{
    GraphicList editable = graphicsToChange(canvas, graphics, true);
    sortByStackingOrder(editable);
    std::vector<std::shared_ptr<ShapedGraphic>> shapes;
    for (const GraphicPtr &g : editable)
        if (auto shaped = std::dynamic_pointer_cast<ShapedGraphic>(g))
            shapes.push_back(shaped);
    return shapes;
}

// A copy of `style` (its look) with a free-form shape of `path` (canvas coordinates), unturned.
std::shared_ptr<ShapedGraphic> shapeFromPath(const ShapedGraphic &style, const QPainterPath &path)
{
    QRectF bounds;
    auto shape = BezierShape::bezierShapeWithPath(path, nullptr, &bounds);
    // A path without area gives no graphic. Callers take null to mean that there is nothing to put
    // in place of the original.
    if (!shape || bounds.isEmpty())
        return nullptr;
    auto made = std::static_pointer_cast<ShapedGraphic>(style.copy());
    // The copy is a new graphic beside or instead of its source, so it must not go on carrying the
    // source's identifier.
    made->wipeUniqueID();
    // `path` already shows any turn, skew or flip, so one left on the copy would be applied twice:
    // a shape turned by 30 degrees would end up turned by 60.
    if (made->rotation() != 0)
        made->setRotation(0);
    if (made->skewX() != 0)
        made->setSkewX(0);
    if (made->isFlippedHorizontally())
        made->flipHorizontally();
    if (made->isFlippedVertically())
        made->flipVertically();
    // This comes after the resets because `bounds` describes the path as it lies on the canvas,
    // with no transform left to apply.
    made->setShape(shape, bounds);
    return made;
}

} // namespace

// The base gives the result its look and its layer. With fewer than two editable shapes, or an
// empty result, it returns null and changes nothing.
std::shared_ptr<ShapedGraphic> VTModel::combineShapes(const GraphicList &graphics, CombineType type, VTSelection &selection,
                                                      bool replaceOriginal)
{
    const auto shapes = editableShapes(*this, graphics);
    if (shapes.size() < 2)
        return nullptr;
    const auto &base = shapes.back(); // the back-most
    QPainterPath result = base->bezierPath();
    // The loop stops before the last entry, which is the base. For A in front of B in front of C,
    // Subtract gives C less A less B: the part of the back-most shape that no other covers.
    for (size_t i = 0; i + 1 < shapes.size(); ++i) {
        const QPainterPath other = shapes[i]->bezierPath();
        switch (type) {
        case CombineType::Union: result = result.united(other); break;
        case CombineType::Subtract: result = result.subtracted(other); break;
        case CombineType::Intersect: result = result.intersected(other); break;
        }
    }
    // Built before the command starts, so that shapes which do not overlap, when intersected,
    // return here with no undo step and the originals still in place.
    auto combined = shapeFromPath(*base, result.simplified());
    if (!combined)
        return nullptr;
    // Indexed by the value of `type`, so the names must stay in the order of the CombineType
    // enumerators.
    static const char *const names[] = {"Union", "Subtract", "Intersect"};
    VTLayer *layer = base->layer();
    // Read while the originals are still in the layer, since the index cannot be found after they
    // are removed. The std::min below keeps it within the layer once that has become shorter.
    const qsizetype place = replaceOriginal ? layer->indexOfGraphic(shapes.front().get()) : 0;
    runCommand(*this, UndoStrings::tr(names[int(type)]), [&] {
        // Cleared first, so that the selection does not hold graphics that are about to leave the
        // canvas.
        selection.clearSelection();
        if (replaceOriginal)
            removeGraphics(GraphicList(shapes.begin(), shapes.end()));
        insertGraphics({combined}, std::min(place, layer->graphicCount()), layer);
        selection.clearAndSelectGraphics({combined});
    });
    return combined;
}

bool VTModel::unionShapesInSelection(VTSelection &selection)
{
    return combineShapes(selection.selectedGraphics(), CombineType::Union, selection, true) != nullptr;
}

bool VTModel::subtractShapesInSelection(VTSelection &selection)
{
    return combineShapes(selection.selectedGraphics(), CombineType::Subtract, selection, true) != nullptr;
}

bool VTModel::intersectShapesInSelection(VTSelection &selection)
{
    return combineShapes(selection.selectedGraphics(), CombineType::Intersect, selection, true) != nullptr;
}

// Works out all the parts before changing anything, so that a selection with nothing to split
// returns false without an undo step.
bool VTModel::uncombineShapesInSelection(VTSelection &selection)
{
    struct Split
    {
        std::shared_ptr<ShapedGraphic> original;
        GraphicList parts;
    };
    std::vector<Split> splits;
    for (const auto &shape : editableShapes(*this, selection.selectedGraphics())) {
        const std::vector<QPainterPath> parts = CombinedShapes::combinedShapes(*shape);
        if (parts.empty())
            continue;
        Split split {shape, {}};
        for (const QPainterPath &part : parts)
            if (auto made = shapeFromPath(*shape, part))
                split.parts.push_back(made);
        // A shape is replaced only if at least two parts became graphics. If it has two parts and
        // one has no area, a single one remains and the original is left alone.
        if (split.parts.size() > 1)
            splits.push_back(std::move(split));
    }
    if (splits.empty())
        return false;
    return runCommand(*this, UndoStrings::tr("Uncombine"), [&] {
        GraphicList made;
        selection.clearSelection();
        for (const Split &split : splits) {
            VTLayer *layer = split.original->layer();
            // Looked up anew for each shape, and before its removal, because earlier splits move
            // later shapes. With shapes to split at 0 and 2, turning the first into three parts
            // moves the second to 4.
            const qsizetype place = layer->indexOfGraphic(split.original.get());
            removeGraphics({split.original});
            insertGraphics(split.parts, place, layer);
            made.insert(made.end(), split.parts.begin(), split.parts.end());
        }
        selection.clearAndSelectGraphics(made);
    });
}

// Keeps each shape's outline on the canvas while clearing its rotation, skew and flips. Shapes
// with no transform are passed over.
bool VTModel::flattenTransformsInSelection(VTSelection &selection)
{
    std::vector<std::shared_ptr<ShapedGraphic>> turned;
    for (const auto &shape : editableShapes(*this, selection.selectedGraphics()))
        if (!shape->transform().isIdentity())
            turned.push_back(shape);
    if (turned.empty())
        return false;
    return runCommand(*this, UndoStrings::tr("Flatten Transforms"), [&] {
        for (const auto &shape : turned) {
            // The path has to be read while the transform is still on. A square with sides of 10
            // turned by 45 degrees gives a diamond about 14.1 wide, which then becomes the shape
            // itself at rotation 0.
            const QPainterPath path = shape->bezierPath();
            QRectF bounds;
            auto flat = BezierShape::bezierShapeWithPath(path, nullptr, &bounds);
            // Tested before the resets, so a shape whose path cannot be converted keeps its
            // transform and its look.
            if (!flat)
                continue;
            shape->setRotation(0);
            shape->setSkewX(0);
            if (shape->isFlippedHorizontally())
                shape->flipHorizontally();
            if (shape->isFlippedVertically())
                shape->flipVertically();
            shape->setShape(flat, bounds);
        }
    });
}

namespace {

// The points `line` keeps once the points between its ends are gone; empty when it has none to lose.
std::vector<QPointF> endPointsOnly(const LineGraphic &line)
{
    const std::vector<QPointF> &points = line.points();
    // A Bezier line keeps each end with the control point next to it, the four points one curve
    // needs. Of seven points, those at 0, 1, 5 and 6 stay.
    if (line.lineType() == VTLineType::Bezier) {
        if (points.size() <= 4)
            return {};
        return {points[0], points[1], points[points.size() - 2], points.back()};
    }
    if (points.size() <= 2)
        return {};
    return {points.front(), points.back()};
}

} // namespace

// Asks the same helper as removePoints, so both agree on what counts as a point to lose.
bool VTModel::hasPointsToRemove(const LineGraphic &line)
{
    return !endPointsOnly(line).empty();
}

bool VTModel::removePoints(const GraphicList &graphics)
{
    // The points to keep are worked out before the command, so lines with nothing to lose make no
    // undo step.
    std::vector<std::pair<LineGraphicPtr, std::vector<QPointF>>> changes;
    for (const GraphicPtr &g : graphicsToChange(*this, graphics, false))
        if (auto line = std::dynamic_pointer_cast<LineGraphic>(g))
            if (std::vector<QPointF> kept = endPointsOnly(*line); !kept.empty())
                changes.emplace_back(line, std::move(kept));
    if (changes.empty())
        return false;
    return runCommand(*this, UndoStrings::tr("Remove Points"), [&] {
        for (const auto &[line, kept] : changes)
            line->setPoints(kept);
    });
}

bool VTModel::convertSelectedLinesToShapes(VTSelection &selection)
{
    GraphicList lines = graphicsToChange(*this, selection.selectedGraphics(), true);
    // This filter is what makes the static_cast to LineGraphic in the loop below valid.
    std::erase_if(lines, [](const GraphicPtr &g) { return !dynamic_cast<LineGraphic *>(g.get()); });
    if (lines.empty())
        return false;
    return runCommand(*this, UndoStrings::tr("Convert to Shape"), [&] {
        GraphicList made;
        selection.clearSelection();
        for (const GraphicPtr &g : lines) {
            auto &line = static_cast<LineGraphic &>(*g);
            const auto stroke = line.strokeStyle();
            QPainterPathStroker stroker;
            // The floor gives even a line of width 0 an outline with some area; a width of 0.2
            // becomes 0.5, while 3 stays 3.
            stroker.setWidth(std::max(stroke->lineWidth(), 0.5));
            stroker.setCapStyle(Qt::FlatCap);
            stroker.setJoinStyle(Qt::MiterJoin);
            const QPainterPath outline = stroker.createStroke(line.bezierPath()).simplified();
            // The rectangle is only a placeholder: shapeFromPath copies this graphic for its style
            // and sets the real bounds from the outline.
            auto style = ShapedGraphic::make(QRectF(0, 0, 1, 1));
            // What was the line's stroke is now the shape's inside, so its colour moves to the
            // fill. The shape's own stroke is turned off, as it would make the result thicker than
            // the line was.
            style->setFillStyle(style->fillStyle()->styleWithColor(stroke->color())->styleWithDraws(true));
            style->setStrokeStyle(style->strokeStyle()->styleWithDraws(false));
            auto shape = shapeFromPath(*style, outline);
            // A line whose outline gives no shape stays a line.
            if (!shape)
                continue;
            VTLayer *layer = line.layer();
            const qsizetype place = layer->indexOfGraphic(&line);
            removeGraphics({g});
            insertGraphics({shape}, place, layer);
            made.push_back(shape);
        }
        selection.clearAndSelectGraphics(made);
    });
}

GraphicList VTModel::makeArtboardsFromSelection(VTSelection &selection)
{
    GraphicList around = graphicsToChange(*this, selection.selectedGraphics(), true);
    // Graphics on an artboard layer are dropped, so no artboard is made around another artboard.
    std::erase_if(around, [](const GraphicPtr &g) { return g->layer()->isArtboardLayer(); });
    if (around.empty())
        return {};
    GraphicList boards;
    runCommand(*this, UndoStrings::tr("Make Artboards"), [&] {
        VTLayer *layer = nullptr;
        // The loop does not stop at the first match, so with several artboard layers the last one
        // in m_layers is used.
        for (const VTLayerPtr &l : m_layers)
            if (l->isArtboardLayer())
                layer = l.get();
        if (!layer) {
            auto made = std::make_shared<VTLayer>(this);
            made->setName(uniqueNameForLayer(UndoStrings::tr("Artboards")));
            made->setIsArtboardLayer(true);
            // The new layer goes behind the existing entries of m_layers, inside the same command,
            // so one undo covers the layer and its artboards.
            insertLayer(made, int(m_layers.size()));
            layer = made.get();
        }
        for (const GraphicPtr &g : around) {
            // Each graphic gets its own artboard, copied from the canvas's prototype and fitted to
            // that graphic's geometric bounds, rather than one artboard around them all.
            GraphicPtr board = prototypeManager().artboardPrototype()->copy();
            board->setBounds(g->geometricBounds());
            boards.push_back(board);
        }
        insertGraphics(boards, 0, layer);
        selection.clearAndSelectGraphics(boards);
    });
    return boards;
}

// Keeps the width and lets the height follow the image: with a natural size of 400 by 200, a
// graphic 100 wide becomes 50 high.
bool VTModel::sizeSelectionToFitImage(VTSelection &selection)
{
    GraphicList changing;
    for (const GraphicPtr &g : graphicsToChange(*this, selection.selectedGraphics(), false)) {
        const QSizeF natural = hasImageSize(*g) ? g->naturalSize() : QSizeF();
        // A default QSizeF has sides of -1 and so counts as empty, which rules out graphics
        // without an image and guards the division. The tolerance keeps rounding from making a
        // graphic that already fits look changed.
        if (!natural.isEmpty() && g->bounds().width() > 0
            && std::abs(g->bounds().height() - g->bounds().width() * natural.height() / natural.width()) > 1e-9)
            changing.push_back(g);
    }
    if (changing.empty())
        return false;
    return runCommand(*this, UndoStrings::tr("Size to Fit Image"), [&] {
        for (const GraphicPtr &g : changing) {
            const QSizeF natural = g->naturalSize();
            QRectF r = g->bounds();
            r.setHeight(r.width() * natural.height() / natural.width());
            g->setBounds(r);
        }
    });
}

// Unlike sizeSelectionToFitImage, this does not hold on to the present width. Graphics already at
// their natural size are left out, so repeating the command adds no undo step.
bool VTModel::makeSelectionNaturalSize(VTSelection &selection)
{
    GraphicList changing;
    for (const GraphicPtr &g : graphicsToChange(*this, selection.selectedGraphics(), false))
        if (g->hasNaturalSize() && g->naturalSize() != g->bounds().size() && !g->naturalSize().isEmpty())
            changing.push_back(g);
    if (changing.empty())
        return false;
    return runCommand(*this, UndoStrings::tr("Natural Size"), [&] {
        for (const GraphicPtr &g : changing)
            g->makeNaturalSize();
    });
}
