#pragma once
// Crash catching: a fatal signal (a bad memory access, an illegal instruction, an arithmetic
// fault, an abort) writes a crash log (the version, the signal and a backtrace) into the
// user's state folder before the process ends as it would have. The next start finds the
// logs not yet offered and offers each once (see TavloAppDelegate::Hooks::offerCrashReport).

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

class VANTATAVLOAPP_EXPORT CrashReporter
{
public:
    /// Where crash logs are written: "VantaTavlo/Crashes" in $XDG_STATE_HOME (by default
    /// ~/.local/state).
    static QString defaultFolder();
    /// The user default holding the address crash reports are mailed to.
    static inline const QString CrashReportAddressKey = QStringLiteral("CrashReportAddress");
    static inline const QString PendingSuffix = QStringLiteral(".crash");
    static inline const QString OfferedSuffix = QStringLiteral(".log");

    /// Switches crash catching on for this process, logging into `folder`. Everything the
    /// handler needs is prepared here: it only writes and re-raises.
    static bool enableCrashCatching(const QString &folder = defaultFolder());
    static bool isCrashCatchingEnabled();

    /// The logs of earlier crashes not offered yet, oldest first.
    static QStringList pendingReports(const QString &folder = defaultFolder());
    /// Marks a log as offered (it stays, but is not offered again); answers its new path.
    static QString markOffered(const QString &reportPath);
    /// The address reports go to: the user default, else the feedback address.
    static QString crashReportAddress();
};
