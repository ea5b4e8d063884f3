/*
 * Turns command-line arguments into one picture file and an exit status. Both commands check their
 * arguments first, get the bytes from DocumentPictures and hand them to writeFileAtomically(), so
 * a document that cannot be drawn leaves the output path untouched. A failure in either step goes
 * through failure(), which prints the shared Error. The thumbnailer starts Qt's GUI only when no
 * stored thumbnail serves; the previewer starts it right after its argument check.
 */
#include "PictureCommands.h"

#include "DocumentPictures.h"

#include <Vanta/Error.h>

#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtGui/QGuiApplication>

#include <cstring>
#include <optional>

namespace PictureCommands {

namespace {

const char *programName(char **argv)
{
    const char *slash = std::strrchr(argv[0], '/');
    return slash ? slash + 1 : argv[0];
}

QString argument(char **argv, int index)
{
    return QString::fromLocal8Bit(argv[index]);
}

int failure(FILE *err, const char *program, const Error &error)
{
    // The reason is added only when it differs from the description, and newlines become spaces so
    // that the message stays one line.
    QString line = error.localizedDescription();
    if (!error.localizedFailureReason().isEmpty() && error.localizedFailureReason() != line)
        line += QStringLiteral(" (") + error.localizedFailureReason() + QLatin1Char(')');
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(err, "%s: %s\n", program, line.toLocal8Bit().constData());
    return 1;
}

// Hosts log a thumbnailer's standard error; it carries our one line of failure and Qt's own
// critical messages, not the warnings of an environment without a session (no runtime folder).
void keepSeriousMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// Called while QGuiApplication's arguments are evaluated, because its constructor reads the
// platform variable. The same argc passes through by reference: Qt keeps that reference, so it
// must outlive the application.
int &afterChoosingPlatform(int &argc)
{
    useOffscreenPlatformUnlessChosen();
    qInstallMessageHandler(keepSeriousMessages);
    return argc;
}

/// The application object the rendering needs, headless unless the caller chose a platform.
struct HeadlessApplication
{
    HeadlessApplication(int &argc, char **argv)
        : application(afterChoosingPlatform(argc), argv)
    {
    }
    QGuiApplication application;
};

} // namespace

void useOffscreenPlatformUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool writeFileAtomically(const QString &path, const QByteArray &data, Error *error)
{
    QSaveFile file(path);
    // The steps stop at the first failure, and a short write counts as one, so commit() renames
    // only complete data.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        file.cancelWriting();
        return setError(error, Error(QString::fromLatin1(DocumentPictures::ErrorDomain), DocumentPictures::WriteFailed,
                                     QStringLiteral("The file \"%1\" could not be written.").arg(QFileInfo(path).fileName()),
                                     file.errorString()));
    }
    return true;
}

int thumbnailerMain(int argc, char **argv, FILE *err)
{
    const char *program = programName(argv);
    bool sizeRead = false;
    // With a wrong count or flag toInt() is not called and sizeRead stays false, giving the usage
    // line, as "abc" does. "-s 0" parses, so its range is left to DocumentPictures and ends in
    // status 1.
    const int size = argc == 5 && std::strcmp(argv[1], "-s") == 0 ? argument(argv, 2).toInt(&sizeRead) : 0;
    if (!sizeRead) {
        std::fprintf(err, "usage: %s -s SIZE INPUT OUTPUT\n", program);
        return 2;
    }
    Error error;
    // A stored thumbnail is passed on without starting the GUI (fonts, platform): only
    // drawing needs it.
    std::optional<QByteArray> png = DocumentPictures::storedThumbnailPNGOfDocument(argument(argv, 3), size);
    // Declared outside the block so that the application, once made, lives until the function
    // returns.
    std::optional<HeadlessApplication> app;
    if (!png) {
        app.emplace(argc, argv);
        png = DocumentPictures::thumbnailPNGOfDocument(argument(argv, 3), size, &error);
    }
    if (!png)
        return failure(err, program, error);
    if (!writeFileAtomically(argument(argv, 4), *png, &error))
        return failure(err, program, error);
    return 0;
}

int previewerMain(int argc, char **argv, FILE *err)
{
    const char *program = programName(argv);
    if (argc != 3) {
        std::fprintf(err, "usage: %s INPUT OUTPUT.pdf\n", program);
        return 2;
    }
    HeadlessApplication app(argc, argv);
    Error error;
    const std::optional<QByteArray> pdf = DocumentPictures::previewPDFOfDocument(argument(argv, 1), &error);
    // Testing pdf first keeps an empty optional from being dereferenced.
    if (!pdf || !writeFileAtomically(argument(argv, 2), *pdf, &error))
        return failure(err, program, error);
    return 0;
}

} // namespace PictureCommands
