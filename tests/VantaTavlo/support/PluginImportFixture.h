#pragma once
// A document controller that opens foreign files through the import plug-ins of the build tree,
// in a sandbox, and a way to answer a window the open shows while it waits.

#include "AppTestSupport.h"

#include <VantaTavlo/Documents/ImportFilterRegistry.h>
#include <VantaTavlo/Documents/VTDocumentController.h>

#include <Vanta/VFBundleRegistry.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QTimer>

#include <gtest/gtest.h>

#include <functional>

class PluginImportFixture : public ::testing::Test
{
protected:
    /// The plug-ins the build made, scanned once.
    static VFBundleRegistry &builtPlugins()
    {
        static VFBundleRegistry *bundles = [] {
            auto *registry = new VFBundleRegistry(VFTypeRegistry::shared());
            registry->addSearchPath(QStringLiteral(VT_BINARY_DIR "/lib/vantatavlo/plugins"));
            registry->scan();
            return registry;
        }();
        return *bundles;
    }

    void SetUp() override
    {
        AppTestSupport::ensureApplication();
        ASSERT_TRUE(sandbox.isValid());
        ASSERT_GT(registry.registerBundles(builtPlugins()), 0);
        controller.setImportFilterRegistry(&registry);
        controller.setAutosaveFolder(sandbox.autosaveFolder());
    }

    /// Writes `contents` to `name` in the sandbox; its path.
    QString writeFile(const QString &name, const QByteArray &contents)
    {
        const QString path = sandbox.path(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size()) << path.toStdString();
        return path;
    }

    /// While an open waits, calls `answer` every `milliseconds` until it answers true (the
    /// window it waits for showed and was answered).
    static void whenShown(int milliseconds, std::function<bool()> answer)
    {
        auto *watcher = new QTimer;
        watcher->setInterval(milliseconds);
        QObject::connect(watcher, &QTimer::timeout, [watcher, answer = std::move(answer)] {
            if (!answer())
                return;
            watcher->stop();
            watcher->deleteLater();
        });
        watcher->start();
    }

    AppTestSupport::Sandbox sandbox;
    ImportFilterRegistry registry;
    VTDocumentController controller;
};
