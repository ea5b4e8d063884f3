/*
 * Builds the HTML text that makes parts of an exported canvas image clickable. Both public
 * representations start from imageMapString, which gets one canvas-to-pixel transform from
 * pixelTransform and hands the graphics to appendAreas. That method recurses through groups and
 * line labels, carrying the nearest link down, and asks linkText for the address of an area. The
 * methods are const and read the page extension, image area and pixels per point kept in the
 * object, so these must be set before a map is asked for.
 */
#include "VTImageMapFilter.h"

#include "XMLText.h"

#include <TavloShapes/Actions/DocumentJump.h>
#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Export/VTExportSettings.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <QtCore/QUrl>

#include <algorithm>

namespace {

// The clamp comes before the cast because converting a double outside the range of int is
// undefined. 12.9 gives 12 and -0.5 gives 0.
int pixel(double value)
{
    // Truncated toward zero, and kept inside what an int holds.
    return int(std::clamp(value, -2147483647.0, 2147483647.0));
}

// Null when the canvas has no portfolio or the portfolio has no document. The pointer leads into
// the document's own settings, so it must not outlive the document.
const VTExportSettings *documentSettings(const VTModel &canvas)
{
    const VTPortfolio *portfolio = canvas.portfolio();
    const GraphDocument *document = portfolio ? portfolio->document() : nullptr;
    return document ? &document->exportSettings() : nullptr;
}

// A link that holds neither a jump nor a URL text counts as no link, so that appendAreas falls
// back to the link of the enclosing graphic.
bool hasOwnTarget(const Link &link)
{
    return link.documentJump().has_value() || (link.linkType() == VTLinkType::URL && !link.urlString().isEmpty());
}

// Lists the path's vertices in pixels. A rectangle of 10 by 5 at the origin, with no scaling,
// gives "0,0,10,0,10,5,0,5,0,0": the closing point stays, since a point is compared with the one
// just before it and not with the first.
QString polygonCoordinates(const QPainterPath &path, const QTransform &transform)
{
    QString coords;
    std::optional<QPointF> previous;
    for (int index = 0; index < path.elementCount(); ++index) {
        const QPainterPath::Element element = path.elementAt(index);
        // Of a curve only its end is a vertex: the last of its three points.
        if (element.type == QPainterPath::CurveToElement)
            continue;
        // A curve is stored as one CurveToElement and two CurveToDataElements. The first data
        // element is known by the second one following it, and is skipped as a control point.
        if (element.type == QPainterPath::CurveToDataElement && index + 1 < path.elementCount()
            && path.elementAt(index + 1).type == QPainterPath::CurveToDataElement)
            continue;
        const QPointF point = transform.map(QPointF(element.x, element.y));
        // Compared before truncation to whole pixels, so two close but different points can still
        // print the same pair.
        if (previous && *previous == point)
            continue;
        if (previous)
            coords += QLatin1Char(',');
        coords += QStringLiteral("%1,%2").arg(pixel(point.x())).arg(pixel(point.y()));
        previous = point;
    }
    return coords;
}

} // namespace

// The slash is replaced before encoding, which would otherwise turn it into %2F. The title "A/B"
// with the extension "html" becomes "A:B.html" and then "A%3AB.html".
std::optional<QString> VTImageMapFilter::hrefForModel(const VTModel *canvas) const
{
    if (!canvas)
        return std::nullopt;
    QString name = canvas->sheetTitle();
    name.replace(QLatin1Char('/'), QLatin1Char(':'));
    if (!m_htmlExtension.isEmpty())
        name += QLatin1Char('.') + m_htmlExtension;
    return QString::fromLatin1(QUrl::toPercentEncoding(name));
}

// A URL is preferred, then the canvas a jump names, then the neighbour of `canvas` in its
// portfolio's order. The result is none for a link without a target, for a next jump on the last
// canvas and for a previous jump on the first.
std::optional<QString> VTImageMapFilter::linkText(const Link &link, const VTModel &canvas) const
{
    if (link.linkType() == VTLinkType::URL && !link.urlString().isEmpty()) {
        // A URI with everything outside its syntax percent-encoded ("<", ">", quotes, spaces).
        const QUrl url = link.url();
        // For text that is no valid URL the reserved characters and "%" are left alone, so escapes
        // already in it are not encoded twice: "a b%20c" becomes "a%20b%20c".
        return QString::fromLatin1(url.isValid() ? url.toEncoded() : QUrl::toPercentEncoding(link.urlString(), "/:?#[]@!$&'()*+,;=%"));
    }
    const std::optional<DocumentJump> jump = link.documentJump();
    if (!jump)
        return std::nullopt;
    if (const std::shared_ptr<VTModel> target = jump->model())
        return hrefForModel(target.get());
    const VTPortfolio *portfolio = canvas.portfolio();
    if (!portfolio)
        return hrefForModel(&canvas);
    const auto &models = portfolio->models();
    const auto at = std::find_if(models.begin(), models.end(), [&canvas](const VTModelPtr &m) { return m.get() == &canvas; });
    if (at == models.end())
        return hrefForModel(&canvas);
    if (jump->type() == DocumentJumpType::NextModel) {
        if (at + 1 == models.end())
            return std::nullopt;
        return hrefForModel((at + 1)->get());
    }
    if (jump->type() == DocumentJumpType::PreviousModel) {
        if (at == models.begin())
            return std::nullopt;
        return hrefForModel((at - 1)->get());
    }
    // Other kinds of jump lead to the page of the canvas itself.
    return hrefForModel(&canvas);
}

// `scale` must be the scale factor of `transform`, because the frame's corner is mapped but its
// size is multiplied. With `inherited` null, a graphic needs a link of its own to get an area.
void VTImageMapFilter::appendAreas(QString &map, const Graphic &graphic, const VTModel &canvas,
                                   const QTransform &transform, double scale,
                                   const std::shared_ptr<const Link> &inherited) const
{
    // Returns before the recursion, so a hidden group hides its members too. A graphic without a
    // layer counts as visible.
    if (graphic.layer() && !graphic.layer()->isVisible())
        return;
    const std::shared_ptr<const Link> own = graphic.link();
    // The nearest link wins: in a group linked to X, a member linked to Y leads to Y and an
    // unlinked member to X.
    const std::shared_ptr<const Link> link = own && hasOwnTarget(*own) ? own : inherited;
    if (const auto *group = dynamic_cast<const Group *>(&graphic)) {
        for (const GraphicPtr &member : group->graphics())
            if (member)
                appendAreas(map, *member, canvas, transform, scale, link);
        return;
    }
    // A line gets no area of its own, but its labels inherit its link.
    if (const auto *line = dynamic_cast<const LineGraphic *>(&graphic)) {
        for (const GraphicPtr &label : line->labels())
            if (label)
                appendAreas(map, *label, canvas, transform, scale, link);
        return;
    }
    if (!link)
        return;
    const QRectF frame = graphic.frame();
    const QPointF origin = transform.map(frame.topLeft());
    const QSizeF size = frame.size() * scale;

    QString area;
    const auto *shaped = dynamic_cast<const ShapedGraphic *>(&graphic);
    const QString shapeName = shaped ? shaped->shape()->shapeName() : QString();
    // A rect area has sides along the axes, so a rotated rectangle goes on to the polygon case.
    // For a frame at (10, 20) of 30 by 40, a region starting at (10, 10) and a factor of 2, the
    // coordinates are 0,20,60,100.
    if (shaped && shapeName == QLatin1String("Rectangle") && graphic.rotation() == 0.0) {
        area = QStringLiteral("\t<area shape=rect coords=\"%1,%2,%3,%4\"")
                   .arg(pixel(origin.x()))
                   .arg(pixel(origin.y()))
                   .arg(pixel(origin.x() + size.width()))
                   .arg(pixel(origin.y() + size.height()));
    } else if (shaped && shapeName == QLatin1String("Circle") && size.width() == size.height()) {
        // Centre and radius. Unequal sides make an ellipse, which HTML has no area shape for, so
        // those go to the polygon case.
        area = QStringLiteral("\t<area shape=circle coords=\"%1,%2,%3\"")
                   .arg(pixel(origin.x() + size.width() / 2.0))
                   .arg(pixel(origin.y() + size.height() / 2.0))
                   .arg(pixel(size.width() / 2.0));
    } else if (shaped) {
        area = QStringLiteral("\t<area shape=poly coords=\"") + polygonCoordinates(shaped->bezierPath(), transform)
               + QLatin1Char('"');
    } else if (const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic)) {
        // A solid graphic that is not shaped is clickable over its text, or over its frame when
        // the text bounds are null.
        QPainterPath highlight;
        const QRectF text = solid->textDrawingBounds();
        highlight.addRect(text.isNull() ? frame : text);
        area = QStringLiteral("\t<area shape=poly coords=\"") + polygonCoordinates(highlight, transform)
               + QLatin1Char('"');
    } else {
        return;
    }
    const std::optional<QString> href = linkText(*link, canvas);
    // A next or previous jump with no canvas to go to drops the whole area.
    if (!href && link->documentJump()
        && (link->documentJump()->type() == DocumentJumpType::NextModel
            || link->documentJump()->type() == DocumentJumpType::PreviousModel)
        && !link->documentJump()->model())
        return;
    // An empty address leaves out the attribute but keeps the area.
    if (href && !href->isEmpty())
        area += QStringLiteral(" href=\"") + XMLText::attributeEscaped(*href) + QLatin1Char('"');
    map += area + QLatin1String(">\n");
}

// Moves the region's corner to the origin first and scales after: with a region at (100, 50) and a
// factor of 2, the point (110, 60) lands on pixel (20, 20). Without a set image area, both region
// and resolution come from the document's settings, or from default ones when there is no
// document.
QTransform VTImageMapFilter::pixelTransform(const GraphicList &graphics, const VTModel &canvas, double scale) const
{
    QRectF region;
    double pixelsPerPoint = m_pixelsPerPoint;
    if (m_area) {
        region = *m_area;
    } else {
        const VTExportSettings *stored = documentSettings(canvas);
        const VTExportSettings settings = stored ? *stored : VTExportSettings();
        pixelsPerPoint = double(float(settings.pixelsPerPointForFileType(ExportType::HTMLImageMap)));
        region = settings.exportRegionForGraphics(graphics, canvas);
    }
    const double factor = pixelsPerPoint * scale;
    return QTransform::fromTranslate(-region.x(), -region.y()) * QTransform::fromScale(factor, factor);
}

QString VTImageMapFilter::imageMapString(const GraphicList &graphics, const VTModel &canvas, double scale) const
{
    QString map = QStringLiteral("<map name=\"%1\">\n").arg(MapName);
    const QTransform transform = pixelTransform(graphics, canvas, scale);
    // The transform has no rotation and scales both axes alike, so m11 is the factor for widths
    // and heights.
    const double sizeFactor = transform.m11();
    for (const GraphicPtr &graphic : graphics)
        if (graphic)
            appendAreas(map, *graphic, canvas, transform, sizeFactor, nullptr);
    map += QLatin1String("</map>\n");
    return map;
}

std::optional<QByteArray> VTImageMapFilter::imageMapRepresentation(const GraphicList &graphics, const VTModel &canvas,
                                                                   double scale) const
{
    const QString map = imageMapString(graphics, canvas, scale);
    // Checked first so that the conversion to Latin-1 below cannot lose a character.
    for (const QChar c : map)
        if (c.unicode() > 0x7F)
            return std::nullopt;
    return map.toLatin1();
}

QByteArray VTImageMapFilter::htmlRepresentation(const GraphicList &graphics, const VTModel &canvas,
                                                const QString &imageFile, double scale) const
{
    QString html = imageMapString(graphics, canvas, scale);
    // A slash is encoded as well, so `imageFile` works as a bare file name and not as a path.
    const QString source = QString::fromLatin1(QUrl::toPercentEncoding(imageFile));
    // Both values go to one arg call on purpose: with chained calls, an escape such as "%20" in
    // the source could be taken for a place marker. The name after "#" must equal the one
    // imageMapString gives the map.
    html += QStringLiteral("<img border=0 src=\"%1\" usemap=\"#%2\">\n").arg(XMLText::attributeEscaped(source), MapName);
    return html.toUtf8();
}
