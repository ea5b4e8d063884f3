/*
 * Holds a snapshot of graphics and renders it into the format a reader asks for. The constructor
 * only takes the snapshot; dataForType() maps the type name to an export type and sets up a new
 * renderer on every call, so nothing rendered is cached. The model is kept as a pointer, not
 * copied.
 */
#include "LazyImageData.h"

#include "VTGraphic2Image.h"

#include <TavloShapes/Export/ExportType.h>

namespace {

// Names are compared exactly, case included. Each type in offeredTypes() needs a branch here, or
// asking for it would yield nothing.
std::optional<ExportType> typeFor(const QString &type)
{
    if (type == QLatin1String("application/pdf") || type == QLatin1String("com.adobe.pdf"))
        return ExportType::PDF;
    if (type == QLatin1String("image/png") || type == QLatin1String("public.png"))
        return ExportType::PNG;
    if (type == QLatin1String("image/tiff") || type == QLatin1String("public.tiff"))
        return ExportType::TIFF;
    if (type == QLatin1String("image/svg+xml") || type == QLatin1String("public.svg-image"))
        return ExportType::SVG;
    return std::nullopt;
}

} // namespace

LazyImageData::LazyImageData(const GraphicList &graphics, const VTModel *model, const std::optional<QColor> &backgroundColor,
                             double pixelsPerPoint)
    : m_items(RenderSnapshot::take(graphics))
    , m_model(model)
    , m_backgroundColor(backgroundColor)
    , m_pixelsPerPoint(pixelsPerPoint > 0.0 ? pixelsPerPoint : 1.0)
{
}

QStringList LazyImageData::offeredTypes()
{
    return {QStringLiteral("application/pdf"), QStringLiteral("image/png"), QStringLiteral("image/tiff"),
            QStringLiteral("image/svg+xml")};
}

std::optional<QByteArray> LazyImageData::dataForType(const QString &type, double screenPixelRatio, Error *error) const
{
    const std::optional<ExportType> exportType = typeFor(type);
    // This return leaves `error` untouched, so callers cannot rely on it to explain a missing
    // value.
    if (!exportType || m_items.empty())
        return std::nullopt;
    VTGraphic2Image renderer(m_items, m_model, false);
    if (screenPixelRatio == 2.0)
        renderer.setBackingScale(2.0);
    // The other formats get no background colour, even when one was given.
    renderer.setBackgroundColor(exportType == ExportType::TIFF ? m_backgroundColor : std::nullopt);
    renderer.setScale(m_pixelsPerPoint);
    return renderer.dataRepresentationOfType(qint64(*exportType), 1.0, error);
}
