#pragma once
// Reading a property list whose bytes arrive in pieces.

#include <Vanta/Plist.h>

#include <functional>

namespace PlistIO {

/// Reads a property list whose bytes arrive in pieces (a file read in blocks, what a
/// decompressor makes of it) without gathering them: `next` replaces `piece` with the next
/// bytes and answers true, or answers false at the end. XML is read as the pieces arrive; the
/// other forms are gathered and read whole. A source that can fail keeps its own failure and
/// the caller checks it whatever this answers: a damaged tail may follow a complete value.
VANTA_EXPORT Plist read(const std::function<bool(QByteArray &piece)> &next, Error *error, Format *detected = nullptr,
                        const ReadOptions &options = {});

/// Receives the written text a piece at a time.
using PlistWriteSink = std::function<void(const char *bytes, qsizetype length)>;

/// Writes the XML form of `value` to `sink` in pieces of about a megabyte, never holding the
/// whole text: the same bytes as write(value, Format::XML, options).
VANTA_EXPORT void writeXML(const Plist &value, const PlistWriteSink &sink, const WriteOptions &options = {});

} // namespace PlistIO
