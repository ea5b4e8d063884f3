#include "VTTreelaneExportFilter.h"

#include "XMLText.h"

#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Layout/LayoutManager.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Text/TextAttributes.h>

#include <QtCore/QBuffer>
#include <QtCore/QXmlStreamWriter>
#include <QtGui/QColor>

namespace {

/// Deeper outlines are cut off: the writer recurses once per level.
constexpr int DeepestLevel = 2000;

struct Column
{
    QString title;
    bool outline;
    bool notes;
    int width;
};

const Column Columns[] = {{QString(), false, true, 100}, {QStringLiteral("Title"), true, false, 200}};

void writeColor(QXmlStreamWriter &xml, const QColor &given)
{
    const QColor color = given.toRgb();
    xml.writeStartElement(QStringLiteral("color"));
    xml.writeAttribute(QStringLiteral("r"), QString::number(color.redF(), 'g', 6));
    xml.writeAttribute(QStringLiteral("g"), QString::number(color.greenF(), 'g', 6));
    xml.writeAttribute(QStringLiteral("b"), QString::number(color.blueF(), 'g', 6));
    if (color.alphaF() < 1.0)
        xml.writeAttribute(QStringLiteral("a"), QString::number(color.alphaF(), 'g', 6));
    xml.writeEndElement();
}

void writeValue(QXmlStreamWriter &xml, const QString &key, const QString &text)
{
    xml.writeStartElement(QStringLiteral("value"));
    xml.writeAttribute(QStringLiteral("key"), key);
    xml.writeCharacters(text);
    xml.writeEndElement();
}

QString fixed(double value)
{
    return QString::asprintf("%f", value);
}

bool isPlain(const CharacterAttributes &a)
{
    const bool whiteOrNone = !a.foregroundColor.isValid() || a.foregroundColor == QColor(255, 255, 255, 255);
    return a.fontFamily == QLatin1String("Helvetica") && a.fontSize == 12.0 && whiteOrNone && !a.isBold()
           && !a.underline && !a.strikethrough && (!a.kerning || *a.kerning == 0.0);
}

} // namespace

std::optional<QByteArray> VTTreelaneExportFilter::dataForGraphics(const GraphicList &graphics, VTModel *canvas) const
{
    return dataForNodes(LayoutManager::outlineForGraphics(graphics, canvas, true));
}

std::optional<QByteArray> VTTreelaneExportFilter::dataForNodes(const std::vector<VTOutlineNodePtr> &nodes) const
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    // No indentation: the text of "lit" must stay exactly as it is.
    xml.setAutoFormatting(false);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE outline PUBLIC \"%1\" \"%2\">").arg(PublicIdentifier, SystemIdentifier));
    xml.writeStartElement(QStringLiteral("outline"));
    xml.writeDefaultNamespace(Namespace);
    writeColumns(xml);
    xml.writeStartElement(QStringLiteral("root"));
    for (const VTOutlineNodePtr &node : nodes)
        if (node)
            writeOutlineTopic(*node, xml, 0);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError()) {
        qWarning("The outline could not be written as XML");
        return std::nullopt;
    }
    return data;
}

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
        if (!column.title.isEmpty())
            xml.writeTextElement(QStringLiteral("lit"), column.title);
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void VTTreelaneExportFilter::writeOutlineTopic(const VTOutlineNode &node, QXmlStreamWriter &xml, int depth) const
{
    xml.writeStartElement(QStringLiteral("item"));
    xml.writeAttribute(QStringLiteral("children-are-sections"), QStringLiteral("no"));
    xml.writeAttribute(QStringLiteral("expanded"), QStringLiteral("yes"));
    xml.writeAttribute(QStringLiteral("state"), QStringLiteral("unchecked"));

    const GraphicPtr graphic = node.graphic();
    const auto fill = graphic ? graphic->fillStyle() : nullptr;
    if (fill && fill->draws()) {
        const QColor color = fill->color().toQColor();
        if (color.isValid()) {
            xml.writeStartElement(QStringLiteral("style"));
            xml.writeStartElement(QStringLiteral("value"));
            xml.writeAttribute(QStringLiteral("key"), QStringLiteral("text-background-color"));
            writeColor(xml, color);
            xml.writeEndElement();
            xml.writeEndElement();
        }
    }

    xml.writeStartElement(QStringLiteral("values"));
    // A node of a graphic is its text, with its runs; other nodes (canvases) are their plain text.
    const auto *solid = dynamic_cast<const SolidGraphic *>(graphic.get());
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

void VTTreelaneExportFilter::writeRunElement(const AttributedString &text, QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("text"));
    xml.writeStartElement(QStringLiteral("p"));
    const QString plain = text.plainText();
    const auto &runs = text.characterRuns();
    auto writeRun = [&](const QString &characters, const CharacterAttributes *attributes) {
        xml.writeStartElement(QStringLiteral("run"));
        if (attributes)
            writeFontStyle(*attributes, xml);
        xml.writeStartElement(QStringLiteral("lit"));
        const QString clean = XMLText::legal(characters);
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
        for (const CharacterRun &run : runs)
            if (run.length > 0)
                writeRun(plain.mid(run.start, run.length), &run.value);
    }
    xml.writeEndElement();
    xml.writeEndElement();
}

void VTTreelaneExportFilter::writeFontStyle(const CharacterAttributes &a, QXmlStreamWriter &xml) const
{
    if (a.fontFamily.isEmpty() || isPlain(a))
        return;
    xml.writeStartElement(QStringLiteral("style"));
    writeValue(xml, QStringLiteral("font-family"), XMLText::legal(a.fontFamily));
    writeValue(xml, QStringLiteral("font-size"), fixed(a.fontSize));
    if (a.foregroundColor.isValid()) {
        xml.writeStartElement(QStringLiteral("value"));
        xml.writeAttribute(QStringLiteral("key"), QStringLiteral("font-fill"));
        writeColor(xml, a.foregroundColor);
        xml.writeEndElement();
    }
    if (a.italic)
        writeValue(xml, QStringLiteral("font-italic"), QStringLiteral("yes"));
    if (a.isBold())
        writeValue(xml, QStringLiteral("font-weight"), fixed(9.0));
    if (a.underline)
        writeValue(xml, QStringLiteral("underline-style"), QStringLiteral("single"));
    if (a.strikethrough)
        writeValue(xml, QStringLiteral("strikethrough-style"), QStringLiteral("single"));
    if (a.kerning && *a.kerning != 0.0)
        writeValue(xml, QStringLiteral("kerning-adjust"), fixed(*a.kerning));
    xml.writeEndElement();
}
