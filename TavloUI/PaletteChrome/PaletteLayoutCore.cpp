#include "PaletteLayoutCore.h"


#include <QtCore/QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>


namespace {
constexpr double infinite = std::numeric_limits<double>::infinity();

bool isEmptySize(const QSizeF &size) { return size.width() == 0 && size.height() == 0; }
} // namespace

LayoutProposal LayoutProposal::infinity() { return {infinite, infinite}; }

bool LayoutProposal::isZero() const { return width == 0.0 && height == 0.0; }

bool LayoutProposal::isInfinity() const { return width == infinite && height == infinite; }

std::vector<qsizetype> PaletteLayoutOrder::byPriority(const std::vector<LayoutSubview> &subviews)
{
    std::vector<qsizetype> order(subviews.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return subviews[a].priority > subviews[b].priority; });
    return order;
}

// Column

void PaletteColumnLayoutCore::measure(const LayoutSubview &subview)
{
    m_cache.insert(subview.type, {subview.size(LayoutProposal::zero()), subview.size(LayoutProposal::unspecified()),
                                  false, subview.displayMode});
}

void PaletteColumnLayoutCore::makeCache(const std::vector<LayoutSubview> &subviews)
{
    m_cache.clear();
    for (const LayoutSubview &subview : subviews)
        measure(subview);
}

void PaletteColumnLayoutCore::updateCache(const std::vector<LayoutSubview> &subviews)
{
    QSet<PaletteType> present;
    for (const LayoutSubview &subview : subviews) {
        present.insert(subview.type);
        const auto entry = m_cache.constFind(subview.type);
        if (entry == m_cache.constEnd() || subview.type == PaletteType::smart || subview.type == PaletteType::fill
            || entry->displayMode != subview.displayMode)
            measure(subview);
    }
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        if (present.contains(it.key()))
            ++it;
        else
            it = m_cache.erase(it);
    }
}

bool PaletteColumnLayoutCore::isCollapsed(PaletteType type) const
{
    const auto entry = m_cache.constFind(type);
    return entry != m_cache.constEnd() && entry->collapsed;
}

QSizeF PaletteColumnLayoutCore::cacheSize(bool ideal) const
{
    double width = 0;
    double height = 0;
    for (const PaletteProposedViewSize &entry : m_cache) {
        const QSizeF size = ideal ? entry.idealSize : entry.minSize;
        width = std::max(width, size.width());
        height += size.height();
    }
    return {width, height};
}

QSizeF PaletteColumnLayoutCore::combinedSize(const std::vector<LayoutSubview> &subviews,
                                             std::optional<double> width) const
{
    double widest = 0;
    double height = 0;
    for (const LayoutSubview &subview : subviews) {
        const auto entry = m_cache.constFind(subview.type);
        if (entry == m_cache.constEnd())
            continue;
        const QSizeF size = entry->current();
        height += isEmptySize(size) ? emptyPaletteHeight : size.height();
        widest = std::max(widest, size.width());
    }
    return {width.value_or(widest), height};
}

double PaletteColumnLayoutCore::idealHeight(const std::vector<LayoutSubview> &subviews) const
{
    double height = 0;
    for (const LayoutSubview &subview : subviews) {
        const auto entry = m_cache.constFind(subview.type);
        if (entry != m_cache.constEnd())
            height += isEmptySize(entry->idealSize) ? emptyPaletteHeight : entry->idealSize.height();
    }
    return height;
}

QSizeF PaletteColumnLayoutCore::sizeThatFits(const LayoutProposal &proposal, const std::vector<LayoutSubview> &subviews)
{
    if (subviews.empty())
        return {0, 0};
    if (proposal.isZero() || proposal.height == 0.0)
        return cacheSize(false);
    if (proposal.isInfinity())
        return cacheSize(true);
    const QSizeF measured = combinedSize(subviews, proposal.width);
    if (!proposal.height)
        return measured;
    const double height = *proposal.height;
    const std::vector<qsizetype> order = PaletteLayoutOrder::byPriority(subviews);
    if (measured.height() > height) {
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            const auto entry = m_cache.find(subviews[*it].type);
            if (entry == m_cache.end() || isEmptySize(entry->current()))
                continue;
            entry->collapsed = true;
            const QSizeF smaller = combinedSize(subviews, proposal.width);
            if (smaller.height() < height)
                return {smaller.width(), height};
        }
        return measured;
    }
    if (measured.height() == height)
        return measured;
    QSizeF last = measured;
    for (qsizetype index : order) {
        if (subviews[index].setting == PaletteLayoutSetting::collapsed)
            continue;
        const auto entry = m_cache.find(subviews[index].type);
        if (entry == m_cache.end() || !entry->collapsed)
            continue;
        entry->collapsed = false;
        const QSizeF larger = combinedSize(subviews, proposal.width);
        if (larger.height() > height) {
            entry->collapsed = true;
            return {last.width(), height};
        }
        last = larger;
    }
    return {last.width(), height};
}

std::vector<LayoutPlacement> PaletteColumnLayoutCore::placeSubviews(const QPointF &topLeft, const QSizeF &bounds,
                                                                    const LayoutProposal &proposal,
                                                                    const std::vector<LayoutSubview> &subviews) const
{
    std::vector<LayoutPlacement> placements;
    if (subviews.empty() || !(proposal.height.value_or(0) > 0) || !(proposal.width.value_or(0) > 0))
        return placements;
    // The first flexible palette, while expanded, takes the height the others leave.
    std::optional<qsizetype> flexible;
    double spare = 0;
    const auto first = std::find_if(subviews.begin(), subviews.end(),
                                    [](const LayoutSubview &s) { return s.setting == PaletteLayoutSetting::flexible; });
    if (first != subviews.end()) {
        const auto entry = m_cache.constFind(first->type);
        if (entry != m_cache.constEnd() && !entry->collapsed) {
            double used = 0;
            for (const LayoutSubview &subview : subviews) {
                const auto other = m_cache.constFind(subview.type);
                if (other != m_cache.constEnd())
                    used += other->current().height();
            }
            flexible = first - subviews.begin();
            spare = std::max(0.0, bounds.height() - used)
                    + first->size({entry->idealSize.width(), entry->idealSize.height()}).height();
        }
    }
    double y = topLeft.y();
    for (qsizetype index = 0; index < qsizetype(subviews.size()); ++index) {
        const auto entry = m_cache.constFind(subviews[index].type);
        if (entry == m_cache.constEnd())
            continue;
        double height = entry->current().height();
        if (flexible == index && spare > 0)
            height = spare;
        const LayoutProposal given{proposal.width, height};
        placements.push_back({index, {topLeft.x(), y}, given});
        y += subviews[index].size(given).height();
    }
    return placements;
}

// Tabs

void PaletteTabLayoutCore::makeCache(const std::vector<LayoutSubview> &subviews)
{
    m_sizes.assign(subviews.size(), ViewSize{});
    const std::vector<qsizetype> order = PaletteLayoutOrder::byPriority(subviews);
    for (qsizetype index : order)
        m_sizes[index] = {subviews[index].size(LayoutProposal::zero()),
                          subviews[index].size(LayoutProposal::unspecified()), index == order.front()};
}

QSizeF PaletteTabLayoutCore::sizeIn(Tier tier, const ViewSize &size) const
{
    switch (tier) {
    case Tier::min:
        return size.minSize;
    case Tier::max:
        return size.maxSize;
    case Tier::ideal:
        return size.isSelected ? size.maxSize : size.minSize;
    }
    return size.minSize;
}

QSizeF PaletteTabLayoutCore::tierSize(Tier tier) const
{
    double width = 0;
    double height = 0;
    for (const ViewSize &size : m_sizes) {
        const QSizeF chosen = sizeIn(tier, size);
        width += chosen.width();
        height = std::max(height, chosen.height());
    }
    return {width, height};
}

PaletteTabLayoutCore::Tier PaletteTabLayoutCore::tier(std::optional<double> width) const
{
    if (!width)
        return Tier::min;
    if (*width == infinite || tierSize(Tier::max).width() <= *width)
        return Tier::max;
    if (tierSize(Tier::ideal).width() <= *width)
        return Tier::ideal;
    return Tier::min;
}

QSizeF PaletteTabLayoutCore::sizeThatFits(const LayoutProposal &proposal) const
{
    if (m_sizes.empty())
        return {0, 0};
    // An open width gives the minimum tier, uncapped.
    const Tier chosen = proposal.width ? tier(proposal.width) : Tier::min;
    QSizeF size = tierSize(chosen);
    if (chosen == Tier::min && proposal.width)
        size.setWidth(std::min(size.width(), *proposal.width));
    return size;
}

std::vector<LayoutPlacement> PaletteTabLayoutCore::placeSubviews(const QPointF &topLeft, const LayoutProposal &proposal,
                                                                 const std::vector<LayoutSubview> &subviews) const
{
    std::vector<LayoutPlacement> placements;
    if (subviews.empty() || subviews.size() != m_sizes.size())
        return placements;
    const Tier chosen = tier(proposal.width);
    double x = topLeft.x();
    for (qsizetype index = 0; index < qsizetype(subviews.size()); ++index) {
        const QSizeF size = sizeIn(chosen, m_sizes[index]);
        const LayoutProposal given{size.width(), proposal.height.value_or(size.height())};
        placements.push_back({index, {x, topLeft.y()}, given});
        x += subviews[index].size(given).width();
    }
    return placements;
}

// Ruler row

void PaletteRulerLayoutCore::makeCache(const std::vector<LayoutSubview> &subviews)
{
    m_proposals.assign(subviews.size(), LayoutProposal::unspecified());
}

bool PaletteRulerLayoutCore::isShrunk(qsizetype index) const
{
    return index >= 0 && index < qsizetype(m_proposals.size()) && m_proposals[index].isZero();
}

QSizeF PaletteRulerLayoutCore::rowSize(const std::vector<LayoutSubview> &subviews) const
{
    double width = 0;
    double height = 0;
    for (qsizetype index = 0; index < qsizetype(subviews.size()); ++index) {
        const QSizeF size = subviews[index].size(m_proposals[index]);
        width += size.width();
        height = std::max(height, size.height());
    }
    return {width, height};
}

QSizeF PaletteRulerLayoutCore::sizeThatFits(const LayoutProposal &proposal, const std::vector<LayoutSubview> &subviews)
{
    if (subviews.empty() || !proposal.width)
        return {0, 0};
    if (m_proposals.size() != subviews.size())
        makeCache(subviews);
    const double width = *proposal.width;
    const QSizeF measured = rowSize(subviews);
    const std::vector<qsizetype> order = PaletteLayoutOrder::byPriority(subviews);
    if (measured.width() > width) {
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            if (m_proposals[*it].isZero())
                continue;
            m_proposals[*it] = LayoutProposal::zero();
            const QSizeF smaller = rowSize(subviews);
            if (smaller.width() < width)
                return {width, smaller.height()};
        }
        return measured;
    }
    if (measured.width() == width)
        return measured;
    QSizeF last = measured;
    for (qsizetype index : order) {
        if (m_proposals[index] == LayoutProposal::unspecified())
            continue;
        m_proposals[index] = LayoutProposal::unspecified();
        const QSizeF larger = rowSize(subviews);
        if (larger.width() > width) {
            m_proposals[index] = LayoutProposal::zero();
            return {width, last.height()};
        }
        last = larger;
    }
    return {width, last.height()};
}

std::vector<LayoutPlacement> PaletteRulerLayoutCore::placeSubviews(const QPointF &topLeft,
                                                                   const LayoutProposal &proposal,
                                                                   const std::vector<LayoutSubview> &subviews) const
{
    std::vector<LayoutPlacement> placements;
    if (subviews.empty())
        return placements;
    double x = topLeft.x();
    for (qsizetype index = 0; index < qsizetype(subviews.size()); ++index) {
        const LayoutProposal cached =
            index < qsizetype(m_proposals.size()) ? m_proposals[index] : LayoutProposal::unspecified();
        const QSizeF size = subviews[index].size(cached);
        LayoutProposal given{size.width(), size.height()};
        if (size.height() == 0)
            given.height = proposal.height;
        placements.push_back({index, {x, topLeft.y()}, given});
        x += size.width();
    }
    return placements;
}

// Tool column

int PaletteToolLayoutCore::numberOfCells(const LayoutProposal &proposal, const std::vector<LayoutSubview> &subviews) const
{
    if (!proposal.height || subviews.empty())
        return minTools;
    const double height = *proposal.height;
    // A cell of no height, or a height that is no number, cannot say how many fit.
    if (height == 0 || std::isnan(height) || !(toolHeight > 0) || !std::isfinite(toolHeight))
        return minTools;
    const int tools = subviews.front().numberOfTools;
    if (height == infinite)
        return tools;
    return int(std::min<double>(tools, std::trunc(height / toolHeight)));
}

QSizeF PaletteToolLayoutCore::sizeThatFits(const LayoutProposal &proposal, const std::vector<LayoutSubview> &subviews) const
{
    return {toolWidth, numberOfCells(proposal, subviews) * toolHeight};
}

std::vector<LayoutPlacement> PaletteToolLayoutCore::placeSubviews(const QRectF &bounds,
                                                                  const std::vector<LayoutSubview> &subviews) const
{
    std::vector<LayoutPlacement> placements;
    double y = bounds.top();
    const LayoutProposal cell{toolWidth, toolHeight};
    for (qsizetype index = 0; index < qsizetype(subviews.size()); ++index) {
        if (bounds.bottom() < y + toolHeight) {
            placements.push_back({index, {bounds.left(), bounds.bottom() + 3 * toolHeight}, cell});
            continue;
        }
        placements.push_back({index, {bounds.left(), y}, cell});
        y += subviews[index].size(cell).height();
    }
    return placements;
}
