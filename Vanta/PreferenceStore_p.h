#pragma once
// The one layer every preference read and write goes through: the QSettings file, the registered
// defaults (kept in memory, never written) and the per-key change observers. QSettings tells
// nobody of changes, so observers hear of exactly the writes made through this layer.

#include <Vanta/CallbackList.h>

#include <QtCore/QHash>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <memory>
#include <mutex>

class QSettings;

namespace detail {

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

    /// Points the store at an INI file (empty: the user's own settings of the application).
    void setStorageFile(const QString &iniFilePath);

private:
    PreferenceStore();
    ~PreferenceStore();
    void notify(const QString &key);

    mutable std::recursive_mutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
    QVariantMap m_defaults;
    QHash<QString, std::shared_ptr<CallbackList<>>> m_observers;
};

} // namespace detail
