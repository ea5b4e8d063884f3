#pragma once
// Copying graphics as a document link: the link names the document file, the canvas of the
// last graphic ("canvas.id") and every graphic by its ID on that canvas ("selection"), and is
// put on the clipboard as text. The clipboard is emptied first, so a failed copy leaves it
// empty rather than holding an older link.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QUrl>

class ConnectedFolderRegistry;
class Error;

namespace VantaLinkCopying {

using QueryItems = QList<QPair<QString, QString>>;

/// "canvas.id" (the last graphic's canvas) and "selection" (each graphic's ID on that canvas,
/// in list order, joined by ","); none for an empty list or a last graphic without a canvas.
VANTATAVLOAPP_EXPORT QueryItems queryItems(const GraphicList &graphics);

/// Empties the clipboard, then puts on it the link to `graphics` of the document saved at
/// `documentPath` (found through `registry`, the default registry when null). Fails with
/// `error` set, leaving the clipboard empty, when the document has no file yet.
VANTATAVLOAPP_EXPORT bool copyGraphicsAsVantaLink(const QString &documentPath, const GraphicList &graphics,
                                                  const ConnectedFolderRegistry *registry, Error *error);

} // namespace VantaLinkCopying
