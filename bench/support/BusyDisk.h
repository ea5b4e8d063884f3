#pragma once
// Keeps the disk of a folder busy while it lives, as another program copying large files would:
// a thread of its own writes a file there 2 MiB at a time and syncs it to the disk after each
// write, resting 20 ms between writes (at most 100 MiB a second), starting the file again at
// 256 MiB. A write that must wait for the disk (an fsync made
// by the program measured) then waits behind these.

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

class BusyDisk
{
public:
    explicit BusyDisk(const QString &folder)
        : m_path(QDir(folder).filePath(QStringLiteral("busy-disk.bin"))), m_thread([this] { run(); })
    {
        m_running.start();
    }
    ~BusyDisk()
    {
        m_stop = true;
        m_thread.join();
        QFile::remove(m_path);
    }
    BusyDisk(const BusyDisk &) = delete;
    BusyDisk &operator=(const BusyDisk &) = delete;

    /// What was written and synced so far, in MiB, and a second of it on average.
    double mebibytes() const { return double(m_written.load()) / (1024.0 * 1024.0); }
    double mebibytesPerSecond() const { return mebibytes() * 1000.0 / double(std::max<qint64>(1, m_running.elapsed())); }

private:
    void run()
    {
        const QByteArray chunk(2 * 1024 * 1024, 'x');
        const QByteArray path = QFile::encodeName(m_path);
        int file = -1;
        qint64 offset = 0;
        while (!m_stop) {
            if (file < 0 || offset >= 256ll * 1024 * 1024) {
                if (file >= 0)
                    ::close(file);
                file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                offset = 0;
                if (file < 0)
                    return;
            }
            const ssize_t written = ::pwrite(file, chunk.constData(), size_t(chunk.size()), offset);
            if (written <= 0)
                break;
            ::fsync(file);
            offset += written;
            m_written += written;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (file >= 0)
            ::close(file);
    }

    const QString m_path;
    std::atomic<bool> m_stop {false};
    std::atomic<qint64> m_written {0};
    QElapsedTimer m_running;
    std::thread m_thread;
};
