/*
 * Reads a shape element, with its group members, in one constructor call and works out where the
 * shape lands on the canvas. The constructor recurses into groups, handing down the master ID, the
 * depth and one shared shape counter. Placement is read before geometry because the outline is
 * built from width and height. A group owns its members through shared pointers, and each member
 * keeps a plain pointer back. visioToTavloTransform climbs those pointers, so the enclosing groups
 * must still exist when it is called.
 */
#include "TPVisioXMLShape.h"

#include "VisioCells.h"
#include "VisioGeometry.h"

#include <Formats/VisioFieldFormat.h>

#include <QtCore/QRegularExpression>

#include <cmath>

using namespace VisioCells;

namespace {

/// A field row's picture: its Format cell's text, else the picture of the format number that
/// cell's formula names ("FIELDPICTURE(n)"). Without either, or for a number no picture is
/// known for, the field shows as its type does by default.
QString fieldPicture(const xmlNode *field, int type)
{
    const xmlNode *format = child(field, "Format");
    if (hasText(format))
        return text(format);
    // The pattern is anchored at both ends, so "FIELDPICTURE(37)" yields 37 while
    // "FIELDPICTURE(37)+1" does not match and gets the default picture.
    static const QRegularExpression named(QStringLiteral("^\\s*FIELDPICTURE\\(\\s*(\\d+)\\s*\\)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = named.match(attribute(format, "F"));
    // Stays false when nothing matches or when the digits overflow an int, so neither case is
    // mistaken for format number 0.
    bool known = false;
    const int formatNumber = match.hasMatch() ? match.captured(1).toInt(&known) : 0;
    const QString picture = known ? VisioFieldFormat::pictureForFormatNumber(formatNumber) : QString();
    return picture.isEmpty() ? VisioFieldFormat::defaultPicture(type) : picture;
}

} // namespace

TPVisioXMLShape::TPVisioXMLShape(const xmlNode *element, const QString &inheritedMasterID, TPVisioXMLShape *parentShape,
                                 int depth, qsizetype *shapeCount, qsizetype limit)
    : parent(parentShape)
    , m_element(element)
{
    shapeID = attribute(element, "ID");
    type = attribute(element, "Type");
    // A member without its own Master attribute takes the group's. The resolved value is what gets
    // passed on below, so it reaches members through several levels of groups.
    master = hasAttribute(element, "Master") ? attribute(element, "Master") : inheritedMasterID;
    masterShape = attribute(element, "MasterShape");
    name = hasAttribute(element, "NameU") ? attribute(element, "NameU") : attribute(element, "Name");
    styleSheet = std::make_shared<TPVisioXMLStyleSheet>(element);

    // Without an XForm element the placement stays zero, and the geometry below is read with a
    // zero width and height.
    if (const xmlNode *xform = child(element, "XForm")) {
        pinX = lengthCell(xform, "PinX", 0);
        pinY = lengthCell(xform, "PinY", 0);
        width = lengthCell(xform, "Width", 0);
        height = lengthCell(xform, "Height", 0);
        locPinX = lengthCell(xform, "LocPinX", 0);
        locPinY = lengthCell(xform, "LocPinY", 0);
        flipX = integerCell(xform, "FlipX", 0);
        flipY = integerCell(xform, "FlipY", 0);
        angle = numberCell(xform, "Angle", 0);
    }
    // The presence of the element alone marks the shape as a line, even if its end points are
    // missing or equal.
    if (const xmlNode *xform1D = child(element, "XForm1D")) {
        shapeWasOriginallyALineInVisio = true;
        beginX = lengthCell(xform1D, "BeginX", 0);
        beginY = lengthCell(xform1D, "BeginY", 0);
        endX = lengthCell(xform1D, "EndX", 0);
        endY = lengthCell(xform1D, "EndY", 0);
    }
    layerMember = text(child(child(element, "LayerMem"), "LayerMember"));
    textElement = child(element, "Text");
    if (const xmlNode *group = child(element, "Group"))
        displayMode = integerCell(group, "DisplayMode", 1);

    if (type == QLatin1String("Group")) {
        // A top-level shape has depth 0, so members exist down to depth 64 and a group at that
        // depth stays empty.
        if (depth < MaximumGroupDepth) {
            for (const xmlNode *c = child(child(element, "Shapes"), "Shape"); c && *shapeCount < limit;
                 c = nextSibling(c, "Shape")) {
                // Counted before the member is built, so the member's own children see a total
                // that already includes it.
                ++*shapeCount;
                // The member receives `this` while the group is still under construction, which
                // works because its constructor only stores the pointer. A copied group would
                // share members that still point to the original.
                shapes.push_back(std::make_shared<TPVisioXMLShape>(c, master, this, depth + 1, shapeCount, limit));
            }
        }
    } else if (type == QLatin1String("Foreign")) {
        readForeignData(element);
    }

    VisioGeometry geometry = VisioGeometry::read(element, width, height);
    hasPaths = geometry.hasPaths;
    strokePath = geometry.strokePath;
    fillPath = geometry.fillPath;
    geometryCount = geometry.geometryCount;
    lineIsCurvy = geometry.lineIsCurvy;
    cannotBeRepresentedAsLine = geometry.cannotBeRepresentedAsLine;

    for (const xmlNode *c = child(element, "Connection"); c; c = nextSibling(c, "Connection")) {
        const QPointF p(lengthCell(c, "X", 0), lengthCell(c, "Y", 0));
        magnetPoints.push_back(p);
    }
    if (const xmlNode *comment = child(child(element, "Misc"), "Comment"))
        comments = text(comment);
    for (const xmlNode *prop = child(element, "Prop"); prop; prop = nextSibling(prop, "Prop")) {
        const int64_t propType = integerCell(prop, "Type", 0);
        const xmlNode *value = child(prop, "Value");
        const xmlNode *label = child(prop, "Label");
        // A property needs both a value and a label element; types 1 and 4 are left out
        // altogether.
        if (propType == 1 || propType == 4 || !value || !label)
            continue;
        QString v = text(value);
        // For type 3, "1" becomes YES and "0" becomes NO. Text with another leading number is kept
        // as stored, and an empty value stays empty.
        if (propType == 3 && !v.isEmpty())
            v = leadingInteger(v) == 1 ? QStringLiteral("YES") : leadingInteger(v) == 0 ? QStringLiteral("NO") : v;
        // A repeated label replaces the earlier value.
        properties.insert(text(label), v);
    }
    for (const xmlNode *field = child(element, "Field"); field; field = nextSibling(field, "Field")) {
        const xmlNode *value = child(field, "Value");
        // Rows are looked up by IX, so a row without one could not be found again and is dropped.
        if (!hasAttribute(field, "IX") || !value)
            continue;
        const QString unit = attribute(value, "Unit");
        // An explicit Type cell wins over the type derived from the unit. This local `type` hides
        // the shape's own `type` member for the rest of the loop.
        const int type = hasText(child(field, "Type")) ? int(integerCell(field, "Type", 0)) : VisioFieldFormat::typeForUnit(unit);
        // The last entry sets inheritsPicture only when the Format cell is absent; a present but
        // empty one still counts as the row's own.
        ixToFields.insert(attribute(field, "IX"), {text(value), unit, fieldPicture(field, type), type, !child(field, "Format")});
    }
}

void TPVisioXMLShape::readForeignData(const xmlNode *element)
{
    const xmlNode *data = child(element, "ForeignData");
    if (!data)
        return;
    const QString foreignType = attribute(data, "ForeignType");
    const QString compression = attribute(data, "CompressionType");
    // Qt's default decoding skips characters outside the Base64 alphabet, so line breaks within
    // the element's text do no harm.
    QByteArray bytes = QByteArray::fromBase64(text(data).toLatin1(), QByteArray::Base64Encoding);
    if (foreignType == QLatin1String("Bitmap")) {
        imageFileExtension = compression.isEmpty() ? QStringLiteral("bmp") : compression.toLower();
        if (imageFileExtension == QLatin1String("jpeg"))
            imageFileExtension = QStringLiteral("jpg");
    } else if (foreignType == QLatin1String("EnhMetaFile")) {
        imageFileExtension = QStringLiteral("emf");
    } else if (foreignType == QLatin1String("MetaFile")) {
        imageFileExtension = QStringLiteral("wmf");
    } else {
        imageReadFailed = true;
        return;
    }
    // The extension is already set at this point, so a filled imageFileExtension does not prove
    // there is an image; check imageReadFailed or imageData.
    if (bytes.isEmpty()) {
        imageReadFailed = true;
        return;
    }
    imageData = std::move(bytes);
}

QTransform TPVisioXMLShape::visioToTavloTransform(double scale, bool includingRotation, bool includingFlip,
                                                  double pageHeight) const
{
    const double s = saneScale(scale);
    // With a negative size the pin is measured from the other edge, and nx and ny make up the
    // difference after the flip. For width -4, locPinX -2 and scale 1, lx is 2 and nx is 4:
    // unflipped, x = 0 moves to -2 and then to 2, the same as subtracting locPinX. Only a flipped
    // shape ends up elsewhere.
    const double lx = (width < 0 ? locPinX - width : locPinX) / s;
    const double ly = (height < 0 ? locPinY - height : locPinY) / s;
    const double nx = width < 0 ? -width / s : 0, ny = height < 0 ? -height / s : 0;
    // Applied right to left: the local pin, the flips, the size correction, the rotation,
    // the pin; then the enclosing groups and the page.
    QTransform t = QTransform::fromTranslate(-lx, -ly);
    // Each `t *=` adds a step that runs after those already in `t`, so these statements cannot be
    // reordered. The flip has to come while the pin is at the origin, or it would mirror about
    // another point.
    if (includingFlip)
        t *= QTransform::fromScale(flipX ? -1 : 1, flipY ? -1 : 1);
    t *= QTransform::fromTranslate(nx, ny);
    // Turns counter-clockwise while y still points up: at 90 degrees the point (1, 0) goes to (0,
    // 1).
    if (includingRotation && angle != 0)
        t *= QTransform(std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0);
    t *= QTransform::fromTranslate(pinX / s, pinY / s);
    // The page height is passed as 0 so that the groups skip the step below; y is turned over
    // once, by the shape the caller asked about. Leaving out rotation or flips leaves them out for
    // the groups as well.
    if (parent) // members exist only down to MaximumGroupDepth, which bounds this recursion
        t *= parent->visioToTavloTransform(scale, includingRotation, includingFlip, 0);
    // Maps y to pageHeight - y, so 100 on a 792-point page becomes 692. pageHeight is not divided
    // by `scale` here, so it must already be in canvas points.
    if (pageHeight > 0)
        t *= QTransform(1, 0, 0, -1, 0, pageHeight);
    return t;
}
