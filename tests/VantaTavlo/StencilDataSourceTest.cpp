// The stencil data source of a window: the view modes remembered per stencil file, the selection
// and what it shares with other windows, the stencil lists it makes of it, loading on the thread
// pool (a broken file shows its problem, the others load), following changes made on disk, and
// the graphics picked inside stencils.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/ResourceFolders.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Preferences/VTIStencilPresenter.h>
#include <VantaTavlo/Stencils/Library/StencilBookmark.h>
#include <VantaTavlo/Stencils/Library/StencilResourceManager.h>
#include <VantaTavlo/Stencils/Library/StencilViewData.h>
#include <VantaTavlo/Stencils/StencilViewDataSource.h>

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Graphics/GraphicReferenceBookmark.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using AppTestSupport::Sandbox;
using AppTestSupport::waitUntil;

namespace {

/// A stencil of canvases with these titles, each holding `shapes` shapes (ids 1, 2, ...).
bool writeStencil(const QString &path, const QStringList &titles, int shapes = 0,
                  VTStencilViewMode mode = VTStencilViewMode::grid)
{
    // Callers pass paths such as Group/Sub/a.tstencil whose folders do not exist yet, so the
    // folder is made before the write. mkpath also succeeds when the folder is already there.
    QDir().mkpath(QFileInfo(path).absolutePath());
    VTTavloDocument document;
    VFWithoutUndo(document.undoManager(), [&] {
        for (const QString &title : titles) {
            VTModel *canvas = document.portfolio()->addModel();
            canvas->setSheetTitle(title);
            // Ids start again at 1 on each canvas, so a graphic's id is its index plus one: with
            // two shapes, graphics().at(1) has id 2. Tests further down that pick by number depend
            // on this.
            for (int shape = 1; shape <= shapes; ++shape) {
                auto graphic = std::make_shared<ShapedGraphic>();
                graphic->setUniqueID(shape);
                canvas->addGraphic(graphic);
            }
        }
        // This mode goes into the stencil file itself, not into the preferences. It is what a
        // lookup through a presenter falls back to when the store has no entry for the file.
        document.setStencilViewMode(mode);
    });
    Error error;
    return document.writeSafelyToURL(path, DocumentTypes::Stencil, SaveOperation::Save, &error);
}

// Moves the file's modification time ahead of now, so that a file rewritten right after it was
// loaded differs in time even where the clock of the file system is coarse. A failed ASSERT here
// ends this helper, not the test that called it.
void touchLater(const QString &path, int seconds)
{
    QFile file(path);
    // setFileTime needs an open file, and ReadWrite opens it without emptying it; WriteOnly would
    // cut the stencil to nothing.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime));
}

// Gives the raw text of a preference, empty if nothing is stored. Tests use it to check the stored
// form itself and to see whether a write took place, which a decoded list would not show.
QString storedText(const QString &key)
{
    return VFPreference::preferenceForKey(key, QString())->stringValue();
}

// A stencil without a title is listed as "-", so the result has one entry per stencil and its size
// can be compared with the selection.
QStringList titlesOf(const StencilViewDataSource &source)
{
    QStringList titles;
    for (const auto &data : source.stencilData())
        titles << data->title().value_or(QStringLiteral("-"));
    return titles;
}

// Each test starts with three stencil files, Arrows, Boxes and Clouds, with one canvas apiece
// ("Arrows 1" and so on) holding shapes 1 and 2. Tests change the selection of a data source, wait
// with loaded(), then look at its view data, the stored preferences or the files.
class StencilDataSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Asked for here and not in an initializer, so that the sandbox member is certain to be in
        // place first.
        folder = ResourceFolders::stencilsURL();
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString &name : {QStringLiteral("Arrows"), QStringLiteral("Boxes"), QStringLiteral("Clouds")})
            ASSERT_TRUE(writeStencil(stencil(name), {name + QStringLiteral(" 1")}, 2));
        // The manager is shared by the whole process and outlives a single test. It has to read
        // the folder again, and only after the three files are written.
        StencilResourceManager::shared().reload();
    }
    // Runs before the members are destroyed, so the sandbox still exists during this reload.
    void TearDown() override { StencilResourceManager::shared().reload(); }

    QString stencil(const QString &name) const { return QDir(folder).filePath(name + QStringLiteral(".tstencil")); }
    // The file need not exist: the path is put together from the name alone, which lets tests name
    // stencils they write later.
    StencilSelection local(const QString &name) const { return {StencilDomain::local, stencil(name)}; }
    /// A data source that finished its first load.
    std::unique_ptr<StencilViewDataSource> makeSource(const std::shared_ptr<VTModel> &reference = nullptr) const
    {
        // With a null reference the source has no document canvas to show, just stencil files.
        // Tests of the document's own symbols pass one.
        auto source = std::make_unique<StencilViewDataSource>(reference, nullptr, nullptr);
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and cannot be
        // used in a function that returns one. A source that is still loading is therefore
        // returned all the same, with the failure noted.
        EXPECT_TRUE(waitUntil([&] { return !source->isLoading(); }, 5000));
        return source;
    }
    // Loading finishes on another thread and is delivered later, so this must follow a selection
    // change before its stencils are examined. It also gives true when the change started no load.
    static bool loaded(StencilViewDataSource &source) { return waitUntil([&] { return !source.isLoading(); }, 5000); }

    // Declared before the folder and built before SetUp runs; it is destroyed after TearDown, so
    // files and preferences stay in place for the whole test.
    Sandbox sandbox;
    QString folder;
};

} // namespace

// Follows the store of view modes through saving, decoding, damage and vanished files. The steps
// build on each other: file a is written with canvas as its own mode and b with grid, and what the
// store holds at one step is the start of the next.
TEST(StencilViewModesTest, TheStoreKeepsOneEntryPerFileInOrderOfLastChange)
{
    Sandbox sandbox;
    const QString a = sandbox.path(QStringLiteral("A.tstencil"));
    const QString b = sandbox.path(QStringLiteral("B.tstencil"));
    ASSERT_TRUE(writeStencil(a, {QStringLiteral("A")}, 0, VTStencilViewMode::canvas));
    ASSERT_TRUE(writeStencil(b, {QStringLiteral("B")}));
    // Lookups through this presenter can fall back to the document of a. Lookups by path, used
    // further down, have no document to ask.
    VTIStencilPresenter presenter(a, nullptr, nullptr);

    // Nothing stored: the document's own mode; then the store's.
    EXPECT_EQ(StencilViewModes::storedViewMode(&presenter), VTStencilViewMode::canvas);
    int changes = 0;
    // The token is kept in a variable so that it outlives the saves below.
    NotificationToken observed = StencilViewModes::observe([&] { ++changes; });
    StencilViewModes::saveViewMode(VTStencilViewMode::list, a);
    StencilViewModes::saveViewMode(VTStencilViewMode::grid, b);
    // The second save of a replaces its entry and moves it to the end. The list goes from [a list]
    // to [a list, b grid] to [b grid, a canvas], which is why b is expected at index 0.
    StencilViewModes::saveViewMode(VTStencilViewMode::canvas, a);
    const auto stored = StencilBookmark::decodeList(storedText(StencilViewModes::Key).toUtf8());
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 2u);
    EXPECT_EQ(stored->at(0).url(), b);
    EXPECT_EQ(stored->at(0).viewMode(), VTStencilViewMode::grid);
    EXPECT_EQ(stored->at(1).url(), a);
    EXPECT_EQ(stored->at(1).viewMode(), VTStencilViewMode::canvas);
    // One call for each save, so three, although the list ends with two entries.
    EXPECT_EQ(changes, 3);
    VFPreference::preferenceForKey(QStringLiteral("SomethingElse"), QString())->setStringValue(QStringLiteral("x"));
    EXPECT_EQ(changes, 3) << "another preference is no change of the modes";

    // The stored form: members in order, Base64 bookmark, any integer mode kept.
    QJsonObject seven = stored->at(0).toJson();
    // QJsonObject keeps its keys sorted, so this checks the names of the members. The order in the
    // written text is checked by the exact string a few lines below.
    EXPECT_EQ(seven.keys(), (QStringList {QStringLiteral("bookmark"), QStringLiteral("viewMode")}));
    seven.insert(QStringLiteral("viewMode"), 7);
    // A member the bookmark does not know must not make the entry unreadable, so one is added
    // before the list is stored.
    seven.insert(QStringLiteral("automaticBackground"), true);
    // toJson() indents by default, so this also shows that a list with line breaks and spaces is
    // read, not just the compact form the store writes.
    VFPreference::preferenceForKey(StencilViewModes::Key)->setStringValue(
        QString::fromUtf8(QJsonDocument(QJsonArray {seven}).toJson()));
    EXPECT_EQ(StencilViewModes::storedViewMode(b), VTStencilViewMode(7));
    EXPECT_EQ(QString::fromUtf8(StencilBookmark().encodedData()), QStringLiteral("{\"bookmark\":\"\",\"viewMode\":0}"));

    // Unreadable values: lookups fall back to the document, the next store starts afresh.
    for (const QString &damaged : {QStringLiteral("not json"), QStringLiteral("[{\"bookmark\":\"***\",\"viewMode\":1}]"),
                                   QStringLiteral("[{\"viewMode\":1}]"), QStringLiteral("{}")}) {
        SCOPED_TRACE(damaged.toStdString());
        // Each round damages the list in another way: no JSON at all, a bookmark that is not
        // Base64, an entry without a bookmark, and an object where an array is expected. The list
        // saved by the round before is overwritten here.
        VFPreference::preferenceForKey(StencilViewModes::Key)->setStringValue(damaged);
        EXPECT_EQ(StencilViewModes::storedViewMode(&presenter), VTStencilViewMode::canvas);
        StencilViewModes::saveViewMode(VTStencilViewMode::list, b);
        // A count of 1 means that just the new entry for b is there and nothing of the damaged
        // text was carried over. It also shows that the new text can be decoded again.
        ASSERT_EQ(StencilBookmark::decodeList(storedText(StencilViewModes::Key).toUtf8())->size(), 1u);
    }

    // Equality is the file's; a bookmark of a file that went away names nothing and is not made.
    EXPECT_EQ(StencilBookmark::make(a, VTStencilViewMode::grid), StencilBookmark::make(a, VTStencilViewMode::list));
    // The line above compares one file with two modes, this one two files with one mode. Together
    // they show that the mode plays no part in equality.
    EXPECT_FALSE(StencilBookmark::make(a, VTStencilViewMode::grid) == StencilBookmark::make(b, VTStencilViewMode::grid));
    // Has to be made while b still exists. The url() asked for after the removal is then empty, so
    // the path is looked up when asked for and not remembered from here.
    const std::optional<StencilBookmark> gone = StencilBookmark::make(b, VTStencilViewMode::grid);
    ASSERT_TRUE(QFile::remove(b));
    EXPECT_FALSE(gone->url());
    EXPECT_FALSE(StencilBookmark::make(b, VTStencilViewMode::grid));
    // The whole text is compared, so neither a new entry nor a change to an existing one goes
    // unnoticed.
    const QString before = storedText(StencilViewModes::Key);
    StencilViewModes::saveViewMode(VTStencilViewMode::canvas, b);
    EXPECT_EQ(storedText(StencilViewModes::Key), before) << "no entry for a file that is not there";

    // A presenter without a document gives grid, whatever is stored.
    presenter.invalidate();
    // Before the invalidation the same call gave canvas, from the document of a. Now there is no
    // document to ask and the answer is the fixed grid.
    EXPECT_EQ(StencilViewModes::storedViewMode(&presenter), VTStencilViewMode::grid);
}

// Fills the store to its limit and saves one more entry. The limit must hold and the loss must
// fall on the front of the list, where the entry changed longest ago stands.
TEST(StencilViewModesTest, TheStoreKeepsTheLatestFilesOnly)
{
    Sandbox sandbox;
    std::vector<StencilBookmark> many;
    for (std::size_t i = 0; i < StencilViewModes::MaximumEntries; ++i) {
        // Built from JSON because make() gives nothing for a file that does not exist, and these
        // paths do not. The bookmark is the Base64 of a path such as /gone/0.
        StencilBookmark bookmark = *StencilBookmark::fromJson(QJsonObject {
            {QStringLiteral("bookmark"), QString::fromLatin1(QStringLiteral("/gone/%1").arg(i).toUtf8().toBase64())},
            {QStringLiteral("viewMode"), 1}});
        many.push_back(bookmark);
    }
    VFPreference::preferenceForKey(StencilViewModes::Key, QString())
        ->setStringValue(QString::fromUtf8(StencilBookmark::encodeList(many)));
    const QString latest = sandbox.path(QStringLiteral("Latest.tstencil"));
    ASSERT_TRUE(writeStencil(latest, {QStringLiteral("L")}));
    // This would make one entry more than the limit, so /gone/0 at the front has to go and /gone/1
    // becomes the first. Entries of missing files are not cleared out on this occasion, or the
    // size below would be smaller.
    StencilViewModes::saveViewMode(VTStencilViewMode::canvas, latest);
    const auto stored = StencilBookmark::decodeList(storedText(StencilViewModes::Key).toUtf8());
    ASSERT_EQ(stored->size(), StencilViewModes::MaximumEntries);
    // The bytes of the bookmark are compared and not url(), which is empty for a file that is not
    // there.
    EXPECT_EQ(QString::fromUtf8(stored->front().bookmark()), QStringLiteral("/gone/1")) << "the oldest went";
    EXPECT_EQ(stored->back().url(), latest);
}

// The stored selection is what one window hands to the next: a source reads it when it is made and
// writes it when its selection changes. The test goes through an empty store, a good one and one
// with bad entries, with a new source for each.
TEST_F(StencilDataSourceTest, TheSelectionIsStoredForEveryWindowAndDamagedEntriesLoseOnlyThemselves)
{
    // First start: nothing stored; the selection is empty and stored so.
    auto first = makeSource();
    EXPECT_TRUE(first->selectedStencils().empty());
    EXPECT_EQ(storedText(StencilSelection::SelectedStencilsKey), QStringLiteral("[]"));

    first->setSelectedStencils({local(QStringLiteral("Arrows")), local(QStringLiteral("Boxes"))});
    ASSERT_TRUE(loaded(*first));
    // A window opened later starts from what the first stored.
    auto second = makeSource();
    // The second source was told nothing; its selection can only have come from the preferences.
    EXPECT_EQ(second->selectedStencils(), first->selectedStencils());
    EXPECT_EQ(titlesOf(*second).size(), 2);

    // One damaged entry, one whose file is away with its drive, one of a file deleted: the others
    // are read; the one away is kept stored, the deleted one goes.
    const QString drive = sandbox.path(QStringLiteral("Drive"));
    ASSERT_TRUE(QDir().mkpath(drive));
    ASSERT_TRUE(QFile::copy(stencil(QStringLiteral("Clouds")), QDir(drive).filePath(QStringLiteral("Clouds.tstencil"))));
    // Both entries are turned into JSON while their files still exist, so that they hold real
    // bookmarks. Moving the files away first would test something else.
    const QJsonObject away = StencilSelection(StencilDomain::local, QDir(drive).filePath(QStringLiteral("Clouds.tstencil"))).toJson();
    const QJsonObject deleted = StencilSelection(StencilDomain::local, stencil(QStringLiteral("Clouds"))).toJson();
    // The whole folder goes, so the file is missing together with the folder it was in. This is
    // what sets it apart from the next line, where the stencils folder stays and just the file is
    // gone.
    ASSERT_TRUE(QDir().rename(drive, sandbox.path(QStringLiteral("Unmounted"))));
    ASSERT_TRUE(QFile::rename(stencil(QStringLiteral("Clouds")), sandbox.path(QStringLiteral("Clouds.tstencil"))));
    // Four entries are stored: Boxes, a bare number, the one away and the one deleted. Boxes alone
    // may be selected, while the stored text must still contain the one away.
    VFPreference::preferenceForKey(StencilSelection::SelectedStencilsKey)
        ->setStringValue(QString::fromUtf8(
            QJsonDocument(QJsonArray {local(QStringLiteral("Boxes")).toJson(), QJsonValue(42), away, deleted}).toJson()));
    auto third = makeSource();
    EXPECT_EQ(third->selectedStencils(), (std::vector<StencilSelection> {local(QStringLiteral("Boxes"))}));
    // The bookmark text is searched for and not the whole entry, so the check does not depend on
    // how the rest of the entry is written.
    EXPECT_TRUE(storedText(StencilSelection::SelectedStencilsKey).contains(away.value(QStringLiteral("bookmark")).toString()))
        << "the entry of the file that is away stays stored";
    EXPECT_FALSE(storedText(StencilSelection::SelectedStencilsKey).contains(deleted.value(QStringLiteral("bookmark")).toString()))
        << "the entry of a file gone from its folder does not";
}

// Walks one source through a series of selections, each starting from the state the last one left.
// It checks three things a change can do apart from the selection itself: write the preferences,
// reload stencils and carry a view mode over to them.
TEST_F(StencilDataSourceTest, SelectionChangesStoreReconcileAndTakeTheFirstStencilsMode)
{
    // Stored before the source exists, so the mode can reach it through the store alone. The file
    // of Boxes itself says grid, which makes list a clear sign of where the mode came from.
    StencilViewModes::saveViewMode(VTStencilViewMode::list, stencil(QStringLiteral("Boxes")));
    auto source = makeSource();
    QSignalSpy selectionChanges(source.get(), &StencilViewDataSource::selectedStencilsChanged);
    QSignalSpy dataChanges(source.get(), &StencilViewDataSource::stencilDataChanged);

    // Not loaded yet: grid until the load is in, then the first ready stencil's mode.
    source->setSelectedStencils({local(QStringLiteral("Boxes"))});
    EXPECT_TRUE(source->isLoading());
    EXPECT_EQ(source->stencilViewMode(), VTStencilViewMode::grid);
    ASSERT_TRUE(loaded(*source));
    EXPECT_EQ(source->stencilViewMode(), VTStencilViewMode::list);

    source->setSelectedStencils({local(QStringLiteral("Arrows")), local(QStringLiteral("Boxes"))});
    ASSERT_TRUE(loaded(*source));
    // Holds the view data objects themselves. Comparing them later shows whether the same objects
    // are still in use or were made anew.
    const std::vector<StencilViewDataSource::ViewDataPtr> loadedData = source->stencilData();
    ASSERT_EQ(loadedData.size(), 2u);

    // An equal list: no change told, but stored again, reconciled (nothing reloads) and the
    // picked graphics cleared.
    source->setSelectedGraphics({SelectedStencilGraphic {1, stencil(QStringLiteral("Arrows")), std::nullopt}});
    selectionChanges.clear();
    dataChanges.clear();
    // The stored text is emptied behind the source's back. If the equal list were not stored
    // again, it would still be empty three lines below.
    VFPreference::preferenceForKey(StencilSelection::SelectedStencilsKey)->setStringValue(QString());
    source->setSelectedStencils(source->selectedStencils());
    EXPECT_EQ(selectionChanges.count(), 0);
    EXPECT_FALSE(storedText(StencilSelection::SelectedStencilsKey).isEmpty());
    EXPECT_TRUE(source->selectedGraphics().empty());
    EXPECT_FALSE(source->isLoading());
    // What is stored already is not written again: every letter typed in the search chooses
    // its results anew, and each store writes the preferences file.
    int stores = 0;
    // The token is kept for the rest of the test. The counter is looked at right after the next
    // call, before later selections store again.
    const NotificationToken storing = VFPreference::addObserverForPreference(
        VFPreference::preferenceForKey(StencilSelection::SelectedStencilsKey), [&](VFPreference *) { ++stores; });
    source->setSelectedStencils(source->selectedStencils());
    EXPECT_EQ(stores, 0);

    // That gave the first stencil's mode to both. Reordering loaded stencils reloads nothing; the
    // new first one's mode goes to all of them.
    EXPECT_EQ(StencilViewModes::storedViewMode(stencil(QStringLiteral("Boxes"))), VTStencilViewMode::grid);
    // Choosing Arrows first had overwritten the list mode of Boxes with grid. It is set back here
    // so that the two stencils differ and the reorder has a mode to carry over.
    StencilViewModes::saveViewMode(VTStencilViewMode::list, stencil(QStringLiteral("Boxes")));
    source->setSelectedStencils({local(QStringLiteral("Boxes")), local(QStringLiteral("Arrows"))});
    EXPECT_EQ(dataChanges.count(), 0);
    // The same objects in the same order, although the selection is now reversed: the view data
    // does not follow the order of the selection here.
    EXPECT_EQ(source->stencilData(), loadedData);
    EXPECT_EQ(source->stencilViewMode(), VTStencilViewMode::list);
    for (const auto &data : source->stencilData())
        EXPECT_EQ(data->viewMode(), VTStencilViewMode::list);
    // The carried mode is also stored for Arrows, so other windows and later sources get it too.
    EXPECT_EQ(StencilViewModes::storedViewMode(stencil(QStringLiteral("Arrows"))), VTStencilViewMode::list);

    // Emptying: grid and an empty stored list.
    source->setSelectedStencils({});
    ASSERT_TRUE(loaded(*source));
    EXPECT_EQ(source->stencilViewMode(), VTStencilViewMode::grid);
    EXPECT_EQ(storedText(StencilSelection::SelectedStencilsKey), QStringLiteral("[]"));
    EXPECT_TRUE(source->stencilData().empty());

    // In-place changes always tell.
    selectionChanges.clear();
    source->addSelectedStencil(local(QStringLiteral("Clouds")));
    source->replaceSelectedStencil(local(QStringLiteral("Clouds")), local(QStringLiteral("Arrows")));
    // Boxes is not selected at this point. The list goes from [Clouds] to [Arrows] and stays
    // [Arrows], yet the third call is told as well, which makes three signals.
    source->removeSelectedStencil(local(QStringLiteral("Boxes")));
    EXPECT_EQ(selectionChanges.count(), 3);
    EXPECT_EQ(source->selectedStencils(), (std::vector<StencilSelection> {local(QStringLiteral("Arrows"))}));
}

// A mode set on a source goes to three places: the view data, the store and the stencil's own
// document. The last is skipped for a document that is read-only, so the test uses one of each
// kind side by side.
TEST_F(StencilDataSourceTest, AViewModeGoesToEveryLoadedStencilAndIntoDocumentsThatMayChange)
{
    const QString readOnly = sandbox.path(QStringLiteral("ReadOnly.tstencil"));
    ASSERT_TRUE(writeStencil(readOnly, {QStringLiteral("R")}));
    auto source = makeSource();
    source->setSelectedStencils({local(QStringLiteral("Arrows")), {StencilDomain::local, readOnly}});
    ASSERT_TRUE(loaded(*source));
    // Set on the loaded document after loading; the file on disk is not made read-only.
    source->data(readOnly)->document()->setReadOnly(true);

    source->setStencilViewMode(VTStencilViewMode::canvas);
    for (const auto &data : source->stencilData())
        EXPECT_EQ(data->viewMode(), VTStencilViewMode::canvas);
    EXPECT_EQ(StencilViewModes::storedViewMode(readOnly), VTStencilViewMode::canvas)
        << "a stencil that may not change still shows the mode in every window";
    // Still the grid it was written with, although its view data and the store both say canvas.
    EXPECT_EQ(source->data(readOnly)->document()->stencilViewMode(), VTStencilViewMode::grid);
    GraphDocument *arrows = source->data(stencil(QStringLiteral("Arrows")))->document();
    EXPECT_EQ(arrows->stencilViewMode(), VTStencilViewMode::canvas);
    EXPECT_FALSE(arrows->isDocumentEdited()) << "the mode is saved with the stencil";
    Error error;
    // Reads the file into a separate document, so the mode is seen as it is on disk and not as the
    // loaded document holds it.
    auto reread = GraphDocument::documentWithContentsOfURL(stencil(QStringLiteral("Arrows")), DocumentTypes::Stencil, &error);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->stencilViewMode(), VTStencilViewMode::canvas);

    // Another window showing the same stencil follows the stored mode.
    auto other = makeSource();
    StencilViewData *there = other->data(stencil(QStringLiteral("Arrows")));
    ASSERT_TRUE(there);
    // The two sources are not connected with each other, so the mode reaches the other one through
    // the shared store.
    source->setStencilViewMode(VTStencilViewMode::list);
    EXPECT_EQ(there->viewMode(), VTStencilViewMode::list);

    // While loading only the property changes.
    source->setSelectedStencils({local(QStringLiteral("Clouds"))});
    // Asserted because the rest has a point only while the load is running; once it is done, the
    // mode would go to Clouds and be stored.
    ASSERT_TRUE(source->isLoading());
    source->setStencilViewMode(VTStencilViewMode::canvas);
    // Asked by path, the store answers with nothing when it has no entry. Asked through a
    // presenter, it would give the document's mode.
    EXPECT_EQ(StencilViewModes::storedViewMode(stencil(QStringLiteral("Clouds"))), std::nullopt);
}

// Separates two steps: stencilURLs() turns the selection into paths without repeats, and
// expandStencilFolders() turns folder paths into the stencils inside them. Repeats are treated
// differently in the two.
TEST_F(StencilDataSourceTest, StencilListsTakeEachFileOnceAndFoldersStandForTheirStencils)
{
    const QString group = QDir(folder).filePath(QStringLiteral("Group"));
    ASSERT_TRUE(writeStencil(QDir(group).filePath(QStringLiteral("b.tstencil")), {QStringLiteral("b")}));
    ASSERT_TRUE(writeStencil(QDir(group).filePath(QStringLiteral("a.tstencil")), {QStringLiteral("a")}));
    // The same file name as in the folder above, to see how equal names are ordered and that they
    // count as two files.
    ASSERT_TRUE(writeStencil(QDir(group).filePath(QStringLiteral("Sub/a.tstencil")), {QStringLiteral("sub a")}));
    ASSERT_TRUE(writeStencil(QDir(group).filePath(QStringLiteral("Sub/c.tstencil")), {QStringLiteral("c")}));
    ASSERT_TRUE(writeStencil(QDir(group).filePath(QStringLiteral("Sub/B.tstencil")), {QStringLiteral("B")}));
    StencilResourceManager::shared().reload();
    auto source = makeSource();

    const QString arrows = stencil(QStringLiteral("Arrows"));
    const QString boxes = stencil(QStringLiteral("Boxes"));
    // Arrows appears twice under different domains but is one file, so it is listed once, at its
    // first place. The last entry has no file: it adds no path and turns on the display of the
    // reference graphics instead.
    source->setSelectedStencils({{StencilDomain::favorites, arrows}, local(QStringLiteral("Boxes")),
                                 local(QStringLiteral("Arrows")), {StencilDomain::referenceObjects, std::nullopt}});
    EXPECT_EQ(source->stencilURLs(), (QStringList {arrows, boxes}));
    EXPECT_EQ(source->stencilURL(), arrows);
    EXPECT_TRUE(source->displayReferenceGraphics());

    // Shows a path as folder and file name, such as Sub/a.tstencil. The file name alone would not
    // tell the two files called a apart.
    const auto names = [](const QStringList &paths) {
        QStringList result;
        for (const QString &path : paths)
            result << QDir(QFileInfo(path).absolutePath()).dirName() + QLatin1Char('/') + QFileInfo(path).fileName();
        return result;
    };
    // The order goes by file name across both folders, with capitals first: B comes before a. For
    // the two files named a, the one in Group comes before the one in Sub.
    EXPECT_EQ(names(source->expandStencilFolders({group})),
              (QStringList {QStringLiteral("Sub/B.tstencil"), QStringLiteral("Group/a.tstencil"), QStringLiteral("Sub/a.tstencil"),
                            QStringLiteral("Group/b.tstencil"), QStringLiteral("Sub/c.tstencil")}));
    const QString a = QDir(group).filePath(QStringLiteral("a.tstencil"));
    EXPECT_EQ(source->expandStencilFolders({a, group}).count(a), 1) << "a file listed before its folder";
    // A folder leaves out files already listed, but a file named by itself is added without
    // looking back. The order of the input therefore decides between 1 and 2.
    EXPECT_EQ(source->expandStencilFolders({group, a}).count(a), 2) << "a file listed after its folder";
    const QString gone = QDir(folder).filePath(QStringLiteral("Gone.tstencil"));
    const QString loose = sandbox.path(QStringLiteral("Loose"));
    ASSERT_TRUE(QDir().mkpath(loose));
    // The missing file is passed on unchanged, since leaving out applies to folders the manager
    // has no group for, not to files that do not exist.
    EXPECT_EQ(source->expandStencilFolders({gone, loose}), QStringList {gone}) << "a folder of no group is left out";

    // A folder selected loads its stencils one by one, and gives the grid mode.
    source->setSelectedStencils({local(QStringLiteral("Group")).withURL(group)});
    ASSERT_TRUE(loaded(*source));
    EXPECT_EQ(source->stencilData().size(), 5u);
    EXPECT_EQ(source->stencilViewMode(), source->stencilData().front()->viewMode());
    source->setSelectedStencils(source->selectedStencils());
    EXPECT_EQ(source->stencilViewMode(), VTStencilViewMode::grid);
}

TEST_F(StencilDataSourceTest, ABrokenFileShowsItsProblemAndTheOthersLoad)
{
    const QString broken = stencil(QStringLiteral("Broken"));
    {
        // The inner block closes the file before anything is loaded; until then the text could
        // still sit in the buffer.
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The text breaks off inside the array, with none of its elements closed, so it begins
        // like a stencil but cannot be parsed to the end.
        file.write("<?xml version=\"1.0\"?><plist><dict><key>Sheets</key><array><dict>");
    }
    auto source = makeSource();
    QSignalSpy loading(source.get(), &StencilViewDataSource::isLoadingChanged);
    source->setSelectedStencils({local(QStringLiteral("Arrows")), local(QStringLiteral("Broken")), local(QStringLiteral("Boxes"))});
    ASSERT_TRUE(loaded(*source));
    // Once when loading starts and once when it ends. Three files are loaded, so the signal is for
    // the load as a whole and not for each file.
    EXPECT_EQ(loading.count(), 2);
    ASSERT_EQ(source->stencilData().size(), 3u);
    int failed = 0;
    for (const auto &data : source->stencilData()) {
        // The entry is found by its path, so the test does not depend on the order in which the
        // files finish.
        if (data->url() == broken) {
            ++failed;
            EXPECT_FALSE(data->loadError().isEmpty());
            EXPECT_EQ(data->document(), nullptr);
            EXPECT_TRUE(data->filteredModels().empty());
            EXPECT_EQ(data->title(), QStringLiteral("Broken"));
        } else {
            EXPECT_TRUE(data->loadError().isEmpty());
            EXPECT_EQ(data->filteredModels().size(), 1u);
            // The title is the file's name without its suffix, Arrows, and not the title of the
            // canvas inside it, Arrows 1.
            EXPECT_EQ(data->title(), QFileInfo(*data->url()).completeBaseName());
        }
    }
    EXPECT_EQ(failed, 1);
    // The failed file has an entry in stencilData() but is not found through data(). Code that
    // walks the list must expect entries with a null document.
    EXPECT_EQ(source->data(broken), nullptr);

    // Two changes in quick succession leave one set of stencils.
    source->setSelectedStencils({local(QStringLiteral("Clouds"))});
    // Comes while the load of Clouds is still on its way. Both selections contain Clouds, so a
    // late result of the first load would show up as a second Clouds.
    source->setSelectedStencils({local(QStringLiteral("Arrows")), local(QStringLiteral("Clouds"))});
    ASSERT_TRUE(loaded(*source));
    // Gives results that are still queued the chance to arrive before the count is taken.
    AppTestSupport::settleEvents();
    EXPECT_EQ(source->stencilData().size(), 2u);
    EXPECT_TRUE(source->data(stencil(QStringLiteral("Arrows"))));
    EXPECT_TRUE(source->data(stencil(QStringLiteral("Clouds"))));
}

// Rewrites one of two loaded files and checks that its view data is refreshed in place while the
// other is left alone.
TEST_F(StencilDataSourceTest, AChangeOnDiskReloadsThatStencilOnly)
{
    auto source = makeSource();
    source->setSelectedStencils({local(QStringLiteral("Arrows")), local(QStringLiteral("Boxes"))});
    ASSERT_TRUE(loaded(*source));
    const std::vector<StencilViewDataSource::ViewDataPtr> before = source->stencilData();
    // These plain pointers stay valid as long as the source keeps its view data. A full reload
    // would replace the objects.
    StencilViewData *arrows = source->data(stencil(QStringLiteral("Arrows")));
    StencilViewData *boxes = source->data(stencil(QStringLiteral("Boxes")));
    QSignalSpy boxesChanged(boxes, &StencilViewData::filteredModelsChanged);

    ASSERT_TRUE(writeStencil(stencil(QStringLiteral("Arrows")), {QStringLiteral("One"), QStringLiteral("Two")}));
    // Ten seconds ahead, so the new time differs from the loaded one although writing followed
    // loading at once.
    touchLater(stencil(QStringLiteral("Arrows")), 10);
    // Asks the object found before the change, so its canvases were exchanged within it.
    ASSERT_TRUE(waitUntil([&] { return arrows->filteredModels().size() == 2; }, 5000));
    EXPECT_EQ(arrows->filteredModels().at(1)->sheetTitle(), QStringLiteral("Two"));
    // The next two checks are about things that must not happen, so pending events are handled
    // first.
    AppTestSupport::settleEvents();
    EXPECT_EQ(source->stencilData(), before) << "no reload";
    EXPECT_EQ(boxesChanged.count(), 0);
}

// Picks are kept as a file and a number, not as pointers. This is why one can be made before its
// stencil is loaded and can name a file that is not shown; selectedStencilGraphics() finds the
// matching graphics among the loaded stencils.
TEST_F(StencilDataSourceTest, TheDocumentStencilComesFirstAndPickedGraphicsAreFoundByFileAndNumber)
{
    auto document = AppTestSupport::newDocument(AppTestSupport::titledCanvases(1));
    document->portfolio()->makeReferenceGraphicsModel();
    std::shared_ptr<VTModel> reference = document->portfolio()->referenceGraphicsModel();
    ASSERT_TRUE(reference);
    auto source = makeSource(reference);
    source->setSelectedStencils({{StencilDomain::referenceObjects, std::nullopt}, local(QStringLiteral("Arrows"))});
    ASSERT_TRUE(loaded(*source));
    ASSERT_EQ(titlesOf(*source), (QStringList {QStringLiteral("Document Stencil"), QStringLiteral("Arrows")}));
    EXPECT_EQ(source->stencilData().front()->referenceGraphicModel(), reference);
    EXPECT_FALSE(source->stencilData().front()->url());
    EXPECT_FALSE(source->stencilData().front()->isWritable());

    StencilViewData *arrows = source->data(stencil(QStringLiteral("Arrows")));
    ASSERT_TRUE(arrows);
    // Index 1 is the shape with id 2.
    Graphic *second = arrows->filteredModels().front()->graphics().at(1).get();
    EXPECT_TRUE(source->selectedStencilGraphics().empty());
    source->toggleSelection(*second);
    EXPECT_TRUE(source->isSelected(*second));
    ASSERT_EQ(source->selectedStencilGraphics(), std::vector<Graphic *> {second});
    source->toggleSelection(*second);
    EXPECT_TRUE(source->selectedGraphics().empty());

    // A graphic reference opens its stencil and picks the graphic once it is loaded.
    const auto bookmark = GraphicReferenceBookmark::create(stencil(QStringLiteral("Boxes")), 2);
    // Switched on first, so that the check after select() shows that it was switched off there.
    source->setDisplaySearchResults(true);
    source->select(*bookmark);
    EXPECT_FALSE(source->displaySearchResults());
    EXPECT_EQ(source->selectedStencils(), (std::vector<StencilSelection> {local(QStringLiteral("Boxes"))}));
    // Until the load is in, the pick has no graphic to match; it must survive the load and not be
    // cleared by the change of selection.
    ASSERT_TRUE(loaded(*source));
    ASSERT_EQ(source->selectedStencilGraphics().size(), 1u);
    EXPECT_EQ(source->selectedStencilGraphics().front()->uniqueID(), 2);

    // A file no source holds leaves the stencils as they are, and still picks.
    const QString elsewhere = sandbox.path(QStringLiteral("Elsewhere.tstencil"));
    ASSERT_TRUE(writeStencil(elsewhere, {QStringLiteral("E")}));
    source->select(*GraphicReferenceBookmark::create(elsewhere, 5));
    EXPECT_EQ(source->selectedStencils(), (std::vector<StencilSelection> {local(QStringLiteral("Boxes"))}));
    // The pick is recorded as given, although the file has no shapes and therefore no graphic 5.
    // The next line shows that it leads to no graphic.
    EXPECT_EQ(source->selectedGraphics(), (std::vector<SelectedStencilGraphic> {{5, elsewhere, std::nullopt}}));
    EXPECT_TRUE(source->selectedStencilGraphics().empty());
}

// Removing picked graphics changes three things together: the loaded canvas, the file on disk and
// the undo history of the stencil's document. Each step below looks at the ones it concerns.
TEST_F(StencilDataSourceTest, CutAndDeleteOfPickedGraphicsAreUndoableStepsSavedAtOnce)
{
    auto source = makeSource();
    source->setSelectedStencils({local(QStringLiteral("Arrows"))});
    ASSERT_TRUE(loaded(*source));
    StencilViewData *arrows = source->data(stencil(QStringLiteral("Arrows")));
    ASSERT_TRUE(arrows);
    // Reads the file anew at each call, so it counts what was saved and not what is in memory. If
    // reading fails it gives 99, which matches neither of the expected counts 1 and 2.
    const auto savedGraphics = [&] {
        Error error;
        auto saved = GraphDocument::documentWithContentsOfURL(stencil(QStringLiteral("Arrows")), DocumentTypes::Stencil, &error);
        return saved ? saved->portfolio()->models().front()->graphics().size() : std::size_t(99);
    };

    // Nothing picked: nothing happens.
    source->deleteSelection();
    EXPECT_EQ(savedGraphics(), 2u);

    // Emptied first, so that anything found on the clipboard afterwards was put there by the cut.
    QGuiApplication::clipboard()->clear();
    source->select(*arrows->filteredModels().front()->graphics().at(0));
    source->cut();
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->formats().isEmpty()) << "the cut graphic is on the clipboard";
    EXPECT_TRUE(source->selectedGraphics().empty());
    EXPECT_EQ(arrows->filteredModels().front()->graphics().size(), 1u);
    EXPECT_EQ(savedGraphics(), 1u);
    // The step is recorded with the stencil's own document, not with that of a drawing.
    UndoManager *undo = arrows->document()->undoManager();
    ASSERT_TRUE(undo->canUndo());
    EXPECT_EQ(undo->undoMenuItemTitle(), QStringLiteral("Undo Cut"));
    undo->undo();
    EXPECT_EQ(arrows->filteredModels().front()->graphics().size(), 2u);

    // Index 1 is there again because the undo above brought the canvas back to two shapes; without
    // it this access would throw.
    source->select(*arrows->filteredModels().front()->graphics().at(1));
    source->deleteSelection();
    EXPECT_EQ(savedGraphics(), 1u);
    EXPECT_EQ(undo->undoMenuItemTitle(), QStringLiteral("Undo Delete"));

    // A stencil that may not change: nothing is taken out.
    arrows->document()->setReadOnly(true);
    const QString builtIn = sandbox.path(QStringLiteral("installed/%1/Shipped.tstencil").arg(ResourceFolders::ApplicationStencilsName));
    // The test has just written this file, so the disk would allow changes. That isWritable() is
    // false below comes from its being a built-in stencil, not from file permissions.
    ASSERT_TRUE(writeStencil(builtIn, {QStringLiteral("S")}, 1));
    StencilResourceManager::shared().reload();
    source->setSelectedStencils({{StencilDomain::builtIn, builtIn}});
    ASSERT_TRUE(loaded(*source));
    StencilViewData *shipped = source->data(builtIn);
    ASSERT_TRUE(shipped);
    EXPECT_FALSE(shipped->isWritable());
    source->select(*shipped->filteredModels().front()->graphics().front());
    source->deleteSelection();
    EXPECT_EQ(shipped->filteredModels().front()->graphics().size(), 1u);
    // This differs from a successful cut, which clears the pick.
    EXPECT_EQ(source->selectedGraphics().size(), 1u) << "the pick stays when nothing was taken out";
}

// For graphics on the document's own canvas, the source removes nothing itself but hands them to a
// deletion handler set for the class. The handler here just notes what it was given, so whatever
// is still there afterwards was left by the source.
TEST_F(StencilDataSourceTest, SymbolsOfTheDocumentAreAskedAboutBeforeTheyGo)
{
    const QString path = sandbox.path(QStringLiteral("Drawing.tavlo"));
    auto document = AppTestSupport::newDocument(AppTestSupport::titledCanvases(1));
    VTModel *symbols = document->portfolio()->makeReferenceGraphicsModel();
    VFWithoutUndo(document->undoManager(), [&] { symbols->addGraphic(std::make_shared<ShapedGraphic>()); });
    Error error;
    ASSERT_TRUE(document->writeSafelyToURL(path, {}, SaveOperation::Save, &error));
    std::vector<Graphic *> asked;
    // The handler is shared by all data sources and captures locals of this test by reference. It
    // therefore has to be taken away again before the test ends.
    StencilViewDataSource::setSymbolDeletion([&](const std::vector<Graphic *> &graphics, VTModel &canvas) {
        asked = graphics;
        EXPECT_EQ(&canvas, symbols);
    });
    auto source = makeSource(document->portfolio()->referenceGraphicsModel());
    source->setSelectedStencils({{StencilDomain::referenceObjects, std::nullopt}});
    ASSERT_TRUE(loaded(*source));
    Graphic *symbol = symbols->graphics().front().get();
    source->select(*symbol);
    source->copy();
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->formats().isEmpty());
    source->deleteSelection();
    EXPECT_EQ(asked, std::vector<Graphic *> {symbol});
    // The handler took nothing out, so the symbol is still there. The pick is cleared all the
    // same, unlike with a stencil that may not change.
    EXPECT_EQ(symbols->graphics().size(), 1u) << "only the answer takes it out";
    EXPECT_TRUE(source->selectedGraphics().empty());
    StencilViewDataSource::setSymbolDeletion(nullptr);
}

// Lending means that the front document's currentUndoManager() gives the history of the stencil
// being shown. The test follows one source through refusing, lending, exchanging and taking back,
// and counts the signals along the way.
TEST_F(StencilDataSourceTest, AShownStencilsHistoryIsLentOnceToTheFrontDocumentAndOnlyForAFileThatMayBeWritten)
{
    auto source = makeSource();
    QSignalSpy announced(source.get(), &StencilViewDataSource::pushedUndoManagerChanged);
    Error error;
    const auto read = [&](const QString &name) {
        auto read = GraphDocument::documentWithContentsOfURL(stencil(name), DocumentTypes::Stencil, &error);
        EXPECT_TRUE(read) << error.toString().toStdString();
        return read;
    };
    // These documents are read apart from the source and owned by the test, which lets it destroy
    // one while its history is lent.
    std::unique_ptr<GraphDocument> arrows = read(QStringLiteral("Arrows"));
    std::unique_ptr<GraphDocument> boxes = read(QStringLiteral("Boxes"));
    std::unique_ptr<GraphDocument> clouds = read(QStringLiteral("Clouds"));
    ASSERT_TRUE(arrows && boxes && clouds);
    VTDocumentController &documents = VTDocumentController::shared();
    // The controller is shared by the process, so another document may already be in front. The
    // case without one is tried just when it really applies.
    if (!documents.topmostDocument()) {
        source->setDisplayInfoDocument(arrows.get());
        EXPECT_FALSE(source->pushedUndoManager()) << "no front document";
        source->setDisplayInfoDocument(nullptr);
    }
    auto front = AppTestSupport::newDocument(AppTestSupport::titledCanvases(1));
    auto other = AppTestSupport::newDocument(AppTestSupport::titledCanvases(1));
    // Makes this the topmost document, which is the one that borrows.
    documents.addDocument(front);

    // Nothing is lent for a document without a file, nor for a file gone.
    GraphDocument unsaved;
    // Clouds was read before its file is removed, so the document is intact and still has a path,
    // but there is no file at it any more.
    ASSERT_TRUE(QFile::remove(stencil(QStringLiteral("Clouds"))));
    for (GraphDocument *shown : {&unsaved, clouds.get()}) {
        source->setDisplayInfoDocument(shown);
        EXPECT_FALSE(source->pushedUndoManager());
        EXPECT_EQ(front->currentUndoManager(), front->undoManager());
    }
    source->setDisplayInfoDocument(nullptr);
    EXPECT_EQ(announced.count(), 0);

    source->displayInfo(arrows.get(), local(QStringLiteral("Arrows")));
    EXPECT_TRUE(source->pushedUndoManager());
    EXPECT_EQ(front->currentUndoManager(), arrows->undoManager());
    EXPECT_EQ(source->stencilInfoToDisplay(), local(QStringLiteral("Arrows")));
    // Stored again, or another shown: still one lending, the last one's.
    source->setDisplayInfoDocument(arrows.get());
    // The lending passes from Arrows to Boxes without a signal, since something was lent before
    // and after. This is why the total further down is 2.
    source->setDisplayInfoDocument(boxes.get());
    EXPECT_EQ(front->currentUndoManager(), boxes->undoManager());
    // Taken back from the document it was lent to, though another is in front now.
    documents.addDocument(other);
    ASSERT_EQ(documents.topmostDocument(), other);
    // The source has to remember whom it lent to. Asking for the topmost document now would give
    // the other one and leave the first with a foreign history.
    source->displayInfo(nullptr, std::nullopt);
    EXPECT_FALSE(source->pushedUndoManager());
    EXPECT_EQ(front->currentUndoManager(), front->undoManager()) << "nothing of the stencils is left lent";
    EXPECT_EQ(other->currentUndoManager(), other->undoManager());
    EXPECT_EQ(announced.count(), 2) << "lent, then taken back";

    // A stencil document that goes while lent leaves the borrower its own history.
    source->setDisplayInfoDocument(boxes.get());
    EXPECT_EQ(other->currentUndoManager(), boxes->undoManager());
    // Destroyed with no call to the source, so the borrower has to notice by itself that the lent
    // history is gone.
    boxes.reset();
    EXPECT_EQ(other->currentUndoManager(), other->undoManager());
    // The source would otherwise outlive the documents declared after it. It goes first, then both
    // documents are closed so that the shared controller does not keep them for later tests.
    source.reset();
    documents.closeDocument(other);
    documents.closeDocument(front);
}

// View data keeps the previews it made until a canvas changes. The test compares preview objects
// by identity to tell a kept one from a new one.
TEST_F(StencilDataSourceTest, ViewDataPreviewsAreMadeAgainAfterEveryChangeOfTheirCanvases)
{
    auto document = AppTestSupport::newDocument(AppTestSupport::titledCanvases(1));
    VTModel *symbols = document->portfolio()->makeReferenceGraphicsModel();
    const std::shared_ptr<VTModel> reference = document->portfolio()->referenceGraphicsModel();
    // Made from a canvas alone, with no file behind it, so it has one canvas, no path and cannot
    // be written.
    StencilViewData single(reference, nullptr, nullptr);
    EXPECT_EQ(single.filteredModels(), std::vector<std::shared_ptr<VTModel>> {reference});
    EXPECT_FALSE(single.url());
    EXPECT_FALSE(single.isWritable());
    const auto *first = &single.graphicCollectionViewModels();
    ASSERT_EQ(first->size(), 1u);
    const auto preview = first->begin()->second;
    EXPECT_EQ(single.graphicCollectionViewModels().begin()->second, preview) << "kept until something changes";

    QSignalSpy dropped(&single, &StencilViewData::graphicCollectionViewModelsChanged);
    symbols->addGraphic(std::make_shared<ShapedGraphic>());
    // At least one, because a single added graphic may be announced more than once.
    EXPECT_GE(dropped.count(), 1) << "a graphic added to the canvas";
    EXPECT_NE(single.graphicCollectionViewModels().begin()->second, preview);

    // An equal list still makes the previews again; a null appearance leaves them.
    dropped.clear();
    single.setFilteredModels(single.filteredModels());
    // Exactly one here: setting the list drops the previews once, without comparing it with the
    // old list.
    EXPECT_EQ(dropped.count(), 1);
    const auto again = single.graphicCollectionViewModels().begin()->second;
    single.setCanvasAppearanceSettings(nullptr);
    EXPECT_EQ(single.graphicCollectionViewModels().begin()->second, again);

    // Equality is the object's own; after invalidation nothing is shown.
    StencilViewData other(reference, nullptr, nullptr);
    // Both show the same canvas, and still their ids differ.
    EXPECT_NE(single.id(), other.id());
    single.invalidate();
    // Building the cache after invalidation must not bring the canvas back, which the next lines
    // check.
    single.cacheStencils();
    EXPECT_TRUE(single.filteredModels().empty());
    // The view data has let go of the canvas, but the test still holds it, so the change below
    // reaches a living canvas.
    EXPECT_FALSE(single.referenceGraphicModel());
    symbols->addGraphic(std::make_shared<ShapedGraphic>());
    EXPECT_TRUE(single.filteredModels().empty()) << "a change of the canvas after invalidation shows nothing";
}
