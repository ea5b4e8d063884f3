#include "StencilViewMenusInstall.h"

#include "StencilMenu.h"

#include "Stencils/Actions/StencilSectionActions.h"
#include "Stencils/StencilViewDataSource.h"
#include "Stencils/StencilViews.h"
#include "Stencils/Views/StencilViewMenus.h"

#include <QtWidgets/QMenu>

namespace {

/// The environment of the palette (browser or single stencil) the menu opens in, over the
/// widget the menu belongs to.
StencilMenuEnvironment environmentFor(QMenu &menu, const StencilViewMenus::Context &context)
{
    QWidget *anchor = menu.parentWidget();
    StencilMenuEnvironment env;
    for (QWidget *up = anchor; up; up = up->parentWidget()) {
        if (auto *browser = qobject_cast<StencilBrowser *>(up)) {
            env = browser->menuEnvironment();
            break;
        }
        if (auto *palette = qobject_cast<StencilPalette *>(up)) {
            env = palette->menuEnvironment();
            break;
        }
    }
    if (!env.dataSource && context.dataSource)
        // The window's data source outlives the menus opened over it; they do not own it.
        env.dataSource = std::shared_ptr<StencilViewDataSource>(context.dataSource, [](StencilViewDataSource *) {});
    if (anchor)
        env.anchor = anchor;
    return env;
}

} // namespace

namespace StencilViewMenusInstall {

void install()
{
    using Context = StencilViewMenus::Context;
    StencilViewMenus::setModelActionsFiller([](QMenu &menu, const Context &context) {
        StencilMenu::addModelActions(menu, environmentFor(menu, context), context.stencils, context.canvas,
                                     context.includeViewOptions);
    });
    // Beside the graphics, the menu is the canvas's section menu with the display options.
    StencilViewMenus::setObjectActionsFiller([](QMenu &menu, const Context &context) {
        if (context.graphic)
            StencilMenu::addObjectActions(menu, environmentFor(menu, context), context.stencils, context.canvas,
                                          context.graphic);
        else
            StencilMenu::addModelActions(menu, environmentFor(menu, context), context.stencils, context.canvas, true);
    });
    StencilViewMenus::setGroupControlsFiller(
        [](QMenu &menu, const Context &context) { StencilMenu::fillMoreMenu(menu, environmentFor(menu, context)); });
    StencilViewMenus::setGroupActionsFiller([](QMenu &menu, const Context &context) {
        const std::optional<QString> stencil =
            context.stencils.isEmpty() ? std::nullopt : std::optional<QString>(context.stencils.front());
        StencilMenu::addGroupActions(menu, environmentFor(menu, context), stencil,
                                     menu.property("disableNewStencilGroup").toBool());
    });
    // The toolbar's new section goes in at the place of the section the stencil shows.
    StencilViewMenus::setSectionAdder([](StencilViewDataSource &dataSource, const QString &stencil) {
        StencilSectionActions::addStencilSection(&dataSource, stencil, nullptr, nullptr);
    });
}

} // namespace StencilViewMenusInstall
