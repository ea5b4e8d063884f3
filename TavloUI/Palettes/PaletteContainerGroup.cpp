/*
 * Holds the columns of one place and keeps their delegate and type in step with its own. Edits
 * addressed by id find the column with containerWithId() and are passed on to it, and a column
 * that loses its last group through remove() is dropped. New columns go through insertContainer()
 * and edited(), which runs fixUp() before didChange(). Reading builds the columns first, refuses
 * repeated ids, and only then makes the group.
 */
#include "PaletteContainerGroup.h"

#include "PaletteJson.h"
#include "PaletteStrings.h"
#include "RecordEquality.h"

#include <QtCore/QSet>

PaletteContainerGroup::PaletteContainerGroup(const PaletteContainerList &containers, PaletteContainerGroupType type)
    : m_type(type)
{
    // Goes through the setter so that the columns take this place's type at once. No delegate is
    // set yet, so a delegate they had before is cleared until setDelegate() is called.
    setContainers(containers);
}

void PaletteContainerGroup::fixUp()
{
    for (const PaletteContainerPtr &container : m_containers) {
        // This notifies the column's observers each time, even when the delegate is the same, so
        // every fix-up reaches all columns.
        container->setDelegate(m_delegate);
        container->setType(m_type);
        if (m_type == PaletteContainerGroupType::window)
            container->setCompact(false);
    }
}

void PaletteContainerGroup::edited()
{
    // Runs before the notification, so observers find new columns already with their type and
    // delegate.
    fixUp();
    didChange();
}

void PaletteContainerGroup::setContainers(const PaletteContainerList &containers)
{
    // Compared before the assignment overwrites the old list. The fix-up below runs even for an
    // equal list, because equality ignores type and delegate and the objects may be new ones.
    const bool changed = !sameContainers(m_containers, containers);
    m_containers = containers;
    fixUp();
    if (changed)
        didChange();
}

void PaletteContainerGroup::setDelegate(const std::weak_ptr<PaletteChange> &delegate)
{
    // Kept as well as handed out, so that columns added later receive it through fixUp().
    m_delegate = delegate;
    for (const PaletteContainerPtr &container : m_containers)
        container->setDelegate(delegate);
    didChange();
}

PaletteContainerList PaletteContainerGroup::visibleContainers() const
{
    PaletteContainerList list;
    for (const PaletteContainerPtr &container : m_containers)
        if (!container->visiblePaletteGroups().isEmpty())
            list.append(container);
    return list;
}

PaletteContainerList PaletteContainerGroup::hiddenContainers() const
{
    PaletteContainerList list;
    // A column without groups counts as hidden and has no visible groups, so each column falls
    // into exactly one of the two lists.
    for (const PaletteContainerPtr &container : m_containers)
        if (container->hidden())
            list.append(container);
    return list;
}

bool PaletteContainerGroup::containsToolPalette() const
{
    return std::any_of(m_containers.begin(), m_containers.end(),
                       [](const PaletteContainerPtr &c) { return c->isToolPalette(); });
}

PaletteContainerPtr PaletteContainerGroup::containerWithId(const QUuid &id) const
{
    for (const PaletteContainerPtr &container : m_containers)
        if (container->id() == id)
            return container;
    return nullptr;
}

qsizetype PaletteContainerGroup::indexOf(const PaletteContainer &container) const
{
    for (qsizetype i = 0; i < m_containers.size(); ++i)
        if (*m_containers[i] == container)
            return i;
    return -1;
}

bool PaletteContainerGroup::isLastVisibleContainer(const PaletteContainer &container) const
{
    const PaletteContainerList visible = visibleContainers();
    // With fewer than two visible columns the answer is true for whatever column is asked about,
    // even a hidden one. With A and B visible and C hidden, it is true for B and false for A and
    // C.
    if (visible.size() < 2)
        return true;
    return *visible.last() == container;
}

bool PaletteContainerGroup::holdsOnlyToolPalette() const
{
    return !m_containers.isEmpty() && m_containers.first()->holdsOnlyToolPalette();
}

bool PaletteContainerGroup::remove(const PaletteList &palettes, const QUuid &paletteGroup, const QUuid &container)
{
    const PaletteContainerPtr column = containerWithId(container);
    if (!column)
        return false;
    column->remove(palettes, paletteGroup);
    // If groups are left, this object sends no notification of its own. The local pointer keeps
    // the column alive while it is taken out of the list.
    if (column->paletteGroups().isEmpty()) {
        m_containers.removeAt(indexOf(*column));
        edited();
    }
    return true;
}

bool PaletteContainerGroup::hide(const PaletteList &palettes, const QUuid &paletteGroup, const QUuid &container)
{
    const PaletteContainerPtr column = containerWithId(container);
    if (!column)
        return false;
    // A column whose groups are all hidden stays in the list, so show() can bring it back at the
    // same position.
    column->hide(palettes, paletteGroup);
    return true;
}

bool PaletteContainerGroup::show(const PaletteList &palettes, const QUuid &paletteGroup, const QUuid &container)
{
    const PaletteContainerPtr column = containerWithId(container);
    if (!column)
        return false;
    column->show(palettes, paletteGroup);
    return true;
}

bool PaletteContainerGroup::add(const PaletteList &palettes, const QUuid &paletteGroup, const QUuid &container)
{
    const PaletteContainerPtr column = containerWithId(container);
    // A missing column also gives a null group, so one test covers both. Unlike remove(), hide()
    // and show(), adding answers false when the palette group is unknown.
    const PaletteGroupPtr group = column ? column->groupWithId(paletteGroup) : nullptr;
    if (!group)
        return false;
    column->add(palettes, group);
    return true;
}

bool PaletteContainerGroup::add(const PaletteList &palettes, const QUuid &paletteGroup, const QUuid &container,
                                qsizetype index)
{
    const PaletteContainerPtr column = containerWithId(container);
    const PaletteGroupPtr group = column ? column->groupWithId(paletteGroup) : nullptr;
    if (!group)
        return false;
    column->add(palettes, group, index);
    return true;
}

bool PaletteContainerGroup::insertContainer(qsizetype index, const PaletteGroupPtr &group)
{
    // The index is not clamped, so it must lie in 0...count; the three callers pass a found index,
    // one past it, or the count. The new column starts with the default type and no delegate until
    // edited() supplies them.
    m_containers.insert(index, PaletteContainer::make({group}));
    edited();
    return true;
}

bool PaletteContainerGroup::addContainer(const PaletteGroupPtr &group)
{
    return insertContainer(m_containers.size(), group);
}

bool PaletteContainerGroup::addContainerLeftOf(const PaletteContainer &container, const PaletteGroupPtr &group)
{
    const qsizetype index = indexOf(container);
    return index >= 0 && insertContainer(index, group);
}

bool PaletteContainerGroup::addContainerRightOf(const PaletteContainer &container, const PaletteGroupPtr &group)
{
    const qsizetype index = indexOf(container);
    // With columns A and B, adding right of B inserts at 2 and gives A, B, new; adding left of B
    // inserts at 1 and gives A, new, B. For an unknown container the test stops before the insert
    // and nothing changes.
    return index >= 0 && insertContainer(index + 1, group);
}

void PaletteContainerGroup::addToolPalette()
{
    // Adds the column without looking for an existing tool palette; containsToolPalette() answers
    // that beforehand.
    addContainer(PaletteGroup::make({Palette::make(PaletteType::tool)}));
}

void PaletteContainerGroup::toggleCollapse(const PaletteContainer &container)
{
    const qsizetype index = indexOf(container);
    if (index < 0) {
        qCDebug(lcPalettes) << "problem collapsing palette group container";
        return;
    }
    const PaletteContainerPtr &column = m_containers[index];
    // The column notifies its own observers here, and didChange() below reaches those of the
    // group. A fix-up at this point would undo the flip for a window.
    column->setCompact(!column->compact());
    didChange();
}

bool PaletteContainerGroup::operator==(const PaletteContainerGroup &other) const
{
    return m_id == other.m_id && sameContainers(m_containers, other.m_containers);
}

bool PaletteContainerGroup::similar(const PaletteContainerGroup &lhs, const PaletteContainerGroup &rhs)
{
    // Ids play no part here, so separately created layouts can be similar. The equal sizes also
    // keep the index valid for both lists in the loop.
    if (lhs.m_type != rhs.m_type || lhs.m_containers.size() != rhs.m_containers.size())
        return false;
    for (qsizetype i = 0; i < lhs.m_containers.size(); ++i)
        if (!PaletteContainer::similar(*lhs.m_containers[i], *rhs.m_containers[i]))
            return false;
    return true;
}

bool PaletteContainerGroup::shouldReload(const PaletteContainerGroup &lhs, const PaletteContainerGroup &rhs)
{
    if (lhs.m_type != rhs.m_type || lhs.m_containers.size() != rhs.m_containers.size())
        return true;
    // Looks no deeper than the number of groups in each column: going from two groups to three
    // asks for a reload, while a change inside a group does not.
    for (qsizetype i = 0; i < lhs.m_containers.size(); ++i)
        if (PaletteContainer::shouldReload(*lhs.m_containers[i], *rhs.m_containers[i]))
            return true;
    return false;
}

QByteArray PaletteContainerGroup::toJson() const
{
    QList<QByteArray> containers;
    for (const PaletteContainerPtr &container : m_containers)
        containers.append(container->toJson());
    // The type is stored as a word rather than a number, so the saved form does not depend on the
    // enum's order.
    return PaletteJson::object({{"id", PaletteJson::uuid(m_id)},
                                {"type", PaletteJson::string(PaletteContainerGroupTypes::rawValue(m_type))},
                                {"containers", PaletteJson::array(containers)}});
}

PaletteContainerGroupPtr PaletteContainerGroup::fromJson(const QJsonValue &value)
{
    using namespace PaletteJson;
    const QJsonObject object = asObject(value, "palette container group");
    const QUuid id = requireUuid(object, "id");
    const auto type = PaletteContainerGroupTypes::fromRawValue(requireString(object, "type"));
    if (!type)
        throw PaletteDecodeError{QStringLiteral("\"type\" names no palette place")};
    PaletteContainerList containers;
    QSet<QUuid> containerIds;
    // Shared by all columns, so a group id repeated in a different column is refused too. Lookups
    // by id stop at the first match and would not reach the second holder.
    QSet<QUuid> groupIds;
    for (const QJsonValue &element : requireArray(object, "containers")) {
        PaletteContainerPtr container = PaletteContainer::fromJson(element);
        if (containerIds.contains(container->id()))
            throw PaletteDecodeError{QStringLiteral("two palette columns share one identifier")};
        containerIds.insert(container->id());
        for (const PaletteGroupPtr &group : container->paletteGroups()) {
            if (groupIds.contains(group->id()))
                throw PaletteDecodeError{QStringLiteral("two palette groups share one identifier")};
            groupIds.insert(group->id());
        }
        containers.append(container);
    }
    // Construction gives the columns their type, which they do not store themselves. The stored id
    // then replaces the generated one.
    auto group = make(containers, *type);
    group->m_id = id;
    return group;
}

PaletteContainerGroupPtr PaletteContainerGroup::fromData(const QByteArray &data, QString *problem)
{
    try {
        return fromJson(PaletteJson::parse(data));
    } catch (const PaletteDecodeError &error) {
        // Written only on failure, so a caller's string is untouched when the data reads.
        // Exceptions of other kinds pass through.
        if (problem)
            *problem = error.message;
        return nullptr;
    }
}

bool sameContainerGroup(const PaletteContainerGroupPtr &a, const PaletteContainerGroupPtr &b)
{
    return sameRecord(a, b);
}
