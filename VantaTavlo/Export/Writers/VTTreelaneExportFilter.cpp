/*
 * Writes an outline as an XML document in memory. dataForNodes drives the work with one stream
 * writer: the named styles come first, then the columns, then the items, which writeOutlineTopic
 * writes recursively. Text passes through writeRunElement, which splits it into runs and has
 * writeFontStyle describe their look. The named styles and the styles by graphic are state set
 * beforehand, in the form the two static methods return. The helpers share the writer, so each
 * must close the elements it opens.
 */
#include "VTTreelaneExportFilter.h"

#include "XMLText.h"

#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Layout/LayoutManager.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Text/TextAttributes.h>
#include <TavloShapes/TextStyles/VSNamedStyle.h>
#include <TavloShapes/TextStyles/VSStyleAttribute.h>
#include <TavloShapes/TextStyles/VSStyleContext.h>
#include <TavloShapes/TextStyles/VSStyleXML.h>

#include <QtCore/QBuffer>
#include <QtCore/QXmlStreamWriter>
#include <QtGui/QColor>

#include <cmath>

namespace {

/// Deeper outlines are cut off: the writer recurses once per level.
constexpr int DeepestLevel = 2000;

// What differs between the columns; the attributes they have in common are set in writeColumns.
struct Column
{
    QString title;
    bool outline;
    bool notes;
    int width;
};

// The order matters, since writeColumns numbers the columns by position: the notes column becomes
// ":0" and the title column ":1".
const Column Columns[] = {{QString(), false, true, 100}, {QStringLiteral("Title"), true, false, 200}};

// Converts to RGB first, so that colours given in another model have red, green and blue parts to
// read. Parts run from 0 to 1, and alpha is written just for a colour that is not opaque: red with
// alpha 128 of 255 gives r="1" g="0" b="0" a="0.501961".
void writeColor(QXmlStreamWriter &xml, const QColor &given)
{
    const QColor color = given.toRgb();
    xml.writeStartElement(VSStyleXML::Color);
    xml.writeAttribute(QStringLiteral("r"), QString::number(color.redF(), 'g', 6));
    xml.writeAttribute(QStringLiteral("g"), QString::number(color.greenF(), 'g', 6));
    xml.writeAttribute(QStringLiteral("b"), QString::number(color.blueF(), 'g', 6));
    if (color.alphaF() < 1.0)
        xml.writeAttribute(QStringLiteral("a"), QString::number(color.alphaF(), 'g', 6));
    xml.writeEndElement();
}

// The writer escapes markup characters in `text`, but callers pass font names through
// XMLText::legal first, as those may hold characters XML does not allow.
void writeValue(QXmlStreamWriter &xml, const QString &key, const QString &text)
{
    xml.writeStartElement(VSStyleXML::Value);
    xml.writeAttribute(VSStyleXML::Key, key);
    xml.writeCharacters(text);
    xml.writeEndElement();
}

// The colour is a nested element here, where writeValue puts plain characters.
void writeColorValue(QXmlStreamWriter &xml, const QString &key, const QColor &color)
{
    xml.writeStartElement(VSStyleXML::Value);
    xml.writeAttribute(VSStyleXML::Key, key);
    writeColor(xml, color);
    xml.writeEndElement();
}

// Keeps the order of the list, which runs from the nearest style outwards.
void writeInherited(QXmlStreamWriter &xml, const QStringList &identifiers)
{
    for (const QString &identifier : identifiers) {
        xml.writeStartElement(VSStyleXML::InheritedStyle);
        xml.writeAttribute(VSStyleXML::Identifier, XMLText::legal(identifier));
        xml.writeEndElement();
    }
}

// Keeps the order of the cascade and passes over entries that have no identifier to refer to:
// styles that are not named, and null ones, for which the cast gives null.
QStringList namedIdentifiers(const std::vector<VSStylePtr> &cascade)
{
    QStringList identifiers;
    for (const VSStylePtr &style : cascade)
        if (const auto *named = dynamic_cast<const VSNamedStyle *>(style.get()))
            identifiers << named->identifier();
    return identifiers;
}

// Six decimals whatever the value: 12 becomes "12.000000".
QString fixed(double value)
{
    return QString::asprintf("%f", value);
}

// Tells whether a run can go without a style element. Helvetica 12 in opaque white or with no
// colour is plain, while the same text in black is not. An attribute added to writeFontStyle must
// be tested here too, or it is lost on text that is plain otherwise.
bool isPlain(const CharacterAttributes &a)
{
    const bool whiteOrNone = !a.foregroundColor.isValid() || a.foregroundColor == QColor(255, 255, 255, 255);
    return a.fontFamily == QLatin1String("Helvetica") && !a.italic && a.fontSize == 12.0 && whiteOrNone
           && a.fontWeight == FontWeight::Normal
           && !a.underline && !a.underlineColor && !a.strikethrough && !a.strikethroughColor && !a.shadow
           && (!a.kerning || *a.kerning == 0.0);
}

/// The outline's line values of an underline ("underline") or a strikethrough.
void writeLineStyle(QXmlStreamWriter &xml, const QString &prefix, int style, const std::optional<QColor> &color,
                    bool affinity)
{
    // Zero means no line, and then a line colour is not written either.
    if (!style)
        return;
    writeValue(xml, prefix + QStringLiteral("-style"), VSStyleXML::lineStyleName(style));
    if (color)
        writeColorValue(xml, prefix + QStringLiteral("-color"), *color);
    // The style is a set of bits, of which ByWord is one. Just the underline asks for this value;
    // writeFontStyle passes false for the strikethrough.
    if (affinity && (style & TextLineStyle::ByWord))
        writeValue(xml, prefix + QStringLiteral("-affinity"), QStringLiteral("by word"));
    if (const QString pattern = VSStyleXML::linePatternName(style); !pattern.isEmpty())
        writeValue(xml, prefix + QStringLiteral("-pattern"), pattern);
}

// Besides the usual two, this takes the Unicode line and paragraph separators and the next-line
// control character U+0085.
bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == u'\x85';
}

/// The characters of `run` (of `plain`, the plain text of `text`) as the outline writes them: where a table cell that its row goes on
/// after ends, the cell's text loses its line breaks at both ends and takes a tab, so a row of
/// cells reads as one line of tab-separated text.
QString runCharacters(const AttributedString &text, const QString &plain, const CharacterRun &run)
{
    QString written;
    for (int at = run.start; at < run.end();) {
        // One run may span several cells, so it is cut at paragraph ends. For a run over "A\nB\n"
        // whose first paragraph is a cell with another after it in the row, the pieces are "A\n"
        // and "B\n", and the result is "A\tB\n".
        int paragraphStart = 0;
        int paragraphLength = 0;
        text.paragraphRangeAt(at, &paragraphStart, &paragraphLength);
        const int paragraphEnd = paragraphStart + paragraphLength;
        // If the paragraph found does not reach past `at`, the rest of the run is taken in one
        // piece, so the loop always moves forward.
        const int end = paragraphEnd > at ? std::min(run.end(), paragraphEnd) : run.end();
        QStringView piece = QStringView(plain).mid(at, end - at);
        // The tab belongs to the end of the cell. A run that stops inside the paragraph adds none
        // and leaves it to the run that reaches the end.
        if (end == paragraphEnd && text.paragraphAttributesAt(paragraphStart).endsCellBeforeRowEnd) {
            while (!piece.isEmpty() && isLineBreak(piece.front()))
                piece = piece.mid(1);
            while (!piece.isEmpty() && isLineBreak(piece.back()))
                piece.chop(1);
            written += piece;
            written += u'\t';
        } else {
            written += piece;
        }
        at = end;
    }
    return written;
}

} // namespace

// Copies the styles into plain values, so that writing them later does not touch the style
// objects. Just what a style defines itself is taken, as the rest follows from the styles it
// inherits. Attributes without a case below are left out of the outline.
std::vector<VTTreelaneExportFilter::NamedStyle> VTTreelaneExportFilter::namedStylesOf(const VSStyleContext &context)
{
    std::vector<NamedStyle> styles;
    for (const VSNamedStylePtr &style : context.namedStyles()) {
        if (!style)
            continue;
        // Identifier and name are stored as they are and made legal for XML in writeNamedStyles,
        // unlike the font family, which is made legal here.
        NamedStyle written {style->identifier(), style->name(), {}, namedIdentifiers(style->cascadeStyles())};
        for (const VSStyleAttribute *attribute : style->locallyDefinedAttributes()) {
            const QVariant value = style->localValueForAttribute(attribute);
            // Attributes are told apart by address, as each accessor's result stands for one
            // attribute. Colours are stored as QColor and all other values as text, which is how
            // writeNamedStyles knows which element to write.
            if (attribute == VSStyleAttribute::fontFamilyName())
                written.values.emplace_back(QStringLiteral("font-family"), XMLText::legal(value.toString()));
            else if (attribute == VSStyleAttribute::fontSize())
                written.values.emplace_back(QStringLiteral("font-size"), fixed(value.toDouble()));
            else if (attribute == VSStyleAttribute::fontWeight())
                written.values.emplace_back(QStringLiteral("font-weight"),
                                            fixed(VSStyleXML::weightValue(int(std::lround(value.toDouble())))));
            else if (attribute == VSStyleAttribute::fontItalic())
                written.values.emplace_back(QStringLiteral("font-italic"),
                                            value.toBool() ? QStringLiteral("yes") : QStringLiteral("no"));
            else if (attribute == VSStyleAttribute::fontFillColor())
                written.values.emplace_back(QStringLiteral("font-fill"), value.value<QColor>());
            else if (attribute == VSStyleAttribute::underlineStyle())
                written.values.emplace_back(QStringLiteral("underline-style"), attribute->nameForEnum(value.toInt()));
            else if (attribute == VSStyleAttribute::strikethroughStyle())
                written.values.emplace_back(QStringLiteral("strikethrough-style"), attribute->nameForEnum(value.toInt()));
            else if (attribute == VSStyleAttribute::kerningAdjustment())
                written.values.emplace_back(QStringLiteral("kerning-adjust"), fixed(value.toDouble()));
        }
        styles.push_back(std::move(written));
    }
    return styles;
}

// Empty for a graphic that holds no text, has no text style set or returns a null one. The lists
// are meant for setGraphicNamedStyles, keyed by the same graphic.
QStringList VTTreelaneExportFilter::namedStylesOfGraphic(const Graphic &graphic)
{
    const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
    if (!solid || !solid->hasTextStyle())
        return {};
    const std::shared_ptr<VSStyle> style = solid->textStyle();
    return style ? namedIdentifiers(style->cascadeStyles()) : QStringList();
}

// With no styles the list element is left out altogether.
void VTTreelaneExportFilter::writeNamedStyles(QXmlStreamWriter &xml) const
{
    if (m_namedStyles.empty())
        return;
    xml.writeStartElement(VSStyleXML::NamedStyleList);
    for (const NamedStyle &style : m_namedStyles) {
        xml.writeStartElement(VSStyleXML::NamedStyle);
        xml.writeAttribute(VSStyleXML::Identifier, XMLText::legal(style.identifier));
        xml.writeAttribute(VSStyleXML::Name, XMLText::legal(style.name));
        writeInherited(xml, style.inherits);
        for (const auto &[key, value] : style.values) {
            // The type held in the variant decides the form, so a colour stored as text would come
            // out as plain characters.
            if (value.metaType() == QMetaType::fromType<QColor>())
                writeColorValue(xml, key, value.value<QColor>());
            else
                writeValue(xml, key, value.toString());
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// Builds the nodes from the graphics and then takes the same path as dataForNodes, with the same
// result on failure.
std::optional<QByteArray> VTTreelaneExportFilter::dataForGraphics(const GraphicList &graphics, VTModel *canvas) const
{
    return dataForNodes(LayoutManager::outlineForGraphics(graphics, canvas, true));
}

// An empty list still gives a complete document with an empty root. Null nodes are skipped.
std::optional<QByteArray> VTTreelaneExportFilter::dataForNodes(const std::vector<VTOutlineNodePtr> &nodes) const
{
    QByteArray data;
    // The buffer writes straight into `data`, which is declared first so that it outlives the
    // buffer.
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    // No indentation: the text of "lit" must stay exactly as it is.
    xml.setAutoFormatting(false);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE outline PUBLIC \"%1\" \"%2\">").arg(PublicIdentifier, SystemIdentifier));
    xml.writeStartElement(QStringLiteral("outline"));
    // The declaration goes onto the start tag of "outline", which is still open, so it must come
    // before the first child is written.
    xml.writeDefaultNamespace(Namespace);
    // Before everything whose styles may inherit them.
    writeNamedStyles(xml);
    writeColumns(xml);
    xml.writeStartElement(QStringLiteral("root"));
    for (const VTOutlineNodePtr &node : nodes)
        if (node)
            writeOutlineTopic(*node, xml, 0);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // The writer remembers an error from any earlier call, so one check at the end covers the
    // whole document, and a partly written one is not returned.
    if (xml.hasError()) {
        qWarning("The outline could not be written as XML");
        return std::nullopt;
    }
    return data;
}

// Describes the table of columns that the items' values and notes belong to.
void VTTreelaneExportFilter::writeColumns(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("columns"));
    int index = 0;
    for (const Column &column : Columns) {
        xml.writeStartElement(QStringLiteral("column"));
        xml.writeAttribute(QStringLiteral("is-outline-column"), column.outline ? QStringLiteral("yes") : QStringLiteral("no"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral(":%1").arg(index++));
        xml.writeAttribute(QStringLiteral("is-note-column"), column.notes ? QStringLiteral("yes") : QStringLiteral("no"));
        xml.writeAttribute(QStringLiteral("maximum-width"), QStringLiteral("1000000"));
        xml.writeAttribute(QStringLiteral("minimum-width"), QStringLiteral("13"));
        xml.writeAttribute(QStringLiteral("prints"), QStringLiteral("yes"));
        xml.writeAttribute(QStringLiteral("sort"), QStringLiteral("none"));
        xml.writeAttribute(QStringLiteral("status-sort"), QStringLiteral("none"));
        xml.writeAttribute(QStringLiteral("text-export-width"), QStringLiteral("40"));
        xml.writeAttribute(QStringLiteral("width"), QString::number(column.width));
        xml.writeAttribute(QStringLiteral("type"), QStringLiteral("text"));
        xml.writeStartElement(QStringLiteral("title"));
        xml.writeStartElement(QStringLiteral("text"));
        xml.writeStartElement(QStringLiteral("p"));
        xml.writeStartElement(QStringLiteral("run"));
        // A column without a title keeps its empty run but gets no "lit" element.
        if (!column.title.isEmpty())
            xml.writeTextElement(QStringLiteral("lit"), column.title);
        // Closes run, p, text, title and column, in that order.
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// Writes one item: its style, its text, its note and then its children by recursion. `depth` is 0
// for the nodes under the root and bounds the recursion.
void VTTreelaneExportFilter::writeOutlineTopic(const VTOutlineNode &node, QXmlStreamWriter &xml, int depth) const
{
    xml.writeStartElement(QStringLiteral("item"));
    xml.writeAttribute(QStringLiteral("children-are-sections"), QStringLiteral("no"));
    xml.writeAttribute(QStringLiteral("expanded"), QStringLiteral("yes"));
    xml.writeAttribute(QStringLiteral("state"), QStringLiteral("unchecked"));

    const GraphicPtr graphic = node.graphic();
    const auto fill = graphic ? graphic->fillStyle() : nullptr;
    // A fill that does not draw leaves the colour invalid, which stands for no background below.
    const QColor background = fill && fill->draws() ? fill->color().toQColor() : QColor();
    // Found by address, so the map must be keyed by the very objects the nodes return; a copy of a
    // graphic would find no styles.
    const auto named = graphic ? m_graphicNamedStyles.find(graphic.get()) : m_graphicNamedStyles.end();
    const QStringList inherits = named != m_graphicNamedStyles.end() ? named->second : QStringList();
    // Written just when there is something to put in it, so a plain item has no empty style
    // element.
    if (background.isValid() || !inherits.isEmpty()) {
        xml.writeStartElement(VSStyleXML::Style);
        writeInherited(xml, inherits);
        if (background.isValid())
            writeColorValue(xml, QStringLiteral("text-background-color"), background);
        xml.writeEndElement();
    }

    xml.writeStartElement(QStringLiteral("values"));
    // A node of a graphic is its text, with its runs; other nodes (canvases) are their plain text.
    const auto *solid = dynamic_cast<const SolidGraphic *>(graphic.get());
    // A graphic whose own text is empty falls back to the node's text, as does a node without a
    // graphic.
    if (solid && !solid->textContents().isEmpty())
        writeRunElement(solid->textContents(), xml);
    else
        writeRunElement(AttributedString(node.text()), xml);
    xml.writeEndElement();

    if (graphic && !graphic->notes().plainText().isEmpty()) {
        xml.writeStartElement(QStringLiteral("note"));
        xml.writeAttribute(QStringLiteral("expanded"), QStringLiteral("no"));
        writeRunElement(graphic->notes(), xml);
        xml.writeEndElement();
    }

    // Items at depth 1999 still write children, at depth 2000, and those write none, so 2001
    // levels fit in the outline.
    if (depth < DeepestLevel) {
        for (const VTOutlineNodePtr &child : node.children()) {
            if (!child)
                continue;
            xml.writeStartElement(QStringLiteral("children"));
            writeOutlineTopic(*child, xml, depth + 1);
            xml.writeEndElement();
        }
    }
    xml.writeEndElement();
}

// Puts the whole text in one paragraph element, with a run element for each character run that is
// not empty. Text without runs is written as a single unstyled run, and empty text leaves the
// paragraph empty.
void VTTreelaneExportFilter::writeRunElement(const AttributedString &text, QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("text"));
    xml.writeStartElement(QStringLiteral("p"));
    const QString plain = text.plainText();
    const auto &runs = text.characterRuns();
    // Null attributes mean a run with neither style nor link.
    auto writeRun = [&](const QString &characters, const CharacterAttributes *attributes) {
        xml.writeStartElement(QStringLiteral("run"));
        if (attributes)
            writeFontStyle(*attributes, xml);
        xml.writeStartElement(QStringLiteral("lit"));
        const QString clean = XMLText::legal(characters);
        // Linked text is written as a cell element: the characters go into its name attribute
        // instead of standing as text inside "lit".
        if (attributes && !attributes->link.isEmpty()) {
            xml.writeStartElement(QStringLiteral("cell"));
            xml.writeAttribute(QStringLiteral("href"), XMLText::legal(attributes->link));
            xml.writeAttribute(QStringLiteral("name"), clean);
            xml.writeEndElement();
        } else {
            xml.writeCharacters(clean);
        }
        xml.writeEndElement();
        xml.writeEndElement();
    };
    if (runs.isEmpty()) {
        if (!plain.isEmpty())
            writeRun(plain, nullptr);
    } else {
        // Runs of length zero are skipped, as they would give empty run elements.
        for (const CharacterRun &run : runs)
            if (run.length > 0)
                writeRun(runCharacters(text, plain, run), &run.value);
    }
    xml.writeEndElement();
    xml.writeEndElement();
}

// Writes the look of a run in full instead of its difference from the item's style. Nothing is
// written for a plain run or for one without a font family.
void VTTreelaneExportFilter::writeFontStyle(const CharacterAttributes &a, QXmlStreamWriter &xml) const
{
    if (a.fontFamily.isEmpty() || isPlain(a))
        return;
    xml.writeStartElement(VSStyleXML::Style);
    writeValue(xml, QStringLiteral("font-family"), XMLText::legal(a.fontFamily));
    writeValue(xml, QStringLiteral("font-size"), fixed(a.fontSize));
    if (a.foregroundColor.isValid())
        writeColorValue(xml, QStringLiteral("font-fill"), a.foregroundColor);
    if (a.italic)
        writeValue(xml, QStringLiteral("font-italic"), QStringLiteral("yes"));
    // A weight value of 0 is taken as nothing to state and is left out.
    if (const double weight = VSStyleXML::weightValue(a.fontWeight); weight != 0)
        writeValue(xml, QStringLiteral("font-weight"), fixed(weight));
    writeLineStyle(xml, QStringLiteral("underline"), a.underline, a.underlineColor, true);
    writeLineStyle(xml, QStringLiteral("strikethrough"), a.strikethrough, a.strikethroughColor, false);
    // A shadow takes three values. With an offset of (3, 5), the size written has the width 3 and
    // the height -5.
    if (a.shadow) {
        writeColorValue(xml, QStringLiteral("shadow-color"), a.shadow->color);
        // The outline measures the height upwards; the text's offset goes down.
        writeValue(xml, QStringLiteral("shadow-offset"),
                   VSStyleXML::sizeText(QSizeF(a.shadow->offset.x(), -a.shadow->offset.y())));
        writeValue(xml, QStringLiteral("shadow-radius"), fixed(a.shadow->blurRadius));
    }
    // Kerning of zero is treated like no kerning, which agrees with isPlain.
    if (a.kerning && *a.kerning != 0.0)
        writeValue(xml, QStringLiteral("kerning-adjust"), fixed(*a.kerning));
    xml.writeEndElement();
}
