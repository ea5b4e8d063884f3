#include "VTVisioBinaryFilter.h"

#include "TPVisioXMLImporter.h"

#include <Formats/TPVisioConverter.h>

#include <TavloShapes/Document/TavloErrors.h>

#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QCoreApplication>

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
    return readDocument(converted.get(), xmlTypeForBinaryType() == QLatin1String(XMLStencilType), error);
}
