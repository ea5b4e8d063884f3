#include "PaletteRulerAccessory.h"

#include "PaletteModel.h"
#include "PalettePopoverButton.h"
#include "PaletteTabGroupView.h"

#include <QtWidgets/QHBoxLayout>

PaletteRulerAccessoryView::PaletteRulerAccessoryView(const PaletteEnvironment &environment, QWidget *parent)
    : PaletteRecordView(environment, parent)
{
    setObjectName(QStringLiteral("paletteRulerAccessory"));
    setFixedHeight(height);
    rebuildNow();
}

void PaletteRulerAccessoryView::build()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(2);
    const PaletteEnvironment env = environment();
    if (env.group) {
        watch(*env.group);
        for (const PaletteContainerPtr &container : env.group->containers()) {
            watch(*container);
            for (const PaletteGroupPtr &group : container->visiblePaletteGroups()) {
                watch(*group);
                for (const PalettePtr &palette : group->palettes()) {
                    watch(*palette);
                    if (palette->hidden())
                        continue;
                    layout->addWidget(new PalettePopoverButton(
                        palette, container, env, Qt::BottomEdge,
                        [container, group, palette] {
                            return encodedPaletteDragData(container->id(), group->id(), {palette});
                        },
                        [container, group, palette, env](const QPointF &point) {
                            if (env.paletteModel)
                                detachPalettesToWindow({palette}, *env.paletteModel, group->id(), container->id(),
                                                       point, env);
                        }));
                }
            }
        }
    }
    layout->addStretch(1);
}

QWidget *PaletteModel::rulerAccessoryHostingView(TavloViewModelInterface *viewModel, const PaletteEnvironment &environment)
{
    if (!m_rulerBar) {
        auto *empty = new QWidget;
        empty->setFixedSize(0, 0);
        return empty;
    }
    PaletteEnvironment env = environment.withGroup(m_rulerBar);
    env.viewModel = viewModel;
    env.paletteModel = this;
    return new PaletteRulerAccessoryView(env);
}
