#include "VBAssertions.h"

#include <cstdlib>

#include <execinfo.h>

Q_LOGGING_CATEGORY(lcVantaAssertions, "vanta.assertions", QtWarningMsg)

namespace {

constexpr int MaxFrames = 64;

QString place(const char *file, int line, const char *function)
{
    QString text = QString::fromUtf8(file ? file : "?") + QLatin1Char(':') + QString::number(line);
    if (function)
        text += QStringLiteral(" in ") + QString::fromUtf8(function);
    return text;
}

} // namespace

QStringList VBCurrentBacktrace(int skip)
{
    void *frames[MaxFrames];
    const int count = ::backtrace(frames, MaxFrames);
    QStringList lines;
    char **symbols = ::backtrace_symbols(frames, count);
    // Frame 0 is this function itself.
    for (int i = 1 + qMax(skip, 0); i < count; ++i)
        lines << (symbols ? QString::fromLocal8Bit(symbols[i])
                          : QStringLiteral("0x") + QString::number(quintptr(frames[i]), 16));
    std::free(symbols);
    return lines;
}

void VBAssertionFailed(const char *expression, const char *file, int line, const char *function,
                       VBAssertionAction action)
{
    qCCritical(lcVantaAssertions).noquote() << "Assertion failed:" << expression << "at" << place(file, line, function);
    if (action == VBAssertionAction::Abort)
        std::abort();
}

void VBRecordBacktrace(const char *message, const char *file, int line, const char *function)
{
    const QStringList stack = VBCurrentBacktrace(1);
    qCWarning(lcVantaAssertions).noquote() << "NOTREACHED:" << (message ? message : "") << "at"
                                           << place(file, line, function) << "\n  "
                                           << stack.join(QStringLiteral("\n  "));
}

void VBAbstractMethodCalled(const char *function, const char *file, int line)
{
    qCCritical(lcVantaAssertions).noquote() << "Missing implementation of an abstract method at"
                                            << place(file, line, function) << "\n  "
                                            << VBCurrentBacktrace(1).join(QStringLiteral("\n  "));
    std::abort();
}
