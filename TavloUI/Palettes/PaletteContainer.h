#pragma once
// One palette column: palette groups stacked top to bottom, with its own identity and a compact
// (icons only) flag. The container group that holds the column gives it its place and its
// delegate, the palette model, which hears of the column's own edits (display modes, selection,
// collapse) and saves the layout.

#include "PaletteGroup.h"
#include "PaletteObservable.h"

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QString>
#include <QtCore/QUuid>

#include <memory>
#include <optional>

class PaletteContainer;

/// Where a container group lives (and, copied into every column, where a column lives).
enum class PaletteContainerGroupType { rightSidebar, leftSidebar, popover, window, ruler };

namespace PaletteContainerGroupTypes {
TAVLOUI_EXPORT QString rawValue(PaletteContainerGroupType type);
TAVLOUI_EXPORT std::optional<PaletteContainerGroupType> fromRawValue(const QString &raw);
} // namespace PaletteContainerGroupTypes

/// What a column tells about a change of its own groups.
class TAVLOUI_EXPORT PaletteChange
{
public:
    virtual ~PaletteChange();
    virtual void paletteChanged(PaletteContainer &container) = 0;
};

class TAVLOUI_EXPORT PaletteContainer : public PaletteObservable
{
public:
    /// A column of `groups`; `popover` is taken for the callers' sake and not kept.
    PaletteContainer(const PaletteGroupList &groups, bool popover);
    PaletteContainer(const PaletteGroupList &groups, const QString &autosaveName);
    static std::shared_ptr<PaletteContainer> make(const PaletteGroupList &groups)
    {
        return std::make_shared<PaletteContainer>(groups, false);
    }

    const QUuid &id() const { return m_id; }
    void setId(const QUuid &id) { store(m_id, id); }
    const PaletteGroupList &paletteGroups() const { return m_paletteGroups; }
    void setPaletteGroups(const PaletteGroupList &groups);
    std::shared_ptr<PaletteChange> delegate() const { return m_delegate.lock(); }
    /// Always notifies.
    void setDelegate(const std::weak_ptr<PaletteChange> &delegate);
    bool compact() const { return m_compact; }
    void setCompact(bool compact) { store(m_compact, compact); }
    PaletteContainerGroupType type() const { return m_type; }
    void setType(PaletteContainerGroupType type) { store(m_type, type); }
    const std::optional<QString> &autosaveName() const { return m_autosaveName; }
    void setAutosaveName(const std::optional<QString> &name) { store(m_autosaveName, name); }

    PaletteGroupList visiblePaletteGroups() const;
    PaletteGroupList hiddenPaletteGroups() const;
    /// Every group hidden (also for a column without groups).
    bool hidden() const;
    /// Exactly one group holding exactly one palette, of kind tool.
    bool isToolPalette() const;
    /// Exactly one group whose selected palette is the tool palette.
    bool holdsOnlyToolPalette() const;
    /// Some group, hidden or not, is not fixed-height.
    bool hasInfinitePalette() const;
    /// The index of the first group equal to `group`, or -1.
    qsizetype indexOf(const PaletteGroup &group) const;
    /// The first group with that id, or null.
    PaletteGroupPtr groupWithId(const QUuid &id) const;
    bool containsPalette(const Palette &palette) const;

    /// Gives `group` (by id) the column's highest priority, the others counting down in order.
    void prioritize(const PaletteGroup &group);
    /// Stores the mode, re-derives the holding group's fixed height, tells the delegate.
    void setPaletteDisplayMode(Palette &palette, DisplayMode mode);
    /// Appends the palettes to `group` when it is one of the column's ("unknown group" otherwise).
    void add(const PaletteList &palettes, const PaletteGroupPtr &group);
    /// Inserts at a tab index, moving palettes the group holds already; answers those that were new.
    PaletteList add(const PaletteList &palettes, const PaletteGroupPtr &group, qsizetype index);
    /// Inserts a group at 0...count.
    void insert(const PaletteGroupPtr &group, qsizetype index);
    /// Selects the palette's kind in `group`, expands it and tells the delegate.
    void select(const Palette &palette, const PaletteGroupPtr &group);
    /// After the caller stored `group`'s collapsed flag: an expanded group is raised to the
    /// highest priority; the delegate is told either way.
    void groupCollapseChanged(const PaletteGroup &group);
    /// Removes the whole group when `palettes` are all its palettes in order, else each palette.
    void remove(const PaletteList &palettes, const QUuid &groupId);
    void hide(const PaletteList &palettes, const QUuid &groupId) { setHidden(true, palettes, groupId); }
    void show(const PaletteList &palettes, const QUuid &groupId) { setHidden(false, palettes, groupId); }
    void removeGroupAt(qsizetype index);

    /// Equal ids and pairwise equal groups.
    bool operator==(const PaletteContainer &other) const;
    static bool similar(const PaletteContainer &lhs, const PaletteContainer &rhs);
    static bool shouldReload(const PaletteContainer &lhs, const PaletteContainer &rhs)
    {
        return lhs.m_paletteGroups.size() != rhs.m_paletteGroups.size();
    }

    /// "id", "groups", "compact".
    QByteArray toJson() const;
    /// Throws PaletteDecodeError; every group must read. The column comes back in the left
    /// sidebar, without autosave name and delegate, until a container group takes it.
    static std::shared_ptr<PaletteContainer> fromJson(const QJsonValue &value);

private:
    void setHidden(bool hidden, const PaletteList &palettes, const QUuid &groupId);
    void tellDelegate();

    QUuid m_id = QUuid::createUuid();
    PaletteGroupList m_paletteGroups;
    std::weak_ptr<PaletteChange> m_delegate;
    bool m_compact = false;
    PaletteContainerGroupType m_type = PaletteContainerGroupType::leftSidebar;
    std::optional<QString> m_autosaveName;
};

using PaletteContainerPtr = std::shared_ptr<PaletteContainer>;
using PaletteContainerList = QList<PaletteContainerPtr>;

TAVLOUI_EXPORT bool sameContainer(const PaletteContainerPtr &a, const PaletteContainerPtr &b);
TAVLOUI_EXPORT bool sameContainers(const PaletteContainerList &a, const PaletteContainerList &b);
