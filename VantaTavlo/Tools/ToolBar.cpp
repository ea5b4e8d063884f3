#include "ToolBar.h"

#include "ToolStrings.h"
#include "VTModeController.h"
#include "VTToolManager.h"

#include <Vanta/NotificationCenter.h>

#include <QtGui/QActionGroup>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtGui/QPixmap>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

QIcon ToolBar::iconFor(const VTTool &tool)
{
    QIcon icon = tool.image();
    if (!icon.availableSizes().isEmpty())
        return icon;
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn in the text colour of the application's palette, so that it reads on a dark one too.
    painter.setPen(QPen(QGuiApplication::palette().color(QPalette::ButtonText), 1.5));
    painter.drawRoundedRect(QRectF(2, 2, 20, 20), 4, 4);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(12);
    painter.setFont(font);
    painter.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, tool.localizedLabel().left(2));
    return QIcon(pixmap);
}

ToolBar::ToolBar(VTModeController &modes, QWidget *parent) : QToolBar(parent), m_modes(modes)
{
    setObjectName(QStringLiteral("toolBar"));
    setWindowTitle(ToolStrings::localized("Tools"));
    setMovable(false);
    connect(&modes, &VTModeController::currentToolChanged, this, &ToolBar::showCurrentTool);
    m_toolsToken = NotificationCenter::defaultCenter().addObserver(ToolStrings::ActiveToolPreferencesChanged, nullptr,
                                                                   [this](const Notification &) { reload(); });
    // A tool whose picture changed (the style brush taking up a style) is shown anew.
    m_iconToken = NotificationCenter::defaultCenter().addObserver(ToolStrings::ToolIconDidChange, nullptr,
                                                                  [this](const Notification &notification) {
                                                                      toolIconChanged(notification.sender);
                                                                  });
    reload();
}

void ToolBar::toolIconChanged(const void *sender)
{
    for (const auto &[tool, action] : m_actions)
        if (tool == sender)
            action->setIcon(iconFor(*tool));
}

QAction *ToolBar::actionForTool(const VTTool *tool) const
{
    const auto found = m_actions.find(tool);
    return found == m_actions.end() ? nullptr : found->second;
}

void ToolBar::reload()
{
    clear();
    m_actions.clear();
    delete m_group;
    m_group = new QActionGroup(this);
    m_group->setExclusive(true);
    const VTToolManager &manager = VTToolManager::sharedToolManager();
    for (VTTool *tool : m_modes.tools()) {
        if (tool->type() == ToolType::Divider || !manager.isEnabled(tool))
            continue;
        QAction *action = addAction(iconFor(*tool), tool->localizedLabel());
        action->setObjectName(tool->className());
        action->setToolTip(tool->toolTip());
        action->setCheckable(true);
        m_group->addAction(action);
        m_actions.emplace(tool, action);
        if (tool->hasPopup())
            attachPopup(widgetForAction(action), *tool);
        connect(action, &QAction::triggered, this, [this, tool] {
            // Shift or Ctrl on the click asks for the tool's double-click action (the zoom tool
            // goes back to 100 %) when it is already current.
            const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
            if (tool == m_modes.currentTool()) {
                m_modes.selectToolAction(modifiers);
            } else {
                m_modes.switchToTool(tool, false);
            }
            showCurrentTool();
        });
    }
    showCurrentTool();
}

void ToolBar::attachPopup(QWidget *widget, VTTool &tool)
{
    auto *button = qobject_cast<QToolButton *>(widget);
    if (!button)
        return;
    // The tool fills its menu anew each time it opens, so it shows the tool's state then.
    auto *menu = new QMenu(button);
    connect(menu, &QMenu::aboutToShow, menu, [menu, &tool] {
        menu->clear();
        tool.popupMenu(*menu);
    });
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
}

void ToolBar::showCurrentTool()
{
    for (const auto &[tool, action] : m_actions)
        action->setChecked(tool == m_modes.currentTool());
}
