/*
 * Keeps one column's palette groups and carries out edits on them, reporting in two ways. Changes
 * to the list itself, through setPaletteGroups(), insert() and removeGroupAt(), call didChange()
 * for the column's observers, while a display mode, a selection or a collapse goes to the delegate
 * through tellDelegate(). Calls that name a group by id resolve it with groupWithId() and then
 * work on the object found. select() ends in groupCollapseChanged(), which ranks the groups
 * through prioritize() before the delegate hears of it.
 */
#include "PaletteContainer.h"

#include "PaletteJson.h"
#include "PaletteStrings.h"
#include "RecordEquality.h"

PaletteChange::~PaletteChange() = default;

namespace PaletteContainerGroupTypes {

namespace {
// Indexed by the enum's value, so the order must match PaletteContainerGroupType: popover has
// value 2 and reads names[2]. These words are also what a stored layout holds; changing one makes
// layouts saved with the old word fail to read.
const char *const names[] = {"rightSidebar", "leftSidebar", "popover", "window", "ruler"};
}

QString rawValue(PaletteContainerGroupType type)
{
    return QString::fromLatin1(names[static_cast<int>(type)]);
}

std::optional<PaletteContainerGroupType> fromRawValue(const QString &raw)
{
    return enumFromName<PaletteContainerGroupType>(names, raw);
}

} // namespace PaletteContainerGroupTypes

PaletteContainer::PaletteContainer(const PaletteGroupList &groups, bool /*popover*/) : m_paletteGroups(groups) {}

PaletteContainer::PaletteContainer(const PaletteGroupList &groups, const QString &autosaveName)
    : m_paletteGroups(groups), m_autosaveName(autosaveName)
{
}

void PaletteContainer::setPaletteGroups(const PaletteGroupList &groups)
{
    // Equal lists can still hold different objects, so the new pointers are kept even when there
    // is no change to announce.
    if (sameGroups(m_paletteGroups, groups)) {
        m_paletteGroups = groups;
        return;
    }
    m_paletteGroups = groups;
    didChange();
}

void PaletteContainer::setDelegate(const std::weak_ptr<PaletteChange> &delegate)
{
    m_delegate = delegate;
    didChange();
}

void PaletteContainer::tellDelegate()
{
    // The delegate is held weakly: if it is gone or was not set, the edit stands and nobody is
    // told. The locked pointer keeps it alive during the call.
    if (auto delegate = m_delegate.lock())
        delegate->paletteChanged(*this);
}

PaletteGroupList PaletteContainer::visiblePaletteGroups() const
{
    PaletteGroupList list;
    for (const PaletteGroupPtr &group : m_paletteGroups)
        if (!group->hidden())
            list.append(group);
    return list;
}

PaletteGroupList PaletteContainer::hiddenPaletteGroups() const
{
    PaletteGroupList list;
    for (const PaletteGroupPtr &group : m_paletteGroups)
        if (group->hidden())
            list.append(group);
    return list;
}

bool PaletteContainer::hidden() const
{
    // Filtering keeps the order, so the two lists match only when no group was left out. With one
    // of three groups hidden, one entry is compared with three and the answer is false.
    return sameGroups(hiddenPaletteGroups(), m_paletteGroups);
}

bool PaletteContainer::isToolPalette() const
{
    // The size tests come first, so first() is not reached on an empty list.
    return m_paletteGroups.size() == 1 && m_paletteGroups.first()->palettes().size() == 1
        && m_paletteGroups.first()->palettes().first()->type() == PaletteType::tool;
}

bool PaletteContainer::holdsOnlyToolPalette() const
{
    return m_paletteGroups.size() == 1 && m_paletteGroups.first()->selected()->type() == PaletteType::tool;
}

bool PaletteContainer::hasInfinitePalette() const
{
    return std::any_of(m_paletteGroups.begin(), m_paletteGroups.end(),
                       [](const PaletteGroupPtr &group) { return !group->fixedHeight(); });
}

qsizetype PaletteContainer::indexOf(const PaletteGroup &group) const
{
    for (qsizetype i = 0; i < m_paletteGroups.size(); ++i)
        if (*m_paletteGroups[i] == group)
            return i;
    return -1;
}

PaletteGroupPtr PaletteContainer::groupWithId(const QUuid &id) const
{
    for (const PaletteGroupPtr &group : m_paletteGroups)
        if (group->id() == id)
            return group;
    return nullptr;
}

bool PaletteContainer::containsPalette(const Palette &palette) const
{
    return std::any_of(m_paletteGroups.begin(), m_paletteGroups.end(),
                       [&](const PaletteGroupPtr &group) { return group->indexOf(palette) >= 0; });
}

void PaletteContainer::prioritize(const PaletteGroup &group)
{
    const qint64 n = m_paletteGroups.size();
    // Counts down from n for the groups that don't match. With groups A, B, C and B prioritized, n
    // is 3: A gets 2, B gets 3 and C gets 1. If no id matches, they get 2, 1 and 0.
    qint64 next = n;
    for (const PaletteGroupPtr &each : m_paletteGroups) {
        if (each->id() == group.id())
            each->setLayoutPriority(n);
        else
            each->setLayoutPriority(--next);
    }
}

void PaletteContainer::setPaletteDisplayMode(Palette &palette, DisplayMode mode)
{
    palette.setUserDisplayMode(mode);
    for (const PaletteGroupPtr &group : m_paletteGroups) {
        if (group->indexOf(palette) >= 0) {
            // The height follows the group's selected palette, which need not be the one whose
            // mode changed. The mode is stored first so that this reads the new state.
            group->setFixedHeight(!group->selected()->flexibleHeight());
            break;
        }
    }
    tellDelegate();
}

void PaletteContainer::add(const PaletteList &palettes, const PaletteGroupPtr &group)
{
    // The check accepts any group equal to a held one, but the palettes go to the object passed
    // in. Callers should therefore pass the column's own pointer, as groupWithId() returns it.
    if (!group || indexOf(*group) < 0) {
        qCDebug(lcPalettes) << "unknown group";
        return;
    }
    group->appendPalettes(palettes);
}

PaletteList PaletteContainer::add(const PaletteList &palettes, const PaletteGroupPtr &group, qsizetype index)
{
    if (!group || indexOf(*group) < 0) {
        qCDebug(lcPalettes) << "unknown group";
        return {};
    }
    if (index >= group->palettes().size()) {
        group->appendPalettes(palettes);
        return palettes;
    }
    index = std::max<qsizetype>(index, 0);
    // A copy to strike moved palettes from, so that the loop over `palettes` is not disturbed;
    // what is left at the end is new to the group.
    PaletteList remaining = palettes;
    qsizetype position = index;
    for (const PalettePtr &palette : palettes) {
        const qsizetype found = group->indexOf(*palette);
        if (found < 0)
            continue;
        group->removePaletteAt(found);
        // Taking out a palette ahead of the target shifts the target one to the left. Moving A to
        // index 2 in A, B, C, D leaves B, C, D with position 1, and the insert gives B, A, C, D: A
        // still lands before C.
        if (found < position)
            --position;
        group->insertPalette(position, palette);
        for (qsizetype i = 0; i < remaining.size(); ++i) {
            if (*remaining[i] == *palette) {
                remaining.removeAt(i);
                break;
            }
        }
    }
    // Each move takes one palette out and puts one in, so the group's size is unchanged and
    // `index` is still in range.
    group->insertPalettes(index, remaining);
    return remaining;
}

void PaletteContainer::insert(const PaletteGroupPtr &group, qsizetype index)
{
    m_paletteGroups.insert(std::clamp<qsizetype>(index, 0, m_paletteGroups.size()), group);
    didChange();
}

void PaletteContainer::removeGroupAt(qsizetype index)
{
    // An index out of range is ignored, including the -1 of a failed indexOf(), whose result
    // remove() passes on without a test.
    if (index < 0 || index >= m_paletteGroups.size())
        return;
    m_paletteGroups.removeAt(index);
    didChange();
}

void PaletteContainer::select(const Palette &palette, const PaletteGroupPtr &group)
{
    if (!group || indexOf(*group) < 0) {
        qCDebug(lcPalettes) << "select palette problem: cannot find group";
        return;
    }
    group->setSelectedType(palette.type());
    // Must precede groupCollapseChanged(), which reads the flag and raises only an expanded group.
    group->setCollapsed(false);
    groupCollapseChanged(*group);
}

void PaletteContainer::groupCollapseChanged(const PaletteGroup &group)
{
    if (!group.collapsed())
        prioritize(group);
    tellDelegate();
}

void PaletteContainer::remove(const PaletteList &palettes, const QUuid &groupId)
{
    const PaletteGroupPtr group = groupWithId(groupId);
    if (!group) {
        qCDebug(lcPalettes) << "remove palette problem: cannot find group with palette";
        return;
    }
    // Dropping the whole group can leave the column without groups;
    // PaletteContainerGroup::remove() looks for that and then drops the column too.
    if (samePalettes(group->palettes(), palettes)) {
        removeGroupAt(indexOf(*group));
        return;
    }
    for (const PalettePtr &palette : palettes) {
        // Looked up afresh on each pass, because the removal before it shifted the indexes. A
        // palette that is not found ends the loop, and those already removed stay removed.
        const qsizetype found = group->indexOf(*palette);
        if (found < 0) {
            qCDebug(lcPalettes) << "remove palette problem: cannot find group with palette";
            return;
        }
        group->removePaletteAt(found);
    }
}

void PaletteContainer::setHidden(bool hidden, const PaletteList &palettes, const QUuid &groupId)
{
    const PaletteGroupPtr group = groupWithId(groupId);
    if (!group) {
        qCDebug(lcPalettes) << "hide palette problem: cannot find group with palette";
        return;
    }
    for (const PalettePtr &palette : palettes) {
        const qsizetype found = group->indexOf(*palette);
        if (found < 0) {
            qCDebug(lcPalettes) << "hide palette problem: cannot find palette in group";
            return;
        }
        // The selected palette is compared as it was before its flag changed.
        const bool wasSelected = samePalette(group->selected(), palette);
        // Sets the flag on the group's own object, since the caller may have passed an equal copy.
        group->palettes()[found]->setHidden(hidden);
        if (hidden && wasSelected) {
            // Read after the flag is set, so the palette just hidden is not a candidate. If
            // nothing is visible any more, the selection stays where it was.
            const PaletteList visible = group->visiblePalettes();
            if (!visible.isEmpty())
                group->setSelectedType(visible.first()->type());
        }
    }
    // Showing brings just the first of the palettes to the front, and select() tells the delegate.
    // Hiding makes no delegate call here. The match is by id because the flag changed above may
    // count in a full comparison.
    if (!hidden && !palettes.isEmpty()) {
        for (const PalettePtr &palette : group->palettes()) {
            if (palette->id() == palettes.first()->id()) {
                select(*palette, group);
                break;
            }
        }
    }
}

bool PaletteContainer::operator==(const PaletteContainer &other) const
{
    // The compact flag, type, autosave name and delegate are left out, so columns that differ only
    // in those are equal.
    return m_id == other.m_id && sameGroups(m_paletteGroups, other.m_paletteGroups);
}

bool PaletteContainer::similar(const PaletteContainer &lhs, const PaletteContainer &rhs)
{
    if (lhs.m_paletteGroups.size() != rhs.m_paletteGroups.size())
        return false;
    for (qsizetype i = 0; i < lhs.m_paletteGroups.size(); ++i)
        if (!PaletteGroup::similar(*lhs.m_paletteGroups[i], *rhs.m_paletteGroups[i]))
            return false;
    return true;
}

QByteArray PaletteContainer::toJson() const
{
    QList<QByteArray> groups;
    for (const PaletteGroupPtr &group : m_paletteGroups)
        groups.append(group->toJson());
    // The type is not written here: the container group stores it once for its columns and hands
    // it back to them after reading.
    return PaletteJson::object({{"id", PaletteJson::uuid(m_id)},
                                {"groups", PaletteJson::array(groups)},
                                {"compact", PaletteJson::boolean(m_compact)}});
}

PaletteContainerPtr PaletteContainer::fromJson(const QJsonValue &value)
{
    using namespace PaletteJson;
    const QJsonObject object = asObject(value, "palette container");
    const QUuid id = requireUuid(object, "id");
    PaletteGroupList groups;
    for (const QJsonValue &element : requireArray(object, "groups"))
        groups.append(PaletteGroup::fromJson(element));
    const bool compact = requireBool(object, "compact");
    // Made only after every field has been read, so a decode error leaves no half-filled column.
    // The fresh id from construction is then replaced by the stored one, which keeps the column's
    // identity across a save.
    auto container = make(groups);
    container->m_id = id;
    container->m_compact = compact;
    return container;
}

bool sameContainer(const PaletteContainerPtr &a, const PaletteContainerPtr &b)
{
    return sameRecord(a, b);
}

bool sameContainers(const PaletteContainerList &a, const PaletteContainerList &b)
{
    return sameRecords(a, b);
}
