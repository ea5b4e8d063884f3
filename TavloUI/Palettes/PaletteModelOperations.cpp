// The operations that change a window's palette layout: each saves the layout, closes a
// floating window left without visible columns and tells the delegate, as its contract says.
#include "PaletteModel.h"

#include "PaletteStrings.h"

// Lists the docked places first, then the floating windows in record order, leaving out null
// groups. Most operations here walk this list and stop at the first group that matches. It is a
// separate list of shared pointers, so a window record can be removed during such a walk without
// upsetting the loop or destroying the group in hand.
QList<PaletteContainerGroupPtr> PaletteModel::containerGroups() const
{
    QList<PaletteContainerGroupPtr> groups;
    for (const PaletteContainerGroupPtr &group : {m_rightSidebar, m_leftSidebar, m_rulerBar})
        if (group)
            groups.append(group);
    // Window records come from the shared manager and not from this model, so a search also
    // reaches floating windows that this model did not create.
    for (const PaletteWindowData &record : PaletteWindowDataManager::shared().windows())
        if (record.group)
            groups.append(record.group);
    return groups;
}

PaletteContainerPtr PaletteModel::container(const QUuid &id) const
{
    for (const PaletteContainerGroupPtr &group : containerGroups())
        if (PaletteContainerPtr found = group->containerWithId(id))
            return found;
    return nullptr;
}

// The group must equal one that the model already holds. A null or unknown group ends at the log
// message, with nothing changed or saved.
void PaletteModel::addContainer(const PaletteContainerGroupPtr &group, const PaletteGroupPtr &paletteGroup)
{
    for (const PaletteContainerGroupPtr &each : containerGroups()) {
        if (group && *each == *group) {
            group->addContainer(paletteGroup);
            writeAppropriateStorage();
            tellDelegate();
            return;
        }
    }
    qCDebug(lcPalettes) << "problem adding palette group: unknown input palettecontainergroup";
}

// Offers the new column to each group in turn. A group answers true only when it made the
// insertion, which ends the search; if none does, nothing is saved and the delegate hears nothing.
void PaletteModel::addContainerLeft(const PaletteContainer &container, const PaletteGroupPtr &paletteGroup)
{
    for (const PaletteContainerGroupPtr &group : containerGroups()) {
        if (group->addContainerLeftOf(container, paletteGroup)) {
            writeAppropriateStorage();
            tellDelegate();
            return;
        }
    }
}

void PaletteModel::addContainerRight(const PaletteContainer &container, const PaletteGroupPtr &paletteGroup)
{
    for (const PaletteContainerGroupPtr &group : containerGroups()) {
        if (group->addContainerRightOf(container, paletteGroup)) {
            writeAppropriateStorage();
            tellDelegate();
            return;
        }
    }
}

void PaletteModel::remove(const PaletteDragData &drag)
{
    remove(drag.palettes, drag.group, drag.container);
}

void PaletteModel::remove(const PaletteList &palettes, const QUuid &paletteGroup, const QUuid &container)
{
    for (const PaletteContainerGroupPtr &group : containerGroups()) {
        if (group->remove(palettes, paletteGroup, container)) {
            writeAppropriateStorage();
            closeEmptyPaletteWindow(*group);
            tellDelegate();
            return;
        }
    }
    // Reached when no group removed anything, so there is nothing to save or announce.
    qCDebug(lcPalettes).noquote() << QStringLiteral("WARNING: attempt to remove %1 failed (this is ok if from smart palette)")
                                         .arg(describePalettes(palettes));
}

// The palettes stay in their column, only hidden. A floating window can still close here, because
// closeEmptyPaletteWindow looks at visible columns and not at whether columns exist.
void PaletteModel::hide(const PaletteList &palettes, const QUuid &paletteGroup, const QUuid &container)
{
    for (const PaletteContainerGroupPtr &group : containerGroups()) {
        if (PaletteContainerPtr column = group->containerWithId(container)) {
            column->hide(palettes, paletteGroup);
            writeAppropriateStorage();
            closeEmptyPaletteWindow(*group);
            tellDelegate();
            return;
        }
    }
}

void PaletteModel::selectInGroup(PaletteContainer &container, const PaletteGroupPtr &group, const Palette &palette)
{
    container.select(palette, group);
    // Without a group there is no id to remember the selection under, so only the container's own
    // selection changes.
    if (!group)
        return;
    // Works on a copy and passes it through the setter. Inserting replaces the group's earlier
    // entry, so each group remembers one selected kind.
    QHash<QUuid, QString> selectedTypes = m_groupSelectedPaletteType;
    selectedTypes.insert(group->id(), PaletteTypes::rawValue(palette.type()));
    setGroupSelectedPaletteType(selectedTypes);
    // Selecting a palette also opens its group. removeOne returns false for a group that is not
    // collapsed, and then the setter is not called.
    QList<QUuid> collapsed = m_groupsCollapsed;
    if (collapsed.removeOne(group->id()))
        setGroupsCollapsed(collapsed);
}

// Saves without telling the delegate. No window check is needed, since showing palettes cannot
// leave a window without visible columns.
void PaletteModel::show(const PaletteList &palettes, const QUuid &paletteGroup, const QUuid &container)
{
    for (const PaletteContainerGroupPtr &group : containerGroups()) {
        if (PaletteContainerPtr column = group->containerWithId(container)) {
            column->show(palettes, paletteGroup);
            writeAppropriateStorage();
            return;
        }
    }
}

// Takes the palettes out of their column and keeps them in a new window record marked closed, with
// an empty rectangle.
void PaletteModel::close(const PaletteList &palettes, const QUuid &paletteGroup, const QUuid &container)
{
    for (const PaletteContainerGroupPtr &group : containerGroups()) {
        if (PaletteContainerPtr column = group->containerWithId(container)) {
            // Straight to the column: a column left without groups stays in place.
            column->remove(palettes, paletteGroup);
            closeEmptyPaletteWindow(*group);
            tellDelegate();
        }
    }
    // The record is appended after the loop, so the search never meets it, and before saving, so
    // the removal and the new record are written together.
    auto windowGroup = PaletteContainerGroup::make({PaletteContainer::make({PaletteGroup::make(palettes)})},
                                                   PaletteContainerGroupType::window);
    PaletteWindowDataManager::shared().append(
        PaletteWindowData(QUuid::createUuid(), PaletteWindowState::closed, windowGroup, QRectF()));
    writeAppropriateStorage();
}

void PaletteModel::addToContainerGroup(const PaletteList &palettes, const QUuid &containerGroup, const QUuid &container)
{
    for (const PaletteContainerGroupPtr &group : containerGroups()) {
        if (group->id() != containerGroup)
            continue;
        // Both lists are checked because first() must not be called on an empty QList.
        if (group->containers().isEmpty() || group->containers().first()->paletteGroups().isEmpty())
            return;
        const QUuid first = group->containers().first()->paletteGroups().first()->id();
        const PaletteContainerPtr column = group->containerWithId(container);
        // The target is the first palette group of the first column, looked up inside the column
        // the caller named. If that column does not hold it, nothing is added.
        const PaletteGroupPtr target = column ? column->groupWithId(first) : nullptr;
        if (!target)
            return;
        column->add(palettes, target);
        writeAppropriateStorage();
        return;
    }
}

// Returns what the column reports as added. The result is empty when the column or group is not
// found, and in those cases nothing is saved.
PaletteList PaletteModel::add(const PaletteList &palettes, const QUuid &paletteGroup, const QUuid &container,
                              qsizetype index)
{
    for (const PaletteContainerGroupPtr &group : containerGroups()) {
        const PaletteContainerPtr column = group->containerWithId(container);
        if (!column)
            continue;
        const PaletteGroupPtr target = column->groupWithId(paletteGroup);
        if (!target)
            return {};
        const PaletteList added = column->add(palettes, target, index);
        writeAppropriateStorage();
        return added;
    }
    return {};
}

void PaletteModel::updateAutoCollapsePalettes(bool value)
{
    setAutoCollapsePalettes(value);
    writeAppropriateStorage();
    tellDelegate();
}

// Switches between full and medium; any display other than full becomes full. The canvas tool
// palette must exist, while expansionAction may be unset.
void PaletteModel::toolExpansionAction()
{
    ToolPaletteViewModel &tools = *m_canvasToolPalette;
    tools.setDisplay(tools.display() == DisplayMode::full ? DisplayMode::medium : DisplayMode::full);
    writeAppropriateStorage();
    if (expansionAction)
        expansionAction();
}

void PaletteModel::toolOrientationAction()
{
    ToolPaletteViewModel &tools = *m_canvasToolPalette;
    tools.setOrientation(tools.orientation() == ToolPaletteViewModel::Orientation::horizontal
                             ? ToolPaletteViewModel::Orientation::vertical
                             : ToolPaletteViewModel::Orientation::horizontal);
    writeAppropriateStorage();
    if (expansionAction)
        expansionAction();
}

// A tool palette on the canvas takes precedence: the answer is then false whatever the sidebar
// contains.
bool PaletteModel::toolPaletteInRightSidebar() const
{
    if (m_canvasToolPalette->onCanvas || !m_rightSidebar)
        return false;
    return m_rightSidebar->containsToolPalette();
}

QMarginsF PaletteModel::insets(int columnIndex, PaletteContainerGroupType)
{
    // The margins are left, top, right, bottom. Only the first column gets a left margin, because
    // each later one already has its neighbour's right margin: two columns are spaced 8, 8, 8 and
    // not 8, 16, 8.
    return QMarginsF(columnIndex == 0 ? 8 : 0, 8, 8, 8);
}

void PaletteModel::closeEmptyPaletteWindow(const PaletteContainerGroup &group)
{
    // Docked groups stop here, so a sidebar or ruler may become empty and still remain.
    if (group.type() != PaletteContainerGroupType::window || !group.visibleContainers().isEmpty())
        return;
    PaletteWindowDataManager &manager = PaletteWindowDataManager::shared();
    for (qsizetype i = 0; i < manager.windows().size(); ++i) {
        const PaletteContainerGroupPtr &recordGroup = manager.windows()[i].group;
        if (recordGroup && recordGroup->id() == group.id()) {
            // The id is copied first because recordGroup refers into the manager's list and must
            // not be used after removeAt. The presenter is called once the record is gone.
            const QUuid id = group.id();
            manager.removeAt(i);
            if (PaletteWindowPresenter *presenter = windowPresenter())
                presenter->closeWindowShowing(id);
            return;
        }
    }
}
