#pragma once
// Hands a large value that is no longer needed (a document's property-list tree once it is
// encoded, say) to a worker thread to destroy, so the caller need not wait for millions of
// small frees. The value must share nothing that another thread changes without atomics
// (implicitly shared Qt values and plain containers of them qualify).
//
// A value freed on another thread than the one that made it takes the maker's allocator lock
// for every block, which slows whatever the maker allocates meanwhile (a save started right
// after a large document opened). A value built by VFBuildOnOwnHeap has its blocks in a heap
// of its own: nobody else allocates from it, so freeing it holds nobody up, and ReturnToSystem
// hands its pages back afterwards (nothing else would reuse them).

#include <QtCore/QThreadPool>

#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

enum class VFFreedMemory { Kept, ReturnToSystem };

template<typename T>
void VFReleaseInBackground(T &&value, VFFreedMemory freed = VFFreedMemory::Kept)
{
    auto held = std::make_shared<std::decay_t<T>>(std::forward<T>(value));
    QThreadPool::globalInstance()->start([held = std::move(held), freed]() mutable {
        held.reset();
#ifdef __GLIBC__
        if (freed == VFFreedMemory::ReturnToSystem)
            malloc_trim(0);
#endif
    });
}

/// Answers what `work` makes, made on a thread of its own (the caller waits), so that its
/// blocks come from that thread's heap; an exception it throws reaches the caller.
template<typename Work>
auto VFBuildOnOwnHeap(Work &&work) -> decltype(work())
{
    std::optional<decltype(work())> result;
    std::exception_ptr failure;
    std::thread([&] {
        try {
            result.emplace(work());
        } catch (...) {
            failure = std::current_exception();
        }
    }).join();
    if (failure)
        std::rethrow_exception(failure);
    return std::move(*result);
}
