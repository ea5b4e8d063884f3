#pragma once
// The error domain of opening and making documents, and its codes.

#include <Vanta/Error.h>
#include <Vanta/VFCMSKeySource.h>

#include <QtCore/QString>

namespace DocumentErrors {

inline const QString Domain = QStringLiteral("com.vantaworks.vantatavlo.documents");

enum Code {
    FileReadUnknown = 256,   ///< the item cannot be read (a volume, a device)
    FileReadNoSuchFile = 260,
    FileWriteUnknown = 512,  ///< a file could not be written
    UserCancelled = 3072,    ///< also: the same file is being opened already
    NotAFileURL = 1000,
    NotInstallable = 1001,   ///< a kind of file that nothing installs yet
};

/// Whether `error`, or one it came from, is the person's own refusal: a password prompt they
/// cancelled, a file that is being opened already. Such an error is not shown to them.
inline bool isUserCancellation(const Error &error)
{
    return error.hasUnderlyingError(Domain, UserCancelled)
        || error.hasUnderlyingError(QLatin1String(VantaErrors::Domain), VantaErrors::UserCancelled);
}

} // namespace DocumentErrors
