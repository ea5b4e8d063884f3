/*
 * Builds the canvas appearance palette's groups once and binds them to view models reached through
 * the window view model. Refreshes arrive through an observer, which here only updates the fill's
 * reset button. The magnet menu is filled by a callback that reads the state when it runs.
 * Applying magnets to the selection happens at once, while applying them to whole canvases goes
 * through an alert first. The writing itself is left to the view models.
 */
#include "CanvasAppearancePalette.h"

#include "CanvasAppearanceViewModel.h"
#include "LineStyleSection.h"
#include "ThemeSection.h"

#include <TavloUI/Inspectors/Fill/FillPalette.h>
#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/PaletteCheckBox.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/VTMagnetSet.h>

#include <QtGui/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace InspectorRows;

CanvasAppearancePalette::CanvasAppearancePalette(const PaletteEnvironment &environment, DisplayMode displaySize, QWidget *parent)
    : QWidget(parent), m_environment(environment)
{
    setObjectName(QStringLiteral("canvasAppearancePalette"));
    auto *stack = column(0);
    setLayout(stack);
    m_window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    m_viewModel = m_window ? m_window->canvasAppearanceViewModel.get() : nullptr;
    // Without a window view model the palette stays an empty column: no observer is registered and
    // refresh() does not run. The group builders and refresh() can therefore use m_window,
    // m_viewModel and m_resetFill unchecked.
    if (!m_viewModel)
        return;
    m_viewModel->updatePalette();
    // A braced list is evaluated in order, so the groups are created top to bottom, and
    // fillGroup() has set m_resetFill before refresh() below needs it. They get their parent when
    // added to the layout.
    const std::vector<QWidget *> groups = {
        new ThemeSection(m_window, m_window->themeViewModel.get()),
        fillGroup(displaySize),
        new LineStyleSection(tr("Default Connections"), environment, m_viewModel->connectionViewModel()),
        new LineStyleSection(tr("Default Lines"), environment, m_viewModel->lineViewModel()),
        magnetsGroup(),
        layoutGroup(),
    };
    for (QWidget *group : groups) {
        if (group != groups.front())
            stack->addWidget(new PaletteDivider);
        stack->addWidget(group);
    }
    stack->addStretch(1);
    m_tokens.push_back(m_viewModel->observeRefresh([this](int) { refresh(); }));
    // The updatePalette() above ran before the observer was registered, so the button's first
    // state is set by hand.
    refresh();
}

QWidget *CanvasAppearancePalette::fillGroup(DisplayMode displaySize)
{
    auto *group = column(SpacingConstants::normal);
    auto *header = row(0);
    header->addWidget(new QLabel(tr("Canvas Fill")));
    header->addStretch(1);
    m_resetFill = new QToolButton;
    m_resetFill->setObjectName(QStringLiteral("canvasFillReset"));
    m_resetFill->setAutoRaise(true);
    m_resetFill->setIcon(picture(QStringLiteral("arrowshape.turn.up.backward")));
    m_resetFill->setToolTip(tr("Use the canvas styles' fill"));
    // The handler holds the view model weakly, so the connection does not prolong its life; a
    // click after it is gone does nothing.
    const std::weak_ptr<CanvasAppearanceViewModel> weak = m_viewModel;
    connect(m_resetFill, &QToolButton::clicked, this, [weak] {
        if (const auto model = weak.lock())
            model->resetCanvasFillToTheme();
    });
    header->addWidget(m_resetFill);
    group->addLayout(header);
    group->addWidget(new FillPaletteContents(m_window, m_window->canvasFillStyleViewModel.get(), displaySize, true));
    return holder(group, QStringLiteral("canvasFillGroup"));
}

QWidget *CanvasAppearancePalette::magnetsGroup()
{
    auto *group = column(SpacingConstants::normal);
    auto *header = row(0);
    header->addWidget(new QLabel(tr("Default Magnets")));
    header->addStretch(1);
    header->addWidget(gearButton(QStringLiteral("defaultMagnetsGear"), [this](QMenu &menu) { fillMagnetsMenu(menu); }));
    group->addLayout(header);

    using Picker = MultipleValuesPickerExtended<int>;
    using Item = Picker::Item;
    // Name and image both come from the magnet set itself. A set without an image name gets a null
    // icon instead of a lookup with an empty name.
    auto setItem = [](int code) {
        const VTMagnetSet set(code);
        const QString image = set.imageName();
        return Item::main(set.name(), code, QString(), image.isEmpty() ? QIcon() : picture(image));
    };
    std::vector<Item> items {setItem(VTMagnetSet::None), Item::separator(), Item::header(tr("Cardinal Points"))};
    for (int code : {1, 2, 3, 4, 5})
        items.push_back(setItem(code));
    items.push_back(Item::header(tr("Per Segment")));
    for (int code : {8, 9, 10, 11, 12, 13})
        items.push_back(setItem(code));
    Picker::Options options;
    options.multipleTitle = tr("Mixed Magnets");
    options.multipleShortTitle = tr("mixed");
    auto *picker = new Picker(std::move(items), inspectorBinding(m_viewModel, m_viewModel->magnetSet()), std::move(options));
    picker->setObjectName(QStringLiteral("defaultMagnetsPicker"));
    picker->setToolTip(tr("The magnets new shapes of the canvas get"));
    group->addWidget(picker);
    return holder(group, QStringLiteral("defaultMagnetsGroup"));
}

// Starts from an empty menu, so the same menu can be filled repeatedly without doubling its
// commands; it stays empty when there is no view model.
void CanvasAppearancePalette::fillMagnetsMenu(QMenu &menu)
{
    menu.clear();
    if (!m_viewModel)
        return;
    // The selection action captures this shared pointer, which keeps the view model alive for as
    // long as the action exists.
    const std::shared_ptr<CanvasAppearanceViewModel> model = m_viewModel;
    const bool readOnly = !m_window || m_window->readOnly();
    QAction *selection = menu.addAction(tr("Apply This to the Selected Shapes"), this, [model] { model->applyDefaultMagnetsToSelection(); });
    selection->setObjectName(QStringLiteral("applyMagnetsToSelection"));
    selection->setEnabled(!readOnly && !model->selectedMagneticGraphics().empty());
    // The wording follows the number of inspected canvases: none or one gives the singular text,
    // two or more the plural, by the same test as in the alert.
    const bool several = model->inspectedModels().size() > 1;
    QAction *all = menu.addAction(several ? tr("Apply This to All Shapes on the Selected Canvases") : tr("Apply This to All Shapes on Canvas"),
                                  this, [this] { showApplyMagnetsAlert(); });
    all->setObjectName(QStringLiteral("applyMagnetsToCanvases"));
    VTModel *current = m_window ? m_window->currentModel() : nullptr;
    all->setEnabled(!readOnly && current && !CanvasAppearanceViewModel::magneticGraphics(*current).empty());
}

QMessageBox *CanvasAppearancePalette::applyMagnetsAlert() const
{
    return m_applyMagnetsAlert;
}

void CanvasAppearancePalette::showApplyMagnetsAlert()
{
    // Allows one alert at a time. The alert deletes itself on close and the QPointer then turns
    // null, which lets the next call open a new one.
    if (m_applyMagnetsAlert)
        return;
    const qsizetype count = qsizetype(m_viewModel->inspectedModels().size());
    auto *alert = new QMessageBox(window());
    alert->setObjectName(QStringLiteral("applyMagnetsAlert"));
    alert->setIcon(QMessageBox::Question);
    alert->setText(count > 1 ? tr("Apply this magnet configuration to all shapes on the selected canvases?")
                             : tr("Apply this magnet configuration to all shapes on the canvas?"));
    QPushButton *apply = alert->addButton(count > 1 ? tr("Apply to %n Canvases", nullptr, int(count)) : tr("Apply"), QMessageBox::AcceptRole);
    apply->setObjectName(QStringLiteral("applyMagnets"));
    alert->addButton(tr("Cancel"), QMessageBox::RejectRole);
    alert->setDefaultButton(apply);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    const std::weak_ptr<CanvasAppearanceViewModel> weak = m_viewModel;
    // Cancel reports through the same signal, so the clicked button is compared with the apply
    // button before anything is written.
    connect(alert, &QMessageBox::buttonClicked, this, [weak, apply](QAbstractButton *clicked) {
        if (const auto model = weak.lock(); model && clicked == apply)
            model->applyDefaultMagnetsToSelectedCanvases();
    });
    m_applyMagnetsAlert = alert;
    // open() returns at once and the answer arrives later through buttonClicked, so the alert
    // lives on the heap and the handler captures its locals by value.
    alert->open();
}

QWidget *CanvasAppearancePalette::layoutGroup()
{
    auto *line = row(SpacingConstants::normal);
    line->addStretch(1);
    const std::shared_ptr<DocumentLayoutViewModel> layout = m_window->layoutViewModel.get();
    // The check box needs a layout view model to bind to; without one the row holds the options
    // button alone.
    if (layout) {
        auto *autoLayout = new PaletteCheckBox(tr("Continuous Auto-Layout"), inspectorBinding(layout, layout->autoLayout));
        autoLayout->setObjectName(QStringLiteral("continuousAutoLayout"));
        line->addWidget(autoLayout);
    }
    auto *options = new QToolButton;
    options->setObjectName(QStringLiteral("autoLayoutOptions"));
    options->setAutoRaise(true);
    options->setIcon(picture(QStringLiteral("chevron.down.circle")));
    options->setToolTip(PaletteTypes::title(PaletteType::layout));
    connect(options, &QToolButton::clicked, this, [this, options] {
        PalettePopovers::present(PaletteType::layout, options, m_environment, Qt::BottomEdge);
    });
    line->addWidget(options);
    line->addStretch(1);
    return holder(line, QStringLiteral("autoLayoutGroup"));
}

// Visibility and enabled state are decided separately: in a read-only document whose fill differs
// from the styles, the button shows but cannot be pressed.
void CanvasAppearancePalette::refresh()
{
    m_resetFill->setVisible(m_viewModel->canvasFillDiffersFromTheme());
    m_resetFill->setEnabled(!m_viewModel->disabled());
}

// One call registers three palette types: this palette and the two line popovers that its sections
// open.
void CanvasAppearancePalette::registerContent()
{
    PaletteContentRegistry::registerMaker(PaletteType::canvasAppearance, [](const Palette &palette, const PaletteEnvironment &environment) {
        return static_cast<QWidget *>(new CanvasAppearancePalette(environment, palette.userDisplayMode()));
    });
    CanvasAppearanceLinePalettePopover::registerContent();
}
