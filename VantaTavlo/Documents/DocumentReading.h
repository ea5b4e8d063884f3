#pragma once
// Reading a document file on its own, outside the document controller: for stencils shown from
// their files and for canvases taken from style files.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>

#include <memory>

class Error;
class GraphDocument;

namespace DocumentReading {

/// The document at `path`, read as the type its name says (the native type preferred), or
/// null with `error` set when the type is unknown or the file cannot be read.
VANTATAVLOAPP_EXPORT std::unique_ptr<GraphDocument> readDocument(const QString &path, Error *error);

} // namespace DocumentReading
