#include "VTVisioXMLFilter.h"

#include "TPVisioXMLImporter.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/VFTypeRegistry.h>

VTVisioXMLFilter::VTVisioXMLFilter() = default;
VTVisioXMLFilter::~VTVisioXMLFilter() = default;

bool VTVisioXMLFilter::isStencilType(const QString &type)
{
    const VFTypeRegistry &types = VFTypeRegistry::shared();
    return types.conformsTo(type, QLatin1String(XMLStencilType)) || types.conformsTo(type, QLatin1String(StencilType));
}

bool VTVisioXMLFilter::settingsAreComplete()
{
    setTargetChoice(1);
    return true;
}

bool VTVisioXMLFilter::readFromFileWithError(Error *error)
{
    if (!document() || !document()->portfolio())
        return setError(error, TPVisioXMLImporter::readError(tr("There is no document to import into.")));
    TPVisioXMLImporter importer(document()->portfolio(), model());
    importer.setReadsStencil(isStencilType(typeToBeOpened()));
    const bool ok = importer.readFile(fileToBeOpened().toLocalFile(), error);
    m_warnings = importer.warnings();
    m_imageReadError = importer.imageReadError();
    m_printInfo = importer.printInfo();
    return ok;
}

bool VTVisioXMLFilter::readDocument(xmlDoc *xml, bool stencil, Error *error)
{
    if (!document() || !document()->portfolio())
        return setError(error, TPVisioXMLImporter::readError(tr("There is no document to import into.")));
    TPVisioXMLImporter importer(document()->portfolio(), model());
    importer.setReadsStencil(stencil);
    const bool ok = importer.readDocument(xml, error);
    m_warnings = importer.warnings();
    m_imageReadError = importer.imageReadError();
    m_printInfo = importer.printInfo();
    return ok;
}
