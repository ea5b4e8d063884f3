#include "StencilIndex.h"

#include "SQLiteLibrary.h"
#include "StencilIndexLog.h"
#include "StencilSearchText.h"

#include <TavloShapes/FileFormat/PlistKeys.h>

#include <DocumentWalker/TavloDocumentReader.h>

#include <Vanta/Error.h>

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtCore/QUrl>

#include <sys/stat.h>

#include <algorithm>
#include <map>

Q_LOGGING_CATEGORY(lcStencilIndex, "vantatavlo.stencils.index", QtWarningMsg)

namespace {

/// SQLite's functions, for the handles there are: no index opens without them.
const SQLiteLibrary &sqlite()
{
    return *SQLiteLibrary::load();
}

// The exported shape's own name.
const QString ShapeNameKey = QStringLiteral("ShapeName");

/// One prepared statement, finalised when it goes.
class Statement
{
public:
    Statement(sqlite3 *db, const QString &sql)
    {
        if (db)
            sqlite().prepare_v2(db, sql.toUtf8().constData(), -1, &m_statement, nullptr);
    }
    ~Statement()
    {
        if (m_statement)
            sqlite().finalize(m_statement);
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool isValid() const { return m_statement != nullptr; }
    // A statement that did not prepare takes no bindings and gives no rows.
    void bind(int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        if (m_statement)
            sqlite().bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, qint64 value)
    {
        if (m_statement)
            sqlite().bind_int64(m_statement, index, value);
    }
    void bind(int index, const QByteArray &data)
    {
        if (m_statement)
            sqlite().bind_blob(m_statement, index, data.constData(), int(data.size()), SQLITE_TRANSIENT);
    }
    void bindNull(int index)
    {
        if (m_statement)
            sqlite().bind_null(m_statement, index);
    }
    /// Steps once: true while a row is there.
    bool step()
    {
        m_stepped = m_statement ? sqlite().step(m_statement) : SQLITE_MISUSE;
        return m_stepped == SQLITE_ROW;
    }
    /// Whether the last step ended in an error rather than at the end of the rows.
    bool failed() const { return m_stepped != SQLITE_ROW && m_stepped != SQLITE_DONE; }
    /// Makes the statement ready to run again, with the same bindings.
    void reset()
    {
        if (m_statement)
            sqlite().reset(m_statement);
    }
    /// Runs a statement that gives no rows.
    bool run() { return m_statement && sqlite().step(m_statement) == SQLITE_DONE; }
    qint64 integer(int column) const { return sqlite().column_int64(m_statement, column); }
    QString text(int column) const
    {
        const auto *chars = reinterpret_cast<const char *>(sqlite().column_text(m_statement, column));
        return chars ? QString::fromUtf8(chars, sqlite().column_bytes(m_statement, column)) : QString();
    }
    QByteArray blob(int column) const
    {
        const void *bytes = sqlite().column_blob(m_statement, column);
        return bytes ? QByteArray(static_cast<const char *>(bytes), sqlite().column_bytes(m_statement, column)) : QByteArray();
    }

private:
    sqlite3_stmt *m_statement = nullptr;
    int m_stepped = SQLITE_DONE;
};

/// `count` conditions "instr(column, ?N) > 0" joined by AND, numbered from `first`; "1" for none.
QString wordConditions(const char *column, qsizetype count, int first)
{
    if (count == 0)
        return QStringLiteral("1");
    QStringList parts;
    for (qsizetype i = 0; i < count; ++i)
        parts << QStringLiteral("instr(%1, ?%2) > 0").arg(QLatin1String(column)).arg(first + int(i));
    return parts.join(QStringLiteral(" AND "));
}

/// Words of fewer characters than this hold no trigram: the full-text table cannot find them.
constexpr qsizetype TrigramLength = 3;

bool hasTrigram(const QString &word)
{
    qsizetype characters = 0;
    for (qsizetype i = 0; i < word.size() && characters < TrigramLength; ++i)
        if (!word.at(i).isLowSurrogate())
            ++characters;
    return characters >= TrigramLength;
}

/// The full-text query of the words that hold a trigram: each one a quoted phrase (its quotes
/// doubled), so that whatever it holds is matched as written and never read as query syntax.
QString phraseQuery(const QStringList &words)
{
    QStringList phrases;
    for (const QString &word : words)
        if (hasTrigram(word))
            phrases << QLatin1Char('"') + QString(word).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return phrases.join(QStringLiteral(" AND "));
}

/// When the full-text table finds more graphics than this many times the limit, the words are
/// common: reading the graphics in result order reaches the limit sooner than sorting them all.
constexpr int DenseFactor = 10;

/// Runs its statements as one read of the database (one snapshot, taken at once), unless a
/// transaction is open.
class ReadTransaction
{
public:
    explicit ReadTransaction(sqlite3 *db) : m_db(db)
    {
        m_owned = m_db && sqlite().get_autocommit(m_db) && sqlite().exec(m_db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (m_owned)
            sqlite().exec(m_db, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
    }
    ~ReadTransaction()
    {
        if (m_owned)
            sqlite().exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    }
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

private:
    sqlite3 *m_db;
    bool m_owned = false;
};

QStringList foldedWords(const QString &text)
{
    QStringList folded;
    for (const QString &word : StencilSearchText::words(text))
        folded << StencilSearchText::fold(word);
    return folded;
}

/// The layers graphics of `canvas` may be indexed on: visible and printing ones (true), by index.
std::vector<bool> indexedLayers(const PlistDictionary &canvas)
{
    std::vector<bool> layers;
    for (const Plist &layer : canvas.arrayValue(PlistKeys::Layers)) {
        const PlistDictionary &values = layer.toDictionary();
        layers.push_back(values.boolValue(PlistKeys::Visible, true) && values.boolValue(PlistKeys::Printable, true));
    }
    return layers;
}

} // namespace

StencilIndex::StencilIndex(const QString &path, bool readOnly) : m_path(path)
{
    if (!SQLiteLibrary::load(&m_openProblem))
        return;
    const QByteArray location = path.isEmpty() ? QByteArray(":memory:") : QFile::encodeName(path);
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_FULLMUTEX;
    if (!path.isEmpty() && !readOnly)
        QDir().mkpath(QFileInfo(path).absolutePath());
    // Why a store did not open names the store: the person told of it can look there.
    const auto fail = [&](const QString &problem) {
        m_openProblem = path.isEmpty() ? problem : QStringLiteral("%1 (%2)").arg(problem, QDir::toNativeSeparators(path));
        sqlite().close(m_db);
        m_db = nullptr;
    };
    if (sqlite().open_v2(location.constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        fail(m_db ? databaseProblem() : QStringLiteral("out of memory"));
        return;
    }
    sqlite().busy_timeout(m_db, 2000);
    exec("PRAGMA foreign_keys = ON");
    if (readOnly)
        return;
    if (!path.isEmpty()) {
        exec("PRAGMA journal_mode = WAL");
        // The index is a cache of the stencil files: a commit lost with power is indexed again,
        // so commits need not wait for the disk (write-ahead mode keeps the store whole).
        exec("PRAGMA synchronous = NORMAL");
    }
    if (!createSchema())
        fail(m_openProblem);
}

StencilIndex::~StencilIndex()
{
    if (m_db)
        sqlite().close(m_db);
}

QString StencilIndex::databaseProblem() const
{
    return m_db ? QString::fromUtf8(sqlite().errmsg(m_db)) : m_openProblem;
}

bool StencilIndex::exec(const char *sql) const
{
    char *message = nullptr;
    const bool ok = m_db && sqlite().exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK;
    if (message) {
        qWarning().noquote() << "Stencil index:" << message;
        sqlite().free(message);
    }
    return ok;
}

bool StencilIndex::createSchema()
{
    if (!exec("BEGIN IMMEDIATE")) {
        m_openProblem = databaseProblem();
        return false;
    }
    // An index written before the full-text table existed gets it, filled from its graphics.
    bool hadTextIndex = false;
    {
        Statement table(m_db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'graphic_text'"));
        hadTextIndex = table.step();
    }
    const bool ok = exec("CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT);"
                "CREATE TABLE IF NOT EXISTS stencil(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE,"
                " mtime_ns INTEGER, size INTEGER, name TEXT, name_fold TEXT, source TEXT);"
                "CREATE TABLE IF NOT EXISTS canvas(id INTEGER PRIMARY KEY,"
                " stencil_id INTEGER REFERENCES stencil(id) ON DELETE CASCADE, name TEXT, uuid TEXT);"
                "CREATE TABLE IF NOT EXISTS graphic(id INTEGER PRIMARY KEY,"
                " canvas_id INTEGER NOT NULL REFERENCES canvas(id) ON DELETE CASCADE, name TEXT, plist BLOB,"
                " text TEXT, text_fold TEXT, has_script INTEGER NOT NULL DEFAULT 0);"
                "CREATE TABLE IF NOT EXISTS shape(id INTEGER PRIMARY KEY,"
                " canvas_id INTEGER NOT NULL REFERENCES canvas(id) ON DELETE CASCADE, name TEXT, plist BLOB);"
                "CREATE INDEX IF NOT EXISTS canvas_by_stencil ON canvas(stencil_id);"
                "CREATE INDEX IF NOT EXISTS graphic_by_canvas ON graphic(canvas_id);"
                "CREATE INDEX IF NOT EXISTS graphic_search ON graphic(canvas_id, text_fold);"
                "CREATE INDEX IF NOT EXISTS shape_by_name ON shape(canvas_id, name);"
                // The canvas of a graphic found through the full-text table, without reading its row.
                "CREATE INDEX IF NOT EXISTS graphic_place ON graphic(id, canvas_id);"
                // Exact trigrams of the folded text (already folded: no case folding of its own).
                "CREATE VIRTUAL TABLE IF NOT EXISTS graphic_text USING fts5(text_fold, content='graphic',"
                " content_rowid='id', tokenize='trigram case_sensitive 1');"
                "CREATE TRIGGER IF NOT EXISTS graphic_text_insert AFTER INSERT ON graphic BEGIN"
                " INSERT INTO graphic_text(rowid, text_fold) VALUES(new.id, new.text_fold); END;"
                "CREATE TRIGGER IF NOT EXISTS graphic_text_delete AFTER DELETE ON graphic BEGIN"
                " INSERT INTO graphic_text(graphic_text, rowid, text_fold) VALUES('delete', old.id, old.text_fold); END;"
                "CREATE TRIGGER IF NOT EXISTS graphic_text_update AFTER UPDATE OF id, text_fold ON graphic BEGIN"
                " INSERT INTO graphic_text(graphic_text, rowid, text_fold) VALUES('delete', old.id, old.text_fold);"
                " INSERT INTO graphic_text(rowid, text_fold) VALUES(new.id, new.text_fold); END;")
        && (hadTextIndex || exec("INSERT INTO graphic_text(graphic_text) VALUES('rebuild')"));
    if (!ok || !exec("COMMIT")) {
        m_openProblem = databaseProblem();
        exec("ROLLBACK");
        return false;
    }
    return true;
}

QString StencilIndex::metaValue(const QString &key) const
{
    Statement query(m_db, QStringLiteral("SELECT value FROM meta WHERE key = ?1"));
    query.bind(1, key);
    return query.step() ? query.text(0) : QString();
}

bool StencilIndex::setMetaValue(const QString &key, const QString &value)
{
    Statement update(m_db, QStringLiteral("INSERT OR REPLACE INTO meta(key, value) VALUES(?1, ?2)"));
    update.bind(1, key);
    update.bind(2, value);
    return update.run();
}

bool StencilIndex::fileStamp(const QString &path, qint64 *mtimeNs, qint64 *size)
{
    QString examined = path;
    if (QFileInfo(path).isDir())
        examined = QDir(path).filePath(QString::fromLatin1(TavloPackagePlistName));
    struct stat info {};
    if (::stat(QFile::encodeName(examined).constData(), &info) != 0)
        return false;
    *mtimeNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    *size = qint64(info.st_size);
    return true;
}

StencilIndex::Outcome StencilIndex::indexStencil(const QString &path, const QString &source, const QString &displayName,
                                                 QString *problem)
{
    const QString url = QUrl::fromLocalFile(path).toString();
    qint64 mtime = 0;
    qint64 size = 0;
    if (!fileStamp(path, &mtime, &size)) {
        qCDebug(lcStencilIndex).noquote() << QStringLiteral("Unable to retrieve modification date of %1:").arg(url);
        if (problem)
            *problem = QStringLiteral("The file cannot be examined.");
        return Outcome::Failed;
    }
    qint64 existing = 0;
    {
        Statement lookup(m_db, QStringLiteral("SELECT id, mtime_ns, size, source FROM stencil WHERE path = ?1"));
        lookup.bind(1, path);
        if (lookup.step()) {
            existing = lookup.integer(0);
            if (lookup.integer(1) == mtime && lookup.integer(2) == size && lookup.text(3) == source)
                return Outcome::Unchanged;
        }
    }
    // Read first: a file that does not read now (half written, say) keeps its old entry.
    Error error;
    const std::optional<PlistDictionary> document = readTavloPlistFromPath(QString(), path, nullptr, nullptr, &error);
    if (!document) {
        qCDebug(lcStencilIndex).noquote() << QStringLiteral("Unable to parse stencil %1:").arg(url)
                                          << error.localizedDescription();
        if (problem)
            *problem = error.localizedDescription();
        return Outcome::Failed;
    }
    if (!exec("BEGIN IMMEDIATE"))
        return Outcome::Failed;
    bool ok = !existing || deleteStencil(existing);
    qint64 stencilID = 0;
    if (ok) {
        Statement insert(m_db, QStringLiteral("INSERT INTO stencil(path, mtime_ns, size, name, name_fold, source)"
                                              " VALUES(?1, ?2, ?3, ?4, ?5, ?6)"));
        insert.bind(1, path);
        insert.bind(2, mtime);
        insert.bind(3, size);
        insert.bind(4, displayName);
        insert.bind(5, StencilSearchText::fold(displayName));
        insert.bind(6, source);
        ok = insert.run();
        stencilID = sqlite().last_insert_rowid(m_db);
    }
    if (ok)
        indexDocument(*document, stencilID);
    if (!ok || !exec("COMMIT")) {
        qCDebug(lcStencilIndex).noquote() << "Unable to save stencil cache:" << databaseProblem();
        exec("ROLLBACK");
        return Outcome::Failed;
    }
    return Outcome::Indexed;
}

bool StencilIndex::deleteStencil(qint64 stencilID)
{
    Statement remove(m_db, QStringLiteral("DELETE FROM stencil WHERE id = ?1"));
    remove.bind(1, stencilID);
    return remove.run();
}

int StencilIndex::indexDocument(const PlistDictionary &document, qint64 stencilID)
{
    int stored = 0;
    const Plist &sheets = document.value(PlistKeys::Sheets);
    if (!sheets.isArray())
        return indexCanvas(document, stencilID) ? 1 : 0;
    for (const Plist &sheet : sheets.toArray())
        if (sheet.isDictionary() && indexCanvas(sheet.toDictionary(), stencilID))
            ++stored;
    return stored;
}

bool StencilIndex::indexCanvas(const PlistDictionary &canvas, qint64 stencilID)
{
    {
        Statement insert(m_db, QStringLiteral("INSERT INTO canvas(stencil_id, name, uuid) VALUES(?1, ?2, ?3)"));
        if (stencilID)
            insert.bind(1, stencilID);
        else
            insert.bindNull(1);
        insert.bind(2, canvas.stringValue(PlistKeys::SheetTitle));
        insert.bind(3, canvas.stringValue(PlistKeys::CanvasUUID));
        if (!insert.run())
            return false;
    }
    const qint64 canvasID = sqlite().last_insert_rowid(m_db);

    // Exported shapes by name, the first of each name being the one used.
    std::map<QString, PlistDictionary> exported;
    for (const Plist &shape : canvas.arrayValue(PlistKeys::ExportShapes)) {
        const PlistDictionary &values = shape.toDictionary();
        if (!values.value(ShapeNameKey).isString())
            continue;
        if (!exported.emplace(values.stringValue(ShapeNameKey), values).second)
            qCDebug(lcStencilIndex).noquote()
                << "Canvas contains multiple export shapes with the same name. How do we deal with this?";
    }

    int stored = 0;
    for (const CanvasGraphic &kept : indexedGraphics(canvas)) {
        if (!insertGraphic(kept, canvasID))
            continue;
        ++stored;
        const PlistDictionary &graphic = kept.graphic;
        if (graphic.value(PlistKeys::Shape).isString())
            if (auto found = exported.find(graphic.stringValue(PlistKeys::Shape)); found != exported.end())
                insertShape(found->second, canvasID);
    }
    if (stored == 0) {
        Statement remove(m_db, QStringLiteral("DELETE FROM canvas WHERE id = ?1"));
        remove.bind(1, canvasID);
        remove.run();
        return false;
    }
    return true;
}

std::vector<StencilIndex::CanvasGraphic> StencilIndex::indexedGraphics(const PlistDictionary &canvas)
{
    std::vector<CanvasGraphic> kept;
    const std::vector<bool> layers = indexedLayers(canvas);
    for (const Plist &entry : canvas.arrayValue(PlistKeys::GraphicsList)) {
        if (!entry.isDictionary())
            continue;
        const PlistDictionary &graphic = entry.toDictionary();
        if (graphic.boolValue(PlistKeys::Hidden))
            continue;
        const qint64 layer = graphic.integerValue(PlistKeys::LayerIndex, 0);
        if (layer >= 0 && size_t(layer) < layers.size() && !layers[size_t(layer)])
            continue;
        if (std::optional<QString> text = StencilSearchText::searchText(graphic))
            kept.push_back({graphic, std::move(*text)});
    }
    return kept;
}

qint64 StencilIndex::insertGraphic(const CanvasGraphic &kept, qint64 canvasID)
{
    const PlistDictionary &graphic = kept.graphic;
    const QString &text = kept.text;
    Statement insert(m_db, QStringLiteral("INSERT INTO graphic(canvas_id, name, plist, text, text_fold, has_script)"
                                          " VALUES(?1, ?2, ?3, ?4, ?5, ?6)"));
    insert.bind(1, canvasID);
    if (graphic.value(PlistKeys::Name).isString())
        insert.bind(2, graphic.stringValue(PlistKeys::Name));
    else
        insert.bindNull(2);
    insert.bind(3, encodePropertyList(graphic));
    insert.bind(4, text);
    insert.bind(5, StencilSearchText::fold(text));
    insert.bind(6, qint64(StencilSearchText::hasScriptAction(graphic) ? 1 : 0));
    return insert.run() ? sqlite().last_insert_rowid(m_db) : 0;
}

void StencilIndex::insertShape(const PlistDictionary &shape, qint64 canvasID)
{
    Statement insert(m_db, QStringLiteral("INSERT INTO shape(canvas_id, name, plist) VALUES(?1, ?2, ?3)"));
    insert.bind(1, canvasID);
    insert.bind(2, shape.stringValue(ShapeNameKey));
    insert.bind(3, encodePropertyList(shape));
    if (!insert.run())
        qCDebug(lcStencilIndex).noquote() << "Unable to encode shape properties" << databaseProblem();
}

void StencilIndex::removeAllCanvases()
{
    exec("DELETE FROM canvas");
}

QStringList StencilIndex::stencilPaths() const
{
    QStringList paths;
    Statement all(m_db, QStringLiteral("SELECT path FROM stencil ORDER BY path"));
    while (all.step())
        paths << all.text(0);
    return paths;
}

int StencilIndex::removeEntriesWhere(const std::function<bool(const QString &path)> &gone)
{
    int removed = 0;
    for (const QString &path : stencilPaths()) {
        if (!gone(path))
            continue;
        Statement remove(m_db, QStringLiteral("DELETE FROM stencil WHERE path = ?1"));
        remove.bind(1, path);
        if (remove.run())
            ++removed;
    }
    return removed;
}

int StencilIndex::removeEntriesOfMissingFiles()
{
    return removeEntriesWhere([](const QString &path) { return !QFileInfo::exists(path); });
}

int StencilIndex::removeEntriesNotIn(const QStringList &paths)
{
    const QSet<QString> kept(paths.begin(), paths.end());
    return removeEntriesWhere([&kept](const QString &path) { return !kept.contains(path); });
}

QStringList StencilIndex::stencilURLs(const QString &text) const
{
    const QStringList words = foldedWords(text);
    Statement query(m_db, QStringLiteral("SELECT path FROM stencil WHERE %1 ORDER BY path").arg(wordConditions("name_fold", words.size(), 1)));
    for (qsizetype i = 0; i < words.size(); ++i)
        query.bind(int(i) + 1, words[i]);
    QStringList paths;
    if (!query.isValid()) {
        qCDebug(lcStencilIndex).noquote() << QStringLiteral("Unable to search index for graphics matching %1: ").arg(text)
                                          << databaseProblem();
        return paths;
    }
    while (query.step())
        paths << query.text(0);
    return paths;
}

QString StencilIndex::storedPathOf(const QString &path) const
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    Statement exact(m_db, QStringLiteral("SELECT 1 FROM stencil WHERE path = ?1"));
    exact.bind(1, absolute);
    if (exact.step())
        return absolute;
    // Reached another way (a linked folder, a link to the file): compare the files themselves.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return absolute;
    Statement stored(m_db, QStringLiteral("SELECT path FROM stencil"));
    while (stored.step())
        if (QFileInfo(stored.text(0)).canonicalFilePath() == canonical)
            return stored.text(0);
    return absolute;
}

const std::vector<StencilIndex::Placement> &StencilIndex::placements() const
{
    // Another connection's commit moves the data version, one of this connection the changes.
    qint64 dataVersion = 0;
    {
        Statement version(m_db, QStringLiteral("PRAGMA data_version"));
        if (version.step())
            dataVersion = version.integer(0);
    }
    const std::pair<qint64, qint64> read(dataVersion, sqlite().total_changes64(m_db));
    if (m_placementsRead == read)
        return m_placements;
    m_placements.clear();
    m_placementOfCanvas.clear();
    Statement all(m_db, QStringLiteral("SELECT c.id, c.name, s.path, s.source FROM canvas c LEFT JOIN stencil s ON c.stencil_id = s.id"
                                       " ORDER BY s.path IS NOT NULL, s.path, c.name, c.id"));
    while (all.step()) {
        m_placementOfCanvas.insert(all.integer(0), m_placements.size());
        m_placements.push_back({all.integer(0), all.text(1), all.text(2), all.text(3)});
    }
    m_placementsRead = read;
    return m_placements;
}

std::optional<std::vector<StencilIndex::Hit>> StencilIndex::textIndexHits(const QStringList &words, qint64 denseLimit) const
{
    const QString phrases = phraseQuery(words);
    if (phrases.isEmpty())
        return std::nullopt;
    QStringList shortWords;
    for (const QString &word : words)
        if (!hasTrigram(word))
            shortWords << word;
    // Without short words the graphic's row need not be read: its canvas is in graphic_place.
    QString sql = QStringLiteral("SELECT f.rowid, g.canvas_id FROM graphic_text f JOIN graphic g%1 ON g.id = f.rowid"
                                 " WHERE graphic_text MATCH ?1")
                      .arg(shortWords.isEmpty() ? QStringLiteral(" INDEXED BY graphic_place") : QString());
    if (!shortWords.isEmpty())
        sql += QStringLiteral(" AND ") + wordConditions("g.text_fold", shortWords.size(), 2);
    if (denseLimit >= 0)
        sql += QStringLiteral(" LIMIT %1").arg(denseLimit + 1);
    Statement query(m_db, sql);
    if (!query.isValid())
        return std::nullopt; // an index of an older schema, opened read-only
    query.bind(1, phrases);
    for (qsizetype i = 0; i < shortWords.size(); ++i)
        query.bind(int(i) + 2, shortWords[i]);
    std::vector<Hit> hits;
    while (query.step()) {
        const auto placement = m_placementOfCanvas.constFind(query.integer(1));
        if (placement != m_placementOfCanvas.constEnd())
            hits.push_back({*placement, query.integer(0)});
    }
    if (query.failed()) {
        qCDebug(lcStencilIndex).noquote() << "Unable to search the stencil index's text table:"
                                          << databaseProblem();
        return std::nullopt;
    }
    if (denseLimit >= 0 && hits.size() > size_t(denseLimit))
        return std::nullopt;
    std::sort(hits.begin(), hits.end());
    return hits;
}

std::vector<StencilIndex::Hit> StencilIndex::scanHits(const QStringList &words, const std::optional<QString> &stencilPath,
                                                      int limit) const
{
    // The covering index of the texts by canvas, when the store has it.
    const auto statement = [&](bool searchIndex) {
        return QStringLiteral("SELECT id FROM graphic%1 WHERE canvas_id = ?1 AND %2")
            .arg(searchIndex ? QStringLiteral(" INDEXED BY graphic_search") : QString(), wordConditions("text_fold", words.size(), 2));
    };
    Statement indexed(m_db, statement(true));
    Statement plain(m_db, indexed.isValid() ? QString() : statement(false));
    Statement &query = indexed.isValid() ? indexed : plain;
    std::vector<Hit> hits;
    if (!query.isValid()) {
        qCDebug(lcStencilIndex).noquote()
            << QStringLiteral("Unable to search index for graphics matching %1: ").arg(words.join(QLatin1Char(' ')))
            << databaseProblem();
        return hits;
    }
    for (qsizetype i = 0; i < words.size(); ++i)
        query.bind(int(i) + 2, words[i]);
    for (size_t placement = 0; placement < m_placements.size(); ++placement) {
        if (limit >= 0 && hits.size() >= size_t(limit))
            break;
        if (stencilPath && m_placements[placement].stencilPath != *stencilPath)
            continue;
        query.bind(1, m_placements[placement].canvasID);
        const size_t first = hits.size();
        while (query.step())
            hits.push_back({placement, query.integer(0)});
        query.reset();
        std::sort(hits.begin() + qsizetype(first), hits.end());
    }
    if (limit >= 0 && hits.size() > size_t(limit))
        hits.resize(size_t(limit));
    return hits;
}

std::vector<StencilIndex::GraphicRow> StencilIndex::stencilGraphicsMatching(const QString &text,
                                                                            const std::optional<QString> &focusedOn,
                                                                            int limit) const
{
    std::vector<GraphicRow> rows;
    if (!m_db || limit == 0)
        return rows;
    const QStringList words = foldedWords(text);
    const ReadTransaction snapshot(m_db);
    placements();
    // Graphics of no stencil (reference objects) first, then by path and canvas name as stored
    // bytes, then in the order they were indexed. The words are looked for in the full-text table
    // when they are rare; common ones, short ones, and those of one stencil file are looked for
    // in the graphics read in that order, until the limit.
    std::optional<std::vector<Hit>> hits;
    if (!focusedOn)
        hits = textIndexHits(words, limit < 0 ? -1 : qint64(DenseFactor) * limit);
    if (!hits)
        hits = scanHits(words, focusedOn ? std::optional<QString>(storedPathOf(*focusedOn)) : std::nullopt, limit);
    if (limit >= 0 && hits->size() > size_t(limit))
        hits->resize(size_t(limit));

    // Only the graphics kept are read whole.
    Statement graphic(m_db, QStringLiteral("SELECT name, plist, has_script FROM graphic WHERE id = ?1"));
    rows.reserve(hits->size());
    for (const Hit &hit : *hits) {
        graphic.bind(1, hit.id);
        if (graphic.step()) {
            const Placement &placement = m_placements[hit.placement];
            GraphicRow row;
            row.id = hit.id;
            row.name = graphic.text(0);
            row.propertyList = graphic.blob(1);
            row.hasScript = graphic.integer(2) != 0;
            row.canvasID = placement.canvasID;
            row.canvasName = placement.canvasName;
            row.stencilPath = placement.stencilPath;
            row.source = placement.source;
            rows.push_back(std::move(row));
        }
        graphic.reset();
    }
    return rows;
}

std::optional<PlistDictionary> StencilIndex::loadableShapeProperties(const QString &name, qint64 canvasID) const
{
    Statement query(m_db, QStringLiteral("SELECT plist FROM shape WHERE canvas_id = ?1 AND name = ?2 ORDER BY id LIMIT 1"));
    query.bind(1, canvasID);
    query.bind(2, name);
    if (!query.step())
        return std::nullopt;
    QString problem;
    std::optional<PlistDictionary> shape = decodePropertyList(query.blob(0), &problem);
    if (!shape)
        qCDebug(lcStencilIndex).noquote() << QStringLiteral("could not resolve properties of %1: %2").arg(name, problem);
    return shape;
}

QByteArray StencilIndex::encodePropertyList(const PlistDictionary &plist)
{
    return qCompress(PlistIO::write(Plist(plist), PlistIO::Format::Binary));
}

std::optional<PlistDictionary> StencilIndex::decodePropertyList(const QByteArray &data, QString *problem)
{
    const QByteArray bytes = qUncompress(data);
    if (bytes.isEmpty()) {
        if (problem)
            *problem = QStringLiteral("The stored data are damaged.");
        return std::nullopt;
    }
    Error error;
    const Plist plist = PlistIO::read(bytes, &error);
    if (!plist.isDictionary()) {
        if (problem)
            *problem = plist.isNull() ? error.localizedDescription() : QStringLiteral("The stored data are not a dictionary.");
        return std::nullopt;
    }
    return plist.toDictionary();
}
