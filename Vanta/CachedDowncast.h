#pragma once
// A dynamic_cast for the inspectors' refreshes, which cast every inspected graphic to the class a
// value reads, many times over: the answer depends only on the object's own class, so it is
// worked out once per class and then read from a short list that every thread shares.
//
// Sound for class trees without virtual or repeated bases (the graphics' tree): there the
// distance from a `Source` to its `Target` is the same for every object of one class.

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <type_traits>
#include <typeinfo>

template<typename Target, typename Source>
Target *cachedDowncast(Source *source)
{
    static_assert(std::is_polymorphic_v<std::remove_const_t<Source>>);
    if (!source)
        return nullptr;
    using Byte = std::conditional_t<std::is_const_v<Source>, const char, char>;
    struct Known
    {
        std::atomic<const std::type_info *> type {nullptr};
        std::ptrdiff_t offset = 0;
        bool casts = false;
    };
    // The classes met so far; an entry is complete before the count that shows it is raised,
    // so a reader needs no lock. A class met after the list is full is cast each time.
    constexpr int capacity = 24;
    static Known known[capacity];
    static std::atomic<int> count {0};
    static std::mutex adding;
    const std::type_info *type = &typeid(*source);
    const int listed = count.load(std::memory_order_acquire);
    for (int i = 0; i < listed; ++i)
        if (known[i].type.load(std::memory_order_relaxed) == type)
            return known[i].casts ? reinterpret_cast<Target *>(reinterpret_cast<Byte *>(source) + known[i].offset) : nullptr;
    Target *cast = dynamic_cast<Target *>(source);
    const std::lock_guard lock(adding);
    // Another thread may have listed the class meanwhile: a second entry answers alike.
    const int at = count.load(std::memory_order_relaxed);
    if (at < capacity) {
        known[at].offset = cast ? reinterpret_cast<const char *>(cast) - reinterpret_cast<const char *>(source) : 0;
        known[at].casts = cast != nullptr;
        known[at].type.store(type, std::memory_order_relaxed);
        count.store(at + 1, std::memory_order_release);
    }
    return cast;
}

/// std::dynamic_pointer_cast through cachedDowncast: `source` as a `Target`, sharing its
/// ownership, or null.
template<typename Target, typename Source>
std::shared_ptr<Target> cachedPointerCast(const std::shared_ptr<Source> &source)
{
    Target *cast = cachedDowncast<Target>(source.get());
    return cast ? std::shared_ptr<Target>(source, cast) : nullptr;
}
