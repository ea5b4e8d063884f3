#pragma once
// A paint device that turns QPainter calls into SVG elements: paths with their fills and
// strokes, gradients as gradient definitions, text as text elements with its font, images
// embedded as PNG data URIs, and clip paths. The writer of graphics opens and closes group
// elements between graphics.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QByteArray>
#include <QtCore/QRectF>
#include <QtGui/QPaintDevice>

#include <memory>

class SVGPaintEngine;

class TAVLOUI_EXPORT SVGPaintDevice : public QPaintDevice
{
public:
    /// `viewBox` is the area of user space shown; the document is `size` points large.
    SVGPaintDevice(const QRectF &viewBox, const QSizeF &size);
    ~SVGPaintDevice() override;

    QPaintEngine *paintEngine() const override;

    /// Opens a group element (with an id when given); every open group must be closed.
    void beginGroup(const QString &identifier = {});
    void endGroup();

    /// The document; complete once every painter on the device has ended.
    QByteArray data() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<SVGPaintEngine> m_engine;
    QRectF m_viewBox;
    QSizeF m_size;
};
