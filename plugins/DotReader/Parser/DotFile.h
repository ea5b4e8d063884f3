#pragma once
// Reading a DOT file's bytes: the text encoding and the parse in one call.

#include "DotGraph.h"
#include "DotParser.h"

#include <Vanta/Error.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

class DotFile
{
public:
    /// The text of a DOT file: UTF-8 when the bytes are valid UTF-8 (a byte-order mark is
    /// dropped), UTF-16 when they start with its byte-order mark, otherwise Latin-1, the
    /// other encoding Graphviz reads.
    static QString decode(const QByteArray &bytes);

    /// Decodes and parses `bytes` into `graph`.
    static bool read(const QByteArray &bytes, DotGraph *graph, Error *error, const DotParserLimits &limits = {});
};
