#pragma once
// Where the stencil views get their menus: the "…" menus of a stencil and of its sections,
// the menu of a stencil graphic and of an empty canvas, the toolbar's More menu and the
// creation items of its plus menu. One place, so the menus are filled alike wherever they open.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QStringList>

#include <functional>

class QMenu;
class QPoint;
class QWidget;
class StencilViewDataSource;
class VTModel;

namespace StencilViewMenus {

/// What a menu is about: the stencil files, a canvas of theirs (or none), a graphic of it (or
/// none), and whether the display options belong in it.
struct Context
{
    StencilViewDataSource *dataSource = nullptr;
    QStringList stencils;
    VTModel *canvas = nullptr;
    GraphicPtr graphic;
    bool includeViewOptions = false;
};

/// Fills `menu` for `context`; the application installs the filler (nothing is added without one).
using Filler = std::function<void(QMenu &menu, const Context &context)>;
VANTATAVLOAPP_EXPORT void setModelActionsFiller(Filler filler);
VANTATAVLOAPP_EXPORT void setObjectActionsFiller(Filler filler);
VANTATAVLOAPP_EXPORT void setGroupControlsFiller(Filler filler);
VANTATAVLOAPP_EXPORT void setGroupActionsFiller(Filler filler);

/// The commands of a stencil and its canvas ("…" menus, the contents pane's menu).
VANTATAVLOAPP_EXPORT void fillModelActions(QMenu &menu, const Context &context);
/// The commands of a graphic of a stencil canvas (the canvas's when the graphic is none).
VANTATAVLOAPP_EXPORT void fillObjectActions(QMenu &menu, const Context &context);
/// The toolbar's More menu for the selected stencils.
VANTATAVLOAPP_EXPORT void fillGroupControls(QMenu &menu, const Context &context);
/// The stencil and group creation items of the toolbar's plus menu.
VANTATAVLOAPP_EXPORT void fillGroupActions(QMenu &menu, const Context &context);

/// Opens at `globalPos` a menu of `owner` filled by `fill` (nothing when it stays empty). A
/// command of the menu may rebuild the view that opened it: the menu goes with its owner, and
/// nothing of the owner is touched once the menu is done.
VANTATAVLOAPP_EXPORT void execMenu(QWidget &owner, const QPoint &globalPos, const std::function<void(QMenu &)> &fill);

/// Adds a section to the stencil file `stencil`; the application installs it.
using SectionAdder = std::function<void(StencilViewDataSource &dataSource, const QString &stencil)>;
VANTATAVLOAPP_EXPORT void setSectionAdder(SectionAdder adder);
VANTATAVLOAPP_EXPORT void addStencilSection(StencilViewDataSource &dataSource, const QString &stencil);

} // namespace StencilViewMenus
