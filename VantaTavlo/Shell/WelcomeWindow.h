#pragma once
// The window of the welcome pages, shown at the first launch only. Going through the pages
// ends it; closing it early shows it again at the next launch.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>

#include <functional>

class QWidget;

namespace WelcomeWindow {

/// Set once the user went through the welcome pages.
inline const QString WelcomePagesSeenKey = QStringLiteral("WelcomePagesSeen");

/// Whether the welcome pages are still to be gone through.
VANTATAVLOAPP_EXPORT bool isDue();
/// Shows the welcome pages unless they were gone through before; answers the window, or null.
/// `afterward` runs once, when the user has gone through the pages or closed the window
/// (at once when there is nothing to show): the launch's own set-up goes on from there.
VANTATAVLOAPP_EXPORT QWidget *showAtFirstLaunch(std::function<void()> afterward = {});

} // namespace WelcomeWindow
