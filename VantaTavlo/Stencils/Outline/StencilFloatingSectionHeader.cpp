/*
 * Pins a copy of a section's header at the top of the outline while that section's rows scroll
 * under it. Scrolling calls follow() at once; folding, model changes, resizes and new viewport
 * children go through scheduleFollow(), which gathers them into one later call. follow() keeps no
 * position of its own: it works out the section, the offset and the visibility again from what the
 * outline shows.
 */
#include "StencilFloatingSectionHeader.h"

#include "PaletteStencilOutlineViewCoordinator.h"
#include "StencilOutlineModel.h"
#include "StencilOutlineRowViews.h"

#include <TavloUI/Sidebar/PaletteNSOutlineView.h>

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <functional>

namespace {

// Watches the outline's viewport: a resize changes the header's width, and row views added
// later would be stacked over it.
class ViewportWatcher : public QObject
{
public:
    // The parent owns the watcher, so the callback goes away together with the header it calls.
    ViewportWatcher(QObject *parent, std::function<void()> changed) : QObject(parent), m_changed(std::move(changed)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)
            m_changed();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_changed;
};

} // namespace

// The widget is a child of the viewport, so its geometry is in the same coordinates as
// visualRect(). The coordinator is held by plain pointer and must outlive the header's use of it.
StencilFloatingSectionHeader::StencilFloatingSectionHeader(PaletteNSOutlineView &outline,
                                                           PaletteStencilOutlineViewCoordinator &coordinator)
    : QWidget(outline.viewport()), m_outline(&outline), m_coordinator(&coordinator)
{
    setObjectName(QStringLiteral("stencilFloatingSectionHeader"));
    hide();
    connect(outline.verticalScrollBar(), &QScrollBar::valueChanged, this, &StencilFloatingSectionHeader::follow);
    connect(&outline, &QTreeView::expanded, this, &StencilFloatingSectionHeader::scheduleFollow);
    connect(&outline, &QTreeView::collapsed, this, &StencilFloatingSectionHeader::scheduleFollow);
    outline.viewport()->installEventFilter(new ViewportWatcher(this, [this] { scheduleFollow(); }));
    // The model is read once, here, so the outline needs its model before the header is made.
    if (QAbstractItemModel *model = outline.model()) {
        connect(model, &QAbstractItemModel::modelReset, this, &StencilFloatingSectionHeader::scheduleFollow);
        connect(model, &QAbstractItemModel::layoutChanged, this, &StencilFloatingSectionHeader::scheduleFollow);
        connect(model, &QAbstractItemModel::rowsInserted, this, &StencilFloatingSectionHeader::scheduleFollow);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &StencilFloatingSectionHeader::scheduleFollow);
    }
}

std::optional<StencilDomain> StencilFloatingSectionHeader::section() const
{
    if (!isVisible() || !m_header)
        return std::nullopt;
    return m_header->domain();
}

void StencilFloatingSectionHeader::scheduleFollow()
{
    // Several signals in one turn, such as many rowsInserted, lead to a single follow(), which
    // runs when control is back in the event loop.
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, &StencilFloatingSectionHeader::follow);
}

void StencilFloatingSectionHeader::follow()
{
    m_scheduled = false;
    PaletteNSOutlineView *view = m_outline;
    QAbstractItemModel *model = view ? view->model() : nullptr;
    // A point just inside the corner finds the row at the top edge, at whatever depth; the loop
    // then climbs to its top-level row, the section.
    const QModelIndex top = view ? view->indexAt(QPoint(1, 1)) : QModelIndex();
    QModelIndex section = top;
    while (section.parent().isValid())
        section = section.parent();
    const std::optional<StencilOutlineItem> item = section.isValid() ? m_coordinator->item(section) : std::nullopt;
    const QRect own = section.isValid() ? view->visualRect(section) : QRect();
    // Only an unfolded section floats, once its own header has begun to go up out of sight.
    if (!model || !item || !StencilOutlineItems::isPlainSection(*item) || !view->isExpanded(section)
        || own.height() <= 0 || own.top() >= 0) {
        hide();
        return;
    }
    int y = 0;
    for (int row = section.row() + 1; row < model->rowCount(); ++row) {
        if (view->isRowHidden(row, QModelIndex()))
            continue;
        // The next shown section pushes the header up: with a height of 28 and the next header at
        // 20, y is min(0, 20 - 28) = -8. Without a next section y stays 0.
        y = std::min(0, view->visualRect(model->index(row, 0)).top() - own.height());
        break;
    }
    if (y <= -own.height()) {
        hide();
        return;
    }
    const StencilDomain domain = *StencilOutlineItems::section(*item);
    // The header is made again only when the section changes; otherwise scrolling just moves it.
    if (!m_header || m_header->domain() != domain) {
        if (m_header) {
            m_header->hide();
            // Deferred deletion lets a handler of the old header that is still running finish
            // first.
            m_header->deleteLater();
        }
        m_header = qobject_cast<PaletteOutlineHeader *>(m_coordinator->makeRowView(section, this));
        if (!m_header) {
            hide();
            return;
        }
        m_header->setFloating(true);
        m_header->show();
    }
    // Where the header's own row shows it, so it does not shift when it starts to float.
    setGeometry(own.left(), y, view->viewport()->width() - own.left(), own.height());
    m_header->setGeometry(rect());
    show();
    // Row views added to the viewport since the last call would otherwise cover the header.
    raise();
}
