/*
 * Turns property lists into documents on disk and runs the built tools on them, capturing what
 * they print. writeDocument serialises to XML, compresses if the form asks for it, and then stores
 * the bytes as one file or inside a package folder. runTool starts a binary from the build tree,
 * and parsePlist reads its output back for comparison. Problems while writing or running are
 * reported as failures of the current test, so callers get no error value to check.
 */
#include "DocumentFixtures.h"

#include <DocumentWalker/TavloDocumentReader.h>

#include <Vanta/Error.h>
#include <Vanta/VFCompression.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

void PrintTo(const Plist &value, std::ostream *out)
{
    *out << PlistIO::write(value, PlistIO::Format::ASCII).toStdString();
}

void PrintTo(const PlistDictionary &value, std::ostream *out)
{
    PrintTo(Plist(value), out);
}

const char *documentFormName(DocumentForm form)
{
    switch (form) {
    case DocumentForm::FlatXML: return "flat XML";
    case DocumentForm::FlatGzip: return "flat gzip";
    case DocumentForm::FlatBzip2: return "flat bzip2";
    case DocumentForm::Package: return "package";
    case DocumentForm::PackageGzip: return "package gzip";
    }
    return "?";
}

// The text is inserted without escaping, so RTF control words in it take effect and its braces
// must balance. The space after the last control word ends that word and is not part of the text.
QString rtf(const QString &text)
{
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\n{\\fonttbl\\f0\\fswiss Helvetica;}\n"
                          "{\\colortbl;\\red255\\green255\\blue255;}\n\\pard\\f0\\fs24 \\cf0 ")
        + text + QStringLiteral("}");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeDocument(const QString &path, const PlistDictionary &document, DocumentForm form)
{
    const QByteArray xml = PlistIO::write(Plist(document), PlistIO::Format::XML);
    Error error;
    // The plain XML is the default for FlatXML and Package. A failed compression leaves this
    // empty, which the assertion below catches before the value is used.
    std::optional<QByteArray> bytes = xml;
    if (form == DocumentForm::FlatGzip || form == DocumentForm::PackageGzip)
        bytes = VFDataCreateCompressedGzipData(xml, &error);
    else if (form == DocumentForm::FlatBzip2)
        bytes = VFDataCreateCompressedBzip2Data(xml, &error);
    ASSERT_TRUE(bytes) << error.toString().toStdString();
    if (form == DocumentForm::Package || form == DocumentForm::PackageGzip) {
        // Creating the inner folder also creates the package folder above it, so both writes below
        // find their place.
        ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/QuickLook")));
        writeBytes(path + QStringLiteral("/QuickLook/Preview.pdf"), "%PDF-1.4 preview");
        writeBytes(path + QStringLiteral("/") + QLatin1String(TavloPackagePlistName), *bytes);
    } else {
        writeBytes(path, *bytes);
    }
}

QStringList folderEntries(const QString &path)
{
    QStringList entries = QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // The case-sensitive order puts capitals first, so QuickLook comes before a name in lower
    // case, and expected lists must follow that.
    entries.sort(Qt::CaseSensitive);
    return entries;
}

QString toolPath(const QString &name)
{
    return QStringLiteral(VT_BINARY_DIR "/bin/") + name;
}

ProgramRun runTool(const QString &name, const QStringList &arguments, const QString &outputFile)
{
    ProgramRun run;
    QProcess process;
    // The redirection has to be set before the start. The captured output then stays empty,
    // because it went to the file.
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(toolPath(name), arguments);
    // After a minute, a failed start or a crash, the result keeps its exit code of -1.
    if (!process.waitForStarted() || !process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "could not run " << name.toStdString();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

Plist parsePlist(const QByteArray &bytes)
{
    Error error;
    // Starting from a format other than XML means that the value is accepted only if the reader
    // reports XML. Output in another property list format therefore gives null, even if it parses.
    PlistIO::Format format = PlistIO::Format::ASCII;
    Plist value = PlistIO::read(bytes, &error, &format);
    if (format != PlistIO::Format::XML)
        return Plist::null();
    return value;
}
