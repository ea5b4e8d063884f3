#pragma once
// Reads a property-list file, gzip- or bzip2-compressed or not, a block at a time: the
// decompressed bytes go to the parser as they come and are never held whole, so a large
// document costs the memory of its values, not of its text as well.

#include <Vanta/Error.h>
#include <Vanta/Plist.h>
#include <Vanta/VFCompression.h>
#include <Vanta/VantaExport.h>

class QIODevice;

/// The most bytes of property-list text a native document is read from, in its file and once
/// decompressed, by the application and by its companions alike: the text is read as it comes
/// and never held, so only what it builds takes memory, and every document the application
/// writes is reopened, indexed and described.
inline constexpr qint64 VFDocumentTextLimit = qint64(16) << 30;

struct VFPropertyListFileLimits
{
    /// The most bytes read from the file (compressed or not).
    qint64 fileBytes = VFDefaultDecompressionLimit;
    /// The most bytes a compressed file may expand to; <= 0 uses VFDecompressionLimit().
    qint64 expandedBytes = 0;
};

struct VFPropertyListFileResult
{
    /// What went wrong: nothing, reading the file (FileRead, or DecompressionLimitExceeded for
    /// a file longer than the limit), decompressing it, or parsing what it holds.
    enum class Failure { None, Read, Decompress, Parse };

    Plist value;             ///< null unless the whole file was read and parsed
    Failure failure = Failure::None;
    Error error;             ///< the failure's error
    VFCompression compression = VFCompression::None;
    bool blank = false;      ///< the (decompressed) content is nothing but white space
};

/// Reads the whole of `file` (open for reading) from where it stands.
VANTA_EXPORT VFPropertyListFileResult VFReadPropertyListFile(QIODevice &file, const VFPropertyListFileLimits &limits = {});
