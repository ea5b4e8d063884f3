// The streamed read of Visio XML: elements copied for the importer read as the parsed ones,
// and the parts of a document come in file order from the reading thread, which ends with
// the document, at a break in it, or when the read is given up.

#include <XML/VisioCells.h>
#include <XML/VisioElementCopy.h>
#include <XML/VisioPartStream.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <memory>

namespace {

struct DocumentFree
{
    void operator()(xmlDoc *document) const { xmlFreeDoc(document); }
};
struct ReaderFree
{
    void operator()(xmlTextReader *reader) const { xmlFreeTextReader(reader); }
};
using Reader = std::unique_ptr<xmlTextReader, ReaderFree>;

/// Everything the importer can see of an element: names, the attributes asked for, texts
/// and the kinds of the other nodes, in order.
QString described(const xmlNode *node, const QStringList &attributes)
{
    QString out = VisioCells::name(node) + QLatin1Char('(');
    for (const QString &attribute : attributes) {
        const QByteArray key = attribute.toUtf8();
        if (VisioCells::hasAttribute(node, key.constData()))
            out += attribute + QLatin1Char('=') + VisioCells::attribute(node, key.constData()) + QLatin1Char(' ');
    }
    out += QLatin1String("text=") + VisioCells::text(node) + QLatin1Char(')');
    for (const xmlNode *c = node->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE)
            out += QLatin1Char('[') + described(c, attributes) + QLatin1Char(']');
        else
            out += QStringLiteral("{%1}").arg(int(c->type));
    }
    return out;
}

QByteArray generatedDrawing(int shapes, bool complete = true)
{
    QByteArray xml = "<?xml version='1.0'?><VisioDocument><Colors><ColorEntry IX='24' RGB='#102030'/></Colors>"
                     "<Pages><Page ID='0' NameU='first'><PageSheet><PageProps><PageWidth>10</PageWidth></PageProps>"
                     "</PageSheet><Shapes>\n";
    for (int i = 0; i < shapes; ++i)
        xml += "<Shape ID='" + QByteArray::number(i) + "'><XForm><PinX>" + QByteArray::number(i)
            + "</PinX></XForm><Text>box " + QByteArray::number(i) + "</Text></Shape>\n";
    xml += "</Shapes><Connects><Connect FromSheet='1' ToSheet='2'/></Connects></Page>";
    if (complete)
        xml += "<Page ID='1' Name='empty'/></Pages></VisioDocument>";
    return xml;
}

/// A reader over `xml` standing on its root element, as the importer hands it to a stream.
Reader readerOnRoot(const QByteArray &xml)
{
    Reader reader(xmlReaderForMemory(xml.constData(), int(xml.size()), nullptr, nullptr, XML_PARSE_NONET));
    int status = xmlTextReaderRead(reader.get());
    while (status == 1 && xmlTextReaderNodeType(reader.get()) != XML_READER_TYPE_ELEMENT)
        status = xmlTextReaderRead(reader.get());
    EXPECT_EQ(status, 1);
    return reader;
}

} // namespace

TEST(VisioStreamTest, ElementCopiesReadAsTheirOriginals)
{
    // A document type with an attribute default and an entity, an attribute made of parts,
    // every kind of node an element may hold, and deep nesting.
    QByteArray xml = "<?xml version='1.0'?><!DOCTYPE VisioDocument [<!ATTLIST Shape Type CDATA 'Shape'>"
                     "<!ENTITY who 'world'>]><VisioDocument><Shape ID='1' NameU='a &who; b' Del=''>"
                     "<XForm><PinX>1.5</PinX><PinY> 2 </PinY></XForm><!-- note --><?pi data?>"
                     "<Text><cp IX='0'/>hello <![CDATA[<raw>]]> &who;<fld IX='1'>field</fld>\n</Text>";
    for (int i = 0; i < 300; ++i)
        xml += "<Shapes><Shape ID='n" + QByteArray::number(i) + "'>";
    for (int i = 0; i < 300; ++i)
        xml += "</Shape></Shapes>";
    xml += "<Geom IX='0'/></Shape></VisioDocument>";
    std::unique_ptr<xmlDoc, DocumentFree> document(
        xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_HUGE));
    ASSERT_TRUE(document);
    const xmlNode *shape = VisioCells::child(xmlDocGetRootElement(document.get()), "Shape");
    ASSERT_TRUE(shape);
    const QStringList attributes {QStringLiteral("ID"), QStringLiteral("NameU"), QStringLiteral("Del"),
                                  QStringLiteral("IX"), QStringLiteral("Type"), QStringLiteral("Missing")};
    const QString original = described(shape, attributes);
    ASSERT_TRUE(original.contains(QLatin1String("NameU=a world b")));
    ASSERT_TRUE(original.contains(QLatin1String("Type=Shape")));

    const VisioElementCopy kept = VisioElementCopy::of(shape, true);
    ASSERT_TRUE(kept);
    EXPECT_EQ(described(kept.root(), attributes).toStdString(), original.toStdString());
    EXPECT_EQ(kept.root()->parent, nullptr);
    EXPECT_EQ(kept.root()->next, nullptr);

    // Without the document, its declared defaults are gone and nothing else changes.
    const VisioElementCopy alone = VisioElementCopy::of(shape, false);
    QString withoutDefaults = original;
    withoutDefaults.replace(QLatin1String("Type=Shape "), QString());
    EXPECT_EQ(described(alone.root(), attributes).toStdString(), withoutDefaults.toStdString());

    EXPECT_FALSE(VisioElementCopy::of(shape->children->next, true)) << "only elements are copied (this is the comment)";
    EXPECT_FALSE(VisioElementCopy::of(nullptr, true));
}

TEST(VisioStreamTest, PartsComeInFileOrderFromTheReadingThread)
{
    using Kind = VisioStreamPart::Kind;
    // More shapes than the stream keeps ready, so the reading thread waits for the importer.
    const int shapes = int(VisioPartStream::MaximumReadyParts) * 4;
    const QByteArray xml = generatedDrawing(shapes);
    Reader reader = readerOnRoot(xml);
    VisioPartStream stream(reader.get(), false, QString());
    QStringList kinds;
    int shapeCount = 0;
    VisioStreamPart part;
    while ((part = stream.next()).kind != Kind::End) {
        switch (part.kind) {
        case Kind::TopLevel: kinds << VisioCells::name(part.tree.root()); break;
        case Kind::PageBegin: kinds << QStringLiteral("page %1 %2").arg(part.id, part.hasName ? part.name : part.nameU); break;
        case Kind::PageSheet: kinds << QStringLiteral("sheet"); break;
        case Kind::Shape:
            EXPECT_EQ(VisioCells::attribute(part.tree.root(), "ID"), QString::number(shapeCount));
            EXPECT_EQ(VisioCells::text(VisioCells::child(part.tree.root(), "Text")), QStringLiteral("box %1").arg(shapeCount));
            ++shapeCount;
            break;
        case Kind::ConnectsBegin: kinds << QStringLiteral("connects after %1 shapes").arg(shapeCount); break;
        case Kind::Connect: kinds << QStringLiteral("connect %1").arg(VisioCells::attribute(part.tree.root(), "ToSheet")); break;
        case Kind::PageEnd: kinds << QStringLiteral("end"); break;
        case Kind::End: break;
        }
        stream.giveBack(std::move(part.tree));
    }
    EXPECT_FALSE(part.damaged);
    EXPECT_EQ(shapeCount, shapes);
    EXPECT_EQ(kinds.join(QLatin1String(", ")).toStdString(),
              QStringLiteral("Colors, page 0 first, sheet, connects after %1 shapes, connect 2, end, page 1 empty, end")
                  .arg(shapes)
                  .toStdString());
    EXPECT_EQ(stream.next().kind, Kind::End) << "the end stays the end";
}

TEST(VisioStreamTest, ReadingThreadEndsAtABreakAndWhenTheReadIsGivenUp)
{
    using Kind = VisioStreamPart::Kind;
    {
        // A document cut off inside a shape: the shapes before the cut, the cut one without
        // its element, the page ended, the end says why.
        QByteArray xml = generatedDrawing(100, false);
        xml.truncate(xml.indexOf("<Shape ID='60'") + 20);
        Reader reader = readerOnRoot(xml);
        VisioPartStream stream(reader.get(), false, QString());
        int shapes = 0;
        QList<Kind> kinds;
        VisioStreamPart part;
        while ((part = stream.next()).kind != Kind::End) {
            shapes += part.kind == Kind::Shape && part.tree;
            kinds << part.kind;
        }
        EXPECT_EQ(shapes, 60);
        ASSERT_GE(kinds.size(), 2);
        EXPECT_EQ(kinds.back(), Kind::PageEnd);
        EXPECT_EQ(kinds[kinds.size() - 2], Kind::Shape);
        EXPECT_TRUE(part.damaged);
        EXPECT_FALSE(part.reason.isEmpty());
    }
    {
        // The importer gives up after a few parts while the thread waits to hand over more:
        // destroying the stream stops and joins it.
        const QByteArray xml = generatedDrawing(int(VisioPartStream::MaximumReadyParts) * 8);
        Reader reader = readerOnRoot(xml);
        auto stream = std::make_unique<VisioPartStream>(reader.get(), false, QString());
        for (int i = 0; i < 3; ++i)
            EXPECT_NE(stream->next().kind, Kind::End);
        stream.reset();
        SUCCEED();
    }
}
