// Opening a DOT graph whose layout takes long, through the document controller and the built
// DotReader plug-in: the layout runs as long as it takes while a progress window with Cancel
// shows the file, and Cancel ends the layout and the open with a clear error.
#include "support/PluginImportFixture.h"

#include <VantaTavlo/Documents/ImportProgressIndicator.h>

#include <TavloShapes/Layout/GraphvizLayoutRunner.h>

#include <Vanta/Error.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

class ImportProgressIndicatorTest : public PluginImportFixture
{
protected:
    void SetUp() override
    {
        PluginImportFixture::SetUp();
        // A layout helper that answers as the real one does, after a wait.
        const QString real = GraphvizLayoutRunner().findHelper(nullptr);
        ASSERT_FALSE(real.isEmpty());
        const QString slow = writeFile(QStringLiteral("slow-layout"), "#!/bin/sh\nsleep " + QByteArray::number(HelperDelaySeconds)
                                                                          + "\nexec " + real.toLocal8Bit() + " \"$@\"\n");
        QFile(slow).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(GraphvizLayoutRunner::HelperEnvironmentVariable, slow.toLocal8Bit());
        graph = writeFile(QStringLiteral("tree.gv"), "digraph tree { layout=dot; a -> b; a -> c; b -> d; }\n");
    }
    void TearDown() override { qunsetenv(GraphvizLayoutRunner::HelperEnvironmentVariable); }

    /// Watches the progress window while the open waits; with `cancel` it presses Cancel.
    void watchWindow(bool cancel)
    {
        whenShown(50, [this, cancel] {
            QProgressDialog *window = ImportProgressIndicator::window();
            if (!window || !window->isVisible())
                return false;
            shownLabel = window->labelText();
            shownTitle = window->windowTitle();
            if (cancel) {
                if (auto *button = window->findChild<QPushButton *>())
                    button->click();
            }
            return true;
        });
    }

    static constexpr double HelperDelaySeconds = 1.5;
    QString graph;
    QString shownLabel, shownTitle;
};

} // namespace

TEST_F(ImportProgressIndicatorTest, ALongLayoutRunsToTheEndWhileTheWindowShowsProgress)
{
    watchWindow(false);
    Error error;
    auto document = controller.openDocument(graph, false, &error);
    ASSERT_TRUE(document) << error.toString().toStdString();
    EXPECT_EQ(shownTitle, QStringLiteral("tree.gv"));
    EXPECT_EQ(shownLabel, QStringLiteral("Laying out the graph\u2026"));
    EXPECT_FALSE(ImportProgressIndicator::window()) << "the window goes with the import";
}

TEST_F(ImportProgressIndicatorTest, CancelEndsTheLayoutAndTheOpen)
{
    watchWindow(true);
    QElapsedTimer clock;
    clock.start();
    Error error;
    auto document = controller.openDocument(graph, false, &error);
    EXPECT_FALSE(document);
    EXPECT_LT(clock.elapsed(), HelperDelaySeconds * 1000) << "the helper was not waited for";
    EXPECT_TRUE(error.toString().contains(QLatin1String("cancelled"))) << error.toString().toStdString();
    EXPECT_FALSE(ImportProgressIndicator::window());
}
