#pragma once
// What the renderer and the windows do with PDF pages through poppler: the first page as a
// picture, and a one-page PDF as Encapsulated PostScript. Poppler and the libraries it brings
// (dozens, most of them never needed) are loaded the first time one of these is called, from
// a module installed beside this library, not at every start of every program.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QByteArray>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <functional>
#include <optional>

namespace PDFPages {

/// The source of a document: the file at `path`, or else `data`.
struct Source
{
    QString path;
    QByteArray data;
};

/// The first page of `source` drawn at `pixelsPerPoint(size of the page in points)` (72 dots
/// an inch for 1), anti-aliased; none for a document that cannot be read, is locked or has no
/// page, or when `pixelsPerPoint` answers no positive number.
TAVLOUI_EXPORT QImage firstPage(const Source &source, const std::function<double(const QSizeF &points)> &pixelsPerPoint);

/// The pixels a point that fit a page of `points` within `side` pixels a side, and no more than
/// `largest`; 0 for a page without a finite, positive width and height.
TAVLOUI_EXPORT double scaleToFit(const QSizeF &points, double side, double largest);

/// The first page of a one-page PDF as EPS, at its own size; none, and why in `reason`, when
/// the PDF cannot be read or converted.
TAVLOUI_EXPORT std::optional<QByteArray> postScript(const QByteArray &pdf, QString *reason);

} // namespace PDFPages
