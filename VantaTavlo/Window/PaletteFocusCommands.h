#pragma once
// With the keyboard in a palette view of a document window (a list of canvases, say), the Edit
// menu's Delete, Cut and Copy, and the canvas's own forms of them, are that view's: it runs them
// and decides whether they are enabled. Without it the window would hand them to the canvas,
// which would act on the selected graphics instead. Paste stays the window's, as an outline
// when the palette view says it takes pastes.

#include "Shell/CommandRouter.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <memory>

class CommandContext;
class QWidget;

class VANTATAVLOAPP_EXPORT PaletteFocusCommands : public QObject
{
    Q_OBJECT

public:
    /// Lives as long as `window` (its parent).
    PaletteFocusCommands(CommandRouter &router, QWidget *window);
    ~PaletteFocusCommands() override;

private:
    void focusChanged(QWidget *now);
    /// Paste as an outline when the focused palette view takes pastes, else `paste` itself.
    static QString pasteTarget(const QString &paste);
    /// The context after this one in the current chain that answers `identifier`.
    CommandContext *contextAfterThis(const QString &identifier) const;

    QPointer<CommandRouter> m_router; // may go before the window
    QWidget *m_window;
    std::unique_ptr<CommandContext> m_context;
};
