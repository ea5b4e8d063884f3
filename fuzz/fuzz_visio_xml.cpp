// fuzz-links: VisioXML VisioFormats TavloShapes Qt6::Gui
// Feeds arbitrary bytes to the Visio XML reader: any input must end in canvases or an
// Error, within the reader's limits on shapes, nesting and inheritance chains.
#include <XML/TPVisioXMLImporter.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray data(reinterpret_cast<const char *>(bytes), qsizetype(size));
    VTPortfolio portfolio;
    VTModel *canvas = portfolio.addModel();
    TPVisioXMLImporter importer(&portfolio, canvas);
    importer.setReadsStencil(size > 0 && bytes[0] == 'S');
    Error error;
    (void)importer.readData(data, &error);
    return 0;
}
