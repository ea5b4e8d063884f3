// fuzz-links: DiagramFormat
// Feeds arbitrary bytes to the Diagram2 readers: as a colour-list archive, as an archived
// bitmap, and as a drawing text scanned into a fresh canvas. Each must give a result or an
// Error (the scan: a DiagramParseError), never read or write out of bounds.

#include "GuiFuzzing.h"

#include <DiagramReader/Format/DiagramColorList.h>
#include <DiagramReader/Format/VTDiagramFilter.h>
#include <DiagramReader/Format/VTImageUnarchiver.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QByteArray>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startGuiFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));

    DiagramColorList colors;
    Error error;
    if (!DiagramColorList::read(input, &colors, &error) && error.isNull())
        __builtin_trap(); // a refusal always says why
    for (qsizetype i = 0; i < colors.count(); ++i)
        (void)colors.colorAtIndex(i);

    const QImage image = VTImageUnarchiver().attemptToReadImage(input);
    if (!image.isNull() && (image.width() > VTImageUnarchiver::MaximumSide || image.height() > VTImageUnarchiver::MaximumSide))
        __builtin_trap();

    GraphDocument document;
    if (document.portfolio()->models().empty())
        VFWithoutUndo(document.portfolio()->undoManager(), [&] { document.portfolio()->addModel(); });
    VTModel *canvas = document.portfolio()->models().front().get();
    VTDiagramFilter filter;
    filter.setModel(canvas);
    filter.beginReading(fuzzScratchFolder(), QString::fromUtf8(input), colors);
    VFWithoutUndo(canvas->undoManager(), [&] {
        try {
            filter.scanDiagramText();
        } catch (const DiagramParseError &) {
            // a refused drawing: the import reports it
        }
    });
    (void)canvas->allGraphics();
    return 0;
}
