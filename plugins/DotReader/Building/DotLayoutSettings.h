#pragma once
// The automatic-layout settings a DOT graph's top-level attributes ask for.

#include <DotReader/Parser/DotAttributes.h>

#include <QtCore/QStringList>

#include <optional>

class LayoutInfo;

struct DotLayoutSettings
{
    double rankSeparation = 0.5;  ///< inches ("ranksep")
    double nodeSeparation = 0.25; ///< inches ("nodesep")
    /// The hierarchical orientation: 0 left to right, 1 top to bottom, 2 right to left,
    /// 3 bottom to top.
    int orientation = 1;
    /// "ranksep" in points, only when the graph gives one.
    std::optional<double> twoPiRankSeparation;

    /// Reads "ranksep", "nodesep" and "rankdir"; an unknown direction is logged as
    /// "Unknown rank direction %@" and counts as top to bottom.
    static DotLayoutSettings fromGraphAttributes(const DotAttributes &attributes);

    /// Points between objects in a row (nodesep) and in a column (ranksep).
    double spaceBetweenObjectsInRow() const { return nodeSeparation * 72.0; }
    double spaceBetweenObjectsInColumn() const { return rankSeparation * 72.0; }

    /// Sets target 0, type 1, the orientation, both separations, automatic layout 2 and
    /// layout after import on `info`.
    void applyTo(LayoutInfo *info) const;
};

/// The layout engine the graph's first statement names, when it is one the reader knows
/// (exact case); empty otherwise.
QString dotFileIncludedEngine(const QString &text);
