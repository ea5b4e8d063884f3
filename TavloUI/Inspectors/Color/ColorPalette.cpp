/*
 * Builds the colour palette and ties its controls to the colour view model of the selection. The
 * colour controls work through bindings: one callback reads the model, another writes a pick and
 * then calls updatePalette, and the refresh that follows brings the controls up to date. The
 * constructor makes either the small HUD, which is a swatch list for the colour the selection is
 * about, or the larger palette with mode picker, quick buttons, swatch and picker, plus a
 * favourites strip in full mode. Callbacks that may run after the palette has gone hold the model
 * weakly.
 */
#include "ColorPalette.h"

#include <TavloUI/ColorPicker/ColorEnvironment.h>
#include <TavloUI/ColorPicker/ColorPicker.h>
#include <TavloUI/ColorPicker/ColorSwatch.h>
#include <TavloUI/ColorPicker/ColorSwatchesPopover.h>
#include <TavloUI/ColorPicker/ColorList.h>
#include <TavloUI/ColorSwatches/ColorGrid.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/PaletteControls/PalettePickers.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/Styles/StyleChit.h>
#include <TavloUI/ViewModel/ColorPanelRelay.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>

#include <Vanta/CachedDowncast.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

using namespace InspectorRows;

namespace {

using Colors = MultipleValues<VTColor>;
constexpr int swatchWidth = 40;
constexpr int modePickerWidth = 120;
constexpr int favoritesStripHeight = 40;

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
    // The model is shared, but the window is a plain pointer that the swatch does not own.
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
        // The clip rounds the corners of the colour and is dropped again before the border, which
        // would otherwise be cut at its outer edge.
        painter.setClipPath(clip);
        ColorSwatchControl::paint(painter, QRectF(rect()), m_model->color());
        painter.setClipping(false);
        // Inset by half a unit on each side: a width of 40 gives an outline from 0.5 to 39.5, so a
        // line one unit wide stays inside the widget.
        ControlBorder::paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, isEnabled(), palette());
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // m_popover is a QPointer and turns null when the popover is destroyed. Until then a
        // further press does nothing, so one swatch has at most one popover.
        if (event->button() != Qt::LeftButton || m_popover)
            return;
        const std::shared_ptr<ColorInspectorViewModel> model = m_model;
        // Several colours read as none, nothing as the clear colour; a pick goes in after the
        // popover's own turn.
        const ControlBinding<std::optional<VTColor>> swatch(
            [model]() -> std::optional<VTColor> {
                const Colors color = model->color();
                // Has to be tested before the single value, which is empty both for several
                // colours and for nothing.
                if (color.isMultiple())
                    return std::nullopt;
                return color.singleValue().value_or(VTColor::clearColor());
            },
            [model](const std::optional<VTColor> &picked) {
                if (!picked)
                    return;
                // The pick runs later from the event loop, so it carries a copy of the colour and
                // a weak pointer; if the model is gone by then, the pick is dropped. The
                // application object is the receiver, so the call is delivered even when the
                // swatch no longer exists.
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
        // The swatch lists are chosen from the mode at the moment of opening.
        m_popover = ColorSwatchesPopover::open(this, swatch, colorListPurpose(model->displayMode()), m_window);
    }

private:
    std::shared_ptr<ColorInspectorViewModel> m_model;
    TavloViewModel *m_window;
    QPointer<QFrame> m_popover;
};

} // namespace

ColorPalette::ColorPalette(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("colorPalette"));
    // An environment whose view model is of another type gives a null window and so no colour
    // model. The palette then stays an empty widget, and refresh and openSystemColorPanel return
    // early.
    m_window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    m_viewModel = m_window ? m_window->selectionColorViewModel.get() : nullptr;
    auto *outer = column(0);
    setLayout(outer);
    if (!m_viewModel)
        return;
    // Starts with an action that does nothing; openSystemColorPanel puts the real one in.
    m_listener = std::make_shared<ColorPanelListener>([](const VTColor &) {});
    // A local copy lets the binding callbacks capture the model itself and not the palette.
    const std::shared_ptr<ColorInspectorViewModel> model = m_viewModel;
    // The HUD returns here without mode picker, quick buttons or picker, and without the observers
    // set up at the end.
    if (mode == DisplayMode::hud) {
        buildHud();
        return;
    }

    auto *stack = column(SpacingConstants::normal);
    auto *controls = row(SpacingConstants::normal);
    using ModePicker = MultiValueSegmentedControl<ColorDisplaySetting>;
    using Modes = MultipleValues<ColorDisplaySetting>;
    // The order of the segments, fill then stroke then text, has to match cellStyles in
    // showModeChits, which assigns the pictures by position.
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
    m_modes = modes;
    modes->setMaximumWidth(modePickerWidth);
    controls->addWidget(modes);

    // The quick buttons write the single plain colour of the mode; their clear turns it off.
    const ControlBinding<std::optional<VTColor>> quick(
        [model] { return plainSingle(model->displayColor()); },
        [model](const std::optional<VTColor> &color) {
            // An empty value is not a request to clear; turning the colour off goes through the
            // clear action set below.
            if (!color)
                return;
            model->setColor(Colors::one(*color));
            // The write is followed by a refresh, so the mode pictures, the swatch and the picker
            // show the new colour.
            model->updatePalette();
        });
    auto *quickButtons = new ColorQuickShotButtons(quick, ColorEnvironment::customColorList(this) != StyleType::Font);
    // turnOffColor reads the mode when it is called, so the same action stays right after the user
    // switches mode.
    const auto turnOff = [model] { model->turnOffColor(); };
    ColorEnvironment::setClearColorAction(quickButtons, turnOff);
    m_quick = quickButtons;
    controls->addWidget(quickButtons);
    controls->addStretch(1);
    m_swatch = new CurrentColorSwatch(model, m_window);
    // Its popover's clear button turns the colour off as the quick button does.
    ColorEnvironment::setClearColorAction(m_swatch, turnOff);
    controls->addWidget(m_swatch);
    stack->addItem(controls);

    // The picker shows one colour where the swatch shows them all. For a selection filled red and
    // blue, with red first, the picker gets red and the swatch gets both.
    const ControlBinding<Colors> pickerColor([model] { return model->displayColor(); },
                                             [model](const Colors &color) {
                                                 model->setColor(color);
                                                 model->updatePalette();
                                             },
                                             [model](ControlBinding<Colors>::Observer observer) {
                                                 return model->observeRefresh([model, observer](int) { observer(model->displayColor()); });
                                             });
    // The callback captures the palette itself, which works because the picker is placed inside
    // the palette's own widget tree.
    m_picker = new ColorPicker(pickerColor, true, [this] { openSystemColorPanel(); }, {}, m_window);
    m_picker->setObjectName(QStringLiteral("colorPalettePicker"));
    // Set by hand for the starting mode; the mode observer below takes care of later changes.
    ColorEnvironment::setCustomColorList(m_picker, colorListPurpose(model->displayMode()));
    stack->addWidget(m_picker);
    if (mode == DisplayMode::full)
        stack->addWidget(makeFavoritesStrip());
    m_content = holder(stack, QStringLiteral("colorPaletteContent"));
    outer->addWidget(m_content);

    // Both observers capture this, so their tokens are kept as members and go away with the
    // palette.
    m_refreshToken = model->observeRefresh([this](int) { refresh(); });
    m_modeToken = model->observeDisplayMode([this](ColorDisplaySetting now) {
        ColorEnvironment::setCustomColorList(m_picker, colorListPurpose(now));
    });
    // Has to come after every control is made, since refresh uses the mode picker, the content,
    // the quick buttons and the swatch.
    refresh();
}

ColorPalette::~ColorPalette() = default;

QWidget *ColorPalette::makeFavoritesStrip()
{
    // The favourites under the picker, a click away: a strip 40 points high that scrolls.
    auto *strip = new QScrollArea;
    strip->setObjectName(QStringLiteral("colorPaletteFavorites"));
    strip->setFrameShape(QFrame::NoFrame);
    // There is no sideways scrolling: the resizable setting below fits the grid to the width of
    // the strip, and whatever does not fit continues downwards.
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    strip->setWidgetResizable(true);
    strip->setFixedHeight(favoritesStripHeight);
    const std::shared_ptr<ColorInspectorViewModel> model = m_viewModel;
    // The favourites are null when their file cannot be read. The strip is then returned empty, so
    // the palette keeps its layout.
    if (const std::shared_ptr<ColorList> favorites = model->favoritesColorList()) {
        const ControlBinding<Colors> current([model] { return model->color(); },
                                             [model](const Colors &color) {
                                                 model->setColor(color);
                                                 model->updatePalette();
                                             },
                                             [model](ControlBinding<Colors>::Observer observer) {
                                                 return model->observeRefresh([model, observer](int) { observer(model->color()); });
                                             });
        m_favorites = new ColorGrid(favorites, current, false, m_window);
        m_favorites->setObjectName(QStringLiteral("colorPaletteFavoritesGrid"));
        strip->setWidget(m_favorites);
    }
    return strip;
}

void ColorPalette::buildHud()
{
    // The HUD edits the colour the selection is about, with the swatches of its purpose.
    const std::shared_ptr<ColorInspectorViewModel> model = m_viewModel;
    // Read once and captured by value, so the reading, writing and observing callbacks and the
    // swatch list all work on the same setting.
    const ColorDisplaySetting setting = model->colorDisplaySettingFromSelection();
    const ControlBinding<std::optional<VTColor>> hudColor(
        [model, setting] { return plainSingle(model->colorFor(setting)); },
        [model, setting](const std::optional<VTColor> &color) {
            if (!color)
                return;
            // Names the setting explicitly, so a pick in the HUD does not depend on the mode the
            // larger palette is in, nor change it.
            model->setColorFor(setting, Colors::one(*color));
            model->updatePalette();
        },
        [model, setting](ControlBinding<std::optional<VTColor>>::Observer observer) {
            return model->observeRefresh([model, setting, observer](int) { observer(plainSingle(model->colorFor(setting))); });
        });
    m_content = new ColorSwatchesPopoverContent(hudColor, [] {}, colorListPurpose(setting), m_window, true);
    m_content->setObjectName(QStringLiteral("colorPaletteHudSwatches"));
    // Its clear button turns off the fill or stroke the selection is about.
    const std::weak_ptr<ColorInspectorViewModel> weak = model;
    // A weak pointer, so the action stored on the widget does not keep the model alive.
    ColorEnvironment::setClearColorAction(m_content, [weak] {
        if (const auto now = weak.lock())
            now->clearColor();
    });
    layout()->addWidget(m_content);
}

void ColorPalette::showModeChits()
{
    // Each segment shows the fill, stroke or text of the first graphic inspected (a default
    // shape when there is none).
    GraphicPtr sample;
    // A group is passed over in favour of the next graphic that is not one. Its members are not
    // searched here.
    for (const GraphicPtr &graphic : m_viewModel->inspectedGraphics())
        if (!cachedDowncast<const Group>(graphic.get())) {
            sample = graphic;
            break;
        }
    if (!sample)
        sample = StyleChit::protoShape();
    // One entry per segment, in the order the constructor creates them. Moving or adding a segment
    // means changing this array with it.
    const qint64 cellStyles[] = {0x1, 0x2, 0x8};
    // The cast is unchecked, so m_modes must hold exactly the control type the constructor
    // creates.
    const auto &buttons = static_cast<MultiValueSegmentedControl<ColorDisplaySetting> *>(m_modes)->buttons();
    // Resizing to the same length keeps the stored pictures, which is what makes the comparison
    // below work from the second refresh on.
    m_shownChits.resize(std::size(cellStyles));
    // Bounded by both lengths, so a difference between buttons and styles never reads past either.
    for (size_t index = 0; index < buttons.size() && index < std::size(cellStyles); ++index) {
        const QImage chit = StyleChit::styleChitImage(sample, cellStyles[index], false);
        // A new icon lays the segments out and draws them again, even a picture like the last.
        if (!chit.isNull() && chit != m_shownChits[index]) {
            buttons[index]->setIcon(QIcon(QPixmap::fromImage(chit)));
            m_shownChits[index] = chit;
        }
    }
}

void ColorPalette::refresh()
{
    // Without quick buttons there are no mode pictures or swatch to update.
    if (!m_viewModel || !m_quick)
        return;
    showModeChits();
    // Switches the whole content, while the two calls below also disable the quick buttons and the
    // swatch when a pick would have no graphic to write to.
    m_content->setEnabled(!m_viewModel->disabled());
    // What a pick writes to: the editable graphics (an empty list is enough to know).
    const bool editable = !m_viewModel->editableGraphics().empty();
    m_quick->setEnabled(editable);
    m_swatch->setEnabled(editable);
    // The swatch has no observer of its own and reads the colour only while painting, so it must
    // be asked to repaint.
    m_swatch->update();
}

void ColorPalette::openSystemColorPanel()
{
    if (!m_window || !m_viewModel)
        return;
    SharedColorPanel &panel = m_window->colorPanel();
    // The panel opens on the colour the picker shows, or with no colour when the first graphic's
    // style does not draw.
    panel.show(m_viewModel->displayColor().singleValue());
    const std::weak_ptr<ColorInspectorViewModel> weak = m_viewModel;
    // The action is replaced on the one listener made in the constructor, so opening the panel
    // again reuses that object. The weak pointer makes a colour chosen after the model has gone a
    // no-op.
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
    // Has to run before a palette of this type asks the registry for its content. The display mode
    // is read from the palette when the maker is called, and the widget is created without a
    // parent, so the caller has to place it.
    PaletteContentRegistry::registerMaker(PaletteType::color, [](const Palette &palette, const PaletteEnvironment &environment) {
        return static_cast<QWidget *>(new ColorPalette(environment, palette.userDisplayMode()));
    });
}
