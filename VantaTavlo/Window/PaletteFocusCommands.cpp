#include "PaletteFocusCommands.h"

#include "CanvasCommandForwarding.h"
#include "Shell/CommandIds.h"

#include <TavloUI/PaletteControls/PaletteFocusView.h>

#include <QtCore/QHash>
#include <QtWidgets/QApplication>

namespace {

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
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusChanged(now); });
}

PaletteFocusCommands::~PaletteFocusCommands()
{
    if (m_router)
        m_router->removeContext(m_context.get());
}

const QStringList &PaletteFocusCommands::commands()
{
    static const QStringList list = actions().keys();
    return list;
}

void PaletteFocusCommands::focusChanged(QWidget *now)
{
    auto *view = qobject_cast<PaletteFocusView *>(now);
    if (m_router && view && view->window() == m_window && !m_router->contextForWidget(view))
        m_router->setContextForWidget(view, m_context.get());
}
