/*
 * Adapts the layout cores, which do the arithmetic on plain sizes, to Qt's QLayout protocol. The
 * base class owns the items and their layout values, turns them into subviews the cores can
 * measure, and applies the placements a core returns. A resize follows one path: setGeometry()
 * strips the margins, hands the bounds and a fresh subview list to the core, and passes the result
 * to place(). Column, tab and ruler layouts also keep a cache in their core; invalidate() only
 * marks it stale, and it is renewed the next time it is needed.
 */
#include "PaletteLayouts.h"

#include <QtCore/QtMath>
#include <QtWidgets/QWidget>

#include <algorithm>

// Frees the layout items still held. A QWidgetItem does not own its widget, so the widgets live on
// under their parent.
PaletteMeasuredLayout::~PaletteMeasuredLayout()
{
    for (Entry &entry : m_items)
        delete entry.item;
}

void PaletteMeasuredLayout::addWidget(QWidget *widget, const LayoutSubview &values)
{
    // Gives the widget the layout's parent widget as its own parent; QLayout leaves this to the
    // subclass, and without it the widget would not appear in the window.
    addChildWidget(widget);
    m_items.push_back({new QWidgetItem(widget), values});
    invalidate();
}

// Takes ownership of the item. It gets default layout values, since this Qt entry point has no way
// to pass them.
void PaletteMeasuredLayout::addItem(QLayoutItem *item)
{
    m_items.push_back({item, {}});
    invalidate();
}

// Returns null past the end, which is how Qt's own walks over a layout know where to stop.
QLayoutItem *PaletteMeasuredLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? m_items[index].item : nullptr;
}

// Hands ownership of the item back to the caller. Later items move down by one, so indexes held
// from before no longer match.
QLayoutItem *PaletteMeasuredLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem *item = m_items[index].item;
    m_items.erase(m_items.begin() + index);
    invalidate();
    return item;
}

// Minimum size for a zero proposal; otherwise each dimension is settled separately, from the size
// hint if left open and from the clamped proposal if given.
QSizeF PaletteMeasuredLayout::sizeOf(const QLayoutItem &item, const LayoutProposal &proposal)
{
    if (item.isEmpty())
        return {};
    const QSize min = item.minimumSize();
    if (proposal.isZero())
        return min;
    const QSize hint = item.sizeHint();
    const QSize max = item.maximumSize();
    auto given = [](std::optional<double> value, int fallback, int low, int high) {
        if (!value)
            return double(fallback);
        // With a minimum of 40 and a maximum of 200, a proposal of 500 gives 200 and one of 10
        // gives 40. The upper bound is raised to the lower one when they cross, as std::clamp is
        // undefined for a high bound under the low one.
        return std::clamp(*value, double(low), double(std::max(low, high)));
    };
    return {given(proposal.width, hint.width(), min.width(), max.width()),
            given(proposal.height, hint.height(), min.height(), max.height())};
}

// Builds the list anew on each call, in the order of m_items, so a subview's index is also its
// item's index; place() relies on that.
std::vector<LayoutSubview> PaletteMeasuredLayout::subviews() const
{
    std::vector<LayoutSubview> list;
    list.reserve(m_items.size());
    for (const Entry &entry : m_items) {
        LayoutSubview subview = entry.values;
        const QLayoutItem *item = entry.item;
        // The closure keeps the bare item pointer, so a subview must not be measured after its
        // item has been deleted.
        subview.sizeThatFits = [item](const LayoutProposal &proposal) { return sizeOf(*item, proposal); };
        list.push_back(std::move(subview));
    }
    return list;
}

QRect PaletteMeasuredLayout::inner(const QRect &rect) const { return rect.marginsRemoved(contentsMargins()); }

// Rounds up before adding the margins so fractional content is not cut off: 100.2 by 20 with
// margins of 4 all round becomes 109 by 28.
QSize PaletteMeasuredLayout::outer(const QSizeF &size) const
{
    const QMargins m = contentsMargins();
    return QSize(qCeil(size.width()), qCeil(size.height())).grownBy(m);
}

void PaletteMeasuredLayout::place(const std::vector<LayoutPlacement> &placements, const QRect &bounds)
{
    std::vector<bool> placed(m_items.size(), false);
    for (const LayoutPlacement &placement : placements) {
        QLayoutItem *item = m_items[placement.index].item;
        // The item is measured again under the proposal the core chose for it; a placement carries
        // an origin and a proposal, and the size comes from here.
        const QSizeF size = sizeOf(*item, placement.proposal);
        item->setGeometry(QRectF(placement.origin, size).toRect());
        placed[placement.index] = true;
    }
    // What the layout does not place is kept out of sight.
    for (qsizetype index = 0; index < qsizetype(m_items.size()); ++index) {
        // QRect's bottom is its last row inside, hence the extra 1: for bounds at y 0 and height
        // 100, the item goes to y 100 with no size.
        if (!placed[index])
            m_items[index].item->setGeometry(QRect(bounds.bottomLeft() + QPoint(0, 1), QSize(0, 0)));
    }
}

// Column

void PaletteColumnLayout::invalidate()
{
    m_cacheStale = true;
    PaletteMeasuredLayout::invalidate();
}

// Builds the core's cache the first time and updates it after that, so the core can carry state
// over from one invalidation to the next. Const because the size questions need it too, which is
// why the core and its flags are mutable.
void PaletteColumnLayout::refreshCache() const
{
    if (!m_cacheStale)
        return;
    const auto list = subviews();
    if (m_cacheMade) {
        m_core.updateCache(list);
    } else {
        m_core.makeCache(list);
        m_cacheMade = true;
    }
    m_cacheStale = false;
}

const PaletteColumnLayoutCore &PaletteColumnLayout::core() const
{
    refreshCache();
    return m_core;
}

QSize PaletteColumnLayout::sizeHint() const
{
    // As tall as the palettes want, whichever of them are collapsed now for want of room: a
    // window sized by the hint shows them open.
    refreshCache();
    const auto list = subviews();
    return outer(QSizeF(m_core.combinedSize(list, std::nullopt).width(), m_core.idealHeight(list)));
}

// Asks the core for its answer to a zero proposal, under which each item reports its minimum size.
QSize PaletteColumnLayout::minimumSize() const
{
    refreshCache();
    return outer(m_core.sizeThatFits(LayoutProposal::zero(), subviews()));
}

void PaletteColumnLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    refreshCache();
    const QRect bounds = inner(rect);
    const auto list = subviews();
    const LayoutProposal proposal{double(bounds.width()), double(bounds.height())};
    // The returned size is not used. Sizing runs again with the final proposal, so anything the
    // core keeps from it belongs to these bounds and not to an earlier question such as
    // minimumSize().
    m_core.sizeThatFits(proposal, list);
    place(m_core.placeSubviews(bounds.topLeft(), bounds.size(), proposal, list), bounds);
}

// Tabs

void PaletteTabLayout::invalidate()
{
    m_cacheStale = true;
    PaletteMeasuredLayout::invalidate();
}

// Hands out the core with a current cache. Unlike the column, a stale cache is made again from
// scratch.
const PaletteTabLayoutCore &PaletteTabLayout::core() const
{
    if (m_cacheStale) {
        m_core.makeCache(subviews());
        m_cacheStale = false;
    }
    return m_core;
}

QSize PaletteTabLayout::sizeHint() const { return outer(core().sizeThatFits(LayoutProposal::infinity())); }

// Width zero with the height left open: the narrowest strip the core will answer for.
QSize PaletteTabLayout::minimumSize() const { return outer(core().sizeThatFits({0.0, std::nullopt})); }

void PaletteTabLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect bounds = inner(rect);
    place(core().placeSubviews(bounds.topLeft(), {double(bounds.width()), double(bounds.height())}, subviews()),
          bounds);
}

// Ruler row

void PaletteRulerLayout::invalidate()
{
    m_cacheStale = true;
    PaletteMeasuredLayout::invalidate();
}

// Asks the subviews directly and leaves the core and its cache alone. The height is that of the
// tallest item.
QSize PaletteRulerLayout::sizeHint() const
{
    QSizeF size;
    for (const LayoutSubview &subview : subviews()) {
        const QSizeF ideal = subview.size(LayoutProposal::unspecified());
        size = {size.width() + ideal.width(), std::max(size.height(), ideal.height())};
    }
    return outer(size);
}

QSize PaletteRulerLayout::minimumSize() const
{
    QSizeF size;
    for (const LayoutSubview &subview : subviews()) {
        const QSizeF min = subview.size(LayoutProposal::zero());
        size = {size.width() + min.width(), std::max(size.height(), min.height())};
    }
    return outer(size);
}

// The one place where the ruler's core is run, so isShrunk() answers from the last geometry set
// here.
void PaletteRulerLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect bounds = inner(rect);
    const auto list = subviews();
    if (m_cacheStale) {
        m_core.makeCache(list);
        m_cacheStale = false;
    }
    const LayoutProposal proposal{double(bounds.width()), double(bounds.height())};
    m_core.sizeThatFits(proposal, list);
    place(m_core.placeSubviews(bounds.topLeft(), proposal, list), bounds);
}

// Tool column

PaletteToolLayout::PaletteToolLayout(int minTools, double toolHeight, double toolWidth, QWidget *parent)
    : PaletteMeasuredLayout(parent), m_core{minTools, toolHeight, toolWidth}
{
    // Replaces the margins the style would supply, so the height given to visibleCells() is the
    // full height available to cells.
    setContentsMargins(0, 0, 0, 0);
}

int PaletteToolLayout::visibleCells(int height) const { return m_core.numberOfCells({m_core.toolWidth, double(height)}, subviews()); }

QSize PaletteToolLayout::sizeHint() const { return outer(m_core.sizeThatFits(LayoutProposal::infinity(), subviews())); }

// The unspecified proposal yields the minimum and the infinite one the hint; the core tells the
// two cases apart.
QSize PaletteToolLayout::minimumSize() const { return outer(m_core.sizeThatFits(LayoutProposal::unspecified(), subviews())); }

void PaletteToolLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect bounds = inner(rect);
    place(m_core.placeSubviews(QRectF(bounds), subviews()), bounds);
}
