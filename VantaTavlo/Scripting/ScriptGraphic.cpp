#include "ScriptGraphic.h"

#include "ScriptCanvas.h"
#include "ScriptGroup.h"
#include "ScriptEngine.h"
#include "ScriptGraphicParts.h"
#include "ScriptRichText.h"
#include "ScriptValues.h"

#include <TavloShapes/Actions/DocumentJump.h>
#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Actions/ScriptActionTrust.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Graphics/ConnectionMagnet.h>
#include <TavloShapes/Graphics/VTMagneticGraphic.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Shapes/AdjustableShapes.h>
#include <TavloShapes/Shapes/BezierShape.h>
#include <TavloShapes/Shapes/Shape.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/TextStyles/TextCommands.h>
#include <TavloShapes/TextStyles/VSStyle.h>
#include <TavloShapes/TextStyles/VSStyledTextStorage.h>

#include <QtCore/QCoreApplication>
#include <QtQml/QJSValueIterator>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Scripting::tr;

using G = ScriptGraphic;
using V = ScriptValues::Code;
using ScriptGraphicParts::pointsValue;
using ScriptGraphicParts::requirePoints;

constexpr std::array<V, 3> LineJoins {{{0, "miter", "VTmi"}, {1, "round", "VTro"}, {2, "bevel", "VTbe"}}};
constexpr std::array<V, 3> LineCaps {{{0, "butt", "VTbu"}, {1, "round", "VTro"}, {2, "square", "VTsq"}}};
constexpr std::array<V, 3> TextPlacements {{{0, "top", "VTv0"}, {1, "middle", "VEa1"}, {2, "bottom", "VTv2"}}};
constexpr std::array<V, 4> LineTypes {{{0, "straight", "VTL1"}, {1, "curved", "VTL2"}, {2, "orthogonal", "VTL3"}, {3, "bezier", "VTL4"}}};
constexpr std::array<V, 12> HopTypes {{{0, "none", "VTH0"},
                                      {1, "round over", "VTH1"},
                                      {2, "square over", "VTH2"},
                                      {3, "two hops over", "VTH3"},
                                      {4, "three hops over", "VTH4"},
                                      {100, "none under", "VTH5"},
                                      {101, "gaps under", "VTH6"},
                                      {102, "bridges under", "VTH7"},
                                      {103, "round under", "VTH8"},
                                      {104, "square under", "VTH9"},
                                      {105, "two under", "VTHa"},
                                      {106, "three under", "VTHb"}}};
constexpr std::array<V, 10> FillTypes {{{0, "none", "VTf0"},
                                        {1, "solid", "VTf1"},
                                        {2, "linear gradient", "VTf2"},
                                        {3, "radial gradient", "VTf3"},
                                        {4, "stipple", "VTf4"},
                                        {5, "squiggle", "VTf5"},
                                        {6, "plastic", "VTf6"},
                                        {7, "marker", "VTf7"},
                                        {8, "gradient", "VTf8"},
                                        {9, "solid like", "VTf9"}}};
constexpr std::array<V, 3> Autosizings {{{0, "fixed", "VTt0"}, {1, "fit text", "VTt1"}, {2, "fit text within width", "VTt2"}}};
constexpr std::array<V, 2> FlipOrientations {{{0, "horizontal", "VTO0"}, {1, "vertical", "VTO1"}}};

QJSValue lineList(ScriptEngine &engine, const Graphic &graphic, int ends)
{
    GraphicList lines;
    for (const GraphicPtr &line : graphic.connectedLinelikeGraphics()) {
        const auto *asLine = dynamic_cast<const LineGraphic *>(line.get());
        const bool incoming = asLine && asLine->headGraphic().get() == &graphic;
        const bool outgoing = asLine && asLine->tailGraphic().get() == &graphic;
        if (ends == 0 || (ends == 1 && incoming) || (ends == 2 && outgoing))
            lines.push_back(line);
    }
    return engine.elements(ScriptGraphic::makeAll(lines));
}

/// The graphic behind a script value, on the same canvas as `on`; error 6 otherwise.
GraphicPtr graphicOnCanvas(ScriptEngine &engine, const QJSValue &value, const Graphic &on, const QString &key)
{
    auto *other = engine.unwrapAs<ScriptGraphic>(value);
    if (!other)
        throw ScriptError::wrongType(key, ScriptValues::typeName(value), QStringLiteral("graphic"));
    GraphicPtr graphic = other->target();
    if (graphic->model() != on.model())
        throw ScriptError(ScriptErrors::CannotHandle, tr("The %1 must be on the same canvas.").arg(key));
    return graphic;
}

template<typename F>
void changeStroke(Graphic &graphic, F &&change)
{
    if (const auto stroke = graphic.strokeStyle())
        graphic.setStrokeStyle(change(*stroke));
}

template<typename F>
void changeShadow(Graphic &graphic, F &&change)
{
    if (const auto shadow = graphic.shadowStyle())
        graphic.setShadowStyle(change(*shadow));
}

void addGeometry(ScriptClass &c)
{
    c.property<G>(
        QStringLiteral("origin"), [](G &g, ScriptEngine &e) { return ScriptValues::pointValue(e.js(), g.target()->geometricBounds().topLeft()); },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            if (ScriptValues::isMissing(v))
                return; // no value changes nothing
            const QPointF origin = ScriptValues::requirePoint(v, QStringLiteral("origin"));
            QRectF bounds = g.target()->geometricBounds();
            bounds.moveTopLeft(origin);
            g.target()->setBounds(bounds);
        },
        tr("Move"));
    c.property<G>(
        QStringLiteral("size"), [](G &g, ScriptEngine &e) {
            const QSizeF size = g.target()->geometricBounds().size();
            return ScriptValues::pointValue(e.js(), QPointF(size.width(), size.height()));
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            if (ScriptValues::isMissing(v))
                return; // no value changes nothing
            const QPointF size = ScriptValues::requirePoint(v, QStringLiteral("size"));
            QRectF bounds = g.target()->geometricBounds();
            bounds.setSize(QSizeF(size.x(), size.y()));
            g.target()->setBounds(bounds);
        },
        tr("Resize"));
    c.property<G>(
        QStringLiteral("centerPoint"), [](G &g, ScriptEngine &e) { return ScriptValues::pointValue(e.js(), g.target()->center()); },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            if (ScriptValues::isMissing(v))
                return; // no value changes nothing
            const QPointF center = ScriptValues::requirePoint(v, QStringLiteral("centerPoint"));
            const QRectF bounds = g.target()->geometricBounds();
            g.target()->setBounds(bounds.translated(center - g.target()->center()));
        },
        tr("Move"));
    c.property<G>(
        QStringLiteral("horizontallyFlipped"), [](G &g, ScriptEngine &) { return QJSValue(g.target()->isFlippedHorizontally()); },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            if (ScriptValues::requireBool(v, QStringLiteral("horizontallyFlipped")) != g.target()->isFlippedHorizontally())
                g.target()->flipHorizontally();
        },
        tr("Flip"));
    c.property<G>(
        QStringLiteral("verticallyFlipped"), [](G &g, ScriptEngine &) { return QJSValue(g.target()->isFlippedVertically()); },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            if (ScriptValues::requireBool(v, QStringLiteral("verticallyFlipped")) != g.target()->isFlippedVertically())
                g.target()->flipVertically();
        },
        tr("Flip"));
    c.property<G>(
        QStringLiteral("allowsConnections"), [](G &g, ScriptEngine &) { return QJSValue(g.target()->allowConnections()); },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const bool allow = ScriptValues::requireBool(v, QStringLiteral("allowsConnections"));
            if (auto *magnetic = dynamic_cast<VTMagneticGraphic *>(g.target().get()))
                magnetic->setAllowConnections(allow);
            else if (auto *asLine = dynamic_cast<LineGraphic *>(g.target().get()))
                asLine->setAllowConnections(allow);
            else if (auto *asGroup = dynamic_cast<Group *>(g.target().get()))
                asGroup->setOnlyConnectToTheGroup(allow); // lines glue to the group as a whole
        },
        tr("Change Connections"));
    c.property<G>(
        QStringLiteral("locked"), [](G &g, ScriptEngine &) { return QJSValue(g.target()->isLocked() || g.target()->ancestorIsLocked()); },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            // Inside a group the group's lock holds.
            if (!g.target()->group())
                g.target()->setIsLocked(ScriptValues::requireBool(v, QStringLiteral("locked")));
        },
        tr("Lock"));
}

void addStyle(ScriptClass &c)
{
    c.property<G>(
        QStringLiteral("stroke"), [](G &g, ScriptEngine &) { return QJSValue(g.target()->strokeStyle() && g.target()->strokeStyle()->draws()); },
        [](G &g, ScriptEngine &, const QJSValue &v) { g.target()->setStrokeStyleDraws(ScriptValues::requireBool(v, QStringLiteral("stroke"))); },
        tr("Change Stroke"));
    // A double stroke is the stroke type that draws two lines with the gap colour between them.
    c.property<G>(
        QStringLiteral("doubleStroke"), [](G &g, ScriptEngine &) {
            return QJSValue(g.target()->strokeStyle() && g.target()->strokeStyle()->strokeType() == VTStrokeType::Double);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const bool doubled = ScriptValues::requireBool(v, QStringLiteral("doubleStroke"));
            const auto stroke = g.target()->strokeStyle();
            // Off turns a double stroke into a single one; other stroke types stay as they are.
            if (stroke && (doubled || stroke->strokeType() == VTStrokeType::Double))
                g.target()->setStrokeStyle(stroke->styleWithStrokeType(doubled ? VTStrokeType::Double : VTStrokeType::Single));
        },
        tr("Change Stroke"));
    c.property<G>(
        QStringLiteral("strokeColor"), [](G &g, ScriptEngine &e) {
            return g.target()->strokeStyle() ? ScriptValues::colorValue(e.js(), g.target()->strokeStyle()->color()) : QJSValue(QJSValue::NullValue);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const VTColor color = ScriptValues::requireColor(v);
            changeStroke(*g.target(), [&](const StrokeStyleElement &s) { return s.styleWithColor(color); });
        },
        tr("Change Stroke Color"));
    c.property<G>(
        QStringLiteral("thickness"), [](G &g, ScriptEngine &) { return g.target()->strokeStyle() ? QJSValue(g.target()->strokeStyle()->lineWidth()) : QJSValue(); },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const double width = ScriptValues::requireNumber(v, QStringLiteral("thickness"));
            if (width < 0)
                throw ScriptError::wrongType(QStringLiteral("thickness"), QStringLiteral("negative number"), QStringLiteral("0 or more"));
            changeStroke(*g.target(), [&](const StrokeStyleElement &s) { return s.styleWithLineWidth(width); });
        },
        tr("Change Stroke Thickness"));
    c.property<G>(
        QStringLiteral("cornerRadius"), [](G &g, ScriptEngine &) { return g.target()->strokeStyle() ? QJSValue(g.target()->strokeStyle()->cornerRadius()) : QJSValue(); },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const double radius = ScriptValues::requireNumber(v, QStringLiteral("cornerRadius"));
            // Only shapes and lines have corners to round.
            if (dynamic_cast<ShapedGraphic *>(g.target().get()) || dynamic_cast<LineGraphic *>(g.target().get()))
                changeStroke(*g.target(), [&](const StrokeStyleElement &s) { return s.styleWithCornerRadius(std::max(0.0, radius)); });
        },
        tr("Change Corner Radius"));
    c.property<G>(
        QStringLiteral("lineJoin"), [](G &g, ScriptEngine &) {
            return QJSValue(ScriptValues::wordForCode(LineJoins, g.target()->strokeStyle() ? int(g.target()->strokeStyle()->lineJoin()) : 0));
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const auto join = VTLineJoinStyle(ScriptValues::requireCode(LineJoins, v, QStringLiteral("lineJoin")));
            changeStroke(*g.target(), [&](const StrokeStyleElement &s) { return s.styleWithLineJoin(join); });
        },
        tr("Change Line Join"));
    c.property<G>(
        QStringLiteral("lineCap"), [](G &g, ScriptEngine &) {
            return QJSValue(ScriptValues::wordForCode(LineCaps, g.target()->strokeStyle() ? int(g.target()->strokeStyle()->lineCap()) : 0));
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const auto cap = VTLineCapStyle(ScriptValues::requireCode(LineCaps, v, QStringLiteral("lineCap")));
            changeStroke(*g.target(), [&](const StrokeStyleElement &s) { return s.styleWithLineCap(cap); });
        },
        tr("Change Line Cap"));
    c.property<G>(
        QStringLiteral("linePattern"), [](G &g, ScriptEngine &) { return g.target()->strokeStyle() ? QJSValue(int(g.target()->strokeStyle()->linePattern())) : QJSValue(0); },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const double pattern = ScriptValues::requireNumber(v, QStringLiteral("linePattern"));
            if (pattern < 0 || pattern > int(VTStrokeDashType::SparseDash) || pattern != std::floor(pattern))
                throw ScriptError::wrongType(QStringLiteral("linePattern"), QString::number(pattern), QStringLiteral("a pattern number"));
            changeStroke(*g.target(), [&](const StrokeStyleElement &s) { return s.styleWithLinePattern(VTStrokeDashType(int(pattern))); });
        },
        tr("Change Line Pattern"));
    c.property<G>(
        QStringLiteral("shadow"), [](G &g, ScriptEngine &) { return QJSValue(g.target()->shadowStyle() && g.target()->shadowStyle()->draws()); },
        [](G &g, ScriptEngine &, const QJSValue &v) { g.target()->setShadowStyleDraws(ScriptValues::requireBool(v, QStringLiteral("shadow"))); },
        tr("Change Shadow"));
    c.property<G>(
        QStringLiteral("shadowColor"), [](G &g, ScriptEngine &e) {
            return g.target()->shadowStyle() ? ScriptValues::colorValue(e.js(), g.target()->shadowStyle()->color()) : QJSValue(QJSValue::NullValue);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const VTColor color = ScriptValues::requireColor(v);
            changeShadow(*g.target(), [&](const ShadowStyleElement &s) { return s.styleWithColor(color); });
        },
        tr("Change Shadow Color"));
    c.property<G>(
        QStringLiteral("shadowVector"), [](G &g, ScriptEngine &e) {
            return g.target()->shadowStyle() ? ScriptValues::pointValue(e.js(), g.target()->shadowStyle()->shadowVector()) : QJSValue(QJSValue::NullValue);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            if (ScriptValues::isMissing(v))
                return; // no value changes nothing
            const QPointF vector = ScriptValues::requirePoint(v, QStringLiteral("shadowVector"));
            changeShadow(*g.target(), [&](const ShadowStyleElement &s) { return s.styleWithShadowVector(vector); });
        },
        tr("Change Shadow"));
    c.property<G>(
        QStringLiteral("shadowFuzziness"), [](G &g, ScriptEngine &) {
            return g.target()->shadowStyle() ? QJSValue(g.target()->shadowStyle()->fuzziness()) : QJSValue(QJSValue::NullValue);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const double fuzziness = ScriptValues::requireNumber(v, QStringLiteral("shadowFuzziness"));
            if (fuzziness < 0)
                throw ScriptError::wrongType(QStringLiteral("shadowFuzziness"), QStringLiteral("negative number"), QStringLiteral("0 or more"));
            changeShadow(*g.target(), [&](const ShadowStyleElement &s) { return s.styleWithFuzziness(fuzziness); });
        },
        tr("Change Shadow"));
    c.property<G>(
        QStringLiteral("shadowBeneath"), [](G &g, ScriptEngine &) {
            return QJSValue(g.target()->shadowStyle() && g.target()->shadowStyle()->shadowType() == VTShadowType::BelowEverything);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const bool beneath = ScriptValues::requireBool(v, QStringLiteral("shadowBeneath"));
            changeShadow(*g.target(), [&](const ShadowStyleElement &s) {
                return s.styleWithShadowType(beneath ? VTShadowType::BelowEverything : VTShadowType::LowerLayers);
            });
        },
        tr("Change Shadow"));
}

/// `userData` with each item of the list `items` ({name, value}) set, or removed when it has
/// no value; every item is checked before anything is stored.
PlistDictionary userDataWithItems(const PlistDictionary &userData, const QJSValue &items)
{
    if (!items.isArray())
        throw ScriptError(ScriptErrors::NotAList, tr("The user data items must be a list."));
    PlistDictionary changed = userData;
    const int count = items.property(QStringLiteral("length")).toInt();
    for (int i = 0; i < count; ++i) {
        const QJSValue item = items.property(quint32(i));
        if (!item.isObject() || item.isArray())
            throw ScriptError::wrongType(QStringLiteral("user data item"), ScriptValues::typeName(item), QStringLiteral("user data item"));
        const QJSValue name = item.property(QStringLiteral("name"));
        if (ScriptValues::isMissing(name))
            throw ScriptError(ScriptErrors::MissingValue, tr("No value provided for '%1'").arg(QStringLiteral("name")));
        changed = ScriptValues::userDataWithItem(changed, ScriptValues::requireText(name, QStringLiteral("name")),
                                                 item.property(QStringLiteral("value")));
    }
    return changed;
}

void addData(ScriptClass &c)
{
    c.property<G>(QStringLiteral("id"), [](G &g, ScriptEngine &) { return QJSValue(g.target()->uniqueID()); });
    c.property<G>(
        QStringLiteral("name"), [](G &g, ScriptEngine &) { return QJSValue(g.target()->graphicName()); },
        [](G &g, ScriptEngine &, const QJSValue &v) { g.target()->setGraphicName(ScriptValues::requireText(v, QStringLiteral("name"))); },
        tr("Change Name"));
    c.property<G>(
        QStringLiteral("notes"), [](G &g, ScriptEngine &e) {
            // A graphic without notes has none to read (null), not an empty text.
            if (g.target()->notes().isEmpty())
                return QJSValue(QJSValue::NullValue);
            return e.wrap(std::make_unique<ScriptRichText>(g.target(), ScriptRichText::Kind::Notes));
        },
        [](G &g, ScriptEngine &e, const QJSValue &v) {
            const ScriptRichText notes(g.target(), ScriptRichText::Kind::Notes);
            g.target()->setNotes(ScriptRichText::coerce(e, v, notes.baseAttributes(), QStringLiteral("notes")));
        },
        ScriptRichText::undoName(ScriptRichText::Kind::Notes));
    c.property<G>(
        QStringLiteral("userData"), [](G &g, ScriptEngine &e) { return ScriptValues::userDataValue(e.js(), g.target()->userData()); },
        [](G &g, ScriptEngine &, const QJSValue &v) { g.target()->setUserData(ScriptValues::requireUserData(v, QStringLiteral("userData"))); },
        tr("Change User Data"));
    c.method<G>(QStringLiteral("setUserDataItem"), 1, [](G &g, ScriptEngine &, const QJSValueList &a) {
        const QString name = ScriptValues::requireText(a[0], QStringLiteral("name"));
        g.target()->setUserData(ScriptValues::userDataWithItem(g.target()->userData(), name, a.value(1)));
        return QJSValue();
    }, tr("Change User Data"));
    // The user data as items ({name, value}), sorted by name; null without any.
    c.property<G>(
        QStringLiteral("userDataItems"), [](G &g, ScriptEngine &e) -> QJSValue {
            const PlistDictionary &data = g.target()->userData();
            if (data.isEmpty())
                return QJSValue(QJSValue::NullValue);
            QStringList names = data.keys();
            std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.compare(b) < 0; });
            QJSValue list = e.js().newArray(quint32(names.size()));
            for (qsizetype i = 0; i < names.size(); ++i) {
                QJSValue item = e.js().newObject();
                item.setProperty(QStringLiteral("name"), names[i]);
                const Plist &value = data.value(names[i]);
                item.setProperty(QStringLiteral("value"), value.isString() ? QJSValue(value.toString()) : QJSValue(QJSValue::NullValue));
                list.setProperty(quint32(i), item);
            }
            return list;
        },
        [](G &g, ScriptEngine &, const QJSValue &v) { g.target()->setUserData(userDataWithItems(PlistDictionary(), v)); },
        tr("Change User Data"));
    c.method<G>(QStringLiteral("addUserDataItems"), 1, [](G &g, ScriptEngine &, const QJSValueList &a) {
        g.target()->setUserData(userDataWithItems(g.target()->userData(), a[0]));
        return QJSValue();
    }, tr("Change User Data"));
    c.method<G>(QStringLiteral("removeUserDataItem"), 1, [](G &g, ScriptEngine &, const QJSValueList &a) {
        const QString name = ScriptValues::requireText(a[0], QStringLiteral("name"));
        if (g.target()->userData().contains(name))
            g.target()->setUserData(ScriptValues::userDataWithItem(g.target()->userData(), name, QJSValue()));
        return QJSValue();
    }, tr("Change User Data"));
    c.property<G>(
        QStringLiteral("tag"), [](G &g, ScriptEngine &) {
            const Plist &tag = g.target()->userData().value(u"_tag");
            return tag.isString() ? QJSValue(tag.toString()) : QJSValue(QJSValue::NullValue);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            g.target()->setUserData(ScriptValues::userDataWithItem(g.target()->userData(), QStringLiteral("_tag"), v));
        },
        tr("Change User Data"));
    c.property<G>(
        QStringLiteral("URL"), [](G &g, ScriptEngine &) {
            const auto link = g.target()->link();
            return link && link->linkType() == VTLinkType::URL ? QJSValue(link->urlString()) : QJSValue(QJSValue::NullValue);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const QString url = ScriptValues::requireText(v, QStringLiteral("URL"));
            g.target()->setLink(url.isEmpty() ? nullptr : std::make_shared<const Link>(Link::withURLString(url)));
        },
        tr("Change Action"));
    c.property<G>(
        QStringLiteral("jump"), [](G &g, ScriptEngine &e) -> QJSValue {
            const auto link = g.target()->link();
            const auto jump = link ? link->documentJump() : std::nullopt;
            const auto canvas = jump ? jump->model() : nullptr;
            return canvas && ScriptCanvas::sharedCanvas(canvas.get()) ? e.wrap(std::make_unique<ScriptCanvas>(canvas))
                                                                      : QJSValue(QJSValue::NullValue);
        },
        [](G &g, ScriptEngine &e, const QJSValue &v) {
            auto *canvas = e.unwrapAs<ScriptCanvas>(v);
            if (!canvas)
                throw ScriptError::wrongType(QStringLiteral("jump"), ScriptValues::typeName(v), QStringLiteral("canvas"));
            const auto target = canvas->target();
            // Only to a canvas of the graphic's own document.
            const auto &models = g.target()->model()->portfolio()->models();
            if (std::find(models.begin(), models.end(), target) == models.end())
                return;
            g.target()->setLink(std::make_shared<const Link>(Link::withDocumentJump(DocumentJump(target, CanvasJumpRegion::AsIs))));
        },
        tr("Change Action"));
    c.property<G>(
        QStringLiteral("script"), [](G &g, ScriptEngine &) {
            const auto link = g.target()->link();
            if (!link || !link->isScript())
                return QJSValue(QJSValue::NullValue);
            return QJSValue(link->linkType() == VTLinkType::Script ? link->script() : link->scriptSource());
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const QString source = ScriptValues::requireText(v, QStringLiteral("script"));
            // A running script could run this text itself: it is as much the person's own.
            ScriptActionTrust::noteWrittenHere(source);
            g.target()->setLink(source.isEmpty() ? nullptr : std::make_shared<const Link>(Link::withScriptSource(source, Link::JavaScriptLanguage)));
        },
        tr("Change Action"));
    c.property<G>(
        QStringLiteral("layer"), [](G &g, ScriptEngine &e) -> QJSValue {
            VTLayer *layer = g.target()->greatestAncestor()->layer();
            if (layer && layer->model())
                for (const auto &candidate : layer->model()->layers())
                    if (candidate.get() == layer)
                        return e.wrap(std::make_unique<ScriptLayer>(candidate));
            return QJSValue(QJSValue::NullValue);
        },
        [](G &g, ScriptEngine &e, const QJSValue &v) {
            auto *layer = e.unwrapAs<ScriptLayer>(v);
            if (!layer)
                throw ScriptError::wrongType(QStringLiteral("layer"), ScriptValues::typeName(v), QStringLiteral("layer"));
            const GraphicPtr graphic = g.target();
            const auto target = layer->target();
            // Only to a layer of the same canvas, and only a graphic in no group.
            if (graphic->group() || target->model() != graphic->model() || target.get() == graphic->layer())
                return;
            graphic->model()->moveGraphic(graphic, target->graphicCount(), target.get());
        },
        tr("Move to Layer"));
    // The rank in the canvas's hierarchical layout: the index of the graphic's same-rank group,
    // -1 the highest rank, -2 the lowest, null any rank.
    c.property<G>(
        QStringLiteral("rankGroup"), [](G &g, ScriptEngine &) {
            const auto info = g.target()->model()->layoutInfo();
            const int rank = info ? info->rankGroupIndexForGraphic(*g.target()) : int(LayoutRankSetting::Any);
            return rank == int(LayoutRankSetting::Any) ? QJSValue(QJSValue::NullValue) : QJSValue(rank);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const double rank = ScriptValues::isMissing(v) ? double(LayoutRankSetting::Any) : ScriptValues::requireNumber(v, QStringLiteral("rankGroup"));
            if (rank != std::floor(rank) || std::abs(rank) > 100000)
                throw ScriptError::wrongType(QStringLiteral("rankGroup"), QString::number(rank), QStringLiteral("a whole number"));
            VTModel *canvas = g.target()->model();
            Graphic &graphic = *g.target();
            if (const auto info = canvas->layoutInfo())
                info->clearRankForGraphic(graphic);
            // Any other negative number leaves the graphic at any rank.
            if (rank < 0 && rank != int(LayoutRankSetting::Max) && rank != int(LayoutRankSetting::Min))
                return;
            if (!canvas->layoutInfo())
                canvas->setLayoutInfo(LayoutInfo::make());
            LayoutInfo &info = *canvas->layoutInfo();
            if (rank == int(LayoutRankSetting::Max))
                info.makeGraphicsMaxRank({&graphic});
            else if (rank == int(LayoutRankSetting::Min))
                info.makeGraphicsMinRank({&graphic});
            else
                info.addGraphicToRankGroup(graphic, int(rank));
        },
        tr("Change Rank"));
    c.property<G>(QStringLiteral("lines"), [](G &g, ScriptEngine &e) { return lineList(e, *g.target(), 0); });
    c.property<G>(QStringLiteral("incomingLines"), [](G &g, ScriptEngine &e) { return lineList(e, *g.target(), 1); });
    c.property<G>(QStringLiteral("outgoingLines"), [](G &g, ScriptEngine &e) { return lineList(e, *g.target(), 2); });
}

void addCommands(ScriptClass &c)
{
    c.method<G>(QStringLiteral("slide"), 1, [](G &g, ScriptEngine &, const QJSValueList &a) {
        g.target()->moveBy(ScriptValues::requirePoint(a[0], QStringLiteral("vector")));
        return QJSValue();
    }, tr("Move"));
    c.method<G>(QStringLiteral("flip"), 0, [](G &g, ScriptEngine &, const QJSValueList &a) {
        const int orientation = a.isEmpty() ? 0 : ScriptValues::requireCode(FlipOrientations, a[0], QStringLiteral("orientation"));
        if (orientation == 0)
            g.target()->flipHorizontally();
        else
            g.target()->flipVertically();
        return QJSValue();
    }, tr("Flip"));
    c.method<G>(QStringLiteral("connect"), 1, [](G &g, ScriptEngine &e, const QJSValueList &a) -> QJSValue {
        const GraphicPtr tail = g.target();
        VTModel *canvas = tail->model();
        const bool many = a[0].isArray();
        const int count = many ? a[0].property(QStringLiteral("length")).toInt() : 1;
        GraphicList lines;
        for (int i = 0; i < count; ++i) {
            const QJSValue item = many ? a[0].property(quint32(i)) : a[0];
            auto *target = e.unwrapAs<ScriptGraphic>(item);
            if (!target)
                throw ScriptError::wrongType(QStringLiteral("to"), ScriptValues::typeName(item), QStringLiteral("graphic"));
            const GraphicPtr head = target->target();
            // A target on another canvas gives no line.
            if (head->model() != canvas || head == tail)
                continue;
            if (GraphicPtr line = canvas->addNewLineFromTail(tail, head, canvas->connectionLineGraphic()))
                lines.push_back(line);
        }
        std::vector<std::unique_ptr<ScriptObject>> made = ScriptGraphic::makeAll(lines);
        if (a.size() > 1)
            for (auto &line : made)
                ScriptGraphic::applyProperties(*line, e, a[1]);
        if (!many)
            return made.empty() ? QJSValue(QJSValue::NullValue) : e.wrap(std::move(made.front()));
        return e.elements(std::move(made));
    }, tr("Connect"));
    c.method<G>(QStringLiteral("replace"), 2, [](G &g, ScriptEngine &, const QJSValueList &a) {
        return QJSValue(ScriptGraphic::replaceText({g.target()}, ScriptValues::requireText(a[0], QStringLiteral("find")),
                                                   ScriptValues::requireText(a[1], QStringLiteral("with"))));
    }, tr("Replace"));
    c.method<G>(QStringLiteral("remove"), 0, [](G &g, ScriptEngine &, const QJSValueList &) {
        const GraphicPtr graphic = g.target();
        if (graphic->group())
            throw ScriptError(ScriptErrors::CannotHandle, tr("A member of a group cannot be removed on its own."));
        // On no layer is a canvas's background, which is there as long as its canvas is.
        if (!graphic->layer() || !graphic->model())
            throw ScriptError(ScriptErrors::CannotHandle, tr("The background of a canvas cannot be removed."));
        graphic->model()->removeGraphics({graphic});
        return QJSValue();
    }, tr("Delete"));
}

ScriptClass makeGraphicClass()
{
    ScriptClass c(QStringLiteral("Graphic"), nullptr);
    addData(c);
    addGeometry(c);
    addStyle(c);
    addCommands(c);
    return c;
}

SolidGraphic &solid(G &g)
{
    return static_cast<SolidGraphic &>(*g.target());
}

ScriptClass makeSolidClass()
{
    ScriptClass c(QStringLiteral("Solid"), &ScriptGraphic::classInfo());
    c.property<G>(
        QStringLiteral("text"), [](G &g, ScriptEngine &e) { return e.wrap(std::make_unique<ScriptRichText>(g.target(), ScriptRichText::Kind::Text)); },
        [](G &g, ScriptEngine &e, const QJSValue &v) {
            const ScriptRichText text(g.target(), ScriptRichText::Kind::Text);
            solid(g).setTextContents(ScriptRichText::coerce(e, v, text.baseAttributes(), QStringLiteral("text")));
        },
        ScriptRichText::undoName(ScriptRichText::Kind::Text));
    c.property<G>(
        QStringLiteral("magnets"), [](G &g, ScriptEngine &e) {
            const auto &magnets = static_cast<VTMagneticGraphic &>(solid(g)).magnets();
            QJSValue list = e.js().newArray(quint32(magnets.size()));
            for (size_t i = 0; i < magnets.size(); ++i)
                list.setProperty(quint32(i), ScriptValues::pointValue(e.js(), magnets[i].magnetLocation() * 2));
            return list;
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            // Each magnet as [x, y] in halves of the graphic's size from its centre, each clamped
            // to -1 ... 1 (the graphic's edges); the model keeps them in fractions of its size.
            if (!v.isArray())
                throw ScriptError(ScriptErrors::NotAList, tr("The magnets must be a list."));
            std::vector<ConnectionMagnet> magnets;
            const int count = v.property(QStringLiteral("length")).toInt();
            for (int i = 0; i < count; ++i) {
                const QPointF point = ScriptValues::requirePoint(v.property(quint32(i)), QStringLiteral("magnets"));
                magnets.emplace_back(QPointF(std::clamp(point.x(), -1.0, 1.0), std::clamp(point.y(), -1.0, 1.0)) / 2);
            }
            static_cast<VTMagneticGraphic &>(solid(g)).setMagnets(magnets);
        },
        tr("Change Magnets"));
    c.property<G>(
        QStringLiteral("fill"), [](G &g, ScriptEngine &) { return QJSValue(g.target()->fillStyle() && g.target()->fillStyle()->draws()); },
        [](G &g, ScriptEngine &, const QJSValue &v) { g.target()->setFillStyleDraws(ScriptValues::requireBool(v, QStringLiteral("fill"))); },
        tr("Change Fill"));
    c.property<G>(
        QStringLiteral("fillColor"), [](G &g, ScriptEngine &e) {
            return g.target()->fillStyle() ? ScriptValues::colorValue(e.js(), g.target()->fillStyle()->color()) : QJSValue(QJSValue::NullValue);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const VTColor color = ScriptValues::requireColor(v);
            if (const auto fill = g.target()->fillStyle())
                g.target()->setFillStyle(fill->styleWithDraws(true)->styleWithColor(color));
        },
        tr("Change Fill Color"));
    c.property<G>(
        QStringLiteral("fillType"), [](G &g, ScriptEngine &) {
            // A fill that is not drawn is none, whatever kind it would be.
            const auto fill = g.target()->fillStyle();
            return QJSValue(ScriptValues::wordForCode(FillTypes, fill && fill->draws() ? int(fill->fillType()) : 0));
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            // None stops drawing the fill (its kind stays for when it is drawn again); any other
            // kind draws it as that kind.
            const auto type = VTFillType(ScriptValues::requireCode(FillTypes, v, QStringLiteral("fillType")));
            g.target()->setFillStyleDraws(type != VTFillType::None);
            if (const auto fill = g.target()->fillStyle(); fill && type != VTFillType::None)
                g.target()->setFillStyle(fill->styleWithFillType(type));
        },
        tr("Change Fill"));
    c.property<G>(
        QStringLiteral("gradientColor"), [](G &g, ScriptEngine &e) {
            return g.target()->fillStyle() ? ScriptValues::colorValue(e.js(), g.target()->fillStyle()->lastSwatchColor()) : QJSValue(QJSValue::NullValue);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const VTColor color = ScriptValues::requireColor(v);
            if (const auto fill = g.target()->fillStyle())
                g.target()->setFillStyle(fill->styleWithLastSwatchColor(color));
        },
        tr("Change Fill Color"));
    c.property<G>(
        QStringLiteral("gradientAngle"), [](G &g, ScriptEngine &) {
            return g.target()->fillStyle() ? QJSValue(g.target()->fillStyle()->gradientAngle()) : QJSValue(QJSValue::NullValue);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const double angle = ScriptValues::requireNumber(v, QStringLiteral("gradientAngle"));
            if (const auto fill = g.target()->fillStyle())
                g.target()->setFillStyle(fill->styleWithGradientAngle(angle));
        },
        tr("Change Fill"));
    c.property<G>(
        QStringLiteral("autosizing"), [](G &g, ScriptEngine &) { return QJSValue(ScriptValues::wordForCode(Autosizings, solid(g).autosizing())); },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            solid(g).setAutosizing(ScriptValues::requireCode(Autosizings, v, QStringLiteral("autosizing")));
        },
        tr("Change Text Size"));
    c.property<G>(
        QStringLiteral("textPlacement"), [](G &g, ScriptEngine &) { return QJSValue(ScriptValues::wordForCode(TextPlacements, int(solid(g).textPlacement()))); },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            solid(g).setTextPlacement(VTTextVerticalPlacement(ScriptValues::requireCode(TextPlacements, v, QStringLiteral("textPlacement"))));
        },
        tr("Change Text Placement"));
    // Padding in whole canvas points; the side padding carries a linked top and bottom along.
    c.property<G>(
        QStringLiteral("sidePadding"), [](G &g, ScriptEngine &) { return QJSValue(int(std::trunc(solid(g).paddingAroundTextInModelPoints()))); },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            solid(g).textArea()->setPaddingAroundTextInPixels(std::trunc(ScriptValues::requireNumber(v, QStringLiteral("sidePadding"))));
        },
        tr("Change Text Padding"));
    c.property<G>(
        QStringLiteral("topBottomPadding"), [](G &g, ScriptEngine &) { return QJSValue(int(std::trunc(solid(g).verticalPaddingInModelPoints()))); },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            solid(g).textArea()->setVerticalPadding(std::trunc(ScriptValues::requireNumber(v, QStringLiteral("topBottomPadding"))));
        },
        tr("Change Text Padding"));
    ScriptGraphicParts::addTextLayout(c);
    ScriptGraphicParts::addFillExtras(c);
    ScriptGraphicParts::addLabelPlace(c);
    return c;
}

ShapedGraphic &shaped(G &g)
{
    return static_cast<ShapedGraphic &>(*g.target());
}

/// The graphic's shape when it is an `S`, else null.
template <class S>
std::shared_ptr<const S> shapeAs(G &g)
{
    return std::dynamic_pointer_cast<const S>(shaped(g).shape());
}

/// The graphic's shape as an `S`: another shape is first replaced by the named adjustable one
/// with its default parameters, in the graphic's bounds.
template <class S>
std::shared_ptr<const S> adjustableShape(G &g, const QString &name)
{
    if (auto shape = shapeAs<S>(g))
        return shape;
    auto shape = std::dynamic_pointer_cast<const S>(Shape::shapeWithShapeName(name));
    if (!shape)
        shape = std::make_shared<const S>();
    shaped(g).setShape(shape);
    return shape;
}

/// The outline of a free shape in canvas coordinates: its start, then control, control and end
/// of each curve; the curve back to the start ends with its two controls (the start is not
/// repeated), so the count is a multiple of three. A straight side counts as a curve whose
/// controls lie at its ends.
std::vector<QPointF> outlinePoints(const ShapedGraphic &graphic)
{
    const QPainterPath path = graphic.bezierPath();
    std::vector<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            if (!points.empty())
                break; // the first outline only
            points.push_back(e);
        } else if (e.isLineTo()) {
            points.push_back(points.back());
            points.push_back(e);
            points.push_back(e);
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
            points.push_back(e);
            points.push_back(path.elementAt(i + 1));
            points.push_back(path.elementAt(i + 2));
            i += 2;
        }
    }
    if (points.size() > 3 && points.back() == points.front())
        points.pop_back();
    return points;
}

/// The outline points of a free shape as [x, y] canvas points; null for any other shape.
QJSValue outlinePointsValue(G &g, ScriptEngine &e)
{
    if (!shaped(g).isBezierShaped())
        return QJSValue(QJSValue::NullValue);
    return pointsValue(e, outlinePoints(shaped(g)));
}

QString pointCountText()
{
    return tr("Points must be in multiples of three (end point plus two bezier control points), and there must be at least 6 points.");
}

ScriptClass makeShapeClass()
{
    ScriptClass c(QStringLiteral("Shape"), &ScriptSolid::classInfo());
    c.property<G>(
        QStringLiteral("shapeName"), [](G &g, ScriptEngine &) {
            const auto &shape = static_cast<ShapedGraphic &>(*g.target()).shape();
            return shape ? QJSValue(shape->shapeName()) : QJSValue(QJSValue::NullValue);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const QString name = ScriptValues::requireText(v, QStringLiteral("shapeName"));
            const auto &current = shaped(g).shape();
            if (current && current->shapeName() == name)
                return; // the same shape keeps its parameters
            const ShapePtr shape = Shape::shapeWithShapeName(name);
            if (!shape || shape->shapeName() != name)
                throw ScriptError(ScriptErrors::WrongType, tr("There is no shape named \"%1\".").arg(name));
            static_cast<ShapedGraphic &>(*g.target()).setShape(shape);
        },
        tr("Change Shape"));
    // The adjustable shapes' parameters read 0 on any other shape; setting one turns the shape
    // into the adjustable one first. The shapes keep each parameter in its own range.
    c.property<G>(
        QStringLiteral("starPoints"), [](G &g, ScriptEngine &) {
            const auto star = shapeAs<VTAdjustableStarShape>(g);
            return QJSValue(star ? star->pointCount() : 0);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const int count = int(ScriptValues::requireNumber(v, QStringLiteral("starPoints")));
            const auto star = adjustableShape<VTAdjustableStarShape>(g, QStringLiteral("AdjustableStar"));
            shaped(g).setShape(std::make_shared<VTAdjustableStarShape>(count, star->innerRadiusRatio()));
        },
        tr("Change Shape"));
    c.property<G>(
        QStringLiteral("innerRadius"), [](G &g, ScriptEngine &) {
            const auto star = shapeAs<VTAdjustableStarShape>(g);
            return QJSValue(star ? star->innerRadiusRatio() : 0.0);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const double radius = ScriptValues::requireNumber(v, QStringLiteral("innerRadius"));
            const auto star = adjustableShape<VTAdjustableStarShape>(g, QStringLiteral("AdjustableStar"));
            shaped(g).setShape(std::make_shared<VTAdjustableStarShape>(star->pointCount(), radius));
        },
        tr("Change Shape"));
    // A wedge's angles run clockwise from the top; setting one keeps the other where it is.
    c.property<G>(
        QStringLiteral("startAngle"), [](G &g, ScriptEngine &) {
            const auto wedge = shapeAs<VTAdjustableWedgeShape>(g);
            return QJSValue(wedge ? wedge->startAngle() : 0.0);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const double start = ScriptValues::requireNumber(v, QStringLiteral("startAngle"));
            const auto wedge = adjustableShape<VTAdjustableWedgeShape>(g, QStringLiteral("AdjustableWedge"));
            shaped(g).setShape(VTAdjustableWedgeShape::fromStartToEnd(start, wedge->endAngle()));
        },
        tr("Change Shape"));
    c.property<G>(
        QStringLiteral("endAngle"), [](G &g, ScriptEngine &) {
            const auto wedge = shapeAs<VTAdjustableWedgeShape>(g);
            return QJSValue(wedge ? wedge->endAngle() : 0.0);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const double end = ScriptValues::requireNumber(v, QStringLiteral("endAngle"));
            const auto wedge = adjustableShape<VTAdjustableWedgeShape>(g, QStringLiteral("AdjustableWedge"));
            shaped(g).setShape(VTAdjustableWedgeShape::fromStartToEnd(wedge->startAngle(), end));
        },
        tr("Change Shape"));
    c.property<G>(
        QStringLiteral("arrowWidth"), [](G &g, ScriptEngine &) {
            const auto arrow = shapeAs<VTAdjustableArrowShape>(g);
            return QJSValue(arrow ? arrow->arrowWidth() : 0.0);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const double width = std::max(0.0, ScriptValues::requireNumber(v, QStringLiteral("arrowWidth")));
            const auto arrow = adjustableShape<VTAdjustableArrowShape>(g, QStringLiteral("AdjustableArrow"));
            shaped(g).setShape(arrow->withArrowWidth(width, arrow->shaftHeightRatio()));
        },
        tr("Change Shape"));
    c.property<G>(
        QStringLiteral("shaftHeight"), [](G &g, ScriptEngine &) {
            const auto arrow = shapeAs<VTAdjustableArrowShape>(g);
            return QJSValue(arrow ? arrow->shaftHeightRatio() : 0.0);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const double ratio = std::clamp(ScriptValues::requireNumber(v, QStringLiteral("shaftHeight")), 0.0, 1.0);
            const auto arrow = adjustableShape<VTAdjustableArrowShape>(g, QStringLiteral("AdjustableArrow"));
            shaped(g).setShape(arrow->withArrowWidth(arrow->arrowWidth(), ratio));
        },
        tr("Change Shape"));
    // The points of a free outline, one by one (replaced with setPoint; never added or taken
    // away singly), and the same points set as a whole with pointList.
    c.property<G>(QStringLiteral("points"), outlinePointsValue);
    c.property<G>(
        QStringLiteral("pointList"), outlinePointsValue,
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const std::vector<QPointF> points = requirePoints(
                v, QStringLiteral("pointList"), [](int count) { return count >= 6 && count % 3 == 0; }, pointCountText());
            QRectF bounds;
            const auto shape = BezierShape::bezierShapeWithScaledPoints(points, &shaped(g), &bounds);
            shaped(g).setShape(shape, bounds);
        },
        tr("Reshape"));
    // One point of a free outline; its first point is also where the outline closes. An outline
    // only changes a whole curve at a time: points are never added or taken away one by one.
    c.method<G>(QStringLiteral("setPoint"), 2, [](G &g, ScriptEngine &, const QJSValueList &a) {
        if (!shaped(g).isBezierShaped())
            throw ScriptError(ScriptErrors::CannotHandle, tr("Only a free outline has points."));
        std::vector<QPointF> points = outlinePoints(shaped(g));
        const double index = ScriptValues::requireNumber(a[0], QStringLiteral("index"));
        if (index != std::floor(index) || index < 0 || index >= double(points.size()))
            throw ScriptError(ScriptErrors::NoSuchObject, tr("The outline has no point %1.").arg(index));
        const QPointF point = ScriptValues::requirePoint(a[1], QStringLiteral("point"));
        if (ScriptValues::isUnsetPoint(point))
            return QJSValue();
        points[size_t(index)] = point;
        QRectF bounds;
        const auto shape = BezierShape::bezierShapeWithScaledPoints(points, &shaped(g), &bounds);
        shaped(g).setShape(shape, bounds);
        return QJSValue();
    }, tr("Reshape"));
    for (const char *refused : {"insertPoint", "removePoint"})
        c.method<G>(QString::fromLatin1(refused), 0, [](G &, ScriptEngine &, const QJSValueList &) -> QJSValue {
            throw ScriptError(ScriptErrors::WrongPointCount, pointCountText());
        });
    return c;
}

LineGraphic &line(G &g)
{
    return static_cast<LineGraphic &>(*g.target());
}

QJSValue endOf(ScriptEngine &e, const GraphicPtr &target)
{
    return target && target->model() ? e.wrap(ScriptGraphic::make(target)) : QJSValue(QJSValue::NullValue);
}

ScriptClass makeLineClass()
{
    ScriptClass c(QStringLiteral("Line"), &ScriptGraphic::classInfo());
    c.property<G>(
        QStringLiteral("source"), [](G &g, ScriptEngine &e) { return endOf(e, line(g).tailGraphic()); },
        [](G &g, ScriptEngine &e, const QJSValue &v) {
            line(g).setTail(VTConnection(graphicOnCanvas(e, v, *g.target(), QStringLiteral("source")), 0));
            line(g).resetPath();
        },
        tr("Connect"));
    c.property<G>(
        QStringLiteral("destination"), [](G &g, ScriptEngine &e) { return endOf(e, line(g).headGraphic()); },
        [](G &g, ScriptEngine &e, const QJSValue &v) {
            line(g).setHead(VTConnection(graphicOnCanvas(e, v, *g.target(), QStringLiteral("destination")), 0));
            line(g).resetPath();
        },
        tr("Connect"));
    c.property<G>(
        QStringLiteral("points"), [](G &g, ScriptEngine &e) {
            return pointsValue(e, line(g).points());
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            line(g).setPoints(requirePoints(v, QStringLiteral("points"), [](int count) { return count >= 2; },
                                            tr("A line needs at least two points.")));
        },
        tr("Reshape"));
    c.property<G>(
        QStringLiteral("lineType"), [](G &g, ScriptEngine &) { return QJSValue(ScriptValues::wordForCode(LineTypes, int(line(g).lineType()))); },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            line(g).setLineType(VTLineType(ScriptValues::requireCode(LineTypes, v, QStringLiteral("lineType"))));
        },
        tr("Change Line Type"));
    c.property<G>(
        QStringLiteral("hopType"), [](G &g, ScriptEngine &) { return QJSValue(ScriptValues::wordForCode(HopTypes, int(line(g).hopType()))); },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            line(g).setHopType(VTHopType(ScriptValues::requireCode(HopTypes, v, QStringLiteral("hopType"))));
        },
        tr("Change Line Hops"));
    for (const bool head : {true, false})
        c.property<G>(
            head ? QStringLiteral("headScale") : QStringLiteral("tailScale"),
            [head](G &g, ScriptEngine &) {
                const auto style = g.target()->lineStyle();
                return style ? QJSValue(head ? style->headScale() : style->tailScale()) : QJSValue(QJSValue::NullValue);
            },
            [head](G &g, ScriptEngine &, const QJSValue &v) {
                const double scale = ScriptValues::requireNumber(v, head ? QStringLiteral("headScale") : QStringLiteral("tailScale"));
                if (!(scale > 0))
                    throw ScriptError::wrongType(head ? QStringLiteral("headScale") : QStringLiteral("tailScale"),
                                                 QString::number(scale), QStringLiteral("a positive number"));
                if (const auto style = g.target()->lineStyle())
                    g.target()->setLineStyle(head ? style->styleWithHeadScale(scale) : style->styleWithTailScale(scale));
            },
            tr("Change Arrow"));
    c.property<G>(
        QStringLiteral("headType"), [](G &g, ScriptEngine &) { return QJSValue(line(g).headArrow()); },
        [](G &g, ScriptEngine &, const QJSValue &v) { line(g).setHeadArrow(ScriptValues::requireText(v, QStringLiteral("headType"))); },
        tr("Change Arrow"));
    c.property<G>(
        QStringLiteral("tailType"), [](G &g, ScriptEngine &) { return QJSValue(line(g).tailArrow()); },
        [](G &g, ScriptEngine &, const QJSValue &v) { line(g).setTailArrow(ScriptValues::requireText(v, QStringLiteral("tailType"))); },
        tr("Change Arrow"));
    ScriptGraphicParts::addLinePoints(c);
    ScriptGraphicParts::addLineLabels(c);
    return c;
}

} // namespace

namespace ScriptGraphicParts {

QJSValue pointsValue(ScriptEngine &engine, const std::vector<QPointF> &points)
{
    QJSValue list = engine.js().newArray(quint32(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        list.setProperty(quint32(i), ScriptValues::pointValue(engine.js(), points[i]));
    return list;
}

std::vector<QPointF> requirePoints(const QJSValue &value, const QString &key, bool (*countFits)(int), const QString &countText)
{
    if (!value.isArray())
        throw ScriptError(ScriptErrors::NotAList, tr("The points must be a list."));
    const int count = value.property(QStringLiteral("length")).toInt();
    if (!countFits(count))
        throw ScriptError(ScriptErrors::WrongPointCount, countText);
    std::vector<QPointF> points;
    for (int i = 0; i < count; ++i)
        points.push_back(ScriptValues::requirePoint(value.property(quint32(i)), key));
    return points;
}

} // namespace ScriptGraphicParts

std::unique_ptr<ScriptObject> ScriptGraphic::make(const GraphicPtr &graphic)
{
    if (!graphic)
        return nullptr;
    if (dynamic_cast<const ShapedGraphic *>(graphic.get()))
        return std::make_unique<ScriptShape>(graphic);
    if (dynamic_cast<const SolidGraphic *>(graphic.get()))
        return std::make_unique<ScriptSolid>(graphic);
    if (dynamic_cast<const LineGraphic *>(graphic.get()))
        return std::make_unique<ScriptLine>(graphic);
    if (dynamic_cast<const TableGroup *>(graphic.get()))
        return std::make_unique<ScriptTable>(graphic);
    if (dynamic_cast<const Subgraph *>(graphic.get()))
        return std::make_unique<ScriptSubgraph>(graphic);
    if (dynamic_cast<const Group *>(graphic.get()))
        return std::make_unique<ScriptGroup>(graphic);
    return std::make_unique<ScriptGraphic>(graphic);
}

std::vector<std::unique_ptr<ScriptObject>> ScriptGraphic::makeAll(const GraphicList &graphics)
{
    std::vector<std::unique_ptr<ScriptObject>> objects;
    objects.reserve(graphics.size());
    for (const GraphicPtr &graphic : graphics)
        objects.push_back(make(graphic));
    return objects;
}

GraphicList ScriptGraphic::listOf(ScriptEngine &engine, const QJSValue &list)
{
    if (!list.isArray())
        throw ScriptError(ScriptErrors::NotAList, tr("Direct parameter must be a list"));
    GraphicList graphics;
    const int count = list.property(QStringLiteral("length")).toInt();
    for (int i = 0; i < count; ++i) {
        auto *graphic = engine.unwrapAs<ScriptGraphic>(list.property(quint32(i)));
        if (!graphic)
            throw ScriptError(ScriptErrors::NotAList, tr("Item %1 is not a graphic").arg(i + 1));
        graphics.push_back(graphic->target());
    }
    return graphics;
}

int ScriptGraphic::replaceText(const GraphicList &graphics, const QString &find, const QString &replacement)
{
    if (find.isEmpty())
        throw ScriptError(ScriptErrors::MissingValue, tr("Replace needs a text to find."));
    int replaced = 0;
    for (const GraphicPtr &graphic : graphics) {
        if (const auto *group = dynamic_cast<const Group *>(graphic.get())) {
            replaced += replaceText(group->graphics(), find, replacement);
            continue;
        }
        auto *asSolid = dynamic_cast<SolidGraphic *>(graphic.get());
        if (!asSolid || !asSolid->textContents().text().contains(find))
            continue;
        AttributedString text = asSolid->textContents();
        // From the end, so that earlier positions stay where they are.
        for (int at = text.text().lastIndexOf(find); at >= 0; at = at > 0 ? text.text().lastIndexOf(find, at - 1) : -1) {
            text.replace(at, int(find.size()), replacement);
            ++replaced;
        }
        asSolid->setTextContents(text);
    }
    return replaced;
}

void ScriptGraphic::applyProperties(ScriptObject &object, ScriptEngine &engine, const QJSValue &properties)
{
    if (ScriptValues::isMissing(properties))
        return;
    if (!properties.isObject() || properties.isArray() || engine.unwrap(properties))
        throw ScriptError::wrongType(QStringLiteral("properties"), ScriptValues::typeName(properties), QStringLiteral("record"));
    QJSValueIterator it(properties);
    while (it.hasNext()) {
        it.next();
        const ScriptProperty *property = object.scriptClass().findProperty(it.name());
        if (!property)
            throw ScriptError(ScriptErrors::CannotHandle, tr("%1 has no property %2.").arg(object.scriptClass().name(), it.name()));
        if (!property->set)
            throw ScriptError(ScriptErrors::CannotHandle, tr("The property %1 of %2 cannot be set.").arg(it.name(), object.scriptClass().name()));
        property->set(object, engine, it.value());
    }
}

const ScriptClass &ScriptGraphic::classInfo()
{
    static const ScriptClass scriptClass = makeGraphicClass();
    return scriptClass;
}

UndoManager *ScriptGraphic::undoManager() const
{
    const auto graphic = weakTarget().lock();
    return graphic ? graphic->undoManager() : nullptr;
}

QJsonObject ScriptGraphic::describe() const
{
    QJsonObject description = ScriptObject::describe();
    const auto graphic = target();
    description.insert(QStringLiteral("id"), graphic->uniqueID());
    if (!graphic->graphicName().isEmpty())
        description.insert(QStringLiteral("name"), graphic->graphicName());
    return description;
}

bool ScriptGraphic::matchesName(const QString &name) const
{
    const auto graphic = target();
    if (graphic->graphicName() == name)
        return true;
    // The texts the text commands act on: a group's or a table's are its members'.
    std::vector<SolidGraphic *> texts;
    TextCommands::addText(*graphic, texts);
    return std::any_of(texts.rbegin(), texts.rend(), [&](const SolidGraphic *text) {
        return text->textArea()->editableContents().attributedString().plainText() == name;
    });
}

const ScriptClass &ScriptSolid::classInfo()
{
    static const ScriptClass scriptClass = makeSolidClass();
    return scriptClass;
}

const ScriptClass &ScriptShape::classInfo()
{
    static const ScriptClass scriptClass = makeShapeClass();
    return scriptClass;
}

const ScriptClass &ScriptLine::classInfo()
{
    static const ScriptClass scriptClass = makeLineClass();
    return scriptClass;
}
