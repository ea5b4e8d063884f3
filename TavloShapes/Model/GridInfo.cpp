#include "GridInfo.h"

#include <TavloShapes/UndoStrings.h>

#include <cmath>

namespace {

QString actionName()
{
    return UndoStrings::tr("Change Grid");
}

#define VT_GRID_SETTER(Setter, Type, field, key, adjust)                                                      \
    void GridInfo::Setter(Type input)                                                                         \
    {                                                                                                         \
        auto value = adjust(input);                                                                           \
        changeSetting<GridInfo>(field, value, key, [](GridInfo &s, const auto &v) { s.Setter(v); }, actionName()); \
    }

template<typename T>
T same(T value)
{
    return value;
}

int clampSteps(int steps)
{
    return std::clamp(steps, 1, GridInfo::MaximumMinorSteps);
}

PlistArray colorPlist(const QColor &color)
{
    return {color.redF(), color.greenF(), color.blueF(), color.alphaF()};
}

QColor colorFromPlist(const Plist &value, const QColor &fallback)
{
    const PlistArray &c = value.toArray();
    if (c.size() != 4)
        return fallback;
    double parts[4];
    for (int i = 0; i < 4; ++i) {
        if (!c[i].isNumber() || !std::isfinite(c[i].toReal()))
            return fallback;
        parts[i] = std::clamp(c[i].toReal(), 0.0, 1.0);
    }
    return QColor::fromRgbF(float(parts[0]), float(parts[1]), float(parts[2]), float(parts[3]));
}

} // namespace

GridInfo::GridInfo()
    : m_majorColor(defaultMajorGridColor())
    , m_minorColor(defaultGridColor())
{
}

QColor GridInfo::defaultMajorGridColor()
{
    return QColor::fromRgbF(0.0f, 0.0f, 1.0f, 0.25f);
}

QColor GridInfo::defaultGridColor()
{
    return QColor::fromRgbF(0.0f, 0.0f, 1.0f, 0.1f);
}

VT_GRID_SETTER(setMajorGridColor, const QColor &, m_majorColor, "majorGridColor", same<QColor>)
VT_GRID_SETTER(setGridColor, const QColor &, m_minorColor, "gridColor", same<QColor>)
VT_GRID_SETTER(setMinorGridSteps, int, m_minorSteps, "minorGridSteps", clampSteps)
VT_GRID_SETTER(setSnapsToGrid, bool, m_snaps, "snapsToGrid", same<bool>)
VT_GRID_SETTER(setShowsGrid, bool, m_shows, "showsGrid", same<bool>)
VT_GRID_SETTER(setDrawMajorGrid, bool, m_drawMajor, "drawMajorGrid", same<bool>)
VT_GRID_SETTER(setGridInFront, bool, m_inFront, "gridInFront", same<bool>)
VT_GRID_SETTER(setPrintsGrid, bool, m_prints, "printsGrid", same<bool>)

#undef VT_GRID_SETTER

void GridInfo::setMajorGridSpacing(double points)
{
    if (!std::isfinite(points) || points < MinimumSpacing)
        return;
    changeSetting<GridInfo>(m_majorSpacing, points, "majorGridSpacing",
                            [](GridInfo &s, double v) { s.setMajorGridSpacing(v); }, actionName());
}

QPointF GridInfo::nearestGridPoint(const QPointF &point, const QPointF &origin) const
{
    const double step = minorGridSpacing();
    auto snap = [step](double v, double o) { return o + std::round((v - o) / step) * step; };
    return QPointF(snap(point.x(), origin.x()), snap(point.y(), origin.y()));
}

PlistDictionary GridInfo::propertyListRepresentation() const
{
    return {
        {QStringLiteral("MajorGridColor"), colorPlist(m_majorColor)},
        {QStringLiteral("GridColor"), colorPlist(m_minorColor)},
        {QStringLiteral("GridSpacing"), m_majorSpacing},
        {QStringLiteral("MinorGridSteps"), m_minorSteps},
        {QStringLiteral("SnapsToGrid"), m_snaps},
        {QStringLiteral("ShowsGrid"), m_shows},
        {QStringLiteral("DrawMajorGrid"), m_drawMajor},
        {QStringLiteral("GridInFront"), m_inFront},
        {QStringLiteral("PrintsGrid"), m_prints},
    };
}

std::shared_ptr<GridInfo> GridInfo::fromPropertyList(const PlistDictionary &plist, int)
{
    auto grid = make();
    GridInfo &g = *grid;
    g.m_majorColor = colorFromPlist(plist.value(u"MajorGridColor"), g.m_majorColor);
    g.m_minorColor = colorFromPlist(plist.value(u"GridColor"), g.m_minorColor);
    const double spacing = plist.realValue(u"GridSpacing", g.m_majorSpacing);
    if (std::isfinite(spacing) && spacing >= MinimumSpacing && spacing <= 1.0e6)
        g.m_majorSpacing = spacing;
    g.m_minorSteps = int(std::clamp<qint64>(plist.integerValue(u"MinorGridSteps", g.m_minorSteps), 1, MaximumMinorSteps));
    g.m_snaps = plist.boolValue(u"SnapsToGrid", g.m_snaps);
    g.m_shows = plist.boolValue(u"ShowsGrid", g.m_shows);
    g.m_drawMajor = plist.boolValue(u"DrawMajorGrid", g.m_drawMajor);
    g.m_inFront = plist.boolValue(u"GridInFront", g.m_inFront);
    g.m_prints = plist.boolValue(u"PrintsGrid", g.m_prints);
    return grid;
}
