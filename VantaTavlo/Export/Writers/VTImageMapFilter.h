#pragma once
// The HTML client-side image map of an exported canvas image: one area for every linked
// graphic, its outline in the image's pixels, then the image element that uses the map.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QByteArray>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QTransform>

#include <optional>

class Link;
class VTModel;

class VANTATAVLOAPP_EXPORT VTImageMapFilter
{
public:
    static inline const QString MapName = QStringLiteral("TavloExport");

    /// The extension of the pages other canvases are exported to (links to canvases).
    void setHTMLExtension(const QString &extension) { m_htmlExtension = extension; }
    /// The canvas area the image shows and its pixels per point. Without it: the export
    /// region of the graphics by the canvas document's export settings.
    void setImageArea(const QRectF &area, double pixelsPerPoint)
    {
        m_area = area;
        m_pixelsPerPoint = pixelsPerPoint;
    }

    /// The link to the page of `canvas`, percent-encoded; none without a canvas.
    std::optional<QString> hrefForModel(const VTModel *canvas) const;
    QString imageMapString(const GraphicList &graphics, const VTModel &canvas, double scale) const;
    /// The map alone; none when it holds a character outside ASCII.
    std::optional<QByteArray> imageMapRepresentation(const GraphicList &graphics, const VTModel &canvas,
                                                     double scale) const;
    /// The map and the image element naming `imageFile`, as UTF-8.
    QByteArray htmlRepresentation(const GraphicList &graphics, const VTModel &canvas, const QString &imageFile,
                                  double scale) const;

    void appendAreas(QString &map, const Graphic &graphic, const VTModel &canvas, const QTransform &transform,
                     double scale, const std::shared_ptr<const Link> &inherited) const;

private:
    QTransform pixelTransform(const GraphicList &graphics, const VTModel &canvas, double scale) const;
    std::optional<QString> linkText(const Link &link, const VTModel &canvas) const;

    QString m_htmlExtension;
    std::optional<QRectF> m_area;
    double m_pixelsPerPoint = 1.0;
};
