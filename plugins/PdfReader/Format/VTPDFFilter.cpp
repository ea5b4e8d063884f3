/*
 * Turns a PDF file into canvases of editable graphics. readFromFileWithError opens the file and,
 * for each page, makes a canvas current, clears the per-page state and runs the scan with this
 * object as delegate; the painting callbacks run inside that call and add to whatever model() then
 * returns. The path callbacks meet in makeShape, which picks the kind of graphic, and
 * pageTransform brings positions from page space to the canvas. The graphic counter and the clip's
 * graphic belong to one page, while custom shapes and image references are kept across pages so
 * that repeats can share them.
 */
#include "VTPDFFilter.h"

#include "PdfReaderStrings.h"

#include <ImportSupport/GraphicStyleSwitches.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Images/ImageReference.h>
#include <TavloShapes/Import/VTImportStatus.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Shapes/BezierShape.h>
#include <TavloShapes/Shapes/LoadableShape.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QBuffer>
#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>

#include <cmath>

namespace {

Error pdfError(const QString &reason)
{
    return VTImportFilter::makeError(TavloErrors::ReadOrConvertFailed,
                                     PdfReaderStrings::tr("The PDF document could not be imported."), reason);
}

/// The height of `size` under `m` without its translation (as sizes are mapped).
double mappedHeight(const QTransform &m, double width, double height)
{
    // The result keeps its sign: a scale of 2 turns 12 into 24, a flip of y turns it into -12.
    // That is why drawText takes the absolute value for the font size.
    return m.m12() * width + m.m22() * height;
}

// Either side may come out negative when the matrix flips an axis; drawImage reads the signs to
// learn which way the image extends from its origin.
QSizeF mappedSize(const QTransform &m, const QSizeF &size)
{
    return QSizeF(m.m11() * size.width() + m.m21() * size.height(), m.m12() * size.width() + m.m22() * size.height());
}

VTColor withAlpha(const QColor &color, double alpha)
{
    // `alpha` replaces the colour's own alpha and is clamped first because setAlphaF expects 0 to
    // 1. Opaque or not, a colour without a VTColor form becomes plain black.
    QColor c = color;
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return VTColor::fromQColor(c).value_or(VTColor::blackColor());
}

/// The installed family a PostScript name stands for ("Helvetica-Bold": "Helvetica"), or empty.
QString familyForPostScriptName(const QString &name)
{
    // Both lists are built on the first call and kept while the program runs, so a font installed
    // later is not found.
    static const QStringList families = QFontDatabase::families();
    static const QSet<QString> known(families.begin(), families.end());
    if (name.isEmpty())
        return {};
    if (known.contains(name))
        return name;
    // The whole name has been tried, so the style after the hyphen goes next, then a trailing
    // "MT": "Arial-BoldMT" gives "Arial" at once, "ArialMT" gives "ArialMT" and then "Arial".
    const QString base = name.section(u'-', 0, 0);
    for (const QString &candidate : {base, base.chopped(base.endsWith(QLatin1String("MT")) ? 2 : 0)})
        if (known.contains(candidate))
            return candidate;
    return {};
}

/// The points of a one-subpath path as a free-form shape takes them: the start, then for
/// each segment two control points and its end (a line's control points are its ends; the
/// closing segment gives its control points only).
std::vector<QPointF> bezierPoints(const std::vector<PdfPathElement> &path)
{
    std::vector<QPointF> points;
    const auto last = [&] { return points.empty() ? path.front().endPoint() : points.back(); };
    for (size_t i = 0; i < path.size(); ++i) {
        const PdfPathElement &e = path[i];
        const bool isLast = i + 1 == path.size();
        switch (e.kind) {
        case PdfPathElement::MoveTo:
            // A move in last place begins a subpath without segments; its point would break the
            // count of three points per segment.
            if (!isLast)
                points.push_back(e.points[0]);
            break;
        case PdfPathElement::LineTo: {
            const QPointF start = last();
            points.insert(points.end(), {start, e.points[0], e.points[0]});
            break;
        }
        case PdfPathElement::CurveTo:
            points.insert(points.end(), {e.points[0], e.points[1]});
            if (!isLast)
                points.push_back(e.points[2]);
            break;
        case PdfPathElement::Close: {
            // A triangle (0,0), (10,0), (10,10) with a close gives the start, three points for
            // each of the two lines, then (10,10) and (0,0): nine points, three per segment. The
            // closing segment's end is left out because it is the start, already at the front.
            const QPointF start = last();
            const QPointF first = points.empty() ? start : points.front();
            points.insert(points.end(), {start, first});
            break;
        }
        }
    }
    return points;
}

/// The points of a polyline: each element's first point, up to a close or a final move.
std::vector<QPointF> polylinePoints(const std::vector<PdfPathElement> &path)
{
    std::vector<QPointF> points;
    for (size_t i = 0; i < path.size(); ++i) {
        // The walk stops at a close without going back to the start. A curve adds only its first
        // control point, which is enough because makeShape sends curves here only when the outline
        // is flat and its points share one x or one y.
        if (path[i].kind == PdfPathElement::Close
            || (path[i].kind == PdfPathElement::MoveTo && i + 1 == path.size()))
            break;
        points.push_back(path[i].points[0]);
    }
    return points;
}

/// A Bézier line's points (anchor, control, control, anchor...) along an open path.
std::vector<QPointF> curvePoints(const std::vector<PdfPathElement> &path)
{
    std::vector<QPointF> points;
    for (const PdfPathElement &e : path) {
        // Only the first move adds a point: makeShape comes here with a single subpath, where a
        // later move can only be a trailing one. A path of n segments so gives 1 + 3n points.
        if (e.kind == PdfPathElement::MoveTo && points.empty()) {
            points.push_back(e.points[0]);
        } else if (e.kind == PdfPathElement::LineTo && !points.empty()) {
            const QPointF start = points.back();
            points.insert(points.end(), {start, e.points[0], e.points[0]});
        } else if (e.kind == PdfPathElement::CurveTo && !points.empty()) {
            points.insert(points.end(), {e.points[0], e.points[1], e.points[2]});
        }
    }
    return points;
}

QPainterPath painterPath(const std::vector<PdfPathElement> &path)
{
    QPainterPath result;
    for (const PdfPathElement &e : path) {
        switch (e.kind) {
        case PdfPathElement::MoveTo:
            result.moveTo(e.points[0]);
            break;
        case PdfPathElement::LineTo:
            result.lineTo(e.points[0]);
            break;
        case PdfPathElement::CurveTo:
            result.cubicTo(e.points[0], e.points[1], e.points[2]);
            break;
        case PdfPathElement::Close:
            result.closeSubpath();
            break;
        }
    }
    return result;
}

} // namespace

VTPDFFilter::VTPDFFilter() = default;
VTPDFFilter::~VTPDFFilter() = default;

bool VTPDFFilter::settingsAreComplete()
{
    // This choice makes readFromFileWithError scan the pages without recording undo; there is no
    // panel to wait for, so the settings count as complete at once.
    setTargetChoice(1);
    return true;
}

QTransform VTPDFFilter::pageTransform(const PdfGraphicsState &state)
{
    const double w = state.mediaBox.width(), h = state.mediaBox.height();
    // The crop box, in the page space that starts at the media box's corner, fitted into
    // (0, 0, w, h) with its proportions kept and centred.
    const QRectF crop = state.cropBox.isValid() ? state.cropBox.translated(-state.mediaBox.topLeft()) : QRectF(0, 0, w, h);
    // The smaller ratio keeps the whole crop box inside the page. With a media box of 600 x 800
    // and a crop box of 300 x 400 at (100, 100), the scale is 2.
    const double scale = crop.width() > 0 && crop.height() > 0 ? std::min(w / crop.width(), h / crop.height()) : 1.0;
    QTransform drawing;
    // QTransform applies the last call first: the crop box's centre moves to the origin, is
    // scaled, then moves to the page's centre. In the example above, the crop corner (100, 100)
    // becomes (0, 0), and the flip below puts it at (0, 800), the canvas's lower left.
    drawing.translate(w / 2, h / 2);
    drawing.scale(scale, scale);
    drawing.translate(-crop.center().x(), -crop.center().y());
    QTransform flip(1, 0, 0, -1, 0, h);
    return drawing * flip;
}

bool VTPDFFilter::readFromFileWithError(Error *error)
{
    const QString path = fileToBeOpened().toLocalFile();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return setError(error, pdfError(file.errorString()));
    // Checked before mapping, so an oversized file is neither mapped nor read. The shift turns
    // bytes into the megabytes shown in the message.
    if (file.size() > MaximumFileBytes)
        return setError(error, pdfError(PdfReaderStrings::tr("The file is larger than %1 MB.").arg(MaximumFileBytes >> 20)));
    const uchar *mapped = file.map(0, file.size());
    // fromRawData does not copy, so the bytes live in the mapping, which lasts as long as `file`.
    // `file` is declared before `data` and `document` and is therefore destroyed after them; keep
    // that order.
    const QByteArray data = mapped ? QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), file.size()) : file.readAll();
    if (!mapped && file.error() != QFileDevice::NoError)
        return setError(error, pdfError(file.errorString()));

    VTImportStatus &status = VTImportStatus::sharedStatus();
    status.beginOpeningFilename(path);
    PdfDocument::OpenFailure failure = PdfDocument::OpenFailure::None;
    std::unique_ptr<PdfDocument> document = PdfDocument::open(data, &failure);
    if (!document) {
        // Both refusals say why; the application reports them.
        if (failure == PdfDocument::OpenFailure::Encrypted) {
            qWarning().noquote() << QStringLiteral("PDF document '%1' is encrypted.").arg(path);
            return setError(error, pdfError(PdfReaderStrings::tr("The PDF document is encrypted.")));
        }
        if (failure == PdfDocument::OpenFailure::Damaged)
            return setError(error, pdfError(PdfReaderStrings::tr("The PDF document is damaged beyond repair.")));
        return setError(error, pdfError(PdfReaderStrings::tr("The file is not a PDF document.")));
    }
    VTPortfolio *portfolio = model() ? model()->portfolio() : nullptr;
    if (!portfolio)
        return setError(error, pdfError(PdfReaderStrings::tr("There is no document to import into.")));
    // Pages print whole: the document's paper keeps no margins.
    if (GraphDocument *target = portfolio->document())
        target->setPrintInfo(target->printInfo().withZeroMargins());

    const int pages = document->pageCount();
    status.setTotalWork(pages);
    try {
        for (int number = 1; number <= pages; ++number) {
            // The first page goes into the model the import was given; each later page gets a new
            // one, made current here so that the callbacks' model() finds it.
            if (number > 1)
                setModel(portfolio->addModel());
            // The counter has to be zero before the scan, since shouldStopScanning reads it: a
            // full page would otherwise stop the next one at once. Resetting the clip keeps an
            // image from passing to a path on another page.
            m_graphicsOnPage = 0;
            m_clipGraphic.reset();
            VTModel *canvas = model();
            const auto scan = [&] { document->scanPage(number, *this); };
            if (targetChoice() == 1 || targetChoice() == 2) {
                VFWithoutUndo(canvas->undoManager(), scan);
            } else {
                canvas->undoManager()->beginUndoGrouping();
                scan();
                canvas->undoManager()->endUndoGrouping();
            }
            if (m_graphicsOnPage >= MaximumGraphicsPerPage)
                qWarning().noquote() << "PDF import: page" << number << "has more than" << MaximumGraphicsPerPage
                                     << "graphics; the rest of the page is left out";
            status.incrementWork();
            const QSizeF size = document->mediaBox(number).size();
            // An empty or invalid media box leaves the canvas at the size it already has.
            VFWithoutUndo(canvas->undoManager(), [&] {
                if (size.isValid() && !size.isEmpty())
                    canvas->setCanvasSize(size);
            });
        }
    } catch (const std::exception &exception) {
        // Pages read before the exception are not taken back here; only the progress display is
        // ended before the error is returned.
        status.done();
        return setError(error, errorFromException(exception));
    }
    status.done();
    return true;
}

bool VTPDFFilter::addToPage(const GraphicPtr &graphic)
{
    // Testing before counting lets exactly MaximumGraphicsPerPage graphics in. The counter is not
    // lowered when makeShape later removes a clipped graphic, so it counts graphics made, not
    // graphics present.
    if (m_graphicsOnPage >= MaximumGraphicsPerPage)
        return false;
    ++m_graphicsOnPage;
    model()->addGraphic(graphic, model()->layerAtIndex(0));
    return true;
}

std::shared_ptr<LoadableShape> VTPDFFilter::customShapeForPath(const QPainterPath &path)
{
    const QRectF bounds = path.boundingRect();
    // The outline is centred on the origin and scaled to a side of 1 each way: with bounds of 200
    // x 50 at (100, 100), the corner (100, 100) becomes (-0.5, -0.5). The divisions need bounds
    // with width and height, which makeShape ensures by turning flat outlines into lines first.
    QTransform toUnit;
    toUnit.scale(1.0 / bounds.width(), 1.0 / bounds.height());
    toUnit.translate(-bounds.center().x(), -bounds.center().y());
    const QPainterPath unitPath = toUnit.map(path);
    // The number is taken before the search for an equal outline, so a reused shape uses one up
    // too: if the second of three paths repeats the first, the names are pdfImport-1 and
    // pdfImport-3. Because unit outlines are compared, position and size do not matter.
    QString name = QStringLiteral("pdfImport-%1").arg(++m_pdfImportShapeCount);
    for (const std::shared_ptr<LoadableShape> &shape : m_shapesFromPDF)
        if (shape->unitFillPath() == unitPath)
            return shape;
    // The shape registry is shared by the whole program: a name an earlier import (or a
    // library) took is not reused for a different outline.
    while (Shape::shapeWithShapeName(name))
        name = QStringLiteral("pdfImport-%1").arg(++m_pdfImportShapeCount);
    auto shape = std::make_shared<LoadableShape>(name, unitPath);
    shape->setInspectorPosition(-1.0);
    shape->setShouldExport(true);
    m_shapesFromPDF.push_back(shape);
    Shape::registerShape(shape);
    return shape;
}

void VTPDFFilter::makeShape(const PdfGraphicsState &state, bool stroke, bool fill)
{
    // A fill whose colour cannot be shown counts as no fill: a fill alone then makes nothing, and
    // a fill with a stroke is treated as a stroke. The early returns in this method leave a
    // remembered clip graphic in place.
    const std::optional<QColor> fillColor = fill ? state.fillColor : std::nullopt;
    if ((!stroke && !fillColor) || m_graphicsOnPage >= MaximumGraphicsPerPage)
        return;
    // The left factor applies first: user space to page space, then to the canvas. Everything
    // below, the bounds and the tests for flat outlines included, works in canvas coordinates.
    const QTransform toCanvas = state.transformationMatrix * pageTransform(state);
    std::vector<PdfPathElement> path = state.path;
    for (PdfPathElement &e : path)
        for (QPointF &p : e.points)
            p = toCanvas.map(p);
    if (path.size() < 2)
        return;

    bool severalSubpaths = false, hasSegments = false, hasCurves = false, closed = false;
    const QPointF first = path.front().endPoint();
    QPointF current = first;
    for (size_t i = 1; i < path.size(); ++i) {
        switch (path[i].kind) {
        case PdfPathElement::MoveTo:
            // A move in last place draws nothing and does not make the path a compound one.
            if (i + 1 < path.size())
                severalSubpaths = true;
            break;
        case PdfPathElement::LineTo:
            hasSegments = true;
            current = path[i].points[0];
            break;
        case PdfPathElement::CurveTo:
            hasSegments = hasCurves = true;
            current = path[i].points[2];
            break;
        case PdfPathElement::Close:
            closed = true;
            current = first;
            break;
        }
    }
    if (!hasSegments)
        return;
    // `current` is not moved by a later subpath's start, but this result counts only for a path of
    // one subpath. QPointF compares approximately, so rounding in the mapping does not open a path
    // that ends at its start.
    const bool endsAtStart = current == first;
    const QPainterPath outline = painterPath(path);
    const QRectF bounds = outline.boundingRect();
    const bool open = !severalSubpaths && !fillColor && !closed && !endsAtStart;

    GraphicPtr graphic;
    // Flat outlines are tested before the other cases, even filled or compound ones, because a
    // unit shape cannot be made from a zero width or height. A stroked path (0,0), (100,0),
    // (100,50) becomes a line of three points; with a fill it becomes a free-form shape.
    if ((open && !hasCurves) || bounds.width() == 0 || bounds.height() == 0) {
        graphic = LineGraphic::make(polylinePoints(path));
    } else if (open) {
        const LineGraphicPtr line = LineGraphic::make(curvePoints(path));
        line->setLineType(VTLineType::Bezier);
        graphic = line;
    } else if (severalSubpaths) {
        auto shaped = std::make_shared<ShapedGraphic>();
        shaped->setShape(customShapeForPath(outline), bounds);
        graphic = shaped;
    } else {
        auto shaped = std::make_shared<ShapedGraphic>();
        QRectF resulting;
        const std::shared_ptr<BezierShape> shape = BezierShape::bezierShapeWithScaledPoints(bezierPoints(path), shaped.get(), &resulting);
        shaped->setShape(shape, resulting);
        graphic = shaped;
    }
    // Locked before the member is cleared, so that one clip serves one path at most; the lock
    // gives null if the graphic is gone by now.
    const std::shared_ptr<SolidGraphic> clipped = m_clipGraphic.lock();
    m_clipGraphic.reset();
    if (!addToPage(graphic))
        return;

    if (!stroke) {
        graphic->setStrokeStyle(graphic->strokeStyle()->styleWithDraws(false));
    } else if (state.strokeColor) {
        // The width scales with the area the matrices give a unit square.
        double width = state.lineWidth * std::sqrt(std::abs(toCanvas.determinant()));
        // Written as a negation so that NaN fails it as well as zero. A scale of 2 makes a line
        // width of 3 into 6, and a width of 0 becomes 1.
        if (!(width > 0) || !std::isfinite(width))
            width = 1.0;
        graphic->setStrokeStyle(graphic->strokeStyle()
                                    ->styleWithColor(withAlpha(*state.strokeColor, state.strokeAlpha))
                                    ->styleWithLineWidth(width)
                                    ->styleWithLineJoin(VTLineJoinStyle(std::clamp(state.lineJoin, 0, 2)))
                                    ->styleWithLineCap(VTLineCapStyle(std::clamp(state.lineCap, 0, 2))));
    }
    if (fillColor)
        graphic->setFillStyle(graphic->fillStyle()->styleWithColor(withAlpha(*fillColor, state.fillAlpha))->styleWithDraws(true));
    else
        graphic->setFillStyle(graphic->fillStyle()->styleWithDraws(false));
    graphic->setShadowStyle(graphic->shadowStyle()->styleWithDraws(false));

    // The image moves only if the new graphic is a SolidGraphic and the remembered one still has
    // an image and a layer. It is read before the old graphic is removed, and the new path then
    // stands in for that graphic.
    auto *solid = dynamic_cast<SolidGraphic *>(graphic.get());
    if (solid && clipped && clipped->image() && clipped->layer()) {
        solid->setImageReference(model()->portfolio()->addImageFromReference(clipped->image()));
        model()->removeGraphic(clipped);
    }
}

void VTPDFFilter::clip(const PdfGraphicsState &)
{
    // The clip's own path is not used: the graphic at the front of the list is remembered, and the
    // next path makeShape draws takes over its image. The pointer is weak, so it does not keep a
    // removed graphic alive.
    const GraphicList graphics = model()->graphics();
    if (graphics.empty())
        return;
    if (auto solid = std::dynamic_pointer_cast<SolidGraphic>(graphics.front()))
        m_clipGraphic = solid;
}

void VTPDFFilter::drawText(const PdfGraphicsState &state)
{
    if (state.currentText.isEmpty() || m_graphicsOnPage >= MaximumGraphicsPerPage)
        return;
    // Text between a clip and a path ends their pairing, as an image does in drawImage.
    m_clipGraphic.reset();
    // The text matrix applies before the user space matrix. Files may keep the size in either
    // place: a font size of 1 under a text matrix scaled by 12 gives 12.
    const QTransform m = state.textMatrix * state.transformationMatrix;
    const double size = mappedHeight(m, state.fontSize, state.fontSize);
    TextAttributes attributes = defaultTextAttributes();
    const QString family = familyForPostScriptName(state.fontName);
    if (!family.isEmpty()) {
        attributes.character.fontFamily = family;
        attributes.character.fontName = state.fontName;
    } else {
        attributes.character.fontFamily = QGuiApplication::font().family();
        attributes.character.fontName.clear();
    }
    // A mirrored matrix gives a negative size; the text keeps its size, upright.
    attributes.character.fontSize = std::clamp(std::abs(size), 0.5, 10000.0);
    if (state.fillColor)
        attributes.character.foregroundColor = *state.fillColor;
    else
        qWarning().noquote() << "PDF color (none) for space (pattern) not supported.";
    if (state.leading != 0) {
        const double leading = -mappedHeight(m, state.leading, state.leading);
        QFont font(attributes.character.fontFamily);
        font.setPointSizeF(attributes.character.fontSize);
        // The paragraph's spacing is a multiple of the font's natural line height, so that height
        // has to be above zero to divide by; otherwise the default spacing stays.
        const double natural = QFontMetricsF(font).lineSpacing();
        if (natural > 0 && std::isfinite(leading))
            attributes.paragraph.lineSpacing = std::clamp((natural + leading - std::abs(size)) / natural, 0.1, 10.0);
    }
    if (state.characterSpace != 0) {
        const double tracking = mappedHeight(m, state.characterSpace, state.characterSpace);
        if (std::isfinite(tracking))
            attributes.character.kerning = std::clamp(tracking, -1000.0, 1000.0);
    }

    // The size is a placeholder. Padding, contents and flow are set before the bounds are read,
    // because resizing to fit is what gives the text its real size.
    auto graphic = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    GraphicStyleSwitches::turnOffFillStrokeAndShadow(*graphic);
    graphic->textArea()->setPaddingAroundTextInPixels(0);
    graphic->textArea()->setVerticalPadding(0);
    graphic->setTextContents(AttributedString(state.currentText, attributes));
    graphic->setTextFlow(VTTextFlow::ResizeToFit, false);
    const QSizeF fitted = graphic->geometricBounds().size();
    const QPointF start = state.transformationMatrix.map(state.textStart);
    // The start lies at the box's lower edge with y up, so the height is added before the flip. On
    // an uncropped page 800 high, a start at y 700 and a height of 14 give a top of 800 - 714 = 86
    // and a bottom of 100.
    const QPointF corner = pageTransform(state).map(QPointF(start.x(), start.y() + fitted.height()));
    graphic->setBounds(QRectF(corner, fitted));
    addToPage(graphic);
}

void VTPDFFilter::drawImage(const QImage &image, const PdfGraphicsState &state)
{
    if (m_graphicsOnPage >= MaximumGraphicsPerPage)
        return;
    m_clipGraphic.reset();
    const QTransform page = pageTransform(state);
    const QPointF origin = page.map(state.transformationMatrix.map(QPointF(0, 0)));
    const QSizeF size = mappedSize(page, mappedSize(state.transformationMatrix, QSizeF(1, 1)));
    // An image not seen before and one whose reference has expired both give null here, and both
    // are encoded again. The entry is stored only after the portfolio has accepted the image, so a
    // failure is not remembered.
    std::shared_ptr<ImageReference> reference = m_imageReferences.value(image.cacheKey()).lock();
    if (!reference) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return;
        reference = model()->portfolio()->addImage(png, QStringLiteral("png"));
        if (!reference)
            return;
        m_imageReferences.insert(image.cacheKey(), reference);
    }
    // The origin is the image's lower-left corner on an upright page, so the height is negative
    // and the top lies above it. An image of 200 x 100 at (50, 600) on an uncropped page 800 high
    // has its origin at y 200 and covers y 100 to 200.
    auto graphic = ShapedGraphic::make(QRectF(size.width() < 0 ? origin.x() + size.width() : origin.x(),
                                              size.height() < 0 ? origin.y() + size.height() : origin.y(),
                                              std::abs(size.width()), std::abs(size.height())));
    GraphicStyleSwitches::turnOffFillStrokeAndShadow(*graphic);
    graphic->setImageReference(reference);
    addToPage(graphic);
}
