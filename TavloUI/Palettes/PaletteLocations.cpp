#include "PaletteLocations.h"

#include "PaletteContainerGroup.h"

namespace {

template<typename Accessor>
QList<PaletteType> typesOf(const PaletteContainerList &containers, Accessor palettesOf)
{
    QList<PaletteType> types;
    for (const PaletteContainerPtr &container : containers) {
        if (!container)
            continue;
        for (const PaletteGroupPtr &group : container->paletteGroups()) {
            if (!group)
                continue;
            for (const PalettePtr &palette : palettesOf(*group))
                if (palette)
                    types.append(palette->type());
        }
    }
    return types;
}

template<typename Test>
std::optional<PaletteLocation> firstIn(const PaletteContainerPtr &container, Test matches)
{
    for (const PaletteGroupPtr &group : container->paletteGroups()) {
        if (!group)
            continue;
        for (const PalettePtr &palette : group->palettes())
            if (palette && matches(*palette))
                return PaletteLocation {palette, group, container};
    }
    return std::nullopt;
}

} // namespace

namespace PaletteLocations {

QList<PaletteType> allPaletteTypes(const PaletteContainerList &containers)
{
    return typesOf(containers, [](const PaletteGroup &group) { return group.palettes(); });
}

QList<PaletteType> allVisiblePaletteTypes(const PaletteContainerList &containers)
{
    return typesOf(containers, [](const PaletteGroup &group) { return group.visiblePalettes(); });
}

std::optional<PaletteLocation> paletteLocation(const PaletteContainerList &containers, PaletteType type)
{
    for (const PaletteContainerPtr &container : containers) {
        if (!container)
            continue;
        if (auto found = firstIn(container, [type](const Palette &palette) { return palette.type() == type; }))
            return found;
    }
    return std::nullopt;
}

std::optional<PaletteLocation> paletteLocation(const PaletteContainerList &containers, const Palette &palette)
{
    const PaletteType type = palette.type();
    const QUrl &stencil = palette.stencilURL();
    const bool byFile = type == PaletteType::stencilURL && !stencil.isEmpty();
    for (const PaletteContainerPtr &container : containers) {
        if (!container)
            continue;
        std::optional<PaletteLocation> found;
        if (byFile)
            found = firstIn(container, [&](const Palette &candidate) {
                return candidate.type() == type && !candidate.stencilURL().isEmpty() && candidate.stencilURL() == stencil;
            });
        else
            found = firstIn(container, [type](const Palette &candidate) { return candidate.type() == type; });
        if (found)
            return found;
    }
    return std::nullopt;
}

std::optional<PaletteWindowLocation> paletteLocation(const QList<PaletteWindowData> &windows, const Palette &palette)
{
    for (const PaletteWindowData &record : windows) {
        if (!record.group)
            continue;
        if (auto found = paletteLocation(record.group->containers(), palette))
            return PaletteWindowLocation {*found, record};
    }
    return std::nullopt;
}

QList<PaletteType> visiblePaletteTypes(const QList<PaletteWindowData> &windows)
{
    QList<PaletteType> types;
    for (const PaletteWindowData &record : windows)
        if (!record.closed() && record.group)
            types += allVisiblePaletteTypes(record.group->containers());
    return types;
}

} // namespace PaletteLocations
