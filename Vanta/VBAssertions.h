#pragma once
// Assertions that log where they failed, backtrace notes for calls that must not happen,
// and the stop for abstract methods left unimplemented. Everything is logged under the
// category "vanta.assertions".
//
//     VB_ASSERT(index < count);                 // logs; aborts too when the caller is a debug build
//     VB_SAFE_ASSERT_RECOVER(graphic) {         // logs and runs the block instead of failing later
//         return false;
//     }
//     NOTREACHED("unknown shape kind");         // logs "NOTREACHED", file, line and stack; goes on
//     VB_ABSTRACT_METHOD();                     // logs and stops the program

#include <Vanta/VantaExport.h>

#include <QtCore/QLoggingCategory>
#include <QtCore/QStringList>

VANTA_EXPORT const QLoggingCategory &lcVantaAssertions();

/// What a failed assertion does after logging.
enum class VBAssertionAction { Log, Abort };

/// Logs a failed assertion of `expression` at file:line in `function`; aborts for Abort.
VANTA_EXPORT void VBAssertionFailed(const char *expression, const char *file, int line, const char *function,
                                    VBAssertionAction action);

/// Logs "NOTREACHED" with `message`, the place and the current stack, then returns.
VANTA_EXPORT void VBRecordBacktrace(const char *message, const char *file = nullptr, int line = 0,
                                    const char *function = nullptr);

/// Logs that the abstract method `function` has no implementation and stops the program.
[[noreturn]] VANTA_EXPORT void VBAbstractMethodCalled(const char *function, const char *file, int line);

/// The current call stack, one frame a line, leaving out the innermost `skip` frames.
VANTA_EXPORT QStringList VBCurrentBacktrace(int skip = 0);

#ifdef NDEBUG
#define VB_ASSERTION_ACTION VBAssertionAction::Log
#else
#define VB_ASSERTION_ACTION VBAssertionAction::Abort
#endif

#define VB_ASSERT(condition)                                                                               \
    do {                                                                                                   \
        if (Q_UNLIKELY(!(condition)))                                                                      \
            VBAssertionFailed(#condition, __FILE__, __LINE__, Q_FUNC_INFO, VB_ASSERTION_ACTION);           \
    } while (false)

/// Never aborts: when `condition` is false it logs and runs the block that follows.
#define VB_SAFE_ASSERT_RECOVER(condition)                                                                  \
    if (Q_LIKELY(condition)) {                                                                             \
    } else if (VBAssertionFailed(#condition, __FILE__, __LINE__, Q_FUNC_INFO, VBAssertionAction::Log), true)

#define NOTREACHED(message) VBRecordBacktrace((message), __FILE__, __LINE__, Q_FUNC_INFO)

#define VB_ABSTRACT_METHOD() VBAbstractMethodCalled(Q_FUNC_INFO, __FILE__, __LINE__)
