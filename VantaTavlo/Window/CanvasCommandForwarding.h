#pragma once
// The canvas editing commands the document window passes on to its canvas view. The window's
// command context answers each of them, so they are found while the keyboard focus is in a
// sidebar or palette field as well as on the canvas; the window then runs (and validates) the
// command in the canvas view's own context, or in the context of the scroll view around it.
// A command neither of them knows is disabled and dropped.
//
// The identifiers are the canvas view's names for its commands: "canvas." and the command, and
// the Arrange menu's own identifiers for the items it binds.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

class CommandContext;
class CommandRouter;
class QWidget;

namespace CanvasCommands {

/// Every forwarded command, by family (grouping, tables, selection, new graphics, clipboard,
/// guides and grid, aligning, text placement, shapes and images, stacking, layout, zoom, and
/// three with no receiver here).
VANTATAVLOAPP_EXPORT const QStringList &forwardedCommands();
/// The Arrange menu's items the canvas view answers under the menu's own identifiers; they
/// are forwarded under those identifiers.
VANTATAVLOAPP_EXPORT const QStringList &arrangeMenuCommands();
/// "canvas." + `name`.
VANTATAVLOAPP_EXPORT QString id(const QString &name);

} // namespace CanvasCommands

class VANTATAVLOAPP_EXPORT CanvasCommandForwarding
{
public:
    /// The canvas view the commands go to (it may change or go away).
    using CanvasProvider = std::function<QWidget *()>;

    CanvasCommandForwarding(CommandRouter &router, CanvasProvider canvas);

    /// Adds every forwarded command to `window`'s context.
    void install(CommandContext &window) const;
    /// The context that answers `identifier` for the canvas: the canvas view's, else that of
    /// its scroll view (its parent widgets up to the window); null when none does.
    CommandContext *receiver(const QString &identifier) const;

private:
    CommandRouter &m_router;
    CanvasProvider m_canvas;
};
