#pragma once
// The arithmetic of the palette layouts, over measurements only: a palette column that collapses
// palettes from the lowest priority when it is short and expands them from the highest when it
// grows, a tab strip that shows tabs at their ideal or minimum widths, a ruler row that shrinks
// and grows palettes like the column but across, and a tool column that decides how many tool
// cells fit. The QLayout adapters in PaletteLayouts.h feed them from widgets.

#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteType.h>
#include <TavloUI/TavloUIExport.h>

#include <QtCore/QHash>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <functional>
#include <optional>
#include <vector>

/// A size offered to a subview: each dimension a number or left open.
struct TAVLOUI_EXPORT LayoutProposal
{
    std::optional<double> width;
    std::optional<double> height;

    static LayoutProposal zero() { return {0.0, 0.0}; }
    static LayoutProposal unspecified() { return {}; }
    static LayoutProposal infinity();
    bool isZero() const;
    bool isInfinity() const;
    bool operator==(const LayoutProposal &other) const = default;
};

/// How a palette of a column takes part in collapsing and expanding.
enum class PaletteLayoutSetting { fixed, flexible, collapsed };

/// One subview as the layouts see it: its layout values and its size under a proposal.
struct TAVLOUI_EXPORT LayoutSubview
{
    PaletteType type = PaletteType::none;
    PaletteLayoutSetting setting = PaletteLayoutSetting::fixed;
    DisplayMode displayMode = DisplayMode::full;
    double priority = 0;
    int numberOfTools = 14;
    std::function<QSizeF(const LayoutProposal &)> sizeThatFits;

    QSizeF size(const LayoutProposal &proposal) const { return sizeThatFits ? sizeThatFits(proposal) : QSizeF(); }
};

/// Where one subview goes: its top-left corner and the proposal it is given.
struct TAVLOUI_EXPORT LayoutPlacement
{
    qsizetype index = 0;
    QPointF origin;
    LayoutProposal proposal;
};

namespace PaletteLayoutOrder {
/// Subview indexes by layout priority, highest first; equal priorities keep their order.
TAVLOUI_EXPORT std::vector<qsizetype> byPriority(const std::vector<LayoutSubview> &subviews);
} // namespace PaletteLayoutOrder

/// The measurement a column keeps of one palette type.
struct TAVLOUI_EXPORT PaletteProposedViewSize
{
    QSizeF minSize;
    QSizeF idealSize;
    bool collapsed = false;
    DisplayMode displayMode = DisplayMode::full;

    QSizeF current() const { return collapsed ? minSize : idealSize; }
};

/// The column layout: palettes stacked top to bottom without gaps.
class TAVLOUI_EXPORT PaletteColumnLayoutCore
{
public:
    using Cache = QHash<PaletteType, PaletteProposedViewSize>;

    void makeCache(const std::vector<LayoutSubview> &subviews);
    /// Measures palettes seen for the first time, those whose display mode changed, and the
    /// context and fill palettes (whose content follows the selection) every time. Entries of
    /// types that left the column are dropped, so they no longer count in the minimum size.
    void updateCache(const std::vector<LayoutSubview> &subviews);
    QSizeF sizeThatFits(const LayoutProposal &proposal, const std::vector<LayoutSubview> &subviews);
    std::vector<LayoutPlacement> placeSubviews(const QPointF &topLeft, const QSizeF &bounds,
                                               const LayoutProposal &proposal,
                                               const std::vector<LayoutSubview> &subviews) const;
    QSizeF combinedSize(const std::vector<LayoutSubview> &subviews, std::optional<double> width) const;
    /// The height of the palettes with none collapsed: what the column asks for.
    double idealHeight(const std::vector<LayoutSubview> &subviews) const;

    const Cache &cache() const { return m_cache; }
    bool isCollapsed(PaletteType type) const;

    /// A zero-sized palette counts this high in the column.
    static constexpr double emptyPaletteHeight = 30;

private:
    void measure(const LayoutSubview &subview);
    QSizeF cacheSize(bool ideal) const;

    Cache m_cache;
};

/// The tab strip layout: tabs in one row, left to right.
class TAVLOUI_EXPORT PaletteTabLayoutCore
{
public:
    enum class Tier { min, max, ideal };
    struct ViewSize
    {
        QSizeF minSize;
        QSizeF maxSize;
        bool isSelected = false;
    };

    void makeCache(const std::vector<LayoutSubview> &subviews);
    QSizeF sizeThatFits(const LayoutProposal &proposal) const;
    Tier tier(std::optional<double> width) const;
    std::vector<LayoutPlacement> placeSubviews(const QPointF &topLeft, const LayoutProposal &proposal,
                                               const std::vector<LayoutSubview> &subviews) const;
    const std::vector<ViewSize> &cache() const { return m_sizes; }

private:
    QSizeF tierSize(Tier tier) const;
    QSizeF sizeIn(Tier tier, const ViewSize &size) const;

    std::vector<ViewSize> m_sizes;
};

/// The ruler row layout: palettes in one row that shrink to their minimum width when short.
class TAVLOUI_EXPORT PaletteRulerLayoutCore
{
public:
    void makeCache(const std::vector<LayoutSubview> &subviews);
    QSizeF sizeThatFits(const LayoutProposal &proposal, const std::vector<LayoutSubview> &subviews);
    std::vector<LayoutPlacement> placeSubviews(const QPointF &topLeft, const LayoutProposal &proposal,
                                               const std::vector<LayoutSubview> &subviews) const;
    /// Whether the palette at `index` is shown at its minimum width.
    bool isShrunk(qsizetype index) const;

private:
    QSizeF rowSize(const std::vector<LayoutSubview> &subviews) const;

    std::vector<LayoutProposal> m_proposals;
};

/// The tool column layout: equal cells in one column, as many as fit.
struct TAVLOUI_EXPORT PaletteToolLayoutCore
{
    int minTools = 1;
    double toolHeight = 32;
    double toolWidth = 32;

    int numberOfCells(const LayoutProposal &proposal, const std::vector<LayoutSubview> &subviews) const;
    QSizeF sizeThatFits(const LayoutProposal &proposal, const std::vector<LayoutSubview> &subviews) const;
    /// Buttons that do not fit are placed out of sight, three cells below the bottom edge.
    std::vector<LayoutPlacement> placeSubviews(const QRectF &bounds, const std::vector<LayoutSubview> &subviews) const;
};
