#include "GridPalette.h"

#include "GridViewModel.h"

#include <TavloUI/Inspectors/CanvasInspectorBinding.h>
#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/PaletteCheckBox.h>
#include <TavloUI/PaletteControls/TextFieldWithSteppers.h>
#include <TavloUI/PaletteControls/UnitTextField.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Scale/VTScale.h>

#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

using namespace CanvasInspectorBinding;

GridPalette::GridPalette(const PaletteEnvironment &environment, DisplayMode displayMode, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("gridPalette"));
    TavloViewModel *window = windowViewModel(environment);
    if (!window)
        return;
    m_viewModel = window->gridViewModel.get();
    m_viewModel->updatePalette();
    QGridLayout *grid = paletteGrid(this);
    GridViewModel &model = *m_viewModel;

    auto *snap = new PaletteCheckBox(tr("Snap to grid"), inspectorBinding(m_viewModel, model.snapsToGrid), this);
    snap->setObjectName(QStringLiteral("gridSnap"));
    snap->setToolTip(tr("Align objects to the grid when they are moved or resized"));
    auto *show = new PaletteCheckBox(tr("Show grid lines"), inspectorBinding(m_viewModel, model.showsGridLines), this);
    show->setObjectName(QStringLiteral("gridShow"));
    show->setToolTip(tr("Display the grid on the canvas"));
    grid->addWidget(snap, 0, 0, 1, 2);
    grid->addWidget(show, 0, 2, 1, 2);

    UnitFieldOptions options;
    options.includeSteppers = true;
    VTModel *current = window->currentModel();
    options.currentScale = current ? current->displayScale() : nullptr;
    options.usePartialDecrements = true;
    auto *spacing = NewUnitValuesTextField::forLengths(options, inspectorBinding(m_viewModel, model.majorGridSpacing), std::nullopt, tr("mixed"), this);
    spacing->setObjectName(QStringLiteral("gridSpacing"));
    spacing->setToolTip(tr("The distance between each primary grid line"));
    spacing->setMaximumWidth(100);
    NumberFieldSettings stepSettings;
    stepSettings.multipleValuesPlaceholder = tr("mixed");
    stepSettings.allowNegative = false;
    stepSettings.allowZero = false;
    stepSettings.maximumTextFieldWidth = 51;
    auto *steps = ValuesTextFieldWithSteppers::forIntegerValues(
        inspectorBinding(m_viewModel, model.minorGridSteps).map<MultipleValues<qint64>>(
            [](const MultipleValues<int> &values) {
                if (values.isOne())
                    return MultipleValues<qint64>::one(*values.singleValue());
                return values.isMultiple() ? MultipleValues<qint64>::multiple() : MultipleValues<qint64>::none();
            },
            [](const MultipleValues<qint64> &values) -> std::optional<MultipleValues<int>> {
                if (!values.isOne() || *values.singleValue() < 1 || *values.singleValue() > 1000)
                    return std::nullopt;
                return MultipleValues<int>::one(int(*values.singleValue()));
            }),
        stepSettings, this);
    steps->setObjectName(QStringLiteral("gridSteps"));
    steps->setToolTip(tr("The number of grid subdivisions for each primary grid line (1 means no subdivisions)"));
    grid->addWidget(label(tr("Spacing:"), this), 1, 0);
    grid->addWidget(spacing, 1, 1);
    grid->addWidget(label(tr("Steps:"), this), 1, 2);
    grid->addWidget(steps, 1, 3);
    m_minorSpacing = new QLabel(this);
    m_minorSpacing->setObjectName(QStringLiteral("gridMinorSpacing"));
    m_minorSpacing->setForegroundRole(QPalette::PlaceholderText);
    grid->addWidget(m_minorSpacing, 2, 3);

    if (displayMode == DisplayMode::full) {
        auto *divider = new QFrame(this);
        divider->setFrameShape(QFrame::HLine);
        grid->addWidget(divider, 3, 0, 1, 4);
        std::weak_ptr<GridViewModel> weak = m_viewModel;
        ControlBinding<MultipleValues<GridViewDisplay>> display(
            [weak] {
                const std::shared_ptr<GridViewModel> vm = weak.lock();
                const GridViewDisplay shown = vm ? vm->gridViewDisplay() : GridViewDisplay::mixed;
                return shown == GridViewDisplay::mixed ? MultipleValues<GridViewDisplay>::multiple()
                                                       : MultipleValues<GridViewDisplay>::one(shown);
            },
            [weak](const MultipleValues<GridViewDisplay> &value) {
                if (const std::shared_ptr<GridViewModel> vm = weak.lock(); vm && value.isOne()) {
                    vm->setGridViewDisplay(*value.singleValue());
                    vm->updatePalette();
                }
            },
            [weak](auto observer) {
                const std::shared_ptr<GridViewModel> vm = weak.lock();
                return vm ? vm->showsMajor.observe([weak, observer](const MultipleValues<bool> &) {
                    if (const std::shared_ptr<GridViewModel> live = weak.lock())
                        observer(MultipleValues<GridViewDisplay>::one(live->gridViewDisplay()));
                })
                          : NotificationToken();
            });
        using Picker = MultipleValuesPickerExtended<GridViewDisplay>;
        auto *lines = new Picker({Picker::Item::main(tr("Major"), GridViewDisplay::major),
                                  Picker::Item::main(tr("Minor"), GridViewDisplay::minor),
                                  Picker::Item::main(tr("Both"), GridViewDisplay::both)},
                                 display, {}, this);
        lines->setObjectName(QStringLiteral("gridLines"));
        grid->addWidget(label(tr("Lines:"), this), 4, 0);
        grid->addWidget(lines, 4, 1);
        auto *front = new PaletteCheckBox(tr("Grid in front"), inspectorBinding(m_viewModel, model.gridInFront), this);
        front->setObjectName(QStringLiteral("gridInFront"));
        front->setToolTip(tr("Display the grid in front of the canvas content instead of behind it"));
        auto *print = new PaletteCheckBox(tr("Print grid"), inspectorBinding(m_viewModel, model.printsGrid), this);
        print->setObjectName(QStringLiteral("gridPrint"));
        print->setToolTip(tr("Include the grid when printing and exporting"));
        grid->addWidget(front, 5, 0, 1, 2);
        grid->addWidget(print, 5, 2, 1, 2);
        ControlBinding<MultipleValues<bool>> custom(
            [weak] {
                const std::shared_ptr<GridViewModel> vm = weak.lock();
                return vm ? vm->customMinorGridColor() : MultipleValues<bool>::none();
            },
            [weak](const MultipleValues<bool> &value) {
                if (const std::shared_ptr<GridViewModel> vm = weak.lock()) {
                    vm->setCustomMinorGridColor(value);
                    vm->updatePalette();
                }
            },
            [weak](auto observer) {
                const std::shared_ptr<GridViewModel> vm = weak.lock();
                return vm ? vm->minorGridColor.observe([weak, observer](const MultipleValues<QColor> &) {
                    if (const std::shared_ptr<GridViewModel> live = weak.lock())
                        observer(live->customMinorGridColor());
                })
                          : NotificationToken();
            });
        auto *customMinor = new PaletteCheckBox(tr("Custom minor color:"), custom, this);
        customMinor->setObjectName(QStringLiteral("gridCustomMinorColor"));
        grid->addWidget(customMinor, 6, 0, 1, 4);
    }
    m_tokens.push_back(model.minorGridSpacing.observe([this](const MultipleValues<double> &) { refresh(); }));
    m_tokens.push_back(model.observeDisabled([this](bool disabled) { setDisabled(disabled); }));
    setDisabled(model.disabled());
    refresh();
}

void GridPalette::refresh()
{
    if (!m_viewModel || !m_minorSpacing)
        return;
    const MultipleValues<double> &minor = m_viewModel->minorGridSpacing.currentValue();
    TavloViewModel *window = m_viewModel->viewModel();
    VTModel *current = window ? window->currentModel() : nullptr;
    if (minor.isOne() && current)
        m_minorSpacing->setText(current->displayScale()->unitStringForValue(*minor.singleValue(), false));
    else
        m_minorSpacing->clear();
}

void GridPalette::registerContent()
{
    PaletteContentRegistry::registerMaker(PaletteType::grid, [](const Palette &palette, const PaletteEnvironment &environment) -> QWidget * {
        return new GridPalette(environment, palette.userDisplayMode());
    });
}
