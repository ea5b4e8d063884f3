/*
 * Keeps the stencil index in step with the folders and answers searches from it. updateIndex()
 * leaves the sources in a slot and queues a block; on the writer thread that block takes them and
 * runs a pass, which opens the index if needed, indexes each file once, drops entries it did not
 * meet and announces a change. Searches go through a second connection that reader() makes only
 * after the writer has opened the store. m_opened marks that point and lets other threads read the
 * writer's problem text.
 */
#include "StencilSearchManager.h"

#include "StencilDomain.h"
#include "StencilResourceManager.h"

#include "Documents/ResourceFolders.h"
#include "Shell/ResourceNames.h"
#include "Stencils/Index/StencilIndexLog.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QSet>
#include <QtCore/QStandardPaths>

namespace {

QString &languageOverride()
{
    static QString language;
    return language;
}

bool removeStore(const QString &path)
{
    bool removed = true;
    // SQLite keeps the -wal and -shm files beside a store that uses write-ahead logging. Left
    // behind, they would lie next to a new store they do not belong to. A failure on one file does
    // not stop the attempt on the others.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QFile file(path + suffix);
        if (file.exists() && !file.remove()) {
            qCDebug(lcStencilIndex).noquote()
                << QStringLiteral("Unable to remove  stencil index %1: %2").arg(path + suffix, file.errorString());
            removed = false;
        }
    }
    return removed;
}

} // namespace

StencilSearchManager &StencilSearchManager::shared()
{
    static auto *manager = [] {
        auto *made = new StencilSearchManager(defaultIndexPath());
        StencilResourceManager &resources = StencilResourceManager::shared();
        QObject::connect(&resources, &StencilResourceManager::stencilsDidUpdate, made,
                         [made] { made->updateIndex(applicationSources()); });
        // The resource manager's first reading was over before the connection above was made, so
        // its signal went unheard and the first pass is asked for here.
        made->updateIndex(applicationSources());
        return made;
    }();
    return *manager;
}

StencilSearchManager::StencilSearchManager(const QString &indexPath, QObject *parent)
    : QObject(parent), m_path(indexPath), m_queue(QStringLiteral("com.vantaworks.vantatavlo.stencilindex"))
{
}

StencilSearchManager::~StencilSearchManager()
{
    // Queued passes use this object, so they must finish first. The writer is then closed on the
    // thread that used it.
    m_queue.waitUntilIdle();
    m_queue.sync([this] { m_writer.reset(); });
}

QString StencilSearchManager::defaultIndexPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(StencilIndex::FileName);
}

QString StencilSearchManager::currentLanguage()
{
    if (!languageOverride().isEmpty())
        return languageOverride();
    return QLocale::languageToCode(QLocale().language());
}

void StencilSearchManager::setLanguageForTesting(const QString &language)
{
    languageOverride() = language;
}

std::vector<StencilSearchManager::Source> StencilSearchManager::applicationSources()
{
    // The order decides ownership: a file reached through two sources is indexed under the domain
    // listed first.
    const StencilResourceManager &resources = StencilResourceManager::shared();
    return {{StencilDomains::rawValue(StencilDomain::builtIn), resources.builtInStencils()},
            {StencilDomains::rawValue(StencilDomain::local), resources.localStencils()},
            {StencilDomains::rawValue(StencilDomain::icloud), resources.iCloudStencils()},
            {StencilDomains::rawValue(StencilDomain::linked), resources.linkedStencils()}};
}

void StencilSearchManager::openIndex()
{
    // On the writer thread, once.
    if (m_writer)
        return;
    const QString language = currentLanguage();
    if (QFileInfo::exists(m_path)) {
        auto existing = std::make_unique<StencilIndex>(m_path);
        // The language counts because the index holds localized stencil names: a store completed
        // in "en" is deleted and rebuilt when the current language is "sv".
        if (existing->isOpen() && existing->metaValue(LanguageKey) == language
            && existing->metaValue(VersionKey) == QString::number(CurrentIndexVersion)) {
            existing->removeEntriesOfMissingFiles();
            m_writer = std::move(existing);
            m_opened = true;
            return;
        }
        // Closes the connection before its files are deleted.
        existing.reset();
        removeStore(m_path);
    }
    m_writer = std::make_unique<StencilIndex>(m_path);
    if (!m_writer->isOpen()) {
        m_writerProblem = m_writer->openProblem();
        qCDebug(lcStencilIndex).noquote() << "Stencil index failed to load:" << m_writerProblem;
    } else {
        m_writer->setMetaValue(VersionKey, QString::number(CurrentIndexVersion));
    }
    // Set on failure too, so that readers do not ask for the opening again. It comes last because
    // a thread that sees true may then read m_writerProblem.
    m_opened = true;
}

StencilIndex *StencilSearchManager::reader()
{
    QMutexLocker lock(&m_readerMutex);
    if (!m_reader) {
        // The writer goes first because it may delete the store and make a new one, and a reader
        // opened earlier would hold the deleted file. The first search can therefore wait for work
        // already on the queue; later ones skip this.
        if (!m_opened)
            m_queue.sync([this] { openIndex(); });
        m_reader = std::make_unique<StencilIndex>(m_path, true);
        if (!m_reader->isOpen())
            qCDebug(lcStencilIndex).noquote() << "Stencil index failed to load:" << m_reader->openProblem();
    }
    return m_reader.get();
}

StencilSearchManager::IndexProblem StencilSearchManager::indexProblem()
{
    // Called before m_writerProblem is looked at: once it returns, openIndex() has run and the
    // text no longer changes.
    const StencilIndex *index = reader();
    // The writer's reason comes first: the reader of a store never made fails for its sake.
    if (!index->isOpen())
        return {IndexProblem::Kind::NotOpened, m_writerProblem.isEmpty() ? index->openProblem() : m_writerProblem};
    if (!m_writerProblem.isEmpty())
        return {IndexProblem::Kind::NotWritten, m_writerProblem};
    return {};
}

void StencilSearchManager::updateIndex(std::vector<Source> sources)
{
    bool queued = false;
    {
        QMutexLocker lock(&m_pendingMutex);
        // A filled slot means a block is already queued that will take whatever the slot holds
        // when it starts. Calls with A, B and C before that start give one pass, over C. A call
        // during a running pass finds the slot empty and queues another.
        queued = m_pending != nullptr;
        m_pending = std::make_unique<std::vector<Source>>(std::move(sources));
    }
    if (queued)
        return;
    m_queue.async([this] {
        std::unique_ptr<std::vector<Source>> taken;
        {
            QMutexLocker lock(&m_pendingMutex);
            taken = std::move(m_pending);
        }
        if (taken)
            runPass(*taken);
    });
}

void StencilSearchManager::runPass(const std::vector<Source> &sources)
{
    openIndex();
    if (!m_writer->isOpen())
        return;
    QStringList walked;
    QSet<QString> seen;
    bool changed = false;
    // A lambda cannot name itself, so it receives itself as `self` to walk the subgroups.
    const auto indexGroup = [&](const auto &self, const ResourceGroup &group, const QString &domain) -> void {
        for (const QString &path : group.stencilURLs()) {
            // The same absolute form serves for spotting repeats, for the index entry and for the
            // clean-up after the walk, so the three must not drift apart.
            const QString absolute = QFileInfo(path).absoluteFilePath();
            // A file reached through two sources keeps the first.
            if (seen.contains(absolute))
                continue;
            seen.insert(absolute);
            walked << absolute;
            const QString name = ResourceNames::localizedNameForResource(QFileInfo(absolute).completeBaseName(),
                                                                         int(ResourceNames::ResourceType::Stencil));
            if (m_writer->indexStencil(absolute, domain, name) == StencilIndex::Outcome::Indexed)
                changed = true;
        }
        for (const ResourceGroupPtr &subgroup : group.subgroups())
            self(self, *subgroup, domain);
    };
    for (const Source &source : sources)
        for (const ResourceGroupPtr &group : source.groups)
            if (group)
                indexGroup(indexGroup, *group, source.domain);
    // Everything not walked is removed, so `sources` must be the complete set: a pass over the
    // connected folders alone would drop the built-in and local stencils from the index.
    if (m_writer->removeEntriesNotIn(walked) > 0)
        changed = true;
    // Written only after the whole walk. A first build that is cut short lacks the language, fails
    // the test in openIndex() and is built again.
    m_writer->setMetaValue(LanguageKey, currentLanguage());
    // This runs on the writer thread; the queued call makes the signal go out on the thread this
    // object lives in.
    if (changed)
        QMetaObject::invokeMethod(this, &StencilSearchManager::indexDidUpdate, Qt::QueuedConnection);
}

bool StencilSearchManager::waitUntilIdle(int msecs)
{
    return m_queue.waitUntilIdle(msecs);
}

QStringList StencilSearchManager::stencilURLs(const QString &text)
{
    StencilIndex *index = reader();
    // An index that did not open gives an empty result, just like a search without matches;
    // indexProblem() tells the two apart. The other queries follow the same rule.
    return index->isOpen() ? index->stencilURLs(text) : QStringList();
}

std::vector<StencilIndex::GraphicRow> StencilSearchManager::stencilGraphicsMatching(const QString &text,
                                                                                    const std::optional<QString> &focusedOn,
                                                                                    int limit)
{
    StencilIndex *index = reader();
    return index->isOpen() ? index->stencilGraphicsMatching(text, focusedOn, limit) : std::vector<StencilIndex::GraphicRow>();
}

std::optional<PlistDictionary> StencilSearchManager::loadableShapeProperties(const QString &name, qint64 canvasID)
{
    StencilIndex *index = reader();
    return index->isOpen() ? index->loadableShapeProperties(name, canvasID) : std::nullopt;
}
