#include "LayoutInfo.h"

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/UndoStrings.h>

#include <algorithm>

namespace {

const QString ActionName()
{
    return UndoStrings::tr("Change Layout Settings");
}

// Declares a setter that goes through changeSetting with the key of its own name.
#define VT_LAYOUT_SETTER(Setter, Type, field, key)                                                            \
    void LayoutInfo::Setter(Type value)                                                                       \
    {                                                                                                         \
        changeSetting<LayoutInfo>(field, value, key, [](LayoutInfo &s, const auto &v) { s.Setter(v); }, ActionName()); \
    }

constexpr qsizetype MaxRankGroups = 100000;
constexpr qsizetype MaxRankMembers = 1000000;

} // namespace

bool LayoutInfo::isKnownEngine(const QString &engine)
{
    return engine == u"dot" || engine == u"neato" || engine == u"circo" || engine == u"fdp"
        || engine == u"twopi";
}

QString LayoutInfo::layoutEngine() const
{
    return isKnownEngine(m_engine) ? m_engine : QStringLiteral("dot");
}

VT_LAYOUT_SETTER(setLayoutType, int, m_layoutType, "layoutType")
VT_LAYOUT_SETTER(setLayoutEngine, const QString &, m_engine, "layoutEngine")
VT_LAYOUT_SETTER(setHierarchicalOrientation, int, m_orientation, "hierarchicalOrientation")
VT_LAYOUT_SETTER(setDotRankSep, double, m_dotRankSep, "dotRankSep")
VT_LAYOUT_SETTER(setDotNodeSep, double, m_dotNodeSep, "dotNodeSep")
VT_LAYOUT_SETTER(setNeatoLineLength, double, m_neatoLineLength, "neatoLineLength")
VT_LAYOUT_SETTER(setNeatoSeparation, double, m_neatoSeparation, "neatoSeparation")
VT_LAYOUT_SETTER(setNeatoOverlap, bool, m_neatoOverlap, "neatoOverlap")
VT_LAYOUT_SETTER(setCircoMinDist, double, m_circoMinDist, "circoMinDist")
VT_LAYOUT_SETTER(setTwoPiRankSep, double, m_twoPiRankSep, "twoPiRankSep")
VT_LAYOUT_SETTER(setTwoPiSeparation, double, m_twoPiSeparation, "twoPiSeparation")
VT_LAYOUT_SETTER(setTwoPiOverlap, bool, m_twoPiOverlap, "twoPiOverlap")
VT_LAYOUT_SETTER(setAutoLayout, int, m_autoLayout, "autoLayout")
VT_LAYOUT_SETTER(setLayoutTarget, int, m_layoutTarget, "layoutTarget")
VT_LAYOUT_SETTER(setLayoutAfterImport, bool, m_layoutAfterImport, "layoutAfterImport")
VT_LAYOUT_SETTER(setLayoutNow, bool, m_layoutNow, "layoutNow")
VT_LAYOUT_SETTER(setAutoStyle, bool, m_autoStyle, "autoStyle")
VT_LAYOUT_SETTER(setRankGroups, const std::vector<RankGroup> &, m_rankGroups, "rankGroups")

#undef VT_LAYOUT_SETTER

LayoutRankSetting LayoutInfo::rankForGraphic(const Graphic &graphic) const
{
    const int id = graphic.uniqueID();
    if (id == 0)
        return LayoutRankSetting::Any;
    for (const RankGroup &group : m_rankGroups)
        if (std::find(group.uniqueIDs.begin(), group.uniqueIDs.end(), id) != group.uniqueIDs.end())
            return group.rank;
    return LayoutRankSetting::Any;
}

void LayoutInfo::moveToRank(const std::vector<Graphic *> &graphics, LayoutRankSetting rank)
{
    std::vector<int> ids;
    for (Graphic *graphic : graphics)
        if (graphic)
            ids.push_back(graphic->getUID());
    std::vector<RankGroup> groups = m_rankGroups;
    for (RankGroup &group : groups)
        std::erase_if(group.uniqueIDs, [&](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); });
    std::erase_if(groups, [](const RankGroup &g) { return g.uniqueIDs.empty(); });
    if (rank == LayoutRankSetting::Min || rank == LayoutRankSetting::Max) {
        auto it = std::find_if(groups.begin(), groups.end(), [&](const RankGroup &g) { return g.rank == rank; });
        if (it == groups.end())
            groups.push_back({rank, ids});
        else
            it->uniqueIDs.insert(it->uniqueIDs.end(), ids.begin(), ids.end());
    } else if (rank == LayoutRankSetting::Same && !ids.empty()) {
        groups.push_back({rank, ids});
    }
    setRankGroups(groups);
}

void LayoutInfo::clearRankForGraphic(Graphic &graphic)
{
    moveToRank({&graphic}, LayoutRankSetting::Any);
}

void LayoutInfo::makeGraphicsAnyRank(const std::vector<Graphic *> &graphics)
{
    moveToRank(graphics, LayoutRankSetting::Any);
}

void LayoutInfo::makeGraphicsMinRank(const std::vector<Graphic *> &graphics)
{
    moveToRank(graphics, LayoutRankSetting::Min);
}

void LayoutInfo::makeGraphicsMaxRank(const std::vector<Graphic *> &graphics)
{
    moveToRank(graphics, LayoutRankSetting::Max);
}

void LayoutInfo::makeGraphicsSameRank(const std::vector<Graphic *> &graphics)
{
    moveToRank(graphics, LayoutRankSetting::Same);
}

const LayoutInfo::RankGroup *LayoutInfo::minRankGroup() const
{
    for (const RankGroup &group : m_rankGroups)
        if (group.rank == LayoutRankSetting::Min)
            return &group;
    return nullptr;
}

const LayoutInfo::RankGroup *LayoutInfo::maxRankGroup() const
{
    for (const RankGroup &group : m_rankGroups)
        if (group.rank == LayoutRankSetting::Max)
            return &group;
    return nullptr;
}

int LayoutInfo::rankGroupIndexForGraphic(const Graphic &graphic) const
{
    const int id = graphic.uniqueID();
    int sameIndex = 0;
    for (const RankGroup &group : m_rankGroups) {
        const bool holds = id != 0 && std::find(group.uniqueIDs.begin(), group.uniqueIDs.end(), id) != group.uniqueIDs.end();
        if (holds)
            return group.rank == LayoutRankSetting::Same ? sameIndex : int(group.rank);
        if (group.rank == LayoutRankSetting::Same)
            ++sameIndex;
    }
    return int(LayoutRankSetting::Any);
}

void LayoutInfo::addGraphicToRankGroup(Graphic &graphic, int index)
{
    if (index < 0 || index >= MaxRankGroups)
        return;
    const int id = graphic.getUID();
    std::vector<RankGroup> groups = m_rankGroups;
    int sameIndex = 0;
    for (RankGroup &group : groups) {
        if (group.rank != LayoutRankSetting::Same)
            continue;
        if (sameIndex++ == index) {
            group.uniqueIDs.push_back(id);
            setRankGroups(groups);
            return;
        }
    }
    for (; sameIndex < index; ++sameIndex)
        groups.push_back({LayoutRankSetting::Same, {}});
    groups.push_back({LayoutRankSetting::Same, {id}});
    setRankGroups(groups);
}

PlistDictionary LayoutInfo::propertyListRepresentation() const
{
    PlistDictionary plist;
    plist.insert(QStringLiteral("layoutType"), m_layoutType);
    plist.insert(QStringLiteral("layoutEngine"), m_engine);
    plist.insert(QStringLiteral("hierarchicalOrientation"), m_orientation);
    plist.insert(QStringLiteral("dotRankSep"), m_dotRankSep);
    plist.insert(QStringLiteral("dotNodeSep"), m_dotNodeSep);
    plist.insert(QStringLiteral("neatoLineLength"), m_neatoLineLength);
    plist.insert(QStringLiteral("neatoSeparation"), m_neatoSeparation);
    plist.insert(QStringLiteral("neatoOverlap"), m_neatoOverlap);
    plist.insert(QStringLiteral("circoMinDist"), m_circoMinDist);
    plist.insert(QStringLiteral("twoPiRankSep"), m_twoPiRankSep);
    plist.insert(QStringLiteral("twoPiSeparation"), m_twoPiSeparation);
    plist.insert(QStringLiteral("twoPiOverlap"), m_twoPiOverlap);
    plist.insert(QStringLiteral("autoLayout"), m_autoLayout);
    plist.insert(QStringLiteral("layoutTarget"), m_layoutTarget);
    plist.insert(QStringLiteral("layoutAfterImport"), m_layoutAfterImport);
    plist.insert(QStringLiteral("autoStyle"), m_autoStyle);
    if (!m_rankGroups.empty()) {
        PlistArray groups;
        for (const RankGroup &group : m_rankGroups) {
            PlistArray ids;
            for (int id : group.uniqueIDs)
                ids.push_back(id);
            groups.push_back(PlistDictionary{{QStringLiteral("Rank"), int(group.rank)}, {QStringLiteral("IDs"), ids}});
        }
        plist.insert(QStringLiteral("rankGroups"), groups);
    }
    return plist;
}

std::shared_ptr<LayoutInfo> LayoutInfo::fromPropertyList(const PlistDictionary &plist)
{
    auto info = make();
    LayoutInfo &i = *info;
    auto intValue = [&](const char *key, int fallback) {
        const qint64 v = plist.integerValue(QString::fromLatin1(key), fallback);
        return v < -1000 || v > 1000 ? fallback : int(v);
    };
    auto realValue = [&](std::initializer_list<const char *> keys, double fallback) {
        for (const char *key : keys) {
            const Plist &v = plist.value(QString::fromLatin1(key));
            if (v.isNumber() && std::isfinite(v.toReal()))
                return v.toReal();
        }
        return fallback;
    };
    auto boolValue = [&](std::initializer_list<const char *> keys, bool fallback) {
        for (const char *key : keys) {
            const Plist &v = plist.value(QString::fromLatin1(key));
            if (v.isBoolean() || v.isInteger())
                return v.isBoolean() ? v.toBool() : v.toInteger() != 0;
        }
        return fallback;
    };
    i.m_layoutType = intValue("layoutType", i.m_layoutType);
    i.m_engine = plist.stringValue(u"layoutEngine", i.m_engine).left(32);
    i.m_orientation = intValue("hierarchicalOrientation", i.m_orientation);
    i.m_dotRankSep = realValue({"dotRankSep"}, i.m_dotRankSep);
    i.m_dotNodeSep = realValue({"dotNodeSep"}, i.m_dotNodeSep);
    i.m_neatoLineLength = realValue({"neatoLineLength"}, i.m_neatoLineLength);
    i.m_neatoSeparation = realValue({"neatoSeparation"}, i.m_neatoSeparation);
    i.m_neatoOverlap = boolValue({"neatoOverlap"}, i.m_neatoOverlap);
    i.m_circoMinDist = realValue({"circoMinDist"}, i.m_circoMinDist);
    i.m_twoPiRankSep = realValue({"twoPiRankSep", "twopiRankSep"}, i.m_twoPiRankSep);
    i.m_twoPiSeparation = realValue({"twoPiSeparation", "twopiSeparation"}, i.m_twoPiSeparation);
    i.m_twoPiOverlap = boolValue({"twoPiOverlap", "twopiOverlap"}, i.m_twoPiOverlap);
    i.m_autoLayout = intValue("autoLayout", i.m_autoLayout);
    i.m_layoutTarget = intValue("layoutTarget", i.m_layoutTarget);
    i.m_layoutAfterImport = boolValue({"layoutAfterImport"}, i.m_layoutAfterImport);
    i.m_autoStyle = boolValue({"autoStyle"}, i.m_autoStyle);
    const PlistArray &groups = plist.arrayValue(u"rankGroups");
    qsizetype members = 0;
    for (const Plist &entry : groups) {
        if (qsizetype(i.m_rankGroups.size()) >= MaxRankGroups)
            break;
        const qint64 rank = entry[u"Rank"].toInteger(1);
        if (rank < -2 || rank > 0)
            continue;
        RankGroup group{LayoutRankSetting(rank), {}};
        for (const Plist &id : entry[u"IDs"].toArray())
            if (id.isInteger() && id.toInteger() > 0 && id.toInteger() <= INT_MAX && ++members <= MaxRankMembers)
                group.uniqueIDs.push_back(int(id.toInteger()));
        if (!group.uniqueIDs.empty())
            i.m_rankGroups.push_back(std::move(group));
    }
    return info;
}
