/*
 * Joins repeated rebuild requests into one queued run; requests made meanwhile are dropped with
 * their functions.
 */
#include "InspectorRebuild.h"

#include <QtCore/QTimer>
#include <QtWidgets/QLayout>
#include <QtWidgets/QWidget>

void InspectorRebuild::request(QWidget *owner, std::function<void()> rebuild)
{
    if (m_queued)
        return;
    m_queued = true;
    QTimer::singleShot(0, owner, [this, rebuild = std::move(rebuild)] {
        // Cleared first, so that the rebuild itself can ask for another run.
        m_queued = false;
        rebuild();
    });
}

void InspectorRebuild::clear(QWidget &owner)
{
    delete owner.layout();
    for (QWidget *child : owner.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete child;
}
