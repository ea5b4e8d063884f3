/*
 * Runs an import by giving the target document's portfolio and the filter's model to a
 * TPVisioXMLImporter, which reads either a file on disk or an XML tree that is already parsed.
 * Both ways in refuse to start without a document and its portfolio, and set the importer's
 * options before the read. Afterwards the importer's findings end up in the filter's own state,
 * its warnings and the document's page setup.
 */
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
    // Taken before the outcome is returned, so a failed read also replaces the flag and print
    // settings and still delivers its warnings.
    takeResultsOf(importer);
    return ok;
}

bool VTVisioXMLFilter::readDocument(xmlDoc *xml, bool stencil, Error *error, bool rebuildsGlue)
{
    if (!document() || !document()->portfolio())
        return setError(error, TPVisioXMLImporter::readError(tr("There is no document to import into.")));
    TPVisioXMLImporter importer(document()->portfolio(), model());
    importer.setReadsStencil(stencil);
    importer.setRebuildsGlue(rebuildsGlue);
    const bool ok = importer.readDocument(xml, error);
    takeResultsOf(importer);
    return ok;
}

PrintInfo VTVisioXMLFilter::documentPrintInfo(const VisioPrintInfo &visio, const PrintInfo &current)
{
    // Starting from the current setup keeps every field that is not overwritten below.
    PrintInfo info = current;
    const QSizeF paper = visio.paperSize;
    const bool landscape = paper.width() > paper.height();
    info.orientation = landscape ? PrintInfo::Orientation::Landscape : PrintInfo::Orientation::Portrait;
    // The paper is stored upright and the orientation carries the turn: 792 x 612 becomes
    // Landscape with 612 x 792. Square paper counts as portrait.
    info.paperSize = landscape ? paper.transposed() : paper;
    info.leftMargin = visio.leftMargin;
    info.rightMargin = visio.rightMargin;
    info.topMargin = visio.topMargin;
    info.bottomMargin = visio.bottomMargin;
    info.horizontallyCentered = visio.horizontallyCentered;
    info.verticallyCentered = visio.verticallyCentered;
    return info;
}

void VTVisioXMLFilter::takeResultsOf(const TPVisioXMLImporter &importer)
{
    m_imageReadError = importer.imageReadError();
    m_printInfo = importer.printInfo();
    addWarnings(importer.warnings());
    if (m_imageReadError)
        addWarning(tr("Some pictures of the drawing could not be read; grey boxes stand in for them."));
    // A paper the page setup cannot hold keeps the document's own.
    if (m_printInfo && document())
        document()->setPrintInfo(documentPrintInfo(*m_printInfo, document()->printInfo()));
}
