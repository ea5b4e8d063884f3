// Calls RunScript on the running instance at the bus address given, COUNT times, and prints
// the median and the 95th percentile of the round trips in milliseconds.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusInterface>
#include <QtDBus/QDBusReply>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: tavlo-script-bus-bench BUS-ADDRESS COUNT\n");
        return 2;
    }
    const QString service = QStringLiteral("com.vantaworks.vantatavlo");
    QDBusConnection connection = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), QStringLiteral("bench"));
    for (int i = 0; i < 400 && !connection.interface()->isServiceRegistered(service); ++i)
        QThread::msleep(50);
    QDBusInterface scripting(service, QStringLiteral("/com/vantaworks/vantatavlo/Scripting"),
                             QStringLiteral("com.vantaworks.vantatavlo.Scripting"), connection);
    // Wait until the document is open.
    for (int i = 0; i < 100; ++i) {
        const QDBusReply<QString> reply = scripting.call(QStringLiteral("RunScript"), QStringLiteral("app.documents.length"), QStringList());
        if (reply.isValid() && reply.value() == QLatin1String("1"))
            break;
        QThread::msleep(100);
    }
    const int count = std::max(1, atoi(argv[2]));
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QDBusReply<QString> reply = scripting.call(QStringLiteral("RunScript"),
                                                         QStringLiteral("document.canvases.length"), QStringList());
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!reply.isValid()) {
            std::fprintf(stderr, "RunScript failed: %s\n", qPrintable(reply.error().message()));
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("%.3f %.3f\n", times[times.size() / 2], times[std::min(times.size() - 1, times.size() * 95 / 100)]);
    return 0;
}
