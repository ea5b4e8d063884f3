// The File menu's saves: asking where to save, Save As and Duplicate.
#include "VTDocumentController.h"

#include "DocumentErrors.h"
#include "SaveLocation.h"
#include "SaveLocationPanel.h"
#include "VTAbstractDocument.h"

#include <TavloShapes/Document/DocumentTypes.h>

#include <Vanta/Error.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QFileDialog>

namespace {

/// The type a document is saved in: its own when that is native, else the drawing type.
QString nativeTypeOf(const VTAbstractDocument &document)
{
    const QString type = document.fileType();
    return type.isEmpty() || !DocumentTypes::isNativeType(type) ? DocumentTypes::Tavlo : type;
}

} // namespace

QString VTDocumentController::askForSavePath(VTAbstractDocument &document, QWidget *window, const QString &title) const
{
    const QString type = nativeTypeOf(document);
    const QString extension = VTAbstractDocument::fileNameExtensionForType(type);
    QString folder;
    if (!document.fileURL().isEmpty())
        folder = QFileInfo(document.fileURL()).absolutePath();
    else if (SaveLocation::isResourceDocument(document))
        folder = SaveLocation::saveDirectory(document, nullptr);
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString proposed = QDir(folder).filePath(
        VTAbstractDocument::plainFileName(document.displayName(), tr("Untitled")) + QLatin1Char('.') + extension);
    if (m_hooks.chooseSavePath)
        return m_hooks.chooseSavePath(document, window, proposed, title);

    QFileDialog dialog(window, title, proposed);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(extension);
    const VFType *known = VFTypeRegistry::shared().typeForIdentifier(type);
    const QString description = known && !known->description.isEmpty() ? known->description : tr("VantaTavlo documents");
    dialog.setNameFilter(QStringLiteral("%1 (*.%2)").arg(description, extension));
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

VTDocumentController::SaveOutcome VTDocumentController::saveDocumentInteractively(VTAbstractDocument &document,
                                                                                  QWidget *window, Error *error)
{
    if (!document.fileURL().isEmpty() && !document.readOnly())
        return saveDocument(document, error) ? SaveOutcome::Saved : SaveOutcome::Failed;
    // An untitled stencil, template or style goes into one of the resource folders.
    if (document.fileURL().isEmpty() && SaveLocation::isResourceDocument(document) && !m_hooks.chooseSavePath) {
        switch (SaveLocationPanel::run(document, false, window)) {
        case SaveLocationPanel::Outcome::Saved:
            m_autosaver.discard(document);
            return SaveOutcome::Saved;
        case SaveLocationPanel::Outcome::Failed:
            return SaveOutcome::Failed; // the panel showed the error
        case SaveLocationPanel::Outcome::Cancelled:
        case SaveLocationPanel::Outcome::Aborted:
            return SaveOutcome::Cancelled;
        }
    }
    return saveDocumentAsInteractively(document, window, error);
}

VTDocumentController::SaveOutcome VTDocumentController::saveDocumentAsInteractively(VTAbstractDocument &document,
                                                                                    QWidget *window, Error *error)
{
    const QString path = askForSavePath(document, window, tr("Save As"));
    if (path.isEmpty())
        return SaveOutcome::Cancelled;
    if (!saveDocumentAs(document, path, nativeTypeOf(document), error))
        return SaveOutcome::Failed;
    // The document goes on in its new file, and may be written there again.
    document.setReadOnly(false);
    return SaveOutcome::Saved;
}

VTDocumentController::DocumentPtr VTDocumentController::duplicateDocument(VTAbstractDocument &document, Error *error)
{
    // The copy is read back from a native file, so it shares nothing with the original.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        setError(error, Error(DocumentErrors::Domain, DocumentErrors::FileWriteUnknown,
                              tr("The document could not be duplicated."), folder.errorString()));
        return nullptr;
    }
    const QString copy = folder.filePath(QStringLiteral("copy.tavlo"));
    if (!document.writeSafelyToURL(copy, DocumentTypes::Tavlo, SaveOperation::SaveTo, error))
        return nullptr;
    DocumentPtr duplicate = makeDrawingDocument();
    if (!duplicate->readFromURL(copy, DocumentTypes::Tavlo, error))
        return nullptr;
    duplicate->setFileURL(QString());
    duplicate->setFileType(nativeTypeOf(document));
    duplicate->setReadOnly(false);
    addDocument(duplicate);
    finishOpen(duplicate, true);
    return duplicate;
}
