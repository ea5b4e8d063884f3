#include "PaletteMenuController.h"

#include "PaletteWorkspacesPanel.h"

#include "Window/DocumentWindows.h"
#include "Window/PaletteSidebars.h"
#include "Window/PaletteWindowOpening.h"
#include "Window/TavloWindowController.h"

#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteLocations.h>
#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/Palettes/PaletteWindow.h>
#include <TavloUI/Palettes/PaletteWindowData.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <algorithm>

namespace {

const char *ActionProperty = "paletteMenuAction";
const char *BadgeProperty = "badge";
const char *RepresentedProperty = "representedObject";

// Represented objects are kept as shared values: a window record has no default value.
template<typename T>
void setRepresented(QAction *item, const T &value)
{
    item->setProperty(RepresentedProperty, QVariant::fromValue(std::make_shared<const T>(value)));
}

template<typename T>
std::optional<T> represented(const QAction *item)
{
    const QVariant value = item->property(RepresentedProperty);
    if (!value.isValid() || value.metaType() != QMetaType::fromType<std::shared_ptr<const T>>())
        return std::nullopt;
    const auto shared = value.value<std::shared_ptr<const T>>();
    if (!shared)
        return std::nullopt;
    return *shared;
}

/// The item's title without the badge shown after it.
QString plainTitle(const QAction *item)
{
    const QString text = item->text();
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? text : text.left(tab);
}

void setBadge(QAction *item, const PaletteMenuLocation &location)
{
    const QString title = plainTitle(item);
    const QString badge = location.badgeText();
    item->setProperty(BadgeProperty, badge.isEmpty() ? QVariant() : QVariant(badge));
    item->setText(badge.isEmpty() ? title : title + QLatin1Char('\t') + location.displayedBadge());
}

int paletteCount(const PaletteContainer &container)
{
    int count = 0;
    for (const PaletteGroupPtr &group : container.paletteGroups())
        if (group)
            count += int(group->palettes().size());
    return count;
}

PaletteModel *paletteModelOf(TavloWindowController *controller)
{
    if (!controller || !controller->viewModel() || !controller->paletteSidebars())
        return nullptr;
    return &controller->paletteSidebars()->paletteModel();
}

} // namespace

QString PaletteMenuLocation::badgeText() const
{
    switch (kind) {
    case Kind::none:
        return {};
    case Kind::leftSidebar:
        return QString::fromUcs4(U"\U001014A2", 1);
    case Kind::rightSidebar:
        return QString::fromUcs4(U"\U001014A3", 1);
    case Kind::window:
        return QStringLiteral("Window ") + QString::number(index + 1);
    }
    return {};
}

QString PaletteMenuLocation::displayedBadge() const
{
    switch (kind) {
    case Kind::leftSidebar:
        return QStringLiteral("\u25E7");
    case Kind::rightSidebar:
        return QStringLiteral("\u25E8");
    default:
        return badgeText();
    }
}

PaletteMenuController &PaletteMenuController::shared()
{
    static PaletteMenuController *controller = new PaletteMenuController;
    return *controller;
}

PaletteMenuController::PaletteMenuController()
{
    auto rebuild = [this](VFPreference *) { updateMenu(); };
    m_palettesToken = VFPreference::addObserverForPreference(m_workspaces.palettePreference(), rebuild);
    m_windowsToken = VFPreference::addObserverForPreference(m_workspaces.paletteWindowPreference(), rebuild);
    m_workspacesToken = VFPreference::addObserverForPreference(m_workspaces.paletteWorkspacesPreference(), rebuild);
}

PaletteMenuController::~PaletteMenuController()
{
    m_palettesToken.remove();
    m_windowsToken.remove();
    m_workspacesToken.remove();
}

void PaletteMenuController::setDocumentWindows(DocumentWindows *windows)
{
    m_windows = windows;
    m_workspaces.setDocumentWindows(windows);
}

TavloWindowController *PaletteMenuController::currentTavloWindowController() const
{
    auto *windows = static_cast<DocumentWindows *>(m_windows.data());
    return windows ? windows->frontController() : nullptr;
}

const QList<PaletteType> &PaletteMenuController::groupA()
{
    using T = PaletteType;
    static const QList<PaletteType> types = {T::canvas, T::layers, T::outlining, T::selection, T::stencils};
    return types;
}

const QList<PaletteType> &PaletteMenuController::groupB()
{
    using T = PaletteType;
    static const QList<PaletteType> types = {T::shape,    T::line,       T::label,        T::fill,     T::stroke,
                                             T::shadow,   T::image,      T::font,         T::position, T::geometry,
                                             T::action,   T::metadata,   T::references,   T::autoresizing,
                                             T::smart,    T::color,      T::styles,       T::align,    T::layout};
    return types;
}

const QList<PaletteType> &PaletteMenuController::groupC()
{
    using T = PaletteType;
    static const QList<PaletteType> types = {T::canvasSize, T::canvasAppearance, T::margins,        T::canvasImage,
                                             T::unit,       T::grid,             T::canvasMetadata, T::documentData};
    return types;
}

QMenu *PaletteMenuController::addPalettesMenu(QMenu &windowMenu)
{
    QMenu *palettes = windowMenu.addMenu(tr("Palettes"));
    palettes->setObjectName(QStringLiteral("palettesMenu"));
    connect(palettes, &QMenu::aboutToShow, this, [this, palettes] { setMenu(palettes); });
    // Only the menu's own items: those of its submenus never highlight a palette.
    connect(palettes, &QMenu::hovered, this, [this](QAction *item) { willHighlightItem(item); });
    connect(palettes, &QMenu::aboutToHide, this, [this] { willHighlightItem(nullptr); });
    palettes->installEventFilter(this);
    return palettes;
}

bool PaletteMenuController::eventFilter(QObject *watched, QEvent *event)
{
    // The pointer left the items.
    if (event->type() == QEvent::Leave && watched == m_menu)
        willHighlightItem(nullptr);
    return QObject::eventFilter(watched, event);
}

void PaletteMenuController::setMenu(QMenu *menu)
{
    m_menu = menu;
    updateMenu();
}

QAction *PaletteMenuController::addItem(QMenu &menu, const QString &title, Action action)
{
    QAction *item = menu.addAction(title);
    item->setProperty(ActionProperty, int(action));
    if (action != Action::none)
        connect(item, &QAction::triggered, this, [this, item] { perform(item); });
    else
        item->setEnabled(false); // a header
    return item;
}

void PaletteMenuController::addPaletteItems(const QList<PaletteType> &types, QMenu &menu)
{
    for (PaletteType type : types) {
        QAction *item = addItem(menu, PaletteTypes::title(type), Action::showPalette);
        item->setObjectName(QStringLiteral("palette.") + PaletteTypes::rawValue(type));
        if (const std::optional<QIcon> image = PaletteTypes::platformImage(type))
            item->setIcon(*image);
        setRepresented(item, type);
    }
}

void PaletteMenuController::updateMenu()
{
    // Before the menu first opens there is nothing to rebuild: it is built as it opens.
    if (!m_menu)
        return;
    QMenu &menu = *m_menu;
    // Items go later, not at once: the item being chosen may be the one whose action changed
    // the stored layout.
    for (QAction *item : menu.actions()) {
        menu.removeAction(item);
        if (QMenu *submenu = item->menu(); submenu && submenu->parent() == &menu) {
            submenu->setParent(nullptr);
            submenu->deleteLater();
        }
        if (item->parent() == &menu) {
            item->setParent(nullptr);
            item->deleteLater();
        }
    }

    QMenu *saved = new QMenu(tr("Saved Workspaces", "workspaces menu"), &menu);
    saved->setObjectName(QStringLiteral("savedWorkspacesMenu"));
    menu.addMenu(saved);
    addItem(*saved, tr("Built-in", "built-in workspaces menu"), Action::none);
    auto addWorkspaces = [&](const QList<PaletteWorkspace> &workspaces) {
        for (const PaletteWorkspace &workspace : workspaces) {
            // Indented one level under its header.
            QAction *item = addItem(*saved, QStringLiteral("    ") + workspace.name, Action::reset);
            setRepresented(item, workspace);
        }
    };
    addWorkspaces(m_workspaces.builtin());
    addItem(*saved, tr("Custom", "custom workspaces menu"), Action::none);
    addWorkspaces(m_workspaces.custom());
    saved->addSeparator();
    addItem(*saved, tr("Show Workspaces", "show workspaces action"), Action::edit);
    connect(saved, &QMenu::aboutToShow, this, [this, saved] { validateAll(*saved); });

    menu.addSeparator();
    addItem(menu, tr("Hide Palettes", "hide palettes action"), Action::hidePalettes);
    addItem(menu, tr("Auto-Collapse Palettes", "auto-collapse palettes action"), Action::autoCollapsePalettes);
    QMenu *tools = new QMenu(tr("Tools", "tools menu"), &menu);
    tools->setObjectName(QStringLiteral("toolsPlacementMenu"));
    menu.addMenu(tools);
    addItem(*tools, tr("Sidebar", "tools-in-sidebar action"), Action::sidebarTools);
    addItem(*tools, tr("Floating", "floating tools action"), Action::floatingTools);
    addItem(*tools, tr("Canvas", "tools-on-canvas action"), Action::canvasTools);
    connect(tools, &QMenu::aboutToShow, this, [this, tools] { validateAll(*tools); });

    menu.addSeparator();
    addPaletteItems(groupA(), menu);
    menu.addSeparator();
    const auto sortedByTitle = [](QList<PaletteType> types) {
        // Code point order of the titles in the user's language, not a locale's collation.
        std::stable_sort(types.begin(), types.end(), [](PaletteType a, PaletteType b) {
            return PaletteTypes::title(a).normalized(QString::NormalizationForm_C)
                   < PaletteTypes::title(b).normalized(QString::NormalizationForm_C);
        });
        return types;
    };
    addPaletteItems(sortedByTitle(groupB()), menu);
    menu.addSeparator();
    addPaletteItems(sortedByTitle(groupC()), menu);
    menu.addSeparator();

    // The floating palette windows that are closed, to open again as they were.
    for (const PaletteWindowData &record : PaletteWindowDataManager::shared().windows()) {
        if (!record.closed() || !record.group)
            continue;
        QStringList titles;
        for (PaletteType type : PaletteLocations::allPaletteTypes(record.group->containers()))
            titles << PaletteTypes::title(type);
        if (titles.isEmpty())
            continue;
        QAction *item = addItem(menu, tr("%1 Window").arg(titles.join(QStringLiteral(", "))),
                                Action::toggleWindowVisibility);
        setRepresented(item, record);
    }
    validateAll(menu);
}

void PaletteMenuController::validateAll(QMenu &menu)
{
    for (QAction *item : menu.actions())
        if (!item->isSeparator() && !item->menu() && actionOf(item) != Action::none)
            item->setEnabled(validateMenuItem(item));
}

PaletteMenuController::Action PaletteMenuController::actionOf(const QAction *item)
{
    const QVariant value = item ? item->property(ActionProperty) : QVariant();
    return value.isValid() ? Action(value.toInt()) : Action::none;
}

void PaletteMenuController::perform(QAction *item)
{
    if (!item)
        return;
    TavloWindowController *controller = currentTavloWindowController();
    switch (actionOf(item)) {
    case Action::none:
        return;
    case Action::showPalette:
    case Action::togglePaletteVisibility:
        if (const auto type = represented<PaletteType>(item); type && controller)
            PaletteWindowOpening::open(*controller, Palette(*type), actionOf(item) == Action::togglePaletteVisibility);
        return;
    case Action::toggleWindowVisibility: {
        const auto record = represented<PaletteWindowData>(item);
        if (!record)
            return;
        if (!record->closed()) {
            for (PaletteWindow *window : PaletteWindow::paletteWindows())
                if (PaletteWorkSpacesWindow::windowShowsPaletteGroup(window, *record)) {
                    window->close();
                    return;
                }
        }
        openPaletteWindow(*record);
        return;
    }
    case Action::reset:
        if (const auto workspace = represented<PaletteWorkspace>(item))
            m_workspaces.apply(*workspace);
        return;
    case Action::edit:
        if (QWidget *panel = workspacesPanel())
            panel->close();
        else
            PaletteWorkSpacesWindow::open(m_workspaces);
        return;
    case Action::hidePalettes:
        toggleWindowControllerFlag(&TavloWindowController::palettesHidden, &TavloWindowController::setPalettesHidden);
        return;
    case Action::hideTools:
        toggleWindowControllerFlag(&TavloWindowController::toolsHidden, &TavloWindowController::setToolsHidden);
        return;
    case Action::sidebarTools:
        toggleWindowControllerFlag(&TavloWindowController::sidebarTools, &TavloWindowController::setSidebarTools);
        return;
    case Action::floatingTools:
        toggleWindowControllerFlag(&TavloWindowController::floatingTools, &TavloWindowController::setFloatingTools);
        return;
    case Action::canvasTools:
        toggleWindowControllerFlag(&TavloWindowController::canvasTools, &TavloWindowController::setCanvasTools);
        return;
    case Action::autoCollapsePalettes:
        toggleWindowControllerFlag(&TavloWindowController::autoCollapsePalettes,
                                   &TavloWindowController::setAutoCollapsePalettes);
        return;
    }
}

void PaletteMenuController::toggleWindowControllerFlag(bool (TavloWindowController::*getter)() const,
                                                       void (TavloWindowController::*setter)(bool))
{
    if (TavloWindowController *controller = currentTavloWindowController())
        (controller->*setter)(!(controller->*getter)());
}

void PaletteMenuController::openPaletteWindow(const PaletteWindowData &record)
{
    if (TavloWindowController *controller = currentTavloWindowController())
        PaletteWindowOpening::openWith(*controller, record);
}

bool PaletteMenuController::validateMenuItem(QAction *item)
{
    if (!item)
        return true;
    auto check = [item](bool on) {
        item->setCheckable(true);
        item->setChecked(on);
    };
    TavloWindowController *controller = currentTavloWindowController();
    switch (actionOf(item)) {
    case Action::none:
    case Action::reset:
        return true;
    case Action::showPalette:
    case Action::togglePaletteVisibility: {
        const auto type = represented<PaletteType>(item);
        if (!type)
            return false;
        if (actionOf(item) == Action::togglePaletteVisibility)
            check(isPaletteVisible(*type));
        setBadge(item, location(*type));
        return true;
    }
    case Action::toggleWindowVisibility: {
        const auto record = represented<PaletteWindowData>(item);
        if (!record)
            return false;
        check(!record->closed());
        return true;
    }
    case Action::edit:
        item->setText(workspacesPanel() ? tr("Hide Workspaces", "hide workspaces action")
                                        : tr("Show Workspaces", "show workspaces action"));
        return true;
    default:
        break;
    }
    if (!controller)
        return false; // keeps its title and state
    switch (actionOf(item)) {
    case Action::hidePalettes:
        item->setText(controller->palettesHidden() ? tr("Show Palettes", "show palettes action")
                                                   : tr("Hide Palettes", "hide palettes action"));
        break;
    case Action::hideTools:
        item->setText(controller->toolsHidden() ? tr("Show Tools", "show tools action")
                                                : tr("Hide Tools", "hide tools action"));
        break;
    case Action::sidebarTools:
        check(controller->sidebarTools());
        break;
    case Action::floatingTools:
        check(controller->floatingTools());
        break;
    case Action::canvasTools:
        check(controller->canvasTools());
        break;
    case Action::autoCollapsePalettes:
        check(controller->autoCollapsePalettes());
        break;
    default:
        break;
    }
    return true;
}

PaletteMenuLocation PaletteMenuController::location(PaletteType type) const
{
    using Kind = PaletteMenuLocation::Kind;
    PaletteModel *palettes = paletteModelOf(currentTavloWindowController());
    if (!palettes)
        return {};
    if (palettes->leftSidebar() && PaletteLocations::allPaletteTypes(palettes->leftSidebar()->containers()).contains(type))
        return {Kind::leftSidebar, 0};
    if (palettes->rightSidebar() && PaletteLocations::allPaletteTypes(palettes->rightSidebar()->containers()).contains(type))
        return {Kind::rightSidebar, 0};
    // The floating windows with more than one palette are numbered, closed ones too.
    int number = 0;
    for (const PaletteWindowData &record : PaletteWindowDataManager::shared().windows()) {
        if (!record.group)
            continue;
        int palettesInAll = 0;
        for (const PaletteContainerPtr &container : record.group->containers())
            palettesInAll += container ? paletteCount(*container) : 0;
        if (record.group->containers().size() <= 1 && palettesInAll <= 1)
            continue;
        for (const PaletteContainerPtr &container : record.group->containers()) {
            if (!container || paletteCount(*container) < 2)
                continue;
            if (PaletteLocations::allPaletteTypes({container}).contains(type))
                return {Kind::window, number};
        }
        ++number;
    }
    return {};
}

bool PaletteMenuController::isPaletteVisible(PaletteType type) const
{
    TavloWindowController *controller = currentTavloWindowController();
    if (!controller)
        return false;
    return controller->visibleSidebarPaletteTypes().contains(type)
           || PaletteLocations::visiblePaletteTypes(PaletteWindowDataManager::shared().windows()).contains(type);
}

void PaletteMenuController::willHighlightItem(QAction *item)
{
    PaletteModel *palettes = paletteModelOf(currentTavloWindowController());
    if (!palettes)
        return;
    const std::optional<PaletteType> type = item ? represented<PaletteType>(item) : std::nullopt;
    palettes->highlightedPalette.set(type.value_or(PaletteType::none));
}

QWidget *PaletteMenuController::workspacesPanel()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *panel = qobject_cast<PaletteWorkspacesPanel *>(widget); panel && !panel->isClosing())
            return panel;
    return nullptr;
}
