/*
 * Answers questions about tools by their integer type, so that callers need not handle the tool
 * objects. Lookups by type go through toolOfType(), which searches the toolbar tools of the shared
 * tool manager; a type not found there yields a fallback value or no action. The current tool,
 * stickiness, the snap-back tool and the read-only state come from m_modes instead, so they belong
 * to that mode controller and not to the shared tools.
 */
#include "WindowToolServices.h"

#include "Tools/EditingTools.h"
#include "Tools/VTModeController.h"
#include "Tools/VTTool.h"
#include "Tools/VTToolManager.h"

#include <TavloUI/ViewModel/TavloViewModelTypes.h>

#include <QtWidgets/QMenu>

namespace {

// The bound is inclusive: 0 and 15 pass isValidToolType(), -1 and 16 do not.
constexpr int LastToolType = 15;

bool isValidToolType(int type)
{
    return type >= 0 && type <= LastToolType;
}

} // namespace

// Returns the first match in toolbar order, whether or not the tool is enabled.
VTTool *WindowToolServices::toolOfType(int type)
{
    for (VTTool *tool : VTToolManager::sharedToolManager().toolbarTools()) {
        if (int(tool->type()) == type)
            return tool;
    }
    return nullptr;
}

QList<int> WindowToolServices::toolTypes(bool enabledOnly) const
{
    const VTToolManager &manager = VTToolManager::sharedToolManager();
    QList<int> types;
    for (VTTool *tool : manager.toolbarTools()) {
        if (tool->type() == ToolType::Divider || (enabledOnly && !manager.isEnabled(tool)))
            continue;
        types.append(int(tool->type()));
    }
    // The range is tested before the tool is looked up. If the toolbar gave 3, 7 and 16 and only 3
    // and 16 were read-only tools, 7 would go for not being read-only and 16 for its range,
    // leaving 3.
    if (modeControllerReadOnly())
        types.removeIf([](int type) { return !isValidToolType(type) || !toolIsReadOnly(type); });
    return types;
}

QList<int> WindowToolServices::allToolTypes() const
{
    return toolTypes(false);
}

QList<int> WindowToolServices::visibleToolTypes() const
{
    return toolTypes(true);
}

// Neither the enabled state nor a read-only document narrows this list, unlike that of
// toolTypes().
QList<int> WindowToolServices::toolTypesFor(const QString &displayMode)
{
    // Only the medium display stops at the divider; "ruler", "smart" and "hud" show every tool.
    QList<int> types;
    for (VTTool *tool : VTToolManager::sharedToolManager().toolsSplitAtDivider(displayMode == QLatin1String("medium")))
        types.append(int(tool->type()));
    return types;
}

bool WindowToolServices::isToolEnabled(int type)
{
    const VTToolManager &manager = VTToolManager::sharedToolManager();
    for (VTTool *tool : manager.toolbarTools()) {
        // A disabled tool does not end the search, so one enabled tool of the type is enough.
        if (int(tool->type()) == type && manager.isEnabled(tool))
            return true;
    }
    return false;
}

int WindowToolServices::currentToolType() const
{
    VTTool *tool = m_modes.currentTool();
    // 0 is the answer when there is no current tool; snapBackToolType() follows the same rule.
    return tool ? int(tool->type()) : 0;
}

bool WindowToolServices::toolIsSticky() const
{
    return m_modes.isSticky();
}

void WindowToolServices::switchToolTo(int type, bool overrideSticky)
{
    // An unknown type leaves the current tool as it is.
    if (VTTool *tool = toolOfType(type))
        m_modes.switchToTool(tool, overrideSticky);
}

int WindowToolServices::snapBackToolType() const
{
    VTTool *tool = m_modes.snapBackTool();
    return tool ? int(tool->type()) : 0;
}

bool WindowToolServices::modeControllerReadOnly() const
{
    return m_modes.documentReadOnly();
}

GraphicPtr WindowToolServices::currentPrototypeIn(VTModel *model) const
{
    return prototypeFor(currentToolType(), model);
}

QIcon WindowToolServices::imageFor(int type)
{
    VTTool *tool = toolOfType(type);
    return tool ? tool->image() : QIcon();
}

QString WindowToolServices::toolTipFor(int type)
{
    VTTool *tool = toolOfType(type);
    return tool ? tool->toolTip() : QString();
}

QString WindowToolServices::labelFor(int type)
{
    VTTool *tool = toolOfType(type);
    return tool ? tool->label() : QString();
}

QString WindowToolServices::localizedLabelFor(int type)
{
    VTTool *tool = toolOfType(type);
    return tool ? tool->localizedLabel() : QString();
}

QString WindowToolServices::localizedLongLabelFor(int type)
{
    VTTool *tool = toolOfType(type);
    return tool ? tool->localizedLongLabel() : QString();
}

// Fills the caller's menu and returns that same menu, untouched when the type has no tool.
QMenu &WindowToolServices::popupMenuFor(int type, QMenu &menu)
{
    if (VTTool *tool = toolOfType(type))
        tool->popupMenu(menu);
    return menu;
}

bool WindowToolServices::isTemporaryTool(int type)
{
    VTTool *tool = toolOfType(type);
    return tool && tool->isTemporary();
}

bool WindowToolServices::isInspectingTool(int type)
{
    VTTool *tool = toolOfType(type);
    return tool && tool->isInspecting();
}

bool WindowToolServices::sampleModeFor(int type)
{
    VTTool *tool = toolOfType(type);
    return tool && tool->sampleMode();
}

bool WindowToolServices::toolIsReadOnly(int type)
{
    VTTool *tool = toolOfType(type);
    // A missing tool counts as read-only here, whereas the other yes-or-no questions about a type
    // answer false for one.
    return !tool || tool->isReadOnly();
}

GraphicPtr WindowToolServices::prototypeFor(int type, VTModel *model)
{
    VTTool *tool = toolOfType(type);
    return tool ? tool->prototypeInModel(model) : nullptr;
}

void WindowToolServices::setSampleModeFor(int type, bool enabled)
{
    VTTool *tool = toolOfType(type);
    if (!tool)
        return;
    tool->setSampleMode(enabled);
    // The cursor is set after the mode, so that it can reflect the new state. This needs the mode
    // controller and happens even when the tool changed is not the current one.
    m_modes.setCurrentCursor();
}

namespace {

VTStyleTool *styleBrush()
{
    // The cast gives null both when no tool has this type and when the tool is of another class,
    // so callers need a single test. rubberStamp() works the same way.
    return dynamic_cast<VTStyleTool *>(WindowToolServices::toolOfType(int(ToolType::StyleBrush)));
}

VTStampTool *rubberStamp()
{
    return dynamic_cast<VTStampTool *>(WindowToolServices::toolOfType(int(ToolType::RubberStamp)));
}

} // namespace

void WindowToolServices::styleToolSelectAllStyles()
{
    if (VTStyleTool *brush = styleBrush())
        brush->selectAllStyles();
}

void WindowToolServices::styleToolSelectNoStyles()
{
    if (VTStyleTool *brush = styleBrush())
        brush->selectNoStyles();
}

qint64 WindowToolServices::styleToolAllowedStyles()
{
    const VTStyleTool *brush = styleBrush();
    // Without a style brush the mask is 0, with no style bit set.
    return brush ? brush->allowedStyles() : 0;
}

void WindowToolServices::styleToolToggleStyle(qint64 bit)
{
    if (VTStyleTool *brush = styleBrush())
        brush->toggleStyle(bit);
}

void WindowToolServices::stampToolClearContents()
{
    if (VTStampTool *stamp = rubberStamp())
        stamp->clearContents();
}

QImage WindowToolServices::stampToolDraggedImage()
{
    const VTStampTool *stamp = rubberStamp();
    // Without a rubber stamp the caller gets a null image.
    return stamp ? stamp->toolDraggedImage() : QImage();
}

// Only the style brush and the rubber stamp are cleared here; for other types the call does
// nothing.
void WindowToolServices::clearToolContents(int type)
{
    if (type == int(ToolType::StyleBrush)) {
        if (VTStyleTool *brush = styleBrush())
            brush->clearContents();
    } else if (type == int(ToolType::RubberStamp)) {
        stampToolClearContents();
    }
}
