/*
 * Shows the palettes of the model's ruler bar as one fixed-height row with a gear menu button at
 * its end. The model puts its ruler bar into the environment as the group, and build() reads it
 * back from there, watching each record on the way down so that a change at any of these levels
 * builds the row again.
 */
#include "PaletteRulerAccessory.h"

#include "PaletteConstants.h"
#include "PaletteContent.h"
#include "PaletteModel.h"
#include "PalettePopoverButton.h"

#include <TavloUI/PaletteChrome/PaletteLayouts.h>
#include <TavloUI/PaletteChrome/PaletteMinibar.h>

#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>

PaletteRulerAccessoryView::PaletteRulerAccessoryView(const PaletteEnvironment &environment, QWidget *parent)
    : PaletteRecordView(environment, parent)
{
    setObjectName(QStringLiteral("paletteRulerAccessory"));
    setFixedHeight(height);
    // Called from the constructor, this reaches the build() of this class, not an override in a
    // subclass.
    rebuildNow();
}

namespace {

// A palette's compact form in the row; a kind whose inspector is not there yet shows as a
// button that opens it in a popover below, so that the row stays one line high.
QWidget *compactView(const PalettePtr &palette, const PaletteContainerPtr &container, const PaletteEnvironment &env)
{
    if (PaletteContentRegistry::maker(palette->type()))
        return palette->contentView(env);
    // With no drag callback given, the button opens its popover on the mouse press, not on the
    // release.
    auto *button = new PalettePopoverButton(palette, container, env, Qt::BottomEdge);
    button->setTint(PaletteButtonTint::columnSelection);
    button->setProperty("paletteType", PaletteTypes::rawValue(palette->type()));
    return button;
}

} // namespace

void PaletteRulerAccessoryView::build()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(int(SpacingConstants::normal), 0, int(SpacingConstants::normal), 0);
    layout->setSpacing(int(SpacingConstants::normal));
    const PaletteEnvironment env = environment();
    PaletteContainerPtr container;
    PaletteGroupPtr group;
    if (env.group) {
        // Watched before the check for containers, so that a group that starts empty fills the row
        // once a container arrives. Only the first palette group of the first container is shown:
        // with containers A and B, B never appears.
        watch(*env.group);
        if (!env.group->containers().isEmpty()) {
            container = env.group->containers().first();
            watch(*container);
            if (!container->paletteGroups().isEmpty())
                group = container->paletteGroups().first();
        }
    }
    if (group) {
        watch(*group);
        // The palettes side by side, each followed by a divider; they narrow to their minimum
        // from the right when the row runs short.
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("paletteMinibar"));
        auto *rowLayout = new PaletteRulerLayout(row);
        rowLayout->setContentsMargins(0, 0, int(SpacingConstants::normal), 0);
        for (const PalettePtr &palette : group->palettes()) {
            // Hidden palettes are watched too, otherwise showing one again would not rebuild the
            // row.
            watch(*palette);
            if (palette->hidden())
                continue;
            LayoutSubview values;
            values.type = palette->type();
            values.displayMode = palette->userDisplayMode();
            rowLayout->addWidget(compactView(palette, container, env), values);
            auto *divider = new QFrame;
            divider->setFrameShape(QFrame::VLine);
            divider->setFixedHeight(height - 12);
            rowLayout->addWidget(divider, {});
        }
        layout->addWidget(row, 0, Qt::AlignVCenter);
    }
    // The stretch takes the spare width and keeps the gear button at the far end, also when there
    // is no group to show.
    layout->addStretch(1);
    layout->addWidget(new PaletteGearMenuButton(env.paletteModel), 0, Qt::AlignVCenter);
}

QWidget *PaletteModel::rulerAccessoryHostingView(TavloViewModelInterface *viewModel, const PaletteEnvironment &environment)
{
    // Without a ruler bar the caller still gets a widget, one that takes no room. Neither widget
    // returned here has a parent, so the caller has to take ownership.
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
