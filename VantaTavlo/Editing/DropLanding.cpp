/*
 * Works out how far dropped graphics must move to land where their drag picture was released. The
 * offset grows in stages: the picture's corner, the selection's row or column, the grid, then
 * smart guides for a single graphic. Each stage starts from the result of the one before, so their
 * order matters. The graphics themselves stay put; the caller receives the offset and the guide
 * segments.
 */
#include "DropLanding.h"

#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <TavloShapes/Guides/VTGuideCache.h>
#include <TavloShapes/Model/VTModel.h>

#include <algorithm>
#include <cmath>

QRectF DropLanding::outlineBounds(const GraphicList &graphics)
{
    QRectF bounds;
    for (const GraphicPtr &graphic : graphics) {
        if (!graphic || !graphic->isVisible())
            continue;
        const QRectF drawn = graphic->drawingBoundsWithoutShadow();
        bounds = bounds.isNull() ? drawn : bounds.united(drawn);
    }
    return bounds;
}

// Hidden graphics count here, unlike in outlineBounds().
QRectF DropLanding::geometricBounds(const GraphicList &graphics)
{
    QRectF bounds;
    for (const GraphicPtr &graphic : graphics)
        if (graphic)
            bounds = bounds.isNull() ? graphic->geometricBounds() : bounds.united(graphic->geometricBounds());
    return bounds;
}

DropLanding::Result DropLanding::offset(const GraphicList &graphics, const VTModel &model, const Input &input)
{
    Result result;
    if (graphics.empty())
        return result;
    const QRectF drawn = VTGraphic2Image::integralDrawingBoundsForGraphics(graphics);
    QRectF geometric = geometricBounds(graphics);

    // The picture may be drawn smaller than the graphics (a stencil's thumbnail): the graphics'
    // geometric corner goes where the scaled picture shows it.
    const QPointF origin = input.pictureFrame.topLeft();
    // The share lost by scaling, taken from the widths and used for both axes. A 100 wide picture
    // of a 200 wide drawing gives 0.5; with the picture at x 300, the drawing at 10 and the
    // geometry at 14, the offset is 300 - 10 - 0.5 * 4 = 288. The corner lands at 302, half of its
    // 4 inside the picture.
    const double shrink = drawn.width() > 0 ? 1.0 - input.pictureFrame.width() / drawn.width() : 0.0;
    QPointF offset(std::floor(origin.x() - drawn.left() - shrink * (geometric.left() - drawn.left())),
                   std::floor(origin.y() - drawn.top() - shrink * (geometric.top() - drawn.top())));
    // Kept in step with the offset, since the later stages measure from it.
    geometric.translate(offset);

    // Shift keeps the selection's row when the drop is further off sideways, else its column.
    if (input.keepSelectionLine && !input.selectionBounds.isNull()) {
        const QPointF away = geometric.topLeft() - input.selectionBounds.topLeft();
        if (std::abs(away.x()) > std::abs(away.y())) {
            offset.ry() -= away.y();
            geometric.moveTop(input.selectionBounds.top());
        } else {
            offset.rx() -= away.x();
            geometric.moveLeft(input.selectionBounds.left());
        }
    }

    // A single graphic goes with its centre onto the grid, several with their common corner.
    const QPointF reference = graphics.size() == 1 ? geometric.center() : geometric.topLeft();
    const QPointF snap = model.gridPoint(reference) - reference;
    offset += snap;

    if (graphics.size() == 1) {
        VTGuideCache guides(input.guideGraphics, &model);
        guides.setReverseModifier(input.reverseSmartGuides);
        if (guides.useSmartGuides()) {
            // The reach is divided by the zoom: at 2 pixels per point it halves in canvas units.
            // The lower bound prevents division by zero.
            const double reach = GuideTripDistance / std::max(input.pixelsPerPoint, 1e-6);
            QPointF pull;
            for (const VTGuidePtr &guide : guides.guidesWithDelta(offset, *graphics.back(), reach)) {
                pull += guide->delta();
                result.guides.push_back(guide->segment());
                result.measuring |= guide->kind() == VTGuide::Kind::Measurement;
            }
            offset += pull;
        }
    }
    result.offset = offset;
    return result;
}
