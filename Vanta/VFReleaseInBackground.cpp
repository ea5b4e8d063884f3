/*
 * Keeps one process-wide flag, atomic because VFReleaseInBackground's workers read it; relaxed
 * order suffices, as it publishes no other data.
 */
#include "VFReleaseInBackground.h"

#include <atomic>

namespace {

std::atomic<bool> &endsWithItsRun()
{
    static std::atomic<bool> ends {false};
    return ends;
}

} // namespace

void VFSetProcessEndsWithItsRun(bool ends)
{
    endsWithItsRun().store(ends, std::memory_order_relaxed);
}

bool VFProcessEndsWithItsRun()
{
    return endsWithItsRun().load(std::memory_order_relaxed);
}
