/*
 * Builds the font palette in a layout chosen by display mode, and the palette that holds the size
 * field alone, with controls bound to the text style view model. rebuild() clears the body and
 * calls one layout method, which makes the controls and enters them in the body's lists and
 * pointers. applyStates() then walks those to enable, hide or check them. A refresh of the model
 * runs applyStates() by itself unless the font faces changed, in which case the controls are built
 * anew. registerContent() hands the makers to the palette registry.
 */
#include "FontPalette.h"

#include "FontControlGroup.h"
#include "FontPickers.h"

#include <TavloUI/Inspectors/TextPosition/TextPositionControls.h>

#include <TavloUI/ColorPicker/ColorEnvironment.h>
#include <TavloUI/ColorPicker/ColorWell.h>
#include <TavloUI/Controls/InkedPicture.h>
#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/Inspectors/InspectorRebuild.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/Inspectors/InspectorRulerRow.h>
#include <TavloUI/PaletteChrome/SmartPaletteAlignment.h>
#include <TavloUI/PaletteControls/PaletteLabel.h>
#include <TavloUI/PaletteControls/TextFieldWithSteppers.h>
#include <TavloUI/PaletteControls/UnitTextField.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Scale/VTScale.h>
#include <TavloShapes/Styles/StyleType.h>
#include <TavloShapes/TextStyles/VSStyleAttribute.h>

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QToolButton>

namespace {

using InspectorRows::holder;
using InspectorRows::row;

// A free function has no translation context of its own, so the text is looked up in that of
// FontPaletteBody.
QString mixed()
{
    return FontPaletteBody::tr("mixed");
}

// Mixed values match neither true nor false. A negated test therefore covers two cases:
// !isOneOf(v, true) holds when v is false throughout and also when it is mixed.
bool isOneOf(const MultipleValues<bool> &value, bool expected)
{
    return value.isOne() && *value.singleValue() == expected;
}

/// A reset button: a cross in a circle that keeps its place while hidden.
QToolButton *resetButton(const QString &name, const QString &help)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setToolTip(help);
    button->setIcon(InkedPicture::icon(QStringLiteral(":/TavloUI/palettes/xmark.circle.fill.svg")));
    button->setIconSize(QSize(11, 11));
    QSizePolicy policy = button->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
    return button;
}

/// The font size field alone. Like the size fields of the other layouts it takes no typing while
/// there is no text style to write to (nothing editable inspected); while text is edited on the
/// canvas it writes the editor's selection.
class FontSizePalette : public QWidget
{
public:
    explicit FontSizePalette(const std::shared_ptr<TextStyleViewModel> &viewModel) : m_viewModel(viewModel)
    {
        setObjectName(QStringLiteral("fontSizePalette"));
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The width handed over is for the text box alone; taking off the stepper width leaves the
        // box and its steppers at sizeControlWidth together.
        m_field = FontPaletteBody::fontSizeField(viewModel, FontPaletteBody::sizeControlWidth - FontPaletteBody::stepperWidth);
        layout->addWidget(m_field);
        // The notice reports later changes only, so the state is also applied once by hand below.
        m_refreshToken = viewModel->observeRefresh([this](int) { applyState(); });
        applyState();
    }

private:
    // Once the model is gone the field keeps the state it had last.
    void applyState()
    {
        if (const std::shared_ptr<TextStyleViewModel> model = m_viewModel.lock())
            m_field->setEnabled(!model->editableEffectiveSelectedStyles().empty());
    }

    std::weak_ptr<TextStyleViewModel> m_viewModel;
    QWidget *m_field = nullptr;
    NotificationToken m_refreshToken;
};

} // namespace

// FontPaletteBody ---------------------------------------------------------------------------------

FontPaletteBody::FontPaletteBody(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent)
    : QWidget(parent), m_environment(environment), m_mode(mode)
{
    setObjectName(QStringLiteral("fontPaletteBody"));
    ColorEnvironment::setCustomColorList(this, StyleTypeMask(StyleType::Font));
    // The cast gives null for a missing view model as well as for one of another class.
    // m_viewModel then stays empty, and rebuild() leaves the body without controls.
    m_window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    if (m_window)
        m_viewModel = m_window->textStyleViewModel.get();
    // Made before rebuild(), because kerningRow() passes it to its field. The same formatter
    // serves every later rebuild, so its input action needs setting just once.
    m_kerningFormatter = std::make_shared<PtNumberFormatter>(std::nullopt);
    if (m_viewModel) {
        m_refreshToken = m_viewModel->observeRefresh([this](int) { refresh(); });
        // Emptying the kerning field puts the font's standard spacing back.
        std::weak_ptr<TextStyleViewModel> weak = m_viewModel;
        // Blanks count as empty too. After the write the model reports automatic kerning, and the
        // binding in kerningRow() answers with no value, which brings up the placeholder. The
        // model is held weakly, so the formatter does not keep it alive.
        m_kerningFormatter->setInputAction([weak](const QString &typed) {
            const std::shared_ptr<TextStyleViewModel> model = weak.lock();
            if (model && typed.trimmed().isEmpty())
                model->automaticKerning().setWrappedValue(MultipleValues<bool>::one(true));
        });
    }
    rebuild();
}

void FontPaletteBody::refresh()
{
    // The face picker and the FontControlGroup receive their faces when they are made, so a
    // changed list calls for new controls. Changes of other values are met by applyStates().
    if (m_viewModel && m_viewModel->fontFaces() != m_builtFaces) {
        // The states can be skipped on this path, as rebuild() ends with applyStates() itself.
        m_rebuild.request(this, [this] { rebuild(); });
        return;
    }
    applyStates();
}

// Every list and pointer that a layout method fills has to be emptied here together with the
// controls. They hold plain pointers, and applyStates() would otherwise reach for controls of the
// layout before.
void FontPaletteBody::rebuild()
{
    InspectorRebuild::clear(*this);
    m_disabledWithModel.clear();
    m_disabledWithoutEditable.clear();
    m_faces = m_kerningReset = m_lineSpacingReset = nullptr;
    m_lineSpacingField = nullptr;
    m_refreshers.clear();
    // A widget takes one layout at a time, so this relies on the clearing above having removed the
    // previous one.
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    if (!m_viewModel)
        return;
    // Stored ahead of the layouts, since facePicker() and smartLayout() read it, and refresh()
    // compares the model with it later.
    m_builtFaces = m_viewModel->fontFaces();
    switch (m_mode) {
    case DisplayMode::ruler:
        stack->addWidget(new InspectorRulerRow(PaletteType::font, m_environment, rulerControls()));
        break;
    case DisplayMode::smart:
        stack->addWidget(smartLayout());
        break;
    case DisplayMode::hud:
        stack->addWidget(hudLayout());
        break;
    case DisplayMode::full:
    // Both modes share one method, which looks at m_mode again and adds the grid of further
    // settings for full alone.
    case DisplayMode::medium:
        stack->addWidget(fullLayout());
        break;
    }
    // New controls know nothing of the model's state yet; without this call they would stay
    // enabled, with both reset buttons in view, until the next refresh.
    applyStates();
}

// Takes the model as an argument because FontSizePalette uses the field without a body. Neither
// zero nor a negative number is allowed as a size.
QWidget *FontPaletteBody::fontSizeField(const std::shared_ptr<TextStyleViewModel> &viewModel, double maximumTextWidth)
{
    UnitFieldOptions options;
    options.includeSteppers = true;
    options.currentScale = VTScale::unitPointScale();
    options.fieldPrecision = 0.125;
    options.allowNegatives = false;
    options.allowZero = false;
    options.incrementByTinyUnits = true;
    options.usePartialDecrements = true;
    auto *field = NewUnitValuesTextField::forLengths(options, inspectorBinding(viewModel, viewModel->fontSize()), std::nullopt,
                                                     mixed());
    field->setObjectName(QStringLiteral("fontSizeField"));
    field->setMaximumTextFieldWidth(maximumTextWidth);
    field->setToolTip(tr("Font size"));
    return field;
}

QWidget *FontPaletteBody::familyButton(bool iconOnly)
{
    auto *button = new FontFamilyButton(m_viewModel, iconOnly);
    button->setToolTip(tr("Font family"));
    return button;
}

QWidget *FontPaletteBody::facePicker()
{
    // The pull-down's label is a typeface sign; the faces are its items.
    QWidget *picker = fontFaceOptions(m_viewModel, m_builtFaces, QStringLiteral("Aa"));
    picker->setToolTip(tr("Typeface"));
    // Kept for applyStates(), which gives the picker a condition of its own. Layouts without a
    // picker leave the pointer null.
    m_faces = picker;
    return picker;
}

// Makes buttons that share a fixed width evenly, each with a refresher in m_refreshers that
// applyStates() runs to bring its mark in line with the model.
QWidget *FontPaletteBody::lineToggles()
{
    auto *group = new QWidget;
    group->setObjectName(QStringLiteral("fontLineToggles"));
    auto *layout = row(0);
    group->setLayout(layout);
    auto toggle = [&](const QString &image, const QString &help, ViewModelInspectedValue<VSStyle, bool> &cell) {
        auto *button = new QToolButton;
        button->setObjectName(QStringLiteral("fontToggle.") + image);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setToolTip(help);
        button->setIcon(InkedPicture::icon(QStringLiteral(":/TavloUI/palettes/%1.svg").arg(image)));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        const ControlBinding<MultipleValues<bool>> binding = inspectorBinding(m_viewModel, cell);
        // On only when every inspected run has the line; switching writes the new state to all.
        auto show = [button, binding] { button->setChecked(isOneOf(binding.value(), true)); };
        // toggled also fires when show() changes the mark, so the handler writes only if the model
        // disagrees with the button. Suppose the value goes from on to mixed: show() unchecks the
        // button, on is false, the test for "all true" is false as well, and nothing is written.
        // Without the comparison this would take the line from all the text. A click on the mixed
        // button gives on = true against false, and true is written.
        connect(button, &QToolButton::toggled, button, [binding](bool on) {
            if (isOneOf(binding.value(), true) != on)
                binding.setValue(MultipleValues<bool>::one(on));
        });
        // The refresher holds the bare button pointer, which is why rebuild() drops the refreshers
        // along with the controls.
        m_refreshers.push_back(show);
        show();
        layout->addWidget(button);
    };
    toggle(QStringLiteral("underline"), tr("Underline"), m_viewModel->underline());
    toggle(QStringLiteral("strikethrough"), tr("Strikethrough"), m_viewModel->strikethrough());
    group->setFixedWidth(int(underlineAndStrikethroughControlWidth));
    return group;
}

// With fixedWidth false the width is set here to colorWellWidth; with true it is left to the
// ColorWell.
QWidget *FontPaletteBody::colorWell(bool fixedWidth)
{
    auto *well = new ColorWell(inspectorBinding(m_viewModel, m_viewModel->fontColor()), m_window, fixedWidth);
    well->setObjectName(QStringLiteral("fontColorWell"));
    well->setToolTip(tr("Text color"));
    if (!fixedWidth)
        well->setFixedWidth(int(colorWellWidth));
    return well;
}

// Puts a binding of its own between the field and the model's kerning, so that "no value" can
// stand for the standard spacing on the way out and is held back on the way in. Observation passes
// straight through to the kerning value.
QWidget *FontPaletteBody::kerningRow()
{
    const std::shared_ptr<TextStyleViewModel> model = m_viewModel;
    // While the font's standard spacing is in use the field shows "default" instead of a value.
    const ControlBinding<MultipleValues<std::optional<double>>> kerning = inspectorBinding(model, model->kerning());
    const ControlBinding<MultipleValues<std::optional<double>>> shown(
        [model, kerning] {
            // Only automatic kerning throughout hides the number. If part of the text has its own
            // kerning the test fails, and the field gets the kerning value as the model gives it,
            // mixed or not.
            if (isOneOf(model->automaticKerning().wrappedValue(), true))
                return MultipleValues<std::optional<double>>::one(std::nullopt);
            return kerning.value();
        },
        [kerning](const MultipleValues<std::optional<double>> &value) {
            // An empty field is the formatter's to handle (back to the standard spacing).
            if (value.isOne() && value.singleValue()->has_value())
                kerning.setValue(value);
        },
        [kerning](auto observer) { return kerning.observe(std::move(observer)); });
    NumberFieldSettings settings;
    settings.formatter = m_kerningFormatter;
    settings.delta = 0.1;
    settings.maximumTextFieldWidth = kerningControlWidth - stepperWidth;
    settings.placeholder = tr("default");
    settings.multipleValuesPlaceholder = mixed();
    settings.stepsWithoutValue = true;
    auto *field = new ValuesTextFieldWithSteppers(shown, settings);
    field->setObjectName(QStringLiteral("fontKerningField"));
    auto *reset = resetButton(QStringLiteral("fontKerningReset"), tr("Return to default kerning"));
    // Switches the flag and leaves the kerning number alone. The update afterwards has the model
    // gather its values again, so that the field and this button can follow.
    connect(reset, &QToolButton::clicked, this, [model] {
        model->automaticKerning().setWrappedValue(MultipleValues<bool>::one(true));
        model->updatePalette();
    });
    // applyStates() shows the button while some of the text departs from the standard spacing.
    m_kerningReset = reset;
    auto *line = row(SpacingConstants::small);
    line->addWidget(field);
    line->addWidget(reset);
    return holder(line, QStringLiteral("fontKerningRow"));
}

QWidget *FontPaletteBody::lineSpacingRow()
{
    const std::shared_ptr<TextStyleViewModel> model = m_viewModel;
    // Our files keep line spacing as a multiple of the line height; while the standard spacing is
    // in use the field shows it as its placeholder.
    NumberFieldSettings settings;
    settings.formatter = std::make_shared<NumberFormatter>();
    // Digits and minimum are set before the formatter is used for the placeholder, so the default
    // reads in the same form as a typed value, with one decimal at most.
    settings.formatter->setMaximumFractionDigits(1);
    settings.formatter->setMinimum(0.0);
    settings.placeholder = settings.formatter->stringFromNumber(
        VSStyleAttribute::paragraphLineSpacing()->defaultValue().toDouble());
    settings.delta = 0.1;
    settings.maximumTextFieldWidth = lineSpacingControlWidth - stepperWidth;
    settings.multipleValuesPlaceholder = mixed();
    auto *field = ValuesTextFieldWithSteppers::forValues(inspectorBinding(model, model->paragraphLineSpacing()), settings);
    field->setObjectName(QStringLiteral("fontLineSpacingField"));
    field->setToolTip(tr("Line spacing"));
    // applyStates() needs the field itself, to enable it by the model's own line spacing condition
    // and to force the placeholder.
    m_lineSpacingField = field;
    auto *reset = resetButton(QStringLiteral("fontLineSpacingReset"), tr("Return to default line spacing"));
    // Standard spacing is a matter of the custom flag, not of a number: with the flag false
    // throughout, applyStates() forces the placeholder and hides this button.
    connect(reset, &QToolButton::clicked, this, [model] {
        model->customLineSpacing().setWrappedValue(MultipleValues<bool>::one(false));
        model->updatePalette();
    });
    m_lineSpacingReset = reset;
    auto *line = row(SpacingConstants::small);
    line->addWidget(field);
    line->addWidget(reset);
    return holder(line, QStringLiteral("fontLineSpacingRow"));
}

// Stacks two rows for the medium mode and adds a grid of labelled settings below them for the full
// one. Whole rows go into m_disabledWithModel, since disabling a holder disables the controls in
// it.
QWidget *FontPaletteBody::fullLayout()
{
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("fontFullLayout"));
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(int(SpacingConstants::normal));

    auto *first = row(SpacingConstants::large);
    // The stretch of 1 gives spare width to the family button, while the size field keeps to its
    // own.
    first->addWidget(familyButton(false), 1);
    first->addWidget(fontSizeField(m_viewModel, sizeControlWidth - stepperWidth));
    QWidget *firstRow = holder(first, QStringLiteral("fontFamilyRow"));
    m_disabledWithModel.push_back(firstRow);
    stack->addWidget(firstRow);

    auto *second = row(SpacingConstants::normal);
    second->addWidget(facePicker());
    second->addWidget(lineToggles());
    second->addWidget(colorWell(false));
    second->addStretch(1);
    QWidget *secondRow = holder(second, QStringLiteral("fontFaceRow"));
    m_disabledWithModel.push_back(secondRow);
    stack->addWidget(secondRow);

    if (m_mode == DisplayMode::full) {
        auto *divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        divider->setFrameShadow(QFrame::Sunken);
        stack->addWidget(divider);
        auto *grid = new QGridLayout;
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(int(SpacingConstants::normal));
        grid->setVerticalSpacing(int(SpacingConstants::normal));
        // Captures by reference, so it may be called only within this method. It places a label in
        // column 0 and its control in column 1 of the given grid row.
        auto addRow = [&](int index, const QString &label, QWidget *content, const QString &help, const QString &name) {
            auto *title = new PaletteLabel(label);
            title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            auto *line = row(SpacingConstants::normal);
            line->addWidget(title);
            QWidget *labelHolder = holder(line, name + QStringLiteral("Label"));
            labelHolder->setToolTip(help);
            // A control that brings its own tip keeps it; one without takes the help text of its
            // label.
            content->setToolTip(content->toolTip().isEmpty() ? help : content->toolTip());
            grid->addWidget(labelHolder, index, 0, Qt::AlignRight);
            grid->addWidget(content, index, 1, Qt::AlignLeft);
            // Label and control are separate cells with no common holder, so each has to be listed
            // for disabling.
            m_disabledWithModel.push_back(labelHolder);
            m_disabledWithModel.push_back(content);
        };
        QWidget *capitals = fontCapOptions(m_viewModel);
        capitals->setFixedWidth(int(capitalizationControlWidth));
        addRow(0, tr("Capitalization:"), capitals,
               tr("How text should be capitalized for display. This does not modify the original text."),
               QStringLiteral("fontCapitalization"));
        addRow(1, tr("Kerning:"), kerningRow(), tr("The amount of space between text characters"),
               QStringLiteral("fontKerning"));
        addRow(2, tr("Line Spacing:"), lineSpacingRow(), tr("The amount of space between lines of text"),
               QStringLiteral("fontLineSpacing"));
        // Column 2 holds nothing and takes the spare width, which keeps labels and controls
        // together on the left.
        grid->setColumnStretch(2, 1);
        stack->addLayout(grid);
    }
    return column;
}

// The first row has no holder, because its two controls follow different rules: the family button
// goes by the model's disabled flag, the size field by whether there are styles to write to. With
// the flag set and such styles present, the size can still be changed.
QWidget *FontPaletteBody::smartLayout()
{
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("fontSmartLayout"));
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(int(SpacingConstants::normal));
    stack->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *first = row(SpacingConstants::normal);
    QWidget *family = familyButton(false);
    SmartPaletteAlignment::setCentreGuide(family);
    m_disabledWithModel.push_back(family);
    first->addWidget(family, 1);
    QWidget *size = fontSizeField(m_viewModel, sizeControlWidth - stepperWidth);
    // Between these two limits the size field can give way when the palette is narrow.
    size->setMinimumWidth(30);
    size->setMaximumWidth(int(sizeControlWidth));
    m_disabledWithoutEditable.push_back(size);
    first->addWidget(size);
    stack->addLayout(first);

    auto *second = row(SpacingConstants::normal);
    second->addWidget(colorWell(true));
    // The group builds its menus from this list once, so it depends on refresh() asking for a
    // rebuild when the faces change.
    second->addWidget(new FontControlGroup(m_viewModel, m_builtFaces));
    second->addStretch(1);
    QWidget *secondRow = holder(second, QStringLiteral("fontEmphasisRow"));
    m_disabledWithModel.push_back(secondRow);
    stack->addWidget(secondRow);
    return column;
}

// Uses a plain number field that steps by 1, in place of the unit field of the other layouts. The
// holder is disabled as a whole by the model's flag.
QWidget *FontPaletteBody::rulerControls()
{
    auto *line = row(SpacingConstants::normal);
    line->addWidget(colorWell(true));
    NumberFieldSettings settings;
    settings.delta = 1.0;
    settings.multipleValuesPlaceholder = mixed();
    settings.allowNegative = false;
    settings.allowZero = false;
    auto *size = ValuesTextFieldWithSteppers::forValues(inspectorBinding(m_viewModel, m_viewModel->fontSize()), settings);
    size->setObjectName(QStringLiteral("fontRulerSizeField"));
    size->setToolTip(tr("Font size in points"));
    size->setFixedWidth(int(PaletteConstants::rulerTextFieldWidth));
    line->addWidget(size);
    QWidget *controls = holder(line, QStringLiteral("fontRulerControls"));
    controls->setFixedHeight(int(PaletteConstants::rulerControlHeight));
    m_disabledWithModel.push_back(controls);
    return controls;
}

// Puts the text controls in one row and the placement controls, if there are any, in a second row
// below.
QWidget *FontPaletteBody::hudLayout()
{
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("fontHudLayout"));
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(int(SpacingConstants::normal));
    stack->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *first = row(SpacingConstants::normal);
    QWidget *family = familyButton(true);
    family->setMinimumWidth(50);
    first->addWidget(family);
    QWidget *faces = facePicker();
    faces->setMinimumWidth(60);
    first->addWidget(faces);
    first->addWidget(lineToggles());
    // The text box may take up to 76, yet the next line fixes the whole field at 76, so the
    // steppers get their room out of the text box.
    QWidget *size = fontSizeField(m_viewModel, 76);
    size->setFixedWidth(76);
    first->addWidget(size);
    first->addWidget(colorWell(false));
    QWidget *firstRow = holder(first, QStringLiteral("fontHudRow"));
    // The HUD follows no disabled flag; only what has nowhere to go is disabled.
    m_disabledWithoutEditable.push_back(firstRow);
    stack->addWidget(firstRow);
    // There is no placement row without a text position model, and the HUD then ends after the
    // first row.
    if (QWidget *placement = hudPlacementRow())
        stack->addWidget(placement);
    return column;
}

// m_window can be used unchecked here: layouts are built only when m_viewModel is set, and that is
// taken from m_window. The row enters neither of the disabling lists, so applyStates() leaves it
// alone.
QWidget *FontPaletteBody::hudPlacementRow()
{
    const std::shared_ptr<TextPositionViewModel> position = m_window->textPositionViewModel.get();
    if (!position)
        return nullptr;
    auto *line = row(SpacingConstants::normal);
    QWidget *alignment = horizontalAlignmentSegments(position);
    alignment->setFixedWidth(120);
    line->addWidget(alignment);
    QWidget *placement = verticalAlignmentSegments(position);
    placement->setFixedWidth(90);
    line->addWidget(placement);
    auto *flow = new TextFlowPicker(position, true);
    flow->setToolTip(tr("How text should lay out relative to the shape"));
    flow->setFixedWidth(50);
    line->addWidget(flow);
    line->addStretch(1);
    return holder(line, QStringLiteral("fontHudPlacementRow"));
}

// Can be run at any time and any number of times, since it derives each state afresh from the
// model. The disabled flag and the presence of editable styles are separate conditions, and a
// control may stand under both: in the full layout the face picker works only if its row is
// enabled too.
void FontPaletteBody::applyStates()
{
    if (!m_viewModel)
        return;
    const bool disabled = m_viewModel->disabled();
    const bool editable = !m_viewModel->editableEffectiveSelectedStyles().empty();
    for (QWidget *widget : m_disabledWithModel)
        widget->setEnabled(!disabled);
    for (QWidget *widget : m_disabledWithoutEditable)
        widget->setEnabled(editable);
    // Faces belong to a family, so with text in two families, or none, there is no single list to
    // choose from.
    if (m_faces)
        m_faces->setEnabled(m_viewModel->fontFamilies().size() == 1 && editable);
    // The two flags are worded the other way round: standard is automaticKerning true here and
    // customLineSpacing false below. Mixed values match neither, so the button shows and one click
    // can bring all the text back to the standard.
    if (m_kerningReset)
        m_kerningReset->setVisible(!disabled && !isOneOf(m_viewModel->automaticKerning().wrappedValue(), true));
    if (m_lineSpacingReset)
        m_lineSpacingReset->setVisible(!disabled && !isOneOf(m_viewModel->customLineSpacing().wrappedValue(), false));
    // Enabling the field does not override a disabled row around it, because a Qt widget stays
    // disabled while its parent is. With mixed flags the placeholder is not forced, and the field
    // shows what its binding gives.
    if (m_lineSpacingField) {
        m_lineSpacingField->setEnabled(m_viewModel->lineSpacingEnabled());
        m_lineSpacingField->setForcesPlaceholder(isOneOf(m_viewModel->customLineSpacing().wrappedValue(), false));
    }
    // Runs last and may fire toggled on the buttons; the comparison in lineToggles() keeps that
    // from writing to the model.
    for (const auto &refresh : m_refreshers)
        refresh();
}

// FontPalette --------------------------------------------------------------------------------------

FontPalette::FontPalette(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fontPalette"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    // Without a text style model the palette stays an empty widget, and m_body is not assigned
    // here.
    if (window && window->textStyleViewModel.get()) {
        m_body = new FontPaletteBody(environment, mode);
        layout->addWidget(m_body);
    }
}

void FontPalette::registerContent()
{
    // The display mode is read when the content is made and passed on to the body, which keeps it
    // for every rebuild.
    PaletteContentRegistry::registerMaker(PaletteType::font, [](const Palette &palette, const PaletteEnvironment &environment) {
        return static_cast<QWidget *>(new FontPalette(environment, palette.userDisplayMode()));
    });
    // The display mode plays no part here: the size field looks the same in each.
    PaletteContentRegistry::registerMaker(PaletteType::fontSize, [](const Palette &, const PaletteEnvironment &environment) {
        auto *window = dynamic_cast<TavloViewModel *>(environment.viewModel);
        // The cast gives both returns of the lambda the type QWidget *, which the deduced return
        // type requires.
        if (window && window->textStyleViewModel.get())
            return static_cast<QWidget *>(new FontSizePalette(window->textStyleViewModel.get()));
        auto *empty = new QWidget;
        empty->setObjectName(QStringLiteral("fontSizePalette"));
        return empty;
    });
    // These two show nothing.
    for (PaletteType empty : {PaletteType::fontOnly, PaletteType::fontEmphasis})
        PaletteContentRegistry::registerMaker(empty, [](const Palette &, const PaletteEnvironment &) { return new QWidget; });
}
