#pragma once
// The clipboard, duplicate, drop and guide commands of one document window's canvas,
// answered through the window's command context and validated there: each is enabled only
// when it can act (a canvas, a selection, something to paste, a document that may change).

#include "CanvasClipboard.h"
#include "CanvasDropHandler.h"
#include "DirectionalCommands.h"
#include "EditingHost.h"
#include "GuideCommands.h"
#include "ReferenceCommands.h"
#include "TreeCommands.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <memory>

class CanvasDropHandler;
class CommandContext;
class MainWindow;
class QMenuBar;
class CommandRouter;
class GraphicView;
class TavloWindowController;

class VANTATAVLOAPP_EXPORT EditingCommands : public QObject
{
    Q_OBJECT

public:
    /// Adds the commands to `commands`; for the window of `controller` when given.
    EditingCommands(EditingHost &host, CommandContext &commands, QObject *parent = nullptr);
    /// The commands of a document window, on its canvas view.
    explicit EditingCommands(TavloWindowController &controller);
    ~EditingCommands() override;

    CanvasClipboard &clipboard() { return m_clipboard; }
    GuideCommands &guides() { return m_guides; }
    DirectionalCommands &directions() { return m_directions; }
    ReferenceCommands &references() { return m_references; }
    TreeCommands &tree() { return m_tree; }
    CanvasDropHandler *dropHandler() const { return m_drops; }

    /// The Edit and View menu items of these commands, for the menu bar bound to `router`.
    static void addMenuItems(QMenuBar &menuBar, CommandRouter &router);

    /// Copies a link to the document, its canvas and the selected graphics; false with a
    /// message when the document has no file yet.
    bool copyAsLink();

private:
    void install(CommandContext &commands);

    std::unique_ptr<EditingHost> m_ownHost;
    EditingHost &m_host;
    CanvasClipboard m_clipboard;
    GuideCommands m_guides;
    DirectionalCommands m_directions;
    ReferenceCommands m_references;
    TreeCommands m_tree;
    QPointer<CanvasDropHandler> m_drops;
    /// Place Image's last choice: link to the files rather than copy them in.
    bool m_placeImageLinks = false;
    QPointer<GraphicView> m_canvasView;
};
