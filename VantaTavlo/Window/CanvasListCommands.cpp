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
        // The list's Paste takes canvases only: with anything else on the clipboard it is off,
        // and nothing lands on the canvas behind the list.
        m_context.addCommand(
            CommandIds::Paste, [this](const QVariant &) {
                if (m_list)
                    m_list->pasteCanvases();
            },
            [this](CommandState &state, const QVariant &) { state.enabled = m_list && m_list->canPasteCanvases(); });
        router.setContextForWidget(&list, &m_context);
    }

    ~ListContext() override
    {
        if (m_router)
            m_router->removeContext(&m_context);
    }

private:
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
