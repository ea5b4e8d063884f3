#include "PaletteGroup.h"

#include "PaletteJson.h"
#include "RecordEquality.h"

PaletteGroup::PaletteGroup(const PaletteList &palettes)
{
    setPalettes(palettes);
}

PaletteGroup::PaletteGroup(const PaletteList &palettes, qint64 layoutPriority)
{
    setPalettes(palettes);
    setLayoutPriority(layoutPriority);
}

void PaletteGroup::setPalettes(const PaletteList &palettes)
{
    const bool changed = !samePalettes(m_palettes, palettes);
    m_palettes = palettes;
    keepSelection();
    if (changed)
        didChange();
}

void PaletteGroup::setSelectedType(PaletteType type)
{
    store(m_selectedType, type);
    deriveFixedHeight();
}

void PaletteGroup::keepSelection()
{
    if (m_palettes.isEmpty())
        return;
    for (const PalettePtr &palette : m_palettes)
        if (palette->type() == m_selectedType)
            return;
    setSelectedType(m_palettes.first()->type());
}

void PaletteGroup::deriveFixedHeight()
{
    setFixedHeight(!selected()->flexibleHeight());
}

void PaletteGroup::edited()
{
    keepSelection();
    didChange();
}

void PaletteGroup::appendPalettes(const PaletteList &palettes)
{
    m_palettes.append(palettes);
    edited();
}

void PaletteGroup::insertPalette(qsizetype index, const PalettePtr &palette)
{
    m_palettes.insert(std::clamp<qsizetype>(index, 0, m_palettes.size()), palette);
    edited();
}

void PaletteGroup::insertPalettes(qsizetype index, const PaletteList &palettes)
{
    index = std::clamp<qsizetype>(index, 0, m_palettes.size());
    for (qsizetype i = 0; i < palettes.size(); ++i)
        m_palettes.insert(index + i, palettes[i]);
    edited();
}

void PaletteGroup::removePaletteAt(qsizetype index)
{
    if (index < 0 || index >= m_palettes.size())
        return;
    m_palettes.removeAt(index);
    edited();
}

PalettePtr PaletteGroup::selected() const
{
    for (const PalettePtr &palette : m_palettes)
        if (palette->type() == m_selectedType)
            return palette;
    return Palette::make(PaletteType::none);
}

PaletteList PaletteGroup::visiblePalettes() const
{
    PaletteList list;
    for (const PalettePtr &palette : m_palettes)
        if (!palette->hidden())
            list.append(palette);
    return list;
}

PaletteList PaletteGroup::hiddenPalettes() const
{
    PaletteList list;
    for (const PalettePtr &palette : m_palettes)
        if (palette->hidden())
            list.append(palette);
    return list;
}

bool PaletteGroup::hidden() const
{
    return visiblePalettes().isEmpty();
}

qsizetype PaletteGroup::indexOf(const Palette &palette) const
{
    for (qsizetype i = 0; i < m_palettes.size(); ++i)
        if (*m_palettes[i] == palette)
            return i;
    return -1;
}

bool PaletteGroup::operator==(const PaletteGroup &other) const
{
    return m_id == other.m_id && m_selectedType == other.m_selectedType && samePalettes(m_palettes, other.m_palettes);
}

bool PaletteGroup::similar(const PaletteGroup &lhs, const PaletteGroup &rhs)
{
    if (lhs.m_palettes.size() != rhs.m_palettes.size())
        return false;
    for (qsizetype i = 0; i < lhs.m_palettes.size(); ++i) {
        const Palette &a = *lhs.m_palettes[i];
        const Palette &b = *rhs.m_palettes[i];
        if (a.type() != b.type() || a.stencilURL() != b.stencilURL() || a.hidden() != b.hidden())
            return false;
    }
    return true;
}

QByteArray PaletteGroup::toJson() const
{
    QList<QByteArray> palettes;
    for (const PalettePtr &palette : m_palettes)
        palettes.append(palette->toJson());
    return PaletteJson::object({{"id", PaletteJson::uuid(m_id)},
                                {"palettes", PaletteJson::array(palettes)},
                                {"selectedType", PaletteJson::string(PaletteTypes::rawValue(m_selectedType))},
                                {"fixedHeight", PaletteJson::boolean(m_fixedHeight)},
                                {"layoutPriority", PaletteJson::integer(m_layoutPriority)}});
}

PaletteGroupPtr PaletteGroup::fromJson(const QJsonValue &value)
{
    using namespace PaletteJson;
    const QJsonObject object = asObject(value, "palette group");
    auto group = make({});
    group->setId(requireUuid(object, "id"));
    PaletteList palettes;
    for (const QJsonValue &element : requireArray(object, "palettes")) {
        try {
            palettes.append(Palette::fromJson(element));
        } catch (const PaletteDecodeError &) {
            // A palette this version cannot read is left out; its group survives.
        }
    }
    group->setPalettes(palettes);
    const QJsonValue selected = object.value(QLatin1String("selectedType"));
    if (selected.isString())
        if (auto type = PaletteTypes::fromRawValue(selected.toString()))
            group->setSelectedType(*type);
    group->setFixedHeight(requireBool(object, "fixedHeight"));
    group->setLayoutPriority(requireInteger(object, "layoutPriority"));
    return group;
}

bool sameGroup(const PaletteGroupPtr &a, const PaletteGroupPtr &b)
{
    return sameRecord(a, b);
}

bool sameGroups(const PaletteGroupList &a, const PaletteGroupList &b)
{
    return sameRecords(a, b);
}

bool needsGroupSplit(const PaletteGroupList &groups)
{
    if (groups.size() < 2)
        return false;
    return std::any_of(groups.begin(), groups.end(), [](const PaletteGroupPtr &g) { return !g->fixedHeight(); });
}

bool isFixedGroupStack(const PaletteGroupList &groups)
{
    return std::all_of(groups.begin(), groups.end(), [](const PaletteGroupPtr &g) {
        return g->fixedHeight() && g->selected()->type() != PaletteType::tool;
    });
}

qint64 lowestLayoutPriority(const PaletteGroupList &groups)
{
    if (groups.isEmpty())
        return 0;
    qint64 lowest = groups.first()->layoutPriority();
    for (const PaletteGroupPtr &group : groups)
        lowest = std::min(lowest, group->layoutPriority());
    return lowest;
}

QList<PaletteGroupList> paletteGroupSections(const PaletteGroupList &groups)
{
    // Each flexible group starts a section; each run of fixed groups joins the flexible group
    // below it, and a run at the end joins the last section.
    QList<PaletteGroupList> sections;
    PaletteGroupList run;
    for (const PaletteGroupPtr &group : groups) {
        if (group->fixedHeight()) {
            run.append(group);
            continue;
        }
        sections.append(run + PaletteGroupList{group});
        run.clear();
    }
    if (!run.isEmpty() && !sections.isEmpty())
        sections.last().append(run);
    return sections;
}
