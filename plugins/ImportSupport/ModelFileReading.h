#pragma once
// Reading the files inside a model folder (a folder the user opened, whose contents name
// further files): a name must be a plain file name, the file must be a regular file inside
// the folder once links are resolved, and it must not exceed a size limit, all checked before
// anything is read.

#include <QtCore/QByteArray>
#include <QtCore/QString>

class Error;

namespace ModelFileReading {

/// The most bytes one file of a model may hold.
inline constexpr qint64 MaximumFileBytes = 16 * 1024 * 1024;

/// Whether `name` can name a file directly inside a folder: not empty, no path separator,
/// not "." or "..", no NUL.
bool isPlainFileName(const QString &name);

/// The bytes of `folder`/`fileName`. On failure answers false with `error` set to a
/// "could not read" error of `domain`/`code`, with `description` and a reason telling why.
bool readFileInFolder(const QString &folder, const QString &fileName, QByteArray *bytes, const QString &domain,
                      int code, const QString &description, Error *error);

} // namespace ModelFileReading
