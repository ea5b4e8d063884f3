#include "ResourceDetails.h"

#include "DocumentReading.h"

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Scale/DistanceUnit.h>
#include <TavloShapes/Scale/VTScale.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/Error.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ResourceDetails", text);
}

QString onOff(bool on)
{
    return on ? tr("On") : tr("Off");
}

/// A length in the scale's paper units, without the units' abbreviation.
QString paperNumber(const VTScale &scale, double points)
{
    QString text = scale.paperUnitStringForValue(points, 1.0, true);
    const QString abbreviation = DistanceUnits::abbreviation(scale.paperUnits());
    if (!abbreviation.isEmpty())
        text.remove(abbreviation);
    return text.trimmed();
}

} // namespace

QString ResourceDetails::summary() const
{
    QStringList parts {tr("Automatic layout: %1").arg(autolayout), tr("Size: %1").arg(size), tr("Units: %1").arg(units),
                       tr("Snap to grid: %1").arg(snapToGrid)};
    if (notes)
        parts << *notes;
    return parts.join(QStringLiteral(" \u00b7 "));
}

namespace ResourceDetailsReader {

std::optional<ResourceDetails> inspect(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QString type = VFUTIForFileURLPreferringNative(path);
    if (!DocumentTypes::isNativeType(type) && !DocumentTypes::isStencilType(type) && !DocumentTypes::isTemplateType(type)
        && !DocumentTypes::isDiagramStyleType(type))
        return std::nullopt;
    Error error;
    const std::unique_ptr<GraphDocument> document = DocumentReading::readDocument(path, &error);
    if (!document || !document->portfolio() || document->portfolio()->models().empty())
        return std::nullopt;
    VTModel &canvas = *document->portfolio()->models().front();
    ResourceDetails details;
    const std::shared_ptr<LayoutInfo> layout = canvas.layoutInfo();
    details.autolayout = onOff(layout && layout->autoLayout() != 0);
    const std::shared_ptr<VTScale> scale = canvas.displayScale();
    // Its autosizing sides count only while the canvas is in the autosizing mode.
    if (canvas.sizesItselfToGraphics()) {
        details.size = tr("Auto");
    } else if (scale) {
        const QRectF rect = canvas.finiteCanvasRect();
        details.size = tr("%1 x %2").arg(paperNumber(*scale, rect.width()), paperNumber(*scale, rect.height()));
    }
    if (scale)
        details.units = VTScale::nameForUnits(scale->displayUnits());
    const std::shared_ptr<GridInfo> grid = canvas.gridInfo();
    details.snapToGrid = onOff(grid && grid->snapsToGrid());
    if (const GraphicPtr background = canvas.canvasBackgroundGraphic()) {
        const QString notes = background->notes().text();
        if (!notes.isEmpty())
            details.notes = QString(notes).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return details;
}

} // namespace ResourceDetailsReader
