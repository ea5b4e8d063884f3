#pragma once
// The one layer every preference read and write goes through: the stored values, the registered
// defaults (kept in memory, never written) and the per-key change observers. The stored values
// are read from the settings file once, when the store is pointed at it, and kept in memory: a
// read never touches the disk, and a write is seen by every read at once. The file itself is
// written a moment later on a thread of its own (PreferenceFileWriter), so a write never waits
// for the disk; flush() and setStorageFile() write at once, and so does the end of the process
// (the destruction of the QCoreApplication, and of the store). Observers hear of exactly the
// writes made through this layer.

#include <Vanta/CallbackList.h>

#include <QtCore/QHash>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <memory>
#include <mutex>

namespace detail {

class PreferenceFileWriter;

class PreferenceStore
{
public:
    static PreferenceStore &instance();

    /// The stored value, else the registered default, else an invalid QVariant.
    QVariant value(const QString &key) const;
    QVariant storedValue(const QString &key) const;
    QVariant registeredDefault(const QString &key) const;
    bool hasStoredValue(const QString &key) const;

    void registerDefaults(const QVariantMap &defaults);
    /// Registers `value` as the default of `key` unless the key has one already.
    void registerDefaultIfAbsent(const QString &key, const QVariant &value);

    /// Stores `value` (an invalid one removes the key) and then tells the key's observers.
    void setValue(const QString &key, const QVariant &value);
    /// Removes the stored value; observers hear of it only when there was one.
    void removeValue(const QString &key);

    /// Observers run on the writing thread, after the write, outside any lock.
    NotificationToken addObserver(const QString &key, std::function<void()> observer);

    /// Writes the changes made to the file so far, and returns when it holds them.
    void flush();
    /// Writes the changes made so far to the current file, then points the store at an INI file
    /// (empty: the user's own settings of the application) and reads it.
    void setStorageFile(const QString &iniFilePath);

private:
    PreferenceStore();
    ~PreferenceStore();
    void notify(const QString &key);
    /// Has the end of the running QCoreApplication write what is still waiting.
    void flushAtExitOfTheApplication();

    mutable std::recursive_mutex m_mutex;
    QHash<QString, QVariant> m_values; // what the file held when read, with the changes since
    std::shared_ptr<PreferenceFileWriter> m_writer;
    bool m_flushesAtExit = false;
    QVariantMap m_defaults;
    QHash<QString, std::shared_ptr<CallbackList<>>> m_observers;
};

} // namespace detail
