/*
 * Turns a Visio file into one XML document, choosing the converter by extension alone. Zipped
 * packages go to VSDXConverter; anything else is opened as a compound file, whose main stream and
 * summary properties go to VSDConverter. A null result at one step ends the conversion.
 */
#include "TPVisioConverter.h"

#include "PropertySet.h"
#include "SSLRoot.h"
#include "VSDConverter.h"
#include "VSDXConverter.h"

#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

bool TPVisioConverter::isZippedPackage(const QString &path)
{
    static const QStringList extensions {QStringLiteral("vsdx"), QStringLiteral("vssx"), QStringLiteral("vstx"),
                                         QStringLiteral("vsdm"), QStringLiteral("vssm"), QStringLiteral("vstm")};
    // Only the part after the last dot counts, in lower case: "plan.v2.VSDX" is a package.
    return extensions.contains(QFileInfo(path).suffix().toLower());
}

XmlDocumentPtr TPVisioConverter::converVisioFile(const QString &path, Error *error, QStringList *warnings)
{
    if (!isZippedPackage(path))
        return LoadVsd(path, error, warnings);
    VSDXConverter converter;
    XmlDocumentPtr document = converter.convertFileAtPath(path, error);
    if (warnings)
        *warnings = converter.warnings();
    return document;
}

XmlDocumentPtr TPVisioConverter::LoadVsd(const QString &path, Error *error, QStringList *warnings)
{
    const std::unique_ptr<SSLRoot> root = SSLRoot::openCompoundFile(path, error);
    if (!root)
        return nullptr;
    const std::unique_ptr<SSLStream> stream = root->openStream(SSLRoot::rootStorage(), QStringLiteral("VisioDocument"), error);
    if (!stream)
        return nullptr;
    VSDConverter converter;
    XmlDocumentPtr document = converter.convert(stream->data(), extractSummaryProperties(*root), error);
    // Warnings are handed over even when the conversion gave no document, but an earlier return
    // leaves the caller's list unchanged.
    if (warnings)
        *warnings = converter.warnings();
    return document;
}

int TPVisioConverter::LoadVsdToOutputFile(const QString &path, const QString &outputPath, Error *error)
{
    Error failure;
    const XmlDocumentPtr document = LoadVsd(path, &failure);
    if (!document) {
        setError(error, failure);
        // A failure without a code becomes 1, because 0 means success.
        return failure.code() ? failure.code() : 1;
    }
    QSaveFile file(outputPath);
    const QByteArray bytes = vdxToBytes(document.get());
    // The order matters: commit runs only after all bytes are written, so a failed write does not
    // replace an existing output file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        setCompoundFileError(error, SSLResult::InputOutput, file.errorString());
        return int(SSLResult::InputOutput);
    }
    return 0;
}
