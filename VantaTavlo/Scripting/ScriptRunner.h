#pragma once
// The command-line runner: `vantatavlo --headless --run FILE.js [--doc IN] [--save OUT]
// [--trust] [--time-limit SECONDS] [-- ARGS]`. The core starts offscreen without windows,
// opens IN, runs the script with ARGS as `args`, prints the result as JSON and saves to OUT,
// atomically and only when the script succeeded. A failure prints "error N: text" on
// standard error and ends with a non-zero code. Scripts that would run other scripts (a
// vantatavlo:/run URL) are refused unless --trust stands for the user's agreement.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

struct VANTATAVLOAPP_EXPORT ScriptRunOptions
{
    QString scriptPath;
    QString documentPath;
    QString savePath;
    bool trust = false;
    double timeLimitSeconds = 30;
    QStringList arguments;
};

namespace ScriptRunner {
enum ExitCode { Succeeded = 0, ScriptFailed = 1, UsageError = 2, SaveFailed = 3 };
/// Runs with the application object made, then ends the process with the exit code as soon as
/// what the run wrote is on disk (the settings and queued files included) and what it printed
/// is out, without taking down its document, script engine and application first.
[[noreturn]] VANTATAVLOAPP_EXPORT void run(const ScriptRunOptions &options);
}
