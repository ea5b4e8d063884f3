/*
 * Keeps a document's link to a file as an absolute path, a path relative to the document's folder,
 * or both, and finds the file again from them. References come from a URL, a relative path or a
 * property list; fileURL then prefers the relative path if it leads to an existing file.
 */
#include "VTFileReference.h"

#include <TavloShapes/ModelErrors.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/Error.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace {
// Counted in UTF-16 units. withURL refuses a longer path with an error; the readers without an
// error argument cut it.
constexpr qsizetype MaxPathLength = 4096;
}

VTFileReference VTFileReference::withURL(const QUrl &url, Error *error, const QUrl &documentURL)
{
    if (!url.isLocalFile() || url.toLocalFile().size() > MaxPathLength) {
        setError(error, Error(QString::fromLatin1(TavloShapesErrors::Domain), TavloShapesErrors::FileReferenceInvalid,
                              UndoStrings::tr("The action cannot refer to this location."),
                              UndoStrings::tr("Only files on this computer can be opened by an action.")));
        return {};
    }
    VTFileReference reference;
    reference.m_absolutePath = QDir::cleanPath(url.toLocalFile());
    // An unsaved document has no folder to measure from, so only the absolute path is kept. For
    // "/d/plan" and "/d/img/a.png" the relative path is "img/a.png".
    if (documentURL.isLocalFile())
        reference.m_relativePath =
            QFileInfo(documentURL.toLocalFile()).absoluteDir().relativeFilePath(reference.m_absolutePath);
    return reference;
}

VTFileReference VTFileReference::withRelativePath(const QString &relativePath)
{
    VTFileReference reference;
    reference.m_relativePath = relativePath.left(MaxPathLength);
    return reference;
}

QUrl VTFileReference::fileURL(const QUrl &documentURL) const
{
    if (!m_relativePath.isEmpty() && documentURL.isLocalFile()) {
        const QString resolved =
            QDir::cleanPath(QFileInfo(documentURL.toLocalFile()).absoluteDir().filePath(m_relativePath));
        // A missing file falls through to the absolute path if there is one. Otherwise the
        // resolved path is returned even though nothing is there, so callers can name the file
        // they miss.
        if (m_absolutePath.isEmpty() || QFileInfo::exists(resolved))
            return QUrl::fromLocalFile(resolved);
    }
    if (!m_absolutePath.isEmpty())
        return QUrl::fromLocalFile(m_absolutePath);
    return {};
}

PlistDictionary VTFileReference::propertyListRepresentation() const
{
    PlistDictionary plist;
    if (!m_absolutePath.isEmpty())
        plist.insert(QStringLiteral("Path"), m_absolutePath);
    if (!m_relativePath.isEmpty())
        plist.insert(QStringLiteral("RelativePath"), m_relativePath);
    return plist;
}

VTFileReference VTFileReference::fromPropertyList(const PlistDictionary &plist)
{
    VTFileReference reference;
    reference.m_absolutePath = plist.stringValue(u"Path").left(MaxPathLength);
    reference.m_relativePath = plist.stringValue(u"RelativePath").left(MaxPathLength);
    return reference;
}
