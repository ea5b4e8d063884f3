#pragma once
// Progress of the running import, shown by the application while a filter reads. One shared
// object; filters report through it, the application observes it. Main thread only.

#include <TavloShapes/TavloShapesExport.h>

#include <Vanta/CallbackList.h>
#include <Vanta/NotificationToken.h>

#include <QtCore/QString>

class TAVLOSHAPES_EXPORT VTImportStatus
{
public:
    static VTImportStatus &sharedStatus();

    void beginOpeningFilename(const QString &filename);
    /// Negative totals count as 0; work is kept within 0 ... total.
    void setTotalWork(qint64 total);
    void setWork(qint64 work);
    void incrementWork();
    void setMessage(const QString &message);
    void done();

    /// Whether someone watches imports and offers Cancel for long steps (an application
    /// window). Without one, steps keep their time limits: nobody could stop them.
    void setOffersCancel(bool offers) { m_offersCancel = offers; }
    bool offersCancel() const { return m_offersCancel; }
    /// Marks the step under way as one the user may stop (a long layout): the application
    /// offers Cancel while it runs.
    void setCancellable(bool cancellable);
    /// What Cancel does: asks the running import to stop. Cleared when the next file begins.
    void cancel();
    /// Called over and over while a cancellable step waits, so that observers can keep the
    /// screen alive; answers whether to go on waiting (false once cancelled).
    bool keepWaiting();

    bool isActive() const { return m_active; }
    QString filename() const { return m_filename; }
    QString message() const { return m_message; }
    qint64 totalWork() const { return m_total; }
    qint64 work() const { return m_work; }
    bool isCancellable() const { return m_cancellable; }
    bool isCancelled() const { return m_cancelled; }
    /// 0 ... 1, or 0 without a total.
    double fractionDone() const { return m_total > 0 ? double(m_work) / double(m_total) : 0.0; }

    /// Called after every change.
    [[nodiscard]] NotificationToken observe(std::function<void()> observer) { return m_observers.add(std::move(observer)); }

private:
    VTImportStatus() = default;
    void changed() { m_observers.notify(); }

    bool m_active = false;
    bool m_offersCancel = false;
    bool m_cancellable = false;
    bool m_cancelled = false;
    QString m_filename;
    QString m_message;
    qint64 m_total = 0;
    qint64 m_work = 0;
    CallbackList<> m_observers;
};
