#include "SmartPaletteButton.h"

#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContainer.h>

namespace {
PaletteContainerPtr popoverColumn(const PalettePtr &palette)
{
    return std::make_shared<PaletteContainer>(PaletteGroupList{PaletteGroup::make({palette})}, true);
}
} // namespace

SmartPaletteButton::SmartPaletteButton(PaletteType type, const PaletteEnvironment &environment, Qt::Edge edge,
                                       PaletteButtonTint tint, QWidget *parent)
    : SmartPaletteButton(Palette::make(type), environment, edge, tint, parent)
{
}

SmartPaletteButton::SmartPaletteButton(const PalettePtr &palette, const PaletteEnvironment &environment, Qt::Edge edge,
                                       PaletteButtonTint tint, QWidget *parent)
    : PalettePopoverButton(palette, popoverColumn(palette), environment, edge, {}, {}, parent)
{
    setObjectName(QStringLiteral("contextButton.") + PaletteTypes::rawValue(palette->type()));
    const int size = qRound(side());
    setFixedSize(size, size);
    setToolTip(PaletteTypes::title(palette->type()));
    setTint(tint);
}

double SmartPaletteButton::side() { return PaletteConstants::shared().colorWellSize() + 6; }
