#pragma once
// The process's stencil index and the one place that keeps it up to date.
//
// The index lives in the user's cache folder ("StencilIndex.sqlite3"): it can always be built
// again and must not travel with the user's stencils. It is reused when its schema version is
// 2 and it was last completed in the current interface language; otherwise it is deleted and
// built anew. Entries of stencil files that are gone are removed when it is opened.
//
// All writing happens on one writer thread: the index is opened there exactly once, and update
// passes (one when the manager is made, one after every change of the stencil folders) run
// there one at a time; a pass asked for while another waits to start is not queued twice. Each
// stencil file is one transaction. Searches read through a connection of their own and never
// wait for the writer.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "Stencils/Index/StencilIndex.h"
#include "StencilResourceGroup.h"

#include <Vanta/VFSerialQueue.h>

#include <QtCore/QMutex>
#include <QtCore/QObject>

#include <atomic>
#include <memory>
#include <vector>

class VANTATAVLOAPP_EXPORT StencilSearchManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int CurrentIndexVersion = StencilIndex::SchemaVersion;
    static inline const QString VersionKey = QStringLiteral("schema_version");
    static inline const QString LanguageKey = QStringLiteral("language");

    /// The application's manager, made on the main thread on first use; it follows the stencil
    /// resource manager and starts the first update pass.
    static StencilSearchManager &shared();

    /// A manager of the index at `indexPath` (tests); it follows nothing until told to.
    explicit StencilSearchManager(const QString &indexPath, QObject *parent = nullptr);
    ~StencilSearchManager() override;

    /// Where the application's index lives.
    static QString defaultIndexPath();
    /// The interface language the index is built in (the current locale's language).
    static QString currentLanguage();
    /// Replaces the current language (tests); empty returns to the locale's.
    static void setLanguageForTesting(const QString &language);

    /// One source of stencils for an update pass: its raw domain word and its groups.
    struct Source
    {
        QString domain;
        std::vector<ResourceGroupPtr> groups;
    };
    /// The application's sources, in the order they are walked: built-in, this device, the
    /// (empty) cloud folders, connected folders.
    static std::vector<Source> applicationSources();
    /// Queues an update pass over `sources` on the writer thread and returns at once.
    void updateIndex(std::vector<Source> sources);
    /// Waits until the writer thread has nothing left to do (tests, benchmarks); false when
    /// `msecs` (>= 0) passed first.
    bool waitUntilIdle(int msecs = -1);

    /// What keeps searches from finding the library's stencils.
    struct IndexProblem
    {
        enum class Kind {
            None,
            NotOpened, ///< the index cannot be read: no stencil is found
            NotWritten ///< the index can be read but not kept up to date: changed stencils may be missed
        };
        Kind kind = Kind::None;
        QString reason;
    };
    /// The index's problem once it has been opened (it is opened now when it was not yet); on
    /// any thread.
    IndexProblem indexProblem();

    // Queries (on the calling thread, through the read connection) ----------------------------
    QStringList stencilURLs(const QString &text);
    std::vector<StencilIndex::GraphicRow> stencilGraphicsMatching(const QString &text,
                                                                  const std::optional<QString> &focusedOn = {},
                                                                  int limit = -1);
    std::optional<PlistDictionary> loadableShapeProperties(const QString &name, qint64 canvasID);

signals:
    /// On the main thread after an update pass wrote anything.
    void indexDidUpdate();

private:
    void openIndex();
    StencilIndex *reader();
    void runPass(const std::vector<Source> &sources);

    QString m_path;
    VFSerialQueue m_queue;
    std::unique_ptr<StencilIndex> m_writer; ///< used on the writer thread only
    QString m_writerProblem;                ///< why the writer did not open; set before m_opened
    QMutex m_readerMutex;
    std::unique_ptr<StencilIndex> m_reader;
    std::atomic<bool> m_opened {false};
    QMutex m_pendingMutex;
    std::unique_ptr<std::vector<Source>> m_pending; ///< the sources of the pass waiting to start
};
