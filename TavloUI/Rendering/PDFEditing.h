#pragma once
// PDF edited in memory through qpdf: the page boxes, annotations, document information and
// outline the PDF writers add to what the painter drew. Qpdf and the libraries it brings are
// loaded the first time a PDF is edited, from a module installed beside this library.

#include <TavloUI/PDFEditing/PDFEditingModule.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>

namespace PDFEditing {

/// An editor of `pdf` (see PDFEditingModule::Editor), named `description` in what the PDF
/// library says and, when `quiet`, keeping its warnings to itself; none, with what a person is
/// told in `missing`, when the module cannot be loaded. Throws what the PDF library throws
/// for a PDF it cannot read.
std::unique_ptr<PDFEditingModule::Editor> open(const QByteArray &pdf, const char *description, bool quiet, QString *missing);

} // namespace PDFEditing
