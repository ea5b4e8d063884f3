// The stencil library's sources, its index and its search: stored words of the sources, how text
// is folded and split, what the index keeps of a stencil file and when it reads it again, hostile
// files and search words, the opening rules of the index, and the "Matching Objects" canvas.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/ResourceFolders.h>
#include <VantaTavlo/Stencils/Library/StencilDomain.h>
#include <VantaTavlo/Stencils/Library/StencilFavorites.h>
#include <VantaTavlo/Stencils/Library/StencilGraphicSearch.h>
#include <VantaTavlo/Stencils/Index/StencilIndex.h>
#include <VantaTavlo/Stencils/Library/StencilResourceGroup.h>
#include <VantaTavlo/Stencils/Library/StencilResourceManager.h>
#include <VantaTavlo/Stencils/Library/StencilSearchManager.h>
#include <VantaTavlo/Stencils/Library/StencilSelection.h>
#include <VantaTavlo/Stencils/Index/StencilSearchText.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Graphics/GraphicReferenceBookmark.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/Plist.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <thread>

using AppTestSupport::Sandbox;

namespace {

// Wraps `text` in the smallest RTF document the tests need. The text goes in unescaped, so callers
// pass plain words: a brace or a backslash would be read as RTF markup.
QString rtf(const QString &text)
{
    return QStringLiteral("{\\rtf1\\ansi{\\fonttbl\\f0\\fnil;}\\f0 %1}").arg(text);
}

// Builds a stored graphic as a stencil file holds it. Name and Text are left out when empty
// instead of being stored as empty strings, so a test can get a graphic that has no name at all.
// The bounds are the same for every shape, so two calls with equal arguments give equal
// dictionaries, which the merging of identical results relies on.
PlistDictionary shape(qint64 id, const QString &name, const QString &text = {})
{
    PlistDictionary graphic {{QStringLiteral("Class"), QStringLiteral("ShapedGraphic")},
                             {QStringLiteral("ID"), id},
                             {QStringLiteral("Bounds"), QStringLiteral("{{10, 10}, {40, 30}}")}};
    if (!name.isEmpty())
        graphic.insert(QStringLiteral("Name"), name);
    if (!text.isEmpty())
        graphic.insert(QStringLiteral("Text"), PlistDictionary {{QStringLiteral("Text"), rtf(text)}});
    return graphic;
}

// Builds one sheet. Without layers the Layers key is missing altogether, as opposed to being there
// with an empty array.
PlistDictionary canvas(const QString &title, const PlistArray &graphics, const PlistArray &layers = {})
{
    PlistDictionary sheet {{QStringLiteral("SheetTitle"), title}, {QStringLiteral("GraphicsList"), graphics}};
    if (!layers.empty())
        sheet.insert(QStringLiteral("Layers"), layers);
    return sheet;
}

bool writePlist(const QString &path, const PlistDictionary &document)
{
    // QFile creates a file but not the folders above it, so they are made first. This is also what
    // creates the fixture's stencils folder and the folder of a stencil package.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Truncating writes over an existing file under the same path, so a second call counts as a
    // save in place. The result is false when the file does not open or no bytes were written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(PlistIO::write(Plist(document), PlistIO::Format::XML)) > 0;
}

bool writeStencil(const QString &path, const PlistArray &sheets)
{
    return writePlist(path, PlistDictionary {{QStringLiteral("Sheets"), sheets}});
}

/// Moves the file's modification time on, as a later save would.
void touchLater(const QString &path, int seconds)
{
    // The assertions return from this helper only, so a failure here is recorded but the calling
    // test runs on.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The offset counts from now and not from the file's earlier time, so a test that calls this
    // twice needs a larger number the second time, such as 5 and then 10. Without it a quick
    // rewrite could carry the same time as the version already indexed.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime));
}

// Order and repeats are kept, so comparing with an expected list also checks the order of the
// results and that no graphic came twice.
QStringList names(const std::vector<StencilIndex::GraphicRow> &rows)
{
    QStringList result;
    for (const StencilIndex::GraphicRow &row : rows)
        result << row.name;
    return result;
}

// Makes a list with a single source: the domain and one group read from `folder`. A test that
// needs two sources takes the front of a second call and appends it.
std::vector<StencilSearchManager::Source> sourcesOf(const QString &folder, const QString &domain = QStringLiteral("local"))
{
    return {{domain, {StencilResourceManager::readFolder(folder, StencilResourceManager::MiscellaneousFolderName, true)}}};
}

} // namespace

// The raw words are what stored selections hold, so each one is checked as a literal: changing a
// word would make records already written unreadable.
TEST(StencilDomainTest, RawWordsAreExactAndTitlesFollowTheTable)
{
    const std::vector<std::pair<StencilDomain, const char *>> table = {
        {StencilDomain::local, "local"},       {StencilDomain::icloud, "icloud"},
        {StencilDomain::favorites, "favorites"}, {StencilDomain::related, "related"},
        {StencilDomain::search, "search"},     {StencilDomain::builtIn, "builtIn"},
        {StencilDomain::referenceObjects, "referenceObjects"}, {StencilDomain::linked, "linked"},
        {StencilDomain::single, "single"},     {StencilDomain::getMore, "getMore"},
        {StencilDomain::none, "none"}};
    // Both directions are checked for each row, so a word that is written but not read back, or
    // read as another domain, fails here.
    for (const auto &[domain, raw] : table) {
        EXPECT_EQ(StencilDomains::rawValue(domain), QLatin1String(raw));
        EXPECT_EQ(StencilDomains::fromRawValue(QLatin1String(raw)), domain) << raw;
    }
    // Reading is exact: another case, a trailing blank or an empty string gives no domain at all,
    // and no nearest match is taken.
    for (const char *other : {"", "Local", "builtin", "ReferenceObjects", "none "})
        EXPECT_FALSE(StencilDomains::fromRawValue(QLatin1String(other))) << other;
    EXPECT_EQ(StencilDomains::title(StencilDomain::builtIn), QStringLiteral("Built-In Stencils"));
    EXPECT_EQ(StencilDomains::title(StencilDomain::local), QStringLiteral("On This Device"));
    EXPECT_EQ(StencilDomains::title(StencilDomain::linked), QStringLiteral("Connected Folders"));
    // These domains have no title of their own and show their raw word.
    for (StencilDomain raw : {StencilDomain::search, StencilDomain::single, StencilDomain::none})
        EXPECT_EQ(StencilDomains::title(raw), StencilDomains::rawValue(raw));

    // The type is handed back through the pointer and the return value says whether the number was
    // known. 4 and -1 are refused, while 1 gives the type titled "Document".
    StencilGroupType type = StencilGroupType::custom;
    EXPECT_FALSE(StencilGroup::typeFromRawValue(4, &type));
    EXPECT_FALSE(StencilGroup::typeFromRawValue(-1, &type));
    ASSERT_TRUE(StencilGroup::typeFromRawValue(1, &type));
    EXPECT_EQ(StencilGroup(type, {}).localizedName(), QStringLiteral("Document"));
    EXPECT_EQ(StencilGroup::allTypes().size(), 4u);
}

// Follows selection records through JSON and through the preference that stores them. The rule
// throughout is that one bad entry costs only itself, and that an entry which merely cannot be
// resolved at the moment is kept in the store.
TEST(StencilSelectionTest, RecordsSurviveStorageAndDamagedOrMissingEntriesLoseOnlyThemselves)
{
    Sandbox sandbox;
    const QString file = sandbox.path(QStringLiteral("A.tstencil"));
    const QString other = sandbox.path(QStringLiteral("B.tstencil"));
    // The files may be empty but have to exist: a stored record is read back through its bookmark,
    // and further down a record whose file was deleted is dropped.
    for (const QString &path : {file, other}) {
        QFile made(path);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    // The reference objects belong to no file, so their JSON holds the domain alone, without a
    // bookmark key, and still reads back as the same selection.
    const StencilSelection symbols(StencilDomain::referenceObjects, std::nullopt);
    EXPECT_EQ(symbols.toJson(), (QJsonObject {{QStringLiteral("stencilDomain"), QStringLiteral("referenceObjects")}}));
    EXPECT_EQ(StencilSelection::fromJson(symbols.toJson()), symbols);
    const StencilSelection local(StencilDomain::local, file);
    EXPECT_EQ(StencilSelection::fromJson(local.toJson()), local);
    EXPECT_FALSE(StencilSelection::fromJson(StencilSelection(StencilDomain::search, std::nullopt).toJson()))
        << "only the reference objects may lack a file";

    // An unknown domain word does not lose the file: "Local" is not "local", so the record comes
    // back with the domain none and its file intact.
    QJsonObject unknown = local.toJson();
    unknown.insert(QStringLiteral("stencilDomain"), QStringLiteral("Local"));
    EXPECT_EQ(StencilSelection::fromJson(unknown), StencilSelection(StencilDomain::none, file));
    // The opposite case: the reference objects never have a file, so a bookmark stored with them
    // is ignored and the record equals the plain one.
    QJsonObject symbolsWithFile = local.toJson();
    symbolsWithFile.insert(QStringLiteral("stencilDomain"), QStringLiteral("referenceObjects"));
    EXPECT_EQ(StencilSelection::fromJson(symbolsWithFile), symbols);
    // With a bookmark that cannot be read, a local record has no file left to point to, so nothing
    // is returned instead of a selection without a file.
    EXPECT_FALSE(StencilSelection::fromJson(QJsonObject {{QStringLiteral("stencilDomain"), QStringLiteral("local")},
                                                         {QStringLiteral("bookmark"), QStringLiteral("***")}}));
    // A JSON value that is not an object is refused as well, even when its string is a valid
    // domain word.
    EXPECT_FALSE(StencilSelection::fromJson(QJsonValue(QStringLiteral("local"))));

    // Two selections of the same file differ when they were made in different domains, so a
    // stencil chosen as a favourite is not the same selection as that stencil chosen in its
    // folder.
    EXPECT_FALSE(StencilSelection(StencilDomain::local, file) == StencilSelection(StencilDomain::icloud, file));
    EXPECT_TRUE(StencilSelection(StencilDomain::local, std::nullopt) == StencilSelection());
    const StencilSelection favourite(StencilDomain::favorites, file);
    // `withURL` returns a changed copy with the same domain and leaves the selection it is called
    // on as it was, which the next check confirms.
    EXPECT_EQ(favourite.withURL(other), StencilSelection(StencilDomain::favorites, other));
    EXPECT_EQ(favourite.url(), file);

    // One damaged entry, one of a file on a drive away now, one of a file deleted and the search:
    // the rest reads; only the file whose folder is away is kept for when it comes back.
    ASSERT_TRUE(QDir().mkpath(sandbox.path(QStringLiteral("Drive"))));
    const QString away = sandbox.path(QStringLiteral("Drive/C.tstencil"));
    {
        QFile made(away);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    // Both records are taken while their files still exist, so each holds a real bookmark. The
    // files go away only afterwards.
    const QJsonObject missing = StencilSelection(StencilDomain::favorites, away).toJson();
    const QJsonObject deleted = StencilSelection(StencilDomain::local, other).toJson();
    ASSERT_TRUE(QDir(sandbox.path(QStringLiteral("Drive"))).removeRecursively());
    // Here the file goes but its folder stays, which is how a deletion is told from a drive that
    // is away: for C.tstencil the folder is gone too.
    ASSERT_TRUE(QFile::remove(other));
    const QJsonObject search = StencilSelection(StencilDomain::search, std::nullopt).toJson();
    // Five entries go in: a good one, a bare number, one whose folder is away, one deleted, and
    // the search without a file. Only the first comes out as a record.
    const QByteArray stored = QJsonDocument(QJsonArray {local.toJson(), QJsonValue(42), missing, deleted, search}).toJson();
    const StencilSelection::StoredList list = StencilSelection::decodeList(stored);
    ASSERT_EQ(list.records.size(), 1u);
    EXPECT_EQ(list.records.front(), local);
    // Clears the store first, so nothing an earlier selection left behind can be carried into the
    // list checked below.
    StencilSelection::setSelectedStencils({});
    VFPreference *preference = VFPreference::preferenceForKey(StencilSelection::SelectedStencilsKey);
    // Written to the preference directly, because the setter takes selections and could not be
    // given an entry such as the number 42.
    preference->setStringValue(QString::fromUtf8(stored));
    // Setting a new selection replaces the records that resolve, so the local one disappears, but
    // it also carries over stored entries that may come back. The new selection comes first and
    // the carried ones follow it.
    StencilSelection::setSelectedStencils({symbols});
    EXPECT_EQ(QJsonDocument::fromJson(preference->stringValue().toUtf8()).array(),
              (QJsonArray {symbols.toJson(), missing}))
        << "a deleted file, a null bookmark and the search are not carried from selection to selection";
    // The folder and the file are made anew under the old path. That is enough for the stored
    // bookmark to resolve again, without the selection being set a second time.
    ASSERT_TRUE(QDir().mkpath(sandbox.path(QStringLiteral("Drive"))));
    {
        QFile back(away);
        ASSERT_TRUE(back.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(StencilSelection::selectedStencils(),
              (std::vector<StencilSelection> {symbols, StencilSelection(StencilDomain::favorites, away)}))
        << "the favourite whose file came back is there again";
}

// Checks the text functions that the index and its searches are compared with later: folding,
// splitting into words, collecting a graphic's searchable text, and taking out script actions.
TEST(StencilSearchTextTest, FoldingWordsAndSearchableText)
{
    // Folding drops both case and accents, so a search typed without accents meets text that has
    // them, and the other way round.
    EXPECT_EQ(StencilSearchText::fold(QStringLiteral("Café")), QStringLiteral("cafe"));
    EXPECT_EQ(StencilSearchText::fold(QStringLiteral("ÅNGSTRÖM Éclair")), QStringLiteral("angstrom eclair"));
    // Words are split at blanks and tabs, with repeats and blanks at the ends ignored. A line
    // break is no separator: "a-b\nc" stays one word, so a search can reach across the line
    // between two parts of a text.
    EXPECT_EQ(StencilSearchText::words(QStringLiteral("  one\ttwo  a-b\nc ")),
              (QStringList {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("a-b\nc")}));
    EXPECT_TRUE(StencilSearchText::words(QStringLiteral(" \t ")).isEmpty());

    // Parts on lines of their own, so "xh" (the end of Box, the start of hello) finds nothing.
    const std::optional<QString> text = StencilSearchText::searchText(shape(1, QStringLiteral("Box"), QStringLiteral("hello")));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, QStringLiteral("Box\nhello"));
    // The folded text is "box\nhello". The line break stands between "x" and "h", so "xh" is not
    // part of it.
    EXPECT_FALSE(StencilSearchText::matches(StencilSearchText::fold(*text), {QStringLiteral("xh")}));
    // The text has to be folded by the caller, whereas the words are folded during matching, which
    // is why "HELLO" is found. Their order does not matter, but all of them have to be there.
    EXPECT_TRUE(StencilSearchText::matches(StencilSearchText::fold(*text), {QStringLiteral("HELLO"), QStringLiteral("box")}));

    // Without a name or a text the shape is searched by what it is, so a plain shape can be found
    // as "Rectangle".
    EXPECT_EQ(StencilSearchText::searchText(shape(2, {})), QStringLiteral("Rectangle")) << "a shape without a name";
    PlistDictionary bare {{QStringLiteral("Class"), QStringLiteral("Group")}};
    EXPECT_FALSE(StencilSearchText::searchText(bare)) << "nothing to search";
    // Notes are stored as RTF and searched as plain text. Of the user info only the value counts:
    // 42 becomes a line of its own, while its key "k" does not appear.
    PlistDictionary notes = bare;
    notes.insert(QStringLiteral("Notes"), rtf(QStringLiteral("see also")));
    notes.insert(QStringLiteral("UserInfo"), PlistDictionary {{QStringLiteral("k"), qint64(42)}});
    EXPECT_EQ(StencilSearchText::searchText(notes), QStringLiteral("see also\n42"));

    // The script sits on a graphic inside a group, so both functions have to go down into the
    // group: looking at the outer dictionary alone would find no link.
    PlistDictionary scripted = shape(3, QStringLiteral("Runner"));
    scripted.insert(QStringLiteral("Link"), PlistDictionary {{QStringLiteral("LinkType"), qint64(2)},
                                                             {QStringLiteral("Script"), QStringLiteral("do shell script")}});
    PlistDictionary group {{QStringLiteral("Class"), QStringLiteral("Group")},
                           {QStringLiteral("Graphics"), PlistArray {Plist(scripted)}}};
    EXPECT_TRUE(StencilSearchText::hasScriptAction(group));
    EXPECT_FALSE(StencilSearchText::hasScriptAction(StencilSearchText::withoutScriptActions(group)));
    // Only links that run a script are taken out. A link of type 0 is left alone and the
    // dictionary comes back equal to the one passed in.
    PlistDictionary url = shape(4, QStringLiteral("Site"));
    url.insert(QStringLiteral("Link"), PlistDictionary {{QStringLiteral("LinkType"), qint64(0)}});
    EXPECT_FALSE(StencilSearchText::hasScriptAction(url));
    EXPECT_EQ(StencilSearchText::withoutScriptActions(url), url) << "other links stay";
}

// A stencil may be a single file or a folder with the stencil suffix. Both can be favourites, but
// a folder without the suffix is no stencil and must not show up as one.
TEST(StencilFavoritesTest, AStencilPackageIsAFavouriteLikeAFileAndOtherFoldersAreNot)
{
    Sandbox sandbox;
    const QString flat = sandbox.path(QStringLiteral("Arrows.tstencil"));
    const QString package = sandbox.path(QStringLiteral("Pkg.tstencil"));
    const QString folder = sandbox.path(QStringLiteral("Plain"));
    // The package and the plain folder are both empty directories, so the suffix is the one thing
    // that tells them apart here.
    ASSERT_TRUE(QDir().mkpath(package) && QDir().mkpath(folder));
    {
        QFile made(flat);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    for (const QString &path : {flat, package}) {
        StencilFavorites::setFavorite(path, true);
        EXPECT_TRUE(StencilFavorites::isFavorite(path)) << path.toStdString();
    }
    // Favourites are listed in the order they were added.
    EXPECT_EQ(StencilFavorites::favoriteStencils(), (QStringList {flat, package}));
    StencilFavorites::setFavorite(package, false);
    EXPECT_EQ(StencilFavorites::favoriteStencils(), QStringList {flat}) << "the package's heart takes it off again";
    // Encoding and decoding work on the list passed in and not on the stored favourites, so the
    // package resolves here although it was just taken off.
    EXPECT_TRUE(StencilFavorites::decodeList(StencilFavorites::encodeList({package})).unresolved.empty());

    // The folder exists, but it is not a stencil. It is not offered as a path, yet its entry is
    // kept among the unresolved ones and not lost.
    const StencilFavorites::StoredList notAStencil = StencilFavorites::decodeList(StencilFavorites::encodeList({folder}));
    EXPECT_TRUE(notAStencil.paths.isEmpty());
    EXPECT_EQ(notAStencil.unresolved.size(), 1u);
}

// Gives each test a sandbox and a stencils folder inside it. The members are initialised in the
// order they are declared, so `sandbox` has to stay above `folder`. Only the path is made here:
// the folder itself appears when the first stencil is written.
class StencilIndexTest : public ::testing::Test
{
protected:
    Sandbox sandbox;
    QString folder = sandbox.path(QStringLiteral("stencils"));
    QString stencilPath(const QString &name) const { return QDir(folder).filePath(name + QStringLiteral(".tstencil")); }
};

// Searches with characters that mean something to SQL, to LIKE patterns or to full-text queries.
// Each has to be matched as the plain character it is.
TEST_F(StencilIndexTest, WordsMatchFoldedTextAndNeverActAsSQLOrPatterns)
{
    StencilIndex index;
    ASSERT_TRUE(index.isOpen()) << index.openProblem().toStdString();
    const QString path = stencilPath(QStringLiteral("Words"));
    ASSERT_TRUE(writeStencil(path, {Plist(canvas(QStringLiteral("Sheet"),
                                                 {Plist(shape(1, QStringLiteral("Café"))), Plist(shape(2, QStringLiteral("100% sure"))),
                                                  Plist(shape(3, QStringLiteral("snake_case"))), Plist(shape(4, QStringLiteral("say \"hi\""))),
                                                  Plist(shape(5, QStringLiteral("X"))), Plist(shape(6, QStringLiteral("this OR that"))),
                                                  Plist(shape(7, QStringLiteral("star*")))}))}));
    ASSERT_EQ(index.indexStencil(path, QStringLiteral("local"), QStringLiteral("Words")), StencilIndex::Outcome::Indexed);

    // Each row is a search and the graphics it should find. Read as a pattern, "%" would return
    // all seven graphics instead of the one with a percent sign. "this that" and "that this" find
    // the same graphic, since the order of the words is free. "cafe sure" finds none, because its
    // words are on two different graphics and one graphic has to hold them all.
    const std::vector<std::pair<QString, QStringList>> cases = {
        {QStringLiteral("cafe"), {QStringLiteral("Café")}},
        {QStringLiteral("CAFÉ"), {QStringLiteral("Café")}},
        {QStringLiteral("x"), {QStringLiteral("X")}},
        {QStringLiteral("%"), {QStringLiteral("100% sure")}},
        {QStringLiteral("_"), {QStringLiteral("snake_case")}},
        {QStringLiteral("\""), {QStringLiteral("say \"hi\"")}},
        {QStringLiteral("OR"), {QStringLiteral("this OR that")}},
        {QStringLiteral("*"), {QStringLiteral("star*")}},
        {QStringLiteral("this that"), {QStringLiteral("this OR that")}},
        {QStringLiteral("that this"), {QStringLiteral("this OR that")}},
        {QStringLiteral("cafe sure"), {}},
        {QStringLiteral("'); DROP TABLE graphic; --"), {}},
        {QStringLiteral("?1"), {}},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(names(index.stencilGraphicsMatching(text)), expected) << text.toStdString();
    // Empty text matches every graphic, so the count of seven shows that the search with DROP
    // TABLE changed nothing.
    EXPECT_EQ(index.stencilGraphicsMatching(QString()).size(), 7u) << "the table is still whole";
    // Here the words are matched against stencils and not graphics: "wor" is the start of the
    // file's name. "%" stays an ordinary character here too, and this name has none.
    EXPECT_EQ(index.stencilURLs(QStringLiteral("wor")), QStringList {path});
    EXPECT_TRUE(index.stencilURLs(QStringLiteral("%")).isEmpty());
}

// Walks one file through its life in the index: new, untouched, rewritten, damaged and deleted.
TEST_F(StencilIndexTest, OnlyChangedFilesAreReadAndAFailedReadKeepsTheEntry)
{
    StencilIndex index;
    const QString path = stencilPath(QStringLiteral("Boxes"));
    ASSERT_TRUE(writeStencil(path, {Plist(canvas(QStringLiteral("One"), {Plist(shape(1, QStringLiteral("Box")))}))}));
    EXPECT_EQ(index.indexStencil(path, QStringLiteral("local"), QStringLiteral("Boxes")), StencilIndex::Outcome::Indexed);
    // The same call again reports Unchanged, because the file is as it was when it was indexed.
    EXPECT_EQ(index.indexStencil(path, QStringLiteral("local"), QStringLiteral("Boxes")), StencilIndex::Outcome::Unchanged);

    ASSERT_TRUE(writeStencil(path, {Plist(canvas(QStringLiteral("One"), {Plist(shape(1, QStringLiteral("Crate")))}))}));
    touchLater(path, 5);
    EXPECT_EQ(index.indexStencil(path, QStringLiteral("local"), QStringLiteral("Boxes")), StencilIndex::Outcome::Indexed);
    // Empty text lists everything, so one row shows that the old graphic "Box" went when the file
    // was read again.
    EXPECT_EQ(names(index.stencilGraphicsMatching(QString())), QStringList {QStringLiteral("Crate")}) << "replaced, not added";

    // Half written: the old entry stays searchable.
    {
        // The block closes the file, and so writes out its buffer, before the time is changed and
        // the index reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<?xml version=\"1.0\"?><plist><dict><key>Sheets</key><arr");
    }
    touchLater(path, 10);
    // A failed read must not clear what is stored: someone searching while a stencil is being
    // saved would otherwise lose its graphics.
    EXPECT_EQ(index.indexStencil(path, QStringLiteral("local"), QStringLiteral("Boxes")), StencilIndex::Outcome::Failed);
    EXPECT_EQ(names(index.stencilGraphicsMatching(QStringLiteral("crate"))), QStringList {QStringLiteral("Crate")});

    ASSERT_TRUE(QFile::remove(path));
    // The result is the number of files whose entries were removed. The graphics of those files
    // have to go as well, or a search would offer objects from a stencil that is no longer there.
    EXPECT_EQ(index.removeEntriesOfMissingFiles(), 1);
    EXPECT_TRUE(index.stencilGraphicsMatching(QString()).empty()) << "a deleted stencil's graphics go with it";
}

// Keeps two kinds of bad input apart. Bytes that are no property list with a dictionary at the top
// fail with a message, while a readable dictionary with wrong values inside counts as indexed and
// yields no graphics.
TEST_F(StencilIndexTest, HostileFilesFailOrIndexNothingAndNeverCrash)
{
    StencilIndex index;
    // The lengths are given because the bytes contain zeros: a QByteArray made from the bare
    // literal would end at the first one, and "garbage" would turn into a second empty file.
    const std::vector<std::pair<QString, QByteArray>> raw = {
        {QStringLiteral("empty"), QByteArray()},
        {QStringLiteral("garbage"), QByteArray("\x00\x01\x02 not a plist", 16)},
        {QStringLiteral("truncated-binary"), QByteArray("bplist00\xd1\x01\x02", 11)},
        {QStringLiteral("gzip-header-only"), QByteArray("\x1f\x8b\x08\x00", 4)},
        {QStringLiteral("array-top"), QByteArray("<?xml version=\"1.0\"?><plist><array/></plist>")},
    };
    for (const auto &[name, bytes] : raw) {
        QFile file(stencilPath(name));
        // These files are written without the plist helper, so the folder has to be made here.
        QDir().mkpath(folder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closed before indexing, since the bytes may sit in the buffer until then and the index
        // opens the file by its path.
        file.close();
        QString problem;
        EXPECT_EQ(index.indexStencil(file.fileName(), QStringLiteral("local"), name, &problem), StencilIndex::Outcome::Failed)
            << name.toStdString();
        // Each failure also has to explain itself through the optional last argument.
        EXPECT_FALSE(problem.isEmpty());
    }
    // Well-formed, with every value of the wrong type.
    const std::vector<std::pair<QString, PlistDictionary>> wrongTypes = {
        {QStringLiteral("sheets-string"), {{QStringLiteral("Sheets"), QStringLiteral("no")}}},
        {QStringLiteral("sheets-of-numbers"), {{QStringLiteral("Sheets"), PlistArray {Plist(qint64(1)), Plist(QStringLiteral("x"))}}}},
        {QStringLiteral("graphics-number"), {{QStringLiteral("Sheets"), PlistArray {Plist(PlistDictionary {{QStringLiteral("GraphicsList"), qint64(5)}})}}}},
        {QStringLiteral("odd-graphics"),
         {{QStringLiteral("Sheets"),
           PlistArray {Plist(PlistDictionary {
               {QStringLiteral("GraphicsList"),
                PlistArray {Plist(QStringLiteral("g")),
                            Plist(PlistDictionary {{QStringLiteral("Name"), qint64(3)},
                                                   {QStringLiteral("Text"), QStringLiteral("not a dictionary")},
                                                   {QStringLiteral("Notes"), PlistArray {}},
                                                   {QStringLiteral("Labels"), PlistDictionary {}},
                                                   {QStringLiteral("LayerIndex"), qint64(-7)},
                                                   {QStringLiteral("Shape"), PlistArray {}}})}},
               {QStringLiteral("Layers"), QStringLiteral("none")},
               {QStringLiteral("ExportShapes"), PlistArray {Plist(qint64(1))}}})}}}},
    };
    // Indexed is expected and not Failed: the files could be read, and values of an unexpected
    // type are passed over one by one, so one odd entry does not make a whole stencil unreadable.
    for (const auto &[name, document] : wrongTypes) {
        ASSERT_TRUE(writePlist(stencilPath(name), document));
        EXPECT_EQ(index.indexStencil(stencilPath(name), QStringLiteral("local"), name), StencilIndex::Outcome::Indexed)
            << name.toStdString();
    }
    EXPECT_TRUE(index.stencilGraphicsMatching(QString()).empty()) << "nothing searchable came of them";
}

// The index offers only what a user would see on the canvas, so a graphic can be left out for its
// own flag or for the layer it is on.
TEST_F(StencilIndexTest, OnlyVisibleGraphicsOnPrintingLayersAreKept)
{
    StencilIndex index;
    // Hidden by its own flag, although its layer is shown.
    PlistDictionary hidden = shape(2, QStringLiteral("Hidden graphic"));
    hidden.insert(QStringLiteral("Hidden"), true);
    PlistDictionary onNonPrinting = shape(3, QStringLiteral("Draft note"));
    // LayerIndex counts from 0 into the sheet's Layers, so 1 is the layer with Print off and the 2
    // below is the one with View off. The graphic "Shown" has no index and is kept.
    onNonPrinting.insert(QStringLiteral("LayerIndex"), qint64(1));
    PlistDictionary onHiddenLayer = shape(4, QStringLiteral("Invisible"));
    onHiddenLayer.insert(QStringLiteral("LayerIndex"), qint64(2));
    const PlistArray layers {Plist(PlistDictionary {{QStringLiteral("Name"), QStringLiteral("Main")}}),
                             Plist(PlistDictionary {{QStringLiteral("Print"), false}}),
                             Plist(PlistDictionary {{QStringLiteral("View"), false}})};
    const QString path = stencilPath(QStringLiteral("Layers"));
    // The second canvas holds a group without any text. It checks that a canvas with nothing to
    // search neither fails nor adds a row.
    ASSERT_TRUE(writeStencil(path, {Plist(canvas(QStringLiteral("Sheet"),
                                                 {Plist(shape(1, QStringLiteral("Shown"))), Plist(hidden), Plist(onNonPrinting),
                                                  Plist(onHiddenLayer)},
                                                 layers)),
                                    Plist(canvas(QStringLiteral("Empty"), {Plist(PlistDictionary {{QStringLiteral("Class"), QStringLiteral("Group")}})}))}));
    ASSERT_EQ(index.indexStencil(path, QStringLiteral("local"), QStringLiteral("Layers")), StencilIndex::Outcome::Indexed);
    EXPECT_EQ(names(index.stencilGraphicsMatching(QString())), QStringList {QStringLiteral("Shown")});
}

// Fixes the order of the results and the meaning of the second argument, which limits a search to
// one stencil file.
TEST_F(StencilIndexTest, ResultsComeByPathAndCanvasAndAFocusIsTheSameFileHoweverReached)
{
    StencilIndex index;
    // "Foo" and "foo" have to be two files and two entries, so this test needs a file system that
    // tells upper and lower case apart.
    const QString upper = stencilPath(QStringLiteral("Foo"));
    const QString lower = stencilPath(QStringLiteral("foo"));
    const QString longer = stencilPath(QStringLiteral("Foo Extra"));
    // The file holds canvas B before canvas A. The results give "lower a" first, so they follow
    // the canvas names and not the order in the file.
    ASSERT_TRUE(writeStencil(lower, {Plist(canvas(QStringLiteral("B"), {Plist(shape(1, QStringLiteral("lower b")))})),
                                     Plist(canvas(QStringLiteral("A"), {Plist(shape(2, QStringLiteral("lower a")))}))}));
    ASSERT_TRUE(writeStencil(upper, {Plist(canvas(QStringLiteral("Z"), {Plist(shape(3, QStringLiteral("upper")))}))}));
    ASSERT_TRUE(writeStencil(longer, {Plist(canvas(QStringLiteral("Z"), {Plist(shape(4, QStringLiteral("extra")))}))}));
    for (const QString &path : {lower, upper, longer})
        ASSERT_EQ(index.indexStencil(path, QStringLiteral("local"), QFileInfo(path).completeBaseName()),
                  StencilIndex::Outcome::Indexed);
    // Paths are compared by character code. After "Foo" comes a blank (32) in one path and a dot
    // (46) in the other, so "Foo Extra" is first, and "F" (70) comes before "f" (102).
    EXPECT_EQ(names(index.stencilGraphicsMatching(QString())),
              (QStringList {QStringLiteral("extra"), QStringLiteral("upper"), QStringLiteral("lower a"), QStringLiteral("lower b")}))
        << "by path as stored (\"Foo Extra\" before \"Foo.\", capitals first), then by canvas name";
    EXPECT_EQ(names(index.stencilGraphicsMatching(QString(), upper)), QStringList {QStringLiteral("upper")});
    // The third argument limits the number of rows. An empty path as the second argument means no
    // focus.
    EXPECT_EQ(names(index.stencilGraphicsMatching(QString(), {}, 2)).size(), 2);
    // The same file through a link to its folder.
    const QString linked = sandbox.path(QStringLiteral("linked"));
    // The path through the link differs from the stored one, so the focus has to be resolved to
    // the real file: comparing the strings would find nothing.
    ASSERT_TRUE(QFile::link(folder, linked));
    EXPECT_EQ(names(index.stencilGraphicsMatching(QString(), QDir(linked).filePath(QStringLiteral("Foo.tstencil")))),
              QStringList {QStringLiteral("upper")});
    // A focus on a file that does not exist gives no results. It must not fall back to searching
    // all stencils.
    EXPECT_TRUE(index.stencilGraphicsMatching(QString(), QDir(linked).filePath(QStringLiteral("Gone.tstencil"))).empty());
}

// A graphic may name a shape that its sheet defines under ExportShapes. The definition is fetched
// by that name and the canvas the graphic came from.
TEST_F(StencilIndexTest, ExportedShapesAreFoundByTheirExactName)
{
    StencilIndex index;
    PlistDictionary sheet = canvas(QStringLiteral("Sheet"), {Plist([] {
                                                                 PlistDictionary graphic = shape(1, QStringLiteral("Gear"));
                                                                 graphic.insert(QStringLiteral("Shape"), QStringLiteral("GearShape"));
                                                                 return graphic;
                                                             }())});
    // Two definitions share one name and differ in Variant, so the check below can tell which of
    // them was returned.
    sheet.insert(QStringLiteral("ExportShapes"),
                 PlistArray {Plist(PlistDictionary {{QStringLiteral("ShapeName"), QStringLiteral("GearShape")},
                                                    {QStringLiteral("Variant"), qint64(1)}}),
                             Plist(PlistDictionary {{QStringLiteral("ShapeName"), QStringLiteral("GearShape")},
                                                    {QStringLiteral("Variant"), qint64(2)}})});
    const QString path = stencilPath(QStringLiteral("Gears"));
    ASSERT_TRUE(writeStencil(path, {Plist(sheet)}));
    ASSERT_EQ(index.indexStencil(path, QStringLiteral("local"), QStringLiteral("Gears")), StencilIndex::Outcome::Indexed);
    const std::vector<StencilIndex::GraphicRow> rows = index.stencilGraphicsMatching(QStringLiteral("gear"));
    ASSERT_EQ(rows.size(), 1u);
    // The canvas id comes from the search result, so a caller goes from a found graphic to the
    // shape it needs without opening the stencil file.
    const std::optional<PlistDictionary> found = index.loadableShapeProperties(QStringLiteral("GearShape"), rows[0].canvasID);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->integerValue(u"Variant"), 1) << "the first of a name";
    // Unlike the word search, this lookup does not fold: a name in another case is another shape.
    EXPECT_FALSE(index.loadableShapeProperties(QStringLiteral("gearshape"), rows[0].canvasID));
}

namespace {

/// Runs `sql` on the database at `path` through a connection of its own; false on an error.
bool runOnDatabase(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    // Opened for reading and writing but without the flag to create, so a wrong path is an error
    // and not a new, empty database.
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    // The message has to be read before the connection is closed. SQLite normally hands out a
    // handle even when opening fails, so the message is there in that case too, and closing is
    // still needed.
    if (!ok)
        ADD_FAILURE() << path.toStdString() << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);
    return ok;
}

/// The names of the first `limit` graphics of `all` (every graphic, in result order) that the
/// words of `text` meet as the index always met them: each word, folded, in the folded searchable text.
QStringList matchedAsEver(const std::vector<StencilIndex::GraphicRow> &all, const QString &text, int limit = -1)
{
    QStringList matched;
    for (const StencilIndex::GraphicRow &row : all) {
        // A negative limit means no limit. The check comes before the next graphic is looked at,
        // so a limit of 0 gives an empty list.
        if (limit >= 0 && matched.size() >= limit)
            break;
        // The searchable text is worked out again from the stored property list. The expected
        // result therefore does not depend on the full-text table that is being tested.
        const std::optional<PlistDictionary> graphic = StencilIndex::decodePropertyList(row.propertyList);
        const std::optional<QString> searchable = graphic ? StencilSearchText::searchText(*graphic) : std::nullopt;
        // Text and words go through the same functions the text tests cover, so this is a plain
        // scan that the faster search has to agree with.
        if (searchable && StencilSearchText::matches(StencilSearchText::fold(*searchable), StencilSearchText::words(text)))
            matched << row.name;
    }
    return matched;
}

/// Searches and whether the old matching finds anything for them, over wordsStencils(): one, two
/// and more characters, case, letters beyond ASCII (and beyond 16 bits), and the characters that
/// mean something to a full-text query, all to be matched as written.
const std::vector<std::pair<QString, bool>> &wordCases()
{
    // The flag says whether the unchanged stencils hold a match. "x\nh" is true because the line
    // break belongs to the word and "box\nhello" contains it. "STRASSE" is false, since folding
    // does not turn the sharp s into "ss", while "straße" is found. "text:col" is false: it must
    // be looked for as written and not as "col" in a column called text.
    static const std::vector<std::pair<QString, bool>> cases = {
        {QStringLiteral("a"), true}, {QStringLiteral("é"), true}, {QStringLiteral("q"), false},
        {QStringLiteral("*"), true}, {QStringLiteral("\""), true}, {QStringLiteral("-"), true},
        {QStringLiteral("("), true}, {QStringLiteral(":"), true}, {QStringLiteral("^"), true},
        {QStringLiteral("+"), true}, {QStringLiteral("{"), true}, {QStringLiteral("日"), true},
        {QStringLiteral("🙂"), true}, {QStringLiteral("au"), true}, {QStringLiteral("ÅN"), true},
        {QStringLiteral("\"h"), true}, {QStringLiteral("r*"), true}, {QStringLiteral("l:"), true},
        {QStringLiteral("OR"), true}, {QStringLiteral("日本"), true}, {QStringLiteral("🙂🙃"), true},
        {QStringLiteral("\"\""), false}, {QStringLiteral("café"), true}, {QStringLiteral("CAFE"), true},
        {QStringLiteral("cafe au"), true}, {QStringLiteral("au cafe"), true}, {QStringLiteral("café tea"), false},
        {QStringLiteral("RÉSUMÉ"), true}, {QStringLiteral("naive"), true}, {QStringLiteral("angström"), true},
        {QStringLiteral("\"hi\""), true}, {QStringLiteral("say \"hi"), true}, {QStringLiteral("\"\"\""), false},
        {QStringLiteral("star*"), true}, {QStringLiteral("r* and"), true}, {QStringLiteral("*a"), false},
        {QStringLiteral("a-b"), true}, {QStringLiteral("-b"), true}, {QStringLiteral("(paren)"), true},
        {QStringLiteral("paren)"), true}, {QStringLiteral("col:on"), true}, {QStringLiteral("text:col"), false},
        {QStringLiteral("^caret"), true}, {QStringLiteral("^car"), true}, {QStringLiteral("AND"), true},
        {QStringLiteral("this AND"), true}, {QStringLiteral("OR that"), true}, {QStringLiteral("NOT"), true},
        {QStringLiteral("NEAR(x"), true}, {QStringLiteral("near("), true}, {QStringLiteral("NEAR"), true},
        {QStringLiteral("+plus"), true}, {QStringLiteral("{braces}"), true}, {QStringLiteral("日本語"), true},
        {QStringLiteral("テキスト"), true}, {QStringLiteral("🙂🙃f"), true}, {QStringLiteral("🙂🙃 faces"), true},
        {QStringLiteral("x\nh"), true}, {QStringLiteral("ox\nhel"), true}, {QStringLiteral("STRASSE"), false},
        {QStringLiteral("straße"), true}, {QStringLiteral("ΣΊΣΥΦΟΣ"), true}, {QStringLiteral("100%"), true},
        {QStringLiteral("e_c"), true}, {QStringLiteral("server"), true}, {QStringLiteral("filler server"), true},
        {QStringLiteral("ler 1"), true}, {QStringLiteral("r 2"), true}, {QStringLiteral("\" OR \""), false},
        {QStringLiteral("a\" OR \"b"), false}, {QStringLiteral("'); DROP TABLE graphic; --"), false},
        {QStringLiteral("?1"), false}, {QStringLiteral("\t café  "), true},
    };
    return cases;
}

/// Two stencil files to search for wordCases(), with enough graphics holding "server" that its
/// searches count as common ones.
PlistArray wordsStencil(bool changed)
{
    PlistArray first;
    // With `changed` each of these eleven names is put in capitals and gets " tea" at its end.
    // Folding makes the capitals irrelevant, so the old searches should still match, and "tea"
    // finds exactly eleven graphics that did not match before.
    for (const QString &name : {QStringLiteral("Café au lait"), QStringLiteral("naïve Résumé"), QStringLiteral("ÅNGSTRÖM unit"),
                                QStringLiteral("say \"hi\" twice"), QStringLiteral("star* and a-b"),
                                QStringLiteral("(paren) col:on ^caret"), QStringLiteral("this AND that"),
                                QStringLiteral("this OR that NOT those"), QStringLiteral("NEAR(x y) +plus {braces}"),
                                QStringLiteral("日本語テキスト"), QStringLiteral("🙂🙃faces")})
        first.push_back(Plist(shape(qint64(first.size()) + 1, changed ? name.toUpper() + QStringLiteral(" tea") : name)));
    // The one graphic with both a name and a text, for the searches that reach across the line
    // break between them. It is the same in both versions.
    first.push_back(Plist(shape(50, QStringLiteral("Box"), QStringLiteral("hello"))));
    PlistArray second;
    // The first version numbers its fillers 0 to 29 and the changed one 0 to 4, so "Filler 7" is a
    // search that must stop finding anything once the file is read again.
    for (int i = 0; i < (changed ? 5 : 30); ++i)
        second.push_back(Plist(shape(i + 100, QStringLiteral("Filler %1 server").arg(i))));
    // Canvases and files come in the results in another order than they were indexed.
    return {Plist(canvas(QStringLiteral("Words"), first)), Plist(canvas(QStringLiteral("Fillers"), second))};
}

PlistArray otherWordsStencil()
{
    // Holds the letters and signs the first file lacks, and one more "server". That word is then
    // spread over two files and has 31 matches, more than the limit of 25 used below.
    return {Plist(canvas(QStringLiteral("Greek"), {Plist(shape(1, QStringLiteral("Ωmega σίσυφος"))), Plist(shape(2, QStringLiteral("100% sure"))),
                                                   Plist(shape(3, QStringLiteral("snake_case it"))), Plist(shape(4, QStringLiteral("Straße"))),
                                                   Plist(shape(5, QStringLiteral("server rack")))}))};
}

/// Expects every search of wordCases() to find in `index` what the old matching finds, in the
/// same order, whatever the limit (few enough results to sort, or so many that the graphics are
/// read in order); with Found::AsListed, something exactly for the searches listed as finding some.
enum class Found { AsListed, Anything };
// Takes the complete list from the index once and filters it with the plain scan, then compares
// each search with that. The order of the full list is the order the searches have to keep.
void expectMatchedAsEver(const StencilIndex &index, const char *when, Found check = Found::AsListed)
{
    const std::vector<StencilIndex::GraphicRow> all = index.stencilGraphicsMatching(QString());
    // An empty index would make each comparison pass with nothing on both sides, so some content
    // is required first.
    ASSERT_GT(all.size(), 10u) << when;
    for (const auto &[text, found] : wordCases()) {
        const QStringList expected = matchedAsEver(all, text);
        if (check == Found::AsListed) {
            EXPECT_EQ(!expected.isEmpty(), found) << when << ": " << text.toStdString();
        }
        // No limit, a very small one and one below the count of the common word "server". `mid`
        // returns what there is when a search has fewer matches than the limit.
        for (const int limit : {-1, 2, 25})
            EXPECT_EQ(names(index.stencilGraphicsMatching(text, {}, limit)), limit < 0 ? expected : expected.mid(0, limit))
                << when << ": " << text.toStdString() << ", limit " << limit;
    }
}

} // namespace

// Runs the whole table of searches after indexing and again after a rewrite, then removes a file,
// so the full-text table is checked after additions, replacements and deletions.
TEST_F(StencilIndexTest, EverySearchFindsWhatTheOldMatchingFoundAsTheIndexChanges)
{
    const QString indexPath = sandbox.path(QStringLiteral("index.sqlite3"));
    StencilIndex index(indexPath);
    ASSERT_TRUE(index.isOpen()) << index.openProblem().toStdString();
    const QString words = stencilPath(QStringLiteral("Words"));
    const QString other = stencilPath(QStringLiteral("Other"));
    ASSERT_TRUE(writeStencil(words, wordsStencil(false)) && writeStencil(other, otherWordsStencil()));
    for (const QString &path : {words, other})
        ASSERT_EQ(index.indexStencil(path, QStringLiteral("local"), QFileInfo(path).completeBaseName()), StencilIndex::Outcome::Indexed);
    expectMatchedAsEver(index, "indexed");

    // Replaced, and a file gone: the full-text table follows the graphics.
    ASSERT_TRUE(writeStencil(words, wordsStencil(true)));
    // The rewrite follows directly after the first save, so its time is moved on to make sure the
    // index sees a changed file.
    touchLater(words, 5);
    ASSERT_EQ(index.indexStencil(words, QStringLiteral("local"), QStringLiteral("Words")), StencilIndex::Outcome::Indexed);
    // Both "filler" and "7" have to be in one graphic, and the file now ends at filler 4. A hit
    // here would be a text left over from the replaced version.
    EXPECT_TRUE(index.stencilGraphicsMatching(QStringLiteral("Filler 7")).empty());
    EXPECT_EQ(index.stencilGraphicsMatching(QStringLiteral("tea")).size(), 11u);
    // The listed flags belong to the unchanged text: "café tea" is listed as finding nothing but
    // now has a match. So only the agreement with the plain scan is checked.
    expectMatchedAsEver(index, "re-indexed", Found::Anything);
    ASSERT_TRUE(QFile::remove(other));
    EXPECT_EQ(index.removeEntriesOfMissingFiles(), 1);
    // "100% sure" was only in the removed file, so its words have to be gone from the full-text
    // table as well.
    EXPECT_TRUE(index.stencilGraphicsMatching(QStringLiteral("sure")).empty());
    // This special insert adds no row. It tells the full-text table to check itself, and damage
    // comes back as an SQL error, which makes the helper return false.
    EXPECT_TRUE(runOnDatabase(indexPath, "INSERT INTO graphic_text(graphic_text) VALUES('integrity-check')"));
}

// Takes an index back to the earlier schema and opens it twice. Read-only it has to be searched as
// it is, and opened for writing it is upgraded; both have to give the results of the plain scan.
TEST_F(StencilIndexTest, AnIndexOfTheEarlierSchemaIsSearchedReadOnlyAndGainsTheFullTextTableWhenOpened)
{
    const QString indexPath = sandbox.path(QStringLiteral("index.sqlite3"));
    const QString words = stencilPath(QStringLiteral("Words"));
    const QString other = stencilPath(QStringLiteral("Other"));
    ASSERT_TRUE(writeStencil(words, wordsStencil(false)) && writeStencil(other, otherWordsStencil()));
    {
        // The block closes this index before the schema is changed through another connection.
        StencilIndex written(indexPath);
        for (const QString &path : {words, other})
            ASSERT_EQ(written.indexStencil(path, QStringLiteral("local"), QFileInfo(path).completeBaseName()), StencilIndex::Outcome::Indexed);
    }
    // The earlier schema had the same tables and indexes without the full-text table, its
    // triggers and the index of the graphics' canvases.
    ASSERT_TRUE(runOnDatabase(indexPath, "DROP TRIGGER graphic_text_insert; DROP TRIGGER graphic_text_delete;"
                                         " DROP TRIGGER graphic_text_update; DROP TABLE graphic_text; DROP INDEX graphic_place;"
                                         " UPDATE meta SET value = '2' WHERE key = 'schema_version'"));
    {
        // The second argument opens the index read-only, so the missing table cannot be added
        // here. The searches have to manage without it and still find the same graphics in the
        // same order.
        StencilIndex readOnly(indexPath, true);
        ASSERT_TRUE(readOnly.isOpen()) << readOnly.openProblem().toStdString();
        expectMatchedAsEver(readOnly, "read-only, earlier schema");
    }
    // Opened for writing, after the read-only index is closed. The rows written earlier are still
    // there, and no stencil file is read again before the searches are compared.
    StencilIndex opened(indexPath);
    ASSERT_TRUE(opened.isOpen()) << opened.openProblem().toStdString();
    expectMatchedAsEver(opened, "opened, earlier schema");
    EXPECT_TRUE(runOnDatabase(indexPath, "INSERT INTO graphic_text(graphic_text) VALUES('integrity-check')"))
        << "the existing graphics were added to the full-text table";
    // Filling the table once is not enough: the triggers were dropped as well, so a rewrite after
    // the upgrade shows whether later changes still reach the full-text table.
    ASSERT_TRUE(writeStencil(words, wordsStencil(true)));
    touchLater(words, 5);
    ASSERT_EQ(opened.indexStencil(words, QStringLiteral("local"), QStringLiteral("Words")), StencilIndex::Outcome::Indexed);
    EXPECT_EQ(opened.stencilGraphicsMatching(QStringLiteral("tea")).size(), 11u);
    EXPECT_TRUE(opened.stencilGraphicsMatching(QStringLiteral("Filler 7")).empty());
}

// Adds the path of a store for the search manager. It lies in a cache folder that the tests do not
// create, so a manager has to cope with its absence.
class StencilSearchManagerTest : public StencilIndexTest
{
protected:
    // The language set for testing is shared by the whole process, so it is cleared after each
    // test and cannot reach the next one.
    void TearDown() override { StencilSearchManager::setLanguageForTesting({}); }
    QString indexPath = sandbox.path(QStringLiteral("cache/StencilIndex.sqlite3"));
};

// A store is reused only when both its version and its language fit. Otherwise it starts empty and
// is filled by the next pass. Each step closes the previous manager or index before opening the
// store again.
TEST_F(StencilSearchManagerTest, TheIndexIsRebuiltForANewVersionOrLanguageAndPrunedWhenReused)
{
    // Set before a manager is made, so the result does not depend on the language of the machine
    // running the test.
    StencilSearchManager::setLanguageForTesting(QStringLiteral("en"));
    const QString kept = stencilPath(QStringLiteral("Kept"));
    const QString gone = stencilPath(QStringLiteral("Gone"));
    ASSERT_TRUE(writeStencil(kept, {Plist(canvas(QStringLiteral("S"), {Plist(shape(1, QStringLiteral("Anchor")))}))}));
    ASSERT_TRUE(writeStencil(gone, {Plist(canvas(QStringLiteral("S"), {Plist(shape(1, QStringLiteral("Buoy")))}))}));
    {
        StencilSearchManager manager(indexPath);
        manager.updateIndex(sourcesOf(folder));
        // The update runs in the background. Without the wait the search could be answered before
        // the files are in.
        manager.waitUntilIdle();
        EXPECT_EQ(manager.stencilGraphicsMatching(QString()).size(), 2u);
    }
    {
        StencilIndex stored(indexPath, true);
        // Both values are read from the closed store through a read-only index, so they are what
        // the next start of the program would find.
        EXPECT_EQ(stored.metaValue(StencilSearchManager::VersionKey), QStringLiteral("3"));
        EXPECT_EQ(stored.metaValue(StencilSearchManager::LanguageKey), QStringLiteral("en"));
    }
    ASSERT_TRUE(QFile::remove(gone));
    {
        // No update is started here. The deleted file is missing from the results just because the
        // store was opened again and pruned.
        StencilSearchManager reused(indexPath);
        EXPECT_EQ(names(reused.stencilGraphicsMatching(QString())), QStringList {QStringLiteral("Anchor")})
            << "reused, without the deleted file";
    }
    StencilSearchManager::setLanguageForTesting(QStringLiteral("fr"));
    {
        // No pass runs for French, so the emptied store has no language recorded, as the check
        // below shows: the language is written once a pass has completed.
        StencilSearchManager relocalised(indexPath);
        EXPECT_TRUE(relocalised.stencilGraphicsMatching(QString()).empty()) << "another language starts empty";
    }
    {
        // Interrupted before a pass completed: the stored language is still the old one.
        StencilSearchManager::setLanguageForTesting(QStringLiteral("en"));
        StencilIndex stored(indexPath);
        EXPECT_EQ(stored.metaValue(StencilSearchManager::LanguageKey), QString());
        // Sets up a store whose language fits and whose version does not, with a real graphic in
        // it. When it then comes up empty, only the version can be the reason.
        stored.setMetaValue(StencilSearchManager::LanguageKey, QStringLiteral("en"));
        stored.setMetaValue(StencilSearchManager::VersionKey, QStringLiteral("1"));
        ASSERT_EQ(stored.indexStencil(kept, QStringLiteral("local"), QStringLiteral("Kept")), StencilIndex::Outcome::Indexed);
    }
    StencilSearchManager upgraded(indexPath);
    EXPECT_TRUE(upgraded.stencilGraphicsMatching(QString()).empty()) << "an older version starts empty";
    // The emptied store is usable at once: an ordinary pass fills it from the stencil files.
    upgraded.updateIndex(sourcesOf(folder));
    upgraded.waitUntilIdle();
    EXPECT_EQ(names(upgraded.stencilGraphicsMatching(QStringLiteral("anchor"))), QStringList {QStringLiteral("Anchor")});
}

// Four threads use a fresh manager for the first time while five passes are requested, so both the
// creation of the store and the indexing of the same files can overlap.
TEST_F(StencilSearchManagerTest, ConcurrentFirstUseAndOverlappingPassesMakeOneStoreAndOneEntryPerFile)
{
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(writeStencil(stencilPath(QStringLiteral("S%1").arg(i)),
                                 {Plist(canvas(QStringLiteral("C"), {Plist(shape(1, QStringLiteral("Item %1").arg(i)))}))}));
    StencilSearchManager manager(indexPath);
    std::vector<std::thread> threads;
    std::atomic<int> answered {0};
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            // The result is ignored, because how much is indexed at this moment depends on timing.
            // What counts is that each call returns.
            manager.stencilURLs(QStringLiteral("s"));
            ++answered;
        });
    for (int i = 0; i < 5; ++i)
        manager.updateIndex(sourcesOf(folder));
    // The threads refer to local variables, so they have to be finished before those go out of
    // scope and before the counter is read.
    for (std::thread &thread : threads)
        thread.join();
    manager.waitUntilIdle();
    EXPECT_EQ(answered, 4);
    const QStringList stored = manager.stencilURLs(QString());
    EXPECT_EQ(stored.size(), 20);
    // The set removes duplicates, so 20 in both the list and the set means each file is stored
    // exactly once however many passes met it.
    EXPECT_EQ(QSet<QString>(stored.begin(), stored.end()).size(), 20) << "one entry per file";
    EXPECT_EQ(manager.stencilGraphicsMatching(QStringLiteral("item")).size(), 20u);
    // The pattern takes only names that end in .sqlite3, so a side file such as a write-ahead log
    // does not count as a second store.
    EXPECT_EQ(QDir(sandbox.path(QStringLiteral("cache"))).entryList({QStringLiteral("*.sqlite3")}, QDir::Files).size(), 1);
}

// After a pass the index holds the files of the sources passed to it and no others, so leaving a
// source out is how a folder is disconnected.
TEST_F(StencilSearchManagerTest, FilesOfSourcesNoLongerWalkedAreDropped)
{
    const QString other = sandbox.path(QStringLiteral("connected"));
    ASSERT_TRUE(writeStencil(stencilPath(QStringLiteral("Mine")), {Plist(canvas(QStringLiteral("C"), {Plist(shape(1, QStringLiteral("Mine")))}))}));
    ASSERT_TRUE(writeStencil(QDir(other).filePath(QStringLiteral("Theirs.tstencil")),
                             {Plist(canvas(QStringLiteral("C"), {Plist(shape(1, QStringLiteral("Theirs")))}))}));
    StencilSearchManager manager(indexPath);
    std::vector<StencilSearchManager::Source> both = sourcesOf(folder);
    both.push_back(sourcesOf(other, QStringLiteral("linked")).front());
    manager.updateIndex(both);
    manager.waitUntilIdle();
    EXPECT_EQ(manager.stencilGraphicsMatching(QString()).size(), 2u);
    // The second stencil still exists on disk. It is dropped because no source leads to it, which
    // is a different path from the pruning of deleted files.
    manager.updateIndex(sourcesOf(folder));
    manager.waitUntilIdle();
    EXPECT_EQ(names(manager.stencilGraphicsMatching(QString())), QStringList {QStringLiteral("Mine")}) << "the folder was disconnected";
}

// Follows a change from the file to the search: the resource manager notices the rewritten stencil
// and signals it, the connected lambda starts a pass, and the pass reads the file again.
TEST_F(StencilSearchManagerTest, StencilsRewrittenInPlaceAreIndexedAgain)
{
    const QString user = ResourceFolders::stencilsURL();
    const QString mine = QDir(user).filePath(QStringLiteral("Mine.tstencil"));
    // The package is a folder, and its contents are in a file inside it. Rewriting that inner file
    // leaves the package's own entry in the library as it was.
    const QString package = QDir(user).filePath(QStringLiteral("Pkg.tstencil/data.plist"));
    // The shape has no name, only a text, so each stencil is found by exactly the word it was
    // written with.
    const auto stencilOf = [](const QString &text) {
        return PlistDictionary {{QStringLiteral("Sheets"), PlistArray {Plist(canvas(QStringLiteral("C"), {Plist(shape(1, {}, text))}))}}};
    };
    ASSERT_TRUE(writePlist(mine, stencilOf(QStringLiteral("zebra"))));
    ASSERT_TRUE(writePlist(package, stencilOf(QStringLiteral("koala"))));

    StencilResourceManager resources;
    StencilSearchManager manager(indexPath);
    // Asks for the stencils at the moment of the call, so a pass started by the signal works with
    // the current list and not with the one from the start of the test.
    const auto sources = [&] {
        return std::vector<StencilSearchManager::Source> {{QStringLiteral("local"), resources.localStencils()}};
    };
    // The manager is the context of the connection, so the connection ends with it and the lambda
    // cannot call a manager that is gone.
    QObject::connect(&resources, &StencilResourceManager::stencilsDidUpdate, &manager, [&] { manager.updateIndex(sources()); });
    manager.updateIndex(sources());
    manager.waitUntilIdle();
    ASSERT_EQ(manager.stencilGraphicsMatching(QStringLiteral("zebra")).size(), 1u);
    ASSERT_EQ(manager.stencilGraphicsMatching(QStringLiteral("koala")).size(), 1u);

    // Written over in place: the same files, no folder of the library changes.
    ASSERT_TRUE(writePlist(mine, stencilOf(QStringLiteral("wombat"))));
    ASSERT_TRUE(writePlist(package, stencilOf(QStringLiteral("numbat"))));
    const auto found = [&](const QString &word) { return manager.stencilGraphicsMatching(word).size(); };
    // Waits at most about 50 times 100 ms for the change to be noticed. `qWait` keeps the event
    // loop running, which the signal may need; a plain sleep would hold it up. The second wait
    // then lets the pass it started finish.
    for (int i = 0; i < 50 && !(found(QStringLiteral("wombat")) && found(QStringLiteral("numbat"))); ++i) {
        QTest::qWait(100);
        manager.waitUntilIdle();
    }
    EXPECT_EQ(found(QStringLiteral("wombat")), 1u);
    EXPECT_EQ(found(QStringLiteral("numbat")), 1u) << "a package's contents are watched too";
    // The old words have to be gone from both stencils, so the new graphics replaced the old ones
    // and were not added beside them.
    EXPECT_EQ(found(QStringLiteral("zebra")) + found(QStringLiteral("koala")), 0u);
}

class StencilGraphicSearchTest : public StencilSearchManagerTest
{
protected:
    // Indexes and waits, so a search made afterwards sees the complete content.
    void index(const std::vector<StencilSearchManager::Source> &sources)
    {
        manager.updateIndex(sources);
        manager.waitUntilIdle();
    }
    /// Runs the search and waits for its publication.
    void run(StencilGraphicSearch &search, const QString &text)
    {
        // The spy is made before the search starts, and its count is checked before waiting: a
        // result published during the call itself would otherwise be missed, as `wait` looks only
        // for a further signal.
        QSignalSpy published(&search, &StencilGraphicSearch::resultsDidChange);
        search.search(text);
        ASSERT_TRUE(published.count() > 0 || published.wait(2000));
    }
    // Initialised after the base class, which provides the path. The searches in the tests are
    // local variables with a pointer to this manager, so they are gone before it is.
    StencilSearchManager manager {indexPath};
};

// Two stencils with the same sheet give two rows for "valve". They are merged into one graphic on
// the results canvas, and the files it came from are listed beside it.
TEST_F(StencilGraphicSearchTest, IdenticalGraphicsBecomeOneResultThatKeepsEverySource)
{
    const PlistArray sheet {Plist(canvas(QStringLiteral("C"), {Plist(shape(7, QStringLiteral("Valve"))), Plist(shape(8, QStringLiteral("Pump")))}))};
    // "B Plumbing" is written first, so finding "A Plumbing" in front below shows that the sources
    // are sorted by path.
    ASSERT_TRUE(writeStencil(stencilPath(QStringLiteral("B Plumbing")), sheet));
    ASSERT_TRUE(writeStencil(stencilPath(QStringLiteral("A Plumbing")), sheet));
    index(sourcesOf(folder));
    StencilGraphicSearch search(nullptr, &manager);
    run(search, QStringLiteral("valve"));
    ASSERT_TRUE(search.searchResultModel());
    EXPECT_EQ(search.searchResultModel()->sheetTitle(), QStringLiteral("Matching Objects"));
    ASSERT_EQ(search.searchResultModel()->graphics().size(), 1u);
    // The list of sources runs in step with the graphics: entry 0 holds the files of graphic 0.
    ASSERT_EQ(search.resultSources().size(), 1u);
    EXPECT_EQ(search.resultSources()[0], (QStringList {stencilPath(QStringLiteral("A Plumbing")), stencilPath(QStringLiteral("B Plumbing"))}));
    // The merged graphic can point back to one place only, so it refers to the first source, with
    // the id the graphic has in that file and not one given on the results canvas.
    const auto bookmark = search.searchResultModel()->graphics().front()->sourceGraphicBookmark();
    ASSERT_TRUE(bookmark);
    EXPECT_EQ(bookmark->recordedPath(), stencilPath(QStringLiteral("A Plumbing"))) << "the first by path";
    EXPECT_EQ(bookmark->graphicID(), 7);
    EXPECT_TRUE(search.stencils().isEmpty()) << "no stencil is named for valves";
    // The same search also looks for stencils by name. "plumb" is in both file names, though no
    // graphic contains it.
    run(search, QStringLiteral("plumb"));
    EXPECT_EQ(search.stencils(), (QStringList {stencilPath(QStringLiteral("A Plumbing")), stencilPath(QStringLiteral("B Plumbing"))}));
}

TEST_F(StencilGraphicSearchTest, BlankTextIsNoSearchAndResultsAreCappedWithMore)
{
    PlistArray many;
    // Fifty more than one page, each with a name of its own so that none are merged.
    for (int i = 0; i < StencilGraphicSearch::ResultPageSize + 50; ++i)
        many.push_back(Plist(shape(i + 1, QStringLiteral("Part %1").arg(i))));
    ASSERT_TRUE(writeStencil(stencilPath(QStringLiteral("Parts")), {Plist(canvas(QStringLiteral("C"), many))}));
    index(sourcesOf(folder));
    StencilGraphicSearch search(nullptr, &manager);
    run(search, QStringLiteral("part"));
    ASSERT_TRUE(search.searchResultModel());
    EXPECT_EQ(search.searchResultModel()->graphics().size(), size_t(StencilGraphicSearch::ResultPageSize));
    EXPECT_TRUE(search.hasMoreResults());
    // `run` covers only a new search, so asking for more needs a spy of its own, made before the
    // request.
    QSignalSpy published(&search, &StencilGraphicSearch::resultsDidChange);
    search.showMoreResults();
    ASSERT_TRUE(published.wait(2000));
    // The second page is added to the first and does not replace it: the canvas then holds one
    // page plus 50, which is everything.
    EXPECT_EQ(search.searchResultModel()->graphics().size(), size_t(StencilGraphicSearch::ResultPageSize + 50));
    EXPECT_FALSE(search.hasMoreResults());

    // A blank search still publishes, which `run` waits for, so the window learns that the results
    // are gone. Blanks and tabs alone count as empty.
    for (const QString &blank : {QString(), QStringLiteral(" \t ")}) {
        run(search, blank);
        EXPECT_FALSE(search.isSearching());
        EXPECT_FALSE(search.searchResultModel());
    }
}

// Scripts from a stencil reach the results only when that stencil is accepted. Without a rule the
// links are removed, and the graphics themselves are still shown.
TEST_F(StencilGraphicSearchTest, ScriptActionsOfUnacceptedStencilsAreLeftOut)
{
    PlistArray launchers;
    // The two graphics differ in id and name, so they stay two results from one stencil, which the
    // count at the end needs.
    for (qint64 id : {1, 2}) {
        PlistDictionary scripted = shape(id, QStringLiteral("Launcher %1").arg(id));
        scripted.insert(QStringLiteral("Link"), PlistDictionary {{QStringLiteral("LinkType"), qint64(2)},
                                                                 {QStringLiteral("Script"), QStringLiteral("do shell script \"x\"")}});
        launchers.push_back(Plist(scripted));
    }
    const QString path = stencilPath(QStringLiteral("Scripts"));
    ASSERT_TRUE(writeStencil(path, {Plist(canvas(QStringLiteral("C"), launchers))}));
    index(sourcesOf(folder));
    StencilGraphicSearch search(nullptr, &manager);
    run(search, QStringLiteral("launcher"));
    ASSERT_TRUE(search.searchResultModel());
    ASSERT_EQ(search.searchResultModel()->graphics().size(), 2u);
    for (const GraphicPtr &graphic : search.searchResultModel()->graphics())
        EXPECT_FALSE(graphic->link()) << "no script reaches a document unasked";

    std::atomic<int> asked {0};
    // What is set is a function that makes the check, and the check it returns is then asked about
    // a stencil's path. The counter is atomic, so it stays correct if the check is called on
    // another thread.
    search.setScriptAcceptance([&] {
        return [&](const QString &stencil) {
            ++asked;
            return stencil == path;
        };
    });
    // The trailing blank makes this a different text with the same words, so it finds the same two
    // graphics under the new rule.
    run(search, QStringLiteral("launcher "));
    ASSERT_EQ(search.searchResultModel()->graphics().size(), 2u);
    for (const GraphicPtr &graphic : search.searchResultModel()->graphics())
        EXPECT_TRUE(graphic->link()) << "accepted, the action stays";
    EXPECT_EQ(asked, 1) << "the stencil is looked at once a search, not once a result";
}

// Searches finish later than they are started, so an older one may come back after a newer one was
// asked for. Its result must not replace the newer one or bring back a cleared canvas.
TEST_F(StencilGraphicSearchTest, OnlyTheNewestSearchIsShown)
{
    ASSERT_TRUE(writeStencil(stencilPath(QStringLiteral("Pumps")),
                             {Plist(canvas(QStringLiteral("C"), {Plist(shape(1, QStringLiteral("Pump"))), Plist(shape(2, QStringLiteral("Valve")))}))}));
    index(sourcesOf(folder));
    StencilGraphicSearch search(nullptr, &manager);
    QSignalSpy published(&search, &StencilGraphicSearch::resultsDidChange);
    search.search(QStringLiteral("pump"));
    search.search(QStringLiteral("valve"));
    ASSERT_TRUE(published.wait(2000));
    // The extra time lets a late answer for "pump" arrive. If it were not discarded, the canvas
    // would show the wrong graphic below.
    QTest::qWait(200);
    ASSERT_TRUE(search.searchResultModel());
    EXPECT_EQ(search.searchResultModel()->graphics().size(), 1u);
    EXPECT_EQ(search.searchResultModel()->graphics().front()->graphicName(), QStringLiteral("Valve"));
    EXPECT_FALSE(search.isActiveSearch());

    // The same with cleared text: the blank search follows at once, and after 300 ms there still
    // must be no results canvas and no search under way.
    search.search(QStringLiteral("pump"));
    search.search(QStringLiteral("  "));
    QTest::qWait(300);
    EXPECT_FALSE(search.searchResultModel()) << "the text was cleared before the search for \"pump\" came back";
    EXPECT_FALSE(search.isActiveSearch());
}

// The search takes graphics from two places: the reference model passed to it, which is held in
// memory, and the index. Both end up on one results canvas.
TEST_F(StencilGraphicSearchTest, TheWindowsReferenceObjectsComeFirstWithoutASource)
{
    ASSERT_TRUE(writeStencil(stencilPath(QStringLiteral("Pumps")),
                             {Plist(canvas(QStringLiteral("C"), {Plist(shape(1, QStringLiteral("Pump in stencil")))}))}));
    index(sourcesOf(folder));
    auto reference = std::make_shared<VTModel>();
    auto symbol = ShapedGraphic::make(QRectF(0, 0, 30, 30));
    symbol->setGraphicName(QStringLiteral("Pump symbol"));
    // The symbol is put in before the search is made, so the model already holds it when the
    // search receives it.
    VFWithoutUndo(reference->undoManager(), [&] { reference->addGraphic(symbol); });
    StencilGraphicSearch search(reference, &manager);
    run(search, QStringLiteral("pump"));
    ASSERT_TRUE(search.searchResultModel());
    const GraphicList &found = search.searchResultModel()->graphics();
    ASSERT_EQ(found.size(), 2u);
    // The two names are collected and checked without their positions. The order is fixed by the
    // sources below.
    QStringList foundNames;
    for (const GraphicPtr &graphic : found)
        foundNames << graphic->graphicName();
    EXPECT_TRUE(foundNames.contains(QStringLiteral("Pump symbol")));
    EXPECT_TRUE(foundNames.contains(QStringLiteral("Pump in stencil")));
    // Each graphic has an entry here even without a file, so the list stays in step with the
    // graphics. Entry 0 is empty for the symbol, and entry 1 names the stencil.
    ASSERT_EQ(search.resultSources().size(), 2u);
    EXPECT_TRUE(search.resultSources()[0].isEmpty()) << "a reference object comes from no file";
    EXPECT_EQ(search.resultSources()[1], QStringList {stencilPath(QStringLiteral("Pumps"))});
}
