#include "CommandRouter.h"

#include "CommandIds.h"

#include <TavloUI/Controls/MenuItemState.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QWidget>

#include <algorithm>

void CommandContext::addCommand(const QString &identifier, Handler handler, Validator validator)
{
    m_commands.insert(identifier, Command {std::move(handler), std::move(validator)});
}

void CommandContext::validate(const QString &identifier, CommandState &state, const QVariant &argument) const
{
    const auto found = m_commands.constFind(identifier);
    if (found == m_commands.constEnd())
        return;
    if (m_gate && !m_gate(identifier)) {
        state.enabled = false;
        return;
    }
    if (found->validator)
        found->validator(state, argument);
}

void CommandContext::run(const QString &identifier, const QVariant &argument) const
{
    const auto found = m_commands.constFind(identifier);
    if (found == m_commands.constEnd() || !found->handler)
        return;
    // A command may take away the view whose context holds it: the handler lives through its run.
    const auto handler = found->handler;
    handler(argument);
}

CommandRouter::CommandRouter(QObject *parent) : QObject(parent)
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

CommandRouter::~CommandRouter()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void CommandRouter::setContextForWidget(QWidget *widget, CommandContext *context)
{
    if (!widget)
        return;
    if (context) {
        m_widgetContexts.insert(widget, context);
        connect(widget, &QObject::destroyed, this, [this, widget] { m_widgetContexts.remove(widget); });
    } else {
        m_widgetContexts.remove(widget);
    }
}

void CommandRouter::addApplicationContext(CommandContext *context)
{
    if (context && !m_applicationContexts.contains(context))
        m_applicationContexts.append(context);
}

void CommandRouter::removeContext(CommandContext *context)
{
    m_applicationContexts.removeAll(context);
    for (auto it = m_widgetContexts.begin(); it != m_widgetContexts.end();) {
        if (it.value() == context)
            it = m_widgetContexts.erase(it);
        else
            ++it;
    }
}

QWidget *CommandRouter::focusWidget()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) ? QApplication::focusWidget() : nullptr;
}

QList<CommandContext *> CommandRouter::chainFrom(const QWidget *start) const
{
    QList<CommandContext *> contexts;
    for (const QWidget *widget = start; widget; widget = widget->parentWidget()) {
        if (CommandContext *context = m_widgetContexts.value(const_cast<QWidget *>(widget)))
            contexts.append(context);
    }
    contexts.append(m_applicationContexts);
    return contexts;
}

CommandState CommandRouter::validate(const QString &identifier, const QVariant &argument, const QWidget *widget) const
{
    CommandState state;
    for (CommandContext *context : chainFrom(widget)) {
        if (context->handles(identifier)) {
            context->validate(identifier, state, argument);
            return state;
        }
    }
    state.enabled = false;
    return state;
}

bool CommandRouter::perform(const QString &identifier, const QVariant &argument, const QWidget *widget)
{
    for (CommandContext *context : chainFrom(widget)) {
        if (!context->handles(identifier))
            continue;
        CommandState state;
        context->validate(identifier, state, argument);
        if (!state.enabled)
            return false;
        context->run(identifier, argument);
        return true;
    }
    return false;
}

void CommandRouter::bindAction(QAction *action, const QString &identifier)
{
    m_actions.insert(action, identifier);
    connect(action, &QAction::triggered, this, [this, action] {
        if (m_actions.contains(action))
            perform(m_actions.value(action), action->data());
    });
    connect(action, &QObject::destroyed, this, [this, action] { m_actions.remove(action); });
}

void CommandRouter::attachMenu(QMenu *menu)
{
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction *action : menu->actions()) {
            const auto found = m_actions.constFind(action);
            if (found != m_actions.constEnd())
                apply(validate(*found, action->data()), action);
        }
    });
}

void CommandRouter::validateAllActions()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        apply(validate(it.value(), it.key()->data()), it.key());
}

void CommandRouter::apply(const CommandState &state, QAction *action)
{
    action->setEnabled(state.enabled);
    action->setVisible(state.visible);
    if (state.state)
        MenuItemState::show(*action, *state.state == CommandState::Check::Mixed ? Qt::PartiallyChecked
                                     : *state.state == CommandState::Check::On  ? Qt::Checked
                                                                                : Qt::Unchecked);
    else
        action->setCheckable(false);
    if (!state.title.isEmpty())
        action->setText(state.title);
}

namespace {

/// A widget is being asked whether it wants a key.
bool probing = false;

/// The command of the application's shortcut for `key`, pressed in `receiver` whose window has
/// no menus of its own; empty when there is none or the widget wants the key itself.
const QAction *shortcutForWindowWithoutMenus(const QHash<QAction *, QString> &actions, QWidget &receiver,
                                             const QKeyEvent &key)
{
    const QWidget *window = receiver.window();
    // Menus and modal panels keep their keys; a window with a menu bar has the shortcuts
    // already, and so do the windows that float over it.
    if (!window || window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip || QApplication::activeModalWidget())
        return nullptr;
    for (const QWidget *above = window; above; above = above->parentWidget() ? above->parentWidget()->window() : nullptr) {
        if (above->findChild<QMenuBar *>())
            return nullptr;
    }
    const QKeySequence typed(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    for (auto it = actions.cbegin(); it != actions.cend(); ++it) {
        const QList<QKeySequence> shortcuts = it.key()->shortcuts();
        if (std::none_of(shortcuts.cbegin(), shortcuts.cend(),
                         [&typed](const QKeySequence &shortcut) { return shortcut.matches(typed) == QKeySequence::ExactMatch; }))
            continue;
        // The key is the widget's when it wants it (Copy in a text field, say).
        QKeyEvent probe(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.text(), key.isAutoRepeat());
        probe.ignore();
        probing = true;
        QCoreApplication::sendEvent(&receiver, &probe);
        probing = false;
        return probe.isAccepted() ? nullptr : it.key();
    }
    return nullptr;
}

} // namespace

bool CommandRouter::mayTrigger(const QAction &action, const QKeyEvent &event)
{
    // Which key a shortcut names depends on the keyboard's levels (Ctrl++ is typed as
    // Ctrl+Shift+=, say) and, on other scripts, on the Latin key at the same place: the key
    // alone, whatever Shift, and its Latin character are compared. Control, Alt and Meta are
    // never a level: a shortcut with them fires only with the same ones held, so a letter typed
    // alone leaves the commands of Ctrl and that letter be.
    const uint latin = event.nativeVirtualKey();
    const int latinKey = latin >= 0x20 && latin < 0x7f ? QChar(char16_t(latin)).toUpper().unicode() : 0;
    constexpr Qt::KeyboardModifiers chordModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const Qt::KeyboardModifiers held = event.modifiers() & chordModifiers;
    const QList<QKeySequence> shortcuts = action.shortcuts();
    return std::any_of(shortcuts.cbegin(), shortcuts.cend(), [&](const QKeySequence &sequence) {
        if (sequence.isEmpty())
            return false;
        // Of a sequence of several keys, only the first key is compared, whatever its modifiers.
        if (sequence.count() == 1 && (sequence[0].keyboardModifiers() & chordModifiers) != held)
            return false;
        const int key = sequence[0].key();
        return key == event.key() || (latinKey && key == latinKey);
    });
}

bool CommandRouter::eventFilter(QObject *watched, QEvent *event)
{
    // Every window of the application takes its shortcuts: in a window without menus of its
    // own (the script console, a panel) a key no widget there wants performs the command.
    if (event->type() == QEvent::KeyPress && !probing && watched->isWidgetType()
        && watched == (QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow())) {
        auto &receiver = static_cast<QWidget &>(*watched);
        if (const QAction *shortcut = shortcutForWindowWithoutMenus(m_actions, receiver, static_cast<const QKeyEvent &>(*event))) {
            const QString identifier = m_actions.value(const_cast<QAction *>(shortcut));
            // Close there closes that window.
            if (identifier == CommandIds::CloseDocument) {
                receiver.window()->close();
                return true;
            }
            if (perform(identifier, shortcut->data(), &receiver))
                return true;
        }
    }
    // A shortcut only fires for an enabled action: bring those the key may trigger up to date
    // first. Only those: some validations ask the display (what the clipboard holds, say).
    if (event->type() == QEvent::ShortcutOverride && !probing) {
        const auto &key = static_cast<const QKeyEvent &>(*event);
        for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
            if (mayTrigger(*it.key(), key))
                apply(validate(it.value(), it.key()->data()), it.key());
        }
    }
    return QObject::eventFilter(watched, event);
}
