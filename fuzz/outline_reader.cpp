// fuzz-links: OutlineFormat
// Feeds arbitrary bytes to the outliner XML reader (plain or compressed) and builds what it
// reads into a canvas with the default shapes, once without a mapping and once mapping the
// shapes' text to the first column. Any input must end in a diagram or an Error, never a
// crash, hang or unbounded allocation.

#include "GuiFuzzing.h"

#include <OutlineReader/Format/TPOutlinerImport.h>
#include <OutlineReader/Format/VTOutlinerXMLConverter.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/VFCompression.h>

#include <QtCore/QByteArray>
#include <QtGui/QGuiApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startGuiFuzzing(argc, argv);
    VFSetDecompressionLimit(16 * 1024 * 1024);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    VTOutlinerXMLConverter converter;
    Error error;
    const std::optional<PlistDictionary> outline = converter.loadXMLRepresentation(input, &error);
    if (!outline)
        return 0;
    for (const bool mapped : {false, true}) {
        GraphDocument document;
        VTModel *canvas = document.portfolio()->addModel();
        TPOutlinerImport builder;
        builder.setModel(canvas);
        if (mapped)
            builder.mappingDictionary.insert(QString(), QStringLiteral("0"));
        builder.loadOutlineDictionary(*outline);
    }
    return 0;
}
