/*
 * Builds a Visio XML drawing in memory as three fragments: the pages, the settings with colours,
 * print set-up and fonts, and the windows. The pages are written first, although they land in the
 * middle of the file, because fontID adds to the font table while texts are being written. For a
 * page, the sheet and its layers come first, then the shapes, and last the connections, which look
 * up shape IDs recorded while the shapes were written. Small static helpers turn colours, names
 * and paper sizes into element text. Window states must be set before the export, or the window
 * list comes out empty.
 */
#include "VTVisioXMLExportFilter.h"

#include "FontPanose.h"
#include "VisioXMLCells.h"
#include "XMLText.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>

#include <QtCore/QBuffer>
#include <QtCore/QXmlStreamWriter>

#include <array>
#include <cmath>

using namespace VisioXMLCells;

namespace {

/// The default colours of a drawing; a colour in this list is written as its index.
const std::array<const char *, 24> DefaultColors = {
    "#000000", "#ffffff", "#ff0000", "#00ff00", "#0000ff", "#ffff00", "#ff00ff", "#00ffff",
    "#800000", "#008000", "#000080", "#808000", "#800080", "#008080", "#c0c0c0", "#e6e6e6",
    "#cdcdcd", "#b3b3b3", "#9a9a9a", "#808080", "#666666", "#4d4d4d", "#333333", "#1a1a1a"};

// One known paper size. Two rows with the same size would both match, so the earlier row decides
// which code is written.
struct PaperEntry
{
    // The number written as PaperSize. It must not be 0, which windowsPaperCode returns when no
    // row fits.
    int code;
    double width;
    double height;
};

// Inches, portrait; searched from the highest code down.
const PaperEntry PaperSizes[] = {
    {26, 34, 44},
    {25, 22, 34},
    {24, 17, 22},
    {18, 8.5, 11},
    {14, 8.5, 13},
    {13, double(float(182 / 25.4)), double(float(257 / 25.4))},
    {12, double(float(250 / 25.4)), double(float(354 / 25.4))},
    {11, double(float(148 / 25.4)), double(float(210 / 25.4))},
    {9, double(float(210 / 25.4)), double(float(297 / 25.4))},
    {8, double(float(297 / 25.4)), double(float(420 / 25.4))},
    {5, 8.5, 14},
    {1, 8.5, 11},
};

} // namespace

VTVisioXMLExportFilter::VTVisioXMLExportFilter() = default;
VTVisioXMLExportFilter::~VTVisioXMLExportFilter() = default;

// Rounds the colour to 8 bits per channel, then compares the hex text with the table. Pure red
// becomes "#ff0000" and is written as "2"; "#123456" is not in the table and is written as it
// stands.
QString VTVisioXMLExportFilter::stringForColor(const std::optional<QColor> &color)
{
    // A missing colour falls back to "0", which is also the index of black, so callers that need
    // "no paint" must say so with a pattern of 0.
    if (!color || !color->isValid())
        return QStringLiteral("0");
    // Colours in other models (HSV, CMYK) are converted first, so that equal colours give equal
    // hex text.
    const QColor rgb = color->toRgb();
    const QString hex = QString::asprintf("#%02x%02x%02x", int(std::lround(rgb.redF() * 255)),
                                          int(std::lround(rgb.greenF() * 255)), int(std::lround(rgb.blueF() * 255)));
    // The hex text is in lower case and the comparison is exact, so entries of DefaultColors must
    // stay in lower case to be found.
    for (size_t index = 0; index < DefaultColors.size(); ++index)
        if (hex == QLatin1String(DefaultColors[index]))
            return QString::number(index);
    return hex;
}

// Visio counts transparency where the model counts opacity: an alpha of 0.25 is written as 0.75.
double VTVisioXMLExportFilter::alphaForColor(const std::optional<QColor> &color)
{
    // A missing colour counts as opaque, which goes with the "0" that stringForColor gives for it.
    if (!color || !color->isValid())
        return 0.0;
    return 1.0 - color->alphaF();
}

// Names holding a visible character pass through with just the XML clean-up. A name of two spaces
// becomes two U+E020 characters.
QString VTVisioXMLExportFilter::escapedName(const QString &name)
{
    const QString legal = XMLText::legal(name);
    // An empty name stays empty; the mapping below is for text that trimming would wipe out
    // completely.
    if (legal.isEmpty() || !legal.trimmed().isEmpty())
        return legal;
    QString mapped;
    for (const QChar c : legal) {
        if (c == QLatin1Char('\t'))
            mapped += QChar(0xE009);
        else if (c == QLatin1Char(' '))
            mapped += QChar(0xE020);
        else if (c == QLatin1Char('\n'))
            mapped += QChar(0xE00A);
        else if (c.unicode() >= 0x20)
            mapped += c;
    }
    return mapped;
}

// Converts points to inches and compares both sides with the table. 612 by 1008 points is 8.5 by
// 14 inches and gives 5. The sides are not swapped, so a landscape size has to be turned by the
// caller first.
int VTVisioXMLExportFilter::windowsPaperCode(const QSizeF &portrait)
{
    const double w = portrait.width() / 72.0;
    const double h = portrait.height() / 72.0;
    // The tolerance is 0.001 inch, about 0.07 point: it absorbs rounding from the millimetre
    // sizes, but a size rounded to whole points can miss its row.
    for (const PaperEntry &entry : PaperSizes)
        if (std::fabs(entry.width - w) < 0.001 && std::fabs(entry.height - h) < 0.001)
            return entry.code;
    return 0;
}

// A page has one default shadow offset, so the drawn shadows are averaged. Vectors (2, 4) and (4,
// 8) sum to (6, 12) and give (3, -6); y changes sign because the page's y axis points up.
QPointF VTVisioXMLExportFilter::averageShadowVector(const VTModel &canvas)
{
    QPointF sum;
    int count = 0;
    // Held in a std::function because the lambda calls itself for nested groups; a plain auto
    // lambda could not name itself.
    std::function<void(const GraphicList &)> walk = [&](const GraphicList &graphics) {
        for (const GraphicPtr &graphic : graphics) {
            if (!graphic)
                continue;
            // A group contributes its members' shadows and not one of its own.
            if (const auto *group = dynamic_cast<const Group *>(graphic.get())) {
                walk(group->graphics());
                continue;
            }
            const auto shadow = graphic->shadowStyle();
            if (shadow && shadow->draws()) {
                sum += shadow->shadowVector();
                ++count;
            }
        }
    };
    walk(canvas.graphics());
    // Guards the division when no shadow is drawn, and also returns a plain zero when the vectors
    // cancel out.
    if (sum.isNull() || count == 0)
        return {};
    return QPointF(sum.x() / count, -sum.y() / count);
}

// Finds or adds the family in the document's font table and returns its position, which is the ID
// that the Fonts and FaceNames lists write later. Entries must therefore never be reordered or
// removed during an export.
int VTVisioXMLExportFilter::fontID(const QString &family)
{
    // The lookup uses the cleaned name, the same text that is stored, so a family with illegal
    // characters is not added again on each use.
    const QString name = family.isEmpty() ? QStringLiteral("Helvetica") : XMLText::legal(family);
    for (size_t index = 0; index < m_documentFontEntries.size(); ++index)
        if (m_documentFontEntries[index].name == name)
            return int(index);
    m_documentFontEntries.push_back(FontEntry {name, FontPanose::panose1String(name)});
    return int(m_documentFontEntries.size() - 1);
}

// Writes each fragment into its own buffer and joins them at the end. An error in one of the
// writers gives no data at all rather than a cut-off file.
std::optional<QByteArray> VTVisioXMLExportFilter::dataForPortfolio(const VTPortfolio &portfolio)
{
    // Without a document the print set-up falls back to the defaults of PrintInfo.
    const GraphDocument *document = portfolio.document();
    const PrintInfo print = document ? document->printInfo() : PrintInfo();

    // The pages first: their texts fill the font table, which comes before them in the file.
    QByteArray pages;
    {
        QBuffer buffer(&pages);
        buffer.open(QIODevice::WriteOnly);
        // No document start is written here, so the result is a bare fragment that can be placed
        // under the common root element.
        QXmlStreamWriter xml(&buffer);
        xml.writeStartElement(QStringLiteral("Pages"));
        int index = 0;
        // The index rises for canvases that exist, so page IDs have no gaps.
        // WindowState::pageIndex is written unchanged and has to follow the same numbering.
        for (const VTModelPtr &canvas : portfolio.models())
            if (canvas)
                writePage(xml, *canvas, index++, print);
        xml.writeEndElement();
        if (xml.hasError())
            return std::nullopt;
    }

    QByteArray head;
    {
        QBuffer buffer(&head);
        buffer.open(QIODevice::WriteOnly);
        QXmlStreamWriter xml(&buffer);
        xml.writeStartElement(QStringLiteral("DocumentSettings"));
        integerElement(xml, "GlueSettings", 12);
        integerElement(xml, "SnapSettings", 52);
        xml.writeEndElement();

        xml.writeStartElement(QStringLiteral("Colors"));
        // Written from the same table and in the same order that stringForColor searches, so an
        // index used in a shape names the right entry.
        for (size_t index = 0; index < DefaultColors.size(); ++index) {
            xml.writeStartElement(QStringLiteral("ColorEntry"));
            xml.writeAttribute(QStringLiteral("IX"), QString::number(index));
            xml.writeAttribute(QStringLiteral("RGB"), QString::fromLatin1(DefaultColors[index]).toUpper());
            xml.writeEndElement();
        }
        xml.writeEndElement();

        QSizeF paper = print.paperSize;
        const bool landscape = print.orientation == PrintInfo::Orientation::Landscape;
        const int code = windowsPaperCode(paper);
        m_pageSizeWasAvailableInWindows = code != 0;
        xml.writeStartElement(QStringLiteral("PrintSetup"));
        // A known size is written as its code alone; an unknown one is given by width and height
        // in inches.
        if (code != 0) {
            integerElement(xml, "PaperSize", code);
        } else {
            realElement(xml, "PaperWidth", paper.width() / 72.0);
            realElement(xml, "PaperHeight", paper.height() / 72.0);
        }
        integerElement(xml, "PrintLandscape", landscape ? 1 : 0);
        realElement(xml, "PageLeftMargin", print.leftMargin / 72.0);
        realElement(xml, "PageRightMargin", print.rightMargin / 72.0);
        realElement(xml, "PageTopMargin", print.topMargin / 72.0);
        realElement(xml, "PageBottomMargin", print.bottomMargin / 72.0);
        integerElement(xml, "PrintCenteredH", print.horizontallyCentered ? 1 : 0);
        integerElement(xml, "PrintCenteredV", print.verticallyCentered ? 1 : 0);
        xml.writeEndElement();

        xml.writeStartElement(QStringLiteral("Fonts"));
        // By now the pages are done and the table is complete. The position serves as ID here and
        // in the FaceNames list below, matching the Font cells of the texts.
        for (size_t index = 0; index < m_documentFontEntries.size(); ++index) {
            xml.writeStartElement(QStringLiteral("FontEntry"));
            xml.writeAttribute(QStringLiteral("ID"), QString::number(index));
            xml.writeAttribute(QStringLiteral("Name"), m_documentFontEntries[index].name);
            xml.writeEndElement();
        }
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("FaceNames"));
        for (size_t index = 0; index < m_documentFontEntries.size(); ++index) {
            xml.writeStartElement(QStringLiteral("FaceName"));
            xml.writeAttribute(QStringLiteral("ID"), QString::number(index));
            xml.writeAttribute(QStringLiteral("Name"), m_documentFontEntries[index].name);
            // The attribute is left out for families without PANOSE numbers.
            if (const std::optional<QString> &panose = m_documentFontEntries[index].panose)
                xml.writeAttribute(QStringLiteral("Panos"), *panose);
            xml.writeEndElement();
        }
        xml.writeEndElement();
        if (xml.hasError())
            return std::nullopt;
    }

    QByteArray tail;
    {
        QBuffer buffer(&tail);
        buffer.open(QIODevice::WriteOnly);
        QXmlStreamWriter xml(&buffer);
        xml.writeStartElement(QStringLiteral("Windows"));
        int id = 0;
        for (const WindowState &window : m_windows) {
            xml.writeStartElement(QStringLiteral("Window"));
            // The writer accepts attributes just until the first child element, so they all come
            // before the integerElement calls below.
            xml.writeAttribute(QStringLiteral("ID"), QString::number(id++));
            xml.writeAttribute(QStringLiteral("WindowType"), QStringLiteral("Drawing"));
            xml.writeAttribute(QStringLiteral("ViewScale"), numberText(window.zoomLevel));
            // The base value is 134217728 + 16 = 134217744. A zoomed window adds 1073741824,
            // giving 1207959568. The sum is 64 bits wide, so the high bits cannot overflow.
            qint64 state = (qint64(1) << 27) + (qint64(1) << 4);
            if (window.zoomed)
                state += qint64(1) << 30;
            if (window.miniaturized)
                state += qint64(1) << 29;
            xml.writeAttribute(QStringLiteral("WindowState"), QString::number(state));
            xml.writeAttribute(QStringLiteral("ContainerType"), QStringLiteral("Page"));
            xml.writeAttribute(QStringLiteral("Page"), QString::number(window.pageIndex));
            // The view is stored by its centre: a visible rectangle at x 0 that is 720 points wide
            // gives ViewCenterX 5.
            const QRectF visible = window.visibleRect;
            xml.writeAttribute(QStringLiteral("ViewCenterX"), numberText((visible.x() + visible.width() * 0.5) / 72.0));
            xml.writeAttribute(QStringLiteral("ViewCenterY"), numberText((visible.y() + visible.height() * 0.5) / 72.0));
            integerElement(xml, "ShowRulers", window.rulersVisible ? 1 : 0);
            integerElement(xml, "ShowGrid", window.gridVisible ? 1 : 0);
            integerElement(xml, "ShowPageBreaks", window.pageBreaksVisible ? 1 : 0);
            integerElement(xml, "ShowConnectionPoints", portfolio.magnetsVisible() ? 1 : 0);
            integerElement(xml, "GlueSettings", 12);
            integerElement(xml, "SnapSettings", window.snapsToGrid ? 54 : 52);
            realElement(xml, "TabSplitterPos", 0.5);
            xml.writeEndElement();
        }
        xml.writeEndElement();
        if (xml.hasError())
            return std::nullopt;
    }

    QByteArray data("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    // The root element is put together by hand, as the fragments carry no namespace of their own.
    // The order head, pages, tail is the order in the file.
    data += "<VisioDocument xmlns=\"" + CoreNamespace.toUtf8() + "\">";
    data += head;
    data += pages;
    data += tail;
    data += "</VisioDocument>\n";
    return data;
}

// Writes one canvas. The sheet's own settings come first, then the shapes, then the connections
// that refer to them.
void VTVisioXMLExportFilter::writePage(QXmlStreamWriter &xml, VTModel &canvas, int index, const PrintInfo &print)
{
    // Shape IDs and line records belong to one page; entries left from another page would let a
    // line connect to a shape that is not on this one.
    m_modelGraphicsTable.clear();
    m_modelLineGraphics.clear();
    m_temporaries.clear();

    xml.writeStartElement(QStringLiteral("Page"));
    xml.writeAttribute(QStringLiteral("ID"), QString::number(index));
    xml.writeAttribute(QStringLiteral("NameU"), escapedName(canvas.sheetTitle()));
    xml.writeAttribute(QStringLiteral("Name"), escapedName(canvas.sheetTitle()));

    m_canvasRect = canvas.finiteCanvasRect();
    const QSizeF page = print.paperSize;
    xml.writeStartElement(QStringLiteral("PageSheet"));
    const std::shared_ptr<GridInfo> grid = canvas.gridInfo();
    xml.writeStartElement(QStringLiteral("RulerGrid"));
    // Spacing is a length: the minor grid's spacing, not its count of steps.
    const double spacing = grid ? grid->minorGridSpacing() : GridInfo::defaultMajorGridSpacing();
    realElement(xml, "XGridSpacing", spacing / 72.0);
    realElement(xml, "YGridSpacing", spacing / 72.0);
    // The origin is the canvas corner with its sign turned: a canvas starting at x = -144 puts the
    // ruler's zero 2 inches in.
    realElement(xml, "XRulerOrigin", m_canvasRect.x() / -72.0);
    realElement(xml, "YRulerOrigin", m_canvasRect.y() / -72.0);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("PageProps"));
    realElement(xml, "PageScale", canvas.scale());
    realElement(xml, "DrawingScale", 1.0);
    // For sizing mode 0 the element is left out altogether.
    if (int(canvas.canvasSizingMode()) != 0)
        integerElement(xml, "DrawingResizeType", 1);
    realElement(xml, "PageWidth", m_canvasRect.width() / 72.0);
    realElement(xml, "PageHeight", m_canvasRect.height() / 72.0);
    const bool matchesPaper = m_pageSizeWasAvailableInWindows && std::fabs(m_canvasRect.width() - page.width()) < 0.001
                              && std::fabs(m_canvasRect.height() - page.height()) < 0.001;
    integerElement(xml, "DrawingSizeType", matchesPaper ? 0 : 3);
    const QPointF shadow = averageShadowVector(canvas);
    realElement(xml, "ShdwOffsetX", shadow.x() / 72.0);
    realElement(xml, "ShdwOffsetY", shadow.y() / 72.0);
    xml.writeEndElement();
    int layerIndex = 0;
    // Null layers are skipped without using up an index, so the IX numbers follow each other
    // without gaps.
    for (const VTLayerPtr &layer : canvas.combinedLayers()) {
        if (!layer)
            continue;
        xml.writeStartElement(QStringLiteral("Layer"));
        xml.writeAttribute(QStringLiteral("IX"), QString::number(layerIndex++));
        xml.writeTextElement(QStringLiteral("Name"), XMLText::legal(layer->name()));
        integerElement(xml, "Visible", layer->isVisible() ? 1 : 0);
        integerElement(xml, "Print", layer->isPrintable() ? 1 : 0);
        integerElement(xml, "Lock", layer->isLocked() ? 1 : 0);
        realElement(xml, "ColorTrans", 1.0 - layer->opacity());
        xml.writeEndElement();
    }
    xml.writeEndElement(); // PageSheet

    writeGraphics(xml, canvas.graphics(), canvas, m_canvasRect);

    xml.writeStartElement(QStringLiteral("Connects"));
    // Runs after all shapes of the page, because a line can be glued to a graphic that is written
    // after it. writeConnect skips ends that are not glued.
    for (const LineRecord &line : m_modelLineGraphics) {
        writeConnect(xml, line, false);
        writeConnect(xml, line, true);
    }
    xml.writeEndElement();
    xml.writeEndElement(); // Page

    // Also lets go of the graphics that the line records hold as targets, and of pointers that
    // would be stale after the canvas is gone.
    m_modelGraphicsTable.clear();
    m_modelLineGraphics.clear();
    m_temporaries.clear();
}
