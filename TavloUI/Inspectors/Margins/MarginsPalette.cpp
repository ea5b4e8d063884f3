/*
 * Builds the page margins palette: a choice between the document's and custom margins, four margin
 * fields, the printable area and a button that opens the page layout. The constructor brings the
 * view model up to date, binds the controls to it and then subscribes to its refreshes. After that
 * refresh() renews only the two texts, the button's accessible name and the enabled state, while
 * picker and fields work through their bindings.
 */
#include "MarginsPalette.h"

#include "MarginsViewModel.h"

#include <TavloUI/Inspectors/CanvasLengthFields.h>
#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/PaletteTextField.h>
#include <TavloUI/PaletteControls/UnitTextField.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Scale/VTScale.h>

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

MarginsPalette::MarginsPalette(const PaletteEnvironment &environment, DisplayMode, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("marginsPalette"));
    // The cast also gives null for a null view model. The palette then stays an empty widget, and
    // refresh(), which needs both pointers, is not hooked up.
    m_window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    if (!m_window)
        return;
    m_viewModel = m_window->marginsViewModel.get();
    // Comes before the controls are made, because the display scale tested below and the bound
    // values are read from this model.
    m_viewModel->updatePalette();
    MarginsViewModel &model = *m_viewModel;
    QGridLayout *grid = InspectorRows::paletteGrid(this);
    grid->setColumnStretch(3, 1);

    using Picker = MultipleValuesPickerExtended<bool>;
    auto *custom = new Picker({Picker::Item::main(tr("Use Document’s Page Margins"), false),
                               Picker::Item::main(tr("Use Custom Page Margins"), true)},
                              inspectorBinding(m_viewModel, model.useCustomMargins), {}, this);
    custom->setObjectName(QStringLiteral("marginsCustom"));
    custom->setAccessibleName(tr("Page margins"));
    grid->addWidget(custom, 0, 0, 1, 4);

    // Decided once, at construction: refresh() neither adds nor removes the fields. Without a
    // scale, rows 1 and 2 stay empty and the widgets below keep their row numbers.
    if (model.currentDisplayScale()) {
        m_lengths = std::make_unique<CanvasLengthFields>(m_viewModel);
        UnitFieldOptions options;
        options.includeSteppers = true;
        options.paperUnits = true;
        // Zero and negative margins may be typed, so code using these values cannot count on them
        // being positive.
        options.allowNegatives = true;
        options.allowZero = true;
        options.incrementByTinyUnits = true;
        // QT_TR_NOOP only marks the texts for translation; tr() in the loop looks them up. A label
        // sits in `column` and its field one to the right, so Bottom takes columns 2 and 3 of row
        // 1.
        const struct
        {
            const char *title;
            const char *name;
            const char *accessibleName;
            ViewModelInspectedValue<VTModel, double> *margin;
            int row;
            int column;
        } fields[] = {{QT_TR_NOOP("Top:"), "marginsTop", QT_TR_NOOP("Top margin"), &model.topMargin, 1, 0},
                      {QT_TR_NOOP("Bottom:"), "marginsBottom", QT_TR_NOOP("Bottom margin"), &model.bottomMargin, 1, 2},
                      {QT_TR_NOOP("Left:"), "marginsLeft", QT_TR_NOOP("Left margin"), &model.leftMargin, 2, 0},
                      {QT_TR_NOOP("Right:"), "marginsRight", QT_TR_NOOP("Right margin"), &model.rightMargin, 2, 2}};
        for (const auto &field : fields) {
            auto *edit = NewUnitValuesTextField::forLengths(options, inspectorBinding(m_viewModel, *field.margin), std::nullopt, tr("mixed"), this);
            edit->setObjectName(QString::fromLatin1(field.name));
            edit->textField()->setAccessibleName(tr(field.accessibleName));
            // Every field must be handed to m_lengths as well as to the grid.
            m_lengths->add(edit);
            grid->addWidget(InspectorRows::rowLabel(tr(field.title), this), field.row, field.column);
            grid->addWidget(edit, field.row, field.column + 1);
        }
    }
    m_printableArea = new QLabel(this);
    m_printableArea->setObjectName(QStringLiteral("marginsPrintableArea"));
    m_printableArea->setForegroundRole(QPalette::PlaceholderText);
    m_printableArea->setAlignment(Qt::AlignCenter);
    grid->addWidget(m_printableArea, 3, 0, 1, 4);
    m_paperSize = new QPushButton(this);
    m_paperSize->setObjectName(QStringLiteral("marginsPaperSize"));
    m_paperSize->setFlat(true);
    m_paperSize->setCursor(Qt::PointingHandCursor);
    connect(m_paperSize, &QPushButton::clicked, this, [this] {
        // The controller is asked for at each click, and a window without one ignores the click.
        if (WindowControllerInterface *controller = m_window->tavloWindowController())
            controller->runPageLayout();
    });
    grid->addWidget(m_paperSize, 4, 0, 1, 4);
    // Subscribed only once the label and button exist, as refresh() writes to both. The direct
    // call gives them their first texts without waiting for a refresh.
    m_tokens.push_back(model.observeRefresh([this](int) { refresh(); }));
    refresh();
}

// Defined here because a unique_ptr can delete its object only where the type is complete, and
// CanvasLengthFields is included above.
MarginsPalette::~MarginsPalette() = default;

void MarginsPalette::refresh()
{
    m_printableArea->setText(m_viewModel->printableAreaText());
    m_paperSize->setText(m_viewModel->paperSizeText());
    m_paperSize->setAccessibleName(m_viewModel->paperSizeAccessibilityText());
    // Disabling the palette disables its children too, including the page layout button.
    setDisabled(m_viewModel->disabled() || m_window->isEditingReferenceGraphics());
}

void MarginsPalette::registerContent()
{
    // The widget is made without a parent, so the caller of the maker has to take it over. The
    // display mode is passed on, but the constructor ignores it and the layout is the same in each
    // mode.
    PaletteContentRegistry::registerMaker(PaletteType::margins, [](const Palette &palette, const PaletteEnvironment &environment) -> QWidget * {
        return new MarginsPalette(environment, palette.userDisplayMode());
    });
}
