// fuzz-links: VisioXML VisioFormats TavloShapes Qt6::Gui
// Feeds arbitrary bytes to the metafile pictures of Visio drawings: the first byte picks the
// kind ('E' an enhanced metafile, anything else a Windows metafile), the rest is the file.
// The outside converters and the SVG drawing must end in a picture or in nothing.
#include "GuiFuzzing.h"

#include <XML/MetafilePicture.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startGuiFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    if (size == 0)
        return 0;
    const MetafilePicture::Kind kind = bytes[0] == 'E' ? MetafilePicture::Kind::Enhanced : MetafilePicture::Kind::Windows;
    const QByteArray data(reinterpret_cast<const char *>(bytes + 1), qsizetype(size - 1));
    (void)MetafilePicture::png(data, kind);
    return 0;
}
