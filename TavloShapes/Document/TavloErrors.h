#pragma once
// The error domain of documents and their files, and its codes.

#include <QtCore/QString>

namespace TavloErrors {

inline const QString Domain = QStringLiteral("TavloErrorDomain"); // `TavloErrorDomain`

enum Code {
    /// The type cannot be written to the target, or export data could not be made.
    WrongTypeOrExportFailed = 1,
    /// A file could not be read or converted.
    ReadOrConvertFailed = 2,
    /// A file was read but its content is not a document.
    ParseFailed = 4,
    /// Writing the document failed; the previous file is unchanged.
    WriteFailed = 5,
};

} // namespace TavloErrors
