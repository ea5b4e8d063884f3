// The settings file behind the preferences: what it holds after a write, when the write happens,
// and what a process that dies while writing leaves behind.

#include <Vanta/PreferenceFile.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRect>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

const char *const ChildFileVariable = "VT_PREFERENCE_FILE_CHILD";
const char *const KilledTestName = "PreferenceFileTest.AProcessKilledWhileWritingLeavesACompleteFile";
const char *const EndingChildVariable = "VT_PREFERENCE_FILE_ENDING_CHILD";
const char *const EndingTestName = "PreferenceFileTest.TheEndOfTheApplicationWritesWhatIsWaiting";

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Reads `key` from what is on disk now: from a copy, which QSettings has not read before in this
/// process (it keeps what it read of a file it knows, and would answer from memory).
QVariant onDisk(const QTemporaryDir &dir, const QString &path, const QString &key)
{
    static int copies = 0;
    const QString copy = dir.filePath(QStringLiteral("copy-%1.ini").arg(++copies));
    if (!QFile::copy(path, copy))
        return {};
    return QSettings(copy, QSettings::IniFormat).value(key);
}

/// Runs this test program's test `testName` again in a child process, given `path` in `variable`.
void startChild(QProcess &child, const char *variable, const QString &path, const char *testName)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(variable), path);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=%1").arg(QLatin1String(testName))});
}

class PreferenceFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("settings.ini"));
        VFPreference::setStorageFile(m_path);
    }
    void TearDown() override { VFPreference::setStorageFile({}); }

    QTemporaryDir m_dir;
    QString m_path;
};

struct StoredKind
{
    const char *key;
    QVariant value;
    /// What a program reading the file later finds (INI files keep numbers and flags as text).
    QVariant readBack;
};

TEST_F(PreferenceFileTest, EveryKindOfValueIsWrittenAsQSettingsWritesItAndReadsBackInANewStore)
{
    const QByteArray bytes("\x00\x01\xfe\xff bytes", 10);
    const QVariantMap map {{QStringLiteral("width"), 3}, {QStringLiteral("name"), QStringLiteral("Grid")}};
    const std::vector<StoredKind> kinds {
        {"Text", QStringLiteral("a = b; c, \"d\" é\n"), QStringLiteral("a = b; c, \"d\" é\n")},
        {"EmptyText", QString(""), QString("")},
        {"Number", qint64(1) << 40, QStringLiteral("1099511627776")},
        {"Fraction", 0.25, QStringLiteral("0.25")},
        {"Flag", true, QStringLiteral("true")},
        {"Names", QStringList {QStringLiteral("one"), QStringLiteral("two, three")},
         QStringList {QStringLiteral("one"), QStringLiteral("two, three")}},
        {"Map", map, map},
        {"Bytes", bytes, bytes},
        {"Frame", QRect(10, -20, 300, 400), QRect(10, -20, 300, 400)},
        {"FrameF", QRectF(0.5, 1.5, 2.25, 3), QRectF(0.5, 1.5, 2.25, 3)},
        {"Size", QSize(640, 480), QSize(640, 480)},
        {"Point", QPoint(-3, 7), QPoint(-3, 7)},
        {"Colour", QStringLiteral("0.2 0.4 0.6 1"), QStringLiteral("0.2 0.4 0.6 1")},
        {"Key With Spaces", QStringLiteral("x"), QStringLiteral("x")},
        {"Group/Inner", QStringLiteral("nested"), QStringLiteral("nested")},
    };
    const QString reference = m_dir.filePath(QStringLiteral("reference.ini"));
    {
        QSettings written(reference, QSettings::IniFormat);
        for (const StoredKind &kind : kinds) {
            VFPreference::preferenceForKey(QString::fromLatin1(kind.key))->setObjectValue(kind.value);
            written.setValue(QString::fromLatin1(kind.key), kind.value);
        }
    }
    PreferenceFile::flush();
    // The same bytes QSettings writes for the same values: files of earlier versions read back.
    EXPECT_EQ(contentOf(m_path), contentOf(reference));

    // A new store reads it from disk (a copy QSettings has not seen in this process).
    const QString copy = m_dir.filePath(QStringLiteral("again.ini"));
    ASSERT_TRUE(QFile::copy(m_path, copy));
    VFPreference::setStorageFile(copy);
    for (const StoredKind &kind : kinds) {
        SCOPED_TRACE(kind.key);
        const VFPreference *preference = VFPreference::preferenceForKey(QString::fromLatin1(kind.key));
        EXPECT_TRUE(preference->hasNonDefaultValue());
        EXPECT_EQ(preference->objectValue(), kind.readBack);
    }
    // Typed reads of the text the file keeps answer what was written.
    EXPECT_EQ(VFPreference::preferenceForKey(QStringLiteral("Number"))->integerValue(), qint64(1) << 40);
    EXPECT_TRUE(VFPreference::preferenceForKey(QStringLiteral("Flag"))->boolValue());
    EXPECT_EQ(VFPreference::preferenceForKey(QStringLiteral("Fraction"))->doubleValue(), 0.25);
}

TEST_F(PreferenceFileTest, SettingTheValueTheFileHoldsWritesNothingAndTellsNobody)
{
    // Every start sets some keys again: a file that holds them already is left as it is. What
    // the file keeps as text (numbers, flags, a list of one name) is the same value read back.
    // A rewrite would drop the comment.
    const QByteArray file("; kept while nothing changes\n[General]\nThreshold=0.01\nCount=7\nFlag=true\n"
                          "Name=Grid\nRecent=/home/a/b.tavlo\nNames=one, two\n");
    {
        QFile out(m_path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    VFPreference::setStorageFile(m_dir.filePath(QStringLiteral("other.ini")));
    VFPreference::setStorageFile(m_path);
    struct Again
    {
        const char *key;
        QVariant value;
    };
    const std::vector<Again> same {
        {"Threshold", 0.01},
        {"Count", 7},
        {"Flag", true},
        {"Name", QStringLiteral("Grid")},
        {"Recent", QStringList {QStringLiteral("/home/a/b.tavlo")}},
        {"Names", QStringList {QStringLiteral("one"), QStringLiteral("two")}},
    };
    int heard = 0;
    std::vector<NotificationToken> tokens;
    for (const Again &again : same)
        tokens.push_back(VFPreference::addObserverForPreference(VFPreference::preferenceForKey(QString::fromLatin1(again.key)),
                                                                [&heard](VFPreference *) { ++heard; }));
    for (const Again &again : same)
        VFPreference::preferenceForKey(QString::fromLatin1(again.key))->setObjectValue(again.value);
    PreferenceFile::flush();
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(contentOf(m_path), file);

    // Another value is written and told, also a list that only begins with the name the file has.
    const std::vector<Again> changed {
        {"Threshold", 0.02},
        {"Count", 8},
        {"Flag", false},
        {"Recent", QStringList {QStringLiteral("/home/a/b.tavlo"), QStringLiteral("/home/c.tavlo")}},
    };
    for (const Again &again : changed)
        VFPreference::preferenceForKey(QString::fromLatin1(again.key))->setObjectValue(again.value);
    PreferenceFile::flush();
    EXPECT_EQ(heard, int(changed.size()));
    EXPECT_FALSE(contentOf(m_path).contains("kept while nothing changes"));
    EXPECT_EQ(onDisk(m_dir, m_path, QStringLiteral("Threshold")), QVariant(QStringLiteral("0.02")));
    EXPECT_EQ(onDisk(m_dir, m_path, QStringLiteral("Name")), QVariant(QStringLiteral("Grid")));
}

TEST_F(PreferenceFileTest, ManyQuickChangesWaitForOneWriteThatHoldsTheLastOfThem)
{
    VFPreference *counter = VFPreference::preferenceForKey(QStringLiteral("QuickCounter"));
    VFPreference *removed = VFPreference::preferenceForKey(QStringLiteral("QuickRemoved"));
    removed->setStringValue(QStringLiteral("stored"));
    counter->setIntegerValue(-1);
    PreferenceFile::flush();
    const QByteArray before = contentOf(m_path);
    ASSERT_TRUE(before.contains("QuickRemoved=stored"));

    QElapsedTimer changing;
    changing.start();
    for (int value = 0; value < 1000; ++value) {
        counter->setIntegerValue(value);
        // Reads answer every write at once, long before the file has it.
        ASSERT_EQ(counter->integerValue(), value);
    }
    removed->restoreDefaultValue();
    EXPECT_FALSE(removed->hasNonDefaultValue());
    // The changes wait for one write together; the file is not rewritten for each.
    if (changing.elapsed() < 300) {
        EXPECT_EQ(contentOf(m_path), before);
    }

    PreferenceFile::flush();
    EXPECT_EQ(onDisk(m_dir, m_path, QStringLiteral("QuickCounter")).toInt(), 999);
    EXPECT_FALSE(onDisk(m_dir, m_path, QStringLiteral("QuickRemoved")).isValid());
}

TEST_F(PreferenceFileTest, AChangeReachesTheFileByItselfShortlyAfter)
{
    VFPreference::preferenceForKey(QStringLiteral("WrittenByItself"))->setStringValue(QStringLiteral("soon"));
    QDeadlineTimer deadline(30000);
    while (!contentOf(m_path).contains("WrittenByItself=soon") && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_TRUE(contentOf(m_path).contains("WrittenByItself=soon"));
}

TEST_F(PreferenceFileTest, RemovingAKeyAndStoringAgainKeepsTheFileInStepWithTheReads)
{
    // Removing "Outer" takes "Outer/Inner" with it, as QSettings does; what is stored after the
    // removal stays.
    VFPreference *outer = VFPreference::preferenceForKey(QStringLiteral("Outer"));
    VFPreference *inner = VFPreference::preferenceForKey(QStringLiteral("Outer/Inner"));
    VFPreference *later = VFPreference::preferenceForKey(QStringLiteral("Outer/Later"));
    outer->setStringValue(QStringLiteral("outer"));
    inner->setStringValue(QStringLiteral("inner"));
    PreferenceFile::flush();
    inner->setStringValue(QStringLiteral("changed before the removal"));
    outer->restoreDefaultValue();
    later->setStringValue(QStringLiteral("after"));
    EXPECT_FALSE(inner->hasNonDefaultValue());
    PreferenceFile::flush();
    EXPECT_FALSE(onDisk(m_dir, m_path, QStringLiteral("Outer")).isValid());
    EXPECT_FALSE(onDisk(m_dir, m_path, QStringLiteral("Outer/Inner")).isValid());
    EXPECT_EQ(onDisk(m_dir, m_path, QStringLiteral("Outer/Later")).toString(), QStringLiteral("after"));

    // Keys another program wrote meanwhile are kept: only this process's changes are written.
    {
        QFile other(m_path);
        ASSERT_TRUE(other.open(QIODevice::Append));
        other.write("\n[Elsewhere]\nFromAnotherProgram=kept\n");
    }
    later->setStringValue(QStringLiteral("again"));
    PreferenceFile::flush();
    EXPECT_EQ(onDisk(m_dir, m_path, QStringLiteral("Elsewhere/FromAnotherProgram")).toString(), QStringLiteral("kept"));
    EXPECT_EQ(onDisk(m_dir, m_path, QStringLiteral("Outer/Later")).toString(), QStringLiteral("again"));
}

TEST_F(PreferenceFileTest, TheEndOfTheApplicationWritesWhatIsWaiting)
{
    int argc = 1;
    char name[] = "PreferenceFileTest";
    char *argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsEmpty(EndingChildVariable)) {
        // A change made just before the application ends, and a process that then ends without
        // running any destructor of its own: the application's end has written it.
        {
            QCoreApplication application(argc, argv);
            VFPreference::setStorageFile(qEnvironmentVariable(EndingChildVariable));
            VFPreference::preferenceForKey(QStringLiteral("WrittenAtTheEnd"))->setStringValue(QStringLiteral("last words"));
        }
        std::fflush(nullptr);
        std::_Exit(0);
    }
    QCoreApplication application(argc, argv);
    const QString path = m_dir.filePath(QStringLiteral("ending.ini"));
    QProcess child;
    startChild(child, EndingChildVariable, path, EndingTestName);
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_TRUE(contentOf(path).contains("WrittenAtTheEnd=last words")) << contentOf(path).toStdString();
}

// The child writes generation after generation of 40 long values until it is killed, flushing
// every other generation and leaving the rest to the writing thread.
constexpr int GenerationKeys = 40;
constexpr int PayloadLength = 2000;

QString generationKey(int key)
{
    return QStringLiteral("Generation%1").arg(key);
}

void writeGenerationsUntilKilled(const QString &path)
{
    VFPreference::setStorageFile(path);
    const QString payload(PayloadLength, QLatin1Char('x'));
    for (int generation = 1;; ++generation) {
        for (int key = 0; key < GenerationKeys; ++key)
            VFPreference::preferenceForKey(generationKey(key))->setStringValue(QStringLiteral("%1 %2").arg(generation).arg(payload));
        if (generation % 2 == 0) {
            PreferenceFile::flush();
            std::printf("flushed %d\n", generation);
            std::fflush(stdout);
        }
        QThread::msleep(generation % 3);
    }
}

/// The generation of the last "flushed N" line of `output`, or 0.
int lastFlushed(const QByteArray &output)
{
    int last = 0;
    for (const QByteArray &line : output.split('\n'))
        if (line.startsWith("flushed "))
            last = line.mid(8).toInt();
    return last;
}

TEST_F(PreferenceFileTest, AProcessKilledWhileWritingLeavesACompleteFile)
{
    if (!qEnvironmentVariableIsEmpty(ChildFileVariable)) {
        writeGenerationsUntilKilled(qEnvironmentVariable(ChildFileVariable));
        return;
    }
    int argc = 1;
    char name[] = "PreferenceFileTest";
    char *argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    const QString path = m_dir.filePath(QStringLiteral("killed.ini"));
    for (int run = 0; run < 6; ++run) {
        SCOPED_TRACE(run);
        QProcess child;
        startChild(child, ChildFileVariable, path, KilledTestName);
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray output;
        // A flush waits for the disk, which a busy machine can keep for seconds.
        QDeadlineTimer deadline(60000);
        while (lastFlushed(output) < 2 && !deadline.hasExpired() && child.state() == QProcess::Running) {
            child.waitForReadyRead(100);
            output += child.readAllStandardOutput();
        }
        // Killed at another moment of its writing each run.
        QThread::msleep(37 * run);
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        output += child.readAllStandardOutput();
        const int flushed = lastFlushed(output);
        ASSERT_GE(flushed, 2) << output.toStdString();

        // Whole: every key there with its whole value, none older than the last flush.
        const QString copy = m_dir.filePath(QStringLiteral("killed-%1.ini").arg(run));
        ASSERT_TRUE(QFile::copy(path, copy));
        QSettings left(copy, QSettings::IniFormat);
        ASSERT_EQ(left.status(), QSettings::NoError);
        for (int key = 0; key < GenerationKeys; ++key) {
            const QStringList parts = left.value(generationKey(key)).toString().split(QLatin1Char(' '));
            ASSERT_EQ(parts.size(), 2) << "key " << key;
            EXPECT_GE(parts.front().toInt(), flushed) << "key " << key;
            EXPECT_EQ(parts.back().size(), PayloadLength) << "key " << key;
        }
    }
}

} // namespace
