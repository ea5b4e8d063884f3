#pragma once
// Reading a property list whose bytes arrive in pieces.

#include <Vanta/Plist.h>

#include <functional>
#include <string>
#include <unordered_map>

namespace PlistIO {

/// Reads a property list whose bytes arrive in pieces (a file read in blocks, what a
/// decompressor makes of it) without gathering them: `next` appends the next bytes to `piece`
/// and answers true, or answers false at the end, having appended nothing. XML is read as the pieces arrive; the
/// other forms are gathered and read whole. A source that can fail keeps its own failure and
/// the caller checks it whatever this answers: a damaged tail may follow a complete value.
VANTA_EXPORT Plist read(const std::function<bool(QByteArray &piece)> &next, Error *error, Format *detected = nullptr,
                        const ReadOptions &options = {});

/// The form of the property list whose first bytes (a few kilobytes) are `start`, as read()
/// recognises it.
VANTA_EXPORT Format formatOf(const QByteArray &start);

/// Receives the written text a piece at a time.
using PlistWriteSink = std::function<void(const char *bytes, qsizetype length)>;

/// Writes the XML form of `value` to `sink` in pieces of about a megabyte, never holding the
/// whole text: the same bytes as write(value, Format::XML, options).
VANTA_EXPORT void writeXML(const Plist &value, const PlistWriteSink &sink, const WriteOptions &options = {});

/// Hands the text of an array's elements, as the writer writes them at `depth`, to `sink` in
/// order (at least one element, none null); answers false when it cannot.
using XMLElementsWriter = std::function<bool(int depth, const PlistWriteSink &sink)>;
/// Arrays of a value whose elements are made only while the value is written (a long list
/// written by several threads as the file is made): the value holds each such array empty.
using DeferredXMLArrays = std::unordered_map<const PlistArray *, XMLElementsWriter>;

/// writeXML with the elements of `deferred`'s arrays written by their writers, where the value
/// holds them; answers false, having stopped there, when one of them fails.
VANTA_EXPORT bool writeXML(const Plist &value, const PlistWriteSink &sink, const DeferredXMLArrays &deferred,
                           const WriteOptions &options = {});

/// Appends to `out` the text of `elements` (the null ones skipped) as writeXML writes them at
/// `depth`: inside an array written at `depth - 1`.
VANTA_EXPORT void appendXMLElements(std::string &out, const PlistArray &elements, int depth,
                                    const WriteOptions &options = {});

} // namespace PlistIO
