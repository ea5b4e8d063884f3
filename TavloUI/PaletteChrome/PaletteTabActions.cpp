#include "PaletteTabActions.h"

#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/Palettes/PaletteWindow.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QActionGroup>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

namespace {

QString text(const char *source, const char *comment = nullptr)
{
    return QCoreApplication::translate("PaletteTabActions", source, comment);
}

void addSmartConfiguration(QMenu &menu, PaletteModel &model)
{
    QMenu *configuration = menu.addMenu(text("Configuration"));
    configuration->setObjectName(QStringLiteral("smartPaletteConfiguration"));
    for (PaletteType type : PaletteTypes::smartPaletteTypes()) {
        QAction *item = configuration->addAction(PaletteTypes::title(type));
        item->setCheckable(true);
        item->setChecked(model.enabledSmartPaletteTypes().contains(type));
        PaletteModel *target = &model;
        QObject::connect(item, &QAction::toggled, item, [target, type](bool on) {
            QSet<PaletteType> types = target->enabledSmartPaletteTypes();
            if (on)
                types.insert(type);
            else
                types.remove(type);
            target->setEnabledSmartPaletteTypes(types);
            target->writePaletteStorage();
        });
    }
    menu.addSeparator();
}

} // namespace

void PaletteTabActions::addDisplayModeChoices(QMenu &menu, const PalettePtr &palette, const PaletteContainerPtr &container)
{
    auto *choices = new QActionGroup(&menu);
    const struct
    {
        QString title;
        DisplayMode mode;
    } items[] = {{text("Compact Mode", "compact mode action"), DisplayMode::medium},
                 {text("Detailed Mode", "detailed mode action"), DisplayMode::full}};
    for (const auto &item : items) {
        QAction *action = menu.addAction(item.title);
        action->setCheckable(true);
        action->setChecked(palette->userDisplayMode() == item.mode);
        choices->addAction(action);
        const DisplayMode mode = item.mode;
        QObject::connect(action, &QAction::triggered, action,
                         [palette, container, mode] { container->setPaletteDisplayMode(*palette, mode); });
    }
}

namespace {

void toggleColumn(const PaletteContainerPtr &container, const PaletteEnvironment &env)
{
    if (env.windowController)
        env.windowController->closeAllPopovers();
    if (env.group)
        env.group->toggleCollapse(*container);
    if (env.paletteModel) {
        env.paletteModel->writeAppropriateStorage();
        env.paletteModel->setContainerCompactState(container->id(), container->compact());
    }
}

} // namespace

void PaletteTabActions::toggleGroupCollapse(const PaletteGroupPtr &group, const PaletteContainerPtr &container,
                                            const PaletteEnvironment &env)
{
    group->setCollapsed(!group->collapsed());
    container->groupCollapseChanged(*group);
    if (!env.paletteModel)
        return;
    QList<QUuid> collapsed = env.paletteModel->groupsCollapsed();
    if (group->collapsed())
        collapsed.append(group->id());
    else
        collapsed.removeOne(group->id());
    env.paletteModel->setGroupsCollapsed(collapsed);
}

void PaletteTabActions::fill(QMenu &menu, const PaletteGroupPtr &group, const PaletteContainerPtr &container,
                             const PalettePtr &chosen, const PaletteEnvironment &env)
{
    const PalettePtr palette = chosen ? chosen : group->selected();
    if (!palette)
        return;
    PaletteModel *model = env.paletteModel;
    const bool inWindow = container->type() == PaletteContainerGroupType::window;
    const bool solePalette = container->paletteGroups().size() == 1 && group->palettes().size() == 1;
    const bool soleGroupInWindow = inWindow && container->paletteGroups().size() == 1;
    const bool severalPalettes = group->palettes().size() > 1;
    const bool groupItems = severalPalettes && !soleGroupInWindow;
    const bool paletteItems = !(inWindow && solePalette);

    if (palette->type() == PaletteType::smart && model)
        addSmartConfiguration(menu, *model);
    if (!container->compact() && PaletteTypes::hasMediumMode(palette->type()))
        addDisplayModeChoices(menu, palette, container);
    if (!container->compact()) {
        QAction *collapse = menu.addAction(group->collapsed() ? text("Expand", "expand action")
                                                              : text("Collapse", "collapse action"));
        QObject::connect(collapse, &QAction::triggered, collapse,
                         [group, container, env] { toggleGroupCollapse(group, container, env); });
    }
    menu.addSeparator();
    const QUuid groupId = group->id();
    const QUuid containerId = container->id();
    auto addModelItem = [&](const QString &title, const PaletteList &palettes, bool close) {
        QAction *action = menu.addAction(title);
        QObject::connect(action, &QAction::triggered, action, [model, palettes, groupId, containerId, close] {
            if (!model)
                return;
            if (close)
                model->close(palettes, groupId, containerId);
            else
                model->hide(palettes, groupId, containerId);
        });
    };
    if (paletteItems)
        addModelItem(text("Close", "Close action"), {palette}, true);
    if (groupItems)
        addModelItem(text("Close Group", "Close Group action"), group->palettes(), true);
    if (paletteItems)
        addModelItem(text("Hide", "Close action"), {palette}, false);
    if (groupItems)
        addModelItem(text("Hide Group", "Close Group action"), group->palettes(), false);
    menu.addSeparator();
    auto addWindowItem = [&](const QString &title, const PaletteList &palettes) {
        QAction *action = menu.addAction(title);
        QObject::connect(action, &QAction::triggered, action, [model, palettes, groupId, containerId, env] {
            if (model)
                detachPalettesToWindow(palettes, *model, groupId, containerId, QCursor::pos(), env);
        });
    };
    if (paletteItems)
        addWindowItem(text("Open Palette in New Window"), {palette});
    if (groupItems) {
        QAction *action = menu.addAction(text("Open Group in New Window"));
        QObject::connect(action, &QAction::triggered, action, [model, group, containerId, env] {
            if (model)
                detachGroupToWindow(group, *model, containerId, QCursor::pos(), env);
        });
    }
    if (!inWindow) {
        menu.addSeparator();
        QAction *column = menu.addAction(container->compact() ? text("Expand Column") : text("Compact Column"));
        QObject::connect(column, &QAction::triggered, column, [container, env] { toggleColumn(container, env); });
    }
}

void PaletteTabActions::install(QWidget *widget, const PaletteGroupPtr &group, const PaletteContainerPtr &container,
                                const PalettePtr &palette, const PaletteEnvironment &environment)
{
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, widget,
                     [widget, group, container, palette, environment](const QPoint &point) {
                         QMenu menu(widget);
                         fill(menu, group, container, palette, environment);
                         menu.exec(widget->mapToGlobal(point));
                     });
}
