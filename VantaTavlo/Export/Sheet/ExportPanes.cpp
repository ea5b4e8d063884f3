/*
 * Shows or hides a set of widgets in no fixed order, skipping null entries so callers needn't
 * filter.
 */
#include "ExportPanes.h"

#include <QtWidgets/QWidget>

namespace ExportViews {

void showWithViews(const QSet<QWidget *> &views)
{
    for (QWidget *view : views)
        if (view)
            view->setHidden(false);
}

void hideWithViews(const QSet<QWidget *> &views)
{
    for (QWidget *view : views)
        if (view)
            view->setHidden(true);
}

} // namespace ExportViews
