#include "StrokePalette.h"

#include "StrokeOptionControls.h"

#include <TavloUI/ColorPicker/ColorEnvironment.h>
#include <TavloUI/ColorPicker/ColorWell.h>
#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/Inspectors/InspectorRebuild.h>
#include <TavloUI/Inspectors/InspectorRulerRow.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/PaletteControls/PalettePickers.h>
#include <TavloUI/PaletteControls/PaletteSlider.h>
#include <TavloUI/PaletteControls/RotationControls.h>
#include <TavloUI/PaletteControls/TextFieldWithSteppers.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Scale/VTScale.h>

#include <Vanta/VFPreference.h>

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

using namespace InspectorRows;
namespace Controls = StrokeOptionControls;

namespace {

constexpr int regularSegmentWidth = 82;

VFPreference *canvasUnitsPreference()
{
    return VFPreference::preferenceForKey(QString::fromLatin1(UseCanvasUnitsForStrokeKey), false);
}

} // namespace

StrokePaletteDetails::StrokePaletteDetails(TavloViewModel *window, DisplayMode mode, bool lineStroke, QWidget *parent)
    : QWidget(parent), m_window(window), m_viewModel(window ? window->strokeStyleViewModel.get() : nullptr), m_mode(mode),
      m_lineStroke(lineStroke)
{
    setObjectName(QStringLiteral("strokePaletteDetails"));
    // The clear button of the colour controls inside turns the stroke off; the compact line
    // layout has no colour control.
    if (m_viewModel && !m_lineStroke) {
        const std::weak_ptr<StrokeStyleViewModel> weak = m_viewModel;
        ColorEnvironment::setClearColorAction(this, [weak] {
            if (const auto model = weak.lock())
                model->clearStroke();
        });
    }
    if (m_viewModel)
        m_refreshToken = m_viewModel->observeRefresh([this](int) { refresh(); });
    m_preferenceToken = VFPreference::addObserverForPreference(canvasUnitsPreference(), [this](VFPreference *) { refresh(); });
    rebuild();
}

std::shared_ptr<VTScale> StrokePaletteDetails::widthScale(TavloViewModel *window)
{
    VTModel *canvas = window ? window->currentModel() : nullptr;
    if (canvas && canvasUnitsPreference()->boolValue())
        return canvas->displayScale();
    return VTScale::unitPointScale();
}

StrokePaletteDetails::Shape StrokePaletteDetails::currentShape() const
{
    Shape shape;
    if (!m_viewModel)
        return shape;
    shape.type = m_viewModel->strokeType().wrappedValue().singleValue();
    shape.guides = m_viewModel->isInspectingGuides();
    shape.canvas = m_window ? m_window->currentModel() : nullptr;
    shape.canvasUnits = canvasUnitsPreference()->boolValue();
    return shape;
}

void StrokePaletteDetails::refresh()
{
    if (m_viewModel && currentShape() != m_built) {
        m_rebuild.request(this, [this] { rebuild(); });
        return;
    }
    applyStates();
}

void StrokePaletteDetails::rebuild()
{
    InspectorRebuild::clear(*this);
    m_type = m_width = m_position = m_patternRow = m_pattern = m_plasticRow = m_colorRow = nullptr;
    m_colorWell = nullptr;
    m_colorWellFollowsDisabled = true;
    m_built = currentShape();
    if (!m_viewModel)
        return;
    const std::shared_ptr<VTScale> scale = widthScale(m_window);
    switch (m_mode) {
    case DisplayMode::full:
    case DisplayMode::medium: {
        auto *stack = column(SpacingConstants::normal);
        buildRegular(stack);
        setLayout(stack);
        break;
    }
    case DisplayMode::hud:
    case DisplayMode::smart: {
        auto *line = row(m_mode == DisplayMode::hud ? SpacingConstants::medium : SpacingConstants::normal);
        if (!m_lineStroke) {
            m_colorWell = sharedColorWell();
            line->addWidget(m_colorWell);
        }
        m_width = Controls::widthControls(m_viewModel, scale);
        line->addWidget(m_width);
        if (m_mode == DisplayMode::hud) {
            m_position = Controls::positionOptions(m_viewModel);
            m_position->setToolTip(tr("Stroke alignment"));
            line->addWidget(m_position);
        }
        m_pattern = Controls::patternOptions(m_viewModel);
        if (m_lineStroke)
            m_pattern->setMaximumWidth(90);
        line->addWidget(m_pattern);
        line->addStretch(1);
        setLayout(line);
        break;
    }
    case DisplayMode::ruler: {
        auto *line = row(SpacingConstants::normal);
        m_colorWell = sharedColorWell();
        line->addWidget(m_colorWell);
        NumberFieldSettings settings;
        settings.multipleValuesPlaceholder = tr("mixed");
        settings.allowNegative = false;
        settings.minimumTextFieldWidth = PaletteConstants::rulerTextFieldWidth;
        settings.maximumTextFieldWidth = PaletteConstants::rulerTextFieldWidth;
        auto *field = ValuesTextFieldWithSteppers::forValues(inspectorBinding(m_viewModel, m_viewModel->strokeWidth()), settings);
        field->setObjectName(QStringLiteral("strokeRulerWidthField"));
        field->setToolTip(tr("Stroke thickness in points"));
        m_width = field;
        line->addWidget(field);
        line->addStretch(1);
        setLayout(line);
        setFixedHeight(int(PaletteConstants::rulerControlHeight));
        break;
    }
    }
    applyStates();
}

void StrokePaletteDetails::buildRegular(QLayout *into)
{
    m_type = Controls::typeOptions(m_viewModel, m_mode);
    into->addWidget(m_type);
    const std::shared_ptr<VTScale> scale = widthScale(m_window);
    auto *typeRow = row(SpacingConstants::medium);
    m_width = Controls::widthControls(m_viewModel, scale);
    typeRow->addWidget(m_width);
    const VTStrokeType type = rowType();
    if (type == VTStrokeType::Double) {
        m_colorRow = Controls::colorPair(m_viewModel, m_window, m_viewModel->gapColor(), tr("Stroke color"), tr("Gap color"));
        typeRow->addWidget(m_colorRow);
        typeRow->addStretch(1);
        into->addItem(typeRow);
    } else if (type == VTStrokeType::Plastic) {
        m_colorRow = Controls::colorPair(m_viewModel, m_window, m_viewModel->plasticHighlightColor(), tr("Stroke color"),
                                         tr("Highlight color"));
        typeRow->addWidget(m_colorRow);
        typeRow->addStretch(1);
        into->addItem(typeRow);
        auto *sliders = row(SpacingConstants::medium);
        const std::shared_ptr<StrokeStyleViewModel> model = m_viewModel;
        auto curve = inspectorBinding(
            model, [](StrokeStyleViewModel &m) { return m.plasticCurveValue(); },
            [](StrokeStyleViewModel &m, const double &value) { m.setPlasticCurveValue(value); });
        auto less = new QLabel;
        less->setPixmap(picture(QStringLiteral("plasticLessSteep")).pixmap(16, 16));
        auto more = new QLabel;
        more->setPixmap(picture(QStringLiteral("plasticMoreSteep")).pixmap(16, 16));
        auto *slider = new PaletteSlider(curve, 0.0, 1.0, less, more);
        slider->setObjectName(QStringLiteral("strokePlasticCurve"));
        slider->setToolTip(tr("Plastic curve"));
        sliders->addWidget(slider, 1);
        auto *angle = new RotationControls(inspectorBinding(m_viewModel, m_viewModel->plasticHighlightAngle()));
        angle->setObjectName(QStringLiteral("strokeHighlightAngle"));
        angle->setToolTip(tr("Highlight angle"));
        sliders->addWidget(angle);
        m_plasticRow = holder(sliders, QStringLiteral("strokePlasticRow"));
        into->addWidget(m_plasticRow);
    } else {
        m_colorWell = Controls::colorWell(m_viewModel, m_window, tr("Stroke Color"), StyleType::Stroke);
        typeRow->addWidget(m_colorWell);
        m_colorWellFollowsDisabled = type != VTStrokeType::Freehand;
        if (type != VTStrokeType::Freehand) {
            using Segmented = MultiValueSegmentedControl<VTStrokeType>;
            auto *position = new Segmented(inspectorBinding(m_viewModel, m_viewModel->strokePositionalType()), {VTStrokeType::None},
                                           {{QString(), picture(QStringLiteral("InnerStroke")), VTStrokeType::Inside,
                                             tr("The stroke is positioned inside the shape")},
                                            {QString(), picture(QStringLiteral("CenterStroke")), VTStrokeType::Single,
                                             tr("The stroke is centered on the shape")},
                                            {QString(), picture(QStringLiteral("OuterStroke")), VTStrokeType::Outside,
                                             tr("The stroke is positioned outside the shape")}});
            position->setObjectName(QStringLiteral("strokePositionControl"));
            position->setMinimumWidth(regularSegmentWidth);
            position->setToolTip(tr("Inner, center, or outer stroke alignment"));
            // The control disables itself for graphics without a position; the palette's rule
            // goes on a holder around it.
            auto *positionRow = row(SpacingConstants::medium);
            positionRow->addWidget(position);
            m_position = holder(positionRow, QStringLiteral("strokePositionRow"));
            typeRow->addWidget(m_position);
        }
        typeRow->addStretch(1);
        into->addItem(typeRow);
    }
    auto *lower = row(SpacingConstants::normal);
    m_pattern = Controls::patternOptions(m_viewModel);
    lower->addWidget(m_pattern, 1);
    lower->addWidget(segmented(QStringLiteral("strokeJoinControl"), true));
    lower->addWidget(segmented(QStringLiteral("strokeCapControl"), false));
    m_patternRow = holder(lower, QStringLiteral("strokePatternRow"));
    into->addWidget(m_patternRow);
}

VTStrokeType StrokePaletteDetails::rowType() const
{
    // Guides have no stroke type: they show the default row, for their colour.
    return m_built.guides ? VTStrokeType::Single : m_built.type.value_or(VTStrokeType::Single);
}

ColorWell *StrokePaletteDetails::sharedColorWell()
{
    return Controls::colorWell(m_viewModel, m_window, tr("Stroke color"),
                               m_built.guides ? ColorEnvironment::GridPurpose : StyleType::Stroke);
}

QWidget *StrokePaletteDetails::segmented(const QString &name, bool join)
{
    QWidget *control = nullptr;
    if (join) {
        using Segmented = MultiValueSegmentedControl<VTLineJoinStyle>;
        control = new Segmented(inspectorBinding(m_viewModel, m_viewModel->lineJoin()), {},
                                {{QString(), picture(QStringLiteral("miterJoin")), VTLineJoinStyle::Miter, tr("Miter corners")},
                                 {QString(), picture(QStringLiteral("roundJoin")), VTLineJoinStyle::Round, tr("Round corners")},
                                 {QString(), picture(QStringLiteral("bevelJoin")), VTLineJoinStyle::Bevel, tr("Bevel corners")}});
        control->setToolTip(tr("Miter, round, or bevel corners"));
    } else {
        using Segmented = MultiValueSegmentedControl<VTLineCapStyle>;
        control = new Segmented(inspectorBinding(m_viewModel, m_viewModel->lineCap()), {},
                                {{QString(), picture(QStringLiteral("buttCap")), VTLineCapStyle::Butt, tr("Butt line ends")},
                                 {QString(), picture(QStringLiteral("roundCap")), VTLineCapStyle::Round, tr("Round line ends")},
                                 {QString(), picture(QStringLiteral("squareCap")), VTLineCapStyle::Square, tr("Square line ends")}});
        control->setToolTip(tr("Lines and pattern elements can have butt, round, or square ends"));
    }
    control->setObjectName(name);
    control->setFixedWidth(regularSegmentWidth);
    return control;
}

void StrokePaletteDetails::applyStates()
{
    if (!m_viewModel)
        return;
    const bool disabled = m_viewModel->disabled();
    const bool guides = m_built.guides;
    const bool noWidth = m_viewModel->strokeWidth().wrappedValue().isNone();
    const bool unstroked = m_viewModel->hasUnstrokedGraphics();
    const bool noType = m_viewModel->strokeType().wrappedValue().isNone();
    if (m_type)
        m_type->setEnabled(!disabled && !guides);
    const bool artboards = m_viewModel->isInspectingArtboards();
    if (m_width) {
        bool off = noWidth || guides;
        if (m_type) {
            switch (rowType()) {
            case VTStrokeType::Plastic:
            case VTStrokeType::Double:
            case VTStrokeType::Freehand:
                off = off || artboards;
                break;
            default:
                off = off || unstroked || disabled || artboards;
                break;
            }
        }
        m_width->setEnabled(!off);
    }
    if (m_colorWell)
        m_colorWell->setEnabled(!(m_colorWellFollowsDisabled && disabled));
    if (m_colorRow)
        m_colorRow->setEnabled(!guides && !artboards);
    if (m_plasticRow)
        m_plasticRow->setEnabled(!guides);
    if (m_position) {
        m_position->setEnabled(m_type ? !guides && !disabled : !noType);
    }
    if (m_patternRow)
        m_patternRow->setEnabled(!unstroked && !disabled && !guides);
    else if (m_pattern)
        m_pattern->setEnabled(!noType);
}

// StrokePalette ------------------------------------------------------------------------------------

StrokePalette::StrokePalette(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("strokePalette"));
    auto *window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    InspectorRulerRow::placeContent(this, PaletteType::stroke, environment, mode,
                                    window && window->strokeStyleViewModel.get() ? new StrokePaletteDetails(window, mode) : nullptr);
}

void StrokePalette::registerContent()
{
    PaletteContentRegistry::registerMaker(PaletteType::stroke, [](const Palette &palette, const PaletteEnvironment &environment) {
        return static_cast<QWidget *>(new StrokePalette(environment, palette.userDisplayMode()));
    });
    // The line-and-stroke palette: the width and the pattern, as the context palette shows them.
    PaletteContentRegistry::registerMaker(PaletteType::lineStroke, [](const Palette &, const PaletteEnvironment &environment) {
        auto *content = new QWidget;
        content->setObjectName(QStringLiteral("lineStrokePalette"));
        auto *window = dynamic_cast<TavloViewModel *>(environment.viewModel);
        InspectorRulerRow::placeContent(content, PaletteType::lineStroke, environment, DisplayMode::smart,
                                        window && window->strokeStyleViewModel.get()
                                            ? new StrokePaletteDetails(window, DisplayMode::smart, true)
                                            : nullptr);
        return content;
    });
}
