// fuzz-links: VisioFormats
// Feeds arbitrary bytes to the compound-file reader: opens them, reads every stream, the
// summary property sets and, when there is one, converts the drawing stream. Any input
// must end in data or an Error, never a crash, hang or huge allocation.
#include <Formats/PropertySet.h>
#include <Formats/SSLRoot.h>
#include <Formats/VSDConverter.h>

#include <Vanta/Error.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray data(reinterpret_cast<const char *>(bytes), qsizetype(size));
    Error error;
    const std::unique_ptr<SSLRoot> root = SSLRoot::fromData(data, &error);
    if (!root)
        return 0;
    for (quint32 entry = 0; entry < root->entries().size(); ++entry) {
        (void)root->children(entry);
        QByteArray content;
        (void)root->readStreamData(entry, &content, &error);
    }
    (void)extractSummaryProperties(*root);
    if (const std::unique_ptr<SSLStream> stream = root->openStream(0, QStringLiteral("VisioDocument"), &error)) {
        VSDConverter converter;
        (void)converter.convert(stream->data(), {}, &error);
    }
    return 0;
}
