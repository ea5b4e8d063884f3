#pragma once
// Scripts run through the command-line runner, headless, as a person runs them: a script file
// written to a private home, the runner's exit code, its JSON result and its errors, and the
// saved documents it leaves.

#include "AppTestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

struct ScriptRun
{
    int exitCode = -1;
    QString output;
    QString errors;
    QJsonValue result() const
    {
        const QJsonDocument document = QJsonDocument::fromJson(("[" + output.trimmed() + "]").toUtf8());
        return document.isArray() && !document.array().isEmpty() ? document.array().first() : QJsonValue();
    }
};

class ScriptRunnerFixture : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    QString path(const QString &name) const { return home.filePath(name); }

    /// Variables the runs have besides those of a private home, and the folder they start in.
    QProcessEnvironment extraEnvironment;
    QString workingFolder;

    /// Runs `source` headless with `options` (--doc, --save …) and `arguments` after "--".
    ScriptRun script(const QString &source, QStringList options = {}, const QStringList &arguments = {}, int timeoutMs = 60000)
    {
        const QString file = path(QStringLiteral("script-%1.js").arg(++m_scripts));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(source.toUtf8());
        out.close();
        QStringList all {QStringLiteral("--headless"), QStringLiteral("--run"), file};
        all << options;
        if (!arguments.isEmpty())
            all << QStringLiteral("--") << arguments;
        QProcess process;
        QProcessEnvironment environment = AppTestSupport::programEnvironment(home.path());
        environment.insert(extraEnvironment);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(workingFolder);
        process.start(QStringLiteral(VT_BINARY_DIR "/bin/vantatavlo"), all);
        ScriptRun run;
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        run.output = QString::fromUtf8(process.readAllStandardOutput());
        run.errors = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    /// A saved document with [shape "A", line "B", shape "C"] on its canvas, in that order.
    QString threeGraphics()
    {
        const QString saved = path(QStringLiteral("three.tavlo"));
        const ScriptRun run = script(QStringLiteral(R"(
            var c = document.canvases[0];
            app.make("shape", {at: c, properties: {name: "A", text: "Alpha", origin: [10, 10]}});
            app.make("line", {at: c, properties: {name: "B"}});
            app.make("shape", {at: c, properties: {name: "C", origin: [200, 10]}});
            c.graphics.length)"),
                               {QStringLiteral("--save"), saved});
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(run.result().toInt(), 3);
        return saved;
    }

    /// A DOT file of a small graph (a -> b -> c), which the import filters read.
    QString dotGraph()
    {
        const QString graph = path(QStringLiteral("graph.dot"));
        QFile file(graph);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("digraph { a -> b; b -> c; }\n");
        return graph;
    }

    /// The bytes of a saved document: its file, or every file of its package in order.
    static QByteArray contents(const QString &saved)
    {
        QByteArray bytes;
        QStringList files {saved};
        if (QFileInfo(saved).isDir()) {
            files.clear();
            QDirIterator it(saved, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
            files.sort();
        }
        for (const QString &name : files) {
            QFile file(name);
            if (file.open(QIODevice::ReadOnly))
                bytes += name.toUtf8() + file.readAll();
        }
        return bytes;
    }

    QTemporaryDir home;
    int m_scripts = 0;
};
