#pragma once
// gzip and bzip2 compression of byte arrays, with a bounded decompressor.
//
// Every decompressor stops with VantaErrors::DecompressionLimitExceeded as soon as its
// output would pass the process-wide limit (VFDecompressionLimit()), so a small hostile
// file cannot make us allocate gigabytes. Truncated, corrupt or trailing-garbage input
// fails with VantaErrors::DecompressionFailed. Failures answer std::nullopt and fill
// `error` when it is not null; success never touches `error`.

#include <Vanta/VantaExport.h>

#include <QtCore/QByteArray>

#include <memory>
#include <optional>

class Error;

/// The compression of a byte array, coded as the document reader reports it.
enum class VFCompression { None = 0, Gzip = 1, Bzip2 = 2 };

/// Whether a gzip stream carries its header and trailer (a real .gz) or is raw deflate.
enum class VFGzipHeader { Omit = 0, Include = 1 };

/// The default decompression limit: 1 GiB of output.
inline constexpr qint64 VFDefaultDecompressionLimit = qint64(1) << 30;

/// The user default (an integer number of bytes) that start-up code reads and passes to
/// VFSetDecompressionLimit(); absent or not positive means VFDefaultDecompressionLimit.
inline constexpr const char *VFDecompressionLimitDefaultsKey = "VFDecompressionLimit";

/// Sets the most bytes any one decompression may produce, for the whole process and
/// every thread; a value <= 0 restores VFDefaultDecompressionLimit.
VANTA_EXPORT void VFSetDecompressionLimit(qint64 bytes);
VANTA_EXPORT qint64 VFDecompressionLimit();

/// Magic-byte tests: 1f 8b for gzip, "BZh" followed by a block-size digit for bzip2.
VANTA_EXPORT bool VFDataIsGzipCompressed(const QByteArray &data);
VANTA_EXPORT bool VFDataIsBzip2Compressed(const QByteArray &data);
VANTA_EXPORT VFCompression VFDataCompression(const QByteArray &data);

/// A gzip stream (as `gzip -9` writes it) of `data`.
VANTA_EXPORT std::optional<QByteArray> VFDataCreateCompressedGzipData(const QByteArray &data, Error *error);
/// The same with explicit framing and level (0..9, or -1 for zlib's default).
VANTA_EXPORT std::optional<QByteArray> VFDataCreateCompressedGzipData(const QByteArray &data, VFGzipHeader header,
                                                                       int level, Error *error);
/// A bzip2 stream (block size 900k, as `bzip2 -9`) of `data`.
VANTA_EXPORT std::optional<QByteArray> VFDataCreateCompressedBzip2Data(const QByteArray &data, Error *error);

/// The data of a gzip stream; concatenated members are joined, trailing zero padding is
/// ignored, anything else after the last member is an error.
VANTA_EXPORT std::optional<QByteArray> VFDataCreateUncompressedGzipData(const QByteArray &data, Error *error);
/// The data of a raw deflate stream (what VFGzipHeader::Omit writes).
VANTA_EXPORT std::optional<QByteArray> VFDataCreateUncompressedDeflateData(const QByteArray &data, Error *error);
/// The data of a bzip2 stream; concatenated streams are joined as `bzip2 -d` does.
VANTA_EXPORT std::optional<QByteArray> VFDataCreateUncompressedBzip2Data(const QByteArray &data, Error *error);

/// Decompresses gzip or bzip2 data recognised by its magic bytes, and answers any other
/// data unchanged. `found`, when given, receives the compression that was recognised.
VANTA_EXPORT std::optional<QByteArray> VFDataDecompressIfNeeded(const QByteArray &data, Error *error,
                                                                 VFCompression *found = nullptr);

/// Incremental decompression for data that arrives in pieces (a file read in blocks).
/// Feed the pieces to write(), then call finish(); each appends what it could decode to
/// `output`. After a failure the object stays failed. The limit counts all output.
class VANTA_EXPORT VFStreamDecompressor
{
public:
    /// `compression` must be Gzip or Bzip2; None makes a pass-through that still
    /// honours the limit. `limit` <= 0 uses VFDecompressionLimit().
    explicit VFStreamDecompressor(VFCompression compression, qint64 limit = 0);
    ~VFStreamDecompressor();
    VFStreamDecompressor(const VFStreamDecompressor &) = delete;
    VFStreamDecompressor &operator=(const VFStreamDecompressor &) = delete;

    bool write(const char *bytes, qsizetype length, QByteArray *output, Error *error);
    bool write(const QByteArray &bytes, QByteArray *output, Error *error)
    {
        return write(bytes.constData(), bytes.size(), output, error);
    }
    /// Checks that the input ended at the end of a complete stream.
    bool finish(QByteArray *output, Error *error);

    qint64 totalOutput() const;

private:
    class Private;
    std::unique_ptr<Private> d;
};
