#include "SVGImporter.h"

#include "SVGPathData.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Images/ImageReference.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Shapes/BezierShape.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Styles/StyleEnums.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Text/TextAttributes.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImageReader>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

QString tr(const char *text) { return QCoreApplication::translate("SVGImporter", text); }

const QString svgNamespace = QStringLiteral("http://www.w3.org/2000/svg");
const QString xlinkNamespace = QStringLiteral("http://www.w3.org/1999/xlink");

/// The largest side of an embedded picture, in pixels.
constexpr int MaximumImageSide = 16384;

// What an element inherits from its ancestors, and its own opacity folded in.
struct Style
{
    std::optional<QColor> fill = QColor(Qt::black);
    std::optional<QColor> stroke;
    QColor color = Qt::black;
    double fillOpacity = 1.0;
    double strokeOpacity = 1.0;
    double opacity = 1.0;
    double strokeWidth = 1.0;
    std::vector<double> dashes;
    VTLineJoinStyle lineJoin = VTLineJoinStyle::Miter;
    VTLineCapStyle lineCap = VTLineCapStyle::Butt;
    double fontSize = 16.0;
    QString fontFamily;
    bool bold = false;
    bool italic = false;
    QString textAnchor = QStringLiteral("start");
    bool visible = true;
    QTransform transform;
};

struct PendingImage
{
    std::shared_ptr<ShapedGraphic> graphic;
    QByteArray data;
    QString extension;
};

bool isAxisAligned(const QTransform &t)
{
    return t.m12() == 0 && t.m21() == 0 && t.m11() > 0 && t.m22() > 0 && t.type() <= QTransform::TxScale;
}

double scaleOf(const QTransform &t)
{
    const double s = std::sqrt(std::abs(t.determinant()));
    return std::isfinite(s) && s > 0 ? s : 1.0;
}

/// The farthest from the origin, and the largest, a graphic may be.
constexpr double MaximumCoordinate = 1e7;

bool isFinite(const QRectF &r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height())
        && std::abs(r.x()) <= MaximumCoordinate && std::abs(r.y()) <= MaximumCoordinate
        && std::abs(r.width()) <= MaximumCoordinate && std::abs(r.height()) <= MaximumCoordinate;
}

// The dash type whose pattern, in line widths, is nearest to the document's dashes.
VTStrokeDashType dashTypeFor(std::vector<double> dashes, double width)
{
    if (dashes.empty() || width <= 0)
        return VTStrokeDashType::Solid;
    if (dashes.size() % 2)
        dashes.insert(dashes.end(), dashes.begin(), dashes.end());
    double total = 0;
    for (double &d : dashes) {
        if (d < 0 || !std::isfinite(d))
            return VTStrokeDashType::Solid;
        total += d;
        d /= width;
    }
    if (total <= 0)
        return VTStrokeDashType::Solid;
    VTStrokeDashType best = VTStrokeDashType::Dash;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (VTStrokeDashType type : allCases<VTStrokeDashType>()) {
        const std::vector<double> &pattern = dashPattern(type);
        if (pattern.empty())
            continue;
        double distance = 0;
        // Compare one full period of each, the shorter repeated.
        const size_t n = std::max(pattern.size(), dashes.size());
        for (size_t i = 0; i < n; ++i) {
            const double d = dashes[i % dashes.size()] - pattern[i % pattern.size()];
            distance += d * d;
        }
        if (pattern.size() != dashes.size())
            distance += 1.0; // prefer patterns with as many dashes
        if (distance < bestDistance) {
            bestDistance = distance;
            best = type;
        }
    }
    return best;
}

class DocumentReader
{
public:
    explicit DocumentReader(const QByteArray &data) : m_reader(data) {}

    bool read()
    {
        while (!m_reader.atEnd()) {
            const QXmlStreamReader::TokenType token = m_reader.readNext();
            if (token == QXmlStreamReader::DTD)
                return fail(tr("The SVG document declares a document type, which is not accepted."));
            if (token == QXmlStreamReader::EntityReference)
                return fail(tr("The SVG document uses entities, which are not accepted."));
            if (token == QXmlStreamReader::StartElement) {
                if (m_reader.name() != u"svg")
                    return fail(tr("The data is not an SVG document."));
                Style root;
                m_topLevel = readViewport(root, true);
                break;
            }
        }
        if (m_failed)
            return false;
        if (m_reader.hasError() || !m_sawRoot)
            return fail(m_reader.hasError()
                            ? tr("The SVG document is not well formed (line %1: %2).")
                                  .arg(m_reader.lineNumber())
                                  .arg(m_reader.errorString())
                            : tr("The data is not an SVG document."));
        return true;
    }

    GraphicList graphics() const { return m_topLevel; }
    std::vector<PendingImage> &images() { return m_images; }
    QRectF viewBox() const { return m_viewBox; }
    QString error() const { return m_error; }
    QStringList warnings() const { return m_warnings; }

private:
    bool fail(const QString &message)
    {
        if (!m_failed)
            m_error = message;
        m_failed = true;
        return false;
    }

    void warn(const QString &message)
    {
        if (m_warnings.contains(message) || m_warnings.size() > 100)
            return;
        qWarning().noquote() << "SVG import:" << message;
        m_warnings.append(message);
    }

    // The element's property `name`: its style attribute wins over the attribute itself.
    QString property(const QXmlStreamAttributes &attributes, QStringView name) const
    {
        const QStringView style = attributes.value(QLatin1String("style"));
        if (!style.isEmpty()) {
            for (QStringView declaration : style.tokenize(u';')) {
                const qsizetype colon = declaration.indexOf(u':');
                if (colon > 0 && declaration.first(colon).trimmed() == name) {
                    QStringView value = declaration.sliced(colon + 1).trimmed();
                    if (value.endsWith(u"!important"))
                        value.chop(10);
                    return value.trimmed().toString();
                }
            }
        }
        return attributes.value(name.toString()).toString().trimmed();
    }

    std::optional<QColor> colour(const QString &value, const Style &style, bool *known)
    {
        *known = true;
        if (value == u"none" || value == u"transparent")
            return std::nullopt;
        if (value == u"currentColor")
            return style.color;
        if (value.startsWith(u"url(")) {
            const qsizetype close = value.indexOf(u')');
            const QString id = value.mid(4, close - 4).trimmed().remove(u'"').remove(u'\'');
            const QString fallback = close > 0 ? value.mid(close + 1).trimmed() : QString();
            if (id.startsWith(u'#') && m_gradients.contains(id.mid(1))) {
                warn(tr("Gradients are drawn in their first colour."));
                return m_gradients.value(id.mid(1));
            }
            if (!fallback.isEmpty())
                return colour(fallback, style, known);
            warn(tr("A paint server the importer does not know was drawn grey."));
            return QColor(Qt::gray);
        }
        if (value.startsWith(u"rgb")) {
            const qsizetype open = value.indexOf(u'('), close = value.indexOf(u')');
            if (open > 0 && close > open) {
                const QStringList parts = value.mid(open + 1, close - open - 1).split(u',');
                if (parts.size() >= 3) {
                    int channels[3];
                    for (int i = 0; i < 3; ++i) {
                        const QString part = parts.at(i).trimmed();
                        channels[i] = part.endsWith(u'%') ? int(std::lround(part.chopped(1).toDouble() * 2.55))
                                                          : int(std::lround(part.toDouble()));
                        channels[i] = std::clamp(channels[i], 0, 255);
                    }
                    QColor c(channels[0], channels[1], channels[2]);
                    if (parts.size() >= 4)
                        c.setAlphaF(float(std::clamp(parts.at(3).trimmed().toDouble(), 0.0, 1.0)));
                    return c;
                }
            }
        }
        const QColor named = QColor::fromString(value);
        if (named.isValid())
            return named;
        *known = false;
        return std::nullopt;
    }

    static double opacityValue(const QString &value, double fallback)
    {
        bool ok = false;
        double v = value.endsWith(u'%') ? value.chopped(1).toDouble(&ok) / 100.0 : value.toDouble(&ok);
        return ok && std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : fallback;
    }

    // The style of the element being read, from its parent's.
    Style styleFor(const QXmlStreamAttributes &attributes, const Style &parent)
    {
        Style style = parent;
        bool known = true;
        QString value = property(attributes, u"color");
        if (!value.isEmpty() && value != u"inherit") {
            if (auto c = colour(value, parent, &known); c && known)
                style.color = *c;
        }
        value = property(attributes, u"fill");
        if (!value.isEmpty() && value != u"inherit") {
            const auto c = colour(value, style, &known);
            if (known)
                style.fill = c;
        }
        value = property(attributes, u"stroke");
        if (!value.isEmpty() && value != u"inherit") {
            const auto c = colour(value, style, &known);
            if (known)
                style.stroke = c;
        }
        value = property(attributes, u"fill-opacity");
        if (!value.isEmpty())
            style.fillOpacity = opacityValue(value, style.fillOpacity);
        value = property(attributes, u"stroke-opacity");
        if (!value.isEmpty())
            style.strokeOpacity = opacityValue(value, style.strokeOpacity);
        value = property(attributes, u"opacity");
        if (!value.isEmpty())
            style.opacity = parent.opacity * opacityValue(value, 1.0);
        value = property(attributes, u"stroke-width");
        if (!value.isEmpty()) {
            const double width = SVGPathData::parseLength(value, style.strokeWidth, 100.0);
            if (width >= 0)
                style.strokeWidth = width;
        }
        value = property(attributes, u"stroke-dasharray");
        if (value == u"none")
            style.dashes.clear();
        else if (!value.isEmpty() && value != u"inherit")
            style.dashes = SVGPathData::parseNumberList(value);
        value = property(attributes, u"stroke-linejoin");
        if (value == u"miter" || value == u"miter-clip" || value == u"arcs")
            style.lineJoin = VTLineJoinStyle::Miter;
        else if (value == u"round")
            style.lineJoin = VTLineJoinStyle::Round;
        else if (value == u"bevel")
            style.lineJoin = VTLineJoinStyle::Bevel;
        value = property(attributes, u"stroke-linecap");
        if (value == u"butt")
            style.lineCap = VTLineCapStyle::Butt;
        else if (value == u"round")
            style.lineCap = VTLineCapStyle::Round;
        else if (value == u"square")
            style.lineCap = VTLineCapStyle::Square;
        value = property(attributes, u"font-size");
        if (!value.isEmpty()) {
            const double size = SVGPathData::parseLength(value, style.fontSize, parent.fontSize);
            if (size > 0)
                style.fontSize = std::min(size, 10000.0);
        }
        value = property(attributes, u"font-family");
        if (!value.isEmpty())
            style.fontFamily = value.section(u',', 0, 0).trimmed().remove(u'"').remove(u'\'');
        value = property(attributes, u"font-weight");
        if (!value.isEmpty())
            style.bold = value == u"bold" || value == u"bolder" || value.toInt() >= 600;
        value = property(attributes, u"font-style");
        if (!value.isEmpty())
            style.italic = value == u"italic" || value == u"oblique";
        value = property(attributes, u"text-anchor");
        if (!value.isEmpty())
            style.textAnchor = value;
        value = property(attributes, u"visibility");
        if (!value.isEmpty())
            style.visible = value != u"hidden" && value != u"collapse";
        if (!property(attributes, u"mask").isEmpty() || !property(attributes, u"clip-path").isEmpty()
            || !property(attributes, u"filter").isEmpty())
            warn(tr("Masks, clipping paths and filters are not imported; what they apply to is drawn without them."));
        const QStringView transform = attributes.value(QLatin1String("transform"));
        if (!transform.isEmpty()) {
            bool ok = true;
            const QTransform own = SVGPathData::parseTransform(transform, &ok);
            if (!ok)
                warn(tr("A transform that could not be read was left out."));
            style.transform = own * parent.transform;
        }
        return style;
    }

    double length(const QXmlStreamAttributes &attributes, QStringView name, double fallback = 0.0,
                  double percentOf = 0.0) const
    {
        return SVGPathData::parseLength(attributes.value(name.toString()), fallback, percentOf);
    }

    bool reachedLimit()
    {
        if (m_graphicCount < SVGImporter::MaximumGraphics)
            return false;
        warn(tr("The SVG document holds more graphics than are imported; the rest was left out."));
        return true;
    }

    void applyStyle(Graphic &graphic, const Style &style, bool fillable)
    {
        if (fillable && style.fill) {
            QColor c = *style.fill;
            c.setAlphaF(float(c.alphaF() * style.fillOpacity * style.opacity));
            graphic.setFillStyle(graphic.fillStyle()->styleWithColor(VTColor::fromQColor(c).value_or(VTColor::blackColor()))
                                     ->styleWithDraws(true));
        } else if (fillable) {
            graphic.setFillStyleDraws(false);
        }
        if (style.stroke && style.strokeWidth > 0) {
            QColor c = *style.stroke;
            c.setAlphaF(float(c.alphaF() * style.strokeOpacity * style.opacity));
            const double scale = scaleOf(style.transform);
            const double width = std::clamp(style.strokeWidth * scale, 0.01, 10000.0);
            graphic.setStrokeStyle(graphic.strokeStyle()
                                       ->styleWithColor(VTColor::fromQColor(c).value_or(VTColor::blackColor()))
                                       ->styleWithLineWidth(width)
                                       ->styleWithLinePattern(dashTypeFor(style.dashes, style.strokeWidth))
                                       ->styleWithLineJoin(style.lineJoin)
                                       ->styleWithLineCap(style.lineCap)
                                       ->styleWithDraws(true));
        } else {
            graphic.setStrokeStyleDraws(false);
        }
        graphic.setShadowStyleDraws(false);
    }

    GraphicPtr lineThrough(const std::vector<QPointF> &points, const Style &style)
    {
        if (points.size() < 2)
            return nullptr;
        auto line = LineGraphic::make(points);
        applyStyle(*line, style, false);
        return line;
    }

    // A graphic for an outline in the element's own coordinates.
    GraphicPtr shapeFor(const QPainterPath &ownPath, const Style &style, bool open)
    {
        if (ownPath.isEmpty())
            return nullptr;
        const QPainterPath path = style.transform.map(ownPath);
        const QRectF bounds = path.boundingRect();
        if (!isFinite(bounds)) {
            warn(tr("A shape too large to import was left out."));
            return nullptr;
        }
        bool onlyLines = true;
        int moves = 0;
        std::vector<QPointF> points;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.isMoveTo())
                ++moves;
            else if (!e.isLineTo())
                onlyLines = false;
            if (e.isMoveTo() || e.isLineTo())
                points.emplace_back(e.x, e.y);
        }
        // An unfilled open run of straight segments, or an outline without area, is a line.
        if ((open && onlyLines && moves == 1 && !style.fill) || bounds.width() == 0 || bounds.height() == 0)
            return lineThrough(points, style);
        auto shaped = std::make_shared<ShapedGraphic>();
        QRectF resulting;
        shaped->setShape(BezierShape::bezierShapeWithPath(path, shaped.get(), &resulting), resulting);
        applyStyle(*shaped, style, true);
        return shaped;
    }

    GraphicPtr boxFor(const QRectF &box, const QString &shapeName, const Style &style)
    {
        const QRectF bounds = style.transform.mapRect(box);
        if (!isFinite(bounds)) {
            warn(tr("A shape too large to import was left out."));
            return nullptr;
        }
        auto shaped = ShapedGraphic::make(bounds, shapeName);
        applyStyle(*shaped, style, true);
        return shaped;
    }

    GraphicPtr rect(const QXmlStreamAttributes &a, const Style &style)
    {
        const QRectF box(length(a, u"x"), length(a, u"y"), length(a, u"width"), length(a, u"height"));
        if (!(box.width() > 0) || !(box.height() > 0))
            return nullptr;
        double rx = length(a, u"rx", -1), ry = length(a, u"ry", -1);
        if (rx < 0)
            rx = ry;
        if (ry < 0)
            ry = rx;
        rx = std::clamp(rx, 0.0, box.width() / 2);
        ry = std::clamp(ry, 0.0, box.height() / 2);
        if (rx == 0 && ry == 0 && isAxisAligned(style.transform))
            return boxFor(box, QStringLiteral("Rectangle"), style);
        QPainterPath path;
        if (rx > 0 && ry > 0)
            path.addRoundedRect(box, rx, ry);
        else
            path.addRect(box);
        return shapeFor(path, style, false);
    }

    GraphicPtr ellipse(const QPointF &centre, double rx, double ry, const Style &style)
    {
        if (!(rx > 0) || !(ry > 0))
            return nullptr;
        const QRectF box(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry);
        if (isAxisAligned(style.transform))
            return boxFor(box, QStringLiteral("Circle"), style);
        QPainterPath path;
        path.addEllipse(box);
        return shapeFor(path, style, false);
    }

    GraphicPtr image(const QXmlStreamAttributes &a, const Style &style)
    {
        QStringView href = a.value(xlinkNamespace, QLatin1String("href"));
        if (href.isEmpty())
            href = a.value(QLatin1String("href"));
        if (!href.startsWith(u"data:")) {
            warn(tr("Pictures outside the document are not loaded."));
            return nullptr;
        }
        const qsizetype comma = href.indexOf(u',');
        if (comma < 0)
            return nullptr;
        const QStringView header = href.sliced(5, comma - 5);
        const QByteArray payload = href.sliced(comma + 1).toLatin1();
        if (payload.size() > SVGImporter::MaximumDataSize)
            return nullptr;
        const QByteArray bytes = header.endsWith(u";base64") ? QByteArray::fromBase64(payload)
                                                             : QByteArray::fromPercentEncoding(payload);
        const QString mime = header.toString().section(u';', 0, 0).toLower();
        QString extension;
        if (mime == u"image/png")
            extension = QStringLiteral("png");
        else if (mime == u"image/jpeg" || mime == u"image/jpg")
            extension = QStringLiteral("jpg");
        else if (mime == u"image/gif")
            extension = QStringLiteral("gif");
        else if (mime == u"image/webp")
            extension = QStringLiteral("webp");
        else if (mime == u"image/bmp")
            extension = QStringLiteral("bmp");
        if (extension.isEmpty()) {
            warn(tr("An embedded picture of type \u201c%1\u201d was left out.").arg(mime));
            return nullptr;
        }
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, extension.toLatin1());
        const QSize pixels = reader.size();
        if (!pixels.isValid() || pixels.width() > MaximumImageSide || pixels.height() > MaximumImageSide
            || !reader.canRead()) {
            warn(tr("An embedded picture that could not be read was left out."));
            return nullptr;
        }
        const double width = length(a, u"width", pixels.width()), height = length(a, u"height", pixels.height());
        if (!(width > 0) || !(height > 0))
            return nullptr;
        const QRectF box = style.transform.mapRect(QRectF(length(a, u"x"), length(a, u"y"), width, height));
        if (!isFinite(box))
            return nullptr;
        auto graphic = ShapedGraphic::make(box);
        graphic->setFillStyleDraws(false);
        graphic->setStrokeStyleDraws(false);
        graphic->setShadowStyleDraws(false);
        m_images.push_back({graphic, bytes, extension});
        return graphic;
    }

    // One text graphic with its baseline starting at `position` (the element's coordinates).
    GraphicPtr textGraphic(const QString &text, const QPointF &position, const Style &style)
    {
        const QString simplified = text.simplified();
        if (simplified.isEmpty() || !style.fill)
            return nullptr;
        const double scale = scaleOf(style.transform);
        TextAttributes attributes = defaultTextAttributes();
        if (!style.fontFamily.isEmpty()) {
            attributes.character.fontFamily = style.fontFamily;
            attributes.character.fontName.clear();
        }
        attributes.character.fontSize = std::clamp(style.fontSize * scale, 0.5, 10000.0);
        attributes.character.setBold(style.bold);
        attributes.character.italic = style.italic;
        QColor c = *style.fill;
        c.setAlphaF(float(c.alphaF() * style.fillOpacity * style.opacity));
        attributes.character.foregroundColor = c;

        auto graphic = ShapedGraphic::make(QRectF(0, 0, 10, 10));
        graphic->setFillStyleDraws(false);
        graphic->setStrokeStyleDraws(false);
        graphic->setShadowStyleDraws(false);
        graphic->textArea()->setPaddingAroundTextInPixels(0);
        graphic->textArea()->setVerticalPadding(0);
        graphic->setTextContents(AttributedString(simplified, attributes));
        graphic->setTextFlow(VTTextFlow::ResizeToFit, false);
        const QSizeF fitted = graphic->geometricBounds().size();
        QFont font(attributes.character.fontFamily);
        font.setPointSizeF(attributes.character.fontSize);
        const double ascent = QFontMetricsF(font).ascent();
        QPointF start = style.transform.map(position);
        if (style.textAnchor == u"middle")
            start.rx() -= fitted.width() / 2;
        else if (style.textAnchor == u"end")
            start.rx() -= fitted.width();
        const QRectF bounds(QPointF(start.x(), start.y() - ascent), fitted);
        if (!isFinite(bounds))
            return nullptr;
        graphic->setBounds(bounds);
        return graphic;
    }

    // Reads a text element (the reader stands on its start): runs without a position of
    // their own join the text before them; a tspan placed by x or y starts a new graphic.
    void readText(const QXmlStreamAttributes &a, const Style &style, GraphicList &out, int depth)
    {
        QPointF position(length(a, u"x"), length(a, u"y"));
        QString run;
        Style runStyle = style;
        auto flush = [&] {
            if (GraphicPtr g = style.visible ? textGraphic(run, position, runStyle) : nullptr) {
                out.push_back(g);
                ++m_graphicCount;
            }
            run.clear();
        };
        while (!m_reader.atEnd() && !m_failed) {
            const QXmlStreamReader::TokenType token = m_reader.readNext();
            if (!checkToken(token))
                return;
            if (token == QXmlStreamReader::Characters) {
                run += m_reader.text();
            } else if (token == QXmlStreamReader::StartElement) {
                if (depth + 1 > SVGImporter::MaximumDepth) {
                    fail(tr("The SVG document is nested too deeply."));
                    return;
                }
                const QXmlStreamAttributes inner = m_reader.attributes();
                if (m_reader.name() == u"tspan" && (inner.hasAttribute(QLatin1String("x")) || inner.hasAttribute(QLatin1String("y")))) {
                    flush();
                    if (inner.hasAttribute(QLatin1String("x")))
                        position.setX(length(inner, u"x"));
                    if (inner.hasAttribute(QLatin1String("y")))
                        position.setY(length(inner, u"y"));
                    runStyle = styleFor(inner, style);
                    readText(inner, runStyle, out, depth + 1);
                    runStyle = style;
                } else if (m_reader.name() == u"tspan") {
                    run += m_reader.readElementText(QXmlStreamReader::IncludeChildElements);
                } else {
                    m_reader.skipCurrentElement();
                }
            } else if (token == QXmlStreamReader::EndElement) {
                break;
            }
        }
        flush();
    }

    bool checkToken(QXmlStreamReader::TokenType token)
    {
        if (token == QXmlStreamReader::DTD)
            return fail(tr("The SVG document declares a document type, which is not accepted."));
        if (token == QXmlStreamReader::EntityReference)
            return fail(tr("The SVG document uses entities, which are not accepted."));
        if (token == QXmlStreamReader::Invalid)
            return false;
        return true;
    }

    // Gradients, read for the colour they start with; nothing else in definitions is drawn.
    void readDefinitions(int depth, const QXmlStreamAttributes *gradientStart)
    {
        QString gradient;
        if (gradientStart)
            beginGradient(*gradientStart, &gradient);
        while (!m_reader.atEnd() && !m_failed) {
            const QXmlStreamReader::TokenType token = m_reader.readNext();
            if (!checkToken(token))
                return;
            if (token == QXmlStreamReader::EndElement) {
                if (m_reader.name() == u"linearGradient" || m_reader.name() == u"radialGradient")
                    gradient.clear();
                if (--depth < 0)
                    return;
            } else if (token == QXmlStreamReader::StartElement) {
                if (++depth > SVGImporter::MaximumDepth) {
                    fail(tr("The SVG document is nested too deeply."));
                    return;
                }
                const QXmlStreamAttributes a = m_reader.attributes();
                if (m_reader.name() == u"linearGradient" || m_reader.name() == u"radialGradient") {
                    beginGradient(a, &gradient);
                } else if (m_reader.name() == u"stop" && !gradient.isEmpty() && !m_stopsSeen.contains(gradient)) {
                    bool known = true;
                    Style none;
                    const std::optional<QColor> c = colour(property(a, u"stop-color"), none, &known);
                    QColor stop = known && c ? *c : QColor(Qt::black);
                    const QString opacity = property(a, u"stop-opacity");
                    if (!opacity.isEmpty())
                        stop.setAlphaF(float(opacityValue(opacity, 1.0)));
                    m_gradients.insert(gradient, stop);
                    m_stopsSeen.insert(gradient);
                }
            }
        }
    }

    void beginGradient(const QXmlStreamAttributes &a, QString *gradient)
    {
        *gradient = a.value(QLatin1String("id")).toString();
        QStringView href = a.value(xlinkNamespace, QLatin1String("href"));
        if (href.isEmpty())
            href = a.value(QLatin1String("href"));
        // A gradient that only refers to another takes its colours.
        if (!gradient->isEmpty() && href.startsWith(u'#') && m_gradients.contains(href.sliced(1).toString()))
            m_gradients.insert(*gradient, m_gradients.value(href.sliced(1).toString()));
    }

    // The transform an svg element's viewport gives its content, and its size.
    QTransform viewportTransform(const QXmlStreamAttributes &a, bool root, QRectF *viewport)
    {
        const std::vector<double> box = SVGPathData::parseNumberList(a.value(QLatin1String("viewBox")));
        const bool hasBox = box.size() == 4 && box[2] > 0 && box[3] > 0;
        double width = length(a, u"width", -1), height = length(a, u"height", -1);
        if (a.value(QLatin1String("width")).endsWith(u'%'))
            width = -1;
        if (a.value(QLatin1String("height")).endsWith(u'%'))
            height = -1;
        if (width <= 0)
            width = hasBox ? box[2] : 0;
        if (height <= 0)
            height = hasBox ? box[3] : 0;
        QTransform t;
        if (!root)
            t.translate(length(a, u"x"), length(a, u"y"));
        if (hasBox && width > 0 && height > 0) {
            double sx = width / box[2], sy = height / box[3];
            const QStringView aspect = a.value(QLatin1String("preserveAspectRatio")).trimmed();
            if (!aspect.startsWith(u"none")) {
                const double s = aspect.contains(u"slice") ? std::max(sx, sy) : std::min(sx, sy);
                double tx = 0, ty = 0;
                if (!aspect.contains(u"xMin"))
                    tx = (width - box[2] * s) / (aspect.contains(u"xMax") ? 1 : 2);
                if (!aspect.contains(u"YMin"))
                    ty = (height - box[3] * s) / (aspect.contains(u"YMax") ? 1 : 2);
                t.translate(tx, ty);
                sx = sy = s;
            }
            t.scale(sx, sy);
            t.translate(-box[0], -box[1]);
        }
        if (viewport)
            *viewport = QRectF(0, 0, width, height);
        return t;
    }

    // Reads a container's children (the reader stands on its start) and answers their graphics.
    GraphicList readViewport(const Style &parent, bool root)
    {
        const QXmlStreamAttributes a = m_reader.attributes();
        Style style = styleFor(a, parent);
        QRectF viewport;
        style.transform = viewportTransform(a, root, &viewport) * style.transform;
        if (root) {
            m_sawRoot = true;
            m_viewBox = viewport;
        }
        return readChildren(style, 1);
    }

    GraphicList readChildren(const Style &style, int depth)
    {
        GraphicList graphics;
        while (!m_reader.atEnd() && !m_failed) {
            const QXmlStreamReader::TokenType token = m_reader.readNext();
            if (!checkToken(token))
                break;
            if (token == QXmlStreamReader::EndElement)
                break;
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (depth + 1 > SVGImporter::MaximumDepth) {
                fail(tr("The SVG document is nested too deeply."));
                break;
            }
            if (GraphicPtr graphic = readElement(style, depth + 1))
                graphics.push_back(graphic);
        }
        return graphics;
    }

    // A group of `members` (document order), or the one member alone.
    GraphicPtr groupOf(const GraphicList &members)
    {
        if (members.empty())
            return nullptr;
        if (members.size() == 1)
            return members.front();
        // Groups list their members front-most first.
        return std::make_shared<Group>(GraphicList(members.rbegin(), members.rend()));
    }

    GraphicPtr readElement(const Style &parent, int depth)
    {
        const QStringView ns = m_reader.namespaceUri();
        if (!ns.isEmpty() && ns != svgNamespace) {
            m_reader.skipCurrentElement(); // an editor's own data
            return nullptr;
        }
        const QString name = m_reader.name().toString();
        const QXmlStreamAttributes a = m_reader.attributes();
        if (property(a, u"display") == u"none") {
            m_reader.skipCurrentElement();
            return nullptr;
        }
        if (name == u"g" || name == u"a" || name == u"switch") {
            const Style style = styleFor(a, parent);
            return groupOf(readChildren(style, depth));
        }
        if (name == u"svg") {
            GraphicList members = readViewport(parent, false);
            return groupOf(members);
        }
        if (name == u"defs") {
            readDefinitions(0, nullptr);
            return nullptr;
        }
        if (name == u"linearGradient" || name == u"radialGradient") {
            // A gradient outside the definitions is read the same way.
            readDefinitions(0, &a);
            return nullptr;
        }
        if (name == u"text") {
            const Style style = styleFor(a, parent);
            GraphicList lines;
            readText(a, style, lines, depth);
            return groupOf(lines);
        }
        static const QSet<QString> silent = {QStringLiteral("title"),    QStringLiteral("desc"),
                                             QStringLiteral("metadata"), QStringLiteral("clipPath"),
                                             QStringLiteral("mask"),     QStringLiteral("symbol"),
                                             QStringLiteral("marker"),   QStringLiteral("pattern"),
                                             QStringLiteral("filter"),   QStringLiteral("cursor")};
        static const QSet<QString> drawn = {QStringLiteral("rect"),     QStringLiteral("circle"),
                                            QStringLiteral("ellipse"),  QStringLiteral("line"),
                                            QStringLiteral("polyline"), QStringLiteral("polygon"),
                                            QStringLiteral("path"),     QStringLiteral("image")};
        if (!drawn.contains(name)) {
            if (!silent.contains(name))
                warn(tr("The SVG element <%1> is not imported.").arg(name));
            m_reader.skipCurrentElement();
            return nullptr;
        }
        m_reader.skipCurrentElement();
        const Style style = styleFor(a, parent);
        if (!style.visible || reachedLimit())
            return nullptr;
        GraphicPtr graphic;
        if (name == u"rect") {
            graphic = rect(a, style);
        } else if (name == u"circle") {
            const double r = length(a, u"r");
            graphic = ellipse(QPointF(length(a, u"cx"), length(a, u"cy")), r, r, style);
        } else if (name == u"ellipse") {
            graphic = ellipse(QPointF(length(a, u"cx"), length(a, u"cy")), length(a, u"rx"), length(a, u"ry"), style);
        } else if (name == u"line") {
            QPainterPath path(QPointF(length(a, u"x1"), length(a, u"y1")));
            path.lineTo(length(a, u"x2"), length(a, u"y2"));
            Style unfilled = style;
            unfilled.fill.reset(); // a line has no inside
            graphic = shapeFor(path, unfilled, true);
        } else if (name == u"polyline" || name == u"polygon") {
            const std::vector<QPointF> points = SVGPathData::parsePoints(a.value(QLatin1String("points")));
            if (points.size() >= 2) {
                QPainterPath path(points.front());
                for (size_t i = 1; i < points.size(); ++i)
                    path.lineTo(points[i]);
                if (name == u"polygon")
                    path.closeSubpath();
                graphic = shapeFor(path, style, name == u"polyline");
            }
        } else if (name == u"path") {
            const QPainterPath path = SVGPathData::parsePath(a.value(QLatin1String("d")));
            bool closed = false;
            const QStringView d = a.value(QLatin1String("d"));
            closed = d.contains(u'z') || d.contains(u'Z');
            graphic = shapeFor(path, style, !closed);
        } else if (name == u"image") {
            graphic = image(a, style);
        }
        if (graphic)
            ++m_graphicCount;
        return graphic;
    }

    QXmlStreamReader m_reader;
    GraphicList m_topLevel;
    std::vector<PendingImage> m_images;
    QHash<QString, QColor> m_gradients;
    QSet<QString> m_stopsSeen;
    QRectF m_viewBox;
    QString m_error;
    QStringList m_warnings;
    int m_graphicCount = 0;
    bool m_failed = false;
    bool m_sawRoot = false;
};

} // namespace

SVGImporter::SVGImporter(VTModel *model, bool shouldForwardViewboxOntoImportingModel)
    : m_model(model), m_forwardViewBox(shouldForwardViewboxOntoImportingModel)
{
}

bool SVGImporter::importSVGData(const QByteArray &data)
{
    m_importedGraphics.clear();
    m_warnings.clear();
    m_error.clear();
    m_viewBox = QRectF();
    if (data.size() > MaximumDataSize) {
        m_error = tr("The SVG document is too large.");
        return false;
    }
    DocumentReader reader(data);
    UndoManager *undo = m_model ? m_model->undoManager() : nullptr;
    bool ok = false;
    VFWithoutUndo(undo, [&] { ok = reader.read(); });
    m_warnings = reader.warnings();
    if (!ok) {
        m_error = reader.error();
        return false;
    }
    // Pictures reach the portfolio only once the whole document has been read.
    VTPortfolio *portfolio = m_model ? m_model->portfolio() : nullptr;
    for (PendingImage &pending : reader.images()) {
        std::shared_ptr<ImageReference> reference =
            portfolio ? portfolio->addImage(pending.data, pending.extension) : nullptr;
        if (reference)
            VFWithoutUndo(undo, [&] { pending.graphic->setImageReference(reference); });
    }
    m_importedGraphics = reader.graphics();
    m_viewBox = reader.viewBox();
    if (m_forwardViewBox && m_model && m_viewBox.width() > 0 && m_viewBox.height() > 0)
        m_model->setCanvasSize(m_viewBox.size());
    return true;
}

void SVGImporter::parseSVGData(const QByteArray &data, std::function<void(const GraphicList &)> completionHandler)
{
    importSVGData(data);
    // Callers change the canvas in the handler: it runs on this thread's event loop, never
    // inside the caller's own stack.
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [graphics = m_importedGraphics, handler = std::move(completionHandler)] { handler(graphics); });
}
