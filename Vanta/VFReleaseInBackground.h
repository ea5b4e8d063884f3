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
// hands its pages back afterwards. Threads started later take up the heaps of threads that are
// gone, though: in a process about to end, they reuse those pages rather than fault new ones in.

#include <Vanta/VFThreadHandOver.h>

#include <QtCore/QThreadPool>
#include <QtCore/QtGlobal>

#include <cstdlib>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <Vanta/VantaExport.h>

enum class VFFreedMemory { Kept, ReturnToSystem };

/// Whether the process ends once its run is done (a script run headless, which opens, exports
/// and quits): memory freed with ReturnToSystem is then kept, as the process's end hands it
/// all back at once, and handing it back meanwhile only makes what the run allocates next
/// fault its pages in anew. Off until said.
VANTA_EXPORT void VFSetProcessEndsWithItsRun(bool ends);
VANTA_EXPORT bool VFProcessEndsWithItsRun();

/// Answers what to wait on for the value to be gone (and its memory handed back, with
/// ReturnToSystem, unless the process ends with its run): a caller about to fill memory anew
/// may wait rather than hold both at once.
template<typename T>
std::shared_future<void> VFReleaseInBackground(T &&value, VFFreedMemory freed = VFFreedMemory::Kept)
{
    struct Release
    {
        std::shared_ptr<std::decay_t<T>> held;
        std::shared_ptr<std::promise<void>> released;
        VFFreedMemory freed;
        void operator()()
        {
            VFTakeOver(this);
            held.reset();
#ifdef __GLIBC__
            if (freed == VFFreedMemory::ReturnToSystem && !VFProcessEndsWithItsRun())
                malloc_trim(0);
#endif
            released->set_value();
        }
    };
    auto released = std::make_shared<std::promise<void>>();
    std::shared_future<void> done = released->get_future().share();
    std::function<void()> release
        = Release {std::make_shared<std::decay_t<T>>(std::forward<T>(value)), std::move(released), freed};
    // The task goes through the thread pool's queue: declared, so that a sanitized build sees
    // the worker take over what this thread made. It stays where the function keeps it.
    VFHandOver(release.target<Release>());
    QThreadPool::globalInstance()->start(std::move(release));
    return done;
}

/// The pages room in a thread's heap asks for (see VFThreadHeapRoom).
enum class VFHeapPages {
    /// Large pages, where the system gives them on request: work that fills the room would
    /// otherwise fault every 4 KB in, and the process take as long to end.
    Large,
    /// No request: ordinary pages (unless the heap was asked for large ones before), each
    /// cleared when first touched. Making the room in large pages touches every large
    /// page of it, which the system clears whole there and then: work that waits for its room
    /// before it starts, and fills it only as it goes on (a reader's first run of text), would
    /// wait for all of it to be cleared. Ordinary pages are cleared as the work reaches them.
    Ordinary,
};

/// Room for about `bytes` in the heap of the calling thread (not the first thread), made at
/// once and kept while this lives. Such a heap grows a page at a time, each step a system call
/// that holds up every thread's address space; taken in blocks just under the size that gets
/// memory of its own, the room comes in large steps. The blocks are freed at once, the pages
/// going with them, but for the last one of each 64 MiB stretch the heap is made of: those keep
/// the stretches (which would otherwise be handed back) until this goes. Room of a few megabytes
/// or more asks for the stretches in `pages`.
class VFThreadHeapRoom
{
public:
    explicit VFThreadHeapRoom(size_t bytes, VFHeapPages pages = VFHeapPages::Large)
    {
#ifdef __GLIBC__
        constexpr size_t block = 96 * 1024;
        constexpr int stretchBits = 26; // a thread's heap is made of stretches of 64 MiB, aligned so
        constexpr size_t largePage = size_t(2) << 20;
        std::vector<void *> blocks;
        blocks.reserve(bytes / block + 1);
        // Each stretch is advised before its room is touched. The first thread's heap (below the
        // program's break) is not made of stretches and is left alone.
        quintptr advised = 0;
        const auto advise = [&](const void *p) {
            const quintptr stretch = quintptr(p) >> stretchBits;
            if (pages != VFHeapPages::Large || bytes < largePage || stretch == advised || quintptr(p) < quintptr(sbrk(0)))
                return;
            advised = stretch;
            madvise(reinterpret_cast<void *>(stretch << stretchBits), size_t(1) << stretchBits, MADV_HUGEPAGE);
        };
        if (void *probe = std::malloc(64)) {
            advise(probe);
            std::free(probe);
        }
        for (size_t made = 0; made < bytes; made += block)
            if (void *p = std::malloc(block)) {
                advise(p);
                blocks.push_back(p);
            }
        // In order: each freed block joins the one before, and the heap is trimmed once at the end.
        for (size_t i = 0; i < blocks.size(); ++i) {
            const bool endsStretch = i + 1 < blocks.size()
                                     && (quintptr(blocks[i]) >> stretchBits) != (quintptr(blocks[i + 1]) >> stretchBits);
            if (endsStretch)
                m_kept.push_back(blocks[i]);
            else
                std::free(blocks[i]);
        }
#else
        (void)bytes;
        (void)pages;
#endif
    }
    ~VFThreadHeapRoom()
    {
        for (void *p : m_kept)
            std::free(p);
    }
    VFThreadHeapRoom(const VFThreadHeapRoom &) = delete;
    VFThreadHeapRoom &operator=(const VFThreadHeapRoom &) = delete;

private:
    std::vector<void *> m_kept;
};

/// Answers what `work` makes, made on a thread of its own (the caller waits), so that its
/// blocks come from that thread's heap, with room made for about `expectedBytes` at once (see
/// VFThreadHeapRoom); an exception it throws reaches the caller.
template<typename Work>
auto VFBuildOnOwnHeap(Work &&work, size_t expectedBytes = 0) -> decltype(work())
{
    std::optional<decltype(work())> result;
    std::exception_ptr failure;
    std::thread([&] {
        const VFThreadHeapRoom room(expectedBytes);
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
