#include "GridPalette.h"

#include "GridViewModel.h"

#include <TavloUI/ColorPicker/ColorEnvironment.h>
#include <TavloUI/ColorPicker/ColorWell.h>
#include <TavloUI/Inspectors/CanvasLengthFields.h>
#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/PaletteCheckBox.h>
#include <TavloUI/PaletteControls/TextFieldWithSteppers.h>
#include <TavloUI/PaletteControls/UnitTextField.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/GridInfo.h>

#include <QtCore/QTimer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The grid keeps its colours as QColors; the wells show and pick VTColors.
MultipleValues<VTColor> wellColors(const MultipleValues<QColor> &colors)
{
    if (colors.isOne())
        if (const std::optional<VTColor> color = VTColor::fromQColor(*colors.singleValue()))
            return MultipleValues<VTColor>::one(*color);
    return colors.isMultiple() ? MultipleValues<VTColor>::multiple() : MultipleValues<VTColor>::none();
}

std::optional<MultipleValues<QColor>> gridColors(const MultipleValues<VTColor> &picked)
{
    if (!picked.isOne())
        return std::nullopt;
    return MultipleValues<QColor>::one(picked.singleValue()->toQColor());
}

// The minor lines' well: while only the major lines show, it shows the colour the minor lines
// would come back in and takes no pick.
ColorWell::ColorBinding minorWellColor(const std::shared_ptr<GridViewModel> &viewModel)
{
    return inspectorBinding<MultipleValues<VTColor>, GridViewModel>(
        viewModel,
        [](GridViewModel &vm) {
            const MultipleValues<QColor> &minor = vm.minorGridColor.currentValue();
            if (vm.gridViewDisplay() != GridViewDisplay::major)
                return wellColors(minor);
            const QColor shown = minor.isOne() ? GridViewModel::withAlpha(*minor.singleValue(), GridViewModel::defaultMinorGridAlpha())
                                               : QColor(Qt::white);
            return wellColors(MultipleValues<QColor>::one(shown));
        },
        [](GridViewModel &vm, const MultipleValues<VTColor> &picked) {
            if (vm.gridViewDisplay() == GridViewDisplay::major)
                return;
            if (const std::optional<MultipleValues<QColor>> colors = gridColors(picked))
                vm.minorGridColor.setWrappedValue(*colors);
        });
}

} // namespace

GridPalette::GridPalette(const PaletteEnvironment &environment, DisplayMode displayMode, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("gridPalette"));
    TavloViewModel *window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    if (!window)
        return;
    m_window = window;
    m_viewModel = window->gridViewModel.get();
    m_viewModel->updatePalette();
    QGridLayout *grid = InspectorRows::paletteGrid(this);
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
    options.usePartialDecrements = true;
    auto *spacing = NewUnitValuesTextField::forLengths(options, inspectorBinding(m_viewModel, model.majorGridSpacing), std::nullopt, tr("mixed"), this);
    spacing->setObjectName(QStringLiteral("gridSpacing"));
    spacing->setToolTip(tr("The distance between each primary grid line"));
    spacing->setMaximumWidth(100);
    m_lengths = std::make_unique<CanvasLengthFields>(m_viewModel);
    m_lengths->add(spacing);
    m_steps = new QWidget(this);
    auto *stepsLayout = new QVBoxLayout(m_steps);
    stepsLayout->setContentsMargins(0, 0, 0, 0);
    buildStepsField();
    auto *majorColor = new ColorWell(
        inspectorBinding(m_viewModel, model.majorGridColor).map<MultipleValues<VTColor>>(wellColors, gridColors), window, false, this);
    majorColor->setObjectName(QStringLiteral("gridMajorColor"));
    majorColor->setToolTip(tr("The color to use for grid lines"));
    majorColor->setMaximumWidth(54);
    m_resetMajorColor = new QToolButton(this);
    m_resetMajorColor->setObjectName(QStringLiteral("gridResetMajorColor"));
    m_resetMajorColor->setAutoRaise(true);
    m_resetMajorColor->setIcon(InspectorRows::picture(QStringLiteral("arrowshape.turn.up.left")));
    m_resetMajorColor->setToolTip(tr("Reset to the default grid color"));
    // Hidden while the colour is the default one, it keeps its place.
    QSizePolicy keepsPlace = m_resetMajorColor->sizePolicy();
    keepsPlace.setRetainSizeWhenHidden(true);
    m_resetMajorColor->setSizePolicy(keepsPlace);
    connect(m_resetMajorColor, &QToolButton::clicked, this, [this] {
        m_viewModel->majorGridColor.setWrappedValue(MultipleValues<QColor>::one(GridInfo::defaultMajorGridColor()));
        m_viewModel->updatePalette();
    });
    auto *spacingRow = InspectorRows::row(SpacingConstants::normal);
    spacingRow->addWidget(spacing, 1);
    spacingRow->addWidget(majorColor);
    spacingRow->addWidget(m_resetMajorColor);
    grid->addWidget(InspectorRows::rowLabel(tr("Spacing:"), this), 1, 0);
    grid->addLayout(spacingRow, 1, 1);
    grid->addWidget(InspectorRows::rowLabel(tr("Steps:"), this), 1, 2);
    grid->addWidget(m_steps, 1, 3);
    m_minorSpacing = new QLabel(this);
    m_minorSpacing->setObjectName(QStringLiteral("gridMinorSpacing"));
    m_minorSpacing->setForegroundRole(QPalette::PlaceholderText);
    grid->addWidget(m_minorSpacing, 2, 3);

    if (displayMode == DisplayMode::full) {
        auto *divider = new QFrame(this);
        divider->setFrameShape(QFrame::HLine);
        grid->addWidget(divider, 3, 0, 1, 4);
        using Display = MultipleValues<GridViewDisplay>;
        const auto display = inspectorBinding<Display, GridViewModel>(
            m_viewModel,
            [](GridViewModel &vm) {
                const GridViewDisplay shown = vm.gridViewDisplay();
                return shown == GridViewDisplay::mixed ? Display::multiple() : Display::one(shown);
            },
            [](GridViewModel &vm, const Display &value) {
                if (value.isOne())
                    vm.setGridViewDisplay(*value.singleValue());
            });
        using Picker = MultipleValuesPickerExtended<GridViewDisplay>;
        const auto item = [](const QString &title, GridViewDisplay value, const QString &help) {
            Picker::Item made = Picker::Item::main(title, value);
            made.help = help;
            return made;
        };
        auto *lines = new Picker({item(tr("Major"), GridViewDisplay::major, tr("Only the major grid lines are displayed on the canvas")),
                                  item(tr("Minor"), GridViewDisplay::minor, tr("Only the minor grid lines are displayed on the canvas")),
                                  item(tr("Both"), GridViewDisplay::both, tr("Both major and minor grid lines are displayed on the canvas"))},
                                 display, {}, this);
        lines->setObjectName(QStringLiteral("gridLines"));
        grid->addWidget(InspectorRows::rowLabel(tr("Lines:"), this), 4, 0);
        grid->addWidget(lines, 4, 1);
        auto *front = new PaletteCheckBox(tr("Grid in front"), inspectorBinding(m_viewModel, model.gridInFront), this);
        front->setObjectName(QStringLiteral("gridInFront"));
        front->setToolTip(tr("Display the grid in front of the canvas content instead of behind it"));
        auto *print = new PaletteCheckBox(tr("Print grid"), inspectorBinding(m_viewModel, model.printsGrid), this);
        print->setObjectName(QStringLiteral("gridPrint"));
        print->setToolTip(tr("Include the grid when printing and exporting"));
        grid->addWidget(front, 5, 0, 1, 2);
        grid->addWidget(print, 5, 2, 1, 2);
        // Checking the box changes no colour, only lets the minor well take one: the view model
        // is not gathered again, which would read the box back from the colours at once.
        const std::shared_ptr<GridViewModel> vm = m_viewModel;
        ControlBinding<MultipleValues<bool>> custom(
            [vm] { return vm->customMinorGridColor(); },
            [this, vm](const MultipleValues<bool> &value) {
                vm->setCustomMinorGridColor(value);
                refresh();
            },
            [this](ControlBinding<MultipleValues<bool>>::Observer observer) {
                return m_viewModel->observeRefresh([this, observer](int) { observer(m_viewModel->customMinorGridColor()); });
            });
        auto *customMinor = new PaletteCheckBox(tr("Custom minor color:"), custom);
        customMinor->setObjectName(QStringLiteral("gridCustomMinorColor"));
        m_minorColor = new ColorWell(minorWellColor(m_viewModel), window, false);
        m_minorColor->setObjectName(QStringLiteral("gridMinorColor"));
        m_minorColor->setToolTip(tr("The color to use for minor grid lines"));
        m_minorColor->setMaximumWidth(int(TextFieldMaxWidth));
        auto *minorRow = InspectorRows::row(SpacingConstants::normal);
        minorRow->addWidget(customMinor);
        minorRow->addWidget(m_minorColor);
        minorRow->addStretch(1);
        m_minorRow = InspectorRows::holder(minorRow, QStringLiteral("gridMinorColorRow"));
        grid->addWidget(m_minorRow, 6, 0, 1, 4);
    }
    ColorEnvironment::setCustomColorList(this, ColorEnvironment::GridPurpose);
    m_tokens.push_back(model.observeRefresh([this](int) { refresh(); }));
    m_tokens.push_back(model.observeDisabled([this](bool) { applyDisabled(); }));
    refresh();
}

GridPalette::~GridPalette() = default;

bool GridPalette::hasOwnSteps() const
{
    const MultipleValues<int> &steps = m_viewModel->minorGridSteps.currentValue();
    return steps.isOne() && *steps.singleValue() != GridInfo::defaultMinorGridSteps();
}

void GridPalette::buildStepsField()
{
    // Steps other than the default show themselves and can go back to it; the default shows
    // as the placeholder.
    const bool own = hasOwnSteps();
    m_stepsBuiltOwn = own;
    qDeleteAll(m_steps->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    NumberFieldSettings settings;
    settings.multipleValuesPlaceholder = tr("mixed");
    settings.placeholder = QString::number(GridInfo::defaultMinorGridSteps());
    settings.forcePlaceholderUse = !own;
    settings.allowNegative = false;
    settings.allowZero = false;
    settings.maximumTextFieldWidth = 51;
    if (own) {
        const std::weak_ptr<GridViewModel> weak = m_viewModel;
        settings.reset = [weak] {
            if (const std::shared_ptr<GridViewModel> vm = weak.lock()) {
                vm->minorGridSteps.setWrappedValue(MultipleValues<int>::one(GridInfo::defaultMinorGridSteps()));
                vm->updatePalette();
            }
        };
    }
    auto *steps = ValuesTextFieldWithSteppers::forIntegerValues(
        inspectorBinding(m_viewModel, m_viewModel->minorGridSteps).map<MultipleValues<qint64>>(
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
        settings, m_steps);
    steps->setObjectName(QStringLiteral("gridSteps"));
    steps->setToolTip(tr("The number of grid subdivisions for each primary grid line (1 means no subdivisions)"));
    m_steps->layout()->addWidget(steps);
}

void GridPalette::refresh()
{
    if (!m_viewModel || !m_minorSpacing)
        return;
    const MultipleValues<double> &minor = m_viewModel->minorGridSpacing.currentValue();
    m_minorSpacing->setText(minor.isOne() ? m_viewModel->currentLengthText(*minor.singleValue()) : QString());
    // The minor spacing shows under steps of their own.
    const bool own = hasOwnSteps();
    m_minorSpacing->setVisible(own);
    // The field of the other kind comes on a later turn, not inside the write that changed it.
    if (own != m_stepsBuiltOwn)
        QTimer::singleShot(0, this, [this] {
            if (hasOwnSteps() != m_stepsBuiltOwn)
                buildStepsField();
        });
    m_resetMajorColor->setVisible(!m_viewModel->isDefaultMajorGridColor());
    applyDisabled();
    if (m_minorRow) {
        m_minorRow->setEnabled(m_viewModel->gridViewDisplay() != GridViewDisplay::major);
        m_minorColor->setEnabled(m_viewModel->customMinorGridColor() == MultipleValues<bool>::one(true));
    }
}

void GridPalette::applyDisabled()
{
    setDisabled(m_viewModel->disabled() || m_window->isEditingReferenceGraphics());
}

void GridPalette::registerContent()
{
    PaletteContentRegistry::registerMaker(PaletteType::grid, [](const Palette &palette, const PaletteEnvironment &environment) -> QWidget * {
        return new GridPalette(environment, palette.userDisplayMode());
    });
}
