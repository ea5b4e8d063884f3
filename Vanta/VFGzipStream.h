#pragma once
// gzip compression of data made a piece at a time.

#include <Vanta/VantaExport.h>

#include <QtCore/QByteArray>

#include <memory>

class Error;

/// gzip compression of data made a piece at a time (a document compressed as it is written),
/// by the vectorised deflater at its quickest level: a standard gzip stream a little larger
/// than zlib's default level makes, in a small fraction of the time. write() and finish()
/// append what they could encode to `output`; after a failure the object stays failed.
class VANTA_EXPORT VFStreamGzipCompressor
{
public:
    VFStreamGzipCompressor();
    ~VFStreamGzipCompressor();
    VFStreamGzipCompressor(const VFStreamGzipCompressor &) = delete;
    VFStreamGzipCompressor &operator=(const VFStreamGzipCompressor &) = delete;

    bool write(const char *bytes, qsizetype length, QByteArray *output, Error *error);
    /// Ends the stream (its trailer follows the data).
    bool finish(QByteArray *output, Error *error);

private:
    class Private;
    std::unique_ptr<Private> d;
};
