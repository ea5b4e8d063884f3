#pragma once
// What a drag over the canvas would do: copy, link or nothing, from the formats the drag
// carries, whether a graphic lies under the pointer, and the keys held. Answers the same for
// the same drag, so the pointer's look matches what the drop then does.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

class QMimeData;

namespace DropFormats {
// A graphic style dragged from a style well carries VTStyleMatrix::GraphicStyleType.
/// A colour (Qt's own colour drag format).
inline const QString Color = QStringLiteral("application/x-color");
} // namespace DropFormats

class VANTATAVLOAPP_EXPORT DropDecision
{
public:
    enum class Operation { None, Copy, Link };
    /// The branch a drop takes.
    enum class Payload { Nothing, Link, Graphics, Color, Style, Files, Image, Text };

    struct Context
    {
        bool readOnly = false;
        bool graphicUnderPoint = false;
        bool controlHeld = false;
        /// Editing reference objects, and whether the focus is exactly one unlocked group.
        bool editingReferenceObjects = false;
        bool focusIsOneUnlockedGroup = false;
    };

    static Operation operation(const QMimeData &data, const Context &context);
    static Payload payload(const QMimeData &data);

    /// The image formats a drop or paste accepts: those images can be read from, SVG drawings
    /// and PDF.
    static QStringList acceptedImageTypes();
    /// Whether a picture can be read from data of the MIME `type` (SVG drawings are not pictures).
    static bool isPictureType(const QString &type);
    /// The file extension a picture of the MIME `type` is kept under ("png" for image/png).
    static QString pictureExtension(const QString &type);
    /// The file extensions of pictures a drop accepts: those of the types images can be read
    /// from, without SVG (drawings, read apart).
    static const QStringList &acceptedImageExtensions();
    static bool isAcceptedImageFile(const QString &path);
    /// The local files among the drag's addresses, and the rest.
    static QList<QUrl> fileURLs(const QMimeData &data);
    static QList<QUrl> remoteURLs(const QMimeData &data);
    /// The title a browser gives the dragged address ("text/x-moz-url": the address, a line
    /// break, the title); empty without one.
    static QString linkTitle(const QMimeData &data);
};
