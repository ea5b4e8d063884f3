// Feeds arbitrary bytes to every decompressor, whole and in pieces, under a small output
// limit: any input must end in data or an Error, never a crash, hang or huge allocation.
#include <Vanta/VFCompression.h>

#include <Vanta/Error.h>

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
    Error error;
    (void)VFDataDecompressIfNeeded(data, &error);
    (void)VFDataCreateUncompressedGzipData(data, &error);
    (void)VFDataCreateUncompressedBzip2Data(data, &error);
    (void)VFDataCreateUncompressedDeflateData(data, &error);

    // The same bytes in pieces whose sizes the input's first byte chooses.
    const qsizetype piece = size > 0 ? qsizetype(bytes[0] % 61) + 1 : 1;
    for (VFCompression kind : {VFCompression::Gzip, VFCompression::Bzip2}) {
        VFStreamDecompressor stream(kind);
        QByteArray output;
        bool ok = true;
        for (qsizetype at = 0; ok && at < data.size(); at += piece)
            ok = stream.write(data.constData() + at, qMin(piece, data.size() - at), &output, &error);
        if (ok)
            (void)stream.finish(&output, &error);
    }
    return 0;
}
