// DOT imports that cannot succeed end with an error: a file that does not parse names the
// problem and its line, and a layout that never answers is ended when its time is up.

#include "support/ImportProbe.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <vector>

namespace {

/// A DAG of `nodes` nodes, each with up to three lines to later ones; `labelled` gives every node
/// a long label (its layout request then outgrows what a pipe takes at once) and `clustered`
/// puts every forty nodes in a cluster (its request then comes from the graphics).
QByteArray generatedGraph(int nodes, bool labelled, bool clustered)
{
    QByteArray text = "digraph generated {\n";
    for (int i = 0; i < nodes; ++i) {
        if (clustered && i % 40 == 0)
            text += (i > 0 ? "  }\n" : "") + QByteArray("  subgraph cluster_") + QByteArray::number(i / 40) + " {\n";
        text += "  n" + QByteArray::number(i);
        if (labelled)
            text += " [label=\"" + QByteArray(300, 'x') + ' ' + QByteArray::number(i) + "\"]";
        text += ";\n";
    }
    if (clustered)
        text += "  }\n";
    for (int i = 0; i + 1 < nodes; ++i) {
        for (const int step : {1, 7, 23}) {
            if (i + step < nodes)
                text += "  n" + QByteArray::number(i) + " -> n" + QByteArray::number(i + step) + ";\n";
        }
    }
    return text + "}\n";
}

} // namespace

// A layout that never answers is ended when its time is up, for small graphs and for large
// ones: one whose request is larger than a pipe takes at once, and one whose request comes
// from its clustered graphics.
TEST(DotImportFailures, LayoutThatNeverAnswersIsEnded)
{
    QTemporaryDir folder;
    const QString helper = folder.filePath(QStringLiteral("stuck-layout"));
    QFile script(helper);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexec sleep 3600\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    struct Case
    {
        const char *name;
        QByteArray text;
    };
    const Case cases[] = {{"small", "digraph { a -> b -> c }\n"},
                          {"large, long request", generatedGraph(4000, true, false)},
                          {"large, clustered", generatedGraph(3000, false, true)}};
    // The imports run side by side: each waits out the same time limit.
    std::vector<std::future<std::pair<ImportProbe::Result, qint64>>> runs;
    for (const Case &c : cases) {
        const QString graph = folder.filePath(QString::fromLatin1(c.name).replace(u' ', u'-').remove(u',') + ".gv");
        QFile file(graph);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
        file.close();
        runs.push_back(std::async(std::launch::async, [graph, helper] {
            const auto started = std::chrono::steady_clock::now();
            ImportProbe::Result result =
                ImportProbe::run(graph, 170000, {QStringLiteral("VANTATAVLO_LAYOUT_HELPER=") + helper});
            return std::make_pair(result, qint64(std::chrono::duration_cast<std::chrono::seconds>(
                                              std::chrono::steady_clock::now() - started).count()));
        }));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto [result, seconds] = runs[i].get();
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 1) << "the import reports the layout's failure";
        EXPECT_TRUE(result.errorOutput.contains(QStringLiteral("took longer than"))) << result.errorOutput.toStdString();
        EXPECT_LT(seconds, 150);
    }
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
