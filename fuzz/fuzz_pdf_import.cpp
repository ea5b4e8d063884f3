// fuzz-links: PdfFormat
// Feeds arbitrary bytes to the PDF import: the document is opened through poppler and its
// first pages are scanned into a fresh canvas through the filter's callbacks. Opening must
// answer a document or a reason; scanning must stay within the page's graphic limit.

#include "GuiFuzzing.h"

#include <PdfReader/Format/PdfPageParser.h>
#include <PdfReader/Format/VTPDFFilter.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QByteArray>
#include <QtGui/QGuiApplication>

#include <algorithm>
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
    PdfDocument::OpenFailure failure = PdfDocument::OpenFailure::None;
    const std::unique_ptr<PdfDocument> document = PdfDocument::open(input, &failure);
    if (!document) {
        if (failure == PdfDocument::OpenFailure::None)
            __builtin_trap(); // a refusal always says why
        return 0;
    }
    GraphDocument target;
    VFWithoutUndo(target.portfolio()->undoManager(), [&] {
        if (target.portfolio()->models().empty())
            target.portfolio()->addModel();
    });
    VTModel *canvas = target.portfolio()->models().front().get();
    VTPDFFilter filter;
    filter.setModel(canvas);
    VFWithoutUndo(canvas->undoManager(), [&] {
        for (int page = 1; page <= std::min(document->pageCount(), 3); ++page)
            document->scanPage(page, filter);
    });
    if (canvas->graphicCount() > 3 * VTPDFFilter::MaximumGraphicsPerPage)
        __builtin_trap();
    return 0;
}
