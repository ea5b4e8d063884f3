#pragma once
// Hand-overs between threads that go through Qt's queues and thread pool. Qt's own locks are
// invisible to a thread-sanitized build (Qt itself is not instrumented), so each hand-over is
// declared to the sanitizer: what one thread wrote before VFHandOver() of an object is seen by
// the thread that calls VFTakeOver() of it. Other builds compile nothing.

#if defined(__SANITIZE_THREAD__)
#define VF_THREADS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VF_THREADS_SANITIZED 1
#endif
#endif

#ifdef VF_THREADS_SANITIZED
#include <sanitizer/tsan_interface.h>
#endif

inline void VFHandOver(const void *object)
{
#ifdef VF_THREADS_SANITIZED
    __tsan_release(const_cast<void *>(object));
#else
    (void)object;
#endif
}

inline void VFTakeOver(const void *object)
{
#ifdef VF_THREADS_SANITIZED
    __tsan_acquire(const_cast<void *>(object));
#else
    (void)object;
#endif
}
