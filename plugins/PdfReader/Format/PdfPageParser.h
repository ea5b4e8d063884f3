#pragma once
// Reads the drawing of PDF pages as painting operations: every fill, stroke, clip, text run
// and image of a page's content is reported to a delegate with the graphics state it was
// painted in. Paths come in user space with the current transformation matrix beside them;
// that matrix maps user space to the page's space (points from the media box's lower-left
// corner, y up). Shadings and tiling patterns are not reported (their paths paint nothing
// here), Type 3 glyphs are text, not drawings.

#include <QtCore/QByteArray>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QTransform>

#include <memory>
#include <optional>
#include <vector>

class Error;

struct PdfPathElement
{
    enum Kind { MoveTo = 0, LineTo = 1, CurveTo = 2, Close = 3 };
    Kind kind = MoveTo;
    /// The point (move and line), the two control points and the end (curve), or nothing (close).
    QPointF points[3];

    /// The element's last point: its point, or a curve's end.
    QPointF endPoint() const { return kind == CurveTo ? points[2] : points[0]; }
};

/// What the page parser knows when it reports a painting operation.
struct PdfGraphicsState
{
    /// The page's boxes in PDF units (y up, as the file gives them).
    QRectF mediaBox, cropBox;

    std::vector<PdfPathElement> path;
    /// User space to page space.
    QTransform transformationMatrix;
    /// Empty when the colour cannot be shown (a pattern, say).
    std::optional<QColor> fillColor, strokeColor;
    double fillAlpha = 1.0, strokeAlpha = 1.0;
    double lineWidth = 1.0;
    int lineJoin = 0, lineCap = 0;

    // Text (drawText only) -----------------------------------------------------------------
    QString currentText;
    /// The font's PostScript name without a subset prefix; empty without a font.
    QString fontName;
    double fontSize = 0.0;
    QTransform textMatrix;
    double leading = 0.0, characterSpace = 0.0, wordSpace = 0.0;
    /// Where the run starts, in user space.
    QPointF textStart;
};

class PdfPageParserDelegate
{
public:
    virtual ~PdfPageParserDelegate() = default;
    virtual void fillPath(const PdfGraphicsState &state) = 0;
    virtual void strokePath(const PdfGraphicsState &state) = 0;
    virtual void strokeAndFillPath(const PdfGraphicsState &state) = 0;
    virtual void clip(const PdfGraphicsState &state) = 0;
    virtual void drawText(const PdfGraphicsState &state) = 0;
    /// `image` covers the unit square of the state's matrix (its first row at y = 1).
    virtual void drawImage(const QImage &image, const PdfGraphicsState &state) = 0;
    /// Asked between operations: true stops the page's scan.
    virtual bool shouldStopScanning() { return false; }
};

/// An open PDF document.
class PdfDocument
{
public:
    /// The largest image decoded, in pixels; larger images are skipped.
    static constexpr qint64 MaximumImagePixels = 64 * 1024 * 1024;

    enum class OpenFailure { None, NotPDF, Damaged, Encrypted };

    /// Opens `data` (kept by the document). Null with `failure` set when it is no PDF or needs
    /// a password.
    static std::unique_ptr<PdfDocument> open(const QByteArray &data, OpenFailure *failure);
    ~PdfDocument();

    int pageCount() const;
    /// Page `number` (1-based) boxes, in PDF units.
    QRectF mediaBox(int number) const;
    QRectF cropBox(int number) const;
    /// Reports the drawing of page `number` to `delegate`.
    void scanPage(int number, PdfPageParserDelegate &delegate);

private:
    PdfDocument();
    struct Private;
    std::unique_ptr<Private> d;
};
