// Hand-made Visio XML drawings: where shapes land, how they are filled, and connectors that
// stay glued to the shapes they join when those shapes move after the import.

#include "support/ImportTestSupport.h"

#include <XML/VTVisioXMLFilter.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/VTMagneticGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/FillStyleElement.h>

#include <Vanta/UndoManager.h>
#include <Vanta/VFBundle.h>
#include <Vanta/VFPluginFactory.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

/// A drawing of one page, 11 inches high, holding `shapes` and `connects`.
QByteArray drawing(const QByteArray &shapes, const QByteArray &connects = {})
{
    return "<VisioDocument><Pages><Page ID='0' Name='Sheet'><PageSheet><PageProps><PageWidth>8.5</PageWidth>"
           "<PageHeight>11</PageHeight></PageProps></PageSheet><Shapes>"
        + shapes + "</Shapes><Connects>" + connects + "</Connects></Page></Pages></VisioDocument>";
}

QByteArray box(int id, double pinX, double pinY, double angle = 0, int flipX = 0)
{
    return "<Shape ID='" + QByteArray::number(id) + "' NameU='box" + QByteArray::number(id) + "' Type='Shape'><XForm><PinX>"
        + QByteArray::number(pinX) + "</PinX><PinY>" + QByteArray::number(pinY)
        + "</PinY><Width>1</Width><Height>0.5</Height><LocPinX>0.5</LocPinX><LocPinY>0.25</LocPinY><Angle>"
        + QByteArray::number(angle, 'g', 17) + "</Angle><FlipX>" + QByteArray::number(flipX)
        + "</FlipX></XForm><Geom><MoveTo><X>0</X><Y>0</Y></MoveTo><LineTo><X>1</X><Y>0</Y></LineTo>"
          "<LineTo><X>1</X><Y>0.5</Y></LineTo><LineTo><X>0</X><Y>0.5</Y></LineTo><LineTo><X>0</X><Y>0</Y></LineTo>"
          "</Geom></Shape>";
}

QByteArray connector(int id, double x0, double y0, double x1, double y1)
{
    const double w = x1 - x0, h = y1 - y0;
    return "<Shape ID='" + QByteArray::number(id) + "' NameU='wire' Type='Shape'><XForm><PinX>"
        + QByteArray::number((x0 + x1) / 2) + "</PinX><PinY>" + QByteArray::number((y0 + y1) / 2) + "</PinY><Width>"
        + QByteArray::number(w) + "</Width><Height>" + QByteArray::number(h) + "</Height><LocPinX>"
        + QByteArray::number(w / 2) + "</LocPinX><LocPinY>" + QByteArray::number(h / 2)
        + "</LocPinY></XForm><XForm1D><BeginX>" + QByteArray::number(x0) + "</BeginX><BeginY>" + QByteArray::number(y0)
        + "</BeginY><EndX>" + QByteArray::number(x1) + "</EndX><EndY>" + QByteArray::number(y1)
        + "</EndY></XForm1D><Line><EndArrow>4</EndArrow></Line><Geom><MoveTo><X>0</X><Y>0</Y></MoveTo><LineTo><X>"
        + QByteArray::number(w) + "</X><Y>" + QByteArray::number(h) + "</Y></LineTo></Geom></Shape>";
}

/// A line of a drawing: what it is, the sections its shape adds, and the line type it gets.
struct LineTypeCase
{
    const char *name;
    QByteArray sections;
    VTLineType lineType;
};

class VisioConnectorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ImportTestSupport::application();
        ASSERT_TRUE(m_dir.isValid());
    }

    /// The first canvas of the document made from `content`.
    VTModel *import(const QByteArray &content, const char *type = VTVisioXMLFilter::XMLType)
    {
        const QString path = m_dir.filePath(QStringLiteral("drawing.vdx"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        VTVisioXMLFilter filter;
        filter.setFileType(QLatin1String(type));
        Error error;
        m_document = filter.makeDocumentFromLocation(QUrl::fromLocalFile(path), false, &error);
        m_printInfo = filter.printInfo();
        EXPECT_TRUE(m_document) << error.toString().toStdString();
        return m_document ? m_document->portfolio()->models().front().get() : nullptr;
    }

    static GraphicPtr named(const VTModel &canvas, const QString &name)
    {
        for (const GraphicPtr &graphic : canvas.graphics()) {
            if (graphic->graphicName() == name)
                return graphic;
        }
        return nullptr;
    }

    QTemporaryDir m_dir;
    std::shared_ptr<GraphDocument> m_document;
    std::optional<VisioPrintInfo> m_printInfo;
};

} // namespace

// Pins in inches from the bottom left of an 11-inch page; canvas points from the top left.
TEST_F(VisioConnectorTest, ShapesLandWhereThePageHasThemTurnedAndMirrored)
{
    struct Row
    {
        const char *name;
        double angle;
        int flipX;
        double rotation;
        bool flipped;
    };
    const std::vector<Row> rows = {
        {"upright", 0, 0, 0, false},
        {"quarter turn", M_PI / 2, 0, 270, false},
        {"quarter turn back", -M_PI / 2, 0, 90, false},
        {"mirrored", 0, 1, 0, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        VTModel *canvas = import(drawing(box(1, 2, 3, row.angle, row.flipX)));
        ASSERT_TRUE(canvas);
        EXPECT_EQ(canvas->sheetTitle(), QStringLiteral("Sheet"));
        const GraphicPtr graphic = named(*canvas, QStringLiteral("box1"));
        ASSERT_TRUE(graphic);
        EXPECT_EQ(graphic->className(), QStringLiteral("ShapedGraphic"));
        EXPECT_NEAR(graphic->center().x(), 144, 1e-6);
        EXPECT_NEAR(graphic->center().y(), 792 - 216, 1e-6);
        EXPECT_NEAR(graphic->bounds().width(), 72, 1e-6);
        EXPECT_NEAR(graphic->bounds().height(), 36, 1e-6);
        EXPECT_NEAR(graphic->rotation(), row.rotation, 1e-4); // angles are single precision
        EXPECT_EQ(graphic->isFlippedHorizontally(), row.flipped);
    }
}

// Hatch patterns become pattern colours in the file's two colours; gradients keep their
// colours as stops, the two-way ones running out from the middle.
namespace {

/// A group 2 x 1 inches with its pin at its centre, holding `members` in its own frame.
QByteArray group(int id, double pinX, double pinY, double angle, int flipX, const QByteArray &members)
{
    return "<Shape ID='" + QByteArray::number(id) + "' Type='Group'><XForm><PinX>" + QByteArray::number(pinX)
        + "</PinX><PinY>" + QByteArray::number(pinY) + "</PinY><Width>2</Width><Height>1</Height><LocPinX>1</LocPinX>"
          "<LocPinY>0.5</LocPinY><Angle>"
        + QByteArray::number(angle, 'g', 17) + "</Angle><FlipX>" + QByteArray::number(flipX) + "</FlipX></XForm><Shapes>"
        + members + "</Shapes></Shape>";
}

/// Maps a shape's own frame (inches, y up) to its parent's, as `box` and `group` place it.
QTransform placement(double locX, double locY, double angle, int flipX, double pinX, double pinY)
{
    return QTransform::fromTranslate(-locX, -locY) * QTransform::fromScale(flipX ? -1 : 1, 1)
        * QTransform(std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0)
        * QTransform::fromTranslate(pinX, pinY);
}

/// Each leaf's frame corners as drawn, its own transform and every enclosing group's; lines
/// go to `lines` as their points are drawn.
void collectDrawn(const Graphic &graphic, const QTransform &outer, std::vector<QPolygonF> &out,
                  std::vector<std::pair<const LineGraphic *, QPolygonF>> &lines)
{
    const QTransform drawn = graphic.transform() * outer;
    if (const auto *group = dynamic_cast<const Group *>(&graphic)) {
        for (const GraphicPtr &member : group->graphics())
            collectDrawn(*member, drawn, out, lines);
        return;
    }
    if (const auto *line = dynamic_cast<const LineGraphic *>(&graphic)) {
        lines.emplace_back(line, drawn.map(QPolygonF(QList<QPointF>(line->points().begin(), line->points().end()))));
        return;
    }
    out.push_back(drawn.map(QPolygonF(graphic.bounds())));
}

bool sameCorners(const QPolygonF &a, const QPolygonF &b)
{
    return std::all_of(a.begin(), a.end(), [&](const QPointF &p) {
        return std::any_of(b.begin(), b.end(), [&](const QPointF &q) { return QLineF(p, q).length() < 1e-3; });
    });
}

/// How far `point` lies from the closed outline `corners`.
double distanceToOutline(const QPointF &point, const QPolygonF &corners)
{
    double nearest = INFINITY;
    for (qsizetype i = 0; i < corners.size(); ++i) {
        const QPointF a = corners[i], b = corners[(i + 1) % corners.size()];
        const QPointF d = b - a;
        const double t = std::clamp(QPointF::dotProduct(point - a, d) / QPointF::dotProduct(d, d), 0.0, 1.0);
        nearest = std::min(nearest, QLineF(point, a + t * d).length());
    }
    return nearest;
}

} // namespace

// A turned group carries its turn, mirrored or not, with its members laid out unturned inside
// it, and everything draws where the page has it. Lines inside the group turn with it and stay
// glued; lines from outside glued to a member find it through the group's turn, and lines of
// the group glued to something outside keep that end there.
TEST_F(VisioConnectorTest, TurnedGroupsCarryTheirTurn)
{
    const double a = M_PI / 6, b = M_PI / 9;
    const QByteArray members = box(2, 0.5, 0.25) + box(3, 1.5, 0.75, b);
    const QByteArray wire = connector(9, 1, 0.25, 1.5, 0.5);
    const QByteArray wireGlued = "<Connect FromSheet='9' FromCell='BeginX' ToSheet='2' ToPart='3'/>"
                                 "<Connect FromSheet='9' FromCell='EndX' ToSheet='3' ToPart='3'/>";
    const QTransform page = QTransform::fromScale(72, -72) * QTransform::fromTranslate(0, 792);
    const QTransform outer = placement(1, 0.5, a, 0, 3, 5), mirrored = placement(1, 0.5, a, 1, 3, 5);
    const QTransform boxFrame = placement(0.5, 0.25, 0, 0, 0.5, 0.25), turnedBoxFrame = placement(0.5, 0.25, b, 0, 1.5, 0.75);
    const QTransform inner = placement(1, 0.5, b, 0, 1, 0.5);
    struct Row
    {
        const char *name;
        QByteArray shapes, connects;
        std::vector<QTransform> boxes; // each box's frame to the page
        std::vector<double> rotations; // of the groups, outermost first
        std::optional<QTransform> wireFrame; // the wire's group frame to the page, when unglued
    };
    // The box outside the group that the wire's tail is glued to in one row.
    const char *const gluedOutside = "line glued from inside to outside";
    const QTransform outsideBoxFrame = placement(0.5, 0.25, 0, 0, 7, 1);
    const std::vector<Row> rows = {
        {"turned", group(1, 3, 5, a, 0, members), {}, {boxFrame * outer, turnedBoxFrame * outer}, {330}, {}},
        {"nested", group(1, 3, 5, a, 0, group(4, 1, 0.5, b, 0, box(2, 0.5, 0.25)) + box(3, 1.5, 0.75, b)), {},
         {boxFrame * inner * outer, turnedBoxFrame * outer}, {330, 340}, {}},
        {"mirrored", group(1, 3, 5, a, 1, members), {}, {boxFrame * mirrored, turnedBoxFrame * mirrored}, {330}, {}},
        // In a mirrored frame a turn runs the other way: the inner frame shows 30 - 20 degrees.
        {"nested in a mirrored group", group(1, 3, 5, a, 1, group(4, 1, 0.5, b, 0, box(2, 0.5, 0.25)) + box(3, 1.5, 0.75, b)),
         {}, {boxFrame * inner * mirrored, turnedBoxFrame * mirrored}, {330, 20}, {}},
        {"line inside", group(1, 3, 5, a, 0, members + wire), {}, {boxFrame * outer, turnedBoxFrame * outer}, {330}, outer},
        {"line glued inside", group(1, 3, 5, a, 0, members + wire), wireGlued, {boxFrame * outer, turnedBoxFrame * outer},
         {330}, {}},
        {"line glued into a nested group",
         group(1, 3, 5, a, 0, group(4, 1, 0.5, b, 0, box(2, 0.5, 0.25)) + box(3, 1.5, 0.75, b) + wire), wireGlued,
         {boxFrame * inner * outer, turnedBoxFrame * outer}, {330, 340}, {}},
        {"glued from outside", group(1, 3, 5, a, 0, members) + connector(9, 6, 1, 7, 2),
         "<Connect FromSheet='9' FromCell='BeginX' ToSheet='2' ToPart='3'/>", {boxFrame * outer, turnedBoxFrame * outer},
         {330}, {}},
        // A line in the group glued to a box outside it: the group turns all the same, and the
        // line's glued end stays on the box.
        {gluedOutside, group(1, 3, 5, a, 0, members + wire) + box(5, 7, 1),
         "<Connect FromSheet='9' FromCell='BeginX' ToSheet='5' ToPart='3'/>", {boxFrame * outer, turnedBoxFrame * outer},
         {330}, {}},
        {"glued from outside into a nested group",
         group(1, 3, 5, a, 1, group(4, 1, 0.5, b, 0, box(2, 0.5, 0.25)) + box(3, 1.5, 0.75, b)) + connector(9, 6, 1, 7, 2),
         wireGlued, {boxFrame * inner * mirrored, turnedBoxFrame * mirrored}, {330, 20}, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        VTModel *canvas = import(drawing(row.shapes, row.connects));
        ASSERT_TRUE(canvas);
        const GraphicList graphics = canvas->graphics();
        const auto found = std::find_if(graphics.begin(), graphics.end(),
                                        [](const GraphicPtr &g) { return dynamic_cast<const Group *>(g.get()); });
        ASSERT_NE(found, graphics.end());
        const auto *top = static_cast<const Group *>(found->get());
        EXPECT_NEAR(top->rotation(), row.rotations.front(), 1e-5);
        if (row.rotations.size() > 1) {
            const GraphicList &members = top->graphics();
            const auto nested = std::find_if(members.begin(), members.end(),
                                             [](const GraphicPtr &g) { return dynamic_cast<const Group *>(g.get()); });
            ASSERT_NE(nested, members.end());
            EXPECT_NEAR((*nested)->rotation(), row.rotations[1], 1e-5);
        }
        std::vector<QPolygonF> drawn;
        std::vector<std::pair<const LineGraphic *, QPolygonF>> lines;
        collectDrawn(*top, QTransform(), drawn, lines);
        ASSERT_EQ(drawn.size(), row.boxes.size());
        for (const GraphicPtr &graphic : graphics)
            if (graphic != *found)
                collectDrawn(*graphic, QTransform(), drawn, lines);
        std::vector<QPolygonF> expectedBoxes;
        for (const QTransform &frame : row.boxes) {
            expectedBoxes.push_back((frame * page).map(QPolygonF(QRectF(0, 0, 1, 0.5))));
            EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                                    [&](const QPolygonF &p) { return sameCorners(expectedBoxes.back(), p); }))
                << "a box does not draw where the page has it";
        }
        if (row.wireFrame) {
            ASSERT_EQ(lines.size(), 1u);
            const QPolygonF &points = lines.front().second;
            EXPECT_LT(QLineF(points.front(), (*row.wireFrame * page).map(QPointF(1, 0.25))).length(), 1e-3);
            EXPECT_LT(QLineF(points.back(), (*row.wireFrame * page).map(QPointF(1.5, 0.5))).length(), 1e-3);
        }
        if (!row.connects.isEmpty() && row.rotations.front() != 0) {
            ASSERT_EQ(lines.size(), 1u);
            const auto &[line, points] = lines.front();
            ASSERT_TRUE(line->tail().target());
            const QPolygonF tailBox = row.name == gluedOutside ? (outsideBoxFrame * page).map(QPolygonF(QRectF(0, 0, 1, 0.5)))
                                                               : expectedBoxes[0];
            EXPECT_LT(distanceToOutline(points.front(), tailBox), 1e-3) << "the tail left its box";
            if (row.connects.contains("EndX")) {
                ASSERT_TRUE(line->head().target());
                EXPECT_LT(distanceToOutline(points.back(), expectedBoxes[1]), 1e-3) << "the head left its box";
            }
        }
    }
}

TEST_F(VisioConnectorTest, FillPatternsKeepTheirTilesAndGradientStops)
{
    struct Row
    {
        int pattern;
        VTFillType type;
        int tile;
        std::vector<QColor> stops;
    };
    const QColor red(255, 0, 0), blue(0, 0, 255);
    const std::vector<Row> rows = {
        {9, VTFillType::Solid, 8, {}},
        {24, VTFillType::Solid, 23, {}},
        {25, VTFillType::Gradient, 0, {red, blue}},
        {26, VTFillType::Gradient, 0, {blue, red, blue}},
        {29, VTFillType::Gradient, 0, {blue, red, blue}},
        {39, VTFillType::Gradient, 0, {red, blue}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pattern);
        QByteArray filled = box(1, 2, 5);
        filled.replace("</Shape>", "<Fill><FillForegnd>#ff0000</FillForegnd><FillBkgnd>#0000ff</FillBkgnd><FillPattern>"
                                       + QByteArray::number(row.pattern) + "</FillPattern></Fill></Shape>");
        VTModel *canvas = import(drawing(filled));
        ASSERT_TRUE(canvas);
        const GraphicPtr graphic = named(*canvas, QStringLiteral("box1"));
        ASSERT_TRUE(graphic && graphic->fillStyle());
        const FillStyleElement &fill = *graphic->fillStyle();
        EXPECT_TRUE(fill.draws());
        EXPECT_EQ(fill.fillType(), row.type);
        EXPECT_EQ(fill.color().patternIndex(), row.tile);
        if (row.tile > 0) {
            EXPECT_EQ(fill.color().patternForeground().toQColor().rgb(), red.rgb());
            EXPECT_EQ(fill.color().patternBackground().toQColor().rgb(), blue.rgb());
        }
        std::vector<QColor> stops;
        for (const auto &stop : fill.gradientColorStops())
            stops.push_back(stop->color().toQColor().toRgb());
        ASSERT_EQ(stops.size(), row.stops.size());
        for (size_t i = 0; i < stops.size(); ++i)
            EXPECT_EQ(stops[i].rgb(), row.stops[i].rgb()) << "stop " << i;
    }
}

// A connector glued at both ends follows either shape when it moves after the import.
TEST_F(VisioConnectorTest, ConnectorsStayGluedWhenShapesMove)
{
    struct Row
    {
        const char *name;
        QByteArray connects;
    };
    const std::vector<Row> rows = {
        {"by cell", "<Connect FromSheet='3' FromCell='BeginX' ToSheet='1' ToPart='3'/>"
                    "<Connect FromSheet='3' FromCell='EndX' ToSheet='2' ToPart='3'/>"},
        {"by nearest end", "<Connect FromSheet='3' ToSheet='2' ToPart='3'/><Connect FromSheet='3' ToSheet='1' ToPart='3'/>"},
        {"to connection points", "<Connect FromSheet='3' FromCell='BeginX' ToSheet='1' ToPart='100'/>"
                                 "<Connect FromSheet='3' FromCell='EndX' ToSheet='2' ToPart='101'/>"},
        {"shapes named first", "<Connect FromSheet='1' ToSheet='3' FromPart='3' ToCell='BeginX'/>"
                               "<Connect FromSheet='2' ToSheet='3' FromPart='3' ToCell='EndX'/>"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        VTModel *canvas = import(drawing(box(1, 1, 5) + box(2, 5, 5) + connector(3, 1.5, 5, 4.5, 5), row.connects));
        ASSERT_TRUE(canvas);
        const GraphicPtr left = named(*canvas, QStringLiteral("box1")), right = named(*canvas, QStringLiteral("box2"));
        auto line = std::dynamic_pointer_cast<LineGraphic>(named(*canvas, QStringLiteral("wire")));
        ASSERT_TRUE(left && right && line);
        EXPECT_EQ(line->tailGraphic(), left);
        EXPECT_EQ(line->headGraphic(), right);
        EXPECT_EQ(line->headArrow(), QStringLiteral("FilledArrow"));

        const QPointF headBefore = line->headPoint(), tailBefore = line->tailPoint();
        right->moveBy(QPointF(0, 144));
        EXPECT_NEAR(line->headPoint().y(), headBefore.y() + 144, 36);
        EXPECT_GT(std::abs(line->headPoint().y() - headBefore.y()), 72);
        left->moveBy(QPointF(-72, 0));
        EXPECT_LT(line->tailPoint().x(), tailBefore.x() - 36);
    }
}

// Each connector keeps the ends its line section gives it, and connectors with the same ends
// share one line style.
TEST_F(VisioConnectorTest, ConnectorsKeepTheirOwnEnds)
{
    const auto wire = [](int id, double y, const QByteArray &ends) {
        return connector(id, 1.5, y, 4.5, y)
            .replace("NameU='wire'", "NameU='wire" + QByteArray::number(id) + "'")
            .replace("<Line><EndArrow>4</EndArrow></Line>", "<Line>" + ends + "</Line>");
    };
    VTModel *canvas = import(drawing(wire(1, 2, "<EndArrow>4</EndArrow>") + wire(2, 3, "<BeginArrow>1</BeginArrow><EndArrow>4</EndArrow>")
                                     + wire(3, 4, "<EndArrow>4</EndArrow>") + wire(4, 5, "<EndArrow>10</EndArrow>")
                                     + wire(5, 6, "")));
    ASSERT_TRUE(canvas);
    std::vector<std::shared_ptr<LineGraphic>> lines;
    for (int id = 1; id <= 5; ++id) {
        lines.push_back(std::dynamic_pointer_cast<LineGraphic>(named(*canvas, QStringLiteral("wire%1").arg(id))));
        ASSERT_TRUE(lines.back()) << id;
    }
    const std::vector<std::pair<QString, QString>> ends = {{QString(), QStringLiteral("FilledArrow")},
                                                           {QStringLiteral("StickArrow"), QStringLiteral("FilledArrow")},
                                                           {QString(), QStringLiteral("FilledArrow")},
                                                           {QString(), QStringLiteral("FilledBall")},
                                                           {QString(), QString()}};
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(lines[i]->tailArrow(), ends[i].first);
        EXPECT_EQ(lines[i]->headArrow(), ends[i].second);
    }
    EXPECT_EQ(lines[0]->lineStyle(), lines[2]->lineStyle());
    EXPECT_NE(lines[0]->lineStyle(), lines[1]->lineStyle());
    EXPECT_NE(lines[0]->lineStyle(), lines[3]->lineStyle());
}

// Glued to the shape itself (part 1), an end whose place has no magnet gets one where the
// connector meets the shape's outline, and stays there when the shape moves.
TEST_F(VisioConnectorTest, GluingToTheShapeMakesAMagnetOnItsOutline)
{
    VTModel *canvas = import(drawing(box(1, 1, 5) + box(2, 5, 5) + connector(3, 1.5, 5, 4.5, 5),
                                     "<Connect FromSheet='3' FromCell='BeginX' ToSheet='1' ToPart='1'/>"
                                     "<Connect FromSheet='3' FromCell='EndX' ToSheet='2' ToPart='1'/>"));
    ASSERT_TRUE(canvas);
    const GraphicPtr left = named(*canvas, QStringLiteral("box1")), right = named(*canvas, QStringLiteral("box2"));
    auto line = std::dynamic_pointer_cast<LineGraphic>(named(*canvas, QStringLiteral("wire")));
    ASSERT_TRUE(left && right && line);
    for (const auto &[shape, side] : {std::pair {left, 0.5}, std::pair {right, -0.5}}) {
        const auto *magnetic = dynamic_cast<const MagnetHost *>(shape.get());
        ASSERT_TRUE(magnetic);
        ASSERT_EQ(magnetic->magnets().size(), 1u);
        EXPECT_NEAR(magnetic->magnets().front().magnetLocation().x(), side, 1e-3);
        EXPECT_NEAR(magnetic->magnets().front().magnetLocation().y(), 0, 1e-3);
    }
    EXPECT_EQ(line->tail().targetInfo(), 1);
    EXPECT_EQ(line->head().targetInfo(), 1);
    const QPointF tailBefore = line->tailPoint();
    left->moveBy(QPointF(0, 72));
    EXPECT_NEAR(line->tailPoint().x(), tailBefore.x(), 1e-6) << "the end keeps its magnet on the right side";
    EXPECT_NEAR(line->tailPoint().y(), tailBefore.y() + 72, 1e-6);
}

// A group glued by its own outline takes lines as a whole; glued by its centre it still lets
// lines reach its members.
TEST_F(VisioConnectorTest, GroupsGluedByTheirOutlineTakeLinesWhole)
{
    for (const auto &[part, whole] : {std::pair {"1", true}, std::pair {"3", false}}) {
        SCOPED_TRACE(part);
        VTModel *canvas = import(drawing(group(1, 2, 5, 0, 0, box(4, 1, 0.5)) + box(2, 5, 5) + connector(3, 3, 5, 4.5, 5),
                                         "<Connect FromSheet='3' FromCell='BeginX' ToSheet='1' ToPart='"
                                             + QByteArray(part) + "'/>"));
        ASSERT_TRUE(canvas);
        auto line = std::dynamic_pointer_cast<LineGraphic>(named(*canvas, QStringLiteral("wire")));
        ASSERT_TRUE(line);
        const auto glued = std::dynamic_pointer_cast<Group>(line->tailGraphic());
        ASSERT_TRUE(glued);
        EXPECT_EQ(glued->onlyConnectToTheGroup(), whole);
    }
}

// Glued to a connection point, an end that lies on one of the shape's magnets uses that
// magnet, whatever point the file numbers; an end that names no cell is the one nearer to
// where the connection meets the shape.
TEST_F(VisioConnectorTest, AnEndOnAMagnetUsesItWhateverThePointNumber)
{
    QByteArray withPoints = box(1, 1, 5);
    withPoints.replace("</Shape>", "<Connection IX='0'><X>0</X><Y>0.25</Y></Connection>"
                                   "<Connection IX='1'><X>1</X><Y>0.25</Y></Connection></Shape>");
    struct Row
    {
        const char *name;
        QByteArray connects;
    };
    const std::vector<Row> rows = {
        {"cell named", "<Connect FromSheet='3' FromCell='BeginX' ToSheet='1' ToPart='100'/>"},
        {"no cell", "<Connect FromSheet='3' ToSheet='1' ToPart='100'/>"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        VTModel *canvas = import(drawing(withPoints + box(2, 5, 5) + connector(3, 1.5, 5, 4.5, 5), row.connects));
        ASSERT_TRUE(canvas);
        const GraphicPtr left = named(*canvas, QStringLiteral("box1"));
        auto line = std::dynamic_pointer_cast<LineGraphic>(named(*canvas, QStringLiteral("wire")));
        ASSERT_TRUE(left && line);
        EXPECT_EQ(line->tailGraphic(), left);
        EXPECT_FALSE(line->headGraphic());
        EXPECT_EQ(line->tail().targetInfo(), 2) << "the right-hand point, where the end lies";
        const QPointF tailBefore = line->tailPoint();
        left->moveBy(QPointF(0, 72));
        EXPECT_NEAR(line->tailPoint().x(), tailBefore.x(), 1e-6);
        EXPECT_NEAR(line->tailPoint().y(), tailBefore.y() + 72, 1e-6);
    }
}

// A connector that jumps another line draws the jump as an arc; the line makes hops of its own,
// so the arc goes with the point it starts at, and the line runs straight from A to D. Whether
// a line looks for jumps is for its own layout or its master's to say, not the document's base
// style sheet, which real drawings give a layout too.
TEST_F(VisioConnectorTest, DrawnJumpsAreTakenOutOfConnectors)
{
    const auto jumper = [](const QByteArray &attributes, const QByteArray &layout) {
        return "<Shape ID='1' NameU='jumper' Type='Shape'" + attributes + "><XForm><PinX>2</PinX><PinY>5</PinY><Width>2"
               "</Width><Height>0</Height><LocPinX>1</LocPinX><LocPinY>0</LocPinY></XForm><XForm1D><BeginX>1</BeginX>"
               "<BeginY>5</BeginY><EndX>3</EndX><EndY>5</EndY></XForm1D>" + layout + "<Geom><MoveTo><X>0</X><Y>0</Y>"
               "</MoveTo><LineTo><X>0.9</X><Y>0</Y></LineTo><ArcTo><X>1.1</X><Y>0</Y><A>0.1</A></ArcTo><LineTo><X>2</X>"
               "<Y>0</Y></LineTo></Geom></Shape>";
    };
    const QByteArray baseLayout = "<StyleSheets><StyleSheet ID='0' NameU='No Style'><Line><LinePattern>1</LinePattern>"
                                  "</Line><Layout><ShapeRouteStyle>0"
                                  "</ShapeRouteStyle><ConLineJumpCode>0</ConLineJumpCode><ConLineRouteExt>0"
                                  "</ConLineRouteExt></Layout></StyleSheet></StyleSheets>";
    const QByteArray jumpingMaster = "<Masters><Master ID='1' NameU='Jumper'><Shapes><Shape ID='5' Type='Shape'><Layout>"
                                     "<ConLineJumpCode>2</ConLineJumpCode></Layout></Shape></Shapes></Master></Masters>";
    struct Row
    {
        const char *name;
        QByteArray topLevel, attributes, layout;
        bool jumpsTakenOut;
    };
    const std::vector<Row> rows = {
        {"hops looked for", "", "", "<Layout><ConLineJumpCode>2</ConLineJumpCode></Layout>", true},
        {"jumps never drawn", "", "", "<Layout><ConLineJumpCode>1</ConLineJumpCode></Layout>", false},
        {"no layout section", "", "", "", false},
        {"only the base style sheet has a layout", baseLayout, "", "", false},
        {"the master looks for hops", baseLayout + jumpingMaster, " Master='1'", "", true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QByteArray content = drawing(jumper(row.attributes, row.layout));
        content.replace("<VisioDocument>", "<VisioDocument>" + row.topLevel);
        VTModel *canvas = import(content);
        ASSERT_TRUE(canvas);
        auto line = std::dynamic_pointer_cast<LineGraphic>(named(*canvas, QStringLiteral("jumper")));
        ASSERT_TRUE(line);
        if (row.jumpsTakenOut) {
            EXPECT_EQ(line->pointCount(), 2);
            EXPECT_NEAR(line->tailPoint().x(), 72, 1e-6);
            EXPECT_NEAR(line->headPoint().x(), 216, 1e-6);
        } else {
            EXPECT_GT(line->pointCount(), 2) << "the arc stays part of the line";
        }
    }

    // Ending in a jump, the line would keep one point: it runs through the whole path after
    // all, the arc as points along it.
    QByteArray endsInJump = jumper("", "<Layout><ConLineJumpCode>2</ConLineJumpCode></Layout>");
    endsInJump.replace("<LineTo><X>2</X><Y>0</Y></LineTo>", "");
    VTModel *canvas = import(drawing(endsInJump));
    ASSERT_TRUE(canvas);
    auto line = std::dynamic_pointer_cast<LineGraphic>(named(*canvas, QStringLiteral("jumper")));
    ASSERT_TRUE(line);
    const std::vector<QPointF> points = line->points();
    ASSERT_GE(points.size(), 11u);
    EXPECT_EQ((points.size() - 3) % 8, 0u) << "seven points along each curve, then its end";
    EXPECT_EQ(points[0], points[1]);
    EXPECT_NEAR(points[0].x(), 72, 1e-6);
    EXPECT_NEAR(points[2].x(), 72 + 0.9 * 72, 1e-6);
    EXPECT_NEAR(points.back().x(), 72 + 1.1 * 72, 1e-6);
    for (size_t i = 3; i + 1 < points.size(); ++i)
        EXPECT_GT(std::abs(points[i].y() - points[2].y()), 0.0) << "point " << i << " lies on the arc";
    EXPECT_NE(line->lineType(), VTLineType::Bezier);

    // A curve before any straight run is no jump and stays; after it no curve counts as a
    // jump, so the arc after the next run stays too, and the line ends where the path does.
    QByteArray curveFirst = jumper("", "<Layout><ConLineJumpCode>2</ConLineJumpCode></Layout>");
    curveFirst.replace("</MoveTo>", "</MoveTo><ArcTo><X>0.5</X><Y>0</Y><A>0.1</A></ArcTo>");
    canvas = import(drawing(curveFirst));
    ASSERT_TRUE(canvas);
    line = std::dynamic_pointer_cast<LineGraphic>(named(*canvas, QStringLiteral("jumper")));
    ASSERT_TRUE(line);
    const std::vector<QPointF> kept = line->points();
    const auto offTheRun = [&](double fromInches, double toInches) {
        return std::any_of(kept.begin(), kept.end(), [&](const QPointF &p) {
            return p.x() > 72 + fromInches * 72 + 1e-6 && p.x() < 72 + toInches * 72 - 1e-6 && std::abs(p.y() - 432) > 1;
        });
    };
    EXPECT_TRUE(offTheRun(0, 0.5)) << "the first arc";
    EXPECT_TRUE(offTheRun(0.9, 1.1)) << "the later arc";
    EXPECT_EQ(line->hopType(), VTHopType::None);
    EXPECT_NEAR(line->tailPoint().x(), 72, 1e-6);
    EXPECT_NEAR(line->headPoint().x(), 216, 1e-6);
}

// A glued line routes as its layout says when it is a connector (object type 2), else as the
// page's defaults say for what its layout leaves unset; other lines run straight, or curve
// when their geometry does, whatever the page says. It hops only where the drawing took jumps
// out of it.
TEST_F(VisioConnectorTest, GluedLinesRouteAndHopAsTheirLayoutAndPageSay)
{
    // From (1, 5) to (3, 5), between the boxes' facing sides; a jump arc halfway when asked.
    const auto wire = [](const QByteArray &sections, bool drawnJump) {
        return "<Shape ID='3' NameU='wire' Type='Shape'><XForm><PinX>2</PinX><PinY>5</PinY><Width>2</Width><Height>0"
               "</Height><LocPinX>1</LocPinX><LocPinY>0</LocPinY></XForm><XForm1D><BeginX>1</BeginX><BeginY>5</BeginY>"
               "<EndX>3</EndX><EndY>5</EndY></XForm1D>"
            + sections + "<Geom><MoveTo><X>0</X><Y>0</Y></MoveTo>"
            + (drawnJump ? QByteArray("<LineTo><X>0.9</X><Y>0</Y></LineTo><ArcTo><X>1.1</X><Y>0</Y><A>0.1</A></ArcTo>") : QByteArray())
            + "<LineTo><X>2</X><Y>0</Y></LineTo></Geom></Shape>";
    };
    const QByteArray connectorType = "<Misc><ObjType>2</ObjType></Misc>";
    // The wire of a drawing with the two boxes it joins; null unless glued at both ends.
    const auto gluedWire = [this](const QByteArray &wireShape, const QByteArray &pageLayout,
                                  const QByteArray &topLevel) -> std::shared_ptr<LineGraphic> {
        QByteArray content = drawing(box(1, 0.5, 5) + box(2, 3.5, 5) + wireShape,
                                     "<Connect FromSheet='3' FromCell='BeginX' ToSheet='1' ToPart='3'/>"
                                     "<Connect FromSheet='3' FromCell='EndX' ToSheet='2' ToPart='3'/>");
        content.replace("</PageSheet>", "<PageLayout>" + pageLayout + "</PageLayout></PageSheet>");
        content.replace("<VisioDocument>", "<VisioDocument>" + topLevel);
        VTModel *canvas = import(content);
        auto line = canvas ? std::dynamic_pointer_cast<LineGraphic>(named(*canvas, QStringLiteral("wire"))) : nullptr;
        return line && line->tailGraphic() && line->headGraphic() ? line : nullptr;
    };
    struct Row
    {
        const char *name;
        QByteArray pageLayout, sections;
        bool drawnJump;
        VTLineType lineType;
        VTHopType hopType;
    };
    const std::vector<Row> rows = {
        {"plain line", "", "", false, VTLineType::Straight, VTHopType::None},
        {"plain line with a right-angle layout", "", "<Layout><ShapeRouteStyle>1</ShapeRouteStyle></Layout>", false,
         VTLineType::Straight, VTHopType::None},
        {"connector, its own route style", "", connectorType + "<Layout><ShapeRouteStyle>1</ShapeRouteStyle></Layout>",
         false, VTLineType::Orthogonal, VTHopType::None},
        {"connector, its own straight route", "<RouteStyle>1</RouteStyle>",
         connectorType + "<Layout><ShapeRouteStyle>16</ShapeRouteStyle></Layout>", false, VTLineType::Straight,
         VTHopType::None},
        {"connector, the page's route style", "<RouteStyle>7</RouteStyle>", connectorType + "<Layout/>", false,
         VTLineType::Straight, VTHopType::None},
        {"connector, the page's curved routes", "<RouteStyle>16</RouteStyle><LineRouteExt>2</LineRouteExt>",
         connectorType + "<Layout/>", false, VTLineType::Curved, VTHopType::None},
        {"connector, its own extension over the page's", "<LineRouteExt>2</LineRouteExt>",
         connectorType + "<Layout><ShapeRouteStyle>16</ShapeRouteStyle><ConLineRouteExt>1</ConLineRouteExt></Layout>",
         false, VTLineType::Straight, VTHopType::None},
        {"jump taken out: gaps", "", connectorType + "<Layout><ShapeRouteStyle>16</ShapeRouteStyle><ConLineJumpCode>2"
                                     "</ConLineJumpCode><ConLineJumpStyle>2</ConLineJumpStyle></Layout>",
         true, VTLineType::Straight, VTHopType::GapsUnder},
        {"jump taken out: the page's style", "<LineJumpCode>1</LineJumpCode><LineJumpStyle>3</LineJumpStyle>",
         connectorType + "<Layout><ShapeRouteStyle>16</ShapeRouteStyle></Layout>", true, VTLineType::Straight,
         VTHopType::SquareOver},
        {"jumps asked for, none drawn", "",
         connectorType + "<Layout><ShapeRouteStyle>16</ShapeRouteStyle><ConLineJumpCode>2</ConLineJumpCode></Layout>",
         false, VTLineType::Straight, VTHopType::None},
        {"jumps under other lines", "",
         connectorType + "<Layout><ShapeRouteStyle>16</ShapeRouteStyle><ConLineJumpCode>4</ConLineJumpCode></Layout>",
         true, VTLineType::Straight, VTHopType::None},
        {"curvy line", "<RouteStyle>1</RouteStyle><LineRouteExt>1</LineRouteExt>", "", true, VTLineType::Curved,
         VTHopType::None},
        {"curvy line, its jump taken out", "", "<Layout><ConLineJumpCode>2</ConLineJumpCode></Layout>", true,
         VTLineType::Curved, VTHopType::RoundOver},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto line = gluedWire(wire(row.sections, row.drawnJump), row.pageLayout, {});
        ASSERT_TRUE(line);
        EXPECT_EQ(line->lineType(), row.lineType);
        EXPECT_EQ(line->hopType(), row.hopType);
    }

    // A connector's instances mostly leave the object type to their master; a type of the
    // instance's own wins, and the base style sheet's counts for neither.
    const QByteArray masters = "<StyleSheets><StyleSheet ID='0'><Line><LinePattern>1</LinePattern></Line><Misc><ObjType>1"
                               "</ObjType></Misc><Layout><ShapeRouteStyle>2</ShapeRouteStyle></Layout></StyleSheet>"
                               "</StyleSheets><Masters><Master ID='7' "
                               "NameU='Dynamic connector'><Shapes><Shape ID='5' Type='Shape'>"
                               + connectorType + "<Layout><ShapeRouteStyle>1</ShapeRouteStyle></Layout></Shape></Shapes>"
                                                 "</Master></Masters>";
    const LineTypeCase instances[] = {
        {"the master's type", "", VTLineType::Orthogonal},
        {"the instance's own type", "<Misc><ObjType>1</ObjType></Misc>", VTLineType::Straight},
    };
    for (const LineTypeCase &instance : instances) {
        SCOPED_TRACE(instance.name);
        QByteArray wireOfMaster = wire(instance.sections, false);
        wireOfMaster.replace("NameU='wire'", "NameU='wire' Master='7'");
        const auto line = gluedWire(wireOfMaster, {}, masters);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->lineType(), instance.lineType);
    }
}

// A line whose geometry curves runs through its points and seven points along each curve,
// evenly spread along the curve's parameter, then the curve's end; one that is no connector
// curves through them, a connector keeps its own line type. Either draws the drawing's own
// curve, moved along when the line moves, until a point of it moves; then, and saved and
// opened again, it draws the curve through its points that any line of its type draws.
TEST_F(VisioConnectorTest, CurvyLinesCurveThroughPointsAlongTheirCurves)
{
    // From (1, 5) to (3, 5) on the page, 1 inch high, its pin at its middle: local (x, y) is
    // ((1 + x) * 72, (6.5 - y) * 72) on the canvas. A straight run, a curve up and back down,
    // and another straight run.
    const auto curvy = [](const QByteArray &sections) {
        return "<Shape ID='1' NameU='curvy' Type='Shape'><XForm><PinX>2</PinX><PinY>5</PinY><Width>2</Width>"
               "<Height>1</Height><LocPinX>1</LocPinX><LocPinY>0.5</LocPinY></XForm><XForm1D><BeginX>1</BeginX>"
               "<BeginY>5</BeginY><EndX>3</EndX><EndY>5</EndY></XForm1D>"
            + sections + "<Geom><MoveTo><X>0</X><Y>0.5</Y></MoveTo><LineTo><X>0.5</X><Y>0.5</Y></LineTo>"
                         "<RelCubBezTo><X>0.75</X><Y>0.5</Y><A>0.3</A><B>1</B><C>0.45</C><D>1</D></RelCubBezTo>"
                         "<LineTo><X>2</X><Y>0.5</Y></LineTo></Geom></Shape>";
    };
    const QPointF a(72, 432), b(108, 432), c1(115.2, 396), c2(136.8, 396), c(180, 432), d(216, 432);
    std::vector<QPointF> expected {a, b};
    for (int k = 1; k <= 7; ++k) {
        const double t = k / 8.0, u = 1 - t;
        expected.push_back(u * u * u * b + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * c);
    }
    expected.push_back(c);
    expected.push_back(d);
    QPainterPath drawn(a);
    drawn.lineTo(b);
    drawn.cubicTo(c1, c2, c);
    drawn.lineTo(d);
    const auto samePath = [](const QPainterPath &got, const QPainterPath &want) {
        if (got.elementCount() != want.elementCount())
            return ::testing::AssertionFailure() << got.elementCount() << " elements, not " << want.elementCount();
        for (int i = 0; i < got.elementCount(); ++i) {
            const QPainterPath::Element x = got.elementAt(i), y = want.elementAt(i);
            if (x.type != y.type || QLineF(x, y).length() > 1e-6)
                return ::testing::AssertionFailure() << "element " << i << " at " << x.x << "," << x.y;
        }
        return ::testing::AssertionSuccess();
    };
    // What a line of these points and type draws of its own.
    const auto ownPath = [](const LineGraphic &line) {
        const LineGraphicPtr plain = LineGraphic::make(line.points());
        plain->setLineType(line.lineType());
        return plain->bezierPath();
    };
    const auto samePoints = [](const std::vector<QPointF> &got, const std::vector<QPointF> &want) {
        if (got.size() != want.size())
            return ::testing::AssertionFailure() << got.size() << " points, not " << want.size();
        for (size_t i = 0; i < got.size(); ++i)
            if (QLineF(got[i], want[i]).length() > 1e-6)
                return ::testing::AssertionFailure() << "point " << i << " at " << got[i].x() << "," << got[i].y();
        return ::testing::AssertionSuccess();
    };

    const LineTypeCase rows[] = {
        {"a line", "", VTLineType::Curved},
        {"a line whose jumps are never drawn", "<Layout><ConLineJumpCode>1</ConLineJumpCode></Layout>",
         VTLineType::Curved},
        {"a connector", "<Misc><ObjType>2</ObjType></Misc>", VTLineType::Straight},
    };
    for (const LineTypeCase &row : rows) {
        SCOPED_TRACE(row.name);
        VTModel *canvas = import(drawing(curvy(row.sections)));
        ASSERT_TRUE(canvas);
        const auto line = std::dynamic_pointer_cast<LineGraphic>(named(*canvas, QStringLiteral("curvy")));
        ASSERT_TRUE(line);
        EXPECT_TRUE(samePoints(line->points(), expected));
        EXPECT_EQ(line->lineType(), row.lineType);
        EXPECT_EQ(line->hopType(), VTHopType::None);
        EXPECT_TRUE(samePath(line->bezierPath(), drawn));
        EXPECT_FALSE(samePath(ownPath(*line), drawn));
        EXPECT_TRUE(samePath(std::dynamic_pointer_cast<LineGraphic>(line->copy())->bezierPath(), drawn));
    }

    VTModel *canvas = import(drawing(curvy({})));
    ASSERT_TRUE(canvas);
    auto imported = std::dynamic_pointer_cast<LineGraphic>(named(*canvas, QStringLiteral("curvy")));
    ASSERT_TRUE(imported);
    imported->moveBy(QPointF(30, -12.5));
    EXPECT_TRUE(samePath(imported->bezierPath(), drawn.translated(30, -12.5)));
    imported->undoManager()->undo();
    EXPECT_TRUE(samePath(imported->bezierPath(), drawn)) << "moved back";

    Error error;
    const std::optional<QByteArray> saved = m_document->dataOfType({}, &error);
    ASSERT_TRUE(saved) << error.toString().toStdString();
    GraphDocument reopened;
    ASSERT_TRUE(reopened.readFromData(*saved, {}, &error)) << error.toString().toStdString();
    const auto line = std::dynamic_pointer_cast<LineGraphic>(
        named(*reopened.portfolio()->models().front(), QStringLiteral("curvy")));
    ASSERT_TRUE(line);
    EXPECT_TRUE(samePoints(line->points(), expected));
    EXPECT_EQ(line->lineType(), VTLineType::Curved);
    EXPECT_TRUE(samePath(line->bezierPath(), ownPath(*line)));

    imported->moveKnob(4, QPointF(0, -20));
    EXPECT_TRUE(samePath(imported->bezierPath(), ownPath(*imported)));
}

// Straight runs that close on themselves make a polygon through their corners, turned as the
// shape is about its pin, wherever the pin lies in the shape, and mirrored as it is flipped;
// the point that closes the outline is not a corner of its own.
TEST_F(VisioConnectorTest, ClosedRunsMakePolygons)
{
    // A triangle 2 by 1 inches pinned at (2, 5) on the 11-inch page: (144, 432) on the canvas.
    const auto triangle = [](const QByteArray &placing) {
        return "<Shape ID='1' NameU='triangle' Type='Shape'><XForm><PinX>2</PinX><PinY>5</PinY><Width>2</Width><Height>1"
               "</Height>" + placing + "</XForm><Geom><MoveTo><X>0</X><Y>0</Y></MoveTo><LineTo><X>2</X><Y>0</Y></LineTo>"
               "<LineTo><X>0.5</X><Y>1</Y></LineTo><LineTo><X>0</X><Y>0</Y></LineTo></Geom></Shape>";
    };
    const QByteArray quarterTurn = "<Angle>1.5707963267948966</Angle>";
    struct Row
    {
        const char *name;
        QByteArray placing;
        QPolygonF corners;
        std::optional<double> rotation;
    };
    const Row rows[] = {
        // x runs up the page.
        {"turned about its centre", "<LocPinX>1</LocPinX><LocPinY>0.5</LocPinY>" + quarterTurn,
         QPolygonF({QPointF(180, 504), QPointF(180, 360), QPointF(108, 468)}), 270},
        {"turned about a corner", "<LocPinX>0</LocPinX><LocPinY>0</LocPinY>" + quarterTurn,
         QPolygonF({QPointF(144, 432), QPointF(144, 288), QPointF(72, 396)}), 270},
        {"flipped left to right", "<LocPinX>1</LocPinX><LocPinY>0.5</LocPinY><FlipX>1</FlipX>",
         QPolygonF({QPointF(216, 468), QPointF(72, 468), QPointF(180, 396)}), std::nullopt},
        {"flipped upside down and turned about a corner",
         "<LocPinX>0</LocPinX><LocPinY>0</LocPinY><FlipY>1</FlipY>" + quarterTurn,
         QPolygonF({QPointF(144, 432), QPointF(144, 288), QPointF(216, 396)}), std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        VTModel *canvas = import(drawing(triangle(row.placing)));
        ASSERT_TRUE(canvas);
        const GraphicPtr graphic = named(*canvas, QStringLiteral("triangle"));
        ASSERT_TRUE(graphic);
        EXPECT_EQ(graphic->className(), QStringLiteral("Bezier")) << "a shaped graphic with an outline of its own";
        if (row.rotation) {
            EXPECT_NEAR(graphic->rotation(), *row.rotation, 1e-4);
        }
        const QList<QPolygonF> outlines = graphic->outlinePath().toSubpathPolygons();
        ASSERT_EQ(outlines.size(), 1);
        QPolygonF corners = outlines.front();
        if (corners.size() > 1 && QLineF(corners.front(), corners.back()).length() < 1e-6)
            corners.removeLast();
        ASSERT_EQ(corners.size(), 3);
        EXPECT_TRUE(sameCorners(corners, row.corners) && sameCorners(row.corners, corners))
            << corners[0].x() << "," << corners[0].y() << " " << corners[1].x() << "," << corners[1].y() << " "
            << corners[2].x() << "," << corners[2].y();
    }
}

// A connect that names no shape, or a shape twice, changes nothing and fails nothing.
TEST_F(VisioConnectorTest, ConnectsToMissingShapesAreSkipped)
{
    VTModel *canvas = import(drawing(box(1, 1, 5) + connector(3, 1.5, 5, 4.5, 5),
                                     "<Connect FromSheet='3' ToSheet='9' ToPart='3'/><Connect FromSheet='3'/>"
                                     "<Connect FromSheet='3' ToSheet='3' ToPart='3'/>"));
    ASSERT_TRUE(canvas);
    auto line = std::dynamic_pointer_cast<LineGraphic>(named(*canvas, QStringLiteral("wire")));
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->tailGraphic());
    EXPECT_FALSE(line->headGraphic());
}

// A stencil gives one canvas holding the masters' shapes, each named after its master; its
// empty pages add nothing.
TEST_F(VisioConnectorTest, StencilMastersBecomeShapesOfOneCanvas)
{
    const QByteArray stencil = "<VisioDocument><Masters><Master ID='1' Name='Box'><Shapes>" + box(1, 1, 1)
        + "</Shapes></Master><Master ID='2' NameU='Wire'><Shapes>" + connector(1, 0, 0, 2, 0)
        + "</Shapes></Master></Masters><Pages><Page ID='0'><Shapes/></Page></Pages></VisioDocument>";
    VTModel *canvas = import(stencil, VTVisioXMLFilter::XMLStencilType);
    ASSERT_TRUE(canvas);
    ASSERT_EQ(m_document->portfolio()->models().size(), 1u);
    EXPECT_TRUE(named(*canvas, QStringLiteral("Box")));
    EXPECT_TRUE(std::dynamic_pointer_cast<LineGraphic>(named(*canvas, QStringLiteral("Wire"))));

    // Read as a drawing, the same file has one empty page and its masters add nothing.
    canvas = import(stencil);
    ASSERT_TRUE(canvas);
    EXPECT_TRUE(canvas->graphics().empty());
}

// A shape is left out only when every layer it lies on is present and hidden.
TEST_F(VisioConnectorTest, ShapesOnHiddenLayersOnlyAreLeftOut)
{
    struct Row
    {
        const char *name;
        QByteArray layers;
        bool imported;
    };
    const std::vector<Row> rows = {
        {"one visible", "<Layer IX='1'><Visible>0</Visible></Layer><Layer IX='2'><Visible>1</Visible></Layer>", true},
        {"both hidden", "<Layer IX='1'><Visible>0</Visible></Layer><Layer IX='2'><Visible>0</Visible></Layer>", false},
        {"one missing", "<Layer IX='1'><Visible>0</Visible></Layer>", true},
        {"not a number", "<Layer IX='1'><Visible>no</Visible></Layer><Layer IX='2'><Visible>0</Visible></Layer>", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QByteArray shape = box(1, 2, 2);
        shape.replace("</XForm>", "</XForm><LayerMem><LayerMember>1;2</LayerMember></LayerMem>");
        QByteArray content = drawing(shape);
        content.replace("</PageProps>", "</PageProps>" + row.layers);
        VTModel *canvas = import(content);
        ASSERT_TRUE(canvas);
        EXPECT_EQ(bool(named(*canvas, QStringLiteral("box1"))), row.imported);
    }
}

// Pages that are whole multiples of a letter sheet become printed pages; others set the
// canvas size; sizes too large for the page count fall back to a canvas size as well.
TEST_F(VisioConnectorTest, PageSizeGivesPagesOrACanvasSize)
{
    struct Row
    {
        const char *name;
        const char *width;
        const char *height;
        int across, down;
        QSizeF canvasSize; // empty when the pages are set
        int orientation = 0;
    };
    const std::vector<Row> rows = {
        {"two across", "17", "11", 2, 1, {}},
        {"two by two", "17", "22", 2, 2, {}},
        {"no multiple", "10", "10", 1, 1, {720, 720}},
        {"huge", "1e9", "11", 1, 1, {1e7, 792}},
        {"turned paper", "11", "8.5", 1, 1, {}, 1},
        {"turned paper twice", "22", "8.5", 2, 1, {}, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QByteArray content = drawing(box(1, 1, 1));
        content.replace("<PageWidth>8.5</PageWidth><PageHeight>11</PageHeight>",
                        QByteArray("<PageWidth>") + row.width + "</PageWidth><PageHeight>" + row.height + "</PageHeight>");
        VTModel *canvas = import(content);
        ASSERT_TRUE(canvas);
        EXPECT_EQ(canvas->horizontalPages(), row.across);
        EXPECT_EQ(canvas->verticalPages(), row.down);
        EXPECT_EQ(canvas->pageOrientation(), row.orientation);
        if (!row.canvasSize.isEmpty()) {
            EXPECT_EQ(canvas->canvasSize(), row.canvasSize);
        }
    }
}

// Print settings outside the pages give the paper (from Visio's paper numbers, turned for
// landscape) and the centring; the pages are then counted in that paper. Each read has its
// own: a file without print settings gets none, whatever was read before.
TEST_F(VisioConnectorTest, PrintSettingsGiveThePaperThePagesAreCountedIn)
{
    struct Row
    {
        const char *name;
        QByteArray settings;
        std::optional<QSizeF> paper;
        bool centredH, centredV;
        const char *pageWidth, *pageHeight;
        int across, down;
    };
    const double a4Width = double(float(210 / 25.4)) * 72, a4Height = double(float(297 / 25.4)) * 72;
    const std::vector<Row> rows = {
        {"A4", "<PrintProps><PaperKind>9</PaperKind></PrintProps>", QSizeF(a4Width, a4Height), true, true, "8.5", "11", 1, 1},
        {"no print settings after A4", "", std::nullopt, true, true, "17", "11", 2, 1},
        {"unknown paper", "<PrintProps><PaperKind>30</PaperKind></PrintProps>", QSizeF(612, 792), true, true, "17", "11", 2, 1},
        {"legal landscape, not centred across",
         "<PrintProps><PaperKind>5</PaperKind><PrintPageOrientation>2</PrintPageOrientation><CenterX>0</CenterX></PrintProps>",
         QSizeF(1008, 612), false, true, "14", "17", 1, 2},
        {"setup: legal with width 0", "<PrintSetup><PaperSize>5</PaperSize><PaperWidth>0</PaperWidth></PrintSetup>",
         QSizeF(612, 1008), true, true, "17", "14", 2, 1},
        {"setup: own size, landscape",
         "<PrintSetup><PaperWidth>4</PaperWidth><PaperHeight>5</PaperHeight><PrintLandscape>1</PrintLandscape>"
         "<PrintCenteredV>0</PrintCenteredV></PrintSetup>",
         QSizeF(360, 288), true, false, "15", "4", 3, 1},
        {"setup: paper beyond single precision", "<PrintSetup><PaperWidth>1e300</PaperWidth></PrintSetup>", QSizeF(612, 792), true,
         true, "17", "11", 2, 1},
        {"the later one wins",
         "<PrintProps><PaperKind>9</PaperKind></PrintProps><PrintSetup><PaperSize>24</PaperSize></PrintSetup>",
         QSizeF(1224, 1584), true, true, "17", "22", 1, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QByteArray content = drawing(box(1, 1, 1));
        content.replace("<PageWidth>8.5</PageWidth><PageHeight>11</PageHeight>",
                        QByteArray("<PageWidth>") + row.pageWidth + "</PageWidth><PageHeight>" + row.pageHeight + "</PageHeight>");
        content.replace("<VisioDocument>", "<VisioDocument>" + row.settings);
        VTModel *canvas = import(content);
        ASSERT_TRUE(canvas);
        ASSERT_EQ(m_printInfo.has_value(), row.paper.has_value());
        if (row.paper) {
            EXPECT_NEAR(m_printInfo->paperSize.width(), row.paper->width(), 1e-3);
            EXPECT_NEAR(m_printInfo->paperSize.height(), row.paper->height(), 1e-3);
            EXPECT_EQ(m_printInfo->leftMargin + m_printInfo->rightMargin + m_printInfo->topMargin + m_printInfo->bottomMargin, 0);
            EXPECT_EQ(m_printInfo->horizontallyCentered, row.centredH);
            EXPECT_EQ(m_printInfo->verticallyCentered, row.centredV);
        }
        EXPECT_EQ(canvas->horizontalPages(), row.across);
        EXPECT_EQ(canvas->verticalPages(), row.down);
    }

    // Print settings inside a page sheet belong to that page, not to the document.
    QByteArray content = drawing(box(1, 1, 1));
    content.replace("</PageProps>", "</PageProps><PrintProps><PaperKind>9</PaperKind></PrintProps>");
    ASSERT_TRUE(import(content));
    EXPECT_FALSE(m_printInfo);
}

// A background page that later pages name becomes a master canvas shown behind them; a page
// naming a background page that comes after it gets none.
TEST_F(VisioConnectorTest, BackgroundPagesBecomeMasterCanvases)
{
    const QByteArray content = "<VisioDocument><Pages><Page ID='7' Name='Back' Background='1'><Shapes>" + box(1, 1, 1)
        + "</Shapes></Page><Page ID='8' Name='Front' BackPage='7'><Shapes>" + box(2, 2, 2)
        + "</Shapes></Page><Page ID='9' Name='Early' BackPage='10'/><Page ID='10' Name='Late'/></Pages></VisioDocument>";
    ASSERT_TRUE(import(content));
    const VTPortfolio &portfolio = *m_document->portfolio();
    ASSERT_EQ(portfolio.masterModels().size(), 1u);
    EXPECT_EQ(portfolio.masterModels().front()->sheetTitle(), QStringLiteral("Back"));
    EXPECT_TRUE(portfolio.masterModels().front()->isMasterModel());
    ASSERT_EQ(portfolio.models().size(), 3u);
    EXPECT_EQ(portfolio.models().front()->sheetTitle(), QStringLiteral("Front"));
    EXPECT_FALSE(portfolio.models().front()->layerClones().empty());
    EXPECT_TRUE(portfolio.models()[1]->layerClones().empty());
}

// The plug-in declares the Visio types and hands out both filters by name.
TEST(VisioReaderPluginTest, DeclaresTheVisioTypesAndMakesBothFilters)
{
    Error error;
    const std::shared_ptr<VFBundle> bundle =
        VFBundle::bundleAtPath(QStringLiteral(VT_BINARY_DIR "/lib/vantatavlo/plugins/VisioReader.so"), &error);
    ASSERT_TRUE(bundle) << error.toString().toStdString();
    EXPECT_EQ(bundle->metadata().kind, QStringLiteral("ImportFilter"));
    for (const char *type : {"vsd", "vss", "vst", "vdx", "vsx", "vtx", "vsdx", "vssx", "vstx", "vsdm"}) {
        SCOPED_TRACE(type);
        const QString identifier = VFTypeRegistry::shared().identifierForExtension(QLatin1String(type), VFItemKind::File);
        EXPECT_TRUE(bundle->metadata().types.contains(identifier)) << identifier.toStdString();
    }
    VFPluginFactory *factory = bundle->factory(&error);
    ASSERT_TRUE(factory) << error.toString().toStdString();
    for (const char *name : {"VTVisioXMLFilter", "VTVisioBinaryFilter"}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QObject> object = factory->createObject(QLatin1String(name));
        ASSERT_TRUE(object);
        EXPECT_TRUE(dynamic_cast<VTImportFilter *>(object.get()));
    }
    EXPECT_FALSE(factory->createObject(QStringLiteral("Nothing")));
}
