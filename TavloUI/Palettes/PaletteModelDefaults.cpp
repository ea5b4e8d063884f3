// The built-in palette layouts.
#include "PaletteModel.h"

#include "PaletteJson.h"

namespace {

using T = PaletteType;

// Holds the workspace shared by the functions below. It lives inside a function so that it is
// built on first use, and it stays an empty optional until setDefaultWorkspace fills it.
std::optional<QVariantMap> &workspaceStore()
{
    static std::optional<QVariantMap> workspace;
    return workspace;
}

// Keeps the kinds in the order given. The priority is 1 unless the caller ranks its groups itself.
PaletteGroupPtr group(std::initializer_list<T> kinds, qint64 priority = 1)
{
    PaletteList palettes;
    for (T kind : kinds)
        palettes.append(Palette::make(kind));
    return PaletteGroup::make(palettes, priority);
}

PaletteContainerPtr column(const PaletteGroupList &groups, bool compact = false)
{
    auto container = PaletteContainer::make(groups);
    container->setCompact(compact);
    return container;
}

// The workspace's layout for one sidebar, with a new identity; none when it has none that reads.
PaletteContainerGroupPtr fromWorkspace(const char *key)
{
    const std::optional<QVariantMap> &workspace = workspaceStore();
    if (!workspace)
        return nullptr;
    const QVariant data = workspace->value(QString::fromLatin1(key));
    // A missing key gives an invalid QVariant, which fails this test just like a value of the
    // wrong type. Either way the caller falls back to its built-in layout.
    if (data.typeId() != QMetaType::QByteArray)
        return nullptr;
    PaletteContainerGroupPtr decoded = PaletteContainerGroup::fromData(data.toByteArray());
    if (decoded)
        decoded->resetID();
    return decoded;
}

} // namespace

// Passing an empty optional brings the built-in sidebars back. Groups already built do not change,
// and registerDefaults reads the workspace while it runs, so set it before that call.
void PaletteModel::setDefaultWorkspace(const std::optional<QVariantMap> &workspace)
{
    workspaceStore() = workspace;
}

// Returns a reference to the stored optional itself, so a caller that keeps it sees later changes.
const std::optional<QVariantMap> &PaletteModel::defaultWorkspace()
{
    return workspaceStore();
}

PaletteContainerGroupPtr PaletteModel::rightSidebarDefault()
{
    // A workspace layout that reads replaces the built-in one as a whole; the two are not merged.
    if (auto workspace = fromWorkspace(PalettesRightSidebarKey))
        return workspace;
    auto first = column({group({T::styles, T::canvasImage}), group({T::geometry, T::shape, T::line, T::metadata}),
                         group({T::color, T::fill, T::stroke, T::shadow, T::image}), group({T::font, T::label}),
                         group({T::position, T::unit, T::grid, T::canvasMetadata})},
                        true);
    auto second = column({group({T::align}), group({T::action}), group({T::layout}), group({T::grid}),
                          group({T::metadata, T::documentData})},
                         true);
    return PaletteContainerGroup::make({first, second}, PaletteContainerGroupType::rightSidebar);
}

PaletteContainerGroupPtr PaletteModel::leftSidebarDefault()
{
    if (auto workspace = fromWorkspace(PalettesLeftSidebarKey))
        return workspace;
    // Built directly because column() has no way to pass the identifier string. This column is
    // also not marked compact.
    auto first = std::make_shared<PaletteContainer>(
        PaletteGroupList{group({T::canvas, T::layers, T::outlining}), group({T::stencils}, 2)},
        QStringLiteral("com.vantaworks.vantatavlo.leftsidebar.default"));
    auto second = column({group({T::tool})});
    return PaletteContainerGroup::make({first, second}, PaletteContainerGroupType::leftSidebar);
}

// Unlike the two sidebar defaults, this one does not look at the workspace.
PaletteContainerGroupPtr PaletteModel::minibarDefault()
{
    PaletteList palettes;
    // The flag tells whether the palette starts hidden: align and line are visible, the other six
    // are present but hidden.
    const std::pair<T, bool> kinds[] = {{T::align, false},    {T::line, false}, {T::geometry, true}, {T::shape, true},
                                        {T::font, true},      {T::position, true}, {T::fill, true},  {T::stroke, true}};
    for (const auto &[kind, hidden] : kinds)
        palettes.append(std::make_shared<Palette>(kind, DisplayMode::ruler, hidden));
    return PaletteContainerGroup::make({column({PaletteGroup::make(palettes)})}, PaletteContainerGroupType::ruler);
}

// Ranks its groups explicitly, falling from 4 to 1 in the first column and from 5 to 1 in the
// second, and leaves both columns non-compact. The workspace is not consulted.
PaletteContainerGroupPtr PaletteModel::rightSidebarOldDefault()
{
    auto first = column({group({T::geometry, T::shape, T::line}, 4),
                         group({T::styles, T::color, T::fill, T::stroke, T::shadow, T::image}, 3),
                         group({T::font, T::label}, 2), group({T::position}, 1)});
    auto second = column({group({T::align, T::autoresizing}, 5), group({T::action}, 4), group({T::layout}, 3),
                          group({T::grid}, 2), group({T::metadata, T::references}, 1)});
    return PaletteContainerGroup::make({first, second}, PaletteContainerGroupType::rightSidebar);
}

// Both groups share priority 2, so neither outranks the other. The window type matters:
// closeEmptyPaletteWindow ignores groups of other types.
PaletteContainerGroupPtr PaletteModel::leftSidebarWindowDefault()
{
    return PaletteContainerGroup::make({column({group({T::canvas, T::layers, T::outlining}, 2), group({T::stencils}, 2)})},
                                       PaletteContainerGroupType::window);
}

// Puts everything in a single column of five groups, with priorities falling from 5 at the top to
// 1 at the bottom.
PaletteContainerGroupPtr PaletteModel::rightSidebarWindowDefault()
{
    return PaletteContainerGroup::make(
        {column({group({T::action, T::geometry, T::margins, T::unit, T::grid}, 5),
                 group({T::shape, T::fill, T::image, T::stroke, T::color}, 4),
                 group({T::canvasSize, T::font, T::position}, 3), group({T::line, T::align}, 2),
                 group({T::layout, T::metadata, T::documentData}, 1)})},
        PaletteContainerGroupType::window);
}

PaletteContainerGroupPtr PaletteModel::toolWindowDefault()
{
    return PaletteContainerGroup::make({column({group({T::tool})})}, PaletteContainerGroupType::window);
}
