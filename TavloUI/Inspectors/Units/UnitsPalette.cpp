/*
 * Builds the grid of controls over a shared UnitsViewModel and keeps it in step with that model.
 * Edits from the pickers and origin fields go through inspector bindings, the scale combo box
 * writes through commit(), and the origin menu calls the model's commands directly. The model's
 * refresh notifications come back the other way, refilling the combo box and deciding again
 * whether the whole palette is enabled. The model has to be updated before the controls are made,
 * because the combo box reads its scale and presets while it is being constructed.
 */
#include "UnitsPalette.h"

#include "UnitsViewModel.h"

#include <TavloUI/Inspectors/CanvasLengthFields.h>
#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/UnitTextField.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Scale/VTScale.h>

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

ScaleComboBox::ScaleComboBox(std::shared_ptr<UnitsViewModel> viewModel, QWidget *parent)
    : QComboBox(parent), m_viewModel(std::move(viewModel))
{
    setObjectName(QStringLiteral("unitsScale"));
    // A combo box has a line edit only once it is editable, so this comes before the connection to
    // lineEdit() below.
    setEditable(true);
    // The list holds the view model's presets only; a typed scale goes to the canvases and is not
    // added as an item.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(14);
    connect(this, &QComboBox::activated, this, [this](int index) { commit(itemText(index)); });
    // editingFinished comes on Return and again when the focus leaves. The second time the text
    // usually equals the model's scale, and commit() drops it.
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] { commit(currentText()); });
    refresh();
}

void ScaleComboBox::refresh()
{
    // Refilling the list also changes the edit text. While the flag is set, commit() ignores
    // whatever signals that causes.
    m_refreshing = true;
    clear();
    // numberOfItems() builds the presets if there are none yet. indexOfItem() below only searches
    // them, so the count has to be asked for first.
    const int items = m_viewModel->numberOfItems();
    for (int i = 0; i < items; ++i)
        addItem(m_viewModel->itemAt(i));
    setCurrentIndex(m_viewModel->indexOfItem(m_viewModel->scaleString()));
    // Set after the index, because setCurrentIndex() overwrites the edit text. For a scale that
    // matches no preset the index is -1, which empties the line edit, and this line then writes
    // the scale back.
    setEditText(m_viewModel->scaleString());
    m_refreshing = false;
}

void ScaleComboBox::commit(const QString &text)
{
    // When the canvases differ, the box shows the mixed text and scaleString() returns the same
    // text, so leaving the field untouched writes nothing to them.
    if (m_refreshing || text == m_viewModel->scaleString())
        return;
    m_viewModel->setScaleString(text);
    // setScaleString() caches the current canvas's scale alone; this reads all inspected canvases
    // again. The palette's own observer skips the box while it has the focus, hence the direct
    // refresh() afterwards.
    m_viewModel->updatePalette();
    // A text that is no scale shows the scale that stays.
    refresh();
}

UnitsPalette::UnitsPalette(const PaletteEnvironment &environment, DisplayMode displayMode, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("unitsPalette"));
    TavloViewModel *window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    // Without a TavloViewModel the palette stays an empty widget: no controls, no observers and a
    // null m_viewModel.
    if (!window)
        return;
    m_viewModel = window->unitsViewModel.get();
    m_viewModel->updatePalette();
    UnitsViewModel &model = *m_viewModel;
    QGridLayout *grid = InspectorRows::paletteGrid(this);

    using UnitPicker = MultipleValuesPickerExtended<DistanceUnit>;
    std::vector<UnitPicker::Item> units;
    for (const auto *list : {&DistanceUnits::screenAndPrintCases(), &DistanceUnits::metricCases(), &DistanceUnits::imperialCases()})
        for (DistanceUnit unit : *list)
            units.push_back(UnitPicker::Item::main(DistanceUnits::menuName(unit), unit));
    // The footnote is a header item made from a text alone, so no unit stands behind it.
    UnitPicker::Item footnote = UnitPicker::Item::header(tr("* Used for canvas size and unit scales"));
    units.push_back(footnote);
    auto *unitPicker = new UnitPicker(units, inspectorBinding(m_viewModel, model.displayUnits), {}, this);
    unitPicker->setObjectName(QStringLiteral("unitsDisplayUnits"));
    unitPicker->setToolTip(tr("The measurement units used by the current canvas"));
    grid->addWidget(InspectorRows::rowLabel(tr("Units:"), this), 0, 0);
    grid->addWidget(unitPicker, 0, 1, 1, 3);

    m_scale = new ScaleComboBox(m_viewModel, this);
    grid->addWidget(InspectorRows::rowLabel(tr("Scale:"), this), 1, 0);
    grid->addWidget(m_scale, 1, 1, 1, 3);

    using BoolPicker = MultipleValuesPickerExtended<bool>;
    // The two values are the scale's enabled flag: false leaves it off, true turns it on.
    auto *objects = new BoolPicker({BoolPicker::Item::main(tr("Keep Apparent Size"), false),
                                    BoolPicker::Item::main(tr("Rescale Automatically"), true)},
                                   inspectorBinding(m_viewModel, model.enforceScale), {}, this);
    objects->setObjectName(QStringLiteral("unitsEnforceScale"));
    objects->setToolTip(tr("When the scale changes, objects can keep their apparent size (same size on screen; different size "
                           "on ruler) or rescale (same size on ruler but different size on screen). This also affects objects "
                           "pasted or dragged in from elsewhere."));
    grid->addWidget(InspectorRows::rowLabel(tr("Objects:"), this), 2, 0);
    grid->addLayout(InspectorRows::rowWithHelp(objects, QStringLiteral("anchor:palette-units-scale"), QStringLiteral("unitsHelp")), 2, 1, 1, 3);

    // In ruler mode the origin row is left out and m_lengths stays null.
    if (displayMode != DisplayMode::ruler) {
        m_lengths = std::make_unique<CanvasLengthFields>(m_viewModel);
        UnitFieldOptions options;
        // The fields show the distance from the canvas rectangle's corner, which can be negative:
        // with the left edge at 100 and the ruler origin at 40, the x field reads -60.
        options.allowNegatives = true;
        options.allowZero = true;
        options.incrementByTinyUnits = true;
        options.usePartialDecrements = true;
        auto *x = NewUnitValuesTextField::forLengths(options, inspectorBinding(m_viewModel, model.xOrigin), std::nullopt, tr("mixed"), this);
        x->setObjectName(QStringLiteral("unitsOriginX"));
        x->setToolTip(tr("The ruler’s horizontal offset from the base canvas origin"));
        auto *y = NewUnitValuesTextField::forLengths(options, inspectorBinding(m_viewModel, model.yOrigin), std::nullopt, tr("mixed"), this);
        y->setObjectName(QStringLiteral("unitsOriginY"));
        y->setToolTip(tr("The ruler’s vertical offset from the base canvas origin"));
        m_lengths->add(x);
        m_lengths->add(y);
        auto *actions = new QToolButton(this);
        actions->setObjectName(QStringLiteral("unitsOriginActions"));
        actions->setText(QStringLiteral("\u2699"));
        actions->setPopupMode(QToolButton::InstantPopup);
        actions->setToolTip(tr("Ruler origin actions"));
        auto *menu = new QMenu(actions);
        // The menu actions hold the model weakly, so they don't keep it alive and do nothing once
        // it is gone.
        std::weak_ptr<UnitsViewModel> weak = m_viewModel;
        QAction *reset = menu->addAction(tr("Reset to Base Origin"), this, [weak] {
            if (auto vm = weak.lock())
                vm->resetRulerOrigin();
        });
        QAction *toSelection = menu->addAction(tr("Set to Top-Left of Current Selection"), this, [weak] {
            if (auto vm = weak.lock())
                vm->setRulerOriginToSelection();
        });
        QAction *toContent = menu->addAction(tr("Set to Top-Left of Canvas Content"), this, [weak] {
            if (auto vm = weak.lock())
                vm->setRulerOriginToContent();
        });
        // The actions are enabled as the menu opens, so selection and content are looked up at
        // that moment and need no observers. Without a writable canvas all three are disabled.
        connect(menu, &QMenu::aboutToShow, this, [this, reset, toSelection, toContent] {
            VTModel *current = m_viewModel->writableCurrentCanvas();
            reset->setEnabled(current && current->rulerOrigin() != QPointF());
            const VTSelectionPtr selection = current ? m_viewModel->viewModel()->selectionForModel(current) : nullptr;
            toSelection->setEnabled(selection && !selection->selectedGraphics().empty());
            toContent->setEnabled(current && !current->graphics().empty());
        });
        actions->setMenu(menu);
        auto *origin = new QHBoxLayout;
        origin->setSpacing(int(SpacingConstants::small));
        origin->addWidget(InspectorRows::pictureLabel(QStringLiteral("positionX"), QStringLiteral("unitsOrigin")));
        origin->addWidget(x, 1);
        // The layout already puts a small gap between neighbours. The spacer adds only the
        // difference, which makes the gap between the x and y halves a normal one.
        origin->addSpacing(int(SpacingConstants::normal) - int(SpacingConstants::small));
        origin->addWidget(InspectorRows::pictureLabel(QStringLiteral("positionY"), QStringLiteral("unitsOrigin")));
        origin->addWidget(y, 1);
        origin->addWidget(actions);
        grid->addWidget(InspectorRows::rowLabel(tr("Origin:"), this), 3, 0);
        grid->addLayout(origin, 3, 1, 1, 3);
    }
    // The scale text and the presets are shown anew on every refresh.
    m_tokens.push_back(model.observeRefresh([this](int) {
        // Not under the person typing a scale.
        if (!m_scale->lineEdit()->hasFocus())
            m_scale->refresh();
    }));
    // Nothing here applies to the symbols canvas while its graphics are edited.
    const auto applyDisabled = [this, window] { setDisabled(m_viewModel->disabled() || window->isEditingReferenceGraphics()); };
    m_tokens.push_back(model.observeDisabled([applyDisabled](bool) { applyDisabled(); }));
    // Reference graphics editing is a state of the window, not of the model's disabled flag, so it
    // is also looked at on every refresh.
    m_tokens.push_back(model.observeRefresh([applyDisabled](int) { applyDisabled(); }));
    applyDisabled();
}

// Defined here because m_lengths points to a class the header only declares, and deleting it needs
// the full type.
UnitsPalette::~UnitsPalette() = default;

void UnitsPalette::registerContent()
{
    PaletteContentRegistry::registerMaker(PaletteType::unit, [](const Palette &palette, const PaletteEnvironment &environment) -> QWidget * {
        // The display mode is read once, here; a palette already built does not gain or lose its
        // origin row when the mode changes.
        return new UnitsPalette(environment, palette.userDisplayMode());
    });
}
