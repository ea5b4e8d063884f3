/*
 * Builds a fixed header once and replaces the page below it whenever the tab, the spectrum strip,
 * the opacity switch or the presence of a colour changes. The editors are made in rebuild alone;
 * other methods change a field or the view state and then call it. Edits go out through the colour
 * binding, whose observer returns to colorChanged, which may move to another slider tab. Because
 * rebuild deletes the editors at once, calls that can start inside an edit are queued. The view
 * model is used only after its lifetime token has been checked.
 */
#include "ColorPicker.h"

#include "ColorIcons.h"
#include "ColorListPreferences.h"
#include "ColorPickerOptionsMenu.h"
#include "ColorPickerViewState.h"
#include "ColorPopover.h"
#include "ColorSmear.h"
#include "ColorSwatchLists.h"
#include "ColorUndoGesture.h"
#include "PatternColorPicker.h"
#include "ScreenColorSampler.h"

#include <TavloUI/Inspectors/Color/ColorInspectorViewModel.h>
#include <TavloUI/PaletteChrome/EllipsisMenuButton.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/VFPreference.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

/// The swatch lists' height where the picker does not fix its own (a well's popover).
constexpr int swatchListsHeight = 250;

VFPreference *spectrumPreference()
{
    return VFPreference::preferenceForKey(QString::fromLatin1(ColorPicker::ShowColorSpectrumInPaletteKey), true);
}

// Pattern and catalog colours suggest no slider tab, so both automatic tab changes, in
// colorChanged and spectrumPreferenceChanged, test this first.
bool componentBased(const VTColor &color)
{
    return color.space() != VTColor::Space::Pattern && color.space() != VTColor::Space::Catalog;
}

// An empty result means the tab has no component sliders, and rebuild goes on to choose among the
// other editors.
std::optional<ColorComponentSpace> sliderSpace(ColorFormat tab)
{
    switch (tab) {
    case ColorFormat::Rgb:
        return ColorComponentSpace::Rgb;
    case ColorFormat::Cmyk:
        return ColorComponentSpace::Cmyk;
    case ColorFormat::Hsb:
        return ColorComponentSpace::Hsb;
    case ColorFormat::Grayscale:
        return ColorComponentSpace::Grayscale;
    case ColorFormat::Spectrum:
    case ColorFormat::Swatches:
    case ColorFormat::Pattern:
        break;
    }
    return std::nullopt;
}

/// The tab that suits a colour's space when the picker must leave the spectrum.
ColorFormat tabForSpace(const VTColor &color)
{
    if (color.space() == VTColor::Space::CMYK)
        return ColorFormat::Cmyk;
    if (color.space() == VTColor::Space::Gray)
        return ColorFormat::Grayscale;
    // Every remaining space falls to RGB; the caller has already turned away pattern and catalog
    // colours.
    return ColorFormat::Rgb;
}

template <typename Button = QToolButton>
Button *headerButton(const QString &name, const QIcon &icon, QWidget *parent)
{
    auto *button = new Button(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(icon);
    return button;
}

} // namespace

// The order matters: the widgets are made first, the observers are added next because colorChanged
// reads the eyedropper's state, and rebuild comes last to fill the page.
ColorPicker::ColorPicker(ColorBinding color, bool fixedHeight, std::function<void()> systemColorPanelAction,
                         std::function<void()> closeContainer, TavloViewModel *viewModel, QWidget *parent,
                         ColorEditGesture editGesture)
    : QWidget(parent), m_color(std::move(color)), m_fixedHeight(fixedHeight),
      m_systemColorPanelAction(std::move(systemColorPanelAction)), m_closeContainer(std::move(closeContainer)),
      m_viewModel(viewModel), m_editGesture(std::move(editGesture)), m_viewState(std::make_unique<ColorPickerViewState>(std::nullopt, QString())),
      m_showSpectrum(spectrumPreference()->boolValue()), m_lastColor(m_color.value())
{
    setObjectName(QStringLiteral("colorPicker"));
    // Kept beside the raw pointer so that later uses can tell whether the view model still exists.
    if (viewModel)
        m_viewModelLifetime = viewModel->lifetime();
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    m_tabChooser = new QComboBox(this);
    m_tabChooser->setObjectName(QStringLiteral("colorPickerTabs"));
    m_tabChooser->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    header->addWidget(m_tabChooser);
    m_listPreferences = headerButton(QStringLiteral("colorListPreferencesButton"), ColorIcons::eye(palette()), this);
    m_options = headerButton<MenuButtonWithoutIndicator>(QStringLiteral("colorPickerOptions"), QIcon(), this);
    m_options->setText(QStringLiteral("\u2699"));
    m_options->setPopupMode(QToolButton::InstantPopup);
    m_options->setFixedSize(24, 24);
    m_eyedropper = headerButton(QStringLiteral("eyedropper"), ColorIcons::eyedropper(palette()), this);
    m_panelButton = headerButton(QStringLiteral("colorPanelButton"), ColorIcons::colorPanel(palette()), this);
    for (QToolButton *button : {m_listPreferences, m_options, m_eyedropper, m_panelButton})
        header->addWidget(button);
    layout->addLayout(header);
    layout->setAlignment(header, Qt::AlignHCenter);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(8);
    layout->addLayout(m_body);

    // The options menu: the favourites and colour swaps of the window's colour inspector, made
    // anew at each opening; then the picker's own spectrum toggle.
    auto *menu = new QMenu(m_options);
    QAction *divider = menu->addSeparator();
    QAction *toggle = menu->addAction(tr("Show Color Spectrum at Bottom"));
    toggle->setObjectName(QStringLiteral("showSpectrumAtBottom"));
    toggle->setCheckable(true);
    // Runs at each opening. The items of the last opening are deleted before the list is
    // overwritten, so no stale pointer stays in it, and the new ones reflect the inspector and
    // colour of the moment. The check mark is taken from the field because the preference can
    // change it too; setChecked does not emit triggered, so this does not cause a rebuild.
    connect(menu, &QMenu::aboutToShow, toggle, [this, menu, divider, toggle] {
        toggle->setChecked(m_showSpectrum);
        qDeleteAll(m_inspectorItems);
        const std::shared_ptr<ColorInspectorViewModel> inspector =
            TavloViewModel::isAlive(m_viewModelLifetime) && m_viewModel ? m_viewModel->selectionColorViewModel.get() : nullptr;
        m_inspectorItems = ColorPickerOptionsMenu::addInspectorItems(menu, divider, inspector, hasNoColor());
    });
    connect(toggle, &QAction::triggered, this, [this](bool on) { setShowsColorSpectrumInPalette(on); });
    m_options->setMenu(menu);

    // The tab is read from the item's data, not from its position, since positions shift: index 4
    // is the spectrum while the strip is off and the swatches while it is on.
    connect(m_tabChooser, &QComboBox::activated, this, [this](int index) {
        selectTab(ColorFormat(m_tabChooser->itemData(index).toInt()));
    });
    connect(m_listPreferences, &QToolButton::clicked, this, [this] { openListPreferences(); });
    connect(m_eyedropper, &QToolButton::clicked, this, [this] {
        // The sample may arrive after the picker has been destroyed; the guarded pointer then
        // drops it.
        QPointer<ColorPicker> self(this);
        ScreenColorSampler::show(this, [self](const std::optional<VTColor> &picked) {
            if (self)
                self->applySampledColor(picked);
        });
    });
    connect(m_panelButton, &QToolButton::clicked, this, [this] {
        if (m_systemColorPanelAction)
            m_systemColorPanelAction();
    });
    m_colorToken = m_color.observe([this](const MultipleValues<VTColor> &now) { colorChanged(now); });
    m_preferenceToken = VFPreference::addObserverForPreference(
        spectrumPreference(), [this](VFPreference *preference) { spectrumPreferenceChanged(preference->boolValue()); });
    rebuild();
}

ColorPicker::~ColorPicker()
{
    // Both observers capture this, so they are removed before the members they use go away. The
    // popover's content was given a reference to the view state, which the picker owns, so the
    // popover is deleted here, ahead of that member.
    m_colorToken.remove();
    m_preferenceToken.remove();
    if (m_listPreferencesPopover)
        delete m_listPreferencesPopover.data();
}

ColorFormat ColorPicker::selectedTab() const
{
    return m_viewState->selectedTab();
}

void ColorPicker::selectTab(ColorFormat tab)
{
    m_viewState->setSelectedTab(tab);
    rebuild();
}

// Changes this picker only; the preference is not written.
void ColorPicker::setShowsColorSpectrumInPalette(bool shows)
{
    m_showSpectrum = shows;
    rebuild();
}

void ColorPicker::setShowsAlpha(bool shows)
{
    m_showsAlpha = shows;
    rebuild();
}

OptionalColorBinding ColorPicker::pickerColor() const
{
    // The closures below hold a copy of the binding and not the picker itself, so they do not
    // depend on the picker's lifetime.
    const ColorBinding color = m_color;
    const auto read = [color]() -> std::optional<VTColor> {
        const MultipleValues<VTColor> value = color.value();
        std::optional<VTColor> taken = value.singleValue();
        // A mixed value is represented by the first colour of its set; the first edit then
        // replaces the whole mix with one colour.
        if (value.isMultiple() && value.multipleSet() && !value.multipleSet()->empty())
            taken = *value.multipleSet()->begin();
        // The sliders cannot show a pattern, so it reads as no colour here. hasNoColor still
        // answers false for it, which leaves the editors enabled and lets a component colour
        // replace the pattern.
        if (taken && taken->space() == VTColor::Space::Pattern)
            return std::nullopt;
        return taken;
    };
    return OptionalColorBinding(
        read,
        [color](const std::optional<VTColor> &picked) {
            if (picked)
                color.setValue(MultipleValues<VTColor>::one(*picked));
        },
        [color, read](OptionalColorBinding::Observer observer) {
            // The incoming value is ignored and read again, so observers get the same reduction as
            // direct readers.
            return color.observe([observer, read](const MultipleValues<VTColor> &) { observer(read()); });
        });
}

bool ColorPicker::hasNoColor() const
{
    const MultipleValues<VTColor> value = m_color.value();
    if (value.isNone())
        return true;
    if (value.isOne())
        return false;
    return !value.multipleSet() || value.multipleSet()->empty();
}

void ColorPicker::applySampledColor(const std::optional<VTColor> &color)
{
    if (color)
        m_color.setValue(MultipleValues<VTColor>::one(*color));
}

QList<std::pair<QString, ColorFormat>> ColorPicker::tabMenuItems() const
{
    QList<std::pair<QString, ColorFormat>> items{{tr("Grayscale Slider"), ColorFormat::Grayscale},
                                                 {tr("RGB Sliders"), ColorFormat::Rgb},
                                                 {tr("CMYK Sliders"), ColorFormat::Cmyk},
                                                 {tr("HSB Sliders"), ColorFormat::Hsb}};
    if (!m_showSpectrum)
        items.append({tr("Color Spectrum"), ColorFormat::Spectrum});
    items.append({tr("Swatches"), ColorFormat::Swatches});
    items.append({tr("Pattern Palette"), ColorFormat::Pattern});
    return items;
}

// Must run whenever m_showSpectrum changes, since that adds or removes an item. findData gives -1
// for a tab without an item, which leaves the chooser with nothing selected.
void ColorPicker::fillTabChooser()
{
    // Clearing and refilling move the current index several times; blocking keeps those passing
    // values from being signalled.
    const QSignalBlocker blocker(m_tabChooser);
    m_tabChooser->clear();
    for (const auto &[text, tab] : tabMenuItems())
        m_tabChooser->addItem(text, int(tab));
    // With the spectrum at the bottom and its tab selected, the chooser has no item for it.
    m_tabChooser->setCurrentIndex(m_tabChooser->findData(int(selectedTab())));
}

// A gesture given to the constructor wins, recognised by its begin function. Otherwise the view
// model's is used, or one made for a null view model when there is none or it has died.
ColorEditGesture ColorPicker::gesture() const
{
    if (m_editGesture.begin)
        return m_editGesture;
    return ColorUndoGesture::forViewModel(TavloViewModel::isAlive(m_viewModelLifetime) ? m_viewModel : nullptr);
}

// Throws the whole page away and makes a new one from the current tab, flags and colour. Widgets
// returned earlier by editor(), alphaPicker() or spectrumStrip() are invalid afterwards, and those
// accessors may give null, so callers must fetch them again.
void ColorPicker::rebuild()
{
    fillTabChooser();
    const ColorFormat tab = selectedTab();
    m_listPreferences->setVisible(tab == ColorFormat::Swatches);
    m_eyedropper->setEnabled(!hasNoColor());
    // This deletes the editors immediately, so rebuild must not run while one of them is still
    // handling its own edit. The pointers into the old page are cleared straight after, as not
    // every page sets them again.
    delete m_content;
    m_content = nullptr;
    m_editor = nullptr;
    m_alpha = nullptr;
    m_strip = nullptr;
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const OptionalColorBinding color = pickerColor();
    // The swatches stay usable without a colour, so one can still be chosen there; the other
    // editors are disabled until a colour exists.
    const bool locked = hasNoColor() && tab != ColorFormat::Swatches;
    // With the strip on and the spectrum tab still selected, the strip alone serves as the editor:
    // no box and no opacity slider are made, and m_editor and m_alpha stay null. The options
    // menu's toggle can lead here, as it does not change the tab.
    if (!(m_showSpectrum && tab == ColorFormat::Spectrum)) {
        auto *box = new QWidget(content);
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->setSpacing(8);
        if (const auto space = sliderSpace(tab)) {
            m_editor = new ColorComponentPicker(*space, color, gesture(), box);
        } else if (tab == ColorFormat::Spectrum) {
            m_editor = new ColorSmear(color, 110, false, gesture(), box);
        } else if (tab == ColorFormat::Pattern) {
            // The pattern palette and the swatch lists below get the full binding, because
            // pickerColor would hide a pattern from them and reduce a mix to one colour.
            m_editor = new PatternColorPicker(m_color, gesture(), box);
        } else {
            // Only the swatches tab is left at this point. A new ColorFormat value would also land
            // here unless it gets a branch of its own.
            m_editor = new ColorSwatchLists(m_color, *m_viewState, TavloViewModel::isAlive(m_viewModelLifetime) ? m_viewModel : nullptr, box);
        }
        boxLayout->addWidget(m_editor);
        if (tab == ColorFormat::Rgb) {
            auto *hexRow = new QHBoxLayout;
            hexRow->addStretch(1);
            hexRow->addWidget(new HexField(color, box));
            boxLayout->addLayout(hexRow);
        }
        if (!m_fixedHeight && tab == ColorFormat::Swatches)
            m_editor->setFixedHeight(swatchListsHeight);
        if (m_fixedHeight) {
            boxLayout->addStretch(1);
            // The slider and spectrum tabs are held at exactly 110. Swatches and patterns may grow
            // beyond it: a size hint of 180 gives 180, while one of 90 still gives 110.
            box->setFixedHeight(tab == ColorFormat::Swatches || tab == ColorFormat::Pattern
                                    ? std::max(110, box->sizeHint().height())
                                    : 110);
        }
        box->setMinimumWidth(250);
        box->setEnabled(!locked);
        column->addWidget(box);
        if (m_showsAlpha) {
            m_alpha = new AlphaPicker(color, QString(), true, gesture(), content);
            m_alpha->setEnabled(!hasNoColor());
            column->addWidget(m_alpha);
        }
    }
    auto *divider = new QFrame(content);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);
    if (m_showSpectrum) {
        m_strip = new ColorSmear(color, 40, false, gesture(), content);
        m_strip->setObjectName(QStringLiteral("colorSpectrumStrip"));
        // Unlike the swatch lists, the strip is disabled without a colour on every tab.
        m_strip->setEnabled(!hasNoColor());
        column->addWidget(m_strip);
    }
    m_content = content;
    m_body->addWidget(content);
    // A layout leaves a child not shown yet out of its minimum: the new page counts once shown.
    content->show();
    setMinimumWidth(layout()->minimumSize().width());
    // A popover or panel holding the picker fits the new page; a document window, where the
    // picker sits in a sidebar, keeps the size the person gave it.
    if (QWidget *top = window(); top && top->isWindow() && top != this && top->windowType() != Qt::Window)
        top->adjustSize();
}

// Reacts to each change of the bound value, whether it came from an editor here or from elsewhere.
// It picks at most one follow-up: a move to another slider tab, or a plain rebuild when a colour
// has appeared or vanished.
void ColorPicker::colorChanged(const MultipleValues<VTColor> &now)
{
    // Stored before any decision, so that the next call compares with this value even when nothing
    // follows from it.
    const MultipleValues<VTColor> before = std::exchange(m_lastColor, now);
    // The eyedropper was enabled by the last rebuild exactly when there was a colour, so it serves
    // as a record of the earlier state. If it is enabled and the value is now none, both sides are
    // true and the lock has changed; if a colour is still there, true against false means no
    // change.
    const bool lockChanged = m_eyedropper->isEnabled() == hasNoColor();
    const ColorFormat tab = selectedTab();
    std::optional<ColorFormat> next;
    // A tab moves only from a slider tab, and only for a single colour that differs from the
    // previous single one. Setting the same colour again therefore leaves the person's chosen tab
    // alone.
    if (tab != ColorFormat::Spectrum && tab != ColorFormat::Swatches && tab != ColorFormat::Pattern && now.singleValue()
        && !(before.singleValue() && *before.singleValue() == *now.singleValue())
        && componentBased(*now.singleValue())) {
        switch (now.singleValue()->space()) {
        case VTColor::Space::SRGB:
        case VTColor::Space::DeviceRGB:
            // An RGB colour leaves the HSB and greyscale tabs as they are; only CMYK gives way to
            // it.
            if (tab == ColorFormat::Cmyk)
                next = ColorFormat::Rgb;
            break;
        case VTColor::Space::CMYK:
            // A CMYK colour takes over from any other slider tab: on HSB, for instance, it selects
            // the CMYK sliders.
            if (tab != ColorFormat::Cmyk)
                next = ColorFormat::Cmyk;
            break;
        case VTColor::Space::Gray:
            if (tab != ColorFormat::Grayscale)
                next = ColorFormat::Grayscale;
            break;
        case VTColor::Space::Pattern:
        case VTColor::Space::Catalog:
            break;
        }
    }
    if (next) {
        // Leave the editor that sent the colour before it goes.
        QMetaObject::invokeMethod(this, [this, tab = *next] { selectTab(tab); }, Qt::QueuedConnection);
    } else if (lockChanged) {
        // Queued for the same reason as the tab change. That branch needs no separate rebuild for
        // the lock, since selectTab already does one. Queued calls are dropped if the picker is
        // destroyed first.
        QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
    }
}

// Follows the shared preference while the picker is open. Switching the strip off keeps the
// selected tab; switching it on may first have to move off the spectrum tab.
void ColorPicker::spectrumPreferenceChanged(bool shows)
{
    if (!shows) {
        setShowsColorSpectrumInPalette(false);
        return;
    }
    if (selectedTab() == ColorFormat::Spectrum) {
        // The spectrum leaves the chooser: choose a slider tab first, by the colour's space.
        const std::optional<VTColor> color = m_color.value().singleValue();
        if (!color || !componentBased(*color))
            return; // no tab follows from the colour: the strip waits for the next picker
        // Set directly on the view state and not through selectTab, so that the page is rebuilt
        // once, by the call below, with both changes in place.
        m_viewState->setSelectedTab(tabForSpace(*color));
    }
    setShowsColorSpectrumInPalette(true);
}

// While a popover is open it is returned again, so repeated clicks do not stack a second one. The
// guarded pointer becomes null when the popover is destroyed, and the next call makes a new one.
QFrame *ColorPicker::openListPreferences()
{
    if (m_listPreferencesPopover)
        return m_listPreferencesPopover;
    // Without a living view model or a colour inspector, the preferences are opened with a null
    // favourites list.
    const std::shared_ptr<ColorInspectorViewModel> colors =
        TavloViewModel::isAlive(m_viewModelLifetime) && m_viewModel ? m_viewModel->selectionColorViewModel.get() : nullptr;
    auto *preferences = new ColorListPreferences(*m_viewState, colors ? colors->favoritesColorList() : nullptr);
    QPointer<ColorPicker> self(this);
    // The closing callback only queues the rebuild, so it runs after the popover has finished the
    // call. The picker is checked both when queuing and when running, because it may be gone by
    // either time.
    m_listPreferencesPopover = ColorPopover::present(preferences, m_listPreferences, m_listPreferences->rect(),
                                                     Qt::RightEdge, [self] {
                                                         // Hidden lists leave the swatches tab.
                                                         if (self)
                                                             QMetaObject::invokeMethod(
                                                                 self, [self] { if (self) self->rebuild(); },
                                                                 Qt::QueuedConnection);
                                                     });
    return m_listPreferencesPopover;
}
