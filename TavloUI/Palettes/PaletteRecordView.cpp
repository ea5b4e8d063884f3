/*
 * Rebuilds a view's content from scratch when a watched record changes. A notice sets a flag and
 * queues one zero-delay timer; the rebuild then drops the old subscriptions, layout and child
 * widgets before build() fills the view and watches its records anew.
 */
#include "PaletteRecordView.h"

#include <QtCore/QTimer>
#include <QtWidgets/QLayout>

PaletteRecordView::PaletteRecordView(const PaletteEnvironment &environment, QWidget *parent)
    : QWidget(parent), m_environment(environment)
{
}

void PaletteRecordView::watch(const PaletteObservable &record)
{
    m_tokens.push_back(record.observe([this] { scheduleRebuild(); }));
}

void PaletteRecordView::watch(const PaletteObservable &record, std::function<int()> value)
{
    // The last answer lives inside the callback: going from 2 to 2 is ignored, from 2 to 3
    // rebuilds.
    m_tokens.push_back(record.observe([this, value, last = value()]() mutable {
        const int now = value();
        if (now == last)
            return;
        last = now;
        scheduleRebuild();
    }));
}

void PaletteRecordView::scheduleRebuild()
{
    if (m_rebuildScheduled)
        return;
    m_rebuildScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // A direct rebuildNow() in the meantime clears the flag, and this timer then does nothing.
        if (m_rebuildScheduled)
            rebuildNow();
    });
}

void PaletteRecordView::rebuildNow()
{
    m_rebuildScheduled = false;
    m_tokens.clear();
    if (QLayout *old = layout()) {
        while (QLayoutItem *item = old->takeAt(0)) {
            if (QWidget *widget = item->widget()) {
                widget->hide();
                widget->deleteLater();
            }
            delete item;
        }
        // A widget takes no second layout while it still has one.
        delete old;
    }
    for (QObject *child : children())
        if (auto *widget = qobject_cast<QWidget *>(child); widget && !widget->isWindow()) {
            widget->hide();
            widget->deleteLater();
        }
    build();
}
