#pragma once
// A canvas's automatic-layout settings. Optional per canvas; observable by key; every setter
// registers its own undo and posts ModelDidChangeNotification from the canvas.
//
// `layoutType` 0 arranges graphics in rows and columns (no graph engine), 1 runs the graph
// layout named by `layoutEngine` ("dot", "neato", "circo", "fdp", "twopi"; anything else reads as
// "dot"). Lengths: `dotRankSep`, `dotNodeSep` and `neatoLineLength` are inches;
// `circoMinDist` and `twoPiRankSep` are points; the separations are factors.
//
// Ranks (hierarchical layouts) are kept by the graphics' unique identifiers, so they survive
// saving and reading.

#include <TavloShapes/Model/ObservableCanvasSettings.h>

#include <QtCore/QString>

#include <memory>
#include <vector>

class Graphic;

/// The rank a graphic asks for in a hierarchical layout.
enum class LayoutRankSetting { Any = -3, Min = -2, Max = -1, Same = 0 };

class TAVLOSHAPES_EXPORT LayoutInfo : public ObservableCanvasSettings
{
public:
    struct RankGroup
    {
        LayoutRankSetting rank = LayoutRankSetting::Same;
        std::vector<int> uniqueIDs;
        bool operator==(const RankGroup &) const = default;
    };

    static std::shared_ptr<LayoutInfo> make() { return std::shared_ptr<LayoutInfo>(new LayoutInfo); }
    std::shared_ptr<LayoutInfo> copy() const { return std::shared_ptr<LayoutInfo>(new LayoutInfo(*this)); }

    static bool isKnownEngine(const QString &engine);

    int layoutType() const { return m_layoutType; }
    void setLayoutType(int type);
    /// A known engine name; an unknown stored name reads as "dot".
    QString layoutEngine() const;
    void setLayoutEngine(const QString &engine);
    int hierarchicalOrientation() const { return m_orientation; }
    void setHierarchicalOrientation(int orientation);
    /// Top to bottom or bottom to top: ranks are stacked vertically.
    bool isVertical() const { return m_orientation == 1 || m_orientation == 3 || m_orientation < 0 || m_orientation > 3; }

    double dotRankSep() const { return m_dotRankSep; }
    void setDotRankSep(double inches);
    double dotNodeSep() const { return m_dotNodeSep; }
    void setDotNodeSep(double inches);
    double neatoLineLength() const { return m_neatoLineLength; }
    void setNeatoLineLength(double inches);
    double neatoSeparation() const { return m_neatoSeparation; }
    void setNeatoSeparation(double factor);
    bool neatoOverlap() const { return m_neatoOverlap; }
    void setNeatoOverlap(bool overlap);
    double circoMinDist() const { return m_circoMinDist; }
    void setCircoMinDist(double points);
    double twoPiRankSep() const { return m_twoPiRankSep; }
    void setTwoPiRankSep(double points);
    double twoPiSeparation() const { return m_twoPiSeparation; }
    void setTwoPiSeparation(double factor);
    bool twoPiOverlap() const { return m_twoPiOverlap; }
    void setTwoPiOverlap(bool overlap);

    /// 0 off, 2 lay out again after every structural change.
    int autoLayout() const { return m_autoLayout; }
    void setAutoLayout(int autoLayout);
    /// 0 all graphics, 1 connected graphics only.
    int layoutTarget() const { return m_layoutTarget; }
    void setLayoutTarget(int target);
    bool layoutAfterImport() const { return m_layoutAfterImport; }
    void setLayoutAfterImport(bool layout);
    bool layoutNow() const { return m_layoutNow; }
    void setLayoutNow(bool now);
    /// Whether the next chance to lay out should be taken.
    bool willAutolayout() const { return m_autoLayout == 2 || m_layoutNow; }
    bool autoStyle() const { return m_autoStyle; }
    void setAutoStyle(bool autoStyle);

    // Ranks ------------------------------------------------------------------------------
    LayoutRankSetting rankForGraphic(const Graphic &graphic) const;
    void clearRankForGraphic(Graphic &graphic);
    void makeGraphicsAnyRank(const std::vector<Graphic *> &graphics);
    void makeGraphicsMinRank(const std::vector<Graphic *> &graphics);
    void makeGraphicsMaxRank(const std::vector<Graphic *> &graphics);
    /// Puts the graphics together on one rank (a new group of their own).
    void makeGraphicsSameRank(const std::vector<Graphic *> &graphics);
    const std::vector<RankGroup> &rankGroups() const { return m_rankGroups; }
    const RankGroup *minRankGroup() const;
    const RankGroup *maxRankGroup() const;
    /// Where the graphic ranks, counting only the same-rank groups: the index of its group
    /// among them, or -1 (max), -2 (min), -3 (any) for a graphic in none.
    int rankGroupIndexForGraphic(const Graphic &graphic) const;
    /// Adds the graphic to the same-rank group `index` (counted as above, from 0); when there
    /// are fewer, empty groups are appended up to it and then a group holding only the graphic.
    /// The graphic should hold no rank yet (clearRankForGraphic()).
    void addGraphicToRankGroup(Graphic &graphic, int index);

    // Property list ----------------------------------------------------------------------
    PlistDictionary propertyListRepresentation() const;
    /// Reads every key it recognises; missing or wrong-typed values keep their defaults.
    static std::shared_ptr<LayoutInfo> fromPropertyList(const PlistDictionary &plist);

private:
    LayoutInfo() = default;
    LayoutInfo(const LayoutInfo &other) = default;
    void setRankGroups(const std::vector<RankGroup> &groups);
    void moveToRank(const std::vector<Graphic *> &graphics, LayoutRankSetting rank);

    int m_layoutType = 1;
    QString m_engine = QStringLiteral("dot");
    int m_orientation = 1;
    double m_dotRankSep = 0.5;
    double m_dotNodeSep = 0.25;
    double m_neatoLineLength = 1.0;
    double m_neatoSeparation = 0.0;
    bool m_neatoOverlap = false;
    double m_circoMinDist = 2.0;
    double m_twoPiRankSep = 2.0;
    double m_twoPiSeparation = 0.0;
    bool m_twoPiOverlap = false;
    int m_autoLayout = 0;
    int m_layoutTarget = 0;
    bool m_layoutAfterImport = false;
    bool m_layoutNow = false;
    bool m_autoStyle = false;
    std::vector<RankGroup> m_rankGroups;
};
