// Binary drawings keep the glue their connectors record: the converter lists each glued end
// among the page's connects, from the shape the connector's glue trigger names, and the import
// glues the line to that shape, which it then follows. Damaged trigger records glue nothing.
#include "support/BinaryDrawing.h"
#include "support/ImportTestSupport.h"
#include "support/VisioTestSupport.h"

#include <Formats/TPVisioConverter.h>
#include <Formats/VSDConverter.h>
#include <XML/VTVisioBinaryFilter.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QTemporaryDir>

#include <libxml/tree.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace VisioTest;

namespace {

const xmlNode *childElement(const xmlNode *node, const char *name)
{
    for (const xmlNode *child = node ? node->children : nullptr; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, reinterpret_cast<const xmlChar *>(name)))
            return child;
    return nullptr;
}

QString attribute(const xmlNode *node, const char *name)
{
    xmlChar *value = xmlGetProp(node, reinterpret_cast<const xmlChar *>(name));
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(value));
    xmlFree(value);
    return text;
}

/// The first page's connects as "FromSheet FromCell ToSheet ToPart", and whether the page
/// lists connects at all (a page that lists none has its glue rebuilt by the import).
struct PageConnects
{
    bool listed = false;
    QStringList connects;
};

PageConnects connectsOf(xmlDoc *document)
{
    PageConnects result;
    const xmlNode *page = childElement(childElement(xmlDocGetRootElement(document), "Pages"), "Page");
    const xmlNode *connects = childElement(page, "Connects");
    result.listed = connects;
    for (const xmlNode *connect = connects ? connects->children : nullptr; connect; connect = connect->next) {
        if (connect->type == XML_ELEMENT_NODE)
            result.connects << QStringList {attribute(connect, "FromSheet"), attribute(connect, "FromCell"),
                                            attribute(connect, "ToSheet"), attribute(connect, "ToPart")}
                                   .join(QLatin1Char(' '));
    }
    return result;
}

/// Box 1 left of box 2 (each an inch wide, half an inch high, on the 5-inch line), with a
/// connection point on the sides that face each other, and connector 3 running between them.
BinaryDrawing twoBoxes(quint8 version = 11)
{
    BinaryDrawing drawing(version);
    drawing.box(1, {1, 5}, {1, 0.5}, {{1, 0.25}}).box(2, {5, 5}, {1, 0.5}, {{0, 0.25}});
    return drawing;
}

class VisioBinaryGlueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ImportTestSupport::application();
        ASSERT_TRUE(m_dir.isValid());
    }

    /// The canvas made from the drawing, read from a .vsd file as a person opens one.
    VTModel *open(const BinaryDrawing &drawing)
    {
        const QString path = m_dir.filePath(QStringLiteral("glued.vsd"));
        ImportTestSupport::writeFile(m_dir.path(), QStringLiteral("glued.vsd"), drawing.file());
        VTVisioBinaryFilter filter;
        filter.setFileType(VFTypeRegistry::shared().identifierForExtension(QStringLiteral("vsd"), VFItemKind::File));
        Error error;
        m_document = filter.makeDocumentFromLocation(QUrl::fromLocalFile(path), false, &error);
        EXPECT_TRUE(m_document) << error.toString().toStdString();
        return m_document ? m_document->portfolio()->models().front().get() : nullptr;
    }

    /// The canvas's lines, and its other graphics from left to right, then top to bottom.
    static std::pair<std::vector<std::shared_ptr<LineGraphic>>, GraphicList> linesAndShapes(const VTModel &canvas)
    {
        std::vector<std::shared_ptr<LineGraphic>> lines;
        GraphicList shapes;
        for (const GraphicPtr &graphic : canvas.graphics()) {
            if (auto line = std::dynamic_pointer_cast<LineGraphic>(graphic))
                lines.push_back(line);
            else
                shapes.push_back(graphic);
        }
        std::sort(shapes.begin(), shapes.end(), [](const GraphicPtr &a, const GraphicPtr &b) {
            return std::pair(a->center().x(), a->center().y()) < std::pair(b->center().x(), b->center().y());
        });
        return {lines, shapes};
    }

    QTemporaryDir m_dir;
    std::shared_ptr<GraphDocument> m_document;
};

} // namespace

TEST_F(VisioBinaryGlueTest, TriggersBecomeThePagesConnects)
{
    const QByteArray begin = BinaryDrawing::glueTrigger(11, 1), end = BinaryDrawing::glueTrigger(12, 2);
    QByteArray otherFunction = begin;
    otherFunction[7] = char(0x4f);
    QByteArray otherCell = begin;
    otherCell[16] = char(0x74);
    QByteArray endless = begin;
    writeU32(endless, 0, 0xFFFFFFFF);
    QByteArray tooShort = begin;
    writeU32(tooShort, 0, 12);
    const QStringList both {QStringLiteral("3 BeginX 1 3"), QStringLiteral("3 EndX 2 3")};
    struct Case
    {
        const char *name;
        quint8 version;
        QByteArray formulas;
        QStringList connects;
    };
    const std::vector<Case> cases {
        {"both ends", 11, begin + end, both},
        {"both ends, version 6", 6, begin + end, both},
        {"the end only, after another formula", 11, QByteArray::fromHex("0a000000030102030405") + end, {QStringLiteral("3 EndX 2 3")}},
        {"cells of another numbering, in order", 11, BinaryDrawing::glueTrigger(9, 1) + BinaryDrawing::glueTrigger(10, 2), both},
        {"no triggers", 11, {}, {}},
        {"naming the connector itself", 11, BinaryDrawing::glueTrigger(11, 3), {}},
        {"naming no shape of the page", 11, BinaryDrawing::glueTrigger(11, 99) + BinaryDrawing::glueTrigger(12, 0xFFFFFFFF), {}},
        {"another function", 11, otherFunction, {}},
        {"another cell of the shape", 11, otherCell, {}},
        {"after a block of length 0", 11, QByteArray(4, '\0') + begin, {}},
        {"longer than the section", 11, endless + end, {}},
        {"shorter than a trigger", 11, tooShort + end, {}},
        {"cut short by the section's end", 11, begin.left(14), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BinaryDrawing drawing = twoBoxes(c.version);
        drawing.connector(3, {1.5, 5}, {4.5, 5}, c.formulas);
        VSDConverter converter;
        Error error;
        const XmlDocumentPtr document = converter.convert(drawing.stream(), {}, &error);
        ASSERT_TRUE(document) << error.toString().toStdString();
        const PageConnects page = connectsOf(document.get());
        EXPECT_TRUE(page.listed) << "the drawing records its glue, so none is guessed";
        EXPECT_EQ(page.connects, c.connects);
        EXPECT_TRUE(converter.warnings().filter(QStringLiteral("Glue")).isEmpty()) << converter.warnings().join(QLatin1Char('\n')).toStdString();
    }
}

// The real drawings: the connectors of this version 11 one name only themselves in their
// triggers, so its page lists no connects and nothing is guessed; a version 5 page lists none
// at all, which leaves its glue to the import.
TEST_F(VisioBinaryGlueTest, RealDrawingsListTheGlueTheyRecord)
{
    for (const auto &[file, listed] : {std::pair {"Visio11FormatLine.vsd", true}, std::pair {"Visio6TextFieldsWithUnits.vsd", true},
                                       std::pair {"Visio5TextFieldsWithUnits.vsd", false}}) {
        SCOPED_TRACE(file);
        QStringList warnings;
        const XmlDocumentPtr document = TPVisioConverter::converVisioFile(testDataDir() + QLatin1Char('/') + QLatin1String(file), nullptr, &warnings);
        ASSERT_TRUE(document);
        const PageConnects page = connectsOf(document.get());
        EXPECT_EQ(page.listed, listed);
        EXPECT_TRUE(page.connects.isEmpty()) << page.connects.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(warnings.filter(QStringLiteral("Glue")).isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    }
}

// Opened from a file, connector 3 is glued by its begin to box 1 and by its end to box 2,
// each at the connection point under the end; connector 5, whose end stops short of box 2,
// is glued by that end to the box as a whole, and its begin, though it lies on box 1's
// outline, stays free as its trigger leaves it. Both follow the boxes when they move.
TEST_F(VisioBinaryGlueTest, LinesFollowTheShapesTheirTriggersName)
{
    BinaryDrawing drawing = twoBoxes();
    drawing.connector(3, {1.5, 5}, {4.5, 5}, BinaryDrawing::glueTrigger(11, 1) + BinaryDrawing::glueTrigger(12, 2));
    drawing.connector(5, {1.5, 5.2}, {4.2, 5.2}, BinaryDrawing::glueTrigger(12, 2));
    VTModel *canvas = open(drawing);
    ASSERT_TRUE(canvas);
    auto [lines, shapes] = linesAndShapes(*canvas);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(shapes.size(), 2u);
    // Connector 5 stands higher on the page, so nearer the canvas's top.
    std::sort(lines.begin(), lines.end(), [](const auto &a, const auto &b) { return a->tailPoint().y() > b->tailPoint().y(); });
    const std::shared_ptr<LineGraphic> &pointToPoint = lines[0], &toTheBox = lines[1];
    const GraphicPtr &left = shapes[0], &right = shapes[1];
    EXPECT_EQ(pointToPoint->tailGraphic(), left);
    EXPECT_EQ(pointToPoint->headGraphic(), right);
    EXPECT_EQ(pointToPoint->tail().targetInfo(), 1) << "the begin takes box 1's connection point";
    EXPECT_EQ(pointToPoint->head().targetInfo(), 1) << "the end takes box 2's connection point";
    EXPECT_EQ(toTheBox->headGraphic(), right);
    EXPECT_EQ(toTheBox->head().targetInfo(), 0) << "no connection point under the end: glued to the whole box";
    EXPECT_EQ(toTheBox->tailGraphic(), nullptr);

    const QPointF headBefore = pointToPoint->headPoint(), tailBefore = pointToPoint->tailPoint();
    const QPointF boxEndBefore = toTheBox->headPoint();
    right->moveBy(QPointF(0, 144));
    EXPECT_NEAR(pointToPoint->headPoint().y(), headBefore.y() + 144, 1e-6);
    EXPECT_NEAR(pointToPoint->headPoint().x(), headBefore.x(), 1e-6);
    EXPECT_NEAR(toTheBox->headPoint().y(), boxEndBefore.y() + 144, 36);
    left->moveBy(QPointF(-72, 36));
    EXPECT_NEAR(pointToPoint->tailPoint().x(), tailBefore.x() - 72, 1e-6);
    EXPECT_NEAR(pointToPoint->tailPoint().y(), tailBefore.y() + 36, 1e-6);
}

// The trigger decides where an end is glued: this connector ends on box 2's outline but its
// end trigger names box 4, above; a connector without triggers whose ends touch both boxes
// stays free, as the drawing has it.
TEST_F(VisioBinaryGlueTest, AnExplicitConnectWinsOverWhereALineEnds)
{
    BinaryDrawing drawing = twoBoxes();
    drawing.box(4, {5, 8}, {1, 0.5});
    drawing.connector(3, {1.5, 5}, {4.5, 5}, BinaryDrawing::glueTrigger(12, 4));
    drawing.connector(5, {1.5, 5.1}, {4.5, 5.1});
    VTModel *canvas = open(drawing);
    ASSERT_TRUE(canvas);
    const auto [lines, shapes] = linesAndShapes(*canvas);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(shapes.size(), 3u);
    const GraphicPtr &above = shapes[1]; // box 4 sits higher on the page, so earlier on the canvas
    ASSERT_LT(above->center().y(), shapes[2]->center().y());
    const auto glued = std::find_if(lines.begin(), lines.end(), [](const auto &line) { return line->headGraphic() != nullptr; });
    ASSERT_NE(glued, lines.end());
    EXPECT_EQ((*glued)->headGraphic(), above);
    EXPECT_EQ((*glued)->tailGraphic(), nullptr);
    for (const auto &line : lines) {
        if (line == *glued)
            continue;
        EXPECT_EQ(line->headGraphic(), nullptr);
        EXPECT_EQ(line->tailGraphic(), nullptr);
    }
}
