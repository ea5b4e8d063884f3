#pragma once
// While an import runs a step the user may stop (a long automatic layout), a progress window
// shows the file and what is being done, with Cancel; it keeps the screen alive while the
// import waits. One indicator watches the shared import status for the whole application.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>

class QProgressDialog;

class VANTATAVLOAPP_EXPORT ImportProgressIndicator
{
public:
    /// How long a cancellable step runs before the window shows, in milliseconds.
    static constexpr int ShowDelayMs = 400;

    /// Starts watching the shared import status (once; later calls do nothing).
    static void install();
    /// The window while it shows, else null (for tests).
    static QProgressDialog *window();

private:
    ImportProgressIndicator();
    void statusChanged();
    void close();

    NotificationToken m_observation;
    QElapsedTimer m_since;
    QPointer<QProgressDialog> m_window;
};
