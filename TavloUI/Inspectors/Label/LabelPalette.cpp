/*
 * Builds the widgets that edit line labels and binds them to the window's LabelViewModel. The
 * constructor creates the offset and position sliders once, then places them in the smart rows or
 * in a grid that adds orientation, custom angle and clipping. User input travels through the
 * bindings into the view model, and its refreshes come back through applyStates, which sets what
 * is enabled and visible. registerContent gives the registry the maker that constructs the widget.
 */
#include "LabelPalette.h"

#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/Inspectors/PercentFormatter.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/PaletteCheckBox.h>
#include <TavloUI/PaletteControls/PaletteSlider.h>
#include <TavloUI/PaletteControls/RotationControls.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

using namespace InspectorRows;

LabelPalette::LabelPalette(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("labelPalette"));
    auto *window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    // An environment without a TavloViewModel leaves m_viewModel null. The constructor then
    // returns early with an empty layout and never subscribes, so applyStates can use m_viewModel,
    // m_all and m_position unchecked.
    m_viewModel = window ? window->labelViewModel.get() : nullptr;
    auto *outer = column(0);
    setLayout(outer);
    if (!m_viewModel)
        return;

    const double limit = LabelViewModel::maxLabelOffset;
    auto *offset = new SliderWithUnitValuesTextField({}, inspectorBinding(m_viewModel, m_viewModel->offset()), 0, {-limit, limit},
                                                     std::nullopt, tr("mixed"));
    offset->setObjectName(QStringLiteral("labelOffset"));
    offset->setToolTip(tr("Perpendicular offset from the line"));
    auto *position = new SliderWithValuesTextField({}, inspectorBinding(m_viewModel, m_viewModel->position()), 0.5, {0, 1},
                                                   PercentFormatter::shared(), 0.01, std::nullopt, tr("mixed"));
    position->setObjectName(QStringLiteral("labelPosition"));
    position->setToolTip(tr("Position along the length of the line"));
    m_position = position;

    // The smart rows create neither the angle control nor the clipping checkbox, so m_angle and
    // m_clipping stay null there and applyStates has to test them.
    if (mode == DisplayMode::smart) {
        auto *stack = column(SpacingConstants::normal);
        auto *offsetRow = row(SpacingConstants::small);
        offsetRow->addWidget(pictureLabel(QStringLiteral("labelOffset"), QStringLiteral("labelImage")));
        offsetRow->addWidget(offset, 1);
        stack->addLayout(offsetRow);
        auto *positionRow = row(SpacingConstants::small);
        positionRow->addWidget(pictureLabel(QStringLiteral("labelPosition"), QStringLiteral("labelImage")));
        positionRow->addWidget(position, 1);
        stack->addLayout(positionRow);
        m_all = holder(stack, QStringLiteral("labelRows"));
        outer->addWidget(m_all);
    } else {
        auto *stack = column(PaletteVerticalSpacing);
        auto *grid = new QGridLayout;
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(int(SpacingConstants::normal));
        grid->setVerticalSpacing(int(SpacingConstants::normal));
        auto title = [](const QString &text) {
            auto *label = new QLabel(text);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            return label;
        };
        grid->addWidget(title(tr("Offset:")), 0, 0);
        grid->addWidget(offset, 0, 1);
        grid->addWidget(title(tr("Position:")), 1, 0);
        grid->addWidget(position, 1, 1);
        grid->addWidget(title(tr("Orientation:")), 2, 0);

        using Picker = MultipleValuesPickerExtended<VTRotationType>;
        std::vector<Picker::Item> items;
        // Custom is held back from the loop and appended after a separator, so it comes last
        // wherever allRotationTypes lists it.
        for (VTRotationType type : LineGraphicTypes::allRotationTypes())
            if (type != VTRotationType::Custom)
                items.push_back(Picker::Item::main(LineGraphicTypes::name(type), type));
        items.push_back(Picker::Item::separator());
        items.push_back(Picker::Item::main(LineGraphicTypes::name(VTRotationType::Custom), VTRotationType::Custom));
        Picker::Options options;
        options.multipleTitle = tr("mixed");
        auto *orientation = new Picker(std::move(items), inspectorBinding(m_viewModel, m_viewModel->orientation()), options);
        orientation->setObjectName(QStringLiteral("labelOrientationPicker"));
        orientation->setToolTip(tr("The label's orientation with respect to the line"));
        auto *orientationRow = row(SpacingConstants::small);
        orientationRow->addWidget(orientation);
        auto *angle = new RotationControls(inspectorBinding(m_viewModel, m_viewModel->customOrientationAngle()));
        angle->setObjectName(QStringLiteral("labelCustomAngle"));
        angle->setToolTip(tr("A custom angle relative to the canvas"));
        m_angle = angle;
        orientationRow->addWidget(angle);
        orientationRow->addStretch(1);
        grid->addLayout(orientationRow, 2, 1);
        stack->addLayout(grid);
        auto *divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        stack->addWidget(divider);

        // The three callbacks hold the view model by shared pointer and do not use the palette, so
        // they can still reach the model for as long as a copy of the binding exists.
        const std::shared_ptr<LabelViewModel> model = m_viewModel;
        ControlBinding<MultipleValues<bool>> clip(
            [model] { return model->labelsClipDrawing(); },
            [model](const MultipleValues<bool> &value) {
                // A mixed or empty value writes nothing, because singleValue is read only when
                // there is exactly one. The update below runs in either case, so that the checkbox
                // is brought back to what the lines really hold.
                if (value.isOne())
                    model->setLabelsClipDrawing(*value.singleValue());
                model->updatePalette();
            },
            [model](ControlBinding<MultipleValues<bool>>::Observer observer) {
                return model->observeRefresh([model, observer](int) { observer(model->labelsClipDrawing()); });
            });
        auto *clipping = new PaletteCheckBox(tr("Line stroke is clipped by labels"), clip);
        clipping->setObjectName(QStringLiteral("labelClipsStroke"));
        m_clipping = clipping;
        stack->addWidget(clipping, 0, Qt::AlignHCenter);
        m_all = holder(stack, QStringLiteral("labelGrid"));
        outer->addWidget(m_all);
    }
    // Subscribe only after the controls exist, because the callback dereferences them. It also
    // uses this, so it must not run once the palette is gone. The direct call that follows sets
    // the first states without waiting for a refresh.
    m_refreshToken = m_viewModel->observeRefresh([this](int) { applyStates(); });
    applyStates();
}

void LabelPalette::applyStates()
{
    m_all->setEnabled(!m_viewModel->disabled());
    // m_position lies inside m_all, and Qt keeps a child disabled while its parent is disabled.
    // Both conditions therefore have to allow editing before the position slider reacts.
    m_position->setEnabled(!m_viewModel->hasLinesWithMultipleLabels());
    if (m_angle)
        m_angle->setVisible(m_viewModel->isCustomOrientation());
    if (m_clipping)
        m_clipping->setEnabled(!m_viewModel->noLinesInspected());
}

void LabelPalette::registerContent()
{
    // The display mode is read when the maker runs and is not stored, so a palette that changes
    // mode needs a newly made LabelPalette. The widget is created without a parent, and the caller
    // has to take it over.
    PaletteContentRegistry::registerMaker(PaletteType::label, [](const Palette &palette, const PaletteEnvironment &environment) {
        return static_cast<QWidget *>(new LabelPalette(environment, palette.userDisplayMode()));
    });
}
