// Opening a DOT graph whose layout takes long, through the document controller and the built
// DotReader plug-in: the layout runs as long as it takes while a progress window with Cancel
// shows the file, and Cancel ends the layout and the open with a clear error.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/ImportFilterRegistry.h>
#include <VantaTavlo/Documents/ImportProgressIndicator.h>
#include <VantaTavlo/Documents/VTDocumentController.h>

#include <TavloShapes/Layout/GraphvizLayoutRunner.h>

#include <Vanta/Error.h>
#include <Vanta/VFBundleRegistry.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace AppTestSupport;

namespace {

VFBundleRegistry &builtPlugins()
{
    static VFBundleRegistry *bundles = [] {
        auto *registry = new VFBundleRegistry(VFTypeRegistry::shared());
        registry->addSearchPath(QStringLiteral(VT_BINARY_DIR "/lib/vantatavlo/plugins"));
        registry->scan();
        return registry;
    }();
    return *bundles;
}

class ImportProgressIndicatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureApplication();
        ASSERT_TRUE(sandbox.isValid());
        ASSERT_GT(registry.registerBundles(builtPlugins()), 0);
        controller.setImportFilterRegistry(&registry);
        controller.setAutosaveFolder(sandbox.autosaveFolder());
        // A layout helper that answers as the real one does, after a wait.
        const QString real = GraphvizLayoutRunner().findHelper(nullptr);
        ASSERT_FALSE(real.isEmpty());
        const QString slow = sandbox.path(QStringLiteral("slow-layout"));
        QFile script(slow);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nsleep " + QByteArray::number(HelperDelaySeconds) + "\nexec " + real.toLocal8Bit() + " \"$@\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(GraphvizLayoutRunner::HelperEnvironmentVariable, slow.toLocal8Bit());
        graph = sandbox.path(QStringLiteral("tree.gv"));
        QFile file(graph);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("digraph tree { layout=dot; a -> b; a -> c; b -> d; }\n");
    }
    void TearDown() override { qunsetenv(GraphvizLayoutRunner::HelperEnvironmentVariable); }

    /// Watches the progress window while the open waits; with `cancel` it presses Cancel.
    void watchWindow(bool cancel)
    {
        auto *watcher = new QTimer;
        watcher->setInterval(50);
        QObject::connect(watcher, &QTimer::timeout, [this, watcher, cancel] {
            QProgressDialog *window = ImportProgressIndicator::window();
            if (!window || !window->isVisible())
                return;
            shownLabel = window->labelText();
            shownTitle = window->windowTitle();
            if (cancel) {
                if (auto *button = window->findChild<QPushButton *>())
                    button->click();
            }
            watcher->stop();
            watcher->deleteLater();
        });
        watcher->start();
    }

    static constexpr double HelperDelaySeconds = 1.5;
    Sandbox sandbox;
    ImportFilterRegistry registry;
    VTDocumentController controller;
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
