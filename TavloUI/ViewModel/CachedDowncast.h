#pragma once
// A dynamic_cast for the inspectors' refreshes, which cast every inspected graphic to the class a
// value reads, many times over: the answer depends only on the object's own class, so it is
// worked out once per class (and thread) and then read from a short list.
//
// Sound for class trees without virtual or repeated bases (the graphics' tree): there the
// distance from a `Source` to its `Target` is the same for every object of one class.

#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <vector>

template<typename Target, typename Source>
Target *cachedDowncast(Source *source)
{
    static_assert(std::is_polymorphic_v<std::remove_const_t<Source>>);
    if (!source)
        return nullptr;
    using Byte = std::conditional_t<std::is_const_v<Source>, const char, char>;
    struct Known
    {
        const std::type_info *type;
        std::ptrdiff_t offset;
        bool casts;
    };
    thread_local std::vector<Known> known;
    const std::type_info *type = &typeid(*source);
    for (const Known &entry : known)
        if (entry.type == type)
            return entry.casts ? reinterpret_cast<Target *>(reinterpret_cast<Byte *>(source) + entry.offset) : nullptr;
    Target *cast = dynamic_cast<Target *>(source);
    const std::ptrdiff_t offset = cast ? reinterpret_cast<const char *>(cast) - reinterpret_cast<const char *>(source) : 0;
    known.push_back({type, offset, cast != nullptr});
    return cast;
}
