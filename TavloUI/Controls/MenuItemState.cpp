#include "MenuItemState.h"

#include <QtGui/QAction>
#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

namespace {

const char *const StateProperty = "checkState";
const char *const DashProperty = "mixedStateDash";

QIcon dash()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(QColor(128, 128, 128), 2));
    painter.drawLine(4, 8, 12, 8);
    return QIcon(pixmap);
}

} // namespace

void MenuItemState::show(QAction &item, Qt::CheckState state)
{
    item.setProperty(StateProperty, int(state));
    if (state == Qt::PartiallyChecked) {
        item.setChecked(false);
        item.setCheckable(false);
        if (!item.property(DashProperty).toBool()) {
            item.setIcon(dash());
            item.setProperty(DashProperty, true);
        }
        return;
    }
    // The item's own icon, if any, is not touched; only the dash goes.
    if (item.property(DashProperty).toBool()) {
        item.setIcon(QIcon());
        item.setProperty(DashProperty, false);
    }
    item.setCheckable(true);
    item.setChecked(state == Qt::Checked);
}

Qt::CheckState MenuItemState::shown(const QAction &item)
{
    return Qt::CheckState(item.property(StateProperty).toInt());
}
