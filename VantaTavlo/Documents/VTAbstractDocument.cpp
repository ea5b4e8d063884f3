/*
 * Adds foreign formats, export and scripted saving to the plain graph document. Reading tries an
 * import filter for a type that is not native and otherwise falls back to GraphDocument. Writing
 * first checks the type against the target, then splits three ways: a native save goes to
 * GraphDocument, a native copy goes through nativeCopyWriter, and the rest is an export that ends
 * in exportCopy. While writing, m_saveOperation tells which kind of save is running, and a copy
 * borrows the document's own settings for a moment and gives them back.
 */
#include "VTAbstractDocument.h"

#include "Export/ExportHelper.h"

#include "DocumentTypeNames.h"
#include "ImportFilterRegistry.h"

#include <TavloUI/Rendering/CanvasThumbnail.h>

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Document/TavloErrors.h>
#include <TavloShapes/Export/ExportType.h>
#include <TavloShapes/Import/VTImportFilter.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/VFFileUtilities.h>
#include <Vanta/VFPreference.h>
#include <Vanta/NotificationCenter.h>
#include <Vanta/VFTypeRegistry.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QSet>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

namespace {

// One writer serves all documents of the process. As a function static it is built on first use,
// so it is ready whenever setExportWriter is called.
VTAbstractDocument::ExportWriter &exportWriter()
{
    static VTAbstractDocument::ExportWriter writer;
    return writer;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("VTAbstractDocument", text);
}

// Conformance is wider than equality: a type declared as a kind of one of the parents also counts.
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
    // Save is the resting value; the scope does not remember what the slot held before.
    ~SaveOperationScope() { m_slot = SaveOperation::Save; }
    // A copy would reset the slot a second time, possibly in the middle of a later write.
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

// The returned function captures nothing of this document and works only from the property list
// passed in, so it can run on another thread while the document is being edited.
GraphDocument::QuickLookMaker VTAbstractDocument::quickLookMaker() const
{
    return [](const PlistDictionary &content) {
        // The copy is this thread's own, notices included: nothing of it reaches the open documents.
        NotificationCenter notices;
        GraphDocument copy;
        copy.portfolio()->setNotificationCenter(&notices);
        Error problem;
        // A failed read is logged and gives empty data, so a missing thumbnail does not become an
        // error for the caller.
        if (!copy.readFromPropertyList(content, VFCompression::None, &problem)) {
            problem.log(QStringLiteral("The copy of the document for its thumbnail could not be read"));
            return DocumentQuickLookData();
        }
        return CanvasThumbnail::quickLookDataForDocument(copy);
    };
}

VTAbstractDocument::~VTAbstractDocument() = default;

void VTAbstractDocument::setExportWriter(ExportWriter writer)
{
    exportWriter() = std::move(writer);
}

bool VTAbstractDocument::readFromURL(const QString &path, const QString &type, Error *error)
{
    // Filters set on this document take precedence over the shared registry.
    const ImportFilterRegistry &filters = m_filters ? *m_filters : ImportFilterRegistry::shared();
    if (!DocumentTypes::isNativeType(type)) {
        Error problem;
        // There are three ways on: a filter is found and its result is final, `problem` is set and
        // the read fails, or neither happens and GraphDocument tries the file itself.
        if (auto filter = filters.importFilterForType(type, path, &problem)) {
            const bool read = filter->filter()->readFromLocation(QUrl::fromLocalFile(path), this, error);
            // Warnings concern content that was imported, so they are reported only after a
            // successful read.
            if (read)
                filter->reportWarningsTo(this);
            return read;
        }
        if (!problem.isNull())
            return setError(error, problem);
    }
    return GraphDocument::readFromURL(path, type, error);
}

bool VTAbstractDocument::revertToContentsOfURL(const QString &path, const QString &type, Error *error)
{
    setIsReverting(true);
    const bool reverted = GraphDocument::revertToContentsOfURL(path, type, error);
    // Cleared before the notification is posted, so observers meet a document that has finished
    // reverting. They hear nothing of a failed revert.
    setIsReverting(false);
    if (reverted)
        NotificationCenter::defaultCenter().post(DocumentRevertedNotification, this);
    return reverted;
}

// Keeps foreign data out of files that look native. The document's own file takes only native
// types; elsewhere the extension decides. A JPEG written to a name with a native extension is
// refused, while one written to "a.jpg" passes. An extension that is not native accepts any type.
bool VTAbstractDocument::checkTypeForTarget(const QString &path, const QString &type, Error *error) const
{
    const QString written = type.isEmpty() ? DocumentTypes::Tavlo : type;
    bool allowed = true;
    // Both sides are made absolute, so a relative spelling of the document's own path is still
    // recognised.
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
        // Only copies in the Tavlo types take the export settings; other native types and real
        // saves keep the document's own format and flags.
        if (operation == SaveOperation::SaveTo && conformsToAny(type.isEmpty() ? DocumentTypes::Tavlo : type,
                                                                {DocumentTypes::Tavlo, DocumentTypes::TavloPackage})) {
            // An empty result means that the writer could not be made, and `error` was passed
            // along to say why.
            const std::optional<CopyWriter> writer = nativeCopyWriter(type, error);
            return writer && (*writer)(path, error);
        }
        // Needed here because the branch above gets its window state inside nativeCopyWriter.
        takeWindowInfo();
        return GraphDocument::writeSafelyToURL(path, type, operation, error);
    }

    // Anything else is an export: only a copy may be written, never the document's own file.
    if (operation != SaveOperation::SaveTo)
        return setError(error, Error(TavloErrors::Domain, TavloErrors::WrongTypeOrExportFailed,
                                     tr("Error saving to %1 with unexpected type %2").arg(path, type)));
    return exportCopy(path, exportedType(type), exportSettings(), error);
}

QString VTAbstractDocument::exportedType(const QString &type) const
{
    // An image map of every canvas or of artboards is written in the type last chosen for
    // export, when that names one.
    const VTExportSettings &settings = exportSettings();
    if (type != ExportTypes::typeIdentifier(ExportType::HTMLImageMap)
        || (settings.exportAreaType != VTExportAreaType::EntireDocument
            && !settings.useArtboardsForSaveOperation(int(SaveOperation::SaveTo))))
        return type;
    // An unset or unknown identifier does not name an export type, so the requested type stands.
    const QString last = VFPreference::preferenceForKey(ExportHelper::LastExportTypeKey)->stringValue();
    return ExportTypes::exportTypeForIdentifier(last) ? last : type;
}

void VTAbstractDocument::takeWindowInfo()
{
    // With no provider, or one that has nothing to give, the window info already stored is kept.
    if (m_windowInfoProvider) {
        if (std::optional<PlistDictionary> info = m_windowInfoProvider())
            setWindowInfo(*info);
    }
}

// Puts the copy's settings on the document, asks copyWriter for a function that writes it, and
// takes the settings off again. The caller runs that function after the settings are back, so
// whatever it needs from them has to be gathered during the copyWriter call.
std::optional<GraphDocument::CopyWriter> VTAbstractDocument::nativeCopyWriter(const QString &type, Error *error)
{
    SaveOperationScope scope(m_saveOperation, SaveOperation::SaveTo);
    takeWindowInfo();
    // A copy takes the read-only flag, the format and the copying of linked images of the
    // export settings; the document keeps its own, whatever the write does.
    const bool readOnlyBefore = readOnly();
    const PreferredFileType codeBefore = preferredFileType();
    const bool compressedBefore = saveCompressed();
    const VTExportSettings &settings = exportSettings();
    struct Restore
    {
        VTAbstractDocument &document;
        bool readOnly;
        PreferredFileType code;
        bool compressed;
        ~Restore()
        {
            document.portfolio()->setReadOnly(readOnly);
            document.setIsCopyingLinkedImages(false);
            // The format is put back outside undo, as it was set, so a copy leaves no step for the
            // person to undo.
            VFWithoutUndo(document.undoManager(), [this] {
                document.setPreferredFileType(code);
                document.setSaveCompressed(compressed);
            });
        }
    } restore {*this, readOnlyBefore, codeBefore, compressedBefore};
    // Only what is written: the document's windows do not see the copy's flag come and go.
    portfolio()->setReadOnly(settings.exportTavloReadOnly);
    setIsCopyingLinkedImages(settings.exportTavloCopyLinkedImages);
    VFWithoutUndo(undoManager(), [&] { setDocumentFormat(int(settings.tavloDocumentFormat)); });
    return copyWriter(type, error);
}

bool VTAbstractDocument::exportCopy(const QString &path, const QString &type, const VTExportSettings &settings,
                                    Error *error)
{
    // A writer given to setExportWriter replaces the standard export for every document; an empty
    // one brings ExportHelper back.
    if (exportWriter())
        return exportWriter()(*this, path, type, settings, error);
    return ExportHelper::exportCopy(*this, path, type, settings, error);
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
    // Fixed here so that JPEG files end in "jpg" whatever extension the registry prefers.
    if (type == QLatin1String("public.jpeg"))
        return QStringLiteral("jpg");
    return VFTypeRegistry::shared().preferredExtension(type);
}

// Makes a title usable as a single file name. "../a/b" first becomes "..-a-b" and then "-a-b";
// "..." loses all its dots and gives the fallback.
QString VTAbstractDocument::plainFileName(const QString &title, const QString &fallback)
{
    QString name = title;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.replace(QLatin1Char('\\'), QLatin1Char('-'));
    // Null characters go before the dots are stripped, or one in front would shield a leading dot.
    name.remove(QChar(0));
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // Trimming serves only the test for blankness; a name that passes keeps its spaces.
    return name.trimmed().isEmpty() ? fallback : name;
}

void VTAbstractDocument::synchronizeWindowTitlesWithDocumentName()
{
    NotificationCenter::defaultCenter().post(DocumentNameDidChangeNotification, this);
}

QString VTAbstractDocument::displayName() const
{
    if (fileURL().isEmpty())
        return tr("Untitled");
    // Only the last extension is dropped, so "Plan.v2.ext" shows as "Plan.v2".
    return QFileInfo(fileURL()).completeBaseName();
}

bool VTAbstractDocument::scriptingSaveTo(const QString &path, const QString &type, Error *error)
{
    return scriptingSaveTo(path, type, {}, error);
}

bool VTAbstractDocument::scriptingSaveTo(const QString &path, const QString &type,
                                         const std::function<void(VTExportSettings &)> &adjust, Error *error)
{
    // No one is asked before a script writes: an existing folder is replaced only when it is a
    // document package written again as a document, never a folder of anything else.
    const QFileInfo target(path);
    // A folder counts as a document package when it holds a data.plist file and the type to write
    // is native. A link never counts, even when it points to such a package.
    const bool documentPackage = !target.isSymLink() && (type.isEmpty() || DocumentTypes::isNativeType(type))
                                 && QFileInfo(QDir(path).filePath(QStringLiteral("data.plist"))).isFile();
    // isDir follows links, so a link to a folder is refused here as well.
    if (target.isDir() && !documentPackage)
        return setError(error, Error(TavloErrors::Domain, TavloErrors::WrongTypeOrExportFailed,
                                     tr("%1 is a folder.").arg(path)));
    // Native types take the usual route with the document's export settings; `adjust` is not
    // called for them.
    if (type.isEmpty() || DocumentTypes::isNativeType(type))
        return writeSafelyToURL(path, type, SaveOperation::SaveTo, error);
    // writeSafelyToURL is bypassed from here on, so its type check and its save operation have to
    // be repeated.
    if (!checkTypeForTarget(path, type, error))
        return false;
    SaveOperationScope scope(m_saveOperation, SaveOperation::SaveTo);
    // A local copy, so what `adjust` changes holds for this one export and does not reach the
    // document's settings.
    VTExportSettings settings = scriptingExportSettings();
    if (adjust)
        adjust(settings);
    // The type goes out exactly as the script gave it; exportedType and the last chosen export
    // type play no part.
    return exportCopy(path, type, settings, error);
}

std::optional<VTAbstractDocument::ActiveWindow> VTAbstractDocument::activeWindow() const
{
    // Empty both when no provider is set and when the provider has no window to report, so callers
    // cannot tell the two apart.
    return m_activeWindowProvider ? m_activeWindowProvider() : std::nullopt;
}
