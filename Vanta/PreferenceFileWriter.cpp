#include "PreferenceFileWriter_p.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QSettings>

Q_LOGGING_CATEGORY(lcPreferenceFile, "vanta.preferences", QtWarningMsg)

namespace detail {

namespace {

/// Whether `key` is `ancestor` or lies below it.
bool isAtOrBelow(const QString &key, const QString &ancestor)
{
    return key == ancestor || (key.startsWith(ancestor) && key.at(ancestor.size()) == QLatin1Char('/'));
}

} // namespace

PreferenceFileWriter::PreferenceFileWriter(QString iniFilePath) : m_filePath(std::move(iniFilePath)) {}

PreferenceFileWriter::~PreferenceFileWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    writeQueued();
}

template<typename Record>
void PreferenceFileWriter::queue(Record record)
{
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        record();
        if (!m_due) {
            m_due = std::chrono::steady_clock::now() + WriteDelay;
            wake = true;
        }
        if (!m_thread.joinable() && !m_stopping)
            m_thread = std::thread(&PreferenceFileWriter::run, this);
    }
    if (wake)
        m_wake.notify_all();
}

void PreferenceFileWriter::setValue(const QString &key, const QVariant &value)
{
    queue([&] { m_queued[key].value = value; });
}

void PreferenceFileWriter::remove(const QString &key)
{
    queue([&] {
        // What was queued below the key goes with it; what is queued later comes after the removal.
        for (auto it = m_queued.lowerBound(key); it != m_queued.end() && it.key().startsWith(key);)
            it = isAtOrBelow(it.key(), key) ? m_queued.erase(it) : std::next(it);
        m_queued.insert(key, Change {true, std::nullopt});
    });
}

void PreferenceFileWriter::flush()
{
    writeQueued();
}

void PreferenceFileWriter::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (!m_due) {
            m_wake.wait(lock);
            continue;
        }
        const auto due = *m_due;
        if (m_wake.wait_until(lock, due, [this] { return m_stopping; }))
            break;
        // A flush may have written the batch meanwhile, and a later change started another.
        if (!m_due || std::chrono::steady_clock::now() < *m_due)
            continue;
        lock.unlock();
        writeQueued();
        lock.lock();
    }
}

void PreferenceFileWriter::writeQueued()
{
    std::lock_guard writing(m_writing);
    Changes batch;
    {
        std::lock_guard lock(m_mutex);
        batch.swap(m_queued);
        m_due.reset();
    }
    if (batch.isEmpty())
        return;
    // QSettings merges the batch into the file as it is on disk now and writes a temporary file
    // that it renames over the old one.
    QSettings file(m_filePath, QSettings::IniFormat);
    for (auto it = batch.cbegin(); it != batch.cend(); ++it) {
        if (it->removes)
            file.remove(it.key());
        if (it->value)
            file.setValue(it.key(), *it->value);
    }
    file.sync();
    if (file.status() == QSettings::AccessError) {
        qCWarning(lcPreferenceFile).noquote() << "The preferences could not be written to" << m_filePath
                                               << "; they are tried again with the next change";
        requeue(batch);
    }
}

void PreferenceFileWriter::requeue(const Changes &failed)
{
    std::lock_guard lock(m_mutex);
    for (auto it = failed.cbegin(); it != failed.cend(); ++it) {
        // A later removal of the key or of a key above it supersedes the failed change.
        bool superseded = false;
        for (qsizetype slash = it.key().indexOf(QLatin1Char('/')); !superseded && slash > 0;
             slash = it.key().indexOf(QLatin1Char('/'), slash + 1)) {
            const auto above = m_queued.constFind(it.key().left(slash));
            superseded = above != m_queued.cend() && above->removes;
        }
        if (superseded)
            continue;
        const auto later = m_queued.find(it.key());
        if (later == m_queued.end())
            m_queued.insert(it.key(), *it);
        else if (!later->removes)
            later->removes = it->removes; // the later value, after the failed removal
    }
}

} // namespace detail
