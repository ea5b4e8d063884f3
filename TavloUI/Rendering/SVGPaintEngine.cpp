#include "SVGPaintEngine.h"

#include "HelperThreads.h"

#include <QtCore/QBuffer>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>
#include <QtGui/QTextItem>

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Writes the integer `number` (below 1e9) in decimal; answers the length. Up to ten
// characters are written, only `length` of them count.
int writeDecimal(std::uint32_t number, char *out)
{
    if (number < 10) {
        out[0] = char('0' + number);
        return 1;
    }
    char text[20];
    int count = 0;
    do {
        text[9 - count++] = char('0' + number % 10);
        number /= 10;
    } while (number != 0);
    std::memcpy(out, text + 10 - count, 10);
    return count;
}

// The eight digits of `number` (below 1e8), leading zeros included, as the bytes of an
// integer, first digit lowest (little-endian order: stored as it is, they read in order).
std::uint64_t eightDigits(std::uint32_t number)
{
    static constexpr char pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                    "8081828384858687888990919293949596979899";
    const auto pair = [](std::uint32_t twoDigits) {
        std::uint16_t bytes;
        std::memcpy(&bytes, pairs + 2 * twoDigits, 2);
        return std::uint64_t(bytes);
    };
    const std::uint32_t high = number / 10000, low = number % 10000;
    return pair(high / 100) | pair(high % 100) << 16 | pair(low / 100) << 32 | pair(low % 100) << 48;
}

// The common case of formatNumber(): a magnitude from 1e-4 up to 1e9, written in fixed form.
// Scaled by an exact power of ten into [1e8, 1e9), its nine significant digits are the
// integer nearest to the exact product; the rounding error of the scaling, worked out
// exactly, settles the scaled values that come out at a half. Answers 0 (and writes
// nothing) outside that range.
int formatFixedNumber(double value, char (&buffer)[32])
{
    static constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13};
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-4 && magnitude < 1e9))
        return 0;
    int length = 0;
    if (value < 0)
        buffer[length++] = '-';
    // Whole numbers are their own digits.
    if (const auto whole = std::uint32_t(magnitude); double(whole) == magnitude)
        return length + writeDecimal(whole, buffer + length);
    // The decimal exponent of the first significant digit from the binary one: the same or
    // one less; the scaling below settles it.
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    int exponent = ((int(bits >> 52) - 1023) * 1233) >> 12;
    double power = powers[8 - exponent];
    double scaled = magnitude * power;
    if (scaled >= 1e9) {
        ++exponent;
        power = powers[8 - exponent];
        scaled = magnitude * power;
    }
    if (exponent < -4 || exponent > 8 || scaled < 1e8 || scaled >= 1e9)
        return 0;
    const auto whole = std::uint32_t(scaled);
    const double fraction = scaled - double(whole);
    // A fraction other than a half is at least one unit of the scaled value's last place
    // away from it, more than the scaling's error (at most half a unit); at a half the
    // error decides, and an exact half rounds away from zero.
    const bool up = fraction > 0.5 || (fraction == 0.5 && std::fma(magnitude, power, -scaled) >= 0.0);
    std::uint32_t digits = whole + (up ? 1 : 0);
    if (digits == 1000000000) {
        if (++exponent > 8)
            return 0; // 1e9 and more take the exponent form
        digits = 100000000;
    }
    // The first digit, then the other eight as one integer's bytes; trailing zeros do not count.
    static_assert(std::endian::native == std::endian::little);
    const char first = char('0' + digits / 100000000);
    const std::uint64_t rest = eightDigits(digits % 100000000);
    const std::uint64_t nonZero = rest ^ 0x3030303030303030u; // the digits' values
    const int count = nonZero == 0 ? 1 : 9 - std::countl_zero(nonZero) / 8;
    const int integerDigits = exponent + 1;
    if (integerDigits <= 0) {
        std::memcpy(buffer + length, "0.0000", 6);
        length += 2 - integerDigits;
        buffer[length] = first;
        std::memcpy(buffer + length + 1, &rest, 8);
        return length + count;
    }
    buffer[length] = first;
    std::memcpy(buffer + length + 1, &rest, 8);
    if (count <= integerDigits)
        return length + integerDigits; // the digits past count are zeros
    // The point after the integer digits, the rest moved up one place.
    const std::uint64_t decimals = rest >> (8 * (integerDigits - 1));
    buffer[length + integerDigits] = '.';
    std::memcpy(buffer + length + integerDigits + 1, &decimals, 8);
    return length + count + 1;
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

// Text appended to a document being written (its bytes as they are).
void appendBytes(std::string &out, const QByteArray &bytes)
{
    out.append(bytes.constData(), size_t(bytes.size()));
}

// `text` in UTF-8 with the characters markup gives a meaning to written as entities.
void appendEscaped(std::string &out, const QString &text)
{
    const qsizetype start = qsizetype(out.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit >= 0x80 || unit == '<' || unit == '>' || unit == '&' || unit == '"') {
            // Beyond plain ASCII: Qt's escaping and encoding, as they are.
            out.resize(size_t(start));
            appendBytes(out, text.toHtmlEscaped().toUtf8());
            return;
        }
        out += char(unit);
    }
}

void appendInteger(std::string &out, int value)
{
    char buffer[16];
    out.append(buffer, size_t(std::to_chars(buffer, buffer + sizeof buffer, value).ptr - buffer));
}

void appendNumber(std::string &out, double value)
{
    char buffer[32];
    out.append(buffer, size_t(formatNumber(value, buffer)));
}

// "#rrggbb", as QColor::name() writes it.
void appendColour(std::string &out, const QColor &colour)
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
void appendNumbers(std::string &out, const Numbers &numbers, double factor = 1.0)
{
    bool first = true;
    for (double value : numbers) {
        if (!first)
            out += ' ';
        first = false;
        appendNumber(out, value * factor);
    }
}

void appendMatrix(std::string &out, const QTransform &t)
{
    out.append("matrix(");
    appendNumbers(out, std::initializer_list<double>{t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()});
    out += ')';
}

// ` name="value"` with a number for the value.
void appendNumberAttribute(std::string &out, const char *name, double value)
{
    out += ' ';
    out.append(name);
    out.append("=\"");
    appendNumber(out, value);
    out += '"';
}

/// The characters a text item shows. A soft hyphen marks where a line may break: where the
/// line broke after it the item is wider by the hyphen drawn there, and elsewhere it shows
/// nothing.
QString shownText(const QTextItem &item)
{
    QString text = item.text();
    const bool endsInSoftHyphen = text.endsWith(QChar(QChar::SoftHyphen));
    text.remove(QChar(QChar::SoftHyphen));
    if (endsInSoftHyphen) {
        const QFontMetricsF metrics(item.font());
        if (item.width() - metrics.horizontalAdvance(text) > metrics.horizontalAdvance(QLatin1Char('-')) / 2)
            text.append(QLatin1Char('-'));
    }
    return text;
}

// Writes the path data of `count` elements.
void formatPathData(std::string &d, const QPainterPath::Element *elements, size_t count)
{
    // Each command goes in whole, with its points: a curve takes three.
    char text[1 + 3 * (2 * 32 + 2)];
    int length = 0;
    const auto addPoint = [&text, &length](char command, const QPainterPath::Element &e) {
        char number[32];
        text[length++] = command;
        int digits = formatNumber(e.x, number);
        std::copy_n(number, digits, text + length);
        length += digits;
        text[length++] = ' ';
        digits = formatNumber(e.y, number);
        std::copy_n(number, digits, text + length);
        length += digits;
    };
    for (size_t i = 0; i < count; ++i) {
        const QPainterPath::Element &e = elements[i];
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
                addPoint(' ', elements[++i]);
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
        d.append(text, size_t(length));
    }
}

// The path data of a stream of text, written when the document is put together: each path
// keeps its place in the text and a copy of its elements (plain values, which other threads
// may read while this one waits).
struct PathData
{
    struct Path
    {
        size_t offset; // in the text
        size_t first; // in elements
        size_t count;
    };
    std::vector<Path> paths;
    std::vector<QPainterPath::Element> elements;
};

void appendPathData(std::string &text, PathData &data, const QPainterPath &path)
{
    const int count = path.elementCount();
    data.paths.push_back({text.size(), data.elements.size(), size_t(count)});
    for (int i = 0; i < count; ++i)
        data.elements.push_back(path.elementAt(i));
}

// A stream's text with its paths' data.
struct Stream
{
    const std::string &text;
    const PathData &paths;
};

// A run of up to PathsPerRun paths of a stream: their data, written by one thread, then copied
// into the document with the text before each of them by one thread.
struct PathRun
{
    const Stream *stream;
    size_t first, last; // paths
    std::string written;
    std::vector<size_t> ends; // of each path's data in written
    size_t start = 0; // in the document
};

constexpr size_t PathsPerRun = 512;
// Below this many elements a document's paths are written by the thread writing it alone.
constexpr size_t ElementsWorthHelpers = 20000;

std::vector<PathRun> runsOf(const std::vector<Stream> &streams)
{
    std::vector<PathRun> runs;
    for (const Stream &stream : streams)
        for (size_t first = 0; first < stream.paths.paths.size(); first += PathsPerRun)
            runs.push_back({&stream, first, std::min(stream.paths.paths.size(), first + PathsPerRun), {}, {}});
    return runs;
}

void writeRun(PathRun &run)
{
    const PathData &data = run.stream->paths;
    run.ends.reserve(run.last - run.first);
    for (size_t i = run.first; i < run.last; ++i) {
        const PathData::Path &path = data.paths[i];
        formatPathData(run.written, data.elements.data() + path.first, path.count);
        run.ends.push_back(run.written.size());
    }
}

/// Where the text before the run's first path starts.
size_t textStart(const PathRun &run)
{
    return run.first == 0 ? 0 : run.stream->paths.paths[run.first - 1].offset;
}

void copyRun(const PathRun &run, char *document)
{
    const std::string &text = run.stream->text;
    char *at = document + run.start;
    size_t copied = textStart(run), written = 0;
    for (size_t i = run.first; i < run.last; ++i) {
        const size_t offset = run.stream->paths.paths[i].offset, end = run.ends[i - run.first];
        at = std::copy(text.data() + copied, text.data() + offset, at);
        at = std::copy(run.written.data() + written, run.written.data() + end, at);
        copied = offset;
        written = end;
    }
}

// Runs `work` on each run, on helper threads when the runs hold enough to share.
void forEachRun(std::vector<PathRun> &runs, size_t elements, const std::function<void(PathRun &)> &work)
{
    std::atomic<size_t> next {0};
    HelperThreads::run(elements < ElementsWorthHelpers ? 1u : HelperThreads::threadsFor(runs.size()), [&] {
        for (size_t r = next++; r < runs.size(); r = next++)
            work(runs[r]);
    });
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
        std::string &out = m_body;
        out.append("<path d=\"");
        appendPathData(out, m_bodyPaths, path);
        out.append("\" fill=\"");
        appendPaint(out, m_brush);
        out += '"';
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
        std::string &out = m_body;
        out.append("<image");
        appendNumberAttribute(out, "x", r.x());
        appendNumberAttribute(out, "y", r.y());
        appendNumberAttribute(out, "width", r.width());
        appendNumberAttribute(out, "height", r.height());
        out.append(" preserveAspectRatio=\"none\" xlink:href=\"");
        appendBytes(out, pngDataURI(part));
        out += '"';
        closeElement("/>\n");
    }

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QString text = shownText(item);
        if (text.isEmpty())
            return;
        const QFont font = item.font();
        const double size = font.pixelSize() > 0 ? double(font.pixelSize()) : font.pointSizeF();
        const QColor colour = m_pen.color();
        openElement();
        std::string &out = m_body;
        out.append("<text");
        appendNumberAttribute(out, "x", p.x());
        appendNumberAttribute(out, "y", p.y());
        out.append(" font-family=\"");
        appendEscaped(out, font.family());
        out += '"';
        appendNumberAttribute(out, "font-size", size);
        if (font.weight() != QFont::Normal) {
            out.append(" font-weight=\"");
            appendInteger(out, int(font.weight()));
            out += '"';
        }
        if (font.italic())
            out.append(" font-style=\"italic\"");
        if (font.underline() || font.strikeOut())
            out.append(font.underline() ? " text-decoration=\"underline\"" : " text-decoration=\"line-through\"");
        out.append(" fill=\"");
        appendColour(out, colour);
        out += '"';
        if (colour.alphaF() < 1.0)
            appendNumberAttribute(out, "fill-opacity", colour.alphaF());
        out.append(" xml:space=\"preserve\"");
        std::string end = ">";
        appendEscaped(end, text);
        end.append("</text>\n");
        closeElement(end);
    }

    void beginGroup(const QString &identifier)
    {
        if (identifier.isEmpty()) {
            m_body.append("<g>\n");
            return;
        }
        m_body.append("<g id=\"");
        appendEscaped(m_body, identifier);
        m_body.append("\">\n");
    }
    void endGroup() { m_body.append("</g>\n"); }
    void reserve(size_t bytes) { m_body.reserve(bytes); }

    bool hasDefinitions() const { return m_counter != 0; }

    // The text of the definitions and of the body, each without its path data.
    const std::string &defs() const { return m_defs; }
    const std::string &body() const { return m_body; }
    const PathData &defsPaths() const { return m_defsPaths; }
    const PathData &bodyPaths() const { return m_bodyPaths; }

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
        appendInteger(m_defs, m_clipNumber);
        m_defs.append("\" clipPathUnits=\"userSpaceOnUse\"><path d=\"");
        appendPathData(m_defs, m_defsPaths, m_clip);
        m_defs += '"';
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
            appendInteger(m_body, m_clipNumber);
            m_body.append(")\">");
        }
    }

    // Ends the element opened by openElement() with its transform and opacity, then `end`.
    void closeElement(std::string_view end)
    {
        m_body.append(" transform=\"");
        appendMatrix(m_body, m_transform);
        m_body += '"';
        if (m_opacity < 1.0)
            appendNumberAttribute(m_body, "opacity", m_opacity);
        m_body.append(end);
        if (m_clipped)
            m_body.append("</g>\n");
    }

    static void appendFillOpacity(std::string &out, const QBrush &brush)
    {
        if (brush.style() == Qt::SolidPattern && brush.color().alphaF() < 1.0)
            appendNumberAttribute(out, "fill-opacity", brush.color().alphaF());
    }

    void appendStrokeAttributes(std::string &out)
    {
        const double width = m_pen.widthF();
        out.append(" stroke=\"");
        const QBrush brush = m_pen.brush();
        appendPaint(out, brush);
        out += '"';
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
                out += '"';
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
            m_defs += '"';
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
            m_defs += '"';
        }
    }

    // A gradient definition with its geometry attributes; `out` gets the reference to it.
    void appendGradient(std::string &out, const QBrush &brush, const QGradient &gradient, const char *element,
                        std::initializer_list<std::pair<const char *, double>> geometry)
    {
        const std::string id = "grad" + std::to_string(++m_counter);
        m_defs += '<';
        m_defs.append(element);
        m_defs.append(" id=\"" + id + '"');
        for (const auto &[name, value] : geometry)
            appendNumberAttribute(m_defs, name, value);
        appendGradientCommon(brush, gradient);
        m_defs += '>';
        appendGradientStops(gradient);
        m_defs.append("</");
        m_defs.append(element);
        m_defs.append(">\n");
        out.append("url(#" + id + ')');
    }

    // The paint of `brush` written to `out`; gradients and textures become definitions.
    void appendPaint(std::string &out, const QBrush &brush)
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
            const std::string id = "pattern" + std::to_string(++m_counter);
            std::string size;
            appendNumberAttribute(size, "width", texture.width());
            appendNumberAttribute(size, "height", texture.height());
            m_defs.append("<pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\"" + size);
            if (!brush.transform().isIdentity()) {
                m_defs.append(" patternTransform=\"");
                appendMatrix(m_defs, brush.transform());
                m_defs += '"';
            }
            m_defs.append("><image" + size + " xlink:href=\"");
            appendBytes(m_defs, pngDataURI(texture));
            m_defs.append("\"/></pattern>\n");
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
    std::string m_defs;
    std::string m_body;
    PathData m_defsPaths;
    PathData m_bodyPaths;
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

void SVGPaintDevice::reserve(size_t bytes)
{
    m_engine->reserve(bytes);
}

bool SVGPaintDevice::hasDefinitions() const
{
    return m_engine->hasDefinitions();
}

void SVGPaintDevice::appendElements(std::unique_ptr<SVGPaintDevice> other)
{
    m_appended.push_back(std::move(other));
}

QByteArray SVGPaintDevice::data() const
{
    const std::string &defs = m_engine->defs();
    const std::string &body = m_engine->body();
    std::string head;
    head.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"");
    appendNumber(head, m_size.width());
    head.append("pt\" height=\"");
    appendNumber(head, m_size.height());
    head.append("pt\" viewBox=\"");
    appendNumbers(head, std::initializer_list<double>{m_viewBox.x(), m_viewBox.y(), m_viewBox.width(), m_viewBox.height()});
    head.append("\">\n");
    if (!defs.empty())
        head.append("<defs>\n");
    // The paths' data is written first, then the document is put together: each run copies
    // its text and paths into place, the rest goes in around them.
    // The definitions, then the elements, then those of the devices appended.
    std::vector<Stream> streams {{defs, m_engine->defsPaths()}, {body, m_engine->bodyPaths()}};
    for (const std::unique_ptr<SVGPaintDevice> &appended : m_appended)
        streams.push_back({appended->m_engine->body(), appended->m_engine->bodyPaths()});
    const Stream *defsStream = &streams.front();
    std::vector<PathRun> runs = runsOf(streams);
    size_t elements = 0;
    for (const Stream &stream : streams)
        elements += stream.paths.elements.size();
    forEachRun(runs, elements, writeRun);
    const std::string_view defsEnd = defs.empty() ? std::string_view() : "</defs>\n", svgEnd = "</svg>\n";
    struct Placed
    {
        const Stream *stream;
        size_t start, tail; // where the stream and the text after its last path go
    };
    std::vector<Placed> placed;
    size_t size = head.size();
    for (const Stream &each : streams) {
        const Stream *stream = &each;
        size_t written = 0;
        for (PathRun &run : runs)
            if (run.stream == stream) {
                run.start = size + textStart(run) + written;
                written += run.written.size();
            }
        const size_t lastOffset = stream->paths.paths.empty() ? 0 : stream->paths.paths.back().offset;
        placed.push_back({stream, size, size + lastOffset + written});
        size += stream->text.size() + written + (stream == defsStream ? defsEnd.size() : 0);
    }
    size += svgEnd.size();
    QByteArray svg(qsizetype(size), Qt::Uninitialized);
    char *document = svg.data();
    std::copy(head.begin(), head.end(), document);
    for (const Placed &p : placed) {
        const std::string &text = p.stream->text;
        const size_t lastOffset = p.stream->paths.paths.empty() ? 0 : p.stream->paths.paths.back().offset;
        char *end = std::copy(text.begin() + qsizetype(lastOffset), text.end(), document + p.tail);
        if (p.stream == defsStream)
            std::copy(defsEnd.begin(), defsEnd.end(), end);
    }
    std::copy(svgEnd.begin(), svgEnd.end(), document + size - svgEnd.size());
    forEachRun(runs, elements, [document](PathRun &run) { copyRun(run, document); });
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
