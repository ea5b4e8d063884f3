// fuzz-links: Qt6::Gui
// fuzz-sources: TavloUI/Palettes/PaletteJson.cpp TavloUI/Palettes/DisplayMode.cpp TavloUI/Palettes/PaletteType.cpp TavloUI/Palettes/PaletteConstants.cpp TavloUI/Palettes/Palette.cpp TavloUI/Palettes/PaletteGroup.cpp TavloUI/Palettes/PaletteContainer.cpp TavloUI/Palettes/PaletteContainerGroup.cpp TavloUI/Palettes/PaletteWindowData.cpp TavloUI/Palettes/PaletteDragData.cpp TavloUI/Palettes/ToolPaletteViewModel.cpp TavloUI/Controls/InkedPicture.cpp TavloUI/ViewModel/PaletteSizePreferences.cpp TavloUI/ViewModel/TavloViewModelTypes.cpp
// The readers of the stored palette layout: places ("Palettes"), floating window records
// ("Palettes-Windows"), palette drag payloads and the canvas tool palette. The first byte picks
// the reader. What reads must write back to a form that reads again as an equal record.

#include <TavloUI/Palettes/PaletteContainerGroup.h>
#include <TavloUI/Palettes/PaletteDragData.h>
#include <TavloUI/Palettes/PaletteJson.h>
#include <TavloUI/Palettes/PaletteWindowData.h>
#include <TavloUI/Palettes/ToolPaletteViewModel.h>

#include <QtCore/QLoggingCategory>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("vantatavlo.palettes=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 4) {
    case 0:
        if (const PaletteContainerGroupPtr group = PaletteContainerGroup::fromData(input)) {
            const PaletteContainerGroupPtr again = PaletteContainerGroup::fromData(group->toJson());
            if (!again || !(*again == *group))
                std::abort();
        }
        break;
    case 1:
        try {
            for (const QJsonValue &record : PaletteJson::asArray(PaletteJson::parse(input), "windows")) {
                try {
                    const PaletteWindowData read = PaletteWindowData::fromJson(record);
                    const PaletteWindowData again = PaletteWindowData::fromJson(PaletteJson::parse(read.toJson()));
                    if (!(*again.group == *read.group) || again.autosaveID != read.autosaveID)
                        std::abort();
                } catch (const PaletteDecodeError &) {
                }
            }
        } catch (const PaletteDecodeError &) {
        }
        break;
    case 2:
        if (const auto drag = PaletteDragData::fromJson(input))
            if (!PaletteDragData::fromJson(drag->toJson()))
                std::abort();
        break;
    case 3:
        try {
            const auto tools = ToolPaletteViewModel::fromJson(PaletteJson::parse(input));
            if (!(*ToolPaletteViewModel::fromJson(PaletteJson::parse(tools->toJson())) == *tools))
                std::abort();
        } catch (const PaletteDecodeError &) {
        }
        break;
    }
    return 0;
}
