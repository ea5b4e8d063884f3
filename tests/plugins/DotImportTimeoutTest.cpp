// A DOT import whose layout never answers ends with an error when the layout's time is up,
// instead of hanging the application.

#include "support/ImportProbe.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

// The layout helper is swapped for a script that sleeps an hour, so the import can finish in time
// only by giving up on it.
TEST(DotImportTimeout, LayoutThatNeverAnswersIsEnded)
{
    QTemporaryDir folder;
    const QString helper = folder.filePath(QStringLiteral("stuck-layout"));
    QFile script(helper);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexec sleep 3600\n");
    // QFile buffers what it writes, so the script must be closed before the import runs it.
    script.close();
    // QFile does not make new files executable. Without this bit the helper could not start, and
    // the import would fail for another reason.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    const QString graph = folder.filePath(QStringLiteral("small.gv"));
    QFile file(graph);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("digraph { a -> b -> c }\n");
    file.close();

    const auto started = std::chrono::steady_clock::now();
    const ImportProbe::Result result =
        ImportProbe::run(graph, 150000, {QStringLiteral("VANTATAVLO_LAYOUT_HELPER=") + helper});
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 1) << "the import reports the layout's failure";
    EXPECT_FALSE(result.errorOutput.isEmpty());
    // The cast drops the fraction: 119.9 seconds counts as 119 and passes.
    EXPECT_LT(seconds.count(), 120);
}
