/*
 * Turns style elements into what QPainter draws with: pens for strokes, brushes for fills, and
 * shadows painted directly or through a blurred offscreen image. brushForFill picks a helper by
 * fill type, and the helpers place gradients and tiles relative to the bounds they are given. A
 * double stroke needs two pens, the one from penForStroke first and the one from gapPenForStroke
 * on top. drawShadow and shadowBounds both read a shadow through shadowParameters, so they work
 * with the same limited values. Widths, spacings, offsets and blur radii are checked for NaN and
 * infinity before they reach Qt.
 */
#include "StylePainting.h"

#include "FillStyleElement.h"
#include "ShadowStyleElement.h"
#include "StrokeStyleElement.h"

#include <TavloShapes/Drawing/PatternTiles.h>
#include <TavloShapes/Drawing/ShadowPainter.h>

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace StylePainting {

namespace {

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

// Rounds up to whole pixels, so 4.2 becomes 5. The lower bound of 1 matters because an image
// without width or height is null and cannot be painted on.
int tileExtent(double points) { return std::clamp(int(std::ceil(finiteOr(points, 1.0))), 1, MaximumTileSize); }

// Interpolates each channel, alpha included: 0 gives `a`, 1 gives `b`, and red going from 1.0 to
// 0.5 at 0.8 gives 0.6. The fraction must stay within 0 to 1, or channels can leave the range
// QColor accepts.
QColor mix(const QColor &a, const QColor &b, double fraction)
{
    auto channel = [fraction](double x, double y) { return x + (y - x) * fraction; };
    return QColor::fromRgbF(float(channel(a.redF(), b.redF())), float(channel(a.greenF(), b.greenF())),
                            float(channel(a.blueF(), b.blueF())), float(channel(a.alphaF(), b.alphaF())));
}

QPen basePen(const StrokeStyleElement &stroke, const QColor &color, double width)
{
    QPen pen(color);
    pen.setWidthF(width);
    // A zero-width pen is a hairline, one device pixel wide at any zoom; wider pens scale with the
    // painter.
    pen.setCosmetic(width <= 0.0);
    // Join and cap are set explicitly because QPen starts with a bevel join and a square cap.
    pen.setJoinStyle(penJoinStyle(stroke.lineJoin()));
    pen.setCapStyle(penCapStyle(stroke.lineCap()));
    // Counted in pen widths. Qt's default of 2 would cut off pointed miter corners much sooner;
    // round and bevel joins ignore the limit.
    pen.setMiterLimit(10.0);
    return pen;
}

// The order of the steps keeps a hairline a hairline: a width of 0 skips the `thinnestWidth` step
// and stays 0, unless the one-point rule has raised it to 1 before. With a thinnest width of 0.5,
// a line of 0.2 becomes 0.5. Negative widths count as 0, and NaN or infinity as 1.
double strokeWidth(const StrokeStyleElement &stroke, double thinnestWidth)
{
    double width = std::max(0.0, finiteOr(stroke.lineWidth(), 1.0));
    if (stroke.neverDrawThinnerThanOnePoint())
        width = std::max(width, 1.0);
    if (width > 0.0)
        width = std::max(width, finiteOr(thinnestWidth, 0.0));
    return width;
}

/// The two ends of a linear gradient across `bounds` at `degrees` (clockwise from left to right).
std::pair<QPointF, QPointF> gradientLine(const QRectF &bounds, double degrees)
{
    const double radians = finiteOr(degrees, 0.0) * std::numbers::pi / 180.0;
    // The y axis points down, so a growing angle turns clockwise on screen.
    const QPointF direction(std::cos(radians), std::sin(radians));
    // Projects half the rectangle onto the direction, so the gradient's ends line up with the
    // outermost corners and no part of the fill lies beyond them. For 100 by 50 the reach is 50 at
    // 0 degrees, 25 at 90 and about 53 at 45.
    const double reach = std::abs(bounds.width() / 2 * direction.x()) + std::abs(bounds.height() / 2 * direction.y());
    const QPointF center = bounds.center();
    return {center - direction * reach, center + direction * reach};
}

// The offset counts in half widths and half heights from the middle: (0, 0) is the centre and (1,
// -1) the top right corner. In bounds 200 wide, x = 0.5 lies 50 to the right of the centre.
QPointF radialCenter(const FillStyleElement &fill, const QRectF &bounds)
{
    const QPointF offset = fill.gradientCenter();
    return bounds.center()
        + QPointF(finiteOr(offset.x(), 0.0) * bounds.width() / 2, finiteOr(offset.y(), 0.0) * bounds.height() / 2);
}

// Makes the last colour arrive at the corner farthest from the centre. For 60 by 80 the radius is
// 50 from the middle and 100 from a corner. The minimum of 1 keeps empty bounds from giving a
// radius of 0.
double farthestCorner(const QPointF &center, const QRectF &bounds)
{
    double radius = 0.0;
    for (const QPointF &corner : {bounds.topLeft(), bounds.topRight(), bounds.bottomLeft(), bounds.bottomRight()})
        radius = std::max(radius, std::hypot(corner.x() - center.x(), corner.y() - center.y()));
    return std::max(radius, 1.0);
}

QBrush linearBrush(const QRectF &bounds, double degrees, const QGradientStops &stops)
{
    const auto [start, end] = gradientLine(bounds, degrees);
    QLinearGradient gradient(start, end);
    gradient.setStops(stops);
    return QBrush(gradient);
}

QBrush radialBrush(const FillStyleElement &fill, const QRectF &bounds, const QGradientStops &stops)
{
    const QPointF center = radialCenter(fill, bounds);
    QRadialGradient gradient(center, farthestCorner(center, bounds));
    gradient.setStops(stops);
    return QBrush(gradient);
}

QBrush tiledBrush(const QImage &tile, double degrees, const QRectF &bounds)
{
    QBrush brush(tile);
    QTransform transform;
    // Ties the pattern to the top left corner of the bounds, so it moves with the graphic.
    // QTransform applies the later call first: the tile is turned about its own origin and then
    // shifted. With the calls swapped, the shift would be rotated too.
    transform.translate(bounds.left(), bounds.top());
    transform.rotate(finiteOr(degrees, 0.0));
    brush.setTransform(transform);
    return brush;
}

QImage emptyTile(int width, int height)
{
    QImage tile(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show between the dots and strokes.
    tile.fill(Qt::transparent);
    return tile;
}

QBrush stippleBrush(const FillStyleElement &fill, const QRectF &bounds)
{
    // For a dot of 2 and a density of 0.5 the spacing is 2 * (2 + 4 * 0.5) = 8, so the tile is 16
    // by 16 and the dots sit at 4.5 and 12.5. At density 1 the spacing drops to 4.
    const double dot = std::max(0.5, finiteOr(fill.stippleWidth(), 1.0));
    const double density = std::clamp(finiteOr(fill.stippleDensity(), 0.5), 0.01, 1.0);
    // Dense stipples pack the dots up to one dot apart, sparse ones leave up to five.
    const int spacing = tileExtent(dot * (2.0 + 4.0 * (1.0 - density)));
    QImage tile = emptyTile(spacing * 2, spacing * 2);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill.firstSwatchColor().toQColor());
    // Every other row shifted by half a spacing, so the dots do not line up in columns; dot
    // centres sit on pixel centres so small dots stay crisp.
    const double first = std::floor(spacing / 2.0) + 0.5;
    painter.drawEllipse(QPointF(first, first), dot / 2, dot / 2);
    painter.drawEllipse(QPointF(first + spacing, first + spacing), dot / 2, dot / 2);
    painter.end();
    return tiledBrush(tile, 0.0, bounds);
}

QBrush squiggleBrush(const FillStyleElement &fill, const QRectF &bounds)
{
    // The default spacing of 6 gives a tile of 24 by 6 with an amplitude of 1.5. The wave fills
    // the middle half of the height, which leaves a quarter at each edge for the thickness of the
    // pen.
    const int spacing = tileExtent(std::max(2.0, finiteOr(fill.squiggleSpacing(), 6.0)));
    const int length = std::min(MaximumTileSize, spacing * 4);
    QImage tile = emptyTile(length, spacing);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(fill.firstSwatchColor().toQColor(), std::max(0.25, finiteOr(fill.squiggleWidth(), 1.0))));
    QPainterPath wave;
    const double amplitude = spacing / 4.0;
    wave.moveTo(0, spacing / 2.0);
    // Exactly one sine period spans the tile, whatever its length, so the wave leaves on the right
    // at the height at which it enters on the left and neighbouring tiles join.
    for (int x = 1; x <= length; ++x)
        wave.lineTo(x, spacing / 2.0 + amplitude * std::sin(2 * std::numbers::pi * x / length));
    painter.drawPath(wave);
    painter.end();
    return tiledBrush(tile, fill.gradientAngle(), bounds);
}

QBrush markerBrush(const FillStyleElement &fill, const QRectF &bounds)
{
    const double width = std::max(0.5, finiteOr(fill.markerWidth(), 6.0));
    // The limit of 0.9 keeps the spacing above zero. A width of 6 with an overlap of 0.3 gives
    // 4.2, rounded up to 5, so neighbouring strokes share a strip 1 wide.
    const double overlap = std::clamp(finiteOr(fill.markerOverlap(), 0.3), 0.0, 0.9);
    const int spacing = tileExtent(width * (1.0 - overlap));
    const double cross = finiteOr(fill.crossHatchSize(), 0.0);
    // Without cross strokes the tile looks the same at every height, so any height will do.
    const int height = cross > 0 ? tileExtent(cross) : spacing;
    QImage tile = emptyTile(spacing, height);
    QPainter painter(&tile);
    QColor ink = fill.firstSwatchColor().toQColor();
    ink.setAlphaF(ink.alphaF() * 0.6f); // overlapping strokes show darker, as marker ink does
    // Each stroke is `width` wide and starts `spacing` after the previous one, so neighbours
    // overlap by width - spacing; the stroke from the tile to the left shows in that overlap.
    painter.fillRect(QRectF(0, 0, width, height), ink);
    // With opaque ink a single layer has an alpha of 0.6, and the shared strip 0.6 + 0.4 * 0.6 =
    // 0.84.
    painter.fillRect(QRectF(-spacing, 0, width, height), ink);
    // Adds a stroke at right angles to the others, repeated every `cross` points and limited to
    // the tile's height.
    if (cross > 0)
        painter.fillRect(QRectF(0, 0, spacing, std::min(width, double(height))), ink);
    painter.end();
    return tiledBrush(tile, fill.gradientAngle(), bounds);
}

QBrush plasticBrush(const FillStyleElement &fill, const QRectF &bounds)
{
    const QColor base = fill.color().toQColor();
    const QColor highlight = fill.plasticHighlightColor().toQColor();
    const double curve = std::clamp(finiteOr(fill.plasticCurve(), 0.5), 0.0, 1.0);
    // The curve places the second stop, which is already 80 percent base colour, so a small value
    // gives a narrow highlight. Holding it within 0.01 to 0.99 keeps it strictly between the outer
    // stops.
    QGradientStops stops{{0.0, highlight}, {std::clamp(curve, 0.01, 0.99), mix(highlight, base, 0.8)}, {1.0, base.darker(115)}};
    // The highlight falls across the fill, perpendicular to the fill angle.
    return linearBrush(bounds, fill.gradientAngle() + 90.0, stops);
}

} // namespace

QPen penForStroke(const StrokeStyleElement &stroke, double thinnestWidth)
{
    if (!stroke.drawsStroke())
        return QPen(Qt::NoPen);
    // Inside and outside strokes get a doubled pen because a pen straddles the outline. A line of
    // 4 is drawn 8 wide, 4 on each side, and has its proper width only when the painter clips away
    // the unwanted half.
    double width = strokeWidth(stroke, thinnestWidth);
    if (stroke.strokeType() == VTStrokeType::Inside || stroke.strokeType() == VTStrokeType::Outside)
        width *= 2;
    QPen pen = basePen(stroke, stroke.color().toQColor(), width);
    const std::vector<double> &pattern = dashPattern(stroke.linePattern());
    // An empty pattern leaves the pen solid. For a width of 0.25 the factor is 4, so a dash of 4
    // becomes 16 pen widths, which is 4 points.
    if (!pattern.empty()) {
        // QPen measures dashes in pen widths; keep them at least as long as on a 1-point line.
        const double factor = width >= 1.0 ? 1.0 : 1.0 / std::max(width, 1e-3);
        QList<qreal> dashes;
        for (double length : pattern)
            dashes.push_back(length * factor);
        pen.setDashPattern(dashes);
    }
    return pen;
}

// Covers the middle third of the line drawn with penForStroke: a width of 3 leaves two lines of 1
// with a gap of 1. It carries no dash pattern, so the gap colour runs on through the breaks of a
// dashed line.
QPen gapPenForStroke(const StrokeStyleElement &stroke, double thinnestWidth)
{
    if (!stroke.drawsStroke() || stroke.strokeType() != VTStrokeType::Double)
        return QPen(Qt::NoPen);
    QPen pen = basePen(stroke, stroke.gapColor().toQColor(), strokeWidth(stroke, thinnestWidth) / 3.0);
    pen.setCosmetic(false);
    return pen;
}

QGradientStops gradientStopsForFill(const FillStyleElement &fill)
{
    const ColorStopList &stops = fill.gradientColorStops();
    // The two older gradient kinds take this path even if they have stops, and so does a Gradient
    // whose stop list is empty. brushForFill can therefore call this for all three.
    if (stops.empty() || fill.fillType() != VTFillType::Gradient)
        return {{0.0, fill.color().toQColor()}, {1.0, fill.lastSwatchColor().toQColor()}};
    ColorStopList sorted = stops;
    // Sorts a copy, as the element itself is immutable. The sort is stable, so stops at the same
    // location keep their given order, which decides the colour on each side of a hard edge. The
    // pointers in the list must not be null.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto &a, const auto &b) { return a->location() < b->location(); });
    QGradientStops result;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const ColorStop &stop = *sorted[i];
        result.push_back({stop.location(), stop.color().toQColor()});
        if (i + 1 == sorted.size())
            break;
        const ColorStop &next = *sorted[i + 1];
        const double span = next.location() - stop.location();
        const double midpoint = std::clamp(stop.midpoint(), 0.01, 0.99);
        // Coinciding stops have no room for a transition, and with the midpoint in the middle Qt's
        // own linear blend is already right, so neither needs extra stops.
        if (span <= 0.0 || std::abs(midpoint - 0.5) < 1e-3)
            continue;
        // Colours mix as t^e, where e puts the half-and-half point at the midpoint.
        const double exponent = std::log(0.5) / std::log(midpoint);
        // Adds three stops that approximate the curve by solving it for the position of each mix.
        // A midpoint of 0.25 gives an exponent of 0.5, so the mixes 0.25, 0.5 and 0.75 land at
        // 0.0625, 0.25 and 0.5625 of the span.
        for (double t : {0.25, 0.5, 0.75}) {
            const double mixed = std::pow(t, 1.0 / exponent);
            result.push_back({stop.location() + span * mixed,
                              mix(stop.color().toQColor(), next.color().toQColor(), t)});
        }
    }
    // Repeats a lone stop's colour at the end, which gives a fill of one colour.
    if (result.size() == 1)
        result.push_back({1.0, result.front().second});
    return result;
}

// `bounds` must be in the coordinates the fill is painted in, since gradients and tiles are placed
// by it; the brush has to be made anew when the graphic moves or changes size.
QBrush brushForFill(const FillStyleElement &fill, const QRectF &bounds)
{
    if (!fill.draws())
        return QBrush(Qt::NoBrush);
    switch (fill.fillType()) {
    case VTFillType::None:
        return QBrush(Qt::NoBrush);
    case VTFillType::Solid:
    case VTFillType::SolidLike:
        // A colour with a positive pattern index becomes a two-colour tile, unrotated and aligned
        // to the bounds; otherwise the fill is flat.
        if (const int pattern = fill.color().patternIndex(); pattern > 0)
            return tiledBrush(PatternTiles::tile(pattern, fill.color().patternForeground().toQColor(),
                                                 fill.color().patternBackground().toQColor()),
                              0.0, bounds);
        return QBrush(fill.color().toQColor());
    case VTFillType::LinearGradient:
        return linearBrush(bounds, fill.gradientAngle(), gradientStopsForFill(fill));
    case VTFillType::RadialGradient:
        return radialBrush(fill, bounds, gradientStopsForFill(fill));
    case VTFillType::Gradient:
        return fill.linearGradientType() ? linearBrush(bounds, fill.gradientAngle(), gradientStopsForFill(fill))
                                         : radialBrush(fill, bounds, gradientStopsForFill(fill));
    case VTFillType::Stipple:
        return stippleBrush(fill, bounds);
    case VTFillType::Squiggle:
        return squiggleBrush(fill, bounds);
    case VTFillType::Plastic:
        return plasticBrush(fill, bounds);
    case VTFillType::Marker:
        return markerBrush(fill, bounds);
    }
    // Reached only by a type outside the enumeration, which is painted like Solid without a
    // pattern.
    return QBrush(fill.color().toQColor());
}

ShadowParameters shadowParameters(const ShadowStyleElement &shadow)
{
    ShadowParameters parameters;
    parameters.draws = shadow.drawsShadow();
    parameters.inner = shadow.shadowType() == VTShadowType::Inner;
    parameters.offset = QPointF(finiteOr(shadow.shadowVector().x(), 0.0), finiteOr(shadow.shadowVector().y(), 0.0));
    parameters.blurRadius = std::clamp(finiteOr(shadow.fuzziness(), 0.0), 0.0, 1000.0);
    parameters.color = shadow.color().toQColor();
    return parameters;
}

// Answers an empty rectangle when there is no shadow. An inner shadow is clipped to the silhouette
// and adds no area. For bounds of 100 by 50 at the origin, an offset of (3, 4) and a blur of 5,
// the result starts at (-2, -1) and measures 110 by 60.
QRectF shadowBounds(const QRectF &silhouetteBounds, const ShadowStyleElement &shadow)
{
    const ShadowParameters parameters = shadowParameters(shadow);
    if (!parameters.draws)
        return {};
    if (parameters.inner)
        return silhouetteBounds;
    const double spread = parameters.blurRadius;
    return silhouetteBounds.translated(parameters.offset).adjusted(-spread, -spread, spread, spread);
}

QPainterPath drawingCopy(const QPainterPath &path)
{
    // Copies of a QPainterPath share their data until one of them is modified, so this line alone
    // would not separate them. An empty path has no element to write and is returned as it is.
    QPainterPath copy = path;
    if (copy.elementCount() > 0) {
        // Any change detaches the copy from the kept path; this one moves nothing.
        const QPainterPath::Element first = copy.elementAt(0);
        copy.setElementPositionAt(0, first.x, first.y);
    }
    return copy;
}

// `radius` counts image pixels, not points: drawShadow passes 8 for a blur of 6 at scale 2.
// Premultiplied pixels are needed so that transparent ones do not mix their colour into the edges.
QImage boxBlurred(const QImage &image, int radius)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ShadowPainter::blurImage(result, radius); // the same three box passes
    return result;
}

void drawShadow(QPainter &painter, const QPainterPath &silhouette, const ShadowStyleElement &shadow,
                double pixelsPerPoint)
{
    const ShadowParameters parameters = shadowParameters(shadow);
    if (!parameters.draws || silhouette.isEmpty() || parameters.color.alpha() == 0)
        return;
    // Clip and render hints change below, so each way out from here has to restore the painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (parameters.blurRadius <= 0.0) {
        if (parameters.inner) {
            painter.setClipPath(silhouette, Qt::IntersectClip);
            QPainterPath outside;
            // The rectangle covers the silhouette in both positions plus a margin, so cutting out
            // the shifted shape leaves the part of the original it does not cover. For a rectangle
            // shifted by (3, 4), that is a strip 3 wide on the left and 4 high at the top.
            outside.addRect(silhouette.boundingRect().adjusted(-1, -1, 1, 1).united(
                silhouette.boundingRect().translated(parameters.offset)));
            painter.fillPath(outside.subtracted(silhouette.translated(parameters.offset)), parameters.color);
        } else {
            painter.fillPath(silhouette.translated(parameters.offset), parameters.color);
        }
        painter.restore();
        return;
    }
    // The blur reaches about blurRadius points; the image covers the silhouette plus that.
    const double reach = parameters.blurRadius + 1.0;
    QRectF area = silhouette.boundingRect().adjusted(-reach, -reach, reach, reach);
    // Only what can reach the device matters: clip to the visible area, widened by the blur
    // (and by the offset, for the part of the silhouette that casts into view).
    if (const QPaintDevice *device = painter.device(); device && painter.worldTransform().isInvertible()) {
        // Maps the device's rectangle back into the painter's coordinates. Under a rotation this
        // gives the enclosing upright box, which is larger than the view but misses nothing.
        const QRectF visible = painter.worldTransform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
        // A blur of 5 with an offset of (3, 4) gives a reach of 6 and a margin of 12 + 7 = 19.
        const double margin = 2 * reach + std::abs(parameters.offset.x()) + std::abs(parameters.offset.y());
        area = area.intersected(visible.adjusted(-margin, -margin, margin, margin));
        if (area.isEmpty()) {
            painter.restore();
            return;
        }
    }
    double scale = std::clamp(finiteOr(pixelsPerPoint, 1.0), 0.01, 16.0);
    // Bounds the image's memory: an area four times as wide as the limit gets a scale of at most
    // 0.25. The shadow turns out coarser but keeps its size, because the blur radius uses the same
    // scale and drawImage stretches the result over `area`.
    scale = std::min({scale, MaximumShadowImageSize / std::max(area.width(), 1.0),
                      MaximumShadowImageSize / std::max(area.height(), 1.0)});
    const QSize size(std::max(1, int(std::ceil(area.width() * scale))), std::max(1, int(std::ceil(area.height() * scale))));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // An outer shadow paints the silhouette onto nothing, while an inner one starts fully coloured
    // and has the shifted silhouette cut out, so the colour creeps in from the edges when blurred.
    image.fill(parameters.inner ? parameters.color : QColor(Qt::transparent));
    {
        // Lives in its own block so that painting on the image has ended before the blur reads it.
        QPainter offscreen(&image);
        offscreen.setRenderHint(QPainter::Antialiasing);
        offscreen.scale(scale, scale);
        // Points are shifted first and scaled afterwards, which puts the area's corner on pixel
        // (0, 0): with a left edge of -6 and a scale of 2, x = 0 lands on pixel 12.
        offscreen.translate(-area.topLeft());
        if (parameters.inner) {
            // Clear mode removes whatever the path covers, so the black passed below leaves no
            // colour behind.
            offscreen.setCompositionMode(QPainter::CompositionMode_Clear);
            offscreen.fillPath(silhouette.translated(parameters.offset), Qt::black);
        } else {
            offscreen.fillPath(silhouette, parameters.color);
        }
    }
    // Three box passes of radius r spread about as far as a blur of 1.5 r.
    const QImage blurred = boxBlurred(image, std::max(1, int(std::lround(parameters.blurRadius * scale / 1.5))));
    if (parameters.inner) {
        // The hole was already shifted inside the image, so the image is drawn in place and the
        // clip keeps it within the silhouette. The outer shadow was painted unshifted and gets its
        // offset only when drawn.
        painter.setClipPath(silhouette, Qt::IntersectClip);
        painter.drawImage(area, blurred);
    } else {
        painter.drawImage(area.translated(parameters.offset), blurred);
    }
    painter.restore();
}

} // namespace StylePainting
