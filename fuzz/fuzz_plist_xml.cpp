/*
 * Runs the shared property-list fuzz check with the input as XML.
 */
#include "PlistFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzzPlistReader(data, size, PlistIO::Format::XML);
}
