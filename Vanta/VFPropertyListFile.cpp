#include "VFPropertyListFile.h"

#include "PlistPieces.h"
#include "VFLocalization.h"

#include <QtCore/QIODevice>

#include <algorithm>

namespace {

VF_STRING_TABLE(PropertyListFileStrings);

// Plain files are read in large blocks; compressed ones in small slices, so that what one
// slice expands to stays small too.
constexpr qsizetype PlainBlock = qsizetype(1) << 20;
constexpr qsizetype CompressedSlice = qsizetype(16) << 10;

bool isBlank(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; });
}

class PieceReader
{
public:
    PieceReader(QIODevice &file, const VFPropertyListFileLimits &limits, VFPropertyListFileResult &result)
        : m_file(file), m_limits(limits), m_result(result)
    {
    }

    /// Appends the next piece to `piece`; false at the end or on a failure, having appended nothing.
    bool next(QByteArray &piece)
    {
        // Buffers keep their memory from piece to piece: fresh large blocks cost page faults.
        const qsizetype before = piece.size();
        while (piece.size() == before) {
            if (m_result.failure != VFPropertyListFileResult::Failure::None)
                return false;
            QByteArray &block = m_block;
            if (!m_pending.isEmpty() && !m_decompressor) {
                std::swap(block, m_pending);
                m_pending.resize(0);
            } else if (m_pendingAt < m_pending.size()) {
                // The block read to tell the compression goes to the decompressor a slice at a
                // time, as if read so: what a whole block expands to would be held twice.
                const qsizetype length = std::min(CompressedSlice, m_pending.size() - m_pendingAt);
                block.resize(0);
                block.append(m_pending.constData() + m_pendingAt, length);
                m_pendingAt += length;
            } else if (!read(m_decompressor ? CompressedSlice : PlainBlock, block)) {
                return false;
            }
            if (block.isEmpty()) {
                if (m_decompressor && !m_finished) {
                    m_finished = true;
                    if (!m_decompressor->finish(&piece, &m_result.error))
                        m_result.failure = VFPropertyListFileResult::Failure::Decompress;
                }
                return false;
            }
            if (!m_decompressor) {
                // A plain block is the piece itself, unless there is something to append it to.
                if (piece.isEmpty())
                    std::swap(piece, block);
                else
                    piece.append(block);
            } else if (!m_decompressor->write(block, &piece, &m_result.error)) {
                piece.resize(before);
                m_result.failure = VFPropertyListFileResult::Failure::Decompress;
                return false;
            }
        }
        if (m_result.blank)
            m_result.blank = isBlank(QByteArrayView(piece).sliced(before));
        return true;
    }

    // Reads the first block to tell the compression; answers false when the file could not be read.
    bool start()
    {
        if (!read(PlainBlock, m_pending))
            return false;
        m_result.compression = VFDataCompression(m_pending);
        if (m_result.compression != VFCompression::None)
            m_decompressor = std::make_unique<VFStreamDecompressor>(m_result.compression, m_limits.expandedBytes);
        m_result.blank = true;
        return true;
    }

private:
    bool read(qint64 size, QByteArray &block)
    {
        block.resize(qsizetype(size));
        const qint64 count = m_file.read(block.data(), size);
        if (count < 0) {
            block.resize(0);
            return fail(Error(VantaErrors::Domain, VantaErrors::FileRead,
                              PropertyListFileStrings::tr("The file could not be read."), m_file.errorString()));
        }
        block.resize(qsizetype(count));
        m_total += count;
        if (m_total > m_limits.fileBytes) {
            block.resize(0);
            return fail(Error(VantaErrors::Domain, VantaErrors::DecompressionLimitExceeded,
                              PropertyListFileStrings::tr("The file is too large to read."),
                              PropertyListFileStrings::tr("It holds more than %1 bytes.").arg(m_limits.fileBytes)));
        }
        return true;
    }

    bool fail(Error error)
    {
        m_result.failure = VFPropertyListFileResult::Failure::Read;
        m_result.error = std::move(error);
        return false;
    }

    QIODevice &m_file;
    const VFPropertyListFileLimits &m_limits;
    VFPropertyListFileResult &m_result;
    std::unique_ptr<VFStreamDecompressor> m_decompressor;
    QByteArray m_pending;
    qsizetype m_pendingAt = 0;
    QByteArray m_block;
    qint64 m_total = 0;
    bool m_finished = false;
};

} // namespace

VFPropertyListFileResult VFReadPropertyListFile(QIODevice &file, const VFPropertyListFileLimits &limits)
{
    VFPropertyListFileResult result;
    PieceReader reader(file, limits, result);
    if (!reader.start())
        return result;
    Error parseError;
    Plist value = PlistIO::read([&](QByteArray &piece) { return reader.next(piece); }, &parseError);
    // A value read whole has asked for every piece, so the file's own failures (a damaged
    // compressed tail, a file over the limit) are known; they come before what the parser says.
    if (result.failure == VFPropertyListFileResult::Failure::None && value.isNull()) {
        result.failure = VFPropertyListFileResult::Failure::Parse;
        result.error = std::move(parseError);
    }
    if (result.failure == VFPropertyListFileResult::Failure::None)
        result.value = std::move(value);
    return result;
}
