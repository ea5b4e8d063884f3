#pragma once
// Native documents written by the tests: flat (XML, gzip, bzip2) and package forms, read
// back, and runs of the companion tools' binaries.

#include <Vanta/Plist.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <ostream>

/// Lets GoogleTest print property lists when a comparison fails.
void PrintTo(const Plist &value, std::ostream *out);
void PrintTo(const PlistDictionary &value, std::ostream *out);

/// How a test document is stored.
enum class DocumentForm { FlatXML, FlatGzip, FlatBzip2, Package, PackageGzip };

const char *documentFormName(DocumentForm form);

/// An RTF string holding `text` (plain ASCII, no control characters).
QString rtf(const QString &text);

/// Writes `document` at `path` in `form`; a package also gets "QuickLook/Preview.pdf".
/// Fails the current test on error.
void writeDocument(const QString &path, const PlistDictionary &document, DocumentForm form);

/// The whole content of a file, or an empty array when it cannot be read.
QByteArray fileBytes(const QString &path);
void writeBytes(const QString &path, const QByteArray &bytes);

/// The names in a folder, hidden ones included, sorted.
QStringList folderEntries(const QString &path);

/// What a run of a program gave.
struct ProgramRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

/// The path of a tool built beside the tests.
QString toolPath(const QString &name);

/// Runs a tool with `arguments`; standard output goes to `outputFile` instead of being
/// captured when one is given.
ProgramRun runTool(const QString &name, const QStringList &arguments, const QString &outputFile = {});

/// Parses an XML property list written by a tool; the null value on failure.
Plist parsePlist(const QByteArray &bytes);
