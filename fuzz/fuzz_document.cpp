// fuzz-links: TavloShapes
// Feeds arbitrary bytes to the document reader (decompression, property-list parsing and
// the model coding), then writes what loaded: any input must end in a document or an
// Error, never a crash, hang or huge allocation.
#include <TavloShapes/Document/GraphDocument.h>

#include <Vanta/Error.h>
#include <Vanta/VFCompression.h>

#include <QtCore/QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    static const bool limited = [] {
        VFSetDecompressionLimit(16 * 1024 * 1024);
        return true;
    }();
    (void)limited;

    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), qsizetype(size));
    GraphDocument document;
    Error error;
    if (document.readFromData(data, {}, &error)) {
        (void)document.dataOfType({}, &error);
        while (document.popNextDialog()) {
        }
    }
    return 0;
}
