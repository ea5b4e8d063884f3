/*
 * Translates DOT's words for the ends of an edge: arrow names into line ends, and compass points
 * into positions on a node. Both are exact, case-sensitive lookups in tables built on first use
 * and never changed afterwards. A word that is not listed gives a null line end or the centre
 * point.
 */
#include "DotLineEnds.h"

#include <QtCore/QHash>

namespace DotLineEnds {

namespace {

/// A line end by import type code, or by registered name where it has one.
struct LineEndSource
{
    // Both constructors are implicit on purpose of the table below, whose entries can then be a
    // bare code or a name. An empty name marks an entry that goes by its code.
    LineEndSource(int code) : type(code) {}
    LineEndSource(const QString &registered) : name(registered) {}
    int type = 0;
    QString name;
};

// Several arrow names share one line end, such as "open" and "vee", so the mapping cannot be
// reversed.
const QHash<QString, LineEndSource> &arrowTable()
{
    static const QHash<QString, LineEndSource> table = {
        {QStringLiteral("normal"), 1},
        {QStringLiteral("onormal"), 2},
        {QStringLiteral("empty"), 2},
        {QStringLiteral("dot"), 3},
        {QStringLiteral("odot"), 4},
        {QStringLiteral("box"), 7},
        {QStringLiteral("obox"), 8},
        {QStringLiteral("diamond"), 9},
        {QStringLiteral("ediamond"), 10},
        {QStringLiteral("odiamond"), 10},
        {QStringLiteral("inv"), 11},
        {QStringLiteral("invempty"), 11},
        {QStringLiteral("crow"), 11},
        {QStringLiteral("tee"), 16},
        {QStringLiteral("normalnormal"), QStringLiteral("FilledDoubleArrow")},
        {QStringLiteral("onormalonormal"), QStringLiteral("DoubleArrow")},
        {QStringLiteral("open"), QStringLiteral("StickArrow")},
        {QStringLiteral("vee"), QStringLiteral("StickArrow")},
        {QStringLiteral("veevee"), QStringLiteral("DoubleStickArrow")},
        {QStringLiteral("lvee"), QStringLiteral("HalfStickArrow")},
        {QStringLiteral("rvee"), QStringLiteral("HalfStickArrow")},
        {QStringLiteral("halfopen"), QStringLiteral("HalfStickArrow")},
        {QStringLiteral("invdot"), QStringLiteral("CrowBall")},
        {QStringLiteral("invodot"), QStringLiteral("CrowBall")},
        {QStringLiteral("odotcrow"), QStringLiteral("CrowBall")},
        {QStringLiteral("teetee"), QStringLiteral("DoubleBar")},
        {QStringLiteral("barcrow"), QStringLiteral("CrowBar")},
        {QStringLiteral("odottee"), QStringLiteral("BarBall")},
    };
    return table;
}

} // namespace

std::shared_ptr<LineEnd> lineEndForArrowStyle(const QString &arrow)
{
    // "tee" has no name and is fetched by code 16, while "teetee" is fetched as "DoubleBar".
    // Combinations that are not listed are not split into parts; they give null, which callers
    // must expect.
    const auto found = arrowTable().constFind(arrow);
    if (found == arrowTable().cend())
        return nullptr;
    return found->name.isEmpty() ? LineEnd::lineEndForType(found->type) : LineEnd::lineEndWithName(found->name);
}

QPointF magnetPointForCompassIndicator(const QString &indicator)
{
    // Offsets from the centre in fractions of the node's width and height, with y growing
    // downwards: "n" is (0, -0.5), the middle of the top edge, and "se" is (0.5, 0.5), the bottom
    // right corner.
    static const QHash<QString, QPointF> points = {
        {QStringLiteral("n"), {0, -0.5}},   {QStringLiteral("ne"), {0.5, -0.5}}, {QStringLiteral("e"), {0.5, 0}},
        {QStringLiteral("se"), {0.5, 0.5}}, {QStringLiteral("s"), {0, 0.5}},     {QStringLiteral("sw"), {-0.5, 0.5}},
        {QStringLiteral("w"), {-0.5, 0}},   {QStringLiteral("nw"), {-0.5, -0.5}},
    };
    // An unknown indicator gives (0, 0), which none of the eight listed points uses.
    return points.value(indicator, QPointF());
}

} // namespace DotLineEnds
