#pragma once
// A paint device that turns QPainter calls into SVG elements: paths with their fills and
// strokes, gradients as gradient definitions, text as text elements with its font, images
// embedded as PNG data URIs, and clip paths. The writer of graphics opens and closes group
// elements between graphics.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QByteArray>
#include <QtCore/QRectF>
#include <QtGui/QPaintDevice>

#include <cstddef>
#include <memory>
#include <vector>

class SVGPaintEngine;

class TAVLOUI_EXPORT SVGPaintDevice : public QPaintDevice
{
public:
    /// `viewBox` is the area of user space shown; the document is `size` points large.
    SVGPaintDevice(const QRectF &viewBox, const QSizeF &size);
    ~SVGPaintDevice() override;

    QPaintEngine *paintEngine() const override;

    /// Makes room for about `bytes` of elements at once, where the document would otherwise
    /// be moved to ever larger blocks as it grows.
    void reserve(size_t bytes);

    /// Opens a group element (with an id when given); every open group must be closed.
    void beginGroup(const QString &identifier = {});
    void endGroup();

    /// Whether the elements refer to definitions (clip paths, gradients, patterns), which are
    /// numbered in the order they were made on this device.
    bool hasDefinitions() const;
    /// Puts the elements `other` holds after those of this device (and of devices appended
    /// before); `other` has no definitions and no painter on it any more.
    void appendElements(std::unique_ptr<SVGPaintDevice> other);

    /// The document; complete once every painter on the device has ended.
    QByteArray data() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<SVGPaintEngine> m_engine;
    std::vector<std::unique_ptr<SVGPaintDevice>> m_appended;
    QRectF m_viewBox;
    QSizeF m_size;
};
