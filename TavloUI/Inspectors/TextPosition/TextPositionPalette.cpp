#include "TextPositionPalette.h"

#include "TextPositionControls.h"

#include <TavloUI/Controls/InkedPicture.h>
#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/Inspectors/InspectorRebuild.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/Inspectors/InspectorRulerRow.h>
#include <TavloUI/Inspectors/PercentFormatter.h>
#include <TavloUI/PaletteChrome/SmartPaletteDisplays.h>
#include <TavloUI/PaletteControls/PaletteCheckBox.h>
#include <TavloUI/PaletteControls/PaletteLabel.h>
#include <TavloUI/PaletteControls/RotationControls.h>
#include <TavloUI/PaletteControls/TextFieldWithSteppers.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace {

using InspectorRows::holder;
using InspectorRows::row;

/// The tool types of the text and artboard tools.
constexpr int textToolType = 4;
constexpr int artboardToolType = 7;

using Optional = std::optional<double>;
using Values = MultipleValues<Optional>;

QLabel *pictureLabel(const QString &name, const QString &toolTip)
{
    auto *label = new QLabel;
    label->setObjectName(QStringLiteral("textPositionImage.") + name);
    label->setPixmap(textPositionPicture(name).pixmap(16, 16));
    label->setToolTip(toolTip);
    return label;
}

bool followsPath(const MultipleValues<VTTextFlow> &flow)
{
    return flow.isOne() && *flow.singleValue() == VTTextFlow::FollowPath;
}

/// A cached value of the view model as a field's value: nothing (mixed) reads as mixed, and
/// `shownAsEmpty` values read as an empty field (its placeholder shows).
ControlBinding<Values> cachedBinding(const std::shared_ptr<TextPositionViewModel> &model,
                                     std::optional<double> (TextPositionViewModel::*getter)() const,
                                     void (TextPositionViewModel::*setter)(std::optional<double>),
                                     std::function<bool(double)> shownAsEmpty = {})
{
    auto read = [model, getter, shownAsEmpty] {
        const Optional value = (model.get()->*getter)();
        if (!value)
            return Values::multiple();
        if (shownAsEmpty && shownAsEmpty(*value))
            return Values::one(std::nullopt);
        return Values::one(*value);
    };
    return ControlBinding<Values>(
        read,
        [model, setter](const Values &written) {
            if (written.isOne() && written.singleValue()->has_value())
                (model.get()->*setter)(*written.singleValue());
            model->updatePalette();
        },
        [model, read](ControlBinding<Values>::Observer observer) {
            return model->observeCachedValues([read, observer] { observer(read()); });
        });
}

QToolButton *resetButton(const QString &name, const QString &toolTip)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    button->setIcon(textPositionPicture(QStringLiteral("arrowshape.turn.up.backward")));
    QSizePolicy policy = button->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
    return button;
}

} // namespace

TextPositionPaletteBody::TextPositionPaletteBody(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent)
    : QWidget(parent), m_environment(environment), m_mode(mode)
{
    setObjectName(QStringLiteral("textPositionPaletteBody"));
    m_window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    if (m_window)
        m_viewModel = m_window->textPositionViewModel.get();
    if (m_viewModel) {
        m_refreshToken = m_viewModel->observeRefresh([this](int) { refresh(); });
        m_cachedToken = m_viewModel->observeCachedValues([this] { refresh(); });
    }
    rebuild();
}

bool TextPositionPaletteBody::disableTextFlow() const
{
    if (!m_viewModel || m_viewModel->disabled())
        return true;
    if (!m_window)
        return false;
    const SmartPaletteDisplays displays = smartPaletteDisplays(*m_window);
    if (displays.size() == 1 && displays.front() == SmartPaletteDisplay::tool(textToolType))
        return true;
    return SmartPalettes::contains(displays, SmartPaletteDisplay::tool(artboardToolType))
        || SmartPalettes::contains(displays, SmartPaletteDisplay {SmartPaletteDisplay::Kind::artboard});
}

void TextPositionPaletteBody::refresh()
{
    if (m_viewModel && m_mode == DisplayMode::full && m_viewModel->currentRotation().type != m_builtRotation) {
        m_rebuild.request(this, [this] { rebuild(); });
        return;
    }
    applyStates();
}

void TextPositionPaletteBody::rebuild()
{
    InspectorRebuild::clear(*this);
    m_disabledWithModel.clear();
    m_disabledFollowingPath.clear();
    m_refreshers.clear();
    m_flowPicker = m_linkToggle = m_offsetReset = m_areaReset = nullptr;
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    if (!m_viewModel)
        return;
    m_builtRotation = m_viewModel->currentRotation().type;
    switch (m_mode) {
    case DisplayMode::smart:
        stack->addWidget(smartLayout());
        break;
    case DisplayMode::ruler:
        stack->addWidget(new InspectorRulerRow(PaletteType::position, m_environment, rulerControls()));
        break;
    case DisplayMode::full:
    case DisplayMode::medium:
    case DisplayMode::hud:
        stack->addWidget(inspectorLayout());
        break;
    }
    applyStates();
}

QWidget *TextPositionPaletteBody::smartLayout()
{
    auto *line = row(SpacingConstants::normal);
    QWidget *horizontal = horizontalAlignmentPicker(m_viewModel, true);
    horizontal->setToolTip(tr("Text alignment"));
    line->addWidget(horizontal);
    QWidget *vertical = verticalAlignmentPicker(m_viewModel, true);
    vertical->setToolTip(tr("Vertical alignment"));
    m_disabledWithModel.push_back(vertical);
    line->addWidget(vertical);
    auto *flow = new TextFlowPicker(m_viewModel, true);
    flow->setToolTip(tr("How text should lay out relative to the shape"));
    m_flowPicker = flow;
    line->addWidget(flow);
    line->addStretch(1);
    return holder(line, QStringLiteral("textPositionSmartLayout"));
}

QWidget *TextPositionPaletteBody::rulerControls()
{
    auto *line = row(SpacingConstants::normal);
    QWidget *vertical = verticalAlignmentSegments(m_viewModel);
    vertical->setFixedWidth(90);
    line->addWidget(vertical);
    QWidget *horizontal = horizontalAlignmentSegments(m_viewModel);
    horizontal->setFixedWidth(120);
    line->addWidget(horizontal);
    QWidget *controls = holder(line, QStringLiteral("textPositionRulerControls"));
    controls->setFixedHeight(int(PaletteConstants::rulerControlHeight));
    m_disabledWithModel.push_back(controls);
    return controls;
}

QWidget *TextPositionPaletteBody::inspectorLayout()
{
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("textPositionInspectorLayout"));
    m_disabledWithModel.push_back(column);
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(13);
    stack->addWidget(horizontalAlignmentSegments(m_viewModel));
    stack->addWidget(verticalAlignmentSegments(m_viewModel));

    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(int(SpacingConstants::normal));
    grid->setVerticalSpacing(int(SpacingConstants::normal));
    int line = 0;
    grid->addWidget(new QLabel(tr("Text Flow:")), line, 0, Qt::AlignRight);
    auto *flow = new TextFlowPicker(m_viewModel, false);
    flow->setToolTip(tr("How text should lay out relative to the shape"));
    m_flowPicker = flow;
    grid->addWidget(flow, line++, 1, Qt::AlignLeft);

    grid->addWidget(new QLabel(QStringLiteral(" ")), line, 0);
    const std::shared_ptr<TextPositionViewModel> model = m_viewModel;
    const ControlBinding<MultipleValues<bool>> wrap(
        [model] { return MultipleValues<bool>::one(model->autoWrap()); },
        [model](const MultipleValues<bool> &value) {
            if (value.isOne())
                model->setAutoWrap(*value.singleValue());
            model->updatePalette();
        },
        [model](ControlBinding<MultipleValues<bool>>::Observer observer) {
            return model->observeCachedValues([model, observer] { observer(MultipleValues<bool>::one(model->autoWrap())); });
        });
    auto *wrapBox = new PaletteCheckBox(tr("Wrap to Shape"), wrap);
    wrapBox->setObjectName(QStringLiteral("textPositionWrap"));
    wrapBox->setToolTip(tr("Lines wrap at word boundaries to stay within the shape's width"));
    m_disabledFollowingPath.push_back(wrapBox);
    grid->addWidget(wrapBox, line++, 1, Qt::AlignLeft);

    if (m_mode == DisplayMode::full) {
        auto *divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        divider->setFrameShadow(QFrame::Sunken);
        grid->addWidget(divider, line++, 0, 1, 2);
        auto addRow = [&](const QString &label, QWidget *content, bool followingPath, const QString &name) {
            auto *title = new PaletteLabel(label);
            title->setObjectName(name + QStringLiteral("Label"));
            grid->addWidget(title, line, 0, Qt::AlignRight);
            grid->addWidget(content, line++, 1, Qt::AlignLeft);
            if (followingPath) {
                m_disabledFollowingPath.push_back(title);
                m_disabledFollowingPath.push_back(content);
            }
        };
        addRow(tr("Margins:"), marginsGroup(), true, QStringLiteral("textPositionMargins"));
        addRow(tr("Rotation: "), rotationGroup(), true, QStringLiteral("textPositionRotation"));
        addRow(tr("Offset:"), percentGroup(true), false, QStringLiteral("textPositionOffset"));
        addRow(tr("Area:"), percentGroup(false), true, QStringLiteral("textPositionArea"));
    }
    grid->setColumnStretch(2, 1);
    stack->addLayout(grid);
    return column;
}

QWidget *TextPositionPaletteBody::marginsGroup()
{
    const std::shared_ptr<TextPositionViewModel> model = m_viewModel;
    NumberFieldSettings settings;
    settings.delta = 1;
    settings.multipleValuesPlaceholder = QStringLiteral("--");
    auto *line = row(SpacingConstants::normal);

    auto *horizontal = new ValuesTextFieldWithSteppers(
        cachedBinding(model, &TextPositionViewModel::horizontalPadding, &TextPositionViewModel::setHorizontalPadding), settings);
    horizontal->setObjectName(QStringLiteral("textPositionHorizontalMargin"));
    horizontal->setToolTip(tr("Horizontal margins"));
    auto *first = row(SpacingConstants::small);
    first->addWidget(pictureLabel(QStringLiteral("sideMargins"), tr("Horizontal margins")));
    first->addWidget(horizontal);
    line->addLayout(first);

    // With identical margins the vertical field shows the horizontal one, greyed.
    auto readVertical = [model] {
        const MultipleValues<bool> linked = model->linkedPadding().wrappedValue();
        const Optional value = linked.isOne() && *linked.singleValue() ? model->horizontalPadding() : model->verticalPadding();
        return value ? Values::one(*value) : Values::multiple();
    };
    const ControlBinding<Values> vertical(
        readVertical,
        [model](const Values &written) {
            if (written.isOne() && written.singleValue()->has_value())
                model->setVerticalPadding(*written.singleValue());
            model->updatePalette();
        },
        [model, readVertical](ControlBinding<Values>::Observer observer) {
            return model->observeCachedValues([readVertical, observer] { observer(readVertical()); });
        });
    auto *verticalField = new ValuesTextFieldWithSteppers(vertical, settings);
    verticalField->setObjectName(QStringLiteral("textPositionVerticalMargin"));
    verticalField->setToolTip(tr("Vertical margins"));
    auto *second = row(SpacingConstants::small);
    second->addWidget(pictureLabel(QStringLiteral("topBottomMargins"), tr("Vertical margins")));
    second->addWidget(verticalField);
    line->addLayout(second);

    auto *link = new PaletteToggle(QStringLiteral("link"), inspectorBinding(model, model->linkedPadding()));
    link->setObjectName(QStringLiteral("textPositionLinkMargins"));
    link->setToolTip(tr("Use identical vertical and horizontal margins"));
    m_linkToggle = link;
    line->addWidget(link);
    m_refreshers.push_back([model, verticalField] {
        const MultipleValues<bool> linked = model->linkedPadding().wrappedValue();
        verticalField->setEnabled(!(linked.isOne() && *linked.singleValue()));
    });
    return holder(line, QStringLiteral("textPositionMarginsGroup"));
}

QWidget *TextPositionPaletteBody::rotationGroup()
{
    const std::shared_ptr<TextPositionViewModel> model = m_viewModel;
    using Picker = MultipleValuesPickerExtended<TextRotation>;
    std::vector<Picker::Item> items;
    for (const TextRotation &preset : TextRotation::presets()) {
        Picker::Item item = Picker::Item::main(title(preset.type), preset);
        item.help = helpText(preset.type);
        items.push_back(item);
    }
    const ControlBinding<MultipleValues<TextRotation>> rotation(
        [model] { return MultipleValues<TextRotation>::one(model->currentRotation()); },
        [model](const MultipleValues<TextRotation> &value) {
            if (value.isOne())
                model->setCurrentRotation(*value.singleValue());
            model->updatePalette();
        },
        [model](ControlBinding<MultipleValues<TextRotation>>::Observer observer) {
            return model->observeCachedValues(
                [model, observer] { observer(MultipleValues<TextRotation>::one(model->currentRotation())); });
        });
    Picker::Options options;
    options.imagePosition = MultipleValuesPopUpButton::ImagePosition::NoImage;
    options.multipleTitle = tr("mixed");
    auto *picker = new Picker(std::move(items), rotation, options);
    picker->setObjectName(QStringLiteral("textPositionRotationKind"));
    const QString help = tr("The rotation angle of the text, which can be different from the rotation angle of the shape");
    picker->setToolTip(help);
    auto *line = row(SpacingConstants::normal);
    line->addWidget(picker);
    if (usesCustomAngle(m_builtRotation)) {
        const ControlBinding<MultipleValues<double>> angle(
            [model] { return MultipleValues<double>::one(model->rotationAngle()); },
            [model](const MultipleValues<double> &value) {
                if (value.isOne())
                    model->setRotationAngle(*value.singleValue());
                model->updatePalette();
            },
            [model](ControlBinding<MultipleValues<double>>::Observer observer) {
                return model->observeCachedValues(
                    [model, observer] { observer(MultipleValues<double>::one(model->rotationAngle())); });
            });
        auto *controls = new RotationControls(angle);
        controls->setObjectName(QStringLiteral("textPositionRotationAngle"));
        controls->setToolTip(help);
        line->addWidget(controls);
    }
    return holder(line, QStringLiteral("textPositionRotationGroup"));
}

QWidget *TextPositionPaletteBody::percentGroup(bool offset)
{
    const std::shared_ptr<TextPositionViewModel> model = m_viewModel;
    const std::shared_ptr<PercentFormatter> &percent = PercentFormatter::shared();
    auto field = [&](bool horizontal) {
        const double standard = offset ? 0.0 : 1.0;
        NumberFieldSettings settings;
        settings.formatter = percent;
        settings.delta = 0.01;
        settings.minimumTextFieldWidth = 37;
        settings.multipleValuesPlaceholder = QStringLiteral("--");
        settings.placeholder = percent->stringFromNumber(standard);
        auto getter = offset ? (horizontal ? &TextPositionViewModel::xOffset : &TextPositionViewModel::yOffset)
                             : (horizontal ? &TextPositionViewModel::widthScale : &TextPositionViewModel::heightScale);
        auto setter = offset ? (horizontal ? &TextPositionViewModel::setXOffset : &TextPositionViewModel::setYOffset)
                             : (horizontal ? &TextPositionViewModel::setWidthScale : &TextPositionViewModel::setHeightScale);
        // The standard value shows as the greyed placeholder.
        auto *number = new ValuesTextFieldWithSteppers(
            cachedBinding(model, getter, setter, [standard](double value) { return value == standard; }), settings);
        const QString name = offset ? (horizontal ? QStringLiteral("X") : QStringLiteral("Y"))
                                    : (horizontal ? QStringLiteral("Width") : QStringLiteral("Height"));
        number->setObjectName((offset ? QStringLiteral("textPositionOffset") : QStringLiteral("textPositionArea")) + name);
        return number;
    };
    const QString xHelp = offset ? tr("Text offset from the left edge of the shape, as a percentage of the width of the shape")
                                 : tr("Relative width of the text area");
    const QString yHelp = offset ? tr("Text offset from the top edge of the shape, as a percentage of the height of the shape")
                                 : tr("Relative height of the text area");
    auto *line = row(SpacingConstants::small);
    line->addWidget(pictureLabel(offset ? QStringLiteral("positionX") : QStringLiteral("widthSF"), xHelp));
    QWidget *x = field(true);
    x->setToolTip(xHelp);
    line->addWidget(x);
    line->addWidget(pictureLabel(offset ? QStringLiteral("positionY") : QStringLiteral("heightSF"), yHelp));
    QWidget *y = field(false);
    y->setToolTip(yHelp);
    line->addWidget(y);
    QToolButton *reset = resetButton(offset ? QStringLiteral("textPositionOffsetReset") : QStringLiteral("textPositionAreaReset"),
                                     offset ? tr("Reset the text offset") : tr("Reset the text area"));
    connect(reset, &QToolButton::clicked, this, [model, offset] {
        if (offset)
            model->resetOffset();
        else
            model->resetScale();
        model->updatePalette();
    });
    (offset ? m_offsetReset : m_areaReset) = reset;
    line->addWidget(reset);
    return holder(line, offset ? QStringLiteral("textPositionOffsetGroup") : QStringLiteral("textPositionAreaGroup"));
}

void TextPositionPaletteBody::applyStates()
{
    if (!m_viewModel)
        return;
    const bool disabled = m_viewModel->disabled();
    const bool path = followsPath(m_viewModel->textFlow().wrappedValue());
    for (QWidget *widget : m_disabledWithModel)
        widget->setEnabled(!disabled);
    for (QWidget *widget : m_disabledFollowingPath)
        widget->setEnabled(!path);
    if (m_flowPicker)
        m_flowPicker->setEnabled(!disableTextFlow());
    if (m_linkToggle)
        m_linkToggle->setEnabled(m_viewModel->horizontalPadding().has_value());
    // A reset shows only while every shape is away from the standard.
    if (m_offsetReset)
        m_offsetReset->setVisible(m_viewModel->cachedUseDefaultOffset() == std::optional<bool>(false));
    if (m_areaReset)
        m_areaReset->setVisible(m_viewModel->cachedUseDefaultScale() == std::optional<bool>(false));
    for (const auto &refresh : m_refreshers)
        refresh();
}

// TextPositionPalette ------------------------------------------------------------------------------

TextPositionPalette::TextPositionPalette(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("textPositionPalette"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    if (window && window->textPositionViewModel.get()) {
        m_body = new TextPositionPaletteBody(environment, mode);
        layout->addWidget(m_body);
    }
}

void TextPositionPalette::registerContent()
{
    PaletteContentRegistry::registerMaker(PaletteType::position, [](const Palette &palette, const PaletteEnvironment &environment) {
        return static_cast<QWidget *>(new TextPositionPalette(environment, palette.userDisplayMode()));
    });
}
