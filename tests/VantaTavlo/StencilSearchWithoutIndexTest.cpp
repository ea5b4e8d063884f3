// When the stencil index cannot be opened (its cache folder is a file, the index a folder that
// cannot be taken away, the SQLite found has none of SQLite's functions), a search typed in the
// Stencils sidebar says so under the field, with why, and still finds the document's own symbols.
//
// The index is opened once a process: each way it fails is a run of this test program of its own,
// with cache folders of its own.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Documents/ResourceFolders.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Editing/EditingCommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Stencils/Library/StencilGraphicSearch.h>
#include <VantaTavlo/Stencils/Library/StencilResourceManager.h>
#include <VantaTavlo/Stencils/Library/StencilSearchManager.h>
#include <VantaTavlo/Stencils/StencilViewDataSource.h>
#include <VantaTavlo/Stencils/StencilViews.h>
#include <VantaTavlo/Stencils/Views/StencilCollectionView.h>
#include <VantaTavlo/Stencils/Views/StencilDataView.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>

#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

namespace {

/// Names the way the index fails in a run of the program's own.
constexpr const char *CaseVariable = "VT_STENCIL_INDEX_CASE";

/// The folder the index is kept in.
QString cacheFolder()
{
    return QFileInfo(StencilSearchManager::defaultIndexPath()).absolutePath();
}

/// Makes the index unopenable as case `name` says, before anything opens it; false for a case
/// this program does not know. Root may write anywhere: none of them hangs on permissions.
bool spoilIndex(const QString &name)
{
    const QString index = StencilSearchManager::defaultIndexPath();
    if (name == u"cache-folder-is-a-file") {
        QDir().mkpath(QFileInfo(cacheFolder()).absolutePath());
        QFile blocker(cacheFolder());
        return blocker.open(QIODevice::WriteOnly) && blocker.write("not a folder") > 0;
    }
    if (name == u"index-is-a-folder") {
        QFile inside(QDir(index).filePath(QStringLiteral("kept")));
        return QDir().mkpath(index) && inside.open(QIODevice::WriteOnly);
    }
    // The run's environment puts the library without SQLite's functions first.
    return name == u"sqlite-without-functions";
}

class StencilSearchWithoutIndexTest : public ::testing::Test
{
protected:
    StencilSearchWithoutIndexTest() : windows(documents, router)
    {
        windows.hooks().askToSave = [](VTAbstractDocument &, QWidget *) { return DocumentWindows::SaveAnswer::DontSave; };
        windows.hooks().presentError = [](const Error &, QWidget *) {};
        const QString templates = sandbox.path(QStringLiteral("installed/Templates/UX and UI"));
        QDir().mkpath(templates);
        AppTestSupport::writeDocument(QDir(templates).filePath(QStringLiteral("Blank.ttemplate")), 1);
    }

    /// A stencil in the user's stencils folder holding shapes named "Box 1" to "Box 3".
    static bool writeBoxStencil()
    {
        const QString folder = ResourceFolders::stencilsURL();
        QDir().mkpath(folder);
        VTTavloDocument stencil;
        VFWithoutUndo(stencil.undoManager(), [&] {
            VTModel *canvas = stencil.portfolio()->addModel();
            for (int i = 0; i < 3; ++i) {
                GraphicPtr box = ShapedGraphic::make(QRectF(10 + 100 * i, 10, 80, 60));
                box->setGraphicName(QStringLiteral("Box %1").arg(i + 1));
                canvas->addGraphic(box);
            }
        });
        Error error;
        const bool written = stencil.writeSafelyToURL(QDir(folder).filePath(QStringLiteral("Crates.tstencil")), {},
                                                      SaveOperation::Save, &error);
        StencilResourceManager::shared().reload();
        return written;
    }

    /// Draws a shape named `name` on the window's canvas and makes it a symbol of the document,
    /// as Duplicate as Symbol does.
    bool makeSymbol(TavloWindowController &controller, const QString &name)
    {
        auto *view = dynamic_cast<GraphicView *>(controller.tavloView());
        VTModel *canvas = controller.viewModel()->currentModel();
        if (!view || !canvas)
            return false;
        GraphicPtr graphic = ShapedGraphic::make(QRectF(40, 40, 80, 60));
        graphic->setGraphicName(name);
        VFWithoutUndo(document->undoManager(), [&] { canvas->addGraphic(graphic); });
        view->selection()->clearSelection();
        view->selection()->selectGraphic(graphic);
        return view->performCommand(EditingCommandIds::DuplicateAsReference);
    }

    AppTestSupport::Sandbox sandbox;
    VTDocumentController documents;
    CommandRouter router;
    DocumentWindows windows;
    std::shared_ptr<VTTavloDocument> document;
};

/// The text of the labels `widget` shows, one a line.
QString shownText(const QWidget &widget)
{
    QStringList texts;
    for (const QLabel *label : widget.findChildren<QLabel *>())
        if (label->isVisible())
            texts << label->text();
    return texts.join(u'\n');
}

TEST_F(StencilSearchWithoutIndexTest, ASearchSaysWhyTheStencilsAreNotFoundAndStillFindsTheDocumentsSymbols)
{
    const QString spoiled = qEnvironmentVariable(CaseVariable);
    if (spoiled.isEmpty()) {
        // The parent: one run of the program for each way the index fails.
        struct Case
        {
            const char *name;
            QString reason; ///< part of the reason the person is given
        };
        const QTemporaryDir caches;
        ASSERT_TRUE(caches.isValid());
        const Case cases[] = {
            {"cache-folder-is-a-file", QStringLiteral("StencilIndex.sqlite3")},
            {"index-is-a-folder", QStringLiteral("StencilIndex.sqlite3")},
            {"sqlite-without-functions", QStringLiteral("SQLite")},
        };
        for (const Case &each : cases) {
            const QString name = QString::fromLatin1(each.name);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(CaseVariable), name);
            environment.insert(QStringLiteral("VT_EXPECTED_REASON"), each.reason);
            environment.insert(QStringLiteral("XDG_CACHE_HOME"), caches.filePath(name));
            if (name == u"sqlite-without-functions")
                environment.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(VT_SQLITE_WITHOUT_FUNCTIONS_DIR));
            QProcess child;
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::MergedChannels);
            const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromLatin1(test->test_suite_name()),
                                                                     QString::fromLatin1(test->name()))});
            ASSERT_TRUE(child.waitForFinished(120000)) << each.name << " did not finish";
            const QString output = QString::fromLocal8Bit(child.readAll());
            EXPECT_EQ(child.exitCode(), 0) << each.name << ":\n" << output.toStdString();
            EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << each.name << ":\n" << output.toStdString();
        }
        return;
    }

    ASSERT_TRUE(spoilIndex(spoiled)) << spoiled.toStdString();
    ASSERT_TRUE(writeBoxStencil());
    TavloWindowController *controller = AppTestSupport::showNewDocument(documents, windows, document, 1);
    controller->window()->resize(1100, 760);
    AppTestSupport::settleEvents();
    auto *browser = controller->window()->findChild<StencilBrowser *>();
    ASSERT_TRUE(browser);
    ASSERT_TRUE(makeSymbol(*controller, QStringLiteral("Box Symbol")));
    auto &source = dynamic_cast<StencilViewDataSource &>(*controller->viewModel()->stencilViewDataSource.get());
    const StencilGraphicSearch &search = source.stencilGraphicSearch();

    browser->searchField()->setFocus();
    QTest::keyClicks(browser->searchField(), QStringLiteral("box"));
    const QString problem = QStringLiteral("The stencil index could not be opened.");
    EXPECT_TRUE(AppTestSupport::waitUntil([&] { return shownText(*browser).contains(problem); }, 10000))
        << "shown: " << shownText(*browser).toStdString();
    EXPECT_TRUE(shownText(*browser).contains(qEnvironmentVariable("VT_EXPECTED_REASON"))) << shownText(*browser).toStdString();

    // The symbol is found and shows as the one result; the stencil's boxes are not.
    StencilCollectionView *shown = nullptr;
    const bool found = AppTestSupport::waitUntil([&] {
        shown = nullptr;
        for (StencilCollectionView *view : browser->dataView()->findChildren<StencilCollectionView *>())
            if (view->isVisible() && !view->displayedGraphics().empty()
                && view->displayedGraphics().front()->model() == search.searchResultModel())
                shown = view;
        return shown && !search.isActiveSearch();
    }, 10000);
    ASSERT_TRUE(found) << "no result shows";
    ASSERT_EQ(shown->displayedGraphics().size(), 1u);
    EXPECT_EQ(shown->displayedGraphics().front()->graphicName(), QStringLiteral("Box Symbol"));
    EXPECT_EQ(search.resultSources(), std::vector<QStringList>{QStringList()}) << "from the document, no stencil file";

    // Cleared, the search and what it said go.
    browser->searchField()->clear();
    AppTestSupport::settleEvents();
    EXPECT_FALSE(shownText(*browser).contains(problem));
}

} // namespace
