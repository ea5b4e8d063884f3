#pragma once
// The window of the welcome pages, shown at the first launch only. Going through the pages
// ends it; closing it early shows it again at the next launch.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>

class QWidget;

namespace WelcomeWindow {

/// Set once the user went through the welcome pages.
inline const QString WelcomePagesSeenKey = QStringLiteral("WelcomePagesSeen");

/// Shows the welcome pages unless they were gone through before; answers the window, or null.
VANTATAVLOAPP_EXPORT QWidget *showAtFirstLaunch();

} // namespace WelcomeWindow
