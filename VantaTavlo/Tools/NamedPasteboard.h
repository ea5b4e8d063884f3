#pragma once
// Private pasteboards of the process, found by name: the rubber stamp and the style brush keep
// what they picked up on one each, shared by every window until it is replaced or cleared.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

class QMimeData;

namespace NamedPasteboard {

/// The pasteboard of that name; made empty on first use, it lives as long as the process.
VANTATAVLOAPP_EXPORT QMimeData &pasteboardWithName(const QString &name);
/// Makes `type` the pasteboard's only type, with `data` (whatever it held goes).
VANTATAVLOAPP_EXPORT void declareOnly(QMimeData &pasteboard, const QString &type, const QByteArray &data);

} // namespace NamedPasteboard
