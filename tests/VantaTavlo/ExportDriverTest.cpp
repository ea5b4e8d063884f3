// The export driver through the document's save-to and its own calls: every type written to
// a file, the outputs planned per canvas and size row, queued exports that replace each other
// and report on the main thread, and failures that leave the old file and say why.
#include "support/AppTestSupport.h"
#include "support/ExportFixture.h"

#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Export/ExportHelper.h>
#include <VantaTavlo/Export/ExportNames.h>
#include <VantaTavlo/Export/ExportOperation.h>
#include <VantaTavlo/Export/ExportQueue.h>
#include <VantaTavlo/Export/ExportSizes.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Document/TavloErrors.h>
#include <TavloShapes/Export/ExportType.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <TavloShapes/Styles/FillStyleElement.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFFileUtilities.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <thread>

#include <unistd.h>

using namespace AppTestSupport;
using ExportFixture::readAll;

namespace {

// WriteOnly empties an existing file first. The result is true only if the file opened and write()
// took the whole array: "the old file" is 12 bytes, so anything but 12 gives false.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The base fixture supplies the document, the drawing with its canvases, and the sandbox folder.
// The helpers here give the two ways in: settings stored on the document for a save-to, or
// settings given to a driver for one run.
class ExportDriverTest : public ExportFixture::DrawingTest
{
protected:
    // Changes a copy and stores it back, so the new settings hold for the later saves of the same
    // test. Use this before writeSafelyToURL, which takes no settings of its own.
    void setSettings(const std::function<void(VTExportSettings &)> &change)
    {
        VTExportSettings settings = document().exportSettings();
        change(settings);
        document().setExportSettings(settings);
    }

    /// Runs the driver here, to its end, with the document's settings changed by `change`.
    bool exportNow(const ExportHelper::Request &request, Error *error,
                   const std::function<void(VTExportSettings &)> &change = {})
    {
        // The driver gets its own changed copy of the settings, and the document's stay as they
        // were.
        ExportHelper driver(document());
        VTExportSettings settings = document().exportSettings();
        if (change)
            change(settings);
        // Set after `change`, so that no caller can turn it off. The tests read the files and the
        // error as soon as this call returns.
        settings.forceMainThread = true;
        driver.setExportSettings(settings);
        // The completion handler is empty because the outcome comes back through the return value
        // and `error`.
        return driver.enqueueExport(request, {}, error);
    }

    // Hidden entries are listed so that staging items with a leading dot can be seen. Sorting by
    // name gives a fixed order, which lets the tests compare whole lists.
    QStringList entries(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
};

TEST_F(ExportDriverTest, SaveToWritesEveryExportTypeThroughTheDriver)
{
    struct Case
    {
        ExportType type;
        QByteArray magic; // the first bytes of the file, or of "contents.xml" in a folder
        // True for a folder and false for a plain file. No value means that either will do, and
        // the test reads the export back instead of looking at its bytes.
        std::optional<bool> folder;
    };
    const Case cases[] = {
        {ExportType::PNG, "\x89PNG", false},      {ExportType::JPEG, "\xFF\xD8\xFF", false},
        {ExportType::TIFF, "", false},            {ExportType::BMP, "BM", false},
        {ExportType::GIF, "GIF8", false},         {ExportType::EPS, "%!PS", false},
        {ExportType::PDF, "%PDF", false},         {ExportType::SVG, "<?xml", false},
        {ExportType::PSD, "8BPS", false},         {ExportType::VisioXML, "<?xml", false},
        {ExportType::OutlinerXML, "<?xml", true}, {ExportType::Native, "", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(ExportTypes::typeIdentifier(c.type).toStdString());
        // The type's number is part of the name, so two types that share an extension would still
        // get a path each. Each type listed here must have a preferred extension, as the optional
        // is dereferenced unchecked.
        const QString path =
            sandbox.path(QStringLiteral("out-%1.%2").arg(int(c.type)).arg(*ExportTypes::preferredFileExtension(c.type)));
        Error error;
        ASSERT_TRUE(document().writeSafelyToURL(path, ExportTypes::typeIdentifier(c.type), SaveOperation::SaveTo, &error))
            << error.toString().toStdString();
        const QFileInfo written(path);
        ASSERT_TRUE(written.exists());
        if (!c.folder) {
            // A native copy is a file or a package, as the export format says; it opens again.
            VTTavloDocument copy;
            EXPECT_TRUE(copy.readFromURL(path, ExportTypes::typeIdentifier(c.type), &error)) << error.toString().toStdString();
            // The titles come back with the slash of "Plan A/B" intact; only file names replace it
            // with a colon.
            EXPECT_EQ(canvasTitles(copy), QStringList({QStringLiteral("Plan A/B"), QStringLiteral("Site")}));
            continue;
        }
        EXPECT_EQ(written.isDir(), *c.folder);
        // For a folder the bytes come from the contents.xml inside it, since a folder has none of
        // its own to compare.
        const QByteArray bytes = readAll(*c.folder ? path + QStringLiteral("/contents.xml") : path);
        // Requires at least 17 bytes, so a file holding little more than a signature does not
        // pass.
        EXPECT_GT(bytes.size(), 16);
        EXPECT_TRUE(bytes.startsWith(c.magic)) << bytes.left(16).toHex().toStdString();
    }
    // Nothing was left beside the files.
    for (const QString &name : entries(sandbox.path(QString())))
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
}

TEST_F(ExportDriverTest, TheHTMLImageMapIsTheImageAndThePageBesideIt)
{
    // The two densities differ on purpose: a canvas of 400 × 300 points gives 800 × 600 pixels by
    // the map's value and 400 × 300 by the JPEG one, so the image's size shows which was used.
    setSettings([](VTExportSettings &s) {
        s.HTMLImageType = HTMLImageMapImageType::JPEG;
        s.setPixelsPerPoint(2.0, ExportType::HTMLImageMap);
        s.setPixelsPerPoint(1.0, ExportType::JPEG);
    });
    // Taken after the changes above, so the comparison at the end sees only what the export itself
    // did.
    const VTExportSettings before = document().exportSettings();
    const QString path = sandbox.path(QStringLiteral("Diagram.html"));
    Error error;
    ASSERT_TRUE(document().writeSafelyToURL(path, ExportTypes::typeIdentifier(ExportType::HTMLImageMap),
                                            SaveOperation::SaveTo, &error))
        << error.toString().toStdString();
    // Two files make a folder named as asked, holding the image and the page, named by the canvas.
    ASSERT_TRUE(QFileInfo(path).isDir());
    // The canvas "Plan A/B" becomes "Plan A:B" on disk, because a slash would divide the path. The
    // page and the image share that base name and differ in the extension.
    EXPECT_EQ(entries(path), QStringList({QStringLiteral("Plan A:B.html"), QStringLiteral("Plan A:B.jpg")}));
    const QImage image(path + QStringLiteral("/Plan A:B.jpg"));
    EXPECT_EQ(image.size(), QSize(800, 600)); // the map's two pixels per point
    const QString html = QString::fromUtf8(readAll(path + QStringLiteral("/Plan A:B.html")));
    // The page must name its image as a URL: the space turns into %20 and the colon into %3A,
    // while the file on disk keeps both characters.
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"Plan%20A%3AB.jpg\""))) << html.toStdString();
    // The document's own settings are not changed by the export.
    EXPECT_EQ(document().exportSettings(), before);
}

TEST_F(ExportDriverTest, TheCanvasBackgroundIsDrawnOnlyWhenAskedFor)
{
    // The background is set up outside the undo history, as preparation and not as an edit.
    VFWithoutUndo(document().undoManager(), [&] {
        const GraphicPtr background = drawing.plan->canvasBackgroundGraphic();
        ASSERT_TRUE(background);
        // The new style is derived from the current one in two steps, drawing turned on and then
        // the colour set. Green at 0.5 is 127.5 of 255, which the check below expects as 128.
        background->setFillStyle(background->fillStyle()->styleWithDraws(true)->styleWithColor(VTColor::srgb(0, 0.5, 0)));
    });
    // Both runs use the same green background, so the setting alone makes the difference. Each run
    // writes a file of its own, so the second cannot read the first one's picture.
    for (const bool draw : {true, false}) {
        setSettings([&](VTExportSettings &s) { s.drawTIFFBackground = draw; });
        const QString path = sandbox.path(QStringLiteral("background-%1.png").arg(draw));
        Error error;
        ASSERT_TRUE(document().writeSafelyToURL(path, ExportTypes::typeIdentifier(ExportType::PNG), SaveOperation::SaveTo, &error));
        // A pixel near the corner stands for the background. The PNG export follows
        // drawTIFFBackground too, in spite of the name.
        const QColor corner = QImage(path).pixelColor(2, 2);
        // With the background left out the corner has to be fully transparent; white would fail
        // the check.
        if (draw)
            EXPECT_EQ(corner.rgba(), QColor(0, 128, 0).rgba());
        else
            EXPECT_EQ(corner.alpha(), 0);
    }
}

TEST_F(ExportDriverTest, ASelectionExportTakesTheFrontWindowsSelection)
{
    setSettings([](VTExportSettings &s) { s.exportAreaType = VTExportAreaType::Selection; });
    const QString path = sandbox.path(QStringLiteral("selection.png"));
    Error error;
    // Without a window there is nothing selected, and nothing to export.
    EXPECT_FALSE(document().writeSafelyToURL(path, ExportTypes::typeIdentifier(ExportType::PNG), SaveOperation::SaveTo, &error));
    EXPECT_FALSE(QFileInfo::exists(path));
    // The provider builds its answer anew on each call from the fixture's drawing, which it
    // reaches by reference, so it must not be called once the fixture is gone.
    document().setActiveWindowProvider([&]() -> std::optional<VTAbstractDocument::ActiveWindow> {
        VTAbstractDocument::ActiveWindow front;
        front.currentCanvas = drawing.plan;
        front.currentlyActiveSelection = {drawing.circle};
        return front;
    });
    ASSERT_TRUE(document().writeSafelyToURL(path, ExportTypes::typeIdentifier(ExportType::PNG), SaveOperation::SaveTo, &error))
        << error.toString().toStdString();
    const QImage image(path);
    // Between 40 and 59 pixels wide: the image covers the circle and a little room around it, not
    // the canvas of 400 points.
    EXPECT_LT(image.width(), 60);
    EXPECT_GE(image.width(), 40);
    // Samples the middle column close to the top edge, where the circle's blue fill shows. The
    // centre of the image would hit the text.
    const QColor centre = image.pixelColor(image.width() / 2, 7); // above the text
    EXPECT_GT(centre.blue(), 200);
    EXPECT_LT(centre.red(), 60);
}

TEST_F(ExportDriverTest, EveryCanvasAtTwoSizesGivesAFileForEachNamedByTitleAndSuffix)
{
    ExportHelper::Request request;
    request.path = sandbox.path(QStringLiteral("Canvases.png"));
    request.type = ExportType::PNG;
    // The first row has no suffix, so its files carry the bare canvas title. The second needs one,
    // or both sizes of a canvas would claim the same name.
    request.sizes = {ScaledExport {1.0f, std::nullopt}, ScaledExport {2.0f, QStringLiteral("_2x")}};
    Error error;
    ASSERT_TRUE(exportNow(request, &error, [](VTExportSettings &s) { s.exportAreaType = VTExportAreaType::EntireDocument; }))
        << error.toString().toStdString();
    // A folder without the extension, as the type's folders are.
    const QString folder = sandbox.path(QStringLiteral("Canvases"));
    // Two canvases at two sizes make four files. The dot sorts before the underscore, so each
    // plain file comes ahead of its "_2x" partner.
    EXPECT_EQ(entries(folder), QStringList({QStringLiteral("Plan A:B.png"), QStringLiteral("Plan A:B_2x.png"),
                                            QStringLiteral("Site.png"), QStringLiteral("Site_2x.png")}));
    // Plan is 400 × 300 points, so scale 2 gives 800 × 600 pixels; Site at scale 1 keeps its 300 ×
    // 200.
    EXPECT_EQ(QImage(folder + QStringLiteral("/Plan A:B_2x.png")).size(), QSize(800, 600));
    EXPECT_EQ(QImage(folder + QStringLiteral("/Site.png")).size(), QSize(300, 200));
}

TEST_F(ExportDriverTest, AFittedSizeFitsEachCanvasInsideTheTarget)
{
    ExportHelper::Request request;
    request.path = sandbox.path(QStringLiteral("Fitted.png"));
    request.type = ExportType::PNG;
    // The fields are suffix, original size and target. The first two are left open: the suffix is
    // then made from the target as "@150x150", and the scale has to come from each canvas in turn.
    request.sizes = {FitToSizeExport {std::nullopt, std::nullopt, QSizeF(150, 150)}};
    Error error;
    ASSERT_TRUE(exportNow(request, &error, [](VTExportSettings &s) {
        s.exportAreaType = VTExportAreaType::EntireDocument;
        // Without the border the expected pixels follow from the canvas size alone.
        s.borderSpace = false;
    })) << error.toString().toStdString();
    const QString folder = sandbox.path(QStringLiteral("Fitted"));
    EXPECT_EQ(entries(folder), QStringList({QStringLiteral("Plan A:B@150x150.png"), QStringLiteral("Site@150x150.png")}));
    // 400 × 300 and 300 × 200 points: each is as large as the box lets it be, in proportion.
    EXPECT_EQ(QImage(folder + QStringLiteral("/Plan A:B@150x150.png")).width(), 150);
    // The scale is the smaller of 150/400 and 150/300, which is 0.375, and 300 × 0.375 is 112.5.
    // The tolerance of one pixel accepts rounding either way. For Site it is the smaller of
    // 150/300 and 150/200, so 0.5 and 150 × 100.
    EXPECT_NEAR(QImage(folder + QStringLiteral("/Plan A:B@150x150.png")).height(), 113, 1);
    EXPECT_EQ(QImage(folder + QStringLiteral("/Site@150x150.png")).size(), QSize(150, 100));
}

TEST_F(ExportDriverTest, ExportsThatHaveNothingToWriteFailWithAReason)
{
    // Each pair is a type and an area that yields nothing in this document: no window supplies a
    // selection, and no canvas range has been set by the test.
    struct Case
    {
        ExportType type;
        VTExportAreaType area;
    };
    const Case cases[] = {
        {ExportType::OutlinerXML, VTExportAreaType::CanvasRange}, // an empty outline is no success
        {ExportType::SVG, VTExportAreaType::CanvasRange},
        {ExportType::PSD, VTExportAreaType::Selection},
        {ExportType::PNG, VTExportAreaType::CanvasRange},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.type));
        const QString path = sandbox.path(QStringLiteral("nothing.%1").arg(*ExportTypes::preferredFileExtension(c.type)));
        ExportHelper::Request request;
        request.path = path;
        request.type = c.type;
        // A new error for each case, so that a reason left by the case before cannot satisfy the
        // checks.
        Error error;
        EXPECT_FALSE(exportNow(request, &error, [&](VTExportSettings &s) { s.exportAreaType = c.area; }));
        EXPECT_EQ(error.domain(), TavloErrors::Domain);
        EXPECT_FALSE(error.localizedFailureReason().isEmpty());
        // A failed export must not leave an empty file or folder at the path either.
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

TEST_F(ExportDriverTest, AFailedWriteLeavesTheOldExportAndReportsAnError)
{
    // An earlier export of every canvas, a folder, that the new one fails to replace.
    const QString folder = sandbox.path(QStringLiteral("kept"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The old content differs from anything the export would write, both in name and in bytes, so
    // a partial replacement would show.
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/old.png"), "the old file"));
    setSettings([](VTExportSettings &s) { s.exportAreaType = VTExportAreaType::EntireDocument; });
    // The fault is state shared beyond this test. It is cleared right after the save and before
    // the first check, so that a failing check cannot leave it on for the tests that follow.
    VFFileUtilitiesTesting::setFault(VFFileUtilitiesTesting::Fault::MoveInFails);
    Error error;
    // The path asked for is kept.png, but an export of several canvases goes to a folder without
    // the extension, which is the "kept" made above.
    const bool written = document().writeSafelyToURL(folder + QStringLiteral(".png"),
                                                     ExportTypes::typeIdentifier(ExportType::PNG), SaveOperation::SaveTo,
                                                     &error);
    VFFileUtilitiesTesting::setFault(VFFileUtilitiesTesting::Fault::None);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isNull());
    EXPECT_EQ(entries(folder), QStringList {QStringLiteral("old.png")});
    EXPECT_EQ(readAll(folder + QStringLiteral("/old.png")), QByteArray("the old file"));
    // Staging items start with a dot, so none may remain in the sandbox after the failed move.
    for (const QString &name : entries(sandbox.path(QString())))
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
}

TEST_F(ExportDriverTest, AReadOnlyFolderLeavesTheOldFileAndReportsAnError)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not hold for root";
    const QString folder = sandbox.path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/kept.png");
    ASSERT_TRUE(writeFile(path, "the old file"));
    // Read and execute still allow listing the folder and opening its file, but without write
    // permission no entry can be added, renamed or removed. That stops a replacement while the old
    // file stays readable for the check.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    Error error;
    // The result is stored and checked later, so that the folder is writable again before a check
    // can fail.
    const bool written =
        document().writeSafelyToURL(path, ExportTypes::typeIdentifier(ExportType::PNG), SaveOperation::SaveTo, &error);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isNull());
    EXPECT_EQ(readAll(path), QByteArray("the old file"));
}

TEST_F(ExportDriverTest, AReplacingExportCancelsTheEarlierOneWhichReportsNothing)
{
    // Both requests go through this one driver. Unlike exportNow, the test leaves forceMainThread
    // alone, so the work goes to the shared queue.
    ExportHelper driver(document());
    VTExportSettings settings = document().exportSettings();
    settings.exportAreaType = VTExportAreaType::EntireDocument;
    driver.setExportSettings(settings);

    const QString earlier = sandbox.path(QStringLiteral("earlier.png"));
    const QString later = sandbox.path(QStringLiteral("later.png"));
    ExportHelper::Request first;
    first.path = earlier;
    first.type = ExportType::PNG;
    // Many sizes: a long export, so that it is still running when the next one comes.
    first.sizes.clear();
    // With two canvases this plans 80 images, those of Plan being 2400 × 1800 pixels. The numbered
    // suffix keeps their names apart.
    for (int n = 1; n <= 40; ++n)
        first.sizes.push_back(ScaledExport {6.0f, QStringLiteral("_%1").arg(n)});
    // Copies the type from the first request; the path and the sizes are then replaced. One
    // default size leaves two files, one for each canvas, which the handler checks.
    ExportHelper::Request second = first;
    second.path = later;
    second.sizes = {ScaledExport {}};

    // Both handlers append here, so a list with exactly one entry at the end proves that the
    // replaced export kept silent. The handlers hold these locals by reference, so the queue must
    // be finished and its reports delivered before the test returns.
    QStringList reports;
    bool onMainThread = true;
    ASSERT_TRUE(driver.replaceQueuedExport(first, [&](const QStringList &, const std::optional<QString> &url, int, int) {
        reports << url.value_or(QString());
    }));
    QElapsedTimer started;
    started.start();
    // Gives the first export 100 ms to get going, with the event loop turning, so that the second
    // replaces work in progress and not merely a waiting entry.
    while (started.elapsed() < 100)
        QCoreApplication::processEvents();
    ASSERT_TRUE(driver.replaceQueuedExport(second, [&](const QStringList &urls, const std::optional<QString> &url, int, int) {
        // Recorded here and checked at the end: the handler has to run on the application's
        // thread, although the export was queued.
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        reports << url.value_or(QString());
        EXPECT_EQ(urls.size(), 2);
    }));
    ASSERT_TRUE(ExportQueue::shared().waitUntilAllOperationsAreFinished(120000));
    // A report bound for the main thread may still be pending when the wait returns, and needs the
    // event loop to turn before it is delivered.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    // The reported location is the folder "later", without the extension, because the export
    // produced more than one file.
    EXPECT_EQ(reports, QStringList {sandbox.path(QStringLiteral("later"))});
    EXPECT_TRUE(onMainThread);
    // The cancelled export left nothing: no folder, no part of one, no staging item.
    const QStringList left = entries(sandbox.path(QString()));
    EXPECT_FALSE(left.contains(QStringLiteral("earlier")));
    for (const QString &name : left)
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
}

TEST_F(ExportDriverTest, ACancelledExportKeepsWhatWasThereBefore)
{
    const QString path = sandbox.path(QStringLiteral("poster.psd"));
    ASSERT_TRUE(writeFile(path, "the old file"));
    ExportHelper driver(document());
    ExportHelper::Request request;
    request.path = path;
    request.type = ExportType::PSD;
    // Scale 20 makes a canvas of 400 × 300 points 8000 × 6000 pixels, so that the work is still
    // going on at the cancel. If it were done within the 150 ms below, the handler would run and
    // fail the test.
    request.sizes = {ScaledExport {20.0f, std::nullopt}};
    ASSERT_TRUE(driver.replaceQueuedExport(request, [](const QStringList &, const std::optional<QString> &, int, int) {
        ADD_FAILURE() << "a cancelled export reported";
    }));
    QElapsedTimer started;
    started.start();
    while (started.elapsed() < 150)
        QCoreApplication::processEvents();
    // Cancelling comes first and the wait second: the files may be judged only when the operation
    // has really ended. The event turn after that would bring out a wrong report.
    ExportQueue::shared().cancelAllOperations();
    ASSERT_TRUE(ExportQueue::shared().waitUntilAllOperationsAreFinished(120000));
    QCoreApplication::processEvents();
    EXPECT_EQ(readAll(path), QByteArray("the old file"));
    // The filter matches "poster" anywhere in a name, hidden entries included, so a leftover part
    // or staging copy bearing that name would appear beside the file.
    EXPECT_EQ(entries(sandbox.path(QString())).filter(QStringLiteral("poster")), QStringList {QStringLiteral("poster.psd")});
}

TEST(ExportReleaseTest, AFinishedExportIsKeptUntilTheNextTurnAndNeverMoreThanOne)
{
    // What an export ran on the main thread drew from goes after its caller's turn, so a
    // command-line run writes its answer first; a loop of exports keeps only the last one.
    ensureApplication();
    auto first = std::make_shared<ExportOperation>();
    // A weak pointer watches the operation without keeping it alive; expired() then tells whether
    // the queue still holds it.
    const std::weak_ptr<ExportOperation> firstKept = first;
    // Moved in, so that the test keeps no owner of its own. With a copy the operation would stay
    // alive through the local pointer, and the checks would say nothing about the queue.
    ExportQueue::releaseAfterThisTurn(std::move(first));
    EXPECT_FALSE(firstKept.expired()) << "let go before the caller's turn ended";
    auto second = std::make_shared<ExportOperation>();
    const std::weak_ptr<ExportOperation> secondKept = second;
    ExportQueue::releaseAfterThisTurn(std::move(second));
    // No event has been processed yet, so it was handing over the second operation that let the
    // first one go.
    EXPECT_TRUE(firstKept.expired()) << "an earlier export kept beside the next";
    EXPECT_FALSE(secondKept.expired());
    QCoreApplication::processEvents();
    EXPECT_TRUE(secondKept.expired()) << "kept past the next turn of the event loop";

    // Another thread has no turn of the main thread's loop to wait for: it lets go at once.
    auto elsewhere = std::make_shared<ExportOperation>();
    const std::weak_ptr<ExportOperation> elsewhereKept = elsewhere;
    // join() makes sure the other thread is done before the check, and keeps the captured
    // reference valid. No events are processed in between, so the release cannot have waited for
    // the main loop.
    std::thread([&elsewhere] { ExportQueue::releaseAfterThisTurn(std::move(elsewhere)); }).join();
    EXPECT_TRUE(elsewhereKept.expired());
}

TEST_F(ExportDriverTest, AQueuedPDFReportsItsPagesAndPagesPerSize)
{
    ExportHelper driver(document());
    VTExportSettings settings = document().exportSettings();
    settings.exportAreaType = VTExportAreaType::EntireDocument;
    settings.multiPageExport = true;
    driver.setExportSettings(settings);
    ExportHelper::Request request;
    request.path = sandbox.path(QStringLiteral("pages.pdf"));
    request.type = ExportType::PDF;
    request.sizes = {ScaledExport {1.0f, std::nullopt}, ScaledExport {2.0f, QStringLiteral("_2x")}};
    // Empty until the handler has run, which lets the loop below stop at the first report and
    // makes a missing report fail the assertion.
    std::optional<std::pair<int, int>> counts;
    QStringList written;
    ASSERT_TRUE(driver.replaceQueuedExport(request, [&](const QStringList &urls, const std::optional<QString> &, int count, int perSize) {
        counts = {count, perSize};
        written = urls;
    }));
    ASSERT_TRUE(ExportQueue::shared().waitUntilAllOperationsAreFinished(60000));
    // Up to five turns of the event loop, as the report may not come with the first one.
    for (int turn = 0; turn < 5 && !counts; ++turn)
        QCoreApplication::processEvents();
    ASSERT_TRUE(counts);
    // The first number is the total over all sizes, 2 × 2 = 4, and the second the pages of a
    // single size, 2.
    EXPECT_EQ(*counts, std::make_pair(4, 2)); // two canvases at two sizes
    // A document without a file names its PDFs "Untitled".
    EXPECT_EQ(written, QStringList({sandbox.path(QStringLiteral("pages/Untitled.pdf")),
                                    sandbox.path(QStringLiteral("pages/Untitled_2x.pdf"))}));
}

TEST_F(ExportDriverTest, MovingAFinishedExportReplacesTheDestinationOrLeavesIt)
{
    const QString destination = sandbox.path(QStringLiteral("chosen.png"));
    ASSERT_TRUE(writeFile(destination, "the old file"));
    const QString finished = sandbox.path(QStringLiteral("preview.png"));
    ASSERT_TRUE(writeFile(finished, "the new file"));
    Error error;
    ASSERT_TRUE(ExportHelper::moveExport(finished, destination, true, &error)) << error.toString().toStdString();
    EXPECT_EQ(readAll(destination), QByteArray("the new file"));
    // The export is moved and not copied: the source is gone, and the next call relies on that for
    // its failure.
    EXPECT_FALSE(QFileInfo::exists(finished));
    // Nothing to move: the destination keeps what it has, and the caller hears why.
    EXPECT_FALSE(ExportHelper::moveExport(finished, destination, false, &error));
    EXPECT_FALSE(error.isNull());
    EXPECT_EQ(readAll(destination), QByteArray("the new file"));
}

TEST(ExportSizesTest, RowsScaleAndNameTheirOutputs)
{
    struct Case
    {
        // Takes either kind of row, scaled or fitted, so that one table can check both through the
        // same scale() and suffix().
        ExportInforming row;
        float scale;
        QString suffix;
    };
    // Scales are held between 0.01 and 100, and the suffix follows the held value: 1e6 gives
    // "@100x". Whole scales above 1 name themselves, 1.5 does not. A fitted row takes the smaller
    // ratio: 200 × 100 into 100 × 100 is min(0.5, 1) = 0.5. A zero side in the target sets no
    // limit, so 1024.6 / 500 = 2.0492 counts alone, and the suffix drops the fraction: "@1024x".
    // Without a usable original size the scale is 1.
    const Case cases[] = {
        {ScaledExport {1.0f, std::nullopt}, 1.0f, QString()},
        {ScaledExport {2.0f, std::nullopt}, 2.0f, QStringLiteral("@2x")},
        {ScaledExport {3.0f, std::nullopt}, 3.0f, QStringLiteral("@3x")},
        {ScaledExport {1.5f, std::nullopt}, 1.5f, QString()},
        {ScaledExport {2.0f, QString()}, 2.0f, QString()}, // an empty suffix typed is kept
        {ScaledExport {0.0f, std::nullopt}, 0.01f, QString()},
        {ScaledExport {1e6f, std::nullopt}, 100.0f, QStringLiteral("@100x")},
        {FitToSizeExport {QStringLiteral("_fit"), QSizeF(200, 100), QSizeF(100, 100)}, 0.5f, QStringLiteral("_fit")},
        {FitToSizeExport {std::nullopt, QSizeF(0, 0), QSizeF(100, 100)}, 1.0f, QStringLiteral("@100x100")},
        {FitToSizeExport {std::nullopt, QSizeF(500, 500), QSizeF(1000, 500)}, 1.0f, QStringLiteral("@1000x500")},
        {FitToSizeExport {std::nullopt, QSizeF(500, 500), QSizeF(1024.6, 0)}, 2.0492f, QStringLiteral("@1024x")},
        {FitToSizeExport {}, 1.0f, QString()},
    };
    for (const Case &c : cases) {
        // Compared with a float tolerance, since quotients such as 1024.6 / 500 have no exact
        // binary form.
        EXPECT_FLOAT_EQ(c.row.scale(), c.scale);
        EXPECT_EQ(c.row.suffix(), c.suffix);
    }
    // A new model already has one row, so the first row added has index 1, and setScale takes the
    // scale before the index. Two additions make three rows; of the three removals only two take
    // effect.
    ExportSizesViewModel model;
    model.addRow(ExportSizingType::Scaled);
    model.setScale(1.5f, 1);
    model.addRow(ExportSizingType::Scaled);
    EXPECT_FLOAT_EQ(model.exports().back().scale(), 2.0f);
    model.removeRow(0);
    model.removeRow(0);
    model.removeRow(0); // the last row stays
    ASSERT_EQ(model.exports().size(), 1u);
    // The pair with scale -1 is dropped on reading, while the valid one comes through the round
    // trip unchanged.
    EXPECT_EQ(ExportSizeRows::storedPairs(ExportSizeRows::rowsFromPairs({{2.0, QStringLiteral("@2x")}, {-1.0, QString()}})),
              (std::vector<std::pair<double, QString>> {{2.0, QStringLiteral("@2x")}}));
}

TEST(ExportNamesTest, NamesFitAFolderEntry)
{
    EXPECT_EQ(ExportNames::exportFileName(QStringLiteral("Diagram"), QStringLiteral("_2x"), ExportType::PNG),
              QStringLiteral("Diagram_2x.png"));
    // The image map gets no extension here, unlike the PNG above.
    EXPECT_EQ(ExportNames::exportFileName(QStringLiteral("Diagram"), QString(), ExportType::HTMLImageMap),
              QStringLiteral("Diagram"));
    EXPECT_EQ(ExportNames::fileSystemName(QStringLiteral("a/b")), QStringLiteral("a:b"));
    // As a folder entry ".." would mean the parent folder, so the name is replaced altogether.
    EXPECT_EQ(ExportNames::fileSystemName(QStringLiteral("..")), QStringLiteral("Untitled"));
    // Shortening goes down to 250, but a name of 252 is left alone in the next check: the limit
    // that triggers it is higher than the length it cuts to.
    EXPECT_EQ(ExportNames::fileSystemName(QString(300, QLatin1Char('x'))).size(), 250);
    EXPECT_EQ(ExportNames::fileSystemName(QString(252, QLatin1Char('x'))).size(), 252);
    // 200 two-byte letters are 400 bytes: shortened to 255 bytes, the extension kept.
    const QString name = ExportNames::fileSystemName(QString(200, QChar(0x00E9)) + QStringLiteral(".png"));
    EXPECT_LE(name.toUtf8().size(), 255);
    EXPECT_TRUE(name.endsWith(QStringLiteral(".png")));
}

} // namespace
