#pragma once
// Hand-overs between the main thread and the export thread that go through Qt's queues,
// declared to a thread-sanitized build (see VFThreadHandOver.h): what one thread wrote before
// handOver() of an object is seen by the thread that calls takeOver() of it.

#include <Vanta/VFThreadHandOver.h>

namespace ExportThreads {

inline void handOver(const void *object)
{
    VFHandOver(object);
}

inline void takeOver(const void *object)
{
    VFTakeOver(object);
}

} // namespace ExportThreads
