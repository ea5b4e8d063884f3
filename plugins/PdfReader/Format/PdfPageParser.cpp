/*
 * Opens PDF bytes with poppler and reports the contents of a page to a delegate as paths, clips,
 * text runs and images, each with a copy of the graphics state it was painted in. A document is
 * opened first; scanning a page then makes poppler drive an output device that translates its
 * callbacks. The device holds back the latest fill or text run, because the next operation may
 * extend it, and hands it over before reporting anything else, so the delegate hears graphics in
 * painting order. A last flush after the page delivers whatever is still held.
 */
#include "PdfPageParser.h"

#include <Error.h>
#include <ErrorCodes.h>
#include <GfxFont.h>
#include <GfxState.h>
#include <GlobalParams.h>
#include <OutputDev.h>
#include <PDFDoc.h>
#include <Page.h>
#include <Stream.h>

#include <QtCore/QDebug>
#include <QtCore/QHash>
#include <QtCore/QLoggingCategory>

#include <cmath>
#include <mutex>

namespace {

Q_LOGGING_CATEGORY(pdfImport, "vantatavlo.pdf.import", QtWarningMsg)

void logPopplerError(ErrorCategory category, Goffset position, const char *message)
{
    if (category == errSyntaxWarning || category == errSyntaxError || category == errUnimplemented)
        return; // damage the reader works around; too common in real files to log
    // Sent at debug level while the category starts at warnings, so these messages stay hidden
    // until logging rules enable them.
    qCDebug(pdfImport).noquote() << "PDF import:" << message << "at" << qint64(position);
}

// Must run before a PDFDoc is made, since poppler reads globalParams while parsing. Both
// globalParams and the error callback belong to the whole process, hence the once_flag and the
// check that keeps parameters already set elsewhere.
void initialisePoppler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!globalParams)
            globalParams = std::make_unique<GlobalParams>();
        setErrorCallback(logPopplerError);
    });
}

QRectF rectangle(const PDFRectangle *box)
{
    if (!box)
        return {};
    // A PDF box may name either pair of opposite corners. Normalizing turns (612, 792)-(0, 0) into
    // a rectangle at the origin, 612 wide and 792 high, with a positive size.
    return QRectF(QPointF(box->x1, box->y1), QPointF(box->x2, box->y2)).normalized();
}

// PDF and QTransform both multiply row vectors, so the six numbers a b c d e f go over in the same
// order, the last two being the translation.
QTransform matrix(const double *m)
{
    return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
}

std::optional<QColor> colorOf(GfxColorSpace *space, bool fill, GfxState *state)
{
    // A pattern has no single colour to convert, so callers get an empty value, which stays
    // distinct from black.
    if (!space || space->getMode() == csPattern)
        return std::nullopt;
    GfxRGB rgb;
    fill ? state->getFillRGB(&rgb) : state->getStrokeRGB(&rgb);
    return QColor::fromRgbF(float(colToDbl(rgb.r)), float(colToDbl(rgb.g)), float(colToDbl(rgb.b)));
}

/// The font's name without the "ABCDEF+" prefix of a subset.
QString fontNameOf(const GfxFont *font)
{
    if (!font || !font->getName())
        return {};
    QString name = QString::fromStdString(*font->getName());
    // Requires six capitals, a plus sign and at least one character after it: "ABCDEF+Helvetica"
    // becomes "Helvetica", while "Abcdef+Helvetica" is kept whole.
    if (name.size() > 7 && name.at(6) == u'+') {
        bool prefix = true;
        for (int i = 0; i < 6; ++i)
            prefix = prefix && name.at(i).isUpper();
        if (prefix)
            name = name.mid(7);
    }
    return name;
}

// Receives poppler's drawing callbacks for one page. At most one of m_pendingFill and m_text is
// set at a time: pendFill() flushes both before storing a fill, and beginString() flushes the fill
// before starting or extending a run. The image cache and the decoding budget last as long as this
// object, that is, for one scan.
class ReportingOutputDev : public OutputDev
{
public:
    ReportingOutputDev(PdfPageParserDelegate &delegate, const QRectF &mediaBox, const QRectF &cropBox)
        : m_delegate(delegate)
    {
        m_base.mediaBox = mediaBox;
        m_base.cropBox = cropBox;
    }

    // Keeps y growing upwards as in PDF space, so the matrices passed to the delegate contain no
    // flip.
    bool upsideDown() override { return false; }
    // Makes poppler deliver text glyph by glyph through drawChar(), between beginString() and
    // endString(), where the Unicode values are available.
    bool useDrawChar() override { return true; }
    // Type 3 glyphs are small drawings; not interpreting them makes them arrive as characters
    // instead of as loose paths.
    bool interpretType3Chars() override { return false; }
    // Shadings and tiling patterns are taken as done, so they are not broken into many paths.
    bool useTilingPatternFill() override { return true; }
    bool useShadedFills(int) override { return true; }
    bool tilingPatternFill(GfxState *, Gfx *, Catalog *, GfxTilingPattern *, const double *, int, int, int, int, double,
                           double) override
    {
        return true;
    }
    bool functionShadedFill(GfxState *, GfxFunctionShading *) override { return true; }
    bool axialShadedFill(GfxState *, GfxAxialShading *, double, double) override { return true; }
    bool radialShadedFill(GfxState *, GfxRadialShading *, double, double) override { return true; }
    bool gouraudTriangleShadedFill(GfxState *, GfxGouraudTriangleShading *) override { return true; }
    bool patchMeshShadedFill(GfxState *, GfxPatchMeshShading *) override { return true; }

    void fill(GfxState *state) override { pendFill(state); }
    void eoFill(GfxState *state) override { pendFill(state); }
    void stroke(GfxState *state) override
    {
        // A waiting run was painted before this stroke and must go out first. The pending fill is
        // left alone until it has been compared with the stroke's path.
        flushText();
        PdfGraphicsState current = snapshot(state, true);
        // A fill-and-stroke operator paints the same path twice in a row: one graphic.
        if (m_pendingFill && m_pendingFill->path.size() == current.path.size()
            && pathsEqual(m_pendingFill->path, current.path) && m_pendingFill->transformationMatrix == current.transformationMatrix) {
            // The stroke's snapshot already has the path, matrix and line attributes; only the
            // fill's colour and opacity must come from the earlier snapshot. The reset keeps the
            // fill from being reported a second time.
            current.fillColor = m_pendingFill->fillColor;
            current.fillAlpha = m_pendingFill->fillAlpha;
            m_pendingFill.reset();
            m_delegate.strokeAndFillPath(current);
            return;
        }
        flush();
        m_delegate.strokePath(current);
    }
    void clip(GfxState *state) override { report([&] { m_delegate.clip(snapshot(state, true)); }); }
    void eoClip(GfxState *state) override { clip(state); }

    void beginString(GfxState *state, const GooString *) override
    {
        flushFill();
        PdfGraphicsState run = snapshot(state, false);
        run.fontName = fontNameOf(state->getFont().get());
        run.fontSize = state->getFontSize();
        run.textMatrix = matrix(state->getTextMat());
        run.leading = state->getLeading();
        run.characterSpace = state->getCharSpace();
        run.wordSpace = state->getWordSpace();
        // Taken before any glyph advances the position, so it marks the start of the string;
        // endString() records the matching end, and the gap between strings is measured from these
        // two points.
        run.textStart = QPointF(state->getCurX(), state->getCurY());
        // Writers often place every glyph on its own; a run that goes on where the last one
        // ended, on its baseline and in its font and colour, joins it.
        if (m_text && continues(*m_text, run)) {
            // The space must be added before the new string's glyphs arrive in drawChar(). The
            // joined run keeps the start position and state of its first string.
            if (gapIsSpace(*m_text, run))
                m_text->currentText += u' ';
            return;
        }
        flushText();
        m_text = std::move(run);
    }
    void drawChar(GfxState *, double, double, double, double, double, double, CharCode, int, const Unicode *u,
                  int uLen) override
    {
        if (!m_text || m_text->currentText.size() > MaximumRunLength)
            return;
        // One glyph can stand for several characters, such as an "ffi" ligature, or for none when
        // the font gives no mapping. fromUcs4() makes a surrogate pair where a code point needs
        // one.
        for (int i = 0; i < uLen; ++i) {
            const char32_t c = u[i];
            m_text->currentText += QString::fromUcs4(&c, 1);
        }
    }
    void endString(GfxState *state) override
    {
        if (m_text)
            m_textEnd = QPointF(state->getCurX(), state->getCurY());
    }

    void drawImage(GfxState *state, Object *ref, Stream *str, int width, int height, GfxImageColorMap *colorMap, bool,
                   const int *, bool inlineImg) override
    {
        flush();
        // An image the page draws again is decoded once; the decoding of new ones is limited
        // per page, so a small file cannot ask for endless work.
        const bool shared = ref && ref->isRef();
        // Object 12 of generation 0 gets the key "12/0". An inline image has no reference, so it
        // is neither looked up nor stored.
        const QString key = shared ? QStringLiteral("%1/%2").arg(ref->getRef().num).arg(ref->getRef().gen) : QString();
        QImage image = shared ? m_images.value(key) : QImage();
        // Cached images cost nothing; a new one must fit in what is left of the page's budget.
        // Failed decodes are neither charged nor cached, so a later draw of the same image tries
        // again.
        if (image.isNull() && m_decodedPixels + qint64(width) * qint64(height) <= MaximumPagePixels) {
            image = decode(str, width, height, colorMap);
            if (!image.isNull()) {
                m_decodedPixels += qint64(width) * qint64(height);
                if (shared)
                    m_images.insert(key, image);
            }
        }
        // An inline image's bytes sit in the content stream itself. When it was not decoded they
        // must still be consumed, or the parser would read them as operators.
        if (!image.isNull())
            m_delegate.drawImage(image, snapshot(state, false));
        else if (inlineImg)
            skipInline(str, width, height, colorMap);
    }
    // The mask is left out: the delegate receives the base image as an opaque picture. The same
    // holds for soft masks below.
    void drawMaskedImage(GfxState *state, Object *ref, Stream *str, int width, int height, GfxImageColorMap *colorMap,
                         bool interpolate, Stream *, int, int, bool, bool) override
    {
        drawImage(state, ref, str, width, height, colorMap, interpolate, nullptr, false);
    }
    void drawSoftMaskedImage(GfxState *state, Object *ref, Stream *str, int width, int height, GfxImageColorMap *colorMap,
                             bool interpolate, Stream *, int, int, GfxImageColorMap *, bool) override
    {
        drawImage(state, ref, str, width, height, colorMap, interpolate, nullptr, false);
    }

    /// Reports what is still waiting: a fill that a stroke could join, or a text run.
    void flush()
    {
        flushFill();
        flushText();
    }

private:
    static constexpr qsizetype MaximumRunLength = 100000;
    /// The most image pixels decoded for one page.
    static constexpr qint64 MaximumPagePixels = 4 * PdfDocument::MaximumImagePixels;

    void flushFill()
    {
        if (m_pendingFill) {
            // Moved out and cleared before the delegate is called, so the device no longer holds
            // the fill while the delegate runs.
            const PdfGraphicsState fill = std::move(*m_pendingFill);
            m_pendingFill.reset();
            m_delegate.fillPath(fill);
        }
    }

    void flushText()
    {
        if (m_text) {
            const PdfGraphicsState text = std::move(*m_text);
            m_text.reset();
            // A run whose glyphs had no Unicode mapping has no text and is dropped.
            if (!text.currentText.isEmpty())
                m_delegate.drawText(text);
        }
    }

    /// The move from the end of `previous` to the start of `next`, in text space (units of
    /// the font size).
    QPointF textSpaceGap(const PdfGraphicsState &previous, const PdfGraphicsState &next) const
    {
        // Only the linear part is inverted, because a difference between two points is unaffected
        // by translation. `previous` must be the run that m_textEnd belongs to.
        const QTransform &t = previous.textMatrix;
        const QTransform linear(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0);
        bool invertible = false;
        const QTransform inverse = linear.inverted(&invertible);
        // With a singular matrix or a zero font size there is no usable scale; the huge gap makes
        // continues() refuse the join.
        if (!invertible || previous.fontSize == 0)
            return QPointF(1e9, 1e9);
        return inverse.map(next.textStart - m_textEnd) / std::abs(previous.fontSize);
    }

    bool continues(const PdfGraphicsState &previous, const PdfGraphicsState &next) const
    {
        const QTransform &a = previous.textMatrix, &b = next.textMatrix;
        if (a.m11() != b.m11() || a.m12() != b.m12() || a.m21() != b.m21() || a.m22() != b.m22()
            || previous.transformationMatrix != next.transformationMatrix || previous.fontName != next.fontName
            || previous.fontSize != next.fontSize || previous.fillColor != next.fillColor
            || previous.currentText.size() > MaximumRunLength)
            return false;
        // With an unscaled text matrix and font size 12, a run ending at x = 100 is continued by
        // one starting at 103 (gap 0.25, joined with a space) or 101 (about 0.08, joined
        // directly), but not at 110 (about 0.83). The slightly negative bound admits strings
        // kerned backwards.
        const QPointF gap = textSpaceGap(previous, next);
        return std::abs(gap.y()) < 0.05 && gap.x() > -0.1 && gap.x() < 0.6;
    }

    bool gapIsSpace(const PdfGraphicsState &previous, const PdfGraphicsState &next) const
    {
        return textSpaceGap(previous, next).x() > 0.15 && !previous.currentText.endsWith(u' ');
    }

    template<typename Report>
    void report(Report &&r)
    {
        flush();
        r();
    }

    void pendFill(GfxState *state)
    {
        flush();
        m_pendingFill = snapshot(state, true);
    }

    // Both vectors must have the same length; stroke() compares the sizes first.
    static bool pathsEqual(const std::vector<PdfPathElement> &a, const std::vector<PdfPathElement> &b)
    {
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].kind != b[i].kind || a[i].points[0] != b[i].points[0] || a[i].points[1] != b[i].points[1]
                || a[i].points[2] != b[i].points[2])
                return false;
        return true;
    }

    PdfGraphicsState snapshot(GfxState *state, bool withPath) const
    {
        // Starts from the page's boxes and copies the rest, path included, because poppler goes on
        // changing its state after the callback returns. Path points stay in user space, with the
        // matrix stored beside them.
        PdfGraphicsState s = m_base;
        s.transformationMatrix = matrix(state->getCTM());
        s.fillColor = colorOf(state->getFillColorSpace(), true, state);
        s.strokeColor = colorOf(state->getStrokeColorSpace(), false, state);
        s.fillAlpha = state->getFillOpacity();
        s.strokeAlpha = state->getStrokeOpacity();
        s.lineWidth = state->getLineWidth();
        s.lineJoin = state->getLineJoin();
        s.lineCap = state->getLineCap();
        if (withPath && state->getPath())
            s.path = elementsOf(state->getPath());
        return s;
    }

    static std::vector<PdfPathElement> elementsOf(const GfxPath *path)
    {
        std::vector<PdfPathElement> elements;
        for (int i = 0; i < path->getNumSubpaths(); ++i) {
            const GfxSubpath *sub = path->getSubpath(i);
            const int n = sub->getNumPoints();
            if (n == 0)
                continue;
            const auto at = [sub](int j) { return QPointF(sub->getX(j), sub->getY(j)); };
            elements.push_back({PdfPathElement::MoveTo, {at(0)}});
            for (int j = 1; j < n;) {
                // A curve takes three consecutive points: two control points and its end. With
                // five points and a curve flagged at 2, point 1 becomes a line and points 2 to 4
                // one curve. The bound keeps an incomplete curve from reading past the end; its
                // points become lines.
                if (sub->getCurve(j) && j + 2 < n) {
                    elements.push_back({PdfPathElement::CurveTo, {at(j), at(j + 1), at(j + 2)}});
                    j += 3;
                } else {
                    elements.push_back({PdfPathElement::LineTo, {at(j)}});
                    ++j;
                }
            }
            if (sub->isClosed())
                elements.push_back({PdfPathElement::Close, {}});
        }
        return elements;
    }

    static QImage decode(Stream *str, int width, int height, GfxImageColorMap *colorMap)
    {
        if (!colorMap || !colorMap->isOk() || width <= 0 || height <= 0
            || qint64(width) * qint64(height) > PdfDocument::MaximumImagePixels)
            return {};
        QImage image(width, height, QImage::Format_RGB32);
        if (image.isNull())
            return {};
        ImageStream stream(str, width, colorMap->getNumPixelComps(), colorMap->getBits());
        stream.reset();
        for (int y = 0; y < height; ++y) {
            unsigned char *line = stream.getLine();
            auto *out = reinterpret_cast<unsigned int *>(image.scanLine(y));
            if (!line) {
                // A row that cannot be read becomes opaque white, and the remaining rows are still
                // tried.
                std::fill(out, out + width, 0xFFFFFFFFu);
                continue;
            }
            colorMap->getRGBLine(line, out, width);
            // getRGBLine() fills in just the colour bytes, while Format_RGB32 expects the top byte
            // to be 0xFF.
            for (int x = 0; x < width; ++x)
                out[x] |= 0xFF000000u;
        }
        stream.close();
        return image;
    }

    static void skipInline(Stream *str, int width, int height, GfxImageColorMap *colorMap)
    {
        if (!colorMap || width <= 0 || height <= 0)
            return;
        // Rows are padded to whole bytes: 10 pixels of one 1-bit component take (10 + 7) / 8 = 2
        // bytes.
        const qint64 rowBytes = (qint64(width) * colorMap->getNumPixelComps() * colorMap->getBits() + 7) / 8;
        str->reset();
        for (qint64 i = 0; i < rowBytes * height && str->getChar() != EOF; ++i) {
        }
        str->close();
    }

    PdfPageParserDelegate &m_delegate;
    PdfGraphicsState m_base;
    std::optional<PdfGraphicsState> m_pendingFill;
    std::optional<PdfGraphicsState> m_text;
    /// Where the last text run ended, in user space.
    QPointF m_textEnd;
    QHash<QString, QImage> m_images;
    qint64 m_decodedPixels = 0;
};

bool shouldAbort(void *data)
{
    // The pointer must have been passed as a PdfPageParserDelegate pointer, as scanPage() does,
    // for this cast from void to be valid.
    return static_cast<PdfPageParserDelegate *>(data)->shouldStopScanning();
}

} // namespace

struct PdfDocument::Private
{
    // Declared before the document so that it is destroyed after it: the document's MemStream
    // reads these bytes in place and does not own them.
    QByteArray data;
    std::unique_ptr<PDFDoc> document;
};

PdfDocument::PdfDocument() : d(std::make_unique<Private>()) {}
// Defined here, where Private is complete, because unique_ptr needs the full type to delete it.
PdfDocument::~PdfDocument() = default;

std::unique_ptr<PdfDocument> PdfDocument::open(const QByteArray &data, OpenFailure *failure)
{
    initialisePoppler();
    *failure = OpenFailure::None;
    std::unique_ptr<PdfDocument> result(new PdfDocument);
    result->d->data = data;
    auto *stream = new MemStream(result->d->data.constData(), 0, result->d->data.size(), Object(objNull));
    // The PDFDoc takes ownership of the stream, so it is not deleted here.
    result->d->document = std::make_unique<PDFDoc>(stream);
    if (!result->d->document->isOk()) {
        if (result->d->document->getErrorCode() == errEncrypted)
            *failure = OpenFailure::Encrypted;
        else
            *failure = data.left(1024).contains("%PDF-") ? OpenFailure::Damaged : OpenFailure::NotPDF;
        return nullptr;
    }
    return result;
}

int PdfDocument::pageCount() const
{
    return d->document->getNumPages();
}

QRectF PdfDocument::mediaBox(int number) const
{
    // Pages are counted from 1; a number without a page gives an empty rectangle.
    Page *page = d->document->getPage(number);
    return page ? rectangle(page->getMediaBox()) : QRectF();
}

QRectF PdfDocument::cropBox(int number) const
{
    Page *page = d->document->getPage(number);
    return page ? rectangle(page->getCropBox()) : QRectF();
}

void PdfDocument::scanPage(int number, PdfPageParserDelegate &delegate)
{
    if (!d->document->getPage(number))
        return;
    ReportingOutputDev output(delegate, mediaBox(number), cropBox(number));
    // At 72 dpi one device unit is one PDF point, so no extra scale enters the matrices. The
    // delegate is also the abort callback's data, which lets it stop the scan between operations.
    d->document->displayPage(&output, number, 72.0, 72.0, 0, true, false, false, shouldAbort, &delegate);
    output.flush();
}
