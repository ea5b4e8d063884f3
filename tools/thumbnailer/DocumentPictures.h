#pragma once
// Pictures of a native document for the desktop, made without the application's windows:
// a thumbnail of its first canvas and a PDF with one page per canvas. Both read the
// document read-only (flat or package) and never write beside it.
//
// The thumbnail is the document's stored thumbnail when it has one at least as large as
// asked (so it only ever shrinks), else the first canvas rendered at the size asked. It is
// never larger than the size in either dimension and keeps the canvas's aspect.

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <optional>

class Error;

namespace DocumentPictures {

inline constexpr const char *ErrorDomain = "com.vantaworks.vantatavlo.thumbnailer";
enum Code {
    SizeOutOfRange = 1,
    NotADocument = 2,
    NoCanvas = 3,
    RenderingFailed = 4,
    WriteFailed = 5,
};

/// The largest thumbnail edge asked for (desktops ask 128 to 1024).
inline constexpr int maximumThumbnailSize = 4096;
/// The largest stored thumbnail decoded, per edge.
inline constexpr int maximumStoredImageEdge = 4096;

/// The first canvas of the document at `path` fitted into `size` × `size` pixels, or none
/// with `error` set (a size outside 1 to maximumThumbnailSize, a file that is not a
/// readable document, a document without canvases).
std::optional<QImage> thumbnailOfDocument(const QString &path, int size, Error *error);
/// The same thumbnail as a PNG: the stored one's own bytes when it has the size asked.
std::optional<QByteArray> thumbnailPNGOfDocument(const QString &path, int size, Error *error);
/// The PNG of the stored thumbnail when it is found without reading the document and
/// serves for `size`; none otherwise (then thumbnailPNGOfDocument() tells why, or draws).
/// Needs no application object.
std::optional<QByteArray> storedThumbnailPNGOfDocument(const QString &path, int size);

/// A PDF with one page per canvas, in canvas order, each page the canvas's size in points;
/// none with `error` set when the document cannot be read or has no canvas to show.
std::optional<QByteArray> previewPDFOfDocument(const QString &path, Error *error);

} // namespace DocumentPictures
