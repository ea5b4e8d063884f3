// The property-list form of subgraphs: the sub-graphics under "Graphics", the background
// graphic under "Background", "Margins" (left, top, right, bottom), "Collapsed", and the
// collapsed box's "CollapsedOrigin" and "CollapsedSize".
#include "GraphicCoding.h"

#include "GeometryCoding.h"
#include "PlistKeys.h"
#include "PropertyListContexts.h"

#include <TavloShapes/Document/TavloErrors.h>
#include <TavloShapes/Graphics/Subgraph.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>

#include <cmath>

// The free functions below reach the subgraph's own fields only through this struct: decoding ends
// in adopt, encoding starts in encode.
struct SubgraphCoding
{
    static std::shared_ptr<Subgraph> make() { return std::shared_ptr<Subgraph>(new Subgraph); }

    // Expects a non-null background, which decodeSubgraph guarantees by putting in an empty group.
    // The background is stored twice, as m_background and as the last entry of the graphics list,
    // so the members keep their order in front of it. The bounds are reset last, once the fields
    // and the graphics are in place.
    static void adopt(Subgraph &subgraph, const GraphicList &members, const GraphicPtr &background,
                      const QMarginsF &margins, bool collapsed, const QPointF &origin, const QSizeF &size)
    {
        subgraph.m_background = background;
        subgraph.m_margins = margins;
        subgraph.m_collapsed = collapsed;
        subgraph.m_collapsedOrigin = origin;
        subgraph.m_collapsedSize = size;
        GraphicList all = members;
        all.push_back(background);
        subgraph.setGraphicsRaw(all);
        subgraph.resetBoundsIfNeeded();
    }

    // The background gets a key of its own instead of a place in "Graphics", because adopt appends
    // it to the members again on reading.
    static void encode(const Subgraph &s, PlistDictionary &plist, PropertyListExportContext &context)
    {
        plist.insert(PlistKeys::Graphics, GraphicCoding::propertyListForGraphics(s.subGraphics(), context));
        if (s.m_background)
            plist.insert(QStringLiteral("Background"), GraphicCoding::propertyListRepresentation(*s.m_background, context));
        // The order must match readMargins, which takes the four numbers by position.
        plist.insert(QStringLiteral("Margins"), PlistArray {s.m_margins.left(), s.m_margins.top(), s.m_margins.right(),
                                                            s.m_margins.bottom()});
        plist.insert(QStringLiteral("Collapsed"), s.m_collapsed);
        plist.insert(QStringLiteral("CollapsedOrigin"), GeometryCoding::stringFromPoint(s.m_collapsedOrigin));
        plist.insert(QStringLiteral("CollapsedSize"), GeometryCoding::stringFromSize(s.m_collapsedSize));
    }
};

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("GraphicCoding", text);
}

// Limit for lengths read from a file: a margin may reach it in either direction, while a collapsed
// width or height must stay below it.
constexpr double MaxLength = 1.0e7;

// All or nothing: a list that does not have four entries, or one bad entry, gives the default on
// every side. For example 10, 10, "x", 10 yields four default margins, not three tens. Negative
// margins within the limit are kept.
QMarginsF readMargins(const Plist &value)
{
    const PlistArray &list = value.toArray();
    QMarginsF margins(Subgraph::DefaultMargin, Subgraph::DefaultMargin, Subgraph::DefaultMargin, Subgraph::DefaultMargin);
    if (list.size() != 4)
        return margins;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        if (!list[i].isNumber() || !std::isfinite(list[i].toReal()) || std::abs(list[i].toReal()) > MaxLength)
            return margins;
        v[i] = list[i].toReal();
    }
    return QMarginsF(v[0], v[1], v[2], v[3]);
}

void encodeSubgraph(const Graphic &graphic, PlistDictionary &plist, PropertyListExportContext &context)
{
    SubgraphCoding::encode(static_cast<const Subgraph &>(graphic), plist, context);
}

// Fails only when nesting is too deep or when neither a background nor a member could be read;
// other damage is replaced by defaults. The graphic is untouched until adopt, so a failure leaves
// it as the factory made it.
bool decodeSubgraph(Graphic &graphic, const PlistDictionary &plist, PropertyListImportContext &context, Error *error)
{
    if (!context.enterNesting())
        return setError(error, Error(TavloErrors::Domain, TavloErrors::ParseFailed,
                                     tr("Groups were nested too deeply to be read.")));
    GraphicList members = GraphicCoding::graphicsFromPropertyList(plist.arrayValue(PlistKeys::Graphics), context, true);
    GraphicPtr background;
    if (plist.value(u"Background").isDictionary()) {
        // A failed background does not fail the subgraph, so its error stays local and the warning
        // below is reported in its place.
        Error backgroundError;
        background = GraphicCoding::graphicWithPropertyListRepresentation(plist.dictionaryValue(u"Background"), context,
                                                                          true, &backgroundError);
    }
    // Comes before the checks that may return, so that each successful enterNesting is matched on
    // every path.
    context.leaveNesting();
    if (!background) {
        if (members.empty())
            return setError(error, Error(TavloErrors::Domain, TavloErrors::ParseFailed, tr("An empty subgraph was removed.")));
        // Keep the members; an empty group stands in for the lost background.
        context.addWarning(tr("The background of a subgraph could not be read."));
        background = std::make_shared<Group>();
    }
    const QPointF origin = GeometryCoding::pointFromString(plist.stringValue(u"CollapsedOrigin")).value_or(QPointF());
    QSizeF size = GeometryCoding::sizeFromString(plist.stringValue(u"CollapsedSize")).value_or(QSizeF(72, 36));
    // Written as a negated test so that NaN, which fails every comparison, also ends in the
    // default. Both sides are replaced together: a width of 0 with a height of 50 becomes 72 by
    // 36.
    if (!(size.width() > 0 && size.height() > 0 && size.width() < MaxLength && size.height() < MaxLength))
        size = QSizeF(72, 36);
    SubgraphCoding::adopt(static_cast<Subgraph &>(graphic), members, background, readMargins(plist.value(u"Margins")),
                          plist.boolValue(u"Collapsed"), origin, size);
    return true;
}

// Registered during static initialization. The factory supplies a blank Subgraph that
// decodeSubgraph then fills, which is what its static_cast relies on.
const GraphicCoderRegistration subgraphCoder {{QStringLiteral("Subgraph"), [] { return SubgraphCoding::make(); },
                                               encodeSubgraph, decodeSubgraph}};

} // namespace
