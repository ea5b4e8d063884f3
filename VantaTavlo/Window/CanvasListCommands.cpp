#include "CanvasListCommands.h"

#include "Shell/CommandIds.h"

#include <TavloUI/CanvasPalette/CanvasListView.h>

#include <QtWidgets/QApplication>

namespace {

// The list's own answers, for as long as the list lives.
class ListContext : public QObject
{
public:
    ListContext(CanvasListView &list, CommandRouter &router) : QObject(&list), m_list(&list), m_router(&router)
    {
        m_context.addCommand(
            CommandIds::Duplicate, [this](const QVariant &) {
                if (m_list)
                    m_list->duplicateSelectedCanvases();
            },
            [this](CommandState &state, const QVariant &) { state.enabled = m_list && m_list->canDuplicateSelectedCanvases(); });
        m_context.addCommand(
            CommandIds::Paste, [this](const QVariant &argument) {
                if (m_list && m_list->canPasteCanvases())
                    m_list->pasteCanvases();
                else if (CommandContext *next = contextAfterThis(CommandIds::Paste))
                    next->run(CommandIds::Paste, argument);
            },
            [this](CommandState &state, const QVariant &argument) {
                if (m_list && m_list->canPasteCanvases())
                    return;
                if (CommandContext *next = contextAfterThis(CommandIds::Paste))
                    next->validate(CommandIds::Paste, state, argument);
                else
                    state.enabled = false;
            });
        router.setContextForWidget(&list, &m_context);
    }

    ~ListContext() override
    {
        if (m_router)
            m_router->removeContext(&m_context);
    }

private:
    // What answers a command the list leaves to the window: the next context of its chain.
    CommandContext *contextAfterThis(const QString &identifier)
    {
        if (!m_router || !m_list)
            return nullptr;
        const QList<CommandContext *> chain = m_router->chainFrom(m_list);
        for (qsizetype i = chain.indexOf(&m_context) + 1; i > 0 && i < chain.size(); ++i)
            if (chain[i]->handles(identifier))
                return chain[i];
        return nullptr;
    }

    QPointer<CanvasListView> m_list;
    QPointer<CommandRouter> m_router;
    CommandContext m_context;
};

} // namespace

CanvasListCommands::CanvasListCommands(CommandRouter &router, QWidget *window) : QObject(window), m_router(&router), m_window(window)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusChanged(now); });
}

void CanvasListCommands::focusChanged(QWidget *now)
{
    if (!m_router || !now || now->window() != m_window)
        return;
    for (QWidget *widget = now; widget; widget = widget->parentWidget())
        if (auto *list = qobject_cast<CanvasListView *>(widget)) {
            if (!m_router->contextForWidget(list))
                new ListContext(*list, *m_router);
            return;
        }
}
