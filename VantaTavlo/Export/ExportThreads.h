#pragma once
// Hand-overs between the main thread and the export thread that go through Qt's queues.
// Qt's own locks are invisible to a thread-sanitized build (Qt itself is not instrumented),
// so each hand-over is declared to the sanitizer: what one thread wrote before handOver() of
// an object is seen by the thread that calls takeOver() of it. Other builds compile nothing.

#if defined(__SANITIZE_THREAD__)
#define VT_EXPORT_THREADS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VT_EXPORT_THREADS_SANITIZED 1
#endif
#endif

#ifdef VT_EXPORT_THREADS_SANITIZED
#include <sanitizer/tsan_interface.h>
#endif

namespace ExportThreads {

inline void handOver(const void *object)
{
#ifdef VT_EXPORT_THREADS_SANITIZED
    __tsan_release(const_cast<void *>(object));
#else
    (void)object;
#endif
}

inline void takeOver(const void *object)
{
#ifdef VT_EXPORT_THREADS_SANITIZED
    __tsan_acquire(const_cast<void *>(object));
#else
    (void)object;
#endif
}

} // namespace ExportThreads
