/*
 * Small helpers that canvas palettes build their rows with; they keep no state, and the widgets
 * and layouts they make belong to the parent passed in.
 */
#include "CanvasInspectorBinding.h"

#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace CanvasInspectorBinding {

TavloViewModel *windowViewModel(const PaletteEnvironment &environment)
{
    // The cast also gives null when the environment has no view model, so callers test one result.
    return dynamic_cast<TavloViewModel *>(environment.viewModel);
}

QLabel *label(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QGridLayout *paletteGrid(QWidget *palette)
{
    // This installs the grid as the palette's layout, so the palette must not have one yet.
    auto *grid = new QGridLayout(palette);
    const int padding = int(PaletteConstants::paletteContentPadding);
    grid->setContentsMargins(padding, int(SpacingConstants::normal), padding, int(SpacingConstants::normal));
    grid->setHorizontalSpacing(int(SpacingConstants::normal));
    grid->setVerticalSpacing(int(SpacingConstants::normal));
    grid->setColumnStretch(1, 1);
    return grid;
}

} // namespace CanvasInspectorBinding
