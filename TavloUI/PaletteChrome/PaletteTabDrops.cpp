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
    return strip;
}
