#pragma once
// Shared pieces of the property-list value type and its readers and writers.

#include <Vanta/Error.h>
#include <Vanta/Plist.h>
#include <Vanta/PlistPieces.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdint>
#include <string>
#include <vector>

namespace detail {

/// Whether `a` sorts before `b` in code-point order (QString's operator< compares code units).
bool codePointLess(const QString &a, const QString &b);
/// The entries a writer writes: those with non-null values, sorted by key when asked.
std::vector<const PlistDictionary::Entry *> writableEntries(const PlistDictionary &dictionary,
                                                            const PlistIO::WriteOptions &options);

/// Records a read failure in `error` and answers the null value.
Plist plistReadFailure(Error *error, VantaErrors::Code code, const QString &reason);
/// The message for a container nested deeper than `maximumDepth`.
QString plistTooDeepReason(int maximumDepth);

/// Seconds since 2001-01-01 00:00:00 UTC, the epoch of binary property lists.
double plistSecondsSinceReferenceDate(const QDateTime &date);
QDateTime plistDateFromReferenceSeconds(double seconds);

/// Appends UTF-16 text as UTF-8; unpaired surrogates become U+FFFD.
void appendUtf8(std::string &out, QStringView text);
/// Appends the shortest decimal text that reads back as the same double ("nan", "inf", "-inf").
void appendReal(std::string &out, double value);
/// Appends a signed or unsigned integer in decimal.
void appendInteger(std::string &out, qint64 value);
void appendUnsigned(std::string &out, quint64 value);

/// Parses a whole decimal (or 0x hex) integer, optionally signed, into `out`.
/// Answers false for text that is not an integer or does not fit 64 bits (signed or unsigned).
bool parsePlistInteger(const char *begin, const char *end, Plist *out);
/// Parses a whole real, accepting "nan", "inf", "infinity" in any case with an optional sign.
bool parsePlistReal(const char *begin, const char *end, double *out);

/// Decodes UTF-8, or Latin-1 when the bytes are not valid UTF-8 (tolerant readers use it).
QString decodeTextTolerantly(const char *data, qsizetype size);
bool isValidUtf8(const char *data, qsizetype size);

/// What a reader of input in pieces asks for the next piece, appended to what it holds (see
/// PlistIO::read).
using PlistPieceSource = std::function<bool(QByteArray &piece)>;

/// Whether `a` and `b` are containers of one kind with the same keys in the same order and the
/// same values, comparing the containers inside them by identity and reals bit by bit: when
/// true, one can stand for the other everywhere.
bool plistSameContents(const Plist &a, const Plist &b);

/// How the XML reader shares a long array among threads: the text of its elements is cut,
/// between elements, into runs of about `runBytes` that `helperThreads` threads read side by
/// side while the calling thread finds the next cut (no helpers: all on the calling thread).
/// The value read, and the failure of input that cannot be read, are the same either way.
struct XMLArrayRuns
{
    qsizetype runBytes = qsizetype(256) << 10;
    int helperThreads = -1;      ///< -1: as many as suit the machine
    qsizetype *taken = nullptr; ///< where given, counts the runs whose values were kept
};

VANTA_EXPORT Plist readXMLPlist(const QByteArray &bytes, const PlistIO::ReadOptions &options, Error *error,
                                const XMLArrayRuns &runs = {});
/// Reads XML that starts with `first` and goes on with what `more` hands over (none: `first` is all).
VANTA_EXPORT Plist readXMLPlist(QByteArray first, const PlistPieceSource *more, const PlistIO::ReadOptions &options,
                                Error *error, const XMLArrayRuns &runs = {});
Plist readBinaryPlist(const QByteArray &bytes, const PlistIO::ReadOptions &options, Error *error);
Plist readASCIIPlist(const QByteArray &bytes, const PlistIO::ReadOptions &options, Error *error);
QByteArray writeXMLPlist(const Plist &value, const PlistIO::WriteOptions &options);
bool writeXMLPlist(const Plist &value, const PlistIO::WriteOptions &options, const PlistIO::PlistWriteSink &sink,
                   const PlistIO::DeferredXMLArrays *deferred = nullptr);
void appendXMLPlistElements(std::string &out, const PlistArray &elements, int depth, const PlistIO::WriteOptions &options);
QByteArray writeBinaryPlist(const Plist &value, const PlistIO::WriteOptions &options);
QByteArray writeASCIIPlist(const Plist &value, const PlistIO::WriteOptions &options);

} // namespace detail
