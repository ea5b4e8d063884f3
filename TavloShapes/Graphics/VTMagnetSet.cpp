/*
 * Turns set codes into magnets and magnets back into codes. Places are in unit coordinates: the
 * centre is (0, 0) and the sides lie at -0.5 and 0.5, with the top at negative y. Codes 1 to 7
 * come from a fixed table, 8 to 13 from dividing the segments of an outline. The way back builds
 * one set after another and compares, so the order of the magnets counts as well as their places.
 */
#include "VTMagnetSet.h"

#include <QtCore/QCoreApplication>

#include <algorithm>

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("MagnetSets", text);
}

QPolygonF unitSquare()
{
    return QPolygonF({QPointF(-0.5, -0.5), QPointF(0.5, -0.5), QPointF(0.5, 0.5), QPointF(-0.5, 0.5)});
}

// `count` magnets on each segment of the closed polygon, at the centres of `count` equal parts.
std::vector<ConnectionMagnet> perSegment(const QPolygonF &outline, int count)
{
    std::vector<ConnectionMagnet> magnets;
    const qsizetype n = outline.size();
    if (n < 2 || count <= 0)
        return magnets;
    magnets.reserve(size_t(n) * size_t(count));
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF a = outline.at(i);
        const QPointF b = outline.at((i + 1) % n);
        // A polygon that repeats its first point at the end yields a segment of no length here,
        // which would pile `count` magnets on one spot.
        if (a == b)
            continue;
        for (int k = 0; k < count; ++k) {
            // For a count of 2 this gives 0.25 and 0.75, so no magnet sits on an end of its
            // segment.
            const double t = (k + 0.5) / count;
            magnets.emplace_back(a + (b - a) * t);
        }
    }
    return magnets;
}
} // namespace

QString VTMagnetSet::name() const
{
    switch (m_code) {
    case None: return tr("No Magnets");
    case 1: return tr("Four Sides");
    case 2: return tr("Four Corners");
    case 3: return tr("Sides and Corners");
    case 4: return tr("Centre");
    case 5: return tr("Sides and Centre");
    case 6: return tr("Top and Bottom");
    case 7: return tr("Left and Right");
    case 8: return tr("One per Segment");
    case 9: return tr("Two per Segment");
    case 10: return tr("Three per Segment");
    case 11: return tr("Four per Segment");
    case 12: return tr("Five per Segment");
    case 13: return tr("Six per Segment");
    case Custom: return tr("Custom Magnets");
    default: return {};
    }
}

QString VTMagnetSet::imageName() const
{
    if (m_code == Custom)
        return QStringLiteral("CustomMagnets");
    if (m_code >= 0 && m_code <= 13)
        return QStringLiteral("MagnetSet%1").arg(m_code);
    return {};
}

const std::vector<int> &VTMagnetSet::offeredCodes()
{
    static const std::vector<int> codes {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13};
    return codes;
}

std::vector<ConnectionMagnet> VTMagnetSet::cardinalMagnetsForTag(int code)
{
    const ConnectionMagnet top(QPointF(0, -0.5)), right(QPointF(0.5, 0)), bottom(QPointF(0, 0.5)),
        left(QPointF(-0.5, 0));
    const ConnectionMagnet topLeft(QPointF(-0.5, -0.5)), topRight(QPointF(0.5, -0.5)),
        bottomRight(QPointF(0.5, 0.5)), bottomLeft(QPointF(-0.5, 0.5));
    const ConnectionMagnet centre(QPointF(0, 0));
    switch (code) {
    case 1: return {top, right, bottom, left};
    case 2: return {topLeft, topRight, bottomRight, bottomLeft};
    case 3: return {top, topRight, right, bottomRight, bottom, bottomLeft, left, topLeft};
    case 4: return {centre};
    case 5: return {top, right, bottom, left, centre};
    case 6: return {top, bottom};
    case 7: return {left, right};
    default: return {};
    }
}

std::vector<ConnectionMagnet> VTMagnetSet::magnetsWithTag(int code, const QPolygonF &unitOutline)
{
    if (code >= 1 && code <= 7)
        return cardinalMagnetsForTag(code);
    // The count per segment is the code less 7, so 8 asks for one and 13 for six. An outline of
    // fewer than two points has no segment and gives way to the unit square.
    if (code >= 8 && code <= 13)
        return perSegment(unitOutline.size() >= 2 ? unitOutline : unitSquare(), code - 7);
    return {};
}

std::vector<ConnectionMagnet> VTMagnetSet::spacedMagnets(int count)
{
    // A negative count becomes 0, which gives no magnets.
    return perSegment(unitSquare(), std::clamp(count, 0, maximumSpacedMagnets));
}

int VTMagnetSet::tagForMagnets(const std::vector<ConnectionMagnet> &magnets, const QPolygonF &unitOutline)
{
    if (magnets.empty())
        return None;
    // The lowest matching code wins. On the unit square code 8 yields the same four side centres
    // in the same order as code 1, so such magnets are reported as 1.
    for (int code = 1; code <= 13; ++code)
        if (magnetsWithTag(code, unitOutline) == magnets)
            return code;
    return Custom;
}
