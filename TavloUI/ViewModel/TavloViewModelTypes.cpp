/*
 * Checks raw integers before they become enum values, and supplies tables that pair two of the
 * enums with names. A number outside the range gives an empty optional, so callers must test the
 * result: 3 yields a palette control size, 4 yields nothing.
 */
#include "TavloViewModelTypes.h"

#include <Vanta/VFEnumNameTable.h>

std::optional<ToolType> toolTypeFromRawValue(int raw)
{
    if (raw < 0 || raw > 15)
        return std::nullopt;
    return ToolType(raw);
}

std::optional<GraphicInspectorSource> graphicInspectorSourceFromRawValue(unsigned raw)
{
    // The parameter is unsigned, so one bound is enough: a negative int passed in converts to a
    // large value and is rejected.
    if (raw > 1)
        return std::nullopt;
    return GraphicInspectorSource(raw);
}

std::optional<VTPaletteControlSize> paletteControlSizeFromRawValue(int raw)
{
    if (raw < 0 || raw > 3)
        return std::nullopt;
    return VTPaletteControlSize(raw);
}

std::optional<VTEPSPreviewType> epsPreviewTypeFromRawValue(int raw)
{
    if (raw < 0 || raw > 3)
        return std::nullopt;
    return VTEPSPreviewType(raw);
}

const VFEnumNameTable &paletteControlSizeNames()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const VFEnumNameTable table = [] {
        VFEnumNameTable names {int(VTPaletteControlSize::Regular)};
        names.setName(QStringLiteral("mini"), int(VTPaletteControlSize::Mini));
        names.setName(QStringLiteral("small"), int(VTPaletteControlSize::Small));
        names.setName(QStringLiteral("regular"), int(VTPaletteControlSize::Regular));
        names.setName(QStringLiteral("large"), int(VTPaletteControlSize::Large));
        return names;
    }();
    return table;
}

const VFEnumNameTable &epsPreviewTypeNames()
{
    static const VFEnumNameTable table = [] {
        VFEnumNameTable names {int(VTEPSPreviewType::None)};
        names.setName(QStringLiteral("none"), int(VTEPSPreviewType::None));
        names.setName(QStringLiteral("DOS_TIFF"), int(VTEPSPreviewType::DOSTIFF));
        names.setName(QStringLiteral("DOS_WMF"), int(VTEPSPreviewType::DOSWMF));
        names.setName(QStringLiteral("EPSI"), int(VTEPSPreviewType::EPSI));
        return names;
    }();
    return table;
}
