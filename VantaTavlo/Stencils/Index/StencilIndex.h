#pragma once
// The stencil index: a SQLite database of the graphics of stencil files, so that they can be
// found by words and rebuilt without opening the stencils.
//
// Tables: meta(key, value) with the schema version and the interface language; stencil (one
// row per file: path, modification time in nanoseconds, size, display name, source), canvas
// (one per canvas of a file, or of a reference-objects index with no file), graphic (each
// top-level visible graphic on a printing layer that has searchable text, with its property
// list as a compressed binary property list, its text folded for searching and whether it
// carries a script action) and shape (the exported shapes those graphics use). Deleting a
// stencil row deletes what belongs to it.
//
// One index object is one connection. It is not shared between threads: the stencil search
// manager writes through one on its writer thread and reads through another (the database runs
// in write-ahead mode, so readers never wait for the writer). An index made without a path
// lives in memory (a window's reference objects).
//
// The folded texts of the graphics are also in graphic_text, a full-text table of their
// trigrams that triggers keep in step with the graphic table. A word of three characters or more
// is looked up there as a quoted phrase (which is matched as written: nothing in it acts as query
// syntax); shorter words, and words met by so many graphics that reading them in result order is
// quicker, are compared with instr() on the folded text, graphics read in result order until the
// limit. Either way every word is bound as a parameter, so no text the user types ever acts as SQL
// or as a pattern, and the results are those of instr() on the folded text. An index written
// before the full-text table existed is searched the second way when opened read-only, and gains
// the table, filled from its graphics, when opened for writing.

#include <TavloStencilIndex/TavloStencilIndexExport.h>

#include <Vanta/Plist.h>

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>
#include <vector>

struct sqlite3;
class Error;

class TAVLOSTENCILINDEX_EXPORT StencilIndex
{
public:
    static constexpr int SchemaVersion = 3;
    static inline const QString FileName = QStringLiteral("StencilIndex.sqlite3");

    /// Opens (creating it when missing) the index at `path`, or an index in memory for an empty
    /// path. `readOnly` opens an existing file for searching only. Check isOpen().
    explicit StencilIndex(const QString &path = {}, bool readOnly = false);
    ~StencilIndex();
    StencilIndex(const StencilIndex &) = delete;
    StencilIndex &operator=(const StencilIndex &) = delete;

    bool isOpen() const { return m_db != nullptr; }
    /// Why the index could not be opened (empty when it is open), SQLite not loading among
    /// the reasons: it is loaded the first time an index is opened (SQLiteLibrary). A store
    /// that SQLite could not open or set up is named after the reason.
    const QString &openProblem() const { return m_openProblem; }
    const QString &path() const { return m_path; }

    /// A value of the meta table; empty when absent.
    QString metaValue(const QString &key) const;
    bool setMetaValue(const QString &key, const QString &value);

    // Indexing ------------------------------------------------------------------------------------
    enum class Outcome { Unchanged, Indexed, Failed };
    /// Brings the entry of the stencil file at `path` up to date: a file whose modification time
    /// and size are those stored is not read; otherwise it is read and its entry replaced in one
    /// transaction. A file that cannot be read keeps the entry it had.
    Outcome indexStencil(const QString &path, const QString &source, const QString &displayName, QString *problem = nullptr);
    /// Adds the canvases of a stencil document's property list ("Sheets", or the document as its
    /// one canvas) to the stencil row `stencilID` (0 for none); answers how many were stored.
    int indexDocument(const PlistDictionary &document, qint64 stencilID);
    /// Adds one canvas (its property list as written: "SheetTitle", "CanvasUUID", "Layers",
    /// "GraphicsList", "ExportShapes") to the stencil row `stencilID`, or with no stencil (0).
    /// Answers false when nothing of it was stored (no graphic with searchable text).
    bool indexCanvas(const PlistDictionary &canvas, qint64 stencilID);
    /// Deletes every canvas (reference-objects indexes re-index their one canvas).
    void removeAllCanvases();
    /// Deletes the entries of stencil files that no longer exist; answers how many.
    int removeEntriesOfMissingFiles();
    /// Deletes the entries of stencil files not in `paths` (of the walked sources).
    int removeEntriesNotIn(const QStringList &paths);
    /// The stored paths of every stencil file.
    QStringList stencilPaths() const;

    // Queries -------------------------------------------------------------------------------------
    /// The stencil files whose display name holds every word of `text`, by path.
    QStringList stencilURLs(const QString &text) const;

    struct GraphicRow
    {
        qint64 id = 0;
        QString name;
        QByteArray propertyList; ///< binary property list
        bool hasScript = false;
        qint64 canvasID = 0;
        QString canvasName;
        QString stencilPath;     ///< empty for a graphic of no stencil file
        QString source;
    };
    /// The graphics whose searchable text holds every word of `text` (nothing counts as a word
    /// but blanks and tabs between), ordered by stencil path, canvas name and then as indexed;
    /// with `focusedOn`, only those of that stencil file (the same file, by its canonical path,
    /// whichever folder or link it was stored through). At most `limit` rows (no limit when
    /// negative).
    std::vector<GraphicRow> stencilGraphicsMatching(const QString &text, const std::optional<QString> &focusedOn = {},
                                                    int limit = -1) const;
    /// The exported shape `name` (exact, case-sensitive) of canvas `canvasID`; nothing when
    /// there is none or its data do not decode.
    std::optional<PlistDictionary> loadableShapeProperties(const QString &name, qint64 canvasID) const;

    /// A graphic of a canvas as the index keeps it.
    struct CanvasGraphic
    {
        PlistDictionary graphic;
        QString text; ///< its searchable text, not folded
    };
    /// The graphics of `canvas` that the index keeps, in the canvas's order: those shown on a
    /// visible, printing layer that have searchable text.
    static std::vector<CanvasGraphic> indexedGraphics(const PlistDictionary &canvas);

    /// A property list as the index stores it (GraphicRow::propertyList).
    static QByteArray encodePropertyList(const PlistDictionary &plist);
    /// The graphic property list stored as `data`; nothing when it does not decode to a
    /// dictionary.
    static std::optional<PlistDictionary> decodePropertyList(const QByteArray &data, QString *problem = nullptr);
    /// The modification time (ns) and size that decide whether a stencil file changed; for a
    /// package those of its property list. False when the file cannot be examined.
    static bool fileStamp(const QString &path, qint64 *mtimeNs, qint64 *size);

private:
    /// A canvas as the results place it: canvases in result order (graphics of no stencil file
    /// first, then by stencil path and canvas name as stored bytes).
    struct Placement
    {
        qint64 canvasID = 0;
        QString canvasName;
        QString stencilPath;
        QString source;
    };
    /// A graphic met by a search: its canvas's position in placements() and its id, which orders
    /// the graphics of a canvas as they were indexed.
    struct Hit
    {
        size_t placement = 0;
        qint64 id = 0;
        bool operator<(const Hit &other) const { return placement != other.placement ? placement < other.placement : id < other.id; }
    };

    bool exec(const char *sql) const;
    /// What the database said of the last call that failed; why it is not open when it is not.
    QString databaseProblem() const;
    /// The canvases in result order, read again whenever the database changed since.
    const std::vector<Placement> &placements() const;
    /// The graphics whose text holds every word, found through the full-text table, in result
    /// order; nothing when that cannot answer (no word long enough, no such table) or when more
    /// than `denseLimit` graphics hold the words (a negative limit: none).
    std::optional<std::vector<Hit>> textIndexHits(const QStringList &words, qint64 denseLimit) const;
    /// The graphics whose text holds every word, reading the canvases in result order (only those
    /// of `stencilPath` when given) until `limit` are found (no limit when negative).
    std::vector<Hit> scanHits(const QStringList &words, const std::optional<QString> &stencilPath, int limit) const;
    /// The stored path of the stencil file `path` names: the path itself when stored, else the
    /// stored path of the same canonical file; `path` made absolute when none is.
    QString storedPathOf(const QString &path) const;
    bool createSchema();
    qint64 insertGraphic(const CanvasGraphic &graphic, qint64 canvasID);
    void insertShape(const PlistDictionary &shape, qint64 canvasID);
    bool deleteStencil(qint64 stencilID);
    int removeEntriesWhere(const std::function<bool(const QString &path)> &gone);

    QString m_path;
    QString m_openProblem;
    sqlite3 *m_db = nullptr;
    // placements() as last read, and the database's data version and this connection's count of
    // changes then.
    mutable std::vector<Placement> m_placements;
    mutable QHash<qint64, size_t> m_placementOfCanvas;
    mutable std::optional<std::pair<qint64, qint64>> m_placementsRead;
};
