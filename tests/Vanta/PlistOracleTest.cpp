// Checks the readers and writers against the standard library of Python, an independent
// implementation of the XML and binary forms.

#include <Vanta/Error.h>
#include <Vanta/Plist.h>

#include "support/PlistSamples.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PlistOracle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Empty when no python3 is on the search path. Skipping here in SetUp keeps the test body
        // from running, so such a machine reports a skip and not a failure.
        m_python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (m_python.isEmpty())
            GTEST_SKIP() << "python3 is not installed";
        ASSERT_TRUE(m_dir.isValid());
    }

    // Runs the oracle script; answers its exit code, with its error output in `messages`.
    int runOracle(const QStringList &arguments, QString *messages)
    {
        // A process that cannot start, or still runs after 60 seconds, gives -1 and leaves
        // `messages` untouched; the QProcess destructor then kills it. A crash also gives -1, so 0
        // means that the script ended normally and succeeded.
        QProcess process;
        process.start(m_python,
                      QStringList{QStringLiteral(VT_SOURCE_DIR "/tests/Vanta/support/plist_oracle.py")} + arguments);
        if (!process.waitForFinished(60000))
            return -1;
        *messages = QString::fromUtf8(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QString m_python;
    // Each test gets its own fixture and so its own directory, removed with its files when the
    // fixture is destroyed.
    QTemporaryDir m_dir;
};

struct FormatCase
{
    const char *name;
    PlistIO::Format format;
};

// The name doubles as file name and trace label, and as the format argument when the script
// writes.
const FormatCase formats[] = {{"xml", PlistIO::Format::XML}, {"binary", PlistIO::Format::Binary}};

} // namespace

TEST_F(PlistOracle, ReadsWhatPythonWrites)
{
    for (const FormatCase &c : formats) {
        SCOPED_TRACE(c.name);
        const QString file = path(c.name);
        QString messages;
        ASSERT_EQ(runOracle({QStringLiteral("write"), QString::fromLatin1(c.name), file}, &messages), 0)
            << messages.toStdString();
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        Error error;
        PlistIO::Format detected;
        const Plist value = PlistIO::read(in.readAll(), &error, &detected);
        EXPECT_TRUE(error.isNull()) << error.toString().toStdString();
        EXPECT_EQ(detected, c.format);
        // The script builds its own copy of the sample, so a change to everyTypeSample needs the
        // same change there.
        EXPECT_EQ(value, everyTypeSample());
    }
}

TEST_F(PlistOracle, PythonReadsWhatWeWrite)
{
    for (const FormatCase &c : formats) {
        for (bool sortKeys : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (sortKeys ? " sorted" : ""));
            PlistIO::WriteOptions options;
            options.sortKeys = sortKeys;
            const QString file = path(c.name);
            // Both passes of the inner loop use one file name; Truncate drops what the unsorted
            // pass left.
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(PlistIO::write(everyTypeSample(), c.format, options));
            // Flushes the buffered bytes to disk before the other process opens the file.
            out.close();
            QString messages;
            EXPECT_EQ(runOracle({QStringLiteral("check"), file}, &messages), 0) << messages.toStdString();
        }
    }
}
