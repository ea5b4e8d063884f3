#pragma once
// The PDF of several canvases of a document: one page per canvas, each the canvas's whole
// area at the scale, with the links and notes of its graphics and the document information.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Model/VTModel.h>

#include <QtCore/QByteArray>

#include <optional>
#include <vector>

class Error;
class VTAbstractDocument;

namespace DocumentPDF {

/// One page per canvas of `canvases`, in order; none (logged, and in `error`) when a page
/// cannot be drawn or the PDF cannot be finished.
VANTATAVLOAPP_EXPORT std::optional<QByteArray>
pdfRepresentationOfDocument(VTAbstractDocument &document, const std::vector<VTModelPtr> &canvases,
                            bool ignorePrintableSetting, bool includeBackground, bool downscaleImages,
                            bool oldGradients, float scale, bool includeNotes, Error *error = nullptr);

} // namespace DocumentPDF
