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
    int exponent = int(std::floor(std::log10(magnitude))); // of the first significant digit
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

QString num(double value)
{
    char buffer[32];
    return QString::fromLatin1(buffer, formatNumber(value, buffer));
}

void appendNumber(QByteArray &out, double value)
{
    char buffer[32];
    out.append(buffer, formatNumber(value, buffer));
}

QString colourValue(const QColor &colour)
{
    return colour.name(QColor::HexRgb);
}

QString matrix(const QTransform &t)
{
    return QStringLiteral("matrix(%1 %2 %3 %4 %5 %6)")
        .arg(num(t.m11()), num(t.m12()), num(t.m21()), num(t.m22()), num(t.dx()), num(t.dy()));
}

QString pathData(const QPainterPath &path)
{
    QByteArray d;
    const int count = path.elementCount();
    d.reserve(qsizetype(count) * 24);
    const auto appendPoint = [&d](char command, const QPainterPath::Element &e) {
        d.append(command);
        appendNumber(d, e.x);
        d.append(' ');
        appendNumber(d, e.y);
    };
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element &e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            appendPoint('M', e);
            break;
        case QPainterPath::LineToElement:
            appendPoint('L', e);
            break;
        case QPainterPath::CurveToElement:
            appendPoint('C', e);
            for (int k = 1; k <= 2 && i + 1 < count; ++k)
                appendPoint(' ', path.elementAt(++i));
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    return QString::fromLatin1(d);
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
        const QString fill = paintValue(m_brush);
        const QString stroke = m_pen.style() == Qt::NoPen ? QStringLiteral("none") : strokeAttributes();
        emitElement(QStringLiteral("<path d=\"%1\" fill=\"%2\"%3%4%5 transform=\"%6\"%7/>\n")
                      .arg(pathData(path), fill, fillOpacity(m_brush),
                           path.fillRule() == Qt::OddEvenFill ? QStringLiteral(" fill-rule=\"evenodd\"") : QString(),
                           m_pen.style() == Qt::NoPen ? QStringLiteral(" stroke=\"none\"") : stroke, matrix(m_transform),
                           commonAttributes()));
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
        emitElement(QStringLiteral("<image x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" preserveAspectRatio=\"none\" "
                                 "xlink:href=\"%5\" transform=\"%6\"%7/>\n")
                      .arg(num(r.x()), num(r.y()), num(r.width()), num(r.height()), QString::fromLatin1(pngDataURI(part)),
                           matrix(m_transform), commonAttributes()));
    }

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QString text = item.text();
        if (text.isEmpty())
            return;
        const QFont font = item.font();
        const double size = font.pixelSize() > 0 ? double(font.pixelSize()) : font.pointSizeF();
        QString style;
        if (font.weight() != QFont::Normal)
            style += QStringLiteral(" font-weight=\"%1\"").arg(int(font.weight()));
        if (font.italic())
            style += QStringLiteral(" font-style=\"italic\"");
        if (font.underline() || font.strikeOut())
            style += QStringLiteral(" text-decoration=\"%1\"")
                         .arg(font.underline() ? QStringLiteral("underline") : QStringLiteral("line-through"));
        const QColor colour = m_pen.color();
        emitElement(QStringLiteral("<text x=\"%1\" y=\"%2\" font-family=\"%3\" font-size=\"%4\"%5 fill=\"%6\"%7 "
                                 "xml:space=\"preserve\" transform=\"%8\"%9>%10</text>\n")
                      .arg(num(p.x()), num(p.y()), font.family().toHtmlEscaped(), num(size), style, colourValue(colour),
                           colour.alphaF() < 1.0 ? QStringLiteral(" fill-opacity=\"%1\"").arg(num(colour.alphaF())) : QString(),
                           matrix(m_transform), commonAttributes(), text.toHtmlEscaped()));
    }

    void beginGroup(const QString &identifier)
    {
        m_body += identifier.isEmpty() ? QStringLiteral("<g>\n")
                                       : QStringLiteral("<g id=\"%1\">\n").arg(identifier.toHtmlEscaped());
    }
    void endGroup() { m_body += QStringLiteral("</g>\n"); }

    QString defs() const { return m_defs; }
    QString body() const { return m_body; }

private:
    void setClip(Qt::ClipOperation operation, const QPainterPath &devicePath)
    {
        switch (operation) {
        case Qt::NoClip:
            m_clipEnabled = false;
            m_clipId.clear();
            return;
        case Qt::ReplaceClip:
            m_clip = devicePath;
            break;
        case Qt::IntersectClip:
            m_clip = m_clipId.isEmpty() ? devicePath : m_clip.intersected(devicePath);
            break;
        }
        m_clipEnabled = true;
        m_clipId = QStringLiteral("clip%1").arg(++m_counter);
        m_defs += QStringLiteral("<clipPath id=\"%1\" clipPathUnits=\"userSpaceOnUse\"><path d=\"%2\"%3/></clipPath>\n")
                      .arg(m_clipId, pathData(m_clip),
                           m_clip.fillRule() == Qt::OddEvenFill ? QStringLiteral(" clip-rule=\"evenodd\"") : QString());
    }

    QString commonAttributes() const
    {
        if (m_opacity < 1.0)
            return QStringLiteral(" opacity=\"%1\"").arg(num(m_opacity));
        return {};
    }

    // Clip paths are in device space, so they go on a group around the transformed element.
    void emitElement(const QString &element)
    {
        if (m_clipEnabled && !m_clipId.isEmpty())
            m_body += QStringLiteral("<g clip-path=\"url(#%1)\">").arg(m_clipId) + element + QStringLiteral("</g>\n");
        else
            m_body += element;
    }

    QString fillOpacity(const QBrush &brush) const
    {
        if (brush.style() == Qt::SolidPattern && brush.color().alphaF() < 1.0)
            return QStringLiteral(" fill-opacity=\"%1\"").arg(num(brush.color().alphaF()));
        return {};
    }

    QString strokeAttributes()
    {
        const double width = m_pen.widthF();
        QString attributes = QStringLiteral(" stroke=\"%1\"").arg(paintValue(m_pen.brush()));
        const QColor colour = m_pen.color();
        if (m_pen.brush().style() == Qt::SolidPattern && colour.alphaF() < 1.0)
            attributes += QStringLiteral(" stroke-opacity=\"%1\"").arg(num(colour.alphaF()));
        if (m_pen.isCosmetic() || width <= 0.0)
            attributes += QStringLiteral(" stroke-width=\"%1\" vector-effect=\"non-scaling-stroke\"").arg(num(width <= 0.0 ? 1.0 : width));
        else
            attributes += QStringLiteral(" stroke-width=\"%1\"").arg(num(width));
        switch (m_pen.capStyle()) {
        case Qt::SquareCap: attributes += QStringLiteral(" stroke-linecap=\"square\""); break;
        case Qt::RoundCap: attributes += QStringLiteral(" stroke-linecap=\"round\""); break;
        default: break;
        }
        switch (m_pen.joinStyle()) {
        case Qt::RoundJoin: attributes += QStringLiteral(" stroke-linejoin=\"round\""); break;
        case Qt::BevelJoin: attributes += QStringLiteral(" stroke-linejoin=\"bevel\""); break;
        default:
            attributes += QStringLiteral(" stroke-miterlimit=\"%1\"").arg(num(std::max(1.0, m_pen.miterLimit())));
            break;
        }
        if (m_pen.style() != Qt::SolidLine) {
            const double unit = width <= 0.0 ? 1.0 : width;
            QStringList dashes;
            for (double dash : m_pen.dashPattern())
                dashes << num(dash * unit);
            if (!dashes.isEmpty())
                attributes += QStringLiteral(" stroke-dasharray=\"%1\" stroke-dashoffset=\"%2\"")
                                  .arg(dashes.join(QLatin1Char(' ')), num(m_pen.dashOffset() * unit));
        }
        return attributes;
    }

    QString gradientStops(const QGradient &gradient) const
    {
        QString stops;
        for (const QGradientStop &stop : gradient.stops())
            stops += QStringLiteral("<stop offset=\"%1\" stop-color=\"%2\" stop-opacity=\"%3\"/>")
                         .arg(num(stop.first), colourValue(stop.second), num(stop.second.alphaF()));
        return stops;
    }

    QString gradientCommon(const QBrush &brush, const QGradient &gradient) const
    {
        QString attributes = gradient.coordinateMode() == QGradient::ObjectBoundingMode
                                 ? QStringLiteral(" gradientUnits=\"objectBoundingBox\"")
                                 : QStringLiteral(" gradientUnits=\"userSpaceOnUse\"");
        if (gradient.spread() == QGradient::ReflectSpread)
            attributes += QStringLiteral(" spreadMethod=\"reflect\"");
        else if (gradient.spread() == QGradient::RepeatSpread)
            attributes += QStringLiteral(" spreadMethod=\"repeat\"");
        if (!brush.transform().isIdentity())
            attributes += QStringLiteral(" gradientTransform=\"%1\"").arg(matrix(brush.transform()));
        return attributes;
    }

    QString paintValue(const QBrush &brush)
    {
        switch (brush.style()) {
        case Qt::NoBrush:
            return QStringLiteral("none");
        case Qt::LinearGradientPattern: {
            const auto *g = static_cast<const QLinearGradient *>(brush.gradient());
            const QString id = QStringLiteral("grad%1").arg(++m_counter);
            m_defs += QStringLiteral("<linearGradient id=\"%1\" x1=\"%2\" y1=\"%3\" x2=\"%4\" y2=\"%5\"%6>%7</linearGradient>\n")
                          .arg(id, num(g->start().x()), num(g->start().y()), num(g->finalStop().x()), num(g->finalStop().y()),
                               gradientCommon(brush, *g), gradientStops(*g));
            return QStringLiteral("url(#%1)").arg(id);
        }
        case Qt::RadialGradientPattern: {
            const auto *g = static_cast<const QRadialGradient *>(brush.gradient());
            const QString id = QStringLiteral("grad%1").arg(++m_counter);
            m_defs += QStringLiteral("<radialGradient id=\"%1\" cx=\"%2\" cy=\"%3\" r=\"%4\" fx=\"%5\" fy=\"%6\"%7>%8</radialGradient>\n")
                          .arg(id, num(g->center().x()), num(g->center().y()), num(g->radius()), num(g->focalPoint().x()),
                               num(g->focalPoint().y()), gradientCommon(brush, *g), gradientStops(*g));
            return QStringLiteral("url(#%1)").arg(id);
        }
        case Qt::ConicalGradientPattern: {
            const QGradientStops stops = brush.gradient()->stops();
            return colourValue(stops.isEmpty() ? QColor(Qt::black) : stops.first().second);
        }
        case Qt::TexturePattern: {
            const QImage texture = brush.textureImage();
            if (texture.isNull())
                return QStringLiteral("none");
            const QString id = QStringLiteral("pattern%1").arg(++m_counter);
            m_defs += QStringLiteral("<pattern id=\"%1\" patternUnits=\"userSpaceOnUse\" width=\"%2\" height=\"%3\"%4>"
                                     "<image width=\"%2\" height=\"%3\" xlink:href=\"%5\"/></pattern>\n")
                          .arg(id, num(texture.width()), num(texture.height()),
                               brush.transform().isIdentity()
                                   ? QString()
                                   : QStringLiteral(" patternTransform=\"%1\"").arg(matrix(brush.transform())),
                               QString::fromLatin1(pngDataURI(texture)));
            return QStringLiteral("url(#%1)").arg(id);
        }
        default:
            return colourValue(brush.color());
        }
    }

    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    double m_opacity = 1.0;
    bool m_clipEnabled = false;
    QPainterPath m_clip;
    QString m_clipId;
    int m_counter = 0;
    QString m_defs;
    QString m_body;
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
    // Each part is encoded on its own: the body of a large drawing is not copied once more
    // to be put behind the header.
    QByteArray svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                                    "version=\"1.1\" width=\"%1pt\" height=\"%2pt\" viewBox=\"%3 %4 %5 %6\">\n")
                         .arg(num(m_size.width()), num(m_size.height()), num(m_viewBox.x()), num(m_viewBox.y()),
                              num(m_viewBox.width()), num(m_viewBox.height()))
                         .toUtf8();
    const QString defs = m_engine->defs();
    if (!defs.isEmpty())
        svg += "<defs>\n" + defs.toUtf8() + "</defs>\n";
    svg += m_engine->body().toUtf8();
    svg += "</svg>\n";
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
