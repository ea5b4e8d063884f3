#pragma once
// What outline tests ask of a diagram's tree, and of the window's Outline tab.

#include <VantaTavlo/Window/PaletteSidebars.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>

#include <TavloUI/Palettes/PaletteContainerGroup.h>
#include <TavloUI/Palettes/PaletteGroup.h>
#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/Sidebar/OutliningView.h>
#include <TavloUI/Sidebar/PaletteNSOutlineView.h>

#include <TavloShapes/Graphics/LineGraphic.h>

#include <QtTest/QTest>

namespace OutlineTestSupport {

/// The shapes that lines on the canvas lead from to `graphic`.
inline GraphicList parentsOf(const GraphicPtr &graphic)
{
    GraphicList parents;
    for (const GraphicPtr &g : graphic->connectedLinelikeGraphics())
        if (auto *line = dynamic_cast<LineGraphic *>(g.get()); line && line->model() && line->headGraphic() == graphic)
            parents.push_back(line->tailGraphic());
    return parents;
}

/// Picks the Outline tab in the window's sidebar group of Canvases, Layers and Outline, as a
/// person picks it; the tab, once the window holds it.
inline OutliningView *pickOutlineTab(TavloWindowController &controller)
{
    if (!controller.paletteSidebars())
        return nullptr;
    for (const PaletteContainerGroupPtr &group : controller.paletteSidebars()->paletteModel().containerGroups())
        for (const PaletteContainerPtr &container : group->containers())
            for (const PaletteGroupPtr &palettes : container->paletteGroups())
                for (const PalettePtr &palette : palettes->palettes())
                    if (palette->type() == PaletteType::outlining)
                        palettes->setSelectedType(PaletteType::outlining);
    return controller.window()->findChild<OutliningView *>();
}

/// A click on the row of the tree, where a person clicks to pick it.
inline void clickRow(PaletteNSOutlineView &tree, const QModelIndex &index)
{
    tree.scrollTo(index);
    const QRect rect = tree.visualRect(index);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(rect.right() - 4, rect.center().y()));
}

} // namespace OutlineTestSupport
