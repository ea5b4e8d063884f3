/*
 * A tool button whose menu offers the tools the palette does not show, the places where the tools
 * can appear, and the tool preferences. The fixed entries are built once in the constructor, while
 * the tool entries are made anew and all states refreshed each time the menu is about to show. The
 * menu keeps no state of its own: it reads the window controller and palette model when it opens
 * and passes choices back to them. Both are reached through the view model, whose lifetime is
 * checked at each use.
 */
#include "CustomizePaletteToolsButton.h"

#include "ToolPaletteMetrics.h"

#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <QtWidgets/QMenu>

#include <cstdio>

namespace {
// These dynamic property names mark what kind an action is. rebuildToolItems finds the entries it
// made by the last two, and validateMenu tells placements from tools by the first two.
constexpr const char *SettingProperty = "paletteToolViewSetting";
constexpr const char *ToolTypeProperty = "toolType";
constexpr const char *ToolSeparatorProperty = "toolItemsSeparator";
} // namespace

CustomizePaletteToolsButton::CustomizePaletteToolsButton(TavloViewModel *viewModel,
                                                         ToolPaletteViewModel::Orientation orientation, QWidget *parent)
    : QToolButton(parent), m_viewModel(viewModel),
      m_viewModelLifetime(viewModel ? viewModel->lifetime() : std::weak_ptr<const bool>())
{
    setObjectName(QStringLiteral("customizePaletteTools"));
    setText(QStringLiteral("\u2026"));
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setAutoRaise(true);
    setToolTip(tr("Customize the tool palette"));
    const int side = int(ToolPaletteMetrics::buttonSize());
    setFixedSize(side, side);
    // The menu has to exist before the clicked and context menu handlers below can use it.
    buildMenu(orientation);
    connect(this, &QToolButton::clicked, this, &CustomizePaletteToolsButton::presentMenu);
    // A secondary click shows the same menu.
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Opens at the pointer, whereas a click opens the menu under the button. Both ways show the
    // same QMenu, so validateMenu runs for either.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_menu->popup(mapToGlobal(at)); });
}

// Gives the view model only while it is alive. The actions call it when triggered, since the menu
// can outlast the view model they were built with.
TavloViewModel *CustomizePaletteToolsButton::liveViewModel() const
{
    return m_viewModel && TavloViewModel::isAlive(m_viewModelLifetime) ? m_viewModel : nullptr;
}

void CustomizePaletteToolsButton::buildMenu(ToolPaletteViewModel::Orientation orientation)
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("customizePaletteToolsMenu"));
    // Whether the palette can turn is known only when the menu opens: at launch the button is
    // made before the window's palettes are read.
    const bool vertical = orientation == ToolPaletteViewModel::Orientation::vertical;
    // The entry names the orientation to change to, not the present one. The text is chosen once
    // from the orientation passed in; validateMenu changes only whether the entry is visible.
    QAction *turn = m_menu->addAction(vertical ? QStringLiteral("Display Horizontally")
                                               : QStringLiteral("Display Vertically"));
    turn->setObjectName(QStringLiteral("toolOrientationAction"));
    turn->setVisible(false);
    connect(turn, &QAction::triggered, this, [this] {
        if (TavloViewModel *model = liveViewModel())
            if (const std::shared_ptr<PaletteModel> palettes = model->paletteModel.get())
                palettes->toolOrientationAction();
    });
    m_menu->addSeparator();
    const struct
    {
        const char *title;
        PaletteToolViewSetting setting;
    } placements[] = {{"Show as Sidebar", PaletteToolViewSetting::sidebar},
                      {"Show as Floating", PaletteToolViewSetting::floating},
                      {"Show in Canvas", PaletteToolViewSetting::canvas}};
    for (const auto &placement : placements) {
        QAction *item = m_menu->addAction(QString::fromLatin1(placement.title));
        item->setCheckable(true);
        item->setProperty(SettingProperty, int(placement.setting));
        // A copy for the handler, which runs long after the placements array is gone.
        const PaletteToolViewSetting setting = placement.setting;
        connect(item, &QAction::triggered, this, [this, setting] { setPaletteToolViewSetting(setting); });
    }
    m_menu->addSeparator();
    QAction *configure = m_menu->addAction(QStringLiteral("Configure Tool Set"));
    configure->setObjectName(QStringLiteral("configureToolSet"));
    connect(configure, &QAction::triggered, this, [this] {
        if (TavloViewModel *model = liveViewModel())
            if (WindowControllerInterface *controller = model->tavloWindowController())
                controller->showToolPreferences();
    });
    // This connection is what fills in the tools and check marks. Until the menu first opens it
    // holds just the fixed entries, with the orientation entry hidden.
    connect(m_menu, &QMenu::aboutToShow, this, &CustomizePaletteToolsButton::validateMenu);
}

// Drops the tool entries of the last opening and puts new ones at the top of the menu. Without a
// controller the old ones still go and none replace them.
void CustomizePaletteToolsButton::rebuildToolItems()
{
    // The window's tools may have changed since the menu last opened (or the window controller
    // come only after the button): the tool items are made anew each time.
    for (QAction *item : m_menu->actions())
        if (item->property(ToolTypeProperty).isValid() || item->property(ToolSeparatorProperty).isValid()) {
            // actions() returned a copy of the list, so removing from the menu does not disturb
            // the loop. Deletion is left to the event loop.
            m_menu->removeAction(item);
            item->deleteLater();
        }
    TavloViewModel *viewModel = liveViewModel();
    WindowControllerInterface *controller = viewModel ? viewModel->tavloWindowController() : nullptr;
    if (!controller)
        return;
    // Taken after the old tool entries are gone, so this is the first fixed entry, the orientation
    // one, and the tools go in front of it.
    QAction *first = m_menu->actions().value(0);
    QList<QAction *> items;
    for (int value : controller->allToolTypes()) {
        const QString label = controller->labelForTool(value);
        // Values that are no known tool type and tools without a label get no entry.
        if (!ToolTypes::fromRawValue(value) || label.isEmpty())
            continue;
        auto *item = new QAction(label, m_menu);
        // validateMenu reads the raw value back from this property, while the handler below
        // carries its own copy.
        item->setProperty(ToolTypeProperty, value);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, value] { setActiveTool(value); });
        items.append(item);
    }
    auto *separator = new QAction(m_menu);
    separator->setSeparator(true);
    // Marked so that the next rebuild removes this separator along with the tools; the two from
    // buildMenu carry no mark and stay.
    separator->setProperty(ToolSeparatorProperty, true);
    items.append(separator);
    m_menu->insertActions(first, items);
}

// Sets each action's state from the controller and palette model just before the menu appears.
// Actions are told apart by object name or property; separators and the tool set entry have none
// of those looked for and are left alone.
void CustomizePaletteToolsButton::validateMenu()
{
    // Must come first, as the loop below sets the visibility and check marks of the tool entries
    // made here.
    rebuildToolItems();
    TavloViewModel *viewModel = liveViewModel();
    WindowControllerInterface *controller = viewModel ? viewModel->tavloWindowController() : nullptr;
    const std::shared_ptr<PaletteModel> palettes = viewModel ? viewModel->paletteModel.get() : nullptr;
    // Without a palette model no tool counts as hidden, so the entries that stay visible are the
    // tools the controller reports as not enabled.
    const QList<ToolType> hidden = palettes ? palettes->canvasToolPalette()->hiddenTools() : QList<ToolType>();
    for (QAction *item : m_menu->actions()) {
        if (item->objectName() == QLatin1String("toolOrientationAction")) {
            item->setVisible(palettes && palettes->toolPaletteOnCavas());
            continue;
        }
        if (const QVariant setting = item->property(SettingProperty); setting.isValid()) {
            item->setEnabled(true);
            if (!controller) {
                item->setChecked(false);
                continue;
            }
            // The check marks are read from three separate flags of the controller, so more than
            // one placement can be checked at once. This also overwrites the mark Qt toggled
            // itself when the entry was last clicked.
            switch (PaletteToolViewSetting(setting.toInt())) {
            case PaletteToolViewSetting::sidebar: item->setChecked(controller->sidebarTools()); break;
            case PaletteToolViewSetting::floating: item->setChecked(controller->floatingTools()); break;
            case PaletteToolViewSetting::canvas: item->setChecked(controller->canvasTools()); break;
            case PaletteToolViewSetting::unknown: break;
            }
            continue;
        }
        const QVariant value = item->property(ToolTypeProperty);
        if (!value.isValid())
            continue;
        const auto type = ToolTypes::fromRawValue(value.toInt());
        if (!controller || !type) {
            item->setEnabled(false);
            continue;
        }
        // The palette shows a button for it already.
        if (!hidden.contains(*type) && controller->isToolEnabled(int(*type))) {
            // A tool stays listed if the palette hides it or if it is not enabled. One that is
            // neither hidden nor disabled leaves the menu, as it would only repeat a palette
            // button.
            item->setVisible(false);
            item->setEnabled(false);
            continue;
        }
        item->setVisible(true);
        item->setEnabled(true);
        // The view model cannot be null here: a controller is only obtained through it, and
        // entries without a controller were skipped above.
        item->setChecked(int(*type) == viewModel->currentToolType());
    }
}

void CustomizePaletteToolsButton::presentMenu()
{
    // The point (0, height) is the button's lower left corner, so the menu drops down below it.
    // popup returns at once and the chosen action's handler does the work later.
    m_menu->popup(mapToGlobal(QPoint(0, height())));
}

void CustomizePaletteToolsButton::setActiveTool(int type)
{
    TavloViewModel *viewModel = liveViewModel();
    WindowControllerInterface *controller = viewModel ? viewModel->tavloWindowController() : nullptr;
    // The controller is looked up again here because the window may have lost it while the menu
    // was open; the choice is then dropped.
    if (controller && ToolTypes::fromRawValue(type))
        controller->switchToolTo(type, false);
}

// Turns the chosen placement on or off and leaves the other two flags as they are. Choosing a
// checked entry therefore switches that placement off. The new value comes from the controller's
// flag, not from the action's check mark.
void CustomizePaletteToolsButton::setPaletteToolViewSetting(PaletteToolViewSetting setting)
{
    TavloViewModel *viewModel = liveViewModel();
    WindowControllerInterface *controller = viewModel ? viewModel->tavloWindowController() : nullptr;
    if (!controller)
        return;
    switch (setting) {
    case PaletteToolViewSetting::sidebar: controller->setSidebarTools(!controller->sidebarTools()); break;
    case PaletteToolViewSetting::floating: controller->setFloatingTools(!controller->floatingTools()); break;
    case PaletteToolViewSetting::canvas: controller->setCanvasTools(!controller->canvasTools()); break;
    // No menu entry carries this value. It is answered with a message on standard output, and no
    // flag changes.
    case PaletteToolViewSetting::unknown: std::puts(UnknownSettingMessage); break;
    }
}
