#include "VTVisioBinaryFilter.h"

#include "TPVisioXMLImporter.h"

#include <Formats/TPVisioConverter.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Document/TavloErrors.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Layout/LayoutManager.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/UndoManager.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <cmath>

VTVisioBinaryFilter::VTVisioBinaryFilter() = default;
VTVisioBinaryFilter::~VTVisioBinaryFilter() = default;

QString VTVisioBinaryFilter::xmlTypeForBinaryType() const
{
    const VFTypeRegistry &types = VFTypeRegistry::shared();
    if (types.conformsTo(typeToBeOpened(), QLatin1String(TemplateType)))
        return QLatin1String(XMLTemplateType);
    if (types.conformsTo(typeToBeOpened(), QLatin1String(StencilType)))
        return QLatin1String(XMLStencilType);
    return QLatin1String(XMLType);
}

bool VTVisioBinaryFilter::readFromFileWithError(Error *error)
{
    // The plug-in's one principal class serves the plain XML types too.
    const VFTypeRegistry &types = VFTypeRegistry::shared();
    for (const char *xmlType : {XMLType, XMLStencilType, XMLTemplateType}) {
        if (types.conformsTo(typeToBeOpened(), QLatin1String(xmlType)))
            return VTVisioXMLFilter::readFromFileWithError(error);
    }
    Error conversionError;
    QStringList conversionWarnings;
    // The converted document is read where it lies: no temporary file to collide or leak.
    const XmlDocumentPtr converted =
        TPVisioConverter::converVisioFile(fileToBeOpened().toLocalFile(), &conversionError, &conversionWarnings);
    if (!converted)
        return setError(error, Error(TavloErrors::Domain, TavloErrors::ParseFailed,
                                     QCoreApplication::translate("VisioReader", "Could not parse Visio document"),
                                     conversionError.localizedFailureReason().isEmpty() ? conversionError.localizedDescription() : conversionError.localizedFailureReason()));
    const bool stencil = xmlTypeForBinaryType() == QLatin1String(XMLStencilType);
    // Pages that list no connects (those of version 5 binary drawings) get their glue rebuilt
    // from where lines end; the other binary pages and zipped ones keep the glue they record.
    const bool ok = readDocument(converted.get(), stencil, error, !TPVisioConverter::isZippedPackage(fileToBeOpened().toLocalFile()));
    addWarnings(conversionWarnings);
    if (stencil && document() && document()->portfolio() && !document()->portfolio()->models().empty())
        layOutStencil(document()->portfolio()->models().front().get(), printInfo() ? printInfo()->paperSize : QSizeF(612, 792));
    return ok;
}

void VTVisioBinaryFilter::layOutStencil(VTModel *canvas, const QSizeF &paper)
{
    // The masters of a converted stencil lie where each had them on its own page, on top of
    // one another: arrange them in rows and give the canvas as many pages as they cover.
    VFWithoutUndo(canvas->undoManager(), [&] {
        std::shared_ptr<LayoutInfo> info = canvas->layoutInfo() ? canvas->layoutInfo() : LayoutInfo::make();
        info->setLayoutType(0);
        info->setLayoutTarget(0);
        info->setHierarchicalOrientation(0);
        if (!canvas->layoutInfo())
            canvas->setLayoutInfo(info);
        if (LayoutManager *manager = LayoutManager::layoutManagerForModel(canvas)) {
            Error failure;
            if (!manager->layoutGraphicsNow(canvas->graphics(), true, &failure))
                addWarning(failure.localizedDescription());
        }
        QRectF covered;
        for (const GraphicPtr &graphic : canvas->graphics())
            covered |= graphic->drawingBounds();
        if (covered.isValid() && paper.width() > 0 && paper.height() > 0) {
            const double across = std::ceil(std::max(covered.right(), 1.0) / paper.width());
            const double down = std::ceil(std::max(covered.bottom(), 1.0) / paper.height());
            canvas->setHorizontalPages(int(std::min<double>(across, VTModel::maximumPagesPerSide)),
                                       int(std::min<double>(down, VTModel::maximumPagesPerSide)));
        }
    });
}
