#include "CommandShortcuts.h"

#include "KeyboardShortcutContext.h"

#include "Tools/ToolCatalogue.h"
#include "Tools/ToolStrings.h"
#include "Tools/VTTool.h"

#include <Vanta/NotificationCenter.h>

#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

namespace {

using ItemVisitor = std::function<void(QAction &, const QStringList &, bool shown)>;

/// `shown`: whether every menu above `menu` is shown.
void visitMenu(QMenu &menu, QStringList path, bool shown, const ItemVisitor &visit)
{
    for (QAction *action : menu.actions()) {
        if (action->isSeparator())
            continue;
        if (QMenu *submenu = action->menu()) {
            QStringList inner = path;
            inner << MenuKeyboardShortcut::plainTitle(action->text());
            visitMenu(*submenu, inner, shown && action->isVisible(), visit);
            continue;
        }
        if (action->text().isEmpty() || action->data().isValid())
            continue; // items standing for objects (recent documents...) are not commands
        QStringList full = path;
        full << MenuKeyboardShortcut::plainTitle(action->text());
        visit(*action, full, shown && action->isVisible());
    }
}

void visitMenuBar(QMenuBar &menuBar, const ItemVisitor &visit)
{
    for (QAction *top : menuBar.actions()) {
        if (QMenu *menu = top->menu())
            visitMenu(*menu, {MenuKeyboardShortcut::plainTitle(top->text())}, top->isVisible(), visit);
    }
}

} // namespace

void forEachMenuItem(QMenuBar &menuBar, const std::function<void(QAction &, const QStringList &)> &visit)
{
    visitMenuBar(menuBar, [&visit](QAction &action, const QStringList &path, bool) { visit(action, path); });
}

// Menu commands ---------------------------------------------------------------------------------

QString MenuKeyboardShortcut::identifierForPath(const QStringList &path)
{
    return path.join(QStringLiteral(" \u25B8 "));
}

QString MenuKeyboardShortcut::plainTitle(const QString &title)
{
    QString plain = title;
    plain.replace(QLatin1String("&&"), QLatin1String("\x01"));
    plain.remove(QLatin1Char('&'));
    plain.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return plain;
}

namespace {

/// The key a menu item was built with, kept on the item once a customisation replaced it.
const char *const FactoryShortcutProperty = "vtFactoryShortcut";

} // namespace

ShortcutSettings MenuKeyboardShortcut::factorySettingsForAction(const QAction &action)
{
    const QVariant factory = action.property(FactoryShortcutProperty);
    return settingsForKeySequence(factory.isValid() ? factory.value<QKeySequence>() : action.shortcut());
}

MenuKeyboardShortcut::MenuKeyboardShortcut(QString identifier) : m_identifier(std::move(identifier)) {}

QString MenuKeyboardShortcut::localizedWarning() const
{
    const QString conflicts = KeyboardShortcut::localizedWarning();
    const auto key = characters();
    if (!key || (keyFlags() & CommandKeysMask) || isSpecialKey(*key))
        return conflicts;
    QString warning = ToolStrings::localized(
        "⚠️ This menu shortcut does not have any modifier keys, so it may not always be available.");
    if (!conflicts.isEmpty())
        warning += QStringLiteral("\n\n") + conflicts;
    return warning;
}

void MenuKeyboardShortcut::save()
{
    KeyboardShortcut::save();
    if (m_menuBars)
        updateMenuItems(*m_menuBars);
}

void MenuKeyboardShortcut::revert()
{
    KeyboardShortcut::revert();
    if (m_menuBars)
        updateMenuItems(*m_menuBars);
}

bool MenuKeyboardShortcut::isAvailable() const
{
    if (!m_menuBars)
        return true;
    // Available where a main menu shows the item: neither it nor a menu above it is hidden.
    bool shown = false;
    for (const QPointer<QMenuBar> &bar : *m_menuBars) {
        if (!bar || shown)
            continue;
        visitMenuBar(*bar, [&](QAction &, const QStringList &path, bool itemShown) {
            shown = shown || (itemShown && identifierForPath(path) == m_identifier);
        });
    }
    return shown;
}

void MenuKeyboardShortcut::updateMenuItems(const QList<QPointer<QMenuBar>> &menuBars) const
{
    const QKeySequence sequence = keySequenceForSettings(savedSettings().value_or(ShortcutSettings{}));
    for (const QPointer<QMenuBar> &bar : menuBars) {
        if (!bar)
            continue;
        forEachMenuItem(*bar, [&](QAction &action, const QStringList &path) {
            if (identifierForPath(path) != m_identifier)
                return;
            if (!action.property(FactoryShortcutProperty).isValid())
                action.setProperty(FactoryShortcutProperty, QVariant::fromValue(action.shortcut()));
            action.setShortcut(sequence);
        });
    }
}

// Tools -----------------------------------------------------------------------------------------

ToolKeyboardShortcut::ToolKeyboardShortcut(VTTool &tool) : m_identifier(tool.label()), m_tool(tool)
{
    setName(tool.localizedLabel());
}

void ToolKeyboardShortcut::save()
{
    KeyboardShortcut::save();
    updateTool();
    NotificationCenter::defaultCenter().post(ChangedNotification, this);
}

void ToolKeyboardShortcut::revert()
{
    KeyboardShortcut::revert();
    updateTool();
}

void ToolKeyboardShortcut::updateTool()
{
    const auto key = characters();
    if (!key || key->isEmpty())
        m_tool.setHotKey(0);
    else if (const int special = specialKeyCode(*key))
        m_tool.setHotKey(VTTool::hotKeyForKey(special, {})); // "Space", "F5", "Left"... name keys, not letters
    else
        m_tool.setHotKey(char16_t(key->at(0).toLower().unicode()));
}
