#pragma once
// Where a graphic came from: the file that holds it and its identifier there. Graphics taken
// from a stencil carry one, so the stencil can be shown with that graphic selected.

#include <TavloShapes/TavloShapesExport.h>

#include <Vanta/Plist.h>

#include <QtCore/QString>

#include <memory>
#include <optional>

class TAVLOSHAPES_EXPORT GraphicReferenceBookmark
{
public:
    /// A bookmark of graphic `graphicID` in the file at `url` (a local path or a file URL), or of
    /// a graphic of no known file. Fails (none) for a URL that names no local file.
    static std::shared_ptr<const GraphicReferenceBookmark> create(const std::optional<QString> &url, qint64 graphicID);

    /// The file's path while the file exists; none when the bookmark names no file or its file
    /// has gone.
    std::optional<QString> url() const;
    /// The file's path as recorded, whether or not it still exists.
    const QString &recordedPath() const { return m_path; }
    qint64 graphicID() const { return m_graphicID; }

    bool operator==(const GraphicReferenceBookmark &other) const = default;

    /// {"URL": file URL (left out without a file), "GraphicID": integer}.
    PlistDictionary propertyListRepresentation() const;
    /// Reads that form; none when it is not one.
    static std::shared_ptr<const GraphicReferenceBookmark> fromPropertyList(const PlistDictionary &plist);

private:
    GraphicReferenceBookmark(QString path, qint64 graphicID) : m_path(std::move(path)), m_graphicID(graphicID) {}

    QString m_path;
    qint64 m_graphicID = 0;
};
