// vantatavlo-palette-gallery [FOLDER]: renders the UI framework's controls with fixture values
// to PNG files in FOLDER ("gallery" when none is given), one sheet per control family and
// appearance, the palette controls also per control size: palette-controls-<size>-<light|dark>.png,
// palette-chrome-*, canvases-palette-*, color-picker-*, selection-view-*, small-controls-*,
// image-filter-controls-* and graphic-theme-picker-*. It prints the path of each sheet it writes.

#include "CanvasPaletteGallery.h"
#include "ColorPickerGallery.h"
#include "ControlFamilyGallery.h"
#include "GallerySheet.h"
#include "PaletteChromeGallery.h"
#include "SidebarGallery.h"
#include "ThemePickerGallery.h"

#include <TavloUI/PaletteControls/KeyboardPopover.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/PaletteButtons.h>
#include <TavloUI/PaletteControls/PaletteCheckBox.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/PaletteControls/PaletteControlStyle.h>
#include <TavloUI/PaletteControls/PaletteFocusView.h>
#include <TavloUI/PaletteControls/PaletteLabel.h>
#include <TavloUI/PaletteControls/PaletteLayouts.h>
#include <TavloUI/PaletteControls/PalettePickers.h>
#include <TavloUI/PaletteControls/PaletteSlider.h>
#include <TavloUI/PaletteControls/PaletteTextEditors.h>
#include <TavloUI/PaletteControls/RotationControls.h>
#include <TavloUI/PaletteControls/TextFieldWithSteppers.h>
#include <TavloUI/PaletteControls/UnitTextField.h>

#include <TavloShapes/Scale/VTScale.h>

#include <QtCore/QDir>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyleFactory>

#include <cstdio>

namespace {

template<typename T>
MultipleValues<T> inspected(InspectedState state, const T &one, const typename MultipleValues<T>::Set &mixed)
{
    switch (state) {
    case InspectedState::One:
        return MultipleValues<T>::one(one);
    case InspectedState::Mixed:
        return MultipleValues<T>::multiple(mixed);
    case InspectedState::None:
        break;
    }
    return MultipleValues<T>::none();
}

template<typename T>
ControlBinding<MultipleValues<T>> fixture(InspectedState state, const T &one, const typename MultipleValues<T>::Set &mixed)
{
    return ControlBinding<MultipleValues<T>>::constant(inspected(state, one, mixed));
}

const QString mixedText = QStringLiteral("mixed");

std::shared_ptr<VTScale> inchScale()
{
    static const auto scale = [] {
        auto s = VTScale::create();
        s->setDisplay(1, DistanceUnit::DecimalInches, 1, DistanceUnit::DecimalInches);
        return s;
    }();
    return scale;
}

void addFieldRows(GallerySheet &sheet)
{
    sheet.addRow(QStringLiteral("Number field"), [](InspectedState s) {
        NumberFieldSettings settings;
        settings.multipleValuesPlaceholder = mixedText;
        auto formatter = std::make_shared<NumberFormatter>();
        formatter->setMaximumFractionDigits(2);
        settings.formatter = formatter;
        return ValuesTextFieldWithSteppers::forValues(fixture<double>(s, 12.5, {1, 2}), settings);
    });
    sheet.addRow(QStringLiteral("Number field with reset"), [](InspectedState s) {
        NumberFieldSettings settings;
        settings.multipleValuesPlaceholder = mixedText;
        settings.reset = [] {};
        return ValuesTextFieldWithSteppers::forValues(fixture<double>(s, 3, {1, 2}), settings);
    });
    sheet.addRow(QStringLiteral("Angle field"), [](InspectedState s) {
        return ValuesTextFieldWithSteppers::forAngle(fixture<double>(s, 45, {0, 90}), true);
    });
    const auto unitField = [](std::shared_ptr<VTScale> scale, bool pages, double one) {
        return [scale, pages, one](InspectedState s) -> QWidget * {
            UnitFieldOptions options;
            options.includeSteppers = true;
            options.currentScale = scale;
            options.allowZero = true;
            options.usePages = pages;
            return NewUnitValuesTextField::forLengths(options, fixture<double>(s, one, {1, 3}), std::nullopt, mixedText);
        };
    };
    sheet.addRow(QStringLiteral("Unit length field"), unitField(inchScale(), false, 108));
    sheet.addRow(QStringLiteral("Page count field"), unitField(inchScale(), true, 2));
    sheet.addRow(QStringLiteral("Field without scale"), unitField(nullptr, false, 10));
}

void addChoiceRows(GallerySheet &sheet)
{
    using Picker = MultipleValuesPickerExtended<int>;
    sheet.addRow(QStringLiteral("Pop-up picker"), [](InspectedState s) {
        return new Picker({Picker::Item::main(QStringLiteral("Straight"), 0), Picker::Item::main(QStringLiteral("Curved"), 1),
                           Picker::Item::main(QStringLiteral("Orthogonal"), 2)},
                          fixture<int>(s, 1, {0, 2}));
    });
    sheet.addRow(QStringLiteral("Check box"), [](InspectedState s) {
        return new PaletteCheckBox(QStringLiteral("Wrap text"), fixture<bool>(s, true, {true, false}));
    });
    sheet.addRow(QStringLiteral("Radio picker"), [](InspectedState s) {
        using Radio = RadioPicker<int>;
        return new Radio({{QStringLiteral("Left"), {}, {}, MultipleValues<int>::one(0), true, {}},
                          {QStringLiteral("Centre"), {}, {}, MultipleValues<int>::one(1), true, {}},
                          {QStringLiteral("Right"), {}, {}, MultipleValues<int>::one(2), false, {}}},
                         fixture<int>(s, 1, {0, 1}));
    });
    sheet.addRow(QStringLiteral("Segmented control"), [](InspectedState s) {
        using Segmented = MultiValueSegmentedControl<int>;
        return new Segmented(fixture<int>(s, 1, {1, 2}), {},
                             {{QStringLiteral("Top"), {}, 0, {}}, {QStringLiteral("Middle"), {}, 1, {}},
                              {QStringLiteral("Bottom"), {}, 2, {}}});
    });
    sheet.addRow(QStringLiteral("Link toggle"), [](InspectedState s) {
        return new PaletteToggle(QStringLiteral("link"), fixture<bool>(s, true, {true, false}));
    });
    sheet.addRow(QStringLiteral("Slider row"), [](InspectedState s) {
        auto formatter = std::make_shared<NumberFormatter>();
        formatter->setMaximumFractionDigits(2);
        return new SliderWithValuesTextField({QStringLiteral("Opacity")}, fixture<double>(s, 0.75, {0.2, 0.4}), 0.5,
                                             {0, 1}, formatter, 0.01, std::nullopt,
                                             s == InspectedState::Mixed ? mixedText : QString());
    });
    sheet.addRow(QStringLiteral("Unit slider row"), [](InspectedState s) {
        return new SliderWithUnitValuesTextField({}, fixture<double>(s, 4, {1, 8}), 0, {0, 20}, std::nullopt, mixedText);
    });
    sheet.addRow(QStringLiteral("Rotation"), [](InspectedState s) {
        return new RotationControls(fixture<double>(s, 30, {0, 90}));
    });
    sheet.addRow(QStringLiteral("Link editor"), [](InspectedState s) {
        auto *editor = new URLAcceptingTextEditor(
            fixture<QString>(s, QStringLiteral("https://example.org/docs"), {QStringLiteral("a"), QStringLiteral("b")}));
        editor->setFixedHeight(44);
        return editor;
    });
}

void addWideRows(GallerySheet &sheet)
{
    auto *capsule = new TahoePicker<int>(ControlBinding<int>::constant(1),
                                         {{QStringLiteral("Fill"), 0}, {QStringLiteral("Stroke"), 1},
                                          {QStringLiteral("Shadow"), 2}, {QStringLiteral("Text"), 3}});
    capsule->setMinimumWidth(280);
    sheet.addWideRow(QStringLiteral("Capsule picker"), capsule);
    sheet.addWideRow(QStringLiteral("Toggle group"),
                     new ToggleButtonGroup({{ControlBinding<bool>::constant(true), QStringLiteral("B")},
                                            {ControlBinding<bool>::constant(false), QStringLiteral("I")},
                                            {ControlBinding<bool>::constant(true), QStringLiteral("U")}}));
    // Three labels of different lengths, each given the cell of the longest.
    auto *equal = new QWidget;
    auto *equalRow = new EqualWidthHStack(equal);
    for (const char *title : {"Fill", "Stroke", "Shadow and Glow"}) {
        auto *cell = new QLabel(QString::fromLatin1(title), equal);
        cell->setAlignment(Qt::AlignCenter);
        cell->setFrameShape(QFrame::StyledPanel);
        equalRow->addWidget(cell);
    }
    sheet.addWideRow(QStringLiteral("Equal-width row"), equal);
    auto *labels = new QWidget;
    auto *labelRow = new QHBoxLayout(labels);
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->addWidget(new PaletteLabel(QStringLiteral("Enabled label"), std::nullopt, labels));
    auto *disabled = new PaletteLabel(QStringLiteral("Disabled label"), std::nullopt, labels);
    disabled->setEnabled(false);
    labelRow->addWidget(disabled);
    labelRow->addStretch(1);
    sheet.addWideRow(QStringLiteral("Labels"), labels);
    sheet.addWideRow(QStringLiteral("Help button"), new HelpButton([] {}));
    auto *tap = new MaxSizeButton([] {}, {}, new QLabel(QStringLiteral("Double-click to open")));
    tap->setFixedHeight(36);
    sheet.addWideRow(QStringLiteral("Tap area"), tap);
    auto *bar = new BottomToolbar;
    bar->addLeftItem(new QLabel(QStringLiteral("+  \u2212")));
    bar->addRightItem(new QLabel(QStringLiteral("\u2699")));
    bar->setMinimumWidth(280);
    sheet.addWideRow(QStringLiteral("Bottom bar"), bar);
    auto *keypad = new KeyboardPopover(ControlBinding<QString>::constant(QStringLiteral("1.5 in")), {});
    keypad->showKeypad();
    sheet.addWideRow(QStringLiteral("Keypad"), keypad);
}

const char *sizeName(PaletteControlStyle::Size size)
{
    switch (size) {
    case PaletteControlStyle::Size::Mini:
        return "mini";
    case PaletteControlStyle::Size::Small:
        return "small";
    case PaletteControlStyle::Size::Regular:
        return "regular";
    case PaletteControlStyle::Size::Large:
        return "large";
    case PaletteControlStyle::Size::ExtraLarge:
        break;
    }
    return "extra-large";
}

bool renderSheet(const QDir &folder, PaletteControlStyle::Size size, bool dark)
{
    PaletteControlStyle::currentSize().set(size);
    QApplication::setPalette(dark ? PaletteColors::darkPalette() : PaletteColors::lightPalette());
    const QString name = QStringLiteral("palette-controls-%1-%2").arg(QLatin1String(sizeName(size)),
                                                                       QLatin1String(dark ? "dark" : "light"));
    GallerySheet sheet(name);
    addFieldRows(sheet);
    addChoiceRows(sheet);
    addWideRows(sheet);
    return sheet.save(folder, name);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery");
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "could not make the folder %s\n", qPrintable(out));
        return 1;
    }
    const QDir folder(out);
    bool ok = true;
    for (const auto size : {PaletteControlStyle::Size::Mini, PaletteControlStyle::Size::Small,
                            PaletteControlStyle::Size::Regular, PaletteControlStyle::Size::Large}) {
        for (const bool dark : {false, true})
            ok = renderSheet(folder, size, dark) && ok;
    }
    ok = renderChromeSheets(folder) && ok;
    ok = renderCanvasPaletteSheets(folder) && ok;
    ok = renderSidebarRowSheets(folder) && ok;
    ok = renderLayersPaletteSheets(folder) && ok;
    ok = renderColorPickerSheets(folder) && ok;
    ok = renderSelectionViewSheets(folder) && ok;
    ok = renderSmallControlSheets(folder) && ok;
    ok = renderScaleControlSheets(folder) && ok;
    ok = renderImageFilterControlSheets(folder) && ok;
    ok = renderGraphicThemePickerSheets(folder) && ok;
    return ok ? 0 : 1;
}
