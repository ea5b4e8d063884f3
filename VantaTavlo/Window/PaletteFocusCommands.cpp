/*
 * Routes edit commands to the palette view that has the keyboard. One command context is shared by
 * the window's palette widgets: focusChanged() registers it for a widget when that widget first
 * gets the focus, and its commands ask for the focused view each time they run or are validated.
 * Paste is passed on to a later context in the router's chain, under an identifier that depends on
 * the focused view.
 */
#include "PaletteFocusCommands.h"

#include "CanvasCommandForwarding.h"
#include "Editing/EditingCommandIds.h"
#include "Shell/CommandIds.h"

#include <TavloUI/PaletteControls/PaletteFocusView.h>

#include <QtCore/QHash>
#include <QtWidgets/QApplication>

namespace {

// Paste is left out because it is not performed by the view; the constructor adds it separately.
const QHash<QString, PaletteNSViewAction> &actions()
{
    static const QHash<QString, PaletteNSViewAction> table = {
        {CommandIds::Delete, PaletteNSViewAction::Delete},
        {CommandIds::Cut, PaletteNSViewAction::Cut},
        {CommandIds::Copy, PaletteNSViewAction::Copy},
        {CanvasCommands::id(QStringLiteral("delete")), PaletteNSViewAction::Delete},
        {CanvasCommands::id(QStringLiteral("cut")), PaletteNSViewAction::Cut},
        {CanvasCommands::id(QStringLiteral("copy")), PaletteNSViewAction::Copy},
    };
    return table;
}

} // namespace

PaletteFocusCommands::PaletteFocusCommands(CommandRouter &router, QWidget *window)
    : QObject(window), m_router(&router), m_window(window), m_context(std::make_unique<CommandContext>())
{
    for (auto it = actions().begin(); it != actions().end(); ++it) {
        const PaletteNSViewAction action = it.value();
        m_context->addCommand(
            it.key(),
            [action](const QVariant &) {
                if (PaletteFocusView *view = PaletteFocusView::focusedView())
                    view->perform(action);
            },
            [action](CommandState &state, const QVariant &) {
                PaletteFocusView *view = PaletteFocusView::focusedView();
                state.enabled = view && view->validate(action);
            });
    }
    // Paste: a palette view that takes pastes has the clipboard pasted as an outline; any other
    // leaves the paste to the window, as though it were not there. Either way Paste is offered
    // as the window offers it: the outline paste takes whatever a plain paste takes (pictures
    // and graphics as well as text).
    const QString paste = CommandIds::Paste;
    m_context->addCommand(
        paste,
        [this, paste](const QVariant &argument) {
            // The target is worked out again at run time, since the focus may have changed after
            // validation.
            if (CommandContext *next = contextAfterThis(pasteTarget(paste)))
                next->run(pasteTarget(paste), argument);
        },
        [this, paste](CommandState &state, const QVariant &argument) {
            CommandContext *next = contextAfterThis(paste);
            // Two conditions must hold: a later context answers plain Paste, and one answers the
            // identifier that would really run. The state itself then comes from plain Paste, even
            // when the outline form is the target.
            if (!next || !contextAfterThis(pasteTarget(paste))) {
                state.enabled = false;
                return;
            }
            next->validate(paste, state, argument);
        });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusChanged(now); });
}

QString PaletteFocusCommands::pasteTarget(const QString &paste)
{
    PaletteFocusView *view = PaletteFocusView::focusedView();
    return view && view->validate(PaletteNSViewAction::Paste) ? EditingCommandIds::PasteAsOutline : paste;
}

CommandContext *PaletteFocusCommands::contextAfterThis(const QString &identifier) const
{
    if (!m_router)
        return nullptr;
    const QList<CommandContext *> chain = m_router->chain();
    // When this context is not in the chain, indexOf() gives -1 and the search starts at the first
    // entry. Skipping this context inside the loop as well keeps Paste from being handed back to
    // itself without end.
    const qsizetype own = chain.indexOf(m_context.get());
    for (qsizetype i = own + 1; i < chain.size(); ++i)
        if (chain[i] != m_context.get() && chain[i]->handles(identifier))
            return chain[i];
    return nullptr;
}

PaletteFocusCommands::~PaletteFocusCommands()
{
    // The router holds a plain pointer to the context, so it is taken out before m_context frees
    // it.
    if (m_router)
        m_router->removeContext(m_context.get());
}

void PaletteFocusCommands::focusChanged(QWidget *now)
{
    PaletteFocusView *view = PaletteFocusView::forWidget(now);
    // Qt passes a null `now` when no widget has the focus, so the test of `view` has to come
    // before now->window(). Widgets of other windows are left to their own instance, and a widget
    // that already has a context, such as a tree with its own edit commands, keeps it.
    if (m_router && view && now->window() == m_window && !m_router->contextForWidget(now))
        m_router->setContextForWidget(now, m_context.get());
}
