/*
 * Turns the bytes of an SVG document into the application's graphics. The importer hands the data
 * to a reader, which first builds the whole element tree with an index of ids, then gives each
 * element its style sheet declarations, and only then walks the tree to draw, so references may
 * point forwards. Styles pass down the walk by value, while the id index, the set of containers
 * being drawn and the running counts are shared by all of it. Embedded pictures are queued during
 * the walk and reach the model's portfolio only after the reading has succeeded. What cannot be
 * imported becomes a warning; a refused or malformed document becomes an error without graphics.
 */
#include "SVGImporter.h"

#include "SVGPathData.h"
#include "SVGStyleSheet.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Color/ColorStop.h>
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
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>

namespace {

// Gives the helpers in this namespace, which have no tr() of their own, one translation context
// for all their messages.
QString tr(const char *text) { return QCoreApplication::translate("SVGImporter", text); }

// An element with a namespace other than this one is kept in the tree but not drawn; an element
// with no namespace at all is read as SVG.
const QString svgNamespace = QStringLiteral("http://www.w3.org/2000/svg");
const QString xlinkNamespace = QStringLiteral("http://www.w3.org/1999/xlink");

/// The largest side of an embedded picture, in pixels.
constexpr int MaximumImageSide = 16384;

/// The most elements read; the rest of a longer document is left out.
constexpr int MaximumElements = 400000;
/// The most elements drawn, counting each drawing through <use> again.
constexpr int MaximumElementVisits = 1000000;
/// The longest chain of gradients taking their stops from one another.
constexpr int MaximumGradientReferences = 32;
/// The most shapes a clipping path may hold.
constexpr int MaximumClipShapes = 256;

// One element of the document, or a run of its text (no name), as read before drawing.
struct Node : SVGStyledElement
{
    // Foreign elements still take part in sibling positions and in their parent's hasContent, but
    // get no entry among the ids, no declarations and no graphic.
    bool foreign = false; // of another namespace: an editor's own data
    // Set only on text runs. A run has an empty name, and that empty name is how the rest of the
    // reader tells runs from elements.
    QString text;
    // What the document's style sheets and the element's style attribute give it.
    QHash<QString, SVGStyleSheet::Value> declarations;
    // Each node is allocated on its own, so the raw pointers held by the id index, the styles and
    // the sibling links stay good while this vector grows.
    std::vector<std::unique_ptr<Node>> children;

    // A missing attribute and an empty one both give an empty string; where the difference
    // matters, callers ask hasAttribute() first.
    QString attribute(QLatin1StringView key) const { return attributes.value(key).toString(); }
    QString reference() const
    {
        // The xlink form wins over the plain one when both have a value. "#a" gives "a", while
        // "other.svg#a" gives an empty string, since only targets inside the document can be
        // looked up.
        QStringView href = attributes.value(xlinkNamespace, QLatin1String("href"));
        if (href.isEmpty())
            href = attributes.value(QLatin1String("href"));
        href = href.trimmed();
        return href.startsWith(u'#') ? href.sliced(1).toString() : QString();
    }
    bool isGradient() const { return name == u"linearGradient" || name == u"radialGradient"; }
};

// What an element inherits from its ancestors, and its own opacity folded in.
struct Style
{
    // No value means that nothing is painted, which differs from a property that was not given:
    // that one keeps the inherited value.
    std::optional<QColor> fill = QColor(Qt::black);
    // Null for a plain colour, and also for a gradient with a single stop, which is painted as
    // that stop's colour.
    const Node *fillGradient = nullptr; // the gradient painting the fill, whose first colour `fill` is
    // Empty at the start, so an outline is drawn only where the document asks for one.
    std::optional<QColor> stroke;
    // The colour that "currentColor" stands for.
    QColor color = Qt::black;
    double fillOpacity = 1.0;
    double strokeOpacity = 1.0;
    // The product of the element's opacity and those of its ancestors. It ends up in the alpha of
    // each graphic's colours and is not set on groups.
    double opacity = 1.0;
    // In the element's own coordinates, like the dashes; applyStyle() scales it to the canvas.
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
    // Maps the element's coordinates to the canvas. Qt applies the left factor of a product first,
    // so an inner transform is multiplied on the left of the outer one.
    QTransform transform;
    // No value means unclipped, whereas an empty path clips everything away. Canvas coordinates
    // let clips set under different transforms be intersected directly.
    std::optional<QPainterPath> clip; // in canvas coordinates
};

// A picture waiting for the portfolio. `graphic` is the same object that sits in the imported
// graphics, so a reference set on it later shows up in the result.
struct PendingImage
{
    std::shared_ptr<ShapedGraphic> graphic;
    QByteArray data;
    QString extension;
};

// True for moves and positive scaling only. A mirrored, turned or skewed box has to be drawn as a
// path, since a plain bounds rectangle cannot express it.
bool isAxisAligned(const QTransform &t)
{
    return t.m12() == 0 && t.m21() == 0 && t.m11() > 0 && t.m22() > 0 && t.type() <= QTransform::TxScale;
}

// The square root of the area factor, which is the geometric mean of the two axes: scale(2, 8)
// gives 4. A transform that flattens everything, or is not finite, answers 1 so that widths and
// font sizes stay usable.
double scaleOf(const QTransform &t)
{
    const double s = std::sqrt(std::abs(t.determinant()));
    return std::isfinite(s) && s > 0 ? s : 1.0;
}

/// The farthest from the origin, and the largest, a graphic may be.
constexpr double MaximumCoordinate = 1e7;

// Also refuses finite values beyond MaximumCoordinate. NaN needs the explicit tests, because
// parsed numbers may overflow once they are multiplied by a transform.
bool isFinite(const QRectF &r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height())
        && std::abs(r.x()) <= MaximumCoordinate && std::abs(r.y()) <= MaximumCoordinate
        && std::abs(r.width()) <= MaximumCoordinate && std::abs(r.height()) <= MaximumCoordinate;
}

// The dash type whose pattern, in line widths, is nearest to the document's dashes.
VTStrokeDashType dashTypeFor(std::vector<double> dashes, double width)
{
    // Besides sparing the work, this keeps a zero width out of the division below.
    if (dashes.empty() || width <= 0)
        return VTStrokeDashType::Solid;
    if (dashes.size() % 2)
        dashes.insert(dashes.end(), dashes.begin(), dashes.end());
    double total = 0;
    // Turns each length into a multiple of the line width, the unit of the patterns. The total is
    // taken from the lengths before the division and serves only to find lists that are all zeros.
    for (double &d : dashes) {
        // One bad entry makes the whole line solid instead of giving a pattern with a hole in it.
        if (d < 0 || !std::isfinite(d))
            return VTStrokeDashType::Solid;
        total += d;
        d /= width;
    }
    if (total <= 0)
        return VTStrokeDashType::Solid;
    VTStrokeDashType best = VTStrokeDashType::Dash;
    // Starting at infinity lets the first type that has a pattern replace the Dash default, which
    // remains only if no type has one.
    double bestDistance = std::numeric_limits<double>::infinity();
    for (VTStrokeDashType type : allCases<VTStrokeDashType>()) {
        const std::vector<double> &pattern = dashPattern(type);
        // A type without a pattern has nothing to compare, and the modulo below would divide by
        // zero.
        if (pattern.empty())
            continue;
        double distance = 0;
        // Compare one full period of each, the shorter repeated.
        const size_t n = std::max(pattern.size(), dashes.size());
        // Sums the squared differences. Dashes 4,2 at width 2 become 2,1; against a pattern 2,2
        // the distance is 0 + 1 = 1, and against 2,1,1,1 they are read as 2,1,2,1, which also
        // gives 1 before the penalty below.
        for (size_t i = 0; i < n; ++i) {
            const double d = dashes[i % dashes.size()] - pattern[i % pattern.size()];
            distance += d * d;
        }
        if (pattern.size() != dashes.size())
            distance += 1.0; // prefer patterns with as many dashes
        // The strict comparison means that of two equally near types the earlier one is kept.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = type;
        }
    }
    return best;
}

// Reads one document and is then spent: nothing resets its tree, counts or messages. Warnings
// leave the reading going, while fail() makes read() answer false. The nodes belong to the reader,
// but the graphics are shared and outlive it.
class DocumentReader
{
public:
    explicit DocumentReader(const QByteArray &data) : m_reader(data) {}

    bool read()
    {
        // The three steps depend on their order: matching selectors needs the finished tree, and
        // drawing needs both the declarations and the complete id index.
        if (!parse())
            return false;
        applyStyleSheets();
        Style root;
        m_topLevel = readViewport(*m_root, root, true);
        return !m_failed;
    }

    GraphicList graphics() const { return m_topLevel; }
    std::vector<PendingImage> &images() { return m_images; }
    QRectF viewBox() const { return m_viewBox; }
    QString error() const { return m_error; }
    QStringList warnings() const { return m_warnings; }

private:
    bool fail(const QString &message)
    {
        // The first failure is the one reported, as later ones may merely follow from it. The
        // constant false lets callers write "return fail(...)".
        if (!m_failed)
            m_error = message;
        m_failed = true;
        return false;
    }

    void warn(const QString &message)
    {
        // A message is kept once however many elements cause it, and nothing more is added once
        // the list holds 101 entries.
        if (m_warnings.contains(message) || m_warnings.size() > 100)
            return;
        qWarning().noquote() << "SVG import:" << message;
        m_warnings.append(message);
    }

    // Reads the whole document into nodes, so that references may point forwards.
    bool parse()
    {
        // The elements whose end tag has not come yet, root first; the last one is the parent of
        // whatever is read next.
        std::vector<Node *> open;
        int elements = 0;
        while (!m_reader.atEnd()) {
            const QXmlStreamReader::TokenType token = m_reader.readNext();
            // Stops both for a token that was refused, which has set m_failed, and for malformed
            // XML, which has not; the two are told apart after the loop.
            if (!checkToken(token))
                break;
            if (token == QXmlStreamReader::StartElement) {
                if (!m_root) {
                    // Only the local name is tested, so a prefixed root or one without a namespace
                    // is accepted. The root gets no entry in m_ids and is not counted among the
                    // elements.
                    if (m_reader.name() != u"svg")
                        return fail(tr("The data is not an SVG document."));
                    m_root = std::make_unique<Node>();
                    m_root->name = m_reader.name().toString();
                    m_root->attributes = m_reader.attributes();
                    open.push_back(m_root.get());
                    continue;
                }
                if (open.empty())
                    break;
                // The stack's size is the depth of the new element's parent, with the root
                // counting as 1. This bound is what keeps the recursive walks over the tree, and
                // the nested destruction of its nodes, within the stack.
                if (int(open.size()) >= SVGImporter::MaximumDepth)
                    return fail(tr("The SVG document is nested too deeply."));
                // Leaves the loop without failing, so the elements read so far are still styled
                // and drawn, even those whose end tag was not reached.
                if (++elements > MaximumElements) {
                    warn(tr("The SVG document holds more elements than are imported; the rest was left out."));
                    break;
                }
                auto node = std::make_unique<Node>();
                node->name = m_reader.name().toString();
                const QStringView ns = m_reader.namespaceUri();
                node->foreign = !ns.isEmpty() && ns != svgNamespace;
                node->attributes = m_reader.attributes();
                const QString id = node->attribute(QLatin1String("id"));
                // The first element with an id keeps it and later duplicates are ignored. Empty
                // ids are not entered, so looking up an empty reference finds nothing.
                if (!id.isEmpty() && !node->foreign && !m_ids.contains(id))
                    m_ids.insert(id, node.get());
                // Taken before the node is moved into its parent, after which `node` is empty.
                Node *raw = node.get();
                // Child elements count as content as well as text does, foreign ones included.
                open.back()->hasContent = true;
                open.back()->children.push_back(std::move(node));
                open.push_back(raw);
            } else if (token == QXmlStreamReader::EndElement) {
                if (!open.empty())
                    open.pop_back();
            } else if (token == QXmlStreamReader::Characters && !open.empty()) {
                if (!m_reader.text().isEmpty())
                    open.back()->hasContent = true;
                const QString &parent = open.back()->name;
                // Text elsewhere, mostly the white space of indentation, is dropped once it has
                // been noted in hasContent; only these elements have their text read later.
                if (parent == u"text" || parent == u"tspan" || parent == u"style") {
                    // Each piece becomes a child of its own, which keeps its place between the
                    // child elements: "a<tspan>b</tspan>c" gives a run, an element and a run.
                    auto run = std::make_unique<Node>();
                    run->text = m_reader.text().toString();
                    open.back()->children.push_back(std::move(run));
                }
            }
        }
        // A refused token already has its message; malformed XML goes on to the check below, which
        // adds the line number and the parser's own text.
        if (m_failed)
            return false;
        if (m_reader.hasError() || !m_root)
            return fail(m_reader.hasError()
                            ? tr("The SVG document is not well formed (line %1: %2).")
                                  .arg(m_reader.lineNumber())
                                  .arg(m_reader.errorString())
                            : tr("The data is not an SVG document."));
        return true;
    }

    // Gives each element the declarations the document's <style> sheets and its own style
    // attribute have for it.
    void applyStyleSheets()
    {
        SVGStyleSheet sheet;
        // A full pass of its own, because a <style> element may come after the elements it applies
        // to. A sheet without a type counts as CSS, and one of another type is skipped.
        forEachNode(*m_root, [&](Node &node) {
            if (node.name != u"style" || node.foreign)
                return;
            const QString type = node.attribute(QLatin1String("type"));
            if (!type.isEmpty() && type != u"text/css")
                return;
            // The parser may deliver a sheet in several pieces, so they are joined first; a rule
            // split between two pieces would otherwise be lost.
            QString text;
            for (const auto &child : node.children)
                text += child->text;
            sheet.addSheet(text);
        });
        if (sheet.skippedRules() > 0)
            warn(tr("Style rules that could not be read were left out."));
        // The links and positions serve selectors only, so a document without rules skips the
        // work. It has to happen before the first call of declarationsFor().
        if (!sheet.isEmpty())
            placeAmongSiblings(*m_root);
        forEachNode(*m_root, [&](Node &node) {
            if (node.name.isEmpty() || node.foreign)
                return;
            // Assigned before the inline style is added, since the assignment replaces the whole
            // map and would throw inline declarations away.
            if (!sheet.isEmpty())
                node.declarations = sheet.declarationsFor(node);
            const QStringView style = node.attributes.value(QLatin1String("style"));
            if (!style.isEmpty())
                SVGStyleSheet::addInlineStyle(node.declarations, style);
        });
        // Asked after the pass, because matching the elements is what can use up the sheet's
        // allowance.
        if (sheet.isExhausted())
            warn(tr("The SVG document's style sheets take too long to match; part of the document is drawn without them."));
    }

    // Links each element to its parent and previous sibling and counts its place among its
    // siblings, for the style sheets' selectors.
    void placeAmongSiblings(Node &root)
    {
        forEachNode(root, [](Node &parent) {
            // Runs of text are left out, so positions count elements alone. For the children rect,
            // text run, circle, rect the positions are 1, 2, 3 and those by type 1, 1, 2; from the
            // end they are 3, 2, 1 and 2, 1, 1.
            std::vector<Node *> elements;
            for (const auto &child : parent.children)
                if (!child->name.isEmpty())
                    elements.push_back(child.get());
            QHash<QString, int> ofType;
            Node *previous = nullptr;
            parent.firstChild = elements.empty() ? nullptr : elements.front();
            for (Node *element : elements) {
                element->parent = &parent;
                element->previousSibling = previous;
                if (previous)
                    previous->nextSibling = element;
                element->position = previous ? previous->position + 1 : 1;
                element->positionOfType = ++ofType[element->name];
                previous = element;
            }
            // The same counter serves the pass from the back, so the totals of the forward pass
            // must go first.
            ofType.clear();
            for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
                (*it)->positionFromEnd = int(it - elements.rbegin()) + 1;
                (*it)->positionOfTypeFromEnd = ++ofType[(*it)->name];
            }
        });
    }

    // Calls `visit` on `node` and everything inside it (the depth is bounded by parse()).
    template<typename Visit>
    static void forEachNode(Node &node, const Visit &visit)
    {
        // The node comes before its children, so the visits run in document order; the sheets are
        // therefore added in the order in which they are written.
        visit(node);
        for (const auto &child : node.children)
            forEachNode(*child, visit);
    }

    // The element's property `name`: its style attribute and the style sheets (as their
    // cascade ranks them) win over the attribute itself.
    QString property(const Node &node, QStringView name) const
    {
        // The answer is empty when neither source has the property. Callers take that as "not
        // given" and leave the value copied from the parent alone.
        const auto found = node.declarations.constFind(name.toString());
        if (found != node.declarations.cend())
            return found->value.trimmed();
        return node.attributes.value(name.toString()).toString().trimmed();
    }

    // The id a "url(#id)" value names (empty for any other value), and what follows it.
    static QString urlTarget(const QString &value, QString *rest = nullptr)
    {
        // `rest` is left untouched when the value is not a url().
        if (!value.startsWith(u"url("))
            return {};
        const qsizetype close = value.indexOf(u')');
        if (rest)
            *rest = close > 0 ? value.mid(close + 1).trimmed() : QString();
        // Skips the four characters of "url(" and drops quotes: both "url(#a)" and "url('#a')"
        // give "a". A target outside the document has no leading "#" and gives an empty id.
        const QString target = value.mid(4, close - 4).trimmed().remove(u'"').remove(u'\'');
        return target.startsWith(u'#') ? target.mid(1) : QString();
    }

    // The colour `value` paints; `gradient`, when given, receives the gradient of several
    // stops a url() names (the colour answered is its first).
    std::optional<QColor> colour(const QString &value, const Style &style, bool *known,
                                 const Node **gradient = nullptr)
    {
        *known = true;
        // Cleared first, so that every path except that of a gradient with several stops reports
        // no gradient.
        if (gradient)
            *gradient = nullptr;
        // An empty answer with `known` still true means "paint nothing". With `known` false it
        // means that the value could not be read, and callers then keep what was inherited.
        if (value == u"none" || value == u"transparent")
            return std::nullopt;
        // The caller decides which colour this is: fill and stroke pass the element's own style,
        // whose colour has been settled by then, while the color property passes its parent's.
        if (value == u"currentColor")
            return style.color;
        if (value.startsWith(u"url(")) {
            QString fallback;
            const QString id = urlTarget(value, &fallback);
            const Node *server = id.isEmpty() ? nullptr : m_ids.value(id);
            if (server && server->isGradient()) {
                // This looks only at the stops. Whether the gradient's geometry can be used is
                // found out later, in gradientFill().
                const std::vector<GradientStop> stops = gradientStops(server);
                if (stops.empty())
                    return std::nullopt; // a gradient without stops paints nothing
                if (gradient && stops.size() > 1)
                    *gradient = server;
                return stops.front().colour;
            }
            // In "url(#missing) red" the text after the bracket is used: red. Each call takes one
            // url() off the front, so the recursion ends with the text.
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
                        // A percentage is a share of 255, so 20% gives 51. The clamp below brings
                        // channels such as 300 or -5 back into range.
                        channels[i] = part.endsWith(u'%') ? int(std::lround(part.chopped(1).toDouble() * 2.55))
                                                          : int(std::lround(part.toDouble()));
                        channels[i] = std::clamp(channels[i], 0, 255);
                    }
                    QColor c(channels[0], channels[1], channels[2]);
                    // The prefix "rgb" matches "rgba" too, and a fourth part is read as alpha from
                    // 0 to 1 in either form.
                    if (parts.size() >= 4)
                        c.setAlphaF(float(std::clamp(parts.at(3).trimmed().toDouble(), 0.0, 1.0)));
                    return c;
                }
            }
        }
        // Handles colour names and the "#" forms; text that Qt does not know makes the value
        // unknown.
        const QColor named = QColor::fromString(value);
        if (named.isValid())
            return named;
        *known = false;
        return std::nullopt;
    }

    static double opacityValue(const QString &value, double fallback)
    {
        // "50%" gives 0.5 and 1.7 is cut to 1. The fallback is for text that is not a number,
        // while a number out of range is clamped.
        bool ok = false;
        double v = value.endsWith(u'%') ? value.chopped(1).toDouble(&ok) / 100.0 : value.toDouble(&ok);
        return ok && std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : fallback;
    }

    // The style of the element being read, from its parent's.
    Style styleFor(const Node &attributes, const Style &parent)
    {
        // Starting from a copy is what makes properties inherit: whatever the element does not set
        // stays as the parent had it. The order below matters in two places: color comes before
        // fill and stroke, and the transform before the clip.
        Style style = parent;
        bool known = true;
        QString value = property(attributes, u"color");
        if (!value.isEmpty() && value != u"inherit") {
            // Resolved against the parent, since "currentColor" used for the color property itself
            // can only mean the inherited colour. "none" gives no colour and changes nothing.
            if (auto c = colour(value, parent, &known); c && known)
                style.color = *c;
        }
        value = property(attributes, u"fill");
        if (!value.isEmpty() && value != u"inherit") {
            const Node *gradient = nullptr;
            const auto c = colour(value, style, &known, &gradient);
            // The colour and the gradient change together, so a plain fill inside a group filled
            // with a gradient also drops the inherited gradient.
            if (known) {
                style.fill = c;
                style.fillGradient = gradient;
            }
        }
        value = property(attributes, u"stroke");
        if (!value.isEmpty() && value != u"inherit") {
            const Node *gradient = nullptr;
            const auto c = colour(value, style, &known, &gradient);
            // Only the first colour is kept for a stroke; Style has no place for a stroke
            // gradient.
            if (known)
                style.stroke = c;
            if (gradient)
                warn(tr("Gradient strokes are drawn in their first colour."));
        }
        value = property(attributes, u"fill-opacity");
        if (!value.isEmpty())
            style.fillOpacity = opacityValue(value, style.fillOpacity);
        value = property(attributes, u"stroke-opacity");
        if (!value.isEmpty())
            style.strokeOpacity = opacityValue(value, style.strokeOpacity);
        value = property(attributes, u"opacity");
        // Multiplied rather than replaced: 0.5 inside a group of 0.5 gives 0.25. An unreadable
        // value counts as 1 and leaves the parent's opacity as it was.
        if (!value.isEmpty())
            style.opacity = parent.opacity * opacityValue(value, 1.0);
        value = property(attributes, u"stroke-width");
        if (!value.isEmpty()) {
            const double width = SVGPathData::parseLength(value, style.strokeWidth, 100.0);
            // A negative width is ignored, but zero is kept, and applyStyle() then draws no
            // outline.
            if (width >= 0)
                style.strokeWidth = width;
        }
        value = property(attributes, u"stroke-dasharray");
        // "none" ends inherited dashes; an empty value or "inherit" leaves them as they are.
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
            // Relative sizes are measured against the parent's font size. A size of zero or less
            // is ignored, and the upper bound keeps later font measuring reasonable.
            const double size = SVGPathData::parseLength(value, style.fontSize, parent.fontSize);
            if (size > 0)
                style.fontSize = std::min(size, 10000.0);
        }
        value = property(attributes, u"font-family");
        // Only the first family of a list is used, without its quotes: "'Open Sans', serif" gives
        // Open Sans.
        if (!value.isEmpty())
            style.fontFamily = value.section(u',', 0, 0).trimmed().remove(u'"').remove(u'\'');
        value = property(attributes, u"font-weight");
        // Numeric weights count as bold from 600 up. A word that is no number converts to 0 and so
        // turns an inherited bold off.
        if (!value.isEmpty())
            style.bold = value == u"bold" || value == u"bolder" || value.toInt() >= 600;
        value = property(attributes, u"font-style");
        if (!value.isEmpty())
            style.italic = value == u"italic" || value == u"oblique";
        value = property(attributes, u"text-anchor");
        if (!value.isEmpty())
            style.textAnchor = value;
        value = property(attributes, u"visibility");
        // Replaces the inherited value, so a visible child of a hidden group is drawn. Containers
        // do not test it; it is checked where a shape, picture or text is made.
        if (!value.isEmpty())
            style.visible = value != u"hidden" && value != u"collapse";
        const QString mask = property(attributes, u"mask"), filter = property(attributes, u"filter");
        if ((!mask.isEmpty() && mask != u"none") || (!filter.isEmpty() && filter != u"none"))
            warn(tr("Masks and filters are not imported; what they apply to is drawn without them."));
        const QStringView transform = attributes.attributes.value(QLatin1String("transform"));
        if (!transform.isEmpty()) {
            bool ok = true;
            const QTransform own = SVGPathData::parseTransform(transform, &ok);
            if (!ok)
                warn(tr("A transform that could not be read was left out."));
            // Points go through the element's own transform first and the parent's after it;
            // swapping the factors would move nested content elsewhere.
            style.transform = own * parent.transform;
        }
        // Must follow the transform, because clipFor() uses the element's finished transform to
        // put the clip on the canvas.
        value = property(attributes, u"clip-path");
        if (!value.isEmpty() && value != u"none")
            clipFor(value, attributes, &style);
        return style;
    }

    // Intersects the style's clip with the clipping path `value` names, in the coordinates of
    // `element` (or of its outline's box). Clips made of shapes are kept; others are left out
    // with a warning.
    void clipFor(const QString &value, const Node &element, Style *style)
    {
        const QString id = urlTarget(value);
        const Node *clip = id.isEmpty() ? nullptr : m_ids.value(id);
        if (!clip || clip->name != u"clipPath") {
            warn(tr("A clipping path that is not in the document was left out."));
            return;
        }
        bool ok = true;
        // Built up from the inside out: the clip's own transform, then the box if its units ask
        // for one, then the element's transform.
        QTransform toCanvas = SVGPathData::parseTransform(clip->attributes.value(QLatin1String("transform")), &ok);
        if (clip->attribute(QLatin1String("clipPathUnits")) == u"objectBoundingBox") {
            bool open = false;
            // Groups, text and pictures have no outline and so no box, which leads to the warning
            // below. The negated comparison also catches NaN.
            const std::optional<QPainterPath> outline = outlineOf(element, &open);
            const QRectF box = outline ? outline->boundingRect() : QRectF();
            if (!(box.width() > 0) || !(box.height() > 0)) {
                warn(tr("Clipping paths sized by their object were left out on groups, text and pictures."));
                return;
            }
            // Stretches the unit square over the box: with a box at (10, 20) of 100 by 50, the
            // point (0.5, 0.5) lands on (60, 45).
            toCanvas *= QTransform(box.width(), 0, 0, box.height(), box.x(), box.y());
        }
        const std::optional<QPainterPath> area = clipArea(*clip);
        // clipArea() has given its warning already; the element is drawn with whatever clip it
        // inherited.
        if (!area)
            return;
        const QPainterPath mapped = (toCanvas * style->transform).map(*area);
        // Intersecting with the inherited clip means that nested clips can only narrow the visible
        // area.
        style->clip = style->clip ? style->clip->intersected(mapped) : mapped;
    }

    // The area a clipPath's shapes cover in its own coordinates, worked out once for each;
    // nothing (with a warning) for clips the importer cannot apply.
    std::optional<QPainterPath> clipArea(const Node &clip)
    {
        // A failed result is remembered as well, as an entry without a value, so the work is not
        // repeated for every element that uses the clip.
        const auto known = m_clipAreas.constFind(&clip);
        if (known != m_clipAreas.cend())
            return *known;
        // Begins as an empty path and not as no value: a clipPath without shapes hides everything,
        // while no value stands for a clip that cannot be applied.
        std::optional<QPainterPath> area = QPainterPath();
        int shapes = 0;
        for (const auto &child : clip.children) {
            if (child->name.isEmpty() || child->foreign)
                continue;
            bool open = false;
            // One child without an outline drops the whole clip. Applying the remaining shapes
            // alone would hide parts the document shows.
            const std::optional<QPainterPath> outline = outlineOf(*child, &open);
            if (!outline) {
                warn(tr("Clipping paths holding text or other clipping paths were left out."));
                area.reset();
                break;
            }
            // Each union works on the outline built so far and grows dearer with it, so the count
            // is bounded.
            if (++shapes > MaximumClipShapes) {
                warn(tr("Clipping paths of more than %1 shapes were left out.").arg(MaximumClipShapes));
                area.reset();
                break;
            }
            bool ok = true;
            // The shape is brought into the clip's coordinates before joining. Its fill rule has
            // to be set before the union, which works on the filled areas.
            QPainterPath own = SVGPathData::parseTransform(child->attributes.value(QLatin1String("transform")), &ok)
                                   .map(*outline);
            own.setFillRule(property(*child, u"clip-rule") == u"evenodd" ? Qt::OddEvenFill : Qt::WindingFill);
            *area = area->united(own);
        }
        m_clipAreas.insert(&clip, area);
        return area;
    }

    // Reads the attribute itself and not the style sheets' declarations. Callers pass -1 as the
    // fallback where they have to tell a missing length from zero.
    double length(const QXmlStreamAttributes &attributes, QStringView name, double fallback = 0.0,
                  double percentOf = 0.0) const
    {
        return SVGPathData::parseLength(attributes.value(name.toString()), fallback, percentOf);
    }

    bool reachedLimit()
    {
        // Counts shapes, pictures and pieces of text, not groups. It is asked before a graphic is
        // made, so the count stops at the limit.
        if (m_graphicCount < SVGImporter::MaximumGraphics)
            return false;
        warn(tr("The SVG document holds more graphics than are imported; the rest was left out."));
        return true;
    }

    struct GradientStop
    {
        // Between 0 and 1, and not less than that of the stop before it.
        double offset;
        // Its alpha already includes the stop's own opacity.
        QColor colour;
    };

    // The attribute `key` of `gradient`, or of the first gradient it refers to that has it.
    QString gradientAttribute(const Node *gradient, QLatin1StringView key) const
    {
        // Gradients may refer to one another in a circle; the bound on the steps ends that. A
        // missing or empty reference gives a null pointer and ends the search too.
        for (int i = 0; gradient && gradient->isGradient() && i < MaximumGradientReferences; ++i) {
            // Presence is tested, not the value, so an attribute that is given but empty still
            // hides the one further along. Different attributes may come from different gradients
            // of the chain.
            if (gradient->attributes.hasAttribute(key))
                return gradient->attribute(key).trimmed();
            gradient = m_ids.value(gradient->reference());
        }
        return {};
    }

    // The stops of `gradient`, or of the first gradient it refers to that has stops, with
    // their offsets in order.
    std::vector<GradientStop> gradientStops(const Node *gradient)
    {
        // Stops are taken as one set from the first gradient that has some; those of several
        // gradients are not mixed.
        for (int i = 0; gradient && gradient->isGradient() && i < MaximumGradientReferences; ++i) {
            std::vector<GradientStop> stops;
            for (const auto &child : gradient->children) {
                if (child->name != u"stop" || child->foreign)
                    continue;
                const QString value = property(*child, u"stop-color");
                bool known = true;
                std::optional<QColor> c;
                // Letting a url() through would call gradientStops() again from inside itself, and
                // a gradient naming itself would never finish. The default style makes
                // "currentColor" black here.
                if (!value.startsWith(u"url(")) // a stop is painted with a colour, never a gradient
                    c = colour(value, Style(), &known);
                // An unreadable or missing colour becomes opaque black, while "none" and
                // "transparent" become fully transparent just below.
                GradientStop stop{0.0, known && c ? *c : QColor(Qt::black)};
                if (value == u"none" || value == u"transparent")
                    stop.colour = QColor(0, 0, 0, 0);
                const QString opacity = property(*child, u"stop-opacity");
                // Multiplied with the alpha the colour brought along: rgba(0,0,0,0.5) with a
                // stop-opacity of 0.5 ends at 0.25.
                if (!opacity.isEmpty())
                    stop.colour.setAlphaF(float(stop.colour.alphaF() * opacityValue(opacity, 1.0)));
                const QString offset = child->attribute(QLatin1String("offset")).trimmed();
                stop.offset = std::clamp(offset.endsWith(u'%') ? SVGPathData::parseLength(offset, 0.0, 1.0)
                                                               : SVGPathData::parseLength(offset, 0.0),
                                         0.0, 1.0);
                // Offsets may not run backwards: 0.6 followed by 0.3 becomes 0.6 and 0.6, a sharp
                // change of colour at that point. colourAt() relies on this order.
                if (!stops.empty())
                    stop.offset = std::max(stop.offset, stops.back().offset);
                stops.push_back(stop);
            }
            if (!stops.empty())
                return stops;
            gradient = m_ids.value(gradient->reference());
        }
        return {};
    }

    // The colour the gradient's stops give at `t` (0 its start, 1 its end), padded beyond.
    static QColor colourAt(const std::vector<GradientStop> &stops, double t)
    {
        // Needs at least one stop. Both callers see to that, since a style refers to a gradient
        // only when it has more than one.
        if (t <= stops.front().offset)
            return stops.front().colour;
        for (size_t i = 1; i < stops.size(); ++i) {
            const GradientStop &a = stops[i - 1], &b = stops[i];
            // Finds the first stop at or beyond `t` and mixes with the one before it: red at 0 and
            // blue at 1 give three parts red and one part blue at 0.25. The test for equal offsets
            // avoids dividing by zero.
            if (t > b.offset)
                continue;
            const double f = b.offset > a.offset ? (t - a.offset) / (b.offset - a.offset) : 1.0;
            auto mix = [f](float x, float y) { return float(x + (y - x) * f); };
            return QColor::fromRgbF(mix(a.colour.redF(), b.colour.redF()), mix(a.colour.greenF(), b.colour.greenF()),
                                    mix(a.colour.blueF(), b.colour.blueF()), mix(a.colour.alphaF(), b.colour.alphaF()));
        }
        return stops.back().colour;
    }

    // The model's gradient runs from 0 to 1 across the graphic's bounds; the document's gradient
    // has the position `start + u * span` at the model's position u. The stops are placed
    // where the document puts them, with the colours the document has at the two ends.
    static std::vector<std::shared_ptr<ColorStop>> stopsAcross(const std::vector<GradientStop> &stops, double start,
                                                               double span)
    {
        // A colour that cannot be converted falls back to black instead of leaving a stop out.
        auto stop = [](const QColor &c, double location) {
            return ColorStop::create(VTColorStorage(VTColor::fromQColor(c).value_or(VTColor::blackColor())), location);
        };
        std::vector<std::shared_ptr<ColorStop>> result{stop(colourAt(stops, start), 0.0)};
        // With start -0.5 and span 2, the stops at 0 and 1 move to 0.25 and 0.75. Stops outside
        // the bounds are dropped, as the colours worked out for the two ends already account for
        // them. The span must not be zero, which gradientFill() checks beforehand.
        for (const GradientStop &s : stops) {
            const double u = (s.offset - start) / span;
            if (u > 0.0 && u < 1.0)
                result.push_back(stop(s.colour, u));
        }
        result.push_back(stop(colourAt(stops, start + span), 1.0));
        return result;
    }

    // The fill `gradient` gives a graphic whose outline spans `ownBox` in the element's
    // coordinates and `bounds` on the canvas; null when the gradient paints one colour.
    std::shared_ptr<const FillStyleElement> gradientFill(const FillStyleElement &base, const Node *gradient,
                                                         const Style &style, const QRectF &ownBox, const QRectF &bounds)
    {
        // The stops are a copy, so the opacity multiplied into them below belongs to this graphic
        // alone. A null answer makes applyStyle() paint a single colour.
        std::vector<GradientStop> stops = gradientStops(gradient);
        if (stops.size() < 2 || !(bounds.width() > 0) || !(bounds.height() > 0))
            return nullptr;
        for (GradientStop &stop : stops)
            stop.colour.setAlphaF(float(stop.colour.alphaF() * style.fillOpacity * style.opacity));
        // Everything but "userSpaceOnUse", a missing value included, means fractions of the
        // shape's box, and a box without width or height cannot carry those.
        const bool boxUnits = gradientAttribute(gradient, QLatin1String("gradientUnits")) != u"userSpaceOnUse";
        if (boxUnits && (!(ownBox.width() > 0) || !(ownBox.height() > 0)))
            return nullptr;
        const QString spread = gradientAttribute(gradient, QLatin1String("spreadMethod"));
        if (!spread.isEmpty() && spread != u"pad")
            warn(tr("Repeating and reflected gradients are drawn padded."));
        bool ok = true;
        // Gradient coordinates pass through the gradient's transform, then the box if one is used,
        // then the element's transform.
        QTransform toCanvas = SVGPathData::parseTransform(gradientAttribute(gradient, QLatin1String("gradientTransform")), &ok);
        if (boxUnits)
            toCanvas *= QTransform(ownBox.width(), 0, 0, ownBox.height(), ownBox.x(), ownBox.y());
        toCanvas *= style.transform;
        // A coordinate of the gradient: a fraction of the box, or a length in user space.
        auto coordinate = [&](const char *key, double fraction, double reference) {
            // A missing x2 gives 1 in box units and 200 in user space with a view 200 wide; "50%"
            // gives 0.5 and 100.
            const QString value = gradientAttribute(gradient, QLatin1String(key));
            return SVGPathData::parseLength(value, boxUnits ? fraction : fraction * reference, boxUnits ? 1.0 : reference);
        };
        // The root's viewport, which readViewport() has stored before any child is drawn.
        const double width = m_viewBox.width(), height = m_viewBox.height();
        // The kind is decided by the gradient the fill names, even when its stops or coordinates
        // come from one it refers to.
        const bool linear = gradient->name == u"linearGradient";
        double start = 0.0, span = 1.0, angle = 0.0;
        QPointF centre;
        if (linear) {
            const QPointF p1 = toCanvas.map(QPointF(coordinate("x1", 0, width), coordinate("y1", 0, height)));
            const QPointF p2 = toCanvas.map(QPointF(coordinate("x2", 1, width), coordinate("y2", 0, height)));
            const QPointF d = p2 - p1;
            const double length2 = QPointF::dotProduct(d, d);
            // Start and end in the same place give no direction to draw along.
            if (!(length2 > 1e-12) || !std::isfinite(length2))
                return nullptr;
            angle = std::atan2(d.y(), d.x()) * 180.0 / std::numbers::pi;
            // Where the model's gradient line starts and ends, as the canvas draws it.
            const QPointF unit = d / std::sqrt(length2);
            // Half the extent of the bounds along the gradient's direction. For bounds of 100 by
            // 50 it is 50 for a horizontal gradient and 25 for a vertical one.
            const double reach = std::abs(bounds.width() / 2 * unit.x()) + std::abs(bounds.height() / 2 * unit.y());
            // Answers 0 at p1 and 1 at p2, also for points off the line. With p1 at x = 20, p2 at
            // x = 60 and bounds from 0 to 100, start is (0 - 20) / 40 = -0.5 and the far end is 2,
            // so span is 2.5.
            auto along = [&](const QPointF &p) { return QPointF::dotProduct(p - p1, d) / length2; };
            start = along(bounds.center() - unit * reach);
            span = along(bounds.center() + unit * reach) - start;
        } else {
            // The reference for percentages of a radius: the diagonal divided by the square root
            // of 2, about 353.6 for a view of 300 by 400.
            const double diagonal = std::hypot(width, height) / std::numbers::sqrt2;
            const QPointF c(coordinate("cx", 0.5, width), coordinate("cy", 0.5, height));
            const double r = coordinate("r", 0.5, diagonal);
            const QPointF mapped = toCanvas.map(c);
            // The model gets a single radius, so a circle that the transform turned into an
            // ellipse takes the mean of the two: radius 10 under scale(2, 4) maps to 20 and 40 and
            // becomes 30.
            const double radius = (QLineF(mapped, toCanvas.map(c + QPointF(r, 0))).length()
                                   + QLineF(mapped, toCanvas.map(c + QPointF(0, r))).length())
                / 2;
            if (!(radius > 1e-9) || !std::isfinite(radius))
                return nullptr;
            // Measured from the middle of the bounds in half sizes: 0 is the middle, -1 and 1 are
            // the edges. In bounds from 0 to 100 a centre at 75 gives 0.5.
            centre = QPointF((mapped.x() - bounds.center().x()) / (bounds.width() / 2),
                             (mapped.y() - bounds.center().y()) / (bounds.height() / 2));
            // The canvas draws a radial gradient out to the bounds' farthest corner.
            double farthest = 1.0;
            for (const QPointF &corner : {bounds.topLeft(), bounds.topRight(), bounds.bottomLeft(), bounds.bottomRight()})
                farthest = std::max(farthest, QLineF(mapped, corner).length());
            // The start stays 0, the centre. If the farthest corner is 50 away and the radius is
            // 100, the span is 0.5, so the corner shows the colour halfway through the gradient.
            span = farthest / radius;
        }
        // Last check before the division in stopsAcross(): extreme transforms can still have
        // produced a vanishing span or values that are not finite.
        if (!(span > 1e-9) || !std::isfinite(span) || !std::isfinite(start) || !std::isfinite(centre.x())
            || !std::isfinite(centre.y()))
            return nullptr;
        const auto modelStops = stopsAcross(stops, start, span);
        // The style objects are not changed; each call answers a new one. The plain colour is set
        // to the first stop so that it agrees with the gradient.
        return base.styleWithFillType(VTFillType::Gradient)
            ->styleWithGradientColorStops(modelStops)
            ->styleWithGradientAngle(angle)
            ->styleWithLinearGradientType(linear)
            ->styleWithGradientCenter(centre)
            ->styleWithColor(modelStops.front()->color())
            ->styleWithDraws(true);
    }

    // The graphic must have its final shape by now, because a gradient is fitted to its geometric
    // bounds. With `fillable` false the fill is not touched at all, which is what lines ask for.
    void applyStyle(Graphic &graphic, const Style &style, bool fillable, const QRectF &ownBox = QRectF())
    {
        std::shared_ptr<const FillStyleElement> gradient;
        if (fillable && style.fill && style.fillGradient)
            gradient = gradientFill(*graphic.fillStyle(), style.fillGradient, style, ownBox, graphic.geometricBounds());
        if (gradient) {
            graphic.setFillStyle(gradient);
        } else if (fillable && style.fill) {
            // A gradient that could not be fitted is painted in the colour at its end, the last
            // stop's. Its stops are fetched afresh, so the opacity below is applied once.
            QColor c = style.fillGradient ? colourAt(gradientStops(style.fillGradient), 1.0) : *style.fill;
            c.setAlphaF(float(c.alphaF() * style.fillOpacity * style.opacity));
            graphic.setFillStyle(graphic.fillStyle()->styleWithColor(VTColor::fromQColor(c).value_or(VTColor::blackColor()))
                                     ->styleWithDraws(true));
        } else if (fillable) {
            graphic.setFillStyleDraws(false);
        }
        // A stroke of zero width counts as no stroke and is switched off explicitly, whatever the
        // graphic's default style draws.
        if (style.stroke && style.strokeWidth > 0) {
            QColor c = *style.stroke;
            c.setAlphaF(float(c.alphaF() * style.strokeOpacity * style.opacity));
            const double scale = scaleOf(style.transform);
            // A width of 2 under scale(3) becomes 6. The lower bound keeps a strongly reduced
            // outline from vanishing altogether.
            const double width = std::clamp(style.strokeWidth * scale, 0.01, 10000.0);
            // The dashes are compared with the unscaled width on purpose: both are in the
            // element's coordinates, so their ratio is right without the scale.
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
        // Nothing read here describes a shadow, so one from the default style must not show.
        graphic.setShadowStyleDraws(false);
    }

    // Warns when a clip would cut what the importer cannot cut: lines, text and pictures.
    void warnIfClipped(const Style &style, const QRectF &bounds)
    {
        // Tests the bounding box, so it may also warn when only an empty corner of the box lies
        // outside the clip.
        if (style.clip && !style.clip->contains(bounds))
            warn(tr("Clipping paths cut shapes only; lines, text and pictures are drawn whole."));
    }

    // Expects points already on the canvas. The style still supplies the outline, which
    // applyStyle() scales by the transform.
    GraphicPtr lineThrough(const std::vector<QPointF> &points, const Style &style)
    {
        if (points.size() < 2)
            return nullptr;
        QPolygonF polygon;
        for (const QPointF &p : points)
            polygon << p;
        warnIfClipped(style, polygon.boundingRect());
        auto line = LineGraphic::make(points);
        applyStyle(*line, style, false);
        return line;
    }

    // A graphic for an outline in the element's own coordinates.
    GraphicPtr shapeFor(const QPainterPath &ownPath, const Style &style, bool open)
    {
        if (ownPath.isEmpty())
            return nullptr;
        // Mapped first, so that the clip, the size check and the line test below all work in
        // canvas coordinates.
        QPainterPath path = style.transform.map(ownPath);
        QRectF bounds = path.boundingRect();
        if (!isFinite(bounds)) {
            warn(tr("A shape too large to import was left out."));
            return nullptr;
        }
        // A closed or filled outline is cut to its clip; an open line keeps its ends.
        if (style.clip && !style.clip->contains(bounds) && (!open || style.fill)) {
            // The intersection is an area with closed outlines, so the result no longer counts as
            // open, even if the path began that way.
            path = path.intersected(*style.clip);
            bounds = path.boundingRect();
            open = false;
            // The shape lies wholly outside its clip, or only touches it, and leaves no graphic.
            if (path.isEmpty() || bounds.isEmpty())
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
            // Holds the points of straight segments and the starts of subpaths; those of curves
            // are not collected.
            if (e.isMoveTo() || e.isLineTo())
                points.emplace_back(e.x, e.y);
        }
        // An unfilled open run of straight segments, or an outline without area, is a line.
        if ((open && onlyLines && moves == 1 && !style.fill) || bounds.width() == 0 || bounds.height() == 0)
            return lineThrough(points, style);
        // Everything else becomes a free-form shape: filled, closed or curved outlines, and those
        // of several parts.
        auto shaped = std::make_shared<ShapedGraphic>();
        QRectF resulting;
        shaped->setShape(BezierShape::bezierShapeWithPath(path, shaped.get(), &resulting), resulting);
        // The box passed on is that of the whole outline before transform and clipping, as
        // gradients in box units are measured against the shape the document describes.
        applyStyle(*shaped, style, true, ownPath.boundingRect());
        return shaped;
    }

    // Callers have made sure that the transform only moves and scales, so mapping the box to a
    // rectangle loses nothing. The graphic keeps a named shape instead of becoming a free-form
    // path.
    GraphicPtr boxFor(const QRectF &box, const QString &shapeName, const Style &style)
    {
        const QRectF bounds = style.transform.mapRect(box);
        if (!isFinite(bounds)) {
            warn(tr("A shape too large to import was left out."));
            return nullptr;
        }
        // A cut box is no longer a rectangle or circle, so it is rebuilt as an outline in its own
        // coordinates, and shapeFor() does the mapping and cutting.
        if (style.clip && !style.clip->contains(bounds)) {
            QPainterPath outline;
            if (shapeName == u"Circle")
                outline.addEllipse(box);
            else
                outline.addRect(box);
            return shapeFor(outline, style, false);
        }
        auto shaped = ShapedGraphic::make(bounds, shapeName);
        applyStyle(*shaped, style, true, box);
        return shaped;
    }

    // The corner radii of a rect, each defaulting to the other and at most half the side.
    std::pair<double, double> cornerRadii(const QXmlStreamAttributes &a, const QRectF &box) const
    {
        // -1 marks a missing radius. With rx 20 alone on a box 30 wide and 50 high, both become 20
        // and rx is then cut to 15; with neither given, both end at 0. The box must not have a
        // negative side, or the clamp's limits would be reversed.
        double rx = length(a, u"rx", -1), ry = length(a, u"ry", -1);
        if (rx < 0)
            rx = ry;
        if (ry < 0)
            ry = rx;
        return {std::clamp(rx, 0.0, box.width() / 2), std::clamp(ry, 0.0, box.height() / 2)};
    }

    GraphicPtr rect(const Node &node, const Style &style)
    {
        const QXmlStreamAttributes &a = node.attributes;
        const QRectF box(length(a, u"x"), length(a, u"y"), length(a, u"width"), length(a, u"height"));
        if (!(box.width() > 0) || !(box.height() > 0))
            return nullptr;
        const auto [rx, ry] = cornerRadii(a, box);
        // Only a square-cornered, upright rectangle can stay a named shape; all others go through
        // their outline.
        if (rx == 0 && ry == 0 && isAxisAligned(style.transform))
            return boxFor(box, QStringLiteral("Rectangle"), style);
        bool open = false;
        // A rect always has an outline here: its name is known to outlineOf() and its box was
        // checked above.
        return shapeFor(*outlineOf(node, &open), style, false);
    }

    GraphicPtr ellipse(const QPointF &centre, double rx, double ry, const Style &style)
    {
        // A radius of zero, a negative one or NaN draws nothing.
        if (!(rx > 0) || !(ry > 0))
            return nullptr;
        const QRectF box(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry);
        // Mirrored, turned or skewed ellipses fail this test and are drawn as paths, which can
        // take any transform.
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
        // Only data carried inside the document is used; no file or network address is opened for
        // a picture.
        if (!href.startsWith(u"data:")) {
            warn(tr("Pictures outside the document are not loaded."));
            return nullptr;
        }
        const qsizetype comma = href.indexOf(u',');
        if (comma < 0)
            return nullptr;
        // The number 5 is the length of "data:". In "data:image/png;base64,AAAA" the comma is at
        // 21, so the header is "image/png;base64" and the payload "AAAA".
        const QStringView header = href.sliced(5, comma - 5);
        const QByteArray payload = href.sliced(comma + 1).toLatin1();
        if (payload.size() > SVGImporter::MaximumDataSize)
            return nullptr;
        const QByteArray bytes = header.endsWith(u";base64") ? QByteArray::fromBase64(payload)
                                                             : QByteArray::fromPercentEncoding(payload);
        // Parameters after the type are dropped, so "image/png;base64" becomes "image/png".
        const QString mime = header.toString().section(u';', 0, 0).toLower();
        // Serves twice: it names the format the image reader should expect, and it goes to the
        // portfolio along with the data.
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
        // Asks for the size before any pixels are decoded, so an oversized picture is refused
        // without memory being taken for it.
        const QSize pixels = reader.size();
        if (!pixels.isValid() || pixels.width() > MaximumImageSide || pixels.height() > MaximumImageSide
            || !reader.canRead()) {
            warn(tr("An embedded picture that could not be read was left out."));
            return nullptr;
        }
        // A missing width or height falls back to the picture's size in pixels.
        const double width = length(a, u"width", pixels.width()), height = length(a, u"height", pixels.height());
        if (!(width > 0) || !(height > 0))
            return nullptr;
        // Under a rotation this is the upright box around the turned picture.
        const QRectF box = style.transform.mapRect(QRectF(length(a, u"x"), length(a, u"y"), width, height));
        if (!isFinite(box))
            return nullptr;
        warnIfClipped(style, box);
        auto graphic = ShapedGraphic::make(box);
        graphic->setFillStyleDraws(false);
        graphic->setStrokeStyleDraws(false);
        graphic->setShadowStyleDraws(false);
        // Queued only after every check has passed. The graphic stays without its image until
        // importSVGData() attaches one.
        m_images.push_back({graphic, bytes, extension});
        return graphic;
    }

    // One text graphic with its baseline starting at `position` (the element's coordinates).
    GraphicPtr textGraphic(const QString &text, const QPointF &position, const Style &style)
    {
        // Collapses line breaks and runs of spaces, which in a document are mostly indentation.
        // Text consisting of nothing else gives no graphic.
        const QString simplified = text.simplified();
        if (simplified.isEmpty() || !style.fill)
            return nullptr;
        const double scale = scaleOf(style.transform);
        TextAttributes attributes = defaultTextAttributes();
        // The default font's name is cleared along with the change of family, since it would go on
        // naming the old font.
        if (!style.fontFamily.isEmpty()) {
            attributes.character.fontFamily = style.fontFamily;
            attributes.character.fontName.clear();
        }
        // The graphic itself carries no transform, so the scale goes into the font size: 16 under
        // scale(2) becomes 32.
        attributes.character.fontSize = std::clamp(style.fontSize * scale, 0.5, 10000.0);
        attributes.character.setBold(style.bold);
        attributes.character.italic = style.italic;
        QColor c = *style.fill;
        c.setAlphaF(float(c.alphaF() * style.fillOpacity * style.opacity));
        attributes.character.foregroundColor = c;

        // The bounds are provisional. Padding is removed and the text set before the flow is
        // switched to fitting, so that the size measured below is that of the text alone.
        auto graphic = ShapedGraphic::make(QRectF(0, 0, 10, 10));
        graphic->setFillStyleDraws(false);
        graphic->setStrokeStyleDraws(false);
        graphic->setShadowStyleDraws(false);
        graphic->textArea()->setPaddingAroundTextInPixels(0);
        graphic->textArea()->setVerticalPadding(0);
        graphic->setTextContents(AttributedString(simplified, attributes));
        graphic->setTextFlow(VTTextFlow::ResizeToFit, false);
        // Must be read after the flow has been set; before that it would be the provisional size.
        const QSizeF fitted = graphic->geometricBounds().size();
        QFont font(attributes.character.fontFamily);
        font.setPointSizeF(attributes.character.fontSize);
        // The document places the baseline, while a graphic is placed by its top edge. With the
        // baseline at y = 100 and an ascent of 12, the top goes to 88.
        const double ascent = QFontMetricsF(font).ascent();
        QPointF start = style.transform.map(position);
        // The shift is made on the canvas, after mapping. For text 80 wide at x = 100 the left
        // edge is at 60 for "middle" and at 20 for "end".
        if (style.textAnchor == u"middle")
            start.rx() -= fitted.width() / 2;
        else if (style.textAnchor == u"end")
            start.rx() -= fitted.width();
        const QRectF bounds(QPointF(start.x(), start.y() - ascent), fitted);
        if (!isFinite(bounds))
            return nullptr;
        warnIfClipped(style, bounds);
        if (style.fillGradient)
            warn(tr("Gradients on text are drawn in their first colour."));
        graphic->setBounds(bounds);
        return graphic;
    }

    // All the text inside `node`, its tspans' included.
    static QString allText(const Node &node)
    {
        // Gathers characters only, in document order: positions and styles of the tspans inside
        // are not looked at.
        QString text = node.text;
        for (const auto &child : node.children) {
            if (child->name.isEmpty() || child->name == u"tspan")
                text += allText(*child);
        }
        return text;
    }

    // Reads a text element: runs without a position of their own join the text before them;
    // a tspan placed by x or y starts a new graphic.
    void readText(const Node &node, const Style &style, GraphicList &out)
    {
        const QXmlStreamAttributes &a = node.attributes;
        QPointF position(length(a, u"x"), length(a, u"y"));
        QString run;
        Style runStyle = style;
        // Turns the text gathered so far into one graphic, using the position and style that hold
        // at that moment. The run is cleared even if nothing was drawn, so hidden or blank text
        // cannot slip into the next piece.
        auto flush = [&] {
            if (GraphicPtr g = style.visible && !reachedLimit() ? textGraphic(run, position, runStyle) : nullptr) {
                out.push_back(g);
                ++m_graphicCount;
            }
            run.clear();
        };
        for (const auto &child : node.children) {
            if (child->name.isEmpty()) {
                run += child->text;
                continue;
            }
            if (child->name != u"tspan" || child->foreign)
                continue;
            const QXmlStreamAttributes &inner = child->attributes;
            if (inner.hasAttribute(QLatin1String("x")) || inner.hasAttribute(QLatin1String("y"))) {
                // Comes before the position changes, because flush() sees `position` by reference
                // and would put the earlier text at the new place.
                flush();
                if (inner.hasAttribute(QLatin1String("x")))
                    position.setX(length(inner, u"x"));
                if (inner.hasAttribute(QLatin1String("y")))
                    position.setY(length(inner, u"y"));
                runStyle = styleFor(*child, style);
                readText(*child, runStyle, out);
                // Text after the tspan belongs to this element again and takes its style back.
                runStyle = style;
            } else {
                // Joins the surrounding run and is drawn in that run's style, as one text graphic
                // is given a single set of attributes.
                run += allText(*child);
            }
        }
        flush();
    }

    bool checkToken(QXmlStreamReader::TokenType token)
    {
        // Refusing the document type also keeps out entity declarations, whose nested expansion
        // can make a tiny file enormous.
        if (token == QXmlStreamReader::DTD)
            return fail(tr("The SVG document declares a document type, which is not accepted."));
        if (token == QXmlStreamReader::EntityReference)
            return fail(tr("The SVG document uses entities, which are not accepted."));
        // No message is set here; parse() finds the parser's own error after its loop and reports
        // that with the line number.
        if (token == QXmlStreamReader::Invalid)
            return false;
        return true;
    }

    // The transform an svg element's viewport gives its content, and its size.
    QTransform viewportTransform(const QXmlStreamAttributes &a, bool root, QRectF *viewport)
    {
        const std::vector<double> box = SVGPathData::parseNumberList(a.value(QLatin1String("viewBox")));
        // A view box with a missing number or without a positive size is treated as if it were not
        // there.
        const bool hasBox = box.size() == 4 && box[2] > 0 && box[3] > 0;
        double width = length(a, u"width", -1), height = length(a, u"height", -1);
        // A percentage has no surrounding page to refer to here, so it counts as not given and the
        // view box's size is used instead.
        if (a.value(QLatin1String("width")).endsWith(u'%'))
            width = -1;
        if (a.value(QLatin1String("height")).endsWith(u'%'))
            height = -1;
        if (width <= 0)
            width = hasBox ? box[2] : 0;
        if (height <= 0)
            height = hasBox ? box[3] : 0;
        QTransform t;
        // The outermost element has no place inside another. A <use> of a symbol passes `root` as
        // true too, since its x and y are already in the style's transform.
        if (!root)
            t.translate(length(a, u"x"), length(a, u"y"));
        if (hasBox && width > 0 && height > 0) {
            // With a viewport of 200 by 100 and a view box of 50 by 50 the factors are 4 and 2.
            // Fitting takes 2 and leaves 100 spare in width, so tx is 50; "slice" takes 4, and ty
            // is (100 - 200) / 2 = -50.
            double sx = width / box[2], sy = height / box[3];
            const QStringView aspect = a.value(QLatin1String("preserveAspectRatio")).trimmed();
            // A missing attribute names neither edge nor "slice", so the content is fitted whole
            // and centred.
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
            // QTransform puts each further call before the earlier ones. A point therefore first
            // loses the box's origin, is then scaled, then aligned, and last moved to the
            // viewport's x and y.
            t.scale(sx, sy);
            t.translate(-box[0], -box[1]);
        }
        // Starts at the origin because the transform has already taken the view box's own origin
        // away. Without a size or a view box it is empty.
        if (viewport)
            *viewport = QRectF(0, 0, width, height);
        return t;
    }

    // Reads a container's children and answers their graphics.
    GraphicList readViewport(const Node &node, const Style &parent, bool root)
    {
        Style style = styleFor(node, parent);
        QRectF viewport;
        // On the left of the element's own transform, so the view box acts on the content first.
        style.transform = viewportTransform(node.attributes, root, &viewport) * style.transform;
        // Must be set before the children are read: gradients in user space take their percentages
        // from it.
        if (root)
            m_viewBox = viewport;
        return readChildren(node, style, 1);
    }

    GraphicList readChildren(const Node &node, const Style &style, int depth)
    {
        // Keeps document order, in which later elements lie on top. groupOf() turns the order
        // round for groups; the top level is handed out as it is.
        GraphicList graphics;
        const ActiveNode active(this, &node);
        for (const auto &child : node.children) {
            if (m_failed)
                break;
            if (child->name.isEmpty())
                continue;
            if (GraphicPtr graphic = readElement(*child, style, depth + 1))
                graphics.push_back(graphic);
        }
        return graphics;
    }

    // Marks a container as being drawn while it is, so that a <use> inside it of itself or
    // of a container around it is found out.
    struct ActiveNode
    {
        ActiveNode(DocumentReader *reader, const Node *node) : m_reader(reader), m_node(node)
        {
            // Whether the node was new has to be asked before it is inserted. When readUse() marks
            // a target and readChildren() then marks the same node, the inner mark leaves it in
            // the set and only the outer one removes it.
            m_added = !reader->m_active.contains(node);
            reader->m_active.insert(node);
        }
        ~ActiveNode()
        {
            if (m_added)
                m_reader->m_active.remove(m_node);
        }
        ActiveNode(const ActiveNode &) = delete;
        ActiveNode &operator=(const ActiveNode &) = delete;
        DocumentReader *m_reader;
        const Node *m_node;
        bool m_added;
    };

    // A group of `members` (document order), or the one member alone.
    GraphicPtr groupOf(const GraphicList &members)
    {
        // An empty container leaves no empty group behind, and a single member is not wrapped, so
        // nested groups around one shape come down to the shape.
        if (members.empty())
            return nullptr;
        if (members.size() == 1)
            return members.front();
        // Groups list their members front-most first.
        return std::make_shared<Group>(GraphicList(members.rbegin(), members.rend()));
    }

    // The graphics of the element a <use> refers to, placed by the use's x, y and transform.
    GraphicPtr readUse(const Node &use, const Style &parent, int depth)
    {
        const QString id = use.reference();
        const Node *target = id.isEmpty() ? nullptr : m_ids.value(id);
        if (!target) {
            warn(tr("A <use> of an element that is not in the document was left out."));
            return nullptr;
        }
        // For a group "a" holding a <use> of "a", the group is marked while its children are read,
        // so the <use> is stopped here. The second test is needed because a <use> that names
        // itself is not in the set when first met.
        if (m_active.contains(target) || target == &use) {
            warn(tr("A <use> that contains itself was left out."));
            return nullptr;
        }
        if (depth + 1 > SVGImporter::MaximumDepth) {
            warn(tr("A <use> nested too deeply was left out."));
            return nullptr;
        }
        Style style = styleFor(use, parent);
        // The offset is applied before the <use>'s own transform: x = 10 with scale(2) moves the
        // content by 20.
        style.transform = QTransform::fromTranslate(length(use.attributes, u"x"), length(use.attributes, u"y"))
            * style.transform;
        // The view box comes from the symbol and the size from the <use>. If the <use> gives no
        // size, viewportTransform() falls back to that of the view box.
        if (target->name == u"symbol") {
            // A symbol is drawn into the use's width and height by its own view box.
            QXmlStreamAttributes viewport;
            for (const char *key : {"viewBox", "preserveAspectRatio"})
                if (target->attributes.hasAttribute(QLatin1String(key)))
                    viewport.append(QLatin1String(key), target->attribute(QLatin1String(key)));
            for (const char *key : {"width", "height"})
                if (use.attributes.hasAttribute(QLatin1String(key)))
                    viewport.append(QLatin1String(key), use.attribute(QLatin1String(key)));
            // The symbol inherits from the <use>, so a fill set there reaches shapes that have
            // none of their own.
            Style inner = styleFor(*target, style);
            inner.transform = viewportTransform(viewport, true, nullptr) * inner.transform;
            return groupOf(readChildren(*target, inner, depth + 1));
        }
        // Marks targets that are not containers as well. Without that, two <use> elements naming
        // each other would go round until the depth limit.
        const ActiveNode active(this, target);
        return readElement(*target, style, depth + 1, true);
    }

    // Chooses how an element is drawn; null means that it leaves nothing. Containers compute their
    // style and recurse, the basic shapes end in shapeFor() or boxFor().
    GraphicPtr readElement(const Node &node, const Style &parent, int depth, bool used = false)
    {
        if (node.foreign)
            return nullptr; // an editor's own data
        if (depth > SVGImporter::MaximumDepth)
            return nullptr;
        // Counts every drawing, not every element. Uses nested in uses multiply: ten levels of ten
        // each would draw ten thousand million elements from a short document.
        if (++m_visits > MaximumElementVisits) {
            warn(tr("The SVG document draws more elements than are imported; the rest was left out."));
            return nullptr;
        }
        const QString &name = node.name;
        const QXmlStreamAttributes &a = node.attributes;
        // Drops the element with everything inside it, unlike visibility, which a child can turn
        // back on.
        if (property(node, u"display") == u"none")
            return nullptr;
        if (name == u"g" || name == u"a" || name == u"switch")
            return groupOf(readChildren(node, styleFor(node, parent), depth));
        if (name == u"svg")
            return groupOf(readViewport(node, parent, false));
        if (name == u"use")
            return readUse(node, parent, depth);
        if (name == u"symbol") {
            // Drawn only through a <use>, as a group without a view box of its own.
            if (used)
                return groupOf(readChildren(node, styleFor(node, parent), depth));
            return nullptr;
        }
        if (name == u"text") {
            const Style style = styleFor(node, parent);
            GraphicList lines;
            // Counts and limits its graphics itself, as one text element may give several; that is
            // why it does not reach the counter at the end.
            readText(node, style, lines);
            return groupOf(lines);
        }
        // These draw nothing where they stand, so no warning is due. Their contents are not walked
        // either: what lies in <defs> is reached through its id.
        static const QSet<QString> silent = {
            QStringLiteral("title"),   QStringLiteral("desc"),           QStringLiteral("metadata"),
            QStringLiteral("clipPath"), QStringLiteral("mask"),          QStringLiteral("marker"),
            QStringLiteral("pattern"), QStringLiteral("filter"),         QStringLiteral("cursor"),
            QStringLiteral("defs"),    QStringLiteral("linearGradient"), QStringLiteral("radialGradient"),
            QStringLiteral("style"),   QStringLiteral("stop")};
        static const QSet<QString> drawn = {QStringLiteral("rect"),     QStringLiteral("circle"),
                                            QStringLiteral("ellipse"),  QStringLiteral("line"),
                                            QStringLiteral("polyline"), QStringLiteral("polygon"),
                                            QStringLiteral("path"),     QStringLiteral("image")};
        // The name is checked before the style is worked out, so an element that is not drawn adds
        // no warnings about its masks or transforms.
        if (!drawn.contains(name)) {
            if (!silent.contains(name))
                warn(tr("The SVG element <%1> is not imported.").arg(name));
            return nullptr;
        }
        const Style style = styleFor(node, parent);
        if (!style.visible || reachedLimit())
            return nullptr;
        GraphicPtr graphic;
        if (name == u"rect") {
            graphic = rect(node, style);
        } else if (name == u"circle") {
            const double r = length(a, u"r");
            // A circle is an ellipse with equal radii; its transform may still stretch it.
            graphic = ellipse(QPointF(length(a, u"cx"), length(a, u"cy")), r, r, style);
        } else if (name == u"ellipse") {
            graphic = ellipse(QPointF(length(a, u"cx"), length(a, u"cy")), length(a, u"rx"), length(a, u"ry"), style);
        } else if (name == u"image") {
            graphic = image(a, style);
        } else {
            bool open = false;
            const std::optional<QPainterPath> outline = outlineOf(node, &open);
            if (outline) {
                Style drawnStyle = style;
                // Clearing the fill also steers shapeFor(): only an unfilled open outline becomes
                // a line graphic, and it is then not cut to a clip.
                if (name == u"line")
                    drawnStyle.fill.reset(); // a line has no inside
                graphic = shapeFor(*outline, drawnStyle, open);
            }
        }
        // Only what was really made counts towards the limit; empty or refused shapes do not.
        if (graphic)
            ++m_graphicCount;
        return graphic;
    }

    // The outline of a basic shape or path in its own coordinates (empty when it has none),
    // and whether it is open; nothing for elements without an outline.
    std::optional<QPainterPath> outlineOf(const Node &node, bool *open) const
    {
        // Serves drawing, clipping paths and the boxes of object-sized clips alike. A known
        // element without usable measures gives an empty path, which callers must tell apart from
        // the missing value for elements that have no outline.
        const QXmlStreamAttributes &a = node.attributes;
        const QString &name = node.name;
        QPainterPath path;
        *open = false;
        if (name == u"rect") {
            const QRectF box(length(a, u"x"), length(a, u"y"), length(a, u"width"), length(a, u"height"));
            if (box.width() > 0 && box.height() > 0) {
                const auto [rx, ry] = cornerRadii(a, box);
                // Rounding needs both radii; if either is zero, the corners are square.
                if (rx > 0 && ry > 0)
                    path.addRoundedRect(box, rx, ry);
                else
                    path.addRect(box);
            }
        } else if (name == u"circle" || name == u"ellipse") {
            const double rx = length(a, name == u"circle" ? u"r" : u"rx");
            const double ry = length(a, name == u"circle" ? u"r" : u"ry");
            if (rx > 0 && ry > 0)
                path.addEllipse(QPointF(length(a, u"cx"), length(a, u"cy")), rx, ry);
        } else if (name == u"line") {
            path.moveTo(length(a, u"x1"), length(a, u"y1"));
            path.lineTo(length(a, u"x2"), length(a, u"y2"));
            *open = true;
        } else if (name == u"polyline" || name == u"polygon") {
            const std::vector<QPointF> points = SVGPathData::parsePoints(a.value(QLatin1String("points")));
            // A single point has no extent and leaves the path empty.
            if (points.size() >= 2) {
                path.moveTo(points.front());
                for (size_t i = 1; i < points.size(); ++i)
                    path.lineTo(points[i]);
                if (name == u"polygon")
                    path.closeSubpath();
            }
            *open = name == u"polyline";
        } else if (name == u"path") {
            // One closing command anywhere makes the whole path count as closed, even if another
            // of its parts is open.
            const QStringView d = a.value(QLatin1String("d"));
            path = SVGPathData::parsePath(d);
            *open = !d.contains(u'z') && !d.contains(u'Z');
        } else {
            return std::nullopt;
        }
        return path;
    }

    QXmlStreamReader m_reader;
    GraphicList m_topLevel;
    std::vector<PendingImage> m_images;
    // Owns every node; the pointers in m_ids, m_active, m_clipAreas and the styles all lead into
    // this tree.
    std::unique_ptr<Node> m_root;
    // Filled by parse() and only looked up afterwards.
    QHash<QString, const Node *> m_ids;
    // The containers and <use> targets being drawn at this moment, kept up to date by ActiveNode.
    QSet<const Node *> m_active;
    // Keyed by clipPath element; an entry without a value is a clip that was tried and cannot be
    // applied.
    QHash<const Node *, std::optional<QPainterPath>> m_clipAreas;
    int m_visits = 0;
    QRectF m_viewBox;
    QString m_error;
    QStringList m_warnings;
    // Shapes, pictures and text pieces made so far, tested by reachedLimit().
    int m_graphicCount = 0;
    bool m_failed = false;
};

} // namespace

// The model may be null: graphics are still read, but pictures get no reference and no canvas size
// is passed on.
SVGImporter::SVGImporter(VTModel *model, bool shouldForwardViewboxOntoImportingModel)
    : m_model(model), m_forwardViewBox(shouldForwardViewboxOntoImportingModel)
{
}

bool SVGImporter::importSVGData(const QByteArray &data)
{
    // Results of an earlier import are cleared first, so a failure leaves no old graphics behind.
    m_importedGraphics.clear();
    m_warnings.clear();
    m_error.clear();
    m_viewBox = QRectF();
    // Tested before a reader is made, so oversized data is not parsed at all.
    if (data.size() > MaximumDataSize) {
        m_error = tr("The SVG document is too large.");
        return false;
    }
    DocumentReader reader(data);
    UndoManager *undo = m_model ? m_model->undoManager() : nullptr;
    bool ok = false;
    // Building the graphics sets many properties on them, and none of these steps should end up in
    // the user's undo history.
    VFWithoutUndo(undo, [&] { ok = reader.read(); });
    // Taken before the result is tested, so a failed import still shows what was noticed on the
    // way.
    m_warnings = reader.warnings();
    if (!ok) {
        m_error = reader.error();
        return false;
    }
    // Pictures reach the portfolio only once the whole document has been read.
    VTPortfolio *portfolio = m_model ? m_model->portfolio() : nullptr;
    // If there is no portfolio, or it gives no reference, the graphic stays in the result without
    // an image; the import does not fail for that.
    for (PendingImage &pending : reader.images()) {
        std::shared_ptr<ImageReference> reference =
            portfolio ? portfolio->addImage(pending.data, pending.extension) : nullptr;
        if (reference)
            VFWithoutUndo(undo, [&] { pending.graphic->setImageReference(reference); });
    }
    m_importedGraphics = reader.graphics();
    m_viewBox = reader.viewBox();
    // An empty view box, from a document without any size, leaves the canvas as it was.
    if (m_forwardViewBox && m_model && m_viewBox.width() > 0 && m_viewBox.height() > 0)
        m_model->setCanvasSize(m_viewBox.size());
    return true;
}

void SVGImporter::parseSVGData(const QByteArray &data, std::function<void(const GraphicList &)> completionHandler)
{
    // The result is not looked at: after a failure the list of graphics is empty, and that is what
    // the handler receives. The reading itself happens here, before this method returns; the list
    // is copied into the timer's function, so a later import does not change what the handler
    // gets.
    importSVGData(data);
    // Callers change the canvas in the handler: it runs on this thread's event loop, never
    // inside the caller's own stack.
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [graphics = m_importedGraphics, handler = std::move(completionHandler)] { handler(graphics); });
}
