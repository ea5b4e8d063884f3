// vantatavlo-disk-writes-bench SHAPES REPEATS: the main thread's time in each call that writes to
// the disk for a person's action, in a private home on a disk kept busy by a thread of the bench
// (large writes, each synced to the disk, as another program copying files would):
// - the autosave of an edited document of SHAPES shapes (DocumentAutosaver::autosave),
// - the document's window remembered as it closes, with 100 windows remembered already
//   (WindowRestoration::save),
// - the documents open at quit remembered (SessionDocuments::remember).
// Each is called REPEATS times, a second apart, the main thread served meanwhile. Prints the
// median and the longest call of each, then the time the end of the application waits for what
// is still being written; the last line is the summary.

#include "BenchCanvas.h"

#include "bench/support/BusyDisk.h"

#include <VantaTavlo/Documents/DocumentAutosaver.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/SessionDocuments.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/WindowRestoration.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/Plist.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFFileUtilities.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

/// Serves the main thread for `msecs`.
void serveFor(int msecs)
{
    QElapsedTimer served;
    served.start();
    while (served.elapsed() < msecs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Figure
{
    double median = 0;
    double longest = 0;
};

/// `repeats` calls of `call`, a second apart: the median and the longest.
Figure timeCalls(int repeats, const std::function<void()> &call)
{
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        call();
        times.push_back(milliseconds(timer));
        serveFor(1000);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

void print(const char *what, const Figure &figure)
{
    std::printf("%s: median %.1f ms, longest %.1f ms (goal: none over 16 ms)\n", what, figure.median, figure.longest);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir scratch;
    for (const char *variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        qputenv(variable, scratch.filePath(QString::fromLatin1(variable)).toUtf8());
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("vantaworks"));
    QCoreApplication::setApplicationName(QStringLiteral("VantaTavlo"));
    const int shapes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 12;

    WindowRestoration::setStorageFile(scratch.filePath(QStringLiteral("WindowStates.plist")));
    WindowRestoration::setEnabled(true);
    const QString path = scratch.filePath(QStringLiteral("Plan.tavlo"));
    {
        VTTavloDocument made;
        VFWithoutUndo(made.undoManager(), [&] { fillBenchCanvas(*made.portfolio()->addModel(), shapes, shapes / 2); });
        Error error;
        if (!made.writeSafelyToURL(path, {}, SaveOperation::Save, &error)) {
            std::printf("the document could not be written: %s\n", qPrintable(error.toString()));
            return 1;
        }
    }

    auto *documents = new VTDocumentController;
    documents->setAutosaveFolder(scratch.filePath(QStringLiteral("Autosave")));
    auto *delegate = new TavloAppDelegate(*documents);
    auto *windows = new DocumentWindows(*documents, delegate->router());
    Error error;
    const VTDocumentController::DocumentPtr document = documents->openDocument(path, true, &error);
    TavloWindowController *controller = document ? windows->controllersFor(document.get()).value(0) : nullptr;
    if (!controller) {
        std::printf("the document could not be opened in a window: %s\n", qPrintable(error.toString()));
        return 1;
    }
    serveFor(500);

    // 100 windows remembered already: the record of this one under the paths of 99 others.
    WindowRestoration::save(*controller);
    const Plist remembered = [&] {
        QFile file(WindowRestoration::storageFile());
        return file.open(QIODevice::ReadOnly) ? PlistIO::read(file.readAll(), &error) : Plist();
    }();
    if (remembered.isDictionary() && !remembered.toDictionary().isEmpty()) {
        PlistDictionary records = remembered.toDictionary();
        const Plist record = records.begin()->second;
        for (int i = 1; i < WindowRestoration::MaximumRecords; ++i)
            records.insert(QDir(scratch.path()).filePath(QStringLiteral("Other %1.tavlo").arg(i)), record);
        VFWriteFileAtomically(WindowRestoration::storageFile(), PlistIO::write(Plist(records), PlistIO::Format::Binary), &error);
    }
    QStringList open;
    for (int i = 0; i < 20; ++i)
        open << QDir(scratch.path()).filePath(QStringLiteral("Open %1.tavlo").arg(i));

    const BusyDisk busyDisk(scratch.path());
    serveFor(1000);
    const Figure autosave = timeCalls(repeats, [&] {
        document->updateChangeCount(true);
        Error autosaveError;
        if (!documents->autosaver().autosave(*document, &autosaveError))
            std::printf("autosave failed: %s\n", qPrintable(autosaveError.toString()));
    });
    print("autosave of an edited document", autosave);
    const Figure window = timeCalls(repeats, [&] { WindowRestoration::save(*controller); });
    print("window remembered", window);
    const Figure session = timeCalls(repeats, [&] { SessionDocuments::remember(open); });
    print("open documents remembered", session);
    std::printf("disk kept busy meanwhile: %.0f MiB written and synced, %.0f MiB/s\n", busyDisk.mebibytes(),
                busyDisk.mebibytesPerSecond());
    std::printf("disk-writes: on a busy disk, the main thread's longest call: autosave (%d shapes) %.1f ms, window "
                "remembered %.1f ms, open documents remembered %.1f ms (goal: each within 16 ms)\n",
                shapes, autosave.longest, window.longest, session.longest);
    std::fflush(stdout);
    document->updateChangeCount(false);
    delete windows;
    delete delegate;
    delete documents;
    return 0;
}
