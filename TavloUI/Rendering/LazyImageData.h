#pragma once
// Image data of copied graphics made only when a reader asks for it: PDF, PNG, TIFF or SVG.
// The graphics are copied when the provider is made, so later edits do not change what
// was copied and the data can be made on any thread.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/Rendering/RenderItems.h>

#include <Vanta/Error.h>

#include <QtCore/QByteArray>
#include <QtCore/QStringList>
#include <QtGui/QColor>

#include <optional>

class VTModel;

class TAVLOUI_EXPORT LazyImageData
{
public:
    /// `backgroundColor` goes under TIFF data only; `pixelsPerPoint` scales every image.
    LazyImageData(const GraphicList &graphics, const VTModel *model, const std::optional<QColor> &backgroundColor,
                  double pixelsPerPoint);

    /// The types offered: "application/pdf", "image/png", "image/tiff" and "image/svg+xml".
    static QStringList offeredTypes();
    /// The data of a type that is or conforms to PDF, PNG, TIFF or SVG (MIME types and type
    /// identifiers both work); none for other types and for copies without graphics.
    /// On exactly double-density screens the images have twice the pixels.
    std::optional<QByteArray> dataForType(const QString &type, double screenPixelRatio = 1.0, Error *error = nullptr) const;

private:
    RenderItems m_items;
    const VTModel *m_model;
    std::optional<QColor> m_backgroundColor;
    double m_pixelsPerPoint;
};
