/*
 * Builds folder trees on disk, imports them with VTFolderFilter and checks which entries become
 * shapes, how lines join them, where they are placed and how the count and depth limits cut the
 * tree. The limits travel through preferences, so they have to be stored before an import starts;
 * setLimits does this and first points the preferences at a temporary file. Most tests reduce the
 * imported graphics to a Tree of sorted names and a line count, while others look at the gathered
 * levels, the canvas or the limits panel directly.
 */
#include "support/ImportTestSupport.h"

#include <EOModelReader/Format/EntityDiagram.h>
#include <FolderReader/Format/FolderLevels.h>
#include <FolderReader/Format/FolderLimits.h>
#include <FolderReader/Format/VTFolderFilter.h>

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Graphics/VTMagneticGraphic.h>

#include <Vanta/VFPreference.h>
#include <Vanta/VFPreferenceWrapper.h>

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLineEdit>

#include <TavloShapes/Model/GridInfo.h>

#include <TavloShapes/Model/VTPortfolio.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace ImportTestSupport;

namespace {

/// Preferences of these tests live in a temporary file.
void usePrivatePreferences()
{
    // Static, so the directory lasts until the process ends and the preferences file stays usable
    // for all tests that run after the first.
    static QTemporaryDir dir;
    // The initialiser of a static local runs once, so the storage file is set by the first call
    // and later calls change nothing.
    static const bool set = [] {
        VFPreference::setStorageFile(dir.filePath(QStringLiteral("preferences.ini")));
        return true;
    }();
    (void)set;
}

void setLimits(qint64 count, qint64 depth)
{
    // The storage has to be redirected before the first value is written, or these limits would
    // end up in the user's own preferences.
    usePrivatePreferences();
    VFPreferenceWrapper &preferences = VFPreferenceWrapper::sharedPreferenceWrapper();
    preferences.setObject(count, QString::fromLatin1(FolderLimits::MaximumFileCountKey));
    preferences.setObject(depth, QString::fromLatin1(FolderLimits::MaximumFileDepthKey));
}

struct Tree
{
    QStringList shapes; // names shown, in the order they were made
    int lines = 0;
};

Tree treeOf(const GraphicList &graphics)
{
    Tree tree;
    for (const GraphicPtr &g : graphics) {
        if (g->isConsideredALine())
            ++tree.lines;
        else
            tree.shapes << EntityDiagram::cellText(g.get());
    }
    // Sorting makes comparisons independent of the order in which shapes were made, so expected
    // lists have to be sorted the same way.
    tree.shapes.sort();
    return tree;
}

Tree importFolder(const QString &folder, qint64 count, qint64 depth)
{
    // Has to come before the run, since the filter takes its limits from the stored preferences.
    setLimits(count, depth);
    VTFolderFilter filter;
    const ImportRun run = runImport(filter, folder);
    // A failed import is recorded without leaving the function, because the ASSERT macros cannot
    // be used in a function that returns a value.
    EXPECT_TRUE(run.ok) << run.error.toString().toStdString();
    return treeOf(run.graphics());
}

/// root/ a.txt b/ (b/c.txt b/d/ (d/e.txt)) Thing.app/ (Inside) .dot hidden.txt "cr\r" .hidden
QString writeSampleTree(const QString &parent)
{
    const QString root = QDir(parent).filePath(QStringLiteral("root"));
    writeFile(root, QStringLiteral("a.txt"), "a");
    writeFile(root, QStringLiteral("b/c.txt"), "c");
    writeFile(root, QStringLiteral("b/d/e.txt"), "e");
    // Thing.app is a folder on disk but is shown as a single entry; Inside does not appear even
    // when the depth would allow it.
    writeFile(root, QStringLiteral("Thing.app/Inside"), "x");
    writeFile(root, QStringLiteral(".dot"), "x");
    writeFile(root, QStringLiteral("hidden.txt"), "x");
    writeFile(root, QStringLiteral("cr\r"), "x");
    // Each line names an entry to leave out, which is why hidden.txt is missing from the results.
    // The name not-there matches nothing and has no effect.
    writeFile(root, QStringLiteral(".hidden"), "hidden.txt\nnot-there\n");
    return root;
}

} // namespace

TEST(FolderReader, LimitsShapeTheTree)
{
    QTemporaryDir dir;
    const QString root = writeSampleTree(dir.path());
    struct Case
    {
        const char *name;
        qint64 count, depth;
        QStringList shapes;
    };
    // The root is level 1, so depth 2 shows it and its direct entries. The count includes the root
    // and takes a level whole or not at all: with count 5, root and three entries make 4, the next
    // level's two would make 6, and so both are dropped. With count 3 the first three entries
    // already do not fit and only the root is left.
    const std::vector<Case> cases = {
        {"depth 2: subfolders are leaves", 500, 2, {"Thing.app", "a.txt", "b", "root"}},
        {"depth 4: everything visible", 500, 4, {"Thing.app", "a.txt", "b", "c.txt", "d", "e.txt", "root"}},
        {"depth 3 stops above e.txt", 500, 3, {"Thing.app", "a.txt", "b", "c.txt", "d", "root"}},
        {"count cuts a whole level", 5, 4, {"Thing.app", "a.txt", "b", "root"}},
        {"count below the first level", 3, 4, {"root"}},
        {"count 1", 1, 4, {"root"}},
        {"unset limits read as stored zero", 0, 0, {"root"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Tree tree = importFolder(root, c.count, c.depth);
        QStringList expected = c.shapes;
        expected.sort();
        EXPECT_EQ(tree.shapes, expected);
        // Each entry except the root has one line from its parent, so n shapes need n - 1 lines.
        EXPECT_EQ(tree.lines, int(expected.size()) - 1);
    }
}

TEST(FolderReader, CanvasSpacingFollowsTheGridAndPagesCoverTheTree)
{
    QTemporaryDir dir;
    const QString root = writeSampleTree(dir.path());
    setLimits(500, 4);
    VTFolderFilter filter;
    const ImportRun run = runImport(filter, root);
    ASSERT_TRUE(run.ok) << run.error.toString().toStdString();
    VTModel *canvas = run.canvas();
    // A canvas may have no grid of its own, in which case the spacing is compared with that of a
    // default grid. With a minor spacing of 10, the distances expected below would be 20 and 120.
    const double minor = canvas->gridInfo() ? canvas->gridInfo()->minorGridSpacing() : GridInfo::make()->minorGridSpacing();
    EXPECT_EQ(canvas->spaceBetweenObjectsInRow(), 2 * minor);
    EXPECT_EQ(canvas->spaceBetweenObjectsInColumn(), 12 * minor);
    EXPECT_FALSE(canvas->portfolio()->pageBreaksVisible());
    const QRectF area(QPointF(), canvas->canvasSize());
    // The lower right corner of each graphic must lie within the canvas, so the pages have to grow
    // with the tree.
    for (const GraphicPtr &g : canvas->graphics())
        EXPECT_TRUE(area.contains(QPointF(g->bounds().right(), g->bounds().bottom()))) << g->bounds().x();
}

TEST(FolderReader, GatheringCountsAndPlacesEntries)
{
    QTemporaryDir dir;
    const QString root = writeSampleTree(dir.path());
    // Passed by pointer because it works both ways: it goes in as the limit, 500, and comes back
    // as the number of entries gathered, 7.
    qint64 count = 500;
    const FolderLevels levels = FolderLevels::gather(root, &count, 4);
    EXPECT_EQ(count, 7);
    // The levels are root; Thing.app, a.txt and b; c.txt and d; and e.txt.
    ASSERT_EQ(levels.levels.size(), 4u);
    ASSERT_EQ(levels.levels[1].size(), 3u);
    EXPECT_EQ(levels.levels[1][0].name, QStringLiteral("Thing.app"));
    EXPECT_EQ(levels.levels[2][1].name, QStringLiteral("d"));
    // A parent is an index into the level above, not into the whole tree. Here 2 is b, after
    // Thing.app at 0 and a.txt at 1.
    EXPECT_EQ(levels.levels[2][1].parent, 2);

    // Before layout each entry sits at (50 x level, 50 x its place in the level).
    application();
    auto document = std::make_shared<GraphDocument>();
    document->portfolio()->addModel();
    VTFolderFilter filter;
    // Without runImport the filter has to be given its canvas by hand before it can build
    // graphics.
    filter.setModel(document->portfolio()->models().front().get());
    filter.buildGraphics(levels);
    ASSERT_EQ(filter.allOthers().size(), 7u);
    ASSERT_EQ(filter.allLines().size(), 6u);
    QStringList order;
    for (const GraphicPtr &g : filter.allOthers())
        order << EntityDiagram::cellText(g.get());
    // Shapes are made level by level, which the indexes used below rely on.
    EXPECT_EQ(order, (QStringList{"root", "Thing.app", "a.txt", "b", "c.txt", "d", "e.txt"}));
    // Index 5 is d, at level 2 and place 1, which gives (100, 50). Index 6 is e.txt, at level 3
    // and place 0, which gives (150, 0).
    EXPECT_EQ(filter.allOthers()[5]->bounds(), QRectF(100, 50, 32, 32));
    EXPECT_EQ(filter.allOthers()[6]->bounds(), QRectF(150, 0, 32, 32));
    ASSERT_TRUE(filter.allOthers()[2]->link());
    EXPECT_EQ(filter.allOthers()[2]->link()->url(), QUrl::fromLocalFile(QDir(root).filePath("a.txt")));
    // Lines leave and reach entries at the middles of their sides.
    for (const GraphicPtr &g : filter.allOthers()) {
        const auto *magnetic = dynamic_cast<const MagnetHost *>(g.get());
        ASSERT_TRUE(magnetic);
        ASSERT_EQ(magnetic->magnets().size(), 2u);
        // Magnet locations count from the shape's centre in fractions of its size, so 0.5 and -0.5
        // are the middles of the right and left sides.
        EXPECT_EQ(magnetic->magnets()[0].magnetLocation(), QPointF(0.5, 0));
        EXPECT_EQ(magnetic->magnets()[1].magnetLocation(), QPointF(-0.5, 0));
    }
}

TEST(FolderReader, HostileTreesStayBounded)
{
    struct Case
    {
        const char *name;
        std::function<QString(const QString &parent)> make;
        qint64 count, depth;
        // The expected number of shapes, including the root.
        int shapes;
    };
    const std::vector<Case> cases = {
        {"link to its own folder", [](const QString &parent) {
             writeFile(parent, QStringLiteral("r/f.txt"), "x");
             // The link is shown as an entry but not followed, which gives r, f.txt and loop.
             // Following it would repeat the same folder until a limit stopped it.
             QFile::link(QDir(parent).filePath("r"), QDir(parent).filePath(QStringLiteral("r/loop")));
             return QDir(parent).filePath("r");
         }, 10000, 1000, 3},
        {"link to the parent", [](const QString &parent) {
             writeFile(parent, QStringLiteral("r/s/f.txt"), "x");
             // The same rule with the loop one level further down: r, s, f.txt and up.
             QFile::link(QDir(parent).filePath("r"), QDir(parent).filePath(QStringLiteral("r/s/up")));
             return QDir(parent).filePath("r");
         }, 10000, 1000, 4},
        {"20000 entries", [](const QString &parent) {
             const QString root = QDir(parent).filePath("r");
             QDir().mkpath(root);
             // Opening for writing creates an empty file, and the temporary QFile closes it again
             // at once. The 20000 entries exceed the count of 10000 as one level, so the whole
             // level is dropped and only the root remains.
             for (int i = 0; i < 20000; ++i)
                 QFile(QDir(root).filePath(QString::number(i))).open(QIODevice::WriteOnly);
             return root;
         }, 10000, 3, 1},
        {"300 nested folders", [](const QString &parent) {
             QString path = QDir(parent).filePath("r");
             // 300 nested folders and the root make 301 shapes. Neither limit is reached, so the
             // full depth has to be handled.
             for (int i = 0; i < 300; ++i)
                 path += QStringLiteral("/n");
             QDir().mkpath(path);
             return QDir(parent).filePath("r");
         }, 10000, 100000, 301},
        {"entry is a pipe", [](const QString &parent) {
             // The pipe is listed like any other entry, giving r, f.txt and pipe.txt. Opening it
             // to read would wait for a writer that never comes.
             writeFile(parent, QStringLiteral("r/f.txt"), "x");
             ::mkfifo(QFile::encodeName(QDir(parent).filePath(QStringLiteral("r/pipe.txt"))).constData(), 0600);
             return QDir(parent).filePath("r");
         }, 10000, 5, 3},
        {"hidden list too large to read whole", [](const QString &parent) {
             // The name f.txt comes only after 3 MiB of filler. It is still expected among the
             // shapes, so a list this large must not take effect that far in.
             QByteArray hidden(3 * 1024 * 1024, 'x');
             hidden += "\nf.txt\n";
             writeFile(parent, QStringLiteral("r/.hidden"), hidden);
             writeFile(parent, QStringLiteral("r/f.txt"), "x");
             return QDir(parent).filePath("r");
         }, 10000, 5, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString root = c.make(dir.path());
        const Tree tree = importFolder(root, c.count, c.depth);
        EXPECT_EQ(tree.shapes.size(), c.shapes);
        EXPECT_EQ(tree.lines, c.shapes - 1);
    }
}

TEST(FolderReader, OnlyFileURLsAreImported)
{
    VTFolderFilter filter;
    auto document = std::make_shared<GraphDocument>();
    Error error;
    const QUrl url(QStringLiteral("https://example.com/folder"));
    EXPECT_FALSE(filter.readFromLocation(url, document.get(), &error));
    EXPECT_EQ(error.domain(), QStringLiteral("NSCocoaErrorDomain"));
    EXPECT_EQ(error.code(), 262);
    EXPECT_EQ(error.localizedDescription(), QStringLiteral("Cannot import from a URL which is not a \"file:\" URL"));
    // The refused URL is carried in the error's user info, so a caller can tell which location
    // failed.
    EXPECT_EQ(error.userInfo().value(QStringLiteral("NSURLErrorKey")).toUrl(), url);
}

TEST(FolderReader, PanelIsOfferedBeforeReadingAndClampsWhatIsTyped)
{
    QTemporaryDir dir;
    const QString root = writeSampleTree(dir.path());
    // These values are what the panel should show when it opens; the presenter below then replaces
    // them.
    setLimits(500, 2);
    application();
    FolderLimitsPanel *shown = nullptr;
    // The presenter is shared by all filters and captures locals of this test by reference, so it
    // has to be removed before the test ends. Returning true lets the import go on.
    VTImportFilter::setPanelPresenter([&](VTImportFilter &, QObject *panel) {
        shown = dynamic_cast<FolderLimitsPanel *>(panel);
        if (!shown)
            return false;
        EXPECT_EQ(shown->maxFileTextField()->text(), QStringLiteral("500"));
        struct Typed
        {
            const char *name;
            QLineEdit *field;
            void (FolderLimitsPanel::*action)();
            const char *typed;
            qint64 stored;
            const char *key;
        };
        // Too small or too large numbers are moved to the nearest limit: 0 becomes 1, 20000
        // becomes 10000 and depth 1 becomes 2, while 7 is within range and stays. The last row for
        // each field decides what the import uses.
        const std::vector<Typed> typed = {
            {"count 0", shown->maxFileTextField(), &FolderLimitsPanel::maxFileTextFieldAction, "0", 1, FolderLimits::MaximumFileCountKey},
            {"count 20000", shown->maxFileTextField(), &FolderLimitsPanel::maxFileTextFieldAction, "20000", 10000, FolderLimits::MaximumFileCountKey},
            {"depth 1", shown->maxDepthTextField(), &FolderLimitsPanel::maxDepthTextFieldAction, "1", 2, FolderLimits::MaximumFileDepthKey},
            {"depth 7", shown->maxDepthTextField(), &FolderLimitsPanel::maxDepthTextFieldAction, "7", 7, FolderLimits::MaximumFileDepthKey},
        };
        for (const Typed &t : typed) {
            SCOPED_TRACE(t.name);
            // Setting the text from code does not count as finished editing, so the field's action
            // is called by hand afterwards.
            t.field->setText(QString::fromLatin1(t.typed));
            (shown->*t.action)();
            // The corrected number must show in the field as well as reach the preferences.
            EXPECT_EQ(t.field->text(), QString::number(t.stored));
            EXPECT_EQ(VFPreferenceWrapper::sharedPreferenceWrapper().integerForKey(QString::fromLatin1(t.key)), t.stored);
        }
        return true;
    });
    VTFolderFilter filter;
    const ImportRun run = runImport(filter, root);
    VTImportFilter::setPanelPresenter({});
    // Only tested for null, to prove that the presenter ran; the panel itself may no longer exist
    // at this point.
    ASSERT_TRUE(shown);
    EXPECT_TRUE(run.ok);
    // The read used what the panel stored: 10000 entries, depth 7.
    EXPECT_EQ(treeOf(run.graphics()).shapes.size(), 7);
}
