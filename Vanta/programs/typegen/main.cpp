// vanta-typegen: writes the desktop's description of the application's file types (a
// shared-mime-info package) and its .desktop entry from the type registry's table.
//
//   vanta-typegen --mime-info OUT.xml --desktop-template IN.desktop.in --desktop OUT.desktop
//
// The template's "@MIME_TYPES@" becomes the list of MIME types the application opens.

#include "TypeDescriptionWriter.h"

#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>

#include <cstdio>

namespace {

// Writes to a temporary file that replaces the target only on commit, so a failure leaves an
// existing file as it was.
bool writeFile(const QString &path, const QByteArray &contents)
{
    QSaveFile file(path);
    // The steps run in order and stop at the first failure; without a commit, QSaveFile discards
    // what was written. The commit is tested as well, since buffered data may fail to reach the
    // disk only then.
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit()) {
        std::fprintf(stderr, "vanta-typegen: cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes the desktop descriptions of the file types."));
    parser.addHelpOption();
    const QCommandLineOption mimeInfo(QStringLiteral("mime-info"), QStringLiteral("shared-mime-info XML to write"),
                                      QStringLiteral("file"));
    const QCommandLineOption desktopTemplate(QStringLiteral("desktop-template"),
                                             QStringLiteral(".desktop template to fill"), QStringLiteral("file"));
    const QCommandLineOption desktop(QStringLiteral("desktop"), QStringLiteral(".desktop file to write"),
                                     QStringLiteral("file"));
    parser.addOptions({mimeInfo, desktopTemplate, desktop});
    // Handles --help and unknown options by printing a message and ending the process, so the code
    // below does not run in those cases.
    parser.process(application);

    // A template alone produces no output, so it counts as nothing to write. This exits with 2, a
    // failed read or write with 1.
    if (!parser.isSet(mimeInfo) && !parser.isSet(desktop)) {
        std::fprintf(stderr, "vanta-typegen: nothing to write (see --help)\n");
        return 2;
    }
    const VFTypeRegistry &types = VFTypeRegistry::shared();
    // The XML is committed before the template is opened, so a template that cannot be read still
    // leaves the new XML in place, although the exit code is 1.
    if (parser.isSet(mimeInfo) && !writeFile(parser.value(mimeInfo), TypeDescriptionWriter::mimeInfo(types)))
        return 1;
    if (parser.isSet(desktop)) {
        QFile templateFile(parser.value(desktopTemplate));
        if (!parser.isSet(desktopTemplate) || !templateFile.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "vanta-typegen: cannot read the .desktop template %s\n",
                         qPrintable(parser.value(desktopTemplate)));
            return 1;
        }
        QByteArray contents = templateFile.readAll();
        // Replaces each occurrence; a template without the marker is written out unchanged. The
        // inserted list already ends in a semicolon.
        contents.replace("@MIME_TYPES@", TypeDescriptionWriter::desktopMimeTypes(types).toUtf8());
        if (!writeFile(parser.value(desktop), contents))
            return 1;
    }
    return 0;
}
