/*
 * Wraps a result code as an Error, pairing a fixed translated message with the caller's reason.
 */
#include "SSLResult.h"

#include <QtCore/QCoreApplication>

Error compoundFileError(SSLResult code, const QString &reason)
{
    return Error(QString::fromLatin1(CompoundFileErrors::Domain), int(code),
                 QCoreApplication::translate("VisioReader", "Could not read the compound file"), reason);
}
