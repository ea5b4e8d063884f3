#pragma once
// Outliner documents as bytes: the outline inside a zipped package.

#include <Vanta/Error.h>

#include <QtCore/QByteArray>

namespace OutlineArchive {

bool looksZipped(const QByteArray &bytes);
/// The outline inside a zip archive: its "contents.xml" (at the top or in one folder), or
/// its only file. Sizes in the archive are not trusted; reading stops at `limit` bytes.
bool unzipOutline(const QByteArray &archiveBytes, qint64 limit, QByteArray *out, Error *error);

} // namespace OutlineArchive
