#include "PreferenceStore_p.h"

#include <QtCore/QSettings>

namespace detail {

namespace {
const QString organizationName = QStringLiteral("vantaworks");
const QString applicationName = QStringLiteral("VantaTavlo");
}

PreferenceStore &PreferenceStore::instance()
{
    static PreferenceStore store;
    return store;
}

PreferenceStore::PreferenceStore()
{
    setStorageFile({});
}

PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::setStorageFile(const QString &iniFilePath)
{
    std::lock_guard lock(m_mutex);
    if (m_settings)
        m_settings->sync();
    if (iniFilePath.isEmpty())
        m_settings = std::make_unique<QSettings>(organizationName, applicationName);
    else
        m_settings = std::make_unique<QSettings>(iniFilePath, QSettings::IniFormat);
}

QVariant PreferenceStore::value(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    if (m_settings->contains(key))
        return m_settings->value(key);
    return m_defaults.value(key);
}

QVariant PreferenceStore::storedValue(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    return m_settings->value(key);
}

QVariant PreferenceStore::registeredDefault(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    return m_defaults.value(key);
}

bool PreferenceStore::hasStoredValue(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    return m_settings->contains(key);
}

void PreferenceStore::registerDefaults(const QVariantMap &defaults)
{
    QStringList changed;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = defaults.begin(); it != defaults.end(); ++it) {
            if (m_defaults.value(it.key()) == it.value())
                continue;
            m_defaults.insert(it.key(), it.value());
            // A new default changes what a key without a stored value reads.
            if (!m_settings->contains(it.key()))
                changed.append(it.key());
        }
    }
    for (const QString &key : std::as_const(changed))
        notify(key);
}

void PreferenceStore::registerDefaultIfAbsent(const QString &key, const QVariant &value)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_defaults.contains(key) || !value.isValid())
            return;
    }
    registerDefaults({{key, value}});
}

void PreferenceStore::setValue(const QString &key, const QVariant &value)
{
    if (!value.isValid()) {
        removeValue(key);
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_settings->setValue(key, value);
    }
    notify(key);
}

void PreferenceStore::removeValue(const QString &key)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_settings->contains(key))
            return;
        m_settings->remove(key);
    }
    notify(key);
}

NotificationToken PreferenceStore::addObserver(const QString &key, std::function<void()> observer)
{
    std::lock_guard lock(m_mutex);
    auto &list = m_observers[key];
    if (!list)
        list = std::make_shared<CallbackList<>>();
    return list->add(std::move(observer));
}

void PreferenceStore::notify(const QString &key)
{
    std::shared_ptr<CallbackList<>> list;
    {
        std::lock_guard lock(m_mutex);
        list = m_observers.value(key);
    }
    if (list)
        list->notify();
}

} // namespace detail
