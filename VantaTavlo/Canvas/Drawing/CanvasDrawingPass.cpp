#include "CanvasDrawingPass.h"

#include "CanvasGridPass.h"

#include "Canvas/GraphicView.h"
#include "Tools/BasicTools.h"
#include "Tools/EditingTools.h"
#include "Tools/VTGraphicTool.h"
#include "Tools/VTModeController.h"
#include "Canvas/Overlay/OverlayView.h"

#include <TavloUI/DrawingViews/TavloViewModelInterface.h>

#include <TavloShapes/Drawing/MagnetPainter.h>
#include <TavloShapes/Graphics/GraphicDisplayModel.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Images/ImageFill.h>
#include <TavloShapes/Interaction/ImageCropTracking.h>
#include <TavloShapes/Model/SpatialIndex.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QLoggingCategory>
#include <QtCore/QScopeGuard>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPalette>
#include <QtGui/QGuiApplication>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

namespace {

// One line per frame with the area drawn, for profiling (QT_LOGGING_RULES="vantatavlo.canvas.frames=true").
Q_LOGGING_CATEGORY(lcFrames, "vantatavlo.canvas.frames", QtWarningMsg)

// Fills `rect` (canvas points, a thin upright strip) with a translucent `colour`, pixels not
// smoothed. Qt blends a translucent fill one pixel row at a time, which costs a tall, thin
// strip far more than its few pixels; a picture of the strip is blended in one go.
void fillUprightStrip(QPainter &painter, const QRectF &rect, const QColor &colour)
{
    const QTransform device = painter.deviceTransform();
    if (colour.alpha() == 255 || device.type() > QTransform::TxScale) {
        painter.fillRect(rect, colour);
        return;
    }
    const QRect pixels = device.mapRect(rect).toRect();
    if (pixels.isEmpty())
        return;
    QImage strip(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    strip.fill(colour);
    const QTransform world = painter.worldTransform();
    const QTransform toDevice = world.inverted() * device;
    painter.setWorldTransform(QTransform::fromTranslate(pixels.x(), pixels.y()) * toDevice.inverted());
    painter.drawImage(QPointF(0, 0), strip);
    painter.setWorldTransform(world);
}

// The layer whose graphics a combined layer shows: the master layer for a clone.
const VTLayer *contentOf(const VTLayer &layer)
{
    if (layer.isClone())
        return static_cast<const VTLayerClone &>(layer).masterLayer().get();
    return &layer;
}

// What the current tool shows of the graphics it edits: the control points of selected
// shapes (the point editor and the pen) and of selected Bezier lines (those and the selection
// tool), and the graphic a creating tool is shaping.
struct ToolView
{
    bool shapePoints = false;
    bool linePoints = false;
    GraphicPtr creating;
};

ToolView toolViewOf(const GraphicView &view)
{
    ToolView tool;
    const VTModeController *modes = VTModeController::forView(&view);
    VTTool *current = modes ? modes->currentTool() : nullptr;
    tool.shapePoints = dynamic_cast<VTBezierPointsTool *>(current) || dynamic_cast<VTPenTool *>(current);
    tool.linePoints = tool.shapePoints || dynamic_cast<VTSelectionTool *>(current);
    if (const auto *creating = dynamic_cast<VTGraphicTool *>(current))
        tool.creating = creating->graphicBeingCreated();
    return tool;
}

// `dirty` without the whole device pixels that lie more than a pixel inside `sheet` (both in
// the painter's coordinates), as a clip whose edges fall on device pixel boundaries.
QPainterPath surroundOf(const QPainter &painter, const QRectF &dirty, const QRectF &sheet)
{
    QPainterPath surround;
    surround.setFillRule(Qt::OddEvenFill);
    surround.addRect(dirty);
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxScale || !toDevice.isInvertible())
        return surround;
    const QRectF device = toDevice.mapRect(sheet);
    const QRectF inner(QPointF(std::ceil(device.left() + 1), std::ceil(device.top() + 1)),
                       QPointF(std::floor(device.right() - 1), std::floor(device.bottom() - 1)));
    if (inner.width() > 0 && inner.height() > 0)
        surround.addRect(toDevice.inverted().mapRect(inner).intersected(dirty));
    return surround;
}

bool isDarkAppearance()
{
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

} // namespace

QColor CanvasDrawingPass::documentBackgroundColor()
{
    return isDarkAppearance() ? QColor(40, 40, 42) : QColor(220, 220, 224);
}

QColor CanvasDrawingPass::graphBorderColor()
{
    return isDarkAppearance() ? QColor(150, 150, 155) : QColor(110, 110, 115);
}

std::vector<QRect> CanvasDrawingPass::areasToDraw(const QRegion &region)
{
    // Past this many parts the joins cost more than drawing the rectangle around them.
    constexpr int MostParts = 16;
    if (region.rectCount() <= 1 || region.rectCount() > MostParts)
        return region.isEmpty() ? std::vector<QRect>() : std::vector<QRect> {region.boundingRect()};
    const auto areaOf = [](const QRect &rect) { return qint64(rect.width()) * rect.height(); };
    // Two parts are joined while the rectangle around them is less than twice as large as
    // both: the bands a region splits overlapping rectangles into come together again.
    std::vector<QRect> areas(region.begin(), region.end());
    for (bool joined = true; joined && areas.size() > 1;) {
        joined = false;
        for (std::size_t i = 0; i < areas.size() && !joined; ++i)
            for (std::size_t j = i + 1; j < areas.size() && !joined; ++j) {
                const QRect around = areas[i] | areas[j];
                if (areaOf(around) < 2 * (areaOf(areas[i]) + areaOf(areas[j]))) {
                    areas[i] = around;
                    areas.erase(areas.begin() + std::ptrdiff_t(j));
                    joined = true;
                }
            }
    }
    return areas;
}

bool CanvasDrawingPass::isRectOutsideCanvas(const VTModel *model, const QRectF &rect)
{
    if (!model || model->isInfiniteCanvas())
        return false;
    const QRectF canvas = model->finiteCanvasRect();
    // A rectangle of no area still lies outside when its corners do.
    return !(canvas.left() <= rect.left() && canvas.top() <= rect.top() && rect.right() <= canvas.right()
             && rect.bottom() <= canvas.bottom());
}

double CanvasDrawingPass::snappedToDevicePixel(double value, double unit)
{
    if (!(unit > 0))
        return value;
    // To the nearest pixel on both sides of zero (a signed remainder would round negative
    // coordinates towards zero).
    return std::floor(value / unit + 0.5) * unit;
}

double CanvasDrawingPass::devicePixel() const
{
    const double ppp = m_view.pixelsPerPoint() * std::max(1.0, m_view.devicePixelRatioF());
    return ppp > 0 ? 1.0 / ppp : 1.0;
}

bool CanvasDrawingPass::coversArea() const
{
    // The background fills the area around the sheet and the sheet in the canvas colour, or
    // the whole area in it when focused.
    const QColor canvas = m_view.canvasColor();
    return m_view.graphModel() && canvas.isValid() && canvas.alphaF() >= 1.0;
}

void CanvasDrawingPass::drawFrame(QPainter &painter, const QRectF &dirty)
{
    m_drawnBefore += std::uint64_t(m_drawn);
    m_drawn = 0;
    qCDebug(lcFrames, "drawRect: %f %f %f %f", dirty.x(), dirty.y(), dirty.width(), dirty.height());
    VTModel *model = m_view.graphModel();
    if (!model)
        return;
    const bool behind = !m_split || m_part == Split::Part::Behind;
    const bool inFront = !m_split || m_part == Split::Part::InFront;
    const double devicePixelsPerPoint = m_view.pixelsPerPoint() * m_view.devicePixelRatioF();
    if (behind) {
        drawBackground(painter, dirty, *model);
        CanvasGridPass::draw(painter, *model, false, dirty, devicePixelsPerPoint, m_view.presentationMode());
    }

    m_presentedArtboards = presentedArtboardGraphics();
    VTDrawingViewProperties settings = m_view.drawingProperties();
    settings.drawingRect = dirty;
    settings.model = model;
    const std::vector<VTLayerPtr> layers = model->combinedLayers();
    // Ordinary layers first, then every artboard layer above them, each run bottom layer first.
    // A split frame draws the layers below the split one behind, those above it in front.
    bool pastSplit = false;
    for (bool artboards : {false, true})
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            const VTLayer *content = contentOf(**it);
            if (!content || content->isArtboardLayer() != artboards)
                continue;
            const bool splitLayer = m_split && it->get() == m_split->layer;
            if (m_split && !splitLayer && (pastSplit ? !inFront : !behind))
                continue;
            drawLayer(painter, **it, dirty, settings);
            pastSplit = pastSplit || splitLayer;
        }
    if (!inFront)
        return;

    CanvasGridPass::draw(painter, *model, true, dirty, devicePixelsPerPoint, m_view.presentationMode());
    m_view.drawRubberBand(painter);
    if (const std::optional<QPointF> &origin = m_view.temporaryOrigin())
        drawCrossHair(painter, *origin, dirty, QColor::fromRgbF(0, 0, 1, 0.5));
    const VTPortfolio *portfolio = model->portfolio();
    if (portfolio && portfolio->originVisible() && !m_view.presentationMode())
        drawCrossHair(painter, model->rulerOrigin(), dirty, QColor(0, 0, 255));
    drawGroupEditingMask(painter, dirty);
    if (!isFocused() && isRectOutsideCanvas(model, dirty))
        drawCanvasBorder(painter, *model);
}

void CanvasDrawingPass::drawBackground(QPainter &painter, const QRectF &dirty, const VTModel &model) const
{
    const QColor canvas = m_view.canvasColor();
    const QRectF sheet = model.isInfiniteCanvas() ? dirty : model.finiteCanvasRect();
    // A window focused on some graphics shows them on the bare canvas colour, with no sheet.
    if (!isFocused() && isRectOutsideCanvas(&model, dirty) && canvas.isValid() && canvas.alphaF() >= 1.0) {
        painter.fillRect(dirty, documentBackgroundColor());
        if (!isDarkAppearance()) {
            // The sheet's shadow on the surround: 4 window units soft, 2 below. The sheet is
            // filled opaquely over it, so the whole device pixels more than a pixel inside the
            // sheet are clipped away: translucent fills of the whole sheet cost more than the
            // rest of a frame, and what shows is drawn exactly as before.
            const double p = std::max(m_view.pixelsPerPoint(), 1e-6);
            painter.save();
            painter.setClipPath(surroundOf(painter, dirty, sheet));
            painter.setPen(Qt::NoPen);
            for (int step = 4; step >= 1; --step) {
                const double grow = step / p;
                painter.setBrush(QColor(142, 142, 142, 40));
                painter.drawRect(sheet.translated(0, 2 / p).adjusted(-grow / 2, -grow / 2, grow / 2, grow / 2));
            }
            painter.restore();
        }
    }
    if (canvas.isValid())
        painter.fillRect(isFocused() ? dirty : sheet.intersected(dirty), canvas);
    if (!isFocused())
        m_view.drawCanvasBackdrop(painter, sheet);
}

std::optional<std::unordered_set<const Graphic *>> CanvasDrawingPass::presentedArtboardGraphics() const
{
    const VTSelection *selection = m_view.selection();
    const VTModel *model = m_view.graphModel();
    if (!m_view.presentationMode() || !selection || selection->count() == 0 || !model)
        return std::nullopt;
    std::unordered_set<const Graphic *> shown;
    for (const GraphicPtr &selected : selection->orderedSelectedGraphics()) {
        if (!selected->layer() || !selected->layer()->isArtboardLayer())
            continue;
        for (const GraphicPtr &inside : model->graphicsInArtboard(*selected, true))
            shown.insert(inside.get());
        shown.insert(selected.get());
    }
    return shown;
}

bool CanvasDrawingPass::isFocused() const
{
    const auto viewModel = m_view.viewModel();
    return viewModel && !viewModel->focusedGraphics().empty();
}

CanvasDrawingPass::LayerPlan CanvasDrawingPass::planLayer(const VTLayer &layer, const QRectF &dirty) const
{
    LayerPlan plan;
    const VTLayer *content = contentOf(layer);
    if (!content || !layer.isVisible() || !content->isVisible())
        return plan;
    VTModel *model = content->model();
    const VTSelection *selection = m_view.selection();
    const auto viewModel = m_view.viewModel();
    const GraphicList focus = viewModel ? viewModel->focusedGraphics() : GraphicList();
    const std::unordered_set<const Graphic *> focused = [&] {
        std::unordered_set<const Graphic *> set;
        for (const GraphicPtr &g : focus)
            set.insert(g.get());
        return set;
    }();
    const VTPortfolio *portfolio = m_view.graphModel() ? m_view.graphModel()->portfolio() : nullptr;
    const bool magnetsShown = portfolio && portfolio->magnetsVisible() && !m_view.presentationMode();
    const double margin = magnetsShown ? MagnetImageWidth / (2 * std::max(m_view.pixelsPerPoint(), 1e-6)) : 0.0;

    const ToolView tool = toolViewOf(m_view);
    const bool knobsSelected = selection && !selection->selectedKnobs().empty();
    const bool pointsShown = knobsSelected && (tool.shapePoints || tool.linePoints);
    const GraphicPtr &crop = m_view.cropEditingGraphic();
    const auto *cropSolid = dynamic_cast<const SolidGraphic *>(crop.get());
    const bool cropHere = cropSolid && crop->layer() == content;

    // The canvas's index answers what meets the area grown by the magnet margin, front-most
    // first (drawing bounds hold the text that spills out of a shape); a clone's master lies on
    // another canvas, so its graphics are walked, and so is the whole layer while control
    // points or a cropped image may reach beyond a graphic's bounds.
    GraphicList candidates;
    if (layer.isClone() || !model)
        candidates = layer.isClone() ? static_cast<const VTLayerClone &>(layer).masterGraphics() : content->graphics();
    else if (pointsShown || cropHere)
        candidates = content->graphics();
    else
        for (const GraphicPtr &g : model->spatialIndex().graphicsIntersecting(dirty.adjusted(-margin, -margin, margin, margin)))
            if (g->layer() == content)
                candidates.push_back(g);
    for (const GraphicPtr &g : candidates) {
        // A graphic flying to its new place is drawn by the overlay; the one being created
        // comes last, above the rest of its layer.
        if (!g || g == tool.creating || m_view.isAnimatingGraphic(g.get()))
            continue;
        if (!g->isVisible()) {
            if (selection && selection->graphicIsSelected(g.get()) && g->drawingBounds().intersects(dirty))
                plan.hiddenSelected.push_back(g);
            continue;
        }
        if (!focused.empty() && !focused.count(g.get()))
            continue;
        // Presenting with a selection shows only the selected artboards and what lies on them.
        if (m_presentedArtboards && !m_presentedArtboards->count(g.get()))
            continue;
        QRectF test = g->drawingBounds().adjusted(-margin, -margin, margin, margin);
        if (pointsShown && selection->graphicIsSelected(g.get())) {
            const auto *shaped = dynamic_cast<const ShapedGraphic *>(g.get());
            const auto *line = dynamic_cast<const LineGraphic *>(g.get());
            if (tool.shapePoints && shaped)
                test = test.united(shaped->bezierPath().controlPointRect());
            else if (tool.linePoints && line && line->lineType() == VTLineType::Bezier)
                test = test.united(line->bezierPath().controlPointRect());
        }
        if (test.intersects(dirty) || (g == crop && ImageCropping::croppableImageBounds(*cropSolid).intersects(dirty)))
            plan.drawn.push_back(g);
    }
    if (tool.creating && tool.creating->layer() == content && model && model->activeLayer() == content) {
        QRectF bounds = tool.creating->drawingBounds();
        const auto *shaped = dynamic_cast<const ShapedGraphic *>(tool.creating.get());
        if (tool.shapePoints && knobsSelected && shaped && shaped->isBezierShaped())
            bounds = bounds.united(shaped->bezierPath().controlPointRect());
        if (bounds.intersects(dirty))
            plan.creating = tool.creating;
    }
    return plan;
}

void CanvasDrawingPass::drawLayer(QPainter &painter, const VTLayer &layer, const QRectF &dirty,
                                  const VTDrawingViewProperties &settings)
{
    const VTLayer *content = contentOf(layer);
    if (!content || !layer.isVisible() || !content->isVisible())
        return;
    LayerPlan plan = planLayer(layer, dirty);
    const bool splitLayer = m_split && &layer == m_split->layer;
    if (splitLayer)
        keepSplitPart(plan);
    // Of a split layer, the marks drawn over all its graphics belong in front, where they are
    // drawn even when no graphic of the layer in front lies in the area.
    const bool marks = !splitLayer || m_part == Split::Part::InFront;
    if (plan.drawn.empty() && plan.hiddenSelected.empty() && !plan.creating && !(splitLayer && marks))
        return;
    VTDrawingViewProperties layerSettings = settings;
    layerSettings.opacity = content->opacity();
    painter.save();
    painter.setOpacity(content->opacity());
    // Presenting one selected artboard clips the layer to the artboard's outline.
    if (const VTSelection *selection = m_view.selection(); m_view.presentationMode() && selection && selection->count() == 1) {
        const GraphicPtr only = selection->selectedGraphics().front();
        if (only && only->layer() && only->layer()->isArtboardLayer())
            painter.setClipPath(only->outlinePath(), Qt::IntersectClip);
    }
    for (auto it = plan.hiddenSelected.rbegin(); it != plan.hiddenSelected.rend(); ++it)
        GraphicsPainter::drawSelectionHighlight(painter, **it, layerSettings);
    const auto drawGraphics = [&] {
        m_view.drawGraphics(painter, plan.drawn, layerSettings,
                            content->isArtboardLayer() ? GraphicsPainter::LayerKind::Artboard : GraphicsPainter::LayerKind::Ordinary);
    };
    // A shared layer's graphics show as part of this canvas (their canvas name tokens name it).
    if (layer.isClone())
        GraphicDisplay::withTemporaryDisplayModel(m_view.graphModel(), plan.drawn, drawGraphics);
    else
        drawGraphics();
    m_drawn += int(plan.drawn.size());
    if (const auto *crop = dynamic_cast<const SolidGraphic *>(m_view.cropEditingGraphic().get());
        crop && crop->layer() == content)
        drawCroppedAway(painter, *crop);

    const VTPortfolio *portfolio = m_view.graphModel() ? m_view.graphModel()->portfolio() : nullptr;
    if (!content->isLocked() && !m_view.presentationMode() && marks)
        drawMagnetsOf(painter, plan.drawn, portfolio && portfolio->magnetsVisible());
    if (marks)
        drawGroupEditingOutlines(painter, *content, dirty);
    if (plan.creating) {
        m_view.drawGraphics(painter, {plan.creating}, layerSettings, GraphicsPainter::LayerKind::Ordinary);
        ++m_drawn;
        if (!content->isLocked() && !m_view.presentationMode())
            drawMagnetsOf(painter, {plan.creating}, portfolio && portfolio->magnetsVisible());
    }
    requestConnectionCue(plan.drawn);
    painter.restore();
}

namespace {

// Whether `graphic`, or a member of it, casts a shadow that lies under its whole layer.
bool castsShadowUnderLayer(const Graphic &graphic, int depth = 0)
{
    if (graphic.shadowType() == GraphicsPainter::ShadowOnLowerLayersOnly)
        return true;
    const auto *group = dynamic_cast<const Group *>(&graphic);
    if (!group || depth > 256)
        return false;
    const GraphicList members = group->graphics();
    return std::any_of(members.begin(), members.end(),
                       [depth](const GraphicPtr &m) { return m && castsShadowUnderLayer(*m, depth + 1); });
}

} // namespace

std::optional<CanvasDrawingPass::Split> CanvasDrawingPass::splitAround(const GraphicList &graphics) const
{
    const VTModel *model = m_view.graphModel();
    if (!model || graphics.empty() || !graphics.front() || isFocused() || m_view.presentationMode()
        || m_view.cropEditingGraphic() || toolViewOf(m_view).creating)
        return std::nullopt;
    const VTPortfolio *portfolio = model->portfolio();
    if (portfolio && portfolio->magnetsVisible())
        return std::nullopt;
    const VTModeController *modes = VTModeController::forView(&m_view);
    if (modes && modes->targetHighlightMode() == MagnetToolHighlightMode && modes->targetGraphic())
        return std::nullopt;
    const VTLayer *layer = graphics.front()->layer();
    const std::vector<VTLayerPtr> layers = model->combinedLayers();
    if (!layer || layer->isClone() || layer->isArtboardLayer() || layer->model() != model
        || std::none_of(layers.begin(), layers.end(), [layer](const VTLayerPtr &l) { return l.get() == layer; }))
        return std::nullopt;

    Split split;
    split.layer = layer;
    const GraphicList &order = layer->graphics();
    split.places.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        split.places.emplace(order[i].get(), i);
    split.front = order.size();
    std::unordered_set<const Graphic *> run;
    for (const GraphicPtr &g : graphics) {
        const auto place = g ? split.places.find(g.get()) : split.places.end();
        if (place == split.places.end() || g->group() || !g->isVisible() || castsShadowUnderLayer(*g)
            || !run.insert(g.get()).second)
            return std::nullopt;
        split.front = std::min(split.front, place->second);
        split.back = std::max(split.back, place->second);
    }
    // Adjacent: nothing of the layer lies between the run's graphics.
    if (split.back - split.front + 1 != run.size())
        return std::nullopt;
    return split;
}

void CanvasDrawingPass::drawFramePart(QPainter &painter, const QRectF &dirty, const Split &split, Split::Part part)
{
    m_split = &split;
    m_part = part;
    const auto done = qScopeGuard([this] { m_split = nullptr; });
    drawFrame(painter, dirty);
}

void CanvasDrawingPass::keepSplitPart(LayerPlan &plan) const
{
    const auto inPart = [this](const GraphicPtr &g) {
        const auto found = m_split->places.find(g.get());
        // A graphic added since the split was made lies in front of the rest.
        const std::size_t place = found == m_split->places.end() ? 0 : found->second;
        switch (m_part) {
        case Split::Part::Behind:
            return place > m_split->back;
        case Split::Part::Run:
            return found != m_split->places.end() && place >= m_split->front && place <= m_split->back;
        case Split::Part::InFront:
            return place < m_split->front || found == m_split->places.end();
        }
        return false;
    };
    std::erase_if(plan.drawn, [&](const GraphicPtr &g) { return !inPart(g); });
    // The highlights of hidden graphics lie under the whole layer; what is being created, over it.
    if (m_part != Split::Part::Behind)
        plan.hiddenSelected.clear();
    if (m_part != Split::Part::InFront)
        plan.creating.reset();
}

void CanvasDrawingPass::drawCroppedAway(QPainter &painter, const SolidGraphic &graphic) const
{
    // The part of the image its shape masks away shows faintly while the crop is edited.
    const std::optional<ImageFill> &fill = graphic.imageFill();
    if (!fill || m_view.presentationMode())
        return;
    const QRectF image = fill->imageBounds(graphic.bounds());
    if (image.isEmpty())
        return;
    QPainterPath outside;
    outside.addRect(image);
    outside = outside.subtracted(graphic.solidPath());
    painter.save();
    painter.setTransform(graphic.transform(), true);
    painter.setOpacity(painter.opacity() * CroppedAwayOpacity);
    fill->draw(painter, graphic.bounds(), outside);
    painter.restore();
}

void CanvasDrawingPass::requestConnectionCue(const GraphicList &drawn) const
{
    // A line the tools aim at gets its cue from the overlay once it has been drawn.
    const VTModeController *modes = VTModeController::forView(&m_view);
    Graphic *target = modes ? modes->targetGraphic() : nullptr;
    if (!dynamic_cast<const LineGraphic *>(target) || m_view.presentationMode())
        return;
    OverlayView *overlay = m_view.overlayView();
    if (!overlay)
        return;
    const Graphic *outermost = target->greatestAncestor();
    for (const GraphicPtr &graphic : drawn)
        if (graphic.get() == target || graphic.get() == outermost) {
            overlay->requestTargetConnectionCue();
            return;
        }
}

void CanvasDrawingPass::requestConnectionCue(const QRectF &dirty) const
{
    const VTModeController *modes = VTModeController::forView(&m_view);
    Graphic *target = modes ? modes->targetGraphic() : nullptr;
    if (!dynamic_cast<const LineGraphic *>(target) || !target->greatestAncestor()->drawingBounds().intersects(dirty))
        return;
    if (const GraphicPtr outermost = target->greatestAncestor()->weak_from_this().lock())
        requestConnectionCue(GraphicList {outermost});
}

void CanvasDrawingPass::drawMagnetsOf(QPainter &painter, const GraphicList &drawn, bool magnetsShown) const
{
    // Hidden magnets still show on the graphic the magnet tool points at.
    const VTModeController *modes = magnetsShown ? nullptr : VTModeController::forView(&m_view);
    Graphic *target = modes && modes->targetHighlightMode() == MagnetToolHighlightMode ? modes->targetGraphic() : nullptr;
    if (!magnetsShown && !target)
        return;
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        Graphic *graphic = it->get();
        if (graphic->group())
            continue;
        if (magnetsShown)
            MagnetPainter::drawMagnets(painter, *graphic, m_view.pixelsPerPoint());
        else if (target->greatestAncestor() == graphic && !dynamic_cast<const LineGraphic *>(target))
            MagnetPainter::drawMagnets(painter, *target, m_view.pixelsPerPoint());
    }
}

void CanvasDrawingPass::drawCrossHair(QPainter &painter, const QPointF &point, const QRectF &dirty,
                                      const QColor &color) const
{
    const double u = 1.0 / std::max(m_view.pixelsPerPoint(), 1e-6);
    const QPointF at(snappedToDevicePixel(point.x(), u), snappedToDevicePixel(point.y(), u));
    QPainterPath path;
    path.moveTo(std::floor(dirty.left()) - 10, at.y());
    path.lineTo(std::ceil(dirty.right()) + 10, at.y());
    path.moveTo(at.x(), std::floor(dirty.top()) - 10);
    path.lineTo(at.x(), std::ceil(dirty.bottom()) + 10);
    if (!path.boundingRect().adjusted(-u, -u, u, u).intersects(dirty))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(color, u));
    painter.drawPath(path);
    painter.restore();
}

void CanvasDrawingPass::drawCanvasBorder(QPainter &painter, const VTModel &model) const
{
    const QColor canvas = m_view.canvasColor();
    const double alpha = std::min(0.25, canvas.isValid() ? canvas.alphaF() : 0.0);
    if (alpha <= 0)
        return;
    const double w = devicePixel();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QColor border(85, 85, 85);
    border.setAlphaF(float(alpha));
    // A line w wide just outside the sheet: across the top and bottom, then down the sides.
    const QRectF sheet = model.finiteCanvasRect();
    painter.fillRect(QRectF(sheet.left() - w, sheet.top() - w, sheet.width() + 2 * w, w), border);
    painter.fillRect(QRectF(sheet.left() - w, sheet.bottom(), sheet.width() + 2 * w, w), border);
    fillUprightStrip(painter, QRectF(sheet.left() - w, sheet.top(), w, sheet.height()), border);
    fillUprightStrip(painter, QRectF(sheet.right(), sheet.top(), w, sheet.height()), border);
    painter.restore();
}

void CanvasDrawingPass::drawGroupEditingMask(QPainter &painter, const QRectF &dirty) const
{
    const Group *group = m_view.innermostOpenGroup();
    if (!group || !VFPreference::preferenceForKey(QStringLiteral("GroupEditingMask"))->boolValue())
        return;
    QPainterPath mask;
    mask.setFillRule(Qt::OddEvenFill);
    mask.addRect(dirty.united(group->frame()).adjusted(-1, -1, 1, 1));
    mask.addPath(groupOutlinePath(group));
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(170, 170, 170, 128));
    painter.drawPath(mask);
    painter.restore();
}

QPainterPath CanvasDrawingPass::groupOutlinePath(const Graphic *group)
{
    // The group's frame as the user sees it, turned with the group.
    const QRectF bounds = group ? group->geometricBounds() : QRectF();
    QPainterPath outline;
    outline.addRect(QRectF(-bounds.width() / 2, -bounds.height() / 2, bounds.width(), bounds.height()));
    QTransform turn;
    turn.translate(bounds.center().x(), bounds.center().y());
    turn.rotate(group ? group->rotation() : 0.0);
    return turn.map(outline);
}

void CanvasDrawingPass::drawGroupEditingOutlines(QPainter &painter, const VTLayer &layer, const QRectF &dirty) const
{
    // Each open group of the layer gets a dashed outline; a window focused on a group shows
    // none for the group itself.
    const auto viewModel = m_view.viewModel();
    const GraphicList focus = viewModel ? viewModel->focusedGraphics() : GraphicList();
    const double k = m_view.knobScale();
    for (const Group *group : m_view.openGroups()) {
        const Graphic *outermost = group;
        while (outermost && outermost->group())
            outermost = outermost->group();
        if (!group || outermost->layer() != &layer
            || std::any_of(focus.begin(), focus.end(), [group](const GraphicPtr &g) { return g.get() == group; }))
            continue;
        const QPainterPath outline = groupOutlinePath(group);
        if (!outline.boundingRect().adjusted(-2 * k, -2 * k, 2 * k, 2 * k).intersects(dirty))
            continue;
        QPen pen(graphBorderColor(), 2 * k);
        pen.setDashPattern({2.0, 2.0}); // 4k on, 4k off, in pen widths
        painter.save();
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(outline);
        painter.restore();
    }
}
