#include "PreferenceStore_p.h"

#include "PreferenceFile.h"
#include "PreferenceFileWriter_p.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSettings>

namespace detail {

namespace {
const QString organizationName = QStringLiteral("vantaworks");
const QString applicationName = QStringLiteral("VantaTavlo");

/// The key as QSettings files it: no empty sections ("a//b" is "a/b"), no slash at either end.
QString normalizedKey(const QString &key)
{
    if (!key.startsWith(QLatin1Char('/')) && !key.endsWith(QLatin1Char('/')) && !key.contains(QLatin1String("//")))
        return key;
    return key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

/// Whether the file holds `value` already as `stored`: the same value, or the text the file
/// keeps for a number, a truth value or a list of one text, as it reads back from the file.
bool storesAlready(const QVariant &stored, const QVariant &value)
{
    if (stored == value)
        return true;
    if (stored.typeId() != QMetaType::QString)
        return false;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toString() == stored.toString();
    case QMetaType::QStringList: {
        const QStringList list = value.toStringList();
        return list.size() == 1 && list.front() == stored.toString();
    }
    default:
        return false;
    }
}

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

// The writer writes what is still waiting as it goes.
PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::flush()
{
    std::shared_ptr<PreferenceFileWriter> writer;
    {
        std::lock_guard lock(m_mutex);
        writer = m_writer;
    }
    if (writer)
        writer->flush();
}

void PreferenceStore::setStorageFile(const QString &iniFilePath)
{
    std::shared_ptr<PreferenceFileWriter> previous;
    std::lock_guard lock(m_mutex);
    previous = std::move(m_writer);
    // The file may be the one just left: it gets its last changes before it is read again.
    if (previous)
        previous->flush();
    // Read as QSettings always has, the user's file with the fallbacks beside it.
    const std::unique_ptr<QSettings> settings = iniFilePath.isEmpty()
                                                    ? std::make_unique<QSettings>(organizationName, applicationName)
                                                    : std::make_unique<QSettings>(iniFilePath, QSettings::IniFormat);
    m_values.clear();
    for (const QString &key : settings->allKeys())
        m_values.insert(key, settings->value(key));
    m_writer = std::make_shared<PreferenceFileWriter>(settings->fileName());
}

void PreferenceStore::flushAtExitOfTheApplication()
{
    if (m_flushesAtExit)
        return;
    m_flushesAtExit = true;
    qAddPostRoutine([] {
        PreferenceStore &store = instance();
        {
            std::lock_guard lock(store.m_mutex);
            store.m_flushesAtExit = false; // a later application registers again
        }
        store.flush();
    });
}

QVariant PreferenceStore::value(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    const auto stored = m_values.constFind(normalizedKey(key));
    return stored != m_values.cend() ? *stored : m_defaults.value(key);
}

QVariant PreferenceStore::storedValue(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.value(normalizedKey(key));
}

QVariant PreferenceStore::registeredDefault(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    return m_defaults.value(key);
}

bool PreferenceStore::hasStoredValue(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.contains(normalizedKey(key));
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
            if (!m_values.contains(normalizedKey(it.key())))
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
    const QString stored = normalizedKey(key);
    if (stored.isEmpty())
        return; // as QSettings, which stores nothing under no key
    {
        std::lock_guard lock(m_mutex);
        // The value the file has already: nothing to write, nobody to tell (every start sets
        // some keys again, and a file written needs a disk's flush).
        if (const auto found = m_values.constFind(stored); found != m_values.cend() && storesAlready(*found, value))
            return;
        m_values.insert(stored, value);
        m_writer->setValue(stored, value);
        flushAtExitOfTheApplication();
    }
    notify(key);
}

void PreferenceStore::removeValue(const QString &key)
{
    const QString stored = normalizedKey(key);
    {
        std::lock_guard lock(m_mutex);
        if (!m_values.contains(stored))
            return;
        // As QSettings::remove: the keys below it go too.
        const QString below = stored + QLatin1Char('/');
        m_values.removeIf([&](const auto &entry) { return entry.key() == stored || entry.key().startsWith(below); });
        m_writer->remove(stored);
        flushAtExitOfTheApplication();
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

void PreferenceFile::flush()
{
    detail::PreferenceStore::instance().flush();
}
