#include "StencilViewMenus.h"

#include <QtCore/QPointer>
#include <QtWidgets/QMenu>

namespace StencilViewMenus {

namespace {

struct Fillers
{
    Filler modelActions;
    Filler objectActions;
    Filler groupControls;
    Filler groupActions;
    SectionAdder sectionAdder;
};

Fillers &fillers()
{
    static Fillers installed;
    return installed;
}

void fill(const Filler &filler, QMenu &menu, const Context &context)
{
    if (filler)
        filler(menu, context);
}

} // namespace

void execMenu(QWidget &owner, const QPoint &globalPos, const std::function<void(QMenu &)> &fill)
{
    const QPointer<QMenu> menu = new QMenu(&owner);
    fill(*menu);
    if (!menu->isEmpty())
        menu->exec(globalPos);
    delete menu.data();
}

void setModelActionsFiller(Filler filler) { fillers().modelActions = std::move(filler); }
void setObjectActionsFiller(Filler filler) { fillers().objectActions = std::move(filler); }
void setGroupControlsFiller(Filler filler) { fillers().groupControls = std::move(filler); }
void setGroupActionsFiller(Filler filler) { fillers().groupActions = std::move(filler); }
void setSectionAdder(SectionAdder adder) { fillers().sectionAdder = std::move(adder); }

void fillModelActions(QMenu &menu, const Context &context) { fill(fillers().modelActions, menu, context); }
void fillObjectActions(QMenu &menu, const Context &context) { fill(fillers().objectActions, menu, context); }
void fillGroupControls(QMenu &menu, const Context &context) { fill(fillers().groupControls, menu, context); }
void fillGroupActions(QMenu &menu, const Context &context) { fill(fillers().groupActions, menu, context); }

void addStencilSection(StencilViewDataSource &dataSource, const QString &stencil)
{
    if (fillers().sectionAdder)
        fillers().sectionAdder(dataSource, stencil);
}

} // namespace StencilViewMenus
