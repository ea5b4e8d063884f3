#include "ColorPickerGallery.h"

#include "GallerySheet.h"

#include <TavloUI/ColorPicker/ColorPicker.h>
#include <TavloUI/ColorPicker/ColorPickerViewState.h>
#include <TavloUI/ColorPicker/ColorSwatchesPopover.h>
#include <TavloUI/ColorPicker/ColorWell.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

namespace {

using Colors = MultipleValues<VTColor>;

ControlBinding<Colors> sample(InspectedState state)
{
    switch (state) {
    case InspectedState::One:
        return ControlBinding<Colors>::constant(Colors::one(VTColor::srgb(1, 0.2, 0, 0.8)));
    case InspectedState::Mixed:
        return ControlBinding<Colors>::constant(
            Colors::multiple(Colors::Set{VTColor::cmyk(0.7, 0.1, 0, 0.1), VTColor::redColor()}));
    case InspectedState::None:
        break;
    }
    return ControlBinding<Colors>::constant(Colors::none());
}

bool renderSheet(const QDir &folder, bool dark)
{
    QApplication::setPalette(dark ? PaletteColors::darkPalette() : PaletteColors::lightPalette());
    const QString name = QStringLiteral("color-picker-%1").arg(QLatin1String(dark ? "dark" : "light"));
    GallerySheet sheet(name);
    sheet.addRow(QStringLiteral("colour well"), [](InspectedState state) { return new ColorWell(sample(state), nullptr, true); });
    sheet.addRow(QStringLiteral("stretching well"),
                 [](InspectedState state) { return new ColorWell(sample(state), nullptr, false); });
    sheet.addWideRow(QStringLiteral("swatches popover"),
                     new ColorSwatchesPopoverContent(ControlBinding<std::optional<VTColor>>::constant(VTColor::redColor()),
                                                     {}, StyleType::Fill, nullptr));
    for (const ColorFormat tab : ColorFormats::allCases) {
        ColorPickerViewState(std::nullopt, QString()).setSelectedTab(tab);
        sheet.addRow(QStringLiteral("picker: %1").arg(ColorFormats::rawValue(tab)), [](InspectedState state) {
            return new ColorPicker(sample(state), false, {}, {}, nullptr);
        });
    }
    return sheet.save(folder, name);
}

} // namespace

bool renderColorPickerSheets(const QDir &folder)
{
    // The pickers remember their tab: keep that out of the user's settings.
    QTemporaryDir settings;
    VFPreference::setStorageFile(settings.filePath(QStringLiteral("gallery.ini")));
    bool ok = true;
    for (const bool dark : {false, true})
        ok = renderSheet(folder, dark) && ok;
    VFPreference::setStorageFile(QString());
    return ok;
}
