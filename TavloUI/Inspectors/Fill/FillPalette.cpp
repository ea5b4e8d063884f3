/*
 * Builds the fill inspector's widgets for the current fill type and keeps them in step with the
 * view model. A refresh compares a small snapshot of the model, the Shape, with the one the
 * widgets were built for: a difference leads to a rebuild, anything else just updates enabled,
 * checked and visible states. The row builders read the snapshot in m_built and store the widgets
 * whose state changes later in members, which applyStates then walks, skipping null ones. Edits
 * reach the model through bindings or through lambdas that hold the model. FillPalette is the
 * outer shell: it picks the canvas or the ordinary fill model and places the contents in the
 * palette.
 */
#include "FillPalette.h"

#include "FillControls.h"
#include "GradientColorPicker.h"

#include <TavloUI/ColorPicker/ColorEnvironment.h>
#include <TavloUI/ColorPicker/ColorUndoGesture.h>
#include <TavloUI/ColorPicker/ColorWell.h>
#include <TavloUI/ColorPicker/ComponentPickers.h>
#include <TavloUI/ColorPicker/SwitchableSwatches.h>
#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/Inspectors/InspectorRulerRow.h>
#include <TavloUI/PaletteChrome/EllipsisMenuButton.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/PaletteLabel.h>
#include <TavloUI/PaletteControls/PalettePickers.h>
#include <TavloUI/PaletteControls/PaletteSlider.h>
#include <TavloUI/PaletteControls/RotationControls.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Styles/StyleType.h>

#include <QtGui/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

using namespace InspectorRows;

namespace {

constexpr int sliderRowHeight = 18;
constexpr int patternBottomPadding = 26;

/// The fill types the picker offers, in its order; None is not offered for the canvas.
std::vector<MultipleValuesPickerExtended<VTFillType>::Item> fillTypeItems(bool editCanvas, bool solidLikeShown)
{
    using Picker = MultipleValuesPickerExtended<VTFillType>;
    // Each entry carries the type's name and picture and has no help text of its own.
    auto item = [](VTFillType type) { return Picker::Item::main(fillName(type), type, QString(), FillControls::fillImage(type)); };
    std::vector<Picker::Item> items;
    if (!editCanvas) {
        items.push_back(item(VTFillType::None));
        items.push_back(Picker::Item::separator());
    }
    items.push_back(item(VTFillType::Solid));
    // SolidLike is listed just while it is the current type, so the picker can show that state
    // without offering it for other fills.
    if (solidLikeShown)
        items.push_back(item(VTFillType::SolidLike));
    items.push_back(item(VTFillType::Gradient));
    items.push_back(Picker::Item::separator());
    for (VTFillType type : {VTFillType::Stipple, VTFillType::Marker, VTFillType::Squiggle, VTFillType::Plastic})
        items.push_back(item(type));
    return items;
}

// Selects the types that rebuild sends to patternSection. A pattern added here also needs a case
// in that method's switch and in FillControls::patternTexts, or it gets two unlabelled swatches
// and no sliders.
bool isPatternFill(VTFillType type)
{
    return type == VTFillType::Stipple || type == VTFillType::Squiggle || type == VTFillType::Plastic
           || type == VTFillType::Marker;
}

/// A slider row of a pattern section: the slider between its two end pictures.
QWidget *sliderRow(const std::shared_ptr<FillStyleViewModel> &model, ViewModelInspectedValue<Graphic, double> &cell,
                   double minimum, double maximum, const QString &less, const QString &more, const QString &name,
                   const QString &help)
{
    // The cell is bound directly, so the slider works in the model's own units between minimum and
    // maximum. The object name is also handed to both end pictures.
    auto *slider = mixedValueSlider(inspectorBinding(model, cell), minimum, maximum, pictureLabel(less, name),
                                    pictureLabel(more, name));
    slider->setObjectName(name);
    slider->setToolTip(help);
    slider->setFixedHeight(sliderRowHeight);
    return slider;
}

} // namespace

// Subscribes to the model before the first rebuild, which takes the first snapshot. Without a view
// model the widget stays empty: no subscriptions are made and rebuild stops early.
FillPaletteContents::FillPaletteContents(TavloViewModel *window, std::shared_ptr<FillStyleViewModel> viewModel,
                                         DisplayMode mode, bool editCanvas, QWidget *parent)
    : QWidget(parent), m_window(window), m_viewModel(std::move(viewModel)), m_mode(mode), m_editCanvas(editCanvas)
{
    setObjectName(QStringLiteral("fillPaletteContents"));
    // The colour controls inside offer the fill's own colour list.
    ColorEnvironment::setCustomColorList(this, editCanvas ? ColorEnvironment::CanvasBackgroundPurpose : StyleTypeMask(StyleType::Fill));
    if (m_viewModel) {
        // The action is stored outside this class, so it holds the model weakly: it does not keep
        // the model alive and does nothing once the model is gone.
        const std::weak_ptr<FillStyleViewModel> weak = m_viewModel;
        ColorEnvironment::setClearColorAction(this, [weak] {
            if (const auto model = weak.lock())
                model->clearFill();
        });
        // Both callbacks capture this, so the subscriptions behind the tokens must not outlast the
        // widget. Switching the centering mode changes no rows, so it goes straight to
        // applyStates.
        m_refreshToken = m_viewModel->observeRefresh([this](int) { refresh(); });
        m_centeringToken = m_viewModel->observeCenteringGradient([this](bool) { applyStates(); });
    }
    rebuild();
}

// Collects just the values that decide which widgets exist. Colours, angles and widths are left
// out on purpose: including one would rebuild the rows, and drop the control being used, on each
// edit of it. Mixed values are stored as empty optionals, so going from one type to a mixed
// selection also counts as a change.
FillPaletteContents::Shape FillPaletteContents::currentShape() const
{
    Shape shape;
    if (!m_viewModel)
        return shape;
    shape.type = m_viewModel->fillType().wrappedValue().singleValue();
    shape.linear = m_viewModel->linearGradient().wrappedValue().singleValue();
    shape.effect = m_viewModel->effect().wrappedValue().singleValue();
    shape.referenceGraphics = m_window && m_window->isEditingReferenceGraphics();
    return shape;
}

void FillPaletteContents::refresh()
{
    // Example: switching a gradient from linear to radial changes shape.linear, so the angle
    // control has to give way to the centre toggle and a rebuild is requested. Turning the
    // gradient's angle leaves the shape equal and just reaches applyStates.
    if (m_viewModel && currentShape() != m_built) {
        m_rebuild.request(this, [this] { rebuild(); });
        // States need no update here, since rebuild ends by applying them to the new widgets.
        return;
    }
    applyStates();
}

void FillPaletteContents::rebuild()
{
    // The old content has to go first: Qt refuses setLayout on a widget that still has a layout.
    InspectorRebuild::clear(*this);
    // These members point into the content just cleared. Resetting them matters because not every
    // mode and type creates each widget again, and applyStates takes a non-null pointer as a live
    // one.
    m_type = m_colorWell = m_alpha = m_effects = m_effectAmount = m_warning = m_column = nullptr;
    m_centerToggle = nullptr;
    // Taken before any row is built, so that the rows below and the next comparison in refresh
    // rely on the same snapshot.
    m_built = currentShape();
    if (!m_viewModel)
        return;
    auto *outer = column(0);
    setLayout(outer);
    // Ruler mode shows a single row at a fixed height and leaves m_column null, so the column-wide
    // disabling in applyStates does not apply to it.
    if (m_mode == DisplayMode::ruler) {
        QWidget *ruler = rulerContent();
        outer->addWidget(ruler);
        setFixedHeight(int(PaletteConstants::rulerControlHeight));
        applyStates();
        return;
    }
    auto *stack = column(SpacingConstants::medium);
    m_column = holder(stack, QStringLiteral("fillColumn"));
    outer->addWidget(m_column);
    stack->addWidget(typeRow());
    const std::optional<VTFillType> type = m_built.type;
    // A mixed selection has no type and gets the plain colour row, as do None and the solid types;
    // with None the row stays visible and applyStates disables its transparency slider.
    if (!type || *type == VTFillType::None || *type == VTFillType::Solid || *type == VTFillType::SolidLike) {
        stack->addWidget(colorRow());
    } else if (isPatternFill(*type)) {
        stack->addWidget(patternSection(*type));
    } else if (*type == VTFillType::Gradient) {
        stack->addWidget(gradientSection());
    }
    // Blend mode and effect act on what lies below the fill, so the canvas background does not get
    // them, and neither do display modes other than full.
    if (m_mode == DisplayMode::full && !m_editCanvas) {
        auto *divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        divider->setFrameShadow(QFrame::Plain);
        divider->setEnabled(false);
        stack->addWidget(divider);
        stack->addWidget(effectsBlock());
    }
    // Takes up spare height at the bottom, so the rows stay together at the top.
    stack->addStretch(1);
    applyStates();
}

QWidget *FillPaletteContents::typeRow()
{
    using Picker = MultipleValuesPickerExtended<VTFillType>;
    // Read from the snapshot: a change to or from SolidLike alters the shape, and the rebuild that
    // follows adds or removes the entry.
    const bool solidLike = m_built.type == VTFillType::SolidLike;
    auto *picker = new Picker(fillTypeItems(m_editCanvas, solidLike), inspectorBinding(m_viewModel, m_viewModel->fillType()));
    picker->setObjectName(QStringLiteral("fillTypePicker"));
    picker->setToolTip(tr("Fill type"));
    m_type = picker;
    return picker;
}

QWidget *FillPaletteContents::colorRow()
{
    auto *line = row(SpacingConstants::normal);
    auto *well = new ColorWell(inspectorBinding(m_viewModel, m_viewModel->solidFillColor()), m_window, true);
    well->setObjectName(QStringLiteral("fillColorWell"));
    well->setToolTip(tr("Fill color"));
    m_colorWell = well;
    line->addWidget(well);
    // Bound through opacityColor instead of the raw fill colour, so the slider receives no colour
    // while the colours are mixed or a pattern. The undo gesture comes from the window, not from
    // the fill model.
    auto *alpha = new AlphaPicker(FillControls::opacityColor(m_viewModel), QString(), false,
                                  ColorUndoGesture::forViewModel(m_window));
    alpha->setObjectName(QStringLiteral("fillTransparency"));
    alpha->setToolTip(tr("Fill transparency"));
    m_alpha = alpha;
    line->addWidget(alpha, 1);
    QWidget *colors = holder(line, QStringLiteral("fillColorRow"));
    // The control size is read at build time, so the margin is settled until the next rebuild. The
    // canvas version has no effects block beneath and takes no margin.
    if (!m_editCanvas)
        colors->setContentsMargins(0, 0, 0, PaletteConstants::shared().controlSize.value() == PaletteControlSize::regular ? 46 : 45);
    return colors;
}

QWidget *FillPaletteContents::gradientSection()
{
    auto *stack = column(SpacingConstants::normal);
    const std::shared_ptr<FillStyleViewModel> model = m_viewModel;
    auto *editor = new GradientColorPicker(inspectorBinding(model, model->gradientColorStops()), m_window);
    editor->setObjectName(QStringLiteral("gradientColorPicker"));
    // Recolouring one stop goes through the model's setColor, separately from the binding that
    // carries the whole stop list.
    editor->setRecolor([model](const ColorStop &stop, const VTColor &color) { model->setColor(stop, color); });
    // The editor's menu and the ellipsis button in the row below are filled by the same method, so
    // an entry added there shows up in both.
    editor->setOptionsMenu([this](QMenu &menu) { fillOptionsMenu(menu); });
    // Begin and end bracket a drag of the stops; the model has to receive them as a pair.
    editor->setDragSession([model] { model->beginStopsDrag(); }, [model] { model->endStopsDrag(); });
    stack->addWidget(editor);
    stack->addWidget(gradientRow());
    return holder(stack, QStringLiteral("fillGradientSection"));
}

QWidget *FillPaletteContents::gradientRow()
{
    auto *line = row(0);
    auto *inner = row(SpacingConstants::medium);
    inner->setContentsMargins(0, 0, int(SpacingConstants::normal), 0);
    using Segmented = MultiValueSegmentedControl<bool>;
    // true stands for linear and false for radial, matching the model's linearGradient() value.
    // Changing it alters the shape, which swaps the control that follows.
    auto *kind = new Segmented(inspectorBinding(m_viewModel, m_viewModel->linearGradient()), {},
                               {{QString(), picture(QStringLiteral("DoubleLinearGradientTemplate")), true, tr("Linear gradient")},
                                {QString(), picture(QStringLiteral("DoubleRadialGradientTemplate")), false, tr("Radial gradient")}});
    kind->setObjectName(QStringLiteral("gradientKindControl"));
    kind->setFixedWidth(80);
    kind->setToolTip(tr("Choose between linear or radial gradient"));
    inner->addWidget(kind);
    // Three outcomes are meant here: an empty optional equals neither true nor false, so a
    // selection mixing linear and radial gets neither the angle control nor the centre toggle.
    if (m_built.linear == true) {
        auto *angle = new RotationControls(inspectorBinding(m_viewModel, m_viewModel->gradientAngle()));
        angle->setObjectName(QStringLiteral("gradientAngleControl"));
        angle->setToolTip(tr("Gradient angle"));
        angle->setContextMenuPolicy(Qt::CustomContextMenu);
        // The menu lives on the stack and exec() blocks until it closes, so its actions and their
        // connections end with this call. The position arrives in the control's coordinates and
        // must be mapped to the screen.
        connect(angle, &QWidget::customContextMenuRequested, angle, [this, angle](const QPoint &at) {
            QMenu menu;
            addDirectionItems(menu);
            menu.exec(angle->mapToGlobal(at));
        });
        inner->addWidget(angle);
    } else if (m_built.linear == false) {
        m_centerToggle = new QToolButton;
        m_centerToggle->setObjectName(QStringLiteral("gradientCenterToggle"));
        m_centerToggle->setText(tr("Center"));
        m_centerToggle->setIcon(picture(QStringLiteral("scope")));
        m_centerToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_centerToggle->setCheckable(true);
        const std::shared_ptr<FillStyleViewModel> model = m_viewModel;
        // Uses clicked, which Qt sends for user clicks but not for setChecked. applyStates can
        // therefore set the check mark from the model without the change being written back.
        connect(m_centerToggle, &QToolButton::clicked, this, [model](bool checked) { model->setIsCenteringGradient(checked); });
        inner->addWidget(m_centerToggle);
    }
    line->addItem(inner);
    line->addStretch(1);
    auto *swap = new QToolButton;
    swap->setObjectName(QStringLiteral("gradientSwapButton"));
    swap->setIcon(picture(QStringLiteral("arrow.left.arrow.right")));
    swap->setFixedWidth(30);
    swap->setToolTip(tr("Swap order of color stops"));
    const std::shared_ptr<FillStyleViewModel> model = m_viewModel;
    connect(swap, &QToolButton::clicked, this, [model] { model->reverseGradient(); });
    line->addWidget(swap);
    auto *options = new MenuButtonWithoutIndicator;
    options->setObjectName(QStringLiteral("gradientOptions"));
    options->setIcon(picture(QStringLiteral("ellipsis.circle")));
    options->setAutoRaise(true);
    options->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(options);
    // Filled each time it opens, because its entries depend on the gradient kind and on the
    // centering mode at that moment. Without the clear, each opening would add another set of
    // entries.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        fillOptionsMenu(*menu);
    });
    options->setMenu(menu);
    line->addWidget(options);
    return holder(line, QStringLiteral("fillGradientRow"));
}

// Used for the menu in the gradient row, the stop editor's menu and, through FillPalette, for
// menus supplied from outside. It adds to the given menu without clearing it, so a caller that
// reuses a menu has to empty it first.
void FillPaletteContents::fillOptionsMenu(QMenu &menu) const
{
    if (!m_viewModel)
        return;
    const std::shared_ptr<FillStyleViewModel> model = m_viewModel;
    QAction *reverse = menu.addAction(tr("Reverse the Gradient"));
    reverse->setObjectName(QStringLiteral("reverseGradient"));
    // The menu is the connection's context, so the connection ends with it, while the lambda's own
    // shared_ptr keeps the model alive until then.
    connect(reverse, &QAction::triggered, &menu, [model] { model->reverseGradient(); });
    QAction *distribute = menu.addAction(tr("Distribute the Colors Evenly"));
    distribute->setObjectName(QStringLiteral("distributeGradientColors"));
    connect(distribute, &QAction::triggered, &menu, [model] { model->distributeColorsEvenly(); });
    // Read from the model, not from m_built, so the entries fit the gradient as it is when the
    // menu is filled. A mixed selection gets just the two entries above.
    const std::optional<bool> linear = model->linearGradient().wrappedValue().singleValue();
    if (linear == true) {
        addDirectionItems(menu);
    } else if (linear == false) {
        // The value is captured along with the text, so a click does what the entry says: "Stop
        // Adjusting" was built with centering true and sets false.
        const bool centering = model->isCenteringGradient();
        QAction *adjust = menu.addAction(centering ? tr("Stop Adjusting the Gradient Center") : tr("Adjust the Gradient Center"));
        adjust->setObjectName(QStringLiteral("adjustGradientCenter"));
        // With no graphics to centre there is nothing to adjust; applyStates uses the same
        // condition for the toggle button.
        adjust->setEnabled(!model->gradientCenterGraphics().empty());
        connect(adjust, &QAction::triggered, &menu, [model, centering] { model->setIsCenteringGradient(!centering); });
        QAction *reset = menu.addAction(tr("Reset the Gradient Center"));
        reset->setObjectName(QStringLiteral("resetGradientCenter"));
        connect(reset, &QAction::triggered, &menu, [model] { model->resetGradientCenter(); });
    }
}

void FillPaletteContents::addDirectionItems(QMenu &menu) const
{
    menu.addSeparator();
    QAction *heading = menu.addAction(tr("Gradient Direction"));
    // A disabled action serves as a heading: it is shown but cannot be chosen.
    heading->setEnabled(false);
    const std::shared_ptr<FillStyleViewModel> model = m_viewModel;
    for (const FillControls::GradientDirection &direction : FillControls::gradientDirections()) {
        QAction *preset = menu.addAction(direction.arrow + QLatin1Char(' ') + tr(direction.text));
        // Copied out so the lambda carries a plain number and does not depend on the loop's
        // reference. Choosing the down arrow, for example, writes 90 to the gradient angle.
        const double angle = direction.angle;
        connect(preset, &QAction::triggered, &menu, [model, angle] {
            // Written as one value, so a selection with differing angles ends up with this angle
            // throughout. updatePalette follows the write, the same order as in opacityColor's
            // setter.
            model->gradientAngle().setWrappedValue(MultipleValues<double>::one(angle));
            model->updatePalette();
        });
    }
}

// Stacks the colour pair, the sliders for the given pattern and, where the pattern has a
// direction, an angle control. Slider limits are in the units of the bound cell, so a change to a
// limit changes the values a user can reach.
QWidget *FillPaletteContents::patternSection(VTFillType type)
{
    auto *stack = column(SpacingConstants::normal);
    const std::shared_ptr<FillStyleViewModel> model = m_viewModel;
    const FillControls::PatternTexts texts = FillControls::patternTexts(type);
    // Plastic keeps its highlight in a cell of its own; the other patterns use the general
    // background colour. Binding the wrong cell would make the second swatch, and the swap, edit a
    // colour this pattern does not use.
    ViewModelInspectedValue<Graphic, VTColor> &second =
        type == VTFillType::Plastic ? model->plasticBackgroundColor() : model->backgroundColor();
    auto *pair = new TwoColorSwitchableSwatches(
        inspectorBinding(model, model->solidFillColor()), inspectorBinding(model, second),
        {texts.firstLabel, texts.secondLabel, texts.firstHelp, texts.secondHelp, texts.swapHelp}, m_window);
    pair->setObjectName(QStringLiteral("fillColorPair"));
    stack->addWidget(pair, 0, Qt::AlignHCenter);
    switch (type) {
    case VTFillType::Stipple:
        stack->addWidget(sliderRow(model, model->stippleFrequency(), 0.1, 1.0, QStringLiteral("stippleDensityLess"),
                                   QStringLiteral("stippleDensityMore"), QStringLiteral("stippleDensitySlider"),
                                   tr("Stipple density")));
        stack->addWidget(sliderRow(model, model->stippleWidth(), 0.05, 1.0, QStringLiteral("stippleWidthLess"),
                                   QStringLiteral("stippleWidthMore"), QStringLiteral("stippleWidthSlider"),
                                   tr("The distance the stipple fill extends from the edge of the shape")));
        break;
    case VTFillType::Squiggle:
        // The picture at the 1.0 end is the high-frequency one and the picture at 21.0 the
        // low-frequency one. Going by these pictures, a larger value means fewer waves, so the
        // ends must not be exchanged to suit the cell's name.
        stack->addWidget(sliderRow(model, model->squiggleFrequency(), 1.0, 21.0, QStringLiteral("squiggleHighFrequency"),
                                   QStringLiteral("squiggleLowFrequency"), QStringLiteral("squiggleFrequencySlider"),
                                   tr("Squiggle frequency")));
        stack->addWidget(FillControls::angleAndThickness(model, model->squiggleWidth(), tr("Squiggle angle"),
                                                         tr("Squiggle thickness"), QStringLiteral("squiggle")));
        break;
    // The braces give the angle variable its own scope; without them the later case labels would
    // jump over its initialisation, which C++ rejects. Plastic has no thickness, so it uses the
    // bare angle control instead of angleAndThickness.
    case VTFillType::Plastic: {
        stack->addWidget(sliderRow(model, model->plasticCurve(), 0.0, 1.0, QStringLiteral("plasticLessSteep"),
                                   QStringLiteral("plasticMoreSteep"), QStringLiteral("plasticCurveSlider"), tr("Plastic curve")));
        auto *angle = new RotationControls(inspectorBinding(model, model->gradientAngle()));
        angle->setObjectName(QStringLiteral("plasticAngleControl"));
        angle->setToolTip(tr("Highlight angle"));
        stack->addWidget(angle, 0, Qt::AlignHCenter);
        break;
    }
    case VTFillType::Marker:
        stack->addWidget(sliderRow(model, model->markerSpacing(), 0.7, 1.3, QStringLiteral("markerSpacingLess"),
                                   QStringLiteral("markerSpacingMore"), QStringLiteral("markerSpacingSlider"),
                                   tr("Marker density")));
        // Marker is the one pattern with two sliders as well as the angle row, which makes its
        // section a row taller than the others.
        stack->addWidget(sliderRow(model, model->markerPattern(), 0.18, 1.0, QStringLiteral("crossHatchSmaller"),
                                   QStringLiteral("crossHatchBigger"), QStringLiteral("markerPatternSlider"),
                                   tr("Marker pattern size")));
        stack->addWidget(FillControls::angleAndThickness(model, model->markerWidth(), tr("Marker angle"),
                                                         tr("Marker thickness"), QStringLiteral("marker")));
        break;
    default:
        break;
    }
    QWidget *section = holder(stack, QStringLiteral("fillPatternSection"));
    // The other patterns are a row shorter than Marker, and the padding makes up height for them
    // above the effects. The canvas version shows no effects below and needs none.
    if (type != VTFillType::Marker && !m_editCanvas)
        section->setContentsMargins(0, 0, 0, patternBottomPadding);
    return section;
}

// Builds the blend and effect pickers with the warning and amount field. It stores the block, the
// warning and the amount separately, because applyStates controls each by a different condition.
QWidget *FillPaletteContents::effectsBlock()
{
    auto *stack = column(SpacingConstants::normal);
    using BlendPicker = MultipleValuesPickerExtended<VTBlendMode>;
    std::vector<BlendPicker::Item> blends;
    // A mode for which blendName returns an empty text is left out, so giving a mode a name is
    // what makes it appear in the picker.
    for (VTBlendMode mode : allCases<VTBlendMode>())
        if (const QString name = blendName(mode); !name.isEmpty())
            blends.push_back(BlendPicker::Item::main(name, mode));
    BlendPicker::Options textOnly;
    textOnly.imagePosition = BlendPicker::ImagePosition::NoImage;
    auto *blend = new BlendPicker(std::move(blends), inspectorBinding(m_viewModel, m_viewModel->blendMode()), textOnly);
    blend->setObjectName(QStringLiteral("fillBlendModePicker"));
    blend->setToolTip(tr("The blend mode controls how the color interacts with whatever is below it on the canvas"));

    using EffectPicker = MultipleValuesPickerExtended<VTFillFilterType>;
    std::vector<EffectPicker::Item> effects;
    for (VTFillFilterType filter : allCases<VTFillFilterType>()) {
        EffectPicker::Item item = EffectPicker::Item::main(filterName(filter), filter);
        item.help = FillControls::effectHelp(filter);
        effects.push_back(item);
        // Sets the "no effect" entry apart from the real effects that follow it.
        if (filter == VTFillFilterType::None)
            effects.push_back(EffectPicker::Item::separator());
    }
    EffectPicker::Options effectOptions;
    effectOptions.imagePosition = EffectPicker::ImagePosition::NoImage;
    auto *effect = new EffectPicker(std::move(effects), inspectorBinding(m_viewModel, m_viewModel->effect()), effectOptions);
    effect->setObjectName(QStringLiteral("fillEffectPicker"));
    effect->setToolTip(tr("Background distortion effect"));

    // The two pickers start on one line, the labels standing left of it.
    auto *blendLabel = new PaletteLabel(tr("Blend:"));
    auto *effectLabel = new PaletteLabel(tr("Effect:"));
    // Both labels take the wider size hint: with hints of 34 and 38, both become 38 wide.
    // Measuring after the translated text is set keeps the pickers aligned in each language.
    const int labelWidth = std::max(blendLabel->sizeHint().width(), effectLabel->sizeHint().width());
    blendLabel->setFixedWidth(labelWidth);
    effectLabel->setFixedWidth(labelWidth);
    blendLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    effectLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *blendRow = row(SpacingConstants::normal);
    blendRow->addWidget(blendLabel);
    blendRow->addWidget(blend, 1);
    stack->addItem(blendRow);

    auto *effectRow = row(SpacingConstants::normal);
    effectRow->addWidget(effectLabel);
    effectRow->addWidget(effect, 1);
    // Created whatever the current state is; applyStates, which rebuild calls last, decides
    // whether it is visible. Colour and blend changes can thus show or hide it without a rebuild.
    auto *warning = pictureLabel(QStringLiteral("exclamationmark.triangle"), QStringLiteral("fillEffectWarning"));
    warning->setObjectName(QStringLiteral("fillEffectWarning"));
    warning->setToolTip(tr("Effects apply to objects below. To see the effect, use a fill color with transparency or "
                           "choose a blend type which allows the background to be visible."));
    m_warning = warning;
    effectRow->addWidget(warning);
    // Its number format and tip are settled here for the effect now chosen. That is why the effect
    // is part of Shape: going from Blur to Magnify has to rebuild the field to get percent
    // formatting.
    m_effectAmount = FillControls::effectValueControl(m_viewModel);
    // The field's own help names the effect; without one, the row says what the amount is.
    if (m_effectAmount->toolTip().isEmpty())
        m_effectAmount->setToolTip(tr("Amount of distortion"));
    effectRow->addWidget(m_effectAmount);
    stack->addItem(effectRow);
    // The holder is kept so that one setEnabled call reaches both pickers and the amount field.
    m_effects = holder(stack, QStringLiteral("fillEffectsBlock"));
    return m_effects;
}

// The ruler's short form offers just the colour. The well goes into m_colorWell, as in colorRow,
// so applyStates treats both alike.
QWidget *FillPaletteContents::rulerContent()
{
    auto *line = row(SpacingConstants::normal);
    auto *well = new ColorWell(inspectorBinding(m_viewModel, m_viewModel->solidFillColor()), m_window, true);
    well->setObjectName(QStringLiteral("fillRulerColorWell"));
    well->setToolTip(tr("Fill color"));
    m_colorWell = well;
    line->addWidget(well);
    line->addStretch(1);
    return holder(line, QStringLiteral("fillRulerRow"));
}

// Evaluated on demand and not cached, since the answer depends on colours, alpha and gradient
// stops that change without altering the shape.
bool FillPaletteContents::effectWarningShown() const
{
    return m_viewModel && FillControls::effectIsHidden(*m_viewModel);
}

// Sets states on existing widgets and creates none, so it can run on each refresh. Every pointer
// is tested because the mode and the fill type decide which widgets were built.
void FillPaletteContents::applyStates()
{
    if (!m_viewModel)
        return;
    const bool disabled = m_viewModel->disabled();
    // Mixed types compare unequal to None, so transparency and effects stay usable when just part
    // of the selection has no fill.
    const bool noFill = m_viewModel->fillType().wrappedValue().singleValue() == VTFillType::None;
    // Blocks the whole column for the canvas background while reference graphics are edited. In Qt
    // a child of a disabled parent stays disabled, so the calls below cannot turn single controls
    // back on.
    if (m_column)
        m_column->setEnabled(!(m_editCanvas && m_built.referenceGraphics));
    if (m_type)
        m_type->setEnabled(!disabled);
    if (m_colorWell)
        m_colorWell->setEnabled(!disabled);
    // The slider is built for the canvas too but stays disabled there.
    if (m_alpha)
        m_alpha->setEnabled(!m_editCanvas && !disabled && !noFill);
    if (m_effects)
        m_effects->setEnabled(!disabled && !noFill);
    if (m_warning)
        m_warning->setVisible(effectWarningShown());
    // Enabled while the effects are mixed, since an empty optional differs from None. The
    // surrounding block still wins: with no fill, m_effects is disabled and this field with it.
    if (m_effectAmount)
        m_effectAmount->setEnabled(m_viewModel->effect().wrappedValue().singleValue() != VTFillFilterType::None);
    if (m_centerToggle) {
        // Also reflects a centering mode switched from the menu or elsewhere in the model;
        // setChecked sends no clicked signal, so nothing is written back.
        m_centerToggle->setChecked(m_viewModel->isCenteringGradient());
        m_centerToggle->setEnabled(!m_viewModel->gradientCenterGraphics().empty());
    }
}

// FillPalette ------------------------------------------------------------------------------------

FillPalette::FillPalette(const PaletteEnvironment &environment, DisplayMode mode, bool editCanvas, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fillPalette"));
    // A null environment view model, or one of another type, gives null here. The palette then has
    // no model and no contents, and methods that use the contents have to allow for that.
    auto *window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    std::shared_ptr<FillStyleViewModel> model;
    // The canvas background and the selected graphics have separate fill models in the window;
    // editCanvas picks one here and is passed on, so the contents leave out what does not suit the
    // canvas.
    if (window)
        model = editCanvas ? window->canvasFillStyleViewModel.get() : window->fillStyleViewModel.get();
    m_contents = model ? new FillPaletteContents(window, model, mode, editCanvas) : nullptr;
    // Called even with null contents, so the placing step also has to deal with a palette that has
    // nothing to show.
    InspectorRulerRow::placeContent(this, PaletteType::fill, environment, mode, m_contents);
}

void FillPalette::fillOptionsMenu(QMenu &menu) const
{
    // With no contents the menu is left as it came.
    if (FillPaletteContents *shown = contents())
        shown->fillOptionsMenu(menu);
}

void FillPalette::registerContent()
{
    // The maker passes just the environment and the user's display mode, so editCanvas and the
    // parent take their defaults. The cast gives the lambda the return type QWidget pointer in
    // place of FillPalette pointer.
    PaletteContentRegistry::registerMaker(PaletteType::fill, [](const Palette &palette, const PaletteEnvironment &environment) {
        return static_cast<QWidget *>(new FillPalette(environment, palette.userDisplayMode()));
    });
}
