#pragma once
// Turns what the clipboard or a drop holds into graphics of a canvas: the model's own
// graphics, files, SVG documents, pictures and text (whole, or one graphic per line for an
// outline). The graphics are added to the canvas with undo; the caller places and selects
// them. Outside content is checked first (OutsideContent): what fails a check is refused with
// a message and the canvas is left as it was.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Themes/GraphicRole.h>

#include <QtCore/QPointF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>

class AttributedString;
class ImageReference;
class QMimeData;
class VTModel;

namespace ClipboardFormats {
inline const QString SVG = QStringLiteral("image/svg+xml");
inline const QString Text = QStringLiteral("text/plain");
inline const QString Html = QStringLiteral("text/html");
inline const QString UriList = QStringLiteral("text/uri-list");
inline const QString RTF = QStringLiteral("text/rtf");
} // namespace ClipboardFormats

class VANTATAVLOAPP_EXPORT ClipboardReader
{
public:
    struct Options
    {
        /// One text graphic per line, without leading list markers.
        bool onePerLine = false;
        /// Rich text (RTF, HTML) keeps its own fonts and colours; otherwise only its
        /// characters are taken, in the canvas's text style.
        bool keepTextStyle = false;
        /// Text comes in as plain text, before any picture of the same content.
        bool plainText = false;
        /// Picture files are linked (the document refers to the file) instead of copied in.
        bool linkImages = false;
        /// Where the pictures of several files go: zero lays everything in a row, left to right;
        /// otherwise each picture lies this far right and down from the one before, starting at
        /// (0, 0), and SVG drawings keep their own coordinates.
        QPointF pictureStep;
        /// Graphics read back into the document they were copied from go onto the layers they
        /// came from (when those are visible and unlocked), not onto the active layer.
        bool keepLayers = false;
    };

    /// What the content was read as.
    enum class Source { Nothing, Graphics, Files, SVG, Picture, Text };

    /// What a read made. `graphics` are on the canvas already; empty with `refusal` set when
    /// the content was recognised but could not be used, empty without it when there was
    /// nothing to read.
    struct Result
    {
        GraphicList graphics;
        QString refusal;
        Source source = Source::Nothing;
        bool ok() const { return refusal.isEmpty() && !graphics.empty(); }
        /// Graphics, files and text close an open group that is out of sight instead of going
        /// into it; SVG drawings and pictures go into it wherever it is.
        bool closesOpenGroupOutOfSight() const
        {
            return source == Source::Graphics || source == Source::Files || source == Source::Text;
        }
    };

    explicit ClipboardReader(VTModel &model) : m_model(model) {}

    Result read(const QMimeData &data);
    Result read(const QMimeData &data, Options options);

    /// A graphic showing the picture, at (0, 0) in its natural size, added to the canvas; null
    /// with `refusal` set when the data is no acceptable picture.
    GraphicPtr imageGraphic(const QByteArray &data, const QString &extension, QString *refusal);
    /// The same for a picture file the document links to instead of holding its bytes.
    GraphicPtr linkedImageGraphic(const QByteArray &data, const QString &path, QString *refusal);
    /// Text graphics for `text`: one for all of it, or one per line (last line first), each a
    /// copy of the text tool's prototype typed in its text attributes, at (0, 0) and
    /// following the canvas's theme as text.
    GraphicList textGraphics(const QString &text, bool onePerLine);
    /// The same for styled text: each graphic keeps the attributes of its part.
    GraphicList textGraphics(const AttributedString &text, bool onePerLine);
    /// A plain text shape showing `text` with its corner at `point`, as wide as the text,
    /// following the canvas's theme as text; added to the canvas.
    GraphicPtr textGraphicAt(const QString &text, const QPointF &point);
    /// The rich text of `data` (RTF first, then HTML), or false when it holds none. RTF also
    /// gives the names of the named styles its text took, when `styleNames` asks for them.
    static bool richText(const QMimeData &data, AttributedString *text, QStringList *styleNames = nullptr);

    /// Whether `data` reads as the model's own graphics (before anything else it holds).
    static bool holdsGraphics(const QMimeData &data);

    /// `line` without its leading run of blanks and list markers ("-", "*", "•"); unchanged
    /// when the line is nothing but such characters or starts with none of them.
    static QString stripLeadingBullet(const QString &line);

private:
    Result readGraphics(const QMimeData &data, bool keepLayers);
    Result readFiles(const QMimeData &data);
    /// The graphics one file gives (a picture, or an SVG document's graphics), added to the
    /// canvas; empty, with `refusal` set when the file was refused, when it gives none.
    GraphicList readFile(const QString &path, QString *refusal);
    Result readSVG(const QByteArray &svg);
    Result readPicture(const QMimeData &data);
    void addToCanvas(const GraphicList &graphics);
    /// `graphic`, on the canvas, takes `role` (unless it has one of its own) and follows the
    /// canvas's theme, as graphics the tools make do.
    void followCanvasTheme(Graphic &graphic, GraphicRole role);
    /// The text tool's prototype for this canvas, or null.
    GraphicPtr textPrototype() const;

    /// The graphic showing `reference` at its natural size (else `size`), added to the canvas.
    GraphicPtr addImageGraphic(const std::shared_ptr<ImageReference> &reference, QSizeF size);

    VTModel &m_model;
    bool m_linkImages = false;
    QPointF m_pictureStep;
};
