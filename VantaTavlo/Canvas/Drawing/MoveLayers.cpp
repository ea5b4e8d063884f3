#include "MoveLayers.h"

#include "Canvas/CanvasGestures.h"
#include "Canvas/GraphicView.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Model/VTSelection.h>

#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The part of `image` (covering `rect`, window units) that falls on `area`, drawn there.
void drawCovering(QPainter &painter, const QImage &image, const QPointF &at, const QRect &area)
{
    const double ratio = image.devicePixelRatio();
    const QRectF covered = QRectF(at, QSizeF(image.size()) / ratio).intersected(QRectF(area));
    if (covered.isEmpty())
        return;
    const QRectF source((covered.topLeft() - at) * ratio, covered.size() * ratio);
    painter.drawImage(covered, image, source);
}

// Whether a graphic moves when `moved` do: it is among them or inside one of them.
bool movesWith(const Graphic &graphic, const std::unordered_set<const Graphic *> &moved)
{
    for (const Graphic *g = &graphic; g; g = g->group())
        if (moved.count(g))
            return true;
    return false;
}

// Whether moving `graphics` (with `moved`) moves all of them, and the members of the groups
// among them, by the distance moved: a line glued to a graphic that stays keeps that end.
bool movesAsOne(const GraphicList &graphics, const std::unordered_set<const Graphic *> &moved)
{
    for (const GraphicPtr &graphic : graphics) {
        if (const auto *line = dynamic_cast<const LineGraphic *>(graphic.get())) {
            for (const GraphicPtr &end : {line->tailGraphic(), line->headGraphic()})
                if (end && !movesWith(*end, moved))
                    return false;
        } else if (const auto *group = dynamic_cast<const Group *>(graphic.get())) {
            if (!movesAsOne(group->graphics(), moved))
                return false;
        }
    }
    return true;
}

// Whether every pixel of `image` is see-through, or none is.
bool allPixelsHaveAlpha(const QImage &image, int alpha)
{
    for (int row = 0; row < image.height(); ++row) {
        const auto *pixel = reinterpret_cast<const QRgb *>(image.constScanLine(row));
        for (const QRgb *end = pixel + image.width(); pixel != end; ++pixel)
            if (qAlpha(*pixel) != alpha)
                return false;
    }
    return true;
}

} // namespace

void MoveLayers::clear()
{
    m_source = nullptr;
    m_moved.clear();
    m_unsplittable = false;
    m_split.reset();
    m_behind = m_run = m_inFront = QImage();
}

bool MoveLayers::paint(QPainter &painter, const QRect &area)
{
    const void *source = nullptr;
    const GraphicList *moving = nullptr;
    if (const auto *move = dynamic_cast<const MoveGesture *>(m_view.gesture());
        move && move->movesDirectly() && !move->graphics().empty()) {
        source = move;
        moving = &move->graphics();
    } else if ((moving = nudgedGraphics())) {
        source = this;
    }
    if (!source) {
        if (m_source)
            clear();
        return false;
    }
    if (source != m_source || *moving != m_moved) {
        clear();
        m_source = source;
        m_moved = *moving;
    }
    if (m_unsplittable)
        return false;
    // Only what shows is kept in images: a larger area (a picture of the whole view) is drawn
    // in full.
    const QRect visible = m_view.visibleRegion().boundingRect().intersected(m_view.rect());
    if (!visible.contains(area))
        return false;
    const double ratio = std::max(1.0, m_view.devicePixelRatioF());
    if (!m_split || m_scale != m_view.pixelsPerPoint() || m_deviceRatio != ratio || !m_rect.contains(area)
        || m_highlight != m_view.selectionHighlightColor() || m_transform != m_view.documentTransform())
        if (!build(m_moved, visible))
            return false;

    // The moved graphics' image goes where they are now, to the nearest device pixel; nudged
    // graphics only by whole device pixels, where the image is what drawing them there draws
    // (nudges by parts of a pixel, on a grid say, are drawn in full while their images last).
    const QPointF moved = m_view.documentToView(m_moved.front()->bounds().topLeft()) - m_view.documentToView(m_referenceAt);
    const QPointF shift(std::round(moved.x() * ratio) / ratio, std::round(moved.y() * ratio) / ratio);
    constexpr double WholePixel = 1e-3;
    if (source == this
        && (std::abs(moved.x() - shift.x()) * ratio > WholePixel || std::abs(moved.y() - shift.y()) * ratio > WholePixel)) {
        m_unsplittable = true;
        m_split.reset();
        m_behind = m_run = m_inFront = QImage();
        return false;
    }
    painter.save();
    painter.setClipRect(area);
    drawCovering(painter, m_behind, m_rect.topLeft(), area);
    drawCovering(painter, m_run, QPointF(m_runRect.topLeft()) + shift, area);
    drawCovering(painter, m_inFront, m_rect.topLeft(), area);
    painter.restore();
    m_pass.requestConnectionCue(m_view.viewToDocument(QRectF(area)));
    return true;
}

const GraphicList *MoveLayers::nudgedGraphics() const
{
    if (!m_nudgesOnly || m_nudging || m_nudged->empty() || m_marks != m_view.dirtyMarks()
        || m_wholeMarks != m_view.wholeMarks())
        return nullptr;
    return m_nudged.get();
}

std::shared_ptr<const GraphicList> MoveLayers::keptNudgedGraphics() const
{
    return m_keepable && nudgedGraphics() ? m_nudged : nullptr;
}

MoveLayers::KnobFrame MoveLayers::runKnobFrame(const std::function<KnobFrame()> &work) const
{
    const GraphicList *nudged = nudgedGraphics();
    if (!nudged)
        return work();
    // The run's graphics all moved by one distance since the frame was found: so did it.
    const QPointF at = nudged->front()->bounds().topLeft();
    if (!m_knobFrame) {
        m_knobFrame = work();
        m_knobFrameAt = at;
    }
    KnobFrame moved = *m_knobFrame;
    moved.frame.rect.translate(at - m_knobFrameAt);
    return moved;
}

MoveLayers::Marked MoveLayers::runMarked(const GraphicList &graphics, const std::function<Marked()> &work) const
{
    // Marked graphics outside the run end it (graphicsMarked): as many as the run has are its own.
    if (!nudgeMovesRunAlone() || graphics.size() != m_nudgedSet.size())
        return work();
    const QPointF at = runReference();
    if (!m_marked) {
        m_marked = work();
        m_markedAt = at;
    }
    Marked moved = *m_marked;
    moved.area.translate(at - m_markedAt);
    return moved;
}

QRectF MoveLayers::runSelectionBounds(const VTSelection &selection, const std::function<QRectF()> &work) const
{
    if (!nudgeMovesRunAlone() || m_nudged->empty() || qsizetype(m_nudgedSet.size()) != selection.count())
        return work();
    // Whether the selected graphics are the run's is asked once: a locked one stays behind.
    if (!m_selectionLooked) {
        m_selectionLooked = true;
        const GraphicList selected = selection.selectedGraphics();
        if (std::all_of(selected.begin(), selected.end(), [this](const GraphicPtr &g) { return m_nudgedSet.count(g.get()); })) {
            m_selectionBounds = work();
            m_selectionBoundsAt = runReference();
        }
    }
    if (!m_selectionBounds)
        return work();
    return m_selectionBounds->translated(runReference() - m_selectionBoundsAt);
}

void MoveLayers::forgetNudges()
{
    m_nudgesOnly = false;
    m_knobFrame.reset();
    m_marked.reset();
    m_selectionBounds.reset();
    m_selectionLooked = false;
    m_lastMarked.clear();
    if (m_source == this)
        clear();
}

void MoveLayers::nudgeWillMove()
{
    if (!nudgedGraphics())
        forgetNudges();
    m_nudging = true;
    m_wholeMarks = m_view.wholeMarks();
}

void MoveLayers::graphicsMarked(const GraphicList &graphics)
{
    if (!m_nudging || !m_nudgesOnly)
        return;
    // Each nudge of the run marks its graphics in the same order: the list the last one marked
    // is not looked up again.
    if (std::equal(graphics.begin(), graphics.end(), m_lastMarked.begin(), m_lastMarked.end(),
                   [](const GraphicPtr &graphic, const Graphic *last) { return graphic.get() == last; }))
        return;
    for (const GraphicPtr &graphic : graphics)
        if (graphic && !m_nudgedSet.count(graphic.get())) {
            forgetNudges();
            return;
        }
    m_lastMarked.clear();
    m_lastMarked.reserve(graphics.size());
    for (const GraphicPtr &graphic : graphics)
        m_lastMarked.push_back(graphic.get());
}

void MoveLayers::graphicMarked(const Graphic *graphic)
{
    if (m_nudging && m_nudgesOnly && graphic && !m_nudgedSet.count(graphic))
        forgetNudges();
}

void MoveLayers::nudgeDidMove(const std::shared_ptr<const GraphicList> &moved, bool translated, bool keepable)
{
    m_nudging = false;
    // The images are kept when this nudge did nothing but move the run's graphics.
    bool asOne = m_nudgesOnly;
    const bool same = moved == m_nudged || *moved == *m_nudged;
    if (!m_nudgesOnly || !translated || m_wholeMarks != m_view.wholeMarks() || !same) {
        forgetNudges();
        if (!same) {
            m_nudged = moved;
            m_nudgedSet.clear();
            m_nudgedSet.reserve(moved->size());
            for (const GraphicPtr &graphic : *moved)
                m_nudgedSet.insert(graphic.get());
        }
        // Whether its glued lines let the graphics move as one is asked again only now: a line
        // glued or unglued since marked the view.
        asOne = translated && movesAsOne(*m_nudged, m_nudgedSet);
    }
    // Images drawn from now on start from the canvas as it is.
    m_nudgesOnly = asOne && translated && !moved->empty();
    m_keepable = m_nudgesOnly && keepable;
    m_marks = m_view.dirtyMarks();
    m_wholeMarks = m_view.wholeMarks();
}

void MoveLayers::nudgesEnded()
{
    forgetNudges();
    m_keepable = false;
    m_nudged = std::make_shared<const GraphicList>();
    m_nudgedSet.clear();
}

bool MoveLayers::build(const GraphicList &moved, const QRect &visible)
{
    m_split.reset();
    std::optional<CanvasDrawingPass::Split> split = m_pass.splitAround(moved);
    if (!split) {
        m_unsplittable = true;
        return false;
    }
    // Room around the moved graphics for their highlights and marks, as the drag repaints.
    const double padding = 7.0 / std::max(m_view.pixelsPerPoint(), 1e-6);
    QRectF run;
    for (const GraphicPtr &g : moved)
        run = run.isNull() ? g->invalidationBounds() : run.united(g->invalidationBounds());
    run.adjust(-padding, -padding, padding, padding);
    const QRect runRect = m_view.documentToView(run).toAlignedRect();
    if (visible.isEmpty() || runRect.isEmpty()
        || double(runRect.width()) * runRect.height() > MaximumRunArea * double(visible.width()) * visible.height()) {
        m_unsplittable = true;
        return false;
    }
    m_split = std::move(split);
    m_rect = visible;
    m_runRect = runRect;
    m_scale = m_view.pixelsPerPoint();
    m_deviceRatio = std::max(1.0, m_view.devicePixelRatioF());
    m_referenceAt = moved.front()->bounds().topLeft();
    m_highlight = m_view.selectionHighlightColor();
    m_transform = m_view.documentTransform();
    m_behind = drawPart(m_rect, CanvasDrawingPass::Split::Part::Behind);
    m_run = drawPart(m_runRect, CanvasDrawingPass::Split::Part::Run);
    m_inFront = drawPart(m_rect, CanvasDrawingPass::Split::Part::InFront);
    // Blending an image without a see-through pixel is copying it; one with nothing else
    // blends to what lies under it.
    if (allPixelsHaveAlpha(m_behind, 255))
        m_behind.reinterpretAsFormat(QImage::Format_RGB32);
    if (allPixelsHaveAlpha(m_inFront, 0))
        m_inFront = QImage();
    return true;
}

QImage MoveLayers::drawPart(const QRect &rect, CanvasDrawingPass::Split::Part part)
{
    QImage image(rect.size() * m_deviceRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(m_deviceRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-rect.topLeft());
    painter.setTransform(m_view.documentTransform(), true);
    m_pass.drawFramePart(painter, m_view.viewToDocument(QRectF(rect)), *m_split, part);
    return image;
}
