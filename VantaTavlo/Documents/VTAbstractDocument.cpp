#include "VTAbstractDocument.h"

#include "DocumentTypeNames.h"
#include "ImportFilterRegistry.h"

#include <TavloUI/Rendering/CanvasThumbnail.h>

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Document/TavloErrors.h>
#include <TavloShapes/Import/VTImportFilter.h>

#include <Vanta/Error.h>
#include <Vanta/NotificationCenter.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

namespace {

VTAbstractDocument::ExportWriter &exportWriter()
{
    static VTAbstractDocument::ExportWriter writer;
    return writer;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("VTAbstractDocument", text);
}

bool conformsToAny(const QString &type, std::initializer_list<QString> parents)
{
    const VFTypeRegistry &types = VFTypeRegistry::shared();
    for (const QString &parent : parents) {
        if (types.conformsTo(type, parent))
            return true;
    }
    return false;
}

/// Restores the save operation when a write ends, however it ends.
class SaveOperationScope
{
public:
    SaveOperationScope(SaveOperation &slot, SaveOperation operation) : m_slot(slot) { m_slot = operation; }
    ~SaveOperationScope() { m_slot = SaveOperation::Save; }
    SaveOperationScope(const SaveOperationScope &) = delete;
    SaveOperationScope &operator=(const SaveOperationScope &) = delete;

private:
    SaveOperation &m_slot;
};

} // namespace

VTAbstractDocument::VTAbstractDocument()
{
    setRequiresTheme(true);
}

DocumentQuickLookData VTAbstractDocument::quickLookData()
{
    return CanvasThumbnail::quickLookDataForDocument(*this);
}

VTAbstractDocument::~VTAbstractDocument() = default;

void VTAbstractDocument::setExportWriter(ExportWriter writer)
{
    exportWriter() = std::move(writer);
}

bool VTAbstractDocument::readFromURL(const QString &path, const QString &type, Error *error)
{
    const ImportFilterRegistry &filters = m_filters ? *m_filters : ImportFilterRegistry::shared();
    if (!DocumentTypes::isNativeType(type)) {
        Error problem;
        if (auto filter = filters.importFilterForType(type, path, &problem))
            return filter->filter()->readFromLocation(QUrl::fromLocalFile(path), this, error);
        if (!problem.isNull())
            return setError(error, problem);
    }
    return GraphDocument::readFromURL(path, type, error);
}

bool VTAbstractDocument::revertToContentsOfURL(const QString &path, const QString &type, Error *error)
{
    setIsReverting(true);
    const bool reverted = GraphDocument::revertToContentsOfURL(path, type, error);
    setIsReverting(false);
    if (reverted)
        NotificationCenter::defaultCenter().post(DocumentRevertedNotification, this);
    return reverted;
}

bool VTAbstractDocument::checkTypeForTarget(const QString &path, const QString &type, Error *error) const
{
    const QString written = type.isEmpty() ? DocumentTypes::Tavlo : type;
    bool allowed = true;
    if (!fileURL().isEmpty() && QFileInfo(path).absoluteFilePath() == QFileInfo(fileURL()).absoluteFilePath()) {
        allowed = DocumentTypes::isNativeType(written);
    } else {
        const QString derived = VFUTIForFileExtensionPreferringNative(QFileInfo(path).suffix());
        if (DocumentTypes::isNativeType(derived))
            allowed = DocumentTypes::isNativeType(written);
    }
    if (allowed)
        return true;
    return setError(error, Error(TavloErrors::Domain, TavloErrors::WrongTypeOrExportFailed,
                                 tr("Error saving to %1 with unexpected type %2").arg(path, written)));
}

bool VTAbstractDocument::writeSafelyToURL(const QString &path, const QString &type, SaveOperation operation,
                                          Error *error)
{
    if (!checkTypeForTarget(path, type, error))
        return false;
    SaveOperationScope scope(m_saveOperation, operation);
    if (type.isEmpty() || DocumentTypes::isNativeType(type)) {
        if (m_windowInfoProvider) {
            if (std::optional<PlistDictionary> info = m_windowInfoProvider())
                setWindowInfo(*info);
        }
        return GraphDocument::writeSafelyToURL(path, type, operation, error);
    }

    // Anything else is an export: only a copy may be written, never the document's own file.
    if (operation != SaveOperation::SaveTo)
        return setError(error, Error(TavloErrors::Domain, TavloErrors::WrongTypeOrExportFailed,
                                     tr("Error saving to %1 with unexpected type %2").arg(path, type)));
    if (!exportWriter())
        return setError(error, Error(TavloErrors::Domain, TavloErrors::WrongTypeOrExportFailed,
                                     tr("Failure when trying to produce data of type %1").arg(type),
                                     tr("This kind of file cannot be exported yet.")));
    return exportWriter()(*this, path, type, error);
}

bool VTAbstractDocument::documentTypeSupportsMultipleModels(const QString &type)
{
    return conformsToAny(type, {DocumentTypes::Tavlo, DocumentTypes::TavloPackage, DocumentTypeNames::Theme,
                                QStringLiteral("public.svg-image"), QStringLiteral("com.adobe.pdf"),
                                DocumentTypeNames::VisioXMLDrawing, QStringLiteral("com.vantaworks.treelane.voutline"),
                                QStringLiteral("com.vantaworks.treelane.tloutline"),
                                QStringLiteral("com.vantaworks.treelane.xmlvoutline"),
                                QStringLiteral("com.vantaworks.treelane.xmlvoutline-package"),
                                QStringLiteral("com.vantaworks.treelane.tlv3")});
}

QString VTAbstractDocument::fileNameExtensionForType(const QString &type)
{
    if (type == QLatin1String("public.jpeg"))
        return QStringLiteral("jpg");
    return VFTypeRegistry::shared().preferredExtension(type);
}

QString VTAbstractDocument::displayName() const
{
    if (fileURL().isEmpty())
        return tr("Untitled");
    return QFileInfo(fileURL()).completeBaseName();
}

bool VTAbstractDocument::scriptingSaveTo(const QString &path, const QString &type, Error *error)
{
    return writeSafelyToURL(path, type, SaveOperation::SaveTo, error);
}
