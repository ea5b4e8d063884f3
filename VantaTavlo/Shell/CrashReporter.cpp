/*
 * Writes a crash log from inside a fatal signal handler, and finds the logs of earlier runs at a
 * later start. enableCrashCatching() does the work that needs allocation ahead of time, formatting
 * the log path and header into static buffers, so that handleFatalSignal() only has to open, write
 * and raise the signal again. Whether a log was offered is kept in its file name alone:
 * pendingReports() looks for one suffix, and markOffered() renames the file to the other.
 */
#include "CrashReporter.h"

#include "TavloAppDelegate.h"

#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Filled before any handler can run: a handler may not allocate.
char logPath[4096];
char logHeader[1024];
bool enabled = false;

// A write may take only part of the text, so the loop goes on from where it stopped. On an error
// or no progress it gives up, so the handler cannot loop forever.
void writeAll(int fd, const char *text, size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= size_t(written);
    }
}

void writeText(int fd, const char *text)
{
    writeAll(fd, text, std::strlen(text));
}

// Fills the buffer from its end, without allocating: -5 puts '5' in slot 23 and '-' in slot 22,
// then writes those two bytes. Negating as unsigned also covers the smallest long, and the do loop
// prints a single 0 for zero.
void writeNumber(int fd, long value)
{
    char digits[24];
    int at = int(sizeof digits);
    const bool negative = value < 0;
    unsigned long rest = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[--at] = char('0' + rest % 10);
        rest /= 10;
    } while (rest && at > 1);
    if (negative)
        digits[--at] = '-';
    writeAll(fd, digits + at, sizeof digits - size_t(at));
}

// The signal stays blocked while its handler runs, so the one raised at the end takes effect, with
// the default action, when the handler returns.
void handleFatalSignal(int signal)
{
    // The file first appears here, so a run that does not crash leaves no log. The folder must
    // already exist, and the mode lets only the user read the file.
    const int fd = ::open(logPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) {
        writeText(fd, logHeader);
        writeText(fd, "Signal: ");
        writeNumber(fd, signal);
        writeText(fd, " (");
        // Answers fixed, untranslated text, or null for a signal it does not know.
        writeText(fd, sigdescr_np(signal) ? sigdescr_np(signal) : "unknown");
        writeText(fd, ")\nBacktrace:\n");
        void *frames[128];
        const int count = ::backtrace(frames, 128);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    // End as the signal would have ended the process (with a core dump where enabled).
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Cuts the text to leave room for the terminating zero: a buffer of 1024 holds at most 1023 bytes.
// The size must be at least 1, since size - 1 would wrap around.
void copyInto(char *buffer, size_t size, const QByteArray &text)
{
    const size_t length = std::min(size - 1, size_t(text.size()));
    std::memcpy(buffer, text.constData(), length);
    buffer[length] = '\0';
}

} // namespace

QString CrashReporter::defaultFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value counts as unset, as it would depend on the working directory.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::home().filePath(QStringLiteral(".local/state"));
    return QDir(state).filePath(QStringLiteral("VantaTavlo/Crashes"));
}

bool CrashReporter::enableCrashCatching(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    const QDateTime started = QDateTime::currentDateTimeUtc();
    // The process id keeps apart two processes started in the same second.
    const QString name = QStringLiteral("VantaTavlo-%1-%2%3")
                             .arg(started.toString(QStringLiteral("yyyyMMdd-HHmmss")))
                             .arg(QCoreApplication::applicationPid())
                             .arg(PendingSuffix);
    copyInto(logPath, sizeof logPath, QFile::encodeName(QDir(folder).filePath(name)));
    const QString header = QStringLiteral("VantaTavlo %1 crashed\nStarted: %2\nProcess: %3\n")
                               .arg(QStringLiteral(VT_APP_VERSION), started.toString(Qt::ISODate))
                               .arg(QCoreApplication::applicationPid());
    copyInto(logHeader, sizeof logHeader, header.toUtf8());
    // The first backtrace loads the unwinder; a handler must not be the one to load it.
    void *frames[4];
    ::backtrace(frames, 4);

    struct sigaction action {};
    action.sa_handler = handleFatalSignal;
    sigemptyset(&action.sa_mask);
    // Puts the default action back as the handler is entered, so the handler is not run again for
    // the same signal.
    action.sa_flags = SA_RESETHAND;
    for (const int signal : FatalSignals)
        sigaction(signal, &action, nullptr);
    enabled = true;
    return true;
}

bool CrashReporter::isCrashCatchingEnabled()
{
    return enabled;
}

QStringList CrashReporter::pendingReports(const QString &folder)
{
    QStringList reports;
    // Sorting by time puts the newest first; Reversed turns that into oldest first.
    const QFileInfoList entries = QDir(folder).entryInfoList({QLatin1Char('*') + PendingSuffix}, QDir::Files,
                                                             QDir::Time | QDir::Reversed);
    for (const QFileInfo &entry : entries) {
        // This process's own log is written only if this process crashes.
        if (entry.absoluteFilePath() != QFile::decodeName(logPath))
            reports << entry.absoluteFilePath();
    }
    return reports;
}

QString CrashReporter::markOffered(const QString &reportPath)
{
    QString offered = reportPath;
    if (offered.endsWith(PendingSuffix))
        offered.chop(PendingSuffix.size());
    offered += OfferedSuffix;
    // QFile::rename does not overwrite, so an older file of that name has to go first. If the
    // rename fails, the old path is answered and the log stays pending.
    QFile::remove(offered);
    return QFile::rename(reportPath, offered) ? offered : reportPath;
}

QString CrashReporter::crashReportAddress()
{
    const QString address = VFPreference::preferenceForKey(CrashReportAddressKey)->stringValue();
    return address.isEmpty() ? TavloAppDelegate::FeedbackAddress : address;
}
