#include "SVGPaintEngine.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>
#include <QtGui/QTextItem>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace {

// The common case of formatNumber(): a magnitude from 1e-4 up to 1e9, written in fixed form.
// Scaled by an exact power of ten, its nine significant digits are the nearest integer,
// unless the scaled value lies so near a half that the scaling's rounding could decide it:
// then nothing is written and the answer is 0.
int formatFixedNumber(double value, char (&buffer)[32])
{
    static constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13};
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-4 && magnitude < 1e9))
        return 0;
    // The exponent of the first significant digit, give or take one: the scaling below
    // settles it.
    static constexpr double decades[] = {1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    int exponent = -4;
    while (exponent < 8 && magnitude >= decades[exponent + 4])
        ++exponent;
    double scaled = magnitude * powers[8 - exponent];
    if (scaled < 1e8) {
        --exponent;
        scaled = magnitude * powers[8 - exponent];
    } else if (scaled >= 1e9) {
        ++exponent;
        scaled = magnitude * powers[8 - exponent];
    }
    if (exponent < -4 || exponent > 8 || scaled < 1e8 || scaled >= 1e9)
        return 0;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) < 1e-5)
        return 0;
    auto digits = std::uint64_t(whole) + (fraction > 0.5 ? 1 : 0);
    if (digits == 1000000000) {
        if (++exponent > 8)
            return 0; // 1e9 and more take the exponent form
        digits = 100000000;
    }
    char text[9];
    for (int i = 8; i >= 0; --i, digits /= 10)
        text[i] = char('0' + digits % 10);
    int count = 9;
    while (count > 1 && text[count - 1] == '0')
        --count;
    const int integerDigits = exponent + 1;
    int length = 0;
    if (value < 0)
        buffer[length++] = '-';
    if (integerDigits <= 0) {
        buffer[length++] = '0';
        buffer[length++] = '.';
        for (int i = integerDigits; i < 0; ++i)
            buffer[length++] = '0';
        for (int i = 0; i < count; ++i)
            buffer[length++] = text[i];
    } else {
        for (int i = 0; i < std::max(count, integerDigits); ++i) {
            if (i == integerDigits)
                buffer[length++] = '.';
            buffer[length++] = i < count ? text[i] : '0';
        }
    }
    return length;
}

// Writes `value` with nine significant digits, in fixed or exponent form, whichever is
// shorter; non-finite values and negative zero come out as 0. Answers the length. Exact
// halfway cases round away from zero, as QString::number does (which formats them).
int formatNumber(double value, char (&buffer)[32])
{
    if (!std::isfinite(value) || value == 0.0) {
        buffer[0] = '0';
        return 1;
    }
    if (const int length = formatFixedNumber(value, buffer))
        return length;
    char wide[32];
    std::to_chars(wide, wide + sizeof wide, value, std::chars_format::scientific, 16);
    const char *digits = wide + (wide[0] == '-' ? 1 : 0); // d.ddddddddddddddddde...
    bool halfway = digits[10] == '5';
    for (int i = 11; halfway && i <= 17; ++i)
        halfway = digits[i] == '0';
    if (halfway) {
        const QByteArray text = QString::number(value, 'g', 9).toLatin1();
        const int length = int(std::min<qsizetype>(text.size(), sizeof buffer));
        std::copy_n(text.constData(), length, buffer);
        return length;
    }
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
    return int(result.ptr - buffer);
}

void appendNumber(QByteArray &out, double value)
{
    char buffer[32];
    out.append(buffer, formatNumber(value, buffer));
}

// "#rrggbb", as QColor::name() writes it.
void appendColour(QByteArray &out, const QColor &colour)
{
    static constexpr char hex[] = "0123456789abcdef";
    const QRgb rgb = colour.rgba();
    char text[7] = {'#'};
    for (int i = 0; i < 6; ++i)
        text[1 + i] = hex[(rgb >> (20 - 4 * i)) & 0xf];
    out.append(text, sizeof text);
}

// Numbers separated by spaces.
template <typename Numbers>
void appendNumbers(QByteArray &out, const Numbers &numbers, double factor = 1.0)
{
    bool first = true;
    for (double value : numbers) {
        if (!first)
            out.append(' ');
        first = false;
        appendNumber(out, value * factor);
    }
}

void appendMatrix(QByteArray &out, const QTransform &t)
{
    out.append("matrix(");
    appendNumbers(out, std::initializer_list<double>{t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()});
    out.append(')');
}

// ` name="value"` with a number for the value.
void appendNumberAttribute(QByteArray &out, const char *name, double value)
{
    out.append(' ');
    out.append(name);
    out.append("=\"");
    appendNumber(out, value);
    out.append('"');
}

void appendPathData(QByteArray &d, const QPainterPath &path)
{
    // Each command goes in whole, with its points: a curve takes three.
    char text[1 + 3 * (2 * 32 + 2)];
    int length = 0;
    const auto addPoint = [&text, &length](char command, const QPainterPath::Element &e) {
        char number[32];
        text[length++] = command;
        int count = formatNumber(e.x, number);
        std::copy_n(number, count, text + length);
        length += count;
        text[length++] = ' ';
        count = formatNumber(e.y, number);
        std::copy_n(number, count, text + length);
        length += count;
    };
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element &e = path.elementAt(i);
        length = 0;
        switch (e.type) {
        case QPainterPath::MoveToElement:
            addPoint('M', e);
            break;
        case QPainterPath::LineToElement:
            addPoint('L', e);
            break;
        case QPainterPath::CurveToElement:
            addPoint('C', e);
            for (int k = 1; k <= 2 && i + 1 < count; ++k)
                addPoint(' ', path.elementAt(++i));
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
        d.append(text, length);
    }
}

QByteArray pngDataURI(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "data:image/png;base64," + png.toBase64();
}

} // namespace

class SVGPaintEngine : public QPaintEngine
{
public:
    SVGPaintEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }

    bool begin(QPaintDevice *) override
    {
        setActive(true);
        return true;
    }
    bool end() override
    {
        setActive(false);
        return true;
    }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState &state) override
    {
        const DirtyFlags flags = state.state();
        if (flags & DirtyTransform)
            m_transform = state.transform();
        if (flags & DirtyPen)
            m_pen = state.pen();
        if (flags & DirtyBrush)
            m_brush = state.brush();
        if (flags & DirtyOpacity)
            m_opacity = state.opacity();
        if (flags & DirtyFont)
            m_font = state.font();
        if (flags & DirtyClipEnabled)
            m_clipEnabled = state.isClipEnabled();
        if (flags & DirtyClipPath)
            setClip(state.clipOperation(), m_transform.map(state.clipPath()));
        if (flags & DirtyClipRegion) {
            QPainterPath path;
            path.addRegion(state.clipRegion());
            setClip(state.clipOperation(), m_transform.map(path));
        }
    }

    void drawPath(const QPainterPath &path) override
    {
        if (path.isEmpty())
            return;
        openElement();
        QByteArray &out = m_body;
        out.append("<path d=\"");
        appendPathData(out, path);
        out.append("\" fill=\"");
        appendPaint(out, m_brush);
        out.append('"');
        appendFillOpacity(out, m_brush);
        if (path.fillRule() == Qt::OddEvenFill)
            out.append(" fill-rule=\"evenodd\"");
        if (m_pen.style() == Qt::NoPen)
            out.append(" stroke=\"none\"");
        else
            appendStrokeAttributes(out);
        closeElement("/>\n");
    }

    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        if (count <= 0)
            return;
        QPainterPath path(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        if (mode != PolylineMode)
            path.closeSubpath();
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        if (mode == PolylineMode) {
            const QBrush saved = m_brush;
            m_brush = Qt::NoBrush;
            drawPath(path);
            m_brush = saved;
            return;
        }
        drawPath(path);
    }

    void drawPixmap(const QRectF &r, const QPixmap &pixmap, const QRectF &sr) override
    {
        drawImage(r, pixmap.toImage(), sr, Qt::AutoColor);
    }

    void drawImage(const QRectF &r, const QImage &image, const QRectF &sr, Qt::ImageConversionFlags) override
    {
        if (image.isNull() || r.isEmpty())
            return;
        const QImage part = sr.toAlignedRect() == image.rect() ? image : image.copy(sr.toAlignedRect());
        openElement();
        QByteArray &out = m_body;
        out.append("<image");
        appendNumberAttribute(out, "x", r.x());
        appendNumberAttribute(out, "y", r.y());
        appendNumberAttribute(out, "width", r.width());
        appendNumberAttribute(out, "height", r.height());
        out.append(" preserveAspectRatio=\"none\" xlink:href=\"");
        out.append(pngDataURI(part));
        out.append('"');
        closeElement("/>\n");
    }

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QString text = item.text();
        if (text.isEmpty())
            return;
        const QFont font = item.font();
        const double size = font.pixelSize() > 0 ? double(font.pixelSize()) : font.pointSizeF();
        const QColor colour = m_pen.color();
        openElement();
        QByteArray &out = m_body;
        out.append("<text");
        appendNumberAttribute(out, "x", p.x());
        appendNumberAttribute(out, "y", p.y());
        out.append(" font-family=\"");
        out.append(font.family().toHtmlEscaped().toUtf8());
        out.append('"');
        appendNumberAttribute(out, "font-size", size);
        if (font.weight() != QFont::Normal) {
            out.append(" font-weight=\"");
            out.append(QByteArray::number(int(font.weight())));
            out.append('"');
        }
        if (font.italic())
            out.append(" font-style=\"italic\"");
        if (font.underline() || font.strikeOut())
            out.append(font.underline() ? " text-decoration=\"underline\"" : " text-decoration=\"line-through\"");
        out.append(" fill=\"");
        appendColour(out, colour);
        out.append('"');
        if (colour.alphaF() < 1.0)
            appendNumberAttribute(out, "fill-opacity", colour.alphaF());
        out.append(" xml:space=\"preserve\"");
        closeElement(">" + text.toHtmlEscaped().toUtf8() + "</text>\n");
    }

    void beginGroup(const QString &identifier)
    {
        if (identifier.isEmpty()) {
            m_body.append("<g>\n");
            return;
        }
        m_body.append("<g id=\"");
        m_body.append(identifier.toHtmlEscaped().toUtf8());
        m_body.append("\">\n");
    }
    void endGroup() { m_body.append("</g>\n"); }

    const QByteArray &defs() const { return m_defs; }
    const QByteArray &body() const { return m_body; }

private:
    void setClip(Qt::ClipOperation operation, const QPainterPath &devicePath)
    {
        switch (operation) {
        case Qt::NoClip:
            m_clipEnabled = false;
            m_clipNumber = 0;
            return;
        case Qt::ReplaceClip:
            m_clip = devicePath;
            break;
        case Qt::IntersectClip:
            m_clip = m_clipNumber == 0 ? devicePath : m_clip.intersected(devicePath);
            break;
        }
        m_clipEnabled = true;
        m_clipNumber = ++m_counter;
        m_defs.append("<clipPath id=\"clip");
        m_defs.append(QByteArray::number(m_clipNumber));
        m_defs.append("\" clipPathUnits=\"userSpaceOnUse\"><path d=\"");
        appendPathData(m_defs, m_clip);
        m_defs.append('"');
        if (m_clip.fillRule() == Qt::OddEvenFill)
            m_defs.append(" clip-rule=\"evenodd\"");
        m_defs.append("/></clipPath>\n");
    }

    // Clip paths are in device space, so they go on a group around the transformed element.
    void openElement()
    {
        m_clipped = m_clipEnabled && m_clipNumber != 0;
        if (m_clipped) {
            m_body.append("<g clip-path=\"url(#clip");
            m_body.append(QByteArray::number(m_clipNumber));
            m_body.append(")\">");
        }
    }

    // Ends the element opened by openElement() with its transform and opacity, then `end`.
    void closeElement(QByteArrayView end)
    {
        m_body.append(" transform=\"");
        appendMatrix(m_body, m_transform);
        m_body.append('"');
        if (m_opacity < 1.0)
            appendNumberAttribute(m_body, "opacity", m_opacity);
        m_body.append(end);
        if (m_clipped)
            m_body.append("</g>\n");
    }

    static void appendFillOpacity(QByteArray &out, const QBrush &brush)
    {
        if (brush.style() == Qt::SolidPattern && brush.color().alphaF() < 1.0)
            appendNumberAttribute(out, "fill-opacity", brush.color().alphaF());
    }

    void appendStrokeAttributes(QByteArray &out)
    {
        const double width = m_pen.widthF();
        out.append(" stroke=\"");
        const QBrush brush = m_pen.brush();
        appendPaint(out, brush);
        out.append('"');
        const QColor colour = m_pen.color();
        if (brush.style() == Qt::SolidPattern && colour.alphaF() < 1.0)
            appendNumberAttribute(out, "stroke-opacity", colour.alphaF());
        if (m_pen.isCosmetic() || width <= 0.0) {
            appendNumberAttribute(out, "stroke-width", width <= 0.0 ? 1.0 : width);
            out.append(" vector-effect=\"non-scaling-stroke\"");
        } else {
            appendNumberAttribute(out, "stroke-width", width);
        }
        switch (m_pen.capStyle()) {
        case Qt::SquareCap: out.append(" stroke-linecap=\"square\""); break;
        case Qt::RoundCap: out.append(" stroke-linecap=\"round\""); break;
        default: break;
        }
        switch (m_pen.joinStyle()) {
        case Qt::RoundJoin: out.append(" stroke-linejoin=\"round\""); break;
        case Qt::BevelJoin: out.append(" stroke-linejoin=\"bevel\""); break;
        default: appendNumberAttribute(out, "stroke-miterlimit", std::max(1.0, m_pen.miterLimit())); break;
        }
        if (m_pen.style() != Qt::SolidLine) {
            const double unit = width <= 0.0 ? 1.0 : width;
            const QList<qreal> pattern = m_pen.dashPattern();
            if (!pattern.isEmpty()) {
                out.append(" stroke-dasharray=\"");
                appendNumbers(out, pattern, unit);
                out.append('"');
                appendNumberAttribute(out, "stroke-dashoffset", m_pen.dashOffset() * unit);
            }
        }
    }

    void appendGradientStops(const QGradient &gradient)
    {
        for (const QGradientStop &stop : gradient.stops()) {
            m_defs.append("<stop");
            appendNumberAttribute(m_defs, "offset", stop.first);
            m_defs.append(" stop-color=\"");
            appendColour(m_defs, stop.second);
            m_defs.append('"');
            appendNumberAttribute(m_defs, "stop-opacity", stop.second.alphaF());
            m_defs.append("/>");
        }
    }

    void appendGradientCommon(const QBrush &brush, const QGradient &gradient)
    {
        m_defs.append(gradient.coordinateMode() == QGradient::ObjectBoundingMode ? " gradientUnits=\"objectBoundingBox\""
                                                                                 : " gradientUnits=\"userSpaceOnUse\"");
        if (gradient.spread() == QGradient::ReflectSpread)
            m_defs.append(" spreadMethod=\"reflect\"");
        else if (gradient.spread() == QGradient::RepeatSpread)
            m_defs.append(" spreadMethod=\"repeat\"");
        if (!brush.transform().isIdentity()) {
            m_defs.append(" gradientTransform=\"");
            appendMatrix(m_defs, brush.transform());
            m_defs.append('"');
        }
    }

    // A gradient definition with its geometry attributes; `out` gets the reference to it.
    void appendGradient(QByteArray &out, const QBrush &brush, const QGradient &gradient, const char *element,
                        std::initializer_list<std::pair<const char *, double>> geometry)
    {
        const QByteArray id = "grad" + QByteArray::number(++m_counter);
        m_defs.append('<');
        m_defs.append(element);
        m_defs.append(" id=\"" + id + '"');
        for (const auto &[name, value] : geometry)
            appendNumberAttribute(m_defs, name, value);
        appendGradientCommon(brush, gradient);
        m_defs.append('>');
        appendGradientStops(gradient);
        m_defs.append("</");
        m_defs.append(element);
        m_defs.append(">\n");
        out.append("url(#" + id + ')');
    }

    // The paint of `brush` written to `out`; gradients and textures become definitions.
    void appendPaint(QByteArray &out, const QBrush &brush)
    {
        switch (brush.style()) {
        case Qt::NoBrush:
            out.append("none");
            return;
        case Qt::LinearGradientPattern: {
            const auto *g = static_cast<const QLinearGradient *>(brush.gradient());
            appendGradient(out, brush, *g, "linearGradient",
                           {{"x1", g->start().x()}, {"y1", g->start().y()}, {"x2", g->finalStop().x()}, {"y2", g->finalStop().y()}});
            return;
        }
        case Qt::RadialGradientPattern: {
            const auto *g = static_cast<const QRadialGradient *>(brush.gradient());
            appendGradient(out, brush, *g, "radialGradient",
                           {{"cx", g->center().x()}, {"cy", g->center().y()}, {"r", g->radius()}, {"fx", g->focalPoint().x()},
                            {"fy", g->focalPoint().y()}});
            return;
        }
        case Qt::ConicalGradientPattern: {
            const QGradientStops stops = brush.gradient()->stops();
            appendColour(out, stops.isEmpty() ? QColor(Qt::black) : stops.first().second);
            return;
        }
        case Qt::TexturePattern: {
            const QImage texture = brush.textureImage();
            if (texture.isNull()) {
                out.append("none");
                return;
            }
            const QByteArray id = "pattern" + QByteArray::number(++m_counter);
            QByteArray size;
            appendNumberAttribute(size, "width", texture.width());
            appendNumberAttribute(size, "height", texture.height());
            m_defs.append("<pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\"" + size);
            if (!brush.transform().isIdentity()) {
                m_defs.append(" patternTransform=\"");
                appendMatrix(m_defs, brush.transform());
                m_defs.append('"');
            }
            m_defs.append("><image" + size + " xlink:href=\"" + pngDataURI(texture) + "\"/></pattern>\n");
            out.append("url(#" + id + ')');
            return;
        }
        default:
            appendColour(out, brush.color());
            return;
        }
    }

    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    double m_opacity = 1.0;
    bool m_clipEnabled = false;
    bool m_clipped = false; // the element being written is inside a clip group
    QPainterPath m_clip;
    int m_clipNumber = 0; // of the clip definition in force, 0 when nothing clips
    int m_counter = 0;
    QByteArray m_defs;
    QByteArray m_body;
};

SVGPaintDevice::SVGPaintDevice(const QRectF &viewBox, const QSizeF &size)
    : m_engine(std::make_unique<SVGPaintEngine>())
    , m_viewBox(viewBox)
    , m_size(size)
{
}

SVGPaintDevice::~SVGPaintDevice() = default;

QPaintEngine *SVGPaintDevice::paintEngine() const
{
    return m_engine.get();
}

void SVGPaintDevice::beginGroup(const QString &identifier)
{
    m_engine->beginGroup(identifier);
}

void SVGPaintDevice::endGroup()
{
    m_engine->endGroup();
}

QByteArray SVGPaintDevice::data() const
{
    const QByteArray &defs = m_engine->defs();
    const QByteArray &body = m_engine->body();
    QByteArray svg;
    svg.reserve(400 + defs.size() + body.size());
    svg.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"");
    appendNumber(svg, m_size.width());
    svg.append("pt\" height=\"");
    appendNumber(svg, m_size.height());
    svg.append("pt\" viewBox=\"");
    appendNumbers(svg, std::initializer_list<double>{m_viewBox.x(), m_viewBox.y(), m_viewBox.width(), m_viewBox.height()});
    svg.append("\">\n");
    if (!defs.isEmpty()) {
        svg.append("<defs>\n");
        svg.append(defs);
        svg.append("</defs>\n");
    }
    svg.append(body);
    svg.append("</svg>\n");
    return svg;
}

int SVGPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return int(std::ceil(m_size.width()));
    case PdmHeight: return int(std::ceil(m_size.height()));
    case PdmWidthMM: return int(std::ceil(m_size.width() * 25.4 / 72.0));
    case PdmHeightMM: return int(std::ceil(m_size.height() * 25.4 / 72.0));
    case PdmNumColors: return 0x7fffffff;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 72;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
}
