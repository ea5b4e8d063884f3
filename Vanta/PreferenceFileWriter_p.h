#pragma once
// Writes the changes of the preference store into its settings file, off the thread that made
// them. A change is written a short while after it was made, together with every change made in
// the meantime (one write for a burst of changes); flush() writes what is waiting at once. Each
// write applies only this process's changes to the file as it is on disk now (keys another
// program changed stay), through QSettings, so the file keeps QSettings' format, and replaces
// the file in one step (a temporary file renamed over it): a process that ends in the middle of
// a write leaves the previous complete file.

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace detail {

class PreferenceFileWriter
{
public:
    /// How long a change waits for others to join its write.
    static constexpr std::chrono::milliseconds WriteDelay {500};

    /// Writes into `iniFilePath` (INI format, as QSettings writes it).
    explicit PreferenceFileWriter(QString iniFilePath);
    /// Writes what is still waiting, then stops the writing thread.
    ~PreferenceFileWriter();
    PreferenceFileWriter(const PreferenceFileWriter &) = delete;
    PreferenceFileWriter &operator=(const PreferenceFileWriter &) = delete;

    const QString &filePath() const { return m_filePath; }

    /// Queues storing `value` under `key` (a normalised key).
    void setValue(const QString &key, const QVariant &value);
    /// Queues removing `key` and every key below it (`key/...`), as QSettings::remove does.
    void remove(const QString &key);
    /// Writes every change queued so far and returns when the file holds them (or the write
    /// failed, which is logged; the changes then wait for the next write).
    void flush();

private:
    /// What is to become of one key: removed first (with the keys below it), then given a value.
    struct Change
    {
        bool removes = false;
        std::optional<QVariant> value;
    };
    using Changes = QMap<QString, Change>; // in key order: a key comes before the keys below it

    /// Records a change under the lock and has the writing thread write it WriteDelay later.
    template<typename Record>
    void queue(Record record);
    void run();
    void writeQueued();
    /// Puts a batch whose write failed back in front of what was queued since.
    void requeue(const Changes &failed);

    const QString m_filePath;
    std::mutex m_mutex; // guards the fields below it up to m_thread
    std::condition_variable m_wake;
    Changes m_queued;
    std::optional<std::chrono::steady_clock::time_point> m_due;
    bool m_stopping = false;
    std::thread m_thread; // started by the first change
    std::mutex m_writing; // one write at a time, batches in the order they were taken
};

} // namespace detail
