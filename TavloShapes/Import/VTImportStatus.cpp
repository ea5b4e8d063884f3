/*
 * Keeps the state of the running import and notifies the observers after each change made here. A
 * run starts with beginOpeningFilename, which resets the last run's progress and cancellation, and
 * ends with done.
 */
#include "VTImportStatus.h"

#include <algorithm>

VTImportStatus &VTImportStatus::sharedStatus()
{
    static VTImportStatus status;
    return status;
}

void VTImportStatus::beginOpeningFilename(const QString &filename)
{
    m_active = true;
    m_cancellable = false;
    m_cancelled = false;
    m_filename = filename;
    m_message.clear();
    m_total = 0;
    m_work = 0;
    changed();
}

void VTImportStatus::setTotalWork(qint64 total)
{
    m_total = std::max<qint64>(0, total);
    // Lowering the total pulls the work down with it: 80 of 100 becomes 50 of 50.
    m_work = std::min(m_work, m_total);
    changed();
}

void VTImportStatus::setWork(qint64 work)
{
    m_work = std::clamp<qint64>(work, 0, m_total);
    changed();
}

void VTImportStatus::incrementWork()
{
    setWork(m_work + 1);
}

void VTImportStatus::setMessage(const QString &message)
{
    m_message = message;
    changed();
}

void VTImportStatus::done()
{
    m_active = false;
    m_cancellable = false;
    m_work = m_total;
    changed();
}

void VTImportStatus::setCancellable(bool cancellable)
{
    m_cancellable = cancellable;
    changed();
}

void VTImportStatus::cancel()
{
    m_cancelled = true;
    changed();
}

bool VTImportStatus::keepWaiting()
{
    // Observers run first, so a cancel() made during this notification already shows in the
    // answer.
    changed();
    return !m_cancelled;
}
