/*
 * Lists the line, hop and rotation types, gives them translated labels, and turns raw integers
 * back into enumerators. The lists are built on first call and handed out by const reference.
 * Reading a raw value means searching the matching list, so an enumerator missing from its list
 * answers the fallback even though its label exists. A new type therefore needs a place in the
 * list as well as a case in the switch.
 */
#include "LineGraphicTypes.h"

#include <QtCore/QCoreApplication>

#include <algorithm>

namespace {
// Looks the text up at each call under the fixed context "LineTypes", so translations must be
// filed under that context to be found.
QString tr(const char *text)
{
    return QCoreApplication::translate("LineTypes", text);
}

// Widens each enumerator instead of narrowing `raw`: cut to 32 bits, 4294967297 would become 1 and
// match a type it doesn't stand for.
template<typename E>
E fromRaw(const std::vector<E> &known, qint64 raw, E fallback)
{
    auto it = std::find_if(known.begin(), known.end(), [raw](E e) { return qint64(e) == raw; });
    return it == known.end() ? fallback : *it;
}

// Includes None and NoneUnder, which hopOvers() and hopUnders() leave out, so that
// hopTypeFromRaw() can read them back too.
const std::vector<VTHopType> &allHopTypes()
{
    static const std::vector<VTHopType> all {
        VTHopType::None,         VTHopType::RoundOver,   VTHopType::SquareOver,   VTHopType::TwoHopOver,
        VTHopType::ThreeHopOver, VTHopType::NoneUnder,   VTHopType::GapsUnder,    VTHopType::BridgesUnder,
        VTHopType::RoundUnder,   VTHopType::SquareUnder, VTHopType::TwoUnder,  VTHopType::ThreeUnder};
    return all;
}
} // namespace

namespace LineGraphicTypes {

const std::vector<VTLineType> &allLineTypes()
{
    static const std::vector<VTLineType> all {VTLineType::Straight, VTLineType::Curved, VTLineType::Orthogonal,
                                              VTLineType::Bezier};
    return all;
}

QString name(VTLineType type)
{
    // There is no default case, so a compiler can warn when an enumerator is missing; a value
    // outside the enumeration ends in the empty string below.
    switch (type) {
    case VTLineType::Straight: return tr("Straight");
    case VTLineType::Curved: return tr("Curved");
    case VTLineType::Orthogonal: return tr("Orthogonal");
    case VTLineType::Bezier: return tr("Bézier");
    }
    return {};
}

VTLineType lineTypeFromRaw(qint64 raw, VTLineType fallback)
{
    return fromRaw(allLineTypes(), raw, fallback);
}

const std::vector<VTHopType> &hopOvers()
{
    static const std::vector<VTHopType> overs {VTHopType::RoundOver, VTHopType::SquareOver, VTHopType::TwoHopOver,
                                               VTHopType::ThreeHopOver};
    return overs;
}

const std::vector<VTHopType> &hopUnders()
{
    static const std::vector<VTHopType> unders {VTHopType::GapsUnder,   VTHopType::BridgesUnder, VTHopType::RoundUnder,
                                                VTHopType::SquareUnder, VTHopType::TwoUnder,  VTHopType::ThreeUnder};
    return unders;
}

QString label(VTHopType type)
{
    switch (type) {
    case VTHopType::None: return tr("Ignore Crossings");
    case VTHopType::NoneUnder: return tr("Ignore Hops Over Me");
    case VTHopType::RoundOver: return tr("Round Hop");
    case VTHopType::SquareOver: return tr("Square Hop");
    case VTHopType::TwoHopOver: return tr("Two Hops");
    case VTHopType::ThreeHopOver: return tr("Three Hops");
    case VTHopType::GapsUnder: return tr("Leave Gaps");
    case VTHopType::BridgesUnder: return tr("Bridges");
    case VTHopType::RoundUnder: return tr("Round Hop Under");
    case VTHopType::SquareUnder: return tr("Square Hop Under");
    case VTHopType::TwoUnder: return tr("Two Hops Under");
    case VTHopType::ThreeUnder: return tr("Three Hops Under");
    }
    return {};
}

QString overHopLabel() { return tr("Hop Over Lines Below"); }
QString underHopLabel() { return tr("Lines Above Hop Over Me"); }

// Tests the raw number, not membership of hopOvers(): a new over hop numbered 5 would need this
// bound moved as well.
bool isOverHop(VTHopType type)
{
    return int(type) >= 1 && int(type) <= 4;
}

// Both ends count: 101 and 106 are under hops, 100 and 107 are not.
bool isUnderHop(VTHopType type)
{
    return int(type) >= 101 && int(type) <= 106;
}

VTHopType hopTypeFromRaw(qint64 raw, VTHopType fallback)
{
    return fromRaw(allHopTypes(), raw, fallback);
}

// The position in this list is not the raw value: FollowPath stands at index 5 but has raw value
// 10.
const std::vector<VTRotationType> &allRotationTypes()
{
    static const std::vector<VTRotationType> all {VTRotationType::Horizontal, VTRotationType::UprightParallel,
                                                  VTRotationType::Parallel,   VTRotationType::Perpendicular,
                                                  VTRotationType::Custom,     VTRotationType::FollowPath};
    return all;
}

QString name(VTRotationType type)
{
    switch (type) {
    case VTRotationType::Horizontal: return tr("Horizontal");
    case VTRotationType::UprightParallel: return tr("Parallel, Upright");
    case VTRotationType::Parallel: return tr("Parallel");
    case VTRotationType::Perpendicular: return tr("Perpendicular");
    case VTRotationType::Custom: return tr("Custom Angle");
    case VTRotationType::FollowPath: return tr("Along the Path");
    }
    return {};
}

// Raw values 5 to 9 lie in the gap before FollowPath and answer `fallback`.
VTRotationType rotationTypeFromRaw(qint64 raw, VTRotationType fallback)
{
    return fromRaw(allRotationTypes(), raw, fallback);
}

} // namespace LineGraphicTypes
