#pragma once
// A reference to a file from a document: the absolute path, and the path relative to the
// document's folder, so the reference survives moving the document together with the file.

#include <TavloShapes/TavloShapesExport.h>

#include <Vanta/Plist.h>

#include <QtCore/QString>
#include <QtCore/QUrl>

class Error;

class TAVLOSHAPES_EXPORT VTFileReference
{
public:
    VTFileReference() = default;
    /// A reference to a local file; an empty reference with `error` set for other URLs.
    /// With `documentURL` the relative path is recorded too.
    static VTFileReference withURL(const QUrl &url, Error *error, const QUrl &documentURL = {});
    static VTFileReference withRelativePath(const QString &relativePath);

    bool isNull() const { return m_absolutePath.isEmpty() && m_relativePath.isEmpty(); }
    QString absolutePath() const { return m_absolutePath; }
    QString relativePath() const { return m_relativePath; }
    /// The file: relative to the document's folder when that file exists (or there is no
    /// absolute path), else the absolute path. Empty for a null reference.
    QUrl fileURL(const QUrl &documentURL = {}) const;

    PlistDictionary propertyListRepresentation() const;
    static VTFileReference fromPropertyList(const PlistDictionary &plist);

    bool operator==(const VTFileReference &) const = default;

private:
    QString m_absolutePath;
    QString m_relativePath;
};
