#pragma once
// What the start-up offers after a process ended without shutting down: each autosaved
// document to recover, and each crash log to send. Asked on the first turn of the event loop,
// once the windows of the launch are there.

#include <VantaTavloApp/VantaTavloAppExport.h>

class TavloAppDelegate;

namespace LaunchOffers {

/// Button texts of the questions, for whoever answers them.
inline constexpr const char *RecoverButton = "Recover";
inline constexpr const char *DiscardButton = "Discard";
inline constexpr const char *LaterButton = "Not Now";
inline constexpr const char *SendReportButton = "Send Report\u2026";
inline constexpr const char *ShowLogButton = "Show Log";

/// Installs the recovery and crash-report questions as the delegate's hooks.
VANTATAVLOAPP_EXPORT void install(TavloAppDelegate &delegate);

} // namespace LaunchOffers
