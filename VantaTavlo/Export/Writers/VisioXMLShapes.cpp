// The shapes of a Visio XML page: transforms, layout, line, fill and geometry sections,
// images, texts and connection points, groups as nested shape lists, and the page's
// connections of glued line ends.

#include "VTVisioXMLExportFilter.h"

#include "VisioXMLCells.h"
#include "XMLText.h"

#include <TavloShapes/Graphics/ConnectedGraphic.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Images/ImageFill.h>
#include <TavloShapes/Images/ImageReference.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Shapes/LineEnd.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>

#include <QtCore/QBuffer>
#include <QtCore/QXmlStreamWriter>
#include <QtGui/QImageWriter>

#include <algorithm>
#include <cmath>
#include <map>

using namespace VisioXMLCells;

namespace {

constexpr double Pi = 3.14159265358979323846;

/// The file's number of the first two-colour pattern (0 is no fill, 1 solid).
constexpr int FirstVisioPatternIndex = 2;

// The sign is turned because the page's y axis points up while the canvas's points down: 90
// degrees becomes about -1.5708.
double radians(double degrees)
{
    return degrees * (-2.0 * Pi) / 360.0;
}

// Maps the dash type, used as an index, to Visio's line pattern number. A value outside the table
// falls back to 1, so a new dash type needs its own entry here.
int linePattern(VTStrokeDashType type)
{
    static const int table[25] = {1, 9, 3, 14, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
    const int index = int(type);
    return index >= 0 && index < 25 ? table[index] : 1;
}

// Looks up the line end's exact, case-sensitive name. An unknown name gives -1, and the caller
// then writes no arrow at all.
int arrowNumber(const QString &name)
{
    static const std::map<QString, int> arrows = {
        {QStringLiteral("Arrow"), 16},         {QStringLiteral("Ball"), 41},          {QStringLiteral("Bar"), 24},
        {QStringLiteral("BarBall"), 30},       {QStringLiteral("Box"), 21},           {QStringLiteral("CrowBall"), 29},
        {QStringLiteral("CrowBar"), 28},       {QStringLiteral("CrowsFeet"), 27},     {QStringLiteral("Diamond"), 22},
        {QStringLiteral("DoubleArrow"), 40},   {QStringLiteral("DoubleBar"), 25},     {QStringLiteral("DoubleStickArrow"), 43},
        {QStringLiteral("FilledArrow"), 4},    {QStringLiteral("FilledBall"), 42},    {QStringLiteral("FilledBox"), 11},
        {QStringLiteral("FilledDoubleArrow"), 39}, {QStringLiteral("HalfStickArrow"), 9}, {QStringLiteral("SharpArrow"), 5},
        {QStringLiteral("StickArrow"), 3},     {QStringLiteral("UMLInheritance"), 14}};
    const auto found = arrows.find(name);
    return found == arrows.end() ? -1 : found->second;
}

// Estimates how far the arrowhead reaches beyond the line's width and counts the thresholds it
// passes, giving 0 to 6. A value of 3.5 passes 1.5, 2.25 and 3.0 and gives 3; exactly 1.5 still
// gives 0.
int arrowSize(double lineWidth, double scale)
{
    const double v = LineEnd::scaleFor(lineWidth, 0.0, 1.0) * scale * 4.0 - lineWidth;
    int size = 0;
    for (const double threshold : {1.5, 2.25, 3.0, 4.0, 7.75, 17.0})
        if (v > threshold)
            ++size;
    return size;
}

/// Left stops every default interval, which readers assume without a tab section.
bool isDefaultTabStops(const ParagraphAttributes &paragraph)
{
    // Stops must sit exactly at 28, 56, 84 points and so on. An empty list passes the loop and
    // counts as default.
    for (qsizetype k = 0; k < paragraph.tabStops.size(); ++k)
        if (paragraph.tabStops[k] != double(k + 1) * 28.0 || paragraph.tabStopType(k) != TabStopType::Left)
            return false;
    return true;
}

int tabAlignment(TabStopType type)
{
    switch (type) {
    case TabStopType::Center: return 1;
    case TabStopType::Right: return 2;
    case TabStopType::Decimal: return 3;
    case TabStopType::Left: break;
    }
    return 0;
}

/// The right indent in points. A tail indent of zero or below counts from the trailing edge;
/// one above zero is where lines end, counted from the leading edge of a text this wide.
double rightIndent(const ParagraphAttributes &paragraph, double textWidth)
{
    // With a text 200 points wide, a tail indent of -20 gives 20, and one of 150 gives 50.
    if (paragraph.tailIndent <= 0)
        return -paragraph.tailIndent;
    // The clamp keeps a line end placed beyond the text's width from turning into a negative
    // indent.
    return std::max(0.0, textWidth - paragraph.tailIndent);
}

/// The text's runs of equal character and paragraph attributes: its character runs, split
/// where a paragraph's attributes differ from those of the paragraph before.
QList<CharacterRun> attributeRuns(const AttributedString &text)
{
    // Works on a copy, so the text itself keeps its runs. A text without runs gets one default run
    // over its whole length; for an empty text that run has length 0 and writeText skips it.
    QList<CharacterRun> runs = text.characterRuns();
    if (runs.isEmpty())
        runs.append(CharacterRun {0, text.length(), CharacterAttributes {}});
    const QList<ParagraphRun> &paragraphs = text.paragraphRuns();
    for (qsizetype k = 1; k < paragraphs.size(); ++k) {
        // Neighbouring paragraphs with equal attributes need no split, which keeps the number of
        // sections down.
        if (paragraphs[k].value == paragraphs[k - 1].value)
            continue;
        const int split = paragraphs[k].start;
        for (qsizetype r = 0; r < runs.size(); ++r) {
            // Both comparisons are strict, so a paragraph that starts at a run's edge splits
            // nothing and no empty run arises. A run from 0 to 20 with a new paragraph at 8
            // becomes 0 to 8 and 8 to 20.
            if (runs[r].start < split && split < runs[r].end()) {
                // The tail is taken before the run is shortened, since its length depends on the
                // run's old end.
                CharacterRun tail {split, runs[r].end() - split, runs[r].value};
                runs[r].length = split - runs[r].start;
                runs.insert(r + 1, tail);
                break;
            }
        }
    }
    return runs;
}

QString description(const Graphic &graphic)
{
    if (const auto *shaped = dynamic_cast<const ShapedGraphic *>(&graphic)) {
        // Tested inside the shaped branch because a connected graphic can be shaped too, and it
        // should be called a line and not by its shape.
        if (dynamic_cast<const ConnectedGraphic *>(&graphic))
            return QStringLiteral("Line");
        return Shape::shortHumanReadableDescriptionForShapeName(shaped->shape()->shapeName());
    }
    if (dynamic_cast<const LineGraphic *>(&graphic))
        return QStringLiteral("Line");
    if (dynamic_cast<const Group *>(&graphic))
        return QStringLiteral("Group");
    return graphic.className();
}

// Adds the shape ID to the description, which makes the name unique in the drawing, as IDs are not
// reused.
QString shapeName(const Graphic &graphic, const QString &id)
{
    QString name = VTVisioXMLExportFilter::escapedName(description(graphic));
    // Keeps names below 32 characters. The short fallback still fits with the ID, as even a
    // 20-digit ID gives 28 characters.
    if (name.size() + id.size() + 1 >= 32)
        name = QStringLiteral("Graphic");
    return name + QLatin1Char('.') + id;
}

// Turns an invalid colour into no colour, which the colour helpers write as "0" with no
// transparency.
std::optional<QColor> colorOf(const VTColor &color)
{
    const QColor q = color.toQColor();
    return q.isValid() ? std::optional<QColor>(q) : std::nullopt;
}

/// A path's rows, in the shape's own frame (inches from its bottom left, y up).
void writeGeometry(QXmlStreamWriter &xml, const QPainterPath &path, int &section, bool stroke, bool fill,
                   const QSizeF &extent)
{
    // Returning early leaves the section number alone, so the numbers of later paths stay
    // consecutive.
    if (path.isEmpty())
        return;
    int row = 0;
    bool open = false;
    QPointF current;
    // Each subpath gets a Geom section of its own. The counter belongs to the caller, so a second
    // path of the same shape carries on with the next section number.
    auto begin = [&] {
        if (open)
            xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("Geom"));
        xml.writeAttribute(QStringLiteral("IX"), QString::number(section++));
        integerElement(xml, "NoFill", fill ? 0 : 1);
        integerElement(xml, "NoLine", stroke ? 0 : 1);
        open = true;
    };
    // Writes the value in inches together with a formula relative to the shape's size, so the
    // point moves along when the shape is resized. In a shape 200 points wide, x = 50 gets the
    // formula Width*0.250000.
    auto point = [&](const char *kind, const QPointF &p) {
        xml.writeStartElement(QLatin1String(kind));
        xml.writeAttribute(QStringLiteral("IX"), QString::number(++row));
        cell(xml, "X", p.x(), fraction("Width", p.x(), extent.width()));
        cell(xml, "Y", p.y(), fraction("Height", p.y(), extent.height()));
        xml.writeEndElement();
        current = p;
    };
    const int count = path.elementCount();
    for (int index = 0; index < count; ++index) {
        const QPainterPath::Element element = path.elementAt(index);
        const QPointF p(element.x, element.y);
        if (element.isMoveTo()) {
            if (index == count - 1)
                break; // a move at the end draws nothing
            begin();
            point("MoveTo", p);
        } else if (element.isLineTo()) {
            // After the path's first move a section is open; this covers a line that comes without
            // one and starts it at the last known point.
            if (!open) {
                begin();
                point("MoveTo", current);
            }
            point("LineTo", p);
        } else if (element.isCurveTo() && index + 2 < count) {
            // Qt stores a cubic curve as three elements: this one is the first control point, the
            // next two are the second control point and the end.
            const QPointF c1 = p;
            const QPointF c2(path.elementAt(index + 1).x, path.elementAt(index + 1).y);
            const QPointF end(path.elementAt(index + 2).x, path.elementAt(index + 2).y);
            // Skips the two elements just used; the loop would otherwise look at them again.
            index += 2;
            xml.writeStartElement(QStringLiteral("NURBSTo"));
            xml.writeAttribute(QStringLiteral("IX"), QString::number(++row));
            cell(xml, "X", end.x(), fraction("Width", end.x(), extent.width()));
            cell(xml, "Y", end.y(), fraction("Height", end.y(), extent.height()));
            realElement(xml, "A", 0);
            realElement(xml, "B", 1);
            realElement(xml, "C", 0);
            realElement(xml, "D", 1);
            // Control points are given as shares of the shape's size, with 0 for a side of no
            // length, which avoids a division by zero.
            auto share = [](double v, double e) { return e == 0.0 ? 0.0 : v / e; };
            // A curve of degree 3 with all weights 1 is the same cubic Bézier curve. In a shape of
            // 72 by 36 points, a control point at (18, 9) is written as 0.25, 0.25.
            const QString formula = QString::asprintf("NURBS(1, 3, 0, 0, %f,%f,0,1, %f,%f,0,1)",
                                                      share(c1.x(), extent.width()), share(c1.y(), extent.height()),
                                                      share(c2.x(), extent.width()), share(c2.y(), extent.height()));
            xml.writeStartElement(QStringLiteral("E"));
            xml.writeAttribute(QStringLiteral("Unit"), QStringLiteral("NURBS"));
            xml.writeAttribute(QStringLiteral("F"), formula);
            xml.writeCharacters(formula);
            xml.writeEndElement();
            xml.writeEndElement();
            current = end;
        }
    }
    // Closes the last section; earlier ones were closed by begin.
    if (open)
        xml.writeEndElement();
}

/// `path` (canvas coordinates of the unturned frame `frame`) in the frame's own coordinates.
QPainterPath inShapeFrame(const QPainterPath &path, const QRectF &frame)
{
    // Moves the frame's left edge to 0 and turns y over from the bottom edge. With a frame from y
    // 20 to 60, a point at y 20 maps to 40, the top, and one at y 60 maps to 0.
    return QTransform(1, 0, 0, -1, -frame.left(), frame.bottom()).map(path);
}

// Writes the pattern and colour cells shared by fills and shadows, told apart by the prefix. A
// drawing pattern in the colour takes precedence over a gradient, and a plain colour gives pattern
// 1, or 0 when nothing is drawn.
void writeStyleColors(QXmlStreamWriter &xml, const QString &prefix, bool draws, const FillStyleElement *fill,
                      const VTColor &color)
{
    int pattern = draws ? 1 : 0;
    std::optional<QColor> foreground = colorOf(color);
    std::optional<QColor> background;
    if (const int tile = color.patternIndex(); tile >= VTColor::FirstPatternIndex) {
        // Drawing patterns follow the solid fill in the file's numbering.
        foreground = colorOf(color.patternForeground());
        // A background is set just for patterns and gradients; for a plain colour the two Bkgnd
        // cells are left out.
        background = colorOf(color.patternBackground());
        // Works out to tile + 1, so a tile index of 5 is written as 6. With nothing to draw the
        // number stays 0 although both colours are still written.
        if (draws)
            pattern = tile + FirstVisioPatternIndex - 1;
    } else if (draws && fill && fill->fillType() == VTFillType::Gradient) {
        foreground = colorOf(fill->firstSwatchColor());
        background = colorOf(fill->lastSwatchColor());
        if (fill->linearGradientType()) {
            // fmod keeps the sign of its argument, so -30 stays -30 and is lifted to 330 by the
            // next step.
            double a = std::fmod(fill->gradientAngle(), 360.0);
            if (a < 0)
                a += 360.0;
            // Snaps the angle to the nearest quarter turn, as the file has a pattern per
            // direction: 330 and 45 give 25, 90 gives 28, 180 gives 27 and 270 gives 30.
            pattern = (a <= 45 || a > 315) ? 25 : a <= 135 ? 28 : a <= 225 ? 27 : 30;
        } else {
            // Picks the radial pattern whose centre lies nearest: the middle (40) or one of four
            // corners. A centre at (-0.4, -0.4) is 0.57 from the middle and 0.14 from the first
            // corner, so 36 is written.
            const QPointF centre = fill->gradientCenter();
            const std::pair<QPointF, int> points[] = {{{-0.5, -0.5}, 36}, {{0.5, -0.5}, 37}, {{-0.5, 0.5}, 38}, {{0.5, 0.5}, 39}};
            double best = std::hypot(centre.x(), centre.y());
            pattern = 40;
            // A centre this far out no longer shows the gradient's shape, so the fill falls back
            // to the solid pattern.
            if (best >= 10000) {
                best = 10000;
                pattern = 1;
            }
            for (const auto &[p, number] : points) {
                const double d = std::hypot(centre.x() - p.x(), centre.y() - p.y());
                // The strict comparison keeps the earlier choice on a tie: (0.25, 0.25) is equally
                // far from the middle and a corner, and stays with the middle.
                if (d < best) {
                    best = d;
                    pattern = number;
                }
            }
        }
    }
    const QString p = prefix;
    xml.writeTextElement(p + QLatin1String("Pattern"), QString::number(pattern));
    xml.writeTextElement(p + QLatin1String("Foregnd"), VTVisioXMLExportFilter::stringForColor(foreground));
    xml.writeTextElement(p + QLatin1String("ForegndTrans"), realText(VTVisioXMLExportFilter::alphaForColor(foreground)));
    if (background) {
        xml.writeTextElement(p + QLatin1String("Bkgnd"), VTVisioXMLExportFilter::stringForColor(background));
        xml.writeTextElement(p + QLatin1String("BkgndTrans"), realText(VTVisioXMLExportFilter::alphaForColor(background)));
    }
}

// Writes the stroke cells. A graphic without a stroke style gets no section at all, while a style
// that draws nothing still gets one, with pattern 0.
void writeLineSection(QXmlStreamWriter &xml, const Graphic &graphic, bool isLine, bool isSolid, bool shaped)
{
    const auto stroke = graphic.strokeStyle();
    if (!stroke)
        return;
    xml.writeStartElement(QStringLiteral("Line"));
    integerElement(xml, "LinePattern", stroke->drawsStroke() ? linePattern(stroke->linePattern()) : 0);
    realElement(xml, "LineWeight", stroke->lineWidth() / 72.0);
    const std::optional<QColor> color = colorOf(stroke->color());
    xml.writeTextElement(QStringLiteral("LineColor"), VTVisioXMLExportFilter::stringForColor(color));
    realElement(xml, "LineColorTrans", VTVisioXMLExportFilter::alphaForColor(color));
    if (isLine || shaped)
        realElement(xml, "Rounding", stroke->cornerRadius() / 72.0);
    // The file has one cell for both cap and join, so a round value in either of them makes the
    // line rounded.
    const bool rounded = stroke->lineCap() == VTLineCapStyle::Round || stroke->lineJoin() == VTLineJoinStyle::Round;
    integerElement(xml, "LineCap", rounded ? 0 : 1);
    // Arrowheads are written for lines that are not solid graphics; the tail becomes the Begin end
    // and the head the End.
    if (isLine && !isSolid) {
        for (const auto &[end, prefix, scale] :
             {std::tuple {stroke->tailArrow(), "Begin", stroke->tailScale()}, std::tuple {stroke->headArrow(), "End", stroke->headScale()}}) {
            if (!end)
                continue;
            const int number = arrowNumber(end->lineEndName());
            // A line end without a number in the table gets neither an arrow nor a size.
            if (number < 0)
                continue;
            xml.writeTextElement(QString::fromLatin1(prefix) + QLatin1String("Arrow"), QString::number(number));
            xml.writeTextElement(QString::fromLatin1(prefix) + QLatin1String("ArrowSize"),
                                 QString::number(arrowSize(stroke->lineWidth(), scale)));
        }
    }
    xml.writeEndElement();
}

// Writes fill and shadow into one Fill section. Missing styles are allowed: they give pattern 0
// and the colour of a default VTColor.
void writeFillSection(QXmlStreamWriter &xml, const Graphic &graphic, bool withFill)
{
    const auto fill = graphic.fillStyle();
    const auto shadow = graphic.shadowStyle();
    xml.writeStartElement(QStringLiteral("Fill"));
    writeStyleColors(xml, QStringLiteral("Fill"), withFill && fill && fill->draws(), fill.get(),
                     fill ? fill->color() : VTColor());
    // No fill style is passed, so a shadow cannot turn into a gradient.
    writeStyleColors(xml, QStringLiteral("Shdw"), shadow && shadow->drawsShadow(), nullptr,
                     shadow ? shadow->color() : VTColor());
    integerElement(xml, "ShapeShdwType", 1);
    const QPointF vector = shadow ? shadow->shadowVector() : QPointF();
    realElement(xml, "ShapeShdwOffsetX", vector.x() / 72.0);
    // The sign is turned because the page's y axis points up: a shadow 3.6 points down is written
    // as -0.05.
    realElement(xml, "ShapeShdwOffsetY", vector.y() / -72.0);
    xml.writeEndElement();
}

// Writes the image's position, its data as base64 and, if it is not fully opaque, its
// transparency. Without an image or usable data nothing is written, and the shape keeps its other
// sections.
void writeImage(QXmlStreamWriter &xml, const SolidGraphic &solid, const QSizeF &extent)
{
    const std::optional<ImageFill> &fill = solid.imageFill();
    const ImageReferencePtr reference = fill ? fill->imageReference() : nullptr;
    // A reference exists only if the fill does, so past this check the fill can be used freely.
    if (!reference)
        return;
    const QString extension = reference->originalExtension().toLower();
    QByteArray data;
    bool png = false;
    QString foreignType = QStringLiteral("Bitmap");
    // These three formats are passed on byte for byte; all others are drawn again as PNG from the
    // loaded image.
    if (extension == QLatin1String("bmp") || extension == QLatin1String("emf") || extension == QLatin1String("wmf")) {
        data = reference->originalData();
        if (extension == QLatin1String("emf"))
            foreignType = QStringLiteral("EnhMetaFile");
        else if (extension == QLatin1String("wmf"))
            foreignType = QStringLiteral("MetaFile");
    } else {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        // A null image or a failed write leaves no partial data behind, so both end in the warning
        // below.
        if (reference->image().isNull() || !writer.write(reference->image()))
            data.clear();
        png = true;
    }
    if (data.isEmpty()) {
        qWarning("Cannot get PNG data for image of a graphic");
        return;
    }
    // The image's area within the shape, measured with y down from the top left. The next line
    // turns it over: with a height of 100 and a bottom edge at 80, the offset from below is 20.
    const QRectF area = fill->imageBounds(QRectF(QPointF(), extent));
    const QPointF offset(area.left(), extent.height() - area.bottom());
    xml.writeStartElement(QStringLiteral("Foreign"));
    cell(xml, "ImgOffsetX", offset.x(), fraction("Width", offset.x(), extent.width()));
    cell(xml, "ImgOffsetY", offset.y(), fraction("Height", offset.y(), extent.height()));
    realElement(xml, "ImgWidth", area.width() / 72.0);
    realElement(xml, "ImgHeight", area.height() / 72.0);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("ForeignData"));
    xml.writeAttribute(QStringLiteral("ForeignType"), foreignType);
    // Names the compression for re-encoded images; a bitmap passed through has none to name.
    if (png)
        xml.writeAttribute(QStringLiteral("CompressionType"), QStringLiteral("PNG"));
    xml.writeCharacters(QString::fromLatin1(data.toBase64()));
    xml.writeEndElement();
    if (fill->imageOpacity() != 1.0) {
        xml.writeStartElement(QStringLiteral("Image"));
        realElement(xml, "Transparency", 1.0 - fill->imageOpacity());
        xml.writeEndElement();
    }
}

// Returns the line's points from tail to head. Graphics that are not lines give an empty list, so
// callers check for two points before using the ends.
std::vector<QPointF> linePoints(const Graphic &graphic)
{
    if (const auto *connected = dynamic_cast<const LinelikeConnectingGraphic *>(&graphic))
        if (dynamic_cast<const ConnectedGraphic *>(&graphic))
            return connected->pathPoints();
    if (const auto *line = dynamic_cast<const LineGraphic *>(&graphic))
        return line->pointArray();
    return {};
}

/// A filled graphic whose text does not wrap is written as the shape and, after it, its text
/// in a shape of its own sized to the text.
bool writtenInTwo(const Graphic &graphic)
{
    // Connected graphics, line labels and graphics without text stay in one piece, as do those
    // whose fill draws nothing. writeGraphics and writeGraphic both ask here, so the text is
    // written exactly once.
    const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
    const auto fill = graphic.fillStyle();
    return solid && !dynamic_cast<const ConnectedGraphic *>(&graphic) && !solid->autoWrap() && !graphic.isLineLabel()
           && fill && fill->draws() && !solid->textContents().isEmpty();
}

} // namespace

// Writes one Shapes list and calls itself through writeGraphic for groups, passing the group's
// frame on as the new container.
void VTVisioXMLExportFilter::writeGraphics(QXmlStreamWriter &xml, const GraphicList &graphics, VTModel &canvas,
                                           const QRectF &container)
{
    xml.writeStartElement(QStringLiteral("Shapes"));
    // The list is walked backwards because Visio paints in file order: the last graphic goes first
    // and ends up at the bottom.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        const GraphicPtr &graphic = *it;
        if (!graphic)
            continue;
        writeGraphic(xml, graphic, canvas, container, nullptr);
        // The second call writes the text shape straight after its graphic, so it lies directly
        // above it and below the next one.
        if (writtenInTwo(*graphic))
            writeGraphic(xml, graphic, canvas, container, graphic.get());
    }
    xml.writeEndElement();
}

// Writes one shape with all its sections. With textOf set, the same graphic is written again as a
// mere carrier of its text: no stroke, fill, user data, magnets or entry in the shape table.
void VTVisioXMLExportFilter::writeGraphic(QXmlStreamWriter &xml, const GraphicPtr &graphicPointer, VTModel &canvas,
                                          const QRectF &container, const Graphic *textOf)
{
    const Graphic &graphic = *graphicPointer;
    // A line's only label becomes the line's own text further down. With two or more labels, each
    // is written as a shape of its own.
    if (graphic.isLineLabel()) {
        if (const auto *line = dynamic_cast<const LineGraphic *>(graphic.labelConnectionLine()))
            if (line->labels().size() == 1)
                return; // written with its line
    }
    const bool textHolder = textOf != nullptr;
    const auto *solidGraphic = dynamic_cast<const SolidGraphic *>(&graphic);
    const bool split = !textHolder && writtenInTwo(graphic);

    // Counted up before use, so the first ID is 1. The count is not reset between pages, which
    // keeps IDs unique over the whole drawing.
    const QString id = QString::number(++m_globalGraphicIndex);
    // Lines glued to a split graphic find its shape (not its text).
    if (!textHolder)
        m_modelGraphicsTable.insert(&graphic, id);

    const bool magnetic = dynamic_cast<const VTMagneticGraphic *>(&graphic) != nullptr;
    const auto *group = dynamic_cast<const Group *>(&graphic);
    const auto *shaped = dynamic_cast<const ShapedGraphic *>(&graphic);
    const bool isLine = dynamic_cast<const ConnectedGraphic *>(&graphic) || dynamic_cast<const LineGraphic *>(&graphic);
    // Such a shape is held by its two ends: its position, size and angle carry formulas over
    // BeginX to EndY, so Visio recomputes them when an end is moved.
    const bool oneDimensional = isLine && shaped;
    const bool solid = solidGraphic != nullptr && !textHolder;
    // An image without a natural width is treated as missing, and the shape keeps the plain type.
    const bool foreign = solid && solidGraphic->image() && solidGraphic->image()->naturalSize().width() > 0;
    const auto *lineGraphic = dynamic_cast<const LineGraphic *>(&graphic);

    // A line without a shape has its frame taken from its geometry; other graphics use their
    // bounds before turning, as the turn is written separately.
    QRectF frame = isLine && !shaped ? graphic.geometricBounds() : graphic.bounds();
    double rotation = graphic.rotation();
    if (textHolder) {
        frame = solidGraphic->textDrawingBounds();
        // With no area for the text, the shape falls back to the graphic's own bounds.
        if (frame.isEmpty())
            frame = graphic.bounds();
        rotation = 0.0;
    }

    // The container's frame: the page, or the unturned frame of the group. Members of a group
    // already lie in its unturned frame, and their turns are their own within it.
    const QTransform toContainer = QTransform::fromTranslate(-container.left(), -container.top());
    // Needed to turn y over: in a container 792 points high, a pin 72 points from the top lies 720
    // points from the bottom, written as 10 inches.
    const double containerHeight = container.height();

    xml.writeStartElement(QStringLiteral("Shape"));
    xml.writeAttribute(QStringLiteral("ID"), id);
    xml.writeAttribute(QStringLiteral("Type"), group && !textHolder ? QStringLiteral("Group")
                                                 : foreign          ? QStringLiteral("Foreign")
                                                                    : QStringLiteral("Shape"));
    xml.writeAttribute(QStringLiteral("Name"), shapeName(graphic, id));

    // Transform.
    xml.writeStartElement(QStringLiteral("XForm"));
    {
        xml.writeStartElement(QStringLiteral("Angle"));
        if (oneDimensional)
            xml.writeAttribute(QStringLiteral("F"), QStringLiteral("ATAN2(EndY-BeginY,EndX-BeginX)"));
        xml.writeCharacters(realText(radians(rotation)));
        xml.writeEndElement();
        // The flip cells are left out when there is no flip, and on a text shape, whose letters
        // must not be mirrored.
        if (magnetic && !textHolder) {
            if (graphic.isFlippedHorizontally())
                integerElement(xml, "FlipX", 1);
            if (graphic.isFlippedVertically())
                integerElement(xml, "FlipY", 1);
        }
        // The pin is the centre of the frame, matching LocPinX and LocPinY at half the size, so
        // the shape turns about its centre.
        const QPointF pin = toContainer.map(frame.center());
        cell(xml, "PinX", pin.x(), oneDimensional ? QStringLiteral("(BeginX+EndX)/2") : QString());
        cell(xml, "PinY", containerHeight - pin.y(), oneDimensional ? QStringLiteral("(BeginY+EndY)/2") : QString());
        const QString length = QStringLiteral("SQRT((EndX-BeginX)^2+(EndY-BeginY)^2)");
        cell(xml, "Width", frame.width(), oneDimensional ? length : QString());
        cell(xml, "Height", frame.height(), oneDimensional ? length : QString());
        cell(xml, "LocPinX", frame.width() * 0.5, oneDimensional ? QStringLiteral("Width*0.5") : QString());
        cell(xml, "LocPinY", frame.height() * 0.5, oneDimensional ? QStringLiteral("Height*0.5") : QString());
    }
    xml.writeEndElement();

    // Kept beyond this block, as the line record near the end needs the same points.
    std::vector<QPointF> points;
    if (isLine && !textHolder) {
        points = linePoints(graphic);
        if (points.size() >= 2) {
            const QPointF b = toContainer.map(points.front());
            const QPointF e = toContainer.map(points.back());
            xml.writeStartElement(QStringLiteral("XForm1D"));
            // Written in double precision, unlike the float values of realElement, as positions
            // and sizes in the XForm cells are doubles too.
            doubleElement(xml, "BeginX", b.x() / 72.0);
            doubleElement(xml, "BeginY", (containerHeight - b.y()) / 72.0);
            doubleElement(xml, "EndX", e.x() / 72.0);
            doubleElement(xml, "EndY", (containerHeight - e.y()) / 72.0);
            xml.writeEndElement();
        }
    }

    if (!shaped && !textHolder) {
        const auto style = graphic.lineStyle();
        // A graphic without a line style is treated as hop type 0 and line type 0, which leads to
        // jump code 4, route style 2 and route extension 1.
        const int hop = style ? int(style->hopType()) : 0;
        const int type = style ? int(style->lineType()) : 0;
        xml.writeStartElement(QStringLiteral("Layout"));
        integerElement(xml, "ConLineJumpCode", hop == 0 || hop == 100 ? 4 : 2);
        static const std::map<int, int> jumpStyles = {{1, 1}, {2, 3}, {3, 4}, {4, 5}, {101, 2}, {102, 2},
                                                      {103, 1}, {104, 3}, {105, 4}, {106, 5}};
        // Hop types that are not in the table, among them 0 and 100, give jump style 0.
        const auto jump = jumpStyles.find(hop);
        integerElement(xml, "ConLineJumpStyle", jump == jumpStyles.end() ? 0 : jump->second);
        integerElement(xml, "ShapePermeableX", 1);
        integerElement(xml, "ShapePermeableY", 1);
        int route = 0;
        // A line of type 1 counts like type 0 if it has just its two end points and at least one
        // end is glued to a graphic as a whole, with target info 0. Other types keep route style
        // 0.
        if (type == 2)
            route = 1;
        else if (type == 0)
            route = 2;
        else if (type == 1 && lineGraphic && lineGraphic->pointCount() == 2
                 && ((lineGraphic->head().isConnected() && lineGraphic->head().targetInfo() == 0)
                     || (lineGraphic->tail().isConnected() && lineGraphic->tail().targetInfo() == 0)))
            route = 2;
        integerElement(xml, "ShapeRouteStyle", route);
        integerElement(xml, "ConFixedCode", 2);
        integerElement(xml, "ConLineRouteExt", type == 0 || type == 2 ? 1 : type == 1 || type == 3 ? 2 : 0);
        xml.writeEndElement();
    }

    // Where the text sits.
    const GraphicPtr onlyLabel = lineGraphic && lineGraphic->labels().size() == 1 ? lineGraphic->labels().front() : nullptr;
    // Graphics without a text frame get no TextXForm: an empty one stops libvisio's reader.
    if (shaped || textHolder || onlyLabel)
        xml.writeStartElement(QStringLiteral("TextXForm"));
    if (shaped || textHolder) {
        const double w = frame.width();
        const double h = frame.height();
        const QPointF offset = solidGraphic && !textHolder ? solidGraphic->textOffsetProportionalToGraphicCenter() : QPointF();
        const double k = offset.x() != 0.0 ? 0.5 - offset.x() : 0.5;
        cell(xml, "TxtPinX", w * 0.5, QStringLiteral("Width*0.500000"));
        cell(xml, "TxtLocPinX", w * 0.5, QString::asprintf("Width*%f", offset.x() != 0.0 ? 0.5 - offset.x() : 0.5));
        cell(xml, "TxtPinY", h * k, QString::asprintf("Height*%f", k));
        cell(xml, "TxtLocPinY", h * k, QString::asprintf("Height*%f", offset.y() != 0.0 ? offset.y() + k : k));
        cell(xml, "TxtWidth", w, QStringLiteral("Width*1"));
        cell(xml, "TxtHeight", h, QStringLiteral("Height*1"));
        realElement(xml, "TxtAngle", radians(solidGraphic ? solidGraphic->textRotation() : 0.0));
    } else if (onlyLabel) {
        // The label's centre relative to the line's frame, with y turned over. In a frame of 200
        // by 100 at the origin, a label at (80, 40) of size 40 by 20 gets its pin at (100, 50).
        const QRectF l = onlyLabel->geometricBounds();
        const QRectF n = frame;
        cell(xml, "TxtPinX", (l.x() - n.x()) + l.width() / 2);
        cell(xml, "TxtPinY", n.height() - (l.y() - n.y()) - l.height() / 2);
        cell(xml, "TxtWidth", l.width());
        cell(xml, "TxtHeight", l.height());
        const auto *labelSolid = dynamic_cast<const SolidGraphic *>(onlyLabel.get());
        realElement(xml, "TxtAngle", radians(labelSolid ? labelSolid->textRotation() : 0.0));
    }
    // Must repeat the condition that opened the element; if the two differ, the writer closes the
    // wrong element.
    if (shaped || textHolder || onlyLabel)
        xml.writeEndElement();

    // Locks size, position, rotation and deletion, while text, format and selection stay open. An
    // unlocked graphic gets no section.
    if (graphic.isLocked() && !textHolder) {
        xml.writeStartElement(QStringLiteral("Protection"));
        const std::pair<const char *, int> locks[] = {
            {"LockWidth", 1},  {"LockHeight", 1},  {"LockMoveX", 1},    {"LockMoveY", 1},
            {"LockAspect", 0}, {"LockDelete", 1},  {"LockBegin", 1},    {"LockEnd", 1},
            {"LockRotate", 1}, {"LockCrop", 0},    {"LockVtxEdit", 0},  {"LockTextEdit", 0},
            {"LockFormat", 0}, {"LockGroup", 0},   {"LockCalcWH", 0},   {"LockSelect", 0}};
        for (const auto &[name, value] : locks)
            integerElement(xml, name, value);
        xml.writeEndElement();
    }

    if (!textHolder) {
        qint64 row = 0;
        // User data becomes custom properties, all of type 0 with text values, so numbers are
        // turned into text too. The rows are numbered from 0 in key order.
        const PlistDictionary &userData = graphic.userData();
        for (const QString &key : userData.keys()) {
            xml.writeStartElement(QStringLiteral("Prop"));
            xml.writeAttribute(QStringLiteral("ID"), QString::number(row));
            xml.writeAttribute(QStringLiteral("NameU"), QStringLiteral("Row_%1").arg(row));
            integerElement(xml, "Type", 0);
            xml.writeStartElement(QStringLiteral("Value"));
            xml.writeAttribute(QStringLiteral("Unit"), QStringLiteral("STR"));
            const Plist &value = userData[key];
            xml.writeCharacters(XMLText::legal(value.isNumber() ? QString::number(value.toReal()) : value.toString()));
            xml.writeEndElement();
            xml.writeTextElement(QStringLiteral("Label"), XMLText::legal(key));
            xml.writeEndElement();
            ++row;
        }
    }

    xml.writeStartElement(QStringLiteral("Misc"));
    if (oneDimensional) {
        // Shapes held by two ends get object type 4 and a glue type; other lines get 2 and
        // everything else 1.
        integerElement(xml, "GlueType", 2);
        integerElement(xml, "ObjType", 4);
    } else {
        integerElement(xml, "ObjType", isLine ? 2 : 1);
    }
    const QString notes = graphic.notes().plainText();
    // Notes that hold nothing but white space give no comment.
    if (!textHolder && !notes.trimmed().isEmpty())
        xml.writeTextElement(QStringLiteral("Comment"), XMLText::legal(notes));
    xml.writeEndElement();

    // Groups fall through here unless they are solid graphics, as their members bring their own
    // strokes and fills.
    if (isLine || solid || textHolder) {
        // The text shape lies over a graphic that already draws these parts, so stroke, fill and
        // shadow are all switched off.
        if (textHolder) {
            xml.writeStartElement(QStringLiteral("Line"));
            integerElement(xml, "LinePattern", 0);
            xml.writeEndElement();
            xml.writeStartElement(QStringLiteral("Fill"));
            integerElement(xml, "FillPattern", 0);
            integerElement(xml, "ShdwPattern", 0);
            xml.writeEndElement();
        } else {
            writeLineSection(xml, graphic, isLine, solid, shaped != nullptr);
            writeFillSection(xml, graphic, true);
        }
    }

    // Shared by the calls below, so a separate outline and fill get sections with different
    // numbers.
    int section = 0;
    if (textHolder) {
        QPainterPath box;
        // An invisible rectangle the size of the frame, with neither line nor fill, that gives the
        // text shape an outline.
        box.addRect(QRectF(QPointF(), frame.size()));
        writeGeometry(xml, box, section, false, false, frame.size());
    } else if (shaped) {
        const QPainterPath stroke = inShapeFrame(shaped->unrotatedStrokePath(), frame);
        const QPainterPath fillPath = inShapeFrame(shaped->solidPath(), frame);
        // Equal paths are written once, stroked and filled. Otherwise the stroke path comes first
        // without a fill, and the solid path follows without a line.
        const bool same = stroke == fillPath;
        writeGeometry(xml, stroke, section, true, same, frame.size());
        if (!same)
            writeGeometry(xml, fillPath, section, false, true, frame.size());
    } else if (lineGraphic) {
        writeGeometry(xml, inShapeFrame(lineGraphic->bezierPath(), frame), section, true, false, frame.size());
    }

    if (foreign)
        writeImage(xml, *solidGraphic, frame.size());

    xml.writeStartElement(QStringLiteral("LayerMem"));
    xml.writeTextElement(QStringLiteral("LayerMember"), QString::number(canvas.layerIndexInCombinedLayers(graphic.layer())));
    xml.writeEndElement();

    if (group && !textHolder) {
        // Members are placed relative to the group's unturned bounds, and their Shapes list is
        // nested inside the group's shape, which is still open here.
        writeGraphics(xml, group->graphics(), canvas, group->bounds());
    } else if (magnetic && !textHolder) {
        const auto *host = dynamic_cast<const VTMagneticGraphic *>(&graphic);
        int index = 0;
        // Rows follow the order of the magnets, and writeConnect names them by that same position,
        // so neither side may skip or sort them.
        for (const ConnectionMagnet &magnet : host->magnets()) {
            const QPointF unit = magnet.magnetLocation();
            // Magnet locations run from the centre in shares of the size, with y down. The
            // location (0.5, -0.5) becomes (width, height), the top right corner of the shape.
            const QPointF local((unit.x() + 0.5) * frame.width(), (0.5 - unit.y()) * frame.height());
            xml.writeStartElement(QStringLiteral("Connection"));
            xml.writeAttribute(QStringLiteral("IX"), QString::number(index++));
            cell(xml, "X", local.x(), fraction("Width", local.x(), frame.width()));
            cell(xml, "Y", local.y(), fraction("Height", local.y(), frame.height()));
            integerElement(xml, "Type", 0);
            xml.writeEndElement();
        }
    }

    // Just records the line; the Connect elements wait until writePage has all shapes of the page
    // and their IDs.
    if (isLine && !textHolder && points.size() >= 2) {
        LineRecord record;
        record.shapeID = id;
        record.points = points;
        const LinelikeConnectingGraphic *ends = dynamic_cast<const LinelikeConnectingGraphic *>(&graphic);
        // Takes the ends from the connecting interface if the graphic has it, else from the line;
        // without either, an empty connection is recorded.
        const VTConnection tail = ends ? ends->tail() : lineGraphic ? lineGraphic->tail() : VTConnection();
        const VTConnection head = ends ? ends->head() : lineGraphic ? lineGraphic->head() : VTConnection();
        record.tailTarget = tail.target();
        record.tailInfo = tail.targetInfo();
        record.headTarget = head.target();
        record.headInfo = head.targetInfo();
        m_modelLineGraphics.push_back(std::move(record));
    }

    // A split graphic gets no text here, because its second shape carries it. A line that is not a
    // solid graphic shows the text of its only label.
    if (textHolder || (solid && !split))
        writeText(xml, graphic, canvas, false);
    else if (!solid && onlyLabel)
        writeText(xml, *onlyLabel, canvas, true);

    xml.writeEndElement(); // Shape
}

// Writes the text block, then character, paragraph and tab sections, and last the text with
// markers pointing into them. The markers are collected first, since the sections have to stand
// before the text.
void VTVisioXMLExportFilter::writeText(QXmlStreamWriter &xml, const Graphic &source, VTModel &canvas, bool labelText)
{
    const auto *solid = dynamic_cast<const SolidGraphic *>(&source);
    // Without text no section is written, and no font is entered in the document's table.
    if (!solid || solid->textContents().isEmpty())
        return;
    const AttributedString &text = solid->textContents();
    const double scale = canvas.scale();
    const double textWidth = solid->textContainerRect().width();
    xml.writeStartElement(QStringLiteral("TextBlock"));
    // Paddings are kept in model points, so the canvas scale is applied before the change to
    // inches.
    realElement(xml, "LeftMargin", scale * solid->paddingAroundTextInModelPoints() / 72.0);
    realElement(xml, "RightMargin", scale * solid->paddingAroundTextInModelPoints() / 72.0);
    realElement(xml, "TopMargin", scale * solid->verticalPaddingInModelPoints() / 72.0);
    realElement(xml, "BottomMargin", scale * solid->verticalPaddingInModelPoints() / 72.0);
    if (!labelText) {
        const int placement = int(solid->textPlacement());
        // Placements other than 1 and 2 are written as 0.
        integerElement(xml, "VerticalAlign", placement == 1 ? 1 : placement == 2 ? 2 : 0);
    } else if (const auto fill = solid->fillStyle(); fill && fill->draws()) {
        const std::optional<QColor> color = colorOf(fill->color());
        if (color) {
            const QColor rgb = color->toRgb();
            // Written as hex text and never as a table index: white comes out as "#ffffff", not
            // "1".
            xml.writeTextElement(QStringLiteral("TextBkgnd"), QString::asprintf("#%02x%02x%02x", rgb.red(), rgb.green(), rgb.blue()));
            realElement(xml, "TextBkgndTrans", alphaForColor(color));
        }
    }
    realElement(xml, "DefaultTabStop", scale * double(28.0f / 72.0f));
    xml.writeEndElement();

    // The runs: a character section per run, a paragraph section where the paragraph changes.
    struct Marker
    {
        // The marker element's name, or null when the entry holds a piece of the text.
        const char *name;
        // The position of the section that the marker refers to, equal to its IX; unused for text.
        int index;
        QString characters;
    };
    // Markers and text pieces in reading order. Three runs with paragraphs A, A, B give cp 0, pp
    // 0, text, cp 1, text, cp 2, pp 1, text.
    std::vector<Marker> content;
    std::vector<CharacterAttributes> chars;
    std::vector<ParagraphAttributes> paras;
    std::vector<ParagraphAttributes> tabs;
    std::optional<ParagraphAttributes> previous;
    const QString plain = text.plainText();
    for (const CharacterRun &run : attributeRuns(text)) {
        if (run.length <= 0)
            continue;
        // The index is read before the section is added, so it is the position the new section
        // will get.
        content.push_back({"cp", int(chars.size()), {}});
        chars.push_back(run.value);
        const ParagraphAttributes paragraph = text.paragraphAttributesAt(run.start);
        // attributeRuns has split the runs where paragraph attributes change, so looking at a
        // run's first character is enough.
        if (!previous || !(*previous == paragraph)) {
            content.push_back({"pp", int(paras.size()), {}});
            paras.push_back(paragraph);
            // A tab marker holds until the next one: after one, default stops need an empty section.
            const bool defaultStops = paragraph.tabStops.isEmpty() || isDefaultTabStops(paragraph);
            // Default stops need no marker while none is in force. After a paragraph with its own
            // stops, an empty section resets them; after such an empty one, nothing more is
            // written.
            if (!defaultStops || (!tabs.empty() && !tabs.back().tabStops.isEmpty())) {
                ParagraphAttributes stops;
                if (!defaultStops)
                    stops.tabStops = paragraph.tabStops, stops.tabStopTypes = paragraph.tabStopTypes;
                content.push_back({"tp", int(tabs.size()), {}});
                tabs.push_back(stops);
            }
            previous = paragraph;
        }
        content.push_back({nullptr, 0, plain.mid(run.start, run.length)});
    }

    for (size_t index = 0; index < chars.size(); ++index) {
        const CharacterAttributes &a = chars[index];
        xml.writeStartElement(QStringLiteral("Char"));
        xml.writeAttribute(QStringLiteral("IX"), QString::number(index));
        // This is where the font table is filled, which is why the pages have to be written before
        // the Fonts list.
        integerElement(xml, "Font", fontID(a.fontFamily));
        const std::optional<QColor> color = a.foregroundColor.isValid() ? std::optional<QColor>(a.foregroundColor) : std::nullopt;
        xml.writeTextElement(QStringLiteral("Color"), stringForColor(color));
        // The style is a sum of flags: bold with underline is 1 + 4 = 5.
        integerElement(xml, "Style", (a.isBold() ? 1 : 0) + (a.italic ? 2 : 0) + (a.underline ? 4 : 0)
                                         + (a.forcedCase == ForcedCase::SmallCaps ? 8 : 0));
        double size = a.fontSize;
        // A raised or lowered run is written half as large again: 10 points become 15, and Pos
        // tells up (1) from down (2).
        if (a.superscript != 0) {
            size *= 1.5;
            integerElement(xml, "Pos", a.superscript > 0 ? 1 : 2);
        }
        realElement(xml, "Size", scale * size / 72.0);
        realElement(xml, "ColorTrans", alphaForColor(color));
        xml.writeEndElement();
    }
    for (size_t index = 0; index < paras.size(); ++index) {
        const ParagraphAttributes &p = paras[index];
        xml.writeStartElement(QStringLiteral("Para"));
        xml.writeAttribute(QStringLiteral("IX"), QString::number(index));
        // Visio counts the first line from the left indent, the model from the text's edge. A
        // first line at 0 with a head indent of 18 gives -0.25, a hanging indent.
        realElement(xml, "IndFirst", (p.firstLineHeadIndent - p.headIndent) / 72.0);
        realElement(xml, "IndLeft", p.headIndent / 72.0);
        realElement(xml, "IndRight", rightIndent(p, textWidth) / 72.0);
        // A negative value means a multiple of the text size and not a fixed distance: a spacing
        // of 1.5 gives -1.8, and 0 counts as single spacing, -1.2.
        realElement(xml, "SpLine", p.lineSpacing != 0.0 ? p.lineSpacing * -1.2 : -1.2);
        realElement(xml, "SpBefore", p.paragraphSpacingBefore / 72.0);
        int align = 0;
        switch (p.alignment) {
        case TextAlignment::Right: align = 2; break;
        case TextAlignment::Centered: align = 1; break;
        case TextAlignment::Justified: align = 3; break;
        // Left and any other alignment share the value 0.
        default: align = 0;
        }
        integerElement(xml, "HorzAlign", align);
        xml.writeEndElement();
    }
    for (size_t index = 0; index < tabs.size(); ++index) {
        const ParagraphAttributes &p = tabs[index];
        xml.writeStartElement(QStringLiteral("Tabs"));
        xml.writeAttribute(QStringLiteral("IX"), QString::number(index));
        // A section that resets the stops has none of its own and is written as an empty Tabs
        // element.
        for (qsizetype k = 0; k < p.tabStops.size(); ++k) {
            xml.writeStartElement(QStringLiteral("Tab"));
            xml.writeAttribute(QStringLiteral("IX"), QString::number(k));
            realElement(xml, "Position", scale * p.tabStops[k] / 72.0);
            integerElement(xml, "Alignment", tabAlignment(p.tabStopType(k)));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeStartElement(QStringLiteral("Text"));
    for (const Marker &marker : content) {
        if (marker.name) {
            // The writer still accepts attributes for an empty element until the next write, so IX
            // can follow it.
            xml.writeEmptyElement(QLatin1String(marker.name));
            xml.writeAttribute(QStringLiteral("IX"), QString::number(marker.index));
        } else {
            // Cleaned here and not earlier, since run positions count characters of the original
            // text.
            xml.writeCharacters(XMLText::legal(marker.characters));
        }
    }
    xml.writeEndElement();
    Q_UNUSED(canvas);
}

// Writes the glue of one line end to its target. It reads the table that writeGraphic filled for
// this page.
void VTVisioXMLExportFilter::writeConnect(QXmlStreamWriter &xml, const LineRecord &line, bool head)
{
    const GraphicPtr &target = head ? line.headTarget : line.tailTarget;
    if (!target)
        return;
    const auto known = m_modelGraphicsTable.constFind(target.get());
    // The target has no shape of its own on this page, for example because it is a line's only
    // label. The connection is left out, but the line keeps its place.
    if (known == m_modelGraphicsTable.constEnd()) {
        qWarning("Unable to create connection to graphic %lx", static_cast<unsigned long>(target->uniqueID()));
        return;
    }
    const int info = head ? line.headInfo : line.tailInfo;
    // The default glues the end to the graphic as a whole, when neither a chosen magnet nor a
    // nearest one applies.
    QString toCell = QStringLiteral("PinX");
    int toPart = 3;
    const auto *host = dynamic_cast<const VTMagneticGraphic *>(target.get());
    // Target info counts magnets from 1 and the rows from 0: info 1 names Row_0 with part 100, the
    // same pair the search below gives for index 0.
    if (info != 0) {
        toCell = QStringLiteral("Connections.Row_%1.X").arg(info - 1);
        toPart = info + 99;
    } else if (host && !host->magnets().empty() && !line.points.empty()) {
        const QPointF end = head ? line.points.back() : line.points.front();
        const QRectF bounds = target->bounds();
        // Magnet locations refer to the unturned bounds, so they are turned with the graphic
        // before being compared with the line's end on the canvas.
        const QTransform turn = target->transform();
        double best = 10000000.0;
        int chosen = -1;
        const auto &magnets = host->magnets();
        // Runs from the last magnet down with a strict comparison, so of two equally near magnets
        // the one with the higher index wins.
        for (int index = int(magnets.size()) - 1; index >= 0; --index) {
            const QPointF unit = magnets[size_t(index)].magnetLocation();
            const QPointF at = turn.map(QPointF(bounds.center().x() + unit.x() * bounds.width(),
                                                bounds.center().y() + unit.y() * bounds.height()));
            const double distance = std::hypot(at.x() - end.x(), at.y() - end.y());
            if (distance < best) {
                best = distance;
                chosen = index;
            }
        }
        // Still -1 if no magnet lies within the starting distance; the end is then glued to the
        // whole graphic.
        if (chosen >= 0) {
            toCell = QStringLiteral("Connections.Row_%1.X").arg(chosen);
            toPart = chosen + 100;
        }
    }
    xml.writeStartElement(QStringLiteral("Connect"));
    xml.writeAttribute(QStringLiteral("FromSheet"), line.shapeID);
    xml.writeAttribute(QStringLiteral("FromCell"), head ? QStringLiteral("EndX") : QStringLiteral("BeginX"));
    // The parts go with the cells above: 9 for the start of the line and 12 for its end.
    xml.writeAttribute(QStringLiteral("FromPart"), QString::number(head ? 12 : 9));
    xml.writeAttribute(QStringLiteral("ToSheet"), *known);
    xml.writeAttribute(QStringLiteral("ToCell"), toCell);
    xml.writeAttribute(QStringLiteral("ToPart"), QString::number(toPart));
    xml.writeEndElement();
}
