#pragma once
// The table of functions the qpdf module (libTavloPDFEditing.so) gives TavloUI's PDF editing:
// an editor of a PDF held in memory, with the few changes the writers of PDF make to what the
// painter drew. Both sides are built together, so C++ types cross it; the version guards
// against a stale module beside a newer library.

#include <QtCore/QByteArray>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstddef>
#include <memory>
#include <optional>

namespace PDFEditingModule {

inline constexpr int Version = 1;
inline constexpr const char *FileName = "libTavloPDFEditing.so";
inline constexpr const char *EntryName = "vt_pdf_editing_functions";

/// A destination on a page: the page's index and the point shown at the window's top left,
/// in page coordinates.
struct PagePoint
{
    std::size_t page = 0;
    QPointF point;
};

/// A PDF read into memory, changed in place and written out again. Pages are counted from 0
/// and must be below pageCount(). What the PDF library throws (a PDF it cannot read, an object
/// it cannot change) comes through as a std::exception whose what() says why.
class Editor
{
public:
    virtual ~Editor() = default;

    virtual std::size_t pageCount() const = 0;
    /// The page's media box, or an empty rectangle when it is not a rectangle.
    virtual QRectF mediaBox(std::size_t page) const = 0;
    virtual void setMediaBox(std::size_t page, const QRectF &box) = 0;
    /// A borderless link annotation over `rect` that opens `uri`.
    virtual void addURILink(std::size_t page, const QRectF &rect, const QByteArray &uri) = 0;
    /// A borderless link annotation over `rect` that goes to `destination`, or nowhere.
    virtual void addPageLink(std::size_t page, const QRectF &rect, const std::optional<PagePoint> &destination) = 0;
    /// A yellow note annotation over `rect` holding `text`.
    virtual void addNote(std::size_t page, const QRectF &rect, const QString &text) = 0;
    /// Entries of the document information dictionary, made when there is none: `key` with
    /// its leading slash ("/Author"). Text is written as Unicode, a plain string as it is.
    virtual void setInfoText(const char *key, const QString &text) = 0;
    virtual void setInfoString(const char *key, const QByteArray &string) = 0;
    virtual void removeInfo(const char *key) = 0;
    /// Drops the catalogue's metadata stream.
    virtual void removeMetadata() = 0;
    /// An outline of one item per title, item k going to the top left corner of page k;
    /// titles beyond the page count are dropped, and no title leaves the PDF as it is.
    virtual void addPageOutline(const QStringList &titles) = 0;
    /// The PDF with the changes made.
    virtual QByteArray write() = 0;
};

struct Functions
{
    int version;
    /// An editor of `pdf`, named `description` in what the PDF library says; `quiet` keeps its
    /// warnings about a damaged file to itself.
    std::unique_ptr<Editor> (*open)(const QByteArray &pdf, const char *description, bool quiet);
};

} // namespace PDFEditingModule
