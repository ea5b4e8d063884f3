#include "VFPropertyListFile.h"

#include "PlistPieces.h"
#include "VFLocalization.h"

#include <QtCore/QIODevice>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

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
        : m_file(file), m_limits(limits), m_result(&result)
    {
    }

    /// Appends the next piece to `piece`; false at the end or on a failure, having appended nothing.
    bool next(QByteArray &piece)
    {
        // Buffers keep their memory from piece to piece: fresh large blocks cost page faults.
        const qsizetype before = piece.size();
        while (piece.size() == before) {
            if (m_result->failure != VFPropertyListFileResult::Failure::None)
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
                    if (!m_decompressor->finish(&piece, &m_result->error))
                        m_result->failure = VFPropertyListFileResult::Failure::Decompress;
                }
                return false;
            }
            if (!m_decompressor) {
                // A plain block is the piece itself, unless there is something to append it to.
                if (piece.isEmpty())
                    std::swap(piece, block);
                else
                    piece.append(block);
            } else if (!m_decompressor->write(block, &piece, &m_result->error)) {
                piece.resize(before);
                m_result->failure = VFPropertyListFileResult::Failure::Decompress;
                return false;
            }
        }
        if (m_result->blank)
            m_result->blank = isBlank(QByteArrayView(piece).sliced(before));
        return true;
    }

    bool compressed() const { return m_decompressor != nullptr; }

    /// From now on, what goes wrong is said in `result` (its failure and error, and whether
    /// the pieces so far were blank).
    void reportTo(VFPropertyListFileResult &result) { m_result = &result; }

    // Reads the first block to tell the compression; answers false when the file could not be read.
    bool start()
    {
        if (!read(PlainBlock, m_pending))
            return false;
        m_result->compression = VFDataCompression(m_pending);
        if (m_result->compression != VFCompression::None)
            m_decompressor = std::make_unique<VFStreamDecompressor>(m_result->compression, m_limits.expandedBytes);
        m_result->blank = true;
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
        m_result->failure = VFPropertyListFileResult::Failure::Read;
        m_result->error = std::move(error);
        return false;
    }

    QIODevice &m_file;
    const VFPropertyListFileLimits &m_limits;
    VFPropertyListFileResult *m_result;
    std::unique_ptr<VFStreamDecompressor> m_decompressor;
    QByteArray m_pending;
    qsizetype m_pendingAt = 0;
    QByteArray m_block;
    qint64 m_total = 0;
    bool m_finished = false;
};

// Decompresses the pieces on a thread of its own, a few ahead of the parser, which then only
// appends each one to its text: decompressing and checking the data would otherwise take
// about half of the parser's own time. The reader and the device are the thread's until it
// ends. What the reader finds wrong reaches the result only once the parser has asked for
// every piece before it, so the parser's own failure, when it comes first, is the one told.
class PiecesAhead
{
public:
    PiecesAhead(PieceReader &reader, VFPropertyListFileResult &result) : m_reader(reader), m_result(result)
    {
        m_found.blank = result.blank;
        m_reader.reportTo(m_found);
        try {
            m_thread = std::thread([this] { produce(); });
        } catch (const std::system_error &) {
            m_reader.reportTo(m_result); // no thread to be had: the parser asks the reader itself
        }
    }

    ~PiecesAhead() { stop(); }

    bool running() const { return m_thread.joinable(); }

    /// Appends the next piece to `piece`, as PieceReader::next does.
    bool next(QByteArray &piece)
    {
        QByteArray ready;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return !m_ready.empty() || m_done; });
            if (m_ready.empty()) {
                if (m_result.failure == VFPropertyListFileResult::Failure::None) {
                    m_result.failure = m_found.failure;
                    m_result.error = m_found.error;
                }
                if (m_exception)
                    std::rethrow_exception(std::exchange(m_exception, nullptr));
                return false;
            }
            ready = std::move(m_ready.front());
            m_ready.pop_front();
            m_readyBytes -= ready.size();
        }
        m_changed.notify_all();
        if (m_result.blank)
            m_result.blank = isBlank(ready);
        if (piece.isEmpty()) {
            std::swap(piece, ready);
        } else {
            piece.append(ready);
        }
        // The piece's memory goes back to the thread for a later one: fresh blocks cost page faults.
        ready.resize(0);
        const std::lock_guard lock(m_mutex);
        m_spare.push_back(std::move(ready));
        return true;
    }

    /// Stops the thread, at once when the parser has stopped early, and waits for it.
    void stop()
    {
        if (!m_thread.joinable())
            return;
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

private:
    // At most about this much decompressed text waits for the parser.
    static constexpr qsizetype Ahead = qsizetype(4) << 20;

    void produce()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [&] { return m_stopping || m_readyBytes < Ahead; });
            if (m_stopping)
                break;
            QByteArray piece;
            if (!m_spare.empty()) {
                piece = std::move(m_spare.back());
                m_spare.pop_back();
            }
            lock.unlock();
            bool more = false;
            std::exception_ptr exception;
            try {
                more = m_reader.next(piece);
            } catch (...) {
                exception = std::current_exception();
            }
            lock.lock();
            // The last piece can come with the end: what the decompressor still held.
            if (!piece.isEmpty()) {
                m_readyBytes += piece.size();
                m_ready.push_back(std::move(piece));
            }
            m_changed.notify_all();
            if (!more) {
                m_exception = exception;
                break;
            }
        }
        m_done = true;
        lock.unlock();
        m_changed.notify_all();
    }

    PieceReader &m_reader;
    VFPropertyListFileResult &m_result;
    VFPropertyListFileResult m_found; // what the reader found, for the parser once it gets there
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_ready;
    std::vector<QByteArray> m_spare;
    qsizetype m_readyBytes = 0;
    std::exception_ptr m_exception;
    bool m_done = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace

VFPropertyListFileResult VFReadPropertyListFile(QIODevice &file, const VFPropertyListFileLimits &limits)
{
    VFPropertyListFileResult result;
    PieceReader reader(file, limits, result);
    if (!reader.start())
        return result;
    Error parseError;
    // A device read at random (a file, a buffer) can be read on another thread meanwhile.
    std::optional<PiecesAhead> ahead;
    if (reader.compressed() && !file.isSequential())
        ahead.emplace(reader, result);
    const bool aside = ahead && ahead->running();
    Plist value = PlistIO::read([&](QByteArray &piece) { return aside ? ahead->next(piece) : reader.next(piece); },
                                &parseError);
    ahead.reset();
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
