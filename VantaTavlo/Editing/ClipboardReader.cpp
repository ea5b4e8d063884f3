/*
 * Turns clipboard or drag data into graphics placed on the canvas, or into a refusal text for the
 * user. read() tries the kinds of content in a fixed order, from the canvas's own graphics down to
 * plain text, and a kind that is recognised but refused ends the read instead of passing on to the
 * next. Copied pictures go through imageGraphic() wherever they came from, and both forms of text
 * end in the styled textGraphics(). Pictures and text are built with undo suspended, then added
 * with undo active, and take the canvas theme after that. The linking and stepping options travel
 * in members that read() sets, so the file readers rely on being reached through it.
 */
#include "ClipboardReader.h"

#include "DropDecision.h"
#include "OutsideContent.h"

#include "Tools/CreationTools.h"
#include "Tools/VTToolManager.h"

#include <TavloUI/Pasteboard/PasteboardHelper.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Images/ImageFiles.h>
#include <TavloShapes/Images/ImageReference.h>
#include <TavloShapes/Import/SVG/AsynchronousGraphicsAccumulator.h>
#include <TavloShapes/Import/SVG/SVGImporter.h>
#include <TavloShapes/Model/PrototypeManager.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/CanvasAppearanceSettings.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Text/PastedPlainText.h>
#include <TavloShapes/Text/RTFReader.h>
#include <TavloShapes/Text/TextDocumentConversion.h>
#include <TavloShapes/TextStyles/GraphicTextStyle.h>
#include <TavloShapes/TextStyles/VSStyleContext.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QTextDocument>
#include <QtGui/QTextDocumentFragment>

namespace {

QString tr(const char *text) { return QCoreApplication::translate("ClipboardReader", text); }

// Width given to a text while it is measured, large enough that ordinary text does not wrap and
// reports its natural width.
constexpr double MaximumTextWidth = 1000000.0;
/// How long a read of several files waits for their conversions, in seconds.
constexpr double FileConversionTimeout = 6.0;

// Blanks count as bullet characters because a bullet usually comes with indentation before it and
// a gap behind it; stripLeadingBullet() removes the whole mixed run.
bool isBulletCharacter(QChar c)
{
    // Blanks are tabs and every space separator (no-break, en, em, thin...), never line breaks.
    return c == u'\t' || c.category() == QChar::Separator_Space || c == u'-' || c == u'*' || c == QChar(0x2022);
}

// Goes by the name alone, in any case: "Plan.SVG" matches. The content is checked later, by
// readSVG().
bool isSVGFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"svg";
}

} // namespace

// Drops the leading run of bullets and blanks, so a tab, a bullet, a space and "Milk" become
// "Milk". A line made of nothing else, such as "---", comes back unchanged, since stripping it
// would leave no text. textGraphics() relies on the result being a tail of the line: it takes the
// number of characters to remove from the difference in length.
QString ClipboardReader::stripLeadingBullet(const QString &line)
{
    qsizetype end = 0;
    while (end < line.size() && isBulletCharacter(line.at(end)))
        ++end;
    if (end == 0 || end == line.size())
        return line;
    return line.mid(end);
}

// Looks only at the offered formats and decodes nothing, so a true answer does not promise that
// readGraphics() will succeed.
bool ClipboardReader::holdsGraphics(const QMimeData &data)
{
    const QStringList types = PasteboardHelper::graphicsTypesInReadingOrder();
    return std::any_of(types.begin(), types.end(), [&data](const QString &type) { return data.hasFormat(type); });
}

ClipboardReader::Result ClipboardReader::read(const QMimeData &data)
{
    return read(data, Options());
}

ClipboardReader::Result ClipboardReader::read(const QMimeData &data, Options options)
{
    // Kept in members because readFiles() and readFile() do not receive the options; set before
    // any reader runs, so that values of an earlier read do not linger.
    m_linkImages = options.linkImages;
    m_pictureStep = options.pictureStep;
    // Stamps the kind of content on the result, refusals included, so the caller can tell what was
    // refused.
    const auto from = [](Source source, Result result) {
        result.source = source;
        return result;
    };
    if (holdsGraphics(data))
        return from(Source::Graphics, readGraphics(data, options.keepLayers));
    if (!DropDecision::fileURLs(data).isEmpty())
        return from(Source::Files, readFiles(data));
    if (data.hasFormat(ClipboardFormats::SVG))
        return from(Source::SVG, readSVG(data.data(ClipboardFormats::SVG)));
    if (data.hasText()) {
        // Some programs offer SVG source as mere text. It is drawn instead of being pasted as its
        // markup, and this holds even when plain text was asked for.
        const QByteArray text = data.text().toUtf8();
        if (OutsideContent::looksLikeSVG(text))
            return from(Source::SVG, readSVG(text));
    }
    // When plain text is wanted and there is some, a picture offered beside it is passed over. A
    // clipboard with a picture and no text still gives the picture.
    const bool textFirst = options.plainText && (data.hasText() || data.hasHtml());
    if (!textFirst) {
        Result picture = readPicture(data);
        // Only a result with neither graphics nor a refusal means that there was no picture, and
        // lets the read go on to the text.
        if (!picture.graphics.empty() || !picture.refusal.isEmpty())
            return from(Source::Picture, picture);
    }
    if (options.keepTextStyle && !options.plainText) {
        AttributedString styled;
        QStringList styleNames;
        // A false answer is no refusal: rich text that is missing, empty or too long as HTML leads
        // on to the plain text below.
        if (richText(data, &styled, &styleNames)) {
            if (styled.length() > OutsideContent::MaximumTextLength)
                return {{}, tr("The text is too long to paste.")};
            Result result;
            result.source = Source::Text;
            result.graphics = textGraphics(styled, options.onePerLine);
            // The text's named styles, where this document has them by those names.
            if (VTPortfolio *portfolio = m_model.portfolio(); portfolio && !styleNames.isEmpty()) {
                for (const GraphicPtr &graphic : result.graphics) {
                    if (auto *solid = dynamic_cast<SolidGraphic *>(graphic.get()))
                        solid->graphicTextStyle().cascadeOnNamedStyles(styleNames, portfolio->styleContext());
                }
            }
            return result;
        }
    }
    if (data.hasText() || data.hasHtml()) {
        // The clipboard's own plain text is preferred; HTML is flattened only when it comes alone.
        QString text = data.hasText() ? data.text() : QTextDocumentFragment::fromHtml(data.html()).toPlainText();
        if (text.size() > OutsideContent::MaximumTextLength)
            return {{}, tr("The text is too long to paste.")};
        Result result;
        result.source = Source::Text;
        result.graphics = textGraphics(text, options.onePerLine);
        return result;
    }
    return {};
}

ClipboardReader::Result ClipboardReader::readGraphics(const QMimeData &data, bool keepLayers)
{
    PasteboardHelper helper;
    Error error;
    PasteboardHelper::UnloadOptions unloading;
    unloading.preserveLayerInformation = keepLayers;
    // On failure the helper's own message is passed on when it has one, so that the user sees the
    // cause and not the general sentence.
    if (!helper.unloadFromPasteboard(data, &m_model, unloading, &error))
        return {{}, error.localizedDescription().isEmpty() ? tr("The graphics on the clipboard could not be read.")
                                                           : error.localizedDescription()};
    Result result;
    result.graphics = helper.graphics();
    // Graphics that were locked when copied arrive unlocked, so they can be moved and edited at
    // once. Undo is suspended because this belongs to their arrival and is no edit of its own.
    for (const GraphicPtr &graphic : result.graphics)
        VFWithoutUndo(m_model.undoManager(), [&] { graphic->setIsLocked(false); });
    // Graphics meant for a layer that is hidden or locked here were left off the canvas: they
    // go onto its first visible unlocked layer instead of being selected where nothing shows them.
    GraphicList offCanvas;
    // Having neither a layer nor a group marks a graphic as left out. Members of a group are
    // skipped, since they reach the canvas through their group.
    for (const GraphicPtr &graphic : result.graphics)
        if (!graphic->layer() && !graphic->group())
            offCanvas.push_back(graphic);
    m_model.addGraphics(offCanvas, m_model.firstVisibleUnlockedLayer());
    return result;
}

ClipboardReader::Result ClipboardReader::readFiles(const QMimeData &data)
{
    // Only local files are read; they are never opened by another program. Every file
    // reports to the accumulator, also when it gives nothing, so that the read never waits
    // for its time-out.
    const QList<QUrl> urls = data.urls();
    Result result;
    if (urls.isEmpty())
        return result;
    // The accumulator is told to expect one report per URL, so the loop below has to report for
    // each of them, with an empty list where a file gave nothing. Its callback fills the local
    // result that is examined after the loop.
    AsynchronousGraphicsAccumulator *accumulator = AsynchronousGraphicsAccumulator::make(
        FileConversionTimeout, int(urls.size()), [&result](const GraphicList &graphics) { result.graphics = graphics; });
    QString refusal;
    double offset = 0.0;
    QPointF pictureAt;
    for (const QUrl &url : urls) {
        // A URL that is not local gives an empty list here and is never fetched.
        const GraphicList made = url.isLocalFile() ? readFile(url.toLocalFile(), &refusal) : GraphicList();
        if (!made.empty() && !m_pictureStep.isNull()) {
            // Pictures step down and to the right; drawings keep their own coordinates.
            if (!isSVGFile(url.toLocalFile())) {
                // The position is used before it is advanced: with a step of (20, 20) three
                // pictures land at (0, 0), (20, 20) and (40, 40). A file that gave nothing takes
                // no step. Moving the front graphic is enough, because a picture file makes
                // exactly one.
                VFWithoutUndo(m_model.undoManager(), [&] { made.front()->moveBy(pictureAt); });
                pictureAt += m_pictureStep;
            }
        } else if (!made.empty()) {
            // Several files lie in a row, left to right.
            VFWithoutUndo(m_model.undoManager(), [&] {
                for (const GraphicPtr &graphic : made)
                    graphic->moveBy(QPointF(offset, 0));
            });
            // The next file starts at the rightmost edge so far. A picture 100 wide ends at 100; a
            // second one 50 wide is moved by 100 and ends at 150, where a third would begin.
            for (const GraphicPtr &graphic : made)
                offset = std::max(offset, graphic->geometricBounds().right());
        }
        accumulator->accumulateGraphics(made);
    }
    // A refusal is reported only when no file gave anything; if some could be read, their graphics
    // are the result.
    if (result.graphics.empty())
        result.refusal = refusal;
    return result;
}

GraphicList ClipboardReader::readFile(const QString &path, QString *refusal)
{
    QFile file(path);
    // Checked before opening, so an oversized file is turned down without reading any of it.
    if (file.size() > OutsideContent::MaximumImageDataSize) {
        *refusal = tr("The file \u201c%1\u201d is too large.").arg(QFileInfo(path).fileName());
        return {};
    }
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The read is bounded as well, because the size seen above may no longer hold, or may be
    // reported as zero by special files. Memory use therefore stays limited whatever the file
    // delivers.
    const QByteArray bytes = file.read(OutsideContent::MaximumImageDataSize + 1);
    if (isSVGFile(path)) {
        Result svg = readSVG(bytes);
        if (!svg.refusal.isEmpty())
            *refusal = svg.refusal;
        return svg.graphics;
    }
    GraphicPtr graphic = m_linkImages ? linkedImageGraphic(bytes, path, refusal)
                                      : imageGraphic(bytes, QFileInfo(path).suffix().toLower(), refusal);
    if (graphic)
        return {graphic};
    return {};
}

ClipboardReader::Result ClipboardReader::readSVG(const QByteArray &svg)
{
    // The outside-content check runs first; the importer has its own limits as well.
    QString refusal;
    if (!OutsideContent::isAcceptableSVG(svg, &refusal))
        return {{}, refusal};
    SVGImporter importer(&m_model, false);
    if (!importer.importSVGData(svg))
        return {{}, importer.errorString()};
    const GraphicList &imported = importer.importedGraphics();
    if (imported.empty())
        return {{}, tr("The SVG document holds nothing that can be imported.")};
    // The importer lists the document's graphics back to front; the canvas lists them front
    // to back.
    Result result;
    // Reversed for that reason: imported as back, middle, front, the list becomes front, middle,
    // back, and the drawing keeps its stacking.
    result.graphics.assign(imported.rbegin(), imported.rend());
    addToCanvas(result.graphics);
    return result;
}

ClipboardReader::Result ClipboardReader::readPicture(const QMimeData &data)
{
    // The first picture type in the clipboard's own order.
    for (const QString &type : data.formats()) {
        if (!DropDecision::isPictureType(type))
            continue;
        QString refusal;
        // The first picture type decides. If it cannot be read its refusal is returned, and later
        // formats are not tried in its place.
        GraphicPtr graphic = imageGraphic(data.data(type), DropDecision::pictureExtension(type), &refusal);
        if (!graphic)
            return {{}, refusal};
        return {{graphic}, {}};
    }
    // Otherwise a picture the clipboard still gives: a program's own image, or a PDF's page.
    if (data.hasFormat(PasteboardTypes::PDF) || data.hasImage()) {
        const QImage page = PasteboardHelper::newImageFromPasteboard(data);
        if (page.isNull())
            return {{}, data.hasFormat(PasteboardTypes::PDF) ? tr("The PDF on the clipboard could not be read.")
                                                              : tr("The picture on the clipboard could not be read.")};
        // The decoded image is encoded again as PNG, which loses no pixels, so that it passes
        // through the same checks and storage as picture data that came in a file format.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        page.save(&buffer, "PNG");
        QString refusal;
        GraphicPtr graphic = imageGraphic(png, QStringLiteral("png"), &refusal);
        return graphic ? Result {{graphic}, {}} : Result {{}, refusal};
    }
    return {};
}

// Decodes the data to check it and to learn its size, then hands the original bytes, not the
// decoded image, to the portfolio. The graphic is made only after both have succeeded, so a
// failure leaves none on the canvas. A null answer comes with the reason in `refusal`.
GraphicPtr ClipboardReader::imageGraphic(const QByteArray &data, const QString &extension, QString *refusal)
{
    QSizeF size;
    if (extension == u"svg") {
        // Drawn from its own data; the check above already refused what reaches outside.
        const QImage probe = OutsideContent::decodeImage(data, "svg", refusal);
        if (probe.isNull())
            return nullptr;
        size = probe.size();
    } else {
        const QImage image = OutsideContent::decodeImage(data, extension.toLatin1(), refusal);
        if (image.isNull())
            return nullptr;
        size = image.size();
    }
    VTPortfolio *portfolio = m_model.portfolio();
    if (!portfolio) {
        if (refusal)
            *refusal = tr("The picture could not be added.");
        return nullptr;
    }
    Error error;
    // Can still fail after the decoding above succeeded, so its error is reported separately.
    ImageReferencePtr reference = portfolio->addImage(data, extension, &error);
    if (!reference) {
        if (refusal)
            *refusal = error.localizedDescription().isEmpty() ? tr("The picture could not be read.")
                                                              : error.localizedDescription();
        return nullptr;
    }
    return addImageGraphic(reference, size);
}

// Unlike imageGraphic(), this uses the bytes only for the check and the size; the portfolio
// receives a reference made from the path. The outside-content limits thus hold for linked
// pictures as for copied ones.
GraphicPtr ClipboardReader::linkedImageGraphic(const QByteArray &data, const QString &path, QString *refusal)
{
    // The file is checked as a copied picture would be, then only its place is kept.
    const QImage image = OutsideContent::decodeImage(data, QFileInfo(path).suffix().toLower().toLatin1(), refusal);
    VTPortfolio *portfolio = m_model.portfolio();
    if (image.isNull() || !portfolio) {
        // Decoding may already have given a more exact reason, which is kept; the general sentence
        // fills in only where there is none.
        if (refusal && refusal->isEmpty())
            *refusal = tr("The picture could not be added.");
        return nullptr;
    }
    ImageReferencePtr reference = portfolio->addImageFromReference(ImageFiles::linkTo(*portfolio, path));
    if (!reference) {
        if (refusal)
            *refusal = tr("The picture could not be added.");
        return nullptr;
    }
    return addImageGraphic(reference, image.size());
}

GraphicPtr ClipboardReader::addImageGraphic(const ImageReferencePtr &reference, QSizeF size)
{
    // The reference's natural size wins over the pixel size where both sides are positive: an
    // image of 600 by 400 pixels whose natural size is 300 by 200 gives a shape of 300 by 200.
    // Otherwise the decoded size passed in stands.
    const QSizeF natural = reference->naturalSize();
    if (natural.width() > 0 && natural.height() > 0)
        size = natural;
    auto graphic = ShapedGraphic::make(QRectF(QPointF(0, 0), size));
    VFWithoutUndo(m_model.undoManager(), [&] {
        // The shape only carries the picture, so its own fill, stroke and shadow are switched off.
        graphic->setFillStyleDraws(false);
        graphic->setStrokeStyleDraws(false);
        graphic->setShadowStyleDraws(false);
        graphic->setImageReference(reference);
        // The picture at its own size, stretching with the shape when it is resized.
        if (const auto fill = graphic->imageFill())
            graphic->setImageFill(fill->withComputedScale(QSizeF(1.0, 1.0)).withImageSizing(VTImageSizingType::ResizeWithShape));
    });
    // Onto the layer the canvas gives new graphics: the active one when it is visible and
    // unlocked.
    m_model.addGraphic(graphic, nullptr);
    followCanvasTheme(*graphic, GraphicRole::Shape);
    // Its magnets are the canvas's default set, as for a shape drawn with the shape tool.
    if (const auto settings = m_model.appearanceSettings())
        VFWithoutUndo(m_model.undoManager(), [&] { settings->updateMagneticGraphic(*graphic); });
    return graphic;
}

// Makes a graphic follow the canvas theme and applies the theme right away. A role that was set
// explicitly is kept; `role` is only the default. Without a theme the role and the flag are still
// set.
void ClipboardReader::followCanvasTheme(Graphic &graphic, GraphicRole role)
{
    VFWithoutUndo(m_model.undoManager(), [&] {
        if (!graphic.hasExplicitRole())
            graphic.setRole(role);
        graphic.setFollowTheme(true);
        if (const VTModelPtr theme = m_model.theme())
            theme->applyToGraphic(graphic);
    });
}

// Prefers the text tool's current prototype, so pasted text looks like text typed with the tool,
// and falls back to the model's own when no such tool is registered. The answer may be unusable as
// a solid graphic; callers check for that.
GraphicPtr ClipboardReader::textPrototype() const
{
    if (const VTTextTool *tool = VTToolManager::sharedToolManager().firstToolOfClass<VTTextTool>())
        return tool->prototypeInModel(&m_model);
    return m_model.prototypeManager().textPrototype();
}

GraphicList ClipboardReader::textGraphics(const QString &text, bool onePerLine)
{
    // Typed as into a new text of the text tool: in the attributes of its prototype's text.
    const GraphicPtr prototype = textPrototype();
    const auto *typed = dynamic_cast<const SolidGraphic *>(prototype.get());
    // Only the attributes of the prototype's first character are taken, for the whole text. An
    // empty prototype has no character to ask, hence the default attributes.
    const TextAttributes attributes = typed && !typed->textContents().isEmpty() ? typed->textContents().attributesAt(0)
                                                                               : TextAttributes();
    // Line breaks are unified first because the splitting in the other overload looks for the line
    // feed alone; a carriage return would otherwise stay in the lines.
    return textGraphics(AttributedString(PastedPlainText::withUnixLineBreaks(text), attributes), onePerLine);
}

// RTF is tried before HTML and also brings style names, which HTML does not. RTF that is too long,
// not really RTF or empty falls back to the HTML. `text` is written only when the answer is true.
bool ClipboardReader::richText(const QMimeData &data, AttributedString *text, QStringList *styleNames)
{
    if (data.hasFormat(ClipboardFormats::RTF)) {
        const QByteArray rtf = data.data(ClipboardFormats::RTF);
        if (rtf.size() <= OutsideContent::MaximumTextLength && RTFReader::isRTF(rtf)) {
            AttributedString read;
            RTFReader::read(rtf, &read, nullptr, styleNames); // damaged RTF still gives what could be read
            if (!read.isEmpty()) {
                *text = read;
                return true;
            }
        }
    }
    if (data.hasHtml()) {
        const QString html = data.html();
        if (html.size() > OutsideContent::MaximumTextLength)
            return false;
        // Only the text and its formats are taken: nothing the page refers to is loaded.
        QTextDocument document;
        document.setHtml(html);
        AttributedString read = attributedStringFromTextDocument(document);
        if (!read.isEmpty()) {
            *text = read;
            return true;
        }
    }
    return false;
}

GraphicList ClipboardReader::textGraphics(const AttributedString &text, bool onePerLine)
{
    QList<AttributedString> parts;
    if (onePerLine) {
        const QString &characters = text.text();
        int start = 0;
        for (int i = 0; i <= characters.size(); ++i) {
            // The end of the text counts as a line end too, so a last line without a break is not
            // lost. "a", break, "b", break gives "a", "b" and an empty part, which is removed
            // below. An empty text keeps its single empty part.
            if (i == characters.size() || characters.at(i) == u'\n') {
                parts.append(text.substring(start, i - start));
                start = i + 1;
            }
        }
        // A final line break ends the last line; it makes no empty graphic.
        if (parts.size() > 1 && parts.constLast().isEmpty())
            parts.removeLast();
    } else {
        parts = {text};
    }
    GraphicList made;
    made.reserve(size_t(parts.size()));
    const double canvasWidth = m_model.canvasSize().width();
    // Runs backwards, so the list starts with the last line: the lines "a" and "b" give the
    // graphics b, a. Callers that place them in reading order must allow for this.
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        AttributedString part = parts.at(i);
        if (onePerLine) {
            // Counted on the plain characters, then cut from the styled text, so the rest keeps
            // its formats: "- Milk" has 6 characters, "Milk" has 4, and the first 2 go.
            const int removed = part.length() - int(stripLeadingBullet(part.text()).size());
            if (removed > 0)
                part.replace(0, removed, QString());
        }
        // A copy of the text tool's prototype in the document's named styles.
        const GraphicPtr prototype = textPrototype();
        std::shared_ptr<SolidGraphic> graphic = prototype ? std::dynamic_pointer_cast<SolidGraphic>(prototype->copy()) : nullptr;
        if (!graphic)
            continue;
        VFWithoutUndo(m_model.undoManager(), [&] {
            if (VTPortfolio *portfolio = m_model.portfolio())
                graphic->configureTextStyleWithStyleContext(&portfolio->styleContext());
            // Widened before the text is set and measured, because the prototype's own width could
            // wrap the lines and falsify the width needed.
            graphic->setBounds(QRectF(0, 0, MaximumTextWidth, graphic->geometricBounds().height()));
            graphic->setTextContents(part);
            const double needed = graphic->sizeRequiredForText().width();
            QRectF bounds = graphic->geometricBounds();
            // Text narrower than the canvas gets its natural width, and wider text is held to the
            // canvas width. On a canvas 800 wide, a line needing 300 becomes 300 wide and one
            // needing 1200 becomes 800 wide. The lower bound of 1 keeps an empty text from having
            // no width.
            if (canvasWidth > needed) {
                graphic->setAutosizing(1);
                bounds.setWidth(std::max(needed, 1.0));
            } else {
                graphic->setAutosizing(2);
                bounds.setWidth(canvasWidth);
            }
            graphic->setBounds(QRectF(QPointF(0, 0), bounds.size()));
            graphic->sizeToFitText();
            // Fitting may change the bounds, so the corner is put back at the origin while the
            // fitted size is kept; callers then move the graphic from a known place.
            graphic->setBounds(QRectF(QPointF(0, 0), graphic->geometricBounds().size()));
        });
        made.push_back(graphic);
    }
    addToCanvas(made);
    // Done only once the graphics are on the canvas, in the same order as for pictures.
    for (const GraphicPtr &graphic : made)
        followCanvasTheme(*graphic, GraphicRole::Text);
    return made;
}

// Used for SVG drawings and pasted text, which go to the first visible unlocked layer; single
// pictures and textGraphicAt() leave the choice to the model by passing no layer.
void ClipboardReader::addToCanvas(const GraphicList &graphics)
{
    if (graphics.empty())
        return;
    VTLayer *layer = m_model.firstVisibleUnlockedLayer();
    m_model.addGraphics(graphics, layer);
}

// Builds the text from a bare shape instead of the text tool's prototype, with its corner at
// `point`. It is measured at the very large width and then shrunk to what it needs, so it is not
// held to the canvas width as in textGraphics(). Both sides are at least 1, which keeps an empty
// text from collapsing to nothing.
GraphicPtr ClipboardReader::textGraphicAt(const QString &text, const QPointF &point)
{
    auto graphic = ShapedGraphic::make(QRectF(point, QSizeF(MaximumTextWidth, 10)));
    VFWithoutUndo(m_model.undoManager(), [&] {
        graphic->setFillStyleDraws(false);
        graphic->setStrokeStyleDraws(false);
        graphic->setShadowStyleDraws(false);
        graphic->setAutosizing(1);
        graphic->setTextContents(AttributedString(PastedPlainText::withUnixLineBreaks(text)));
        const QSizeF needed = graphic->sizeRequiredForText();
        graphic->setBounds(QRectF(point, QSizeF(std::max(needed.width(), 1.0), std::max(needed.height(), 1.0))));
    });
    m_model.addGraphic(graphic, nullptr); // onto the layer the canvas gives new graphics
    followCanvasTheme(*graphic, GraphicRole::Text);
    return graphic;
}
