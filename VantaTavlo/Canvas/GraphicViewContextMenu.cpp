// The canvas's context menu, built for each click: the guide menu over a guide, the graphic
// menu over a graphic (which becomes the selection when it was not selected), else the canvas
// menu. Items "added if valid" appear only when their command is enabled now; the others
// always appear, disabled when their command is.

#include "GraphicView.h"

#include "Editing/EditingCommandIds.h"
#include "Shell/CommandIds.h"
#include "Shell/CommandRouter.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTSelection.h>

#include <QtCore/QTimer>
#include <QtWidgets/QMenu>

#include <algorithm>

namespace {

enum class Adding { Always, IfValid };

struct MenuItem
{
    QString command;
    const char *title;
    Adding adding;
};

} // namespace

QMenu *GraphicView::contextMenuForPoint(const QPointF &point)
{
    VTSelection *sel = selection();
    auto *menu = new QMenu(this);
    if (!sel || !graphModel())
        return menu;

    auto state = [this](const QString &command) {
        CommandState result;
        if (m_commands->handles(command))
            m_commands->validate(command, result, {});
        else if (m_router)
            result = m_router->validate(command);
        else
            result.enabled = false;
        return result;
    };
    auto fill = [&](QMenu *into, std::initializer_list<MenuItem> items) {
        for (const MenuItem &item : items) {
            if (!item.title) {
                if (!into->isEmpty() && !into->actions().constLast()->isSeparator())
                    into->addSeparator();
                continue;
            }
            const CommandState itemState = state(item.command);
            const bool enabled = itemState.enabled;
            if (item.adding == Adding::IfValid && !enabled)
                continue;
            QAction *action = into->addAction(itemState.title.isEmpty() ? tr(item.title) : itemState.title);
            action->setEnabled(enabled);
            action->setData(item.command);
            const QString command = item.command;
            connect(action, &QAction::triggered, this, [this, command] { performCommand(command); });
        }
        if (!into->isEmpty() && into->actions().constLast()->isSeparator())
            into->removeAction(into->actions().constLast());
    };
    auto submenu = [&](const char *title, std::initializer_list<MenuItem> items) {
        auto *sub = new QMenu(tr(title), menu);
        fill(sub, items);
        if (sub->isEmpty())
            delete sub;
        else
            menu->addMenu(sub);
    };
    using namespace CommandIds;
    namespace Ids = EditingCommandIds;
    const MenuItem separator {{}, nullptr, Adding::Always};

    if (const auto guide = guideUnderPoint(point)) {
        const auto &selected = sel->selectedGuides();
        if (std::find(selected.begin(), selected.end(), guide) == selected.end())
            sel->clearAndSelectGuide(guide);
        fill(menu, {{Delete, "Delete", Adding::Always}});
        return menu;
    }

    GraphicPtr graphic = graphicUnderPoint(point);
    while (auto *group = dynamic_cast<Group *>(graphic.get())) {
        if (std::find(m_openGroups.begin(), m_openGroups.end(), group) == m_openGroups.end())
            break;
        graphic = firstLevelHitGraphic(point, group->graphics(), hitPadding());
    }
    if (!graphic) {
        fill(menu, {{Paste, "Paste", Adding::Always},
                    {Ids::PasteWithOriginalStyle, "Paste with Original Style", Adding::IfValid},
                    {SelectAll, "Select All", Adding::Always},
                    {Ids::EditCropping, "Mask Image", Adding::IfValid}});
        menu->addSeparator();
        submenu("View", {{ZoomIn, "Zoom In", Adding::Always},
                         {ZoomOut, "Zoom Out", Adding::Always},
                         {ActualSize, "Zoom to Actual Size", Adding::Always},
                         {ZoomToSelection, "Zoom to Selection", Adding::Always}});
        submenu("Canvases", {{NewCanvas, "New Canvas", Adding::IfValid}});
        return menu;
    }

    if (!sel->graphicIsSelected(graphic.get()))
        sel->clearAndSelectGraphic(graphic);
    // The menu's commands may act on the graphic it was opened on, until the menu goes.
    m_targetGraphic = graphic;
    connect(menu, &QObject::destroyed, this, [this] { m_targetGraphic.reset(); });
    fill(menu, {{Cut, "Cut", Adding::IfValid},
                {Copy, "Copy", Adding::Always},
                {Duplicate, "Duplicate", Adding::IfValid},
                {Delete, "Delete", Adding::IfValid},
                separator,
                {Lock, "Lock", Adding::IfValid},
                {Unlock, "Unlock", Adding::IfValid},
                {GroupSelection, "Group", Adding::IfValid},
                {UngroupSelection, "Ungroup", Adding::IfValid},
                {Ids::GroupAsSubgraph, "Group as Subgraph", Adding::IfValid},
                {Ids::CollapseSubgraph, "Collapse Subgraph", Adding::IfValid},
                {Ids::ExpandSubgraph, "Expand Subgraph", Adding::IfValid},
                {Ids::MakeTable, "Make Table", Adding::IfValid},
                {Ids::EditCropping, "Mask Image", Adding::IfValid}});
    submenu("Tree", {{Ids::AddChild, "Add Child", Adding::IfValid},
                     {Ids::AddSibling, "Add Sibling", Adding::IfValid},
                     {Ids::AddParent, "Add Parent", Adding::IfValid}});
    submenu("Symbol", {{Ids::CreateReferenceObjects, "Create Symbol\u2026", Adding::IfValid},
                       {Ids::EditReferenceOfSelection, "Edit Symbol", Adding::IfValid},
                       {Ids::CopyInstanceStyleToReference, "Copy Style to Symbol", Adding::IfValid}});
    menu->addSeparator();
    submenu("Format", {{CopyGraphicStyle, "Copy Object Style", Adding::Always},
                       {PasteGraphicStyle, "Paste Object Style", Adding::Always}});
    submenu("Select", {{SelectSimilar, "Similar Objects", Adding::Always},
                       {SelectRelated, "Connected Objects", Adding::Always},
                       {SelectAncestors, "Ancestors", Adding::IfValid},
                       {SelectDescendants, "Descendants", Adding::IfValid}});
    if (state(BringToFront).enabled || state(SendToBack).enabled)
        submenu("Order", {{BringToFront, "Bring To Front", Adding::Always},
                          {BringForward, "Bring Forward", Adding::IfValid},
                          {SendBackward, "Send Backward", Adding::IfValid},
                          {SendToBack, "Send To Back", Adding::Always}});
    submenu("Transform", {{FlipHorizontally, "Flip Horizontally", Adding::IfValid},
                          {FlipVertically, "Flip Vertically", Adding::IfValid},
                          separator,
                          {MakeSameWidth, "Make Same Width", Adding::IfValid},
                          {MakeSameHeight, "Make Same Height", Adding::IfValid},
                          {MakeSameSize, "Make Same Size", Adding::IfValid}});
    menu->addSeparator();
    fill(menu, {{ZoomToSelection, "Zoom to Selection", Adding::IfValid}});
    return menu;
}

void GraphicView::popUpContextMenu(const QPointF &viewPoint, const QPoint &globalPoint)
{
    QMenu *menu = contextMenuForPoint(viewToDocument(viewPoint));
    m_openMenu = menu;
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    // After the event that asked for it has been handled.
    QTimer::singleShot(0, menu, [menu, globalPoint] { menu->popup(globalPoint); });
}
