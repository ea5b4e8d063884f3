#pragma once
// A native document opened read-only for previews and thumbnails: the pictures saved with
// it, and the model only when a caller asks for it. Flat files keep the pictures under
// "QuickLookThumbnail" and "QuickLookPreview", written ahead of everything else, so they are
// read without decompressing or parsing the rest of the file; packages keep them as
// "QuickLook/Thumbnail.png" and "QuickLook/Preview.pdf". A document that stores no
// thumbnail is read whole when opened, so a file that is not a document fails at once.
// One that stores one is read whole (and can fail) only when document() is first asked.

#include <TavloShapes/TavloShapesExport.h>

#include <Vanta/Plist.h>
#include <Vanta/VFCompression.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>
#include <optional>

class Error;
class GraphDocument;

class TAVLOSHAPES_EXPORT VTQLDocument
{
public:
    /// The largest stored picture read from a package.
    static constexpr qint64 maximumStoredPictureBytes = qint64(64) << 20;

    /// The document at `path` (flat or package), or null with `error` set when it is not a
    /// readable document.
    static std::unique_ptr<VTQLDocument> initWithURL(const QString &path, Error *error);
    /// The stored thumbnail of the document at `path` where it can be had without reading
    /// the document (leading a flat XML file, or in a package's folder), else empty.
    static QByteArray storedThumbnailAtURL(const QString &path);
    ~VTQLDocument();
    VTQLDocument(const VTQLDocument &) = delete;
    VTQLDocument &operator=(const VTQLDocument &) = delete;

    QString path() const { return m_path; }
    /// The PNG of the first canvas saved with the document, or empty.
    QByteArray thumbnailPNG() const { return m_thumbnailPNG; }
    /// The PDF of all canvases saved with the document, or empty.
    QByteArray previewPDF() const { return m_previewPDF; }

    /// The whole document (read once; later calls give the same one), or null with `error`
    /// set when the file cannot be read as one.
    GraphDocument *document(Error *error);

private:
    VTQLDocument() = default;

    QString m_path;
    bool m_package = false;
    /// A flat file's property list while it is read but not yet built into the model.
    std::optional<PlistDictionary> m_plist;
    VFCompression m_compression = VFCompression::None;
    QByteArray m_thumbnailPNG;
    QByteArray m_previewPDF;
    std::unique_ptr<GraphDocument> m_document;
};

namespace VTQLDocumentReading {

/// The pictures that lead the top-level dictionary of a flat file's content `bytes`
/// (compressed or not), read only as far as they go. False when the content is not an XML
/// property list that can be scanned so (binary, text, damaged): callers then read it whole.
TAVLOSHAPES_EXPORT bool readLeadingPictures(const QByteArray &bytes, QByteArray *thumbnailPNG, QByteArray *previewPDF);

} // namespace VTQLDocumentReading
