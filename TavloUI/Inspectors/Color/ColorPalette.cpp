#include "ColorPalette.h"

#include <TavloUI/ColorPicker/ColorEnvironment.h>
#include <TavloUI/ColorPicker/ColorPicker.h>
#include <TavloUI/ColorPicker/ColorSwatch.h>
#include <TavloUI/ColorPicker/ColorSwatchesPopover.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/PaletteControls/PalettePickers.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/ColorPanelRelay.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QToolButton>

using namespace InspectorRows;

namespace {

using Colors = MultipleValues<VTColor>;
constexpr int quickButtonSize = 13;
constexpr int swatchWidth = 40;
constexpr int modePickerWidth = 120;

/// A 13-point square of one colour; the clear button is white, struck through in red.
QIcon quickIcon(const QColor &fill, bool struck)
{
    QPixmap pixmap(QSize(quickButtonSize, quickButtonSize) * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0.5, 0.5, quickButtonSize - 1, quickButtonSize - 1);
    painter.setPen(QPen(QColor(128, 128, 128, 160), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(square, 1, 1);
    if (struck) {
        painter.setPen(QPen(Qt::red, 1));
        painter.drawLine(square.bottomLeft(), square.topRight());
    }
    return QIcon(pixmap);
}

QToolButton *quickButton(const QString &name, const QIcon &icon, const QString &help)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(quickButtonSize, quickButtonSize));
    button->setAutoRaise(true);
    button->setToolTip(help);
    return button;
}

/// A colour for the quick buttons: none for a mixed value, nothing or a pattern.
std::optional<VTColor> plainSingle(const Colors &color)
{
    const std::optional<VTColor> single = color.singleValue();
    return single && single->patternIndex() == 0 ? single : std::nullopt;
}

/// The current colour of the selection, shown as a swatch that opens the swatch lists.
class CurrentColorSwatch : public QWidget
{
public:
    CurrentColorSwatch(std::shared_ptr<ColorInspectorViewModel> model, TavloViewModel *window)
        : m_model(std::move(model)), m_window(window)
    {
        setObjectName(QStringLiteral("colorPaletteCurrentColor"));
        setFixedSize(swatchWidth, int(PaletteConstants::shared().controlHeight()));
        setToolTip(tr("Color swatches"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 4, 4);
        painter.setClipPath(clip);
        ColorSwatchControl::paint(painter, QRectF(rect()), m_model->color());
        painter.setClipping(false);
        ControlBorder::paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, isEnabled(), palette());
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || m_popover)
            return;
        const std::shared_ptr<ColorInspectorViewModel> model = m_model;
        // Several colours read as none, nothing as the clear colour; a pick goes in after the
        // popover's own turn.
        const ControlBinding<std::optional<VTColor>> swatch(
            [model]() -> std::optional<VTColor> {
                const Colors color = model->color();
                if (color.isMultiple())
                    return std::nullopt;
                return color.singleValue().value_or(VTColor::clearColor());
            },
            [model](const std::optional<VTColor> &picked) {
                if (!picked)
                    return;
                const std::weak_ptr<ColorInspectorViewModel> weak = model;
                const VTColor chosen = *picked;
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [weak, chosen] {
                        if (const auto now = weak.lock()) {
                            now->setColor(Colors::one(chosen));
                            now->updatePalette();
                        }
                    },
                    Qt::QueuedConnection);
            });
        m_popover = ColorSwatchesPopover::open(this, swatch, colorListPurpose(model->displayMode()), m_window);
    }

private:
    std::shared_ptr<ColorInspectorViewModel> m_model;
    TavloViewModel *m_window;
    QPointer<QFrame> m_popover;
};

} // namespace

ColorQuickShotButtons::ColorQuickShotButtons(OptionalColor color, bool offersClear, QWidget *parent)
    : QWidget(parent), m_color(std::move(color))
{
    setObjectName(QStringLiteral("colorQuickShotButtons"));
    auto *line = row(SpacingConstants::small);
    if (offersClear) {
        m_clear = quickButton(QStringLiteral("colorClearButton"), quickIcon(Qt::white, true), tr("No color"));
        connect(m_clear, &QToolButton::clicked, this, [this] { ColorEnvironment::clearColorAction(this)(); });
        line->addWidget(m_clear);
    }
    m_white = quickButton(QStringLiteral("colorWhiteButton"), quickIcon(Qt::white, false), tr("White"));
    connect(m_white, &QToolButton::clicked, this, [this] { m_color.setValue(VTColor::srgb(1, 1, 1, 1)); });
    line->addWidget(m_white);
    m_black = quickButton(QStringLiteral("colorBlackButton"), quickIcon(Qt::black, false), tr("Black"));
    connect(m_black, &QToolButton::clicked, this, [this] { m_color.setValue(VTColor::srgb(0, 0, 0, 1)); });
    line->addWidget(m_black);
    setLayout(line);
}

ColorPalette::ColorPalette(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("colorPalette"));
    m_window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    m_viewModel = m_window ? m_window->selectionColorViewModel.get() : nullptr;
    auto *outer = column(0);
    setLayout(outer);
    if (!m_viewModel)
        return;
    m_listener = std::make_shared<ColorPanelListener>([](const VTColor &) {});
    const std::shared_ptr<ColorInspectorViewModel> model = m_viewModel;
    if (mode == DisplayMode::hud) {
        buildHud();
        return;
    }

    auto *stack = column(SpacingConstants::normal);
    auto *controls = row(SpacingConstants::normal);
    using ModePicker = MultiValueSegmentedControl<ColorDisplaySetting>;
    using Modes = MultipleValues<ColorDisplaySetting>;
    auto *modes = new ModePicker(ControlBinding<Modes>([model] { return Modes::one(model->displayMode()); },
                                                       [model](const Modes &chosen) {
                                                           if (chosen.singleValue())
                                                               model->setDisplayMode(*chosen.singleValue());
                                                       },
                                                       [model](ControlBinding<Modes>::Observer observer) {
                                                           return model->observeDisplayMode(
                                                               [observer](ColorDisplaySetting now) { observer(Modes::one(now)); });
                                                       }),
                                 {},
                                 {{QString(), picture(QStringLiteral("Fill")), ColorDisplaySetting::fill, tr("Fill color")},
                                  {QString(), picture(QStringLiteral("Stroke")), ColorDisplaySetting::stroke, tr("Stroke color")},
                                  {QString(), picture(QStringLiteral("textformat")), ColorDisplaySetting::text, tr("Text color")}});
    modes->setObjectName(QStringLiteral("colorPaletteModePicker"));
    modes->setMaximumWidth(modePickerWidth);
    controls->addWidget(modes);

    // The quick buttons write the single plain colour of the mode; their clear turns it off.
    const ControlBinding<std::optional<VTColor>> quick(
        [model] { return plainSingle(model->displayColor()); },
        [model](const std::optional<VTColor> &color) {
            if (!color)
                return;
            model->setColor(Colors::one(*color));
            model->updatePalette();
        });
    auto *quickButtons = new ColorQuickShotButtons(quick, ColorEnvironment::customColorList(this) != StyleType::Font);
    ColorEnvironment::setClearColorAction(quickButtons, [model] { model->turnOffColor(); });
    m_quick = quickButtons;
    controls->addWidget(quickButtons);
    controls->addStretch(1);
    m_swatch = new CurrentColorSwatch(model, m_window);
    controls->addWidget(m_swatch);
    stack->addItem(controls);

    const ControlBinding<Colors> pickerColor([model] { return model->displayColor(); },
                                             [model](const Colors &color) {
                                                 model->setColor(color);
                                                 model->updatePalette();
                                             },
                                             [model](ControlBinding<Colors>::Observer observer) {
                                                 return model->observeRefresh([model, observer](int) { observer(model->displayColor()); });
                                             });
    m_picker = new ColorPicker(pickerColor, true, [this] { openSystemColorPanel(); }, {}, m_window);
    m_picker->setObjectName(QStringLiteral("colorPalettePicker"));
    ColorEnvironment::setCustomColorList(m_picker, colorListPurpose(model->displayMode()));
    stack->addWidget(m_picker);
    m_content = holder(stack, QStringLiteral("colorPaletteContent"));
    outer->addWidget(m_content);

    m_refreshToken = model->observeRefresh([this](int) { refresh(); });
    m_modeToken = model->observeDisplayMode([this](ColorDisplaySetting now) {
        ColorEnvironment::setCustomColorList(m_picker, colorListPurpose(now));
    });
    refresh();
}

ColorPalette::~ColorPalette() = default;

void ColorPalette::buildHud()
{
    // The HUD edits the colour the selection is about, with the swatches of its purpose.
    const std::shared_ptr<ColorInspectorViewModel> model = m_viewModel;
    const ColorDisplaySetting setting = model->colorDisplaySettingFromSelection();
    const ControlBinding<std::optional<VTColor>> hudColor(
        [model, setting] { return plainSingle(model->colorFor(setting)); },
        [model, setting](const std::optional<VTColor> &color) {
            if (!color)
                return;
            model->setColorFor(setting, Colors::one(*color));
            model->updatePalette();
        },
        [model, setting](ControlBinding<std::optional<VTColor>>::Observer observer) {
            return model->observeRefresh([model, setting, observer](int) { observer(plainSingle(model->colorFor(setting))); });
        });
    m_content = new ColorSwatchesPopoverContent(hudColor, [] {}, colorListPurpose(setting), m_window, true);
    m_content->setObjectName(QStringLiteral("colorPaletteHudSwatches"));
    layout()->addWidget(m_content);
}

void ColorPalette::refresh()
{
    if (!m_viewModel || !m_quick)
        return;
    m_content->setEnabled(!m_viewModel->disabled());
    const bool editable = !m_viewModel->editableObjects().empty();
    m_quick->setEnabled(editable);
    m_swatch->setEnabled(editable);
    m_swatch->update();
}

void ColorPalette::openSystemColorPanel()
{
    if (!m_window || !m_viewModel)
        return;
    SharedColorPanel &panel = m_window->colorPanel();
    panel.show(m_viewModel->displayColor().singleValue());
    const std::weak_ptr<ColorInspectorViewModel> weak = m_viewModel;
    m_listener->action = [weak](const VTColor &color) {
        if (const auto model = weak.lock()) {
            model->setColor(Colors::one(color));
            model->updatePalette();
        }
    };
    m_window->setColorPanelListener(m_listener);
}

void ColorPalette::registerContent()
{
    PaletteContentRegistry::registerMaker(PaletteType::color, [](const Palette &palette, const PaletteEnvironment &environment) {
        return static_cast<QWidget *>(new ColorPalette(environment, palette.userDisplayMode()));
    });
}
