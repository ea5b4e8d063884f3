/*
 * Chooses pictures, texts and presets by fill type, builds two bound control groups, and decides
 * when an effect cannot show through the fill. Code that reads the model directly goes through
 * singleValue(), which is empty while the selection is mixed, and each reader has a defined answer
 * for that case. Edits travel back to the model through bindings, not return values. The effect
 * amount field is configured once from the effect current at that moment, so its user has to build
 * it again when the effect changes.
 */
#include "FillControls.h"

#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/Inspectors/PercentFormatter.h>
#include <TavloUI/PaletteControls/NumberFormatter.h>
#include <TavloUI/PaletteControls/RotationControls.h>
#include <TavloUI/PaletteControls/TextFieldWithSteppers.h>
#include <TavloUI/PaletteControls/UnitTextField.h>
#include <TavloUI/Palettes/PaletteConstants.h>

#include <TavloShapes/Scale/VTScale.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

using namespace InspectorRows;

namespace {

QString tr(const char *text) { return QCoreApplication::translate("FillControls", text); }

constexpr int angleRowHeight = 18;
constexpr int thicknessFieldWidth = 60;
constexpr int effectFieldWidth = 60;

// Despite the name, alpha is not checked: a colour with alpha 0.3 passes through. Mixed colours
// and colours with a non-zero pattern index give nullopt.
std::optional<VTColor> opaqueCandidate(const MultipleValues<VTColor> &color)
{
    const std::optional<VTColor> single = color.singleValue();
    if (!single || single->patternIndex() != 0)
        return std::nullopt;
    return single;
}

// Mixed colours count as not opaque, and the comparison is exact, so alpha 0.99 is already
// see-through. Callers can thus take true as certain for the whole selection.
bool isOpaque(const MultipleValues<VTColor> &color)
{
    const std::optional<VTColor> single = color.singleValue();
    return single && single->alphaComponent() == 1.0;
}

} // namespace

namespace FillControls {

QIcon fillImage(VTFillType type)
{
    switch (type) {
    case VTFillType::None:
        return picture(QStringLiteral("noFillTemplate"));
    case VTFillType::Solid:
    case VTFillType::SolidLike:
        return picture(QStringLiteral("SolidFillTemplate"));
    case VTFillType::LinearGradient:
    case VTFillType::Gradient:
        return picture(QStringLiteral("LinearGradientTemplate"));
    case VTFillType::RadialGradient:
        return picture(QStringLiteral("RadialGradientTemplate"));
    case VTFillType::Stipple:
        return picture(QStringLiteral("StippleFillTemplate"));
    case VTFillType::Squiggle:
        return picture(QStringLiteral("SquiggleFillTemplate"));
    case VTFillType::Plastic:
        return picture(QStringLiteral("PlasticFillTemplate"));
    case VTFillType::Marker:
        return picture(QStringLiteral("MarkerFillTemplate"));
    }
    // Reached by a value that matches no case; the switch has no default, which lets a compiler
    // point out an enumerator added later.
    return QIcon();
}

ControlBinding<std::optional<VTColor>> opacityColor(const std::shared_ptr<FillStyleViewModel> &model)
{
    using Binding = ControlBinding<std::optional<VTColor>>;
    // The lambdas hold the model by shared_ptr, so it lives as long as the binding does. The
    // getter and the observer both filter through opaqueCandidate, so a listener is told the same
    // value a read would give.
    return Binding([model] { return opaqueCandidate(model->solidFillColor().wrappedValue()); },
                   [model](const std::optional<VTColor> &color) {
                       // An empty colour stands for "nothing single to show" and must not be
                       // written over the mixed or pattern colours.
                       if (!color)
                           return;
                       model->solidFillColor().setWrappedValue(MultipleValues<VTColor>::one(*color));
                       model->updatePalette();
                   },
                   [model](Binding::Observer observer) {
                       return model->solidFillColor().observe(
                           [observer](const MultipleValues<VTColor> &color) { observer(opaqueCandidate(color)); });
                   });
}

const std::vector<GradientDirection> &gradientDirections()
{
    // Angles are in degrees, turning clockwise on screen from 0 for left to right: 45 points down
    // and right, 90 down, 270 up. QT_TRANSLATE_NOOP leaves the source text in the table, so this
    // table, built once, is not tied to a language.
    static const std::vector<GradientDirection> directions {
        {QStringLiteral("\u2193"), QT_TRANSLATE_NOOP("FillControls", "Top to Bottom"), 90},
        {QStringLiteral("\u2191"), QT_TRANSLATE_NOOP("FillControls", "Bottom to Top"), 270},
        {QStringLiteral("\u2192"), QT_TRANSLATE_NOOP("FillControls", "Left to Right"), 0},
        {QStringLiteral("\u2190"), QT_TRANSLATE_NOOP("FillControls", "Right to Left"), 180},
        {QStringLiteral("\u2198"), QT_TRANSLATE_NOOP("FillControls", "Top Left to Bottom Right"), 45},
        {QStringLiteral("\u2199"), QT_TRANSLATE_NOOP("FillControls", "Top Right to Bottom Left"), 135},
        {QStringLiteral("\u2197"), QT_TRANSLATE_NOOP("FillControls", "Bottom Left to Top Right"), 315},
        {QStringLiteral("\u2196"), QT_TRANSLATE_NOOP("FillControls", "Bottom Right to Top Left"), 225},
    };
    return directions;
}

PatternTexts patternTexts(VTFillType type)
{
    // The five strings fill PatternTexts in declaration order: both labels, both colour tips, then
    // the swap tip. A type that is no pattern gets empty strings.
    switch (type) {
    case VTFillType::Stipple:
        return {tr("Stipple"), tr("Background"), tr("Stipple color"), tr("Background color"),
                tr("Swap the stipple and background colors")};
    case VTFillType::Squiggle:
        return {tr("Squiggle"), tr("Background"), tr("Squiggle color"), tr("Background color"),
                tr("Swap the squiggle and background colors")};
    case VTFillType::Plastic:
        return {tr("Plastic"), tr("Highlight"), tr("Plastic color"), tr("Highlight color"),
                tr("Swap the plastic and highlight colors")};
    case VTFillType::Marker:
        return {tr("Marker"), tr("Background"), tr("Marker color"), tr("Background color"),
                tr("Swap the marker and background colors")};
    default:
        return {};
    }
}

// The thickness cell is passed in because squiggle and marker keep separate widths, while the
// angle is bound to gradientAngle() for both. The prefix keeps object names apart: "squiggle"
// gives squiggleAngleControl, squiggleThicknessField and squiggleAngleRow.
QWidget *angleAndThickness(const std::shared_ptr<FillStyleViewModel> &model, ViewModelInspectedValue<Graphic, double> &thickness,
                           const QString &angleHelp, const QString &thicknessHelp, const QString &prefix)
{
    auto *line = row(0);
    line->addStretch(1);
    auto *inner = row(SpacingConstants::medium);
    auto *angle = new RotationControls(inspectorBinding(model, model->gradientAngle()));
    angle->setObjectName(prefix + QStringLiteral("AngleControl"));
    angle->setToolTip(angleHelp);
    inner->addWidget(angle);
    auto *thick = row(SpacingConstants::small);
    thick->addWidget(pictureLabel(QStringLiteral("lineweight"), prefix));
    UnitFieldOptions options;
    options.includeSteppers = true;
    options.currentScale = VTScale::unitPointScale();
    options.incrementByTinyUnits = true;
    auto *field = NewUnitValuesTextField::forLengths(options, inspectorBinding(model, thickness), std::nullopt, tr("mixed"));
    field->setObjectName(prefix + QStringLiteral("ThicknessField"));
    field->setMaximumWidth(thicknessFieldWidth);
    thick->addWidget(field);
    // The tip sits on the holder, so it also appears over the picture or field when they have no
    // tip of their own.
    QWidget *thicknessControl = holder(thick, prefix + QStringLiteral("Thickness"));
    thicknessControl->setToolTip(thicknessHelp);
    inner->addWidget(thicknessControl);
    line->addItem(inner);
    line->addStretch(1);
    QWidget *pair = holder(line, prefix + QStringLiteral("AngleRow"));
    pair->setMinimumHeight(angleRowHeight);
    return pair;
}

QString effectHelp(VTFillFilterType effect)
{
    switch (effect) {
    case VTFillFilterType::Blur:
        return QStringLiteral("Blur the background");
    case VTFillFilterType::Pixelate:
        return QStringLiteral("Pixelate the background");
    case VTFillFilterType::Magnify:
        return QStringLiteral("Magnify the background");
    // No effect yields an empty string, which the effects block tests for in order to put its own
    // tip on the amount field.
    case VTFillFilterType::None:
        break;
    }
    return QString();
}

QWidget *effectValueControl(const std::shared_ptr<FillStyleViewModel> &model)
{
    // Empty while the effects are mixed; an empty optional equals neither Pixelate nor Magnify
    // below, so the mixed case keeps the default formatter, as Blur and None do.
    const std::optional<VTFillFilterType> effect = model->effect().wrappedValue().singleValue();
    NumberFieldSettings settings;
    settings.formatter = NumberFormatter::defaultNumberFormatter();
    if (effect == VTFillFilterType::Pixelate)
        settings.formatter->setMaximumFractionDigits(3);
    else if (effect == VTFillFilterType::Magnify)
        settings.formatter = std::make_shared<PercentFormatter>();
    settings.delta = 1;
    settings.multipleValuesPlaceholder = tr("mixed");
    auto *field = ValuesTextFieldWithSteppers::forValues(inspectorBinding(model, model->effectValue()), settings);
    field->setObjectName(QStringLiteral("fillEffectAmountField"));
    field->setMaximumWidth(effectFieldWidth);
    field->setToolTip(effectHelp(effect.value_or(VTFillFilterType::None)));
    return field;
}

// Each test returns false as soon as a value is mixed or the background could show, so true means
// that the whole selection shares one hiding combination.
bool effectIsHidden(FillStyleViewModel &model)
{
    const std::optional<VTBlendMode> blend = model.blendMode().wrappedValue().singleValue();
    // Blend modes other than these two are taken to let the background take part, whatever the
    // fill's alpha.
    if (!blend || (*blend != VTBlendMode::Normal && *blend != VTBlendMode::XOR))
        return false;
    const std::optional<VTFillFilterType> effect = model.effect().wrappedValue().singleValue();
    if (!effect || *effect == VTFillFilterType::None)
        return false;
    const std::optional<VTFillType> type = model.fillType().wrappedValue().singleValue();
    if (!type)
        return false;
    switch (*type) {
    case VTFillType::Solid:
        return isOpaque(model.solidFillColor().wrappedValue());
    case VTFillType::Stipple:
    case VTFillType::Squiggle:
    case VTFillType::Plastic:
    case VTFillType::Marker:
        // Both colours must cover: an opaque stipple over a background with alpha 0.5 still lets
        // the effect through.
        return isOpaque(model.solidFillColor().wrappedValue()) && isOpaque(model.backgroundColor().wrappedValue());
    case VTFillType::Gradient: {
        const std::optional<FillColorStops> stops = model.gradientColorStops().wrappedValue().singleValue();
        // One stop below alpha 1.0 is enough to return false. An empty stop list passes all_of and
        // counts as opaque.
        return stops && std::all_of(stops->begin(), stops->end(), [](const auto &stop) { return stop->color().alphaComponent() == 1.0; });
    }
    // The remaining types raise no warning, SolidLike among them.
    default:
        return false;
    }
}

} // namespace FillControls
