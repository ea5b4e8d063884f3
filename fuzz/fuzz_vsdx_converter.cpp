// fuzz-links: VisioFormats
// Feeds arbitrary bytes to the zipped-drawing converter: any input must end in a document
// or an Error within the package limits.
#include <Formats/VSDXConverter.h>

#include <Vanta/Error.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray data(reinterpret_cast<const char *>(bytes), qsizetype(size));
    VSDXConverter converter;
    Error error;
    (void)converter.convertData(data, &error);
    return 0;
}
