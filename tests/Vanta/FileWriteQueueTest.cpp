// The queue that writes files off the asking thread: the order of its writes, a waiting write
// replaced by a newer one of the same key, failures, and the end of the application waiting for
// what is still to be written.

#include <Vanta/Error.h>
#include <Vanta/VFFileUtilities.h>
#include <Vanta/VFFileWriteQueue.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QSemaphore>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

const char *const EndingChildVariable = "VT_FILE_WRITE_QUEUE_ENDING_CHILD";
const char *const EndingTestName = "FileWriteQueueTest.TheEndOfTheApplicationWritesWhatIsWaiting";

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Writes that note their names in the order they run.
struct Journal
{
    std::mutex mutex;
    QStringList ran;

    VFFileWriteQueue::Write note(const QString &name)
    {
        return [this, name](Error *) {
            std::lock_guard lock(mutex);
            ran << name;
            return true;
        };
    }
};

TEST(FileWriteQueueTest, WritesRunInOrderAndAWaitingOneGivesWayToTheNewerOfItsKey)
{
    VFFileWriteQueue queue(QStringLiteral("test.filewrites"));
    Journal journal;
    // The first write holds the queue until the others are asked for.
    QSemaphore started;
    QSemaphore release;
    queue.enqueue(QStringLiteral("held"), [&](Error *) {
        started.release();
        release.acquire();
        return journal.note(QStringLiteral("held"))(nullptr);
    });
    started.acquire();
    // What the write given way holds (a document's whole content, say) is let go on another
    // thread than the asking one.
    QSemaphore letGo;
    QThread *letGoOn = nullptr;
    {
        const std::shared_ptr<int> content(new int(0), [&](int *value) {
            letGoOn = QThread::currentThread();
            delete value;
            letGo.release();
        });
        queue.enqueue(QStringLiteral("a"), [write = journal.note(QStringLiteral("a, first content")), content](Error *error) {
            return write(error);
        });
    }
    queue.enqueue(QStringLiteral("b"), journal.note(QStringLiteral("b")));
    queue.enqueue(QStringLiteral("a"), journal.note(QStringLiteral("a, newer content")));
    EXPECT_TRUE(letGo.tryAcquire(1, 10000));
    EXPECT_NE(letGoOn, QThread::currentThread());
    // Asked for while the first write of its key runs: it follows that one.
    queue.enqueue(QStringLiteral("held"), journal.note(QStringLiteral("held again")));
    release.release();
    queue.flush();
    EXPECT_EQ(journal.ran, (QStringList {QStringLiteral("held"), QStringLiteral("a, newer content"), QStringLiteral("b"),
                                         QStringLiteral("held again")}));
}

TEST(FileWriteQueueTest, AFailureIsHeardOnceAndLeavesTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("record"));
    ASSERT_TRUE(VFWriteFileAtomically(path, QByteArray("old"), nullptr));
    VFFileWriteQueue queue(QStringLiteral("test.filewrites"));
    QStringList heard;
    const QString missingFolder = dir.filePath(QStringLiteral("missing/record"));
    queue.enqueue(
        path,
        [&](Error *error) {
            // Written where it cannot be: into a folder that does not exist.
            return VFWriteFileAtomically(missingFolder, QByteArray("new"), error);
        },
        [&](const Error &error) { heard << error.localizedDescription(); });
    queue.flush();
    ASSERT_EQ(heard.size(), 1);
    EXPECT_FALSE(heard.front().isEmpty());
    EXPECT_EQ(contentOf(path), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(missingFolder));
}

TEST(FileWriteQueueTest, TheCallerDoesNotWaitForTheWriteAndFlushDoes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("slow"));
    VFFileWriteQueue queue(QStringLiteral("test.filewrites"));
    QSemaphore release;
    queue.enqueue(path, [&](Error *error) {
        release.acquire();
        return VFWriteFileAtomically(path, QByteArray("written"), error);
    });
    // Returned while the write still waits.
    EXPECT_FALSE(QFile::exists(path));
    release.release();
    queue.flush();
    EXPECT_EQ(contentOf(path), QByteArray("written"));
}

TEST(FileWriteQueueTest, TheEndOfTheApplicationWritesWhatIsWaiting)
{
    int argc = 1;
    char name[] = "FileWriteQueueTest";
    char *argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsEmpty(EndingChildVariable)) {
        // A slow write asked for just before the application ends, and a process that then ends
        // without running any destructor of its own: the application's end has written it.
        {
            QCoreApplication application(argc, argv);
            const QString path = qEnvironmentVariable(EndingChildVariable);
            VFFileWriteQueue::shared().enqueue(path, [path](Error *error) {
                QThread::msleep(300);
                return VFWriteFileAtomically(path, QByteArray("last words"), error);
            });
        }
        std::fflush(nullptr);
        std::_Exit(0);
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ending"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(EndingChildVariable), path);
    QCoreApplication application(argc, argv);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=%1").arg(QLatin1String(EndingTestName))});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_EQ(contentOf(path), QByteArray("last words"));
}

} // namespace
