/*
 * Reads a Visio XML drawing into a portfolio, with canvases for its pages and one for the masters
 * of a stencil. `readFile` and `readData` hand a libxml2 reader to `readStream`, which imports the
 * document piece by piece; where that reaches no page, `readTree` parses it whole and runs the
 * same import methods. Colours, faces, style sheets and masters go into tables that shapes look
 * up, so they have to come before the pages. `m_page` holds the page in work: `beginPage` resets
 * it, shapes add graphics, `placePageGraphics` puts them on the canvas, connects follow, and
 * `endPage` clears up.
 */
#include "TPVisioXMLImporter.h"

#include "VisioCells.h"
#include "VisioFaceSubstitution.h"
#include "VisioPartStream.h"

#include <TavloShapes/Document/TavloErrors.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/VTLabelConnection.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QFile>

#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <cmath>

using namespace VisioCells;

namespace {

// Visio's default palette, index 0 first.
const char *const DefaultColors[] = {"#000000", "#FFFFFF", "#FF0000", "#00FF00", "#0000FF", "#FFFF00", "#FF00FF",
                                     "#00FFFF", "#800000", "#008000", "#000080", "#808000", "#800080", "#008080",
                                     "#C0C0C0", "#E6E6E6", "#CDCDCD", "#B3B3B3", "#9A9A9A", "#808080", "#666666",
                                     "#4D4D4D", "#333333", "#1A1A1A"};

// The style sheet every chain ends at when the document brings no style sheet "0".
const char DefaultStyleSheet[] = R"(<StyleSheet ID="0" NameU="No Style" Name="No Style">
<Line><LineWeight>0.01</LineWeight><LineColor>0</LineColor><LinePattern>1</LinePattern><Rounding>0</Rounding>
<EndArrowSize>2</EndArrowSize><BeginArrow>0</BeginArrow><EndArrow>0</EndArrow><LineCap>0</LineCap>
<BeginArrowSize>2</BeginArrowSize><LineColorTrans>0</LineColorTrans></Line>
<Fill><FillForegnd>1</FillForegnd><FillBkgnd>0</FillBkgnd><FillPattern>1</FillPattern><ShdwForegnd>0</ShdwForegnd>
<ShdwBkgnd>1</ShdwBkgnd><ShdwPattern>0</ShdwPattern><FillForegndTrans>0</FillForegndTrans>
<FillBkgndTrans>0</FillBkgndTrans><ShdwForegndTrans>0</ShdwForegndTrans><ShdwBkgndTrans>0</ShdwBkgndTrans>
<ShapeShdwType>0</ShapeShdwType><ShapeShdwOffsetX>0</ShapeShdwOffsetX><ShapeShdwOffsetY>0</ShapeShdwOffsetY></Fill>
<TextBlock><LeftMargin>0</LeftMargin><RightMargin>0</RightMargin><TopMargin>0</TopMargin><BottomMargin>0</BottomMargin>
<VerticalAlign>1</VerticalAlign><TextBkgnd>0</TextBkgnd><DefaultTabStop>0.5</DefaultTabStop></TextBlock>
<Char IX="0"><Font>0</Font><Color>0</Color><Style>0</Style><Case>0</Case><Pos>0</Pos><Size>0.1666666666666667</Size></Char>
<Para IX="0"><IndFirst>0</IndFirst><IndLeft>0</IndLeft><IndRight>0</IndRight><SpLine>-1.2</SpLine><SpBefore>0</SpBefore>
<SpAfter>0</SpAfter><HorzAlign>1</HorzAlign><Bullet>0</Bullet></Para>
</StyleSheet>)";

// Paper sizes by Visio paper number, in inches; the numbers not listed have no size.
QSizeF paperForNumber(int64_t number)
{
    // The rounding to single precision is part of the value. Page sizes are compared exactly with
    // multiples of the paper in `setUpPageSize`, so a difference in the last digits can change how
    // many printed pages a canvas gets.
    const auto millimetres = [](double width, double height) {
        return QSizeF(double(float(width / 25.4)), double(float(height / 25.4)));
    };
    switch (number) {
    case 0: case 1: case 18: return {8.5, 11};
    case 5: return {8.5, 14};
    case 8: return millimetres(297, 420);
    case 9: return millimetres(210, 297);
    case 11: return millimetres(148, 210);
    case 12: return millimetres(250, 354);
    case 13: return millimetres(182, 257);
    case 14: return {8.5, 13};
    case 24: return {17, 22};
    case 25: return {22, 34};
    case 26: return {34, 44};
    // A default QSizeF is -1 by -1, so callers recognise an unknown number by testing for sizes
    // above 0.
    default: return {};
    }
}

struct XmlDocumentDeleter
{
    void operator()(xmlDoc *document) const { xmlFreeDoc(document); }
};

} // namespace

// Fills the tables with what a drawing may leave out. Entries of the document with the same key
// replace these later.
TPVisioXMLImporter::TPVisioXMLImporter(VTPortfolio *portfolio, VTModel *startingCanvas)
    : m_portfolio(portfolio)
    , m_startingCanvas(startingCanvas)
{
    // The keys are the index as decimal text, the form in which `addColorEntry` takes them from
    // the IX attribute.
    for (int i = 0; i < int(std::size(DefaultColors)); ++i)
        m_colorTable.insert(QString::number(i), QColor(QLatin1String(DefaultColors[i])));
    // The length leaves out the literal's closing zero byte, which is not XML. The tree is freed
    // when the constructor returns, so the style sheet has to take what it needs from it before
    // then.
    std::unique_ptr<xmlDoc, XmlDocumentDeleter> defaults(
        xmlReadMemory(DefaultStyleSheet, int(sizeof DefaultStyleSheet - 1), nullptr, "UTF-8", XML_PARSE_NONET));
    m_styleSheets.insert(QStringLiteral("0"),
                         std::make_shared<TPVisioXMLStyleSheet>(defaults ? xmlDocGetRootElement(defaults.get()) : nullptr));
}

TPVisioXMLImporter::~TPVisioXMLImporter() = default;

Error TPVisioXMLImporter::readError(const QString &reason)
{
    return Error(TavloErrors::Domain, TavloErrors::ReadOrConvertFailed,
                 QCoreApplication::translate("VisioReader", "Visio read error"), reason);
}

namespace {

/// The portfolio's notices wait until the whole read is done.
struct HeldNotifications
{
    VTPortfolio *portfolio;
    explicit HeldNotifications(VTPortfolio *p) : portfolio(p) { portfolio->disallowNotifications(); }
    // Runs on every way out of the read, errors included, so the portfolio is not left silent.
    ~HeldNotifications() { portfolio->allowNotifications(); }
};

// Unlike `readTree`, the reader does not ask for recovery, so it stops at the first fatal error.
// The last two options keep libxml2 from printing messages itself.
constexpr int ReaderOptions = XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR;

struct TextReaderDeleter
{
    void operator()(xmlTextReader *reader) const { xmlFreeTextReader(reader); }
};

} // namespace

bool TPVisioXMLImporter::readFile(const QString &path, Error *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return setError(error, readError(QCoreApplication::translate("VisioReader", "The file could not be opened.")));
    if (file.size() > MaximumFileSize)
        return setError(error, readError(QCoreApplication::translate("VisioReader", "The file is too large.")));
    // The reader takes the file in small pieces; only a fallback to the tree reads it whole.
    const auto readPiece = [](void *context, char *buffer, int length) -> int {
        // QFile gives 0 at the end and -1 on an error, which is what libxml2 expects of a read
        // callback.
        return int(static_cast<QFile *>(context)->read(buffer, length));
    };
    // No close callback is given, so the file stays open for the fallback below. `file` is
    // declared before the reader and so outlives it.
    std::unique_ptr<xmlTextReader, TextReaderDeleter> reader(
        xmlReaderForIO(readPiece, nullptr, &file, nullptr, nullptr, ReaderOptions));
    return readStream(reader.get(), [&file] {
        // The stream has already moved the file position, so the fallback goes back to the start.
        // This runs only when `readStream` calls for the whole file.
        file.seek(0);
        return file.readAll();
    }, error);
}


bool TPVisioXMLImporter::readData(const QByteArray &data, Error *error)
{
    if (data.size() > MaximumFileSize)
        return setError(error, readError(QCoreApplication::translate("VisioReader", "The file is too large.")));
    std::unique_ptr<xmlTextReader, TextReaderDeleter> reader(
        xmlReaderForMemory(data.constData(), int(data.size()), nullptr, nullptr, ReaderOptions));
    return readStream(reader.get(), [&data] { return data; }, error);
}

bool TPVisioXMLImporter::readStream(xmlTextReader *r, const std::function<QByteArray()> &wholeFile, Error *error)
{
    // The file streams through a reader, so a page's shapes never stand as one tree: each
    // top-level shape is read, imported and let go in turn, the parser a few shapes ahead on
    // a thread of its own. No entity substitution, no DTD loading, no network, libxml2's own
    // depth and size limits. A document that breaks off keeps what was read before the break.
    if (!r)
        return setError(error, readError(QCoreApplication::translate("VisioReader", "Out of memory.")));
    QString reason;
    // Set before the first read, so that an error ahead of the root element is kept as well.
    xmlTextReaderSetStructuredErrorHandler(r, VisioPartStream::keepFirstError, &reason);

    // Passes over the declaration, comments and other nodes before the root. A status of 1 means a
    // node was read, 0 the end and -1 an error.
    int status = xmlTextReaderRead(r);
    while (status == 1 && xmlTextReaderNodeType(r) != XML_READER_TYPE_ELEMENT)
        status = xmlTextReaderRead(r);
    if (status != 1)
        return readTree(wholeFile(), error); // the tree parser recovers what it can, or says why not
    if (!VisioPartStream::isNamed(r, "VisioDocument"))
        return setError(error, readError(QCoreApplication::translate("VisioReader", "The file is no Visio XML drawing.")));
    // A version that is no number reads as 0 in the numeric form.
    m_documentVersion = VisioPartStream::attribute(r, "version");
    m_documentVersionNumber = m_documentVersion.toDouble();
    HeldNotifications held(m_portfolio);

    bool damaged = false;
    {
        VisioPartStream parts(r, m_stencil, reason);
        PageHeader header;
        VisioElementCopy pageSheet;
        VTModel *canvas = nullptr;
        bool shapesPlaced = false;
        // The canvas is made by the first shape or the connects, not at the page's start: the page
        // sheet, which `beginPage` needs, only comes after that, and an empty stencil page must
        // not leave a canvas behind.
        const auto beginPageOnce = [&] {
            if (!canvas)
                canvas = beginPage(header, pageSheet.root());
        };
        using Kind = VisioStreamPart::Kind;
        VisioStreamPart part;
        // `part` is declared outside the loop because its last value, the end part, carries the
        // damage flag and the reason read afterwards.
        while ((part = parts.next()).kind != Kind::End) {
            const xmlNode *element = part.tree.root();
            switch (part.kind) {
            case Kind::TopLevel:
                // The import comes before the move below, since `element` points into the part's
                // tree.
                importTopLevel(element);
                // Masters stay for the whole read: pages take geometry and text from them.
                if (isElement(element, "Masters"))
                    m_keptTrees.push_back(std::move(part.tree));
                break;
            case Kind::PageBegin:
                header = PageHeader();
                header.id = part.id;
                header.title = part.hasName ? part.name : part.nameU;
                header.hasBackPage = part.hasBackPage;
                header.backPage = part.backPage;
                break;
            case Kind::PageSheet:
                // Kept until the page ends, because `m_page.layers` points at nodes inside this
                // tree.
                pageSheet = std::move(part.tree);
                break;
            case Kind::Shape:
                beginPageOnce();
                // The shape goes with its element once imported: what the page still needs
                // of it (its graphics, a line's layout section) is kept apart.
                if (element && importPageShape(element))
                    m_page.ownedShapes.pop_back();
                break;
            case Kind::ConnectsBegin:
                // The connects glue what the page placed, one at a time as they stream by.
                beginPageOnce();
                // Only the first connects section places the graphics. The flag also tells the
                // page's end that placing is done.
                if (!shapesPlaced)
                    placePageGraphics(canvas);
                shapesPlaced = true;
                break;
            case Kind::Connect:
                importConnect(element);
                break;
            case Kind::PageEnd:
                if (!canvas && !m_stencil)
                    beginPageOnce(); // a page without shapes still gives a canvas, except in stencils
                if (canvas) {
                    if (!shapesPlaced)
                        placePageGraphics(canvas);
                    endPage(canvas);
                }
                // A null canvas is what lets `beginPageOnce` start the next page.
                canvas = nullptr;
                parts.giveBack(std::move(pageSheet));
                shapesPlaced = false;
                break;
            case Kind::End:
                break;
            }
            parts.giveBack(std::move(part.tree));
        }
        damaged = part.damaged;
        reason = part.reason;
    } // the reading thread has ended: the input is the importer's again
    // A stream that stops before its first page (some declarations stop the reader that the
    // tree parser passes over) gets a second chance as a tree; what the stream had read is
    // read again and replaced.
    if (damaged && m_canvases.empty())
        return readTree(wholeFile(), error);
    if (!finishRead(error)) {
        if (damaged && error)
            error->setLocalizedFailureReason(reason);
        return false;
    }
    // With at least one canvas read, damage is only a warning and the read succeeds.
    if (damaged)
        m_warnings.append(QCoreApplication::translate("VisioReader", "The file is damaged; only its first part was read: %1")
                              .arg(reason));
    return true;
}

// Recovery mode lets libxml2 deliver the tree it has built up to an error, so a damaged file can
// still give pages. A null document means that nothing could be built.
bool TPVisioXMLImporter::readTree(const QByteArray &data, Error *error)
{
    // No entity substitution, no DTD loading, no network, libxml2's own depth and size
    // limits. A document that breaks off keeps what was read before the break.
    std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> context(xmlNewParserCtxt(), &xmlFreeParserCtxt);
    if (!context)
        return setError(error, readError(QCoreApplication::translate("VisioReader", "Out of memory.")));
    std::unique_ptr<xmlDoc, XmlDocumentDeleter> document(
        xmlCtxtReadMemory(context.get(), data.constData(), int(data.size()), nullptr, nullptr,
                          XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR | XML_PARSE_RECOVER));
    // The error record belongs to the parser context, so its message is copied into a string here.
    const xmlError *last = xmlCtxtGetLastError(context.get());
    const QString reason = last && last->message ? QString::fromUtf8(last->message).trimmed()
                                                 : QCoreApplication::translate("VisioReader", "The file is not XML.");
    if (!document)
        return setError(error, readError(reason));
    const bool wellFormed = context->wellFormed;
    // When the import fails on a damaged file, the parser's message replaces the general reason,
    // because it names the cause.
    if (!readDocument(document.get(), error)) {
        if (!wellFormed && error)
            error->setLocalizedFailureReason(reason);
        return false;
    }
    if (!wellFormed)
        m_warnings.append(QCoreApplication::translate("VisioReader", "The file is damaged; only its first part was read: %1")
                              .arg(reason));
    return true;
}

// The children of the root are imported in document order, so a page sees only the tables and
// masters that stand before it.
bool TPVisioXMLImporter::readDocument(xmlDoc *document, Error *error)
{
    const xmlNode *root = document ? xmlDocGetRootElement(document) : nullptr;
    if (!isElement(root, "VisioDocument"))
        return setError(error, readError(QCoreApplication::translate("VisioReader", "The file is no Visio XML drawing.")));
    m_documentVersion = attribute(root, "version");
    m_documentVersionNumber = m_documentVersion.toDouble();
    HeldNotifications held(m_portfolio);
    for (const xmlNode *part = root->children; part; part = part->next)
        importTopLevel(part);
    return finishRead(error);
}

// Reaching the shape limit gives a warning and still counts as read; having no canvas at all is a
// failure.
bool TPVisioXMLImporter::finishRead(Error *error)
{
    if (m_shapeCount >= MaximumShapes)
        m_warnings.append(QCoreApplication::translate("VisioReader", "The drawing has more than %1 shapes; the rest were left out.")
                              .arg(MaximumShapes));
    if (m_canvases.empty())
        return setError(error, readError(QCoreApplication::translate("VisioReader", "The file holds no page.")));
    return true;
}

void TPVisioXMLImporter::importTopLevel(const xmlNode *part)
{
    if (isElement(part, "PrintSetup"))
        return importPrintSetup(part);
    if (isElement(part, "PrintProps"))
        return importPrintProps(part);
    // The lists: each of their entries is read in document order.
    static const struct
    {
        const char *list, *entry;
        void (TPVisioXMLImporter::*read)(const xmlNode *);
    } lists[] = {
        {"Colors", "ColorEntry", &TPVisioXMLImporter::addColorEntry},     {"FaceNames", "FaceName", &TPVisioXMLImporter::addFaceName},
        {"Fonts", "FontEntry", &TPVisioXMLImporter::addFaceName},         {"StyleSheets", "StyleSheet", &TPVisioXMLImporter::importStyleSheet},
        {"Masters", "Master", &TPVisioXMLImporter::importMaster},         {"Pages", "Page", &TPVisioXMLImporter::importPage},
    };
    // An element matches at most one row, and one that matches none is passed over. A new list
    // needs only a new row. Both font lists share `addFaceName`, since their entries carry the
    // same attributes.
    for (const auto &list : lists) {
        if (!isElement(part, list.list))
            continue;
        for (const xmlNode *c = child(part, list.entry); c; c = nextSibling(c, list.entry))
            (this->*list.read)(c);
        return;
    }
}

// An entry without an index or with an unreadable colour changes nothing, so the default of that
// index stays. A valid entry with IX 2 replaces the default "#FF0000".
void TPVisioXMLImporter::addColorEntry(const xmlNode *entry)
{
    const QColor color(attribute(entry, "RGB"));
    if (!color.isValid() || !hasAttribute(entry, "IX"))
        return;
    m_colorTable.insert(attribute(entry, "IX"), color);
    m_fillStyles.clear(); // styles made with the colour it replaces
    m_strokeStyles.clear();
    m_lineStyles.clear();
}

void TPVisioXMLImporter::addFaceName(const xmlNode *face)
{
    if (!hasAttribute(face, "ID") || attribute(face, "Name").isEmpty())
        return;
    const QString panose = attribute(face, "Panos");
    // The name may be exchanged for another family, and the weight is then worked out for that
    // family, not for the name in the file.
    const QString family = VisioFaceSubstitution::familyFor(attribute(face, "Name"), panose,
                                                            int(leadingInteger(attribute(face, "CharSets"))));
    m_fontTable.insert(attribute(face, "ID"), {family, VisioFaceSubstitution::weightFor(family, panose)});
}

// A repeated key is reported, and the later graphic takes the place of the earlier one.
void TPVisioXMLImporter::setGraphicForKey(const GraphicPtr &graphic, const QString &key)
{
    if (m_page.graphics.contains(key))
        qWarning().noquote() << QStringLiteral("Duplicated graphic key %1").arg(key);
    m_page.graphics.insert(key, graphic);
}

void TPVisioXMLImporter::importPrintProps(const xmlNode *element)
{
    VisioPrintInfo info;
    // A missing or empty PaperKind counts as 0, which is the letter size. Example: number 9 with
    // orientation 2 gives about 11.69 by 8.27 inches, so 842 by 595 points. A number without a
    // size gives 612 by 792 whatever the orientation.
    QSizeF paper = paperForNumber(hasText(child(element, "PaperKind")) ? integerCell(element, "PaperKind", 0) : 0);
    if (integerCell(element, "PrintPageOrientation", 0) == 2)
        paper.transpose();
    info.paperSize = paper.width() > 0 && paper.height() > 0 ? paper * 72 : QSizeF(612, 792);
    info.horizontallyCentered = integerCell(element, "CenterX", 1) != 0;
    info.verticallyCentered = integerCell(element, "CenterY", 1) != 0;
    m_printInfo = info; // a later setting replaces an earlier one
}

// The steps build on each other: the paper number gives a size, explicit sides override it one by
// one, unusable sides are replaced, and only then is the sheet turned. Number 5 with a PaperHeight
// of 20 gives 8.5 by 20 inches.
void TPVisioXMLImporter::importPrintSetup(const xmlNode *element)
{
    VisioPrintInfo info;
    QSizeF paper = paperForNumber(integerCell(element, "PaperSize", 0));
    if (hasText(child(element, "PaperWidth")))
        paper.setWidth(numberCell(element, "PaperWidth", 0));
    if (hasText(child(element, "PaperHeight")))
        paper.setHeight(numberCell(element, "PaperHeight", 0));
    // Sizes too small to print on, or beyond single precision, read as a letter sheet's.
    if (!(paper.width() > 1e-7) || !std::isfinite(float(paper.width())))
        paper.setWidth(8.5);
    if (!(paper.height() > 1e-7) || !std::isfinite(float(paper.height())))
        paper.setHeight(11);
    // Done last so that the replacement sizes turn as well: a landscape setup with no usable size
    // gives 792 by 612 points.
    if (integerCell(element, "PrintLandscape", 0) != 0)
        paper.transpose();
    info.paperSize = paper * 72;
    info.horizontallyCentered = integerCell(element, "PrintCenteredH", 1) != 0;
    info.verticallyCentered = integerCell(element, "PrintCenteredV", 1) != 0;
    m_printInfo = info;
}

// A sheet without an ID could not be referred to and is skipped. A sheet with a known ID takes its
// place, the built-in "0" included.
void TPVisioXMLImporter::importStyleSheet(const xmlNode *element)
{
    if (!hasAttribute(element, "ID"))
        return;
    // Results resolved through a sheet this one replaces must not outlive it.
    ++m_styleGeneration;
    m_sharedStyles.clear();
    m_stylesByCells.clear();
    m_styleSheets.insert(attribute(element, "ID"), std::make_shared<TPVisioXMLStyleSheet>(element));
}

TPVisioXMLMaster *TPVisioXMLImporter::masterNamed(const QString &masterID) const
{
    auto it = m_masters.find(masterID);
    return it == m_masters.end() ? nullptr : it->second.get();
}

// Gives null when the shape names no master, when that master or its shape is not known, and when
// the lookup leads back to the shape itself. Longer circles are not seen here; the step limit in
// `firstInMasterChain` ends those.
TPVisioXMLShape *TPVisioXMLImporter::masterShapeFor(const TPVisioXMLShape &shape) const
{
    if (shape.master.isEmpty())
        return nullptr;
    TPVisioXMLMaster *master = masterNamed(shape.master);
    TPVisioXMLShape *result = master ? master->shapeWithID(shape.masterShape) : nullptr;
    return result == &shape ? nullptr : result;
}

// The shape itself is tested first and then its masters outwards, so the nearest match wins. The
// step limit keeps masters that refer to each other in a circle from looping forever.
const TPVisioXMLShape *TPVisioXMLImporter::firstInMasterChain(const TPVisioXMLShape &shape,
                                                               bool (*matches)(const TPVisioXMLShape &)) const
{
    const TPVisioXMLShape *current = &shape;
    for (int step = 0; current && step < MaximumChainLength; ++step) {
        if (matches(*current))
            return current;
        current = masterShapeFor(*current);
    }
    return nullptr;
}

// The starting canvas is used at most once, and only while it is empty. The flag is set even when
// it was not fit for use, so it is considered for the first canvas alone.
VTModel *TPVisioXMLImporter::nextCanvas()
{
    VTModel *canvas = nullptr;
    if (!m_startingCanvasUsed && m_startingCanvas && m_startingCanvas->graphics().empty())
        canvas = m_startingCanvas;
    else
        canvas = m_portfolio->addModel();
    m_startingCanvasUsed = true;
    m_canvases.push_back(canvas);
    return canvas;
}

void TPVisioXMLImporter::importMaster(const xmlNode *element)
{
    // The counter is handed in by address, so the shapes of masters and pages draw on one common
    // limit.
    auto master = std::make_unique<TPVisioXMLMaster>(element, &m_shapeCount, MaximumShapes);
    TPVisioXMLMaster *registered = master.get();
    const QString id = master->masterID;
    // A master with a known ID replaces the earlier one, which is destroyed. `registered` stays
    // valid because moving the unique pointer does not move the object.
    m_masters[id] = std::move(master);
    // Outside stencils a master is only kept for lookup. In a stencil its shapes are also drawn,
    // on one canvas that all masters share.
    if (!m_stencil || registered->topLevelShapes.empty())
        return;
    if (!m_stencilCanvas) {
        m_stencilCanvas = nextCanvas();
        m_stencilCanvas->setSheetTitle(QCoreApplication::translate("VisioReader", "Stencil"));
        m_stencilCanvas->setCanvasSizingMode(VTCanvasSizingMode::Infinite);
    }
    // Each master starts from a fresh page state, with its own scale and height, though the canvas
    // stays the same.
    m_page = PageState();
    m_page.drawingScale = saneScale(registered->drawingScale / registered->pageScale);
    m_page.pageHeight = registered->pageHeight;
    // Each master gives the stencil canvas as many letter pages as its own page covers.
    const auto pages = [](double length, double paper) {
        // Whole pages only, and at least one: a width of 1300 points over 612 gives 2, and 300
        // points, which truncates to 0, gives 1.
        return int(std::clamp(std::trunc(length / paper), 1.0, double(MaximumPagesPerSide)));
    };
    if (registered->pageWidth > 0 && registered->pageHeight > 0)
        m_stencilCanvas->setHorizontalPages(pages(registered->pageWidth, 612), pages(registered->pageHeight, 792));
    for (const TPVisioXMLShapePtr &shape : registered->topLevelShapes) {
        GraphicList graphics = importShape(*shape, false, 0);
        for (const GraphicPtr &graphic : graphics) {
            if (!registered->stencilName.isEmpty())
                graphic->setGraphicName(registered->stencilName);
            m_stencilCanvas->addGraphic(graphic);
        }
    }
}

void TPVisioXMLImporter::setUpPageSize(VTModel *canvas, const xmlNode *pageSheet)
{
    const xmlNode *props = child(pageSheet, "PageProps");
    double scale = 1;
    // The scale is DrawingScale divided by PageScale, for example 48 over 1. Both the divisor and
    // the quotient go through `saneScale`. A page without PageProps keeps 1.
    if (props)
        scale = saneScale(numberCell(props, "DrawingScale", 1) / saneScale(numberCell(props, "PageScale", 1)));
    m_page.drawingScale = scale;
    m_page.units = {attribute(child(props, "DrawingScale"), "Unit"), attribute(child(props, "PageScale"), "Unit")};
    const double width = lengthCell(props, "PageWidth", 612 / scale, scale);
    const double height = lengthCell(props, "PageHeight", 792 / scale, scale);
    // Set before the early return below, so the height is above 0 even for a page whose own size
    // is unusable.
    m_page.pageHeight = height > 0 ? height : 792;
    // The vertical offset changes sign because Visio measures heights upwards from the bottom of
    // the page.
    m_page.shadowVector = QPointF(lengthCell(props, "ShdwOffsetX", 9), -lengthCell(props, "ShdwOffsetY", 9));
    // Written as negated comparisons so that NaN is turned away too.
    if (!(width > 0) || !(height > 0))
        return;
    // The canvas has the page's size; whole printed pages when the page is an exact multiple
    // of the paper (or of the paper turned, which turns the canvas's pages). Tile counts are
    // bounded so a huge page cannot ask for billions.
    canvas->setCanvasSize(QSizeF(std::min(width, 1e7), std::min(height, 1e7)));
    const QSizeF paper = paperSize();
    // Example with 612 by 792 paper: a page of 1224 by 792 needs 2 across and 1 down, both
    // products match, and the canvas gets 2 by 1 pages. A width of 1300 needs 3 across, but 3
    // times 612 is 1836, so this paper is refused and nothing is set.
    const auto tile = [&](double paperWidth, double paperHeight) {
        const double across = std::ceil(width / paperWidth), down = std::ceil(height / paperHeight);
        if (!(across <= MaximumPagesPerSide && down <= MaximumPagesPerSide && across * paperWidth == width
              && down * paperHeight == height))
            return false;
        canvas->setHorizontalPages(int(across), int(down));
        // The pages are landscape where the paper lies wider than high.
        canvas->setPageOrientation(paperWidth > paperHeight ? 1 : 0);
        return true;
    };
    // The paper is tried as it lies first and turned only if that fails. When neither fits, the
    // canvas keeps just its size.
    if (!tile(paper.width(), paper.height()))
        tile(paper.height(), paper.width());
}

// The first page that names a background turns that page's canvas from an ordinary one into a
// master; later pages with the same background only attach it.
void TPVisioXMLImporter::attachBackgroundPage(VTModel *canvas, const QString &backPageID)
{
    VTModel *background = m_pageIDsToModels.value(backPageID);
    if (!background || background == canvas)
        return; // a page not read yet, or the page itself
    if (!m_backgroundPageModels.contains(backPageID)) {
        VTModelPtr kept;
        for (const VTModelPtr &model : m_portfolio->models()) {
            if (model.get() == background)
                kept = model;
        }
        // `kept` has to hold the model before it is deleted from the portfolio, which could
        // otherwise give up its last reference while the ID map and this method still point at it.
        if (!kept || !m_portfolio->deleteModel(background))
            return;
        m_backgroundPageModels.insert(backPageID, background);
        background->setIsMasterModel(true);
        m_portfolio->insertMasterModel(kept, int(m_portfolio->masterModels().size()));
    }
    canvas->addMasterModel(*background);
}

TPVisioXMLImporter::PageHeader TPVisioXMLImporter::pageHeaderOf(const xmlNode *page)
{
    PageHeader header;
    header.id = attribute(page, "ID");
    // A Name attribute wins over NameU even when it is empty, and the page then gets no title of
    // its own. The streaming path chooses in the same way.
    header.title = hasAttribute(page, "Name") ? attribute(page, "Name") : attribute(page, "NameU");
    header.hasBackPage = hasAttribute(page, "BackPage");
    header.backPage = attribute(page, "BackPage");
    return header;
}

// Takes a page from a complete tree through the same order as the stream: begin, shapes, placing,
// connects, end.
void TPVisioXMLImporter::importPage(const xmlNode *page)
{
    if (m_stencil && !child(child(page, "Shapes"), "Shape"))
        return; // an empty stencil page adds no canvas
    VTModel *canvas = beginPage(pageHeaderOf(page), child(page, "PageSheet"));
    for (const xmlNode *c = child(child(page, "Shapes"), "Shape"); c; c = nextSibling(c, "Shape"))
        importPageShape(c);
    placePageGraphics(canvas);
    for (const xmlNode *c = child(child(page, "Connects"), "Connect"); c; c = nextSibling(c, "Connect"))
        importConnect(c);
    // An empty Connects element still counts as present. This has to run before `endPage`, which
    // clears the graphics and connector properties of the page.
    if (m_rebuildsGlue && !child(page, "Connects"))
        rebuildGlue();
    endPage(canvas);
}

VTModel *TPVisioXMLImporter::beginPage(const PageHeader &header, const xmlNode *pageSheet)
{
    // Drops whatever the page before left in the state, so it must come before anything is stored
    // in `m_page`.
    m_page = PageState();
    VTModel *canvas = nextCanvas();
    // When two pages share an ID, the first keeps it, and backgrounds refer to that one.
    if (!header.id.isEmpty() && !m_pageIDsToModels.contains(header.id))
        m_pageIDsToModels.insert(header.id, canvas);
    if (header.hasBackPage)
        attachBackgroundPage(canvas, header.backPage);
    if (!header.title.isEmpty())
        canvas->setSheetTitle(m_portfolio->uniqueSheetTitle(header.title));
    // Stores pointers into the page sheet, not copies, so the sheet's tree has to live until the
    // page is finished.
    for (const xmlNode *layer = child(pageSheet, "Layer"); layer; layer = nextSibling(layer, "Layer"))
        m_page.layers.insert(attribute(layer, "IX"), layer);
    // Line jump and routing defaults stay until a later page sets its own.
    if (const xmlNode *layout = child(pageSheet, "PageLayout")) {
        // Code 0 becomes 1 and every other code becomes 2.
        m_layoutDefaults.jumpCode = integerCell(layout, "LineJumpCode", 0) == 0 ? 1 : 2;
        m_layoutDefaults.jumpStyle = integerCell(layout, "LineJumpStyle", 0);
        m_layoutDefaults.routeStyle = integerCell(layout, "RouteStyle", 0);
        m_layoutDefaults.routeExtension = integerCell(layout, "LineRouteExt", 0);
    }
    // The ruler grid's spacing gives the canvas grid its minor steps.
    if (const xmlNode *grid = child(pageSheet, "RulerGrid")) {
        const double spacing = double(float(lengthCell(grid, "XGridSpacing", 0)));
        if (spacing > 0 && spacing < 10000) {
            // The grid is changed on a copy, so another holder of the same grid object is not
            // affected. The spacing is cut to whole steps: 18.9 gives 18.
            std::shared_ptr<GridInfo> info = canvas->gridInfo() ? canvas->gridInfo()->copy() : GridInfo::make();
            info->setMinorGridSteps(int(spacing));
            canvas->setGridInfo(info);
        }
    }
    setUpPageSize(canvas, pageSheet);
    return canvas;
}

bool TPVisioXMLImporter::importPageShape(const xmlNode *element)
{
    // Tells the caller that nothing was added. `readStream` relies on this, because it removes the
    // last owned shape only after a true result.
    if (m_shapeCount >= MaximumShapes)
        return false;
    ++m_shapeCount;
    // The shape is stored before it is imported, so it has an owner while `importShape` works on
    // it. Shapes nested inside it count towards the same limit through the address of the counter.
    m_page.ownedShapes.push_back(std::make_shared<TPVisioXMLShape>(element, QString(), nullptr, 0, &m_shapeCount, MaximumShapes));
    m_page.shapeGraphics.push_back(importShape(*m_page.ownedShapes.back(), false, 0));
    return true;
}

void TPVisioXMLImporter::placePageGraphics(VTModel *canvas)
{
    // Later shapes lie in front.
    GraphicList all;
    // The list runs from front to back, so the shapes are taken in reverse: A, B and C are placed
    // as C, B, A. The graphics that belong to one shape keep their own order.
    for (auto graphics = m_page.shapeGraphics.rbegin(); graphics != m_page.shapeGraphics.rend(); ++graphics)
        all.insert(all.end(), graphics->begin(), graphics->end());
    m_page.shapeGraphics.clear();
    canvas->addGraphics(all);
    // A label the line would carry more than 10 points away from where its text block puts
    // it stays there on its own, just in front of its line, on the page or in the line's group.
    for (const auto &[line, label, angle] : m_page.labels) {
        // Taken before `addLabel`, which lets the line move the label. Both the drift and a later
        // restoring need the original place.
        const QRectF placed = label->bounds();
        line->addLabel(label);
        QPointF carried = label->bounds().center();
        // Off a sloping line the label's offset also moves it along the slope's rise.
        if (const auto &connection = label->labelConnection())
            if (const float offset = float(connection->offset()); offset != 0)
                carried.ry() += std::tan(angle) * offset;
        const QPointF drift = carried - placed.center();
        // The distance is the sum of both directions, not the straight line: 6 across and 5 down
        // make 11, over the limit, while 6 and 3 make 9 and the label stays on its line.
        if (std::abs(drift.x()) + std::abs(drift.y()) <= MaximumLabelDrift)
            continue;
        const auto isLine = [carrier = line](const GraphicPtr &g) { return g.get() == carrier; };
        if (Group *group = line->group()) {
            // Works on a copy of the group's list. Inserting at the line's position pushes the
            // line one place back, which puts the label directly in front, and `setGraphics` then
            // writes the list back.
            GraphicList members = group->graphics();
            const auto at = std::find_if(members.begin(), members.end(), isLine);
            if (at == members.end())
                continue;
            line->removeLabel(label);
            // The label leaves the line first and gets its bounds back afterwards, so the line no
            // longer has a say in where it lies.
            label->setBounds(placed);
            members.insert(at, label);
            group->setGraphics(members);
            continue;
        }
        const GraphicList &graphics = canvas->graphics();
        const auto at = std::find_if(graphics.begin(), graphics.end(), isLine);
        if (at == graphics.end())
            continue;
        line->removeLabel(label);
        label->setBounds(placed);
        // The line's index puts the label directly in front of it, on the same layer. The iterator
        // must not be used after this call, since the insertion changes the list.
        canvas->insertGraphics({label}, at - graphics.begin(), (*at)->layer());
    }
    m_page.labels.clear();
}

void TPVisioXMLImporter::endPage(VTModel *canvas)
{
    recordGroupRotations();
    // Collected first and removed together, because removing inside the loop would change the list
    // being walked. Lines and groups stay even if they would draw nothing.
    GraphicList invisible;
    for (const GraphicPtr &graphic : canvas->graphics()) {
        if (!graphic->isConsideredALine() && graphic->className() != QLatin1String("Group")
            && !graphicWillDrawAnything(*graphic))
            invisible.push_back(graphic);
    }
    canvas->removeGraphics(invisible);
    m_page.graphics.clear();
    m_page.connectorProperties.clear();
    // Styles worked out for this page are not carried over. The generation number and the caches
    // change together here, as they do in `importStyleSheet`.
    ++m_styleGeneration;
    m_sharedStyles.clear();
    m_stylesByCells.clear();
    m_fillStyles.clear();
    m_strokeStyles.clear();
    m_lineStyles.clear();
    // Shapes read from a tree live until this point; the streaming path has let each of its own go
    // right after importing it.
    m_page.ownedShapes.clear();
}
