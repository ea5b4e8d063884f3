// fuzz-links: TavloShapes
// Feeds arbitrary bytes to the reader of the layout helper's answer (its JSON of positions,
// splines and cluster boxes) for a small graph of three nodes, two edges and a cluster: any
// input must end in a result or an Error, never a crash, hang or huge allocation.
#include <TavloShapes/Layout/LayoutAnswerReader.h>
#include <TavloShapes/Layout/LayoutGraph.h>

#include <Vanta/Error.h>

#include <QtCore/QByteArray>

#include <cstddef>
#include <cstdint>
#include <tuple>

namespace {

LayoutGraph requestGraph()
{
    LayoutGraph graph;
    for (const char *id : {"a", "b", "c"}) {
        LayoutNode node;
        node.id = QString::fromLatin1(id);
        node.width = 54.0;
        node.height = 36.0;
        graph.nodes.push_back(node);
    }
    for (const auto &[id, tail, head] : {std::tuple {"ab", "a", "b"}, std::tuple {"bc", "b", "c"}}) {
        LayoutEdge edge;
        edge.id = QString::fromLatin1(id);
        edge.tail = QString::fromLatin1(tail);
        edge.head = QString::fromLatin1(head);
        graph.edges.push_back(edge);
    }
    graph.clusters = {{QStringLiteral("one"), {}, {QStringLiteral("a"), QStringLiteral("b")}, {}, {}}};
    return graph;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    static const LayoutGraph graph = requestGraph();
    const QByteArray answer = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), qsizetype(size));
    Error error;
    (void)LayoutAnswerReader::read(answer, graph, &error);
    return 0;
}
