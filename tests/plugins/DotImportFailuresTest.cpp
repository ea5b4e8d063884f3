// DOT imports that cannot succeed end with an error: a file that does not parse names the
// problem and its line, and a layout that never answers is ended when its time is up.

#include "support/ImportProbe.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

TEST(DotImportFailures, LayoutThatNeverAnswersIsEnded)
{
    QTemporaryDir folder;
    const QString helper = folder.filePath(QStringLiteral("stuck-layout"));
    QFile script(helper);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexec sleep 3600\n");
    script.close();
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
    EXPECT_LT(seconds.count(), 120);
}

TEST(DotImportFailures, SyntaxErrorNamesTheProblemAndTheLine)
{
    QTemporaryDir folder;
    const QString graph = folder.filePath(QStringLiteral("broken.gv"));
    QFile file(graph);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("digraph {\n  a -> b;\n  c [color=#ff0000];\n}\n");
    file.close();

    const ImportProbe::Result result = ImportProbe::run(graph);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errorOutput.contains(QStringLiteral("Dot import failure")));
    EXPECT_TRUE(result.errorOutput.contains(QStringLiteral("expecting an attribute value")));
    // "#" starts a comment, so the value is still missing at the brace on line 4.
    EXPECT_TRUE(result.errorOutput.contains(QStringLiteral("Line 4: }")));
}
