#pragma once
// With the keyboard in a document window's list of canvases, the Edit menu's Duplicate is the
// list's (the selected canvases are duplicated, not the canvas's graphics), and so is Paste: it
// takes copied canvases (they land after the selected canvas) and is off while the clipboard
// holds none. Copy and Delete reach the list through its palette view (see
// PaletteFocusCommands).

#include "Shell/CommandRouter.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>

class CanvasListView;
class QWidget;

class VANTATAVLOAPP_EXPORT CanvasListCommands : public QObject
{
    Q_OBJECT

public:
    /// Answers for every canvas list of `window` (its parent) once the list has had the keyboard.
    CanvasListCommands(CommandRouter &router, QWidget *window);

private:
    void focusChanged(QWidget *now);

    QPointer<CommandRouter> m_router; // may go before the window
    QWidget *m_window;
};
