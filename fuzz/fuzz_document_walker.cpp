// fuzz-links: TavloDocumentWalker
// Feeds arbitrary bytes to the light document reader as a flat document (any property-list
// form, maybe compressed), then walks what it read: every input must end in an Error or a
// walk that reports only strings for text, never a crash, hang or huge allocation.

#include <DocumentWalker/DocumentWalker.h>
#include <DocumentWalker/RTFPlainText.h>
#include <DocumentWalker/TavloDocumentReader.h>

#include <Vanta/Error.h>

#include <QtCore/QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    // The same bytes as an RTF string, as a graphic's text would hold them.
    RTFPlainText::extract(QString::fromUtf8(input));

    Error error;
    int compression = -1;
    const std::optional<PlistDictionary> document = readTavloPlistFromData(input, &compression, &error);
    if (!document) {
        if (error.isNull())
            abort();
        return 0;
    }
    if (compression < 0 || compression > 2)
        abort();
    DocumentCounts counts;
    walkDocumentPlist(*document, counts, [](qint32 kind, const std::optional<QString> &key, const Plist &value) {
        // Text reports carry plain strings; only document user info passes values as stored.
        if (kind != DocumentInfo && !value.isNull() && !value.isString())
            abort();
        if (kind == DocumentInfo && !key)
            abort();
    });
    return 0;
}
