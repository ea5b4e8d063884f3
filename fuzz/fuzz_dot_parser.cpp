// fuzz-links: DotFormat
// Feeds arbitrary bytes to the DOT reader: it must succeed or fail with an Error, and whatever it
// read must refer only to things that exist.

#include <DotReader/Parser/DotFile.h>

#include <Vanta/Error.h>

#include <QtCore/QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool refersToExisting(const DotGraph &graph, const DotGraphicRef &ref)
{
    switch (ref.kind) {
    case DotGraphicRef::Kind::Node:
        return ref.index >= 0 && size_t(ref.index) < graph.nodes().size();
    case DotGraphicRef::Kind::Cluster:
        return ref.index >= 0 && size_t(ref.index) < graph.clusters().size();
    case DotGraphicRef::Kind::Line:
        return ref.index >= 0 && size_t(ref.index) < graph.edges().size();
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    DotParserLimits limits;
    limits.maxItems = 100000;
    DotGraph graph;
    Error error;
    if (!DotFile::read(input, &graph, &error, limits) && error.isNull())
        abort();
    for (const DotEdge &edge : graph.edges()) {
        if (!refersToExisting(graph, edge.tail.graphic) || !refersToExisting(graph, edge.head.graphic))
            abort();
    }
    for (const DotCluster &cluster : graph.clusters()) {
        for (const DotGraphicRef &member : cluster.graphics) {
            if (!refersToExisting(graph, member))
                abort();
        }
    }
    DotParser::parseGraphForLayoutAttribute(DotFile::decode(input));
    return 0;
}
