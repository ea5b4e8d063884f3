#pragma once
// Commands by identifier, answered by the first context of a chain that knows them: the
// contexts of the focus widget and its parents first, then those added for the whole
// application. Each command's validation (enabled, on/off/mixed state, title) sits beside its
// handler. Bound menu items are validated before their menu opens and before a shortcut
// fires; `perform` validates again, so a disabled command never runs.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>
#include <optional>

class QAction;
class QKeyEvent;
class QMenu;
class QWidget;

/// What validation says about one command.
struct VANTATAVLOAPP_EXPORT CommandState
{
    enum class Check { Off, On, Mixed };

    bool enabled = true;
    bool visible = true;
    std::optional<Check> state; ///< none: the item is not checkable
    QString title;              ///< empty: the item keeps its title
};

/// A set of commands one object answers.
class VANTATAVLOAPP_EXPORT CommandContext
{
public:
    using Handler = std::function<void(const QVariant &argument)>;
    using Validator = std::function<void(CommandState &state, const QVariant &argument)>;

    void addCommand(const QString &identifier, Handler handler, Validator validator = {});
    /// While `gate` answers false for a command, that command of the context is disabled (its
    /// validator is not asked).
    void setGate(std::function<bool(const QString &identifier)> gate) { m_gate = std::move(gate); }
    bool handles(const QString &identifier) const { return m_commands.contains(identifier); }
    /// Fills `state` (enabled unless the validator says otherwise).
    void validate(const QString &identifier, CommandState &state, const QVariant &argument) const;
    void run(const QString &identifier, const QVariant &argument) const;

private:
    struct Command
    {
        Handler handler;
        Validator validator;
    };
    QHash<QString, Command> m_commands;
    std::function<bool(const QString &)> m_gate;
};

class VANTATAVLOAPP_EXPORT CommandRouter : public QObject
{
    Q_OBJECT

public:
    explicit CommandRouter(QObject *parent = nullptr);
    ~CommandRouter() override;

    /// Makes `context` answer for `widget` and its children while one of them has focus.
    void setContextForWidget(QWidget *widget, CommandContext *context);
    /// The context `widget` itself has (not its parents'); null when none.
    CommandContext *contextForWidget(QWidget *widget) const { return m_widgetContexts.value(widget); }
    /// Adds a context at the end of the chain (the application's own commands).
    void addApplicationContext(CommandContext *context);
    void removeContext(CommandContext *context);

    /// The chain for the current focus: widget contexts upward, then the application's.
    QList<CommandContext *> chain() const { return chainFrom(focusWidget()); }
    /// The chain from `widget` (a menu of its own asks from there, wherever the focus is): its
    /// context and its parents', then the application's.
    QList<CommandContext *> chainFrom(const QWidget *widget) const;
    /// The state of a command; disabled when no context answers it.
    CommandState validate(const QString &identifier, const QVariant &argument = {}) const
    {
        return validate(identifier, argument, focusWidget());
    }
    /// The same along the chain from `widget`.
    CommandState validate(const QString &identifier, const QVariant &argument, const QWidget *widget) const;
    /// Runs the command when it is enabled; answers whether it ran.
    bool perform(const QString &identifier, const QVariant &argument = {}) { return perform(identifier, argument, focusWidget()); }
    /// The same along the chain from `widget`.
    bool perform(const QString &identifier, const QVariant &argument, const QWidget *widget);

    /// Binds a menu item: its trigger performs the command, validation sets it up. The
    /// action's data is the command's argument.
    void bindAction(QAction *action, const QString &identifier);
    /// Validates the bound items of `menu` every time it is about to open.
    void attachMenu(QMenu *menu);
    /// Applies validation to every bound item now.
    void validateAllActions();
    static void apply(const CommandState &state, QAction *action);
    /// Whether one of `action`'s shortcuts may begin with the key of `event`.
    static bool mayTrigger(const QAction &action, const QKeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QWidget *focusWidget();

    QList<CommandContext *> m_applicationContexts;
    QHash<QWidget *, CommandContext *> m_widgetContexts;
    QHash<QAction *, QString> m_actions;
};
