/*
 * Works out a file's type from its path and hands both to GraphDocument, which does the reading;
 * an empty type ends it early.
 */
#include "DocumentReading.h"

#include <TavloShapes/Document/GraphDocument.h>

#include <Vanta/Error.h>
#include <Vanta/VFTypeRegistry.h>

namespace DocumentReading {

std::unique_ptr<GraphDocument> readDocument(const QString &path, Error *error)
{
    const QString type = VFUTIForFileURLPreferringNative(path, error);
    if (type.isEmpty())
        return nullptr;
    return GraphDocument::documentWithContentsOfURL(path, type, error);
}

} // namespace DocumentReading
