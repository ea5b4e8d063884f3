#pragma once
// A test that drives the real application as a person does runs it in a child process, often
// under xvfb-run: this is the child's side, the start-up of a launch with no files.

#include <VantaTavlo/Shell/StartupSequence.h>

#include <QtCore/QString>

#include <cstdio>
#include <cstdlib>

namespace ApplicationChild {

/// One line of the child's report on its standard output, at once.
inline void say(const QString &line)
{
    std::fprintf(stdout, "%s\n", qPrintable(line));
    std::fflush(stdout);
}

/// Runs the application's real start-up as a new instance with no files, prints "exit N" with
/// its exit code when it returns, and ends the process with that code.
[[noreturn]] inline void runApplication()
{
    static char name[] = "vantatavlo";
    static char newInstance[] = "--new-instance";
    char *argv[] = {name, newInstance, nullptr};
    const int code = StartupSequence::run(2, argv);
    say(QStringLiteral("exit %1").arg(code));
    std::_Exit(code);
}

} // namespace ApplicationChild
