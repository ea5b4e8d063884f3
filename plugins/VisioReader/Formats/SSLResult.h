#pragma once
// Result codes of the compound-file and property-set readers, and the Error they become.

#include <Vanta/Error.h>

#include <QtCore/QString>

enum class SSLResult : quint32 {
    Success = 0,
    CannotOpen = 1,
    AlreadyExists = 2,
    NotCompoundFile = 3,
    InputOutput = 4,
    OutOfMemory = 5,
    InvalidArgument = 6,
    CorruptFAT = 8,
    NotStorage = 9,
    NotStream = 10,
    NotFound = 11,
    UnreadableProperty = 12,
    PropertyMissing = 13,
    DictionaryEntryTooLong = 14,
    EndOfStream = 15,
    CorruptDirectory = 16,
    EmptyFile = 17,
};

namespace CompoundFileErrors {
inline constexpr const char *Domain = "com.vantaworks.visio.compoundfile";
}

/// An Error in the compound-file domain whose code is the result code.
Error compoundFileError(SSLResult code, const QString &reason);

/// Stores compoundFileError(code, reason) in `out` when asked; returns false.
inline bool setCompoundFileError(Error *out, SSLResult code, const QString &reason)
{
    return setError(out, compoundFileError(code, reason));
}
