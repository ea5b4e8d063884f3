/*
 * Opens an editor on a PDF in memory, through a table of functions looked up in a module that is
 * loaded at run time.
 */
#include "PDFEditing.h"

#include "RuntimeModule.h"

#include <Vanta/VFRuntimeModule.h>

#include <QtCore/QLoggingCategory>

Q_LOGGING_CATEGORY(lcPDFEditing, "vanta.pdfediting", QtWarningMsg)

namespace PDFEditing {

std::unique_ptr<PDFEditingModule::Editor> open(const QByteArray &pdf, const char *description, bool quiet, QString *missing)
{
    // The static keeps the first answer, a failed one too: after a null, later calls fill
    // `missing` without another try.
    static const auto *const functions = static_cast<const PDFEditingModule::Functions *>(
        VFRuntimeModule::table(PDFEditingModule::FileName, PDFEditingModule::EntryName, PDFEditingModule::Version,
                             lcPDFEditing(), "PDF files cannot be finished"));
    if (!functions) {
        *missing = RuntimeModule::pdfSupportMissing(PDFEditingModule::FileName);
        return nullptr;
    }
    return functions->open(pdf, description, quiet);
}

} // namespace PDFEditing
