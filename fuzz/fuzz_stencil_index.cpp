// fuzz-links: TavloStencilIndex TavloDocumentWalker
// Feeds arbitrary bytes to the stencil index as a stencil file's content: the reader either
// fails with an error or gives a dictionary, which an index in memory must take (storing what
// has searchable text, skipping values of the wrong type) and then answer searches over.

#include <VantaTavlo/Stencils/Index/StencilIndex.h>

#include <DocumentWalker/TavloDocumentReader.h>

#include <Vanta/Error.h>

#include <QtCore/QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    Error error;
    const std::optional<PlistDictionary> document = readTavloPlistFromData(input, nullptr, &error);
    if (!document) {
        if (error.isNull())
            abort();
        return 0;
    }
    static StencilIndex index;
    if (!index.isOpen())
        abort();
    index.removeAllCanvases();
    index.indexDocument(*document, 0);
    for (const StencilIndex::GraphicRow &row : index.stencilGraphicsMatching(QStringLiteral("a")))
        if (!StencilIndex::decodePropertyList(row.propertyList))
            abort();
    return 0;
}
