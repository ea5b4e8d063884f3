#pragma once
// Reads the layout helper's JSON answer into a LayoutResult for the request it answers,
// mapping the writer's names back to the request's ids and turning Graphviz's coordinates
// (origin bottom left, y up) into the canvas space (see LayoutResult.h).

#include <TavloShapes/Layout/LayoutResult.h>
#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QByteArray>

#include <optional>

class Error;
class LayoutGraph;

class TAVLOSHAPES_EXPORT LayoutAnswerReader
{
public:
    /// The result, or none with a LayoutAnswerMalformed error when the answer is not valid
    /// JSON of the helper's form, names an unknown node, edge or cluster, holds a number that
    /// is not finite, or leaves out a node or an edge of the request.
    static std::optional<LayoutResult> read(const QByteArray &answer, const LayoutGraph &graph, Error *error);
};
