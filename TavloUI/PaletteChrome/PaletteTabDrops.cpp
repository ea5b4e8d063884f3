#include "PaletteTabDrops.h"

#include <TavloUI/Palettes/PaletteDropTarget.h>
#include <TavloUI/Palettes/PaletteGroup.h>
#include <TavloUI/Palettes/PaletteModel.h>

void PaletteTabDrops::insertTabs(PaletteModel &model, PaletteContainer &container, qsizetype cell, qsizetype tab,
                                 const PaletteDragData &drag)
{
    const PaletteGroupList &groups = container.paletteGroups();
    if (drag.palettes.isEmpty() || cell < 0 || cell >= groups.size())
        return;
    const PaletteGroupPtr target = groups.at(cell);
    const PalettePtr selected = target->selected();
    const bool keepSelection = selected && samePalette(drag.palettes.first(), selected);
    const PaletteList added = container.add(drag.palettes, target, std::max<qsizetype>(tab, 0));
    if (!added.isEmpty())
        model.remove(added, drag.group, drag.container);
    if (keepSelection)
        target->setSelectedType(drag.palettes.first()->type());
}

void PaletteTabDrops::appendTabs(PaletteModel &model, PaletteContainer &container, qsizetype cell,
                                 const PaletteDragData &drag)
{
    const PaletteGroupList &groups = container.paletteGroups();
    if (drag.palettes.isEmpty() || cell < 0 || cell >= groups.size())
        return;
    const PaletteGroupPtr target = groups.at(cell);
    container.add(drag.palettes, target);
    model.remove(drag);
    container.select(*drag.palettes.first(), target);
}

PaletteDropTarget *PaletteTabDrops::onCellTarget(const PaletteContainerPtr &container, qsizetype cell,
                                                 PaletteModel *model)
{
    auto *spacer = new PaletteDropTarget;
    spacer->setObjectName(QStringLiteral("paletteDropOnCell"));
    spacer->setIndicator(container->compact() ? PaletteDropTarget::Indicator::bottomBar
                                              : PaletteDropTarget::Indicator::outline);
    spacer->acceptsDrops = [container] { return !refusesTabDrops(*container); };
    spacer->onDrop = [container, cell, model](const PaletteDragData &drag) {
        if (model)
            appendTabs(*model, *container, cell, drag);
    };
    return spacer;
}

void PaletteTabDrops::insertGroupAfter(PaletteModel &model, PaletteContainer &container, qsizetype cell,
                                       const PaletteDragData &drag)
{
    if (drag.palettes.isEmpty())
        return;
    const qsizetype at = std::clamp<qsizetype>(cell + 1, 0, container.paletteGroups().size());
    container.insert(PaletteGroup::make(drag.palettes), at);
    model.remove(drag);
}

bool PaletteTabDrops::refusesTabDrops(const PaletteContainer &container)
{
    return container.isToolPalette();
}

QList<PaletteType> PaletteTabDrops::hiddenTypesAfterCell(const PaletteContainer &container, qsizetype cell)
{
    const PaletteGroupList &groups = container.paletteGroups();
    const PaletteGroupList hidden = container.hiddenPaletteGroups();
    if (cell < 0 || cell >= groups.size() || hidden.isEmpty() || groups.at(cell)->hidden())
        return {};
    qsizetype next = groups.size();
    for (qsizetype index = cell + 1; index < groups.size(); ++index)
        if (!groups.at(index)->hidden()) {
            next = index;
            break;
        }
    QList<PaletteType> types;
    for (qsizetype index = cell; index < next; ++index)
        if (groups.at(index)->hidden())
            for (const PalettePtr &palette : groups.at(index)->palettes())
                types.append(palette->type());
    return types;
}

PaletteDropTarget *PaletteTabDrops::interCellTarget(const PaletteContainerPtr &container, qsizetype cell,
                                                    PaletteModel *model)
{
    auto *strip = new PaletteDropTarget;
    strip->setObjectName(QStringLiteral("paletteDropInterCell"));
    strip->setIndicator(PaletteDropTarget::Indicator::fill);
    strip->acceptsDrops = [container] {
        return !(container->isToolPalette() && container->type() == PaletteContainerGroupType::window);
    };
    strip->onDrop = [container, cell, model](const PaletteDragData &drag) {
        if (model)
            insertGroupAfter(*model, *container, cell, drag);
    };
    // The strip stands where hidden groups would show: it pulses when one of them is asked for.
    PaletteDrops::pulseForHidden(strip, hiddenTypesAfterCell(*container, cell), model);
    return strip;
}
