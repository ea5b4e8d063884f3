/*
 * Keeps one program-wide set of line functions; installing replaces the whole set, so members left
 * unset become empty.
 */
#include "LayoutManagerLineAccess.h"

namespace {
LayoutManagerLineAccess &installed()
{
    static LayoutManagerLineAccess access;
    return access;
}
} // namespace

const LayoutManagerLineAccess &LayoutManagerLineAccess::current()
{
    return installed();
}

void LayoutManagerLineAccess::install(LayoutManagerLineAccess access)
{
    installed() = std::move(access);
}
