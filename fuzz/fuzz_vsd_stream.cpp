// fuzz-links: VisioFormats
// Feeds arbitrary bytes to the binary-drawing converter as a "VisioDocument" stream:
// pointers, compression and chunks must end in a document or an Error.
#include <Formats/VSDConverter.h>

#include <Vanta/Error.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray data(reinterpret_cast<const char *>(bytes), qsizetype(size));
    VSDConverter converter;
    Error error;
    (void)converter.convert(data, {}, &error);
    return 0;
}
