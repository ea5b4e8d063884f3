/*
 * Lays child widgets out in one horizontal row and hides chosen ones when the width runs short. A
 * resize of the row runs tile() at once; added or removed views, a new optional list and events
 * caught from the row's views go through setNeedsTile(), which queues a single run. tile() holds
 * m_tiling while it shows, hides and moves views, so that eventFilter() ignores the events this
 * causes. Once m_deallocating is set, no layout is queued or run.
 */
#include "HFillView.h"

#include <QtCore/QChildEvent>
#include <QtCore/QTimer>

#include <algorithm>
#include <cmath>

namespace {
/// Edges closer than this to where they were keep the old frame.
constexpr double EdgeTolerance = 0.05;
} // namespace

HFillView::HFillView(QWidget *parent) : QWidget(parent) {}

HFillView::~HFillView()
{
    // Set before anything else, as both setNeedsTile() and tile() refuse to work from here on.
    m_deallocating = true;
    for (const RowView &entry : std::as_const(m_row))
        if (entry.view)
            entry.view->removeEventFilter(this);
}

void HFillView::addRowView(QWidget *view, Sizing sizing)
{
    if (!view)
        return;
    view->setParent(this);
    // tile() lays a fixed view out by its current width, so the hint applied here becomes its
    // width in the row. The event filter goes on afterwards and does not see this first resize.
    if (view->sizeHint().isValid())
        view->resize(view->sizeHint());
    m_row.append({view, sizing});
    view->installEventFilter(this);
    updateGeometry();
    setNeedsTile();
}

bool HFillView::isOptional(const QWidget *view) const
{
    return std::any_of(m_optional.begin(), m_optional.end(), [view](const QPointer<QWidget> &v) { return v == view; });
}

void HFillView::setOptionalSubviews(const QList<QWidget *> &views)
{
    // Compared with the views still alive, since optionalSubviews() leaves destroyed ones out.
    if (views == optionalSubviews())
        return;
    m_optional.clear();
    if (views.isEmpty())
        return;
    for (QWidget *view : views)
        m_optional.append(view);
    setNeedsTile();
}

QList<QWidget *> HFillView::optionalSubviews() const
{
    QList<QWidget *> views;
    for (const QPointer<QWidget> &view : m_optional)
        if (view)
            views.append(view);
    return views;
}

void HFillView::setNeedsTile()
{
    if (m_deallocating || m_tilePending)
        return;
    m_tilePending = true;
    // A direct tile(), from resizeEvent() for instance, may come before the timer. It clears the
    // flag, and the callback then finds nothing left to do. With `this` as the context, a
    // destroyed row gets no callback.
    QTimer::singleShot(0, this, [this] {
        if (m_tilePending)
            tile();
    });
}

void HFillView::tile()
{
    m_tilePending = false;
    if (m_deallocating || m_tiling)
        return;
    m_tiling = true;
    struct Slot
    {
        QWidget *view;
        bool flexible;
    };
    QList<Slot> placed;
    double fixedWidth = 0;
    int flexibleCount = 0;
    for (const RowView &entry : std::as_const(m_row)) {
        QWidget *view = entry.view;
        // Hidden views take no room, but optional ones stay candidates: an earlier run may have
        // hidden them, and this is how they can come back.
        if (!view || (view->isHidden() && !isOptional(view)))
            continue;
        const bool flexible = entry.sizing == Sizing::Flexible;
        placed.append({view, flexible});
        if (flexible)
            ++flexibleCount;
        else
            fixedWidth += view->width();
    }
    // Optional views give way in their order while the row is too narrow.
    const double available = width();
    for (const QPointer<QWidget> &optional : std::as_const(m_optional)) {
        const auto slot = std::find_if(placed.begin(), placed.end(), [&](const Slot &s) { return s.view == optional; });
        if (slot == placed.end())
            continue;
        // Each flexible view counts as one pixel here, the least it is given below. Take a row 300
        // wide with fixed views of 200, 100 and 80, the last two optional in that order: 380 is
        // too wide, so the 100 is hidden; the remaining 280 fits, so the 80 is shown.
        if (flexibleCount + fixedWidth <= available) {
            slot->view->setVisible(true);
            continue;
        }
        slot->view->setVisible(false);
        if (slot->flexible)
            --flexibleCount;
        else
            fixedWidth -= slot->view->width();
        placed.erase(slot);
    }
    const double share = (available - fixedWidth) / std::max(flexibleCount, 1);
    double x = 0;
    double sharesGiven = 0;
    double flexibleGiven = 0;
    bool changed = false;
    for (const Slot &slot : std::as_const(placed)) {
        QWidget *view = slot.view;
        const QRect old = view->geometry();
        double w = old.width();
        if (slot.flexible) {
            // Rounding the running total instead of each share keeps the widths adding up to the
            // room. Three flexible views in 100 pixels have shares of 33.33 and get 33, 34 and 33.
            // The floor of 1 also covers a share that is zero or negative because the fixed views
            // fill the row.
            sharesGiven += share;
            w = std::max(std::round(sharesGiven - flexibleGiven), 1.0);
            flexibleGiven += w;
        }
        // The hinted height, or the present one without a hint, is capped at the row's height and
        // centred: 24 in a row of 40 starts at 8.
        const int height = std::min(view->sizeHint().height() > 0 ? view->sizeHint().height() : old.height(), this->height());
        const QRect frame(int(std::round(x)), (this->height() - height) / 2, int(w), height);
        const bool moved = std::abs(frame.left() - old.left()) >= EdgeTolerance
                           || std::abs(frame.right() - old.right()) >= EdgeTolerance || frame.top() != old.top()
                           || frame.height() != old.height();
        if (moved) {
            view->setGeometry(frame);
            changed = true;
            x = frame.x() + frame.width();
        } else {
            // The next view starts at the edge of the frame really in place, so a view left alone
            // causes no gap or overlap.
            x = old.x() + old.width();
        }
    }
    m_tiling = false;
    if (changed)
        update();
}

QSize HFillView::sizeHint() const
{
    int width = 0, height = 0;
    for (const RowView &entry : m_row) {
        if (!entry.view || entry.view->isHidden())
            continue;
        const QSize hint = entry.view->sizeHint();
        width += entry.sizing == Sizing::Fixed ? entry.view->width() : std::max(hint.width(), 1);
        height = std::max(height, hint.height());
    }
    return {width, height};
}

QSize HFillView::minimumSizeHint() const
{
    // No minimum width, so that a parent layout can squeeze the row until its optional views give
    // way.
    return {0, sizeHint().height()};
}

void HFillView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    tile();
}

void HFillView::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    if (m_deallocating || !event->child()->isWidgetType())
        return;
    if (event->removed()) {
        auto *gone = static_cast<QWidget *>(event->child());
        // A view removed because it is being destroyed may already read as null through its
        // QPointer, so null entries are dropped along with the matching one.
        m_optional.removeIf([gone](const QPointer<QWidget> &v) { return v == gone || !v; });
        m_row.removeIf([gone](const RowView &r) { return r.view == gone || !r.view; });
        setNeedsTile();
    }
}

bool HFillView::eventFilter(QObject *watched, QEvent *event)
{
    // A row view that changes its own size, or is shown or hidden, moves the others.
    if (!m_tiling && (event->type() == QEvent::Resize || event->type() == QEvent::ShowToParent
                      || event->type() == QEvent::HideToParent || event->type() == QEvent::LayoutRequest)) {
        if (event->type() == QEvent::LayoutRequest) {
            auto *view = static_cast<QWidget *>(watched);
            const auto entry = std::find_if(m_row.begin(), m_row.end(), [view](const RowView &r) { return r.view == view; });
            // A fixed view whose content now needs more width grows to its hint; it is not shrunk
            // when the hint gets smaller.
            if (entry != m_row.end() && entry->sizing == Sizing::Fixed && view->sizeHint().width() > view->width())
                view->resize(view->sizeHint().width(), view->height());
        }
        updateGeometry();
        setNeedsTile();
    }
    return QWidget::eventFilter(watched, event);
}
