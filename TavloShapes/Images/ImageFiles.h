#pragma once
// Images a person picks from a file for the document: embedded (the file's bytes kept in the
// document) or linked (only the file's place kept, relative to the document's folder once the
// document is saved). The whole picture is decoded once within the image limits before the
// document takes it, so a file that is no picture, a cut-off one or one too large is refused
// and the document is left as it was.

#include <TavloShapes/Images/ImageReference.h>
#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QString>

class Error;
class VTPortfolio;

namespace ImageFiles {

/// The portfolio's image of the file at `path`, linked with `link`, else embedded; null with
/// `error` set when the file cannot be read or is no usable picture.
TAVLOSHAPES_EXPORT ImageReferencePtr addImageFile(VTPortfolio &portfolio, const QString &path, bool link,
                                                  Error *error = nullptr);

/// A link to the file at `path` as the portfolio keeps it: its place relative to the folder of
/// the portfolio's saved document (absolute while the document is unsaved), with the absolute
/// path beside it. Not yet added to the portfolio.
TAVLOSHAPES_EXPORT ImageReferencePtr linkTo(const VTPortfolio &portfolio, const QString &path);

} // namespace ImageFiles
