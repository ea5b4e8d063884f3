#pragma once
// The request of an automatic layout: the nodes, edges, clusters and rank constraints of a
// graph plus the engine and its settings. A plain value, so it can be built on the main
// thread and handed to a runner.
//
// Units: node, label and fixed-position lengths are points in the canvas space (origin top
// left, y down). Engine settings keep Graphviz's own units (inches, or factors) as noted.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <utility>

class Error;

/// Extra Graphviz attributes passed through unchanged (name, value), in order. Values are
/// written as quoted strings, except HTML-like labels a node, edge or cluster marks as such. Attributes that would make Graphviz read files
/// ("image", "shapefile", "imagepath", "fontpath") or choose another engine ("layout") are
/// dropped.
using LayoutAttributes = QList<std::pair<QString, QString>>;

enum class LayoutNodeShape { Box, Ellipse, Circle, Record, Point, Plaintext, Diamond };

struct TAVLOSHAPES_EXPORT LayoutNode
{
    QString id;                           ///< unique among the nodes; any text
    double width = 54.0;                  ///< points
    double height = 36.0;                 ///< points
    std::optional<QPointF> position;      ///< centre, points; a start position for neato
    bool pinned = false;                  ///< with a position: neato keeps the node there
    std::optional<QSizeF> labelSize;      ///< an outside label placed by the engine
    LayoutNodeShape shape = LayoutNodeShape::Box;
    LayoutAttributes attributes;
    /// The engine sizes the node from its attributes (label, font, shape, margins) instead of
    /// taking width and height as fixed; the graphic is given the size the engine chose and
    /// keeps it (its text no longer resizes it).
    bool sizedByEngine = false;
    /// Names of `attributes` entries whose values are HTML-like labels (the markup between
    /// the outer angle brackets). They are written as <...> when DotGraphWriter accepts the
    /// markup (DotGraphWriter::isSafeHtmlLabel), else as quoted strings.
    QStringList htmlValued = {};
};

struct TAVLOSHAPES_EXPORT LayoutEdge
{
    QString id;                           ///< unique among the edges
    QString tail;                         ///< node id
    QString head;                         ///< node id
    QString tailPort;                     ///< Graphviz port ("n", "se", ...), empty for none
    QString headPort;
    std::optional<QSizeF> labelSize;      ///< points; dot makes room for it
    double weight = 1.0;                  ///< dot: keeps heavier edges shorter and straighter
    int minLength = 1;                    ///< dot: least rank difference between the ends
    LayoutAttributes attributes;
    QStringList htmlValued = {};          ///< as LayoutNode::htmlValued
};

struct TAVLOSHAPES_EXPORT LayoutCluster
{
    QString id;                           ///< unique among the clusters
    QString parentId;                     ///< enclosing cluster, empty at top level
    QStringList nodeIds;                  ///< direct members; a node is in at most one cluster
    std::optional<QSizeF> labelSize;      ///< room for the cluster's title, points
    LayoutAttributes attributes;
    /// The subgraph's background takes the frame the engine drew for the cluster (with the
    /// room it made for the title) instead of being fitted to the members.
    bool framedByEngine = false;
    QStringList htmlValued = {};          ///< as LayoutNode::htmlValued
};

/// Nodes the hierarchical engine puts on one rank (`Same`), or on the first (`Min`,
/// `Source`) or last (`Max`, `Sink`) rank, as the model's `makeGraphicsSameRank:`,
/// `makeGraphicsMinRank:` and `makeGraphicsMaxRank:` ask.
struct TAVLOSHAPES_EXPORT LayoutRankGroup
{
    enum class Kind { Same, Min, Max, Source, Sink };
    Kind kind = Kind::Same;
    QStringList nodeIds;
};

enum class LayoutSplines { EngineDefault, None, Line, Polyline, Curved, Orthogonal, Spline };

struct TAVLOSHAPES_EXPORT LayoutOptions
{
    QString engine = QStringLiteral("dot");  ///< "dot", "neato", "circo", "fdp" or "twopi"
    /// The model's `hierarchicalOrientation`: 0 left to right, 1 top to bottom,
    /// 2 right to left, 3 bottom to top; other values count as 1.
    int hierarchicalOrientation = 1;
    std::optional<double> dotRankSep;        ///< inches
    std::optional<double> dotNodeSep;        ///< inches
    std::optional<double> neatoLineLength;   ///< preferred edge length, inches
    std::optional<double> neatoSeparation;   ///< margin factor around nodes ("sep")
    std::optional<bool> neatoOverlap;        ///< false: the engine removes node overlaps
    std::optional<double> circoMinDist;      ///< inches
    std::optional<double> twoPiRankSep;      ///< inches
    std::optional<double> twoPiSeparation;   ///< margin factor around nodes ("sep")
    std::optional<bool> twoPiOverlap;
    LayoutSplines splines = LayoutSplines::EngineDefault;
    LayoutAttributes graphAttributes;
    LayoutAttributes nodeAttributes;         ///< defaults for every node
    LayoutAttributes edgeAttributes;         ///< defaults for every edge
};

class TAVLOSHAPES_EXPORT LayoutGraph
{
public:
    static constexpr qsizetype MaxNodes = 200000;
    static constexpr qsizetype MaxEdges = 1000000;
    static constexpr qsizetype MaxClusters = 20000;
    static constexpr int MaxClusterDepth = 64;
    static constexpr qsizetype MaxAttributes = 64;      ///< per list
    static constexpr qsizetype MaxTextLength = 65536;   ///< ids, ports, attribute names and values
    static constexpr double MaxLength = 1.0e6;          ///< points, for sizes and positions

    static bool isKnownEngine(const QString &engine);

    /// Checks every rule the layout relies on: ids unique and non-empty, edges and groups
    /// naming existing nodes, a node in at most one cluster, clusters forming a tree no
    /// deeper than MaxClusterDepth, finite sizes within MaxLength, counts and texts within
    /// the limits above, a known engine. Returns false with a TavloShapesErrors error.
    bool validate(Error *error) const;

    QList<LayoutNode> nodes;
    QList<LayoutEdge> edges;
    QList<LayoutCluster> clusters;
    QList<LayoutRankGroup> rankGroups;
    LayoutOptions options;
};
