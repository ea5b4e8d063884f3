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

    bool isActive() const { return m_active; }
    QString filename() const { return m_filename; }
    QString message() const { return m_message; }
    qint64 totalWork() const { return m_total; }
    qint64 work() const { return m_work; }
    /// 0 ... 1, or 0 without a total.
    double fractionDone() const { return m_total > 0 ? double(m_work) / double(m_total) : 0.0; }

    /// Called after every change.
    [[nodiscard]] NotificationToken observe(std::function<void()> observer) { return m_observers.add(std::move(observer)); }

private:
    VTImportStatus() = default;
    void changed() { m_observers.notify(); }

    bool m_active = false;
    QString m_filename;
    QString m_message;
    qint64 m_total = 0;
    qint64 m_work = 0;
    CallbackList<> m_observers;
};
