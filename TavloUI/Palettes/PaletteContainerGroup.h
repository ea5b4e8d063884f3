#pragma once
// Everything one place of a window's palette layout shows: the columns of a sidebar, of the
// ruler bar, of a floating palette window or of a popover. Whenever its columns change, every
// column is given the group's place and delegate (and a floating window's columns are never
// compact). The group never saves and never reports: the palette model's operations do.

#include "PaletteContainer.h"
#include "PaletteObservable.h"

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QUuid>

#include <memory>

class TAVLOUI_EXPORT PaletteContainerGroup : public PaletteObservable
{
public:
    PaletteContainerGroup(const PaletteContainerList &containers, PaletteContainerGroupType type);
    static std::shared_ptr<PaletteContainerGroup> make(const PaletteContainerList &containers,
                                                       PaletteContainerGroupType type)
    {
        return std::make_shared<PaletteContainerGroup>(containers, type);
    }

    const QUuid &id() const { return m_id; }
    void setId(const QUuid &id) { store(m_id, id); }
    void resetID() { setId(QUuid::createUuid()); }
    PaletteContainerGroupType type() const { return m_type; }
    const PaletteContainerList &containers() const { return m_containers; }
    /// Notifies only when the list differs; the fix-up runs either way.
    void setContainers(const PaletteContainerList &containers);
    std::shared_ptr<PaletteChange> delegate() const { return m_delegate.lock(); }
    /// Stores the delegate and hands it to every column.
    void setDelegate(const std::weak_ptr<PaletteChange> &delegate);

    PaletteContainerList visibleContainers() const;
    PaletteContainerList hiddenContainers() const;
    bool containsToolPalette() const;
    /// The first column with that id, or null.
    PaletteContainerPtr containerWithId(const QUuid &id) const;
    /// The index of the first column equal to `container`, or -1.
    qsizetype indexOf(const PaletteContainer &container) const;
    /// Fewer than two visible columns, or `container` is the last visible one.
    bool isLastVisibleContainer(const PaletteContainer &container) const;
    /// The first column holds only the tool palette.
    bool holdsOnlyToolPalette() const;

    // Addressed by ids; true means the group holds the column, not that palettes were found.
    bool remove(const PaletteList &palettes, const QUuid &paletteGroup, const QUuid &container);
    bool hide(const PaletteList &palettes, const QUuid &paletteGroup, const QUuid &container);
    bool show(const PaletteList &palettes, const QUuid &paletteGroup, const QUuid &container);
    bool add(const PaletteList &palettes, const QUuid &paletteGroup, const QUuid &container);
    bool add(const PaletteList &palettes, const QUuid &paletteGroup, const QUuid &container, qsizetype index);

    /// New columns holding exactly `group`.
    bool addContainer(const PaletteGroupPtr &group);
    bool addContainerLeftOf(const PaletteContainer &container, const PaletteGroupPtr &group);
    bool addContainerRightOf(const PaletteContainer &container, const PaletteGroupPtr &group);
    void addToolPalette();
    /// Flips the column's compact flag (without the fix-up).
    void toggleCollapse(const PaletteContainer &container);

    /// Equal ids and pairwise equal columns; place and delegate do not count.
    bool operator==(const PaletteContainerGroup &other) const;
    static bool similar(const PaletteContainerGroup &lhs, const PaletteContainerGroup &rhs);
    static bool shouldReload(const PaletteContainerGroup &lhs, const PaletteContainerGroup &rhs);

    /// "id", "type", "containers".
    QByteArray toJson() const;
    /// Throws PaletteDecodeError; no partly read group results. Two columns, or two groups of one
    /// place, that share an identifier are refused: operations address them by identifier.
    static std::shared_ptr<PaletteContainerGroup> fromJson(const QJsonValue &value);
    /// The same from stored data; null (with the reason in `problem`) when it does not read.
    static std::shared_ptr<PaletteContainerGroup> fromData(const QByteArray &data, QString *problem = nullptr);

private:
    void fixUp();
    void edited();
    bool insertContainer(qsizetype index, const PaletteGroupPtr &group);

    QUuid m_id = QUuid::createUuid();
    PaletteContainerGroupType m_type;
    PaletteContainerList m_containers;
    std::weak_ptr<PaletteChange> m_delegate;
};

using PaletteContainerGroupPtr = std::shared_ptr<PaletteContainerGroup>;

TAVLOUI_EXPORT bool sameContainerGroup(const PaletteContainerGroupPtr &a, const PaletteContainerGroupPtr &b);
