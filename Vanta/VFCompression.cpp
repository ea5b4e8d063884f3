/*
 * Compresses and decompresses gzip, raw deflate and bzip2 data, as whole arrays or in pieces.
 * Decompression, whole or streamed, goes through one FramedDecoder, which finds the members of the
 * input, feeds them to an Engine wrapping igzip or libbz2, and stops once the output passes a
 * limit. That limit is given per decoder or taken from a process-wide value when the decoder is
 * made. Whole arrays are compressed with zlib or libbz2, while the streaming gzip compressor uses
 * igzip. A streamed run takes its `write` calls first and then `finish`, which alone can tell that
 * the data ended too early.
 */
#include "VFCompression.h"
#include "VFGzipStream.h"

#include "Error.h"
#include "VFLocalization.h"

#include <bzlib.h>
#include <isa-l/igzip_lib.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <vector>

namespace {

VF_STRING_TABLE(CompressionStrings);

// Shared by the whole process and atomic, so it can be set and read from different threads. Each
// decoder reads it at most once, in its constructor.
std::atomic<qint64> s_decompressionLimit{VFDefaultDecompressionLimit};

// Both libraries count input and output in unsigned int; larger arrays go in slices.
constexpr size_t MaxSlice = UINT_MAX / 2;
// The output grows by this much before each library call and is then cut back to what was made: if
// a call makes 100,000 of the 262,144 bytes, `avail_out` is 162,144 and the array ends 100,000
// bytes longer.
constexpr size_t OutputChunk = 256 * 1024;

bool compressionError(Error *error, const QString &reason)
{
    return setError(error, Error(VantaErrors::Domain, VantaErrors::CompressionFailed,
                                 CompressionStrings::tr("The data could not be compressed."), reason));
}

bool corruptError(Error *error, const QString &reason)
{
    return setError(error, Error(VantaErrors::Domain, VantaErrors::DecompressionFailed,
                                 CompressionStrings::tr("The compressed data is damaged or incomplete."), reason));
}

bool limitError(Error *error, qint64 limit)
{
    Error e(VantaErrors::Domain, VantaErrors::DecompressionLimitExceeded,
            CompressionStrings::tr("The compressed data expands to more than the allowed size."),
            CompressionStrings::tr("More than %1 bytes would be produced.").arg(limit));
    // Keeps the limit as a number too, so a caller need not parse it out of the message.
    e.setUserInfoValue(QStringLiteral("limit"), limit);
    return setError(error, std::move(e));
}

// Continue asks for another call with more input or more room, StreamEnd says one member is
// complete, and Failed means the error has already been set.
enum class Step { Continue, StreamEnd, Failed };

// One decompression library behind a common face: decode one stream, then reset for
// the next concatenated member.
class Engine
{
public:
    virtual ~Engine() = default;
    // Has to succeed before the first `step` of each member; `FramedDecoder::decode` sees to that.
    virtual bool reset(Error *error) = 0;
    /// Decodes from [*in, *in + *length) into out; advances *in and shrinks *length.
    virtual Step step(const char **in, size_t *length, char *out, size_t capacity, size_t *produced,
                      Error *error) = 0;
};

// Inflates gzip members (checking their header and trailer) or a raw deflate stream with the
// vectorised inflater, several times faster than zlib's on large documents.
class IsalInflater final : public Engine
{
public:
    explicit IsalInflater(bool gzip) : m_gzip(gzip) {}

    bool reset(Error *) override
    {
        isal_inflate_init(&m_state);
        // Set after the init call, which clears the flag. ISAL_GZIP makes the inflater read the
        // gzip header and check the trailer; 0 means bare deflate data.
        m_state.crc_flag = m_gzip ? ISAL_GZIP : 0;
        return true;
    }

    Step step(const char **in, size_t *length, char *out, size_t capacity, size_t *produced, Error *error) override
    {
        // Input beyond the slice is not lost: `*length` shrinks only by what was consumed, and the
        // caller's loop comes back for the rest.
        const uint32_t inSlice = uint32_t(std::min(*length, MaxSlice));
        m_state.next_in = reinterpret_cast<uint8_t *>(const_cast<char *>(*in));
        m_state.avail_in = inSlice;
        m_state.next_out = reinterpret_cast<uint8_t *>(out);
        m_state.avail_out = uint32_t(capacity);
        const int result = isal_inflate(&m_state);
        const size_t consumed = inSlice - m_state.avail_in;
        *in += consumed;
        *length -= consumed;
        *produced = capacity - m_state.avail_out;
        // Only negative results are errors; running out of input or of output room is an ordinary
        // reason to return.
        if (result < 0) {
            corruptError(error, result == ISAL_INCORRECT_CHECKSUM ? QStringLiteral("incorrect data check")
                                                                  : QStringLiteral("invalid compressed data (%1)").arg(result));
            return Step::Failed;
        }
        if (m_state.block_state == ISAL_BLOCK_FINISH)
            return Step::StreamEnd;
        // Guards the caller's loop against spinning forever on input that is never consumed. With
        // no input left, a call that does nothing is normal and passes as Continue.
        if (consumed == 0 && *produced == 0 && *length > 0) {
            corruptError(error, QStringLiteral("the inflater made no progress"));
            return Step::Failed;
        }
        return Step::Continue;
    }

private:
    inflate_state m_state{};
    bool m_gzip;
};

class Bzip2Decoder final : public Engine
{
public:
    ~Bzip2Decoder() override { end(); }

    bool reset(Error *error) override
    {
        // Releases the previous member's decoder, since initialising over a live stream would leak
        // its memory.
        end();
        // The zeroed structure also leaves the allocator pointers null, which makes libbz2 use its
        // default allocator.
        m_stream = bz_stream{};
        const int result = BZ2_bzDecompressInit(&m_stream, 0, 0);
        if (result != BZ_OK)
            return corruptError(error, QStringLiteral("bzip2 initialisation failed (%1)").arg(result));
        m_initialised = true;
        return true;
    }

    Step step(const char **in, size_t *length, char *out, size_t capacity, size_t *produced, Error *error) override
    {
        const unsigned inSlice = unsigned(std::min(*length, MaxSlice));
        m_stream.next_in = const_cast<char *>(*in);
        m_stream.avail_in = inSlice;
        m_stream.next_out = out;
        m_stream.avail_out = unsigned(capacity);
        const int result = BZ2_bzDecompress(&m_stream);
        const size_t consumed = inSlice - m_stream.avail_in;
        *in += consumed;
        *length -= consumed;
        *produced = capacity - m_stream.avail_out;
        if (result == BZ_STREAM_END)
            return Step::StreamEnd;
        if (result == BZ_OK) {
            // As in the inflater, standing still is an error only while input remains.
            if (consumed == 0 && *produced == 0 && *length > 0) {
                corruptError(error, QStringLiteral("bzip2 made no progress"));
                return Step::Failed;
            }
            return Step::Continue;
        }
        corruptError(error, result == BZ_MEM_ERROR ? QStringLiteral("bzip2 ran out of memory")
                                                   : QStringLiteral("bzip2 data error (%1)").arg(result));
        return Step::Failed;
    }

private:
    void end()
    {
        // The flag makes this harmless before the first `reset`, after a failed one and when
        // called twice.
        if (m_initialised)
            BZ2_bzDecompressEnd(&m_stream);
        m_initialised = false;
    }

    bz_stream m_stream{};
    bool m_initialised = false;
};

} // namespace

void VFSetDecompressionLimit(qint64 bytes)
{
    // Zero or a negative value restores the default, so the limit cannot be switched off here.
    // Relaxed order is enough because no other data is published through this value.
    s_decompressionLimit.store(bytes > 0 ? bytes : VFDefaultDecompressionLimit, std::memory_order_relaxed);
}

qint64 VFDecompressionLimit()
{
    return s_decompressionLimit.load(std::memory_order_relaxed);
}

bool VFDataIsGzipCompressed(const QByteArray &data)
{
    return data.size() >= 2 && uchar(data[0]) == 0x1f && uchar(data[1]) == 0x8b;
}

bool VFDataIsBzip2Compressed(const QByteArray &data)
{
    // The fourth byte is the block size digit: "BZh9" is recognised, "BZh0" and a bare "BZh" are
    // not.
    return data.size() >= 4 && data.startsWith("BZh") && data[3] >= '1' && data[3] <= '9';
}

VFCompression VFDataCompression(const QByteArray &data)
{
    if (VFDataIsGzipCompressed(data))
        return VFCompression::Gzip;
    if (VFDataIsBzip2Compressed(data))
        return VFCompression::Bzip2;
    return VFCompression::None;
}

// ---- Compression -------------------------------------------------------------------

std::optional<QByteArray> VFDataCreateCompressedGzipData(const QByteArray &data, Error *error)
{
    return VFDataCreateCompressedGzipData(data, VFGzipHeader::Include, 9, error);
}

std::optional<QByteArray> VFDataCreateCompressedGzipData(const QByteArray &data, VFGzipHeader header, int level,
                                                         Error *error)
{
    // The range is zlib's own: -1 selects its default level, 0 stores without compressing, 9
    // compresses hardest.
    if (level < -1 || level > 9) {
        compressionError(error, QStringLiteral("invalid compression level %1").arg(level));
        return std::nullopt;
    }
    z_stream stream{};
    // zlib reads the wrapper from this number: 15 is the largest window, 16 more asks for a gzip
    // header and trailer, and a negative value gives raw deflate without either.
    const int windowBits = header == VFGzipHeader::Include ? 15 + 16 : -15;
    int result = deflateInit2(&stream, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    if (result != Z_OK) {
        compressionError(error, QStringLiteral("zlib initialisation failed (%1)").arg(result));
        return std::nullopt;
    }
    QByteArray output;
    const char *in = data.constData();
    size_t remaining = size_t(data.size());
    do {
        // An array of 5,000,000,000 bytes goes in as slices of 2,147,483,647, 2,147,483,647 and
        // 705,032,706 bytes.
        const uInt slice = uInt(std::min(remaining, MaxSlice));
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in));
        stream.avail_in = slice;
        // Only the last slice finishes the stream. Empty data gives a slice of 0 that equals
        // `remaining`, so it too is finished at once and yields a valid empty stream.
        const int flush = remaining == slice ? Z_FINISH : Z_NO_FLUSH;
        do {
            const qsizetype before = output.size();
            output.resize(before + qsizetype(OutputChunk));
            // The pointer is taken anew on each round because the resize may have moved the array.
            stream.next_out = reinterpret_cast<Bytef *>(output.data() + before);
            stream.avail_out = uInt(OutputChunk);
            result = deflate(&stream, flush);
            output.resize(output.size() - qsizetype(stream.avail_out));
        } while (result == Z_OK && (stream.avail_in > 0 || flush == Z_FINISH));
        in += slice;
        remaining -= slice;
    } while (remaining > 0 && (result == Z_OK || result == Z_BUF_ERROR));
    deflateEnd(&stream);
    // Z_STREAM_END is the only good ending: anything else means that the trailer was not written
    // and the output is incomplete.
    if (result != Z_STREAM_END) {
        compressionError(error, QStringLiteral("zlib compression failed (%1)").arg(result));
        return std::nullopt;
    }
    return output;
}

class VFStreamGzipCompressor::Private
{
public:
    // The level buffer is allocated before the body runs and lives as long as the stream, which
    // keeps a bare pointer to it. Level 1 needs such a buffer.
    Private() : levelBuffer(ISAL_DEF_LVL1_DEFAULT)
    {
        isal_deflate_init(&stream);
        stream.gzip_flag = IGZIP_GZIP;
        stream.level = 1;
        stream.level_buf = levelBuffer.data();
        stream.level_buf_size = uint32_t(levelBuffer.size());
    }

    // Feeds `length` bytes and appends whatever the compressor gives out, which may be nothing
    // yet, since it holds data back for later calls. `last` closes the stream. Bytes appended
    // before an error stay in `output`.
    bool run(const char *bytes, size_t length, bool last, QByteArray *output, Error *error)
    {
        if (failed)
            return compressionError(error, QStringLiteral("compression already failed"));
        do {
            const uint32_t slice = uint32_t(std::min(length, MaxSlice));
            stream.next_in = reinterpret_cast<uint8_t *>(const_cast<char *>(bytes));
            stream.avail_in = slice;
            // Set only with the final slice; marking an earlier one would end the stream with
            // input still to come.
            stream.end_of_stream = last && slice == length;
            do {
                const qsizetype before = output->size();
                output->resize(before + qsizetype(OutputChunk));
                stream.next_out = reinterpret_cast<uint8_t *>(output->data() + before);
                stream.avail_out = uint32_t(OutputChunk);
                const int result = isal_deflate(&stream);
                output->resize(output->size() - qsizetype(stream.avail_out));
                if (result != COMP_OK) {
                    // Remembered for good: the stream state is unusable after an error, so each
                    // later call is refused.
                    failed = true;
                    return compressionError(error, QStringLiteral("deflate failed (%1)").arg(result));
                }
            } while (stream.avail_in > 0 || (stream.end_of_stream && stream.internal_state.state != ZSTATE_END));
            bytes += slice;
            length -= slice;
        } while (length > 0);
        return true;
    }

    isal_zstream stream{};
    std::vector<uint8_t> levelBuffer;
    bool failed = false;
};

VFStreamGzipCompressor::VFStreamGzipCompressor() : d(std::make_unique<Private>()) {}
VFStreamGzipCompressor::~VFStreamGzipCompressor() = default;

bool VFStreamGzipCompressor::write(const char *bytes, qsizetype length, QByteArray *output, Error *error)
{
    // A negative length counts as 0, which feeds nothing and leaves the stream open.
    return d->run(bytes, size_t(std::max<qsizetype>(length, 0)), false, output, error);
}

bool VFStreamGzipCompressor::finish(QByteArray *output, Error *error)
{
    // Passes no input but `last`, so the loop runs until the compressor has written its held data
    // and the gzip trailer.
    return d->run(nullptr, 0, true, output, error);
}

std::optional<QByteArray> VFDataCreateCompressedBzip2Data(const QByteArray &data, Error *error)
{
    bz_stream stream{};
    // 9 picks the largest block, 900,000 bytes; the zeros mean no diagnostic output and the
    // default work factor.
    int result = BZ2_bzCompressInit(&stream, 9, 0, 0);
    if (result != BZ_OK) {
        compressionError(error, QStringLiteral("bzip2 initialisation failed (%1)").arg(result));
        return std::nullopt;
    }
    QByteArray output;
    const char *in = data.constData();
    size_t remaining = size_t(data.size());
    bool ok = true;
    for (;;) {
        const unsigned slice = unsigned(std::min(remaining, MaxSlice));
        stream.next_in = const_cast<char *>(in);
        stream.avail_in = slice;
        // As with zlib, the last slice, or the empty one of empty data, is the one that finishes
        // the stream.
        const int action = remaining == slice ? BZ_FINISH : BZ_RUN;
        // BZ_RUN repeats until the slice is used up, BZ_FINISH until libbz2 stops answering
        // BZ_FINISH_OK, which means it still has output to hand over.
        do {
            const qsizetype before = output.size();
            output.resize(before + qsizetype(OutputChunk));
            stream.next_out = output.data() + before;
            stream.avail_out = unsigned(OutputChunk);
            result = BZ2_bzCompress(&stream, action);
            output.resize(output.size() - qsizetype(stream.avail_out));
        } while ((action == BZ_RUN && result == BZ_RUN_OK && stream.avail_in > 0)
                 || (action == BZ_FINISH && result == BZ_FINISH_OK));
        in += slice;
        remaining -= slice;
        // Finishing ends the loop either way, and only BZ_STREAM_END counts as success. Failures
        // break out instead of returning, so that the stream is always released below.
        if (action == BZ_FINISH) {
            ok = result == BZ_STREAM_END;
            break;
        }
        if (result != BZ_RUN_OK) {
            ok = false;
            break;
        }
    }
    BZ2_bzCompressEnd(&stream);
    if (!ok) {
        compressionError(error, QStringLiteral("bzip2 compression failed (%1)").arg(result));
        return std::nullopt;
    }
    return output;
}

// ---- Decompression -----------------------------------------------------------------

namespace {

// Splits the input into members: each starts with the magic bytes and is decoded by the
// engine; between members only zero padding (until the end) may follow.
class FramedDecoder
{
public:
    // A limit of 0 or less takes the process-wide one as it stands now; later changes to that do
    // not affect this decoder. A null `engine` passes data through unchanged, still counted
    // against the limit.
    FramedDecoder(std::unique_ptr<Engine> engine, QByteArray magic, qint64 limit)
        : m_engine(std::move(engine))
        , m_magic(std::move(magic))
        , m_limit(limit > 0 ? limit : VFDecompressionLimit())
        , m_buffer(qsizetype(OutputChunk), Qt::Uninitialized)
    {
    }

    qint64 total() const { return m_total; }

    // Runs the state machine over one piece of input. Pieces may be cut anywhere, even inside a
    // member's magic, because the state and the pending bytes carry over to the next call. A null
    // `output` decodes and counts without keeping the result.
    bool write(const char *in, size_t remaining, QByteArray *output, Error *error)
    {
        if (m_state == State::Failed)
            return corruptError(error, QStringLiteral("decompression already failed"));
        if (!m_engine)
            return append(in, remaining, output, error);
        while (remaining > 0) {
            switch (m_state) {
            case State::Member:
                if (!decode(&in, &remaining, output, error))
                    return false;
                break;
            case State::BetweenMembers:
                // A zero starts padding only where a member could start. The byte is left in
                // place, and the Padding case checks it along with the rest.
                if (m_pending.isEmpty() && *in == 0) {
                    m_state = State::Padding;
                    break;
                }
                m_pending.append(*in++);
                --remaining;
                // Checked byte by byte, so wrong data fails at once. For gzip, 1f followed by 8b
                // goes on, while 1f followed by 00 is refused. An empty magic refuses the first
                // byte that is not zero.
                if (!m_magic.startsWith(m_pending))
                    return fail(corruptError(error, trailingData()));
                if (m_pending.size() == m_magic.size()) {
                    // The magic belongs to the next member, so the engine must see it first,
                    // although it may have arrived in an earlier piece. Emptying `m_pending` keeps
                    // `finish` from taking it for a cut-off start.
                    const QByteArray start = std::exchange(m_pending, {});
                    const char *startBytes = start.constData();
                    size_t startLength = size_t(start.size());
                    m_state = State::Member;
                    if (!decode(&startBytes, &startLength, output, error))
                        return false;
                }
                break;
            case State::Padding:
                // Padding is never left for a new member: after the first zero, one nonzero byte
                // fails the stream, in this piece or a later one.
                if (std::any_of(in, in + remaining, [](char c) { return c != 0; }))
                    return fail(corruptError(error, trailingData()));
                remaining = 0;
                break;
            case State::Failed:
                return false;
            }
        }
        return true;
    }

    bool finish(Error *error)
    {
        if (m_state == State::Failed)
            return corruptError(error, QStringLiteral("decompression already failed"));
        if (!m_engine)
            return true;
        // Nothing was ever fed to the engine, as with empty input.
        if (m_state == State::Member && !m_anyMemberEnded && !m_memberStarted)
            return fail(corruptError(error, QStringLiteral("there is no compressed data")));
        // Either a member has begun and not ended, or the input stopped inside the magic of a next
        // one, such as a lone 1f after a gzip member.
        if ((m_state == State::Member && m_memberStarted) || !m_pending.isEmpty())
            return fail(corruptError(error, QStringLiteral("the compressed stream is truncated")));
        return true;
    }

private:
    enum class State { Member, BetweenMembers, Padding, Failed };

    static QString trailingData() { return QStringLiteral("unexpected data after the end of the compressed stream"); }

    // Makes the failure permanent and hands `result` on, so that a caller can set the error,
    // change the state and return in one expression.
    bool fail(bool result = false)
    {
        m_state = State::Failed;
        return result;
    }

    // Counts `length` more bytes made; false past the limit.
    bool admit(size_t length, Error *error)
    {
        // Subtracting from the limit avoids overflowing a sum. With a limit of 100 and 90 bytes
        // made, 10 more are accepted and 11 are refused.
        if (qint64(length) > m_limit - m_total)
            return fail(limitError(error, m_limit));
        m_total += qint64(length);
        return true;
    }

    bool append(const char *bytes, size_t length, QByteArray *output, Error *error)
    {
        if (!admit(length, error))
            return false;
        if (output)
            output->append(bytes, qsizetype(length));
        return true;
    }

    // Decodes until the member ends or the input is used up, advancing `*in` and `*length`. Bytes
    // after the member's end are left for `write` to judge.
    bool decode(const char **in, size_t *length, QByteArray *output, Error *error)
    {
        // A member may span many calls, so the engine is reset only at its start; a reset in
        // between would throw away its progress.
        if (!m_memberStarted) {
            if (!m_engine->reset(error))
                return fail();
            m_memberStarted = true;
        }
        for (;;) {
            // Straight into the output where there is one: a large document is not copied again.
            const size_t capacity = size_t(m_buffer.size());
            const qsizetype before = output ? output->size() : 0;
            if (output)
                output->resize(before + qsizetype(capacity));
            // Without an output array the bytes land in the scratch buffer, where the next step
            // overwrites them.
            char *target = output ? output->data() + before : m_buffer.data();
            size_t produced = 0;
            const Step step = m_engine->step(in, length, target, capacity, &produced, error);
            // Cuts the array back to the bytes really made, and drops those of a failed step.
            // Output of earlier steps stays.
            if (output)
                output->resize(before + qsizetype(step == Step::Failed ? 0 : produced));
            if (step == Step::Failed)
                return fail();
            // Checked after each step, so at most one chunk is made beyond the limit, and that
            // chunk is removed from the output again.
            if (!admit(produced, error)) {
                if (output)
                    output->resize(before);
                return false;
            }
            if (step == Step::StreamEnd) {
                m_state = State::BetweenMembers;
                m_memberStarted = false;
                m_anyMemberEnded = true;
                return true;
            }
            // Room left over shows that the engine has nothing more to give. A completely filled
            // chunk may hide further output, so the loop goes round again even without input.
            if (*length == 0 && produced < capacity)
                return true;
        }
    }

    std::unique_ptr<Engine> m_engine;
    QByteArray m_magic;   // what must start each further member
    qint64 m_limit;
    qint64 m_total = 0;
    State m_state = State::Member;
    // True from an engine's reset until its member ends; `finish` reads it to recognise truncated
    // data.
    bool m_memberStarted = false;
    bool m_anyMemberEnded = false;
    QByteArray m_pending; // bytes of a possible next member's magic
    QByteArray m_buffer;
};

FramedDecoder makeDecoder(VFCompression compression, qint64 limit)
{
    switch (compression) {
    case VFCompression::Gzip:
        // The length is given explicitly, and the same bytes later serve to recognise each further
        // member.
        return FramedDecoder(std::make_unique<IsalInflater>(true), QByteArray("\x1f\x8b", 2), limit);
    case VFCompression::Bzip2:
        return FramedDecoder(std::make_unique<Bzip2Decoder>(), QByteArrayLiteral("BZh"), limit);
    case VFCompression::None:
        break;
    }
    // No engine: the decoder copies its input, subject to the limit.
    return FramedDecoder(nullptr, {}, limit);
}

std::optional<QByteArray> decodeAll(FramedDecoder decoder, const QByteArray &data, Error *error)
{
    QByteArray output;
    // Both calls are needed: `write` accepts data that stops in the middle of a member, and only
    // `finish` refuses it. Partial output is dropped on failure.
    if (!decoder.write(data.constData(), size_t(data.size()), &output, error) || !decoder.finish(error))
        return std::nullopt;
    return output;
}

} // namespace

class VFStreamDecompressor::Private
{
public:
    explicit Private(FramedDecoder d) : decoder(std::move(d)) {}
    FramedDecoder decoder;
};

VFStreamDecompressor::VFStreamDecompressor(VFCompression compression, qint64 limit)
    : d(std::make_unique<Private>(makeDecoder(compression, limit)))
{
}

VFStreamDecompressor::~VFStreamDecompressor() = default;

qint64 VFStreamDecompressor::totalOutput() const
{
    // Counts accepted bytes over all members, including those decoded without an output array.
    return d->decoder.total();
}

bool VFStreamDecompressor::write(const char *bytes, qsizetype length, QByteArray *output, Error *error)
{
    if (length < 0 || (length > 0 && !bytes))
        return corruptError(error, QStringLiteral("invalid input buffer"));
    return d->decoder.write(bytes, size_t(length), output, error);
}

bool VFStreamDecompressor::finish(QByteArray *output, Error *error)
{
    // Nothing is left to deliver, since each `write` drains the engine before it returns.
    Q_UNUSED(output);
    return d->decoder.finish(error);
}

std::optional<QByteArray> VFDataCreateUncompressedGzipData(const QByteArray &data, Error *error)
{
    return decodeAll(makeDecoder(VFCompression::Gzip, 0), data, error);
}

std::optional<QByteArray> VFDataCreateUncompressedBzip2Data(const QByteArray &data, Error *error)
{
    return decodeAll(makeDecoder(VFCompression::Bzip2, 0), data, error);
}

std::optional<QByteArray> VFDataCreateUncompressedDeflateData(const QByteArray &data, Error *error)
{
    // Raw deflate has no magic, so nothing but zero padding may follow its one stream.
    return decodeAll(FramedDecoder(std::make_unique<IsalInflater>(false), {}, 0), data, error);
}

std::optional<QByteArray> VFDataDecompressIfNeeded(const QByteArray &data, Error *error, VFCompression *found)
{
    const VFCompression compression = VFDataCompression(data);
    // Set before decoding, so the caller learns the format even when the data turns out to be
    // damaged.
    if (found)
        *found = compression;
    // Unrecognised data, including an empty array, comes back as it is and is not measured against
    // the limit.
    if (compression == VFCompression::None)
        return data;
    // Takes off one layer only: gzip data inside gzip data comes back still compressed.
    return decodeAll(makeDecoder(compression, 0), data, error);
}
